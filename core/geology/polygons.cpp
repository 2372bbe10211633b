#include "core/geology/polygons.h"

#include <utility>

#include "core/looks/chartlook.h"

namespace quor {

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

aaa DefaultBodyValues = StandardBodyValues();

void ResetDefaultBodyValues() { DefaultBodyValues = StandardBodyValues(); }

Polygon NewSubPolygon(const arofintM& ring) {
    Polygon p;
    p.ring = ring;
    p.aaa = DefaultBodyValues;
    return p;
}

node CopyNode(const node& n) {
    node c;
    c.x = n.x;
    c.z = n.z;
    c.fixed = n.fixed;
    c.linkClass = n.linkClass;
    c.placement = n.placement;
    return c;
}

Tnodes CopyNodes(const Tnodes& nodes) {
    Tnodes c;
    c.reserve(nodes.size());
    for (const node& n : nodes) c.push_back(CopyNode(n));
    return c;
}

Polygon CopySubPolygon(const Polygon& p) {
    Polygon c;
    c.ring = arofintM(p.ring.begin(), p.ring.end());
    for (int i = 0; i < BodyValueCount; ++i) c.aaa[i] = p.aaa[i];
    return c;
}

SPolygon CopyPolygon(const SPolygon& p) {
    SPolygon c;
    c.reserve(p.size());
    for (const Polygon& s : p) c.push_back(CopySubPolygon(s));
    return c;
}

AllSpolygon CopyPolygons(const AllSpolygon& p) {
    AllSpolygon c;
    c.reserve(p.size());
    for (const SPolygon& s : p) c.push_back(CopyPolygon(s));
    return c;
}

lines CopyLines(const lines& l) {
    lines c;
    c.reserve(l.size());
    for (const line& s : l) {
        line n;
        n.points = s.points;
        n.values = s.values;
        n.name = s.name;
        n.style = s.style;
        c.push_back(std::move(n));
    }
    return c;
}

PolygonModel CopyModel(const PolygonModel& m) {
    PolygonModel c;
    c.polygons = CopyPolygons(m.polygons);
    c.nodes = CopyNodes(m.nodes);
    c.lines = CopyLines(m.lines);
    c.boxX1 = m.boxX1;
    c.boxX2 = m.boxX2;
    c.boxZ1 = m.boxZ1;
    c.boxZ2 = m.boxZ2;
    c.hasRelief = m.hasRelief;
    c.relief = m.relief;
    c.headerValue1 = m.headerValue1;
    c.headerValue2 = m.headerValue2;
    return c;
}

}  // namespace quor
