// The exact plane tests and the Delaunay triangulation, as the pseudo-sections and the 3D
// viewer's depth plane use them: the predicates against integer arithmetic where floating point
// would round, the Delaunay property of the triangles on random, gridded and co-circular sets in
// any insertion order, and triangles that cover the points' convex hull exactly; all of it for
// coordinates of any magnitude, mixed ones included, against an exact checker of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/geometry/delaunay.h"
#include "core/geometry/exact_plane.h"
#include "core/numerics/parallel.h"
#include "hull_area.h"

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

TEST(DelaunayTriangulation, PointsLeftOutAndPointsOnOneLine) {
    const std::vector<double> x = {0, 1, 0.5, 7};
    std::vector<double> y = {0, 0, 1, 3};
    // Only the listed points take part.
    const auto tris = DelaunayTriangulation(x, y, {0, 1, 2});
    ASSERT_EQ(tris.size(), 1u);
    EXPECT_EQ(tris[0], (std::array<int32_t, 3>{0, 1, 2}));  // counter-clockwise from the smallest index
    EXPECT_EQ(DelaunayTriangulation(x, y, {2, 1, 0}), tris);
    // A point with a coordinate that is not finite is left out; indexes out of range too.
    y[1] = NAN;
    EXPECT_TRUE(DelaunayTriangulation(x, y, {0, 1, 2}).empty());
    EXPECT_TRUE(DelaunayTriangulation(x, y, {0, 2, 4, -1}).empty());
    // Points on one line, even many of them listed first: nothing; one point off it: a fan.
    std::vector<double> lx, ly;
    for (int i = 0; i < 40; ++i) lx.push_back(3.0 * i), ly.push_back(1.0 + 2.0 * i);
    std::vector<int32_t> all(lx.size());
    std::iota(all.begin(), all.end(), int32_t{0});
    EXPECT_TRUE(DelaunayTriangulation(lx, ly, all).empty());
    lx.push_back(0), ly.push_back(50), all.push_back(40);
    EXPECT_EQ(DelaunayTriangulation(lx, ly, all).size(), 39u);
    // As many on one line as a long list that is triangulated on several threads: nothing.
    lx.clear(), ly.clear();
    for (int i = 0; i < 40000; ++i) lx.push_back(0.5 * i), ly.push_back(-2.0 + 0.25 * i);
    all.resize(lx.size());
    std::iota(all.begin(), all.end(), int32_t{0});
    EXPECT_TRUE(DelaunayTriangulation(lx, ly, all).empty());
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

TEST(DelaunayTriangulation, TrianglesAreDelaunayCounterClockwiseSortedAndIndependentOfTheOrder) {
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
        std::vector<int32_t> points(n);
        std::iota(points.begin(), points.end(), int32_t{0});
        const auto tris = DelaunayTriangulation(x, y, points);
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
        EXPECT_EQ(trianglesByPosition(x, y, DelaunayTriangulation(x, y, shuffled)), trianglesByPosition(x, y, tris))
            << c.what;
    }
}

// Twice the area of the convex hull of integer points.
Wide twiceHullArea(const std::vector<double>& x, const std::vector<double>& y) {
    std::vector<size_t> index(x.size());
    std::iota(index.begin(), index.end(), size_t{0});
    return test::TwiceHullAreaOf<Wide>(index, [&x](size_t i) { return x[i]; }, [&y](size_t i) { return y[i]; });
}

// Twice the area of the triangles, each of which must turn counter-clockwise.
Wide twiceTriangleArea(const std::vector<double>& x, const std::vector<double>& y,
                       const std::vector<std::array<int32_t, 3>>& tris) {
    Wide sum = 0;
    for (const auto& t : tris) {
        Wide v[3][2];
        for (size_t k = 0; k < 3; ++k)
            v[k][0] = static_cast<Wide>(x[static_cast<size_t>(t[k])]), v[k][1] = static_cast<Wide>(y[static_cast<size_t>(t[k])]);
        const Wide o = orientWide(v[0][0], v[0][1], v[1][0], v[1][1], v[2][0], v[2][1]);
        EXPECT_TRUE(o > 0);
        sum += o;
    }
    return sum;
}

// A set large enough that its insertion order is worked out on several threads: the same
// triangles as on one, and every point in them.
TEST(DelaunayTriangulation, TheThreadsChangeNoTriangle) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> u(0, 1000);
    const size_t n = 70000;
    std::vector<double> x(n), y(n);
    std::vector<int32_t> points(n);
    for (size_t i = 0; i < n; ++i) x[i] = u(rng), y[i] = u(rng), points[i] = static_cast<int32_t>(i);
    std::vector<std::array<int32_t, 3>> one, four;
    {
        ScopedWorkerThreads limit(1);
        one = DelaunayTriangulation(x, y, points);
    }
    {
        ScopedWorkerThreads limit(4);
        four = DelaunayTriangulation(x, y, points);
    }
    EXPECT_EQ(one, four);
    std::vector<char> used(n, 0);
    for (const auto& t : four)
        for (int32_t v : t) used[static_cast<size_t>(v)] = 1;
    EXPECT_EQ(std::count(used.begin(), used.end(), 1), static_cast<std::ptrdiff_t>(n));
}

// Sets long enough to be triangulated in runs along x on several threads, with the shapes that
// make runs hard: a pseudo-section's grid of co-circular rectangles with gaps and a ragged
// bottom, also stretched as a section does, far rows laid as a ladder or not, coordinates of
// every magnitude, columns of points sharing one x across the runs' ends, far points whose
// triangles have huge circles, a run of points all on one line, points on one line with a few
// beside it: the triangles are those of every point inserted in turn.
TEST(DelaunayTriangulation, LaddersAndRunsGiveTheTrianglesOfThePlainInsertion) {
    std::mt19937_64 rng(29);
    std::uniform_real_distribution<double> u(0, 1);
    struct Set {
        const char* name;
        std::vector<double> x, y;
    };
    std::vector<Set> sets;
    {
        Set s{"section", {}, {}};
        for (int station = 0; station < 2500; ++station)
            for (int spacing = 0; spacing < 18; ++spacing) {
                if (u(rng) < 0.05 || (spacing > 12 && u(rng) < 0.5)) continue;
                s.x.push_back(station * 12.5);
                s.y.push_back(std::log10(1.5 * std::pow(1.4, spacing)));
            }
        sets.push_back(std::move(s));
    }
    {
        // y stretched over the x extent, as a section triangulates: tall, narrow triangles with
        // wide circles, and a ragged bottom.
        Set s{"stretched section", {}, {}};
        const double length = 2500 * 12.5;
        for (int station = 0; station < 2500; ++station) {
            const int spacings = u(rng) < 0.1 ? 14 + static_cast<int>(u(rng) * 6) : 20;
            for (int spacing = 0; spacing < spacings; ++spacing) {
                s.x.push_back(station * 12.5);
                s.y.push_back(length * spacing / 19.0);
            }
        }
        sets.push_back(std::move(s));
    }
    {
        // Rows far apart against the spacing along them, each with stations of its own and a
        // stretch without any; one row much shorter than the others.
        Set s{"far rows of their own", {}, {}};
        for (int row = 0; row < 12; ++row)
            for (int k = 0; k < 4000; ++k) {
                const double x = u(rng) * 40000;
                if ((row % 3 == 1 && x > 15000 && x < 16000) || (row == 7 && x > 3000)) continue;
                s.x.push_back(std::floor(x * 8) / 8);
                s.y.push_back(row * 5000.0);
            }
        sets.push_back(std::move(s));
    }
    {
        Set s{"three far rows", {}, {}};
        for (int row = 0; row < 3; ++row)
            for (int k = 0; k < 20000; ++k) s.x.push_back(k * 0.5 + (row == 1 ? 0.25 : 0)), s.y.push_back(row * 1e5);
        sets.push_back(std::move(s));
    }
    {
        // A section's grid stretched as a section does, every cell's corners on one circle.
        Set s{"a grid of far rows", {}, {}};
        for (int station = 0; station < 1500; ++station)
            for (int spacing = 0; spacing < 16; ++spacing) s.x.push_back(station * 10.0), s.y.push_back(spacing * 1000.0);
        sets.push_back(std::move(s));
    }
    {
        // The same grid at the largest and the smallest magnitudes.
        for (const double unit : {1e280, 1e-300}) {
            Set s{unit > 1 ? "a grid of far rows, huge" : "a grid of far rows, tiny", {}, {}};
            for (int station = 0; station < 1300; ++station)
                for (int spacing = 0; spacing < 16; ++spacing) s.x.push_back(station * unit), s.y.push_back(spacing * 1000.0 * unit);
            sets.push_back(std::move(s));
        }
    }
    {
        // Far rows whose ends run convex (a ladder), and the same rows with one end pulled in
        // (not one: a triangle joins the rows either side of it).
        for (const bool dented : {false, true}) {
            Set s{dented ? "far rows, an end pulled in" : "far rows, convex ends", {}, {}};
            for (int row = 0; row < 9; ++row) {
                const double inset = (row - 4) * (row - 4) * 3.0 + (dented && row == 4 ? 40 : 0);
                for (int k = 0; k < 2500; ++k) {
                    const double px = inset + k * (2500 - 2 * inset) / 2499.0 + (k % 7) * 0.01;
                    if (px <= 2500 - inset) s.x.push_back(px), s.y.push_back(row * 700.0);
                }
            }
            sets.push_back(std::move(s));
        }
    }
    {
        // Far rows but one pair close together. With the points of the one above over those of
        // the one below, the circles of the strips beside them reach the row across but hold
        // none of its points; with the points between, they hold some.
        for (const bool over : {true, false}) {
            Set s{over ? "far rows, two close, points over points" : "far rows, two close, points between", {}, {}};
            for (int row = 0; row < 8; ++row)
                for (int k = 0; k < 2500; ++k) {
                    const int shifted = row == 5 && over ? 4 : row;
                    const double px = k * 2.0 + (shifted % 2 && k > 0 && k < 2499 ? 0.7 : 0);
                    if (row == 3 && px > 2000 && px < 2100) continue;
                    s.x.push_back(px), s.y.push_back(row == 5 ? 4 * 600.0 + 1e-3 : row * 600.0);
                }
            sets.push_back(std::move(s));
        }
    }
    {
        Set s{"columns", {}, {}};
        for (int column = 0; column < 60; ++column)
            for (int k = 0; k < 800; ++k) s.x.push_back(column * 3.0), s.y.push_back(std::floor(u(rng) * 4000) * 0.25);
        sets.push_back(std::move(s));
    }
    {
        Set s{"far points", {}, {}};
        for (int k = 0; k < 50000; ++k) s.x.push_back(u(rng) * 1000), s.y.push_back(u(rng) * 10);
        for (int k = 0; k < 20; ++k) s.x.push_back(u(rng) * 1000), s.y.push_back(k % 2 ? 1e6 * u(rng) : -1e6 * u(rng));
        sets.push_back(std::move(s));
    }
    {
        Set s{"one line, then scattered", {}, {}};
        for (int k = 0; k < 30000; ++k) s.x.push_back(-1 - k * 0.001), s.y.push_back(2 * (-1 - k * 0.001) + 5);
        for (int k = 0; k < 30000; ++k) s.x.push_back(u(rng) * 100), s.y.push_back(u(rng) * 100);
        sets.push_back(std::move(s));
    }
    {
        // Magnitudes from 1e-300 to 1e300 in one set among points of one scale, tight clusters
        // among them.
        Set s{"every magnitude", {}, {}};
        for (int k = 0; k < 40000; ++k) {
            const double scale = k % 20 == 0 ? std::pow(10.0, -300 + 600 * u(rng)) : 1000;
            const double cluster = k % 5 == 0 ? 1e-9 : 1;
            s.x.push_back((u(rng) - 0.5) * scale * cluster + (k % 5 == 0 ? 3 : 0));
            s.y.push_back((u(rng) - 0.5) * scale * cluster);
        }
        sets.push_back(std::move(s));
    }
    {
        Set s{"a line and a few beside it", {}, {}};
        for (int k = 0; k < 60000; ++k) s.x.push_back(k), s.y.push_back(0);
        for (int k = 0; k < 5; ++k) s.x.push_back(k * 12000 + 0.5), s.y.push_back(k % 2 ? 1 : -1);
        sets.push_back(std::move(s));
    }
    for (const Set& s : sets) {
        SCOPED_TRACE(s.name);
        std::vector<int32_t> points(s.x.size());
        std::iota(points.begin(), points.end(), 0);
        std::shuffle(points.begin(), points.end(), rng);
        const std::vector<std::array<int32_t, 3>> plain = DelaunayTriangulationByInsertion(s.x, s.y, points);
        std::vector<std::array<int32_t, 3>> many;
        {
            ScopedWorkerThreads limit(8);
            many = DelaunayTriangulation(s.x, s.y, points);
        }
        EXPECT_GT(plain.size(), s.x.size());
        EXPECT_EQ(plain, many);
    }
}

TEST(DelaunayTriangulation, TrianglesCoverTheConvexHull) {
    struct Case {
        const char* what;
        std::vector<double> x, y;
    };
    std::vector<Case> cases = {
        // A point just inside a long hull edge: the thin triangle on that edge has a circumcircle
        // far larger than the points' extent.
        {"thin triangle on a long hull edge", {0, 100, 50, 0, 100, 50}, {0, 0, 1, 40, 40, 30}},
        {"points on the hull's sides", {0, 25, 50, 75, 100, 100, 100, 0, 0, 40, 60}, {0, 0, 0, 0, 0, 50, 100, 100, 50, 30, 70}},
    };
    {
        // Stations every 10 m, spacings 10..100 m, the deepest spacing of a station a little less
        // towards the middle of the line.
        Case c{"stations with different deepest spacings", {}, {}};
        const int deepest[] = {100, 99, 97, 94, 90, 91, 93, 96, 98, 100};
        for (int s = 0; s < 10; ++s)
            for (int a = 10; a <= deepest[s]; a += a < 90 ? 10 : 1) c.x.push_back(10.0 * s), c.y.push_back(a);
        cases.push_back(c);
    }
    // Random sets, square, flat and tall, some with points twice.
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937_64 rng(seed);
        const int64_t w = seed % 3 == 1 ? 7 : 1000, h = seed % 3 == 2 ? 5 : 1000;
        Case c{"random", {}, {}};
        const int count = 3 + static_cast<int>(rng() % 60);
        for (int i = 0; i < count; ++i) {
            c.x.push_back(static_cast<double>(rng() % static_cast<uint64_t>(w + 1)));
            c.y.push_back(static_cast<double>(rng() % static_cast<uint64_t>(h + 1)));
        }
        cases.push_back(c);
    }
    int covered = 0;
    for (const Case& c : cases) {
        std::vector<int32_t> points(c.x.size());
        std::iota(points.begin(), points.end(), int32_t{0});
        const auto tris = DelaunayTriangulation(c.x, c.y, points);
        const Wide hull = twiceHullArea(c.x, c.y);
        const bool same = twiceTriangleArea(c.x, c.y, tris) == hull;
        EXPECT_TRUE(same) << c.what << " of " << c.x.size() << " points";
        covered += same;
        // Far out or close to the origin (by a power of two, exactly): the same triangles.
        for (int shift : {600, -600, 960}) {
            std::vector<double> sx = c.x, sy = c.y;
            for (double& v : sx) v = std::ldexp(v, shift);
            for (double& v : sy) v = std::ldexp(v, shift);
            EXPECT_EQ(DelaunayTriangulation(sx, sy, points), tris) << c.what << " times 2^" << shift;
        }
    }
    EXPECT_EQ(covered, static_cast<int>(cases.size()));
}

// Coordinates of every magnitude: the tests agree with integer arithmetic of any size however
// far apart the magnitudes of the coordinates, near underflow and overflow included.
TEST(ExactPredicates, AgreeWithExactIntegersAtAnyMagnitude) {
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> power(-300, 300);
    // Points on one circle and one line, each moved by a tiny amount or not, at one scale, then
    // every coordinate at a magnitude of its own.
    const std::vector<std::array<double, 2>> onCircle = {{3, 4}, {5, 0}, {0, 5}, {-4, -3}, {-5, 0}, {4, -3}, {-3, 4}};
    int checked = 0, zeros = 0;
    for (int round = 0; round < 600; ++round) {
        std::array<std::array<double, 2>, 4> p;
        const int kind = round % 3;
        const double scale = std::ldexp(1.0, static_cast<int>(rng() % 2000) - 1000);
        for (size_t k = 0; k < 4; ++k) {
            if (kind == 2) {
                for (double& c : p[k]) c = (rng() % 4 == 0) ? 0.0 : (rng() % 2 ? -1 : 1) * std::pow(10.0, power(rng));
            } else {
                const auto& c = onCircle[rng() % onCircle.size()];
                p[k] = {c[0] * scale, c[1] * scale};
                if (kind == 1) p[k] = {c[0] * scale, c[0] * scale * 0.5};  // on one line
            }
        }
        if (rng() % 2) {
            const size_t j = rng() % 2;
            p[3][j] = std::nextafter(p[3][j], 1.0);
        }
        const int o = test::ExactOrient(p[0][0], p[0][1], p[1][0], p[1][1], p[2][0], p[2][1]);
        ASSERT_EQ(OrientSign(p[0][0], p[0][1], p[1][0], p[1][1], p[2][0], p[2][1]), o) << round;
        ASSERT_EQ(OrientSign(p[0][0], p[0][1], p[1][0], p[1][1], p[3][0], p[3][1]),
                  test::ExactOrient(p[0][0], p[0][1], p[1][0], p[1][1], p[3][0], p[3][1]))
            << round;
        if (o <= 0) continue;
        const int c = test::ExactInCircle(p[0][0], p[0][1], p[1][0], p[1][1], p[2][0], p[2][1], p[3][0], p[3][1]);
        ASSERT_EQ(InCircleSign(p[0][0], p[0][1], p[1][0], p[1][1], p[2][0], p[2][1], p[3][0], p[3][1]), c) << round;
        ++checked;
        zeros += c == 0;
    }
    EXPECT_GT(checked, 100);
    EXPECT_GT(zeros, 10);
    // Differences far below the coordinates, and products of them below the smallest double.
    EXPECT_EQ(OrientSign(1, 1, 2e-200, 2e-200, 0, 4e-200), -1);
    EXPECT_EQ(OrientSign(0, 4e-200, 1e-200, 0, 2e-200, 2e-200), 1);
    EXPECT_EQ(OrientSign(1e-200, 1e-200, 2e-200, 2e-200, 3e-200, 3e-200), test::ExactOrient(1e-200, 1e-200, 2e-200, 2e-200, 3e-200, 3e-200));
    EXPECT_EQ(InCircleSign(4e-200, 0, 1, 1, 0, 4e-200, 2e-200, 2e-200), test::ExactInCircle(4e-200, 0, 1, 1, 0, 4e-200, 2e-200, 2e-200));
    EXPECT_EQ(InCircleSign(4e-200, 0, 1, 1, 0, 4e-200, 1e-200, 0), test::ExactInCircle(4e-200, 0, 1, 1, 0, 4e-200, 1e-200, 0));
    EXPECT_EQ(OrientSign(0, 0, 0x1p-1074, 0, 0, 0x1p-1074), 1);
    EXPECT_EQ(OrientSign(-1e308, -1e308, 1e308, 1e308, 1e308, 1e308 - 1e292), -1);
}

// What the exact checker finds wrong with the triangulation of all the points.
std::string FaultsOf(const std::vector<double>& x, const std::vector<double>& y) {
    std::vector<int32_t> points(x.size());
    std::iota(points.begin(), points.end(), int32_t{0});
    return test::DelaunayFaults(x, y, points, DelaunayTriangulation(x, y, points));
}

TEST(DelaunayTriangulation, MixedScalesAndTinyDifferencesGiveValidTriangulations) {
    struct Case {
        const char* what;
        std::vector<double> x, y;
        size_t triangles;
    };
    const Case cases[] = {
        // Magnitudes from about 3e168 down to 1.7e-109 in one set.
        {"mixed scales",
         {2.5e100, 0, 1e-50, 1e-50, -1.7e-109, -1.7e-109, 7e30},
         {-3e168, -1e-50, 2.5e100, 7e30, -1e-50, 1, -4e-80},
         8},
        // Differences 1e-200 beside a unit point: four triangles fill the hull.
        {"tiny differences", {1, 2e-200, 0, 4e-200, 1e-200}, {1, 2e-200, 4e-200, 0, 0}, 4},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> points(c.x.size());
        std::iota(points.begin(), points.end(), int32_t{0});
        const auto tris = DelaunayTriangulation(c.x, c.y, points);
        EXPECT_EQ(test::DelaunayFaults(c.x, c.y, points, tris), "") << c.what;
        EXPECT_EQ(tris.size(), c.triangles) << c.what;
    }
}

// Sets of every shape at every scale, and small sets of random magnitudes: every invariant holds.
TEST(DelaunayTriangulation, GeneratedSetsOfEveryShapeAndScaleHoldEveryInvariant) {
    using Set = std::vector<std::array<double, 2>>;
    std::mt19937_64 rng(23);
    auto randomInt = [&rng](int64_t below) { return static_cast<double>(rng() % static_cast<uint64_t>(below)); };
    // Shapes in integer coordinates.
    std::vector<std::pair<const char*, Set>> shapes;
    {
        Set s;
        for (int i = 0; i < 60; ++i) s.push_back({randomInt(1000), randomInt(1000)});
        shapes.emplace_back("uniform", s);
    }
    {
        Set s;
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) s.push_back({10.0 * i, 7.0 * j});
        shapes.emplace_back("grid", s);
    }
    {
        Set s;
        for (int i = 0; i < 20; ++i) s.push_back({3.0 * i, 2.0 * i + 1});
        shapes.emplace_back("collinear", s);
        s.push_back({5, 40});
        shapes.emplace_back("collinear and one point off", s);
    }
    {
        Set s;
        for (int i = 0; i < 40; ++i) s.push_back({randomInt(5), randomInt(5)});
        shapes.emplace_back("duplicates", s);
    }
    {
        // The integer points on a circle of radius 65.
        Set circle;
        for (const auto& [a, b] : std::vector<std::array<double, 2>>{{0, 65}, {16, 63}, {25, 60}, {33, 56}, {39, 52}})
            for (double sx : {-1.0, 1.0})
                for (double sy : {-1.0, 1.0}) circle.push_back({sx * a, sy * b}), circle.push_back({sx * b, sy * a});
        shapes.emplace_back("cocircular", circle);
        Set fan = circle;
        fan.push_back({0, 0});
        shapes.emplace_back("fan", fan);
    }
    {
        Set s;
        for (double centre : {0.0, 1e6, 1e12, 3e15})
            for (int i = 0; i < 12; ++i) s.push_back({centre + randomInt(4), centre + randomInt(4)});
        shapes.emplace_back("clusters", s);
    }
    // Scales: each point's coordinates times one factor, or times a factor of its own.
    struct Scale {
        const char* what;
        int kind;  // 0 one factor, 1 a random magnitude per point, 2 tiny beside one unit point
        double factor;
    };
    const Scale scales[] = {{"unit", 0, 1.0},
                            {"huge", 0, 1e300},
                            {"tiny", 0, 1e-300},
                            {"denormal", 0, 3 * 0x1p-1074},
                            {"just normal", 0, 0x1p-1022},
                            {"mixed magnitudes", 1, 0},
                            {"tiny beside a unit point", 2, 1e-200}};
    struct Generated {
        std::string what;
        std::vector<double> x, y;
    };
    std::vector<Generated> sets;
    std::uniform_real_distribution<double> power(-300, 300);
    for (const auto& [shape, points] : shapes)
        for (const Scale& scale : scales) {
            Generated g{std::string(shape) + ", " + scale.what, {}, {}};
            for (const auto& p : points) {
                const double f = scale.kind == 1 ? std::pow(10.0, power(rng)) : scale.factor;
                g.x.push_back(p[0] * f);
                g.y.push_back(p[1] * f);
            }
            if (scale.kind == 2) g.x.push_back(1), g.y.push_back(1);
            sets.push_back(std::move(g));
        }
    // Up to eight points, each coordinate of a random sign and magnitude between 1e-250 and
    // 1e250, some zero, some repeated.
    std::uniform_real_distribution<double> smallPower(-250, 250);
    for (int k = 0; k < 150; ++k) {
        Generated g{"random magnitudes " + std::to_string(k), {}, {}};
        const int count = 3 + static_cast<int>(rng() % 6);
        for (int i = 0; i < count; ++i) {
            auto coordinate = [&]() {
                if (rng() % 8 == 0) return 0.0;
                if (rng() % 8 == 0 && !g.x.empty()) return g.x[rng() % g.x.size()];
                return (rng() % 2 ? -1.0 : 1.0) * std::pow(10.0, smallPower(rng));
            };
            const double px = coordinate();
            g.x.push_back(px);
            g.y.push_back(coordinate());
        }
        sets.push_back(std::move(g));
    }
    for (const Generated& g : sets) {
        EXPECT_EQ(FaultsOf(g.x, g.y), "") << g.what;
        if (g.what.starts_with("random")) continue;
        // The same triangles, by position, for the points in the opposite order.
        std::vector<int32_t> points(g.x.size());
        std::iota(points.begin(), points.end(), int32_t{0});
        std::vector<int32_t> reversed(points.rbegin(), points.rend());
        EXPECT_EQ(trianglesByPosition(g.x, g.y, DelaunayTriangulation(g.x, g.y, reversed)),
                  trianglesByPosition(g.x, g.y, DelaunayTriangulation(g.x, g.y, points)))
            << g.what;
    }
}

}  // namespace
}  // namespace quor
