/*
 * Weakly defined model routines that any strong definitions linked in replace: depths accumulate
 * from thicknesses, start models are left untouched, and undo is cleared or flagged.
 */
#include "core/model_bridge.h"

namespace quor {

[[gnu::weak]] void DepthsFromThicknesses(StationData& s) {
    // There is one more depth than thicknesses; elevation 5 with thicknesses 2 and 3 gives depths
    // 5, 7, 10.
    s.depth.assign(s.thickness.size() + 1, 0.0);
    s.depth[0] = s.elevation;
    for (size_t i = 0; i < s.thickness.size(); ++i) s.depth[i + 1] = s.depth[i] + s.thickness[i];
}

[[gnu::weak]] void BuildStartModels(StationData&, int, int, int, int, int, int, double, double) {}

[[gnu::weak]] void ResetUndo(undo& u) {
    u.useCounters.fill(-1);
    for (undounit& slot : u.slots) slot = undounit{};
    u.pushed = false;
    u.cursor = -1;
}

[[gnu::weak]] void PushUndo(undo& u) { u.pushed = true; }

}  // namespace quor
