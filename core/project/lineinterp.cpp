/*
 * Fills in a station's model by interpolating between two other stations along the line, and finds
 * the runs of poorly fitting stations that have a good station on each side.
 * InterpolateStationModel builds every new parameter value and thickness into local arrays before
 * it touches the target. Only then does it set the layer count, store the arrays and derive the
 * depths. BadStationRuns makes one scan over the misfits.
 */
#include "core/project/lineinterp.h"

#include <algorithm>
#include <cmath>

#include "core/numerics/arrayops.h"
#include "core/project/startmodel.h"
#include "core/settings/settings.h"

namespace quor {

namespace {

// Value of layer k, or of the last layer when there are fewer; NaN when there is none.
double layerValue(const arofdoubleM& values, size_t k) {
    // An empty list gives NaN, which the caller reads as "no values".
    if (values.empty()) return std::nan("");
    return values[std::min(k, values.size() - 1)];
}

}  // namespace

void InterpolateStationModel(StationData& target, const StationData& a, const StationData& b) {
    const int layers = static_cast<int>(std::max(a.depth.size(), b.depth.size()));
    if (layers < 1) return;
    const double x = target.linePos, xa = a.linePos, xb = b.linePos;
    // Computed before the target changes: a or b may be the target's own copy.
    PerKind<arofdoubleM> params;
    for (size_t j = 0; j < 2; ++j) {
        // Any scale other than 1 interpolates through logarithms.
        const bool logarithmic = paramScale[j] != 1;
        params[j].assign(static_cast<size_t>(layers), 0.0);
        for (size_t k = 0; k < static_cast<size_t>(layers); ++k) {
            double va = layerValue(a.params[j], k), vb = layerValue(b.params[j], k);
            // A station without values of the parameter: the other one's value throughout.
            if (std::isnan(va)) va = vb;
            if (std::isnan(vb)) vb = va;
            // Neither station has a value: the layer keeps the 0.0 it was given.
            if (std::isnan(va)) continue;
            // Logarithms need both values positive; otherwise the interpolation is linear. At the
            // midpoint, 10 and 1000 give 100 here rather than 505.
            if (logarithmic && va > 0 && vb > 0)
                params[j][k] = std::exp(InterpolateLinear(x, xa, xb, std::log(va), std::log(vb)));
            else
                params[j][k] = InterpolateLinear(x, xa, xb, va, vb);
        }
    }
    // One thickness fewer than layers.
    arofdoubleM thickness(static_cast<size_t>(layers - 1), 0.0);
    for (size_t k = 0; k < thickness.size(); ++k) {
        const double ta = k < a.thickness.size() ? a.thickness[k] : 0.0;
        const double tb = k < b.thickness.size() ? b.thickness[k] : 0.0;
        // A zero or missing thickness takes the other station's: ta = 0 and tb = 5 give 5.
        thickness[k] = ta != 0.0 && tb != 0.0 ? InterpolateLinear(x, xa, xb, ta, tb) : std::max(ta, tb);
    }
    SetModelLayerCount(target, layers);
    target.params = params;
    target.thickness = thickness;
    // The depths are derived last, from the thicknesses just stored.
    DepthsFromThicknesses(target);
}

std::vector<std::pair<int, int>> BadStationRuns(const std::vector<double>& misfits, double threshold) {
    std::vector<std::pair<int, int>> runs;
    const int n = static_cast<int>(misfits.size());
    // A misfit equal to the threshold counts as good.
    auto bad = [&](int i) { return misfits[static_cast<size_t>(i)] > threshold; };
    int i = 0;
    while (i < n) {
        if (!bad(i)) {
            ++i;
            continue;
        }
        int end = i;
        while (end < n && bad(end)) ++end;
        // A run that touches either end is dropped. Example: misfits {1, 5, 6, 1} with threshold 2
        // give the pair (0, 3), while {5, 1} gives none.
        if (i > 0 && end < n) runs.emplace_back(i - 1, end);
        i = end;
    }
    return runs;
}

}  // namespace quor
