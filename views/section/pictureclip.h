// Clipping of the shapes the section pictures are painted from: on an axis zoomed far in, the
// corners of a cell or triangle lie millions of pixels beyond the picture, further than the
// painters' integer and fixed-point coordinates reach. Shapes are cut to a wide box around the
// picture first, which changes none of the picture's pixels.
#pragma once

#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <vector>

namespace quor {

// How far beyond a picture its painters keep coordinates, in pixels: far enough that no shape of
// an unzoomed section is cut.
inline constexpr double PictureGuard = 1 << 20;

// The box a picture of width x height pixels keeps its coordinates in.
inline QRectF PictureGuardBox(int width, int height) {
    return QRectF(-PictureGuard, -PictureGuard, width + 2 * PictureGuard, height + 2 * PictureGuard);
}

// Sutherland-Hodgman: the part of a polygon inside box. position(vertex) gives a vertex's place
// (a QPointF&); lerp(a, b, t) the vertex at t along a-b, with whatever else a vertex carries taken
// along linearly. The corners of the part are kept inside the box (a crossing may miss its edge by
// a rounding error).
template <class Vertex, class Position, class Lerp>
std::vector<Vertex> ClipPolygonToBox(std::vector<Vertex> polygon, const QRectF& box, Position position, Lerp lerp) {
    for (int side = 0; side < 4 && !polygon.empty(); ++side) {
        const auto distance = [&](const QPointF& q) {
            switch (side) {
                case 0: return q.x() - box.left();
                case 1: return box.right() - q.x();
                case 2: return q.y() - box.top();
                default: return box.bottom() - q.y();
            }
        };
        std::vector<Vertex> out;
        for (size_t i = 0; i < polygon.size(); ++i) {
            Vertex& a = polygon[i];
            Vertex& b = polygon[(i + 1) % polygon.size()];
            const double da = distance(position(a)), db = distance(position(b));
            if (da >= 0) out.push_back(a);
            if ((da >= 0) != (db >= 0)) out.push_back(lerp(a, b, da / (da - db)));
        }
        polygon = std::move(out);
    }
    for (Vertex& v : polygon) {
        QPointF& q = position(v);
        q = QPointF(std::clamp(q.x(), box.left(), box.right()), std::clamp(q.y(), box.top(), box.bottom()));
    }
    return polygon;
}

}  // namespace quor
