#include <gtest/gtest.h>

#include <cmath>

#include "analysis_fixtures.h"
#include "core/settings/headless_host.h"
#include "core/project/startmodel.h"
#include "modelling/summarise.h"

namespace quor {
namespace {

// A station whose model has the given resistivities and thicknesses (chargeabilities 1, 2, ...)
// and some limits and fixed flags.
StationData LayeredStation(const arofdoubleM& rho, const arofdoubleM& h, const arofdoubleM& eta = {}) {
    StationData st;
    st.elevation = 0.0;
    SetModelLayerCount(st, static_cast<int>(rho.size()));
    st.params[0] = rho;
    if (eta.empty())
        for (size_t i = 0; i < rho.size(); ++i) st.params[1][i] = static_cast<double>(i + 1);
    else
        st.params[1] = eta;
    st.thickness = h;
    DepthsFromThicknesses(st);
    st.hasParamKind = {true, true};
    for (auto& l : st.paramLimits[0]) l = {1, 1e5};
    st.paramFixed[0][0] = true;
    if (!st.thicknessFixed.empty()) st.thicknessFixed[0] = true;
    for (auto& l : st.thicknessLimits) l = {0.5, 50};
    return st;
}

class Summarise : public ::testing::Test {
protected:
    void TearDown() override {
        paramScale = {0, 1};
        project = po();
    }
};

struct SummaryCase {
    const char* name;
    arofdoubleM rho;
    arofdoubleM h;
    double x;
    arofdoubleM values;  // expected proposal of the resistivity
    arofdoubleM thickness;
};

TEST_F(Summarise, ProposalsOfTypicalModels) {
    const double gm4 = std::pow(100.0 * 101.0 * 99.0 * 100.0, 0.25);
    const double gm3 = std::pow(1000.0 * 1010.0 * 990.0, 1.0 / 3.0);
    const SummaryCase cases[] = {
        // Tiny steps except one large one: two layers split at the large step.
        {"one step", {100, 101, 99, 100, 1000, 1010, 990}, {1, 1.5, 2, 3, 4, 6}, 20, {gm4, gm3}, {7.5}},
        // A logarithmic parameter is averaged geometrically: 10 and 1000 give 100.
        {"geometric mean", {10, 1000, 1e5, 1e5}, {1, 2, 4}, 20, {100, 1e5}, {3}},
        // Threshold 0 keeps every step.
        {"threshold 0", {100, 200, 300, 400, 500}, {1, 2, 4, 8}, 0, {100, 200, 300, 400, 500}, {1, 2, 4, 8}},
        {"threshold 100", {100, 200, 300, 400, 500}, {1, 2, 4, 8}, 100, {std::sqrt(2e4), std::cbrt(6e7)}, {3}},
        // Layers 1..4 are first left undecided: they join the last group without changing its value.
        {"undecided layers", {100, 50, 50, 50, 50, 5000}, {1, 2, 4, 8, 16}, 80, {100, 5000}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StationData st = LayeredStation(c.rho, c.h);
        ararofdoubleM values;
        arofdoubleM thickness;
        EXPECT_TRUE(SummariseModel(st, 0, values, thickness, c.x));
        ASSERT_EQ(values.size(), 2u);
        ASSERT_EQ(values[0].size(), c.values.size());
        for (size_t i = 0; i < c.values.size(); ++i) EXPECT_NEAR(values[0][i] / c.values[i], 1.0, 1e-12) << i;
        EXPECT_EQ(thickness, c.thickness);
        // The chargeabilities (linear) are averaged arithmetically over the same groups.
        ASSERT_EQ(values[1].size(), c.values.size());
    }
}

TEST_F(Summarise, OtherKindFollowsTheGroupsOnItsOwnScale) {
    // Groups {0, 1} and {2, 3}, decided by the resistivity.
    const StationData st = LayeredStation({10, 1000, 1e5, 1e5}, {1, 2, 4}, {2, 6, 10, 30});
    ararofdoubleM values;
    arofdoubleM thickness;
    ASSERT_TRUE(SummariseModel(st, 0, values, thickness, 20));
    EXPECT_EQ(values[1], (arofdoubleM{4, 20}));
    // On the bi-logarithmic scale the chargeability is averaged like a linear one, and as the
    // deciding kind it is smoothed on its values, as on the linear scale.
    paramScale[1] = 2;
    ararofdoubleM bi;
    ASSERT_TRUE(SummariseModel(st, 0, bi, thickness, 20));
    EXPECT_EQ(bi[1], (arofdoubleM{4, 20}));
    const StationData eta = LayeredStation({100, 100, 100, 100, 100}, {1, 2, 4, 8}, {1, 1.2, 0.9, 20, 21});
    arofdoubleM biThickness, linThickness;
    ASSERT_TRUE(SummariseModel(eta, 1, bi, biThickness, 20));
    paramScale[1] = 1;
    ararofdoubleM lin;
    ASSERT_TRUE(SummariseModel(eta, 1, lin, linThickness, 20));
    EXPECT_EQ(bi, lin);
    EXPECT_EQ(biThickness, linThickness);
    EXPECT_EQ(lin[1].size(), 2u);
    EXPECT_NEAR(lin[1][0], (1 + 1.2 + 0.9) / 3, 1e-12);
    // Logarithmic chargeability would be averaged geometrically instead.
    paramScale[1] = 0;
    ararofdoubleM logs;
    ASSERT_TRUE(SummariseModel(eta, 1, logs, linThickness, 20));
    EXPECT_NEAR(logs[1][0], std::cbrt(1 * 1.2 * 0.9), 1e-12);
}

TEST_F(Summarise, ModelsWithoutAProposal) {
    ararofdoubleM values;
    arofdoubleM thickness;
    // Flat model: every layer joins one group, so there is nothing to propose.
    EXPECT_FALSE(SummariseModel(LayeredStation({100, 100, 100, 100}, {1, 2, 4}), 0, values, thickness, 20));
    EXPECT_TRUE(thickness.empty());
    // At threshold 0 the rounding of the smoothing may keep steps of one unit in the last place;
    // whatever it keeps, every proposed layer has the model's value.
    for (double x : {0.0, 1e-3, 5.0, 50.0, 100.0}) {
        if (!SummariseModel(LayeredStation({100, 100, 100, 100}, {1, 2, 4}), 0, values, thickness, x)) continue;
        for (double v : values[0]) EXPECT_NEAR(v, 100.0, 1e-9) << x;
        double sum = 0;
        for (double t : thickness) sum += t;
        EXPECT_LE(sum, 7.0) << x;
    }
    // Fewer than three layers.
    EXPECT_FALSE(SummariseModel(LayeredStation({10, 1000}, {5}), 0, values, thickness, 20));
    EXPECT_FALSE(SummariseModel(LayeredStation({10}, {}), 0, values, thickness, 20));
    EXPECT_FALSE(SummariseModel(LayeredStation({10, 1000, 10}, {1, 2}), 2, values, thickness, 20));
}

TEST_F(Summarise, SortAscendingAndRange) {
    arofdoubleM v{3, -1, 2, 2, 10, 0};
    SortAscending(v);
    EXPECT_EQ(v, (arofdoubleM{-1, 0, 2, 2, 3, 10}));
    double lo = -5, hi = -5;
    GetSummaryThresholdRange(StationData(), 1, lo, hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 100.0);
}

TEST_F(Summarise, ApplyWritesTheProposalWithoutLimits) {
    ScopedHeadlessHost h;
    StationData st = LayeredStation({100, 101, 99, 100, 1000, 1010, 990}, {1, 1.5, 2, 3, 4, 6});
    st.elevation = 5;
    project.currentStation = 3;
    ararofdoubleM values;
    arofdoubleM thickness;
    ASSERT_TRUE(SummariseModel(st, 0, values, thickness, 20));
    ApplySummarisedModel(st, values, thickness);
    EXPECT_EQ(st.params[0], values[0]);
    EXPECT_EQ(st.params[1], values[1]);
    EXPECT_EQ(st.thickness, (arofdoubleM{7.5}));
    EXPECT_EQ(st.depth, (arofdoubleM{5, 12.5}));
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(st.paramLimits[k], (arofcomplexM(2, complex{0, 0})));
        EXPECT_EQ(st.paramRanges[k], (arofcomplexM(2, complex{0, 0})));
        EXPECT_EQ(st.paramFixed[k], (arofboolM{false, false}));
    }
    EXPECT_EQ(st.thicknessLimits, (arofcomplexM{{0, 0}}));
    EXPECT_EQ(st.thicknessFixed, (arofboolM{false}));
    EXPECT_EQ(st.depthLimits, (arofcomplexM(2, complex{0, 0})));
    EXPECT_EQ(st.depthFixed, (arofboolM{false, false}));
    EXPECT_EQ(h->count("update 3 1111"), 1) << testing::PrintToString(h->calls);
    // A proposal of one layer changes nothing.
    const StationData before = st;
    ApplySummarisedModel(st, ararofdoubleM{{50}, {1}}, arofdoubleM{});
    EXPECT_EQ(st.params, before.params);
    EXPECT_EQ(st.thickness, before.thickness);
}

TEST_F(Summarise, StaircaseOfTheProposal) {
    const arofcomplexM pts = SummaryStaircase(ararofdoubleM{{10, 100, 30}, {}}, arofdoubleM{2, 3}, 0, 50);
    EXPECT_EQ(pts, (arofcomplexM{{0, 10}, {2, 10}, {2, 100}, {5, 100}, {5, 30}, {50, 30}}));
    EXPECT_TRUE(SummaryStaircase(ararofdoubleM{{10, 100, 30}, {}}, arofdoubleM{2, 3}, 1, 50).empty());
}

class SummaryWindow : public Summarise {
protected:
    void SetUp() override {
        test::UseAnalysisProfile();
        StationData a = LayeredStation({100, 101, 99, 100, 1000, 1010, 990}, {1, 1.5, 2, 3, 4, 6});
        StationData b = LayeredStation({10, 1000, 1e5, 1e5}, {1, 2, 4});
        a.hasParamKind = {true, false};
        project.profile.stations = arStationData(std::vector<StationData>{a, b});
        project.profile.lineStations.shareWith(project.profile.stations);
        project.currentStation = 0;
    }
};

TEST_F(SummaryWindow, ThresholdStartsAt20AndStaysInItsRange) {
    ScopedHeadlessHost h;
    LayerSummaryWindow w;
    ararofdoubleM overlayValues;
    arofdoubleM overlayThicknesses;
    int overlays = 0;
    w.onSummary = [&](const ararofdoubleM& v, const arofdoubleM& t) {
        overlayValues = v;
        overlayThicknesses = t;
        ++overlays;
    };
    w.open();
    EXPECT_EQ(w.comboItem, 0);
    EXPECT_EQ(w.threshold, 20.0);
    EXPECT_EQ(w.thresholdText, "20");
    EXPECT_TRUE(w.applyEnabled);
    EXPECT_EQ(overlayThicknesses, (arofdoubleM{7.5}));
    EXPECT_EQ(overlayValues, w.summaryParams);
    EXPECT_GE(overlays, 1);
    // Text edits: numbers up to 100 count, anything else leaves the threshold.
    struct {
        const char* text;
        double threshold;
    } const edits[] = {{"35", 35}, {"abc", 35}, {"100.5", 35}, {"", 35}, {"100", 100}, {"-3", -3}, {"7,5", 7.5}};
    for (const auto& e : edits) {
        w.editChange(e.text);
        EXPECT_EQ(w.threshold, e.threshold) << e.text;
    }
    // Up at 100 stays 100; Down at 5 gives 0; the spin buttons step by 1.
    w.editChange("100");
    w.keyDown(38);
    EXPECT_EQ(w.threshold, 100.0);
    w.spinUp();
    EXPECT_EQ(w.threshold, 100.0);
    w.editChange("5");
    w.keyDown(40);
    EXPECT_EQ(w.threshold, 0.0);
    EXPECT_EQ(w.thresholdText, "0");
    w.spinUp();
    EXPECT_EQ(w.threshold, 1.0);
    w.spinDown();
    w.spinDown();
    EXPECT_EQ(w.threshold, 0.0);
    // The threshold once set is kept by InitThreshold.
    w.editChange("45");
    w.initThreshold();
    EXPECT_EQ(w.threshold, 45.0);
    EXPECT_FALSE(w.keyDown('A'));
}

TEST_F(SummaryWindow, ApplyStepsAndKindChoice) {
    ScopedHeadlessHost h;
    LayerSummaryWindow w;
    w.open();
    const int undoBefore = project.undoRecord.cursor;
    EXPECT_GE(undoBefore, 0);
    // The station has no chargeability: the kind falls back to resistivity.
    w.comboChange(1);
    EXPECT_EQ(w.paramKind, 0);
    EXPECT_EQ(w.comboItem, 0);
    // Enter applies the proposal to the station of the line; the copy under study stays.
    EXPECT_TRUE(w.keyDown(13));
    EXPECT_EQ(project.profile.lineStations[0].layerCount(), 2);
    EXPECT_EQ(w.station.layerCount(), 7);
    // ">" moves on and studies the next station.
    w.stepStation(+1);
    EXPECT_EQ(h->count("goto 1 0"), 1);
    project.currentStation = 1;  // the headless host does not move
    w.stepStation(0);
    EXPECT_EQ(w.station.layerCount(), 4);
    EXPECT_EQ(w.summaryThickness, (arofdoubleM{3}));
    // The second station has chargeabilities: choosing them keeps the kind.
    w.comboChange(1);
    EXPECT_EQ(w.paramKind, 1);
    w.apply();
    EXPECT_EQ(project.profile.lineStations[1].layerCount(), 2);
    w.closed();
    EXPECT_GT(project.undoRecord.cursor, undoBefore);
}

}  // namespace
}  // namespace quor
