// Dense linear algebra for the parameter correlation analysis and a robust central value.
// Matrices are row-major (m[row][column]).
#pragma once

#include "core/numerics/arrays.h"

namespace quor {

// Singular value decomposition A = U W V^T of an m x n matrix with m >= n (Golub-Reinsch).
// a is overwritten by U (m x n); w gets the n singular values (not sorted; w[k] belongs to
// column k of U and V), v the n x n matrix V itself. At most 130 QR sweeps per singular value;
// when they are used up the values are kept as they stand, without a message.
// Throws std::out_of_range for ragged rows or m < n.
void SingularValueDecomposition(ararofdoubleM& a, arofdoubleM& w, ararofdoubleM& v);

// Regularised inverse V W^-1 U^T of a square matrix; singular values below 1e-8 of the largest
// are raised to that floor. a is not changed. Throws std::out_of_range for a non-square matrix.
ararofdoubleM SvdInverse(const ararofdoubleM& a);

// Eigenvalues d and eigenvectors (columns of v) of a symmetric matrix by cyclic Jacobi rotations.
// The elements of a above the diagonal are destroyed. After 50 sweeps without convergence the
// host shows "pause in routine JACOBI 50 iterations should not happen" and the last iterate is
// returned. Eigenvalues are not sorted. Orders above 101 are not supported (std::out_of_range).
void JacobiEigen(ararofdoubleM& a, arofdoubleM& d, ararofdoubleM& v, int& rotations);
// JacobiEigen on the caller's matrix, without the rotation count.
void EigenSystem(ararofdoubleM& a, arofdoubleM& d, ararofdoubleM& v);

// c[i][j] = v[i][j] / sqrt(v[i][i] v[j][j]); 1 on the diagonal, 0 where a variance is 0.
ararofdoubleM CovarianceToCorrelation(const ararofdoubleM& v);

// Central value that ignores outliers: the element farthest from the mean of the remaining ones
// is discarded one at a time. Marker elements and infinities are ignored; the marker when none
// is left.
double RobustMean(const arofdoubleM& values);

}  // namespace quor
