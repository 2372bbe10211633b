// The station inversion driver: iterates damped, regularised least-squares steps on the
// current station of the line (with its 1.5D neighbours and MT samples), keeps the best model
// found, serves the message loop and refreshes the views at every new best objective; and the
// profile inversion that walks the line station by station.
#pragma once

#include "core/project/dataconfig.h"

namespace quor {

// What one station inversion did (for callers that want to know; the GUI ignores it).
struct InversionSummary {
    int iterations = 0;      // iterations run, over all restarts
    int restarts = 0;        // runs started again after layers were merged
    double startObjective = 0.0;
    double bestObjective = 0.0;
    bool ran = false;        // false when there was nothing to fit or nothing free
};

// Depth below the station's top of the guiding boundary: the first boundary line (ascending in
// x) at the station's line position, minus its elevation, while the boundary mode is on; the
// no-value marker without a guide or outside the line's x range.
double GuidingBoundaryDepth(const StationData& station);

// Fits the model of the station (the working copy of the current station in the line's station
// array, changed in place) to the data kinds chosen in kinds. The run ends after maxiter
// iterations, after 15 iterations in a row that raised the objective by more than redlevel
// percent, when the station's misfit falls to MinRelerr percent or below, or on Esc. The station
// is left at the best model found, with its response and misfit.
InversionSummary InvertStation1D(StationData& station, PerKind<bool> kinds);

// The inversion command: clears the stop flag, fits the resistivity data and, when
// chargeabilities are free, the chargeability data, and records the result for undo.
InversionSummary InvertStation(StationData& station);

// Inverts the stations of the current line from first to last (either direction) one after the
// other, moving the current station along; first is expected to be the current station. Each
// station starts from its own model, the first station's model or the previous result
// (profinversionstyle); after a station other than the last whose misfit exceeds eps_Alarm the
// user is asked whether to go on.
void InvertStationRange(int first, int last);

}  // namespace quor
