// Fill patterns of boreholes and geological columns: a pattern code and a colour give a brush.
// Codes 0 to 7 are the standard hatches; the program has 49 pattern tiles (8 x 8 monochrome
// pictures drawn in the fill colour, the rest transparent), and code c from 9 to 56 shows
// tile c - 7 (tile 1 belongs to no code). The model chart's borehole strip, the model sections
// and the borehole editor share these codes.
#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QRectF>

class QPainter;

namespace quor {

// Code -1: no fill, the column is marked by a black vertical line (drawn by the caller).
inline constexpr int FillPatternLineCode = -1;
inline constexpr int FillPatternSolidCode = 0;
inline constexpr int FillPatternClearCode = 1;
// The codes that show tiles (tile = code - 7) and the number of tiles.
inline constexpr int FillPatternFirstTileCode = 9;
inline constexpr int FillPatternLastTileCode = 56;
inline constexpr int FillPatternTileCount = 49;
inline constexpr int FillPatternTileSize = 8;

// The tile number of a code (2 to 49 for codes 9 to 56), 0 when the code uses no tile.
int FillPatternTileNumber(int code);
// Tile 1 to 49 as an 8 x 8 monochrome image (Format_MonoLSB, pixel index 1 = drawn); a null
// image for other numbers.
QImage FillPatternTile(int number);
// True for the codes that fill: 0 to 7 and 9 to 56 (1 fills with the background only).
bool FillPatternHasFill(int code);
// The brush of a code in a colour: codes 0 to 7 the matching Qt::BrushStyle (solid, none,
// horizontal, vertical, forward diagonal, backward diagonal, cross, diagonal cross), codes 9
// to 56 a texture of their tile in the colour with transparent gaps; Qt::NoBrush for every
// other code. The texture is aligned to the painter's brush origin.
QBrush FillPatternBrush(int code, const QColor& color);
// Fills a rectangle as a pattern is shown: opaque white, then the brush of the code. Codes
// without a fill draw nothing and give false.
bool FillPatternRect(QPainter& painter, const QRectF& rect, int code, const QColor& color);

}  // namespace quor
