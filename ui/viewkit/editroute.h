// The edit route: the one way a view asks for a change of the project or a move to another
// station. The shell implements it: it applies the edit in the core, recomputes what the edit
// touched, refreshes the views and keeps the undo record. A view never changes the project's
// data behind the route's back; it describes the change and redraws when the shell tells it to.
// (The core's own model commands, ModelEditCommand and ModelTableEdit, record and refresh
// through the core's host themselves; a view calls them directly.)
//
// Undo: an edit outside a drag is recorded as the edit kind says (a layer edit records the
// station after the change, a data edit as its DataEdit says). Everything applied between
// beginDrag and endDrag is one undo step, recorded at endDrag when the drag changed anything.
#pragma once

#include <vector>

#include "core/project/dataedit.h"
#include "core/settings/host.h"

namespace quor {

// A change of the measured data and how the views follow it.
struct DataEdit {
    std::vector<PointChange> changes;
    // The current station's state goes into the undo record before the change.
    bool recordBefore = false;
    // Afterwards the curves of data kind refreshKind (-1: both) are refilled in every view;
    // with observedOnly (weights changed, nothing to recompute) the computed curves and the
    // pseudo-sections stay as they are. Without refresh the view that asked redraws itself.
    bool refresh = true;
    int refreshKind = -1;
    bool observedOnly = false;
    // Then this station is made current again, forced: its misfit is computed anew and the
    // visit records the undo step (-1: no visit).
    int revisit = -1;
};

class EditRoute {
public:
    virtual ~EditRoute() = default;

    // ---- drags ----
    // A mouse drag starts (a second begin before the end is ignored) and ends.
    virtual void beginDrag() {}
    virtual void endDrag() {}

    // ---- the model ----
    // One layer edit of station `station`: a layer value of parameter `field` (WChangeParam),
    // or a boundary move given as a thickness (WChangeThickness) or a depth (WChangeDepth).
    // Only the entry of values at `layer` is used; the rest is the model as the view had it.
    virtual void applyLayerEdit(int station, int field, EditMode mode, int layer, arofdoubleM& values) {}
    // Makes `layer` the active layer and marks it on the active model chart.
    virtual void selectLayer(int layer) {}

    // ---- the data ----
    virtual void applyDataEdit(const DataEdit& edit) {}
    // Records the current station's state in the undo record (before a dialog that edits it).
    virtual void recordUndo() {}
    // Records the state of station s of the current line (before a command replaces its model).
    virtual void recordStationUndo(int s) {}

    // ---- navigation and refresh ----
    // Makes station s of the current line current (forced: also when it already is).
    virtual void gotoStation(int s, bool forced) {}
    // The whole model of station s changed (or its views must show it again).
    virtual void updateStationViews(int s, StationViewUpdate flags) {}
    // Refills the curves of data kind kind (-1 both) in every view; observedOnly as in DataEdit.
    virtual void refreshCurves(int kind, bool observedOnly) {}
};

// The route in use: a silent one (nothing changes) until the shell installs its own.
EditRoute& editRoute();
// Installs a route (nullptr restores the silent one). The caller keeps ownership.
void setEditRoute(EditRoute* route);

}  // namespace quor
