// Survey lines and the working copy of the current line's stations.
#pragma once

#include "core/dataconfig.h"

namespace quor {

// Writes the working copies of the current line back into the array of all stations, each over
// the station its lineIndex names (an index outside the array is skipped). Nothing to do
// without lines (the working copy is then the array of all stations).
void StoreLineStations(ProfileData& profile);
void StoreLineStations();  // of the project

}  // namespace quor
