/*
 * Exercises TModelChart on the shared station fixture. It covers the staircase series drawn from
 * each station's layers, in-place refreshes after a layer edit, and the layer marker. It also
 * covers the observed and computed curve series, axis fitting shared between linked charts, and
 * the axis-parameter menu. It ends with the looks written to and read from the settings file, and
 * mouse input on a chart with no profile. Most tests build a chart through makeChart, which gives
 * a chart that has been laid out, so pixel-to-value conversions refer to a real plot rectangle.
 */
#include "views/station/modelchart.h"

#include <QCoreApplication>
#include <QFile>

#include <cmath>
#include <memory>

#include "core/settings/inifile.h"
#include "test_support.h"
#include "ui/chart/lookmap.h"
#include "scripted_dialogs.h"
#include "station_fixture.h"

namespace quor {
namespace {

using test::StationViewTest;

// Adds a chart builder and an undo-record counter to the station view fixture; project, display
// and st() come from StationViewTest.
class ModelChartTest : public StationViewTest {
protected:
    // A chart on station s with everything filled, laid out at its built size.
    std::unique_ptr<TModelChart> makeChart(int s = 0, int index = 5) {
        // plotIndex is set before SetProfile and ShowStation. The default index is not 0, and
        // index 0 is the only one the settings test shows writing options.
        auto c = std::make_unique<TModelChart>(display);
        c->plotIndex = index;
        c->SetProfile(project);
        c->ShowStation(s);
        fill(*c);
        return c;
    }
    // The staircases are filled first with true and the curves after them. A replot gives the
    // chart a layout, and all three axes are fitted. The staircases are then refilled with false,
    // so their end points move from the pre-layout extremes (1e-10 and 1e10) to the laid-out plot
    // edges.
    void fill(TModelChart& c) {
        for (int slot = 0; slot < 2; ++slot) {
            // A slot kind of -1 means that slot has no parameter, so it gets neither staircase nor
            // curves.
            if (display.modelChartKinds[slot] != -1) c.FillModelSeries(display.modelChartKinds[slot], true);
            if (display.modelChartCurveKinds[slot] != -1) {
                c.FillObserved(display.modelChartCurveKinds[slot]);
                c.FillComputed(display.modelChartCurveKinds[slot], true);
            }
        }
        c.replot();
        // Axis 0 is the bottom axis, 1 the left and 2 the right, as the FitAxes tests below check.
        for (int a = 0; a < 3; ++a) c.FitAxes(a);
        c.replot();
        for (int slot = 0; slot < 2; ++slot)
            if (display.modelChartKinds[slot] != -1) c.FillModelSeries(display.modelChartKinds[slot], false);
        c.replot();
    }
    // Counts the undo slots in use, meaning those whose use counter is not negative.
    static int undoEntries() {
        int n = 0;
        for (int32_t u : project.undoRecord.useCounters) n += u >= 0;
        return n;
    }
};

// Three layers give four points. The x values are an outer end, the boundaries at 2 and 10, and
// the other outer end. Point i carries the value of layer i, and the last point repeats the last
// layer, so y(3) equals y(2) = 20.
TEST_F(ModelChartTest, StaircaseRunsFromEdgeToEdgeAndStartsAtExtremeValuesBeforeALayout) {
    auto c = std::make_unique<TModelChart>(display);
    c->SetProfile(project);
    c->ShowStation(0);
    c->FillModelSeries(0, true);
    ChartSeries* s = c->modelSeries[0];
    ASSERT_EQ(s->count(), 4);
    EXPECT_EQ(s->xValue(0), 1e-10);
    EXPECT_EQ(s->xValue(3), 1e10);
    EXPECT_EQ(s->xValue(1), 2);
    EXPECT_EQ(s->xValue(2), 10);
    EXPECT_EQ(s->yValue(0), 10);
    EXPECT_EQ(s->yValue(2), 20);
    EXPECT_EQ(s->yValue(3), 20);
    EXPECT_TRUE(s->stairs);
    // The outer end points are excluded from the x auto range, so the extreme placeholders 1e-10
    // and 1e10 never widen the bottom axis.
    EXPECT_TRUE(s->excludeFromXAuto);

    auto laid = makeChart();
    s = laid->modelSeries[0];
    const QRect r = laid->plotRect();
    EXPECT_NEAR(s->xValue(0), laid->bottomAxis()->pixelToValue(r.left()), 1e-9);
    // The right end is the larger value, so it gets a looser absolute tolerance than the left one.
    EXPECT_NEAR(s->xValue(3), laid->bottomAxis()->pixelToValue(r.right() + 1), 1e-6);
    // Drawn: the first point one pixel left of the plot, the last one right of it.
    EXPECT_EQ(s->pointPixel(0).x(), r.left() - 1);
    EXPECT_EQ(s->pointPixel(3).x(), r.right() + 1);
    ASSERT_EQ(laid->modelSeries[1]->count(), 4);
    // The second slot's staircase is plotted against the right axis, not the left one.
    EXPECT_EQ(laid->modelSeries[1]->vertAxis(), laid->rightAxis());
}

TEST_F(ModelChartTest, OneLayerModelIsOneStepAcrossThePlot) {
    // A single layer has one value, no thicknesses and one depth, which yields two points at the
    // same height spanning the plot.
    StationData& one = st(1);
    one.params[0] = {50};
    one.params[1] = {3};
    one.thickness.clear();
    one.depth = {100};
    auto c = makeChart(1);
    ChartSeries* s = c->modelSeries[0];
    ASSERT_EQ(s->count(), 2);
    EXPECT_EQ(s->yValue(0), 50);
    EXPECT_EQ(s->yValue(1), 50);
    EXPECT_LT(s->xValue(0), s->xValue(1));
    c->MarkModelLayer(0, 0);
    EXPECT_TRUE(c->cursorSeries->active());
    // A station with more layers rebuilds the staircase in place of an update.
    c->ShowStation(0);
    c->FillModelSeries(0, false);
    EXPECT_EQ(s->count(), 4);
}

// In RefreshEditedLayer, field 0 edits params[0], field 1 a thickness and field 2 a depth, as the
// checks in this test show. An edit to the last layer also moves the repeated last point.
TEST_F(ModelChartTest, RefreshEditedLayerMovesThePointsOfTheEdit) {
    auto c = makeChart();
    ChartSeries* s = c->modelSeries[0];
    const double x0 = s->xValue(0), x3 = s->xValue(3);
    st(0).params[0][2] = 30;
    c->RefreshEditedLayer(0, 0, 2);
    EXPECT_EQ(s->yValue(2), 30);
    EXPECT_EQ(s->yValue(3), 30);
    st(0).params[0][1] = 200;
    c->RefreshEditedLayer(0, 0, 1);
    EXPECT_EQ(s->yValue(1), 200);
    EXPECT_EQ(s->yValue(3), 30);
    // A thickness moves the layer's bottom and every boundary below; on both staircases.
    st(0).depth = {100, 103, 111};
    c->RefreshEditedLayer(0, 1, 0);
    EXPECT_EQ(s->xValue(1), 3);
    EXPECT_EQ(s->xValue(2), 11);
    EXPECT_EQ(c->modelSeries[1]->xValue(2), 11);
    EXPECT_EQ(s->xValue(0), x0);
    EXPECT_EQ(s->xValue(3), x3);
    // A depth moves its own boundary only.
    st(0).depth = {100, 104, 20};
    c->RefreshEditedLayer(0, 2, 1);
    EXPECT_EQ(s->xValue(1), 4);
    EXPECT_EQ(s->xValue(2), 11);
    // Beyond the model: nothing is written.
    c->RefreshEditedLayer(0, 0, 7);
    c->RefreshEditedLayer(0, 2, 9);
    EXPECT_EQ(s->count(), 4);
}

// The marker's y is the layer value. Its x is the geometric mean of the layer's two boundaries,
// using a plot edge for the outer layers. For example, the last layer spans boundary 10 to the
// right edge, so x = sqrt(10 * right).
TEST_F(ModelChartTest, MarkerSitsOnTheLayer) {
    auto c = makeChart();
    ChartSeries* s = c->modelSeries[0];
    c->MarkModelLayer(0, 9);  // beyond the last: the last
    ASSERT_EQ(c->cursorSeries->count(), 1);
    EXPECT_EQ(c->cursorSeries->yValue(0), 20);
    const double right = c->bottomAxis()->pixelToValue(c->plotRect().right() + 1);
    EXPECT_NEAR(c->cursorSeries->xValue(0), std::sqrt(10 * right), 1e-6 * std::sqrt(10 * right));
    c->MarkModelLayer(0, 0);
    const double left = c->bottomAxis()->pixelToValue(c->plotRect().left());
    EXPECT_NEAR(c->cursorSeries->xValue(0), std::sqrt(left * 2), 1e-9);
    EXPECT_EQ(c->cursorSeries->yValue(0), 10);
    // Slot 1 marks layer 1 of params[1], which has the value 5, and the marker moves to the right
    // axis.
    c->MarkModelLayer(1, 1);  // the right staircase: the marker goes to the right axis
    EXPECT_EQ(c->cursorSeries->vertAxis(), c->rightAxis());
    EXPECT_EQ(c->cursorSeries->yValue(0), 5);
    const double x = c->cursorSeries->xValue(0);
    // A slot of -1 leaves the marker where it was.
    c->MarkModelLayer(-1, 0);
    EXPECT_EQ(c->cursorSeries->xValue(0), x);
    EXPECT_FALSE(c->chartLegend()->entries().empty());
    // The marker series never gets a legend entry.
    for (ChartSeries* e : c->chartLegend()->entries()) EXPECT_NE(e, c->cursorSeries);
    (void)s;
}

TEST_F(ModelChartTest, CurvesFollowTheCurvePlotRulesAtTrueSpacings) {
    // One observed value is set to no value and one weight to zero, so the gap and the error-bar
    // rules can be checked.
    st(0).observed[0][1][0] = NoValueMarker;
    st(0).weights[0][0][1] = 0;
    auto c = makeChart();
    ASSERT_EQ(c->observedSeries[0].size(), 2u);
    EXPECT_TRUE(c->observedSeries[0][1]->title() == "ra_o2");
    EXPECT_TRUE(c->computedSeries[1][0]->title() == "ha_c");
    ChartSeries* o = c->observedSeries[0][1];
    EXPECT_EQ(o->count(), 5);
    // x is the spacing itself, not shifted.
    EXPECT_EQ(o->xValue(2), 10);  // no curve shift
    EXPECT_EQ(c->computedSeries[0][1]->count(), 5);
    ChartSeries* o0 = c->observedSeries[0][0];
    // With weight 0, the lower bar is 0.5 times the value, matching a half-width of (1 - w) / 2
    // times the value. The profile test's weight 0.5 gives 0.75 and 1.25 times the value in the
    // same way.
    EXPECT_DOUBLE_EQ(o0->errorLow.values[1], o0->yValue(1) * 0.5);
    EXPECT_EQ(o0->pointColor(2), ChartColorNone);
    EXPECT_EQ(o0->findValueList("ind3")->values[4], 4);
    // Computed = 1.1 x observed everywhere: 0.1 / 1.1 = 9.09 %.
    EXPECT_EQ(c->computedSeries[0][0]->label(0), "9.1");
}

TEST_F(ModelChartTest, FitAxesGivesLinkedChartsTheUnionWidenedByTheirModels) {
    // The third station's model reaches depth 400 from a top of 100, so its model spans 300. This
    // widens the shared bottom axis beyond the other two stations.
    project.profile.lineStations.push_back(test::makeStation("P3", 200, 1, 6));
    st(2).depth = {100, 150, 400};
    st(2).spacings = project.profile.sp;
    st(1).observed[1][0].assign(6, 0.0);
    st(1).params[1] = {0.5, 0.5, 0.5};
    display.modelChartCount = 3;
    auto a = makeChart(0), b = makeChart(1), c = makeChart(2);
    // Each chart links to the other two, so fitting on a alone sets the same limits on all three.
    a->linkedCharts = {b.get(), c.get()};
    b->linkedCharts = {a.get(), c.get()};
    c->linkedCharts = {a.get(), b.get()};
    a->FitAxes(0);
    for (TModelChart* x : {a.get(), b.get(), c.get()}) {
        EXPECT_EQ(x->bottomAxis()->look().storedMinimum, 1);
        EXPECT_EQ(x->bottomAxis()->look().storedMaximum, 300);  // 400 - 100 of the third station
    }
    a->FitAxes(1);
    EXPECT_EQ(c->leftAxis()->look().storedMaximum, a->leftAxis()->look().storedMaximum);
    // Repaints only when the limits change.
    for (TModelChart* x : {a.get(), b.get(), c.get()}) x->replot();
    int repaints = 0;
    QObject::connect(a.get(), &QCustomPlot::beforeReplot, [&] { ++repaints; });
    QObject::connect(b.get(), &QCustomPlot::beforeReplot, [&] { ++repaints; });
    QCoreApplication::processEvents();
    repaints = 0;
    a->FitAxes(0);
    a->FitAxes(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(repaints, 0);
    // The charts hold raw pointers to each other, so the links are cleared before the unique_ptrs
    // destroy the charts.
    a->linkedCharts = {nullptr, nullptr};
    b->linkedCharts = {nullptr, nullptr};
    c->linkedCharts = {nullptr, nullptr};
}

TEST_F(ModelChartTest, AllZeroChargeabilityGivesZeroToHalf) {
    display.modelChartKinds = {0, -1};
    // Slot 1, which uses the right axis, gets axis scale 1; with all chargeability values zero
    // there is no value range to fit.
    display.modelChartAxisScale = {0, 1};
    for (auto& v : st(0).observed[1][0]) v = 0;
    for (auto& v : st(0).computed[1][0]) v = 0;
    auto c = makeChart();
    // With no spread, the right axis is given the fixed range 0 to 0.5. Drawing then rounds the
    // maximum up to the axis step, here 1.
    c->FitAxes(2);
    EXPECT_EQ(c->rightAxis()->look().storedMinimum, 0);
    EXPECT_EQ(c->rightAxis()->look().storedMaximum, 0.5);
    c->replot();
    EXPECT_EQ(c->rightAxis()->minimum(), 0);
    EXPECT_NEAR(c->rightAxis()->maximum(), 1, 1e-12);  // rounded to the linear step
}

TEST_F(ModelChartTest, ChartMenuFollowsTheSlotKinds) {
    display.modelChartCount = 1;
    auto c = makeChart(0, 0);
    // The chart is registered as model chart 0 so the menu can reach it through the links.
    links.modelCharts[0] = c.get();
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scoped(dialogs);
    QStringList state;
    dialogs.onPopup = [&](QMenu* m) {
        state.clear();
        for (QAction* a : m->actions())
            state << (a->isSeparator() ? "-" : a->text() + (a->isChecked() ? "+" : "") + (a->isEnabled() ? "" : "!"));
    };
    // A double click opens the menu only when the mouse values fall outside the axis limits.
    c->mouseValues = {1e-6, 1e-6, 0};  // outside the limits
    c->DblClick();
    EXPECT_EQ(state, (QStringList{"Print preview", "Display legend", "Setup", "-", "Left axis Resistivity+",
                                  "Left axis Polarizability", "-", "Right axis Resistivity", "Right axis Polarizability+"}));
    // Inside both limits: nothing.
    c->mouseValues = {5, 50, 0};
    dialogs.calls.clear();
    c->DblClick();
    EXPECT_TRUE(dialogs.calls.empty());
    // The parameter of the other axis is refused.
    c->ChartMenuClick(5);
    EXPECT_EQ(display.modelChartKinds[0], 0);
    // No model parameter 1 at the station: its items are disabled.
    st(0).hasParamKind[1] = false;
    c->mouseValues = {1e-6, 1e-6, 0};
    c->DblClick();
    // Items 5 and 8 are the two polarizability entries; both are disabled once the station lacks
    // parameter kind 1.
    EXPECT_TRUE(state[5].endsWith("!"));
    EXPECT_TRUE(state[8].endsWith("!"));
    links.modelCharts[0] = nullptr;
}

TEST_F(ModelChartTest, RightAxisParameterCreatesTheStaircaseOnThisAndVisibleLinkedCharts) {
    display.modelChartKinds = {0, -1};
    display.modelChartCount = 2;
    // b is shown because only visible linked charts get the new staircase.
    auto a = makeChart(0, 0), b = makeChart(1, 1);
    links.modelCharts = {a.get(), b.get(), nullptr};
    a->linkedCharts = {b.get(), nullptr};
    b->linkedCharts = {a.get(), nullptr};
    b->show();
    ASSERT_EQ(a->modelSeries[1], nullptr);
    // Item 8 is "Right axis Polarizability". It sets slot 1 to kind 1 and builds its staircase
    // here and on b; the value 5 at y(1) is layer 1's value on b's station.
    a->ChartMenuClick(8);
    EXPECT_EQ(display.modelChartKinds[1], 1);
    ASSERT_NE(a->modelSeries[1], nullptr);
    ASSERT_NE(b->modelSeries[1], nullptr);
    EXPECT_EQ(a->modelSeries[1]->count(), 4);
    EXPECT_EQ(b->modelSeries[1]->yValue(1), 5);
    EXPECT_TRUE(a->rightAxis()->visible());
    EXPECT_EQ(a->modelSeries[1]->title(), "h");
    links.modelCharts = {nullptr, nullptr, nullptr};
    a->linkedCharts = {nullptr, nullptr};
    b->linkedCharts = {nullptr, nullptr};
}

TEST_F(ModelChartTest, OnlyChartZeroWritesOptionsAndLooksAndLooksSurviveStationChanges) {
    { auto c1 = makeChart(0, 1); }
    IniFile ini(SettingsFilePath());
    EXPECT_FALSE(ini.sectionExists("MCoptions3"));
    {
        auto c0 = makeChart(0, 0);
        // The look is changed on the series object, and switching stations must carry it over to
        // the rebuilt series.
        c0->observedSeries[0][0]->seriesLook().linePen.width = 4;
        // To a station with one curve of kind 0 and back: the look is kept.
        c0->ShowStation(1);
        c0->ShowStation(0);
        EXPECT_EQ(c0->observedSeries[0][0]->look().linePen.width, 4);
    }
    // Destroying chart 0 writes the options, the axes section and one look section per series,
    // including the marker series.
    EXPECT_EQ(ini.readString("MCoptions3", "LabelStyle", ""), "2");
    EXPECT_EQ(ini.readString("MCoptions3", "ShowWeights", ""), "1");
    EXPECT_TRUE(ini.sectionExists("3_mc_axes"));
    EXPECT_TRUE(ini.sectionExists("3MC_ms_0_serie"));
    EXPECT_TRUE(ini.sectionExists("3MC_os1_0_serie"));
    EXPECT_TRUE(ini.sectionExists("3MC_curs__serie"));
}

// A run on a resistivity-only project leaves the slot axes with the chart's default title font
// and no title; the parameter symbols of the next run are still drawn as Greek letters.
TEST_F(ModelChartTest, ParameterTitlesKeepTheSymbolFontWhateverAxisLookIsLoaded) {
    // The settings file must exist before a chart is constructed, because the constructor loads
    // the saved axis looks from it.
    ASSERT_TRUE(QFile::copy(QString::fromStdString(test::dataPath("settings/model_chart_axes.in")),
                            QString::fromStdString(SettingsFilePath())));
    struct Case {
        KindPair kinds;
        QString left, right;  // the titles as drawn
    };
    const Case cases[] = {
        {{0, 1}, QString(QChar(0x3C1)), QString(QChar(0x3B7))},
        {{1, 0}, QString(QChar(0x3B7)), QString(QChar(0x3C1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left.toStdString());
        display.modelChartKinds = c.kinds;
        // Both slot orders are tried, so each symbol is checked on the left and on the right axis.
        TModelChart chart(display);
        const ChartAxis* axes[2] = {chart.leftAxis(), chart.rightAxis()};
        const QString want[2] = {c.left, c.right};
        for (int slot = 0; slot < 2; ++slot) {
            const ChartFont& font = axes[slot]->look().titleFont;
            EXPECT_EQ(font.size, 8);  // the loaded look
            QString text = axes[slot]->title();
            // The stored title text is passed through the loaded title font, and the result is
            // compared with the wanted drawn title.
            ChartFontFor(font, text);
            EXPECT_EQ(text, want[slot]) << slot;
        }
    }
}

TEST_F(ModelChartTest, WithoutAProfileTheMouseDoesNothing) {
    // With no SetProfile call, a right press followed by a move must open no dialog, request no
    // station move and start no drag.
    TModelChart c(display);
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scoped(dialogs);
    test::sendMouse(c, QEvent::MouseButtonPress, QPointF(2, 2), Qt::RightButton, Qt::RightButton);
    test::sendMouse(c, QEvent::MouseMove, QPointF(20, 20), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_FALSE(recorder.dragging);
}

}  // namespace
}  // namespace quor
