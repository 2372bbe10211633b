/*
 * Tests editing observed data from the multi-curve plot TMultiCurvePlot: grading and deleting
 * through the point menu, Alt brush strokes, Ctrl drags that shift a segment, and the data editor
 * opened from the menu. The fixture builds a profile with a repeated spacing, fills station 0 and
 * resets undo. It also replaces modal dialogs with scripted ones and registers the plot as curve
 * plot 0 so that view refreshes reach it. Tests send synthetic mouse events at the pixels of
 * chosen observed points, then check the station arrays, undoEntries and the calls seen by
 * recorder.
 */
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>

#include "ui/chart/chart.h"
#include "ui/chart/charttools.h"
#include "ui/grid/stringgrid.h"
#include "core/project/modelundo.h"
#include "views/station/curveeditor.h"
#include "views/station/curveplot.h"
#include "scripted_dialogs.h"
#include "station_fixture.h"

namespace quor {
namespace {

using test::StationViewTest;

// Counts the undo record slots in use, taken as those whose use counter is not negative; ResetUndo
// in SetUp makes this start at zero.
int undoEntries() {
    int n = 0;
    for (int32_t c : project.undoRecord.useCounters)
        if (c >= 0) ++n;
    return n;
}

// Two curves of kind 0 whose MN segments overlap at spacing 5 (indexes 2 and 3), one curve
// of kind 1.
class CurvePlotEditTest : public StationViewTest {
protected:
    test::ScriptedDialogs dialogs;
    std::unique_ptr<test::ScopedDialogs> scoped;
    std::unique_ptr<TMultiCurvePlot> plot;

    void SetUp() override {
        StationViewTest::SetUp();
        ProfileData& p = project.profile;
        // Spacing 5 appears twice: index 2 ends the MN 0.5 segment and index 3 starts the MN 2
        // segment, so one spacing carries two points of each kind 0 curve.
        p.sp = {1, 2, 5, 5, 10, 20};
        p.mn = {0.5, 0.5, 0.5, 2, 2, 2};
        for (auto& s : p.lineStations) s.spacings = p.sp;
        // Curve 0: 10, 20, 30 | 40, 50, 60; curve 1 three times that; kind 1: 6 .. 1
        // (falling, so that no point lies on one of kind 0).
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 6; ++i) st(0).observed[0][c][i] = 10.0 * (i + 1) * (1 + 2 * c);
        for (int i = 0; i < 6; ++i) st(0).observed[1][0][i] = 6 - i;
        ResetUndo(project.undoRecord);
        // Dialogs are scripted before the plot exists, so every popup or modal it opens goes to
        // dialogs.
        scoped = std::make_unique<test::ScopedDialogs>(dialogs);
        plot = makePlot();
    }
    void TearDown() override {
        // The link is cleared before the plot is destroyed, so it never points at a freed plot.
        links.curvePlots[0] = nullptr;
        plot.reset();
        scoped.reset();
        StationViewTest::TearDown();
    }
    // Fills observed and computed data of both kinds and updates all three axes before the replot,
    // so point pixels exist when tests look them up.
    std::unique_ptr<TMultiCurvePlot> makePlot(int stationIndex = 0) {
        auto p = std::make_unique<TMultiCurvePlot>(display);
        p->plotIndex = 0;
        p->resize(783, 324);
        p->SetProfile(project);
        p->ShowStation(stationIndex, false);
        p->FillObserved(0);
        p->FillObserved(1);
        p->FillComputed(0, true);
        p->FillComputed(1, true);
        for (int a = 0; a < 3; ++a) p->UpdateAxes(a);
        p->replot();
        // The refresh of every view reaches the plot.
        links.curvePlots[0] = p.get();
        return p;
    }
    // The pixel of the observed point of (kind, curve, spacing index) on the plot.
    QPointF pointOf(int kind, int curve, int spacing) const {
        // Observed kind 0 curves live in curveSeries[0] and kind 1 curves in curveSeries[1]. The
        // "ind3" list holds each point's spacing index and is rounded because it is stored as a
        // double. If no point matches, the helper records a failure and returns the origin.
        ChartSeries* s = plot->curveSeries[kind == 0 ? 0 : 1][curve];
        for (int i = 0; i < s->count(); ++i)
            if (std::lround(s->valueList("ind3").values[i]) == spacing) return s->pointPixel(i);
        ADD_FAILURE() << "no point";
        return {};
    }
    void press(QPointF pos, Qt::MouseButton button, Qt::KeyboardModifiers mods = Qt::NoModifier,
               Qt::MouseButtons held = Qt::NoButton) {
        // held lets the press be sent while other buttons are down; the release reports them as
        // still held.
        test::sendMouse(*plot, QEvent::MouseButtonPress, pos, button, held | button, mods);
        test::sendMouse(*plot, QEvent::MouseButtonRelease, pos, button, held, mods);
    }
    void menu(int kind, int curve, int spacing, const QString& item) {
        // The answer is queued before the right click, so the scripted popup picks that item by
        // its text.
        dialogs.popupAnswers.push_back(item);
        press(pointOf(kind, curve, spacing), Qt::RightButton);
    }
    const arofdoubleM& weights(int k, int c) { return st(0).weights[k][c]; }
    const arofdoubleM& observed(int k, int c) { return st(0).observed[k][c]; }
};

TEST_F(CurvePlotEditTest, PointMenuItems) {
    ASSERT_TRUE(plot->pointMenu);
    const auto actions = plot->pointMenu->actions();
    // The 17 actions include the separators at 3 and 15.
    ASSERT_EQ(actions.size(), 17);
    EXPECT_EQ(actions[0]->text(), "Good point");
    EXPECT_EQ(actions[10]->text(), "Very bad point <<");
    EXPECT_TRUE(actions[3]->isSeparator());
    EXPECT_TRUE(actions[15]->isSeparator());
    EXPECT_EQ(actions[12]->text(), "Delete point");
    EXPECT_EQ(actions[16]->text(), "Edit data");
}

TEST_F(CurvePlotEditTest, BadPointAtTheSharedSpacingGradesBothPoints) {
    // Clicking index 2 at the shared spacing 5 grades index 3 too, both to 0.5. The other curve
    // keeps weight 1, and grading leaves no undo entry.
    menu(0, 0, 2, "Bad point");
    EXPECT_EQ(weights(0, 0), (arofdoubleM{1, 1, 0.5, 0.5, 1, 1}));
    EXPECT_EQ(weights(0, 1), (arofdoubleM(6, 1.0)));
    EXPECT_EQ(undoEntries(), 0);
}

TEST_F(CurvePlotEditTest, GradingToOneSideOfTheClickedPoint) {
    // All weights start at 0.5. "Good points >>" at index 4 sets 4 and 5 to 1; "Very bad point <<"
    // at index 1 sets 0 and 1 to 0; curve 1 stays untouched.
    for (auto& w : st(0).weights[0]) w.assign(6, 0.5);
    menu(0, 0, 4, "Good points >>");
    EXPECT_EQ(weights(0, 0), (arofdoubleM{0.5, 0.5, 0.5, 0.5, 1, 1}));
    menu(0, 0, 1, "Very bad point <<");
    EXPECT_EQ(weights(0, 0), (arofdoubleM{0, 0, 0.5, 0.5, 1, 1}));
    EXPECT_EQ(weights(0, 1), (arofdoubleM(6, 0.5)));
    EXPECT_EQ(undoEntries(), 0);
    // The plot shows the new weights as error bars at once.
    ChartSeries* s = plot->curveSeries[0][0];
    // Weight 0 at index 0 shows as a bar with different ends, and weight 1 at index 5 as a bar
    // with equal ends.
    EXPECT_NE(s->errorLow.values[0], s->errorHigh.values[0]);
    EXPECT_EQ(s->errorLow.values[5], s->errorHigh.values[5]);
}

TEST_F(CurvePlotEditTest, DeletePointMarksTheObservedValueOnly) {
    const double computedBefore = st(0).computed[0][0][2];
    recorder.calls.clear();
    // Deleting at index 2 also marks index 3, the other point at spacing 5. It leaves computed
    // data alone, records one undo entry and revisits station 0, leaving four plotted points.
    menu(0, 0, 2, "Delete point");
    EXPECT_EQ(undoEntries(), 1);
    EXPECT_EQ(observed(0, 0)[2], NoValueMarker);
    EXPECT_EQ(observed(0, 0)[3], NoValueMarker);
    EXPECT_EQ(observed(0, 0)[1], 20);
    EXPECT_EQ(st(0).computed[0][0][2], computedBefore);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"goto 0 1"});
    EXPECT_EQ(plot->curveSeries[0][0]->count(), 4);
    // "Delete point >>" on the first point empties the curve.
    menu(0, 0, 0, "Delete point >>");
    for (double v : observed(0, 0)) EXPECT_EQ(v, NoValueMarker);
    EXPECT_EQ(undoEntries(), 2);
}

TEST_F(CurvePlotEditTest, BrushHalvesDoublesAndDeletes) {
    // A radius of 3 pixels covers only the clicked point. Alt left strokes halve its weight from 1
    // to 0.5 to 0.25, and Alt right strokes double it to 0.5 and 1, where it stays. Each stroke
    // adds one undo entry, five in all.
    plot->cursorCircle->circleRadius = 3;
    const QPointF at = pointOf(0, 0, 1);
    press(at, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(weights(0, 0)[1], 0.5);
    EXPECT_TRUE(plot->brushDone);
    press(at, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(weights(0, 0)[1], 0.25);
    for (double expected : {0.5, 1.0, 1.0}) {
        press(at, Qt::RightButton, Qt::AltModifier);
        EXPECT_EQ(weights(0, 0)[1], expected);
    }
    EXPECT_EQ(weights(0, 0)[0], 1);
    EXPECT_EQ(undoEntries(), 5);
    // The middle button deletes the point: observed and computed.
    press(pointOf(0, 0, 4), Qt::MiddleButton, Qt::AltModifier);
    EXPECT_EQ(observed(0, 0)[4], NoValueMarker);
    EXPECT_EQ(st(0).computed[0][0][4], NoValueMarker);
    // Index 5 keeps its value, so only the point under the circle is deleted.
    EXPECT_EQ(observed(0, 0)[5], 60);
}

TEST_F(CurvePlotEditTest, CtrlDragShiftsTheClickedSegmentByOneFactor) {
    const arofdoubleM before = observed(0, 0);
    const arofdoubleM otherBefore = observed(0, 1);
    const QPointF from = pointOf(0, 0, 1);
    // The target is the pixel for 1.5 times the value at index 1. The factor actually reached is
    // read back: indexes 0 and 2, in the same MN 0.5 segment, must scale by exactly it, while 3 to
    // 5 and curve 1 stay.
    const double target = plot->leftAxis()->valueToPixel(before[1] * 1.5);
    auto drag = [&](QPointF a, double y) {
        test::sendMouse(*plot, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
        test::sendMouse(*plot, QEvent::MouseMove, QPointF(a.x(), (a.y() + y) / 2), Qt::NoButton, Qt::LeftButton,
                        Qt::ControlModifier);
        test::sendMouse(*plot, QEvent::MouseMove, QPointF(a.x(), y), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
        test::sendMouse(*plot, QEvent::MouseButtonRelease, QPointF(a.x(), y), Qt::LeftButton, Qt::NoButton,
                        Qt::ControlModifier);
    };
    drag(from, target);
    const arofdoubleM& after = observed(0, 0);
    const double factor = after[1] / before[1];
    EXPECT_NEAR(factor, 1.5, 0.05);
    for (int i : {0, 2}) EXPECT_NEAR(after[i] / before[i], factor, 1e-9) << i;
    for (int i : {3, 4, 5}) EXPECT_EQ(after[i], before[i]) << i;
    EXPECT_EQ(observed(0, 1), otherBefore);
    EXPECT_EQ(undoEntries(), 1);
    EXPECT_FALSE(plot->curveDragged);
    // The press began the drag and the release ended it; the moves refreshed only this plot,
    // the release every view.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"begin drag", "end drag"}));
    ASSERT_EQ(recorder.dataEdits.size(), 2u);
    for (const DataEdit& e : recorder.dataEdits) EXPECT_FALSE(e.refresh);
    EXPECT_EQ(recorder.refreshes, std::vector<std::string>{"refresh -1 0"});
    // Without several MN the whole curve moves.
    project.profile.hasMn = false;
    // After hasMn changes, the plot is refilled and redrawn so that pixels match. The drag at
    // index 4 then scales all six points by about 0.8.
    plot->FillObserved(0);
    plot->replot();
    const arofdoubleM before2 = observed(0, 0);
    const QPointF from2 = pointOf(0, 0, 4);
    drag(from2, plot->leftAxis()->valueToPixel(before2[4] * 0.8));
    const double f2 = observed(0, 0)[4] / before2[4];
    EXPECT_NEAR(f2, 0.8, 0.05);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(observed(0, 0)[i] / before2[i], f2, 1e-9) << i;
    EXPECT_EQ(undoEntries(), 2);
}

// Ctrl pressed only after a plain press on a point: the press began no drag, so the curve must
// not move (its moves would be an edit outside any undo step).
TEST_F(CurvePlotEditTest, CtrlHeldAfterAPlainPressMovesNothing) {
    const arofdoubleM before = observed(0, 0);
    const QPointF from = pointOf(0, 0, 1);
    test::sendMouse(*plot, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    for (double dy : {10.0, 30.0})
        test::sendMouse(*plot, QEvent::MouseMove, from - QPointF(0, dy), Qt::NoButton, Qt::LeftButton,
                        Qt::ControlModifier);
    test::sendMouse(*plot, QEvent::MouseButtonRelease, from - QPointF(0, 30), Qt::LeftButton, Qt::NoButton,
                    Qt::ControlModifier);
    EXPECT_EQ(observed(0, 0), before);
    EXPECT_EQ(undoEntries(), 0);
}

TEST_F(CurvePlotEditTest, ChargeabilityCurveDoesNotMove) {
    // A Ctrl drag on a kind 1 curve must change nothing and record no undo entry.
    const arofdoubleM before = observed(1, 0);
    const QPointF from = pointOf(1, 0, 2);
    test::sendMouse(*plot, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    test::sendMouse(*plot, QEvent::MouseMove, from - QPointF(0, 30), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    test::sendMouse(*plot, QEvent::MouseButtonRelease, from - QPointF(0, 30), Qt::LeftButton, Qt::NoButton,
                    Qt::ControlModifier);
    EXPECT_EQ(observed(1, 0), before);
    EXPECT_EQ(undoEntries(), 0);
}

TEST_F(CurvePlotEditTest, ObservedPointUnderAComputedOneStillTakesTheMenu) {
    // With computed values equal to observed ones, a computed point lies on every observed pixel;
    // the menu must still act on observed index 1 and set its weight to 0.
    st(0).computed[0][0] = st(0).observed[0][0];
    plot->FillComputed(0, true);
    plot->replot();
    menu(0, 0, 1, "Very bad point");
    EXPECT_EQ(weights(0, 0), (arofdoubleM{1, 0, 1, 1, 1, 1}));
}

TEST_F(CurvePlotEditTest, RightClickOnComputedCurveOrOutsideThePlot) {
    ChartSeries* computed = plot->curveSeries[2][0];
    // A right click on a computed point opens no popup, while one near the right edge, away from
    // the curves, opens exactly one.
    press(computed->pointPixel(0), Qt::RightButton);
    EXPECT_FALSE(dialogs.kinds().contains("popup"));
    press(QPointF(plot->width() - 2, plot->height() / 2), Qt::RightButton);
    ASSERT_EQ(dialogs.kinds().count("popup"), 1);
    EXPECT_EQ(dialogs.calls.back().kind, "popup");
}

TEST_F(CurvePlotEditTest, RightPressOnNeighbouringPlotMakesItsStationCurrentFirst) {
    // The plot shows station 1 while station 0 is current. The right press must first revisit
    // station 1 (the "goto 1 0" call), so that the popup and the grading act on station 1 only.
    plot.reset();
    plot = makePlot(1);
    project.currentStation = 0;
    recorder.calls.clear();
    dialogs.onPopup = [&](QMenu* m) {
        EXPECT_EQ(m, plot->pointMenu.data());
        EXPECT_EQ(project.currentStation, 1);
    };
    dialogs.popupAnswers.push_back("Bad point");
    press(plot->curveSeries[0][0]->pointPixel(0), Qt::RightButton);
    ASSERT_FALSE(recorder.calls.empty());
    EXPECT_EQ(recorder.calls.front(), "goto 1 0");
    EXPECT_EQ(st(1).weights[0][0][0], 0.5);
    EXPECT_EQ(st(0).weights[0][0][0], 1);
}

TEST_F(CurvePlotEditTest, EditDataThenCancelChangesNothing) {
    const auto before = st(0).observed;
    // Returning 0 from exec after a change in the editor must leave the observed data and the undo
    // record as they were.
    dialogs.onExec = [&](QDialog* d) {
        auto* form = static_cast<Tedidfrm*>(d);
        EXPECT_EQ(form->Series2->count(), 6);
        form->SetRowValue(1, "99");
        return 0;
    };
    menu(0, 1, 2, "Edit data");
    EXPECT_EQ(dialogs.kinds().count("exec"), 1);
    EXPECT_EQ(st(0).observed, before);
    // Nothing changed: nothing recorded for undo.
    EXPECT_EQ(undoEntries(), 0);
}

TEST_F(CurvePlotEditTest, EditDataApplyThenOkWritesTheEditorsOwnSpacings) {
    // Variant 1 shows "T" as the grid's MN header; it is set back to -1 once the menu returns.
    SetTemVariantForTests(1);
    Tedidfrm* seen = nullptr;
    dialogs.onExec = [&](QDialog* d) {
        auto* form = static_cast<Tedidfrm*>(d);
        seen = form;
        EXPECT_EQ(form->AdvStringGrid1->cell(2, 0), "T");
        EXPECT_FALSE(form->Chart1->leftAxis()->automatic());
        EXPECT_EQ(form->Chart1->leftAxis()->cornerTitlePos, 1);
        EXPECT_EQ(form->Chart1->bottomAxis()->cornerTitlePos, 4);
        // The editor draws its points one unit larger than the plot's curve.
        EXPECT_EQ(form->Series2->look().pointer.horizSize, plot->curveSeries[0][1]->look().pointer.horizSize + 1);
        // Exclude spacing index 1, apply: the plot's series loses that point.
        form->ToggleExcluded(1);
        QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
        EXPECT_EQ(observed(0, 1)[1], NoValueMarker);
        EXPECT_EQ(plot->curveSeries[0][1]->count(), 5);
        // Then a value of the point at spacing index 4 (row 5) and OK.
        EXPECT_TRUE(form->SetRowValue(5, "123"));
        QTest::mouseClick(form->SpeedButton9, Qt::LeftButton);
        return d->result();
    };
    menu(0, 1, 3, "Edit data");
    SetTemVariantForTests(-1);
    ASSERT_NE(seen, nullptr);
    // Hand-checked: curve 1 was 30, 60, 90, 120, 150, 180.
    EXPECT_EQ(observed(0, 1), (arofdoubleM{30, NoValueMarker, 90, 120, 123, 180}));
    EXPECT_EQ(observed(0, 0), (arofdoubleM{10, 20, 30, 40, 50, 60}));
    // The state before the apply and the one before OK's change (this route records nothing at
    // the visit that follows each).
    EXPECT_EQ(undoEntries(), 2);
    EXPECT_EQ(recorder.calls.back(), "goto 0 1");
    // Frees the editor form held in edidfrm once the test is done with it.
    delete edidfrm.data();
}

}  // namespace
}  // namespace quor
