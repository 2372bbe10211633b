/*
 * Converts between the settings-file font record and QFont, and gives the record's colour as a
 * QColor. Fields a QFont cannot hold are carried over from a base record.
 */
#include "ui/chart/fontrecordqt.h"

#include <cmath>

namespace quor {

QFont FontRecordToQFont(const FontRecord& r) {
    QFont font(QString::fromStdString(r.name));
    const int32_t points = r.size();
    if (points > 0) font.setPointSize(points);
    else if (r.height > 0) font.setPixelSize(r.height);  // a positive height is the cell height
    font.setBold(r.bold);
    font.setItalic(r.italic);
    font.setUnderline(r.underline);
    font.setStrikeOut(r.strikeOut);
    if (r.pitch == 2) font.setFixedPitch(true);
    return font;
}

FontRecord QFontToFontRecord(const QFont& font, const FontRecord& base) {
    FontRecord r = base;
    r.name = font.family().toStdString();
    if (font.pointSize() > 0) {
        r.setSize(font.pointSize());
    } else if (font.pixelSize() > 0) {
        r.height = -font.pixelSize();
    }
    r.bold = font.bold();
    r.italic = font.italic();
    r.underline = font.underline();
    r.strikeOut = font.strikeOut();
    // Pitch 2 means fixed. A fixed QFont stores 2; a non-fixed one keeps base's pitch, except that
    // a base pitch of 2 becomes 0.
    r.pitch = font.fixedPitch() ? 2 : (base.pitch == 2 ? 0 : base.pitch);
    return r;
}

QColor FontRecordColor(const FontRecord& r) {
    const int32_t rgb = ColorToRgb(r.color);
    // ColorToRgb's value holds red in the low byte, then green, then blue.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

}  // namespace quor
