// Placing, scaling and norming boreholes for the model section, on records built here.
#include "core/geology/boreholesection.h"
#include "core/numerics/linalg.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quor {
namespace {

carotagedata record(int dataIndex, int normMode, const arofcomplexM& curve) {
    carotagedata b;
    b.dataIndex = dataIndex;
    b.normMode = normMode;
    b.curve = curve;
    return b;
}

TEST(BoreholeSection, ListRecordsAreNormedByTheMeanMedianOfTheirDataIndex) {
    // Medians 20 and 60 in data index 1 (mean 40), 5 alone in data index 2.
    arcar list = {record(1, 1, {{0, 20}, {1, 20}}), record(1, 2, {{0, 60}, {1, 60}}), record(1, 0, {{0, 60}, {1, 60}}),
                  record(2, 2, {{0, 5}, {3, 5}})};
    list[2].dataIndex = 3;  // a mode-0 record of its own index is never shifted
    PrepareBoreholeListRecords(list);
    EXPECT_EQ(list[0].median, 20);
    EXPECT_EQ(list[0].normCurve, (arofcomplexM{{0, 40}, {1, 40}}));
    EXPECT_EQ(list[0].curve, (arofcomplexM{{0, 20}, {1, 20}}));  // as read
    EXPECT_EQ(list[0].valueRange, (std::array<double, 2>{40, 40}));
    EXPECT_EQ(list[1].normCurve, (arofcomplexM{{0, 40}, {1, 40}}));
    EXPECT_EQ(list[2].normCurve, list[2].curve);
    EXPECT_EQ(list[3].normCurve, list[3].curve);  // alone in its index: no shift
    // A project keeps curve and median but no normed curve: the same norming completes it.
    arcar kept = list;
    for (carotagedata& b : kept) b.normCurve.clear();
    CompleteNormCurves(kept);
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(kept[i].normCurve, list[i].normCurve) << i;
}

TEST(BoreholeSection, ListRecordsWithLogScaleAreNormedAsLogarithms) {
    // A log curve holds its measured values: normed, ranged and averaged as their logarithms
    // (a value without one is NaN in the normed curve); a column holds logarithms already.
    carotagedata curve = record(0, 0, {{0, std::exp(1.0)}, {1, 0}, {2, std::exp(2.0)}, {3, std::exp(3.0)}});
    curve.logScale = true;
    carotagedata column = record(1, 0, {{0, 1}, {2, 1}, {2, 3}, {4, 3}});
    column.kind = 3;
    column.logScale = true;
    arcar list = {curve, column};
    PrepareBoreholeListRecords(list);
    EXPECT_EQ(list[0].curve, curve.curve);
    ASSERT_EQ(list[0].normCurve.size(), 4u);
    EXPECT_DOUBLE_EQ(list[0].normCurve[0].im, 1);
    EXPECT_TRUE(std::isnan(list[0].normCurve[1].im));
    EXPECT_DOUBLE_EQ(list[0].normCurve[3].im, 3);
    EXPECT_DOUBLE_EQ(list[0].valueRange[0], 1);
    EXPECT_DOUBLE_EQ(list[0].valueRange[1], 3);
    EXPECT_EQ(list[0].median, RobustMean({std::log(std::exp(1.0)), std::log(std::exp(2.0)), std::log(std::exp(3.0))}));
    EXPECT_EQ(list[1].normCurve, column.curve);
    EXPECT_EQ(list[1].valueRange, (std::array<double, 2>{1, 3}));
}

TEST(BoreholeSection, ALogCurveWithoutRangeStaysOnItsAxis) {
    carotagedata b = record(0, 0, {{0, 7}, {4, 7}});
    b.x = 50;
    b.widthPercent = 10;
    SetBoreholeColumnEdges(b, 100, 0);  // either order of the ends
    EXPECT_EQ(b.columnLeft, 40);
    EXPECT_EQ(b.columnRight, 60);
    const arofcomplexM points = LogCurvePoints(b, 7, 7, 3);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], (complex{50, 3}));
    EXPECT_EQ(points[1], (complex{50, 7}));
    // A missing angle is no turn.
    b.angle = NoValueMarker;
    EXPECT_EQ(LogCurvePoints(b, 0, 14, 0).size(), 2u);
}

TEST(BoreholeSection, IntervalsHintsAndRows) {
    carotagedata b = record(0, 0, {{0, 0}, {5, 0}, {12, 0}});
    b.kind = 2;
    b.colors = {0x10, 0x30, 0x30};
    b.patterns = {2, 4, 4};
    b.captions = {"sand", "clay"};
    EXPECT_EQ(BoreholeIntervalAt(b, -0.1), -1);
    EXPECT_EQ(BoreholeIntervalAt(b, 5), 0);
    EXPECT_EQ(BoreholeIntervalAt(b, 12), 1);
    EXPECT_EQ(BoreholeIntervalAt(b, 12.5), -1);
    EXPECT_EQ(BoreholeLayerHint(b, 1), "clay H = 7");
    EXPECT_EQ(BoreholeLayerHint(b, 2), "");
    EXPECT_EQ(BoreholeLayerHint(b, -1), "");
    // Colours and patterns interpolate by depth and round (half to even).
    const BoreholeRowFill f = BoreholeColumnRow(b, 2.5);
    EXPECT_TRUE(f.inside);
    EXPECT_EQ(f.color, 0x20);
    EXPECT_EQ(f.pattern, 3);
    b.colors = {-1, -1, -1};
    EXPECT_EQ(BoreholeColumnRow(b, 1).color, 0);  // never below 0
    EXPECT_FALSE(BoreholeColumnRow(b, 13).inside);
}

}  // namespace
}  // namespace quor
