#include "core/looks/fonttext.h"

#include <cstdint>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/settings/headless_host.h"

namespace quor {
namespace {

constexpr int32_t kWindowText = -16777208;  // system colour 8

int32_t grey(int v) { return v | (v << 8) | (v << 16); }
int32_t rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

TEST(MulDiv, RoundsHalvesAwayFromZero) {
    EXPECT_EQ(MulDiv(8, 96, 72), 11);  // 10.67
    EXPECT_EQ(MulDiv(3, 1, 2), 2);
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(MulDiv(3, -1, 2), -2);
    EXPECT_EQ(MulDiv(-11, 72, 96), -8);  // -8.25
    EXPECT_EQ(MulDiv(5, 5, 0), -1);
    EXPECT_EQ(MulDiv(2000000000, 4, 1), -1);  // beyond 32 bits
    EXPECT_EQ(MulDiv(INT32_MIN, 1, 1), -1);   // could not be negated
    // No font has a size the height cannot hold: such a text is damaged, not a font.
    EXPECT_FALSE(TextToFont("1#0#-11#-2147483648#96#0#0#0000#Arial"));
}

TEST(FontToText, WritesTheNineFields) {
    FontRecord arial;  // 8-point Arial of the window-text colour, character set 1, 96 pixels per inch
    arial.setSize(8);
    EXPECT_EQ(arial.height, -11);
    EXPECT_EQ(FontToText(arial), "1#-16777208#-11#8#96#0#0#0000#Arial");

    FontRecord times;
    times.name = "Times New Roman";
    times.bold = times.italic = true;
    times.charset = 204;
    times.color = 255;
    times.pitch = 2;
    times.setSize(12);
    EXPECT_EQ(FontToText(times), "204#255#-16#12#96#0#2#1100#Times*New*Roman");

    FontRecord masked;
    masked.charset = 0x1CC;  // masked to 8 bits
    masked.pitch = 0x82;     // masked to 7 bits
    masked.underline = masked.strikeOut = true;
    EXPECT_EQ(FontToText(masked), "204#-16777208#-11#8#96#0#2#0011#Arial");
}

TEST(TextToFont, ReadsEveryField) {
    const auto font = TextToFont("204#255#-16#12#96#0#2#0101#Courier*New");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->charset, 204);
    EXPECT_EQ(font->color, 255);
    EXPECT_EQ(font->height, -16);
    EXPECT_EQ(font->size(), 12);
    EXPECT_EQ(font->pixelsPerInch, 96);
    EXPECT_EQ(font->pitch, 2);
    EXPECT_FALSE(font->bold);
    EXPECT_TRUE(font->italic);
    EXPECT_FALSE(font->underline);
    EXPECT_TRUE(font->strikeOut);
    EXPECT_EQ(font->name, "Courier New");
}

TEST(TextToFont, SizeDecidesTheHeightAndReservedFieldIsIgnored) {
    const auto a = TextToFont("1#-16777208#-20#8#96#0#0#0000#Arial");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->height, -11);  // from the size, not from the height field
    const auto b = TextToFont("1#-16777208#-11#8#96#7#0#0000#Arial");
    ASSERT_TRUE(b);
    EXPECT_EQ(*b, *TextToFont("1#-16777208#-11#8#96#0#0#0000#Arial"));
    // The pixels per inch are set after the size: the height comes from the default 96.
    const auto c = TextToFont("1#0#-11#10#120#0#0#0000#Arial");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->height, -13);
    EXPECT_EQ(c->pixelsPerInch, 120);
}

TEST(TextToFont, NotAFontText) {
    const char* const texts[] = {
        "",
        "1#-16777208#-11#8#96#0#0#0000",     // eight fields
        "1#-16777208#-11#8#96#0#0#0000#",    // empty name
        "1#red#-11#8#96#0#0#0000#Arial",     // non-numeric colour
        "1 -16777208",
        "########",
        // damaged numbers: no font has them
        "-99999999#-16777208#-11#8#96#0#0#0000#Arial",
        "1#-99999999#-11#8#96#0#0#0000#Arial",
        "1#1E308#-11#8#96#0#0#0000#Arial",
        "1#-16777208#-11#-99999999#96#0#0#0000#Arial",
        "1#-16777208#-11#8#-99999999#0#0#0000#Arial",
        "1#-16777208#-11#8#0#0#0#0000#Arial",
        "1#-16777208#-11#8#96#0#-99999999#0000#Arial",
        "1#16777216#-11#8#96#0#0#0000#Arial",
    };
    for (const char* t : texts) EXPECT_FALSE(TextToFont(t)) << t;
    // Extra fields after the name are ignored; a short style word sets what it has.
    const auto f = TextToFont("1#0#-11#8#96#0#0#1#Arial#extra");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->bold);
    EXPECT_FALSE(f->italic);
    EXPECT_EQ(f->name, "Arial");
}

TEST(CloneFont, RoundTripsThroughText) {
    FontRecord f;
    f.name = "Courier New";
    f.color = rgb(10, 20, 30);
    f.charset = 204;
    f.pitch = 1;
    f.underline = true;
    f.setSize(11);
    const FontRecord c = CloneFont(f);
    EXPECT_EQ(c, f);
    EXPECT_EQ(c.name, "Courier New");
    for (const char* text : {"1#-16777208#-11#8#96#0#0#0000#Arial", "204#255#-16#12#96#0#2#1100#Times*New*Roman"})
        EXPECT_EQ(FontToText(*TextToFont(text)), text);
    FontRecord nameless;
    nameless.name = "";
    EXPECT_EQ(CloneFont(nameless), nameless);  // no text form for it: copied as it is
}

TEST(ReplaceChar, EveryOccurrence) {
    EXPECT_EQ(ReplaceChar("a#b##c", '#'), "a b  c");
    EXPECT_EQ(ReplaceChar("", '#'), "");
}

TEST(InterpolateColors, GreyRampRoundsHalvesToEven) {
    arofintM table{99};
    InterpolateColors(4, {grey(0), grey(255)}, 1, table);
    EXPECT_EQ(table, (arofintM{grey(0), grey(64), grey(128), grey(191), grey(255)}));
}

TEST(InterpolateColors, MoreKeysThanEntriesAreCopied) {
    arofintM table;
    const arofintM keys{1, 2, kWindowText, 4, 5};
    InterpolateColors(2, keys, 4, table);
    EXPECT_EQ(table, (arofintM{1, 2, kWindowText}));  // copied, not converted
    ExpandColorRamp(2, keys, 2, table);
    EXPECT_EQ(table, (arofintM{1, 2, kWindowText}));
}

TEST(InterpolateColors, BlueWhiteRedKeysLandOnTheirIndexes) {
    const int32_t blue = rgb(0, 0, 255), white = rgb(255, 255, 255), red = rgb(255, 0, 0);
    arofintM table;
    InterpolateColors(250, {blue, white, red}, 2, table);
    ASSERT_EQ(table.size(), 251u);
    EXPECT_EQ(table[0], blue);
    EXPECT_EQ(table[125], white);
    EXPECT_EQ(table[250], red);
    EXPECT_EQ(table[1], rgb(2, 2, 255));      // 255 / 125 = 2.04
    EXPECT_EQ(table[249], rgb(255, 2, 2));    // 255 - 124 * 255 / 125 = 2.04
    arofintM second;
    ExpandColorRamp(250, {blue, white, red}, 2, second);
    EXPECT_EQ(second, table);
    // Black to white over 101 entries: uneven segment ends still meet exactly.
    InterpolateColors(100, {grey(0), grey(255)}, 1, table);
    EXPECT_EQ(table[50], grey(128));  // 127.5 -> 128
    EXPECT_EQ(table[100], grey(255));
    InterpolateColors(10, {grey(0), grey(30), grey(90)}, 2, table);
    EXPECT_EQ(table[5], grey(30));  // the shared index gets the key itself
}

TEST(InterpolateColors, SystemColoursAreConvertedFirst) {
    ScopedHeadlessHost h;
    arofintM table;
    InterpolateColors(2, {kWindowText, rgb(255, 255, 255)}, 1, table);
    EXPECT_EQ(table, (arofintM{0, grey(128), grey(255)}));  // window text is black by default
    h->systemColors[8] = rgb(200, 0, 0);
    InterpolateColors(2, {kWindowText, rgb(0, 0, 200)}, 1, table);
    EXPECT_EQ(table, (arofintM{rgb(200, 0, 0), rgb(100, 0, 100), rgb(0, 0, 200)}));
}

TEST(InterpolateColors, BadArguments) {
    arofintM table{1, 2};
    InterpolateColors(-1, {1}, 0, table);
    EXPECT_TRUE(table.empty());
    EXPECT_THROW(InterpolateColors(3, {1, 2}, 2, table), std::out_of_range);  // a key is missing
    EXPECT_THROW(InterpolateColors(2, {1}, 5, table), std::out_of_range);
}

}  // namespace
}  // namespace quor
