/*
 * Tests how chart looks turn into text and back: words and numbers split from blank-separated
 * text, nested forms of pens, brushes, gradients, shadows and fonts joined by their own
 * separators, and whole axis and series texts whose fields are separated by '~'. Most tests write
 * a look, read it back into a record and compare looks or texts. Others damage chosen fields
 * through fieldsOf, joinFields, damaged and flipFlags, then check which fields the reader applies,
 * keeps or rejects, and whether it raises LookTextError. RecordingAxis logs setter calls to pin
 * the order in which an axis text is applied.
 */
#include "core/looks/chartlook.h"

#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

namespace quor {
namespace {

// Splits at every sep and keeps empty fields. Starting from one empty field means an empty text
// gives one field, "a~" gives "a" and "", and "1~~2" gives "1", "", "2".
std::vector<std::string> fieldsOf(const std::string& text, char sep) {
    std::vector<std::string> out(1);
    for (char c : text) {
        // A separator opens a new field; any other character, blanks included, goes to the current
        // one.
        if (c == sep) out.emplace_back();
        else out.back() += c;
    }
    return out;
}

// Rebuilds a text from its first count fields; a count past f.size() stops at the last field.
// joinFields(fieldsOf(t, s), n, s) returns t when n covers every field, so truncated texts can be
// cut at field boundaries.
std::string joinFields(const std::vector<std::string>& f, size_t count, char sep) {
    std::string s;
    for (size_t i = 0; i < count && i < f.size(); ++i) {
        // The separator goes only between fields, so a trailing empty field still leaves a
        // trailing separator, as in an axis text without a title.
        if (i) s += sep;
        s += f[i];
    }
    return s;
}

// ---- words, numbers, decimals ----

TEST(LookWords, SplitsOnRunsOfBlanksAndTabsAndSkips) {
    // Runs of blanks and tabs at either end or inside give no empty words; the second argument
    // drops that many leading words.
    EXPECT_EQ(ParseLookWords("  a \t b   c ", 0), (TEEarofstr{"a", "b", "c"}));
    EXPECT_EQ(ParseLookWords("a b c", 2), (TEEarofstr{"c"}));
    EXPECT_TRUE(ParseLookWords(" \t ", 0).empty());
    // Each '#' becomes one space, so "##" gives two spaces; word splitting later treats them as a
    // single gap.
    EXPECT_EQ(ReplaceCharWithSpace("1#2##3", '#'), "1 2  3");
}

TEST(LookNumbers, CommaAsPointUnreadableDroppedHalvesToEven) {
    // 1,5 -> 2, 2,5 -> 2 (even), "x" dropped, 3.49 -> 3, -0,5 -> 0, "1,2,3" is not a number.
    EXPECT_EQ(ParseLookNumbers("1,5 2,5 x 3.49 -0,5 1,2,3 7", 0), (TEEarofint{2, 2, 3, 0, 7}));
    // Words count from 0 whether they read or not: skipping 2 drops "1,5" and "2,5" only.
    EXPECT_EQ(ParseLookNumbers("1,5 2,5 x 4", 2), (TEEarofint{4}));
    // "x" is word 0 though it is not a number, so skipping one word still leaves the unreadable
    // "y" to be dropped and 4 to be read.
    EXPECT_EQ(ParseLookNumbers("x y 4", 1), (TEEarofint{4}));
}

// The cases show where fixed form ends: 0.0001 stays fixed while 0.00001 becomes "1E-5", 1e14 is
// written in full while 1e15 becomes "1E15". The exponent uses a capital E with no plus sign and
// no leading zeros, and 1/3 keeps 15 significant digits.
TEST(LookFloatToText, GeneralFormWith15Digits) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"},          {0.01, "0.01"},          {-2.5, "-2.5"},       {10.0, "10"},
        {123456789.0, "123456789"}, {0.0001, "0.0001"}, {0.00001, "1E-5"}, {1e15, "1E15"},
        {1e14, "100000000000000"}, {1.0 / 3.0, "0.333333333333333"}, {-1.25e-7, "-1.25E-7"},
        {2e300, "2E300"}};
    // Streaming v labels a failure with the value that was being formatted.
    for (const auto& [v, text] : cases) EXPECT_EQ(LookFloatToText(v), text) << v;
}

// ---- nested forms ----

TEST(LookNestedForms, EveryPenStyleAndModeRoundTrips) {
    // Every integer from the first pen style to the last, crossed with every integer from the
    // first mode to the last.
    for (int style = psSolid; style <= psInsideFrame; ++style)
        for (int mode = pmBlack; mode <= pmNotXor; ++mode) {
            // Each field is derived from style or mode, so combinations differ. The colour is
            // offset by style, and the width 1 + mode is never zero.
            ChartPen p{RgbColor(10, 20, 30) + style, (mode & 1) != 0, mode % 3, (style & 1) != 0, style, mode, 1 + mode};
            const std::string t = PenToText(p);
            auto back = TextToPen(t);
            ASSERT_TRUE(back.has_value()) << t;
            EXPECT_EQ(*back, p) << t;
            // The read-back pen must write the very same text, not just compare equal.
            EXPECT_EQ(PenToText(*back), t);
        }
    // Pins the layout: seven '&'-separated fields in the order the pen is built, with Booleans
    // written as 1 and 0.
    EXPECT_EQ(PenToText(ChartPen{255, true, esFlat, false, psDash, pmXor, 3}), "255&1&2&0&1&14&3");
}

TEST(LookNestedForms, BrushesGradientsShadowsRoundTrip) {
    for (int style = bsSolid; style <= bsDiagCross; ++style) {
        // Style 0 takes a system colour, so both kinds of colour pass through the brush text.
        ChartBrush b{style == 0 ? SystemColor(15) : RgbColor(style, 2, 3), style};
        EXPECT_EQ(TextToBrush(BrushToText(b)), b);
    }
    // A system colour is written as a negative integer; the brush text is colour, '#', style.
    EXPECT_EQ(BrushToText(ChartBrush{SystemColor(15), bsClear}), "-2147483633#1");
    // Three gradients: the default one, one using ChartColorNone, ChartColorDefault and a negative
    // value, and one with every number zero and the flag off.
    const ChartGradient gradients[] = {{}, {30, gdRadial, 5, 255, ChartColorNone, -4, ChartColorDefault, true},
                                       {100, gdDiagonalDown, 0, 0, 0, 0, 0, false}};
    for (const auto& g : gradients) EXPECT_EQ(TextToGradient(GradientToText(g)), g);
    // Differing sizes survive because the horizontal and vertical sizes follow the common one.
    for (auto [h, v] : {std::pair{0, 0}, {3, 7}, {9, 2}, {4, 4}}) {
        ChartShadow s{RgbColor(1, 2, 3), h, 40, v};
        const std::string t = ShadowToText(s);
        // The first '@' field holds the larger of the two sizes: {3, 7} writes "7" and {9, 2}
        // writes "9".
        EXPECT_EQ(fieldsOf(t, '@')[0], std::to_string(std::max(h, v)));
        EXPECT_EQ(TextToShadow(t), s) << t;
    }
}

TEST(LookNestedForms, FontsWithEveryStyleCombinationAndBlankNames) {
    // Sixteen values of bits give every combination of the four style flags, while colour, size,
    // pitch and gradient visibility vary with them.
    for (int bits = 0; bits < 16; ++bits) {
        ChartFont f;
        f.bold = bits & 1;
        f.italic = bits & 2;
        f.underline = bits & 4;
        f.strikeOut = bits & 8;
        f.name = bits % 2 ? "Courier New" : "Times New Roman";
        f.color = RgbColor(200, bits, 0);
        f.setSize(6 + bits);
        f.pitch = bits % 3;
        f.gradient.visible = bits > 7;
        const std::string t = ChartFontToText(f);
        auto fields = fieldsOf(t, '^');
        // A font text has 11 '^' fields. Field 9 packs the style flags as digits in the order
        // bold, italic, underline, strikeOut, so bits 5 gives "1010".
        ASSERT_EQ(fields.size(), 11u) << t;
        EXPECT_EQ(fields[6], "0");
        const std::string bitsText{f.bold ? '1' : '0', f.italic ? '1' : '0', f.underline ? '1' : '0',
                                   f.strikeOut ? '1' : '0'};
        EXPECT_EQ(fields[9], bitsText);
        auto back = TextToChartFont(t);
        ASSERT_TRUE(back.has_value()) << t;
        EXPECT_EQ(*back, f) << t;
        EXPECT_EQ(ChartFontToText(*back), t);
    }
    ChartFont c;
    c.name = "Courier New";
    // The blank in the name is written as '*', as in the axis title and the series type name.
    EXPECT_EQ(fieldsOf(ChartFontToText(c), '^')[10], "Courier*New");
}

TEST(LookNestedForms, FontSizeWinsOverHeight) {
    // The text carries both -40 in field 2 and size 12 in field 4. The expected height -16 equals
    // -12 * 96 / 72, the size at the 96 of field 5, so the size decides and the stored -40 is
    // dropped.
    auto f = TextToChartFont("1^0^-40^0^12^96^0^0^50$0$0$536870911$16777215$0$16777215$0^1000^Arial");
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->size, 12);
    EXPECT_EQ(f->height, -16);
    EXPECT_TRUE(f->bold);
    EXPECT_FALSE(f->italic);
}

// Each text is one field or part short of its form: a pen of 6 fields instead of 7, a shadow of 4
// parts, a font of 8 fields instead of 11, a brush with no style, and an empty gradient.
TEST(LookNestedForms, ShortTextsAreRejected) {
    EXPECT_FALSE(TextToBrush("5").has_value());
    EXPECT_FALSE(TextToPen("0&0&0&1&0&4").has_value());
    EXPECT_FALSE(TextToGradient("").has_value());
    EXPECT_FALSE(TextToShadow("1@2@3@4").has_value());
    EXPECT_FALSE(TextToChartFont("1^0^-11^0^8^96^0^0").has_value());
    // A letter among the numbers is dropped and shifts the rest: too few numbers then.
    EXPECT_FALSE(TextToPen("0&x&0&1&0&4&1").has_value());
}

// ---- axis looks ----

AxisLook sampleAxis() {
    // The source look of most axis tests, with many fields set, including a decimal and a large
    // maximum whose written forms are pinned below.
    AxisLook a;
    a.automatic = false;
    a.axisPen = {255, false, esSquare, true, psDashDot, pmMerge, 3};
    a.grid.visible = false;
    a.inverted = true;
    a.horizontal = true;
    a.otherSide = true;
    a.labelsAngle = 90;
    a.labelsExponent = true;
    a.labelsFont.name = "Courier New";
    a.labelsFont.setSize(11);
    a.labelsFont.italic = true;
    a.labelStyle = talValue;
    a.logarithmic = true;
    a.minorTickCount = 8;
    a.startPosition = 10;
    a.endPosition = 90;
    a.positionPercent = 5;
    a.titleFont.bold = true;
    a.titleAngle = 270;
    a.decadeShift = 5;
    a.roundedLimits = true;
    a.minDecadeOn = true;
    // Written as "0.005" in field 42.
    a.minDecade = 0.005;
    a.automaticMinimum = false;
    a.logarithmicBase = 2.5;
    a.increment = 0.25;
    a.minimum = -3.75;
    // Written as "1000000" in field 50, since values below 1e15 stay in fixed form.
    a.maximum = 1e6;
    a.autoLogFormat = true;
    a.useStoredLimits = true;
    return a;
}

// An axis text has 54 '~' fields, with the title last and its blank written as '*'.
TEST(AxisLookText, RoundTripsAndHas54Fields) {
    AxisLook a = sampleAxis();
    a.titleCaption = "AB/2, m";
    const std::string t = AxisToText(a);
    auto f = fieldsOf(t, '~');
    ASSERT_EQ(f.size(), 54u);
    EXPECT_EQ(f[53], "AB/2,*m");
    EXPECT_EQ(f[42], "0.005");
    EXPECT_EQ(f[50], "1000000");
    AxisLookRecord back;
    // The third argument true also applies horizontal and otherSide;
    // WithoutPlacementKeepsSideAndOrientation checks false.
    ASSERT_TRUE(AxisFromText(back, t, true));
    // Visibility, stored limits and the title are not applied; everything else is.
    AxisLook expected = a;
    expected.titleCaption.clear();
    EXPECT_EQ(back.look, expected);
    a.titleCaption.clear();
    // Besides the looks comparing equal, the read-back look must write the same text.
    EXPECT_EQ(AxisToText(back.look), AxisToText(a));
}

// With an empty title the last field is empty, so the text ends in '~', and the empty title reads
// back as empty, letting the whole look compare equal.
TEST(AxisLookText, WithoutTitleEndsInTildeAndReadsBack) {
    const AxisLook a = sampleAxis();
    const std::string t = AxisToText(a);
    ASSERT_EQ(t.back(), '~');
    AxisLookRecord back;
    EXPECT_TRUE(AxisFromText(back, t, true));
    EXPECT_EQ(back.look, a);
}

// Visible, the stored limits and the title in src all differ from a fresh target, yet the target
// must keep its own values for all four.
TEST(AxisLookText, FieldsNotAppliedKeepTheirValues) {
    AxisLook src = sampleAxis();
    src.visible = false;
    src.storedMinimum = 5;
    src.storedMaximum = 6;
    src.titleCaption = "Depth";
    AxisLookRecord target;
    target.look.titleCaption = "Mine";
    AxisFromText(target, AxisToText(src), true);
    EXPECT_TRUE(target.look.visible);
    EXPECT_EQ(target.look.storedMinimum, 0);
    EXPECT_EQ(target.look.storedMaximum, 0);
    EXPECT_EQ(target.look.titleCaption, "Mine");
}

// With placement off, horizontal and otherSide keep the target's false while the other fields,
// such as inverted, are applied. CopyAxisLook must behave the same way.
TEST(AxisLookText, WithoutPlacementKeepsSideAndOrientation) {
    AxisLookRecord target;
    target.look.horizontal = false;
    target.look.otherSide = false;
    ASSERT_TRUE(AxisFromText(target, AxisToText(sampleAxis()), false));
    EXPECT_FALSE(target.look.horizontal);
    EXPECT_FALSE(target.look.otherSide);
    EXPECT_TRUE(target.look.inverted);
    CopyAxisLook(sampleAxis(), target);
    EXPECT_FALSE(target.look.horizontal);
    EXPECT_FALSE(target.look.otherSide);
}

// A minimum above the maximum is neither swapped nor clamped.
TEST(AxisLookText, MinimumAboveMaximumIsKept) {
    AxisLook a;
    a.minimum = 50;
    a.maximum = -50;
    AxisLookRecord target;
    AxisFromText(target, AxisToText(a), false);
    EXPECT_EQ(target.look.minimum, 50);
    EXPECT_EQ(target.look.maximum, -50);
}

// Records the order of the setters with side effects in the chart layer.
struct RecordingAxis : AxisLookRecord {
    // Each override logs its name and then calls the base setter, so the base effect still happens
    // and the log follows the order in which the reader calls the setters.
    std::vector<std::string> calls;
    void setAutomatic(bool v) override { calls.push_back("Automatic"); AxisLookRecord::setAutomatic(v); }
    void setInverted(bool v) override { calls.push_back("Inverted"); AxisLookRecord::setInverted(v); }
    void setHorizontal(bool v) override { calls.push_back("Horizontal"); AxisLookRecord::setHorizontal(v); }
    void setOtherSide(bool v) override { calls.push_back("OtherSide"); AxisLookRecord::setOtherSide(v); }
    void setLabels(bool v) override { calls.push_back("Labels"); AxisLookRecord::setLabels(v); }
    void setMaximumOffset(int32_t v) override { calls.push_back("MaximumOffset"); AxisLookRecord::setMaximumOffset(v); }
    void setTitleSize(int32_t v) override { calls.push_back("TitleSize"); AxisLookRecord::setTitleSize(v); }
    void setDecadeShift(int32_t v) override { calls.push_back("DecadeShift"); AxisLookRecord::setDecadeShift(v); }
    void setIncrement(double v) override { calls.push_back("Increment"); AxisLookRecord::setIncrement(v); }
    void setMinimum(double v) override { calls.push_back("Minimum"); AxisLookRecord::setMinimum(v); }
    void setMaximum(double v) override { calls.push_back("Maximum"); AxisLookRecord::setMaximum(v); }
    void setAutoLogFormat(bool v) override { calls.push_back("AutoLogFormat"); AxisLookRecord::setAutoLogFormat(v); }
    // The rule must run before the base setter, because it compares v with the current
    // look.logarithmic; after the base call the two would already be equal and the ticks would
    // never change.
    void setLogarithmic(bool v) override {
        calls.push_back("Logarithmic");
        // The chart layer's rule: with the automatic format, switching the mode sets the ticks.
        if (look.autoLogFormat && v != look.logarithmic) look.minorTickCount = v ? 8 : 1;
        AxisLookRecord::setLogarithmic(v);
    }
    void setUseStoredLimits(bool v) override { calls.push_back("UseStoredLimits"); AxisLookRecord::setUseStoredLimits(v); }
};

TEST(AxisLookText, SettersRunInFieldOrderWithLogarithmicAfterAutoLogFormat) {
    AxisLook src = sampleAxis();
    // The sample has autoLogFormat and logarithmic both true.
    src.minorTickCount = 3;  // what the text says; the switch of the mode overrides it
    RecordingAxis target;
    AxisFromText(target, AxisToText(src), true);
    const std::vector<std::string> expected{"Automatic", "Inverted", "Horizontal", "OtherSide", "Labels",
                                            "MaximumOffset", "TitleSize", "DecadeShift", "Increment", "Minimum",
                                            "Maximum", "AutoLogFormat", "Logarithmic", "UseStoredLimits"};
    // Because AutoLogFormat comes before Logarithmic, setLogarithmic sees the text's true for
    // autoLogFormat. The mode switch then sets 8 minor ticks over the 3 that the text carried.
    EXPECT_EQ(target.calls, expected);
    EXPECT_EQ(target.look.minorTickCount, 8);
    RecordingAxis noPlacement;
    AxisFromText(noPlacement, AxisToText(src), false);
    // Without placement, setHorizontal is not called at all, not merely called with the kept
    // value.
    EXPECT_EQ(std::count(noPlacement.calls.begin(), noPlacement.calls.end(), "Horizontal"), 0);
}

// The text with the given fields replaced; a field given as "k:v" inside a nested form
// (separator sep) has its k-th part replaced by v.
struct Damage {
    // Index of the '~' field to change. With sep 0 the whole field becomes value; otherwise the
    // field is split at sep and only part `part` is replaced.
    size_t field;
    std::string value;
    char sep = 0;
    size_t part = 0;
};

// Damages apply in list order to one split of the text. at() throws std::out_of_range for a bad
// index, so a wrong field or part number fails the test instead of passing quietly.
std::string damaged(const std::string& text, const std::vector<Damage>& damages) {
    auto f = fieldsOf(text, '~');
    for (const Damage& d : damages) {
        if (d.sep == 0) {
            f.at(d.field) = d.value;
            continue;
        }
        auto parts = fieldsOf(f.at(d.field), d.sep);
        parts.at(d.part) = d.value;
        f[d.field] = joinFields(parts, parts.size(), d.sep);
    }
    return joinFields(f, f.size(), '~');
}

// Each listed field gets an integer too large or too small for its use, and the decimal fields get
// -5, 1E308 and 0.5. The reader must still accept the text and leave the matching members at the
// fresh target's defaults. One bad part of a pen or font keeps the whole pen or font.
TEST(AxisLookText, NumbersBeyondTheirUseKeepTheirFields) {
    for (const char* bad : {"-99999999", "99999999", "2147483647"}) {
        SCOPED_TRACE(bad);
        const std::string b = bad;
        const std::string text = damaged(AxisToText(sampleAxis()),
                                         {{1, b, '&', 0},   // axis pen colour
                                          {2, b, '&', 6},   // grid pen width
                                          {8, b},           {9, b},  {11, b, '^', 1},  // labels font colour
                                          {14, b},          {15, b}, {16, b},          {18, b}, {21, b}, {22, b},
                                          {24, b},          {25, b}, {26, b},          {27, b}, {30, b},
                                          {35, b, '^', 5},  // title font pixels per inch
                                          {34, b},          {37, b}, {39, b},          {46, "-5"},
                                          {42, "1E308"},    {45, "0.5"}});
        AxisLookRecord target;
        ASSERT_TRUE(AxisFromText(target, text, true));
        // Expected is the sample with every damaged member reset to a default AxisLook, the value
        // the target started with.
        AxisLook expected = sampleAxis();
        const AxisLook d;
        expected.axisPen = d.axisPen;
        expected.grid = d.grid;
        expected.labelsAlign = d.labelsAlign;
        expected.labelsAngle = d.labelsAngle;
        expected.labelsFont = d.labelsFont;
        expected.labelsSeparation = d.labelsSeparation;
        expected.labelsSize = d.labelsSize;
        expected.labelStyle = d.labelStyle;
        expected.maximumOffset = d.maximumOffset;
        expected.minorTickCount = d.minorTickCount;
        expected.minorTickLength = d.minorTickLength;
        expected.startPosition = d.startPosition;
        expected.endPosition = d.endPosition;
        expected.positionPercent = d.positionPercent;
        expected.positionUnits = d.positionUnits;
        expected.tickLength = d.tickLength;
        expected.titleFont = d.titleFont;
        expected.titleAngle = d.titleAngle;
        expected.titleSize = d.titleSize;
        expected.decadeShift = d.decadeShift;
        expected.increment = d.increment;
        expected.minDecade = d.minDecade;
        expected.logarithmicBase = d.logarithmicBase;
        // Comparing the texts first gives a readable field-by-field failure; the look comparison
        // then covers members the text does not carry.
        EXPECT_EQ(AxisToText(target.look), AxisToText(expected));
        EXPECT_EQ(target.look, expected);
    }
}

// Every Boolean field of a text, damaged to a number other than 0 and 1, keeps the value the
// target had, whatever that was; every other field is read. A pen or gradient with such a flag
// keeps the whole pen or gradient.
template <class Record, class Look, class ToText>
void expectDamagedFlagsKept(const std::string& good, const std::vector<Damage>& flags, const Record& flipped,
                            const Record& plain, ToText toText) {
    // Every bad value is tried from two starting targets. A field that stayed at its old value can
    // then be told apart from one set to a fixed value that happens to match the default.
    for (const char* bad : {"2", "-1", "-99999999"}) {
        for (bool startFlipped : {false, true}) {
            SCOPED_TRACE(std::string(bad) + (startFlipped ? " flipped" : " default"));
            Record target = startFlipped ? flipped : plain;
            const std::string before = toText(target.look);
            std::vector<Damage> damages = flags;
            for (Damage& d : damages) d.value = bad;
            const std::string text = damaged(good, damages);
            // if constexpr instantiates only the reader that matches the record type, since the
            // axis and series readers take different arguments.
            if constexpr (std::is_same_v<Look, AxisLook>) ASSERT_TRUE(AxisFromText(target, text, true));
            else ASSERT_TRUE(SeriesLookFromText(&target, text));
            // got, was and want are the target's fields after the read, the target's fields before
            // it, and the undamaged source fields.
            const auto got = fieldsOf(toText(target.look), '~');
            const auto was = fieldsOf(before, '~');
            const auto want = fieldsOf(good, '~');
            ASSERT_EQ(got.size(), want.size());
            for (size_t i = 0; i < got.size(); ++i) {
                bool hit = false;
                // Only the top-level field index is matched. A nested flag therefore makes its
                // whole pen or gradient field compare against the old value, which is the "whole
                // pen or gradient kept" rule.
                for (const Damage& d : flags) hit = hit || d.field == i;
                EXPECT_EQ(got[i], hit ? was[i] : want[i]) << "field " << i;
            }
        }
    }
}

// Only top-level flags are flipped, and "1" becomes "0" while anything else becomes "1". Nested
// flags, those with a sep, stay as they are.
std::string flipFlags(std::string text, const std::vector<Damage>& flags) {
    auto f = fieldsOf(text, '~');
    for (const Damage& d : flags)
        if (d.sep == 0) f.at(d.field) = f.at(d.field) == "1" ? "0" : "1";
    return joinFields(f, f.size(), '~');
}

TEST(AxisLookText, FlagsOtherThanZeroOrOneKeepTheirFields) {
    // The Boolean fields of an axis text, and a flag of each of two pens.
    std::vector<Damage> flags;
    // The top-level Boolean field indices of an axis text.
    for (size_t i : {0, 3, 4, 5, 6, 7, 10, 12, 13, 17, 28, 33, 36, 40, 41, 43, 44, 51, 52}) flags.push_back({i, ""});
    flags.push_back({1, "", '&', 1});  // axis pen: small dots
    flags.push_back({2, "", '&', 3});  // grid: visible
    AxisLookRecord flipped;
    // Reading the default text with its flags flipped gives the second starting target. ASSERT_NE
    // makes sure the flip changed something, or both starting states would be the same.
    ASSERT_TRUE(AxisFromText(flipped, flipFlags(AxisToText(AxisLook{}), flags), true));
    ASSERT_NE(flipped.look, AxisLook{});
    expectDamagedFlagsKept<AxisLookRecord, AxisLook>(AxisToText(sampleAxis()), flags, flipped, AxisLookRecord{},
                                                     [](const AxisLook& a) { return AxisToText(a); });
}

// Decimal fields take a comma as the decimal point. Per the expectations, an unreadable decimal
// such as "x" or "1.5.5" reads as 123456789.0 rather than raising.
TEST(AxisLookText, CommaDecimalsAndUnreadableDecimals) {
    auto f = fieldsOf(AxisToText(sampleAxis()), '~');
    f[42] = "0,5";
    f[45] = "x";
    f[46] = "2,5";
    f[49] = "-1,25";
    f[50] = "1.5.5";
    AxisLookRecord target;
    ASSERT_TRUE(AxisFromText(target, joinFields(f, f.size(), '~'), false));
    EXPECT_EQ(target.look.minDecade, 0.5);
    EXPECT_EQ(target.look.logarithmicBase, 123456789.0);
    EXPECT_EQ(target.look.increment, 2.5);
    EXPECT_EQ(target.look.minimum, -1.25);
    EXPECT_EQ(target.look.maximum, 123456789.0);
}

// Integer and Boolean fields are listed in the order they are applied, so field 17 comes after 51.
TEST(AxisLookText, NonIntegerFieldRaisesWithEarlierFieldsApplied) {
    const std::string good = AxisToText(sampleAxis());
    // Integer and Boolean fields in the order they are applied.
    const int integerFields[] = {0, 3, 4, 7, 8, 9, 10, 12, 13, 14, 15, 16, 18, 19, 21, 22, 24, 25, 26, 27, 28, 29,
                                 30, 33, 34, 36, 37, 39, 40, 41, 43, 44, 51, 17, 52};
    for (int field : integerFields) {
        auto f = fieldsOf(good, '~');
        // Odd fields get "1.5" and even fields get "abc", covering both a decimal and letters.
        f[field] = field % 2 ? "1.5" : "abc";
        AxisLookRecord target;
        target.look.automatic = true;
        EXPECT_THROW(AxisFromText(target, joinFields(f, f.size(), '~'), true), LookTextError) << field;
        // The target starts with automatic true, and field 0, false in the sample, goes in first.
        // Any later bad field must therefore leave automatic false, showing that fields before the
        // failure were applied.
        if (field != 0) {
            EXPECT_FALSE(target.look.automatic) << field;  // field 0 went in first
        }
    }
    // Field 46 must read as a decimal; a nested form with letters is only rejected.
    auto f = fieldsOf(good, '~');
    // A letter word in a decimal field raises, unlike the unreadable numbers in
    // CommaDecimalsAndUnreadableDecimals.
    f[46] = "none";
    AxisLookRecord t46;
    EXPECT_THROW(AxisFromText(t46, joinFields(f, f.size(), '~'), true), LookTextError);
    f = fieldsOf(good, '~');
    // A pen form of letters is rejected without raising: the pen keeps its default while later
    // fields, such as inverted, are still applied.
    f[1] = "a&b&c";
    AxisLookRecord t1;
    EXPECT_NO_THROW(AxisFromText(t1, joinFields(f, f.size(), '~'), true));
    EXPECT_EQ(t1.look.axisPen, AxisLook{}.axisPen);
    EXPECT_TRUE(t1.look.inverted);
}

TEST(AxisLookText, TruncatedTextsChangeNothing) {
    const std::string good = AxisToText(sampleAxis());
    // Every prefix of the text, cut anywhere, including inside a field.
    for (size_t len = 0; len < good.size(); ++len) {
        AxisLookRecord target;
        const std::string t = good.substr(0, len);
        // Counts non-empty fields by turning '~' into blanks and splitting into words; empty
        // fields drop out of the count.
        const size_t words = ParseLookWords(ReplaceCharWithSpace(t, '~')).size();
        bool applied = false;
        try {
            applied = AxisFromText(target, t, true);
        } catch (const LookTextError&) {
            applied = true;  // a cut inside the last decimal field may make it unreadable
        }
        // Below 53 words the reader must report false, leave the look untouched and not raise,
        // since a throw sets applied and fails the check. Longer prefixes are only required not to
        // raise anything other than LookTextError.
        if (words < 53) {
            EXPECT_FALSE(applied) << len;
            EXPECT_EQ(target.look, AxisLook{}) << len;
        }
    }
}

// ---- series looks ----

SeriesLook sampleSeries(int variant) {
    // Parts of the look vary with variant, so twelve variants cover every pointer style (variant %
    // 12) and every brush style up to 7. Odd variants use an RGB colour and even ones a system
    // colour.
    SeriesLook s;
    s.seriesColor = variant % 2 ? RgbColor(255, 0, 0) : SystemColor(8);
    s.colorEachPoint = variant % 3 == 0;
    s.brush = {RgbColor(0, variant, 0), variant % 8};
    s.pen = {RgbColor(variant, 0, 0), false, variant % 3, variant % 2 == 0, variant % 7, variant % 16, 1 + variant % 4};
    s.cursor = -21;
    s.marks.visible = variant % 2 == 1;
    s.marks.brush = {RgbColor(255, 255, 200), bsSolid};
    s.marks.font.name = "Courier New";
    s.marks.font.underline = true;
    s.marks.font.strikeOut = variant % 2 == 0;
    s.marks.frame.visible = false;
    s.marks.callout.arrowHead = ahSolid;
    s.marks.callout.brush.color = ChartColorNone;
    s.marks.shadow = {RgbColor(9, 9, 9), variant % 5, 30, 2};
    s.marks.style = smsXY;
    s.marks.transparency = 55;
    s.marks.drawEvery = 3;
    s.singlePoint = false;
    s.linePen = {RgbColor(1, 2, 3), true, esFlat, true, psDot, pmNotXor, 2};
    s.pointer.brush = {RgbColor(4, 5, 6), variant % 8};
    s.pointer.style = variant % 12;
    s.pointer.visible = true;
    s.pointer.horizSize = 3;
    s.pointer.vertSize = 5;
    s.pointer.gradient = {40, gdRadial, 1, 2, 3, 4, 5, true};
    s.errorPen.width = 2;
    s.errorStyle = essLeftRight;
    s.errorWidth = 7;
    s.errorWidthUnits = ewuPixels;
    s.highBrush.style = bsCross;
    s.lowPen.color = 77;
    s.highLowTransparency = 60;
    return s;
}

// The seven series types every series test loops over.
const ChartSeriesType allTypes[] = {ChartSeriesType::Line,   ChartSeriesType::Point,    ChartSeriesType::FastLine,
                                    ChartSeriesType::Area,   ChartSeriesType::Bar,      ChartSeriesType::ErrorBar,
                                    ChartSeriesType::HighLow};

TEST(SeriesLookText, FieldCountsByType) {
    // Expected '~' field counts by type: Line and Point 55, the types without a type-specific
    // block 44, ErrorBar 48, HighLow 49.
    struct Case {
        ChartSeriesType type;
        size_t fields;
    } cases[] = {{ChartSeriesType::Line, 55},  {ChartSeriesType::Point, 55},    {ChartSeriesType::FastLine, 44},
                 {ChartSeriesType::Area, 44},  {ChartSeriesType::Bar, 44},      {ChartSeriesType::ErrorBar, 48},
                 {ChartSeriesType::HighLow, 49}};
    for (const auto& c : cases) {
        const auto f = fieldsOf(SeriesLookToText(sampleSeries(1), c.type), '~');
        ASSERT_EQ(f.size(), c.fields) << SeriesTypeName(c.type);
        // The last field is the draw-every value, 3 in the sample.
        EXPECT_EQ(f.back(), "3");
        if (c.fields == 55) {
            EXPECT_EQ(f[43], "1");
        }
        if (c.fields == 44) {
            EXPECT_EQ(f[42], "0");
        }
    }
    // Field 41 holds the type name, with its blank written as '*'.
    EXPECT_EQ(fieldsOf(SeriesLookToText(SeriesLook{}, ChartSeriesType::FastLine), '~')[41], "Fast*Line");
}

TEST(SeriesLookText, RoundTripsForEveryPointerStyleAndType) {
    for (ChartSeriesType type : allTypes)
        for (int variant = 0; variant < 12; ++variant) {
            const SeriesLook s = sampleSeries(variant);
            const std::string t = SeriesLookToText(s, type);
            // Each record is built with its type, and reading is checked against that type.
            SeriesLookRecord back(type);
            ASSERT_TRUE(SeriesLookFromText(&back, t));
            if (type == ChartSeriesType::ErrorBar) {
                // A type name with "error" is never applied.
                EXPECT_EQ(back.look, SeriesLook{});
                continue;
            }
            std::string again = SeriesLookToText(back.look, type);
            // For these three types the draw-every value read back is the default 1, so the last
            // field differs. Only the text before the last '~' is compared.
            if (type == ChartSeriesType::Area || type == ChartSeriesType::Bar || type == ChartSeriesType::FastLine) {
                // Types without a type-specific block stop before the draw-every value.
                EXPECT_EQ(fieldsOf(again, '~').back(), "1");
                again = again.substr(0, again.rfind('~'));
                EXPECT_EQ(again, t.substr(0, t.rfind('~')));
                continue;
            }
            EXPECT_EQ(again, t) << SeriesTypeName(type) << " " << variant;
        }
}

TEST(SeriesLookText, AreaTextRestoresCommonFieldsOnly) {
    SeriesLook s = sampleSeries(4);
    SeriesLookRecord area(ChartSeriesType::Area);
    ASSERT_TRUE(SeriesLookFromText(&area, SeriesLookToText(s, ChartSeriesType::Area)));
    EXPECT_EQ(area.look.seriesColor, s.seriesColor);
    EXPECT_EQ(area.look.marks.font, s.marks.font);
    EXPECT_EQ(area.look.marks.transparent, s.marks.transparent);
    EXPECT_EQ(area.look.linePen, SeriesLook{}.linePen);
    EXPECT_EQ(area.look.pointer, SeriesLook{}.pointer);
    // The area text carries the draw-every value, but the reader does not take it for an area.
    EXPECT_EQ(area.look.marks.drawEvery, 1);  // the draw-every value is not read for an area
}

TEST(SeriesLookText, TypeCheck) {
    const SeriesLook s = sampleSeries(5);
    const std::string line = SeriesLookToText(s, ChartSeriesType::Line);
    SeriesLookRecord lineTarget(ChartSeriesType::Line), bar(ChartSeriesType::Bar), fast(ChartSeriesType::FastLine);
    EXPECT_TRUE(SeriesLookFromText(&lineTarget, line));
    EXPECT_EQ(lineTarget.look.pointer, s.pointer);
    // A line text on a bar record returns true, yet nothing is applied.
    EXPECT_TRUE(SeriesLookFromText(&bar, line));
    EXPECT_EQ(bar.look, SeriesLook{});
    // "Line" is part of the fast-line class name: the common fields are applied.
    EXPECT_TRUE(SeriesLookFromText(&fast, line));
    EXPECT_EQ(fast.look.seriesColor, s.seriesColor);
    EXPECT_EQ(fast.look.pointer, SeriesLook{}.pointer);
    // A type name containing "error" is ignored even where it fits the class name.
    auto f = fieldsOf(line, '~');
    // A type name holding "error" is ignored even though the record is an error bar.
    f[41] = "Error";
    SeriesLookRecord err(ChartSeriesType::ErrorBar);
    EXPECT_TRUE(SeriesLookFromText(&err, joinFields(f, f.size(), '~')));
    EXPECT_EQ(err.look, SeriesLook{});
}

TEST(SeriesLookText, EmptyAbsentAndShortTexts) {
    SeriesLookRecord target(ChartSeriesType::Line);
    // An empty text and a null record both return false.
    EXPECT_FALSE(SeriesLookFromText(&target, ""));
    EXPECT_FALSE(SeriesLookFromText(nullptr, SeriesLookToText(sampleSeries(1), ChartSeriesType::Line)));
    const auto f = fieldsOf(SeriesLookToText(sampleSeries(1), ChartSeriesType::Line), '~');
    // Forty-one fields stop before the type name in field 41: the reader returns true and applies
    // nothing.
    EXPECT_TRUE(SeriesLookFromText(&target, joinFields(f, 41, '~')));
    EXPECT_EQ(target.look, SeriesLook{});
    // Copying from a null source leaves the target as it was.
    CopySeriesLook(nullptr, &target);
    EXPECT_EQ(target.look, SeriesLook{});
    SeriesLookRecord source(ChartSeriesType::Line, sampleSeries(2));
    CopySeriesLook(&source, &target);
    // The one-argument SeriesLookToText takes the type from the record.
    EXPECT_EQ(SeriesLookToText(target), SeriesLookToText(source));
    EXPECT_EQ(target.look.pointer, sampleSeries(2).pointer);
}

TEST(SeriesLookText, TruncatedTextsRaiseOrChangeNothing) {
    for (ChartSeriesType type : allTypes) {
        const std::string full = SeriesLookToText(sampleSeries(3), type);
        const auto f = fieldsOf(full, '~');
        // Every cut at a field boundary, from one field up to all but the last.
        for (size_t count = 1; count < f.size(); ++count) {
            SeriesLookRecord target(type);
            const std::string t = joinFields(f, count, '~');
            const bool plain = type != ChartSeriesType::Line && type != ChartSeriesType::Point &&
                               type != ChartSeriesType::HighLow;
            // Prefixes without the type name field, and types that read only fields 0..40, return
            // true without raising. Only the short ones are checked to change nothing.
            if (count < 42 || plain) {
                // Too short, a type without blocks (reads 0..40 only) or an error bar (ignored).
                EXPECT_NO_THROW(EXPECT_TRUE(SeriesLookFromText(&target, t)));
                if (count < 42) {
                    EXPECT_EQ(target.look, SeriesLook{}) << count;
                }
            } else if (count == f.size() - 1) {
                // Only the draw-every value missing: everything else is applied.
                EXPECT_NO_THROW(SeriesLookFromText(&target, t)) << count;
                // Missing only the draw-every value is accepted, and it stays at the default 1.
                EXPECT_EQ(target.look.marks.drawEvery, 1);
            } else {
                // Any earlier cut inside a type's block raises. The marks font from fields 0..40
                // has already been applied by then.
                EXPECT_THROW(SeriesLookFromText(&target, t), LookTextError) << SeriesTypeName(type) << " " << count;
                EXPECT_EQ(target.look.marks.font, sampleSeries(3).marks.font);  // fields 0..40 went in
            }
        }
        // Every cut in the middle of a character stays inside the text.
        for (size_t len = 0; len <= full.size(); ++len) {
            // Cuts at every character. Only LookTextError is caught, so any other exception or
            // out-of-range read fails the test.
            SeriesLookRecord target(type);
            try {
                SeriesLookFromText(&target, full.substr(0, len));
            } catch (const LookTextError&) {
            }
        }
    }
}

TEST(SeriesLookText, LettersInIntegerFieldsRaise) {
    const auto good = fieldsOf(SeriesLookToText(sampleSeries(1), ChartSeriesType::Line), '~');
    // The integer fields of a line text, including its pointer block from field 43.
    const int integerFields[] = {0, 1, 2, 5, 6, 8, 9, 10, 12, 13, 14, 15, 16, 18, 20, 23, 24, 25, 27, 28,
                                 32, 33, 34, 35, 37, 39, 40, 44, 46, 48, 50, 51, 52, 54};
    for (int field : integerFields) {
        auto f = good;
        // "q1" starts with a letter, so it is not a number.
        f[field] = "q1";
        SeriesLookRecord target(ChartSeriesType::Line);
        EXPECT_THROW(SeriesLookFromText(&target, joinFields(f, f.size(), '~')), LookTextError) << field;
    }
    // The high-low transparency is checked.
    auto hl = fieldsOf(SeriesLookToText(sampleSeries(1), ChartSeriesType::HighLow), '~');
    // Field 46 is the high-low transparency, and 101 must raise.
    hl[46] = "101";
    SeriesLookRecord target(ChartSeriesType::HighLow);
    EXPECT_THROW(SeriesLookFromText(&target, joinFields(hl, hl.size(), '~')), LookTextError);
    // The low pen comes before field 46, so it was applied before the raise.
    EXPECT_EQ(target.look.lowPen.color, 77);  // fields before it applied
}

TEST(SeriesLookText, NumbersBeyondTheirUseKeepTheirFields) {
    for (const char* bad : {"-99999999", "99999999", "2147483647"}) {
        SCOPED_TRACE(bad);
        const std::string b = bad;
        // A line series: its pointer block starts at field 43.
        const std::string text = damaged(SeriesLookToText(sampleSeries(1), ChartSeriesType::Line),
                                         {{0, b},          {1, b},  {3, b, '#', 1},   // brush style
                                          {4, b, '&', 6},  // pen width
                                          {5, b},          {6, b},  {13, b},          {15, b}, {16, b}, {24, b},
                                          {29, b, '^', 1},  // marks font colour
                                          {33, b},         {34, b}, {37, b},
                                          {38, b, '@', 3},  // shadow transparency
                                          {48, b},         {50, b}, {51, b},          {54, b}});
        // Each damaged member must keep the fresh record's default, and the whole brush, pen,
        // marks font and shadow are reset when one part is bad.
        SeriesLookRecord target(ChartSeriesType::Line);
        ASSERT_TRUE(SeriesLookFromText(&target, text));
        SeriesLook expected = sampleSeries(1);
        const SeriesLook d;
        expected.seriesColor = d.seriesColor;
        expected.brush = d.brush;
        expected.pen = d.pen;
        expected.cursor = d.cursor;
        expected.marks.angle = d.marks.angle;
        expected.marks.callout.arrowHeadSize = d.marks.callout.arrowHeadSize;
        expected.marks.callout.style = d.marks.callout.style;
        expected.marks.bevel = d.marks.bevel;
        expected.marks.font = d.marks.font;
        expected.marks.shapeStyle = d.marks.shapeStyle;
        expected.marks.style = d.marks.style;
        expected.marks.transparency = d.marks.transparency;
        expected.marks.shadow = d.marks.shadow;
        expected.pointer.horizSize = d.pointer.horizSize;
        expected.pointer.style = d.pointer.style;
        expected.pointer.vertSize = d.pointer.vertSize;
        // The draw-every field 54 is reset as well, since it was damaged too.
        expected.marks.drawEvery = d.marks.drawEvery;
        // Everything a line series' text carries (the other types' blocks are not read).
        EXPECT_EQ(SeriesLookToText(target.look, ChartSeriesType::Line), SeriesLookToText(expected, ChartSeriesType::Line));
    }
}

TEST(SeriesLookText, FlagsOtherThanZeroOrOneKeepTheirFields) {
    // The Boolean fields of a line series' text (its pointer block starts at field 43), and a
    // flag of pens and gradients that the text holds once.
    std::vector<Damage> flags;
    // Top-level Boolean fields of a line text; the nested flags below sit inside the pen and
    // gradient fields.
    for (size_t i : {2, 10, 27, 32, 35, 39, 40, 46, 52}) flags.push_back({i, ""});
    flags.push_back({4, "", '&', 1});   // series pen: small dots
    flags.push_back({11, "", '&', 3});  // callout arrow: visible
    flags.push_back({42, "", '&', 3});  // line pen: visible
    flags.push_back({22, "", '$', 7});  // callout gradient: visible
    // Every series text here is written as a line, so field indices match the list above.
    const auto toText = [](const SeriesLook& l) { return SeriesLookToText(l, ChartSeriesType::Line); };
    SeriesLookRecord flipped(ChartSeriesType::Line);
    // Like the axis case, the flipped starting record must differ from the default, or the two
    // starting states would prove nothing.
    ASSERT_TRUE(SeriesLookFromText(&flipped, flipFlags(toText(SeriesLook{}), flags)));
    ASSERT_NE(toText(flipped.look), toText(SeriesLook{}));
    expectDamagedFlagsKept<SeriesLookRecord, SeriesLook>(toText(sampleSeries(1)), flags, flipped,
                                                         SeriesLookRecord(ChartSeriesType::Line), toText);
}

}  // namespace
}  // namespace quor
