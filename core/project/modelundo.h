// The model undo record: the last 30 states of edited stations, reused least recently
// used first, stepped back and forth with the "UnDo/ReDo" button.
#pragma once

#include <string>

#include "core/project/project.h"

namespace quor {

// Empties the record: every counter -1, pushed false, cursor -1. The slots' contents are
// released and marked as belonging to no station, so nothing of a previous project can be
// restored into the next one.
void ResetUndo(undo& u);
// Records the current station's state in the least recently used slot.
void PushUndo(undo& u);
// step -1 undoes, +1 redoes.
void UndoRedo(undo& u, int step);
// Copies the current station of the current line into slot s (nothing when there is none).
void StoreUndoSlot(undo& u, int s);
// Copies slot s back into the current station when the slot belongs to it, then refreshes
// the views and the misfit texts.
void RestoreUndoSlot(undo& u, int s);
// Misfit text of the status bar and the model table caption: the misfit of data kind 0,
// followed by "/" and that of kind 1 when the station has such data ("3.2/1.5").
std::string FormatStationError(const StationData& station);

}  // namespace quor
