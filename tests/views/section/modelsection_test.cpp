/*
 * Tests for TModelSection, the model-section chart. They check how SetProfile turns the line's
 * stations into columns, a depth range and a value range, and how UpdateLevels and ValueToColor
 * map values to colours. They also cover the popup commands, the station markers, the picture's
 * size and orientation, settings written and read per parameter, and the scale shared with a
 * pseudo-section. The fixture resets the shared globals (settings file, project, topography)
 * around each test. Every test builds its own view on the stack, so nothing carries over between
 * tests except what the settings file holds.
 */
#include "views/section/modelsection.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/chart/chartglobals.h"
#include "ui/chart/chartseries.h"
#include "ui/viewkit/displaystate.h"
#include "ui/viewkit/panefactory.h"
#include "ui/chart/picturesettings.h"
#include "core/project/model_globals.h"
#include "core/project/project.h"
#include "core/settings/inifile.h"
#include "core/settings/settings.h"
#include "recording_route.h"
#include "scripted_dialogs.h"
#include "views/section/imagetoolmap.h"
#include "ui/section/levelset.h"
#include "views/section/pseudosection.h"

namespace quor {
namespace {

// A station at a position with a model of the parameter (values and layer tops) or none.
StationData station(double pos, const arofdoubleM& values, const arofdoubleM& depths, int parameter = 0) {
    StationData st;
    st.name = "St" + std::to_string(static_cast<int>(pos));
    st.linePos = pos;
    // A station given no values has no flag for the parameter and no depths.
    if (!values.empty()) {
        st.hasParamKind[static_cast<size_t>(parameter)] = true;
        st.params[static_cast<size_t>(parameter)] = values;
        st.depth = depths;
        // The elevation is the first layer top, or 0 for a station with no tops.
        st.elevation = depths.empty() ? 0.0 : depths.front();
    }
    return st;
}

class ModelSectionTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    DisplayState display;
    void SetUp() override {
        SetSettingsFilePath(dir.filePath("settings.in").toStdString());
        ProgramStyle = 0;
        noLoadChartLooks = false;
        project = po{};
        topographyPoints.clear();
        lineTopElevation = 0;
        display.modelSectionKinds = {0, -1};
        display.pseudoSectionKinds = {0, -1};
    }
    void TearDown() override {
        project = po{};
        topographyPoints.clear();
        SetSettingsFilePath("");
    }
    // The line's stations, also the project's stations.
    void setLine(const std::vector<StationData>& stations) {
        project.profile.stations = StationArray(stations);
        project.profile.lineStations.shareWith(project.profile.stations);
    }
};

// ---- columns ----

TEST_F(ModelSectionTest, ColumnsOfTheStationsWithTheParameter) {
    struct Case {
        const char* name;
        std::vector<StationData> line;
        double columnPercent;
        int displayMode;
        arofcomplexM expected;
    };
    const arofdoubleM v{10, 100}, d{0, 5};
    // Columns split at midpoints between neighbours and end at the first and last stations, with
    // or without a model: stations at 0, 40 and 90 give [0, 20], [20, 65] and [65, 90]. A lone
    // station gets a narrow column around itself. A column percent of 100, or relief mode, gives
    // the same midpoint columns.
    const std::vector<Case> cases = {
        // A station without the parameter has its column all the same, which stays empty.
        {"middle station without parameter", {station(0, v, d), station(50, {}, {}), station(100, v, d)}, 0, 0,
         {{0, 25}, {25, 75}, {75, 100}}},
        {"lone station at 0", {station(0, v, d)}, 0, 0, {{-1, 1}}},
        {"lone station at 10", {station(10, v, d)}, 0, 0, {{5, 15}}},
        {"one of three with parameter", {station(0, {}, {}), station(40, v, d), station(90, {}, {})}, 0, 0,
         {{0, 20}, {20, 65}, {65, 90}}},
        {"three of three", {station(0, v, d), station(40, v, d), station(100, v, d)}, 0, 0, {{0, 20}, {20, 70}, {70, 100}}},
        {"column percent 10", {station(0, v, d), station(500, v, d), station(1000, v, d)}, 10, 0,
         {{-50, 50}, {450, 550}, {950, 1050}}},
        {"column percent ignored with relief mode", {station(0, v, d), station(500, v, d), station(1000, v, d)}, 10, 1,
         {{0, 250}, {250, 750}, {750, 1000}}},
        {"column percent 100 lets the columns touch", {station(0, v, d), station(500, v, d), station(1000, v, d)}, 100, 0,
         {{0, 250}, {250, 750}, {750, 1000}}},
    };
    for (const Case& c : cases) {
        setLine(c.line);
        TModelSection view(display);
        view.columnPercent = c.columnPercent;
        view.displayMode = c.displayMode;
        view.SetProfile(project);
        EXPECT_TRUE(view.built) << c.name;
        ASSERT_EQ(view.columnRanges.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_DOUBLE_EQ(view.columnRanges[i].re, c.expected[i].re) << c.name << " station " << i;
            EXPECT_DOUBLE_EQ(view.columnRanges[i].im, c.expected[i].im) << c.name << " station " << i;
        }
        // The picture spans the columns of the stations with the parameter.
        ASSERT_EQ(view.imageSeries->count(), 2) << c.name;
        EXPECT_FLOAT_EQ(view.xMax - view.xMin, view.sectionWidth) << c.name;
    }
}

// The section's profile shares the project's stations: an edit of a model is what the section
// paints next, without a new SetProfile.
TEST_F(ModelSectionTest, TheSectionSeesTheProjectsModels) {
    setLine({station(0, {10, 20}, {0, 5}), station(100, {30, 40}, {0, 8})});
    project.profile.fileName = "line.qlf";
    TModelSection view(display);
    view.SetProfile(project);
    EXPECT_EQ(view.profile.fileName, "line.qlf");
    // Written through the project, read through the view: the same storage, not a copy.
    project.profile.lineStations[1].params[0][1] = 400;
    EXPECT_EQ(view.profile.lineStations[1].params[0][1], 400);
    EXPECT_TRUE(view.profile.lineStations.sharesWith(project.profile.lineStations));
    EXPECT_TRUE(view.profile.stations.sharesWith(project.profile.stations));
}

TEST_F(ModelSectionTest, NoStationWithTheParameterLeavesTheSectionUnbuilt) {
    // Station 1 has only parameter 1 and the view shows parameter 0, so no station qualifies.
    setLine({station(0, {}, {}), station(50, {10}, {0}, 1)});
    TModelSection view(display);
    view.SetProfile(project);
    EXPECT_FALSE(view.built);
    // Unbuilt columns hold the pair -1, -2 for every station.
    EXPECT_EQ(view.columnRanges, (arofcomplexM{{-1, -2}, {-1, -2}}));
    view.HighlightStation(1, ColorRed);  // ignored while unbuilt
    EXPECT_EQ(view.stationSeries->count(), 0);
}

// A line whose stations lack the shown parameter, after a line that has it: the section shows the
// empty axes of the new line, nothing of the old picture, markers or colour bar.
TEST_F(ModelSectionTest, ALineWithoutTheParameterShowsEmptyAxesOfThatLine) {
    std::vector<StationData> first, second;
    for (int i = 0; i < 12; ++i) first.push_back(station(25.0 * i, {2, 8}, {0, 10}, 1));
    for (int i = 0; i < 10; ++i) second.push_back(station(25.0 * i, {100, 300}, {0, 40}, 0));
    TModelSection view(display);
    view.parameter = 1;
    view.resize(600, 300);
    // Pixels of the plot that are not white.
    const auto painted = [&view] {
        const QImage shot = view.renderToImage(view.size());
        const QRect plot = view.plotRect().adjusted(2, 2, -2, -2);
        int n = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            for (int x = plot.left(); x <= plot.right(); ++x) n += QColor(shot.pixel(x, y)) != QColor(Qt::white);
        return n;
    };
    setLine(first);
    view.SetProfile(project);
    ASSERT_TRUE(view.built);
    ASSERT_GT(painted(), 1000);

    setLine(second);
    view.SetProfile(project);
    EXPECT_FALSE(view.built);
    // Switching lines drops the old picture and markers; the view does not keep showing them.
    EXPECT_TRUE(view.sectionImage().isNull());
    EXPECT_EQ(view.stationSeries->count(), 0);
    EXPECT_EQ(painted(), 0);
    // The axes span the new line: its stations' positions and its models' depths.
    EXPECT_NEAR(view.bottomAxis()->minimum(), 0, 1e-9);
    // Ten stations 25 m apart span 0 to 225; the models reach 40 m.
    EXPECT_NEAR(view.bottomAxis()->maximum(), 225, 1e-9);
    EXPECT_NEAR(view.leftAxis()->minimum(), 0, 1e-9);
    EXPECT_NEAR(view.leftAxis()->maximum(), 40, 1e-9);
    // Back on a line with the parameter, the section is built and painted again.
    setLine(first);
    view.SetProfile(project);
    EXPECT_TRUE(view.built);
    EXPECT_GT(painted(), 1000);
}

TEST_F(ModelSectionTest, ReliefPointsOverEveryColumn) {
    // Relief points: at 0, 30, 60 and 100 m.
    topographyPoints = {{0, 5}, {30, 7}, {60, 9}, {100, 10}};
    setLine({station(0, {10, 20}, {0, 5}), station(50, {}, {}), station(100, {10, 20}, {0, 5})});
    TModelSection view(display);
    view.SetProfile(project);
    ASSERT_EQ(view.columnTops.size(), 3u);
    // Columns [0, 25], [25, 75] (the station without the parameter: an empty column, with its
    // relief all the same) and [75, 100].
    const double at25 = 5 + 2.0 * 25 / 30, at75 = 9 + 1.0 * 15 / 40;
    ASSERT_EQ(view.columnTops[0].size(), 2u);
    EXPECT_EQ(view.columnTops[0][0], (complex{0, 5}));
    EXPECT_DOUBLE_EQ(view.columnTops[0][1].re, 25);
    EXPECT_NEAR(view.columnTops[0][1].im, at25, 1e-12);
    ASSERT_EQ(view.columnTops[1].size(), 4u);
    EXPECT_EQ(view.columnTops[1][1], (complex{30, 7}));
    EXPECT_EQ(view.columnTops[1][2], (complex{60, 9}));
    EXPECT_NEAR(view.columnTops[1][3].im, at75, 1e-12);
    ASSERT_EQ(view.columnTops[2].size(), 2u);
    EXPECT_DOUBLE_EQ(view.columnTops[2][0].re, 75);
    EXPECT_EQ(view.columnTops[2][1], (complex{100, 10}));
}

TEST_F(ModelSectionTest, DepthRangeFromAllStationsTopAndTheLinesBottom) {
    // Another line's station: its top counts, its bottom not.
    const std::vector<StationData> line = {station(0, {10, 20, 30}, {1, 5, 20}), station(10, {10, 20}, {2, 35})};
    std::vector<StationData> all = line;
    // Same position, other line: its top of -4 becomes the section's top, while its bottom of 80
    // is ignored.
    all.push_back(station(0, {5, 6}, {-4, 80}));
    project.profile.stations = StationArray(all);
    project.profile.lineStations = StationArray(line);
    TModelSection view(display);
    view.SetProfile(project);
    EXPECT_FLOAT_EQ(view.zTop, -4);
    // The bottom comes from the line's deepest top, 35, giving a height of 39.
    EXPECT_FLOAT_EQ(view.zBottom, 35);
    EXPECT_FLOAT_EQ(view.sectionHeight, 39);
    EXPECT_FLOAT_EQ(static_cast<float>(view.imageSeries->yValue(0)), -4);
    EXPECT_FLOAT_EQ(static_cast<float>(view.imageSeries->yValue(1)), 35);
}

// ---- value range ----

TEST_F(ModelSectionTest, ValueRangeTable) {
    struct Case {
        const char* name;
        int parameter;
        arofdoubleM values;
        bool useUserLimits;
        double userMin, userMax;
        double wantMin, wantMax;
    };
    arofdoubleM fifty, twentyFive;
    for (int i = 1; i <= 50; ++i) fifty.push_back(i);
    for (int i = 1; i <= 25; ++i) twentyFive.push_back(i);
    // Without user limits, 50 values drop one extreme at each end (2 to 49) while 25 keep them.
    // All equal values of 5 give 5 to 50, and all zeros give 0 to 10. User limits count only when
    // in force and inside the allowed range; otherwise the automatic range stays. Parameter 1 is
    // capped at 99.
    const std::vector<Case> cases = {
        {"50 values: second smallest and largest", 0, fifty, false, NoValueMarker, NoValueMarker, 2, 49},
        {"25 values: the extremes", 0, twentyFive, false, NoValueMarker, NoValueMarker, 1, 25},
        {"all 5", 0, arofdoubleM(10, 5.0), false, NoValueMarker, NoValueMarker, 5, 50},
        {"all 0", 1, arofdoubleM(10, 0.0), false, NoValueMarker, NoValueMarker, 0, 10},
        {"user limits in force", 0, fifty, true, 3, 30, 3, 30},
        {"user minimum below the allowed range", 0, fifty, true, 0.0001, 30, 2, 49},
        {"user maximum above the allowed range", 1, twentyFive, true, 1, 150, 1, 25},
        {"user limits not in force", 0, fifty, false, 3, 30, 2, 49},
        {"above the allowed maximum clamped", 1, arofdoubleM{50, 120}, false, NoValueMarker, NoValueMarker, 50, 99},
    };
    for (const Case& c : cases) {
        // One station per value, each a one-layer model.
        std::vector<StationData> line;
        // Stations 10 m apart, each holding one value in a single layer.
        for (size_t i = 0; i < c.values.size(); ++i)
            line.push_back(station(10.0 * static_cast<double>(i), {c.values[i]}, {0}, c.parameter));
        setLine(line);
        TModelSection view(display);
        view.parameter = c.parameter;
        view.useUserLimits = c.useUserLimits;
        view.userMin = c.userMin;
        view.userMax = c.userMax;
        view.SetProfile(project);
        EXPECT_DOUBLE_EQ(view.valueMin, c.wantMin) << c.name;
        EXPECT_DOUBLE_EQ(view.valueMax, c.wantMax) << c.name;
        // When the user limits were not used, they are overwritten with the automatic range.
        if (!(c.useUserLimits && c.wantMin == c.userMin)) {
            // Not in force: the settings dialog is offered the automatic range.
            EXPECT_DOUBLE_EQ(view.userMin, view.autoLow) << c.name;
            EXPECT_DOUBLE_EQ(view.userMax, view.autoHigh) << c.name;
        }
    }
}

TEST_F(ModelSectionTest, AllZeroKeepsTheLogFlagButLevelsAreLinear) {
    // Only zeros, so a log scale cannot be drawn even though the flag stays set.
    setLine({station(0, {0, 0}, {0, 5}, 1), station(10, {0}, {0}, 1)});
    TModelSection view(display);
    view.parameter = 1;
    view.logScale = true;
    view.userMin = 5;  // a range offered before: the log default is not applied again
    view.userMax = 6;
    view.SetProfile(project);
    EXPECT_TRUE(view.logScale);
    EXPECT_DOUBLE_EQ(view.valueMin, 0);
    EXPECT_DOUBLE_EQ(view.valueMax, 10);
    ASSERT_EQ(view.levels.size(), 10u);
    // Ten linear levels spread over 0 to 10 and rounded, from 0.9 to 9.1, with one more colour
    // than levels.
    EXPECT_NEAR(view.levels[0], 0.9, 1e-12);
    EXPECT_NEAR(view.levels[9], 9.1, 1e-12);
    EXPECT_EQ(view.levelColors.size(), 11u);
}

TEST_F(ModelSectionTest, StationsWithoutLayerValuesGiveZeroToTen) {
    StationData st = station(0, {1}, {0});
    st.params[0].clear();  // has the parameter, holds no value
    setLine({st});
    TModelSection view(display);
    view.parameter = 1;
    // The station keeps the parameter 1 flag and no value in it.
    project.profile.lineStations[0].hasParamKind = {false, true};
    view.SetProfile(project);
    EXPECT_TRUE(view.built);
    EXPECT_DOUBLE_EQ(view.valueMin, 0);
    EXPECT_DOUBLE_EQ(view.valueMax, 10);
}

// ---- levels ----

TEST_F(ModelSectionTest, LogarithmicLevelsRoundToTheirSpacing) {
    TModelSection view(display);
    view.valueMin = 1;
    view.valueMax = 1000;
    view.logScale = true;
    view.levelCount = 10;
    view.UpdateLevels();
    // The expected levels match equal log steps of 1000^(1/11) ≈ 1.87: 1.87, 3.51, 6.58, 12.3,
    // 23.1, 43.3, 81.1, 152, 285 and 534, each rounded to one significant digit.
    EXPECT_EQ(view.levels, (arofdoubleM{2, 4, 7, 10, 20, 40, 80, 200, 300, 500}));
    EXPECT_EQ(view.levelColors.size(), 11u);
}

TEST_F(ModelSectionTest, LinearLevelsAcrossZeroGetAZeroLevel) {
    TModelSection view(display);
    view.valueMin = -15;
    view.valueMax = 10;
    view.logScale = false;
    view.levelCount = 3;
    view.UpdateLevels();
    // Three linear levels over -15 to 10 fall 6.25 apart, at -8.75, -2.5 and 3.75. They become -9,
    // 0 and 4: the level crossing to the other sign becomes 0.
    EXPECT_EQ(view.levels, (arofdoubleM{-9, 0, 4}));
    // The same rounding shared with the automatic levels: -1 between -2 and 0.4 becomes 0.
    arofdoubleM l{-2, -1, 0.4, 3};
    RoundLevelsToSteps(l);
    EXPECT_EQ(l, (arofdoubleM{-2, 0, 0.4, 3}));
}

TEST_F(ModelSectionTest, ValueToColorAtAndAroundEveryLevel) {
    TModelSection view(display);
    view.valueMin = 1;
    view.valueMax = 1000;
    view.logScale = true;
    view.UpdateLevels();
    // Colours 100 to 110 replace the palette, so the index a value falls in can be read off
    // directly.
    view.levelColors.clear();
    for (int i = 0; i <= 10; ++i) view.levelColors.push_back(100 + i);
    const double inf = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < view.levels.size(); ++i) {
        const double l = view.levels[i];
        // A level takes the colour below it; a value just above the level takes the next one.
        EXPECT_EQ(view.ValueToColor(l), 100 + static_cast<int>(i)) << l;
        EXPECT_EQ(view.ValueToColor(std::nextafter(l, -inf)), 100 + static_cast<int>(i)) << l;
        EXPECT_EQ(view.ValueToColor(std::nextafter(l, inf)), 101 + static_cast<int>(i)) << l;
    }
    // Values past either end clamp to the first and last colours, and with no levels the colour is
    // 0.
    EXPECT_EQ(view.ValueToColor(-1e9), 100);
    EXPECT_EQ(view.ValueToColor(1e9), 110);
    view.levels.clear();
    EXPECT_EQ(view.ValueToColor(5), 0);
}

// ---- popup ----

class ModelSectionPopup : public ModelSectionTest {
protected:
    void SetUp() override {
        ModelSectionTest::SetUp();
        // Heights are shown from 100, so the depth axis shows 100 - depth. The deepest top, 30, is
        // the bottom.
        lineTopElevation = 100;
        setLine({station(0, {10, 20, 30}, {0, 5, 20}), station(50, {15, 25, 35}, {0, 10, 30}),
                 station(100, {12, 22}, {0, 8})});
    }
};

TEST_F(ModelSectionPopup, SetBottomInAxisUnits) {
    TModelSection view(display);
    view.SetProfile(project);
    ASSERT_FLOAT_EQ(view.zBottom, 30);
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scope(dialogs);
    // The axis shows heights: 100 - depth; the box offers the bottom as the axis shows it.
    dialogs.inputAnswers = {"120", "abc", "50"};
    // Answers are taken in order; 120 means depth -20, which is above the top and is not applied.
    view.PopupMenuClick(21);  // 120 is depth -20, above the top
    EXPECT_FLOAT_EQ(view.zBottom, 30);
    view.PopupMenuClick(21);
    EXPECT_FLOAT_EQ(view.zBottom, 30);
    view.PopupMenuClick(21);
    EXPECT_FLOAT_EQ(view.zBottom, 50);
    EXPECT_FLOAT_EQ(view.sectionHeight, 50);
    EXPECT_DOUBLE_EQ(view.imageSeries->yValue(1), 50);
    ASSERT_EQ(dialogs.calls.size(), 3u);
    EXPECT_EQ(dialogs.calls[0].caption, "New bottom depth");
    EXPECT_EQ(dialogs.calls[0].text, "Set new");
    // The bottom of 30 is offered as the axis shows it, 70.
    EXPECT_EQ(dialogs.calls[0].extra, "70");
    // Cancelled: nothing changes.
    view.PopupMenuClick(21);
    EXPECT_FLOAT_EQ(view.zBottom, 50);
}

TEST_F(ModelSectionPopup, BottomCommandsSurviveRebuildsUntilRefresh) {
    TModelSection view(display);
    view.SetProfile(project);
    // 30 × 1.1 = 33. Increase and decrease change the bottom by this factor, and rebuilds keep it.
    view.PopupMenuClick(19);  // "Increase bottom"
    EXPECT_FLOAT_EQ(view.zBottom, 33);
    view.SetProfile(project);
    view.RebuildSection();
    EXPECT_FLOAT_EQ(view.zBottom, 33);
    view.PopupMenuClick(20);  // "Decrease bottom"
    EXPECT_NEAR(view.zBottom, 30, 1e-4);
    view.PopupMenuClick(19);
    view.PopupMenuClick(19);
    EXPECT_GT(view.zBottom, 36);
    // Refresh takes the bottom from the models again.
    view.PopupMenuClick(7);  // "Refresh section"
    EXPECT_TRUE(view.built);
    EXPECT_FLOAT_EQ(view.zBottom, 30);
}

// A section that starts well below the datum: "Decrease bottom" never lifts the bottom to or
// above the top, which would turn the picture upside down.
TEST_F(ModelSectionTest, DecreaseBottomStopsBelowTheTop) {
    setLine({station(0, {10, 20}, {10, 11}), station(50, {15, 25}, {10, 12})});
    TModelSection view(display);
    view.resize(600, 300);
    view.SetProfile(project);
    ASSERT_FLOAT_EQ(view.zTop, 10);
    ASSERT_FLOAT_EQ(view.zBottom, 12);
    view.PopupMenuClick(20);  // 12 / 1.1 = 10.9: still below the top
    EXPECT_NEAR(view.zBottom, 12 / 1.1, 1e-4);
    view.PopupMenuClick(20);  // 9.9 would lie above the top
    EXPECT_NEAR(view.zBottom, 12 / 1.1, 1e-4);
    EXPECT_GT(view.sectionHeight, 0);
    EXPECT_GT(view.imageSeries->yValue(1), view.imageSeries->yValue(0));
    EXPECT_FALSE(view.sectionImage().isNull());
    view.PopupMenuClick(19);
    EXPECT_NEAR(view.zBottom, 12, 1e-4);
}

TEST_F(ModelSectionPopup, ColumnPercentFromTheInputBox) {
    TModelSection view(display);
    view.SetProfile(project);
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scope(dialogs);
    // 150 is above 100 and not applied. With 20 the middle station's column is [40, 60], 20 m wide
    // on a 100 m line, just as 10 gave 100 m on a 1000 m line in the columns test.
    dialogs.inputAnswers = {"150", "20"};
    view.PopupMenuClick(24);
    EXPECT_EQ(view.columnPercent, 0);
    view.PopupMenuClick(24);
    EXPECT_EQ(view.columnPercent, 20);
    EXPECT_DOUBLE_EQ(view.columnRanges[1].re, 40);
    EXPECT_DOUBLE_EQ(view.columnRanges[1].im, 60);
    EXPECT_EQ(dialogs.calls[0].caption, "Set width of models column,%");
}

TEST_F(ModelSectionPopup, DoubleClickOutsideTheImageShowsTheMenuWithItsChecks) {
    TModelSection view(display);
    view.resize(600, 300);
    view.SetProfile(project);
    view.replot();
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scope(dialogs);
    QStringList checked, disabled;
    int items = 0;
    // Records each action's checked and enabled state before the scripted answer is picked.
    dialogs.onPopup = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            ++items;
            if (a->isChecked()) checked << a->text();
            if (!a->isSeparator() && !a->isEnabled()) disabled << a->text();
        }
    };
    dialogs.popupAnswers = {"Display labels"};
    // Left of the plot, on the depth axis' labels.
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(5, 150));
    ASSERT_EQ(dialogs.kinds(), QStringList{"popup"});
    // The count includes separators.
    EXPECT_EQ(items, 28);
    EXPECT_EQ(checked, (QStringList{"Log data scale", "Display labels", "Display ColorBar", "Layered section",
                                    "Resistivity display"}));
    EXPECT_TRUE(disabled.isEmpty()) << disabled.join(", ").toStdString();
    EXPECT_FALSE(disabled.contains("Add background"));
    EXPECT_FALSE(disabled.contains("Remove background"));
    // The picked "Display labels" toggles the labels off.
    EXPECT_FALSE(view.drawLabels);
    // Inside the image no menu: the cell's value is asked for instead.
    const QRect r = view.imageTool->plotRect().normalized().toRect();
    // A point inside the image rectangle.
    QTest::mouseDClick(&view, Qt::LeftButton, {}, r.center());
    EXPECT_EQ(dialogs.kinds(), (QStringList{"popup", "inputQuery"}));
}

TEST_F(ModelSectionPopup, SavePicturePrintPreviewAndSetup) {
    TModelSection view(display);
    view.resize(500, 300);
    view.SetProfile(project);
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scope(dialogs);
    // "Save picture" ("Automatic" picture settings): the name gets ".bmp"; Qt's reader reads the
    // picture back.
    dialogs.fileAnswers = {FileChoice{dir.filePath("section.png"), 1}, FileChoice{dir.filePath("no/such/dir/x"), 1}};
    view.PopupMenuClick(8);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, "Bitmap files [*.bmp]|*.bmp");
    QImage saved(dir.filePath("section.bmp"), "BMP");
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), view.size());
    EXPECT_EQ(QColor(saved.pixel(2, 2)), QColor(Qt::white));
    // A folder that does not exist: a message, nothing else.
    view.PopupMenuClick(8);
    EXPECT_EQ(dialogs.kinds(), (QStringList{"save", "save", "message"}));
    ASSERT_TRUE(prntset().automatic());
    // "Print preview": the preview window of this chart, run modally.
    int previews = 0;
    // Each modal window run by the commands is counted and closed as rejected.
    dialogs.onExec = [&](QDialog*) {
        ++previews;
        return static_cast<int>(QDialog::Rejected);
    };
    view.PopupMenuClick(6);
    EXPECT_EQ(previews, 1);
    // "Output settings": the picture settings window, modally.
    view.PopupMenuClick(9);
    EXPECT_EQ(previews, 2);
    // "Setup": the plot settings dialog bound to this chart.
    Chart* setupChart = nullptr;
    // The hook stands in for the setup dialog and is cleared again before the checks.
    chartSetupDialog() = [&](Chart& chart) { setupChart = &chart; };
    view.PopupMenuClick(5);
    chartSetupDialog() = nullptr;
    EXPECT_EQ(setupChart, static_cast<Chart*>(&view));
    EXPECT_TRUE(view.built);
}

// "Output settings" at 1:10 vertically and 1:20 horizontally, 300 dpi, "Automatic" off, then
// "Save picture": in the saved picture the section is as high and as wide as its depth and
// length at those scales (11.81 dots per metre down, 5.906 across), although the depth axis
// starts 5 % of the plot below its top.
TEST_F(ModelSectionPopup, SavedPictureAtTrueScale) {
    TModelSection view(display);
    view.resize(500, 300);
    view.SetProfile(project);
    view.drawLabels = false;
    // The bar beside the plot shows the cells' colours too.
    view.colorBarVisible = false;
    view.DrawSection();
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scope(dialogs);
    // Global settings window: the old texts are restored after the save so later tests see them.
    Tprntset& settings = prntset();
    const QString before[3] = {settings.Edit1->text(), settings.Edit2->text(), settings.Edit3->text()};
    settings.CheckBox1->setChecked(false);
    settings.Edit1->setText(QStringLiteral("10"));
    settings.Edit2->setText(QStringLiteral("20"));
    settings.Edit3->setText(QStringLiteral("300"));
    dialogs.fileAnswers = {FileChoice{dir.filePath("true.bmp"), 1}};
    view.PopupMenuClick(8);
    settings.CheckBox1->setChecked(true);
    settings.Edit1->setText(before[0]);
    settings.Edit2->setText(before[1]);
    settings.Edit3->setText(before[2]);
    const QImage image(dir.filePath("true.bmp"), "BMP");
    ASSERT_FALSE(image.isNull());
    // The section's cells: 0..100 m along the line, 30 m deep.
    QSet<QRgb> cells;
    // The section's cells are the pixels painted in a level colour; their bounding box is the
    // painted section.
    for (int32_t c : view.levelColors) cells.insert(qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    QRect section;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (cells.contains(image.pixel(x, y))) section |= QRect(x, y, 1, 1);
    ASSERT_FALSE(section.isEmpty());
    // 100 m at 1:20 is 5 units, times 300/2.54 ≈ 590.6 pixels; 30 m at 1:10 gives about 354.3.
    EXPECT_NEAR(section.width(), 100 / 20.0 * 300 / 2.54, 1.5);
    EXPECT_NEAR(section.height(), 30 / 10.0 * 300 / 2.54, 1.5);
}

TEST_F(ModelSectionPopup, LogScaleOffWhenTheMinimumIsNotPositive) {
    TModelSection view(display);
    view.SetProfile(project);
    EXPECT_TRUE(view.logScale);
    // Item 0 toggles the log scale off.
    view.PopupMenuClick(0);
    EXPECT_FALSE(view.logScale);
    // The toggle reads valueMin before any rebuild; at 0 it does not turn the log scale back on.
    view.valueMin = 0;
    view.PopupMenuClick(0);  // the rebuild restores valueMin; the toggle saw 0
    EXPECT_FALSE(view.logScale);
}

TEST_F(ModelSectionPopup, SwitchingTheParameterResetsLimitsAndTheLayout) {
    auto& lines = project.profile.lineStations;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Parameter 1 at station i is 2 + i in every layer, so it spans 2 to 4.
        lines[i].hasParamKind[1] = true;
        lines[i].params[1] = arofdoubleM(lines[i].params[0].size(), 2.0 + static_cast<double>(i));
    }
    display.modelSectionKinds = {-1, 0};
    TModelSection view(display);
    test::TestLinks links;
    links.modelSections[0] = &view;
    view.useUserLimits = true;
    view.userMin = 11;
    view.userMax = 30;
    view.SetProfile(project);
    EXPECT_DOUBLE_EQ(view.valueMin, 11);
    // Item 26 picks the parameter already shown and leaves the user limits in force.
    view.PopupMenuClick(26);  // the shown parameter: nothing
    EXPECT_EQ(view.parameter, 0);
    EXPECT_DOUBLE_EQ(view.valueMin, 11);
    view.PopupMenuClick(27);  // "Polarizability display"
    EXPECT_EQ(view.parameter, 1);
    // The display records the new kind in the second slot.
    EXPECT_EQ(display.modelSectionKinds, (KindPair{-1, 1}));
    EXPECT_FALSE(view.logScale);  // chargeability is linear
    EXPECT_DOUBLE_EQ(view.valueMin, 2);
    EXPECT_DOUBLE_EQ(view.valueMax, 4);
    // Switching drops the user limits; they are offered as the new automatic range.
    EXPECT_DOUBLE_EQ(view.userMin, 2);
}

// ---- station markers ----

TEST_F(ModelSectionTest, NamesOfALongLineStandClearOfEachOther) {
    std::vector<StationData> line;
    // 200 stations 5 m apart: far more names than fit in 800 pixels.
    for (int t = 0; t < 200; ++t) line.push_back(station(5.0 * t, {10, 20}, {0, 5}));
    setLine(line);
    TModelSection view(display);
    view.resize(800, 400);
    view.SetProfile(project);
    view.HighlightStation(120, ColorRed);
    view.replot();
    const std::vector<MarkPlace> names = view.stationSeries->markPlaces();
    std::vector<int> drawn;
    for (size_t a = 0; a < names.size(); ++a) {
        drawn.push_back(names[a].index);
        for (size_t b = a + 1; b < names.size(); ++b)
            EXPECT_FALSE(names[a].bounds.intersects(names[b].bounds)) << names[a].index << " " << names[b].index;
    }
    // The first, the last and the highlighted station are named whatever else is left out.
    for (int must : {0, 199, 120}) EXPECT_TRUE(std::find(drawn.begin(), drawn.end(), must) != drawn.end()) << must;
    EXPECT_GT(drawn.size(), 10u);
    EXPECT_LT(drawn.size(), 200u);
}

// The current station without a model of the section's parameter (a resistivity station on the
// chargeability section): every station is named all the same, none red until one with a model
// is current.
TEST_F(ModelSectionTest, StationsAreNamedWhileTheCurrentOneHasNoModel) {
    setLine({station(0, {}, {}), station(50, {10, 20}, {0, 5}), station(100, {10, 20}, {2, 5})});
    project.profile.lineStations[1].name = "Station2";
    TModelSection view(display);
    view.resize(600, 300);
    view.SetProfile(project);
    // Station 0 has no model of parameter 0 and is current.
    ASSERT_EQ(view.currentStation, 0);
    ASSERT_EQ(view.stationSeries->count(), 3);
    // Labels are cut to five characters.
    EXPECT_EQ(view.stationSeries->label(1), "Stati");
    // Colour 0 is the plain marker; none is red while the current station has no model.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(view.stationSeries->pointColor(i), 0) << i;
    view.replot();
    EXPECT_EQ(view.stationSeries->markPlaces().size(), 3u);
    view.HighlightStation(2, ColorRed);
    EXPECT_EQ(view.stationSeries->pointColor(2), ColorRed);
}

TEST_F(ModelSectionTest, StationMarkersFollowTheCurrentStation) {
    setLine({station(0, {10, 20}, {0, 5}), station(50, {}, {}), station(100, {10, 20}, {2, 5})});
    project.profile.lineStations[0].name = "Station1";
    TModelSection view(display);
    view.SetProfile(project);
    ASSERT_EQ(view.stationSeries->count(), 3);
    EXPECT_EQ(view.stationSeries->label(0), "Stati");
    EXPECT_EQ(view.stationSeries->pointColor(0), ColorRed);
    // A marker sits at its station's first layer top.
    EXPECT_DOUBLE_EQ(view.stationSeries->yValue(2), 2);
    // Any highlight turns the new station red and the previous one back to 0.
    view.HighlightStation(2, ColorWhite);  // the colour argument does not matter
    EXPECT_EQ(view.stationSeries->pointColor(2), ColorRed);
    EXPECT_EQ(view.stationSeries->pointColor(0), 0);
    view.HighlightStation(1, ColorRed);  // no model: ignored
    EXPECT_EQ(view.stationSeries->pointColor(2), ColorRed);
    view.HighlightStation(7, ColorRed);
    EXPECT_EQ(view.stationSeries->pointColor(2), ColorRed);
    // The interpolation dialog's two stations.
    view.interpolationMarks = [](int& a, int& b) {
        a = 1;
        b = 2;
        return true;
    };
    view.HighlightStation(2, ColorRed);
    EXPECT_EQ(view.stationSeries->pointColor(0), ColorRed);
    EXPECT_EQ(view.stationSeries->pointColor(1), ColorRed);
    EXPECT_EQ(view.stationSeries->pointColor(2), 0);
    // -3 leaves station 0 current.
    view.SetCurrentStation(-3);
    EXPECT_EQ(view.currentStation, 0);
    view.SetCurrentStation(2);
    EXPECT_EQ(view.currentStation, 2);
}

TEST_F(ModelSectionTest, PictureHasThePixelSizeOfTheImageRectangle) {
    setLine({station(0, {10, 20}, {0, 5}), station(100, {30, 40}, {0, 8})});
    TModelSection view(display);
    view.resize(500, 300);
    view.SetProfile(project);
    view.replot();
    EXPECT_FALSE(view.sectionImage().isNull());
    // The picture is rebuilt at the image rectangle's pixel size after each replot.
    EXPECT_EQ(view.sectionImage().size(), ImageToolPixelSize(*view.imageTool));
    view.resize(640, 400);
    view.replot();
    EXPECT_EQ(view.sectionImage().size(), ImageToolPixelSize(*view.imageTool));
}

// The picture is shown as painted: the top of the section at the top of its rectangle on the
// inverted depth axis, not mirrored by the image tool.
TEST_F(ModelSectionTest, PictureIsShownUnmirrored) {
    setLine({station(0, {10, 1000, 10}, {0, 2, 8}), station(100, {10, 1000, 10}, {0, 2, 20})});
    TModelSection view(display);
    view.resize(500, 400);
    view.SetProfile(project);
    // Only the inverted depth axis is checked.
    for (bool inverted : {true}) {
        const QImage shot = view.renderToImage(view.size());
        // Colour of the screenshot at a line position and depth, through the chart's own axes.
        const auto at = [&](double x, double depth) {
            return QColor(shot.pixel(static_cast<int>(std::lround(view.bottomAxis()->valueToPixel(x))),
                                     static_cast<int>(std::lround(view.leftAxis()->valueToPixel(depth)))));
        };
        const QColor low = QColor(RedOf(view.ValueToColor(10)), GreenOf(view.ValueToColor(10)), BlueOf(view.ValueToColor(10)));
        const QColor high = QColor(RedOf(view.ValueToColor(1000)), GreenOf(view.ValueToColor(1000)), BlueOf(view.ValueToColor(1000)));
        ASSERT_NE(low, high);
        // At 20 m (column 0 to 50) the layers are 10 to depth 2, 1000 to depth 8, then 10; at 80
        // m, 1000 runs from 2 to 20.
        EXPECT_EQ(at(20, 1), low) << inverted;
        EXPECT_EQ(at(20, 5), high) << inverted;
        EXPECT_EQ(at(20, 15), low) << inverted;
        EXPECT_EQ(at(80, 10), high) << inverted;
    }
}

// ---- settings ----

TEST_F(ModelSectionTest, DestroyWritesItsSectionWithDefaults) {
    {
        TModelSection view(display);
        // The section name follows the parameter; PS01 is written for parameter 1.
        view.parameter = 1;
    }
    IniFile ini(SettingsFilePath());
    const std::vector<std::string> keys = {"pal",          "Numlevels", "DrawLabels",       "MarginLeft",
                                           "MarginRight",  "MarginTop", "MarginBottom",     "CBVisible",
                                           "JoinedLevelScale", "axisfont", "marksfont",     "drawborder"};
    // The keys are written in this order, even where no value was set.
    EXPECT_EQ(ini.readSectionKeys("PS01"), keys);
    const std::vector<std::pair<const char*, const char*>> values = {
        {"Numlevels", "10"}, {"DrawLabels", "1"},   {"MarginLeft", "35"}, {"MarginRight", "50"},
        {"MarginTop", "20"}, {"MarginBottom", "20"}, {"CBVisible", "1"},   {"JoinedLevelScale", "0"},
        {"drawborder", "1"}};
    for (const auto& [key, value] : values) EXPECT_EQ(ini.readString("PS01", key, "?"), value) << key;
    EXPECT_NE(ini.readString("PS01", "axisfont", "").find("arial"), std::string::npos);
    EXPECT_NE(ini.readString("PS01", "marksfont", "").find("small*fonts"), std::string::npos);
    // The axes and the station series have their own sections as well.
    EXPECT_TRUE(ini.sectionExists("0_ms_axes"));
    EXPECT_TRUE(ini.sectionExists("0_ms_st_serie"));
}

TEST_F(ModelSectionTest, SettingsReadBackAndLevelCountClamped) {
    {
        IniFile ini(SettingsFilePath());
        // PS00 is read at construction for parameter 0, and PS01 later for parameter 1.
        ini.writeInteger("PS00", "Numlevels", 1);
        ini.writeInteger("PS00", "MarginRight", 77);
        ini.writeBool("PS00", "DrawLabels", false);
        ini.writeBool("PS00", "drawborder", false);
        ini.writeInteger("PS01", "Numlevels", 5000);
    }
    TModelSection view(display);  // reads PS00 at construction
    // A count of 1 becomes 2 and one of 5000 becomes 1000.
    EXPECT_EQ(view.levelCount, 2);
    EXPECT_EQ(view.chartMargins().right(), 77);
    EXPECT_FALSE(view.drawLabels);
    EXPECT_FALSE(view.drawBorder);
    view.parameter = 1;
    view.LoadSettings();
    EXPECT_EQ(view.levelCount, 1000);
    // A count no section can have is a damaged key: the count stays.
    IniFile(SettingsFilePath()).writeInteger("PS01", "Numlevels", -99999999);
    view.levelCount = 7;
    view.LoadSettings();
    EXPECT_EQ(view.levelCount, 7);
    // With chart looks not loaded, LoadSettings leaves the count at 7, where PS00 would give 2.
    noLoadChartLooks = true;
    view.parameter = 0;
    view.levelCount = 7;
    view.LoadSettings();
    EXPECT_EQ(view.levelCount, 7);
    noLoadChartLooks = false;
}

// ---- joined level scale ----

TEST_F(ModelSectionTest, FindJoinedPseudoSectionBySlot) {
    TModelSection view(display);
    struct Case {
        KindPair kinds;
        int parameter;
        int expected;
    };
    // Returns the slot of a pseudo-section showing the same parameter, slot 0 when both match, and
    // -1 when none does.
    for (const Case& c : std::vector<Case>{{{0, -1}, 0, 0},
                                           {{0, -1}, 1, -1},
                                           {{0, 1}, 1, 1},
                                           {{-1, 1}, 1, 0},
                                           {{1, 1}, 1, 0},
                                           {{-1, -1}, 0, -1}}) {
        display.pseudoSectionKinds = c.kinds;
        view.parameter = c.parameter;
        EXPECT_EQ(view.FindJoinedPseudoSection(), c.expected) << c.kinds[0] << " " << c.kinds[1] << " " << c.parameter;
    }
}

TEST_F(ModelSectionTest, JoinedToAPseudoSectionInSlotOne) {
    display.pseudoSectionKinds = {0, 1};
    TPseudoSection ps(display);
    ps.dataKind = 1;
    ps.data.logScale = true;
    ps.data.dataMin = 0.5;
    ps.data.dataMax = 40;
    ps.data.userMin = 0.5;
    ps.data.levels = {1, 2, 5};
    ps.data.levelFillColors = {11, 22, 33, 44};
    ps.data.palette.colors = {0x0000FF, 0x00FF00, 0xFF0000};
    ps.data.palette.stops = {0, 30, 100};
    ps.setChartMargins(11, 12, 13, 14);
    test::TestLinks links;
    // Puts the pseudo-section in slot 1, where the kinds {0, 1} show parameter 1.
    links.pseudoSections[1] = &ps;

    setLine({station(0, {3, 4}, {0, 5}, 1), station(10, {5, 6}, {0, 5}, 1)});
    TModelSection view(display);
    view.parameter = 1;
    view.joinedLevelScale = true;
    view.joinedMargins = true;
    view.SetProfile(project);
    EXPECT_TRUE(view.logScale);
    EXPECT_DOUBLE_EQ(view.valueMin, 0.5);
    EXPECT_DOUBLE_EQ(view.valueMax, 40);
    // The joined scale takes the pseudo-section's log flag, range, levels, fill colours, palette
    // and margins; the count becomes its 3 levels.
    EXPECT_EQ(view.levelCount, 3);
    EXPECT_EQ(view.levels, (arofdoubleM{1, 2, 5}));
    EXPECT_EQ(view.levelColors, (arofintM{11, 22, 33, 44}));
    EXPECT_EQ(view.palette.colors, ps.data.palette.colors);
    EXPECT_EQ(view.palette.stops, ps.data.palette.stops);
    EXPECT_EQ(view.chartMargins(), QMargins(11, 12, 13, 14));
    EXPECT_EQ(view.sectionPalette(), &view.palette);

    // Without the joined scale only the margins follow; a pseudo-section without a range gives nothing.
    TModelSection other(display);
    other.parameter = 1;
    other.joinedLevelScale = false;
    other.joinedMargins = true;
    other.SetProfile(project);
    // Without the joined scale it keeps its own 10 levels.
    EXPECT_EQ(other.levelCount, 10);
    EXPECT_EQ(other.chartMargins(), QMargins(11, 12, 13, 14));
    ps.data.userMin = NoValueMarker;
    view.UpdateLevels();
    // A pseudo-section whose userMin is NoValueMarker gives no range, so the view computes its own
    // levels.
    EXPECT_EQ(view.levels.size(), 3u);  // its own levels again (the count it took stays)
    EXPECT_NE(view.levels, (arofdoubleM{1, 2, 5}));
}

TEST_F(ModelSectionTest, FactoryMakesTheModelSectionPane) {
    QWidget host;
    PaneObject pane = paneFactories()[PaneModelSection](&host, display);
    auto* view = dynamic_cast<TModelSection*>(pane.view);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->paneKind(), PaneModelSection);
    EXPECT_EQ(pane.widget, static_cast<QWidget*>(view));
    // The depth axis is inverted and its values are shown negated.
    EXPECT_TRUE(view->leftAxis()->look().inverted);
    EXPECT_EQ(view->leftAxis()->displayFactor, -1);
    EXPECT_EQ(view->leftAxis()->title(), "<font name=arial>Z<font name=arial size=-2>m");
}

}  // namespace
}  // namespace quor
