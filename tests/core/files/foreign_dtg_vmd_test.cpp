/*
 * Checks the IPI2WIN-headed converter, the Hz/Hr ratio to resistivity conversion and the converter
 * for ratio files. dtgText builds one-station inputs from a letter, a mode, a change line, MN
 * lengths and AB/2 values, so each test varies only what it checks, and the native text is then
 * read back by row label. The tests cover the two overlap styles at MN changes, electrode rows for
 * each array letter, and voltages turned into resistivities by the current and geometric factor.
 * They also cover chargeability blocks, position files, and damaged counts, which must give ok
 * false.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "core/numerics/emratio.h"
#include "core/files/foreign_readers.h"
#include "core/settings/headless_host.h"
#include "foreign_test_util.h"

namespace quor {
namespace {

using test::Lines;
using test::RowValues;

// The count line is "1 ip nAB nMN-1 mode word", followed by the change line, the MN list, the AB/2
// list and the station part. The station count is always 1, and nMN comes from the MN list, so "1
// 10" writes 1.
std::string dtgText(const std::string& word, const std::string& rest, int mode = 0, const std::string& changes = "",
                    const std::string& mn = "1", const std::string& ab = "10", int nAB = 1, int ip = 0) {
    const int nMN = static_cast<int>(ParseDoubleList(mn).size());
    return "IPI2WIN\ncomment\n1 " + std::to_string(ip) + " " + std::to_string(nAB) + " " + std::to_string(nMN - 1) +
           " " + std::to_string(mode) + " " + word + "\n" + changes + "\n" + mn + "\n" + ab + "\n" + rest;
}

TEST(DtgConverter, OverlapStylesExpandTheSpacings) {
    ScopedHeadlessHost host;
    // One station with a second count of 5 and ten values; only as many values are read as the
    // station's AB/2 positions need.
    const std::string values = "st\n0 5\n1 2 3 4 5 6 7 8 9 10\n";
    const DtgConversion single =
        ConvertDtgToNative(Lines(dtgText("s_", values, 0, "5", "1 10", "1 2 3 4 5 6 7 8", 8)), nullptr);
    ASSERT_TRUE(single.ok);
    const arofstrM s = Lines(single.text);
    EXPECT_EQ(s[0], "0 5");
    // Single overlap ("s_"): the change at AB/2 = 5 repeats that value once, first with MN 1 and
    // then with MN 10, giving nine spacings.
    EXPECT_EQ(s[1], "1 2 3 4 5 5 6 7 8");
    EXPECT_EQ(s[2], "mn 1 1 1 1 1 10 10 10 10");
    // The station measured at its first 5 AB/2 values holds the overlap point too: 6 values.
    EXPECT_EQ(RowValues(single.text, "ro_a"), (arofdoubleM{1, 2, 3, 4, 5, 6}));

    const DtgConversion dbl =
        ConvertDtgToNative(Lines(dtgText("s", values, 0, "5", "1 10", "1 2 3 4 5 6 7 8", 8)), nullptr);
    ASSERT_TRUE(dbl.ok);
    const arofstrM d = Lines(dbl.text);
    // Double overlap ("s"): both 5 and 6 appear with MN 1 and with MN 10, interleaved, giving ten
    // spacings and a station of seven values.
    EXPECT_EQ(d[1], "1 2 3 4 5 5 6 6 7 8");
    EXPECT_EQ(d[2], "mn 1 1 1 1 1 10 1 10 10 10");
    EXPECT_EQ(RowValues(dbl.text, "ro_a"), (arofdoubleM{1, 2, 3, 4, 5, 6, 7}));

    // One MN length and no change line: exactly nAB spacings.
    const DtgConversion plain = ConvertDtgToNative(Lines(dtgText("s", "st\n0 3\n1 2 3\n", 0, "", "1", "1 2 3", 3)), nullptr);
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(Lines(plain.text)[1], "1 2 3");
    EXPECT_EQ(Lines(plain.text)[2], "mn 1 1 1");
}

struct DtgLetterCase {
    const char* word;
    arofdoubleM a, m, n, b;  // empty: the row is not written
};

class DtgLetters : public ::testing::TestWithParam<DtgLetterCase> {};

TEST_P(DtgLetters, ElectrodeRowsFollowTheLetter) {
    ScopedHeadlessHost host;
    const DtgLetterCase& c = GetParam();
    // Each case uses MN = 2 and AB/2 = 10 with one value of 7, so the rows show where each letter
    // puts A, M, N and B for that single spacing.
    const DtgConversion r = ConvertDtgToNative(Lines(dtgText(c.word, "st\n0 1\n7\n", 0, "", "2", "10", 1)), nullptr);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(RowValues(r.text, "ax"), c.a);
    EXPECT_EQ(RowValues(r.text, "mx"), c.m);
    EXPECT_EQ(RowValues(r.text, "nx"), c.n);
    EXPECT_EQ(RowValues(r.text, "bx"), c.b);
    EXPECT_EQ(host->count("input:"), 0);
}

// p and dp write only the ax and mx rows, and pd writes no bx row; every other letter writes all
// four.
INSTANTIATE_TEST_SUITE_P(Letters, DtgLetters,
                         ::testing::Values(DtgLetterCase{"s", {-10}, {-1}, {1}, {10}},
                                           DtgLetterCase{"w", {-15}, {-1}, {1}, {15}},
                                           DtgLetterCase{"v", {-10}, {-1}, {1}, {10}},
                                           DtgLetterCase{"n", {-15}, {1}, {15}, {-1}},
                                           DtgLetterCase{"d", {-6}, {4}, {6}, {-4}},
                                           DtgLetterCase{"p", {-5}, {5}, {}, {}},
                                           DtgLetterCase{"pd", {0}, {9}, {11}, {}},
                                           DtgLetterCase{"dp", {-5}, {5}, {}, {}}));

TEST(DtgConverter, UnknownWordAsksAndAcceptsPd) {
    ScopedHeadlessHost host;
    host->inputAnswers = {"x", "pd"};
    // Unlike the data-file prompt, this one offers pd; "x" is not taken, so the question is asked
    // twice.
    const DtgConversion r = ConvertDtgToNative(Lines(dtgText("xyz", "st\n0 1\n7\n", 0, "", "2", "10", 1)), nullptr);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(host->count("input: Set array type: s/w/v/n/d/p/pd | "), 2);
    EXPECT_TRUE(RowValues(r.text, "bx").empty());
    EXPECT_EQ(RowValues(r.text, "nx"), (arofdoubleM{11}));
}

TEST(DtgConverter, VoltagesBecomeResistivitiesWithTheGeometricFactor) {
    ScopedHeadlessHost host;
    // Schlumberger s = 10, MN = 2: K = 2 pi / (2 (1/9 - 1/11)) = 99 pi / 2.
    const double K = 99.0 * std::numbers::pi / 2.0;
    // Mode -3 reads one current line (0.5) before the station and divides each voltage by it. A
    // voltage of 1 gives 2 times K, and 3 at AB/2 = 20 gives 6 times K2.
    const DtgConversion minus3 = ConvertDtgToNative(Lines(dtgText("s", "0.5\nst\n0 2\n1 3\n", -3, "", "2", "10 20", 2)), nullptr);
    ASSERT_TRUE(minus3.ok);
    const arofdoubleM v = RowValues(minus3.text, "ro_a");
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0], 2.0 * K, 1e-3);  // the voltage doubled by the current 0.5, times K
    const double K2 = 2.0 * std::numbers::pi / (2.0 * (1.0 / 19.0 - 1.0 / 21.0));
    EXPECT_NEAR(v[1], 6.0 * K2, 1e-2);

    // Mode 3: a block of currents per station; a current of 0 gives no value.
    const DtgConversion plus3 = ConvertDtgToNative(Lines(dtgText("s", "st\n0 2\n1 3\n0.25 0\n", 3, "", "2", "10 20", 2)), nullptr);
    ASSERT_TRUE(plus3.ok);
    const arofdoubleM w = RowValues(plus3.text, "ro_a");
    // The first current, 0.25, turns a voltage of 1 into 4 times K.
    EXPECT_NEAR(w[0], 4.0 * K, 1e-3);
    EXPECT_EQ(w[1], NoValueMarker);

    // Mode -4 with a current line of 0: no values.
    const DtgConversion zero = ConvertDtgToNative(Lines(dtgText("s", "0\nst\n0 2\n1 3\n", -4, "", "2", "10 20", 2)), nullptr);
    ASSERT_TRUE(zero.ok);
    EXPECT_EQ(RowValues(zero.text, "ro_a"), (arofdoubleM{NoValueMarker, NoValueMarker}));
}

TEST(DtgConverter, ChargeabilityBlockFollowsTheValues) {
    ScopedHeadlessHost host;
    // ip = 1 in the count line makes the second block of three values chargeabilities.
    const DtgConversion r =
        ConvertDtgToNative(Lines(dtgText("s", "st\n0 3\n10 20 30\n1 2 3\n", 0, "", "1", "1 2 3", 3, 1)), nullptr);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(RowValues(r.text, "ro_a"), (arofdoubleM{10, 20, 30}));
    EXPECT_EQ(RowValues(r.text, "eta_a"), (arofdoubleM{1, 2, 3}));
    EXPECT_TRUE(r.chargeability);
}

TEST(DtgConverter, PositionsComeFromThePositionFile) {
    ScopedHeadlessHost host;
    const arofstrM dpr = Lines("1\n50\nx\n1\n120\n");
    const DtgConversion r = ConvertDtgToNative(Lines(dtgText("s", "st\n0 1\n7\n", 0, "", "2", "10", 1)), &dpr);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Lines(r.text)[9], " 5.00000000000000E+0001  1.20000000000000E+0002");
}

TEST(DtgConverter, DamagedCountsFailCleanly) {
    ScopedHeadlessHost host;
    struct Bad {
        const char* what;
        std::string text;
    };
    // The change "3" at the last AB/2 value leaves no next value for the double overlap, and "1 2"
    // gives two changes for an MN list of two lengths; the loop prints each case name when it
    // fails.
    const Bad cases[] = {
        {"c = 0", dtgText("s", "st\n0 0\n1\n", 0, "", "1", "1 2 3", 3)},
        {"c beyond nAB", dtgText("s", "st\n0 4\n1 2 3 4\n", 0, "", "1", "1 2 3", 3)},
        {"one count", dtgText("s", "st\n3\n1 2 3\n", 0, "", "1", "1 2 3", 3)},
        {"change at the last AB/2 with double overlap", dtgText("s", "st\n0 3\n1 2 3\n", 0, "3", "1 10", "1 2 3", 3)},
        {"more changes than MN lengths", dtgText("s", "st\n0 3\n1 2 3\n", 0, "1 2", "1 10", "1 2 3", 3)},
        {"AB/2 block cut short", "a\nb\n1 0 5 0 0 s\n\n1\n1 2\n"},
        {"huge counts", "a\nb\n1 0 2000000000 2000000000 0 s\n\n1\n"},
        {"short line 3", "a\nb\n1 0 5\n"},
    };
    for (const Bad& b : cases) EXPECT_FALSE(ConvertDtgToNative(Lines(b.text), nullptr).ok) << b.what;
    // A change at the last AB/2 value is fine with the single overlap style.
    EXPECT_TRUE(ConvertDtgToNative(Lines(dtgText("s_", "st\n0 3\n1 2 3 4\n", 0, "3", "1 10", "1 2 3", 3)), nullptr).ok);
}

TEST(DtgConverter, MissingStationsEndTheRead) {
    ScopedHeadlessHost host;
    // The count line announces five stations but only two follow; reading stops at the end of the
    // file, and ok stays true.
    std::string text = "a\nb\n5 0 3 0 0 s\n\n1\n1 2 3\nst1\n0 3\n1 2 3\nst2\n0 3\n4 5 6\n";
    const DtgConversion r = ConvertDtgToNative(Lines(text), nullptr);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(test::AllRowValues(r.text, "ro_a").size(), 2u);
}

// ---------------------------------------------------------------- ".vmd"

TEST(HzHrRatio, ConversionPieces) {
    // A missing ratio stays missing.
    EXPECT_EQ(HzHrRatioToResistivity(NoValueMarker, 100, 1000), NoValueMarker);
    EXPECT_NEAR(HzHrRatioToResistivity(1.0, 1000, 1), 0.52013, 1e-12);
    // For the same ratio, this argument pair gives ten times the result of the call before it.
    EXPECT_NEAR(HzHrRatioToResistivity(1.0, 100, 1000), 5.2013, 1e-10);
    // Ratios 3, 0.5, 0.3 and 0.2 fall into different pieces: a linear, a quadratic, a cubic and a
    // second quadratic polynomial in the ratio.
    EXPECT_NEAR(HzHrRatioToResistivity(3.0, 1000, 1), 1.972 * 3 - 2.002, 1e-12);
    EXPECT_NEAR(HzHrRatioToResistivity(0.5, 1000, 1), 0.6284 * 0.25 - 0.2028 * 0.5 + 0.09842, 1e-12);
    EXPECT_NEAR(HzHrRatioToResistivity(0.3, 1000, 1), 10.85 * 0.027 - 10.83 * 0.09 + 3.928 * 0.3 - 0.4117, 1e-12);
    EXPECT_NEAR(HzHrRatioToResistivity(0.2, 1000, 1), 4.85 * 0.04 - 1.625 * 0.2 + 0.1659, 1e-12);
    // The linear piece below 0.199 jumps: about a factor of five across it.
    const double below = HzHrRatioToResistivity(0.1988, 1000, 1), above = HzHrRatioToResistivity(0.1990, 1000, 1);
    EXPECT_NEAR(below, 0.8727 * 0.1988, 1e-12);
    EXPECT_GT(below / above, 4.5);
    EXPECT_LT(below / above, 5.5);
}

// The header lines are a first number, the distances and a third number. The output header starts
// with the third, then 100, then the first, so 10 and 1000 give "1000 100 10".
TEST(VmdConverter, WritesHeaderSpacingsAndConvertedRatios) {
    const std::string text =
        "10\n"
        "100 200 300\n"
        "1000\n"
        "{\n"
        "Station One\n"
        "5 1\n"
        "hz/hr2 9 9 9\n"
        "HZ/HR 1 * 3\n"
        "hz/hr 2 2 2\n"
        "}\n"
        "between blocks\n"
        "{\n"
        "two\n"
        "6\n"
        "hz/hr_w 1 1 1\n"
        "}\n";
    // In the first block only the "HZ/HR" row reaches the output; "hz/hr2" and the later "hz/hr"
    // row do not. Each ratio uses the distance in its column: 1 at 100 gives 5.201, "*" stays, and
    // 3 at 300 gives r3. Text between blocks and the "hz/hr_w" row are dropped.
    const TextConversion c = ConvertVmdToNative(Lines(text));
    ASSERT_TRUE(c.ok);
    const double r3 = HzHrRatioToResistivity(3, 300, 1000);
    EXPECT_EQ(c.text, "1000 100 10\n"
                      "100 200 300\n"
                      "{\n"
                      "Station One\n"
                      "5 1\n"
                      "ro_a 5.201 * " + FloatToTextDigits(2, true, r3) + "\n"
                      "}\n"
                      "{\n"
                      "two\n"
                      "6\n"
                      "}\n");
    // A third line of 0.5 is carried into the header as written.
    const TextConversion half = ConvertVmdToNative(Lines("10\n1 2 3\n0.5\n"));
    ASSERT_TRUE(half.ok);
    EXPECT_EQ(Lines(half.text)[0], "0.5 100 10");
}

TEST(VmdConverter, MalformedFilesFail) {
    // An empty first or third line fails, as does a row with more ratios than there are distances.
    EXPECT_FALSE(ConvertVmdToNative(Lines("\n1 2 3\n1000\n")).ok);
    EXPECT_FALSE(ConvertVmdToNative(Lines("10\n1 2 3\n\n")).ok);
    EXPECT_FALSE(ConvertVmdToNative(Lines("10\n1 2\n1000\n{\nx\n1\nhz/hr 1 2 3\n}\n")).ok);  // more ratios than distances
}

TEST(VmdConverter, BlockCutOffByTheEndIsClosed) {
    // The file ends inside a block, and the output still closes it with "}".
    const TextConversion c = ConvertVmdToNative(Lines("10\n1 2 3\n1000\n{\nx\n1\nhz/hr 1 1 1\n"));
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(Lines(c.text).back(), "}");
}

}  // namespace
}  // namespace quor
