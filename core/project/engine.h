// Numerics that core routines call upward into modelling/ (the forward engine): core does not
// link modelling, so modelling registers its entry points at start-up
// (RegisterModellingEngine in modelling/engine_registration.h, called by the program's main and
// by tests that need real responses). Without registration the calls do nothing.
#pragma once

#include <functional>

#include "core/project/dataconfig.h"

namespace quor {

struct EngineEntryPoints {
    // Fills the forward engine's geometry state from the profile's spacing table and header row.
    std::function<void(const ProfileData& profile)> prepareElectrodeGeometry;
    // Computes a station's response (then MT response and misfit as asked).
    std::function<void(StationData& station, bool withMt, bool withMisfit)> computeStation;
    // The station's misfit per data kind and overall, in percent.
    std::function<void(StationData& station)> computeStationMisfit;
};

EngineEntryPoints& engine();

// Calls through the registered entry points; nothing happens when none is registered.
void EnginePrepareElectrodeGeometry(const ProfileData& profile);
void EngineComputeStation(StationData& station, bool withMt, bool withMisfit);
void EngineComputeStationMisfit(StationData& station);

}  // namespace quor
