// The order of a line's stations along it. The working copy of a line is kept in that order when
// the line is chosen, but a project without lines works on all its stations as they were read:
// stations added later stand after the earlier ones whatever their positions. Whatever walks the
// stations of the line (a section's columns, stepping from station to station) goes by these.
#pragma once

#include <vector>

#include "core/project/dataconfig.h"

namespace quor {

// Indices of the stations in their order along the line: by position, ascending; stations with
// the same position keep their order, and those without a usable position (NaN, infinite) come
// last in theirs.
std::vector<int> StationsAlongLine(const StationArray& stations);

// The inverse of an order: rank[order[k]] = k.
std::vector<int> RanksAlongLine(const std::vector<int>& order);

// The station `step` places from station s along the line (-1 and 1 its neighbours); -1 when
// that runs past either end of the line or s is not one of its stations.
int StationAlongLine(const StationArray& stations, int s, int step);

}  // namespace quor
