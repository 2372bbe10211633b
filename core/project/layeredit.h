// Editing the layered model of a station: the layer commands (copy, paste, split, delete,
// merge) with their key bindings, and single value and limit edits from the views and the
// model table. Every routine that can refuse reports it by its result and then leaves the
// model exactly as it was.
#pragma once

#include <cstdint>
#include <string>

#include "core/project/project.h"

namespace quor {

// Quantity codes of the value and limit edits.
enum ModelQuantity : int { QuantityParam = 0, QuantityThickness = 1, QuantityDepth = 2 };

// Command codes of ModelEditCommand.
enum ModelCommand : int { CmdCopyModel = 0, CmdPasteModel = 1, CmdSplitLayer = 2, CmdDeleteLayer = 3, CmdMergeLayers = 4 };

// ---- layer commands ----
// Handles a key of the profile windows: Esc stops an inversion, Space inverts the current
// station, the arrows step to the previous or next station, C, P, S, D and M run the layer
// commands. Returns false for any other key.
bool KeyCommand(uint16_t key);
// Runs a layer command on the current station of the current line (useRange: paste into the
// range chosen in the paste menu), refreshes the views and records the state for undo.
void ModelEditCommand(int command, bool useRange);

// Splits layer L (clamped to the last layer) in two at the geometric mean of its top and
// bottom below the model top; the first layer and the half-space use the depth range shown by
// the model chart. Refused when L < 0, when the new boundary would not lie strictly between
// its neighbours (an axis value that is not positive, or a range that does not reach past them)
// or when either half would be thinner than thicknessMinAllowed.
bool SplitLayer(StationData& station, int layer, double axisMin, double axisMax);
// Deletes layer L; refused for L outside the model and for models of two layers or fewer.
bool DeleteLayer(StationData& station, int layer);
// Merges layer L with the layer below (the half-space with the layer above); the merged layer
// keeps the lower layer's limits and flags and takes the mean value of the two.
bool MergeLayers(StationData& station, int layer);

void CopyModel(const StationData& station, StationData& buffer);
// Pastes the buffer's model (not its depths) into the station. With unfixedOnly the values
// fixed in the buffer keep the station's own values where it has them.
void PasteModel(StationData& station, const StationData& buffer, bool unfixedOnly);
void PasteModel(StationData& station, const StationData& buffer);  // "Unfixed only" of the paste menu

arofdoubleM PasteDoubleArray(const arofdoubleM& target, const arofdoubleM& source, const arofboolM& sourceFixed,
                             bool unfixedOnly);
arofcomplexM PasteComplexArray(const arofcomplexM& target, const arofcomplexM& source, const arofboolM& sourceFixed,
                               bool unfixedOnly);
arofboolM PasteBoolArray(const arofboolM& target, const arofboolM& source, const arofboolM& sourceFixed,
                         bool unfixedOnly);

// ---- value and limit edits ----
// Moves value into the bounds of the quantity (clampMode) or checks that it lies inside them.
bool ClampLayerValue(const StationData& station, int kind, int quantity, int index, double& value, bool clampMode);
// True when every values[i] is accepted at index i in check mode.
bool CheckLayerValues(const StationData& station, int kind, int quantity, const arofdoubleM& values);
// Sets a parameter (mode 0), thickness (1) or boundary depth (2). Mode 0 returns whether the
// stored value changed; modes 1 and 2 return false and restore the model when the new
// geometry breaks a bound.
bool SetLayerValue(StationData& station, int kind, int mode, int index, double value);
// Sets the (min, max) limits of a quantity and moves its value into them.
bool SetLayerLimits(StationData& station, int kind, int quantity, int index, double lower, double upper);

// Operations of the model table: 0 set limits, 1 fix, 2 unfix, 3 reset the value, 4 default limits.
enum ModelTableOperation : int { OpSetLimits = 0, OpFix = 1, OpUnfix = 2, OpReset = 3, OpDefaultLimits = 4 };
// Targets of a model-table cell: -1 none, 0 one cell, 1 a layer's row header, 2 a column header.
// Columns: 0 the layer, 1 .. g the parameter kinds the current station uses (in kind order), then
// the thickness and the depth.
void MapModelTableColumn(int column, int row, int& kind, int& quantity, int& layer, int& target);
// Applies an operation to the cell (column, row) of the limits grid for the stations from
// firstStation to the end of the line (toEnd) or firstStation alone; in percent mode lower
// is a percentage of the value. Records undo at the end.
void ModelTableEdit(int firstStation, int operation, int column, int row, double lower, double upper, bool toEnd,
                    bool percentMode);
// Fixed flag of the cell (column, row) of the model table for station index (current line):
// 1 fixed, 0 not, -1 for a header cell or a cell without a quantity (the half-space's thickness).
int ModelTableCellFixed(int station, int column, int row);
// Caption and range shown by the limits dialog for a cell of station index (current line).
// False for a cell that maps to no quantity.
bool ModelTableCellText(int station, int column, int row, double& lower, double& upper, std::string& caption);

}  // namespace quor
