// Lin-log axes and the automatic axis ranges: the transform, its label and tick values, the
// range computation that runs before every drawing, its preview, panning and the equal-scale
// adjustment. Pure functions over the axis look and a small state record, so the chart layer
// and the tests share one implementation.
#pragma once

#include <vector>

#include "core/looks/chartlook.h"

namespace quor {

// ---- the transform ----
// sign(x) · log10(|x| / c + 1): 0 at 0, ±1 at ±9c, about one per decade far from zero.
double LinLogForward(double c, double x);
// sign(y) · (10^|y| − 1) · c, the inverse of LinLogForward.
double LinLogInverse(double c, double y);
// The signed power of ten nearest (in decades, half to even) to the value d transformed units
// above x; 0 when that value is 0 or lies inside the zone (6c > its magnitude). d = 0 rounds x,
// d = ±1 gives the next label value up or down.
double LinLogStepValue(double c, double d, double x);

// Ceiling and floor that take an x within 1e-10 of a whole number as that whole number.
double CeilT(double x);
double FloorT(double x);

// ---- the ranges the chart component draws ----
// Its axes take no range whose ends or span reach 1e250 (nor a span of 1e-280 or less); they
// keep their old range instead, which would show another project's positions.
constexpr double DrawableAxisBound = 1e250;
constexpr double DrawableAxisSpan = 1e-280;
// Brings [lo, hi] (either order; the order is kept) to the widest range within those bounds
// over the given one: ends clamped, a span too wide narrowed about the part nearest zero, an
// end so near zero that the other end divided by it overflows made zero. A degenerate range
// stays degenerate; NaN stays.
void ClampToDrawableRange(double& lo, double& hi);

// ---- state the range computation keeps on an axis ----
struct AxisRangeState {
    bool holdRange = false;     // set by the owning view: the computation changes nothing
    bool linLogActive = false;  // the log axis maps with the lin-log transform
    double linLogZone = 1;      // zone constant c
    double lastMinimum = 0;     // limits of the last computation
    double lastMaximum = 0;
    bool equalScale = false;    // the axis takes part in the equal-scale adjustment
};

// What the chart knows about the axis at the time of the computation.
struct AxisRangeContext {
    bool zoomed = false;   // a zoom or scroll by mouse is in effect (scales saved, not restored)
    bool hasData = false;  // the automatic range below is valid
    double dataMinimum = 0;
    double dataMaximum = 0;
};

// The range computation: data limits on automatic sides, stored limits, lin-log state,
// rounding, the axis' Minimum/Maximum, the lin-log zone and the last limits. Nothing happens
// under holdRange. A non-positive minDecade with minDecadeOn is replaced in the look.
void ComputeRange(AxisLook& look, AxisRangeState& state, const AxisRangeContext& ctx);
// The same computation on copies of the limits: whether it would give limits other than the
// last ones. Updates the lin-log state, the zone and a non-positive minDecade like the real
// computation; false under holdRange.
bool RangeWouldChange(AxisLook& look, AxisRangeState& state, const AxisRangeContext& ctx);

// Whether the axis maps with the lin-log transform now.
inline bool LinLogMapping(const AxisLook& look, const AxisRangeState& state) {
    return look.logarithmic && state.linLogActive;
}

// ---- labels and ticks of a lin-log axis ----
// Label values from the minimum up to the maximum: 0 and ±10^j outside the zone, in order.
// With every > 1 only each every-th value of the sequence is kept (wider label spacing).
std::vector<double> LinLogLabelValues(double c, double minimum, double maximum, int every = 1);
// Minor ticks within [minimum, maximum]: minorCount ticks evenly between neighbouring label
// values, with the intervals below the first and above the last label included.
std::vector<double> LinLogMinorTicks(double c, double minimum, double maximum, int minorCount, int every = 1);
// New limit after panning by delta transformed units.
inline double LinLogPan(double c, double limit, double delta) {
    return LinLogInverse(c, LinLogForward(c, limit) + delta);
}

// ---- equal scales ----
struct EqualScaleAxis {
    bool set = false;           // equalScale
    bool logarithmic = false;
    bool visible = true;
    double minimum = 0;
    double maximum = 0;
    double length = 0;          // pixels along the axis in the laid-out plot
    double increment = 0;       // label increment (the computed one when the look gives none)
    bool incrementChanged = false;
};
struct EqualScaleAxes {
    EqualScaleAxis left, right, top, bottom;
};
// Range per pixel: of the limits on a linear axis, of their natural logarithms on a log one;
// NaN when it cannot be formed (length 0, non-positive limit on a log axis).
double AxisScale(const EqualScaleAxis& a);
// The adjustment in its four cases; returns the case applied (1..4) or 0.
int ApplyEqualScales(EqualScaleAxes& axes);

}  // namespace quor
