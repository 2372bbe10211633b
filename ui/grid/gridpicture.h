// A grid drawn as a picture of the size of its place on a printed page: rows and columns take
// their shares of the place within fixed limits, the grid is centred horizontally one pixel from
// the top, and white shows what lies under the picture. The print pages use it for the layer
// table and the project's information table.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <vector>

namespace quor {

class StringGrid;

// Row heights and column widths of a grid drawn into an area: each row takes its share of the
// source's total height of (area height - 10), to the nearest pixel (halves to even), kept
// within 10..40 pixels; each column likewise within 10..maxColWidth. gridSize is the sum of
// each plus 2 (the lines around).
struct GridPictureLayout {
    std::vector<int> rowHeights;
    std::vector<int> colWidths;
    QSize gridSize;
};
GridPictureLayout LayoutGridPicture(const std::vector<int>& sourceRowHeights, const std::vector<int>& sourceColWidths,
                                    QSize area, int maxColWidth);

// The layer table as a picture of the size of its place: the grid laid out by
// LayoutGridPicture (columns at most 400 pixels), cells centred, coloured as the table colours
// them, black grid lines; centred horizontally and 1 pixel from the top, cut where it does not
// fit. White is transparent. An empty place gives a null picture.
void RenderDataTablePicture(const StringGrid& source, const QRect& place, QImage& picture);
// The information table the same way, with columns of at most 600 pixels, grey lines and the
// grid's own looks. The information window itself is left as it is.
void RenderInfoPicture(const StringGrid& grid, const QRect& place, QImage& picture);

}  // namespace quor
