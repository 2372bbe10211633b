#include "core/project/lineinterp.h"

#include <gtest/gtest.h>

#include "core/settings/settings.h"

namespace quor {
namespace {

// A station at pos with the resistivities, chargeabilities and thicknesses of its layers.
StationData station(double pos, const arofdoubleM& rho, const arofdoubleM& eta, const arofdoubleM& thickness) {
    StationData st;
    st.linePos = pos;
    st.params[0] = rho;
    st.params[1] = eta;
    st.thickness = thickness;
    st.depth.assign(rho.size(), 0.0);
    for (size_t k = 0; k < thickness.size(); ++k) st.depth[k + 1] = st.depth[k] + thickness[k];
    return st;
}

class LineInterp : public ::testing::Test {
protected:
    void SetUp() override { paramScale = SettingsByte2{0, 1}; }
};

// Resistivity is interpolated geometrically, chargeability linearly.
TEST_F(LineInterp, ResistivityLogLinearChargeabilityLinear) {
    const StationData a = station(0, {100, 10}, {1, 2}, {5});
    const StationData b = station(30, {100, 1000}, {1, 8}, {5});
    const double expectedRho[] = {46.4158883, 215.443469};
    const double expectedEta[] = {4, 6};
    for (int i = 0; i < 2; ++i) {
        StationData t = station(10.0 * (i + 1), {1}, {1}, {});
        InterpolateStationModel(t, a, b);
        ASSERT_EQ(t.params[0].size(), 2u);
        EXPECT_NEAR(t.params[0][0], 100, 1e-9);
        EXPECT_NEAR(t.params[0][1], expectedRho[i], 1e-5);
        EXPECT_NEAR(t.params[1][1], expectedEta[i], 1e-12);
        EXPECT_NEAR(t.thickness[0], 5, 1e-12);
    }
}

// A three-layer and a five-layer end: five layers, the three-layer end's last value below its
// model, the five-layer end's thicknesses where the other has none; depths from the elevation.
TEST_F(LineInterp, MoreLayersAtOneEnd) {
    const StationData a = station(0, {10, 20, 30}, {1, 2, 3}, {4, 6});
    const StationData b = station(20, {10, 20, 30, 30, 30}, {1, 2, 3, 3, 3}, {4, 6, 2, 3});
    StationData t = station(10, {7}, {7}, {});
    t.elevation = 1.5;
    InterpolateStationModel(t, a, b);
    ASSERT_EQ(t.params[0].size(), 5u);
    ASSERT_EQ(t.thickness.size(), 4u);
    EXPECT_NEAR(t.params[0][3], 30, 1e-9);
    EXPECT_NEAR(t.params[0][4], 30, 1e-9);
    EXPECT_NEAR(t.params[1][4], 3, 1e-12);
    EXPECT_DOUBLE_EQ(t.thickness[2], 2);
    EXPECT_DOUBLE_EQ(t.thickness[3], 3);
    const arofdoubleM depth{1.5, 5.5, 11.5, 13.5, 16.5};
    ASSERT_EQ(t.depth.size(), depth.size());
    for (size_t k = 0; k < depth.size(); ++k) EXPECT_NEAR(t.depth[k], depth[k], 1e-12) << k;
}

TEST_F(LineInterp, BadRunsNeedGoodStationsOnBothSides) {
    struct Case {
        std::vector<double> misfits;
        std::vector<std::pair<int, int>> runs;
    };
    const std::vector<Case> cases = {
        {{5, 40, 50, 6}, {{0, 3}}},
        {{40, 5, 6}, {}},
        {{5, 6, 40}, {}},
        {{5, 40, 6, 31, 7}, {{0, 2}, {2, 4}}},
        {{5, 30, 6}, {}},  // at the threshold is good
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(BadStationRuns(c.misfits, 30), c.runs) << c.misfits.size();
}

}  // namespace
}  // namespace quor
