// The borehole editor driven offscreen: layer editing through its grid, buttons and fields,
// fills and the palette, column drawing, clicks on the columns, and its files.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QDir>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>

#include "core/files/textfile.h"
#include "core/geology/boreholeedit.h"
#include "core/geology/boreholelist.h"
#include "core/geology/boreholesection.h"
#include "core/geology/crtfile.h"
#include "core/numerics/numtext.h"
#include "scripted_dialogs.h"
#include "ui/chart/chart.h"
#include "ui/chart/charttools.h"
#include "ui/chart/fillpatterns.h"
#include "ui/grid/stringgrid.h"
#include "views/boreholes/boreholeeditor.h"
#include "views/boreholes/columntool.h"
#include "views/boreholes/filleditor.h"

namespace quor {
namespace {

// The integer is laid out as 0x00BBGGRR, so this value is pure blue, and rendered pixels of such a
// layer compare equal to QColor(0, 0, 255).
constexpr int32_t Blue = 0xFF0000;  // 0x00BBGGRR

// A column in the layer shape: bottom depths, one fill and caption per layer.
carotagedata column(double x, const arofdoubleM& depths, int32_t lineIndex = -1, int32_t pattern = 0,
                    int32_t color = Blue) {
    // Every layer gets the same fill and a caption "layer1", "layer2" and so on, so a test can
    // tell which layer a copied caption came from.
    carotagedata b;
    b.kind = 2;
    b.x = x;
    b.lineIndex = lineIndex;
    b.widthPercent = 2;
    b.depths = depths;
    b.patterns.assign(depths.size(), pattern);
    b.colors.assign(depths.size(), color);
    for (size_t k = 0; k < depths.size(); ++k) b.captions.push_back("layer" + std::to_string(k + 1));
    // Called last, once the per-layer lists all have one entry per depth; the thicknesses the
    // tests read later are not set by this helper itself.
    NormalizeLayerLists(b);
    return b;
}

// The same list as the project holds it.
arcar projectShape(arcar list) {
    // open() goes through here, so the editor always receives boreholes as the project would hand
    // them and must bring them back to the layer shape itself.
    for (carotagedata& b : list) ToProjectShape(b);
    return list;
}

// Owns one editor window per test; several tests build a second fixture to reopen a file that the
// first one saved.
struct EditorFixture {
    // Queued answers for file, popup, input, colour and exec dialogs; each call is also recorded,
    // so tests can count kinds such as "exec" or "message".
    test::ScriptedDialogs dialogs;
    // Installs the scripted dialogs for as long as the fixture lives, so no real dialog blocks the
    // offscreen run.
    test::ScopedDialogs scoped{dialogs};
    // Files written by a test go here and are removed with the fixture.
    QTemporaryDir dir;
    std::unique_ptr<Tbhfrm1> form;

    EditorFixture() {
        form = std::make_unique<Tbhfrm1>();
        // The timer stays stopped so no command-line opening happens by itself; the command-line
        // test drives TimerTick by hand.
        form->Timer1->stop();
        form->SetCurrentLine(0);
        // The section spans 0..1000, so a column of width 2 percent reaches 20 to each side: one
        // at x 150 is drawn from 130 to 170.
        form->SetHorizontalRange(0, 1000);
        // A fixed window size keeps the pixel positions that the drawing and click tests compute
        // stable between runs.
        form->resize(1000, 640);
        form->show();
        // Without this first layout, the axis-to-pixel mapping used by pixel() would not match
        // what is drawn.
        layout();
    }
    // Resetting here destroys the window while the dialog scope is still in force.
    ~EditorFixture() { form.reset(); }
    void open(const arcar& layerShape) {
        form->SetBoreholes(projectShape(layerShape));
        // Refreshes the axes after the boreholes change, so pixel() and the grid agree with what
        // is shown.
        layout();
    }
    void layout() {
        // An immediate replot brings the axis ranges and the pixel mapping up to date before any
        // coordinate is computed.
        form->Chart1->replot(QCustomPlot::rpImmediateRefresh);
        form->Chart1->prepare();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    StringGrid& grid() const { return *form->AdvStringGrid1; }
    // The borehole whose fields and grid are on screen; edits go to boreholes[current].
    carotagedata& shown() const { return form->boreholes[form->current]; }
    QPoint cellCenter(StringGrid& g, int col, int row) const {
        // cellRect is in the grid's own coordinates; moving it by the viewport's offset gives a
        // point inside the viewport, which is where the mouse events are sent.
        return g.cellRect(col, row).translated(-g.viewport()->geometry().topLeft()).center();
    }
    void clickCell(StringGrid& g, int col, int row, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(g.viewport(), button, {}, cellCenter(g, col, row));
    }
    // Maps a section position and a depth through the bottom and left axes; this is only right
    // after layout().
    QPoint pixel(double x, double depth) const {
        return QPointF(form->Chart1->bottomAxis()->valueToPixel(x), form->Chart1->leftAxis()->valueToPixel(depth))
            .toPoint();
    }
    // The fill editor answers with a fill (or is cancelled when `accept` is false).
    void answerFillEditor(LayerFill fill, bool accept = true) {
        // Every dialog that is exec'd goes through this handler: anything that is not a fill
        // editor, or any dialog at all when accept is false, is rejected.
        dialogs.onExec = [fill, accept](QDialog* d) {
            auto* editor = qobject_cast<FillEditor*>(d);
            if (!editor || !accept) return static_cast<int>(QDialog::Rejected);
            editor->setPattern(fill.pattern);
            // The integer is turned into the editor's colour here; on accept the editor gives back
            // the same integer, which the fill tests then find in the layer.
            editor->setColor(RecordColor(fill.color));
            return static_cast<int>(QDialog::Accepted);
        };
    }
};

// ---- layer editing ----

TEST(BoreholeEditor, AddingBelowTheLastLayerAndDeletingTheOnlyOne) {
    // Grid columns as these tests use them: 0 is the layer number, 1 the thickness, 2 the bottom
    // depth, 3 the fill, 4 the caption; row 0 is the header.
    EditorFixture t;
    t.open({column(100, {2, 5, 9}, -1, 12, 77)});
    // Row 3 is the last of the three layers, so the new layer goes below it.
    t.grid().setCurrentCell(1, 3);
    QTest::mouseClick(t.form->AddLayerButton, Qt::LeftButton);
    const carotagedata& b = t.shown();
    // The new layer ends at the depth above it (9 again), with a thickness of 0, and copies the
    // fill and caption of the layer it was added after.
    ASSERT_EQ(b.depths, (arofdoubleM{2, 5, 9, 9}));
    EXPECT_EQ(b.thicknesses.back(), 0);
    EXPECT_EQ(b.patterns.back(), 12);
    EXPECT_EQ(b.colors.back(), 77);
    EXPECT_EQ(b.captions.back(), "layer3");
    // Rows are the header plus four layers; the new row shows its number "4" and the copied
    // caption.
    EXPECT_EQ(t.grid().rowCount(), 5);
    EXPECT_EQ(t.grid().cell(0, 4), "4");
    EXPECT_EQ(t.grid().cell(4, 4), "layer3");

    t.open({column(100, {4})});
    t.grid().setCurrentCell(1, 1);
    // A borehole with a single layer keeps it: a delete leaves the depths and the grid as they
    // were.
    QTest::mouseClick(t.form->DeleteLayerButton, Qt::LeftButton);
    EXPECT_EQ(t.shown().depths, arofdoubleM{4});
    EXPECT_EQ(t.grid().rowCount(), 2);
}

TEST(BoreholeEditor, DepthAndThicknessEntriesAreChecked) {
    EditorFixture t;
    t.open({column(100, {2, 5, 9})});
    StringGrid& g = t.grid();
    struct Case {
        int col, row;
        const char* text;
        bool taken;
    };
    // Cases run in order against the same borehole, so each accepted entry changes what the next
    // case is checked against.
    const Case cases[] = {
        {2, 2, "2", false},     // equal to the depth above
        {2, 2, "9", false},     // equal to the depth below
        {2, 2, "abc", false},   // not a number
        {1, 2, "10001", false}, // thicker than 10000
        {1, 2, "-1", false},    // a negative thickness would turn the layers over
        {2, 1, "0", true},      // the first layer may end at 0
        {2, 2, "6,5", true},
        {1, 3, "10000", true},
    };
    for (const Case& c : cases) {
        const arofdoubleM before = t.shown().depths;
        // editCell reports whether the entry was taken; a refused entry must leave every depth
        // untouched.
        EXPECT_EQ(g.editCell(c.col, c.row, c.text), c.taken) << c.col << " " << c.text;
        if (!c.taken) {
            EXPECT_EQ(t.shown().depths, before) << c.text;
        }
    }
    // Traced from 2, 5, 9: depth 0 in row 1 gives 0, 5, 9; "6,5" (a comma as the decimal sign)
    // gives 0, 6.5, 9; a thickness of 10000 in row 3 puts its bottom at 6.5 + 10000 = 10006.5.
    EXPECT_EQ(t.shown().depths, (arofdoubleM{0, 6.5, 10006.5}));
    EXPECT_EQ(t.shown().thicknesses, (arofdoubleM{0, 6.5, 10000}));
    // The grid shows the depth through the same two-digit formatting the editor uses.
    EXPECT_EQ(g.cell(2, 3), QString::fromStdString(FloatToTextDigits(2, true, 10006.5)));
    // Caption column: free text is taken as it stands.
    EXPECT_TRUE(g.editCell(4, 1, "top soil"));
    EXPECT_EQ(t.shown().captions[0], "top soil");
}

// A pseudo borehole's layers carry resistivities in the curve: editing one layer in the form keeps
// every layer's value, in what the editor hands back and in its own file.
TEST(BoreholeEditor, LayerEditsKeepTheValuesOfTheCurve) {
    EditorFixture t;
    // In project shape the curve has two points per layer, six here, and p / 2 picks the layer a
    // point belongs to.
    arcar list = projectShape({column(100, {2, 5, 9})});
    carotagedata& pseudo = list[0];
    pseudo.kind = 3;
    const double layerValues[] = {100, 20, 300};
    for (size_t p = 0; p < pseudo.curve.size(); ++p) pseudo.curve[p].im = layerValues[p / 2];
    t.form->SetBoreholes(list);
    t.layout();

    StringGrid& g = t.grid();
    // A thicker layer 2 moves every deeper bottom by the same amount and keeps the other
    // thicknesses.
    ASSERT_TRUE(g.editCell(1, 2, "4"));  // layer 2 thicker: 2, 6, 10
    g.setCurrentCell(1, 3);
    QTest::mouseClick(t.form->AddLayerButton, Qt::LeftButton);  // a layer below the last
    g.setCurrentCell(1, 1);
    // Deleting the first layer lifts the others by its thickness of 2, so 2, 6, 10, 10 become 4,
    // 8, 8; the added layer copied the value 300 of the layer above it.
    QTest::mouseClick(t.form->DeleteLayerButton, Qt::LeftButton);  // the first goes

    const arofdoubleM depths{4, 8, 8};
    const arofdoubleM values{20, 300, 300};
    // A stepped curve starts at depth 0; points 1 and 2 both lie at the first bottom, 3 and 4 at
    // the second, and so on, and each pair carries its layer's value; the normed curve must match
    // point for point.
    auto expectStepped = [&](const carotagedata& b) {
        EXPECT_EQ(b.depths, depths);
        ASSERT_EQ(b.curve.size(), 6u);
        ASSERT_EQ(b.normCurve.size(), 6u);
        for (size_t p = 0; p < 6; ++p) {
            EXPECT_EQ(b.curve[p].re, p == 0 ? 0.0 : depths[(p - 1) / 2]) << p;
            EXPECT_EQ(b.curve[p].im, values[p / 2]) << p;
            EXPECT_EQ(b.normCurve[p], b.curve[p]) << p;
        }
    };
    // What the editor hands back to the project.
    expectStepped(t.form->TakeBoreholes()[0]);

    // Saved by the editor and opened again, in the editor and as the program reads it.
    t.dialogs.fileAnswers.push_back({t.path("pseudo"), 1});
    // The name is given without an extension and the saved file appears as "pseudo.crt".
    QTest::mouseClick(t.form->SpeedButton9, Qt::LeftButton);
    ASSERT_TRUE(QFileInfo::exists(t.path("pseudo.crt")));
    EditorFixture u;
    u.dialogs.fileAnswers.push_back({t.path("pseudo.crt"), 1});
    QTest::mouseClick(u.form->SpeedButton8, Qt::LeftButton);
    ASSERT_EQ(u.form->boreholes.size(), 1u);
    // Reopened in the editor, the lists are back in the layer shape: one colour per layer.
    EXPECT_EQ(u.shown().colors, (arofintM{Blue, Blue, Blue}));
    expectStepped(u.form->TakeBoreholes()[0]);

    arcar read;
    // Default options: read as the program reads with the editor hidden, so the lists stay per
    // curve point, six colours for three layers.
    CrtReadOptions hidden;
    ASSERT_EQ(ReadCrtFile(t.path("pseudo.crt").toStdString(), read, hidden), CrtReadResult::Read);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].colors.size(), 6u);
    expectStepped(read[0]);
}

TEST(BoreholeEditor, BoreholesOfAnotherLineStayAsTheyAre) {
    EditorFixture t;
    t.open({column(100, {2, 5}, 3), column(200, {4}, 0)});
    ASSERT_EQ(t.form->current, 0);
    StringGrid& g = t.grid();
    EXPECT_FALSE(g.canEditCell(1, 1));
    // Both the thickness and the depth columns refuse edits for a borehole of another line.
    EXPECT_FALSE(g.editCell(2, 1, "1"));
    g.setCurrentCell(1, 2);
    QTest::mouseClick(t.form->AddLayerButton, Qt::LeftButton);
    QTest::mouseClick(t.form->DeleteLayerButton, Qt::LeftButton);
    t.form->Edit1->setFocus();
    t.form->Edit1->selectAll();
    // After selectAll the typed text replaces the field; a borehole of the current line takes such
    // a change at once, as the later edit to 250 shows.
    QTest::keyClicks(t.form->Edit1, "500");
    QTest::mouseClick(t.form->RemoveBoreholeButton, Qt::LeftButton);
    ASSERT_EQ(t.form->boreholes.size(), 2u);
    EXPECT_EQ(t.form->boreholes[0].depths, (arofdoubleM{2, 5}));
    EXPECT_EQ(t.form->boreholes[0].x, 100);
    // Title and angle are not bound to the line.
    t.form->Edit2->selectAll();
    QTest::keyClicks(t.form->Edit2, "BH-7");
    EXPECT_EQ(t.form->boreholes[0].title, "BH-7");

    // A borehole of the current line moves; the last borehole cannot be removed.
    QTest::mouseClick(t.form->NextButton, Qt::LeftButton);
    // Borehole 1 is on the current line, so its position follows the typed text straight away.
    ASSERT_EQ(t.form->current, 1);
    t.form->Edit1->selectAll();
    QTest::keyClicks(t.form->Edit1, "250");
    EXPECT_EQ(t.form->boreholes[1].x, 250);
    QTest::mouseClick(t.form->RemoveBoreholeButton, Qt::LeftButton);
    ASSERT_EQ(t.form->boreholes.size(), 1u);
    // Removing the shown borehole moves the view to the one that remains.
    EXPECT_EQ(t.form->current, 0);
    EXPECT_EQ(t.form->boreholes[0].lineIndex, 3);
    t.form->SetCurrentLine(3);
    // Now the remaining borehole is on the current line, yet a list of one keeps it.
    QTest::mouseClick(t.form->RemoveBoreholeButton, Qt::LeftButton);
    EXPECT_EQ(t.form->boreholes.size(), 1u);
}

TEST(BoreholeEditor, SortingKeepsEqualPositionsAndShowsTheBoreholeEdited) {
    EditorFixture t;
    arcar list;
    const double xs[] = {300, 100, 300, 100};
    for (int i = 0; i < 4; ++i) {
        // Titles b0..b3 at x 300, 100, 300, 100 let the order after sorting be read as a string.
        list.push_back(column(xs[i], {1.0 + i}));
        list.back().title = "b" + std::to_string(i);
    }
    t.open(list);
    QTest::mouseClick(t.form->NextButton, Qt::LeftButton);
    // The editor stands on b1 at index 1 when the list is sorted.
    QTest::mouseClick(t.form->SortButton, Qt::LeftButton);
    std::string order;
    for (const auto& b : t.form->boreholes) order += b.title;
    // The sort is by x and keeps the given order among equal x: b1 and b3 at 100, then b0 and b2
    // at 300.
    EXPECT_EQ(order, "b1b3b0b2");
    // The index stays 1, which after sorting holds b3, so the fields must be refreshed to b3 and
    // the grid must show its depth of 4.
    EXPECT_EQ(t.form->current, 1);
    // What the fields show is the borehole the edits go to.
    EXPECT_EQ(t.form->Edit2->text(), "b3");
    EXPECT_EQ(t.grid().cell(2, 1), QString::fromStdString(FloatToTextDigits(2, true, 4)));
}

TEST(BoreholeEditor, SetPercent) {
    EditorFixture t;
    t.open({column(100, {2}), column(400, {3})});
    // The two boreholes start at different widths, 5 and 2, so the first accepted answer can be
    // seen to set both.
    t.form->boreholes[0].widthPercent = 5;
    struct Case {
        QString answer;  // null: cancelled
        double expected;
    };
    // Answers in order: "1" sets every borehole; "x" is not a number and a null answer is a
    // cancel, both keeping 1; "2,5" reads with a comma as 2.5; an empty answer keeps 2.5.
    const Case cases[] = {{"1", 1}, {"x", 1}, {QString(), 1}, {"2,5", 2.5}, {"", 2.5}};
    for (const Case& c : cases) {
        t.dialogs.popupAnswers.push_back("Set percent");
        t.dialogs.inputAnswers.push_back(c.answer);
        QTest::mouseClick(t.form->SpeedButton10, Qt::LeftButton);
        for (const auto& b : t.form->boreholes) EXPECT_EQ(b.widthPercent, c.expected) << c.answer.toStdString();
    }
    // calls[0] is the popup choice and calls[1] is the first input query; it offered 1 as its
    // starting text although the boreholes held 5 and 2.
    const auto& ask = t.dialogs.calls[1];
    EXPECT_EQ(ask.kind, "inputQuery");
    EXPECT_EQ(ask.text, "Percent");
    EXPECT_EQ(ask.extra, "1");
}

TEST(BoreholeEditor, AddedBoreholeIsAColumnOfTheCurrentLine) {
    EditorFixture t;
    // Lines count from 0 here while the spin box shows 3, one more.
    t.form->SetCurrentLine(2);
    QTest::mouseClick(t.form->AddBoreholeButton, Qt::LeftButton);
    ASSERT_EQ(t.form->boreholes.size(), 1u);
    const carotagedata& b = t.shown();
    EXPECT_EQ(b.kind, 2);
    EXPECT_EQ(b.lineIndex, 2);
    // A new borehole starts as a single layer ending at depth 0, at width 1 percent, with its
    // series and column tool already made.
    EXPECT_EQ(b.depths, arofdoubleM{0});
    EXPECT_EQ(b.widthPercent, 1.0);
    EXPECT_NE(b.series, nullptr);
    EXPECT_NE(b.imageTool, nullptr);
    EXPECT_EQ(t.form->SpinEdit1->value(), 3);
    EXPECT_TRUE(t.form->ColumnModeButton->isChecked());
    // What the main window takes back is in its own shape, without the editor's references.
    const arcar back = t.form->TakeBoreholes();
    // Back in project shape, the one layer becomes two curve points and the chart references are
    // cleared.
    EXPECT_EQ(back[0].curve.size(), 2u);
    EXPECT_EQ(back[0].series, nullptr);
    EXPECT_EQ(back[0].imageTool, nullptr);
}

TEST(BoreholeEditor, CarotageButtonOnlyCallsItsHandler) {
    EditorFixture t;
    t.open({column(100, {2})});
    int calls = 0;
    // The handler is the button's only effect: the mode and the checked states stay those of
    // column mode.
    t.form->carotageHandler = [&] { ++calls; };
    QTest::mouseClick(t.form->CarotageModeButton, Qt::LeftButton);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t.form->editorMode(), 0);
    EXPECT_TRUE(t.form->ColumnModeButton->isChecked());
    EXPECT_FALSE(t.form->CarotageModeButton->isChecked());
}

TEST(BoreholeEditor, MenusDoWhatTheButtonsDo) {
    EditorFixture t;
    t.open({column(300, {2}), column(100, {3})});
    // Looks up a top-level menu by its text and triggers the named item in it; false when no such
    // item exists, which the ASSERTs turn into a failure.
    auto run = [&](const QString& menu, const QString& item) {
        for (QAction* m : t.form->MainMenu1->actions())
            if (m->text() == menu)
                if (QAction* a = test::ScriptedDialogs::findAction(m->menu(), item)) {
                    a->trigger();
                    return true;
                }
        return false;
    };
    // The added borehole goes to the end of the list and becomes current.
    ASSERT_TRUE(run("Options", "Add borehole"));
    EXPECT_EQ(t.form->boreholes.size(), 3u);
    EXPECT_EQ(t.form->current, 2);
    ASSERT_TRUE(run("Options", "Prev borehole"));
    EXPECT_EQ(t.form->current, 1);
    t.grid().setCurrentCell(1, 1);
    ASSERT_TRUE(run("Options", "Add layer"));
    EXPECT_EQ(t.form->boreholes[1].depths.size(), 2u);
    ASSERT_TRUE(run("Options", "Remove layer"));
    EXPECT_EQ(t.form->boreholes[1].depths.size(), 1u);
    ASSERT_TRUE(run("Options", "Sort boreholes"));
    // Sorting by x puts the added borehole, at x 0, before 100 and 300.
    EXPECT_EQ(t.form->boreholes[0].x, 0);  // the added borehole
    EXPECT_EQ(t.form->boreholes[2].x, 300);
    ASSERT_TRUE(run("Options", "Next borehole"));
    ASSERT_TRUE(run("Options", "Remove borehole"));
    EXPECT_EQ(t.form->boreholes.size(), 2u);
    ASSERT_TRUE(run("Options", "Refresh image"));
    // The file answer is queued before the menu item that asks for it; the ".crt" extension is
    // added on save.
    t.dialogs.fileAnswers.push_back({t.path("menu"), 1});
    ASSERT_TRUE(run("File", "Save project"));
    EXPECT_TRUE(QFileInfo::exists(t.path("menu.crt")));
}

TEST(BoreholeEditor, ColumnModeTurnsALogCurveIntoAnEmptyColumn) {
    EditorFixture t;
    carotagedata curve;
    curve.kind = 0;
    curve.x = 200;
    curve.curve = {{0, 10}, {5, 12}, {9, 11}};
    t.open({curve});
    // A log curve opens in mode 1, with the layer grid hidden and no column tool.
    EXPECT_EQ(t.form->editorMode(), 1);
    EXPECT_FALSE(t.grid().isVisible());
    EXPECT_EQ(t.shown().imageTool, nullptr);
    QTest::mouseClick(t.form->ColumnModeButton, Qt::LeftButton);
    // Column mode turns the log curve into a column: its curve is dropped and it is given one
    // layer ending at depth 0.
    const carotagedata& b = t.shown();
    EXPECT_EQ(b.kind, 2);
    EXPECT_TRUE(b.curve.empty());
    EXPECT_EQ(b.depths, arofdoubleM{0});
    EXPECT_NE(b.imageTool, nullptr);
    EXPECT_EQ(t.form->editorMode(), 0);
    EXPECT_TRUE(t.grid().isVisible());
    EXPECT_TRUE(t.form->ColumnModeButton->isChecked());
    // Again in column mode: nothing changes.
    t.form->boreholes[0].depths = {4};
    QTest::mouseClick(t.form->ColumnModeButton, Qt::LeftButton);
    EXPECT_EQ(t.shown().depths, arofdoubleM{4});
}

TEST(BoreholeEditor, ChartColourAndReliefFromStations) {
    EditorFixture t;
    t.dialogs.colorAnswers.push_back(QColor(10, 20, 30));
    QTest::mouseClick(t.form->abcToolbarButton1, Qt::LeftButton);
    EXPECT_EQ(t.form->Chart1->backColor, QColor(10, 20, 30));
    // No colour answer is queued this time, so the colour dialog is cancelled and the background
    // stays as it was.
    QTest::mouseClick(t.form->abcToolbarButton1, Qt::LeftButton);  // cancelled
    EXPECT_EQ(t.form->Chart1->backColor, QColor(10, 20, 30));

    std::vector<StationData> stations(4);
    // The second and third positions differ by 1e-6; only the first of them is kept, with its
    // elevation 10, and the point of elevation 20 is dropped.
    const double pos[] = {0, 50, 50.000001, 100};
    for (int i = 0; i < 4; ++i) stations[i].linePos = pos[i], stations[i].elevation = 10.0 * i;
    t.form->SetReliefFromStations(stations);
    EXPECT_EQ(t.form->relief, (arofcomplexM{{0, 0}, {50, 10}, {100, 30}}));
}

// ---- fills ----

TEST(BoreholeEditor, ExchangeCommandsChangeTheRememberedFillEverywhere) {
    struct Case {
        const char* command;
        LayerFill expected;  // what the layers of fill (4, 20) become
    };
    // Remembered fill (4, 20) against the answer (15, 99): PC replaces both parts, P only the
    // pattern, C only the colour.
    const Case cases[] = {{"Exchange PC", {15, 99}}, {"Exchange P", {15, 20}}, {"Exchange C", {4, 99}}};
    for (const Case& c : cases) {
        EditorFixture t;
        arcar list{column(100, {2, 5, 9}), column(300, {3, 6}, 7)};
        list[0].patterns = {4, 4, 0};
        list[0].colors = {20, 21, 20};
        list[1].patterns = {0, 4};
        list[1].colors = {20, 20};
        t.open(list);
        t.dialogs.popupAnswers.push_back(c.command);
        t.answerFillEditor({15, 99});
        // A right click on the fill cell of row 1 remembers that layer's fill, then runs the
        // command chosen in the popup.
        t.clickCell(t.grid(), 3, 1, Qt::RightButton);
        EXPECT_EQ(t.form->rememberedPattern, 4);
        EXPECT_EQ(t.form->rememberedColor, 20);
        const auto& b0 = t.form->boreholes[0];
        const auto& b1 = t.form->boreholes[1];
        EXPECT_EQ(b0.patterns, (arofintM{c.expected.pattern, 4, 0})) << c.command;
        EXPECT_EQ(b0.colors, (arofintM{c.expected.color, 21, 20})) << c.command;
        EXPECT_EQ(b1.patterns, (arofintM{0, c.expected.pattern})) << c.command;
        EXPECT_EQ(b1.colors, (arofintM{20, c.expected.color})) << c.command;
    }
    // A cancelled editor changes nothing.
    EditorFixture t;
    t.open({column(100, {2, 5}, -1, 4, 20)});
    t.dialogs.popupAnswers.push_back("Exchange PC");
    // The fill editor is rejected, so the exchange has no new fill to put in.
    t.answerFillEditor({15, 99}, false);
    t.clickCell(t.grid(), 3, 1, Qt::RightButton);
    EXPECT_EQ(t.shown().patterns, (arofintM{4, 4}));
}

TEST(BoreholeEditor, ColourCellOpensTheFillEditorOnTheSecondClick) {
    EditorFixture t;
    t.open({column(100, {2, 5})});
    // 130 is 128 + 2, so masked to 7 bits the pattern becomes 2.
    t.answerFillEditor({130, 0x00FF00});  // a style beyond 7 bits is masked
    t.grid().setCurrentCell(1, 1);
    // The current cell is in row 1, so this first click only moves the selection to row 2; no
    // dialog opens.
    t.clickCell(t.grid(), 3, 2);  // selects row 2 only
    EXPECT_EQ(t.dialogs.kinds().count("exec"), 0);
    // The same cell clicked again while current opens the fill editor, and its answer goes to
    // layer 2.
    t.clickCell(t.grid(), 3, 2);
    EXPECT_EQ(t.dialogs.kinds().count("exec"), 1);
    EXPECT_EQ(t.shown().patterns, (arofintM{0, 2}));
    EXPECT_EQ(t.shown().colors, (arofintM{Blue, 0x00FF00}));
    // The cell is painted with the layer's fill.
    const QImage shot = t.grid().grab().toImage();
    const QPoint c = t.grid().cellRect(3, 1).center();
    // Layer 1 keeps pattern 0 and blue, so the centre of its fill cell shows plain blue.
    EXPECT_EQ(shot.pixelColor(c), QColor(0, 0, 255));
}

TEST(BoreholeEditor, PaletteStripCopiesBothWaysAndRoundTripsThroughItsFile) {
    EditorFixture t;
    // Both layers carry fill (6, 300); row 2 is made current so the palette copies go to and from
    // layer 2.
    t.open({column(100, {2, 5}, -1, 6, 300)});
    t.grid().setCurrentCell(1, 2);
    // On the palette strip a right click stores the current layer's fill in the clicked entry.
    t.clickCell(*t.form->StringGrid1, 4, 0, Qt::RightButton);  // layer -> entry 4
    EXPECT_EQ(t.form->layerPalette[4], (LayerFill{6, 300}));
    t.form->layerPalette[7] = {20, 5000};
    // A left click on an entry gives its fill to the current layer.
    t.clickCell(*t.form->StringGrid1, 7, 0);  // entry 7 -> layer
    EXPECT_EQ(t.shown().patterns, (arofintM{6, 20}));
    EXPECT_EQ(t.shown().colors, (arofintM{300, 5000}));

    const LayerPalette saved = t.form->layerPalette;
    t.dialogs.popupAnswers.push_back("Save default palette");
    // The answer names a ".crt" file, yet the palette is written beside it as "pal.txt".
    t.dialogs.fileAnswers.push_back({t.path("pal.crt"), 1});
    QTest::mouseClick(t.form->SpeedButton10, Qt::LeftButton);
    ASSERT_TRUE(QFileInfo::exists(t.path("pal.txt")));
    t.form->layerPalette = LayerPalette{};
    // The popup text is matched as it stands, trailing space included.
    t.dialogs.popupAnswers.push_back("Load default palette ");
    t.dialogs.fileAnswers.push_back({t.path("pal.txt"), 3});
    QTest::mouseClick(t.form->SpeedButton10, Qt::LeftButton);
    EXPECT_EQ(t.form->layerPalette, saved);
    // A file that is not a palette is refused with a message; the palette stays.
    std::ofstream(t.path("bad.txt").toStdString()) << "1 2\n3 4\n";
    t.dialogs.popupAnswers.push_back("Load default palette ");
    t.dialogs.fileAnswers.push_back({t.path("bad.txt"), 3});
    QTest::mouseClick(t.form->SpeedButton10, Qt::LeftButton);
    EXPECT_EQ(t.form->layerPalette, saved);
    EXPECT_EQ(t.dialogs.kinds().count("message"), 1);
}

// ---- drawing ----

TEST(BoreholeEditor, ColumnWidthFollowsTheVisibleRange) {
    EditorFixture t;
    t.open({column(150, {4, 10})});
    const carotagedata& b = t.shown();
    // 2 percent of the range 0..1000 is 20, so the column at x 150 spans 130..170.
    EXPECT_EQ(b.columnLeft, 130);
    EXPECT_EQ(b.columnRight, 170);
    t.layout();
    const QImage shot = t.form->Chart1->renderToImage(t.form->Chart1->size());
    // Inside the column at depths 7 and 2 the blue fill shows; at x 120 and 180, outside it, the
    // background stays white.
    EXPECT_EQ(shot.pixelColor(t.pixel(150, 7)), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(t.pixel(165, 2)), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(t.pixel(120, 7)), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(t.pixel(180, 7)), QColor(Qt::white));
    // The current borehole is outlined in red.
    const QPoint edge = t.pixel(130, 7);
    bool red = false;
    // The outline may fall a pixel to either side of the edge's computed position, so three pixels
    // are checked.
    for (int dx = -1; dx <= 1; ++dx) red = red || shot.pixelColor(edge + QPoint(dx, 0)) == QColor(255, 0, 0);
    EXPECT_TRUE(red);

    // A bottom range narrower than 1e-7 is drawn over two units.
    t.form->SetHorizontalRange(100, 100 + 5e-8);
    t.form->boreholes[0].widthPercent = 10;
    t.form->Repaint();
    // A range of 5e-8 is widened by one unit on each side to 2 + 5e-8; 10 percent of that is the
    // half width: 150 - (2 + 5e-8) * 0.1.
    EXPECT_DOUBLE_EQ(t.shown().columnLeft, 150 - (2 + 5e-8) * 0.1);
    t.form->SetHorizontalRange(0, 1000);
    t.form->RedrawAfterZoom();
    // Back on 0..1000 the half width is 10 percent of 1000, so the left edge is 150 - 100 = 50.
    EXPECT_EQ(t.shown().columnLeft, 50);
}

TEST(BoreholeEditor, RepaintButtonKeepsTheZoomOnlyWithSeveralBoreholes) {
    EditorFixture t;
    t.open({column(150, {4, 10})});
    ChartAxis* depth = t.form->Chart1->leftAxis();
    // Zooms on a rectangle from depth 1 to 3, which moves the depth axis minimum to about 1.
    t.form->Chart1->zoomToRect(QRect(t.pixel(100, 1), t.pixel(400, 3)));
    t.layout();
    ASSERT_NEAR(depth->minimum(), 1, 0.1);
    QTest::mouseClick(t.form->RepaintButton, Qt::LeftButton);
    t.layout();
    // With one borehole the repaint resets the depth axis to 0..10, the column's full depth.
    EXPECT_EQ(depth->minimum(), 0);
    EXPECT_EQ(depth->maximum(), 10);

    t.open({column(150, {4, 10}), column(600, {12})});
    // Opening a list sets the depth range to its deepest bottom, 12.
    EXPECT_EQ(depth->maximum(), 12);  // opened: the range is set
    t.form->Chart1->zoomToRect(QRect(t.pixel(100, 1), t.pixel(400, 3)));
    t.layout();
    const double lo = depth->minimum(), hi = depth->maximum();
    QTest::mouseClick(t.form->RepaintButton, Qt::LeftButton);
    t.layout();
    // With two boreholes the repaint keeps the zoom.
    EXPECT_EQ(depth->minimum(), lo);
    EXPECT_EQ(depth->maximum(), hi);
    // The zoom redraws the columns for the new width.
    EXPECT_LT(t.form->boreholes[0].columnRight - t.form->boreholes[0].columnLeft, 40);
}

TEST(BoreholeEditor, ClickOnAColumnSelectsItsLayer) {
    EditorFixture t;
    t.open({column(150, {4, 10}), column(600, {3, 6})});
    // Depth axis 0..20 with labels equal to depths.
    t.form->SetDepthAxis(0, 20, 0, 1, false);
    t.form->Repaint(true);
    t.layout();
    ASSERT_EQ(t.form->current, 0);
    // Depth 5 lies in the second layer of the column at x 600 (bottoms 3 and 6), so that borehole
    // becomes current and row 2 is selected.
    QTest::mouseClick(t.form->Chart1, Qt::LeftButton, {}, t.pixel(600, 5));
    EXPECT_EQ(t.form->current, 1);
    EXPECT_EQ(t.grid().row(), 2);
    EXPECT_EQ(t.form->Edit1->text(), QString::fromStdString(FloatToTextDigits(2, true, 600)));
    t.layout();
    QTest::mouseClick(t.form->Chart1, Qt::LeftButton, {}, t.pixel(600, 1));
    EXPECT_EQ(t.grid().row(), 1);
    // Below the last layer: no row; the right button edits nothing there.
    t.answerFillEditor({9, 7});
    // Depth 6.5 is below the last bottom, 6: the selection stays on row 1 and no fill editor
    // opens.
    QTest::mouseClick(t.form->Chart1, Qt::RightButton, {}, t.pixel(600, 6.5));
    EXPECT_EQ(t.grid().row(), 1);
    EXPECT_EQ(t.dialogs.kinds().count("exec"), 0);
    // The right button on a layer opens the fill editor.
    QTest::mouseClick(t.form->Chart1, Qt::RightButton, {}, t.pixel(600, 4));
    EXPECT_EQ(t.grid().row(), 2);
    EXPECT_EQ(t.form->boreholes[1].patterns, (arofintM{0, 9}));
    EXPECT_EQ(t.form->boreholes[1].colors, (arofintM{Blue, 7}));
    // A left drag that starts on a column still zooms.
    t.layout();
    const QPoint from = t.pixel(600, 2), to = t.pixel(800, 9);
    // Raw events carry the held button state for the moves, which a single-call click helper does
    // not send.
    auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent ev(type, p, t.form->Chart1->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(t.form->Chart1, &ev);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(t.form->Chart1->zoomed());
    // The press at depth 2 first selected layer 1; the drag then zoomed instead of editing
    // anything.
    EXPECT_EQ(t.grid().row(), 1);  // the press selected the column's first layer
}

TEST(BoreholeEditor, TurnedColumnAndReliefPlaceTheLayers) {
    EditorFixture t;
    // Flat ground at 2 over the whole section, so the column's top is placed at 2.
    t.form->SetRelief({{0, 2}, {1000, 2}});
    t.form->SetDepthAxis(0, 20, 0, 1, false);
    carotagedata b = column(500, {10});
    b.angle = 90;  // lies to the left of the collar, along the ground
    t.open({b});
    // Opening set the depth range from the boreholes, so the axis is set again before the layers
    // are placed.
    t.form->SetDepthAxis(0, 20, 0, 1, false);
    t.form->RedrawAfterZoom();
    t.layout();
    const BoreholeColumnTool* tool = static_cast<BoreholeColumnTool*>(t.shown().imageTool);
    EXPECT_EQ(tool->top, 2);
    const QPointF collar = tool->collarPixel();
    // The pixel distance of 10 m downwards, from the collar at 2 to the bottom at 12.
    const double down = t.pixel(500, 12).y() - collar.y();  // 10 m in pixels
    // At 90 degrees the column lies along the ground: half its length to the left of the collar is
    // inside it, and half its length straight below the collar is outside it.
    EXPECT_TRUE(tool->contains(collar + QPointF(-down * 0.5, 0)));
    EXPECT_FALSE(tool->contains(collar + QPointF(0, down * 0.5)));
}

TEST(BoreholeEditor, MouseReadoutShowsPositionAndDisplayedDepth) {
    EditorFixture t;
    t.open({column(150, {4, 10})});
    // Labels read (z - 100) * -1, so depth 5 is shown as 95.
    t.form->SetDepthAxis(0, 20, -100, -1, false);
    t.layout();
    const QPoint at = t.pixel(250, 5);
    QMouseEvent move(QEvent::MouseMove, at, t.form->Chart1->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(t.form->Chart1, &move);
    // The status panel holds the x position and the shown depth, separated by a single space.
    const QStringList parts = t.form->StatusPanel->text().split(' ');
    ASSERT_EQ(parts.size(), 2);
    EXPECT_NEAR(parts[0].toDouble(), 250, 2);
    EXPECT_NEAR(parts[1].toDouble(), 95, 0.2);
}

TEST(BoreholeEditor, NothingToDrawIsNoFault) {
    EditorFixture t;
    ChartAxis* depth = t.form->Chart1->leftAxis();
    depth->setMinMax(3, 7);
    t.form->Repaint(true);  // no borehole, no background: the axis keeps its range
    EXPECT_EQ(depth->minimum(), 3);
    EXPECT_EQ(depth->maximum(), 7);
    // A column with no depths at all, opened beside a normal one.
    carotagedata empty = column(400, {});
    t.open({empty, column(150, {4})});
    t.layout();
    const auto* tool = static_cast<BoreholeColumnTool*>(t.form->boreholes[0].imageTool);
    ASSERT_NE(tool, nullptr);
    // The tool of a column with no layers is inactive and renders no picture, and drawing the
    // chart with it must not fail.
    EXPECT_FALSE(tool->active);
    EXPECT_TRUE(tool->renderPicture().isNull());
    t.form->Chart1->renderToImage(t.form->Chart1->size());
    // The grid still shows a header and one empty row.
    EXPECT_EQ(t.grid().rowCount(), 2);
    // Its first layer can be added.
    t.grid().setCurrentCell(1, 1);
    QTest::mouseClick(t.form->AddLayerButton, Qt::LeftButton);
    // Adding on an empty column gives one layer ending at depth 0 and makes its tool active.
    EXPECT_EQ(t.form->boreholes[0].depths, arofdoubleM{0});
    EXPECT_TRUE(tool->active);
}

// ---- files ----

TEST(BoreholeEditor, PseudoBoreholesKeepTheirValuesThroughTheEditor) {
    // A pseudo borehole of a 1D model as "Pseudo BH data" lists it: layers of 100 and 10 ohm.m,
    // the values stored as logarithms (logScale), two points per layer.
    carotagedata pseudo;
    pseudo.kind = 3;
    pseudo.x = 150;
    pseudo.widthPercent = 0.1;
    pseudo.title = "st1";
    pseudo.logScale = true;
    // Points at depths 0 and 10 carry log 100, points at 10 and 12 carry log 10.
    pseudo.curve = {{0, std::log(100.0)}, {10, std::log(100.0)}, {10, std::log(10.0)}, {12, std::log(10.0)}};
    pseudo.colors = {0, 0, 0, 0};
    pseudo.patterns = {0, 0, 0, 0};
    pseudo.captions = {"", "", "", ""};
    EditorFixture t;
    // As the list reader hands it to the project, and as the ".crt" reader does.
    arcar listed{pseudo};
    // Brings the record into the shape the project holds after a borehole list is read.
    PrepareBoreholeListRecords(listed);
    const std::string crt = t.path("pseudo.crt").toStdString();
    ASSERT_TRUE(WriteCrtFile(crt, listed, false));
    arcar fromCrt;
    ASSERT_EQ(ReadCrtFile(crt, fromCrt, {}), CrtReadResult::Read);
    for (const arcar* source : {&listed, &fromCrt}) {
        SCOPED_TRACE(source == &listed ? "borehole list" : "binary .crt");
        arcar project = *source;
        // Two visits of the editor, each closed unchanged.
        for (int round = 0; round < 2; ++round) {
            // Open and close with no edit in between; the third SetBoreholes empties the editor
            // before the next round.
            t.form->SetBoreholes(project);
            project = t.form->TakeBoreholes();
            t.form->SetBoreholes({});
        }
        ASSERT_EQ(project.size(), 1u);
        EXPECT_EQ(project[0].curve, (*source)[0].curve);
        EXPECT_EQ(BoreholeDrawValues(project[0]), BoreholeDrawValues((*source)[0]));
        // The section colours each layer by its resistivity.
        EXPECT_NEAR(BoreholeColumnRow(project[0], 5).value, 100, 1e-9);
        EXPECT_NEAR(BoreholeColumnRow(project[0], 11).value, 10, 1e-9);
    }
}

TEST(BoreholeEditor, ALogScaledCurveIsDrawnAtOnePlaceFromEverySource) {
    // One log curve at x 150 (column 130..170 on a section 0..1000) with logScale: values 10,
    // 100 and 1000 fall on the left edge, the axis and the right edge; 0 and -5 have no
    // logarithm and are not drawn.
    const arofcomplexM measured = {{0, 10}, {4, 0}, {5, 100}, {8, -5}, {10, 1000}};
    // On the column 130..170, log10 of 10, 100 and 1000 is 1, 2 and 3, which map to 130, 150 and
    // 170.
    const arofdoubleM expectedX = {130, 150, 170};
    EditorFixture t;
    {
        // Binary mode with explicit CRLF, so the file has the same bytes on every platform.
        std::ofstream layers(t.path("lg.txt").toStdString(), std::ios::binary);
        for (const complex& p : measured) layers << FloatToText23(p.re) << ' ' << FloatToText23(p.im) << "\r\n";
    }
    // Drawn as the section draws a list: normed curves completed, then the curve's points.
    const auto drawnX = [](arcar list, int& undrawn) {
        CompleteNormCurves(list);
        SetBoreholeColumnEdges(list[0], 0, 1000);
        const std::array<double, 2> range = BoreholeDrawRange(list, 0, 0, 0, 1000);
        arofdoubleM xs;
        undrawn = 0;
        for (const complex& p : LogCurvePoints(list[0], range[0], range[1], 0)) {
            // A point with a non-finite x has no logarithm and is counted as undrawn.
            if (std::isfinite(p.re)) xs.push_back(p.re);
            else ++undrawn;
        }
        return xs;
    };
    // One visit of the editor with no edit, closed by emptying it.
    const auto editorRound = [&t](const arcar& project) {
        t.form->SetBoreholes(project);
        arcar back = t.form->TakeBoreholes();
        t.form->SetBoreholes({});
        return back;
    };
    const auto reopened = [](arcar list) {
        for (carotagedata& b : list) b.normCurve.clear();  // a project keeps no normed curve
        return list;
    };
    // The list file below is written with normMode in one of its fields, so each case runs with
    // normMode 0 and with normMode 2.
    for (const int normMode : {0, 2}) {
        SCOPED_TRACE(normMode);
        {
            std::ofstream list(t.path("wells.crt").toStdString(), std::ios::binary);
            // Names the curve file "lg.txt" and a title "lg", then the numeric fields with
            // normMode in the fourth place.
            list << "lg.txt\r\nlg\r\n150 2 0 " << normMode << " 0 0 1\r\n";
        }
        // As "Load borehole data" takes a borehole list.
        arcar listed;
        ASSERT_TRUE(ReadBoreholeList(t.path("wells.crt").toStdString(), listed));
        ASSERT_EQ(listed.size(), 1u);
        PrepareBoreholeListRecords(listed);
        // The same values written by the program's own writer and read back.
        carotagedata own = listed[0];
        // Stands apart from "lg.txt": the fileName is cleared so the points written are the
        // measured ones themselves.
        own.curve = measured;
        own.fileName.clear();
        arcar written{own};
        const std::string crt = t.path("lg.crt").toStdString();
        ASSERT_TRUE(WriteCrtFile(crt, written, false));
        arcar fromCrt;
        ASSERT_EQ(ReadCrtFile(crt, fromCrt, {}), CrtReadResult::Read);

        struct Case {
            const char* name;
            arcar list;
        };
        const Case cases[] = {
            {"borehole list", listed},
            {"binary .crt", fromCrt},
            {"list saved in a project and reopened", reopened(listed)},
            {".crt saved in a project and reopened", reopened(fromCrt)},
            {"list through the editor", editorRound(listed)},
            {".crt through the editor", editorRound(fromCrt)},
            {"list through the editor three times", editorRound(editorRound(editorRound(listed)))},
            {"list through the editor, saved and reopened", reopened(editorRound(listed))},
            {"reopened list through the editor", editorRound(reopened(listed))},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_EQ(c.list.size(), 1u);
            EXPECT_EQ(c.list[0].curve, measured);  // the measured values, however often handed on
            int undrawn = 0;
            const arofdoubleM xs = drawnX(c.list, undrawn);
            // The two values, 0 and -5, have no logarithm; the other three are drawn.
            EXPECT_EQ(undrawn, 2);
            ASSERT_EQ(xs.size(), expectedX.size());
            for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expectedX[i], 1e-9) << i;
        }
    }
}

TEST(BoreholeEditor, ClosingOnAnEmptyListLeavesNoFieldOfTheBoreholeShownBefore) {
    EditorFixture t;
    carotagedata curve;
    curve.kind = 0;
    curve.x = 150;
    curve.title = "lg";
    curve.angle = 10;
    curve.widthPercent = 2;
    curve.curve = {{0, 1}, {5, 2}, {10, 3}, {15, 4}};
    // A log curve opens in the curve mode with its title in the field.
    t.form->SetBoreholes({curve});
    ASSERT_EQ(t.form->Edit2->text(), "lg");
    ASSERT_TRUE(t.form->CarotageModeButton->isChecked());
    // The project's list is empty now (an empty ".crt" was loaded): the editor shows nothing of
    // the curve, and is back in column mode.
    t.form->SetBoreholes({});
    EXPECT_EQ(t.form->Edit1->text(), "");
    EXPECT_EQ(t.form->Edit2->text(), "");
    EXPECT_EQ(t.form->Edit3->text(), "");
    EXPECT_TRUE(t.form->ColumnModeButton->isChecked());
    EXPECT_FALSE(t.form->CarotageModeButton->isChecked());
    for (int c = 0; c < 5; ++c) EXPECT_EQ(t.grid().cell(c, 1), "") << c;
    // Typing into the fields changes nothing and fails nowhere.
    t.form->Edit1->setFocus();
    // With no borehole there is nothing for the typed text to go to; the list stays empty.
    QTest::keyClicks(t.form->Edit1, "200");
    EXPECT_TRUE(t.form->boreholes.empty());
}

TEST(BoreholeEditor, CrtSaveAndOpenRoundTrip) {
    EditorFixture t;
    arcar list{column(150, {4, 10}, -1, 12, 300), column(320, {3}, 0, 2, 7)};
    list[0].captions = {"sand", "clay"};
    list[0].title = "BH1";
    list[1].angle = 15;
    t.open(list);
    int attached = 0;
    // Called once for each ".crt" save, before the file is written.
    t.form->beforeCrtSave = [&] { ++attached; };
    t.dialogs.fileAnswers.push_back({t.path("holes"), 1});
    QTest::mouseClick(t.form->SpeedButton9, Qt::LeftButton);
    EXPECT_EQ(attached, 1);
    ASSERT_TRUE(QFileInfo::exists(t.path("holes.crt")));

    EditorFixture u;
    u.dialogs.fileAnswers.push_back({t.path("holes.crt"), 1});
    QTest::mouseClick(u.form->SpeedButton8, Qt::LeftButton);
    ASSERT_EQ(u.form->boreholes.size(), 2u);
    const carotagedata& a = u.form->boreholes[0];
    EXPECT_EQ(a.depths, (arofdoubleM{4, 10}));
    // Reopened columns are in the layer shape: one fill per layer.
    EXPECT_EQ(a.patterns, (arofintM{12, 12}));
    EXPECT_EQ(a.colors, (arofintM{300, 300}));
    EXPECT_EQ(a.captions, (arofstrM{"sand", "clay"}));
    EXPECT_TRUE(a.curve.empty());
    EXPECT_EQ(u.form->boreholes[1].angle, 15);
    // Formatted with no digits, x 320 becomes the title "320".
    EXPECT_EQ(u.form->boreholes[1].title, FloatToTextDigits(0, true, 320));  // an empty title became x
    // After opening, the first borehole is shown.
    EXPECT_EQ(u.form->Edit2->text(), "BH1");
    EXPECT_NE(a.imageTool, nullptr);

    // A file that holds no boreholes keeps the edited list.
    std::ofstream(t.path("none.crt").toStdString()) << "nothing here\n";
    u.dialogs.fileAnswers.push_back({t.path("none.crt"), 1});
    QTest::mouseClick(u.form->SpeedButton8, Qt::LeftButton);
    EXPECT_EQ(u.form->boreholes.size(), 2u);
    EXPECT_EQ(u.dialogs.kinds().count("message"), 1);
}

// A ".crt" column whose second depth the file leaves out (the marker or NaN): the editor shows
// the unknown as "*", draws the first layer only and no column of millions of metres, and saves
// what it read.
TEST(BoreholeEditor, AColumnWithAMissingDepthShowsAndSavesItAsUnknown) {
    constexpr int32_t Red = 0x0000FF, Green = 0x00FF00;
    // Both spellings of an unknown depth are written and must behave the same.
    for (const double missing : {NoValueMarker, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(missing);
        EditorFixture t;
        carotagedata b = column(500, {5, 12, 22});
        b.depths[1] = missing;
        // The given thicknesses (5, 7, 10) are written with the record; the checks below show a
        // "*" for both thicknesses next to the missing bottom.
        b.thicknesses = {5, 7, 10};
        b.colors = {Red, Blue, Green};
        arcar file{b};
        ASSERT_TRUE(WriteCrtFile(t.path("gap.crt").toStdString(), file, false));
        t.dialogs.fileAnswers.push_back({t.path("gap.crt"), 1});
        QTest::mouseClick(t.form->SpeedButton8, Qt::LeftButton);
        ASSERT_EQ(t.form->boreholes.size(), 1u);
        const QString n5 = QString::fromStdString(FloatToTextDigits(2, true, 5));
        const QString n22 = QString::fromStdString(FloatToTextDigits(2, true, 22));
        EXPECT_EQ(t.grid().cell(1, 1), n5);
        // Layers 2 and 3 both touch the unknown bottom, so both of their thicknesses are unknown;
        // the depth of layer 3 is still known as 22.
        EXPECT_EQ(t.grid().cell(1, 2), "*");
        EXPECT_EQ(t.grid().cell(1, 3), "*");
        EXPECT_EQ(t.grid().cell(2, 1), n5);
        EXPECT_EQ(t.grid().cell(2, 2), "*");
        EXPECT_EQ(t.grid().cell(2, 3), n22);

        // The column reaches 22 m; only the first layer is drawn, nothing covers it.
        t.layout();
        // The missing value must not stretch the depth axis: it stays under 100.
        EXPECT_LT(t.form->Chart1->leftAxis()->maximum(), 100);
        const BoreholeColumnTool* tool = static_cast<BoreholeColumnTool*>(t.shown().imageTool);
        ASSERT_NE(tool, nullptr);
        EXPECT_NEAR(tool->columnRect().bottom(), t.pixel(500, 22).y(), 1.5);
        const QImage shot = t.form->Chart1->renderToImage(t.form->Chart1->size());
        // The first layer, 0..5, is red (0x0000FF in 0x00BBGGRR); depths 8 and 17 lie in layers
        // whose top or bottom is unknown and are not filled.
        EXPECT_EQ(shot.pixelColor(t.pixel(500, 2.5)), QColor(255, 0, 0));
        for (const double d : {8.0, 17.0}) {
            const QColor c = shot.pixelColor(t.pixel(500, d));
            EXPECT_NE(c, QColor(0, 0, 255)) << d;
            EXPECT_NE(c, QColor(0, 255, 0)) << d;
        }
        // A click in the unknown part selects no layer.
        QTest::mouseClick(t.form->Chart1, Qt::LeftButton, {}, t.pixel(500, 2.5));
        EXPECT_EQ(t.grid().row(), 1);
        QTest::mouseClick(t.form->Chart1, Qt::LeftButton, {}, t.pixel(500, 17));
        EXPECT_EQ(t.grid().row(), 1);

        // Saved, the file holds the depths it held.
        t.dialogs.fileAnswers.push_back({t.path("saved"), 1});
        QTest::mouseClick(t.form->SpeedButton9, Qt::LeftButton);
        arcar saved;
        // Read as with the editor shown: the lists stay in the layer shape, three depths.
        ASSERT_EQ(ReadCrtFile(t.path("saved.crt").toStdString(), saved, {.editorVisible = true}), CrtReadResult::Read);
        ASSERT_EQ(saved[0].depths.size(), 3u);
        EXPECT_EQ(saved[0].depths[0], 5);
        EXPECT_TRUE(IsMissing(saved[0].depths[1]));
        EXPECT_EQ(saved[0].depths[2], 22);
        // Each thickness is either the first layer's 5 or the marker for an unknown one.
        for (const double h : saved[0].thicknesses) EXPECT_TRUE(h == 5 || h == NoValueMarker) << h;
    }
}

TEST(BoreholeEditor, CommandLineOpensACrtFileWhateverTheCaseOfItsExtension) {
    EditorFixture t;
    arcar list{column(150, {4, 10})};
    ASSERT_TRUE(WriteCrtFile(t.path("X.CRT").toStdString(), list, false));
    std::ofstream(t.path("X.txt").toStdString()) << "x";
    // A ".txt" file given on the command line is not opened; the tick still stops the timer.
    t.form->setCommandLineFile(t.path("X.txt"));
    t.form->Timer1->start();
    t.form->TimerTick();
    EXPECT_FALSE(t.form->Timer1->isActive());
    EXPECT_TRUE(t.form->boreholes.empty());

    EditorFixture u;
    u.form->hide();  // at start-up the editor is not shown yet: its columns keep the layer shape all the same
    // The extension is upper case and still recognised.
    u.form->setCommandLineFile(t.path("X.CRT"));
    u.form->TimerTick();
    ASSERT_EQ(u.form->boreholes.size(), 1u);
    EXPECT_EQ(u.form->boreholes[0].depths, (arofdoubleM{4, 10}));
    // Two colours for two layers: the layer shape, although the window is hidden.
    EXPECT_EQ(u.form->boreholes[0].colors.size(), 2u);
    EXPECT_TRUE(u.form->boreholes[0].curve.empty());
    // Only the first tick opens.
    u.form->boreholes.clear();
    // A second tick finds nothing more to open; the list cleared by hand stays empty.
    u.form->TimerTick();
    EXPECT_TRUE(u.form->boreholes.empty());
}

TEST(BoreholeEditor, AnEmptyFileLeavesNoValuesOfThePreviousBorehole) {
    EditorFixture t;
    t.open({column(150, {4, 10}, -1, 12, 300)});
    t.form->boreholes[0].title = "BH1";
    t.form->boreholes[0].angle = 15;
    t.form->ShowBorehole(0);
    ASSERT_EQ(t.form->Edit2->text(), "BH1");
    arcar none;
    ASSERT_TRUE(WriteCrtFile(t.path("none.crt").toStdString(), none, false));
    // The file holds an empty list and the open still counts as a success.
    ASSERT_TRUE(t.form->OpenCrtFile(t.path("none.crt")));
    EXPECT_TRUE(t.form->boreholes.empty());
    EXPECT_EQ(t.form->Edit1->text(), "");
    EXPECT_EQ(t.form->Edit2->text(), "");
    EXPECT_EQ(t.form->Edit3->text(), "");
    // Header plus one blank row, with every cell of that row empty.
    EXPECT_EQ(t.grid().rowCount(), 2);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(t.grid().cell(c, 1), "") << c;
}

TEST(BoreholeEditor, SectionFileWithoutFourNumbersKeepsTheBackground) {
    EditorFixture t;
    t.open({column(150, {4, 10})});
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    ASSERT_TRUE(picture.save(t.path("section.png")));
    auto writeSec = [&](const QString& name, const std::string& numbers) {
        // A section file is two lines: the picture's path, then its placement numbers.
        std::ofstream(t.path(name).toStdString(), std::ios::binary)
            << t.path("section.png").toStdString() << "\r\n" << numbers << "\r\n";
    };
    writeSec("good.sec", "0 0 1000 40");
    writeSec("three.sec", "10 20 30");
    writeSec("five.sec", "1 2 3 4 5");
    // The number 2 picks the section-file choice of the open dialog.
    t.dialogs.fileAnswers.push_back({t.path("good.sec"), 2});
    QTest::mouseClick(t.form->SpeedButton8, Qt::LeftButton);
    ASSERT_TRUE(t.form->HasBackground());
    EXPECT_EQ(t.form->backgroundTool->picture.size(), QSize(40, 20));
    // Placement "0 0 1000 40" puts the picture down to depth 40, which the depth axis now reaches.
    EXPECT_EQ(t.form->Chart1->leftAxis()->maximum(), 40);
    for (const char* name : {"three.sec", "five.sec"}) {
        t.dialogs.fileAnswers.push_back({t.path(name), 2});
        QTest::mouseClick(t.form->SpeedButton8, Qt::LeftButton);
        EXPECT_TRUE(t.form->HasBackground());
        // A line of three or five numbers is refused: the earlier picture and its bottom at 40
        // remain, and the boreholes stay.
        EXPECT_EQ(t.form->backgroundSeries->yValue(1), 40) << name;
        EXPECT_EQ(t.form->boreholes.size(), 1u);
    }
    // The picture lies under the columns.
    t.layout();
    const QImage shot = t.form->Chart1->renderToImage(t.form->Chart1->size());
    // Green shows where no column covers the picture, and the column at x 150 is drawn over it in
    // blue.
    EXPECT_EQ(shot.pixelColor(t.pixel(600, 20)), QColor(0, 200, 0));
    EXPECT_EQ(shot.pixelColor(t.pixel(150, 7)), QColor(0, 0, 255));
}

// A section's placement lands at its depths: a model section's file as written; a file of an
// earlier model section, in its depth axis' labels (heights), back through the same axis.
TEST(BoreholeEditor, SectionFilesOfEveryWriterLandAtTheirDepths) {
    EditorFixture t;
    t.open({column(150, {4, 10})});
    t.form->SetDepthAxis(0, 120, -100, -1, false);  // labelled (z - 100) * -1, as the section's
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(0, 200, 0));
    ASSERT_TRUE(picture.save(t.path("section.png")));
    struct Case {
        const char* line2;
        double top, bottom;
    } cases[] = {
        {"0 10 1000 90", 10, 90},     // depths, as a model section writes them
        {"0 100 1000 -20", 0, 120},  // heights of an earlier model section
    };
    for (const Case& c : cases) {
        std::ofstream(t.path("s.sec").toStdString(), std::ios::binary)
            << t.path("section.png").toStdString() << "\r\n" << c.line2 << "\r\n";
        t.dialogs.fileAnswers.push_back({t.path("s.sec"), 2});
        QTest::mouseClick(t.form->SpeedButton8, Qt::LeftButton);
        ASSERT_TRUE(t.form->HasBackground()) << c.line2;
        EXPECT_EQ(t.form->backgroundSeries->yValue(0), c.top) << c.line2;
        EXPECT_EQ(t.form->backgroundSeries->yValue(1), c.bottom) << c.line2;
    }
}

TEST(BoreholeEditor, BitmapsArrayWritesOnePicturePerColumn) {
    EditorFixture t;
    arcar list{column(150, {4, 10}), column(600, {3}), column(800, {5})};
    // Only the file's base name is used: the picture is written as "bh1.bmp" in the chosen folder.
    list[0].fileName = "/elsewhere/bh1.txt";
    // An empty file name yields a picture named just ".bmp", which counts as hidden, hence
    // QDir::Hidden below.
    list[1].fileName = "";
    list[1].patterns = {FillPatternClearCode};
    list[2].kind = 0;  // a log curve has no column picture
    list[2].curve = {{0, 1}, {5, 2}};
    t.open(list);
    t.layout();
    QDir out(t.path("pictures"));
    ASSERT_TRUE(out.mkpath("."));
    t.dialogs.fileAnswers.push_back({out.filePath("any.bmp"), 2});
    QTest::mouseClick(t.form->SpeedButton9, Qt::LeftButton);
    // Two pictures for three boreholes: the log curve gets none.
    EXPECT_EQ(out.entryList({"*.bmp"}, QDir::Files | QDir::Hidden), (QStringList{".bmp", "bh1.bmp"}));
    const QImage bh1(out.filePath("bh1.bmp"));
    ASSERT_FALSE(bh1.isNull());
    const QRectF rect = static_cast<BoreholeColumnTool*>(t.form->boreholes[0].imageTool)->columnRect();
    // The picture has the size of the column's rectangle on the chart, rounded to whole pixels.
    EXPECT_EQ(bh1.width(), qRound(rect.width()));
    EXPECT_EQ(bh1.height(), qRound(rect.height()));
    EXPECT_EQ(bh1.pixelColor(bh1.width() / 2, bh1.height() / 2), QColor(0, 0, 255));
    // Unfilled parts are transparent white.
    const QImage empty(out.filePath(".bmp"));
    ASSERT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.hasAlphaChannel());
    // The layer with the clear pattern leaves its area fully transparent.
    EXPECT_EQ(empty.pixelColor(empty.width() / 2, empty.height() / 2).alpha(), 0);
}

TEST(BoreholeEditor, DeepZoomCapsThePictureOnly) {
    EditorFixture t;
    t.open({column(150, {4, 10000})});
    // A depth window 0.001 m high inside a layer 10000 m deep.
    t.form->SetDepthAxis(5, 5.001, 0, 1, false);
    t.layout();
    const BoreholeColumnTool* tool = static_cast<BoreholeColumnTool*>(t.shown().imageTool);
    // The picture is capped at 10000 pixels on each side, however deep the zoom.
    const QImage picture = tool->renderPicture(10000);
    EXPECT_LE(picture.height(), 10000);
    EXPECT_LE(picture.width(), 10000);
    // Drawing the chart at that zoom draws the layer across the plot.
    const QImage shot = t.form->Chart1->renderToImage(t.form->Chart1->size());
    // The cap applies to the picture only: the chart still shows the layer's blue across the plot.
    EXPECT_EQ(shot.pixelColor(t.pixel(150, 5.0005)), QColor(0, 0, 255));
}

}  // namespace
}  // namespace quor
