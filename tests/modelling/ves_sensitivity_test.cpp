#include <gtest/gtest.h>

#include <cmath>

#include "forward_fixtures.h"
#include "modelling/vesforward.h"
#include "modelling/vessensitivity.h"

namespace quor {
namespace {

class VesSensitivity : public ::testing::Test {
protected:
    void SetUp() override {
        waterResistivity = 0.0;
        waterThickness = 0.0;
        arofdoubleM mn;
        for (double s : spacings) mn.push_back(s / 5);
        test::UseProfile({0, 0}, spacings, mn);
    }
    void TearDown() override {
        waterResistivity = 0.0;
        waterThickness = 0.0;
        project.profile = ProfileData();
    }
    const arofdoubleM spacings = test::LogSpacings(1.5, 1000.0, 20);
};

using Path = void (*)(const arofdoubleM&, const arofdoubleM&, arofdoubleM&);

// Central differences of the apparent resistivities by one filter path: rows resistivities,
// then thicknesses.
ararofdoubleM FiniteDifferences(Path path, const arofdoubleM& rho, const arofdoubleM& h, double relativeStep) {
    const size_t n = rho.size();
    ararofdoubleM d;
    // Row p moves rho[p] (p < n) or h[p - n].
    for (size_t p = 0; p < 2 * n - 1; ++p) {
        arofdoubleM r = rho, t = h;
        double& v = p < n ? r[p] : t[p - n];
        const double keep = v, step = relativeStep * keep;
        arofdoubleM up, down;
        v = keep + step;
        path(r, t, up);
        v = keep - step;
        path(r, t, down);
        arofdoubleM out(up.size());
        for (size_t j = 0; j < up.size(); ++j) out[j] = (up[j] - down[j]) / (2 * step);
        d.push_back(out);
    }
    return d;
}

// The resistivity columns of the Jacobian agree with central differences of the response. On
// the fixed filter with a contrast above 1e4 the differences themselves are noisy (the filter
// sum cancels terms of the size of the contrast), so they are compared more loosely there.
TEST_F(VesSensitivity, ResistivityColumnsMatchFiniteDifferences) {
    struct Case {
        arofdoubleM rho, h;
        double water;
    };
    const Case cases[] = {
        {{100, 10, 300}, {5, 30}, 0.0},
        {{120, 35, 400, 15, 800}, {3, 12, 25, 60}, 0.0},
        {{20, 200}, {8}, 3.0},
        {{5, 80, 2}, {2, 40}, 1.5},
        {{10, 200000}, {10}, 0.0},  // fixed filter
        {{1e5, 3, 900}, {6, 20}, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rho.size() * 100 + c.water);
        waterResistivity = c.water == 0.0 ? 0.0 : 0.3;
        waterThickness = c.water;
        ararofdoubleM response, jac;
        ComputeVesResponse(c.rho, {}, c.h, response, false);
        ComputeVesResponseJacobian(c.rho, {}, c.h, false, 0.1, jac);
        const size_t n = c.rho.size();
        ASSERT_EQ(jac.size(), 2 * n - 1);
        const Path path = highContrast ? ApparentResistivityFixedFilter : ApparentResistivityDesignedFilter;
        const ararofdoubleM fd = FiniteDifferences(path, c.rho, c.h, highContrast ? 1e-4 : 1e-5);
        const double tolerance = highContrast ? 5e-5 : 2e-6;
        arofdoubleM designed;
        ApparentResistivityDesignedFilter(c.rho, c.h, designed);
        for (size_t p = 0; p < jac.size(); ++p) {
            ASSERT_EQ(jac[p].size(), spacings.size());
            for (size_t j = 0; j < spacings.size(); ++j) {
                // The Jacobian is relative to the designed-path response.
                const double expected = fd[p][j] / designed[j];
                const double scale = p < n ? 1.0 / c.rho[p] : 1.0 / c.h[p - n];
                EXPECT_NEAR(jac[p][j], expected, tolerance * scale) << "row " << p << " spacing " << j;
            }
        }
    }
}

// Apparent resistivity is homogeneous of degree 1 in the layer resistivities.
TEST_F(VesSensitivity, ResistivityWeightedRelativeDerivativesSumToOne) {
    for (const arofdoubleM& rho : {arofdoubleM{100, 10, 300}, arofdoubleM{120, 35, 400, 15, 800}, arofdoubleM{7}}) {
        const arofdoubleM all{3, 12, 25, 60};
        const arofdoubleM h(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(rho.size() - 1));
        ararofdoubleM response, jac;
        ComputeVesResponse(rho, {}, h, response, false);
        ASSERT_EQ(highContrast, 0);
        ComputeVesResponseJacobian(rho, {}, h, false, 0.1, jac);
        for (size_t j = 0; j < spacings.size(); ++j) {
            double s = 0;
            for (size_t i = 0; i < rho.size(); ++i) s += rho[i] * jac[i][j];
            EXPECT_NEAR(s, 1.0, 1e-10) << j;
        }
    }
    // One layer: every element is 1 / rho0.
    ararofdoubleM response, jac;
    ComputeVesResponse({40}, {}, {}, response, false);
    ComputeVesResponseJacobian({40}, {}, {}, false, 0.1, jac);
    ASSERT_EQ(jac.size(), 1u);
    for (double v : jac[0]) EXPECT_NEAR(v, 1.0 / 40, 1e-14);
}

// The derivatives are the filter sums of the transform derivatives, term by term.
TEST_F(VesSensitivity, DerivativesAreTheFilterSumsOfTheTransformDerivatives) {
    const arofdoubleM rho{120, 35, 400}, h{3, 12};
    waterResistivity = 0.4;
    waterThickness = 2.0;
    ararofdoubleM response;
    ComputeVesResponse(rho, {}, h, response, false);
    ararofdoubleM t(5, arofdoubleM(designedAbscissae.size()));
    for (size_t k = 0; k < designedAbscissae.size(); ++k) TransformDerivatives(rho, h, t, k, 1.0, designedAbscissae[k]);
    arofdoubleM pot(distanceTable.size());
    ararofdoubleM d;
    ApparentResistivityDerivatives(rho, h, d);
    for (size_t p = 0; p < 5; ++p) {
        for (size_t s = 0; s < distanceTable.size(); ++s) {
            const double dot = DotProduct(designedWeights[s], t[p]);
            pot[s] = double((p == 0 ? dot + 1 / distanceTable[s] : dot) / TwoPi);
        }
        for (size_t j = 0; j < spacings.size(); ++j)
            EXPECT_EQ(d[p][j], geomFactors[j] * (pot[amIndex[j]] - pot[anIndex[j]])) << p << " " << j;
    }
}

TEST_F(VesSensitivity, ChargeabilityColumnsFollowTheirFormulas) {
    const arofdoubleM rho{100, 20, 300}, h{5, 30};
    const size_t n = 3, m = spacings.size();
    const double shift = 0.2;
    ararofdoubleM response, jac;
    // All chargeabilities 0: the resistivity rows carry nothing into the chargeability columns
    // and the chargeability rows are L * J0 * rho_i / rho_a, which here is the derivative of
    // log10(shift + eta_a) itself.
    const arofdoubleM zero(n, 0.0);
    ComputeVesResponse(rho, zero, h, response, true);
    ComputeVesResponseJacobian(rho, zero, h, true, shift, jac);
    ASSERT_EQ(jac.size(), 3 * n - 1);
    ASSERT_EQ(jac[0].size(), 2 * m);
    ararofdoubleM j0;
    ApparentResistivityDerivatives(rho, h, j0);
    for (size_t j = 0; j < m; ++j) {
        const double l = ChargeabilityLogFactor(0.0, shift);
        for (size_t i = 0; i < n; ++i) {
            EXPECT_NEAR(jac[i][m + j], 0.0, 1e-12);
            EXPECT_EQ(jac[n + i][j], 0.0);
            EXPECT_NEAR(jac[n + i][m + j], l * j0[i][j] * rho[i] / response[0][j], 1e-12);
            // Forward difference of the apparent chargeability in eta_i.
            arofdoubleM eta = zero;
            eta[i] = 1e-4;
            ararofdoubleM moved;
            ComputeVesResponse(rho, eta, h, moved, true);
            EXPECT_NEAR(jac[n + i][m + j], l * moved[1][j] / 1e-4, 1e-5 * std::fabs(l)) << i << " " << j;
        }
        for (size_t i = 0; i + 1 < n; ++i) EXPECT_NEAR(jac[2 * n + i][m + j], 0.0, 1e-12);
    }

    // Chargeabilities not 0: each column from the derivatives of the model and of the perturbed
    // model by the chain rule through rho*_i = rho_i / (1 - eta_i / 100).
    const arofdoubleM eta{4, 15, 2};
    ComputeVesResponse(rho, eta, h, response, true);
    ComputeVesResponseJacobian(rho, eta, h, true, shift, jac);
    arofdoubleM star(n);
    for (size_t i = 0; i < n; ++i) star[i] = rho[i] / (1 - eta[i] / 100);
    arofdoubleM ra, rs;
    ApparentResistivityDesignedFilter(rho, h, ra);
    ApparentResistivityDesignedFilter(star, h, rs);
    ararofdoubleM js;
    ApparentResistivityDerivatives(rho, h, j0);
    ApparentResistivityDerivatives(star, h, js);
    for (size_t j = 0; j < m; ++j) {
        const double etaA = 100 * (rs[j] - ra[j]) / rs[j];
        EXPECT_NEAR(etaA, response[1][j], 1e-12);
        const double l = 1 / ((std::fabs(etaA) / shift + 1) * shift * 2.3026);
        const double rs2 = rs[j] * rs[j];
        for (size_t i = 0; i < n; ++i) {
            const double q = 1 - eta[i] / 100;
            EXPECT_NEAR(jac[i][m + j], l * 100 * (ra[j] * js[i][j] / q - rs[j] * j0[i][j]) / rs2, 1e-12);
            EXPECT_NEAR(jac[n + i][m + j], l * js[i][j] * ra[j] * rho[i] / (q * q * rs2), 1e-12);
            EXPECT_EQ(jac[n + i][j], 0.0);
        }
        for (size_t i = 0; i + 1 < n; ++i)
            EXPECT_NEAR(jac[2 * n + i][m + j], l * 100 * (ra[j] * js[n + i][j] - rs[j] * j0[n + i][j]) / rs2, 1e-12);
    }
}

// The whole Jacobian, chargeability columns included, equals central differences of the
// response on chargeable models: ln rho_a in the resistivity columns, log10(shift + eta_a) in
// the chargeability columns (log10 taken with the same 2.3026 as the Jacobian).
TEST_F(VesSensitivity, ChargeableModelsMatchFiniteDifferences) {
    struct Case {
        const char* name;
        arofdoubleM header;
        bool mn;
        arofdoubleM rho, eta, h;
        double water;
    };
    const Case cases[] = {
        {"schlumberger", {0, 0}, true, {100, 10, 300}, {2, 10, 2}, {5, 30}, 0.0},
        {"schlumberger, four layers", {0, 0}, true, {40, 400, 8, 150}, {1, 4, 12, 3}, {3, 10, 25}, 0.0},
        {"dipole-dipole", {0, 1, 5}, false, {200, 20, 800}, {2, 10, 6}, {8, 25}, 0.0},
        {"water layer", {0, 0}, true, {20, 200, 50}, {5, 1, 8}, {6, 40}, 3.0},
    };
    const double shift = 0.3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        arofdoubleM mn;
        if (c.mn)
            for (double s : spacings) mn.push_back(s / 5);
        test::UseProfile(c.header, spacings, mn);
        waterResistivity = c.water == 0.0 ? 0.0 : 0.3;
        waterThickness = c.water;
        const size_t n = c.rho.size(), m = spacings.size();
        ararofdoubleM response, jac;
        ComputeVesResponse(c.rho, c.eta, c.h, response, true);
        ASSERT_EQ(highContrast, 0);
        ComputeVesResponseJacobian(c.rho, c.eta, c.h, true, shift, jac);
        ASSERT_EQ(jac.size(), 3 * n - 1);
        auto data = [&](const arofdoubleM& rho, const arofdoubleM& eta, const arofdoubleM& h) {
            ararofdoubleM r;
            ComputeVesResponse(rho, eta, h, r, true);
            arofdoubleM out(2 * m);
            for (size_t j = 0; j < m; ++j) {
                out[j] = std::log(r[0][j]);
                out[m + j] = std::log(shift + std::fabs(r[1][j])) / 2.3026;
            }
            return out;
        };
        for (size_t p = 0; p < 3 * n - 1; ++p) {
            arofdoubleM rho = c.rho, eta = c.eta, h = c.h;
            double& v = p < n ? rho[p] : p < 2 * n ? eta[p - n] : h[p - 2 * n];
            // A relative step of 1e-4: smaller steps only amplify the rounding of the filter sums.
            const double keep = v, step = 1e-4 * keep;
            v = keep + step;
            const arofdoubleM up = data(rho, eta, h);
            v = keep - step;
            const arofdoubleM down = data(rho, eta, h);
            double largest = 0;
            for (double e : jac[p]) largest = std::max(largest, std::fabs(e));
            ASSERT_GT(largest, 0.0) << "row " << p;
            for (size_t j = 0; j < 2 * m; ++j)
                EXPECT_NEAR(jac[p][j], (up[j] - down[j]) / (2 * step), 1e-5 * largest) << "row " << p << " column " << j;
        }
    }
}

TEST(ChargeabilityLogFactor, ValuesAndSign) {
    EXPECT_DOUBLE_EQ(ChargeabilityLogFactor(0.0, 0.1), 1 / (0.1 * 2.3026));
    EXPECT_DOUBLE_EQ(ChargeabilityLogFactor(0.4, 0.1), 1 / (5 * 0.1 * 2.3026));
    EXPECT_EQ(ChargeabilityLogFactor(-0.4, 0.1), ChargeabilityLogFactor(0.4, 0.1));
}

}  // namespace
}  // namespace quor
