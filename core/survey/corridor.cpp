#include "core/survey/corridor.h"

#include <cmath>

namespace quor {

complex OffsetSegmentPoint(complex A, complex B, bool atA, double d) {
    const complex base = atA ? A : B;
    const double len = std::hypot(B.re - A.re, B.im - A.im);
    if (len == 0.0) return base;
    const double ux = (B.re - A.re) / len, uy = (B.im - A.im) / len;
    return {base.re + d * uy, base.im - d * ux};
}

complex IntersectLines(complex P1, complex P2, complex P3, complex P4, bool* ok) {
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
    pts[0] = {line[0].re - 0.001 * (line[1].re - line[0].re), line[0].im - 0.001 * (line[1].im - line[0].im)};
    pts[last] = {line[last].re - 0.001 * (line[last - 1].re - line[last].re),
                 line[last].im - 0.001 * (line[last - 1].im - line[last].im)};
    const double w = std::sqrt(planHeight * planHeight + planWidth * planWidth) * percent / 1000.0;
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
            if (!ok)
                joined[i] = {(off[2 * i - 1].re + off[2 * i].re) / 2.0, (off[2 * i - 1].im + off[2 * i].im) / 2.0};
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
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const complex vi = polygon[i], vj = polygon[j];
        if ((vi.im <= P.im && P.im < vj.im) || (vj.im <= P.im && P.im < vi.im)) {
            if (vi.re + (vj.re - vi.re) * (P.im - vi.im) / (vj.im - vi.im) > P.re) inside = !inside;
        }
    }
    return inside;
}

}  // namespace quor
