#include "ui/chart/linlog.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quor {

namespace {

constexpr double kTolerance = 1e-10;

double signOf(double x) { return x >= 0 ? 1.0 : -1.0; }

double pow10(double k) { return std::pow(10.0, k); }

// Half to even, as the rest of the program rounds.
double roundEven(double x) { return std::nearbyint(x); }

double logBase(double b, double x) { return b == 10 ? std::log10(x) : std::log(x) / std::log(b); }

// b^k for a rounded limit, kept a finite positive number: a power past the largest double is
// the largest power below it, one below the smallest positive double the smallest power above
// it (the limits of data up to 1.7e308 are 1e308, not +Inf).
double finitePower(double b, double k) {
    double r = std::pow(b, k);
    if (std::isfinite(r) && r > 0) return r;
    if (!(b > 1)) return r;
    const double lnb = std::log(b);
    if (!std::isfinite(r)) {
        k = std::floor(std::log(std::numeric_limits<double>::max()) / lnb);
        for (int i = 0; i < 4 && !std::isfinite(r = std::pow(b, k)); ++i) k -= 1;
    } else {
        k = std::ceil(std::log(std::numeric_limits<double>::denorm_min()) / lnb);
        for (int i = 0; i < 4 && !((r = std::pow(b, k)) > 0); ++i) k += 1;
    }
    return r;
}

// Steps 2 to 6 and 8 of the range computation on copies of the limits. Returns false under
// holdRange (nothing computed).
bool computeLimits(AxisLook& look, AxisRangeState& state, const AxisRangeContext& ctx, double& lo, double& hi) {
    if (state.holdRange) return false;
    lo = look.minimum;
    hi = look.maximum;
    if (ctx.zoomed) return true;  // the zoomed scales stand; lin-log state and zone stay as they were

    const bool autoMin = look.automatic || look.automaticMinimum;
    const bool autoMax = look.automatic || look.automaticMaximum;
    if (ctx.hasData) {
        if (autoMax) hi = ctx.dataMaximum;
        if (autoMin) lo = ctx.dataMinimum;
    }
    if (look.useStoredLimits) {
        if (autoMin) lo = look.storedMinimum;
        if (autoMax) hi = look.storedMaximum;
    }

    // An empty logarithmic axis without positive limits of its own shows one decade: its stored
    // limits when they are positive, otherwise 1 to 10 (never a lin-log range around 0).
    if (look.logarithmic && !ctx.hasData && !(lo > 0 && hi > 0 && std::isfinite(lo) && std::isfinite(hi))) {
        if (look.storedMinimum > 0 && look.storedMaximum > look.storedMinimum && std::isfinite(look.storedMaximum)) {
            lo = look.storedMinimum;
            hi = look.storedMaximum;
        } else {
            lo = 1;
            hi = 10;
        }
    }
    if (look.logarithmic) state.linLogActive = std::min(lo, hi) <= 0;

    if (look.roundedLimits) {
        if (!look.logarithmic) {
            if (look.increment > 0) {
                hi = CeilT(hi / look.increment) * look.increment;
                lo = FloorT(lo / look.increment) * look.increment;
            }
        } else if (state.linLogActive) {
            if (hi > 0) hi = finitePower(10, CeilT(std::log10(hi)));
            else if (hi < 0) hi = -finitePower(10, FloorT(std::log10(-hi)));
            if (lo > 0) lo = finitePower(10, FloorT(std::log10(lo)));
            else if (lo < 0) lo = -finitePower(10, CeilT(std::log10(-lo)));
        } else {
            const double b = look.logarithmicBase;
            // Only a proper base and limits that have a logarithm can be rounded.
            if (b > 0 && b != 1 && std::isfinite(b) && hi != 0 && lo != 0) {
                hi = finitePower(b, CeilT(logBase(b, std::fabs(hi))));
                lo = finitePower(b, FloorT(logBase(b, std::fabs(lo))));
                if (hi == lo) {
                    // One power apart; at an end of the doubles the other side moves.
                    const double up = hi * b, down = lo / b;
                    if (std::isfinite(up)) hi = up;
                    if (down > 0) lo = down;
                }
            }
        }
    }
    // A linear axis takes the widest range the chart draws over these limits.
    if (!look.logarithmic) ClampToDrawableRange(lo, hi);

    if (state.linLogActive) {
        const double m = std::max(std::fabs(lo), std::fabs(hi));
        if (m == 0 || !std::isfinite(m)) {
            state.linLogZone = 1;
        } else {
            double k;
            if (look.minDecadeOn) {
                if (!(look.minDecade > 0)) look.minDecade = m / 100;
                k = look.minDecade > m ? FloorT(std::log10(look.minDecade)) : roundEven(std::log10(look.minDecade));
            } else if (hi < 0) {
                k = roundEven(std::log10(std::fabs(hi) * 0.00001));
            } else {
                k = roundEven(std::log10(m)) - look.decadeShift;
            }
            state.linLogZone = pow10(k) / 9;
        }
    }
    return true;
}

}  // namespace

void ClampToDrawableRange(double& lo, double& hi) {
    if (std::isnan(lo) || std::isnan(hi)) return;
    const bool swapped = lo > hi;
    double a = std::min(lo, hi), b = std::max(lo, hi);
    // Strictly inside: the chart refuses an end or a span of the bound itself.
    constexpr double bound = DrawableAxisBound * (1 - 1e-12);
    a = std::clamp(a, -bound, bound);
    b = std::clamp(b, -bound, bound);
    if (b - a > bound) {
        // Too wide to draw: the part nearest zero, where positions start.
        const double centre = std::clamp(0.0, a + bound / 2, b - bound / 2);
        a = centre - bound / 2;
        b = centre + bound / 2;
    }
    if (a > 0 && !std::isfinite(b / a)) a = 0;
    if (b < 0 && !std::isfinite(a / b)) b = 0;
    lo = swapped ? b : a;
    hi = swapped ? a : b;
}

double LinLogForward(double c, double x) { return signOf(x) * std::log10(std::fabs(x) / c + 1); }

double LinLogInverse(double c, double y) { return signOf(y) * (std::pow(10.0, std::fabs(y)) - 1) * c; }

double LinLogStepValue(double c, double d, double x) {
    const double v = LinLogInverse(c, LinLogForward(c, x) + d);
    if (v == 0) return 0;
    const double r = signOf(v) * pow10(roundEven(std::log10(std::fabs(v))));
    return 6 * c > std::fabs(r) ? 0 : r;
}

double CeilT(double x) {
    const double r = std::nearbyint(x);
    if (std::fabs(x - r) <= kTolerance) return r;
    return std::ceil(x);
}

double FloorT(double x) {
    const double r = std::nearbyint(x);
    if (std::fabs(x - r) <= kTolerance) return r;
    return std::floor(x);
}

void ComputeRange(AxisLook& look, AxisRangeState& state, const AxisRangeContext& ctx) {
    double lo = 0, hi = 0;
    if (!computeLimits(look, state, ctx, lo, hi)) return;
    look.minimum = lo;
    look.maximum = hi;
    state.lastMinimum = lo;
    state.lastMaximum = hi;
}

bool RangeWouldChange(AxisLook& look, AxisRangeState& state, const AxisRangeContext& ctx) {
    double lo = 0, hi = 0;
    if (!computeLimits(look, state, ctx, lo, hi)) return false;
    return lo != state.lastMinimum || hi != state.lastMaximum;
}

namespace {

// The label values from one at or below lo up to one at or above hi, with `extra` further
// values on each side; empty when the sequence cannot be formed.
std::vector<double> labelSequence(double c, double lo, double hi, int extra) {
    std::vector<double> seq;
    if (!(c > 0) || !std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(c)) return seq;
    constexpr int guard = 4000;
    double a = LinLogStepValue(c, 0, lo);
    for (int i = 0; i < guard && a > lo; ++i) {
        const double b = LinLogStepValue(c, -1, a);
        if (!(b < a) || !std::isfinite(b)) break;  // no label beyond the largest double
        a = b;
    }
    for (int i = 0; i < extra; ++i) {
        const double b = LinLogStepValue(c, -1, a);
        if (!(b < a) || !std::isfinite(b)) break;  // no label beyond the largest double
        a = b;
    }
    seq.push_back(a);
    int beyond = a >= hi ? 1 : 0;
    for (int i = 0; i < guard && beyond <= extra; ++i) {
        const double b = LinLogStepValue(c, 1, seq.back());
        if (!(b > seq.back()) || !std::isfinite(b)) break;
        seq.push_back(b);
        if (b >= hi) ++beyond;
    }
    return seq;
}

bool inRange(double v, double lo, double hi) {
    const double tol = 1e-12 * std::max(std::fabs(lo), std::fabs(hi));
    return v >= lo - tol && v <= hi + tol;
}

// The kept label values (every-th, counted from the first one in range), with those beyond
// both ends.
std::vector<double> keptSequence(double c, double lo, double hi, int every) {
    every = std::max(1, every);
    const std::vector<double> seq = labelSequence(c, lo, hi, every);
    int first = -1;
    for (size_t i = 0; i < seq.size(); ++i)
        if (inRange(seq[i], lo, hi)) {
            first = static_cast<int>(i);
            break;
        }
    if (first < 0) return seq;  // no label in range: every interval counts
    std::vector<double> kept;
    for (size_t i = 0; i < seq.size(); ++i)
        if (((static_cast<int>(i) - first) % every + every) % every == 0) kept.push_back(seq[i]);
    return kept;
}

}  // namespace

std::vector<double> LinLogLabelValues(double c, double minimum, double maximum, int every) {
    const double lo = std::min(minimum, maximum), hi = std::max(minimum, maximum);
    std::vector<double> out;
    for (double v : keptSequence(c, lo, hi, every))
        if (inRange(v, lo, hi)) out.push_back(v);
    return out;
}

std::vector<double> LinLogMinorTicks(double c, double minimum, double maximum, int minorCount, int every) {
    const double lo = std::min(minimum, maximum), hi = std::max(minimum, maximum);
    std::vector<double> out;
    if (minorCount <= 0) return out;
    const std::vector<double> kept = keptSequence(c, lo, hi, every);
    for (size_t i = 0; i + 1 < kept.size(); ++i) {
        const double v = kept[i], w = kept[i + 1];
        for (int j = 1; j <= minorCount; ++j) {
            const double t = v + j * (w - v) / (minorCount + 1);
            if (inRange(t, lo, hi)) out.push_back(t);
        }
    }
    return out;
}

// ---- equal scales ----

double AxisScale(const EqualScaleAxis& a) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (!(a.length > 0)) return nan;
    if (a.logarithmic) {
        if (!(a.minimum > 0) || !(a.maximum > 0)) return nan;
        return (std::log(a.maximum) - std::log(a.minimum)) / a.length;
    }
    return (a.maximum - a.minimum) / a.length;
}

namespace {

// Widens the axis with the smaller scale of a and b about its centre to the larger scale; the
// axis opposite the widened one follows when it is visible and set. Returns false when the
// scales cannot be formed or both are zero.
bool equalise(EqualScaleAxis& a, EqualScaleAxis& aOpposite, EqualScaleAxis& b, EqualScaleAxis& bOpposite, bool logs) {
    const double sa = AxisScale(a), sb = AxisScale(b);
    if (!std::isfinite(sa) || !std::isfinite(sb)) return false;
    // Both of one value (a single point): no scale to match; each axis keeps the margin and
    // the labels of its own drawing.
    if (sa == 0 && sb == 0) return false;
    const bool widenA = sb >= sa;
    EqualScaleAxis& w = widenA ? a : b;
    EqualScaleAxis& opposite = widenA ? aOpposite : bOpposite;
    const double larger = widenA ? sb : sa;
    if (logs) {
        const double lnMax = std::log(w.maximum), lnMin = std::log(w.minimum);
        const double m = (w.length * larger - (lnMax - lnMin)) / 2;
        w.maximum = std::exp(lnMax + m);
        w.minimum = std::exp(lnMin - m);
    } else {
        const double m = (w.length * larger - (w.maximum - w.minimum)) / 2;
        w.maximum += m;
        w.minimum -= m;
    }
    if (opposite.visible && opposite.set) {
        opposite.minimum = w.minimum;
        opposite.maximum = w.maximum;
    }
    return true;
}

}  // namespace

int ApplyEqualScales(EqualScaleAxes& x) {
    EqualScaleAxis& L = x.left;
    EqualScaleAxis& B = x.bottom;
    if (L.set && !B.set && !L.logarithmic && !B.logarithmic) {
        const double sb = AxisScale(B);
        if (!(L.length > 0) || !std::isfinite(sb)) return 0;
        L.maximum = L.minimum + L.length * sb;
        return 1;
    }
    if (L.set && B.set && !L.logarithmic && !B.logarithmic) {
        if (!equalise(L, x.right, B, x.top, false)) return 0;
        const double inc = std::max(L.increment, B.increment);
        if (inc < 1e10) {
            for (EqualScaleAxis* a : {&L, &B, &x.right, &x.top}) {
                if ((a == &x.right || a == &x.top) && !(a->visible && a->set)) continue;
                a->increment = inc;
                a->incrementChanged = true;
            }
        }
        return 2;
    }
    if (L.set && !B.set && x.top.set && L.logarithmic && x.top.logarithmic) {
        // The bottom axis is not set, so only the right axis can follow.
        EqualScaleAxis none;
        return equalise(L, x.right, x.top, none, true) ? 3 : 0;
    }
    if (L.set && B.set && L.logarithmic && B.logarithmic) return equalise(L, x.right, B, x.top, true) ? 4 : 0;
    return 0;
}

}  // namespace quor
