/*
 * Converts the look of chart axes and series, with their nested fonts, pens, brushes, gradients
 * and shadows, to flat texts of fields and back, and copies a look by writing it out and reading
 * it in again. Each writer joins its fields with one character. Nested forms use their own (#, &,
 * $, @, ^), and names keep '*' for blanks, so a nested text stays one word when the outer '~'
 * become blanks. Readers take fields by position, in the writer's order, and apply each through
 * the target's setter. An invalid nested form or an out-of-range number leaves its field as it is,
 * while an integer word that does not read throws LookTextError.
 */
#include "core/looks/chartlook.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/looks/fonttext.h"
#include "core/numerics/numtext.h"

namespace quor {

namespace {

// Booleans are written as 1 and 0, the only values Fields::boolean accepts back.
std::string intText(int64_t v) { return std::to_string(v); }
std::string boolText(bool v) { return v ? "1" : "0"; }

// The reader turns separators into blanks and splits on blanks, so a blank inside a name or
// caption would split its field in two; the writers therefore store '*' in its place, and
// starsToBlanks undoes it, so a '*' already in a name comes back as a blank.
std::string blanksToStars(std::string s) {
    for (char& c : s)
        if (c == ' ') c = '*';
    return s;
}

std::string starsToBlanks(std::string s) {
    for (char& c : s)
        if (c == '*') c = ' ';
    return s;
}

// Only A to Z are lowered and every other byte stays as it is, so the result does not depend on
// the locale.
std::string asciiLower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Joins fields with a separator.
class FieldWriter {
public:
    explicit FieldWriter(char sep) : sep_(sep) {}
    FieldWriter& operator<<(const std::string& field) {
        // The separator goes only between fields, never before the first or after the last: fields
        // "a" and "b" with '#' give "a#b", and an empty last field leaves a trailing separator.
        if (count_++ > 0) text_ += sep_;
        text_ += field;
        return *this;
    }
    std::string str() const { return text_; }

private:
    char sep_;
    int count_ = 0;
    std::string text_;
};

// Integer field of an axis or series text: optional sign and decimal digits within 32 bits.
int32_t integerField(const std::string& word, int field) {
    const char* b = word.data();
    const char* e = b + word.size();
    // std::from_chars takes a '-' but not a '+', so one leading '+' is stepped over here: "+12"
    // reads as 12.
    if (b != e && *b == '+') ++b;
    int32_t v = 0;
    auto res = std::from_chars(b, e, v, 10);
    // The word must be a whole number and nothing more: an empty word, a lone '+', "12a" or a
    // value beyond 32 bits throws, naming the field's position.
    if (b == e || res.ec != std::errc() || res.ptr != e)
        throw LookTextError("'" + word + "' is not a valid integer value (look field " + std::to_string(field) + ")");
    return v;
}

// Decimal field that becomes the no-value number when it does not read.
double decimalOrMarker(const std::string& word) {
    double v = 0;
    // The callers still range-check the result before any setter sees it.
    return TryParseNumber(word, v) ? v : NoValueMarker;
}

double decimalField(const std::string& word, int field) {
    // Unlike decimalOrMarker, a word that does not read here aborts the whole read with
    // LookTextError.
    double v = 0;
    if (!TryParseNumber(word, v))
        throw LookTextError("'" + word + "' is not a valid floating point value (look field " + std::to_string(field) + ")");
    return v;
}

// Field access that never reads past the end of the text.
class Fields {
public:
    explicit Fields(TEEarofstr words) : w_(std::move(words)) {}
    size_t size() const { return w_.size(); }
    // has is the test that does not throw, for a field that may be missing, as the draw-every
    // count at the end of a series text.
    bool has(size_t i) const { return i < w_.size(); }
    const std::string& at(size_t i) const {
        if (i >= w_.size())
            throw LookTextError("Look text ends before field " + std::to_string(i) + " (range check error)");
        return w_[i];
    }
    // A word that is not an integer throws even through the optional readers below; only a value
    // that reads but falls outside its range gives none.
    int32_t integer(size_t i) const { return integerField(at(i), static_cast<int>(i)); }
    // A Boolean field is 0 or 1: none for any other number (a damaged text), so that the
    // field keeps its present value.
    std::optional<bool> boolean(size_t i) const {
        const int32_t v = integer(i);
        if (v != 0 && v != 1) return std::nullopt;
        return v == 1;
    }
    // An integer field whose use allows only lo..hi: none for a value beyond them (a damaged
    // text), so that the field keeps its present value.
    std::optional<int32_t> integerIn(size_t i, int32_t lo, int32_t hi) const {
        const int32_t v = integer(i);
        if (v < lo || v > hi) return std::nullopt;
        return v;
    }
    // IsValidColor decides: a number that reads but is not a valid color gives none, and the
    // setter is not called.
    std::optional<int32_t> color(size_t i) const {
        const int32_t v = integer(i);
        if (!IsValidColor(v)) return std::nullopt;
        return v;
    }

private:
    TEEarofstr w_;
};

// a * b / c rounded half away from zero; -1 when c is 0 or the result does not fit (so that the
// result can always be negated).
int32_t mulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    // The product is formed in long double, so it cannot overflow as a 32-bit product would: 10 *
    // 96 / 72 = 13.33 rounds to 13, and -7 * 3 / 2 = -10.5 rounds to -11.
    const long double r = static_cast<long double>(a) * b / c;
    const long double rounded = r < 0 ? std::ceil(r - 0.5L) : std::floor(r + 0.5L);
    if (rounded > INT32_MAX || rounded < -INT32_MAX) return -1;
    return static_cast<int32_t>(rounded);
}

// Font sizes a look text may hold (points; negative values are pixel heights).
constexpr int32_t LargestFontSize = 32767;

// The ranges the drawing allows for the numbers of a look: lengths and sizes in pixels, angles
// in degrees, shares in percent.
constexpr int32_t LargestLength = 10000;
constexpr int32_t LargestPenWidth = 100;
constexpr int32_t LargestPixelsPerInch = 10000;
// Both bounds are inclusive: within(100, 0, 100) is true.
bool within(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
constexpr int32_t LargestDecadeShift = 300;

}  // namespace

void ChartFont::setSize(int32_t points) {
    // The pixel height comes from the size and the pixelsPerInch the font holds at this moment,
    // negated: 10 points at 96 per inch give 10 * 96 / 72 = 13.33, rounded to 13, so height -13.
    size = points;
    height = -mulDiv(points, pixelsPerInch, 72);
}

// These names are what a series text stores in field 41 and what SeriesLookFromText compares it
// with; a value outside the enumeration falls back to the line name.
std::string SeriesTypeName(ChartSeriesType type) {
    switch (type) {
        case ChartSeriesType::Line: return "Line";
        case ChartSeriesType::Point: return "Point";
        case ChartSeriesType::FastLine: return "Fast Line";
        case ChartSeriesType::Area: return "Area";
        case ChartSeriesType::Bar: return "Bar";
        case ChartSeriesType::ErrorBar: return "Error Bar";
        case ChartSeriesType::HighLow: return "High-Low";
    }
    return "Line";
}

// A type name that differs from SeriesTypeName is matched against these, lowered, as a substring;
// an unknown type falls back to the line class.
std::string SeriesClassName(ChartSeriesType type) {
    switch (type) {
        case ChartSeriesType::Line: return "TLineSeries";
        case ChartSeriesType::Point: return "TPointSeries";
        case ChartSeriesType::FastLine: return "TFastLineSeries";
        case ChartSeriesType::Area: return "TAreaSeries";
        case ChartSeriesType::Bar: return "TBarSeries";
        case ChartSeriesType::ErrorBar: return "TErrorBarSeries";
        case ChartSeriesType::HighLow: return "THighLowSeries";
    }
    return "TLineSeries";
}

// ---- words and numbers ----

std::string ReplaceCharWithSpace(std::string_view text, char c) {
    std::string s(text);
    for (char& ch : s)
        if (ch == c) ch = ' ';
    return s;
}

// Splits on runs of blanks and tabs only, so leading, trailing and repeated blanks make no empty
// words; an empty field between two separators vanishes and every later field moves down one
// position. The first skip words are dropped: skip 2 on "a b c" gives {"c"}.
TEEarofstr ParseLookWords(std::string_view text, int skip) {
    TEEarofstr words;
    int index = 0;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) break;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (index++ >= skip) words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

// A word that does not read as a number is dropped and the numbers after it move up one place.
// Skip counts words, not numbers: skip 1 on "x 3 4" still gives {3, 4}, because "x" is word 0.
TEEarofint ParseLookNumbers(std::string_view text, int skip) {
    TEEarofint numbers;
    const TEEarofstr words = ParseLookWords(text, 0);
    for (size_t k = 0; k < words.size(); ++k) {
        double v = 0;
        if (!TryParseNumber(words[k], v)) continue;  // TryParseNumber reads the first ',' as '.'
        if (static_cast<int64_t>(k) >= skip) numbers.push_back(RoundToInt(v));
    }
    return numbers;
}

std::string LookFloatToText(double v) {
    // Infinities and NaN are written as NoValueMarker; 0 and -0 both give "0".
    if (!std::isfinite(v)) v = NoValueMarker;
    if (v == 0) return "0";
    // 15 significant digits, then the shorter of fixed and scientific by the general rule.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    std::string sci(buf, res.ptr);
    const size_t ePos = sci.find('e');
    int exp10 = 0;
    // std::from_chars reads no '+', so a '+' after the 'e' is stepped over: "1.23450000000000e+03"
    // gives exp10 3.
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exp10);
    const bool negative = sci[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < ePos; ++i)
        if (sci[i] != '.') digits += sci[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = negative ? "-" : "";
    const int pointPos = exp10 + 1;  // digits before the decimal point
    // 1234.5: pointPos 4, "1234.5"; 1200: digits "12" padded to "1200"; 1.2e-4: pointPos -3,
    // "0.00012"; 1.5e-5: pointPos -4, "1.5E-5"; 1e20: pointPos 21, "1E20", with no '+' before the
    // exponent.
    if (pointPos > 15 || pointPos < -3) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += "E" + std::to_string(exp10);
    } else if (pointPos <= 0) {
        out += "0." + std::string(static_cast<size_t>(-pointPos), '0') + digits;
    } else if (static_cast<size_t>(pointPos) >= digits.size()) {
        out += digits + std::string(static_cast<size_t>(pointPos) - digits.size(), '0');
    } else {
        out += digits.substr(0, pointPos) + "." + digits.substr(pointPos);
    }
    return out;
}

// ---- nested forms ----

std::string BrushToText(const ChartBrush& b) {
    // Each nested writer's field order is matched index for index by its TextTo reader below, so a
    // field added or moved must change on both sides, and a separator must differ from those of
    // every form it is nested in.
    FieldWriter w('#');
    w << intText(b.color) << intText(b.style);
    return w.str();
}

std::string PenToText(const ChartPen& p) {
    FieldWriter w('&');
    w << intText(p.color) << boolText(p.smallDots) << intText(p.endStyle) << boolText(p.visible) << intText(p.style)
      << intText(p.mode) << intText(p.width);
    return w.str();
}

std::string GradientToText(const ChartGradient& g) {
    FieldWriter w('$');
    w << intText(g.balance) << intText(g.direction) << intText(g.radialX) << intText(g.midColor) << intText(g.endColor)
      << intText(g.radialY) << intText(g.startColor) << boolText(g.visible);
    return w.str();
}

std::string ShadowToText(const ChartShadow& s) {
    FieldWriter w('@');
    // The size goes through size() here and comes back through setSize in TextToShadow.
    w << intText(s.size()) << intText(s.color) << intText(s.horizSize) << intText(s.transparency) << intText(s.vertSize);
    return w.str();
}

std::string ChartFontToText(const ChartFont& f) {
    FieldWriter w('^');
    // The four style flags are packed into one word of 0/1 characters, bold first; TextToChartFont
    // reads a missing character as off.
    std::string style;
    style += f.bold ? '1' : '0';
    style += f.italic ? '1' : '0';
    style += f.underline ? '1' : '0';
    style += f.strikeOut ? '1' : '0';
    // The gradient sits as one word inside the font text, which works because '$' differs from
    // '^'; the name goes last, so an empty name leaves only a trailing '^'.
    w << intText(f.charset) << intText(f.color) << intText(f.height) << intText(f.interCharSize) << intText(f.size)
      << intText(f.pixelsPerInch) << "0" << intText(f.pitch) << GradientToText(f.gradient) << style
      << blanksToStars(f.name);
    return w.str();
}

std::optional<ChartBrush> TextToBrush(std::string_view text) {
    const TEEarofint n = ParseLookNumbers(ReplaceCharWithSpace(text, '#'));
    // Fewer than two numbers, or either one out of range, gives none and the caller keeps its
    // brush; numbers past the second are ignored.
    if (n.size() < 2) return std::nullopt;
    if (!IsValidColor(n[0]) || !within(n[1], bsSolid, bsDiagCross)) return std::nullopt;
    ChartBrush b;
    b.color = n[0];
    b.style = n[1];
    return b;
}

std::optional<ChartPen> TextToPen(std::string_view text) {
    const TEEarofint n = ParseLookNumbers(ReplaceCharWithSpace(text, '&'));
    if (n.size() < 7) return std::nullopt;
    // The two flags must be 0 or 1 and the width 0 to LargestPenWidth; any field that fails
    // rejects the whole pen, not only itself.
    if (!IsValidColor(n[0]) || !within(n[1], 0, 1) || !within(n[2], esRound, esFlat) || !within(n[3], 0, 1) ||
        !within(n[4], psSolid, psInsideFrame) || !within(n[5], pmBlack, pmNotXor) || !within(n[6], 0, LargestPenWidth))
        return std::nullopt;
    ChartPen p;
    p.color = n[0];
    p.smallDots = n[1] == 1;
    p.endStyle = n[2];
    p.visible = n[3] == 1;
    p.style = n[4];
    p.mode = n[5];
    p.width = n[6];
    return p;
}

std::optional<ChartGradient> TextToGradient(std::string_view text) {
    const TEEarofint n = ParseLookNumbers(ReplaceCharWithSpace(text, '$'));
    if (n.size() < 8) return std::nullopt;
    // Balance is 0 to 100, the radial offsets lie within LargestLength pixels either way, the
    // three colors must be valid and visible must be 0 or 1; any failure rejects the whole
    // gradient.
    if (!within(n[0], 0, 100) || !within(n[1], gdTopBottom, gdDiagonalDown) || !within(n[2], -LargestLength, LargestLength) ||
        !IsValidColor(n[3]) || !IsValidColor(n[4]) || !within(n[5], -LargestLength, LargestLength) || !IsValidColor(n[6]) ||
        !within(n[7], 0, 1))
        return std::nullopt;
    ChartGradient g;
    g.balance = n[0];
    g.direction = n[1];
    g.radialX = n[2];
    g.midColor = n[3];
    g.endColor = n[4];
    g.radialY = n[5];
    g.startColor = n[6];
    g.visible = n[7] == 1;
    return g;
}

std::optional<ChartShadow> TextToShadow(std::string_view text) {
    const TEEarofint n = ParseLookNumbers(ReplaceCharWithSpace(text, '@'));
    if (n.size() < 5) return std::nullopt;
    if (!within(n[0], -LargestLength, LargestLength) || !IsValidColor(n[1]) || !within(n[2], -LargestLength, LargestLength) ||
        !within(n[3], 0, 100) || !within(n[4], -LargestLength, LargestLength))
        return std::nullopt;
    ChartShadow s;
    s.setSize(n[0]);
    s.color = n[1];
    s.horizSize = n[2];
    s.transparency = n[3];
    s.vertSize = n[4];
    return s;
}

std::optional<ChartFont> TextToChartFont(std::string_view text, const ChartFont& base) {
    // The text is split twice: into numbers for the eight leading fields, and into words for the
    // gradient, the style and the name, which are not plain numbers.
    const std::string t = ReplaceCharWithSpace(text, '^');
    const TEEarofint n = ParseLookNumbers(t);
    const TEEarofstr w = ParseLookWords(t);
    // Eight numbers, the gradient and the style word; the name may be empty and then absent.
    if (n.size() < 8 || w.size() < 10) return std::nullopt;
    if (n[4] > LargestFontSize || n[4] < -LargestFontSize) return std::nullopt;
    if (!within(n[0], 0, 255) || !IsValidColor(n[1]) || !within(n[3], -LargestLength, LargestLength) ||
        !within(n[5], 1, LargestPixelsPerInch) || !within(n[7], 0, 0x7F))
        return std::nullopt;
    // Starts from base, so the gradient keeps base's value when its word is rejected.
    ChartFont f = base;
    f.charset = n[0];
    f.color = n[1];
    f.height = n[2];
    f.interCharSize = n[3];
    // setSize sets height again, from this size and the pixelsPerInch f holds at this point
    // (base's, since the text's is stored two lines below), replacing the height just read.
    f.setSize(n[4]);
    f.pixelsPerInch = n[5];
    f.pitch = n[7];
    if (auto g = TextToGradient(w[8])) f.gradient = *g;
    const std::string& style = w[9];
    // A style word shorter than four characters turns the missing flags off: "1" gives bold only.
    f.bold = style.size() > 0 && style[0] == '1';
    f.italic = style.size() > 1 && style[1] == '1';
    f.underline = style.size() > 2 && style[2] == '1';
    f.strikeOut = style.size() > 3 && style[3] == '1';
    f.name = w.size() > 10 ? starsToBlanks(w[10]) : std::string();
    return f;
}

// ---- axis look ----

std::string AxisToText(const AxisLook& a) {
    // Writes 54 fields whose positions AxisFromText reads by number: field 24 is startPosition and
    // 53 the title caption, with '*' for its blanks. The three positions are rounded to integers,
    // so their fractions are lost on a round trip.
    FieldWriter w('~');
    w << boolText(a.automatic) << PenToText(a.axisPen) << PenToText(a.grid) << boolText(a.gridCentered)
      << boolText(a.inverted) << boolText(a.horizontal) << boolText(a.otherSide) << boolText(a.labels)
      << intText(a.labelsAlign) << intText(a.labelsAngle) << boolText(a.labelsExponent) << ChartFontToText(a.labelsFont)
      << boolText(a.labelsMultiLine) << boolText(a.labelsOnAxis) << intText(a.labelsSeparation)
      << intText(a.labelsSize) << intText(a.labelStyle) << boolText(a.logarithmic) << intText(a.maximumOffset)
      << intText(a.minimumOffset) << PenToText(a.minorGrid) << intText(a.minorTickCount)
      << intText(a.minorTickLength) << PenToText(a.minorTicks) << intText(RoundToInt(a.startPosition))
      << intText(RoundToInt(a.endPosition)) << intText(RoundToInt(a.positionPercent)) << intText(a.positionUnits)
      << boolText(a.roundFirstLabel) << intText(a.tickInnerLength) << intText(a.tickLength) << PenToText(a.ticks)
      << PenToText(a.ticksInner) << boolText(a.tickOnLabelsOnly) << intText(a.titleAngle)
      << ChartFontToText(a.titleFont) << boolText(a.titleVisible) << intText(a.titleSize) << boolText(a.visible)
      << intText(a.decadeShift) << boolText(a.roundedLimits) << boolText(a.minDecadeOn)
      << LookFloatToText(a.minDecade) << boolText(a.automaticMinimum) << boolText(a.automaticMaximum)
      << LookFloatToText(a.logarithmicBase) << LookFloatToText(a.increment) << LookFloatToText(a.storedMinimum)
      << LookFloatToText(a.storedMaximum) << LookFloatToText(a.minimum) << LookFloatToText(a.maximum)
      << boolText(a.autoLogFormat) << boolText(a.useStoredLimits) << blanksToStars(a.titleCaption);
    return w.str();
}

bool AxisFromText(AxisLookTarget& axis, std::string_view text, bool withPlacement) {
    const Fields f(ParseLookWords(ReplaceCharWithSpace(text, '~')));
    // Field 53 (the title) is empty and then missing; anything shorter is not an axis text.
    if (f.size() < 53) return false;
    // A nested pen or font that TextToPen or TextToChartFont rejects leaves the axis's present
    // one, so a setter only ever gets a whole valid value.
    auto pen = [&](size_t i, void (AxisLookTarget::*set)(const ChartPen&)) {
        if (auto p = TextToPen(f.at(i))) (axis.*set)(*p);
    };
    auto font = [&](size_t i, void (AxisLookTarget::*set)(const ChartFont&)) {
        if (auto p = TextToChartFont(f.at(i))) (axis.*set)(*p);
    };
    // A number beyond what the drawing allows (a damaged text) leaves its field as it is.
    auto setIn = [&](size_t i, int32_t lo, int32_t hi, void (AxisLookTarget::*set)(int32_t)) {
        if (auto v = f.integerIn(i, lo, hi)) (axis.*set)(*v);
    };
    // The range test is false for NaN, so a NaN never reaches the setter.
    auto setDecimal = [&](double v, double lo, double hi, void (AxisLookTarget::*set)(double)) {
        if (v >= lo && v <= hi) (axis.*set)(v);
    };
    auto setFlag = [&](size_t i, void (AxisLookTarget::*set)(bool)) {
        if (auto v = f.boolean(i)) (axis.*set)(*v);
    };
    // Fields are applied in this order, each through its setter, so a LookTextError thrown partway
    // (an integer field that does not read) leaves the fields before it set on the axis.
    setFlag(0, &AxisLookTarget::setAutomatic);
    pen(1, &AxisLookTarget::setAxisPen);
    pen(2, &AxisLookTarget::setGrid);
    setFlag(3, &AxisLookTarget::setGridCentered);
    setFlag(4, &AxisLookTarget::setInverted);
    // withPlacement decides whether the text may move the axis: without it, horizontal and
    // other-side stay as they are, as in AxisFromStoredText and CopyAxisLook.
    if (withPlacement) {
        setFlag(5, &AxisLookTarget::setHorizontal);
        setFlag(6, &AxisLookTarget::setOtherSide);
    }
    setFlag(7, &AxisLookTarget::setLabels);
    setIn(8, alDefault, alOpposite, &AxisLookTarget::setLabelsAlign);
    setIn(9, 0, 360, &AxisLookTarget::setLabelsAngle);
    setFlag(10, &AxisLookTarget::setLabelsExponent);
    font(11, &AxisLookTarget::setLabelsFont);
    setFlag(12, &AxisLookTarget::setLabelsMultiLine);
    setFlag(13, &AxisLookTarget::setLabelsOnAxis);
    setIn(14, 0, LargestLength, &AxisLookTarget::setLabelsSeparation);
    setIn(15, 0, LargestLength, &AxisLookTarget::setLabelsSize);
    setIn(16, talAuto, talText, &AxisLookTarget::setLabelStyle);
    setIn(18, -LargestLength, LargestLength, &AxisLookTarget::setMaximumOffset);
    setIn(19, -LargestLength, LargestLength, &AxisLookTarget::setMinimumOffset);
    pen(20, &AxisLookTarget::setMinorGrid);
    setIn(21, 0, 100, &AxisLookTarget::setMinorTickCount);
    setIn(22, -LargestLength, LargestLength, &AxisLookTarget::setMinorTickLength);
    pen(23, &AxisLookTarget::setMinorTicks);
    // The axis spans a share of the chart (0 to 100 percent) and stands at most a chart's
    // size (or LargestLength pixels) away from its side.
    if (auto v = f.integerIn(24, 0, 100)) axis.setStartPosition(*v);
    if (auto v = f.integerIn(25, 0, 100)) axis.setEndPosition(*v);
    if (auto v = f.integerIn(26, -LargestLength, LargestLength)) axis.setPositionPercent(*v);
    setIn(27, muPercent, muPixels, &AxisLookTarget::setPositionUnits);
    setFlag(28, &AxisLookTarget::setRoundFirstLabel);
    setIn(29, -LargestLength, LargestLength, &AxisLookTarget::setTickInnerLength);
    setIn(30, -LargestLength, LargestLength, &AxisLookTarget::setTickLength);
    pen(31, &AxisLookTarget::setTicks);
    pen(32, &AxisLookTarget::setTicksInner);
    setFlag(33, &AxisLookTarget::setTickOnLabelsOnly);
    setIn(34, 0, 360, &AxisLookTarget::setTitleAngle);
    font(35, &AxisLookTarget::setTitleFont);
    setFlag(36, &AxisLookTarget::setTitleVisible);
    setIn(37, 0, LargestLength, &AxisLookTarget::setTitleSize);
    setIn(39, -LargestDecadeShift, LargestDecadeShift, &AxisLookTarget::setDecadeShift);
    setFlag(40, &AxisLookTarget::setRoundedLimits);
    setFlag(41, &AxisLookTarget::setMinDecadeOn);
    // minDecade, the log base and the limits become NoValueMarker when unreadable and pass only if
    // in range; the increment at 46 must read, or the whole read throws.
    setDecimal(decimalOrMarker(f.at(42)), 0, LargestAxisValue, &AxisLookTarget::setMinDecade);
    setFlag(43, &AxisLookTarget::setAutomaticMinimum);
    setFlag(44, &AxisLookTarget::setAutomaticMaximum);
    setDecimal(decimalOrMarker(f.at(45)), 1, LargestAxisValue, &AxisLookTarget::setLogarithmicBase);
    setDecimal(decimalField(f.at(46), 46), 0, LargestAxisValue, &AxisLookTarget::setIncrement);
    setDecimal(decimalOrMarker(f.at(49)), -LargestAxisValue, LargestAxisValue, &AxisLookTarget::setMinimum);
    setDecimal(decimalOrMarker(f.at(50)), -LargestAxisValue, LargestAxisValue, &AxisLookTarget::setMaximum);
    setFlag(51, &AxisLookTarget::setAutoLogFormat);
    // After the automatic log format, so that switching the mode sets the label format.
    setFlag(17, &AxisLookTarget::setLogarithmic);
    setFlag(52, &AxisLookTarget::setUseStoredLimits);
    return true;
}

void AxisFromStoredText(AxisLookTarget& axis, std::string_view text) {
    // Whether stored limits were on is taken before reading, since field 52 may change it.
    const bool storedLimits = axis.axisLook().useStoredLimits;
    // A LookTextError is swallowed, keeping whatever fields were set before it; a text of fewer
    // than 53 fields changes nothing.
    try {
        AxisFromText(axis, text, false);
    } catch (const LookTextError&) {
    }
    // A stored text may turn stored limits off but never on: when they were off before, they are
    // set off again whatever field 52 said.
    if (!storedLimits) axis.setUseStoredLimits(false);
}

// Copies by writing source and reading it back without placement, so the target keeps its own
// horizontal and other-side settings, and the positions arrive rounded to integers.
void CopyAxisLook(const AxisLook& source, AxisLookTarget& target) { AxisFromText(target, AxisToText(source), false); }

// ---- series look ----

namespace {

bool isLineOrPoint(ChartSeriesType t) { return t == ChartSeriesType::Line || t == ChartSeriesType::Point; }

}  // namespace

// Writes 42 common fields (0 to 41, with the type name last), then the type's own fields from 42,
// then a pointer flag, "1" followed by ten pointer fields for line and point series and "0"
// otherwise, and the draw-every count last. Some values are written twice (series color, callout
// pen, marks frame), and the reader applies both copies in turn.
std::string SeriesLookToText(const SeriesLook& s, ChartSeriesType type) {
    const SeriesMarks& m = s.marks;
    const SeriesMarksCallout& c = m.callout;
    FieldWriter w('~');
    w << intText(s.seriesColor) << intText(s.seriesColor) << boolText(s.colorEachPoint) << BrushToText(s.brush)
      << PenToText(s.pen) << intText(s.cursor) << intText(m.angle) << PenToText(m.arrow) << intText(m.arrowLength)
      << intText(c.length) << boolText(c.visible) << PenToText(c.arrow) << intText(c.arrowHead)
      << intText(c.arrowHeadSize) << intText(c.distance) << intText(c.style) << intText(c.brush.color)
      << BrushToText(c.brush) << intText(c.horizSize) << PenToText(c.pen) << intText(c.vertSize) << PenToText(c.pen)
      << GradientToText(c.gradient) << intText(m.brush.color) << intText(m.bevel) << intText(m.bevelWidth)
      << BrushToText(m.brush) << boolText(m.clip) << intText(m.brush.color) << ChartFontToText(m.font)
      << PenToText(m.frame) << GradientToText(m.gradient) << boolText(m.multiLine) << intText(m.shapeStyle)
      << intText(m.style) << boolText(m.visible) << PenToText(m.frame) << intText(m.transparency)
      << ShadowToText(m.shadow) << boolText(s.singlePoint) << boolText(m.transparent)
      << blanksToStars(SeriesTypeName(type));
    // For a line series: linePen at 42, the pointer flag at 43, the pointer at 44 to 53 and
    // drawEvery at 54; an error bar adds four fields here and high-low five.
    switch (type) {
        case ChartSeriesType::Line:
        case ChartSeriesType::Point: w << PenToText(s.linePen); break;
        case ChartSeriesType::ErrorBar:
            w << PenToText(s.errorPen) << intText(s.errorStyle) << intText(s.errorWidth) << intText(s.errorWidthUnits);
            break;
        case ChartSeriesType::HighLow:
            w << BrushToText(s.highBrush) << PenToText(s.highPen) << BrushToText(s.lowBrush) << PenToText(s.lowPen)
              << intText(s.highLowTransparency);
            break;
        default: break;
    }
    if (isLineOrPoint(type)) {
        const SeriesPointer& p = s.pointer;
        w << "1" << intText(p.brush.color) << BrushToText(p.brush) << boolText(p.dark3D) << GradientToText(p.gradient)
          << intText(p.horizSize) << PenToText(p.pen) << intText(p.style) << intText(p.vertSize) << boolText(p.visible)
          << PenToText(p.pen);
    } else {
        w << "0";
    }
    w << intText(m.drawEvery);
    return w.str();
}

std::string SeriesLookToText(SeriesLookTarget& series) { return SeriesLookToText(series.seriesLook(), series.seriesType()); }

bool SeriesLookFromText(SeriesLookTarget* series, std::string_view text) {
    // False only for a missing target or an empty text; every other way of giving up, including a
    // text too short to hold the type name, returns true with nothing changed.
    if (series == nullptr || text.empty()) return false;
    const Fields f(ParseLookWords(ReplaceCharWithSpace(text, '~')));
    if (f.size() < 42) return true;
    SeriesLookTarget& s = *series;
    const ChartSeriesType type = s.seriesType();

    // Type check: the same type name, or a name found inside the target's class name.
    const std::string textType = starsToBlanks(f.at(41));
    std::string lowered;
    for (char c : asciiLower(textType))
        if (c != ' ') lowered += c;
    if (textType != SeriesTypeName(type)) {
        if (lowered.empty() || asciiLower(SeriesClassName(type)).find(lowered) == std::string::npos) return true;
    }
    // A type name that holds "error" ends the read before any field is set, whatever the target's
    // type.
    if (lowered.find("error") != std::string::npos) return true;

    auto pen = [&](size_t i, void (SeriesLookTarget::*set)(const ChartPen&)) {
        if (auto p = TextToPen(f.at(i))) (s.*set)(*p);
    };
    auto brush = [&](size_t i, void (SeriesLookTarget::*set)(const ChartBrush&)) {
        if (auto p = TextToBrush(f.at(i))) (s.*set)(*p);
    };
    auto gradient = [&](size_t i, void (SeriesLookTarget::*set)(const ChartGradient&)) {
        if (auto p = TextToGradient(f.at(i))) (s.*set)(*p);
    };

    // A number beyond what the drawing allows (a damaged text) leaves its field as it is.
    auto setIn = [&](size_t i, int32_t lo, int32_t hi, void (SeriesLookTarget::*set)(int32_t)) {
        if (auto v = f.integerIn(i, lo, hi)) (s.*set)(*v);
    };
    auto setColor = [&](size_t i, void (SeriesLookTarget::*set)(ChartColor)) {
        if (auto v = f.color(i)) (s.*set)(*v);
    };
    auto setFlag = [&](size_t i, void (SeriesLookTarget::*set)(bool)) {
        if (auto v = f.boolean(i)) (s.*set)(*v);
    };
    constexpr int32_t LargestCursor = 100;
    // Where two fields hold one value (0 and 1, 19 and 21, 30 and 36), the setter runs twice, and
    // when both are valid the later field's value stays.
    setColor(0, &SeriesLookTarget::setSeriesColor);
    setColor(1, &SeriesLookTarget::setSeriesColor);
    setFlag(2, &SeriesLookTarget::setColorEachPoint);
    brush(3, &SeriesLookTarget::setBrush);
    pen(4, &SeriesLookTarget::setPen);
    setIn(5, -LargestCursor, LargestCursor, &SeriesLookTarget::setCursor);
    setIn(6, 0, 360, &SeriesLookTarget::setMarksAngle);
    pen(7, &SeriesLookTarget::setMarksArrow);
    setIn(8, -LargestLength, LargestLength, &SeriesLookTarget::setMarksArrowLength);
    setIn(9, -LargestLength, LargestLength, &SeriesLookTarget::setCalloutLength);
    setFlag(10, &SeriesLookTarget::setCalloutVisible);
    pen(11, &SeriesLookTarget::setCalloutArrow);
    setIn(12, ahNone, ahSolid, &SeriesLookTarget::setCalloutArrowHead);
    setIn(13, 0, LargestLength, &SeriesLookTarget::setCalloutArrowHeadSize);
    setIn(14, -LargestLength, LargestLength, &SeriesLookTarget::setCalloutDistance);
    setIn(15, psRectangle, psRightTriangle, &SeriesLookTarget::setCalloutStyle);
    setColor(16, &SeriesLookTarget::setCalloutColor);
    brush(17, &SeriesLookTarget::setCalloutBrush);
    setIn(18, 0, LargestLength, &SeriesLookTarget::setCalloutHorizSize);
    pen(19, &SeriesLookTarget::setCalloutPen);
    setIn(20, 0, LargestLength, &SeriesLookTarget::setCalloutVertSize);
    pen(21, &SeriesLookTarget::setCalloutPen);
    gradient(22, &SeriesLookTarget::setCalloutGradient);
    setColor(23, &SeriesLookTarget::setMarksBackColor);
    setIn(24, bvNone, bvSpace, &SeriesLookTarget::setMarksBevel);
    setIn(25, 0, LargestLength, &SeriesLookTarget::setMarksBevelWidth);
    brush(26, &SeriesLookTarget::setMarksBrush);
    setFlag(27, &SeriesLookTarget::setMarksClip);
    setColor(28, &SeriesLookTarget::setMarksColor);
    if (auto font = TextToChartFont(f.at(29))) s.setMarksFont(*font);
    pen(30, &SeriesLookTarget::setMarksFrame);
    gradient(31, &SeriesLookTarget::setMarksGradient);
    setFlag(32, &SeriesLookTarget::setMarksMultiLine);
    setIn(33, fosRectangle, fosRoundRectangle, &SeriesLookTarget::setMarksShapeStyle);
    setIn(34, smsValue, smsXY, &SeriesLookTarget::setMarksStyle);
    setFlag(35, &SeriesLookTarget::setMarksVisible);
    pen(36, &SeriesLookTarget::setMarksFrame);
    setIn(37, 0, 100, &SeriesLookTarget::setMarksTransparency);
    if (auto shadow = TextToShadow(f.at(38))) s.setMarksShadow(*shadow);
    setFlag(39, &SeriesLookTarget::setSinglePoint);
    setFlag(40, &SeriesLookTarget::setMarksTransparent);

    // p becomes the position of the pointer flag, the first field after the type's own ones.
    size_t p = 0;
    switch (type) {
        case ChartSeriesType::ErrorBar:
            pen(42, &SeriesLookTarget::setErrorPen);
            setIn(43, essLeft, essTopBottom, &SeriesLookTarget::setErrorStyle);
            setIn(44, 0, LargestLength, &SeriesLookTarget::setErrorWidth);
            setIn(45, ewuPercent, ewuPixels, &SeriesLookTarget::setErrorWidthUnits);
            p = 46;
            break;
        case ChartSeriesType::HighLow: {
            brush(42, &SeriesLookTarget::setHighBrush);
            pen(43, &SeriesLookTarget::setHighPen);
            brush(44, &SeriesLookTarget::setLowBrush);
            pen(45, &SeriesLookTarget::setLowPen);
            // Unlike the other ranged fields, a high-low transparency outside 0 to 100 throws
            // instead of being skipped, ending the read with the fields before it already set.
            const int32_t transparency = f.integer(46);
            if (transparency < 0 || transparency > 100)
                throw LookTextError("High-low transparency " + std::to_string(transparency) + " is out of range");
            s.setHighLowTransparency(transparency);
            p = 47;
            break;
        }
        case ChartSeriesType::Line:
        case ChartSeriesType::Point:
            pen(42, &SeriesLookTarget::setLinePen);
            p = 43;
            break;
        // Area, bar and fast-line series take nothing after the common fields, not even drawEvery.
        default: return true;
    }
    // The flag is compared as text, so only the exact word "1" reads the pointer; a missing flag
    // field throws.
    if (f.at(p) == "1" && isLineOrPoint(type)) {
        setColor(p + 1, &SeriesLookTarget::setPointerColor);
        brush(p + 2, &SeriesLookTarget::setPointerBrush);
        setFlag(p + 3, &SeriesLookTarget::setPointerDark3D);
        gradient(p + 4, &SeriesLookTarget::setPointerGradient);
        setIn(p + 5, 0, LargestLength, &SeriesLookTarget::setPointerHorizSize);
        pen(p + 6, &SeriesLookTarget::setPointerPen);
        setIn(p + 7, psRectangle, psRightTriangle, &SeriesLookTarget::setPointerStyle);
        setIn(p + 8, 0, LargestLength, &SeriesLookTarget::setPointerVertSize);
        setFlag(p + 9, &SeriesLookTarget::setPointerVisible);
        pen(p + 10, &SeriesLookTarget::setPointerPen);
        // p is left on the last pointer field, so drawEvery is at p + 1 whether or not a pointer
        // was read: 54 for a line series with a pointer.
        p += 10;
    }
    // drawEvery may be absent from shorter texts, so has() guards it instead of letting at()
    // throw.
    if (f.has(p + 1)) setIn(p + 1, 0, LargestLength, &SeriesLookTarget::setDrawEvery);
    return true;
}

// The source look is written with the source's type and read under the target's type check, so it
// crosses only to a matching series type; a null target makes the read return false.
void CopySeriesLook(SeriesLookTarget* source, SeriesLookTarget* target) {
    if (source == nullptr) return;
    SeriesLookFromText(target, SeriesLookToText(*source));
}

}  // namespace quor
