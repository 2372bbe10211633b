#include "ui/pictures/rectdialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

namespace quor {

Trectfrm::Trectfrm(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("rectfrm"));
    setWindowTitle(QStringLiteral("Set rectangle"));
    resize(242, 250);
    auto* form = new QFormLayout(this);
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(QStringLiteral("0"), this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    Edit1 = edit("Edit1");
    Edit2 = edit("Edit2");
    Edit3 = edit("Edit3");
    Edit4 = edit("Edit4");
    CheckBox2 = new QCheckBox(this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    form->addRow(QStringLiteral("  Left"), Edit1);
    form->addRow(QStringLiteral("  Top"), Edit2);
    form->addRow(QStringLiteral("  Right"), Edit3);
    form->addRow(QStringLiteral("  Bottom"), Edit4);
    form->addRow(QStringLiteral("  Insert topography"), CheckBox2);
}

}  // namespace quor
