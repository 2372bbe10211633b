// A host without windows: records what the core asked and answers from scripted queues.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/settings/host.h"

namespace quor {

class HeadlessHost : public Host {
public:
    // Recorded calls, one text each ("status 5: 10 % processed", "yesno: ...", "goto 3 0" ...).
    std::vector<std::string> calls;
    // Scripted answers; when a queue is empty the default answer is used.
    std::deque<bool> yesNoAnswers;
    bool defaultYesNo = false;
    std::deque<bool> okCancelAnswers;
    bool defaultOkCancel = true;
    std::deque<std::string> inputAnswers;  // an answer replaces the default of the input box
    bool cancelInputQuery = false;         // inputQuery answers Cancel
    std::string statusPanels[8];
    std::vector<std::string> messages;
    int processMessagesCount = 0;
    // Called on every processMessages (tests set stopRequested from here).
    std::function<void(int)> onProcessMessages;

    // Answers of the survey dialogs (the lines dialog returns false = Cancel when unset).
    std::function<void(SurveyPlan&)> onStationLocations;
    std::function<bool(SurveyPlan&)> onLinesDialog;
    bool lineSelectorShown = false;

    int lineCount = 0;
    int line = -1;
    bool saveEnabled = false;
    int buttonImage = 0;
    StationRange range = StationRange::Current;
    bool unfixedOnly = false;
    bool minimizeLayers = false;
    // When set, gotoStation moves the project's current station as the main window does
    // (within the current line, and not while an inversion runs).
    bool followGoto = false;
    bool hasModelChart = false;
    double chartMin = 0.0, chartMax = 0.0;

    void setStatusText(int panel, const std::string& text) override;
    void showMessage(const std::string& text) override;
    bool askYesNo(const std::string& text) override;
    bool askOkCancel(const std::string& text) override;
    std::string inputBox(const std::string& caption, const std::string& prompt, const std::string& defaultAnswer) override;
    bool inputQuery(const std::string& caption, const std::string& prompt, std::string& answer) override;
    void processMessages() override;
    void gotoStation(int index, bool forced) override;
    void updateStationViews(int station, StationViewUpdate flags) override;
    void redrawStationCurves(int station) override;
    void refreshAllCurves(int kind, bool computedOnly) override;
    void createLayout(int style) override;
    // Answers attachViewsToProfile: a layout is shown (then "attach" is recorded).
    bool layoutShown = false;
    bool attachViewsToProfile(po& state) override;
    // Answers showAddedData as attachViewsToProfile does ("added " and the station is recorded).
    bool showAddedData(po& state, int station) override;
    void editMtStationPositions(arofstrM& positionTexts, arofboolM& use) override;
    // Applied by editMtStationPositions: replacement position texts (by row) and rows to untick.
    std::vector<std::pair<size_t, std::string>> mtPositionEdits;
    std::vector<size_t> mtRowsToUntick;
    void setModelTableCaption(const std::string& caption) override;
    void rebuildModelSections() override;
    void invertStation(int index) override;
    void setLineSelector(int count, int selected) override;
    void showLineSelector(bool shown) override;
    void editStationLocations(SurveyPlan& plan) override;
    bool showLinesDialog(SurveyPlan& plan, ProfileData& profile) override;
    void resetViewKindSelections(PerKind<bool> hasDataKind, PerKind<bool> hasParamKind) override;
    int selectedLine() const override { return lineCount > 0 ? line : -1; }
    void setSaveCommandsEnabled(bool enabled) override;
    void setInversionButtonImage(int index) override;
    int inversionButtonImage() const override { return buttonImage; }
    void setMainWindowEnabled(bool enabled) override;
    StationRange pasteRange() const override { return range; }
    bool pasteUnfixedOnly() const override { return unfixedOnly; }
    bool layersMinimize() const override { return minimizeLayers; }
    bool modelChartDepthRange(double& minimum, double& maximum) const override;
    void setFileDialogFolder(const std::string& folder) override;
    bool checkForUpdates(const std::string& address) override;  // answers updateAvailable
    bool updateAvailable = false;

    // Scripted system colours by index; other indexes answer with the default theme.
    std::map<int, int32_t> systemColors;
    int32_t systemColorRgb(int index) const override;

    // Number of recorded calls that start with prefix.
    int count(const std::string& prefix) const;
};

// Installs a HeadlessHost for the lifetime of the object (tests).
class ScopedHeadlessHost {
public:
    ScopedHeadlessHost() { setHost(&host_); }
    ~ScopedHeadlessHost() { setHost(nullptr); }
    HeadlessHost* operator->() { return &host_; }
    HeadlessHost& get() { return host_; }

private:
    HeadlessHost host_;
};

}  // namespace quor
