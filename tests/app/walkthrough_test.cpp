// A day's work in the running program, driven like a user: the main window as at start-up, the
// File menu's dialogs answered by the dialog seam, keys and mouse on the real views. A survey of
// two lines is opened, a station edited and inverted, the line inverted "To end" (and a second
// run stopped with Esc), the lines switched, a boundary drawn, the section editors opened, the
// project saved, the program closed and started again with the project on the command line.
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest/QTest>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <utility>

#include "app/application.h"
#include "app/boundarytool.h"
#include "app/mtplot.h"
#include "app/optionscommands.h"
#include "app/views/layout.h"
#include "app/views/viewrefresh.h"
#include "ui/viewkit/editroute.h"
#include "core/files/projectstream.h"
#include "core/project/boundarylines.h"
#include "core/project/lines.h"
#include "core/project/modelundo.h"
#include "mainform_fixture.h"
#include "modelling/engine_registration.h"
#include "modelling/stationcompute.h"
#include "test_support.h"
#include "ui/chart/chart.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"
#include "views/boreholes/boreholeeditor.h"
#include "views/geology/geologicaleditor.h"
#include "views/section/modelsection.h"
#include "views/section/pseudosection.h"
#include "views/station/modelchart.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

// What the day's file holds: line 1 A01..A12 every 25 m, line 2 B01..B10 every 25 m.
std::vector<std::string> lineNames(char prefix, int n) {
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i) names.push_back(std::string(1, prefix) + (i < 10 ? "0" : "") + std::to_string(i));
    return names;
}

// Everything of the project that must survive a save and a new start.
struct Snapshot {
    std::string content;  // the user's work as the project stream holds it
    std::vector<std::string> names;
    std::vector<std::vector<arofdoubleM>> params;
    std::vector<arofdoubleM> thickness;
    size_t lineCount = 0;
    std::vector<std::pair<double, std::string>> boreholeList;  // position and title
    int32_t iterations = 0;
    double alarm = 0;
    int32_t style = 0;
    int32_t tileMode = 0;
    std::vector<std::pair<QString, QRect>> windows;  // title and geometry in the MDI area
};

class Walkthrough : public test::MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        RegisterModellingEngine();
        boreholes.clear();
        boreholeFilePath.clear();
        boundaryMode = false;
        boundaryLines.clear();
        fs::copy_file(test::dataPath("walkthrough/day.qlf"), path("day.qlf"));
    }
    void TearDown() override {
        form.reset();
        boreholes.clear();
        boreholeFilePath.clear();
        boundaryMode = false;
        boundaryLines.clear();
        inversionRunning = false;
        stopRequested = false;
        MainFormTest::TearDown();
    }

    // The program as main() starts it: a main window with the arguments of the command line,
    // shown at a desktop's size.
    TMainForm& startProgram(const QStringList& arguments) {
        form.reset();
        TMainForm& f = makeForm();
        TakeCommandLineFile(f, arguments);
        f.resize(1280, 900);
        f.show();
        return f;
    }
    // "Open data" of the File menu with the file chosen in its dialog.
    void openFromMenu(const std::string& file) {
        dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(file), 1});
        ASSERT_NE(form->action("Opendatafile1"), nullptr);
        form->action("Opendatafile1")->trigger();
    }
    // "Save data" of the File menu as a project file.
    void saveFromMenu(const std::string& file) {
        dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(file), 1});
        ASSERT_NE(form->action("Savefile1"), nullptr);
        form->action("Savefile1")->trigger();
    }
    // A key typed into the first pseudo-section, where the user's focus is.
    void typeKey(Qt::Key key) {
        QWidget* view = dynamic_cast<QWidget*>(viewRegistry().pseudoSections[0]);
        ASSERT_NE(view, nullptr);
        QTest::keyClick(view, key);
    }
    // The right button of a toolbar button acts once its release has been handled.
    static void rightClick(QWidget* button) {
        QTest::mouseClick(button, Qt::RightButton);
        QCoreApplication::processEvents();
    }
    StationData& station(int i) { return project.profile.lineStations[static_cast<size_t>(i)]; }
    int lineSize() const { return static_cast<int>(project.profile.lineStations.size()); }
    std::vector<std::string> currentNames() {
        std::vector<std::string> names;
        for (int i = 0; i < lineSize(); ++i) names.push_back(station(i).name);
        return names;
    }
    static int undoEntries() {
        int n = 0;
        for (int32_t u : project.undoRecord.useCounters) n += u >= 0;
        return n;
    }
    TPseudoSection* pseudoSection() { return dynamic_cast<TPseudoSection*>(viewRegistry().pseudoSections[0]); }
    TModelSection* modelSection() { return dynamic_cast<TModelSection*>(viewRegistry().modelSections[0]); }
    // Every view of the layout shows the current line: its station count and positions on both
    // sections, the current station on the sections, the model charts and the table's caption.
    void expectViewsShowLine(const std::vector<std::string>& names) {
        ASSERT_EQ(currentNames(), names);
        const int cs = project.currentStation;
        ASSERT_GE(cs, 0);
        TPseudoSection* ps = pseudoSection();
        ASSERT_NE(ps, nullptr);
        EXPECT_EQ(ps->currentStation, cs);
        TModelSection* ms = modelSection();
        ASSERT_NE(ms, nullptr);
        for (ChartSeries* markers : {ps->stationSeries, ms->stationSeries}) {
            ASSERT_NE(markers, nullptr);
            ASSERT_EQ(markers->count(), lineSize());
            for (int i = 0; i < lineSize(); ++i) EXPECT_DOUBLE_EQ(markers->xValue(i), station(i).linePos) << i;
        }
        int charts = 0;
        for (ModelChartView* c : viewRegistry().modelCharts)
            if (c != nullptr) {
                ++charts;
                EXPECT_GE(c->station, 0);
                EXPECT_LT(c->station, lineSize());
            }
        EXPECT_GT(charts, 0);
        ASSERT_NE(tableForm, nullptr);
        EXPECT_EQ(tableForm->windowTitle().toStdString(), ModelTableCaption(station(cs)));
    }
    Snapshot snapshot() {
        Snapshot s;
        s.content = ProjectContentBytes(project);
        StoreLineStations();
        for (const StationData& st : project.profile.stations) {
            s.names.push_back(st.name);
            s.params.push_back({st.params[0], st.params[1]});
            s.thickness.push_back(st.thickness);
        }
        s.lineCount = project.profile.lines.size();
        for (const carotagedata& b : boreholes) s.boreholeList.emplace_back(b.x, b.title);
        s.iterations = maxiter;
        s.alarm = eps_Alarm;
        s.style = ProgramStyle;
        s.tileMode = WindowTileMode;
        for (QMdiSubWindow* w : form->mdiArea()->subWindowList()) s.windows.emplace_back(w->windowTitle(), w->geometry());
        return s;
    }
};

TEST_F(Walkthrough, ADaysWorkComesBackTheNextDay) {
    // The settings the geophysicist keeps: few iterations, no question between stations.
    maxiter = 3;
    eps_Alarm = 1e9;
    TMainForm& f = startProgram({"QuorIP1D"});
    ASSERT_TRUE(f.isVisible());

    // ---- 1. open the survey from the File menu ----
    openFromMenu(path("day.qlf"));
    ASSERT_EQ(project.profile.fileName, path("day.qlf"));
    EXPECT_EQ(f.windowTitle(), "QuorIP1D [" + QString::fromStdString(path("day.qlf")) + "]");
    ASSERT_EQ(project.profile.lines.size(), 2u);
    EXPECT_EQ(project.profile.stations.size(), 22u);
    EXPECT_EQ(project.profile.currentLine, 0);
    EXPECT_TRUE(project.profile.hasDataKind[1]);  // chargeability
    ASSERT_TRUE(f.plotWindowOpen());
    EXPECT_EQ(f.lineSelector()->count(), 2);
    EXPECT_EQ(f.lineSelector()->currentIndex(), 0);
    EXPECT_EQ(project.currentStation, 0);
    expectViewsShowLine(lineNames('A', 12));
    const Snapshot opened = snapshot();
    EXPECT_FALSE(f.projectChanged());

    // ---- 2. to a station with the keys ----
    typeKey(Qt::Key_Right);
    typeKey(Qt::Key_Right);
    typeKey(Qt::Key_Right);
    typeKey(Qt::Key_Left);
    EXPECT_EQ(project.currentStation, 2);
    expectViewsShowLine(lineNames('A', 12));
    bool chartOnCurrent = false;
    for (ModelChartView* c : viewRegistry().modelCharts) chartOnCurrent |= c != nullptr && c->station == 2;
    EXPECT_TRUE(chartOnCurrent);

    // ---- 3. split a layer with the model editor's key, drag a resistivity on its chart ----
    // The chart showing the current station.
    TModelChart* chart = nullptr;
    for (ModelChartView* c : viewRegistry().modelCharts)
        if (c != nullptr && c->station == 2) chart = dynamic_cast<TModelChart*>(c);
    ASSERT_NE(chart, nullptr);
    const size_t layersBefore = station(2).params[0].size();
    QTest::keyClick(chart, Qt::Key_S);
    ASSERT_EQ(station(2).params[0].size(), layersBefore + 1);
    EXPECT_TRUE(f.projectChanged());

    chart->replot();
    ChartSeries* stairs = chart->modelSeries[0];
    ASSERT_NE(stairs, nullptr);
    ASSERT_GE(stairs->count(), 2);
    // The middle of the first layer's value step.
    const QPoint at(qRound((chart->bottomAxis()->valueToPixel(stairs->xValue(0)) + chart->bottomAxis()->valueToPixel(stairs->xValue(1))) / 2),
                    qRound(chart->leftAxis()->valueToPixel(stairs->yValue(0))));
    const double before = station(2).params[0][0];
    const int undoBefore = undoEntries();
    // The pointer comes from beside the step (a move to where it already is would not count).
    QTest::mouseMove(chart, at + QPoint(3, 0));
    QTest::mouseMove(chart, at);
    QTest::mousePress(chart, Qt::LeftButton, {}, at);
    QTest::mouseMove(chart, at - QPoint(0, 20));
    QTest::mouseMove(chart, at - QPoint(0, 40));
    QTest::mouseRelease(chart, Qt::LeftButton, {}, at - QPoint(0, 40));
    const double dragged = station(2).params[0][0];
    EXPECT_NE(dragged, before);
    EXPECT_EQ(undoEntries(), undoBefore + 1);  // the whole drag is one undo step
    ASSERT_NE(f.button("SpeedButton10"), nullptr);
    QTest::mouseClick(f.button("SpeedButton10"), Qt::LeftButton);  // undo
    EXPECT_EQ(station(2).params[0][0], before);
    EXPECT_EQ(station(2).params[0].size(), layersBefore + 1);
    rightClick(f.button("SpeedButton10"));  // redo
    EXPECT_EQ(station(2).params[0][0], dragged);

    // ---- 4. invert the station, then the line "To end" ----
    const double misfitEdited = station(2).misfit;
    ToolbarButton* invert = f.button("abcToolbarButton4");
    ASSERT_NE(invert, nullptr);
    QTest::mouseClick(invert, Qt::LeftButton);
    EXPECT_LT(station(2).misfit, misfitEdited);
    EXPECT_EQ(project.currentStation, 2);

    typeKey(Qt::Key_Left);
    typeKey(Qt::Key_Left);
    ASSERT_EQ(project.currentStation, 0);
    dialogs.popupAnswers.push_back("To end");
    rightClick(invert);
    ASSERT_TRUE(f.action("ostart1")->isChecked());
    std::vector<StationData> beforeRun = project.profile.lineStations.items();
    // The model table's caption follows the run from station to station.
    std::vector<std::string> visited{station(0).name};
    auto recordVisit = [&](const QString&) {
        const std::string& name = station(project.currentStation).name;
        if (visited.back() != name) visited.push_back(name);
    };
    QMetaObject::Connection watch = QObject::connect(tableForm, &QWidget::windowTitleChanged, recordVisit);
    QTest::mouseClick(invert, Qt::LeftButton);
    QObject::disconnect(watch);
    EXPECT_EQ(visited, lineNames('A', 12));  // every station once, in order
    int inverted = 0;
    for (int i = 0; i < lineSize(); ++i) inverted += station(i).params != beforeRun[static_cast<size_t>(i)].params;
    EXPECT_EQ(inverted, 12);
    EXPECT_EQ(project.currentStation, 11);
    EXPECT_FALSE(f.busy());
    std::vector<double> misfits;
    for (int i = 0; i < lineSize(); ++i) misfits.push_back(station(i).misfit);

    // A second run from the start, stopped with Esc once it reached the fourth station (typed while
    // the run shows that station).
    for (int i = 0; i < 11; ++i) typeKey(Qt::Key_Left);
    ASSERT_EQ(project.currentStation, 0);
    bool escTyped = false;
    watch = QObject::connect(tableForm, &QWidget::windowTitleChanged, [&](const QString&) {
        if (project.currentStation < 3 || std::exchange(escTyped, true)) return;
        typeKey(Qt::Key_Escape);
    });
    QTest::mouseClick(invert, Qt::LeftButton);
    QObject::disconnect(watch);
    EXPECT_TRUE(stopRequested);
    EXPECT_FALSE(inversionRunning);
    EXPECT_FALSE(f.busy());
    const int stoppedAt = project.currentStation;
    EXPECT_GE(stoppedAt, 3);
    EXPECT_LT(stoppedAt, 11);
    for (int i = 0; i < lineSize(); ++i) EXPECT_LE(station(i).misfit, misfits[static_cast<size_t>(i)] * (1 + 1e-9)) << i;
    std::vector<arofdoubleM> lineOneModels;
    for (int i = 0; i < lineSize(); ++i) lineOneModels.push_back(station(i).params[0]);

    // ---- 5. line 2 from the toolbar's line box with the keyboard, back through its list ----
    QComboBox* lines = f.lineSelector();
    ASSERT_TRUE(lines->isVisibleTo(&f));
    lines->setFocus();
    QTest::keyClick(lines, Qt::Key_Down);
    EXPECT_EQ(project.profile.currentLine, 1);
    expectViewsShowLine(lineNames('B', 10));
    // The keys of the box are the box's: past the last line nothing happens, no station changes.
    const int onLineTwo = project.currentStation;
    QTest::keyClick(lines, Qt::Key_Down);
    EXPECT_EQ(project.profile.currentLine, 1);
    EXPECT_EQ(project.currentStation, onLineTwo);
    QTest::mouseClick(lines, Qt::LeftButton);
    QAbstractItemView* list = lines->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 5000));
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }, 5000));
    EXPECT_EQ(project.profile.currentLine, 0);
    expectViewsShowLine(lineNames('A', 12));
    // The line chosen, the keys belong to the model again: the box has given up the focus.
    EXPECT_NE(f.focusWidget(), lines);
    EXPECT_NE(f.focusWidget(), nullptr);
    for (int i = 0; i < lineSize(); ++i) EXPECT_EQ(station(i).params[0], lineOneModels[static_cast<size_t>(i)]) << i;

    // ---- 6. a boundary on the model section, the geological and the borehole editor ----
    TModelSection* section = modelSection();
    ASSERT_NE(section, nullptr);
    section->replot();
    f.runCommand("Setboundaries1");
    BoundaryTool* tool = boundaryToolOf(f);
    ASSERT_NE(tool, nullptr);
    tool->strip()->findChild<QToolButton*>("abcToolbarButton6")->click();
    tool->strip()->findChild<QToolButton*>("abcToolbarButton7")->click();
    const QRectF plot = section->imageTool->plotRect().normalized();
    const double fractions[][2] = {{0.2, 0.3}, {0.5, 0.4}, {0.8, 0.35}};
    for (size_t k = 0; k < 3; ++k) {
        const QPoint p(qRound(plot.left() + fractions[k][0] * plot.width()), qRound(plot.top() + fractions[k][1] * plot.height()));
        QTest::mouseClick(section, k == 2 ? Qt::RightButton : Qt::LeftButton, {}, p);
    }
    ASSERT_EQ(boundaryLines.size(), 1u);
    EXPECT_EQ(boundaryLines[0].points.size(), 3u);

    f.runCommand("Geologicaleditor1");
    Teditboundfrm* geology = f.geologicalEditor();
    ASSERT_NE(geology, nullptr);
    EXPECT_TRUE(geology->isVisible());
    EXPECT_TRUE(geology->chartShown());
    geology->hide();

    Tbhfrm1* editor = boreholeEditor(f);
    ASSERT_NE(editor, nullptr);
    int shown = 0;
    dialogs.onExec = [&](QDialog* d) {
        if (d != editor) return 0;
        ++shown;
        QTest::mouseClick(editor->AddBoreholeButton, Qt::LeftButton);
        return 1;
    };
    f.runCommand("Createeditboreholedata1");
    dialogs.onExec = nullptr;
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(boreholes.size(), 1u);
    EXPECT_EQ(boreholes[0].lineIndex, 0);
    EXPECT_EQ(section->boreholeItems.size(), 1u);
    EXPECT_TRUE(f.projectChanged());
    // The work has no borehole file yet: it gets its own, beside its data file.
    EXPECT_EQ(boreholeFilePath, path("day.crt"));

    // ---- 7. the windows tiled the other way, save as a project, close, start again with it on the
    // command line ----
    const int32_t tile = WindowTileMode == 1 ? 0 : 1;
    ASSERT_NE(f.action(tile == 1 ? "Standartstyle1" : "Extendedstyle1"), nullptr);
    f.action(tile == 1 ? "Standartstyle1" : "Extendedstyle1")->trigger();
    EXPECT_EQ(WindowTileMode, tile);
    const std::string saved = path("day.qlp");
    dialogs.calls.clear();
    saveFromMenu(saved);
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_FALSE(dialogs.kinds().contains("message")) << dialogs.calls.back().text.toStdString();
    EXPECT_FALSE(f.projectChanged());
    const Snapshot day = snapshot();
    EXPECT_GE(day.windows.size(), 3u);  // the layout's windows and the model table
    EXPECT_NE(day.windows, opened.windows);
    EXPECT_NE(day.content, opened.content);

    f.runCommand("Exit1");
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(dialogs.kinds().contains("yesNoCancel"));  // nothing left unsaved
    EXPECT_EQ(quits, 0);  // an orderly close, not the end at once
    form.reset();
    // A new process: nothing of the first run is left in memory.
    RestoreDefaultSettings();
    ASSERT_NE(maxiter, 3);
    project = po();
    boreholes.clear();
    boreholeFilePath.clear();
    viewRegistry().clear();

    TMainForm& next = startProgram({"QuorIP1D", QString::fromStdString(saved)});
    QSignalSpy handled(&next, &TMainForm::commandLineHandled);
    ASSERT_TRUE(handled.wait(10000));
    EXPECT_TRUE(handled.at(0).at(0).toBool());
    EXPECT_EQ(next.windowTitle(), "QuorIP1D [" + QString::fromStdString(saved) + "]");
    EXPECT_FALSE(next.projectChanged());
    const Snapshot back = snapshot();
    EXPECT_EQ(back.names, day.names);
    EXPECT_EQ(back.params, day.params);
    EXPECT_EQ(back.thickness, day.thickness);
    EXPECT_EQ(back.lineCount, 2u);
    EXPECT_EQ(back.boreholeList, day.boreholeList);
    EXPECT_TRUE(back.content == day.content);
    EXPECT_EQ(back.iterations, 3);
    EXPECT_EQ(back.alarm, 1e9);
    EXPECT_EQ(back.style, day.style);
    EXPECT_EQ(back.tileMode, tile);
    EXPECT_EQ(back.windows, day.windows);
    expectViewsShowLine(lineNames('A', 12));
    // The borehole is drawn on the model section again.
    ASSERT_NE(modelSection(), nullptr);
    EXPECT_EQ(modelSection()->boreholeItems.size(), 1u);

    // A look at the other line changes nothing of the work: the program closes without a question.
    next.lineSelector()->setCurrentIndex(1);
    expectViewsShowLine(lineNames('B', 10));
    EXPECT_FALSE(next.projectChanged());
    next.lineSelector()->setCurrentIndex(0);
    EXPECT_FALSE(next.projectChanged());
    dialogs.calls.clear();
    next.runCommand("Exit1");
    EXPECT_FALSE(next.isVisible());
    EXPECT_FALSE(dialogs.kinds().contains("yesNoCancel"));
}

// Bad input on the way: each gives its message (or nothing, for a cancelled dialog) and the
// project stays as it was, its "changed" flag included; an inversion stopped halfway keeps the
// models of the stations it visited.
TEST_F(Walkthrough, BadInputLeavesTheProjectAsItWas) {
    maxiter = 3;
    eps_Alarm = 1e9;
    TMainForm& f = startProgram({"QuorIP1D"});
    openFromMenu(path("day.qlf"));
    ASSERT_EQ(lineSize(), 12);
    // Unsaved work: a layer split at the first station.
    typeKey(Qt::Key_S);
    ASSERT_TRUE(f.projectChanged());
    // A project saved elsewhere, to be cut short below.
    ASSERT_EQ(f.saveData(QString::fromStdString(path("whole.qlp")), 1), 1);
    typeKey(Qt::Key_S);
    ASSERT_TRUE(f.projectChanged());

    std::string whole;
    {
        std::ifstream in(path("whole.qlp"), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(whole.size(), 100u);
    auto write = [this](const std::string& name, const std::string& bytes) {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    };
    // A folder that cannot hold files for anybody, root included: its "parent" is a plain file.
    const std::string blocked = write("plain", "not a folder") + "/day.qlp";

    struct Case {
        const char* name;
        std::function<void()> act;
        const char* says;  // part of the message; null: no message at all
    };
    const Case cases[] = {
        {"text that is no survey", [&] { openFromMenu(write("broken.qlf", "lines 2\n0 0 x\n{\nA01\n")); }, "Error in data file"},
        {"binary garbage", [&] { openFromMenu(write("noise.qlf", std::string("\x01\xff\x00\x7f\x80", 5))); }, "Error in data file"},
        {"project cut short", [&] { openFromMenu(write("cut.qlp", whole.substr(0, whole.size() / 2))); }, "Error in data file"},
        {"project of nothing", [&] { openFromMenu(write("empty.qlp", "")); }, "Error in data file"},
        {"open dialog cancelled", [&] { form->action("Opendatafile1")->trigger(); }, nullptr},
        {"save dialog cancelled", [&] { form->action("Savefile1")->trigger(); }, nullptr},
        {"save into a folder that cannot be made", [&] { saveFromMenu(blocked); }, "plain/day.qlp"},
        // Closing asks "Save changes?"; Yes, and the file cannot be written: the window stays.
        {"close, then a save that fails", [&] {
             dialogs.yesNoCancelAnswers = {YesNoCancel::Yes};
             dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(blocked), 1});
             form->runCommand("Exit1");
             EXPECT_TRUE(form->isVisible());
             EXPECT_EQ(quits, 0);
         }, "plain/day.qlp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string content = ProjectContentBytes(project);
        const QString caption = f.windowTitle();
        const int current = project.currentStation;
        dialogs.calls.clear();
        // Opening over unsaved work asks first; the user goes on without saving.
        dialogs.yesNoCancelAnswers = {YesNoCancel::No};
        c.act();
        EXPECT_EQ(dialogs.kinds().contains("message"), c.says != nullptr) << dialogs.kinds().join(",").toStdString();
        if (c.says != nullptr)
            for (const auto& call : dialogs.calls)
                if (call.kind == "message") { EXPECT_TRUE(call.text.contains(c.says)) << call.text.toStdString(); }
        EXPECT_EQ(project.profile.fileName, path("day.qlf"));
        EXPECT_EQ(f.windowTitle(), caption);
        EXPECT_EQ(project.currentStation, current);
        EXPECT_TRUE(ProjectContentBytes(project) == content);
        EXPECT_TRUE(f.projectChanged());
        EXPECT_FALSE(f.busy());
        EXPECT_FALSE(fs::exists(blocked));
        expectViewsShowLine(lineNames('A', 12));
    }
    // The project saved before is untouched by all of it.
    std::ifstream in(path("whole.qlp"), std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == whole);

    // ---- an inversion "To end" stopped with Esc once it reached the fifth station ----
    std::vector<StationData> before;
    for (int i = 0; i < lineSize(); ++i) before.push_back(station(i));
    dialogs.popupAnswers.push_back("To end");
    rightClick(f.button("abcToolbarButton4"));
    bool escTyped = false;
    QMetaObject::Connection watch = QObject::connect(tableForm, &QWidget::windowTitleChanged, [&](const QString&) {
        if (project.currentStation < 4 || std::exchange(escTyped, true)) return;
        typeKey(Qt::Key_Escape);
    });
    QTest::mouseClick(f.button("abcToolbarButton4"), Qt::LeftButton);
    QObject::disconnect(watch);
    ASSERT_TRUE(escTyped);
    EXPECT_FALSE(inversionRunning);
    EXPECT_FALSE(f.busy());
    // The run stops at the station it is on when the key is served.
    const int stoppedAt = project.currentStation;
    EXPECT_GE(stoppedAt, 4);
    EXPECT_LT(stoppedAt, 11);
    for (int i = 0; i < lineSize(); ++i) {
        SCOPED_TRACE(i);
        const StationData& was = before[static_cast<size_t>(i)];
        if (i < stoppedAt) {
            // Inverted: a better model, kept.
            EXPECT_NE(station(i).params, was.params);
            EXPECT_LT(station(i).misfit, was.misfit);
        } else if (i > stoppedAt) {
            EXPECT_EQ(station(i).params, was.params);
            EXPECT_EQ(station(i).thickness, was.thickness);
        }
        EXPECT_LE(station(i).misfit, was.misfit);
    }
    // The line's working copies and the survey agree, and the views show the line.
    StoreLineStations();
    for (int i = 0; i < lineSize(); ++i) {
        const size_t all = static_cast<size_t>(station(i).lineIndex);
        ASSERT_LT(all, project.profile.stations.size());
        EXPECT_EQ(project.profile.stations[all].params, station(i).params) << i;
    }
    expectViewsShowLine(lineNames('A', 12));
    EXPECT_TRUE(f.projectChanged());
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// Damaged files of every kind the program reads; each one fails to open.
std::vector<std::pair<std::string, std::string>> damagedFiles(const std::string& wholeProject) {
    std::string dat;
    {
        std::ifstream in(test::dataPath("readers/broken.dat"), std::ios::binary);
        dat.assign(std::istreambuf_iterator<char>(in), {});
    }
    return {
        {"cut.qlp", wholeProject.substr(0, wholeProject.size() / 2)},
        {"empty.ves", ""},
        {"broken.dat", dat},
        {"damaged.xml", "<?xml version=\"1.0\"?>\n<survey><picket name=\"P1\" x=\"zz\">"},
        {"damaged.usf", "//USF\n/POINTS: x\n"},
        {"damaged.amp", "station\n1 2\n"},
        {"damaged.es", "not a sounding\n"},
        {"damaged.vmd", "\x01\x02\x03"},
        {"damaged.dtg", "1 2 3\n"},
        {"damaged.qlf", "lines 2\n0 0 x\n{\nA01\n"},
    };
}

// After a failed open of any kind of file both model sections follow the models again: an
// inversion and a layer split show in them at once.
TEST_F(Walkthrough, AfterAFailedOpenOfAnyKindBothSectionsFollowTheModels) {
    maxiter = 3;
    eps_Alarm = 1e9;
    TMainForm& f = startProgram({"QuorIP1D"});
    openFromMenu(path("day.qlf"));
    ASSERT_EQ(lineSize(), 12);
    ASSERT_EQ(f.saveData(QString::fromStdString(path("whole.qlp")), 1), 1);
    std::string whole;
    {
        std::ifstream in(path("whole.qlp"), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (const auto& [name, bytes] : damagedFiles(whole)) {
        SCOPED_TRACE(name);
        std::ofstream(path(name), std::ios::binary) << bytes;
        dialogs.calls.clear();
        dialogs.yesNoCancelAnswers = {YesNoCancel::No};  // changed work is not saved
        dialogs.yesNoAnswers = {false};                  // the data are not added
        openFromMenu(path(name));
        dialogs.yesNoCancelAnswers.clear();
        dialogs.yesNoAnswers.clear();
        ASSERT_TRUE(dialogs.kinds().contains("message"));
        ASSERT_EQ(project.profile.fileName, path("day.qlf"));
        // The next station, still on its start model.
        typeKey(Qt::Key_Right);
        const int cs = project.currentStation;
        std::array<TModelSection*, 2> sections{};
        std::array<QImage, 2> pictures;
        for (size_t k = 0; k < 2; ++k) {
            sections[k] = dynamic_cast<TModelSection*>(viewRegistry().modelSections[k]);
            ASSERT_NE(sections[k], nullptr) << k;
            pictures[k] = sections[k]->sectionImage().copy();
        }
        const StationData started = station(cs);
        typeKey(Qt::Key_Space);
        ASSERT_NE(station(cs).params, started.params);
        for (size_t k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            TModelSection* ms = sections[k];
            ASSERT_LT(static_cast<size_t>(cs), ms->profile.lineStations.size());
            EXPECT_EQ(ms->profile.lineStations[static_cast<size_t>(cs)].params, station(cs).params);
            EXPECT_NE(ms->sectionImage(), pictures[k]);
        }
        // A layer split reaches them too.
        typeKey(Qt::Key_S);
        for (TModelSection* ms : sections) {
            ASSERT_EQ(ms->profile.lineStations[static_cast<size_t>(cs)].params[0].size(), station(cs).params[0].size());
            EXPECT_EQ(ms->profile.lineStations[static_cast<size_t>(cs)].params, station(cs).params);
        }
    }
}

// UnDo and ReDo of a deleted point refill the pseudo-section as the data are then.
TEST_F(Walkthrough, UndoAndRedoOfADeletedPointRefillThePseudoSection) {
    TMainForm& f = startProgram({"QuorIP1D"});
    openFromMenu(path("day.qlf"));
    ASSERT_EQ(lineSize(), 12);
    for (int i = 0; i < 10; ++i) typeKey(Qt::Key_Right);
    ASSERT_EQ(project.currentStation, 10);
    TPseudoSection* ps = pseudoSection();
    ASSERT_NE(ps, nullptr);
    ASSERT_EQ(ps->dataKind, 0);
    const int whole = ps->pointCount;
    const arofcomplexM marks = ps->stationMarks;
    // "Delete point >>" on the largest spacing of the apparent resistivity.
    const arofdoubleM& curve = station(10).observed[0][0];
    ASSERT_GE(curve.size(), 3u);
    DataEdit edit;
    edit.recordBefore = true;
    edit.changes.push_back({10, 0, 0, static_cast<int>(curve.size()) - 1, DataField::Observed, NoValueMarker});
    edit.revisit = 10;
    editRoute().applyDataEdit(edit);
    ASSERT_TRUE(IsMissing(station(10).observed[0][0].back()));
    const int deleted = ps->pointCount;
    ASSERT_EQ(deleted, whole - 1);

    QTest::mouseClick(f.button("SpeedButton10"), Qt::LeftButton);  // UnDo
    ASSERT_FALSE(IsMissing(station(10).observed[0][0].back()));
    EXPECT_EQ(ps->pointCount, whole);
    EXPECT_EQ(ps->stationMarks, marks);

    rightClick(f.button("SpeedButton10"));  // ReDo
    ASSERT_TRUE(IsMissing(station(10).observed[0][0].back()));
    EXPECT_EQ(ps->pointCount, deleted);
}

// MT data at a station inverted with them: an MDF file of other periods loaded over them shows
// the response of the station's model at its own periods, and the MT plot's misfit is the one it
// shows again after the project is saved and opened again.
TEST_F(Walkthrough, MdfDataOverInvertedSamplesShowTheMisfitOfTheirOwnPeriods) {
    maxiter = 3;
    eps_Alarm = 1e9;
    jointInversion = true;
    TMainForm& f = startProgram({"QuorIP1D"});
    openFromMenu(path("day.qlf"));
    ASSERT_EQ(lineSize(), 12);
    for (int i = 0; i < 4; ++i) typeKey(Qt::Key_Right);
    ASSERT_EQ(project.currentStation, 4);
    const std::string pos = QString::number(station(4).linePos / 1000.0, 'g', 12).toStdString();

    // Eleven periods from 0.001 s in the keyword form, the positions dialog taken as offered.
    std::ofstream(path("a05.txt")) << "pos " << pos << "\n"
                                   << "per 0.001 0.00316 0.01 0.0316 0.1 0.316 1 3.16 10 31.6 100\n"
                                   << "app.res 20 22 25 30 38 50 65 80 95 110 120\n"
                                   << "phase 44 43 41 38 36 35 36 38 41 43 44\n";
    dialogs.onExec = [](QDialog*) { return 1; };
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path("a05.txt")), 1});
    f.runCommand("LoadMTdata1");
    dialogs.onExec = nullptr;
    ASSERT_EQ(station(4).mtSamples.size(), 11u);
    typeKey(Qt::Key_Space);  // the station inverted with its MT samples
    TMtPlot* plot = f.toolWindow(4)->findChild<TMtPlot*>();
    ASSERT_NE(plot, nullptr);
    ASSERT_TRUE(f.toolWindow(4)->isVisible());
    ASSERT_EQ(plot->Chart2->title()->lines.size(), 2);

    // Six periods from 0.001 to 100 s in the MDF form.
    std::ofstream(path("a05.mdf")) << "0.001 0.01 0.1 1 10 100\n{\nA05\n"
                                   << pos << "\n"
                                   << "21 26 40 66 96 121 ro_a\n"
                                   << "43 40 36 36 41 44 phi\n}\n";
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path("a05.mdf")), 1});
    f.runCommand("LoadMDF1");
    ASSERT_EQ(station(4).mtSamples.size(), 6u);
    StationData fresh = station(4);
    for (MtSample& m : fresh.mtSamples) m.rhoComputed = m.phaseComputed = NoValueMarker;
    ComputeMtResponse(fresh);
    for (size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(station(4).mtSamples[k].rhoComputed, fresh.mtSamples[k].rhoComputed);
        EXPECT_EQ(station(4).mtSamples[k].phaseComputed, fresh.mtSamples[k].phaseComputed);
    }
    const QStringList loaded = plot->Chart2->title()->lines;
    ASSERT_EQ(loaded.size(), 2);

    dialogs.calls.clear();
    saveFromMenu(path("mt.qlp"));
    openFromMenu(path("mt.qlp"));
    ASSERT_EQ(dialogs.kinds(), QStringList({"save", "open"}));
    ASSERT_EQ(f.windowTitle(), "QuorIP1D [" + QString::fromStdString(path("mt.qlp")) + "]");
    for (int i = 0; i < 12 && project.currentStation < 4; ++i) typeKey(Qt::Key_Right);
    ASSERT_EQ(project.currentStation, 4);
    ASSERT_EQ(station(4).mtSamples.size(), 6u);
    EXPECT_EQ(plot->Chart2->title()->lines, loaded);
}

}  // namespace
}  // namespace quor
