/*
 * Places borehole records on a model section and prepares what is drawn from them. AttachBorehole
 * ties a record to its station column and surface, and BoreholeOnSection and
 * SetBoreholeColumnEdges decide whether and how wide it shows. PrepareBoreholeListRecords and
 * CompleteNormCurves build normCurve from CurveValuesToNorm, then shift it by the record's median
 * minus the mean median of its dataIndex. The drawing reads it through BoreholeDrawValues, scales
 * log curves to BoreholeDrawRange and asks BoreholeColumnRow row by row for column fills.
 */
#include "core/geology/boreholesection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <utility>

#include "core/geology/boreholes.h"
#include "core/numerics/arrayops.h"
#include "core/numerics/arrays.h"
#include "core/numerics/linalg.h"
#include "core/numerics/numtext.h"

namespace quor {

namespace {

// Mean of the robust means per data index (records without one take no part).
std::map<int32_t, double> meanMedians(const arcar& list) {
    // Sum and count per dataIndex; a record without a median adds nothing, so an index where none
    // has one gets no entry and normShift returns 0 for it.
    std::map<int32_t, std::pair<double, int>> sums;
    for (const carotagedata& b : list)
        if (!IsMissing(b.median)) {
            auto& [sum, n] = sums[b.dataIndex];
            sum += b.median;
            ++n;
        }
    std::map<int32_t, double> means;
    for (const auto& [index, s] : sums) means[index] = s.first / s.second;
    return means;
}

// The shift a record's values take by its norm mode (0 for mode 0 and without a median).
double normShift(const carotagedata& b, const std::map<int32_t, double>& means) {
    // Medians 3 and 5 of one dataIndex give mean 4: shifts -1 and 1, so both normed curves end
    // centred on the same level.
    if ((b.normMode != 1 && b.normMode != 2) || IsMissing(b.median)) return 0.0;
    const auto it = means.find(b.dataIndex);
    return it == means.end() ? 0.0 : b.median - it->second;
}

// A value the drawing can place: finite and not the missing-value marker.
bool isValue(double v) { return std::isfinite(v) && !IsMissing(v); }

}  // namespace

void AttachBorehole(carotagedata& b, const arofcomplexM& columnRanges, const std::vector<StationData>& line,
                    const arofcomplexM& topography) {
    // Reset first so a record whose x lies in no column does not keep the elevation of an earlier
    // attach.
    b.elevation = 0.0;
    const size_t n = std::min(columnRanges.size(), line.size());
    // Not stopped at the first match: each later column that also holds x overwrites, so the last
    // one wins where ranges overlap or touch.
    for (size_t j = 0; j < n; ++j) {
        const complex c = columnRanges[j];
        // The negated test also skips the column when x or a range end is NaN, as every comparison
        // with NaN is false.
        if (!(c.re <= b.x && b.x <= c.im)) continue;
        const StationData& st = line[j];
        // A station with no depths, or a missing first depth, gives its own elevation instead.
        b.elevation = st.depth.empty() || IsMissing(st.depth.front()) ? st.elevation : st.depth.front();
        b.stationIndex = static_cast<int32_t>(j);
        // Map coordinates given with the borehole are its own; the column's station only
        // stands in for a borehole that has none.
        if (!b.hasMapXY) {
            b.mapX = st.x;
            b.mapY = st.y;
        }
    }
    // Interpolation needs two points; a shorter topography falls back to the stations' surface.
    if (topography.size() >= 2) {
        b.topOffset = InterpolateInPairs(topography, b.x);
    } else if (!line.empty()) {
        arofcomplexM surface;
        surface.reserve(line.size());
        for (const StationData& st : line) surface.push_back({st.linePos, st.elevation});
        // The surface along the line, whatever order the stations stand in.
        std::stable_sort(surface.begin(), surface.end(), [](complex a, complex c) { return a.re < c.re; });
        b.topOffset = InterpolateInPairs(surface, b.x);
    } else {
        b.topOffset = 0.0;
    }
}

bool BoreholeOnSection(const carotagedata& b, int currentLine, double xMin, double xMax) {
    if (b.lineIndex != -1 && (b.lineIndex < 0 || b.lineIndex != currentLine)) return false;
    return xMin <= b.x && b.x <= xMax;
}

double BoreholeTopDepth(const carotagedata& b, int displayMode) { return displayMode == 0 ? b.elevation : b.topOffset; }

void SetBoreholeColumnEdges(carotagedata& b, double xMin, double xMax) {
    // A half-width: widthPercent 10 on a section from 0 to 200 gives half = 20, a column from x -
    // 20 to x + 20.
    const double half = std::abs(xMax - xMin) * b.widthPercent / 100.0;
    b.columnLeft = b.x - half;
    b.columnRight = b.x + half;
}

std::array<double, 2> BoreholeDrawRange(const arcar& list, size_t index, int currentLine, double xMin, double xMax) {
    const carotagedata& b = list[index];
    std::array<double, 2> r = b.valueRange;
    // Columns and curves normed by mode 2 keep their own range.
    if (b.kind != 0 || (b.normMode != 0 && b.normMode != 1)) return r;
    for (size_t j = 0; j < list.size(); ++j) {
        const carotagedata& o = list[j];
        // Only log curves share a scale: a column's values (layer codes, a model's resistivity)
        // are no measure of the curve.
        if (j == index || o.kind != 0 || o.dataIndex != b.dataIndex) continue;
        if (!BoreholeOnSection(o, currentLine, xMin, xMax)) continue;
        if (!(o.valueRange[0] <= o.valueRange[1])) continue;  // a curve without a value
        // std::min / std::max keep the first argument against a NaN end.
        r[0] = std::min(r[0], o.valueRange[0]);
        r[1] = std::max(r[1], o.valueRange[1]);
    }
    return r;
}

const arofcomplexM& BoreholeDrawValues(const carotagedata& b) {
    // Only the sizes are compared; a normCurve of the curve's length is read point for point in
    // its place.
    return b.normCurve.size() == b.curve.size() ? b.normCurve : b.curve;
}

arofcomplexM LogCurvePoints(const carotagedata& b, double lo, double hi, double top) {
    const arofcomplexM& values = BoreholeDrawValues(b);
    const double width = std::abs(b.columnRight - b.columnLeft);
    // A zero, reversed or infinite width would make the division meaningless, so every point is
    // then put on the axis.
    const bool scaled = hi > lo && std::isfinite(hi - lo);
    // NoValueMarker is checked apart from finiteness, because the marker itself is a finite
    // number.
    const bool turned = b.angle != 0.0 && b.angle != NoValueMarker && std::isfinite(b.angle);
    const double a = b.angle * std::numbers::pi / 180.0;
    const double c = turned ? std::cos(a) : 1.0, s = turned ? std::sin(a) : 0.0;
    arofcomplexM points;
    points.reserve(values.size() + 3);
    for (const complex& p : values) {
        const double d = p.re;
        const double h = scaled ? b.columnLeft + width * (p.im - lo) / (hi - lo) : b.x;
        if (!turned) {
            points.push_back({h, d + top});
        } else {
            const double r = h - b.x;
            // Rotation of (r, d) about (x, top), r the offset from the axis and d the depth: at 90
            // degrees c = 0, s = 1, so r = 0, d = 10 lands at (x - 10, top).
            points.push_back({r * c - d * s + b.x, r * s + d * c + top});
        }
    }
    // A single point is not closed; an outline needs two points or more.
    if (turned && points.size() > 1) {
        const double last = values.back().re, first = values.front().re;
        points.push_back({-last * s + b.x, last * c + top});
        points.push_back({-first * s + b.x, first * c + top});
        points.push_back(points.front());
    }
    return points;
}

int BoreholeIntervalAt(const carotagedata& b, double z) {
    // An interval with an unknown end has no known extent: it holds no depth.
    for (size_t i = 0; i + 1 < b.curve.size(); ++i)
        if (KnownDepth(b.curve[i].re) && KnownDepth(b.curve[i + 1].re) && b.curve[i].re <= z && z <= b.curve[i + 1].re)
            return static_cast<int>(i);
    return -1;
}

bool BoreholeKnownSpan(const carotagedata& b, double& top, double& bottom) {
    // Both start as the marker; the first known depth sets top and every known one moves bottom,
    // so bottom is the last known depth in curve order, not the largest.
    top = bottom = NoValueMarker;
    for (const complex& p : b.curve)
        if (KnownDepth(p.re)) {
            if (!KnownDepth(top)) top = p.re;
            bottom = p.re;
        }
    return KnownDepth(top);
}

BoreholeRowFill BoreholeColumnRow(const carotagedata& b, double z) {
    BoreholeRowFill f;
    const int k = BoreholeIntervalAt(b, z);
    if (k < 0) return f;
    f.inside = true;
    const size_t i = static_cast<size_t>(k);
    const double d1 = b.curve[i].re, d2 = b.curve[i + 1].re;
    // Codes are interpolated linearly and rounded; both points of a stepped layer carry the same
    // code, so inside a layer the code is exact. A missing first entry reads 0, a missing second
    // repeats the first.
    if (b.kind == 2) {
        auto at = [&](const arofintM& list) {
            const double v1 = i < list.size() ? list[i] : 0.0;
            const double v2 = i + 1 < list.size() ? list[i + 1] : v1;
            return RoundToInt(InterpolateLinear(z, d1, d2, v1, v2));
        };
        f.color = std::max(0, at(b.colors));
        f.pattern = at(b.patterns);
    } else if (b.kind == 3) {
        const arofcomplexM& values = BoreholeDrawValues(b);
        // A missing value (a layer without resistivity) has no colour: the row shows nothing.
        if (!isValue(values[i].im) || !isValue(values[i + 1].im)) return BoreholeRowFill{};
        const double v = InterpolateLinear(z, d1, d2, values[i].im, values[i + 1].im);
        // With logScale a column stores logarithms, so the exponential gives the value back: a
        // stored 2.302585 shows as 10.
        f.value = b.logScale ? std::exp(v) : v;
        f.pattern = 0;
    }
    return f;
}

std::string BoreholeLayerHint(const carotagedata& b, int interval) {
    // Checks both the captions and the curve, since the thickness reads curve[i + 1].
    if (interval < 0 || static_cast<size_t>(interval) >= b.captions.size() || static_cast<size_t>(interval) + 1 >= b.curve.size())
        return {};
    const size_t i = static_cast<size_t>(interval);
    const double d1 = b.curve[i].re, d2 = b.curve[i + 1].re;
    return b.captions[i] + " H = " + FloatToTextDigits(0, true, KnownDepth(d1) && KnownDepth(d2) ? d2 - d1 : NoValueMarker);
}

arofcomplexM CurveValuesToNorm(const carotagedata& b) {
    arofcomplexM values = b.curve;
    if (b.kind != 0) return values;
    // NaN rather than dropping the point keeps normCurve as long as curve, which
    // BoreholeDrawValues requires.
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    for (complex& p : values) {
        if (IsMissing(p.im))
            p.im = none;
        else if (b.logScale)
            p.im = p.im > 0.0 ? std::log(p.im) : none;
        // Tested after the logarithm, so a value whose logarithm is not finite, or one beyond the
        // open limits, also becomes NaN.
        if (!LogValueScalable(p.im)) p.im = none;
    }
    return values;
}

bool LogValueScalable(double v) { return std::isfinite(v) && !IsMissing(v) && std::fabs(v) < OpenLimit; }

void PrepareBoreholeListRecords(arcar& list) {
    for (carotagedata& b : list) {
        // Reversed sentinels let the first value set both ends; with no value the range stays
        // reversed, which BoreholeDrawRange reads as a curve without a value.
        b.valueRange = {1e19, -1e19};
        b.normCurve = CurveValuesToNorm(b);
        arofdoubleM values;
        values.reserve(b.normCurve.size());
        for (const complex& p : b.normCurve) {
            if (!isValue(p.im)) continue;
            b.valueRange[0] = std::min(b.valueRange[0], p.im);
            b.valueRange[1] = std::max(b.valueRange[1], p.im);
            values.push_back(p.im);
        }
        // The median is taken from the unshifted values; the shift itself needs every record's
        // median first.
        b.median = RobustMean(values);
    }
    // A second pass is needed because the mean of a dataIndex depends on the medians of all its
    // records.
    const std::map<int32_t, double> means = meanMedians(list);
    for (carotagedata& b : list) {
        const double shift = normShift(b, means);
        // NaN points stay NaN; a reversed empty range is shifted too and stays reversed.
        for (complex& p : b.normCurve) p.im -= shift;
        b.valueRange[0] -= shift;
        b.valueRange[1] -= shift;
    }
}

void CompleteNormCurves(arcar& list) {
    // The stored medians are used, not recomputed, so the shift follows the same rule as when the
    // records were prepared.
    const std::map<int32_t, double> means = meanMedians(list);
    for (carotagedata& b : list) {
        // A record whose normCurve already matches its curve is left untouched, range included.
        if (b.normCurve.size() == b.curve.size()) continue;
        const double shift = normShift(b, means);
        b.normCurve = CurveValuesToNorm(b);
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (complex& p : b.normCurve) {
            const bool value = isValue(p.im);
            p.im -= shift;
            // The value is tested before the shift: a marker moved by a nonzero shift would no
            // longer be recognised and would enter the range.
            if (!value || !std::isfinite(p.im)) continue;
            lo = std::min(lo, p.im);
            hi = std::max(hi, p.im);
        }
        // The range is that of the values drawn, whichever rule normed them before.
        if (lo <= hi) b.valueRange = {lo, hi};
    }
}

}  // namespace quor
