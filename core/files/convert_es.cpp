// Converters of ".es" array files, ".xml" picket files and ".amp" instrument files into ".ves"
// column tables, which the ".ves" converter then turns into the native text form.
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <span>

#include "core/files/foreign_readers.h"
#include "core/files/foreign_text.h"
#include "core/files/textfile.h"
#include "core/numerics/numtext.h"

namespace quor {

namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string digits0(double v) { return FloatToTextDigits(0, true, v); }

// A measured value as the shortest text that reads back to it ("*" for no value): the table
// reader that takes the ".ves" text decides the digits the project keeps.
std::string wholeValue(double v) { return IsMissing(v) ? std::string("*") : FloatToShortText(v); }

}  // namespace

// ---------------------------------------------------------------- ".es"
//
// The plain reading of an ".es" line. The line is lower-cased (Latin letters only) and belongs to
// every key whose text it contains: in the array section "[array" (a new array), "a1m", "a1n",
// "b1m", "b1n", "abscissa" (lists) and "symmetr" (symmetric when the line contains "yes"), and a
// line containing "point" ends the section; in the point section "point" (a new point), "data",
// "ip" (not on a line containing "mode"), "model h", "model ro", "model ip" (lists), "name" (the
// last word of the line, and its first number the distance), "distance", "altitude" and "array"
// (the first number). A list key takes the numbers of the line, ';', '=', '[' and ']' read as
// blanks, a word that is no number passed over; a key that takes a number changes nothing on a
// line without one. The line that ends the array section starts the first point and gives
// nothing else.
//
// The reader is that reading and these allowances, each of which applies only under its
// condition and stops where its text says (EsAllowances() names them with both):
//  1. WholeWords: a key is whole words of the line ("ip" in "description", "data" in "metadata",
//     "point" in "checkpoint" or "points" are none); its words may stand apart by any blanks
//     ("model  ro"); "point" and "[array" may carry their number ("[point2]"); "symmetr" begins a
//     word of letters ("symmetric", "symmetrical", "symmetry").
//  2. NoteLine: a line whose text before its first "=" (before its first ":" outside brackets and
//     not between two digits, on a line without "=") holds no key is a note; the keys after it
//     are words of the note ("description = data logger 2, ip meter 3", "comment = model h 7").
//  3. AnotherThing: a key followed by "to", or by "of" and something other than the point, is a
//     quantity of something else ("altitude of the base", "distance to the road"), and so is
//     "name" after a word naming something other than the point ("instrument name"). "Of" and
//     the point ("Name of point", "Altitude of the station") are the key's own words.
//  4. PointQualifier: in the point section "point" right before another key, or after its "of",
//     is that key's word: "Point name = P1" names the point. It starts a new point only where the
//     point holds a value of that key already ("Point name = E2" after "Point name = E1"), so
//     points written without "[Point]" lines stay apart and "Point distance" stays in its point.
//  5. NumbersAfterKey: each key takes the numbers after it up to the next key ("distance 25 m,
//     altitude 120", "distance = 25; altitude = 120"); everything between a key and its "=" or
//     ":" qualifies it, digits too ("abscissa 1/2AB =", "data rho1 =", "Array No. = 2"); on a key
//     without one, its qualifiers are the words before its first number ("abscissa AB/2, m 10
//     20"), and a number written right after the key's word is one of them ("distance,125");
//     keys of one value listed before one "=" take its items in their order, where there are as
//     many ("distance, altitude = 25, 120"); the line that starts the first point gives its other
//     keys too ("[Point] name = P1").
//  6. WholeName: a name is the text after its key as the file writes it ("North 2", "VES 12"),
//     up to a ";" or "," before another key or a key before its own "=" or ":"; keys inside it
//     are words of the name ("name = Data point 3"); its first word that is a plain number is the
//     distance.
//  7. ItemsInPlace: an item of a list that is no number (a stand-in such as "*", "n.d.", "—" or
//     "(-)", a word between two numbers, an empty field between two separators: ";", or a ","
//     before a blank, another "," or the end) is no value at its own place, and the items after
//     it stay at theirs; a label or unit word is no item, nor is an empty last field.
//  8. NumberForms: a number written another way (a unit on it, "25m", "1%"; a typographic minus;
//     digits grouped by no-break spaces) is that number.
//  9. PerMille: a chargeability key whose qualifiers name per-mille units ("ip (mrad)", "ip,
//     mV/V", "ip ‰", also "model ip") gives percent: its values divided by 10.
// 10. ListKept: a line that gives a list no number, or one value where the list holds several
//     ("data logger = 5"), leaves the list as it is.
// 11. SymmetryAnswered: a "symmetr" line says yes or no by the word "yes" or "no"; a line that
//     holds neither ("symmetry axis = none") leaves the array as it is.
// 12. UnplaceableListRefused: a layout or model list with an item that is no number places
//     nothing: the file is refused, naming the item's place and its word.
//
// Over all of them stands the floor: the file is read both ways, and the allowances' reading is
// taken only where, point by point, it holds every point the plain reading makes a station, each
// with at least as many values of each kind and a name where the plain one has one; otherwise the
// plain reading stands. So no allowance refuses a file the plain reading reads.

const std::vector<EsAllowanceText>& EsAllowances() {
    static const std::vector<EsAllowanceText> list = {
        {"WholeWords",
         "a key stands inside a longer word, or its words stand apart by more than one blank; it stops at whole "
         "words: \"point\" in \"checkpoint\" is no key"},
        {"NoteLine",
         "the text before the line's first \"=\" (or \":\") holds no key; it stops at that mark: a key before it makes "
         "the line a key line"},
        {"AnotherThing",
         "\"to\" follows the key, or \"of\" and a thing other than the point, or a word naming another thing stands "
         "before \"name\"; it stops at the point's own quantities (\"Name of point\", \"Altitude of the station\")"},
        {"PointQualifier",
         "\"point\" stands right before another key in the point section, or after its \"of\"; it stops where the "
         "point holds a value of that key already: there the next point starts"},
        {"NumbersAfterKey",
         "the line holds numbers before a key, several keys, keys listed before one \"=\", or a number glued to a key; "
         "a key's values stop at the next key, and listed keys take the items in order only where there are as many"},
        {"WholeName",
         "the name has several words or holds a key; it stops at a \";\" or \",\" before another key, or at a key with "
         "its own \"=\" or \":\""},
        {"ItemsInPlace",
         "an item of a list is no number, or a field between two separators is empty; it stops at the list's last "
         "item: an empty last field is no item"},
        {"NumberForms",
         "a number is written with a unit, a typographic minus or grouped digits; it stops at the units of the "
         "data's quantities (\"1.2k\" is no number)"},
        {"PerMille",
         "a chargeability key names \"mrad\", \"mV/V\" or \"\xE2\x80\xB0\"; it stops at that key's own qualifiers"},
        {"ListKept",
         "a line gives a list no number, or one value where the list holds several; it stops at two values: they "
         "replace the list"},
        {"SymmetryAnswered", "a \"symmetr\" line holds neither \"yes\" nor \"no\"; it stops at a line that says either"},
        {"UnplaceableListRefused",
         "a layout or model list holds an item that is no number; it stops where the plain reading reads the file: "
         "then the plain reading stands"},
    };
    return list;
}

namespace {

enum class EsKey {
    ArrayStart,
    A1m,
    A1n,
    B1m,
    B1n,
    Abscissa,
    Symmetric,
    Point,
    Data,
    Ip,
    ModelH,
    ModelRo,
    ModelIp,
    Name,
    Distance,
    Altitude,
    Array
};

struct EsKeyText {
    EsKey key;
    const char* text;
};
constexpr EsKeyText kEsArrayKeys[] = {{EsKey::ArrayStart, "[array"}, {EsKey::A1m, "a1m"},
                                      {EsKey::A1n, "a1n"},           {EsKey::B1m, "b1m"},
                                      {EsKey::B1n, "b1n"},           {EsKey::Abscissa, "abscissa"},
                                      {EsKey::Symmetric, "symmetr"}, {EsKey::Point, "point"}};
constexpr EsKeyText kEsPointKeys[] = {
    {EsKey::Point, "point"},       {EsKey::Data, "data"},        {EsKey::Ip, "ip"},     {EsKey::ModelH, "model h"},
    {EsKey::ModelRo, "model ro"},  {EsKey::ModelIp, "model ip"}, {EsKey::Name, "name"}, {EsKey::Distance, "distance"},
    {EsKey::Altitude, "altitude"}, {EsKey::Array, "array"}};

const char* keyText(EsKey k) {
    for (const EsKeyText& t : kEsArrayKeys)
        if (t.key == k) return t.text;
    for (const EsKeyText& t : kEsPointKeys)
        if (t.key == k) return t.text;
    return "";
}

// One key of a line: where its own text stands, and the text whose values it takes.
struct EsKeyUse {
    EsKey key;
    size_t at = 0, end = 0;
    size_t from = 0, to = 0;
    bool ofPoint = false;  // "Point name", "name of point": the point's own quantity
};

// What one line gives, key by key in the order of the line.
struct EsLineValues {
    struct List {
        EsKey key;
        std::vector<ListItem> items;
    };
    bool startsArray = false, startsPoint = false;
    std::vector<EsKey> ofPoint;  // the keys "point" qualifies ("Point name =", "Name of point =")
    std::optional<bool> symmetric;
    std::vector<List> lists;
    std::optional<std::string> name;
    std::optional<double> nameDistance, distance, altitude, array;
};

bool esWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool esBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

struct EsRun {
    size_t at, end;
};
// The words of a lower-cased line for finding its keys: runs of letters, digits, '_' and the
// bytes of other scripts.
std::vector<EsRun> esRuns(std::string_view lower) {
    std::vector<EsRun> runs;
    for (size_t i = 0; i < lower.size();) {
        if (!esWordChar(lower[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < lower.size() && esWordChar(lower[j])) ++j;
        runs.push_back({i, j});
        i = j;
    }
    return runs;
}

bool onlyBlanks(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return esBlank(c); });
}

// The first ':' outside brackets, or npos; one between two digits ("10:30", "1:2") is none.
size_t colonOutsideBrackets(std::string_view text) {
    auto digit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '[')
            ++depth;
        else if ((c == ')' || c == ']') && depth > 0)
            --depth;
        else if (c == ':' && depth == 0 && !(i > 0 && digit(i - 1) && digit(i + 1)))
            return i;
    }
    return std::string_view::npos;
}

// The plain reading's keys: every key whose text the line contains, at its first place; each takes
// the whole line. "ip" is no key on a line containing "mode".
std::vector<EsKeyUse> plainKeys(std::string_view lower, bool arraySection) {
    std::vector<EsKeyUse> keys;
    for (const EsKeyText& t :
         arraySection ? std::span<const EsKeyText>(kEsArrayKeys) : std::span<const EsKeyText>(kEsPointKeys)) {
        const size_t at = lower.find(t.text);
        if (at == std::string_view::npos) continue;
        if (t.key == EsKey::Ip && contains(lower, "mode")) continue;
        keys.push_back({t.key, at, at + std::string_view(t.text).size(), 0, lower.size()});
    }
    return keys;
}

// WholeWords: the keys the line holds as whole words, every place of each, in the order of the line.
std::vector<EsKeyUse> wholeWordKeys(std::string_view lower, bool arraySection) {
    const std::vector<EsRun> runs = esRuns(lower);
    std::vector<EsKeyUse> keys;
    auto letters = [](std::string_view t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    };
    auto digits = [](std::string_view t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    for (const EsKeyText& t :
         arraySection ? std::span<const EsKeyText>(kEsArrayKeys) : std::span<const EsKeyText>(kEsPointKeys)) {
        std::string_view text = t.text;
        const bool bracket = text.front() == '[';
        if (bracket) text.remove_prefix(1);
        // The key's words: "model h" is two.
        std::string_view words[2];
        size_t wordCount = 0;
        for (size_t space = text.find(' '); wordCount < 2; space = text.find(' ')) {
            words[wordCount++] = text.substr(0, space);
            if (space == std::string_view::npos) break;
            text.remove_prefix(space + 1);
        }
        const std::span<const std::string_view> keyWords(words, wordCount);
        for (size_t r = 0; r + keyWords.size() <= runs.size(); ++r) {
            bool match = true;
            for (size_t w = 0; w < keyWords.size() && match; ++w) {
                const std::string_view run = lower.substr(runs[r + w].at, runs[r + w].end - runs[r + w].at);
                if (w > 0 && !onlyBlanks(lower.substr(runs[r + w - 1].end, runs[r + w].at - runs[r + w - 1].end)))
                    match = false;
                else if (t.key == EsKey::Symmetric)
                    match = run.starts_with(keyWords[w]) && letters(run.substr(keyWords[w].size()));
                else if (t.key == EsKey::Point || t.key == EsKey::ArrayStart)
                    match = run.starts_with(keyWords[w]) && digits(run.substr(keyWords[w].size()));
                else
                    match = run == keyWords[w];
            }
            if (!match) continue;
            size_t at = runs[r].at;
            if (bracket) {
                if (at == 0 || lower[at - 1] != '[') continue;
                --at;
            }
            keys.push_back({t.key, at, runs[r + keyWords.size() - 1].end, 0, lower.size()});
        }
    }
    // "ip" inside "model ip" is that key's word.
    if (contains(lower, "mode")) std::erase_if(keys, [](const EsKeyUse& k) { return k.key == EsKey::Ip; });
    std::sort(keys.begin(), keys.end(), [](const EsKeyUse& a, const EsKeyUse& b) { return a.at < b.at; });
    return keys;
}

// The word of the line right after `end` (blanks between); empty where none stands there.
EsRun runAfter(std::string_view lower, size_t end) {
    size_t i = end;
    while (i < lower.size() && esBlank(lower[i])) ++i;
    size_t j = i;
    while (j < lower.size() && esWordChar(lower[j])) ++j;
    return {i, j};
}
std::string_view runText(std::string_view lower, EsRun r) { return lower.substr(r.at, r.end - r.at); }

// AnotherThing: the words after "of" that name the point itself ("name of point", "altitude of
// the station").
bool namesThePoint(std::string_view word) {
    for (std::string_view w : {"point", "station", "sounding", "ves", "site", "picket", "pk"})
        if (word == w) return true;
    return false;
}

// A key that takes one value (or a name): such keys may stand listed before one "=".
bool takesOneValue(EsKey k) {
    return k == EsKey::Name || k == EsKey::Distance || k == EsKey::Altitude || k == EsKey::Array;
}

// What may stand between keys listed before one "=": blanks, ',', '/', '&' and "and".
bool onlyListing(std::string_view text) {
    for (const EsRun& r : esRuns(text))
        if (runText(text, r) != "and") return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return esBlank(c) || c == ',' || c == '/' || c == '&' || esWordChar(c); });
}

// The word of the line right before `at` (blanks between), or "".
std::string_view runBefore(std::string_view lower, size_t at) {
    size_t j = at;
    while (j > 0 && esBlank(lower[j - 1])) --j;
    size_t i = j;
    while (i > 0 && esWordChar(lower[i - 1])) --i;
    return lower.substr(i, j - i);
}

// AnotherThing: the words before "name" that name something other than the point.
bool namesAnotherThing(std::string_view word) {
    for (std::string_view w : {"instrument", "device", "meter", "operator", "observer", "company", "client", "project",
                               "file", "line", "profile", "survey", "area", "object", "customer", "author"})
        if (word == w) return true;
    return false;
}

// The place in [from, to) where a key's values start: after its "=" or ":" (outside brackets),
// everything before it qualifying the key ("abscissa 1/2AB =", "data rho1 ="); on a key without
// one, at its first word that holds a digit or stands in for a missing value, groups in brackets
// and the names of a spacing ("ab/2") being qualifiers; `to` when there is none.
size_t valueStart(std::string_view lower, size_t from, size_t to) {
    const std::string_view text = lower.substr(from, to - from);
    const size_t mark = std::min(text.find('='), colonOutsideBrackets(text));
    if (mark != std::string_view::npos) return from + mark + 1;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    int depth = 0;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (esBlank(c) || c == ',' || c == ';') {
            ++i;
            continue;
        }
        size_t end = i;
        bool holdsDigit = false;
        const int depthAtStart = depth;
        while (end < text.size() && !esBlank(text[end]) &&
               ((text[end] != ',' && text[end] != ';') || depth > 0)) {
            const char d = text[end];
            if (d == '(' || d == '[')
                ++depth;
            else if ((d == ')' || d == ']') && depth > 0)
                --depth;
            holdsDigit = holdsDigit || digit(d);
            ++end;
        }
        std::string word(text.substr(i, end - i));
        while (!word.empty() && (word.back() == ')' || word.back() == ']')) word.pop_back();
        const bool spacingName = word == "ab/2" || word == "mn/2" || word == "c1c2" || word == "p1p2";
        const bool value = depthAtStart == 0 && word.find_first_of("([") != 0 &&
                           ((holdsDigit && !spacingName) || word == "yes" || word == "no" ||
                            SortListWord(word).sort == ListWordSort::Missing);
        if (value) return from + i;
        i = end;
    }
    return to;
}

// PerMille: whether the qualifiers of a chargeability key name per-mille units.
bool namesPerMille(std::string_view qualifiers) {
    for (std::string_view unit : {"mrad", "mv/v", "\xE2\x80\xB0", "permille", "promille"}) {
        for (size_t at = qualifiers.find(unit); at != std::string_view::npos; at = qualifiers.find(unit, at + 1)) {
            const size_t end = at + unit.size();
            const bool before = at == 0 || !esWordChar(qualifiers[at - 1]) || unit.front() == '\xE2';
            const bool after = end >= qualifiers.size() || !esWordChar(qualifiers[end]) || unit.front() == '\xE2';
            if (before && after) return true;
        }
    }
    return false;
}

// Whether the ',' at `i` separates the fields of a list: a blank, another ',' or the text's end
// after it, or a blank before it ("100, , 300", "100 ,300"); "1040,5" keeps its decimal comma.
bool separatingComma(std::string_view text, size_t i) {
    const bool blankBefore = i > 0 && esBlank(text[i - 1]);
    const bool endAfter = i + 1 >= text.size() || esBlank(text[i + 1]) || text[i + 1] == ',' || text[i + 1] == ';';
    return blankBefore || endAfter;
}

// The fields of a list: the text split at ';' and at separating commas, each field with where it
// starts and ends.
std::vector<std::pair<size_t, size_t>> listFields(std::string_view text) {
    std::vector<std::pair<size_t, size_t>> fields;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == ';' || (text[i] == ',' && separatingComma(text, i))) {
            fields.emplace_back(start, i);
            start = i + 1;
        }
    fields.emplace_back(start, text.size());
    return fields;
}

// A stand-in in brackets ("(-)", "(*)", "(n/a)") is that stand-in.
std::string withBareStandIns(std::string_view field) {
    std::string out;
    for (const std::string& w : SplitListWords(field)) {
        std::string word = w;
        if (word.size() > 2 && word.front() == '(' && word.back() == ')') {
            const std::string inner = word.substr(1, word.size() - 2);
            if (SortListWord(inner).sort == ListWordSort::Missing) word = inner;
        }
        out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

// The items of a list as the file places them (ItemsInPlace, NumberForms): each item in its
// place; a field between two separators (';', or a ',' before a blank, another ',' or the end)
// that holds no item is no value there ("100; ; 300", "100, , 300"), a last empty field none; a
// stand-in in brackets is a stand-in. Nothing when the text holds no item.
std::optional<std::vector<ListItem>> esListEntries(const std::string& text) {
    const std::string rest = BlankChars(text, "=[]");
    const std::vector<std::pair<size_t, size_t>> fields = listFields(rest);
    std::vector<ListItem> out;
    bool anyItem = false;
    for (size_t f = 0; f < fields.size(); ++f) {
        const std::string_view field = std::string_view(rest).substr(fields[f].first, fields[f].second - fields[f].first);
        const std::vector<ListItem> v = ParseValueListItems(withBareStandIns(field), true);
        anyItem = anyItem || !v.empty();
        if (v.empty() && f + 1 < fields.size()) {
            std::string words;
            for (const std::string& w : SplitListWords(field)) words += (words.empty() ? "" : " ") + w;
            out.push_back(ListItem{NoValueMarker, words});
        }
        out.insert(out.end(), v.begin(), v.end());
    }
    if (!anyItem) return std::nullopt;
    return out;
}

// The plain reading's numbers of a text: ';', '=', '[' and ']' read as blanks, every word that is
// a number by the plain syntax, the others passed over.
std::vector<ListItem> plainNumbers(std::string_view text) {
    std::vector<ListItem> out;
    for (const std::string& w : ParseStringList(BlankChars(text, ";=[]"))) {
        double v;
        if (TryParseNumber(w, v)) out.push_back({v, w});
    }
    return out;
}

// The reading of one line. Without allowances it is the plain reading; with them, the plain
// reading changed by each allowance where its condition holds. firstPointLine: the line that
// ended the array section.
EsLineValues readEsLine(const std::string& raw, bool arraySection, bool firstPointLine, bool allowances) {
    const std::string lower = LowerAscii(raw);
    EsLineValues out;
    // The plain reading's keys; WholeWords finds them as whole words instead.
    std::vector<EsKeyUse> keys = allowances ? wholeWordKeys(lower, arraySection) : plainKeys(lower, arraySection);
    if (allowances) {
        // NoteLine
        const size_t eq = lower.find('=');
        const size_t mark = eq != std::string::npos ? eq : colonOutsideBrackets(lower);
        if (mark != std::string::npos &&
            std::none_of(keys.begin(), keys.end(), [&](const EsKeyUse& k) { return k.at < mark; }))
            keys.clear();
        // AnotherThing: a key followed by "to", or by "of" and a thing other than the point, is
        // another thing's quantity; "of" and the point ("name of point", "altitude of the
        // station") are the key's own words, the point's word no new point.
        for (size_t i = 0; i < keys.size();) {
            EsKeyUse& k = keys[i];
            bool another = k.key == EsKey::Name && namesAnotherThing(runBefore(lower, k.at));
            if (k.key != EsKey::Point && k.key != EsKey::ArrayStart) {
                const EsRun next = runAfter(lower, k.end);
                if (runText(lower, next) == "to") another = true;
                if (runText(lower, next) == "of") {
                    EsRun what = runAfter(lower, next.end);
                    if (runText(lower, what) == "the" || runText(lower, what) == "this") what = runAfter(lower, what.end);
                    const bool pointKey = i + 1 < keys.size() && keys[i + 1].key == EsKey::Point && keys[i + 1].at == what.at;
                    if (pointKey || namesThePoint(runText(lower, what))) {
                        k.end = pointKey ? keys[i + 1].end : what.end;
                        k.ofPoint = true;
                        if (pointKey) keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i + 1));
                    } else {
                        another = true;
                    }
                }
            }
            if (another)
                keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
        // PointQualifier: in the point section "point" right before another key is that key's word.
        if (!arraySection)
            for (size_t i = 0; i + 1 < keys.size(); ++i)
                if (keys[i].key == EsKey::Point && keys[i + 1].key != EsKey::Point &&
                    onlyBlanks(std::string_view(lower).substr(keys[i].end, keys[i + 1].at - keys[i].end))) {
                    keys[i + 1].at = keys[i].at;
                    keys[i + 1].ofPoint = true;
                    keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i));
                    --i;
                }
        // WholeName: the keys after a name are its words up to one after a ';' or ',' or before
        // its own '=' or ':'.
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].key != EsKey::Name) continue;
            size_t j = i + 1;
            while (j < keys.size()) {
                size_t b = keys[j].at;
                while (b > keys[i].end && esBlank(lower[b - 1])) --b;
                if (b > keys[i].end && (lower[b - 1] == ';' || lower[b - 1] == ',')) break;
                size_t e = keys[j].end;
                while (e < lower.size() && esBlank(lower[e])) ++e;
                if (e < lower.size() && (lower[e] == '=' || lower[e] == ':')) break;
                ++j;
            }
            keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i + 1),
                       keys.begin() + static_cast<std::ptrdiff_t>(j));
        }
        // NumbersAfterKey: each key takes the text after it up to the next key.
        for (size_t i = 0; i < keys.size(); ++i) {
            keys[i].from = keys[i].end;
            keys[i].to = i + 1 < keys.size() ? keys[i + 1].at : lower.size();
        }
        // NumbersAfterKey: keys of one value listed before one "=" or ":" ("distance, altitude =
        // 25, 120") take the items after it in their order, where there are as many.
        for (size_t i = 0; i < keys.size(); ++i) {
            size_t j = i;
            while (j + 1 < keys.size() && takesOneValue(keys[j].key) && takesOneValue(keys[j + 1].key) &&
                   onlyListing(std::string_view(lower).substr(keys[j].end, keys[j + 1].at - keys[j].end)))
                ++j;
            if (j == i) continue;
            const std::string_view last = std::string_view(lower).substr(keys[j].from, keys[j].to - keys[j].from);
            const size_t mark = std::min(last.find('='), colonOutsideBrackets(last));
            if (mark == std::string_view::npos) continue;
            const size_t base = keys[j].from + mark + 1;
            const std::string_view values = std::string_view(lower).substr(base, keys[j].to - base);
            std::vector<std::pair<size_t, size_t>> items = listFields(values);
            if (items.size() > 1 && onlyBlanks(values.substr(items.back().first))) items.pop_back();
            if (items.size() != j - i + 1) {
                // The words of the values, at blanks ("25 120").
                items.clear();
                for (size_t w = 0; w < values.size();) {
                    if (esBlank(values[w])) {
                        ++w;
                        continue;
                    }
                    size_t e = w;
                    while (e < values.size() && !esBlank(values[e])) ++e;
                    items.emplace_back(w, e);
                    w = e;
                }
            }
            if (items.size() != j - i + 1) continue;
            for (size_t m = 0; m < items.size(); ++m) {
                keys[i + m].from = base + items[m].first;
                keys[i + m].to = base + items[m].second;
            }
            i = j;
        }
    }
    if (arraySection &&
        std::any_of(keys.begin(), keys.end(), [](const EsKeyUse& k) { return k.key == EsKey::Point; })) {
        out.startsPoint = true;
        return out;
    }
    if (firstPointLine) {
        out.startsPoint = true;
        if (!allowances) return out;  // NumbersAfterKey: the first point line gives its other keys too
    }

    for (const EsKeyUse& k : keys) {
        if (k.ofPoint) out.ofPoint.push_back(k.key);
        // Where the key's values start: the plain reading takes the whole line.
        const size_t start = allowances ? valueStart(lower, k.from, k.to) : k.from;
        const std::string values = lower.substr(start, k.to - start);
        switch (k.key) {
            case EsKey::ArrayStart:
                out.startsArray = true;
                break;
            case EsKey::Point:
                out.startsPoint = true;
                break;
            case EsKey::Symmetric: {
                if (!allowances) {
                    out.symmetric = contains(lower, "yes");
                    break;
                }
                // SymmetryAnswered
                const std::string_view seg = std::string_view(lower).substr(k.end, k.to - k.end);
                for (const EsRun& r : esRuns(seg)) {
                    const std::string_view w = seg.substr(r.at, r.end - r.at);
                    if (w == "yes" || w == "no") {
                        out.symmetric = w == "yes";
                        break;
                    }
                }
                break;
            }
            case EsKey::Name: {
                if (!allowances) {
                    const arofstrM words = ParseStringList(BlankChars(raw, ";=[]"));
                    if (!words.empty()) out.name = words.back();
                    if (const std::vector<ListItem> n = plainNumbers(raw); !n.empty()) out.nameDistance = n[0].value;
                    break;
                }
                // WholeName: the text after the key's "=" or ":" (or after the key), as the file writes it.
                size_t from = k.from;
                const std::string_view seg = std::string_view(lower).substr(k.from, k.to - k.from);
                const size_t mark = std::min(seg.find('='), colonOutsideBrackets(seg));
                if (mark != std::string_view::npos) from = k.from + mark + 1;
                const std::string rawSeg = raw.substr(from, k.to - from);
                const std::string blanked = BlankChars(LowerAscii(rawSeg), ";=[]");
                std::string name = RawTextFromWord(rawSeg, blanked, 0);
                while (!name.empty() && (name.back() == ',' || name.back() == ';' || esBlank(name.back())))
                    name.pop_back();
                out.name = name;
                for (const std::string& word : ParseStringList(blanked)) {
                    double v;
                    if (!TryParseNumber(word, v)) continue;
                    if (std::isfinite(v)) out.nameDistance = v;
                    break;
                }
                break;
            }
            case EsKey::Distance:
            case EsKey::Altitude:
            case EsKey::Array: {
                std::optional<double>& target = k.key == EsKey::Distance   ? out.distance
                                                : k.key == EsKey::Altitude ? out.altitude
                                                                           : out.array;
                if (!allowances) {
                    if (const std::vector<ListItem> n = plainNumbers(raw); !n.empty()) target = n[0].value;
                    break;
                }
                // NumberForms: the first item after the key, as the lists read their words.
                const arofdoubleM v = ParseValueListAfterKey(BlankChars(values, ";=[]"));
                if (!v.empty() && !IsMissing(v[0])) target = v[0];
                break;
            }
            default: {
                if (!allowances) {
                    out.lists.push_back({k.key, plainNumbers(raw)});
                    break;
                }
                std::optional<std::vector<ListItem>> items =
                    esListEntries(raw.substr(start, k.to - start));  // ItemsInPlace
                if (!items) break;                                   // ListKept: a line of no number changes no list
                if ((k.key == EsKey::Ip || k.key == EsKey::ModelIp) &&
                    namesPerMille(std::string_view(lower).substr(k.from, start - k.from)))
                    for (ListItem& item : *items)
                        if (!IsMissing(item.value)) item.value /= 10.0;  // PerMille
                out.lists.push_back({k.key, std::move(*items)});
            }
        }
    }
    return out;
}

// The values of a list whose every item must be a number, or, at its first item that is none, the
// reason the file is refused, naming that item by its place and its text (UnplaceableListRefused).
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

// ListKept: a list of one value never replaces a list of several.
bool replacesList(const arofdoubleM& held, size_t given) { return !(given == 1 && held.size() > 1); }

// The file read by the plain reading, or with the allowances.
EsConversion readEs(const arofstrM& lines, bool allowances) {
    EsConversion out;
    using EsArray = EsArrayRead;
    std::vector<EsArray>& arrays = out.arraysRead;
    std::vector<EsPointRead>& points = out.pointsRead;

    size_t firstPoint = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        const EsLineValues l = readEsLine(lines[i], true, false, allowances);
        if (l.startsPoint) {
            firstPoint = i;
            break;
        }
        if (l.startsArray) arrays.emplace_back();
        if (arrays.empty()) continue;
        EsArray& a = arrays.back();
        // Every item of a layout list places the electrodes of its spacing: one that is not a
        // number places nothing, and the file is refused.
        for (const EsLineValues::List& list : l.lists) {
            arofdoubleM EsArray::*member = list.key == EsKey::A1m   ? &EsArray::a1m
                                           : list.key == EsKey::A1n ? &EsArray::a1n
                                           : list.key == EsKey::B1m ? &EsArray::b1m
                                           : list.key == EsKey::B1n ? &EsArray::b1n
                                                                    : &EsArray::abscissa;
            const std::optional<arofdoubleM> values =
                esNumberList(list.items, keyText(list.key), "array", arrays.size(), out.refusal);
            if (!values) return out;
            if (!allowances || replacesList(a.*member, values->size())) a.*member = *values;
        }
        if (l.symmetric) a.symmetric = *l.symmetric;
    }
    if (firstPoint == lines.size()) {
        out.refusal = "Error in data file: the file holds no point (no \"[Point]\" line).";
        return out;
    }
    // The keys the current point holds a value of.
    std::set<EsKey> held;
    for (size_t i = firstPoint; i < lines.size(); ++i) {
        const EsLineValues l = readEsLine(lines[i], false, i == firstPoint, allowances);
        // PointQualifier: "Point name = E2" starts the next point where the current one holds a
        // name already; a point that does not yet hold that key takes it.
        const bool nextPoint =
            std::any_of(l.ofPoint.begin(), l.ofPoint.end(), [&](EsKey k) { return held.count(k) > 0; });
        if (l.startsPoint || nextPoint) {
            points.push_back(EsPointRead{});
            points.back().distance = static_cast<double>(points.size() - 1);
            points.back().line = i + 1;
            held.clear();
        }
        EsPointRead& p = points.back();
        for (const EsLineValues::List& list : l.lists) {
            arofdoubleM EsPointRead::*member = list.key == EsKey::Data      ? &EsPointRead::data
                                               : list.key == EsKey::Ip      ? &EsPointRead::ip
                                               : list.key == EsKey::ModelH  ? &EsPointRead::modelH
                                               : list.key == EsKey::ModelRo ? &EsPointRead::modelRo
                                                                            : &EsPointRead::modelIp;
            arofdoubleM values;
            if (list.key == EsKey::Data || list.key == EsKey::Ip) {
                // The measured lists keep every item at its spacing.
                for (const ListItem& item : list.items) values.push_back(item.value);
            } else {
                // A model list whose item is not a number cannot give its layers.
                const std::optional<arofdoubleM> v =
                    esNumberList(list.items, keyText(list.key), "point", points.size(), out.refusal);
                if (!v) return out;
                values = *v;
            }
            if (!allowances || replacesList(p.*member, values.size())) p.*member = std::move(values);
            held.insert(list.key);
        }
        if (l.name) p.name = *l.name, held.insert(EsKey::Name);
        if (l.nameDistance) p.distance = *l.nameDistance, p.distanceGiven = true;
        if (l.distance) p.distance = *l.distance, p.distanceGiven = true, held.insert(EsKey::Distance);
        if (l.altitude) p.altitude = *l.altitude, p.altitudeGiven = true, held.insert(EsKey::Altitude);
        if (l.array) p.array = RoundToInt(*l.array), held.insert(EsKey::Array);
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
    for (const EsPointRead& p : points) {
        if (p.array < 1 || static_cast<size_t>(p.array) > arrays.size()) {
            // A point of an array the file does not define has no electrodes: it is left out,
            // and the open says so.
            if (!arrays.empty())
                out.notice += std::string(out.notice.empty() ? "" : "\n") + "Point " + ShownStationName(p.name) +
                              " (line " + std::to_string(p.line) + ") is left out: it names array " +
                              std::to_string(p.array) + ", which the file does not define.";
            continue;
        }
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
        out.refusal = arrays.empty()
                          ? std::string(
                                "Error in data file: the file defines no array (no \"[Array]\" line "
                                "before its points).")
                          : "Error in data file: no point names an array of the file (it defines " +
                                std::to_string(arrays.size()) + (arrays.size() == 1 ? " array)." : " arrays).");
        return out;
    }
    out.ok = true;
    return out;
}

// The values of a measured list at the spacings of the point's array.
size_t valuesAtSpacings(const arofdoubleM& list, const EsConversion& c, const EsPointRead& p) {
    const size_t places = c.arraysRead[static_cast<size_t>(p.array - 1)].a1m.size();
    size_t n = 0;
    for (size_t i = 0; i < list.size() && i < places; ++i) n += !IsMissing(list[i]);
    return n;
}

// For every point of a reading, whether it becomes a station: its array is defined and the ".ves"
// reading of its table keeps it. A table without a value gives no station, each other one a
// station in order; where the counts differ, each table is read on its own (the text from its
// "name: " line to the next one).
std::vector<bool> stationPoints(const EsConversion& c) {
    std::vector<bool> kept(c.pointsRead.size(), false);
    if (!c.ok) return kept;
    std::vector<size_t> written, withValue;
    for (size_t k = 0; k < c.pointsRead.size(); ++k) {
        const EsPointRead& p = c.pointsRead[k];
        if (p.array < 1 || static_cast<size_t>(p.array) > c.arraysRead.size()) continue;
        written.push_back(k);
        if (valuesAtSpacings(p.data, c, p) + valuesAtSpacings(p.ip, c, p) > 0) withValue.push_back(k);
    }
    const arofstrM lines = SplitTextLines(c.vesText);
    const VesConversion all = ConvertVesToNative(lines);
    if (all.stations.size() == withValue.size()) {
        for (size_t i = 0; i < withValue.size(); ++i) kept[withValue[i]] = all.stations[i].keptByNativeReader;
        return kept;
    }
    size_t line = 0;
    for (size_t k : written) {
        size_t end = line + 1;
        while (end < lines.size() && !lines[end].starts_with("name: ")) ++end;
        const VesConversion ves = ConvertVesToNative(arofstrM(lines.begin() + static_cast<std::ptrdiff_t>(line),
                                                              lines.begin() + static_cast<std::ptrdiff_t>(std::min(end, lines.size()))));
        kept[k] = ves.ok && !ves.stations.empty() && ves.stations.front().keptByNativeReader;
        line = end;
    }
    return kept;
}

// The values of a point's model that reach its station: the layers' resistivities, and the
// thicknesses and chargeabilities of those layers.
size_t modelValues(const EsPointRead& p) {
    const size_t layers = p.modelRo.size();
    if (layers == 0) return 0;
    return layers + std::min(p.modelH.size(), layers - 1) + std::min(p.modelIp.size(), layers);
}

// Whether the allowances' reading holds the plain one: every point the plain reading makes a
// station lies in a station of the allowances' reading (the point that holds the line where the
// plain one starts). Each such station holds at least the values of the plain stations in it, kind
// by kind (resistivity and chargeability at the spacings, the model's values), a distance and an
// altitude where one of them has them, and a name where one has a name; two named plain stations
// in one are two points merged. (The plain reading starts a point on every line holding "point",
// so it may split one point of the file in two: "Altitude of point = 120" after its data.)
bool holdsThePlainReading(const EsConversion& read, const EsConversion& plain) {
    const std::vector<bool> plainKept = stationPoints(plain);
    if (std::none_of(plainKept.begin(), plainKept.end(), [](bool k) { return k; })) return true;
    if (!read.ok || read.pointsRead.empty()) return false;
    const std::vector<bool> kept = stationPoints(read);
    struct Held {
        size_t points = 0, data = 0, ip = 0, model = 0, names = 0;
        bool distance = false, altitude = false;
    };
    std::vector<Held> held(read.pointsRead.size());
    for (size_t k = 0; k < plain.pointsRead.size(); ++k) {
        if (!plainKept[k]) continue;
        const EsPointRead& p = plain.pointsRead[k];
        size_t a = 0;
        while (a + 1 < read.pointsRead.size() && read.pointsRead[a + 1].line <= p.line) ++a;
        if (!kept[a]) return false;
        Held& h = held[a];
        ++h.points;
        h.data += valuesAtSpacings(p.data, plain, p);
        h.ip += valuesAtSpacings(p.ip, plain, p);
        h.model += modelValues(p);
        h.names += !p.name.empty();
        h.distance = h.distance || p.distanceGiven;
        h.altitude = h.altitude || p.altitudeGiven;
    }
    for (size_t a = 0; a < read.pointsRead.size(); ++a) {
        const EsPointRead& r = read.pointsRead[a];
        const Held& h = held[a];
        if (h.points == 0) continue;
        if (h.names > 1 || (h.names == 1 && r.name.empty())) return false;
        if (valuesAtSpacings(r.data, read, r) < h.data || valuesAtSpacings(r.ip, read, r) < h.ip ||
            modelValues(r) < h.model || (h.distance && !r.distanceGiven) || (h.altitude && !r.altitudeGiven))
            return false;
    }
    return true;
}

}  // namespace

EsConversion ConvertEsToVes(const arofstrM& lines, bool plainReading) {
    EsConversion plain = readEs(lines, false);
    if (plainReading) return plain;
    EsConversion read = readEs(lines, true);
    return holdsThePlainReading(read, plain) ? read : plain;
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

namespace {

// Whether a word names a sounding or a line, as the first word of a tag ("Line", "Profile", "VES",
// "Station", "Point", "Sounding", "PK", "No.", "№", "#", "ВЭЗ", "ПК"; any case of the Latin letters,
// a ':' after it allowed).
bool isTagWord(std::string word) {
    if (!word.empty() && word.back() == ':') word.pop_back();
    const std::string l = LowerAscii(word);
    for (const char* w : {"line", "profile", "ves", "station", "point", "pk", "no.", "no", "\xE2\x84\x96", "#",
                          "sounding", "\xD0\xB2\xD1\x8D\xD0\xB7", "\xD0\x92\xD0\xAD\xD0\x97", "\xD0\xBF\xD0\xBA",
                          "\xD0\x9F\xD0\x9A"})
        if (l == w) return true;
    return false;
}

// Whether a word is a tag word with its number glued to it ("PK1", "VES12", "#5", "№5", "No.3").
bool isGluedTag(const std::string& word) {
    const size_t digits = word.find_first_of("0123456789");
    if (digits == 0 || digits == std::string::npos) return false;
    if (word.find_first_not_of("0123456789", digits) != std::string::npos) return false;
    return isTagWord(word.substr(0, digits));
}

// Line 4 without its tag, where it begins with one: a word that names a sounding or a line and its
// number ("Line 2", "VES 1", "Station 1", "PK1", "No. 3", "№ 5"), followed by three numbers as the
// lists read them ("Station 1 412000 6102000 −15", "Line 2 412000m 6102000 150", "Line 2 1100E
// 2100N 150", digits grouped by no-break spaces). Any other line stands as it is: a fourth number
// after the coordinates ("GPS 412000 6102000 150 0.8", "Easting 412000 Northing 6102000 Elevation
// 150 HDOP 1.2") is no tag.
std::string withoutTag(const std::string& line) {
    const arofstrM words = SplitListWords(line);
    if (words.empty()) return line;
    size_t tagWords = 0;
    if (isGluedTag(words[0])) tagWords = 1;
    else if (words.size() >= 2 && isTagWord(words[0]) && SortListWord(words[1]).sort == ListWordSort::Value)
        tagWords = 2;
    if (tagWords == 0) return line;
    size_t at = 0;
    for (size_t k = 0; k < tagWords; ++k) {
        at = line.find(words[k], at);
        if (at == std::string::npos) return line;
        at += words[k].size();
    }
    const std::string rest = line.substr(at);
    double x, y, z;
    return ReadCoordinateTriple(rest, x, y, z) ? rest : line;
}

struct AmpReading {
    TextConversion conversion;
    bool coordinates = false;  // line 4 gave x, y and z
};

// One reading of an ".amp" file: the plain reading (plain), or the reading with the allowances.
AmpReading convertAmp(const arofstrM& lines, bool plain) {
    AmpReading reading;
    TextConversion& out = reading.conversion;
    TextLineCursor in(lines);
    in.next(), in.next(), in.next();
    double x = 0, y = 0, z = 0;
    // Line 4: when it holds three numbers, they are x, y and z. With the allowances, whatever
    // labels and units stand between them ("X (m): 1000.5 Y (m): 2000 Z (m): 150 m.", "412000 mE
    // 6102000 mN 150 m"); a number with a hemisphere letter is a coordinate only as one of a pair,
    // the east one x and the north one y ("6102000N 412000E 150"), and alone a zone ("37N 412000
    // 6102000" holds two); a tag before them names the sounding (withoutTag).
    const std::string line4 = in.next();
    if (plain) {
        const arofdoubleM v = ParseDoubleList(line4);
        if (v.size() >= 3) x = v[0], y = v[1], z = v[2], reading.coordinates = true;
    } else if (double cx = 0, cy = 0, cz = 0; ReadCoordinateTriple(withoutTag(line4), cx, cy, cz)) {
        x = cx, y = cy, z = cz, reading.coordinates = true;
    }
    in.next(), in.next();
    auto refuse = [&](const std::string& why) {
        out.refusal = "Error in data file: " + why;
        return reading;
    };
    if (!contains(LowerAscii(in.next()), "sounding")) return refuse("line 7 does not say \"Sounding\".");
    int kind = -1;
    {
        // The first four numbers of the line, each in its place (the first one names the array; a
        // label such as "Array code:" is no item).
        const arofdoubleM v = plain ? ParseDoubleList(in.next()) : ParseValueList(in.next());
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
        const arofstrM w = plain ? ParseStringList(in.next()) : SplitListWords(in.next());
        if (w.size() < hw.size()) continue;
        auto word = [&](int col) { return col >= 0 ? w[static_cast<size_t>(col)] : std::string("*"); };
        if (!indexNotation) {
            // Each position as its number or "*", in its column.
            for (int col : {ax, bx, mx, nx}) t += (plain ? word(col) : wholeValue(ListWordValue(word(col)))) + " ";
        } else {
            auto num = [&](int col) {
                if (col < 0) return NoValueMarker;
                const std::string& v = w[static_cast<size_t>(col)];
                return plain ? TextToFloatChecked(v, true, 0, 0) : ListWordValue(v);
            };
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
    return reading;
}

// What a ".amp" reading holds: its values of each kind over the file's one station, and whether
// it has coordinates.
VesHolding ampHolding(const AmpReading& r) {
    VesHolding h;
    if (r.coordinates) h.xLine = h.yLine = h.zLine = 1;  // the "XYZ" line of the table written
    const VesConversion v = ConvertVesToNative(SplitTextLines(r.conversion.text));
    for (const VesHolding& s : v.holdings) {
        h.rhoLines.insert(h.rhoLines.end(), s.rhoLines.begin(), s.rhoLines.end());
        h.etaLines.insert(h.etaLines.end(), s.etaLines.begin(), s.etaLines.end());
    }
    return h;
}

}  // namespace

TextConversion ConvertAmpToVes(const arofstrM& lines, bool plainReading) {
    if (plainReading) return convertAmp(lines, true).conversion;
    AmpReading read = convertAmp(lines, false);
    AmpReading plain = convertAmp(lines, true);
    if (!plain.conversion.ok) return read.conversion;
    if (!read.conversion.ok) return plain.conversion;
    // The allowances' reading stands only where it holds all the plain reading holds. Where the two
    // differ only in their coordinates (line 2 of the table written), those decide.
    arofstrM r = SplitTextLines(read.conversion.text), p = SplitTextLines(plain.conversion.text);
    if (r.size() == p.size() && r.size() > 1) {
        r[1].clear(), p[1].clear();
        if (r == p) return read.coordinates || !plain.coordinates ? read.conversion : plain.conversion;
    }
    if (VesHoldsAtLeast({ampHolding(plain)}, {ampHolding(read)})) return read.conversion;
    return plain.conversion;
}

}  // namespace quor
