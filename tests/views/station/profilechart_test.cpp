/*
 * Exercises TProfileChart on a six-station line. Each spacing level is an observed series and a
 * computed series, with station markers along the line. The tests cover gaps and line breaks,
 * label styles, weight bars and weight edits from the point menu, and Alt-brush edits with their
 * undo entries. They also cover isolating a level while the mouse is held, wheel scrolling over
 * the legend, the chart menu and its kinds, and options saved per kind. The last tests check that
 * station names and level labels are thinned so they never overlap. Dialogs are replaced by
 * scripted answers, and makeChart fixes both the order of setup calls and the widget size, so
 * pixel positions are reproducible.
 */
#include "views/station/profilechart.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QImage>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>

#include "ui/chart/chartglobals.h"
#include "ui/chart/charttools.h"
#include "ui/chart/freelegend.h"
#include "core/settings/inifile.h"
#include "scripted_dialogs.h"
#include "station_fixture.h"

namespace quor {
namespace {

using test::StationViewTest;

// A line of six stations 10 m apart with four spacings. "S3" has no data of kind 0, "S5" no
// value at level 2 of kind 0 (so the line of level 2 breaks after "S4").
class ProfileChartTest : public StationViewTest {
protected:
    // Records every dialog and popup and answers them from queued answers instead of showing them.
    test::ScriptedDialogs dialogs;
    std::unique_ptr<test::ScopedDialogs> scoped;
    // The global setup-dialog callback, saved in SetUp and restored in TearDown so a test can
    // replace it.
    ChartSetupDialog savedSetup;

    // Observed values are 10 * (i + 1) * (1 + 0.1 * t) for level i at station t; for example S2
    // level 3 gives 10 * 3 * 1.1 = 33. Computed values are 1.3 times the observed ones.
    void SetUp() override {
        StationViewTest::SetUp();
        // The plot's own settings page unless a test installs the program's dialog.
        savedSetup = chartSetupDialog();
        chartSetupDialog() = nullptr;
        // The scripted dialogs are installed after the base setup and removed in TearDown before
        // the base teardown.
        scoped = std::make_unique<test::ScopedDialogs>(dialogs);
        display.profileChartKinds = {0, -1};
        ProfileData& p = project.profile;
        p.sp = {1, 2, 5, 10};
        p.mn = {0.5, 0.5, 0.5, 0.5};
        p.hasMn = false;
        p.lineStations = arStationData{};
        for (int t = 0; t < 6; ++t) {
            StationData s = test::makeStation("S" + std::to_string(t + 1), 10.0 * t, 1, 4);
            s.spacings = p.sp;
            for (int i = 0; i < 4; ++i) {
                s.observed[0][0][i] = 10.0 * (i + 1) * (1 + 0.1 * t);
                s.computed[0][0][i] = s.observed[0][0][i] * 1.3;
            }
            p.lineStations.push_back(s);
        }
        // S3 is index 2 and S5 is index 4. Observed index 1 is level 2.
        st(2).hasDataKind[0] = false;
        st(4).observed[0][0][1] = NoValueMarker;
        project.currentStation = 0;
    }
    void TearDown() override {
        // The chart links are cleared first, because the charts a test created may already be
        // destroyed.
        links.profileCharts = {};
        chartSetupDialog() = savedSetup;
        scoped.reset();
        StationViewTest::TearDown();
    }

    // computed: 1 shows the computed levels, 0 hides them, -1 keeps what the options say.
    std::unique_ptr<TProfileChart> makeChart(int kind = 0, int computed = 0) {
        // The order is dataKind, then SetProfile, then the computed flag, then BuildSeries. A
        // fixed size and a replot follow, so pointPixel and plotRect give stable positions.
        auto c = std::make_unique<TProfileChart>(display);
        c->dataKind = kind;
        c->SetProfile(project);
        if (computed >= 0) c->showComputed = computed == 1;
        c->BuildSeries();
        c->SetCurrentStation(0);
        c->resize(783, 324);
        c->replot();
        return c;
    }
    ChartSeries* obs(TProfileChart& c, int i) { return c.observedGroup.series[i]; }
    ChartSeries* comp(TProfileChart& c, int i) { return c.computedGroup.series[i]; }
    // A press then a release at the same point; the release carries no buttons, as a real click
    // does.
    void click(TProfileChart& c, QPointF pos, Qt::MouseButton button, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        test::sendMouse(c, QEvent::MouseButtonPress, pos, button, button, mods);
        test::sendMouse(c, QEvent::MouseButtonRelease, pos, button, Qt::NoButton, mods);
    }
    // Counts the undo slots in use, meaning those whose counter is not -1.
    int undoEntries() const {
        int n = 0;
        for (int u : project.undoRecord.useCounters) n += u != -1;
        return n;
    }
};

// Style 0 labels each level's first point, style 1 labels point i on level i, and style 2 labels
// the last point. Level 2 has four points, so its last point has index 3.
TEST_F(ProfileChartTest, LevelsAreTitledAndLabelledByTheLabelStyle) {
    struct Case {
        int style;
        int labelled[4];  // point of each level that carries its label
    };
    // Level 2 (index 1) has 4 points (S3 lacks the kind, S5 the value); the others 5.
    const Case cases[] = {{0, {0, 0, 0, 0}}, {1, {0, 1, 2, 3}}, {2, {4, 3, 4, 4}}};
    for (const Case& k : cases) {
        auto c = makeChart();
        c->labelStyle = k.style;
        c->FillSeries();
        for (int i = 0; i < 4; ++i) {
            ChartSeries* s = obs(*c, i);
            EXPECT_EQ(s->title(), QString::number(i + 1));
            for (int j = 0; j < s->count(); ++j)
                EXPECT_EQ(s->label(j), j == k.labelled[i] ? "Sp" + QString::number(i + 1) : QString())
                    << "style " << k.style << " level " << i << " point " << j;
        }
    }
}

TEST_F(ProfileChartTest, StationsWithoutTheKindAddNoPointsAndTheLineBreaksBeforeAGap) {
    auto c = makeChart(0, 1);
    ChartSeries* level1 = obs(*c, 0);
    ASSERT_EQ(level1->count(), 5);
    const double xs[] = {0, 10, 30, 40, 50};
    for (int j = 0; j < 5; ++j) {
        EXPECT_DOUBLE_EQ(level1->xValue(j), xs[j]);
        // "ind1" holds each point's station index, which skips S3: 0, 1, 3, 4, 5.
        EXPECT_EQ(level1->findValueList("ind1")->values[j], j < 2 ? j : j + 1);
        EXPECT_EQ(level1->findValueList("ind3")->values[j], 0);
    }
    // Level 2: S4 (index 3) is the last point before the gap at S5.
    ChartSeries* level2 = obs(*c, 1);
    ASSERT_EQ(level2->count(), 4);
    // ChartColorNone on point j means no line is drawn from j to j + 1. Point 2 of level 2 is S4,
    // and the next point is S6.
    EXPECT_EQ(level2->pointColor(2), ChartColorNone);
    EXPECT_EQ(comp(*c, 1)->pointColor(2), ChartColorNone);
    for (int j : {0, 3}) EXPECT_EQ(level2->pointColor(j), ChartColorDefault) << j;
    // S2 comes before S3, which has no data of the kind at all: the line breaks there too.
    EXPECT_EQ(level1->pointColor(1), ChartColorNone);
    EXPECT_EQ(level2->pointColor(1), ChartColorNone);
    // Computed points are aligned with the observed ones; the legend lists observed levels only.
    EXPECT_EQ(comp(*c, 0)->count(), 5);
    EXPECT_DOUBLE_EQ(comp(*c, 0)->yValue(4), st(5).computed[0][0][0]);
    EXPECT_EQ(c->chartLegend()->entries().size(), 4u);
    // Each observed level is linked to its computed series; that link is how a click on a computed
    // point is resolved.
    EXPECT_EQ(obs(*c, 0)->linkedSeries, comp(*c, 0));
    // One marker per station, the current one red.
    ASSERT_EQ(c->stationSeries->count(), 6);
    EXPECT_EQ(c->stationSeries->label(2), "S3");
    EXPECT_EQ(c->stationSeries->pointColor(0), 0x0000FF);
    c->SetCurrentStation(3);
    EXPECT_EQ(c->stationSeries->pointColor(0), 0);
    EXPECT_EQ(c->stationSeries->pointColor(3), 0x0000FF);

    // Drawn: the point before the gap shows, no line goes on from it.
    c->showComputed = false;
    // Computed series are rebuilt away, and only level 2 is left active, so the rendered pixels
    // belong to that level alone.
    c->BuildSeries();
    for (int i = 0; i < 4; ++i)
        if (i != 1) obs(*c, i)->setActive(false);
    c->replot();
    const QImage img = c->renderToImage(c->size());
    const QPointF a = level2->pointPixel(2), b = level2->pointPixel(3);
    // Something other than the white background within two pixels.
    auto dark = [&](QPointF p) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QRgb px = img.pixel(p.toPoint() + QPoint(dx, dy));
                if (qRed(px) + qGreen(px) + qBlue(px) < 600) return true;
            }
        return false;
    };
    EXPECT_TRUE(dark(a));
    // Point 1 is also ChartColorNone, but point 0 is not, so the line from 0 to 1 is drawn while
    // the line from 2 to 3 is not.
    EXPECT_FALSE(dark((a + b) / 2));
    const QPointF a0 = level2->pointPixel(0), b0 = level2->pointPixel(1);
    EXPECT_TRUE(dark((a0 + b0) / 2));
}

TEST_F(ProfileChartTest, WeightBarsAndSetWeightLevel) {
    auto c = makeChart();
    ChartSeries* s = obs(*c, 2);
    for (int j = 0; j < s->count(); ++j) EXPECT_EQ(s->errorLow.values[j], s->errorHigh.values[j]);
    // The clicked point is set directly, standing in for the right click that opens the point
    // menu.
    c->clickedSeries = s;
    c->clickedPoint = 1;
    dialogs.inputAnswers = {"0.5"};
    // Item 0, "Set weight level", asks for a value in the range 0..1 and offers the current
    // weight, 1, as the default.
    c->PointMenuClick(0);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].caption, "Set weight");
    EXPECT_EQ(dialogs.calls[0].text, "  0..1");
    EXPECT_EQ(dialogs.calls[0].extra, "1");
    ASSERT_EQ(s->count(), 5);
    for (int j = 0; j < s->count(); ++j) {
        const double v = s->yValue(j);
        // The bar half-width is (1 - w) / 2 times the value, so weight 0.5 gives 0.25: bars at
        // 0.75 and 1.25 times the value.
        EXPECT_DOUBLE_EQ(s->errorLow.values[j], 0.75 * v);
        EXPECT_DOUBLE_EQ(s->errorHigh.values[j], 1.25 * v);
    }
    // S3 is skipped because it has no data of kind 0; the other stations' level 3 take the new
    // weight.
    for (int t : {0, 1, 3, 4, 5}) EXPECT_EQ(st(t).weights[0][0][2], 0.5) << t;
    EXPECT_EQ(st(0).weights[0][0][1], 1);

    // ">>" and "<<" from the clicked point; cancel, bad text and out-of-range values change nothing.
    dialogs.inputAnswers = {"0"};
    // ">>" runs from the clicked station onward. Point 1 of level 3 is S2 (index 1), so stations
    // 1, 3 and 5 change and station 0 keeps 0.5.
    c->PointMenuClick(1);
    EXPECT_EQ(st(0).weights[0][0][2], 0.5);
    EXPECT_EQ(st(1).weights[0][0][2], 0);
    EXPECT_EQ(st(3).weights[0][0][2], 0);
    EXPECT_EQ(st(5).weights[0][0][2], 0);
    dialogs.inputAnswers = {"1"};
    // "<<" runs from the clicked station back to the first, so only indices 0 and 1 change.
    c->PointMenuClick(2);
    EXPECT_EQ(st(0).weights[0][0][2], 1);
    EXPECT_EQ(st(1).weights[0][0][2], 1);
    EXPECT_EQ(st(3).weights[0][0][2], 0);
    // An empty answer stands for cancel. The others are not a number, above 1 or below 0, and none
    // of them change a weight.
    for (const QString& answer : {QString(), QString("abc"), QString("1.5"), QString("-0.5")}) {
        dialogs.inputAnswers = {answer};
        c->PointMenuClick(0);
        EXPECT_EQ(st(0).weights[0][0][2], 1) << answer.toStdString();
        EXPECT_EQ(st(3).weights[0][0][2], 0) << answer.toStdString();
    }
    // "Set weight visible levels": every point of every shown level.
    obs(*c, 3)->setActive(false);
    // A comma decimal separator is accepted: "0,25" is read as 0.25. Level 4 is hidden, so it
    // keeps weight 1.
    dialogs.inputAnswers = {"0,25"};
    c->PointMenuClick(7);
    EXPECT_EQ(st(5).weights[0][0][0], 0.25);
    EXPECT_EQ(st(5).weights[0][0][3], 1);
}

TEST_F(ProfileChartTest, ClicksOnPointsAndMarkers) {
    auto c = makeChart(0, 1);
    QSignalSpy changed(c.get(), &TProfileChart::OnChangeStation);
    // A computed point: the observed level is remembered, the station stays.
    const QPointF cp = comp(*c, 1)->pointPixel(3);
    // The computed series maps back to its observed level, so clickedSeries is the observed one
    // and no station move is asked for.
    click(*c, cp, Qt::LeftButton);
    EXPECT_EQ(c->clickedSeries, obs(*c, 1));
    EXPECT_EQ(c->clickedPoint, 3);
    EXPECT_TRUE(recorder.calls.empty());
    // An observed point goes to its station.
    click(*c, obs(*c, 0)->pointPixel(2), Qt::LeftButton);
    ASSERT_EQ(recorder.calls.size(), 1u);
    // Point 2 of level 1 is station index 3, because S3 adds no point to the series.
    EXPECT_EQ(recorder.calls[0], "goto 3 0");
    EXPECT_EQ(c->clickedSeries, obs(*c, 0));
    // A station marker.
    recorder.calls.clear();
    // A replot is done before the marker is clicked, so its pixel position reflects the current
    // chart state.
    c->replot();
    click(*c, c->stationSeries->pointPixel(4), Qt::LeftButton);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0], "goto 4 0");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 4);
}

TEST_F(ProfileChartTest, DeleteFromTheFirstPointDeletesTheLevelAndKeepsTheComputedValues) {
    auto c = makeChart(0, 1);
    // A right click on the first point opens the point menu, and "Delete >>" from the first point
    // removes the whole level.
    dialogs.popupAnswers = {"Delete >>"};
    test::sendMouse(*c, QEvent::MouseButtonPress, obs(*c, 0)->pointPixel(0), Qt::RightButton, Qt::RightButton);
    test::sendMouse(*c, QEvent::MouseButtonRelease, obs(*c, 0)->pointPixel(0), Qt::RightButton, Qt::NoButton);
    for (int t = 0; t < 6; ++t) {
        // S3 has no data of the kind: it had no point to delete.
        EXPECT_EQ(IsMissing(st(t).observed[0][0][0]), t != 2) << t;
        EXPECT_FALSE(IsMissing(st(t).computed[0][0][0])) << t;
        EXPECT_EQ(IsMissing(st(t).observed[0][0][1]), t == 4) << t;
    }
    EXPECT_EQ(obs(*c, 0)->count(), 0);
    EXPECT_EQ(comp(*c, 0)->count(), 0);
    // The emptied level no longer appears in the legend, leaving three entries.
    EXPECT_EQ(c->chartLegend()->entries().size(), 3u);
}

TEST_F(ProfileChartTest, AltBrushHalvesDoublesAndDeletesWithOneUndoEntryPerPress) {
    auto c = makeChart(0, 1);
    links.profileCharts[0] = c.get();
    // A circle radius of 5 pixels around S6 does not reach S5, 10 m away.
    c->cursorTool->circleRadius = 5;
    const QPointF p = obs(*c, 3)->pointPixel(4);  // S6, level 4
    const int before = undoEntries();
    // Each Alt+left press halves the weight and makes its own undo entry: 1, 0.5, 0.25, 0.125.
    for (int k = 0; k < 3; ++k) click(*c, p, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(st(5).weights[0][0][3], 0.125);
    EXPECT_EQ(undoEntries(), before + 3);
    EXPECT_EQ(st(4).weights[0][0][3], 1);  // outside the circle
    EXPECT_TRUE(recorder.calls.empty());
    // Alt+right doubles the weight: 0.125 reaches 1 after three presses. The fourth press leaves
    // it at 1, yet it still adds an undo entry, for 7 in all.
    for (int k = 0; k < 4; ++k) click(*c, p, Qt::RightButton, Qt::AltModifier);
    EXPECT_EQ(st(5).weights[0][0][3], 1);
    EXPECT_EQ(undoEntries(), before + 7);
    // Down to zero: halving never goes below it.
    st(5).weights[0][0][3] = 0;
    click(*c, p, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(st(5).weights[0][0][3], 0);
    // The middle button deletes the observed and the computed value.
    click(*c, obs(*c, 3)->pointPixel(4), Qt::MiddleButton, Qt::AltModifier);
    EXPECT_TRUE(IsMissing(st(5).observed[0][0][3]));
    EXPECT_TRUE(IsMissing(st(5).computed[0][0][3]));
    EXPECT_EQ(obs(*c, 3)->count(), 4);
    // A hidden level is not touched.
    obs(*c, 0)->setActive(false);
    c->replot();
    click(*c, obs(*c, 0)->pointPixel(0), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(st(0).weights[0][0][0], 1);
}

TEST_F(ProfileChartTest, HoldingALevelShowsItAloneAndTheReleaseRestores) {
    auto c = makeChart(0, 1);
    obs(*c, 3)->setActive(false);
    comp(*c, 3)->setActive(false);
    const QPointF p = obs(*c, 1)->pointPixel(0);
    // A held left press shows only the pressed level, observed and computed, and freezes the left
    // axis range.
    test::sendMouse(*c, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(c->singleLevel);
    EXPECT_TRUE(c->leftAxis()->holdRange);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(obs(*c, i)->active(), i == 1) << i;
        EXPECT_EQ(comp(*c, i)->active(), i == 1) << i;
    }
    // The release restores the previous visibility, including level 4, which was hidden before the
    // press.
    test::sendMouse(*c, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(c->singleLevel);
    EXPECT_FALSE(c->leftAxis()->holdRange);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(obs(*c, i)->active(), i != 3) << i;
        EXPECT_EQ(comp(*c, i)->active(), i != 3) << i;
    }
}

TEST_F(ProfileChartTest, WheelOverTheLegendSlidesTheShownLevels) {
    auto c = makeChart();
    obs(*c, 0)->setActive(false);
    obs(*c, 3)->setActive(false);
    c->replot();
    const QRect legend = c->chartLegend()->rect();
    // The legend sits right of the plot, so wheel events over it do not reach the plot.
    ASSERT_TRUE(ChartLegendFree(*c));
    ASSERT_GT(legend.width(), 0);
    EXPECT_GE(legend.left(), c->plotRect().right());
    // Sends a vertical wheel step at a point inside the legend's area.
    auto wheel = [&](int delta) {
        const QPointF at(legend.left() + 20, legend.top() + 10);
        QWheelEvent ev(at, c->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                       false);
        QCoreApplication::sendEvent(c.get(), &ev);
    };
    // One character per level: "1" when the observed series is shown, "0" when hidden.
    auto shown = [&] {
        std::string s;
        for (int i = 0; i < 4; ++i) s += obs(*c, i)->active() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "0110");
    // A negative step slides the block of shown levels one level toward the last. A positive step
    // slides it back, and it stops at either end.
    wheel(-120);
    EXPECT_EQ(shown(), "0011");
    wheel(-120);  // the last level is shown: nothing moves
    EXPECT_EQ(shown(), "0011");
    wheel(120);
    EXPECT_EQ(shown(), "0110");
    wheel(120);
    EXPECT_EQ(shown(), "1100");
    wheel(120);
    EXPECT_EQ(shown(), "1100");
    // Over the plot the wheel moves nothing; with Alt it sizes the circle.
    const QPointF mid = c->plotRect().center();
    // Over the plot with Alt, the wheel changes the brush circle radius and leaves the level
    // visibility alone.
    QWheelEvent ev(mid, c->mapToGlobal(mid), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::AltModifier,
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(c.get(), &ev);
    EXPECT_EQ(shown(), "1100");
    EXPECT_EQ(c->cursorTool->circleRadius, 11);
}

TEST_F(ProfileChartTest, DeleteInvisibleClearsTheHiddenLevelsOnEveryStation) {
    auto c = makeChart();
    obs(*c, 2)->setActive(false);
    dialogs.popupAnswers = {"Delete invisible"};
    // The chart menu with "Delete invisible" clears every hidden level on every station: observed,
    // computed and weight.
    c->ShowChartMenu(QPoint());
    for (int t = 0; t < 6; ++t) {
        EXPECT_TRUE(IsMissing(st(t).observed[0][0][2])) << t;
        EXPECT_TRUE(IsMissing(st(t).computed[0][0][2])) << t;
        EXPECT_EQ(st(t).weights[0][0][2], 0) << t;
        EXPECT_FALSE(IsMissing(st(t).observed[0][0][3])) << t;
        // Only the shown kind is cleared; kind 1 at the same index is untouched.
        EXPECT_FALSE(IsMissing(st(t).observed[1][0][2])) << t;  // the other kind
    }
    EXPECT_EQ(obs(*c, 2)->count(), 0);
}

TEST_F(ProfileChartTest, KindItemsSwitchTheKindAndOptionsFollowTheKind) {
    // The slot is cleared first so the later check shows that the chart's destructor leaves it
    // null.
    links.profileCharts[0] = nullptr;
    {
        auto c = makeChart();
        links.profileCharts[0] = c.get();
        QStringList texts;
        dialogs.onPopup = [&](QMenu* m) {
            for (QAction* a : m->actions())
                if (!a->isSeparator()) texts << a->text();
        };
        // A kind item switches the chart to kind 1 and also stores the choice in
        // profileChartKinds.
        dialogs.popupAnswers = {"Apparent polarizability display"};
        c->ShowChartMenu(QPoint());
        ASSERT_GE(texts.size(), 6) << texts.join("|").toStdString();
        EXPECT_EQ(texts[0], "Setup");
        EXPECT_EQ(texts[2], "Display calculated");
        EXPECT_EQ(texts[3], "Delete invisible");
        EXPECT_TRUE(texts.back().endsWith(" display"));
        EXPECT_EQ(c->dataKind, 1);
        EXPECT_EQ(display.profileChartKinds[0], 1);
        EXPECT_DOUBLE_EQ(obs(*c, 0)->yValue(0), st(0).observed[1][0][0]);
        // S3 does have kind 1 data, so every station now adds a point.
        EXPECT_EQ(obs(*c, 0)->count(), 6);  // S3 has kind 1
        EXPECT_EQ(c->leftAxis()->title(), QString::fromStdString(apparentCaptionsHtml[1]));
        // "Display calculated" toggles the computed levels.
        dialogs.popupAnswers = {"Display calculated"};
        c->ShowChartMenu(QPoint());
        EXPECT_TRUE(c->showComputed);
        EXPECT_EQ(comp(*c, 0)->count(), 6);
        // This label style is written on destruction into the section of kind 1.
        c->labelStyle = 0;
    }
    EXPECT_EQ(links.profileCharts[0], nullptr);
    IniFile ini(SettingsFilePath());
    // Options are written in a section per kind. Kind 0 was never saved, so its key is absent.
    EXPECT_EQ(ini.readInteger("ProfGr3_1", "LabelStyle", -1), 0);
    EXPECT_TRUE(ini.readBool("ProfGr3_1", "drawth", false));
    EXPECT_EQ(ini.readInteger("ProfGr3_0", "LabelStyle", -1), -1);
    EXPECT_FALSE(ini.readString("MGr33PC_os", "mgparams", "").empty());
    // The next plot of kind 1 reads them back; one of kind 0 keeps the defaults.
    auto again = makeChart(1, -1);
    EXPECT_EQ(again->labelStyle, 0);
    EXPECT_TRUE(again->showComputed);
    auto zero = makeChart(0, -1);
    EXPECT_EQ(zero->labelStyle, 2);
    EXPECT_FALSE(zero->showComputed);
}

TEST_F(ProfileChartTest, UpdateStationWritesTheComputedPointsAndKeepsGaps) {
    auto c = makeChart(0, 1);
    st(3).computed[0][0][0] = 77;
    st(3).computed[0][0][1] = NoValueMarker;
    const double observedBefore = obs(*c, 0)->yValue(2);
    // Station 3 is point 2 of level 1. The computed value 77 is written there, while the observed
    // value stays.
    c->UpdateStation(3);
    EXPECT_DOUBLE_EQ(comp(*c, 0)->yValue(2), 77);
    EXPECT_DOUBLE_EQ(obs(*c, 0)->yValue(2), observedBefore);
    // A computed gap is stored as missing at its own index, so the computed and observed point
    // counts stay equal.
    EXPECT_TRUE(IsMissing(comp(*c, 1)->yValue(2)));
    EXPECT_EQ(comp(*c, 1)->count(), obs(*c, 1)->count());
    // A gap is not in the value range.
    c->replot();
    // The missing value does not widen the axis.
    EXPECT_LT(c->leftAxis()->maximum(), 1000);
    // A computed gap on filling keeps its index as well.
    c->FillSeries();
    EXPECT_EQ(comp(*c, 1)->count(), obs(*c, 1)->count());
    EXPECT_TRUE(IsMissing(comp(*c, 1)->yValue(2)));
}

TEST_F(ProfileChartTest, BeforeSetProfileNothingChanges) {
    // With no SetProfile call, every entry point below must be a no-op.
    TProfileChart c(display);
    c.resize(783, 324);
    c.BuildSeries();
    c.FillSeries();
    EXPECT_EQ(c.observedGroup.series.size(), 0u);
    click(c, QPointF(100, 100), Qt::LeftButton, Qt::AltModifier);
    click(c, QPointF(100, 100), Qt::RightButton);
    test::sendMouse(c, QEvent::MouseButtonDblClick, QPointF(100, 100), Qt::LeftButton, Qt::LeftButton);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape must not set the stop flag when there is no profile.
    stopRequested = false;
    QCoreApplication::sendEvent(&c, &esc);
    EXPECT_FALSE(stopRequested);
    c.PopupMenuClick(4);
    c.PointMenuClick(4);
    c.DeleteInvisibleLevels();
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(undoEntries(), 0);
    for (int t = 0; t < 6; ++t) EXPECT_FALSE(IsMissing(st(t).observed[0][0][0]));
}

TEST_F(ProfileChartTest, EscapeSetsTheStopFlagAndTheTipNamesTheStation) {
    auto c = makeChart();
    stopRequested = false;
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(c.get(), &esc);
    EXPECT_TRUE(stopRequested);
    stopRequested = false;
    // A marker's tip is the station name. A level point's tip is x, value and spacing: S1 level 3
    // gives "0 30 5", from 10 * 3 * 1.0.
    EXPECT_EQ(c->TipText(c->stationSeries, 1), "S2");
    EXPECT_EQ(c->TipText(obs(*c, 2), 0), "0 30 5");
}


TEST_F(ProfileChartTest, ChartMenuOpensOnDoubleClickAndRightClickOutsideThePlot) {
    auto c = makeChart();
    std::vector<bool> checks;
    dialogs.onPopup = [&](QMenu* m) {
        checks.clear();
        for (QAction* a : m->actions())
            if (a->isCheckable()) checks.push_back(a->isChecked());
    };
    // A double click in the plot: the zoom is off until the button goes up.
    const QPointF mid = c->plotRect().center();
    // A double click inside the plot opens the chart menu, and zoom stays off until the button is
    // released.
    test::sendMouse(*c, QEvent::MouseButtonDblClick, mid, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.kinds(), QStringList{"popup"});
    // The checkable items are calculated, kind 0 and kind 1. The chart shows kind 0 without
    // computed values.
    EXPECT_EQ(checks, (std::vector<bool>{false, true, false}));  // calculated, kind 0, kind 1
    EXPECT_FALSE(c->zoomEnabled);
    test::sendMouse(*c, QEvent::MouseButtonRelease, mid, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(c->zoomEnabled);
    // A right click left of the plot opens it too; one inside starts no menu.
    click(*c, QPointF(2, mid.y()), Qt::RightButton);
    EXPECT_EQ(dialogs.kinds().size(), 2);
    click(*c, mid, Qt::RightButton);
    EXPECT_EQ(dialogs.kinds().size(), 2);
    // A double click on the legend is the legend's.
    const QRect legend = c->chartLegend()->rect();
    // A double click on the legend is handled by the legend and opens no chart menu.
    test::sendMouse(*c, QEvent::MouseButtonDblClick, QPointF(legend.left() + 30, legend.top() + 10), Qt::LeftButton,
                    Qt::LeftButton);
    EXPECT_EQ(dialogs.kinds().size(), 2);
    // A right click on a level point opens the point menu with its eight items.
    QStringList items;
    dialogs.onPopup = [&](QMenu* m) {
        for (QAction* a : m->actions()) items << (a->isSeparator() ? QString("-") : a->text());
    };
    // A right click on a level point opens the point menu. Items 0, 1, 2 and 7 are the weight
    // items used above.
    click(*c, obs(*c, 1)->pointPixel(1), Qt::RightButton);
    EXPECT_EQ(items, (QStringList{"Set weight level", "Set weight >>", "Set weight <<", "-", "Delete level",
                                  "Delete >>", "Delete <<", "Set weight visible levels"}));
}

TEST_F(ProfileChartTest, SetupChangesTheLabelStyle) {
    auto c = makeChart();
    // Finds the dialog's label-style combo and Close button. It checks the current style, 2,
    // switches to style 0 and closes; it returns 0 for any other dialog.
    dialogs.onExec = [](QDialog* d) {
        auto* combo = d->findChild<QComboBox*>("pplabelstyle");
        auto* close = d->findChild<QPushButton*>("Close");
        if (!combo || !close) return 0;
        EXPECT_EQ(combo->currentIndex(), 2);
        combo->setCurrentIndex(0);
        close->click();
        return d->result();
    };
    dialogs.popupAnswers = {"Setup"};
    c->ShowChartMenu(QPoint());
    EXPECT_EQ(c->labelStyle, 0);
    // Style 0 labels the first point of each level.
    EXPECT_EQ(obs(*c, 0)->label(0), "Sp1");
    EXPECT_EQ(dialogs.calls.back().caption, "ProfilePlot setup");
    // The program's plot settings dialog takes over where the main window installed it.
    Chart* bound = nullptr;
    // Once installed, the setup callback receives the chart, and the chart's own setup dialog is
    // not executed.
    chartSetupDialog() = [&](Chart& chart) { bound = &chart; };
    const size_t calls = dialogs.calls.size();
    dialogs.popupAnswers = {"Setup"};
    c->ShowChartMenu(QPoint());
    chartSetupDialog() = nullptr;
    EXPECT_EQ(bound, c.get());
    EXPECT_EQ(dialogs.calls.size(), calls + 1);  // only the popup
}

TEST_F(ProfileChartTest, MouseMoveTellsThePositionAndPrintPreviewOpens) {
    auto c = makeChart();
    int told = 0;
    c->PaneView::onAfterMouseMove = [&] { ++told; };
    const QPointF at = obs(*c, 0)->pointPixel(0);
    // A plain move updates the cursor position once. At S1 level 1 the cursor is at x 0 and value
    // 10 * 1 * 1.0 = 10.
    test::sendMouse(*c, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(told, 1);
    EXPECT_NEAR(c->cursorX, 0, 1);
    EXPECT_NEAR(c->cursorY, 10, 0.5);
    // The status text is two space-separated values.
    EXPECT_EQ(QString::fromStdString(c->statusText()).split(" ").size(), 2);
    EXPECT_FALSE(c->cursorTool->active);
    // Alt with a move activates the brush cursor.
    test::sendMouse(*c, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::AltModifier);
    EXPECT_TRUE(c->cursorTool->active);
    dialogs.popupAnswers = {"Print preview"};
    c->ShowChartMenu(QPoint());
    EXPECT_TRUE(dialogs.kinds().contains("exec"));
}

TEST_F(ProfileChartTest, LegendTakesNoRoomAndStationNamesHangBelowTheMarkers) {
    auto c = makeChart();
    const QRect withLegend = c->plotRect();
    // The legend takes no room from the plot, so hiding it leaves the plot rectangle unchanged.
    c->chartLegend()->visible = false;
    c->replot();
    EXPECT_EQ(c->plotRect(), withLegend);
    c->chartLegend()->visible = true;
    // All levels are hidden, so only the station markers and their names can put ink near the
    // marker.
    for (int i = 0; i < 4; ++i) obs(*c, i)->setActive(false);
    c->replot();
    const QImage img = c->renderToImage(c->size());
    // The marker at the top of the value range, its name turned upright above it where it fits,
    // else below it.
    const QPoint m = c->stationSeries->pointPixel(3).toPoint();
    EXPECT_EQ(m.y(), std::lround(c->leftAxis()->valueToPixel(c->leftAxis()->maximum())));
    // Counts the rows between y0 and y1 that have a pixel darker than mid grey within 4 pixels of
    // the marker's x.
    auto inkRows = [&](int y0, int y1) {
        int rows = 0;
        for (int y = std::max(0, y0); y < std::min(img.height(), y1); ++y) {
            bool ink = false;
            for (int x = m.x() - 4; x <= m.x() + 4; ++x) ink = ink || qGray(img.pixel(x, y)) < 128;
            rows += ink;
        }
        return rows;
    };
    // The short name "S4" fits above the marker: at least 6 rows of ink above it and none below.
    EXPECT_GE(inkRows(m.y() - 40, m.y() - 6), 6);
    EXPECT_EQ(inkRows(m.y() + 6, m.y() + 40), 0);
    // A long name does not fit above: it hangs below.
    st(3).name = "Station number 4";
    c->FillSeries();
    c->replot();
    const QImage img2 = c->renderToImage(c->size());
    int below = 0;
    for (int y = m.y() + 6; y < m.y() + 60; ++y)
        for (int x = m.x() - 4; x <= m.x() + 4; ++x) below += qGray(img2.pixel(x, y)) < 128;
    EXPECT_GT(below, 20);
}

TEST_F(ProfileChartTest, NamesOfALongLineAreThinnedKeepingFirstLastAndCurrent) {
    ProfileData& p = project.profile;
    const StationData model = st(0);
    p.lineStations = arStationData{};
    // 200 stations 5 m apart give far more names than fit along the axis, so they must be thinned.
    for (int t = 0; t < 200; ++t) {
        StationData s = model;
        s.name = "VES" + std::to_string(t + 1);
        s.linePos = 5.0 * t;
        p.lineStations.push_back(s);
    }
    auto c = makeChart();
    // Two different current stations check that the current name is kept wherever it falls.
    for (int current : {123, 60}) {
        SCOPED_TRACE(current);
        c->SetCurrentStation(current);
        c->replot();
        const std::vector<MarkPlace> names = c->stationSeries->markPlaces();
        std::vector<int> drawn;
        for (size_t a = 0; a < names.size(); ++a) {
            drawn.push_back(names[a].index);
            for (size_t b = a + 1; b < names.size(); ++b)
                EXPECT_FALSE(names[a].bounds.intersects(names[b].bounds)) << names[a].index << " " << names[b].index;
        }
        // The first name, the last name and the current station's name are always drawn.
        for (int must : {0, 199, current}) EXPECT_TRUE(std::find(drawn.begin(), drawn.end(), must) != drawn.end()) << must;
        EXPECT_GT(drawn.size(), 10u);
        EXPECT_LT(drawn.size(), 100u);
    }
}

TEST_F(ProfileChartTest, LevelLabelsAtTheLineEndsAreThinnedLikeTheNames) {
    // Thirty spacings whose lines end close together.
    ProfileData& p = project.profile;
    p.sp.clear();
    p.mn.clear();
    for (int i = 0; i < 30; ++i) {
        // The spacings grow by a factor of 1.25 from 1.5, and level i has value 100 + 3i + t. The
        // line ends fall within a few units of each other, so their labels would overlap unless
        // thinned.
        p.sp.push_back(1.5 * std::pow(1.25, i));
        p.mn.push_back(0.5);
    }
    p.lineStations = arStationData{};
    for (int t = 0; t < 12; ++t) {
        StationData s = test::makeStation("S" + std::to_string(t + 1), 25.0 * t, 1, 30);
        s.spacings = p.sp;
        for (int i = 0; i < 30; ++i) {
            s.observed[0][0][i] = 100 + 3.0 * i + t;
            s.computed[0][0][i] = s.observed[0][0][i];
        }
        p.lineStations.push_back(s);
    }
    // Style 2 labels the last point and style 0 the first; both must be thinned.
    for (int style : {2, 0}) {
        SCOPED_TRACE(style);
        auto c = makeChart();
        c->labelStyle = style;
        c->FillSeries();
        c->replot();
        std::vector<MarkPlace> drawn;
        for (int i = 0; i < 30; ++i)
            for (const MarkPlace& m : obs(*c, i)->markPlaces()) drawn.push_back(m);
        for (size_t a = 0; a < drawn.size(); ++a)
            for (size_t b = a + 1; b < drawn.size(); ++b)
                EXPECT_FALSE(drawn[a].bounds.intersects(drawn[b].bounds)) << drawn[a].text.toStdString() << " "
                                                                        << drawn[b].text.toStdString();
        EXPECT_GT(drawn.size(), 2u);
        EXPECT_LT(drawn.size(), 30u);
        // The lowest and the highest line keep their labels.
        auto has = [&](const char* text) {
            return std::any_of(drawn.begin(), drawn.end(), [&](const MarkPlace& m) { return m.text == text; });
        };
        // The lowest and highest levels keep their labels whatever else is dropped.
        EXPECT_TRUE(has("Sp1"));
        EXPECT_TRUE(has("Sp30"));
        // A larger plot has room for more of them.
        const size_t small = drawn.size();
        // Only the height is increased, which spreads the values further apart and leaves room for
        // more labels.
        c->resize(783, 900);
        c->replot();
        size_t more = 0;
        for (int i = 0; i < 30; ++i) more += obs(*c, i)->markPlaces().size();
        EXPECT_GT(more, small);
    }
}

}  // namespace
}  // namespace quor
