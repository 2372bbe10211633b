// Sensitivities of the VES response: the partial derivatives of the apparent resistivity and
// chargeability of every spacing with respect to the layer resistivities, chargeabilities and
// thicknesses, from analytic derivatives of the filter sums (the layer recursion is
// differentiated once per wavenumber, all parameters together by chain products).
#pragma once

#include "core/numerics/arrays.h"

namespace quor {

// The Jacobian [parameter row][data column] of a model of n layers over m spacings.
// Rows: resistivities 0..n-1, then (with chargeability) chargeabilities n..2n-1, then the
// thicknesses. Columns: the apparent resistivities of the spacings, then (with chargeability)
// their apparent chargeabilities. Resistivity columns hold derivatives divided by the apparent
// resistivity; chargeability columns derivatives of log10(shift + |apparent chargeability|).
// The chargeability columns follow the chain rule through the perturbed model
// rho*_i = rho_i / (1 - eta_i / 100) and eta_a = 100 (rho*_a - rho_a) / rho*_a.
// The filter follows highContrast as the last ComputeVesResponse left it.
void ComputeVesResponseJacobian(const arofdoubleM& resistivities, const arofdoubleM& chargeabilities,
                                const arofdoubleM& thicknesses, bool withChargeability, double shift,
                                ararofdoubleM& jacobian);

// d(apparent resistivity of spacing j) / d(parameter p): rows 2n - 1 (resistivities, then
// thicknesses), one column per spacing. A frequency-domain profile takes the derivatives of its
// own response.
void ApparentResistivityDerivatives(const arofdoubleM& resistivities, const arofdoubleM& thicknesses,
                                    ararofdoubleM& derivatives);

// One column of the transform derivatives (rows dT/drho_i, then dT/dh_i, with the water factor
// and the kernel's -1 on row 0) at wavenumber lambda, or at lambda / r when highContrast is 1.
void TransformDerivatives(const arofdoubleM& resistivities, const arofdoubleM& thicknesses, ararofdoubleM& derivatives,
                          size_t column, double r, double lambda);

// 1 / ((|v| / s + 1) * s * 2.3026): for v >= 0 the derivative of log10(s + v).
double ChargeabilityLogFactor(double v, double s);

}  // namespace quor
