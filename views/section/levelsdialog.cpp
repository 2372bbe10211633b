/*
 * Builds the two level dialogs and runs "Edit levels" on a pseudo-section's levels. Tcontsetfrm
 * holds a working copy of the level set; its grid callbacks draw colours from that copy and write
 * edits straight back into it, and levelsEdited records whether a level value changed.
 * EditLevelsModal fills the copy from the view, runs the one window modally, and copies everything
 * back however the window was closed. The Tmimalevfrm dialog is opened by a right click on the
 * level column's header and only supplies two limits and a logarithmic flag.
 */
#include "views/section/levelsdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/grid/stringgrid.h"
#include "ui/modal.h"
#include "core/numerics/numtext.h"
#include "ui/palette/palettedialog.h"

namespace quor {

namespace {

// Uses the same packing as the contour painter: the low byte is red, the next green and the third
// blue.
QColor tcolor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// Packs a chosen colour back through RgbColor; alpha is dropped.
int32_t fromQColor(const QColor& c) { return RgbColor(c.red(), c.green(), c.blue()); }

// These are the grid columns; row 0 is the header, so level i (0-based) sits in row i + 1.
constexpr int kColNumber = 0, kColFill = 1, kColLine = 2, kColLevel = 3, kColVisible = 4;

}  // namespace

Tmimalevfrm::Tmimalevfrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mimalevfrm"));
    setWindowTitle(QStringLiteral("Automatic"));
    resize(258, 254);
    auto* layout = new QVBoxLayout(this);
    // Puts each control alone in a titled group box, stacked from top to bottom.
    auto box = [&](const QString& caption, QWidget* content) {
        auto* g = new QGroupBox(caption, this);
        auto* l = new QVBoxLayout(g);
        l->addWidget(content);
        layout->addWidget(g);
    };
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(false);
    box(QStringLiteral("  Minimal value"), Edit3);
    box(QStringLiteral("  Maximal value"), Edit1);
    box(QStringLiteral("  Logarithmic"), CheckBox1);
    Button1 = new QPushButton(QStringLiteral("Apply"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    layout->addWidget(Button1);
    // Apply only accepts the dialog; the caller reads the fields afterwards.
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

Tcontsetfrm::Tcontsetfrm(QWidget* parent) : QDialog(parent), namedColors(NamedColors()) {
    setObjectName(QStringLiteral("contsetfrm"));
    setWindowTitle(QStringLiteral("Edit levels"));
    resize(354, 578);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(33);
    SpeedButton1 = new QToolButton(ToolBar1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    SpeedButton1->setToolTip(QStringLiteral("Save levels"));
    SpeedButton2 = new QToolButton(ToolBar1);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    SpeedButton2->setToolTip(QStringLiteral("Read levels"));
    ToolBar1->addWidget(SpeedButton1);
    ToolBar1->addWidget(SpeedButton2);

    AdvStringGrid1 = new StringGrid(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    // Sets five columns, with one header row and one level row to start; FillGrid sets the real
    // row count.
    AdvStringGrid1->setGridSize(5, 2);
    AdvStringGrid1->setFixedRows(1);
    AdvStringGrid1->setFixedCols(1);
    AdvStringGrid1->setDefaultRowHeight(21);
    AdvStringGrid1->setColWidths(kColNumber, 36);
    for (int c = 1; c < 5; ++c) AdvStringGrid1->setColWidths(c, 64);
    AdvStringGrid1->setEditable(true);
    const char* heads[] = {"#", "C_color", "L_color", "Level", "L_visible"};
    for (int c = 0; c < 5; ++c) AdvStringGrid1->setCell(c, 0, QString::fromLatin1(heads[c]));
    AdvStringGrid1->onGetAlignment = [](int, int, Qt::Alignment& a) { a = Qt::AlignCenter; };
    // Only the level and visibility cells of level rows can be edited; the colour columns change
    // through right clicks.
    AdvStringGrid1->onCanEditCell = [](int col, int row) { return row >= 1 && (col == kColLevel || col == kColVisible); };
    // The grid keeps a typed level only when validate parses it and stores it.
    AdvStringGrid1->onCellValidate = [this](int col, int row, QString& text, bool& valid) { valid = validate(col, row, text); };
    // Ticking or clearing a box updates lineVisible at once; rows beyond the flags are ignored.
    AdvStringGrid1->onCheckBoxClick = [this](int col, int row, bool state) {
        if (col == kColVisible && row >= 1 && row - 1 < static_cast<int>(levelSet.lineVisible.size()))
            levelSet.lineVisible[static_cast<size_t>(row - 1)] = state;
    };
    // Draws the colour columns of level rows; returning false leaves every other cell to the grid.
    // A fill cell shows two bands: the top half is the band below the row's level and the bottom
    // half the band above. Each half is stretched one pixel past the cell so that neighbouring
    // rows join. For example, row 2 shows fillColors[1] over fillColors[2].
    AdvStringGrid1->onDrawCell = [this](QPainter& p, const QRect& r, int col, int row, const GridCellState&) {
        if (row < 1 || (col != kColFill && col != kColLine) || levelSet.lineColors.empty()) return false;
        const int mid = (r.top() + r.bottom()) / 2;
        p.fillRect(r, Qt::white);
        if (col == kColFill) {
            const size_t below = static_cast<size_t>(row - 1), above = static_cast<size_t>(row);
            if (below < levelSet.fillColors.size())
                p.fillRect(QRect(QPoint(r.left(), r.top() - 1), QPoint(r.right(), mid)), tcolor(levelSet.fillColors[below]));
            if (above < levelSet.fillColors.size())
                p.fillRect(QRect(QPoint(r.left(), mid), QPoint(r.right(), r.bottom() + 1)), tcolor(levelSet.fillColors[above]));
        } else if (static_cast<size_t>(row - 1) < levelSet.lineColors.size()) {
            // An isoline cell shows a horizontal line across its middle in that level's line
            // colour.
            p.setPen(tcolor(levelSet.lineColors[static_cast<size_t>(row - 1)]));
            p.drawLine(r.left(), mid, r.right(), mid);
        }
        return true;
    };
    // Colour columns show one hint for level rows and another for the header; every other cell
    // clears the hint.
    AdvStringGrid1->onCellMouseMove = [this](int col, int row) {
        QString hint;
        if (col == kColFill || col == kColLine)
            hint = row >= 1 ? QStringLiteral("Use right click to set specific color")
                            : row == 0 ? QStringLiteral("Use right click for palette setup") : QString();
        AdvStringGrid1->setHint(hint);
    };
    // The press handler needs the press's y inside the grid to tell which half of a fill cell was
    // hit.
    AdvStringGrid1->onCellMouseDown = [this](int col, int row, Qt::MouseButton button, const QPoint& globalPos) {
        AdvStringGrid1MouseDown(col, row, button, AdvStringGrid1->mapFromGlobal(globalPos).y());
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(AdvStringGrid1, 1);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tcontsetfrm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tcontsetfrm::SpeedButton2Click);
}

void Tcontsetfrm::FillGrid() {
    StringGrid* g = AdvStringGrid1;
    // The rows follow the band colours: one header row plus one per band, and at least two rows in
    // all. With 3 levels and 4 band colours that gives 4 rows, the header and three level rows,
    // and the fourth band shows only in the bottom half of row 3.
    const int rows = std::max<int>(2, static_cast<int>(levelSet.fillColors.size()));
    // Checkboxes are removed from every existing row before the resize, so none is left behind on
    // rows that disappear.
    for (int r = 1; r < g->rowCount(); ++r) g->removeCheckBox(kColVisible, r);
    g->setRowCount(rows);
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < 5; ++c) g->setCell(c, r, QString());
    // Only as many levels are written as there are rows for them; a level without a flag gets an
    // unticked box.
    const int n = std::min<int>(rows - 1, static_cast<int>(levelSet.levels.size()));
    for (int i = 0; i < n; ++i) {
        g->setCell(kColNumber, i + 1, QString::number(i + 1));
        g->setCell(kColLevel, i + 1, QString::fromStdString(FloatToTextDigits(1, true, levelSet.levels[static_cast<size_t>(i)])));
        const bool visible = static_cast<size_t>(i) < levelSet.lineVisible.size() && levelSet.lineVisible[static_cast<size_t>(i)];
        g->addCheckBox(kColVisible, i + 1, visible);
    }
    g->viewport()->update();
}

// Accepts only a parsed number in the level column of an existing level, which goes straight into
// the working set and marks it edited. Anything else, including the visibility column, returns
// false.
bool Tcontsetfrm::validate(int col, int row, QString& text) {
    if (col != kColLevel || row < 1 || row - 1 >= static_cast<int>(levelSet.levels.size())) return false;
    const double v = TextToFloatChecked(text.toStdString(), false, 0.0, 0.0);
    if (v == NoValueMarker) return false;
    levelSet.levels[static_cast<size_t>(row - 1)] = v;
    levelsEdited = true;
    return true;
}

bool Tcontsetfrm::RunAutomatic() {
    // With no levels there is nothing to space, so the dialog never opens.
    if (levelSet.levels.empty()) return false;
    Tmimalevfrm dialog(this);
    // Prefills the two limits with the first and last levels.
    dialog.Edit3->setText(QString::fromStdString(FloatToTextDigits(1, true, levelSet.levels.front())));
    dialog.Edit1->setText(QString::fromStdString(FloatToTextDigits(1, true, levelSet.levels.back())));
    if (modal().execDialog(&dialog) != QDialog::Accepted) return false;
    const double lo = TextToFloatChecked(dialog.Edit3->text().toStdString(), false, 0.0, 0.0);
    const double hi = TextToFloatChecked(dialog.Edit1->text().toStdString(), false, 0.0, 0.0);
    // levelsEdited and the grid change only when AutomaticLevels accepts the limits.
    if (!AutomaticLevels(levelSet.levels, lo, hi, dialog.CheckBox1->isChecked())) return false;
    levelsEdited = true;
    FillGrid();
    return true;
}

void Tcontsetfrm::AdvStringGrid1MouseDown(int col, int row, Qt::MouseButton button, int localY) {
    // Any button on the visibility header sets every flag: the left button shows all lines and any
    // other button hides them all. Every other press acts only on the right button.
    if (row == 0 && col == kColVisible) {
        std::fill(levelSet.lineVisible.begin(), levelSet.lineVisible.end(), button == Qt::LeftButton);
        for (int r = 1; r < AdvStringGrid1->rowCount(); ++r)
            if (AdvStringGrid1->hasCheckBox(kColVisible, r)) AdvStringGrid1->setCheckBoxState(kColVisible, r, button == Qt::LeftButton);
    } else if (button == Qt::RightButton) {
        // A right click on an isoline cell picks that level's line colour; cancelling the picker
        // leaves the colour unchanged.
        if (row >= 1 && col == kColLine && static_cast<size_t>(row - 1) < levelSet.lineColors.size()) {
            QColor c = tcolor(levelSet.lineColors[static_cast<size_t>(row - 1)]);
            if (modal().chooseColor(this, c)) levelSet.lineColors[static_cast<size_t>(row - 1)] = fromQColor(c);
        } else if (row >= 1 && col == kColFill) {
            const QRect r = AdvStringGrid1->cellRect(col, row);
            // A press above the cell's middle picks the band below the level, otherwise the band
            // above. In row 2, the top half gives band 1 and the bottom half band 2, matching how
            // the cell is drawn.
            const size_t band = static_cast<size_t>(localY < (r.top() + r.bottom()) / 2 ? row - 1 : row);
            if (band < levelSet.fillColors.size()) {
                QColor c = tcolor(levelSet.fillColors[band]);
                if (modal().chooseColor(this, c)) levelSet.fillColors[band] = fromQColor(c);
            }
        } else if (row == 0 && col == kColLevel) {
            // A right click on the level header opens the Automatic dialog.
            RunAutomatic();
        } else if (row == 0 && col == kColLine && levelSet.linePalette) {
            // The palette is the view's own and is edited in place. The line colours are then
            // recomputed from it by asking for one fewer than their present count, and are
            // replaced by what it returns.
            EditPaletteModal(*levelSet.linePalette, this);
            if (!levelSet.lineColors.empty())
                levelSet.lineColors = levelSet.linePalette->GetColors(static_cast<int>(levelSet.lineColors.size()) - 1);
        } else if (row == 0 && col == kColFill && levelSet.fillPalette) {
            EditPaletteModal(*levelSet.fillPalette, this);
            if (!levelSet.fillColors.empty())
                levelSet.fillColors = levelSet.fillPalette->GetColors(static_cast<int>(levelSet.fillColors.size()) - 1);
        }
    }
    // The grid is repainted after every press, since colours or flags may have changed without any
    // cell edit.
    AdvStringGrid1->viewport()->update();
}

void Tcontsetfrm::LoadLevelFile(const std::string& fileName) {
    std::string error;
    // The qualified call reaches the free loader, not this member. On failure the message is shown
    // and the grid is not refilled.
    if (!quor::LoadLevelFile(fileName, levelSet, error)) {
        modal().message(this, windowTitle(), QString::fromStdString(error));
        return;
    }
    levelsEdited = true;
    FillGrid();
}

void Tcontsetfrm::SpeedButton2Click() {
    const QString name = modal().openFileName(this, QStringLiteral("Open"), QString(), QString());
    // An empty name means the file dialog was cancelled.
    if (name.isEmpty()) return;
    LoadLevelFile(name.toStdString());
    AdvStringGrid1->viewport()->update();
}

void Tcontsetfrm::SpeedButton1Click() {
    const QString name = modal().saveFileName(this, QStringLiteral("Save"), QString(), QString());
    if (name.isEmpty()) return;
    std::string written, error;
    // Only a failure is reported.
    if (!SaveLevelSet(levelSet, name.toStdString(), written, error))
        modal().message(this, windowTitle(), QString::fromStdString(error));
}

Tcontsetfrm* contsetfrm(QWidget* mainWindow) {
    // The window has no parent and is held in a QPointer, so it is made again if it was deleted;
    // quitting the application deletes it. Every call with a main window re-centres it on that
    // window's frame.
    static QPointer<Tcontsetfrm> form;
    if (!form) {
        form = new Tcontsetfrm(nullptr);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, form.data(), &QObject::deleteLater);
    }
    if (mainWindow) {
        const QPoint centre = mainWindow->frameGeometry().center();
        form->move(centre - form->rect().center());
    }
    return form;
}

bool EditLevelsModal(PseudoSectionData& view, QWidget* mainWindow) {
    Tcontsetfrm* form = contsetfrm(mainWindow);
    structlev& s = form->levelSet;
    // The window edits copies of the view's vectors, not the view itself.
    s.levels = view.levels;
    s.fillColors = view.levelFillColors;
    s.lineColors = view.levelLineColors;
    s.lineVisible = view.levelLineVisible;
    // Flags whose count differs from the levels are reset to all visible, one per level.
    if (s.lineVisible.size() != s.levels.size()) s.lineVisible.assign(s.levels.size(), true);
    s.count = view.levelCount;
    // The palettes are pointed to, not copied, so palette edits in the window change the view's
    // palettes at once.
    s.linePalette = &view.ipPalette;
    s.fillPalette = &view.palette;
    // Clearing this first makes the result report only this session's level edits; colour, flag or
    // palette changes alone leave it false.
    form->levelsEdited = false;
    form->FillGrid();
    // The result is ignored: with no OK or Cancel, whatever the window holds when it closes goes
    // back to the view.
    modal().execDialog(form);
    view.levels = s.levels;
    view.levelFillColors = s.fillColors;
    view.levelLineColors = s.lineColors;
    view.levelLineVisible = s.lineVisible;
    view.levelCount = s.count;
    // The palette pointers are cleared so the reused window keeps no pointer into this view.
    s.linePalette = nullptr;
    s.fillPalette = nullptr;
    return form->levelsEdited;
}

}  // namespace quor
