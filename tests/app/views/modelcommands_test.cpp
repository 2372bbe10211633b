// The model commands of the toolbar with scripted inversions on a small line.
#include "app/views/modelcommands.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/mainform.h"
#include "app/views/layout.h"
#include "app/views/shelledits.h"
#include "app/views/viewrefresh.h"
#include "core/project/layeredit.h"
#include "core/project/modelundo.h"
#include "scripted_dialogs.h"
#include "view_fixture.h"

namespace quor::test {
namespace {

// Fixture for the toolbar's model commands: five stations are installed, the main form is shown
// with its layout, and the inversion routines are swapped for recorders. No real inversion ever
// runs, so tests check only which stations or ranges were asked for.
class ModelCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The settings file is pointed into the temporary directory before the snapshot is taken,
        // so TearDown's ApplySettings restores the values the test began with.
        SetSettingsFilePath(dir.filePath("commands.in").toStdString());
        saved = CaptureSettings();
        std::vector<StationData> st;
        for (int i = 0; i < 5; ++i) {
            // Every station gets the same three-layer model {100, 10, 1000}, so a paste or an undo
            // shows up as a change in params[0].
            StationData s = makeModelStation({100, 10, 1000}, {1, 2, 3}, {5, 20}, 0.0, "P" + std::to_string(i));
            setCurves(s, {1, 2, 5}, {100, 90, 80}, {});
            // Positions along the line are 0, 10, 20, 30 and 40, and the stations are named P0 to
            // P4. Indices therefore run 0 to 4, which gives a range of {0, 4} for a run to the end
            // from station 0.
            s.linePos = 10.0 * i;
            st.push_back(std::move(s));
        }
        installProject(std::move(st), 0);
        project.profile.sp = {1, 2, 5};
        project.profile.hasDataKind = {true, false};
        project.profile.hasParamKind = {true, true};
        // The form is shown and its layout created before undo is reset, so nothing done while
        // building it is left in the undo record.
        form = std::make_unique<TMainForm>();
        form->resize(1000, 700);
        form->show();
        form->enableModelCommands();
        CreateLayout(form->displayState(), 0);
        ResetUndo(project.undoRecord);
        // One state is pushed right after the reset, so the first undo in a test has the setup
        // model to return to (params[0][0] = 100).
        PushUndo(project.undoRecord);
        // The station routine records the name and copies profinversionstyle as it is during the
        // run. It then calls the optional duringRun hook and throws if throwing is set, which lets
        // a test act from inside a run.
        inversionRoutines().station = [this](StationData& s) {
            inverted.push_back(s.name);
            styleDuringRun = profinversionstyle;
            if (duringRun) duringRun();
            if (throwing) throw std::runtime_error("failed");
        };
        // The range routine only records (first, last) and never calls the station routine, so a
        // range run leaves inverted empty.
        inversionRoutines().range = [this](int first, int last) { ranges.emplace_back(first, last); };
    }
    void TearDown() override {
        // The routines are cleared first because their lambdas capture this, and this fixture is
        // about to be destroyed.
        inversionRoutines() = {};
        project = po{};
        viewRegistry().clearLayout();
        while (!plotWindows.empty()) delete plotWindows.back();
        delete tableForm;
        form.reset();
        ApplySettings(saved);
        SetSettingsFilePath("");
        // The run flags are global, so a test that leaves a run flagged would otherwise carry it
        // into the next test.
        inversionRunning = false;
        stopRequested = false;
        viewRegistry().clear();
    }
    // A press with its release (no button is left down for the next test); the right button
    // acts once it is released over the button, and what it runs is waited for.
    void press(const char* button, Qt::MouseButton b) {
        // mouseClick sends both the press and the release. sendPostedEvents then runs queued work
        // before the test asserts.
        QTest::mouseClick(form->button(button), b);
        QCoreApplication::sendPostedEvents();
    }
    // trigger() toggles a checkable action the same way a menu click would, which is how a popup
    // item gets ticked without showing the popup.
    void tick(const char* item) { form->action(item)->trigger(); }

    QTemporaryDir dir;
    SettingsSnapshot saved;
    ScriptedDialogs dialogs;
    // scoped is declared after dialogs, so it is built after the scripted dialogs and destroyed
    // before them.
    ScopedDialogs scoped{dialogs};
    LayoutGuard layout;
    std::unique_ptr<TMainForm> form;
    std::vector<std::string> inverted;
    std::vector<std::pair<int, int>> ranges;
    // Set to -1 so a test can tell whether the station routine ran at all.
    int styleDuringRun = -1;
    bool throwing = false;
    std::function<void()> duringRun;
};

// A right press opens exactly one popup and runs nothing. A middle press neither opens a popup nor
// runs anything. Current1 is the tick the setup leaves checked.
TEST_F(ModelCommands, RightPressShowsTheRangePopupOnlyMiddlePressDoesNothing) {
    press("abcToolbarButton4", Qt::RightButton);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, "popup");
    EXPECT_TRUE(form->action("Current1")->isChecked());
    press("abcToolbarButton4", Qt::MiddleButton);
    EXPECT_EQ(dialogs.calls.size(), 1u);
    EXPECT_TRUE(inverted.empty());
    EXPECT_TRUE(ranges.empty());
    // Choosing an item in the popup ticks it, and only it.
    dialogs.popupAnswers = {"To end"};
    press("abcToolbarButton4", Qt::RightButton);
    EXPECT_TRUE(form->action("ostart1")->isChecked());
    EXPECT_FALSE(form->action("Current1")->isChecked());
    EXPECT_TRUE(ranges.empty());
}

// Any popup that opens besides the scripted ones (a menu of the tool bar) is noted and closed.
class StrayPopups {
public:
    // Every 5 ms it checks for an active popup widget, records its class name and closes it. The
    // timer fires only while an event loop runs, as inside qWaitFor or qWait.
    StrayPopups() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* p = QApplication::activePopupWidget()) {
                seen << QString::fromLatin1(p->metaObject()->className());
                p->close();
            }
        });
        timer_.start(5);
    }
    QStringList seen;

private:
    // The timer is a member, so it stops when the object is destroyed and the lambda that captures
    // this never outlives it.
    QTimer timer_;
};

// Mouse events as the window system delivers them: through the main window, with the context
// menu event that follows a right press.
// QTest remembers the buttons it pressed: none may still be down from an earlier press.
void releaseEveryButton(TMainForm& form) {
    // Releasing each button on the status bar clears the button state QTest remembers, so the next
    // press is not read as a second button held down.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) QTest::mouseRelease(form.statusBar(), b);
}

// The point is the target's centre unless local is given (the default {-1, -1} picks the centre).
// It is mapped into form coordinates and sent to the window handle, so Qt routes it to the widget
// under the point, including the context menu event after a right press.
void windowClick(TMainForm& form, QWidget* target, Qt::MouseButton b, QPoint local = {-1, -1}) {
    const QPoint at = target->mapTo(&form, local.x() < 0 ? target->rect().center() : local);
    QTest::mousePress(form.windowHandle(), b, {}, at);
    QTest::mouseRelease(form.windowHandle(), b, {}, at);
}

TEST_F(ModelCommands, AfterAnItemOfThePopupOneLeftPressRunsTheTickedRange) {
    struct Case {
        const char* button;
        const char* item;
        const char* ticked;
    };
    // One case for the inversion button and one for the paste button, each with the popup item
    // chosen and the action it should tick.
    const Case cases[] = {{"abcToolbarButton4", "To end", "ostart1"}, {"abcToolbarButton2", "To end", "MenuItem2"}};
    releaseEveryButton(*form);
    StrayPopups stray;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ToolbarButton* b = form->button(c.button);
        dialogs.calls.clear();
        dialogs.popupAnswers = {c.item};
        windowClick(*form, b, Qt::RightButton);
        // The popup appears only after Qt has routed the window event, so the test waits for it
        // for up to two seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.kinds().contains("popup"); }, 2000));
        EXPECT_TRUE(form->action(c.ticked)->isChecked());
        // The right press must not leave the button drawn as pressed.
        EXPECT_FALSE(b->isDown());
        EXPECT_TRUE(ranges.empty());
    }
    // One left press each: the inversion runs to the end, the paste reaches every station.
    form->runCommand("abcToolbarButton1");  // copy the model of station 0
    // The copied model is changed to {7, 8, 9} so pasted stations differ from the setup model
    // {100, 10, 1000}.
    project.editStation.params[0] = {7, 8, 9};
    windowClick(*form, form->button("abcToolbarButton4"), Qt::LeftButton);
    // With "To end" ticked and station 0 current, one left press asks for the range 0 to 4 exactly
    // once.
    EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{0, 4}}));
    windowClick(*form, form->button("abcToolbarButton2"), Qt::LeftButton);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(lineStation(i).params[0], (arofdoubleM{7, 8, 9})) << i;
    // Neither the buttons nor the tool bar opened a menu of their own.
    QToolBar* bar = form->findChild<QToolBar*>("dfsToolBar1");
    // Right presses land four pixels from the right edge at mid height of the toolbar and of the
    // menu bar. Any menu they open is caught by StrayPopups.
    windowClick(*form, bar, Qt::RightButton, QPoint(bar->width() - 4, bar->height() / 2));
    QMenuBar* menuBar = form->menuBar();
    windowClick(*form, menuBar, Qt::RightButton, QPoint(menuBar->width() - 4, menuBar->height() / 2));
    // 30 ms gives the 5 ms timer several chances to catch a popup.
    QTest::qWait(30);
    EXPECT_TRUE(stray.seen.isEmpty()) << stray.seen.join(", ").toStdString();
    // calls was cleared for each case, so only the second case's popup is still counted.
    EXPECT_EQ(dialogs.kinds().count("popup"), 1);
}

TEST_F(ModelCommands, AClickThatIsNoMousePressRunsTheLeftButtonsCommand) {
    // Save commands are enabled so every listed button passes the isEnabled assertion below.
    form->setSaveCommandsEnabled(true);
    const char* const names[] = {"abcToolbarButton10", "abcToolbarButton9", "abcToolbarButton8",
                                 "abcToolbarButton11", "abcToolbarButton5", "abcToolbarButton3",
                                 "abcToolbarButton4",  "abcToolbarButton1", "abcToolbarButton2", "SpeedButton10"};
    enum class Route { Click, Accessibility, Mouse, Key };
    releaseEveryButton(*form);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::vector<Qt::MouseButton> got;
        // The receiver records each mouse button the button's command is called with.
        ASSERT_TRUE(form->connectButton(name, [&](Qt::MouseButton mb) { got.push_back(mb); }));
        ToolbarButton* b = form->button(name);
        ASSERT_TRUE(b->isEnabled());
        for (Route r : {Route::Click, Route::Accessibility, Route::Mouse, Route::Key}) {
            SCOPED_TRACE(static_cast<int>(r));
            got.clear();
            switch (r) {
                case Route::Click: b->click(); break;
                case Route::Accessibility: {
                    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
                    ASSERT_NE(a, nullptr);
                    ASSERT_NE(a->actionInterface(), nullptr);
                    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                    break;
                }
                case Route::Mouse: windowClick(*form, b, Qt::LeftButton); break;
                case Route::Key: QTest::keyClick(b, Qt::Key_Return); break;
            }
            // Each of the four routes must deliver exactly one LeftButton call, never two.
            EXPECT_EQ(got, std::vector<Qt::MouseButton>{Qt::LeftButton});  // once, never twice
        }
    }
    // Through the program's own commands: click() on Split splits, on Inversion inverts.
    ConnectModelCommands(form.get());
    // The layer count before the split; the split must add exactly one layer.
    const size_t layers = lineStation(0).params[0].size();
    form->button("abcToolbarButton11")->click();
    EXPECT_EQ(lineStation(0).params[0].size(), layers + 1);
    form->button("abcToolbarButton4")->click();
    // The default Current1 tick with station 0 current inverts P0 alone.
    EXPECT_EQ(inverted, (std::vector<std::string>{"P0"}));
}

TEST_F(ModelCommands, LeftPressRunsTheTickedRange) {
    // With ostart2 ticked at station 0 the range asked for is {0, 0}.
    tick("ostart2");
    press("abcToolbarButton4", Qt::LeftButton);
    EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{0, 0}}));
    GotoStation(project, form->displayState(), 2, false);
    tick("ostart1");
    press("abcToolbarButton4", Qt::LeftButton);
    // With ostart1 ticked at station 2 the range is {2, 4}: from the current station to the last
    // one.
    EXPECT_EQ(ranges.back(), (std::pair<int, int>{2, 4}));
    tick("Current1");
    press("abcToolbarButton4", Qt::LeftButton);
    EXPECT_EQ(inverted, (std::vector<std::string>{"P2"}));
}

// The same run is made once succeeding and once throwing; both times everything set up for the run
// must be undone afterwards.
TEST_F(ModelCommands, EveryRunEndsCleanlyAlsoAfterAFailure) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        throwing = fails;
        profinversionstyle = 2;
        paramScale = {1, 1};
        dataScale = {0, 0};
        // During the run a busy cursor must be set. The hook also sets paramScale back to {1, 1},
        // yet after the run it must read {0, 1}.
        duringRun = [this] {
            EXPECT_NE(QApplication::overrideCursor(), nullptr);
            paramScale = {1, 1};
        };
        if (fails) {
            // The exception is expected to leave InversionButtonDown, with the cleanup checks that
            // follow still holding.
            EXPECT_THROW(InversionButtonDown(form.get(), Qt::LeftButton), std::runtime_error);
        } else {
            InversionButtonDown(form.get(), Qt::LeftButton);
        }
        // The run forces style 0 while it lasts and restores the caller's 2 when it ends.
        EXPECT_EQ(styleDuringRun, 0);
        EXPECT_EQ(profinversionstyle, 2);
        EXPECT_EQ(paramScale, (std::array<uint8_t, 2>{0, 1}));
        EXPECT_EQ(dataScale, (std::array<uint8_t, 2>{0, 1}));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(form->busy());
        EXPECT_TRUE(form->button("abcToolbarButton3")->isEnabled());
    }
}

// A run that processes events must keep serving the loop while only Escape reaches the program. A
// focused view in an MDI subwindow receives the keys.
TEST_F(ModelCommands, WhileARunServesTheLoopOnlyEscReachesTheProgram) {
    auto* view = new QWidget;
    view->setFocusPolicy(Qt::StrongFocus);
    form->mdiArea()->addSubWindow(view)->show();
    view->setFocus();
    bool checked = false;
    duringRun = [&] {
        // The hook marks the run as active before serving messages, which is what blocks the
        // commands tested next.
        inversionRunning = true;
        host().processMessages();
        EXPECT_TRUE(form->busy());
        EXPECT_FALSE(form->button("abcToolbarButton3")->isEnabled());
        form->runCommand("abcToolbarButton3");  // delete layer
        // The delete-layer command is refused, so the three setup layers stay.
        EXPECT_EQ(lineStation(0).params[0].size(), 3u);
        QTest::keyClick(view, Qt::Key_Space);
        QTest::keyClick(view, Qt::Key_D);
        EXPECT_EQ(lineStation(0).params[0].size(), 3u);
        GotoStation(project, form->displayState(), 3, false);
        // Navigation is refused during the run and station 0 stays current.
        EXPECT_EQ(project.currentStation, 0);
        EXPECT_FALSE(stopRequested);
        QTest::keyClick(view, Qt::Key_Escape);
        EXPECT_TRUE(stopRequested);
        inversionRunning = false;
        checked = true;
    };
    press("abcToolbarButton4", Qt::LeftButton);
    EXPECT_TRUE(checked);
    // One station was inverted, so Space did not start a second run inside the first.
    EXPECT_EQ(inverted.size(), 1u);  // Space started nothing
    EXPECT_FALSE(form->busy());
}

TEST_F(ModelCommands, SpaceInvertsTheCurrentStationThroughTheSameRun) {
    GotoStation(project, form->displayState(), 1, false);
    profinversionstyle = 1;
    // 32 is the character code of Space. The key command runs the same station inversion, and the
    // style set before it (1) is unchanged after.
    KeyCommand(32);
    EXPECT_EQ(inverted, (std::vector<std::string>{"P1"}));
    EXPECT_EQ(profinversionstyle, 1);
}

TEST_F(ModelCommands, SpaceOnAFocusedToolbarButtonIsThatButtonsPressOnly) {
    std::vector<Qt::MouseButton> got;
    ASSERT_TRUE(form->connectButton("abcToolbarButton11", [&](Qt::MouseButton b) { got.push_back(b); }));
    // Space on a focused toolbar button presses that button once with LeftButton and inverts
    // nothing.
    QTest::keyClick(form->button("abcToolbarButton11"), Qt::Key_Space);
    EXPECT_EQ(got, std::vector<Qt::MouseButton>{Qt::LeftButton});
    EXPECT_TRUE(inverted.empty());
    // Anywhere else in the main window Space inverts the current station.
    ASSERT_FALSE(plotWindows.empty());
    // Space on a plot window of the layout inverts the current station and does not press the
    // button again.
    QTest::keyClick(plotWindows[0], Qt::Key_Space);
    EXPECT_EQ(inverted, (std::vector<std::string>{"P0"}));
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(ModelCommands, NothingRunsWithoutStations) {
    // With no stations on the line, inversion, undo, paste and the Space key must all do nothing.
    project.profile.lineStations.clear();
    press("abcToolbarButton4", Qt::LeftButton);
    press("SpeedButton10", Qt::LeftButton);
    press("abcToolbarButton2", Qt::LeftButton);
    KeyCommand(32);
    EXPECT_TRUE(inverted.empty());
    EXPECT_TRUE(ranges.empty());
}

TEST_F(ModelCommands, PasteFollowsTheTicksOfItsPopup) {
    GotoStation(project, form->displayState(), 2, false);
    form->runCommand("abcToolbarButton1");  // copy the model of station 2
    project.editStation.params[0] = {7, 8, 9};
    // The first value is marked fixed, so an unfixed-only paste keeps each station's own 100
    // there.
    project.editStation.paramFixed[0] = {true, false, false};
    tick("MenuItem2");
    tick("Unfixedonly1");
    press("abcToolbarButton2", Qt::LeftButton);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Unfixed only: the fixed first value keeps the station's own.
        EXPECT_EQ(lineStation(i).params[0], i >= 2 ? (arofdoubleM{100, 8, 9}) : (arofdoubleM{100, 10, 1000}));
    }
    tick("MenuItem1");
    // A second trigger unchecks Unfixedonly1, so the next paste also overwrites the fixed value.
    tick("Unfixedonly1");
    project.editStation.params[0] = {1, 2, 3};
    GotoStation(project, form->displayState(), 0, false);
    press("abcToolbarButton2", Qt::LeftButton);
    // With MenuItem1 ticked at station 0, only station 0 gets {1, 2, 3}.
    EXPECT_EQ(lineStation(0).params[0], (arofdoubleM{1, 2, 3}));
    EXPECT_EQ(lineStation(1).params[0], (arofdoubleM{100, 10, 1000}));
    // A right press only shows the popup.
    dialogs.calls.clear();
    project.editStation.params[0] = {4, 5, 6};
    // The model was changed to {4, 5, 6} before this press, so unchanged params prove the right
    // press pasted nothing.
    press("abcToolbarButton2", Qt::RightButton);
    EXPECT_EQ(dialogs.kinds(), QStringList{"popup"});
    EXPECT_EQ(lineStation(0).params[0], (arofdoubleM{1, 2, 3}));
}

TEST_F(ModelCommands, UndoWithTheLeftButtonRedoWithTheRight) {
    arofdoubleM v{55, 10, 1000};
    // The edit sets the first layer value to 55. Undo with the left button returns the setup's
    // 100, and redo with the right button restores 55.
    shellEdits().applyLayerEdit(0, 0, EditMode::WChangeParam, 0, v);
    EXPECT_EQ(lineStation(0).params[0][0], 55);
    press("SpeedButton10", Qt::LeftButton);
    EXPECT_EQ(lineStation(0).params[0][0], 100);
    press("SpeedButton10", Qt::RightButton);
    EXPECT_EQ(lineStation(0).params[0][0], 55);
}

TEST_F(ModelCommands, BiLogEqualScaleReachesEveryChart) {
    CallLog log;
    RecModelChart a(log, "mc0"), b(log, "mc1");
    RecCurvePlot p(log, "cp0");
    // The null entries stand for empty view slots and must be skipped without a call.
    viewRegistry().modelCharts = {&a, nullptr, &b};
    viewRegistry().curvePlots = {&p, nullptr, nullptr};
    const bool before = biLogScale;
    // Each trigger flips biLogScale and keeps the action's check mark equal to it. Every non-null
    // chart and plot is then told the new value.
    form->action("BiLogequalscale1")->trigger();
    EXPECT_EQ(biLogScale, !before);
    EXPECT_EQ(form->action("BiLogequalscale1")->isChecked(), biLogScale);
    for (const char* name : {"mc0", "mc1", "cp0"})
        EXPECT_TRUE(log.has(std::string(name) + " equal " + num(biLogScale)));
    log.clear();
    form->action("BiLogequalscale1")->trigger();
    EXPECT_EQ(biLogScale, before);
    EXPECT_TRUE(log.has("mc0 equal " + num(before)));
    EXPECT_TRUE(log.has("cp0 equal " + num(before)));
    viewRegistry().modelCharts = {};
    viewRegistry().curvePlots = {};
}

}  // namespace
}  // namespace quor::test
