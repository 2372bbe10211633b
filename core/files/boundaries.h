// Boundaries file: depths of up to nine horizons at points of the plan, turned into start
// models of the stations of the current line.
#pragma once

#include <string>
#include <vector>

#include "core/project/dataconfig.h"

namespace quor {

// One point of a boundaries file.
struct xypoint {
    double x = NoValueMarker;
    double y = NoValueMarker;
    arofdoubleM horizons;  // absolute values, in the order of the header
};

// Parses the lines of a boundaries file. False when the header has no "hor"; hasXY tells
// whether it names both an x and a y column.
bool ParseBoundaryLines(const std::vector<std::string>& lines, std::vector<xypoint>& points, bool& hasXY);
// Gives every working station a start model whose layer tops are the horizons of the nearest
// point, then rebuilds the model sections. False when the file cannot be read.
bool LoadBoundaries(const std::string& fileName);
// Bubble sort, ascending; equal values keep their order.
void SortDoublesAscending(arofdoubleM& values);

}  // namespace quor
