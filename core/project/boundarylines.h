// Boundary lines: free polylines the user draws over a model section (geological contacts, for
// example). The main window's boundary tool edits them and keeps them in ".bnd" files; the chart
// series on the section are views of these records. The inversion reads the first line as a
// guide for one layer boundary while the boundary mode is on. The lines live only in memory and
// in ".bnd" files, never in the project file.
#pragma once

#include <string>
#include <vector>

#include "core/looks/chartlook.h"
#include "core/numerics/arrays.h"

namespace quor {

struct BoundaryLine {
    arofcomplexM points;  // (x along the line, vertical axis value of the section), in drawing order
    std::string look;     // the series-look text of the line's chart series
    friend bool operator==(const BoundaryLine&, const BoundaryLine&) = default;
};

// The boundary tool is on: the lines are shown and guide the inversion.
extern bool boundaryMode;
// The boundaries in creation order.
extern std::vector<BoundaryLine> boundaryLines;

// The look of a new boundary: a black line with point markers of 1 x 1.
SeriesLook DefaultBoundaryLook();
std::string DefaultBoundaryLookText();

// The points of the first boundary in ascending x (equal x keep their order), while the mode is
// on and that boundary has a point; false otherwise.
bool BoundaryGuidePoints(arofcomplexM& points);

}  // namespace quor
