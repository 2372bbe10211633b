/*
 * Resolves a point change to the address of its datum in the current line's stations, then writes
 * new values through that address and counts the writes. A change that addresses no datum is
 * skipped.
 */
#include "core/project/dataedit.h"

namespace quor {

double* PointChangeTarget(ProfileData& profile, const PointChange& c) {
    StationArray& line = profile.lineStations;
    // Negative indices are refused before the casts to size_t, which would turn them into huge
    // values. Kind selects one of two per-kind arrays, so only 0 and 1 pass.
    if (c.station < 0 || static_cast<size_t>(c.station) >= line.size() || c.kind < 0 || c.kind > 1 || c.curve < 0 ||
        c.point < 0)
        return nullptr;
    StationData& st = line[static_cast<size_t>(c.station)];
    const size_t k = static_cast<size_t>(c.kind);
    // Any field other than Observed or Computed selects the weights.
    ararofdoubleM& curves = c.field == DataField::Observed ? st.observed[k]
                            : c.field == DataField::Computed ? st.computed[k]
                                                             : st.weights[k];
    if (static_cast<size_t>(c.curve) >= curves.size()) return nullptr;
    arofdoubleM& values = curves[static_cast<size_t>(c.curve)];
    if (static_cast<size_t>(c.point) >= values.size()) return nullptr;
    return &values[static_cast<size_t>(c.point)];
}

int ApplyPointChanges(ProfileData& profile, const std::vector<PointChange>& changes) {
    int applied = 0;
    for (const PointChange& c : changes) {
        if (double* v = PointChangeTarget(profile, c)) {
            *v = c.value;
            ++applied;
        }
    }
    return applied;
}

}  // namespace quor
