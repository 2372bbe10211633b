// The model buffer: five stored models per station ("Model 1" to "Model 5", slots 0 to 4 of
// StationData.models). A store or restore acts on every station of the current line at once.
#pragma once

#include <string>
#include <vector>

#include "core/project/dataconfig.h"

namespace quor {

inline constexpr int ModelBufferSlots = 5;

// A slot counts as filled when its depth array is not empty.
bool BufferSlotFilled(const StationData& station, int slot);
// The slot's name, or "Model 1".."Model 5" when it has none.
std::string BufferSlotCaption(const StationData& station, int slot);

// Asks for the slot's name (the host's input box, empty caption and prompt; an empty name is
// offered as "model " + (slot + 1)) and stores the current model of every station of the current
// line into the slot. Nothing without stations, and nothing when the box is cancelled.
void StoreModelsInBuffer(int slot);
// Only when the current station's slot is filled: every station of the line whose slot is filled
// gets that model back (its views refreshed with every flag); the others keep theirs.
void RestoreModelsFromBuffer(int slot);

// One slot drawn as a staircase over depth: (value, depth) points, starting at depth 0, each
// layer from its top to its bottom; the half-space repeats the last thickness. A slot without
// thicknesses (a single half-space) gives its value at depth 0 twice.
struct BufferModelSeries {
    std::string title;
    arofcomplexM points;  // (value, depth)
};
std::vector<BufferModelSeries> BufferModels(const StationData& station, int param);

}  // namespace quor
