// The view refresh entries of the Qt host: the core's model commands, the undo and the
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

void QtHost::gotoStation(int index, bool forced) { GotoStation(project, shown(mainForm_), index, forced); }

void QtHost::updateStationViews(int station, StationViewUpdate flags) {
    UpdateStationViews(project, shown(mainForm_), station, flags);
}

void QtHost::applyLayerParameterChange(int stationIndex, int fieldIndex, EditMode editedMode, int layerIndex,
                                       arofdoubleM& newValues) {
    ApplyLayerParameterChange(project, shown(mainForm_), stationIndex, fieldIndex, editedMode, layerIndex,
                              newValues);
}

void QtHost::redrawStationCurves(int station) { RedrawStationCurves(project, shown(mainForm_), station); }

void QtHost::refreshAllCurves(int kind, bool computedOnly) {
    RefreshAllCurves(project, shown(mainForm_), kind, computedOnly);
}

void QtHost::drawMtPlot() { DrawCurrentMtPlot(project); }

void QtHost::setModelTableCaption(const std::string& caption) {
    if (project.tableForm != nullptr) project.tableForm->SetCaption(caption);
}

void QtHost::rebuildModelSections() {
    for (ModelSectionView* v : project.modelSections)
        if (v != nullptr) v->RebuildSection();
}

void QtHost::resetViewKindSelections(PerKind<bool> hasDataKind, PerKind<bool> hasParamKind) {
    ResetViewKindSelections(shown(mainForm_), hasDataKind, hasParamKind);
}

bool QtHost::modelChartDepthRange(double& minimum, double& maximum) const {
    const int k = project.activeModelChart;
    if (k < 0 || k >= shown(mainForm_).modelChartCount || k > 2 || project.modelCharts[static_cast<size_t>(k)] == nullptr)
        return false;
    return project.modelCharts[static_cast<size_t>(k)]->DepthRange(minimum, maximum);
}

void QtHost::drawSummaryOverlay(const ararofdoubleM& values, const arofdoubleM& thicknesses) {
    const int k = project.activeModelChart;
    if (k < 0 || k >= shown(mainForm_).modelChartCount || k > 2 || project.modelCharts[static_cast<size_t>(k)] == nullptr)
        return;
    project.modelCharts[static_cast<size_t>(k)]->DrawSummaryOverlay(values, thicknesses);
}

void QtHost::createLayout(int style) { CreateLayout(shown(mainForm_), style); }

void QtHost::invertStation(int index) { InvertCurrentStation(index); }

void QtHost::attachViewsToProfile(po& state) { AttachViewsToProfile(state, shown(mainForm_)); }

}  // namespace quor
