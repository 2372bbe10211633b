// Station navigation and view refresh: the routines that keep every view of the current line
// on the current station and bring an edit made in one view into all the others. They work on
// the view interfaces listed in the shell's view registry and on the display state the main
// window hands them; they create no widget, so the tests drive them with recording views.
#pragma once

#include <string>
#include <vector>

#include "ui/viewkit/displaystate.h"
#include "app/views/viewregistry.h"
#include "ui/viewkit/viewinterfaces.h"
#include "core/settings/host.h"

namespace quor {

// Makes station s of the current line current and brings every view to it; records undo.
// Ignored while an inversion runs, for negative or out-of-line indexes, and (without force)
// for the current station.
void GotoStation(po& state, const DisplayState& display, int s, bool force);
// Refresh after an operation on the whole model of station s.
void UpdateStationViews(po& state, const DisplayState& display, int s, StationViewUpdate flags);
// Applies one layer edit reported by a view (only the entry of newValues at layerIndex is used)
// and refreshes what it touched. True when the edit was taken (the edit route records it for
// undo); false when it carried nothing or was refused (nothing recorded).
bool ApplyLayerParameterChange(po& state, const DisplayState& display, int stationIndex, int fieldIndex,
                               EditMode editedMode, int layerIndex, arofdoubleM& newValues);
// True when the station's model differs from the model of its last response; then the current
// model is recorded as the computed one.
bool CheckModelChanged(StationData& station);
// Redraws the computed curves of station s wherever they are shown, and the MT plot.
void RedrawStationCurves(po& state, const DisplayState& display, int s);
// Refills the curves of data kind kind (-1 both) in every curve plot, model chart and profile
// chart; with computedOnly only the computed curves. Without computedOnly (the observed data
// changed) the pseudo-sections of the kind are refilled too.
void RefreshAllCurves(po& state, const DisplayState& display, int kind, bool computedOnly);
// After a data edit: refills the observed (and, without observedOnly, the computed) curves of
// data kind kind (-1 both) in the curve plots and model charts in use, rebuilds the profile
// charts of the kind and, without observedOnly, refills the pseudo-sections of the kind.
void RecalcAndRedraw(po& state, const DisplayState& display, int kind, bool observedOnly);
// Redraws the MT plot for the current station.
void DrawCurrentMtPlot(po& state);

// Status panel 3 and the model table window's caption for the station's misfit.
void ShowStationError(po& state, const StationData& station);
// Every text that describes the current station as it is now: its misfit (status panel 3 and
// the model table's caption) and its name, position and layer count (panel 5). Every refresh
// after a station change or an edit of the current station's model or data ends here.
void ShowStationTexts(po& state);
// "Model table Err=" + misfit text + "%".
std::string ModelTableCaption(const StationData& station);
// Status panel 5: "Station: " name ", position " position ", " count " layers".
std::string StationStatusText(const StationData& station);

// Loads the measured values of kind of every station of the line into the pseudo-section that
// shows that kind and has it triangulated and drawn.
void FillPseudoSection(po& state, const DisplayState& display, int kind, int subIndex, int axisMode);
// FillPseudoSection in steps, so that the work of several sections overlaps: the points put in
// (no section when there is nothing to go on with: the section shows the empty axes of the
// line), the triangles begun (perhaps left to another thread), the triangles ended and the
// contour picture begun (perhaps left to another thread), the section finished and drawn.
struct PseudoSectionFill {
    PseudoSectionView* section = nullptr;
    int remembered = 0;  // the point count before the fill
};
PseudoSectionFill LoadPseudoSectionPoints(po& state, const DisplayState& display, int kind, int subIndex, int axisMode);
void BeginPseudoSectionTriangles(const PseudoSectionFill& fill);
void EndPseudoSectionTriangles(const PseudoSectionFill& fill);
void FinishPseudoSectionFill(PseudoSectionView* section);

// What the views of a layout keep when the line they are handed holds data added to the
// project (AttachViewsToProfile).
struct AddedDataViews {
    // The station of the line to make current; -1 for the first along the line.
    int station = -1;
    // The views the add brought (a window of a kind the project did not hold, a kind a view
    // did not show): they start as the views of a new layout do.
    std::vector<const PaneView*> brought;
};

// Hands the current line to every view of the layout and makes station 0 current. With added,
// the line holds data added to the project: the views keep their looks (scales, modes, the
// charts' places along the line), the model sections take the depth range of the stations
// anew, the views it brought start as a new layout's, and its station becomes current.
void AttachViewsToProfile(po& state, DisplayState& display, const AddedDataViews* added = nullptr);
// Number of linked model charts (curve plots) shown; keeps the current station on a chart.
void SetModelChartCount(po& state, DisplayState& display, int n);
void SetCurvePlotCount(po& state, DisplayState& display, int n);

// After a data read: every view kind selection that names a data kind (parameter kind) no
// station has becomes -1, and the kind menus drop the absent data kinds.
void ResetViewKindSelections(DisplayState& display, PerKind<bool> hasDataKind, PerKind<bool> hasParamKind);

// The station of the current line at index s, or null.
StationData* LineStation(po& state, int s);

}  // namespace quor
