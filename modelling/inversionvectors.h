// The two flat lists the station inversion works on: the free parameters (one
// ParameterDescriptor each) and the observed values (one InversionDataItem each), with the
// transforms between natural values and inversion space, the passage of a model vector to the
// inverted station and back, the responses of the window stations and the objective.
//
// Everything works on the state of one run (InversionRun). The inverted station is the working
// copy of the current station in the line's station array; the 1.5D window adds neighbouring
// stations of the line whose data are fitted with the inverted station's model and layout.
#pragma once

#include <vector>

#include "core/project/dataconfig.h"

namespace quor {

// Parameter types.
enum ParameterType : int32_t { ParamResistivity = 0, ParamChargeability = 1, ParamGeometry = 2, ParamShift = 3 };
// Data item kinds.
enum DataItemKind : int32_t { ItemResistivity = 0, ItemChargeability = 1, ItemMtResistivity = 6, ItemMtPhase = 7 };

// One free parameter.
struct ParameterDescriptor {
    int32_t type = ParamResistivity;
    int32_t layer = 0;    // the layer; for type 2 the boundary below layer `layer`; -1 for a shift
    int32_t station = 0;  // index in the line's stations
    int32_t column = -1;  // row of the VES Jacobian belonging to the parameter
    double value = 0.0;   // natural units; in depth mode the boundary depth below the top
    double min = 0.0, max = 0.0;
    bool isGeometry = false;
    bool noPrevLink = true, noNextLink = true;  // no regularisation link to the neighbour in the list
};

// One observed value.
struct InversionDataItem {
    double obs = 0.0;   // inversion space
    double calc = 0.0;  // inversion space, shift included
    double weight = 0.0;
    double workWeight = 0.0;  // lowered by the robust reweighting
    int32_t kind = ItemResistivity;
    double a = 0.0;  // bi-logarithmic constant of the MT kinds
    double shift = 0.0;
    int32_t station = 0;
    int32_t shiftIndex = -1;
    // Where the value comes from: curve and point of the VES data, sample of the MT data.
    int32_t curve = 0;
    int32_t point = 0;
};

// The working state of one station inversion.
struct InversionRun {
    // Set by the caller before BuildInversionVectors.
    StationData* station = nullptr;  // the inverted station: line[cur]
    StationArray* line = nullptr;    // the stations of the current line
    int32_t cur = 0;
    PerKind<bool> kinds{true, true};  // data kinds to fit
    int32_t halfWidth = 0;            // 1.5D half-width w (0: the station alone)
    double boundaryDepth = NoValueMarker;  // D of the guiding boundary line; marker = none

    // Built by BuildInversionVectors.
    arofintM window;  // line indexes of the window stations, the inverted station last
    std::vector<ParameterDescriptor> params;
    std::vector<InversionDataItem> items;
    double a0 = 0.0;  // bi-logarithmic constant of resistivities (unused by their log transform)
    double a1 = 0.1;  // bi-logarithmic constant of chargeabilities

    int32_t boundaryLayer = -1;  // b
    double boundaryWeight = 1.0;  // bw

    // Model vectors in inversion space (length P).
    arofdoubleM m, m0, mStart, mIter, mPrev, best, x;
    // P x P matrices, the P x N Jacobian, gradients.
    ararofdoubleM R, A, A0, J;
    arofdoubleM g, gr;

    int32_t iteration = 0;
    double lambda = 0.0, lo = 0.0, hi = 0.0, stepFactor = 1.0;
    double phiPrev = 0.0, phiNew = 0.0, phiBest = 0.0;
    double alphaLocal = 0.05;
    int32_t risingCount = 0;

    StationData& inverted() { return *station; }
    StationData& lineStation(int32_t index) { return line->at(static_cast<size_t>(index)); }
};

// ---- transforms ----
double ClampedExp(double y);  // exp(y) with y clamped to [-50, 50]
double TransformDataValue(int32_t kind, double a, double v);
double TransformParamValue(int32_t type, double a, double v);
double UntransformParamValue(int32_t type, double a, double y);
// The bi-logarithmic constant of a parameter type (a0, a1, or 0 for geometry and shifts).
double ParamConstant(const InversionRun& run, int32_t type);
// The constant of a data kind (a0, a1, or the item's own for MT).
double DataConstant(const InversionRun& run, const InversionDataItem& item);

// True when point p of curve c of data kind t of the station is fitted: a value that is not
// missing, a positive weight and, for apparent resistivities, a positive value (a value of 0 or
// below has no logarithm and counts as missing).
bool IsFittedPoint(const StationData& station, int t, size_t c, size_t p);

// Builds the descriptors of the inverted station (with limits and link flags), the window list,
// the neighbours' descriptors, the chargeability constant a1 and the data items with their
// static-shift descriptors.
void BuildInversionVectors(InversionRun& run);

// m[i] = TransformParamValue of descriptor i.
arofdoubleM BuildModelVector(const InversionRun& run);
// Descriptor values (clamped), shifts and the inverted station's model from m.
void ApplyModelVector(InversionRun& run, const arofdoubleM& m);
// Writes the model descriptors of window station s into the inverted station.
void WriteStationDescriptors(InversionRun& run, int32_t s);
// Responses of all window stations into the calc of every item; the inverted station ends with
// its own model and response (with its misfit when withMisfit).
void EvaluateWindowResponses(InversionRun& run, bool withMisfit);
// Mean squared weighted residual plus the regularisation term.
double InversionObjective(const InversionRun& run);
// Refreshes m0 (the reference model).
void UpdateReferenceModel(InversionRun& run);
// The same with BuildModelVector(run) already at hand.
void UpdateReferenceModel(InversionRun& run, const arofdoubleM& modelVector);
// The model boundary b nearest to the guiding depth and its link weight bw; -1 without a guide.
int32_t FindBoundaryLayer(InversionRun& run);

}  // namespace quor
