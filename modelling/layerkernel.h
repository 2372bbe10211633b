// Building blocks shared by the forward responses and their sensitivities (internal to
// modelling/): tables of the tanh of the layer thicknesses at a list of wavenumbers, the layer
// recursion run over all wavenumbers at once, and the filter sums of many separations.
#pragma once

#include <cstddef>

#include "core/numerics/arrays.h"

namespace quor::detail {

// The tanh values of a model's thicknesses (and of the water depth) at a list of wavenumbers,
// kept while the thicknesses, the water and the wavenumbers stay the same: the model with
// perturbed resistivities of the chargeability, and the sensitivities, reuse them.
struct TanhTable {
    int limit = 0;
    arofdoubleM lambdas;
    arofdoubleM thicknesses;  // the n - 1 used
    double waterDepth = 0.0;  // 0 when the water term is off
    arofdoubleM values;       // [boundary i][wavenumber k], then the water row
    size_t count = 0;

    const double* row(size_t i) const { return values.data() + i * count; }
};

// The tables kept between calls.
enum SharedTable { DesignedTanh = 0, FixedTanh = 1, FixedTanh40 = 2 };
TanhTable& SharedTanhTable(int which);

// Makes the table current for the model's n - 1 thicknesses, the water state and the
// wavenumbers, with the tanh clamped at limit.
const TanhTable& Tanhs(TanhTable& table, int limit, const arofdoubleM& thicknesses, size_t n, const double* lambdas,
                       size_t count);

// The layer recursion (with the water layer) for every wavenumber of the table into out.
void LayerTransforms(const double* rho, size_t n, const TanhTable& table, double* out);

// out[i] = sum over k of w[k * m + i] * kernel[k] for i < m, each accumulated in k order.
void FilterSums(const double* w, size_t m, const double* kernel, size_t count, double* out);

}  // namespace quor::detail
