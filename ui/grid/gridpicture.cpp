#include "ui/grid/gridpicture.h"

#include <QPainter>

#include <algorithm>

#include "core/numerics/arrays.h"
#include "ui/chart/symbolfont.h"
#include "ui/grid/stringgrid.h"

namespace quor {

namespace {

// What the picture of a grid takes from its source.
struct GridPictureStyle {
    int maxColWidth = 400;
    QColor lineColor = Qt::black;
    bool sourceColours = true;  // the source's cell colours (the layer table's states)
};

// Visible columns of a grid in order (hidden ones keep their number but take no room).
std::vector<int> shownColumns(const StringGrid& g) {
    std::vector<int> cols;
    for (int c = 0; c < g.colCount(); ++c)
        if (!g.gridColumnHidden(c)) cols.push_back(c);
    return cols;
}

// A cell of the picture: the source's colours and font, its text centred both ways. The
// source's own cell drawing (the layer table's limits and alignment) is not the picture's.
void drawCell(QPainter& p, const StringGrid& g, const QRect& cell, int col, int row, const GridPictureStyle& style) {
    GridCellState state;  // nothing selected or current on a picture
    state.fixed = col < g.fixedCols() || row < g.fixedRows();
    const QRect inner = cell.adjusted(0, 0, -1, -1);  // the lines run along the right and bottom
    p.save();
    p.setClipRect(cell);
    GridCellLook look = style.sourceColours ? g.cellLook(col, row, state) : GridCellLook{Qt::white, g.font(), Qt::black};
    // The picture has no header cells: they are painted like the others.
    if (state.fixed) look.background = Qt::white;
    p.fillRect(inner, look.background);
    QString text = g.cell(col, row);
    if (!text.isEmpty()) {
        p.setFont(SymbolResolvedFont(look.font, text));
        p.setPen(look.fontColor);
        p.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
    p.restore();
}

void renderGridPicture(const StringGrid& g, const QRect& place, QImage& picture, const GridPictureStyle& style) {
    // The place's edges: right and bottom exclusive.
    const int placeW = place.width(), placeH = place.height();
    if (placeW <= 0 || placeH <= 0) {
        picture = QImage();
        return;
    }
    const std::vector<int> cols = shownColumns(g);
    std::vector<int> heights, widths;
    for (int r = 0; r < g.rowCount(); ++r) heights.push_back(g.rowHeights(r));
    for (int c : cols) widths.push_back(g.shownColWidth(c));
    const GridPictureLayout layout = LayoutGridPicture(heights, widths, QSize(placeW + 1, placeH + 1), style.maxColWidth);

    picture = QImage(placeW, placeH, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        const int x0 = RoundToInt(placeW / 2.0 - layout.gridSize.width() / 2.0);
        const int y0 = 1;
        // The grid's own outline is 1 pixel; the cells sit inside it.
        p.setPen(style.lineColor);
        p.drawLine(x0, y0, x0 + layout.gridSize.width() - 1, y0);
        p.drawLine(x0, y0, x0, y0 + layout.gridSize.height() - 1);
        int y = y0 + 1;
        for (size_t r = 0; r < layout.rowHeights.size() && y < placeH; ++r) {
            const int h = layout.rowHeights[r];
            int x = x0 + 1;
            for (size_t i = 0; i < cols.size(); ++i) {
                const int w = layout.colWidths[i];
                if (x < placeW && x + w > 0) {
                    const QRect cell(x, y, w, h);
                    drawCell(p, g, cell, cols[i], static_cast<int>(r), style);
                    p.setPen(style.lineColor);
                    p.drawLine(cell.topRight(), cell.bottomRight());
                    p.drawLine(cell.bottomLeft(), cell.bottomRight());
                }
                x += w;
            }
            y += h;
        }
    }
    // White shows what lies under the picture.
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (line[x] == 0xFFFFFFFFu) line[x] = 0x00FFFFFFu;
    }
}

}  // namespace

GridPictureLayout LayoutGridPicture(const std::vector<int>& sourceRowHeights, const std::vector<int>& sourceColWidths,
                                    QSize area, int maxColWidth) {
    GridPictureLayout out;
    auto share = [](const std::vector<int>& sizes, int room, int low, int high, std::vector<int>& result) {
        double total = 0;
        for (int s : sizes) total += std::max(0, s);
        int sum = 0;
        for (int s : sizes) {
            const double part = total > 0 ? std::max(0, s) / total : 0.0;
            const int v = std::clamp(RoundToInt(part * (room - 10)), low, high);
            result.push_back(v);
            sum += v;
        }
        return sum + 2;
    };
    const int h = share(sourceRowHeights, area.height(), 10, 40, out.rowHeights);
    const int w = share(sourceColWidths, area.width(), 10, std::max(10, maxColWidth), out.colWidths);
    out.gridSize = QSize(w, h);
    return out;
}

void RenderDataTablePicture(const StringGrid& source, const QRect& place, QImage& picture) {
    renderGridPicture(source, place, picture, GridPictureStyle{400, QColor(Qt::black), true});
}

void RenderInfoPicture(const StringGrid& grid, const QRect& place, QImage& picture) {
    // 8421504: the grey of the grid lines.
    renderGridPicture(grid, place, picture, GridPictureStyle{600, QColor(128, 128, 128), false});
}

}  // namespace quor
