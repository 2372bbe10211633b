/*
 * Drives a TModelChart for one station through synthetic mouse events and direct calls, then
 * checks what reaches the edit recorder, the scripted dialogs and the station data. The fixture
 * builds the chart, registers it in links.modelCharts[0] and routes modal popups to
 * ScriptedDialogs. Queued answers in ScriptedDialogs pick menu items, and its onPopup hook sees
 * each menu shown. The staircase helpers turn model points into pixels through the chart's own
 * axes, so tests can aim at a layer's value run or a boundary without fixed coordinates. Each test
 * hovers before pressing, so the chart's hit fields are set before the press acts.
 */
#include <QCoreApplication>
#include <QMenu>

#include <algorithm>
#include <cmath>
#include <memory>

#include "scripted_dialogs.h"
#include "station_fixture.h"
#include "views/station/curvefill.h"
#include "views/station/modelchart.h"

namespace quor {
namespace {

using test::StationViewTest;

// Fixture giving each test a freshly built chart for station 0 plus pointer and staircase helpers;
// project, display, links, recorder and st() come from StationViewTest.
class ModelEditTest : public StationViewTest {
protected:
    std::unique_ptr<TModelChart> chart;
    // Installed as the modal handler, so any popup the chart opens is answered from its queue;
    // with nothing queued the menu closes without a choice.
    test::ScriptedDialogs dialogs;

    void SetUp() override {
        StationViewTest::SetUp();
        // The handler must be in place before any test presses, since a right press can open a
        // popup.
        setModal(&dialogs);
        chart = makeChart(0);
        links.modelCharts[0] = chart.get();
    }
    void TearDown() override {
        // The link is cleared before the chart is destroyed, so it never refers to a freed chart
        // between the two steps.
        links.modelCharts[0] = nullptr;
        chart.reset();
        setModal(nullptr);
        StationViewTest::TearDown();
    }
    // Every test chart is built the same way. Each of the two slots whose kind is not -1 gets its
    // model staircase filled, and each curve kind not -1 gets observed and computed curves. All
    // three axes are fitted after this first fill. The model series are then refilled with false
    // and replotted, so the staircase points the helpers read lie on the fitted axes.
    std::unique_ptr<TModelChart> makeChart(int s) {
        auto c = std::make_unique<TModelChart>(display);
        c->plotIndex = 5;
        c->SetProfile(project);
        c->ShowStation(s);
        for (int k = 0; k < 2; ++k) {
            if (display.modelChartKinds[k] != -1) c->FillModelSeries(display.modelChartKinds[k], true);
            if (display.modelChartCurveKinds[k] != -1) {
                c->FillObserved(display.modelChartCurveKinds[k]);
                c->FillComputed(display.modelChartCurveKinds[k], true);
            }
        }
        c->replot();
        for (int a = 0; a < 3; ++a) c->FitAxes(a);
        c->replot();
        for (int k = 0; k < 2; ++k)
            if (display.modelChartKinds[k] != -1) c->FillModelSeries(display.modelChartKinds[k], false);
        c->replot();
        return c;
    }
    // Pixel of staircase point i of a slot.
    QPointF stairPixel(int slot, int i) const {
        // Slot 0 is plotted against the left axis and any other slot against the right; x always
        // comes from the bottom axis, which carries depth below the top.
        ChartSeries* s = chart->modelSeries[slot];
        return {chart->bottomAxis()->valueToPixel(s->xValue(i)),
                (slot == 0 ? chart->leftAxis() : chart->rightAxis())->valueToPixel(s->yValue(i))};
    }
    // The middle of the value step of layer L on slot 0.
    QPointF valueStep(int L) const {
        // Points L and L+1 bound the horizontal run of layer L's value, so their x midpoint at
        // point L's height lies on that run, away from both boundaries; valueStep(1) lands on
        // layer 1, whose value is 100.
        return {(stairPixel(0, L).x() + stairPixel(0, L + 1).x()) / 2, stairPixel(0, L).y()};
    }
    // held lists the buttons still down, so a drag move passes the pressed button while a plain
    // hover passes none.
    void move(QPointF p, Qt::MouseButtons held = Qt::NoButton) {
        test::sendMouse(*chart, QEvent::MouseMove, p, Qt::NoButton, held);
    }
    void press(QPointF p, Qt::MouseButton b) { test::sendMouse(*chart, QEvent::MouseButtonPress, p, b, b); }
    void release(QPointF p, Qt::MouseButton b) { test::sendMouse(*chart, QEvent::MouseButtonRelease, p, b, Qt::NoButton); }
    // A use counter of 0 or more marks an occupied undo slot; tests compare this count before and
    // after an action.
    static int undoEntries() {
        int n = 0;
        for (int32_t u : project.undoRecord.useCounters) n += u >= 0;
        return n;
    }
};

TEST_F(ModelEditTest, ValueDragSendsTheLeftAxisValueOnEveryMoveWithinOneDrag) {
    const QPointF at = valueStep(1);
    move(at);
    EXPECT_EQ(chart->hitKind, 0);
    EXPECT_EQ(chart->hitLayer, 1);
    EXPECT_EQ(chart->cursor().shape(), Qt::SizeVerCursor);
    press(at, Qt::LeftButton);
    EXPECT_EQ(chart->dragMode, 1);
    EXPECT_TRUE(recorder.dragging);
    // A purely vertical move keeps the edit on the value. The press, this move and the release at
    // the same point each send one edit.
    const QPointF up = at - QPointF(0, 30);
    move(up, Qt::LeftButton);
    release(up, Qt::LeftButton);
    ASSERT_EQ(recorder.edits.size(), 3u);
    for (const auto& e : recorder.edits) {
        EXPECT_EQ(e.mode, EditMode::WChangeParam);
        EXPECT_EQ(e.layer, 1);
        EXPECT_EQ(e.field, 0);
        EXPECT_EQ(e.values.size(), 3u);
        EXPECT_EQ(e.values[0], 10);
    }
    // The first edit comes from the press on layer 1's value of 100; the 5% tolerance covers the
    // pixel-to-value conversion at the press point.
    EXPECT_NEAR(recorder.edits[0].values[1], 100, 100 * 0.05);
    // The last edit takes exactly the left-axis value under the release point.
    EXPECT_NEAR(recorder.edits[2].values[1], chart->leftAxis()->pixelToValue(up.y()), 1e-9);
    // The press begins the drag and the release ends it after its own edit: one undo step.
    for (const auto& e : recorder.edits) EXPECT_TRUE(e.inDrag);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"begin drag", "edit", "edit", "edit", "end drag"}));
    EXPECT_EQ(chart->dragMode, 0);
    EXPECT_FALSE(recorder.dragging);
}

TEST_F(ModelEditTest, BoundaryPressesDragTheDepthOrTheThicknessAbove) {
    // The boundary at the top of layer 2, half way between the two values.
    const QPointF b(stairPixel(0, 2).x(), (stairPixel(0, 1).y() + stairPixel(0, 2).y()) / 2);
    // The point lies on the boundary's x, half way between the heights of layers 1 and 2. That
    // puts it nearest the vertical boundary line, so the hover reports kind 1 for layer 2 with a
    // horizontal resize cursor.
    move(b);
    EXPECT_EQ(chart->hitKind, 1);
    EXPECT_EQ(chart->hitLayer, 2);
    EXPECT_EQ(chart->cursor().shape(), Qt::SizeHorCursor);
    press(b, Qt::LeftButton);
    const QPointF to = b + QPointF(20, 0);
    move(to, Qt::LeftButton);
    release(to, Qt::LeftButton);
    ASSERT_EQ(recorder.edits.size(), 3u);
    // A depth edit stores the boundary absolutely, so values[2] is the bottom-axis value under to
    // plus the top at 100.
    const double bottom = chart->bottomAxis()->pixelToValue(to.x());
    EXPECT_EQ(recorder.edits[2].mode, EditMode::WChangeDepth);
    EXPECT_EQ(recorder.edits[2].layer, 2);
    EXPECT_NEAR(recorder.edits[2].values[2], bottom + 100, 1e-9);
    EXPECT_EQ(recorder.edits[2].values[1], 102);

    // Only the edits are cleared; recorder.calls still holds the first drag, which is why just its
    // last entry is checked below.
    recorder.edits.clear();
    move(b);
    // A right-button drag on the same boundary changes the thickness of the layer above, so the
    // edit names layer 1. Layer 1 starts 2 below the top (depth 102), so its new thickness is
    // bottom − 2.
    press(b, Qt::RightButton);
    move(to, Qt::RightButton);
    release(to, Qt::RightButton);
    ASSERT_EQ(recorder.edits.size(), 3u);
    EXPECT_EQ(recorder.edits[2].mode, EditMode::WChangeThickness);
    EXPECT_EQ(recorder.edits[2].layer, 1);
    EXPECT_NEAR(recorder.edits[2].values[1], bottom - (102 - 100), 1e-9);
    EXPECT_EQ(recorder.edits[2].values[0], 2);
    for (const auto& e : recorder.edits) EXPECT_TRUE(e.inDrag);
    EXPECT_EQ(recorder.calls.back(), "end drag");
    EXPECT_FALSE(recorder.dragging);
    // Neither drag opened a popup, although a right press on a value run opens the layer menu.
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(ModelEditTest, HitTestDistancesAndTies) {
    const QPoint v = valueStep(1).toPoint();
    int layer, kind, param;
    // 3 pixels: found but no cursor change; 4 pixels: nothing.
    EXPECT_FALSE(chart->HitTestModel(v.x(), v.y() + 3, layer, kind, param));
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(layer, 1);
    move(QPointF(v + QPoint(0, 3)));
    EXPECT_EQ(chart->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(chart->hitKind, 0);
    // The out-parameters are filled even when the call returns false; at 4 pixels they are reset
    // to -1.
    EXPECT_FALSE(chart->HitTestModel(v.x(), v.y() + 4, layer, kind, param));
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(layer, -1);
    // A value step and a boundary 2 pixels away each: the value wins.
    const QPoint corner = stairPixel(0, 1).toPoint();  // left end of layer 1 (top boundary of layer 1)
    // The sign points the offset toward layer 0's height, so the point sits beside the vertical
    // boundary, 2 pixels from it and 2 pixels from layer 1's value run.
    const int towardsLayer0 = stairPixel(0, 0).y() > corner.y() ? 2 : -2;
    EXPECT_TRUE(chart->HitTestModel(corner.x() + 2, corner.y() + towardsLayer0, layer, kind, param));
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(layer, 1);
}

TEST_F(ModelEditTest, LeftStaircaseWinsATieWithTheRight) {
    display.modelChartCurveKinds = {-1, -1};
    display.modelChartAxisScale = {0, 0};
    // Copying slot 0's parameters into slot 1 with one axis scale for both makes the staircases
    // identical. The asserts confirm both vertical axes span the same range, so the staircases
    // coincide in pixels too.
    st(0).params[1] = st(0).params[0];
    chart = makeChart(0);
    links.modelCharts[0] = chart.get();
    ASSERT_EQ(chart->leftAxis()->minimum(), chart->rightAxis()->minimum());
    ASSERT_EQ(chart->leftAxis()->maximum(), chart->rightAxis()->maximum());
    const QPointF v = valueStep(1);
    int layer, kind, param;
    EXPECT_TRUE(chart->HitTestModel(v.x(), v.y(), layer, kind, param));
    // On an exact tie the left staircase (slot 0) is reported, both as param and as hitSlot.
    EXPECT_EQ(param, 0);
    EXPECT_EQ(chart->hitSlot, 0);
}

TEST_F(ModelEditTest, PressOnAChartOfAnotherStationMakesItCurrentFirst) {
    auto other = makeChart(1);
    project.currentStation = 0;
    // Station 0 is current while the press lands on the station-1 chart; the first recorded call
    // switches stations, and the project's current station follows.
    test::sendMouse(*other, QEvent::MouseButtonPress, other->plotRect().center(), Qt::LeftButton, Qt::LeftButton);
    ASSERT_FALSE(recorder.calls.empty());
    EXPECT_EQ(recorder.calls.front(), "goto 1 0");
    EXPECT_EQ(project.currentStation, 1);
}

TEST_F(ModelEditTest, RightPressOnAValueOpensTheLayerMenuWithoutADrag) {
    const int layersBefore = st(0).layerCount();
    project.activeField = 0;
    project.activeLayer = 0;
    const QPointF at = valueStep(1);
    move(at);
    dialogs.popupAnswers.push_back("Split layer");
    QStringList items;
    // The hook records every caption of the layer menu before the queued "Split layer" answer
    // takes effect.
    dialogs.onPopup = [&](QMenu* m) {
        for (QAction* a : m->actions()) items << a->text();
    };
    press(at, Qt::RightButton);
    EXPECT_EQ(items, (QStringList{"Split layer", "Delete layer", "Merge layers"}));
    EXPECT_EQ(chart->dragMode, 0);
    // The split changes the station directly, without any recorder edit or drag. activeLayer was
    // set to 0 beforehand so the switch to the clicked layer 1 shows. sqrt(20) ≈ 4.47 puts the new
    // boundary near depth 104.47.
    EXPECT_TRUE(recorder.edits.empty());
    EXPECT_EQ(project.activeLayer, 1);
    EXPECT_EQ(st(0).layerCount(), layersBefore + 1);
    // The new boundary splits layer 1 (2 .. 10 below the top) at its geometric mean.
    EXPECT_NEAR(st(0).depth[2] - 100, std::sqrt(2.0 * 10.0), 1e-9);
    EXPECT_FALSE(recorder.dragging);
}

TEST_F(ModelEditTest, ClosingTheLayerMenuWithoutAChoiceKeepsUndoRecording) {
    const QPointF at = valueStep(0);
    move(at);
    press(at, Qt::RightButton);  // answered with nothing
    // The only dialog shown is that popup, and closing it leaves the recorder out of any drag.
    EXPECT_EQ(dialogs.kinds(), QStringList{"popup"});
    EXPECT_FALSE(recorder.dragging);
    // A press on nothing: no drag, and no release follows in this test either.
    move(QPointF(chart->plotRect().center().x(), chart->plotRect().top() + 2));
    press(QPointF(chart->plotRect().center().x(), chart->plotRect().top() + 2), Qt::LeftButton);
    EXPECT_EQ(chart->dragMode, 0);
    EXPECT_FALSE(recorder.dragging);
    // Searching all calls also shows that the earlier right press began no drag.
    EXPECT_TRUE(std::find(recorder.calls.begin(), recorder.calls.end(), "begin drag") == recorder.calls.end());
}

TEST_F(ModelEditTest, GoodPointsAboveGradesTheCurveFromTheClickedSpacingOnIncludingAnotherMn) {
    ProfileData& p = project.profile;
    // Six points with spacings 1, 2, 5, 5, 10, 20. The first three use MN 0.5 and the last three
    // MN 2, so indices 2 and 3 share spacing 5 but differ in MN. Every weight starts at 0.5, so a
    // change to 1 shows.
    p.sp = {1, 2, 5, 5, 10, 20};
    p.mn = {0.5, 0.5, 0.5, 2, 2, 2};
    for (auto& s : p.lineStations) {
        s.spacings = p.sp;
        for (auto& w : s.weights[0]) w.assign(6, 0.5);
    }
    chart = makeChart(0);
    links.modelCharts[0] = chart.get();
    ChartSeries* o = chart->observedSeries[0][0];
    const int clicked = 2;  // spacing 5, MN 0.5
    const QPointF at = o->pointPixel(clicked);
    chart->ClickSeries(o, clicked, Qt::RightButton, Qt::NoModifier, at.x(), at.y());
    ASSERT_EQ(dialogs.kinds(), QStringList{"popup"});
    // Index 4, counting separators, is "Good points >>". It sets weight 1 from the clicked index 2
    // to the end, across the MN change at index 3, and leaves indices 0 and 1 at 0.5.
    chart->PointMenuClick(4);  // "Good points >>"
    const arofdoubleM& w = st(0).weights[0][0];
    EXPECT_EQ(w, (arofdoubleM{0.5, 0.5, 1, 1, 1, 1}));
    EXPECT_EQ(st(0).weights[0][1], arofdoubleM(6, 0.5));  // the other curve is left alone
    // From index 3 (spacing 5), AtOrBelow gives every index up to 3, while Same gives only the two
    // with spacing 5, indices 2 and 3.
    EXPECT_EQ(SelectCurvePoints(p, st(0), 0, 0, 3, PointSelection::AtOrBelow), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(SelectCurvePoints(p, st(0), 0, 0, 3, PointSelection::Same), (std::vector<int>{2, 3}));
    EXPECT_TRUE(SelectCurvePoints(p, st(0), 0, 5, 3, PointSelection::Same).empty());
}

TEST_F(ModelEditTest, DeletionRecordsOneUndoEntryAndWeightsNone) {
    ChartSeries* o = chart->observedSeries[1][0];
    const arofdoubleM computed = st(0).computed[1][0];
    const arofdoubleM weights = st(0).weights[1][0];
    chart->ClickSeries(o, 3, Qt::RightButton, Qt::NoModifier, 10, 10);
    const int before = undoEntries();
    chart->PointMenuClick(1);  // "Bad point"
    // Changing a weight adds no undo entry, while deleting a point adds exactly one.
    EXPECT_EQ(undoEntries(), before);
    EXPECT_EQ(st(0).weights[1][0][3], 0.5);
    chart->PointMenuClick(12);  // "Delete point"
    EXPECT_EQ(undoEntries(), before + 1);
    // Deletion marks only the observed value as missing; the computed curve and the neighbouring
    // point stay as they were, and the series is rebuilt.
    EXPECT_TRUE(IsMissing(st(0).observed[1][0][3]));
    EXPECT_EQ(st(0).computed[1][0], computed);
    EXPECT_EQ(st(0).observed[1][0][2] != NoValueMarker, true);
    EXPECT_EQ(chart->observedSeries[1][0]->count(), 5);  // refreshed
    // Point menu captions.
    QStringList texts;
    // Separators are shown as "-" so the list lines up with PointMenuClick indices: 1 is "Bad
    // point" and 12 "Delete point".
    for (QAction* a : chart->pointMenu->actions()) texts << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(texts, (QStringList{"Good point", "Bad point", "Very bad point", "-", "Good points >>", "Bad points >>",
                                  "Very bad point >>", "-", "Good points <<", "Bad points <<", "Very bad point <<", "-",
                                  "Delete point", "Delete point >>", "Delete point <<"}));
    (void)weights;
}

// After a close fit the computed curve lies over the measured points: a right press on a
// measured point still opens its point menu.
TEST_F(ModelEditTest, RightPressOnAMeasuredPointUnderTheComputedCurveOpensThePointMenu) {
    const int index = 4;  // spacing 20, away from every step of the staircase
    // Fit 1.0 puts each computed point exactly on its measured point, and 1.005 shifts it by 0.5%;
    // in both cases the computed curve is hit first.
    for (const double fit : {1.0, 1.005}) {
        SCOPED_TRACE(fit);
        for (auto& curve : st(0).computed[0]) curve.clear();
        for (size_t c = 0; c < st(0).observed[0].size(); ++c)
            for (double v : st(0).observed[0][c]) st(0).computed[0][c].push_back(v * fit);
        // All weights start at 1, so the 0.5 from the scripted "Bad point" shows at index 4 alone.
        st(0).weights[0][0].assign(6, 1);
        chart = makeChart(0);
        links.modelCharts[0] = chart.get();
        dialogs.calls.clear();
        ChartSeries* o = chart->observedSeries[0][0];
        const QPointF at = o->pointPixel(index);
        move(at);
        ASSERT_EQ(chart->hitKind, -1);
        const ChartHit hit = chart->hitTest(at);
        ASSERT_EQ(hit.kind, ChartHit::Series);
        ASSERT_NE(hit.series, o);  // the computed curve lies on top
        QMenu* shown = nullptr;
        dialogs.onPopup = [&](QMenu* m) { shown = m; };
        dialogs.popupAnswers.push_back("Bad point");
        press(at, Qt::RightButton);
        release(at, Qt::RightButton);
        // Although the computed series is the one hit, the right press opens the point menu of the
        // measured curve.
        EXPECT_EQ(shown, chart->pointMenu);
        EXPECT_EQ(st(0).weights[0][0], (arofdoubleM{1, 1, 1, 1, 0.5, 1}));
        EXPECT_EQ(chart->dragMode, 0);
    }
}

// A right press on a measured point opens its point menu; with Shift the series popup comes
// first and the point menu after it.
TEST_F(ModelEditTest, ShiftRightPressOnAMeasuredPointOpensTheSeriesPopupBeforeThePointMenu) {
    struct Case {
        Qt::KeyboardModifiers modifiers;
        QStringList menus;  // the first item of every menu shown, in order
    };
    const Case cases[] = {
        {Qt::NoModifier, {"Good point"}},
        {Qt::ShiftModifier, {"Options", "Good point"}},
    };
    ChartSeries* o = chart->observedSeries[0][0];
    const QPointF at = o->pointPixel(4);  // spacing 20, away from every step of the staircase
    // No answer is queued, so each menu closes without a choice before the next case runs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menus.join(",").toStdString());
        move(at);
        ASSERT_EQ(chart->hitKind, -1);
        ASSERT_EQ(chart->hitTest(at).series, o);
        QStringList shown;
        // Only the first caption of each menu is kept: "Options" marks the series popup and "Good
        // point" the point menu.
        dialogs.onPopup = [&](QMenu* m) { shown << m->actions().value(0)->text(); };
        test::sendMouse(*chart, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton, c.modifiers);
        test::sendMouse(*chart, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton, c.modifiers);
        EXPECT_EQ(shown, c.menus);
        EXPECT_EQ(chart->dragMode, 0);
    }
}

TEST_F(ModelEditTest, NoPointMenuForAKindThatIsNotEditable) {
    // With kind 1 not editable, a right click on its curve opens no menu.
    display.editableKinds = {true, false};
    chart->ClickSeries(chart->observedSeries[1][0], 1, Qt::RightButton, Qt::NoModifier, 10, 10);
    EXPECT_TRUE(dialogs.calls.empty());
    // A right click on a model staircase and a left click on an editable curve also open nothing.
    chart->ClickSeries(chart->modelSeries[0], 1, Qt::RightButton, Qt::NoModifier, 10, 10);
    chart->ClickSeries(chart->observedSeries[0][0], 1, Qt::LeftButton, Qt::NoModifier, 10, 10);
    EXPECT_TRUE(dialogs.calls.empty());
    display.editableKinds = {true, true};
}

TEST_F(ModelEditTest, MarksTipTexts) {
    const QPointF at = valueStep(1);
    move(at);
    // For layer 1 the tip shows its value 100 and thickness 8, the span from 2 to 10 below the
    // top.
    EXPECT_EQ(chart->GetMarksTipText(chart->modelSeries[0], 1), "par= 100  H= 8");
    EXPECT_EQ(chart->GetMarksTipText(chart->cursorSeries, 0), "");
    ChartSeries* o = chart->observedSeries[1][0];
    EXPECT_EQ(chart->GetMarksTipText(o, 0), "1 2");
    move(valueStep(2));
    // For layer 2 the tip shows only the value.
    EXPECT_EQ(chart->GetMarksTipText(chart->modelSeries[0], 2), "par= 20");
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

TEST_F(ModelEditTest, FitDuringADragKeepsTheDraggedValueUnderThePointer) {
    chart->show();
    const QPointF at = valueStep(1);
    move(at);
    press(at, Qt::LeftButton);
    ASSERT_EQ(chart->dragMode, 1);
    // The value under the pointer when the drag begins.
    const double held = chart->leftAxis()->pixelToValue(chart->mouseY);
    // The model's value went far up: the left axis grows and the pointer follows the value.
    st(0).params[0][1] = 5000;
    chart->FillModelSeries(0, false);
    const double maxBefore = chart->leftAxis()->maximum();
    // Index 1 refits the left axis alone; makeChart fits indices 0 to 2.
    chart->FitAxes(1);
    EXPECT_GT(chart->leftAxis()->maximum(), maxBefore);
    const double now = chart->leftAxis()->pixelToValue(chart->mouseY);
    const double onePixel = std::fabs(chart->leftAxis()->pixelToValue(chart->mouseY + 1) - now);
    // After the refit the chart moves its stored pointer y, so the value under it stays within one
    // and a half pixels of the held value. The move flag is clear again afterwards.
    EXPECT_NEAR(now, held, 1.5 * onePixel);
    EXPECT_FALSE(chart->moveBusy);
    // Releasing at the chart's own stored pointer position ends the drag where the refit left the
    // pointer.
    release(QPointF(chart->mouseX, chart->mouseY), Qt::LeftButton);
}

}  // namespace
}  // namespace quor
