// The horizontal plane at a chosen depth through all sections: the crossings of the sections'
// vertical cell edges with the level, and their Delaunay triangulation in plan.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_set>
#include <utility>

#include "core/geometry/delaunay.h"
#include "core/numerics/arrayops.h"
#include "core/files/textfile.h"
#include "core/numerics/numtext.h"
#include "core/viewer3d/sections3d.h"

namespace quor {

namespace {

constexpr double LevelTolerance = 1e-9;

// The circumcircle test of one triangle, worked out once: the triangle is tested against every
// later point, and the answer depends on the triangle only through these numbers.
struct Circumcircle {
    enum Kind : uint8_t { Round, LevelTriple, SlopedLine };
    Kind kind = Round;
    double xc = 0.0;  // Round: centre and squared radius; LevelTriple: yA in xc; SlopedLine: xA in xc
    double yc = 0.0;
    double r2 = 0.0;

    bool contains(double xp, double yp) const {
        switch (kind) {
            case LevelTriple: return xc >= yp;
            case SlopedLine: return xc >= xp;
            case Round: break;
        }
        return (xp - xc) * (xp - xc) + (yp - yc) * (yp - yc) <= r2;
    }
};

Circumcircle CircumcircleOf(double xa, double ya, double xb, double yb, double xc, double yc) {
    Circumcircle c;
    const bool abLevel = std::fabs(ya - yb) <= LevelTolerance;
    const bool bcLevel = std::fabs(yb - yc) <= LevelTolerance;
    double cx = 0.0, cy = 0.0;
    if (abLevel && bcLevel) {
        c.kind = Circumcircle::LevelTriple;
        c.xc = ya;
        return c;
    }
    if (abLevel) {
        const double m2 = -(xc - xb) / (yc - yb);
        cx = (xa + xb) / 2.0;
        cy = m2 * (cx - (xb + xc) / 2.0) + (yb + yc) / 2.0;
    } else if (bcLevel) {
        const double m1 = -(xb - xa) / (yb - ya);
        cx = (xb + xc) / 2.0;
        cy = m1 * (cx - (xa + xb) / 2.0) + (ya + yb) / 2.0;
    } else {
        const double m1 = -(xb - xa) / (yb - ya);
        const double m2 = -(xc - xb) / (yc - yb);
        if (std::fabs(m1 - m2) > LevelTolerance) {
            cx = (m1 * (xa + xb) / 2.0 - m2 * (xb + xc) / 2.0 + (yb + yc) / 2.0 - (ya + yb) / 2.0) / (m1 - m2);
            cy = m1 * (cx - (xa + xb) / 2.0) + (ya + yb) / 2.0;
        } else if ((ya < yb && yb < yc) || (yc < yb && yb < ya)) {
            c.kind = Circumcircle::SlopedLine;
            c.xc = xa;
            return c;
        } else {
            cx = xa;
            cy = (ya + yc) / 2.0;
        }
    }
    c.xc = cx;
    c.yc = cy;
    c.r2 = (xb - cx) * (xb - cx) + (yb - cy) * (yb - cy);
    return c;
}

// Exact plan positions already taken by a crossing point (0 and -0 count as one, as with ==).
struct PlanKey {
    double x;
    double y;
    bool operator==(const PlanKey& o) const { return x == o.x && y == o.y; }
};
struct PlanKeyHash {
    size_t operator()(const PlanKey& k) const {
        const uint64_t a = std::bit_cast<uint64_t>(k.x + 0.0);
        const uint64_t b = std::bit_cast<uint64_t>(k.y + 0.0);
        return static_cast<size_t>(a * 0x9E3779B97F4A7C15ull ^ (b + 0x7F4A7C159E3779B9ull + (a << 6) + (a >> 2)));
    }
};

bool ValidIndex(int32_t index, const arp3d& points) { return index >= 0 && static_cast<size_t>(index) < points.size(); }

void DefaultCorners(fdata& plane, double level) {
    plane.corners = {{0.0, 0.0, level, 0.0, 0}, {100.0, 0.0, level, 0.0, 0}, {100.0, 100.0, level, 0.0, 0}, {0.0, 100.0, level, 0.0, 0}};
}

}  // namespace

bool InCircumcircle(double xp, double yp, double x1, double y1, double x2, double y2, double x3, double y3) {
    return CircumcircleOf(x1, y1, x2, y2, x3, y3).contains(xp, yp);
}

int32_t TriangulatePlane(SectionViewerState& state, int32_t n) {
    std::vector<PlaneTriangle>& triangles = state.triangles;
    triangles.clear();
    if (n < 3 || state.sections.empty()) return 0;
    fdata& plane = state.sections[0];
    const auto count = static_cast<size_t>(n);
    if (plane.points.size() < count + 4) plane.points.resize(count + 4);
    arp3d& p = plane.points;

    double xmin = p[1].x, xmax = p[1].x, ymin = p[1].y, ymax = p[1].y;
    for (size_t i = 2; i <= count; ++i) {
        xmin = std::min(xmin, p[i].x);
        xmax = std::max(xmax, p[i].x);
        ymin = std::min(ymin, p[i].y);
        ymax = std::max(ymax, p[i].y);
    }
    if (plane.corners.size() < 4) plane.corners.resize(4);
    plane.corners[0].x = xmin, plane.corners[0].y = ymin;
    plane.corners[1].x = xmax, plane.corners[1].y = ymin;
    plane.corners[2].x = xmax, plane.corners[2].y = ymax;
    plane.corners[3].x = xmin, plane.corners[3].y = ymax;
    const double dx = xmax - xmin, dy = ymax - ymin;
    // All points on one x or one y: nothing to triangulate (and the stretch would divide by zero).
    if (!(dx > 0.0) || !(dy > 0.0) || !std::isfinite(dx) || !std::isfinite(dy)) return 0;
    // The three entries after the points keep the vertices of a triangle two extents around the
    // middle; the triangulation itself needs no enclosing triangle.
    const double xm = (xmin + xmax) / 2.0, ym = (ymin + ymax) / 2.0;
    p[count + 1].x = xm - 2.0 * dx, p[count + 1].y = ym - 2.0 * dy;
    p[count + 2].x = xm, p[count + 2].y = ym + 2.0 * dy;
    p[count + 3].x = xm + 2.0 * dx, p[count + 3].y = ym - 2.0 * dy;

    // The plan stretched so that both extents are equal: y mapped into the x range. The
    // triangulation is the Delaunay one of that plan and covers the points' whole convex hull,
    // made in O(n log n) with exact tests.
    std::vector<double> px(count + 1, 0.0), sy(count + 1, 0.0);
    for (size_t i = 1; i <= count; ++i) {
        px[i] = p[i].x;
        sy[i] = xmin + (p[i].y - ymin) * (xmax - xmin) / (ymax - ymin);
    }
    std::vector<int32_t> inserted(count);
    std::iota(inserted.begin(), inserted.end(), int32_t{1});
    const std::vector<std::array<int32_t, 3>> made = DelaunayTriangulation(px, sy, inserted);
    triangles.assign(made.begin(), made.end());
    return static_cast<int32_t>(triangles.size());
}

void BuildDepthPlane(SectionViewerState& state) {
    if (state.sections.empty() || !state.sections[0].visible) return;
    const double number = TextToFloatChecked(state.planeLevelText, true, 0.0, 0.0);
    if (IsMissing(number)) return;
    const bool depthMode = state.planeFromTopo;
    const double level = depthMode ? number : -number;

    arp3d points(1);  // entry 0 is a placeholder
    std::unordered_set<PlanKey, PlanKeyHash> taken;
    for (size_t n = 1; n < state.sections.size(); ++n) {
        const fdata& s = state.sections[n];
        if (s.parameterCount < 0) continue;
        const arp3d& pts = s.points;
        for (const arofintM& cell : s.cells) {
            if (cell.size() < 4) continue;
            for (const auto& [upper, lower] : {std::pair{cell[0], cell[3]}, std::pair{cell[1], cell[2]}}) {
                if (!ValidIndex(upper, pts) || !ValidIndex(lower, pts)) continue;
                const point3d& a = pts[static_cast<size_t>(upper)];
                const point3d& b = pts[static_cast<size_t>(lower)];
                double za = a.z, zb = b.z, ground = 0.0;
                if (depthMode) {
                    if (!ValidIndex(a.columnTop, pts) || !ValidIndex(b.columnTop, pts)) continue;
                    ground = pts[static_cast<size_t>(a.columnTop)].z;
                    za = a.z - ground;
                    zb = b.z - pts[static_cast<size_t>(b.columnTop)].z;
                }
                if (!(za < level && level <= zb)) continue;
                if (!taken.insert(PlanKey{a.x, a.y}).second) continue;
                const double value = InterpolateLinear(level, za, zb, a.value, b.value);
                // In depth mode the plane follows the ground: the level below this column's top.
                points.push_back({a.x, a.y, depthMode ? level + ground : level, value, 0});
            }
        }
    }

    fdata& plane = state.sections[0];
    plane.points = std::move(points);
    DefaultCorners(plane, level);
    plane.cells.clear();
    state.triangles.clear();
    const size_t withPlaceholder = plane.points.size();
    state.planePointCount = withPlaceholder - 1;
    if (withPlaceholder <= 5) return;
    plane.points.resize(withPlaceholder + 3);
    const int32_t t = TriangulatePlane(state, static_cast<int32_t>(withPlaceholder - 1));
    if (t <= 2) return;
    plane.cells.reserve(static_cast<size_t>(t));
    for (int32_t k = 0; k < t; ++k) {
        const PlaneTriangle& tri = state.triangles[static_cast<size_t>(k)];
        plane.cells.push_back({tri[0], tri[1], tri[2]});
    }
}

bool WritePlanePointTable(const SectionViewerState& state, const std::string& fileName) {
    std::string text = "x   y    z    par\r\n";
    if (!state.sections.empty()) {
        const arp3d& p = state.sections[0].points;
        const size_t last = std::min(state.planePointCount, p.empty() ? size_t{0} : p.size() - 1);
        for (size_t m = 1; m <= last; ++m) {
            // The height as 0 - z, so that a point at z = 0 is written as 0, not -0.
            text += FloatToText23(p[m].x) + " " + FloatToText23(p[m].y) + " " + FloatToText23(0.0 - p[m].z) + " " +
                    FloatToText23(p[m].value) + "\r\n";
        }
    }
    return WriteFileAtomic(fileName, text);
}

}  // namespace quor
