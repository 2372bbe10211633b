// Point store, value range, triangulation and neighbours of the pseudo-section data.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/numerics/numtext.h"
#include "core/project/model_globals.h"
#include "views/section/sectiondata.h"

namespace quor {

namespace {

// Every capacity check in this file reports through this exception, so an overflowing
// triangulation ends the call instead of writing past the fixed stores; the message starts with
// "Range check error: " followed by the reason.
[[noreturn]] void rangeError(const char* what) { throw std::out_of_range(std::string("Range check error: ") + what); }

}  // namespace

// The vertex, triangle and edge stores get fixed sizes here and never grow; the capacity checks
// below guard these sizes. Edge slots start at zero, which the insertion loop reads as an empty
// edge.
PseudoSectionData::PseudoSectionData()
    : vertices(kVertexEntries), triangles(kTriangleEntries), edgeStart(kEdgeEntries, 0), edgeEnd(kEdgeEntries, 0) {
    palette.SetDefault();
    palette.UpdateColorTable();
    ipPalette.FromText("255 65535 32768 16711680");
    ipPalette.UpdateColorTable();
}

// Writes slot pointCount and then advances the count. The rest of this file reads points from slot
// 1 to pointCount - 1, so it never treats slot 0 as a point. The value goes into z, and rawX/rawY
// keep the position as given for the extent and movement checks.
void PseudoSectionData::AddPoint(bool flag, double x, double y, double value) {
    const int i = pointCount;
    // A call after pointCount has passed kMaxPoints is ignored without error, so the count stops
    // growing there.
    if (i > kMaxPoints) return;
    dVertex3d& v = vertices.at(static_cast<size_t>(i));
    v.x = x;
    v.y = y;
    v.z = value;
    v.flag = flag ? 1 : 0;
    v.rawX = x;
    v.rawY = y;
    v.label = FloatToTextDigits(0, true, value);
    pointCount = i + 1;
}

// True when the stored points differ from the snapshot taken at the last full triangulation: none
// taken yet, a different point count, or any raw position not exactly equal. The comparison is
// exact, so a coordinate that changes only by rounding counts as moved.
bool PseudoSectionData::positionsMoved() const {
    const size_t n = static_cast<size_t>(pointCount - 1);
    if (!triangulatedOnce_ || triangulatedAt_.size() != n) return true;
    for (size_t i = 0; i < n; ++i) {
        const dVertex3d& v = vertices[i + 1];
        if (v.rawX != triangulatedAt_[i][0] || v.rawY != triangulatedAt_[i][1]) return true;
    }
    return false;
}

void PseudoSectionData::Retriangulate(bool withAdjacency) {
    // Needs at least three points (slots 1 to 3); with fewer, the triangles, neighbour links and
    // value range stay as they were.
    if (pointCount <= 3) return;
    // Triangles refer to points by index: keeping them is right only when every point is where
    // it was at the last triangulation (same stations and spacings with new values).
    if (!withAdjacency && positionsMoved()) withAdjacency = true;
    // Full path: a new mesh, its neighbour links, then a snapshot of the raw positions that later
    // calls compare against.
    if (withAdjacency) {
        triangleCount = Triangulate(pointCount - 1, true);
        BuildAdjacency(triangleCount);
        triangulatedAt_.resize(static_cast<size_t>(pointCount - 1));
        for (int i = 1; i < pointCount; ++i)
            triangulatedAt_[static_cast<size_t>(i - 1)] = {vertices[static_cast<size_t>(i)].rawX,
                                                           vertices[static_cast<size_t>(i)].rawY};
        triangulatedOnce_ = true;
    } else {
        // Only the value range is recomputed here. Triangulate returns before it reaches the mesh,
        // and its result is ignored, so triangleCount keeps its value.
        Triangulate(pointCount - 1, false);
    }
}

// Clips about 2% of the values at each end. With 100 values k = 2, so low is the third smallest
// and high the third largest. With 10 values k = round(0.2) = 0, giving the full range. nearbyint
// rounds halves to even, so 25 values (0.5) give k = 0 and 75 values (1.5) give k = 2. With no
// points, low and high are left untouched.
void PseudoSectionData::PercentileRange(double& low, double& high) const {
    arofdoubleM values;
    values.reserve(static_cast<size_t>(std::max(0, pointCount - 1)));
    for (int i = 1; i < pointCount; ++i) values.push_back(vertices[static_cast<size_t>(i)].z);
    if (values.empty()) return;
    // Ascending; NaN after every number, so the order of the numbers is that of the selection sort.
    std::sort(values.begin(), values.end(), [](double a, double b) {
        if (std::isnan(a)) return false;
        if (std::isnan(b)) return true;
        return a < b;
    });
    const size_t c = values.size();
    const size_t k = static_cast<size_t>(std::nearbyint(static_cast<double>(c) * 0.02));
    low = values[std::min(k, c - 1)];
    high = values[c - 1 - std::min(k, c - 1)];
    // When the two cut points hold equal values, the range falls back to the true minimum and
    // maximum. These can still be equal, and Triangulate then widens them.
    if (low == high) {
        low = values[0];
        high = values[c - 1];
    }
}

// Does two jobs in order. It always sets the colour range dataMin..dataMax. Only with
// withAdjacency does it then insert points 1..n one by one, Bowyer–Watson style, and return the
// triangle count. Triangles and vertices are 1-based, and slots n+1..n+3 hold the enclosing
// corners.
int PseudoSectionData::Triangulate(int n, bool withAdjacency) {
    // ---- value range ----
    if (pointCount > 1) PercentileRange(pctLow, pctHigh);
    // The user limits pass only when the data kind is -1, or when they lie inside the allowed
    // bounds of data kind 0 or 1, or of joined parameter 0 or 1. Other kinds and parameters have
    // no bounds to pass.
    bool allowed = dataKind == -1;
    if (!allowed && dataKind >= 0 && dataKind <= 1)
        allowed = userMax <= dataMaxAllowed[static_cast<size_t>(dataKind)] &&
                  dataMinAllowed[static_cast<size_t>(dataKind)] <= userMin;
    if (!allowed && joinedParameter >= 0 && joinedParameter <= 1)
        allowed = userMax <= paramMaxAllowed[static_cast<size_t>(joinedParameter)] &&
                  paramMinAllowed[static_cast<size_t>(joinedParameter)] <= userMin;
    // On a log scale a minimum that is not positive is rejected. The limits must also be in order,
    // not the no-value marker, and switched on.
    const bool userInForce =
        (userMin > 0 || !logScale) && userMin < userMax && userMin != NoValueMarker && useUserLimits && allowed;
    if (userInForce) {
        dataMax = userMax;
        dataMin = userMin;
    } else {
        // When the user limits are not used, they are overwritten with the percentile range, so
        // the next call starts from the limits taken from the data.
        dataMax = pctHigh;
        dataMin = pctLow;
        userMax = pctHigh;
        userMin = pctLow;
    }
    // For example, 5 becomes 0.5..50 and -5 becomes -50..-0.5, so the colour range is never empty.
    if (dataMin == dataMax) {
        // value / 10 .. value * 10, ordered also for a negative value; 0 widens to -1 .. 1.
        const double v = dataMin;
        if (v == 0.0) {
            dataMin = -1.0;
            dataMax = 1.0;
        } else {
            dataMin = std::min(v / 10, v * 10);
            dataMax = std::max(v / 10, v * 10);
        }
    }
    // Returns the existing count and leaves the triangles, extents and scales as they were.
    if (!withAdjacency) return triangleCount;

    // ---- extents and the enclosing triangle ----
    if (n < 1 || n + 3 >= kVertexEntries) rangeError("too many points to triangulate");
    double mnX = vertices[1].x, mxX = mnX, mnY = vertices[1].y, mxY = mnY;
    for (int i = 2; i <= n; ++i) {
        const dVertex3d& v = vertices[static_cast<size_t>(i)];
        mnX = std::min(mnX, v.x);
        mxX = std::max(mxX, v.x);
        mnY = std::min(mnY, v.y);
        mxY = std::max(mxY, v.y);
    }
    minX = mnX;
    maxX = mxX;
    minY = mnY;
    maxY = mxY;
    rangeX = maxX - minX;
    rangeY = maxY - minY;
    // All points on one vertical or horizontal (or a non-finite coordinate): no triangles.
    if (!(rangeX > 0) || !(rangeY > 0) || !std::isfinite(rangeX) || !std::isfinite(rangeY)) {
        scaleX = scaleY = 0;
        return 0;
    }
    // Drawing units per data unit along each axis; these are left at zero above when an extent is
    // empty.
    scaleX = metafileWidth / rangeX * metafileScale;
    scaleY = metafileHeight / rangeY * metafileScale;
    const double xmid = (maxX + minX) / 2, ymid = (maxY + minY) / 2;
    // The enclosing triangle's base lies 2 extents below the centre and is 4 extents wide, and its
    // apex lies 2 extents above. At the top of the point box, half an extent above the centre, it
    // is still 1.5 extents wide, so every point lies inside it.
    vertices[static_cast<size_t>(n + 1)].x = xmid - 2 * rangeX;
    vertices[static_cast<size_t>(n + 1)].y = ymid - 2 * rangeY;
    vertices[static_cast<size_t>(n + 2)].x = xmid;
    vertices[static_cast<size_t>(n + 2)].y = ymid + 2 * rangeY;
    vertices[static_cast<size_t>(n + 3)].x = xmid + 2 * rangeX;
    vertices[static_cast<size_t>(n + 3)].y = ymid - 2 * rangeY;

    // The circle test sees y mapped onto the x extent.
    std::vector<double> px(static_cast<size_t>(n) + 4), py(static_cast<size_t>(n) + 4);
    for (int i = 1; i <= n + 3; ++i) {
        px[static_cast<size_t>(i)] = vertices[static_cast<size_t>(i)].x;
        // Example: with x from 0 to 100 and y from 0 to 10, y = 5 maps to 50, so a flat, wide
        // section is triangulated as if it were square. The stored vertices keep their own y.
        py[static_cast<size_t>(i)] = minX + rangeX * (vertices[static_cast<size_t>(i)].y - minY) / rangeY;
    }
    std::vector<Circle> circles(kTriangleEntries);
    // Sets a triangle's corners and caches its circumcircle in the mapped coordinates, so each
    // later insertion tests against the cache instead of recomputing it.
    auto makeTriangle = [&](int t, int a, int b, int c) {
        dTriangle& tr = triangles[static_cast<size_t>(t)];
        tr.vertex = {a, b, c};
        circles[static_cast<size_t>(t)] = circleOf(px[static_cast<size_t>(a)], py[static_cast<size_t>(a)],
                                                   px[static_cast<size_t>(b)], py[static_cast<size_t>(b)],
                                                   px[static_cast<size_t>(c)], py[static_cast<size_t>(c)]);
    };
    makeTriangle(1, n + 1, n + 2, n + 3);
    int ntri = 1;

    // ---- insertion, points in index order ----
    for (int i = 1; i <= n; ++i) {
        const double xp = px[static_cast<size_t>(i)], yp = py[static_cast<size_t>(i)];
        int nedge = 0;
        int j = 0;
        // Scans every live triangle. A hit is replaced by the last triangle and j steps back, so
        // the moved triangle is tested in the same slot. The hit's edges are recorded from corner
        // 0 to 1, 1 to 2 and 2 to 0.
        if (ntri > 0) do {
            ++j;
            if (insideCircle(circles[static_cast<size_t>(j)], xp, yp)) {
                // The three edges are written at nedge+1..nedge+3, which must stay below the edge
                // capacity.
                if (nedge + 3 >= kEdgeEntries) rangeError("edge buffer");
                const auto& v = triangles[static_cast<size_t>(j)].vertex;
                edgeStart[static_cast<size_t>(nedge + 1)] = v[0];
                edgeEnd[static_cast<size_t>(nedge + 1)] = v[1];
                edgeStart[static_cast<size_t>(nedge + 2)] = v[1];
                edgeEnd[static_cast<size_t>(nedge + 2)] = v[2];
                edgeStart[static_cast<size_t>(nedge + 3)] = v[2];
                edgeEnd[static_cast<size_t>(nedge + 3)] = v[0];
                nedge += 3;
                triangles[static_cast<size_t>(j)].vertex = triangles[static_cast<size_t>(ntri)].vertex;
                circles[static_cast<size_t>(j)] = circles[static_cast<size_t>(ntri)];
                --ntri;
                --j;
            }
        } while (j < ntri);
        // Edges shared by two removed triangles appear in opposite directions: drop both.
        for (int a = 1; a < nedge; ++a) {
            // An edge is erased by setting both ends to 0, which no real vertex uses because
            // indices start at 1.
            if (edgeStart[static_cast<size_t>(a)] == 0 && edgeEnd[static_cast<size_t>(a)] == 0) continue;
            for (int b = a + 1; b <= nedge; ++b) {
                if (edgeStart[static_cast<size_t>(b)] == 0 && edgeEnd[static_cast<size_t>(b)] == 0) continue;
                if (edgeStart[static_cast<size_t>(a)] == edgeEnd[static_cast<size_t>(b)] &&
                    edgeEnd[static_cast<size_t>(a)] == edgeStart[static_cast<size_t>(b)]) {
                    edgeStart[static_cast<size_t>(a)] = edgeEnd[static_cast<size_t>(a)] = 0;
                    edgeStart[static_cast<size_t>(b)] = edgeEnd[static_cast<size_t>(b)] = 0;
                    break;  // entry a is deleted now; later entries would be skipped anyway
                }
            }
        }
        // The edges left form the boundary of the removed region; joining each one to point i
        // makes one new triangle.
        for (int a = 1; a <= nedge; ++a) {
            if (edgeStart[static_cast<size_t>(a)] == 0 && edgeEnd[static_cast<size_t>(a)] == 0) continue;
            if (ntri + 1 >= kTriangleEntries) rangeError("triangle store");
            ++ntri;
            makeTriangle(ntri, edgeStart[static_cast<size_t>(a)], edgeEnd[static_cast<size_t>(a)], i);
        }
    }
    // ---- remove every triangle with an enclosing corner ----
    int t = 1;
    // Triangles that touch a corner n+1..n+3 are dropped by moving the last triangle into their
    // slot. t does not advance after a swap, so the moved triangle is tested next.
    while (t <= ntri) {
        const auto& v = triangles[static_cast<size_t>(t)].vertex;
        if (v[0] > n || v[1] > n || v[2] > n) {
            triangles[static_cast<size_t>(t)].vertex = triangles[static_cast<size_t>(ntri)].vertex;
            --ntri;
        } else {
            ++t;
        }
    }
    return ntri;
}

// Finds the circumcircle where the perpendicular bisectors of sides 1–2 and 2–3 meet; m1 and m2
// are their slopes. A side that is flat within 1e-7 has a vertical bisector, so the centre's x
// comes from that side's midpoint. Example: (0,0), (2,2), (4,0) give m1 = -1, m2 = 1, centre (2,0)
// and rsqr = 4.
PseudoSectionData::Circle PseudoSectionData::circleOf(double x1, double y1, double x2, double y2, double x3, double y3) {
    constexpr double EPS = 1e-7;
    Circle c;
    c.x1 = x1;
    c.y1 = y1;
    const bool flat12 = std::fabs(y2 - y1) <= EPS;
    const bool flat23 = std::fabs(y3 - y2) <= EPS;
    double xc = 0, yc = 0;
    // Three points on one horizontal have no circle. kind 1 turns the test into the half-plane at
    // or below that line.
    if (flat12 && flat23) {
        c.kind = 1;
        return c;
    }
    if (!flat12 && !flat23) {
        const double m1 = -(x2 - x1) / (y2 - y1);
        const double m2 = -(x3 - x2) / (y3 - y2);
        const double mx1 = (x1 + x2) / 2, mx2 = (x2 + x3) / 2;
        const double my1 = (y1 + y2) / 2, my2 = (y2 + y3) / 2;
        // Parallel bisectors. Points in monotone y order lie on one line and get kind 2, the
        // half-plane at or left of x1. Otherwise the centre is placed at x1, halfway between y1
        // and y3.
        if (std::fabs(m1 - m2) <= EPS) {
            if ((y1 < y2 && y2 < y3) || (y3 < y2 && y2 < y1)) {
                c.kind = 2;
                return c;
            }
            xc = x1;
            yc = (y1 + y3) / 2;
        } else {
            xc = (m1 * mx1 - m2 * mx2 + my2 - my1) / (m1 - m2);
            yc = m1 * (xc - mx1) + my1;
        }
    } else if (flat23) {
        const double m1 = -(x2 - x1) / (y2 - y1);
        const double mx1 = (x1 + x2) / 2, my1 = (y1 + y2) / 2;
        xc = (x3 + x2) / 2;
        yc = m1 * (xc - mx1) + my1;
    } else {
        const double m2 = -(x3 - x2) / (y3 - y2);
        const double mx2 = (x2 + x3) / 2, my2 = (y2 + y3) / 2;
        xc = (x2 + x1) / 2;
        yc = m2 * (xc - mx2) + my2;
    }
    const double dx = x2 - xc, dy = y2 - yc;
    c.kind = 0;
    c.xc = xc;
    c.yc = yc;
    c.rsqr = dx * dx + dy * dy;
    return c;
}

bool PseudoSectionData::insideCircle(const Circle& c, double xp, double yp) {
    // The tests use <=, so a point exactly on the circle or line counts as inside and removes the
    // triangle.
    if (c.kind == 1) return yp <= c.y1;
    if (c.kind == 2) return xp <= c.x1;
    const double dx = xp - c.xc, dy = yp - c.yc;
    return dx * dx + dy * dy <= c.rsqr;
}

// Runs the same test for a single triangle and point, without a cached circle.
bool PseudoSectionData::InCircle(double xp, double yp, double x1, double y1, double x2, double y2, double x3, double y3) {
    return insideCircle(circleOf(x1, y1, x2, y2, x3, y3), xp, yp);
}

// Links edge k of each triangle (corner k to k + 1) to the triangle across it and to that
// triangle's edge number; 0 and 255 mean none. Throws when count reaches the triangle capacity.
void PseudoSectionData::BuildAdjacency(int count) {
    if (count < 0 || count >= kTriangleEntries) rangeError("triangle count");
    struct EdgeRef {
        uint64_t key;
        int32_t tri;
        uint8_t edge;
    };
    std::vector<EdgeRef> refs;
    refs.reserve(static_cast<size_t>(count) * 3);
    for (int t = 1; t <= count; ++t) {
        dTriangle& tr = triangles[static_cast<size_t>(t)];
        tr.neighbour = {0, 0, 0};
        tr.neighbourEdge = {255, 255, 255};
        for (int k = 0; k < 3; ++k) {
            const uint32_t a = static_cast<uint32_t>(tr.vertex[static_cast<size_t>(k)]);
            const uint32_t b = static_cast<uint32_t>(tr.vertex[static_cast<size_t>((k + 1) % 3)]);
            // Packs the unordered vertex pair into one key, smaller index in the high 32 bits, so
            // both directions of an edge sort together.
            const uint64_t key = (static_cast<uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
            refs.push_back({key, t, static_cast<uint8_t>(k)});
        }
    }
    // Ties are ordered by triangle and then edge, which fixes which entry comes last in a group
    // and so which partner each triangle gets.
    std::sort(refs.begin(), refs.end(), [](const EdgeRef& l, const EdgeRef& r) {
        return l.key != r.key ? l.key < r.key : (l.tri != r.tri ? l.tri < r.tri : l.edge < r.edge);
    });
    // The pairwise loop (every j < k, a later k overwriting) leaves each triangle of an edge
    // with the highest other triangle of that edge: the last one unless it is the last itself,
    // which then takes the one before it.
    for (size_t s = 0; s < refs.size();) {
        size_t e = s + 1;
        while (e < refs.size() && refs[e].key == refs[s].key) ++e;
        // An edge met only once keeps neighbour 0 and is marked as boundary below.
        if (e - s >= 2) {
            const EdgeRef& last = refs[e - 1];
            const EdgeRef& beforeLast = refs[e - 2];
            for (size_t i = s; i < e; ++i) {
                const EdgeRef& partner = (i == e - 1) ? beforeLast : last;
                dTriangle& tr = triangles[static_cast<size_t>(refs[i].tri)];
                tr.neighbour[refs[i].edge] = partner.tri;
                tr.neighbourEdge[refs[i].edge] = partner.edge;
            }
        }
        s = e;
    }
    for (int t = 1; t <= count; ++t) {
        dTriangle& tr = triangles[static_cast<size_t>(t)];
        // The boundary flag is 1 exactly where no neighbour was found.
        for (int k = 0; k < 3; ++k) tr.boundary[static_cast<size_t>(k)] = tr.neighbour[static_cast<size_t>(k)] == 0 ? 1 : 0;
    }
}

// Output order is min x, max x, max y, min y. The scan starts from slot 1, so with no points it
// reports slot 1's coordinates.
void PseudoSectionData::GetPlotExtents(double& mnX, double& mxX, double& mxY, double& mnY) const {
    mnX = mxX = vertices[1].x;
    mnY = mxY = vertices[1].y;
    for (int i = 2; i < pointCount; ++i) {
        const dVertex3d& v = vertices[static_cast<size_t>(i)];
        mnX = std::min(mnX, v.x);
        mxX = std::max(mxX, v.x);
        mnY = std::min(mnY, v.y);
        mxY = std::max(mxY, v.y);
    }
}

// Same scan over the raw coordinates that AddPoint stored.
void PseudoSectionData::GetRawExtents(double& mnX, double& mxX, double& mxY, double& mnY) const {
    mnX = mxX = vertices[1].rawX;
    mnY = mxY = vertices[1].rawY;
    for (int i = 2; i < pointCount; ++i) {
        const dVertex3d& v = vertices[static_cast<size_t>(i)];
        mnX = std::min(mnX, v.rawX);
        mxX = std::max(mxX, v.rawX);
        mnY = std::min(mnY, v.rawY);
        mxY = std::max(mxY, v.rawY);
    }
}

// Needs at least two points (slots 1 and 2). A zero extent gives a zero scale instead of a
// division by zero.
void PseudoSectionData::UpdateExtents() {
    if (pointCount < 3) return;
    GetPlotExtents(minX, maxX, maxY, minY);
    rangeX = maxX - minX;
    rangeY = maxY - minY;
    scaleX = rangeX > 0 ? metafileWidth / rangeX * metafileScale : 0;
    scaleY = rangeY > 0 ? metafileHeight / rangeY * metafileScale : 0;
}

}  // namespace quor
