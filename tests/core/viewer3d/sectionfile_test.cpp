// Reading 2D inversion result files into a 3D viewer section.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/viewer3d/sections3d.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

class SectionFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name joins the process id and the running test's name, so concurrent runs of
        // the suite and different tests never share a folder, while repeated Write calls with one
        // name inside a test overwrite the same file.
        dir_ = fs::path(::testing::TempDir()) / ("sectionfile_" + std::to_string(::getpid()) + "_" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Writes in binary mode so "\r\n" endings reach the reader byte for byte, and returns the full
    // path for ReadSectionFile; the temporary stream is flushed and closed at the end of the
    // statement, before the path is returned.
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    fs::path dir_;
};

// Five x nodes and three z nodes: four columns of two cells in each block.
const std::string kTwoBlocks =
    "Inversion result with Eta\n"
    "geocoord 7 8 100 0 140 30\n"
    "TOPOGRAPHY\n"
    "0 10\n"
    "40 12\n"
    "model\n"
    "1 2 3 0,5\n"
    "0 10 20 30 40\n"
    "0 5 15\n"
    "not read\n"
    "10 20\n"
    "11 21\n"
    "12 22\n"
    "13 23\n"
    "x\nx\nx\nx\nx\n"
    "1 2\n"
    "3 4\n"
    "5 6\n"
    "7 8\n";

// Traces kTwoBlocks: "Eta" in the header sets the two-block flag, the last four of the six
// geocoord numbers give the vertices, topography pairs keep x and negate the height, and the
// fourth number after "model", written "0,5" with a decimal comma, becomes flattening 0.5.
TEST_F(SectionFile, TwoBlocksGeocoordAndTopography) {
    fdata s;
    bool two = false;
    const std::string name = Write("a.q2d", kTwoBlocks);
    ASSERT_TRUE(ReadSectionFile(name, s, two));
    EXPECT_TRUE(two);  // "Eta" in capitals
    EXPECT_TRUE(s.visible);
    EXPECT_EQ(s.sourceKind, 0);
    EXPECT_EQ(s.fileName, name);
    EXPECT_EQ(s.vertices, (arofcomplexM{{100, 0}, {140, 30}}));  // last four of six numbers
    EXPECT_EQ(s.topography, (arofcomplexM{{0, -10}, {40, -12}}));
    EXPECT_EQ(s.flattening, 0.5);
    EXPECT_EQ(s.xNodes, (arofdoubleM{0, 10, 20, 30, 40}));
    EXPECT_EQ(s.zNodes, (arofdoubleM{0, 5, 15}));
    ASSERT_EQ(s.cellValues.size(), 2u);
    // Each column is one row of its nz - 1 cell values; the five "x" lines between the blocks are
    // not taken as values.
    EXPECT_EQ(s.cellValues[0], (ararofdoubleM{{10, 20}, {11, 21}, {12, 22}, {13, 23}}));
    EXPECT_EQ(s.cellValues[1], (ararofdoubleM{{1, 2}, {3, 4}, {5, 6}, {7, 8}}));
    // One surface value per x node, interpolated along the topography: x = 20 lies halfway between
    // -10 at 0 and -12 at 40, giving -11.
    ASSERT_EQ(s.surface.size(), 5u);
    EXPECT_DOUBLE_EQ(s.surface[0], -10);
    EXPECT_DOUBLE_EQ(s.surface[2], -11);
    EXPECT_DOUBLE_EQ(s.surface[4], -12);
    // Depth grows downward, so -10, the greatest surface value, is the ground at height 10, the
    // lowest point of the profile.
    EXPECT_DOUBLE_EQ(s.lowestSurface, -10);
}

// Pairs after a "topo" line in any letter case become ground points; lines with another count of
// numbers are skipped, and a model line that carries two numbers adds its own pair.
TEST_F(SectionFile, GroundProfileCases) {
    struct Case {
        const char* what;
        std::string beforeModel;
        arofcomplexM topography;
    };
    const Case cases[] = {
        {"no topo", "", {}},
        {"single pair", "topo\n5 9\n", {{5, -9}}},
        {"lines of other counts ignored", "Topo\n5 9 1\nabc\n", {}},
        {"the model line itself is a pair", "topo\n1 2\n", {{1, -2}}},
    };
    for (const Case& c : cases) {
        // Only the last case uses a model line with numbers; its pair (3, 4) is appended after the
        // topography pairs as (3, -4).
        const std::string marker = std::string(c.what) == "the model line itself is a pair" ? "model 3 4\n" : "model\n";
        // Minimal grid: four model numbers, x nodes 0 and 10, z nodes 0 and 5, one skipped line
        // and a single value; no "eta" in the header, so the flag set to true beforehand must come
        // back false.
        const std::string text = "header\n" + c.beforeModel + marker + "0 0 0 0\n0 10\n0 5\nskip\n1\n";
        fdata s;
        bool two = true;
        ASSERT_TRUE(ReadSectionFile(Write("g.q2d", text), s, two)) << c.what;
        EXPECT_FALSE(two) << c.what;
        arofcomplexM expected = c.topography;
        if (marker != "model\n") expected.push_back({3, -4});
        EXPECT_EQ(s.topography, expected) << c.what;
        // Fewer than two ground points, including the single pair (5, -9), give flat ground at 0
        // under both x nodes.
        if (expected.size() < 2) {
            EXPECT_EQ(s.surface, (arofdoubleM{0, 0})) << c.what;  // flat ground at 0
            EXPECT_EQ(s.lowestSurface, 0.0) << c.what;
        }
        // Without a geocoord line the vertices run from (0, 0) to the last x node, here 10.
        EXPECT_EQ(s.vertices, (arofcomplexM{{0, 0}, {10, 0}})) << c.what;  // along the plan X axis
    }
}

// The file ends right after the skipped line: the block still gets nx - 1 = 3 columns, all empty.
TEST_F(SectionFile, ModelFollowedByNothing) {
    fdata s;
    bool two = false;
    ASSERT_TRUE(ReadSectionFile(Write("n.q2d", "h\nmodel\n0 0 0 0\n0 10 20 30\n0 5\nskip\n"), s, two));
    ASSERT_EQ(s.cellValues.size(), 1u);
    EXPECT_EQ(s.cellValues[0], ararofdoubleM(3));  // nx - 1 empty columns
    SectionViewerState state;
    state.sections.push_back(s);
    // Index 1, because a new state already holds its default section at index 0.
    RebuildSection(state, 1);
    EXPECT_TRUE(state.sections[1].cells.empty());
    EXPECT_EQ(state.sections[1].parameterCount, 0);
}

// Every field seeded below and the two-block flag are checked after each failed read, so any
// partial write would show; nodes must strictly increase, which the descending x and repeated z
// cases break.
TEST_F(SectionFile, FailedReadsChangeNothing) {
    const struct {
        const char* what;
        const char* name;
        std::string text;
    } cases[] = {
        {"missing file", nullptr, ""},
        {"empty file", "e.q2d", ""},
        {"no model line", "m.q2d", "h eta\ngeocoord 1 2 3 4\n"},
        {"ground profile without model", "t.q2d", "h\ntopo\n1 2\n3 4\n"},
        {"descending x nodes", "d.q2d", "h\nmodel\n0 0 0 0\n10 0\n0 5\nskip\n1\n"},
        {"repeated z node", "z.q2d", "h\nmodel\n0 0 0 0\n0 10\n5 5\nskip\n1\n"},
    };
    for (const auto& c : cases) {
        fdata s;
        s.fileName = "kept";
        s.topography = {{1, 2}};
        s.vertices = {{3, 4}};
        s.xNodes = {5};
        bool two = true;
        // A null name writes nothing and points the reader at a file that does not exist.
        const std::string name = c.name ? Write(c.name, c.text) : (dir_ / "absent.q2d").string();
        EXPECT_FALSE(ReadSectionFile(name, s, two)) << c.what;
        EXPECT_TRUE(two) << c.what;
        EXPECT_EQ(s.fileName, "kept") << c.what;
        EXPECT_EQ(s.topography, (arofcomplexM{{1, 2}})) << c.what;
        EXPECT_EQ(s.vertices, (arofcomplexM{{3, 4}})) << c.what;
        EXPECT_EQ(s.xNodes, (arofdoubleM{5})) << c.what;
    }
}

TEST_F(SectionFile, HugeGridIsAFailedRead) {
    std::string nodes;
    // 2100 nodes are used for both x and z; no value rows follow, so the grid's size alone makes
    // the read fail.
    for (int i = 0; i < 2100; ++i) nodes += std::to_string(i) + " ";
    fdata s;
    bool two = false;
    EXPECT_FALSE(ReadSectionFile(Write("h.q2d", "h\nmodel\n0 0 0 0\n" + nodes + "\n" + nodes + "\nskip\n"), s, two));
    EXPECT_TRUE(s.xNodes.empty());
}

TEST_F(SectionFile, WindowsLineEndsReadTheSame) {
    std::string crlf;
    // Same content with every "\n" turned into "\r\n"; all parsed fields must match, so no
    // trailing '\r' may reach a number or a marker such as "model".
    for (char c : kTwoBlocks) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    fdata a, b;
    bool twoA = false, twoB = false;
    ASSERT_TRUE(ReadSectionFile(Write("lf.q2d", kTwoBlocks), a, twoA));
    ASSERT_TRUE(ReadSectionFile(Write("crlf.q2d", crlf), b, twoB));
    EXPECT_EQ(twoA, twoB);
    EXPECT_EQ(a.xNodes, b.xNodes);
    EXPECT_EQ(a.zNodes, b.zNodes);
    EXPECT_EQ(a.cellValues, b.cellValues);
    EXPECT_EQ(a.topography, b.topography);
    EXPECT_EQ(a.vertices, b.vertices);
}

// A second read into the same fdata, from an upper-case .CHT file, succeeds but must leave nodes,
// vertices and topography empty instead of keeping those of a.q2d, and rebuilding it gives no
// cells.
TEST_F(SectionFile, ChtFileNeverInheritsNodes) {
    fdata s;
    bool two = false;
    ASSERT_TRUE(ReadSectionFile(Write("a.q2d", kTwoBlocks), s, two));
    ASSERT_TRUE(ReadSectionFile(Write("b.CHT", "h\nmodel\n1 2 3\n"), s, two));
    EXPECT_FALSE(two);
    EXPECT_TRUE(s.xNodes.empty());
    EXPECT_TRUE(s.zNodes.empty());
    EXPECT_TRUE(s.vertices.empty());
    EXPECT_TRUE(s.topography.empty());
    SectionViewerState state;
    state.sections.push_back(s);
    RebuildSection(state, 1);
    EXPECT_TRUE(state.sections[1].cells.empty());
}

// Every prefix of kTwoBlocks from empty to whole is read; failed prefixes are skipped, and each
// accepted one must be consistent with itself and mesh only into existing points.
TEST_F(SectionFile, TruncatedAtEveryOffsetNeverBreaks) {
    for (size_t cut = 0; cut <= kTwoBlocks.size(); ++cut) {
        fdata s;
        bool two = false;
        const std::string name = Write("cut.q2d", kTwoBlocks.substr(0, cut));
        if (!ReadSectionFile(name, s, two)) continue;
        ASSERT_EQ(s.cellValues.size(), two ? 2u : 1u) << cut;
        for (const ararofdoubleM& block : s.cellValues)
            EXPECT_EQ(block.size(), s.xNodes.empty() ? 0 : s.xNodes.size() - 1) << cut;
        EXPECT_EQ(s.surface.size(), s.xNodes.size()) << cut;
        SectionViewerState state;
        state.sections.push_back(s);
        // Both parameter indices are rebuilt, which covers asking for the second block when only
        // one was read.
        for (int p = 0; p < 2; ++p) {
            state.parameterIndex = p;
            RebuildSection(state, 1);
            const fdata& m = state.sections[1];
            for (const arofintM& cell : m.cells)
                for (int32_t k : cell) ASSERT_LT(static_cast<size_t>(k), m.points.size()) << cut;
        }
    }
}

}  // namespace
}  // namespace quor
