/*
 * Checks the 1-D MT forward solver against a half-space, a two-layer case and an independent
 * impedance recursion. It also checks the derivatives against central finite differences and a
 * scaling identity, and the sorting of samples by period. MtForward1D writes rhoComputed and
 * phaseComputed into the samples it is given, so each test builds the periods first and reads the
 * results back. MtDerivatives fills d[0] for resistivities and d[1] for thicknesses; each row
 * holds T apparent-resistivity entries followed by T phase entries.
 */
#include "modelling/mt1d.h"

#include <cmath>
#include <complex>
#include <numbers>

#include <gtest/gtest.h>

namespace quor {
namespace {

mtdata periods(std::initializer_list<double> ps) {
    mtdata s;
    for (double p : ps) s.push_back(MtSample{p});
    return s;
}

// Independent reference: the textbook impedance recursion Z = -i w mu0 E / H form,
// Z_j = zeta_j (Z_{j+1} + zeta_j tanh(k_j h_j)) / (zeta_j + Z_{j+1} tanh(k_j h_j)), zeta = i w mu0 / k,
// k = sqrt(i w mu0 / rho); rho_a = |Z|^2 / (w mu0), phase = arg Z.
std::pair<double, double> reference(const arofdoubleM& rho, const arofdoubleM& h, double period) {
    using C = std::complex<double>;
    const double mu0 = 4e-7 * std::numbers::pi;
    const double w = 2 * std::numbers::pi / period;
    const C i(0, 1);
    auto k = [&](double r) { return std::sqrt(i * w * mu0 / r); };
    // Starts at the bottom half-space, whose impedance is its own zeta.
    C Z = i * w * mu0 / k(rho.back());
    // Walks from the deepest layer with a thickness up to the top; testing j-- > 0 keeps the
    // unsigned index from wrapping.
    for (size_t j = h.size(); j-- > 0;) {
        const C kj = k(rho[j]);
        const C zeta = i * w * mu0 / kj;
        const C th = std::tanh(kj * h[j]);
        Z = zeta * (Z + zeta * th) / (zeta + Z * th);
    }
    // For a half-space Z = sqrt(i w mu0 rho), so rho_a = rho and arg Z = 45 degrees, which the
    // first test relies on.
    return {std::norm(Z) / (w * mu0), std::arg(Z) * 180 / std::numbers::pi};
}

TEST(MtForward1D, HalfSpaceGivesItsResistivityAnd45Degrees) {
    mtdata s = periods({1e-4, 1, 1000});
    MtForward1D({250}, {}, s);
    for (const auto& x : s) {
        EXPECT_NEAR(x.rhoComputed, 250, 1e-9);
        EXPECT_NEAR(x.phaseComputed, 45, 1e-12);
    }
    // Two layers of equal resistivity are a half-space.
    MtForward1D({80, 80}, {30}, s);
    for (const auto& x : s) {
        EXPECT_NEAR(x.rhoComputed, 80, 1e-9);
        EXPECT_NEAR(x.phaseComputed, 45, 1e-9);
    }
}

TEST(MtForward1D, ConductiveOverResistiveReference) {
    mtdata s = periods({1e-4, 1});
    // At 1e-4 s the skin depth in 10 ohm-m is about 16 m, well inside the 100 m top layer, so that
    // layer alone shows. At 1 s the resistive base dominates.
    MtForward1D({10, 1000}, {100}, s);
    EXPECT_NEAR(s[0].rhoComputed, 10, 0.05);
    EXPECT_NEAR(s[0].phaseComputed, 45, 0.05);
    EXPECT_NEAR(s[1].rhoComputed, 332, 1.0);
    EXPECT_NEAR(s[1].phaseComputed, 24.3, 0.05);
}

TEST(MtForward1D, AgreesWithImpedanceRecursion) {
    const arofdoubleM rho{30, 300, 5, 1000};
    const arofdoubleM h{50, 400, 120};
    mtdata s = periods({1e-3, 0.01, 0.1, 1, 10, 100, 1000});
    MtForward1D(rho, h, s);
    for (const auto& x : s) {
        auto [ra, ph] = reference(rho, h, x.period);
        EXPECT_NEAR(x.rhoComputed / ra, 1.0, 1e-10) << x.period;
        EXPECT_NEAR(x.phaseComputed, ph, 1e-8) << x.period;
    }
}

TEST(MtForward1D, PhaseSideOfFortyFive) {
    mtdata s = periods({1});
    // Resistivity rising with depth pulls the phase below 45 degrees; falling resistivity pushes
    // it above.
    MtForward1D({10, 1000}, {300}, s);
    EXPECT_LT(s[0].phaseComputed, 45);
    MtForward1D({1000, 10}, {300}, s);
    EXPECT_GT(s[0].phaseComputed, 45);
}

TEST(MtDerivatives, MatchFiniteDifferencesAndScaling) {
    const arofdoubleM rho{30, 300, 5, 1000};
    const arofdoubleM h{50, 400, 120};
    const mtdata s = periods({1e-3, 0.1, 1, 10, 1000});
    const size_t T = s.size();
    arararofdoubleM d;
    MtDerivatives(rho, h, s, d);
    ASSERT_EQ(d.size(), 2u);
    ASSERT_EQ(d[0].size(), 4u);
    ASSERT_EQ(d[0][0].size(), 2 * T);
    auto eval = [&](const arofdoubleM& r, const arofdoubleM& hh) {
        mtdata c = s;
        MtForward1D(r, hh, c);
        return c;
    };
    for (int kind = 0; kind < 2; ++kind) {
        const size_t rows = kind == 0 ? rho.size() : h.size();
        for (size_t j = 0; j < rows; ++j) {
            arofdoubleM rp = rho, rm = rho, hp = h, hm = h;
            const double base = kind == 0 ? rho[j] : h[j];
            // The step is one millionth of the value, so it scales with each parameter.
            const double step = base * 1e-6;
            (kind == 0 ? rp : hp)[j] += step;
            (kind == 0 ? rm : hm)[j] -= step;
            const mtdata p = eval(rp, hp), m = eval(rm, hm);
            for (size_t c = 0; c < T; ++c) {
                const double fdRho = (p[c].rhoComputed - m[c].rhoComputed) / (2 * step);
                const double fdPhi = (p[c].phaseComputed - m[c].phaseComputed) / (2 * step);
                // Relative agreement, with a floor at the differencing noise of the response.
                EXPECT_NEAR(d[kind][j][c], fdRho, 1e-5 * std::fabs(fdRho) + 1e-8 * p[c].rhoComputed / base)
                    << kind << " " << j << " " << c;
                EXPECT_NEAR(d[kind][j][T + c], fdPhi, 1e-5 * std::fabs(fdPhi) + 1e-8 * 45.0 / base)
                    << kind << " " << j << " " << c;
            }
        }
    }
    // d[1] has a row for the half-space, which has no thickness, so every entry in it is zero.
    for (double v : d[1][3]) EXPECT_EQ(v, 0.0);
    // Scaling: rho -> c rho, h -> sqrt(c) h leaves the response unchanged, so
    // sum_j rho_j d/drho_j + 0.5 sum_j h_j d/dh_j = rho_a (for rho_a) and 0 (for the phase).
    const mtdata f = eval(rho, h);
    for (size_t c = 0; c < T; ++c) {
        double sr = 0, sp = 0;
        for (size_t j = 0; j < rho.size(); ++j) sr += rho[j] * d[0][j][c], sp += rho[j] * d[0][j][T + c];
        for (size_t j = 0; j < h.size(); ++j) sr += 0.5 * h[j] * d[1][j][c], sp += 0.5 * h[j] * d[1][j][T + c];
        // This is a relative check, because rho_a spans orders of magnitude across the periods.
        EXPECT_NEAR(sr / f[c].rhoComputed, 1.0, 1e-9);
        EXPECT_NEAR(sp, 0.0, 1e-8);
    }
}

TEST(MtDerivatives, HalfSpace) {
    arararofdoubleM d;
    MtDerivatives({100}, {}, periods({1, 10}), d);
    // With T = 2, index 2 is the phase derivative at the first period, which is 0 for a
    // half-space. rho_a = rho gives the 1.
    EXPECT_NEAR(d[0][0][0], 1.0, 1e-12);
    EXPECT_NEAR(d[0][0][2], 0.0, 1e-12);
}

TEST(SortMtSamples, AscendingAndStable) {
    mtdata s = periods({1, 0.1, 0.01, 0.1});
    s[1].rhoObserved = 11;
    s[3].rhoObserved = 33;
    // Sorted periods read 0.01, 0.1, 0.1, 1; the two 0.1 samples keep their input order, 11 before
    // 33.
    SortMtSamples(s);
    EXPECT_EQ(s[0].period, 0.01);
    EXPECT_EQ(s[1].rhoObserved, 11);
    EXPECT_EQ(s[2].rhoObserved, 33);
    EXPECT_EQ(s[3].period, 1);
}

}  // namespace
}  // namespace quor
