// The pseudo-section's data without its window: the store of scattered points (position and
// value), the value range they span, their Delaunay triangulation with the neighbours of every
// triangle, the colour levels, and the contour picture of level bands and isolines built from
// them. The pseudo-section view owns one; the station plan's elevation picture, the "Plane XY"
// map and the misfit cross-plot fill theirs by the same protocol: pointCount := 1, AddPoint per
// point, Retriangulate, UpdateLevels, RenderContours.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/numerics/arrays.h"
#include "ui/palette/gradpalette.h"

namespace quor {

struct dVertex3d {
    double x = 0;      // plotted x (the triangulation and the drawing use it)
    double y = 0;      // plotted y
    double z = 0;      // the value
    uint8_t flag = 0;  // 1 on a station's first and last point
    double rawX = 0;   // x as it was added
    double rawY = 0;   // y as it was added
    std::string label; // the value as text
};
using adVertex3d = std::vector<dVertex3d>;

// Edge k joins vertex[k] and vertex[(k + 1) mod 3].
struct dTriangle {
    std::array<int32_t, 3> vertex{};
    std::array<int32_t, 3> neighbour{};       // triangle across edge k, 0 when none
    std::array<uint8_t, 3> neighbourEdge{};   // edge index in that neighbour, 255 when none
    std::array<int32_t, 3> boundary{};        // 1 when edge k has no neighbour
};
using adTriangle = std::vector<dTriangle>;

// The corners of a contour shape. A band's piece of a triangle has six at most but rarely: they
// are held in the shape itself (a long line's picture holds millions of pieces), more on the
// heap.
class ContourCorners {
public:
    using value_type = std::array<int32_t, 2>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    ContourCorners() {}
    ContourCorners(std::initializer_list<value_type> list) { assign(list.begin(), list.end()); }
    ContourCorners(const ContourCorners& other) { assign(other.begin(), other.end()); }
    ContourCorners(ContourCorners&& other) noexcept { take(other); }
    ContourCorners& operator=(const ContourCorners& other) {
        if (this != &other) assign(other.begin(), other.end());
        return *this;
    }
    ContourCorners& operator=(ContourCorners&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    ContourCorners& operator=(std::initializer_list<value_type> list) {
        assign(list.begin(), list.end());
        return *this;
    }
    ~ContourCorners() { release(); }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Whether the corners are held on the heap rather than in the shape.
    bool onHeap() const { return heapCapacity_ != 0; }
    value_type* data() { return heapCapacity_ != 0 ? store_.heap : store_.held; }
    const value_type* data() const { return heapCapacity_ != 0 ? store_.heap : store_.held; }
    iterator begin() { return data(); }
    iterator end() { return data() + size_; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size_; }
    value_type& operator[](size_t i) { return data()[i]; }
    const value_type& operator[](size_t i) const { return data()[i]; }
    value_type& front() { return data()[0]; }
    const value_type& front() const { return data()[0]; }
    value_type& back() { return data()[size_ - 1]; }
    const value_type& back() const { return data()[size_ - 1]; }

    void reserve(size_t n) {
        if (n > capacity()) grow(n);
    }
    void push_back(const value_type& corner) {
        const value_type kept = corner;  // the corner may be one of these
        if (size_ == capacity()) grow(std::max<size_t>(2 * capacity(), 8));
        data()[size_++] = kept;
    }
    void clear() { size_ = 0; }
    void resize(size_t n) {
        reserve(n);
        for (size_t i = size_; i < n; ++i) data()[i] = value_type{};
        size_ = static_cast<uint32_t>(n);
    }
    template <class It>
    void assign(It first, It last) {
        const size_t n = static_cast<size_t>(std::distance(first, last));
        clear();
        reserve(n);
        std::copy(first, last, data());
        size_ = static_cast<uint32_t>(n);
    }
    iterator insert(const_iterator at, const value_type& corner) {
        const size_t place = static_cast<size_t>(at - begin());
        push_back(corner);
        std::rotate(begin() + place, end() - 1, end());
        return begin() + place;
    }
    friend bool operator==(const ContourCorners& a, const ContourCorners& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    static constexpr size_t kHeld = 6;
    size_t capacity() const { return heapCapacity_ != 0 ? heapCapacity_ : kHeld; }
    void grow(size_t n) {
        auto* bigger = new value_type[n];
        std::copy(begin(), end(), bigger);
        release();
        store_.heap = bigger;
        heapCapacity_ = static_cast<uint32_t>(n);
    }
    void release() {
        if (heapCapacity_ != 0) delete[] store_.heap;
        heapCapacity_ = 0;
    }
    void take(ContourCorners& other) {
        size_ = other.size_;
        if (other.heapCapacity_ != 0) {
            store_.heap = other.store_.heap;
            heapCapacity_ = other.heapCapacity_;
            other.heapCapacity_ = 0;
        } else {
            std::copy(other.store_.held, other.store_.held + size_, store_.held);
        }
        other.size_ = 0;
    }
    uint32_t size_ = 0;
    uint32_t heapCapacity_ = 0;  // 0 while the corners are held here
    union Store {
        value_type* heap;
        value_type held[kHeld];
    } store_;
};

// One filled polygon (no outline) or one polyline (width 1) of the contour picture, in
// metafile units: x to the right, y downward, over a 100000 x 100000 frame.
struct ContourShape {
    bool filled = false;
    int32_t color = 0;  // TColor
    ContourCorners points;
};

// The extent of a shape in the frame: lowest column and row, highest column and row (lowest
// above highest for a shape without corners).
inline std::array<int32_t, 4> ContourShapeExtent(const ContourShape& shape) {
    std::array<int32_t, 4> e = {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                                std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
    for (const auto& p : shape.points) {
        e[0] = std::min(e[0], p[0]);
        e[1] = std::min(e[1], p[1]);
        e[2] = std::max(e[2], p[0]);
        e[3] = std::max(e[3], p[1]);
    }
    return e;
}

// Drops the corners of a line that repeat the two corners before them, but for the line's first
// two and its last (its ends' segments as they were): a line traced through thousands of
// triangles narrower than a unit of the frame repeats most of its corners. A corner repeated
// once more adds no pixel to the painted line, also where the line is clipped at the image's
// edge (there a corner repeated once can).
template <class Corners>
void DropRepeatedCorners(Corners& points) {
    const size_t n = points.size();
    if (n < 4) return;
    const auto same = [](const std::array<int32_t, 2>& a, const std::array<int32_t, 2>& b) { return a[0] == b[0] && a[1] == b[1]; };
    size_t kept = 2;
    for (size_t i = 2; i + 1 < n; ++i)
        if (!same(points[i], points[kept - 1]) || !same(points[i], points[kept - 2])) points[kept++] = points[i];
    points[kept++] = points[n - 1];
    points.resize(kept);
}

// RoundToInt without a library call (a long line's picture rounds millions of coordinates):
// halves to even through the addition of 1.5 * 2^52, the same limits, 0 for NaN.
inline int32_t RoundToMeta(double v) {
    if (!(std::fabs(v) < 0x1p51)) return RoundToInt(v);
    const double r = (v + 0x1.8p52) - 0x1.8p52;
    if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

// The pixels of a raster image a contour picture is painted on: frame units to device pixels,
// column sx * x + dx, row sy * y + dy. With a clip, only the pixels of columns firstColumn to
// lastColumn and rows firstRow to lastRow can be painted (the painter is clipped to them).
struct ContourPixelGrid {
    double sx = 1, dx = 0, sy = 1, dy = 0;
    double firstColumn = -std::numeric_limits<double>::infinity(), lastColumn = std::numeric_limits<double>::infinity();
    double firstRow = -std::numeric_limits<double>::infinity(), lastRow = std::numeric_limits<double>::infinity();
    bool operator==(const ContourPixelGrid&) const = default;
};

// True when no shape lying within the frame box from (x0, y0) to (x1, y1) can fill a pixel of
// the grid when painted aliased. Such a painting fills the pixels whose centres (at k + 0.5 on
// either axis) its shape holds, its corners rounded to a 64th of a pixel: here the box's span on
// the grid holds no centre of the grid's pixels along one of the axes, and keeps a 32nd of a
// pixel away from the centres (four times the rounding). A wider box around a shape holds no
// centre only where the shape's own extent holds none either.
inline bool ContourBoxFillsNothing(const ContourPixelGrid& grid, double x0, double y0, double x1, double y1) {
    const auto noCentre = [](double a, double b, double first, double last) {
        constexpr double margin = 1.0 / 32;
        const double low = std::min(a, b) - margin, high = std::max(a, b) + margin;
        if (!std::isfinite(low) || !std::isfinite(high)) return false;
        // The centres k + 0.5 in the span: k from floor(low - 0.5) + 1 to floor(high - 0.5).
        const double lowest = std::floor(low - 0.5), highest = std::floor(high - 0.5);
        return lowest == highest || !(std::max(lowest + 1, first) <= std::min(highest, last));
    };
    return noCentre(grid.sx * x0 + grid.dx, grid.sx * x1 + grid.dx, grid.firstColumn, grid.lastColumn) ||
           noCentre(grid.sy * y0 + grid.dy, grid.sy * y1 + grid.dy, grid.firstRow, grid.lastRow);
}

class PseudoSectionData {
public:
    // Entries made at construction; both stores grow as the points and triangles need.
    static constexpr int kVertexEntries = 5001;
    static constexpr int kTriangleEntries = 10001;
    static constexpr double metafileWidth = 100000;
    static constexpr double metafileHeight = 100000;
    static constexpr double metafileScale = 1.0;

    PseudoSectionData();

    // ---- points and triangles ----
    adVertex3d vertices;          // points at 1 .. pointCount - 1 (entry 0 unused)
    int pointCount = 1;           // next free entry
    adTriangle triangles;         // triangles at 1 .. triangleCount (entry 0 unused)
    int triangleCount = 0;

    // ---- value range ----
    double pctLow = 0, pctHigh = 0;    // the 2 % and 98 % values
    double dataMin = 0, dataMax = 0;   // range spanned by the levels
    double userMin = NoValueMarker, userMax = NoValueMarker;
    bool useUserLimits = false;
    bool logScale = false;
    int dataKind = -1;          // 0 resistivity, 1 chargeability, -1 other data
    int joinedParameter = -1;   // parameter of the model section joined to dataKind, -1 none

    // ---- extents of the plotted coordinates ----
    double minX = 0, maxX = 0, minY = 0, maxY = 0, rangeX = 0, rangeY = 0;
    double scaleX = 0, scaleY = 0;  // metafile units per coordinate unit

    // ---- levels and colours ----
    int levelCount = 10;
    arofdoubleM levels;
    arofintM levelFillColors;   // levelCount + 1 band colours
    arofintM levelLineColors;   // levelCount isoline colours
    arofboolM levelLineVisible;
    bool fixedLevels = false;
    bool linesVisible = true;
    bool imageMode = false;     // smooth image: the contour picture holds the isolines only
    TGradPalette palette;       // band colours ("pal")
    TGradPalette ipPalette;     // isoline colours ("ipal")

    // The contour picture of the last RenderContours.
    std::vector<ContourShape> contourPicture;
    // The grid the picture was made for (see RenderContours), or null for a whole picture.
    const ContourPixelGrid* contourPictureGrid() const { return contourGrid_ ? &*contourGrid_ : nullptr; }
    // Counts the contour pictures RenderContours has drawn: a painter that keeps a copy of the
    // picture painted knows by it whether the picture is still the one it painted.
    uint64_t contourPictureVersion() const { return contourVersion_; }
    // The extent of each shape of the picture (lowest column and row, highest column and
    // row), made with it; empty where the picture no longer holds as many shapes.
    const std::vector<std::array<int32_t, 4>>& contourBounds() const {
        static const std::vector<std::array<int32_t, 4>> none;
        return contourBounds_.size() == contourPicture.size() ? contourBounds_ : none;
    }

    // Appends one point (the store grows as needed); plotted = raw coordinates. Its label is
    // left to MakeLabels.
    void AddPoint(bool flag, double x, double y, double value);
    // The labels (the value as text) of the points added since the last call, made on several
    // threads: a long line adds hundreds of thousands of points one by one.
    void MakeLabels();
    // Makes room for `points` points (and the triangulation's three after them) at once: a long
    // line's store would otherwise grow many times, moving every point each time.
    void ReservePoints(size_t points);
    // With at least three points: with the flag, triangulation and neighbours; without it, only
    // the value range, unless a point moved since the last triangulation (then as with the flag).
    void Retriangulate(bool withAdjacency);
    // Value range; with the flag also extents and the triangulation of points 1..n (returned):
    // the Delaunay triangulation, with y mapped onto the x extent, of the points together with
    // an enclosing triangle two extents around their middle, less the triangles touching that
    // triangle's corners (so thin triangles along an irregular outline may be missing; regular
    // grids of stations and spacings are covered). Triangles run clockwise with y up. Of points
    // at one place the last is used. O(n log n) expected.
    int Triangulate(int n, bool withAdjacency);
    // Takes the triangles, neighbours and extents of `other` when its last triangulation was
    // made from exactly the points this store holds now, as AddPoint placed them (same count,
    // same places in the same order): a triangulation depends on the places alone, so the
    // sections of two data kinds over one line's stations and spacings need it made once. The
    // value range is this store's own: Retriangulate(false) computes it. False, changing
    // nothing, otherwise.
    bool AdoptTriangulation(const PseudoSectionData& other);
    // Whether AdoptTriangulation(other) would take the triangles.
    bool CanAdoptTriangulation(const PseudoSectionData& other) const;
    // A floating-point circle test with cases for flat and collinear corners (a point on the
    // circle counts as inside); the triangulation itself decides with exact tests.
    static bool InCircle(double xp, double yp, double x1, double y1, double x2, double y2, double x3, double y3);
    // Neighbours across every edge of triangles 1..count, found through a hash of the edges
    // (bucketed by their smaller point); O(count log of the largest bucket).
    // Where more than two triangles share an edge, each takes the last other one (triangle
    // order, then edge order).
    void BuildAdjacency(int count);
    void PercentileRange(double& low, double& high) const;
    void GetPlotExtents(double& minX, double& maxX, double& maxY, double& minY) const;
    void GetRawExtents(double& minX, double& maxX, double& maxY, double& minY) const;
    void UpdateExtents();

    // Colour levels, then the contour picture (level bands unless imageMode, isolines when
    // linesVisible; drawn again only when something it is drawn from changed).
    void UpdateLevels();
    // The levels and colours of UpdateLevels without its lower limits on the points and
    // triangles (three points make one triangle): for callers that colour any triangulation.
    void ComputeLevels();
    // With a grid, the picture is made for aliased painting onto that grid of pixels only: the
    // band pieces of the triangles that can fill none of its pixels are left out (a long line
    // holds many triangles to each column of pixels), so that it paints exactly the pixels the
    // whole picture paints there. Made again when the grid changed; the isolines, which do not
    // depend on it, are then kept.
    void RenderContours(const std::optional<ContourPixelGrid>& grid = std::nullopt);
    int32_t ToMetaX(double x) const { return RoundToMeta((x - minX) * scaleX); }
    int32_t ToMetaY(double y) const { return RoundToMeta((y - minY) * scaleY); }

    // ---- exports (written atomically; false with a message when the file cannot be written) ----
    // Point table for other programs: "X Y  Z", then x, (y + labelOffset) * labelFactor (what the
    // left axis shows) and the value, each in the 23-character form.
    bool SaveXYZData(const std::string& fileName, double labelOffset, double labelFactor, std::string& error) const;
    // The popup menu's point table; the extension is forced to ".dat" (the name in written).
    // Other data (dataKind -1): x, two blanks, y, a blank, the value, no header. A data kind:
    // "X -Z -lg(Z) P" (linear kind) or "X -Z -lg(Z) P lg(P)", rows x, -spacing, -lg(spacing),
    // value and for a logarithmic kind lg(value); the spacing is the point's raw y.
    bool SaveXYZFile(const std::string& fileName, bool linearKind, std::string& written, std::string& error) const;
    // The levels, their colours and isoline flags as an "LVL2" file under the name as given.
    bool SaveLevelFile(const std::string& fileName, std::string& error) const;

private:
    struct Circle {
        uint8_t kind = 0;  // 0 circle, 1 all flat (yp <= y1), 2 collinear (xp <= x1)
        double xc = 0, yc = 0, rsqr = 0, x1 = 0, y1 = 0;
    };
    static Circle circleOf(double x1, double y1, double x2, double y2, double x3, double y3);
    static bool insideCircle(const Circle& c, double xp, double yp);
    bool positionsMoved() const;

    // Contours (band and isoline drawing).
    // The bands are drawn in chunks of triangles (none when there are no bands to draw), the
    // isolines level by level (those of the shown levels).
    int BandChunks() const;
    // The chunk's triangles that may fill a pixel of grid (all without one).
    void DrawBandChunk(int c, std::vector<ContourShape>& out, const ContourPixelGrid* grid = nullptr) const;
    // False when no band piece of triangle t can fill a pixel of grid: a piece lies within the
    // triangle, or where a level crosses it, within it and its neighbours (the level's curve
    // bends towards the neighbours' crossings).
    bool TriangleMayFill(int t, const ContourPixelGrid& grid) const;
    std::vector<int> ShownLevels() const;
    void DrawTriangleBands(int t, std::vector<ContourShape>& out) const;
    void LevelRange(double zC, double zB, double zA, int& first, int& last) const;
    struct PointF {
        double x, y;
    };
    // The twelve points of a level's smoothed crossing of one triangle.
    using LevelPoints = std::array<PointF, 12>;
    PointF EdgeCrossing(int t, int edge, double v) const;
    bool NeighbourCrossing(int t, int k, double v, PointF& p) const;
    LevelPoints LevelCurve(int t, int edgeA, int edgeB, double v) const;
    // The lowest and the highest value at each triangle's corners, by triangle (one with a
    // corner that holds no number spans every value).
    std::vector<std::array<double, 2>> TriangleValueRanges() const;
    // The lowest and highest plotted x, then y, of points 1 .. last (a long line's in chunks on
    // several threads).
    std::array<double, 4> plotExtents(int last) const;
    // For each of the levels `shown`, the triangles (ascending) whose value range holds it
    // strictly: those an isoline of the level crosses.
    std::vector<std::vector<int32_t>> LevelTriangles(const std::vector<int>& shown,
                                                     const std::vector<std::array<double, 2>>& valueRanges) const;
    // The isolines of level i through the triangles `crossed` (LevelTriangles of the level).
    std::vector<ContourShape> LevelIsolines(int i, const std::vector<int32_t>& crossed) const;
    bool TraceIsolineStep(int& t, int& k, double v, PointF& p, std::vector<std::array<uint8_t, 3>>& visited) const;
    void DrawSmoothPolyline(std::vector<ContourShape>& out, std::vector<PointF>& points, bool closed, int32_t color) const;
    // A filled shape of the corners (frame units, each point rounded once), its repeated corners
    // left out.
    using MetaCorner = ContourCorners::value_type;
    MetaCorner ToMeta(const PointF& p) const { return {ToMetaX(p.x), ToMetaY(p.y)}; }
    static void fillCorners(std::vector<ContourShape>& out, const MetaCorner* corners, size_t count, int32_t color);

    std::vector<std::array<double, 2>> triangulatedAt_;  // raw positions of the last triangulation
    // The value range of the points (the percentile range, or the user limits where they hold).
    void updateValueRange();
    std::vector<uint64_t> adjacencyStore_;  // made ready for the neighbour search while a long line is triangulated
    static constexpr int kStoresApartFrom = 65536;
    bool triangulatedOnce_ = false;
    bool triangulatedRaw_ = false;  // that triangulation was made from the raw places
    // The fingerprint of everything the contour picture is drawn from (levels, colours,
    // switches, extents, triangles with neighbours, points), and the picture it gave.
    uint64_t contourInputs() const;
    bool contourDrawn_ = false;
    uint64_t contourInputs_ = 0;
    size_t contourShapes_ = 0;
    uint64_t contourVersion_ = 0;
    std::optional<ContourPixelGrid> contourGrid_;
    size_t contourLinesFrom_ = 0;  // the picture's first isoline (after the bands)
    std::vector<std::array<int32_t, 4>> contourBounds_;
    // The points' raw extents as GetRawExtents found them last, for the points added up to
    // then (every replot of a long line asks for them).
    uint64_t pointsAdded_ = 0;
    int labelsFrom_ = 1;  // the first point whose label MakeLabels has still to make
    struct RawExtents {
        uint64_t added = ~uint64_t{0};
        int count = -1;
        double minX = 0, maxX = 0, maxY = 0, minY = 0;
    };
    mutable RawExtents rawExtents_;
};

// min(a, b) < v < max(a, b).
inline bool ValueBetween(double v, double a, double b) { return std::min(a, b) < v && v < std::max(a, b); }
// Where v lies on the straight edge from (za at ca) to (zb at cb); an edge whose two ends hold
// the same value gives its middle instead of dividing by zero.
double InterpolateCoordinate(double v, double zb, double cb, double za, double ca);

}  // namespace quor
