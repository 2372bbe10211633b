// ".sec" placement files: the text a section writes (checked against a file written by hand),
// the picture found beside the file when its folder is gone, and the placement lines that are
// refused.
#include "core/files/secfile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/textfile.h"
#include "test_support.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

TEST(SecFile, TextOfASectionWithAnOffsetAxisMatchesTheHandWrittenFile) {
    // x 0 to 500, top 0 and bottom 120 on an axis labelled (z - 100) * -1, in the labels as
    // model sections of earlier versions wrote them.
    const double offset = -100, factor = -1;
    const std::string text =
        SecFileText("/w/pics/lineResistivity.bmp", 0, (0 + offset) * factor, 500, (120 + offset) * factor);
    std::string golden;
    ASSERT_TRUE(ReadFileBytes(test::dataPath("sec/offset_section.sec"), golden));
    EXPECT_EQ(text, golden);
    // A negative zero is written as zero.
    EXPECT_EQ(SecFileText("a.bmp", -0.0, 1, 2, 3).substr(7, 23), " 0.00000000000000E+0000");
}

// Line 2 holds depths; a file of an earlier model section holds its depth axis' labels
// (heights, top above bottom) and is turned back into depths by the reader's own axis.
TEST(SecFile, PlacementDepthsAsTheyStandOrBackFromHeights) {
    struct Case {
        const char* what;
        double z1, z2, offset, factor;
        double top, bottom;
    } cases[] = {
        {"depths", 0, 120, -100, -1, 0, 120},
        {"depths below the datum", 12.5, 58.75, 0, 1, 12.5, 58.75},
        {"depths, equal", 7, 7, -100, -1, 7, 7},
        {"heights through a heights axis", 100, -20, -100, -1, 0, 120},
        {"heights of a line whose top is 107.5", 107.5, 48.75, -107.5, -1, 0, 58.75},
        {"heights through a km axis", 0.1, -0.02, -100, -0.001, 0, 120},
        {"heights, axis of depths: down from the top edge", 107.5, 48.75, 0, 1, 0, 58.75},
    };
    for (const Case& c : cases) {
        SecPlacement p;
        p.z1 = c.z1;
        p.z2 = c.z2;
        EXPECT_EQ(SecPlacementInHeights(p), c.z1 > c.z2) << c.what;
        double top = -1, bottom = -1;
        SecPlacementDepths(p, c.offset, c.factor, top, bottom);
        EXPECT_NEAR(top, c.top, 1e-9) << c.what;
        EXPECT_NEAR(bottom, c.bottom, 1e-9) << c.what;
        EXPECT_LE(top, bottom) << c.what;
    }
}

TEST(SecFile, ForeignFileNamesSplitAtBothSeparators) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Survey\\pics\\line.bmp", "line.bmp"},
        {"/old/pics/line.bmp", "line.bmp"},
        {"D:/mixed\\sub/line 2.png", "line 2.png"},
        {"line.bmp", "line.bmp"},
        {"folder\\", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ForeignFileName(in), out) << in;
}

TEST(SecFile, PlacementLineNeedsExactlyFourNumbers) {
    struct Case {
        const char* line;
        bool ok;
        double x1, z1, x2, z2;
    } cases[] = {
        {" 0.00000000000000E+0000  1.00000000000000E+0002  5.00000000000000E+0002 -2.00000000000000E+0001", true, 0,
         100, 500, -20},
        {"1,5\t2\t3 4", true, 1.5, 2, 3, 4},
        {"1 2 3", false, 0, 0, 0, 0},
        {"1 2 3 4 5", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
        {"1 2 x 3 4", true, 1, 2, 3, 4},  // what is not a number is skipped
    };
    for (const Case& c : cases) {
        double v[4] = {-7, -7, -7, -7};
        EXPECT_EQ(ParseSecPlacementLine(c.line, v[0], v[1], v[2], v[3]), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ((std::vector<double>{v[0], v[1], v[2], v[3]}), (std::vector<double>{c.x1, c.z1, c.x2, c.z2})) << c.line;
        }
    }
}

class SecFileRead : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = test::scratchDir("secfile_test");
        fs::remove_all(dir);
        fs::create_directories(dir / "pics");
        ASSERT_TRUE(WriteFileAtomic((dir / "pics" / "here.bmp").string(), "BM"));
        ASSERT_TRUE(WriteFileAtomic((dir / "beside.png").string(), "png"));
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = (dir / name).string();
        EXPECT_TRUE(WriteFileAtomic(path, text));
        return path;
    }
};

TEST_F(SecFileRead, ThePictureAsWrittenElseTheOneBesideTheFile) {
    const std::string here = (dir / "pics" / "here.bmp").string();
    const std::string beside = (dir / "beside.png").string();
    struct Case {
        const char* name;
        std::string line1;
        std::string expected;  // empty: the file is not used
    } cases[] = {
        {"absolute, present", here, here},
        {"relative to the file's folder", "pics/here.bmp", here},
        {"folder gone, '/' names", "/no/longer/there/beside.png", beside},
        {"folder gone, '\\' names", "C:\\Survey\\old\\beside.png", beside},
        {"plain name beside", "beside.png", beside},
        {"nowhere", "/no/longer/there/gone.png", ""},
        {"no picture", "", ""},
        {"a folder is no picture", dir.string(), ""},
    };
    for (const Case& c : cases) {
        const std::string sec = write("p.sec", c.line1 + "\r\n10 20 30 40\r\n");
        SecPlacement p;
        p.picture = "untouched";
        std::string why;
        EXPECT_EQ(ReadSecFile(sec, p, &why), !c.expected.empty()) << c.name;
        if (c.expected.empty()) {
            EXPECT_EQ(p.picture, "untouched") << c.name;
            EXPECT_FALSE(why.empty()) << c.name;
        } else {
            EXPECT_EQ(fs::path(p.picture).lexically_normal(), fs::path(c.expected).lexically_normal()) << c.name;
            EXPECT_EQ((std::vector<double>{p.x1, p.z1, p.x2, p.z2}), (std::vector<double>{10, 20, 30, 40})) << c.name;
        }
    }
}

TEST_F(SecFileRead, RefusedPlacementsLeaveThePlacementAlone) {
    const std::string here = (dir / "pics" / "here.bmp").string();
    for (const std::string second : {"1 2 3", "1 2 3 4 5", "", "left top right bottom"}) {
        SecPlacement p;
        p.x1 = 99;
        EXPECT_FALSE(ReadSecFile(write("bad.sec", here + "\r\n" + second + "\r\n"), p)) << second;
        EXPECT_EQ(p.x1, 99) << second;
        EXPECT_TRUE(p.picture.empty()) << second;
    }
    SecPlacement p;
    EXPECT_FALSE(ReadSecFile(write("one.sec", here + "\r\n"), p));           // no placement line
    EXPECT_FALSE(ReadSecFile((dir / "missing.sec").string(), p));            // no file
}

TEST_F(SecFileRead, WrittenFilesReadBackWithTheLinesOfOtherWriters) {
    const std::string here = (dir / "pics" / "here.bmp").string();
    const std::string sec = (dir / "w.sec").string();
    ASSERT_TRUE(WriteSecFile(sec, here, -12.5, 3, 250.25, 1e5));
    SecPlacement p;
    ASSERT_TRUE(ReadSecFile(sec, p));
    EXPECT_EQ(p.picture, here);
    EXPECT_EQ((std::vector<double>{p.x1, p.z1, p.x2, p.z2}), (std::vector<double>{-12.5, 3, 250.25, 1e5}));
    EXPECT_TRUE(p.rest.empty());
    // A polygon block after the placement line, LF line ends: kept for its reader.
    ASSERT_TRUE(WriteFileAtomic(sec, here + "\n0 0 1 1\nPOLY 2\n1 2\n"));
    ASSERT_TRUE(ReadSecFile(sec, p));
    EXPECT_EQ(p.rest, (std::vector<std::string>{"POLY 2", "1 2"}));
    // A write into a folder that does not exist fails and leaves nothing.
    EXPECT_FALSE(WriteSecFile((dir / "none" / "x.sec").string(), here, 0, 0, 1, 1));
}

}  // namespace
}  // namespace quor
