// The Qt implementation of the core's host interface: status bar, message boxes, serving the
// event loop, the main window's controls. The view refresh entries are served by the view
// framework, which the layout code installs.
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <map>

#include "core/settings/host.h"

class QWidget;

namespace quor {

class TMainForm;

class QtHost : public Host {
public:
    explicit QtHost(TMainForm* mainForm) : mainForm_(mainForm) {}

    // While an inversion runs the event loop is served at most once in this many milliseconds
    // (counted from the end of the last service): about 20 repaints a second at most.
    static constexpr int RunServeIntervalMs = 50;

    void setStatusText(int panel, const std::string& text) override;
    void showMessage(const std::string& text) override;
    bool askYesNo(const std::string& text) override;
    bool askOkCancel(const std::string& text) override;
    std::string inputBox(const std::string& caption, const std::string& prompt, const std::string& defaultAnswer) override;
    bool inputQuery(const std::string& caption, const std::string& prompt, std::string& answer) override;
    void processMessages() override;
    void setMainWindowEnabled(bool enabled) override;
    // The survey windows: the "Line settings" dialog over the plan.
    bool showLinesDialog(SurveyPlan& plan, ProfileData& profile) override;
    void editStationLocations(SurveyPlan& plan) override;

    // View refresh (app/views/hostviews.cpp).
    void gotoStation(int index, bool forced) override;
    void updateStationViews(int station, StationViewUpdate flags) override;
    void redrawStationCurves(int station) override;
    void refreshAllCurves(int kind, bool computedOnly) override;
    void setModelTableCaption(const std::string& caption) override;
    void rebuildModelSections() override;
    void resetViewKindSelections(PerKind<bool> hasDataKind, PerKind<bool> hasParamKind) override;
    bool modelChartDepthRange(double& minimum, double& maximum) const override;
    void createLayout(int style) override;
    void invertStation(int index) override;
    bool attachViewsToProfile(po& state) override;
    bool showAddedData(po& state, int station) override;
    void setLineSelector(int lineCount, int selected) override;
    void showLineSelector(bool shown) override;
    int selectedLine() const override;
    void setSaveCommandsEnabled(bool enabled) override;
    void setInversionButtonImage(int index) override;
    int inversionButtonImage() const override { return inversionImage_; }
    StationRange pasteRange() const override;
    bool pasteUnfixedOnly() const override;

    void setFileDialogFolder(const std::string& folder) override;
    bool checkForUpdates(const std::string& address) override;
    int32_t systemColorRgb(int index) const override;
    void editMtStationPositions(arofstrM& positionTexts, arofboolM& use) override;
    bool layersMinimize() const override;

    // Shows the view refreshes gathered while an inversion runs.
    void flushStationViews();

    // The folder the open and save dialogs start in.
    QString fileDialogFolder() const { return fileDialogFolder_; }

    // The window the core's questions and messages belong to (DialogParent of the main window).
    QWidget* askingWindow() const;

private:
    TMainForm* mainForm_;
    QString fileDialogFolder_;
    int inversionImage_ = 0;
    QElapsedTimer served_;  // since the end of the last service of the loop
    // View refreshes of the running inversion's steps, by station, shown at the next service.
    std::map<int, StationViewUpdate> pendingViews_;
};

}  // namespace quor
