// The program's font record (the font text kept in the settings file) and Qt's font, both ways.
#pragma once

#include <QColor>
#include <QFont>

#include "core/looks/fonttext.h"

namespace quor {

// Family, size in points (from the height and the pixels per inch), bold, italic, underline,
// strike-out and fixed pitch.
QFont FontRecordToQFont(const FontRecord& record);
// The record of a Qt font; the colour, the character set and the pixels per inch are taken from
// `base` (a font dialog does not change them).
FontRecord QFontToFontRecord(const QFont& font, const FontRecord& base = FontRecord());
// The font's colour (system colours through the host).
QColor FontRecordColor(const FontRecord& record);

}  // namespace quor
