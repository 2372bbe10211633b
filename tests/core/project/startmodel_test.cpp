// Start models built from the measured curve and the defaults.
#include <gtest/gtest.h>

#include <cmath>

#include "core/project/model_globals.h"
#include "core/project/project.h"
#include "core/project/startmodel.h"
#include "model_fixtures.h"

namespace quor {
namespace {

using test::makeModelStation;
using test::ModelGlobalsGuard;
using test::setCurves;

constexpr double M = NoValueMarker;

// A station with an old 3-layer model, both parameter kinds and the given curves.
StationData stationWithCurves(const arofdoubleM& sp, const arofdoubleM& rhoA, const arofdoubleM& etaA,
                              double elevation = 0.0) {
    StationData s = makeModelStation({7, 8, 9}, {1, 1, 1}, {3, 4}, elevation);
    s.paramLimits[0][1] = {2, 20};
    s.thicknessFixed[0] = true;
    setCurves(s, sp, rhoA, etaA);
    s.hasParamKind = {true, true};
    return s;
}

void expectNearRel(const arofdoubleM& got, const arofdoubleM& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9 * std::fabs(want[i]) + 1e-12) << what << "[" << i << "]";
}

TEST(ModelArrays, LayerCountAndDepths) {
    StationData s = makeModelStation({1, 2, 3}, {4, 5, 6}, {10, 20}, 5.0);
    s.paramLimits[0][1] = {1, 9};
    SetModelLayerCount(s, 5);
    EXPECT_EQ(s.params[0], (arofdoubleM{1, 2, 3, 0, 0}));
    EXPECT_EQ(s.paramLimits[0][1], (complex{1, 9}));
    EXPECT_EQ(s.thickness, (arofdoubleM{10, 20, 0, 0}));
    EXPECT_EQ(s.thicknessFixed.size(), 4u);
    EXPECT_EQ(s.depthRanges.size(), 5u);
    EXPECT_EQ(s.depth[0], 5.0);
    SetModelLayerCount(s, 2);
    EXPECT_EQ(s.params[1], (arofdoubleM{4, 5}));
    EXPECT_EQ(s.thickness, (arofdoubleM{10}));
    DepthsFromThicknesses(s);
    EXPECT_EQ(s.depth, (arofdoubleM{5, 15}));
    s.depth = {5, 7, 12};
    ThicknessesFromDepths(s);
    EXPECT_EQ(s.thickness, (arofdoubleM{2, 5}));
}

TEST(StartModel, ReadStartCurveSkipsUnusablePoints) {
    // marker, below dataMinAllowed, above dataMaxAllowed, spacing not growing
    StationData s = stationWithCurves({1, 2, 3, 4, 0.5, 5, 6}, {10, M, 0.00001, 2e6, 30, 40, 50}, {});
    arofdoubleM xs, ys;
    ReadStartCurve(s, 0, xs, ys);
    EXPECT_EQ(xs, (arofdoubleM{1, 5, 6}));
    EXPECT_EQ(ys, (arofdoubleM{10, 40, 50}));
    // No chargeability data: the resistivity curve serves.
    ReadStartCurve(s, 1, xs, ys);
    EXPECT_EQ(xs, (arofdoubleM{1, 5, 6}));
}

TEST(StartModel, NoUsablePointGivesIncrementalLayers) {
    ModelGlobalsGuard guard;
    StationData s = stationWithCurves({1, 2, 3}, {M, M, M}, {});
    BuildDefaultStartModel(s);
    EXPECT_EQ(s.thickness, (arofdoubleM{1, 0.5, 0.25}));
    EXPECT_EQ(s.depth, (arofdoubleM{0, 1, 1.5, 1.75}));
    EXPECT_EQ(s.params[0], (arofdoubleM{1, 1, 1, 1}));
    EXPECT_EQ(s.params[1], (arofdoubleM{1, 1, 1, 1}));
    EXPECT_EQ(s.paramLimits[0][1], (complex{}));  // old limits cleared
    EXPECT_FALSE(s.thicknessFixed[0]);
    EXPECT_EQ(CheckStationInvariants(s, 3), "");
}

TEST(StartModel, TwoPointsGiveTwoLayers) {
    ModelGlobalsGuard guard;
    StationData s = stationWithCurves({4, 9, 12}, {100, 25, M}, {2, 3, 4}, 10.0);
    BuildDefaultStartModel(s);
    ASSERT_EQ(s.depth.size(), 2u);
    EXPECT_EQ(s.depth[1], 10.0 + 0.5 * 6.0);  // elevation + 0.5 sqrt(4 * 9)
    EXPECT_EQ(s.thickness[0], 3.0);
    // Measured 100 and 25; the larger multiplied, the smaller divided by 1.4.
    expectNearRel(s.params[0], {140, 25 / 1.4}, "rho");
    // Chargeability at the same spacings: 2 and 3 moved apart.
    expectNearRel(s.params[1], {2 / 1.4, 3 * 1.4}, "eta");
}

TEST(StartModel, TwoPointsWithIncrementalDivideKeepAPositiveThickness) {
    ModelGlobalsGuard guard;
    ForwardModelDefaultDivideType = 1;
    StationData s = stationWithCurves({4, 9}, {100, 25}, {});
    BuildDefaultStartModel(s);
    ASSERT_EQ(s.thickness.size(), 1u);
    EXPECT_NEAR(s.thickness[0], 3.0, 1e-12);
    EXPECT_EQ(s.params[0], (arofdoubleM{1, 1}));
}

TEST(StartModel, ExtremumLayering) {
    ModelGlobalsGuard guard;
    // Rises to a maximum at 2, then falls: runs at indexes 0, 1, 4 -> boundary abscissae 1, 2, 16.
    StationData s = stationWithCurves({1, 2, 4, 8, 16}, {100, 200, 50, 25, 10}, {1, 2, 3, 4, 5});
    BuildDefaultStartModel(s);
    ASSERT_EQ(s.depth.size(), 3u);
    expectNearRel(s.depth, {0, 0.5 * std::sqrt(2.0), 0.5 * std::sqrt(32.0)}, "depth");
    // Middle layer a maximum: 1.4 times; first below its neighbour: / 1.4; last below: / 1.4.
    expectNearRel(s.params[0], {100 / 1.4, 280, 10 / 1.4}, "rho");
    // Linear chargeability 1, 2, 5: only the ends move.
    expectNearRel(s.params[1], {1 / 1.4, 2, 7}, "eta");
    EXPECT_EQ(CheckStationInvariants(s, 5), "");
}

TEST(StartModel, MonotonicCurveGivesTwoLayersWhateverTheCount) {
    ModelGlobalsGuard guard;
    for (int count : {2, 4, 60}) {
        StationData s = stationWithCurves({1, 2, 4, 8, 16, 32}, {10, 20, 40, 80, 160, 320}, {});
        BuildStartModels(s, 0, 0, 0, 0, 0, count, 0.5, 1.4);
        EXPECT_EQ(s.depth.size(), 2u) << count;
    }
}

TEST(StartModel, CurvesWithManyTurnsAreSmoothedToTheLayerCount) {
    ModelGlobalsGuard guard;
    const arofdoubleM sp{1, 2, 3, 4, 5, 6, 7, 8};
    const arofdoubleM zigzag{10, 30, 10, 30, 10, 30, 10, 30};
    for (int count : {2, 3, 4, 8}) {
        StationData s = stationWithCurves(sp, zigzag, {});
        BuildStartModels(s, 0, 0, 0, 0, 0, count, 0.5, 1.4);
        EXPECT_LE(s.depth.size(), static_cast<size_t>(count)) << count;
        EXPECT_GE(s.depth.size(), 2u) << count;
        EXPECT_EQ(CheckStationInvariants(s, sp.size()), "") << count;
    }
    // Fewer turns than the count: fewer layers.
    StationData s = stationWithCurves({1, 2, 4, 8}, {10, 30, 10, 5}, {});
    BuildStartModels(s, 0, 0, 0, 0, 0, 10, 0.5, 1.4);
    EXPECT_EQ(s.depth.size(), 3u);
}

TEST(StartModel, SymmetricCurveAndSmallCountsEnd) {
    ModelGlobalsGuard guard;
    // An exactly symmetric peak cannot be smoothed flat in a finite number of exact passes;
    // a layer count below 2 would never be reached by the run list.
    for (int count : {-3, 0, 1, 2}) {
        StationData s = stationWithCurves({1, 2, 4}, {10, 20, 10}, {});
        BuildStartModels(s, 0, 0, 0, 0, 0, count, 0.5, 1.4);
        EXPECT_GE(s.depth.size(), 2u);
        EXPECT_LE(s.depth.size(), 3u);
        EXPECT_EQ(CheckStationInvariants(s, 3), "");
    }
    // The incremental layering takes a count of 1 as one layer and caps large counts at 60.
    StationData one = stationWithCurves({1}, {10}, {});
    BuildStartModels(one, 0, 1, 0, 0, 0, 1, 0.5, 1.4);
    EXPECT_EQ(one.depth.size(), 1u);
    EXPECT_TRUE(one.thickness.empty());
    StationData many = stationWithCurves({1}, {10}, {});
    BuildStartModels(many, 0, 1, 0, 0, 0, 500, 0.5, 1.4);
    EXPECT_EQ(many.depth.size(), 60u);
}

TEST(StartModel, ValuesAtTheLowerBoundAreRaisedBeforeTheContrast) {
    ModelGlobalsGuard guard;
    // Apparent resistivity 0.0005 lies inside the data range but below paramMinAllowed.
    StationData s = stationWithCurves({1, 4}, {0.0005, 10}, {});
    BuildDefaultStartModel(s);
    expectNearRel(s.params[0], {0.001 / 1.4, 14}, "rho");
}

TEST(StartModel, ParameterTypesAndFixedDefaults) {
    ModelGlobalsGuard guard;
    const arofdoubleM sp{1, 2, 4, 8, 16}, rho{100, 200, 50, 25, 10};
    struct Case {
        int paramType;
        std::array<bool, 3> fixed;
        arofdoubleM rhoWant;
    };
    const Case cases[] = {
        {1, {false, false, false}, {1, 1, 1}},
        {2, {false, false, false}, {100, 200, 10}},  // interpolated values, no contrast
        {0, {true, false, true}, {100 / 1.4, 280, 10 / 1.4}},
    };
    for (const Case& c : cases) {
        defaultFixed = c.fixed;
        StationData s = stationWithCurves(sp, rho, {});
        BuildStartModels(s, 0, 0, c.paramType, 0, 0, 4, 0.5, 1.4);
        expectNearRel(s.params[0], c.rhoWant, "rho");
        for (size_t i = 0; i < s.params[0].size(); ++i) {
            EXPECT_EQ(s.paramFixed[0][i], c.fixed[0]);
            const complex want = c.fixed[0] ? complex{s.params[0][i], s.params[0][i]} : complex{};
            EXPECT_EQ(s.paramLimits[0][i], want);
        }
        for (size_t i = 0; i < s.thickness.size(); ++i) {
            EXPECT_EQ(s.thicknessFixed[i], c.fixed[2]);
            const complex want = c.fixed[2] ? complex{s.thickness[i], s.thickness[i]} : complex{};
            EXPECT_EQ(s.thicknessLimits[i], want);
        }
    }
}

TEST(StartModel, KindWithoutParameterFlagKeepsTheResizedValues) {
    ModelGlobalsGuard guard;
    StationData s = stationWithCurves({1, 2, 3}, {M, M, M}, {});
    s.hasParamKind = {true, false};
    s.params[1] = {5, 6, 7};
    BuildDefaultStartModel(s);
    EXPECT_EQ(s.params[1], (arofdoubleM{5, 0, 0, 0}));
}

}  // namespace
}  // namespace quor
