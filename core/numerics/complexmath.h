// Complex arithmetic on the program's two-double record and the modified Bessel functions of a
// complex argument.
//
// These are not std::complex: a few operations have cases the frequency-domain responses rely
// on. A quotient of two equal operands is exactly (1, 0) (0 / 0 and equal infinities included);
// the logarithm of a negative real number is real (ln |x| + 0i), so its square root is the real
// sqrt(|x|); the square root and any power of 0 is 0. Every operation computes in extended
// precision and stores its parts as doubles; nothing raises: a zero divisor yields infinities or
// NaN, an exponential beyond the double range yields infinite parts.
#pragma once

#include "core/numerics/arrays.h"

namespace quor {

complex ComplexMake(double re, double im);
// sqrt(re^2 + im^2), without scaling.
double ComplexAbs(complex z);
complex ComplexConj(complex z);
complex ComplexNeg(complex z);
complex ComplexAdd(complex z, complex w);
complex ComplexSub(complex z, complex w);
complex ComplexMul(complex z, complex w);
// (z.re + x, z.im); the two names are the same operation.
complex ComplexAddReal(complex z, double x);
complex ComplexPlusReal(complex z, double x);
// (z.re - x, z.im)
complex ComplexMinusReal(complex z, double x);
// x - z
complex RealMinusComplex(complex z, double x);
// x z; the two names are the same operation.
complex RealTimesComplex(complex z, double x);
complex ComplexTimesReal(complex z, double x);
// z / w; exactly (1, 0) when z and w are equal (a NaN part compares equal).
complex ComplexDiv(complex z, complex w);
// x / z; exactly (1, 0) when z = (x, 0).
complex RealDivComplex(complex z, double x);
// z / x; exactly (1, 0) when z = (x, 0).
complex ComplexDivReal(complex z, double x);
complex ComplexSqr(complex z);
complex ComplexExp(complex z);
// (ln |z|, argument); the argument is 0 whenever z.im = 0, whatever the sign of z.re.
complex ComplexLn(complex z);
// z^w = exp(w ln z); (0, 0) for z = 0.
complex ComplexPower(complex z, complex w);
// z^(1 / n)
complex ComplexRoot(complex n, complex z);
// exp(0.5 ln z); (0, 0) for z = 0; the real sqrt(|x|) for a negative real x.
complex ComplexSqrt(complex z);
// (e^z - e^-z) / (e^z + e^-z); exactly (1, 0) once the exponentials overflow.
complex ComplexTanh(complex z);

// Modified Bessel functions I0, I1, K0, K1 by the polynomial approximations of Abramowitz and
// Stegun (9.8.1 to 9.8.8), the branch chosen by |z| (I: 3.75, K: 2).
complex BesselI0Complex(complex z);
complex BesselI1Complex(complex z);
complex BesselK0Complex(complex z);
complex BesselK1Complex(complex z);

}  // namespace quor
