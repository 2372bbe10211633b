// Entry points that connect one station record with the forward engine: its computed curves,
// its misfit and its MT response.
#pragma once

#include "core/project/dataconfig.h"

namespace quor {

// Brings the station's computed curves up to date: the VES response with chargeability into
// curve 0 of both data kinds; then, when asked, its misfit and its MT response.
void ComputeStation(StationData& station, bool withMt, bool withMisfit);

// The VES response of the station's model into curve 0 of computed[0] and, with
// withChargeability, of computed[1]. With a water layer (waterResistivity not 0) the station's
// positive elevation is the water depth above its electrodes.
void ComputeStationResponse(StationData& station, bool withChargeability);

// The MT response of the station's MT samples; a station without samples is left unchanged.
void ComputeMtResponse(StationData& station);

// The station's spacings become a copy of the profile's spacing list.
void SetStationSpacings(StationData& station, const ProfileData& profile);
void SetStationSpacings(StationData& station);  // the profile of the project

// Mean relative deviation of computed from observed values in percent, per data kind into
// kindMisfit and over both kinds into misfit, over the points that have both an observed and a
// computed value (a missing one on either side is skipped); a kind or a station without such
// points gets the no-value marker.
void ComputeStationMisfit(StationData& station);

}  // namespace quor
