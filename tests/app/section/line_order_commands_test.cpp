// Every command that steps from station to station, or covers the stations to the end or the
// start of the line, goes along the line. Five stations at 100 .. 500 form a project without
// lines; a sixth, Q25 at 250, is added with File > "Open data" and "Yes", so it stands last in the
// project. Each command is run on the real widgets and must reach the stations in their order
// along the line: Q1, Q2, Q25, Q3, Q4, Q5.
#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/views/layout.h"
#include "app/views/threewindow.h"
#include "app/views/viewrefresh.h"
#include "core/project/project.h"
#include "mainform_fixture.h"
#include "modelling/engine_registration.h"
#include "test_support.h"
#include "views/station/analysiswindows.h"
#include "views/station/datatable.h"
#include "views/station/modeltableform.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

const Names kAlongLine{"Q1", "Q2", "Q25", "Q3", "Q4", "Q5"};

class LineOrderCommands : public test::MainFormTest {
public:  // the cases of the table call the helpers
    void SetUp() override {
        MainFormTest::SetUp();
        RegisterModellingEngine();
        for (const char* name : {"five_positions.qlf", "q25_at_250.qlf"})
            fs::copy_file(test::dataPath(std::string("section/") + name), path(name), fs::copy_options::overwrite_existing);
    }
    void openData(const std::string& name) {
        dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path(name)), 1});
        form->action("Opendatafile1")->trigger();
        QCoreApplication::processEvents();
    }
    // The five stations, then Q25 added to them.
    void openProject() {
        TMainForm& f = makeForm();
        f.resize(1280, 900);
        f.show();
        openData("five_positions.qlf");
        dialogs.yesNoAnswers.push_back(true);  // "Add data in existing project"
        openData("q25_at_250.qlf");
        ASSERT_TRUE(project.profile.lines.empty());
        Names names;
        for (const StationData& s : project.profile.lineStations) names.push_back(s.name);
        ASSERT_EQ(names, (Names{"Q1", "Q2", "Q3", "Q4", "Q5", "Q25"}));
        EXPECT_DOUBLE_EQ(station("Q25").linePos, 250.0);
    }
    int indexOf(const std::string& name) const {
        const StationArray& line = project.profile.lineStations;
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i].name == name) return static_cast<int>(i);
        return -1;
    }
    StationData& station(const std::string& name) { return project.profile.lineStations[static_cast<size_t>(indexOf(name))]; }
    std::string currentName() const {
        const int cs = project.currentStation;
        return cs >= 0 && cs < static_cast<int>(project.profile.lineStations.size())
                   ? project.profile.lineStations[static_cast<size_t>(cs)].name
                   : "";
    }
    void goTo(const std::string& name) {
        GotoStation(project, form->displayState(), indexOf(name), false);
        ASSERT_EQ(currentName(), name);
    }
    // The stations visited by pressing `step` seven times from Q1, then `back` seven times.
    Names walk(const std::function<void()>& step, const std::function<void()>& back) {
        goTo("Q1");
        Names visited{currentName()};
        for (auto* press : {&step, &back})
            for (int i = 0; i < 7; ++i) {
                (*press)();
                QCoreApplication::processEvents();
                visited.push_back(currentName());
            }
        return visited;
    }
    // Stations whose model is now the model of `source` as it was copied.
    Names sameModelAs(const LayerModel& model, const std::string& source) {
        Names found;
        for (const std::string& name : kAlongLine)
            if (name != source && station(name).params == model.params && station(name).thickness == model.thickness)
                found.push_back(name);
        return found;
    }
    // Copies the model of Q1 with the Copy button, then pastes it at `at` with the Paste button
    // and the range item `item` ticked.
    Names paste(const char* item, const std::string& at) {
        goTo("Q1");
        const LayerModel copied = station("Q1").model();
        QTest::mouseClick(form->button("abcToolbarButton1"), Qt::LeftButton);
        goTo(at);
        form->action(item)->trigger();
        QTest::mouseClick(form->button("abcToolbarButton2"), Qt::LeftButton);
        QCoreApplication::processEvents();
        return sameModelAs(copied, "Q1");
    }
    // "Lock >>>" over the first resistivity cell of the model table at `at`: the stations whose
    // first resistivity is now fixed.
    Names lockToEnd(const std::string& at) {
        goTo(at);
        auto* grid = form->findChild<TDataTable*>();
        EXPECT_NE(grid, nullptr);
        if (grid == nullptr) return {};
        dialogs.popupAnswers = {"Lock >>>"};
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->cellRect(1, 1).center() - grid->viewport()->geometry().topLeft());
        Names fixed;
        for (const std::string& name : kAlongLine)
            if (!station(name).paramFixed[0].empty() && station(name).paramFixed[0][0]) fixed.push_back(name);
        return fixed;
    }
    std::function<void()> click(QAbstractButton* b) {
        EXPECT_NE(b, nullptr);
        return [b] {
            if (b != nullptr) QTest::mouseClick(b, Qt::LeftButton);
        };
    }
    // The model table's arrows, or the caption arrows of the first profile window.
    Names tableArrows() {
        auto* table = form->findChild<TableFormContent*>();
        EXPECT_NE(table, nullptr);
        if (table == nullptr) return {};
        return walk(click(table->findChild<QToolButton*>("CaptionButton1")), click(table->findChild<QToolButton*>("CaptionButton2")));
    }
    Names captionArrows() {
        EXPECT_FALSE(plotWindows.empty());
        if (plotWindows.empty()) return {};
        TThreeWindow* w = plotWindows[0];
        return walk(click(w->findChild<QToolButton*>("mxCaptionBarButtons1Buttons1")),
                    click(w->findChild<QToolButton*>("mxCaptionBarButtons1Buttons2")));
    }
    // ">" and "<" of "Layers summarization", opened from the model table's menu.
    Names summarySteps() {
        auto* table = form->findChild<TableFormContent*>();
        EXPECT_NE(table, nullptr);
        if (table == nullptr || table->action("Refoc1") == nullptr) return {};
        Names visited;
        bool opened = false;
        goTo("Q1");
        dialogs.onExec = [&](QDialog* d) {
            if (opened) return 0;
            opened = true;
            auto* w = dynamic_cast<TRefocForm*>(d);
            EXPECT_NE(w, nullptr);
            if (w != nullptr) visited = walk(click(w->abcPicBtn4), click(w->abcPicBtn3));
            return 0;
        };
        table->action("Refoc1")->trigger();
        dialogs.onExec = nullptr;
        EXPECT_TRUE(opened);
        return visited;
    }
    // The numbers of the first column of every line of a saved file after the first `skip`.
    std::vector<double> firstColumn(const std::string& file, int skip) {
        std::ifstream in(file);
        std::string text;
        std::vector<double> values;
        for (int n = 0; std::getline(in, text); ++n) {
            if (n < skip) continue;
            std::istringstream row(text);
            double v = 0;
            if (row >> v) values.push_back(v);
        }
        return values;
    }
    std::string file(const std::string& name) const { return path(name); }
    // "Save data" with the file type of `filterIndex`.
    void save(const std::string& name, int filterIndex) {
        dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path(name)), filterIndex});
        form->action("Savefile1")->trigger();
        ASSERT_TRUE(fs::exists(path(name)));
    }
    // The positions of the stations in the order a file lists them, as station names.
    Names byPosition(const std::vector<double>& positions) {
        Names names;
        for (double x : positions) {
            std::string name = "?";
            for (const StationData& s : project.profile.lineStations)
                if (std::abs(s.linePos - x) < 1e-9) name = s.name;
            names.push_back(name);
        }
        return names;
    }
};

Names reversed(Names n) {
    std::reverse(n.begin(), n.end());
    return n;
}

// There and back along the line: seven presses each way from Q1 stop at either end.
Names thereAndBack() {
    Names n = kAlongLine;
    n.push_back("Q5");
    n.push_back("Q5");
    n.push_back("Q4");
    for (const std::string& s : reversed({"Q1", "Q2", "Q25", "Q3"})) n.push_back(s);
    n.push_back("Q1");
    n.push_back("Q1");
    return n;
}

TEST_F(LineOrderCommands, EveryCommandGoesAlongTheLine) {
    struct Case {
        const char* command;
        std::function<Names(LineOrderCommands&)> run;
        Names reached;
    };
    const Case cases[] = {
        {"Paste To end at Q3", [](LineOrderCommands& t) { return t.paste("MenuItem2", "Q3"); }, {"Q3", "Q4", "Q5"}},
        {"Paste To end at Q25", [](LineOrderCommands& t) { return t.paste("MenuItem2", "Q25"); }, {"Q25", "Q3", "Q4", "Q5"}},
        {"Paste To start at Q3", [](LineOrderCommands& t) { return t.paste("MenuItem3", "Q3"); }, {"Q2", "Q25", "Q3"}},
        {"Lock >>> at Q25", [](LineOrderCommands& t) { return t.lockToEnd("Q25"); }, {"Q25", "Q3", "Q4", "Q5"}},
        {"Model table arrows", [](LineOrderCommands& t) { return t.tableArrows(); }, thereAndBack()},
        {"Profile window caption arrows", [](LineOrderCommands& t) { return t.captionArrows(); }, thereAndBack()},
        {"Layers summarization < >", [](LineOrderCommands& t) { return t.summarySteps(); }, thereAndBack()},
        {"XYZ model files: .bln vertices",
         [](LineOrderCommands& t) {
             t.save("section.dat", 3);
             return t.byPosition(t.firstColumn(t.file("section.bln"), 1));
         },
         {"Q1", "Q2", "Q25", "Q3", "Q4", "Q5", "Q5", "Q5", "Q1", "Q1"}},
        {"Model in columns",
         [](LineOrderCommands& t) {
             t.save("columns.dat", 6);
             return t.byPosition(t.firstColumn(t.file("columns.dat"), 1));
         },
         kAlongLine},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        openProject();
        if (HasFatalFailure()) return;
        EXPECT_EQ(c.run(*this), c.reached);
    }
}

}  // namespace
}  // namespace quor
