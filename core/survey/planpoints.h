// The values mapped over the plan of all stations: a model parameter at a depth, a layer's
// value, thickness or bottom, the mean resistivity above the basement, one measured point or
// the stations' elevations; and the scan of a point table that a contouring program grids.
#pragma once

#include <string>
#include <vector>

#include "core/project/dataconfig.h"

namespace quor {

// One point of the plan map.
struct pp3 {
    std::string name;
    double x = 0, y = 0, value = 0;
};
using arofp3 = std::vector<pp3>;

// What CollectPlanPoints gathers.
enum PlanPointMode {
    PlanParameterAtDepth = 0,  // index = parameter kind
    PlanDataPoint = 1,         // index = data kind, pointIndex = spacing number
    PlanTopography = 2,
    PlanIntResistivity = 4,    // thickness-weighted mean resistivity above the basement
};

// Walks all stations of the profile; nothing without a project line. Modes 0 and 4 take only
// stations listed by some line. A station at exactly the X and Y of a point already gathered is
// skipped; so is a station without a value (missing data, no layer above the basement for
// mode 4, a parameter kind the model lacks). Mode 0 reads the layer at depth below the station
// or, when absolute, at the elevation depth (Z - depth below it); a depth above the first top
// or unreadable (the missing marker) reads the last layer. An index above 1 in mode 0 (a
// thickness or depth asked at a depth) gathers nothing.
void CollectPlanPoints(const ProfileData& profile, int mode, int index, int pointIndex, arofp3& points,
                       bool absolute = false, double depth = 0);
// kind 0, 1: parameter of that kind of the layer; 2: its thickness; 3: elevation of its bottom
// (Z - bottom depth); 4: depth of its bottom. Kinds 3 and 4 only for layer >= 1 and not for the
// basement. All stations of the profile, nothing without a project line.
void CollectLayerValues(const ProfileData& profile, int kind, int layer, arofp3& points);

// The index among all stations of working station `station` (the station itself without lines).
int CurrentStationGlobalIndex(const ProfileData& profile, int station);
// True without lines or when the current line lists station i (an index among all stations).
bool StationOnCurrentLine(const ProfileData& profile, int i);

// The extremes of a point table as a gridding program takes them: every line with at least
// three numbers (and at least valueColumn of them) counts; x is its first number, y the second,
// the value number valueColumn (1-based), all compared in single precision; minima start at
// 1e10 and maxima at -1e10.
struct PointTableRange {
    int lines = 0;  // lines that counted
    float xMin = 1e10f, xMax = -1e10f, yMin = 1e10f, yMax = -1e10f, zMin = 1e10f, zMax = -1e10f;
};
PointTableRange ScanPointTable(const std::string& text, int valueColumn);

}  // namespace quor
