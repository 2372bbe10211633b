// A neutral line drawing for CAD programs and its DXF writer. The drawing is a list of entities
// in drawing order, each on a named layer, with points in canvas units (the vertical axis points
// downward, as on a screen); the writer turns it into an AutoCAD 2000 DXF file (dxflib), where
// the vertical axis points upward: DXF Y = -canvas Y.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quor {

struct DxfPoint {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const DxfPoint&, const DxfPoint&) = default;
};

enum class DxfKind {
    Solid,      // a filled quadrilateral (four corners in outline order)
    Line,       // one segment (two points)
    Outline,    // a closed outline without fill (its vertices, not repeated at the end)
    Text,       // one line of text aligned on its point
};

// Where a text sits relative to its point.
enum class DxfHAlign { Left, Center, Right };
enum class DxfVAlign { Top, Middle, Bottom };

struct DxfEntity {
    std::string layer;
    DxfKind kind = DxfKind::Line;
    std::vector<DxfPoint> points;
    int32_t color = 0;  // $00BBGGRR
    std::string text;   // UTF-8
    double height = 0.0;  // text height in canvas units
    DxfHAlign hAlign = DxfHAlign::Left;
    DxfVAlign vAlign = DxfVAlign::Top;
};

struct DxfDrawing {
    std::vector<std::string> layers;  // the layer table in order
    std::vector<DxfEntity> entities;  // in drawing order
};

// The AutoCAD colour index nearest to a colour ($00BBGGRR) among 1..255 by squared RGB distance;
// black is 7 (drawn black on a white sheet and white on a dark one), never 0, which means
// "by block".
int NearestAciColor(int32_t color);
// 0x00RRGGBB of a colour $00BBGGRR (DXF group 420).
int32_t DxfTrueColor(int32_t color);
// Text for a DXF 2000 string: every character outside printable ASCII as "\U+XXXX" (invalid
// UTF-8 bytes as U+FFFD); a backslash stays a backslash.
std::string DxfEscapeText(const std::string& utf8);

// Writes the drawing as an AutoCAD 2000 DXF file: the layers in the order given (layer "0" added
// first when missing), a SOLID per filled quadrilateral (corners in DXF's 1-2-4-3 order), a LINE
// per segment, a closed LWPOLYLINE per outline, a TEXT per text (height as given), every entity
// with its colour as true colour beside the nearest colour index. The file is replaced
// atomically; false with a message in `error` when it cannot be written.
bool WriteDxfDrawing(const std::string& path, const DxfDrawing& drawing, std::string& error);

}  // namespace quor
