// The horizontal plane of the 3D viewer: crossings with the sections, its triangulation in plan
// and the point table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "core/viewer3d/sections3d.h"
#include "hull_area.h"

namespace quor {
namespace {

struct Column {
    double x = 0.0;
    double y = 0.0;
    double top = 0.0;  // z of the column's top (z grows downward)
};

// A meshed section through the columns in their order, laid out as a grid section: node j of
// column i at i * nz + j, nodes at the given depths below each column's top.
fdata Curtain(const std::vector<Column>& columns, const arofdoubleM& depths,
              const std::function<double(size_t column, size_t node)>& value) {
    fdata s;
    s.visible = true;
    s.parameterCount = 0;
    const size_t nz = depths.size();
    for (size_t i = 0; i < columns.size(); ++i)
        for (size_t j = 0; j < nz; ++j)
            s.points.push_back({columns[i].x, columns[i].y, columns[i].top + depths[j], value(i, j), static_cast<int32_t>(i * nz)});
    for (size_t i = 0; i + 1 < columns.size(); ++i)
        for (size_t j = 0; j + 1 < nz; ++j) {
            const auto b = static_cast<int32_t>(i * nz + j), z = static_cast<int32_t>(nz);
            s.cells.push_back({b, b + z, b + z + 1, b + 1});
        }
    return s;
}

SectionViewerState Viewer(std::vector<fdata> sections, const std::string& level, bool fromTopo) {
    SectionViewerState state;
    for (fdata& s : sections) state.sections.push_back(std::move(s));
    state.planeLevelText = level;
    state.planeFromTopo = fromTopo;
    return state;
}

double Linear(size_t column, size_t node) { return 100.0 * static_cast<double>(column) + static_cast<double>(node); }

// ---- crossings ----

TEST(DepthPlane, DepthModeOnMeshedSectionsOneCrossingPerColumnNodeFromTheEdgeAbove) {
    // Grid section: four columns with nodes 0, 10, 25, 40 below a ground rising 10 per column.
    fdata grid;
    grid.xNodes = {0, 10, 20, 30};
    grid.zNodes = {0, 10, 25, 40};
    grid.topography = {{0, -100}, {30, -130}};
    grid.cellValues.assign(1, ararofdoubleM(3, arofdoubleM{10, 20, 30}));
    // Sounding section: three soundings with layer tops 0, 10, 20 (nodes 0, 5, 10, 15, 20, 22).
    fdata soundings;
    soundings.sourceKind = 1;
    for (int k = 0; k < 3; ++k) {
        soundrec r;
        r.distance = 10.0 * k;
        r.elevation = 100.0 + 5.0 * k;
        r.depths = {0, 10, 20};
        r.parameters = {{10.0 + k, 20.0 + k, 40.0 + k}};
        soundings.soundings.push_back(r);
    }
    soundings.vertices = {{0, 0}, {0, 20}};
    struct Case {
        const char* what;
        fdata section;
        std::vector<complex> plan;  // one crossing per column, in column order
        arofdoubleM ground;         // z of each column's top
    };
    const Case cases[] = {
        {"grid", grid, {{0, 0}, {10, 0}, {20, 0}, {30, 0}}, {-100, -110, -120, -130}},
        {"soundings", soundings, {{0, 0}, {0, 10}, {0, 20}}, {-100, -105, -110}},
    };
    for (const Case& c : cases) {
        SectionViewerState state = Viewer({c.section}, "10", true);
        state.logFlags[0] = false;
        BuildSectionPoints(state, 1);
        RebuildAllSections(state);  // meshes, then the plane
        const fdata& mesh = state.sections[1];
        const fdata& plane = state.sections[0];
        ASSERT_EQ(state.planePointCount, c.plan.size()) << c.what;
        EXPECT_EQ(plane.points[0].x, 0.0);  // the placeholder
        EXPECT_EQ(plane.points[0].z, 0.0);
        for (size_t k = 0; k < c.plan.size(); ++k) {
            const point3d& p = plane.points[k + 1];
            EXPECT_EQ(p.x, c.plan[k].re) << c.what << " " << k;
            EXPECT_EQ(p.y, c.plan[k].im) << c.what << " " << k;
            EXPECT_DOUBLE_EQ(p.z, 10.0 + c.ground[k]) << c.what << " " << k;  // follows the ground
            // the node lying exactly at depth 10 gives the value: the edge above ends there
            bool found = false;
            for (const point3d& m : mesh.points)
                if (m.x == p.x && m.y == p.y && m.z == 10.0 + c.ground[k]) {
                    EXPECT_EQ(p.value, m.value) << c.what << " " << k;
                    found = true;
                    break;
                }
            EXPECT_TRUE(found) << c.what << " " << k;
        }
    }
}

TEST(DepthPlane, ValueIsLinearBetweenTheEdgeEnds) {
    // Level 12 lies between nodes at depths 10 and 20, a fifth of the way.
    SectionViewerState state = Viewer({Curtain({{0, 0, -50}, {10, 0, -60}}, {0, 10, 20}, Linear)}, "12", true);
    BuildDepthPlane(state);
    const fdata& plane = state.sections[0];
    ASSERT_EQ(state.planePointCount, 2u);
    EXPECT_DOUBLE_EQ(plane.points[1].value, 1.2);
    EXPECT_DOUBLE_EQ(plane.points[2].value, 101.2);
    EXPECT_DOUBLE_EQ(plane.points[1].z, -38.0);
    EXPECT_DOUBLE_EQ(plane.points[2].z, -48.0);
}

TEST(DepthPlane, LevelOnANodeBelongsToTheEdgeAboveIt) {
    // Nodes at 0, 10 and 40 below the tops: a level on the deepest node still crosses (the edge
    // above ends there), a level on the top does not (no edge ends there).
    const struct {
        const char* level;
        size_t points;
    } cases[] = {{"40", 3}, {"10", 3}, {"0", 0}, {"40.000001", 0}, {"-1", 0}};
    for (const auto& c : cases) {
        SectionViewerState state = Viewer({Curtain({{0, 0, -5}, {10, 0, -7}, {20, 0, -9}}, {0, 10, 40}, Linear)}, c.level, true);
        BuildDepthPlane(state);
        EXPECT_EQ(state.planePointCount, c.points) << c.level;
    }
}

TEST(DepthPlane, AbsoluteHeightLevel) {
    // Ground heights 150 to 180: the height 100 lies 50 to 80 below the tops, always at z = -100.
    SectionViewerState state =
        Viewer({Curtain({{0, 0, -150}, {10, 0, -160}, {20, 0, -170}, {30, 0, -180}}, {0, 40, 120}, Linear)}, "100", false);
    BuildDepthPlane(state);
    const fdata& plane = state.sections[0];
    ASSERT_EQ(state.planePointCount, 4u);
    for (size_t k = 1; k <= 4; ++k) EXPECT_EQ(plane.points[k].z, -100.0) << k;
    EXPECT_DOUBLE_EQ(plane.points[1].value, 1.125);  // 50 below its top: between 40 and 120
    EXPECT_DOUBLE_EQ(plane.points[4].value, 301.5);  // 80 below its top
    for (const point3d& c : plane.corners) EXPECT_EQ(c.z, -100.0);
    // the same text in depth mode is a depth: 100 below each top
    state.planeFromTopo = true;
    BuildDepthPlane(state);
    EXPECT_DOUBLE_EQ(state.sections[0].points[1].z, -50.0);
    EXPECT_DOUBLE_EQ(state.sections[0].points[4].z, -80.0);
}

TEST(DepthPlane, SharedPlanPositionGivesOnePointTheFirstFound) {
    // Two sections crossing at (50, 50): the first section's value is kept there.
    const auto first = [](size_t c, size_t n) { return 1.0 + static_cast<double>(c + n); };
    const auto second = [](size_t c, size_t n) { return 1000.0 + static_cast<double>(c + n); };
    SectionViewerState state = Viewer({Curtain({{0, 0, 0}, {50, 50, 0}, {100, 100, 0}}, {0, 10, 20}, first),
                                       Curtain({{0, 100, 0}, {50, 50, 0}, {100, 0, 0}}, {0, 10, 20}, second)},
                                      "5", true);
    BuildDepthPlane(state);
    const fdata& plane = state.sections[0];
    ASSERT_EQ(state.planePointCount, 5u);
    int atCentre = 0;
    for (size_t k = 1; k <= 5; ++k)
        if (plane.points[k].x == 50.0 && plane.points[k].y == 50.0) {
            ++atCentre;
            EXPECT_LT(plane.points[k].value, 1000.0);
        }
    EXPECT_EQ(atCentre, 1);
}

TEST(DepthPlane, CrossingCountsAndCells) {
    struct Case {
        const char* what;
        std::vector<Column> columns;
        size_t points;    // entries of element 0, placeholder included
        size_t minCells;  // 0: no cells
    };
    const Case cases[] = {
        {"four crossings: no cells", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 5, 0},
        {"five not on one line: triangles", {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 40}}, 9, 3},
        {"all at one y: no cells", {{0, 5}, {10, 5}, {20, 5}, {30, 5}, {40, 5}, {50, 5}}, 10, 0},
        {"all at one x: no cells", {{7, 0}, {7, 10}, {7, 20}, {7, 30}, {7, 40}}, 9, 0},
        {"no crossing", {}, 1, 0},
    };
    for (const Case& c : cases) {
        SectionViewerState state = Viewer({Curtain(c.columns, {0, 10, 20}, Linear)}, "5", true);
        state.sections[0].cells = {{9, 9, 9}};  // an earlier plane's cells go in every case
        BuildDepthPlane(state);
        const fdata& plane = state.sections[0];
        EXPECT_EQ(plane.points.size(), c.points) << c.what;
        EXPECT_EQ(state.planePointCount, c.columns.size()) << c.what;
        if (c.minCells == 0) {
            EXPECT_TRUE(plane.cells.empty()) << c.what;
            continue;
        }
        EXPECT_GE(plane.cells.size(), c.minCells) << c.what;
        for (const arofintM& cell : plane.cells) {
            ASSERT_EQ(cell.size(), 3u) << c.what;
            for (int32_t k : cell) {
                EXPECT_GE(k, 1) << c.what;
                EXPECT_LE(k, static_cast<int32_t>(c.columns.size())) << c.what;
            }
        }
        // the corners: the plan box of the crossings, at the level
        EXPECT_EQ(plane.corners[0].x, 0.0);
        EXPECT_EQ(plane.corners[2].x, 100.0);
        EXPECT_EQ(plane.corners[2].y, 100.0);
        EXPECT_EQ(plane.corners[1].z, 5.0);
    }
}

TEST(DepthPlane, LeftAsItWasOrPassedOver) {
    const fdata section = Curtain({{0, 0}, {10, 0}, {20, 0}}, {0, 10, 20}, Linear);
    struct Case {
        const char* what;
        std::string level;
        bool shown;
        int32_t parameterCount;
        bool unchanged;
    };
    const Case cases[] = {
        {"unreadable level", "abc", true, 0, true},
        {"empty level", "", true, 0, true},
        {"the no-value marker", "123456789", true, 0, true},
        {"plane hidden", "5", false, 0, true},
        {"section without a shown parameter", "5", true, -1, false},
    };
    for (const Case& c : cases) {
        fdata s = section;
        s.parameterCount = c.parameterCount;
        SectionViewerState state = Viewer({s}, c.level, true);
        state.sections[0].visible = c.shown;
        state.sections[0].points = {{1, 2, 3, 4, 0}};
        state.sections[0].cells = {{1, 1, 1}};
        BuildDepthPlane(state);
        if (c.unchanged) {
            EXPECT_EQ(state.sections[0].points.size(), 1u) << c.what;
            EXPECT_EQ(state.sections[0].points[0].x, 1.0) << c.what;
            EXPECT_EQ(state.sections[0].cells.size(), 1u) << c.what;
        } else {
            EXPECT_EQ(state.sections[0].points.size(), 1u) << c.what;  // the placeholder only
            EXPECT_EQ(state.sections[0].points[0].x, 0.0) << c.what;
            EXPECT_TRUE(state.sections[0].cells.empty()) << c.what;
            EXPECT_EQ(state.sections[0].corners[2].x, 100.0) << c.what;  // the default corners
        }
    }
}

// ---- the circle test and the triangulation ----

TEST(PlaneTriangulation, InCircumcircleRules) {
    struct Case {
        const char* what;
        double p[2], a[2], b[2], c[2];
        bool inside;
    };
    const Case cases[] = {
        {"inside", {1, 1}, {0, 0}, {4, 0}, {0, 4}, true},
        {"outside", {5, 5}, {0, 0}, {4, 0}, {0, 4}, false},
        {"on the circle counts", {4, 4}, {0, 0}, {4, 0}, {0, 4}, true},
        {"general triple, inside", {2, 1}, {0, 0}, {4, 1}, {1, 4}, true},
        {"general triple, outside", {-3, -3}, {0, 0}, {4, 1}, {1, 4}, false},
        {"A, B level", {2, 2}, {0, 0}, {4, 0}, {1, 3}, true},
        {"B, C level", {2, -3}, {1, 3}, {0, 0}, {4, 0}, false},
        {"all level, point below the line", {50, -1}, {0, 0}, {1, 0}, {2, 0}, true},
        {"all level, point above the line", {-50, 1}, {0, 0}, {1, 0}, {2, 0}, false},
        {"collinear, B between: point right of A", {1, 100}, {0, 0}, {1, 1}, {2, 2}, false},
        {"collinear, B between: point left of A", {-1, 100}, {0, 0}, {1, 1}, {2, 2}, true},
        {"collinear, B outside: circle about A", {0.5, 1.5}, {0, 0}, {1, 4}, {0.5, 2}, true},
        {"collinear, B outside: far point", {9, 1.5}, {0, 0}, {1, 4}, {0.5, 2}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InCircumcircle(c.p[0], c.p[1], c.a[0], c.a[1], c.b[0], c.b[1], c.c[0], c.c[1]), c.inside) << c.what;
}

// Twice the area of the convex hull of plan points (Andrew's monotone chain), and twice the area
// of triangles over them, each of which must turn counter-clockwise; in N, exact for integer
// points with N = Wide.
using Wide = __int128;

template <class N>
N Turn(const complex& a, const complex& b, const complex& c) {
    return (static_cast<N>(b.re) - static_cast<N>(a.re)) * (static_cast<N>(c.im) - static_cast<N>(a.im)) -
           (static_cast<N>(b.im) - static_cast<N>(a.im)) * (static_cast<N>(c.re) - static_cast<N>(a.re));
}

template <class N>
N TwiceHullArea(const std::vector<complex>& p) {
    return test::TwiceHullAreaOf<N>(p, [](const complex& q) { return q.re; }, [](const complex& q) { return q.im; });
}

template <class N, class Triangles>
N TwiceTriangleArea(const std::vector<complex>& plan, const Triangles& triangles) {
    N sum = 0;
    for (const auto& t : triangles) {
        const N o = Turn<N>(plan[static_cast<size_t>(t[0] - 1)], plan[static_cast<size_t>(t[1] - 1)], plan[static_cast<size_t>(t[2] - 1)]);
        EXPECT_GT(o, 0);
        sum += o;
    }
    return sum;
}

// Puts points 1..n into element 0 (with room for the enclosing triangle) and triangulates them.
std::vector<PlaneTriangle> Triangulate(const std::vector<complex>& plan) {
    SectionViewerState state;
    state.sections[0].points.assign(plan.size() + 4, point3d{});
    for (size_t i = 0; i < plan.size(); ++i) {
        state.sections[0].points[i + 1].x = plan[i].re;
        state.sections[0].points[i + 1].y = plan[i].im;
    }
    const int32_t t = TriangulatePlane(state, static_cast<int32_t>(plan.size()));
    EXPECT_EQ(static_cast<size_t>(t), state.triangles.size());
    return state.triangles;
}

// Independent in-circle predicate (the determinant, in long double, sign fixed by the turn of the
// triangle): how far p lies inside the circle through a, b, c, relative to the coordinates' scale.
long double InsideMeasure(complex p, complex a, complex b, complex c) {
    const long double adx = a.re - p.re, ady = a.im - p.im;
    const long double bdx = b.re - p.re, bdy = b.im - p.im;
    const long double cdx = c.re - p.re, cdy = c.im - p.im;
    const long double det = (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) - (bdx * bdx + bdy * bdy) * (adx * cdy - cdx * ady) +
                            (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
    const long double turn = (static_cast<long double>(b.re) - a.re) * (static_cast<long double>(c.im) - a.im) -
                             (static_cast<long double>(b.im) - a.im) * (static_cast<long double>(c.re) - a.re);
    return turn > 0 ? det : -det;
}

// The largest amount by which an input point lies strictly inside a triangle's circumcircle,
// with the plan's y multiplied by stretch; 0 when the triangulation is Delaunay there.
long double WorstViolation(const std::vector<complex>& plan, const std::vector<PlaneTriangle>& triangles, double stretch) {
    std::vector<complex> q = plan;
    for (complex& v : q) v.im *= stretch;
    long double worst = 0;
    for (const PlaneTriangle& t : triangles) {
        const complex a = q[static_cast<size_t>(t[0] - 1)], b = q[static_cast<size_t>(t[1] - 1)], c = q[static_cast<size_t>(t[2] - 1)];
        for (size_t i = 0; i < q.size(); ++i) {
            if (static_cast<int32_t>(i + 1) == t[0] || static_cast<int32_t>(i + 1) == t[1] || static_cast<int32_t>(i + 1) == t[2])
                continue;
            worst = std::max(worst, InsideMeasure(q[i], a, b, c));
        }
    }
    return worst;
}

TEST(PlaneTriangulation, RandomSetsAreDelaunayInTheStretchedPlan) {
    struct Case {
        unsigned seed;
        int count;
        double xSpread, ySpread;
    };
    const Case cases[] = {{1, 40, 1000, 1000}, {2, 60, 1000, 10}, {3, 60, 5, 2000}, {4, 150, 300, 300}, {5, 25, 1, 1}};
    for (const Case& c : cases) {
        std::mt19937 rng(c.seed);
        std::uniform_real_distribution<double> ux(0.0, c.xSpread), uy(0.0, c.ySpread);
        std::vector<complex> plan;
        for (int i = 0; i < c.count; ++i) plan.push_back({ux(rng), uy(rng)});
        const std::vector<PlaneTriangle> triangles = Triangulate(plan);
        ASSERT_GE(triangles.size(), static_cast<size_t>(c.count) / 2) << c.seed;
        for (const PlaneTriangle& t : triangles)
            for (int32_t k : t) {
                ASSERT_GE(k, 1) << c.seed;
                ASSERT_LE(k, c.count) << c.seed;
            }
        double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
        for (const complex& v : plan) {
            xmin = std::min(xmin, v.re), xmax = std::max(xmax, v.re);
            ymin = std::min(ymin, v.im), ymax = std::max(ymax, v.im);
        }
        const double stretch = (xmax - xmin) / (ymax - ymin);
        const long double scale = std::pow(static_cast<long double>(xmax - xmin), 4);
        EXPECT_LE(WorstViolation(plan, triangles, stretch), 1e-9L * scale) << c.seed;
        if (c.xSpread != c.ySpread) {  // the stretch matters: in the plain plan these are not Delaunay
            const long double plain = std::pow(static_cast<long double>(std::max(c.xSpread, c.ySpread)), 4);
            EXPECT_GT(WorstViolation(plan, triangles, 1.0), 1e-6L * plain) << c.seed;
        }
    }
}

TEST(PlaneTriangulation, UnequalSpreadsAreTriangulatedAsIfEqual) {
    // Points spread 1000 in x and 10 in y give the triangles of the same points with y times 100.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> ux(0, 1000), uy(0, 80);
    std::vector<complex> narrow{{0, 0}, {1000, 10}}, square{{0, 0}, {1000, 1000}};
    for (int i = 0; i < 50; ++i) {
        const double x = ux(rng), y = uy(rng) / 8.0;  // y in eighths: the stretch is exact
        narrow.push_back({x, y});
        square.push_back({x, 100.0 * y});
    }
    const std::vector<PlaneTriangle> a = Triangulate(narrow), b = Triangulate(square);
    ASSERT_GT(a.size(), 40u);
    EXPECT_EQ(a, b);
}

// The construction the plane used before: every point, in stored order, tested against every
// triangle with InCircumcircle in the stretched plan, within the same enclosing triangle; the
// triangles on a corner removed at the end. As sets of point indexes, each sorted.
std::set<PlaneTriangle> OneByOneTriangles(const std::vector<complex>& plan) {
    const auto n = static_cast<int32_t>(plan.size());
    double xmin = plan[0].re, xmax = xmin, ymin = plan[0].im, ymax = ymin;
    for (const complex& v : plan) {
        xmin = std::min(xmin, v.re), xmax = std::max(xmax, v.re);
        ymin = std::min(ymin, v.im), ymax = std::max(ymax, v.im);
    }
    const double dx = xmax - xmin, dy = ymax - ymin, xm = (xmin + xmax) / 2.0, ym = (ymin + ymax) / 2.0;
    std::vector<double> x(plan.size() + 4), y(plan.size() + 4);
    for (size_t i = 0; i < plan.size(); ++i) x[i + 1] = plan[i].re, y[i + 1] = plan[i].im;
    const size_t c = plan.size();
    x[c + 1] = xm - 2 * dx, y[c + 1] = ym - 2 * dy;
    x[c + 2] = xm, y[c + 2] = ym + 2 * dy;
    x[c + 3] = xm + 2 * dx, y[c + 3] = ym - 2 * dy;
    for (size_t i = 1; i <= c + 3; ++i) y[i] = xmin + (y[i] - ymin) * (xmax - xmin) / (ymax - ymin);
    std::vector<PlaneTriangle> tris = {{n + 1, n + 2, n + 3}};
    for (int32_t i = 1; i <= n; ++i) {
        const auto at = [&](int32_t k) { return static_cast<size_t>(k); };
        std::vector<std::pair<int32_t, int32_t>> edges;
        for (size_t j = 0; j < tris.size();) {
            const PlaneTriangle t = tris[j];
            if (InCircumcircle(x[at(i)], y[at(i)], x[at(t[0])], y[at(t[0])], x[at(t[1])], y[at(t[1])], x[at(t[2])], y[at(t[2])])) {
                edges.insert(edges.end(), {{t[0], t[1]}, {t[1], t[2]}, {t[2], t[0]}});
                tris[j] = tris.back();
                tris.pop_back();
            } else {
                ++j;
            }
        }
        std::vector<bool> inner(edges.size(), false);
        for (size_t a = 0; a < edges.size(); ++a)
            for (size_t b = a + 1; b < edges.size() && !inner[a]; ++b)
                if (!inner[b] && edges[a].first == edges[b].second && edges[a].second == edges[b].first) inner[a] = inner[b] = true;
        for (size_t a = 0; a < edges.size(); ++a)
            if (!inner[a]) tris.push_back({edges[a].first, edges[a].second, i});
    }
    std::set<PlaneTriangle> out;
    for (PlaneTriangle t : tris) {
        if (t[0] > n || t[1] > n || t[2] > n) continue;
        std::sort(t.begin(), t.end());
        out.insert(t);
    }
    return out;
}

std::set<PlaneTriangle> AsSet(std::vector<PlaneTriangle> triangles) {
    std::set<PlaneTriangle> out;
    for (PlaneTriangle& t : triangles) {
        std::sort(t.begin(), t.end());
        out.insert(t);
    }
    return out;
}

TEST(PlaneTriangulation, SmallPlanesKeepTheTrianglesOfTheOneByOneConstructionAndFillTheHull) {
    struct Case {
        const char* what;
        std::vector<complex> plan;
    };
    std::vector<Case> cases = {{"five not on one line", {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 40}}}};
    // The random planes of the tests above: square, flat, tall and tiny spreads.
    const struct {
        unsigned seed;
        int count;
        double xSpread, ySpread;
    } randomPlanes[] = {{1, 40, 1000, 1000}, {2, 60, 1000, 10}, {3, 60, 5, 2000}, {4, 150, 300, 300}, {5, 25, 1, 1}};
    for (const auto& r : randomPlanes) {
        std::mt19937 rng(r.seed);
        std::uniform_real_distribution<double> ux(0.0, r.xSpread), uy(0.0, r.ySpread);
        Case c{"random", {}};
        for (int i = 0; i < r.count; ++i) c.plan.push_back({ux(rng), uy(rng)});
        cases.push_back(c);
    }
    // The crossings of three sections on slanted lines, as a plane through result files gives them.
    {
        Case c{"three slanted sections", {}};
        for (int line = 0; line < 3; ++line)
            for (int k = 0; k < 30; ++k) c.plan.push_back({12.5 * k + 3.0 * line, 40.0 * line + 1.7 * k + 0.01 * k * k});
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        // Every triangle of the old construction stays; the ones it lost along the hull, whose
        // circles held an enclosing corner, are added, so that the triangles cover the hull.
        const std::set<PlaneTriangle> before = OneByOneTriangles(c.plan);
        ASSERT_FALSE(before.empty()) << c.what;
        const std::vector<PlaneTriangle> triangles = Triangulate(c.plan);
        const std::set<PlaneTriangle> now = AsSet(triangles);
        EXPECT_TRUE(std::includes(now.begin(), now.end(), before.begin(), before.end())) << c.what << " " << c.plan.size();
        const long double area = TwiceTriangleArea<long double>(c.plan, triangles);
        EXPECT_NEAR(static_cast<double>(area / TwiceHullArea<long double>(c.plan)), 1.0, 1e-12) << c.what << " " << c.plan.size();
    }
}

TEST(PlaneTriangulation, TrianglesCoverTheConvexHull) {
    struct Case {
        const char* what;
        std::vector<complex> plan;
    };
    std::vector<Case> cases = {{"thin triangle on a long hull edge", {{0, 0}, {100, 0}, {50, 1}, {0, 40}, {100, 40}, {50, 30}}}};
    // Random planes whose spreads differ by a power of two, so that the stretch of the plan is
    // exact and keeps every three points on one line on one line.
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937_64 rng(seed);
        const uint64_t w = 2048, h = seed % 3 == 0 ? 2048 : (seed % 3 == 1 ? 8 : 32768);
        auto any = [&](uint64_t m) { return static_cast<double>(rng() % (m + 1)); };
        Case c{"random", {{0, any(h)}, {static_cast<double>(w), any(h)}, {any(w), 0}, {any(w), static_cast<double>(h)}}};
        const int count = 1 + static_cast<int>(rng() % 60);
        for (int i = 0; i < count; ++i) c.plan.push_back({any(w), any(h)});
        std::shuffle(c.plan.begin(), c.plan.end(), rng);
        cases.push_back(c);
    }
    int covered = 0;
    for (const Case& c : cases) {
        const bool same = TwiceTriangleArea<Wide>(c.plan, Triangulate(c.plan)) == TwiceHullArea<Wide>(c.plan);
        EXPECT_TRUE(same) << c.what << " of " << c.plan.size() << " points";
        covered += same;
    }
    EXPECT_EQ(covered, static_cast<int>(cases.size()));
}

TEST(DepthPlane, CellsCoverTheConvexHullOfTheCrossings) {
    // Two sections 10 km long and 1 km apart; the columns of the first on a slight bow towards
    // the second, so that the thin triangles along its side have circles far beyond the plane.
    std::vector<Column> bowed, straight;
    for (int k = 0; k <= 10; ++k) {
        bowed.push_back({1000.0 * k, static_cast<double>(k * (10 - k)), 0.0});
        straight.push_back({1000.0 * k, 1000.0, 0.0});
    }
    SectionViewerState state =
        Viewer({Curtain(bowed, {0, 10, 20}, Linear), Curtain(straight, {0, 10, 20}, Linear)}, "5", true);
    BuildDepthPlane(state);
    const fdata& plane = state.sections[0];
    ASSERT_EQ(state.planePointCount, 22u);
    std::vector<complex> plan;
    for (size_t k = 1; k <= state.planePointCount; ++k) plan.push_back({plane.points[k].x, plane.points[k].y});
    EXPECT_TRUE(TwiceTriangleArea<Wide>(plan, plane.cells) == TwiceHullArea<Wide>(plan));
    // Both ends of the bowed section and the 11 columns of the straight one lie on the hull.
    EXPECT_EQ(plane.cells.size(), 2 * plan.size() - 2 - 13);
}

TEST(PlaneTriangulation, FewerThanThreePoints) {
    EXPECT_TRUE(Triangulate({}).empty());
    EXPECT_TRUE(Triangulate({{0, 0}, {1, 1}}).empty());
}

TEST(PlaneTriangulation, GrowsBeyondTheOldFixedTables) {
    // About 18000 triangles: more than the 16000 a fixed table held.
    std::vector<complex> plan;
    for (int i = 0; i < 95; ++i)
        for (int j = 0; j < 95; ++j) plan.push_back({i + 0.37 * std::sin(i * 7.1 + j), j + 0.41 * std::cos(j * 3.3 + i)});
    const std::vector<PlaneTriangle> triangles = Triangulate(plan);
    EXPECT_GT(triangles.size(), 16000u);
}

// ---- the point table ----

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PlanePointTable, ExactlyTheRealPoints) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("planetable_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* what;
        std::vector<Column> columns;
        bool triangulated;
    };
    const Case cases[] = {
        {"seven points, triangulated", {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 40}, {20, 70}, {80, 60}}, true},
        {"four points, not triangulated", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false},
    };
    for (const Case& c : cases) {
        SectionViewerState state = Viewer({Curtain(c.columns, {0, 20, 60}, Linear)}, "-40", false);
        BuildDepthPlane(state);
        ASSERT_EQ(!state.sections[0].cells.empty(), c.triangulated) << c.what;
        const fs::path file = dir / "plane.dat";
        ASSERT_TRUE(WritePlanePointTable(state, file.string())) << c.what;
        const std::string text = ReadAll(file);
        size_t lines = 0;
        for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
        EXPECT_EQ(lines, c.columns.size() + 1) << c.what;
        EXPECT_EQ(text.rfind("x   y    z    par\r\n", 0), 0u) << c.what;
        // the first point: column (0, 0) at height -40 (z = 40), halfway between its nodes at 20 and 60
        EXPECT_NE(text.find("\r\n 0.00000000000000E+0000  0.00000000000000E+0000 -4.00000000000000E+0001  1.50000000000000E+0000\r\n"),
                  std::string::npos)
            << c.what;
    }
    // a plane never built: the header only
    SectionViewerState fresh;
    ASSERT_TRUE(WritePlanePointTable(fresh, (dir / "empty.dat").string()));
    EXPECT_EQ(ReadAll(dir / "empty.dat"), "x   y    z    par\r\n");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quor
