/*
 * Tests of the main window, driven through the fixture's private settings file, scripted dialogs,
 * recording address opener and counted quit. They cover the caption and status panels and the
 * command table, where menus, items and buttons are looked up and connected by object name. They
 * also cover translation by stored language, the first timer tick opening the command-line file,
 * autosave, what closing and "Default" write to the settings file, the Window menu, the help and
 * edit commands, key routing and the exception guard. Most tests build the window with makeForm
 * and check results through host(), the layout hooks of layoutCommands() and the settings file.
 */
#include "app/mainform.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplashScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <filesystem>

#include "app/application.h"
#include "ui/chart/chartglobals.h"
#include "app/keyfilter.h"
#include "app/qthost.h"
#include "ui/translation.h"
#include "core/files/opendata.h"
#include "core/settings/filemenuopens.h"
#include "core/settings/headless_host.h"
#include "core/project/engine.h"
#include "mainform_fixture.h"
#include "modelling/engine_registration.h"
#include "modelling/stationcompute.h"
#include "views/section/pseudosection.h"

namespace quor {
namespace {

using test::MainFormTest;

TEST_F(MainFormTest, CaptionIsProgramNameAndClosesCleanly) {
    TMainForm& f = makeForm();
    f.show();
    EXPECT_EQ(f.windowTitle(), "QuorIP1D");
    EXPECT_NE(f.mdiArea(), nullptr);
    // Closing with no project open is accepted, so close() returns true.
    EXPECT_TRUE(f.close());
}

TEST_F(MainFormTest, HostWritesStatusPanels) {
    TMainForm& f = makeForm();
    // Panels are addressed by index: the host's status text for panel 5 lands in the window's
    // panel 5.
    host().setStatusText(5, "50 % processed");
    EXPECT_EQ(f.statusPanelText(5), "50 % processed");
    host().setStatusText(3, "1.5/2.0");
    EXPECT_EQ(f.statusPanelText(3), "1.5/2.0");
}

// The undo restore computes the misfit through the engine the program registers.
TEST_F(MainFormTest, TheProgramsEngineComputesTheMisfitOfAStation) {
    // Registration comes first so that EngineComputeStationMisfit has an engine to call.
    RegisterModellingEngine();
    TMainForm& f = makeForm();
    StationData s;
    s.hasDataKind = {true, false};
    s.observed[0] = {{100, 200}};
    s.computed[0] = {{110, 180}};
    s.weights[0] = {{1, 1}};
    // The second data kind is switched off in hasDataKind and has only NoValueMarker observations,
    // so the misfit comes from the first kind alone (110 against 100, 180 against 200) and must be
    // above zero.
    s.observed[1] = {{NoValueMarker, NoValueMarker}};
    s.computed[1] = {{0, 0}};
    s.weights[1] = {{1, 1}};
    StationData expected = s;
    // The expected value is computed directly on a copy of the same station, so both paths see
    // identical input.
    ComputeStationMisfit(expected);
    (void)f;
    EngineComputeStationMisfit(s);
    EXPECT_EQ(s.misfit, expected.misfit);
    EXPECT_GT(s.misfit, 0.0);
}

// ---- the command table ----

TEST_F(MainFormTest, EveryItemOfTheCommandTableExistsByObjectName) {
    TMainForm& f = makeForm();
    for (const char* m : {"File1", "Options1", "Buffer1", "Window1", "Help1", "Exportto1", "Printpreview1", "Recent1",
                          "MTdata1", "PopupMenu1", "PopupMenu2"})
        EXPECT_NE(f.menu(m), nullptr) << m;
    const QStringList items = {
        "Opendatafile1", "Savefile1", "Editdata1", "Setup2", "Projectinformation1", "LoadMOD1D2D1", "Report1", "Map1",
        "SEGYfile1", "CADsection1", "PseudoBHdata1", "MOD1Dfile1", "Jointinvfile1", "Station1", "Section1", "N7",
        "English1", "Exit1", "VESnotepad1", "Displayarray1", "Setlines1", "Planedata1", "N3Dsections1",
        "Geologicaleditor1", "BiLogequalscale1", "Loadboreholedata1", "Createeditboreholedata1",
        "Removeboreholedata1", "Setboundaries1", "Loadboundaries1", "Smoothmodel1", "LoadMTdata1", "LoadMDF1",
        "RemoveMTdata1", "Jointinversion1", "DisplayMTplot1", "Model11", "Model21", "Model31", "Model41", "Model51",
        "Open1", "Standartstyle1", "Extendedstyle1", "QuorStandart1", "QuorProfile1", "Quorxx1",
        "QuorInterpretation1", "Default1", "About1", "Context1", "Checkforupdates1", "ErrorClearsettings1",
        "Current1", "ostart1", "ostart2", "MenuItem1", "MenuItem2", "MenuItem3", "Unfixedonly1"};
    for (const QString& n : items) EXPECT_NE(f.action(n), nullptr) << n.toStdString();
    for (const char* b : {"abcToolbarButton10", "abcToolbarButton9", "abcToolbarButton8", "abcToolbarButton11",
                          "abcToolbarButton5", "abcToolbarButton3", "abcToolbarButton4", "abcToolbarButton1",
                          "abcToolbarButton2", "SpeedButton10"})
        EXPECT_NE(f.button(b), nullptr) << b;
    EXPECT_NE(f.findChild<QToolBar*>("dfsToolBar1"), nullptr);
    EXPECT_NE(f.findChild<QMenuBar*>("MainMenu1"), nullptr);
    EXPECT_NE(f.findChild<QComboBox*>("ComboBox3"), nullptr);
    // The trailing space is part of the expected text.
    EXPECT_EQ(f.action("N3Dsections1")->text(), "3D sections ");
    // The item exists but starts hidden.
    EXPECT_FALSE(f.action("Displayarray1")->isVisible());
    EXPECT_TRUE(f.action("Current1")->isChecked());
    EXPECT_TRUE(f.action("MenuItem1")->isChecked());
    EXPECT_FALSE(f.action("Unfixedonly1")->isChecked());
    // Tool windows 1, 3 and 4 are looked up by number and must start hidden; their object names
    // carry that number.
    for (int n : {1, 3, 4}) {
        ASSERT_NE(f.toolWindow(n), nullptr);
        EXPECT_EQ(f.toolWindow(n)->objectName(), QString("abcToolWindow%1").arg(n));
        EXPECT_FALSE(f.toolWindow(n)->isVisible());
    }
    // Six widths are listed but only panels 0 to 4 are checked exactly; the last panel only has a
    // minimum of 50.
    const int widths[6] = {20, 200, 90, 90, 18, 50};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f.statusPanel(i)->width(), widths[i]) << i;
    EXPECT_GE(f.statusPanel(5)->minimumWidth(), 50);
}

TEST_F(MainFormTest, TheSectionHooksGoWithTheMainWindowThatSetThem) {
    // While the window lives a pseudo-section refills through its display state (it navigates
    // through the edit route); afterwards nothing points at the window.
    makeForm();
    // The refill hook is set while a main window exists and cleared when it is destroyed.
    EXPECT_TRUE(TPseudoSection::sectionRefill());
    form.reset();
    EXPECT_FALSE(TPseudoSection::sectionRefill());
}

// Every command the program connects, by the object name of its menu item or toolbar button.
const QStringList& connectedCommands() {
    // Built once on first call; the list must match the connected commands exactly, since the next
    // test compares both ways.
    static const QStringList names = {
        // File (the file commands, the survey, "Edit data", language, exit)
        "abcToolbarButton10", "abcToolbarButton9", "LoadMOD1D2D1", "MOD1Dfile1", "Jointinvfile1", "Loadboundaries1",
        "Smoothmodel1", "VESnotepad1", "Setlines1", "SEGYfile1", "CADsection1", "PseudoBHdata1", "Displayarray1",
        "Planedata1",
        "Editdata1", "N7",
        "English1", "Exit1", "Projectinformation1", "Report1", "Map1", "Station1", "Section1",
        // Window and Help
        "Standartstyle1", "Extendedstyle1", "QuorStandart1", "QuorProfile1", "Quorxx1", "QuorInterpretation1",
        "Default1", "About1", "Context1", "ErrorClearsettings1", "Checkforupdates1",
        // the ticks of the Inversion and Paste popups
        "Current1", "ostart1", "ostart2", "MenuItem1", "MenuItem2", "MenuItem3", "Unfixedonly1",
        // the model buffer
        "Model11", "Model21", "Model31", "Model41", "Model51", "Open1",
        // MT data
        "LoadMTdata1", "LoadMDF1", "RemoveMTdata1", "Jointinversion1", "DisplayMTplot1",
        // boundaries, boreholes and the 3D sections
        "Setboundaries1", "Loadboreholedata1", "Createeditboreholedata1", "Removeboreholedata1", "N3Dsections1",
        // setup and the model commands of the toolbar
        "abcToolbarButton8", "abcToolbarButton4", "abcToolbarButton11", "abcToolbarButton5", "abcToolbarButton3",
        "abcToolbarButton1", "abcToolbarButton2", "SpeedButton10", "BiLogequalscale1",
        // the geological editor
        "Geologicaleditor1"};
    return names;
}

// The warnings Qt reports while the object lives.
struct WarningRecorder {
    // The handler given to qInstallMessageHandler is a lambda without captures, so it reaches the
    // list only through this static pointer; two recorders alive at once would share it.
    static inline QStringList* target = nullptr;
    QStringList warnings;
    QtMessageHandler previous;
    WarningRecorder() {
        target = &warnings;
        // Only warnings are kept; other message types are swallowed rather than passed to the
        // previous handler while the recorder lives.
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg && target) *target << text;
        });
    }
    ~WarningRecorder() {
        // The previous handler is put back and the pointer cleared, so late messages write to no
        // freed list.
        qInstallMessageHandler(previous);
        target = nullptr;
    }
};

TEST_F(MainFormTest, EveryConnectedCommandNameIsCarriedByAnItemOrAButton) {
    TMainForm& f = makeForm();
    // Nothing the program connects is refused...
    EXPECT_TRUE(f.refusedCommands().isEmpty()) << f.refusedCommands().join(", ").toStdString();
    for (const QString& name : connectedCommands()) {
        EXPECT_TRUE(f.action(name) || f.button(name)) << name.toStdString();
        EXPECT_TRUE(f.isConnected(name)) << name.toStdString();
    }
    // ...and the list names every connected command: the items and buttons with a handler are
    // those, plus the three items that run a button's handler.
    QStringList found;
    // An action counts only when its name looks up to that very object, so unnamed actions and
    // second holders of a name are skipped.
    for (QAction* a : f.findChildren<QAction*>())
        if (!a->objectName().isEmpty() && f.action(a->objectName()) == a && f.isConnected(a->objectName()))
            found << a->objectName();
    for (ToolbarButton* b : f.findChildren<ToolbarButton*>())
        if (f.button(b->objectName()) == b && f.isConnected(b->objectName())) found << b->objectName();
    QStringList expected = connectedCommands() + QStringList{"Opendatafile1", "Savefile1", "Setup2"};
    found.sort();
    // Both lists are sorted so the comparison ignores the order of findChildren.
    expected.sort();
    EXPECT_EQ(found, expected);
}

TEST_F(MainFormTest, AMisspeltCommandNameIsRefusedLoudly) {
    TMainForm& f = makeForm();
    struct Case {
        const char* name;
        bool button;  // through connectButton
    };
    // Each case must be refused and appended to refusedCommands in order, with a warning quoting
    // the name (for the empty name, two quote marks). "Open1" exists, but only as a menu item, so
    // connectButton refuses it.
    const Case cases[] = {
        {"Opne1", false},               // no such item
        {"abcToolbarButon2", false},    // no such button
        {"abcToolbarButon2", true},
        {"Open1", true},                // a menu item is no button
        {"", false},
    };
    WarningRecorder recorder;
    QStringList refused;
    int runs = 0;
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        const bool accepted = c.button ? f.connectButton(name, [&](Qt::MouseButton) { ++runs; })
                                       : f.connectCommand(name, [&] { ++runs; });
        EXPECT_FALSE(accepted) << c.name;
        refused << name;
        EXPECT_EQ(f.refusedCommands(), refused) << c.name;
        ASSERT_FALSE(recorder.warnings.isEmpty()) << c.name;
        EXPECT_TRUE(recorder.warnings.last().contains("\"" + name + "\"")) << recorder.warnings.last().toStdString();
    }
    // Nothing was connected under the refused names, and the item "Open1" keeps its handler.
    EXPECT_FALSE(f.isConnected("Opne1"));
    EXPECT_FALSE(f.isConnected("abcToolbarButon2"));
    // The refused connectButton("Open1") left the item's existing handler in place.
    EXPECT_TRUE(f.isConnected("Open1"));
    // Running a name that was refused runs nothing, so runs stays 0.
    f.runCommand("Opne1");
    EXPECT_EQ(runs, 0);
    // The names that exist are accepted.
    EXPECT_TRUE(f.connectCommand("Planedata1", [&] { ++runs; }));
    EXPECT_TRUE(f.connectButton("abcToolbarButton2", [&](Qt::MouseButton) { ++runs; }));
    // connectCommand also accepts a button's name, and accepted names add nothing to the refused
    // list.
    EXPECT_TRUE(f.connectCommand("abcToolbarButton2", [&] { ++runs; }));
    EXPECT_EQ(f.refusedCommands(), refused);
}

TEST_F(MainFormTest, SaveAndModelCommandsStartDisabledAndItemsWaitForTheirHandlers) {
    TMainForm& f = makeForm();
    // The Save button and every model command button start disabled.
    for (const char* b : {"abcToolbarButton9", "abcToolbarButton11", "abcToolbarButton5", "abcToolbarButton3",
                          "abcToolbarButton4", "abcToolbarButton1", "abcToolbarButton2", "SpeedButton10"})
        EXPECT_FALSE(f.button(b)->isEnabled()) << b;
    EXPECT_FALSE(f.action("Savefile1")->isEnabled());
    // Every menu item has its handler by now; a handler connected later takes its place, enables
    // the item and runs.
    int runs = 0;
    f.connectCommand("Geologicaleditor1", [&] { ++runs; });
    EXPECT_TRUE(f.action("Geologicaleditor1")->isEnabled());
    f.action("Geologicaleditor1")->trigger();
    EXPECT_EQ(runs, 1);
    // setCommandAllowed switches the item's enabling independently of its handler.
    f.setCommandAllowed("Geologicaleditor1", false);
    EXPECT_FALSE(f.action("Geologicaleditor1")->isEnabled());
    f.setCommandAllowed("Geologicaleditor1", true);
    EXPECT_TRUE(f.action("Geologicaleditor1")->isEnabled());
    // A model command stays off until a project was opened.
    std::vector<Qt::MouseButton> presses;
    f.connectButton("abcToolbarButton2", [&](Qt::MouseButton b) { presses.push_back(b); });
    // Connecting a handler does not enable a model command; only enableModelCommands does.
    EXPECT_FALSE(f.button("abcToolbarButton2")->isEnabled());
    f.enableModelCommands();
    EXPECT_TRUE(f.button("abcToolbarButton2")->isEnabled());
    f.show();
    QTest::mousePress(f.button("abcToolbarButton2"), Qt::RightButton);
    QTest::mouseRelease(f.button("abcToolbarButton2"), Qt::RightButton);
    // The right button acts through a posted event after its release, so the posted events are
    // delivered before the left click; the recorded order must then be right, left.
    QCoreApplication::sendPostedEvents();  // the right button acts after its release
    QTest::mousePress(f.button("abcToolbarButton2"), Qt::LeftButton);
    QTest::mouseRelease(f.button("abcToolbarButton2"), Qt::LeftButton);
    EXPECT_EQ(presses, (std::vector<Qt::MouseButton>{Qt::RightButton, Qt::LeftButton}));
    // Save waits for the loading code, also when connected.
    int saves = 0;
    f.connectCommand("abcToolbarButton9", [&] { ++saves; });
    EXPECT_FALSE(f.action("Savefile1")->isEnabled());
    // Saving is enabled only through the host, which switches both the item and the button on.
    host().setSaveCommandsEnabled(true);
    EXPECT_TRUE(f.action("Savefile1")->isEnabled());
    EXPECT_TRUE(f.button("abcToolbarButton9")->isEnabled());
    f.action("Savefile1")->trigger();  // forwards to the Save button
    EXPECT_EQ(saves, 1);
    // While a file opens or an inversion runs a command is refused even when reached directly.
    inversionRunning = true;
    f.runCommand("Planedata1");
    EXPECT_EQ(runs, 1);
    inversionRunning = false;
    // While busy the project commands are off, the range ticks stay.
    f.setBusy(true);
    EXPECT_FALSE(f.action("Savefile1")->isEnabled());
    EXPECT_FALSE(f.button("abcToolbarButton2")->isEnabled());
    EXPECT_TRUE(f.action("MenuItem2")->isEnabled());
    f.setBusy(false);
    EXPECT_TRUE(f.button("abcToolbarButton2")->isEnabled());
}

TEST_F(MainFormTest, PastePopupTicksAreTheHostsRange) {
    TMainForm& f = makeForm();
    // The paste range starts at Current.
    EXPECT_EQ(host().pasteRange(), StationRange::Current);
    f.action("MenuItem2")->trigger();
    EXPECT_EQ(host().pasteRange(), StationRange::ToEnd);
    // The three range ticks are exclusive: checking one unchecks the one before.
    EXPECT_FALSE(f.action("MenuItem1")->isChecked());
    f.action("MenuItem3")->trigger();
    EXPECT_EQ(host().pasteRange(), StationRange::ToStart);
    EXPECT_FALSE(f.action("MenuItem2")->isChecked());
    f.action("Unfixedonly1")->trigger();
    EXPECT_TRUE(host().pasteUnfixedOnly());
    // Line selector.
    host().setLineSelector(3, 1);
    EXPECT_EQ(f.lineSelector()->count(), 3);
    EXPECT_EQ(f.lineSelector()->itemText(2), "Line3");
    EXPECT_EQ(host().selectedLine(), 1);
    host().showLineSelector(false);
    EXPECT_EQ(host().selectedLine(), -1);
}

// ---- language ----

struct LanguageCase {
    int alang;
    const char* file;
    const char* open;
    const char* openHint;
    const char* inversionHint;
    const char* panel2;
    const char* resistivity;
    const char* depth;
};

TEST_F(MainFormTest, CaptionsAndHintsFollowTheStoredLanguage) {
    // Language 7 is neither 0 nor 1 and gives the same English texts as 0.
    const LanguageCase cases[] = {
        {0, "File", "Open data", "Open data file", "Fast inversion[Left] \nProfile inversion [Right]", "Model error, %",
         "Resistivity", "Depth"},
        {1, "Файл", "Открыть данные", "Открыть файл", "Инверсия точки(левая кнопка), Инверсия профиля(правая кнопка)",
         "Невязка, %", "Сопротивление", "Глубина"},
        {7, "File", "Open data", "Open data file", "Fast inversion[Left] \nProfile inversion [Right]", "Model error, %",
         "Resistivity", "Depth"},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.alang);
        {
            // The inner scope ends this IniFile before LoadLanguageSetting reads the same file.
            IniFile ini(settingsPath());
            ini.writeInteger(CommonSection, "alang", c.alang);
        }
        LoadLanguageSetting();
        TMainForm& f = makeForm();
        EXPECT_EQ(f.menu("File1")->title(), QString::fromUtf8(c.file));
        EXPECT_EQ(f.action("Opendatafile1")->text(), QString::fromUtf8(c.open));
        EXPECT_EQ(f.button("abcToolbarButton10")->toolTip(), QString::fromUtf8(c.openHint));
        EXPECT_EQ(f.button("abcToolbarButton4")->toolTip(), QString::fromUtf8(c.inversionHint));
        EXPECT_EQ(f.statusPanelText(2), QString::fromUtf8(c.panel2));
        // These texts are the same in every language: the "User" style item, the Russian item's
        // own name and the caption.
        EXPECT_EQ(f.action("Quorxx1")->text(), "Quor \"User\"");
        EXPECT_EQ(f.action("N7")->text(), QString::fromUtf8("Русский"));
        EXPECT_EQ(f.windowTitle(), "QuorIP1D");
        EXPECT_EQ(parameterCaptions[0], c.resistivity);
        EXPECT_EQ(layerSizeCaptions[1], c.depth);
        // The chart's Russian texts are on only for language 1.
        EXPECT_EQ(chartRussianTexts, c.alang == 1);
        // Each case needs a fresh window, since the texts are applied when it is built.
        form.reset();
    }
}

TEST_F(MainFormTest, TranslationReachesControlsCreatedLater) {
    TMainForm& f = makeForm();
    // These controls are created after the window, under object names the translation table knows,
    // so ApplyTranslation must reach them by name.
    auto* edit = new QLineEdit(f.toolWindow(1));
    edit->setObjectName("Edit9");
    auto* box = new QComboBox(f.toolWindow(1));
    box->setObjectName("ComboBox1");
    box->addItems({"a", "b", "c"});
    box->setCurrentIndex(2);
    ApplyTranslation(f.toolWindow(1), TranslationTable::MainWindow, 1);
    EXPECT_EQ(box->itemText(1), QString::fromUtf8("Гладкая"));
    // Replacing the item texts keeps the current index at 2.
    EXPECT_EQ(box->currentIndex(), 2);
    EXPECT_TRUE(edit->toolTip().startsWith(QString::fromUtf8("Если модель")));
    ApplyTranslation(f.toolWindow(1), TranslationTable::MainWindow, 0);
    EXPECT_EQ(box->itemText(0), "Standart");
    // The English tooltip has four lines, so three line breaks.
    EXPECT_EQ(edit->toolTip().count('\n'), 3);
    EXPECT_EQ(f.toolWindow(1)->windowTitle(), "Program setup");
}

// ---- the first tick ----

struct TickCase {
    const char* argument;  // "" for none
    int mode;              // -1: nothing opened
};

TEST_F(MainFormTest, FirstTickOpensTheCommandLineFileByItsExtension) {
    // Extensions match regardless of case ("QLF", "DTG"); ".qlp" opens in mode 1, the other known
    // extensions in mode 0, and an empty argument or ".txt" opens nothing.
    const TickCase cases[] = {{"", -1}, {"/data/a.QLF", 0}, {"/data/a.qlp", 1}, {"/data/a.es", 0}, {"/data/a.txt", -1},
                              {"/data/a.amp", 0}, {"/data/b.DTG", 0}, {"/data/c.ves", 0}};
    for (const TickCase& c : cases) {
        // Each file is tried once with the open routine succeeding and once failing.
        for (bool success : {true, false}) {
            SCOPED_TRACE(std::string(c.argument) + (success ? " ok" : " fails"));
            TMainForm& f = makeForm();
            std::vector<std::pair<int, std::string>> calls;
            bool timerActiveDuringOpen = true;
            f.setOpenRoutine([&](int mode, const std::string& name) {
                calls.emplace_back(mode, name);
                // The open routine records whether the timer ran during the open; it must be
                // stopped then and running again afterwards, whatever the outcome.
                timerActiveDuringOpen = f.timer()->isActive();
                return success;
            });
            f.setCommandLineFile(c.argument);
            EXPECT_TRUE(f.commandLinePending());
            f.Timer1Timer();
            EXPECT_FALSE(f.commandLinePending());
            const bool opened = c.mode >= 0 && success;
            if (c.mode < 0) {
                EXPECT_TRUE(calls.empty());
            } else {
                ASSERT_EQ(calls.size(), 1u);
                EXPECT_EQ(calls[0].first, c.mode);
                EXPECT_EQ(calls[0].second, c.argument);
                EXPECT_FALSE(timerActiveDuringOpen);
            }
            EXPECT_TRUE(f.timer()->isActive());
            // Only a successful open puts the file name in the caption, at the head of the recent
            // list and enables the model commands.
            EXPECT_EQ(f.windowTitle(), opened ? QString("QuorIP1D [%1]").arg(c.argument) : QString("QuorIP1D"));
            EXPECT_EQ(f.recentFiles()->Files()[0], opened ? std::string(c.argument) : std::string());
            EXPECT_EQ(f.button("abcToolbarButton11")->isEnabled(), opened);  // the model commands wait for an open
            EXPECT_EQ(f.modelCommandsEnabled(), opened);
            // A second tick opens nothing again.
            f.Timer1Timer();
            EXPECT_EQ(calls.size(), c.mode < 0 ? 0u : 1u);
            form.reset();
            // The settings file is removed so the next window does not start from what this one
            // wrote.
            std::filesystem::remove(settingsPath());
        }
    }
}

// ---- autosave ----

TEST_F(MainFormTest, AutosaveNameIsCutAtTheFirstDotOfTheFileName) {
    // The cut is at the first dot of the file name, never of a directory ("work.v2" stays);
    // "x.y.z" keeps only "x", and a name without a dot still gets "Temp.qlp".
    EXPECT_EQ(TMainForm::AutosaveFileName("/d/work/line1.qlp"), "/d/work/line1Temp.qlp");
    EXPECT_EQ(TMainForm::AutosaveFileName("/d/work/line1"), "/d/work/line1Temp.qlp");
    EXPECT_EQ(TMainForm::AutosaveFileName("/d/work.v2/line1.qlf"), "/d/work.v2/line1Temp.qlp");
    EXPECT_EQ(TMainForm::AutosaveFileName("/d/a.b/x.y.z"), "/d/a.b/xTemp.qlp");
}

TEST_F(MainFormTest, AutosaveNeedsTheSettingAndAPlotWindowAndFollowsTheInterval) {
    TMainForm& f = makeForm();
    // After the first tick the timer runs every 10 minutes, in milliseconds.
    f.Timer1Timer();  // the first tick
    EXPECT_EQ(f.timer()->interval(), 10 * 60000);
    project.profile.fileName = path("line1.qlp");
    const std::string autosaved = path("line1Temp.qlp");
    // Autosave needs the setting on and at least one plot window; only the third tick, with both,
    // writes the file.
    isautosaving = false;
    f.Timer1Timer();
    EXPECT_FALSE(std::filesystem::exists(autosaved));
    isautosaving = true;
    f.Timer1Timer();  // no plot window
    EXPECT_FALSE(std::filesystem::exists(autosaved));
    f.mdiArea()->addSubWindow(new QWidget)->show();
    time_autosaving = 3;
    f.Timer1Timer();
    EXPECT_TRUE(std::filesystem::exists(autosaved));
    // After an autosave the interval follows time_autosaving, here 3 minutes, or 180000 ms.
    EXPECT_EQ(f.timer()->interval(), 3 * 60000);
    // The autosave copy changes neither the project's file name nor the caption.
    EXPECT_EQ(project.profile.fileName, path("line1.qlp"));
    EXPECT_EQ(f.windowTitle(), "QuorIP1D");
}

// ---- closing ----

TEST_F(MainFormTest, ClosingWritesTheLayoutThenTheLanguage) {
    TMainForm& f = makeForm();
    std::vector<std::string> seen;
    // The layout hook records the stored language at the moment the layout is written.
    layoutCommands().saveWindowLayout = [&] { seen.push_back(settingsText()); };
    f.show();
    // Each language choice shows a restart message in the chosen language; only the last choice,
    // English (0), is written on closing.
    f.action("N7")->trigger();
    EXPECT_EQ(dialogs.calls.back().text, QString::fromUtf8("Перезапустите приложение"));
    f.action("English1")->trigger();
    EXPECT_EQ(dialogs.calls.back().text, "Reload application");
    EXPECT_TRUE(f.close());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "<none>");  // the layout came before the settings
    EXPECT_EQ(settingsText(), "0");
}

TEST_F(MainFormTest, RussianChosenIsWrittenOnClosingAndTicked) {
    TMainForm& f = makeForm();
    f.action("N7")->trigger();
    // File1Click refreshes the language ticks from the choice made, before anything is written.
    f.File1Click();
    EXPECT_TRUE(f.action("N7")->isChecked());
    EXPECT_FALSE(f.action("English1")->isChecked());
    f.close();
    EXPECT_EQ(settingsText(), "1");
}

TEST_F(MainFormTest, ClearSettingsEndsTheProgramWithoutWritingAgain) {
    TMainForm& f = makeForm();
    int layoutWrites = 0;
    layoutCommands().saveWindowLayout = [&] { ++layoutWrites; };
    // The settings file must exist first so that its deletion can be seen.
    ASSERT_TRUE(SaveProgramSettings());
    ASSERT_TRUE(std::filesystem::exists(settingsPath()));
    f.action("ErrorClearsettings1")->trigger();
    // Clearing ends the program once through the quit routine; neither closing nor destroying the
    // window writes the layout or recreates the file.
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(dialogs.calls.back().text, "Reload software");
    EXPECT_FALSE(std::filesystem::exists(settingsPath()));
    f.close();
    form.reset();
    EXPECT_EQ(layoutWrites, 0);
    EXPECT_FALSE(std::filesystem::exists(settingsPath()));
}

// ---- Window menu ----

TEST_F(MainFormTest, WindowMenuTicksTheCurrentStyleAndRebuildsOnlyForAnother) {
    TMainForm& f = makeForm();
    std::vector<int> layouts;
    // The hook stands in for rebuilding and sets ProgramStyle as a rebuild would.
    layoutCommands().createLayout = [&](int style) {
        layouts.push_back(style);
        ProgramStyle = style;
    };
    // No style is -1, so no Window item may be ticked.
    ProgramStyle = -1;
    f.Window1Click();
    for (const char* n : {"QuorStandart1", "QuorProfile1", "Quorxx1", "QuorInterpretation1"})
        EXPECT_FALSE(f.action(n)->isChecked()) << n;
    ProgramStyle = 2;
    f.Window1Click();
    EXPECT_TRUE(f.action("Quorxx1")->isChecked());
    // Choosing the style already in use rebuilds nothing; another style (QuorProfile1, 1) rebuilds
    // once with it.
    f.action("Quorxx1")->trigger();
    EXPECT_TRUE(layouts.empty());
    f.action("QuorProfile1")->trigger();
    EXPECT_EQ(layouts, std::vector<int>{1});
    // Tiling needs a plot window.
    std::vector<int> tiles;
    layoutCommands().tileWindows = [&](int mode) { tiles.push_back(mode); };
    f.action("Standartstyle1")->trigger();
    EXPECT_TRUE(tiles.empty());
    f.mdiArea()->addSubWindow(new QWidget)->show();
    f.action("Standartstyle1")->trigger();
    f.action("Extendedstyle1")->trigger();
    // Without a plot window nothing is tiled; with one, "Standartstyle1" tiles with 1 and
    // "Extendedstyle1" with 0.
    EXPECT_EQ(tiles, (std::vector<int>{1, 0}));
}

TEST_F(MainFormTest, DefaultRebuildsTheLayoutOnAFreshSettingsFile) {
    TMainForm& f = makeForm();
    ProgramStyle = 3;
    // The settings file exists with style 3 before "Default".
    ASSERT_TRUE(SaveProgramSettings());
    struct Seen {
        int styleDuring;
        bool optionsFlag, looksFlag, written;
    };
    std::vector<Seen> seen;
    layoutCommands().createLayout = [&](int style) {
        // The old views going away write their options: nothing may reach the file.
        const bool written = SaveProgramSettings();
        seen.push_back({ProgramStyle, noLoadViewOptions, noLoadChartLooks, written});
        ProgramStyle = style;
    };
    f.action("Default1")->trigger();
    ASSERT_EQ(seen.size(), 1u);
    // During the rebuild the style is -1, both no-load flags are set and settings writes fail;
    // afterwards the file is gone, style 3 is back and both flags are cleared.
    EXPECT_EQ(seen[0].styleDuring, -1);
    EXPECT_TRUE(seen[0].optionsFlag);
    EXPECT_TRUE(seen[0].looksFlag);
    EXPECT_FALSE(seen[0].written);
    EXPECT_FALSE(std::filesystem::exists(settingsPath()));
    EXPECT_EQ(ProgramStyle, 3);
    EXPECT_FALSE(noLoadViewOptions);
    EXPECT_FALSE(noLoadChartLooks);
    // Later writes go to the fresh file again.
    EXPECT_TRUE(SaveProgramSettings());
}

TEST_F(MainFormTest, RecentFilesSurviveDefaultAndAreWrittenAtExit) {
    TMainForm& f = makeForm();
    // Each added file goes to the head of the list, so the menu shows the second before the first.
    f.recentFiles()->AddFile("/data/first.qlf");
    f.recentFiles()->AddFile("/data/second.qlp");
    layoutCommands().createLayout = [&](int style) { ProgramStyle = style; };
    f.action("Default1")->trigger();
    ASSERT_FALSE(std::filesystem::exists(settingsPath()));
    QStringList shown;
    for (const QAction* a : f.menu("Recent1")->actions()) shown << a->text();
    EXPECT_EQ(shown, (QStringList{"/data/second.qlp", "/data/first.qlf"}));
    EXPECT_TRUE(f.close());
    IniFile ini(settingsPath());
    EXPECT_EQ(ini.readString("FileOpen", "1", "<none>"), "/data/second.qlp");
    EXPECT_EQ(ini.readString("FileOpen", "2", "<none>"), "/data/first.qlf");
    // All six places are written at exit, unused ones as empty strings.
    EXPECT_EQ(ini.readString("FileOpen", "6", "<none>"), "");
}

TEST_F(MainFormTest, AFreshSettingsFileHoldsEveryPlaceOfTheRecentList) {
    makeForm();
    IniFile ini(settingsPath());
    // Creating the window alone writes the six places of the recent list, each empty.
    EXPECT_EQ(ini.readSectionKeys("FileOpen"), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    for (const char* k : {"1", "2", "3", "4", "5", "6"}) EXPECT_EQ(ini.readString("FileOpen", k, "<none>"), "") << k;
}

// ---- Help and File commands ----

TEST_F(MainFormTest, ContextOpensTheHelpDocumentAsAFileOrSaysItIsMissing) {
    TMainForm& f = makeForm();
    const QString old = QDir::currentPath();
    // The help document is looked for in the current directory, so the test switches to its own
    // directory and switches back at the end.
    QDir::setCurrent(dir.path());
    f.action("Context1")->trigger();
    EXPECT_TRUE(openedUrls.empty());
    // A missing document gives a message naming it and opens no address.
    EXPECT_EQ(dialogs.calls.back().text, "File not found - QuorIP1D_eng.pdf");
    QFile pdf(dir.filePath("QuorIP1D_eng.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.close();
    f.action("Context1")->trigger();
    // Once the file exists it is opened as a local file address.
    ASSERT_EQ(openedUrls.size(), 1u);
    EXPECT_TRUE(openedUrls[0].isLocalFile());
    EXPECT_EQ(openedUrls[0].toLocalFile(), dir.filePath("QuorIP1D_eng.pdf"));
    QDir::setCurrent(old);
}

TEST_F(MainFormTest, EditDataOpensTheCurrentFileOrSaysNoEditorStarted) {
    TMainForm& f = makeForm();
    f.mdiArea()->addSubWindow(new QWidget)->show();
    // File1Click refreshes the enabling of "Edit data"; with a plot window open the item is on.
    f.File1Click();
    EXPECT_TRUE(f.action("Editdata1")->isEnabled());
    project.profile.fileName = path("missing.qlf");
    f.action("Editdata1")->trigger();
    // A data file that does not exist opens no address.
    EXPECT_TRUE(openedUrls.empty());
    QFile data(QString::fromStdString(path("line.qlf")));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.close();
    project.profile.fileName = path("line.qlf");
    f.action("Editdata1")->trigger();
    ASSERT_EQ(openedUrls.size(), 1u);
    EXPECT_EQ(openedUrls[0], QUrl::fromLocalFile(QString::fromStdString(path("line.qlf"))));
    // No program takes it: the message names the file, in the language of the interface.
    urlOpenerAnswer = false;
    f.action("Editdata1")->trigger();
    EXPECT_EQ(dialogs.calls.back().text, "No text editor was found to open " + QString::fromStdString(path("line.qlf")));
    language = 1;
    f.action("Editdata1")->trigger();
    EXPECT_EQ(dialogs.calls.back().text,
              QString::fromUtf8("Не найден текстовый редактор, чтобы открыть ") + QString::fromStdString(path("line.qlf")));
    EXPECT_EQ(openedUrls.size(), 3u);
    for (const QUrl& u : openedUrls) EXPECT_EQ(u, QUrl::fromLocalFile(QString::fromStdString(path("line.qlf"))));
}

TEST_F(MainFormTest, AboutShowsTheSplashUntilAClick) {
    TMainForm& f = makeForm();
    f.action("About1")->trigger();
    ASSERT_NE(f.splash(), nullptr);
    EXPECT_TRUE(f.splash()->isVisible());
    // A click on the splash hides it.
    QTest::mouseClick(f.splash(), Qt::LeftButton);
    EXPECT_FALSE(f.splash()->isVisible());
}

// ---- keys ----

TEST_F(MainFormTest, KeysReachTheCommandOnceButNotFromTextFields) {
    TMainForm& f = makeForm();
    auto* view = new QWidget;
    view->setFocusPolicy(Qt::StrongFocus);
    auto* edit = new QLineEdit(view);
    edit->move(0, 0);
    f.mdiArea()->addSubWindow(view)->show();
    f.show();
    // The recording host notes each host call as text; the window's own host is put back at the
    // end.
    HeadlessHost recorder;
    setHost(&recorder);
    // A line of six stations in their order along it: the arrow keys step to the neighbours.
    for (int i = 0; i < 6; ++i) {
        StationData s;
        s.linePos = 100.0 * i;
        project.profile.lineStations.push_back(s);
    }
    project.currentStation = 4;
    QTest::keyClick(view, Qt::Key_Right);
    // From station 4, Right goes to station 5 exactly once, so the key is not handled twice on its
    // way through the window.
    EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "goto 5 0"), 1);
    recorder.calls.clear();
    // Keys typed in a text field stay there: no step, no command and no stop request.
    QTest::keyClick(edit, Qt::Key_Right);
    QTest::keyClick(edit, Qt::Key_S);
    EXPECT_TRUE(recorder.calls.empty());
    stopRequested = false;
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(stopRequested);
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_TRUE(stopRequested);
    stopRequested = false;
    // A key in another top-level window reaches nothing.
    QWidget other;
    other.show();
    // A key in a separate top-level window never reaches the main window's handling.
    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_FALSE(stopRequested);
    // While an inversion runs only Esc does.
    inversionRunning = true;
    // While an inversion runs the arrow keys are ignored but Escape still requests a stop.
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_TRUE(recorder.calls.empty());
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_TRUE(stopRequested);
    inversionRunning = false;
    stopRequested = false;
    setHost(f.qtHost());
}

TEST_F(MainFormTest, KeysTypedInAnOpenMenuBelongToTheMenu) {
    TMainForm& f = makeForm();
    auto* view = new QWidget;
    view->setFocusPolicy(Qt::StrongFocus);
    f.mdiArea()->addSubWindow(view)->show();
    f.show();
    // The window must be active and the view focused for the menu bar and keys to work.
    QApplication::setActiveWindow(&f);
    view->setFocus();
    HeadlessHost recorder;
    setHost(&recorder);
    // A line of six stations in their order along it: the arrow keys step to the neighbours.
    for (int i = 0; i < 6; ++i) {
        StationData s;
        s.linePos = 100.0 * i;
        project.profile.lineStations.push_back(s);
    }
    project.currentStation = 4;
    // A menu of the menu bar is open: Left and Right move between the menus, Up and Down
    // between the items; none of them is a model command.
    f.menuBar()->setActiveAction(f.menu("Options1")->menuAction());
    // Opening a menu of the bar shows its popup asynchronously, so the test waits up to 2000 ms
    // for it.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Left, Qt::Key_Down, Qt::Key_Up}) {
        // The popup is looked up again for every key, since Left and Right replace it with the
        // neighbouring menu's popup.
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QTest::keyClick(popup, key);
    }
    EXPECT_TRUE(recorder.calls.empty()) << recorder.calls.front();
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    // With the menus closed the keys are commands again.
    QTest::keyClick(view, Qt::Key_Left);
    // The current station is still 4, so Left now goes to station 3 once.
    EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "goto 3 0"), 1);
    setHost(f.qtHost());
}

TEST_F(MainFormTest, AnEscapingExceptionIsShownAndTheProgramGoesOn) {
    bool result = true;
    // The guard catches the exception, shows its text as a message and returns false; an ordinary
    // result passes through unchanged.
    result = DeliverGuarded([]() -> bool { throw std::out_of_range("interface language 7 is not 0 or 1"); });
    EXPECT_FALSE(result);
    ASSERT_FALSE(dialogs.calls.empty());
    EXPECT_EQ(dialogs.calls.back().kind, "message");
    EXPECT_EQ(dialogs.calls.back().text, "interface language 7 is not 0 or 1");
    EXPECT_TRUE(DeliverGuarded([] { return true; }));
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

using test::MainFormTest;

TEST_F(MainFormTest, LongLivedWindowsAreCreatedOnceOnFirstUse) {
    TMainForm& f = makeForm();
    int created = 0;
    // Factories are registered by name on the class, not on a window, so this one is removed at
    // the end of the test.
    TMainForm::registerWindowFactory("TestWindow", [&](TMainForm* owner) {
        ++created;
        auto* w = new QWidget(owner, Qt::Tool);
        w->setObjectName("TestWindow");
        return w;
    });
    EXPECT_EQ(created, 0);
    // The factory runs lazily on the first request only; the second request returns the same
    // window.
    QWidget* first = f.longLivedWindow("TestWindow");
    QWidget* second = f.longLivedWindow("TestWindow");
    EXPECT_EQ(created, 1);
    EXPECT_EQ(first, second);
    // The factory is given the main window, which becomes the parent of the window it makes.
    EXPECT_EQ(first->parent(), &f);
    // A name with no factory gives a null pointer.
    EXPECT_EQ(f.longLivedWindow("Unknown"), nullptr);
    TMainForm::registerWindowFactory("TestWindow", nullptr);
}

}  // namespace
}  // namespace quor
