// Window layouts, profile windows and their pane arithmetic, on hand-made profiles with the
// stub panes.
#include "app/views/layout.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>

#include <algorithm>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "app/mainform.h"
#include "app/views/panearrange.h"
#include "app/views/viewrefresh.h"
#include "core/files/projectstream.h"
#include "core/model_fixtures.h"
#include "core/settings/inifile.h"
#include "core/settings/settings.h"
#include "scripted_dialogs.h"
#include "view_fixture.h"
#include "views/survey/stationplan.h"

namespace quor::test {
namespace {

// ---- pure arithmetic ----

TEST(PaneArithmetic, EqualSharesAfterAChangeOfShownPanes) {
    EXPECT_EQ(EqualPaneShares(2, 2), (std::vector<double>{50}));
    EXPECT_EQ(EqualPaneShares(3, 2), (std::vector<double>{50, 0}));
    EXPECT_EQ(EqualPaneShares(3, 1), (std::vector<double>{100, 0}));
    EXPECT_EQ(EqualPaneShares(1, 1), (std::vector<double>{100}));
    const auto three = EqualPaneShares(3, 3);
    EXPECT_DOUBLE_EQ(three[0], 100.0 / 3);
    EXPECT_DOUBLE_EQ(three[1], 200.0 / 3);
}

TEST(PaneArithmetic, SideBySideAndStackedRectangles) {
    // Two panes side by side in 606 pixels: 603 free, half each (301.5 rounds to even 302).
    PaneRects r = ArrangePaneRects(0, QSize(606, 200), {50}, {true, true});
    EXPECT_EQ(r.hosts[0], QRect(0, 0, 302, 200));
    EXPECT_EQ(r.splitters[0], QRect(302, 0, 3, 200));
    EXPECT_EQ(r.hosts[1], QRect(305, 0, 301, 200));
    // Three stacked in 309: 303 free, 101 each.
    r = ArrangePaneRects(1, QSize(100, 309), EqualPaneShares(3, 3), {true, true, true});
    EXPECT_EQ(r.hosts[0], QRect(0, 0, 100, 101));
    EXPECT_EQ(r.splitters[0], QRect(0, 101, 100, 3));
    EXPECT_EQ(r.hosts[1], QRect(0, 104, 100, 101));
    EXPECT_EQ(r.splitters[1], QRect(0, 205, 100, 3));
    EXPECT_EQ(r.hosts[2], QRect(0, 208, 100, 101));
    // Two of three shown: the hidden one takes no room.
    r = ArrangePaneRects(0, QSize(606, 50), EqualPaneShares(3, 2), {true, true, false});
    EXPECT_EQ(r.hosts[1], QRect(305, 0, 301, 50));
    EXPECT_TRUE(r.hosts[2].isEmpty());
    EXPECT_TRUE(r.splitters[1].isEmpty());
    // One shown pane fills the window.
    r = ArrangePaneRects(1, QSize(80, 90), {100, 0}, {true, false, false});
    EXPECT_EQ(r.hosts[0], QRect(0, 0, 80, 90));
}

TEST(PaneArithmetic, SplitterShareIsClamped) {
    EXPECT_DOUBLE_EQ(SplitterShare(300, 603), 300.0 / 603 * 100);
    EXPECT_EQ(SplitterShare(-5, 603), 0);
    EXPECT_EQ(SplitterShare(900, 603), 100);
    EXPECT_EQ(SplitterShare(0, 0), 0);
}

struct TileCase {
    const char* name;
    std::vector<int> roles;
    std::vector<int> panes;
    int mode;
    std::vector<QRect> windows;
    std::vector<int> arrangement;
    QRect table;
};

TEST(Tiling, WindowsFollowTheRulesOfTheirRoles) {
    // "User" with the example: H = 800 - 2 - 30 - 2 = 766, W = 1200 - 2 - 2 = 1196.
    const TileCase cases[] = {
        {"User vertical", {0, 1}, {3, 3}, 1, {QRect(0, 0, 797, 766), QRect(797, 0, 398, 510)}, {1, 1},
         QRect(797, 510, 398, 255)},
        {"User horizontal", {0, 1}, {3, 3}, 0, {QRect(0, 0, 1196, 510), QRect(0, 510, 797, 255)}, {1, 0},
         QRect(797, 510, 398, 255)},
        // Two section windows: H = 765, W = 1195.
        {"Standart vertical", {0, 0, 1}, {2, 2, 3}, 1,
         {QRect(0, 0, 796, 382), QRect(0, 382, 796, 382), QRect(796, 0, 398, 510)}, {1, 1, 1}, QRect(796, 510, 398, 255)},
        {"Standart horizontal", {0, 0, 1}, {2, 2, 3}, 0,
         {QRect(0, 0, 597, 510), QRect(597, 0, 597, 510), QRect(0, 510, 796, 255)}, {1, 1, 0}, QRect(796, 510, 398, 255)},
        // Interpretation: H = 765, W = 1195.
        {"Interpretation vertical", {0, 1, 2}, {3, 3, 3}, 1,
         {QRect(0, 0, 597, 765), QRect(597, 0, 298, 765), QRect(895, 0, 298, 510)}, {1, 1, 1}, QRect(895, 510, 298, 255)},
        {"Interpretation horizontal", {0, 1, 2}, {3, 3, 3}, 0,
         {QRect(0, 0, 1195, 255), QRect(0, 255, 1195, 255), QRect(0, 510, 796, 255)}, {0, 0, 0}, QRect(796, 510, 398, 255)},
    };
    for (const TileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TileResult t = TileWindowRects(c.roles, c.panes, c.mode, 1200, 800, 30);
        ASSERT_TRUE(t.ok);
        EXPECT_EQ(t.windows, c.windows);
        EXPECT_EQ(t.arrangement, c.arrangement);
        EXPECT_EQ(t.table, c.table);
    }
    EXPECT_FALSE(TileWindowRects({1, 2}, {3, 3}, 0, 1200, 800, 0).ok);
    // A section window of two panes over two chart windows is stacked.
    EXPECT_EQ(TileWindowRects({0, 1, 2}, {2, 3, 3}, 0, 1200, 800, 0).arrangement[0], 1);
}

// ---- layouts on a main window ----

class Layouts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetSettingsFilePath(dir.filePath("layout.in").toStdString());
        form = std::make_unique<TMainForm>();
        form->resize(1280, 900);
        form->show();
    }
    void TearDown() override {
        plotWindowsCleanup();
        form.reset();
        SetSettingsFilePath("");
        ProgramStyle = savedStyle;
        WindowTileMode = savedTile;
        project = po{};
        viewRegistry().clear();
    }
    void plotWindowsCleanup() {
        project = po{};
        viewRegistry().clearLayout();
        while (!plotWindows.empty()) delete plotWindows.back();
        delete tableForm;
    }
    // n stations; data kind 1 and parameter kind 1 as asked.
    void profile(int n, bool d1, bool p1) {
        std::vector<StationData> st;
        for (int i = 0; i < n; ++i) {
            StationData s = makeModelStation({100, 10}, p1 ? std::initializer_list<double>{1, 2} : std::initializer_list<double>{},
                                             {5}, 0.0, "P" + std::to_string(i));
            setCurves(s, {1, 2, 5}, {100, 90, 80}, d1 ? arofdoubleM{1, 2, 3} : arofdoubleM{});
            s.linePos = 10.0 * i;
            st.push_back(std::move(s));
        }
        installProject(std::move(st), 0);
        project.profile.sp = {1, 2, 5};
        project.profile.hasDataKind = {true, d1};
        project.profile.hasParamKind = {true, p1};
    }
    int shownCharts() const {
        int n = 0;
        for (auto* c : viewRegistry().modelCharts)
            if (c && dynamic_cast<QWidget*>(c)->isVisibleTo(dynamic_cast<QWidget*>(c)->window())) ++n;
        return n;
    }
    IniFile ini() { return IniFile(SettingsFilePath()); }
    // The main window's display state, which the layouts fill.
    DisplayState& formDisplay() { return form->displayState(); }

    QTemporaryDir dir;
    std::unique_ptr<TMainForm> form;
    LayoutGuard layout;
    int32_t savedStyle = ProgramStyle, savedTile = WindowTileMode;
};

TEST_F(Layouts, StandartWithResistivityOnly) {
    profile(8, false, false);
    CreateLayout(formDisplay(), 0);
    ASSERT_EQ(plotWindows.size(), 2u);
    EXPECT_EQ(plotWindows[0]->windowTitle(), "Pseudo&section");
    EXPECT_EQ(plotWindows[1]->windowTitle(), "Model editor");
    EXPECT_EQ(plotWindows[0]->paneKinds, (std::vector<int>{0, 1}));
    EXPECT_EQ(formDisplay().pseudoSectionKinds, (KindPair{0, -1}));
    EXPECT_EQ(formDisplay().profileChartKinds, (KindPair{-1, -1}));
    EXPECT_EQ(formDisplay().curvePlotCount, 0);
    EXPECT_EQ(formDisplay().modelChartCount, 3);
    EXPECT_NE(viewRegistry().pseudoSections[0], nullptr);
    EXPECT_EQ(viewRegistry().pseudoSections[0]->dataKind, 0);
    EXPECT_EQ(viewRegistry().curvePlots[0], nullptr);
    ASSERT_NE(tableForm, nullptr);
    EXPECT_EQ(tableForm->windowTitle().toStdString(), ModelTableCaption(lineStation(0)));
    // The Limits page and back: the caption shows the misfit again.
    auto* pages = tableForm->findChild<QTabWidget*>("PageControl1");
    ASSERT_NE(pages, nullptr);
    pages->setCurrentIndex(1);
    EXPECT_EQ(tableForm->windowTitle(), "Limits");
    pages->setCurrentIndex(0);
    EXPECT_EQ(tableForm->windowTitle().toStdString(), ModelTableCaption(lineStation(0)));
    EXPECT_EQ(form->mdiArea()->subWindowList().size(), 3);
    EXPECT_EQ(project.currentStation, 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(viewRegistry().modelCharts[k]->station, k);
}

TEST_F(Layouts, InterpretationWithBothKinds) {
    profile(4, true, true);
    CreateLayout(formDisplay(), 3);
    ASSERT_EQ(plotWindows.size(), 3u);
    EXPECT_EQ(plotWindows[2]->windowTitle(), "Graphics");
    EXPECT_EQ(plotWindows[0]->paneKinds, (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(formDisplay().curvePlotKinds, (KindPair{0, 1}));
    EXPECT_EQ(formDisplay().modelChartCount, 3);
    EXPECT_EQ(formDisplay().curvePlotCount, 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(viewRegistry().modelCharts[k]->station, k);
        EXPECT_EQ(viewRegistry().curvePlots[k]->station, k);
    }
    EXPECT_EQ(project.currentStation, 0);
    EXPECT_EQ(project.activeModelChart, 0);
    EXPECT_EQ(formDisplay().pseudoSectionKindMenu, (std::array<bool, 2>{true, true}));
}

TEST_F(Layouts, OneStationLine) {
    profile(1, true, true);
    CreateLayout(formDisplay(), 1);
    ASSERT_EQ(plotWindows.size(), 3u);
    EXPECT_EQ(plotWindows[0]->paneKinds, (std::vector<int>{1}));
    EXPECT_EQ(plotWindows[1]->paneKinds, (std::vector<int>{1}));
    EXPECT_EQ(formDisplay().modelChartCount, 1);
    // One chart pane is shown; the window keeps the number chosen for longer lines.
    EXPECT_EQ(plotWindows[2]->paneVisible, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(plotWindows[2]->visibleCount, 3);
    EXPECT_EQ(formDisplay().pseudoSectionKinds, (KindPair{-1, -1}));
}

TEST_F(Layouts, NoStationsLeaveNoWindows) {
    profile(0, false, false);
    CreateLayout(formDisplay(), 2);
    EXPECT_TRUE(plotWindows.empty());
    EXPECT_EQ(tableForm, nullptr);
    EXPECT_EQ(ProgramStyle, 2);
}

TEST_F(Layouts, SavedPlacementComesBackAndOtherCountsAreTiled) {
    profile(5, true, true);
    CreateLayout(formDisplay(), 1);
    ASSERT_EQ(plotWindows.size(), 3u);
    plotWindows[0]->setGeometry(10, 20, 300, 200);
    plotWindows[1]->setGeometry(40, 50, 310, 210);
    plotWindows[1]->ArrangePanes(0);
    plotWindows[2]->setGeometry(70, 80, 320, 220);
    plotWindows[2]->ArrangePanes(1);
    tableForm->setGeometry(5, 6, 250, 150);
    plotWindows[2]->paneVisible = {true, true, false};
    plotWindows[2]->ApplyPaneVisibility();
    plotWindows[0]->showMinimized();
    // Building the style again saves the placement first, then restores it.
    CreateLayout(formDisplay(), 1);
    {
        IniFile f = ini();
        EXPECT_EQ(f.readString("QuorIP1D", "Style1", ""), "Present");
        EXPECT_EQ(f.readInteger("QuorIP1D", "Style1NumbWin", -5), 2);
        EXPECT_EQ(f.readInteger("QuorIP1D", "Style1Tableleft", -5), 5);
        EXPECT_EQ(f.readInteger("QuorIP1D", "Style1Tableheight", -5), 150);
        EXPECT_EQ(f.readInteger("QuorIP1D", "Style1Window0WindowState", -5), 1);
        EXPECT_EQ(f.readInteger("QuorIP1D", "Style1Window0left", -5), 10);  // the normal bounds
        EXPECT_EQ(f.readInteger("QuorIP1D", "Style1Window1orientation", -5), 0);
        EXPECT_EQ(f.readInteger("QuorIP1D", "Style1Window2Orientation", -5), 1);
        EXPECT_EQ(f.readInteger("QuorIP1D", "Style1Window2Number", -5), 2);
        EXPECT_EQ(f.readInteger("QuorIP1D", "Style1WindowState", -5), 0);
    }
    // Bounds, states, orientations and the pane count came back.
    ASSERT_EQ(plotWindows.size(), 3u);
    EXPECT_TRUE(plotWindows[0]->isMinimized());
    EXPECT_EQ(plotWindows[1]->geometry(), QRect(40, 50, 310, 210));
    EXPECT_EQ(plotWindows[1]->orientation, 0);
    EXPECT_EQ(plotWindows[2]->orientation, 1);
    EXPECT_EQ(plotWindows[2]->geometry(), QRect(70, 80, 320, 220));
    EXPECT_EQ(formDisplay().modelChartCount, 2);
    EXPECT_EQ(plotWindows[2]->paneVisible, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(tableForm->geometry(), QRect(5, 6, 250, 150));
    // A project that needs two windows for the same style: tiled.
    plotWindowsCleanup();
    profile(5, false, false);
    CreateLayout(formDisplay(), 1);
    ASSERT_EQ(plotWindows.size(), 2u);
    const QWidget* vp = form->mdiArea()->viewport();
    const TileResult t = TileWindowRects({0, 1}, {3, 3}, WindowTileMode, vp->width(), vp->height(), 0);
    EXPECT_EQ(plotWindows[0]->geometry(), t.windows[0]);
    EXPECT_EQ(plotWindows[1]->geometry(), t.windows[1]);
    EXPECT_EQ(tableForm->geometry(), t.table);
}

TEST_F(Layouts, NothingIsSavedForStyleMinusOneAndBadCountsFallBack) {
    profile(4, false, false);
    CreateLayout(formDisplay(), 2);
    ProgramStyle = -1;
    SaveWindowLayout();
    EXPECT_FALSE(ini().valueExists("QuorIP1D", "Style-1"));
    ProgramStyle = 2;
    SaveWindowLayout();
    IniFile f = ini();
    f.writeInteger("QuorIP1D", "Style2Window1Number", 7);
    CreateLayout(formDisplay(), 2);
    EXPECT_EQ(formDisplay().modelChartCount, 3);
    EXPECT_EQ(plotWindows[1]->visibleCount, 3);
}

TEST_F(Layouts, DamagedPlacesAndSizesReadAsTheWindowsOwn) {
    // Every second number of the stored layout damaged: the good ones are kept, the others
    // leave each window a place and a size it can be used at.
    for (const char* bad : {"-99999999", "99999999", "1E308", "0", "-5"}) {
        SCOPED_TRACE(bad);
        plotWindowsCleanup();
        profile(5, false, false);
        {
            IniFile f = ini();
            const std::string b = bad;
            for (const auto& [key, value] :
                 std::vector<std::pair<std::string, std::string>>{{"Style1", "Present"},
                                                                  {"Style1NumbWin", "1"},
                                                                  {"Style1WindowState", b},
                                                                  {"Style1Tableleft", "5"},
                                                                  {"Style1Tabletop", b},
                                                                  {"Style1Tablewidth", "250"},
                                                                  {"Style1Tableheight", b},
                                                                  {"Style1Window0WindowState", "0"},
                                                                  {"Style1Window0left", b},
                                                                  {"Style1Window0top", "20"},
                                                                  {"Style1Window0width", b},
                                                                  {"Style1Window0height", "200"},
                                                                  {"Style1Window1WindowState", b},
                                                                  {"Style1Window1left", "40"},
                                                                  {"Style1Window1top", b},
                                                                  {"Style1Window1width", "310"},
                                                                  {"Style1Window1height", b}})
                ASSERT_TRUE(f.writeString("QuorIP1D", key, value));
        }
        CreateLayout(formDisplay(), 1);
        ASSERT_EQ(plotWindows.size(), 2u);
        EXPECT_EQ(tableForm->geometry().left(), 5);
        EXPECT_EQ(tableForm->geometry().width(), 250);
        EXPECT_EQ(plotWindows[0]->geometry().top(), 20);
        EXPECT_EQ(plotWindows[0]->geometry().height(), 200);
        EXPECT_EQ(plotWindows[1]->geometry().left(), 40);
        EXPECT_EQ(plotWindows[1]->geometry().width(), 310);
        const QRect area = form->mdiArea()->viewport()->rect();
        for (const QMdiSubWindow* w : {static_cast<const QMdiSubWindow*>(tableForm), static_cast<const QMdiSubWindow*>(plotWindows[0]),
                                       static_cast<const QMdiSubWindow*>(plotWindows[1])}) {
            EXPECT_FALSE(w->isMinimized());
            EXPECT_FALSE(w->isMaximized());
            EXPECT_GE(w->width(), 40);
            EXPECT_GE(w->height(), 40);
            EXPECT_TRUE(w->geometry().intersects(area)) << w->geometry().x() << "," << w->geometry().y();
        }
    }
}

TEST_F(Layouts, SplitterShareSurvivesAResize) {
    profile(4, false, false);
    CreateLayout(formDisplay(), 0);
    TThreeWindow* w = plotWindows[0];
    w->showNormal();
    w->ArrangePanes(0);
    const int extra = w->width() - w->paneArea()->width();
    w->resize(606 + extra, 300);
    QCoreApplication::processEvents();
    ASSERT_EQ(w->paneArea()->width(), 606);
    EXPECT_EQ(w->paneHosts[0]->width(), 302);
    QWidget* splitter = w->splitters[0];
    const QPoint grab(1, 10);
    QTest::mousePress(splitter, Qt::LeftButton, {}, grab);
    QMouseEvent move(QEvent::MouseMove, QPointF(grab + QPoint(300 - splitter->x(), 0)),
                     splitter->mapToGlobal(QPointF(grab + QPoint(300 - splitter->x(), 0))), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(splitter, &move);
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, grab);
    EXPECT_DOUBLE_EQ(w->splitterPositions[0], 300.0 / 603 * 100);
    EXPECT_EQ(w->paneHosts[0]->width(), 300);
    w->resize(1209 + extra, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->paneHosts[0]->width(), 600);  // the same share of 1206
}

// The places of "User" tiled vertically over an MDI area (no toolbar inside it): one section
// and one chart window, H = height - 1 - 1 - 2, W = width - 1 - 1 - 2.
std::vector<QRect> userTiledVertically(QSize area) {
    const int h = area.height() - 4, w = area.width() - 4;
    const int left = 2 * w / 3, chartHeight = 2 * h / 3;
    return {QRect(0, 0, left, h), QRect(left, 0, w / 3, chartHeight), QRect(left, chartHeight, w / 3, h / 3)};
}

std::vector<QRect> placesOfLayout() {
    std::vector<QRect> r;
    for (const TThreeWindow* w : plotWindows) r.push_back(w->geometry());
    r.push_back(tableForm->geometry());
    return r;
}

// The model table, then the profile windows in their order.
std::vector<QMdiSubWindow*> tableThenWindows() {
    std::vector<QMdiSubWindow*> r{tableForm};
    r.insert(r.end(), plotWindows.begin(), plotWindows.end());
    return r;
}

int stateOf(const QMdiSubWindow* w) { return w->isMinimized() ? 1 : w->isMaximized() ? 2 : 0; }

// Whatever the states of the others, every window is stored with its own state and its normal
// bounds, and comes back so: a window made normal while another is maximised is maximised by
// the MDI area, and the maximised one made normal.
TEST_F(Layouts, EveryWindowKeepsItsOwnStateAndNormalBoundsOverASwitchAndAnExit) {
    struct Case {
        const char* name;
        int style;
        bool exit;                // stored at Exit, else by a switch to another layout
        std::vector<int> states;  // the table, then the profile windows: 0 normal, 1 minimised, 2 maximised
    };
    const Case cases[] = {
        {"Standart: the second section minimised, the editor maximised; switch", 0, false, {0, 0, 1, 2}},
        {"Interpretation: the section minimised, the graphics maximised; Exit", 3, true, {0, 1, 0, 2}},
        {"User: the table minimised, the editor maximised; switch", 2, false, {1, 0, 2}},
        {"Interpretation: the editor maximised, the graphics minimised; Exit", 3, true, {0, 0, 2, 1}},
        {"Profile: the table maximised, both sections minimised; Exit", 1, true, {2, 1, 1, 0}},
    };
    ScriptedDialogs dialogs;
    ScopedDialogs scoped(dialogs);
    // The program started anew, on the line of five stations.
    const auto start = [&] {
        plotWindowsCleanup();
        form.reset();
        form = std::make_unique<TMainForm>();
        form->resize(1280, 900);
        form->show();
        profile(5, true, true);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SettingsFilePath());
        start();
        CreateLayout(formDisplay(), c.style);
        std::vector<QMdiSubWindow*> windows = tableThenWindows();
        ASSERT_EQ(windows.size(), c.states.size());
        std::vector<QRect> normal;
        for (size_t i = 0; i < windows.size(); ++i) {
            const int k = static_cast<int>(i);
            normal.push_back(QRect(20 + 40 * k, 30 + 35 * k, 300 + 10 * k, 200 + 10 * k));
            windows[i]->setGeometry(normal.back());
        }
        for (size_t i = 0; i < windows.size(); ++i)
            if (c.states[i] == 1) windows[i]->showMinimized();
        for (size_t i = 0; i < windows.size(); ++i)
            if (c.states[i] == 2) windows[i]->showMaximized();
        QCoreApplication::processEvents();
        for (size_t i = 0; i < windows.size(); ++i) ASSERT_EQ(stateOf(windows[i]), c.states[i]) << i;

        if (c.exit) {
            dialogs.yesNoCancelAnswers = {YesNoCancel::No};
            ASSERT_TRUE(form->close());
        } else {
            CreateLayout(formDisplay(), c.style == 0 ? 2 : 0);
        }
        const std::string s = "Style" + std::to_string(c.style);
        {
            IniFile f = ini();
            for (size_t i = 0; i < windows.size(); ++i) {
                SCOPED_TRACE(i);
                const std::string w = i == 0 ? s : s + "Window" + std::to_string(i - 1);
                const std::string b = i == 0 ? s + "Table" : w;
                EXPECT_EQ(f.readInteger("QuorIP1D", w + "WindowState", -5), c.states[i]);
                EXPECT_EQ(QRect(f.readInteger("QuorIP1D", b + "left", -5), f.readInteger("QuorIP1D", b + "top", -5),
                                f.readInteger("QuorIP1D", b + "width", -5), f.readInteger("QuorIP1D", b + "height", -5)),
                          normal[i]);
            }
        }

        // Built again: each window in its state, and made normal, at its bounds.
        if (c.exit) start();
        CreateLayout(formDisplay(), c.style);
        QCoreApplication::processEvents();
        windows = tableThenWindows();
        ASSERT_EQ(windows.size(), c.states.size());
        for (size_t i = 0; i < windows.size(); ++i) EXPECT_EQ(stateOf(windows[i]), c.states[i]) << i;
        for (QMdiSubWindow* w : windows)
            if (w->isMaximized()) w->showNormal();
        for (QMdiSubWindow* w : windows)
            if (w->isMinimized()) w->showNormal();
        for (size_t i = 0; i < windows.size(); ++i) EXPECT_EQ(windows[i]->geometry(), normal[i]) << i;
    }
}

// With a window dragged partly out of the area (the area shows scroll bars), another window
// maximised keeps its own normal bounds: Exit stores them, not the area it fills, and after a
// restart the window made normal again takes them.
TEST_F(Layouts, AWindowMaximisedOverAScrolledAreaKeepsItsOwnNormalBounds) {
    ScriptedDialogs dialogs;
    ScopedDialogs scoped(dialogs);
    const auto start = [&] {
        plotWindowsCleanup();
        form.reset();
        form = std::make_unique<TMainForm>();
        form->resize(1280, 900);
        form->show();
        profile(5, true, true);
    };
    for (const int style : {0, 3}) {
        for (const bool scrolled : {false, true}) {
            SCOPED_TRACE("style " + std::to_string(style) + (scrolled ? ", scrolled" : ""));
            std::filesystem::remove(SettingsFilePath());
            start();
            CreateLayout(formDisplay(), style);
            QCoreApplication::processEvents();
            QMdiArea* area = form->mdiArea();
            const QSize viewport = area->viewport()->size();
            std::vector<QMdiSubWindow*> windows = tableThenWindows();
            const size_t last = windows.size() - 1;
            for (size_t i = 0; i < windows.size(); ++i) {
                const int k = static_cast<int>(i);
                windows[i]->setGeometry(20 + 40 * k, 30 + 35 * k, 300 + 10 * k, 200 + 10 * k);
            }
            // The first profile window dragged partly out of the area, to the right and below.
            windows[1]->move(viewport.width() - 120, viewport.height() - 90);
            QCoreApplication::processEvents();
            ASSERT_TRUE(area->horizontalScrollBar()->isVisible());
            ASSERT_TRUE(area->verticalScrollBar()->isVisible());
            if (scrolled) {
                area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
                QCoreApplication::processEvents();
            }
            std::vector<QRect> normal;
            for (QMdiSubWindow* w : windows) normal.push_back(w->geometry());
            windows[last]->showMaximized();
            QCoreApplication::processEvents();
            ASSERT_TRUE(windows[last]->isMaximized());
            dialogs.yesNoCancelAnswers = {YesNoCancel::No};
            ASSERT_TRUE(form->close());
            const std::string key = "Style" + std::to_string(style) + "Window" + std::to_string(last - 1);
            {
                IniFile f = ini();
                EXPECT_EQ(f.readInteger("QuorIP1D", key + "WindowState", -5), 2);
                const QRect stored(f.readInteger("QuorIP1D", key + "left", -5), f.readInteger("QuorIP1D", key + "top", -5),
                                   f.readInteger("QuorIP1D", key + "width", -5),
                                   f.readInteger("QuorIP1D", key + "height", -5));
                EXPECT_EQ(stored.size(), normal[last].size());
                if (!scrolled) EXPECT_EQ(stored, normal[last]);
            }
            start();
            CreateLayout(formDisplay(), style);
            QCoreApplication::processEvents();
            windows = tableThenWindows();
            ASSERT_TRUE(windows[last]->isMaximized());
            windows[last]->showNormal();
            QCoreApplication::processEvents();
            EXPECT_EQ(windows[last]->size(), normal[last].size());
            if (!scrolled) EXPECT_EQ(windows[last]->geometry(), normal[last]);
        }
    }
}

// Tiling makes every window normal at its tiled place, a minimised one before a maximised one
// too.
TEST_F(Layouts, TilingPlacesAMinimisedWindowBeforeAMaximisedOneNormal) {
    profile(5, true, true);
    CreateLayout(formDisplay(), 0);
    ASSERT_EQ(plotWindows.size(), 3u);
    plotWindows[1]->showMinimized();
    plotWindows[2]->showMaximized();
    form->action("Standartstyle1")->trigger();  // "Tile vertical"
    const QWidget* vp = form->mdiArea()->viewport();
    const TileResult t = TileWindowRects({0, 0, 1}, {2, 2, 3}, 1, vp->width(), vp->height(), 0);
    ASSERT_TRUE(t.ok);
    std::vector<QRect> tiled = t.windows;
    tiled.push_back(t.table);
    EXPECT_EQ(placesOfLayout(), tiled);
    for (QMdiSubWindow* w : tableThenWindows()) EXPECT_EQ(stateOf(w), 0);
}

// The model table left over a profile window comes back in front of it; a maximised window
// stays in front of all.
TEST_F(Layouts, ARestoredTableStandsInFrontOfTheProfileWindowsItOverlaps) {
    struct Case {
        const char* name;
        int style;
        int maximised;  // the profile window left maximised, -1 none
    };
    const Case cases[] = {{"Standart", 0, -1}, {"Interpretation", 3, -1}, {"User, the editor maximised", 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plotWindowsCleanup();
        std::filesystem::remove(SettingsFilePath());
        profile(5, true, true);
        CreateLayout(formDisplay(), c.style);
        // The profile windows overlap, none within another (such a placement is not restored).
        for (size_t i = 0; i < plotWindows.size(); ++i)
            plotWindows[i]->setGeometry(40 * static_cast<int>(i), 30 * static_cast<int>(i), 600, 400);
        tableForm->setGeometry(300, 200, 400, 250);
        form->mdiArea()->setActiveSubWindow(tableForm);
        if (c.maximised >= 0) plotWindows[static_cast<size_t>(c.maximised)]->showMaximized();
        QCoreApplication::processEvents();
        CreateLayout(formDisplay(), c.style);
        QCoreApplication::processEvents();
        ASSERT_TRUE(tableForm->geometry().intersects(plotWindows[0]->geometry()) || c.maximised >= 0);
        const QList<QMdiSubWindow*> stack = form->mdiArea()->subWindowList(QMdiArea::StackingOrder);
        ASSERT_FALSE(stack.isEmpty());
        if (c.maximised < 0) {
            EXPECT_EQ(stack.back(), tableForm);
        } else {
            EXPECT_EQ(stack.back(), plotWindows[static_cast<size_t>(c.maximised)]);
            EXPECT_TRUE(stack.back()->isMaximized());
        }
    }
}

// The main window changes size after the layout was built, as a window manager maximising it
// after it was shown does.
QSize resizeMainWindow(TMainForm& form, QSize size) {
    form.resize(size);
    QCoreApplication::processEvents();
    return form.mdiArea()->viewport()->size();
}

TEST_F(Layouts, FirstLayoutFollowsTheMainWindowMaximisedAfterIt) {
    WindowTileMode = 1;
    const QSize initial = resizeMainWindow(*form, QSize(948, 570));
    profile(5, false, false);
    CreateLayout(formDisplay(), 2);
    ASSERT_EQ(plotWindows.size(), 2u);
    EXPECT_EQ(placesOfLayout(), userTiledVertically(initial));
    const QSize maximised = resizeMainWindow(*form, QSize(1400, 860));
    ASSERT_GT(maximised.width(), initial.width() + 400);
    ASSERT_GT(maximised.height(), initial.height() + 250);
    EXPECT_EQ(placesOfLayout(), userTiledVertically(maximised));
    // Only that first change tiles again: later sizes of the main window leave the windows.
    resizeMainWindow(*form, QSize(1100, 700));
    EXPECT_EQ(placesOfLayout(), userTiledVertically(maximised));
}

// A first start has no stored placement and tiles with the default mode, horizontal: the
// Window menu's "Tile horizontal" then finds every window where it would put it.
TEST_F(Layouts, TheFirstStartLayoutIsTheHorizontalTiling) {
    {
        const SettingsSnapshot saved = CaptureSettings();
        RestoreDefaultSettings();
        EXPECT_EQ(WindowTileMode, 0);
        ApplySettings(saved);
    }
    WindowTileMode = 0;
    std::filesystem::remove(SettingsFilePath());
    for (int style : {0, 1, 2, 3}) {
        SCOPED_TRACE(style);
        plotWindowsCleanup();
        profile(5, true, true);
        ProgramStyle = -1;
        CreateLayout(formDisplay(), style);
        ASSERT_FALSE(plotWindows.empty());
        const std::vector<QRect> first = placesOfLayout();
        std::vector<int> roles, panes;
        for (const TThreeWindow* w : plotWindows) {
            roles.push_back(w->role);
            panes.push_back(static_cast<int>(w->paneHosts.size()));
        }
        const QWidget* vp = form->mdiArea()->viewport();
        const TileResult t = TileWindowRects(roles, panes, 0, vp->width(), vp->height(), 0);
        ASSERT_TRUE(t.ok);
        std::vector<QRect> tiled = t.windows;
        tiled.push_back(t.table);
        EXPECT_EQ(first, tiled);
        form->action("Extendedstyle1")->trigger();  // "Tile horizontal"
        EXPECT_EQ(placesOfLayout(), first);
        form->action("Standartstyle1")->trigger();  // "Tile vertical" moves them
        EXPECT_NE(placesOfLayout(), first);
        EXPECT_EQ(WindowTileMode, 1);
        form->action("Extendedstyle1")->trigger();
        EXPECT_EQ(placesOfLayout(), first);
        EXPECT_EQ(WindowTileMode, 0);
    }
}

TEST_F(Layouts, RestoredOrRearrangedLayoutKeepsItsPlacesWhenTheMainWindowGrows) {
    WindowTileMode = 1;
    struct Case {
        const char* name;
        bool move;     // a window is moved after the tiling
        bool rebuild;  // the style is built again, from its stored placement
    };
    const Case cases[] = {{"restored where it was tiled", false, true},
                          {"restored from other places", true, true},
                          {"moved after tiling", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plotWindowsCleanup();
        profile(5, false, false);
        std::filesystem::remove(SettingsFilePath());
        const QSize initial = resizeMainWindow(*form, QSize(948, 570));
        ProgramStyle = -1;  // the layout being left stores nothing
        CreateLayout(formDisplay(), 2);
        ASSERT_EQ(plotWindows.size(), 2u);
        if (c.move) plotWindows[1]->move(320, 20);
        if (c.rebuild) {
            CreateLayout(formDisplay(), 2);
            ASSERT_EQ(ini().readString("QuorIP1D", "Style2", ""), "Present");
        }
        std::vector<QRect> expected = userTiledVertically(initial);
        if (c.move) expected[1].moveTo(320, 20);
        ASSERT_EQ(placesOfLayout(), expected);
        resizeMainWindow(*form, QSize(1400, 860));
        EXPECT_EQ(placesOfLayout(), expected);
    }
}

TEST_F(Layouts, ChangeOrientationArrangesAnUnarrangedWindowSideBySide) {
    TThreeWindow w(formDisplay());
    w.PaneMenuClick(0);
    EXPECT_EQ(w.orientation, -1);  // no panes: nothing
    w.CreatePanes(-1, 0, {0, 1}, {true, true});
    EXPECT_EQ(w.orientation, -1);
    w.PaneMenuClick(0);
    EXPECT_EQ(w.orientation, 0);
    w.PaneMenuClick(0);
    EXPECT_EQ(w.orientation, 1);
}

TEST_F(Layouts, PopupCaptionsAndTheChartNumber) {
    profile(4, true, true);
    CreateLayout(formDisplay(), 3);
    TThreeWindow* charts = plotWindows[1];
    charts->BuildPopupMenu();
    QStringList shown;
    for (QAction* a : charts->popupMenu()->actions())
        if (a->isVisible() && !a->isSeparator()) shown << a->text();
    EXPECT_EQ(shown, (QStringList{"Change orientation", "ModelCurves plot setup", "Set ModelCurves plot number"}));
    plotWindows[0]->BuildPopupMenu();
    const auto items = plotWindows[0]->popupMenu()->actions();
    EXPECT_EQ(items[2]->text(), "Apparent resistivity Pseudo-section setup");
    EXPECT_EQ(items[3]->text(), "Resistivity Model-section setup");
    EXPECT_EQ(items[4]->text(), "Apparent resistivity ProfilePlot setup");

    // Down to two charts first, then 0 and 4 are asked again and 3 is taken.
    ScriptedDialogs dialogs;
    ScopedDialogs scoped(dialogs);
    dialogs.inputAnswers = {"2"};
    charts->PaneMenuClick(3);
    EXPECT_EQ(formDisplay().modelChartCount, 2);
    EXPECT_EQ(charts->paneVisible, (std::vector<bool>{true, true, false}));
    dialogs.calls.clear();
    dialogs.inputAnswers = {"0", "4", "2,6"};
    charts->PaneMenuClick(3);
    ASSERT_EQ(dialogs.calls.size(), 3u);
    EXPECT_EQ(dialogs.calls[0].caption, "Choose new ModelCurves plot number");
    EXPECT_EQ(dialogs.calls[0].text, "Enter value from 1 to 3");
    EXPECT_EQ(formDisplay().modelChartCount, 3);
    EXPECT_EQ(charts->paneVisible, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(viewRegistry().modelCharts[0]->linkedCharts, (std::array<ModelChartView*, 2>{viewRegistry().modelCharts[1], viewRegistry().modelCharts[2]}));
    EXPECT_LE(std::abs(charts->paneHosts[0]->width() - charts->paneHosts[1]->width()), 1);
    EXPECT_LE(std::abs(charts->paneHosts[0]->width() - charts->paneHosts[2]->width()), 1);
    // Cancel keeps the count.
    dialogs.inputAnswers = {QString()};
    charts->PaneMenuClick(3);
    EXPECT_EQ(formDisplay().modelChartCount, 3);
}

TEST_F(Layouts, TwoStationsOfferTwoChartsAtMost) {
    profile(2, false, false);
    CreateLayout(formDisplay(), 2);
    ScriptedDialogs dialogs;
    ScopedDialogs scoped(dialogs);
    plotWindows[1]->BuildPopupMenu();
    plotWindows[1]->PaneMenuClick(3);
    ASSERT_FALSE(dialogs.calls.empty());
    EXPECT_EQ(dialogs.calls[0].text, "Enter value from 1 to 2");
}

TEST_F(Layouts, NextAndPreviousButtonsMoveAlongTheLine) {
    profile(4, false, false);
    CreateLayout(formDisplay(), 0);
    // The station's texts come once the new views are drawn.
    ASSERT_TRUE(QTest::qWaitFor([] { return !LayoutViewsBeingDrawn(); }, 30000));
    TThreeWindow* w = plotWindows[1];
    QTest::mouseClick(w->captionButton(1), Qt::LeftButton);
    EXPECT_EQ(project.currentStation, 1);
    EXPECT_EQ(w->captionButton(1)->toolTip(), "Next");
    QTest::mouseClick(w->captionButton(2), Qt::LeftButton);
    QTest::mouseClick(w->captionButton(2), Qt::LeftButton);
    EXPECT_EQ(project.currentStation, 0);
    EXPECT_EQ(form->statusPanelText(5), "Station: P0, position 0, 2 layers");
}

}  // namespace
}  // namespace quor::test

#include "views/section/modelsection.h"
#include "views/section/pseudosection.h"
#include "views/station/curveplot.h"
#include "views/station/modelchart.h"
#include "views/station/profilechart.h"

namespace quor::test {
namespace {

TEST_F(Layouts, EveryViewReadsTheMainWindowsDisplayState) {
    profile(4, true, true);
    CreateLayout(formDisplay(), 3);  // every kind of pane
    auto same = [this](auto* view) {
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(&view->display(), &formDisplay());
    };
    for (int k = 0; k < 3; ++k) {
        same(dynamic_cast<TModelChart*>(viewRegistry().modelCharts[k]));
        same(dynamic_cast<TMultiCurvePlot*>(viewRegistry().curvePlots[k]));
    }
    same(dynamic_cast<TModelSection*>(viewRegistry().modelSections[0]));
    same(dynamic_cast<TPseudoSection*>(viewRegistry().pseudoSections[0]));
    same(dynamic_cast<TProfileChart*>(viewRegistry().profileCharts[0]));
}

class ChartCount : public ViewFixture {};

TEST_F(ChartCount, FromThreeChartsToOneKeepsTheFirstShownStation) {
    build(10);
    display.modelChartCount = 3;
    place(7, 9);
    SetModelChartCount(project, display, 1);
    EXPECT_EQ(display.modelChartCount, 1);
    EXPECT_EQ(project.currentStation, 7);
    EXPECT_EQ(charts[0]->station, 7);
    EXPECT_FALSE(charts[1]->shown);
    EXPECT_EQ(project.activeModelChart, 0);
}

TEST_F(ChartCount, MoreChartsFollowTheFirstAndStayOnTheLine) {
    build(10);
    display.modelChartCount = 1;
    place(8, 8);
    project.activeModelChart = 0;
    SetModelChartCount(project, display, 3);
    EXPECT_EQ(charts[0]->station, 7);
    EXPECT_EQ(charts[2]->station, 9);
    EXPECT_EQ(project.currentStation, 7);
    EXPECT_EQ(charts[1]->linkedCharts, (std::array<ModelChartView*, 2>{charts[0].get(), charts[2].get()}));
}

}  // namespace
}  // namespace quor::test

#include "test_support.h"

namespace quor::test {
namespace {

TEST_F(Layouts, OpeningAFileShowsTheLayoutOfItsStations) {
    ASSERT_TRUE(form->openFile(0, QString::fromStdString(dataPath("open/four_stations.qlf"))));
    // The station's texts come once the new views are drawn.
    ASSERT_TRUE(QTest::qWaitFor([] { return !LayoutViewsBeingDrawn(); }, 30000));
    ASSERT_FALSE(plotWindows.empty());
    ASSERT_NE(tableForm, nullptr);
    EXPECT_EQ(project.currentStation, 0);
    const int n = static_cast<int>(project.profile.lineStations.size());
    EXPECT_EQ(formDisplay().modelChartCount, std::min(3, n));
    for (int k = 0; k < formDisplay().modelChartCount; ++k) EXPECT_EQ(viewRegistry().modelCharts[k]->station, k);
    EXPECT_EQ(form->statusPanelText(5).toStdString(), StationStatusText(project.profile.lineStations[0]));
}

// The number of model charts follows the line shown: a line of two stations shows two, and the
// next line of three shows three again (or the number the user chose), whatever was shown or
// built in between.
TEST_F(Layouts, TheModelChartCountFollowsTheLineAfterEverySwitch) {
    struct Step {
        const char* what;  // "line N", "choose N" (the window's chart number), "style N"
        int charts;        // charts shown afterwards
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"switches only", {{"line 1", 2}, {"line 0", 3}, {"line 1", 2}, {"line 0", 3}}},
        {"the user's number", {{"choose 2", 2}, {"line 1", 2}, {"line 0", 2}, {"choose 3", 3}, {"line 1", 2}, {"line 0", 3}}},
        {"layout built on the short line", {{"line 1", 2}, {"style 0", 2}, {"line 0", 3}}},
    };
    ScriptedDialogs dialogs;
    ScopedDialogs scoped(dialogs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new program on new settings for every case.
        plotWindowsCleanup();
        form.reset();
        std::filesystem::remove(SettingsFilePath());
        ProgramStyle = 0;
        form = std::make_unique<TMainForm>();
        form->resize(1280, 900);
        form->show();
        ASSERT_TRUE(form->openFile(0, QString::fromStdString(dataPath("open/two_lines.qlf"))));
        ASSERT_EQ(project.profile.lines.size(), 2u);
        ASSERT_EQ(project.profile.lines[1].stations.size(), 2u);
        ASSERT_EQ(shownCharts(), 3);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.what);
            const std::string what = step.what;
            const int value = what.back() - '0';
            if (what.rfind("line", 0) == 0) {
                form->lineSelector()->setCurrentIndex(value);
                ASSERT_EQ(project.profile.currentLine, value);
            } else if (what.rfind("choose", 0) == 0) {
                dialogs.inputAnswers = {QString::number(value)};
                TThreeWindow* charts = nullptr;
                for (TThreeWindow* w : plotWindows)
                    if (w->role == 1) charts = w;
                ASSERT_NE(charts, nullptr);
                charts->BuildPopupMenu();
                charts->PaneMenuClick(3);
            } else {
                CreateLayout(formDisplay(), value);
            }
            QApplication::processEvents();
            const int n = static_cast<int>(project.profile.lineStations.size());
            EXPECT_EQ(formDisplay().modelChartCount, step.charts);
            EXPECT_EQ(shownCharts(), step.charts);
            // The shown charts are the first panes of the model editor, and show the first stations.
            TThreeWindow* editor = nullptr;
            for (TThreeWindow* w : plotWindows)
                if (w->role == 1) editor = w;
            ASSERT_NE(editor, nullptr);
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(editor->paneHosts[static_cast<size_t>(k)]->isVisible(), k < step.charts) << k;
                if (k < step.charts) {
                    EXPECT_EQ(viewRegistry().modelCharts[k]->station, k) << k;
                }
            }
            EXPECT_LE(step.charts, n);
        }
    }
}

// Every key of the settings file, "section/key" = value.
std::map<std::string, std::string> settingsKeys() {
    IniFile f(SettingsFilePath());
    std::map<std::string, std::string> keys;
    for (const std::string& section : f.readSections())
        for (const std::string& key : f.readSectionKeys(section)) keys[section + "/" + key] = f.readString(section, key, "");
    return keys;
}

// The keys whose values differ between two states of the settings file (or that only one has).
std::vector<std::string> changedKeys(const std::map<std::string, std::string>& before,
                                     const std::map<std::string, std::string>& after) {
    std::vector<std::string> changed;
    for (const auto& [key, value] : before) {
        const auto it = after.find(key);
        if (it == after.end() || it->second != value) changed.push_back(key);
    }
    for (const auto& [key, value] : after)
        if (!before.count(key)) changed.push_back(key);
    return changed;
}

// Opening a project saved under another layout: the windows on screen, and their views, are
// stored under the style they were built for, the project's layout comes back with its own
// places and chart numbers, and no other layout's stored settings change.
TEST_F(Layouts, AProjectOfAnotherLayoutLeavesTheOtherLayoutsAsTheyWere) {
    struct Case {
        const char* name;
        int projectStyle;  // the layout the project was saved under
        int shownStyle;    // the layout on screen when it is opened
    };
    const Case cases[] = {
        {"Standart project opened in Interpretation", 0, 3},
        {"User project opened in Interpretation", 2, 3},
        {"Interpretation project opened in Profile", 3, 1},
    };
    ScriptedDialogs dialogs;
    ScopedDialogs scoped(dialogs);
    const std::string saved = dir.filePath("p.qlp").toStdString();
    // The user's own places of the windows, and `charts` panes in the last chart window.
    const auto arrange = [&](int offset, int charts) {
        int k = 0;
        for (TThreeWindow* w : plotWindows) {
            w->setGeometry(10 + offset + 30 * k, 20 + 25 * k, 300 + 10 * k, 200 + 5 * k);
            ++k;
        }
        tableForm->setGeometry(5 + offset, 600, 250, 150);
        TThreeWindow* last = plotWindows.back();
        ASSERT_NE(last->role, 0);
        dialogs.inputAnswers = {QString::number(charts)};
        last->BuildPopupMenu();
        last->PaneMenuClick(3);
        ASSERT_EQ(last->visibleCount, charts);
    };
    // The project replaced is not saved.
    const auto open = [&](const std::string& file) {
        dialogs.yesNoCancelAnswers = {YesNoCancel::No};
        return form->openFile(0, QString::fromStdString(file));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plotWindowsCleanup();
        std::filesystem::remove(SettingsFilePath());
        // The project is saved under its own layout, placed by the user.
        ProgramStyle = c.projectStyle;
        ASSERT_TRUE(open(dataPath("open/four_stations.qlf")));
        ASSERT_EQ(ProgramStyle, c.projectStyle);
        arrange(0, 1);
        const std::vector<QRect> projectPlaces = placesOfLayout();
        const size_t projectWindows = plotWindows.size();
        std::string error;
        ASSERT_TRUE(SaveProject(saved, error)) << error;
        // The user goes on in another layout, placed in their own way and stored once.
        CreateLayout(formDisplay(), c.shownStyle);
        arrange(400, 2);
        const std::vector<QRect> shownPlaces = placesOfLayout();
        CreateLayout(formDisplay(), c.shownStyle);
        ASSERT_EQ(placesOfLayout(), shownPlaces);
        const std::map<std::string, std::string> before = settingsKeys();
        ASSERT_EQ(before.count("QuorIP1D/Style" + std::to_string(c.projectStyle)), 1u);

        ASSERT_TRUE(open(saved));
        EXPECT_EQ(ProgramStyle, c.projectStyle);
        // The project's layout with its own places and its one chart.
        ASSERT_EQ(plotWindows.size(), projectWindows);
        EXPECT_EQ(placesOfLayout(), projectPlaces);
        EXPECT_EQ(plotWindows.back()->visibleCount, 1);
        EXPECT_EQ(plotWindows.back()->role == 1 ? formDisplay().modelChartCount : formDisplay().curvePlotCount, 1);
        // The layout left was stored again as it was: no layout's places or chart numbers changed,
        // nor any view look of another style. Only the left layout's views may store their looks
        // anew (under its style's number: their axes keep the ranges of the data last shown).
        const std::string leftLooks = std::to_string(c.shownStyle);
        for (const std::string& key : changedKeys(before, settingsKeys())) EXPECT_TRUE(key.rfind(leftLooks, 0) == 0) << key;

        // Back in the layout left: its own places and chart number.
        CreateLayout(formDisplay(), c.shownStyle);
        EXPECT_EQ(placesOfLayout(), shownPlaces);
        EXPECT_EQ(plotWindows.back()->visibleCount, 2);
    }
}

}  // namespace
}  // namespace quor::test

#include "ui/viewkit/panes.h"

namespace quor::test {
namespace {

TEST(PaneFactory, RegisteredPanesAndTheStubInTheirPlace) {
    const PaneFactory saved = paneFactories()[PaneProfileChart];
    CallLog log;
    struct Chart : QWidget, RecProfileChart {
        Chart(QWidget* host, CallLog& log) : QWidget(host), RecProfileChart(log, "pc") {}
    };
    DisplayState display;
    RegisterPaneFactory(PaneProfileChart, [&log](QWidget* host, DisplayState&) {
        auto* c = new Chart(host, log);
        return PaneObject{c, c};
    });
    QWidget host;
    PaneObject p = CreatePane(PaneProfileChart, &host, display);
    ASSERT_NE(dynamic_cast<Chart*>(p.widget), nullptr);
    EXPECT_EQ(p.widget->parent(), &host);
    // A factory that answers with a view of another kind gets the stub.
    RecModelSection wrongKind(log, "ms");
    RegisterPaneFactory(PaneProfileChart, [&wrongKind](QWidget* host, DisplayState&) {
        return PaneObject{new QWidget(host), &wrongKind};
    });
    p = CreatePane(PaneProfileChart, &host, display);
    ASSERT_NE(p.view, nullptr);
    EXPECT_EQ(p.view->paneKind(), PaneProfileChart);
    EXPECT_EQ(p.widget->objectName(), "StubPane4");
    RegisterPaneFactory(PaneProfileChart, saved);
    EXPECT_EQ(CreatePane(7, &host, display).widget, nullptr);
}


// Data added to the project reach the model sections as a new set of stations: their depth range
// is taken from all the stations of the line, as when the same project is opened afresh, and the
// added stations' blocks are not cut at the bottom of the project before.
TEST_F(Layouts, AddedDataGiveTheModelSectionTheDepthRangeOfTheNewLine) {
    // Three stations along y = 100 from firstPos, step apart.
    const auto write = [this](const char* name, const char* spacings, int firstPos, int step, const char* first) {
        const QString file = dir.filePath(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray text = QByteArray("0 0\r\n") + spacings + "\r\n";
        for (int i = 0; i < 3; ++i)
            text += "{\r\n" + QByteArray(first) + QByteArray::number(i) + "\r\n" + QByteArray::number(firstPos + step * i) +
                    " 100\r\nro_a 30 20 10\r\n}\r\n";
        f.write(text);
        return file;
    };
    const QString shallow = write("shallow.qlf", "1 2 3", 0, 20, "S");
    const QString deep = write("deep.qlf", "10 100 300", 5, 10, "D");
    ScriptedDialogs dialogs;
    ScopedDialogs scoped(dialogs);
    // The first model section's depth range and its axes, as shown.
    struct Range {
        float top, bottom;
        double axisTop, axisBottom, left, right;
    };
    const auto shownRange = [] {
        QApplication::processEvents();
        auto* section = dynamic_cast<TModelSection*>(viewRegistry().modelSections[0]);
        EXPECT_NE(section, nullptr);
        if (section == nullptr) return Range{};
        EXPECT_TRUE(section->built);
        return Range{section->zTop,
                     section->zBottom,
                     section->leftAxis()->minimum(),
                     section->leftAxis()->maximum(),
                     section->bottomAxis()->minimum(),
                     section->bottomAxis()->maximum()};
    };

    ASSERT_TRUE(form->openFile(0, shallow));
    const Range before = shownRange();
    // Added to the project; the line settings take the stations along the line ("Select") and go
    // to the interpretation.
    dialogs.yesNoAnswers = {true};
    dialogs.onExec = [](QDialog* d) {
        auto* plan = dynamic_cast<TFormsurv*>(d);
        EXPECT_NE(plan, nullptr);
        if (plan == nullptr) return int(QDialog::Rejected);
        plan->resize(800, 600);
        plan->show();
        QTest::mouseClick(plan->SpeedButton3, Qt::LeftButton);
        QTest::mouseClick(plan->SpeedButton4, Qt::LeftButton);
        return d->result();
    };
    ASSERT_TRUE(form->openFile(0, deep));
    dialogs.onExec = nullptr;
    ASSERT_EQ(project.profile.lineStations.size(), 6u);
    double bottom = 0;
    for (const StationData& s : project.profile.lineStations) bottom = std::max(bottom, s.depth.back());
    const Range added = shownRange();
    EXPECT_GT(bottom, before.bottom + 1);
    EXPECT_FLOAT_EQ(added.bottom, static_cast<float>(bottom));
    EXPECT_GE(added.axisBottom, bottom - 1e-4);

    // The same project saved and opened afresh shows the same range.
    const std::string saved = dir.filePath("added.qlp").toStdString();
    std::string error;
    ASSERT_TRUE(SaveProject(saved, error)) << error;
    dialogs.yesNoCancelAnswers = {YesNoCancel::No};  // the added data are saved already
    ASSERT_TRUE(form->openFile(0, QString::fromStdString(saved)));
    const Range reopened = shownRange();
    EXPECT_EQ(reopened.top, added.top);
    EXPECT_EQ(reopened.bottom, added.bottom);
    EXPECT_EQ(reopened.axisTop, added.axisTop);
    EXPECT_EQ(reopened.axisBottom, added.axisBottom);
    EXPECT_EQ(reopened.left, added.left);
    EXPECT_EQ(reopened.right, added.right);
}

// Chargeability added to a project of resistivity only (Yes to "Add data in existing project"):
// the layout is made again as a new project of these stations has it, with the chargeability
// pseudo-section and the chargeability curves of the model charts, without saving and opening
// the project again.
TEST_F(Layouts, AddedChargeabilityShowsItsViewsAsANewProjectDoes) {
    ScriptedDialogs dialogs;
    ScopedDialogs scoped(dialogs);
    // What a layout shows: its windows' panes and the kinds of its views.
    struct Shown {
        std::vector<std::vector<int>> panes;
        std::vector<KindPair> kinds;
        std::vector<std::array<bool, 2>> menus;
        bool operator==(const Shown&) const = default;
    };
    const auto shown = [this] {
        QApplication::processEvents();
        Shown s;
        for (const TThreeWindow* w : plotWindows) s.panes.push_back(w->paneKinds);
        const DisplayState& d = formDisplay();
        s.kinds = {d.pseudoSectionKinds, d.modelSectionKinds, d.profileChartKinds, d.modelChartKinds, d.modelChartCurveKinds,
                   d.curvePlotKinds};
        s.menus = {d.pseudoSectionKindMenu, d.modelSectionKindMenu, d.profileChartKindMenu};
        return s;
    };
    for (int style : {0, 1, 3}) {
        SCOPED_TRACE(style);
        ProgramStyle = style;
        dialogs.yesNoAnswers.clear();
        dialogs.yesNoCancelAnswers = {YesNoCancel::No};
        ASSERT_TRUE(form->openFile(0, QString::fromStdString(dataPath("open/kinds_resistivity.qlf"))));
        ASSERT_TRUE(QTest::qWaitFor([] { return !LayoutViewsBeingDrawn(); }, 30000));
        const Shown resistivity = shown();
        ASSERT_EQ(formDisplay().pseudoSectionKinds[1], -1);
        ASSERT_EQ(formDisplay().modelChartCurveKinds[1], -1);
        // Added; the line settings take the stations along the line ("Select") and go to the
        // interpretation.
        dialogs.yesNoAnswers = {true};
        dialogs.onExec = [](QDialog* d) {
            auto* plan = dynamic_cast<TFormsurv*>(d);
            if (plan == nullptr) return int(QDialog::Rejected);
            plan->resize(800, 600);
            plan->show();
            QTest::mouseClick(plan->SpeedButton3, Qt::LeftButton);
            QTest::mouseClick(plan->SpeedButton4, Qt::LeftButton);
            return d->result();
        };
        ASSERT_TRUE(form->openFile(0, QString::fromStdString(dataPath("open/kinds_chargeability.qlf"))));
        dialogs.onExec = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([] { return !LayoutViewsBeingDrawn(); }, 30000));
        ASSERT_EQ(project.profile.lineStations.size(), 6u);
        const Shown added = shown();
        EXPECT_NE(added, resistivity);
        EXPECT_EQ(formDisplay().modelChartCurveKinds, (KindPair{0, 1}));
        if (style != 3) EXPECT_EQ(formDisplay().pseudoSectionKinds, (KindPair{0, 1}));
        if (style == 3) EXPECT_EQ(formDisplay().curvePlotKinds, (KindPair{0, 1}));

        // The same project saved and opened afresh shows the same layout.
        const std::string saved = dir.filePath("kinds.qlp").toStdString();
        std::string error;
        ASSERT_TRUE(SaveProject(saved, error)) << error;
        dialogs.yesNoCancelAnswers = {YesNoCancel::No};
        ASSERT_TRUE(form->openFile(0, QString::fromStdString(saved)));
        ASSERT_TRUE(QTest::qWaitFor([] { return !LayoutViewsBeingDrawn(); }, 30000));
        EXPECT_EQ(shown(), added);
    }
}

// An add keeps the windows shown: data of a kind the project did not hold (chargeability added
// to a resistivity project) add the views of that kind, and an add of the same kind through the
// lines dialog adds none. Where no window joins, every window stays where the user left it;
// where the chargeability section window joins ("Standart", "Profile"), the windows are
// arranged exactly as when a project of both kinds is opened with the same settings (the
// placement stored for three windows, else tiled; a stored placement that would hide a window
// under another is not used), none lies within another, and none is stored so. Either way
// the model section set to "Contour section" stays so, the charts keep the number shown, the
// station shown before stays current although the added stations come before it along the
// line, and the chargeability sections name the stations although the current one has no
// chargeability.
TEST_F(Layouts, AnAddKeepsTheWindowsShownAndTheCurrentStation) {
    ScriptedDialogs dialogs;
    ScopedDialogs scoped(dialogs);
    // Three resistivity stations before the last of kinds_resistivity.qlf (0, 20, 40 along y = 100).
    const QString moreResistivity = dir.filePath("more_resistivity.qlf");
    {
        QFile f(moreResistivity);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0 0\r\n1 2 3\r\n");
        for (int i = 0; i < 3; ++i)
            f.write("{\r\nS" + QByteArray::number(i + 1) + "\r\n" + QByteArray::number(5 + 10 * i) +
                    " 100\r\nro_a 33 23 13\r\n}\r\n");
    }
    // The placement stored for the style's three windows before the add.
    enum class Stored { Nothing, Placement, Hiding };
    struct Case {
        int style;
        QString added;
        size_t windowsAfter;  // profile windows after the add
        bool chargeability;
        int place;  // of R3 along the line after the add
        Stored stored = Stored::Nothing;
    };
    const QString chargeability = QString::fromStdString(dataPath("open/kinds_chargeability.qlf"));
    const Case cases[] = {
        {0, chargeability, 3, true, 5},  // the section window of the chargeability models joins
        {1, chargeability, 3, true, 5},
        {0, chargeability, 3, true, 5, Stored::Placement},
        {1, chargeability, 3, true, 5, Stored::Placement},
        // What an add used to leave: the chargeability window within the resistivity window.
        {0, chargeability, 3, true, 5, Stored::Hiding},
        {1, chargeability, 3, true, 5, Stored::Hiding},
        {3, chargeability, 3, true, 5},  // the windows are those of the style already
        {0, moreResistivity, 2, false, 5},
        {3, moreResistivity, 3, false, 5},
    };
    const auto storePlacement = [this](int style, const std::vector<QRect>& places) {
        IniFile f = ini();
        const std::string s = "Style" + std::to_string(style);
        f.writeString("QuorIP1D", s, "Present");
        f.writeInteger("QuorIP1D", s + "NumbWin", static_cast<int32_t>(places.size()) - 2);
        f.writeInteger("QuorIP1D", s + "WindowState", 0);
        const auto write = [&](const std::string& key, const QRect& r) {
            f.writeInteger("QuorIP1D", key + "left", r.left());
            f.writeInteger("QuorIP1D", key + "top", r.top());
            f.writeInteger("QuorIP1D", key + "width", r.width());
            f.writeInteger("QuorIP1D", key + "height", r.height());
        };
        write(s + "Table", places[0]);
        for (size_t i = 1; i < places.size(); ++i) {
            const std::string k = s + "Window" + std::to_string(i - 1);
            write(k, places[i]);
            f.writeInteger("QuorIP1D", k + "WindowState", 0);
            f.writeInteger("QuorIP1D", k + "orientation", 1);
        }
    };
    // The table window, then the profile windows.
    const auto windowPlaces = [] {
        std::vector<QRect> places{tableForm->geometry()};
        for (const TThreeWindow* w : plotWindows) places.push_back(w->geometry());
        return places;
    };
    const auto noneWithinAnother = [](const std::vector<QRect>& places) {
        for (size_t a = 0; a < places.size(); ++a)
            for (size_t b = 0; b < places.size(); ++b)
                if (a != b && places[b].contains(places[a])) return false;
        return true;
    };
    // The station names a section draws (over its markers).
    const auto namesDrawn = [](ChartSeries* stations) {
        stations->chart()->replot();
        return stations->markPlaces().size();
    };
    const auto contour = [] {
        auto* section = dynamic_cast<TModelSection*>(viewRegistry().modelSections[0]);
        return section != nullptr && section->displayMode == 2;
    };
    const auto shownName = [] {
        const int s = project.currentStation;
        return s >= 0 && static_cast<size_t>(s) < project.profile.lineStations.size()
                   ? project.profile.lineStations[static_cast<size_t>(s)].name
                   : std::string("(none)");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " " << c.added.toStdString());
        ProgramStyle = c.style;
        dialogs.yesNoAnswers.clear();
        dialogs.yesNoCancelAnswers = {YesNoCancel::No, YesNoCancel::No};
        ASSERT_TRUE(form->openFile(0, QString::fromStdString(dataPath("open/kinds_resistivity.qlf"))));
        ASSERT_TRUE(QTest::qWaitFor([] { return !LayoutViewsBeingDrawn(); }, 30000));
        ASSERT_EQ(project.profile.lineStations.size(), 3u);
        ASSERT_EQ(formDisplay().pseudoSectionKinds[1], -1);
        // The user's layout: the model section as contours, two model charts, R3 current (two
        // steps with "Next"), the windows moved.
        auto* section = dynamic_cast<TModelSection*>(viewRegistry().modelSections[0]);
        ASSERT_NE(section, nullptr);
        dialogs.popupAnswers = {"Contour section"};
        section->ShowPopupMenu(QPoint(10, 10));
        ASSERT_TRUE(contour());
        // Two model charts, through the model chart window's "Options".
        const auto chartWindow = std::find_if(plotWindows.begin(), plotWindows.end(), [](auto* w) { return w->role == 1; });
        ASSERT_NE(chartWindow, plotWindows.end());
        dialogs.popupAnswers = {"Set ModelCurves plot number"};
        dialogs.inputAnswers = {"2"};
        QTest::mouseClick((*chartWindow)->captionButton(0), Qt::LeftButton);
        ASSERT_EQ(formDisplay().modelChartCount, 2);
        for (int k = 0; k < 2; ++k) QTest::mouseClick(plotWindows[0]->captionButton(1), Qt::LeftButton);
        ASSERT_EQ(shownName(), "R3");
        const std::vector<TThreeWindow*> windows = plotWindows;
        std::vector<QRect> places;
        for (size_t i = 0; i < windows.size(); ++i) {
            windows[i]->setGeometry(20 + 30 * static_cast<int>(i), 10 + 25 * static_cast<int>(i), 420, 260);
            places.push_back(windows[i]->geometry());
        }
        const int orientation = windows[0]->orientation == 0 ? 1 : 0;
        windows[0]->ArrangePanes(orientation);
        const QRect area = form->mdiArea()->viewport()->rect();
        const int w3 = area.width() / 3, h3 = area.height() / 3;
        const std::vector<QRect> placement{QRect(2 * w3, 2 * h3, w3, h3), QRect(0, 0, w3, 2 * h3), QRect(w3, 0, w3, 2 * h3),
                                           QRect(2 * w3, 0, w3, 2 * h3)};
        if (c.stored == Stored::Placement) storePlacement(c.style, placement);
        if (c.stored == Stored::Hiding)
            storePlacement(c.style, {QRect(2 * w3, 2 * h3, w3, h3), QRect(0, 0, 3 * w3, 2 * h3),
                                     QRect(w3 + w3 / 2, 0, w3 + w3 / 2, 2 * h3), QRect(0, 2 * h3, 2 * w3, h3)});
        const QString settingsBefore = dir.filePath("settings_before_add.in");
        QFile::remove(settingsBefore);
        ASSERT_TRUE(QFile::copy(QString::fromStdString(SettingsFilePath()), settingsBefore));

        // Added; the line settings take the stations along the line ("Select") and go to the
        // interpretation.
        dialogs.yesNoAnswers = {true};
        dialogs.onExec = [](QDialog* d) {
            auto* plan = dynamic_cast<TFormsurv*>(d);
            if (plan == nullptr) return int(QDialog::Rejected);
            plan->resize(800, 600);
            plan->show();
            QTest::mouseClick(plan->SpeedButton3, Qt::LeftButton);
            QTest::mouseClick(plan->SpeedButton4, Qt::LeftButton);
            return d->result();
        };
        ASSERT_TRUE(form->openFile(0, c.added));
        dialogs.onExec = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([] { return !LayoutViewsBeingDrawn(); }, 30000));
        QApplication::processEvents();
        ASSERT_EQ(project.profile.lineStations.size(), 6u);

        // The station shown, with added stations before it along the line now.
        EXPECT_EQ(shownName(), "R3");
        const double at = project.profile.lineStations[static_cast<size_t>(project.currentStation)].linePos;
        EXPECT_EQ(std::count_if(project.profile.lineStations.begin(), project.profile.lineStations.end(),
                                [at](const StationData& s) { return s.linePos < at; }),
                  c.place);
        EXPECT_EQ(viewRegistry().modelCharts[static_cast<size_t>(project.activeModelChart)]->station, project.currentStation);
        EXPECT_EQ(formDisplay().modelChartCount, 2);
        // The windows shown stay, with their views and looks; where none joined, at their places.
        ASSERT_EQ(plotWindows.size(), c.windowsAfter);
        EXPECT_EQ(plotWindows.front(), windows.front());
        EXPECT_EQ(plotWindows.back(), windows.back());
        const bool joined = c.windowsAfter != windows.size();
        for (size_t i = 0; i < windows.size(); ++i) {
            const auto it = std::find(plotWindows.begin(), plotWindows.end(), windows[i]);
            ASSERT_NE(it, plotWindows.end());
            if (!joined) EXPECT_EQ((*it)->geometry(), places[i]);
        }
        if (!joined) EXPECT_EQ(plotWindows[0]->orientation, orientation);
        EXPECT_EQ(viewRegistry().modelSections[0], section);
        EXPECT_TRUE(contour());
        // The views of chargeability are there, as a new project of these stations has them.
        if (c.chargeability) {
            EXPECT_EQ(formDisplay().modelChartCurveKinds, (KindPair{0, 1}));
            if (c.style != 3) {
                EXPECT_EQ(formDisplay().pseudoSectionKinds, (KindPair{0, 1}));
                EXPECT_EQ(formDisplay().modelSectionKinds, (KindPair{0, 1}));
                ASSERT_NE(viewRegistry().modelSections[1], nullptr);
                EXPECT_EQ(viewRegistry().modelSections[1]->parameter, 1);
                EXPECT_EQ(plotWindows[1]->paneKinds, plotWindows[0]->paneKinds);
                ASSERT_NE(viewRegistry().pseudoSections[1], nullptr);
                EXPECT_EQ(viewRegistry().pseudoSections[1]->dataKind, 1);
                EXPECT_GT(viewRegistry().pseudoSections[1]->pointCount, 1);
            } else {
                EXPECT_EQ(formDisplay().curvePlotKinds, (KindPair{0, 1}));
                EXPECT_TRUE(dynamic_cast<TMultiCurvePlot*>(viewRegistry().curvePlots[0])->rightAxis()->visible());
            }
        } else {
            EXPECT_EQ(formDisplay().pseudoSectionKinds, (KindPair{0, -1}));
        }
        if (c.chargeability && c.style != 3) {
            // R3 has no chargeability: the chargeability sections name the stations all the same.
            ASSERT_EQ(shownName(), "R3");
            auto* pseudo = dynamic_cast<TPseudoSection*>(viewRegistry().pseudoSections[1]);
            auto* model = dynamic_cast<TModelSection*>(viewRegistry().modelSections[1]);
            ASSERT_NE(pseudo, nullptr);
            ASSERT_NE(model, nullptr);
            EXPECT_GT(namesDrawn(pseudo->stationSeries), 1u);
            EXPECT_GT(namesDrawn(model->stationSeries), 1u);
        }
        if (!joined) continue;

        // The windows as a project of both kinds has them when it is opened with the settings
        // the add found: this project saved, the layout closed without storing its places, the
        // settings put back as they were and the project opened.
        const std::vector<QRect> afterAdd = windowPlaces();
        std::vector<int> orientations;
        for (const TThreeWindow* w : plotWindows) orientations.push_back(w->orientation);
        EXPECT_TRUE(noneWithinAnother(std::vector<QRect>(afterAdd.begin() + 1, afterAdd.end())));
        if (c.stored == Stored::Placement) EXPECT_EQ(afterAdd, placement);
        // What the program remembers of them holds no window within another.
        SaveWindowLayout();
        {
            IniFile f = ini();
            const std::string s = "Style" + std::to_string(c.style);
            std::vector<QRect> stored;
            for (int i = 0; i < 3; ++i) {
                const std::string k = s + "Window" + std::to_string(i);
                stored.emplace_back(f.readInteger("QuorIP1D", k + "left", -1), f.readInteger("QuorIP1D", k + "top", -1),
                                    f.readInteger("QuorIP1D", k + "width", -1), f.readInteger("QuorIP1D", k + "height", -1));
            }
            EXPECT_TRUE(noneWithinAnother(stored));
        }
        const std::string saved = dir.filePath("both_kinds.qlp").toStdString();
        std::string error;
        ASSERT_TRUE(SaveProject(saved, error)) << error;
        plotWindowsCleanup();
        QFile::remove(QString::fromStdString(SettingsFilePath()));
        ASSERT_TRUE(QFile::copy(settingsBefore, QString::fromStdString(SettingsFilePath())));
        dialogs.yesNoCancelAnswers = {YesNoCancel::No};
        ASSERT_TRUE(form->openFile(0, QString::fromStdString(saved)));
        ASSERT_TRUE(QTest::qWaitFor([] { return !LayoutViewsBeingDrawn(); }, 30000));
        QApplication::processEvents();
        ASSERT_EQ(plotWindows.size(), 3u);
        EXPECT_EQ(afterAdd, windowPlaces());
        std::vector<int> opened;
        for (const TThreeWindow* w : plotWindows) opened.push_back(w->orientation);
        EXPECT_EQ(orientations, opened);
    }
}

}  // namespace
}  // namespace quor::test
