// The model undo record: a linear history of the last 30 states of edited stations, stepped
// back and forth with the "UnDo/ReDo" button. A new state recorded after undo steps discards
// the states after the one shown (they can no longer be redone); when the record is full the
// oldest state makes room.
#pragma once

#include <string>

#include "core/project/project.h"

namespace quor {

// Empties the record: every counter -1, pushed false, cursor -1. The slots' contents are
// released and marked as belonging to no station, so nothing of a previous project can be
// restored into the next one.
void ResetUndo(undo& u);
// Records the current station's state as the newest one, after the state shown.
void PushUndo(undo& u);
// Records the state of station `station` of the current line (not necessarily the current one)
// as the newest one; an undo step restores it when that station is current.
void PushUndoOfStation(undo& u, int station);
// Records the current station's state together with the models of every station of the current
// line: an undo or redo step to it gives the whole line these models back, whichever station is
// current then.
void PushLineUndo(undo& u);
// True when the state shown (the last recorded, or the one an undo or redo step restored) is the
// current station exactly as it is now, so that recording it again would only add a step that
// changes nothing.
bool UndoShowsCurrentState(const undo& u);
// step -1 undoes, +1 redoes.
void UndoRedo(undo& u, int step);
// Copies the current station of the current line into slot s (nothing when there is none).
void StoreUndoSlot(undo& u, int s);
// Copies slot s back into the current station when the slot belongs to it, then refreshes
// the views and the misfit texts. A state of the whole line first gives every station of the
// line its model back.
void RestoreUndoSlot(undo& u, int s);
// Misfit text of the status bar and the model table caption: the misfit of data kind 0,
// followed by "/" and that of kind 1 when the station has such data ("3.2/1.5").
std::string FormatStationError(const StationData& station);

}  // namespace quor
