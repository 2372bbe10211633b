// Converters of ".es" array files, ".xml" picket files and ".amp" instrument files into ".ves"
// column tables, which the ".ves" converter then turns into the native text form.
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/files/foreign_readers.h"
#include "core/files/foreign_text.h"
#include "core/numerics/numtext.h"

namespace quor {

namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string digits0(double v) { return FloatToTextDigits(0, true, v); }

// A measured value as the shortest text that reads back to it ("*" for no value): the table
// reader that takes the ".ves" text decides the digits the project keeps.
std::string wholeValue(double v) { return IsMissing(v) ? std::string("*") : FloatToShortText(v); }

// An ".es" line split at its key: the key is the line's text before its first '=', or before its
// first ':' outside brackets when it has no '=' ("altitude (m a.s.l.: Baltic): 120"), or the whole
// line when it has neither ("[Point 2]"); the rest is the text after that character, in the case
// of the file and lower-cased (the two have the same length, as only Latin letters are
// lower-cased).
struct EsLine {
    std::string key, rest, rawRest;
};

// A line without '=' or ':' ("distance 25", "distance,25", "altitude, 120 m", "data, 100; 200",
// "a1m 9 11", "[Point 2]"): its key is its first word and the words after it up to the first word
// holding a digit or standing in for a missing value ("data * 200 300 400": the digits of the
// first word, "a1m", and of the name of a spacing, "ab/2", are the key's; words in brackets qualify
// the key, whatever they hold), and the rest is the text from that word on. A comma or a semicolon
// ends a word as a blank does ("distance;25"). "name" alone is the key of a name line
// ("name VES 12"), and "yes" or "no" is the value of a line such as "symmetric yes". A line
// without such a word is all key ("[Point]").
EsLine splitEsLineAtValue(const std::string& raw, const std::string& lower) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    size_t i = 0, words = 0;
    int depth = 0;
    std::string first;
    while (i < lower.size()) {
        const char c = lower[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == ',' || c == ';') {
            ++i;
            continue;
        }
        size_t end = i;
        bool holdsDigit = false;
        const int depthAtStart = depth;
        while (end < lower.size() && lower[end] != ' ' && lower[end] != '\t' && lower[end] != '\r' &&
               ((lower[end] != ',' && lower[end] != ';') || depth > 0)) {
            const char d = lower[end];
            if (d == '(' || d == '[') ++depth;
            else if ((d == ')' || d == ']') && depth > 0) --depth;
            holdsDigit = holdsDigit || digit(d);
            ++end;
        }
        std::string word = lower.substr(i, end - i);
        while (!word.empty() && (word.back() == ')' || word.back() == ']')) word.pop_back();
        const bool spacingName = word == "ab/2" || word == "mn/2" || word == "c1c2" || word == "p1p2";
        const bool value = words > 0 && depthAtStart == 0 && word.find_first_of("([") != 0 &&
                           ((holdsDigit && !spacingName) || word == "yes" || word == "no" ||
                            SortListWord(word).sort == ListWordSort::Missing);
        if (value || (words == 1 && first == "name")) return {lower.substr(0, i), lower.substr(i), raw.substr(i)};
        if (words == 0) first = word;
        ++words;
        i = end;
    }
    return {lower, {}, {}};
}

EsLine splitEsLine(const std::string& raw) {
    const std::string lower = LowerAscii(raw);
    size_t at = lower.find('=');
    if (at == std::string::npos) {
        int depth = 0;
        for (size_t i = 0; i < lower.size() && at == std::string::npos; ++i) {
            const char c = lower[i];
            if (c == '(' || c == '[') ++depth;
            else if ((c == ')' || c == ']') && depth > 0) --depth;
            else if (c == ':' && depth == 0) at = i;
        }
    }
    if (at == std::string::npos) return splitEsLineAtValue(raw, lower);
    return {lower.substr(0, at), lower.substr(at + 1), raw.substr(at + 1)};
}

std::string_view trimmed(std::string_view t) {
    const size_t first = t.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return t.substr(first, t.find_last_not_of(" \t\r") - first + 1);
}

// The units that follow a key as words of their own besides those of the quantities: the ohm
// of "data Ohm m", the height's "masl", "m asl", "a.s.l.", and the units of a chargeability
// ("mrad", "msec", "mV/V", "‰").
bool esKeyUnit(std::string_view word) {
    for (std::string_view u : {"ohm", "asl", "a.s.l.", "masl", "m.a.s.l.", "mrad", "msec", "mv/v", "\xE2\x80\xB0"})
        if (word == u) return true;
    return false;
}

// Whether the text after the words of a key only qualifies it: groups in brackets, whatever they
// hold ("(mrad)", "(m a.s.l.)", "[masl]", "(Ohm m)", "(AM)"), a comma and any words after it
// ("altitude, m asl", "abscissa AB/2, m"), words that are units ("%", "m", "Ohm m", "mrad",
// "masl", "m asl", "a.s.l."), a number ("[point 2]") or the name of a spacing ("ab/2"), and
// "along" with whatever follows it ("distance along line"). A ';' is a blank ("distance;"). Any
// other word right after the key ("data logger", "altitude of the base", "distance to the road",
// "symmetry axis") makes the line's key another one.
bool esKeyTailIsPlain(std::string_view tail) {
    for (size_t i = 0; i < tail.size();) {
        const char c = tail[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == ';') {
            ++i;
            continue;
        }
        if (c == ',') return true;
        if (c == '(' || c == '[') {
            // The group runs to its own closing bracket; an unclosed one to the end of the key.
            int depth = 0;
            for (; i < tail.size(); ++i) {
                if (tail[i] == '(' || tail[i] == '[') ++depth;
                else if ((tail[i] == ')' || tail[i] == ']') && --depth == 0) break;
            }
            ++i;
            continue;
        }
        const size_t end = std::min(tail.find_first_of(" \t\r,;([", i), tail.size());
        std::string word(tail.substr(i, end - i));
        i = end;
        // A stray closing bracket ("[point 2]" without its opening one) is no word.
        while (!word.empty() && (word.back() == ')' || word.back() == ']')) word.pop_back();
        // "along" says where the key's quantity is measured, whatever follows it ("distance
        // along line", "distance along the profile, m"), as a comma does.
        if (word == "along") return true;
        double number;
        if (word.empty() || IsQuantityUnit(word) || esKeyUnit(word) || TryParseNumber(word, number)) continue;
        if (word == "ab/2" || word == "mn/2" || word == "ab" || word == "mn" || word == "ao" || word == "oa" ||
            word == "c1c2" || word == "p1p2")
            continue;
        return false;
    }
    return true;
}

// Whether a key names the field `name` ("data", "model ro", "point"): the key, without the brackets
// around a whole key ("[point]"), starts with the words of the name, each whole and in order, and
// the rest only qualifies it (esKeyTailIsPlain: "data (ohm m)", "ip (mrad)", "altitude, m asl",
// "a1m [m]", "ip %", "[point 2]", "abscissa ab/2, m"; in brackets a number may follow the word at
// once: "[point2]"). A word of the name that ends in '*' is a stem ("symmetr*" is "symmetric",
// "symmetrical" or "symmetry"). Another word anywhere ("metadata", "ip meter", "description",
// "data quality", "data logger", "instrument name") is another key.
bool esKeyIs(std::string_view key, std::string_view name) {
    std::string_view k = trimmed(key);
    const bool bracketed = !k.empty() && k.front() == '[';
    if (bracketed) {
        k.remove_prefix(1);
        if (!k.empty() && k.back() == ']') k.remove_suffix(1);
        k = trimmed(k);
    }
    auto all = [](std::string_view t, auto is) { return std::all_of(t.begin(), t.end(), is); };
    auto letter = [](char c) { return c >= 'a' && c <= 'z'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    size_t at = 0;
    for (const std::string& want : ParseStringList(name)) {
        at = std::min(k.find_first_not_of(" \t;", at), k.size());
        const size_t end = std::min(k.find_first_of(" \t([,;", at), k.size());
        const std::string_view word = k.substr(at, end - at);
        const bool stem = want.back() == '*';
        const std::string_view w = stem ? std::string_view(want).substr(0, want.size() - 1) : std::string_view(want);
        if (!word.starts_with(w)) return false;
        const std::string_view after = word.substr(w.size());
        if (!(stem ? all(after, letter) : after.empty() || (bracketed && all(after, digit)))) return false;
        at = end;
    }
    return esKeyTailIsPlain(k.substr(at));
}

// The items of an ".es" list, the text after the key of its line ("100; *; 300"), each in its
// place: the place of an item is its spacing (or layer), so an item that is not a number ("*",
// "nan", "~200") is no value there, and so is an empty item before a ';' ("100;; 300"). A label or
// unit word is no item. A ';' after the last item adds nothing.
// Nothing, so that the list stays as it is, when the text holds no item: a line of words is no
// list.
// The words of a text joined by one blank.
std::string wordsOf(std::string_view text) {
    std::string out;
    for (const std::string& w : SplitListWords(text)) out += (out.empty() ? "" : " ") + w;
    return out;
}

// Each item with its text as the file has it.
std::optional<std::vector<ListItem>> esListEntries(const std::string& text) {
    const std::string rest = BlankChars(text, "=[]");
    if (ParseValueListAfterKey(BlankChars(rest, ";")).empty()) return std::nullopt;
    std::vector<ListItem> out;
    for (size_t start = 0;;) {
        const size_t semi = rest.find(';', start);
        const size_t end = semi == std::string::npos ? rest.size() : semi;
        const std::string_view item = std::string_view(rest).substr(start, end - start);
        const std::vector<ListItem> v = ParseValueListItems(item, true);
        // An item of no number between its ';' ("100;; 300", "9; x; 19") is no value in its place.
        if (v.empty() && semi != std::string::npos) out.push_back(ListItem{NoValueMarker, wordsOf(item)});
        out.insert(out.end(), v.begin(), v.end());
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    return out;
}

std::optional<arofdoubleM> esListItems(const std::string& text) {
    const std::optional<std::vector<ListItem>> entries = esListEntries(text);
    if (!entries) return std::nullopt;
    arofdoubleM out;
    for (const ListItem& item : *entries) out.push_back(item.value);
    return out;
}

// The values of a list whose every item must be a number, or, at its first item that is none, the
// reason the file is refused, naming that item by its place and its text.
std::optional<arofdoubleM> esNumberList(const std::vector<ListItem>& items, std::string_view list,
                                        std::string_view owner, size_t ordinal, std::string& refusal) {
    arofdoubleM out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (IsMissing(items[i].value)) {
            const std::string word = items[i].word.empty() ? "(empty)" : "(\"" + items[i].word + "\")";
            refusal = "Error in data file: item " + std::to_string(i + 1) + " " + word + " of \"" + std::string(list) +
                      "\" in " + std::string(owner) + " " + std::to_string(ordinal) + " is not a number.";
            return std::nullopt;
        }
        out.push_back(items[i].value);
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- ".es"

EsConversion ConvertEsToVes(const arofstrM& lines) {
    EsConversion out;
    struct EsArray {
        arofdoubleM a1m, a1n, b1m, b1n, abscissa;
        bool symmetric = false;
    };
    struct EsPoint {
        std::string name;
        double distance = 0.0, altitude = 0.0;
        int array = 1;
        arofdoubleM data, ip, modelH, modelRo, modelIp;
    };
    std::vector<EsArray> arrays;
    std::vector<EsPoint> points;
    // The number after the key of a line, read as the lists read their words ("25m" is 25): its
    // first item, when that is a number.
    auto firstNumber = [](const EsLine& l) -> std::optional<double> {
        const arofdoubleM v = ParseValueListAfterKey(BlankChars(l.rest, ";=[]"));
        if (v.empty() || IsMissing(v[0])) return std::nullopt;
        return v[0];
    };

    TextLineCursor in(lines);
    bool pointSection = false;
    while (!in.atEnd()) {
        const EsLine l = splitEsLine(in.next());
        if (esKeyIs(l.key, "point")) {
            pointSection = true;
            break;
        }
        if (trimmed(l.key).starts_with('[') && esKeyIs(l.key, "array")) arrays.emplace_back();
        if (arrays.empty()) continue;
        EsArray& a = arrays.back();
        // Every item of a layout list places the electrodes of its spacing: one that is not a
        // number places nothing, and the file is refused.
        for (auto [key, list] : {std::pair{"a1m", &EsArray::a1m}, {"a1n", &EsArray::a1n}, {"b1m", &EsArray::b1m},
                                 {"b1n", &EsArray::b1n}, {"abscissa", &EsArray::abscissa}}) {
            if (!esKeyIs(l.key, key)) continue;
            const std::optional<std::vector<ListItem>> items = esListEntries(l.rest);
            if (!items) continue;
            const std::optional<arofdoubleM> values = esNumberList(*items, key, "array", arrays.size(), out.refusal);
            if (!values) return out;
            a.*list = *values;
        }
        if (esKeyIs(l.key, "symmetr*")) a.symmetric = contains(l.rest, "yes");
    }
    if (!pointSection) {
        out.refusal = "Error in data file: the file holds no point (no \"[Point]\" line).";
        return out;
    }
    points.push_back(EsPoint{});
    points.back().distance = 0.0;
    while (!in.atEnd()) {
        const EsLine l = splitEsLine(in.next());
        if (esKeyIs(l.key, "point")) {
            points.push_back(EsPoint{});
            points.back().distance = static_cast<double>(points.size() - 1);
        }
        EsPoint& p = points.back();
        // The measured lists keep every item at its spacing; a model list whose item is not a
        // number cannot give its layers, and the file is refused.
        if (esKeyIs(l.key, "data"))
            if (std::optional<arofdoubleM> items = esListItems(l.rest)) p.data = std::move(*items);
        // "ip (model)" qualifies a model's chargeabilities, not the measured ones.
        if (esKeyIs(l.key, "ip") && !contains(l.key, "mode"))
            if (std::optional<arofdoubleM> items = esListItems(l.rest)) p.ip = std::move(*items);
        for (auto [key, list] : {std::pair{"model h", &EsPoint::modelH}, {"model ro", &EsPoint::modelRo},
                                 {"model ip", &EsPoint::modelIp}}) {
            if (!esKeyIs(l.key, key)) continue;
            const std::optional<std::vector<ListItem>> items = esListEntries(l.rest);
            if (!items) continue;
            const std::optional<arofdoubleM> values = esNumberList(*items, key, "point", points.size(), out.refusal);
            if (!values) return out;
            p.*list = *values;
        }
        if (esKeyIs(l.key, "name")) {
            // The name is the rest of the line after its key, as the file has it; its first word
            // that is a plain number is the point's distance too ("name = 12", "name = North 2").
            // A word with letters on its digits is a name's mark, not a distance: "3S", "12m" or
            // "1A" change no distance.
            p.name = RawTextFromWord(l.rawRest, BlankChars(l.rest, ";=[]"), 0);
            for (const std::string& word : ParseStringList(BlankChars(l.rest, ";=[]"))) {
                double v;
                if (!TryParseNumber(word, v)) continue;
                if (std::isfinite(v)) p.distance = v;
                break;
            }
        }
        if (esKeyIs(l.key, "distance"))
            if (const auto v = firstNumber(l)) p.distance = *v;
        if (esKeyIs(l.key, "altitude"))
            if (const auto v = firstNumber(l)) p.altitude = *v;
        if (esKeyIs(l.key, "array"))
            if (const auto v = firstNumber(l)) p.array = RoundToInt(*v);
    }

    // Electrode x coordinates of every array per spacing; a definition whose lists are
    // incomplete has no usable spacing beyond its shortest list.
    struct Geometry {
        arofdoubleM a, b, m, n, abscissa;
    };
    std::vector<Geometry> geometry(arrays.size());
    for (size_t k = 0; k < arrays.size(); ++k) {
        const EsArray& a = arrays[k];
        Geometry& g = geometry[k];
        const size_t count = a.a1m.size();
        const bool hasN = !a.a1n.empty(), hasBm = !a.b1m.empty(), hasBn = !a.b1n.empty();
        for (size_t i = 0; i < count; ++i) {
            double A = NoValueMarker, B = NoValueMarker, M = NoValueMarker, N = NoValueMarker;
            auto at = [i](const arofdoubleM& l) { return i < l.size() ? l[i] : NoValueMarker; };
            const double am = a.a1m[i], an = at(a.a1n), bm = at(a.b1m), bn = at(a.b1n);
            if (!hasN && !hasBm && !hasBn) {
                A = 0, M = am;
            } else if (hasN && !hasBm && !hasBn) {
                if (!IsMissing(an)) A = 0, M = am, N = an;
            } else if (hasBm != hasBn) {
                // exactly one of b1m and b1n: no coordinates
            } else if (!IsMissing(an) && !IsMissing(bm) && !IsMissing(bn)) {
                if (a.symmetric) {
                    A = -(am + an) / 2, B = (bm + bn) / 2, M = -std::fabs(am - an) / 2, N = std::fabs(am - an) / 2;
                } else {
                    A = 0, B = std::fabs(am - bm), M = B + std::min({am, an, bm, bn}), N = M + std::fabs(am - an);
                }
            }
            g.a.push_back(A), g.b.push_back(B), g.m.push_back(M), g.n.push_back(N);
            g.abscissa.push_back(i < a.abscissa.size() ? a.abscissa[i] : NoValueMarker);
        }
    }

    std::string& t = out.vesText;
    for (const EsPoint& p : points) {
        if (p.array < 1 || static_cast<size_t>(p.array) > arrays.size()) continue;
        const Geometry& g = geometry[static_cast<size_t>(p.array - 1)];
        t += "name: " + p.name + '\n';
        t += "XYZ: " + digits0(p.distance) + " 0 " + digits0(p.altitude) + '\n';
        t += "a b m n sp mn rk ";
        const bool hasIp = !p.ip.empty();
        if (hasIp) t += "eta_a";
        t += '\n';
        for (size_t i = 0; i < g.a.size(); ++i) {
            const double mn = IsMissing(g.m[i]) || IsMissing(g.n[i]) ? NoValueMarker : std::fabs(g.m[i] - g.n[i]);
            for (double v : {g.a[i], g.b[i], g.m[i], g.n[i], g.abscissa[i], mn}) t += digits0(v) + " ";
            t += i < p.data.size() ? wholeValue(p.data[i]) + " " : std::string(" * ");
            if (hasIp) t += i < p.ip.size() ? wholeValue(p.ip[i]) + " " : std::string(" * ");
            t += '\n';
        }
        EsPointModel pm;
        pm.vesName = p.name;
        if (!p.modelRo.empty()) {
            pm.hasModel = true;
            FileModel& m = pm.model;
            m.layers = static_cast<int>(p.modelRo.size());
            m.resistivities = p.modelRo;
            m.thicknesses = p.modelH;
            m.thicknesses.resize(p.modelRo.size() - 1, 0.0);
            if (!p.modelIp.empty()) {
                m.hasChargeability = true;
                m.chargeabilities = p.modelIp;
                m.chargeabilities.resize(p.modelRo.size(), 0.0);
            }
        }
        out.points.push_back(std::move(pm));
    }
    if (out.points.empty()) {
        out.refusal = arrays.empty() ? std::string("Error in data file: the file defines no array (no \"[Array]\" line "
                                                   "before its points).")
                                     : "Error in data file: no point names an array of the file (it defines " +
                                           std::to_string(arrays.size()) + (arrays.size() == 1 ? " array)." : " arrays).");
        return out;
    }
    out.ok = true;
    return out;
}

// ---------------------------------------------------------------- ".xml"

namespace {

std::string blankXml(const std::string& l) { return BlankChars(l, ";=[]\""); }

// Whether the line gives an attribute "value" (value="..." or value=...).
bool hasValueAttribute(const std::string& l) {
    for (size_t at = l.find("value"); at != std::string::npos; at = l.find("value", at + 1)) {
        size_t i = at + 5;
        while (i < l.size() && (l[i] == ' ' || l[i] == '\t')) ++i;
        if (i < l.size() && l[i] == '=') return true;
    }
    return false;
}

void xmlAttributeNumber(const std::string& keyword, const std::string& line, double& target) {
    const arofstrM w = ParseStringList(blankXml(line));
    for (size_t i = 0; i + 1 < w.size(); ++i) {
        double v;
        if (w[i] == keyword && TryParseNumber(w[i + 1], v)) {
            target = v;
            return;
        }
    }
}

// The word after `keyword` in the lower-cased line, as the raw line has it.
void xmlAttributeText(const std::string& keyword, const std::string& line, const std::string& raw,
                      std::string& target) {
    const std::string blanked = blankXml(line);
    const arofstrM w = ParseStringList(blanked);
    for (size_t i = 0; i + 1 < w.size(); ++i)
        if (w[i] == keyword) {
            target = RawWord(raw, blanked, i + 1);
            return;
        }
}

}  // namespace

TextConversion ConvertXmlToVes(const arofstrM& rawLines) {
    TextConversion out;
    arofdoubleM spacings;
    TextLineCursor in(rawLines);
    // A comment ("<!-- AB spacing values of the 2D line -->", also over several lines) is no data:
    // the lines are read without it.
    bool inComment = false;
    auto nextRawLine = [&]() {
        std::string l = in.next();
        l.erase(std::remove(l.begin(), l.end(), '\0'), l.end());
        std::string kept;
        for (size_t i = 0; i < l.size();) {
            if (inComment) {
                const size_t end = l.find("-->", i);
                if (end == std::string::npos) break;
                inComment = false;
                i = end + 3;
            } else {
                const size_t start = l.find("<!--", i);
                kept.append(l, i, start == std::string::npos ? std::string::npos : start - i);
                if (start == std::string::npos) break;
                inComment = true;
                i = start + 4;
            }
        }
        return kept;
    };
    bool picketSection = false;
    while (!in.atEnd()) {
        const std::string l = LowerAscii(nextRawLine());
        if (contains(l, "pickets")) {
            picketSection = true;
            break;
        }
        if (contains(l, "spacing value")) {
            // The line's first number is a spacing. The measurements of a picket go to the
            // spacings by their order: a spacing value that does not read ("4.0.1", or a value
            // attribute without a number) cannot place its measurements, and left out it would
            // move those of every later spacing to the spacing before their own. A line without
            // a value gives no spacing.
            const std::vector<ListItem> v = ParseValueListItems(blankXml(l));
            if ((v.empty() && hasValueAttribute(l)) || (!v.empty() && IsMissing(v[0].value))) {
                const std::string word = v.empty() ? std::string() : " (\"" + v[0].word + "\")";
                out.refusal = "Error in data file: spacing value " + std::to_string(spacings.size() + 1) + word +
                              " is not a number.";
                return out;
            }
            if (!v.empty()) spacings.push_back(v[0].value);
        }
    }
    if (!picketSection) return out;
    std::string& t = out.text;
    int pickets = 0;
    long long j = -1;
    double previousLength = 1000.0;
    while (!in.atEnd()) {
        const std::string raw = nextRawLine();
        const std::string l = LowerAscii(raw);
        if (contains(l, "picket")) {
            double x = pickets, y = 0, h = 0;
            std::string name;
            ++pickets;
            xmlAttributeNumber("x", l, x);
            xmlAttributeNumber("y", l, y);
            xmlAttributeNumber("h", l, h);
            xmlAttributeText("id", l, raw, name);
            j = -1;
            previousLength = 1000.0;
            t += "name: " + name + '\n';
            t += "XYZ: " + digits0(x) + " " + digits0(y) + " " + digits0(h) + '\n';
            t += "ab mn res \n";
        }
        if (contains(l, "resistance")) {
            double length = 0.1;
            xmlAttributeNumber("length", l, length);
            if (!(length > previousLength)) ++j;
            previousLength = length;
            if (j >= 0 && static_cast<size_t>(j) < spacings.size()) {
                double voltage = NoValueMarker, current = NoValueMarker;
                xmlAttributeNumber("voltage", l, voltage);
                xmlAttributeNumber("current", l, current);
                // Without a voltage or a current, or with a current of 0, there is no resistance.
                const bool known = !IsMissing(voltage) && !IsMissing(current) && current != 0.0;
                t += FloatToText23(spacings[static_cast<size_t>(j)]) + " " + FloatToText23(length) + " " +
                     (known ? FloatToText23(voltage / current) : std::string("*")) + '\n';
            }
        }
    }
    if (pickets == 0) return out;
    out.ok = true;
    return out;
}

// ---------------------------------------------------------------- ".amp"

TextConversion ConvertAmpToVes(const arofstrM& lines) {
    TextConversion out;
    TextLineCursor in(lines);
    in.next(), in.next(), in.next();
    double x = 0, y = 0, z = 0;
    // Line 4: when it holds three numbers, they are x, y and z, whatever labels and units stand
    // between them ("X (m): 1000.5 Y (m): 2000 Z (m): 150 m.", "412000 mE 6102000 mN 150 m"); a
    // number with a hemisphere letter is a coordinate only as one of a pair, the east one x and
    // the north one y ("6102000N 412000E 150"), and alone a zone ("37N 412000 6102000" holds two).
    if (double cx = 0, cy = 0, cz = 0; ReadCoordinateTriple(in.next(), cx, cy, cz)) x = cx, y = cy, z = cz;
    in.next(), in.next();
    auto refuse = [&](const std::string& why) {
        out.refusal = "Error in data file: " + why;
        return out;
    };
    if (!contains(LowerAscii(in.next()), "sounding")) return refuse("line 7 does not say \"Sounding\".");
    int kind = -1;
    {
        // The first four numbers of the line, each in its place (the first one names the array; a
        // label such as "Array code:" is no item).
        const arofdoubleM v = ParseValueList(in.next());
        auto num = [&](size_t i) { return i < v.size() ? v[i] : NoValueMarker; };
        if (num(0) == 10 || num(1) == 10 || num(2) == 10 || num(3) == 10) kind = 0;
        if (num(0) == 4) kind = 1;
        if (num(0) == 5) kind = 2;
        if (num(0) == 6) kind = 3;
        if (num(0) == 11) kind = 4;
    }
    const bool indexNotation = contains(LowerAscii(in.next()), "index");
    double unit = 1.0;
    if (const arofdoubleM v = ParseDoubleList(in.next()); !v.empty()) unit = v[0];
    std::string header;
    bool found = false;
    while (!in.atEnd()) {
        header = LowerAscii(in.next());
        if (contains(header, "time") && contains(header, "no") && contains(header, "app.r")) {
            found = true;
            break;
        }
    }
    // Code 11 is recognised but has no electrode layout: such a file holds nothing to read.
    if (kind < 0) return refuse("line 8 holds no known array code (4, 5, 6, 10 or 11).");
    if (kind == 4) return refuse("array code 11 has no electrode layout to read.");
    if (!found) return refuse("no line holds the table header (\"Time\", \"No\" and \"App.R\").");
    int tx = -1, rx = -1, dx = -1, ax = -1, bx = -1, mx = -1, nx = -1, res = -1, eta = -1;
    const arofstrM hw = ParseStringList(header);
    for (size_t i = 0; i < hw.size(); ++i) {
        const std::string& w = hw[i];
        const int k = static_cast<int>(i);
        auto take = [&](int& col, const char* key) {
            if (col < 0 && contains(w, key)) col = k;
        };
        if (indexNotation) {
            take(tx, "tx"), take(rx, "rx"), take(dx, "dx");
        } else {
            take(ax, "ax"), take(bx, "bx"), take(mx, "mx"), take(nx, "nx");
        }
        take(res, "app.r");
        take(eta, "app.ch");
    }
    if (res < 0) return refuse("the table header has no \"App.R\" column.");

    std::string& t = out.text;
    t += "name:  \n";
    t += "XYZ: " + digits0(x) + " " + digits0(y) + " " + digits0(z) + '\n';
    if (!indexNotation) t += "a b m n ro_a ";
    else if (kind == 0 || kind == 3) t += "ab mn sp ro_a ";
    else if (kind == 1) t += "a m sp ro_a ";
    else if (kind == 2) t += "a b m n sp ro_a ";
    if (eta >= 0) t += "eta_a ";
    t += '\n';
    while (!in.atEnd()) {
        const arofstrM w = SplitListWords(in.next());
        if (w.size() < hw.size()) continue;
        auto word = [&](int col) { return col >= 0 ? w[static_cast<size_t>(col)] : std::string("*"); };
        if (!indexNotation) {
            // Each position as its number or "*", in its column.
            for (int col : {ax, bx, mx, nx}) t += wholeValue(ListWordValue(word(col))) + " ";
        } else {
            auto num = [&](int col) { return col >= 0 ? ListWordValue(w[static_cast<size_t>(col)]) : NoValueMarker; };
            const double T = num(tx), R = num(rx), D = num(dx), a = unit;
            // A missing index leaves the values built from it missing.
            auto val = [](std::initializer_list<double> inputs, double v) {
                for (double i : inputs)
                    if (IsMissing(i)) return std::string("*") + " ";
                return FloatToText23(v) + " ";
            };
            if (kind == 0 || kind == 3) {
                const double sp = std::fabs(R * a) + D * a / 2;
                t += val({R, D}, 2 * sp) + val({D}, D * a) + val({R, D}, sp);
            } else if (kind == 1) {
                t += val({T}, T) + val({R}, R * a) + val({T, R}, std::fabs(T - R * a) / 2);
            } else if (kind == 2) {
                t += val({T}, T) + val({T, D}, T + D * a) + val({T, D, R}, T + D * a + R * a) +
                     val({T, D, R}, T + 2 * D * a + R * a) + val({D, R}, D * a + R * a / 2);
            }
        }
        t += w[static_cast<size_t>(res)] + " ";
        if (eta >= 0) t += w[static_cast<size_t>(eta)] + " ";
        t += '\n';
    }
    out.ok = true;
    return out;
}

}  // namespace quor
