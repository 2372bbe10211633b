/*
 * Drives the boreholes' log-curve windows through their widgets as a user would. It covers the
 * curve settings dialog, the LAS import grid, CarotageMode against an editor whose callbacks only
 * record step names, and the full borehole editor drawing curves on its chart. File, colour and
 * message dialogs are answered by a ScriptedDialogs object while a ScopedDialogs is alive. Its
 * onExec callback plays each modal window, and its calls list is checked afterwards.
 * GridFromLasFile sets the global lasNullValue itself and puts NoValueMarker back at its end,
 * while run() on a LAS file leaves that global at the file's NULL value.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include <gtest/gtest.h>

#include "core/geology/boreholeedit.h"
#include "core/geology/crtfile.h"
#include "core/geology/logcurves.h"
#include "scripted_dialogs.h"
#include "test_support.h"
#include "ui/chart/chart.h"
#include "ui/grid/stringgrid.h"
#include "views/boreholes/boreholeeditor.h"
#include "views/boreholes/carotage.h"
#include "views/boreholes/columntool.h"
#include "views/boreholes/curvesettings.h"
#include "views/boreholes/logimportdialog.h"

namespace quor {
namespace {

using test::dataPath;
using test::ScopedDialogs;
using test::ScriptedDialogs;

// Builds the path of a file in the logcurves folder of the test data, as a QString for the loaders
// and the scripted file answers.
QString fixture(const char* name) { return QString::fromStdString(dataPath(std::string("logcurves/") + name)); }

// Clicks a grid cell as the user does.
void clickCell(StringGrid* g, int col, int row) {
    // An empty rectangle means the cell is not laid out on screen, so the helper stops instead of
    // clicking somewhere else; a fatal gtest assertion in a void helper only leaves the helper.
    const QRect r = g->cellRect(col, row);
    ASSERT_FALSE(r.isEmpty()) << col << " " << row;
    // Mouse events of an item view arrive at its viewport, so the cell centre is mapped from grid
    // coordinates into viewport coordinates.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->viewport()->mapFrom(g, r.center()));
}

// Chooses a text in the drop-down list of a type or unit cell.
void chooseInCell(Texpdfrmlog& form, int col, int row, const QString& text) {
    // The click opens the cell's drop-down editor, which is looked up among the viewport's
    // children by its object name.
    StringGrid* g = form.AdvStringGrid1;
    clickCell(g, col, row);
    QComboBox* box = nullptr;  // the open editor (closed ones wait for their deletion)
    for (QComboBox* b : g->viewport()->findChildren<QComboBox*>(QStringLiteral("ColumnChoice")))
        if (b->isVisible()) box = b;
    ASSERT_NE(box, nullptr) << "no drop-down list on " << col << " " << row;
    // A text missing from the list is a test failure, not a silent no-op.
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    // setCurrentIndex alone does not emit activated(), which Qt sends only for user choices, so
    // the signal is emitted by hand to run the grid's handler.
    box->setCurrentIndex(i);
    emit box->activated(i);
    // Deletes the closed editor now, so that the next call finds at most one ColumnChoice box.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// presetFrom copies a borehole's settings into the widgets, with the second argument as the title
// in place of b.title; takeBackInto writes the widgets back.
TEST(CurveSettings, PresetAndTakeBack) {
    Tcrsett s;
    EXPECT_EQ(s.windowTitle(), "Settings");
    EXPECT_EQ(s.CheckBox1->text(), "To logarithm");
    ASSERT_EQ(s.ComboBox1->count(), 3);
    EXPECT_EQ(s.ComboBox1->itemText(1), "common limits/med");
    EXPECT_EQ(s.ComboBox1->currentText(), "common limits");
    EXPECT_EQ(s.SpinEdit1->maximum(), 5);
    EXPECT_EQ(s.ComboBox2->currentText(), "m");
    EXPECT_EQ(s.ComboBox2->itemText(2), "ft");
    EXPECT_EQ(s.Button1->text(), "Close");

    carotagedata b;
    b.logScale = true;
    b.normMode = 2;
    b.dataIndex = 4;
    b.color = 0xFF0000;
    b.title = "gamma";
    s.presetFrom(b, "gamma4");
    EXPECT_TRUE(s.CheckBox1->isChecked());
    // normMode 2 selects item 2 of the three-entry list, "med".
    EXPECT_EQ(s.ComboBox1->currentText(), "med");
    EXPECT_EQ(s.SpinEdit1->value(), 4);
    EXPECT_EQ(s.dfsColorButton1->color(), 0xFF0000);
    EXPECT_EQ(s.Edit1->text(), "gamma4");

    // Colour from the palette and from "&Other" (the colour dialog of the seam).
    ScriptedDialogs dialogs;
    ScopedDialogs scope(dialogs);
    ASSERT_NE(s.dfsColorButton1->paletteAction("Red"), nullptr);
    s.dfsColorButton1->paletteAction("Red")->trigger();
    // Colours are held with red in the low byte: palette "Red" gives 0xFF.
    EXPECT_EQ(s.dfsColorButton1->color(), 0xFF);
    dialogs.colorAnswers.push_back(QColor(1, 2, 3));
    s.dfsColorButton1->paletteAction("&Other")->trigger();
    // QColor(1, 2, 3) is stored as 0x030201, with red low and blue high.
    EXPECT_EQ(s.dfsColorButton1->color(), 0x030201);

    s.CheckBox1->setChecked(false);
    s.ComboBox1->setCurrentIndex(1);
    s.SpinEdit1->setValue(2);
    s.Edit1->setText("res");
    s.show();
    // The "Close" button accepts the dialog; the borehole is only changed by the takeBackInto call
    // that follows.
    QTest::mouseClick(s.Button1, Qt::LeftButton);
    EXPECT_EQ(s.result(), QDialog::Accepted);
    s.takeBackInto(b);
    EXPECT_FALSE(b.logScale);
    EXPECT_EQ(b.normMode, 1);
    EXPECT_EQ(b.dataIndex, 2);
    EXPECT_EQ(b.color, 0x030201);
    EXPECT_EQ(b.title, "res");
}

// Before loading, the grid is 3 by 2. After loading, column 0 holds row labels and line numbers.
// Rows 0 and 1 are the type and unit rows, and the file's lines start at row 2.
TEST(LogImportWindow, GridFromLasFile) {
    Texpdfrmlog form;
    EXPECT_EQ(form.windowTitle(), "Export text data");
    EXPECT_EQ(form.ToolButton1->text(), "OK");
    EXPECT_EQ(form.ToolButton1->toolTip(), "Import data");
    EXPECT_EQ(form.ToolButton2->toolTip(), "Set start line of data");
    EXPECT_EQ(form.ToolButton3->toolTip(), "Set end line of data");
    StringGrid* g = form.AdvStringGrid1;
    EXPECT_EQ(g->colCount(), 3);
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->cell(0, 0), "N");

    ASSERT_TRUE(form.LoadFile(fixture("spaced.las")));
    form.show();
    // Waits until the window is shown, so that fonts and the layout are settled before widths are
    // measured.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // One fixed column plus the five words of the widest line give 6 columns; eight file lines
    // plus the two header rows give 10 rows.
    EXPECT_EQ(g->colCount(), 6);   // the NULL line has five words
    EXPECT_EQ(g->rowCount(), 10);
    EXPECT_EQ(g->cell(0, 0), "Type");
    EXPECT_EQ(g->cell(0, 1), "Units");
    EXPECT_EQ(g->cell(1, 0), "None");
    EXPECT_EQ(g->cell(0, 2), "1");
    EXPECT_EQ(g->cell(1, 5), "~A");
    EXPECT_EQ(g->cell(2, 9), "60");
    // The data starts on the row after "~A" (row 5) and ends on the last row.
    EXPECT_EQ(form.table.startRow, 6);
    EXPECT_EQ(form.table.endRow, 9);
    // The words are measured by their letters' advances: as wide as the shaped text, with the
    // grid's insets.
    const QFontMetrics fm(g->font(), g);
    for (const auto& [col, row] : {std::pair{1, 3}, {2, 3}, {1, 6}, {2, 8}, {1, 9}}) {
        SCOPED_TRACE(g->cell(col, row).toStdString());
        // 5 pixels of insets are added to the text advance, with 2 pixels of tolerance.
        EXPECT_NEAR(g->cellTextWidth(col, row), fm.horizontalAdvance(g->cell(col, row)) + 5, 2);
    }

    // Yellow type rows, green start row, red end row.
    EXPECT_EQ(g->cellLook(2, 0, {}).background, QColor(255, 255, 0));
    EXPECT_EQ(g->cellLook(0, 1, {}).background, QColor(255, 255, 0));
    EXPECT_EQ(g->cellLook(2, 6, {}).background, QColor(0, 128, 0));
    EXPECT_EQ(g->cellLook(2, 9, {}).background, QColor(255, 0, 0));
    EXPECT_EQ(g->cellLook(2, 7, {}).background, QColor(Qt::white));

    // Only the type cells of data columns, and the unit cells of typed columns, are edited.
    EXPECT_TRUE(g->canEditCell(1, 0));
    EXPECT_FALSE(g->canEditCell(1, 1));
    EXPECT_FALSE(g->canEditCell(1, 6));
    EXPECT_FALSE(g->canEditCell(0, 0));

    // Choosing a type sets its first unit; "None" clears it.
    EXPECT_EQ(form.choicesFor(1, 0), (QStringList{"None", "par1", "par2", "par3", "Z"}));
    chooseInCell(form, 1, 0, "Z");
    EXPECT_EQ(g->cell(1, 0), "Z");
    EXPECT_EQ(g->cell(1, 1), "m");
    EXPECT_TRUE(g->canEditCell(1, 1));
    // The first unit of "Z" is "m", and it is filled in when the type is chosen.
    EXPECT_EQ(form.choicesFor(1, 1), (QStringList{"m", "km", "ft"}));
    chooseInCell(form, 1, 1, "ft");
    EXPECT_EQ(g->cell(1, 1), "ft");
    // table.units is indexed by grid column, so column 1 holds "ft".
    EXPECT_EQ(form.table.units[1], "ft");
    chooseInCell(form, 1, 0, "Z");  // the same type again keeps the unit
    EXPECT_EQ(form.table.units[1], "ft");
    chooseInCell(form, 2, 0, "par2");
    // The first unit of par2 is "lin"; choosing "log" next makes par2's curve logarithmic.
    EXPECT_EQ(g->cell(2, 1), "lin");
    chooseInCell(form, 2, 1, "log");
    chooseInCell(form, 3, 0, "par1");
    chooseInCell(form, 3, 0, "None");
    EXPECT_EQ(g->cell(3, 1), "");
    // Column 3 went back to "None", so par1 has no column when the curves are built.
    EXPECT_EQ(form.table.types[3], "None");

    // A click on a data row selects the whole row; on the type rows a single cell.
    clickCell(g, 2, 7);
    // The selection spans data columns 1 to 5 of row 7, never the fixed column 0.
    EXPECT_EQ(g->selectionRect(), QRect(QPoint(1, 7), QPoint(5, 7)));
    // setStartRow takes the current row, and the green start colour moves from row 6 to row 7.
    form.setStartRow();
    EXPECT_EQ(form.table.startRow, 7);
    EXPECT_EQ(g->cellLook(2, 6, {}).background, QColor(Qt::white));
    EXPECT_EQ(g->cellLook(2, 7, {}).background, QColor(0, 128, 0));
    // A click on a line number (the fixed column) selects its row too.
    const QRect number = g->cellRect(0, 8);
    ASSERT_FALSE(number.isEmpty());
    // The fixed column is drawn by the vertical header, so the click goes to the header's viewport
    // at the point of cellRect(0, 8).
    QTest::mouseClick(g->verticalHeader()->viewport(), Qt::LeftButton, {},
                      g->verticalHeader()->viewport()->mapFrom(g, number.center()));
    EXPECT_EQ(g->row(), 8);
    EXPECT_EQ(g->selectionRect(), QRect(QPoint(1, 8), QPoint(5, 8)));
    // ToolButton3 sets the end row from the current row, 8.
    form.ToolButton3->trigger();
    EXPECT_EQ(form.table.endRow, 8);
    QApplication::processEvents();
    clickCell(g, 4, 1);  // a unit cell of an untyped column: selected alone, start refused
    EXPECT_EQ(g->selectionRect(), QRect(4, 1, 1, 1));
    // A unit cell cannot start the data, so the start row stays at 7.
    form.ToolButton2->trigger();
    EXPECT_EQ(form.table.startRow, 7);
    form.ToolButton3->trigger();  // the unit row may end the data
    EXPECT_EQ(form.table.endRow, 1);

    // The end row is put back to 9, so that rows 7 to 9 are read.
    form.table.endRow = 9;
    // Values equal to lasNullValue are skipped, so the global is set to the file's NULL value for
    // this build.
    lasNullValue = -999.25;
    ASSERT_TRUE(form.BuildColumns());
    // Only par2 has both a column and a depth, so exactly one curve is built.
    ASSERT_EQ(form.table.curves.size(), 1u);
    // Rows 7 to 9 (10.5 is NULL, 11 is -9999), depths in feet.
    EXPECT_EQ(form.table.curves[0], (arofcomplexM{{11.5 * 0.3048, 60}}));
    // Both arrays are indexed by parameter (par1 to par3 as 0 to 2). par2 is logarithmic and maps
    // to curve 0, and -1 marks the unused ones.
    EXPECT_EQ(form.table.logFlags, (std::array<int32_t, 3>{-1, 1, -1}));
    EXPECT_EQ(form.table.curveOfParameter, (std::array<int32_t, 3>{-1, 0, -1}));
    // Restores the global that other tests read.
    lasNullValue = NoValueMarker;
}

// An editor stand-in: its list, current borehole and the steps it was asked for.
struct EditorStub {
    // The borehole list the editor works on; a test sets it up before run() and reads it
    // afterwards.
    arcar list;
    int current = 0;
    QStringList steps;
    // The returned editor holds pointers into this object, so it must not outlive it. Each
    // callback appends a step name, which lets the tests check the order of calls.
    CarotageEditor editor() {
        CarotageEditor e;
        e.boreholes = &list;
        e.current = &current;
        // Boreholes added by an import take this line index (3), while a replaced borehole keeps
        // its own.
        e.line = 3;
        e.setCurveModeLooks = [this] { steps << "looks"; };
        e.prepareBoreholeSeries = [this](int i) { steps << QString("prepare %1").arg(i); };
        e.showBorehole = [this](int i) { steps << QString("show %1").arg(i); };
        e.repaint = [this] { steps << "repaint"; };
        return e;
    }
};

// Builds a kind 2 borehole, shown as a column with one layer, at the given x and on no line (-1).
// Its layer starts at depth 5, is 5 thick and has colour 0xFF, pattern 1 and caption "sand".
carotagedata columnAt(double x) {
    carotagedata b;
    b.kind = 2;
    b.x = x;
    b.lineIndex = -1;
    b.depths = {5};
    b.thicknesses = {5};
    b.colors = {0xFF};
    b.patterns = {1};
    b.captions = {"sand"};
    b.color = 0x00FF00;
    return b;
}

// The current borehole is index 1 at x 40. The first curve replaces it, and the other two are
// appended at indices 2 and 3, all at x 40.
TEST(CarotageMode, LasFileGivesOneBoreholePerCurve) {
    EditorStub ed;
    ed.list = {columnAt(5), columnAt(40)};
    ed.current = 1;
    ScriptedDialogs dialogs;
    ScopedDialogs scope(dialogs);
    dialogs.fileAnswers.push_back({fixture("three.las"), 1});
    QStringList settingsTitles;
    // The import window is played first, then the settings dialog opens once for each curve.
    dialogs.onExec = [&](QDialog* d) {
        if (auto* form = qobject_cast<Texpdfrmlog*>(d)) {
            EXPECT_EQ(form->table.startRow, 11);  // the row after "~A"
            chooseInCell(*form, 1, 0, "Z");
            chooseInCell(*form, 2, 0, "par1");
            // The par1 column is set logarithmic, so only curve 0 has logScale.
            chooseInCell(*form, 2, 1, "log");
            chooseInCell(*form, 3, 0, "par2");
            chooseInCell(*form, 4, 0, "par3");
            return int(QDialog::Accepted);
        }
        auto* s = qobject_cast<Tcrsett*>(d);
        EXPECT_NE(s, nullptr);
        if (s) {
            // For a LAS file the depth unit comes from the file, so the unit box is disabled and
            // shows "m" even though it was left at "ft".
            EXPECT_FALSE(s->ComboBox2->isEnabled());
            EXPECT_EQ(s->ComboBox2->currentText(), "m");
            settingsTitles << s->Edit1->text();
        }
        return int(QDialog::Accepted);
    };
    CarotageMode mode(ed.editor());
    mode.settings().ComboBox2->setCurrentIndex(2);  // left at "ft" by an earlier text import
    mode.run();

    EXPECT_EQ(dialogs.calls.front().kind, "open");
    EXPECT_EQ(dialogs.calls.front().text, "Carotage files|*.txt;*.dat;*.las");
    EXPECT_EQ(lasNullValue, -999.25);
    // Each title is the file's base name, a dot and the data index.
    EXPECT_EQ(settingsTitles, (QStringList{"three.0", "three.1", "three.2"}));
    // The unit box is enabled again after the import.
    EXPECT_TRUE(mode.settings().ComboBox2->isEnabled());
    ASSERT_EQ(ed.list.size(), 4u);
    EXPECT_EQ(ed.current, 3);
    // The first curve is black, the second is 0xFF0000 (blue with red in the low byte) and the
    // third is 0xFF (red).
    const int colors[] = {0, 0xFF0000, 0xFF};
    // Rows whose value equals the file's NULL value are left out, so the three curves differ in
    // length.
    const arofcomplexM curves[] = {
        {{100, 12.5}, {101, 14}, {101.5, 15}},
        {{100, 40}, {100.5, 42}, {101, 44}, {101.5, 46}},
        {{100, -20}, {100.5, -21}, {101.5, -23}},
    };
    for (size_t c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        // Curve 0 replaced borehole 1, and curves 1 and 2 went to the appended indices 2 and 3.
        const carotagedata& b = ed.list[c == 0 ? 1 : c + 1];
        EXPECT_EQ(b.kind, 0);
        EXPECT_EQ(b.x, 40);
        EXPECT_EQ(b.dataIndex, static_cast<int>(c));
        EXPECT_EQ(b.color, colors[c]);
        EXPECT_EQ(b.logScale, c == 0);
        EXPECT_EQ(b.curve, curves[c]);
        // Each point of the curve gets its own colour entry.
        EXPECT_EQ(b.colors.size(), b.curve.size());
        EXPECT_EQ(b.title, "three." + std::to_string(c));
        EXPECT_EQ(b.normCurve.size(), b.curve.size());  // normed
    }
    EXPECT_EQ(ed.list[2].lineIndex, 3);  // added on the current line
    EXPECT_EQ(ed.list[1].lineIndex, -1);
    // With logScale set, the first normed value is exactly ln 12.5, the log of the first reading.
    EXPECT_EQ(ed.list[1].normCurve[0].im, std::log(12.5));
    EXPECT_EQ(ed.list[0].kind, 2);  // the other borehole is left alone
    // Each added borehole is prepared and shown. Curve mode is then set up, the current borehole
    // is shown again and the chart repaints.
    EXPECT_EQ(ed.steps, (QStringList{"prepare 2", "show 2", "prepare 3", "show 3", "looks", "prepare 3", "show 3",
                                     "repaint"}));
}

// When addBorehole is set, the mode calls it for each further curve instead of appending to the
// list itself.
TEST(CarotageMode, FurtherCurvesGoThroughTheEditorsAddBorehole) {
    EditorStub ed;
    ed.list = {columnAt(7)};
    ScriptedDialogs dialogs;
    ScopedDialogs scope(dialogs);
    dialogs.fileAnswers.push_back({fixture("three.las"), 1});
    dialogs.onExec = [&](QDialog* d) {
        if (auto* form = qobject_cast<Texpdfrmlog*>(d)) {
            chooseInCell(*form, 1, 0, "Z");
            chooseInCell(*form, 2, 0, "par1");
            chooseInCell(*form, 4, 0, "par3");
        }
        return int(QDialog::Accepted);
    };
    CarotageEditor editor = ed.editor();
    editor.addBorehole = [&] {
        ed.steps << "add";
        ed.list.push_back(columnAt(0));
        // The callback makes the new borehole current, and the mode writes the next curve there.
        ed.current = static_cast<int>(ed.list.size()) - 1;
    };
    CarotageMode mode(editor);
    mode.run();
    ASSERT_EQ(ed.list.size(), 2u);
    EXPECT_EQ(ed.list[1].kind, 0);
    // The added borehole takes the x of the borehole that was current, 7.
    EXPECT_EQ(ed.list[1].x, 7);
    EXPECT_EQ(ed.list[1].color, 0xFF0000);  // the second curve is blue whatever its parameter
    // This is the par3 curve; par2 has no column here, so only two curves are built.
    EXPECT_EQ(ed.list[1].curve, (arofcomplexM{{100, -20}, {100.5, -21}, {101.5, -23}}));
    EXPECT_EQ(ed.steps.first(), "add");
}

TEST(CarotageMode, LasWindowNotClosedWithOkImportsNothing) {
    EditorStub ed;
    ed.list = {columnAt(5)};
    const arcar before = ed.list;
    ScriptedDialogs dialogs;
    ScopedDialogs scope(dialogs);
    dialogs.fileAnswers.push_back({fixture("spaced.las"), 1});
    CarotageMode mode(ed.editor());
    // No onExec callback is set, so the import window's exec returns a rejection.
    mode.run();  // the column window is rejected
    // Only the file choice and the one rejected window appear: no settings and no message.
    EXPECT_EQ(dialogs.kinds(), (QStringList{"open", "exec"}));
    EXPECT_EQ(ed.list[0].kind, 2);
    EXPECT_EQ(ed.list[0].curve, before[0].curve);
    // No step was recorded, so the editor was never switched to curve mode.
    EXPECT_TRUE(ed.steps.isEmpty());
}

TEST(CarotageMode, TextFiles) {
    struct Case {
        const char* name;
        const char* file;
        // Each depth is multiplied by the unit's factor: with "ft", a depth of 2 becomes 0.6096.
        int unit;  // "Depth units" chosen in the settings
        bool imported;
        double factor;
    };
    const Case cases[] = {
        {"metres", "four.txt", 0, true, 1.0},
        {"kilometres", "four.txt", 1, true, 1000.0},
        {"feet", "four.txt", 2, true, 0.3048},
        {"three lines are too few", "three.txt", 0, false, 1.0},
        {"empty file", "empty.txt", 0, false, 1.0},
        {"UTF-16 file", "utf16.txt", 0, false, 1.0},
        {"no file chosen", nullptr, 0, false, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorStub ed;
        ed.list = {columnAt(5)};
        const carotagedata before = ed.list[0];
        ScriptedDialogs dialogs;
        ScopedDialogs scope(dialogs);
        if (c.file) dialogs.fileAnswers.push_back({fixture(c.file), 1});
        dialogs.onExec = [&](QDialog* d) {
            auto* s = qobject_cast<Tcrsett*>(d);
            EXPECT_NE(s, nullptr);
            if (s) {
                EXPECT_TRUE(s->ComboBox2->isEnabled());
                EXPECT_EQ(s->Edit1->text(), "four");
                s->ComboBox2->setCurrentIndex(c.unit);
                // The spin box picks the data index, so the curve is read from the file's second
                // value column.
                s->SpinEdit1->setValue(1);
            }
            return int(QDialog::Accepted);
        };
        CarotageMode mode(ed.editor());
        // A text file opens no import window; only the settings dialog is shown, and only when the
        // file holds enough lines.
        mode.run();
        const carotagedata& b = ed.list[0];
        if (c.imported) {
            EXPECT_EQ(b.kind, 0);
            EXPECT_EQ(b.title, "four");
            EXPECT_EQ(b.dataIndex, 1);
            // A single curve from a text file is drawn in black (colour 0).
            EXPECT_EQ(b.color, 0);
            EXPECT_EQ(b.colors.size(), 4u);
            ASSERT_EQ(b.curve.size(), 4u);
            for (size_t k = 0; k < 4; ++k) {
                EXPECT_EQ(b.curve[k].re, (k + 1) * c.factor);
                EXPECT_EQ(b.curve[k].im, (k + 1) * 10.0);
            }
        } else {
            EXPECT_EQ(b.kind, 2);
            EXPECT_EQ(b.title, before.title);
            EXPECT_EQ(b.colors, before.colors);
            EXPECT_TRUE(b.curve.empty());
            // A refused file never reaches the settings dialog.
            EXPECT_FALSE(dialogs.kinds().contains("exec"));
            // A file that gives no curve says so; a cancelled choice says nothing.
            const bool said = std::any_of(dialogs.calls.begin(), dialogs.calls.end(), [](const auto& call) {
                return call.kind == "message" && call.text.startsWith("Nothing to import");
            });
            // The message is given only when a file was chosen.
            EXPECT_EQ(said, c.file != nullptr);
        }
        // Either way the editor is told to show curve mode and redraw.
        EXPECT_EQ(ed.steps, (QStringList{"looks", "prepare 0", "show 0", "repaint"}));
    }
}

// A LAS file that gives no curve leaves the borehole as it was (a column stays a column) and
// says why; a file without a table to show does not open the column window.
TEST(CarotageMode, LasFilesWithNothingToImportChangeNothingAndSaySo) {
    struct Case {
        const char* file;
        // When both columns are 0, no types are chosen in the window, because that window is not
        // expected to open.
        int depthColumn, parameterColumn;  // 0: the column window is not shown
        const char* said;
    };
    const Case cases[] = {
        {"cut.las", 1, 2, "Nothing to import: the columns chosen"},  // the header cut short
        {"nullcolumn.las", 1, 3, "Nothing to import: the columns chosen"},  // only NULL values
        {"empty.las", 0, 0, "Nothing to import:"},
        {"utf16.las", 0, 0, "Nothing to import:"},
        {"wrapped_broken.las", 0, 0, "wrapped LAS file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EditorStub ed;
        ed.list = {columnAt(5)};
        const carotagedata before = ed.list[0];
        ScriptedDialogs dialogs;
        ScopedDialogs scope(dialogs);
        dialogs.fileAnswers.push_back({fixture(c.file), 1});
        int windows = 0, settings = 0;
        dialogs.onExec = [&](QDialog* d) {
            if (auto* form = qobject_cast<Texpdfrmlog*>(d)) {
                ++windows;
                if (c.depthColumn > 0) {
                    chooseInCell(*form, c.depthColumn, 0, "Z");
                    chooseInCell(*form, c.parameterColumn, 0, "par1");
                }
            } else {
                ++settings;
            }
            return int(QDialog::Accepted);
        };
        CarotageMode mode(ed.editor());
        mode.run();
        // Files without a table to show are refused before the window, and the others open it
        // once.
        EXPECT_EQ(windows, c.depthColumn > 0 ? 1 : 0);
        // No file gives a curve, so no settings dialog appears.
        EXPECT_EQ(settings, 0);
        ASSERT_EQ(ed.list.size(), 1u);
        EXPECT_EQ(ed.list[0].kind, 2);
        EXPECT_EQ(ed.list[0].curve, before.curve);
        EXPECT_EQ(ed.list[0].colors, before.colors);
        EXPECT_EQ(ed.list[0].title, before.title);
        EXPECT_TRUE(ed.steps.isEmpty());  // the editor stays in column mode
        ASSERT_FALSE(dialogs.calls.empty());
        EXPECT_EQ(dialogs.calls.back().kind, "message");
        // The last call is a message that names the reason and the file's path.
        EXPECT_TRUE(dialogs.calls.back().text.contains(QLatin1String(c.said))) << dialogs.calls.back().text.toStdString();
        EXPECT_TRUE(dialogs.calls.back().text.contains(fixture(c.file)));
    }
}

// One parameter has values and the other is NULL throughout, so the current borehole takes the
// good curve and no borehole is added for the empty one.
TEST(CarotageMode, AParameterWithoutValuesAddsNoBorehole) {
    EditorStub ed;
    ed.list = {columnAt(5)};
    ScriptedDialogs dialogs;
    ScopedDialogs scope(dialogs);
    dialogs.fileAnswers.push_back({fixture("nullcolumn.las"), 1});
    int settings = 0;
    dialogs.onExec = [&](QDialog* d) {
        if (auto* form = qobject_cast<Texpdfrmlog*>(d)) {
            chooseInCell(*form, 1, 0, "Z");
            chooseInCell(*form, 2, 0, "par1");  // gamma
            chooseInCell(*form, 3, 0, "par2");  // resistivity, NULL throughout
        } else {
            ++settings;
        }
        return int(QDialog::Accepted);
    };
    CarotageMode mode(ed.editor());
    mode.run();
    ASSERT_EQ(ed.list.size(), 1u);
    // current is unchanged, because nothing was appended.
    EXPECT_EQ(ed.current, 0);
    // The settings dialog opens only for the curve that has values.
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(ed.list[0].kind, 0);
    EXPECT_EQ(ed.list[0].curve, (arofcomplexM{{100, 40}, {100.5, 42}, {101, 44}, {101.5, 46}}));
    // The kept curve is the first parameter's, so its data index is 0.
    EXPECT_EQ(ed.list[0].dataIndex, 0);
    ASSERT_FALSE(dialogs.calls.empty());
    const auto said = std::find_if(dialogs.calls.begin(), dialogs.calls.end(),
                                   [](const auto& call) { return call.kind == "message"; });
    ASSERT_NE(said, dialogs.calls.end());
    // The message names the parameter that gave no values.
    EXPECT_TRUE(said->text.contains(QLatin1String("par2"))) << said->text.toStdString();
    EXPECT_EQ(ed.steps.last(), "repaint");  // the curve is shown
}

// When the current borehole is already a curve (kind 0), run() goes straight to its settings, with
// no file dialog.
TEST(CarotageMode, CurveModeOpensTheSettings) {
    EditorStub ed;
    carotagedata curve;
    curve.kind = 0;
    curve.curve = {{0, 1}, {1, 2}, {2, 2}};
    curve.title = "gamma";
    curve.color = 0xFF;
    ed.list = {curve};
    ScriptedDialogs dialogs;
    ScopedDialogs scope(dialogs);
    dialogs.onExec = [&](QDialog* d) {
        auto* s = qobject_cast<Tcrsett*>(d);
        EXPECT_NE(s, nullptr);
        if (!s) return int(QDialog::Rejected);
        EXPECT_EQ(s->Edit1->text(), "gamma");
        EXPECT_EQ(s->dfsColorButton1->color(), 0xFF);
        s->CheckBox1->setChecked(true);
        // Index 2 of the norming list sets normMode 2.
        s->ComboBox1->setCurrentIndex(2);
        s->Edit1->setText("log gamma");
        QTest::mouseClick(s->Button1, Qt::LeftButton);
        return s->result();
    };
    CarotageMode mode(ed.editor());
    mode.run();
    EXPECT_EQ(dialogs.kinds(), (QStringList{"exec"}));  // no file dialog
    EXPECT_TRUE(ed.list[0].logScale);
    EXPECT_EQ(ed.list[0].normMode, 2);
    EXPECT_EQ(ed.list[0].title, "log gamma");
    // The log values are ln 1, ln 2 and ln 2, so their median is ln 2.
    EXPECT_NEAR(ed.list[0].median, std::log(2.0), 1e-12);  // normed again with the new settings
    EXPECT_EQ(ed.steps, (QStringList{"looks", "prepare 0", "show 0", "repaint"}));

    // An empty list asks nothing.
    ed.list.clear();
    ed.steps.clear();
    mode.run();
    // The list still holds only the exec from the first run.
    EXPECT_EQ(dialogs.kinds(), (QStringList{"exec"}));
    EXPECT_TRUE(ed.steps.isEmpty());
}

// ---- the borehole editor's curve mode ----

// The editor on screen with a 0..1000 bottom axis on line 0.
struct CurveEditor {
    // Members are destroyed in reverse order, so the form goes first while the dialog scope is
    // still installed.
    ScriptedDialogs dialogs;
    ScopedDialogs scope{dialogs};
    // Holds files written by a test, such as a CRT file, and removes them when the fixture ends.
    QTemporaryDir dir;
    std::unique_ptr<Tbhfrm1> form;

    CurveEditor() {
        form = std::make_unique<Tbhfrm1>();
        // Stops the form's timer so that no timeout runs between test steps.
        form->Timer1->stop();
        form->SetCurrentLine(0);
        // The bottom axis spans 0 to 1000, so a widthPercent of 10 gives a span of 2 × 0.1 × 1000
        // = 200 around a curve's x.
        form->SetHorizontalRange(0, 1000);
        form->resize(1000, 640);
        form->show();
        layout();
    }
    // Replots at once and prepares the chart, so that point pixels and the rendered image come
    // from the same layout.
    void layout() {
        form->Chart1->replot(QCustomPlot::rpImmediateRefresh);
        form->Chart1->prepare();
    }
    QImage shot() {
        layout();
        return form->Chart1->renderToImage(form->Chart1->size());
    }
    // The series pointer stored with a borehole is cast to ChartSeries to read its points and
    // look.
    ChartSeries* series(size_t i) const { return static_cast<ChartSeries*>(form->boreholes[i].series); }
};

// Whether the picture shows the colour (within a small tolerance) within two pixels of a point.
bool colourNear(const QImage& shot, QPointF at, const QColor& want) {
    const QPoint p = at.toPoint();
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QColor c = shot.pixelColor(p + QPoint(dx, dy));
            if (std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) + std::abs(c.blue() - want.blue()) < 60)
                return true;
        }
    return false;
}

// Whether the line of a series shows in its colour at one of its inner points (the first
// carries the title, the last may lie on the axis of a view fitted to the curves).
bool seriesDrawn(const QImage& shot, const ChartSeries* s, const QColor& want) {
    // A series with fewer than three points has no inner point, so it never counts as drawn.
    for (int k = 1; k + 1 < s->count(); ++k)
        if (colourNear(shot, s->pointPixel(k), want)) return true;
    return false;
}

// Both helpers need a series with at least one point.
double minX(const ChartSeries* s) { return *std::min_element(s->xValues().begin(), s->xValues().end()); }
double maxX(const ChartSeries* s) { return *std::max_element(s->xValues().begin(), s->xValues().end()); }

TEST(EditorCurveMode, LasFileGivesThreeCurvesDrawnInBlackBlueAndRed) {
    CurveEditor t;
    t.form->SetBoreholes({columnAt(400)});
    ASSERT_EQ(t.form->editorMode(), 0);
    t.dialogs.fileAnswers.push_back({fixture("three.las"), 1});
    t.dialogs.onExec = [&](QDialog* d) {
        if (auto* form = qobject_cast<Texpdfrmlog*>(d)) {
            chooseInCell(*form, 1, 0, "Z");
            chooseInCell(*form, 2, 0, "par1");
            chooseInCell(*form, 3, 0, "par2");
            chooseInCell(*form, 4, 0, "par3");
        }
        return int(QDialog::Accepted);
    };
    // In column mode (0), this button asks for a file and imports it.
    QTest::mouseClick(t.form->CarotageModeButton, Qt::LeftButton);

    ASSERT_EQ(t.form->boreholes.size(), 3u);
    // Three curves from one column: the column is replaced by the first, two are appended, and the
    // last becomes current.
    EXPECT_EQ(t.form->current, 2);
    EXPECT_EQ(t.form->editorMode(), 1);
    EXPECT_TRUE(t.form->CarotageModeButton->isChecked());
    EXPECT_FALSE(t.form->ColumnModeButton->isChecked());
    // The layer grid is for column mode and is hidden in curve mode.
    EXPECT_FALSE(t.form->AdvStringGrid1->isVisible());
    // A wide view of the data rows, so that the lines can be looked at.
    for (carotagedata& b : t.form->boreholes) b.widthPercent = 10;
    // The depth axis is narrowed to 99.5 to 102, around the file's depths of 100 to 101.5.
    t.form->SetDepthAxis(99.5, 102, 0, 1, false);
    t.form->Repaint(true);  // several boreholes: the depth zoom stays
    const QImage shot = t.shot();
    const QColor colours[] = {QColor(0, 0, 0), QColor(0, 0, 255), QColor(255, 0, 0)};
    for (size_t c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        const carotagedata& b = t.form->boreholes[c];
        EXPECT_EQ(b.kind, 0);
        EXPECT_EQ(b.x, 400);
        EXPECT_EQ(b.imageTool, nullptr);  // the column picture went with the column
        const ChartSeries* s = t.series(c);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->active());
        EXPECT_TRUE(s->look().linePen.visible);
        EXPECT_EQ(s->color(), colours[c]);
        ASSERT_EQ(s->count(), static_cast<int>(b.normCurve.size()));
        // Only the first point carries the title label.
        EXPECT_EQ(s->label(0), QString::fromStdString("three." + std::to_string(c)));
        for (int k = 1; k < s->count(); ++k) EXPECT_TRUE(s->label(k).isEmpty());
        // Each data index has its own limits: the lowest value on the left edge, the highest on
        // the right one, at the depths of the file.
        EXPECT_DOUBLE_EQ(minX(s), b.columnLeft);
        EXPECT_DOUBLE_EQ(maxX(s), b.columnRight);
        // widthPercent 10 on the 0 to 1000 axis gives a span of 200.
        EXPECT_DOUBLE_EQ(b.columnRight - b.columnLeft, 2 * 0.1 * 1000);
        EXPECT_EQ(s->yValue(0), 100);
        EXPECT_TRUE(seriesDrawn(shot, s, colours[c]));
    }
    // The first curve (resistivity, logarithmic) runs from ln 12.5 on the left to ln 15 on the
    // right.
    EXPECT_DOUBLE_EQ(t.series(0)->xValue(0), t.form->boreholes[0].columnLeft);
}

TEST(EditorCurveMode, TextFileOfThreePairsChangesNothing) {
    CurveEditor t;
    t.form->SetBoreholes({columnAt(400)});
    const carotagedata before = t.form->boreholes[0];
    t.dialogs.fileAnswers.push_back({fixture("three.txt"), 1});
    t.dialogs.onExec = [](QDialog*) { return int(QDialog::Accepted); };
    QTest::mouseClick(t.form->CarotageModeButton, Qt::LeftButton);
    // No settings asked: the file is refused with a word on why.
    ASSERT_EQ(t.dialogs.kinds(), (QStringList{"open", "message"}));
    EXPECT_TRUE(t.dialogs.calls[1].text.contains("three.txt"));
    ASSERT_EQ(t.form->boreholes.size(), 1u);
    const carotagedata& b = t.form->boreholes[0];
    EXPECT_EQ(b.kind, 2);
    EXPECT_TRUE(b.curve.empty());
    EXPECT_EQ(b.depths, before.depths);
    EXPECT_EQ(b.colors, before.colors);
    EXPECT_EQ(b.patterns, before.patterns);
    EXPECT_EQ(b.captions, before.captions);
    EXPECT_EQ(b.title, before.title);
    EXPECT_EQ(b.color, before.color);
    // The column keeps its picture, and the editor stays in column mode with its grid shown.
    EXPECT_NE(b.imageTool, nullptr);
    EXPECT_EQ(t.form->editorMode(), 0);
    EXPECT_TRUE(t.form->ColumnModeButton->isChecked());
    EXPECT_FALSE(t.form->CarotageModeButton->isChecked());
    EXPECT_TRUE(t.form->AdvStringGrid1->isVisible());
}

// Writes a column, a logarithmic curve and a curve turned by 30 degrees into a CRT file, then
// opens it through the editor.
TEST(EditorCurveMode, CrtFileWithCurvesOpensNormedAndDrawn) {
    CurveEditor t;
    carotagedata res;
    res.kind = 0;
    res.x = 600;
    res.lineIndex = -1;
    res.widthPercent = 5;
    res.logScale = true;
    res.normMode = 1;
    res.color = 0xFF0000;  // blue
    res.title = "res";
    res.curve = {{10, 100}, {20, 1000}, {30, 10}};
    carotagedata turned;
    turned.kind = 0;
    turned.x = 800;
    turned.lineIndex = -1;
    turned.widthPercent = 5;
    turned.angle = 30;
    turned.dataIndex = 1;
    turned.color = 0x0000FF;  // red
    turned.title = "sp";
    turned.curve = {{10, 1}, {20, 3}, {30, 2}};
    carotagedata col = columnAt(300);
    // The column is put into project shape before writing, so that it can sit in the same file as
    // the curves.
    ToProjectShape(col);
    arcar written{col, res, turned};
    const QString file = t.dir.filePath("logs.crt");
    ASSERT_TRUE(WriteCrtFile(file.toStdString(), written, false));

    // Flat ground at height 2: a point at depth d is drawn at y = 2 + d.
    t.form->SetRelief({{0, 2}, {1000, 2}});
    t.dialogs.fileAnswers.push_back({file, 1});
    // SpeedButton8 opens a file chosen from the scripted file answer.
    QTest::mouseClick(t.form->SpeedButton8, Qt::LeftButton);
    ASSERT_EQ(t.form->boreholes.size(), 3u);

    // Normed as the curve mode norms: logarithms less the curve's own robust mean (the reader
    // leaves them as plain values).
    arcar expected = written;
    // Norms a copy of the written list, giving the values the editor must match.
    NormalizeCurves(expected);
    const carotagedata& b = t.form->boreholes[1];
    EXPECT_EQ(b.normCurve, expected[1].normCurve);
    EXPECT_EQ(b.valueRange, expected[1].valueRange);
    // The log range runs from ln 10 to ln 1000, a width of ln 100.
    EXPECT_NEAR(b.valueRange[1] - b.valueRange[0], std::log(100.0), 1e-12);

    const ChartSeries* s = t.series(1);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->active());
    ASSERT_EQ(s->count(), 3);
    EXPECT_EQ(s->label(0), "res");
    // Colour 0xFF0000 is drawn as QColor(0, 0, 255).
    EXPECT_EQ(s->color(), QColor(0, 0, 255));
    EXPECT_DOUBLE_EQ(s->xValue(1), b.columnRight);  // 1000: the highest value
    EXPECT_DOUBLE_EQ(s->xValue(2), b.columnLeft);   // 10: the lowest
    EXPECT_EQ(s->yValue(0), 12);                     // 10 m below the ground at 2
    EXPECT_EQ(s->yValue(2), 32);
    // The turned curve is closed along its axis: bottom, top, then its first point again.
    const ChartSeries* u = t.series(2);
    // Three curve points plus the axis bottom, the axis top and the first point again give six
    // points.
    ASSERT_EQ(u->count(), 6);
    // The turned axis puts depth d at x = 800 − d sin a and y = 2 + d cos a. The bottom at depth
    // 30 is x = 785, y ≈ 27.98.
    const double a = 30 * std::numbers::pi / 180;
    EXPECT_NEAR(u->xValue(3), 800 - 30 * std::sin(a), 1e-9);
    EXPECT_NEAR(u->yValue(3), 2 + 30 * std::cos(a), 1e-9);
    EXPECT_NEAR(u->xValue(4), 800 - 10 * std::sin(a), 1e-9);
    EXPECT_EQ(u->xValue(5), u->xValue(0));
    EXPECT_EQ(u->yValue(5), u->yValue(0));
    // The column beside them is still a picture.
    EXPECT_NE(t.form->boreholes[0].imageTool, nullptr);
    const QImage shot = t.shot();
    EXPECT_TRUE(seriesDrawn(shot, s, QColor(0, 0, 255)));
    EXPECT_TRUE(seriesDrawn(shot, u, QColor(255, 0, 0)));
}

// Curve mode opens the settings dialog, and a new colour recolours the existing series in place.
TEST(EditorCurveMode, SettingsChangeTheColourOfTheDrawnCurve) {
    CurveEditor t;
    carotagedata curve;
    curve.kind = 0;
    curve.x = 500;
    curve.lineIndex = -1;
    curve.widthPercent = 10;
    curve.title = "gamma";
    curve.curve = {{1, 10}, {2, 20}, {3, 15}, {4, 30}};
    t.form->SetBoreholes({curve});
    // A list holding only a curve puts the editor straight into curve mode (1).
    ASSERT_EQ(t.form->editorMode(), 1);
    const ChartSeries* s = t.series(0);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(seriesDrawn(t.shot(), s, QColor(0, 0, 0)));

    t.dialogs.onExec = [&](QDialog* d) {
        auto* settings = qobject_cast<Tcrsett*>(d);
        EXPECT_NE(settings, nullptr);
        if (!settings) return int(QDialog::Rejected);
        EXPECT_EQ(settings->Edit1->text(), "gamma");
        // "Red" gives the stored colour 0xFF, which is drawn as QColor(255, 0, 0).
        settings->dfsColorButton1->paletteAction("Red")->trigger();
        QTest::mouseClick(settings->Button1, Qt::LeftButton);
        return settings->result();
    };
    QTest::mouseClick(t.form->CarotageModeButton, Qt::LeftButton);
    EXPECT_EQ(t.dialogs.kinds(), (QStringList{"exec"}));  // no file dialog in curve mode
    EXPECT_EQ(t.form->boreholes[0].color, 0xFF);
    EXPECT_EQ(t.form->editorMode(), 1);
    EXPECT_TRUE(t.form->CarotageModeButton->isChecked());
    // The same series object is kept; it is recoloured, not rebuilt.
    ASSERT_EQ(t.series(0), s);
    EXPECT_EQ(s->color(), QColor(255, 0, 0));
    const QImage shot = t.shot();
    EXPECT_TRUE(seriesDrawn(shot, s, QColor(255, 0, 0)));
    // No black is left at the inner points after the change.
    EXPECT_FALSE(seriesDrawn(shot, s, QColor(0, 0, 0)));
}

}  // namespace
}  // namespace quor
