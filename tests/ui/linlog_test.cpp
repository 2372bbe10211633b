// Lin-log transform, label and tick values, the range computation and the equal-scale
// adjustment, on plain axis records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ui/chart/linlog.h"

namespace quor {
namespace {

// A size mismatch returns from this helper only, skipping the element checks. The tolerance is
// relative to the expected value but never below 1e-9, which covers values near zero.
void expectValues(const std::vector<double>& got, const std::vector<double>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9 * std::max(1.0, std::fabs(want[i]))) << what << " at " << i;
}

// For every zone constant c: 0 maps to 0 and ±9c to ±1. Round trips hold both ways from -1e6 to
// 1e6, and the transform rises strictly across zero.
TEST(LinLog, ForwardAndInverseAreInverses) {
    for (double c : {1e-4, 1.0 / 9, 10.0 / 9, 1.0, 1000.0 / 9}) {
        EXPECT_EQ(LinLogForward(c, 0), 0);
        EXPECT_NEAR(LinLogForward(c, 9 * c), 1, 1e-14);
        EXPECT_NEAR(LinLogForward(c, -9 * c), -1, 1e-14);
        for (double x : {-1e6, -2000.0, -5.0, -1e-3, 0.0, 1e-3, 0.7, 5.0, 2000.0, 1e6}) {
            EXPECT_NEAR(LinLogInverse(c, LinLogForward(c, x)), x, 1e-11 * std::max(1.0, std::fabs(x))) << c << " " << x;
            const double y = LinLogForward(c, x);
            EXPECT_NEAR(LinLogForward(c, LinLogInverse(c, y)), y, 1e-12) << c << " " << x;
        }
        // Monotonic across zero.
        EXPECT_LT(LinLogForward(c, -1e-9), LinLogForward(c, 0));
        EXPECT_LT(LinLogForward(c, 0), LinLogForward(c, 1e-9));
    }
}

TEST(LinLog, StepValue) {
    for (int k = -4; k <= 6; ++k) {
        // c = p / 9 puts the zone's edge 9c at 10^k. A step of +1 from 0 lands on p, and +1 from p
        // lands on 10p.
        const double p = std::pow(10.0, k), c = p / 9;
        EXPECT_EQ(LinLogStepValue(c, 1, 0), p) << k;
        EXPECT_EQ(LinLogStepValue(c, 1, -p), 0) << k;
        EXPECT_EQ(LinLogStepValue(c, -1, p), 0) << k;
        EXPECT_EQ(LinLogStepValue(c, -1, 0), -p) << k;
        EXPECT_EQ(LinLogStepValue(c, 1, p), 10 * p) << k;
        EXPECT_EQ(LinLogStepValue(c, -1, 10 * p), p) << k;
        // A step of 0 rounds to the nearest decade in logarithms: 30p gives 10p because log10 3 ≈
        // 0.477 is below one half.
        EXPECT_EQ(LinLogStepValue(c, 0, 3 * p * 10), 10 * p) << k;  // log10 3 rounds up
        EXPECT_EQ(LinLogStepValue(c, 0, -2.5 * p * 10), -10 * p) << k;
        EXPECT_EQ(LinLogStepValue(c, 0, p / 100), 0) << k;  // inside the zone
    }
    // Rounding of the decade: 10^1.5 = 31.62 is the midpoint in decades; just below rounds down.
    EXPECT_EQ(LinLogStepValue(1e-9, 0, 31.6), 10);
    EXPECT_EQ(LinLogStepValue(1e-9, 0, 31.7), 100);
}

// Values within a tiny relative distance of an integer snap to it: 2.99999999995 and
// 3.0000000000000434 both give 3 either way. 3.000001 is too far and ceils to 4; negative values
// mirror this.
TEST(LinLog, TolerantCeilingAndFloor) {
    struct Case {
        double x, ceil, floor;
    } cases[] = {
        {3.0000000000000434, 3, 3}, {2.99999999995, 3, 3}, {3.2, 4, 3}, {-3.2, -3, -4},
        {-2.99999999995, -3, -3},   {0, 0, 0},             {3.000001, 4, 3}, {2.5, 3, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CeilT(c.x), c.ceil) << c.x;
        EXPECT_EQ(FloorT(c.x), c.floor) << c.x;
    }
}

// Increment and the min-decade fields default to off, so most cases leave them out. wantMinDecade
// is always checked against look.minDecade.
struct RangeCase {
    const char* name;
    bool logarithmic;
    bool rounded;
    double dataMin, dataMax;
    bool wasLinLog;
    double wantMin, wantMax;
    bool wantLinLog;
    double wantZone;  // checked when wantLinLog
    double increment = 0;
    bool minDecadeOn = false;
    double minDecade = 0.01;
    double wantMinDecade = 0.01;
};

TEST(LinLog, ComputeRangeCases) {
    // Data -5..2000 rounds to -10..10000 with zone 10/9 (edge at 10); unrounded it keeps -5..2000
    // with edge 1. All-positive data turn lin-log off even if it was on. With the minimum decade
    // on, 5000 gives edge 1000 and 0.3 gives edge 0.1, while 0 is replaced by 20. Linear rounding
    // to 5 makes 3..17 into 0..20.
    const RangeCase cases[] = {
        {"lin-log rounded", true, true, -5, 2000, false, -10, 10000, true, 10.0 / 9},
        {"lin-log unrounded", true, false, -5, 2000, false, -5, 2000, true, 1.0 / 9},
        {"positive data end lin-log", true, false, 20, 80, true, 20, 80, false, 0},
        {"plain log rounded", true, true, 20, 80, true, 10, 100, false, 0},
        {"equal rounded limits", true, true, 100, 100, false, 10, 1000, false, 0},
        {"tolerance", true, true, 2, 1000.0000000001, false, 1, 1000, false, 0},
        {"negative maximum", true, false, -2000, -5, false, -2000, -5, true, 1e-4 / 9},
        {"negative maximum rounded", true, true, -2000, -5, false, -10000, -1, true, 1e-5 / 9},
        {"all zero", true, true, 0, 0, false, 0, 0, true, 1},
        {"min decade from range", true, false, -5, 2000, false, -5, 2000, true, 10.0 / 9, 0, true, 0, 20},
        {"min decade above range", true, false, -5, 2000, false, -5, 2000, true, 1000.0 / 9, 0, true, 5000, 5000},
        {"min decade below range", true, false, -5, 2000, false, -5, 2000, true, 0.1 / 9, 0, true, 0.3, 0.3},
        {"linear rounded", false, true, 3, 17, false, 0, 20, false, 0, 5},
        {"linear rounded exact", false, true, 5.0000000000001, 15, false, 5, 15, false, 0, 5},
        {"linear increment 0", false, true, 3, 17, false, 3, 17, false, 0, 0},
        // At the ends of the doubles a rounded limit is the last power that is a number.
        {"rounded up to the largest power", true, true, 10, 1.7e308, false, 10, 1e308, false, 0},
        {"rounded down to the smallest power", true, true, 4.9e-324, 100, false, 1e-323, 100, false, 0},
        {"equal at the largest double", true, true, 1.7e308, 1.7e308, false, 1e307, 1e308, false, 0},
        {"equal at the smallest double", true, true, 4.9e-324, 4.9e-324, false, 1e-323, 1e-322, false, 0},
        {"lin-log rounded to the largest powers", true, true, -1.7e308, 1.7e308, false, -1e308, 1e308, true, 1e305 / 9},
    };
    for (const RangeCase& c : cases) {
        AxisLook look;
        look.logarithmic = c.logarithmic;
        look.roundedLimits = c.rounded;
        look.increment = c.increment;
        look.minDecadeOn = c.minDecadeOn;
        look.minDecade = c.minDecade;
        AxisRangeState st;
        st.linLogActive = c.wasLinLog;
        // The first flag is the zoom flag, set true in the zoom test. The second tells whether
        // there is data; the stored-limits test passes false with no data.
        AxisRangeContext ctx{false, true, c.dataMin, c.dataMax};
        ComputeRange(look, st, ctx);
        EXPECT_DOUBLE_EQ(look.minimum, c.wantMin) << c.name;
        EXPECT_DOUBLE_EQ(look.maximum, c.wantMax) << c.name;
        // The state remembers the limits just chosen.
        EXPECT_EQ(st.lastMinimum, look.minimum) << c.name;
        EXPECT_EQ(st.lastMaximum, look.maximum) << c.name;
        // Only a logarithmic axis is held to the expected lin-log flag; a linear one keeps
        // whatever it had (see LinearAxisKeepsLinLogFlag).
        if (c.logarithmic) {
            EXPECT_EQ(st.linLogActive, c.wantLinLog) << c.name;
        }
        if (c.wantLinLog) {
            EXPECT_DOUBLE_EQ(st.linLogZone, c.wantZone) << c.name;
        }
        EXPECT_DOUBLE_EQ(look.minDecade, c.wantMinDecade) << c.name;
        // A second computation over the same data changes nothing.
        EXPECT_FALSE(RangeWouldChange(look, st, ctx)) << c.name;
    }
}

// A linear axis never asks the chart for a range it refuses (ends or span of 1e250 and beyond,
// an end so near zero that the other divided by it overflows): it takes the widest range the
// chart draws over its data, from the part nearest zero.
TEST(LinLog, ALinearAxisTakesTheWidestRangeTheChartDrawsOverItsData) {
    // Examples: data 0..1.7e308 gives 0..1e250, and both signs past the bound give a span of 1e250
    // about zero. 1e-300..1e200 gives 0..1e200, since 1e200 / 1e-300 would overflow.
    const struct {
        const char* name;
        double dataMin, dataMax;
        double wantMin, wantMax;
        double increment = 0;
    } cases[] = {
        {"positions from 0 past the bound", 0, 1.7e308, 0, 1e250},
        {"both signs past the bound", -1.7e308, 1.7e308, -5e249, 5e249},
        {"negative past the bound", -1.7e308, -10, -1e250, -10},
        {"all beyond the bound", 1e260, 1e300, 1e250, 1e250},
        {"an end too near zero", 1e-300, 1e200, 0, 1e200},
        {"a negative end too near zero", -1e200, -1e-300, -1e200, 0},
        {"rounded to an increment past the largest double", 0, 1.7e308, 0, 1e250, 0.5},
        {"ordinary", 3, 17, 3, 17},
    };
    for (const auto& c : cases) {
        AxisLook look;
        look.roundedLimits = c.increment > 0;
        look.increment = c.increment;
        AxisRangeState st;
        AxisRangeContext ctx{false, true, c.dataMin, c.dataMax};
        ComputeRange(look, st, ctx);
        // The tolerance is relative to the larger expected end, so near 1e250 it allows about
        // 1e241.
        const double tolerance = 1e-9 * std::max({1.0, std::fabs(c.wantMin), std::fabs(c.wantMax)});
        EXPECT_NEAR(look.minimum, c.wantMin, tolerance) << c.name;
        EXPECT_NEAR(look.maximum, c.wantMax, tolerance) << c.name;
        // Checks the three limits the chart refuses: each end, and the span.
        EXPECT_LT(std::fabs(look.minimum), DrawableAxisBound) << c.name;
        EXPECT_LT(std::fabs(look.maximum), DrawableAxisBound) << c.name;
        EXPECT_LT(look.maximum - look.minimum, DrawableAxisBound) << c.name;
        EXPECT_EQ(st.lastMinimum, look.minimum) << c.name;
        EXPECT_EQ(st.lastMaximum, look.maximum) << c.name;
        EXPECT_FALSE(RangeWouldChange(look, st, ctx)) << c.name;
    }
}

TEST(LinLog, LinearAxisKeepsLinLogFlag) {
    AxisLook look;
    AxisRangeState st;
    st.linLogActive = true;
    // A linear axis computation leaves linLogActive as it found it.
    ComputeRange(look, st, {false, true, 1, 2});
    EXPECT_TRUE(st.linLogActive);
}

// The stored limits -1 and 99 replace a side only when the axis is automatic or that side is.
// Fixed sides keep 7 and 50.
TEST(LinLog, StoredLimitsOnlyOnAutomaticSides) {
    struct Case {
        bool automatic, autoMin, autoMax;
        double wantMin, wantMax;
    } cases[] = {
        {true, false, false, -1, 99},
        {false, true, false, -1, 50},
        {false, false, true, 7, 99},
        {false, false, false, 7, 50},
    };
    for (const Case& c : cases) {
        AxisLook look;
        look.automatic = c.automatic;
        look.automaticMinimum = c.autoMin;
        look.automaticMaximum = c.autoMax;
        look.minimum = 7;
        look.maximum = 50;
        look.useStoredLimits = true;
        look.storedMinimum = -1;
        look.storedMaximum = 99;
        AxisRangeState st;
        ComputeRange(look, st, {false, true, 3, 30});
        EXPECT_EQ(look.minimum, c.wantMin) << c.automatic << c.autoMin << c.autoMax;
        EXPECT_EQ(look.maximum, c.wantMax) << c.automatic << c.autoMin << c.autoMax;
    }
    // Without stored limits the data range fills only the automatic sides; without data the
    // present limits stay.
    AxisLook look;
    look.automatic = false;
    look.automaticMinimum = false;
    look.automaticMaximum = true;
    look.minimum = 7;
    look.maximum = 50;
    AxisRangeState st;
    // Only the maximum is automatic, so data 3..30 moves it to 30 while 7 stays. The call with no
    // data then leaves 30 in place.
    ComputeRange(look, st, {false, true, 3, 30});
    EXPECT_EQ(look.minimum, 7);
    EXPECT_EQ(look.maximum, 30);
    ComputeRange(look, st, {false, false, 0, 0});
    EXPECT_EQ(look.maximum, 30);
}

// While the range is held, neither new data nor stored limits apply. After release, stored 1..5 on
// the rounded log axis become 1..10, and lin-log goes off because both ends are positive.
TEST(LinLog, HoldRangeChangesNothing) {
    AxisLook look;
    look.logarithmic = true;
    look.roundedLimits = true;
    AxisRangeState st;
    ComputeRange(look, st, {false, true, -5, 2000});
    st.holdRange = true;
    // The snapshots are taken before the stored limits are set, so the checks show that the held
    // call did not apply them.
    const AxisLook before = look;
    const AxisRangeState stBefore = st;
    look.useStoredLimits = true;
    look.storedMinimum = 1;
    look.storedMaximum = 5;
    const AxisRangeContext newData{false, true, 3, 7};
    EXPECT_FALSE(RangeWouldChange(look, st, newData));
    ComputeRange(look, st, newData);
    EXPECT_EQ(look.minimum, before.minimum);
    EXPECT_EQ(look.maximum, before.maximum);
    EXPECT_TRUE(st.linLogActive);
    EXPECT_EQ(st.linLogZone, stBefore.linLogZone);
    EXPECT_EQ(st.lastMinimum, stBefore.lastMinimum);
    EXPECT_EQ(st.lastMaximum, stBefore.lastMaximum);
    st.holdRange = false;
    EXPECT_TRUE(RangeWouldChange(look, st, newData));
    ComputeRange(look, st, newData);
    EXPECT_EQ(look.minimum, 1);
    EXPECT_EQ(look.maximum, 10);
    EXPECT_FALSE(st.linLogActive);
}

TEST(LinLog, RangeWouldChangeLeavesLimits) {
    AxisLook look;
    look.logarithmic = true;
    look.roundedLimits = true;
    AxisRangeState st;
    // Data 20..80 rounds to the decades 10..100, so data 15..95 in the same decades changes
    // nothing.
    ComputeRange(look, st, {false, true, 20, 80});
    ASSERT_EQ(look.maximum, 100);
    // New data within the rounded decade: no change.
    EXPECT_FALSE(RangeWouldChange(look, st, {false, true, 15, 95}));
    // Stored limits handed in by a linked view: a change, but only a preview.
    look.useStoredLimits = true;
    look.storedMinimum = -5;
    look.storedMaximum = 2000;
    // RangeWouldChange reports the change but keeps the limits and lastMaximum, while it does
    // update the lin-log flag and zone. ComputeRange then applies -10..10000.
    EXPECT_TRUE(RangeWouldChange(look, st, {false, true, 15, 95}));
    EXPECT_EQ(look.minimum, 10);
    EXPECT_EQ(look.maximum, 100);
    EXPECT_EQ(st.lastMaximum, 100);
    // The lin-log state and zone follow the preview.
    EXPECT_TRUE(st.linLogActive);
    EXPECT_DOUBLE_EQ(st.linLogZone, 10.0 / 9);
    ComputeRange(look, st, {false, true, 15, 95});
    EXPECT_EQ(look.minimum, -10);
    EXPECT_EQ(look.maximum, 10000);
}

TEST(LinLog, ZoomKeepsScalesUntilUndone) {
    AxisLook look;
    look.logarithmic = true;
    look.roundedLimits = true;
    look.useStoredLimits = true;
    look.storedMinimum = -5;
    look.storedMaximum = 2000;
    AxisRangeState st;
    // The stored limits -5..2000 outweigh data 1..2 and round to -10..10000.
    ComputeRange(look, st, {false, true, 1, 2});
    ASSERT_EQ(look.minimum, -10);
    ASSERT_EQ(look.maximum, 10000);
    const double zone = st.linLogZone;
    // The zoom sets the scales; neither stored limits nor rounding apply while it lasts.
    const AxisLook saved = look;
    look.minimum = 3.3;
    look.maximum = 47.5;
    EXPECT_TRUE(RangeWouldChange(look, st, {true, true, 1, 2}));
    // Zoomed limits stay unrounded, and the zone from before the zoom is kept.
    ComputeRange(look, st, {true, true, 1, 2});
    EXPECT_EQ(look.minimum, 3.3);
    EXPECT_EQ(look.maximum, 47.5);
    EXPECT_EQ(st.lastMinimum, 3.3);
    EXPECT_EQ(st.lastMaximum, 47.5);
    EXPECT_TRUE(st.linLogActive);
    EXPECT_EQ(st.linLogZone, zone);
    EXPECT_FALSE(RangeWouldChange(look, st, {true, true, 1, 2}));
    // Undoing the zoom restores the scales; the next drawing applies stored limits and rounding.
    look.minimum = saved.minimum;
    look.maximum = saved.maximum;
    look.storedMaximum = 200;
    // With the zoom flag off again, stored limits apply: the new stored maximum 200 rounds up to
    // 1000.
    ComputeRange(look, st, {false, true, 1, 2});
    EXPECT_EQ(look.minimum, -10);
    EXPECT_EQ(look.maximum, 1000);
}

// Labels sit at 0 and at powers of ten from the zone edge 9c outward, within the limits, in either
// order. every = 2 keeps every second label from the lowest: -10, 10, 1000.
TEST(LinLog, LabelValues) {
    struct Case {
        const char* name;
        double c, lo, hi;
        int every;
        std::vector<double> want;
    } cases[] = {
        {"rounded", 10.0 / 9, -10, 10000, 1, {-10, 0, 10, 100, 1000, 10000}},
        {"unrounded", 1.0 / 9, -5, 2000, 1, {-1, 0, 1, 10, 100, 1000}},
        {"every second", 10.0 / 9, -10, 10000, 2, {-10, 10, 1000}},
        {"reversed limits", 10.0 / 9, 10000, -10, 1, {-10, 0, 10, 100, 1000, 10000}},
        {"negative side", 1e-4 / 9, -2000, -5, 1, {-1000, -100, -10}},
        {"inside one interval", 10.0 / 9, 20, 80, 1, {}},
        {"zone only", 1, -0.5, 0.5, 1, {0}},
        {"at the largest doubles", 1e305 / 9, -1e308, 1e308, 1,
         {-1e308, -1e307, -1e306, -1e305, 0, 1e305, 1e306, 1e307, 1e308}},
    };
    for (const Case& c : cases) expectValues(LinLogLabelValues(c.c, c.lo, c.hi, c.every), c.want, c.name);
}

TEST(LinLog, MinorTicks) {
    const double c = 10.0 / 9;
    std::vector<double> decades;
    for (int i = 2; i <= 9; ++i) decades.push_back(i * 10.0);
    for (int i = 2; i <= 9; ++i) decades.push_back(i * 100.0);
    // Inside the decades 10..1000, eight ticks each give 20..90 and 200..900.
    expectValues(LinLogMinorTicks(c, 10, 1000, 8), decades, "decades");
    std::vector<double> ninths;
    for (int i = 1; i <= 8; ++i) ninths.push_back(-10 + i * 10.0 / 9);
    for (int i = 1; i <= 8; ++i) ninths.push_back(i * 10.0 / 9);
    // Inside the zone -10..10 the ticks are linear steps of 10/9.
    expectValues(LinLogMinorTicks(c, -10, 10, 8), ninths, "zone");
    // The intervals below the first and above the last label count: 5..50 has the ninths of
    // 10 from 5 up below the label 10, and 20..50 above it.
    expectValues(LinLogMinorTicks(c, 5, 50, 8), {50.0 / 9, 60.0 / 9, 70.0 / 9, 80.0 / 9, 20, 30, 40, 50}, "ends");
    // No label falls between 20 and 80, yet the decade ticks inside the range still appear.
    expectValues(LinLogMinorTicks(c, 20, 80, 8), {20, 30, 40, 50, 60, 70, 80}, "no label");
    // A single tick in 10..100 lands on the midpoint 55; a count of 0 gives none.
    expectValues(LinLogMinorTicks(c, 10, 100, 1), {55}, "one tick");
    EXPECT_TRUE(LinLogMinorTicks(c, 10, 100, 0).empty());
}

// Each limit moves by delta in transformed units on its own, so the span in data units changes but
// the transformed span does not.
TEST(LinLog, PanningMovesBothLimitsByTheSameTransformedDistance) {
    const double c = 1.0 / 9;
    for (double delta : {-0.75, 0.3, 2.0}) {
        const double lo = LinLogPan(c, -5, delta), hi = LinLogPan(c, 2000, delta);
        EXPECT_NEAR(LinLogForward(c, lo) - LinLogForward(c, -5), delta, 1e-12);
        EXPECT_NEAR(LinLogForward(c, hi) - LinLogForward(c, 2000), delta, 1e-12);
    }
}

// Only these fields are set; visible and incrementChanged keep their defaults.
EqualScaleAxis axis(bool set, bool log, double lo, double hi, double length, double increment = 0) {
    EqualScaleAxis a;
    a.set = set;
    a.logarithmic = log;
    a.minimum = lo;
    a.maximum = hi;
    a.length = length;
    a.increment = increment;
    return a;
}

// ApplyEqualScales returns the number of the case it applied, or 0 when it changes nothing.
TEST(LinLog, EqualScaleCases) {
    // 1: the left axis takes the bottom axis' scale from its minimum.
    {
        EqualScaleAxes x;
        x.left = axis(true, false, 0, 10, 100);
        x.bottom = axis(false, false, 0, 50, 200);
        // The bottom axis has 50 units over 200, so the left axis of length 100 from 0 gets 25 as
        // its maximum.
        EXPECT_EQ(ApplyEqualScales(x), 1);
        EXPECT_DOUBLE_EQ(x.left.minimum, 0);
        EXPECT_DOUBLE_EQ(x.left.maximum, 25);
        EXPECT_DOUBLE_EQ(AxisScale(x.left), AxisScale(x.bottom));
    }
    // 2: the axis with the smaller scale widens about its centre; its opposite follows; the
    // larger increment goes to all set axes.
    struct Case2 {
        double lLo, lHi, lLen, bLo, bHi, bLen;
        bool leftWidens;
    } cases2[] = {{0, 10, 100, 0, 100, 200, true}, {0, 100, 100, 0, 10, 200, false}, {0, 10, 100, 0, 20, 200, true}};
    // The axis with the smaller scale widens about its centre, and a visible opposite follows it.
    // The larger increment, 20, goes to every visible set axis, while the hidden top axis keeps 1.
    for (const Case2& c : cases2) {
        EqualScaleAxes x;
        x.left = axis(true, false, c.lLo, c.lHi, c.lLen, 2);
        x.bottom = axis(true, false, c.bLo, c.bHi, c.bLen, 20);
        x.right = axis(true, false, 0, 1, 100, 1);
        x.top = axis(true, false, 0, 1, 200, 1);
        x.top.visible = false;
        const EqualScaleAxis before = c.leftWidens ? x.left : x.bottom;
        EXPECT_EQ(ApplyEqualScales(x), 2);
        EXPECT_NEAR(AxisScale(x.left), AxisScale(x.bottom), 1e-15);
        const EqualScaleAxis& w = c.leftWidens ? x.left : x.bottom;
        EXPECT_DOUBLE_EQ((w.minimum + w.maximum) / 2, (before.minimum + before.maximum) / 2);
        if (c.leftWidens) {
            EXPECT_EQ(x.right.minimum, x.left.minimum);
            EXPECT_EQ(x.right.maximum, x.left.maximum);
        } else {
            EXPECT_EQ(x.top.maximum, 1);  // hidden: does not follow
        }
        EXPECT_EQ(x.left.increment, 20);
        EXPECT_EQ(x.bottom.increment, 20);
        EXPECT_EQ(x.right.increment, 20);
        EXPECT_EQ(x.top.increment, 1);
    }
    // 2 with a huge increment: the increments stay.
    {
        EqualScaleAxes x;
        x.left = axis(true, false, 0, 10, 100, 2e10);
        x.bottom = axis(true, false, 0, 100, 200, 20);
        EXPECT_EQ(ApplyEqualScales(x), 2);
        EXPECT_EQ(x.bottom.increment, 20);
        EXPECT_FALSE(x.bottom.incrementChanged);
    }
    // 3 and 4: logarithmic axes, widened in the logarithms about the geometric centre.
    {
        EqualScaleAxes x;
        x.left = axis(true, true, 1, 100, 200);
        x.top = axis(true, true, 1, 1000, 100);
        x.right = axis(true, true, 5, 6, 200);
        EXPECT_EQ(ApplyEqualScales(x), 3);
        EXPECT_NEAR(AxisScale(x.left), AxisScale(x.top), 1e-15);
        EXPECT_NEAR(x.left.minimum * x.left.maximum, 100, 1e-9);
        EXPECT_EQ(x.right.minimum, x.left.minimum);
        EXPECT_EQ(x.right.maximum, x.left.maximum);
    }
    {
        EqualScaleAxes x;
        x.left = axis(true, true, 1, 1e4, 100);
        x.bottom = axis(true, true, 0.1, 10, 300);
        x.top = axis(true, true, 5, 6, 300);
        EXPECT_EQ(ApplyEqualScales(x), 4);
        EXPECT_NEAR(AxisScale(x.left), AxisScale(x.bottom), 1e-15);
        EXPECT_NEAR(x.bottom.minimum * x.bottom.maximum, 1, 1e-9);
        EXPECT_EQ(x.top.minimum, x.bottom.minimum);
        // In case 4 only the bottom axis widens; the left axis keeps 1..1e4.
        EXPECT_EQ(x.left.minimum, 1);
        EXPECT_EQ(x.left.maximum, 1e4);
    }
    // Both axes of one value (a single point): no scale to match, nothing changes.
    {
        EqualScaleAxes x;
        x.left = axis(true, false, 6000000, 6000000, 100, 200000);
        x.bottom = axis(true, false, 500000, 500000, 200, 20000);
        // Both axes span zero, so there is no scale to match: neither the limits nor
        // incrementChanged move.
        EXPECT_EQ(ApplyEqualScales(x), 0);
        EXPECT_EQ(x.left.maximum, 6000000);
        EXPECT_EQ(x.bottom.minimum, 500000);
        EXPECT_FALSE(x.bottom.incrementChanged);
    }
    // An axis of length 0 takes no part; unset or mixed axes are left alone.
    {
        EqualScaleAxes x;
        x.left = axis(true, false, 0, 10, 0);
        x.bottom = axis(true, false, 0, 100, 200);
        // An axis of length 0 takes no part, and a log axis is never paired with a linear one.
        EXPECT_EQ(ApplyEqualScales(x), 0);
        EXPECT_EQ(x.bottom.maximum, 100);
        EqualScaleAxes y;
        y.left = axis(true, true, 1, 10, 100);
        y.bottom = axis(true, false, 0, 100, 200);
        EXPECT_EQ(ApplyEqualScales(y), 0);
        EXPECT_EQ(y.left.maximum, 10);
    }
}

}  // namespace
}  // namespace quor
