/*
 * Connects the core's engine hooks to the modelling code: each lambda forwards its arguments
 * unchanged to PrepareElectrodeGeometry, ComputeStation or ComputeStationMisfit.
 */
#include "modelling/engine_registration.h"

#include "core/project/engine.h"
#include "modelling/stationcompute.h"
#include "modelling/vesforward.h"

namespace quor {

void RegisterModellingEngine() {
    engine().prepareElectrodeGeometry = [](const ProfileData& profile) { PrepareElectrodeGeometry(profile); };
    engine().computeStation = [](StationData& station, bool withMt, bool withMisfit) {
        ComputeStation(station, withMt, withMisfit);
    };
    engine().computeStationMisfit = [](StationData& station) { ComputeStationMisfit(station); };
}

}  // namespace quor
