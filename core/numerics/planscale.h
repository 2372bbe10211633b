// Plane geometry with coordinates of any size. The plain formulas of the plan (the foot of a
// perpendicular, the distance from a line, the crossing of two lines) multiply up to three
// coordinates: past about 1e100 their products leave the doubles, and a line from (0, 0) to
// (1.7e308, -1.7e308) is 2.4e308 long, an infinite divisor. Points that reach past 1e100 are
// taken in quarters (exactly: a power of two), relative to a point of the line and along the
// line's unit direction, so that every intermediate value is at most the size of a coordinate;
// points of ordinary size keep the plain formulas, their results unchanged to the last bit.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "core/numerics/arrays.h"

namespace quor {

// Whether some finite coordinate of the points reaches 1e100, where the plain formulas may
// leave the doubles.
inline bool PlanPointsHuge(std::initializer_list<complex> points) {
    for (const complex& p : points)
        for (double v : {p.re, p.im})
            if (std::isfinite(v) && std::fabs(v) >= 1e100) return true;
    return false;
}

// A length or position past the largest double is the largest double of its sign: the nearest
// number a position can hold.
inline double WithinDoubles(double v) { return std::isinf(v) ? std::copysign(DBL_MAX, v) : v; }

// A quarter of a point, and four times one (held within the doubles).
inline complex PlanQuarter(complex p) { return {std::ldexp(p.re, -2), std::ldexp(p.im, -2)}; }
inline double PlanFourTimes(double v) { return WithinDoubles(std::ldexp(v, 2)); }

// The distance of two points (the largest double where it is larger).
inline double PlanDistance(complex a, complex b) {
    if (!PlanPointsHuge({a, b})) return std::hypot(b.re - a.re, b.im - a.im);
    const complex aq = PlanQuarter(a), bq = PlanQuarter(b);
    return PlanFourTimes(std::hypot(bq.re - aq.re, bq.im - aq.im));
}

// The unit direction from A to B, (0, 0) when they are one point.
inline complex PlanDirection(complex A, complex B) {
    double dx = B.re - A.re, dy = B.im - A.im;
    if (PlanPointsHuge({A, B})) {
        const complex aq = PlanQuarter(A), bq = PlanQuarter(B);
        dx = bq.re - aq.re, dy = bq.im - aq.im;
    }
    const double len = std::hypot(dx, dy);
    if (len == 0.0) return {0.0, 0.0};
    return {dx / len, dy / len};
}

// P against the line through A and B, for points of any size: the foot of the perpendicular,
// its signed distance from A towards B, and P's distance from the line. A = B: the foot is A,
// along 0 and across |P - A|.
struct PlanLineFoot {
    complex foot;
    double along = 0.0;
    double across = 0.0;
};
inline PlanLineFoot FootOnLineOfAnySize(complex P, complex A, complex B) {
    const complex u = PlanDirection(A, B);
    const complex aq = PlanQuarter(A), pq = PlanQuarter(P);
    const double px = pq.re - aq.re, py = pq.im - aq.im;
    PlanLineFoot r;
    if (u.re == 0.0 && u.im == 0.0) {
        r.foot = A;
        r.across = PlanFourTimes(std::hypot(px, py));
        return r;
    }
    const double along = px * u.re + py * u.im;
    r.along = PlanFourTimes(along);
    r.across = PlanFourTimes(std::fabs(px * u.im - py * u.re));
    r.foot = {PlanFourTimes(aq.re + u.re * along), PlanFourTimes(aq.im + u.im * along)};
    return r;
}

}  // namespace quor
