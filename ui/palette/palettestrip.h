// The preview strip of the palette dialog without its window: the 256 colours of the colour
// grid, the strip picture (white marker band, interpolated columns, frame, pointer markers with
// the selected one red) and the mouse and key editing of the key colours on it.
#pragma once

#include <QImage>

#include <optional>
#include <utility>

#include "core/numerics/arrays.h"
#include "ui/palette/gradpalette.h"

namespace quor {

// Colours of the 16 x 16 colour grid; row r, column c shows entry 16 r + c.
extern arofintM gridColors;
void FillGridColors();
// First index of gridColors holding colour, -1 when none.
int FindGridColor(int32_t color);

class PaletteStripController {
public:
    static constexpr int kWidth = 337;
    static constexpr int kHeight = 49;

    TGradPalette* palette = nullptr;
    double xPercent = 0;  // of the last move over the strip
    int lastY = 0;        // pixel row of the last move
    QImage image;         // the strip as last drawn
    arofintM stripColors; // InterpolateColorsAtStops(W - 20) of the last drawing

    // Repairs the stops and paints the strip and its markers.
    void DrawPalette();
    // Mouse over the strip (pixels): records the position; drags the dragged stop.
    void mouseMove(int x, int y);
    // A press works at the position of the last move. Returns the grid cell (column, row) to
    // make current when a stop was hit or added and its colour is in the grid.
    std::optional<std::pair<int, int>> mouseDown(bool leftButton, bool ctrl);
    void mouseUp();
    // Delete: removes the selected key colour unless it is the first or the last.
    void deleteSelected();
    // A grid cell recolours the selected key colour.
    void gridClick(int col, int row);
    // A preset with even stops.
    void choosePreset(int index);
    // When the dialog is shown: stops repaired, the first key colour selected.
    void formShow();
};

}  // namespace quor
