// The program's main window: an MDI frame with the main menu, the toolbar, the status bar the
// core reports into, the tool windows, the timer (command-line file, autosave) and the orderly
// shut-down.
//
// Commands are found by the object names of their menu items and toolbar buttons. A menu item
// without a handler stays disabled; connectCommand() gives it one and enables it. Handlers are
// grouped per menu in mainform_<menu>.cpp files.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QToolButton>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/project/dataconfig.h"
#include "ui/viewkit/displaystate.h"

class QMdiArea;
class QLabel;
class QMenu;
class QAction;
class QActionGroup;
class QTimer;
class QComboBox;
class QSplashScreen;

namespace quor {

class TFileMenuOpens;
class Teditboundfrm;
class QtRecentFilesMenu;
class QtHost;
class Host;
class UpdateChecker;

// A toolbar button that tells the mouse buttons apart. The left and the middle button act when
// they go down. The right button acts once it is released over the button: what it runs (often a
// popup menu) then starts after the button has seen its press and its release, so the popup
// cannot take the release away and leave the button waiting for it. Space and Enter, click()
// and the accessibility "press" act as the left button. The button has no context menu.
class ToolbarButton : public QToolButton {
    Q_OBJECT
public:
    explicit ToolbarButton(QWidget* parent = nullptr);
signals:
    void mouseDown(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool rightPressed_ = false;
    bool mouseRelease_ = false;  // inside the base release, whose click the press already ran
};

// The layout routines of the view framework: the main window calls them, the layout code sets
// them. Until it does, the main window uses the host's createLayout and Qt's tiling.
struct LayoutCommands {
    std::function<void(int style)> createLayout;
    std::function<void(int mode)> tileWindows;  // 0 horizontal, 1 vertical
    std::function<void()> saveWindowLayout;     // of the current style
};
LayoutCommands& layoutCommands();

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The application's main window (nullptr before one exists).
    static TMainForm* instance();

    QMdiArea* mdiArea() const { return mdiArea_; }
    // What the views of the window layout show: the window layout sets it, the views and the
    // view refresh read it through the reference they are given.
    DisplayState& displayState() { return display_; }
    // The status bar has six panels (0..5).
    void setStatusPanelText(int panel, const QString& text);
    QString statusPanelText(int panel) const;
    QLabel* statusPanel(int panel) const { return panel >= 0 && panel < 6 ? panels_[panel] : nullptr; }

    // ---- commands by object name ----
    QAction* action(const QString& objectName) const;  // menu and popup items
    QMenu* menu(const QString& objectName) const;      // menus, sub-menus and the two popups
    ToolbarButton* button(const QString& objectName) const;
    // Connects a menu item (or a toolbar button, run as a left press) and enables it, unless it
    // waits for a loaded project. A menu item that forwards to a toolbar button runs that
    // button's handler. Replaces an earlier handler. A name that no menu item or button carries
    // is refused: false, a warning, and the name is kept in refusedCommands().
    bool connectCommand(const QString& objectName, std::function<void()> handler);
    // Connects a toolbar button with the mouse button that went down; a name that no button
    // carries is refused like in connectCommand.
    bool connectButton(const QString& objectName, std::function<void(Qt::MouseButton)> handler);
    // The names connectCommand and connectButton refused, in order (a misspelt command name).
    const QStringList& refusedCommands() const { return refused_; }
    // An extra condition of a command's availability, kept by the owner of the command (for
    // example "needs a loaded project"); the item or button is enabled only while it holds.
    void setCommandAllowed(const QString& objectName, bool allowed);
    // Runs a command as the user would (also when its item is disabled: tests, forwarding).
    void runCommand(const QString& objectName);
    bool isConnected(const QString& objectName) const;

    // The seven model commands (Split, Copy, Paste, UnDo/ReDo, Delete, Inversion, Merge),
    // enabled after every successful open and then for the rest of the run.
    void enableModelCommands();
    bool modelCommandsEnabled() const { return modelCommandsEnabled_; }
    // Save button and File > "Save data" (the loading code enables them).
    void setSaveCommandsEnabled(bool enabled);
    // While a file opens or an inversion runs the commands that change the project are off.
    void setBusy(bool busy);
    bool busy() const { return busy_; }

    // ---- tool windows and long-lived windows ----
    // 1 "Program setup", 3 the boundary tool strip, 4 "MT plot".
    QWidget* toolWindow(int number) const;
    // The line selector of the toolbar (Panel3 / ComboBox3).
    QComboBox* lineSelector() const { return lineSelector_; }
    QWidget* lineSelectorPanel() const { return lineSelectorPanel_; }
    // A window created once on first use and kept until the program ends.
    using WindowFactory = std::function<QWidget*(TMainForm* mainForm)>;
    static void registerWindowFactory(const QString& name, WindowFactory factory);
    QWidget* longLivedWindow(const QString& name);

    // ---- timer and the command line ----
    QTimer* timer() const { return timer_; }
    // The file named on the command line, opened by the first tick.
    void setCommandLineFile(const QString& fileName) { commandLineFile_ = fileName; }
    bool commandLinePending() const { return commandLinePending_; }
    void Timer1Timer();
    // The open routine (OpenDataFile; tests record the calls).
    using OpenRoutine = std::function<bool(int mode, const std::string& fileName)>;
    void setOpenRoutine(OpenRoutine routine);
    bool openFile(int mode, const QString& fileName);  // through the open routine, timer stopped
    // The project file the work was last opened from or saved to as a project; empty while the
    // work has not been saved as a project since it was opened from data.
    const QString& projectFile() const { return projectFile_; }
    // The name the autosave writes for a current file name.
    static QString AutosaveFileName(const QString& currentFileName);
    // Writes the autosave when it is due (isautosaving, a plot window open); true when written.
    bool autosave();

    // The caption after a successful open: programName + " [" + name + "]".
    void setOpenedFileCaption(const QString& fileName);
    // The recent-files list under File > "Recent".
    TFileMenuOpens* recentFiles() const { return recentFiles_.get(); }
    // After a successful open through a command: recent list (optional), caption and commands. An
    // open that read into the loaded work (data added, models read) keeps the work's caption.
    void afterSuccessfulOpen(const QString& fileName, bool addToRecent, bool setCaption);

    // ---- unsaved work ----
    // True when the user's work (data, models, lines, boreholes, ...) differs from what was
    // last opened or saved as a project.
    bool projectChanged();
    // The project as it is now counts as saved.
    void markProjectSaved();
    // The project counts as changed until it is saved (it is saved nowhere yet).
    void markProjectUnsaved();
    // Before the project is closed or replaced: when it changed, asks "Save changes?". Yes runs
    // "Save data" (cancelling or failing there answers false), No goes on without saving, Cancel
    // answers false. True when the caller may go on.
    bool confirmDiscardChanges();

    // ---- boreholes ----
    // The borehole list as a visit of the borehole editor left it when the visit wrote it to no
    // file (the save failed, or the work had no file yet). While it is still the project's list
    // it is not in its file, and the next visit writes it, changed or not.
    std::optional<arcar>& unwrittenBoreholes() { return unwrittenBoreholes_; }

    // ---- closing ----
    // Closes with nobody to answer a question (a termination signal): changed work is written
    // to the autosave file instead of asking.
    void closeUnattended();
    // "Error! Clear settings": how the program ends at once (tests replace it).
    static void setQuitRoutine(std::function<void()> quit);
    bool plotWindowOpen() const;

    // Menu state handlers (run when the menu opens).
    void File1Click();
    void Window1Click();

    // The update check of the package at address; started once the window has been shown (a
    // check asked for during start-up waits). False when no check starts.
    bool startUpdateCheck(const QString& address);
    UpdateChecker* updateChecker() const { return updateChecker_; }
    QString pendingUpdateCheck() const { return pendingUpdateAddress_; }

    // Shows the splash window for the given time (ms); it hides on a click.
    void showSplash(int milliseconds);
    QSplashScreen* splash() const { return splash_; }

signals:
    // After the first tick handled the command line.
    void commandLineHandled(bool opened);
    // The window was shown for the first time.
    void firstShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void buildToolWindows();
    void FormCreate();
    void FormCloseQuery();
    void FormClose();
    void FormDestroy();
    // Records and reports a name that connectCommand (connectButton) found on nothing.
    void refuseCommand(const char* call, const QString& objectName);
    void connectOwnCommands();       // File (not the file commands), Window, Help
    void connectFileCommands();      // mainform_file.cpp
    void connectModelPopups();       // the ticks of the Inversion and Paste popups
    void connectSurveyCommands();    // mainform_survey.cpp
    void connectGeologyCommands();   // mainform_geology.cpp
public:
    void updateCommandStates();
    // Options > "Geological editor" (mainform_geology.cpp): the editor takes its model from the
    // first open model section and is shown.
    void Geologicaleditor1Click();
    // The geological editor, created with the main window and living as long.
    Teditboundfrm* geologicalEditor();
    // Ends the program at once, without the closing steps ("Error! Clear settings").
    void endAtOnce();
    QtHost* qtHost() const { return host_.get(); }

    // "Set lines/coordinates": the lines dialog over the project's lines; a project without data
    // or without lines gets a message saying why there is nothing to set and what gives it a
    // line (mainform_survey.cpp).
    void Setlines1Click();
    // "Export to" > "CAD section": without a station on the current line or a model section that
    // shows a parameter it says so and asks nothing; otherwise a file name through the save
    // dialog (".dxf" forced), then ExportSectionDxf (mainform_survey.cpp).
    void CADsection1Click();
    // The "Output scales" dialog, then the first model section that shows a parameter as a DXF
    // drawing of the current line. False (with a message) when refused or not written.
    bool ExportSectionDxf(const QString& fileName);

private:
    // Handlers of the File, Window and Help menus (mainform_window.cpp, mainform_file.cpp).
    void Editdata1Click();
    void N7Click();
    void English1Click();
    void Exit1Click();
    void StyleClick(int style);
    void TileClick(int mode);
    void Default1Click();
    void About1Click();
    void Context1Click();
    void ErrorClearsettings1Click();
    void Checkforupdates1Click();
    void FileMenuOpens1Action(const std::string& fileName);
    void abcToolbarButton10Click();
    void abcToolbarButton9Click();
    void LoadMOD1D2D1Click();
    void MOD1Dfile1Click();
    void Jointinvfile1Click();
    void Loadboundaries1Click();
    void Smoothmodel1Click();
    void VESnotepad1Click();  // mainform_notepad.cpp
    void ComboBox3Change(int index);
    QString dialogFolder() const;
    void rememberDialogFolder(const QString& fileName);
    void reportWriteFailure(const QString& fileName, const std::string& error);

public:
    // ---- file commands ----
    static QString OpenDataFilter();
    static QString SaveDataFilter();
    // The open mode of "Open data" for a file chosen under a filter (1-based); -1: not opened.
    static int OpenModeFor(const QString& fileName, int filterIndex);
    // The name with its extension (after the last '.' of the file name) replaced; ext with '.'.
    static QString ChangeFileExt(const QString& fileName, const QString& ext);
    // Writes the project in the form of a "Save data" filter (1-based); the number of files
    // written (a failure is reported to the user).
    int saveData(const QString& chosenName, int filterIndex);
    // "Save data" with its file dialog; true when something was written.
    bool saveDataWithDialog();

private:

    DisplayState display_;
    QMdiArea* mdiArea_ = nullptr;
    QLabel* panels_[6] = {};
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, ToolbarButton*> buttons_;
    QHash<QString, std::function<void(Qt::MouseButton)>> buttonHandlers_;
    QHash<QString, std::function<void()>> itemHandlers_;
    QHash<QString, bool> allowed_;
    QStringList refused_;
    QHash<QString, QWidget*> longLived_;
    QWidget* toolWindows_[5] = {};
    QWidget* lineSelectorPanel_ = nullptr;
    QComboBox* lineSelector_ = nullptr;
    QTimer* timer_ = nullptr;
    QSplashScreen* splash_ = nullptr;
    std::unique_ptr<TFileMenuOpens> recentFiles_;
    std::unique_ptr<QtRecentFilesMenu> recentMenu_;
    std::unique_ptr<QtHost> host_;
    Host* previousHost_ = nullptr;
    OpenRoutine openRoutine_;
    QString commandLineFile_;
    QString projectFile_;
    bool lastOpenJoinedWork_ = false;  // the last open read into the loaded work
    bool commandLinePending_ = false;
    bool modelCommandsEnabled_ = false;
    bool saveEnabled_ = false;
    bool busy_ = false;
    bool closeAfterBusy_ = false;
    bool closingDone_ = false;
    bool unattendedClose_ = false;
    // What projectChanged() compares with: the size and hash of the content bytes.
    size_t savedContentSize_ = 0;
    size_t savedContentHash_ = 0;
    bool shownOnce_ = false;
    int openFilterIndex_ = 1;
    UpdateChecker* updateChecker_ = nullptr;
    QString pendingUpdateAddress_;
    std::optional<arcar> unwrittenBoreholes_;
};

}  // namespace quor
