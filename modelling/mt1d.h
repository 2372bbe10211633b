// One-dimensional magnetotelluric response of a layered resistivity model: apparent
// resistivity and impedance phase per period, and their analytic derivatives.
#pragma once

#include "core/project/dataconfig.h"

namespace quor {

// Writes rhoComputed and phaseComputed of every sample for resistivities rho[0..L]
// (rho[L] the half-space) and thicknesses h[0..L-1].
void MtForward1D(const arofdoubleM& resistivities, const arofdoubleM& thicknesses, mtdata& samples);

// Derivatives of the apparent resistivities and phases, shape [2][L + 1][2T]: index 0 with
// respect to resistivities, 1 to thicknesses (row L of index 1 stays 0); columns 0..T-1 the
// apparent resistivities, T..2T-1 the phases (degrees per unit). Natural parameters.
void MtDerivatives(const arofdoubleM& resistivities, const arofdoubleM& thicknesses, const mtdata& samples,
                   arararofdoubleM& derivatives);

// Ascending by period; equal periods keep their order.
void SortMtSamples(mtdata& samples);

// Whether an MT value is data to draw and fit: an apparent resistivity must be a number above 0
// and below 1e20 (0, negatives and the no-value marker are no value: they have no logarithm); a
// phase any finite number that is not the no-value marker.
bool IsMtResistivityValue(double rho);
bool IsMtPhaseValue(double phase);

}  // namespace quor
