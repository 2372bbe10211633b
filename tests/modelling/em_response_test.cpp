#include "modelling/emresponse.h"

#include <cmath>
#include <complex>
#include <numbers>

#include <gtest/gtest.h>

namespace quor {
namespace {

using Cx = std::complex<double>;
constexpr double kMu0 = 4.0e-7 * std::numbers::pi;
constexpr double kEuler = 0.57721566490153286;

// Modified Bessel functions of a complex argument by their power series (|z| up to about 8).
Cx besselI(int n, Cx z) {
    Cx term = std::pow(z / 2.0, n);
    for (int i = 2; i <= n; ++i) term /= double(i);
    Cx sum = 0.0;
    for (int k = 0; k < 100; ++k) {
        sum += term;
        term *= (z * z / 4.0) / (double(k + 1) * double(k + 1 + n));
    }
    return sum;
}

Cx besselK0(Cx z) {
    Cx sum = 0.0, term = 1.0;
    double harmonic = 0.0;
    for (int k = 0; k < 100; ++k) {
        sum += term * harmonic;
        term *= (z * z / 4.0) / double((k + 1) * (k + 1));
        harmonic += 1.0 / (k + 1);
    }
    return -(std::log(z / 2.0) + kEuler) * besselI(0, z) + sum;
}

Cx besselK1(Cx z) {
    Cx sum = 0.0, term = 1.0;
    double harmonic = 0.0;
    for (int k = 0; k < 100; ++k) {
        const double psi1 = -kEuler + harmonic;
        const double psi2 = psi1 + 1.0 / (k + 1);
        sum += (psi1 + psi2) * term;
        term *= (z * z / 4.0) / double((k + 1) * (k + 2));
        harmonic += 1.0 / (k + 1);
    }
    return 1.0 / z + std::log(z / 2.0) * besselI(1, z) - (z / 4.0) * sum;
}

Cx besselK2(Cx z) { return besselK0(z) + 2.0 / z * besselK1(z); }

// Closed-form fields of a vertical magnetic dipole on the surface of a uniform half-space
// (receiver on the surface, quasi-static), scaled like the program's kernels: the transforms
// of lambda^3/(u + lambda) (J0) and -lambda^2 u/(u + lambda) (J1), u^2 = lambda^2 + i omega mu0 / rho.
struct Fields {
    Cx hz, hr;
};
Fields halfSpaceFields(double rho, double f, double r) {
    const double omega = 2.0 * std::numbers::pi * f;
    const Cx k2(0.0, -omega * kMu0 / rho);
    Cx k = std::sqrt(k2);
    if (k.imag() > 0.0) k = -k;
    const Cx i(0.0, 1.0);
    // Hz tends to the static -1/(2 r^3) as k goes to 0.
    const Cx hz = 1.0 / (k2 * std::pow(r, 5)) *
                  (9.0 - (9.0 + 9.0 * i * k * r - 4.0 * k2 * r * r - i * k * k2 * r * r * r) * std::exp(-i * k * r));
    const Cx z = i * k * r / 2.0;
    const Cx hr = (k2 / (2.0 * r)) * (besselI(1, z) * besselK1(z) - besselI(2, z) * besselK2(z));
    return {hz, hr};
}

TEST(EmResponse, ClosedFormTendsToTheStaticField) {
    const double r = 50.0;
    const Fields slow = halfSpaceFields(1e6, 1e-3, r);
    EXPECT_NEAR(slow.hz.real(), -1.0 / (2 * r * r * r), 1e-6 / (r * r * r));
}

TEST(EmResponse, HalfSpaceFieldsMatchTheClosedForm) {
    const arofdoubleM r = {25, 50, 100, 200, 400};
    for (double rho : {10.0, 100.0, 1000.0}) {
        for (double f : {100.0, 1000.0}) {
            arofdoubleM result;
            LayeredEmResponse(r, {rho}, {}, f, 0.0, result);
            for (size_t m = 0; m < r.size(); ++m) {
                SCOPED_TRACE(testing::Message() << "rho " << rho << " f " << f << " r " << r[m]);
                const Fields exact = halfSpaceFields(rho, f, r[m]);
                const EmFields& got = LastEmFields()[m];
                // Where the earth's field nearly cancels the primary field the sum keeps the
                // filter's error relative to the primary field.
                const double primary = 1.0 / (2.0 * r[m] * r[m] * r[m]);
                const double zTol = 1e-4 * (std::abs(exact.hz) + primary);
                EXPECT_NEAR(got.hz.re, exact.hz.real(), zTol);
                EXPECT_NEAR(got.hz.im, exact.hz.imag(), zTol);
                EXPECT_NEAR(got.hr.re, exact.hr.real(), 1e-4 * std::abs(exact.hr));
                EXPECT_NEAR(got.hr.im, exact.hr.imag(), 1e-4 * std::abs(exact.hr));
                const double ratio = std::abs(exact.hz) / std::abs(exact.hr);
                EXPECT_NEAR(LastEmRatios()[m], ratio, 1e-3 * ratio);
            }
        }
    }
}

TEST(EmResponse, HalfSpaceResistivityComesBackWithinOnePercent) {
    const arofdoubleM r = {25, 35, 50, 70, 100, 140, 200, 280, 400};
    for (double rho : {10.0, 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0}) {
        for (double f : {100.0, 200.0, 500.0, 1000.0}) {
            arofdoubleM result;
            LayeredEmResponse(r, {rho}, {}, f, 0.0, result);
            for (size_t m = 0; m < r.size(); ++m)
                EXPECT_NEAR(result[m], rho, 0.01 * rho) << "rho " << rho << " f " << f << " r " << r[m];
        }
    }
}

TEST(EmResponse, RatioConversion) {
    EXPECT_EQ(HzHrRatioToResistivity(123456789.0, 100.0, 1000.0), 123456789.0);
    EXPECT_NEAR(HzHrRatioToResistivity(1.0, 1000.0, 1.0), 0.52013, 1e-12);
    // The linear piece below 0.199 lies about five times above the quadratic just above it.
    const double below = HzHrRatioToResistivity(0.1988, 1000.0, 1.0);
    const double above = HzHrRatioToResistivity(0.1990, 1000.0, 1.0);
    EXPECT_NEAR(below / above, 5.0, 0.1);
    // The derivative of every piece agrees with a central difference inside it.
    for (double x : {0.1, 0.22, 0.3, 0.5, 1.5, 4.0}) {
        const double dx = 1e-6;
        const double numeric =
            (HzHrRatioToResistivity(x + dx, 200.0, 500.0) - HzHrRatioToResistivity(x - dx, 200.0, 500.0)) / (2 * dx);
        EXPECT_NEAR(HzHrRatioToResistivityDerivative(x, 1.0, 200.0, 500.0), numeric, 1e-5 * std::abs(numeric) + 1e-9)
            << x;
        EXPECT_DOUBLE_EQ(HzHrRatioToResistivityDerivative(x, 2.5, 200.0, 500.0),
                         2.5 * HzHrRatioToResistivityDerivative(x, 1.0, 200.0, 500.0));
    }
}

TEST(EmResponse, FiltersDesignedOnceForTheSameSeparations) {
    const arofdoubleM r = {30, 60, 120};
    emFiltersPending = true;
    arofdoubleM first, second, other;
    LayeredEmResponse(r, {50, 200}, {20}, 500.0, 0.0, first);
    const long designs = EmFilterDesignCount();
    EXPECT_FALSE(emFiltersPending);
    LayeredEmResponse(r, {50, 200}, {20}, 500.0, 0.0, second);
    EXPECT_EQ(EmFilterDesignCount(), designs);
    EXPECT_EQ(first, second);
    // Other separations get filters of their own, and the same answer as in a call of their own.
    LayeredEmResponse({60}, {50, 200}, {20}, 500.0, 0.0, other);
    EXPECT_EQ(EmFilterDesignCount(), designs + 1);
    EXPECT_NEAR(other[0], first[1], 1e-9 * first[1]);
    // The re-arm flag forces a new design.
    emFiltersPending = true;
    LayeredEmResponse({60}, {50, 200}, {20}, 500.0, 0.0, other);
    EXPECT_EQ(EmFilterDesignCount(), designs + 2);
}

TEST(EmResponse, LayeredEarthBetweenItsLayersAndHeightMatters) {
    const arofdoubleM r = {25, 50, 100, 200, 400};
    arofdoubleM layered, thinTop, thickTop, raised;
    // A conductive cover over a resistive basement: small separations see the cover, large
    // separations more of the basement.
    LayeredEmResponse(r, {20, 500}, {30}, 1000.0, 0.0, layered);
    for (double v : layered) {
        EXPECT_GT(v, 20 * 0.95);
        EXPECT_LT(v, 500);
    }
    EXPECT_NEAR(layered[0], 20, 20 * 0.05);
    EXPECT_GT(layered[4], layered[0] * 1.3);
    // A layer as resistive as the half-space changes nothing.
    arofdoubleM uniform, split;
    LayeredEmResponse(r, {100}, {}, 1000.0, 0.0, uniform);
    LayeredEmResponse(r, {100, 100, 100}, {10, 40}, 1000.0, 0.0, split);
    for (size_t m = 0; m < r.size(); ++m) EXPECT_NEAR(split[m], uniform[m], 1e-9 * uniform[m]);
    // Coils above the ground differ from coils on it.
    LayeredEmResponse(r, {100}, {}, 1000.0, 20.0, raised);
    EXPECT_GT(std::abs(raised[2] - uniform[2]), 0.01 * uniform[2]);
    LayeredEmResponse(r, {100}, {}, 1000.0, 1e-9, raised);
    for (size_t m = 0; m < r.size(); ++m) EXPECT_NEAR(raised[m], uniform[m], 1e-6 * uniform[m]);
}

TEST(EmResponse, DerivativesAgreeWithFiniteDifferences) {
    const arofdoubleM r = {25, 50, 100, 200, 400};
    struct Case {
        arofdoubleM rho, thick;
        double f, h;
    };
    const Case cases[] = {
        {{100}, {}, 1000.0, 0.0},
        {{30, 300}, {40}, 500.0, 0.0},
        {{200, 20, 1000}, {15, 60}, 1000.0, 0.0},
        {{50, 500}, {25}, 800.0, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layers " << c.rho.size() << " h " << c.h);
        arofdoubleM base;
        LayeredEmResponse(r, c.rho, c.thick, c.f, c.h, base);
        ararofdoubleM D;
        LayeredEmResponseDerivatives(r, c.rho, c.thick, D, c.f);
        const size_t n = c.rho.size();
        ASSERT_EQ(D.size(), 2 * n - 1);
        for (size_t row = 0; row < D.size(); ++row) {
            arofdoubleM rho = c.rho, thick = c.thick;
            double& p = row < n ? rho[row] : thick[row - n];
            const double step = p * 1e-5;
            const double p0 = p;
            arofdoubleM plus, minus;
            p = p0 + step;
            LayeredEmResponse(r, rho, thick, c.f, c.h, plus);
            p = p0 - step;
            LayeredEmResponse(r, rho, thick, c.f, c.h, minus);
            ASSERT_EQ(D[row].size(), r.size());
            for (size_t m = 0; m < r.size(); ++m) {
                const double numeric = (plus[m] - minus[m]) / (2 * step);
                EXPECT_NEAR(D[row][m], numeric, 1e-4 * std::abs(numeric) + 1e-7 * base[m] / p0)
                    << "row " << row << " r " << r[m];
            }
        }
    }
}

TEST(EmResponse, RejectsMissingThicknesses) {
    arofdoubleM result;
    EXPECT_THROW(LayeredEmResponse({50}, {10, 100, 1000}, {5}, 100.0, 0.0, result), std::invalid_argument);
    EXPECT_THROW(LayeredEmResponse({50}, {}, {}, 100.0, 0.0, result), std::invalid_argument);
}

}  // namespace
}  // namespace quor
