/*
 * Writes the current line's working stations back into a profile's full station array.
 */
#include "core/lines.h"

#include "core/project.h"

namespace quor {

void StoreLineStations(ProfileData& p) {
    // A working copy that shares with the station array has nothing to write back.
    if (p.lines.empty() || p.lineStations.sharesWith(p.stations)) return;
    for (const StationData& s : p.lineStations) {
        if (s.lineIndex < 0 || static_cast<size_t>(s.lineIndex) >= p.stations.size()) continue;
        p.stations[static_cast<size_t>(s.lineIndex)] = s;
    }
}

void StoreLineStations() { StoreLineStations(project.profile); }

}  // namespace quor
