#include "core/numerics/numtext.h"

#include <clocale>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace quor {
namespace {

struct DigitsCase {
    int digits;
    bool significant;
    double value;
    const char* text;
};

class FloatToTextDigitsTable : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(FloatToTextDigitsTable, WritesExpectedText) {
    const auto& c = GetParam();
    EXPECT_EQ(FloatToTextDigits(c.digits, c.significant, c.value), c.text)
        << c.digits << " " << c.significant << " " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FloatToTextDigitsTable,
    ::testing::Values(DigitsCase{2, false, 123456789.0, "*"}, DigitsCase{2, true, 123456789.0, "*"},
                      DigitsCase{2, false, std::numeric_limits<double>::quiet_NaN(), "*"},
                      DigitsCase{2, false, 123456789.5, "123456789.50"}, DigitsCase{3, false, 2.0, "2"},
                      DigitsCase{3, true, -12.0, "-12"}, DigitsCase{3, false, 0.0, "0"},
                      DigitsCase{3, false, -0.0, "0"}, DigitsCase{2, false, 3.14159, "3.14"},
                      DigitsCase{2, true, 3.14159, "3.142"}, DigitsCase{2, true, 0.012345, "0.0123"},
                      DigitsCase{1, true, 0.5, "0.50"}, DigitsCase{0, true, 0.0004, "0.0004"},
                      DigitsCase{1, false, -0.25, "-0.2"},  // exact tie: half to even
                      DigitsCase{1, false, 0.75, "0.8"},    // exact tie: half to even
                      DigitsCase{2, false, 2.675, "2.67"},  // 2.675 is below the tie in binary
                      DigitsCase{0, false, 1e19, "10000000000000000000"}, DigitsCase{2, false, 1e15 + 0.5, "1000000000000000.50"}),
    [](const ::testing::TestParamInfo<DigitsCase>& info) { return "case" + std::to_string(info.index); });

TEST(FloatToTextOrStar, GeneralFormWithStar) {
    EXPECT_EQ(FloatToTextOrStar(4, NoValueMarker), "*");
    EXPECT_EQ(FloatToTextOrStar(4, 3.14159), "3.142");
    EXPECT_EQ(FloatToTextOrStar(4, 1234.0), "1234");
    EXPECT_EQ(FloatToTextOrStar(4, 12346.0), "1.235E0004");
    EXPECT_EQ(FloatToTextOrStar(3, 0.000001234), "1.23E-006");
    EXPECT_EQ(FloatToTextOrStar(5, 0.5), "0.5");
}

// Shown numbers: today's text while it is short, the shortest exponent form that reads back to
// the same double beyond (a fixed text of 1.7e308 has 309 digits).
TEST(FloatToShownText, ShortTextOrExponentFormThatReadsBack) {
    const struct {
        int digits;
        double value;
        const char* text;
    } cases[] = {
        {0, 1.7e308, "1.7E308"},
        {0, -1.7e308, "-1.7E308"},
        {0, std::numeric_limits<double>::max(), "1.7976931348623157E308"},
        {0, std::numeric_limits<double>::lowest(), "-1.7976931348623157E308"},
        {2, 1.5e20, "1.5E20"},
        {0, 1e-300, "1E-300"},
        {0, -2.5e-30, "-2.5E-30"},
        {0, std::numeric_limits<double>::denorm_min(), "5E-324"},
        // Ordinary numbers keep their text.
        {0, 0.0, "0"},
        {0, 25.0, "25"},
        {0, 12.34, "12.3"},
        {2, 6100456.789, "6100456.789"},
        {0, -0.0004, "-0.0004"},
        {0, 1e19, "10000000000000000000"},
        {0, -9.2e18, "-9200000000000000000"},
        {0, NoValueMarker, "*"},
        {0, std::numeric_limits<double>::infinity(), "+Inf"},
    };
    for (const auto& c : cases) {
        const std::string text = FloatToShownText(c.digits, true, c.value);
        EXPECT_EQ(text, c.text) << c.value;
        if (FloatToTextDigits(c.digits, true, c.value).size() > 20) {
            double back = 0;
            EXPECT_TRUE(TryParseNumber(text, back)) << text;
            EXPECT_EQ(back, c.value) << text;
        }
    }
}

TEST(FractionToText, ThreeRanges) {
    EXPECT_EQ(FractionToText(0.05), "0.0");
    EXPECT_EQ(FractionToText(0.96), " ");
    EXPECT_EQ(FractionToText(0.5), "0.5");
}

TEST(FloatToText23, FixedScientificForm) {
    EXPECT_EQ(FloatToText23(1000.0), " 1.00000000000000E+0003");
    EXPECT_EQ(FloatToText23(150.0), " 1.50000000000000E+0002");
    EXPECT_EQ(FloatToText23(-0.00125), "-1.25000000000000E-0003");
    EXPECT_EQ(FloatToText23(0.0), " 0.00000000000000E+0000");
    EXPECT_EQ(FloatToText23(NoValueMarker), " 1.23456789000000E+0008");
    EXPECT_EQ(FloatToText23(1000.0).size(), 23u);
    // The largest doubles round up past the double range at 15 digits: their digits are cut,
    // so that the text reads back as a number.
    EXPECT_EQ(FloatToText23(std::numeric_limits<double>::max()), " 1.79769313486231E+0308");
    EXPECT_EQ(FloatToText23(std::numeric_limits<double>::lowest()), "-1.79769313486231E+0308");
    EXPECT_EQ(FloatToText23(1.797693134862314e308), " 1.79769313486231E+0308");
}

struct CheckedCase {
    const char* text;
    bool inclusive;
    double low, high, expected;
};

TEST(TextToFloatChecked, Table) {
    const CheckedCase cases[] = {
        {"3,5", false, 0, 0, 3.5},          {"", false, 0, 0, NoValueMarker},      {" ", false, 0, 0, NoValueMarker},
        {"5 ", false, 0, 0, NoValueMarker}, {"  5", false, 0, 0, 5},               {"0", false, 0, 10, 0},
        {"10", false, 1, 10, NoValueMarker}, {"10", true, 1, 10, 10},             {"-5", false, 3, 3, -5},
        {"1,2,3", false, 0, 0, NoValueMarker}, {"+2e1", false, 0, 0, 20},         {"1e", false, 0, 0, NoValueMarker},
        {"abc", false, 0, 0, NoValueMarker}, {"inf", false, 0, 0, NoValueMarker}, {"nan", false, 0, 0, NoValueMarker},
        {"1e999", false, 0, 0, NoValueMarker}, {"-7", false, -5, 0, NoValueMarker}, {"-5", true, -5, 0, -5},
        {".5", false, 0, 0, 0.5},            {"5.", false, 0, 0, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToFloatChecked(c.text, c.inclusive, c.low, c.high), c.expected) << '"' << c.text << '"';
}

TEST(ParseLists, DoubleListSkipsBadItems) {
    EXPECT_EQ(ParseDoubleList("1,5 x 2.0e1"), (arofdoubleM{1.5, 20}));
    EXPECT_EQ(ParseDoubleList(". 4"), (arofdoubleM{4}));
    EXPECT_TRUE(ParseDoubleList("1,2,3").empty());
    EXPECT_TRUE(ParseDoubleList(" \t  ").empty());
    EXPECT_EQ(ParseDoubleList("\t1\t\t-2  3;"), (arofdoubleM{1, -2}));
    EXPECT_EQ(ParseDoubleList("a 3 b", 1), (arofdoubleM{3}));
    EXPECT_EQ(ParseDoubleList("1 2 3 4", 2), (arofdoubleM{3, 4}));
}

// A list whose places mean something: labels and units are no items, every item that stands for
// a number keeps its place, as a value or as no value.
TEST(ParseLists, ValueListKeepsPlacesAndSkipsLabels) {
    constexpr double X = NoValueMarker;
    const struct {
        const char* text;
        arofdoubleM values;
    } cases[] = {
        {"pos: 0 25 50", {0, 25, 50}},
        {"X: 1000.5 Y: 2000 Z: 150", {1000.5, 2000, 150}},
        {"1000.5 m 2000 m 150 m", {1000.5, 2000, 150}},
        {"(Ohm.m) 100 200", {100, 200}},
        {"n= 0 4", {0, 4}},
        {"X: * Y: 20 Z: 30", {X, 20, 30}},
        {"1 ** 3", {1, X, 3}},
        {"nan -INF +inf Infinity NaN 2", {X, X, X, X, X, 2}},
        // Only a unit of the data's quantities is read off a number; a word that starts the line
        // and holds a letter is its tag.
        {"12x 1.2.3 -5m .5q ,5x +.7e 4", {X, -5, X, X, 0.7, 4}},
        {"1,5 ,25", {1.5, 0.25}},
        {". + e5 x5 +- values 3", {3}},
        {"- -- ? N/A na 3", {X, X, X, X, X, 3}},
        {"1.79769313486232E+0308 7", {X, 7}},  // beyond the double range: no value in its place
    };
    for (const auto& c : cases) EXPECT_EQ(ParseValueList(c.text), c.values) << '"' << c.text << '"';
    // skip counts every word, labels included.
    EXPECT_EQ(ParseValueList("ax 1 * 3", 1), (arofdoubleM{1, X, 3}));
    EXPECT_EQ(ParseValueList("12 ax 1 * 3", 1), (arofdoubleM{1, X, 3}));
}

// The lines of the files as the lists read them: every word by its form.
TEST(ParseLists, ValueListReadsEveryWordByItsForm) {
    constexpr double X = NoValueMarker;
    const struct {
        const char* text;
        arofdoubleM values;
    } cases[] = {
        {"30 \xE2\x88\x92" "5 1030 2030", {30, -5, 1030, 2030}},   // U+2212 is a minus
        {"40 \xE2\x80\x94 1040 2040", {40, X, 1040, 2040}},          // em dash
        {"50 \xE2\x80\x93 1050 2050", {50, X, 1050, 2050}},          // en dash
        {"60 \xD0\xBD/\xD0\xB4 1060 2060", {60, X, 1060, 2060}},     // "н/д"
        {"61 \xD0\x9D/\xD0\x94 1061", {61, X, 1061}},                // "Н/Д"
        {"70 #N/A 1070 2070", {70, X, 1070, 2070}},
        {"80 None 1080 NULL", {80, X, 1080, X}},
        {"240 N.A. 1240 null none", {240, X, 1240, X, X}},
        {"1 nan -INF +inf Infinity NaN 2", {1, X, X, X, X, X, 2}},
        {"- -- *** ? N/A na 3", {X, X, X, X, X, X, 3}},
        {"90 0 X=1090 Y=2090", {90, 0, 1090, 2090}},
        {"X=1000.5 Y=* Z=150", {1000.5, X, 150}},
        {"100 0 1100E 2100N", {100, 0, 1100, 2100}},
        {"50m 100m 3.5% 100Ohm.m 20\xC2\xB0 5\xD0\xBC 1e3m", {50, 100, 3.5, 100, 20, 5, 1000}},  // "м" is the metre
        {"3D: 140 0 1140 2140", {140, 0, 1140, 2140}},
        {"1st: 0 25 50 75", {0, 25, 50, 75}},
        {"180; 0; 1180; 2180", {180, 0, 1180, 2180}},
        {"200.5, 0.5, 1200.5, 2200.5", {200.5, 0.5, 1200.5, 2200.5}},
        {"1040,5 7", {1040.5, 7}},                                     // a decimal comma stays one
        {"1 ; 2 , 3", {1, 2, 3}},                                      // a lone separator is no item
        {"(UTM zone 37N): 412000, 6170000", {412000, 6170000}},
        {"(EPSG:32637) 412000 [m] 6170000 (Ohm.m)", {412000, 6170000}},
        {"AB/2 (m): 1 2 4 8", {1, 2, 4, 8}},
        {"rho: 100 110", {100, 110}},
        {"(unclosed 5 6", {5, 6}},
        {"1.2.3 12:00 2024-05-01 1x0 4 5-", {X, X, X, X, 4, X}},
        {"\xE2\x88\x92" " 7", {X, 7}},                                 // a lone minus is a dash
        // A word holding a digit that is no number keeps its place as no value.
        {"100 110 >120 130", {100, 110, X, 130}},
        {"hz/hr 0.9 ~1 1.1 1.2", {0.9, X, 1.1, 1.2}},
        {"2 2 0.5 >110 1 20", {2, 2, 0.5, X, 1, 20}},
        {"200 ~3 1200 2200", {200, X, 1200, 2200}},
        {"240 (5) 1240 2240", {240, X, 1240, 2240}},
        {"<0.1 (120) PK25 1.2k 5", {X, X, X, X, 5}},
        {"100 ~200 300 400", {100, X, 300, 400}},
        {"PK0 PK25 PK50 PK75", {X, X, X, X}},                          // no number: no tag
        {"1.2k 1.3k 1.1k", {X, X, X}},
        {"10 1.2k 10cm 10km 2.5kOhm.m 500mV 7O 123O 12x 3D", {10, X, X, X, X, X, X, X, X, X}},
        // The dashes directly before a digit are minus signs.
        {"210 \xE2\x80\x93" "5 1210 2210", {210, -5, 1210, 2210}},      // en dash
        {"\xE2\x80\x90" "1 \xE2\x80\x92" "2 \xEF\xBC\x8D" "3 \xE2\x80\x93 4", {-1, -2, -3, X, 4}},
        // A line's tag: the words at its start that hold a letter, before its first number.
        {"3D 150 0 1150 2150", {150, 0, 1150, 2150}},
        {"1A 160 0 1160 2160", {160, 0, 1160, 2160}},
        {"1st 170 0 1170 2170", {170, 0, 1170, 2170}},
        {"1st 0 25 50", {0, 25, 50}},
        {"2nd 0 25", {0, 25}},
        {"Station 1A 10 20 30", {10, 20, 30}},
        {"P10 100 110 3D", {100, 110, X}},                             // "3D" after a number is damaged
        {"AB/2 1 2 4 8", {1, 2, 4, 8}},
        {"P1 * 5", {X, 5}},                                            // a stand-in ends the tag
        {"1.2.3 1x0 4", {X, X, 4}},                                    // the tag is at the start only
        {"1.8E308 7", {X, 7}},                                         // a number's exponent is no tag
        {"X=1090 Y=2090", {1090, 2090}},                               // never a tag
        // Units of the data's quantities in any case.
        {"25M 100OHM.M 100ohm-m 100Ohmm 100Ohm*m 100Ohm\xC2\xB7m 100Om", {25, 100, 100, 100, 100, 100, 100}},
        {"1\xCE\xA9 2\xCE\xA9m 3\xE2\x84\xA6.m 4\xCE\xA9-m 5\xCE\xA9\xC2\xB7m", {1, 2, 3, 4, 5}},  // Ω, Ω (ohm sign)
        {"1\xD0\x9E\xD0\xBC 2\xD0\x9E\xD0\xBC\xD0\xBC 3\xD0\x9E\xD0\xBC.\xD0\xBC 4\xD0\x9E\xD0\xBC\xC2\xB7\xD0\xBC 5\xD0\x9E\xD0\x9C",
         {1, 2, 3, 4, 5}},                                             // Ом, Омм, Ом.м, Ом·м, ОМ
        {"5mV/V 5MV/V 20ms 55.75\xC2\xB0N 37.6W 12S", {5, 5, 20, 55.75, 37.6, 12}},
        // No-break and thin spaces: a group of three digits joins the digits before it; any other
        // such space separates.
        {"260\xC2\xA0" "0\xC2\xA0" "1260\xE2\x80\x89" "2260", {260, 0, 1260, 2260}},
        {"0 1\xC2\xA0" "000 2\xC2\xA0" "000", {0, 1000, 2000}},
        {"150 0 412\xE2\x80\xAF" "000 6\xE2\x80\x89" "170\xE2\x80\x89" "000", {150, 0, 412000, 6170000}},
        {"1\xC2\xA0" "000,5 12\xC2\xA0" "0000 7\xC2\xA0" "00", {1000.5, 12, 0, 7, 0}},
        // Only an integer's groups join: never after a decimal point, an exponent or four digits.
        {"1260\xC2\xA0" "150\xC2\xA0" "5000\xC2\xA0" "6000", {1260, 150, 5000, 6000}},
        {"95.5\xC2\xA0" "120 130", {95.5, 120, 130}},
        {"1000\xE2\x80\x89" "500", {1000, 500}},
        {"1e3\xC2\xA0" "500", {1000, 500}},
        {"-12\xC2\xA0" "345\xC2\xA0" "678 +1\xE2\x80\xAF" "000", {-12345678, 1000}},
        {"\xE2\x88\x92" "1\xC2\xA0" "000", {-1000}},
        {"1\xC2\xA0" "000.5\xC2\xA0" "000", {1000.5, 0}},
        {"1\xC2\xA0" "0000\xC2\xA0" "000", {1, 0, 0}},
        // A number sign before digits, and the number after "No", start the line's tag.
        {"#1 0", {0}},
        {"\xE2\x84\x96" "5 250 0 1000 2000", {250, 0, 1000, 2000}},
        {"No 7 270 0", {270, 0}},
        {"No. 8 280", {280}},
        {"no 9 *", {X}},
        {"No 5", {5}},                                                  // nothing after it: no tag
        {"#5", {X}},
        {"250 #5 0", {250, X, 0}},                                      // inside a line it is damaged
        {"Station 2N 10 20 30", {2, 10, 20, 30}},                       // a coordinate where no count says otherwise
        // The new stand-ins keep their places.
        {"100 110 n.d. 130 140", {100, 110, X, 130, 140}},
        {"0 25 \xE2\x80\x92 75 ?? \xE2\x80\x90 \xEF\xBC\x8D", {0, 25, X, 75, X, X, X}},
        {"-1.#IND 1.#QNAN 1.#INF -nan(ind) #VALUE! #NV 7", {X, X, X, X, X, X, 7}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseValueList(c.text), c.values) << '"' << c.text << '"';
    // After the key of a line no word is a tag.
    EXPECT_EQ(ParseValueListAfterKey("3D 100 P2 25m"), (arofdoubleM{X, 100, X, 25}));
    EXPECT_EQ(ParseValueListAfterKey("(UTM zone 37N) 412\xC2\xA0" "000, 6170000"), (arofdoubleM{412000, 6170000}));
}

// A row whose count the file fixes: every word in its place and the first n taken; explicit labels
// never take a place, and the labels and tags at a line's start only while a number would
// otherwise fall past the count.
TEST(ParseLists, RowOfACountDropsALabelAtItsStartOnlyForANumberPastTheCount) {
    constexpr double X = NoValueMarker;
    const struct {
        const char* text;
        size_t count;
        arofdoubleM values;
    } cases[] = {
        {"100 110 x 130 140", 5, {100, 110, X, 130, 140}},
        {"100 110 x 130 140", 4, {100, 110, X, 130}},  // nothing to drop at the start: the first four
        {"100 110 x 130 140 ok", 5, {100, 110, X, 130, 140}},
        {"x 110 120 130 140 ok", 5, {X, 110, 120, 130, 140}},
        {"rho 100 110 120 130 140", 5, {100, 110, 120, 130, 140}},
        {"rho x 110 120 130 140", 5, {X, 110, 120, 130, 140}},  // one at a time: "x" is needed
        {"rho 100 x 120 130", 4, {100, X, 120, 130}},
        {"rho 100 x 120 130", 5, {X, 100, X, 120, 130}},
        {"x 110 120 130 140", 5, {X, 110, 120, 130, 140}},
        {"1.2k 110 120 130 140", 5, {X, 110, 120, 130, 140}},
        {"1.2k 110 120 130 140", 4, {110, 120, 130, 140}},
        {"7O 10cm 120 130", 4, {X, X, 120, 130}},
        {"#5 110 120 130 140", 5, {X, 110, 120, 130, 140}},
        {"\xE2\x84\x96" "5 110 120 130 140", 4, {110, 120, 130, 140}},
        {"P1 100 110", 3, {X, 100, 110}},
        {"PK0 PK25 PK50 PK75", 4, {X, X, X, X}},
        {"2N 10 20 30", 4, {2, 10, 20, 30}},
        {"No 5 10 20 30", 3, {10, 20, 30}},
        {"No 110 120 130", 4, {X, 110, 120, 130}},
        // A sign apart from its number goes with it.
        {"# 1 100 110 120 130 140", 5, {100, 110, 120, 130, 140}},
        {"\xE2\x84\x96 1 100 110 120 130 140", 5, {100, 110, 120, 130, 140}},
        {"No. 1 100 110 120 130 140", 5, {100, 110, 120, 130, 140}},
        {"VES 1 100 110 120 130 140", 5, {100, 110, 120, 130, 140}},
        {"PK 1 0", 1, {0}},
        {"\xD0\x92\xD0\xAD\xD0\x97 12 0", 1, {0}},  // "ВЭЗ 12"
        {"VES 1 100 110", 3, {100, 110}},
        {"VES 1 100", 3, {X, 1, 100}},  // every number within the count
        // A stand-in, a damaged word or a number at the start is never dropped.
        {"* 100 110 120", 3, {X, 100, 110}},
        {">5 100 110 120", 3, {X, 100, 110}},
        {"a 1 b 2 c 3", 2, {X, 1}},  // "b 2 c 3" is a note past the count: "a" keeps its place
        {"100 x y 130 140", 4, {100, X, X, 130}},
        {"a 1 b 2", 5, {X, 1, X, 2}},
        // Explicit labels never take a place, however short the row.
        {"rho: 100 (Ohm.m) 110 [m] Ohm.m % X= 120", 5, {100, 110, 120}},
        {"100 m 110 m", 4, {100, 110}},
        {"100 110 nd 130 140 Ohm m", 5, {100, 110, X, 130, 140}},
        {"0 25 x 75 m asl", 4, {0, 25, X, 75}},
        // A bracket never takes a number's place.
        {"( 100 110 (Ohm.m) 120", 3, {100, 110, 120}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseValueListOfCount(c.text, c.count), c.values) << '"' << c.text << "\" of " << c.count;
    // skip counts every word; the text after a key has nothing dropped.
    CountedRowOptions skipOne;
    skipOne.skip = 1;
    EXPECT_EQ(ParseValueListOfCount("hz/hr 0.9 x 1.1 1.2", 4, skipOne), (arofdoubleM{0.9, X, 1.1, 1.2}));
    EXPECT_EQ(ParseValueListOfCount("hz/hr 0.9 x 1.1 1.2 ok", 4, skipOne), (arofdoubleM{0.9, X, 1.1, 1.2}));
    EXPECT_EQ(ParseValueListOfCount("hz/hr rho 0.9 1.1 1.2 1.3", 4, skipOne), (arofdoubleM{0.9, 1.1, 1.2, 1.3}));
    EXPECT_TRUE(ReadCountedRow("hz/hr 0.9 1.1 1.2 1.3 1.4", 4, skipOne).numberPastCount);
    EXPECT_FALSE(ReadCountedRow("hz/hr 0.9 1.1 1.2 1.3 ok", 4, skipOne).numberPastCount);
    CountedRowOptions afterKey;
    afterKey.afterKey = true;
    EXPECT_EQ(ParseValueListOfCount("x 100 200", 2, afterKey), (arofdoubleM{X, 100}));
    // A coordinate line: a hemisphere number is a coordinate only beside one of the other axis.
    CountedRowOptions coordinates;
    coordinates.coordinates = true;
    EXPECT_EQ(ParseValueListOfCount("1100E 2100N 150", 3, coordinates), (arofdoubleM{1100, 2100, 150}));
    EXPECT_EQ(ParseValueListOfCount("X: 1100E Y: 2100N Z: 150 m", 3, coordinates), (arofdoubleM{1100, 2100, 150}));
    EXPECT_EQ(ParseValueListOfCount("55.75\xC2\xB0N 37.61\xC2\xB0" "E 150", 3, coordinates), (arofdoubleM{55.75, 37.61, 150}));
    EXPECT_EQ(ParseValueListOfCount("37N 412000 6102000", 3, coordinates), (arofdoubleM{X, 412000, 6102000}));
    EXPECT_EQ(ParseValueListOfCount("37N 412000 6102000 150", 3, coordinates), (arofdoubleM{412000, 6102000, 150}));
    EXPECT_EQ(ParseValueListOfCount("Station 2N 10 20 30", 3, coordinates), (arofdoubleM{10, 20, 30}));
    EXPECT_EQ(ParseValueListOfCount("2100N 2200N 150", 3, coordinates), (arofdoubleM{X, X, 150}));
}

// A row over several lines (a value block): the labels at the start of each line, in order.
TEST(ParseLists, CountedRowOverLinesDropsAtEachLinesStartAndNamesTheWords) {
    constexpr double X = NoValueMarker;
    CountedRowReader block(5);
    block.addLine("rho 100 110");
    EXPECT_EQ(block.counted(), 3u);
    block.addLine("rho: rho x 130 140");
    EXPECT_EQ(block.counted(), 7u);
    const CountedRow r = block.read();
    EXPECT_EQ(r.values, (arofdoubleM{100, 110, X, 130, 140}));
    EXPECT_FALSE(r.numberPastCount);
    EXPECT_EQ(r.labels, (std::vector<std::vector<size_t>>{{}, {0}}));
    EXPECT_EQ(r.dropped, (std::vector<std::vector<size_t>>{{0}, {1}}));
    // A sign with the block's last number: the number before it is last, and within the count.
    CountedRowReader signLast(1);
    signLast.addLine("100 x");
    signLast.addLine("VES 3");
    const CountedRow s = signLast.read();
    EXPECT_EQ(s.values, (arofdoubleM{100}));
    EXPECT_FALSE(s.numberPastCount);
    EXPECT_EQ(s.dropped, (std::vector<std::vector<size_t>>{{}, {0, 1}}));
}

// Each word is taken by the first sort that fits: number, stand-in, number with its unit, label,
// damaged item.
TEST(ParseLists, ListWordSorts) {
    constexpr double X = NoValueMarker;
    using S = ListWordSort;
    const struct {
        const char* word;
        S sort;
        double value;
    } cases[] = {
        {"12", S::Value, 12},
        {"-1.5e2", S::Value, -150},
        {"\xE2\x88\x92" "5", S::Value, -5},
        {"1040,5", S::Value, 1040.5},
        {"180;", S::Value, 180},
        {"200.5,", S::Value, 200.5},
        {"123456789", S::Value, X},  // the marker's text
        {"*", S::Missing, X},
        {"***", S::Missing, X},
        {"-", S::Missing, X},
        {"--", S::Missing, X},
        {"\xE2\x88\x92", S::Missing, X},
        {"\xE2\x80\x94", S::Missing, X},
        {"\xE2\x80\x93", S::Missing, X},
        {"?", S::Missing, X},
        {"n/a", S::Missing, X},
        {"NA", S::Missing, X},
        {"\xD0\xBD/\xD0\xB4", S::Missing, X},
        {"#N/A", S::Missing, X},
        {"N.A.", S::Missing, X},
        {"NULL", S::Missing, X},
        {"None", S::Missing, X},
        {"NaN", S::Missing, X},
        {"-Inf", S::Missing, X},
        {"infinity", S::Missing, X},
        {"\xE2\x80\x94;", S::Missing, X},
        // Spreadsheets', instruments' and C libraries' words for no value.
        {"n.d.", S::Missing, X},
        {"N.D.", S::Missing, X},
        {"\xD0\xBD.\xD0\xB4.", S::Missing, X},           // н.д.
        {"\xD0\x9D.\xD0\x94.", S::Missing, X},           // Н.Д.
        {"N/D", S::Missing, X},
        {"#N/D", S::Missing, X},
        {"#\xD0\x9D/\xD0\x94", S::Missing, X},           // #Н/Д
        {"#NV", S::Missing, X},
        {"#VALUE!", S::Missing, X},
        {"-nan(ind)", S::Missing, X},
        {"-1.#IND", S::Missing, X},
        {"1.#QNAN", S::Missing, X},
        {"1.#INF", S::Missing, X},
        {"-1.#INF", S::Missing, X},
        {"\xE2\x80\x90", S::Missing, X},                  // ‐ alone
        {"\xE2\x80\x92", S::Missing, X},                  // ‒ alone
        {"\xEF\xBC\x8D", S::Missing, X},                  // － alone
        {"??", S::Missing, X},
        {"#5", S::Damaged, X},
        {"\xE2\x84\x96" "5", S::Damaged, X},              // №5
        {"#VALUE", S::Label, X},
        {"50m", S::Value, 50},
        {"3.5%", S::Value, 3.5},
        {"100Ohm.m", S::Value, 100},
        {"1100E", S::Value, 1100},
        {"2100N", S::Value, 2100},
        {"45\xC2\xB0", S::Value, 45},
        {"10\xD0\xBC", S::Value, 10},  // "м" is the metre
        {"1%;", S::Value, 1},
        {"1st", S::Damaged, X},
        {"\xE2\x80\x93" "5", S::Value, -5},
        {"\xEF\xBC\x8D" "2.5", S::Value, -2.5},
        {"1e\xE2\x80\x93" "3", S::Value, 0.001},
        {"100OHM-M", S::Value, 100},
        {"100\xD0\xBE\xD0\xBC\xD0\xBC", S::Value, 100},
        {"100\xE2\x84\xA6", S::Value, 100},
        {"3mV/V", S::Value, 3},
        {"40MS", S::Value, 40},
        {"55.75\xC2\xB0n", S::Value, 55.75},
        {"1.2k", S::Damaged, X},
        {"10cm", S::Damaged, X},
        {"10km", S::Damaged, X},
        {"2.5kOhm.m", S::Damaged, X},
        {"500mV", S::Damaged, X},
        {"7O", S::Damaged, X},
        {"12x", S::Damaged, X},
        {"3D", S::Damaged, X},
        {">120", S::Damaged, X},
        {"<0.1", S::Damaged, X},
        {"~5", S::Damaged, X},
        {"(120)", S::Damaged, X},
        {"PK25", S::Damaged, X},
        {">", S::Label, X},
        {"(%)", S::Label, X},
        {"X:", S::Label, X},
        {"3D:", S::Label, X},
        {"1st:", S::Label, X},
        {"n=", S::Label, X},
        {"(Ohm.m)", S::Label, X},
        {"[m]", S::Label, X},
        {"(EPSG:32637)", S::Label, X},
        {"m", S::Label, X},
        {"AB/2", S::Damaged, X},  // a word of its own; at the start of a line it is the line's tag
        {"+", S::Label, X},
        {".", S::Label, X},
        {";", S::Label, X},
        {"X=1090", S::Value, 1090},
        {"Y=*", S::Missing, X},
        {"Z=1.2.3", S::Damaged, X},
        {"Z=m", S::Label, X},
        {"1.2.3", S::Damaged, X},
        {"12:00", S::Damaged, X},
        {"2024-05-01", S::Damaged, X},
        {"1x0", S::Damaged, X},
        {"5*", S::Damaged, X},
        {"1.79769313486232E+0308", S::Damaged, X},
    };
    for (const auto& c : cases) {
        const SortedListWord w = SortListWord(c.word);
        EXPECT_EQ(w.sort, c.sort) << '"' << c.word << '"';
        EXPECT_EQ(w.value, c.value) << '"' << c.word << '"';
        EXPECT_EQ(ListWordValue(c.word), c.value) << '"' << c.word << '"';
    }
}

TEST(ParseLists, IntListRoundsHalfToEven) {
    EXPECT_EQ(ParseIntList(". 4"), (arofintM{0, 4}));
    EXPECT_EQ(ParseIntList("2.5 3.5 1e3 -2.5 x"), (arofintM{2, 4, 1000, -2}));
    EXPECT_EQ(ParseIntListSM2("7 8", 1), (arofintM{8}));
    EXPECT_EQ(ParseBoolList("0 1 2"), (arofboolM{false, true, true}));
}

// A number needs digits: a point or a comma alone, signed or not, is no number. Only the integer
// lists read a lone point (or a lone comma, read as the point) as 0.
TEST(NumberText, PointWithoutDigitsIsNoNumber) {
    struct Case {
        const char* text;
        arofdoubleM doubles;
        arofintM ints;
    };
    const Case cases[] = {
        {".", {}, {0}},         {",", {}, {0}},     {"+.", {}, {}},     {"-.", {}, {}},
        {"+,", {}, {}},         {" .", {}, {0}},    {".e5", {}, {}},    {"-.E1", {}, {}},
        {"-,5", {-0.5}, {-0}},  {"5,", {5}, {5}},   {".5", {0.5}, {0}}, {"-5.", {-5}, {-5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + '"');
        const bool number = !c.doubles.empty();
        double v = 0;
        EXPECT_EQ(TryParseNumber(c.text, v), number);
        EXPECT_EQ(TextToFloatChecked(c.text, false, 0, 0), number ? c.doubles[0] : NoValueMarker);
        EXPECT_EQ(TextToFloatChecked(c.text, true, -1, 1), number && std::fabs(c.doubles[0]) <= 1 ? c.doubles[0] : NoValueMarker);
        EXPECT_EQ(ParseDoubleList(c.text), c.doubles);
        EXPECT_EQ(ParseIntList(c.text), c.ints);
        // Within a list the item drops out and the others stay.
        arofdoubleM doubles = c.doubles;
        doubles.push_back(4);
        arofintM ints = c.ints;
        ints.push_back(4);
        EXPECT_EQ(ParseDoubleList(std::string(c.text) + " 4"), doubles);
        EXPECT_EQ(ParseIntList(std::string(c.text) + "\t4"), ints);
    }
    EXPECT_EQ(ParseFloatList(". 1 , 2 +. 3 -. 4"), (arofcomplexM{{1, 2}, {3, 4}}));
}

TEST(ParseLists, StringsAndPairs) {
    EXPECT_EQ(ParseStringList("  a\tb  c ", 1), (arofstrM{"b", "c"}));
    const arofcomplexM pairs = ParseFloatList("1 2 3");
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0], (complex{1, 2}));
    EXPECT_EQ(PairsToDoubles({{1, 2}, {3, 4}}), (arofdoubleM{1, 2, 3, 4}));
}

TEST(Joiners, LeadAndSeparators) {
    EXPECT_EQ(DoubleArrayToText({1.5, 2}, "x ", 2, false), "x 1.50 2");
    EXPECT_EQ(DoubleArrayToText({}, "lead", 2, false), "lead");
    EXPECT_EQ(ArrayToText({{1, 0.5}}, "", 1, false), "1 0.5");
    EXPECT_EQ(IntArrayToText({1, -2}, "n:"), "n:1 -2");
    EXPECT_EQ(BoolArrayToText({true, false}, "f "), "f 1 0");
}

TEST(Arrays, CopiesAreDeepAndFillsInPlace) {
    ararofdoubleM m{{1, 2}, {3}};
    ararofdoubleM c = CopyDoubleMatrix(m);
    c[0][0] = 9;
    EXPECT_EQ(m[0][0], 1);
    FillDoubleMatrix(m, 7);
    EXPECT_EQ(m, (ararofdoubleM{{7, 7}, {7}}));
    double a = 1, b = 2;
    SwapDoubles(a, b);
    EXPECT_EQ(a, 2);
}

TEST(Missing, MarkerAndNaN) {
    EXPECT_TRUE(IsMissing(NoValueMarker));
    EXPECT_TRUE(IsMissing(std::nan("")));
    EXPECT_FALSE(IsMissing(123456789.5));
    EXPECT_EQ(RoundToInt(2.5), 2);
    EXPECT_EQ(RoundToInt(std::nan("")), 0);
    EXPECT_EQ(RoundToInt(1e300), std::numeric_limits<int32_t>::max());
}

// The results do not depend on the process locale (the program runs with the user's).
TEST(NumberTextLocale, SameUnderCommaLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    const char* commaLocales[] = {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8"};
    const char* used = nullptr;
    for (const char* l : commaLocales)
        if (std::setlocale(LC_ALL, l)) {
            used = l;
            break;
        }
    if (!used) GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(FloatToTextDigits(2, false, 3.14159), "3.14");
    EXPECT_EQ(FloatToText23(1000.0), " 1.00000000000000E+0003");
    EXPECT_EQ(TextToFloatChecked("3,5", false, 0, 0), 3.5);
    EXPECT_EQ(TextToFloatChecked("3.5", false, 0, 0), 3.5);
    EXPECT_EQ(ParseDoubleList("1,5 x 2.0e1"), (arofdoubleM{1.5, 20}));
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace quor
