// The shell's edit route: what the views ask for (ui/viewkit/editroute.h) applied to the
// project, recomputed and brought into every view through the refresh routines, with the undo
// record kept as the edit route describes (a drag is one undo step, recorded at its end).
#pragma once

#include "ui/viewkit/displaystate.h"
#include "ui/viewkit/editroute.h"

namespace quor {

class ShellEdits : public EditRoute {
public:
    // Installs itself as the views' edit route; the destructor takes it out again. The refresh
    // after an edit lays the views out as display says (the main window's display state).
    explicit ShellEdits(DisplayState* display = nullptr);
    ~ShellEdits() override;

    void beginDrag() override;
    void endDrag() override;
    void recordStationUndo(int s) override;
    bool dragging() const { return dragging_; }
    void setDisplay(DisplayState* display) { display_ = display; }
    const DisplayState* display() const { return display_; }

    void applyLayerEdit(int station, int field, EditMode mode, int layer, arofdoubleM& values) override;
    void selectLayer(int layer) override;
    void applyDataEdit(const DataEdit& edit) override;
    void recordUndo() override;
    void gotoStation(int s, bool forced) override;
    void updateStationViews(int s, StationViewUpdate flags) override;
    void refreshCurves(int kind, bool observedOnly) override;

private:
    // An edit that changed the project: recorded now, or at the end of the drag.
    void changed();

    // The display state the refresh reads; a default one until the main window hands its own.
    DisplayState& shown();

    DisplayState* display_ = nullptr;
    bool dragging_ = false;
    bool dragChanged_ = false;
};

// The program's edit route (created and installed on first use).
ShellEdits& shellEdits();

}  // namespace quor
