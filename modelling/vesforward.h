// The direct-current forward engine of vertical electrical soundings: electrode geometry of
// the profile, the separation table and its filters, and the apparent resistivity and
// chargeability of a horizontally layered earth. The module state (geometry, water layer,
// filter choice) is declared in core/forwardstate.h.
#pragma once

#include "core/numerics/arrays.h"
#include "core/project/dataconfig.h"
#include "core/project/forwardstate.h"

namespace quor {

// Wavenumber grid of the filter designed for the separation table.
inline constexpr int DesignedFilterCount = 90;
inline constexpr long double DesignedLambdaMin = 1e-8L;
inline constexpr long double DesignedLambdaMax = 1000.0L;
// Fixed 61-point J0 filter: abscissa i is 10^(i * FixedFilterStep + FixedFilterOffset).
inline constexpr int FixedFilterCount = 61;
inline constexpr double FixedFilterStep = 0.116638303862;
inline constexpr double FixedFilterOffset = -5.0825;
extern const double fixedFilterCoefficients[FixedFilterCount];

// Resistivity ratio above which the fixed filter is used.
inline constexpr double HighContrastRatio = 1e4;

// ---- electrode geometry ----

// Turns the array description of the profile into electrode positions, geometric factors,
// the separation table, the index tables and the filters. header is the profile's header row
// ([0] frequency, [1] array code, [2..] layout parameters). Throws std::out_of_range when the
// header or the arrays are too short for the array code; the previous state is then kept
// but marked unusable (geometryPrepared false).
// For code 5 (and code 100 at frequency 0) the positions come from the eight electrode arrays
// (ax, bx, mx, nx, ay, by, my, ny), each holding one value per spacing.
struct ElectrodeArrays {
    const arofdoubleM* ax = nullptr;
    const arofdoubleM* bx = nullptr;
    const arofdoubleM* mx = nullptr;
    const arofdoubleM* nx = nullptr;
    const arofdoubleM* ay = nullptr;
    const arofdoubleM* by = nullptr;
    const arofdoubleM* my = nullptr;
    const arofdoubleM* ny = nullptr;
};
void PrepareElectrodeGeometry(const arofdoubleM& spacings, const arofdoubleM& mnLengths, const arofdoubleM& header,
                              bool hasMn, const ElectrodeArrays& electrodes);
// The same for the profile of the project.
void PrepareElectrodeGeometry(const ProfileData& profile);

// First index whose entry differs from value by less than 1e-5; -1 when none.
int FindDistanceIndex(const arofdoubleM& table, double value);
// The J0 filter of 90 wavenumbers from 1e-8 to 1000 for the separations of the table.
void DesignDistanceFilters(const arofdoubleM& table, arofdoubleM& abscissae, ararofdoubleM& weights);
// The 61 abscissae of the fixed filter.
void FillFixedAbscissae(arofdoubleM& abscissae);

// ---- responses ----

// tanh x, exactly 1 above the limit and -1 below minus the limit.
double TanhClamp(double x, double limit);
inline double TanhClamp30(double x) { return TanhClamp(x, 30.0); }
inline double TanhClamp40(double x) { return TanhClamp(x, 40.0); }

// Resistivity transform T0(lambda) of the layered earth with the water layer, with the tanh of
// the designed path (limit 40).
double ResistivityTransform(const arofdoubleM& resistivities, const arofdoubleM& thicknesses, double lambda);
void TransformAtAbscissae(const arofdoubleM& resistivities, const arofdoubleM& thicknesses, const arofdoubleM& abscissae,
                          arofdoubleM& values);
// T0(x / r) with the tanh of the fixed path (limit 30).
double ScaledResistivityTransform(const arofdoubleM& resistivities, const arofdoubleM& thicknesses, double x, double r);
void TransformAtScaledAbscissae(const arofdoubleM& resistivities, const arofdoubleM& thicknesses, double r,
                                arofdoubleM& values);

// Sum of fixedFilterCoefficients[i] * values[i] over the 61 values.
double FixedFilterSum(const double* values);
// Sum of a[i] * b[i] over the length of b.
double DotProduct(const arofdoubleM& a, const arofdoubleM& b);

// Apparent resistivities of the model for every spacing by one filter path. Both start with the
// frequency-domain dispatch: for a non-zero frequency with array code 0, 1, 5 or 100 the
// frequency-domain response is returned instead (no-value markers while that response is not
// available).
void ApparentResistivityDesignedFilter(const arofdoubleM& resistivities, const arofdoubleM& thicknesses,
                                       arofdoubleM& apparent);
void ApparentResistivityFixedFilter(const arofdoubleM& resistivities, const arofdoubleM& thicknesses,
                                    arofdoubleM& apparent);

// Apparent resistivity (row 0) and, with withChargeability, apparent chargeability in percent
// (row 1; empty otherwise) of the model for every spacing of the profile. Sets highContrast.
// Throws std::out_of_range when the thicknesses (n - 1) or chargeabilities (n) are too few.
void ComputeVesResponse(const arofdoubleM& resistivities, const arofdoubleM& chargeabilities,
                        const arofdoubleM& thicknesses, ararofdoubleM& responses, bool withChargeability);

// False for a spacing of the current profile whose electrode layout gives no response for any
// model (two electrodes on one place, a geometric factor of 0 or not finite): its computed values
// are the no-value marker and the inversion leaves it out. True when no layout is prepared.
bool SpacingHasResponse(size_t j);

// While one of these lives, ComputeVesResponse keeps the responses of the latest direct-current
// models and gives a model met again (same bits) its kept responses instead of computing them
// anew: the station inversion evaluates some trial models twice. Preparing a geometry or
// changing the water layer makes the kept responses unusable; the last one to go clears them.
class ScopedResponseMemo {
public:
    ScopedResponseMemo();
    ~ScopedResponseMemo();
    ScopedResponseMemo(const ScopedResponseMemo&) = delete;
    ScopedResponseMemo& operator=(const ScopedResponseMemo&) = delete;
};

// Potentials of a unit point current for every entry of distanceTable, by the designed or the
// fixed filter (used by the sensitivities as well).
void SeparationPotentialsDesigned(const arofdoubleM& resistivities, const arofdoubleM& thicknesses, arofdoubleM& potentials);
void SeparationPotentialsFixed(const arofdoubleM& resistivities, const arofdoubleM& thicknesses, arofdoubleM& potentials);

// Weights of the designed filter stored abscissa by abscissa (weightsByAbscissa[k * M + m] =
// designedWeights[m][k] for M separations); rebuilt when designedWeights changed shape.
const arofdoubleM& DesignedWeightsByAbscissa();

}  // namespace quor
