#include <algorithm>
#include <cctype>
#include <string>

#include "core/files/foreign_readers.h"
#include "core/files/foreign_text.h"
#include "core/numerics/numtext.h"
#include "core/project/startmodel.h"

namespace quor {

namespace {

// Layer counts beyond this are taken as a damaged model file.
constexpr int kMaxFileModelLayers = 10000;

arofdoubleM cutOrPad(arofdoubleM values, size_t n) {
    values.resize(n, 0.0);
    return values;
}

bool holdsDigitWord(std::string_view word) {
    return std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number sign written on its digits: "#5", "№5" (no value, a station's or line's number).
bool numberSignOnDigits(std::string_view word) {
    std::string_view digits;
    if (word.starts_with("#")) digits = word.substr(1);
    else if (word.starts_with("\xE2\x84\x96")) digits = word.substr(3);
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A ".dpr" line of positions or elevations.
struct DprLine {
    bool row = false;             // the row of every station
    arofdoubleM values;           // a row: one per station
    std::vector<ReadAllowance> why;  // a row: per station, the allowance its value was read under
    double value = NoValueMarker;  // one per line: the line's value
    bool hasValue = false;
    ReadAllowance valueWhy = ReadAllowance::None;
};

// A spreadsheet's error word ("#DIV/0!", "#REF!", "#NUM!", "#NAME?", "#NULL!"): '#', a letter,
// and '!' or '?' at its end.
bool spreadsheetErrorWord(std::string_view w) {
    return w.size() >= 3 && w[0] == '#' && std::isalpha(static_cast<unsigned char>(w[1])) &&
           (w.back() == '!' || w.back() == '?');
}

// A word of a ".dpr" line that stands for a station's missing value: a stand-in ("*", "n.d.",
// "#N/A"), a spreadsheet's error word, "(-)", or a lone "M" (the mark of a missing reading).
bool dprStandIn(const RowWord& w) {
    std::string_view t = w.text;
    if (w.ownSeparator) t.remove_suffix(1);
    return w.standIn || t == "(-)" || t == "M" || t == "\xD0\x9C" || spreadsheetErrorWord(t);
}

// The end of a line's tag: its labels and units, then words with a digit that may be a tag
// ("PK1", "#1", "1.2k") and signs with their number ("# 1", "PK 2", "No. 3"); 0 when it has none.
size_t numberedTagEnd(const std::vector<RowWord>& words) {
    size_t i = 0;
    while (i < words.size() && (words[i].label || words[i].unit)) ++i;
    const size_t from = i;
    for (;;) {
        if (i < words.size() && words[i].tag && holdsDigitWord(words[i].text) && !dprStandIn(words[i])) ++i;
        else if (i + 1 < words.size() && words[i].sign && words[i + 1].number) i += 2;
        else break;
    }
    // A tag stands before a number or a stand-in: a line of tags alone ("PK0 PK25 PK50") has none.
    const bool numberAfter = std::any_of(words.begin() + static_cast<std::ptrdiff_t>(i), words.end(),
                                         [](const RowWord& w) { return w.number || dprStandIn(w); });
    return i > from && numberAfter ? i : 0;
}

// Whether the line at `at` starts with a station's number and the lines after it, as many as
// there are further stations, start so too ("#1 0" then "#2 25"; "PK 1 0" then "PK 2 25").
bool numberedLines(const arofstrM& lines, size_t at, size_t count) {
    if (at >= lines.size() || count < 2 || numberedTagEnd(RowWordsOf(lines[at])) == 0) return false;
    for (size_t j = 1; j < count; ++j) {
        if (at + j >= lines.size()) return j > 1;
        if (numberedTagEnd(RowWordsOf(lines[at + j])) == 0) return false;
    }
    return true;
}

// The letters of a tag or label with its number and its ':' left out ("PK1:" and "PK12" are "pk").
std::string tagFamily(std::string_view w) {
    std::string out;
    for (char c : w) {
        if ((c >= '0' && c <= '9') || c == ':' || c == '=') continue;
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

// A line of fewer numbers than stations read as their row by places (PlacesInRow), after its tag
// (the words before `from`). Every number, stand-in and other word takes a place, except:
// - a unit ("m", "asl"), a label before the first value, a lone separator that closes the field of
//   the value before it ("0 , 25"), and the words of a tag that stands before every value of the
//   row ("PK1 0 PK2 25", "PK1: 0 PK2: 25") or a word repeated after the values ("0 ft 25 ft",
//   "0 m. 25 m."): these take no place;
// - a lone separator after a closed field ("0 m, , 50") or after the words before the first value
//   ("x , 25") is an empty field: no value in its place;
// - a label, bracket group or comment mark after the first value, and any word once the row holds
//   its places, starts a note: neither it nor what follows takes a place;
// - words after the last number, stand-in or word with a digit are a note ("0 west end").
// While the places are more than the stations, the words at the row's start that are no value
// take no place ("x 0 25 50 *" of four). The line is a row only where the places are then as many
// as the stations, no number falls past them, and the numbers outnumber the plain words among
// them that do not stand right after a number ("Station A 0" is one value behind a label, while
// "100 m. * *" is a row).
bool dprRowByPlaces(const std::vector<RowWord>& words, size_t from, size_t count, arofdoubleM& values,
                    std::vector<std::string>& texts) {
    enum Kind { NoPlace, Value, Missing, Word, Note };
    const size_t n = words.size();
    std::vector<Kind> kind(n, NoPlace);
    bool valueSeen = false;
    for (size_t i = from; i < n; ++i) {
        const RowWord& w = words[i];
        if (w.number) kind[i] = Value;
        else if (dprStandIn(w)) kind[i] = Missing;
        else if (w.unit || w.separator) kind[i] = NoPlace;
        else if (w.commentMark || w.label || w.group) kind[i] = valueSeen ? Note : NoPlace;
        else kind[i] = Word;
        valueSeen = valueSeen || kind[i] == Value || kind[i] == Missing;
    }
    auto valueAt = [&](size_t i) { return i < n && (kind[i] == Value || kind[i] == Missing); };
    // A tag before every value: words with letters before a digit ("PK1", "VES2") or labels
    // ("PK1:"), of one family, at least twice, each right before a value.
    std::vector<std::pair<std::string, std::vector<size_t>>> families;
    auto member = [&](const std::string& key, size_t i) {
        for (auto& f : families)
            if (f.first == key) return f.second.push_back(i);
        families.push_back({key, {i}});
    };
    // The line's own tag (before `from`) is of its family too.
    for (size_t i = 0; i < n; ++i) {
        const RowWord& w = words[i];
        const bool letterFirst = !w.text.empty() && !(w.text[0] >= '0' && w.text[0] <= '9');
        const bool other = !w.number && !dprStandIn(w);
        if (other && ((letterFirst && holdsDigitWord(w.text) && !w.label) || (w.label && !w.group)))
            member("tag " + tagFamily(w.text), i);
        else if (i >= from && kind[i] == Word && !holdsDigitWord(w.text))
            member("word " + w.text, i);
    }
    for (const auto& [key, at] : families) {
        if (at.size() < 2) continue;
        bool all = true;
        size_t afterNumber = 0;
        for (size_t i : at) {
            if (key[0] == 't') {
                all = all && valueAt(i + 1);
            } else {
                // Right after a value or a word of the row, never at its start or after itself.
                const bool after = i > from && (kind[i - 1] == Value || kind[i - 1] == Missing ||
                                                (kind[i - 1] == Word && words[i - 1].text != words[i].text));
                all = all && after;
                afterNumber += i > from && kind[i - 1] == Value;
            }
        }
        if (all && (key[0] == 't' || afterNumber >= 2))
            for (size_t i : at) kind[i] = NoPlace;
    }
    // The places, each with its word.
    struct Place {
        Kind kind;
        double value;
        bool digit;
        std::string text;
        bool afterNumber = false;  // right after a number: a word there may be its unit
    };
    std::vector<Place> places;
    bool open = false;  // the field of the last place has no separator of its own yet
    for (size_t i = from; i < n; ++i) {
        const RowWord& w = words[i];
        if (kind[i] == Note) break;
        if (w.separator) {
            if (!open) places.push_back({Missing, NoValueMarker, false, w.text, false});
            open = false;
            continue;
        }
        if (kind[i] == NoPlace) {
            if (w.ownSeparator) open = false;
            continue;
        }
        const bool leading = std::none_of(places.begin(), places.end(), [](const Place& p) { return p.kind != Word; });
        places.push_back({kind[i], kind[i] == Value ? w.sorted.value : NoValueMarker, holdsDigitWord(w.text), w.text,
                          i > from && kind[i - 1] == Value});
        // A word before the row's first value opens no field: a lone separator after it is an
        // empty one ("x , 25" is a label or a missing value, then an empty field).
        open = !w.ownSeparator && !(kind[i] == Word && leading);
    }
    // Words after the last value are a note; those at the start give way while the places are too many.
    auto valueish = [](const Place& p) { return p.kind != Word || p.digit; };
    while (!places.empty() && !valueish(places.back())) places.pop_back();
    size_t first = 0;
    while (places.size() - first > count && places[first].kind == Word) ++first;
    if (places.size() - first < count) return false;
    size_t numbers = 0, plainWords = 0;
    for (size_t k = first; k < places.size(); ++k) {
        if (k - first >= count) {
            if (places[k].kind == Value) return false;
            continue;
        }
        numbers += places[k].kind == Value;
        plainWords += places[k].kind == Word && !places[k].digit && !places[k].afterNumber;
    }
    if (plainWords > 0 && numbers <= plainWords) return false;
    values.clear();
    texts.clear();
    for (size_t k = 0; k < count; ++k) values.push_back(places[first + k].value), texts.push_back(places[first + k].text);
    return true;
}

// The line at `at`: the first line of a section of `count` stations, or (count 0) a further line
// of one value per line.
DprLine readDprLine(const arofstrM& lines, size_t at, size_t count) {
    using A = ReadAllowance;
    DprLine out;
    const std::string text = at < lines.size() ? lines[at] : std::string();
    const arofdoubleM own = ParseDoubleList(text);  // the own reading: the line's numbers
    const std::vector<RowWord> words = RowWordsOf(text);
    const bool numbered = numberedLines(lines, at, count);
    const size_t tagEnd = numberedTagEnd(words);
    if (count > 0 && !numbered) {
        // A line holding as many numbers as stations is their row, station k the k-th number;
        // read by its places, where they make a row, each station takes its own place.
        const bool ownRow = own.size() >= count;
        std::vector<std::string> texts;
        const bool byPlaces = dprRowByPlaces(words, tagEnd, count, out.values, texts);
        if (ownRow || byPlaces) {
            out.row = true;
            if (!byPlaces) out.values.assign(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(count));
            out.why.assign(count, ownRow ? A::None : A::PlacesInRow);
            // Where a row of the own reading reads otherwise by its places: the place's word is a
            // number of another spelling, or a word in a place before it moved the k-th number.
            for (size_t k = 0; ownRow && byPlaces && k < count; ++k) {
                if (out.values[k] == own[k] || (IsMissing(out.values[k]) && IsMissing(own[k]))) continue;
                double v;
                const bool otherSpelling = !IsMissing(out.values[k]) && !TryParseNumber(texts[k], v);
                out.why[k] = otherSpelling ? A::NumberSpelling : A::StationsInPlace;
            }
            return out;
        }
    }
    // One value per line: the first number after the line's tag (a tag of a word without a digit,
    // "x 25", too); a line of a sign and its number only ("No 5") gives that number.
    size_t i = tagEnd;
    while (i < words.size() && !dprStandIn(words[i]) &&
           (words[i].label || words[i].unit || (words[i].tag && !words[i].number))) {
        if (words[i].sign && i + 1 < words.size() && words[i + 1].number) ++i;
        ++i;
    }
    const size_t valueFrom = i;
    for (; i < words.size(); ++i)
        if (words[i].number && !words[i].group) {
            out.value = words[i].sorted.value;
            out.hasValue = true;
            break;
        }
    // A line whose value is a stand-in ("*", "# 1 *") says that the station has none.
    if (!out.hasValue && valueFrom < words.size() && dprStandIn(words[valueFrom])) {
        out.hasValue = true;
        out.valueWhy = A::StationsInPlace;
        return out;
    }
    if (!out.hasValue && !own.empty()) {
        out.value = own[0];
        out.hasValue = true;
    }
    if (numbered) {
        out.valueWhy = A::NumberedLines;
    } else if (out.hasValue && (own.empty() || out.value != own[0])) {
        // The own reading takes a number before it (the station's number after its sign), or
        // cannot read the value's spelling.
        bool numberBefore = false;
        for (size_t k = 0; k < i && k < words.size(); ++k)
            numberBefore = numberBefore || !IsMissing(TextToFloatChecked(words[k].text, false, 0.0, 0.0));
        out.valueWhy = numberBefore ? A::StationNumberBeforeValue : A::NumberSpelling;
    }
    return out;
}
}  // namespace

std::string ShownFileText(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) text.pop_back();
    if (text.size() > 60) {
        size_t cut = 57;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut) + "...";
    }
    return text;
}

std::string ShownStationName(const std::string& name) {
    const size_t from = name.find_first_not_of(" \t");
    if (from == std::string::npos || name.find_first_not_of(" \t\r", from) == std::string::npos) return "without a name";
    return "\"" + ShownFileText(name.substr(from)) + "\"";
}

const char* ReadAllowanceName(ReadAllowance allowance) {
    switch (allowance) {
        case ReadAllowance::None: return "none";
        case ReadAllowance::NumberSpelling: return "number spelling";
        case ReadAllowance::UnitAfterNumber: return "unit after a number";
        case ReadAllowance::SeparatorAfterNumber: return "separator after a number";
        case ReadAllowance::LabelBeforeValues: return "label before the values";
        case ReadAllowance::LeadingWords: return "leading words";
        case ReadAllowance::Note: return "note";
        case ReadAllowance::CaptionLines: return "caption lines";
        case ReadAllowance::PlacesInRow: return "places in a row";
        case ReadAllowance::StationsInPlace: return "stations in place";
        case ReadAllowance::NumberedLines: return "numbered lines";
        case ReadAllowance::StationNumberBeforeValue: return "station number before the value";
    }
    return "?";
}

namespace {

// The block's reading of one line: the allowances that take words out of place one at a time
// (units, separators, labels before the values, notes), given the places the block holds before
// it. The count rule (LeadingWords) needs the whole block and comes after.
struct BlockPlace {
    size_t word = 0;  // index into ValueBlockReading::words
    size_t line = 0;
    bool number = false, tag = false, sign = false;
    bool value = false;  // a number or a stand-in: a value the count rule keeps within the count
    bool field = false;  // an empty field of a comma list, which the count rule keeps within the count too
};

// Whether places[i] is a sign with its number right after it ("VES 3", "No. 4", "# 1"); with
// letterSign, a sign other than a lone "#" (which may be a stand-in before a value).
bool signWithNumberAt(const std::vector<BlockPlace>& places, size_t i, const ValueBlockReading& out, bool letterSign = false) {
    return places[i].sign && i + 1 < places.size() && places[i + 1].number &&
           out.words[places[i + 1].word].word == out.words[places[i].word].word + 1 &&
           (!letterSign || out.words[places[i].word].text != "#");
}

// gone: the places of the earlier lines that their tags give up.
void readBlockLine(const std::string& text, size_t line, size_t want, bool commentNotes, bool listEndsHere,
                   bool lineEndsAreFields, size_t gone, bool& blockStarted, ValueBlockReading& out,
                   std::vector<BlockPlace>& places) {
    using A = ReadAllowance;
    const size_t from = places.size();
    // The places that stay: a sign of letters with its number that leads the line, and the tags of
    // earlier lines that go, hold none.
    auto staying = [&] {
        size_t going = gone;
        for (size_t i = from; i < places.size() && signWithNumberAt(places, i, out, true); i += 2) going += 2;
        return places.size() - std::min(going, places.size());
    };
    const std::vector<RowWord> words = RowWordsOf(text);
    // The words as the own reading splits them (at blanks and tabs): where a no-break or thin space
    // parts or joins words ("412 000"), the list's words stand for them.
    const arofstrM own = ParseStringList(text);
    arofstrM split = SplitListWords(text);
    if (own.size() == split.size()) split = own;
    bool lineStarted = false, note = false;
    bool afterValue = false;      // the word before is a number or stand-in, or a unit that follows one
    bool afterBareValue = false;  // ... a value without a separator of its own (nor its unit)
    bool afterSign = false;       // the word before is a sign at the line's start ("VES" of "VES 1")
    bool fieldOpen = false;       // the word before ends with a separator: a field after it begins
    size_t fields = 0;            // the fields closed so far on the line
    bool listLine = true;         // every value so far carries its separator (or its unit does): a comma list
    for (size_t i = 0; i < words.size(); ++i) {
        const RowWord& w = words[i];
        const bool value = w.number || w.standIn;
        if (lineStarted && afterBareValue && !w.unit) listLine = false;
        // A label (not a key's "n=3") or a word in brackets after the line's values with one number
        // after it to the line's end or a comment is a note ("120 (retry) 2", "(-), note: 2 # rep"), whatever the
        // count. After a comma list's closing separator it stands in the list's last field
        // ("2427.5, (-),  note: 2" is three fields), after a row's it does not ("85.75 37.5; [rep] 2"
        // is two).
        const bool tailNote = lineStarted && (afterValue || fieldOpen) && w.label && !w.unit && !w.standIn &&
                              w.text.find('=') == std::string::npos &&
                              i + 2 <= words.size() && words[i + 1].number && !words[i + 1].ownSeparator &&
                              (i + 2 == words.size() || words[i + 2].commentMark);
        A why = A::None;
        if (note || tailNote || (commentNotes && blockStarted && w.commentMark)) why = A::Note;
        else if (w.unit && afterValue) why = A::UnitAfterNumber;
        else if (w.separator && afterBareValue) why = A::SeparatorAfterNumber;
        else if (lineStarted && places.size() >= want && !value && !w.separator) why = A::Note;
        else if ((w.label || w.unit) && !lineStarted) why = A::LabelBeforeValues;
        // A word without a digit right before such a label is the label's first word ("eta, %:",
        // "rho, Ohm.m:").
        else if (!lineStarted && !value && !w.separator && !w.sign && !w.commentMark && w.tag && !holdsDigitWord(w.text) &&
                 i + 1 < words.size() && words[i + 1].text.ends_with(':'))
            why = A::LabelBeforeValues;
        // A note or comment that begins a field of a comma list ("598, , ok" or "598, , # rep") stands
        // in that field's place: the field holds no value, and the note goes on after it. Right
        // past the count of a comma list it calls for the tag rule as an empty field does ("PK 2 ,
        // 2322, , 2178.5, 637.5,  see p. 12" of six); after one lone separator it does not ("x 110
        // 120 ; rep 2" of three keeps "x" in its place), nor further past the count. The count is
        // of the places earlier lines' leading words leave ("PK 2 891 m ; 1399 *" then "PK3 (-),
        // 1146 Ohm.m, 1758 m,  see p. 12" of seven).
        const bool noteField = why == A::Note && fieldOpen && (!tailNote || listLine);
        const bool countedNoteField = noteField && fields > 1 && places.size() - std::min(gone, places.size()) == want;
        note = why == A::Note;
        if (why == A::None) {
            afterValue = value;
            afterBareValue = value && !w.ownSeparator;
        } else if (why == A::UnitAfterNumber) {
            // A unit that carries its own separator ("100 m, , 120 m") closes its value's field; a
            // unit without one is its value's even after the value's own separator, and a lone
            // separator after it closes that field ("81; Ohm.m ; 50" is two values).
            afterBareValue = !w.ownSeparator;
        } else {
            afterValue = afterBareValue = false;
        }
        fieldOpen = (why == A::None && (w.separator || (value && w.ownSeparator))) ||
                    (why == A::UnitAfterNumber && w.ownSeparator) || why == A::SeparatorAfterNumber;
        fields += fieldOpen;
        const bool takesPlace = why == A::None || noteField;
        // A group in brackets that takes a place takes one per word, as the own reading has it.
        for (size_t k = w.firstWord; k <= w.lastWord; ++k) {
            BlockWord b;
            b.line = line;
            b.word = k;
            b.text = k < split.size() ? split[k] : w.text;
            b.place = takesPlace && (!noteField || k == w.firstWord);
            b.allowance = why;
            if (b.place) {
                b.value = w.number && !w.group && !noteField ? w.sorted.value : NoValueMarker;
                if (!IsMissing(b.value) && IsMissing(TextToFloatChecked(b.text, false, 0.0, 0.0)))
                    b.allowance = A::NumberSpelling;
                if (noteField) {
                    b.allowance = A::None;  // a word that is no number, in its place as the own reading has it
                    places.push_back({out.words.size(), line, false, false, false, false, countedNoteField});
                } else
                    places.push_back({out.words.size(), line, w.number && !w.group, w.tag && !w.group,
                                      w.sign && !w.group, value && !w.group, w.separator});
            }
            out.words.push_back(std::move(b));
        }
        // The number after a sign at the line's start is the sign's ("VES 1 rho: 100"): the
        // line's values have not started.
        const bool signsNumber = afterSign && w.number;
        afterSign = takesPlace && w.sign && !lineStarted;
        if (takesPlace && !w.tag && !signsNumber) lineStarted = blockStarted = true;
    }
    // SeparatorAfterNumber: a line that ends with a separator after a value, where the block holds
    // one place fewer than its count, ends with an empty field: no value in the last place
    // ("77, 18, 95.9, " of four). Where the block is shorter, or the block goes on to the next
    // line as the own reading reads it (listEndsHere false), the list goes on on the next line.
    // A line that starts with a tag and would fill the block without that field ends with it too:
    // past the count, it calls for the tag rule ("VES 3 10, 20, 30, 40, " of five). The places
    // counted are those that stay ("No. 4 47.75 , 56.25 5.25;" then "62, 32.25, #N/A" of six goes
    // on on the next line).
    const bool tagged = from < places.size() && places[from].tag;
    if (fieldOpen && want > 0 &&
        ((lineEndsAreFields && fields > 0) ||
         (listEndsHere && (staying() + 1 == want || (tagged && places.size() >= want))))) {
        BlockWord b;
        b.line = line;
        b.word = split.size();
        b.allowance = A::SeparatorAfterNumber;
        places.push_back({out.words.size(), line, false, false, false, false, true});
        out.words.push_back(std::move(b));
    } else if (fieldOpen && fields > 0) {
        ++out.openLineEnds;
    }
}

// LeadingWords: while a value of the block stands past the count, the tags at the start of its
// lines take no place, from the left, a sign together with its number; only where that brings
// every value within the count. The values are its numbers and its stand-ins ("PK1 85.9 12.9 145 *"
// of four; a sign's number that goes so, "VES 2 529 19.3 33.3 * *", is the station's number, which
// the comparison of readings counts as read). Kept up to date line by line, so that the block knows how
// many places it holds after the tags and reads on while it holds fewer than its count. The tags
// go in the order of the lines, so the tags taken for a value are the first of those taken for a
// later one: each line adds its tags and takes more only as far as its values need. The tags that
// made the block read on stay out of place: the line read on fills the block, and its values past
// the count are past the block's end as on any block's last line ("VES 8 25 0" then "120 #DIV/0!"
// of three is 25, 0, 120). A sign of letters with its number ("VES 3", "No. 4") is no value
// wherever it leads a line: it goes also while nothing falls past the count ("VES 1 100 110" then
// "120 130" of four) and after a tag of an earlier line that stays; so does a number sign on its
// digits ("#5") leading a line after the block's first, or the first where that line holds fewer
// places than the count. A lone "#" before a number may be a stand-in and goes only as the tags do.
class LeadingWordDrops {
public:
    explicit LeadingWordDrops(size_t want) : want_(want) {}

    // The places from `from` on are the last line's.
    void addLine(const std::vector<BlockPlace>& places, size_t from, const ValueBlockReading& out) {
        for (size_t i = from; i < places.size() && places[i].tag;) {
            const bool withNumber = signWithNumberAt(places, i, out);
            const size_t size = withNumber ? 2 : 1;
            // A lone separator after the sign's number (and its units) took no place, as after a
            // value; with the tag out of place it is an empty field ("PK 2 , 2885, 1405" has none
            // at the first).
            Tag tag{i, size};
            const std::string& word = out.words[places[i].word].text;
            tag.wordSign = (withNumber && word != "#") ||
                           (numberSignOnDigits(word) && (places[i].line > 0 || places.size() < want_));
            tag.leadsLine = i == from;
            if (withNumber) {
                // (past the units after the number: "No. 4 (Ohm.m) , 1996")
                size_t after = places[i + 1].word + 1;
                while (after < out.words.size() && out.words[after].allowance == ReadAllowance::UnitAfterNumber) ++after;
                if (after < out.words.size() && out.words[after].line == out.words[places[i + 1].word].line &&
                    out.words[after].allowance == ReadAllowance::SeparatorAfterNumber && !out.words[after].text.empty())
                    tag.separator = after;
            }
            tags_.push_back(tag);
            i += size;
            if (tag.separator != kNone) break;  // the field after it ends the line's leading words
        }
        for (size_t i = from; i < places.size(); ++i)
            if (places[i].value || places[i].field) lastValue_ = i, anyValue_ = true;
        out_.resize(tags_.size(), 0);
        // A tag that holds the last value itself (the number of "VES 3" on the last line) stays.
        auto holdsLastValue = [&](const Tag& tag) { return tag.first + tag.size > lastValue_; };
        auto take = [&](size_t t) {
            if (out_[t]) return;
            out_[t] = 1;
            dropped_ += tags_[t].size - (tags_[t].separator != kNone);
        };
        while (taken_ < tags_.size() && (past() || out_[taken_] || tags_[taken_].wordSign) && !holdsLastValue(tags_[taken_]))
            take(taken_++);
        // A sign of letters with its number that leads a line goes also after a tag of an earlier
        // line that stays ("PK3 33.25 22.75" then "VES 3 eta: , n.d.").
        for (size_t t = taken_; t < tags_.size(); ++t)
            if (tags_[t].wordSign && tags_[t].leadsLine && !holdsLastValue(tags_[t])) take(t);
    }
    // The places the block holds after the tags that go.
    size_t kept(size_t places) const { return places - (past() ? committedDropped_ : dropped_); }
    // The block reads on for the tags taken so far: they stay out of place.
    void commit() {
        if (past()) return;
        committedOut_ = out_;
        committedDropped_ = dropped_;
    }
    void apply(ValueBlockReading& out, std::vector<BlockPlace>& places) const {
        const std::vector<char>& going = past() ? committedOut_ : out_;
        if (std::find(going.begin(), going.end(), 1) == going.end()) return;
        std::vector<char> dropped(places.size(), 0);
        std::vector<size_t> fieldAfter(places.size(), kNone);  // the separator that is a field after a dropped tag
        for (size_t t = 0; t < going.size(); ++t) {
            if (!going[t]) continue;
            for (size_t k = 0; k < tags_[t].size; ++k) dropped[tags_[t].first + k] = 1;
            fieldAfter[tags_[t].first + tags_[t].size - 1] = tags_[t].separator;
        }
        std::vector<BlockPlace> kept;
        for (size_t i = 0; i < places.size(); ++i) {
            if (!dropped[i]) {
                kept.push_back(places[i]);
                continue;
            }
            BlockWord& b = out.words[places[i].word];
            b.place = false;
            b.value = NoValueMarker;
            b.allowance = ReadAllowance::LeadingWords;
            if (fieldAfter[i] != kNone) {
                BlockWord& field = out.words[fieldAfter[i]];
                field.place = true;
                field.value = NoValueMarker;
                field.allowance = ReadAllowance::None;
                kept.push_back({fieldAfter[i], field.line, false, false, false, false, true});
            }
        }
        places = std::move(kept);
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    struct Tag {
        size_t first = 0, size = 1;
        size_t separator = kNone;  // the word of a lone separator after the sign's number
        bool wordSign = false;     // a sign of letters with its number ("VES 3", "No. 4"): never a value
        bool leadsLine = false;    // the first place of its line
    };
    bool past() const { return anyValue_ && lastValue_ - dropped_ >= want_; }

    size_t want_;
    std::vector<Tag> tags_;
    std::vector<char> out_, committedOut_;  // for each tag, whether it takes no place
    size_t taken_ = 0;                      // the tags before it go (or stay) in order
    size_t dropped_ = 0, committedDropped_ = 0;
    size_t lastValue_ = 0;
    bool anyValue_ = false;
};

// The plain reading of a block: whole lines split at blanks and tabs until they hold `want` words
// (at least one line), each word a number or no value in its place, the first `want`.
ValueBlockReading plainBlock(size_t want, TextLineCursor& in) {
    ValueBlockReading out;
    while ((out.lines == 0 || out.ownWords < want) && !in.atEnd()) {
        const arofstrM words = ParseStringList(in.next());
        for (size_t k = 0; k < words.size(); ++k) {
            BlockWord b;
            b.line = out.lines;
            b.word = k;
            b.text = words[k];
            b.value = TextToFloatChecked(words[k], false, 0.0, 0.0);
            if (out.values.size() < want) out.values.push_back(b.value);
            out.words.push_back(std::move(b));
        }
        out.ownWords += words.size();
        ++out.lines;
    }
    return out;
}

// One reading of a block with allowances. lineEndsAreFields: a line that ends with a separator
// after a value ends with an empty field wherever it stands in the block ("2187, , " then
// "33, 62"; "1399, " then "1891, #DIV/0!"), not only in the block's last place. exact: the block
// holds its count of places and no value stands past it. held: the places it holds. endsOnName:
// its last line, after the first, holds nothing but a sign and its number.
ValueBlockReading readBlockWithAllowances(size_t want, TextLineCursor& in, BlockReading how, bool lineEndsAreFields,
                                          bool& exact, size_t& held, bool& endsOnName) {
    ValueBlockReading out;
    std::vector<BlockPlace> places;
    LeadingWordDrops leading(want);
    bool blockStarted = false;
    while ((out.lines == 0 || (how.plainEnds ? out.ownWords : leading.kept(places.size())) < want) && !in.atEnd()) {
        if (out.lines > 0 && out.ownWords >= want) out.readOn = true;
        leading.commit();
        const std::string text = in.next();
        out.ownWords += ParseStringList(text).size();
        const size_t from = places.size();
        readBlockLine(text, out.lines++, want, how.commentNotes, !how.plainEnds || out.ownWords >= want,
                      lineEndsAreFields, from - leading.kept(from), blockStarted, out, places);
        leading.addLine(places, from, out);
        // (a line of a sign and its number alone: the next station's name, "VES 2")
        endsOnName = out.lines > 1 && places.size() == from + 2 && signWithNumberAt(places, from, out, true);
    }
    leading.apply(out, places);
    for (size_t i = 0; i < places.size() && i < want; ++i) out.values.push_back(out.words[places[i].word].value);
    held = places.size();
    exact = places.size() >= want &&
            std::none_of(places.begin() + static_cast<std::ptrdiff_t>(std::min(want, places.size())), places.end(),
                         [](const BlockPlace& p) { return p.value; });
    return out;
}

}  // namespace

ValueBlockReading ReadValueBlockWords(int n, TextLineCursor& in, BlockReading how) {
    const size_t want = n > 0 ? static_cast<size_t>(n) : 0;
    if (!how.allowances) return plainBlock(want, in);
    TextLineCursor start = in;
    bool exact = false;
    size_t held = 0, otherHeld = 0;  // (the first reading's places are not compared)
    bool endsOnName = false, otherEndsOnName = false;
    ValueBlockReading out = readBlockWithAllowances(want, in, how, false, exact, held, endsOnName);
    if (exact && !out.readOn && out.openLineEnds == 0) return out;
    // SeparatorAfterNumber, on a line inside the block: with every line's closing separator after
    // a value an empty field, the block holds its count and no value past it, and either
    // - it holds its count on fewer lines, where the first reading reads on past the own reading's
    //   end, misses its count ("100 , 110 , 120 ," then "130 , 140 , 150" of seven) or fills it
    //   only with the next station's name ("№5 , 40.25, " then ", n.d., " then "VES 2" of six), or
    // - it reads the same lines, where the first reading misses its count ("(-), 20, " then "30"
    //   of four at the file's end) or the fields fill the count exactly, every field of the lines
    //   in a place ("PK3 , 52.5, " then "29 , 26 # 30.25" of seven, the tag then past the count).
    // Then those separators are empty fields.
    TextLineCursor other = start;
    bool otherExact = false;
    ValueBlockReading fields = readBlockWithAllowances(want, other, how, true, otherExact, otherHeld, otherEndsOnName);
    const bool firstMisses = !exact || out.readOn || endsOnName;
    if (otherExact && ((firstMisses && fields.lines < out.lines) ||
                       (fields.lines == out.lines && (!exact || otherHeld == want)))) {
        in = other;
        return fields;
    }
    return out;
}

arofdoubleM ReadValueBlock(int n, TextLineCursor& in, bool exactCount, BlockReading how, size_t* held,
                           size_t* tagNumbers) {
    const size_t want = n > 0 ? static_cast<size_t>(n) : 0;
    const ValueBlockReading block = ReadValueBlockWords(n, in, how);
    arofdoubleM values = block.values;
    if (held) *held = values.size();
    if (tagNumbers)
        *tagNumbers = static_cast<size_t>(std::count_if(block.words.begin(), block.words.end(), [](const BlockWord& b) {
            return b.allowance == ReadAllowance::LeadingWords && !IsMissing(TextToFloatChecked(b.text, false, 0.0, 0.0));
        }));
    // The exact-count form gives 0 for the values after the file's end; a place whose word the
    // lines hold (one an allowance took out of place) has none.
    if (exactCount) {
        const size_t inLines = std::min(want, std::max(block.ownWords, values.size()));
        values.resize(inLines, NoValueMarker);
        values.resize(want, 0.0);
        if (held) *held = inLines;
    }
    return values;
}

namespace {

// How a reading of a ".dpr" file took a section of positions or elevations.
enum class DprLayout { NotRead, Step, Row, OnePerLine };

// A reading of a ".dpr" file: per station its position and elevation, whether the file gave each
// (a number read, not the start value nor a stand-in), and how each section was laid out.
struct DprReading {
    arofdoubleM positions, elevations;
    std::vector<char> positionRead, elevationRead;
    DprLayout positionLayout = DprLayout::NotRead, elevationLayout = DprLayout::NotRead;
    PositionFileReading why;

    DprReading(const arofdoubleM& p, const arofdoubleM& e)
        : positions(p), elevations(e), positionRead(p.size(), 0), elevationRead(p.size(), 0) {
        why.position.assign(p.size(), ReadAllowance::None);
        why.elevation.assign(p.size(), ReadAllowance::None);
    }
    size_t valuesRead() const {
        return static_cast<size_t>(std::count(positionRead.begin(), positionRead.end(), 1) +
                                   std::count(elevationRead.begin(), elevationRead.end(), 1));
    }
};

// The file's plain reading: each mode, step and factor the first number of its line; a section
// line holding at least as many numbers as stations is their row, station k the k-th number; else
// one per line, the first number of each line.
DprReading plainPositionFile(const arofstrM& lines, const arofdoubleM& positions, const arofdoubleM& elevations) {
    DprReading out(positions, elevations);
    const size_t count = positions.size();
    TextLineCursor in(lines);
    auto section = [&](arofdoubleM& target, std::vector<char>& read, DprLayout& layout, double factor) {
        const arofdoubleM first = ParseDoubleList(in.next());
        if (first.size() >= count) {
            layout = DprLayout::Row;
            for (size_t k = 0; k < count; ++k) target[k] = first[k] * factor, read[k] = 1;
            return;
        }
        layout = DprLayout::OnePerLine;
        for (size_t k = 0; k < count; ++k) {
            if (k > 0 && in.atEnd()) break;
            const arofdoubleM line = k == 0 ? first : ParseDoubleList(in.next());
            if (!line.empty()) target[k] = line[0], read[k] = 1;
        }
    };
    const arofdoubleM modeLine = ParseDoubleList(in.next());
    const int mode = modeLine.empty() ? 0 : RoundToInt(modeLine[0]);
    if (mode == 1) {
        const arofdoubleM step = ParseDoubleList(in.next());
        if (!step.empty()) {
            out.positionLayout = DprLayout::Step;
            for (size_t k = 0; k < count; ++k) out.positions[k] = static_cast<double>(k + 1) * step[0], out.positionRead[k] = 1;
        }
    } else if (mode == -1) {
        section(out.positions, out.positionRead, out.positionLayout, 1.0);
    }
    in.next();  // ignored
    const arofdoubleM elevationMode = ParseDoubleList(in.next());
    if (elevationMode.empty() || RoundToInt(elevationMode[0]) != 1) return out;
    section(out.elevations, out.elevationRead, out.elevationLayout, elevationMode.size() >= 2 ? elevationMode[1] : 1.0);
    return out;
}

// The reading with the allowances.
DprReading allowancePositionFile(const arofstrM& dprLines, const arofdoubleM& positions, const arofdoubleM& elevations) {
    DprReading out(positions, elevations);
    TextLineCursor in(dprLines);
    const size_t count = positions.size();
    // The mode, step and factor lines keep their items in place as the rows do.
    auto firstOf = [](const arofdoubleM& v, double otherwise) { return v.empty() || IsMissing(v[0]) ? otherwise : v[0]; };
    const int mode = RoundToInt(firstOf(ParseValueList(in.next()), 0.0));
    // The values of a section (positions or elevations): the row of every station, or one per
    // line starting with the line at the cursor. factor: that of a row (the elevations' factor);
    // keepMissing: a value that is not a number replaces the start value (a position), else the
    // start value stays (an elevation stays 0).
    auto section = [&](arofdoubleM& target, std::vector<char>& read, DprLayout& layout, std::vector<ReadAllowance>& reasons,
                       double factor, bool keepMissing) {
        const DprLine first = readDprLine(dprLines, in.position(), count);
        in.next();
        auto take = [&](size_t k, double v) {
            if (IsMissing(v) && !keepMissing) return;
            target[k] = v;
            read[k] = !IsMissing(v);
        };
        if (first.row) {
            // Station k takes its place: one that is not a number ("*") is no value of its own
            // station and never gives its value to another.
            layout = DprLayout::Row;
            for (size_t k = 0; k < count; ++k) {
                const double v = k < first.values.size() ? first.values[k] : NoValueMarker;
                if (k < first.why.size()) reasons[k] = first.why[k];
                take(k, IsMissing(v) ? v : v * factor);
            }
            return;
        }
        layout = DprLayout::OnePerLine;
        for (size_t k = 0; k < count; ++k) {
            if (k > 0 && in.atEnd()) break;
            const DprLine line = k == 0 ? first : readDprLine(dprLines, in.position(), 0);
            if (k > 0) in.next();
            if (!line.hasValue) continue;
            take(k, line.value);
            // Lines numbered so are one per line where the own reading may take a row.
            reasons[k] = first.valueWhy == ReadAllowance::NumberedLines ? first.valueWhy : line.valueWhy;
        }
    };
    if (mode == 1) {
        const arofdoubleM step = ParseValueList(in.next());
        if (!step.empty() && !IsMissing(step[0])) {
            out.positionLayout = DprLayout::Step;
            for (size_t k = 0; k < count; ++k) out.positions[k] = static_cast<double>(k + 1) * step[0], out.positionRead[k] = 1;
        }
    } else if (mode == -1) {
        section(out.positions, out.positionRead, out.positionLayout, out.why.position, 1.0, true);
    }
    in.next();  // ignored
    const arofdoubleM modeLine = ParseValueList(in.next());
    if (RoundToInt(firstOf(modeLine, 0.0)) != 1) return out;
    const double factor = modeLine.size() >= 2 && !IsMissing(modeLine[1]) ? modeLine[1] : 1.0;
    section(out.elevations, out.elevationRead, out.elevationLayout, out.why.elevation, factor, false);
    return out;
}

// Whether the reading with the allowances holds at least what the plain reading holds. Where both
// lay every section out alike (a row, one per line, a step), station by station: each position
// and elevation the plain reading gives, the allowances' reading gives too, and never the value
// the plain reading gives another station where the plain reading gives one of its own. Where the
// two lay a section out otherwise, they read different lines as the file's sections and compare
// by what the whole file gives: at least as many positions and elevations.
bool holdsThePlainReading(const DprReading& with, const DprReading& plain) {
    if (with.positionLayout != plain.positionLayout || with.elevationLayout != plain.elevationLayout)
        return with.valuesRead() >= plain.valuesRead();
    auto holds = [](const arofdoubleM& w, const std::vector<char>& wRead, const arofdoubleM& p, const std::vector<char>& pRead) {
        for (size_t k = 0; k < p.size(); ++k) {
            if (!pRead[k]) continue;
            if (!wRead[k]) return false;
            if (w[k] == p[k]) continue;
            for (size_t j = 0; j < p.size(); ++j)
                if (j != k && pRead[j] && w[k] == p[j]) return false;
        }
        return true;
    };
    return holds(with.positions, with.positionRead, plain.positions, plain.positionRead) &&
           holds(with.elevations, with.elevationRead, plain.elevations, plain.elevationRead);
}

}  // namespace

void ApplyPositionFile(const arofstrM& dprLines, arofdoubleM& positions, arofdoubleM& elevations, PositionFileReading* why) {
    DprReading plain = plainPositionFile(dprLines, positions, elevations);
    DprReading with = allowancePositionFile(dprLines, positions, elevations);
    DprReading& taken = holdsThePlainReading(with, plain) ? with : plain;
    positions = std::move(taken.positions);
    elevations = std::move(taken.elevations);
    if (why) *why = std::move(taken.why);
}

std::vector<FileModel> ParseModelFile(const arofstrM& lines, bool dtgVariant, bool withChargeability,
                                      size_t stationCount) {
    TextLineCursor in(lines);
    in.next();
    in.next();
    const arofdoubleM countLine = ParseValueList(in.next());
    if (countLine.empty() || IsMissing(countLine[0])) return {};
    const int m = RoundToInt(countLine[0]);
    if (m < 1) return {};
    if (dtgVariant ? static_cast<size_t>(m) != stationCount : static_cast<size_t>(m) > stationCount) return {};
    std::vector<FileModel> models;
    for (int k = 0; k < m; ++k) {
        if (in.atEnd()) return {};
        FileModel model;
        // A position that does not read is no position: the model goes to its ordinal station.
        const arofdoubleM head = ParseValueList(in.next());
        if (!dtgVariant && !head.empty()) model.position = head[0];
        const arofdoubleM layerLine = ParseValueList(in.next());
        if (layerLine.empty() || IsMissing(layerLine[0])) return {};
        model.layers = RoundToInt(layerLine[0]);
        if (model.layers < 1 || model.layers > kMaxFileModelLayers) return {};
        const auto L = static_cast<size_t>(model.layers);
        // Item i of a list is the value of layer i: a list with an item that is not a number
        // cannot give its layers, and the file is ignored as a damaged one.
        bool damaged = false;
        auto layerValues = [&](size_t n) {
            arofdoubleM v = cutOrPad(ParseValueList(in.next()), n);
            damaged = damaged || std::any_of(v.begin(), v.end(), [](double x) { return IsMissing(x); });
            return v;
        };
        model.resistivities = layerValues(L);
        model.thicknesses = layerValues(L - 1);
        if (withChargeability) {
            model.hasChargeability = true;
            model.chargeabilities = layerValues(L);
        }
        if (damaged) return {};
        models.push_back(std::move(model));
    }
    return models;
}

void ApplyFileModel(StationData& station, const FileModel& model) {
    if (model.layers < 1) return;
    const auto L = static_cast<size_t>(model.layers);
    SetModelLayerCount(station, model.layers);
    station.params[0] = cutOrPad(model.resistivities, L);
    station.thickness = cutOrPad(model.thicknesses, L - 1);
    DepthsFromThicknesses(station);
    if (model.hasChargeability) station.params[1] = cutOrPad(model.chargeabilities, L);
}

}  // namespace quor
