// Merging of neighbouring layers with nearly equal values.
#include <gtest/gtest.h>

#include <cmath>

#include "core/settings/headless_host.h"
#include "core/project/project.h"
#include "core/settings/settings.h"
#include "core/project/startmodel.h"
#include "modelling/layermerge.h"

namespace quor {
namespace {

// Builds a station with every flag true and every thickness and depth limit and range non-zero, so
// the later checks for false and zero show a real reset. The thickness arrays hold one entry fewer
// than the layers because the deepest layer has no thickness.
StationData Layers(const arofdoubleM& rho, const arofdoubleM& eta, const arofdoubleM& h) {
    StationData st;
    const size_t n = rho.size();
    st.params = {rho, eta};
    st.thickness = h;
    for (int t = 0; t < 2; ++t) {
        st.paramLimits[t].assign(st.params[t].size(), complex{});
        st.paramFixed[t].assign(st.params[t].size(), true);
        st.paramRanges[t].assign(st.params[t].size(), complex{1, 2});
    }
    st.thicknessLimits.assign(n - 1, complex{1, 50});
    st.thicknessFixed.assign(n - 1, true);
    st.thicknessRanges.assign(n - 1, complex{1, 50});
    st.depthLimits.assign(n, complex{1, 500});
    st.depthFixed.assign(n, true);
    st.depthRanges.assign(n, complex{1, 500});
    st.elevation = 2.0;
    DepthsFromThicknesses(st);
    return st;
}

class LayerMergeTest : public ::testing::Test {
protected:
    // paramScale is shared state that the bi-logarithmic test changes; restoring {0, 1} before and
    // after each test keeps one case's scale out of the others.
    void SetUp() override { paramScale = {0, 1}; }
    void TearDown() override { paramScale = {0, 1}; }
};

TEST_F(LayerMergeTest, GroupsLayersAndAveragesOnEachScale) {
    struct Case {
        const char* name;
        arofdoubleM rho, eta, h;
        double threshold;
        arofdoubleM rhoOut, etaOut, hOut;
    };
    // Geometric mean of the first group in "two groups". At threshold 0.02, ln(101/100) ≈ 0.00995
    // merges, ln(300/101) ≈ 1.09 splits and ln(301/300) ≈ 0.0033 merges. That gives
    // chargeabilities 2, 6 and 9, and thicknesses 2 + 3 = 5 and 4 + 5 = 9.
    const double g12 = std::sqrt(100.0 * 101.0);
    // A group takes the geometric mean of its resistivities, the arithmetic mean of its
    // chargeabilities and the sum of its thicknesses. In "at threshold", ln(e^0.5) = 0.5 is not
    // below 0.5, so nothing merges.
    const Case cases[] = {
        // Everything within the threshold: the first n - 1 layers merge, the half-space stays.
        {"all similar", {100, 101, 100.5, 100.2}, {2, 4, 6, 8}, {1, 2, 3}, 0.05,
         {std::cbrt(100.0 * 101.0 * 100.5), 100.2}, {4, 8}, {6}},
        // No neighbours within the threshold: nothing merges.
        {"none similar", {10, 100, 10}, {1, 2, 3}, {5, 7}, 0.01, {10, 100, 10}, {1, 2, 3}, {5, 7}},
        // The group holding the half-space drops its thickness sum.
        {"deep group", {10, 100, 101, 100}, {0, 3, 5, 7}, {4, 6, 8}, 0.05, {10, std::cbrt(100.0 * 101.0 * 100.0)},
         {0, 5}, {4}},
        // Two groups in the middle; the threshold compares the natural logarithms.
        {"two groups", {100, 101, 300, 301, 20}, {1, 3, 5, 7, 9}, {2, 3, 4, 5}, 0.02, {g12, std::sqrt(300.0 * 301.0), 20},
         {2, 6, 9}, {5, 9}},
        // A difference equal to the threshold starts a new group.
        {"at threshold", {100, 100 * std::exp(0.5), 30}, {1, 1, 1}, {2, 3}, 0.5, {100, 100 * std::exp(0.5), 30},
         {1, 1, 1}, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StationData st = Layers(c.rho, c.eta, c.h);
        // Parameter 0, the resistivity, decides the groups; the return value is the number of
        // layers left.
        const int n = MergeSimilarLayers(st, 0, c.threshold);
        ASSERT_EQ(n, static_cast<int>(c.rhoOut.size()));
        ASSERT_EQ(st.params[0].size(), c.rhoOut.size());
        for (size_t j = 0; j < c.rhoOut.size(); ++j) {
            // Resistivities get a relative tolerance because the expected geometric means come
            // from cbrt and sqrt; chargeabilities are plain averages.
            EXPECT_NEAR(st.params[0][j], c.rhoOut[j], 1e-9 * c.rhoOut[j]) << j;
            EXPECT_NEAR(st.params[1][j], c.etaOut[j], 1e-12) << j;
        }
        ASSERT_EQ(st.thickness.size(), c.hOut.size());
        for (size_t j = 0; j < c.hOut.size(); ++j) EXPECT_DOUBLE_EQ(st.thickness[j], c.hOut[j]);
        // Depths rebuilt from the elevation and the merged thicknesses.
        ASSERT_EQ(st.depth.size(), c.rhoOut.size());
        double z = st.depth[0];
        for (size_t j = 0; j < c.hOut.size(); ++j) EXPECT_DOUBLE_EQ(st.depth[j + 1], z += c.hOut[j]);
        // Flags, thickness and depth limits and ranges are reset even when nothing merged.
        for (int t = 0; t < 2; ++t) {
            EXPECT_EQ(st.paramFixed[t], arofboolM(c.rhoOut.size(), false));
            EXPECT_EQ(st.paramRanges[t].size(), c.rhoOut.size());
        }
        EXPECT_EQ(st.thicknessFixed, arofboolM(c.hOut.size(), false));
        EXPECT_EQ(st.depthFixed, arofboolM(c.rhoOut.size(), false));
        // Layers set these to {1, 50} and {1, 500}, so zeros here show that the merge cleared
        // them.
        for (const complex& l : st.thicknessLimits) EXPECT_TRUE(l.re == 0 && l.im == 0);
        for (const complex& l : st.depthRanges) EXPECT_TRUE(l.re == 0 && l.im == 0);
        EXPECT_EQ(st.thicknessLimits.size(), c.hOut.size());
        EXPECT_EQ(st.depthLimits.size(), c.rhoOut.size());
    }
}

TEST_F(LayerMergeTest, BiLogarithmicScaleAveragesLinearly) {
    // Chargeabilities on the bi-logarithmic scale keep their mean instead of becoming 0.
    paramScale = {0, 2};
    // All three resistivities match, yet two layers stay, as in "all similar"; chargeabilities 4
    // and 8 average to 6.
    StationData st = Layers({50, 50, 50}, {4, 8, 1}, {1, 1});
    ASSERT_EQ(MergeSimilarLayers(st, 0, 0.01), 2);
    EXPECT_DOUBLE_EQ(st.params[1][0], 6.0);
    EXPECT_DOUBLE_EQ(st.params[1][1], 1.0);
    // Deciding by a linear chargeability: differences are taken in natural units.
    paramScale = {0, 1};
    StationData q = Layers({10, 20, 30, 40}, {4, 4.5, 9, 9.2}, {1, 1, 1});
    // Deciding on parameter 1 with threshold 1: |4.5 - 4| = 0.5 merges, 4.5 splits, and 0.2 joins
    // 9 with the half-space. The top layer gets chargeability 4.25, resistivity sqrt(10·20) and
    // thickness 1 + 1 = 2.
    ASSERT_EQ(MergeSimilarLayers(q, 1, 1.0), 2);
    EXPECT_DOUBLE_EQ(q.params[1][0], 4.25);
    EXPECT_NEAR(q.params[0][0], std::sqrt(200.0), 1e-12);
    EXPECT_DOUBLE_EQ(q.thickness[0], 2.0);
}

TEST_F(LayerMergeTest, CombinedLimits) {
    struct Case {
        const char* name;
        arofcomplexM limits;  // of the three layers of the first group
        complex expected;
    };
    // The merged limit runs from the lowest lower end to the highest upper end. A {0, 0} in any of
    // the layers leaves the group unlimited, and a first layer with a zero end keeps its limits
    // unchanged, even beside 900.
    const Case cases[] = {
        {"union of ranges", {{10, 50}, {5, 40}, {20, 90}}, {5, 90}},
        {"an unlimited layer removes the limits", {{10, 50}, {0, 0}, {20, 90}}, {0, 0}},
        {"first unlimited stays unlimited", {{0, 0}, {5, 40}, {20, 90}}, {0, 0}},
        {"a zero end is kept as it is", {{0, 50}, {5, 40}, {20, 900}}, {0, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StationData st = Layers({30, 30, 30, 1000}, {1, 2, 3, 4}, {1, 1, 1});
        for (size_t j = 0; j < 3; ++j) st.paramLimits[0][j] = c.limits[j];
        // The half-space at 1000 is too far from 30 to merge, so its limit must reach index 1
        // intact.
        st.paramLimits[0][3] = complex{100, 2000};
        ASSERT_EQ(MergeSimilarLayers(st, 0, 0.01), 2);
        EXPECT_EQ(st.paramLimits[0][0].re, c.expected.re);
        EXPECT_EQ(st.paramLimits[0][0].im, c.expected.im);
        EXPECT_EQ(st.paramRanges[0][0].re, c.expected.re);
        EXPECT_EQ(st.paramRanges[0][0].im, c.expected.im);
        EXPECT_EQ(st.paramLimits[0][1].im, 2000.0);
    }
}

TEST_F(LayerMergeTest, StationWithoutChargeabilityAndLineEntryPoint) {
    ScopedHeadlessHost h;
    // Without chargeabilities, params[1] starts empty. ln(31/30) ≈ 0.033 is below 0.1, so the top
    // two layers merge into thickness 2 + 3 = 5.
    StationData st = Layers({30, 31, 200}, {}, {2, 3});
    project.profile = ProfileData();
    project.profile.lineStations.push_back(st);
    // This form takes a station index into project.profile.lineStations and asks the host for one
    // refresh of that station.
    EXPECT_EQ(MergeSimilarLayers(0, 0, 0.1), 2);
    const StationData& m = project.profile.lineStations[0];
    EXPECT_TRUE(m.params[1].empty());
    EXPECT_TRUE(m.paramFixed[1].empty());
    EXPECT_EQ(m.thickness, arofdoubleM{5});
    EXPECT_EQ(h->count("update 0 1111"), 1);
    // An index past the last line station gives -1.
    EXPECT_EQ(MergeSimilarLayers(1, 0, 0.1), -1);
    // A single layer is left alone.
    StationData one = Layers({30, 40}, {}, {2});
    // Layers needs two values to size the thickness arrays, so the one-layer station is cut down
    // from two.
    one.params[0].pop_back();
    one.depth.pop_back();
    one.thickness.clear();
    EXPECT_EQ(MergeSimilarLayers(one, 0, 0.1), 1);
    // project is global; a fresh profile keeps this station out of later tests.
    project.profile = ProfileData();
}

}  // namespace
}  // namespace quor
