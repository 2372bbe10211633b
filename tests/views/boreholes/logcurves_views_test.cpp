#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include "core/geology/logcurves.h"
#include "scripted_dialogs.h"
#include "test_support.h"
#include "ui/grid/stringgrid.h"
#include "views/boreholes/carotage.h"
#include "views/boreholes/curvesettings.h"
#include "views/boreholes/logimportdialog.h"

namespace quor {
namespace {

using test::dataPath;
using test::ScopedDialogs;
using test::ScriptedDialogs;

QString fixture(const char* name) { return QString::fromStdString(dataPath(std::string("logcurves/") + name)); }

// Clicks a grid cell as the user does.
void clickCell(StringGrid* g, int col, int row) {
    const QRect r = g->cellRect(col, row);
    ASSERT_FALSE(r.isEmpty()) << col << " " << row;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->viewport()->mapFrom(g, r.center()));
}

// Chooses a text in the drop-down list of a type or unit cell.
void chooseInCell(Texpdfrmlog& form, int col, int row, const QString& text) {
    StringGrid* g = form.AdvStringGrid1;
    clickCell(g, col, row);
    QComboBox* box = nullptr;  // the open editor (closed ones wait for their deletion)
    for (QComboBox* b : g->viewport()->findChildren<QComboBox*>(QStringLiteral("ColumnChoice")))
        if (b->isVisible()) box = b;
    ASSERT_NE(box, nullptr) << "no drop-down list on " << col << " " << row;
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
    emit box->activated(i);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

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
    EXPECT_EQ(s.ComboBox1->currentText(), "med");
    EXPECT_EQ(s.SpinEdit1->value(), 4);
    EXPECT_EQ(s.dfsColorButton1->color(), 0xFF0000);
    EXPECT_EQ(s.Edit1->text(), "gamma4");

    // Colour from the palette and from "&Other" (the colour dialog of the seam).
    ScriptedDialogs dialogs;
    ScopedDialogs scope(dialogs);
    ASSERT_NE(s.dfsColorButton1->paletteAction("Red"), nullptr);
    s.dfsColorButton1->paletteAction("Red")->trigger();
    EXPECT_EQ(s.dfsColorButton1->color(), 0xFF);
    dialogs.colorAnswers.push_back(QColor(1, 2, 3));
    s.dfsColorButton1->paletteAction("&Other")->trigger();
    EXPECT_EQ(s.dfsColorButton1->color(), 0x030201);

    s.CheckBox1->setChecked(false);
    s.ComboBox1->setCurrentIndex(1);
    s.SpinEdit1->setValue(2);
    s.Edit1->setText("res");
    s.show();
    QTest::mouseClick(s.Button1, Qt::LeftButton);
    EXPECT_EQ(s.result(), QDialog::Accepted);
    s.takeBackInto(b);
    EXPECT_FALSE(b.logScale);
    EXPECT_EQ(b.normMode, 1);
    EXPECT_EQ(b.dataIndex, 2);
    EXPECT_EQ(b.color, 0x030201);
    EXPECT_EQ(b.title, "res");
}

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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(g->colCount(), 6);   // the NULL line has five words
    EXPECT_EQ(g->rowCount(), 10);
    EXPECT_EQ(g->cell(0, 0), "Type");
    EXPECT_EQ(g->cell(0, 1), "Units");
    EXPECT_EQ(g->cell(1, 0), "None");
    EXPECT_EQ(g->cell(0, 2), "1");
    EXPECT_EQ(g->cell(1, 5), "~A");
    EXPECT_EQ(g->cell(2, 9), "60");
    EXPECT_EQ(form.table.startRow, 6);
    EXPECT_EQ(form.table.endRow, 9);
    // The words are measured by their letters' advances: as wide as the shaped text, with the
    // grid's insets.
    const QFontMetrics fm(g->font(), g);
    for (const auto& [col, row] : {std::pair{1, 3}, {2, 3}, {1, 6}, {2, 8}, {1, 9}}) {
        SCOPED_TRACE(g->cell(col, row).toStdString());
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
    EXPECT_EQ(form.choicesFor(1, 1), (QStringList{"m", "km", "ft"}));
    chooseInCell(form, 1, 1, "ft");
    EXPECT_EQ(g->cell(1, 1), "ft");
    EXPECT_EQ(form.table.units[1], "ft");
    chooseInCell(form, 1, 0, "Z");  // the same type again keeps the unit
    EXPECT_EQ(form.table.units[1], "ft");
    chooseInCell(form, 2, 0, "par2");
    EXPECT_EQ(g->cell(2, 1), "lin");
    chooseInCell(form, 2, 1, "log");
    chooseInCell(form, 3, 0, "par1");
    chooseInCell(form, 3, 0, "None");
    EXPECT_EQ(g->cell(3, 1), "");
    EXPECT_EQ(form.table.types[3], "None");

    // A click on a data row selects the whole row; on the type rows a single cell.
    clickCell(g, 2, 7);
    EXPECT_EQ(g->selectionRect(), QRect(QPoint(1, 7), QPoint(5, 7)));
    form.setStartRow();
    EXPECT_EQ(form.table.startRow, 7);
    EXPECT_EQ(g->cellLook(2, 6, {}).background, QColor(Qt::white));
    EXPECT_EQ(g->cellLook(2, 7, {}).background, QColor(0, 128, 0));
    // A click on a line number (the fixed column) selects its row too.
    const QRect number = g->cellRect(0, 8);
    ASSERT_FALSE(number.isEmpty());
    QTest::mouseClick(g->verticalHeader()->viewport(), Qt::LeftButton, {},
                      g->verticalHeader()->viewport()->mapFrom(g, number.center()));
    EXPECT_EQ(g->row(), 8);
    EXPECT_EQ(g->selectionRect(), QRect(QPoint(1, 8), QPoint(5, 8)));
    form.ToolButton3->trigger();
    EXPECT_EQ(form.table.endRow, 8);
    QApplication::processEvents();
    clickCell(g, 4, 1);  // a unit cell of an untyped column: selected alone, start refused
    EXPECT_EQ(g->selectionRect(), QRect(4, 1, 1, 1));
    form.ToolButton2->trigger();
    EXPECT_EQ(form.table.startRow, 7);
    form.ToolButton3->trigger();  // the unit row may end the data
    EXPECT_EQ(form.table.endRow, 1);

    form.table.endRow = 9;
    lasNullValue = -999.25;
    ASSERT_TRUE(form.BuildColumns());
    ASSERT_EQ(form.table.curves.size(), 1u);
    // Rows 7 to 9 (10.5 is NULL, 11 is -9999), depths in feet.
    EXPECT_EQ(form.table.curves[0], (arofcomplexM{{11.5 * 0.3048, 60}}));
    EXPECT_EQ(form.table.logFlags, (std::array<int32_t, 3>{-1, 1, -1}));
    EXPECT_EQ(form.table.curveOfParameter, (std::array<int32_t, 3>{-1, 0, -1}));
    lasNullValue = NoValueMarker;
}

// An editor stand-in: its list, current borehole and the steps it was asked for.
struct EditorStub {
    arcar list;
    int current = 0;
    QStringList steps;
    CarotageEditor editor() {
        CarotageEditor e;
        e.boreholes = &list;
        e.current = &current;
        e.line = 3;
        e.setCurveModeLooks = [this] { steps << "looks"; };
        e.prepareBoreholeSeries = [this](int i) { steps << QString("prepare %1").arg(i); };
        e.showBorehole = [this](int i) { steps << QString("show %1").arg(i); };
        e.repaint = [this] { steps << "repaint"; };
        return e;
    }
};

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

TEST(CarotageMode, LasFileGivesOneBoreholePerCurve) {
    EditorStub ed;
    ed.list = {columnAt(5), columnAt(40)};
    ed.current = 1;
    ScriptedDialogs dialogs;
    ScopedDialogs scope(dialogs);
    dialogs.fileAnswers.push_back({fixture("three.las"), 1});
    QStringList settingsTitles;
    dialogs.onExec = [&](QDialog* d) {
        if (auto* form = qobject_cast<Texpdfrmlog*>(d)) {
            EXPECT_EQ(form->table.startRow, 11);  // the row after "~A"
            chooseInCell(*form, 1, 0, "Z");
            chooseInCell(*form, 2, 0, "par1");
            chooseInCell(*form, 2, 1, "log");
            chooseInCell(*form, 3, 0, "par2");
            chooseInCell(*form, 4, 0, "par3");
            return int(QDialog::Accepted);
        }
        auto* s = qobject_cast<Tcrsett*>(d);
        EXPECT_NE(s, nullptr);
        if (s) {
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
    EXPECT_EQ(settingsTitles, (QStringList{"three.0", "three.1", "three.2"}));
    EXPECT_TRUE(mode.settings().ComboBox2->isEnabled());
    ASSERT_EQ(ed.list.size(), 4u);
    EXPECT_EQ(ed.current, 3);
    const int colors[] = {0, 0xFF0000, 0xFF};
    const arofcomplexM curves[] = {
        {{100, 12.5}, {101, 14}, {101.5, 15}},
        {{100, 40}, {100.5, 42}, {101, 44}, {101.5, 46}},
        {{100, -20}, {100.5, -21}, {101.5, -23}},
    };
    for (size_t c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        const carotagedata& b = ed.list[c == 0 ? 1 : c + 1];
        EXPECT_EQ(b.kind, 0);
        EXPECT_EQ(b.x, 40);
        EXPECT_EQ(b.dataIndex, static_cast<int>(c));
        EXPECT_EQ(b.color, colors[c]);
        EXPECT_EQ(b.logScale, c == 0);
        EXPECT_EQ(b.curve, curves[c]);
        EXPECT_EQ(b.colors.size(), b.curve.size());
        EXPECT_EQ(b.title, "three." + std::to_string(c));
        EXPECT_EQ(b.normCurve.size(), b.curve.size());  // normed
    }
    EXPECT_EQ(ed.list[2].lineIndex, 3);  // added on the current line
    EXPECT_EQ(ed.list[1].lineIndex, -1);
    EXPECT_EQ(ed.list[1].normCurve[0].im, std::log(12.5));
    EXPECT_EQ(ed.list[0].kind, 2);  // the other borehole is left alone
    EXPECT_EQ(ed.steps, (QStringList{"prepare 2", "show 2", "prepare 3", "show 3", "looks", "prepare 3", "show 3",
                                     "repaint"}));
}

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
        ed.current = static_cast<int>(ed.list.size()) - 1;
    };
    CarotageMode mode(editor);
    mode.run();
    ASSERT_EQ(ed.list.size(), 2u);
    EXPECT_EQ(ed.list[1].kind, 0);
    EXPECT_EQ(ed.list[1].x, 7);
    EXPECT_EQ(ed.list[1].color, 0xFF0000);  // the second curve is blue whatever its parameter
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
    mode.run();  // the column window is rejected
    EXPECT_EQ(dialogs.kinds(), (QStringList{"open", "exec"}));
    EXPECT_EQ(ed.list[0].kind, 2);
    EXPECT_EQ(ed.list[0].curve, before[0].curve);
    EXPECT_TRUE(ed.steps.isEmpty());
}

TEST(CarotageMode, TextFiles) {
    struct Case {
        const char* name;
        const char* file;
        int unit;  // "Depth units" chosen in the settings
        bool imported;
        double factor;
    };
    const Case cases[] = {
        {"metres", "four.txt", 0, true, 1.0},
        {"kilometres", "four.txt", 1, true, 1000.0},
        {"feet", "four.txt", 2, true, 0.3048},
        {"three lines are too few", "three.txt", 0, false, 1.0},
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
                s->SpinEdit1->setValue(1);
            }
            return int(QDialog::Accepted);
        };
        CarotageMode mode(ed.editor());
        mode.run();
        const carotagedata& b = ed.list[0];
        if (c.imported) {
            EXPECT_EQ(b.kind, 0);
            EXPECT_EQ(b.title, "four");
            EXPECT_EQ(b.dataIndex, 1);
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
            EXPECT_FALSE(dialogs.kinds().contains("exec"));
        }
        // Either way the editor is told to show curve mode and redraw.
        EXPECT_EQ(ed.steps, (QStringList{"looks", "prepare 0", "show 0", "repaint"}));
    }
}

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
    EXPECT_NEAR(ed.list[0].median, std::log(2.0), 1e-12);  // normed again with the new settings
    EXPECT_EQ(ed.steps, (QStringList{"looks", "prepare 0", "show 0", "repaint"}));

    // An empty list asks nothing.
    ed.list.clear();
    ed.steps.clear();
    mode.run();
    EXPECT_EQ(dialogs.kinds(), (QStringList{"exec"}));
    EXPECT_TRUE(ed.steps.isEmpty());
}

}  // namespace
}  // namespace quor
