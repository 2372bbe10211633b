#include "core/project/linegeometry.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <limits>

#include "core/files/nativefile.h"
#include "core/files/textfile.h"
#include "core/geology/boreholelist.h"
#include "core/project/lines.h"
#include "core/project/project.h"
#include "test_support.h"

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

// Plans whose coordinates reach the largest double: the foot points, distances and chainages
// are those of the same plan scaled down, and finite (a chainage past the largest double is the
// largest double).
TEST(LineGeometry, FootPointsAndChainagesNearTheLargestDouble) {
    struct Case {
        const char* name;
        arofcomplexM line;
        complex P;
        complex foot;
        double distance;
        double chainage;
    };
    const double big = 1.7e308, r = std::sqrt(0.5);
    const arofcomplexM oblique{{0, 0}, {big, -big}};  // 2.4e308 long
    const std::vector<Case> cases = {
        {"on the first vertex", oblique, {0, 0}, {0, 0}, 0, 0},
        {"beside the first vertex", oblique, {10, 0}, {5, -5}, 10 * r, 10 * r},
        {"before the first vertex", oblique, {-10, 0}, {-5, 5}, 10 * r, -10 * r},
        {"on the far vertex", oblique, {big, -big}, {big, -big}, 0, DBL_MAX},
        {"halfway", oblique, {big / 2, -big / 2}, {big / 2, -big / 2}, 0, big * r},
        {"across the whole range", {{-big, 0}, {big, 0}}, {0, 5}, {0, 0}, 5, big},
        {"from the lowest to the largest double", {{-DBL_MAX, 3}, {DBL_MAX, 3}}, {-DBL_MAX, 1}, {-DBL_MAX, 3}, 2, 0},
        // A station farther from the line than the markers of a missed segment (1e99, 1e100).
        {"far off an ordinary line", {{0, 0}, {100, 0}}, {50, 1e200}, {50, 0}, 1e200, 50},
        {"far off a bent line", {{0, 0}, {100, 0}, {100, 100}}, {50, -1e200}, {50, 0}, 1e200, 50},
        {"far outside the corner", {{0, 0}, {1e200, 0}, {1e200, 1e200}}, {1.2e200, -0.2e200}, {1e200, 0}, 0.2e200 / r, 1e200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurveyPlan plan;
        plan.lines = {c.line};
        plan.stations = {station(c.P.re, c.P.im)};
        ProjectStationsOnLine(plan, 0);
        const p3& s = plan.stations[0];
        // The foot point comes from the stretched start 70 711 units back: its rounding is theirs.
        const double tol = 1e-12;
        EXPECT_NEAR(s.projX, c.foot.re, 1e-9 * std::max(1.0, std::fabs(c.foot.re)));
        EXPECT_NEAR(s.projY, c.foot.im, 1e-9 * std::max(1.0, std::fabs(c.foot.im)));
        EXPECT_NEAR(s.lineDistance, c.distance, tol * std::max(1.0, c.distance));
        EXPECT_NEAR(s.chainage, c.chainage, tol * std::max(1.0, std::fabs(c.chainage)));
        EXPECT_EQ(s.lineIndex, 0);
        EXPECT_TRUE(std::isfinite(s.chainage) && std::isfinite(s.lineDistance));
    }
    // The routines on their own, with a segment whose difference of ends is past the doubles.
    EXPECT_NEAR(PointLineDistance({10, 0}, {0, 0}, {big, -big}), 10 * r, 1e-12);
    EXPECT_NEAR(PointLineDistance({0, 7}, {-big, 0}, {big, 0}), 7, 1e-12);
    const complex f = PerpendicularFoot({0, 7}, {-big, 0}, {big, 0});
    EXPECT_EQ(f.re, 0.0);
    EXPECT_EQ(f.im, 0.0);
    const SegmentDistance d = StationLineDistance({-big, 0}, {big, 0}, {3, 7}, 0, true, true);
    EXPECT_TRUE(d.held);
    EXPECT_NEAR(d.distance, 7, 1e-12);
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
    // In the order along the line.
    EXPECT_EQ(p.lines[0].stations, (arofintM{3, 0, 2}));
    ASSERT_EQ(p.lines[0].values.size(), 3u);
    EXPECT_NEAR(p.lines[0].values[0], 40, 1e-9);
    EXPECT_NEAR(p.lines[0].values[1], 100, 1e-9);  // nearest vertex
    EXPECT_NEAR(p.lines[0].values[2], 140, 1e-9);
    EXPECT_EQ(p.lines[0].points, plan.lines[0]);
    EXPECT_EQ(plan.stations[0].chainage, p.lines[0].values[1]);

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

TEST(LineGeometry, PositionsOfStationsWithoutOneFollowTheirPlaceInTheOrder) {
    const double M = NoValueMarker, N = std::nan("");
    struct Case {
        const char* what;
        arofdoubleM in, out;
    };
    const std::vector<Case> cases = {
        {"between two", {0, M, 40}, {0, 20, 40}},
        {"two between two", {0, M, N, 30}, {0, 10, 20, 30}},
        {"before the first at the step per place", {M, 0, 40}, {-40, 0, 40}},
        {"after the last", {0, 10, M, M}, {0, 10, 20, 30}},
        {"along a falling order", {50, M, 10}, {50, 30, 10}},
        {"beside a lone position, a metre apart", {M, 7, M}, {6, 7, 8}},
        {"between equal positions", {5, M, 5}, {5, 5, 5}},
        {"none has one: the order numbers", {M, N, M}, {0, 1, 2}},
        {"all have one", {3, 1, 2}, {3, 1, 2}},
        // Beyond two equal positions (a tie, or two places rounding made one) the step is theirs,
        // 0: not a metre away.
        {"beyond two equal positions", {M, 5, 5, M, M}, {5, 5, 5, 5, 5}},
        {"beyond equal positions with others between", {12, M, 12, M}, {12, 12, 12, 12}},
        // The mean step 1e308 runs past the largest double: the station after the last takes half
        // of it, not a metre.
        {"between the ends of the doubles", {-1e308, M, 1e308, M}, {-1e308, 0, 1e308, 1.5e308}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arofdoubleM v = c.in;
        PlaceStationsInOrder(v);
        ASSERT_EQ(v.size(), c.out.size());
        for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], c.out[i], 1e-12) << i;
    }
}

// Positions near the ends of the doubles, and positions that are not finite (placed like missing
// ones): every position given is finite, the present ones are kept and the order runs on.
TEST(LineGeometry, PlacesBesideTheLargestPositionsAreFinite) {
    const double M = NoValueMarker, I = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        arofdoubleM in;
        int direction;  // +1 rising, -1 falling along the order
    };
    const std::vector<Case> cases = {
        {"after the last", {0, 1.7e308, M}, +1},
        {"two after the last", {0, 1.7e308, M, M}, +1},
        {"before the first", {M, -1.7e308, 0}, +1},
        {"after the last, falling", {0, -1.7e308, M, M}, -1},
        {"beside the largest double", {M, DBL_MAX, M}, +1},
        {"between the ends and after them", {-DBL_MAX, DBL_MAX, M}, +1},
        {"infinite positions", {I, 5, M, -I, 9, I}, +1},
        {"nothing finite", {I, -I}, +1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arofdoubleM v = c.in;
        PlaceStationsInOrder(v);
        ASSERT_EQ(v.size(), c.in.size());
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_TRUE(std::isfinite(v[i])) << i << ": " << v[i];
            if (!IsMissing(c.in[i]) && std::isfinite(c.in[i])) EXPECT_EQ(v[i], c.in[i]) << i;
            if (i > 0) EXPECT_GE(c.direction * (v[i] - v[i - 1]), 0.0) << i;
        }
    }
    // A station beyond the largest located one still stands beyond it.
    arofdoubleM v{0, 1.7e308, M};
    PlaceStationsInOrder(v);
    EXPECT_GT(v[2], 1.7e308);
}

TEST(LineGeometry, AStationWithoutALocationIsNotProjectedAndKeepsItsPlaceOnTheLine) {
    SurveyPlan plan;
    plan.lines = {{{0, 0}, {100, 0}}};
    plan.stations = {station(10, 2), station(NoValueMarker, NoValueMarker), station(300, std::nan("")), station(50, -1)};
    ProfileData p;
    p.lines.resize(1);
    AssignStationsToLine(plan, p, false);
    ASSERT_EQ(p.lines.size(), 1u);
    EXPECT_EQ(p.lines[0].stations, (arofintM{0, 1, 2, 3}));
    ASSERT_EQ(p.lines[0].values.size(), 4u);
    const arofdoubleM expected{10, 10 + 40.0 / 3, 10 + 80.0 / 3, 50};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(p.lines[0].values[i], expected[i], 1e-9) << i;
    EXPECT_EQ(plan.stations[1].projX, NoValueMarker);
    EXPECT_EQ(plan.stations[2].projX, NoValueMarker);
    ProjectStationsOnLine(plan, 0);
    EXPECT_EQ(plan.stations[1].projX, NoValueMarker);
    EXPECT_EQ(plan.stations[2].projX, NoValueMarker);
    EXPECT_NEAR(plan.stations[3].projX, 50, 1e-9);
}

// A line of a project file whose middle station has no chainage (spread over the plan), or no
// X (along X): selected, it stays between its neighbours, whichever way the line runs. Along X a
// station without X has no position of its own: one it was given before is derived anew.
TEST(LineGeometry, SelectingALineKeepsAStationWithoutAPositionBetweenItsNeighbours) {
    struct Case {
        const char* what;
        arofdoubleM x, y, values;
        std::vector<std::string> order;
        arofdoubleM positions;
        double middlePos = NoValueMarker;  // B's position along the line before the selection
        arofcomplexM points = {{0, 0}, {100, 0}};
    };
    const double M = NoValueMarker;
    // A located station stands at its projection, whatever chainage the line held for it.
    const std::vector<Case> cases = {
        {"chainages", {0, M, 30}, {0, M, 40}, {0, M, 50}, {"A", "B", "C"}, {0, 15, 30}},
        {"chainages falling", {0, M, 30}, {0, M, 40}, {50, M, 0}, {"C", "B", "A"}, {70, 85, 100}, M, {{100, 0}, {0, 0}}},
        {"X", {0, M, 40}, {0, 0, 0}, {0, M, 2}, {"A", "B", "C"}, {0, 20, 40}},
        {"X falling", {40, M, 0}, {0, 0, 0}, {0, M, 2}, {"C", "B", "A"}, {0, 20, 40}},
        {"X, placed before", {0, M, 40}, {0, 0, 0}, {0, M, 2}, {"A", "B", "C"}, {0, 20, 40}, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        po state;
        ProfileData& p = state.profile;
        const char* names[] = {"A", "B", "C"};
        for (size_t i = 0; i < 3; ++i) {
            StationData s;
            s.name = names[i];
            s.x = c.x[i], s.y = c.y[i];
            s.linePos = i == 1 ? c.middlePos : NoValueMarker;
            p.stations.push_back(s);
        }
        p.lines.resize(1);
        p.lines[0].stations = {0, 1, 2};
        p.lines[0].values = c.values;
        p.lines[0].points = c.points;
        surveyPlan = SurveyPlan{};
        SelectLine(state, 0, false);
        const StationArray& w = p.lineStations;
        ASSERT_EQ(w.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(w[i].name, c.order[i]);
            EXPECT_NEAR(w[i].linePos, c.positions[i], 1e-9);
        }
        for (double v : p.lines[0].values) EXPECT_FALSE(IsMissing(v));
    }
    surveyPlan = SurveyPlan{};
}

// The stations with a position go in order of it; a derived one takes no part in it: it stays beside
// the station it follows in the list (between the two it stands between), and is placed between
// its neighbours there; the result, ordered again, stays as it is.
TEST(LineGeometry, OrderLineEntriesKeepsADerivedStationBetweenTheStationsItStandsBetween) {
    const double M = NoValueMarker;
    struct Case {
        const char* what;
        arofdoubleM positions;
        std::vector<bool> derived;
        std::vector<size_t> order;
        arofdoubleM placed;
    };
    const std::vector<Case> cases = {
        {"in order", {0, 10, M, 30, 40}, {false, false, true, false, false}, {0, 1, 2, 3, 4}, {0, 10, 20, 30, 40}},
        {"first, the others out of order", {M, 10, 5, 20}, {true, false, false, false}, {0, 2, 1, 3},
         {-2.5, 5, 10, 20}},
        {"between two stations listed out of order", {0, 30, M, 10, 40}, {false, false, true, false, false},
         {0, 3, 2, 1, 4}, {0, 10, 20, 30, 40}},
        // A derived entry takes no part in the order, whatever value it holds.
        {"a derived value decides nothing", {0, 45, 40}, {false, true, false}, {0, 1, 2}, {0, 20, 40}},
        // Beside two places a few ulps apart, listed the other way round: the derived ones stay
        // between them, never beyond an end.
        {"between two places a few ulps apart", {11, M, M, M, M, 10.999999999999995, 101.1},
         {false, true, true, true, true, false, false}, {5, 4, 3, 2, 1, 0, 6},
         {10.999999999999995, 10.999999999999996, 10.999999999999996, 10.999999999999996, 11, 11, 101.1}},
        {"a run at the start stays at the start", {M, M, 20, 10, 30}, {true, true, false, false, false},
         {0, 1, 3, 2, 4}, {-10, 0, 10, 20, 30}},
        {"a derived value in a falling list", {40, 30, 25, 10, 0}, {false, false, true, false, false}, {4, 3, 2, 1, 0},
         {0, 10, 20, 30, 40}},
        {"two at the end", {0, 10, M, M}, {false, false, true, true}, {0, 1, 2, 3}, {0, 10, 20, 30}},
        {"listed falling", {M, 40, M, 10, 0}, {true, false, true, false, false}, {4, 3, 2, 1, 0},
         {0, 10, 25, 40, 53.333333333333336}},
        // Between two equal places a derived entry stands exactly there (a weighted mean of 15 and
        // 15 is 15.000000000000002 at a third), and equal places keep their order in the list (a
        // list that falls is read from its end, so its ties come reversed with the rest).
        {"between two equal places", {0, 15, M, M, 15, 1015}, {false, false, true, true, false, false},
         {0, 1, 2, 3, 4, 5}, {0, 15, 15, 15, 15, 1015}},
        {"between two equal places, listed falling", {1015, 7.7, M, M, 7.7, 0},
         {false, false, true, true, false, false}, {5, 4, 3, 2, 1, 0}, {0, 7.7, 7.7, 7.7, 7.7, 1015}},
        // After a tie in a list that falls a derived entry stays between the two it follows and
        // precedes, in proportion to its slot (not inside the tie).
        {"after a tie, listed falling", {82, 82, M, 63}, {false, false, true, false}, {3, 2, 1, 0}, {63, 72.5, 82, 82}},
        {"after a tie, listed falling, two derived", {82, 82, M, M, 63}, {false, false, true, true, false},
         {4, 3, 2, 1, 0}, {63, 69.333333333333343, 75.666666666666671, 82, 82}},
        {"after a tie, listed falling, UTM size", {6000069, 6000069, M, 5999994}, {false, false, true, false},
         {3, 2, 1, 0}, {5999994, 6000031.5, 6000069, 6000069}},
        {"a tie, derived, then falling", {63, 63, M, 50}, {false, false, true, false}, {3, 2, 1, 0}, {50, 56.5, 63, 63}},
        {"a tie, derived, then rising", {63, 63, M, 70}, {false, false, true, false}, {0, 1, 2, 3}, {63, 63, 66.5, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arofdoubleM positions = c.positions;
        EXPECT_EQ(OrderLineEntries(positions, c.derived), c.order);
        EXPECT_EQ(positions, c.placed);
        std::vector<bool> derived;
        for (size_t k : c.order) derived.push_back(c.derived[k]);
        std::vector<size_t> same(c.order.size());
        for (size_t k = 0; k < same.size(); ++k) same[k] = k;
        EXPECT_EQ(OrderLineEntries(positions, derived), same);
        EXPECT_EQ(positions, c.placed);
        // In its place in the list, the others untouched.
        arofdoubleM inPlace = c.positions;
        DeriveLinePositions(inPlace, c.derived);
        for (size_t k = 0; k < c.order.size(); ++k) EXPECT_EQ(inPlace[c.order[k]], c.placed[k]) << k;
    }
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

// A survey in UTM coordinates (eastings near 500 000 m, northings near 6 000 000 m) of four
// oblique lines of about 1 km, each drawn from its first station to its last. The first station
// of every line is at exactly 0 along it (not at the rounding of the plan coordinates), as
// chainage, as the station's position once its line is selected, and in the name of its
// pseudo-borehole layer file.
TEST(LineGeometry, TheFirstStationOfALineInUtmCoordinatesIsAtExactlyZero) {
    namespace fs = std::filesystem;
    SurveyPlan plan;
    ProfileData p;
    const double angles[] = {0.6435, 0.6435, 1.1, 2.3};  // directions from east, in radians
    for (int k = 0; k < 4; ++k) {
        const complex start{500123.37 + 210.0 * k, 6012345.81 - 97.3 * k};
        for (int j = 0; j <= 20; ++j) {
            const double d = 50.0 * j;
            p3 s = station(start.re + d * std::cos(angles[k]), start.im + d * std::sin(angles[k]));
            s.name = "L" + std::to_string(k + 1) + "-" + std::to_string(j);
            plan.stations.push_back(s);
            StationData st;
            st.name = s.name;
            st.x = s.x;
            st.y = s.y;
            p.stations.push_back(st);
        }
        const p3& first = plan.stations[plan.stations.size() - 21];
        const p3& last = plan.stations.back();
        plan.lines.push_back({{first.x, first.y}, {last.x, last.y}});
    }
    p.lines.resize(4);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        for (size_t i = 0; i < plan.stations.size(); ++i) plan.stations[i].onLine = static_cast<int>(i / 21) == k;
        plan.activeLine = k + 1;
        AssignStationsToLine(plan, p, false);
        const linedata& line = p.lines[static_cast<size_t>(k)];
        ASSERT_EQ(line.stations.size(), 21u);
        EXPECT_EQ(line.stations[0], 21 * k);
        EXPECT_EQ(line.values[0], 0.0);
        EXPECT_NEAR(line.values[20], 1000.0, 1e-6);
    }
    surveyPlan = plan;
    po state;
    state.profile = p;
    SelectLine(state, 0, false);
    const StationArray& w = state.profile.lineStations;
    ASSERT_EQ(w.size(), 21u);
    EXPECT_EQ(w[0].name, "L1-0");
    EXPECT_EQ(w[0].linePos, 0.0);
    EXPECT_FALSE(std::signbit(w[0].linePos));

    const fs::path dir = test::scratchDir("utm_first_station");
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string error;
    ASSERT_TRUE(WritePseudoBoreholes((dir / "line1.crt").string(), w.items(), error)) << error;
    EXPECT_TRUE(fs::exists(dir / "0.txt"));
    std::string list;
    ASSERT_TRUE(ReadFileBytes((dir / "line1.crt").string(), list));
    EXPECT_EQ(list.substr(0, list.find("\r\n")), "0.txt");
    fs::remove_all(dir);
    surveyPlan = SurveyPlan{};
}

}  // namespace
}  // namespace quor
