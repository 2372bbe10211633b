// The station views driven by the real view framework: a layout of one curve plot and one model
// chart follows the current station, and a drag on the model chart edits the model.
#include <memory>

#include "app/views/viewrefresh.h"
#include "core/project/project.h"
#include "../../views/station/station_fixture.h"
#include "views/station/curveplot.h"
#include "views/station/modelchart.h"

namespace quor {
namespace {

// Forwards the view calls to the framework with the test's display state, as the program's host
// does with the main window's.
class FrameworkHost : public Host {
public:
    explicit FrameworkHost(DisplayState& display) : display(display) {}
    DisplayState& display;

    void gotoStation(int index, bool forced) override { GotoStation(project, display, index, forced); }
    void applyLayerParameterChange(int s, int f, EditMode m, int l, arofdoubleM& v) override {
        ApplyLayerParameterChange(project, display, s, f, m, l, v);
    }
    void updateStationViews(int s, StationViewUpdate flags) override { UpdateStationViews(project, display, s, flags); }
};

class StationFrameworkTest : public test::StationViewTest {
protected:
    FrameworkHost framework{display};
    std::unique_ptr<TModelChart> chart;
    std::unique_ptr<TMultiCurvePlot> plot;

    void SetUp() override {
        StationViewTest::SetUp();
        setHost(&framework);
        chart = std::make_unique<TModelChart>(display);
        plot = std::make_unique<TMultiCurvePlot>(display);
        project.modelCharts[0] = chart.get();
        project.curvePlots[0] = plot.get();
        AttachViewsToProfile(project, display);
        chart->replot();
        plot->replot();
    }
    void TearDown() override {
        chart.reset();
        plot.reset();
        StationViewTest::TearDown();
    }
};

TEST_F(StationFrameworkTest, ViewsFollowTheCurrentStation) {
    EXPECT_EQ(project.currentStation, 0);
    EXPECT_EQ(chart->station, 0);
    EXPECT_EQ(chart->plotIndex, 0);
    EXPECT_EQ(chart->modelSeries[0]->count(), 4);
    EXPECT_EQ(plot->curveSeries[0].size(), 2u);
    EXPECT_EQ(plot->curveSeries[0][0]->count(), 6);
    GotoStation(project, display, 1, false);
    EXPECT_EQ(chart->station, 1);
    EXPECT_EQ(plot->station, 1);
    EXPECT_EQ(plot->curveSeries[0].size(), 1u);
    EXPECT_EQ(chart->title()->lines, QStringList{"P2"});
}

TEST_F(StationFrameworkTest, DragOnTheModelChartEditsTheModelWithOneUndoEntry) {
    chart->resize(783, 324);
    chart->replot();
    for (int a = 0; a < 3; ++a) chart->FitAxes(a);
    chart->FillModelSeries(0, false);
    chart->replot();
    ChartSeries* s = chart->modelSeries[0];
    const QPointF at((chart->bottomAxis()->valueToPixel(s->xValue(1)) + chart->bottomAxis()->valueToPixel(s->xValue(2))) / 2,
                     chart->leftAxis()->valueToPixel(s->yValue(1)));
    int undoBefore = 0;
    for (int32_t u : project.undoRecord.useCounters) undoBefore += u >= 0;
    test::sendMouse(*chart, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    test::sendMouse(*chart, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    const QPointF to = at - QPointF(0, 15);
    test::sendMouse(*chart, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    const double target = chart->leftAxis()->pixelToValue(chart->mouseY);
    test::sendMouse(*chart, QEvent::MouseButtonRelease, QPointF(chart->mouseX, chart->mouseY), Qt::LeftButton, Qt::NoButton);
    EXPECT_NEAR(st(0).params[0][1], target, target * 0.05);
    EXPECT_GT(st(0).params[0][1], 100);
    EXPECT_EQ(s->yValue(1), st(0).params[0][1]);
    int undoAfter = 0;
    for (int32_t u : project.undoRecord.useCounters) undoAfter += u >= 0;
    EXPECT_EQ(undoAfter, undoBefore + 1);
    EXPECT_EQ(project.activeLayer, 1);
    EXPECT_TRUE(chart->cursorSeries->active());
}

}  // namespace
}  // namespace quor

#include "core/files/opendata.h"
#include "modelling/engine_registration.h"
#include "test_support.h"

namespace quor {
namespace {

TEST_F(StationFrameworkTest, ViewsShowAnOpenedFile) {
    RegisterModellingEngine();
    ASSERT_TRUE(OpenDataFile(0, test::dataPath("open/four_stations.qlf")));
    ASSERT_GE(project.profile.lineStations.size(), 2u);
    project.modelCharts[0] = chart.get();
    project.curvePlots[0] = plot.get();
    AttachViewsToProfile(project, display);
    GotoStation(project, display, 1, false);
    chart->replot();
    plot->replot();
    const StationData& s = project.profile.lineStations[1];
    EXPECT_EQ(plot->curveSeries[0].size(), s.observed[0].size());
    EXPECT_GE(plot->curveSeries[0][0]->count(), 3);
    EXPECT_FALSE(plot->curveSeries[2][0]->label(0).isEmpty());
    ASSERT_NE(chart->modelSeries[0], nullptr);
    EXPECT_EQ(chart->modelSeries[0]->count(), s.layerCount() + 1);
    if (qEnvironmentVariableIsSet("QUOR_STATION_PICTURES")) {
        chart->renderToImage(chart->size()).save(qEnvironmentVariable("QUOR_STATION_PICTURES") + "/modelchart.png");
        plot->renderToImage(plot->size()).save(qEnvironmentVariable("QUOR_STATION_PICTURES") + "/curveplot.png");
    }
}

}  // namespace
}  // namespace quor
