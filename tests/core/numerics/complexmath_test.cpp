/*
 * Tests the complex arithmetic, logarithm, roots, powers, exponential, tanh and modified Bessel
 * routines of complexmath.h with GoogleTest. Results are checked bit-exactly where the arithmetic
 * is exact and with a tolerance relative to the expected modulus elsewhere. Zero, infinite and NaN
 * operands are exercised too, and no case expects an exception: division by zero and the logarithm
 * of zero return non-finite values instead. The Bessel checks compare against fixed reference
 * tables on and off the real axis and at the switch points between the series and asymptotic
 * branches.
 */
#include "core/numerics/complexmath.h"

#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

namespace quor {
namespace {

const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

// EXPECT_EQ compares doubles with ==, so -0.0 matches 0.0 and a NaN part never matches anything.
void expectExact(complex z, double re, double im) {
    EXPECT_EQ(z.re, re);
    EXPECT_EQ(z.im, im);
}

// Both parts share one tolerance scaled by the expected modulus. For an expected (0, e) with
// relTol 1e-15, each part may be off by about 2.7e-15. An expected value of 0 gives scale 0, which
// makes the check exact.
void expectNear(complex z, double re, double im, double relTol) {
    const double scale = std::hypot(re, im);
    EXPECT_NEAR(z.re, re, relTol * scale) << "re";
    EXPECT_NEAR(z.im, im, relTol * scale) << "im";
}

TEST(ComplexArithmetic, PlainOperations) {
    const complex z{1.5, -2}, w{-3, 0.5};
    expectExact(ComplexMake(1, 2), 1, 2);
    EXPECT_EQ(ComplexAbs({3, 4}), 5.0);
    // Squaring 1e200 would overflow to infinity, so only a modulus computed without forming the
    // squares can equal the rounded product sqrt(2) * 1e200.
    EXPECT_EQ(ComplexAbs({1e200, 1e200}), std::sqrt(2.0) * 1e200);  // no overflow of the squares
    expectExact(ComplexConj(z), 1.5, 2);
    expectExact(ComplexNeg(z), -1.5, 2);
    expectExact(ComplexAdd(z, w), -1.5, -1.5);
    expectExact(ComplexSub(z, w), 4.5, -2.5);
    // (1.5 - 2i)(-3 + 0.5i) = -4.5 + 0.75i + 6i + 1 = -3.5 + 6.75i, and every step is exact in
    // binary.
    expectExact(ComplexMul(z, w), -3.5, 6.75);
    expectExact(ComplexSqr({1, 2}), -3, 4);
    expectExact(ComplexAddReal(z, 2), 3.5, -2);
    expectExact(ComplexPlusReal(z, 2), 3.5, -2);
    expectExact(ComplexMinusReal(z, 2), -0.5, -2);
    // The real argument comes second but is the minuend: 2 - (1.5 - 2i) = 0.5 + 2i.
    expectExact(RealMinusComplex(z, 2), 0.5, 2);
    expectExact(RealTimesComplex(z, 2), 3, -4);
    expectExact(ComplexTimesReal(z, 2), 3, -4);
}

TEST(ComplexDivision, EqualOperandsGiveExactlyOne) {
    // Equal operands give exactly 1 + 0i, even for 0/0 and Inf/Inf, which plain division would
    // turn into NaN.
    expectExact(ComplexDiv({0, 0}, {0, 0}), 1, 0);
    expectExact(ComplexDiv({2, 3}, {2, 3}), 1, 0);
    expectExact(ComplexDiv({Inf, -Inf}, {Inf, -Inf}), 1, 0);
    expectExact(ComplexDiv({NaN, 1}, {5, 1}), 1, 0);  // a NaN pair compares equal
    expectExact(RealDivComplex({5, 0}, 5), 1, 0);
    expectExact(ComplexDivReal({5, 0}, 5), 1, 0);
    // The real argument is the dividend (see the 5 / (3 + 4i) case below), so this is 0 / 0, which
    // the equal-operand rule also turns into 1.
    expectExact(RealDivComplex({0, 0}, 0), 1, 0);
}

TEST(ComplexDivision, OrdinaryQuotients) {
    // (1 + 2i)(3 - 4i) / 25 = (11 + 2i) / 25 = 0.44 + 0.08i.
    expectNear(ComplexDiv({1, 2}, {3, 4}), 0.44, 0.08, 1e-15);
    expectNear(RealDivComplex({3, 4}, 5), 0.6, -0.8, 1e-15);
    expectNear(ComplexDivReal({3, 4}, 2), 1.5, 2.0, 1e-15);
    // Only the real part is required to be non-finite; the imaginary part may be infinite or NaN.
    const complex byZero = ComplexDiv({1, 0}, {0, 0});
    EXPECT_FALSE(std::isfinite(byZero.re));  // no error: infinities or NaN
    const complex realByZero = ComplexDivReal({1, 1}, 0);
    EXPECT_FALSE(std::isfinite(realByZero.re));
}

TEST(ComplexLn, RealNegativeArgumentsStayReal) {
    // With a zero imaginary part, a negative real argument gives a real logarithm (ln 1 = 0)
    // rather than adding i*pi.
    expectExact(ComplexLn({-1, 0}), 0, 0);
    // Any nonzero imaginary part, however tiny, gives the principal branch with an imaginary part
    // of exactly +pi or -pi.
    EXPECT_EQ(ComplexLn({-1, 1e-300}).im, std::numbers::pi);
    EXPECT_EQ(ComplexLn({-1, -1e-300}).im, -std::numbers::pi);
    expectNear(ComplexLn({-std::exp(2.0), 0}), 2, 0, 1e-15);
    EXPECT_DOUBLE_EQ(ComplexLn({0, 3}).im, std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(ComplexLn({0, -3}).im, -std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(ComplexLn({1, 1}).im, std::numbers::pi / 4);
    EXPECT_DOUBLE_EQ(ComplexLn({-1, 1}).im, 3 * std::numbers::pi / 4);
    EXPECT_DOUBLE_EQ(ComplexLn({-1, -1}).im, -3 * std::numbers::pi / 4);
    EXPECT_DOUBLE_EQ(ComplexLn({1, 1}).re, 0.5 * std::log(2.0));
    // ln 0 is -Inf + 0i, not an error.
    const complex zero = ComplexLn({0, 0});
    EXPECT_TRUE(std::isinf(zero.re) && zero.re < 0);
    EXPECT_EQ(zero.im, 0.0);
}

TEST(ComplexRoots, SquareRootAndPowers) {
    // Like ComplexLn, a negative real argument with zero imaginary part gives the real result 2 +
    // 0i.
    const complex r = ComplexSqrt({-4, 0});
    EXPECT_NEAR(r.re, 2.0, 1e-15);
    EXPECT_EQ(r.im, 0.0);
    // (1 + i)^2 = 2i.
    expectNear(ComplexSqrt({0, 2}), 1, 1, 1e-15);
    expectExact(ComplexSqrt({0, 0}), 0, 0);
    // (1 - 2i)^2 = -3 - 4i, and the principal root is the one with a nonnegative real part.
    expectNear(ComplexSqrt({-3, -4}), 1, -2, 1e-15);  // principal root, real part >= 0
    expectNear(ComplexSqrt({9, 0}), 3, 0, 1e-15);
    // A zero base gives exactly 0 for every exponent tried, including a zero and a NaN exponent.
    for (const complex w : {complex{2, 0}, complex{-1, 3}, complex{0, 0}, complex{NaN, 1}})
        expectExact(ComplexPower({0, 0}, w), 0, 0);
    expectNear(ComplexPower({2, 0}, {10, 0}), 1024, 0, 1e-14);
    // The first argument is the order of the root: the cube root of 8 is 2.
    expectNear(ComplexRoot({3, 0}, {8, 0}), 2, 0, 1e-15);
    // i^i = e^(-pi/2)
    expectNear(ComplexPower({0, 1}, {0, 1}), std::exp(-std::numbers::pi / 2), 0, 1e-15);
}

TEST(ComplexExpAndTanh, OverflowLimit) {
    // e^(1 + i*pi/2) = e*i. The stray real part, about e*cos(pi/2), is near 1.7e-16, which lies
    // inside 1e-15 * e.
    expectNear(ComplexExp({1, std::numbers::pi / 2}), 0, std::exp(1.0), 1e-15);
    // exp(800) overflows, as the last check shows. The exact 1 + 0i at 800, even with imaginary
    // part 3, shows tanh is not formed as a ratio of overflowed exponentials.
    expectExact(ComplexTanh({800, 0}), 1, 0);
    expectExact(ComplexTanh({800, 3}), 1, 0);
    expectExact(ComplexTanh({20, 0}), 1, 0);
    expectNear(ComplexTanh({0.5, 0}), std::tanh(0.5), 0, 1e-15);
    // tanh(x + iy) = (sinh 2x + i sin 2y) / (cosh 2x + cos 2y)
    const double x = 0.3, y = 1.1, den = std::cosh(2 * x) + std::cos(2 * y);
    // The tolerance is looser here than for tanh(0.5) because the reference is itself built from
    // four rounded library calls.
    expectNear(ComplexTanh({x, y}), std::sinh(2 * x) / den, std::sin(2 * y) / den, 1e-14);
    const complex e = ComplexExp({800, 0});
    EXPECT_TRUE(std::isinf(e.re));
}

// One real argument together with its reference values of I0, I1, K0 and K1.
struct RealBesselCase {
    double x, i0, i1, k0, k1;  // reference values of the exact functions
};

// On the real axis the published approximations are good to about 2e-7 of the (scaled)
// functions; both branches of every function are visited (I: 3.75, K: 2).
TEST(Bessel, RealAxisWithinThePublishedAccuracy) {
    const RealBesselCase cases[] = {
        {0.3, 1.022626879351597, 0.15169384000359276, 1.3724600605442974, 3.055992033457325},
        {1, 1.2660658777520084, 0.565159103992485, 0.42102443824070834, 0.6019072301972346},
        {2, 2.2795853023360673, 1.590636854637329, 0.11389387274953344, 0.13986588181652243},
        {2.5, 3.289839144050123, 2.5167162452886984, 0.06234755320036619, 0.07389081634774707},
        {3.7, 8.738617524169397, 7.435745796535337, 0.01563065992162666, 0.01762803510222326},
        {3.8, 9.516888026098956, 8.140424578907954, 0.013965884534245621, 0.015705729078473497},
        {6, 67.23440697647797, 61.341936777640235, 0.0012439943280131232, 0.001343919717735509},
        {12, 18948.925349296307, 18141.348781638833, 2.2008253973114916e-06, 2.290757464767188e-06},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // Because the expected imaginary part is 0, expectNear makes this a relative error bound
        // of 5e-7 on each real value.
        const double tol = 5e-7;
        expectNear(BesselI0Complex({c.x, 0}), c.i0, 0, tol);
        expectNear(BesselI1Complex({c.x, 0}), c.i1, 0, tol);
        expectNear(BesselK0Complex({c.x, 0}), c.k0, 0, tol);
        expectNear(BesselK1Complex({c.x, 0}), c.k1, 0, tol);
        // Only K0 is required to have an exactly zero imaginary part on the positive real axis.
        EXPECT_EQ(BesselK0Complex({c.x, 0}).im, 0.0);
    }
}

struct BesselCase {
    complex z;
    complex i0, i1, k0, k1;  // reference values of the exact functions
    // The tolerance is per case and relative to the modulus of each reference value.
    double tolerance;        // the real-axis fits lose accuracy away from the axis
};

// A parameterised fixture that runs the same four comparisons for every BesselCase.
class BesselTable : public ::testing::TestWithParam<BesselCase> {};

TEST_P(BesselTable, AgreesWithReferenceValues) {
    const auto& c = GetParam();
    expectNear(BesselI0Complex(c.z), c.i0.re, c.i0.im, c.tolerance);
    expectNear(BesselI1Complex(c.z), c.i1.re, c.i1.im, c.tolerance);
    expectNear(BesselK0Complex(c.z), c.k0.re, c.k0.im, c.tolerance);
    expectNear(BesselK1Complex(c.z), c.k1.re, c.k1.im, c.tolerance);
}

// For z = i the references follow I0(i) = J0(1) and I1(i) = i*J1(1), which is why one part of each
// is exactly 0.
INSTANTIATE_TEST_SUITE_P(
    Values, BesselTable,
    ::testing::Values(
        BesselCase{{1, 1}, {0.9376084768060293, 0.4965299476091221}, {0.3650280288270878, 0.6141603349229036},
                   {0.08019772694651782, -0.3572774592853302}, {0.02456830552374035, -0.4597194738011894}, 1e-5},
        BesselCase{{0.5, -1.5}, {0.5295140485479566, -0.2874548129590187}, {0.07156067792685297, -0.6092029285897648},
                   {-0.27722124115488755, 0.5140435958824994}, {-0.4483717061378904, 0.501297549365813}, 2e-5},
        BesselCase{{0, 1}, {0.7651976865579666, 0}, {0, 0.4400505857449335}, {-0.138633715204054, -1.2019697153172064},
                   {-0.6912298436920843, -1.2271262301435715}, 2e-6},
        BesselCase{{6, 2}, {-16.839902601937695, 63.091167098963034}, {-17.26294430589391, 57.72105590199767},
                   {-0.0006698162415647759, -0.0010121679665081882}, {-0.0007422728590796831, -0.0010700989726943825},
                   1e-4}),
    [](const ::testing::TestParamInfo<BesselCase>& info) { return "case" + std::to_string(info.index); });

TEST(Bessel, BranchPointsOfK0) {
    // |z| = 2 takes the series, just above it the asymptotic form; both approximate K0(2).
    const complex series = BesselK0Complex({2, 0});
    // This argument sits just above 2, so it takes the asymptotic branch while the previous call
    // takes the series.
    const complex asymptotic = BesselK0Complex({2.000001, 0});
    EXPECT_NEAR(series.re, 0.11389, 1e-5);
    EXPECT_NEAR(asymptotic.re, 0.11389, 1e-5);
    EXPECT_EQ(series.im, 0.0);
    // The series at exactly 2: ln(z / 2) is exactly 0 there, so K0 is the bare polynomial.
    const double p = -0.57721566 + 0.42278420 + 0.23069756 + 0.03488590 + 0.00262698 + 0.00010750 + 0.00000740;
    EXPECT_NEAR(series.re, p, 1e-15);
    // I0 switches at 3.75.
    EXPECT_NEAR(BesselI0Complex({3.75, 0}).re, BesselI0Complex({3.7499999, 0}).re, 1e-5);
}

TEST(Bessel, AtZero) {
    // These are exact values at z = 0, compared bit for bit.
    expectExact(BesselI0Complex({0, 0}), 1, 0);
    expectExact(BesselI1Complex({0, 0}), 0, 0);
    EXPECT_FALSE(std::isfinite(BesselK0Complex({0, 0}).re));  // logarithmic singularity, no error
}

}  // namespace
}  // namespace quor
