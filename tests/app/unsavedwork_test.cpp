// Unsaved work: closing the main window or opening another file over a changed project asks
// "Save changes?"; a termination signal writes the autosave file instead.
#include <QMdiArea>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>

#include "app/signals.h"
#include "app/views/shelledits.h"
#include "core/files/projectstream.h"
#include "core/project/dataconfig.h"
#include "mainform_fixture.h"
#include "modelling/engine_registration.h"
#include "test_support.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

class UnsavedWork : public test::MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        RegisterModellingEngine();
        fs::copy_file(test::dataPath("open/four_stations.qlf"), path("line.qlf"));
        fs::copy_file(test::dataPath("open/one_station.qlf"), path("other.qlf"));
    }
    void TearDown() override {
        boreholes.clear();
        MainFormTest::TearDown();
    }
    // A shown main window with line.qlf opened through "Open data".
    TMainForm& openedForm() {
        form.reset();
        TMainForm& f = makeForm();
        f.show();
        dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path("line.qlf")), 1});
        f.runCommand("abcToolbarButton10");
        EXPECT_EQ(project.profile.fileName, path("line.qlf"));
        EXPECT_TRUE(f.plotWindowOpen());
        dialogs.calls.clear();
        return f;
    }
    double firstValue() const { return project.profile.lineStations[0].params[0][0]; }
    // A view's edit of the first layer of station 0, through the edit route.
    void editModel() {
        arofdoubleM values = project.profile.lineStations[0].params[0];
        ASSERT_FALSE(values.empty());
        values[0] = 2 * values[0] + 1;
        shellEdits().applyLayerEdit(0, 0, EditMode::WChangeParam, 0, values);
        ASSERT_EQ(firstValue(), values[0]);
    }
    int questions() const { return static_cast<int>(dialogs.kinds().count("yesNoCancel")); }
    // The .qlp files in the folder.
    std::vector<std::string> projectFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path().toStdString()))
            if (e.path().extension() == ".qlp") names.push_back(e.path().filename().string());
        return names;
    }
};

enum class Route { Exit, CloseBox, OpenAnother };

const char* routeName(Route r) {
    switch (r) {
        case Route::Exit: return "Exit";
        case Route::CloseBox: return "close box";
        case Route::OpenAnother: return "open another file";
    }
    return "";
}

// Runs the route; true when the project went (the window closed or the other file replaced it).
bool runRoute(TMainForm& f, Route r, const std::string& other) {
    switch (r) {
        case Route::Exit:
            f.runCommand("Exit1");
            return !f.isVisible();
        case Route::CloseBox:
            f.windowHandle()->close();
            return !f.isVisible();
        case Route::OpenAnother:
            f.runCommand("abcToolbarButton10");
            return project.profile.fileName == other;
    }
    return false;
}

constexpr Route allRoutes[] = {Route::Exit, Route::CloseBox, Route::OpenAnother};

TEST_F(UnsavedWork, AnUnchangedProjectGoesWithoutAQuestion) {
    for (Route r : allRoutes) {
        SCOPED_TRACE(routeName(r));
        TMainForm& f = openedForm();
        EXPECT_FALSE(f.projectChanged());
        if (r == Route::OpenAnother) dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path("other.qlf")), 1});
        EXPECT_TRUE(runRoute(f, r, path("other.qlf")));
        EXPECT_EQ(questions(), 0);
    }
    EXPECT_TRUE(projectFiles().empty());
}

TEST_F(UnsavedWork, EveryKindOfChangeIsNoticedAndSavingAsProjectSettlesIt) {
    const std::pair<const char*, std::function<void(TMainForm&)>> edits[] = {
        {"a model", [this](TMainForm&) { editModel(); }},
        {"the data", [](TMainForm&) { project.profile.lineStations[1].observed[0][0][0] *= 1.5; }},
        {"the lines", [](TMainForm&) { project.profile.lines.emplace_back(); }},
        {"the boreholes", [](TMainForm&) { boreholes.emplace_back(); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        TMainForm& f = openedForm();
        edit(f);
        EXPECT_TRUE(f.projectChanged());
        // Saved as a project, nothing is left to lose.
        ASSERT_EQ(f.saveData(QString::fromStdString(path("kept.qlp")), 1), 1);
        EXPECT_FALSE(f.projectChanged());
        f.runCommand("Exit1");
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(questions(), 0);
        boreholes.clear();
    }
}

TEST_F(UnsavedWork, AChangedProjectAsksOnEveryRouteAndFollowsTheAnswer) {
    struct Answer {
        const char* name;
        YesNoCancel answer;
        bool saveChosen;  // Yes: a file is chosen in "Save data" (else its dialog is cancelled)
        bool goes;        // the project is closed or replaced
    };
    const Answer answers[] = {
        {"No", YesNoCancel::No, false, true},
        {"Cancel", YesNoCancel::Cancel, false, false},
        {"Yes, saved", YesNoCancel::Yes, true, true},
        {"Yes, then Cancel in Save data", YesNoCancel::Yes, false, false},
    };
    for (Route r : allRoutes) {
        for (const Answer& a : answers) {
            SCOPED_TRACE(std::string(routeName(r)) + ", " + a.name);
            for (const std::string& name : projectFiles()) fs::remove(path(name));
            TMainForm& f = openedForm();
            editModel();
            const double edited = firstValue();
            const size_t index = static_cast<size_t>(project.profile.lineStations[0].lineIndex);
            dialogs.yesNoCancelAnswers = {a.answer};
            if (r == Route::OpenAnother) dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path("other.qlf")), 1});
            if (a.saveChosen) dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path("saved.qlp")), 1});
            EXPECT_EQ(runRoute(f, r, path("other.qlf")), a.goes);
            ASSERT_EQ(questions(), 1);
            const auto& q = *std::find_if(dialogs.calls.begin(), dialogs.calls.end(),
                                          [](const auto& c) { return c.kind == "yesNoCancel"; });
            EXPECT_EQ(q.text, "Save changes?");
            EXPECT_EQ(q.caption, "QuorIP1D");
            EXPECT_EQ(dialogs.kinds().count("save"), a.answer == YesNoCancel::Yes ? 1 : 0);
            EXPECT_EQ(projectFiles(), a.saveChosen ? std::vector<std::string>{"saved.qlp"} : std::vector<std::string>{});
            if (a.saveChosen) {
                // The saved file holds the changed model.
                po saved;
                std::string error;
                ASSERT_EQ(ReadProjectStream(path("saved.qlp"), saved, error), StreamReadResult::Ok) << error;
                ASSERT_LT(index, saved.profile.stations.size());
                EXPECT_EQ(saved.profile.stations[index].params[0][0], edited);
            }
            if (!a.goes) {
                // Everything stays: the window, the file, the changed model, and the question
                // comes again next time.
                EXPECT_TRUE(f.isVisible());
                EXPECT_EQ(project.profile.fileName, path("line.qlf"));
                EXPECT_EQ(firstValue(), edited);
                EXPECT_TRUE(f.projectChanged());
            }
        }
    }
}

TEST_F(UnsavedWork, SavingOnTheQuestionOffersTheDataFileAsAProject) {
    TMainForm& f = openedForm();
    editModel();
    dialogs.yesNoCancelAnswers = {YesNoCancel::Yes};
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path("line")), 1});
    f.runCommand("Exit1");
    EXPECT_FALSE(f.isVisible());
    const auto save = std::find_if(dialogs.calls.begin(), dialogs.calls.end(), [](const auto& c) { return c.kind == "save"; });
    ASSERT_NE(save, dialogs.calls.end());
    // The scripted dialog records the name offered in place of the folder.
    EXPECT_EQ(save->extra.toStdString(), path("line.qlp"));
    EXPECT_EQ(projectFiles(), std::vector<std::string>{"line.qlp"});
}

TEST_F(UnsavedWork, ClearingTheSettingsAsksAboutAChangedProjectFirst) {
    struct Answer {
        const char* name;
        bool changed;
        YesNoCancel answer;
        bool saveChosen;
        bool ends;  // the settings are cleared and the program ends
    };
    const Answer answers[] = {
        {"unchanged", false, YesNoCancel::Cancel, false, true},
        {"No", true, YesNoCancel::No, false, true},
        {"Cancel", true, YesNoCancel::Cancel, false, false},
        {"Yes, saved", true, YesNoCancel::Yes, true, true},
        {"Yes, then Cancel in Save data", true, YesNoCancel::Yes, false, false},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.name);
        for (const std::string& name : projectFiles()) fs::remove(path(name));
        TMainForm& f = openedForm();
        if (a.changed) editModel();
        const double edited = firstValue();
        ASSERT_TRUE(SaveProgramSettings());
        quits = 0;
        dialogs.yesNoCancelAnswers = {a.answer};
        if (a.saveChosen) dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path("saved.qlp")), 1});
        f.runCommand("ErrorClearsettings1");
        EXPECT_EQ(questions(), a.changed ? 1 : 0);
        EXPECT_EQ(quits, a.ends ? 1 : 0);
        EXPECT_EQ(fs::exists(settingsPath()), !a.ends);
        EXPECT_EQ(projectFiles(), a.saveChosen ? std::vector<std::string>{"saved.qlp"} : std::vector<std::string>{});
        if (!a.ends) {
            EXPECT_EQ(firstValue(), edited);
            EXPECT_TRUE(f.projectChanged());
            EXPECT_EQ(dialogs.calls.back().kind, a.answer == YesNoCancel::Yes ? "save" : "yesNoCancel");
        } else {
            EXPECT_EQ(dialogs.calls.back().text, "Reload software");
        }
        IniFile::suppressAllWrites(false);
    }
}

TEST_F(UnsavedWork, ATerminationSignalWritesChangedWorkToTheAutosaveFile) {
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed);
        TMainForm& f = openedForm();
        closeOnTerminationSignals(&f);
        if (changed) editModel();
        const double edited = firstValue();
        const size_t index = static_cast<size_t>(project.profile.lineStations[0].lineIndex);
        isautosaving = false;  // the setting does not matter here
        ASSERT_EQ(std::raise(SIGTERM), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 5000));
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        EXPECT_EQ(questions(), 0);  // nobody is there to answer
        const std::string autosaved = path("lineTemp.qlp");
        ASSERT_EQ(fs::exists(autosaved), changed);
        if (changed) {
            po saved;
            std::string error;
            ASSERT_EQ(ReadProjectStream(autosaved, saved, error), StreamReadResult::Ok) << error;
            ASSERT_LT(index, saved.profile.stations.size());
            EXPECT_EQ(saved.profile.stations[index].params[0][0], edited);
        }
        // The settings were written as on every orderly close.
        EXPECT_TRUE(fs::exists(settingsPath()));
    }
}

// A termination signal while a close asks "Save changes?" (or while the "Save data" dialog of
// its Yes is up) leaves nobody to answer: the question goes, the changed work goes to the
// autosave file and the window closes all the same.
TEST_F(UnsavedWork, ATerminationSignalDuringTheQuestionOfACloseEndsWithTheAutosaveFile) {
    struct Case {
        const char* name;
        Route route;
        bool yes;  // "Save changes?" is answered Yes and the signal comes in "Save data"
    };
    const Case cases[] = {
        {"Exit, the question", Route::Exit, false},
        {"close box, the question", Route::CloseBox, false},
        {"close box, Save data", Route::CloseBox, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path("lineTemp.qlp"));
        TMainForm& f = openedForm();
        editModel();
        const double edited = firstValue();
        const size_t index = static_cast<size_t>(project.profile.lineStations[0].lineIndex);
        const QString askedIn = c.yes ? "save" : "yesNoCancel";
        if (c.yes) dialogs.yesNoCancelAnswers = {YesNoCancel::Yes};
        int signalled = 0;
        // What the signal does, answered as a dismissed box answers (cancel).
        dialogs.whileAsked = [&](const test::ScriptedDialogs::Call& call) {
            if (call.kind != askedIn) return;
            ++signalled;
            f.closeUnattended();
        };
        runRoute(f, c.route, "");
        dialogs.whileAsked = nullptr;
        ASSERT_EQ(signalled, 1);
        EXPECT_FALSE(f.isVisible());
        po saved;
        std::string error;
        ASSERT_EQ(ReadProjectStream(path("lineTemp.qlp"), saved, error), StreamReadResult::Ok) << error;
        ASSERT_LT(index, saved.profile.stations.size());
        EXPECT_EQ(saved.profile.stations[index].params[0][0], edited);
        EXPECT_TRUE(fs::exists(settingsPath()));
        EXPECT_EQ(questions(), 1);
        // The program ends as on every signal.
        EXPECT_TRUE(QTest::qWaitFor([&] { return quits > 0; }, 5000));
        quits = 0;
    }
}

// Data added to the loaded project make a project that is saved nowhere: Exit asks first, and a
// termination signal writes it to the autosave file.
TEST_F(UnsavedWork, AddedDataMakeAChangedProject) {
    auto addOther = [this](TMainForm& f) {
        dialogs.yesNoAnswers = {true};  // "add to the project?"
        dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path("other.qlf")), 1});
        f.runCommand("abcToolbarButton10");
        dialogs.yesNoAnswers.clear();
        ASSERT_EQ(project.profile.stations.size(), 5u);
        EXPECT_EQ(project.profile.fileName, path("line.qlf"));
        EXPECT_TRUE(f.projectChanged());
    };
    {
        TMainForm& f = openedForm();
        addOther(f);
        dialogs.calls.clear();
        dialogs.yesNoCancelAnswers = {YesNoCancel::Cancel};
        f.runCommand("Exit1");
        EXPECT_EQ(questions(), 1);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(project.profile.stations.size(), 5u);
    }
    {
        TMainForm& f = openedForm();
        addOther(f);
        closeOnTerminationSignals(&f);
        ASSERT_EQ(std::raise(SIGTERM), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 5000));
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        po saved;
        std::string error;
        ASSERT_EQ(ReadProjectStream(path("lineTemp.qlp"), saved, error), StreamReadResult::Ok) << error;
        EXPECT_EQ(saved.profile.stations.size(), 5u);
    }
}

}  // namespace
}  // namespace quor
