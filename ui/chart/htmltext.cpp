/*
 * Draws and measures a small HTML-like markup with a QPainter. HtmlDrawText splits the text into
 * tags and text runs with HtmlNextToken. HtmlProcessToken applies tags to the HtmlDrawState (font,
 * colour, pen position, centring) and passes everything else to HtmlTextRun, which measures,
 * optionally draws and optionally records each run. Fonts changed by size, PRE, SUB and FONT tags
 * are pushed on a namespace-level stack and popped by closing tags; both stacks are cleared at
 * each end of HtmlDrawText. A malformed tag or value throws, which ends processing; the message is
 * returned and kept for HtmlLastError.
 */
#include "ui/chart/htmltext.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <string>

#include "ui/chart/symbolfont.h"

namespace quor {

namespace {

std::vector<HtmlFontState> fontStateStack;
// Holds the upper-cased opening style tags (B, I, U, STRIKE and their synonyms); only "</>" pops
// them.
std::vector<QString> styleTagStack;
QString lastError;

QString asciiUpper(const QString& s) {
    QString r = s;
    // Only a to z are changed, so tag and name matching is ASCII case-insensitive and other
    // letters stay as they are.
    for (QChar& c : r)
        if (c.unicode() >= 'a' && c.unicode() <= 'z') c = QChar(c.unicode() - 'a' + 'A');
    return r;
}

int deviceDpi(const QPaintDevice* device) { return device ? device->logicalDpiY() : 96; }

// The font's size in whole points, whether it was given in points or in pixels.
int fontSize(const QFont& font, const QPaintDevice* device) {
    if (font.pointSize() > 0) return font.pointSize();
    // For example, 16 pixels at 96 dpi gives 12 points; a font with neither size set gives 0.
    if (font.pixelSize() > 0) return qRound(font.pixelSize() * 72.0 / deviceDpi(device));
    return 0;
}

// Sizes below 1 become 1, as when SMALL is applied to a 2-point font.
void setFontSize(QFont& font, int size) { font.setPointSize(std::max(1, size)); }

// An integer as the program's texts write it: [+|-]digits, or "$" and hexadecimal digits.
int toInteger(const QString& value) {
    const std::string s = value.trimmed().toStdString();
    const auto fail = [&]() -> int {
        throw HtmlAttributeException("'" + value.toStdString() + "' is not a valid integer value");
    };
    if (s.empty()) return fail();
    std::size_t i = 0;
    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        i = 1;
    }
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    }
    // A second sign, as in "+-5" or "$-1", is rejected here, since any leading sign was already
    // consumed.
    if (i >= s.size() || s[i] == '+' || s[i] == '-') return fail();
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v, base);
    if (ec != std::errc() || end != s.data() + s.size()) return fail();
    if (negative) v = -v;
    if (v < INT32_MIN || v > (base == 16 ? std::int64_t(UINT32_MAX) : std::int64_t(INT32_MAX))) return fail();
    // Hexadecimal values may use all 32 bits and wrap into the int: "$FFFFFFFF" gives -1 and
    // "-$10" gives -16. Decimal "3000000000" fails instead.
    return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
}

// A colour value $00BBGGRR.
QColor fromBgr(std::uint32_t v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }

// name=value pairs separated by blanks; a value runs to the last blank before the next "=", so
// it may hold blanks ("NAME=COURIER NEW SIZE=2"). Where no blank precedes the next "=", the
// value takes the rest of the text. A word without "=" is a name with an empty value.
std::vector<std::pair<QString, QString>> attributePairs(QString text) {
    std::vector<std::pair<QString, QString>> pairs;
    text = text.trimmed();
    while (!text.isEmpty()) {
        const qsizetype eq = text.indexOf('=');
        if (eq < 0) {
            pairs.emplace_back(text.trimmed(), QString());
            break;
        }
        const QString name = text.left(eq).trimmed();
        QString rest = text.mid(eq + 1);
        const qsizetype nextEq = rest.indexOf('=');
        qsizetype cut = -1;
        if (nextEq >= 0) {
            // Example for "NAME=COURIER NEW SIZE=2": in the rest "COURIER NEW SIZE=2", the next
            // "=" is at index 16 and the last blank before it is at index 11. The value is
            // therefore "COURIER NEW", and parsing resumes at "SIZE=2", whose value takes the
            // rest.
            cut = rest.left(nextEq).lastIndexOf(' ');
        }
        if (cut < 0) {
            pairs.emplace_back(name, rest.trimmed());
            break;
        }
        pairs.emplace_back(name, rest.left(cut).trimmed());
        text = rest.mid(cut + 1).trimmed();
    }
    return pairs;
}

void saveFont(HtmlDrawState& state) {
    fontStateStack.push_back(state.current);
    // tagSavedFont tells HtmlProcessToken that this tag pushed a font, which "</>" relies on.
    state.tagSavedFont = true;
}

void restoreFont(HtmlDrawState& state) {
    // A closing tag with nothing saved is ignored.
    if (fontStateStack.empty()) return;
    state.current = fontStateStack.back();
    fontStateStack.pop_back();
}

int absHeight(const HtmlDrawState& state) { return HtmlFontHeight(state.current.font, state.canvas->device()); }

void lineBreak(HtmlDrawState& state) {
    state.x = state.x0;
    state.lineHeight = 0;
    // The break moves down by the current font's height, not by the tallest run on the line.
    state.y += absHeight(state);
    state.afterLineBreak = true;
}

void changeSize(HtmlDrawState& state, int newSize) {
    saveFont(state);
    setFontSize(state.current.font, newSize);
}

int currentSize(const HtmlDrawState& state) { return fontSize(state.current.font, state.canvas->device()); }

}  // namespace

int HtmlFontHeight(const QFont& font, const QPaintDevice* device) {
    if (font.pixelSize() > 0) return font.pixelSize();
    // For example, 12 points at 96 dpi gives 16 pixels; without a device, 96 dpi is assumed.
    return qRound(font.pointSizeF() * deviceDpi(device) / 72.0);
}

const std::vector<HtmlFontState>& HtmlFontStateStack() { return fontStateStack; }
const std::vector<QString>& HtmlStyleTagStack() { return styleTagStack; }
QString HtmlLastError() { return lastError; }

QString HtmlNextToken(QString& rest) {
    QString token;
    if (rest.startsWith('<')) {
        rest.remove(0, 1);
        const qsizetype close = rest.indexOf('>');
        if (close < 0) throw HtmlParserException(("Missing > at " + rest).toStdString());
        // Tags are returned with both angle brackets. For example, "ab<B>c" yields "ab", then
        // "<B>", then "c".
        token = "<" + rest.left(close + 1);
        rest.remove(0, close + 1);
        return token;
    }
    const qsizetype open = rest.indexOf('<');
    if (open < 0) {
        token = rest;
        rest.clear();
    } else {
        token = rest.left(open);
        rest.remove(0, open);
    }
    return token;
}

QColor HtmlParseColor(const QString& value) {
    const QString v = asciiUpper(value).trimmed();
    struct Named {
        const char* name;
        std::uint32_t bgr;
    };
    static const Named htmlNames[] = {{"BLACK", 0x000000}, {"RED", 0x0000FF},   {"BLUE", 0xFF0000},
                                      {"YELLOW", 0x00FFFF}, {"WHITE", 0xFFFFFF}, {"GREEN", 0x008000},
                                      {"LIME", 0x00FF00}};
    for (const Named& n : htmlNames)
        if (v == QLatin1String(n.name)) return fromBgr(n.bgr);
    // After the HTML names, "#" takes RRGGBB in RGB order, unlike numbers, which are BGR:
    // "#FF0000" and "$0000FF" both give red.
    if (v.startsWith('#')) {
        const QString digits = v.mid(1);
        bool ok = digits.size() == 6;
        for (QChar c : digits) ok = ok && std::isxdigit(static_cast<unsigned char>(c.toLatin1()));
        if (!ok) throw HtmlAttributeException("'" + value.toStdString() + "' is not a valid colour value");
        return QColor(digits.mid(0, 2).toInt(nullptr, 16), digits.mid(2, 2).toInt(nullptr, 16),
                      digits.mid(4, 2).toInt(nullptr, 16));
    }
    // The standard "cl" colour names.
    static const Named clNames[] = {
        {"CLBLACK", 0x000000},  {"CLMAROON", 0x000080},     {"CLGREEN", 0x008000},   {"CLOLIVE", 0x008080},
        {"CLNAVY", 0x800000},   {"CLPURPLE", 0x800080},     {"CLTEAL", 0x808000},    {"CLGRAY", 0x808080},
        {"CLSILVER", 0xC0C0C0}, {"CLRED", 0x0000FF},        {"CLLIME", 0x00FF00},    {"CLYELLOW", 0x00FFFF},
        {"CLBLUE", 0xFF0000},   {"CLFUCHSIA", 0xFF00FF},    {"CLAQUA", 0xFFFF00},    {"CLLTGRAY", 0xC0C0C0},
        {"CLDKGRAY", 0x808080}, {"CLWHITE", 0xFFFFFF},      {"CLMONEYGREEN", 0xC0DCC0},
        {"CLSKYBLUE", 0xF0CAA6}, {"CLCREAM", 0xF0FBFF},     {"CLMEDGRAY", 0xA4A0A0}};
    for (const Named& n : clNames)
        if (v == QLatin1String(n.name)) return fromBgr(n.bgr);
    const int number = toInteger(v);
    // The range is checked after toInteger, so "$FFFFFFFF", which becomes -1, is rejected as a
    // colour.
    if (number < 0 || number > 0xFFFFFF)
        throw HtmlAttributeException("'" + value.toStdString() + "' is not a valid colour value");
    return fromBgr(static_cast<std::uint32_t>(number));
}

void HtmlApplyFontTag(HtmlDrawState& state, const QString& tag) {
    // The tag arrives upper-cased from HtmlProcessToken, so values such as family names arrive
    // upper-cased too.
    QString inner = tag.mid(6);  // after "<FONT "
    if (inner.endsWith('>')) inner.chop(1);
    for (const auto& [rawName, value] : attributePairs(inner)) {
        const QString name = asciiUpper(rawName);
        QFont& font = state.current.font;
        if (name == "NAME" || name == "FAMILY") {
            font.setFamily(value);
        } else if (name == "SIZE") {
            // A signed value is relative: "+2" on a 10-point font gives 12.
            if (value.startsWith('+') || value.startsWith('-'))
                setFontSize(font, currentSize(state) + toInteger(value));
            else
                setFontSize(font, toInteger(value));
        } else if (name == "COLOR") {
            state.current.color = HtmlParseColor(value);
        } else if (name == "WEIGHT") {
            const QString w = asciiUpper(value);
            if (w != "BOLD" && w != "ITALIC" && w != "NORMAL" && w != "STRIKE" && w != "UNDERLINE")
                throw HtmlAttributeException(("Unknown field in FONT WEIGHT=" + value).toStdString());
            // Each WEIGHT value sets one style and clears the other three; for example, ITALIC
            // turns bold off.
            font.setBold(w == "BOLD");
            font.setItalic(w == "ITALIC");
            font.setStrikeOut(w == "STRIKE");
            font.setUnderline(w == "UNDERLINE");
        } else {
            // An exception here ends the whole text in HtmlDrawText, not just this tag.
            throw HtmlAttributeException(("Unknown field in FONT: " + name).toStdString());
        }
    }
}

void HtmlTextRun(HtmlDrawState& state, QString text) {
    // The order matters: "&amp;lt;" becomes "&lt;" and stays literal, because &lt; is replaced
    // before &amp;.
    text.replace("&lt;", "<");
    text.replace("&gt;", ">");
    text.replace("&amp;", "&");
    text.replace("&quot;", "\"");
    const bool endsLine = text.endsWith("\r\n");
    // Only a trailing CR LF counts as a line end, and the break is taken after the run is placed.
    if (endsLine) text.chop(2);
    if (!text.isEmpty()) {
        if (state.afterLineBreak) {
            // The first run of a new line: the line is as high as the font, and its top lies
            // one font height further down.
            state.lineHeight = absHeight(state);
            state.y += state.lineHeight;
            state.afterLineBreak = false;
        }
        QString shown = text;
        const QFont font = SymbolResolvedFont(state.current.font, shown);
        const QFontMetrics metrics(font, state.canvas->device());
        const int w = metrics.horizontalAdvance(shown);
        // Centring shifts each run left by half its width. With x at 100 and a width of 40, the
        // run is drawn at 80 and x ends at 120.
        if (state.centre) state.x -= w / 2;
        const int h = metrics.height();
        if (state.draw) {
            state.canvas->setFont(font);
            state.canvas->setPen(QPen(state.current.color));
            // y is the line's top, so the baseline lies one ascent below it.
            state.canvas->drawText(QPoint(state.x, state.y + metrics.ascent()), shown);
        }
        // The run keeps the text and font as written, while w and h come from the resolved font
        // and the shown text.
        if (state.runs)
            state.runs->push_back({text, QPoint(state.x, state.y), state.current.font, state.current.color, w, h});
        state.x += w;
        // The extent is measured in the painter's coordinates from 0, not from x0, and its height
        // is the tallest line seen so far.
        state.extent.setWidth(std::max(state.extent.width(), state.x));
        state.lineHeight = std::max(state.lineHeight, h);
        state.extent.setHeight(std::max(state.extent.height(), state.lineHeight));
    }
    // A line end closing the run is a break like <BR>.
    if (endsLine) lineBreak(state);
}

void HtmlDrawImage(HtmlDrawState& state, const QString& tag) {
    QString inner = tag.mid(5);  // after "<IMG "
    // The original-case token is used here, so SRC keeps its case; SRC only needs to be present.
    if (inner.startsWith("\r\n")) inner.remove(0, 2);
    if (inner.endsWith('>')) inner.chop(1);
    int width = 0;
    int height = 0;
    QString src;
    bool hasSrc = false;
    for (const auto& [rawName, value] : attributePairs(inner)) {
        const QString name = asciiUpper(rawName);
        if (name == "WIDTH") {
            width = toInteger(value);
        } else if (name == "HEIGHT") {
            height = toInteger(value);
        } else if (name == "SRC") {
            src = value.trimmed();
            if (src.size() >= 2 && src.startsWith('"') && src.endsWith('"')) src = src.mid(1, src.size() - 2);
            hasSrc = true;
        }
    }
    if (!hasSrc) return;
    // Pictures are never loaded from a text: the placeholder stands for the image.
    if (width == 0) width = 40;
    if (height == 0) height = 40;
    QPainter& p = *state.canvas;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(255, 0, 0), 1, Qt::SolidLine));
    p.setBrush(QColor(255, 255, 255));
    const int x = state.x;
    const int y = state.y;
    // With a 1-pixel pen, a rectangle of width - 1 by height - 1 covers exactly width by height
    // pixels, which is 40 by 40 with the defaults.
    p.drawRect(QRect(x, y, width - 1, height - 1));
    p.drawLine(x, y, x + width - 1, y + height - 1);
    p.drawLine(x, y + height - 1, x + width - 1, y);
    p.restore();
}

void HtmlProcessToken(HtmlDrawState& state, QString token) {
    // The flag is reset for every token so that only tags can set it. previousTagSavedFont is
    // updated after tags and left unchanged by text, so "<BIG>text</>" still restores the font.
    state.tagSavedFont = false;
    // A token starting with CR LF, as with text that follows a tag on a new line, breaks the line
    // before the rest is processed.
    if (token.startsWith("\r\n")) {
        lineBreak(state);
        token.remove(0, 2);
    }
    if (token.isEmpty()) return;
    const QString t = asciiUpper(token);
    const QPaintDevice* device = state.canvas->device();
    if (t == "<BR>" || t == "<P>") {
        lineBreak(state);
    } else if (t == "<BIG>") {
        changeSize(state, currentSize(state) + 2);
    } else if (t == "<SMALL>") {
        changeSize(state, currentSize(state) - 2);
    } else if (t.size() == 4 && t.startsWith("<H") && t[2] >= '1' && t[2] <= '6' && t[3] == '>') {
        static const int headingSizes[6] = {48, 36, 24, 18, 12, 8};
        // For example, <H1> gives 48 points and <H6> gives 8.
        changeSize(state, headingSizes[t[2].unicode() - '1']);
    } else if (t == "<SUB>") {
        // The size is halved and the pen moves down by the new, smaller height. </SUB> moves up by
        // that same height before restoring, so 12 points at 96 dpi goes 8 pixels down and back.
        changeSize(state, currentSize(state) / 2);
        state.y += HtmlFontHeight(state.current.font, device);
    } else if (t == "</SUB>") {
        state.y -= HtmlFontHeight(state.current.font, device);
        restoreFont(state);
    } else if (t == "<SUPER>") {
        // SUPER raises the pen by half the current height without changing the font or saving
        // anything.
        state.y -= absHeight(state) / 2;
    } else if (t == "</SUPER>") {
        state.y += absHeight(state) / 2;
    } else if (t == "<PRE>") {
        saveFont(state);
        state.current.font.setFamily("Courier New");
    } else if (t == "</PRE>" || t.startsWith("</FONT")) {
        restoreFont(state);
    } else if (t.startsWith("<FONT ")) {
        saveFont(state);
        HtmlApplyFontTag(state, t);
    } else if (t == "<CENTER>") {
        state.centre = true;
    } else if (t == "</CENTER>") {
        state.centre = false;
    } else if (t == "<B>" || t == "<BOLD>" || t == "<STRONG>") {
        state.current.font.setBold(true);
        styleTagStack.push_back(t);
    } else if (t == "<I>") {
        state.current.font.setItalic(true);
        styleTagStack.push_back(t);
    } else if (t == "<U>") {
        state.current.font.setUnderline(true);
        styleTagStack.push_back(t);
    } else if (t == "<STRIKE>") {
        state.current.font.setStrikeOut(true);
        styleTagStack.push_back(t);
    } else if (t == "</B>" || t == "</BOLD>" || t == "</STRONG>") {
        // Closing tags clear the style but leave styleTagStack unchanged.
        state.current.font.setBold(false);
    } else if (t == "</I>") {
        state.current.font.setItalic(false);
    } else if (t == "</U>") {
        state.current.font.setUnderline(false);
    } else if (t == "</STRIKE>") {
        state.current.font.setStrikeOut(false);
    } else if (t == "</>") {
        // "</>" restores a font only when the previous tag pushed one. Otherwise it closes the
        // newest bold, italic, underline or strike tag: a pending "<B>" runs as "</B>".
        if (state.previousTagSavedFont) {
            restoreFont(state);
        } else if (!styleTagStack.empty()) {
            const QString opened = styleTagStack.back();
            styleTagStack.pop_back();
            HtmlProcessToken(state, "</" + opened.mid(1));
        }
    } else if (t == "<HR>") {
        QPainter& p = *state.canvas;
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::SolidLine));
        p.drawLine(state.x0, state.y, state.x0 + 99, state.y);  // 100 pixels, as a line to x0 + 100
        p.restore();
        lineBreak(state);
    } else if (t.startsWith("<IMG ")) {
        HtmlDrawImage(state, token);
    } else {
        // Any tag not matched above, such as "<XYZ>", is treated as a text run.
        HtmlTextRun(state, token);
        return;
    }
    state.previousTagSavedFont = state.tagSavedFont;
}

QString HtmlDrawText(QPainter& canvas, int x, int y, QSize& extent, bool draw, const QString& text,
                     std::vector<HtmlRun>* runs) {
    const QFont savedFont = canvas.font();
    const QPen savedPen = canvas.pen();
    const QBrush savedBrush = canvas.brush();
    // Clearing here drops any font or style left open by an earlier call.
    fontStateStack.clear();
    styleTagStack.clear();

    HtmlDrawState state;
    state.canvas = &canvas;
    state.x0 = state.x = x;
    state.y = y;
    state.draw = draw;
    state.current = {savedFont, savedPen.color()};
    state.lineHeight = HtmlFontHeight(savedFont, canvas.device());
    state.runs = runs;

    QString error;
    try {
        QString rest = text;
        while (!rest.isEmpty()) HtmlProcessToken(state, HtmlNextToken(rest));
    } catch (const std::exception& e) {
        // Any std::exception stops processing. Runs placed before it stay drawn, and the extent
        // and painter restoration below still happen.
        error = QString::fromStdString(e.what());
    }
    extent = state.extent;
    fontStateStack.clear();
    styleTagStack.clear();
    canvas.setFont(savedFont);
    canvas.setPen(savedPen);
    canvas.setBrush(savedBrush);
    // This is set on every call, so it reflects only the latest text.
    lastError = error;
    return error;
}

QString HtmlTextExtent(QPainter& canvas, const QString& text, QSize& extent) {
    // With draw off, text runs are measured from origin (0, 0) without being painted.
    return HtmlDrawText(canvas, 0, 0, extent, false, text);
}

QString HtmlTextOut(QPainter& canvas, int x, int y, const QString& text) {
    // The extent is computed and then discarded.
    QSize extent;
    return HtmlDrawText(canvas, x, y, extent, true, text);
}

}  // namespace quor
