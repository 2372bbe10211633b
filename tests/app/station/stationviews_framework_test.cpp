// The station views driven by the real view framework: a layout of one curve plot and one model
// chart follows the current station, and a drag on the model chart edits the model.
#include <QApplication>
#include <QDialog>
#include <QTest>

#include <memory>

#include "app/views/shelledits.h"
#include "app/views/viewrefresh.h"
#include "core/project/project.h"
#include "../../views/station/station_fixture.h"
#include "core/project/modelundo.h"
#include "scripted_dialogs.h"
#include "views/station/curveeditor.h"
#include "views/station/curveplot.h"
#include "views/station/modelchart.h"
#include "views/station/datatable.h"
#include "views/station/modeltableform.h"

namespace quor {
namespace {

// Forwards the core's view calls to the framework with the test's display state, as the
// program's host does with the main window's.
class FrameworkHost : public Host {
public:
    // Keeps a reference to the display, which must outlive this host; the fixture's base owns it.
    explicit FrameworkHost(DisplayState& display) : display(display) {}
    DisplayState& display;

    // Forwards to the framework's GotoStation with the global project and this host's display.
    void gotoStation(int index, bool forced) override { GotoStation(project, display, index, forced); }
    void updateStationViews(int s, StationViewUpdate flags) override { UpdateStationViews(project, display, s, flags); }
};

// The views ask the shell's own edit route and find each other through its registry.
class StationFrameworkTest : public test::StationViewTest {
protected:
    // Built from the base fixture's display, which the base class constructs before this member.
    FrameworkHost framework{display};
    // The shell's edit route for the same display; the boundary test checks its drag state.
    ShellEdits edits{&display};
    std::unique_ptr<TModelChart> chart;
    std::unique_ptr<TMultiCurvePlot> plot;

    void SetUp() override {
        StationViewTest::SetUp();
        // The host and the view links are set before any view is created, so the new views find
        // them.
        setHost(&framework);
        setViewLinks(&viewRegistry());
        chart = std::make_unique<TModelChart>(display);
        plot = std::make_unique<TMultiCurvePlot>(display);
        // The views are put in slot 0 of the registry before attaching, so AttachViewsToProfile
        // can reach them.
        viewRegistry().modelCharts[0] = chart.get();
        viewRegistry().curvePlots[0] = plot.get();
        AttachViewsToProfile(project, display);
        chart->replot();
        plot->replot();
    }
    void TearDown() override {
        // The views are destroyed before the registry is cleared and the host is unset, so no view
        // is left pointing at a removed host.
        chart.reset();
        plot.reset();
        viewRegistry().clear();
        setHost(nullptr);
        StationViewTest::TearDown();
    }
    // Counts the undo entries whose use counter is non-negative; the tests compare this count
    // before and after an action.
    static int undoEntries() {
        int n = 0;
        for (int32_t u : project.undoRecord.useCounters) n += u >= 0;
        return n;
    }
};

TEST_F(StationFrameworkTest, ViewsFollowTheCurrentStation) {
    EXPECT_EQ(project.currentStation, 0);
    EXPECT_EQ(chart->station, 0);
    EXPECT_EQ(chart->plotIndex, 0);
    EXPECT_EQ(chart->modelSeries[0]->count(), 4);
    EXPECT_EQ(plot->curveSeries[0].size(), 2u);
    EXPECT_EQ(plot->curveSeries[0][0]->count(), 6);
    // Moving to station 1 through the framework updates both views; that station has one curve,
    // and the chart's title names it.
    GotoStation(project, display, 1, false);
    EXPECT_EQ(chart->station, 1);
    EXPECT_EQ(plot->station, 1);
    EXPECT_EQ(plot->curveSeries[0].size(), 1u);
    EXPECT_EQ(chart->title()->lines, QStringList{"P2"});
}

TEST_F(StationFrameworkTest, DragOnTheModelChartEditsTheModelWithOneUndoEntry) {
    chart->resize(783, 324);
    chart->replot();
    // Fitting the three axes and refilling the model series before the replot fixes the pixel
    // mapping that the positions below use.
    for (int a = 0; a < 3; ++a) chart->FitAxes(a);
    chart->FillModelSeries(0, false);
    chart->replot();
    ChartSeries* s = chart->modelSeries[0];
    // The point lies midway between points 1 and 2 at point 1's value, on that layer's segment.
    const QPointF at((chart->bottomAxis()->valueToPixel(s->xValue(1)) + chart->bottomAxis()->valueToPixel(s->xValue(2))) / 2,
                     chart->leftAxis()->valueToPixel(s->yValue(1)));
    int undoBefore = 0;
    for (int32_t u : project.undoRecord.useCounters) undoBefore += u >= 0;
    // The move without a button lets the chart find what lies under the pointer before the press.
    test::sendMouse(*chart, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    test::sendMouse(*chart, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    const QPointF to = at - QPointF(0, 15);
    test::sendMouse(*chart, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    // The target is read from the chart's own mouseY, the position it registered, so it matches
    // what the release applies.
    const double target = chart->leftAxis()->pixelToValue(chart->mouseY);
    test::sendMouse(*chart, QEvent::MouseButtonRelease, QPointF(chart->mouseX, chart->mouseY), Qt::LeftButton, Qt::NoButton);
    // The value lands within 5 % of the target, and the series shows exactly the stored value.
    EXPECT_NEAR(st(0).params[0][1], target, target * 0.05);
    EXPECT_GT(st(0).params[0][1], 100);
    EXPECT_EQ(s->yValue(1), st(0).params[0][1]);
    int undoAfter = 0;
    for (int32_t u : project.undoRecord.useCounters) undoAfter += u >= 0;
    // The whole drag adds one undo entry and makes layer 1 the active layer.
    EXPECT_EQ(undoAfter, undoBefore + 1);
    EXPECT_EQ(project.activeLayer, 1);
    EXPECT_TRUE(chart->cursorSeries->active());
}

TEST_F(StationFrameworkTest, BoundaryDragOnTheModelChartIsOneUndoStep) {
    chart->resize(783, 324);
    chart->replot();
    for (int a = 0; a < 3; ++a) chart->FitAxes(a);
    chart->FillModelSeries(0, false);
    chart->replot();
    ChartSeries* s = chart->modelSeries[0];
    auto pixel = [&](int i) {
        return QPointF(chart->bottomAxis()->valueToPixel(s->xValue(i)), chart->leftAxis()->valueToPixel(s->yValue(i)));
    };
    // The boundary at the top of layer 2, half way up its step.
    const QPointF at(pixel(2).x(), (pixel(1).y() + pixel(2).y()) / 2);
    const double depthBefore = st(0).depth[2];
    const int before = undoEntries();
    test::sendMouse(*chart, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    // Hit kind 1 is the boundary, which the press then drags.
    ASSERT_EQ(chart->hitKind, 1);
    test::sendMouse(*chart, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    // Three moves of 6 pixels each push the boundary 18 pixels to the right, which raises
    // depth[2].
    for (double dx : {6.0, 12.0, 18.0})
        test::sendMouse(*chart, QEvent::MouseMove, at + QPointF(dx, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(undoEntries(), before);  // nothing recorded while the button is held
    test::sendMouse(*chart, QEvent::MouseButtonRelease, at + QPointF(18, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_GT(st(0).depth[2], depthBefore);
    EXPECT_EQ(undoEntries(), before + 1);
    EXPECT_FALSE(edits.dragging());
    // Undo brings the boundary back.
    UndoRedo(project.undoRecord, -1);
    // One undo restores the depth as it was before the press.
    EXPECT_EQ(st(0).depth[2], depthBefore);
}

TEST_F(StationFrameworkTest, EditDataApplyIsOneUndoStep) {
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scoped(dialogs);
    plot->resize(783, 324);
    for (int a = 0; a < 3; ++a) plot->UpdateAxes(a);
    plot->replot();
    ChartSeries* series = plot->curveSeries[0][0];
    const QPointF point = series->pointPixel(1);
    int beforeApply = -1, afterApply = -1;
    dialogs.onExec = [&](QDialog* d) {
        auto* form = static_cast<Tedidfrm*>(d);
        // Row 1 is excluded before Apply, so Apply has a change to record.
        form->ToggleExcluded(1);
        beforeApply = undoEntries();
        QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
        afterApply = undoEntries();
        // Returning 0 closes the editor as cancelled; the values applied before stay.
        return 0;  // then Cancel: the applied values stay
    };
    dialogs.popupAnswers.push_back("Edit data");
    test::sendMouse(*plot, QEvent::MouseButtonPress, point, Qt::RightButton, Qt::RightButton);
    test::sendMouse(*plot, QEvent::MouseButtonRelease, point, Qt::RightButton, Qt::NoButton);
    ASSERT_GE(beforeApply, 0);
    EXPECT_EQ(afterApply, beforeApply + 1);
    EXPECT_TRUE(IsMissing(st(0).observed[0][0][1]));
    // The plot shows the curve without the excluded point.
    EXPECT_EQ(plot->curveSeries[0][0]->count(), 5);
    // The editor form is deleted here, so none outlives the test.
    delete edidfrm.data();
}

// Apply and then OK with nothing changed in between is one step: one UnDo brings back the curve
// as it was before the editor opened, one ReDo the edited one.
TEST_F(StationFrameworkTest, EditDataApplyThenOkIsOneUndoStep) {
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scoped(dialogs);
    plot->resize(783, 324);
    for (int a = 0; a < 3; ++a) plot->UpdateAxes(a);
    plot->replot();
    const arofdoubleM original = st(0).observed[0][0];
    int opened = -1;  // the record once the editor is open
    dialogs.onExec = [&](QDialog* d) {
        auto* form = static_cast<Tedidfrm*>(d);
        opened = undoEntries();
        form->ToggleExcluded(1);
        // Row 3 of the editor is the curve's index 2, while ToggleExcluded(1) acts on index 1.
        EXPECT_TRUE(form->SetRowValue(3, "77"));
        QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
        QTest::mouseClick(form->SpeedButton9, Qt::LeftButton);
        return d->result();
    };
    dialogs.popupAnswers.push_back("Edit data");
    const QPointF point = plot->curveSeries[0][0]->pointPixel(1);
    test::sendMouse(*plot, QEvent::MouseButtonPress, point, Qt::RightButton, Qt::RightButton);
    test::sendMouse(*plot, QEvent::MouseButtonRelease, point, Qt::RightButton, Qt::NoButton);
    const arofdoubleM edited = st(0).observed[0][0];
    ASSERT_TRUE(IsMissing(edited[1]));
    ASSERT_EQ(edited[2], 77);
    ASSERT_GE(opened, 0);
    // Apply and then OK, with nothing changed in between, add one entry in total.
    EXPECT_EQ(undoEntries(), opened + 1);
    UndoRedo(project.undoRecord, -1);
    EXPECT_EQ(st(0).observed[0][0], original);
    UndoRedo(project.undoRecord, +1);
    EXPECT_EQ(st(0).observed[0][0], edited);
    // There is nothing newer to redo, so the curve stays as edited.
    UndoRedo(project.undoRecord, +1);  // nothing newer
    EXPECT_EQ(st(0).observed[0][0], edited);
    delete edidfrm.data();
}

// "Delete point" on the model chart, UnDo, ReDo: the point is deleted again.
TEST_F(StationFrameworkTest, ModelChartDeletePointUndoRedo) {
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scoped(dialogs);
    chart->resize(783, 324);
    chart->replot();
    const arofdoubleM before = st(0).observed[0][0];
    ChartSeries* o = chart->observedSeries[0][0];
    ASSERT_NE(o, nullptr);
    const int shown = o->count();
    // A right click on point 2 of the first observed series selects it for the point menu.
    chart->ClickSeries(o, 2, Qt::RightButton, Qt::NoModifier, 10, 10);
    chart->PointMenuClick(12);  // "Delete point"
    const arofdoubleM deleted = st(0).observed[0][0];
    ASSERT_NE(deleted, before);
    EXPECT_EQ(chart->observedSeries[0][0]->count(), shown - 1);
    UndoRedo(project.undoRecord, -1);
    EXPECT_EQ(st(0).observed[0][0], before);
    UndoRedo(project.undoRecord, +1);
    EXPECT_EQ(st(0).observed[0][0], deleted);
}

// Opening "Edit data" and leaving it without a change records nothing: the steps to undo and to
// redo stay as they were.
TEST_F(StationFrameworkTest, EditDataCancelledLeavesUndoAndRedoAsTheyWere) {
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scoped(dialogs);
    plot->resize(783, 324);
    for (int a = 0; a < 3; ++a) plot->UpdateAxes(a);
    plot->replot();
    // A step to redo: a deletion undone.
    const arofdoubleM original = st(0).observed[0][0];
    DataEdit deletion;
    // One change that writes NoValueMarker into an observed value, recorded before it is applied.
    deletion.changes = {{0, 0, 0, 1, DataField::Observed, NoValueMarker}};
    deletion.recordBefore = true;
    deletion.revisit = 0;
    edits.applyDataEdit(deletion);
    const arofdoubleM deleted = st(0).observed[0][0];
    ASSERT_NE(deleted, original);
    // Undoing the deletion leaves one step to redo, which the editor must not drop.
    UndoRedo(project.undoRecord, -1);
    ASSERT_EQ(st(0).observed[0][0], original);
    // The record's counters and cursor are kept so the two runs below can be compared with them.
    const auto counters = project.undoRecord.useCounters;
    const int32_t cursor = project.undoRecord.cursor;
    for (int answer : {0, 1}) {  // cancelled, then OK without a change
        SCOPED_TRACE(answer);
        bool opened = false;
        dialogs.onExec = [&](QDialog*) {
            opened = true;
            return answer;
        };
        dialogs.popupAnswers.push_back("Edit data");
        const QPointF point = plot->curveSeries[0][0]->pointPixel(1);
        test::sendMouse(*plot, QEvent::MouseButtonPress, point, Qt::RightButton, Qt::RightButton);
        test::sendMouse(*plot, QEvent::MouseButtonRelease, point, Qt::RightButton, Qt::NoButton);
        ASSERT_TRUE(opened);
        EXPECT_EQ(st(0).observed[0][0], original);
        EXPECT_EQ(project.undoRecord.useCounters, counters);
        EXPECT_EQ(project.undoRecord.cursor, cursor);
    }
    // The redo still returns the deletion, so neither opening of the editor dropped the step.
    UndoRedo(project.undoRecord, +1);
    EXPECT_EQ(st(0).observed[0][0], deleted);
    delete edidfrm.data();
}

// A value typed into a locked cell of the model table is refused and changes nothing, so it
// records no step: after locking a cell, two refused values and a window opened from the table's
// menu, one UnDo frees the cell again.
TEST_F(StationFrameworkTest, RefusedValuesInALockedTableCellAreNoUndoSteps) {
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scoped(dialogs);
    TableFormContent table;
    TDataTable* grid = table.DataTable1;
    viewRegistry().dataTable = grid;
    grid->SetProfile(project);
    grid->SetStation(0);
    grid->RefreshTable();
    table.resize(520, 360);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    const double value = st(0).params[0][1];
    // The cell rectangle is moved from grid to viewport coordinates for the clicks.
    const QPoint cell = grid->cellRect(1, 2).center() - grid->viewport()->geometry().topLeft();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    // The double click locks the cell, which the next assert confirms.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    ASSERT_TRUE(st(0).paramFixed[0][1]);
    // Both keys that end the editor are tried; neither lets the typed value through.
    for (const Qt::Key end : {Qt::Key_Return, Qt::Key_Tab}) {
        grid->setCurrentCell(1, 2);
        QTest::keyClick(grid, Qt::Key_5);  // typing starts the cell's editor
        ASSERT_NE(grid->cellEditor(), nullptr);
        QTest::keyClicks(grid->cellEditor(), "5");
        QTest::keyClick(grid->cellEditor(), end);
        QApplication::processEvents();
        EXPECT_EQ(st(0).params[0][1], value);
    }
    dialogs.onExec = [](QDialog*) { return int(QDialog::Rejected); };
    table.action("Options1")->trigger();
    // One undo reverts the lock itself. The refused values and the dialog therefore added no
    // entries after it.
    UndoRedo(project.undoRecord, -1);
    EXPECT_FALSE(st(0).paramFixed[0][1]);
    EXPECT_EQ(st(0).paramLimits[0][1], complex{});
    // Cleared because the table is destroyed at the end of the test.
    viewRegistry().dataTable = nullptr;
}

}  // namespace
}  // namespace quor

#include "core/files/opendata.h"
#include "modelling/engine_registration.h"
#include "test_support.h"

namespace quor {
namespace {

TEST_F(StationFrameworkTest, ViewsShowAnOpenedFile) {
    // The modelling engine is registered before the file is opened.
    RegisterModellingEngine();
    ASSERT_TRUE(OpenDataFile(0, test::dataPath("open/four_stations.qlf")));
    ASSERT_GE(project.profile.lineStations.size(), 2u);
    // The views are registered and attached again after the file is opened, then moved to station
    // 1.
    viewRegistry().modelCharts[0] = chart.get();
    viewRegistry().curvePlots[0] = plot.get();
    AttachViewsToProfile(project, display);
    GotoStation(project, display, 1, false);
    chart->replot();
    plot->replot();
    const StationData& s = project.profile.lineStations[1];
    EXPECT_EQ(plot->curveSeries[0].size(), s.observed[0].size());
    EXPECT_GE(plot->curveSeries[0][0]->count(), 3);
    EXPECT_FALSE(plot->curveSeries[2][0]->label(0).isEmpty());
    ASSERT_NE(chart->modelSeries[0], nullptr);
    // The model series has one point more than the station has layers.
    EXPECT_EQ(chart->modelSeries[0]->count(), s.layerCount() + 1);
    // Images are saved only when this environment variable names a folder; the checks do not
    // depend on them.
    if (qEnvironmentVariableIsSet("QUOR_STATION_PICTURES")) {
        chart->renderToImage(chart->size()).save(qEnvironmentVariable("QUOR_STATION_PICTURES") + "/modelchart.png");
        plot->renderToImage(plot->size()).save(qEnvironmentVariable("QUOR_STATION_PICTURES") + "/curveplot.png");
    }
}

}  // namespace
}  // namespace quor
