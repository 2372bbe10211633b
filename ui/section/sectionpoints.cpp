// Point store, value range, triangulation and neighbours of the pseudo-section data.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <thread>
#include <utility>

#include "core/numerics/numtext.h"
#include "core/numerics/parallel.h"
#include "core/project/model_globals.h"
#include "core/geometry/delaunay.h"
#include "ui/section/sectiondata.h"

namespace quor {

namespace {

[[noreturn]] void rangeError(const char* what) { throw std::out_of_range(std::string("Range check error: ") + what); }

}  // namespace

PseudoSectionData::PseudoSectionData() : vertices(kVertexEntries), triangles(kTriangleEntries) {
    palette.SetDefault();
    palette.UpdateColorTable();
    ipPalette.FromText("255 65535 32768 16711680");
    ipPalette.UpdateColorTable();
}

void PseudoSectionData::AddPoint(bool flag, double x, double y, double value) {
    const int i = std::max(pointCount, 1);
    if (i == std::numeric_limits<int>::max()) rangeError("point store");
    if (static_cast<size_t>(i) >= vertices.size()) vertices.resize(std::max(static_cast<size_t>(i) + 1, vertices.size() * 2));
    dVertex3d& v = vertices[static_cast<size_t>(i)];
    v.x = x;
    v.y = y;
    v.z = value;
    v.flag = flag ? 1 : 0;
    v.rawX = x;
    v.rawY = y;
    ++pointsAdded_;
    v.label.clear();
    labelsFrom_ = std::min(labelsFrom_, i);
    pointCount = i + 1;
}

void PseudoSectionData::MakeLabels() {
    const int from = std::max(labelsFrom_, 1), to = std::min(pointCount, static_cast<int>(vertices.size()));
    constexpr int kChunk = 16384;
    if (to > from)
        ForEachChunk((to - from + kChunk - 1) / kChunk, [&](int c) {
            const int first = from + c * kChunk, last = std::min(to, first + kChunk);
            for (int i = first; i < last; ++i) {
                dVertex3d& v = vertices[static_cast<size_t>(i)];
                v.label = FloatToTextDigits(0, true, v.z);
                v.label.shrink_to_fit();  // the text comes in a buffer far larger than it; long lines hold many
            }
        });
    labelsFrom_ = std::max(pointCount, 1);
}

void PseudoSectionData::ReservePoints(size_t points) {
    if (vertices.size() >= points + 4) return;
    // A long line's store is tens of megabytes: its pages are touched on several threads first.
    vertices.reserve(points + 4);
    TouchSpareCapacity(vertices);
    vertices.resize(points + 4);
}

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
    if (pointCount <= 3) return;
    // Triangles refer to points by index: keeping them is right only when every point is where
    // it was at the last triangulation (same stations and spacings with new values).
    if (!withAdjacency && positionsMoved()) withAdjacency = true;
    if (withAdjacency) {
        triangulatedRaw_ = true;
        for (int i = 1; i < pointCount && triangulatedRaw_; ++i) {
            const dVertex3d& v = vertices[static_cast<size_t>(i)];
            triangulatedRaw_ = v.x == v.rawX && v.y == v.rawY;
        }
        triangleCount = Triangulate(pointCount - 1, true);
        BuildAdjacency(triangleCount);
        triangulatedAt_.resize(static_cast<size_t>(pointCount - 1));
        for (int i = 1; i < pointCount; ++i)
            triangulatedAt_[static_cast<size_t>(i - 1)] = {vertices[static_cast<size_t>(i)].rawX,
                                                           vertices[static_cast<size_t>(i)].rawY};
        triangulatedOnce_ = true;
    } else {
        Triangulate(pointCount - 1, false);
    }
}

bool PseudoSectionData::CanAdoptTriangulation(const PseudoSectionData& other) const {
    const int n = pointCount - 1;
    if (&other == this || n < 3 || !other.triangulatedOnce_ || !other.triangulatedRaw_ ||
        other.triangulatedAt_.size() != static_cast<size_t>(n) || other.vertices.size() < static_cast<size_t>(n) + 4)
        return false;
    for (int i = 1; i <= n; ++i) {
        const dVertex3d& v = vertices[static_cast<size_t>(i)];
        const std::array<double, 2>& at = other.triangulatedAt_[static_cast<size_t>(i - 1)];
        if (v.x != v.rawX || v.y != v.rawY || v.rawX != at[0] || v.rawY != at[1]) return false;
    }
    return true;
}

bool PseudoSectionData::AdoptTriangulation(const PseudoSectionData& other) {
    if (!CanAdoptTriangulation(other)) return false;
    const int n = pointCount - 1;
    triangles = other.triangles;
    triangleCount = other.triangleCount;
    minX = other.minX, maxX = other.maxX, minY = other.minY, maxY = other.maxY;
    rangeX = other.rangeX, rangeY = other.rangeY, scaleX = other.scaleX, scaleY = other.scaleY;
    if (vertices.size() < static_cast<size_t>(n) + 4) vertices.resize(static_cast<size_t>(n) + 4);
    for (size_t i = static_cast<size_t>(n) + 1; i <= static_cast<size_t>(n) + 3; ++i) {
        vertices[i].x = other.vertices[i].x;
        vertices[i].y = other.vertices[i].y;
    }
    triangulatedAt_ = other.triangulatedAt_;
    triangulatedOnce_ = true;
    triangulatedRaw_ = true;
    return true;
}

void PseudoSectionData::PercentileRange(double& low, double& high) const {
    arofdoubleM values;
    values.reserve(static_cast<size_t>(std::max(0, pointCount - 1)));
    for (int i = 1; i < pointCount; ++i) values.push_back(vertices[static_cast<size_t>(i)].z);
    if (values.empty()) return;
    // The values at two places of the ascending order, NaN after every number (so the order of
    // the numbers is that of the selection sort); only those places are sorted out.
    const auto before = [](double a, double b) {
        if (std::isnan(a)) return false;
        if (std::isnan(b)) return true;
        return a < b;
    };
    const size_t c = values.size();
    const size_t k = std::min(static_cast<size_t>(std::nearbyint(static_cast<double>(c) * 0.02)), c - 1);
    const size_t upper = c - 1 - k;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(upper), values.end(), before);
    high = values[upper];
    // The lower place lies among the values before the upper one, none of them after it.
    if (k < upper)
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k),
                         values.begin() + static_cast<std::ptrdiff_t>(upper), before);
    low = values[k];
    if (low == high) {
        low = *std::min_element(values.begin(), values.end(), before);
        high = *std::max_element(values.begin(), values.end(), before);
    }
}

void PseudoSectionData::updateValueRange() {
    if (pointCount > 1) PercentileRange(pctLow, pctHigh);
    bool allowed = dataKind == -1;
    if (!allowed && dataKind >= 0 && dataKind <= 1)
        allowed = userMax <= dataMaxAllowed[static_cast<size_t>(dataKind)] &&
                  dataMinAllowed[static_cast<size_t>(dataKind)] <= userMin;
    if (!allowed && joinedParameter >= 0 && joinedParameter <= 1)
        allowed = userMax <= paramMaxAllowed[static_cast<size_t>(joinedParameter)] &&
                  paramMinAllowed[static_cast<size_t>(joinedParameter)] <= userMin;
    const bool userInForce =
        (userMin > 0 || !logScale) && userMin < userMax && userMin != NoValueMarker && useUserLimits && allowed;
    if (userInForce) {
        dataMax = userMax;
        dataMin = userMin;
    } else {
        dataMax = pctHigh;
        dataMin = pctLow;
        userMax = pctHigh;
        userMin = pctLow;
    }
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
}

int PseudoSectionData::Triangulate(int n, bool withAdjacency) {
    // A long line's value range and its triangles' and neighbours' stores are made on another
    // thread while its points are placed and triangulated: the range reads the points' values
    // and writes only itself; the stores take tens of megabytes, written once there. A
    // triangulation of n points has fewer than 2n triangles.
    const bool apart = withAdjacency && n >= kStoresApartFrom && n < pointCount && vertices.size() >= static_cast<size_t>(n) + 4;
    std::exception_ptr helperFailed;
    std::jthread helper;  // joined when it goes, also on an exception
    const auto finishHelper = [&] {
        if (helper.joinable()) helper.join();
        if (helperFailed) std::rethrow_exception(std::exchange(helperFailed, nullptr));
    };
    if (apart) {
        const size_t most = 2 * static_cast<size_t>(n) + 1;
        helper = std::jthread([this, most, &helperFailed] {
            try {
                updateValueRange();
                if (triangles.size() < most) triangles.resize(most);
                if (adjacencyStore_.size() < 3 * most) adjacencyStore_.resize(3 * most);
            } catch (...) {
                helperFailed = std::current_exception();
            }
        });
    } else {
        updateValueRange();
    }
    if (!withAdjacency) return triangleCount;

    // ---- extents and the enclosing triangle ----
    if (n < 1 || n >= pointCount || n > std::numeric_limits<int32_t>::max() / 4) rangeError("points to triangulate");
    if (vertices.size() < static_cast<size_t>(n) + 4) vertices.resize(static_cast<size_t>(n) + 4);
    // A long line's points in chunks on several threads.
    constexpr int kPointChunk = 1 << 16;
    const int pointChunks = (n + kPointChunk - 1) / kPointChunk;
    const auto forEachPoint = [&](const auto& work) {
        ForEachChunk(pointChunks, [&](int c) {
            const int from = 1 + c * kPointChunk, to = std::min(n, from + kPointChunk - 1);
            work(c, from, to);
        });
    };
    const std::array<double, 4> extremes = plotExtents(n);
    const double mnX = extremes[0], mxX = extremes[1], mnY = extremes[2], mxY = extremes[3];
    minX = mnX;
    maxX = mxX;
    minY = mnY;
    maxY = mxY;
    rangeX = maxX - minX;
    rangeY = maxY - minY;
    // All points on one vertical or horizontal (or a non-finite coordinate): no triangles.
    if (!(rangeX > 0) || !(rangeY > 0) || !std::isfinite(rangeX) || !std::isfinite(rangeY)) {
        finishHelper();
        scaleX = scaleY = 0;
        return 0;
    }
    scaleX = metafileWidth / rangeX * metafileScale;
    scaleY = metafileHeight / rangeY * metafileScale;
    // The store keeps the corners of a triangle two ranges around the middle after the points
    // (entries n + 1 .. n + 3). The triangulation needs no enclosing triangle: it covers the
    // points' whole convex hull.
    const double xmid = (maxX + minX) / 2, ymid = (maxY + minY) / 2;
    vertices[static_cast<size_t>(n + 1)].x = xmid - 2 * rangeX;
    vertices[static_cast<size_t>(n + 1)].y = ymid - 2 * rangeY;
    vertices[static_cast<size_t>(n + 2)].x = xmid;
    vertices[static_cast<size_t>(n + 2)].y = ymid + 2 * rangeY;
    vertices[static_cast<size_t>(n + 3)].x = xmid + 2 * rangeX;
    vertices[static_cast<size_t>(n + 3)].y = ymid - 2 * rangeY;

    // The circle tests see y mapped onto the x extent, so that the triangles are Delaunay for a
    // square picture rather than for raw units.
    std::vector<double> px(static_cast<size_t>(n) + 1), py(static_cast<size_t>(n) + 1);
    std::vector<int32_t> points(static_cast<size_t>(n));
    forEachPoint([&](int, int from, int to) {
        for (int i = from; i <= to; ++i) {
            px[static_cast<size_t>(i)] = vertices[static_cast<size_t>(i)].x;
            py[static_cast<size_t>(i)] = minX + rangeX * (vertices[static_cast<size_t>(i)].y - minY) / rangeY;
            points[static_cast<size_t>(i - 1)] = i;
        }
    });
    const std::vector<std::array<int32_t, 3>> made = DelaunayTriangulation(px, py, points);
    finishHelper();
    if (triangles.size() < made.size() + 1) triangles.resize(made.size() + 1);
    constexpr size_t kChunk = 1 << 16;
    ForEachChunk(static_cast<int>((made.size() + kChunk - 1) / kChunk), [&](int c) {
        const size_t from = static_cast<size_t>(c) * kChunk, to = std::min(made.size(), from + kChunk);
        for (size_t t = from; t < to; ++t) triangles[t + 1].vertex = {made[t][0], made[t][2], made[t][1]};  // clockwise with y up
    });
    return static_cast<int>(made.size());
}

PseudoSectionData::Circle PseudoSectionData::circleOf(double x1, double y1, double x2, double y2, double x3, double y3) {
    constexpr double EPS = 1e-7;
    Circle c;
    c.x1 = x1;
    c.y1 = y1;
    const bool flat12 = std::fabs(y2 - y1) <= EPS;
    const bool flat23 = std::fabs(y3 - y2) <= EPS;
    double xc = 0, yc = 0;
    if (flat12 && flat23) {
        c.kind = 1;
        return c;
    }
    if (!flat12 && !flat23) {
        const double m1 = -(x2 - x1) / (y2 - y1);
        const double m2 = -(x3 - x2) / (y3 - y2);
        const double mx1 = (x1 + x2) / 2, mx2 = (x2 + x3) / 2;
        const double my1 = (y1 + y2) / 2, my2 = (y2 + y3) / 2;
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
    if (c.kind == 1) return yp <= c.y1;
    if (c.kind == 2) return xp <= c.x1;
    const double dx = xp - c.xc, dy = yp - c.yc;
    return dx * dx + dy * dy <= c.rsqr;
}

bool PseudoSectionData::InCircle(double xp, double yp, double x1, double y1, double x2, double y2, double x3, double y3) {
    return insideCircle(circleOf(x1, y1, x2, y2, x3, y3), xp, yp);
}

void PseudoSectionData::BuildAdjacency(int count) {
    if (count < 0 || static_cast<size_t>(count) >= triangles.size()) rangeError("triangle count");
    // The triangle edges hashed by their smaller point (a table with one bucket per point, so
    // no collisions to resolve): each bucket holds, per edge, its larger point and the edge as
    // 3 * triangle + edge index, sorted by both, so that the edges on one pair of points lie
    // together in triangle order.
    const size_t refs = static_cast<size_t>(count) * 3;
    // The triangles in chunks on several threads: the buckets are counted and filled with
    // atomic steps, so an edge's place within its bucket depends on the threads, which the
    // bucket's sort below takes out.
    constexpr int kTriangleChunk = 1 << 15;
    const int triangleChunks = (count + kTriangleChunk - 1) / kTriangleChunk;
    const auto forEachTriangle = [&](const auto& work) {
        ForEachChunk(triangleChunks, [&](int c) {
            const int from = 1 + c * kTriangleChunk, to = std::min(count, from + kTriangleChunk - 1);
            for (int t = from; t <= to; ++t) work(c, t);
        });
    };
    std::vector<int32_t> highestIn(static_cast<size_t>(triangleChunks), 0);
    forEachTriangle([&](int c, int t) {
        for (int32_t v : triangles[static_cast<size_t>(t)].vertex)
            highestIn[static_cast<size_t>(c)] = std::max(highestIn[static_cast<size_t>(c)], v);
    });
    const int32_t highest = highestIn.empty() ? 0 : *std::max_element(highestIn.begin(), highestIn.end());
    std::vector<uint32_t> start(static_cast<size_t>(highest) + 2, 0);
    auto ends = [&](const dTriangle& tr, int k) {
        const uint32_t a = static_cast<uint32_t>(std::max(tr.vertex[static_cast<size_t>(k)], 0));
        const uint32_t b = static_cast<uint32_t>(std::max(tr.vertex[static_cast<size_t>((k + 1) % 3)], 0));
        return std::pair<uint32_t, uint32_t>(std::min(a, b), std::max(a, b));
    };
    forEachTriangle([&](int, int t) {
        for (int k = 0; k < 3; ++k)
            std::atomic_ref<uint32_t>(start[ends(triangles[static_cast<size_t>(t)], k).first + 1]).fetch_add(1, std::memory_order_relaxed);
    });
    for (size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
    // Larger point << 32 | 3 * triangle + edge; in the store made ready for it where there is one.
    std::vector<uint64_t> bucket;
    bucket.swap(adjacencyStore_);
    bucket.resize(refs);
    {
        std::vector<uint32_t> next(start.begin(), start.end() - 1);
        forEachTriangle([&](int, int t) {
            dTriangle& tr = triangles[static_cast<size_t>(t)];
            tr.neighbour = {0, 0, 0};
            tr.neighbourEdge = {255, 255, 255};
            for (int k = 0; k < 3; ++k) {
                const auto [lo, hi] = ends(tr, k);
                const uint32_t at = std::atomic_ref<uint32_t>(next[lo]).fetch_add(1, std::memory_order_relaxed);
                bucket[at] = (static_cast<uint64_t>(hi) << 32) | (static_cast<uint64_t>(t) * 3 + static_cast<uint64_t>(k));
            }
        });
    }
    // As a comparison of every pair would leave it: each triangle of an edge takes the last
    // other triangle of that edge, the last one itself the one before it. Every edge of every
    // triangle lies in one bucket: the buckets are sorted out in chunks on several threads.
    constexpr size_t kChunk = 1 << 15;
    const size_t buckets = start.size() - 1;
    ForEachChunk(static_cast<int>((buckets + kChunk - 1) / kChunk), [&](int c) {
        const size_t from = static_cast<size_t>(c) * kChunk, to = std::min(buckets, from + kChunk);
        for (size_t v = from; v < to; ++v) {
            const auto first = bucket.begin() + start[v], last = bucket.begin() + start[v + 1];
            std::sort(first, last);
            for (auto g = first; g != last;) {
                auto e = g + 1;
                while (e != last && (*e >> 32) == (*g >> 32)) ++e;
                if (e - g >= 2) {
                    const uint32_t lastRef = static_cast<uint32_t>(*(e - 1)), beforeLast = static_cast<uint32_t>(*(e - 2));
                    for (auto r = g; r != e; ++r) {
                        const uint32_t self = static_cast<uint32_t>(*r);
                        const uint32_t partner = self == lastRef ? beforeLast : lastRef;
                        dTriangle& tr = triangles[self / 3];
                        tr.neighbour[self % 3] = static_cast<int32_t>(partner / 3);
                        tr.neighbourEdge[self % 3] = static_cast<uint8_t>(partner % 3);
                    }
                }
                g = e;
            }
        }
    });
    forEachTriangle([&](int, int t) {
        dTriangle& tr = triangles[static_cast<size_t>(t)];
        for (int k = 0; k < 3; ++k) tr.boundary[static_cast<size_t>(k)] = tr.neighbour[static_cast<size_t>(k)] == 0 ? 1 : 0;
    });
}

std::array<double, 4> PseudoSectionData::plotExtents(int last) const {
    // Each chunk's extremes from its first point on, then theirs in chunk order: the numbers
    // of every point in turn.
    constexpr int kChunk = 1 << 16;
    const int chunks = std::max((last + kChunk - 1) / kChunk, 1);
    std::vector<std::array<double, 4>> extremes(static_cast<size_t>(chunks));
    const auto chunk = [&](int c) {
        const int from = 1 + c * kChunk, to = std::min(last, from + kChunk - 1);
        const dVertex3d& f = vertices[static_cast<size_t>(from)];
        double lowX = f.x, highX = f.x, lowY = f.y, highY = f.y;
        for (int i = from + 1; i <= to; ++i) {
            const dVertex3d& v = vertices[static_cast<size_t>(i)];
            lowX = std::min(lowX, v.x);
            highX = std::max(highX, v.x);
            lowY = std::min(lowY, v.y);
            highY = std::max(highY, v.y);
        }
        extremes[static_cast<size_t>(c)] = {lowX, highX, lowY, highY};
    };
    if (chunks > 1) ForEachChunk(chunks, chunk);
    else chunk(0);
    std::array<double, 4> e = extremes[0];
    for (const std::array<double, 4>& c : extremes)
        e = {std::min(e[0], c[0]), std::max(e[1], c[1]), std::min(e[2], c[2]), std::max(e[3], c[3])};
    return e;
}

void PseudoSectionData::GetPlotExtents(double& mnX, double& mxX, double& mxY, double& mnY) const {
    const std::array<double, 4> e = plotExtents(pointCount - 1);
    mnX = e[0], mxX = e[1], mnY = e[2], mxY = e[3];
}

void PseudoSectionData::GetRawExtents(double& mnX, double& mxX, double& mxY, double& mnY) const {
    RawExtents& e = rawExtents_;
    if (e.added != pointsAdded_ || e.count != pointCount) {
        e.minX = e.maxX = vertices[1].rawX;
        e.minY = e.maxY = vertices[1].rawY;
        for (int i = 2; i < pointCount; ++i) {
            const dVertex3d& v = vertices[static_cast<size_t>(i)];
            e.minX = std::min(e.minX, v.rawX);
            e.maxX = std::max(e.maxX, v.rawX);
            e.minY = std::min(e.minY, v.rawY);
            e.maxY = std::max(e.maxY, v.rawY);
        }
        e.added = pointsAdded_;
        e.count = pointCount;
    }
    mnX = e.minX, mxX = e.maxX, mxY = e.maxY, mnY = e.minY;
}

void PseudoSectionData::UpdateExtents() {
    if (pointCount < 3) return;
    GetPlotExtents(minX, maxX, maxY, minY);
    rangeX = maxX - minX;
    rangeY = maxY - minY;
    scaleX = rangeX > 0 ? metafileWidth / rangeX * metafileScale : 0;
    scaleY = rangeY > 0 ? metafileHeight / rangeY * metafileScale : 0;
}

}  // namespace quor
