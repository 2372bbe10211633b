/*
 * Converts column boreholes between the layer shape and the stepped shape. LayersToStepped doubles
 * each fill list to one entry per curve point and writes the boundary depths into the curve;
 * SteppedToLayers takes back one depth and one fill entry per pair, then recomputes the
 * thicknesses through DepthsToThicknesses. KnownDepth is the shared test, so an unknown boundary
 * stays unknown instead of being subtracted.
 */
#include "core/geology/boreholes.h"

#include <algorithm>
#include <cmath>

#include "core/numerics/arrays.h"

namespace quor {

namespace {

template <typename T>
void spreadToPairs(std::vector<T>& list, size_t n) {
    // A list whose length is not n counts as already stepped and is only resized, so a second call
    // does not spread it again.
    if (list.size() != n) {
        list.resize(2 * n);
        return;
    }
    list.resize(2 * n);
    // Runs backwards so no entry is overwritten before it is read: n = 2, [a, b] resized to [a, b,
    // _, _] becomes [a, b, b, b] at i = 1, then [a, a, b, b] at i = 0.
    for (size_t i = n; i-- > 0;) {
        list[2 * i + 1] = list[i];
        list[2 * i] = list[i];
    }
}

template <typename T>
std::vector<T> everySecond(const std::vector<T>& list, size_t layers) {
    std::vector<T> out(layers);
    // Also bounded by the list's length, so entries past a short list keep their default (0 or
    // empty).
    for (size_t s = 0; s < layers && 2 * s < list.size(); ++s) out[s] = list[2 * s];
    return out;
}

}  // namespace

bool KnownDepth(double depth) { return std::isfinite(depth) && !IsMissing(depth); }

void DepthsToThicknesses(carotagedata& b) {
    b.thicknesses.resize(b.depths.size());
    for (size_t i = 0; i < b.depths.size(); ++i) {
        const double top = i == 0 ? 0.0 : b.depths[i - 1];
        b.thicknesses[i] = KnownDepth(top) && KnownDepth(b.depths[i]) ? b.depths[i] - top : NoValueMarker;
    }
}

double LastKnownDepth(const arofdoubleM& depths) {
    for (size_t i = depths.size(); i-- > 0;)
        if (KnownDepth(depths[i])) return depths[i];
    return NoValueMarker;
}

void LayersToStepped(carotagedata& b) {
    const size_t n = b.depths.size();
    b.curve.resize(2 * n);
    spreadToPairs(b.colors, n);
    spreadToPairs(b.patterns, n);
    spreadToPairs(b.captions, n);
    if (n == 0) return;
    // Only the depths (re) are set; resize kept the existing values (im) at their points. Depths
    // [2, 5] give curve depths 0, 2, 2, 5.
    b.curve[0].re = 0.0;
    for (size_t i = 1; i < n; ++i) {
        b.curve[2 * i - 1].re = b.depths[i - 1];
        b.curve[2 * i].re = b.depths[i - 1];
    }
    b.curve[2 * n - 1].re = b.depths[n - 1];
}

void SteppedToLayers(carotagedata& b) {
    const size_t layers = b.curve.size() / 2;
    b.depths.assign(layers, 0.0);
    for (size_t s = 0; s < layers; ++s) {
        // A boundary is given twice, as the bottom of layer s and as the top of layer s + 1; a
        // file may leave either out. The known one places the boundary.
        const double bottom = b.curve[2 * s + 1].re;
        const bool nextTop = s + 1 < layers && !KnownDepth(bottom) && KnownDepth(b.curve[2 * s + 2].re);
        b.depths[s] = nextTop ? b.curve[2 * s + 2].re : bottom;
    }
    b.colors = everySecond(b.colors, layers);
    b.patterns = everySecond(b.patterns, layers);
    b.captions = everySecond(b.captions, layers);
    DepthsToThicknesses(b);
}

void AddUniquePoint(arofcomplexM& points, complex point) {
    const bool taken =
        std::any_of(points.begin(), points.end(), [&](const complex& p) { return std::fabs(p.re - point.re) < 0.00001; });
    if (!taken) points.push_back(point);
}

}  // namespace quor
