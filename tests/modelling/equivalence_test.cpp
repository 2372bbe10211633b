#include <gtest/gtest.h>

#include <cmath>

#include "analysis_fixtures.h"
#include "core/looks/fonttext.h"
#include "core/settings/headless_host.h"
#include "core/numerics/numtext.h"
#include "modelling/equivalence.h"

namespace quor {
namespace {

class Equivalence : public ::testing::Test {
protected:
    void SetUp() override {
        test::UseAnalysisProfile();
        // A thin conductive layer between two resistive ones.
        test::InstallStation(test::ModelStation({100, 10, 1000}, {}, {5, 2}));
    }
    void TearDown() override {
        project = po();
        RestoreDefaultSettings();
        inversionRefreshViews = true;
        equivalenceBusy = false;
    }
    static void FixAllBut(int layer) {
        StationData& s = test::CurrentStation();
        s.paramFixed[0] = {true, true, true};
        if (layer >= 0) s.paramFixed[0][static_cast<size_t>(layer)] = false;
        s.thicknessFixed = {true, true};
    }
};

class ThinLayerFamily : public Equivalence, public ::testing::WithParamInterface<bool> {};

// With the station inversion and with the small stand-in fit.
INSTANTIATE_TEST_SUITE_P(Inversions, ThinLayerFamily, ::testing::Values(true, false));

TEST_P(ThinLayerFamily, KeepsTheConductanceOfTheThinLayer) {
    ScopedHeadlessHost host;
    const StationData before = test::CurrentStation();
    EquivalenceFamily family;
    EquivalencePlot plot;
    const StationInverter invert = GetParam() ? StationInverter() : StationInverter(test::StandInInversion);
    ASSERT_TRUE(ComputeEquivalentModels(0, "1", true, family, plot, invert));
    ASSERT_EQ(family.models.size(), family.misfits.size());
    // Pushing the outer layers by 10 % spoils the fit; the thin layer's resistivity and
    // thickness can be pushed in step.
    ASSERT_GE(family.models.size(), 9u);
    const double conductance = 2.0 / 10.0;
    double rhoMin = 1e9, rhoMax = 0, hMin = 1e9, hMax = 0;
    for (size_t i = 0; i + 1 < family.models.size(); ++i) {
        const arofdoubleM& rho = family.models[i][0];
        const arofdoubleM& h = family.models[i][1];
        ASSERT_EQ(rho.size(), 3u);
        ASSERT_EQ(h.size(), 2u);
        EXPECT_LE(family.misfits[i], 1.0);
        EXPECT_NEAR(h[1] / rho[1] / conductance, 1.0, 0.05) << i;
        rhoMin = std::min(rhoMin, rho[1]);
        rhoMax = std::max(rhoMax, rho[1]);
        hMin = std::min(hMin, h[1]);
        hMax = std::max(hMax, h[1]);
    }
    // Resistivity and thickness of the thin layer vary widely together.
    EXPECT_GT(rhoMax / rhoMin, 1.4);
    EXPECT_GT(hMax / hMin, 1.4);
    if (GetParam()) {
        // The station inversion follows the thin layer both ways from its start value.
        EXPECT_GE(family.models.size(), 16u);
        EXPECT_LT(rhoMin, 7.0);
        EXPECT_GT(rhoMax, 16.0);
    }
    // The start model closes the family with its own misfit.
    EXPECT_EQ(family.models.back()[0], before.params[0]);
    EXPECT_EQ(family.models.back()[1], before.thickness);
    EXPECT_LT(family.misfits.back(), 1e-9);
    // The station is as it was.
    const StationData& after = test::CurrentStation();
    EXPECT_EQ(after.params, before.params);
    EXPECT_EQ(after.thickness, before.thickness);
    EXPECT_EQ(after.paramFixed, before.paramFixed);
    EXPECT_EQ(after.observed, before.observed);
    EXPECT_EQ(after.computed, before.computed);
    EXPECT_FALSE(equivalenceBusy);
    ASSERT_EQ(plot.series.size(), family.models.size());
}

TEST_F(Equivalence, EverythingFixedGivesTheStartModelAlone) {
    FixAllBut(-1);
    int calls = 0;
    EquivalenceFamily family;
    EquivalencePlot plot;
    ASSERT_TRUE(ComputeEquivalentModels(0, "1", true, family, plot, [&](StationData&) { ++calls; }));
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(family.models.size(), 1u);
    ASSERT_EQ(plot.series.size(), 1u);
    EXPECT_EQ(plot.series[0].colour, 0x0000FF);
    EXPECT_EQ(plot.series[0].penWidth, 2);
    EXPECT_FALSE(plot.series[0].inLegend);
}

TEST_F(Equivalence, ThresholdThatIsNotANumberTakesEveryTrial) {
    test::CurrentStation().paramFixed[0][0] = true;
    int calls = 0;
    EquivalenceFamily family;
    EquivalencePlot plot;
    auto forwardOnly = [&](StationData& s) {
        ++calls;
        ComputeStation(s, false, false);
    };
    ASSERT_TRUE(ComputeEquivalentModels(0, "abc", false, family, plot, forwardOnly));
    // Two free values and two free thicknesses, five trials up and five down each.
    EXPECT_EQ(calls, 40);
    EXPECT_EQ(family.models.size(), 41u);
}

TEST_F(Equivalence, SeriesStopAtTheFirstMisfitAboveTheThreshold) {
    FixAllBut(1);
    std::vector<std::pair<double, double>> seen;  // (layer 1 value, trace) at each call
    auto inverter = [&](StationData& s) {
        seen.push_back({s.params[0][1], s.params[1][0]});
        s.params[1][0] += 1;  // leaves a trace of every trial in the model (no chargeability data)
        s.computed = s.observed;  // a perfect fit downward
        if (s.params[0][1] > 10.0)
            for (double& v : s.computed[0][0]) v *= 2;  // every upward trial fits badly
    };
    EquivalenceFamily family;
    EquivalencePlot plot;
    ASSERT_TRUE(ComputeEquivalentModels(0, "1e6", false, family, plot, inverter));
    ASSERT_EQ(seen.size(), 10u);
    EXPECT_EQ(family.models.size(), 11u);
    family = {};
    seen.clear();
    ASSERT_TRUE(ComputeEquivalentModels(0, "10", false, family, plot, inverter));
    // One upward trial (rejected), then five downward ones that join.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_DOUBLE_EQ(seen[0].first, 11.0);
    EXPECT_DOUBLE_EQ(seen[1].first, 10.0 / 1.1);
    // The downward series starts from the model the upward trial left.
    EXPECT_EQ(seen[0].second, 0.0);
    EXPECT_EQ(seen[1].second, 1.0);
    EXPECT_DOUBLE_EQ(seen[5].first, 10.0 / std::pow(1.1, 5));
    ASSERT_EQ(family.models.size(), 6u);
    // Sorted by falling misfit, the start model last.
    EXPECT_EQ(family.models.back()[0], (arofdoubleM{100, 10, 1000}));
    for (size_t i = 0; i + 2 < family.misfits.size(); ++i) EXPECT_GE(family.misfits[i], family.misfits[i + 1]);
}

TEST_F(Equivalence, SettingsDuringAndAfterARun) {
    FixAllBut(2);
    maxiter = 17;
    inversionstyle = 2;
    lateralEnabled = true;
    inversionRefreshViews = true;
    int calls = 0;
    auto inverter = [&](StationData& s) {
        ++calls;
        EXPECT_EQ(maxiter, 5);
        EXPECT_EQ(inversionstyle, 0);
        EXPECT_FALSE(lateralEnabled);
        EXPECT_FALSE(inversionRefreshViews);
        ComputeStation(s, false, false);
    };
    EquivalenceFamily family;
    RunEquivalence(0, 0, 5.0, family, inverter);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(maxiter, 17);
    EXPECT_EQ(inversionstyle, 2);
    EXPECT_TRUE(lateralEnabled);
    EXPECT_TRUE(inversionRefreshViews);
    // Also when a trial fails.
    inversionRefreshViews = false;
    EXPECT_THROW(RunEquivalence(0, 0, 5.0, family, [](StationData&) { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(maxiter, 17);
    EXPECT_TRUE(inversionRefreshViews);
}

TEST_F(Equivalence, CalcSubstitutesTheComputedDataKeepingMissingPoints) {
    FixAllBut(1);
    StationData& st = test::CurrentStation();
    st.observed[0][0][3] = NoValueMarker;
    for (double& v : st.observed[0][0])
        if (v != NoValueMarker) v *= 1.2;  // noisy data
    const StationData before = st;
    ararofdoubleM seen;
    auto inverter = [&](StationData& s) {
        if (seen.empty()) seen = s.observed[0];
        ComputeStation(s, false, false);
    };
    EquivalenceFamily family;
    EquivalencePlot plot;
    ASSERT_TRUE(ComputeEquivalentModels(0, "1", true, family, plot, inverter));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0][3], NoValueMarker);
    for (size_t i = 0; i < seen[0].size(); ++i)
        if (i != 3) { EXPECT_EQ(seen[0][i], before.computed[0][0][i]); }
    EXPECT_EQ(test::CurrentStation().observed, before.observed);
    EXPECT_EQ(test::CurrentStation().computed, before.computed);
    // Busy: a second press does nothing.
    equivalenceBusy = true;
    EXPECT_FALSE(ComputeEquivalentModels(0, "1", true, family, plot, inverter));
    // The threshold proposed: "1" with "Calc", else the station's misfit without decimals.
    test::CurrentStation().misfit = 3.7;
    EXPECT_EQ(EquivalenceThresholdText(true), "1");
    EXPECT_EQ(EquivalenceThresholdText(false), FloatToTextDigits(0, true, 3.7));
}

TEST_F(Equivalence, PlotOfAFamily) {
    arofdoubleM misfits{1, 4, 2.5, 3};
    arararofdoubleM models{
        {{10, 20, 30}, {2, 3}}, {{11, 21, 31}, {20, 30}}, {{12, 22, 32}, {2, 4}}, {{13, 23, 33}, {2, 5}}};
    const EquivalencePlot plot = DrawEquivalencePlot(0, misfits, models);
    EXPECT_EQ(misfits, (arofdoubleM{4, 2.5, 1, 3}));
    EXPECT_EQ(models[0][0][0], 11);
    EXPECT_EQ(models[2][0][0], 10);
    EXPECT_EQ(models[3][0][0], 13);
    EXPECT_EQ(plot.title, "Models of Resistivity");
    EXPECT_DOUBLE_EQ(plot.bottomDepth, 100.0 - 1e-10);
    EXPECT_EQ(plot.depthBiLogConstant, 10.0);
    EXPECT_TRUE(plot.valueLog);
    arofintM shades;
    InterpolateColors(100, arofintM{0x000000, 0xFFFFFF}, 1, shades);
    ASSERT_EQ(plot.series.size(), 4u);
    EXPECT_EQ(plot.series[0].colour, shades[99]);
    EXPECT_EQ(plot.series[1].colour, shades[50]);  // 49.5 rounds to even
    EXPECT_EQ(plot.series[2].colour, 0x000000);    // the best fit is black
    EXPECT_EQ(plot.series[3].colour, 0x0000FF);
    EXPECT_EQ(plot.series[0].title, "1");
    EXPECT_TRUE(plot.series[0].inLegend);
    EXPECT_EQ(plot.series[0].penWidth, 1);
    EXPECT_EQ(plot.series[2].points,
              (arofcomplexM{{0, 10}, {2, 10}, {2, 20}, {5, 20}, {5, 30}, {100 - 1e-10, 30}}));
    // The chargeability is drawn on a linear axis; equal misfits draw the family black.
    arofdoubleM same{2, 2, 2};
    arararofdoubleM three{{{1, 2}, {3}}, {{1, 2}, {4}}, {{1, 2}, {5}}};
    const EquivalencePlot flat = DrawEquivalencePlot(1, same, three);
    EXPECT_FALSE(flat.valueLog);
    EXPECT_EQ(flat.title, "Models of Polarizability");
    EXPECT_EQ(flat.series[0].colour, 0);
    EXPECT_EQ(flat.series[1].colour, 0);
    EXPECT_DOUBLE_EQ(flat.bottomDepth, 10.0 - 1e-10);
}

TEST_F(Equivalence, WheelMovesTheShownPattern) {
    auto series = [](std::vector<bool> active) {
        std::vector<EquivalenceSeries> s(active.size());
        for (size_t i = 0; i < active.size(); ++i) s[i].active = active[i];
        return s;
    };
    auto pattern = [](const std::vector<EquivalenceSeries>& s) {
        std::vector<bool> a;
        for (const auto& x : s) a.push_back(x.active);
        return a;
    };
    int pos = 2;
    auto s = series({false, true, true, false, true});
    EquivalenceWheelUp(s, pos);
    EXPECT_EQ(pattern(s), (std::vector<bool>{true, true, false, false, true}));
    EXPECT_EQ(pos, 1);
    EquivalenceWheelUp(s, pos);  // the first is shown: nothing changes
    EXPECT_EQ(pattern(s), (std::vector<bool>{true, true, false, false, true}));
    EquivalenceWheelDown(s, pos, 3);
    EXPECT_EQ(pattern(s), (std::vector<bool>{false, true, true, false, true}));
    EXPECT_EQ(pos, 2);
    EquivalenceWheelDown(s, pos, 1);
    EXPECT_EQ(pattern(s), (std::vector<bool>{false, false, true, true, true}));
    EXPECT_EQ(pos, 2);  // position + visible - 1
    EquivalenceWheelDown(s, pos, 3);  // the last model is shown: nothing changes
    EXPECT_EQ(pattern(s), (std::vector<bool>{false, false, true, true, true}));
    // All shown: nothing changes either way; the start model is never touched.
    auto all = series({true, true, true, false});
    pos = 0;
    EquivalenceWheelUp(all, pos);
    EquivalenceWheelDown(all, pos, 3);
    EXPECT_EQ(pattern(all), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(pos, 0);
}

}  // namespace
}  // namespace quor
