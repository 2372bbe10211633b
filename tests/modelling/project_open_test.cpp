// Opening project files with the real forward engine: a failure at any point after the read
// (electrode geometry, first computation) leaves the loaded project, the settings, the lines,
// the undo record and the engine's geometry as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/files/opendata.h"
#include "core/files/projectstream.h"
#include "core/project/engine.h"
#include "core/project/forwardstate.h"
#include "core/project/lines.h"
#include "core/settings/headless_host.h"
#include "core/settings/settings.h"
#include "modelling/engine_registration.h"
#include "test_support.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

class ProjectOpen : public ::testing::Test {
protected:
    void SetUp() override {
        saved = CaptureSettings();
        RestoreDefaultSettings();
        project = po{};
        inversionRunning = false;
        RegisterModellingEngine();
        dir = test::scratchDir("quor_project_open");
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        RegisterModellingEngine();
        project = po{};
        ApplySettings(saved);
        fs::remove_all(dir);
    }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string file = (dir / name).string();
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    // A loaded project with a line chosen, undo steps and a setting of its own.
    void loadProject() {
        ASSERT_TRUE(OpenDataFile(0, test::dataPath("open/two_lines.qlf")));
        SelectLine(1, false);
        project.undoRecord.cursor = 17;
        project.undoRecord.useCounters[3] = 5;
        maxiter = 33;
    }
    struct State {
        std::string stream;
        SettingsSnapshot settings;
        int32_t currentLine, currentStation, undoCursor;
        arofdoubleM factors;
    };
    State state() {
        return {ProjectStreamBytes(project, true), CaptureSettings(), project.profile.currentLine,
                project.currentStation, project.undoRecord.cursor, geomFactors};
    }
    void expectUnchanged(const State& before) {
        const State after = state();
        EXPECT_EQ(after.stream, before.stream);  // the whole project as the file would hold it
        EXPECT_TRUE(after.settings == before.settings);
        EXPECT_EQ(after.currentLine, before.currentLine);
        EXPECT_EQ(after.currentStation, before.currentStation);
        EXPECT_EQ(after.undoCursor, before.undoCursor);
        EXPECT_EQ(project.undoRecord.useCounters[3], 5);
        EXPECT_EQ(after.factors, before.factors);
        EXPECT_TRUE(geometryPrepared);
    }

    SettingsSnapshot saved;
    ScopedHeadlessHost scoped;
    HeadlessHost& host = scoped.get();
    fs::path dir;
};

TEST_F(ProjectOpen, SavedEmptyProjectOpensAgain) {
    const std::string bytes = ProjectStreamBytes(project, true);
    const std::string file = write("empty.qlp", bytes);
    std::string error;
    po state;
    EXPECT_EQ(ReadProjectStreamBytes(bytes, state, error), StreamReadResult::Ok) << error;
    EXPECT_TRUE(state.profile.stations.empty());
    EXPECT_TRUE(state.profile.sp.empty());

    // Over a loaded project, through the open routine: the empty project replaces it.
    loadProject();
    EXPECT_TRUE(OpenDataFile(0, file)) << (host.messages.empty() ? "" : host.messages[0]);
    EXPECT_TRUE(project.profile.stations.empty());
    EXPECT_TRUE(project.profile.lineStations.empty());
    EXPECT_EQ(maxiter, 50);  // the settings saved with the empty project
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ProjectOpen, StreamWithAShortHeaderRowFailsAndKeepsTheLoadedProject) {
    loadProject();
    // The same project with array code 1 and no dipole length in its header row.
    const arofdoubleM header = project.profile.frequencies;
    project.profile.frequencies = {0, 1};
    maxiter = 12;
    const std::string file = write("short_header.qlp", ProjectStreamBytes(project, true));
    project.profile.frequencies = header;
    maxiter = 33;
    const State before = state();

    std::string error;
    po scratch = project;
    EXPECT_FALSE(OpenProject(file, scratch, false, error));  // no exception escapes
    EXPECT_NE(error.find("Error in project file"), std::string::npos) << error;
    expectUnchanged(before);

    host.messages.clear();
    EXPECT_FALSE(OpenDataFile(0, file));
    EXPECT_EQ(host.messages, (std::vector<std::string>{"Error in data file"}));
    expectUnchanged(before);
    EXPECT_FALSE(ProjectBusy());
}

// A computation that fails after a successful read ends as a failed open.
TEST_F(ProjectOpen, FailureOfTheFirstComputationIsAFailedOpen) {
    loadProject();
    const std::string file = write("good.qlp", ProjectStreamBytes(project, true));
    ASSERT_TRUE(OpenDataFile(0, test::dataPath("open/four_stations.qlf")));
    SelectLine(0, false);
    project.undoRecord.cursor = 17;
    project.undoRecord.useCounters[3] = 5;
    const State before = state();
    engine().computeStation = [](StationData&, bool, bool) { throw std::runtime_error("no response"); };
    for (const std::string& f : {file, test::dataPath("open/one_station.qlf")}) {
        SCOPED_TRACE(f);
        host.messages.clear();
        EXPECT_FALSE(OpenDataFile(0, f));
        EXPECT_EQ(host.messages, (std::vector<std::string>{"Error in data file"}));
        expectUnchanged(before);
    }
}

}  // namespace
}  // namespace quor
