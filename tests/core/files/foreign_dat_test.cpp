/*
 * Checks the converters that turn foreign sounding files into the program's native text. These are
 * the Schlumberger-style data file with its header, spacings and per-station value blocks, the
 * position file that sets station positions and elevations, and the model file that is parsed and
 * then applied to a station. Converter tests run under ScopedHeadlessHost, which answers input
 * questions from a scripted list and records each prompt, so counting "input:" entries shows
 * whether the user was asked. Lines splits test text into lines, and RowValues and AllRowValues
 * are used to read the numbers of labelled rows back out of the output.
 */
#include <gtest/gtest.h>

#include "core/files/foreign_readers.h"
#include "core/files/foreign_text.h"
#include "core/settings/headless_host.h"
#include "foreign_test_util.h"

namespace quor {
namespace {

using test::Lines;
using test::RowValues;

// Two header lines, then a count line (station count, second field, spacing count, array letter),
// three spacings spread over two lines, and two stations each with a name, a value count and the
// values. st2 has one value fewer than there are spacings.
const char* kTwoStations =
    "title\n"
    "comment\n"
    "2 0 3 s\n"
    "1 2\n"
    "4\n"
    "st1\n"
    "3\n"
    "10 20 30\n"
    "st2\n"
    "2\n"
    "11 21\n";

TEST(DatConverter, WritesNativeTextOfSchlumbergerFile) {
    ScopedHeadlessHost host;
    const DatConversion c = ConvertDatToNative(Lines(kTwoStations), nullptr);
    ASSERT_TRUE(c.ok);
    // Without a position file, the stations get positions 1 and 2 and elevation 0, and st2's
    // missing third value is written as "*".
    EXPECT_EQ(c.text,
              "0 0\n"
              "1 2 4\n"
              "{\n"
              "st1\n"
              " 1.00000000000000E+0000  0.00000000000000E+0000\n"
              " ro_a 10 20 30\n"
              "}\n"
              "{\n"
              "st2\n"
              " 2.00000000000000E+0000  0.00000000000000E+0000\n"
              " ro_a 11 21 *\n"
              "}\n");
    EXPECT_EQ(host->count("input:"), 0);
    EXPECT_EQ(c.stationCount, 2u);
}

struct LetterCase {
    const char* word;
    const char* header;
    bool mnRow;
};

class DatLetters : public ::testing::TestWithParam<LetterCase> {};

TEST_P(DatLetters, HeaderRowAndMnRowFollowTheLetter) {
    ScopedHeadlessHost host;
    const LetterCase& lc = GetParam();
    // The count line "1 1 3 word" means one station with a second field of 1, so its block "3 3"
    // holds three resistivities and then three chargeabilities (4 5 6).
    const std::string text = std::string("a\nb\n1 1 3 ") + lc.word + "\n3 6 7.5\nname\n3 3\n1 2 3\n4 5 6\n";
    const DatConversion c = ConvertDatToNative(Lines(text), nullptr);
    ASSERT_TRUE(c.ok);
    const arofstrM out = Lines(c.text);
    EXPECT_EQ(out[0], lc.header);
    // Whole spacings stay as integers, while 7.5 is written as 7.500.
    EXPECT_EQ(out[1], "3 6 7.500");
    // For letters with an MN row, the spacings 3, 6 and 7.5 give MN values of 2, 4 and 5; without
    // that row, the station block starts at once.
    if (lc.mnRow) EXPECT_EQ(out[2], "2 4 5");
    else EXPECT_EQ(out[2], "{");
    EXPECT_EQ(RowValues(c.text, "eta_a"), (arofdoubleM{4, 5, 6}));
    EXPECT_EQ(host->count("input:"), 0);
}

// s, Wenner, v and n give the header "0 0", dd gives "0 1 1", and pole and u give "0 2"; only
// Wenner, v and n add the MN row.
INSTANTIATE_TEST_SUITE_P(Letters, DatLetters,
                         ::testing::Values(LetterCase{"s", "0 0", false}, LetterCase{"Wenner", "0 0", true},
                                           LetterCase{"v", "0 0", true}, LetterCase{"n", "0 0", true},
                                           LetterCase{"dd", "0 1 1", false}, LetterCase{"pole", "0 2", false},
                                           LetterCase{"u", "0 2", false}));

TEST(DatConverter, AsksForTheArrayUntilALetterIsGiven) {
    ScopedHeadlessHost host;
    // The file's letter x is unknown, and neither "W" nor the empty answer is taken, so the
    // question is asked three times before "wenner" is accepted.
    host->inputAnswers = {"W", "", "wenner"};
    const std::string text = "a\nb\n1 0 3 x\n3 6 9\nname\n3\n1 2 3\n";
    const DatConversion c = ConvertDatToNative(Lines(text), nullptr);
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(host->count("input: Set array type: s/w/v/n/d/p | "), 3);
    EXPECT_EQ(Lines(c.text)[2], "2 4 6");  // Wenner: MN = 2s/3
}

TEST(DatConverter, CancelledQuestionReadsAsSchlumberger) {
    ScopedHeadlessHost host;  // no scripted answer: the box returns its default
    // The count line has three numbers and no letter, so the converter asks once; the default
    // answer leaves the Schlumberger header and no MN row.
    const DatConversion c = ConvertDatToNative(Lines("a\nb\n1 0 3\n3 6 9\nname\n3\n1 2 3\n"), nullptr);
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(host->count("input:"), 1);
    EXPECT_EQ(Lines(c.text)[0], "0 0");
    EXPECT_EQ(Lines(c.text)[2], "{");
}

TEST(DatConverter, StationsEndWithTheFileAndEmptyLinesAreSkipped) {
    ScopedHeadlessHost host;
    std::string text = "a\nb\n10 0 3 s\n1 2 3\n";
    // The count line announces ten stations, but only seven follow, each after two empty lines;
    // reading stops at the end of the file, and the count is the number of stations actually read.
    for (int k = 1; k <= 7; ++k) text += "\n\nS" + std::to_string(k) + "\n3\n1 2 3\n";
    const DatConversion c = ConvertDatToNative(Lines(text), nullptr);
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.stationCount, 7u);
    EXPECT_EQ(test::AllRowValues(c.text, "ro_a").size(), 7u);
}

TEST(DatConverter, ZeroCountConsumesALineAndMissingSecondCountReadsNoBlock) {
    ScopedHeadlessHost host;
    const std::string text =
        "a\nb\n3 1 3 s\n1 2 3\n"
        "A\n0 0\nthis line is the empty resistivity block\n\n"  // the chargeability block
        "B\n3\n5 6 7\n"                                         // no second count: no block read
        "C\n3 3\n8 9 10\n1 2 3\n";
    const DatConversion c = ConvertDatToNative(Lines(text), nullptr);
    ASSERT_TRUE(c.ok);
    ASSERT_EQ(c.stationCount, 3u);
    const auto res = test::AllRowValues(c.text, "ro_a");
    const auto eta = test::AllRowValues(c.text, "eta_a");
    // NoValueMarker fills every place of a block that was not read.
    const double X = NoValueMarker;
    EXPECT_EQ(res[0], (arofdoubleM{X, X, X}));
    EXPECT_EQ(res[1], (arofdoubleM{5, 6, 7}));
    EXPECT_EQ(eta[1], (arofdoubleM{X, X, X}));
    EXPECT_EQ(res[2], (arofdoubleM{8, 9, 10}));
    EXPECT_EQ(eta[2], (arofdoubleM{1, 2, 3}));
}

TEST(DatConverter, ValuesBeyondTheSpacingsAreDroppedAndNonNumbersAreMissing) {
    ScopedHeadlessHost host;
    // The count 5 reads five numbers across two lines; only the first three, one per spacing, are
    // kept, and the unreadable "2x0" becomes a missing value.
    const DatConversion c = ConvertDatToNative(Lines("a\nb\n1 0 3 s\n1 2 3\nS\n5\n1 2x0 3\n4 5\n"), nullptr);
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(RowValues(c.text, "ro_a"), (arofdoubleM{1, NoValueMarker, 3}));
}

TEST(DatConverter, IncompleteCountLineFails) {
    ScopedHeadlessHost host;
    // A count line with fewer than three numbers fails whether or not it has a letter, and so does
    // a negative spacing count.
    for (const char* line3 : {"2 0 s", "", "s w v n"}) {
        const DatConversion c = ConvertDatToNative(Lines(std::string("a\nb\n") + line3 + "\n1 2 3\n"), nullptr);
        EXPECT_FALSE(c.ok) << line3;
    }
    EXPECT_FALSE(ConvertDatToNative(Lines("a\nb\n1 0 -3 s\n"), nullptr).ok);
}

TEST(DatConverter, PositionFileGivesPositionsAndElevations) {
    ScopedHeadlessHost host;
    // Step mode 1 with step 25 gives positions 25 and 50; the elevation line "1 2" multiplies 100
    // and 110 by 2, giving 200 and 220.
    const arofstrM dpr = Lines("1\n25\nignored\n1 2\n100 110\n");
    const DatConversion c = ConvertDatToNative(Lines(kTwoStations), &dpr);
    ASSERT_TRUE(c.ok);
    const arofstrM out = Lines(c.text);
    EXPECT_EQ(out[4], " 2.50000000000000E+0001  2.00000000000000E+0002");
    EXPECT_EQ(out[9], " 5.00000000000000E+0001  2.20000000000000E+0002");
}

struct PositionCase {
    const char* name;
    const char* dpr;
    arofdoubleM positions;
    arofdoubleM elevations;
};

class PositionFile : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PositionFile, AppliesItsModes) {
    const PositionCase& pc = GetParam();
    arofdoubleM p{1, 2, 3}, e{0, 0, 0};
    ApplyPositionFile(Lines(pc.dpr), p, e);
    EXPECT_EQ(p, pc.positions);
    EXPECT_EQ(e, pc.elevations);
}

// The first line picks the position mode: 1 is a fixed step, -1 gives explicit positions, and 0
// leaves positions as they are. The part after the "x" line gives elevations, and mode 2 or an
// empty text leaves both arrays unchanged.
INSTANTIATE_TEST_SUITE_P(
    Modes, PositionFile,
    ::testing::Values(
        PositionCase{"step", "1\n10\nx\n0\n", {10, 20, 30}, {0, 0, 0}},
        PositionCase{"explicitRow", "-1\n5 7 9\nx\n1 2\n1 2 3\n", {5, 7, 9}, {2, 4, 6}},
        PositionCase{"onePerLine", "-1\n5 6\n7\n8\nx\n1\n4\n5\n6\n", {5, 7, 8}, {4, 5, 6}},
        // One per line, the line's first number: a label is no item, and a first word that does
        // not read is passed over for the line's next number.
        PositionCase{"onePerLineFirstItems", "-1\n5 6\n7.1.1 9\npos: 8\nx\n1\nz: 4\n5.1.1 6\n6\n", {5, 9, 8},
                     {4, 6, 6}},
        // A line of a stand-in only says the station has no position.
        PositionCase{"onePerLineStandIn", "-1\n5 6\n*\n8\nx\n1\n4\n*\n6\n", {5, NoValueMarker, 8}, {4, 0, 6}},
        PositionCase{"elevationsOnePerLineWithoutFactor", "0\nx\n1 10\n4\n5\n6\n", {1, 2, 3}, {4, 5, 6}},
        PositionCase{"otherModes", "2\nx\n2 10\n4 5 6\n", {1, 2, 3}, {0, 0, 0}},
        PositionCase{"empty", "", {1, 2, 3}, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<PositionCase>& info) { return info.param.name; });

TEST(ModelFile, ParsesModelsAndChecksTheCount) {
    // Two header lines and the model count 2, then for each model its position, layer count, a
    // resistivity line and a thickness line. The second model has two layers, so its third
    // resistivity is dropped.
    const arofstrM res = Lines("a\nb\n2\n20\n3\n100 10 1000\n5 10\n1\n2\n50 60 70\n4\n");
    const std::vector<FileModel> m = ParseModelFile(res, false, false, 2);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].position, 20);
    EXPECT_EQ(m[0].layers, 3);
    EXPECT_EQ(m[0].resistivities, (arofdoubleM{100, 10, 1000}));
    EXPECT_EQ(m[0].thicknesses, (arofdoubleM{5, 10}));
    EXPECT_EQ(m[1].position, 1);
    EXPECT_EQ(m[1].resistivities, (arofdoubleM{50, 60}));  // cut to the layer count
    EXPECT_EQ(m[1].thicknesses, (arofdoubleM{4}));
    // ".dat": more models than stations is ignored; ".dtg": only an equal count is read.
    EXPECT_TRUE(ParseModelFile(res, false, false, 1).empty());
    EXPECT_EQ(ParseModelFile(res, false, false, 5).size(), 2u);
    EXPECT_TRUE(ParseModelFile(res, true, false, 3).empty());
    EXPECT_EQ(ParseModelFile(res, true, false, 2).size(), 2u);
    // A layer count below 1, no count, a count of 0 or a file ending early: nothing is read.
    EXPECT_TRUE(ParseModelFile(Lines("a\nb\n1\n1\n0\n1\n\n"), false, false, 1).empty());
    EXPECT_TRUE(ParseModelFile(Lines("a\nb\nnone\n"), false, false, 1).empty());
    EXPECT_TRUE(ParseModelFile(Lines("a\nb\n0\n"), false, false, 1).empty());
    EXPECT_TRUE(ParseModelFile(Lines("a\nb\n2\n1\n1\n5\n\n"), false, false, 2).empty());
}

TEST(ModelFile, ApplyFileModelSetsLayersDepthsAndChargeability) {
    StationData st;
    st.elevation = 2;
    FileModel m;
    m.layers = 3;
    m.resistivities = {10, 20, 30};
    m.thicknesses = {1, 4};
    m.hasChargeability = true;
    m.chargeabilities = {1, 2, 3};
    ApplyFileModel(st, m);
    EXPECT_EQ(st.params[0], (arofdoubleM{10, 20, 30}));
    EXPECT_EQ(st.params[1], (arofdoubleM{1, 2, 3}));
    // Depths start at the elevation and add each thickness: 2, then 2+1 = 3, then 3+4 = 7.
    EXPECT_EQ(st.depth, (arofdoubleM{2, 3, 7}));
    // There is one limit entry per layer and one fixed flag per thickness.
    EXPECT_EQ(st.paramLimits[0].size(), 3u);
    EXPECT_EQ(st.thicknessFixed.size(), 2u);
}

}  // namespace
}  // namespace quor
