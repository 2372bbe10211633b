/*
 * These tests cover the level-set helpers. They check the named colour table, colour words and how
 * they are split, automatic level generation, rounding to steps, and the labels drawn on the
 * colour bar. The main path builds a ten-level structlev with tenLevels, writes it with
 * SaveLevelSet, and reads it back with ReadLevelFile. LoadLevelFile is also checked, since it
 * fills the palettes the structlev points to. Every failing read is expected to leave the
 * structlev it was given unchanged and to set an error text.
 */
#include "ui/section/levelset.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <charconv>
#include <cmath>

#include "core/files/textfile.h"

namespace quor {
namespace {

// The success flag of ReadFileBytes is dropped here, so a failed read only shows up when the
// caller's checks on the text fail.
std::string readAll(const std::string& path) {
    std::string bytes;
    ReadFileBytes(path, bytes);
    return bytes;
}

// Only the first, the last and two inner entries of the 99-entry table are checked; the other
// entries are not checked.
TEST(LevelSet, NamedColourTable) {
    const auto& t = NamedColors();
    ASSERT_EQ(t.size(), 99u);
    EXPECT_STREQ(t[0].name, "Black");
    EXPECT_STREQ(t[7].name, "30% Black");
    EXPECT_EQ(t[7].red, 179);
    EXPECT_STREQ(t[49].name, "Chartreuse");
    EXPECT_EQ(t[49].green, 255);
    EXPECT_STREQ(t[98].name, "Deep Blue");
    EXPECT_EQ(t[98].blue, 204);
}

// Names match without regard to case. In the "R G B" form, blue goes in the high byte and red in
// the low byte, so "R0 G0 B255" gives 0xFF0000. A channel above 255, a missing channel or an
// unknown word is refused.
TEST(LevelSet, ColourWords) {
    struct Case {
        const char* text;
        bool ok;
        int32_t color;
    } cases[] = {
        {"black", true, 0},
        {"DEEP BLUE", true, RgbColor(51, 0, 204)},
        {"R0 G0 B255", true, 0xFF0000},
        {"R255 G128 B0", true, RgbColor(255, 128, 0)},
        {"R256 G0 B0", false, 0},
        {"R1 G2", false, 0},
        {"Nothing", false, 0},
    };
    for (const Case& c : cases) {
        // The color is preset to -1 and compared only when the parse succeeds, because a refused
        // word may leave it at any value.
        int32_t color = -1;
        EXPECT_EQ(ColorFromName(c.text, color), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(color, c.color) << c.text;
        }
    }
    // This one-argument overload returns -1 instead of a flag when the word is refused.
    EXPECT_EQ(ColorFromName("Red"), 0x0000FF);
    EXPECT_EQ(ColorFromName("R1 G2"), -1);
    arofstrM words;
    // Quotes keep "R255 G0 B0" as one word, tabs separate words like spaces do, and an underscore
    // in an unquoted word becomes a space, so Deep_Blue gives "Deep Blue".
    SplitQuoted(" 1.0 1 \"R255 G0 B0\" Deep_Blue\t\"Solid\"", words);
    EXPECT_EQ(words, (arofstrM{"1.0", "1", "R255 G0 B0", "Deep Blue", "Solid"}));
    std::string s = "R12,G3 x";
    // Each non-digit becomes a space and the length stays at 8, so "R12,G3 x" gives " 12  3  ".
    KeepDigits(s);
    EXPECT_EQ(s, " 12  3  ");
}

// The vector's size sets how many levels are made. The ends equal min and max exactly, and the
// inner levels are round values.
TEST(LevelSet, AutomaticLevels) {
    arofdoubleM ten(10, 0.0);
    ASSERT_TRUE(AutomaticLevels(ten, 1, 100, false));
    EXPECT_EQ(ten, (arofdoubleM{1, 10, 20, 30, 40, 60, 70, 80, 90, 100}));
    arofdoubleM four(4, 0.0);
    // On a log scale over 1 to 1000, four levels land on whole decades.
    ASSERT_TRUE(AutomaticLevels(four, 1, 1000, true));
    EXPECT_EQ(four, (arofdoubleM{1, 10, 100, 1000}));
    ASSERT_TRUE(AutomaticLevels(four, -50, 40, false));
    EXPECT_EQ(four, (arofdoubleM{-50, 0, 10, 40}));
    // Decimal steps come out as the nearest doubles (extended intermediates).
    arofdoubleM small(3, 0.0);
    ASSERT_TRUE(AutomaticLevels(small, 1.0, 1.4, false));
    EXPECT_EQ(small, (arofdoubleM{1.0, 1.2, 1.4}));

    // Each refused case has a missing bound, an empty or reversed range, or a log range starting
    // at or below zero. The levels must come back exactly as they were passed in.
    const arofdoubleM before = {5, 6, 7};
    struct Refused {
        double min, max;
        bool log;
    } refused[] = {{NoValueMarker, 100, false}, {10, 10, false}, {20, 10, false}, {0, 100, true},
                   {-1, 100, true}, {1, NoValueMarker, false}};
    for (const Refused& r : refused) {
        arofdoubleM levels = before;
        EXPECT_FALSE(AutomaticLevels(levels, r.min, r.max, r.log)) << r.min << " " << r.max;
        EXPECT_EQ(levels, before);
    }
    // A single level cannot span a range, so it is refused even for a valid range.
    arofdoubleM one = {3};
    EXPECT_FALSE(AutomaticLevels(one, 1, 2, false));
}

// The levels are 10.5 to 100.5 in steps of 10, and the fourth line is hidden. There are 11 fill
// colours, one more than the levels.
structlev tenLevels() {
    structlev s;
    s.count = 10;
    for (int i = 0; i < 10; ++i) {
        s.levels.push_back(10.0 * (i + 1) + 0.5);
        s.lineColors.push_back(RgbColor(i, 2 * i, 3 * i));
        s.lineVisible.push_back(i != 3);
    }
    for (int i = 0; i <= 10; ++i) s.fillColors.push_back(RgbColor(20 * i, 255 - 20 * i, 7));
    return s;
}

// The .txt name given is replaced by .lvl. The written path is returned, and it is the one that is
// read back.
TEST(LevelSet, Lvl2GoldenAndRoundTrip) {
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    structlev s = tenLevels();
    std::string written, error;
    ASSERT_TRUE(SaveLevelSet(s, base + "/levels.txt", written, error)) << error;
    EXPECT_EQ(written, base + "/levels.lvl");
    const std::string text = readAll(written);
    const auto lines = SplitTextLines(text);
    // There are two header lines and one row for each of the ten levels, so the eleventh fill
    // colour is not written.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "LVL2");
    EXPECT_EQ(lines[1], "'Level Flags LColor LStyle LWidth FFGColor FBGColor FPattern FMode");
    // The level is written in scientific form with 14 decimals and a four-digit exponent. The
    // colours are written in "R G B" form.
    EXPECT_EQ(lines[2], " 1.05000000000000E+0001 1 \"R0 G0 B0\" \"Solid\" 0 \"R0 G255 B7\" \"Black\" \"Solid\" 1 1 1");
    // Row 5 holds level index 3, which is hidden: its flag is 0 and its style is "Invisible".
    EXPECT_EQ(lines[5], " 4.05000000000000E+0001 0 \"R3 G6 B9\" \"Invisible\" 0 \"R60 G195 B7\" \"Black\" \"Solid\" 1 1 1");
    // Every line ends in CRLF: the first newline directly follows a carriage return, and the two
    // characters occur equally often.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));

    // Starting from a two-level set shows that the reader replaces the count and the vectors
    // rather than appending to them.
    structlev back;
    back.count = 2;
    back.levels = {1, 2};
    ASSERT_TRUE(ReadLevelFile(written, back, error)) << error;
    EXPECT_EQ(back.count, 10);
    EXPECT_EQ(back.levels, s.levels);
    EXPECT_EQ(back.lineColors, s.lineColors);
    EXPECT_EQ(back.lineVisible, s.lineVisible);
    ASSERT_EQ(back.fillColors.size(), 11u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(back.fillColors[static_cast<size_t>(i)], s.fillColors[static_cast<size_t>(i)]);
    // The file holds ten fill colours, so the eleventh fill colour is a copy of the tenth.
    EXPECT_EQ(back.fillColors[10], back.fillColors[9]);
}

TEST(LevelSet, WriterRefusesNegativeColours) {
    QTemporaryDir dir;
    structlev s = tenLevels();
    // A negative fill colour makes the whole save fail, with an error text set and no readable
    // file at the returned path.
    s.fillColors[4] = -16777201;
    std::string written, error;
    EXPECT_FALSE(SaveLevelSet(s, dir.path().toStdString() + "/x.lvl", written, error));
    EXPECT_FALSE(error.empty());
    std::string bytes;
    EXPECT_FALSE(ReadFileBytes(written, bytes));
}

// This file was not written by SaveLevelSet. It has an upper-case extension, LF line ends, a blank
// line between rows and colour names instead of "R G B".
TEST(LevelSet, ReadersTakeForeignFiles) {
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    ASSERT_TRUE(WriteFileAtomic(base + "/a.LVL",
                                "LVL2\n'Level Flags LColor LStyle LWidth FFGColor FBGColor FPattern FMode\n"
                                "5 1 \"black\" \"Solid\" 0 \"R0 G0 B255\" \"Black\" \"Solid\" 1 1 1\n"
                                "\n"
                                "7.5 0 \"Red\" \"Invisible\" 0 \"Deep Blue\" \"Black\" \"Solid\" 1 1 1\n"));
    structlev s;
    TGradPalette fill, line;
    // Through these pointers LoadLevelFile also fills the palettes: their colours copy the fill
    // colours, with stops spread evenly from 0 to 100.
    s.fillPalette = &fill;
    s.linePalette = &line;
    std::string error;
    ASSERT_TRUE(LoadLevelFile(base + "/a.LVL", s, error)) << error;
    EXPECT_EQ(s.levels, (arofdoubleM{5, 7.5}));
    EXPECT_EQ(s.lineColors, (arofintM{0, 0x0000FF}));
    // Two levels give three fill colours, the last repeated from the second row.
    EXPECT_EQ(s.fillColors, (arofintM{0xFF0000, RgbColor(51, 0, 204), RgbColor(51, 0, 204)}));
    EXPECT_EQ(s.lineVisible, (arofboolM{true, false}));
    EXPECT_EQ(fill.colors, s.fillColors);
    EXPECT_EQ(fill.stops, (arofdoubleM{0, 50, 100}));
    EXPECT_EQ(line.stops, (arofdoubleM{0, 100}));

    // A colour map has a "ColorMap" header and then one row per level of value, red, green and
    // blue. A comma serves as the decimal point, so "20,5" reads as 20.5.
    ASSERT_TRUE(WriteFileAtomic(base + "/b.clr", "ColorMap 1 1\r\n10 255 0 0\r\n20,5 0 128 0\r\n"));
    structlev c;
    ASSERT_TRUE(ReadLevelFile(base + "/b.clr", c, error)) << error;
    EXPECT_EQ(c.count, 2);
    EXPECT_EQ(c.levels, (arofdoubleM{10, 20.5}));
    // A map has no line data, so line colours default to 0 and every line is visible.
    EXPECT_EQ(c.fillColors, (arofintM{0x0000FF, 0x008000, 0x008000}));
    EXPECT_EQ(c.lineColors, (arofintM{0, 0}));
    EXPECT_EQ(c.lineVisible, (arofboolM{true, true}));
}

// The files fail because a row is cut short, a colour is unknown, a channel is out of range, the
// flag is not a number, or there are no level rows. The last case, h.txt, fails on its extension
// alone.
TEST(LevelSet, BadFilesKeepThePreviousSet) {
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    const std::string head = "LVL2\n'Level Flags LColor LStyle LWidth FFGColor FBGColor FPattern FMode\n";
    const std::string good = "5 1 \"black\" \"Solid\" 0 \"R0 G0 B255\" \"Black\" \"Solid\" 1 1 1\n";
    const std::pair<std::string, std::string> cases[] = {
        {"a.lvl", head + good + "6 0 \"black\"\n"},
        {"b.lvl", head + good + "6 0 \"Sparkly\" \"Solid\" 0 \"R0 G0 B255\"\n"},
        {"c.lvl", head + good + "6 0 \"black\" \"Solid\" 0 \"R0 G256 B255\"\n"},
        {"d.lvl", head + good + "6 x \"black\" \"Solid\" 0 \"R0 G0 B255\"\n"},
        {"e.lvl", head},
        {"f.clr", "10 255 0 0\n20 256 0 0\n"},
        {"g.clr", "ColorMap 1 1\n"},
        {"h.txt", head + good},
    };
    for (const auto& [name, text] : cases) {
        ASSERT_TRUE(WriteFileAtomic(base + "/" + name, text));
        structlev s;
        s.count = 2;
        s.levels = {1, 2};
        s.fillColors = {1, 2, 3};
        s.lineColors = {4, 5};
        s.lineVisible = {true, true};
        std::string error;
        EXPECT_FALSE(ReadLevelFile(base + "/" + name, s, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_EQ(s.count, 2) << name;
        EXPECT_EQ(s.levels, (arofdoubleM{1, 2})) << name;
        EXPECT_EQ(s.fillColors, (arofintM{1, 2, 3})) << name;
    }
}

// Equal levels have no spacing to round by, so they are returned as they are.
TEST(LevelSet, RoundingSharedWithTheViews) {
    arofdoubleM l = {-8.75, -2.5, 3.75};
    RoundLevelsToSteps(l);
    EXPECT_EQ(l, (arofdoubleM{-9, 0, 4}));
    arofdoubleM flat = {5, 5, 5};  // no spacing: left as they are
    RoundLevelsToSteps(flat);
    EXPECT_EQ(flat, (arofdoubleM{5, 5, 5}));
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// A label takes enough decimals to tell levels apart (the minimum rule) and enough to stay within
// 1 % of its level, using at most four decimals for the latter.
TEST(LevelSet, BarLabelsTellLevelsApartAndShowThemWithinOnePercent) {
    struct Case {
        arofdoubleM levels;
        std::vector<std::string> labels;
    };
    const std::vector<Case> cases = {
        {{2.9, 3.9, 4.9, 5.9}, {"2.9", "3.9", "4.9", "5.9"}},
        {{10, 20, 30}, {"10", "20", "30"}},
        // The minimum rule stays: decimals from the gap between levels.
        {{0.5, 1, 1.5, 2}, {"0.5", "1.0", "1.5", "2.0"}},
        {{100, 150, 200}, {"100", "150", "200"}},
        {{10, 19, 28, 37}, {"10", "19", "28", "37"}},
        // 1 % of the level: 102.4 is "102" (0.4 %), 1.234 needs two decimals.
        {{102.4, 204.8}, {"102", "205"}},
        {{1.234, 2.468}, {"1.23", "2.47"}},
        // Close levels get the decimals that tell them apart.
        {{1.001, 1.002, 1.003}, {"1.001", "1.002", "1.003"}},
        {{1, 1.00004, 2}, {"1.00000", "1.00004", "2.0"}},
        // Where 4 decimals cannot tell two levels apart, more are taken.
        {{1, 2, 1.00004}, {"1.00000", "2", "1.00004"}},
        // Out of order and equal levels; zero and negative levels.
        {{5, 2, 2}, {"5", "2", "2"}},
        {{-9, 0, 4}, {"-9", "0", "4"}},
        {{-0.25, 0, 0.25}, {"-0.25", "0.0", "0.25"}},
        // At most 4 decimals for the 1 % rule; the minimum rule may give more.
        {{0.000123, 0.000246}, {"0.0001", "0.0002"}},
        {{0.00001, 0.00002}, {"0.00001", "0.00002"}},
    };
    // The first label is streamed with a failure to name the case that failed.
    for (const Case& c : cases) EXPECT_EQ(LevelLabels(c.levels), c.labels) << c.labels.front();
}

// Properties are checked over many sets: labels differ wherever their levels differ, and the
// decimals meet both rules.
TEST(LevelSet, NoTwoBarLabelsAlikeUnlessTheirLevelsAre) {
    // Rounded automatic levels of many ranges and counts, and random ones.
    std::vector<arofdoubleM> sets;
    // The sets span 6 lows, 5 spans and 4 counts, each on linear and log scales. Refused sets are
    // skipped.
    for (double lo : {0.013, 0.5, 1.0, 2.9, 17.0, 950.0})
        for (double span : {0.07, 1.0, 3.3, 48.0, 1e4})
            for (int count : {2, 5, 10, 37}) {
                arofdoubleM levels(static_cast<size_t>(count));
                if (AutomaticLevels(levels, lo, lo + span, false)) sets.push_back(levels);
                if (AutomaticLevels(levels, lo, lo + span, true)) sets.push_back(levels);
            }
    // A fixed-seed linear congruential generator makes the random sets repeatable.
    uint32_t seed = 7;
    for (int r = 0; r < 50; ++r) {
        arofdoubleM levels;
        for (int i = 0; i < 12; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits are scaled by 2 to the power of minus 20 to minus 31, so values
            // reach up to 16 and shrink toward zero as r grows.
            levels.push_back(std::ldexp(static_cast<double>(seed >> 8), -20 - r % 12));
        }
        sets.push_back(levels);
    }
    for (const arofdoubleM& levels : sets) {
        const std::vector<std::string> labels = LevelLabels(levels);
        ASSERT_EQ(labels.size(), levels.size());
        for (size_t i = 0; i < levels.size(); ++i) {
            for (size_t j = i + 1; j < levels.size(); ++j)
                if (levels[i] != levels[j]) {
                    EXPECT_NE(labels[i], labels[j]) << levels[i] << " " << levels[j];
                }
            // Never fewer decimals than the minimum rule, never off by more than 1 % where 4
            // decimals can show it.
            const double gap = i > 0 ? levels[i] - levels[i - 1] : levels[1] - levels[0];
            const size_t point = labels[i].find('.');
            // Decimals are the characters after the point, so a label without a point has 0
            // decimals.
            const int decimals = point == std::string::npos ? 0 : static_cast<int>(labels[i].size() - point - 1);
            EXPECT_GE(decimals, LevelLabelMinimumDecimals(levels[i], gap)) << labels[i];
            // The 1 % check is skipped for labels with more than four decimals and for levels
            // below 0.01 in magnitude.
            if (decimals <= 4 && std::fabs(levels[i]) >= 0.01) {
                double shown = 0;
                // The label is parsed back as a number so it can be compared with its level.
                std::from_chars(labels[i].data(), labels[i].data() + labels[i].size(), shown);
                EXPECT_LE(std::fabs(shown - levels[i]), 0.01 * std::fabs(levels[i])) << labels[i];
            }
        }
    }
}

}  // namespace
}  // namespace quor
