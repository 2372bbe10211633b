// Frequency-domain response of grounded four-electrode arrays over a layered earth.
//
// At a non-zero measuring frequency the apparent resistivity of a spacing is the amplitude of
// the voltage between M and N, including the electromagnetic induction between the current
// wire AB and the receiving wire MN. Every spacing has a record. The voltage is the difference
// of the end-point potentials of the grounded ends (A and B seen from M and N, exact however
// the wires lie, an electrode on the other wire included) plus the mutual induction of the two
// wires, integrated by Gauss-Legendre points on both (at most 4 on AB, 5 on MN; points of AB
// that lie on the receiving wire, judged in the plane, are left out by lowering the AB order,
// so a layout measures the same however it is turned). The transforms of the layered-earth
// kernels are Hankel transforms by 120-point designed filters; the distinct separations the
// induction integral needs are collected once per profile (0.1 % tolerance), those of the
// end-point potentials exactly, so each transform is evaluated once per separation.
//
// The water layer of the direct-current response does not enter this model.
#pragma once

#include "core/numerics/arrays.h"

namespace quor {

// One spacing. The vectors are in the record's frame: origin at the middle of AB, x axis from A
// towards B.
struct ABMNrecord {
    complex pointA, pointB, pointM, pointN;  // profile coordinates (x + iy)
    // Index of AM, AN, BM and BN in the table of end-point separations; -1 for a pair with an
    // electrode at infinity.
    int endIndex[4] = {-1, -1, -1, -1};
    // False when the layout measures nothing (no current or no receiving electrode at a finite
    // place, or a current and a receiving electrode at one place): the voltage is then 0 and the
    // apparent resistivity, as for a geometric factor that is not finite, the no-value marker.
    bool usable = true;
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
    double voltageModulus = 0.0;
    arofdoubleM dRhoaDRho, dRhoaDThickness;
};

// Gauss-Legendre points and weights on [0, 1], orders 1 to 7.
double GaussLegendreNode(int n, int i);
double GaussLegendreWeight(int n, int i);

// Index of the first table entry within 0.1 % of d; d is appended when there is none.
int FindOrAddAcDistance(arofdoubleM& table, double d);

// The electrode coordinates of every spacing (x along the profile, y across); an electrode
// whose x is NoValueMarker is at infinity.
struct AcElectrodeLayout {
    arofdoubleM ax, ay, bx, by, mx, my, nx, ny;
};

// The electrodes one record computes for a layout that has one electrode of a pair at
// infinity. A wire to infinity has no place, so a half array is computed as the symmetric whole
// array of which it is the half: the missing current electrode is the mirror of the other one
// in the perpendicular bisector of MN (for a symmetric array A-MN: B at (Mx + Nx, 0)), a
// missing receiving electrode the mirror of the other in the perpendicular bisector of AB.
// Over a layered earth the direct-current apparent resistivity of the whole array equals the
// half array's. A pole-pole layout (one electrode of each pair at infinity) stays as it is and
// is computed from its end-point potential alone.
void CompleteAcElectrodes(complex& a, complex& b, complex& m, complex& n);

// Builds one record per spacing from the layout (completed by CompleteAcElectrodes) and
// designs the filters for the separations.
void PrepareAcRecords(const AcElectrodeLayout& layout);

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
// The separations of the end-point potentials (AM, AN, BM, BN of every record), each once.
const arofdoubleM& AcEndDistanceTable();

}  // namespace quor
