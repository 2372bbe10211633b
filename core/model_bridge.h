// Model routines the open routine and the line routines call (start models, depths, undo).
// Temporary stand-ins until the model-editing code is part of the core: the weak definitions
// of model_bridge.cpp give way to the real ones when those are linked.
#pragma once

#include "core/project.h"

namespace quor {

void DepthsFromThicknesses(StationData& station);
void BuildStartModels(StationData& station, int fieldCurveIndex, int divideType, int paramType, int dimensionType,
                      int dimensionIndex, int layerCount, double thicknessFactor, double paramFactor);
void ResetUndo(undo& u);
void PushUndo(undo& u);

}  // namespace quor
