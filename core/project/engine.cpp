/*
 * Keeps one registry of forward-engine entry points in a function-local static, built on first
 * use. Each call is forwarded only when its entry point is set; otherwise the call returns having
 * done nothing.
 */
#include "core/project/engine.h"

namespace quor {

EngineEntryPoints& engine() {
    static EngineEntryPoints entryPoints;
    return entryPoints;
}

void EnginePrepareElectrodeGeometry(const ProfileData& profile) {
    if (engine().prepareElectrodeGeometry) engine().prepareElectrodeGeometry(profile);
}

void EngineComputeStation(StationData& station, bool withMt, bool withMisfit) {
    if (engine().computeStation) engine().computeStation(station, withMt, withMisfit);
}

void EngineComputeStationMisfit(StationData& station) {
    if (engine().computeStationMisfit) engine().computeStationMisfit(station);
}

}  // namespace quor
