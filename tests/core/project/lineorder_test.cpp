// Stepping and ranges along a line whose stations are not held in their order along it (a
// station added after the others, one without a usable position).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/project/lineorder.h"

namespace quor {
namespace {

// Positions 100 .. 500, then 250 added, then one without a position: along the line the
// indices run 0, 1, 5, 2, 3, 4, 6.
StationArray addedStations() {
    StationArray line;
    for (double x : {100.0, 200.0, 300.0, 400.0, 500.0, 250.0, std::numeric_limits<double>::quiet_NaN()}) {
        StationData s;
        s.linePos = x;
        line.push_back(s);
    }
    return line;
}

TEST(LineOrder, StepsAndRangesGoAlongTheLine) {
    const StationArray line = addedStations();
    const LineOrder order(line);
    EXPECT_EQ(order.first(), 0);
    EXPECT_EQ(order.last(), 6);
    struct Case {
        int station;
        int next, previous;
        std::vector<int> toEnd, toStart;
    };
    const Case cases[] = {
        {0, 1, -1, {0, 1, 5, 2, 3, 4, 6}, {0}},
        {5, 2, 1, {5, 2, 3, 4, 6}, {5, 1, 0}},
        {2, 3, 5, {2, 3, 4, 6}, {2, 5, 1, 0}},
        {6, -1, 4, {6}, {6, 4, 3, 2, 5, 1, 0}},
        {-1, -1, -1, {}, {}},  // no station: nothing to go to
        {7, -1, -1, {}, {}},   // past the line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        EXPECT_EQ(NextStationAlongLine(line, c.station), c.next);
        EXPECT_EQ(PreviousStationAlongLine(line, c.station), c.previous);
        EXPECT_EQ(StationAlongLine(line, c.station, 1), c.next);
        EXPECT_EQ(StationsFromAlongLine(line, c.station, LineDirection::ToEnd), c.toEnd);
        EXPECT_EQ(StationsFromAlongLine(line, c.station, LineDirection::ToStart), c.toStart);
    }
    EXPECT_EQ(order.step(0, 3), 2);
    EXPECT_EQ(order.step(2, -3), 0);
    EXPECT_EQ(order.step(2, 5), -1);
}

TEST(LineOrder, AnEmptyLineHasNoStations) {
    const LineOrder order{StationArray()};
    EXPECT_EQ(order.first(), -1);
    EXPECT_EQ(order.last(), -1);
    EXPECT_EQ(order.next(0), -1);
    EXPECT_TRUE(order.from(0, LineDirection::ToEnd).empty());
}

}  // namespace
}  // namespace quor
