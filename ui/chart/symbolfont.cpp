#include "ui/chart/symbolfont.h"

#include <QFontDatabase>

namespace quor {

namespace {

// Unicode of the Adobe Symbol encoding's codes 0x20 to 0x7E.
constexpr char16_t kSymbolAscii[95] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B,  // 20-27:  ! forall # exists % & ni
    0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,  // 28-2F: ( ) * + , minus . /
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30-37: digits
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38-3F
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,  // 40-47: congruent A B Chi Delta E Phi Gamma
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,  // 48-4F: Eta I theta-sym K Lambda M N O
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,  // 50-57: Pi Theta Rho Sigma T Y final-sigma Omega
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,  // 58-5F: Xi Psi Zeta [ therefore ] perp _
    0xF8E5, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,  // 60-67: radical extender a b chi d e phi g
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,  // 68-6F: eta iota phi-sym kappa lambda mu nu o
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,  // 70-77: pi theta rho sigma tau upsilon pi-sym omega
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C,          // 78-7E: xi psi zeta { | } tilde operator
};

}  // namespace

bool IsSymbolFamily(const QString& family) {
    return family.trimmed().compare(QLatin1String("symbol"), Qt::CaseInsensitive) == 0;
}

QString SymbolReplacementFamily() { return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(); }

FontText ResolveSymbolFont(const QString& family, const QString& text) {
    if (!IsSymbolFamily(family)) return {family, text};
    QString mapped = text;
    for (QChar& c : mapped) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u <= 0x7E) c = QChar(kSymbolAscii[u - 0x20]);
    }
    return {SymbolReplacementFamily(), mapped};
}

QFont SymbolResolvedFont(const QFont& font, QString& text) {
    if (!IsSymbolFamily(font.family())) return font;
    FontText resolved = ResolveSymbolFont(font.family(), text);
    QFont result = font;
    result.setFamily(resolved.family);
    text = resolved.text;
    return result;
}

}  // namespace quor
