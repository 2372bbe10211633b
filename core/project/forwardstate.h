// State of the forward engine that the rest of the core reads or writes: the electrode
// geometry of the current profile (filled by PrepareElectrodeGeometry in modelling/) and the
// water layer above the electrodes (its resistivity comes from the data and project files).
// The data live here so that the readers and the project preparation can reach them without
// depending on the numerics.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/numerics/arrays.h"

namespace quor {

// How the potentials of one spacing are combined.
enum GeometryKind : int32_t {
    GeomNone = 0,         // no direct-current layout (e.g. an EM sounding at a non-zero frequency)
    GeomPolePole = 2,     // A and M
    GeomPoleDipole = 3,   // A at the origin, M and N
    GeomFourPoint = 4,    // A at the origin, B, M and N
    GeomGeneral = 5,      // electrode by electrode, electrodes possibly at infinity
};

// Plane coordinates of the four electrodes of every spacing (x along the profile, y across).
// An electrode at infinity has x = NoValueMarker.
extern arofdoubleM geomAx, geomAy, geomBx, geomBy, geomMx, geomMy, geomNx, geomNy;
extern arofdoubleM geomFactors;  // geometric factor K per spacing
extern int32_t geomKind;         // a GeometryKind
// Distinct electrode separations, ascending, and per spacing the index of AM, AN, BM, BN in
// it (-1 when the pair is not in the table, e.g. an electrode at infinity).
extern arofdoubleM distanceTable;
extern arofintM amIndex, anIndex, bmIndex, bnIndex;
// The J0 filter designed for the separations: 90 wavenumbers, one row of weights per entry
// of distanceTable.
extern arofdoubleM designedAbscissae;
extern ararofdoubleM designedWeights;
// Abscissae of the fixed 61-point J0 filter.
extern arofdoubleM fixedAbscissae;
// True after a successful PrepareElectrodeGeometry; false before and after a failed one.
extern bool geometryPrepared;

// 2 pi at extended precision.
inline constexpr long double TwoPi = 6.283185307179586477L;

// The highest measuring frequency (Hz) of a header row that the frequency-domain responses
// compute. Up to it the wavenumbers of the air (omega / c, 21 1/m at 1 GHz) and of the layers
// stay well inside the wavenumbers of their Hankel filters (up to 5e4 1/m); far above it the
// responses only follow the filters' edge, and from about 2e153 Hz on they overflow.
inline constexpr double MaxHeaderFrequency = 1e9;
// True for a header frequency the computation takes: 0 (direct current) or a positive number
// up to MaxHeaderFrequency.
inline bool ComputableFrequency(double f) { return f >= 0.0 && f <= MaxHeaderFrequency; }

// Electrodes closer than this part of the layout's largest separation stand on one place: only
// the rounding of their positions parts them.
inline constexpr double ElectrodeCoincidenceRatio = 1e-9;

// Plane distance of two points.
double PlaneDistance(double x1, double y1, double x2, double y2);
// Separation of two electrodes; the marker when either is at infinity (its x is the marker).
double Separation(double x1, double y1, double x2, double y2);
// Geometric factor K = 2 pi / (1/AM - 1/AN - 1/BM + 1/BN) of four separations, at extended
// precision.
double GeometricFactor(double am, double an, double bm, double bn);
// The geometric factor of a general layout (array code 5) of electrodes on the profile line: the
// x positions of A, B, M, N, an electrode at infinity as the marker. The factor the preparation
// gives such a layout.
double LineLayoutFactor(double ax, double bx, double mx, double nx);
// True when the geometric factor of spacing i of the prepared geometry turns a resistance into an
// apparent resistivity: it is finite and not 0, and no two electrodes that the factor combines
// stand on one place (M on N, A or B; also when only the rounding of the positions parts them).
bool UsableGeometricFactor(size_t i);

// Water layer above the electrodes: resistivity (0 = none) and thickness; the water term
// acts only when their product is not 0.
extern double waterResistivity;
extern double waterThickness;

// Filter of the last forward response: 0 designed filter, 1 fixed filter (high contrast).
extern int32_t highContrast;

}  // namespace quor
