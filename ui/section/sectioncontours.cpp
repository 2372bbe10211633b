// Colour levels of the pseudo-section data and its contour picture: level bands filled per
// triangle with smooth boundaries, and isolines traced through the neighbour table.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "core/numerics/parallel.h"
#include "ui/section/levelset.h"
#include "ui/section/sectiondata.h"

namespace quor {

double InterpolateCoordinate(double v, double zb, double cb, double za, double ca) {
    if (zb == za) return ca + (cb - ca) / 2;  // no crossing on a level edge: its middle
    return ca + (v - za) * (cb - ca) / (zb - za);
}

void PseudoSectionData::UpdateLevels() {
    if (levelCount <= 0 || triangleCount <= 2 || pointCount <= 2) return;
    ComputeLevels();
}

void PseudoSectionData::ComputeLevels() {
    if (levelCount <= 0) return;
    const size_t n = static_cast<size_t>(levelCount);
    if (levels.size() != n) fixedLevels = false;
    const bool logLevels = logScale && dataMin > 0;
    double lo = dataMin, hi = dataMax;
    if (logLevels) {
        lo = std::log(dataMin);
        hi = std::log(dataMax);
    }
    levels.resize(n, 0.0);
    levelFillColors.resize(n + 1, 0);
    levelLineColors.resize(n, 0);
    if (!(useUserLimits && fixedLevels)) {
        for (size_t i = 0; i < n; ++i)
            levels[i] = static_cast<double>(static_cast<long double>(lo) +
                                            (static_cast<long double>(hi) - lo) * static_cast<long double>(i + 1) /
                                                static_cast<long double>(n + 1));
        if (logLevels)
            for (double& l : levels) l = static_cast<double>(std::exp(static_cast<long double>(l)));
        RoundLevelsToSteps(levels);
    }
    if (!fixedLevels) {
        levelLineVisible.assign(n, true);
        palette.GetColors(levelCount, levelFillColors);
        ipPalette.GetColors(levelCount - 1, levelLineColors);
    }
    if (levelLineVisible.size() != n) levelLineVisible.resize(n, true);
    // A value exactly on a level is moved just above it, so the strict tests below see none.
    for (int p = 1; p < pointCount; ++p) {
        double& z = vertices[static_cast<size_t>(p)].z;
        for (double l : levels)
            if (z == l) z = z + z / 100000;
    }
}

namespace {

// A 64-bit fingerprint, word by word.
class Fingerprint {
public:
    void add(uint64_t w) { h_ = (h_ ^ w) * 0x100000001B3ull + (h_ >> 29); }
    void add(double v) { add(std::bit_cast<uint64_t>(v)); }
    void add(int64_t v) { add(static_cast<uint64_t>(v)); }
    template <class T>
    void addAll(const std::vector<T>& values) {
        add(static_cast<uint64_t>(values.size()));
        for (const T& v : values) add(static_cast<std::conditional_t<std::is_floating_point_v<T>, double, int64_t>>(v));
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0xCBF29CE484222325ull;
};

}  // namespace

uint64_t PseudoSectionData::contourInputs() const {
    Fingerprint f;
    f.add(static_cast<int64_t>(imageMode) * 2 + static_cast<int64_t>(linesVisible));
    f.add(static_cast<int64_t>(levelCount));
    f.addAll(levels);
    f.addAll(levelFillColors);
    f.addAll(levelLineColors);
    f.addAll(levelLineVisible);
    for (double v : {minX, minY, scaleX, scaleY}) f.add(v);
    // The triangles and the points in chunks of a fixed size, each chunk fingerprinted apart
    // (a long line's on several threads) and the chunks' fingerprints taken in order.
    constexpr size_t kChunk = 65536;
    const auto chunked = [&f](size_t first, size_t end, const auto& addOne) {
        const size_t chunks = end > first ? (end - first + kChunk - 1) / kChunk : 0;
        std::vector<uint64_t> parts(chunks);
        const auto part = [&](int c) {
            Fingerprint p;
            const size_t from = first + static_cast<size_t>(c) * kChunk, to = std::min(end, from + kChunk);
            for (size_t i = from; i < to; ++i) addOne(p, i);
            parts[static_cast<size_t>(c)] = p.value();
        };
        if (chunks > 1) ForEachChunk(static_cast<int>(chunks), part);
        else if (chunks == 1) part(0);
        for (uint64_t v : parts) f.add(v);
    };
    const int count = std::clamp(triangleCount, 0, static_cast<int>(triangles.size()) - 1);
    f.add(static_cast<int64_t>(triangleCount));
    chunked(1, static_cast<size_t>(count) + 1, [this](Fingerprint& p, size_t t) {
        const dTriangle& tr = triangles[t];
        for (int k = 0; k < 3; ++k) {
            p.add((static_cast<int64_t>(tr.vertex[static_cast<size_t>(k)]) << 32) ^ tr.neighbour[static_cast<size_t>(k)]);
            p.add((static_cast<int64_t>(tr.neighbourEdge[static_cast<size_t>(k)]) << 32) ^ tr.boundary[static_cast<size_t>(k)]);
        }
    });
    const size_t points = std::min(static_cast<size_t>(std::max(pointCount, 1)), vertices.size());
    f.add(static_cast<int64_t>(points));
    chunked(1, points, [this](Fingerprint& p, size_t i) {
        p.add(vertices[i].x);
        p.add(vertices[i].y);
        p.add(vertices[i].z);
    });
    return f.value();
}

namespace {

// Triangles per chunk of the band drawing: fixed, so the chunks (and the picture) are the same
// whatever the number of threads.
constexpr int kBandChunk = 8192;

// The chunks' shapes after the picture's, in chunk order (each chunk moved by a thread of its
// own into its place), and their extents into bounds (one per shape of the picture).
void appendParts(std::vector<ContourShape>& picture, std::vector<std::array<int32_t, 4>>& bounds,
                 std::vector<std::vector<ContourShape>>& parts) {
    std::vector<size_t> place(parts.size() + 1, picture.size());
    for (size_t c = 0; c < parts.size(); ++c) place[c + 1] = place[c] + parts[c].size();
    picture.reserve(place.back());
    bounds.reserve(place.back());
    TouchSpareCapacity(picture);
    TouchSpareCapacity(bounds);
    picture.resize(place.back());
    bounds.resize(place.back());
    ForEachChunk(static_cast<int>(parts.size()), [&](int c) {
        std::vector<ContourShape>& part = parts[static_cast<size_t>(c)];
        const size_t first = place[static_cast<size_t>(c)];
        for (size_t k = 0; k < part.size(); ++k) bounds[first + k] = ContourShapeExtent(part[k]);
        std::move(part.begin(), part.end(), picture.begin() + static_cast<std::ptrdiff_t>(first));
        std::vector<ContourShape>().swap(part);
    });
}

}  // namespace

void PseudoSectionData::RenderContours(const std::optional<ContourPixelGrid>& grid) {
    // The picture depends on nothing but the fingerprinted inputs and the grid: drawn again only
    // when one of them changed (the line fill asks for it up to three times in a row).
    const uint64_t inputs = contourInputs();
    const bool intact = contourDrawn_ && inputs == contourInputs_ && contourPicture.size() == contourShapes_;
    if (intact && grid == contourGrid_) return;
    // Only the grid changed: the isolines are the same, and are taken over as they are.
    std::vector<ContourShape> keptLines;
    const bool keepLines = intact && contourLinesFrom_ <= contourPicture.size();
    if (keepLines)
        keptLines.assign(std::make_move_iterator(contourPicture.begin() + static_cast<std::ptrdiff_t>(contourLinesFrom_)),
                         std::make_move_iterator(contourPicture.end()));
    contourPicture.clear();
    contourBounds_.clear();
    ++contourVersion_;
    // The bands' chunks and the isolines' levels are drawn from one list, those of a long line
    // on several threads, the levels (each far more work than a chunk) taken first; their
    // shapes are joined at once in picture order, bands before isolines: the picture of a long
    // line is made in one piece of memory rather than grown to take the isolines.
    const size_t bands = imageMode ? 0 : static_cast<size_t>(BandChunks());
    const std::vector<int> lines = keepLines || !linesVisible ? std::vector<int>() : ShownLevels();
    std::vector<std::vector<ContourShape>> parts(bands + lines.size() + (keepLines ? 1 : 0));
    const std::vector<std::vector<int32_t>> crossed =
        lines.empty() ? std::vector<std::vector<int32_t>>() : LevelTriangles(lines, TriangleValueRanges());
    const auto draw = [&](int k) {
        const size_t task = static_cast<size_t>(k);
        if (task < lines.size()) parts[bands + task] = LevelIsolines(lines[task], crossed[task]);
        else DrawBandChunk(static_cast<int>(task - lines.size()), parts[task - lines.size()], grid ? &*grid : nullptr);
    };
    const int tasks = static_cast<int>(bands + lines.size());
    if (triangleCount >= kBandChunk) {
        ForEachChunk(tasks, draw);
    } else {
        for (int k = 0; k < tasks; ++k) draw(k);
    }
    if (keepLines) parts.back() = std::move(keptLines);
    size_t bandShapes = 0;
    for (size_t c = 0; c < bands; ++c) bandShapes += parts[c].size();
    appendParts(contourPicture, contourBounds_, parts);
    contourDrawn_ = true;
    contourInputs_ = inputs;
    contourShapes_ = contourPicture.size();
    contourLinesFrom_ = bandShapes;
    contourGrid_ = grid;
}

void PseudoSectionData::fillCorners(std::vector<ContourShape>& out, const MetaCorner* corners, size_t count, int32_t color) {
    // A corner that repeats the one before it (a level's curve across a triangle narrower than
    // a unit of the frame) bounds nothing: the polygon is the same without it. The corners kept
    // are counted before the shape takes them, so that a band's piece of a few corners holds
    // them in itself.
    constexpr size_t kBuffer = 32;
    std::array<MetaCorner, kBuffer> buffer;
    std::vector<MetaCorner> more;
    MetaCorner* kept = buffer.data();
    if (count > kBuffer) {
        more.resize(count);
        kept = more.data();
    }
    size_t n = 0;
    for (size_t i = 0; i < count; ++i)
        if (n == 0 || corners[i][0] != kept[n - 1][0] || corners[i][1] != kept[n - 1][1]) kept[n++] = corners[i];
    ContourShape& s = out.emplace_back();
    s.filled = true;
    s.color = color;
    s.points.assign(kept, kept + n);
}

int PseudoSectionData::BandChunks() const {
    // Levels and colours are sized by UpdateLevels; a level count changed since then draws nothing.
    if (levelCount <= 0 || levels.size() != static_cast<size_t>(levelCount) ||
        levelFillColors.size() < static_cast<size_t>(levelCount) + 1)
        return 0;
    // Each triangle's shapes depend on the triangle alone: a long line's triangles are drawn in
    // chunks on several threads, and the chunks' shapes joined in triangle order.
    return (std::max(triangleCount, 0) + kBandChunk - 1) / kBandChunk;
}

void PseudoSectionData::DrawBandChunk(int c, std::vector<ContourShape>& out, const ContourPixelGrid* grid) const {
    const int count = std::max(triangleCount, 0);
    const int first = 1 + c * kBandChunk, last = std::min(count, first + kBandChunk - 1);
    // Room for three shapes per triangle: one or two mostly, more where levels lie close. A list
    // grown on the way moves all of its shapes each time, and counting them ahead costs more
    // than the room left over (which is never touched).
    out.reserve(static_cast<size_t>(std::max(last - first + 1, 0)) * 3);
    for (int t = first; t <= last; ++t)
        if (grid == nullptr || TriangleMayFill(t, *grid)) DrawTriangleBands(t, out);
}

bool PseudoSectionData::TriangleMayFill(int t, const ContourPixelGrid& grid) const {
    const dTriangle& tr = triangles[static_cast<size_t>(t)];
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    double zLow = x0, zHigh = -x0;
    bool finite = true;
    const auto take = [&](const dTriangle& of) {
        for (int32_t v : of.vertex) {
            const dVertex3d& p = vertices[static_cast<size_t>(v)];
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    };
    // In frame units, a unit wider on every side for the rounding of the corners; beyond the
    // frame's integers a corner is clamped, and such a triangle is drawn.
    const auto mayFill = [&] {
        const double fx0 = (x0 - minX) * scaleX, fx1 = (x1 - minX) * scaleX;
        const double fy0 = (y0 - minY) * scaleY, fy1 = (y1 - minY) * scaleY;
        constexpr double kFar = 1e9;
        if (!(std::max(std::fabs(fx0), std::fabs(fx1)) < kFar) || !(std::max(std::fabs(fy0), std::fabs(fy1)) < kFar)) return true;
        return !ContourBoxFillsNothing(grid, std::min(fx0, fx1) - 1, std::min(fy0, fy1) - 1, std::max(fx0, fx1) + 1,
                                       std::max(fy0, fy1) + 1);
    };
    take(tr);
    if (mayFill()) return true;
    for (int32_t v : tr.vertex) {
        const double z = vertices[static_cast<size_t>(v)].z;
        finite = finite && std::isfinite(z);
        zLow = std::min(zLow, z), zHigh = std::max(zHigh, z);
    }
    if (!finite) return true;
    // A level strictly between the lowest and the highest corner cuts the triangle; otherwise
    // its one piece is the triangle itself.
    bool cut = false;
    for (double level : levels) cut = cut || (zLow < level && level < zHigh);
    if (!cut) return false;
    for (int32_t u : tr.neighbour)
        if (u > 0 && u <= triangleCount) take(triangles[static_cast<size_t>(u)]);
    return mayFill();
}

void PseudoSectionData::LevelRange(double zC, double zB, double zA, int& first, int& last) const {
    const double lo = std::min({zA, zB, zC}), hi = std::max({zA, zB, zC});
    first = levelCount;
    for (int i = 0; i < levelCount; ++i)
        if (levels[static_cast<size_t>(i)] >= lo) {
            first = i;
            break;
        }
    last = 0;
    for (int j = levelCount - 1; j >= 1; --j)
        if (levels[static_cast<size_t>(j)] <= hi) {
            last = j;
            break;
        }
}

PseudoSectionData::PointF PseudoSectionData::EdgeCrossing(int t, int edge, double v) const {
    const dTriangle& tr = triangles.at(static_cast<size_t>(t));
    int a = tr.vertex[static_cast<size_t>(edge)], b = tr.vertex[static_cast<size_t>((edge + 1) % 3)];
    // One direction for both triangles of an edge, so they meet on the same point.
    if (a > b) std::swap(a, b);
    const dVertex3d& pa = vertices.at(static_cast<size_t>(a));
    const dVertex3d& pb = vertices.at(static_cast<size_t>(b));
    return {InterpolateCoordinate(v, pb.z, pb.x, pa.z, pa.x), InterpolateCoordinate(v, pb.z, pb.y, pa.z, pa.y)};
}

bool PseudoSectionData::NeighbourCrossing(int t, int k, double v, PointF& p) const {
    const dTriangle& tr = triangles.at(static_cast<size_t>(t));
    const int u = tr.neighbour[static_cast<size_t>(k)];
    if (u <= 0 || u > triangleCount) return false;
    const int f = tr.neighbourEdge[static_cast<size_t>(k)];
    int e[2], m = 0;
    for (int i = 0; i < 3; ++i)
        if (i != f && m < 2) e[m++] = i;
    const dTriangle& ut = triangles[static_cast<size_t>(u)];
    auto ends = [&](int e, double& a, double& b) {
        a = vertices.at(static_cast<size_t>(ut.vertex[static_cast<size_t>(e)])).z;
        b = vertices.at(static_cast<size_t>(ut.vertex[static_cast<size_t>((e + 1) % 3)])).z;
    };
    double z0, z1;
    ends(e[0], z0, z1);
    if (ValueBetween(v, z0, z1)) {
        p = EdgeCrossing(u, e[0], v);
        return true;
    }
    // The second edge holds the crossing whenever the shared edge is crossed; a value on a
    // corner of this triangle can leave it outside, and a crossing extrapolated beyond the
    // edge would bend the curve away: then there is no neighbouring crossing.
    ends(e[1], z0, z1);
    if (!(std::min(z0, z1) <= v && v <= std::max(z0, z1))) return false;
    p = EdgeCrossing(u, e[1], v);
    return true;
}

PseudoSectionData::LevelPoints PseudoSectionData::LevelCurve(int t, int edgeA, int edgeB, double v) const {
    static const double kRising[6] = {0, 0.01, 0.04, 0.09, 0.16, 0.25};   // (s / 10)^2
    static const double kFalling[6] = {1, 0.81, 0.64, 0.49, 0.36, 0.25};  // (1 - s / 10)^2
    const PointF c1 = EdgeCrossing(t, edgeA, v), c2 = EdgeCrossing(t, edgeB, v);
    PointF n1{}, n2{};
    const bool has1 = NeighbourCrossing(t, edgeA, v, n1), has2 = NeighbourCrossing(t, edgeB, v, n2);
    const PointF m0 = has1 ? PointF{(n1.x + c1.x) / 2, (n1.y + c1.y) / 2} : c1;
    const PointF m1 = {(c1.x + c2.x) / 2, (c1.y + c2.y) / 2};
    const PointF m2 = has2 ? PointF{(c2.x + n2.x) / 2, (c2.y + n2.y) / 2} : c2;
    LevelPoints curve;
    for (int s = 5; s >= 0; --s)
        curve[static_cast<size_t>(5 - s)] = {c1.x + (m0.x - c1.x) * kRising[s] + (m1.x - c1.x) * kFalling[s],
                                             c1.y + (m0.y - c1.y) * kRising[s] + (m1.y - c1.y) * kFalling[s]};
    if (!has1) curve[0] = c1;
    for (int s = 0; s <= 5; ++s)
        curve[static_cast<size_t>(6 + s)] = {c2.x + (m1.x - c2.x) * kFalling[s] + (m2.x - c2.x) * kRising[s],
                                             c2.y + (m1.y - c2.y) * kFalling[s] + (m2.y - c2.y) * kRising[s]};
    if (!has2) curve[11] = c2;
    return curve;
}

namespace {

// The pair of edges a level crosses.
enum Pattern { kEdges02, kEdges01, kEdges12 };

}  // namespace

void PseudoSectionData::DrawTriangleBands(int t, std::vector<ContourShape>& out) const {
    const dTriangle& tr = triangles.at(static_cast<size_t>(t));
    const dVertex3d* corner[3];
    for (int k = 0; k < 3; ++k) corner[k] = &vertices.at(static_cast<size_t>(tr.vertex[static_cast<size_t>(k)]));
    const double zA = corner[0]->z, zB = corner[1]->z, zC = corner[2]->z;
    // The polygons are put together in frame units: each curve rounded once, for the band
    // below it and the band above.
    MetaCorner meta[3];
    for (int k = 0; k < 3; ++k) meta[k] = ToMeta(PointF{corner[k]->x, corner[k]->y});
    const double firstLevel = levels.front(), lastLevel = levels.back();
    if (zA < firstLevel && zB < firstLevel && zC < firstLevel) {
        fillCorners(out, meta, 3, levelFillColors[0]);
        return;
    }
    if (zA > lastLevel && zB > lastLevel && zC > lastLevel) {
        fillCorners(out, meta, 3, levelFillColors[static_cast<size_t>(levelCount)]);
        return;
    }
    int first = 0, last = 0;
    LevelRange(zC, zB, zA, first, last);
    if (zA == zB && zB == zC) {
        fillCorners(out, meta, 3, levelFillColors[static_cast<size_t>(first)]);
        return;
    }
    // A level equal to the lowest or highest corner value bounds no area inside the triangle,
    // and its crossings would be extrapolated beyond the edges: such levels are left out.
    const double zLow = std::min({zA, zB, zC}), zHigh = std::max({zA, zB, zC});
    while (first <= last && levels[static_cast<size_t>(first)] <= zLow) ++first;
    while (last >= first && levels[static_cast<size_t>(last)] >= zHigh) --last;
    const int low = (zA <= zB && zA <= zC) ? 0 : (zB <= zA && zB <= zC) ? 1 : 2;
    const Pattern lowPattern = low == 0 ? kEdges02 : low == 1 ? kEdges01 : kEdges12;
    // The lower edge of the band being drawn: the lowest corner, then the last level's curve.
    // One buffer for the polygons: a long line's picture holds hundreds of thousands.
    std::array<MetaCorner, 12> boundary;
    boundary[0] = meta[low];
    size_t boundaryCount = 1;
    MetaCorner polygon[12 + 1 + 12];  // the last curve, the middle corner, the next curve
    bool cornerPassed = false;
    int high = -1;
    Pattern previous = lowPattern;
    for (int i = first; i <= last; ++i) {
        const double v = levels[static_cast<size_t>(i)];
        const bool e0 = ValueBetween(v, zB, zA), e1 = ValueBetween(v, zC, zB), e2 = ValueBetween(v, zA, zC);
        Pattern pattern = previous;
        if (e0) {
            if (!e1) pattern = kEdges02;
            else if (!e2) pattern = kEdges01;
        } else {
            pattern = kEdges12;
        }
        int middle = -1, order = 0;
        if (pattern != previous) {
            // The level has passed the middle corner (corner vertices by lowest corner and pattern).
            struct Row {
                int low;
                Pattern pattern;
                int middle, high, order;
            } static const table[] = {{0, kEdges12, 1, 2, 1}, {0, kEdges01, 2, 1, 0}, {1, kEdges12, 0, 2, 0},
                                      {1, kEdges02, 2, 0, 1}, {2, kEdges02, 1, 0, 0}, {2, kEdges01, 0, 1, 1}};
            for (const Row& r : table)
                if (r.low == low && r.pattern == pattern) {
                    middle = r.middle;
                    high = r.high;
                    order = r.order;
                    cornerPassed = true;
                }
        }
        previous = pattern;
        const LevelPoints points = pattern == kEdges02   ? LevelCurve(t, 2, 0, v)
                                   : pattern == kEdges01 ? LevelCurve(t, 0, 1, v)
                                                         : LevelCurve(t, 1, 2, v);
        std::array<MetaCorner, 12> curve;
        for (size_t k = 0; k < curve.size(); ++k) curve[k] = ToMeta(points[k]);
        size_t n = std::copy(boundary.begin(), boundary.begin() + static_cast<std::ptrdiff_t>(boundaryCount), polygon) - polygon;
        if (middle >= 0) {
            if (order == 1) polygon[n++] = meta[middle];
            n = std::copy(curve.begin(), curve.end(), polygon + n) - polygon;
            if (order == 0) polygon[n++] = meta[middle];
        } else {
            n = std::copy(curve.rbegin(), curve.rend(), polygon + n) - polygon;
        }
        fillCorners(out, polygon, n, levelFillColors[static_cast<size_t>(i)]);
        boundary = curve;
        boundaryCount = curve.size();
    }
    size_t n = std::copy(boundary.begin(), boundary.begin() + static_cast<std::ptrdiff_t>(boundaryCount), polygon) - polygon;
    if (cornerPassed && high >= 0) {
        polygon[n++] = meta[high];
    } else {
        polygon[n++] = meta[(low + 1) % 3];
        polygon[n++] = meta[(low + 2) % 3];
    }
    fillCorners(out, polygon, n, levelFillColors[static_cast<size_t>(last + 1)]);
}

bool PseudoSectionData::TraceIsolineStep(int& t, int& k, double v, PointF& p, std::vector<std::array<uint8_t, 3>>& visited) const {
    const dTriangle& tr = triangles.at(static_cast<size_t>(t));
    std::array<uint8_t, 3>& marks = visited[static_cast<size_t>(t)];
    marks[static_cast<size_t>(k)] = 1;
    auto crossed = [&](int e) {
        return ValueBetween(v, vertices[static_cast<size_t>(tr.vertex[static_cast<size_t>(e)])].z,
                            vertices[static_cast<size_t>(tr.vertex[static_cast<size_t>((e + 1) % 3)])].z);
    };
    int exit = -1;
    for (int e = 0; e < 3 && exit < 0; ++e)
        if (e != k && !marks[static_cast<size_t>(e)] && crossed(e)) exit = e;
    if (exit < 0) return false;
    p = EdgeCrossing(t, exit, v);
    marks[static_cast<size_t>(exit)] = 1;
    const int u = tr.neighbour[static_cast<size_t>(exit)];
    if (u == 0) return false;
    const int f = tr.neighbourEdge[static_cast<size_t>(exit)];
    if (u < 0 || u > triangleCount || f > 2) return false;
    k = f;
    t = u;
    return true;
}

std::vector<int> PseudoSectionData::ShownLevels() const {
    // The levels are traced apart from each other (each with its own marks), those of a long
    // line several at a time, and their lines joined in level order.
    std::vector<int> shown;
    if (levels.empty()) return shown;
    for (int i = 0; i < levelCount && i < static_cast<int>(levels.size()); ++i)
        if (levelLineVisible.size() != levels.size() || levelLineVisible[static_cast<size_t>(i)]) shown.push_back(i);
    return shown;
}

std::vector<std::array<double, 2>> PseudoSectionData::TriangleValueRanges() const {
    const int count = std::max(triangleCount, 0);
    std::vector<std::array<double, 2>> ranges(static_cast<size_t>(count) + 1);
    const auto range = [&](int t) {
        const dTriangle& tr = triangles[static_cast<size_t>(t)];
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (int32_t v : tr.vertex) {
            const double z = vertices[static_cast<size_t>(v)].z;
            if (std::isnan(z)) return std::array<double, 2>{-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
            lo = std::min(lo, z), hi = std::max(hi, z);
        }
        return std::array<double, 2>{lo, hi};
    };
    ForEachChunk((count + kBandChunk - 1) / kBandChunk, [&](int c) {
        const int first = 1 + c * kBandChunk, last = std::min(count, first + kBandChunk - 1);
        for (int t = first; t <= last; ++t) ranges[static_cast<size_t>(t)] = range(t);
    });
    return ranges;
}

std::vector<std::vector<int32_t>> PseudoSectionData::LevelTriangles(const std::vector<int>& shown,
                                                                    const std::vector<std::array<double, 2>>& valueRanges) const {
    const int count = std::min(std::max(triangleCount, 0), static_cast<int>(valueRanges.size()) - 1);
    // The levels by value (those with a number), so that each triangle finds the few its range
    // holds; the triangles in chunks on several threads, each chunk's lists joined in order.
    std::vector<std::pair<double, size_t>> byValue;
    for (size_t task = 0; task < shown.size(); ++task) {
        const double v = levels[static_cast<size_t>(shown[task])];
        if (!std::isnan(v)) byValue.emplace_back(v, task);
    }
    std::sort(byValue.begin(), byValue.end());
    const int chunks = count > 0 ? (count + kBandChunk - 1) / kBandChunk : 0;
    std::vector<std::vector<std::vector<int32_t>>> found(static_cast<size_t>(chunks), std::vector<std::vector<int32_t>>(shown.size()));
    ForEachChunk(chunks, [&](int c) {
        std::vector<std::vector<int32_t>>& lists = found[static_cast<size_t>(c)];
        const int first = 1 + c * kBandChunk, last = std::min(count, first + kBandChunk - 1);
        for (int t = first; t <= last; ++t) {
            // An edge is crossed only strictly between its ends' values.
            const std::array<double, 2>& range = valueRanges[static_cast<size_t>(t)];
            auto at = std::upper_bound(byValue.begin(), byValue.end(), range[0],
                                       [](double value, const std::pair<double, size_t>& level) { return value < level.first; });
            for (; at != byValue.end() && at->first < range[1]; ++at)
                if (range[0] < at->first) lists[at->second].push_back(t);
        }
    });
    std::vector<std::vector<int32_t>> crossed(shown.size());
    for (size_t task = 0; task < shown.size(); ++task) {
        size_t total = 0;
        for (const auto& lists : found) total += lists[task].size();
        crossed[task].reserve(total);
        for (auto& lists : found) {
            crossed[task].insert(crossed[task].end(), lists[task].begin(), lists[task].end());
            std::vector<int32_t>().swap(lists[task]);
        }
    }
    return crossed;
}

std::vector<ContourShape> PseudoSectionData::LevelIsolines(int i, const std::vector<int32_t>& crossed) const {
    std::vector<ContourShape> out;
    const double v = levels[static_cast<size_t>(i)];
    const int32_t color = i < static_cast<int>(levelLineColors.size()) ? levelLineColors[static_cast<size_t>(i)] : 0;
    const int count = std::max(triangleCount, 0);
    // Edges the tracer has passed, per triangle.
    std::vector<std::array<uint8_t, 3>> visited(static_cast<size_t>(count) + 1, std::array<uint8_t, 3>{0, 0, 0});
    std::vector<PointF> points;
    for (int pass = 0; pass < 2; ++pass) {
        const bool open = pass == 0;
        for (const int32_t t : crossed) {
            for (int k = 0; k < 3; ++k) {
                const dTriangle& tr = triangles[static_cast<size_t>(t)];
                if ((tr.boundary[static_cast<size_t>(k)] == 1) != open || visited[static_cast<size_t>(t)][static_cast<size_t>(k)]) continue;
                const double za = vertices[static_cast<size_t>(tr.vertex[static_cast<size_t>(k)])].z;
                const double zb = vertices[static_cast<size_t>(tr.vertex[static_cast<size_t>((k + 1) % 3)])].z;
                if (!ValueBetween(v, za, zb)) continue;
                PointF p = EdgeCrossing(t, k, v);
                points.assign(1, p);
                visited[static_cast<size_t>(t)][static_cast<size_t>(k)] = 1;
                int ct = t, ck = k;
                bool more = true;
                while (more) {
                    const int pt = ct, pk = ck;
                    more = TraceIsolineStep(ct, ck, v, p, visited);
                    points.push_back(p);
                    if (!open && ct == pt && ck == pk) break;
                }
                DrawSmoothPolyline(out, points, !open, color);
            }
        }
    }
    return out;
}

void PseudoSectionData::DrawSmoothPolyline(std::vector<ContourShape>& out, std::vector<PointF>& P, bool closed, int32_t color) const {
    const size_t n = P.size();
    ContourShape s;
    s.filled = false;
    s.color = color;
    // The corners made in a buffer of the thread's, the line given only those that paint.
    static thread_local std::vector<std::array<int32_t, 2>> corners;
    corners.clear();
    auto add = [&](const PointF& p) { corners.push_back({ToMetaX(p.x), ToMetaY(p.y)}); };
    if (!closed && n < 3) {
        if (n < 2) return;
        add(P[0]);
        add(P[1]);
    } else {
        if (n < 3) return;
        if (closed) P[n - 1] = P[1];
        // Between the middles of two successive segments, a quadratic curve through the corner
        // they share, in ten steps.
        static const std::array<std::array<double, 2>, 11> weights = [] {
            std::array<std::array<double, 2>, 11> w{};
            for (int step = 0; step <= 10; ++step) {
                const double u = step / 10.0;
                w[static_cast<size_t>(step)] = {(1 - u) * (1 - u), u * u};
            }
            return w;
        }();
        corners.reserve((closed ? 0 : 2) + 10 * (n - 2) + 1);
        if (!closed) add(P[0]);
        PointF mid = {(P[0].x + P[1].x) / 2, (P[0].y + P[1].y) / 2};
        for (size_t k = 0; k + 2 < n; ++k) {
            const PointF& c = P[k + 1];
            const PointF next = {(P[k + 1].x + P[k + 2].x) / 2, (P[k + 1].y + P[k + 2].y) / 2};
            for (size_t step = (k == 0 ? 0 : 1); step <= 10; ++step) {
                const double a = weights[step][0], b = weights[step][1];
                add({c.x + (mid.x - c.x) * a + (next.x - c.x) * b, c.y + (mid.y - c.y) * a + (next.y - c.y) * b});
            }
            mid = next;
        }
        if (!closed) add(P[n - 1]);
    }
    DropRepeatedCorners(corners);
    s.points.assign(corners.begin(), corners.end());
    out.push_back(std::move(s));
}

}  // namespace quor
