/*
 * A tool window for the SEG-Y export options: depth step, logarithms, XY coordinates and
 * parameter. "Ok" runs Button1Click, which refuses a line without stations, asks for a file name
 * and forces the ".sgy" suffix. WriteSegY then gathers the options and writes the stations in line
 * order, and the window closes only when that succeeds. sgyfrm keeps a single instance and makes a
 * new one after the old one is destroyed. ShowSegyExport centres it over the parent's window and
 * brings it to the front.
 */
#include "views/survey/segyexport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "ui/modal.h"
#include "core/numerics/numtext.h"
#include "core/project/lineorder.h"
#include "core/project/project.h"
#include "core/settings/settings.h"
#include "core/survey/segyfile.h"
#include "ui/offeredname.h"

namespace quor {

Tsgyfrm::Tsgyfrm(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("sgyfrm"));
    setWindowTitle(QStringLiteral("SegY export"));
    resize(331, 287);
    auto* grid = new QGridLayout(this);
    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    Edit1 = new QLineEdit(QStringLiteral("0.1"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The combo's index is passed on as the parameter number, so the order of paramNames fixes
    // which parameter each item means.
    for (const std::string& name : paramNames) ComboBox1->addItem(QString::fromStdString(name));
    ComboBox1->setCurrentIndex(0);
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));

    grid->addWidget(label("Label1", "Depth step, meters"), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(label("Label3", "Logarithms"), 1, 0);
    grid->addWidget(CheckBox1, 1, 1);
    grid->addWidget(label("Label2", "XY coordinates"), 2, 0);
    grid->addWidget(CheckBox2, 2, 1);
    grid->addWidget(label("Label4", "Parameter"), 3, 0);
    grid->addWidget(ComboBox1, 3, 1);
    grid->setRowStretch(4, 1);
    grid->addWidget(Button1, 5, 0, 1, 2, Qt::AlignHCenter);
    connect(Button1, &QPushButton::clicked, this, &Tsgyfrm::Button1Click);
}

bool Tsgyfrm::WriteSegY(const QString& fileName) {
    // currentIndex is -1 when the combo is empty; the max turns that into parameter 0. The choice
    // is also recorded in segyParameter.
    segyParameter = std::max(0, ComboBox1->currentIndex());
    SegyExportOptions options;
    options.step = TextToFloatChecked(Edit1->text().toStdString(), false, 0.0, 0.0);
    options.logarithms = CheckBox1->isChecked();
    options.xyCoordinates = CheckBox2->isChecked();
    options.parameter = segyParameter;
    // Filled by the writer on failure and shown to the user as it stands.
    std::string error;
    // One trace per station in their order along the line.
    if (!quor::WriteSegY(fileName.toStdString(), StationsInLineOrder(project.profile.lineStations), options, error)) {
        modal().message(this, windowTitle(), QString::fromStdString(error));
        return false;
    }
    return true;
}

void Tsgyfrm::Button1Click() {
    // The window may stay open while another project comes: a line without stations is said
    // before the file name is asked.
    if (project.profile.lineStations.empty()) {
        modal().message(this, windowTitle(), QStringLiteral("The line has no stations."));
        return;
    }
    const QString filter = QStringLiteral("SEGY files|*.sgy");
    QString name = modal().saveFileName(this, QStringLiteral("Save as"), OfferedSaveName(filter), filter);
    if (name.isEmpty()) return;
    const QFileInfo info(name);
    // completeBaseName drops only the last suffix, so "a.tar.gz" becomes "a.tar.sgy" in the same
    // folder.
    name = info.dir().filePath(info.completeBaseName() + QStringLiteral(".sgy"));
    // On failure the window stays open with its options for another try.
    if (WriteSegY(name)) close();
}

// The QPointer turns null once the dialog is deleted, and a new one is then made. While it lives,
// the parent given on later calls is ignored.
Tsgyfrm* sgyfrm(QWidget* parent) {
    static QPointer<Tsgyfrm> form;
    if (form.isNull()) form = new Tsgyfrm(parent);
    return form.data();
}

void ShowSegyExport(QWidget* parent) {
    Tsgyfrm* f = sgyfrm(parent);
    if (parent != nullptr) {
        const QWidget* top = parent->window();
        // Centred on the parent's top-level window, not on the parent itself.
        f->move(top->geometry().center() - QPoint(f->width() / 2, f->height() / 2));
    }
    ShowInFront(f);
}

}  // namespace quor
