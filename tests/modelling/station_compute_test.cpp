#include <gtest/gtest.h>

#include "forward_fixtures.h"
#include "core/numerics/numtext.h"
#include "core/project/engine.h"
#include "core/project/modelundo.h"
#include "modelling/engine_registration.h"
#include "modelling/mt1d.h"
#include "modelling/stationcompute.h"
#include "modelling/vesforward.h"

namespace quor {
namespace {

class StationCompute : public ::testing::Test {
protected:
    void SetUp() override {
        waterResistivity = 0.0;
        waterThickness = 0.0;
        test::UseProfile({0, 0}, sp, {0.4, 1, 2, 4, 8});
    }
    void TearDown() override {
        waterResistivity = 0.0;
        waterThickness = 0.0;
        project.profile = ProfileData();
    }
    StationData Station() const {
        StationData st;
        st.params = {arofdoubleM{80, 20, 500}, arofdoubleM{1, 9, 2}};
        st.thickness = {4, 25};
        st.hasDataKind = {true, true};
        st.hasParamKind = {true, true};
        st.observed = {test::OneCurveOf(sp.size(), 50.0), test::OneCurveOf(sp.size(), 4.0)};
        st.computed = {test::OneCurveOf(sp.size(), 0.0), test::OneCurveOf(sp.size(), 0.0)};
        st.weights = {test::OneCurveOf(sp.size(), 1.0), test::OneCurveOf(sp.size(), 1.0)};
        return st;
    }
    const arofdoubleM sp{2, 5, 10, 20, 40};
};

TEST_F(StationCompute, ResponseGoesToCurveZeroOfBothKinds) {
    StationData st = Station();
    st.computed[0].push_back(arofdoubleM(sp.size(), -1.0));  // a second curve stays as it is
    ComputeStation(st, false, false);
    ararofdoubleM r;
    ComputeVesResponse(st.params[0], st.params[1], st.thickness, r, true);
    EXPECT_EQ(st.computed[0][0], r[0]);
    EXPECT_EQ(st.computed[1][0], r[1]);
    EXPECT_EQ(st.computed[0][1], arofdoubleM(sp.size(), -1.0));
    // Only the resistivity when no chargeability is asked for.
    StationData only = Station();
    ComputeStationResponse(only, false);
    EXPECT_EQ(only.computed[0][0], r[0]);
    EXPECT_EQ(only.computed[1][0], arofdoubleM(sp.size(), 0.0));
    // A station without computed curves gets them.
    StationData bare = Station();
    bare.computed = {};
    ComputeStation(bare, true, true);
    EXPECT_EQ(bare.computed[0][0], r[0]);
}

TEST_F(StationCompute, WaterDepthFollowsTheStationElevation) {
    StationData st = Station();
    ComputeStationResponse(st, true);
    const ararofdoubleM dry{st.computed[0][0], st.computed[1][0]};

    waterResistivity = 0.3;
    st.elevation = -5;
    ComputeStationResponse(st, true);
    EXPECT_EQ(waterThickness, 0.0);
    EXPECT_EQ(st.computed[0][0], dry[0]);

    st.elevation = 5;
    ComputeStationResponse(st, true);
    EXPECT_EQ(waterThickness, 5.0);
    EXPECT_LT(st.computed[0][0][0], dry[0][0]);

    // Without water the thickness is left as it was.
    waterResistivity = 0.0;
    st.elevation = 9;
    ComputeStationResponse(st, true);
    EXPECT_EQ(waterThickness, 5.0);
    EXPECT_EQ(st.computed[0][0], dry[0]);
}

TEST_F(StationCompute, MisfitOnlyWhenAsked) {
    StationData st = Station();
    st.misfit = 42;
    st.kindMisfit = {1, 2};
    ComputeStation(st, true, false);
    EXPECT_EQ(st.misfit, 42);
    EXPECT_EQ(st.kindMisfit[0], 1);
    EXPECT_EQ(st.kindMisfit[1], 2);
    ComputeStation(st, true, true);
    EXPECT_NE(st.misfit, 42);
    // A station that fits its own response exactly.
    st.observed = {ararofdoubleM{st.computed[0][0]}, ararofdoubleM{st.computed[1][0]}};
    ComputeStation(st, false, true);
    EXPECT_NEAR(st.misfit, 0.0, 1e-12);
}

// A layout of the user's own with the potential electrode M on the current electrode B gives no
// response at that spacing: the misfit is the one of the other spacings, and a station measured
// only there has no misfit (the marker, shown as "*"), never NaN.
TEST_F(StationCompute, ASpacingWithoutResponseLeavesTheMisfitToTheOthers) {
    const double X = NoValueMarker;
    test::UseLayout({1, 2, 3, 4}, {-1, -2, -3, -4}, {1, 2, 3, 4}, {-0.25, -0.5, 3, -1}, {0.25, 0.5, 3.5, 1});
    StationData st = Station();
    const auto curve = [](const arofdoubleM& v) { return ararofdoubleM{v}; };
    st.computed = {curve(arofdoubleM(4, 0.0)), curve(arofdoubleM(4, 0.0))};
    st.weights = {test::OneCurveOf(4, 1.0), test::OneCurveOf(4, 1.0)};
    st.hasDataKind = {true, false};
    st.observed = {curve({50, 60, 70, 80}), curve({X, X, X, X})};
    ComputeStation(st, false, true);
    const arofdoubleM& x = st.computed[0][0];
    ASSERT_TRUE(IsMissing(x[2])) << x[2];  // M on B
    double sum = 0;
    for (size_t j : {0u, 1u, 3u}) {
        ASSERT_FALSE(IsMissing(x[j])) << j;
        sum += std::fabs(st.observed[0][0][j] - x[j]) / (std::max(st.observed[0][0][j], x[j]) + 1e-10);
    }
    EXPECT_NEAR(st.kindMisfit[0], 100 * sum / 3, 1e-9);
    EXPECT_NEAR(st.misfit, 100 * sum / 3, 1e-9);
    EXPECT_EQ(FormatStationError(st), FloatToTextDigits(0, true, 100 * sum / 3));

    st.observed[0] = curve({X, X, 70, X});  // measured only where nothing is computed
    ComputeStation(st, false, true);
    EXPECT_EQ(st.kindMisfit[0], NoValueMarker);
    EXPECT_EQ(st.misfit, NoValueMarker);
    EXPECT_EQ(FormatStationError(st), "*");
}

TEST_F(StationCompute, MtResponseLeavesAStationWithoutSamplesUnchanged) {
    StationData st = Station();
    ComputeStation(st, false, true);
    const StationData before = st;
    ComputeMtResponse(st);
    EXPECT_TRUE(st.mtSamples.empty());
    EXPECT_EQ(st.computed, before.computed);
    EXPECT_EQ(st.misfit, before.misfit);
}

TEST_F(StationCompute, SpacingsAreTheStationsOwnCopy) {
    StationData a = Station(), b = Station();
    SetStationSpacings(a);
    SetStationSpacings(b, project.profile);
    EXPECT_EQ(a.spacings, sp);
    a.spacings[0] = 99;
    EXPECT_EQ(project.profile.sp, sp);
    EXPECT_EQ(b.spacings, sp);
}

TEST(StationMisfit, MeanRelativeDeviationInPercent) {
    const double M = NoValueMarker;
    struct Case {
        const char* name;
        PerKind<bool> has;
        ararofdoubleM obs0, cmp0, obs1, cmp1;
        double kind0, kind1, total;
    };
    const Case cases[] = {
        // |o - x| / (max(|o|, |x|) + 1e-10), hence the tolerance: 10 vs 12 -> 1/6; 100 vs 50 -> 1/2.
        {"both kinds", {true, true}, {{10, 100}}, {{12, 50}}, {{4}}, {{4}}, 100 * (1.0 / 6 + 0.5) / 2, 0,
         100 * (1.0 / 6 + 0.5) / 3},
        // Opposite signs halve the deviation: 2 vs -2 -> 4 / 2 / 2 = 1.
        {"sign change", {false, true}, {{10}}, {{0}}, {{2, 5}}, {{-2, 5}}, M, 50, 50},
        // Missing observed values are skipped, and so are points without a computed value (the
        // marker or NaN): the misfit is that of the points with both.
        {"missing", {true, false}, {{M, 20, std::nan("")}}, {{1, 20, 3}}, {}, {}, 0, M, 0},
        {"computed marker", {true, false}, {{10, 20}}, {{5, M}}, {}, {}, 50, M, 50},
        {"computed NaN", {true, true}, {{10, 20}}, {{std::nan(""), 10}}, {{4, 4}}, {{2, std::nan("")}}, 50, 50, 50},
        {"nothing computed", {true, true}, {{10, 20}}, {{M, std::nan("")}}, {{4}}, {{std::nan("")}}, M, M, M},
        // Several curves count point by point.
        {"two curves", {true, false}, {{10}, {10, 10}}, {{10}, {5, 10}}, {}, {}, 100 * 0.5 / 3, M, 100 * 0.5 / 3},
        {"no data", {false, false}, {{10}}, {{5}}, {{1}}, {{2}}, M, M, M},
        {"only markers", {true, true}, {{M}}, {{5}}, {{M}}, {{2}}, M, M, M},
        // A computed curve shorter than the observed one: the extra points have no partner.
        {"short computed", {true, false}, {{10, 10, 10}}, {{5}}, {}, {}, 50, M, 50},
    };
    for (const Case& c : cases) {
        StationData st;
        st.hasDataKind = c.has;
        st.observed = {c.obs0, c.obs1};
        st.computed = {c.cmp0, c.cmp1};
        ComputeStationMisfit(st);
        EXPECT_NEAR(st.kindMisfit[0], c.kind0, 1e-6) << c.name;
        EXPECT_NEAR(st.kindMisfit[1], c.kind1, 1e-6) << c.name;
        EXPECT_NEAR(st.misfit, c.total, 1e-6) << c.name;
    }
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

TEST_F(StationCompute, MtSamplesGetTheirResponseAndTheCoreReachesTheEngine) {
    StationData st = Station();
    st.mtSamples = {MtSample{0.01, 50, 0, 1, 45, 0}, MtSample{10, 50, 0, 1, 45, 0}};
    ComputeStation(st, true, false);
    mtdata expected = st.mtSamples;
    MtForward1D(st.params[0], st.thickness, expected);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(st.mtSamples[i].rhoComputed, expected[i].rhoComputed);
        EXPECT_EQ(st.mtSamples[i].phaseComputed, expected[i].phaseComputed);
        EXPECT_GT(st.mtSamples[i].rhoComputed, 0);
    }

    const EngineEntryPoints saved = engine();
    RegisterModellingEngine();
    StationData viaCore = Station();
    geometryPrepared = false;
    EnginePrepareElectrodeGeometry(project.profile);
    EXPECT_TRUE(geometryPrepared);
    EngineComputeStation(viaCore, true, true);
    EXPECT_EQ(viaCore.computed[0][0], st.computed[0][0]);
    EXPECT_EQ(viaCore.misfit, [&] { ComputeStationMisfit(st); return st.misfit; }());
    engine() = saved;
}

}  // namespace
}  // namespace quor
