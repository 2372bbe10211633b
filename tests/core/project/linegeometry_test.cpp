#include "core/project/linegeometry.h"

#include <gtest/gtest.h>

#include "core/files/nativefile.h"

namespace quor {
namespace {

p3 station(double x, double y, bool onLine = true) {
    p3 r;
    r.x = x;
    r.y = y;
    r.onLine = onLine;
    return r;
}

TEST(LineGeometry, FootPointsAndChainages) {
    struct Case {
        const char* name;
        arofcomplexM line;
        complex P;
        complex foot;
        double distance;
        double chainage;
    };
    const arofcomplexM straight{{0, 0}, {100, 0}};
    const arofcomplexM lShape{{0, 0}, {100, 0}, {100, 100}};
    const std::vector<Case> cases = {
        {"beside the middle", straight, {40, 5}, {40, 0}, 5, 40},
        {"before the first vertex", straight, {-20, 3}, {-20, 0}, 3, -20},
        {"beyond the last vertex", straight, {130, 3}, {130, 0}, 3, 130},
        {"on the second leg", lShape, {90, 40}, {100, 40}, 10, 140},
        {"beyond the end of the second leg", lShape, {103, 150}, {100, 150}, 3, 250},
        {"before the first leg of a bent line", lShape, {-10, -2}, {-10, 0}, 2, -10},
        // Outside the corner: both feet miss their segments, the nearest vertex is taken.
        {"outside the corner", lShape, {120, -20}, {100, 0}, std::hypot(20.0, 20.0), 100},
        // Equally far from both legs: the earlier segment wins.
        {"equal distances", lShape, {90, 10}, {90, 0}, 10, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurveyPlan plan;
        plan.lines = {c.line};
        plan.stations = {station(c.P.re, c.P.im)};
        ProjectStationsOnLine(plan, 0);
        const p3& s = plan.stations[0];
        EXPECT_NEAR(s.projX, c.foot.re, 1e-9);
        EXPECT_NEAR(s.projY, c.foot.im, 1e-9);
        EXPECT_NEAR(s.lineDistance, c.distance, 1e-9);
        EXPECT_NEAR(s.chainage, c.chainage, 1e-9);
        EXPECT_EQ(s.lineIndex, 0);
        EXPECT_EQ(s.stationIndex, 0);
    }
}

TEST(LineGeometry, UnflaggedAndInvalidLines) {
    SurveyPlan plan;
    plan.lines = {{{0, 0}, {100, 0}}};
    plan.stations = {station(10, 1, false), station(20, 1), station(30, 1)};
    for (p3& s : plan.stations) s.projX = 7, s.chainage = 7;
    ProjectStationsOnLine(plan, 0);
    EXPECT_EQ(plan.stations[0].projX, NoValueMarker);
    EXPECT_EQ(plan.stations[0].chainage, 0);
    EXPECT_EQ(plan.stations[1].chainage, 20);
    EXPECT_EQ(plan.stations[2].chainage, 30);

    // N = -1 resets the stations up to the first flagged one and leaves the rest untouched.
    for (p3& s : plan.stations) s.projX = 7, s.chainage = 7;
    ProjectStationsOnLine(plan, -1);
    EXPECT_EQ(plan.stations[0].projX, NoValueMarker);
    EXPECT_EQ(plan.stations[1].projX, NoValueMarker);
    EXPECT_EQ(plan.stations[1].lineDistance, 1e100);
    EXPECT_EQ(plan.stations[2].projX, 7);
    EXPECT_EQ(plan.stations[2].chainage, 7);
    ProjectStationsOnLine(plan, 1);  // beyond the drawn lines: the same
    EXPECT_EQ(plan.stations[2].chainage, 7);

    // A polyline with a repeated vertex: the zero-length segment does not disturb the chainage.
    plan.lines = {{{0, 0}, {50, 0}, {50, 0}, {100, 0}}};
    ProjectStationsOnLine(plan, 0);
    EXPECT_NEAR(plan.stations[2].chainage, 30, 1e-9);
}

TEST(LineGeometry, AssignStationsToLineStoresIndicesChainagesAndVertices) {
    SurveyPlan plan;
    plan.lines = {{{0, 0}, {100, 0}, {100, 100}}};
    plan.stations = {station(120, -20), station(5, 5, false), station(90, 40), station(40, 3)};
    ProfileData p;
    p.lines.resize(1);
    p.lines[0].stations = {9};
    p.lines[0].values = {9};
    AssignStationsToLine(plan, p, false);
    ASSERT_EQ(p.lines.size(), 1u);
    EXPECT_EQ(p.lines[0].stations, (arofintM{0, 2, 3}));
    ASSERT_EQ(p.lines[0].values.size(), 3u);
    EXPECT_NEAR(p.lines[0].values[0], 100, 1e-9);  // nearest vertex
    EXPECT_NEAR(p.lines[0].values[1], 140, 1e-9);
    EXPECT_NEAR(p.lines[0].values[2], 40, 1e-9);
    EXPECT_EQ(p.lines[0].points, plan.lines[0]);
    EXPECT_EQ(plan.stations[0].chainage, p.lines[0].values[0]);

    // newLine appends an empty line and polyline.
    AssignStationsToLine(plan, p, true);
    EXPECT_EQ(p.lines.size(), 2u);
    EXPECT_EQ(plan.lines.size(), 2u);
    EXPECT_TRUE(p.lines[1].stations.empty());
    EXPECT_TRUE(p.lines[1].points.empty());

    // An active line beyond the project's lines falls back to line 1.
    plan.activeLine = 9;
    AssignStationsToLine(plan, p, false);
    EXPECT_EQ(plan.activeLine, 1);
    EXPECT_EQ(p.lines[0].stations.size(), 3u);

    // Without a project line a new empty one is made (with an empty polyline).
    ProfileData fresh;
    AssignStationsToLine(plan, fresh, false);
    ASSERT_EQ(fresh.lines.size(), 1u);
    EXPECT_TRUE(fresh.lines[0].stations.empty());
}

TEST(LineGeometry, SetActiveLineFlagsTheLinesStations) {
    SurveyPlan plan;
    plan.lines = {{{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}};
    plan.stations = {station(0, 0), station(1, 0), station(2, 0)};
    ProfileData p;
    p.lines.resize(2);
    p.lines[1].stations = {2, 0, 7};  // 7 names no plan station
    SetActiveLine(plan, p, 1);
    EXPECT_EQ(plan.activeLine, 2);
    EXPECT_EQ(plan.activeLineMax, 2);
    EXPECT_TRUE(plan.stations[0].onLine);
    EXPECT_FALSE(plan.stations[1].onLine);
    EXPECT_TRUE(plan.stations[2].onLine);
    SetActiveLine(plan, p, 5);
    EXPECT_EQ(plan.activeLine, 2);
}

}  // namespace
}  // namespace quor
