/*
 * Ties a station record to the forward computations. The VES response goes through a shared
 * scratch pair of curves into curve 0 of the station's computed values, and the MT response is
 * written into its MT samples. The misfit compares observed with computed curves. ComputeStation
 * runs these in the order the misfit needs: the response first, then the misfit, then MT.
 */
#include "modelling/stationcompute.h"

#include <algorithm>
#include <cmath>

#include "core/project/forwardstate.h"
#include "core/project/project.h"
#include "modelling/mt1d.h"
#include "modelling/vesforward.h"

namespace quor {

namespace {

// Two curves shared by every call. The VES computation fills them and they are copied out at once,
// so a station never keeps them.
ararofdoubleM scratchResponses(2);

// Curve 0 of a data kind's computed matrix, created when the matrix has no curve yet.
arofdoubleM& FirstComputedCurve(StationData& station, int kind) {
    if (station.computed[kind].empty()) station.computed[kind].resize(1);
    return station.computed[kind][0];
}

}  // namespace

void ComputeStationResponse(StationData& station, bool withChargeability) {
    // Set before the forward call; a negative elevation gives no water.
    if (waterResistivity != 0.0) waterThickness = std::max(0.0, station.elevation);
    ComputeVesResponse(station.params[0], station.params[1], station.thickness, scratchResponses, withChargeability);
    FirstComputedCurve(station, 0) = scratchResponses[0];
    // Without chargeability, computed[1] keeps what it had.
    if (withChargeability) FirstComputedCurve(station, 1) = scratchResponses[1];
}

void ComputeMtResponse(StationData& station) {
    if (station.mtSamples.empty()) return;
    MtForward1D(station.params[0], station.thickness, station.mtSamples);
}

void ComputeStation(StationData& station, bool withMt, bool withMisfit) {
    ComputeStationResponse(station, true);
    if (withMisfit) ComputeStationMisfit(station);
    if (withMt) ComputeMtResponse(station);
}

void SetStationSpacings(StationData& station, const ProfileData& profile) { station.spacings = profile.sp; }

void SetStationSpacings(StationData& station) { SetStationSpacings(station, project.profile); }

void ComputeStationMisfit(StationData& station) {
    double total = 0.0;
    long count = 0;
    for (int k = 0; k < 2; ++k) {
        double sum = 0.0;
        long n = 0;
        if (station.hasDataKind[k]) {
            const ararofdoubleM& observed = station.observed[k];
            const ararofdoubleM& computed = station.computed[k];
            for (size_t c = 0; c < observed.size(); ++c) {
                for (size_t p = 0; p < observed[c].size(); ++p) {
                    const double o = observed[c][p];
                    if (IsMissing(o)) continue;
                    // A point without a computed value has nothing to compare with: beyond the
                    // computed curve, or where the layout gives no response (the marker, or NaN
                    // for a potential electrode on a current electrode).
                    if (c >= computed.size() || p >= computed[c].size()) continue;
                    const double x = computed[c][p];
                    if (IsMissing(x)) continue;
                    // Values of opposite sign halve the deviation: o = 1, x = -1 gives 2 / 1 / 2 =
                    // 1, that is 100 percent. o = 10, x = 12 gives 2 / 12, about 16.7 percent. The
                    // small constant keeps two zeros at 0.
                    const double f = o * x < 0.0 ? 2.0 : 1.0;
                    const double e = std::fabs(o - x) / (std::max(std::fabs(o), std::fabs(x)) + 1e-10) / f;
                    sum += e;
                    total += e;
                    ++n;
                    ++count;
                }
            }
        }
        station.kindMisfit[k] = n > 0 ? 100.0 * sum / n : NoValueMarker;
    }
    // The overall value averages all points of both kinds together, so the kind with more points
    // weighs more.
    station.misfit = count > 0 ? 100.0 * total / count : NoValueMarker;
}

}  // namespace quor
