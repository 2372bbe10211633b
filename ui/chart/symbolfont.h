// The Symbol font on a system without one.
//
// Captions and axis titles are stored as Latin letters in a font named "symbol" ("r" for rho,
// "D" for Delta, "h" for eta). Linux has no font that draws those letters as Greek, so the
// letters are mapped to their Unicode characters by the Adobe Symbol encoding and drawn in
// the default family. Every place that draws a text in a named font goes through
// ResolveSymbolFont; the stored texts keep their Latin letters.
#pragma once

#include <QFont>
#include <QString>

namespace quor {

struct FontText {
    QString family;
    QString text;
};

// True when the family names the Symbol font (any case, surrounding blanks ignored).
bool IsSymbolFamily(const QString& family);

// (family, text) -> (family, text): for the Symbol font the text with every character of the
// Symbol encoding's printable ASCII range mapped to Unicode, in the default family; any other
// family and its text unchanged.
FontText ResolveSymbolFont(const QString& family, const QString& text);

// The same for a whole font: the returned font has the resolved family and keeps every other
// attribute (size, weight, style); `text` is replaced by the resolved text.
QFont SymbolResolvedFont(const QFont& font, QString& text);

// The family the Symbol font's text is drawn in.
QString SymbolReplacementFamily();

}  // namespace quor
