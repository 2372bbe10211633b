// The model chart's borehole strip on offscreen renderings with hand-made boreholes.
#include <QPainter>

#include <cmath>
#include <memory>

#include "ui/chart/fillpatterns.h"
#include "ui/chart/striptool.h"
#include "station_fixture.h"
#include "views/station/modelchart.h"

namespace quor {
namespace {

using test::StationViewTest;

// Same byte order as the chart colours; Green has 0xC0 in its green byte, the colour checked after
// the borehole is edited.
constexpr int32_t Red = 0x0000FF, Blue = 0xFF0000, Green = 0x00C000;

// A kind-2 borehole: each depth becomes a curve point with value 0, and colors and patterns give
// one entry per layer. column(100, {0, 5, 20}, {Red, Blue}, …) describes a red layer from 0 to 5
// over a blue one from 5 to 20.
carotagedata column(double x, arofdoubleM depths, arofintM colors, arofintM patterns, const std::string& title = {}) {
    carotagedata b;
    b.kind = 2;
    b.x = x;
    b.title = title;
    for (double d : depths) b.curve.push_back({d, 0});
    b.colors = std::move(colors);
    b.patterns = std::move(patterns);
    return b;
}

// A kind-0 borehole whose points are (depth, value) pairs, stored both as the raw and as the
// normalised curve.
carotagedata logCurve(double x, arofcomplexM points, int32_t color = Blue) {
    carotagedata b;
    b.kind = 0;
    b.x = x;
    b.curve = points;
    b.normCurve = points;
    b.color = color;
    return b;
}

bool isBlack(QRgb c) { return qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) < 40; }

class BoreholeStripTest : public StationViewTest {
protected:
    void TearDown() override {
        // boreholes is a global list read by every chart, so it is emptied here to keep one test's
        // boreholes out of the next.
        boreholes.clear();
        StationViewTest::TearDown();
    }
    // Shows station s with both model series filled, the order a chart needs before rendering. The
    // fixed depth axis keeps pixel positions the same from one render to the next.
    std::unique_ptr<TModelChart> makeChart(int s = 0) {
        auto c = std::make_unique<TModelChart>(display);
        c->plotIndex = 5;
        c->SetProfile(project);
        c->ShowStation(s);
        c->FillModelSeries(0, true);
        c->FillModelSeries(1, true);
        // A fixed depth axis that shows 0.01: logarithmic from 0.001 to 100.
        c->bottomAxis()->setMinMax(0.001, 100);
        return c;
    }
    static QImage render(TModelChart& c) { return c.renderToImage(c.size()); }
    static const QImage& picture(TModelChart& c) { return c.stripTool->picture; }
    // The picture column of an axis value.
    static int columnOf(TModelChart& c, double v) {
        // Converts an axis value to a pixel column of the strip picture by subtracting the band's
        // left edge. Flooring matches the integer column a value falls in.
        return static_cast<int>(std::floor(c.bottomAxis()->valueToPixel(v) - c.stripTool->band().left()));
    }
};

TEST_F(BoreholeStripTest, FirstOfTwoBoreholesNearTheStationIsShownDrawingAfterDrawing) {
    // Both boreholes lie 1 from the station at 100; the earlier one in the list wins.
    boreholes = {column(101, {0, 5, 20}, {Red, Blue}, {0, 0}, "first"),
                 column(99, {0, 5, 20}, {Green, Green}, {0, 0}, "second")};
    auto c = makeChart();
    for (int i = 0; i < 3; ++i) {
        render(*c);
        EXPECT_TRUE(c->stripTool->active);
        EXPECT_EQ(c->stripBoreholeIndex, 0);
        EXPECT_EQ(c->stripBorehole.title, "first");
    }
    // Three renders but one paint: the picture is made once and reused while nothing changes.
    EXPECT_EQ(c->stripPaintCount, 1);
    // The title is drawn in blue on yellow at the top left.
    const QImage& p = picture(*c);
    bool blue = false, yellow = false;
    for (int y = 1; y < 12; ++y)
        for (int x = 1; x < 30; ++x) {
            const QRgb px = p.pixel(x, y);
            blue |= qBlue(px) > 200 && qRed(px) < 60 && qGreen(px) < 60;
            yellow |= qRed(px) > 200 && qGreen(px) > 200 && qBlue(px) < 60;
        }
    EXPECT_TRUE(blue);
    EXPECT_TRUE(yellow);
}

TEST_F(BoreholeStripTest, LineIndexAndKindDecideWhetherTheStripShows) {
    // Only kinds 0 and 2 can show. A lineIndex of −1 shows on any current line; any other
    // lineIndex shows only when it equals the current line.
    struct Case {
        int kind, lineIndex, currentLine;
        bool shown;
    } cases[] = {
        {2, -1, 0, true}, {2, -1, 3, true}, {0, -1, 1, true}, {2, 1, 1, true},  {0, 2, 2, true},
        {2, 1, 0, false}, {0, 0, 2, false}, {1, -1, 0, false}, {3, -1, 0, false}, {4, -1, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << " line " << k.lineIndex << " current " << k.currentLine);
        carotagedata b = k.kind == 0 ? logCurve(100, {{1, 1}, {5, 2}, {20, 3}}) : column(100, {0, 5, 20}, {Red, Blue}, {0, 0});
        b.kind = k.kind;
        b.lineIndex = k.lineIndex;
        boreholes = {b};
        project.profile.currentLine = k.currentLine;
        auto c = makeChart();
        render(*c);
        EXPECT_EQ(c->stripTool->active, k.shown);
        // stripBoreholeIndex is −1 whenever no borehole is shown.
        EXPECT_EQ(c->stripBoreholeIndex, k.shown ? 0 : -1);
    }
}

TEST_F(BoreholeStripTest, BoreholeBelongsToTheNearestStationOnly) {
    // Halfway between P1 (100) and P2 (150): the first of the two equally near stations.
    boreholes = {column(125, {0, 5, 20}, {Red, Blue}, {0, 0})};
    auto c0 = makeChart(0);
    render(*c0);
    EXPECT_TRUE(c0->stripTool->active);
    auto c1 = makeChart(1);
    render(*c1);
    EXPECT_FALSE(c1->stripTool->active);
    // A borehole 1e9 or more from every station belongs to none.
    boreholes = {column(150 + 1e9 + 10, {0, 5, 20}, {Red, Blue}, {0, 0})};
    auto far = makeChart(1);
    render(*far);
    EXPECT_FALSE(far->stripTool->active);
}

// The top depth 0 cannot sit on a logarithmic axis, so the carrier starts at 0.01 and every depth
// of the column moves by 0.01. The carrier holds just the first and last depth, and the band is 20
// rows high on the plot's bottom edge.
TEST_F(BoreholeStripTest, ColumnFromDepthZeroStartsAtOneHundredthAndShowsItsLayersAtTheirDepths) {
    boreholes = {column(100, {0, 5, 20}, {Red, Blue, Blue}, {0, 0, 0})};
    auto c = makeChart();
    const QImage chart = render(*c);
    ASSERT_EQ(c->stripCarrier->count(), 2);
    EXPECT_DOUBLE_EQ(c->stripCarrier->xValue(0), 0.01);
    EXPECT_DOUBLE_EQ(c->stripCarrier->xValue(1), 20);
    const QRect band = c->stripTool->band();
    const QRect plot = c->plotRect();
    EXPECT_EQ(band.height(), 20);
    EXPECT_EQ(band.top() + band.height(), plot.top() + plot.height());
    EXPECT_NEAR(band.left(), c->bottomAxis()->valueToPixel(0.01), 0.5);
    EXPECT_NEAR(band.left() + band.width(), c->bottomAxis()->valueToPixel(20), 0.5);
    const QImage& p = picture(*c);
    ASSERT_EQ(p.size(), band.size());
    // Column 0 is the frame; the next one already shows the top layer.
    EXPECT_TRUE(isBlack(p.pixel(0, 10)));
    EXPECT_EQ(QColor(p.pixel(1, 10)), QColor(Qt::red));
    // The boundary at depth 5 lies at axis value 5.01; the blue layer ends at 20.
    const int boundary = columnOf(*c, 5.01);
    EXPECT_EQ(QColor(p.pixel(boundary - 2, 10)), QColor(Qt::red));
    EXPECT_EQ(QColor(p.pixel(boundary + 2, 10)), QColor(Qt::blue));
    // On the chart the strip sits on the plot's bottom rows.
    EXPECT_EQ(QColor(chart.pixel(band.left() + 3, band.bottom() - 5)), QColor(Qt::red));
    // The row just above the band is not red, so the strip does not spill upward.
    EXPECT_NE(QColor(chart.pixel(band.left() + 3, band.top() - 2)), QColor(Qt::red));
}

TEST_F(BoreholeStripTest, ColumnNotFromZeroKeepsItsLayersAtTheirOwnDepths) {
    // When the first depth is already positive, nothing is shifted: the boundary stays at 5, not
    // 5.01.
    boreholes = {column(100, {2, 5, 20}, {Red, Blue, Blue}, {0, 0, 0})};
    auto c = makeChart();
    render(*c);
    EXPECT_DOUBLE_EQ(c->stripCarrier->xValue(0), 2);
    EXPECT_DOUBLE_EQ(c->stripCarrier->xValue(1), 20);
    const QImage& p = picture(*c);
    const int boundary = columnOf(*c, 5);
    EXPECT_EQ(QColor(p.pixel(boundary - 2, 10)), QColor(Qt::red));
    EXPECT_EQ(QColor(p.pixel(boundary + 2, 10)), QColor(Qt::blue));
    // The deepest layer reaches the last depth.
    EXPECT_EQ(QColor(p.pixel(p.width() - 3, 10)), QColor(Qt::blue));
}

TEST_F(BoreholeStripTest, TileCodesUseTheirOwnPatterns) {
    // Colours are all 0, so only the pattern decides black. Each code is checked against the tile
    // listed in the table below.
    boreholes = {column(100, {0.5, 2, 8, 40}, {0, 0, 0, 0}, {9, 10, 56, 56})};
    auto c = makeChart();
    render(*c);
    const QImage& p = picture(*c);
    const struct {
        double from, to;
        int tile;
    } layers[] = {{0.5, 2, 2}, {2, 8, 3}, {8, 40, 49}};
    for (const auto& l : layers) {
        SCOPED_TRACE(l.tile);
        const QImage tile = FillPatternTile(l.tile);
        const int x0 = columnOf(*c, l.from) + 2, x1 = columnOf(*c, l.to) - 2;
        ASSERT_LT(x0, x1);
        int checked = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 1; y < p.height() - 1; ++y, ++checked)
                ASSERT_EQ(isBlack(p.pixel(x, y)), tile.pixelIndex(x % 8, y % 8) == 1) << x << "," << y;
        EXPECT_GT(checked, 50);
    }
}

TEST_F(BoreholeStripTest, BoundaryLineOnlyWherePatternChanges) {
    // Red and blue share code 0: no line between them; green hatch (code 3) starts with a line.
    boreholes = {column(100, {1, 4, 10, 40}, {Red, Blue, Green, Green}, {0, 0, 3, 3})};
    auto c = makeChart();
    render(*c);
    const QImage& p = picture(*c);
    const int row = 10;
    std::vector<int> black;
    // Columns 0 and width − 1 are the frame and are skipped, so only boundary lines inside the
    // column are counted.
    for (int x = 1; x < p.width() - 1; ++x)
        if (isBlack(p.pixel(x, row))) black.push_back(x);
    ASSERT_EQ(black.size(), 1u);
    EXPECT_NEAR(black[0], columnOf(*c, 10), 1);
}

TEST_F(BoreholeStripTest, LogCurveSpansItsDepthsOverTheFullHeight) {
    boreholes = {logCurve(100, {{0, 10}, {5, 30}, {20, 20}})};
    auto c = makeChart();
    render(*c);
    EXPECT_DOUBLE_EQ(c->stripCarrier->xValue(0), 0.01);
    EXPECT_DOUBLE_EQ(c->stripCarrier->xValue(1), 20);
    // The value range is the minimum and maximum of the curve values, 10 and 30.
    EXPECT_EQ(c->stripBorehole.valueRange[0], 10);
    EXPECT_EQ(c->stripBorehole.valueRange[1], 30);
    // Depth 0 has no place on the logarithmic axis: the line starts at depth 5.
    const QImage& p = picture(*c);
    const QColor blue(Qt::blue);
    const int x5 = static_cast<int>(std::lround(c->bottomAxis()->valueToPixel(5) - c->stripTool->band().left()));
    // Value 30 is the range maximum, so it lands on the top row. The last point, 20, is the middle
    // of 10..30 and lands on row 10 of the 20 rows.
    EXPECT_EQ(QColor(p.pixel(x5, 0)), blue);
    EXPECT_EQ(QColor(p.pixel(p.width() - 1, 10)), blue);
    // No frame and no title on a log curve.
    EXPECT_EQ(QColor(p.pixel(0, 0)), QColor(Qt::white));

    // From depth 2 the values reach from the bottom row to the top row.
    boreholes = {logCurve(100, {{2, 10}, {5, 30}, {20, 20}})};
    render(*c);
    EXPECT_DOUBLE_EQ(c->stripCarrier->xValue(0), 2);
    // Starting at depth 2, the first value 10 is the range minimum and lands on the bottom row of
    // column 0.
    EXPECT_EQ(QColor(picture(*c).pixel(0, picture(*c).height() - 1)), blue);
}

TEST_F(BoreholeStripTest, LogCurveOfEqualValuesLiesAtMidHeight) {
    // Both values are 7, so the range is zero wide; the line is then drawn at the middle row
    // rather than at an edge.
    boreholes = {logCurve(100, {{1, 7}, {10, 7}})};
    auto c = makeChart();
    render(*c);
    const QImage& p = picture(*c);
    ASSERT_FALSE(p.isNull());
    EXPECT_EQ(QColor(p.pixel(p.width() / 2, 10)), QColor(Qt::blue));
}

TEST_F(BoreholeStripTest, BoreholeWithoutPointsShowsNoStrip) {
    carotagedata b = column(100, {}, {}, {});
    boreholes = {b};
    auto c = makeChart();
    render(*c);
    // With no points there is nothing to span, so no picture is made and nothing is painted.
    EXPECT_TRUE(c->stripTool->picture.isNull());
    EXPECT_EQ(c->stripPaintCount, 0);
}

TEST_F(BoreholeStripTest, ReturningReusesThePictureAndResizeOrScaleRepaints) {
    boreholes = {column(100, {0, 5, 20}, {Red, Blue}, {0, 0})};
    auto c = makeChart(0);
    render(*c);
    ASSERT_EQ(c->stripPaintCount, 1);
    c->ShowStation(1);
    render(*c);
    EXPECT_FALSE(c->stripTool->active);
    c->ShowStation(0);
    render(*c);
    EXPECT_TRUE(c->stripTool->active);
    // Showing station 0 again reuses the cached picture, so the paint count stays at 1.
    EXPECT_EQ(c->stripPaintCount, 1);
    render(*c);
    EXPECT_EQ(c->stripPaintCount, 1);

    // Resizing changes the band, and the picture is repainted to the band's new size.
    c->resize(600, 300);
    render(*c);
    EXPECT_EQ(c->stripPaintCount, 2);
    EXPECT_EQ(c->stripTool->picture.size(), c->stripTool->band().size());

    c->bottomAxis()->setLogarithmic(false);
    c->bottomAxis()->setMinMax(0, 40);
    render(*c);
    EXPECT_EQ(c->stripPaintCount, 3);
    EXPECT_EQ(c->stripTool->picture.size(), c->stripTool->band().size());

    // A borehole edited in the list is painted again.
    boreholes[0].colors = {Green, Blue};
    render(*c);
    EXPECT_EQ(c->stripPaintCount, 4);
    EXPECT_EQ(QColor(picture(*c).pixel(2, 10)), QColor(0, 0xC0, 0));
}

// The tool alone on a plain chart. The inactive carrier only gives the band its x extent, 2 to 8.
TEST(StripImageTool, WhiteIsTransparentOverThePlot) {
    // The tool over a red plot: white picture pixels let it show through.
    Chart chart;
    chart.resize(300, 200);
    ChartSeries* carrier = chart.addSeries();
    carrier->setActive(false);
    chart.bottomAxis()->setMinMax(0, 10);
    chart.leftAxis()->setMinMax(0, 10);
    carrier->addXY(2, 0);
    carrier->addXY(8, 0);
    auto* tool = new StripImageTool;
    tool->series = carrier;
    chart.addTool(tool);
    chart.backColor = Qt::red;
    chart.prepare();
    const QRect plot = chart.plotRect();
    // Fixed rows pin the band to the plot's bottom 20 rows, independent of the data's y values.
    tool->fixedRows = true;
    tool->fixedBottom = plot.top() + plot.height();
    tool->fixedTop = tool->fixedBottom - 20;
    const QRect band = tool->band();
    ASSERT_FALSE(band.isEmpty());
    QImage pic(band.size(), QImage::Format_RGB32);
    pic.fill(Qt::white);
    for (int y = 0; y < pic.height(); ++y) pic.setPixel(0, y, qRgb(0, 0, 255));
    tool->picture = pic;
    int changes = 0;
    // Counts size notifications: one on the first render, which sets the band's size, and none on
    // a second render at the same size.
    tool->onSizeChanged = [&](StripImageTool*) { ++changes; };
    const QImage out = chart.renderToImage(chart.size());
    // The blue first column is drawn, while white pixels let the chart's red background show
    // through.
    EXPECT_EQ(QColor(out.pixel(band.left(), band.top() + 5)), QColor(Qt::blue));
    EXPECT_EQ(QColor(out.pixel(band.left() + 5, band.top() + 5)), QColor(Qt::red));
    EXPECT_EQ(changes, 1);
    chart.renderToImage(chart.size());
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace quor
