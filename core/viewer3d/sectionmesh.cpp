// Meshes of the 3D viewer's sections: the grid of a result file and the strips between the
// project's layered soundings.
#include <algorithm>
#include <cmath>

#include "core/numerics/arrayops.h"
#include "core/numerics/numtext.h"
#include "core/viewer3d/sections3d.h"

namespace quor {

namespace {

// Element 0 keeps the largest parameter count of all sections, and this only ever raises it.
void RaiseParameterCount(SectionViewerState& state, int32_t count) {
    state.sections[0].parameterCount = std::max(state.sections[0].parameterCount, count);
}

// Geometric mean of the four surrounding cells when logarithmic and all are positive, otherwise
// the arithmetic mean: 1, 10, 100, 1000 give 10^1.5 ≈ 31.6 against 277.75.
double NodeMean(double a, double b, double c, double d, bool logarithmic) {
    if (logarithmic && a > 0.0 && b > 0.0 && c > 0.0 && d > 0.0)
        return std::exp(0.25 * (std::log(a) + std::log(b) + std::log(c) + std::log(d)));
    return 0.25 * (a + b + c + d);
}

// Usable layer count of a sounding for parameter p: tops and values both present.
size_t UsableLayers(const soundrec& r, int32_t p) {
    // A parameter the sounding lacks gives 0; otherwise extra depths or values beyond the shorter
    // list are ignored.
    if (p < 0 || static_cast<size_t>(p) >= r.parameters.size()) return 0;
    return std::min(r.depths.size(), r.parameters[static_cast<size_t>(p)].size());
}

}  // namespace

// Stretches the depth below the surface so that, with flattening 1, the last node lands level at
// lowest + last, capped there: surface 2, lowest 10, last 20 gives stretch 0.4, depth 10 at z 16
// and depth 20 at 30 (= 10 + 20).
double GridNodeZ(const fdata& section, double depth, double surface) {
    const double lowest = section.lowestSurface;
    const double last = section.zNodes.empty() ? 0.0 : section.zNodes.back();
    const double stretch = last != 0.0 ? section.flattening * (lowest - surface) / last : 0.0;
    return std::min(surface + depth * (1.0 + stretch), lowest + depth);
}

void BuildGridSection(SectionViewerState& state, size_t n) {
    fdata& s = state.sections[n];
    s.cells.clear();
    // A grid's parameter count is its number of value blocks minus one, so 0 or 1.
    s.parameterCount = static_cast<int32_t>(s.cellValues.size()) - 1;
    RaiseParameterCount(state, s.parameterCount);
    const int32_t p = state.parameterIndex;
    if (p < 0 || p > s.parameterCount) return;
    const ararofdoubleM& v = s.cellValues[static_cast<size_t>(p)];
    const size_t nx = s.xNodes.size();
    const size_t nz = s.zNodes.size();
    // Needs at least two node columns and one node row, and the same node limit as the reader; an
    // empty cell column also leaves the section without cells.
    if (nx < 2 || nz < 1 || v.empty() || nx > MaxGridSectionNodes / nz) return;
    for (const arofdoubleM& column : v)
        if (column.empty()) return;
    const bool logarithmic = static_cast<size_t>(p) < state.logFlags.size() && state.logFlags[static_cast<size_t>(p)];
    const double span = s.xNodes.back() - s.xNodes.front();
    // ci clamps a column index into the existing cell columns and cell clamps the row within a
    // column, so edge nodes reuse the nearest cells instead of reading outside them.
    const auto ci = [&](ptrdiff_t t) { return static_cast<size_t>(std::clamp<ptrdiff_t>(t, 0, static_cast<ptrdiff_t>(v.size()) - 1)); };
    const auto cell = [&](size_t column, ptrdiff_t t) {
        const arofdoubleM& c = v[column];
        return c[static_cast<size_t>(std::clamp<ptrdiff_t>(t, 0, static_cast<ptrdiff_t>(c.size()) - 1))];
    };
    // Nodes are stored column by column: node (i, j) is at i * nz + j, and columnTop is the index
    // of that column's first node.
    s.points.assign(nx * nz, point3d{});
    s.corners.assign(4, point3d{});
    for (size_t i = 0; i < nx; ++i) {
        complex plan;
        // The node's share of the x-node span places it along the plan polyline; a zero span puts
        // every column at the polyline's start.
        const double f = span != 0.0 ? (s.xNodes[i] - s.xNodes.front()) / span : 0.0;
        PointAtFraction(s.vertices, f, plan);
        const double ground = i < s.surface.size() ? s.surface[i] : 0.0;
        const ptrdiff_t ii = static_cast<ptrdiff_t>(i);
        for (size_t j = 0; j < nz; ++j) {
            point3d& pt = s.points[i * nz + j];
            pt.x = plan.re;
            pt.y = plan.im;
            pt.z = GridNodeZ(s, s.zNodes[j], ground);
            pt.columnTop = static_cast<int32_t>(i * nz);
            const ptrdiff_t jj = static_cast<ptrdiff_t>(j);
            // Node (i, j) averages the cells of columns i - 1 and i and rows j - 1 and j, the four
            // cells that meet at it.
            const double a = cell(ci(ii - 1), jj - 1), b = cell(ci(ii), jj - 1);
            const double c = cell(ci(ii), jj), d = cell(ci(ii - 1), jj);
            pt.value = NodeMean(a, b, c, d, logarithmic);
        }
    }
    const auto corner = [&](size_t index) { return point3d{s.points[index].x, s.points[index].y, s.points[index].z, 0.0, 0}; };
    // Corners in order: top of the first column, top of the last, bottom of the last, bottom of
    // the first.
    s.corners[0] = corner(0);
    s.corners[1] = corner((nx - 1) * nz);
    s.corners[2] = corner((nx - 1) * nz + nz - 1);
    s.corners[3] = corner(nz - 1);
    s.cells.reserve((nx - 1) * (nz - 1));
    for (size_t i = 0; i + 1 < nx; ++i)
        for (size_t j = 0; j + 1 < nz; ++j) {
            const auto b = static_cast<int32_t>(i * nz + j);
            const auto z = static_cast<int32_t>(nz);
            // Each cell joins a node, the same row in the next column, the row below there and the
            // row below here: with nz = 3, cell (0, 0) is {0, 3, 4, 1}.
            s.cells.push_back({b, b + z, b + z + 1, b + 1});
        }
}

// Turns layer tops and values into depth-value pairs: each layer's value at its middle and the
// mean of two layers at their shared top. Tops 0, 10, 30 with values 1, 3, 5 give (0,1), (5,1),
// (10,2), (20,3), (30,4), (40,5). One layer gives the single pair (0, value).
arofcomplexM StepProfile(const arofdoubleM& depths, const arofdoubleM& values) {
    const size_t n = std::min(depths.size(), values.size());
    arofcomplexM out;
    if (n == 0) return out;
    if (n == 1) return {{0.0, values[0]}};
    const auto& d = depths;
    const auto& w = values;
    out.push_back({0.0, w[0]});
    out.push_back({d[0] + (d[1] - d[0]) / 2, w[0]});
    for (size_t i = 1; i + 1 < n; ++i) {
        out.push_back({d[i], (w[i - 1] + w[i]) / 2});
        out.push_back({d[i] + (d[i + 1] - d[i]) / 2, w[i]});
    }
    out.push_back({d[n - 1], (w[n - 2] + w[n - 1]) / 2});
    out.push_back({d[n - 1] + (d[n - 1] - d[n - 2]) / 2, w[n - 1]});
    return out;
}

// Skips a depth within 1 percent (relative) of one already listed: 100.5 is dropped after 100. The
// 1e-10 floor makes two zeros duplicates instead of dividing by zero.
void AddDistinctDepth(arofdoubleM& list, double value) {
    for (double e : list)
        if (std::fabs(e - value) / std::max({std::fabs(e), std::fabs(value), 1e-10}) < 0.01) return;
    list.push_back(value);
}

// Ascending exchange sort, repeated until a pass swaps nothing.
void SortValues(arofdoubleM& list) {
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t i = 1; i < list.size(); ++i)
            if (list[i - 1] > list[i]) {
                std::swap(list[i - 1], list[i]);
                swapped = true;
            }
    }
}

void BuildSectionMesh(SectionViewerState& state, size_t n) {
    fdata& s = state.sections[n];
    const double limit = TextToFloatChecked(state.maximalDepthText, true, 0.0, 100000.0);
    for (const soundrec& r : s.soundings)
        s.parameterCount = std::max(s.parameterCount, static_cast<int32_t>(r.parameters.size()) - 1);
    RaiseParameterCount(state, s.parameterCount);
    s.cells.clear();
    const int32_t p = state.parameterIndex;
    if (p < 0 || s.parameterCount < p) return;
    s.corners.assign(4, point3d{});
    s.points.clear();
    const bool logarithmic = static_cast<size_t>(p) < state.logFlags.size() && state.logFlags[static_cast<size_t>(p)];
    const auto& snd = s.soundings;
    if (snd.empty()) return;
    const double first = snd.front().distance;
    const double spread = snd.back().distance - first;
    // Own coordinates place a sounding at its x, y. Otherwise its share of the first-to-last
    // distance places it along the polyline, which relies on the soundings being sorted by
    // distance.
    const auto plan = [&](const soundrec& r) {
        if (s.ownCoordinates == 1) return complex{r.x, r.y};
        complex pt;
        PointAtFraction(s.vertices, spread != 0.0 ? (r.distance - first) / spread : 0.0, pt);
        return pt;
    };
    bool firstStrip = true;
    for (size_t i = 0; i + 1 < snd.size(); ++i) {
        const soundrec& A = snd[i];
        const soundrec& B = snd[i + 1];
        const size_t na = UsableLayers(A, p), nb = UsableLayers(B, p);
        // A pair of neighbouring soundings forms a strip only when both have usable layers for the
        // parameter.
        if (na == 0 || nb == 0) continue;
        const arofdoubleM da(A.depths.begin(), A.depths.begin() + static_cast<ptrdiff_t>(na));
        const arofdoubleM db(B.depths.begin(), B.depths.begin() + static_cast<ptrdiff_t>(nb));
        const arofdoubleM wa(A.parameters[static_cast<size_t>(p)].begin(), A.parameters[static_cast<size_t>(p)].begin() + static_cast<ptrdiff_t>(na));
        const arofdoubleM wb(B.parameters[static_cast<size_t>(p)].begin(), B.parameters[static_cast<size_t>(p)].begin() + static_cast<ptrdiff_t>(nb));
        // Each sounding's depths are capped at the maximal depth below its first top.
        const double limA = da[0] + limit, limB = db[0] + limit;
        arofdoubleM zs;
        for (double d : da) AddDistinctDepth(zs, std::min(d, limA));
        for (double d : db) AddDistinctDepth(zs, std::min(d, limB));
        for (size_t k = 0; k + 1 < na; ++k) AddDistinctDepth(zs, std::min((da[k] + da[k + 1]) / 2, limA));
        for (size_t k = 0; k + 1 < nb; ++k) AddDistinctDepth(zs, std::min((db[k] + db[k + 1]) / 2, limB));
        // Both soundings share one set of depths: their tops and layer middles, merged, sorted and
        // ended at 1.1 times the deepest. Each side is then cut at 1.1 times its own last top, so
        // a shallower sounding's side stops higher.
        const double botA = 1.1 * da.back(), botB = 1.1 * db.back();
        SortValues(zs);
        zs.push_back(1.1 * zs.back());
        const size_t m = zs.size();
        arofdoubleM zA(m), zB(m), vA(m), vB(m);
        for (size_t k = 0; k < m; ++k) {
            zA[k] = std::min(botA, zs[k]);
            zB[k] = std::min(botB, zs[k]);
        }
        // The logarithmic branch interpolates the logarithms at the shared depths zs and takes
        // exp; the linear branch samples each side at its own capped depths.
        if (logarithmic) {
            const arofcomplexM profA = StepProfile(da, LnArray(wa)), profB = StepProfile(db, LnArray(wb));
            for (size_t k = 0; k < m; ++k) {
                vA[k] = std::exp(InterpolateInPairs(profA, zs[k]));
                vB[k] = std::exp(InterpolateInPairs(profB, zs[k]));
            }
        } else {
            const arofcomplexM profA = StepProfile(da, wa), profB = StepProfile(db, wb);
            for (size_t k = 0; k < m; ++k) {
                vA[k] = InterpolateInPairs(profA, zA[k]);
                vB[k] = InterpolateInPairs(profB, zB[k]);
            }
        }
        const complex pa = plan(A), pb = plan(B);
        // Elevation is subtracted because z grows downward; the option without topography puts
        // every sounding's top at 0.
        const double liftA = state.withoutTopography ? 0.0 : A.elevation;
        const double liftB = state.withoutTopography ? 0.0 : B.elevation;
        // columnTop of every point on a side is that side's first point in this strip.
        const auto topA = static_cast<int32_t>(s.points.size());
        const int32_t topB = topA + 1;
        for (size_t k = 0; k + 1 < m; ++k) {
            const auto base = static_cast<int32_t>(s.points.size());
            // One quadrilateral per depth interval: A above, B above, B below, A below.
            s.points.push_back({pa.re, pa.im, zA[k] - liftA, vA[k], topA});
            s.points.push_back({pb.re, pb.im, zB[k] - liftB, vB[k], topB});
            s.points.push_back({pb.re, pb.im, zB[k + 1] - liftB, vB[k + 1], topB});
            s.points.push_back({pa.re, pa.im, zA[k + 1] - liftA, vA[k + 1], topA});
            s.cells.push_back({base, base + 1, base + 2, base + 3});
        }
        // Corners 0 and 3 come from the first strip's A side; 1 and 2 are overwritten by every
        // strip and so end on the last strip's B side.
        if (firstStrip) {
            s.corners[0] = {pa.re, pa.im, zA[0] - liftA, 0.0, 0};
            s.corners[3] = {pa.re, pa.im, zA[m - 1] - liftA, 0.0, 0};
            firstStrip = false;
        }
        s.corners[1] = {pb.re, pb.im, zB[0] - liftB, 0.0, 0};
        s.corners[2] = {pb.re, pb.im, zB[m - 1] - liftB, 0.0, 0};
    }
}

}  // namespace quor
