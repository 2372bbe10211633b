// Models along a line filled in by interpolation: a station's model from the models of two
// stations on either side of it, and the choice of stations whose fit is too poor to keep.
#pragma once

#include <utility>
#include <vector>

#include "core/project/dataconfig.h"

namespace quor {

// Replaces the model of `target` by the interpolation at its line position between station a
// and station b: the larger of their layer counts; every layer of both parameters from the two
// values of that layer (a station with fewer layers gives its last one), linear for a parameter
// with a linear scale and through logarithms otherwise; each thickness linear when both
// stations have it (non-zero), else the larger of the two; the depths follow the thicknesses
// from the target's elevation.
void InterpolateStationModel(StationData& target, const StationData& a, const StationData& b);

// The runs of stations whose misfit exceeds threshold that have a station at or below it on
// both sides: (last good station before, first good station after). Runs at either end of the
// line are left out.
std::vector<std::pair<int, int>> BadStationRuns(const std::vector<double>& misfits, double threshold);

}  // namespace quor
