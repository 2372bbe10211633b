// Filling the 3D viewer's sections from the project's lines, their preparation and extents.
#include "core/viewer3d/sections3d.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quor {
namespace {

// The kind flags follow whether values were given, so an empty eta means no polarizability.
StationData Station(double z, arofdoubleM depths, arofdoubleM rho, arofdoubleM eta = {}) {
    StationData s;
    s.z = z;
    s.depth = std::move(depths);
    s.params[0] = std::move(rho);
    s.hasParamKind[0] = !s.params[0].empty();
    s.params[1] = std::move(eta);
    s.hasParamKind[1] = !s.params[1].empty();
    return s;
}

// One line of two stations listed in reverse chainage order: the station at chainage 30 first.
ProfileData TwoStationLine(bool withEta) {
    ProfileData p;
    // Listed first but at chainage 30, with ground height 2 and tops starting at 10.
    p.stations.push_back(Station(2.0, {10, 15, 30}, {100, 10, 1000}, withEta ? arofdoubleM{1, 2, 3} : arofdoubleM{}));
    p.stations.push_back(Station(5.0, {0, 5, 20}, {50, 5, 500}, withEta ? arofdoubleM{4, 5, 6} : arofdoubleM{}));
    linedata line;
    line.stations = {0, 1};
    line.values = {30.0, 0.0};
    line.points = {{100.0, 200.0}, {100.0, 260.0}};
    p.lines.push_back(line);
    // lineIndex ties each working copy to its position on the line.
    p.lineStations = p.stations;  // working copies of the current line
    p.lineStations[0].lineIndex = 0;
    p.lineStations[1].lineIndex = 1;
    return p;
}

// With no line the fill returns false and keeps the single default section, the parameter index
// and the log flags.
TEST(SectionsFromProject, NoLinesChangesNothing) {
    SectionViewerState state;
    state.parameterIndex = 1;
    state.logFlags[1] = true;
    ProfileData p;
    p.stations.push_back(Station(0, {0, 5}, {1, 2}));
    ProjectSectionsFill fill;
    EXPECT_FALSE(FillSectionsFromProject(state, p, fill));
    EXPECT_EQ(state.sections.size(), 1u);
    EXPECT_EQ(state.parameterIndex, 1);
    EXPECT_TRUE(state.logFlags[1]);
}

TEST(SectionsFromProject, SoundingsSortedRelativeAndOnTheLine) {
    SectionViewerState state;
    ProfileData p = TwoStationLine(false);
    ProjectSectionsFill fill;
    ASSERT_TRUE(FillSectionsFromProject(state, p, fill));
    ASSERT_EQ(state.sections.size(), 2u);
    const fdata& s = state.sections[1];
    EXPECT_EQ(s.sourceKind, 1);
    EXPECT_TRUE(s.visible);
    ASSERT_EQ(s.soundings.size(), 2u);
    // chainage order after preparation
    EXPECT_EQ(s.soundings[0].distance, 0.0);
    EXPECT_EQ(s.soundings[1].distance, 30.0);
    EXPECT_EQ(s.soundings[0].elevation, 5.0);
    // layer tops 10, 15, 30 became 0, 5, 20
    EXPECT_EQ(s.soundings[1].depths, (arofdoubleM{0, 5, 20}));
    // Stations carry no plan coordinates here, so ownCoordinates stays 0 and the line's points
    // become the vertices.
    for (const soundrec& r : s.soundings) {
        EXPECT_EQ(r.x, 0.0);
        EXPECT_EQ(r.y, 0.0);
    }
    EXPECT_EQ(s.ownCoordinates, 0);
    EXPECT_EQ(s.vertices, (arofcomplexM{{100.0, 200.0}, {100.0, 260.0}}));
    // the mesh follows the line's vertices: first sounding at the start, second at the end
    ASSERT_FALSE(s.cells.empty());
    const point3d& a = s.points[static_cast<size_t>(s.cells[0][0])];
    const point3d& b = s.points[static_cast<size_t>(s.cells[0][1])];
    EXPECT_DOUBLE_EQ(a.x, 100.0);
    EXPECT_DOUBLE_EQ(a.y, 200.0);
    EXPECT_DOUBLE_EQ(b.x, 100.0);
    EXPECT_DOUBLE_EQ(b.y, 260.0);
    EXPECT_DOUBLE_EQ(a.z, -5.0);  // top of the chainage-0 station, ground height 5
    EXPECT_DOUBLE_EQ(b.z, -2.0);
    // the deepest node of both soundings is 1.1 x 20 below its ground
    double deepest = -1e300;
    for (const point3d& pt : s.points) deepest = std::max(deepest, pt.z);
    // The station at ground 2 reaches 1.1 x 20 = 22 below it, that is 22 - 2 = 20.
    EXPECT_DOUBLE_EQ(deepest, 22.0 - 2.0);
    // the grid rows and the parameter choice
    EXPECT_EQ(fill.nameHeader, "Line");
    ASSERT_EQ(fill.rows.size(), 1u);
    EXPECT_EQ(fill.rows[0].number, 1);
    EXPECT_EQ(fill.rows[0].name, "line1");
    // One row per line, named from its number, with end coordinates written as plain numbers.
    EXPECT_EQ(fill.rows[0].ends, (std::array<std::string, 4>{"100", "200", "100", "260"}));
    EXPECT_TRUE(fill.rows[0].checked);
    EXPECT_EQ(fill.parameterCount, 0);
    EXPECT_FALSE(fill.showParameterChoice);  // resistivity only
    EXPECT_TRUE(fill.parameterItems.empty());
}

TEST(SectionsFromProject, WorkingCopiesAreStoredAndPolarizabilityShowsTheChoice) {
    SectionViewerState state;
    ProfileData p = TwoStationLine(true);
    // Only the working copy of the chainage-0 station changes; the section shows it, so
    // lineStations is what is read.
    p.lineStations[1].params[0] = {7, 8, 9};  // an edit not yet written back
    ProjectSectionsFill fill;
    ASSERT_TRUE(FillSectionsFromProject(state, p, fill));
    EXPECT_EQ(state.sections[1].soundings[0].parameters[0], (arofdoubleM{7, 8, 9}));
    EXPECT_EQ(state.sections[1].parameterCount, 1);
    EXPECT_EQ(state.sections[0].parameterCount, 1);
    EXPECT_TRUE(fill.showParameterChoice);
    EXPECT_EQ(fill.parameterItems, (arofstrM{"Resistivity", "Polarizability"}));
    // Log scale for resistivity and linear for polarizability after the fill.
    EXPECT_TRUE(state.logFlags[0]);
    EXPECT_FALSE(state.logFlags[1]);
}

// With no resistivity the eta values are dropped as well, which leaves count -1 and no mesh.
TEST(SectionsFromProject, PolarizabilityWithoutResistivityIsNotTaken) {
    SectionViewerState state;
    ProfileData p = TwoStationLine(true);
    for (StationData& s : p.lineStations) s.hasParamKind[0] = false;
    ProjectSectionsFill fill;
    ASSERT_TRUE(FillSectionsFromProject(state, p, fill));
    for (const soundrec& r : state.sections[1].soundings) EXPECT_TRUE(r.parameters.empty());
    EXPECT_EQ(state.sections[1].parameterCount, -1);
    EXPECT_TRUE(state.sections[1].cells.empty());
}

// x and y count as the soundings' own coordinates unless all are zero or x just repeats the
// distance; with own coordinates no vertices are made, and soundings without parameters give count
// -1.
TEST(SectionPoints, OwnCoordinatesTest) {
    struct Case {
        const char* what;
        std::vector<std::array<double, 3>> soundings;  // distance, x, y
        int own;
    };
    const Case cases[] = {
        {"all zero", {{0, 0, 0}, {10, 0, 0}}, 0},
        {"x equal to the distance", {{0, 0, 0}, {10, 10, 0}}, 0},
        {"x differs from first and distance", {{0, 0, 0}, {10, 7, 0}}, 1},
        {"y differs", {{0, 0, 0}, {10, 0, 3}}, 1},
    };
    for (const Case& c : cases) {
        SectionViewerState state;
        state.sections.resize(2);
        fdata& s = state.sections[1];
        s.sourceKind = 1;
        for (const auto& d : c.soundings) {
            soundrec r;
            r.distance = d[0];
            r.x = d[1];
            r.y = d[2];
            s.soundings.push_back(r);
        }
        BuildSectionPoints(state, 1);
        EXPECT_EQ(s.ownCoordinates, c.own) << c.what;
        EXPECT_EQ(s.vertices.empty(), c.own == 1) << c.what;
        EXPECT_EQ(s.parameterCount, -1) << c.what;
    }
}

// Sorting by distance is stable: the one at 0 moves first and the two at 5 keep their order 1, 3.
TEST(SectionPoints, EqualDistancesKeepTheirOrder) {
    SectionViewerState state;
    state.sections.resize(2);
    fdata& s = state.sections[1];
    s.sourceKind = 1;
    for (double e : {1.0, 2.0, 3.0}) {
        soundrec r;
        r.distance = e == 2.0 ? 0.0 : 5.0;
        r.elevation = e;
        s.soundings.push_back(r);
    }
    BuildSectionPoints(state, 1);
    EXPECT_EQ(s.soundings[0].elevation, 2.0);
    EXPECT_EQ(s.soundings[1].elevation, 1.0);
    EXPECT_EQ(s.soundings[2].elevation, 3.0);
}

TEST(SectionExtents, PlanFromVerticesDepthFromPoints) {
    SectionViewerState state;
    ComputeSectionExtents(state);
    // With no data the plan and depth ranges are ±1e19 with low above high.
    EXPECT_EQ(state.extents, (std::array<double, 6>{1e19, -1e19, 1e19, -1e19, 1e19, -1e19}));
    state.sections.resize(3);
    // Section 0 never counts; plan comes from every other section's vertices, hidden or meshless
    // included, and depth from their points, whose x and y (500) are ignored.
    state.sections[0].points = {{0, 0, 999, 0, 0}};  // the depth plane does not count
    state.sections[1].vertices = {{10, 20}, {30, -5}};
    state.sections[1].points = {{500, 500, -4, 0, 0}, {500, 500, 12, 0, 0}};
    state.sections[2].vertices = {{-7, 1}};  // no mesh: still widens the plan
    state.sections[2].visible = false;
    ComputeSectionExtents(state);
    EXPECT_EQ(state.extents, (std::array<double, 6>{-7, 30, -5, 20, -4, 12}));
}

TEST(SectionExtents, PointAtFraction) {
    // Fraction 0.875 is 35 m along, 5 m up the second leg; past 1 or with no vertices the point is
    // left as passed in, and a zero-length line gives its first vertex.
    const arofcomplexM bend = {{0, 0}, {30, 0}, {30, 10}};  // length 40
    struct Case {
        arofcomplexM vertices;
        double f;
        complex expected;
    };
    const Case cases[] = {
        {bend, 0.0, {0, 0}},
        {bend, 0.5, {20, 0}},
        {bend, 0.75, {30, 0}},
        {bend, 0.875, {30, 5}},
        {bend, 1.0, {30, 10}},
        {bend, 1.5, {-1, -1}},                    // beyond the end: unchanged
        {{{4, 4}, {4, 4}}, 0.7, {4, 4}},         // zero length: the first vertex
        {{}, 0.3, {-1, -1}},                      // no vertices: unchanged
    };
    for (const Case& c : cases) {
        complex pt{-1, -1};
        PointAtFraction(c.vertices, c.f, pt);
        EXPECT_NEAR(pt.re, c.expected.re, 1e-12) << c.f;
        EXPECT_NEAR(pt.im, c.expected.im, 1e-12) << c.f;
    }
}

TEST(SectionViewerStateTest, Defaults) {
    SectionViewerState state;
    ASSERT_EQ(state.sections.size(), 1u);
    EXPECT_TRUE(state.sections[0].visible);
    // Only the first parameter starts on a log scale, and each colour limit starts with low above
    // high.
    EXPECT_EQ(state.logFlags, (arofboolM{true, false, false, false}));
    EXPECT_EQ(state.colorLimits, arofcomplexM(4, complex{1e10, -1e10}));
    EXPECT_EQ(state.axisFactors, (std::array<double, 3>{1, 1, 1}));
    EXPECT_EQ(state.maximalDepthText, "*");
    EXPECT_FALSE(state.withoutTopography);
}

}  // namespace
}  // namespace quor
