#include "app/views/shelledits.h"

#include "app/views/viewrefresh.h"
#include "core/files/opendata.h"
#include "core/project/modelundo.h"
#include "core/project/project.h"

namespace quor {

ShellEdits::ShellEdits(DisplayState* display) : display_(display) { setEditRoute(this); }

DisplayState& ShellEdits::shown() {
    static DisplayState none;
    return display_ != nullptr ? *display_ : none;
}

ShellEdits::~ShellEdits() {
    if (&editRoute() == this) setEditRoute(nullptr);
}

void ShellEdits::beginDrag() {
    if (dragging_) return;
    dragging_ = true;
    dragChanged_ = false;
}

void ShellEdits::endDrag() {
    if (!dragging_) return;
    dragging_ = false;
    if (dragChanged_) PushUndo(project.undoRecord);
    dragChanged_ = false;
}

void ShellEdits::changed() {
    if (dragging_) dragChanged_ = true;
    else PushUndo(project.undoRecord);
}

// While a file opens or an inversion runs the views stay painted and answer the mouse, but
// what they ask for would land in a project being replaced or fitted: edits, undo records and
// moves to another station are refused then, as the keys and commands are.

void ShellEdits::applyLayerEdit(int station, int field, EditMode mode, int layer, arofdoubleM& values) {
    if (ProjectBusy()) return;
    if (ApplyLayerParameterChange(project, shown(), station, field, mode, layer, values)) changed();
}

void ShellEdits::selectLayer(int layer) {
    project.activeLayer = layer;
    if (ModelChartView* chart = viewRegistry().modelChart(project.activeModelChart))
        chart->MarkModelLayer(project.activeField, project.activeLayer);
}

void ShellEdits::applyDataEdit(const DataEdit& edit) {
    if (ProjectBusy()) return;
    if (edit.recordBefore) PushUndo(project.undoRecord);
    const int applied = ApplyPointChanges(project.profile, edit.changes);
    if (dragging_ && applied > 0) dragChanged_ = true;
    if (edit.refresh) RecalcAndRedraw(project, shown(), edit.refreshKind, edit.observedOnly);
    if (edit.revisit >= 0) GotoStation(project, shown(), edit.revisit, true);
}

void ShellEdits::recordUndo() {
    if (!ProjectBusy()) PushUndo(project.undoRecord);
}

void ShellEdits::recordStationUndo(int s) {
    if (!ProjectBusy()) PushUndoOfStation(project.undoRecord, s);
}

void ShellEdits::gotoStation(int s, bool forced) {
    if (!ProjectBusy()) GotoStation(project, shown(), s, forced);
}

void ShellEdits::updateStationViews(int s, StationViewUpdate flags) { UpdateStationViews(project, shown(), s, flags); }

void ShellEdits::refreshCurves(int kind, bool observedOnly) { RecalcAndRedraw(project, shown(), kind, observedOnly); }

ShellEdits& shellEdits() {
    static ShellEdits route;
    return route;
}

}  // namespace quor
