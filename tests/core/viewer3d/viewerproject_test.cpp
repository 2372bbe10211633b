// Viewer project files (".prj"): writing, reading, moved projects and missing result files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "core/settings/headless_host.h"
#include "core/viewer3d/sections3d.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

// Golden project files and sample result files; several tests compare a saved project byte for
// byte with files here, so any change to the written form needs these files changed with it.
const fs::path kData = fs::path(QUOR_TEST_DATA_DIR) / "viewer3d";

// Reads in binary mode so that "\r\n" line ends reach the caller unchanged; the byte comparisons
// and the "\r\n" searches below depend on that.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A result file of two grid columns from x0 to x1, without line ends of its own.
std::string ResultFile(double x0, double x1, double value) {
    // The x line holds three nodes, x0, the midpoint and x1, each printed by std::to_string with
    // six decimals: ResultFile(0, 500, 10) gives "0.000000 250.000000 500.000000". With the depths
    // 0, 10 and 20 that makes two columns by two rows, the four cells checked later, and x1 is the
    // end a project entry without a line-ends line falls back to.
    const std::string v = std::to_string(value);
    return "Inversion result\nmodel\n1 2 3 0\n" + std::to_string(x0) + " " + std::to_string((x0 + x1) / 2) + " " +
           std::to_string(x1) + "\n0 10 20\nnot read\n" + v + " " + v + "\n" + v + " " + v + "\n";
}

// Only the visible flag, the name and the line ends are set, which is all a save needs; such an
// entry has no grid, so the tests never open one as a loaded section.
fdata Entry(const std::string& fileName, arofcomplexM vertices) {
    fdata s;
    s.visible = true;
    s.fileName = fileName;
    s.vertices = std::move(vertices);
    return s;
}

// The tests treat index n of sections as grid row n, so index 0 is never a row, row 1 is
// sections[1] and loaded entries start at sections[2].
class ViewerProject : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name joins the process id and the test name, so each test and each concurrent
        // run gets its own files.
        dir_ = fs::path(::testing::TempDir()) / ("viewerproject_" + std::to_string(::getpid()) + "_" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        // Installed before any call so that OpenViewerProject's messages collect in
        // host_.messages; TearDown removes it again before host_ goes away with the fixture.
        setHost(&host_);
    }
    void TearDown() override {
        setHost(nullptr);
        fs::remove_all(dir_);
    }
    // Binary mode writes the "\r\n" in the text as is; the returned full path is what the tests
    // hand to the open and save calls.
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    // The golden project moved into the test folder together with its three result files.
    std::string MovedProject() {
        // The golden project names north.q2d, south.q2d and east.q2d; putting result files of
        // those names beside the copy lets the open find all three in the project's folder. The
        // ranges 0..500, 0..250 and 0..300 give each file its own last x node.
        Write("north.q2d", ResultFile(0, 500, 10));
        Write("south.q2d", ResultFile(0, 250, 20));
        Write("east.q2d", ResultFile(0, 300, 30));
        return Write("three.prj", ReadAll(kData / "three.prj"));
    }
    // A viewer whose first row holds a section far from the golden project's ones.
    void WithRowOne(SectionViewerState& state) {
        // Row 1 lies at -5000, far from every golden section, so it never hides one of them and it
        // sets the minimum of the extents.
        state.sections.push_back(Entry("first.q2d", {{-5000, -5000}, {-4000, -5000}}));
        // The callback is kept in state and captures state by reference; it stores the grid rows,
        // counts the calls and records how many sections existed at the call, so a test can check
        // that the refresh comes once and only after the loaded sections are in place.
        state.afterProjectOpen = [this, &state](const std::vector<SectionGridRow>& rows) {
            rows_ = rows;
            ++refreshes_;
            sectionsAtRefresh_ = state.sections.size();
        };
    }
    fs::path dir_;
    HeadlessHost host_;
    // Rows from the latest refresh; cleared or overwritten per case by the tests that loop.
    std::vector<SectionGridRow> rows_;
    int refreshes_ = 0;
    // Equals state.sections.size() at the moment of the last refresh.
    size_t sectionsAtRefresh_ = 0;
};

TEST_F(ViewerProject, SaveWritesEveryLoadedRowInTheGoldenForm) {
    // Row 1 is a loaded section like any other: it is written first.
    SectionViewerState state;
    // A Windows path, a POSIX path and a bare name all go through the same save; what each turns
    // into is fixed only by the golden file.
    state.sections.push_back(Entry("C:\\Surveys\\North line\\north.q2d", {{1000, 2000}, {1500, 2000}}));  // row 1
    state.sections.push_back(Entry("/data/old/south.q2d", {{-250.5, 0}, {0.125, 12.75}}));
    state.sections.push_back(Entry("east.q2d", {{0, 0}, {0, 300}}));
    state.parameterIndex = 1;
    state.viewZoom = 42;
    state.viewRotation = 345;
    state.viewElevation = 348;
    const fs::path file = dir_ / "saved.prj";
    ASSERT_TRUE(SaveViewerProject(state, file.string()));
    EXPECT_EQ(ReadAll(file), ReadAll(kData / "three.prj"));
    // The same sections from row 2 on, after a blank row 1, and with the first row's section read
    // back into row 2 as well: the same file.
    state.sections.insert(state.sections.begin() + 1, fdata{});
    ASSERT_TRUE(SaveViewerProject(state, file.string()));
    EXPECT_EQ(ReadAll(file), ReadAll(kData / "three.prj"));
    // Row 1 now holds the same section as row 2, and the expected bytes are still those of three
    // entries, so the copy in row 1 adds no entry.
    state.sections[1] = state.sections[2];
    ASSERT_TRUE(SaveViewerProject(state, file.string()));
    EXPECT_EQ(ReadAll(file), ReadAll(kData / "three.prj"));

    // A blank row 1 only: -1 and no entries; a fresh viewer (no row at all) writes the same.
    state.sections.resize(2);
    state.sections[1] = fdata{};
    state.parameterIndex = 0;
    state.viewZoom = 20, state.viewRotation = 360, state.viewElevation = 360;
    ASSERT_TRUE(SaveViewerProject(state, file.string()));
    EXPECT_EQ(ReadAll(file), ReadAll(kData / "none.prj"));
    ASSERT_TRUE(SaveViewerProject(SectionViewerState{}, file.string()));
    EXPECT_EQ(ReadAll(file), ReadAll(kData / "none.prj"));
}

// A viewer that holds only the section loaded into row 1 (by a right click or from the command
// line) keeps it: one entry, which a fresh viewer reads back into row 2.
TEST_F(ViewerProject, OnlyRowOneIsSavedAndReopens) {
    Write("lineA.q2d", ResultFile(0, 500, 10));
    SectionViewerState state;
    state.sections.resize(2);
    fdata read;
    bool twoBlocks = false;
    ASSERT_TRUE(ReadSectionFile((dir_ / "lineA.q2d").string(), read, twoBlocks));
    state.sections[1] = std::move(read);
    // The section has to be in state before BuildSectionPoints, which takes its row index; the
    // line ends are then set afterwards by hand.
    BuildSectionPoints(state, 1);
    state.sections[1].vertices = {{10, 20}, {510, 20}};
    const std::string name = (dir_ / "one.prj").string();
    ASSERT_TRUE(SaveViewerProject(state, name));
    // The count line holds the number of entries minus one, so the single entry is written after a
    // 0.
    EXPECT_NE(ReadAll(name).find("\r\n0\r\nlineA.q2d\r\n"), std::string::npos) << ReadAll(name);
    SectionViewerState reread;
    ASSERT_TRUE(OpenViewerProject(reread, name));
    EXPECT_TRUE(host_.messages.empty());
    // A fresh viewer gets a blank row 1, so the one entry read back lands in row 2 and the size is
    // 3.
    ASSERT_EQ(reread.sections.size(), 3u);
    EXPECT_TRUE(reread.sections[1].fileName.empty());
    EXPECT_EQ(reread.sections[2].fileName, (dir_ / "lineA.q2d").string());
    EXPECT_EQ(reread.sections[2].vertices, (arofcomplexM{{10, 20}, {510, 20}}));
    EXPECT_TRUE(reread.sections[2].visible);
}

// An entry written by name means the file beside the project, also when the working folder
// holds another file of that name; a full path is taken as written; an entry found nowhere else
// still comes from the project's folder by its name.
TEST_F(ViewerProject, EntriesByNameComeFromBesideTheProjectBeforeTheWorkingFolder) {
    fs::create_directories(dir_ / "survey" / "sub");
    fs::create_directories(dir_ / "work" / "sub");
    fs::create_directories(dir_ / "elsewhere");
    Write("survey/lineB.q2d", ResultFile(0, 500, 10));
    Write("survey/sub/lineC.q2d", ResultFile(0, 300, 30));
    Write("survey/lineD.q2d", ResultFile(0, 100, 40));
    Write("work/lineB.q2d", ResultFile(0, 50, 99));  // another survey's file of the same name
    Write("work/sub/lineC.q2d", ResultFile(0, 60, 99));
    Write("work/lineE.q2d", ResultFile(0, 70, 50));  // only in the working folder
    Write("elsewhere/lineF.q2d", ResultFile(0, 80, 60));
    // Count 4 means five entries: a bare name, a relative path, a missing full path, a name only
    // the working folder has and an existing full path.
    const std::string project = Write("survey/p.prj", "\r\n\r\n0\r\n20 360 360\r\n4\r\nlineB.q2d\r\n\r\nsub/lineC.q2d\r\n\r\n"
                                                      "/gone/lineD.q2d\r\n\r\nlineE.q2d\r\n\r\n" +
                                                          (dir_ / "elsewhere" / "lineF.q2d").string() + "\r\n\r\n");
    const fs::path before = fs::current_path();
    fs::current_path(dir_ / "work");
    SectionViewerState state;
    const bool opened = OpenViewerProject(state, project);
    // The working folder is restored before any ASSERT can return from the test, so a failure here
    // does not leave later tests in the wrong folder.
    fs::current_path(before);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(host_.messages.empty());
    // Index 0, the blank row 1 and the five entries in rows 2 to 6.
    ASSERT_EQ(state.sections.size(), 7u);
    EXPECT_EQ(state.sections[2].fileName, (dir_ / "survey" / "lineB.q2d").string());
    // The survey copy ends at 500 and the working-folder copy at 50, so this shows which of the
    // two same-named files was read.
    EXPECT_EQ(state.sections[2].xNodes.back(), 500.0);
    EXPECT_EQ(state.sections[3].fileName, (dir_ / "survey" / "sub" / "lineC.q2d").string());
    // The full path does not exist, so the entry is taken by its name from the project's folder.
    EXPECT_EQ(state.sections[4].fileName, (dir_ / "survey" / "lineD.q2d").string());
    EXPECT_EQ(state.sections[5].fileName, (dir_ / "work" / "lineE.q2d").string());
    EXPECT_EQ(state.sections[6].fileName, (dir_ / "elsewhere" / "lineF.q2d").string());
}

TEST_F(ViewerProject, MovedProjectLoadsItsResultFilesFromItsFolder) {
    const std::string crlf = MovedProject();
    std::string lf = ReadAll(crlf);
    // Removes every '\r', giving the same project with bare "\n" line ends; both forms must load
    // alike.
    for (size_t at; (at = lf.find('\r')) != std::string::npos;) lf.erase(at, 1);
    const std::string lfOnly = Write("lf.prj", lf);
    for (const std::string& project : {crlf, lfOnly}) {
        SectionViewerState state;
        WithRowOne(state);
        // Rows 2 to 5 are dropped by the open; the three loaded entries take rows 2 to 4, so the
        // size becomes 5.
        state.sections.push_back(Entry("old row 2", {{0, 0}, {1, 1}}));  // replaced by the open
        state.sections.push_back(Entry("old row 3", {{0, 0}, {1, 1}}));
        state.sections.push_back(Entry("old row 4", {{0, 0}, {1, 1}}));
        state.sections.push_back(Entry("old row 5", {{0, 0}, {1, 1}}));
        state.parameterIndex = 1;
        rows_.clear();
        refreshes_ = 0;
        ASSERT_TRUE(OpenViewerProject(state, project)) << project;
        EXPECT_TRUE(host_.messages.empty()) << project;
        ASSERT_EQ(state.sections.size(), 5u) << project;
        EXPECT_EQ(state.sections[1].fileName, "first.q2d");  // row 1 kept
        EXPECT_EQ(state.sections[2].fileName, (dir_ / "north.q2d").string());
        EXPECT_EQ(state.sections[3].fileName, (dir_ / "south.q2d").string());
        EXPECT_EQ(state.sections[4].fileName, (dir_ / "east.q2d").string());
        EXPECT_EQ(state.sections[2].vertices, (arofcomplexM{{1000, 2000}, {1500, 2000}}));
        EXPECT_EQ(state.sections[3].vertices, (arofcomplexM{{-250.5, 0}, {0.125, 12.75}}));
        EXPECT_EQ(state.sections[4].vertices, (arofcomplexM{{0, 0}, {0, 300}}));
        EXPECT_EQ(state.viewZoom, 42);
        EXPECT_EQ(state.viewRotation, 345);
        EXPECT_EQ(state.viewElevation, 348);
        // The open sets parameterIndex to 0 whatever the file's third line holds; a failed open
        // leaves it alone, as UnusableProjectChangesNothing checks.
        EXPECT_EQ(state.parameterIndex, 0);  // line 3 is not applied
        for (size_t n = 2; n <= 4; ++n) {
            EXPECT_TRUE(state.sections[n].visible) << n;
            EXPECT_EQ(state.sections[n].cells.size(), 4u) << n;  // meshed along the new line ends
        }
        // East runs from (0, 0) to (0, 300), so its last x node, 300, is placed at y = 300.
        EXPECT_DOUBLE_EQ(state.sections[4].points.back().y, 300.0);
        // Index 0 is the x minimum, -5000 from row 1 alone; index 1 is 1500 from north's end and
        // index 3 is 2000 from its y, so row 1 is counted together with the loaded rows.
        EXPECT_EQ(state.extents[0], -5000.0);  // extents over rows 1..4
        EXPECT_EQ(state.extents[1], 1500.0);
        EXPECT_EQ(state.extents[3], 2000.0);
        // the refresh comes once, after the viewer holds the loaded sections
        EXPECT_EQ(refreshes_, 1);
        // Five sections at the refresh: index 0, row 1 and rows 2 to 4.
        EXPECT_EQ(sectionsAtRefresh_, 5u);
        ASSERT_EQ(rows_.size(), 3u);
        EXPECT_EQ(rows_[0].number, 2);
        EXPECT_EQ(rows_[0].name, "north.q2d");
        EXPECT_EQ(rows_[0].ends, (std::array<std::string, 4>{"1000", "2000", "1500", "2000"}));
        EXPECT_TRUE(rows_[0].checked);
        EXPECT_EQ(rows_[1].number, 3);
        EXPECT_EQ(rows_[1].name, "south.q2d");
        // Ends print with at most one decimal and no trailing zeros: 0.125 becomes "0.1" and 12.75
        // becomes "12.8".
        EXPECT_EQ(rows_[1].ends, (std::array<std::string, 4>{"-250.5", "0", "0.1", "12.8"}));  // no extra digit
        EXPECT_EQ(rows_[2].number, 4);
        EXPECT_EQ(rows_[2].name, "east.q2d");
    }
}

TEST_F(ViewerProject, FreshViewerLoadsFromRowTwoAndSavesEverything) {
    // A viewer with no row yet gets a blank first row: the loaded sections start at row 2, which
    // a save writes, so nothing loaded is lost on the next save.
    const std::string project = MovedProject();
    SectionViewerState state;
    ASSERT_TRUE(OpenViewerProject(state, project));
    ASSERT_EQ(state.sections.size(), 5u);
    EXPECT_TRUE(state.sections[1].fileName.empty());
    EXPECT_TRUE(state.sections[1].vertices.empty());
    // sections[2] holds the full path found at open; only its name part is compared.
    EXPECT_EQ(FileNamePart(state.sections[2].fileName), "north.q2d");

    const std::string again = (dir_ / "again.prj").string();
    // Saving the opened state and reopening it gives the same files and line ends, so nothing
    // loaded is lost by a save.
    ASSERT_TRUE(SaveViewerProject(state, again));
    SectionViewerState reread;
    ASSERT_TRUE(OpenViewerProject(reread, again));
    ASSERT_EQ(reread.sections.size(), 5u);
    for (size_t n = 2; n <= 4; ++n) {
        EXPECT_EQ(reread.sections[n].fileName, state.sections[n].fileName) << n;
        EXPECT_EQ(reread.sections[n].vertices, state.sections[n].vertices) << n;
    }
    EXPECT_EQ(reread.viewZoom, 42);
}

TEST_F(ViewerProject, OnlyRowOneLoadsNothing) {
    // none.prj has the count -1, so it names no entries at all.
    const std::string project = Write("none.prj", ReadAll(kData / "none.prj"));
    SectionViewerState state;
        WithRowOne(state);
    state.sections.push_back(Entry("old row 2", {{0, 0}, {1, 1}}));
    state.viewZoom = 77;
    ASSERT_TRUE(OpenViewerProject(state, project));
    // Row 2 is dropped and none take its place: the open replaces every row after row 1, even with
    // nothing to load.
    ASSERT_EQ(state.sections.size(), 2u);
    EXPECT_EQ(state.sections[1].fileName, "first.q2d");
    // The view numbers are still taken from the file: 20 replaces 77.
    EXPECT_EQ(state.viewZoom, 20);
    // The refresh still comes once, with an empty list of rows.
    EXPECT_EQ(refreshes_, 1);
    EXPECT_TRUE(rows_.empty());
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(ViewerProject, MissingResultFileGivesOneMessageAndTheOthersLoad) {
    const std::string project = MovedProject();
    fs::remove(dir_ / "south.q2d");
    Write("east.q2d", "not a result file\n");  // present but without a model: a data error
    Write("west.q2d", ResultFile(0, 100, 1));
    std::string text = ReadAll(project);
    // The five characters "\r\n2\r\n" are the count line; making it 3 lets the open read a fourth
    // entry.
    text.replace(text.find("\r\n2\r\n"), 5, "\r\n3\r\n");
    // The line ends use an exponent form; the expected vertices show that it reads as 1.
    text += "west.q2d\r\n 1.0E+0000 2 3 4\r\n";
    Write("three.prj", text);
    SectionViewerState state;
        WithRowOne(state);
    ASSERT_TRUE(OpenViewerProject(state, project));
    // One message for each failing entry, in file order: a missing file and a file without a model
    // are both reported, and neither one stops the open.
    EXPECT_EQ(host_.messages, (std::vector<std::string>{"File not found south.q2d", "Error in data file east.q2d"}));
    // The failing entries take no row, so west moves up to row 3 and the size is 4.
    ASSERT_EQ(state.sections.size(), 4u);
    EXPECT_EQ(FileNamePart(state.sections[2].fileName), "north.q2d");
    EXPECT_EQ(FileNamePart(state.sections[3].fileName), "west.q2d");
    EXPECT_EQ(state.sections[3].vertices, (arofcomplexM{{1, 2}, {3, 4}}));  // its own line-ends line
    ASSERT_EQ(rows_.size(), 2u);
    EXPECT_EQ(rows_[1].number, 3);
    EXPECT_EQ(rows_[1].name, "west.q2d");
}

TEST_F(ViewerProject, SectionLyingOnRowOneIsHidden) {
    const struct {
        const char* what;
        arofcomplexM rowOne;
        bool northShown;
    } cases[] = {
        {"both ends within 0.1", {{1000.05, 2000}, {1500, 1999.94}}, false},
        {"one end 0.2 away", {{1000.2, 2000}, {1500, 2000}}, true},
        {"reversed", {{1500, 2000}, {1000, 2000}}, true},
        {"row one without line ends", {}, true},
    };
    const std::string project = MovedProject();
    for (const auto& c : cases) {
        SectionViewerState state;
        WithRowOne(state);
        state.sections[1].vertices = c.rowOne;
        ASSERT_TRUE(OpenViewerProject(state, project)) << c.what;
        // A hidden section also comes with an unchecked grid row.
        EXPECT_EQ(state.sections[2].visible, c.northShown) << c.what;
        EXPECT_EQ(rows_[0].checked, c.northShown) << c.what;
        EXPECT_TRUE(state.sections[3].visible) << c.what;
    }
}

TEST_F(ViewerProject, UnusableProjectChangesNothing) {
    Write("north.q2d", ResultFile(0, 500, 10));
    const struct {
        const char* what;
        // The message names the project by its file name only, "gone.prj", not by its full path.
        std::string text;  // empty: no file at all
        std::string message;
    } cases[] = {
        {"no such file", "", "File not found gone.prj"},
        {"four lines", "\r\n\r\n0\r\n1 2 3\r\n", "Error in data file"},
        {"count not a number", "\r\n\r\n0\r\n1 2 3\r\ntwo\r\nnorth.q2d\r\n1 2 3 4\r\n", "Error in data file"},
        {"count not whole", "\r\n\r\n0\r\n1 2 3\r\n0.5\r\nnorth.q2d\r\n1 2 3 4\r\n", "Error in data file"},
        {"two view numbers", "\r\n\r\n0\r\n1 2\r\n0\r\nnorth.q2d\r\n1 2 3 4\r\n", "Error in data file"},
    };
    for (const auto& c : cases) {
        // An empty text means the project file is never written.
        const std::string name = c.text.empty() ? (dir_ / "gone.prj").string() : Write("bad.prj", c.text);
        SectionViewerState state;
        WithRowOne(state);
        // Every case checks that row 2, the zoom and the parameter survive and that no refresh
        // happens, so a failed open leaves the state as it was.
        state.sections.push_back(Entry("kept", {{0, 0}, {1, 1}}));
        state.viewZoom = 33;
        state.parameterIndex = 1;
        host_.messages.clear();
        refreshes_ = 0;
        EXPECT_FALSE(OpenViewerProject(state, name)) << c.what;
        EXPECT_EQ(host_.messages, std::vector<std::string>{c.message}) << c.what;
        ASSERT_EQ(state.sections.size(), 3u) << c.what;
        EXPECT_EQ(state.sections[2].fileName, "kept") << c.what;
        EXPECT_EQ(state.viewZoom, 33) << c.what;
        EXPECT_EQ(state.parameterIndex, 1) << c.what;
        EXPECT_EQ(refreshes_, 0) << c.what;
    }
}

TEST_F(ViewerProject, CountsLineEndsAndAnglesAsTheFileHasThem) {
    Write("north.q2d", ResultFile(0, 500, 10));
    Write("south.q2d", ResultFile(100, 250, 20));
    const struct {
        const char* what;
        std::string text;
        std::vector<arofcomplexM> vertices;  // of the loaded sections, rows 2 onward
        std::array<int32_t, 3> angles;  // an elevation of 3 looks up: it reads as level (360)
    } cases[] = {
        {"count beyond the entries: the file's end ends the loop",
         "\r\n\r\n0\r\n42 345 348\r\n99\r\nnorth.q2d\r\n1 2 3 4\r\n", {{{1, 2}, {3, 4}}}, {42, 345, 348}},
        {"count below the entries: the rest is not read",
         "\r\n\r\n0\r\n1 2 3\r\n0\r\nnorth.q2d\r\n1 2 3 4\r\nsouth.q2d\r\n5 6 7 8\r\n", {{{1, 2}, {3, 4}}}, {1, 2, 360}},
        {"no line-ends line: the file's own ends", "\r\n\r\n0\r\n1 2 3\r\n1\r\nnorth.q2d\r\n\r\nsouth.q2d\r\n",
         {{{0, 0}, {500, 0}}, {{100, 0}, {250, 0}}}, {1, 2, 360}},
        {"angles rounded half to even", "\r\n\r\n0\r\n42.5 345.5 347.5 9\r\n-1\r\n", {}, {42, 346, 348}},
        {"more than four numbers: the first four", "\r\n\r\n0\r\n1 2 3\r\n0\r\nnorth.q2d\r\n1 2 3 4 5 6\r\n",
         {{{1, 2}, {3, 4}}}, {1, 2, 360}},
    };
    for (const auto& c : cases) {
        const std::string name = Write("p.prj", c.text);
        SectionViewerState state;
        WithRowOne(state);
        host_.messages.clear();
        ASSERT_TRUE(OpenViewerProject(state, name)) << c.what;
        EXPECT_TRUE(host_.messages.empty()) << c.what;
        // Index 0 and row 1, then one row for each expected loaded section.
        ASSERT_EQ(state.sections.size(), 2 + c.vertices.size()) << c.what;
        for (size_t k = 0; k < c.vertices.size(); ++k) EXPECT_EQ(state.sections[2 + k].vertices, c.vertices[k]) << c.what;
        EXPECT_EQ((std::array<int32_t, 3>{state.viewZoom, state.viewRotation, state.viewElevation}), c.angles) << c.what;
    }
}

TEST_F(ViewerProject, SaveLeavesOutRowsWithoutAFileAndKeepsShortEndsAsTheFileHasThem) {
    Write("north.q2d", ResultFile(0, 500, 10));
    Write("south.q2d", ResultFile(100, 250, 20));
    SectionViewerState state;
    // Row 1 and the never-loaded row 3 have no file name, so neither is written; two entries
    // remain, hence the count 1.
    state.sections.push_back(fdata{});                                             // row 1
    state.sections.push_back(Entry((dir_ / "north.q2d").string(), {{1, 2}, {3, 4}}));  // row 2
    state.sections.push_back(fdata{});                                             // a row added, never loaded
    state.sections.push_back(Entry((dir_ / "south.q2d").string(), {}));             // no line ends to write
    const std::string name = (dir_ / "saved.prj").string();
    ASSERT_TRUE(SaveViewerProject(state, name));
    const std::string text = ReadAll(name);
    // Files in the project's folder are written by their names.
    EXPECT_NE(text.find("\r\n1\r\nnorth.q2d\r\n"), std::string::npos);
    // South's empty line ends are written as an empty line, and on reopening it falls back to its
    // file's own ends.
    EXPECT_NE(text.find("south.q2d\r\n\r\n"), std::string::npos);
    SectionViewerState reread;
    ASSERT_TRUE(OpenViewerProject(reread, name));
    EXPECT_TRUE(host_.messages.empty());
    ASSERT_EQ(reread.sections.size(), 4u);
    EXPECT_EQ(reread.sections[2].vertices, (arofcomplexM{{1, 2}, {3, 4}}));
    EXPECT_EQ(reread.sections[3].vertices, (arofcomplexM{{100, 0}, {250, 0}}));
}

// Saved in one working folder, opened from another: the files beside the project come by their
// names, the others by their full paths, and both sets load.
TEST_F(ViewerProject, SavedProjectReopensFromAnotherWorkingFolder) {
    fs::create_directories(dir_ / "elsewhere");
    fs::create_directories(dir_ / "work");
    fs::create_directories(dir_ / "other work");
    Write("north.q2d", ResultFile(0, 500, 10));
    Write("elsewhere/south.q2d", ResultFile(0, 250, 20));
    const fs::path before = fs::current_path();
    fs::current_path(dir_ / "work");
    SectionViewerState state;
    state.sections.resize(2);
    // As the grid loads them: relative to the working folder the user started in.
    for (const char* name : {"../north.q2d", "../elsewhere/south.q2d"}) {
        fdata read;
        bool twoBlocks = false;
        ASSERT_TRUE(ReadSectionFile(fs::absolute(name).string(), read, twoBlocks)) << name;
        state.sections.push_back(std::move(read));
        BuildSectionPoints(state, state.sections.size() - 1);
    }
    // The relative name is resolved against the working folder, work, so the project lands in
    // dir_.
    const bool saved = SaveViewerProject(state, "../saved.prj");
    fs::current_path(dir_ / "other work");
    SectionViewerState reread;
    const bool opened = OpenViewerProject(reread, (dir_ / "saved.prj").string());
    // Restored before the checks, so a failed ASSERT does not leave the process in a test folder.
    fs::current_path(before);
    ASSERT_TRUE(saved);
    const std::string text = ReadAll(dir_ / "saved.prj");
    EXPECT_NE(text.find("\r\n1\r\nnorth.q2d\r\n"), std::string::npos) << text;
    // south.q2d is not beside the project, so it is written by its full path.
    EXPECT_NE(text.find("\r\n" + (dir_ / "elsewhere" / "south.q2d").string() + "\r\n"), std::string::npos) << text;
    ASSERT_TRUE(opened);
    EXPECT_TRUE(host_.messages.empty());
    ASSERT_EQ(reread.sections.size(), 4u);
    EXPECT_EQ(reread.sections[2].fileName, (dir_ / "north.q2d").string());
    EXPECT_EQ(reread.sections[3].fileName, (dir_ / "elsewhere" / "south.q2d").string());
    // Saved again from there, the project still names the same files.
    ASSERT_TRUE(SaveViewerProject(reread, (dir_ / "again.prj").string()));
    // The entries in the file do not depend on the working folder: saved from other work, the
    // bytes are the same.
    EXPECT_EQ(ReadAll(dir_ / "again.prj"), text);
}

// An entry whose result file holds a polarizability block says so to the viewer.
TEST_F(ViewerProject, EntriesTellWhichResultFilesHoldPolarizability) {
    Write("eta_line.q2d", ReadAll(kData / "eta_line.q2d"));
    Write("rho_line.q2d", ReadAll(kData / "rho_line.q2d"));
    const std::string name =
        Write("p.prj", "\r\n\r\n0\r\n20 360 360\r\n1\r\nrho_line.q2d\r\n\r\neta_line.q2d\r\n\r\n");
    SectionViewerState state;
    WithRowOne(state);
    ASSERT_TRUE(OpenViewerProject(state, name));
    ASSERT_EQ(rows_.size(), 2u);
    EXPECT_FALSE(rows_[0].secondBlock);
    // secondBlock tells the two rows apart: only eta_line.q2d is expected to hold the second
    // block.
    EXPECT_TRUE(rows_[1].secondBlock);
}

TEST_F(ViewerProject, FailedSaveKeepsThePreviousFile) {
    SectionViewerState state;
    // A missing folder makes the save fail.
    EXPECT_FALSE(SaveViewerProject(state, (dir_ / "no folder" / "a.prj").string()));
    const std::string name = Write("kept.prj", "previous");
    // Only the folder loses its write permission; the file itself still could be opened for
    // writing, so its content must survive a save that cannot finish.
    fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::remove);
    const bool written = SaveViewerProject(state, name);
    // Restored before any check so that TearDown can remove the folder.
    fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::add);
    if (::geteuid() != 0) {  // the superuser writes anyway
        EXPECT_FALSE(written);
        EXPECT_EQ(ReadAll(name), "previous");
    }
}

TEST(ViewerProjectNames, FileNamePart) {
    EXPECT_EQ(FileNamePart("C:\\Surveys\\North line\\north.q2d"), "north.q2d");
    EXPECT_EQ(FileNamePart("/data/old/south.q2d"), "south.q2d");
    EXPECT_EQ(FileNamePart("mixed/a\\b.q2d"), "b.q2d");
    EXPECT_EQ(FileNamePart("east.q2d"), "east.q2d");
    // A name ending in a separator gives an empty name part.
    EXPECT_EQ(FileNamePart("folder/"), "");
}

}  // namespace
}  // namespace quor
