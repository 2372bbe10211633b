#include "core/survey/corridor.h"

#include <cmath>

#include "core/numerics/planscale.h"

namespace quor {

namespace {

// The end V of a line moved outwards by 0.1 % of its end segment from W: V - 0.001 (W - V), in
// quarters where W - V would pass the largest double; held within the doubles.
complex stretchedEnd(complex V, complex W) {
    if (!PlanPointsHuge({V, W})) return {V.re - 0.001 * (W.re - V.re), V.im - 0.001 * (W.im - V.im)};
    const complex vq = PlanQuarter(V), wq = PlanQuarter(W);
    return {PlanFourTimes(vq.re - 0.001 * (wq.re - vq.re)), PlanFourTimes(vq.im - 0.001 * (wq.im - vq.im))};
}

// The crossing of the line through P1, P2 with the line through P3, P4 for points past 1e100:
// from P1 along its unit direction, in quarters. ok as for IntersectLines.
complex intersectHugeLines(complex P1, complex P2, complex P3, complex P4, bool* ok) {
    const complex u = PlanDirection(P1, P2), w = PlanDirection(P3, P4);
    const double q = u.re * w.im - u.im * w.re;
    if (ok) *ok = q != 0.0;
    if (q == 0.0) return P2;
    const complex p1 = PlanQuarter(P1), p3 = PlanQuarter(P3);
    const double rx = p3.re - p1.re, ry = p3.im - p1.im;
    const double t = WithinDoubles((rx * w.im - ry * w.re) / q);  // along u, in quarters
    return {PlanFourTimes(WithinDoubles(p1.re + u.re * t)), PlanFourTimes(WithinDoubles(p1.im + u.im * t))};
}

}  // namespace

complex OffsetSegmentPoint(complex A, complex B, bool atA, double d) {
    const complex base = atA ? A : B;
    if (PlanPointsHuge({A, B})) {
        const complex u = PlanDirection(A, B);
        return {WithinDoubles(base.re + d * u.im), WithinDoubles(base.im - d * u.re)};
    }
    const double len = std::hypot(B.re - A.re, B.im - A.im);
    if (len == 0.0) return base;
    const double ux = (B.re - A.re) / len, uy = (B.im - A.im) / len;
    return {base.re + d * uy, base.im - d * ux};
}

complex IntersectLines(complex P1, complex P2, complex P3, complex P4, bool* ok) {
    if (PlanPointsHuge({P1, P2, P3, P4})) return intersectHugeLines(P1, P2, P3, P4, ok);
    const double a = P1.re * P2.im - P1.im * P2.re;
    const double b = P3.re * P4.im - P3.im * P4.re;
    const complex U{P1.re - P2.re, P1.im - P2.im};
    const complex W{P3.re - P4.re, P3.im - P4.im};
    const double q = U.re * W.im - U.im * W.re;
    if (ok) *ok = q != 0.0;
    if (q == 0.0) return P2;
    return {(a * W.re - b * U.re) / q, (a * W.im - b * U.im) / q};
}

arofcomplexM BuildSelectionCorridor(const arofcomplexM& line, int percent, double planWidth, double planHeight) {
    arofcomplexM result;
    if (line.size() < 2) return result;
    if (line.back() == line.front()) return {line.front(), line.front()};
    arofcomplexM pts = line;
    const size_t last = line.size() - 1;
    pts[0] = stretchedEnd(line[0], line[1]);
    pts[last] = stretchedEnd(line[last], line[last - 1]);
    double w = std::sqrt(planHeight * planHeight + planWidth * planWidth) * percent / 1000.0;
    // A plan shown over most of the doubles: its diagonal is no square root of an infinite sum.
    if (!std::isfinite(w) && std::isfinite(planWidth) && std::isfinite(planHeight))
        w = WithinDoubles(std::hypot(planHeight * 0.25, planWidth * 0.25) * (percent / 250.0));
    for (size_t i = pts.size() - 1; i > 0; --i)
        if (pts[i] == pts[i - 1]) pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
    const size_t n = pts.size();
    if (n < 2) return {line.front(), line.front()};

    auto side = [&](double s) {
        arofcomplexM off;  // 2(n - 1) points: both ends of every offset segment
        for (size_t i = 0; i + 1 < n; ++i) {
            off.push_back(OffsetSegmentPoint(pts[i], pts[i + 1], true, s));
            off.push_back(OffsetSegmentPoint(pts[i], pts[i + 1], false, s));
        }
        arofcomplexM joined(n);
        joined[0] = off.front();
        joined[n - 1] = off.back();
        for (size_t i = 1; i + 1 < n; ++i) {
            bool ok = false;
            joined[i] = IntersectLines(off[2 * i - 2], off[2 * i - 1], off[2 * i], off[2 * i + 1], &ok);
            // Parallel offset segments (collinear neighbours): the midpoint of their two ends, taken
            // in halves so that ends beyond half the largest double give no infinite corner.
            if (!ok)
                joined[i] = {off[2 * i - 1].re / 2.0 + off[2 * i].re / 2.0, off[2 * i - 1].im / 2.0 + off[2 * i].im / 2.0};
        }
        return joined;
    };
    const arofcomplexM plus = side(w), minus = side(-w);
    result = plus;
    for (size_t i = n; i-- > 0;) result.push_back(minus[i]);
    result.push_back(plus[0]);
    return result;
}

bool PointInCorridor(complex P, const arofcomplexM& polygon) {
    bool inside = false;
    const size_t n = polygon.size();
    // An outline or a point past 1e100 is tested in quarters, the edge's share of the height
    // taken first: the differences and their product stay within the doubles.
    bool huge = PlanPointsHuge({P});
    for (size_t i = 0; i < n && !huge; ++i) huge = PlanPointsHuge({polygon[i]});
    if (huge) {
        const complex pq = PlanQuarter(P);
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const complex vi = PlanQuarter(polygon[i]), vj = PlanQuarter(polygon[j]);
            if ((vi.im <= pq.im && pq.im < vj.im) || (vj.im <= pq.im && pq.im < vi.im)) {
                const double t = (pq.im - vi.im) / (vj.im - vi.im);
                if (vi.re + (vj.re - vi.re) * t > pq.re) inside = !inside;
            }
        }
        return inside;
    }
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const complex vi = polygon[i], vj = polygon[j];
        if ((vi.im <= P.im && P.im < vj.im) || (vj.im <= P.im && P.im < vi.im)) {
            if (vi.re + (vj.re - vi.re) * (P.im - vi.im) / (vj.im - vi.im) > P.re) inside = !inside;
        }
    }
    return inside;
}

}  // namespace quor
