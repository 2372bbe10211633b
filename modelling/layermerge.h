// Merging runs of neighbouring layers with nearly equal values into single layers, used after
// a focused inversion to turn the blocks it produced into fewer layers.
#pragma once

#include "core/project/dataconfig.h"

namespace quor {

// ln v on the logarithmic scale (paramScale 0); v on the linear and bi-logarithmic scales.
double TransformScaled(int kind, double v);
// The inverse of TransformScaled: exp(y) (not clamped) on the logarithmic scale, else y.
double UntransformScaled(int kind, double y);

// Joins neighbouring layers of the station whose values of parameter `kind` differ by less
// than threshold on that parameter's scale; at least two layers remain (the half-space stays
// on its own when everything else merges). A merged layer takes the mean of its layers' values
// on each parameter's scale, the union of their limits (none when one of them has none) and the
// sum of their thicknesses. Fixed flags are cleared, thickness and depth limits and ranges
// reset, depths rebuilt, and the station's views refreshed. Returns the new number of layers
// (the old one when the model has fewer than two layers and is left alone).
int MergeSimilarLayers(StationData& station, int kind, double threshold);
// The same for station `index` of the current line (nothing and -1 for an invalid index).
int MergeSimilarLayers(int index, int kind, double threshold);

}  // namespace quor
