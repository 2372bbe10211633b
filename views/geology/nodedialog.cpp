/*
 * Builds the "Node" dialog as a tool window: two labelled number fields, a labelled check box, and
 * a centred default "Apply" button that only accepts the dialog. Reading the fields is left to the
 * code that ran it. Each time it is shown, the dialog places itself over the centre of its owner's
 * window.
 */
#include "views/geology/nodedialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace quor {

Tndset::Tndset(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("ndset"));
    setWindowTitle(QStringLiteral("Node"));
    auto* grid = new QGridLayout(this);
    // Both helpers create children owned by the dialog and give each the object name it can be
    // found by, matching the member names.
    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    Label1 = label("Label1", "  X position, m");
    Edit1 = edit("Edit1");
    Edit1->setToolTip(QStringLiteral("Left border of modelling area."));
    Label2 = label("Label2", "  Z position, m");
    Label2->setToolTip(QStringLiteral("Bottom depths of last layer."));
    Edit2 = edit("Edit2");
    Edit2->setToolTip(QStringLiteral("Right border of modelling area."));
    Label3 = label("Label3", " Fixed");
    Label3->setToolTip(QStringLiteral("Bottom depths of last layer."));
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    abcPicBtn3 = new QPushButton(QStringLiteral("Apply"), this);
    abcPicBtn3->setObjectName(QStringLiteral("abcPicBtn3"));
    // As the default button, "Apply" is also pressed by Enter in either field, so Enter accepts
    // the dialog too.
    abcPicBtn3->setDefault(true);
    connect(abcPicBtn3, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(CheckBox1, 2, 1);
    grid->addWidget(abcPicBtn3, 3, 0, 1, 2, Qt::AlignHCenter);
}

void Tndset::showEvent(QShowEvent* event) {
    // Centred on the owner's window.
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
        // The owner's centre in screen coordinates minus the dialog's own centre gives the
        // top-left corner. Example: owner centre (500, 400) and a 200 by 100 dialog, whose rect
        // centre is (99, 49), give (401, 351).
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre - rect().center());
    }
    QDialog::showEvent(event);
}

}  // namespace quor
