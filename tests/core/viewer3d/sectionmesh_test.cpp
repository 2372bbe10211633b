// Meshes of the 3D viewer's sections: result-file grids and strips between layered soundings.
#include <gtest/gtest.h>

#include <cmath>

#include "core/viewer3d/sections3d.h"

namespace quor {
namespace {

// A grid section of nx x nz nodes with every cell value v, on a flat ground.
fdata Grid(size_t nx, size_t nz, double v) {
    // x nodes are 10 apart and z nodes 5 apart, starting at 0; callers pass nx and nz of at least
    // 2.
    fdata s;
    s.sourceKind = 0;
    for (size_t i = 0; i < nx; ++i) s.xNodes.push_back(10.0 * static_cast<double>(i));
    for (size_t j = 0; j < nz; ++j) s.zNodes.push_back(5.0 * static_cast<double>(j));
    // One value block of nx - 1 columns, each with nz - 1 cells.
    s.cellValues.assign(1, ararofdoubleM(nx - 1, arofdoubleM(nz - 1, v)));
    return s;
}

// Puts the section at index 1 after the default section, then builds its points and rebuilds its
// mesh, in the same order the other tests use by hand.
SectionViewerState WithSection(fdata s) {
    SectionViewerState state;
    state.sections.push_back(std::move(s));
    BuildSectionPoints(state, 1);
    RebuildSection(state, 1);
    return state;
}

// 5 x 4 nodes give 20 points and 4 x 3 = 12 cells; node (i, j) is point i * 4 + j, so the first
// cell runs (0,0), (1,0), (1,1), (0,1) = 0, 4, 5, 1, and the last starts at node (3, 2) = 14.
TEST(GridSection, NodesCellsCornersAndUniformValue) {
    const SectionViewerState state = WithSection(Grid(5, 4, 42.0));
    const fdata& s = state.sections[1];
    ASSERT_EQ(s.points.size(), 20u);
    ASSERT_EQ(s.cells.size(), 12u);
    EXPECT_EQ(s.cells[0], (arofintM{0, 4, 5, 1}));
    EXPECT_EQ(s.cells[11], (arofintM{14, 18, 19, 15}));
    for (size_t k = 0; k < s.points.size(); ++k) {
        EXPECT_DOUBLE_EQ(s.points[k].value, 42.0) << k;
        // columnTop is the point index of the top node in the same column: point 14 gives 12.
        EXPECT_EQ(s.points[k].columnTop, static_cast<int32_t>(k / 4 * 4)) << k;
    }
    // node (i, j) at i * nz + j: x along the default vertices, z the depth on a flat ground
    EXPECT_DOUBLE_EQ(s.points[4 * 3 + 2].x, 30.0);
    EXPECT_DOUBLE_EQ(s.points[4 * 3 + 2].y, 0.0);
    // Depth 10 is zNodes[2] on flat ground with no flattening.
    EXPECT_DOUBLE_EQ(s.points[4 * 3 + 2].z, 10.0);
    // The outline runs from the top at x 0 to the top at the last x node 40, then down to the last
    // z node 15 and back to x 0.
    ASSERT_EQ(s.corners.size(), 4u);
    EXPECT_DOUBLE_EQ(s.corners[0].x, 0.0);
    EXPECT_DOUBLE_EQ(s.corners[1].x, 40.0);
    EXPECT_DOUBLE_EQ(s.corners[2].z, 15.0);
    EXPECT_DOUBLE_EQ(s.corners[3].x, 0.0);
    EXPECT_DOUBLE_EQ(s.corners[3].z, 15.0);
    // A single value block gives count 0, and section 0 holds the same count (the one-sounding
    // test shows 1 in both).
    EXPECT_EQ(s.parameterCount, 0);
    EXPECT_EQ(state.sections[0].parameterCount, 0);
}

// Point 4 is the centre node (1, 1) of a 3 x 3 grid and touches all four cells: geometric sqrt(10
// * 1000) = 100, arithmetic 2020 / 4 = 505; a zero or negative value gives the arithmetic mean
// instead, 2010 / 4 = 502.5 and 2000 / 4 = 500.
TEST(GridSection, NodeMeans) {
    struct Case {
        const char* what;
        arofdoubleM column0, column1;  // two columns of two rows; the centre node touches all four
        bool logarithmic;
        double expected;
    };
    const Case cases[] = {
        {"geometric", {10, 1000}, {10, 1000}, true, 100.0},
        {"arithmetic", {10, 1000}, {10, 1000}, false, 505.0},
        {"geometric meets zero", {0, 1000}, {10, 1000}, true, 502.5},
        {"geometric meets negative", {-10, 1000}, {10, 1000}, true, 500.0},
    };
    for (const Case& c : cases) {
        fdata g = Grid(3, 3, 1.0);
        // Replaces the uniform values with two columns of two cells.
        g.cellValues[0] = {c.column0, c.column1};
        SectionViewerState state;
        state.logFlags[0] = c.logarithmic;
        state.sections.push_back(g);
        BuildSectionPoints(state, 1);
        RebuildSection(state, 1);
        EXPECT_NEAR(state.sections[1].points[4].value, c.expected, 1e-9) << c.what;
    }
}

// None of these grids may produce cells; the count stays 0 whenever one block exists, even when
// index 1 is requested, and is -1 without any block.
TEST(GridSection, UnusableGridsGiveNoCells) {
    struct Case {
        const char* what;
        fdata grid;
        int32_t parameterIndex;
        int32_t parameterCount;
    };
    fdata one = Grid(2, 3, 1.0);
    one.xNodes = {0};
    one.cellValues[0] = {};
    fdata emptyColumn = Grid(3, 3, 1.0);
    // Emptying just the middle column is enough to suppress the whole mesh.
    emptyColumn.cellValues[0][1].clear();
    fdata noBlocks = Grid(3, 3, 1.0);
    noBlocks.cellValues.clear();
    const Case cases[] = {
        {"one x node", one, 0, 0},
        {"a column without values", emptyColumn, 0, 0},
        {"parameter not present", Grid(3, 3, 1.0), 1, 0},
        {"no value blocks", noBlocks, 0, -1},
    };
    for (const Case& c : cases) {
        SectionViewerState state;
        state.parameterIndex = c.parameterIndex;
        state.sections.push_back(c.grid);
        BuildSectionPoints(state, 1);
        RebuildSection(state, 1);
        EXPECT_TRUE(state.sections[1].cells.empty()) << c.what;
        EXPECT_EQ(state.sections[1].parameterCount, c.parameterCount) << c.what;
    }
}

// The mesh keeps all 2 x 3 cells, but value lookups clamp into the values present: node (2, 3)
// takes column 1's only value 7 four times, and node (0, 3) takes column 0's last value 3.
TEST(GridSection, ShortColumnsClampIntoTheirOwnLength) {
    fdata g = Grid(3, 4, 1.0);
    g.cellValues[0] = {{1, 2, 3}, {7}};  // the second column has a single cell
    const SectionViewerState state = WithSection(g);
    const fdata& s = state.sections[1];
    ASSERT_EQ(s.cells.size(), 6u);
    // last x node, bottom: all four clamped neighbours are the second column's only cell
    EXPECT_DOUBLE_EQ(s.points[2 * 4 + 3].value, 7.0);
    EXPECT_DOUBLE_EQ(s.points[0 * 4 + 3].value, 3.0);
}

TEST(GridSection, NodeDepthBelowGround) {
    struct Case {
        // Fields: flattening, lowest surface E, last z node L, node depth z, local surface S and
        // the expected depth; with flattening 0 the result is S + z, as 5 + 20 = 25.
        double flattening, lowest, last, depth, surface, expected;
    };
    const Case cases[] = {
        {0, 8, 40, 20, 5, 25},      // every node below its own ground
        {1, 8, 40, 20, 5, 26.5},    // stretched towards a level bottom
        {1, 8, 40, 40, 5, 48},      // the bottom row is level at E + L
        {2, 8, 40, 40, -10, 48},    // capped at E + z
        {1, 8, 0, 0, 5, 5},         // a single depth node 0 does not divide by zero
    };
    for (const Case& c : cases) {
        fdata s;
        s.flattening = c.flattening;
        s.lowestSurface = c.lowest;
        s.zNodes = {0, c.last};
        // In the last case L is 0, and the result stays S + z = 5.
        EXPECT_DOUBLE_EQ(GridNodeZ(s, c.depth, c.surface), c.expected) << c.flattening << " " << c.depth;
    }
}

// Vertices run from (100, 0) to (100, 40) while the x nodes span 0 to 20, so node x 10 lands
// halfway at y 20; ground -10 at 0 and -30 at 20 gives -20 under it, and the node 5 deeper sits at
// -15.
TEST(GridSection, FollowsTopographyAndGeocoordEnds) {
    fdata g = Grid(3, 2, 1.0);
    g.vertices = {{100, 0}, {100, 40}};
    g.topography = {{0, -10}, {20, -30}};
    const SectionViewerState state = WithSection(g);
    const fdata& s = state.sections[1];
    EXPECT_EQ(s.surface, (arofdoubleM{-10, -20, -30}));
    EXPECT_DOUBLE_EQ(s.points[2].y, 20.0);  // node (1, 0)
    EXPECT_DOUBLE_EQ(s.points[2].z, -20.0);
    EXPECT_DOUBLE_EQ(s.points[3].z, -15.0);  // 5 below the ground
}

// From these results: the first top and each layer's midpoint take that layer's value, each inner
// top takes the mean of the two layers around it, and the profile ends half the previous layer's
// thickness below the last top: tops 0, 10, 30 give 5, 10, 20, 30 and 40.
TEST(ProfileHelpers, StepProfile) {
    EXPECT_EQ(StepProfile({0, 10, 30}, {1, 3, 5}),
              (arofcomplexM{{0, 1}, {5, 1}, {10, 2}, {20, 3}, {30, 4}, {40, 5}}));
    EXPECT_EQ(StepProfile({0, 10}, {2, 4}), (arofcomplexM{{0, 2}, {5, 2}, {10, 3}, {15, 4}}));
    EXPECT_EQ(StepProfile({0}, {7}), (arofcomplexM{{0, 7}}));  // one layer: constant
    EXPECT_TRUE(StepProfile({}, {}).empty());
}

// A depth within 1 % of one already listed is dropped: 100.5 and 99.5 go, 99 stays, and 1e-13
// counts as 0; insertion order is kept. SortValues sorts ascending and keeps duplicates.
TEST(ProfileHelpers, DistinctDepthsAndSort) {
    arofdoubleM list;
    for (double v : {100.0, 100.5, 0.0, 1e-13, 50.0, 99.5, 99.0}) AddDistinctDepth(list, v);
    EXPECT_EQ(list, (arofdoubleM{100, 0, 50, 99}));
    arofdoubleM values{3, 1, 2, 1};
    SortValues(values);
    EXPECT_EQ(values, (arofdoubleM{1, 1, 2, 3}));
}

// One parameter row, the resistivity, with one value per layer top.
soundrec Sounding(double distance, double elevation, arofdoubleM depths, arofdoubleM rho) {
    soundrec r;
    r.distance = distance;
    r.elevation = elevation;
    r.depths = std::move(depths);
    r.parameters = {std::move(rho)};
    return r;
}

fdata Soundings(std::vector<soundrec> list) {
    fdata s;
    // sourceKind 1 marks a sounding section; the grid sections use 0.
    s.sourceKind = 1;
    s.soundings = std::move(list);
    return s;
}

// The per-side node depths of the single strip: A down the first point of each cell, B down
// the second, the deepest from the last cell.
void StripDepths(const fdata& s, arofdoubleM& za, arofdoubleM& zb, arofdoubleM& va, arofdoubleM& vb) {
    za.clear();
    zb.clear();
    va.clear();
    vb.clear();
    for (const arofintM& cell : s.cells) {
        za.push_back(s.points[static_cast<size_t>(cell[0])].z);
        zb.push_back(s.points[static_cast<size_t>(cell[1])].z);
        va.push_back(s.points[static_cast<size_t>(cell[0])].value);
        vb.push_back(s.points[static_cast<size_t>(cell[1])].value);
    }
    // The last cell's bottom points are index 3 under A and 2 under B, the same corner order as
    // grid cells; s.cells must not be empty.
    za.push_back(s.points[static_cast<size_t>(s.cells.back()[3])].z);
    zb.push_back(s.points[static_cast<size_t>(s.cells.back()[2])].z);
    va.push_back(s.points[static_cast<size_t>(s.cells.back()[3])].value);
    vb.push_back(s.points[static_cast<size_t>(s.cells.back()[2])].value);
}

TEST(SoundingMesh, NodeDepthsAndValues) {
    struct Case {
        const char* what;
        arofdoubleM topsA, topsB;
        std::string maximalDepth;
        bool logarithmic;
        arofdoubleM za, zb, va;
    };
    const Case cases[] = {
        {"tops 0, 10 and 0, 20, linear at own depth", {0, 10}, {0, 20}, "*", false,
         {0, 5, 10, 11, 11}, {0, 5, 10, 20, 22}, {10, 10, 505, 604, 604}},
        {"geometric at the common depth", {0, 10}, {0, 20}, "*", true,
         {0, 5, 10, 11, 11}, {0, 5, 10, 20, 22}, {10, 10, 100, 1000, 1000}},
        {"maximal depth 8", {0, 10, 30}, {0, 10, 30}, "8", false, {0, 5, 8, 8.8}, {0, 5, 8, 8.8}, {}},
        {"maximal depth beyond the bound is no limit", {0, 10}, {0, 10}, "200000", false,
         {0, 5, 10, 11}, {0, 5, 10, 11}, {}},
        {"nodes closer than 1 % merge", {0, 100}, {0, 100.5}, "*", false,
         {0, 50, 100, 110}, {0, 50, 100, 110}, {}},
    };
    for (const Case& c : cases) {
        SectionViewerState state;
        // Depths start at 0 with no elevation shift.
        state.withoutTopography = true;
        state.logFlags[0] = c.logarithmic;
        state.maximalDepthText = c.maximalDepth;
        arofdoubleM rhoA(c.topsA.size(), 1000.0), rhoB(c.topsB.size(), 1.0);
        rhoA[0] = 10.0;
        // Sounding ground heights 7 and 3 are ignored under withoutTopography.
        state.sections.push_back(Soundings({Sounding(0, 7, c.topsA, rhoA), Sounding(10, 3, c.topsB, rhoB)}));
        BuildSectionPoints(state, 1);
        RebuildSection(state, 1);
        arofdoubleM za, zb, va, vb;
        StripDepths(state.sections[1], za, zb, va, vb);
        ASSERT_EQ(za.size(), c.za.size()) << c.what;
        for (size_t k = 0; k < za.size(); ++k) {
            EXPECT_NEAR(za[k], c.za[k], 1e-9) << c.what << " " << k;
            EXPECT_NEAR(zb[k], c.zb[k], 1e-9) << c.what << " " << k;
            if (!c.va.empty()) { EXPECT_NEAR(va[k], c.va[k], 1e-9) << c.what << " " << k; }
        }
    }
}

// Chainages 0, 10 and 30 spread over the 60 m line, so chainage 10 lands at y 20; each strip holds
// four points per cell of its own, so strip two starts at point 12. Ground is the negated
// elevation, so the outline bottom lies 11 below -5 at the end (6) and 11 below -7 at the start
// (4).
TEST(SoundingMesh, PointsColumnTopsCornersAndTopography) {
    for (bool flat : {false, true}) {
        SectionViewerState state;
        state.withoutTopography = flat;
        fdata s = Soundings({Sounding(0, 7, {0, 10}, {1, 2}), Sounding(10, 3, {0, 10}, {1, 2}),
                             Sounding(30, 5, {0, 10}, {1, 2})});
        s.vertices = {{0, 0}, {0, 60}};
        state.sections.push_back(s);
        BuildSectionPoints(state, 1);
        RebuildSection(state, 1);
        const fdata& m = state.sections[1];
        // two strips of nodes 0, 5, 10, 11: three cells each, four points per cell
        ASSERT_EQ(m.cells.size(), 6u);
        ASSERT_EQ(m.points.size(), 24u);
        EXPECT_EQ(m.cells[3], (arofintM{12, 13, 14, 15}));
        EXPECT_EQ(m.points[12 + 4].columnTop, 12);  // A of the second strip
        EXPECT_EQ(m.points[12 + 6].columnTop, 13);  // B of the second strip
        EXPECT_DOUBLE_EQ(m.points[13].y, 60.0);     // chainage 30 at the line's end
        EXPECT_DOUBLE_EQ(m.points[12].y, 20.0);
        EXPECT_DOUBLE_EQ(m.points[0].z, flat ? 0.0 : -7.0);
        EXPECT_DOUBLE_EQ(m.points[12].z, flat ? 0.0 : -3.0);
        EXPECT_DOUBLE_EQ(m.corners[0].z, flat ? 0.0 : -7.0);
        EXPECT_DOUBLE_EQ(m.corners[1].y, 60.0);
        EXPECT_DOUBLE_EQ(m.corners[2].z, flat ? 11.0 : 6.0);
        EXPECT_DOUBLE_EQ(m.corners[3].z, flat ? 11.0 : 4.0);
    }
}

TEST(SoundingMesh, DegenerateSections) {
    {  // one sounding: no cells, but the parameter count is set
        soundrec r = Sounding(0, 0, {0, 10}, {1, 2});
        // A second parameter row raises the count to 1: the count is the parameter total minus
        // one.
        r.parameters.push_back({0.1, 0.2});
        const SectionViewerState state = WithSection(Soundings({r}));
        EXPECT_TRUE(state.sections[1].cells.empty());
        EXPECT_EQ(state.sections[1].parameterCount, 1);
        EXPECT_EQ(state.sections[0].parameterCount, 1);
    }
    {  // all at one chainage: every point at the first vertex
        // Both soundings share chainage 5, so there is no length to spread along and every point
        // maps to the first vertex (3, 4); differing depths still give cells.
        fdata s = Soundings({Sounding(5, 0, {0, 10}, {1, 2}), Sounding(5, 0, {0, 20}, {1, 2})});
        s.vertices = {{3, 4}, {9, 9}};
        const SectionViewerState state = WithSection(s);
        ASSERT_FALSE(state.sections[1].cells.empty());
        for (const point3d& p : state.sections[1].points) {
            EXPECT_EQ(p.x, 3.0);
            EXPECT_EQ(p.y, 4.0);
        }
    }
    {  // a one-layer sounding has a constant profile; a sounding without layers drops its strips
        // The sounding at 20 has no layers, so both strips touching it drop and only the strip
        // from 0 to 10 remains, where A holds the constant 50.
        const SectionViewerState state = WithSection(Soundings({Sounding(0, 0, {0}, {50}), Sounding(10, 0, {0, 10}, {1, 2}),
                                                                Sounding(20, 0, {}, {}), Sounding(30, 0, {0, 10}, {1, 2})}));
        const fdata& m = state.sections[1];
        ASSERT_FALSE(m.cells.empty());
        for (const arofintM& cell : m.cells) {
            EXPECT_NEAR(m.points[static_cast<size_t>(cell[0])].value, 50.0, 1e-9);
            for (int32_t k : cell) ASSERT_LT(static_cast<size_t>(k), m.points.size());
        }
    }
}

}  // namespace
}  // namespace quor
