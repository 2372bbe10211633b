/*
 * Designs Hankel-transform filter weights by least squares. DesignHankelFilter lays a log-spaced
 * wavenumber grid, and BuildFilterSystem builds a square design matrix of test kernels.
 * PseudoInverseSvd inverts that matrix, and each target's exact test transforms times the inverse
 * give that target's row of weights. The inverse is cached per Bessel order and reused whenever
 * its order matches N, and a counter records each rebuild.
 */
#include "modelling/hankelfilter.h"

#include <cmath>
#include <stdexcept>

#include <libalglib/linalg.h>

namespace quor {

namespace {

// One cached pseudo-inverse of the design matrix per Bessel order.
ExtendedMatrix filterCache[2];
long cacheBuilds = 0;

// Any kind other than 0 selects J1; BuildFilterSystem only gets here with 0 or 1.
long double TestFunction(int kind, long double lambda, long double p) {
    return kind == 0 ? J0TestFunction(lambda, p) : J1TestFunction(lambda, p);
}

long double TestTransform(int kind, long double r, long double p) {
    return kind == 0 ? J0TestTransform(r, p) : J1TestTransform(r, p);
}

}  // namespace

long double J0TestFunction(long double lambda, long double p) {
    const long double x = lambda / p;
    return x * std::exp(-x * x);
}

long double J0TestTransform(long double r, long double p) { return p * std::exp(-r * r * p * p / 4) / 2; }

long double J1TestFunction(long double lambda, long double p) {
    const long double x = lambda / p;
    return x * x * std::exp(1 - x * x);
}

long double J1TestTransform(long double r, long double p) {
    const long double h = r * p / 2;
    return r * (p / 2) * (p / 2) * std::exp(1 - h * h);
}

void PseudoInverseSvd(const ExtendedMatrix& a, ExtendedMatrix& result) {
    const int n = a.order;
    result.order = n;
    result.values.assign(static_cast<size_t>(n) * n, 0.0L);
    if (n == 0) return;
    alglib::real_2d_array m;
    m.setlength(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) m(i, j) = static_cast<double>(a.at(i, j));
    alglib::real_1d_array w;
    alglib::real_2d_array u, vt;
    // The SVD runs in double, so the extended-precision entries are rounded before decomposition;
    // w, U and V^T come back for the reconstruction below.
    alglib::rmatrixsvd(m, n, n, 1, 1, 2, w, u, vt);

    double wmax = 0.0;
    for (int k = 0; k < n; ++k)
        if (w[k] > wmax) wmax = w[k];
    std::vector<long double> inv(n, 0.0L);
    for (int k = 0; k < n; ++k)
        if (w[k] >= 1e-12 * wmax && w[k] > 0.0) inv[k] = 1.0L / w[k];

    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            long double s = 0.0L;
            for (int k = 0; k < n; ++k)
                if (inv[k] != 0.0L) s += static_cast<long double>(vt(k, i)) * inv[k] * u(j, k);
            result.at(i, j) = s;
        }
}

void BuildFilterSystem(int kind, const arofdoubleM& grid, const arofdoubleM& targets, ararofdoubleM& weights, int N) {
    const int count = static_cast<int>(grid.size());
    weights.assign(targets.size(), arofdoubleM(grid.size(), 0.0));
    if (kind != 0 && kind != 1) return;
    // The design matrix is count x N and is inverted as a square matrix.
    if (N != count) throw std::invalid_argument("Hankel filter design needs as many test kernels as wavenumbers");

    ExtendedMatrix& inverse = filterCache[kind];
    // The cache is keyed by order alone, so a different grid of the same size reuses the old
    // inverse.
    if (inverse.order != N || N == 0) {
        ExtendedMatrix a;
        a.order = N;
        a.values.resize(static_cast<size_t>(N) * N);
        for (int i = 0; i < count; ++i)
            for (int j = 0; j < N; ++j) a.at(i, j) = TestFunction(kind, grid[i], grid[j]);
        PseudoInverseSvd(a, inverse);
        ++cacheBuilds;
    }

    std::vector<long double> b(N);
    for (size_t m = 0; m < targets.size(); ++m) {
        for (int j = 0; j < N; ++j) b[j] = TestTransform(kind, targets[m], grid[j]);
        for (int k = 0; k < count; ++k) {
            long double s = 0.0L;
            // The weight row is b A^+, the least-squares solution of W A = b, so the filter
            // applied to each test kernel reproduces its exact transform at targets[m].
            for (int j = 0; j < N; ++j) s += b[j] * inverse.at(j, k);
            weights[m][k] = static_cast<double>(s);
        }
    }
}

void DesignHankelFilter(int kind, int count, int N, long double lambdaMin, long double lambdaMax,
                        const arofdoubleM& targets, arofdoubleM& grid, ararofdoubleM& weights) {
    // Written as negations so NaN bounds are rejected too.
    if (count < 2 || !(lambdaMin > 0) || !(lambdaMax > lambdaMin))
        throw std::invalid_argument("Hankel filter design needs at least two wavenumbers in an ascending positive range");
    grid.resize(count);
    const long double lnMin = std::log(lambdaMin);
    const long double lnRatio = std::log(lambdaMax / lambdaMin);
    for (int k = 0; k < count; ++k)
        grid[k] = static_cast<double>(std::exp(lnMin + lnRatio * k / (count - 1)));
    BuildFilterSystem(kind, grid, targets, weights, N);
}

int CachedFilterOrder(int kind) { return (kind == 0 || kind == 1) ? filterCache[kind].order : 0; }
long FilterCacheBuilds() { return cacheBuilds; }

}  // namespace quor
