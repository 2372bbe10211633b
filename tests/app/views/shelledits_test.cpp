// The shell's edit route: data edits applied to the project with the undo rule each asks for,
// the drag rule for data edits, the layer selection, and the refresh that follows a data edit.
#include "app/views/shelledits.h"

#include <gtest/gtest.h>

#include "core/project/modelundo.h"
#include "view_fixture.h"

// The undo record's "slots" share their name with a keyword macro of Qt, which this test does not use.
#undef slots

namespace quor::test {
namespace {

class ShellEditsTest : public ViewFixture {
protected:
    void SetUp() override {
        build(10);
        display.modelChartCount = 3;
        display.curvePlotCount = 3;
        display.modelChartKinds = {0, -1};
        display.modelChartCurveKinds = {0, -1};
        display.curvePlotKinds = {0, -1};
        display.pseudoSectionKinds = {0, -1};
        display.modelSectionKinds = {0, -1};
        display.profileChartKinds = {0, -1};
        profiles[0]->dataKind = 0;
        pseudos[0]->dataKind = 0;
        place(4, 5);
        PushUndo(project.undoRecord);  // the arrival at station 5
    }
    const arofdoubleM& observed(int s) { return lineStation(s).observed[0][0]; }
    static PointChange observedAt(int s, int point, double value) {
        return {s, 0, 0, point, DataField::Observed, value};
    }
};

TEST_F(ShellEditsTest, InstallsItselfAsTheViewsRoute) { EXPECT_EQ(&editRoute(), &edits); }

TEST_F(ShellEditsTest, EditDataApplyIsOneUndoStepThatVisitsTheStationAgain) {
    const int before = undoCounter();
    DataEdit edit;
    edit.changes = {observedAt(5, 1, 95), observedAt(5, 3, NoValueMarker), observedAt(5, 9, 1)};  // 9: no such point
    edit.revisit = 5;
    log.clear();
    edits.applyDataEdit(edit);
    EXPECT_EQ(observed(5), (arofdoubleM{100, 95, 80, NoValueMarker}));
    EXPECT_EQ(undoCounter(), before + 1);
    // Every view refilled its curves (observed and computed) before the forced visit.
    EXPECT_TRUE(log.has("cp1 observed 0"));
    EXPECT_TRUE(log.has("cp1 computed 0 1"));
    EXPECT_TRUE(log.has("mc1 observed 0"));
    EXPECT_TRUE(log.has("pc0 build"));
    EXPECT_TRUE(log.has("ps0 image"));
    EXPECT_TRUE(log.has("grid station 5"));
    // Undo gives the data back.
    UndoRedo(project.undoRecord, -1);
    EXPECT_EQ(observed(5), (arofdoubleM{100, 90, 80, 70}));
}

TEST_F(ShellEditsTest, DeletionRecordsTheStateBeforeAndGradingRecordsNothing) {
    const int before = undoCounter();
    DataEdit grade;
    grade.changes = {{5, 0, 0, 2, DataField::Weight, 0.5}};
    grade.refreshKind = 0;
    grade.observedOnly = true;
    log.clear();
    edits.applyDataEdit(grade);
    EXPECT_EQ(lineStation(5).weights[0][0][2], 0.5);
    EXPECT_EQ(undoCounter(), before);
    EXPECT_TRUE(log.has("cp0 observed 0"));
    EXPECT_FALSE(log.has("cp0 computed"));  // weights only: nothing to recompute
    EXPECT_FALSE(log.has("ps0"));
    DataEdit deletion;
    deletion.changes = {observedAt(5, 0, NoValueMarker), {5, 0, 0, 0, DataField::Computed, NoValueMarker}};
    deletion.recordBefore = true;
    edits.applyDataEdit(deletion);
    EXPECT_EQ(undoCounter(), before + 1);
    EXPECT_TRUE(IsMissing(observed(5)[0]));
    EXPECT_TRUE(IsMissing(lineStation(5).computed[0][0][0]));
    // The recorded state is the one before the deletion.
    const undo& u = project.undoRecord;
    int newest = -1;
    for (int i = 0; i < UndoSlotCount; ++i)
        if (u.useCounters[static_cast<size_t>(i)] == u.cursor) newest = i;
    ASSERT_GE(newest, 0);
    EXPECT_EQ(u.slots[static_cast<size_t>(newest)].observed[0][0][0], 100);
}

TEST_F(ShellEditsTest, DataEditsOfADragAreOneStepAtItsEndAndLeaveTheRefreshToTheView) {
    const int before = undoCounter();
    edits.beginDrag();
    for (double v : {110.0, 120.0}) {
        DataEdit move;
        move.changes = {observedAt(5, 0, v), observedAt(5, 1, v - 10)};
        move.refresh = false;
        log.clear();
        edits.applyDataEdit(move);
        EXPECT_TRUE(log.calls.empty());
    }
    EXPECT_EQ(undoCounter(), before);
    edits.refreshCurves(-1, false);
    edits.endDrag();
    EXPECT_EQ(undoCounter(), before + 1);
    EXPECT_EQ(observed(5)[0], 120);
    // A drag whose edits reached no datum records nothing.
    edits.beginDrag();
    DataEdit nothing;
    nothing.changes = {observedAt(42, 0, 1)};
    edits.applyDataEdit(nothing);
    edits.endDrag();
    EXPECT_EQ(undoCounter(), before + 1);
}

// A boundary dragged on a section: every move is applied, the drag is one undo step at its end.
TEST_F(ShellEditsTest, LayerEditsOfADragAreOneStepAtItsEnd) {
    const int before = undoCounter();
    edits.beginDrag();
    for (double t : {6.0, 7.0, 8.0}) {
        arofdoubleM values = lineStation(5).thickness;
        values[0] = t;
        edits.applyLayerEdit(5, 0, EditMode::WChangeThickness, 0, values);
    }
    EXPECT_EQ(undoCounter(), before);
    edits.endDrag();
    EXPECT_EQ(undoCounter(), before + 1);
    EXPECT_DOUBLE_EQ(lineStation(5).thickness[0], 8);
    UndoRedo(project.undoRecord, -1);
    EXPECT_DOUBLE_EQ(lineStation(5).thickness[0], 5);
}

// A command that replaces another station's model records that station, not the current one.
TEST_F(ShellEditsTest, RecordingAnotherStationKeepsTheCurrentOne) {
    const int before = undoCounter();
    edits.recordStationUndo(3);
    EXPECT_EQ(undoCounter(), before + 1);
    EXPECT_EQ(project.currentStation, 5);
    for (int s = 0; s < UndoSlotCount; ++s)
        if (project.undoRecord.useCounters[static_cast<size_t>(s)] == before + 1) {
            EXPECT_EQ(project.undoRecord.slots[static_cast<size_t>(s)].stationIndex, 3);
        }
}

TEST_F(ShellEditsTest, SelectingALayerMarksItOnTheActiveChart) {
    project.activeField = 0;
    log.clear();
    edits.selectLayer(2);
    EXPECT_EQ(project.activeLayer, 2);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"mc1 mark 0 2"}));
}

TEST_F(ShellEditsTest, NavigationAndModelRefreshGoThroughTheRefreshRoutines) {
    const int before = undoCounter();
    edits.gotoStation(7, false);
    EXPECT_EQ(project.currentStation, 7);
    EXPECT_EQ(undoCounter(), before + 1);
    lineStation(7).params[0][0] = 8;
    edits.updateStationViews(7, {true, true, true, true});
    EXPECT_EQ(lineStation(7).computed[0][0][0], 8);
}

TEST_F(ShellEditsTest, RecalcAndRedrawObservedOnlyLeavesComputedCurvesAndPseudoSections) {
    display.curvePlotCount = 1;
    display.modelChartCount = 1;
    display.curvePlotKinds = {0, 1};
    display.modelChartCurveKinds = {0, 1};
    profiles[1]->dataKind = 1;
    profiles[0]->dataKind = 0;
    pseudos[0]->dataKind = 0;
    log.clear();
    RecalcAndRedraw(project, display, -1, true);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"cp0 observed 0", "cp0 observed 1", "mc0 observed 0",
                                                   "mc0 observed 1", "pc0 build", "pc1 build"}));
    log.clear();
    RecalcAndRedraw(project, display, 1, false);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"cp0 observed 1", "cp0 computed 1 1", "mc0 observed 1",
                                                   "mc0 computed 1 1", "pc1 build"}));
    log.clear();
    RecalcAndRedraw(project, display, 0, false);
    EXPECT_TRUE(log.has("ps0 image"));  // the pseudo-section of the kind is filled anew
}

}  // namespace
}  // namespace quor::test
