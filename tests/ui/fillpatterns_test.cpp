// The shared fill patterns: codes to brushes and the program's own tiles.
#include <QImage>
#include <QPainter>

#include <set>

#include <gtest/gtest.h>

#include "ui/chart/fillpatterns.h"

namespace quor {
namespace {

// Codes 0 to 7 map to Qt's own hatch styles, and each counts as having a fill, even code 1 whose
// brush is NoBrush. Codes from 9 on map to tiles numbered code minus 7, so 9 gives tile 2 and 56
// gives tile 49. Code 8, negative codes and codes past 56 have no tile, no fill and an empty
// brush.
TEST(FillPatterns, CodesMapToHatchesAndTiles) {
    const struct {
        int code;
        Qt::BrushStyle style;
    } hatches[] = {{0, Qt::SolidPattern}, {1, Qt::NoBrush},     {2, Qt::HorPattern},   {3, Qt::VerPattern},
                   {4, Qt::FDiagPattern}, {5, Qt::BDiagPattern}, {6, Qt::CrossPattern}, {7, Qt::DiagCrossPattern}};
    for (const auto& h : hatches) {
        EXPECT_EQ(FillPatternBrush(h.code, Qt::red).style(), h.style) << h.code;
        EXPECT_TRUE(FillPatternHasFill(h.code));
    }
    EXPECT_EQ(FillPatternTileNumber(9), 2);
    EXPECT_EQ(FillPatternTileNumber(10), 3);
    EXPECT_EQ(FillPatternTileNumber(56), 49);
    for (int code : {-2, -1, 8, 57, 1000}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(FillPatternTileNumber(code), 0);
        EXPECT_FALSE(FillPatternHasFill(code));
        EXPECT_EQ(FillPatternBrush(code, Qt::red).style(), Qt::NoBrush);
    }
    EXPECT_EQ(FillPatternBrush(20, Qt::red).style(), Qt::TexturePattern);
}

// Each tile's pixel indices, read row by row into a byte string, must differ from every earlier
// tile's. A count of set pixels strictly between 0 and 64 shows that the tile is neither empty nor
// full. Tile numbers 0 and 50 lie outside the range and give a null image.
TEST(FillPatterns, FortyNineDistinctTilesThatAreNeitherEmptyNorFull) {
    std::set<QByteArray> seen;
    for (int n = 1; n <= FillPatternTileCount; ++n) {
        const QImage tile = FillPatternTile(n);
        ASSERT_EQ(tile.size(), QSize(8, 8));
        QByteArray bits;
        int set = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                bits.append(static_cast<char>(tile.pixelIndex(x, y)));
                set += tile.pixelIndex(x, y);
            }
        EXPECT_GT(set, 0) << n;
        EXPECT_LT(set, 64) << n;
        EXPECT_TRUE(seen.insert(bits).second) << "tile " << n << " repeats another";
    }
    EXPECT_TRUE(FillPatternTile(0).isNull());
    EXPECT_TRUE(FillPatternTile(50).isNull());
}

TEST(FillPatterns, RectIsOpaqueWhiteUnderTheTileInItsColour) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    // Code 9 uses tile 2, so the 16 x 16 rectangle is covered by four copies of it. Set pixels
    // take the given green and clear ones are white, leaving no black showing. Code 8 has no
    // pattern, so the call returns false and paints nothing over it.
    ASSERT_TRUE(FillPatternRect(p, QRectF(0, 0, 16, 16), 9, QColor(0, 128, 0)));
    EXPECT_FALSE(FillPatternRect(p, QRectF(0, 0, 16, 16), 8, Qt::red));
    p.end();
    const QImage tile = FillPatternTile(2);
    // Pixel (x, y) is compared with tile pixel (x % 8, y % 8); for example, (11, 3) is checked
    // against (3, 3).
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(QColor(image.pixel(x, y)), tile.pixelIndex(x % 8, y % 8) ? QColor(0, 128, 0) : QColor(Qt::white))
                << x << "," << y;
}

}  // namespace
}  // namespace quor
