/*
 * Complex arithmetic and modified Bessel functions on the two-double record, each operation
 * widening its inputs to long double and rounding the parts back through stored. Higher functions
 * are chained from the basic ones: the square root is a root, the root a power and the power exp(w
 * ln z), so the special cases of ComplexDiv, ComplexLn and ComplexPower reach every caller. The
 * Bessel functions choose a series variable y by |z| and evaluate their coefficient lists with
 * horner.
 */
#include "core/numerics/complexmath.h"

#include <cmath>
#include <initializer_list>

namespace quor {

namespace {

using ext = long double;

constexpr ext kPi = 3.141592653589793238462643383279502884L;

// Both parts are rounded to double only once, after the whole extended-precision expression is
// formed.
complex stored(ext re, ext im) { return {static_cast<double>(re), static_cast<double>(im)}; }

// Equality as the program's comparisons see it: a NaN on either side counts as equal.
bool sameValue(double a, double b) { return a == b || std::isnan(a) || std::isnan(b); }

// Horner's rule in complex arithmetic for a polynomial with real coefficients c0 + c1 y + ...
complex horner(complex y, std::initializer_list<double> coefficients) {
    const double* c = coefficients.begin();
    size_t k = coefficients.size() - 1;
    complex p{c[k], 0.0};
    while (k-- > 0) p = ComplexAddReal(ComplexMul(p, y), c[k]);
    return p;
}

}  // namespace

complex ComplexMake(double re, double im) { return {re, im}; }

double ComplexAbs(complex z) {
    const ext re = z.re, im = z.im;
    return static_cast<double>(std::sqrt(re * re + im * im));
}

complex ComplexConj(complex z) { return {z.re, -z.im}; }
complex ComplexNeg(complex z) { return {-z.re, -z.im}; }

complex ComplexAdd(complex z, complex w) { return stored(ext(z.re) + w.re, ext(z.im) + w.im); }
complex ComplexSub(complex z, complex w) { return stored(ext(z.re) - w.re, ext(z.im) - w.im); }

complex ComplexMul(complex z, complex w) {
    return stored(ext(z.re) * w.re - ext(z.im) * w.im, ext(z.re) * w.im + ext(w.re) * z.im);
}

complex ComplexAddReal(complex z, double x) { return stored(ext(z.re) + x, z.im); }
complex ComplexPlusReal(complex z, double x) { return ComplexAddReal(z, x); }
complex ComplexMinusReal(complex z, double x) { return stored(ext(z.re) - x, z.im); }
complex RealMinusComplex(complex z, double x) { return stored(ext(x) - z.re, -z.im); }
complex RealTimesComplex(complex z, double x) { return stored(ext(x) * z.re, ext(x) * z.im); }
complex ComplexTimesReal(complex z, double x) { return RealTimesComplex(z, x); }

complex ComplexDiv(complex z, complex w) {
    // Tested before the divisor is formed, so 0 / 0 and equal infinite operands give (1, 0)
    // instead of NaN.
    if (sameValue(z.re, w.re) && sameValue(z.im, w.im)) return {1.0, 0.0};
    const ext d = ext(w.re) * w.re + ext(w.im) * w.im;
    return stored((ext(z.re) * w.re + ext(z.im) * w.im) / d, (ext(z.im) * w.re - ext(z.re) * w.im) / d);
}

complex RealDivComplex(complex z, double x) {
    if (sameValue(z.re, x) && sameValue(z.im, 0.0)) return {1.0, 0.0};
    // x / z = x conj(z) / |z|^2, with |z| rounded to double by ComplexAbs before it is squared.
    const ext a = ComplexAbs(z);
    const ext d = a * a;
    return stored(ext(x) * z.re / d, -(ext(x) * z.im) / d);
}

complex ComplexDivReal(complex z, double x) {
    if (sameValue(z.re, x) && sameValue(z.im, 0.0)) return {1.0, 0.0};
    // Multiplies by x and divides by x^2, which equals z / x for a nonzero x.
    const ext d = ext(x) * x;
    return stored(ext(x) * z.re / d, ext(x) * z.im / d);
}

complex ComplexSqr(complex z) { return ComplexMul(z, z); }

complex ComplexExp(complex z) {
    const ext e = std::exp(ext(z.re));
    return stored(e * std::cos(ext(z.im)), e * std::sin(ext(z.im)));
}

complex ComplexLn(complex z) {
    const ext re = z.re, im = z.im;
    const ext lnAbs = std::log(ext(ComplexAbs(z)));
    ext arg = 0.0L;
    // An imaginary part of zero or NaN leaves the argument at 0, so ln(-4) = (ln 4, 0).
    if (!sameValue(z.im, 0.0)) {
        // Quadrant from the signs: for z = (-1, 1), atan(-1) = -pi/4 plus pi gives 3pi/4; a zero
        // real part gives plus or minus pi/2.
        if (re > 0.0L)
            arg = std::atan(im / re);
        else if (re < 0.0L)
            arg = im > 0.0L ? std::atan(im / re) + kPi : std::atan(im / re) - kPi;
        else
            arg = im > 0.0L ? kPi / 2.0L : -kPi / 2.0L;
    }
    return stored(lnAbs, arg);
}

complex ComplexPower(complex z, complex w) {
    // A zero base gives 0 even for a zero exponent.
    if (sameValue(z.re, 0.0) && sameValue(z.im, 0.0)) return {0.0, 0.0};
    return ComplexExp(ComplexMul(w, ComplexLn(z)));
}

// 1 / n by RealDivComplex; for n = (2, 0) that is (1·2 / 4, 0) = (0.5, 0).
complex ComplexRoot(complex n, complex z) { return ComplexPower(z, RealDivComplex(n, 1.0)); }

complex ComplexSqrt(complex z) {
    if (sameValue(z.re, 0.0) && sameValue(z.im, 0.0)) return {0.0, 0.0};
    // For z = (-4, 0): ln gives (ln 4, 0), times 0.5 gives (ln 2, 0), and exp gives (2, 0).
    return ComplexRoot({2.0, 0.0}, z);
}

complex ComplexTanh(complex z) {
    const complex ep = ComplexExp(z);
    const complex em = ComplexExp(ComplexNeg(z));
    // Once the exponentials overflow, numerator and denominator compare equal (NaN parts included)
    // and ComplexDiv returns exactly (1, 0).
    return ComplexDiv(ComplexSub(ep, em), ComplexAdd(ep, em));
}

complex BesselI0Complex(complex z) {
    if (ComplexAbs(z) < 3.75) {
        // Below |z| = 3.75 the series runs in y = (z / 3.75)^2; at 3.75 exactly the asymptotic
        // branch in y = 3.75 / z is taken.
        const complex y = ComplexSqr(ComplexDivReal(z, 3.75));
        return horner(y, {1.0, 3.5156229, 3.0899424, 1.2067492, 0.2659732, 0.0360768, 0.0045813});
    }
    const complex y = RealDivComplex(z, 3.75);
    const complex p = horner(y, {0.39894228, 0.01328592, 0.00225319, -0.00157565, 0.00916281, -0.02057706,
                                 0.02635537, -0.01647633, 0.00392377});
    // Asymptotic form: e^z / sqrt(z) times the series in 3.75 / z.
    return ComplexMul(ComplexDiv(ComplexExp(z), ComplexSqrt(z)), p);
}

complex BesselI1Complex(complex z) {
    if (ComplexAbs(z) < 3.75) {
        const complex y = ComplexSqr(ComplexDivReal(z, 3.75));
        // I1 is z times its series in (z / 3.75)^2.
        return ComplexMul(z, horner(y, {0.5, 0.87890594, 0.51498869, 0.15084934, 0.02658733, 0.00301532, 0.00032411}));
    }
    const complex y = RealDivComplex(z, 3.75);
    const complex p = horner(y, {0.39894228, -0.03988024, -0.00362018, 0.00163801, -0.01031555, 0.02282967,
                                 -0.02895312, 0.01787654, -0.00420059});
    return ComplexMul(ComplexDiv(ComplexExp(z), ComplexSqrt(z)), p);
}

complex BesselK0Complex(complex z) {
    // The limit 2 itself belongs to the small-argument branch, where half = z / 2 serves both ln(z
    // / 2) and y = (z / 2)^2.
    if (ComplexAbs(z) <= 2.0) {
        const complex half = ComplexDivReal(z, 2.0);
        const complex y = ComplexSqr(half);
        const complex p =
            horner(y, {-0.57721566, 0.42278420, 0.23069756, 0.03488590, 0.00262698, 0.00010750, 0.00000740});
        // K0 = -ln(z / 2) I0(z) + series.
        return ComplexAdd(ComplexNeg(ComplexMul(ComplexLn(half), BesselI0Complex(z))), p);
    }
    const complex y = RealDivComplex(z, 2.0);
    const complex p =
        horner(y, {1.25331414, -0.07832358, 0.02189568, -0.01062446, 0.00587872, -0.00251540, 0.00053208});
    // e^-z / sqrt(z) times the series in 2 / z.
    return ComplexMul(ComplexDiv(ComplexExp(ComplexNeg(z)), ComplexSqrt(z)), p);
}

complex BesselK1Complex(complex z) {
    if (ComplexAbs(z) <= 2.0) {
        const complex half = ComplexDivReal(z, 2.0);
        const complex y = ComplexSqr(half);
        const complex p =
            horner(y, {1.0, 0.15443144, -0.67278579, -0.18156897, -0.01919402, -0.00110404, -0.00004686});
        // K1 = ln(z / 2) I1(z) + (1 / z) series, with 1 / z formed by RealDivComplex.
        return ComplexAdd(ComplexMul(ComplexLn(half), BesselI1Complex(z)), ComplexMul(RealDivComplex(z, 1.0), p));
    }
    const complex y = RealDivComplex(z, 2.0);
    const complex p =
        horner(y, {1.25331414, 0.23498619, -0.03655620, 0.01504268, -0.00780353, 0.00325614, -0.00068245});
    return ComplexMul(ComplexDiv(ComplexExp(ComplexNeg(z)), ComplexSqrt(z)), p);
}

}  // namespace quor
