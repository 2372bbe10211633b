// The Qt implementation of the core's host interface: status bar, message boxes and the
// view refresh of the main window.
#pragma once

#include "core/settings/host.h"

class QWidget;

namespace quor {

class TMainForm;

class QtHost : public Host {
public:
    explicit QtHost(TMainForm* mainForm) : mainForm_(mainForm) {}

    void setStatusText(int panel, const std::string& text) override;
    void showMessage(const std::string& text) override;
    bool askYesNo(const std::string& text) override;
    std::string inputBox(const std::string& caption, const std::string& prompt, const std::string& defaultAnswer) override;
    void processMessages() override;
    void setMainWindowEnabled(bool enabled) override;
    void computeStationMisfit(StationData& station) override;

    // View refresh (app/views/hostviews.cpp).
    void gotoStation(int index, bool forced) override;
    void updateStationViews(int station, StationViewUpdate flags) override;
    void applyLayerParameterChange(int stationIndex, int fieldIndex, EditMode editedMode, int layerIndex,
                                   arofdoubleM& newValues) override;
    void redrawStationCurves(int station) override;
    void refreshAllCurves(int kind, bool computedOnly) override;
    void drawMtPlot() override;
    void setModelTableCaption(const std::string& caption) override;
    void rebuildModelSections() override;
    void resetViewKindSelections(PerKind<bool> hasDataKind, PerKind<bool> hasParamKind) override;
    bool modelChartDepthRange(double& minimum, double& maximum) const override;
    void drawSummaryOverlay(const ararofdoubleM& values, const arofdoubleM& thicknesses) override;

private:
    TMainForm* mainForm_;
};

}  // namespace quor
