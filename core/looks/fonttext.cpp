/*
 * Turns font records into '#'-separated one-line texts and reads them back, and keeps the colour
 * helpers those texts and colour ramps need. MulDiv does the rounded scaling behind the conversion
 * between point size and pixel height. TextToFont rejects a text whose numbers no font can hold,
 * and CloneFont copies a font by writing its text and reading it back, keeping the original when
 * the read fails. InterpolateColors builds a colour table by linear blending between key colours,
 * turning system colours into RGB through the host.
 */
#include "core/looks/fonttext.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/settings/host.h"
#include "core/numerics/numtext.h"

namespace quor {

namespace {

std::string intText(int64_t v) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// Number of fields of a font text.
constexpr size_t kFontFields = 9;

}  // namespace

// Works out a*b/c in 64 bits. It returns -1 when c is 0 or when the result lies outside
// ±INT32_MAX.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    const int64_t p = static_cast<int64_t>(a) * b;
    const int64_t q = c;
    // Round half away from zero.
    const int64_t magnitude = (std::llabs(p) + std::llabs(q) / 2) / std::llabs(q);
    const int64_t r = ((p < 0) != (q < 0)) ? -magnitude : magnitude;
    if (r > INT32_MAX || r < -INT32_MAX) return -1;  // the result can always be negated
    return static_cast<int32_t>(r);
}

// Example: height -11 at 96 pixels per inch gives MulDiv(-11, 72, 96), which is -8.25, rounded to
// -8, so the size is 8 points.
int32_t FontRecord::size() const { return -MulDiv(height, 72, pixelsPerInch); }

// Example: 8 points at 96 pixels per inch gives 768/72 = 10.67, rounded to 11, so the height is
// -11 and the size reads back as 8.
void FontRecord::setSize(int32_t points) { height = -MulDiv(points, pixelsPerInch, 72); }

std::string ReplaceChar(std::string_view text, char c) {
    std::string out(text);
    for (char& ch : out)
        if (ch == c) ch = ' ';
    return out;
}

std::string FontToText(const FontRecord& font) {
    std::string name = font.name;
    for (char& ch : name)
        if (ch == ' ') ch = '*';
    std::string style;
    style += font.bold ? '1' : '0';
    style += font.italic ? '1' : '0';
    style += font.underline ? '1' : '0';
    style += font.strikeOut ? '1' : '0';
    // Charset and pitch are masked so TextToFont's range checks accept them. The sixth field is
    // written as 0 and skipped on reading. Blanks in the name become '*' so the name stays one
    // word.
    return intText(font.charset & 0xFF) + '#' + intText(font.color) + '#' + intText(font.height) + '#' +
           intText(font.size()) + '#' + intText(font.pixelsPerInch) + '#' + "0#" + intText(font.pitch & 0x7F) + '#' +
           style + '#' + name;
}

std::optional<FontRecord> TextToFont(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // '#' becomes a blank so the fields split into words; words after the ninth are ignored.
    const arofstrM words = ParseStringList(ReplaceChar(text, '#'), 0);
    if (words.size() < kFontFields) return std::nullopt;
    int32_t fields[7];
    for (size_t k = 0; k < 7; ++k) {
        double v;
        if (!TryParseNumber(words[k], v)) return std::nullopt;
        fields[k] = RoundToInt(v);
    }
    // Values no font can have (a damaged text): the text is not a font.
    constexpr int32_t LargestSize = 1000, LargestPixelsPerInch = 10000;
    if (fields[0] < 0 || fields[0] > 255 || !IsValidColor(fields[1]) || fields[3] < -LargestSize ||
        fields[3] > LargestSize || fields[4] < 1 || fields[4] > LargestPixelsPerInch || fields[6] < 0 || fields[6] > 0x7F)
        return std::nullopt;
    FontRecord font;
    font.charset = fields[0];
    font.color = fields[1];
    font.height = fields[2];
    // setSize overwrites fields[2], using the pixels per inch the fresh record has here, because
    // fields[4] is assigned only on the next line.
    font.setSize(fields[3]);  // after the height: the size decides the final height
    font.pixelsPerInch = fields[4];
    // fields[5] is reserved and ignored.
    font.pitch = fields[6];
    const std::string& style = words[7];
    // A short style word leaves the missing flags off, so "1" sets bold only.
    font.bold = style.size() > 0 && style[0] == '1';
    font.italic = style.size() > 1 && style[1] == '1';
    font.underline = style.size() > 2 && style[2] == '1';
    font.strikeOut = style.size() > 3 && style[3] == '1';
    font.name = ReplaceChar(words[8], '*');
    return font;
}

FontRecord CloneFont(const FontRecord& font) {
    std::optional<FontRecord> copy = TextToFont(FontToText(font));
    return copy ? *copy : font;
}

// Accepts plain RGB up to 0xFFFFFF, ChartColorNone, ChartColorDefault, and any value whose top
// three bytes are 0x800000 or 0xFF0000.
bool IsValidColor(int32_t color) {
    const auto c = static_cast<uint32_t>(color);
    if (c <= 0xFFFFFFu || c == 0x1FFFFFFFu || c == 0x20000000u) return true;
    const uint32_t high = c & 0xFFFFFF00u;
    return high == 0x80000000u || high == 0xFF000000u;
}

int32_t ColorToRgb(int32_t color) {
    if (color < 0) return host().systemColorRgb(color & 0xFF);
    return color;
}

// Fills table[0..last]. keys.at throws when the needed keys are missing. A table with at least as
// many keys as entries copies the keys without converting system colours.
void InterpolateColors(int last, const arofintM& keys, int lastKey, arofintM& table) {
    if (last < 0) {
        table.clear();
        return;
    }
    table.assign(static_cast<size_t>(last) + 1, 0);
    if (lastKey >= last) {
        for (int i = 0; i <= last; ++i) table[static_cast<size_t>(i)] = keys.at(static_cast<size_t>(i));
        return;
    }
    // Segment s covers e..l, with e = last*s/lastKey and l = last*(s+1)/lastKey. Here lastKey <
    // last, so l > e and the division is safe. Example: with last 4 and lastKey 2, a channel going
    // from 0 to 255 gives 127.5 at j = 1, which nearbyint rounds to 128. A segment's end index is
    // written again as the next segment's start, with the same key colour.
    for (int s = 0; s < lastKey; ++s) {
        const int64_t e = static_cast<int64_t>(last) * s / lastKey;
        const int64_t l = static_cast<int64_t>(last) * (s + 1) / lastKey;
        const int32_t c0 = ColorToRgb(keys.at(static_cast<size_t>(s)));
        const int32_t c1 = ColorToRgb(keys.at(static_cast<size_t>(s) + 1));
        for (int64_t j = e; j <= l; ++j) {
            int32_t color = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                const int64_t a = (c0 >> shift) & 0xFF;
                const int64_t b = (c1 >> shift) & 0xFF;
                const double v = static_cast<double>((j - e) * (b - a)) / static_cast<double>(l - e) + static_cast<double>(a);
                color |= static_cast<int32_t>(std::nearbyint(v)) << shift;
            }
            table[static_cast<size_t>(j)] = color;
        }
    }
}

void ExpandColorRamp(int last, const arofintM& keys, int lastKey, arofintM& table) {
    InterpolateColors(last, keys, lastKey, table);
}

}  // namespace quor
