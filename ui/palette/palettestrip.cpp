/*
 * Draws the palette preview strip into an image and edits the palette's key colours from mouse
 * presses, key presses and grid clicks. Each editing call changes the palette's colours and stops
 * and then redraws through DrawPalette. mouseMove must come before mouseDown, because a press acts
 * at the position recorded by the last move; a drag lasts from a press on an inner stop until
 * mouseUp. selectedStop is shared by the marker drawing, deletion and grid recolouring.
 */
#include "ui/palette/palettestrip.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace quor {

// Empty until FillGridColors runs; it then holds the 256 entries of the 16 x 16 grid.
arofintM gridColors;

void FillGridColors() {
    gridColors = {
    0xFFFFFF, 0xFFFF00, 0xFF00FF, 0xFF0000, 0x00FFFF, 0x00FF00, 0x0000FF, 0x808080,
    0xA4A0A0, 0xF0FBFF, 0x0E0E0E, 0x1A1A1A, 0x262626, 0x323232, 0x3E3E3E, 0x4A4A4A,
    0x565656, 0x626262, 0x6E6E6E, 0x7A7A7A, 0x868686, 0x929292, 0x9E9E9E, 0xAAAAAA,
    0xB6B6B6, 0xC2C2C2, 0xCECECE, 0xDADADA, 0xE6E6E6, 0xF2F2F2, 0x005050, 0x007373,
    0x009696, 0x00B9B9, 0x00DCDC, 0x00FFFF, 0x25FFFF, 0x48FFFF, 0x6BFFFF, 0x8EFFFF,
    0xB1FFFF, 0xD4FFFF, 0x005032, 0x00734A, 0x009662, 0x00B97A, 0x00DC92, 0x00FFAA,
    0x25FFAA, 0x48FFB8, 0x6BFFC6, 0x8EFFD4, 0xB1FFE2, 0xD4FFF0, 0x005019, 0x007325,
    0x009631, 0x00B93D, 0x00DC49, 0x00FF55, 0x25FF57, 0x48FF73, 0x6BFF8F, 0x8EFFAB,
    0xB1FFC7, 0xD4FFE3, 0x005000, 0x007300, 0x009600, 0x00B900, 0x00DC00, 0x00FF00,
    0x25FF25, 0x48FF48, 0x6BFF6B, 0x8EFF8E, 0xB1FFB1, 0xD4FFD4, 0x195000, 0x257300,
    0x319600, 0x3DB900, 0x49DC00, 0x55FF00, 0x57FF25, 0x73FF48, 0x8FFF6B, 0xABFF8E,
    0xC7FFB1, 0xE3FFD4, 0x325000, 0x4A7300, 0x629600, 0x7AB900, 0x92DC00, 0xAAFF00,
    0xAAFF25, 0xB8FF48, 0xC6FF6B, 0xD4FF8E, 0xE2FFB1, 0xF0FFD4, 0x505000, 0x737300,
    0x969600, 0xB9B900, 0xDCDC00, 0xFFFF00, 0xFFFF25, 0xFFFF48, 0xFFFF6B, 0xFFFF8E,
    0xFFFFB1, 0xFFFFD4, 0x503200, 0x734A00, 0x966200, 0xB97A00, 0xDC9200, 0xFFAA00,
    0xFFAA25, 0xFFB848, 0xFFC66B, 0xFFD48E, 0xFFE2B1, 0xFFF0D4, 0x501900, 0x732500,
    0x963100, 0xB93D00, 0xDC4900, 0xFF5500, 0xFF5725, 0xFF7348, 0xFF8F6B, 0xFFAB8E,
    0xFFC7B1, 0xFFE3D4, 0x500000, 0x730000, 0x960000, 0xB90000, 0xDC0000, 0xFF0000,
    0xFF2525, 0xFF4848, 0xFF6B6B, 0xFF8E8E, 0xFFB1B1, 0xFFD4D4, 0x500019, 0x730025,
    0x960031, 0xB9003D, 0xDC0049, 0xFF0055, 0xFF2557, 0xFF4873, 0xFF6B8F, 0xFF8EAB,
    0xFFB1C7, 0xFFD4E3, 0x500032, 0x73004A, 0x960062, 0xB9007A, 0xDC0092, 0xFF00AA,
    0xFF25AA, 0xFF48B8, 0xFF6BC6, 0xFF8ED4, 0xFFB1E2, 0xFFD4F0, 0x500050, 0x730073,
    0x960096, 0xB900B9, 0xDC00DC, 0xFF00FF, 0xFF25FF, 0xFF48FF, 0xFF6BFF, 0xFF8EFF,
    0xFFB1FF, 0xFFD4FF, 0x320050, 0x4A0073, 0x620096, 0x7A00B9, 0x9200DC, 0xAA00FF,
    0xAA25FF, 0xB848FF, 0xC66BFF, 0xD48EFF, 0xE2B1FF, 0xF0D4FF, 0x190050, 0x250073,
    0x310096, 0x3D00B9, 0x4900DC, 0x5500FF, 0x5725FF, 0x7348FF, 0x8F6BFF, 0xAB8EFF,
    0xC7B1FF, 0xE3D4FF, 0x000050, 0x000073, 0x000096, 0x0000B9, 0x0000DC, 0x0000FF,
    0x2525FF, 0x4848FF, 0x6B6BFF, 0x8E8EFF, 0xB1B1FF, 0xD4D4FF, 0x001950, 0x002573,
    0x003196, 0x003DB9, 0x0049DC, 0x0055FF, 0x2557FF, 0x4873FF, 0x6B8FFF, 0x8EABFF,
    0xB1C7FF, 0xD4E3FF, 0x003250, 0x004A73, 0x006296, 0x007AB9, 0x0092DC, 0x00AAFF,
    0x25AAFF, 0x48B8FF, 0x6BC6FF, 0x8ED4FF, 0xB1E2FF, 0xD4F0FF, 0xF0CAA6, 0xC0DCC0,
    0xC0C0C0, 0x808000, 0x800080, 0x800000, 0x008080, 0x008000, 0x000080, 0x000000,
    };
}

// Fills the table on first use, so callers need not call FillGridColors beforehand.
int FindGridColor(int32_t color) {
    if (gridColors.empty()) FillGridColors();
    for (size_t i = 0; i < gridColors.size(); ++i)
        if (gridColors[i] == color) return static_cast<int>(i);
    return -1;
}

namespace {

// Colours are stored with red in the lowest byte, green in the next and blue in the third; any
// higher bits are ignored.
QColor tcolor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

void PaletteStripController::DrawPalette() {
    const int W = kWidth, H = kHeight;
    // The image is reallocated only when its size differs, so repeated redraws reuse it.
    if (image.size() != QSize(W, H)) image = QImage(W, H, QImage::Format_RGB32);
    // White is what stays visible above row 10, the band where the markers sit, and it is the
    // whole picture when there is no palette.
    image.fill(Qt::white);
    if (!palette) return;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    palette->RepairStops();
    // Asks for W - 20 = 317 colours, one for each strip column from 10 to 326.
    InterpolateColorsAtStops(W - 20, palette->colors, palette->stops, stripColors);
    // Columns 10 .. W - 11, from row 10 down to the bottom.
    for (int x = 10; x <= W - 11; ++x) {
        p.setPen(tcolor(stripColors[static_cast<size_t>(x - 10)]));
        p.drawLine(x, 10, x, H - 1);
    }
    // The frame from (10, 10) to (W - 10, H), its outline on the pixels inside those bounds.
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(10, 10, W - 21, H - 11);
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    for (size_t k = 0; k < palette->stops.size(); ++k) {
        p.setPen(static_cast<int>(k) == selectedStop ? QColor(0xFF, 0, 0) : QColor(0x80, 0x80, 0x80));
        // Stops outside 0..100 are still drawn, pinned to the ends: stop 0 lands at x = 10 and
        // stop 100 at x = 327.
        const double stop = std::clamp(palette->stops[k], 0.0, 100.0);
        const int x = RoundToInt((W - 20) * stop / 100 + 10);
        // A five-sided pointer with its tip on the strip's top edge at row 10 and its base at row
        // 1.
        const QPoint pts[] = {{x, 10}, {x - 3, 7}, {x - 4, 1}, {x + 4, 1}, {x + 3, 7}};
        p.drawPolygon(pts, 5);
    }
}

void PaletteStripController::mouseMove(int x, int y) {
    // Maps pixels to percent of the strip: x = 10 gives 0, and x = 327 gives 100.
    xPercent = (x - 10.0) / (kWidth - 20) * 100;
    lastY = y;
    if (!palette || draggedStop == -1) return;
    // A stop is moved only strictly inside the scale, so a drag can never put a stop at 0 or 100.
    if (0 < xPercent && xPercent < 100 && draggedStop < static_cast<int>(palette->stops.size())) {
        palette->stops[static_cast<size_t>(draggedStop)] = xPercent;
        palette->SortStops();
        DrawPalette();
    }
}

std::optional<std::pair<int, int>> PaletteStripController::mouseDown(bool leftButton, bool ctrl) {
    // Presses count only in the marker band above the strip (rows above 10).
    if (!palette || lastY >= 10) return std::nullopt;
    palette->RepairStops();
    const int n = static_cast<int>(palette->stops.size());
    int nearest = -1;
    // Looks for the stop closest in percent; on a tie the lower index is kept.
    for (int k = 0; k < n; ++k)
        if (nearest < 0 || std::fabs(palette->stops[static_cast<size_t>(k)] - xPercent) <
                               std::fabs(palette->stops[static_cast<size_t>(nearest)] - xPercent))
            nearest = k;
    // Hit means within 5 pixels: with the press at 50 and a stop at 51, the distance is 1 / 100 *
    // 317 = 3.17 pixels, so the stop is hit.
    const bool hit =
        nearest >= 0 && std::fabs(palette->stops[static_cast<size_t>(nearest)] - xPercent) / 100 * (kWidth - 20) < 5;
    // The first and last stops are never inner, so they can be selected but never dragged or
    // removed.
    const bool inner = hit && nearest != 0 && nearest != n - 1;
    const bool onScale = 0 <= xPercent && xPercent <= 100;
    std::optional<int32_t> shown;  // the colour hit or added
    if (hit) shown = palette->colors[static_cast<size_t>(nearest)];
    if (ctrl && onScale) {
        if (!hit) {
            // A new key colour takes the colour the strip already shows at that point, so adding
            // it leaves the gradient unchanged.
            const int32_t c = palette->ColorAt(xPercent);
            palette->colors.push_back(c);
            palette->stops.push_back(xPercent);
            selectedStop = static_cast<int>(palette->colors.size()) - 1;
            shown = c;
            palette->SortStops();
        } else if (inner) {
            palette->colors.erase(palette->colors.begin() + nearest);
            palette->stops.erase(palette->stops.begin() + nearest);
            // After the removal this index points to the stop that followed the removed one.
            selectedStop = nearest;
            palette->SortStops();
        }
    } else if (leftButton && !ctrl && onScale && inner) {
        draggedStop = selectedStop = nearest;
    } else if (hit && !ctrl) {
        selectedStop = nearest;
    }
    std::optional<std::pair<int, int>> cell;
    if (shown) {
        const int m = FindGridColor(*shown);
        // The grid is 16 wide, so entry 37 gives column 5, row 2.
        if (m >= 0) cell = std::make_pair(m % 16, m / 16);
    }
    DrawPalette();
    return cell;
}

// Ends any drag; moves after this only record the position.
void PaletteStripController::mouseUp() { draggedStop = -1; }

void PaletteStripController::deleteSelected() {
    if (!palette) return;
    const int n = static_cast<int>(palette->colors.size());
    // Keeps at least the two end stops and guards against stops being shorter than colors.
    if (selectedStop <= 0 || selectedStop >= n - 1 || selectedStop >= static_cast<int>(palette->stops.size())) return;
    palette->colors.erase(palette->colors.begin() + selectedStop);
    palette->stops.erase(palette->stops.begin() + selectedStop);
    palette->SortStops();
    DrawPalette();
}

void PaletteStripController::gridClick(int col, int row) {
    if (!palette) return;
    if (gridColors.empty()) FillGridColors();
    // Column 5, row 2 gives entry 37, the inverse of the cell mouseDown returns.
    const int m = 16 * row + col;
    if (m < 0 || m >= static_cast<int>(gridColors.size())) return;
    if (selectedStop < 0 || selectedStop >= static_cast<int>(palette->colors.size())) return;
    palette->colors[static_cast<size_t>(selectedStop)] = gridColors[static_cast<size_t>(m)];
    DrawPalette();
}

void PaletteStripController::choosePreset(int index) {
    if (!palette) return;
    // The preset replaces the palette's colours and stops; selectedStop is left as it was.
    ApplyPalettePreset(*palette, index);
    DrawPalette();
}

void PaletteStripController::formShow() {
    if (palette) palette->RepairStops();
    selectedStop = 0;
    DrawPalette();
}

}  // namespace quor
