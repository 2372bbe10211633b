// What the core and the numerics themselves ask of the user interface: status texts, messages,
// question and input boxes, the dialogs of the open routine, serving the message loop, the
// refreshes that the open routine, the model commands, the undo and the inversion must trigger,
// and the few controls of the main window they set or read. Nothing else: what only the GUI
// asks of its windows and views goes through the shell's own interfaces and the view kit.
// The program installs its Qt implementation at start-up; tests and batch use install a
// HeadlessHost. Every call has a harmless default so that a host only implements what it shows.
#pragma once

#include <string>

#include "core/project/dataconfig.h"

namespace quor {

struct po;
struct SurveyPlan;
struct ProfileData;

// The usual light-theme value of system colour index 0..30; 0 for other indexes.
int32_t DefaultSystemColorRgb(int index);

// Flags of UpdateStationViews, in the order in which the core passes them.
struct StationViewUpdate {
    bool refreshAlways = true;  // refresh the grid, sections and charts even when nothing was recomputed
    bool rebuildSeries = true;  // rebuild the model series of the model charts (else update their points)
    bool fitAxes = true;        // fit the model charts' axes again
    bool recompute = true;      // recompute the station when its model differs from its last response
};

// Range chosen in the paste / inversion popup menu.
enum class StationRange { Current = 0, ToEnd = 1, ToStart = 2 };

class Host {
public:
    virtual ~Host() = default;

    // ---- status bar, boxes ----
    // Panel 3: misfit of the current station; panel 5: load progress.
    virtual void setStatusText(int panel, const std::string& text) {}
    virtual void showMessage(const std::string& text) {}
    // Yes/No box: true for Yes.
    virtual bool askYesNo(const std::string& text) { return false; }
    // Confirmation box with OK and Cancel: true for OK.
    virtual bool askOkCancel(const std::string& text) { return true; }
    // Input box: Cancel returns the default answer.
    virtual std::string inputBox(const std::string& caption, const std::string& prompt, const std::string& defaultAnswer) {
        return defaultAnswer;
    }
    // Input box offering `answer`: OK gives true with the text in `answer`; Cancel gives false
    // and leaves `answer` alone. A host without its own box answers through inputBox.
    virtual bool inputQuery(const std::string& caption, const std::string& prompt, std::string& answer) {
        answer = inputBox(caption, prompt, answer);
        return true;
    }

    // ---- message loop ----
    // Serves pending user input during long work (Esc may set stopRequested).
    virtual void processMessages() {}

    // ---- view refresh ----
    virtual void gotoStation(int index, bool forced) {}
    virtual void updateStationViews(int station, StationViewUpdate flags) {}
    virtual void redrawStationCurves(int station) {}
    virtual void refreshAllCurves(int kind, bool computedOnly) {}
    virtual void createLayout(int style) {}
    // Hands the current line to the views of the layout shown; false (and nothing done) when
    // no layout is shown.
    virtual bool attachViewsToProfile(po& state) { return false; }
    // Hands the current line to the views of the layout shown after data were added to the
    // project: the views of a kind of data or model the project did not hold are added to the
    // layout, the views shown keep their looks and their windows, and station `station` of the
    // line (the first when -1) becomes current. False (and nothing done) when no layout is shown
    // or the layout cannot take the line as it stands; the layout is then built anew.
    virtual bool showAddedData(po& state, int station) { return false; }
    // "Stations positions": lets the user edit the position texts of MT blocks and untick the
    // blocks not to use; both arrays are changed in place.
    virtual void editMtStationPositions(arofstrM& positionTexts, arofboolM& use) {}
    virtual void setModelTableCaption(const std::string& caption) {}
    // Rebuilds and redraws every open model section from the models (after a boundaries import).
    virtual void rebuildModelSections() {}

    // ---- inversion ----
    // Inverts station index of the current line (the Space key).
    virtual void invertStation(int index) {}

    // ---- main window controls ----
    // Line selector: items "Line1".."LineN", the selected one, shown when the project has lines.
    // The item of a line of the project without stations cannot be chosen.
    virtual void setLineSelector(int lineCount, int selected) {}
    // Shows or hides the line selector (its items stay).
    virtual void showLineSelector(bool shown) {}
    virtual int selectedLine() const { return -1; }  // -1 when the selector is hidden
    virtual void setSaveCommandsEnabled(bool enabled) {}
    virtual void setInversionButtonImage(int index) {}
    virtual int inversionButtonImage() const { return 0; }
    virtual void setMainWindowEnabled(bool enabled) {}
    virtual StationRange pasteRange() const { return StationRange::Current; }
    virtual bool pasteUnfixedOnly() const { return false; }
    virtual bool layersMinimize() const { return false; }
    // ---- survey lines ----
    // The "Stations locations" dialog over the plan records (called when two stations share a
    // plan position); the dialog edits the records in place.
    virtual void editStationLocations(SurveyPlan& plan) {}
    // The lines dialog, modal, over the plan (records, drawn lines, active line, spacing range
    // fields) and the lines of profile, the project being prepared (not always the one shown);
    // true when it was closed with OK. Without a dialog nothing is edited.
    virtual bool showLinesDialog(SurveyPlan& plan, ProfileData& profile) { return false; }
    // The view kind selections of the layout drop every data kind and parameter kind that no
    // station of the loaded project has.
    virtual void resetViewKindSelections(PerKind<bool> hasDataKind, PerKind<bool> hasParamKind) {}

    // Depth range shown by the active model chart; false when no chart exists.
    virtual bool modelChartDepthRange(double& minimum, double& maximum) const { return false; }

    // ---- settings ----
    // Initial folder of the open and save dialogs (the folder of the last file, may be empty).
    virtual void setFileDialogFolder(const std::string& folder) {}
    // Asks the update server whether a newer package exists at address (the monthly check).
    virtual bool checkForUpdates(const std::string& address) { return false; }

    // ---- look ----
    // Current RGB value (low byte red, then green, then blue) of system colour index 0..30
    // (window text 8, window 5, button face 15, highlight 13 ...). The default answers with the
    // desktop's usual light theme.
    virtual int32_t systemColorRgb(int index) const { return DefaultSystemColorRgb(index); }
};

// The host in use; a silent default host until the program installs its own.
Host& host();
// Installs a host (nullptr restores the silent default). The caller keeps ownership.
void setHost(Host* h);

}  // namespace quor
