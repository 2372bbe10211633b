// The values of the plan map gathered from a small project with two lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/survey/planpoints.h"

namespace quor {
namespace {

// Layers given as (value, thickness) from the top; the last one is the basement.
StationData Station(const std::string& name, double x, double y, double z, std::vector<double> rho,
                    std::vector<double> thickness) {
    StationData s;
    s.name = name;
    s.x = x;
    s.y = y;
    s.z = z;
    s.params[0] = rho;
    s.params[1].assign(rho.size(), 0.0);
    for (size_t j = 0; j < rho.size(); ++j) s.params[1][j] = 10.0 * static_cast<double>(j + 1);
    s.thickness = thickness;
    s.depth.assign(rho.size(), 0.0);
    // Depths count from the station's elevation on the line: an offset that the map removes.
    s.depth[0] = 5;
    for (size_t j = 1; j < rho.size(); ++j) s.depth[j] = s.depth[j - 1] + thickness[j - 1];
    s.observed[0] = {{100 + x, 200 + x}};
    s.observed[1] = {{1, 2}};
    return s;
}

// A: (0,0), B: (10,0) on line 0; C: (0,10) on line 1; D: same X and Y as A, on line 1; E on no line.
ProfileData Fixture() {
    ProfileData p;
    p.stations.push_back(Station("A", 0, 0, 130, {100, 10, 50}, {10, 20}));
    p.stations.push_back(Station("B", 10, 0, 120, {200, 20, 60}, {20, 20}));
    p.stations.push_back(Station("C", 0, 10, 110, {300, 30, 70}, {30, 20}));
    p.stations.push_back(Station("D", 0, 0, 100, {400, 40, 80}, {40, 20}));
    p.stations.push_back(Station("E", 20, 20, 90, {500, 50, 90}, {50, 20}));
    p.lines.resize(2);
    p.lines[0].stations = {0, 1};
    p.lines[1].stations = {2, 3};
    return p;
}

std::vector<std::string> Names(const arofp3& points) {
    std::vector<std::string> n;
    for (const pp3& p : points) n.push_back(p.name);
    return n;
}

TEST(PlanPoints, ModesOnTheFixture) {
    struct Case {
        const char* what;
        int mode, index, pointIndex;
        bool absolute;
        double depth;
        std::vector<std::string> names;
        std::vector<double> values;
    };
    const std::vector<Case> cases = {
        // D repeats A's X and Y: only A; E lists on no line.
        {"depth from topo 0", 0, 0, 0, false, 0, {"A", "B", "C"}, {100, 200, 300}},
        {"depth 15 in the second layer of A", 0, 0, 0, false, 15, {"A", "B", "C"}, {10, 200, 300}},
        {"second parameter kind", 0, 1, 0, false, 0, {"A", "B", "C"}, {10, 10, 10}},
        // Elevation 100 is 30 below A (Z 130; tops 0, 10, 30: the basement), 20 below B (tops
        // 0, 20, 40: the second layer) and 10 below C (first layer).
        {"absolute depth 100", 0, 0, 0, true, 100, {"A", "B", "C"}, {50, 20, 300}},
        {"unreadable depth reads the last layer", 0, 0, 0, false, NoValueMarker, {"A", "B", "C"}, {50, 60, 70}},
        {"a depth above the top reads the last layer", 0, 0, 0, false, -1, {"A", "B", "C"}, {50, 60, 70}},
        {"thickness at a depth gives nothing", 0, 2, 0, false, 0, {}, {}},
        // 10 m of 100 over 20 m of 10: (1000 + 200) / 30.
        {"int resistivity", 4, 0, 0, false, 0, {"A", "B", "C"}, {40, (20 * 200 + 20 * 20) / 40.0, (30 * 300 + 20 * 30) / 50.0}},
        // Topography and data take every station, E included, D still a repeat of A.
        {"topography", 2, 0, 0, false, 0, {"A", "B", "C", "E"}, {130, 120, 110, 90}},
        {"data point 2", 1, 0, 1, false, 0, {"A", "B", "C", "E"}, {200, 210, 200, 220}},
        {"data point beyond the spacings", 1, 0, 5, false, 0, {}, {}},
    };
    const ProfileData p = Fixture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arofp3 points;
        CollectPlanPoints(p, c.mode, c.index, c.pointIndex, points, c.absolute, c.depth);
        EXPECT_EQ(Names(points), c.names);
        ASSERT_EQ(points.size(), c.values.size());
        for (size_t i = 0; i < points.size(); ++i) EXPECT_DOUBLE_EQ(points[i].value, c.values[i]) << i;
    }
}

TEST(PlanPoints, SkipsMissingDataAndKeepsALaterStationAtThatPlace) {
    ProfileData p = Fixture();
    p.stations[0].observed[0][0][0] = NoValueMarker;  // A has no value: D takes its place
    arofp3 points;
    CollectPlanPoints(p, PlanDataPoint, 0, 0, points);
    EXPECT_EQ(Names(points), (std::vector<std::string>{"B", "C", "D", "E"}));
}

TEST(PlanPoints, AStationWithoutALocationIsNoPointOfTheMap) {
    struct Case {
        const char* what;
        double x, y;
    };
    const std::vector<Case> cases = {
        {"no X", NoValueMarker, 0},
        {"no Y", 10, NoValueMarker},
        {"NaN", std::nan(""), std::nan("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileData p = Fixture();
        p.stations[1].x = c.x, p.stations[1].y = c.y;  // B, on line 0
        arofp3 points;
        CollectPlanPoints(p, PlanDataPoint, 0, 0, points);
        EXPECT_EQ(Names(points), (std::vector<std::string>{"A", "C", "E"}));
        CollectPlanPoints(p, PlanIntResistivity, 0, 0, points);
        EXPECT_EQ(Names(points), (std::vector<std::string>{"A", "C"}));
        CollectLayerValues(p, 0, 0, points);
        EXPECT_EQ(Names(points), (std::vector<std::string>{"A", "C", "D", "E"}));
    }
}

TEST(PlanPoints, NothingWithoutALineAndNoMeanOverAHalfSpace) {
    ProfileData p = Fixture();
    arofp3 points;
    p.stations[1] = Station("B", 10, 0, 120, {200}, {});
    CollectPlanPoints(p, PlanIntResistivity, 0, 0, points);
    EXPECT_EQ(Names(points), (std::vector<std::string>{"A", "C"}));
    p.lines.clear();
    for (int mode : {0, 1, 2, 4}) {
        CollectPlanPoints(p, mode, 0, 0, points);
        EXPECT_TRUE(points.empty()) << mode;
    }
    CollectLayerValues(p, 0, 0, points);
    EXPECT_TRUE(points.empty());
}

TEST(PlanPoints, LayerValues) {
    struct Case {
        int kind, layer;
        std::vector<double> values;  // A B C D E
    };
    const std::vector<Case> cases = {
        {0, 0, {100, 200, 300, 400, 500}},
        {1, 2, {30, 30, 30, 30, 30}},
        {2, 1, {20, 20, 20, 20, 20}},
        {2, 2, {}},                          // the basement has no thickness
        {3, 1, {100, 80, 60, 40, 20}},       // Z - bottom of the second layer
        {4, 1, {30, 40, 50, 60, 70}},
        {3, 0, {}},                          // the first layer's bottom: not with these kinds
        {4, 0, {}},
        {4, 2, {}},                          // the basement has no bottom
    };
    const ProfileData p = Fixture();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.layer));
        arofp3 points;
        CollectLayerValues(p, c.kind, c.layer, points);
        ASSERT_EQ(points.size(), c.values.size());
        for (size_t i = 0; i < points.size(); ++i) EXPECT_DOUBLE_EQ(points[i].value, c.values[i]);
    }
}

TEST(PlanPoints, CurrentStationAndLine) {
    ProfileData p = Fixture();
    p.currentLine = 1;
    p.lineStations = StationArray(std::vector<StationData>{p.stations[2], p.stations[3]});
    p.lineStations[0].lineIndex = 2;
    p.lineStations[1].lineIndex = 3;
    EXPECT_EQ(CurrentStationGlobalIndex(p, 1), 3);
    EXPECT_EQ(CurrentStationGlobalIndex(p, 7), -1);
    EXPECT_FALSE(StationOnCurrentLine(p, 0));
    EXPECT_TRUE(StationOnCurrentLine(p, 2));
    EXPECT_TRUE(StationOnCurrentLine(p, 3));
    p.lines.clear();
    EXPECT_EQ(CurrentStationGlobalIndex(p, 1), 1);
    EXPECT_TRUE(StationOnCurrentLine(p, 4));
}

TEST(PointTable, ExtremesInSinglePrecision) {
    const std::string text =
        "X Y  Z\n"
        "1 5 0.1\n"
        "3 5 -2\r\n"
        "2 5\n"            // two numbers: not a point
        "0.1 5 7 99\n";
    const PointTableRange r = ScanPointTable(text, 3);
    EXPECT_EQ(r.lines, 3);
    EXPECT_EQ(r.xMin, 0.1f);
    EXPECT_EQ(r.xMax, 3.0f);
    EXPECT_EQ(r.yMin, 5.0f);  // one line of constant Y
    EXPECT_EQ(r.yMax, 5.0f);
    EXPECT_EQ(r.zMin, -2.0f);
    EXPECT_EQ(r.zMax, 7.0f);
    const PointTableRange none = ScanPointTable("X Y  Z\n", 3);
    EXPECT_EQ(none.lines, 0);
    EXPECT_EQ(none.xMin, 1e10f);
    EXPECT_EQ(none.xMax, -1e10f);
}

}  // namespace
}  // namespace quor
