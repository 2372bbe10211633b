#include "app/mainform.h"
#include "app/views/layout.h"
#include "app/projectinfo.h"

#include "app/bufferwindow.h"
#include "app/equivalencewindow.h"
#include "app/mtplot.h"
#include "app/boundarytool.h"
#include "app/optionscommands.h"
#include "app/plotsettings.h"
#include "app/setupwindow.h"
#include "app/printpages.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QSplashScreen>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <limits>
#include <tuple>
#include <utility>

#include "ui/chart/chartglobals.h"
#include "app/keyfilter.h"
#include "app/qthost.h"
#include "app/recentmenu.h"
#include "ui/translation.h"
#include "app/updatecheck.h"
#include "ui/modal.h"
#include "core/files/opendata.h"
#include "core/files/projectstream.h"
#include "core/project/project.h"
#include "core/settings/filemenuopens.h"
#include "core/settings/messages.h"
#include "core/settings/settings.h"
#include "views/section/pseudosection.h"
#include "views/station/curveeditor.h"
#include "views/station/curveplot.h"
#include "views/station/modeltableform.h"
#include "app/views/shelledits.h"
#include "app/views/viewrefresh.h"

namespace quor {

namespace {

TMainForm* theMainForm = nullptr;

// The model table's "Equalence plot" opens the main window's equivalence window.
const bool equivalenceRegistered = [] {
    TableFormContent::setAnalysisCommand("Equalenceplot1", [](TableFormContent* form) {
        ShowEquivalenceWindow(theMainForm != nullptr ? static_cast<QWidget*>(theMainForm) : form);
    });
    return true;
}();

std::function<void()>& quitRoutine() {
    static std::function<void()> quit = [] { QCoreApplication::exit(0); };
    return quit;
}

QHash<QString, TMainForm::WindowFactory>& windowFactories() {
    static QHash<QString, TMainForm::WindowFactory> factories;
    return factories;
}

// The menu items that forward to a toolbar button.
const QHash<QString, QString>& forwardedItems() {
    static const QHash<QString, QString> items = {
        {"Opendatafile1", "abcToolbarButton10"},
        {"Savefile1", "abcToolbarButton9"},
        {"Setup2", "abcToolbarButton8"},
    };
    return items;
}

const QStringList& modelCommandNames() {
    static const QStringList names = {"abcToolbarButton11", "abcToolbarButton1", "abcToolbarButton2", "SpeedButton10",
                                      "abcToolbarButton3",  "abcToolbarButton4", "abcToolbarButton5"};
    return names;
}

bool isSaveCommand(const QString& name) { return name == "Savefile1" || name == "abcToolbarButton9"; }

// Commands that stay available while a file opens or an inversion runs.
bool allowedWhileBusy(const QString& name) {
    static const QStringList names = {"About1",   "Context1",  "Exit1",     "Current1",    "ostart1",
                                      "ostart2",  "MenuItem1", "MenuItem2", "MenuItem3",   "Unfixedonly1"};
    return names.contains(name);
}

}  // namespace

LayoutCommands& layoutCommands() {
    static LayoutCommands commands;
    return commands;
}

TMainForm* TMainForm::instance() { return theMainForm; }

void TMainForm::setQuitRoutine(std::function<void()> quit) {
    quitRoutine() = quit ? std::move(quit) : [] { QCoreApplication::exit(0); };
}

void TMainForm::registerWindowFactory(const QString& name, WindowFactory factory) {
    windowFactories().insert(name, std::move(factory));
}

QWidget* TMainForm::longLivedWindow(const QString& name) {
    if (QWidget* w = longLived_.value(name)) return w;
    const auto factory = windowFactories().value(name);
    if (!factory) return nullptr;
    QWidget* w = factory(this);
    if (w) longLived_.insert(name, w);
    return w;
}

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), openRoutine_(OpenDataFile) {
    theMainForm = this;
    // The views ask for their edits and station moves through the shell's edit route and reach
    // each other through its view registry.
    shellEdits().setDisplay(&display_);
    setEditRoute(&shellEdits());
    setViewLinks(&viewRegistry());
    // The pseudo-section's own commands refill through the line fill.
    TPseudoSection::sectionRefill() = [this](int kind, int sub, int axis) {
        FillPseudoSection(project, display_, kind, sub, axis);
    };
    setObjectName("MainForm");
    // No menu of tool bars (over the menu bar, the tool bar or the status bar): the tool bar
    // stays where it is.
    setContextMenuPolicy(Qt::NoContextMenu);
    setWindowTitle(QString::fromStdString(programName));
    setGeometry(41, 163, 948, 570);
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName("MdiArea");
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    buildMenus();
    buildToolbar();
    buildStatusBar();
    buildToolWindows();

    // The main window answers what the core asks of the interface.
    host_ = std::make_unique<QtHost>(this);
    previousHost_ = &host();
    setHost(host_.get());
    installKeyCommandFilter(this);
    // The window layouts live in the MDI area and serve the Window menu.
    InstallLayout(this);

    updateChecker_ = new UpdateChecker(this);
    updateChecker_->setObjectName("UpdateChecker");
    updateChecker_->setMessageParent(this);

    timer_ = new QTimer(this);
    timer_->setObjectName("Timer1");
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &TMainForm::Timer1Timer);

    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
        const QString name = it.key();
        connect(it.value(), &QAction::triggered, this, [this, name] { runCommand(name); });
    }
    connect(menus_.value("File1"), &QMenu::aboutToShow, this, &TMainForm::File1Click);
    connect(menus_.value("Window1"), &QMenu::aboutToShow, this, &TMainForm::Window1Click);

    FormCreate();

    // The recent-files list: six entries under File > "Recent".
    recentFiles_ = std::make_unique<TFileMenuOpens>();
    recentMenu_ = std::make_unique<QtRecentFilesMenu>(menus_.value("Recent1"), recentFiles_.get());
    // The key path completes the list's keys before it grows to six, so a new settings file
    // holds every place of the list, free ones empty.
    recentFiles_->setRegPath("Software\\Quor-IP");
    recentFiles_->setNumbers(6);
    recentFiles_->setMenus(recentMenu_.get());
    recentFiles_->setMenuIndex(0);
    recentFiles_->Rebuild();

    connectOwnCommands();
    connectModelPopups();
    connectFileCommands();
    connectSurveyCommands();
    connectGeologyCommands();
    ConnectBufferCommands(*this);
    InstallMtPlot(*this);
    InstallBoundaryTool(*this);
    InstallOptionsCommands(*this);
    InstallSetupWindow(*this);
    InstallPlotSettingsDialog(this);
    // "Edit data" of the curve plots: one window, reused for every curve.
    InstallCurveEditor(this, display_);
    ConnectInformationCommands(this);
    ConnectPrintPageCommands(*this);
    updateCommandStates();
    markProjectSaved();  // nothing to lose yet
    timer_->start();
}

TMainForm::~TMainForm() {
    FormDestroy();
    timer_->stop();
    recentFiles_->setMenus(nullptr);
    if (&host() == host_.get()) setHost(previousHost_ == host_.get() ? nullptr : previousHost_);
    if (theMainForm == this) {
        theMainForm = nullptr;
        // The refill of the pseudo-sections and the edit route's refresh go through this window's
        // display state.
        TPseudoSection::sectionRefill() = nullptr;
        if (shellEdits().display() == &display_) shellEdits().setDisplay(nullptr);
    }
}

// ---------------------------------------------------------------------------------------------
// start-up

void TMainForm::FormCreate() {
    project.profile.notes.assign(100, std::string());
    ApplyTranslation(this, TranslationTable::MainWindow, language);
    chartRussianTexts = language == 1;
    FillCaptionPairs();
    StartUp();
    setWindowTitle(QString::fromStdString(programName));
    commandLinePending_ = true;
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        emit firstShown();
        // The monthly check asked for during start-up begins now that its message has a parent.
        if (!pendingUpdateAddress_.isEmpty()) {
            const QString address = pendingUpdateAddress_;
            pendingUpdateAddress_.clear();
            QTimer::singleShot(0, this, [this, address] { updateChecker_->start(address); });
        }
    }
}

// ---------------------------------------------------------------------------------------------
// status bar

void TMainForm::setStatusPanelText(int panel, const QString& text) {
    if (panel >= 0 && panel < 6) panels_[panel]->setText(text);
}

QString TMainForm::statusPanelText(int panel) const {
    return panel >= 0 && panel < 6 ? panels_[panel]->text() : QString();
}

// ---------------------------------------------------------------------------------------------
// commands

QAction* TMainForm::action(const QString& objectName) const { return actions_.value(objectName); }
QMenu* TMainForm::menu(const QString& objectName) const { return menus_.value(objectName); }
ToolbarButton* TMainForm::button(const QString& objectName) const { return buttons_.value(objectName); }

QWidget* TMainForm::toolWindow(int number) const {
    return number >= 0 && number < 5 ? toolWindows_[number] : nullptr;
}

bool TMainForm::connectCommand(const QString& objectName, std::function<void()> handler) {
    if (buttons_.contains(objectName)) {
        return connectButton(objectName, [handler](Qt::MouseButton) {
            if (handler) handler();
        });
    }
    if (!actions_.contains(objectName)) {
        refuseCommand("connectCommand", objectName);
        return false;
    }
    itemHandlers_.insert(objectName, std::move(handler));
    updateCommandStates();
    return true;
}

bool TMainForm::connectButton(const QString& objectName, std::function<void(Qt::MouseButton)> handler) {
    if (!buttons_.contains(objectName)) {
        refuseCommand("connectButton", objectName);
        return false;
    }
    buttonHandlers_.insert(objectName, std::move(handler));
    updateCommandStates();
    return true;
}

void TMainForm::refuseCommand(const char* call, const QString& objectName) {
    // A handler under a name nothing carries would never run: say so where it is written.
    refused_ << objectName;
    qWarning("%s: no %s is named \"%s\"; nothing was connected", call,
             qstrcmp(call, "connectButton") == 0 ? "toolbar button" : "menu item or toolbar button",
             qUtf8Printable(objectName));
}

bool TMainForm::isConnected(const QString& objectName) const {
    const QString target = forwardedItems().value(objectName, objectName);
    if (buttons_.contains(target)) return static_cast<bool>(buttonHandlers_.value(target));
    return static_cast<bool>(itemHandlers_.value(objectName));
}

void TMainForm::runCommand(const QString& objectName) {
    // While a file opens or an inversion runs no command may change the project.
    if (ProjectBusy() && !allowedWhileBusy(objectName)) return;
    const QString target = forwardedItems().value(objectName, objectName);
    if (buttons_.contains(target)) {
        const auto handler = buttonHandlers_.value(target);
        if (handler) handler(Qt::LeftButton);
    } else {
        const auto handler = itemHandlers_.value(objectName);
        if (handler) handler();
    }
    if (theMainForm == this) updateCommandStates();
}

void TMainForm::setCommandAllowed(const QString& objectName, bool allowed) {
    allowed_.insert(objectName, allowed);
    updateCommandStates();
}

void TMainForm::updateCommandStates() {
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
        const QString& name = it.key();
        bool on = isConnected(name) && allowed_.value(name, true);
        if (isSaveCommand(name)) on = on && saveEnabled_;
        if (busy_ && !allowedWhileBusy(name)) on = false;
        it.value()->setEnabled(on);
    }
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it) {
        const QString& name = it.key();
        bool on = isConnected(name) && allowed_.value(name, true);
        if (isSaveCommand(name)) on = on && saveEnabled_;
        if (modelCommandNames().contains(name)) on = on && modelCommandsEnabled_;
        if (busy_) on = false;
        it.value()->setEnabled(on);
    }
    lineSelector_->setEnabled(!busy_);
}

void TMainForm::enableModelCommands() {
    modelCommandsEnabled_ = true;
    updateCommandStates();
}

void TMainForm::setSaveCommandsEnabled(bool enabled) {
    saveEnabled_ = enabled;
    updateCommandStates();
}

void TMainForm::setBusy(bool busy) {
    if (busy_ != busy) {
        busy_ = busy;
        updateCommandStates();
    }
    // Also when the work ended before it ever served the event loop (a file that fails at once):
    // the close asked for meanwhile is still due.
    if (!busy_ && closeAfterBusy_) {
        closeAfterBusy_ = false;
        // A close asked for by a signal ends the program as it would have without the work.
        QTimer::singleShot(0, this, [this] {
            if (unattendedClose_) closeUnattended();
            else close();
        });
    }
}

bool TMainForm::plotWindowOpen() const { return !mdiArea_->subWindowList().isEmpty(); }

// ---------------------------------------------------------------------------------------------
// timer: the command-line file, autosave

void TMainForm::setOpenRoutine(OpenRoutine routine) { openRoutine_ = routine ? std::move(routine) : OpenRoutine(OpenDataFile); }

bool TMainForm::openFile(int mode, const QString& fileName) {
    // The file takes the place of the project (or of its models): changed work is offered for
    // saving first.
    if (!confirmDiscardChanges()) return false;
    // No tick (command line, autosave) may start inside an open that serves the event loop.
    const bool wasActive = timer_->isActive();
    timer_->stop();
    struct Restart {
        TMainForm* form;
        bool active;
        ~Restart() {
            if (active) form->timer_->start();
            form->setBusy(ProjectBusy());
        }
    } restart{this, wasActive};
    TakeOpenChangedProject();  // nothing left over from an open of another route
    const bool opened = openRoutine_(mode, fileName.toStdString());
    lastOpenJoinedWork_ = false;
    // A project that took added data (or models) is saved nowhere yet: it counts as changed.
    if (opened) {
        const bool added = TakeOpenChangedProject();
        lastOpenJoinedWork_ = added;
        if (added) markProjectUnsaved();
        else markProjectSaved();
        // A project file opened as a project is the work's file from now on; models read from
        // one, or data added to the work, leave the work's file as it was.
        const bool projectStream = QFileInfo(fileName).suffix().toLower() == QString::fromStdString(projectFileExt);
        if (projectStream && mode != 2) projectFile_ = fileName;
        else if (!projectStream && !added) projectFile_.clear();
    } else {
        // The project stays as it was; the station field the reading used for its progress
        // shows the current station again.
        ShowStationTexts(project);
    }
    return opened;
}

void TMainForm::setOpenedFileCaption(const QString& fileName) {
    setWindowTitle(QString::fromStdString(programName) + " [" + fileName + "]");
}

void TMainForm::afterSuccessfulOpen(const QString& fileName, bool addToRecent, bool setCaption) {
    if (addToRecent) recentFiles_->AddFile(fileName.toStdString());
    // The caption names the work's file: data added to it or models read into it leave the
    // work as it was named (its file, which saving offers, is still the same).
    if (setCaption && !lastOpenJoinedWork_) setOpenedFileCaption(fileName);
    enableModelCommands();
}

void TMainForm::Timer1Timer() {
    if (commandLinePending_) {
        commandLinePending_ = false;
        bool opened = false;
        if (!commandLineFile_.isEmpty()) {
            const QString ext = QFileInfo(commandLineFile_).suffix().toLower();
            int mode = -1;
            if (ext == QString::fromStdString(dataFileExt) || ext == "ves" || ext == "dtg" || ext == "es" || ext == "amp")
                mode = 0;
            else if (ext == QString::fromStdString(projectFileExt))
                mode = 1;
            if (mode >= 0) {
                opened = openFile(mode, commandLineFile_);
                if (opened) afterSuccessfulOpen(commandLineFile_, true, true);
            }
        }
        emit commandLineHandled(opened);
    }
    // Every later tick after the autosave interval, read again at every tick (at least a minute).
    timer_->setInterval(std::max<int32_t>(1, std::min<int32_t>(time_autosaving, 24 * 60)) * 60000);
    autosave();
}

QString TMainForm::AutosaveFileName(const QString& currentFileName) {
    // Cut at the first '.' of the file name itself; a dotted folder keeps its name.
    const int slash = currentFileName.lastIndexOf(QLatin1Char('/'));
    const int dot = currentFileName.indexOf(QLatin1Char('.'), slash + 1);
    const QString stem = dot < 0 ? currentFileName : currentFileName.left(dot);
    return stem + "Temp." + QString::fromStdString(projectFileExt);
}

bool TMainForm::autosave() {
    if (!isautosaving || !plotWindowOpen() || ProjectBusy()) return false;
    const QString current = QString::fromStdString(project.profile.fileName);
    if (current.isEmpty()) return false;
    const QString name = AutosaveFileName(current);
    std::string error;
    if (!SaveProject(name.toStdString(), error)) {
        setStatusPanelText(1, "Autosave failed: " + QString::fromStdString(error));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// unsaved work

namespace {

std::pair<size_t, size_t> contentFingerprint() {
    const auto [size, hash] = ProjectContentFingerprint(project);
    return {size, static_cast<size_t>(hash)};
}

}  // namespace

void TMainForm::markProjectSaved() { std::tie(savedContentSize_, savedContentHash_) = contentFingerprint(); }

// No content has this fingerprint (a stream is never that long): changed until saved.
void TMainForm::markProjectUnsaved() {
    savedContentSize_ = std::numeric_limits<size_t>::max();
    savedContentHash_ = 0;
}

bool TMainForm::projectChanged() {
    return contentFingerprint() != std::pair<size_t, size_t>(savedContentSize_, savedContentHash_);
}

bool TMainForm::confirmDiscardChanges() {
    if (ProjectBusy() || !projectChanged()) return true;
    switch (modal().yesNoCancel(this, QString::fromStdString(programName), QString::fromStdString(MessageText(122)))) {
        case YesNoCancel::Yes: return saveDataWithDialog();
        case YesNoCancel::No: return true;
        case YesNoCancel::Cancel: break;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// closing

void TMainForm::closeEvent(QCloseEvent* event) {
    if (ProjectBusy()) {
        // A file is opening or an inversion runs: stop it and close once it has ended.
        stopRequested = true;
        closeAfterBusy_ = true;
        event->ignore();
        return;
    }
    // A signal that comes while the question below is up cannot close the window again (this
    // close is under way): the question goes, and this close goes on as the signal's.
    const bool signalledBefore = unattendedClose_;
    if (!closingDone_) {
        if (!unattendedClose_ && !confirmDiscardChanges() && !unattendedClose_) {
            event->ignore();
            return;
        }
        if (unattendedClose_) {
            // Nobody answers a question: changed work goes to the autosave file.
            if (projectChanged()) {
                const QString current = QString::fromStdString(project.profile.fileName);
                const QString name = AutosaveFileName(
                    current.isEmpty() ? QDir::home().filePath(QString::fromStdString(programName)) : current);
                std::string error;
                if (!SaveProject(name.toStdString(), error))
                    std::fprintf(stderr, "%s: the changed project could not be written to %s: %s\n", programName.c_str(),
                                 qUtf8Printable(name), error.c_str());
            }
        }
    }
    // A close that came while the question was open (a signal) has run the closing steps.
    if (!closingDone_) {
        closingDone_ = true;
        FormCloseQuery();
        FormClose();
    }
    if (splash_) splash_->close();
    for (QWidget* w : toolWindows_)
        if (w) w->hide();
    event->accept();
    // The program ends as it does on every signal, whatever other windows are left.
    if (unattendedClose_ && !signalledBefore)
        QMetaObject::invokeMethod(this, [this] { endAtOnce(); }, Qt::QueuedConnection);
}

void TMainForm::FormCloseQuery() {
    if (layoutCommands().saveWindowLayout) layoutCommands().saveWindowLayout();
}

void TMainForm::FormClose() {
    SaveProgramSettings();
    // The list stays in memory when the file went (Window > "Default"): it is written again.
    if (recentFiles_) recentFiles_->SaveList();
}

void TMainForm::FormDestroy() {
    project.profile.lineStations = arStationData();
    viewRegistry().clear();
}

bool TMainForm::startUpdateCheck(const QString& address) {
    if (!shownOnce_) {
        pendingUpdateAddress_ = address;
        return false;
    }
    return updateChecker_->start(address);
}

void TMainForm::endAtOnce() {
    closingDone_ = true;  // the closing steps do not run
    quitRoutine()();
}

}  // namespace quor
