// Start models of a station built from its measured curve and the start-model defaults,
// and the three model-array routines every model edit uses.
#pragma once

#include "core/project/dataconfig.h"

namespace quor {

// Sets every parameter, limit, range and fixed array of both parameter kinds and the
// depth arrays to n entries and the thickness arrays to n - 1; depth[0] := elevation.
// Existing entries keep their values, new ones are 0, (0, 0) or false. n below 1 counts as 1.
void SetModelLayerCount(StationData& station, int n);
// depth[0] := elevation, depth[i + 1] := depth[i] + thickness[i].
void DepthsFromThicknesses(LayerModel& model, double elevation);
void DepthsFromThicknesses(StationData& station);
// thickness[i] := depth[i + 1] - depth[i].
void ThicknessesFromDepths(LayerModel& model);
void ThicknessesFromDepths(StationData& station);

// The usable points (spacing, value) of the station's first curve of a data kind (the first
// kind the station has when it lacks this one): values that are not missing, inside the
// allowed data range, at spacings that grow.
void ReadStartCurve(const StationData& station, int kind, arofdoubleM& xs, arofdoubleM& ys);

// Replaces the station's model by a start model. divideType 0 layers the model at the
// extremes of the resistivity curve, 1 by an incremental thickness factor; paramType 0 takes
// the values from the data, 1 the initial values. The layer count is the largest number of
// layers; it is kept within 2 .. 60 except that an explicit count of 1 gives one layer.
void BuildStartModels(StationData& station, int fieldCurveIndex, int divideType, int paramType, int dimensionType,
                      int dimensionIndex, int layerCount, double thicknessFactor, double paramFactor);
// BuildStartModels with the start-model defaults; layerCount < 0 takes the default count.
void BuildDefaultStartModel(StationData& station, int layerCount = -1);

}  // namespace quor
