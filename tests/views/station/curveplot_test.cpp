/*
 * Tests for the multi-curve station plot, built on a shared station fixture that supplies the
 * project, the display settings, the links between plots and a call recorder. Each test builds a
 * plot with makePlot and checks the result through the plot's curve series, axes, legend, menus
 * and settings file. Series slots 0 and 1 hold the observed curves of the two kinds, slots 2 and 3
 * the computed curves, and slot 4 a spare series. Only plot index 0 writes its options and looks
 * to the settings when destroyed, so tests pick indexes to control what is written and what is
 * read back.
 */
#include "views/station/curveplot.h"

#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QWheelEvent>

#include <cmath>
#include <limits>
#include <memory>

#include "ui/chart/charttools.h"
#include "core/numerics/numtext.h"
#include "core/settings/inifile.h"
#include "views/station/curvefill.h"
#include "scripted_dialogs.h"
#include "station_fixture.h"

namespace quor {
namespace {

using test::StationViewTest;

class CurvePlotTest : public StationViewTest {
protected:
    // Builds a plot in the order the plot needs: the profile first so the series exist, then the
    // station (false keeps existing series), then both kinds of observed and computed data, then
    // each of the three axes from the filled data, and a replot last so that pixel positions are
    // valid.
    std::unique_ptr<TMultiCurvePlot> makePlot(int index = 0, int stationIndex = 0) {
        auto plot = std::make_unique<TMultiCurvePlot>(display);
        plot->plotIndex = index;
        plot->SetProfile(project);
        plot->ShowStation(stationIndex, false);
        plot->FillObserved(0);
        plot->FillObserved(1);
        plot->FillComputed(0, true);
        plot->FillComputed(1, true);
        for (int a = 0; a < 3; ++a) plot->UpdateAxes(a);
        plot->replot();
        return plot;
    }
};

// Kind 0 has two curves at station 0, so its titles get the suffixes 1 and 2. Kind 1 has a single
// curve, so its titles carry no number.
TEST_F(CurvePlotTest, TitlesNumberTheCurvesOnlyWhenThereAreTwo) {
    auto plot = makePlot();
    ASSERT_EQ(plot->curveSeries[0].size(), 2u);
    ASSERT_EQ(plot->curveSeries[1].size(), 1u);
    EXPECT_TRUE(plot->curveSeries[0][0]->title().endsWith("a_o1"));
    EXPECT_TRUE(plot->curveSeries[0][1]->title().endsWith("a_o2"));
    EXPECT_TRUE(plot->curveSeries[2][1]->title().endsWith("a_c2"));
    EXPECT_TRUE(plot->curveSeries[1][0]->title().endsWith("a_o"));
    EXPECT_TRUE(plot->curveSeries[3][0]->title().endsWith("a_c"));
    EXPECT_EQ(plot->title()->lines, QStringList{"P1 100/0"});
    // The spare series: inactive, empty, listed in the legend.
    ASSERT_EQ(plot->curveSeries[4].size(), 2u);
    // The spare series is in the legend but unchecked and holds no points.
    EXPECT_FALSE(plot->curveSeries[4][0]->active());
    EXPECT_EQ(plot->curveSeries[4][0]->count(), 0);
    const auto entries = plot->chartLegend()->entries();
    EXPECT_NE(std::find(entries.begin(), entries.end(), plot->curveSeries[4][0]), entries.end());
    EXPECT_FALSE(plot->chartLegend()->checked(plot->curveSeries[4][0]));
}

// ShowStation without the rebuild flag reuses series while the curve count matches. With the flag
// true, it always builds new ones.
TEST_F(CurvePlotTest, SeriesAreKeptWhileTheCurveCountIsUnchanged) {
    auto plot = makePlot();
    ChartSeries* first = plot->curveSeries[1][0];
    QPointer<ChartSeries> firstAlive(first);
    plot->ShowStation(1, false);  // kind 1 has one curve at both stations
    EXPECT_EQ(plot->curveSeries[1][0], first);
    EXPECT_FALSE(firstAlive.isNull());
    EXPECT_EQ(plot->curveSeries[0].size(), 1u);
    EXPECT_EQ(plot->title()->lines, QStringList{"P2 150/1"});
    plot->ShowStation(-1, false);  // ignored
    EXPECT_EQ(plot->station, 1);
    plot->ShowStation(1, true);
    // A new series (compared by life, not by address: a new one may reuse the old address).
    EXPECT_TRUE(firstAlive.isNull());
}

TEST_F(CurvePlotTest, MissingValuesAreSkippedOnBothCurves) {
    // Observed point 2 and computed point 4 of kind 1 are missing. The observed curve keeps 5 of
    // its 6 points. The computed curve drops both positions and keeps 4, as the count below shows.
    st(0).observed[1][0][2] = NoValueMarker;
    st(0).computed[1][0][4] = NoValueMarker;
    auto plot = makePlot();
    EXPECT_EQ(plot->curveSeries[1][0]->count(), 5);
    EXPECT_EQ(plot->curveSeries[3][0]->count(), 4);
    for (int i = 0; i < plot->curveSeries[3][0]->count(); ++i) EXPECT_FALSE(IsMissing(plot->curveSeries[3][0]->yValue(i)));
}

TEST_F(CurvePlotTest, WeightsGiveErrorBarsAndTheIndexLists) {
    // Without MN the six points stay in one unbroken series, so every point index lines up with
    // the weight index.
    project.profile.hasMn = false;
    const double weights[] = {1, 0.5, 0, -1, 3, 1};
    for (int p = 0; p < 6; ++p) st(0).weights[1][0][p] = weights[p];
    auto plot = makePlot();
    ChartSeries* s = plot->curveSeries[1][0];
    ASSERT_EQ(s->count(), 6);
    // Expected error-bar fraction for each point, in the order of the weights above. The bars run
    // from v - v*e to v + v*e around the drawn value.
    const double e[] = {0, 0.25, 0.5, 0.99, 0.99, 0};
    for (int p = 0; p < 6; ++p) {
        const double v = s->yValue(p);
        EXPECT_DOUBLE_EQ(s->errorLow.values[p], v - v * e[p]) << p;
        EXPECT_DOUBLE_EQ(s->errorHigh.values[p], v + v * e[p]) << p;
        // ind1 holds the kind (1 here), ind2 the curve within the kind (1 for the second curve of
        // kind 0, see below) and ind3 the point number.
        EXPECT_EQ(s->findValueList("ind1")->values[p], 1);
        EXPECT_EQ(s->findValueList("ind2")->values[p], 0);
        EXPECT_EQ(s->findValueList("ind3")->values[p], p);
        EXPECT_TRUE(s->label(p).isEmpty());
    }
    EXPECT_TRUE(s->showErrorBars);
    EXPECT_EQ(plot->curveSeries[0][1]->findValueList("ind2")->values[3], 1);
    // Weight labels when shown.
    plot->showWeights = true;
    plot->FillObserved(1);
    EXPECT_EQ(s->label(1), "0.5");
    EXPECT_EQ(s->label(2), "0.0");
    EXPECT_EQ(s->label(0), "");
}

TEST_F(CurvePlotTest, MnChangesBreakTheCurveAndLightenLaterSegments) {
    auto plot = makePlot();
    ChartSeries* s = plot->curveSeries[0][0];
    ASSERT_EQ(s->count(), 6);
    // MN 0.5, 0.5, 0.5 | 2, 2 | 5: points 2 and 4 end a segment.
    EXPECT_EQ(s->pointColor(0), 0x0000FF);
    EXPECT_EQ(s->pointColor(2), ChartColorNone);
    EXPECT_EQ(s->pointColor(3), 0x0064FF);
    EXPECT_EQ(s->pointColor(4), ChartColorNone);
    EXPECT_EQ(s->pointColor(5), 0x00C8FF);
    EXPECT_EQ(LighterSegmentColor(0x00C8FF), 0x00FFFF);  // capped at 255
    // The ending point is still drawn (pointer in the segment's colour), only the line on is left out.
    plot->resize(783, 324);
    plot->replot();
    const QImage img = plot->renderToImage(plot->size());
    const QPointF end = s->pointPixel(2);
    bool red = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QRgb c = img.pixel(QPoint(std::lround(end.x()) + dx, std::lround(end.y()) + dy));
            red = red || (qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60);
        }
    EXPECT_TRUE(red);
    // The computed curve follows the same rule.
    EXPECT_EQ(plot->curveSeries[2][0]->pointColor(2), ChartColorNone);
}

// MN lengths computed from electrode positions carry rounding noise (8.1 - 7.9 is not 0.2 in
// binary): the curve breaks only where the MN really changes.
TEST_F(CurvePlotTest, MnLengthsWithRoundingNoiseBreakOnlyWhereTheMnChanges) {
    // The MN changes only between points 3 and 4. 8.1 - 7.9 and 0.5*(1+1e-12) differ from 0.2 and
    // 0.5 only by rounding noise.
    project.profile.mn = {0.2, 0.2, 8.1 - 7.9, 0.2, 0.5, 0.5 * (1 + 1e-12)};
    auto plot = makePlot();
    for (int series : {0, 2}) {
        ChartSeries* s = plot->curveSeries[series][0];
        ASSERT_EQ(s->count(), 6);
        // Both the observed and the computed series of kind 0 end a segment only at point 3, so
        // points 0..3 keep the first colour and points 4..5 take the second.
        for (int p : {0, 1, 2, 4, 5}) EXPECT_NE(s->pointColor(p), ChartColorNone) << series << " " << p;
        EXPECT_EQ(s->pointColor(3), ChartColorNone) << series;
    }
    EXPECT_EQ(plot->curveSeries[0][0]->pointColor(2), 0x0000FF);
    EXPECT_EQ(plot->curveSeries[0][0]->pointColor(5), 0x0064FF);
    // One comparison for every rule that follows the segments.
    EXPECT_TRUE(SameMnLength(0.2, 8.1 - 7.9));
    EXPECT_FALSE(SameMnLength(0.2, 0.2 * (1 + 1e-8)));
    EXPECT_FALSE(SameMnLength(0.2, NoValueMarker));
    EXPECT_TRUE(SameMnLength(NoValueMarker, NoValueMarker));
}

TEST_F(CurvePlotTest, LaterCurvesAreShiftedByTheCurveShift) {
    auto plot = makePlot();
    // The default shift of 30 moves the second curve by 0.3 of a decade: x = 10 becomes 10·10^0.3
    // ≈ 19.95. A shift of 0 leaves it on top of the first curve.
    EXPECT_DOUBLE_EQ(plot->curveSeries[0][0]->xValue(3), 10);
    EXPECT_NEAR(plot->curveSeries[0][1]->xValue(3), 10 * std::pow(10, 0.3), 1e-9);
    EXPECT_NEAR(plot->curveSeries[2][1]->xValue(3), 10 * std::pow(10, 0.3), 1e-9);
    plot->curveShift = 0;
    plot->FillObserved(0);
    EXPECT_DOUBLE_EQ(plot->curveSeries[0][1]->xValue(3), 10);
}

// "Curves shift (%)" takes any whole number: the shift the user set comes back with the next
// start, and a shift far beyond what the axis can show draws without failing.
TEST_F(CurvePlotTest, AnyCurveShiftTheSettingsTakeSurvivesARestart) {
    // Every shift, even the int extremes, is written when plot0 leaves its block and read back by
    // a plot of another index.
    for (const int shift : {1500, -1500, 100000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(shift);
        {
            auto plot0 = makePlot(0);
            plot0->curveShift = shift;
        }
        auto again = makePlot(1);
        EXPECT_EQ(again->curveShift, shift);
        EXPECT_FALSE(again->grab().isNull());
        // Only later curves move, so the first curve keeps x = 10 whatever the shift.
        EXPECT_EQ(again->curveSeries[0][0]->xValue(3), 10);  // the first curve stays in place
    }
}

TEST_F(CurvePlotTest, MisfitMarkOnComputedCurves) {
    project.profile.hasMn = false;
    // Only points 1 and 3 of kind 1 keep values, so the computed curve has exactly two points.
    for (int p = 0; p < 6; ++p) st(0).observed[1][0][p] = st(0).computed[1][0][p] = NoValueMarker;
    st(0).observed[1][0][1] = 100;
    st(0).computed[1][0][1] = 110;
    st(0).observed[1][0][3] = 200;
    st(0).computed[1][0][3] = 180;
    auto plot = makePlot();
    ChartSeries* c = plot->curveSeries[3][0];
    ASSERT_EQ(c->count(), 2);
    // With two points the misfit mark is the label of the first computed point.
    EXPECT_EQ(c->label(0), "9.5");
    // One point: no mark.
    st(0).computed[1][0][3] = NoValueMarker;
    plot->FillComputed(1, true);
    ASSERT_EQ(c->count(), 1);
    EXPECT_TRUE(c->label(0).isEmpty());
}

TEST_F(CurvePlotTest, InPlaceFillKeepsPointsAndRebuildsWhenTheCountDiffers) {
    auto plot = makePlot();
    ChartSeries* c = plot->curveSeries[3][0];
    const double x2 = c->xValue(2);
    st(0).computed[1][0][2] = 7.5;
    // An in-place fill with the same point count changes y only and keeps x.
    plot->FillComputed(1, false);
    EXPECT_DOUBLE_EQ(c->yValue(2), 7.5);
    EXPECT_DOUBLE_EQ(c->xValue(2), x2);
    st(0).computed[1][0][0] = NoValueMarker;
    // Dropping computed point 0 changes the count, so the series is rebuilt and its first point is
    // the old point 1, at x = 2.
    plot->FillComputed(1, false);
    EXPECT_EQ(c->count(), 5);
    EXPECT_DOUBLE_EQ(c->xValue(0), 2);
}

TEST_F(CurvePlotTest, ThreeLinkedPlotsShareAllThreeRanges) {
    // The third station holds the extremes: 5000 on the left axis and 0.5 on the right axis.
    project.profile.lineStations.push_back(test::makeStation("P3", 200, 1, 6));
    st(2).observed[0][0][5] = 5000;
    st(2).observed[1][0][0] = 0.5;
    display.curvePlotCount = 3;
    std::unique_ptr<TMultiCurvePlot> plots[3];
    for (int i = 0; i < 3; ++i) plots[i] = makePlot(i, i);
    for (int i = 0; i < 3; ++i) {
        // Each plot links the other two, so an axis update on any plot reaches all three.
        plots[i]->linkedPlots = {plots[(i + 1) % 3].get(), plots[(i + 2) % 3].get()};
        links.curvePlots[i] = plots[i].get();
    }
    // One axis update on plot 1 alone must give every plot the same ranges.
    for (int a = 0; a < 3; ++a) plots[1]->UpdateAxes(a);
    for (auto& p : plots) p->replot();
    for (int i = 0; i < 3; ++i) {
        // The stored extremes are the data's, while the shown range is widened (5000 shows up to
        // 10000).
        EXPECT_EQ(plots[i]->leftAxis()->look().storedMaximum, 5000) << i;
        EXPECT_EQ(plots[i]->rightAxis()->look().storedMinimum, 0.5) << i;
        EXPECT_DOUBLE_EQ(plots[i]->bottomAxis()->look().storedMinimum, 1) << i;
        for (ChartAxis* a : {plots[i]->leftAxis(), plots[i]->rightAxis(), plots[i]->bottomAxis()}) {
            ChartAxis* first = a == plots[i]->leftAxis() ? plots[0]->leftAxis()
                               : a == plots[i]->rightAxis() ? plots[0]->rightAxis()
                                                            : plots[0]->bottomAxis();
            EXPECT_EQ(a->minimum(), first->minimum());
            EXPECT_EQ(a->maximum(), first->maximum());
        }
    }
    EXPECT_EQ(plots[0]->leftAxis()->maximum(), 10000);  // rounded to a decade
    // Plots with index 9 write nothing when destroyed, so these plots leave no settings.
    for (auto& p : plots) p->plotIndex = 9;  // nothing written at the end
    // The shared links are cleared before the plots are destroyed at the end of the test, so no
    // link points to a destroyed plot.
    for (int i = 0; i < 3; ++i) links.curvePlots[i] = nullptr;
}

// plot1 is destroyed in this block, and index 1 writes no section.
TEST_F(CurvePlotTest, OnlyPlotZeroWritesOptionsAndLooks) {
    {
        auto plot1 = makePlot(1);
        plot1->showWeights = true;
    }
    IniFile ini(SettingsFilePath());
    EXPECT_FALSE(ini.sectionExists("MCPoptions3"));
    EXPECT_FALSE(ini.sectionExists("3_mcp_axes"));
    {
        // Plot 0 writes the shift, label style, weights flag, axes and each series look when it
        // leaves the block.
        auto plot0 = makePlot(0);
        plot0->showWeights = true;
        plot0->labelStyle = 1;
        plot0->curveShift = 20;
        plot0->curveSeries[0][0]->seriesLook().linePen.width = 3;
    }
    EXPECT_EQ(ini.readInteger("MCPoptions3", "percentdivision", 0), 20);
    EXPECT_EQ(ini.readInteger("MCPoptions3", "LabelStyle3", 0), 1);
    EXPECT_TRUE(ini.readBool("MCPoptions3", "ShowWeights", false));
    EXPECT_TRUE(ini.sectionExists("3_mcp_axes"));
    EXPECT_TRUE(ini.sectionExists("3MCP_os0_0_serie"));
    EXPECT_TRUE(ini.sectionExists("3MCP_ts1_0_serie"));
    // The look comes back with a new plot.
    auto again = makePlot(1);
    EXPECT_EQ(again->curveSeries[0][0]->look().linePen.width, 3);
    EXPECT_EQ(again->curveShift, 20);
    EXPECT_TRUE(again->showWeights);
}

// Both spellings of the label-style key are present, and "LabelStyle3" is the one that is used.
TEST_F(CurvePlotTest, LabelStyleKeyOfTheLayoutWinsAndDefaultRebuildKeepsBuiltInOptions) {
    {
        IniFile ini(SettingsFilePath());
        ini.writeInteger("MCPoptions3", "labelstyle", 0);
        ini.writeInteger("MCPoptions3", "LabelStyle3", 3);
        ini.writeInteger("MCPoptions3", "percentdivision", 50);
        ini.writeBool("MCPoptions3", "ShowWeights", true);
    }
    auto plot = makePlot(1);
    EXPECT_EQ(plot->labelStyle, 3);
    EXPECT_EQ(plot->curveShift, 50);
    // With noLoadViewOptions set, the stored options are ignored and the built-in ones apply:
    // label style 2, shift 30, no weights.
    noLoadViewOptions = true;
    auto fresh = makePlot(1);
    EXPECT_EQ(fresh->labelStyle, 2);
    EXPECT_EQ(fresh->curveShift, 30);
    EXPECT_FALSE(fresh->showWeights);
}

TEST_F(CurvePlotTest, ChartMenuInBothLanguages) {
    auto plot = makePlot();
    QStringList texts;
    for (QAction* a : plot->chartMenu->actions()) texts << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(texts, (QStringList{"Print preview", "-", "Display weights", "Display legend", "Setup"}));
    // SetProfile rebuilds the menu in the current language.
    language = 1;
    plot->SetProfile(project);
    texts.clear();
    for (QAction* a : plot->chartMenu->actions()) texts << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(texts, (QStringList{QString::fromUtf8("Предосмотр"), "-", QString::fromUtf8("Показать веса"),
                                  QString::fromUtf8(" Показать легенду"), QString::fromUtf8("Настройки")}));
}

TEST_F(CurvePlotTest, DoubleClickInsideTheDataOpensNothingOutsideTheMenu) {
    auto plot = makePlot();
    links.curvePlots[0] = plot.get();
    plot->show();
    plot->replot();
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scoped(dialogs);
    QStringList checks;
    // Records the checked state of each checkable item of the popup as it opens, in menu order:
    // weights, then legend.
    dialogs.onPopup = [&](QMenu* m) {
        checks.clear();
        for (QAction* a : m->actions())
            if (a->isCheckable()) checks << (a->isChecked() ? "1" : "0");
    };
    const QRect r = plot->plotRect();
    const QPointF inside = plot->curveSeries[0][0]->pointPixel(3) + QPointF(5, 5);
    test::sendMouse(*plot, QEvent::MouseMove, inside, Qt::NoButton, Qt::NoButton);
    // A double-click on the data area opens no popup.
    test::sendMouse(*plot, QEvent::MouseButtonDblClick, inside, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(dialogs.calls.empty());
    // On the axis labels below the plot.
    const QPointF below(r.center().x(), r.bottom() + 12);
    test::sendMouse(*plot, QEvent::MouseMove, below, Qt::NoButton, Qt::NoButton);
    // The scripted answer picks "Display weights", so the flag is on after the popup.
    dialogs.popupAnswers.push_back("Display weights");
    test::sendMouse(*plot, QEvent::MouseButtonDblClick, below, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.kinds(), QStringList{"popup"});
    // Both checks were off when the menu opened.
    EXPECT_EQ(checks, (QStringList{"0", "0"}));
    EXPECT_TRUE(plot->showWeights);
    // A right press outside the plot opens it too, with the checks of the plot.
    test::sendMouse(*plot, QEvent::MouseButtonPress, below, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(dialogs.kinds(), (QStringList{"popup", "popup"}));
    // The second popup shows the weights check set by the first.
    EXPECT_EQ(checks, (QStringList{"1", "0"}));
    // The link to the plot is cleared before the plot is destroyed at the end of the test.
    links.curvePlots[0] = nullptr;
}

TEST_F(CurvePlotTest, DisplayWeightsSetsEveryShownPlotToTheOppositeOfThisOne) {
    display.curvePlotCount = 2;
    auto a = makePlot(0, 0);
    auto b = makePlot(1, 1);
    links.curvePlots = {a.get(), b.get(), nullptr};
    b->showWeights = true;
    st(0).weights[0][0][1] = 0.5;
    // Item 2 is "Display weights" (0 is Print preview, 1 the separator). a was off, so every shown
    // plot is switched on, even b, which was already on.
    a->ChartMenuClick(2);
    EXPECT_TRUE(a->showWeights);
    EXPECT_TRUE(b->showWeights);
    EXPECT_EQ(a->curveSeries[0][0]->label(1), "0.5");
    // b is on, so clicking it turns every shown plot off.
    b->ChartMenuClick(2);
    EXPECT_FALSE(a->showWeights);
    EXPECT_FALSE(b->showWeights);
    // Item 3, "Display legend", is spread to the shown plots in the same way.
    a->ChartMenuClick(3);
    EXPECT_TRUE(a->chartLegend()->visible);
    EXPECT_TRUE(b->chartLegend()->visible);
    links.curvePlots = {nullptr, nullptr, nullptr};
}

TEST_F(CurvePlotTest, WheelChangesTheCircleOnlyWithAltOverThePlot) {
    auto plot = makePlot();
    plot->show();
    QCursor::setPos(plot->mapToGlobal(QPoint(200, 150)));
    // The wheel checks the real pointer position, so the test stops where the platform cannot move
    // it.
    if (!plot->MouseInPlot()) GTEST_SKIP() << "the platform does not move the pointer";
    auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
        QWheelEvent ev(QPointF(200, 150), plot->mapToGlobal(QPointF(200, 150)), QPoint(), QPoint(0, delta), Qt::NoButton,
                       mods, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(plot.get(), &ev);
    };
    wheel(120, Qt::NoModifier);
    // Without Alt the radius stays at its starting 10.
    EXPECT_EQ(plot->cursorCircle->circleRadius, 10);
    wheel(120, Qt::AltModifier);
    EXPECT_EQ(plot->cursorCircle->circleRadius, 11);
    // Each Alt step adds 1, capped at 100, and steps down stop at 4.
    for (int i = 0; i < 200; ++i) wheel(120, Qt::AltModifier);
    EXPECT_EQ(plot->cursorCircle->circleRadius, 100);
    for (int i = 0; i < 200; ++i) wheel(-120, Qt::AltModifier);
    EXPECT_EQ(plot->cursorCircle->circleRadius, 4);
    QCursor::setPos(plot->mapToGlobal(QPoint(-50, -50)));
    // With the pointer outside the plot, an Alt wheel step does nothing.
    wheel(120, Qt::AltModifier);
    EXPECT_EQ(plot->cursorCircle->circleRadius, 4);
}

TEST_F(CurvePlotTest, MouseMoveTextAndTitleClick) {
    auto plot = makePlot(0, 1);
    plot->replot();
    const QPointF at = plot->curveSeries[0][0]->pointPixel(3);
    test::sendMouse(*plot, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    // The status line holds three space-separated parts, the first being the x under the pointer.
    const QStringList parts = plot->statusLine.split(' ');
    ASSERT_EQ(parts.size(), 3);
    EXPECT_NEAR(parts[0].toDouble(), 10, 0.6);
    // Alt shows the circle, without Alt it goes.
    test::sendMouse(*plot, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::AltModifier);
    EXPECT_TRUE(plot->cursorCircle->active);
    test::sendMouse(*plot, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(plot->cursorCircle->active);
    // The title makes the plot's station current.
    recorder.calls.clear();
    const QRect t = plot->title()->rect();
    // A press on the title makes this plot's station current through the recorder.
    test::sendMouse(*plot, QEvent::MouseButtonPress, t.center(), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(recorder.calls.front(), "goto 1 0");
    // The tip text is the x value, a space and the y value formatted by FloatToTextDigits.
    EXPECT_EQ(plot->GetMarksTipText(plot->curveSeries[0][0], 3), "10 " + QString::fromStdString(FloatToTextDigits(0, true, plot->curveSeries[0][0]->yValue(3))));
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

TEST_F(CurvePlotTest, SyncCopiesLooksToTheLinkedPlotsAndEveryCurveHasADefaultLook) {
    auto a = makePlot(0, 0);
    auto b = makePlot(1, 1);
    a->linkedPlots = {b.get(), nullptr};
    b->linkedPlots = {a.get(), nullptr};
    a->curveSeries[1][0]->seriesLook().linePen.width = 3;
    a->leftAxis()->axisLook().labelsFont.color = 0x00FF00;
    // The sync copies series and axis looks from a to its linked plot b.
    a->SyncLinkedPlots();
    EXPECT_EQ(b->curveSeries[1][0]->look().linePen.width, 3);
    EXPECT_EQ(b->leftAxis()->look().labelsFont.color, 0x00FF00);
    // Each of the four data slots has a stored default look.
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(a->curveSeries[k][0]->defaultLook.empty()) << k;
    // The Alt key shows the circle while held over the plot.
    a->show();
    QCursor::setPos(a->mapToGlobal(QPoint(300, 150)));
    // The Alt key is tested only where the pointer can be placed over the plot.
    if (a->MouseInPlot()) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(a.get(), &down);
        EXPECT_TRUE(a->cursorCircle->active);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(a.get(), &up);
        EXPECT_FALSE(a->cursorCircle->active);
    }
    // The links are cleared before either plot is destroyed.
    a->linkedPlots = {nullptr, nullptr};
    b->linkedPlots = {nullptr, nullptr};
}

}  // namespace
}  // namespace quor
