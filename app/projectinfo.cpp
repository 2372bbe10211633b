/*
 * Keeps the project's ten note lines and the information table in step. Tprjinf is a dialog of ten
 * line edits, eight of them labelled in English or Russian by the language setting; notes that
 * kCells maps to a cell (0 to 4, 6 and 7) reach the table as the user types. Tinfofrm is the one
 * table window, created on first use by InfoForm, which loads and saves .tbl files.
 * Projectinformation1Click fills the dialog from the profile's notes, runs it and writes every
 * line back to the notes and their cells.
 */
#include "app/projectinfo.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/excelexport.h"
#include "ui/grid/gridfiles.h"
#include "ui/grid/stringgrid.h"
#include "app/mainform.h"
#include "ui/modal.h"
#include "core/project/project.h"
#include "core/settings/messages.h"

namespace quor {

namespace {

// The labels of the eight named lines, in English and Russian.
constexpr const char* kLabels[2][8] = {
    {"   Company", "   Client", "  Territory", "  Project title", "  Project dates", "  Coordinates", "  Instruments",
     "  Operators"},
    {"   Компания", "   Заказчик", "  Территория", "  Название проекта", "  Сроки работ", "  Координаты", "  Приборы",
     "  Операторы"}};
// Table cell of note entries 0..9; (-1, -1) for none.
constexpr int kCells[10][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {-1, -1}, {1, 0}, {1, 1}, {-1, -1}, {-1, -1}};

// Being a QPointer it reads null once the window is destroyed, so InfoForm then builds a new one.
QPointer<Tinfofrm> infoForm;

}  // namespace

// Note 4 gives col 1, row 3; note 5, a negative note or one past 9 returns false and leaves col
// and row untouched.
bool InfoTableCell(int note, int& col, int& row) {
    if (note < 0 || note >= 10 || kCells[note][0] < 0) return false;
    col = kCells[note][0];
    row = kCells[note][1];
    return true;
}

// ---- dialog ----

Tprjinf::Tprjinf(QWidget* parent) : QDialog(parent) {
    setObjectName("prjinf");
    // A language of 1 selects the Russian title and labels; any other value gives English.
    const bool russian = language == 1;
    setWindowTitle(russian ? QString::fromUtf8("Информация о проекте") : QStringLiteral("Project information"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    auto* layout = new QGridLayout(this);
    for (int i = 0; i < 10; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        edits_[static_cast<size_t>(i)] = e;
        // Notes 0 to 7 get a label beside their edit; 8 and 9 span both columns without one.
        if (i < 8) {
            auto* label = new QLabel(QString::fromUtf8(kLabels[russian ? 1 : 0][i]), this);
            label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
            layout->addWidget(label, i, 0);
            layout->addWidget(e, i, 1);
        } else {
            layout->addWidget(e, i, 0, 1, 2);
        }
        int col = 0, row = 0;
        // What the user types reaches the table at once; texts the program sets do not.
        if (InfoTableCell(i, col, row))
            connect(e, &QLineEdit::textEdited, this, [col, row](const QString& text) {
                InfoForm()->grid()->setCell(col, row, text);
            });
    }
    layout->setColumnStretch(1, 1);
    resize(460, 330);
    if (parent) move(parent->geometry().center() - rect().center());
}

// ---- table window ----

Tinfofrm::Tinfofrm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("infofrm");
    setWindowTitle("Information");
    // With this off, closing the information window never counts toward quitting the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(this);
    auto* open = bar->addAction("Open");
    open->setObjectName("SpeedButton1");
    open->setToolTip("Load table");
    auto* save = bar->addAction("Save");
    save->setObjectName("SpeedButton2");
    save->setToolTip("Save table");
    connect(open, &QAction::triggered, this, &Tinfofrm::SpeedButton1Click);
    connect(save, &QAction::triggered, this, &Tinfofrm::SpeedButton2Click);
    layout->addWidget(bar);
    grid_ = new StringGrid(this);
    grid_->setObjectName("AdvStringGrid1");
    grid_->setGridSize(2, 4);
    grid_->setDefaultColWidth(250);
    grid_->setDefaultRowHeight(30);
    grid_->setFont(QFont("Tahoma", 8));
    grid_->setGridLineColor(QColor(192, 192, 192));
    grid_->setEditable(true);
    grid_->setRangeSelect(true);
    layout->addWidget(grid_, 1);
    resize(510, 150);
}

void Tinfofrm::SpeedButton1Click() {
    const QString name = modal().openFileName(this, "Open", QString(), "Table files|*.tbl");
    if (name.isEmpty()) return;
    // A copy is loaded and put in only on success, so a failed load leaves the grid as it was.
    GridTable t = grid_->table();
    QString error;
    if (!LoadGridTbl(t, name, error)) {
        modal().message(this, "Error", error);
        return;
    }
    grid_->setTable(t);
}

void Tinfofrm::SpeedButton2Click() {
    QString name = modal().saveFileName(this, "Save", QString(), "Table files|*.tbl");
    if (name.isEmpty()) return;
    const QFileInfo info(name);
    const qsizetype dot = info.fileName().lastIndexOf(u'.');
    // Any extension is replaced: "notes.txt" and "notes" both become "notes.tbl", while ".hidden",
    // whose dot is at 0, keeps its name and becomes ".hidden.tbl".
    if (dot > 0) name.chop(info.fileName().size() - dot);
    name += ".tbl";
    QString error;
    if (!SaveGridTbl(grid_->table(), name, error)) modal().message(this, "Error", error);
}

Tinfofrm* InfoForm() {
    // Kept for the program's life: the main window owns it when there is one.
    if (!infoForm) infoForm = new Tinfofrm(TMainForm::instance());
    return infoForm;
}

// Deleting a null pointer does nothing, so this is harmless when no window exists.
void DestroyInfoForm() { delete infoForm.data(); }

// ---- commands ----

void ConnectInformationCommands(TMainForm* form) {
    form->connectCommand("Projectinformation1", [form] { Projectinformation1Click(form); });
    form->connectCommand("Report1", [form] { Report1Click(form); });
    form->connectCommand("Map1", [form] { Map1Click(form); });
}

void Projectinformation1Click(QWidget* parent) {
    auto& profile = project.profile;
    // Without stations the command does nothing.
    if (profile.lineStations.empty()) return;
    const size_t had = profile.notes.size();
    // Padding to ten gives every edit an entry; had remembers the original count so only padding
    // is trimmed afterwards.
    if (had < 10) profile.notes.resize(10);
    Tprjinf dialog(parent);
    for (int i = 0; i < 10; ++i) dialog.edit(i)->setText(QString::fromStdString(profile.notes[static_cast<size_t>(i)]));
    // The dialog's result is not read: the texts are written back however it closes.
    modal().execDialog(&dialog);
    StringGrid* grid = InfoForm()->grid();
    for (int i = 0; i < 10; ++i) {
        const QString text = dialog.edit(i)->text();
        profile.notes[static_cast<size_t>(i)] = text.toStdString();
        int col = 0, row = 0;
        // setText above does not fire textEdited, so lines the user never touched reach their
        // cells only here, e.g. note 6 into col 1, row 0.
        if (InfoTableCell(i, col, row)) grid->setCell(col, row, text);
    }
    // The empty lines added for the dialog are no change of the project: a look at the
    // information alone does not make the work unsaved.
    while (profile.notes.size() > had && profile.notes.back().empty()) profile.notes.pop_back();
}

}  // namespace quor
