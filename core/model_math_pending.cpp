/*
 * Array helpers for the model code: turning points of a curve, weighted three-point smoothing,
 * elementwise ln and exp, a bi-logarithmic scale and its inverse, extremes that skip missing
 * values, linear table lookup and cubic spline interpolation. Every routine returns new values and
 * keeps no state between calls.
 */
#include "core/model_math_pending.h"

#include <cmath>

namespace quor::pending {

arofintM FindMonotonicRuns(const arofdoubleM& v) {
    // The result always starts with 0 and ends with size - 1, so an empty array gives 0, -1 and a
    // single element gives 0, 0.
    arofintM runs{0};
    const int high = static_cast<int>(v.size()) - 1;
    bool prevRising = false;
    for (int i = 0; i < high; ++i) {
        const bool rising = v[static_cast<size_t>(i)] < v[static_cast<size_t>(i) + 1];
        // The first pair only seeds prevRising. For 1, 3, 2, 2, 5 the curve turns at 1 and at 3,
        // giving 0, 1, 3, 4.
        if (i > 0 && rising != prevRising) runs.push_back(i);
        prevRising = rising;
    }
    runs.push_back(high);
    return runs;
}

arofdoubleM SmoothArray(const arofdoubleM& v, int w) {
    const size_t n = v.size();
    if (n < 2) return v;
    arofdoubleM out(n);
    // With w = 2 on 1, 4, 7 the ends become (2+4)/3 = 2 and (14+4)/3 = 6, and the middle becomes
    // (8+1+7)/4 = 4.
    out[0] = (w * v[0] + v[1]) / (w + 1);
    for (size_t i = 1; i + 1 < n; ++i) out[i] = (w * v[i] + v[i - 1] + v[i + 1]) / (w + 2);
    out[n - 1] = (w * v[n - 1] + v[n - 2]) / (w + 1);
    return out;
}

arofdoubleM LnArray(const arofdoubleM& v) {
    arofdoubleM r(v.size());
    for (size_t i = 0; i < v.size(); ++i) r[i] = std::log(v[i]);
    return r;
}

arofdoubleM ExpArray(const arofdoubleM& v) {
    arofdoubleM r(v.size());
    for (size_t i = 0; i < v.size(); ++i) r[i] = std::exp(v[i]);
    return r;
}

double ValueToBiLog(double v, double a) {
    // 0 maps to 0 and negative values mirror positive ones; v = 99 with a = 1 gives 2.
    const double s = v >= 0 ? 1.0 : -1.0;
    return s * std::log10(std::fabs(v) / a + 1.0);
}

double BiLogToValue(double b, double a) {
    // Otherwise b = -2 with a = 1 gives -(100 - 1) = -99.
    if (std::fabs(b) >= 100) return 0.0;
    const double s = b >= 0 ? 1.0 : -1.0;
    return s * (std::pow(10.0, std::fabs(b)) - 1.0) * a;
}

double MinValue(const arofdoubleM& v) {
    double r = OpenLimit;
    for (double x : v)
        if (!IsMissing(x) && x < r) r = x;
    return r;
}

double MaxValue(const arofdoubleM& v) {
    double r = -OpenLimit;
    for (double x : v)
        if (!IsMissing(x) && x > r) r = x;
    return r;
}

double InterpolateLinear(double x, double x1, double x2, double y1, double y2) {
    // When x equals x2, y2 is returned exactly. A zero-length segment returns y2 when x equals x1
    // (the previous test) and y1 otherwise. Interior points interpolate: x = 1.5 between (1, 10)
    // and (2, 20) gives 15.
    if (y1 == y2) return y1;
    if (x - x1 == x2 - x1) return y2;
    if (x2 == x1) return y1;
    return y1 + (y2 - y1) * (x - x1) / (x2 - x1);
}

double InterpolateInTable(const arofdoubleM& xs, const arofdoubleM& ys, double x) {
    if (xs.empty() || ys.empty()) return 0.0;
    if (xs.size() == 1 || ys.size() == 1) return ys[0];
    const size_t n = std::min(xs.size(), ys.size());
    size_t i = 0;
    while (i < n && !(x <= xs[i])) ++i;
    if (i == 0) return ys[0];
    if (i == n) return ys[n - 1];
    return InterpolateLinear(x, xs[i - 1], xs[i], ys[i - 1], ys[i]);
}

arofdoubleM SplineInterpolateArray(const arofdoubleM& us, const arofdoubleM& xs, const arofdoubleM& ys) {
    arofdoubleM out(us.size());
    const size_t n = std::min(xs.size(), ys.size());
    if (n <= 2) {
        for (size_t i = 0; i < us.size(); ++i) out[i] = InterpolateInTable(xs, ys, us[i]);
        return out;
    }
    // Coefficients of the interpolating cubic spline (Forsythe, Malcolm and Moler).
    arofdoubleM b(n), c(n), d(n);
    const size_t nm1 = n - 1;
    d[0] = xs[1] - xs[0];
    c[1] = (ys[1] - ys[0]) / d[0];
    for (size_t i = 1; i < nm1; ++i) {
        d[i] = xs[i + 1] - xs[i];
        b[i] = 2.0 * (d[i - 1] + d[i]);
        c[i + 1] = (ys[i + 1] - ys[i]) / d[i];
        c[i] = c[i + 1] - c[i];
    }
    b[0] = -d[0];
    b[nm1] = -d[n - 2];
    c[0] = 0.0;
    c[nm1] = 0.0;
    if (n > 3) {
        c[0] = c[2] / (xs[3] - xs[1]) - c[1] / (xs[2] - xs[0]);
        c[nm1] = c[n - 2] / (xs[nm1] - xs[n - 3]) - c[n - 3] / (xs[n - 2] - xs[n - 4]);
        c[0] = c[0] * d[0] * d[0] / (xs[3] - xs[0]);
        c[nm1] = -c[nm1] * d[n - 2] * d[n - 2] / (xs[nm1] - xs[n - 4]);
    }
    for (size_t i = 1; i < n; ++i) {
        const double t = d[i - 1] / b[i - 1];
        b[i] = b[i] - t * d[i - 1];
        c[i] = c[i] - t * c[i - 1];
    }
    c[nm1] = c[nm1] / b[nm1];
    for (size_t ib = 1; ib <= nm1; ++ib) {
        const size_t i = nm1 - ib;
        c[i] = (c[i] - d[i] * c[i + 1]) / b[i];
    }
    b[nm1] = (ys[nm1] - ys[n - 2]) / d[n - 2] + d[n - 2] * (c[n - 2] + 2.0 * c[nm1]);
    for (size_t i = 0; i < nm1; ++i) {
        b[i] = (ys[i + 1] - ys[i]) / d[i] - d[i] * (c[i + 1] + 2.0 * c[i]);
        d[i] = (c[i + 1] - c[i]) / d[i];
        c[i] = 3.0 * c[i];
    }
    c[nm1] = 3.0 * c[nm1];
    d[nm1] = d[n - 2];

    for (size_t k = 0; k < us.size(); ++k) {
        const double u = us[k];
        size_t i = 0;
        // A u in the first interval needs no search. Otherwise bisection leaves lo at 0 below the
        // first node and at n - 1 beyond the last, so such u extrapolate with the end pieces.
        if (!(xs[0] <= u && u <= xs[1])) {
            size_t lo = 0, hi = n;  // binary search: xs[lo] <= u < xs[hi]
            while (hi > lo + 1) {
                const size_t mid = (lo + hi) / 2;
                if (u < xs[mid]) hi = mid;
                else lo = mid;
            }
            i = lo;
        }
        const double dx = u - xs[i];
        out[k] = ys[i] + dx * (b[i] + dx * (c[i] + dx * d[i]));
    }
    return out;
}

}  // namespace quor::pending
