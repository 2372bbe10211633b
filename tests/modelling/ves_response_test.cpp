/*
 * Checks the resistivity sounding forward model against independent references: the
 * designed-filter and fixed-filter paths are compared with image-series potentials combined over
 * four electrodes, and with their own filter sums term by term. Each test first installs a
 * geometry through the fixture helpers, and the forward routines then read it together with the
 * global water layer, the weight tables and the highContrast flag. Further tests cover
 * chargeability from a perturbed model, the contrast switch between filters, kept responses,
 * rejection of short model arrays, the frequency-zero layout and TanhClamp.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <numbers>

#include "forward_fixtures.h"
#include "modelling/vesforward.h"

namespace quor {
namespace {

using test::FourPointApparent;
using test::LogSpacings;
using test::TwoLayerPotential;
using test::UseLayout;
using test::UseProfile;

// The forward routines read the global water layer and profile, so both are reset around every
// test; a water layer left behind by one test would silently lower the responses of the next.
class VesResponse : public ::testing::Test {
protected:
    void SetUp() override {
        waterResistivity = 0.0;
        waterThickness = 0.0;
    }
    void TearDown() override {
        waterResistivity = 0.0;
        waterThickness = 0.0;
        project.profile = ProfileData();
    }
};

// Largest relative deviation of two curves.
double MaxRelativeDeviation(const arofdoubleM& a, const arofdoubleM& b) {
    // Deviation is taken relative to b, the reference curve; the loop stops at the shorter size,
    // so a size mismatch is reported without reading past either end. Example: a = 101 against b =
    // 100 gives 0.01.
    EXPECT_EQ(a.size(), b.size());
    double worst = 0.0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) worst = std::max(worst, std::fabs(a[i] - b[i]) / std::fabs(b[i]));
    return worst;
}

// install and electrodes must describe the same array: install sets the geometry the filters read,
// electrodes places the four points for the analytical reference.
struct ArrayCase {
    const char* name;
    std::function<void(const arofdoubleM&)> install;
    // Electrode x positions (A, B, M, N) of spacing s; NoValueMarker = not present.
    std::function<std::array<double, 4>(double)> electrodes;
};

// Shared by every case, so computed and expected curves have one entry per spacing in the same
// order.
const arofdoubleM kSpacings = LogSpacings(1.5, 1000.0, 30);

std::vector<ArrayCase> ArrayCases() {
    return {
        {"schlumberger",
         [](const arofdoubleM& sp) {
             // Schlumberger MN is one fifth of the spacing, matching the electrodes s - s/10 and s
             // + s/10; for s = 10: A = 0, B = 20, M = 9, N = 11, MN = 2.
             arofdoubleM mn(sp.size());
             for (size_t i = 0; i < sp.size(); ++i) mn[i] = sp[i] / 5;
             UseProfile({0, 0}, sp, mn);
         },
         [](double s) { return std::array<double, 4>{0, 2 * s, s - s / 10, s + s / 10}; }},
        {"wenner",
         [](const arofdoubleM& sp) {
             arofdoubleM ax(sp.size(), 0.0), bx(sp.size()), mx(sp.size()), nx(sp.size());
             // Wenner with equal gaps of s: A = 0, M = s, N = 2s, B = 3s.
             for (size_t i = 0; i < sp.size(); ++i) bx[i] = 3 * sp[i], mx[i] = sp[i], nx[i] = 2 * sp[i];
             UseLayout(sp, ax, bx, mx, nx);
         },
         [](double s) { return std::array<double, 4>{0, 3 * s, s, 2 * s}; }},
        {"dipole-dipole", [](const arofdoubleM& sp) { UseProfile({0, 1, 5}, sp); },
         [](double s) { return std::array<double, 4>{0, 5, s, s + 5}; }},
        {"pole-pole", [](const arofdoubleM& sp) { UseProfile({0, 2}, sp); },
         [](double s) { return std::array<double, 4>{0, NoValueMarker, s, NoValueMarker}; }},
    };
}

// Accuracy reached by the two filters on two-layer earths, against the image series; the
// designed filter is less accurate for a strongly conductive basement, most of all for the
// dipole-dipole array (a small difference of potentials at large spacings).
TEST_F(VesResponse, TwoLayersAgainstImageSeries) {
    struct Earth {
        double rho1, rho2, h;
        bool strong;  // a contrast of 1000
    };
    // Indexed by the array's position in ArrayCases: schlumberger, wenner, dipole-dipole,
    // pole-pole; dipole-dipole gets the loosest bounds.
    const double designedModerate[] = {5e-5, 1e-5, 5e-4, 5e-5};
    const double designedStrong[] = {2.5e-3, 1e-3, 4e-2, 7e-3};
    // The fixed filter meets one bound for every array and contrast.
    const double fixedTolerance = 2e-4;
    const auto cases = ArrayCases();
    for (size_t a = 0; a < cases.size(); ++a) {
        const ArrayCase& ac = cases[a];
        // Must run before any response is computed, since the filters take their separations from
        // the installed geometry.
        ac.install(kSpacings);
        for (Earth e : {Earth{100, 10, 10, false}, Earth{10, 300, 5, false}, Earth{50, 1000, 40, false},
                        Earth{1000, 1, 20, true}}) {
            SCOPED_TRACE(std::string(ac.name) + " rho1=" + std::to_string(e.rho1) + " rho2=" + std::to_string(e.rho2));
            arofdoubleM expected(kSpacings.size());
            for (size_t i = 0; i < kSpacings.size(); ++i) {
                auto x = ac.electrodes(kSpacings[i]);
                expected[i] = FourPointApparent([&](double r) { return TwoLayerPotential(e.rho1, e.rho2, e.h, r); },
                                                x[0], x[1], x[2], x[3]);
            }
            arofdoubleM designed, fixed;
            ApparentResistivityDesignedFilter({e.rho1, e.rho2}, {e.h}, designed);
            ApparentResistivityFixedFilter({e.rho1, e.rho2}, {e.h}, fixed);
            // Only the case flagged strong, a contrast of 1000, uses the looser designed
            // tolerance.
            EXPECT_LT(MaxRelativeDeviation(designed, expected), e.strong ? designedStrong[a] : designedModerate[a]);
            EXPECT_LT(MaxRelativeDeviation(fixed, expected), fixedTolerance);
        }
    }
}

TEST_F(VesResponse, HalfSpaceGivesItsResistivityOnBothPathsForEveryArray) {
    for (const ArrayCase& ac : ArrayCases()) {
        ac.install(kSpacings);
        SCOPED_TRACE(ac.name);
        arofdoubleM designed, fixed;
        ApparentResistivityDesignedFilter({100}, {}, designed);
        ApparentResistivityFixedFilter({100}, {}, fixed);
        ASSERT_EQ(designed.size(), kSpacings.size());
        for (size_t i = 0; i < designed.size(); ++i) {
            EXPECT_NEAR(designed[i], 100.0, 1e-9);
            EXPECT_NEAR(fixed[i], 100.0, 1e-9);
        }
        // Equal layers are a half-space too, through the whole recursion.
        ApparentResistivityDesignedFilter({100, 100, 100}, {3, 30}, designed);
        for (double v : designed) EXPECT_NEAR(v, 100.0, 1e-9);
    }
}

// The potentials follow the filter sums term by term: the designed path is the dot product of
// each separation's weights with the kernel, the fixed path the 61-point sum at x_j / r.
TEST_F(VesResponse, PotentialsAreTheFilterSumsExactly) {
    ArrayCases()[0].install(kSpacings);
    const arofdoubleM rho{120, 35, 400, 15, 800};
    // Thicknesses and water change from call to call, back and forth: nothing of an earlier
    // model may linger in the results.
    struct Step {
        arofdoubleM h;
        double water;
    };
    // Thickness and water go back and forth between steps; the last step repeats the first, so
    // anything kept from an earlier model would show as a mismatch.
    for (const Step& step : {Step{{3, 12, 25, 60}, 0.0}, Step{{3, 12, 25, 60}, 4.0}, Step{{2, 12, 25, 60}, 4.0},
                             Step{{2, 12, 25, 60}, 3.0}, Step{{3, 12, 25, 60}, 0.0}}) {
        const arofdoubleM& h = step.h;
        const double water = step.water;
        // A water resistivity is set only when the water has a thickness; zero thickness means no
        // water.
        waterResistivity = water == 0.0 ? 0.0 : 0.5;
        waterThickness = water;
        arofdoubleM designed, fixed, t;
        SeparationPotentialsDesigned(rho, h, designed);
        SeparationPotentialsFixed(rho, h, fixed);
        TransformAtAbscissae(rho, h, designedAbscissae, t);
        arofdoubleM kernel(t.size());
        for (size_t k = 0; k < t.size(); ++k) {
            EXPECT_EQ(t[k], ResistivityTransform(rho, h, designedAbscissae[k]));
            // The kernel is the transform with the top resistivity removed, the part the designed
            // weights act on.
            kernel[k] = t[k] - rho[0];
        }
        for (size_t m = 0; m < distanceTable.size(); ++m) {
            const double r = distanceTable[m];
            // Compared with EXPECT_EQ, so the routine must form exactly this sum in this order:
            // dot product, plus rho[0] / r, divided by 2π.
            EXPECT_EQ(designed[m], double((DotProduct(designedWeights[m], kernel) + rho[0] / r) / TwoPi));
            arofdoubleM scaled;
            TransformAtScaledAbscissae(rho, h, r, scaled);
            // The fixed path works on the transform normalised by the top resistivity, minus one.
            for (double& v : scaled) v = v / rho[0] - 1;
            EXPECT_EQ(fixed[m], double((FixedFilterSum(scaled.data()) / r + 1 / r) * rho[0] / TwoPi));
        }
    }
}

TEST_F(VesResponse, WaterLayerAgainstImageSeries) {
    ArrayCases()[0].install(kSpacings);
    // Conductive water 5 deep over a 50 ohm-metre half-space; the reference is the water image
    // series.
    const double rhoW = 0.3, rho1 = 50, d = 5;
    waterResistivity = rhoW;
    waterThickness = d;
    arofdoubleM designed, fixed;
    ApparentResistivityDesignedFilter({rho1}, {}, designed);
    ApparentResistivityFixedFilter({rho1}, {}, fixed);
    for (size_t i = 0; i < kSpacings.size(); ++i) {
        const double s = kSpacings[i];
        const double expected = FourPointApparent([&](double r) { return test::WaterPotential(rhoW, rho1, d, r); }, 0,
                                                  2 * s, s - s / 10, s + s / 10);
        // The designed filter is allowed 1e-3 relative error here, the fixed filter 2e-4.
        EXPECT_NEAR(designed[i], expected, 1e-3 * expected) << s;
        EXPECT_NEAR(fixed[i], expected, 2e-4 * expected) << s;
    }
}

TEST_F(VesResponse, WaterLowersTheResponseAndZeroDepthLeavesItUnchanged) {
    ArrayCases()[0].install(kSpacings);
    ararofdoubleM dry, wet;
    // Arguments are resistivities, chargeabilities, thicknesses, the output rows and whether
    // chargeability is wanted.
    ComputeVesResponse({40, 200}, {0, 0}, {15}, dry, false);
    waterResistivity = 0.3;
    waterThickness = 0.0;
    ComputeVesResponse({40, 200}, {0, 0}, {15}, wet, false);
    // A water resistivity with zero thickness must leave the response exactly unchanged.
    EXPECT_EQ(wet[0], dry[0]);
    waterThickness = 2.0;
    ComputeVesResponse({40, 200}, {0, 0}, {15}, wet, false);
    // Two units of 0.3 ohm-metre water must lower every spacing's apparent resistivity.
    for (size_t i = 0; i < dry[0].size(); ++i) EXPECT_LT(wet[0][i], dry[0][i]);
}

TEST_F(VesResponse, ChargeabilityFromThePerturbedModel) {
    ArrayCases()[0].install(kSpacings);
    struct Case {
        arofdoubleM rho, h;
        int contrast;
    };
    // The second model has a contrast of 100001 / 10, above 1e4, so it also exercises the
    // fixed-filter path.
    for (const Case& c : {Case{{100, 20, 300}, {5, 30}, 0}, Case{{10, 100001}, {8}, 1}}) {
        ararofdoubleM r;
        ComputeVesResponse(c.rho, arofdoubleM(c.rho.size(), 7.0), c.h, r, true);
        EXPECT_EQ(highContrast, c.contrast);
        ASSERT_EQ(r[1].size(), kSpacings.size());
        // A uniform chargeability of 7 must come back as 7 at every spacing, and 0 as exactly 0.
        for (double eta : r[1]) EXPECT_NEAR(eta, 7.0, 1e-9);
        ComputeVesResponse(c.rho, arofdoubleM(c.rho.size(), 0.0), c.h, r, true);
        for (double eta : r[1]) EXPECT_EQ(eta, 0.0);
    }
    // A polarisable middle layer shows in the middle spacings only.
    ararofdoubleM r;
    // Only the middle layer is polarisable: small at the shortest and longest spacings, above 3
    // somewhere between.
    ComputeVesResponse({100, 100, 100}, {0, 20, 0}, {10, 10}, r, true);
    EXPECT_LT(r[1].front(), 1.0);
    EXPECT_GT(*std::max_element(r[1].begin(), r[1].end()), 3.0);
    EXPECT_LT(r[1].back(), 1.0);
    // Without chargeability row 1 is empty.
    ComputeVesResponse({100, 20}, {5, 5}, {5}, r, false);
    // Without chargeability the output still has two rows, the second empty.
    EXPECT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].size(), kSpacings.size());
    EXPECT_TRUE(r[1].empty());
}

TEST_F(VesResponse, ContrastAboveTenThousandTakesTheFixedFilter) {
    ArrayCases()[0].install(kSpacings);
    struct Case {
        arofdoubleM rho;
        int contrast;
    };
    // A ratio of exactly 1e4 stays on the designed filter and 100001 / 10 switches; 1e5 over 10 is
    // again exactly 1e4; the NoValueMarker layer must not raise the flag, and 1e5 over 10.5 stays
    // below 1e4.
    for (const Case& c : {Case{{10, 100000}, 0}, Case{{10, 100001}, 1}, Case{{100000, 10}, 0},
                          Case{{1e5, NoValueMarker, 10.5}, 0}}) {
        ararofdoubleM r;
        ComputeVesResponse(c.rho, {}, arofdoubleM(c.rho.size() - 1, 10.0), r, false);
        EXPECT_EQ(highContrast, c.contrast) << c.rho[0] << " " << c.rho[1];
        arofdoubleM expected;
        (c.contrast ? ApparentResistivityFixedFilter : ApparentResistivityDesignedFilter)(
            c.rho, arofdoubleM(c.rho.size() - 1, 10.0), expected);
        EXPECT_EQ(r[0], expected);
    }
}

// Within a run that keeps responses, a model met again gets exactly its responses (and its filter
// choice); another water layer or another geometry never gets the responses kept before it.
TEST_F(VesResponse, KeptResponsesBelongToTheirModelWaterAndGeometry) {
    struct Model {
        arofdoubleM rho, eta, h;
        int contrast;
    };
    // The second model differs in one thickness, the third in one chargeability, the fourth has a
    // contrast above 1e4; each must stay distinct from the others.
    const Model models[] = {{{120, 35, 400}, {2, 8, 1}, {3, 12}, 0},
                            {{120, 35, 400}, {2, 8, 1}, {3, 13}, 0},
                            {{120, 35, 400}, {2, 8, 2}, {3, 12}, 0},
                            {{10, 200000}, {3, 3}, {7}, 1}};
    const auto cases = ArrayCases();
    // The plain responses of every model, water and geometry.
    std::vector<ararofdoubleM> plain;
    // Visits the first two arrays, two water states, four models and both chargeability flags: 32
    // calls in a fixed order, which is how index i pairs each kept response with its plain one.
    auto each = [&](auto body) {
        for (size_t a = 0; a < 2; ++a) {
            cases[a].install(kSpacings);
            for (double water : {0.0, 3.0}) {
                waterResistivity = water == 0.0 ? 0.0 : 0.4;
                waterThickness = water;
                for (const Model& m : models)
                    for (bool withChargeability : {true, false}) body(m, withChargeability);
            }
        }
    };
    each([&](const Model& m, bool withChargeability) {
        plain.emplace_back();
        ComputeVesResponse(m.rho, m.eta, m.h, plain.back(), withChargeability);
    });
    // Responses are kept only while memo is in scope; round 0 fills what is kept, round 1 must get
    // back identical results.
    ScopedResponseMemo memo;
    for (int round = 0; round < 2; ++round) {
        size_t i = 0;
        each([&](const Model& m, bool withChargeability) {
            ararofdoubleM r;
            ComputeVesResponse(m.rho, m.eta, m.h, r, withChargeability);
            EXPECT_EQ(r, plain[i]) << "round " << round << " response " << i;
            // A kept response must also restore the filter choice of its model.
            EXPECT_EQ(highContrast, m.contrast);
            ++i;
        });
    }
}

TEST_F(VesResponse, ModelArraysTooShortAreRejected) {
    ArrayCases()[0].install(kSpacings);
    ararofdoubleM r;
    // Three resistivities need two thicknesses; one is too short.
    EXPECT_THROW(ComputeVesResponse({10, 20, 30}, {0, 0, 0}, {5}, r, true), std::out_of_range);
    // With chargeability, the chargeabilities must be as many as the resistivities.
    EXPECT_THROW(ComputeVesResponse({10, 20}, {0}, {5}, r, true), std::out_of_range);
    EXPECT_THROW(ComputeVesResponse({}, {}, {}, r, false), std::out_of_range);
    // Without chargeability a short chargeability array is accepted.
    EXPECT_NO_THROW(ComputeVesResponse({10, 20}, {0}, {5}, r, false));
}

TEST_F(VesResponse, EmSoundingCodeAtFrequencyZeroIsADirectCurrentSounding) {
    const double inf = NoValueMarker;
    const arofdoubleM sp{5, 10, 20, 40};
    // B sits at NoValueMarker, so it is absent; M and N are one unit either side of each spacing.
    arofdoubleM ax(4, 0.0), bx(4, inf), mx(4), nx(4);
    for (size_t i = 0; i < 4; ++i) mx[i] = sp[i] - 1, nx[i] = sp[i] + 1;
    // The layout's fifth and sixth arguments are a frequency and a code; at frequency 0 code 100
    // must give exactly the response of code 5.
    UseLayout(sp, ax, bx, mx, nx, 0.0, 5);
    ararofdoubleM general, em;
    ComputeVesResponse({30, 300}, {0, 0}, {6}, general, true);
    UseLayout(sp, ax, bx, mx, nx, 0.0, 100);
    ComputeVesResponse({30, 300}, {0, 0}, {6}, em, true);
    EXPECT_EQ(em, general);
    // At a frequency the profile goes to the frequency-domain response: one value per spacing,
    // not the direct-current curve.
    UseLayout(sp, ax, bx, mx, nx, 1000.0, 100);
    ComputeVesResponse({30, 300}, {0, 0}, {6}, em, true);
    ASSERT_EQ(em[0].size(), sp.size());
    EXPECT_NE(em[0], general[0]);
}

TEST(TanhClamp, LimitsAndValues) {
    struct Case {
        double x, limit, expected;
    };
    // Beyond the limit in either direction the result is exactly ±1; inside it, tanh of the input.
    const Case cases[] = {{30.5, 30, 1.0}, {-30.5, 30, -1.0}, {35, 40, std::tanh(35.0)}, {0.0, 40, 0.0},
                          {0.7, 30, std::tanh(0.7)}, {-2.0, 40, std::tanh(-2.0)}, {41, 40, 1.0}};
    for (const Case& c : cases) EXPECT_NEAR(TanhClamp(c.x, c.limit), c.expected, 1e-15) << c.x;
    // The fixed-limit variants clamp at 30 and at 40.
    EXPECT_EQ(TanhClamp30(31), 1.0);
    EXPECT_EQ(TanhClamp40(-41), -1.0);
}

}  // namespace
}  // namespace quor
