// Frequency-domain response of grounded four-electrode arrays over a layered earth.
//
// At a non-zero measuring frequency the apparent resistivity of a spacing is the amplitude of
// the voltage between M and N, including the electromagnetic induction between the current
// wire AB and the receiving wire MN. Every spacing has a record: the wires are discretised by
// Gauss-Legendre points, the horizontal electric field of the current wire (the galvanic terms
// of its two grounded ends plus the induction integral along it) is evaluated at the points of
// MN through Hankel transforms of the layered-earth kernels (120-point designed filters), and
// integrated along MN. The distinct separations the records need are collected once per
// profile (0.1 % tolerance), so each transform is evaluated once per separation.
//
// The water layer of the direct-current response does not enter this model.
#pragma once

#include "core/numerics/arrays.h"

namespace quor {

// One spacing. The vectors are in the record's frame: origin at the middle of AB, x axis from A
// towards B.
struct ABMNrecord {
    complex pointA, pointB, pointM, pointN;  // profile coordinates (x + iy)
    double abLength = 0.0;
    double mnLength = 0.0;
    double apparentResistivity = 0.0;
    double geometricFactor = 0.0;
    ararofcomplexM pairVectors;  // [AB point][MN point]: from the AB point to the MN point
    ararofintM pairIndices;      // index of each pair's length in the separation table
    double mnCos = 0.0;          // unit vector from M to N in the frame
    double mnSin = 0.0;
    int abOrder = 0;
    int mnOrder = 0;
    complex voltage;
    arofcomplexM dVoltageDRho, dVoltageDThickness;
    arofcomplexM fromA, fromB;  // from A and from B to each MN point
    arofintM fromAIndex, fromBIndex;
    double voltageModulus = 0.0;
    arofdoubleM dRhoaDRho, dRhoaDThickness;
};

// Gauss-Legendre points and weights on [0, 1], orders 1 to 7.
double GaussLegendreNode(int n, int i);
double GaussLegendreWeight(int n, int i);

// Index of the first table entry within 0.1 % of d; d is appended when there is none.
int FindOrAddAcDistance(arofdoubleM& table, double d);

// The electrode coordinates of every spacing (x along the profile, y across).
struct AcElectrodeLayout {
    arofdoubleM ax, ay, bx, by, mx, my, nx, ny;
};

// Builds one record per spacing from the layout and designs the filters for the separations.
// For array code 0 (header element 1) the layout is the half array A-MN; its record gets B at
// (Mx + Nx, 0), the mirror of A about the MN centre, so the whole symmetric array is computed.
void PrepareAcRecords(const arofdoubleM& header, const AcElectrodeLayout& layout);

// Apparent resistivities of the model at frequency f (Hz), one per record.
void ComputeAcResponse(const arofdoubleM& resistivities, const arofdoubleM& thicknesses, arofdoubleM& apparent,
                       double frequency);
// d(apparent resistivity)/d(parameter): rows rho_0..rho_n-1, then h_0..h_n-2; one column per record.
void ComputeAcJacobian(const arofdoubleM& resistivities, const arofdoubleM& thicknesses, ararofdoubleM& derivatives,
                       double frequency);
// The common worker: fills voltage, modulus and apparent resistivity of every record and, with
// derivatives, their derivatives.
void EvaluateAcRecords(bool withDerivatives, const arofdoubleM& resistivities, const arofdoubleM& thicknesses,
                       double frequency);

// The prepared state, for the engine and tests.
const std::vector<ABMNrecord>& AcRecords();
const arofdoubleM& AcDistanceTable();
const arofboolM& AcDistanceUsed();

}  // namespace quor
