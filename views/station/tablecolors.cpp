/*
 * Converts between the table's colour integers and Qt colours, and reads and writes the grid look
 * as one line of text: six colours, the row height and a font text. Reading goes field by field,
 * so each bad field keeps its old value.
 */
#include "views/station/tablecolors.h"

#include <charconv>

#include "core/numerics/numtext.h"
#include "core/settings/inifile.h"
#include "core/settings/settings.h"

namespace quor {

QColor TColorToQColor(int32_t color) {
    // System colours are turned into plain RGB first; the low byte is red, so 0x0000FF gives
    // QColor(255, 0, 0).
    const int32_t rgb = color < 0 ? ColorToRgb(color) : color;
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

int32_t QColorToTColor(const QColor& color) {
    // Always gives a non-negative RGB value, so a system colour that went through a QColor comes
    // back as the plain colour.
    return static_cast<int32_t>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

namespace {

bool parseInt32(std::string_view s, int32_t& v) {
    const char* first = s.data();
    const char* last = first + s.size();
    // from_chars does not accept a leading '+', so it is skipped here.
    if (first != last && *first == '+') ++first;
    auto r = std::from_chars(first, last, v);
    // The whole field must be used, so "12x" or an empty field fails.
    return r.ec == std::errc() && r.ptr == last;
}

}  // namespace

void Ttablecolors::SetDefault() {
    lockColor = 0x808080;
    freeColor = 0xFFFFFF;
    rangeColor = 0xC0C0C0;
    minColor = 0x0000FF;
    maxColor = 0xFF0000;
    activeColor = 0x0000FF;
    font = FontRecord{};
    font.name = "arial";
    font.setSize(9);
    cellHeight = 24;
}

std::string Ttablecolors::FontToText(const FontRecord& f) { return quor::FontToText(f); }

bool Ttablecolors::TextToFont(std::string_view text, FontRecord& f) {
    std::optional<FontRecord> read = quor::TextToFont(text);
    if (!read) return false;
    // The size is set after the height, so the size wins.
    const arofintM fields = ParseIntList(ReplaceChar(text, '#'));
    // In the font text the size is field 3 (charset#colour#height#size...).
    if (fields.size() > 3) read->setSize(fields[3]);
    f = *read;
    return true;
}

std::string Ttablecolors::ToText() const {
    std::string s;
    // The order here is the order FromText reads back by position: colours at fields 0 to 5, the
    // height at 6.
    for (int32_t v : {lockColor, freeColor, rangeColor, minColor, maxColor, activeColor, cellHeight})
        s += std::to_string(v) + ' ';
    return s + FontToText(font);
}

void Ttablecolors::FromText(std::string_view text) {
    const arofstrM fields = ParseStringList(text);
    int32_t* colors[6] = {&lockColor, &freeColor, &rangeColor, &minColor, &maxColor, &activeColor};
    // A value that is no colour, or a row height beyond what a table shows (a damaged
    // file), keeps its field as it is.
    for (size_t i = 0; i < 6 && i < fields.size(); ++i) {
        int32_t v = 0;
        // A value that passes the parse but fails IsValidColor is dropped as well.
        if (parseInt32(fields[i], v) && IsValidColor(v)) *colors[i] = v;
    }
    if (fields.size() > 6) {
        int32_t v = 0;
        if (parseInt32(fields[6], v) && v >= 1 && v <= 500) cellHeight = v;
    }
    // The font text has no blanks, so it arrives as the single field 7; if it does not read, the
    // font stays as it was.
    if (fields.size() > 7) TextToFont(fields[7], font);
}

void Ttablecolors::SaveToSettings() const {
    IniFile ini(SettingsFilePath());
    ini.writeString("TSUparams", "data", ToText());
}

QFont Ttablecolors::qfont() const {
    QFont f(QString::fromStdString(font.name));
    const int size = font.size();
    // Points take precedence; pixels are used only without a positive size, and with neither Qt's
    // default size stays.
    if (size > 0) f.setPointSize(size);
    else if (font.height > 0) f.setPixelSize(font.height);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeOut);
    return f;
}

FontRecord Ttablecolors::FromQFont(const QFont& q, const FontRecord& base) {
    FontRecord f = base;
    f.name = q.family().toStdString();
    // Qt reports -1 for a font sized in pixels, so the size of base is then kept.
    if (q.pointSize() > 0) f.setSize(q.pointSize());
    f.bold = q.bold();
    f.italic = q.italic();
    f.underline = q.underline();
    f.strikeOut = q.strikeOut();
    return f;
}

QColor Ttablecolors::fontColor() const { return TColorToQColor(font.color); }

}  // namespace quor
