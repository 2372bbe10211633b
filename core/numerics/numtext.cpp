#include "core/numerics/numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

namespace quor {

int64_t RoundToInt64(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(v);
    if (r >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (r <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

int32_t RoundToInt(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(v);
    if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

int32_t TruncToInt(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::trunc(v);
    if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

namespace {

std::string fixedText(double x, int decimals) {
    if (decimals < 0) decimals = 0;
    // Room for the 309 digits of the largest double before the point, the sign, the point and
    // the decimals. The text is written on the stack when it fits there, so that the string
    // returned holds just its characters.
    const size_t room = static_cast<size_t>(decimals) + 400;
    char local[512];
    if (room <= sizeof local) {
        const auto res = std::to_chars(local, local + room, x, std::chars_format::fixed, decimals);
        return std::string(local, res.ptr);
    }
    std::string buf(room, '\0');
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, decimals);
    buf.resize(static_cast<size_t>(res.ptr - buf.data()));
    return buf;
}

std::string nonFiniteText(double x) {
    if (std::isnan(x)) return "Nan";
    return x > 0 ? "+Inf" : "-Inf";
}

}  // namespace

std::string FloatToTextDigits(int digits, bool significant, double x) {
    if (IsMissing(x)) return "*";
    if (std::isinf(x)) return nonFiniteText(x);
    if (x == std::nearbyint(x)) {
        if (std::fabs(x) < 9.2e18) {
            if (x == 0.0) return "0";  // also for -0.0
            char buf[32];
            auto res = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(x));
            return std::string(buf, res.ptr);
        }
        return fixedText(x, 0);
    }
    int d = digits;
    if (significant) {
        const double ax = std::fabs(x);
        int k = 1;
        if (ax < 1.0) k = static_cast<int>(std::ceil(std::fabs(std::log10(ax))));
        d = digits + k;
    }
    return fixedText(x, d);
}

std::string FloatToTextOrStar(int digits, double x) {
    if (IsMissing(x)) return "*";
    if (std::isinf(x)) return nonFiniteText(x);
    int p = std::clamp(digits, 1, 18);
    if (x == 0.0) return "0";
    // Round to p significant digits first to learn the decimal exponent.
    char sbuf[64];
    auto res = std::to_chars(sbuf, sbuf + sizeof sbuf, x, std::chars_format::scientific, p - 1);
    std::string sci(sbuf, res.ptr);
    const size_t epos = sci.find('e');
    int exponent = 0;
    std::from_chars(sci.data() + epos + 1 + (sci[epos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);
    auto stripZeros = [](std::string s) {
        if (s.find('.') != std::string::npos) {
            while (!s.empty() && s.back() == '0') s.pop_back();
            if (!s.empty() && s.back() == '.') s.pop_back();
        }
        return s;
    };
    if (exponent + 1 <= p && std::fabs(x) >= 0.00001) return stripZeros(fixedText(x, std::max(0, p - 1 - exponent)));
    std::string mant = stripZeros(sci.substr(0, epos));
    std::string e = std::to_string(std::abs(exponent));
    const size_t minDigits = static_cast<size_t>(std::clamp(digits, 0, 4));
    if (e.size() < minDigits) e.insert(0, minDigits - e.size(), '0');
    return mant + "E" + (exponent < 0 ? "-" : "") + e;
}

std::string FractionToText(double value) {
    if (value < 0.1) return "0.0";
    if (value > 0.95) return " ";
    return FloatToTextDigits(0, true, value);
}

std::string DoubleArrayToText(const arofdoubleM& values, std::string_view lead, int digits, bool significant) {
    std::string s(lead);
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) s += ' ';
        s += FloatToTextDigits(digits, significant, values[i]);
    }
    return s;
}

std::string ArrayToText(const arofcomplexM& values, std::string_view lead, int digits, bool significant) {
    return DoubleArrayToText(PairsToDoubles(values), lead, digits, significant);
}

std::string IntArrayToText(const arofintM& values, std::string_view lead) {
    std::string s(lead);
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) s += ' ';
        s += std::to_string(values[i]);
    }
    return s;
}

std::string BoolArrayToText(const arofboolM& values, std::string_view lead) {
    std::string s(lead);
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) s += ' ';
        s += values[i] ? '1' : '0';
    }
    return s;
}

std::string FloatToText23(double x) {
    std::string s;
    if (!std::isfinite(x)) {
        s = nonFiniteText(x);
    } else {
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
        std::string sci(buf, res.ptr);
        double back = 0.0;
        if (std::from_chars(sci.data(), sci.data() + sci.size(), back).ec == std::errc::result_out_of_range) {
            // The largest doubles round up past the double range at 15 digits
            // ("1.79769313486232E+0308" reads as no number): their digits are cut instead, so
            // that the text reads back as a number.
            res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 16);
            const std::string full(buf, res.ptr);
            const size_t e = full.find('e');
            sci = full.substr(0, e - 2) + full.substr(e);
        }
        const size_t epos = sci.find('e');
        std::string mant = sci.substr(0, epos);
        const char esign = sci[epos + 1];
        std::string edigits = sci.substr(epos + 2);
        if (edigits.size() < 4) edigits.insert(0, 4 - edigits.size(), '0');
        s = (mant[0] == '-' ? "" : " ") + mant + "E" + esign + edigits;
    }
    if (s.size() < 23) s.insert(0, 23 - s.size(), ' ');
    return s;
}

std::string FloatToShortText(double x) {
    if (std::isnan(x)) return "nan";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, res.ptr);
}

std::string FloatToShownText(int digits, bool significant, double x) {
    std::string s = FloatToTextDigits(digits, significant, x);
    if (s.size() <= 20) return s;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    s.assign(buf, res.ptr);  // "1.7e+308", "-2.5e-30"
    const size_t e = s.find('e');
    const bool negative = s[e + 1] == '-';
    const size_t digitsFrom = s.find_first_not_of('0', e + 2);
    if (digitsFrom == std::string::npos) return s.substr(0, e);  // exponent 0
    return s.substr(0, e) + (negative ? "E-" : "E") + s.substr(digitsFrom);
}

bool TryParseNumber(std::string_view text, double& value) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::string t(text.substr(i));
    if (const size_t comma = t.find(','); comma != std::string::npos) t[comma] = '.';
    // Syntax check: [+|-] digits* [. digits*] [(E|e) [+|-] digits+], with at least one digit
    // before or after the point: a point alone ("." or "+.") is no number.
    size_t p = 0;
    bool negative = false;
    if (p < t.size() && (t[p] == '+' || t[p] == '-')) negative = t[p++] == '-';
    const size_t mantStart = p;
    size_t intDigits = 0, fracDigits = 0;
    while (p < t.size() && t[p] >= '0' && t[p] <= '9') ++p, ++intDigits;
    bool point = false;
    if (p < t.size() && t[p] == '.') {
        point = true;
        ++p;
        while (p < t.size() && t[p] >= '0' && t[p] <= '9') ++p, ++fracDigits;
    }
    if (intDigits == 0 && fracDigits == 0) return false;
    const size_t mantEnd = p;
    if (p < t.size() && (t[p] == 'e' || t[p] == 'E')) {
        ++p;
        if (p < t.size() && (t[p] == '+' || t[p] == '-')) ++p;
        size_t expDigits = 0;
        while (p < t.size() && t[p] >= '0' && t[p] <= '9') ++p, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (p != t.size()) return false;
    // from_chars takes no sign and wants digits on both sides of a point: give it the unsigned part.
    std::string body = t.substr(mantStart);
    if (intDigits == 0) body.insert(0, "0");
    else if (point && fracDigits == 0) body.insert(mantEnd - mantStart, "0");
    double v = 0.0;
    auto res = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow (a negative exponent) reads as zero; overflow is not a number.
        const size_t e = body.find_first_of("eE");
        if (e == std::string::npos || body.find('-', e) == std::string::npos) return false;
        v = 0.0;
    } else if (res.ec != std::errc() || res.ptr != body.data() + body.size()) {
        return false;
    }
    value = negative ? -v : v;
    return true;
}

double TextToFloatChecked(std::string_view text, bool inclusive, double low, double high) {
    if (text.empty() || text == " ") return NoValueMarker;
    double v = 0.0;
    if (!TryParseNumber(text, v)) return NoValueMarker;
    if (low == high) return v;
    if (inclusive) {
        if (low != 0.0 && !(low <= v)) return NoValueMarker;
        if (high != 0.0 && !(v <= high)) return NoValueMarker;
    } else {
        if (low != 0.0 && !(low < v)) return NoValueMarker;
        if (high != 0.0 && !(v < high)) return NoValueMarker;
    }
    return v;
}

namespace {

// Calls f(item, index) for every blank/tab separated item at or after skip.
template <class F>
void forEachItem(std::string_view text, int skip, F&& f) {
    size_t i = 0;
    int index = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) break;
        size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
        if (index >= skip) f(text.substr(i, j - i));
        ++index;
        i = j;
    }
}

}  // namespace

arofdoubleM ParseDoubleList(std::string_view text, int skip) {
    arofdoubleM out;
    forEachItem(text, skip, [&](std::string_view item) {
        double v;
        if (TryParseNumber(item, v)) out.push_back(v);
    });
    return out;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string lowerAsciiCopy(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The code point of the UTF-8 character at s[i] and its length; the byte itself (length 1) where
// the text is no valid UTF-8 there.
char32_t codePointAt(std::string_view s, size_t i, size_t& len) {
    const auto b = static_cast<unsigned char>(s[i]);
    char32_t c = b;
    len = 1;
    if (b >= 0xC2 && b <= 0xDF) len = 2, c = b & 0x1F;
    else if (b >= 0xE0 && b <= 0xEF) len = 3, c = b & 0x0F;
    else if (b >= 0xF0 && b <= 0xF4) len = 4, c = b & 0x07;
    else return c;
    if (i + len > s.size()) {
        len = 1;
        return b;
    }
    for (size_t k = 1; k < len; ++k) {
        const auto t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80) {
            len = 1;
            return b;
        }
        c = (c << 6) | (t & 0x3F);
    }
    return c;
}

bool isLetter(char32_t c) {
    // Latin (with its marks), 'µ', Greek, Cyrillic and the ohm sign.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == 0xB5 ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x3FF) ||
           (c >= 0x400 && c <= 0x4FF) || c == 0x2126;
}

bool holdsLetter(std::string_view word) {
    for (size_t i = 0, len = 1; i < word.size(); i += len)
        if (isLetter(codePointAt(word, i, len))) return true;
    return false;
}

bool holdsDigit(std::string_view word) { return std::any_of(word.begin(), word.end(), isDigit); }

// The word with every "−" (U+2212, the typographic minus) written as '-', and so every dash that
// stands directly before a digit: "–" (U+2013), "‐" (U+2010), "‒" (U+2012) and "－" (U+FF0D). A
// dash elsewhere stays itself ("–" alone is a stand-in).
std::string withAsciiMinus(std::string_view word) {
    std::string out;
    out.reserve(word.size());
    for (size_t i = 0, len = 1; i < word.size(); i += len) {
        const char32_t c = codePointAt(word, i, len);
        const bool beforeDigit = i + len < word.size() && isDigit(word[i + len]);
        if (c == 0x2212 || ((c == 0x2013 || c == 0x2010 || c == 0x2012 || c == 0xFF0D) && beforeDigit))
            out += '-';
        else
            out.append(word.substr(i, len));
    }
    return out;
}

// Whether the word is made of one repeated piece ("***", "--", "——").
bool runOf(std::string_view word, std::string_view piece) {
    if (word.empty() || word.size() % piece.size() != 0) return false;
    for (size_t i = 0; i < word.size(); i += piece.size())
        if (word.substr(i, piece.size()) != piece) return false;
    return true;
}

// The word with the capitals of the stand-ins' Cyrillic letters ("Н", "Д") written small and the
// Latin capitals lower-cased.
std::string standInFolded(std::string_view word) {
    std::string out = lowerAsciiCopy(word);
    for (size_t i = 0; i + 1 < out.size(); ++i)
        if (out[i] == '\xD0' && (out[i + 1] == '\x9D' || out[i + 1] == '\x94'))
            out[i + 1] = out[i + 1] == '\x9D' ? '\xBD' : '\xB4';  // Н -> н, Д -> д
    return out;
}

bool isStandIn(std::string_view word) {
    // Runs of '*', '-', '?' and of each dash: "—", "–", "‐" (U+2010), "‒" (U+2012), "－" (U+FF0D).
    for (std::string_view mark : {"*", "-", "?", "\xE2\x80\x94", "\xE2\x80\x93", "\xE2\x80\x90", "\xE2\x80\x92", "\xEF\xBC\x8D"})
        if (runOf(word, mark)) return true;
    // The words of spreadsheets, instruments and Russian tables for "no data", in any case;
    // "н/д", "н.д." and "#Н/Д" are Cyrillic.
    static constexpr std::string_view kWords[] = {
        "n/a", "na", "#n/a", "n.a.", "null", "none", "n.d.", "n/d", "#n/d", "#nv", "#value!",
        "#div/0!", "#ref!", "#num!", "#name?", "#null!",  // a spreadsheet's other error values
        "\xD0\xBD/\xD0\xB4", "\xD0\xBD.\xD0\xB4.", "#\xD0\xBD/\xD0\xB4"};
    const std::string folded = standInFolded(word);
    if (std::find(std::begin(kWords), std::end(kWords), folded) != std::end(kWords)) return true;
    // Not-a-number and infinity as the C libraries print them ("-nan(ind)", "-1.#IND", "1.#QNAN",
    // "1.#INF"), with or without a sign.
    std::string_view rest = folded;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) rest.remove_prefix(1);
    for (std::string_view w : {"nan", "inf", "infinity", "nan(ind)", "1.#ind", "1.#qnan", "1.#snan", "1.#inf"})
        if (rest == w) return true;
    return false;
}

// A unit in one case: the Latin capitals and the capitals of the units' Cyrillic letters ("О",
// "М") lower-cased, the capital omega and the ohm sign written as the small omega.
std::string unitFolded(std::string_view unit) {
    // О, М, Ω and the ohm sign, each with its small letter.
    static constexpr std::pair<std::string_view, std::string_view> kCapitals[] = {
        {"\xD0\x9E", "\xD0\xBE"}, {"\xD0\x9C", "\xD0\xBC"}, {"\xCE\xA9", "\xCF\x89"}, {"\xE2\x84\xA6", "\xCF\x89"}};
    std::string out;
    for (size_t i = 0; i < unit.size();) {
        const std::string_view rest = unit.substr(i);
        const auto* capital = std::find_if(std::begin(kCapitals), std::end(kCapitals),
                                           [&](const auto& c) { return rest.starts_with(c.first); });
        if (capital != std::end(kCapitals)) {
            out += capital->second;
            i += capital->first.size();
        } else {
            const char c = unit[i++];
            out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    return out;
}

// The units of the data files' quantities, folded: metres (also as "м"), the forms of Ohm-metre,
// the chargeability units and the angle.
constexpr const char* kQuantityUnits[] = {
    "m",       "\xD0\xBC",  // м, the metre of Russian files
    "%",       "mv/v",     "ms",         "\xC2\xB0",  // °
    "ohm.m",   "ohm-m",    "ohmm",       "ohm*m",        "ohm\xC2\xB7m", "om",
    "\xCF\x89", "\xCF\x89m", "\xCF\x89.m", "\xCF\x89-m", "\xCF\x89\xC2\xB7m",           // ω forms
    "\xD0\xBE\xD0\xBC", "\xD0\xBE\xD0\xBC\xD0\xBC", "\xD0\xBE\xD0\xBC.\xD0\xBC",      // ом, омм, ом.м
    "\xD0\xBE\xD0\xBC\xC2\xB7\xD0\xBC",                                                 // ом·м
};

bool isQuantityUnit(std::string_view folded) {
    return std::any_of(std::begin(kQuantityUnits), std::end(kQuantityUnits),
                       [&](const char* u) { return folded == u; });
}

// A unit glued to a number: a unit of the quantities, or a hemisphere letter after a coordinate
// (perhaps after its '°').
bool isGluedUnit(std::string_view unit) {
    const std::string f = unitFolded(unit);
    if (isQuantityUnit(f)) return true;
    std::string_view h = f;
    if (h.starts_with("\xC2\xB0")) h.remove_prefix(2);
    return h == "e" || h == "n" || h == "s" || h == "w";
}

// The end of the number that the word begins with ([sign] digits [(.|,) digits] [exponent with
// digits]); 0 when it begins with none.
size_t numberPrefixEnd(std::string_view w) {
    size_t p = 0;
    if (p < w.size() && (w[p] == '+' || w[p] == '-')) ++p;
    size_t digits = 0;
    while (p < w.size() && isDigit(w[p])) ++p, ++digits;
    if (p < w.size() && (w[p] == '.' || w[p] == ',')) {
        size_t q = p + 1, frac = 0;
        while (q < w.size() && isDigit(w[q])) ++q, ++frac;
        if (digits + frac > 0) p = q, digits += frac;
    }
    if (digits == 0) return 0;
    if (p < w.size() && (w[p] == 'e' || w[p] == 'E')) {
        size_t q = p + 1;
        if (q < w.size() && (w[q] == '+' || w[q] == '-')) ++q;
        size_t exp = 0;
        while (q < w.size() && isDigit(w[q])) ++q, ++exp;
        if (exp > 0) p = q;
    }
    return p;
}

bool beginsLikeNumber(std::string_view w) {
    std::string_view rest = w;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) rest.remove_prefix(1);
    if (rest.empty()) return false;
    if (isDigit(rest[0])) return true;
    return (rest[0] == '.' || rest[0] == ',') && rest.size() > 1 && isDigit(rest[1]);
}

bool opensGroup(std::string_view word) { return !word.empty() && (word.front() == '(' || word.front() == '['); }
bool closesGroup(std::string_view word) { return word.find_first_of(")]") != std::string_view::npos; }

// A group in brackets: a label when it holds a letter ("(Ohm.m)", "(UTM zone 37N)"), a damaged
// item when it holds a digit and no letter ("(120)"), else a label ("(%)").
SortedListWord sortGroup(std::string_view text) {
    if (!holdsLetter(text) && holdsDigit(text)) return {ListWordSort::Damaged, NoValueMarker};
    return {ListWordSort::Label, NoValueMarker};
}

SortedListWord sortWord(std::string_view raw, bool keyAllowed) {
    using S = ListWordSort;
    std::string word = withAsciiMinus(raw);
    if (word.size() > 1 && (word.back() == ',' || word.back() == ';')) word.pop_back();
    else if (word == "," || word == ";") return {S::Label, NoValueMarker};
    if (word.empty()) return {S::Label, NoValueMarker};
    double v = 0.0;
    if (TryParseNumber(word, v)) return {S::Value, v};
    if (isStandIn(word)) return {S::Missing, NoValueMarker};
    if (const size_t end = numberPrefixEnd(word); end > 0 && end < word.size() && isGluedUnit(std::string_view(word).substr(end)))
        return TryParseNumber(word.substr(0, end), v) ? SortedListWord{S::Value, v} : SortedListWord{S::Damaged, NoValueMarker};
    if (word.back() == ':' || word.back() == '=') return {S::Label, NoValueMarker};
    if (opensGroup(word)) return sortGroup(word);
    if (const size_t eq = word.find('='); keyAllowed && eq != std::string::npos && !beginsLikeNumber(word))
        return sortWord(std::string_view(word).substr(eq + 1), false);
    if (!holdsDigit(word)) return {S::Label, NoValueMarker};
    return {S::Damaged, NoValueMarker};
}

// The length of a no-break or thin space (U+00A0, U+202F, U+2009) at text[i]; 0 when there is none.
size_t narrowSpaceAt(std::string_view text, size_t i) {
    for (std::string_view s : {"\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89"})
        if (text.substr(i, s.size()) == s) return s.size();
    return 0;
}

// Whether the word is the first group of an integer written in groups of three: an optional sign
// (or minus), then one to three digits.
bool isFirstDigitGroup(std::string_view word) {
    const std::string w = withAsciiMinus(word);
    std::string_view d = w;
    if (!d.empty() && (d.front() == '+' || d.front() == '-')) d.remove_prefix(1);
    return !d.empty() && d.size() <= 3 && std::all_of(d.begin(), d.end(), isDigit);
}

}  // namespace

arofstrM SplitListWords(std::string_view text) {
    arofstrM out;
    std::string word;
    bool grouped = false;  // the word is an integer written in groups so far ("412 000")
    auto flush = [&]() {
        if (!word.empty()) out.push_back(std::move(word));
        word.clear();
        grouped = false;
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ' ' || text[i] == '\t') {
            flush();
            ++i;
            continue;
        }
        if (const size_t len = narrowSpaceAt(text, i)) {
            // Only an integer's digits join across such a space: after a first group of one to
            // three digits, or after a group already joined, a group of exactly three digits.
            // Never after a decimal point or an exponent, nor after four digits ("1000 500",
            // "95.5 120" are two words each).
            const size_t from = i + len;
            size_t end = from;
            while (end < text.size() && isDigit(text[end])) ++end;
            if (end - from == 3 && (grouped || isFirstDigitGroup(word))) {
                word.append(text.substr(from, 3));
                grouped = true;
                i = end;
                continue;
            }
            flush();
            i = from;
            continue;
        }
        word += text[i++];
        grouped = false;
    }
    flush();
    return out;
}

SortedListWord SortListWord(std::string_view word) { return sortWord(word, true); }

double ListWordValue(std::string_view word) { return SortListWord(word).value; }

bool IsQuantityUnit(std::string_view word) { return isQuantityUnit(unitFolded(word)); }

namespace {

// Whether a damaged word may be part of a line's tag: it holds a letter that is not the exponent
// of a number ("1.8E308", beyond the doubles, is a damaged number, never a tag), or it is a
// number sign directly before digits ("#5", "№5").
bool tagLike(std::string_view word) {
    const std::string w = withAsciiMinus(word);
    if (holdsLetter(w) && numberPrefixEnd(w) != w.size()) return true;
    for (std::string_view sign : {"#", "\xE2\x84\x96"})  // "#", "№"
        if (w.size() > sign.size() && w.starts_with(sign) && isDigit(w[sign.size()])) return true;
    return false;
}

// The word without a separator after it ("180;" -> "180").
std::string_view withoutSeparator(std::string_view word) {
    if (word.size() > 1 && (word.back() == ',' || word.back() == ';')) word.remove_suffix(1);
    return word;
}

// "No" or "No." (any case): the word before a line's number ("No 5", "No. 12").
bool isNumberWord(std::string_view word) {
    const std::string w = lowerAsciiCopy(withoutSeparator(word));
    return w == "no" || w == "no.";
}

// A number with a hemisphere letter on it ("2100N", "55.75°N").
bool isHemisphereNumber(std::string_view word) {
    const std::string w = withAsciiMinus(withoutSeparator(word));
    const size_t end = numberPrefixEnd(w);
    if (end == 0 || end == w.size()) return false;
    const std::string unit = unitFolded(std::string_view(w).substr(end));
    std::string_view h = unit;
    if (h.starts_with("\xC2\xB0")) h.remove_prefix(2);
    return h == "e" || h == "n" || h == "s" || h == "w";
}

// A hemisphere letter standing alone ("E", "n").
bool isHemisphereLetter(std::string_view word) {
    const std::string w = lowerAsciiCopy(withoutSeparator(word));
    return w == "e" || w == "n" || w == "s" || w == "w";
}

// Units that stand alone after a row's values, besides those of the quantities: "Ohm" (of a
// resistance) and the height's "asl" ("m asl", "m a.s.l.").
bool isStandaloneUnit(std::string_view word) {
    // The metres east and north of a grid ("412000 mE 6102000 mN"), in their own spelling: "mn"
    // names the MN length.
    if (word == "mE" || word == "mN") return true;
    const std::string f = unitFolded(word);
    for (std::string_view u : {"ohm", "asl", "a.s.l.", "masl", "m.a.s.l."})
        if (f == u) return true;
    return false;
}

// A unit standing alone in its own spelling: a single capital ("M", the Cyrillic "М") is no metre
// but the mark of a missing reading, a word in its place.
bool isUnitWord(std::string_view word) {
    if (word == "M" || word == "\xD0\x9C") return false;
    return IsQuantityUnit(word) || isStandaloneUnit(word);
}

// A label that never takes a place, however a row counts its items: a word ending in ':' or '='
// or holding a '=' ("X:", "n=", "Z=m"), a group in brackets, a unit standing alone in its own
// spelling ("m", "Ohm.m", "%", "Ohm", "asl", "mE"; not "M"), a lone ',' or ';'. Any other label (a
// word without a digit: "x", "M", "rho", "values") may stand for a value that is not there.
bool isExplicitLabel(std::string_view text, const SortedListWord& sorted) {
    if (sorted.sort != ListWordSort::Label) return false;
    const std::string_view w = withoutSeparator(text);
    if (w.empty() || w == "," || w == ";" || w.back() == ':' || w.find('=') != std::string_view::npos) return true;
    // A word that opens a group and does not close it is a label only as a bracket alone ("(",
    // "["); one with a letter ("(moved" of "(moved 2 m)") is a word of a note.
    if (opensGroup(w) && (closesGroup(w) || !holdsLetter(w))) return true;
    return isUnitWord(w);
}

// How the start of a line is read: without tags (the text after a key), or with the tag of a
// line (when the line holds a number or a stand-in after it).
enum class TagRule { None, Line };

struct ListEntry {
    size_t word = 0;      // the entry's first word
    size_t lastWord = 0;  // its last word (a group in brackets spans several)
    SortedListWord sorted;
    std::string text;  // the word, or the words of a group joined by blanks
    bool explicitLabel = false;
    bool tag = false;  // part of the line's tag
    bool firstWordHolds(char c) const { return word == lastWord && text.find(c) != std::string::npos; }
};

// The entries of a list: its words sorted, a group in brackets as one entry. A group runs from a
// word that opens it to the next word that closes it, when no word inside is a number ("(UTM zone
// 37N)", "(Ohm m)"); an opening that is never closed, or whose group would hold a number, is a
// word of its own, so that a bracket never takes a number's place. The next closing word and the
// next number are found once from the line's end: a line of openers that never close is read in
// one pass.
std::vector<ListEntry> sortedEntries(std::string_view text) {
    const arofstrM words = SplitListWords(text);
    const size_t m = words.size();
    std::vector<size_t> nextClose(m + 1, m), nextNumber(m + 1, m);
    for (size_t i = m; i-- > 0;) {
        double v = 0.0;
        nextClose[i] = closesGroup(words[i]) ? i : nextClose[i + 1];
        nextNumber[i] = TryParseNumber(words[i], v) ? i : nextNumber[i + 1];
    }
    std::vector<ListEntry> entries;
    entries.reserve(m);
    for (size_t i = 0; i < m; ++i) {
        if (opensGroup(words[i]) && !closesGroup(words[i])) {
            const size_t j = nextClose[i + 1];
            if (j < m && nextNumber[i + 1] > j) {
                std::string group = words[i];
                for (size_t k = i + 1; k <= j; ++k) group += " " + words[k];
                const SortedListWord sorted = sortGroup(group);
                entries.push_back({i, j, sorted, std::move(group), sorted.sort == ListWordSort::Label, false});
                i = j;
                continue;
            }
        }
        const SortedListWord sorted = SortListWord(words[i]);
        entries.push_back({i, i, sorted, words[i], isExplicitLabel(words[i], sorted), false});
    }
    return entries;
}

// The entries of a list with the line's tag marked. The tag is the words at the line's start, its
// explicit labels passed over, that hold a letter ("3D", "P10", "Station 1A", "rho"), number signs
// before digits ("#5", "№5") and the number after "No" or "No." ("No 5"). With the line rule the
// tag is no item only when the line holds a number or a stand-in after it ("PK0 PK25" is two
// damaged items, "No 5" alone the number 5).
std::vector<ListEntry> listEntries(std::string_view text, TagRule rule) {
    std::vector<ListEntry> entries = sortedEntries(text);
    if (rule == TagRule::None) return entries;
    bool afterNumberWord = false;
    size_t end = 0;  // the entries of the tag and the labels among them
    for (; end < entries.size(); ++end) {
        ListEntry& e = entries[end];
        if (e.explicitLabel) continue;
        bool inTag = false;
        switch (e.sorted.sort) {
            case ListWordSort::Label: inTag = true; break;
            case ListWordSort::Damaged: inTag = tagLike(e.text); break;
            case ListWordSort::Value: inTag = afterNumberWord; break;
            case ListWordSort::Missing: break;
        }
        if (!inTag) break;
        e.tag = true;
        afterNumberWord = isNumberWord(e.text);
    }
    const bool numberAfter = std::any_of(entries.begin() + static_cast<std::ptrdiff_t>(end), entries.end(), [](const ListEntry& e) {
        return e.sorted.sort == ListWordSort::Value || e.sorted.sort == ListWordSort::Missing;
    });
    if (!numberAfter)
        for (ListEntry& e : entries) e.tag = false;
    return entries;
}

// Calls f(sorted word, text) for every item of a list with places: labels, the line's tag and
// the words before `skip` left out.
// With interiorWords (the value lists after a key, which have no tag) a word without a digit that
// stands between two of the list's items is no value in its place ("100 200 x 400"), as the plain
// reading has it; a label that says what it is (a unit, "n=", a group in brackets) or a lone
// hemisphere letter ("100 E 200 N") is none.
template <class F>
void forEachListItem(std::string_view text, int skip, bool tags, F&& f, bool interiorWords = false) {
    const std::vector<ListEntry> entries = listEntries(text, tags ? TagRule::Line : TagRule::None);
    const size_t from = static_cast<size_t>(std::max(skip, 0));
    auto isItem = [&](const ListEntry& e) { return e.word >= from && e.sorted.sort != ListWordSort::Label && !e.tag; };
    size_t lastItem = 0;
    for (size_t i = 0; i < entries.size(); ++i)
        if (isItem(entries[i])) lastItem = i;
    bool seen = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ListEntry& e = entries[i];
        if (isItem(e)) {
            seen = true;
            f(e.sorted, e.text);
        } else if (interiorWords && seen && i < lastItem && e.word >= from && e.sorted.sort == ListWordSort::Label &&
                   !e.explicitLabel && !isHemisphereLetter(e.text)) {
            f(SortedListWord{ListWordSort::Missing, NoValueMarker}, e.text);
        }
    }
}

// The word with the Latin capitals and the Cyrillic capitals written small.
std::string lettersFolded(std::string_view word) {
    std::string out = lowerAsciiCopy(word);
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        const auto lead = static_cast<unsigned char>(out[i]), next = static_cast<unsigned char>(out[i + 1]);
        if (lead == 0xD0 && next >= 0x90 && next <= 0x9F) out[i + 1] = static_cast<char>(next + 0x20);  // А..П
        else if (lead == 0xD0 && next >= 0xA0 && next <= 0xAF) out[i] = '\xD1', out[i + 1] = static_cast<char>(next - 0x20);  // Р..Я
        else if (lead == 0xD0 && next == 0x81) out[i] = '\xD1', out[i + 1] = '\x91';  // Ё
    }
    return out;
}

// A sign written before a station's number, apart from it: "#", "№", "No", "No.", "Nr.", "VES",
// "ВЭЗ", "PK", "ПК", "Station", "St.", "Point", "Pt.", "Picket", "Пикет" (any case).
bool isNumberSign(std::string_view word) {
    static constexpr std::string_view kSigns[] = {
        "#", "\xE2\x84\x96", "no", "no.", "nr", "nr.", "n\xC2\xB0", "n\xC2\xBA", "ves", "pk", "st", "st.", "stn",
        "stn.", "station", "point", "pt", "pt.", "picket",
        "\xD0\xB2\xD1\x8D\xD0\xB7",                          // вэз
        "\xD0\xBF\xD0\xBA",                                  // пк
        "\xD0\xBF\xD0\xB8\xD0\xBA\xD0\xB5\xD1\x82",          // пикет
    };
    const std::string w = lettersFolded(withoutSeparator(word));
    return std::find(std::begin(kSigns), std::end(kSigns), w) != std::end(kSigns);
}

// The axis a number's hemisphere letter names: 1 east-west, 2 north-south, 0 none.
int hemisphereAxis(std::string_view word) {
    if (!isHemisphereNumber(word)) return 0;
    const std::string w = lowerAsciiCopy(withoutSeparator(word));
    const char h = w.back();
    return h == 'e' || h == 'w' ? 1 : 2;
}

}  // namespace

arofdoubleM ParseValueList(std::string_view text, int skip) {
    arofdoubleM out;
    forEachListItem(text, skip, true, [&](const SortedListWord& w, const std::string&) { out.push_back(w.value); });
    return out;
}

arofdoubleM ParseValueListAfterKey(std::string_view text) {
    arofdoubleM out;
    forEachListItem(text, 0, false, [&](const SortedListWord& w, const std::string&) { out.push_back(w.value); });
    return out;
}

std::vector<ListItem> ParseValueListItems(std::string_view text, bool afterKey) {
    std::vector<ListItem> out;
    forEachListItem(
        text, 0, !afterKey, [&](const SortedListWord& w, const std::string& word) { out.push_back({w.value, word}); }, afterKey);
    return out;
}

bool ListHoldsValue(std::string_view text) {
    bool found = false;
    forEachListItem(text, 0, true, [&](const SortedListWord& w, const std::string&) { found = found || w.sort == ListWordSort::Value; });
    return found;
}

CountedRowReader::CountedRowReader(size_t n, CountedRowOptions options) : n_(n), options_(options) {}

void CountedRowReader::addLine(std::string_view text) {
    Line line;
    const size_t skip = static_cast<size_t>(std::max(options_.skip, 0));
    for (const ListEntry& e : sortedEntries(text)) {
        if (e.word < skip) continue;
        // In a row of values a word holding a '=' is a label with all it holds ("n=3", "I=50" of a
        // note); a coordinate line keeps "X=1090" as its number.
        const bool keyed = !options_.coordinates && e.firstWordHolds('=');
        if (e.explicitLabel || keyed) {
            for (size_t w = e.word; w <= e.lastWord; ++w) line.labels.push_back(w);
            continue;
        }
        CountedRowItem item;
        item.firstWord = e.word;
        item.lastWord = e.lastWord;
        item.value = e.sorted.value;
        item.number = e.sorted.sort == ListWordSort::Value;
        item.tag = e.sorted.sort == ListWordSort::Label || (e.sorted.sort == ListWordSort::Damaged && tagLike(e.text));
        item.sign = e.sorted.sort == ListWordSort::Label && isNumberSign(e.text);
        item.word = e.sorted.sort == ListWordSort::Label;
        line.items.push_back(item);
        line.texts.push_back(e.text);
    }
    if (options_.coordinates) {
        // A number with a hemisphere letter is a coordinate only beside one of the other axis
        // ("1100E 2100N"); alone ("37N 412000 6102000") it names a zone and is no coordinate.
        std::vector<int> axis(line.items.size());
        for (size_t i = 0; i < axis.size(); ++i) axis[i] = line.items[i].number ? hemisphereAxis(line.texts[i]) : 0;
        for (size_t i = 0; i < axis.size(); ++i) {
            if (axis[i] == 0) continue;
            const bool paired = (i > 0 && axis[i - 1] != 0 && axis[i - 1] != axis[i]) ||
                                (i + 1 < axis.size() && axis[i + 1] != 0 && axis[i + 1] != axis[i]);
            if (paired) continue;
            line.items[i].number = false;
            line.items[i].value = NoValueMarker;
            line.items[i].tag = true;
        }
    }
    counted_ += line.items.size();
    lines_.push_back(std::move(line));
}

CountedRow CountedRowReader::read() const {
    CountedRow out;
    out.labels.resize(lines_.size());
    out.dropped.resize(lines_.size());
    // The places of the row's numbers, counted over its lines: the numbers of each line's own run
    // of values. The run starts at the line's first number, stand-in or damaged item, and a word
    // without a digit after that start that stands past the count ("#", "see", "(moved") ends it:
    // the numbers after it ("# repeated 2 times", "see p. 12") belong to a note after the values
    // and never call for a place. ("x" of "rho 200 x 220 230 240" stands within the count of five
    // and is no value in its place.)
    std::vector<size_t> numberAt;
    size_t total = 0;
    for (const Line& line : lines_) {
        bool started = false, note = false;
        for (const CountedRowItem& item : line.items) {
            if (item.word && started && total >= n_) note = true;
            if (item.number && !note) numberAt.push_back(total);
            if (!item.word && !item.tag) started = true;
            ++total;
        }
    }
    std::vector<char> isDropped(total, 0);
    // The last number that keeps its place, and how many dropped items stand before it: its place
    // in the row is lastNumber - droppedBefore.
    size_t last = numberAt.size();  // index into numberAt; numberAt.size() when there is none
    size_t lastNumber = 0, droppedBefore = 0;
    if (!numberAt.empty()) last = numberAt.size() - 1, lastNumber = numberAt[last];
    auto numberPast = [&] { return last < numberAt.size() && lastNumber - droppedBefore >= n_; };
    auto drop = [&](size_t place) {
        isDropped[place] = 1;
        if (place < lastNumber) {
            ++droppedBefore;
            return;
        }
        // The last number itself, after its sign: the one before it that keeps its place is last
        // now (its dropped items counted once; the dropping ends with it, as it stands before).
        while (last < numberAt.size() && isDropped[numberAt[last]]) last = last == 0 ? numberAt.size() : last - 1;
        if (last == numberAt.size()) return;
        lastNumber = numberAt[last];
        droppedBefore = static_cast<size_t>(std::count(isDropped.begin(), isDropped.begin() + static_cast<std::ptrdiff_t>(lastNumber), 1));
    };
    std::vector<size_t> firstKept(lines_.size(), 0);
    size_t start = 0;  // the place of the line's first item in the row
    for (size_t l = 0; l < lines_.size(); ++l) {
        const std::vector<CountedRowItem>& items = lines_[l].items;
        out.labels[l] = lines_[l].labels;
        size_t i = 0;
        // While a number stands past the count, the labels and tags at the line's start take no
        // place, one at a time from the left, a sign together with its number.
        while (!options_.afterKey && i < items.size() && numberPast() && start + i < lastNumber && items[i].tag) {
            size_t step = 1;
            if (items[i].sign && i + 1 < items.size() && items[i + 1].number && items[i + 1].firstWord == items[i].lastWord + 1)
                step = 2;
            for (size_t k = i; k < i + step; ++k) {
                drop(start + k);
                for (size_t w = items[k].firstWord; w <= items[k].lastWord; ++w) out.dropped[l].push_back(w);
            }
            i += step;
        }
        firstKept[l] = i;
        start += items.size();
    }
    // Leading words go only where that brings every number within the count: where it does not,
    // each of them keeps its place, as the plain reading has it.
    if (numberPast()) {
        std::fill(firstKept.begin(), firstKept.end(), 0);
        for (auto& d : out.dropped) d.clear();
    }
    for (size_t l = 0; l < lines_.size() && out.values.size() < n_; ++l)
        for (size_t i = firstKept[l]; i < lines_[l].items.size() && out.values.size() < n_; ++i)
            out.values.push_back(lines_[l].items[i].value);
    out.numberPastCount = numberPast();
    return out;
}

CountedRow ReadCountedRow(std::string_view text, size_t n, CountedRowOptions options) {
    CountedRowReader reader(n, options);
    reader.addLine(text);
    return reader.read();
}

arofdoubleM ParseValueListOfCount(std::string_view text, size_t n, CountedRowOptions options) {
    return ReadCountedRow(text, n, options).values;
}

int HemisphereAxis(std::string_view word) { return hemisphereAxis(word); }

namespace {

// The units of chargeability that no number carries glued in the data files: "mrad" and "‰".
bool isChargeabilityUnit(std::string_view word) {
    const std::string f = unitFolded(word);
    return f == "mrad" || f == "\xE2\x80\xB0";
}

// A group in brackets closed at its end ("(-)", "[m]", "( - )").
bool isClosedGroup(std::string_view text) {
    return text.size() >= 2 && opensGroup(text) && (text.back() == ')' || text.back() == ']');
}

// What a closed group holds, without its brackets and the blanks inside them.
std::string_view groupInside(std::string_view group) {
    std::string_view inner = group.substr(1, group.size() - 2);
    while (!inner.empty() && inner.front() == ' ') inner.remove_prefix(1);
    while (!inner.empty() && inner.back() == ' ') inner.remove_suffix(1);
    return inner;
}

// A group in brackets whose words are all units in their own spelling ("(Ohm.m)", "[m]", "(Ohm m)").
bool isUnitGroup(std::string_view text) {
    if (!opensGroup(text)) return false;
    std::string inner(text.substr(1));
    if (inner.empty() || (inner.back() != ')' && inner.back() != ']')) return false;
    inner.pop_back();
    const arofstrM words = SplitListWords(inner);
    return !words.empty() && std::all_of(words.begin(), words.end(), [](const std::string& w) { return isUnitWord(w) || isChargeabilityUnit(w); });
}

// "#" or "//" alone, or before a word of letters ("#note", "//ok"); not a stand-in ("#N/A") nor a
// number sign on digits ("#5").
bool isCommentMark(std::string_view word, const SortedListWord& sorted) {
    if (sorted.sort == ListWordSort::Missing) return false;
    if (word == "#" || word.starts_with("//")) return true;
    return word.size() > 1 && word[0] == '#' && ((word[1] >= 'a' && word[1] <= 'z') || (word[1] >= 'A' && word[1] <= 'Z'));
}

}  // namespace

std::vector<RowWord> RowWordsOf(std::string_view text) {
    std::vector<RowWord> out;
    std::vector<ListEntry> entries = sortedEntries(text);
    for (size_t i = 0; i < entries.size(); ++i) {
        ListEntry& e = entries[i];
        RowWord w;
        w.firstWord = e.word;
        w.lastWord = e.lastWord;
        w.sorted = e.sorted;
        w.group = e.lastWord > e.word;
        const std::string_view bare = withoutSeparator(e.text);
        w.separator = e.text == "," || e.text == ";";
        w.ownSeparator = !w.separator && bare.size() < e.text.size();
        w.unit = isUnitWord(bare) || isUnitGroup(bare) || isChargeabilityUnit(bare);
        // A group in brackets that holds no letter is no label: "(-)" is a stand-in, "()" a word.
        const bool letterless = isClosedGroup(bare) && !holdsLetter(bare);
        w.label = !w.unit && !w.separator &&
                  (e.text.find('=') != std::string::npos ||
                   (e.explicitLabel && e.sorted.sort == ListWordSort::Label && !letterless));
        w.commentMark = !w.label && isCommentMark(e.text, e.sorted);
        // A lone "#" is a comment mark before a word without a digit ("# note 7"); before a value,
        // before a lone separator, or at the line's end, it is the mark of a missing value
        // ("100 # 120", "100 ; # ; 120").
        if (e.text == "#") {
            const ListEntry* next = i + 1 < entries.size() ? &entries[i + 1] : nullptr;
            w.commentMark = next && next->sorted.sort == ListWordSort::Label && next->text != "," && next->text != ";";
        }
        w.number = !w.label && e.sorted.sort == ListWordSort::Value;
        w.standIn = e.sorted.sort == ListWordSort::Missing || (e.text == "#" && !w.commentMark) ||
                    (letterless && !w.unit && isStandIn(groupInside(bare)));
        const bool plainWord = e.sorted.sort == ListWordSort::Label && !w.label && !w.unit && !w.separator &&
                               (!w.standIn || e.text == "#");
        w.tag = plainWord || (e.sorted.sort == ListWordSort::Damaged && !w.label && tagLike(e.text));
        w.sign = plainWord && isNumberSign(e.text);
        w.text = std::move(e.text);
        out.push_back(std::move(w));
    }
    return out;
}

bool ReadCoordinateTriple(std::string_view text, double& x, double& y, double& z) {
    const arofdoubleM plain = ParseDoubleList(text);
    if (plain.size() >= 3) {
        x = plain[0], y = plain[1], z = plain[2];
        return true;
    }
    // The items of the line (explicit labels left out), with the axis a hemisphere letter names.
    struct Item {
        bool number;
        double value;
        int axis;
    };
    std::vector<Item> items;
    for (const ListEntry& e : sortedEntries(text)) {
        if (e.explicitLabel) continue;
        const bool number = e.sorted.sort == ListWordSort::Value;
        items.push_back({number, e.sorted.value, number ? hemisphereAxis(e.text) : 0});
    }
    // A hemisphere number is a coordinate only beside one of the other axis; alone it names a zone.
    std::vector<Item> numbers;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].number) continue;
        const int a = items[i].axis;
        const bool paired = (i > 0 && items[i - 1].axis != 0 && items[i - 1].axis != a) ||
                            (i + 1 < items.size() && items[i + 1].axis != 0 && items[i + 1].axis != a);
        if (a == 0 || paired) numbers.push_back(items[i]);
    }
    if (numbers.size() < 3) return false;
    x = numbers[0].value, y = numbers[1].value, z = numbers[2].value;
    // Of a pair, the east one is x and the north one y, whichever stands first.
    // The third of the three is z.
    for (size_t k = 0; k + 1 < 3; ++k) {
        const Item &a = numbers[k], &b = numbers[k + 1];
        if (a.axis == 0 || b.axis == 0 || a.axis == b.axis) continue;
        x = a.axis == 1 ? a.value : b.value;
        y = a.axis == 1 ? b.value : a.value;
        z = numbers[k == 0 ? 2 : 0].value;
        break;
    }
    return true;
}

arofintM ParseIntList(std::string_view text, int skip) {
    arofintM out;
    forEachItem(text, skip, [&](std::string_view item) {
        double v;
        // The integer lists keep reading a lone point (or a lone comma, the point's other
        // spelling) as 0, as the files written with them expect.
        if (item == "." || item == ",")
            out.push_back(0);
        else if (TryParseNumber(item, v))
            out.push_back(RoundToInt(v));
    });
    return out;
}

arofintM ParseIntListSM2(std::string_view text, int skip) { return ParseIntList(text, skip); }

arofboolM ParseBoolList(std::string_view text, int skip) {
    arofboolM out;
    for (int32_t v : ParseIntList(text, skip)) out.push_back(v != 0);
    return out;
}

arofstrM ParseStringList(std::string_view text, int skip) {
    arofstrM out;
    forEachItem(text, skip, [&](std::string_view item) { out.emplace_back(item); });
    return out;
}

arofcomplexM ParseFloatList(std::string_view text, int skip) { return DoublesToPairs(ParseDoubleList(text, skip)); }

arofcomplexM DoublesToPairs(const arofdoubleM& values) {
    arofcomplexM out(values.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = {values[2 * i], values[2 * i + 1]};
    return out;
}

arofdoubleM PairsToDoubles(const arofcomplexM& values) {
    arofdoubleM out;
    out.reserve(values.size() * 2);
    for (const complex& c : values) {
        out.push_back(c.re);
        out.push_back(c.im);
    }
    return out;
}

arofdoubleM CopyDoubleArray(const arofdoubleM& a) { return a; }
arofintM CopyIntArray(const arofintM& a) { return a; }
arofboolM CopyBoolArray(const arofboolM& a) { return a; }
arofstrM CopyStringArray(const arofstrM& a) { return a; }
arofcomplexM CopyComplexArray(const arofcomplexM& a) { return a; }
ararofdoubleM CopyDoubleMatrix(const ararofdoubleM& a) { return a; }
ararofcomplexM CopyComplexMatrix(const ararofcomplexM& a) { return a; }
arararofdoubleM CopyDoubleCube(const arararofdoubleM& a) { return a; }

void FillDoubleArray(arofdoubleM& a, double v) { std::fill(a.begin(), a.end(), v); }
void FillIntArray(arofintM& a, int32_t v) { std::fill(a.begin(), a.end(), v); }
void FillBoolArray(arofboolM& a, bool v) { std::fill(a.begin(), a.end(), v); }
void FillComplexArray(arofcomplexM& a, complex v) { std::fill(a.begin(), a.end(), v); }
void FillDoubleMatrix(ararofdoubleM& a, double v) {
    for (auto& row : a) FillDoubleArray(row, v);
}
void FillComplexMatrix(ararofcomplexM& a, complex v) {
    for (auto& row : a) FillComplexArray(row, v);
}

void SwapDoubles(double& a, double& b) { std::swap(a, b); }
void SwapIntegers(int32_t& a, int32_t& b) { std::swap(a, b); }
void SwapIntegers2d(int32_t& a, int32_t& b) { std::swap(a, b); }
void SwapComplex(complex& a, complex& b) { std::swap(a, b); }

}  // namespace quor
