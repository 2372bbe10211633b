// Least-squares design of digital filters for Hankel transforms
//   F(r) = integral_0^inf f(lambda) J_nu(lambda r) d lambda,  nu = 0 or 1,
// evaluated as F(r_m) = sum_k W[m][k] f(lambda_k) on a logarithmic wavenumber grid. Every
// target distance gets its own row of weights, fitted so that the filter reproduces the
// exact transforms of a family of Gaussian-type test kernels; the fit uses a truncated-SVD
// pseudo-inverse that is cached per Bessel order.
#pragma once

#include <vector>

#include "core/numerics/arrays.h"

namespace quor {

// Square matrix in extended precision, row-major.
struct ExtendedMatrix {
    int order = 0;
    std::vector<long double> values;  // order * order
    long double& at(int i, int j) { return values[static_cast<size_t>(i) * order + j]; }
    long double at(int i, int j) const { return values[static_cast<size_t>(i) * order + j]; }
};

// Test kernels and their exact transforms (p > 0).
// J0: f(lambda) = (lambda/p) exp(-(lambda/p)^2),   F(r) = p exp(-r^2 p^2 / 4) / 2.
// J1: f(lambda) = (lambda/p)^2 exp(1 - (lambda/p)^2),   F(r) = r (p/2)^2 exp(1 - (r p / 2)^2).
long double J0TestFunction(long double lambda, long double p);
long double J0TestTransform(long double r, long double p);
long double J1TestFunction(long double lambda, long double p);
long double J1TestTransform(long double r, long double p);

// Builds the grid (count wavenumbers from lambdaMin to lambdaMax, evenly spaced in ln lambda,
// both ends included) and designs the weights for the targets: weights[m] is the row of count
// weights for targets[m]. kind 0 designs for J0, 1 for J1; another kind gives zero weights.
// The fit uses the first N grid values as test parameters; every caller passes N = count
// (anything else is rejected with std::invalid_argument).
void DesignHankelFilter(int kind, int count, int N, long double lambdaMin, long double lambdaMax,
                        const arofdoubleM& targets, arofdoubleM& grid, ararofdoubleM& weights);

// The design proper on a given grid, with the cached pseudo-inverse of the kind. A cached
// pseudo-inverse is reused whenever its order equals N, whatever grid it was built on: each
// caller ties its N to one grid.
void BuildFilterSystem(int kind, const arofdoubleM& grid, const arofdoubleM& targets, ararofdoubleM& weights, int N);

// Truncated pseudo-inverse V W^+ U^T of a square matrix: singular values below 1e-12 times the
// largest are dropped.
void PseudoInverseSvd(const ExtendedMatrix& a, ExtendedMatrix& result);

// Order of the cached pseudo-inverse of a kind (0 when none); for tests.
int CachedFilterOrder(int kind);
// How many pseudo-inverses have been computed so far; for tests.
long FilterCacheBuilds();

}  // namespace quor
