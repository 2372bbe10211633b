// The triangulation of the pseudo-section's points: the Delaunay property on random and gridded
// sets (checked with integer arithmetic), independence of the insertion order on co-circular
// grids, triangles that cover the points' convex hull, and, for points in general position, every
// triangle of the quadratic construction (every triangle tested for every point, enclosing
// triangle two extents around the middle) that the section drew before.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <random>
#include <set>
#include <vector>

#include "ui/section/sectiondata.h"
#include "hull_area.h"

namespace quor {
namespace {

using Int = __int128;
using Triple = std::array<int32_t, 3>;

Int orientInt(Int ax, Int ay, Int bx, Int by, Int cx, Int cy) { return (ax - cx) * (by - cy) - (ay - cy) * (bx - cx); }

Int inCircleInt(Int ax, Int ay, Int bx, Int by, Int cx, Int cy, Int dx, Int dy) {
    const Int adx = ax - dx, ady = ay - dy, bdx = bx - dx, bdy = by - dy, cdx = cx - dx, cdy = cy - dy;
    return (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) + (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
           (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
}

int sign(Int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// ---- the pseudo-section's triangulation ----

struct Pt {
    double x, y;
};

std::unique_ptr<PseudoSectionData> triangulate(const std::vector<Pt>& pts) {
    auto d = std::make_unique<PseudoSectionData>();
    for (size_t i = 0; i < pts.size(); ++i) d->AddPoint(false, pts[i].x, pts[i].y, static_cast<double>(i));
    d->Retriangulate(true);
    return d;
}

// The triangles as sets of point indexes, each sorted.
std::set<Triple> triangleSet(const PseudoSectionData& d) {
    std::set<Triple> out;
    for (int t = 1; t <= d.triangleCount; ++t) {
        Triple v = d.triangles[static_cast<size_t>(t)].vertex;
        std::sort(v.begin(), v.end());
        out.insert(v);
    }
    return out;
}

// Integer points whose x and y extents are equal and start at 0, so that the triangulation's
// mapping of y onto the x extent leaves every coordinate as it is: the Delaunay test can then
// run in exact integer arithmetic. Returns how many triangles hold another point strictly
// inside their circumcircle.
int nonDelaunayTriangles(const PseudoSectionData& d) {
    int bad = 0;
    for (int t = 1; t <= d.triangleCount; ++t) {
        const auto& v = d.triangles[static_cast<size_t>(t)].vertex;
        Int c[3][2];
        for (int k = 0; k < 3; ++k) {
            c[k][0] = static_cast<Int>(d.vertices[static_cast<size_t>(v[static_cast<size_t>(k)])].x);
            c[k][1] = static_cast<Int>(d.vertices[static_cast<size_t>(v[static_cast<size_t>(k)])].y);
        }
        const int turn = sign(orientInt(c[0][0], c[0][1], c[1][0], c[1][1], c[2][0], c[2][1]));
        if (turn == 0) {
            ++bad;  // no circle at all
            continue;
        }
        for (int p = 1; p < d.pointCount; ++p) {
            if (p == v[0] || p == v[1] || p == v[2]) continue;
            const Int px = static_cast<Int>(d.vertices[static_cast<size_t>(p)].x);
            const Int py = static_cast<Int>(d.vertices[static_cast<size_t>(p)].y);
            if (turn * sign(inCircleInt(c[0][0], c[0][1], c[1][0], c[1][1], c[2][0], c[2][1], px, py)) > 0) {
                ++bad;
                break;
            }
        }
    }
    return bad;
}

Int twiceArea(const PseudoSectionData& d) {
    Int sum = 0;
    for (int t = 1; t <= d.triangleCount; ++t) {
        const auto& v = d.triangles[static_cast<size_t>(t)].vertex;
        const dVertex3d& a = d.vertices[static_cast<size_t>(v[0])];
        const dVertex3d& b = d.vertices[static_cast<size_t>(v[1])];
        const dVertex3d& c = d.vertices[static_cast<size_t>(v[2])];
        const Int o = orientInt(static_cast<Int>(a.x), static_cast<Int>(a.y), static_cast<Int>(b.x),
                                static_cast<Int>(b.y), static_cast<Int>(c.x), static_cast<Int>(c.y));
        EXPECT_TRUE(o < 0) << "triangle " << t << " is not clockwise";
        sum -= o;
    }
    return sum;
}

std::vector<Pt> grid(int columns, int rows, int dx, int dy) {
    std::vector<Pt> pts;
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j) pts.push_back({static_cast<double>(i * dx), static_cast<double>(j * dy)});
    return pts;
}

TEST(DelaunayTriangulation, GriddedSetsAreDelaunayCoveredAndTheSameInAnyOrder) {
    struct Case {
        int columns, rows, dx, dy;
    };
    // Square cells (four points on every circle), flat and tall cells, a square extent each.
    const std::vector<Case> cases = {{12, 12, 10, 10}, {31, 7, 2, 10}, {5, 41, 30, 3}, {40, 40, 1, 1}};
    for (const Case& c : cases) {
        const std::vector<Pt> pts = grid(c.columns, c.rows, c.dx, c.dy);
        ASSERT_EQ((c.columns - 1) * c.dx, (c.rows - 1) * c.dy);
        auto d = triangulate(pts);
        const int expected = 2 * (c.columns - 1) * (c.rows - 1);
        ASSERT_EQ(d->triangleCount, expected) << c.columns << "x" << c.rows;
        EXPECT_EQ(nonDelaunayTriangles(*d), 0);
        const Int side = (c.columns - 1) * c.dx;
        EXPECT_TRUE(twiceArea(*d) == 2 * side * side);
        // Every diagonal leans the same way: from the upper left to the lower right corner.
        for (int t = 1; t <= d->triangleCount; ++t)
            for (int k = 0; k < 3; ++k) {
                const auto& v = d->triangles[static_cast<size_t>(t)].vertex;
                const dVertex3d& a = d->vertices[static_cast<size_t>(v[static_cast<size_t>(k)])];
                const dVertex3d& b = d->vertices[static_cast<size_t>(v[static_cast<size_t>((k + 1) % 3)])];
                if (a.x != b.x && a.y != b.y) {
                    EXPECT_LT((b.x - a.x) * (b.y - a.y), 0);
                }
            }
        // The same triangles (by position) for the points in another order.
        std::vector<size_t> perm(pts.size());
        std::iota(perm.begin(), perm.end(), size_t{0});
        std::shuffle(perm.begin(), perm.end(), std::mt19937(static_cast<unsigned>(c.columns)));
        std::vector<Pt> shuffled;
        for (size_t i : perm) shuffled.push_back(pts[i]);
        auto e = triangulate(shuffled);
        auto byPosition = [](const PseudoSectionData& s) {
            std::set<std::array<std::array<double, 2>, 3>> out;
            for (int t = 1; t <= s.triangleCount; ++t) {
                std::array<std::array<double, 2>, 3> tri;
                for (int k = 0; k < 3; ++k) {
                    const dVertex3d& v = s.vertices[static_cast<size_t>(s.triangles[static_cast<size_t>(t)].vertex[static_cast<size_t>(k)])];
                    tri[static_cast<size_t>(k)] = {v.x, v.y};
                }
                std::sort(tri.begin(), tri.end());
                out.insert(tri);
            }
            return out;
        };
        EXPECT_EQ(byPosition(*d), byPosition(*e));
    }
}

TEST(DelaunayTriangulation, RandomSetsAreDelaunay) {
    std::mt19937_64 rng(11);
    for (int n : {50, 400, 2000}) {
        const int64_t side = 1 << 20;
        std::vector<Pt> pts = {{0, 0}, {static_cast<double>(side), static_cast<double>(side)}};
        for (int i = 2; i < n; ++i)
            pts.push_back({static_cast<double>(rng() % (side + 1)), static_cast<double>(rng() % (side + 1))});
        // Some points on one vertical and one horizontal line, some on a common circle.
        for (int i = 0; i < 20; ++i) pts.push_back({static_cast<double>(side / 2), static_cast<double>(rng() % side)});
        for (int i = 0; i < 20; ++i) pts.push_back({static_cast<double>(rng() % side), static_cast<double>(side / 3)});
        for (const auto& q : std::vector<std::array<int, 2>>{{3, 4}, {4, 3}, {5, 0}, {0, 5}, {-3, 4}, {-5, 0}, {-4, -3}})
            pts.push_back({static_cast<double>(side / 2 + 1000 * q[0]), static_cast<double>(side / 2 + 7 + 1000 * q[1])});
        auto d = triangulate(pts);
        ASSERT_GT(d->triangleCount, n) << n;
        EXPECT_EQ(nonDelaunayTriangles(*d), 0) << n;
        EXPECT_TRUE(twiceArea(*d) <= Int(2) * side * side);
    }
}

// Twice the area of the convex hull of the points, in N: exact for integer points with N = Int.
template <class N>
N twiceHullArea(const std::vector<Pt>& pts) {
    return test::TwiceHullAreaOf<N>(pts, [](const Pt& q) { return q.x; }, [](const Pt& q) { return q.y; });
}

// The construction the section used before: Bowyer-Watson testing every triangle for every
// point with the floating-point circle test, the enclosing triangle two extents around the
// middle, y mapped onto the x extent, then every triangle on an enclosing corner removed.
std::set<Triple> quadraticConstruction(const std::vector<Pt>& pts) {
    const int n = static_cast<int>(pts.size());
    double mnX = pts[0].x, mxX = mnX, mnY = pts[0].y, mxY = mnY;
    for (const Pt& p : pts) {
        mnX = std::min(mnX, p.x);
        mxX = std::max(mxX, p.x);
        mnY = std::min(mnY, p.y);
        mxY = std::max(mxY, p.y);
    }
    const double rx = mxX - mnX, ry = mxY - mnY, xmid = (mxX + mnX) / 2, ymid = (mxY + mnY) / 2;
    std::vector<double> px(static_cast<size_t>(n) + 4), py(static_cast<size_t>(n) + 4);
    for (int i = 1; i <= n; ++i) {
        px[static_cast<size_t>(i)] = pts[static_cast<size_t>(i - 1)].x;
        py[static_cast<size_t>(i)] = pts[static_cast<size_t>(i - 1)].y;
    }
    px[static_cast<size_t>(n + 1)] = xmid - 2 * rx;
    py[static_cast<size_t>(n + 1)] = ymid - 2 * ry;
    px[static_cast<size_t>(n + 2)] = xmid;
    py[static_cast<size_t>(n + 2)] = ymid + 2 * ry;
    px[static_cast<size_t>(n + 3)] = xmid + 2 * rx;
    py[static_cast<size_t>(n + 3)] = ymid - 2 * ry;
    for (int i = 1; i <= n + 3; ++i) py[static_cast<size_t>(i)] = mnX + rx * (py[static_cast<size_t>(i)] - mnY) / ry;
    std::vector<Triple> tris = {{n + 1, n + 2, n + 3}};
    for (int i = 1; i <= n; ++i) {
        const double xp = px[static_cast<size_t>(i)], yp = py[static_cast<size_t>(i)];
        std::vector<std::array<int32_t, 2>> edges;
        for (size_t j = 0; j < tris.size();) {
            const Triple& t = tris[j];
            auto at = [&](int k) { return static_cast<size_t>(t[static_cast<size_t>(k)]); };
            if (PseudoSectionData::InCircle(xp, yp, px[at(0)], py[at(0)], px[at(1)], py[at(1)], px[at(2)], py[at(2)])) {
                edges.push_back({t[0], t[1]});
                edges.push_back({t[1], t[2]});
                edges.push_back({t[2], t[0]});
                tris[j] = tris.back();
                tris.pop_back();
            } else {
                ++j;
            }
        }
        std::vector<bool> gone(edges.size(), false);
        for (size_t a = 0; a < edges.size(); ++a)
            for (size_t b = a + 1; b < edges.size() && !gone[a]; ++b)
                if (!gone[b] && edges[a][0] == edges[b][1] && edges[a][1] == edges[b][0]) gone[a] = gone[b] = true;
        for (size_t a = 0; a < edges.size(); ++a)
            if (!gone[a]) tris.push_back({edges[a][0], edges[a][1], i});
    }
    std::set<Triple> out;
    for (Triple t : tris) {
        if (t[0] > n || t[1] > n || t[2] > n) continue;
        std::sort(t.begin(), t.end());
        out.insert(t);
    }
    return out;
}

TEST(DelaunayTriangulation, GeneralPositionKeepsTheTrianglesOfTheQuadraticConstructionAndFillsTheHull) {
    std::mt19937_64 rng(23);
    struct Case {
        int n;
        double width, height;
    };
    // A wide flat line-like set, a square one, and a set as large as the store used to hold.
    const std::vector<Case> cases = {{300, 1000, 10}, {1200, 50, 50}, {4500, 5000, 300}};
    for (const Case& c : cases) {
        std::uniform_real_distribution<double> ux(0, c.width), uy(0, c.height);
        std::vector<Pt> pts;
        for (int i = 0; i < c.n; ++i) pts.push_back({ux(rng), uy(rng)});
        auto d = triangulate(pts);
        // Every triangle of the old construction stays; the ones it lost along the hull, whose
        // circles held an enclosing corner, are added, so that the triangles cover the hull.
        const std::set<Triple> reference = quadraticConstruction(pts), made = triangleSet(*d);
        EXPECT_TRUE(std::includes(made.begin(), made.end(), reference.begin(), reference.end())) << c.n;
        EXPECT_GT(made.size(), reference.size()) << c.n;
        long double area = 0;
        for (int t = 1; t <= d->triangleCount; ++t) {
            const auto& v = d->triangles[static_cast<size_t>(t)].vertex;
            const dVertex3d& a = d->vertices[static_cast<size_t>(v[0])];
            const dVertex3d& b = d->vertices[static_cast<size_t>(v[1])];
            const dVertex3d& e = d->vertices[static_cast<size_t>(v[2])];
            const long double o = (static_cast<long double>(a.x) - e.x) * (static_cast<long double>(b.y) - e.y) -
                                  (static_cast<long double>(a.y) - e.y) * (static_cast<long double>(b.x) - e.x);
            EXPECT_LT(o, 0) << c.n;
            area -= o;
        }
        const long double hull = twiceHullArea<long double>(pts);
        EXPECT_NEAR(static_cast<double>(area / hull), 1.0, 1e-12) << c.n;
    }
}

TEST(DelaunayTriangulation, PointsAtOnePlaceUseTheLastOfThem) {
    // Point 4 and point 5 at the same place: point 5 is used, no triangle without area.
    auto d = triangulate({{0, 0}, {4, 0}, {2, 4}, {2, 1}, {2, 1}, {0, 4}, {4, 4}});
    ASSERT_GT(d->triangleCount, 0);
    bool uses4 = false, uses5 = false;
    for (int t = 1; t <= d->triangleCount; ++t)
        for (int v : d->triangles[static_cast<size_t>(t)].vertex) {
            uses4 |= v == 4;
            uses5 |= v == 5;
        }
    EXPECT_FALSE(uses4);
    EXPECT_TRUE(uses5);
    EXPECT_TRUE(twiceArea(*d) == Int(2) * 4 * 4);
    EXPECT_EQ(nonDelaunayTriangles(*d), 0);
}

TEST(DelaunayTriangulation, TrianglesCoverTheConvexHull) {
    struct Case {
        const char* what;
        std::vector<Pt> pts;
    };
    std::vector<Case> cases;
    {
        // Stations every 10 m, spacings 10..100 m, the deepest spacing of a station a little less
        // towards the middle of the line: thin triangles along the lower edge, whose circles
        // reach far beyond the points.
        Case c{"stations with different deepest spacings", {}};
        const int deepest[] = {100, 99, 97, 94, 90, 91, 93, 96, 98, 100};
        for (int s = 0; s < 10; ++s)
            for (int a = 10; a <= deepest[s]; a += a < 90 ? 10 : 1) c.pts.push_back({10.0 * s, static_cast<double>(a)});
        cases.push_back(c);
    }
    cases.push_back({"thin triangle on a long hull edge", {{0, 0}, {100, 0}, {50, 1}, {0, 40}, {100, 40}, {50, 30}}});
    // Random sets, whose extents differ by a power of two so that mapping y onto the x extent
    // is exact and keeps every three points on one line on one line.
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937_64 rng(seed);
        const uint64_t w = 1024, h = seed % 3 == 0 ? 1024 : (seed % 3 == 1 ? 16 : 65536);
        Case c{"random", {}};
        auto any = [&](uint64_t m) { return static_cast<double>(rng() % (m + 1)); };
        c.pts = {{0, any(h)}, {static_cast<double>(w), any(h)}, {any(w), 0}, {any(w), static_cast<double>(h)}};
        const int count = static_cast<int>(rng() % 60);
        for (int i = 0; i < count; ++i) c.pts.push_back({any(w), any(h)});
        std::shuffle(c.pts.begin(), c.pts.end(), rng);
        cases.push_back(c);
    }
    // One store refilled for every set, as the view refills its own.
    PseudoSectionData d;
    int covered = 0;
    for (const Case& c : cases) {
        d.pointCount = 1;
        d.triangleCount = 0;
        for (size_t i = 0; i < c.pts.size(); ++i) d.AddPoint(false, c.pts[i].x, c.pts[i].y, static_cast<double>(i));
        d.Retriangulate(true);
        const bool same = twiceArea(d) == twiceHullArea<Int>(c.pts);
        EXPECT_TRUE(same) << c.what << " of " << c.pts.size() << " points";
        covered += same;
    }
    EXPECT_EQ(covered, static_cast<int>(cases.size()));
}

}  // namespace
}  // namespace quor
