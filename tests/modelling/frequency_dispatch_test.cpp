// The frequency-domain responses reached through the station's forward response.
#include <cmath>

#include <gtest/gtest.h>

#include "forward_fixtures.h"
#include "modelling/acresponse.h"
#include "modelling/emresponse.h"
#include "modelling/frequencydispatch.h"

namespace quor {
namespace {

using test::LogSpacings;
using test::UseLayout;
using test::UseProfile;

class FrequencyDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        waterResistivity = 0.0;
        waterThickness = 0.0;
    }
    void TearDown() override { project.profile = ProfileData(); }
};

TEST_F(FrequencyDispatch, EmSoundingGivesTheEmResponseOfTheSpacings) {
    const arofdoubleM sp = {25, 50, 100, 200};
    const arofdoubleM rho = {40, 400}, eta = {5, 1}, thick = {30};
    for (const arofdoubleM& header : {arofdoubleM{1000, 100}, arofdoubleM{1000, 100, 0}, arofdoubleM{500, 100, 15}}) {
        UseProfile(header, sp);
        ararofdoubleM r;
        ComputeVesResponse(rho, eta, thick, r, true);
        const double h = header.size() > 2 ? header[2] : 0.0;
        arofdoubleM em, emStar;
        LayeredEmResponse(sp, rho, thick, header[0], h, em);
        EXPECT_EQ(r[0], em);
        LayeredEmResponse(sp, {rho[0] / 0.95, rho[1] / 0.99}, thick, header[0], h, emStar);
        ASSERT_EQ(r[1].size(), sp.size());
        for (size_t j = 0; j < sp.size(); ++j) EXPECT_DOUBLE_EQ(r[1][j], 100 * (emStar[j] - em[j]) / emStar[j]);
    }
}

// At a low frequency the AC response of a grounded array tends to its direct-current response
// (for code 0 the whole symmetric array against its half array A-MN, equal over a layered earth).
TEST_F(FrequencyDispatch, LowFrequencyTendsToTheDirectCurrentResponse) {
    const arofdoubleM rho = {120, 35, 400, 15}, thick = {3, 12, 40};
    struct Case {
        const char* name;
        arofdoubleM header, sp;
    };
    // The dipole-dipole receivers stay clear of the current dipole (a = 10): a wire running
    // over an electrode is outside what the integration along MN can resolve.
    const Case cases[] = {{"symmetric", {0, 0}, LogSpacings(2, 500, 12)},
                          {"dipole-dipole", {0, 1, 10}, LogSpacings(20, 500, 8)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        arofdoubleM header = c.header;
        UseProfile(header, c.sp);
        ararofdoubleM dc, ac;
        ComputeVesResponse(rho, {}, thick, dc, false);
        header[0] = 0.001;
        UseProfile(header, c.sp);
        ASSERT_EQ(AcRecords().size(), c.sp.size());
        ComputeVesResponse(rho, {}, thick, ac, false);
        ASSERT_EQ(ac[0].size(), dc[0].size());
        for (size_t j = 0; j < c.sp.size(); ++j)
            EXPECT_NEAR(ac[0][j], dc[0][j], 0.005 * dc[0][j]) << "spacing " << c.sp[j];
    }
}

TEST_F(FrequencyDispatch, GeneralLayoutAtLowFrequencyMatchesDirectCurrent) {
    const arofdoubleM sp = {10, 20, 40, 80};
    arofdoubleM ax(4, 0.0), bx(4), mx(4), nx(4);
    for (size_t i = 0; i < 4; ++i) bx[i] = 3 * sp[i], mx[i] = sp[i], nx[i] = 2 * sp[i];
    const arofdoubleM rho = {50, 500}, thick = {15};
    UseLayout(sp, ax, bx, mx, nx, 0.0, 5);
    ararofdoubleM dc, ac;
    ComputeVesResponse(rho, {}, thick, dc, false);
    UseLayout(sp, ax, bx, mx, nx, 0.001, 5);
    ComputeVesResponse(rho, {}, thick, ac, false);
    for (size_t j = 0; j < sp.size(); ++j) EXPECT_NEAR(ac[0][j], dc[0][j], 0.005 * dc[0][j]) << "spacing " << sp[j];
}

TEST_F(FrequencyDispatch, DerivativesFollowTheDispatchedResponse) {
    const arofdoubleM sp = {20, 60, 150};
    const arofdoubleM rho = {60, 600}, thick = {25};
    for (const arofdoubleM& header : {arofdoubleM{800, 100, 5}, arofdoubleM{300, 0}}) {
        SCOPED_TRACE(header[1]);
        UseProfile(header, sp);
        arofdoubleM base;
        ASSERT_TRUE(FrequencyDomainApparentResistivity(header, sp, rho, thick, base));
        ararofdoubleM D;
        ASSERT_TRUE(FrequencyDomainDerivatives(header, sp, rho, thick, D));
        ASSERT_EQ(D.size(), 3u);
        for (size_t row = 0; row < 3; ++row) {
            arofdoubleM r = rho, t = thick;
            double& p = row < 2 ? r[row] : t[0];
            const double p0 = p, step = 1e-5 * p0;
            arofdoubleM plus, minus;
            p = p0 + step;
            FrequencyDomainApparentResistivity(header, sp, r, t, plus);
            p = p0 - step;
            FrequencyDomainApparentResistivity(header, sp, r, t, minus);
            for (size_t j = 0; j < sp.size(); ++j) {
                const double numeric = (plus[j] - minus[j]) / (2 * step);
                EXPECT_NEAR(D[row][j], numeric, 1e-4 * std::abs(numeric) + 1e-8 * base[j] / p0) << row << " " << j;
            }
        }
    }
}

TEST_F(FrequencyDispatch, AcArraysNotPreparedForTheSpacingsGiveMarkers) {
    UseProfile({100, 0}, {5, 10, 20});
    arofdoubleM out;
    EXPECT_FALSE(FrequencyDomainApparentResistivity({100, 0}, {5, 10}, {10}, {}, out));
    EXPECT_EQ(out, arofdoubleM(2, NoValueMarker));
    ararofdoubleM D;
    EXPECT_FALSE(FrequencyDomainDerivatives({100, 0}, {5, 10}, {10, 20}, {3}, D));
    EXPECT_EQ(D, ararofdoubleM(3, arofdoubleM(2, NoValueMarker)));
}

}  // namespace
}  // namespace quor
