/*
 * Tests the borehole list reader: ParseBoreholeListNumbers fills a record from one number line,
 * ParseBoreholeLayerLines fills its curve, colours, patterns and captions from a layer file's
 * lines, and ReadBoreholeList reads a list file of three-line blocks (layer file, title, number
 * line) into an arcar. The file tests run in a scratch folder that the fixture makes and removes.
 * They check that bad blocks are skipped, that a field out of its domain rejects the whole list,
 * and that relative layer files are looked up beside the list first.
 */
#include "core/geology/boreholelist.h"
#include "core/geology/boreholes.h"
#include "core/geology/boreholesection.h"
#include "core/geology/boreholeedit.h"
#include "test_support.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace quor {
namespace {

namespace fs = std::filesystem;

TEST(BoreholeList, NumberLines) {
    struct Case {
        const char* line;
        bool ok;
        double x, width;
        // kind is read from a decimal field and rounded, so "2,6" in the comma case gives 3.
        int kind, normMode, dataIndex, color;
        bool logScale, hasMapXY;
        double mapX, mapY;
        int lineIndex;
    };
    // Fields are x, width, kind, norm mode, data index and colour, then optional log flag, an
    // unchecked field, map Y, map X and line index. Map coordinates count only when both are
    // given: with nine fields mapX stays at x and hasMapXY stays false. A comma is a decimal
    // point, and non-numeric words such as "pos" and "x" are skipped. Five numbers or none fail,
    // and the record keeps its defaults.
    const Case cases[] = {
        {"12.5 1 3 0 0 255", true, 12.5, 1, 3, 0, 0, 255, false, false, 12.5, 0, -1},
        {"12.5 1 3 1 2 255 1 0 7", true, 12.5, 1, 3, 1, 2, 255, true, false, 12.5, 0, -1},  // nine
        {"12.5 1 3 1 2 255 1 0 7 8", true, 12.5, 1, 3, 1, 2, 255, true, true, 8, 7, -1},   // ten
        {"12.5 1 3 1 2 255 0 0 7 8 4", true, 12.5, 1, 3, 1, 2, 255, false, true, 8, 7, 4},
        {"7,25\tpos 0,5 2,6 x 0 1 16711680", true, 7.25, 0.5, 3, 0, 1, 16711680, false, false, 7.25, 0, -1},
        {"1 2 3 4 5", false, 0, 0, 0, 0, 0, 0, false, false, 0, 0, -1},
        {"", false, 0, 0, 0, 0, 0, 0, false, false, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        carotagedata b;
        ASSERT_EQ(ParseBoreholeListNumbers(c.line, b), c.ok);
        EXPECT_EQ(b.x, c.x);
        EXPECT_EQ(b.widthPercent, c.width);
        EXPECT_EQ(b.kind, c.kind);
        EXPECT_EQ(b.normMode, c.normMode);
        EXPECT_EQ(b.dataIndex, c.dataIndex);
        EXPECT_EQ(b.color, c.color);
        EXPECT_EQ(b.logScale, c.logScale);
        EXPECT_EQ(b.hasMapXY, c.hasMapXY);
        EXPECT_EQ(b.mapX, c.mapX);
        EXPECT_EQ(b.mapY, c.mapY);
        EXPECT_EQ(b.lineIndex, c.lineIndex);
    }
}

TEST(BoreholeList, LayerLines) {
    carotagedata b;
    // Each line holds depth, value, colour, pattern and caption. A line with fewer than two
    // numbers or a non-numeric depth is dropped. A missing colour or pattern repeats the one
    // before it, a missing caption is empty, and "_" becomes a space. For example, "4 100" keeps
    // 255 and 3, "9 50 8 2 11" gives no caption for the numeric fifth field, and a word in the
    // pattern place keeps pattern 3.
    ParseBoreholeLayerLines({"0 100 255 3 sand_clay", "4", "", "4 100", "4\t50 7 clay", "9 50 8 2 11", "x 1 2 3"}, b);
    ASSERT_EQ(b.curve.size(), 4u);
    EXPECT_EQ(b.curve, (arofcomplexM{{0, 100}, {4, 100}, {4, 50}, {9, 50}}));
    EXPECT_EQ(b.colors, (arofintM{255, 255, 7, 8}));
    EXPECT_EQ(b.patterns, (arofintM{3, 3, 3, 2}));
    EXPECT_EQ(b.captions, (arofstrM{"sand clay", "", "clay", ""}));

    // With logScale a column (here a pseudo borehole) keeps the logarithms of its values (NaN
    // without one); a log curve keeps its measured values, which are normed as logarithms later.
    carotagedata column;
    column.kind = 3;
    column.logScale = true;
    ParseBoreholeLayerLines({"0 1", "2 100", "3 0"}, column);
    // The first line has no colour or pattern, and nothing comes before it to repeat, so both are
    // -1.
    EXPECT_EQ(column.colors, (arofintM{-1, -1, -1}));
    EXPECT_EQ(column.patterns, (arofintM{-1, -1, -1}));
    EXPECT_EQ(column.curve[0].im, 0.0);
    EXPECT_DOUBLE_EQ(column.curve[1].im, std::log(100.0));
    // log(0) has no value, so the column holds NaN rather than a number.
    EXPECT_TRUE(std::isnan(column.curve[2].im));
    carotagedata curve;
    curve.kind = 0;
    curve.logScale = true;
    ParseBoreholeLayerLines({"0 1", "2 100", "3 0"}, curve);
    EXPECT_EQ(curve.colors, (arofintM{-1, -1, -1}));
    EXPECT_EQ(curve.curve, (arofcomplexM{{0, 1}, {2, 100}, {3, 0}}));
}

// A layer file that leaves a depth out ("*", the marker or "nan") keeps the line in its place:
// the section draws the layers the editor shows, and none over the unknown part.
TEST(BoreholeList, ALayerLineWithAMissingDepthKeepsItsPlace) {
    // Each of the four spellings must read as a missing depth in the same way.
    for (const char* missing : {"*", "123456789", "nan", "NaN"}) {
        SCOPED_TRACE(missing);
        const std::string m = missing;
        carotagedata b;
        b.kind = 2;
        ParseBoreholeLayerLines({"0 1 10 1 soil", "5 1 10 1 soil", "5 2 20 2 sand", m + " 2 20 2 sand",
                                 m + " 3 30 3 clay", "22 3 30 3 clay"},
                                b);
        ASSERT_EQ(b.curve.size(), 6u);
        EXPECT_TRUE(IsMissing(b.curve[3].re));
        EXPECT_TRUE(IsMissing(b.curve[4].re));
        EXPECT_EQ(b.curve[5].re, 22.0);
        // Depth 2 lies in the first layer (0 to 5), whose both ends are known.
        EXPECT_EQ(BoreholeColumnRow(b, 2).color, 10);
        // 6 and 21 fall in layers with an unknown end, and 40 lies below the last known depth.
        for (const double z : {6.0, 21.0, 40.0}) EXPECT_FALSE(BoreholeColumnRow(b, z).inside) << z;
        double top = 0, bottom = 0;
        ASSERT_TRUE(BoreholeKnownSpan(b, top, bottom));
        EXPECT_EQ(bottom, 22.0);

        // The editor's layers: the same three, the unknown depth unknown.
        carotagedata e = b;
        ToEditorShape(e);
        ASSERT_EQ(e.depths.size(), 3u);
        EXPECT_EQ(e.depths[0], 5.0);
        EXPECT_TRUE(IsMissing(e.depths[1]));
        EXPECT_EQ(e.depths[2], 22.0);
        EXPECT_EQ(e.captions, (arofstrM{"soil", "sand", "clay"}));
        // Only the first layer has two known ends, so 5 is its thickness; the two layers touching
        // the missing depth get the marker, not a difference with it.
        EXPECT_EQ(e.thicknesses, (arofdoubleM{5, NoValueMarker, NoValueMarker}));
    }
}

// The fixture holds a scratch folder with a "sub" folder inside it, and the starting working
// folder.
class BoreholeListFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::scratchDir("bhlist");
        fs::create_directories(dir / "sub");
        home = fs::current_path();
    }
    // The working folder is restored before the scratch folder is removed, because one test moves
    // into it.
    void TearDown() override {
        fs::current_path(home);
        fs::remove_all(dir);
    }
    // Binary mode keeps the "\r\n" line ends exactly as written.
    void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    fs::path dir, home;
};

TEST_F(BoreholeListFiles, BadBlocksAreSkippedAndReadingGoesOn) {
    put(dir / "a.txt", "0 10 1 2\r\n5 10\r\n");
    put(dir / "sub" / "b.txt", "0 20 3 4 silt\r\n8 20\r\n");
    put(dir / "list.crt",
        "a.txt\r\nfirst\r\n100 1 2 0 0 255\r\n"
        "a.txt\r\nthree numbers\r\n1 2 3\r\n"
        "missing.txt\r\nno layers\r\n1 1 2 0 0 0\r\n"
        "sub/b.txt\r\nsecond\r\n200 1 2 0 1 0 0 0 5 6 2\r\n"
        "a.txt\r\nunfinished\r\n");
    // The list starts with four records, so the size of 2 afterwards shows the read replaced them
    // rather than appended.
    arcar list(4);
    ASSERT_TRUE(ReadBoreholeList((dir / "list.crt").string(), list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].title, "first");
    EXPECT_EQ(list[0].x, 100);
    // "5 10" has no colour, so it repeats the 1 from the line above.
    EXPECT_EQ(list[0].colors, (arofintM{1, 1}));
    EXPECT_EQ(list[0].curve, (arofcomplexM{{0, 10}, {5, 10}}));
    // A relative layer file name is stored as the path resolved against the list's folder.
    EXPECT_EQ(list[0].fileName, (dir / "a.txt").string());
    EXPECT_EQ(list[1].title, "second");
    EXPECT_EQ(list[1].captions, (arofstrM{"silt", ""}));
    EXPECT_EQ(list[1].dataIndex, 1);
    EXPECT_EQ(list[1].lineIndex, 2);
    EXPECT_TRUE(list[1].hasMapXY);

    // Through the file opener: no file mark, so it is read as a list.
    arcar again;
    ASSERT_TRUE(ReadBoreholeFile((dir / "list.crt").string(), again, {}));
    EXPECT_EQ(again.size(), 2u);

    // An unreadable list changes nothing.
    arcar kept(3);
    EXPECT_FALSE(ReadBoreholeList((dir / "none.crt").string(), kept));
    EXPECT_FALSE(ReadBoreholeFile((dir / "none.crt").string(), kept, {}));
    EXPECT_EQ(kept.size(), 3u);
}

TEST_F(BoreholeListFiles, RelativeLayerFilesNextToTheListFirstThenTheCurrentFolder) {
    put(dir / "sub" / "l.txt", "0 1\r\n1 1\r\n");  // beside the list
    put(dir / "l.txt", "0 2\r\n1 2\r\n");           // in the current folder
    put(dir / "c.txt", "0 3\r\n1 3\r\n");           // only in the current folder
    // "l.txt" exists both beside the list and in the working folder, while "c.txt" exists only in
    // the working folder.
    put(dir / "sub" / "list.txt", "l.txt\r\nA\r\n1 1 3 0 0 0\r\nc.txt\r\nB\r\n2 1 3 0 0 0\r\n");
    fs::current_path(dir);
    arcar list;
    ASSERT_TRUE(ReadBoreholeList((dir / "sub" / "list.txt").string(), list));
    ASSERT_EQ(list.size(), 2u);
    // A value of 1 shows the copy beside the list won over the one in the working folder.
    EXPECT_EQ(list[0].curve[0].im, 1);
    EXPECT_EQ(list[1].curve[0].im, 3);
}

// A number line with a field the program cannot use marks a damaged list: none of it is taken,
// not even its good blocks, and the list held stays.
TEST_F(BoreholeListFiles, AFieldOutsideItsDomainRefusesTheWholeList) {
    put(dir / "a.txt", "0 10\r\n5 10\r\n");
    struct Case {
        const char* name;
        const char* numbers;
        bool read;
    };
    // The accepted case sits at the extremes the tests allow: x and map values at ±1e19, width
    // 100, kind 4, norm mode 2, data index 5 and line -2. The rejected cases step just past one of
    // them.
    const Case cases[] = {
        {"x beyond any position", "1e308 1 2 0 0 0", false},
        {"width beyond the section", "10 1e308 2 0 0 0", false},
        {"negative width", "10 -1 2 0 0 0", false},
        {"kind at the integer limit", "10 1 2147483647 0 0 0", false},
        {"kind 5", "10 1 5 0 0 0", false},
        {"norm mode -5", "10 1 2 -5 0 0", false},
        {"norm mode 3", "10 1 2 3 0 0", false},
        {"data index 99", "10 1 0 0 99 0", false},
        {"data index -1", "10 1 0 0 -1 0", false},
        {"map Y beyond any position", "10 1 2 0 0 0 0 0 1e308 5", false},
        {"line -3", "10 1 2 0 0 0 0 0 5 5 -3", false},
        {"every field at its bound", "-1e19 100 4 2 5 0 1 0 1e19 -1e19 -2", true},
        {"no width", "10 0 0 0 0 0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good first block comes before the case, so a rejection also shows that good blocks
        // already read are dropped.
        put(dir / "list.crt", std::string("a.txt\r\ngood\r\n100 1 2 0 0 255\r\na.txt\r\ncase\r\n") + c.numbers + "\r\n");
        // The title "held" on a three-record list marks the list held before the read; a rejected
        // read must leave both.
        arcar list(3);
        list[0].title = "held";
        EXPECT_EQ(ReadBoreholeList((dir / "list.crt").string(), list), c.read);
        if (c.read) {
            ASSERT_EQ(list.size(), 2u);
            EXPECT_EQ(list[1].title, "case");
        } else {
            ASSERT_EQ(list.size(), 3u);
            EXPECT_EQ(list[0].title, "held");
        }
    }
    // The damaged list as a file of its own.
    arcar held(1);
    held[0].title = "held";
    EXPECT_FALSE(ReadBoreholeFile(test::dataPath("boreholes/out_of_domain.crt"), held, {}));
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].title, "held");
}

}  // namespace
}  // namespace quor
