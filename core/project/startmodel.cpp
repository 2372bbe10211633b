/*
 * Builds a station's start layer model from its first observed curve and keeps the model arrays in
 * step. BuildStartModels takes the usable kind-0 points through ReadStartCurve and places layer
 * boundaries either at the turns of the scaled, smoothed curve or by a growing thickness. It then
 * fills each used parameter kind from data or initial values, derives depths from the boundaries,
 * and sets fixed flags and limits from the global defaults. SetModelLayerCount sizes every array
 * before values are written into it.
 */
#include "core/project/startmodel.h"

#include <algorithm>
#include <cmath>

#include "core/project/model_globals.h"
#include "core/numerics/arrayops.h"

namespace quor {


namespace {

template <class T>
void resizeTo(std::vector<T>& a, int n, T fill = T{}) {
    a.resize(static_cast<size_t>(std::max(0, n)), fill);
}

// Applies the display scale of a data kind to curve values.
arofdoubleM toScale(const arofdoubleM& ys, int scale, double threshold) {
    // Scale 0 is the natural log and scale 2 is bi-logarithmic about the threshold; any other
    // scale leaves values as they are. fromScale inverts each case.
    switch (scale) {
        case 0: return LnArray(ys);
        case 2: {
            arofdoubleM r(ys.size());
            for (size_t i = 0; i < ys.size(); ++i) r[i] = ValueToBiLog(ys[i], threshold);
            return r;
        }
        default: return ys;
    }
}

arofdoubleM fromScale(const arofdoubleM& vs, int scale, double threshold) {
    switch (scale) {
        case 0: return ExpArray(vs);
        case 2: {
            arofdoubleM r(vs.size());
            for (size_t i = 0; i < vs.size(); ++i) r[i] = BiLogToValue(vs[i], threshold);
            return r;
        }
        default: return vs;
    }
}

// Moves local maxima up and local minima down by the factor f, so that the start model
// shows more contrast than the smooth apparent curve.
arofdoubleM addContrast(const arofdoubleM& c, double f) {
    // Comparisons read the original c, so a changed point never affects its neighbours, and equal
    // neighbours leave a point as it is. E.g. c = {2, 5, 3}, f = 2 gives {1, 10, 1.5}.
    arofdoubleM r = c;
    const size_t n = c.size();
    if (n < 2) return r;
    for (size_t i = 1; i + 1 < n; ++i) {
        if (c[i - 1] < c[i] && c[i + 1] < c[i]) r[i] = c[i] * f;
        else if (c[i - 1] > c[i] && c[i + 1] > c[i]) r[i] = c[i] / f;
    }
    // Each end point is pushed away from its only neighbour: up when above it, down when below it.
    if (c[0] > c[1]) r[0] = c[0] * f;
    else if (c[0] < c[1]) r[0] = c[0] / f;
    if (c[n - 2] < c[n - 1]) r[n - 1] = c[n - 1] * f;
    else if (c[n - 2] > c[n - 1]) r[n - 1] = c[n - 1] / f;
    return r;
}

}  // namespace

void SetModelLayerCount(StationData& s, int n) {
    n = std::max(1, n);
    for (int k = 0; k < 2; ++k) {
        resizeTo(s.params[k], n);
        resizeTo(s.paramLimits[k], n);
        resizeTo(s.paramRanges[k], n);
        resizeTo(s.paramFixed[k], n, false);
    }
    resizeTo(s.thickness, n - 1);
    resizeTo(s.thicknessLimits, n - 1);
    resizeTo(s.thicknessRanges, n - 1);
    resizeTo(s.thicknessFixed, n - 1, false);
    resizeTo(s.depth, n);
    resizeTo(s.depthLimits, n);
    resizeTo(s.depthRanges, n);
    resizeTo(s.depthFixed, n, false);
    // n is at least 1 here, so depth[0] exists; every call resets it to the elevation.
    s.depth[0] = s.elevation;
}

void DepthsFromThicknesses(LayerModel& m, double elevation) {
    // E.g. elevation 0 and thicknesses {1, 2} give depths {0, 1, 3}.
    m.depth.assign(m.thickness.size() + 1, 0.0);
    m.depth[0] = elevation;
    for (size_t i = 0; i < m.thickness.size(); ++i) m.depth[i + 1] = m.depth[i] + m.thickness[i];
}

void DepthsFromThicknesses(StationData& s) { DepthsFromThicknesses(s.model(), s.elevation); }

void ThicknessesFromDepths(LayerModel& m) {
    const size_t n = m.depth.empty() ? 0 : m.depth.size() - 1;
    m.thickness.assign(n, 0.0);
    for (size_t i = 0; i < n; ++i) m.thickness[i] = m.depth[i + 1] - m.depth[i];
}

void ThicknessesFromDepths(StationData& s) { ThicknessesFromDepths(s.model()); }

void ReadStartCurve(const StationData& s, int kind, arofdoubleM& xs, arofdoubleM& ys) {
    xs.clear();
    ys.clear();
    // An invalid kind becomes 0. A kind the station lacks falls back to the first kind it has, and
    // stays as it is when the station has neither.
    if (kind < 0 || kind > 1) kind = 0;
    if (!s.hasDataKind[static_cast<size_t>(kind)]) {
        if (s.hasDataKind[0]) kind = 0;
        else if (s.hasDataKind[1]) kind = 1;
    }
    const auto& curves = s.observed[static_cast<size_t>(kind)];
    if (curves.empty()) return;
    const arofdoubleM& curve = curves[0];
    const size_t m = std::min(curve.size(), s.spacings.size());
    const double lo = dataMinAllowed[static_cast<size_t>(kind)];
    const double hi = dataMaxAllowed[static_cast<size_t>(kind)];
    for (size_t i = 0; i < m; ++i) {
        const double v = curve[i];
        // The negated range test also drops NaN values.
        if (IsMissing(v) || !(lo <= v && v <= hi)) continue;
        // Kept spacings must grow strictly: spacings {1, 2, 2, 3} keep 1, 2 and 3.
        if (!xs.empty() && !(s.spacings[i] > xs.back())) continue;
        // Spacings are taken as logarithms later; a spacing that is not positive is unusable.
        if (!(s.spacings[i] > 0.0) || !std::isfinite(s.spacings[i])) continue;
        xs.push_back(s.spacings[i]);
        ys.push_back(v);
    }
}

void BuildStartModels(StationData& s, int fieldCurveIndex, int divideType, int paramType, int dimensionType,
                      int dimensionIndex, int layerCount, double thicknessFactor, double paramFactor) {
    (void)fieldCurveIndex;  // always the first curve
    (void)dimensionType;
    (void)dimensionIndex;
    if (divideType > 1 || divideType < 0) divideType = 0;
    layerCount = std::clamp(layerCount, 1, MaxStartLayerCount);

    // Resetting to one layer first means later counts grow from a single layer of the previous
    // model.
    SetModelLayerCount(s, 1);
    arofdoubleM xs, ys;
    ReadStartCurve(s, 0, xs, ys);
    const size_t m = xs.size();

    arofdoubleM b;  // boundary abscissae, one per layer
    bool twoPoint = false;
    // With one usable point or none, no turns can be found, so layering falls back to the
    // thickness factor.
    if (m <= 1) divideType = 1;
    // Two points give two layers bounded at both spacings. twoPoint skips both dividing branches
    // and leads to the depth step below.
    if (m == 2) {
        b = xs;
        SetModelLayerCount(s, 2);
        twoPoint = true;
    } else if (divideType == 0) {
        arofdoubleM y = toScale(ys, dataScale[0], s.logThreshold[0]);
        // A curve with more turns than layers is smoothed until it has few enough. The run
        // list always holds its two ends, so at least two layers are needed; a pass that
        // changes nothing (a curve that smoothing cannot flatten further) ends the loop too.
        // The passes count the runs and smooth into a second array; the list is made once.
        const size_t maxRuns = static_cast<size_t>(std::max(layerCount, MinStartLayerCount));
        if (CountMonotonicRuns(y) > maxRuns) {
            arofdoubleM smoothed;
            do {
                SmoothArrayInto(y, 6, smoothed);
                if (smoothed == y) break;
                y.swap(smoothed);
            } while (CountMonotonicRuns(y) > maxRuns);
        }
        const arofintM runs = FindMonotonicRuns(y);
        SelectByIndices(xs, runs, b);
        SetModelLayerCount(s, static_cast<int>(runs.size()));
    }
    if (!twoPoint && divideType == 1) {
        // E.g. an initial thickness of 1 and factor 2 with 4 layers give thicknesses {1, 2, 4} and
        // depths elevation + {0, 1, 3, 7}. b stays empty on this path.
        SetModelLayerCount(s, layerCount);
        for (size_t i = 0; i < s.thickness.size(); ++i)
            s.thickness[i] = i == 0 ? thicknessinitialValue : s.thickness[i - 1] * thicknessFactor;
        DepthsFromThicknesses(s);
    }
    const arofdoubleM lb = LnArray(b);
    const size_t n = s.depth.size();

    for (size_t k = 0; k < 2; ++k) {
        if (!s.hasParamKind[k]) continue;
        arofdoubleM& p = s.params[k];
        const double initial = parametersInitialValues[k];
        const int d = paramDataKind[k];
        // Values come from the data only when layering at the curve's turns, paramType is not 1
        // and the station has the kind's data kind. Otherwise, or when that curve has no usable
        // points, every layer takes the initial value.
        const bool fromData = divideType == 0 && paramType != 1 && d >= 0 && d <= 1 &&
                              s.hasDataKind[static_cast<size_t>(d)];
        arofdoubleM xd, yd;
        if (fromData) ReadStartCurve(s, d, xd, yd);
        if (!fromData || yd.empty()) {
            p.assign(n, initial);
            continue;
        }
        const int scale = dataScale[static_cast<size_t>(d)];
        const double threshold = s.logThreshold[static_cast<size_t>(d)];
        xd = LnArray(xd);
        yd = toScale(yd, scale, threshold);
        // Interpolated values are clamped to the bounds of the scaled data, so the spline cannot
        // leave the measured range.
        const double lo = MinPositiveValue(yd, 0);
        const double hi = MaxPositiveValue(yd, 0);
        arofdoubleM v = SplineInterpolateArray(lb, xd, yd);
        for (double& x : v) {
            if (x < lo) x = lo;
            if (x > hi) x = hi;
        }
        p = fromScale(v, scale, threshold);
        for (double& x : p) {
            if (x <= paramMinAllowed[k]) x = paramMinAllowed[k];
            if (x >= paramMaxAllowed[k]) x = paramMaxAllowed[k];
        }
        // Parameter type 2 keeps the interpolated values without the contrast step.
        if (paramType != 2) p = addContrast(p, paramFactor);
    }

    // Each inner boundary depth is the elevation plus the geometric mean of adjacent boundary
    // spacings, and the thicknesses are then scaled. E.g. elevation 0 and boundaries {4, 9, 16}
    // give depths {0, 6, 12}; with factor 1.5 the thicknesses become {9, 9} and the depths {0, 9,
    // 18}.
    if (divideType == 0 || twoPoint) {
        s.depth.assign(lb.size(), 0.0);
        s.depth[0] = s.elevation;
        // The geometric mean in extended precision, so that e.g. 4 and 9 give exactly 6.
        for (size_t j = 0; j + 1 < lb.size(); ++j)
            s.depth[j + 1] = s.elevation + static_cast<double>(std::exp((static_cast<long double>(lb[j]) + lb[j + 1]) / 2));
        ThicknessesFromDepths(s);
        for (double& t : s.thickness) t *= thicknessFactor;
        DepthsFromThicknesses(s);
    }

    // A fixed parameter gets limits pinned to its own value; a free one has its limits and ranges
    // cleared.
    for (size_t k = 0; k < 2; ++k) {
        if (!s.hasParamKind[k]) continue;
        for (size_t i = 0; i < s.params[k].size(); ++i) {
            s.paramFixed[k][i] = defaultFixed[k];
            if (defaultFixed[k]) {
                s.paramLimits[k][i] = {s.params[k][i], s.params[k][i]};
            } else {
                s.paramLimits[k][i] = {};
                s.paramRanges[k][i] = {};
            }
        }
    }
    // Thicknesses follow the third default flag. The depth limit of each boundary below the top is
    // cleared, while the top depth's limit is left alone.
    for (size_t i = 0; i < s.thickness.size(); ++i) {
        s.thicknessFixed[i] = defaultFixed[2];
        s.depthLimits[i + 1] = {};
        if (defaultFixed[2]) {
            s.thicknessLimits[i] = {s.thickness[i], s.thickness[i]};
        } else {
            s.thicknessLimits[i] = {};
            s.thicknessRanges[i] = {};
        }
    }
}

void BuildDefaultStartModel(StationData& s, int layerCount) {
    BuildStartModels(s, ForwardModelDefaultFieldCurveIndex, ForwardModelDefaultDivideType,
                     ForwardModelDefaultParamType, ForwardModelDefaultDimensionType,
                     ForwardModelDefaultDimensionIndex, layerCount < 0 ? ForwardModelDefaultLayer_numb : layerCount,
                     ForwardModelDefaultThicknessKoeff, ForwardModelDefaultParamKoeff);
}

}  // namespace quor
