/*
 * Builds the standard body values that new sub-polygons start from and keeps the shared default
 * set that NewSubPolygon copies into each new sub-polygon. The copy functions return plain value
 * copies of nodes, sub-polygons, polygons and lines.
 */
#include "core/geology/polygons.h"

#include <utility>

#include "core/looks/chartlook.h"

namespace quor {

// The brush, pen and gradient are stored as their text forms, so those slots hold strings rather
// than chart objects.
aaa StandardBodyValues() {
    aaa v{};
    v[SlotShapeId] = int32_t{-1};
    ChartBrush brush;
    brush.color = 0xC0C0C1;
    brush.style = bsSolid;
    v[SlotBrush] = BrushToText(brush);
    ChartPen pen;
    pen.color = 0x808080;
    v[SlotPen] = PenToText(pen);
    ChartGradient gradient;
    gradient.startColor = 255;
    gradient.midColor = 0xFFFF;
    gradient.endColor = 0xFF0000;
    gradient.visible = false;
    v[SlotGradient] = GradientToText(gradient);
    v[SlotFillColor] = int32_t{0};
    v[5] = std::string("*");
    v[6] = std::string("*");
    v[SlotLabelText] = std::string(" ");
    v[SlotLabelMode] = int32_t{3};
    v[9] = std::string("*");
    v[SlotDensity] = 0.0;
    v[SlotSusceptibility] = 0.0;
    v[SlotResistivity] = 100.0;
    v[SlotChargeability] = 1.0;
    for (int i = 14; i <= 18; ++i) v[i] = std::string("*");
    v[19] = 0.0;
    return v;
}

// Built once at static initialization from StandardBodyValues; ResetDefaultBodyValues reassigns a
// fresh set over any replaced values.
aaa DefaultBodyValues = StandardBodyValues();

void ResetDefaultBodyValues() { DefaultBodyValues = StandardBodyValues(); }

Polygon NewSubPolygon(const arofintM& ring) {
    Polygon p;
    p.ring = ring;
    p.aaa = DefaultBodyValues;
    return p;
}

// Nodes and sub-polygons are plain values: a copy shares nothing with its source.
node CopyNode(const node& n) { return n; }

Tnodes CopyNodes(const Tnodes& nodes) { return nodes; }

Polygon CopySubPolygon(const Polygon& p) { return p; }

SPolygon CopyPolygon(const SPolygon& p) { return p; }

AllSpolygon CopyPolygons(const AllSpolygon& p) { return p; }

// A line's series handle empties itself on copy.
lines CopyLines(const lines& l) { return l; }

}  // namespace quor
