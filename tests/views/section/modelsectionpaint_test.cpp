/*
 * Tests for the painter that turns a model section into a QImage: a list of stations, each with
 * layer-top depths and one value per layer, drawn into its column. The helpers build a section
 * whose values fall into three colour bands, a pixel map, and a white image. Each test constructs
 * a ModelSectionPainter over the state, map and image, then calls a paint, refresh or highlight
 * method. Pixels are read only after the painter's scope has closed or after finish() has been
 * called. Static helpers are also checked directly: the label texts, the colour bar, the palette
 * texture, the texture coordinates and the contour profiles.
 */
#include "views/section/modelsectionpaint.h"

#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

#include "ui/chart/fontrecordqt.h"
#include "views/section/smoothimage.h"

namespace quor {
namespace {

// Fully opaque colours in Qt's 0xAARRGGBB form, so they compare directly with QImage::pixel on an
// RGB32 image.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kGrey = 0xFF808080;

// State colours keep red in the low byte (0x00BBGGRR). For example, kMid 0x00C000 becomes qRgb(0,
// 0xC0, 0) and kLow 0xFF0000 becomes pure blue.
QRgb rgbOf(int32_t c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Depths are the tops of the layers, so n depths give n-1 thicknesses and the last layer has no
// thickness. For example, {0, 20, 50} gives thicknesses {20, 30}. The values go to parameter 0,
// and that parameter is marked as present.
StationData station(double pos, arofdoubleM depths, arofdoubleM values) {
    StationData s;
    s.linePos = pos;
    s.depth = std::move(depths);
    // Thickness is the difference of consecutive tops, so a test that moves a boundary must change
    // both arrays together.
    for (size_t k = 1; k < s.depth.size(); ++k) s.thickness.push_back(s.depth[k] - s.depth[k - 1]);
    s.params[0] = std::move(values);
    s.hasParamKind[0] = true;
    return s;
}

// Levels 10 and 100: blue up to 10, green up to 100, red above.
constexpr int32_t kLow = 0xFF0000, kMid = 0x00C000, kHigh = 0x0000FF;

// One column range per station, given as (left, right) in the re/im parts. The depth range is
// 0..100 and the value range is 1..1000.
ModelSectionState sectionOf(std::vector<StationData> stations, arofcomplexM columns, int mode) {
    ModelSectionState s;
    s.parameter = 0;
    s.built = true;
    s.displayMode = mode;
    // Two levels split the values into three bands. A value below 10 takes kLow, one below 100
    // takes kMid, and anything else takes kHigh.
    s.levels = {10, 100};
    s.levelColors = {kLow, kMid, kHigh};
    s.drawLabels = false;
    s.drawBorder = true;
    for (StationData& st : stations) s.profile.lineStations.push_back(std::move(st));
    s.columnRanges = std::move(columns);
    s.zTop = 0;
    s.zBottom = 100;
    s.valueMin = 1;
    s.valueMax = 1000;
    return s;
}

QImage whiteImage(int w, int h) {
    QImage im(w, h, QImage::Format_RGB32);
    im.fill(kWhite);
    return im;
}

// Both rectangle edges are inclusive, and only pixels that differ from the background are counted.
int inkIn(const QImage& im, QRect r, QRgb background) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += im.pixel(x, y) != background;
    return n;
}

// 10 pixels per unit of position, one per unit of depth.
ModelSectionPixelMap mapOf(double xRight, double zBottom, int w, int h) {
    return ModelSectionPixelMap::Linear(0, xRight, 0, zBottom, w, h);
}

TEST(ModelSectionPaint, PixelMapping) {
    // The x range 100..200 spans 400 pixels (4 per unit) and depth 10..60 spans 100 pixels (2 per
    // unit). The last two arguments are the chart rectangle's origin, which only the
    // Pixel-to-value conversions use.
    const ModelSectionPixelMap m = ModelSectionPixelMap::Linear(100, 200, 10, 60, 400, 100, 30, 20);
    EXPECT_EQ(m.XToPixel(100), 0);
    EXPECT_EQ(m.XToPixel(150), 200);
    EXPECT_EQ(m.DepthToPixel(60), 100);
    EXPECT_EQ(m.DepthToPixel(10.25), 0);   // 0.5 rounds to even
    EXPECT_EQ(m.DepthToPixel(10.75), 2);   // 1.5 rounds to even
    // XToImage does not round: (100.1 - 100) * 4 = 0.4.
    EXPECT_NEAR(m.XToImage(100.1), 0.4, 1e-9);
    // Chart pixels back to section values: the rectangle starts at (30, 20).
    EXPECT_DOUBLE_EQ(m.PixelToX(30), 100);
    // (70 - 20) / 2 + 10 = 35. The origin is subtracted before scaling back.
    EXPECT_DOUBLE_EQ(m.PixelToDepth(70), 35);
}

TEST(ModelSectionPaint, RectangleCells) {
    // Layers 0..20 (value 5), 20..50 (50), 50.. (500); columns 0..10 and 10..20.
    ModelSectionState s = sectionOf({station(5, {0, 20, 50}, {5, 50, 500}), station(15, {10, 30}, {50, 60})},
                                    {{0, 10}, {10, 20}}, 0);
    // 10 pixels per x unit and 1 per depth unit, so column 0 covers pixels 0..99 and column 1
    // covers 100..199.
    const ModelSectionPixelMap map = mapOf(20, 100, 200, 100);
    QImage im = whiteImage(200, 100);
    {
        ModelSectionPainter p(s, map, im);
        p.RepaintSection();
    }
    // Depth 10 lies in the 0..20 layer, whose value 5 is below level 10.
    EXPECT_EQ(im.pixel(50, 10), rgbOf(kLow));
    EXPECT_EQ(im.pixel(50, 30), rgbOf(kMid));
    EXPECT_EQ(im.pixel(50, 99), rgbOf(kHigh));  // the last layer reaches the bottom
    EXPECT_EQ(im.pixel(150, 99), rgbOf(kMid));
    EXPECT_EQ(im.pixel(150, 5), kWhite);        // above the second station's surface
    // Surface lines, and the borders where the colour changes.
    for (int x : {0, 50, 99}) {
        EXPECT_EQ(im.pixel(x, 0), kBlack) << x;
        EXPECT_EQ(im.pixel(x, 20), kBlack) << x;
        EXPECT_EQ(im.pixel(x, 50), kBlack) << x;
    }
    // Row 10 is the second station's surface line.
    EXPECT_EQ(im.pixel(150, 10), kBlack);
    EXPECT_EQ(im.pixel(150, 30), rgbOf(kMid));  // 50 and 60 share a colour: no line
    EXPECT_EQ(im.pixel(100, 30), rgbOf(kMid));  // the column's right edge belongs to the next one

    // Without borders only the surface line stays.
    s.drawBorder = false;
    QImage plain = whiteImage(200, 100);
    {
        ModelSectionPainter p(s, map, plain);
        p.RepaintSection();
    }
    EXPECT_EQ(plain.pixel(50, 0), kBlack);
    EXPECT_EQ(plain.pixel(50, 20), rgbOf(kMid));
    EXPECT_EQ(plain.pixel(50, 50), rgbOf(kHigh));
}

// Runs in both mode 0 and mode 1, with labels on, so the outline is checked over labelled cells as
// well.
TEST(ModelSectionPaint, HighlightTwiceRestoresThePicture) {
    for (int mode : {0, 1}) {
        ModelSectionState s = sectionOf({station(5, {0, 20, 50}, {5, 50, 500}), station(15, {10, 30}, {50, 60})},
                                        {{0, 10}, {10, 20}}, mode);
        s.drawLabels = true;
        const ModelSectionPixelMap map = mapOf(20, 100, 200, 100);
        QImage im = whiteImage(200, 100);
        ModelSectionPainter p(s, map, im);
        p.RepaintSection();
        // finish() is called before each copy or comparison because the painter stays alive across
        // the highlight calls.
        p.finish();
        const QImage before = im.copy();
        // Highlights station 0, layer 1, the 20..50 layer in column 0.
        p.HighlightCell(0, 1);
        p.finish();
        EXPECT_NE(im, before) << mode;
        // The outline is the inverse of what was there.
        if (mode == 0) {
            // Pixel (0, 30) is on the column's left edge inside the kMid layer, so its new colour
            // is kMid with each channel inverted.
            EXPECT_EQ(im.pixel(0, 30), qRgb(255 - qRed(rgbOf(kMid)), 255 - qGreen(rgbOf(kMid)), 255 - qBlue(rgbOf(kMid))));
        }
        // Inverting the same outline a second time gives back the exact pixels of the first
        // picture.
        p.HighlightCell(0, 1);
        p.finish();
        EXPECT_EQ(im, before) << mode;
    }
}

TEST(ModelSectionPaint, ReliefHighlightTwiceRestoresThePicture) {
    ModelSectionState s = sectionOf({station(5, {0, 30}, {5, 500})}, {{0, 10}}, 1);
    // The column tops and the relief pass through (x, depth) points: depth 10 at both column edges
    // and 0 at the middle.
    s.columnTops = {{{0, 10}, {5, 0}, {10, 10}}};
    const arofcomplexM relief = {{0, 10}, {5, 0}, {10, 10}};
    QImage im = whiteImage(100, 100);
    // The fourth argument is the palette, left null here. The fifth is the relief that the cells
    // follow.
    ModelSectionPainter p(s, mapOf(10, 100, 100, 100), im, nullptr, &relief);
    p.RepaintSection();
    p.finish();
    const QImage before = im.copy();
    p.HighlightCell(0, 0);
    p.finish();
    EXPECT_NE(im, before);
    p.HighlightCell(0, 0);
    p.finish();
    EXPECT_EQ(im, before);
}

TEST(ModelSectionPaint, StationWithoutParameterOrColumnPaintsNothing) {
    // Station 0 has no values for the selected parameter. Station 1's column range has its right
    // end left of its left end.
    StationData none = station(5, {0, 20}, {5, 50});
    none.hasParamKind[0] = false;
    ModelSectionState s = sectionOf({none, station(15, {0, 20}, {5, 50}), station(25, {0, 20}, {5, 50})},
                                    {{0, 10}, {-1, -2}, {20, 30}}, 0);
    QImage im = whiteImage(300, 100);
    {
        ModelSectionPainter p(s, mapOf(30, 100, 300, 100), im);
        p.RepaintSection();
        // Station 2 has two layers, so index 7 is out of range, and so is station -1 below.
        // Neither call may draw.
        p.PaintCell(2, 7, false);   // beyond the last layer
        p.PaintCell(-1, 0, false);
    }
    // Only station 2's column, pixels 200..299, gets colour.
    for (int x : {50, 150}) EXPECT_EQ(im.pixel(x, 10), kWhite) << x;
    EXPECT_EQ(im.pixel(250, 10), rgbOf(kLow));
}

// Mode 1 slopes each cell's top and bottom edges between its own station and the points half-way
// to its neighbours.
TEST(ModelSectionPaint, SurfaceCellsMeetHalfWay) {
    // Surfaces at 0, 20 and 40; each station one 30-unit layer over its half-space.
    ModelSectionState s = sectionOf({station(5, {0, 30}, {5, 500}), station(15, {20, 50}, {5, 500}),
                                     station(25, {40, 70}, {5, 500})},
                                    {{0, 10}, {10, 20}, {20, 30}}, 1);
    s.drawBorder = false;
    QImage im = whiteImage(300, 200);
    {
        ModelSectionPainter p(s, mapOf(30, 200, 300, 200), im);
        p.RepaintSection();
    }
    // First station: the left half is flat at its own surface, the right half falls to 10.
    EXPECT_EQ(im.pixel(10, 2), rgbOf(kLow));
    EXPECT_EQ(im.pixel(40, 2), rgbOf(kLow));
    // At pixel 90 the edge falls from 0 at the station (pixel 50) towards 10 at the column edge
    // (pixel 100): 10 * 40 / 50 = 8.
    EXPECT_EQ(im.pixel(90, 4), kWhite);         // edge at 8 there
    EXPECT_EQ(im.pixel(90, 12), rgbOf(kLow));
    // Inner edges meet half-way between the surfaces (10 and 30).
    EXPECT_EQ(im.pixel(100, 7), kWhite);
    // At pixel 100 the edge is (0 + 20) / 2 = 10, and at pixel 200 it is (20 + 40) / 2 = 30.
    EXPECT_EQ(im.pixel(100, 13), rgbOf(kLow));
    EXPECT_EQ(im.pixel(200, 27), kWhite);
    EXPECT_EQ(im.pixel(200, 33), rgbOf(kLow));
    // Last station: the right half is flat at its own surface.
    EXPECT_EQ(im.pixel(260, 38), kWhite);
    // Pixel 260 is right of the last station at pixel 250, where the top stays at 40.
    EXPECT_EQ(im.pixel(260, 42), rgbOf(kLow));
    EXPECT_EQ(im.pixel(290, 42), rgbOf(kLow));
    // Bottom edges the same way; the half-spaces reach the bottom of the picture.
    EXPECT_EQ(im.pixel(10, 32), rgbOf(kHigh));
    // Layer bottoms are at 30, 50 and 70, so at pixel 100 the bottom edge is (30 + 50) / 2 = 40.
    EXPECT_EQ(im.pixel(100, 37), rgbOf(kLow));
    EXPECT_EQ(im.pixel(100, 43), rgbOf(kHigh));
    EXPECT_EQ(im.pixel(290, 68), rgbOf(kLow));
    EXPECT_EQ(im.pixel(290, 72), rgbOf(kHigh));
    // The half-space is painted with kHigh (value 500) down to the last row, 199, in every column.
    for (int x : {5, 150, 295}) EXPECT_EQ(im.pixel(x, 199), rgbOf(kHigh)) << x;
}

// Even though station 1's sloped edges depend on its neighbours' depths, a refresh of station 1
// must not draw into their columns.
TEST(ModelSectionPaint, SurfaceCellEditStaysInItsColumn) {
    ModelSectionState s = sectionOf({station(5, {0, 30}, {5, 500}), station(15, {20, 50}, {50, 500}),
                                     station(25, {40, 70}, {5, 500})},
                                    {{0, 10}, {10, 20}, {20, 30}}, 1);
    for (int kind : {0, 1, 2}) {
        QImage im(300, 200, QImage::Format_RGB32);
        im.fill(kGrey);
        {
            ModelSectionPainter p(s, mapOf(30, 200, 300, 200), im);
            // The arguments are the station, the edit kind and the layer. Kind 2 gets layer 1 here
            // and the other kinds get layer 0.
            p.RefreshEditedLayer(1, kind, kind == 2 ? 1 : 0);
        }
        // Grey is the background, so any non-grey pixel counts as newly painted.
        EXPECT_GT(inkIn(im, QRect(100, 0, 100, 200), kGrey), 0) << kind;
        EXPECT_EQ(inkIn(im, QRect(0, 0, 100, 200), kGrey), 0) << kind;
        EXPECT_EQ(inkIn(im, QRect(200, 0, 100, 200), kGrey), 0) << kind;
    }
}

// With relief points, the cell's top follows the relief and the layer bottom keeps the same
// thickness below it.
TEST(ModelSectionPaint, ReliefCellsFollowTheRelief) {
    ModelSectionState s = sectionOf({station(5, {0, 30}, {5, 500})}, {{0, 10}}, 1);
    s.drawBorder = false;
    s.columnTops = {{{0, 10}, {5, 0}, {10, 10}}};
    const arofcomplexM relief = {{0, 10}, {5, 0}, {10, 10}};
    QImage im = whiteImage(100, 100);
    {
        ModelSectionPainter p(s, mapOf(10, 100, 100, 100), im, nullptr, &relief);
        p.RepaintSection();
    }
    EXPECT_EQ(im.pixel(50, 3), rgbOf(kLow));    // under the summit
    // Pixel 10 is at x = 1, so the relief there is 10 - 2 * 1 = 8.
    EXPECT_EQ(im.pixel(10, 4), kWhite);         // the relief is at 8 there
    EXPECT_EQ(im.pixel(10, 20), rgbOf(kLow));
    // The layer is 30 thick, so its bottom is 8 + 30 = 38 at pixel 10 and 0 + 30 = 30 under the
    // summit.
    EXPECT_EQ(im.pixel(10, 36), rgbOf(kLow));   // layer bottom at 38 there
    EXPECT_EQ(im.pixel(50, 33), rgbOf(kHigh));  // and at 30 under the summit
    EXPECT_EQ(im.pixel(10, 99), rgbOf(kHigh));
    // Without relief points the same station is a flat cell.
    QImage flat = whiteImage(100, 100);
    {
        // The same state, column tops included, is drawn with flat edges when no relief pointer is
        // given.
        ModelSectionPainter p(s, mapOf(10, 100, 100, 100), flat);
        p.RepaintSection();
    }
    EXPECT_EQ(flat.pixel(10, 4), rgbOf(kLow));
}

TEST(ModelSectionPaint, LabelTexts) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {{0.034, "0.03"}, {5.27, "5.3"}, {123.6, "124"}, {-0.05, "-0.05"}, {0, "0"},
                 {0.5, "0.5"},    {12.5, "12"},  {-3.14, "-3.1"}, {0.257, "0.3"}, {0.0071, "0.007"}};
    // The cases show the pattern: one significant digit below 1 (0.257 gives "0.3", 0.0071 gives
    // "0.007"), two from 1 up (5.27 gives "5.3"), and whole numbers above 100 (123.6 gives "124").
    // The 12.5 case gives "12".
    for (const Case& c : cases) EXPECT_EQ(ModelSectionPainter::CellLabelText(c.v), c.text) << c.v;
    // A 20 by 10 label needs a cell width above 1.3 * 20 = 26: a width of 27 passes and 26 fails.
    EXPECT_TRUE(ModelSectionPainter::CellLabelFits(20, 10, 0, 0, 27, 100));
    EXPECT_FALSE(ModelSectionPainter::CellLabelFits(20, 10, 0, 0, 26, 100));
    // The height rule is the same: it must be above 1.3 * 10 = 13, so 14 passes and 13 fails.
    EXPECT_TRUE(ModelSectionPainter::CellLabelFits(20, 10, 0, 0, 100, 14));
    EXPECT_FALSE(ModelSectionPainter::CellLabelFits(20, 10, 0, 0, 100, 13));
}

TEST(ModelSectionPaint, LabelDrawnOnlyWhenItFits) {
    // The label's own width decides: 1.3 w must be less than the cell's width.
    QImage probe = whiteImage(10, 10);
    QPainter pp(&probe);
    ModelSectionState s0;
    pp.setFont(FontRecordToQFont(s0.marksFont));
    const int w = pp.fontMetrics().horizontalAdvance("124");
    pp.end();
    ASSERT_GT(w, 0);
    // For example, if w is 20, a cell 27 wide must show "124" and a cell 26 wide must not.
    const int fits = static_cast<int>(std::floor(1.3 * w)) + 1, tooNarrow = static_cast<int>(std::floor(1.3 * w));
    for (int cell : {fits, tooNarrow}) {
        // A single depth makes the station one half-space, valued 123.6, which falls in the kHigh
        // band and prints as "124".
        ModelSectionState s = sectionOf({station(cell / 2.0, {0}, {123.6})}, {{0, static_cast<double>(cell)}}, 0);
        s.drawLabels = true;
        s.drawBorder = false;
        QImage im = whiteImage(cell, 60);
        {
            ModelSectionPainter p(s, ModelSectionPixelMap::Linear(0, cell, 0, 60, cell, 60), im);
            p.RepaintSection();
        }
        // Rows from 5 down are searched, so the surface line at row 0 is not counted as label ink.
        EXPECT_EQ(inkIn(im, QRect(0, 5, cell, 55), rgbOf(kHigh)) > 0, cell == fits) << cell << " for " << w;
    }
    // A negative value below 0.1 has a leading digit too.
    ModelSectionState s = sectionOf({station(50, {0}, {-0.05})}, {{0, 100}}, 0);
    s.drawLabels = true;
    QImage im = whiteImage(100, 60);
    {
        ModelSectionPainter p(s, ModelSectionPixelMap::Linear(0, 100, 0, 60, 100, 60), im);
        p.RepaintSection();
    }
    EXPECT_GT(inkIn(im, QRect(0, 5, 100, 55), rgbOf(kLow)), 0);
}

// The marks font is black: over a dark band its label turns light, over a light band it stays.
TEST(ModelSectionPaint, LabelStaysReadableOnADarkBand) {
    const int32_t navy = 0x4A1A0A, yellow = 0x00FFFF;  // 0x00BBGGRR
    // The band colour is set for all three levels, so the label always lies on that one colour.
    for (const int32_t band : {navy, yellow}) {
        ModelSectionState s = sectionOf({station(50, {0}, {44})}, {{0, 100}}, 0);
        s.levelColors = {band, band, band};
        s.drawLabels = true;
        s.drawBorder = false;
        QImage im = whiteImage(100, 60);
        {
            ModelSectionPainter p(s, ModelSectionPixelMap::Linear(0, 100, 0, 60, 100, 60), im);
            p.RepaintSection();
        }
        int light = 0, dark = 0;
        for (int y = 5; y < 60; ++y)
            for (int x = 0; x < 100; ++x) {
                const QRgb c = im.pixel(x, y);
                // Pixels of the band colour are skipped. The rest are counted as lighter or darker
                // than the band, by grey level.
                if (c == rgbOf(band)) continue;
                (qGray(c) > qGray(rgbOf(band)) ? light : dark) += 1;
            }
        ASSERT_GT(light + dark, 0) << "no label";
        if (band == navy)
            EXPECT_GT(light, dark);
        else
            EXPECT_GT(dark, light);
    }
}

TEST(ModelSectionPaint, RefreshEditedLayerRepaintsOnlyTheNamedCells) {
    const auto make = [](bool borders) {
        ModelSectionState s = sectionOf({station(5, {0, 10, 30, 60}, {5, 50, 500, 5}), station(15, {0, 20}, {5, 50})},
                                        {{0, 10}, {10, 20}}, 0);
        s.drawBorder = borders;
        return s;
    };
    const ModelSectionPixelMap map = mapOf(20, 100, 200, 100);
    // The first station's layers are 0..10, 10..30 and 30..60 plus a half-space from 60, with
    // values {5, 50, 500, 5}.
    struct Case {
        int kind, layer;
        int firstRow, lastRow;  // rows of column 0 that get painted (besides the surface row 0)
    } cases[] = {{1, 1, 10, 99}, {0, 2, 30, 59}, {2, 2, 10, 59}, {2, 0, 0, 9}, {0, 9, -1, -1}, {1, 3, -1, -1}};
    // The cases show which rows each kind repaints. Kind 0 repaints only the named layer. Kind 1
    // repaints the named layer and everything below it. Kind 2 repaints the named layer and the
    // one above it. A layer out of range, or kind 1 on the half-space (which has no thickness),
    // repaints nothing.
    for (const Case& c : cases) {
        const ModelSectionState s = make(false);
        QImage im(200, 100, QImage::Format_RGB32);
        im.fill(kGrey);
        {
            ModelSectionPainter p(s, map, im);
            p.RefreshEditedLayer(0, c.kind, c.layer);
        }
        // The surface line at row 0 is drawn again whenever the repainted rows start at the
        // surface or reach the bottom of the image.
        const bool surface = c.lastRow == 99 || (c.firstRow == 0 && c.lastRow >= 0);
        for (int y = 0; y < 100; ++y) {
            // Every painted row must be painted across the whole column, which is 100 pixels.
            const bool painted = (y >= c.firstRow && y <= c.lastRow && c.firstRow >= 0) || (y == 0 && surface);
            EXPECT_EQ(inkIn(im, QRect(0, y, 100, 1), kGrey), painted ? 100 : 0) << c.kind << " " << c.layer << " row " << y;
        }
        // Refreshing station 0 never touches column 1.
        EXPECT_EQ(inkIn(im, QRect(100, 0, 100, 100), kGrey), 0) << c.kind << " " << c.layer;
    }
    // The thickness edit: after moving the boundaries below layer 1 the refreshed picture is the
    // full repaint of the edited model.
    ModelSectionState s = make(true);
    QImage im = whiteImage(200, 100);
    {
        ModelSectionPainter p(s, map, im);
        p.RepaintSection();
    }
    StationData& st = s.profile.lineStations[0];
    // Layer 1 grows by 15, so both deeper tops move by 15 to stay consistent with the thicknesses.
    st.thickness[1] += 15;
    st.depth[2] += 15;
    st.depth[3] += 15;
    {
        ModelSectionPainter p(s, map, im);
        // The refresh is drawn over the picture made before the edit, so any leftover of the old
        // boundaries would show up in the comparison.
        p.RefreshEditedLayer(0, 1, 1);
    }
    QImage full = whiteImage(200, 100);
    {
        ModelSectionPainter p(s, map, full);
        p.RepaintSection();
    }
    // The refreshed picture must match, pixel for pixel, a full repaint of the edited model.
    EXPECT_EQ(im, full);
}

TEST(ModelSectionPaint, NothingWhileNotBuilt) {
    ModelSectionState s = sectionOf({station(5, {0, 20}, {5, 50})}, {{0, 10}}, 0);
    s.built = false;
    QImage im(100, 100, QImage::Format_RGB32);
    im.fill(kGrey);
    {
        ModelSectionPainter p(s, mapOf(10, 100, 100, 100), im);
        // While the state is not built, clearing, column painting and refreshing all leave the
        // grey image untouched.
        p.ClearImage();
        p.PaintColumn(0);
        p.RefreshEditedLayer(0, 0, 0);
    }
    EXPECT_EQ(inkIn(im, im.rect(), kGrey), 0);
    s.built = true;
    {
        ModelSectionPainter p(s, mapOf(10, 100, 100, 100), im);
        // Once the state is built, ClearImage fills every pixel with white.
        p.ClearImage();
    }
    EXPECT_EQ(inkIn(im, im.rect(), kWhite), 0);
}

TEST(ModelSectionPaint, LevelLabelDecimals) {
    struct Case {
        double level, spacing;
        int decimals;
    } cases[] = {{0.5, 0.1, 1},  {2, 0.5, 1},   {100, 50, 0},     {0, 0.1, 0},
                 {0.03, 0, 2},   {5, -1, 0},    {0.25, NAN, 1},   {0.004, INFINITY, 3},
                 {-0.2, 0.1, 1}, {300, 200, 0}, {1e-300, 0, 20}};
    // The decimals come from the spacing when it is positive and finite (2 with spacing 0.5 gives
    // 1). Otherwise they come from the level's first significant digit (0.03 gives 2, and 0.004
    // with infinite spacing gives 3). Level 0 gets none. The 1e-300 case gives 20.
    for (const Case& c : cases)
        EXPECT_EQ(ModelSectionPainter::LevelLabelDecimals(c.level, c.spacing), c.decimals) << c.level << " " << c.spacing;
    EXPECT_EQ(ModelSectionPainter::LevelLabelText(2, 1), "2.0");
    EXPECT_EQ(ModelSectionPainter::LevelLabelText(0.03, 2), "0.03");
    EXPECT_EQ(ModelSectionPainter::LevelLabelText(300, 0), "300");
    // -0.001 rounded to one decimal is written "0.0", with no minus sign.
    EXPECT_EQ(ModelSectionPainter::LevelLabelText(-0.001, 1), "0.0");
}

// Ten levels 10..100 and eleven distinct colours, one more colour than levels.
ModelSectionState barState() {
    ModelSectionState s;
    for (int i = 1; i <= 10; ++i) s.levels.push_back(i * 10);
    for (int i = 0; i <= 10; ++i) s.levelColors.push_back(RgbColor(20 * i, 255 - 20 * i, 100));
    return s;
}

// DrawColorBar is called with (state, palette, painter, left, top, caption, font, height, width)
// and paints one band per colour.
TEST(ModelSectionPaint, ColorBarBandsAndLabels) {
    const ModelSectionState s = barState();
    FontRecord font;
    QImage probe = whiteImage(10, 10);
    QPainter pp(&probe);
    pp.setFont(FontRecordToQFont(font));
    const int e = pp.fontMetrics().height();
    pp.end();
    ASSERT_GE(e, 6);
    const int left = 20, top = 40, width = 15;
    {
        // Room for every label: 11 bands, the highest colour on top, labels at the 10 inner
        // boundaries, the highest level under the top band.
        const int step = 2 * e;
        // There are 11 bands of 2e pixels each, plus margin below for the last label.
        QImage im = whiteImage(200, top + 11 * step + 20);
        QPainter p(&im);
        ModelSectionPainter::DrawColorBar(s, nullptr, p, left, top, QString(), font, 11 * step, width);
        p.end();
        // Band i from the top shows colour 10 - i, so the highest colour is on top.
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(im.pixel(left + 7, top + step * i + step / 2), rgbOf(s.levelColors[static_cast<size_t>(10 - i)])) << i;
        EXPECT_EQ(im.pixel(left, top + 5), kBlack);  // frame
        // The tick at a band boundary is one pixel tall and stands just right of the bar.
        EXPECT_EQ(im.pixel(left + width + 1, top + step), kBlack);  // tick
        EXPECT_EQ(im.pixel(left + width + 1, top + step + 1), kWhite);
        for (int i = 1; i <= 10; ++i)
            EXPECT_GT(inkIn(im, QRect(left + width + 6, top + step * i - 1, 60, 3), kWhite), 0) << i;
        // The top band has no label; the highest label is "100" (wider than the "10" at the bottom).
        EXPECT_EQ(inkIn(im, QRect(left + width + 4, top - e / 2 + 2, 60, e / 2), kWhite), 0);
        // Finds the right-most ink pixel within 2 rows of y, which measures how wide a label is.
        const auto rightmost = [&](int y) {
            int r = -1;
            for (int x = left + width + 6; x < im.width(); ++x)
                for (int dy = -2; dy <= 2; ++dy)
                    if (im.pixel(x, y + dy) != kWhite) r = x;
            return r;
        };
        // The label at boundary 1 is "100" and the one at boundary 10 is "10", so the wider label
        // must be on top.
        EXPECT_GT(rightmost(top + step), rightmost(top + 10 * step));
    }
    {
        // Bands narrower than a label: every second label is skipped.
        const int step = e - 2;
        // The bands are 2 pixels shorter than a line of text, so the labels at even boundaries are
        // dropped to avoid overlap.
        QImage im = whiteImage(200, top + 11 * step + 20);
        QPainter p(&im);
        ModelSectionPainter::DrawColorBar(s, nullptr, p, left, top, QString(), font, 11 * step, width);
        p.end();
        // Only the labels at odd boundaries 1, 3, 5, 7 and 9 are drawn.
        for (int i = 1; i <= 10; ++i)
            EXPECT_EQ(inkIn(im, QRect(left + width + 6, top + step * i, 60, 1), kWhite) > 0, i % 2 == 1) << i;
    }
}

TEST(ModelSectionPaint, ColorBarLabelsDoNotRoundLevelsTogether) {
    // Levels 2.9 .. 5.9 were labelled "3" .. "6", a bar alike to that of levels 3 .. 6.
    auto labelsOf = [](const arofdoubleM& levels) {
        ModelSectionState s;
        s.levels = levels;
        for (size_t i = 0; i <= levels.size(); ++i) s.levelColors.push_back(RgbColor(40 * static_cast<int>(i), 100, 100));
        QImage im = whiteImage(200, 400);
        QPainter p(&im);
        ModelSectionPainter::DrawColorBar(s, nullptr, p, 20, 40, QString(), FontRecord(), 300, 15);
        p.end();
        return im.copy(QRect(20 + 15 + 4, 0, 160, 400));
    };
    // Labels that kept no decimals would read "3".."6" for these levels, and the two bars would
    // look the same.
    const QImage shown = labelsOf({2.9, 3.9, 4.9, 5.9});
    EXPECT_NE(shown, labelsOf({3, 4, 5, 6}));
    EXPECT_GT(inkIn(shown, shown.rect(), kWhite), 0);
    // Levels that are whole numbers keep their short labels, the same as ever.
    EXPECT_EQ(labelsOf({10, 20, 30}), labelsOf({10, 20, 30.0000000001}));
}

TEST(ModelSectionPaint, ColorBarRowsFromThePaletteInSmoothModes) {
    ModelSectionState s = barState();
    s.displayMode = 3;
    TGradPalette palette;
    palette.SetDefault();
    arofintM texture;
    // Fills the palette's table and writes the texture in reverse order, so the texture's first
    // entry is the table's last.
    ModelSectionPainter::BuildPaletteTexture(palette, texture);
    ASSERT_EQ(palette.table.size(), 251u);
    ASSERT_EQ(texture.size(), 251u);
    EXPECT_EQ(texture.front(), palette.table.back());
    QImage im = whiteImage(100, 300);
    QPainter p(&im);
    ModelSectionPainter::DrawColorBar(s, &palette, p, 10, 20, QString("<font name=symbol>r"), FontRecord(), 250, 15);
    p.end();
    // A bar 250 high from y = 20 shows entry 250 - k at row top + k. For example, row 21 shows
    // 249, row 145 shows 125, and row 268 shows 2.
    EXPECT_EQ(im.pixel(15, 21), rgbOf(palette.table[249]));
    EXPECT_EQ(im.pixel(15, 20 + 125), rgbOf(palette.table[125]));
    EXPECT_EQ(im.pixel(15, 268), rgbOf(palette.table[2]));
    EXPECT_GT(inkIn(im, QRect(10, 0, 60, 18), kWhite), 0);  // the caption above the bar
}

// A printout at 400 dpi scales the screen's units about four times: every dot row of the bar is
// still coloured, in the smooth modes as in the layered one, and the smooth bar keeps its
// palette colour down each screen row.
TEST(ModelSectionPaint, ColorBarIsSolidAtPaperResolution) {
    // The palette table has to be filled before it is used, and the texture call does that.
    TGradPalette palette;
    palette.SetDefault();
    arofintM texture;
    ModelSectionPainter::BuildPaletteTexture(palette, texture);  // fills the palette's table
    ASSERT_EQ(palette.table.size(), 251u);
    // At this scale a 250-unit bar covers over a thousand dot rows. Any row left unpainted would
    // show as white.
    const double scale = 400.0 / 96.0;
    const int left = 10, top = 20, width = 15, height = 250;
    for (int mode : {0, 2, 3}) {
        ModelSectionState s = barState();
        s.displayMode = mode;
        QImage im = whiteImage(static_cast<int>(std::ceil((left + width + 60) * scale)),
                               static_cast<int>(std::ceil((top + height + 10) * scale)));
        QPainter p(&im);
        p.scale(scale, scale);
        ModelSectionPainter::DrawColorBar(s, &palette, p, left, top, QString(), FontRecord(), height, width);
        p.end();
        // Inside the frame (a one-dot line at the top and at the bottom row).
        const int firstRow = static_cast<int>(std::ceil(top * scale)) + 2;
        // Two dots are trimmed at each end to stay clear of the frame lines. This gives rows
        // 86..1118 in this case.
        const int lastRow = static_cast<int>(std::floor((top + height - 1) * scale)) - 2;
        ASSERT_GT(lastRow - firstRow, 1000);
        for (int x : {static_cast<int>((left + 2) * scale), static_cast<int>((left + width / 2.0) * scale),
                      static_cast<int>((left + width - 3) * scale)}) {
            int whiteRows = 0;
            for (int y = firstRow; y <= lastRow; ++y) whiteRows += im.pixel(x, y) == kWhite;
            EXPECT_EQ(whiteRows, 0) << "mode " << mode << ", x " << x;
        }
        // Modes 0 and 1 use the level colours, so the palette row check covers only modes 2 and 3.
        if (mode < 2) continue;
        // Screen row 20 + 125 of the bar shows palette entry 125 all the way down.
        const int x = static_cast<int>((left + width / 2.0) * scale);
        // Screen row 145 covers device rows ceil(604.2) = 605 up to 608.3, so rows 605, 606 and
        // 607 must all show entry 125.
        for (int y = static_cast<int>(std::ceil((top + 125) * scale)); y < static_cast<int>((top + 126) * scale); ++y)
            EXPECT_EQ(im.pixel(x, y), rgbOf(palette.table[125])) << "mode " << mode << ", row " << y;
    }
}

// The maximum maps to 0 and the minimum to 1, whether the scale is linear or logarithmic.
TEST(ModelSectionPaint, TextureCoordinates) {
    ModelSectionState s;
    s.valueMin = 2;
    s.valueMax = 200;
    for (bool log : {false, true}) {
        s.logScale = log;
        EXPECT_DOUBLE_EQ(ModelSectionPainter::TextureCoordinate(s, 200), 0) << log;
        EXPECT_DOUBLE_EQ(ModelSectionPainter::TextureCoordinate(s, 2), 1) << log;
    }
    // The loop leaves logScale true, so 20, the geometric middle of 2 and 200, maps to 0.5.
    EXPECT_DOUBLE_EQ(ModelSectionPainter::TextureCoordinate(s, 20), 0.5);
    // In log scale a zero or negative value has no logarithm and is given the minimum's
    // coordinate, 1.
    EXPECT_EQ(ModelSectionPainter::TextureCoordinate(s, 0), 1);
    EXPECT_EQ(ModelSectionPainter::TextureCoordinate(s, -4), 1);
}

// Mode 3 blends colours across x between the stations but keeps each layer's colour constant down
// the depth.
TEST(ModelSectionPaint, SmoothImageConstantDownALayer) {
    ModelSectionState s = sectionOf({station(0, {0, 50}, {10, 100}), station(10, {0, 50}, {1000, 10})},
                                    {{-5, 5}, {5, 15}}, 3);
    s.drawBorder = false;
    s.logScale = true;
    TGradPalette palette;
    palette.SetDefault();
    QImage im = whiteImage(100, 100);
    {
        ModelSectionPainter p(s, mapOf(10, 100, 100, 100), im, &palette);
        p.RepaintSection();
    }
    // Rows 2..45 lie in the top layer and rows 55..99 in the half-space. Each x keeps one colour
    // within each of these ranges.
    for (int x : {5, 30, 70, 95}) {
        for (int y : {10, 25, 45}) EXPECT_EQ(im.pixel(x, y), im.pixel(x, 2)) << x << " " << y;
        for (int y : {60, 80, 99}) EXPECT_EQ(im.pixel(x, y), im.pixel(x, 55)) << x << " " << y;
    }
    // The two stations have different values, so colours differ both across and between layers.
    EXPECT_NE(im.pixel(5, 20), im.pixel(95, 20));
    EXPECT_NE(im.pixel(5, 20), im.pixel(5, 70));
    // With borders black lines run along the layer boundaries.
    s.drawBorder = true;
    QImage bordered = whiteImage(100, 100);
    {
        ModelSectionPainter p(s, mapOf(10, 100, 100, 100), bordered, &palette);
        p.RepaintSection();
    }
    EXPECT_EQ(bordered.pixel(50, 50), kBlack);
}

// Each profile point is a depth and a value. A layer's value holds at its middle, a boundary takes
// the mean of the two layers it separates, and the half-space runs on to 1e10.
TEST(ModelSectionPaint, ContourDepthsAndProfiles) {
    const StationData a = station(0, {0, 10, 30}, {10, 100, 1000});
    const StationData b = station(20, {5, 25}, {50, 500});
    // The last argument is the bottom depth, which closes the list. With bottom 25, the points 30,
    // 40 and 55 are dropped and 25 is added.
    EXPECT_EQ(ModelSectionPainter::ContourDepths(a, b, 60), (arofdoubleM{0, 5, 10, 20, 30, 40, 55, 60}));
    // Depths below the bottom are left out.
    EXPECT_EQ(ModelSectionPainter::ContourDepths(a, b, 25), (arofdoubleM{0, 5, 10, 20, 25}));
    // For example, the boundary at 10 gets (10 + 100) / 2 = 55, and the boundary at 30 gets (100 +
    // 1000) / 2 = 550.
    const arofcomplexM profile = ModelSectionPainter::BuildValueProfile(a, 0, false);
    EXPECT_EQ(profile, (arofcomplexM{{0, 10}, {5, 10}, {10, 55}, {20, 100}, {30, 550}, {40, 1000}, {1e10, 1000}}));
    // With the log flag, values are averaged as logarithms, so the boundary point holds the mean
    // of ln 50 and ln 500.
    const arofcomplexM logs = ModelSectionPainter::BuildValueProfile(b, 0, true);
    ASSERT_EQ(logs.size(), 5u);
    EXPECT_DOUBLE_EQ(logs[2].im, (std::log(50.0) + std::log(500.0)) / 2);
    EXPECT_DOUBLE_EQ(logs[3].re, 30);
    arofdoubleM d;
    // 100.05 is treated as a repeat of 100 and dropped, while 100.2 is kept. 1e-12 stays apart
    // from 0, so nearness is not judged by a fixed gap. Depths keep the order in which they were
    // added.
    for (double v : {100.0, 100.05, 100.2, 0.0, 1e-12}) ModelSectionPainter::AddUniqueDepth(d, v);
    EXPECT_EQ(d, (arofdoubleM{100, 100.2, 0, 1e-12}));
}

// Mode 2 colours each pixel by depth from the stations' value profiles. The value 10 sits at the
// minimum and 1000 at the maximum, on a log scale.
TEST(ModelSectionPaint, ContourImageFollowsTheProfiles) {
    ModelSectionState s = sectionOf({station(0, {0, 30}, {10, 1000}), station(10, {0, 30}, {10, 1000})},
                                    {{-5, 5}, {5, 15}}, 2);
    s.logScale = true;
    s.valueMin = 10;
    s.valueMax = 1000;
    TGradPalette palette;
    palette.SetDefault();
    QImage im = whiteImage(100, 100);
    {
        ModelSectionPainter p(s, mapOf(10, 100, 100, 100), im, &palette);
        p.RepaintSection();
    }
    // A separate texture built from the same palette gives the colour expected for a given
    // coordinate.
    SmoothSectionImage tex;
    tex.BuildPaletteTexture(palette);
    // The top layer's value down to its middle, the half-space's below 45, the mean in between.
    EXPECT_EQ(im.pixel(50, 5), rgbOf(tex.texelColor(1.0)));
    EXPECT_EQ(im.pixel(50, 60), rgbOf(tex.texelColor(0.0)));
    // Row 29 is sampled at depth 29.5. That is 0.5 above the boundary at 30, whose coordinate is
    // 0.5 (the log mean of 10 and 1000 is 100), on the way up to coordinate 1 at the middle depth
    // of 15.
    EXPECT_EQ(im.pixel(50, 29), rgbOf(tex.texelColor(0.5 + 0.5 * 0.5 / 15)));
    // Colours change down the depth, not across.
    EXPECT_EQ(im.pixel(5, 22), im.pixel(95, 22));
    // Depth 20 and depth 40 lie on opposite sides of the boundary, so their colours differ.
    EXPECT_NE(im.pixel(50, 20), im.pixel(50, 40));
}

TEST(ModelSectionPaint, SmoothLabels) {
    ModelSectionState s = sectionOf({station(25, {0, 50}, {10, 100}), station(75, {0, 50}, {1000, 10})},
                                    {{0, 50}, {50, 100}}, 3);
    s.drawBorder = false;
    s.drawLabels = true;
    TGradPalette palette;
    palette.SetDefault();
    QImage with = whiteImage(100, 100), without = whiteImage(100, 100);
    {
        ModelSectionPainter p(s, mapOf(100, 100, 100, 100), with, &palette);
        p.RepaintSection();
    }
    s.drawLabels = false;
    {
        ModelSectionPainter p(s, mapOf(100, 100, 100, 100), without, &palette);
        p.RepaintSection();
    }
    // In mode 3, labels change the picture.
    EXPECT_NE(with, without);
}

}  // namespace
}  // namespace quor
