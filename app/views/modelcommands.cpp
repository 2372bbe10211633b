/*
 * Handlers behind the main window's model commands, each of which first checks that the line has
 * stations and that the project is not busy. The model commands are inversion, layer and paste
 * edits, undo steps and the equal-scale toggle, all working on the global project. Inversions go
 * through the replaceable routines of inversionRoutines(), and each run sits inside an
 * InversionRunScope. ConnectModelCommands hands the handlers to the window by object name.
 */
#include "app/views/modelcommands.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>

#include <vector>

#include "app/mainform.h"
#include "ui/modal.h"
#include "app/views/viewrefresh.h"
#include "core/files/opendata.h"
#include "core/project/layeredit.h"
#include "core/project/lineorder.h"
#include "core/project/model_globals.h"
#include "core/project/modelundo.h"
#include "modelling/stationinversion.h"

namespace quor {

namespace {

bool lineHasStations() { return !project.profile.lineStations.empty(); }

// A null window or a missing action reads as unticked.
bool ticked(TMainForm* f, const char* name) {
    QAction* a = f ? f->action(name) : nullptr;
    return a != nullptr && a->isChecked();
}

// Everything a run changes around itself is put back however it ends, also by an exception:
// the busy cursor, the default scales of the views, the button's picture, the commands.
class InversionRunScope {
public:
    // Each run starts with stopRequested cleared and a busy cursor; the destructor removes exactly
    // this one cursor override.
    InversionRunScope() {
        stopRequested = false;
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    ~InversionRunScope() {
        paramScale = {0, 1};
        dataScale = {0, 1};
        QApplication::restoreOverrideCursor();
        host().setInversionButtonImage(0);
        host().setMainWindowEnabled(true);
    }
    InversionRunScope(const InversionRunScope&) = delete;
    InversionRunScope& operator=(const InversionRunScope&) = delete;
};

// An empty std::function falls back to the program's InvertStation; an installed one replaces it.
void invertStation(StationData& st) {
    if (inversionRoutines().station) inversionRoutines().station(st);
    else InvertStation(st);
}

void invertRange(int first, int last) {
    if (inversionRoutines().range) inversionRoutines().range(first, last);
    else InvertStationRange(first, last);
}

// An unknown index runs nothing. The inversion style is forced to 0 for this single station and
// put back by Restore's destructor, even if the inversion throws.
void invertOne(int index) {
    StationData* st = LineStation(project, index);
    if (st == nullptr) return;
    const int32_t saved = profinversionstyle;
    struct Restore {
        int32_t style;
        ~Restore() { profinversionstyle = style; }
    } restore{saved};
    profinversionstyle = 0;
    invertStation(*st);
}

}  // namespace

InversionRoutines& inversionRoutines() {
    static InversionRoutines routines;
    return routines;
}

// The right button only opens the popup. Any button other than right or middle, left included,
// starts a run from the current station.
void InversionButtonDown(TMainForm* f, Qt::MouseButton button) {
    if (button == Qt::RightButton) {
        if (f != nullptr) modal().popup(f->menu("PopupMenu1"), QCursor::pos());
        return;
    }
    if (button == Qt::MiddleButton) return;
    if (!lineHasStations() || ProjectBusy()) return;
    const int cs = project.currentStation;
    // This returns before the scope exists, so the cursor and the window are left untouched.
    if (LineStation(project, cs) == nullptr) return;
    InversionRunScope scope;
    // "To end" and "To start" run to the last and the first station along the line.
    const LineOrder order(project.profile.lineStations);
    if (ticked(f, "ostart1")) invertRange(cs, order.last());
    else if (ticked(f, "ostart2")) invertRange(cs, order.first());
    else invertOne(cs);
}

// Same checks as the button, but for the given index, and always a single station whatever range
// is ticked.
void InvertCurrentStation(int index) {
    if (!lineHasStations() || ProjectBusy() || LineStation(project, index) == nullptr) return;
    InversionRunScope scope;
    invertOne(index);
}

void PasteButtonDown(TMainForm* f, Qt::MouseButton button) {
    if (button == Qt::RightButton) {
        if (f != nullptr) modal().popup(f->menu("PopupMenu2"), QCursor::pos());
        return;
    }
    if (!lineHasStations() || ProjectBusy()) return;
    // The second argument is true unless MenuItem1 is ticked; with a null window it is always
    // true.
    ModelEditCommand(CmdPasteModel, !ticked(f, "MenuItem1"));
}

void UndoButtonDown(Qt::MouseButton button) {
    if (!lineHasStations() || ProjectBusy()) return;
    // Left steps one record back (-1); any other button steps forward (+1).
    UndoRedo(project.undoRecord, button == Qt::LeftButton ? -1 : +1);
}

// The global flips first, so the tick, the views and the redraw all read the new value; with a
// null window the views are updated regardless of the plot window.
void BiLogEqualScaleClick(TMainForm* f) {
    biLogScale = !biLogScale;
    if (f != nullptr) {
        if (QAction* a = f->action("BiLogequalscale1")) a->setChecked(biLogScale);
    }
    if (f == nullptr || f->plotWindowOpen()) {
        for (ModelChartView* c : viewRegistry().modelCharts)
            if (c != nullptr) c->SetEqualScale(biLogScale);
        for (CurvePlotView* p : viewRegistry().curvePlots)
            if (p != nullptr) p->SetEqualScale(biLogScale);
    }
    // The curves are redrawn as the main window's layout shows them.
    if (f != nullptr && LineStation(project, project.currentStation) != nullptr)
        RedrawStationCurves(project, f->displayState(), project.currentStation);
}

void ConnectModelCommands(TMainForm* f) {
    if (f == nullptr) return;
    f->connectButton("abcToolbarButton4", [f](Qt::MouseButton b) { InversionButtonDown(f, b); });
    // Every layer button passes false as the second argument and does nothing while the project is
    // busy.
    auto layerCommand = [](int command) {
        return [command] {
            if (!ProjectBusy()) ModelEditCommand(command, false);
        };
    };
    f->connectCommand("abcToolbarButton11", layerCommand(CmdSplitLayer));
    f->connectCommand("abcToolbarButton5", layerCommand(CmdMergeLayers));
    f->connectCommand("abcToolbarButton3", layerCommand(CmdDeleteLayer));
    f->connectCommand("abcToolbarButton1", layerCommand(CmdCopyModel));
    f->connectButton("abcToolbarButton2", [f](Qt::MouseButton b) { PasteButtonDown(f, b); });
    f->connectButton("SpeedButton10", [](Qt::MouseButton b) { UndoButtonDown(b); });
    f->connectCommand("BiLogequalscale1", [f] { BiLogEqualScaleClick(f); });
    // The initial tick comes from biLogScale, because the click handler only flips it.
    if (QAction* a = f->action("BiLogequalscale1")) a->setChecked(biLogScale);
}

}  // namespace quor
