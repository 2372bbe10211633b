// Boreholes and log curves on the model section, on a section of hand-made stations with
// records built here (and one borehole list written by hand).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>

#include "core/project/project.h"
#include "core/settings/settings.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartglobals.h"
#include "ui/chart/printpreview.h"
#include "ui/viewkit/displaystate.h"
#include "ui/viewkit/viewlinks.h"
#include "printed_titles.h"
#include "test_support.h"
#include "views/section/modelsection.h"

namespace quor {
namespace {

constexpr int32_t Red = 0x0000FF, Blue = 0xFF0000;

// Station i at position 200 i with its surface 2 i below the datum: columns [0, 100],
// [100, 300], ..., [900, 1000].
StationData station(int i) {
    StationData st;
    st.name = "S" + std::to_string(i);
    st.linePos = 200.0 * i;
    st.hasParamKind[0] = true;
    st.params[0] = {10, 1000};
    const double top = 2.0 * i;
    st.depth = {top, top + 5, 20};
    st.thickness = {5, 20 - top - 5};
    st.elevation = top;
    st.x = 1000 + i;
    st.y = 2000 + i;
    return st;
}

carotagedata logCurve(double x, const arofcomplexM& curve, double lo, double hi) {
    carotagedata b;
    b.kind = 0;
    b.x = x;
    b.widthPercent = 2;
    b.dataIndex = 1;
    b.curve = curve;
    b.normCurve = curve;
    b.valueRange = {lo, hi};
    b.title = "log";
    return b;
}

carotagedata column(int kind, double x, const arofcomplexM& curve, arofintM colors = {}, arofintM patterns = {},
                    arofstrM captions = {}) {
    carotagedata b;
    b.kind = kind;
    b.x = x;
    b.widthPercent = 5;
    b.curve = curve;
    b.normCurve = curve;
    b.colors = std::move(colors);
    b.patterns = std::move(patterns);
    b.captions = std::move(captions);
    b.title = "BH";
    return b;
}

// The layout's first model section is the one a test names.
struct FirstSection : ViewLinks {
    ModelSectionView* first = nullptr;
    ModelSectionView* modelSection(int slot) const override { return slot == 0 ? first : nullptr; }
};

class SectionBoreholes : public ::testing::Test {
protected:
    QTemporaryDir dir;
    DisplayState display;
    FirstSection links;
    std::unique_ptr<TModelSection> view;

    void SetUp() override {
        SetSettingsFilePath(dir.filePath("settings.in").toStdString());
        ProgramStyle = 0;
        project = po{};
        topographyPoints.clear();
        boreholes.clear();
        boreholeFilePath.clear();
        boreholeProjectFile.clear();
        lineTopElevation = 0;
        display.modelSectionKinds = {0, -1};
        display.pseudoSectionKinds = {-1, -1};
        std::vector<StationData> line;
        for (int i = 0; i < 6; ++i) line.push_back(station(i));
        project.profile.stations = StationArray(line);
        project.profile.lineStations.shareWith(project.profile.stations);
        view = std::make_unique<TModelSection>(display);
        view->resize(800, 500);
        links.first = view.get();
        setViewLinks(&links);
        view->SetProfile(project);
    }
    void TearDown() override {
        view.reset();
        setViewLinks(nullptr);
        boreholes.clear();
        boreholeFilePath.clear();
        boreholeProjectFile.clear();
        project = po{};
        SetSettingsFilePath("");
    }
    void draw() { view->DrawBoreholes(boreholes, view->xMax, view->xMin); }
    ChartSeries& series(size_t i) { return *view->boreholeItems.at(i).series; }
    ImageTool& tool(size_t i) { return *view->boreholeItems.at(i).tool; }
    // The picture pixel of a column at a depth below its top, `across` of the way from its left.
    QRgb columnPixel(size_t i, double depth, double across) {
        ImageTool& t = tool(i);
        const QRectF r = t.plotRect().normalized();
        const double y = view->leftAxis()->valueToPixel(depth + view->boreholeItems[i].top) - r.top();
        return t.picture.pixel(static_cast<int>(across * (t.picture.width() - 1)), static_cast<int>(std::floor(y)));
    }
    static QRgb rgb(int32_t c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
};

TEST_F(SectionBoreholes, PlaceColumnAndTopOnTheSection) {
    ASSERT_EQ(view->xMin, 0.0f);
    ASSERT_EQ(view->xMax, 1000.0f);
    carotagedata onEdge = logCurve(100, {{0, 1}, {5, 2}}, 1, 2);
    onEdge.hasMapXY = true;
    onEdge.mapX = 7;
    onEdge.mapY = 8;
    boreholes = {logCurve(150, {{0, 1}, {5, 2}}, 1, 2), onEdge};
    view->AttachBoreholes();
    draw();
    EXPECT_DOUBLE_EQ(boreholes[0].columnLeft, 130);
    EXPECT_DOUBLE_EQ(boreholes[0].columnRight, 170);
    // x 150 lies in the column of station 1 (100 to 300); x 100 on the boundary of the columns
    // of stations 0 and 1 goes to the later one.
    EXPECT_EQ(boreholes[0].stationIndex, 1);
    EXPECT_EQ(boreholes[0].mapX, 1001);
    EXPECT_EQ(boreholes[1].stationIndex, 1);
    // Map coordinates that came with the borehole stay its own.
    EXPECT_EQ(boreholes[1].mapX, 7);
    EXPECT_EQ(boreholes[1].mapY, 8);
    // Mode 0: the flat surface of the column (station 1 at depth 2); mode 1: the surface
    // interpolated between the stations at 0 (depth 0) and 200 (depth 2).
    EXPECT_DOUBLE_EQ(boreholes[0].elevation, 2);
    EXPECT_DOUBLE_EQ(boreholes[0].topOffset, 1.5);
    EXPECT_DOUBLE_EQ(series(0).yValue(0), 2);
    view->displayMode = 1;
    draw();
    EXPECT_DOUBLE_EQ(series(0).yValue(0), 1.5);
    EXPECT_DOUBLE_EQ(series(0).yValue(1), 6.5);
}

TEST_F(SectionBoreholes, CurvesOfOneDataIndexShareTheirRangeUnlessNormedOnTheirOwn) {
    boreholes = {logCurve(100, {{0, 10}, {5, 50}}, 10, 50), logCurve(400, {{0, 30}, {5, 90}}, 30, 90)};
    view->AttachBoreholes();
    struct Case {
        int normMode;
        double first, second;  // x of the two points of the first curve
    };
    // Column 80 to 120: value 50 halfway on 10..90, on the right edge of its own 10..50.
    for (const Case& c : {Case{0, 80, 100}, Case{1, 80, 100}, Case{2, 80, 120}}) {
        SCOPED_TRACE(c.normMode);
        for (carotagedata& b : boreholes) b.normMode = c.normMode;
        draw();
        ASSERT_EQ(series(0).count(), 2);
        EXPECT_DOUBLE_EQ(series(0).xValue(0), c.first);
        EXPECT_DOUBLE_EQ(series(0).xValue(1), c.second);
        EXPECT_TRUE(series(0).active());
    }
    EXPECT_EQ(series(0).label(0), QStringLiteral("log"));
    // A curve of another data index keeps its own range.
    boreholes[1].dataIndex = 2;
    boreholes[0].normMode = 0;
    draw();
    EXPECT_DOUBLE_EQ(series(0).xValue(1), 120);
}

TEST_F(SectionBoreholes, AColumnOfTheSameDataIndexLeavesACurvesScaleAlone) {
    // Column values (layer codes, a model's resistivity) are no measure of a log curve: only
    // log curves share their scale, whatever a column of the same data index holds.
    const carotagedata curve = logCurve(100, {{0, 10}, {5, 50}}, 10, 50);
    for (const int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        carotagedata col = column(kind, 400, {{0, 0}, {10, 5000}}, {255, 255}, {3, 3});
        col.dataIndex = curve.dataIndex;
        col.valueRange = {0, 5000};
        boreholes = {curve, col};
        view->AttachBoreholes();
        draw();
        ASSERT_EQ(series(0).count(), 2);
        // Column 80 to 120: 10 on its left edge, 50 on its right.
        EXPECT_DOUBLE_EQ(series(0).xValue(0), 80);
        EXPECT_DOUBLE_EQ(series(0).xValue(1), 120);
    }
}

TEST_F(SectionBoreholes, ATurnedCurveTurnsAboutItsTopAndClosesAlongItsAxis) {
    carotagedata b = logCurve(500, {{0, 10}, {10, 50}}, 10, 50);
    b.angle = 30;
    boreholes = {b};
    view->AttachBoreholes();
    draw();
    const double H = boreholes[0].elevation, c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
    // Column 480..520: the first point on the left edge at depth 0, the second on the right at 10.
    const std::vector<std::pair<double, double>> expected = {{-20 * c + 500, -20 * s + H},
                                                             {20 * c - 10 * s + 500, 20 * s + 10 * c + H},
                                                             {-10 * s + 500, 10 * c + H},
                                                             {500, H},
                                                             {-20 * c + 500, -20 * s + H}};
    ASSERT_EQ(series(0).count(), 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(series(0).xValue(k), expected[k].first, 1e-9) << k;
        EXPECT_NEAR(series(0).yValue(k), expected[k].second, 1e-9) << k;
    }
    // A column turns its picture about its top centre.
    carotagedata turned = column(2, 300, {{0, 0}, {5, 0}}, {Red, Red}, {0, 0});
    turned.angle = 30;
    boreholes.push_back(turned);
    draw();
    EXPECT_EQ(tool(1).rotation, 30);
    boreholes[1].angle = 0;
    draw();
    EXPECT_EQ(tool(1).rotation, 0);
}

TEST_F(SectionBoreholes, RecordsOfOtherLinesOrOutsideStayHidden) {
    carotagedata other = column(2, 500, {{0, 0}, {5, 0}}, {Red, Red}, {0, 0});
    other.lineIndex = 1;
    carotagedata none = logCurve(300, {{0, 1}, {5, 2}}, 1, 2);
    none.lineIndex = -2;
    carotagedata outside = logCurve(1200, {{0, 1}, {5, 2}}, 1, 2);
    carotagedata here = column(2, 700, {{0, 0}, {5, 0}}, {Red, Red}, {0, 0});
    here.lineIndex = 0;
    boreholes = {other, none, outside, here, logCurve(900, {{0, 1}, {5, 2}}, 1, 2)};
    view->AttachBoreholes();
    draw();
    EXPECT_FALSE(tool(0).active);
    EXPECT_FALSE(series(0).active());
    EXPECT_FALSE(series(1).active());
    EXPECT_FALSE(series(2).active());
    EXPECT_TRUE(tool(3).active);
    EXPECT_TRUE(series(4).active());
    // A column drawn before is taken off when the record moves to another line.
    boreholes[3].lineIndex = 3;
    draw();
    EXPECT_FALSE(tool(3).active);
    // Removed records take their items with them.
    boreholes.resize(2);
    view->BoreholesChanged();
    EXPECT_EQ(view->boreholeItems.size(), 2u);
}

TEST_F(SectionBoreholes, AKindTwoColumnShowsFillsBoundariesFrameAndTitle) {
    // Two layers: red solid from 0 to 4, blue horizontal hatch from 4 to 10.
    boreholes = {column(2, 500, {{0, 0}, {4, 0}, {4, 0}, {10, 0}}, {Red, Red, Blue, Blue}, {0, 0, 2, 2},
                        {"sand", "sand", "clay", "clay"})};
    view->AttachBoreholes();
    draw();
    ImageTool& t = tool(0);
    ASSERT_TRUE(t.active);
    ASSERT_FALSE(t.picture.isNull());
    EXPECT_EQ(t.picture.size(), QSize(std::lround(t.plotRect().normalized().width()),
                                      std::lround(t.plotRect().normalized().height())));
    EXPECT_EQ(columnPixel(0, 2, 0.5), rgb(Red));
    // The hatch: blue lines with the section showing through between them.
    int blue = 0, clear = 0;
    for (double d = 5; d < 9; d += 0.05) {
        const QRgb p = columnPixel(0, d, 0.5);
        if (p == rgb(Blue)) ++blue;
        if (qAlpha(p) == 0) ++clear;
    }
    EXPECT_GT(blue, 0);
    EXPECT_GT(clear, 0);
    // A black line where the pattern changes, the frame, the title on yellow.
    bool boundary = false;
    for (double d = 3.9; d < 4.3; d += 0.02) boundary = boundary || columnPixel(0, d, 0.5) == qRgb(0, 0, 0);
    EXPECT_TRUE(boundary);
    EXPECT_EQ(columnPixel(0, 7, 0), qRgb(0, 0, 0));
    EXPECT_EQ(columnPixel(0, 7, 1), qRgb(0, 0, 0));
    bool yellow = false;
    for (int x = 1; x < 12; ++x)
        for (int y = 1; y < 8; ++y) yellow = yellow || t.picture.pixel(x, y) == qRgb(255, 255, 0);
    EXPECT_TRUE(yellow);
    // A column that starts below its top is filled from its first depth on.
    boreholes = {column(2, 500, {{2, 0}, {6, 0}}, {Red, Red}, {0, 0})};
    draw();
    EXPECT_EQ(columnPixel(0, 2.5, 0.5), rgb(Red));
}

// A column whose file leaves a depth out: the layers it bounds have no known extent and are not
// drawn, nor does any other layer fill their place; the picture reaches the deepest known depth.
TEST_F(SectionBoreholes, AColumnWithAMissingDepthDrawsItsKnownLayersOnly) {
    constexpr int32_t Green = 0x00FF00;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double second, third;  // bottoms of layers 2 and 3
        double bottom;         // deepest known depth
    };
    for (const Case& c : {Case{NoValueMarker, 11, 11}, Case{nan, 11, 11}, Case{8, NoValueMarker, 8}}) {
        SCOPED_TRACE(c.second);
        boreholes = {column(2, 500, {{0, 0}, {5, 0}, {5, 0}, {c.second, 0}, {c.second, 0}, {c.third, 0}},
                            {Red, Red, Blue, Blue, Green, Green}, {0, 0, 0, 0, 0, 0})};
        view->AttachBoreholes();
        draw();
        ASSERT_TRUE(tool(0).active);
        const double top = view->boreholeItems[0].top;
        EXPECT_DOUBLE_EQ(series(0).yValue(0), top);
        EXPECT_DOUBLE_EQ(series(0).yValue(1), top + c.bottom);
        EXPECT_EQ(columnPixel(0, 2, 0.5), rgb(Red));
        if (IsMissing(c.second)) {
            // Below the soil nothing is known: the section shows through down to the bottom.
            for (double d = 5.5; d < c.bottom - 0.5; d += 0.5) EXPECT_EQ(qAlpha(columnPixel(0, d, 0.5)), 0) << d;
        } else {
            EXPECT_EQ(columnPixel(0, 6.5, 0.5), rgb(Blue));
        }
    }
}

TEST_F(SectionBoreholes, AKindThreeColumnTakesTheSectionColours) {
    boreholes = {column(3, 500, {{0, 10}, {5, 10}, {5, 1000}, {10, 1000}})};
    view->AttachBoreholes();
    draw();
    EXPECT_EQ(columnPixel(0, 2, 0.5), rgb(view->ValueToColor(10)));
    EXPECT_EQ(columnPixel(0, 8, 0.5), rgb(view->ValueToColor(1000)));
    EXPECT_NE(view->ValueToColor(10), view->ValueToColor(1000));
    // Logarithmic values are drawn by their exponential.
    boreholes[0].logScale = true;
    boreholes[0].curve = boreholes[0].normCurve = {{0, std::log(10.0)}, {5, std::log(10.0)}, {5, std::log(1000.0)}, {10, std::log(1000.0)}};
    draw();
    EXPECT_EQ(columnPixel(0, 8, 0.5), rgb(view->ValueToColor(1000)));
    // Kind 1 is a black column over the curve's depths.
    boreholes[0].kind = 1;
    draw();
    EXPECT_EQ(columnPixel(0, 8, 0.5), qRgb(0, 0, 0));
}

TEST_F(SectionBoreholes, TheHintNamesTheLayerUnderTheMouse) {
    boreholes = {column(2, 500, {{0, 0}, {5, 0}, {12, 0}}, {Red, Red, Blue}, {0, 0, 0}, {"sand", "clay", "rock"})};
    view->AttachBoreholes();
    draw();
    const auto moveTo = [&](double depth) {
        const QPointF pos(view->bottomAxis()->valueToPixel(500),
                          view->leftAxis()->valueToPixel(depth + view->boreholeItems[0].top));
        QMouseEvent move(QEvent::MouseMove, pos, view->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &move);
    };
    moveTo(8);
    EXPECT_EQ(view->boreholeHint, QStringLiteral("clay H = 7"));
    EXPECT_EQ(view->toolTip(), QStringLiteral("clay H = 7"));
    moveTo(2);
    EXPECT_EQ(view->boreholeHint, QStringLiteral("sand H = 5"));
    EXPECT_EQ(view->boreholeItems[0].hintedLayer, 0);
    // Off the column the chart shows no layer hint; back over it the hint comes again.
    const QPointF away(view->bottomAxis()->valueToPixel(100), view->leftAxis()->valueToPixel(8));
    QMouseEvent leave(QEvent::MouseMove, away, view->mapToGlobal(away), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &leave);
    EXPECT_EQ(view->toolTip(), QString());
    moveTo(2);
    EXPECT_EQ(view->toolTip(), QStringLiteral("sand H = 5"));
}

TEST_F(SectionBoreholes, AListFileGivesItsPointsColoursPatternsAndCaptions) {
    {
        std::ofstream list(dir.filePath("wells.crt").toStdString(), std::ios::binary);
        list << "missing.txt\r\nnone\r\n1 2 0 0 0 0\r\n"
             << "bh1.txt\r\nFirst well\r\n500 2 0 0 1 255\r\n";
        std::ofstream layers(dir.filePath("bh1.txt").toStdString(), std::ios::binary);
        layers << "12.5 100 255 3 sand_and_clay\r\n20 80\r\n";
    }
    ASSERT_TRUE(view->LoadBoreholeList(dir.filePath("wells.crt").toStdString(), boreholes));
    ASSERT_EQ(boreholes.size(), 1u);
    const carotagedata& b = boreholes[0];
    EXPECT_EQ(b.title, "First well");
    EXPECT_EQ(b.curve, (arofcomplexM{{12.5, 100}, {20, 80}}));
    EXPECT_EQ(b.normCurve, b.curve);
    EXPECT_EQ(b.colors, (arofintM{255, 255}));
    EXPECT_EQ(b.patterns, (arofintM{3, 3}));
    EXPECT_EQ(b.captions, (arofstrM{"sand and clay", ""}));
    EXPECT_EQ(b.valueRange, (std::array<double, 2>{80, 100}));
    EXPECT_EQ(b.stationIndex, 3);  // 500: the boundary of the columns of stations 2 and 3
    draw();
    ASSERT_EQ(view->boreholeItems.size(), 1u);
    EXPECT_TRUE(series(0).active());
    EXPECT_EQ(series(0).count(), 2);
    EXPECT_EQ(series(0).seriesLook().marks.visible, false);
    EXPECT_FALSE(series(0).showInLegend);
    // A list that cannot be read changes nothing.
    EXPECT_FALSE(view->LoadBoreholeList(dir.filePath("gone.crt").toStdString(), boreholes));
    EXPECT_EQ(boreholes.size(), 1u);
    EXPECT_EQ(view->boreholeItems.size(), 1u);
}

// One curve holding 1e308 and -1e308: those values are left out, so that it and the other curve
// of its data index keep a common scale and are drawn across their columns, not flat.
TEST_F(SectionBoreholes, ValuesNoScaleCanHoldLeaveTheCurvesOfTheirDataIndexDrawn) {
    ASSERT_TRUE(view->LoadBoreholeList(test::dataPath("boreholes/overflow.crt"), boreholes));
    ASSERT_EQ(boreholes.size(), 2u);
    draw();
    // Common range 10 .. 50; columns 30 .. 90 and 90 .. 150 (3 % of 0 .. 1000 either side).
    ASSERT_EQ(series(1).count(), 4);
    const double plain[] = {120, 135, 150, 142.5};
    for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(series(1).xValue(k), plain[k]) << k;
    ASSERT_EQ(series(0).count(), 5);
    EXPECT_DOUBLE_EQ(series(0).xValue(0), 30);
    EXPECT_TRUE(std::isnan(series(0).xValue(1)));
    EXPECT_TRUE(std::isnan(series(0).xValue(2)));
    EXPECT_DOUBLE_EQ(series(0).xValue(3), 45);
}

TEST_F(SectionBoreholes, OnlyTheFirstSectionDrawsAndCurvesFollowTheSection) {
    boreholes = {logCurve(150, {{0, 10}, {5, 50}}, 10, 50)};
    DisplayState otherDisplay;
    otherDisplay.modelSectionKinds = {0, -1};
    TModelSection second(otherDisplay);
    second.SetProfile(project);
    second.DrawBoreholes(boreholes, second.xMax, second.xMin);
    second.CreateBoreholeSeries(boreholes);
    EXPECT_TRUE(second.boreholeItems.empty());
    EXPECT_FALSE(second.LoadBoreholeList(dir.filePath("any.crt").toStdString(), boreholes));
    EXPECT_EQ(boreholes[0].series, nullptr);

    view->AttachBoreholes();
    draw();
    EXPECT_DOUBLE_EQ(series(0).xValue(0), 130);
    // The same curve on a narrower section: its column and points follow.
    view->DrawBoreholes(boreholes, 500, 0);
    EXPECT_DOUBLE_EQ(series(0).xValue(0), 140);
}

TEST_F(SectionBoreholes, ResizingPaintsTheColumnsForTheNewRectangle) {
    boreholes = {column(2, 500, {{0, 0}, {10, 0}}, {Red, Red}, {0, 0})};
    view->BoreholesChanged();
    view->renderToImage(view->size());
    const QSize before = tool(0).picture.size();
    view->resize(1000, 700);
    view->renderToImage(view->size());  // the paint finds the new rectangle and asks for a redraw
    QCoreApplication::processEvents();
    const QSize after = tool(0).picture.size();
    EXPECT_GT(after.width(), before.width());
    EXPECT_GT(after.height(), before.height());
    EXPECT_EQ(after, QSize(std::lround(tool(0).plotRect().normalized().width()),
                           std::lround(tool(0).plotRect().normalized().height())));
    // A zoom into the column paints it larger again.
    const QRectF r = tool(0).plotRect().normalized();
    view->zoomToRect(QRect(QPoint(int(r.left()) - 20, int(r.top())), QPoint(int(r.right()) + 20, int(r.top() + r.height() / 2))));
    view->renderToImage(view->size());
    QCoreApplication::processEvents();
    EXPECT_GT(tool(0).picture.width(), after.width());
    // Of the column only the part over the plot area is painted, the lower half now below it.
    EXPECT_EQ(tool(0).picture.size(), tool(0).pictureWindow().size);
    EXPECT_LE(tool(0).picture.height(), view->plotRect().height());
    EXPECT_LT(tool(0).picture.height(), std::lround(tool(0).plotRect().normalized().height()));
}



// "Print preview" > "Print to PDF file" of a section with two column boreholes, the page set up
// as the section's print page sets it, read back at 150 dpi: the titles keep their size against
// the other texts of the chart and their share of the column's top layer as on the screen (a
// column picture painted for the screen and stretched over the printed column made the titles
// several times the size of every other text).
TEST_F(SectionBoreholes, PrintedTitlesKeepTheirSizeAsOnTheScreen) {
    // Red from 0 to 4, blue from 4 to 12.
    const carotagedata twoLayers =
        column(2, 0, {{0, 0}, {4, 0}, {4, 0}, {12, 0}}, {Red, Red, Blue, Blue}, {0, 0, 0, 0});
    boreholes = {twoLayers, twoLayers};
    boreholes[0].x = 300;
    boreholes[0].title = "BH1";
    boreholes[1].x = 700;
    boreholes[1].title = "BH2";
    view->AttachBoreholes();
    view->BoreholesChanged();
    view->renderToImage(view->size());
    QCoreApplication::processEvents();
    const test::TitlesSeen screen = test::SeeColumnTitles(view->renderToImage(view->size()));
    ASSERT_FALSE(screen.left.isEmpty());
    ASSERT_FALSE(screen.right.isEmpty());
    ASSERT_GT(screen.labelHeight, 4);
    ASSERT_GT(screen.redBelowLeft, 20);

    // As the section's print page has it: twice the detail, the place's shape, landscape.
    view->printResolution = -100;
    view->printProportional = false;
    view->printMargins = {5, 20, 5, 35};
    TChartPreview form;
    form.TeePreviewPanel1->SetPanel(view.get());
    form.TeePreviewPanel1->resize(800, 600);
    form.TeePreviewPanel1->Orientation = 2;
    form.refreshControls();
    if (form.TeePreviewPanel1->printer()) GTEST_SKIP() << "a printer is installed: its page is the paper";
    const QString name = dir.filePath(QStringLiteral("section.pdf"));
    QString error;
    ASSERT_TRUE(form.TeePreviewPanel1->PrintToPdf(name, &error)) << error.toStdString();
    const QImage page = test::PdfPageOnWhite(name, 150);
    ASSERT_FALSE(page.isNull()) << "the PDF does not load";
    const test::TitlesSeen printed = test::SeeColumnTitles(page);
    ASSERT_FALSE(printed.left.isEmpty());
    ASSERT_FALSE(printed.right.isEmpty());
    ASSERT_GT(printed.labelHeight, 3);

    test::ExpectTitlesAsOnTheScreen(screen, printed);
}

}  // namespace
}  // namespace quor
