/*
 * Implements each Host call for tests and batch runs. Every call appends a short text to calls,
 * and calls that set state also store their argument in a public field that a test can read.
 * Questions take their answers from the front of scripted deques and fall back on defaults when a
 * queue runs dry. Some calls change the caller's data: gotoStation can move the project's current
 * station, editMtStationPositions applies scripted edits, and the survey dialogs run optional
 * callbacks. count lets a test tally the recorded calls by prefix.
 */
#include "core/settings/headless_host.h"

#include "core/project/project.h"

namespace quor {

void HeadlessHost::setStatusText(int panel, const std::string& text) {
    // Only panels 0 to 7 fit in statusPanels; other panel numbers are still recorded in calls.
    if (panel >= 0 && panel < 8) statusPanels[panel] = text;
    calls.push_back("status " + std::to_string(panel) + ": " + text);
}

void HeadlessHost::showMessage(const std::string& text) {
    messages.push_back(text);
    calls.push_back("message: " + text);
}

bool HeadlessHost::askYesNo(const std::string& text) {
    calls.push_back("yesno: " + text);
    // An empty queue gives the default, so a test scripts only the answers it cares about; each
    // scripted answer is consumed once, in order.
    if (yesNoAnswers.empty()) return defaultYesNo;
    const bool a = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return a;
}

bool HeadlessHost::askOkCancel(const std::string& text) {
    calls.push_back("okcancel: " + text);
    if (okCancelAnswers.empty()) return defaultOkCancel;
    const bool a = okCancelAnswers.front();
    okCancelAnswers.pop_front();
    return a;
}

std::string HeadlessHost::inputBox(const std::string& caption, const std::string& prompt, const std::string& def) {
    calls.push_back("input: " + caption + " | " + prompt);
    // With no scripted answer left, the caller's default comes back, as a Cancel would give it.
    if (inputAnswers.empty()) return def;
    std::string a = inputAnswers.front();
    inputAnswers.pop_front();
    return a;
}

bool HeadlessHost::inputQuery(const std::string& caption, const std::string& prompt, std::string& answer) {
    // Cancel records the same text that inputBox would record and leaves answer unchanged.
    if (cancelInputQuery) {
        calls.push_back("input: " + caption + " | " + prompt);
        return false;
    }
    // Otherwise the call goes through inputBox with the current text as default, which records the
    // call; OK is then reported.
    answer = inputBox(caption, prompt, answer);
    return true;
}

void HeadlessHost::processMessages() {
    ++processMessagesCount;
    // The counter is passed after incrementing, so the first call hands 1 to the callback.
    if (onProcessMessages) onProcessMessages(processMessagesCount);
}

void HeadlessHost::gotoStation(int index, bool forced) {
    calls.push_back("goto " + std::to_string(index) + " " + (forced ? "1" : "0"));
    // Without followGoto only the call is recorded. The station moves only when the index lies
    // within the current line's stations and no inversion is running.
    if (followGoto && !inversionRunning && index >= 0 &&
        static_cast<size_t>(index) < project.profile.lineStations.size())
        project.currentStation = index;
}

void HeadlessHost::updateStationViews(int station, StationViewUpdate f) {
    // The flags are recorded as four digits in the order refreshAlways, rebuildSeries, fitAxes,
    // recompute; the defaults for station 3 give "update 3 1111".
    calls.push_back("update " + std::to_string(station) + " " + (f.refreshAlways ? "1" : "0") + (f.rebuildSeries ? "1" : "0") +
                    (f.fitAxes ? "1" : "0") + (f.recompute ? "1" : "0"));
}

void HeadlessHost::redrawStationCurves(int station) { calls.push_back("redraw " + std::to_string(station)); }

void HeadlessHost::refreshAllCurves(int kind, bool computedOnly) {
    calls.push_back("refreshcurves " + std::to_string(kind) + " " + (computedOnly ? "1" : "0"));
}

void HeadlessHost::createLayout(int style) { calls.push_back("layout " + std::to_string(style)); }

bool HeadlessHost::attachViewsToProfile(po&) {
    // When no layout is shown, nothing is recorded and false is returned, as the Host default
    // does.
    if (!layoutShown) return false;
    calls.push_back("attach");
    return true;
}

bool HeadlessHost::showAddedData(po&, int station) {
    if (!layoutShown) return false;
    calls.push_back("added " + std::to_string(station));
    return true;
}

void HeadlessHost::editMtStationPositions(arofstrM& positionTexts, arofboolM& use) {
    std::string c = "mtpositions";
    for (const auto& t : positionTexts) c += " " + t;
    calls.push_back(c);
    // The call text holds the position texts as they were before the edits. Scripted rows at or
    // beyond an array's size are ignored.
    for (const auto& [row, text] : mtPositionEdits)
        if (row < positionTexts.size()) positionTexts[row] = text;
    for (size_t row : mtRowsToUntick)
        if (row < use.size()) use[row] = false;
}

void HeadlessHost::setModelTableCaption(const std::string& caption) { calls.push_back("caption: " + caption); }

void HeadlessHost::rebuildModelSections() { calls.push_back("sections"); }

void HeadlessHost::invertStation(int index) { calls.push_back("invert " + std::to_string(index)); }

void HeadlessHost::setLineSelector(int count, int selected) {
    lineCount = count;
    line = selected;
    calls.push_back("lines " + std::to_string(count) + " " + std::to_string(selected));
}

void HeadlessHost::showLineSelector(bool shown) {
    lineSelectorShown = shown;
    calls.push_back(std::string("lineselector ") + (shown ? "1" : "0"));
}

void HeadlessHost::editStationLocations(SurveyPlan& plan) {
    calls.push_back("stationlocations");
    if (onStationLocations) onStationLocations(plan);
}

bool HeadlessHost::showLinesDialog(SurveyPlan& plan, ProfileData&) {
    calls.push_back("linesdialog");
    // Without a callback the dialog answers Cancel.
    return onLinesDialog ? onLinesDialog(plan) : false;
}

void HeadlessHost::resetViewKindSelections(PerKind<bool> d, PerKind<bool> p) {
    // Only kinds 0 and 1 of each set are recorded, for example "viewkinds 10 01".
    calls.push_back(std::string("viewkinds ") + (d[0] ? "1" : "0") + (d[1] ? "1" : "0") + " " + (p[0] ? "1" : "0") +
                    (p[1] ? "1" : "0"));
}

void HeadlessHost::setSaveCommandsEnabled(bool enabled) {
    saveEnabled = enabled;
    calls.push_back(std::string("save ") + (enabled ? "1" : "0"));
}

// This setter only stores the index and records no call.
void HeadlessHost::setInversionButtonImage(int index) { buttonImage = index; }

void HeadlessHost::setMainWindowEnabled(bool enabled) {
    calls.push_back(std::string("enabled ") + (enabled ? "1" : "0"));
}

bool HeadlessHost::modelChartDepthRange(double& minimum, double& maximum) const {
    if (!hasModelChart) return false;
    minimum = chartMin;
    maximum = chartMax;
    return true;
}

void HeadlessHost::setFileDialogFolder(const std::string& folder) { calls.push_back("dialog folder: " + folder); }

bool HeadlessHost::checkForUpdates(const std::string& address) {
    calls.push_back("check updates: " + address);
    return updateAvailable;
}

int32_t HeadlessHost::systemColorRgb(int index) const {
    const auto it = systemColors.find(index);
    // Unscripted indexes fall back on DefaultSystemColorRgb, the same answer the base Host gives.
    return it != systemColors.end() ? it->second : DefaultSystemColorRgb(index);
}

int HeadlessHost::count(const std::string& prefix) const {
    int n = 0;
    for (const auto& c : calls)
        if (c.rfind(prefix, 0) == 0) ++n;
    return n;
}

}  // namespace quor
