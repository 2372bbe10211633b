// The look of the layer parameter grid: background colours of the cell states, colours of the
// printed limits, the frame of the current cell, the font of the data cells and the row height,
// with the one-line text form the grid keeps in the settings file.
#pragma once

#include <QColor>
#include <QFont>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/looks/fonttext.h"

namespace quor {

// A colour value $00BBGGRR (red in the low byte); negative values are system colours.
QColor TColorToQColor(int32_t color);
int32_t QColorToTColor(const QColor& color);

class Ttablecolors {
public:
    Ttablecolors() { SetDefault(); }

    int32_t lockColor = 0;
    int32_t freeColor = 0;
    int32_t rangeColor = 0;
    int32_t minColor = 0;
    int32_t maxColor = 0;
    int32_t activeColor = 0;
    // The font as the text form has it: character set, colour, pixels per inch and pitch are
    // kept as read, so that the text round-trips.
    FontRecord font;
    int32_t cellHeight = 24;

    // Grey, white, silver, red, blue, red; "arial" 9 pt; 24 pixels.
    void SetDefault();
    // The seven integers and the font text separated by single blanks.
    std::string ToText() const;
    // Fields 1 to 6 the colours, a seventh the cell height, an eighth the font. A missing or bad
    // field (not an integer, a font text that does not read) leaves its value as it was.
    void FromText(std::string_view text);
    // Writes the text form into the settings file, section "TSUparams", key "data".
    void SaveToSettings() const;

    // The font text: charset#colour#height#size#ppi#0#pitch#style#name (blanks in the name as '*').
    static std::string FontToText(const FontRecord& font);
    // A font from its text; false (font unchanged) when the text is not a font text.
    static bool TextToFont(std::string_view text, FontRecord& font);

    // The font as Qt draws it (size in points, the Symbol mapping left to the caller) and back
    // (the character set, colour, pixels per inch and pitch of `base` are kept).
    QFont qfont() const;
    static FontRecord FromQFont(const QFont& font, const FontRecord& base);
    QColor fontColor() const;

    bool operator==(const Ttablecolors&) const = default;
};

}  // namespace quor
