#include <gtest/gtest.h>

#include <cmath>

#include "analysis_fixtures.h"
#include "core/project/model_globals.h"
#include "modelling/crossplot.h"

namespace quor {
namespace {

class CrossPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UseAnalysisProfile(15);
        InstallStation(test::ModelStation({100, 20, 400}, {2, 5, 1}, {4, 10}));
    }
    void TearDown() override {
        project = po();
        corPlotBusy = false;
        paramScale = {0, 1};
    }
    static void InstallStation(const StationData& s) { test::InstallStation(s); }
};

TEST_F(CrossPlotTest, AxesOfLogarithmicAndLinearQuantities) {
    ararofdoubleM grid;
    arofdoubleM a1, a2;
    // p1: the resistivity 100 of layer 1 (logarithmic), p2: the chargeability 5 of layer 2.
    ASSERT_TRUE(ComputeMisfitGrid(0, 0, 1, 1, grid, a1, a2));
    ASSERT_EQ(a1.size(), 25u);
    ASSERT_EQ(a2.size(), 25u);
    EXPECT_NEAR(std::exp(a1[0]), 20.0, 1e-12);
    EXPECT_NEAR(std::exp(a1[24]), 500.0, 1e-10);
    EXPECT_NEAR(std::exp(a1[12]), 100.0, 1e-11);
    for (int i = 1; i < 25; ++i) EXPECT_NEAR(a1[i] - a1[i - 1], std::log(25.0) / 24, 1e-12);
    // Linear: half-width 0.1 (99 - 0), from 0 (not -4.9) to 14.9.
    EXPECT_EQ(a2[0], 0.0);
    EXPECT_NEAR(a2[24], 14.9, 1e-12);
    EXPECT_NEAR(a2[12], 7.45, 1e-12);
    // A thickness is logarithmic: 10 from 2 to 50.
    ASSERT_TRUE(ComputeMisfitGrid(2, 1, 0, 2, grid, a1, a2));
    EXPECT_NEAR(std::exp(a1[0]), 2.0, 1e-12);
    EXPECT_NEAR(std::exp(a1[24]), 50.0, 1e-10);
    // A chargeability near its upper end stops at paramMaxAllowed.
    test::CurrentStation().params[1][1] = 95;
    ASSERT_TRUE(ComputeMisfitGrid(1, 1, 0, 2, grid, a1, a2));
    EXPECT_NEAR(a1[0], 85.1, 1e-12);
    EXPECT_EQ(a1[24], 99.0);
}

TEST_F(CrossPlotTest, GridIsZeroAtTheCurrentModelAndTheStationIsUnchanged) {
    const StationData before = test::CurrentStation();
    ararofdoubleM grid;
    arofdoubleM a1, a2;
    ASSERT_TRUE(ComputeMisfitGrid(0, 1, 2, 1, grid, a1, a2));
    ASSERT_EQ(grid.size(), 25u);
    ASSERT_EQ(grid[0].size(), 25u);
    // Node (12, 12) is the current model up to the rounding of exp(log(v)).
    EXPECT_LT(grid[12][12], 1e-9);
    for (size_t i = 0; i < 25; ++i)
        for (size_t j = 0; j < 25; ++j) {
            EXPECT_TRUE(std::isfinite(grid[i][j]));
            EXPECT_GE(grid[i][j], 0.0);
        }
    EXPECT_GT(grid[0][0], 1.0);
    EXPECT_GT(grid[24][24], 1.0);
    // Thin conductive layer: rho and h traded along the diagonal (constant h / rho) fit far better
    // than against it.
    EXPECT_LT(grid[16][16], grid[16][8]);
    EXPECT_LT(grid[8][8], grid[8][16]);

    const StationData& after = test::CurrentStation();
    EXPECT_EQ(after.observed, before.observed);
    EXPECT_EQ(after.params, before.params);
    EXPECT_EQ(after.thickness, before.thickness);
    EXPECT_EQ(after.computed, before.computed);
    EXPECT_EQ(after.misfit, before.misfit);
    EXPECT_EQ(after.kindMisfit, before.kindMisfit);
}

TEST_F(CrossPlotTest, SameQuantityTwiceVariesAlongP2Only) {
    ararofdoubleM grid;
    arofdoubleM a1, a2;
    ASSERT_TRUE(ComputeMisfitGrid(0, 2, 0, 2, grid, a1, a2));
    for (size_t i = 0; i < 25; ++i)
        for (size_t j = 0; j < 25; ++j) EXPECT_EQ(grid[i][j], grid[0][j]);
    EXPECT_GT(grid[0][0], grid[0][12]);
}

TEST_F(CrossPlotTest, QuantitiesThatDoNotExist) {
    ararofdoubleM grid;
    arofdoubleM a1, a2;
    struct {
        int k1, i1, k2, i2;
    } const bad[] = {{0, 3, 0, 1}, {2, 2, 0, 1}, {3, 0, 0, 1}, {0, 0, -1, 0}, {1, -1, 0, 0}};
    for (const auto& b : bad) {
        EXPECT_FALSE(ComputeMisfitGrid(b.k1, b.i1, b.k2, b.i2, grid, a1, a2));
        EXPECT_TRUE(grid.empty());
    }
    EXPECT_EQ(GetModelValue(3, 0), 0.0);
    EXPECT_EQ(GetModelValue(2, 1), 10.0);
    SetModelValue(3, 0, 7.0);
    SetModelValue(0, 9, 7.0);
    EXPECT_EQ(test::CurrentStation().params[0], (arofdoubleM{100, 20, 400}));
    project.currentStation = -1;
    EXPECT_EQ(GetModelValue(0, 0), 0.0);
    EXPECT_FALSE(ComputeMisfitGrid(0, 0, 0, 1, grid, a1, a2));
}

TEST_F(CrossPlotTest, PlotPointsScalesAndBusyFlag) {
    CrossPlot plot;
    ASSERT_TRUE(ComputeCrossPlot(0, 0, 1, 0, plot));
    EXPECT_TRUE(plot.bottomLog);
    EXPECT_FALSE(plot.leftLog);
    EXPECT_FALSE(corPlotBusy);
    ASSERT_EQ(plot.points.size(), 625u);
    // Point i * 25 + j: plain values on both axes.
    EXPECT_NEAR(plot.points[0].x, 20.0, 1e-12);
    EXPECT_EQ(plot.points[0].y, 0.0);
    EXPECT_NEAR(plot.points[24 * 25 + 3].x, 500.0, 1e-10);
    EXPECT_EQ(plot.points[24 * 25 + 3].y, plot.p2Axis[3]);
    EXPECT_EQ(plot.points[24 * 25 + 3].value, plot.grid[24][3]);
    EXPECT_EQ(plot.levelCount, 50);
    EXPECT_EQ(plot.levelMin, 1.0);
    EXPECT_EQ(plot.levelMax, 100.0);
    // With the bi-logarithmic scale the chargeability stays linear.
    paramScale[1] = 2;
    EXPECT_FALSE(IsLogQuantity(1));
    EXPECT_TRUE(IsLogQuantity(2));
    // A second press while a computation runs does nothing.
    corPlotBusy = true;
    CrossPlot other;
    EXPECT_FALSE(ComputeCrossPlot(0, 0, 0, 1, other));
    EXPECT_TRUE(other.points.empty());
    EXPECT_TRUE(corPlotBusy);
    corPlotBusy = false;
    // Spin box limits: layers for values, one less for thicknesses.
    EXPECT_EQ(CrossPlotIndexLimit(0), 3);
    EXPECT_EQ(CrossPlotIndexLimit(2), 2);
}

}  // namespace
}  // namespace quor
