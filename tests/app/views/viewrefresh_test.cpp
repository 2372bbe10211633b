/*
 * Exercises how the app's station views follow navigation, model refreshes, layer edits and
 * pseudo-section fills. Each test sets up a line of stations and logging views through the
 * fixture, then checks the call strings they log, the project's current station, layer and charts,
 * and the undo counter. Log entries name a view kind and slot, then the call. Tests call
 * place(first chart station, current station) and then log.clear() before the call under test, so
 * the log holds only that call's effects.
 */
#include "app/views/viewrefresh.h"

#include <gtest/gtest.h>

#include "core/project/modelundo.h"
#include "view_fixture.h"

namespace quor::test {
namespace {

// Three model charts and three curve plots side by side; in the kind arrays a -1 leaves that
// slot's view unused, so sections exist only in slot 0.
class Navigation : public ViewFixture {
protected:
    void SetUp() override {
        // Ten stations, so 0..9 are the valid targets and 10 is already out of range.
        build(10);
        display.modelChartCount = 3;
        display.curvePlotCount = 3;
        display.modelChartKinds = {0, -1};
        display.modelChartCurveKinds = {0, -1};
        display.curvePlotKinds = {0, -1};
        display.pseudoSectionKinds = {0, -1};
        display.modelSectionKinds = {0, -1};
        display.profileChartKinds = {-1, 0};
    }
};

// One navigation case: which station to go to, where the linked charts must start afterwards,
// which chart then shows the target, and whether the charts were filled again.
struct ScrollCase {
    int target;
    int first;   // station of chart 0 afterwards
    int active;  // chart of the target
    bool refilled;
};

// After place(4, 5) the charts show 4, 5, 6. Target 6 or 4 is already shown, so nothing scrolls.
// Target 7 scrolls to 5, 6, 7, leaving it in the last chart (active 2). Target 2 scrolls to 2, 3,
// 4, leaving it in chart 0.
TEST_F(Navigation, LinkedChartsScrollOnlyWhenTheStationIsNotShown) {
    for (const ScrollCase& c : {ScrollCase{6, 4, 2, false}, ScrollCase{7, 5, 2, true}, ScrollCase{2, 2, 0, true},
                                ScrollCase{4, 4, 0, false}}) {
        SCOPED_TRACE(c.target);
        place(4, 5);
        log.clear();
        GotoStation(project, display, c.target, false);
        EXPECT_EQ(project.currentStation, c.target);
        EXPECT_EQ(project.activeModelChart, c.active);
        EXPECT_EQ(project.activeCurvePlot, c.active);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(charts[k]->station, c.first + k);
            EXPECT_EQ(plots[k]->station, c.first + k);
            // Only the active chart and plot take the second title colour; every other slot keeps
            // the first.
            EXPECT_EQ(charts[k]->titleColor, k == c.active ? 0x0000FF : 0xFF0000);
            EXPECT_EQ(plots[k]->titleColor, k == c.active ? 0x0000FF : 0xFF0000);
        }
        // Each refill call is counted exactly, so a scroll that refills twice, or refills without
        // a scroll, fails.
        EXPECT_EQ(log.count("mc0 fillmodel 0 1"), c.refilled ? 1 : 0);
        EXPECT_EQ(log.count("mc2 observed 0"), c.refilled ? 1 : 0);
        EXPECT_EQ(log.count("cp1 unzoom"), c.refilled ? 1 : 0);
        EXPECT_EQ(log.count("cp0 axes"), c.refilled ? 2 : 0);
        EXPECT_EQ(log.count("mc0 fit"), c.refilled ? 2 : 0);
        EXPECT_EQ(log.count("mc1 show"), c.refilled ? 1 : 0);
        EXPECT_TRUE(log.has("mc" + num(c.active) + " mark"));
        // Every view follows the station.
        EXPECT_TRUE(log.has("pc0 current " + num(c.target)));
        EXPECT_TRUE(log.has("ms0 current " + num(c.target)));
        // The station that was current before the call gets one highlight value and the new target
        // another, so the old highlight is cleared as well as the new one set.
        EXPECT_TRUE(log.has("ms0 highlight 5 16777215"));
        EXPECT_TRUE(log.has("ms0 highlight " + num(c.target) + " 255"));
        EXPECT_TRUE(log.has("ps0 markers " + num(c.target)));
        EXPECT_TRUE(log.has("grid station " + num(c.target)));
        EXPECT_TRUE(log.has("mt P" + num(c.target)));
        EXPECT_FALSE(log.has("ms1"));  // slot 1 of the sections is not in use
    }
}

// Going to the current station without force is a no-op: no view call and no undo entry. With
// force the whole visit runs again and records one undo entry.
TEST_F(Navigation, CurrentStationWithoutForceDoesNothingWithForceRunsAgain) {
    place(4, 5);
    const int before = undoCounter();
    GotoStation(project, display, 5, false);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(undoCounter(), before);
    GotoStation(project, display, 5, true);
    EXPECT_TRUE(log.has("grid station 5"));
    EXPECT_TRUE(log.has("mc1 mark"));
    EXPECT_EQ(undoCounter(), before + 1);
    // Fixture stations lie 50 apart, so station 5 stands at 250.
    EXPECT_EQ(h->statusPanels[5], "Station: P5, position 250, 3 layers");
}

// Negative and past-the-end indexes are ignored with and without force. A valid target is also
// ignored while an inversion runs. Nothing is clamped: activeLayer keeps its -1 and the status
// handler sees no call.
TEST_F(Navigation, IgnoredIndexesAndCallsDuringAnInversionChangeNothing) {
    place(4, 5);
    project.activeLayer = -1;
    for (int target : {-1, -2, 10, 99}) {
        GotoStation(project, display, target, false);
        GotoStation(project, display, target, true);
    }
    inversionRunning = true;
    GotoStation(project, display, 7, true);
    inversionRunning = false;
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(project.currentStation, 5);
    EXPECT_EQ(project.activeLayer, -1);
    EXPECT_TRUE(h->calls.empty());
}

// Station 7 gets a two-layer model, so the requested layer 4 is brought down to 1, its last layer.
// The chart no longer showing the current station hides its mark.
TEST_F(Navigation, ActiveLayerIsKeptInsideTheNewStationsModel) {
    place(4, 5);
    // The first list holds parameter 0 per layer, the third the thicknesses.
    lineStation(7) = makeModelStation({10, 20}, {}, {3}, 0.0, "P7");
    lineStation(7).linePos = 350;  // where the line's station 7 stands
    project.activeLayer = 4;
    project.activeField = 0;
    GotoStation(project, display, 7, false);
    EXPECT_EQ(project.activeLayer, 1);
    EXPECT_TRUE(log.has("mc2 mark 0 1"));
    EXPECT_TRUE(log.has("mc0 hidemark"));
}

// Status and table captions are built from the station's name, position and layer count in the
// language selected by the global language value.
TEST_F(Navigation, StationTextsInBothLanguages) {
    StationData s = makeModelStation({1, 2, 3, 4}, {}, {1, 1, 1}, 0.0, "P1");
    s.linePos = 150;
    language = 0;
    EXPECT_EQ(StationStatusText(s), "Station: P1, position 150, 4 layers");
    language = 1;
    EXPECT_EQ(StationStatusText(s), "Станция: P1, позиция 150, 4 слоев");
    language = 0;
    // A chainage with rounding noise is shown as the position it is.
    for (const auto& [pos, text] : {std::pair<double, const char*>{1e-13, "0"}, {-1e-13, "0"}, {24.999999999999996, "25"},
                                    {12.5, "12.5"}, {0.30000000000000004, "0.3"}}) {
        s.linePos = pos;
        EXPECT_EQ(StationStatusText(s), std::string("Station: P1, position ") + text + ", 4 layers") << pos;
    }
    s.hasDataKind = {true, true};
    s.kindMisfit = {9.0909, 100};
    // Only kinds with data are listed: 9.0909 is shown with one decimal as 9.1 and 100 as 100,
    // joined by a slash.
    EXPECT_EQ(ModelTableCaption(s), "Model table Err=9.1/100%");
}

// The engine's misfit hook is replaced with a counter, so the test can tell a recomputed misfit
// (42) from the stored one (7).
TEST_F(Navigation, ForcedVisitShowsTheMisfitOfTheDataAsTheyAreNow) {
    build(3, 1);
    int misfitCalls = 0;
    engine().computeStationMisfit = [&](StationData& st) {
        ++misfitCalls;
        st.kindMisfit = {42.0, NoValueMarker};
    };
    project.profile.lineStations[1].kindMisfit = {7.0, NoValueMarker};
    GotoStation(project, display, 2, false);  // a plain visit keeps the stored misfit
    EXPECT_EQ(misfitCalls, 0);
    GotoStation(project, display, 1, false);
    // Kind 1 holds NoValueMarker, so the caption shows only the kind 0 value.
    EXPECT_EQ(table.Caption(), "Model table Err=7%");
    GotoStation(project, display, 1, true);  // after a data edit
    EXPECT_EQ(misfitCalls, 1);
    EXPECT_EQ(project.profile.lineStations[1].kindMisfit[0], 42.0);
    EXPECT_EQ(table.Caption(), "Model table Err=42%");
}

// With no curve plots the model charts still scroll. From charts at 4, 5, 6 the target 9 moves
// them to 7, 8, 9, and no curve-plot call is logged.
TEST_F(Navigation, ChartsOfALayoutWithoutCurvePlotsAreLeftAlone) {
    display.curvePlotCount = 0;
    display.curvePlotKinds = {-1, -1};
    viewRegistry().curvePlots = {};
    place(4, 5);
    GotoStation(project, display, 9, false);
    EXPECT_EQ(charts[0]->station, 7);
    EXPECT_EQ(project.activeModelChart, 2);
    EXPECT_EQ(log.count("cp"), 0);
}

// ---- UpdateStationViews ----

struct UpdateCase {
    const char* name;
    StationViewUpdate flags;
    bool modelChanged;
    int computes;
    bool refreshed;  // grid, sections and charts
    const char* series;
    bool fitted;
};

// The cases show a computation only when the model really changed and recompute is set. A changed
// model without recompute (inversion improves) is redrawn from what is stored. With the first flag
// off, an unchanged model refreshes nothing.
TEST_F(Navigation, UpdateArgumentSetsGiveTheirCalls) {
    const UpdateCase cases[] = {
        {"whole-model command", {true, true, true, true}, true, 1, true, "mc1 fillmodel 0 1", true},
        {"model table", {true, false, true, true}, true, 1, true, "mc1 fillmodel 0 0", true},
        {"undo, boundaries, MT", {true, true, true, false}, false, 0, true, "mc1 fillmodel 0 1", true},
        {"inversion improves", {true, false, false, false}, true, 0, true, "mc1 fillmodel 0 0", false},
        {"inversion ends", {true, false, true, true}, false, 0, true, "mc1 fillmodel 0 0", true},
        {"summary closes", {true, false, true, false}, false, 0, true, "mc1 fillmodel 0 0", true},
        {"nothing changed", {false, true, true, true}, false, 0, false, "", false},
        {"changed without refreshAlways", {false, true, true, true}, true, 1, true, "mc1 fillmodel 0 1", true},
    };
    double value = 30;
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        place(4, 5);
        computeCount = 0;
        // A fresh value each pass makes the model differ from its last snapshot. Otherwise
        // CheckModelChanged syncs the snapshot, so the update sees no change.
        if (c.modelChanged) lineStation(5).params[0][1] = ++value;
        else CheckModelChanged(lineStation(5));
        log.clear();
        grid.station = 5;
        UpdateStationViews(project, display, 5, c.flags);
        EXPECT_EQ(computeCount, c.computes);
        EXPECT_EQ(log.has("grid refresh"), c.refreshed);
        EXPECT_EQ(log.has("ms0 column 5"), c.refreshed);
        EXPECT_EQ(log.has("ms1 column 5"), c.refreshed);  // every existing section
        if (c.refreshed) {
            EXPECT_TRUE(log.has(c.series));
        }
        // place(4, 5) puts station 5 in chart 1, so slots 0 and 2 must stay untouched.
        EXPECT_EQ(log.count("mc0 fillmodel") + log.count("mc2 fillmodel"), 0);  // only the chart of the station
        EXPECT_EQ(log.has("mc1 fit 0"), c.fitted);
        EXPECT_EQ(log.has("mc1 mark"), c.refreshed);
        // Curves are redrawn when recomputed or not asked to recompute.
        const bool redrawn = !c.flags.recompute || c.computes > 0;
        EXPECT_EQ(log.has("mc1 computed 0 0"), redrawn);
        EXPECT_EQ(log.has("cp1 computed 0 0"), redrawn);
        EXPECT_EQ(log.has("pc0 update 5"), redrawn);
        if (redrawn) {
            EXPECT_EQ(table.caption.rfind("Model table Err=", 0), 0u);
        }
    }
}

// Recomputing at station 5 updates its status panel and table caption. At station 6, which is not
// current, the computed curve changes but the caption keeps station 5's value. An out-of-range
// index must simply return.
TEST_F(Navigation, RecomputedMisfitIsShownForTheCurrentStationOnly) {
    place(4, 5);
    lineStation(5).params[0][0] = 7;
    UpdateStationViews(project, display, 5, {true, true, true, true});
    EXPECT_EQ(lineStation(5).computed[0][0][0], 7);
    EXPECT_EQ(h->statusPanels[3], "1");
    EXPECT_EQ(table.caption, "Model table Err=1%");
    lineStation(6).params[0][0] = 8;
    UpdateStationViews(project, display, 6, {true, true, true, true});
    EXPECT_EQ(lineStation(6).computed[0][0][0], 8);
    EXPECT_EQ(table.caption, "Model table Err=1%");
    UpdateStationViews(project, display, 42, {true, true, true, true});  // ignored
}

// ---- layer edits through the edit route (ApplyLayerParameterChange) ----

TEST_F(Navigation, ParameterSetToItsPresentValueRedrawsOnlyTheGrid) {
    // values carries the whole parameter column. Writing layer 1's present 10 back changes
    // nothing, so only the grid's edited cell is redrawn.
    place(4, 5);
    const int before = undoCounter();
    arofdoubleM values{100, 10, 1000};
    edits.applyLayerEdit(5, 0, EditMode::WChangeParam, 1, values);
    EXPECT_EQ(computeCount, 0);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"grid edited 0 0 1"}));
    EXPECT_EQ(undoCounter(), before);  // nothing changed, nothing to undo
}

// Rewriting the present thickness redraws the layer in the grid, chart and section. It skips the
// computation, so the misfit panel stays empty.
TEST_F(Navigation, ThicknessSetToItsPresentValueRedrawsTheLayerWithoutRecomputing) {
    place(4, 5);
    arofdoubleM values{5, 20};
    edits.applyLayerEdit(5, 0, EditMode::WChangeThickness, 1, values);
    EXPECT_EQ(computeCount, 0);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"grid edited 0 1 1", "mc1 edited 0 1 1", "mc1 fit 0", "mc1 mark 0 1",
                                                   "ms0 edited 5 1 1"}));
    EXPECT_TRUE(h->statusPanels[3].empty());
}

// With limits 1..50 on layer 1, the value 80 is stored as 50. The computed model snapshot holds
// that 50 too.
TEST_F(Navigation, ValueAboveTheLimitIsStoredAtTheLimitAndComputed) {
    place(4, 5);
    lineStation(5).paramLimits[0][1] = {1, 50};
    arofdoubleM values{0, 80, 0};
    edits.applyLayerEdit(5, 0, EditMode::WChangeParam, 1, values);
    EXPECT_EQ(lineStation(5).params[0][1], 50);
    EXPECT_EQ(computeCount, 1);
    EXPECT_EQ(lineStation(5).computedModel.params[0][1], 50);
    EXPECT_TRUE(log.has("mc1 computed 0 0"));
    EXPECT_TRUE(log.has("mc1 edited 0 0 1"));
    EXPECT_TRUE(log.has("mc1 fit 1"));
    EXPECT_TRUE(log.has("ms0 edited 5 0 1"));
    EXPECT_EQ(table.caption, "Model table Err=1%");
}

// A chart and section set to draw parameter 1 still take thickness edits, because a boundary moves
// in every parameter. A parameter-0 edit reaches only views of parameter 0.
TEST_F(Navigation, ThicknessEditReachesChartsThatDrawTheOtherParameter) {
    place(4, 5);
    display.modelChartKinds = {-1, 1};
    display.modelSectionKinds = {-1, 1};  // the only section sits in slot 0
    arofdoubleM values{8, 20};
    edits.applyLayerEdit(5, 0, EditMode::WChangeThickness, 0, values);
    EXPECT_EQ(computeCount, 1);
    EXPECT_TRUE(log.has("mc1 edited 0 1 0"));
    EXPECT_TRUE(log.has("ms0 edited 5 1 0"));
    EXPECT_FALSE(log.has("ms1 edited"));
    // A parameter-0 edit does not reach those charts.
    log.clear();
    arofdoubleM rho{150, 10, 1000};
    edits.applyLayerEdit(5, 0, EditMode::WChangeParam, 0, rho);
    EXPECT_FALSE(log.has("mc1 edited"));
    EXPECT_TRUE(log.has("ms0 edited 5 0 0"));  // sections by their own parameter (0 by default)
}

// Each drag step computes and redraws only the edited layer, without a full refill. The undo entry
// is written once, at endDrag.
TEST_F(Navigation, ADragIsOneUndoStepRecordedAtItsEnd) {
    place(4, 5);
    // Records the pre-drag model, so undo has a state to go back to.
    PushUndo(project.undoRecord);  // the arrival at the station
    const int before = undoCounter();
    edits.beginDrag();
    for (double v : {110.0, 120.0, 130.0}) {
        arofdoubleM values{v, 10, 1000};
        log.clear();
        computeCount = 0;
        edits.applyLayerEdit(5, 0, EditMode::WChangeParam, 0, values);
        EXPECT_EQ(computeCount, 1);  // one response per drag step
        EXPECT_EQ(log.count("grid edited"), 1);
        EXPECT_EQ(log.count("grid refresh"), 0);  // only the edited layer
        EXPECT_EQ(log.count("mc1 fillmodel"), 0);
    }
    EXPECT_EQ(undoCounter(), before);
    edits.endDrag();
    EXPECT_EQ(undoCounter(), before + 1);
    // The step holds the model at the end of the drag; undo goes back to before it.
    UndoRedo(project.undoRecord, -1);
    EXPECT_EQ(lineStation(5).params[0][0], 100);
    UndoRedo(project.undoRecord, +1);
    EXPECT_EQ(lineStation(5).params[0][0], 130);
}

// Depth and thickness edits mix within one drag and still give one step. The last thickness edit
// (4) is what remains.
TEST_F(Navigation, ABoundaryDragIsOneUndoStep) {
    place(4, 5);
    const int before = undoCounter();
    edits.beginDrag();
    for (double depth : {6.0, 7.0, 8.0}) {
        arofdoubleM values{0, depth, 25};
        edits.applyLayerEdit(5, 0, EditMode::WChangeDepth, 1, values);
    }
    for (double thickness : {3.0, 4.0}) {
        arofdoubleM values{thickness, 20};
        edits.applyLayerEdit(5, 0, EditMode::WChangeThickness, 0, values);
    }
    EXPECT_EQ(undoCounter(), before);
    edits.endDrag();
    EXPECT_EQ(undoCounter(), before + 1);
    EXPECT_EQ(lineStation(5).thickness[0], 4);
    // A second end, or an end without a begin, records nothing more.
    edits.endDrag();
    EXPECT_EQ(undoCounter(), before + 1);
}

// Outside a drag every accepted edit is its own step. A drag whose every edit was refused ends
// without a step, and a repeated beginDrag does not nest.
TEST_F(Navigation, EditsOutsideADragAreOneStepEachAndADragOfRefusedEditsNone) {
    place(4, 5);
    const int before = undoCounter();
    for (double v : {110.0, 120.0}) {
        arofdoubleM values{v, 10, 1000};
        edits.applyLayerEdit(5, 0, EditMode::WChangeParam, 0, values);
    }
    EXPECT_EQ(undoCounter(), before + 2);
    // A second begin does not open a second drag.
    edits.beginDrag();
    edits.beginDrag();
    inversionRunning = true;  // every edit of this drag is refused
    arofdoubleM values{150, 10, 1000};
    edits.applyLayerEdit(5, 0, EditMode::WChangeParam, 0, values);
    inversionRunning = false;
    edits.endDrag();
    EXPECT_EQ(undoCounter(), before + 2);
    EXPECT_FALSE(edits.dragging());
    EXPECT_EQ(lineStation(5).params[0][0], 120);
}

// Each call is refused: field 2, layer -1, an unhandled mode, layer 7 beyond three layers, station
// 40 beyond the line, and an edit during an inversion. Model, undo count and log stay as they
// were.
TEST_F(Navigation, EditsThatCarryNothingChangeNothing) {
    place(4, 5);
    const int before = undoCounter();
    arofdoubleM values{1, 2, 3};
    edits.applyLayerEdit(5, 2, EditMode::WChangeParam, 0, values);
    edits.applyLayerEdit(5, 0, EditMode::WChangeParam, -1, values);
    edits.applyLayerEdit(5, 0, EditMode::WUser1, 0, values);
    edits.applyLayerEdit(5, 0, EditMode::WChangeParam, 7, values);
    edits.applyLayerEdit(40, 0, EditMode::WChangeParam, 0, values);
    inversionRunning = true;  // edits while an inversion runs are refused
    edits.applyLayerEdit(5, 0, EditMode::WChangeParam, 0, values);
    inversionRunning = false;
    EXPECT_EQ(lineStation(5).params[0], (arofdoubleM{100, 10, 1000}));
    EXPECT_EQ(undoCounter(), before);
    EXPECT_TRUE(log.calls.empty());
}

// An edit on a station that is not current first navigates there: charts scroll to 6, 7, 8,
// leaving 8 in chart 2. Values past the layer count do not stop the edit of layer 0.
TEST_F(Navigation, EditOnAnotherStationMakesItCurrentFirst) {
    place(4, 5);
    arofdoubleM values{0, 0, 0, 0, 0, 0, 0, 0, 0};
    values[0] = 55;
    edits.applyLayerEdit(8, 0, EditMode::WChangeParam, 0, values);
    EXPECT_EQ(project.currentStation, 8);
    EXPECT_EQ(lineStation(8).params[0][0], 55);
    EXPECT_EQ(project.activeModelChart, 2);
    EXPECT_TRUE(log.has("mc2 edited 0 0 0"));
}

// The first check sees a difference from the empty snapshot and copies the model into
// computedModel, so the next check is false. Depths are not compared; parameter or thickness
// changes are.
TEST(ModelChange, ComparesParametersAndThicknessesNotDepths) {
    StationData s = makeModelStation({1, 2}, {0.1, 0.2}, {4});
    EXPECT_TRUE(CheckModelChanged(s));
    EXPECT_FALSE(CheckModelChanged(s));
    s.depth[1] = 99;
    EXPECT_FALSE(CheckModelChanged(s));
    s.params[1][0] = 0.3;
    EXPECT_TRUE(CheckModelChanged(s));
    EXPECT_EQ(s.computedModel.params[1][0], 0.3);
    s.thickness.push_back(1);
    EXPECT_TRUE(CheckModelChanged(s));
}

// ---- FillPseudoSection ----

class PseudoFill : public ViewFixture {
protected:
    // Spacings 10, 2, 10, 5 repeat 10. Station 0 lacks its first value, station 1 has all four,
    // and station 2 has no data kind.
    void SetUp() override {
        build(3);
        display.pseudoSectionKinds = {0, -1};
        pseudos[0]->dataKind = 0;
        pseudos[1]->dataKind = -1;
        project.profile.sp = {10, 2, 10, 5};
        lineStation(0).observed[0] = {{NoValueMarker, 20, 30, 50}};
        lineStation(1).observed[0] = {{11, 21, 31, 51}};
        lineStation(2).hasDataKind = {false, false};
    }
    RecPseudoSection& ps() { return *pseudos[0]; }
};

// Station 0 gives points at spacings 2, 5, 10 with values 20, 50, 30; the missing first 10 gives
// way to the second. Station 1 gives 21, 51, 11, where the first 10 wins. Points start at index 1,
// so six points make pointCount 7. The first and last point of each station column are flagged.
TEST_F(PseudoFill, RepeatedSpacingsGiveOnePointAndColumnsAreFlaggedAtBothEnds) {
    ps().pointCount = 7;
    ps().subIndex = 2;
    ps().axisMode = 1;
    FillPseudoSection(project, display, 0, 2, 1);
    // Sorted spacings 2, 5, 10 (index 0), 10 (index 2).
    ASSERT_EQ(ps().pointCount, 7);
    const auto& p = ps().points;
    // Station 0: first 10 missing, the second 10 gives the point.
    EXPECT_EQ(p[1].y, 2);
    EXPECT_EQ(p[1].value, 20);
    EXPECT_TRUE(p[1].first);
    EXPECT_FALSE(p[2].flag);
    EXPECT_EQ(p[3].value, 30);
    EXPECT_TRUE(p[3].flag);
    // Station 1: both present, only the first gives a point.
    EXPECT_EQ(p[4].x, 50);
    EXPECT_EQ(p[6].value, 11);
    EXPECT_TRUE(p[4].flag);
    EXPECT_TRUE(p[6].flag);
    EXPECT_FALSE(p[5].flag);
    // Station 2 has no values: its mark names it all the same.
    EXPECT_EQ(ps().stationMarks, (arofcomplexM{{0, 2}, {50, 2}, {100, 2}}));
    EXPECT_EQ(ps().subIndex, 0);
    EXPECT_EQ(ps().axisMode, 0);
    EXPECT_TRUE(ps().logScale);
    EXPECT_TRUE(ps().shown);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"ps0 image", "ps0 triangulate 0", "ps0 levels", "ps0 contours",
                                                   "ps0 redraw", "ps0 image"}));
}

// dataScale 1 gives linear here. Once userMax sets a manual limit, a change of the kind's default
// scale no longer changes the section.
TEST_F(PseudoFill, ScaleFollowsTheKindsDefaultOnlyWithAutomaticLimits) {
    dataScale = {1, 1};
    FillPseudoSection(project, display, 0, 0, 0);
    EXPECT_FALSE(ps().logScale);
    ps().userMax = 500;
    dataScale = {0, 1};
    FillPseudoSection(project, display, 0, 0, 0);
    EXPECT_FALSE(ps().logScale);
    EXPECT_TRUE(log.has("ps0 triangulate 1"));  // the count changed from the first fill
}

// Only station 0 has data, so the section is reset to its single placeholder point with no
// triangles and just redrawn.
TEST_F(PseudoFill, FewerThanTwoStationsEmptyTheSectionWithoutDrawing) {
    lineStation(1).hasDataKind = {false, false};
    ps().triangleCount = 12;
    FillPseudoSection(project, display, 0, 0, 0);
    EXPECT_EQ(ps().pointCount, 1);
    EXPECT_EQ(ps().triangleCount, 0);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"ps0 image"}));
}

// No section shows kind 1, so nothing is logged. When both sections show kind 0, the last one gets
// the points and the first is left at the single placeholder point.
TEST_F(PseudoFill, NoSectionOfTheKindDoesNothingAndTheLastOfTheKindIsFilled) {
    FillPseudoSection(project, display, 1, 0, 0);
    EXPECT_TRUE(log.calls.empty());
    pseudos[1]->dataKind = 0;
    FillPseudoSection(project, display, 0, 0, 0);
    EXPECT_EQ(ps().pointCount, 1);
    EXPECT_EQ(pseudos[1]->pointCount, 7);
}

}  // namespace
}  // namespace quor::test

namespace quor::test {
namespace {

// Attaching starts at station 0, layer 0 and no field, and puts chart k on station k. Only two
// curve plots are shown. The middle chart links to its neighbours, and each section takes its
// slot's parameter and scale from paramScale. Section 1 joins slot 0's level scale, but not its
// margins. On a line switch the sections keep their own scale.
TEST_F(Navigation, AttachHandsTheLineToEveryViewAndFillsTheCharts) {
    display.modelChartCount = 3;
    display.curvePlotCount = 2;
    display.pseudoSectionKinds = {0, -1};
    display.modelSectionKinds = {0, 1};
    display.profileChartKinds = {0, -1};
    paramScale = {0, 1};
    sections[1]->joinedSlot = 0;
    project.activeLayer = 3;
    AttachViewsToProfile(project, display);
    EXPECT_EQ(project.currentStation, 0);
    EXPECT_EQ(project.activeLayer, 0);
    EXPECT_EQ(project.activeField, -1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(charts[k]->station, k);
        EXPECT_EQ(log.count("mc" + num(k) + " show " + num(k)), 1);
        EXPECT_EQ(log.count("mc" + num(k) + " fillmodel 0 1"), 1);
        EXPECT_TRUE(charts[k]->shown);
    }
    EXPECT_EQ(plots[1]->station, 1);
    EXPECT_FALSE(plots[2]->shown);
    EXPECT_EQ(log.count("cp1 computed 0 1"), 1);
    EXPECT_EQ(charts[0]->titleColor, 0x0000FF);
    EXPECT_EQ(charts[1]->linkedCharts, (std::array<ModelChartView*, 2>{charts[0].get(), charts[2].get()}));
    EXPECT_EQ(pseudos[0]->dataKind, 0);
    EXPECT_TRUE(log.has("ps0 load "));
    EXPECT_TRUE(log.has("ps0 triangulate 1"));
    EXPECT_TRUE(log.has("pc0 build"));
    EXPECT_EQ(sections[0]->parameter, 0);
    EXPECT_TRUE(sections[0]->logScale);
    EXPECT_EQ(sections[1]->parameter, 1);
    EXPECT_FALSE(sections[1]->logScale);
    EXPECT_TRUE(sections[1]->joinedLevelScale);
    EXPECT_FALSE(sections[0]->joinedMargins);
    EXPECT_TRUE(log.has("ms1 current 0"));
    EXPECT_TRUE(log.has("grid profile"));
    EXPECT_EQ(table.caption.rfind("Model table Err=", 0), 0u);
    // A line switch keeps the sections' own scales.
    sections[1]->logScale = true;
    display.lineSwitching = true;
    AttachViewsToProfile(project, display);
    EXPECT_TRUE(sections[1]->logScale);
}

}  // namespace
}  // namespace quor::test
