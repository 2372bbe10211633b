/*
 * Geometry helpers for the polygon model: distances measured in pixels by scaling model units with
 * the axes' pixels-per-unit, segment crossing, point-in-polygon and orientation tests, picks of
 * the nearest node, edge, line vertex or line segment, and walks around index rings. Edges are
 * visited through forEachEdge, which uses EdgeWalkLength, so the box sub-polygon (polygon 0,
 * sub-polygon 0) is walked only up to the first repeat of its first node. Outline queries skip any
 * edge that touches a node whose linkClass is 2 or more.
 */
#include "core/geology/polygongeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/numerics/arrayops.h"

namespace quor {

namespace {

// nodes.at throws std::out_of_range for an index outside the node list.
complex at(const Tnodes& nodes, int i) {
    const node& n = nodes.at(static_cast<size_t>(i));
    return {n.x, n.z};
}

// Distance in pixels: each axis difference is scaled before Pythagoras, e.g. dx 2 units with sx 10
// and dz 0 gives 20.
double scaledDistance(complex a, complex b, double sx, double sz) {
    const double dx = (a.re - b.re) * sx;
    const double dz = (a.im - b.im) * sz;
    return std::sqrt(dx * dx + dz * dz);
}

double plainDistance(complex a, complex b) {
    const double dx = a.re - b.re;
    const double dz = a.im - b.im;
    return std::sqrt(dx * dx + dz * dz);
}

arofcomplexM ringPoints(const arofintM& ring, const Tnodes& nodes) {
    arofcomplexM pts;
    pts.reserve(ring.size());
    for (int i : ring) pts.push_back(at(nodes, i));
    return pts;
}

// Calls f(u, v) for every edge of sub-polygon k of polygon g under the edge-walk rule; stops
// and returns true as soon as f does.
template <class F>
bool forEachEdge(const AllSpolygon& polygons, int g, int k, F&& f) {
    // For ring {0,1,2,3,0,4,5} of the box, n is 4, so the edges are 0-1, 1-2, 2-3 and the wrap
    // 3-0; the rest of the ring is never visited.
    const int n = EdgeWalkLength(polygons, g, k);  // checks g and k
    const arofintM& ring = polygons[g][k].ring;
    for (int i = 0; i < n; ++i) {
        if (f(ring[i], ring[i + 1 < n ? i + 1 : 0])) return true;
    }
    return false;
}

bool inRing(int nodeIndex, const arofintM& ring) { return std::find(ring.begin(), ring.end(), nodeIndex) != ring.end(); }

// Finds the edge with the smallest PointSegmentDistance, then snaps to the nearer end when it lies
// within radius pixels; on a tie (du equal to dv) the start wins. Example: du 1, dv 9, length 10,
// radius 2 gives snap = edgeStart, but 1/10 is not below 0.1, so nearEnd stays false.
int nearestEdge(complex P, const Tnodes& nodes, const AllSpolygon& polygons, double sx, double sz, bool outlineOnly,
                double radius, int& polygonIndex, int& edgeStart, int& edgeEnd, double& best, bool& nearEnd) {
    best = 1e30;
    polygonIndex = -1;
    edgeStart = -1;
    edgeEnd = -1;
    nearEnd = false;
    for (int g = 0; g < static_cast<int>(polygons.size()); ++g) {
        for (int k = 0; k < static_cast<int>(polygons[g].size()); ++k) {
            forEachEdge(polygons, g, k, [&](int u, int v) {
                if (outlineOnly && (nodes.at(u).linkClass >= 2 || nodes.at(v).linkClass >= 2)) return false;
                const double d = PointSegmentDistance(P, at(nodes, u), at(nodes, v), sx, sz);
                if (d < best) {
                    best = d;
                    polygonIndex = g;
                    edgeStart = u;
                    edgeEnd = v;
                }
                return false;
            });
        }
    }
    // No edge visited: -1, with best left at 1e30 and the indices at -1.
    if (edgeStart < 0) return -1;
    const complex U = at(nodes, edgeStart);
    const complex V = at(nodes, edgeEnd);
    const double du = scaledDistance(P, U, sx, sz);
    const double dv = scaledDistance(P, V, sx, sz);
    const double length = scaledDistance(U, V, sx, sz);
    int snap = -1;
    if (dv >= du) {
        if (du < radius) snap = edgeStart;
    } else if (dv < radius) {
        snap = edgeEnd;
    }
    const double nearer = std::min(du, dv);
    if (nearer < radius && nearer / length < 0.1) nearEnd = true;
    return snap;
}

}  // namespace

// Index of the first repeat of ring[0], or the ring size when there is none (0 for an empty ring).
int SecondOccurrenceOfFirst(const arofintM& ring) {
    for (size_t i = 1; i < ring.size(); ++i) {
        if (ring[i] == ring[0]) return static_cast<int>(i);
    }
    return static_cast<int>(ring.size());
}

int EdgeWalkLength(const AllSpolygon& polygons, int g, int k) {
    const arofintM& ring = polygons.at(g).at(k).ring;
    if (g == 0 && k == 0) return SecondOccurrenceOfFirst(ring);
    return static_cast<int>(ring.size());
}

// Segments that share an end point (exact equality) never count. After a bounding-box reject, the
// ends of each segment must lie on opposite sides of the other's line; a side value equal to the
// reference counts with the >= side.
bool SegmentsIntersect(complex P1, complex P2, complex P3, complex P4) {
    if (P1 == P3 || P1 == P4 || P2 == P3 || P2 == P4) return false;
    const double x1 = P1.re, z1 = P1.im, x2 = P2.re, z2 = P2.im;
    const double maxX = std::max(x1, x2), minX = std::min(x1, x2);
    if ((maxX < P3.re && maxX < P4.re) || (minX > P3.re && minX > P4.re)) return false;
    const double maxZ = std::max(z1, z2), minZ = std::min(z1, z2);
    if ((maxZ < P3.im && maxZ < P4.im) || (minZ > P3.im && minZ > P4.im)) return false;
    const auto s = [&](complex P) { return (x2 - x1) * P.im - (z2 - z1) * P.re; };
    const double s1 = s(P1);
    if ((s(P3) >= s1) == (s(P4) >= s1)) return false;
    const auto t = [&](complex P) { return (P4.re - P3.re) * P.im - (P4.im - P3.im) * P.re; };
    const double t3 = t(P3);
    return (t(P1) >= t3) != (t(P2) >= t3);
}

bool NodeSegmentsIntersect(int a, int b, int c, int d, const Tnodes& nodes) {
    return SegmentsIntersect(at(nodes, a), at(nodes, b), at(nodes, c), at(nodes, d));
}

// A point within 1e-10 of any vertex counts as outside. Otherwise an even-odd ray is cast towards
// +x; the half-open z test counts a vertex only once and never takes a horizontal edge, so zj - zi
// is never zero in the division.
bool PointInPolygon(complex P, const arofcomplexM& points) {
    for (const complex& v : points) {
        if (std::fabs(v.re - P.re) <= 1e-10 && std::fabs(v.im - P.im) <= 1e-10) return false;
    }
    bool inside = false;
    const size_t n = points.size();
    if (n == 0) return false;
    size_t j = n - 1;
    for (size_t i = 0; i < n; ++i) {
        const double xi = points[i].re, zi = points[i].im;
        const double xj = points[j].re, zj = points[j].im;
        if ((zi <= P.im && P.im < zj) || (zj <= P.im && P.im < zi)) {
            const double x = xi + (xj - xi) * (P.im - zi) / (zj - zi);
            if (x > P.re) inside = !inside;
        }
        j = i;
    }
    return inside;
}

bool PointInRing(complex P, const arofintM& ring, const Tnodes& nodes) {
    return PointInPolygon(P, ringPoints(ring, nodes));
}

// For each run of three consecutive vertices whose triangle centroid lies inside, the triangle's
// signed area (positive for a counter-clockwise turn with z up) is subtracted. Example: square
// (0,0),(1,0),(1,1),(0,1) gives four areas of 0.5, so the sum is -2 and the result is false. An
// empty list gives a sum of 0, so true.
bool IsClockwise(const arofcomplexM& points) {
    const size_t n = points.size();
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const complex a = points[i];
        const complex b = points[(i + 1) % n];
        const complex c = points[(i + 2) % n];
        const complex centroid{(a.re + b.re + c.re) / 3.0, (a.im + b.im + c.im) / 3.0};
        if (PointInPolygon(centroid, points)) {
            sum -= 0.5 * (a.re * (b.im - c.im) + b.re * (c.im - a.im) + c.re * (a.im - b.im));
        }
    }
    return sum >= 0.0;
}

bool IsClockwiseRing(const arofintM& ring, const Tnodes& nodes) { return IsClockwise(ringPoints(ring, nodes)); }

// Afterwards IsClockwise reports false for the list, unless a degenerate list gives a zero sum
// either way.
void ReverseIfClockwise(arofcomplexM& points) {
    if (IsClockwise(points)) std::reverse(points.begin(), points.end());
}

// If P lies strictly within the segment's x or z span and projects onto it (t in [0,1]), this is
// the exact perpendicular distance in pixels: c is the cross product in model units, and sx*sz*|c|
// divided by the scaled length. The 1e-18 and 1e-50 keep a zero-length segment from dividing by
// zero. Otherwise it is twice the distance to the nearer end, so an end-point pick ranks behind a
// perpendicular pick at the same distance.
double PointSegmentDistance(complex P, complex A, complex B, double sx, double sz) {
    const double xA = A.re, zA = A.im, xB = B.re, zB = B.im;
    const bool insideZ = std::min(zA, zB) < P.im && P.im < std::max(zA, zB);
    const bool insideX = std::min(xA, xB) < P.re && P.re < std::max(xA, xB);
    if (insideZ || insideX) {
        const double dx = xB - xA, dz = zB - zA;
        const double t = (dx * (P.re - xA) + dz * (P.im - zA)) / (dx * dx + dz * dz + 1e-18);
        if (t >= 0.0 && t <= 1.0) {
            const double c = P.re * (zA - zB) + P.im * (xB - xA) + (xA * zB - xB * zA);
            const double px = dx * sx, pz = dz * sz;
            return sz * (sx * std::fabs(c) + 1e-50) / (std::sqrt(px * px + pz * pz) + 1e-50);
        }
    }
    return 2.0 * std::min(scaledDistance(P, A, sx, sz), scaledDistance(P, B, sx, sz));
}

// Needs at least one node (at(0) throws otherwise). The pick is by pixel distance and the lowest
// index wins a tie; distance returns the same node's model-unit distance.
int NearestNode(complex P, const Tnodes& nodes, double sx, double sz, double& distance, double& scaledDist) {
    int best = 0;
    scaledDist = scaledDistance(P, at(nodes, 0), sx, sz);
    for (int i = 1; i < static_cast<int>(nodes.size()); ++i) {
        const double d = scaledDistance(P, at(nodes, i), sx, sz);
        if (d < scaledDist) {
            scaledDist = d;
            best = i;
        }
    }
    distance = plainDistance(P, at(nodes, best));
    return best;
}

// The start values are those of a point 1e5 units off on both axes: sqrt(2)*1e5 = 141421.356...
// units and 1e5*sqrt(sx²+sz²) pixels. A vertex farther than that is never picked, and both indices
// stay -1.
void NearestLinePoint(complex P, const lines& ls, double sx, double sz, int& lineIndex, int& vertexIndex,
                      double& distance, double& scaledDist) {
    lineIndex = -1;
    vertexIndex = -1;
    distance = 141421.35623730952;
    scaledDist = std::sqrt(1e10 * (sx * sx + sz * sz));
    for (int l = 0; l < static_cast<int>(ls.size()); ++l) {
        const arofcomplexM& pts = ls[l].points;
        for (int j = 0; j < static_cast<int>(pts.size()); ++j) {
            const double d = scaledDistance(P, pts[j], sx, sz);
            if (d < scaledDist) {
                scaledDist = d;
                distance = plainDistance(P, pts[j]);
                lineIndex = l;
                vertexIndex = j;
            }
        }
    }
}

// segmentIndex is the segment's start vertex; a line with fewer than two points offers no segment.
void NearestLineSegment(complex P, const lines& ls, double sx, double sz, int& lineIndex, int& segmentIndex,
                        double& scaledDist) {
    lineIndex = -1;
    segmentIndex = -1;
    scaledDist = 1e30;
    for (int l = 0; l < static_cast<int>(ls.size()); ++l) {
        const arofcomplexM& pts = ls[l].points;
        for (int j = 0; j + 1 < static_cast<int>(pts.size()); ++j) {
            const double d = PointSegmentDistance(P, pts[j], pts[j + 1], sx, sz);
            if (d < scaledDist) {
                scaledDist = d;
                lineIndex = l;
                segmentIndex = j;
            }
        }
    }
}

// Snap radius 2 pixels, all edges considered.
int NearestEdge(complex P, const Tnodes& nodes, const AllSpolygon& polygons, double sx, double sz, int& polygonIndex,
                int& edgeStart, int& edgeEnd, double& scaledDist, bool& nearEnd) {
    return nearestEdge(P, nodes, polygons, sx, sz, false, 2.0, polygonIndex, edgeStart, edgeEnd, scaledDist, nearEnd);
}

// Snap radius 7 pixels, outline edges only; when the cursor is near an end, scaledDist becomes the
// plain pixel distance to that end instead of PointSegmentDistance's value.
int NearestOutlineEdge(complex P, const Tnodes& nodes, const AllSpolygon& polygons, double sx, double sz,
                       int& polygonIndex, int& edgeStart, int& edgeEnd, double& scaledDist, bool& nearEnd) {
    const int snap =
        nearestEdge(P, nodes, polygons, sx, sz, true, 7.0, polygonIndex, edgeStart, edgeEnd, scaledDist, nearEnd);
    if (nearEnd) {
        scaledDist = std::min(scaledDistance(P, at(nodes, edgeStart), sx, sz),
                              scaledDistance(P, at(nodes, edgeEnd), sx, sz));
    }
    return snap;
}

// P keeps its coordinate along the axis on which the segment spans more pixels, and the other
// coordinate is recomputed on line AB by InterpolateLinear, so a steep line keeps P.im and
// recomputes P.re.
void SnapToLine(complex& P, complex A, complex B, double sx, double sz) {
    if (std::fabs(B.re - A.re) * sx > std::fabs(B.im - A.im) * sz) {
        P.im = InterpolateLinear(P.re, A.re, B.re, A.im, B.im);
    } else {
        P.re = InterpolateLinear(P.im, A.im, B.im, A.re, B.re);
    }
}

double VectorAngleDeg(complex u, complex v) {
    const double lu = std::sqrt(u.re * u.re + u.im * u.im);
    const double lv = std::sqrt(v.re * v.re + v.im * v.im);
    double c = (u.re * v.re + u.im * v.im) / (lu * lv);
    // Rounding can push the cosine just past ±1, which acos rejects; the result lies in 0 to 180
    // degrees.
    c = std::clamp(c, -1.0, 1.0);
    return std::fabs(std::acos(c)) * 180.0 / 3.1415926535897932385;
}

// Edges at the node are keyed by (min, max) so their direction does not matter; a key met twice
// within polygon g marks the edge shared. Returns 2 when every such edge is shared, and also when
// the node has no edges. Otherwise it returns 1 when the node occurs more than once within the
// walked lengths of g's rings, else 0.
int CollectNodeEdges(int nodeIndex, int g, const AllSpolygon& polygons, const Tnodes& /*nodes*/) {
    struct Edge {
        int p, q;
        bool shared;
    };
    std::vector<Edge> edges;
    const SPolygon& polygon = polygons.at(g);
    for (int k = 0; k < static_cast<int>(polygon.size()); ++k) {
        forEachEdge(polygons, g, k, [&](int u, int v) {
            if (u != nodeIndex && v != nodeIndex) return false;
            const int p = std::min(u, v), q = std::max(u, v);
            auto it = std::find_if(edges.begin(), edges.end(), [&](const Edge& e) { return e.p == p && e.q == q; });
            if (it == edges.end()) {
                edges.push_back({p, q, false});
            } else {
                it->shared = true;
            }
            return false;
        });
    }
    if (std::all_of(edges.begin(), edges.end(), [](const Edge& e) { return e.shared; })) return 2;
    int count = 0;
    for (int k = 0; k < static_cast<int>(polygon.size()); ++k) {
        const arofintM& ring = polygon[k].ring;
        const int n = EdgeWalkLength(polygons, g, k);
        count += static_cast<int>(std::count(ring.begin(), ring.begin() + n, nodeIndex));
    }
    return count > 1 ? 1 : 0;
}

// The box sub-polygon is skipped; the first ring containing P in polygon-then-sub-polygon order
// wins, and -1, -1 is returned on none.
bool FindSubPolygonAt(const AllSpolygon& polygons, complex P, const Tnodes& nodes, int& g, int& k) {
    for (int i = 0; i < static_cast<int>(polygons.size()); ++i) {
        for (int j = 0; j < static_cast<int>(polygons[i].size()); ++j) {
            if (i == 0 && j == 0) continue;
            if (PointInRing(P, polygons[i][j].ring, nodes)) {
                g = i;
                k = j;
                return true;
            }
        }
    }
    g = -1;
    k = -1;
    return false;
}

// The box is included here, and each whole ring is searched; the first polygon listing the node
// wins.
bool FindPolygonOfNode(int nodeIndex, const AllSpolygon& polygons, int& g) {
    for (int i = 0; i < static_cast<int>(polygons.size()); ++i) {
        for (const Polygon& p : polygons[i]) {
            if (inRing(nodeIndex, p.ring)) {
                g = i;
                return true;
            }
        }
    }
    g = -1;
    return false;
}

// The same index counts as sharing; otherwise every node of the first ring is searched in the
// second.
bool SubPolygonsShareNode(int k1, int k2, int g, const AllSpolygon& polygons) {
    if (k1 == k2) return true;
    const arofintM& r1 = polygons.at(g).at(k1).ring;
    const arofintM& r2 = polygons.at(g).at(k2).ring;
    for (int i : r1) {
        if (inRing(i, r2)) return true;
    }
    return false;
}

// Every whole ring of every polygon but skip is tested, the box included when skip is not 0.
bool PointInOtherPolygons(complex P, int skip, const AllSpolygon& polygons, const Tnodes& nodes) {
    for (int i = 0; i < static_cast<int>(polygons.size()); ++i) {
        if (i == skip) continue;
        for (const Polygon& p : polygons[i]) {
            if (PointInRing(P, p.ring, nodes)) return true;
        }
    }
    return false;
}

bool EdgeCrossesPolygonOutline(complex P1, complex P2, int g, const Tnodes& nodes, const AllSpolygon& polygons) {
    for (int k = 0; k < static_cast<int>(polygons.at(g).size()); ++k) {
        const bool crosses = forEachEdge(polygons, g, k, [&](int u, int v) {
            if (nodes.at(u).linkClass >= 2 || nodes.at(v).linkClass >= 2) return false;
            return SegmentsIntersect(P1, P2, at(nodes, u), at(nodes, v));
        });
        if (crosses) return true;
    }
    return false;
}

bool EdgeCrossesOtherPolygons(complex P1, complex P2, int skip, const Tnodes& nodes, const AllSpolygon& polygons) {
    for (int g = 0; g < static_cast<int>(polygons.size()); ++g) {
        if (g != skip && EdgeCrossesPolygonOutline(P1, P2, g, nodes, polygons)) return true;
    }
    return false;
}

// Edges touching a or b by index are passed over.
bool EdgeCrossesSubPolygon(int a, int b, int g, int k, const Tnodes& nodes, const AllSpolygon& polygons) {
    return forEachEdge(polygons, g, k, [&](int m, int o) {
        if (m == a || m == b || o == a || o == b) return false;
        return NodeSegmentsIntersect(a, b, m, o, nodes);
    });
}

bool EdgeCrossesPolygonEdges(int a, int b, int g, const Tnodes& nodes, const AllSpolygon& polygons) {
    for (int k = 0; k < static_cast<int>(polygons.at(g).size()); ++k) {
        if (EdgeCrossesSubPolygon(a, b, g, k, nodes, polygons)) return true;
    }
    return false;
}

// Only the first node of the first sub-polygon of each polygon is tested against every ring of the
// other, so one nest test needs that node to be strictly inside.
bool PolygonsNest(int g1, int g2, const AllSpolygon& polygons, const Tnodes& nodes) {
    if (g1 == g2) return false;
    const auto firstInside = [&](int inner, int outer) {
        const SPolygon& in = polygons.at(inner);
        if (in.empty() || in[0].ring.empty()) return false;
        const complex P = at(nodes, in[0].ring[0]);
        for (const Polygon& p : polygons.at(outer)) {
            if (PointInRing(P, p.ring, nodes)) return true;
        }
        return false;
    };
    return firstInside(g1, g2) || firstInside(g2, g1);
}

// The segment from points[n-2] to P is tested against segments (0,1) up to (n-3,n-2); points[n-1]
// is not used. Example n 4: segments 0-1 and 1-2, and the latter shares points[2] with the new
// segment, so it never counts.
bool SegmentCrossesPolyline(complex P, const arofcomplexM& points) {
    const size_t n = points.size();
    if (n < 3) return false;
    const complex from = points[n - 2];
    for (size_t i = 0; i + 3 <= n; ++i) {
        if (SegmentsIntersect(from, P, points[i], points[i + 1])) return true;
    }
    return false;
}

// First occurrence only; position -1 when absent.
bool FindInRing(int nodeIndex, const arofintM& ring, int& position) {
    const auto it = std::find(ring.begin(), ring.end(), nodeIndex);
    position = it == ring.end() ? -1 : static_cast<int>(it - ring.begin());
    return position >= 0;
}

// Wraps to 0 after the last position, and also for a negative or too-large position.
int NextRingPosition(int position, const arofintM& ring, int& nodeIndex) {
    if (ring.empty()) {
        nodeIndex = -1;
        return -1;
    }
    const int next = position + 1 >= static_cast<int>(ring.size()) || position < 0 ? 0 : position + 1;
    nodeIndex = ring[next];
    return next;
}

// Wraps to the last position from 0, and also from a negative or too-large position.
int PreviousRingPosition(int position, const arofintM& ring, int& nodeIndex) {
    if (ring.empty()) {
        nodeIndex = -1;
        return -1;
    }
    const int last = static_cast<int>(ring.size()) - 1;
    const int previous = position <= 0 || position > last ? last : position - 1;
    nodeIndex = ring[previous];
    return previous;
}

}  // namespace quor
