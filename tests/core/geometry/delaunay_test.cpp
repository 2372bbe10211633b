// The exact plane tests and the Delaunay triangulation inside an enclosing triangle, as the
// pseudo-sections and the 3D viewer's depth plane use them: the predicates against integer
// arithmetic where floating point would round, the enclosing corners, and the Delaunay
// property of the triangles on random, gridded and co-circular sets in any insertion order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <set>
#include <vector>

#include "core/geometry/delaunay.h"

namespace quor {
namespace {

using Wide = __int128;

Wide orientWide(Wide ax, Wide ay, Wide bx, Wide by, Wide cx, Wide cy) { return (ax - cx) * (by - cy) - (ay - cy) * (bx - cx); }

Wide inCircleWide(Wide ax, Wide ay, Wide bx, Wide by, Wide cx, Wide cy, Wide dx, Wide dy) {
    const Wide adx = ax - dx, ady = ay - dy, bdx = bx - dx, bdy = by - dy, cdx = cx - dx, cdy = cy - dy;
    return (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) + (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
           (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
}

int signOfWide(Wide v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

TEST(ExactPredicates, AgreeWithIntegerArithmeticWhereRoundingWouldNot) {
    // Points on and next to one circle, shifted far from the origin so that the differences
    // are rounded in floating point, and nearly collinear triples.
    std::mt19937_64 rng(5);
    const double shift = 33554432.0;  // 2^25
    const std::vector<std::array<int, 2>> onCircle = {{3, 4}, {5, 0}, {0, 5}, {-4, -3}, {-5, 0}, {4, -3}, {-3, 4}};
    int zeros = 0;
    for (int round = 0; round < 200; ++round) {
        const int64_t scale = 1 + static_cast<int64_t>(rng() % 1000);
        std::array<std::array<int64_t, 2>, 4> p;
        for (int k = 0; k < 4; ++k) {
            const auto& c = onCircle[rng() % onCircle.size()];
            p[static_cast<size_t>(k)] = {c[0] * scale, c[1] * scale};
        }
        if (round % 3 == 1) p[3][0] += 1;  // just off the circle
        if (round % 3 == 2) p[3][1] -= 1;
        Wide a[4][2];
        double d[4][2];
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 2; ++j) {
                a[k][j] = p[static_cast<size_t>(k)][static_cast<size_t>(j)] + static_cast<int64_t>(shift);
                d[k][j] = static_cast<double>(a[k][j]);
            }
        const int o = signOfWide(orientWide(a[0][0], a[0][1], a[1][0], a[1][1], a[2][0], a[2][1]));
        EXPECT_EQ(OrientSign(d[0][0], d[0][1], d[1][0], d[1][1], d[2][0], d[2][1]), o);
        if (o <= 0) continue;
        const int c = signOfWide(inCircleWide(a[0][0], a[0][1], a[1][0], a[1][1], a[2][0], a[2][1], a[3][0], a[3][1]));
        zeros += c == 0;
        EXPECT_EQ(InCircleSign(d[0][0], d[0][1], d[1][0], d[1][1], d[2][0], d[2][1], d[3][0], d[3][1]), c) << round;
    }
    EXPECT_GT(zeros, 10);
    // Collinear and almost collinear with coordinates that are not integers.
    EXPECT_EQ(OrientSign(0.1, 0.1, 0.2, 0.2, 0.3, 0.3), OrientSign(0.1, 0.1, 0.2, 0.2, 0.3, 0.3));
    EXPECT_EQ(OrientSign(1, 1, 2, 2, 3, 3), 0);
    EXPECT_EQ(OrientSign(1e15, 1e15, 1e15 + 2, 1e15 + 2, 1e15 + 4, 1e15 + 4), 0);
    EXPECT_EQ(OrientSign(1e15, 1e15, 1e15 + 2, 1e15 + 2, 1e15 + 4, 1e15 + 6), 1);
    EXPECT_EQ(OrientSign(0.5, 0.5, 12, 12, 24, 24 + std::ldexp(1.0, -48)), 1);
    EXPECT_EQ(OrientSign(0.5, 0.5, 12, 12, 24, 24 - std::ldexp(1.0, -48)), -1);
}

TEST(DelaunayInsideTriangle, TheEnclosingCornersMustHoldEveryPoint) {
    const std::vector<double> x = {0, 1, 0.5, -10, 10, 0, 20};
    const std::vector<double> y = {0, 0, 1, -10, -10, 10, 20};
    // Point 6 lies outside the corners 3, 4, 5 and a non-finite point is left out.
    std::vector<double> yy = y;
    const auto tris = DelaunayInsideTriangle(x, yy, {0, 1, 2, 6}, {3, 4, 5});
    ASSERT_EQ(tris.size(), 1u);
    EXPECT_EQ(tris[0], (std::array<int32_t, 3>{0, 1, 2}));  // counter-clockwise from the smallest index
    yy[1] = NAN;
    EXPECT_TRUE(DelaunayInsideTriangle(x, yy, {0, 1, 2}, {3, 4, 5}).empty());
    // Corners on one line: nothing.
    EXPECT_TRUE(DelaunayInsideTriangle({0, 1, 2, 3}, {0, 1, 2, 3}, {0}, {1, 2, 3}).empty());
}

// The triangles of integer points, as sets of positions: every point's circle test against
// every triangle in integer arithmetic, and the same triangles for the points in another order.
std::set<std::array<std::array<double, 2>, 3>> trianglesByPosition(const std::vector<double>& x,
                                                                   const std::vector<double>& y,
                                                                   const std::vector<std::array<int32_t, 3>>& tris) {
    std::set<std::array<std::array<double, 2>, 3>> out;
    for (const auto& t : tris) {
        std::array<std::array<double, 2>, 3> p;
        for (size_t k = 0; k < 3; ++k) p[k] = {x[static_cast<size_t>(t[k])], y[static_cast<size_t>(t[k])]};
        std::sort(p.begin(), p.end());
        out.insert(p);
    }
    return out;
}

TEST(DelaunayInsideTriangle, TrianglesAreDelaunayCounterClockwiseSortedAndIndependentOfTheOrder) {
    struct Case {
        const char* what;
        int kind;  // 0 random, 1 square grid, 2 points on one circle and its centre
        int count;
    };
    const Case cases[] = {{"random", 0, 300}, {"square grid", 1, 12}, {"on one circle", 2, 0}};
    for (const Case& c : cases) {
        std::vector<double> x, y;
        std::mt19937_64 rng(31);
        if (c.kind == 0) {
            for (int i = 0; i < c.count; ++i) {
                x.push_back(static_cast<double>(rng() % 4096));
                y.push_back(static_cast<double>(rng() % 4096));
            }
        } else if (c.kind == 1) {
            for (int i = 0; i < c.count; ++i)
                for (int j = 0; j < c.count; ++j) x.push_back(100.0 * i), y.push_back(100.0 * j);
        } else {
            for (const auto& q : std::vector<std::array<int, 2>>{{3, 4}, {4, 3}, {5, 0}, {0, 5}, {-3, 4}, {-5, 0},
                                                                {-4, -3}, {0, -5}, {4, -3}, {3, -4}})
                x.push_back(1000.0 + 100 * q[0]), y.push_back(1000.0 + 100 * q[1]);
            x.push_back(1000.0), y.push_back(1000.0);
        }
        const size_t n = x.size();
        // The enclosing corners, far outside.
        x.insert(x.end(), {-1e6, 1e6, 0.0});
        y.insert(y.end(), {-1e6, -1e6, 1e6});
        const std::array<int32_t, 3> corners = {static_cast<int32_t>(n), static_cast<int32_t>(n + 1), static_cast<int32_t>(n + 2)};
        std::vector<int32_t> points(n);
        std::iota(points.begin(), points.end(), int32_t{0});
        const auto tris = DelaunayInsideTriangle(x, y, points, corners);
        ASSERT_FALSE(tris.empty()) << c.what;
        EXPECT_TRUE(std::is_sorted(tris.begin(), tris.end())) << c.what;
        for (const auto& t : tris) {
            EXPECT_LT(t[0], t[1]) << c.what;
            EXPECT_LT(t[0], t[2]) << c.what;
            Wide v[3][2];
            for (size_t k = 0; k < 3; ++k)
                v[k][0] = static_cast<Wide>(x[static_cast<size_t>(t[k])]), v[k][1] = static_cast<Wide>(y[static_cast<size_t>(t[k])]);
            ASSERT_EQ(signOfWide(orientWide(v[0][0], v[0][1], v[1][0], v[1][1], v[2][0], v[2][1])), 1) << c.what;
            for (size_t i = 0; i < n; ++i) {
                if (static_cast<int32_t>(i) == t[0] || static_cast<int32_t>(i) == t[1] || static_cast<int32_t>(i) == t[2]) continue;
                EXPECT_LE(signOfWide(inCircleWide(v[0][0], v[0][1], v[1][0], v[1][1], v[2][0], v[2][1],
                                                  static_cast<Wide>(x[i]), static_cast<Wide>(y[i]))),
                          0)
                    << c.what;
            }
        }
        std::vector<int32_t> shuffled = points;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
        EXPECT_EQ(trianglesByPosition(x, y, DelaunayInsideTriangle(x, y, shuffled, corners)), trianglesByPosition(x, y, tris))
            << c.what;
    }
}

}  // namespace
}  // namespace quor
