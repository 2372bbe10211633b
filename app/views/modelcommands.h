// The main window's commands on the models of the current line: the inversion button with its
// range popup, the layer buttons, paste with its popup, undo and redo, "BiLog equal scale".
#pragma once

#include <Qt>

#include <functional>

namespace quor {

class TMainForm;
struct StationData;

// The inversions the commands run (tests script them); empty members mean the program's own
// station inversion and profile walk.
struct InversionRoutines {
    std::function<void(StationData& station)> station;
    std::function<void(int first, int last)> range;
};
InversionRoutines& inversionRoutines();

// Connects the commands to the main window's toolbar buttons and menu items.
void ConnectModelCommands(TMainForm* mainForm);

// The inversion button went down (right: the range popup; middle: nothing; left: the run of
// the ticked range).
void InversionButtonDown(TMainForm* mainForm, Qt::MouseButton button);
// Inverts station index of the line as the "Current" range does (the Space key).
void InvertCurrentStation(int index);
// The paste button went down (right: its popup; any other: paste over the ticked range).
void PasteButtonDown(TMainForm* mainForm, Qt::MouseButton button);
// UnDo/ReDo: left undoes, any other button redoes.
void UndoButtonDown(Qt::MouseButton button);
// Options > "BiLog equal scale".
void BiLogEqualScaleClick(TMainForm* mainForm);

}  // namespace quor
