// Twice the area of the convex hull of plane points (Andrew's monotone chain), for the tests that
// check a triangulation covers the hull of its points. Computed in N: exact for integer
// coordinates with N = __int128.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace quor::test {

// Twice the signed area of the triangle a, b, c: positive when they turn counter-clockwise.
template <class N>
N TwiceTurn(const std::array<N, 2>& a, const std::array<N, 2>& b, const std::array<N, 2>& c) {
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

// Each point once; 0 for fewer than three points or points on one line.
template <class N>
N TwiceHullArea(std::vector<std::array<N, 2>> p) {
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return 0;
    std::vector<std::array<N, 2>> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && TwiceTurn(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && TwiceTurn(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    N area = 0;
    for (size_t i = 1; i + 2 < k; ++i) area += TwiceTurn(h[0], h[i], h[i + 1]);
    return area;
}

// The same for points given by two coordinate lists.
template <class N, class X, class Y, class Point>
N TwiceHullAreaOf(const std::vector<Point>& points, X x, Y y) {
    std::vector<std::array<N, 2>> p;
    p.reserve(points.size());
    for (const Point& q : points) p.push_back({static_cast<N>(x(q)), static_cast<N>(y(q))});
    return TwiceHullArea<N>(std::move(p));
}

}  // namespace quor::test
