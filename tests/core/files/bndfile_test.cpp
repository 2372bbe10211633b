/*
 * Tests writing and reading boundary files: a write-then-read round trip, the exact text written,
 * how irregular lines are parsed, failure behaviour, forcing of the ".bnd" extension, and the
 * guide points taken from the shared boundary list. File tests run in a scratch folder made in
 * SetUp and removed in TearDown.
 */
#include "core/files/bndfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/files/textfile.h"
#include "test_support.h"

namespace quor {
namespace {

std::vector<BoundaryLine> threeLines() {
    BoundaryLine a{{{10, -5}, {20, -7.25}, {35.5, -6}}, DefaultBoundaryLookText()};
    // Back and forth in x: the order drawn is the order kept.
    BoundaryLine b{{{50, -1}, {40, -2}, {60, -3}, {45, -4e-3}}, ""};
    SeriesLook red = DefaultBoundaryLook();
    red.seriesColor = 0x0000FF;
    red.pointer.horizSize = 3;
    b.look = SeriesLookToText(red, ChartSeriesType::Line);
    // Coordinates of very different size check that the written number text keeps both exponent
    // and precision.
    BoundaryLine c{{{-1.5e6, 1234.5}, {0, 0}}, DefaultBoundaryLookText()};
    return {a, b, c};
}

class BndFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::scratchDir("bndfile");
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::filesystem::path dir;
};

TEST_F(BndFile, ThreeBoundariesComeBackWithPointsOrderAndLooks) {
    const std::vector<BoundaryLine> lines = threeLines();
    ASSERT_TRUE(WriteBoundaryFile(path("three.bnd"), lines));
    std::vector<BoundaryLine> read;
    ASSERT_TRUE(ReadBoundaryFile(path("three.bnd"), read));
    EXPECT_EQ(read, lines);
}

TEST_F(BndFile, TextIsPairsOf23CharacterNumbersWithCrLf) {
    // Each point becomes a space, two 23-character numbers each followed by a space, then CRLF,
    // then the look line; a boundary with no points still writes an empty numbers line and an
    // empty look line.
    const std::vector<BoundaryLine> lines = {{{{1000, -2.5}}, "LOOK"}, {{}, ""}};
    EXPECT_EQ(BoundaryFileText(lines),
              " 1.00000000000000E+0003 -2.50000000000000E+0000 \r\nLOOK\r\n"
              "\r\n\r\n");
}

TEST(BndParse, SkipsShortLinesDropsAnOddNumberAndEndsWithoutLook) {
    const std::string look = "L1";
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<BoundaryLine> expected;
    };
    const std::string def = DefaultBoundaryLookText();
    // "7" alone cannot form a pair, so it and the next line (its look) are skipped; "5,5" reads as
    // 5.5, and an empty look line yields the default look.
    const Case cases[] = {
        {"one number: pair skipped with its look", {"1 2 3 4", look, "7", "skipped look", "5,5 6", ""},
         {{{{1, 2}, {3, 4}}, look}, {{{5.5, 6}}, def}}},
        {"odd count: last number dropped", {"1 2 3", look}, {{{{1, 2}}, look}}},
        {"unreadable words dropped, tabs separate", {"1\tx 2 . 3 4", look}, {{{{1, 2}, {3, 4}}, look}}},
        {"numbers line without look line ends the file", {"1 2", look, "3 4"}, {{{{1, 2}}, look}, {{{3, 4}}, def}}},
        {"empty file", {}, {}},
        {"empty numbers line", {"", look}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseBoundaryFile(c.lines), c.expected) << c.what;
}

TEST_F(BndFile, FailedReadLeavesListAndFailedWriteKeepsFile) {
    std::vector<BoundaryLine> lines = threeLines();
    EXPECT_FALSE(ReadBoundaryFile(path("missing.bnd"), lines));
    // A folder path must fail as a read too, and neither failed read may touch the list.
    EXPECT_FALSE(ReadBoundaryFile(dir.string(), lines));  // a folder
    EXPECT_EQ(lines, threeLines());
    // The parent folders do not exist, so the write has nowhere to create the file.
    EXPECT_FALSE(WriteBoundaryFile(path("no/such/folder/x.bnd"), lines));
}

TEST(BndName, ExtensionForced) {
    EXPECT_EQ(WithBndExtension("/a/b/lines"), "/a/b/lines.bnd");
    EXPECT_EQ(WithBndExtension("/a/b/lines.txt"), "/a/b/lines.bnd");
    // A dot inside a folder name is not taken as an extension.
    EXPECT_EQ(WithBndExtension("/a/b.d/lines"), "/a/b.d/lines.bnd");
    EXPECT_EQ(WithBndExtension("lines.bnd"), "lines.bnd");
}

TEST(BoundaryGuide, FirstLineInAscendingXOnlyWhileModeOn) {
    boundaryLines = {{{{30, -3}, {10, -1}, {20, -2}, {10, -9}}, ""}, {{{0, 0}, {100, 0}}, ""}};
    boundaryMode = false;
    arofcomplexM points;
    EXPECT_FALSE(BoundaryGuidePoints(points));
    boundaryMode = true;
    ASSERT_TRUE(BoundaryGuidePoints(points));
    // Only the first boundary is used, sorted by x; the two x=10 points keep their drawn order.
    EXPECT_EQ(points, (arofcomplexM{{10, -1}, {10, -9}, {20, -2}, {30, -3}}));
    boundaryLines.front().points.clear();
    EXPECT_FALSE(BoundaryGuidePoints(points));
    boundaryLines.clear();
    EXPECT_FALSE(BoundaryGuidePoints(points));
    // boundaryMode is shared state, so it is switched off again for any later tests.
    boundaryMode = false;
}

}  // namespace
}  // namespace quor
