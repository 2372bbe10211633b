/*
 * Tests the smooth section image, which paints triangles into a QImage with colours taken from a
 * palette texture by a texture coordinate. The tests cover how values become coordinates and
 * texels, how rendered pseudo-section data takes its colours, and how flat, undefined or far
 * triangles are handled. They also check that two triangles sharing an edge paint each pixel
 * exactly once, and they cover transparency, palette changes and agreement with the chart axes.
 * Most tests go through imageOf, which resizes the image, builds the texture and clears it before
 * any triangle is drawn.
 */
#include "views/section/smoothimage.h"

#include <gtest/gtest.h>

#include <memory>

#include "ui/chart/chart.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"
#include "views/section/imagetoolmap.h"

namespace quor {
namespace {

// Unpacks a packed colour with red in the lowest byte, green in the next and blue in the third, so
// it can be compared with QImage pixels.
QRgb rgbOf(int32_t c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The tests treat every non-white pixel as painted, so they depend on clear() leaving the image
// white.
SmoothSectionImage imageOf(int w, int h) {
    SmoothSectionImage img;
    img.ResizeGL(QSize(w, h));
    TGradPalette p;
    p.SetDefault();
    img.BuildPaletteTexture(p);
    img.clear();
    return img;
}

// All three corners share one coordinate, so each pixel this triangle paints has a single texel
// colour, and a count by colour can tell two triangles apart.
void tri(SmoothSectionImage& img, QPointF a, QPointF b, QPointF c, double s) {
    const QPointF p[3] = {a, b, c};
    const double sv[3] = {s, s, s};
    img.drawTriangle(p, sv);
}

// Only the low 24 bits are compared, so pixels from ARGB and RGB images match on colour alone,
// whatever their alpha.
int count(const QImage& im, QRgb c) {
    int n = 0;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) n += (im.pixel(x, y) & 0xFFFFFF) == (c & 0xFFFFFF);
    return n;
}

int nonWhite(const QImage& im) { return im.width() * im.height() - count(im, qRgb(255, 255, 255)); }

// The coordinate runs from 0 at the scale's maximum to 1 at its minimum, so 100 of 1..100 gives 0.
// In log mode 10 lies half-way, giving 0.5. Out-of-range coordinates clamp: -0.3 gives the top
// texel, while NaN gives the bottom one.
TEST(SmoothImage, TextureCoordinatesAndTexels) {
    EXPECT_EQ(SmoothSectionImage::TextureCoordinate(100, 1, 100, false), 0);
    EXPECT_EQ(SmoothSectionImage::TextureCoordinate(1, 1, 100, false), 1);
    EXPECT_DOUBLE_EQ(SmoothSectionImage::TextureCoordinate(10, 1, 100, true), 0.5);
    SmoothSectionImage img = imageOf(4, 4);
    TGradPalette p;
    p.SetDefault();
    const arofintM colours = p.GetColors(250);
    ASSERT_EQ(img.textureColors.size(), 251u);
    EXPECT_EQ(img.texelColor(0), colours[250]);   // top of the scale
    EXPECT_EQ(img.texelColor(1), colours[0]);     // bottom
    EXPECT_EQ(img.texelColor(-0.3), colours[250]);
    EXPECT_EQ(img.texelColor(0.5), img.textureColors[125]);
    EXPECT_EQ(img.texelColor(SmoothSectionImage::TextureCoordinate(10, 1, 100, true)), img.textureColors[125]);
    EXPECT_EQ(img.texelColor(SmoothSectionImage::TextureCoordinate(0, 1, 100, true)), colours[0]);
    EXPECT_EQ(img.texelColor(SmoothSectionImage::TextureCoordinate(-5, 1, 100, true)), colours[0]);
    EXPECT_EQ(img.texelColor(std::nan("")), colours[0]);
    // The palette's table holds the texture's colours for the colour bar.
    TGradPalette q;
    q.SetDefault();
    img.BuildPaletteTexture(q);
    EXPECT_EQ(q.table, colours);
}

// dataMin and dataMax fix the scale at 1..100 whatever z is, so z = 500 clamps to the top colour,
// and z = 0 on a log scale clamps to the bottom.
std::unique_ptr<PseudoSectionData> oneTriangle(double z) {
    auto d = std::make_unique<PseudoSectionData>();
    d->AddPoint(false, 0, 0, z);
    d->AddPoint(false, 10, 0, z);
    d->AddPoint(false, 0, 10, z);
    d->AddPoint(false, 10, 10, z);
    d->Retriangulate(true);
    d->dataMin = 1;
    d->dataMax = 100;
    return d;
}

TEST(SmoothImage, ValuesTakeTheirColours) {
    // The map scales by 3 and flips y, so the 10 by 10 square fills the 30 by 30 image, and all
    // 900 pixels must take the case's colour.
    const auto map = [](double x, double y) { return QPointF(x * 3, 30 - y * 3); };
    TGradPalette p;
    p.SetDefault();
    const arofintM colours = p.GetColors(250);
    struct Case {
        double z;
        bool log;
        int32_t colour;
    } cases[] = {{100, false, colours[250]}, {1, false, colours[0]}, {500, false, colours[250]},
                 {10, true, colours[125]}, {0, true, colours[0]}};
    for (const Case& c : cases) {
        auto d = oneTriangle(c.z);
        d->logScale = c.log;
        SmoothSectionImage img;
        img.ResizeGL(QSize(30, 30));
        img.RenderImage(*d, map, 0);
        EXPECT_EQ(img.image.pixel(15, 15), rgbOf(c.colour)) << c.z;
        EXPECT_EQ(count(img.image, rgbOf(c.colour)), 900) << c.z;
    }
}

TEST(SmoothImage, FlatTrianglesAreSkipped) {
    SmoothSectionImage img = imageOf(20, 20);
    // Pixel centres lie at half-integers. This triangle spans y 4.8..5.4 and holds no centre row,
    // so it paints nothing. Raising the third corner to 6.6 brings the row at 5.5 inside.
    tri(img, {1, 5.2}, {18, 4.8}, {9, 5.4}, 0.5);
    EXPECT_EQ(nonWhite(img.image), 0);
    tri(img, {1, 5.2}, {18, 4.8}, {9, 6.6}, 0.5);
    EXPECT_GT(nonWhite(img.image), 0);
}

TEST(SmoothImage, SharedDiagonalCoversEachPixelOnce) {
    struct Rect {
        double x0, y0, x1, y1;
    } rects[] = {{10.3, 5.7, 50.6, 30.2}, {10.5, 5.5, 20.5, 15.5}, {3, 2, 17, 11}};
    for (const Rect& r : rects) {
        int cols = 0, rows = 0;
        // A pixel counts when its centre lies in the half-open range [x0, x1). For the second
        // rectangle, centres 10.5..19.5 give 10 columns and 5.5..14.5 give 10 rows, so 100 pixels.
        for (int i = 0; i < 64; ++i) cols += (r.x0 <= i + 0.5 && i + 0.5 < r.x1);
        for (int j = 0; j < 40; ++j) rows += (r.y0 <= j + 0.5 && j + 0.5 < r.y1);
        const QPointF a(r.x0, r.y0), b(r.x1, r.y0), c(r.x1, r.y1), d(r.x0, r.y1);
        // Diagonal 0 splits the rectangle along a to c, diagonal 1 along b to d. Both splits must
        // cover the rectangle's pixels with no gap and no overlap.
        for (int diagonal = 0; diagonal < 2; ++diagonal) {
            const QPointF t1[3] = {a, b, diagonal ? d : c};
            const QPointF t2[3] = {diagonal ? b : a, c, d};
            SmoothSectionImage one = imageOf(64, 40), two = imageOf(64, 40), both = imageOf(64, 40);
            tri(one, t1[0], t1[1], t1[2], 0.1);
            tri(two, t2[0], t2[1], t2[2], 0.9);
            tri(both, t1[0], t1[1], t1[2], 0.1);
            tri(both, t2[0], t2[1], t2[2], 0.9);
            const int n1 = nonWhite(one.image), n2 = nonWhite(two.image);
            EXPECT_EQ(n1 + n2, cols * rows) << r.x0 << " diagonal " << diagonal;
            EXPECT_EQ(nonWhite(both.image), cols * rows) << r.x0 << " diagonal " << diagonal;
            // The counts by colour in the shared image equal the single-triangle counts, so
            // neither triangle painted over the other.
            EXPECT_EQ(count(both.image, rgbOf(both.texelColor(0.1))), n1);
            EXPECT_EQ(count(both.image, rgbOf(both.texelColor(0.9))), n2);
        }
    }
}

TEST(SmoothImage, FarCornersAndMissingValues) {
    SmoothSectionImage img = imageOf(20, 20);
    // A corner 1e15 pixels away with an undefined value still lets the triangle paint its visible
    // part. A NaN position, by contrast, makes the triangle paint nothing.
    const QPointF p[3] = {{2, 2}, {1e15, 10}, {2, 18}};
    const double s[3] = {0.2, std::nan(""), 0.2};
    img.drawTriangle(p, s);
    EXPECT_GT(nonWhite(img.image), 100);
    const QPointF q[3] = {{2, 2}, {std::nan(""), 10}, {2, 18}};
    SmoothSectionImage none = imageOf(20, 20);
    none.drawTriangle(q, s);
    EXPECT_EQ(nonWhite(none.image), 0);
}

TEST(SmoothImage, QuadrilateralsAsAFan) {
    SmoothSectionImage img = imageOf(20, 20);
    // The square is drawn as a fan of two triangles and covers exactly its 10 by 10 pixel centres.
    const QPointF p[4] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
    const double s[4] = {0.5, 0.5, 0.5, 0.5};
    img.drawQuad(p, s);
    EXPECT_EQ(nonWhite(img.image), 100);
}

// The triangle covers the lower-left half of the image, so pixel (28, 1) stays uncovered and (3,
// 27) is painted. With a transparency of 50, uncovered pixels get alpha 0; with 0, they stay
// opaque white.
TEST(SmoothImage, TransparencyMakesWhiteTransparent) {
    auto d = oneTriangle(50);
    d->pointCount = 4;  // three points: one triangle, white around it
    d->Retriangulate(true);
    const auto map = [](double x, double y) { return QPointF(x * 3, 30 - y * 3); };
    SmoothSectionImage img;
    img.ResizeGL(QSize(30, 30));
    img.RenderImage(*d, map, 50);
    EXPECT_EQ(img.image.format(), QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(img.image.pixel(28, 1)), 0);
    EXPECT_EQ(qAlpha(img.image.pixel(3, 27)), 255);
    img.RenderImage(*d, map, 0);
    EXPECT_EQ(qAlpha(img.image.pixel(28, 1)), 255);
    EXPECT_EQ(img.image.pixel(28, 1), qRgb(255, 255, 255));
}

// No texture is rebuilt between the renders, so RenderImage must pick up the data's palette each
// time it runs.
TEST(SmoothImage, PaletteChangeShowsAtTheNextRender) {
    auto d = oneTriangle(100);
    const auto map = [](double x, double y) { return QPointF(x * 3, 30 - y * 3); };
    SmoothSectionImage img;
    img.ResizeGL(QSize(30, 30));
    img.RenderImage(*d, map, 0);
    EXPECT_EQ(img.image.pixel(15, 15), rgbOf(16711935));
    ApplyPalettePreset(d->palette, 2);  // white to black: the top is black
    img.RenderImage(*d, map, 0);
    EXPECT_EQ(img.image.pixel(15, 15), qRgb(0, 0, 0));
}

TEST(SmoothImage, CornersLandWhereTheChartAxesPutThem) {
    for (bool inverted : {false, true}) {
        Chart chart;
        chart.resize(400, 300);
        chart.setChartMargins(10, 10, 10, 10);
        ChartSeries* frame = chart.addSeries(ChartSeriesType::Point);
        frame->addXY(0, 0);
        frame->addXY(100, 50);
        chart.leftAxis()->setMinMax(-10, 60);
        chart.bottomAxis()->setMinMax(-10, 110);
        chart.leftAxis()->setInverted(inverted);
        auto* tool = new ImageTool;
        tool->series = frame;
        chart.addTool(tool);
        chart.replot();
        PseudoSectionData d;
        d.AddPoint(false, 10, 5, 1);
        d.AddPoint(false, 90, 5, 50);
        d.AddPoint(false, 50, 45, 100);
        d.Retriangulate(true);
        SmoothSectionImage img;
        img.ResizeGL(ImageToolPixelSize(*tool));
        // The map gives pixels relative to the top-left corner of the tool's plot rectangle, so
        // chart pixel minus that corner must equal the mapped point.
        const auto map = ImageToolPixelMap(*tool);
        img.RenderImage(d, map, 0);
        const QRectF r = tool->plotRect().normalized();
        for (int i = 1; i <= 3; ++i) {
            const dVertex3d& v = d.vertices[static_cast<size_t>(i)];
            const QPointF at = map(v.rawX, v.rawY);
            EXPECT_NEAR(at.x(), chart.bottomAxis()->valueToPixel(v.rawX) - r.left(), 1e-9);
            EXPECT_NEAR(at.y(), chart.leftAxis()->valueToPixel(v.rawY) - r.top(), 1e-9);
            // The pixel just inside the corner, towards the triangle's middle, is painted.
            const QPointF mid = map(50, 18);
            // Stepping 8% of the way from the corner towards (50, 18), a point inside the
            // triangle, lands on a pixel just within the corner.
            const QPointF in = at + (mid - at) * 0.08;
            EXPECT_NE(img.image.pixel(static_cast<int>(in.x()), static_cast<int>(in.y())), qRgb(255, 255, 255))
                << inverted << " " << i;
        }
        // The top of the data lies near the top of the image unless the axis is inverted.
        const double apexRow = map(50, 45).y();
        if (inverted) {
            EXPECT_GT(apexRow, img.image.height() * 0.7);
        } else {
            EXPECT_LT(apexRow, img.image.height() * 0.3);
        }
    }
}

}  // namespace
}  // namespace quor
