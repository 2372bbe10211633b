// Fonts as one line of text (the form the views keep in the settings file) and colour ramps
// spread from a few key colours.
//
// Font text: nine fields joined by '#': character set, colour (signed; system colours are
// negative), height (negative: character height in pixels), size (points), pixels per inch, a
// reserved 0, pitch (0 default, 1 variable, 2 fixed), four style flags "1"/"0" (bold, italic,
// underline, strike-out) and the face name with every blank written as '*':
//   1#-16777208#-11#8#96#0#0#0000#Arial
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/numerics/arrays.h"

namespace quor {

// The program's own font record; the GUI maps it onto its toolkit's font.
// As in the font object the text comes from, the height is stored and the size in points is
// derived from it through the pixels per inch.
struct FontRecord {
    int32_t charset = 1;         // default character set
    int32_t color = -16777208;   // the window-text system colour
    int32_t height = -11;
    int32_t pixelsPerInch = 96;
    int32_t pitch = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string name = "Arial";

    // -MulDiv(height, 72, pixelsPerInch)
    int32_t size() const;
    // height = -MulDiv(points, pixelsPerInch, 72)
    void setSize(int32_t points);

    friend bool operator==(const FontRecord&, const FontRecord&) = default;
};

// a * b / c rounded to the nearest integer, halves away from zero; -1 when c is 0 or the result
// leaves the range +-(2^31 - 1).
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

std::string FontToText(const FontRecord& font);
// A new font from its text; none for an empty text or a text that is not a font text (fewer
// than nine fields, a non-numeric value among the first seven, or a value no font can have:
// a character set beyond 0..255, a colour that is not one, a size beyond 1000 points, a
// pixels per inch beyond 1..10000, a pitch beyond 0..127).
std::optional<FontRecord> TextToFont(std::string_view text);
// TextToFont(FontToText(font)); a plain copy where the face name does not survive the text form.
FontRecord CloneFont(const FontRecord& font);
// Copy of text with every c replaced by a blank.
std::string ReplaceChar(std::string_view text, char c);

// System colours (negative values) to their current RGB value through the host.
int32_t ColorToRgb(int32_t color);
// True for a colour value the program can show: red, green and blue (0 .. 0xFFFFFF), a system
// colour (the high byte 0x80 or 0xFF, the index in the low byte), "no colour" (0x1FFFFFFF) or
// "the default colour" (0x20000000). Anything else is a damaged value.
bool IsValidColor(int32_t color);
// Spreads keys[0..lastKey] evenly over a table of last + 1 colours, channel by channel, rounded
// half to even; with lastKey >= last the table is just keys[0..last].
void InterpolateColors(int last, const arofintM& keys, int lastKey, arofintM& table);
// The same routine under its second name.
void ExpandColorRamp(int last, const arofintM& keys, int lastKey, arofintM& table);

}  // namespace quor
