// The view refresh entries of the Qt host: the core's open routine, model commands, undo and
// inversion reach the views of the layout through these.
#include "app/qthost.h"
#include "app/views/layout.h"
#include "app/views/modelcommands.h"
#include "app/views/viewrefresh.h"
#include "core/project/project.h"

namespace quor {

void QtHost::gotoStation(int index, bool forced) { GotoStation(project, index, forced); }

void QtHost::updateStationViews(int station, StationViewUpdate flags) { UpdateStationViews(project, station, flags); }

void QtHost::redrawStationCurves(int station) { RedrawStationCurves(project, station); }

void QtHost::refreshAllCurves(int kind, bool computedOnly) { RefreshAllCurves(project, kind, computedOnly); }

void QtHost::setModelTableCaption(const std::string& caption) {
    if (viewRegistry().tableForm != nullptr) viewRegistry().tableForm->SetCaption(caption);
}

void QtHost::rebuildModelSections() {
    for (ModelSectionView* v : viewRegistry().modelSections)
        if (v != nullptr) v->RebuildSection();
}

void QtHost::resetViewKindSelections(PerKind<bool> hasDataKind, PerKind<bool> hasParamKind) {
    ResetViewKindSelections(hasDataKind, hasParamKind);
}

bool QtHost::modelChartDepthRange(double& minimum, double& maximum) const {
    const int k = project.activeModelChart;
    if (k < 0 || k >= modelChartCount) return false;
    ModelChartView* chart = viewRegistry().modelChart(k);
    return chart != nullptr && chart->DepthRange(minimum, maximum);
}

void QtHost::createLayout(int style) { CreateLayout(style); }

void QtHost::invertStation(int index) { InvertCurrentStation(index); }

bool QtHost::attachViewsToProfile(po& state) {
    // Without the model table window no layout is shown.
    if (viewRegistry().dataTable == nullptr) return false;
    AttachViewsToProfile(state);
    return true;
}

}  // namespace quor
