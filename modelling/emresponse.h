// Frequency-domain sounding with a vertical magnetic dipole over a horizontally layered earth.
//
// At each coil separation r the ratio |Hz| / |Hr| of the vertical to the radial magnetic field
// is computed at one frequency and turned into an apparent resistivity by the empirical
// conversion HzHrRatioToResistivity. The fields are Hankel transforms of a layer-recursion
// kernel (J0 for Hz, J1 for Hr) evaluated with the designed filters of 180 wavenumbers from
// 1e-12 to 50000.
//
// Only the part of each kernel that the earth adds is filtered. The whole-space kernels
// lambda^3 / (Q + lambda) and -lambda^2 Q / (Q + lambda) grow like lambda^2, which no filter of
// this design can transform; their free-space parts (Q = lambda) are +-lambda^2 / 2, whose
// transforms are known: Hz0 = -1 / (2 r^3), Hr0 = 0. Those are added analytically. Both secondary
// kernels equal lambda^2 (lambda - Q) / (2 (Q + lambda)), which stays bounded.
//
// No dipole-moment or 1/(4 pi) factors: they cancel in the ratio.
#pragma once

#include "core/numerics/arrays.h"
#include "core/numerics/emratio.h"

namespace quor {

// result[m]: apparent resistivity at separation r[m] (m) for the layer resistivities rho (top
// first, the last one the half-space), the n - 1 thicknesses thick, frequency f (Hz) and
// source/receiver height h above ground (0 or less: on the ground).
// The filters are designed for the separations of the call while emFiltersPending is set (the
// flag is then cleared) and whenever the separations differ from those they were designed for.
void LayeredEmResponse(const arofdoubleM& r, const arofdoubleM& rho, const arofdoubleM& thick, double f, double h,
                       arofdoubleM& result);

// D[row][m]: derivative of the apparent resistivity at r[m] with respect to parameter row:
// rows 0..n-1 the layer resistivities, rows n..2n-2 the thicknesses. Uses the height of the
// last LayeredEmResponse call; call it after the response for the same model.
void LayeredEmResponseDerivatives(const arofdoubleM& r, const arofdoubleM& rho, const arofdoubleM& thick,
                                  ararofdoubleM& D, double f);

// (r / 1000)^2 * f * P'(ratio) * dRatio, with P the piecewise polynomial of the conversion.
double HzHrRatioToResistivityDerivative(double ratio, double dRatio, double r, double f);

// The fields of the last response call, without moment factors (Hz with its primary part).
struct EmFields {
    complex hz;
    complex hr;
};
const std::vector<EmFields>& LastEmFields();
// The ratios |Hz| / |Hr| of the last response call.
const arofdoubleM& LastEmRatios();
// How many times the EM filters have been designed so far.
long EmFilterDesignCount();

}  // namespace quor
