/*
 * Holds the boundary mode flag and the drawn boundary polylines, builds the look a new boundary
 * starts with, and hands the inversion the first boundary's points in ascending x.
 */
#include "core/project/boundarylines.h"

#include <algorithm>

namespace quor {

bool boundaryMode = false;
std::vector<BoundaryLine> boundaryLines;

SeriesLook DefaultBoundaryLook() {
    SeriesLook look;
    look.seriesColor = ChartColorBlack;
    look.linePen.visible = true;
    look.linePen.color = ChartColorBlack;
    look.pointer.visible = true;
    look.pointer.horizSize = 1;
    look.pointer.vertSize = 1;
    look.pointer.brush.color = ChartColorBlack;
    look.pointer.pen.color = ChartColorBlack;
    return look;
}

std::string DefaultBoundaryLookText() { return SeriesLookToText(DefaultBoundaryLook(), ChartSeriesType::Line); }

bool BoundaryGuidePoints(arofcomplexM& points) {
    // Leaves points untouched and returns false while the mode is off, no boundary exists or the
    // first has no point.
    if (!boundaryMode || boundaryLines.empty() || boundaryLines.front().points.empty()) return false;
    points = boundaryLines.front().points;
    // Stable, so equal x keep their drawing order: (2, a), (1, b), (2, c) become (1, b), (2, a),
    // (2, c).
    std::stable_sort(points.begin(), points.end(), [](const complex& a, const complex& b) { return a.re < b.re; });
    return true;
}

}  // namespace quor
