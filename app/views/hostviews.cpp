// The view refresh entries of the Qt host: the core's open routine, model commands, undo and
// inversion reach the views of the layout through these.
#include "app/mainform.h"
#include "app/qthost.h"
#include "app/views/layout.h"
#include "app/views/modelcommands.h"
#include "app/views/viewrefresh.h"
#include "core/project/project.h"

namespace quor {

namespace {
// The display state of the main window's layout.
DisplayState& shown(TMainForm* mainForm) { return mainForm->displayState(); }
}  // namespace

void QtHost::gotoStation(int index, bool forced) {
    flushStationViews();
    GotoStation(project, shown(mainForm_), index, forced);
}

void QtHost::updateStationViews(int station, StationViewUpdate flags) {
    // The refreshes of a running inversion's steps change no data: they are gathered and shown
    // at the steady pace the loop is served at (the views follow the run without drawing every
    // step). One that recomputes the station is done at once; it shows all that a gathered
    // refresh of the same station would.
    if (inversionRunning && !flags.recompute) {
        auto [it, added] = pendingViews_.try_emplace(station, flags);
        if (!added) {
            StationViewUpdate& p = it->second;
            p.refreshAlways = p.refreshAlways || flags.refreshAlways;
            p.rebuildSeries = p.rebuildSeries || flags.rebuildSeries;
            p.fitAxes = p.fitAxes || flags.fitAxes;
        }
        return;
    }
    if (flags.recompute && flags.refreshAlways) pendingViews_.erase(station);
    flushStationViews();
    UpdateStationViews(project, shown(mainForm_), station, flags);
}

void QtHost::flushStationViews() {
    if (pendingViews_.empty()) return;
    const std::map<int, StationViewUpdate> pending = std::move(pendingViews_);
    pendingViews_.clear();
    for (const auto& [station, flags] : pending) UpdateStationViews(project, shown(mainForm_), station, flags);
}

void QtHost::redrawStationCurves(int station) { RedrawStationCurves(project, shown(mainForm_), station); }

void QtHost::refreshAllCurves(int kind, bool computedOnly) {
    RefreshAllCurves(project, shown(mainForm_), kind, computedOnly);
}

void QtHost::setModelTableCaption(const std::string& caption) {
    if (viewRegistry().tableForm != nullptr) viewRegistry().tableForm->SetCaption(caption);
}

void QtHost::rebuildModelSections() {
    for (ModelSectionView* v : viewRegistry().modelSections)
        if (v != nullptr) v->RebuildSection();
}

void QtHost::resetViewKindSelections(PerKind<bool> hasDataKind, PerKind<bool> hasParamKind) {
    ResetViewKindSelections(shown(mainForm_), hasDataKind, hasParamKind);
}

bool QtHost::modelChartDepthRange(double& minimum, double& maximum) const {
    const int k = project.activeModelChart;
    if (k < 0 || k >= shown(mainForm_).modelChartCount) return false;
    ModelChartView* chart = viewRegistry().modelChart(k);
    return chart != nullptr && chart->DepthRange(minimum, maximum);
}

void QtHost::createLayout(int style) { CreateLayout(shown(mainForm_), style); }

void QtHost::invertStation(int index) { InvertCurrentStation(index); }

bool QtHost::attachViewsToProfile(po& state) {
    // Without the model table window no layout is shown.
    if (viewRegistry().dataTable == nullptr) return false;
    AttachViewsToProfile(state, shown(mainForm_));
    return true;
}

bool QtHost::showAddedData(po& state, int station) {
    if (viewRegistry().dataTable == nullptr) return false;
    flushStationViews();
    return ShowAddedData(state, shown(mainForm_), station);
}

}  // namespace quor
