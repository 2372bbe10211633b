// Building blocks shared by the forward responses and their sensitivities (internal to
// modelling/): tables of the tanh of the layer thicknesses at a list of wavenumbers, the layer
// recursion and its derivatives run over all wavenumbers at once, and the filter sums of many
// separations.
//
// The loops over wavenumbers and separations work on several values side by side. Every value
// is still computed by exactly the operations of the plain one-at-a-time loop, in the same
// order (element-wise IEEE arithmetic, no reassociation, no fused multiply-add), so the results
// are the same bit for bit whichever vector width the processor offers.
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
    // Wavenumbers from which on every column is the same: the tanh is exactly 1 at every
    // boundary, the water row has one value and the wavenumbers are finite and positive. The
    // layer recursion gives the same numbers there, so it runs up to the first of them only.
    size_t distinct = 0;

    const double* row(size_t i) const { return values.data() + i * count; }
};

// The tables kept between calls.
enum SharedTable { DesignedTanh = 0, FixedTanh = 1, FixedTanh40 = 2 };
TanhTable& SharedTanhTable(int which);

// Makes the table current for the model's n - 1 thicknesses, the water state and the
// wavenumbers, with the tanh clamped at limit (each value equal to TanhClamp(lambda * h, limit)).
const TanhTable& Tanhs(TanhTable& table, int limit, const arofdoubleM& thicknesses, size_t n, const double* lambdas,
                       size_t count);

// The layer recursion (with the water layer) for every wavenumber of the table into out.
void LayerTransforms(const double* rho, size_t n, const TanhTable& table, double* out);

// Transform derivatives at every wavenumber of the table: rows[p * count + k] for the 2n - 1
// rows (resistivities, then thicknesses; row 0 less 1). The recursion runs without water; the
// water factor multiplies every row. With transform, the transform itself (water included, as
// LayerTransforms gives it) is stored there as well.
void DerivativeRows(const double* rho, size_t n, const TanhTable& table, const double* lambdas, double* rows,
                    double* transform = nullptr);

// out[i] = sum over k of w[k * m + i] * kernel[k] for i < m, each accumulated in k order.
void FilterSums(const double* w, size_t m, const double* kernel, size_t count, double* out);
// The same for several kernels: out[p * m + i] for kernels[p * count + k], p < rows.
void FilterSumsRows(const double* w, size_t m, const double* kernels, size_t rows, size_t count, double* out);

// Whether the processor runs the wide (four-value) loops, and a switch for the tests that
// compare the two widths; returns the previous setting. Off where the processor lacks them.
bool WideVectorsAvailable();
bool UseWideVectors(bool on);

// values[k] / 2 pi in place, each exactly static_cast<double>(values[k] / TwoPi) with the
// extended-precision TwoPi.
void DivideByTwoPi(double* values, size_t count);
// v[k] += a / r[k].
void AddQuotients(double* v, double a, const double* r, size_t count);

// The potential of every separation from its filter sum of the kernel T - rho0:
// (sum + rho0 / r) / 2 pi at extended precision, in place.
void PotentialsFromSums(double* sums, size_t m, double rho0);
// False for a spacing of the prepared direct-current geometry whose layout gives no response
// (UsableGeometricFactor false); true beyond the prepared spacings.
bool SpacingLayoutUsable(size_t j);
// |K * (V(AM) - V(AN) - V(BM) + V(BN))| per spacing with the pairs the geometry kind uses; the
// no-value marker where the layout gives no response.
void CombinePotentials(const double* v, arofdoubleM& apparent);

}  // namespace quor::detail
