#include <algorithm>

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

// A ".dpr" line of positions or elevations.
struct DprLine {
    bool row = false;             // the row of every station
    arofdoubleM values;           // a row: one per station (fewer when the line holds fewer places)
    std::vector<ReadAllowance> why;  // a row: per station, the allowance its value was read under
    double value = NoValueMarker;  // one per line: the line's value
    bool hasValue = false;
    ReadAllowance valueWhy = ReadAllowance::None;
};

// The end of a line's tag: its labels and units, then words with a digit that may be a tag
// ("PK1", "#1", "1.2k") and signs with their number ("# 1", "PK 2", "No. 3"); 0 when it has none.
size_t numberedTagEnd(const std::vector<RowWord>& words) {
    size_t i = 0;
    while (i < words.size() && (words[i].label || words[i].unit)) ++i;
    const size_t from = i;
    for (;;) {
        if (i < words.size() && words[i].tag && holdsDigitWord(words[i].text)) ++i;
        else if (i + 1 < words.size() && words[i].sign && words[i + 1].number) i += 2;
        else break;
    }
    // A tag stands before a number: a line of tags alone ("PK0 PK25 PK50") has none.
    const bool numberAfter = std::any_of(words.begin() + static_cast<std::ptrdiff_t>(i), words.end(),
                                         [](const RowWord& w) { return w.number; });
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

// The line at `at`: the first line of a section of `count` stations, or (count 0) a further line
// of one value per line.
DprLine readDprLine(const arofstrM& lines, size_t at, size_t count) {
    using A = ReadAllowance;
    DprLine out;
    const std::string text = at < lines.size() ? lines[at] : std::string();
    const arofdoubleM own = ParseDoubleList(text);  // the own reading: the line's numbers
    const std::vector<RowWord> words = RowWordsOf(text);
    const bool numbered = numberedLines(lines, at, count);
    // The line as a value block of the station count.
    const arofstrM one{text};
    TextLineCursor cursor(one);
    const ValueBlockReading block = ReadValueBlockWords(static_cast<int>(count), cursor);
    // PlacesInRow: its places up to its last number or stand-in, after its tag.
    const size_t tagEnd = numberedTagEnd(words);
    std::vector<char> valueWord(SplitListWords(text).size(), 0);
    for (const RowWord& w : words)
        if (w.number || w.standIn || (!w.label && holdsDigitWord(w.text))) valueWord[w.firstWord] = 1;
    size_t lastValue = 0;
    bool anyValue = false;
    for (const BlockWord& b : block.words)
        if (b.place && b.word < valueWord.size() && valueWord[b.word]) lastValue = b.word, anyValue = true;
    size_t places = 0;
    for (const BlockWord& b : block.words) places += anyValue && b.place && b.word >= tagEnd && b.word <= lastValue;
    const bool ownRow = own.size() >= count;
    if (count > 0 && !numbered && (ownRow || places >= count)) {
        out.row = true;
        out.values = block.values;
        // Where the words taken out of place leave a row of the own reading short of its
        // stations ("№ 1 0" of two), the own reading stands.
        if (ownRow && out.values.size() < count) {
            out.values.assign(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(count));
            out.why.assign(count, A::None);
            return out;
        }
        out.why.assign(out.values.size(), ownRow ? A::None : A::PlacesInRow);
        if (ownRow) {
            // Station k takes its place; where the own reading's k-th number differs, a word in a
            // place before it moved it (or the word is a number of another spelling).
            std::vector<const BlockWord*> placed;
            for (const BlockWord& b : block.words)
                if (b.place) placed.push_back(&b);
            for (size_t k = 0; k < out.values.size(); ++k) {
                const bool same = out.values[k] == own[k] || (IsMissing(out.values[k]) && IsMissing(own[k]));
                if (same) continue;
                out.why[k] = k < placed.size() && placed[k]->allowance == A::NumberSpelling ? A::NumberSpelling
                                                                                           : A::StationsInPlace;
            }
        }
        return out;
    }
    // One value per line: the first number after the line's tag (a tag of a word without a digit,
    // "x 25", too); a line of a sign and its number only ("No 5") gives that number.
    size_t i = tagEnd;
    while (i < words.size() && (words[i].label || words[i].unit || (words[i].tag && !words[i].number))) {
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
    // A line whose value is a stand-in ("*") says that the station has none.
    if (!out.hasValue && valueFrom < words.size() && words[valueFrom].standIn && own.empty()) {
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
};

void readBlockLine(const std::string& text, size_t line, size_t want, bool commentNotes, bool& blockStarted,
                   ValueBlockReading& out, std::vector<BlockPlace>& places) {
    using A = ReadAllowance;
    const std::vector<RowWord> words = RowWordsOf(text);
    // The words as the own reading splits them (at blanks and tabs): where a no-break or thin space
    // parts or joins words ("412 000"), the list's words stand for them.
    const arofstrM own = ParseStringList(text);
    arofstrM split = SplitListWords(text);
    if (own.size() == split.size()) split = own;
    bool lineStarted = false, note = false;
    bool afterNumber = false;      // the word before is a number, or a unit that follows one
    bool afterBareNumber = false;  // ... a number without a separator of its own (or its unit)
    for (const RowWord& w : words) {
        const bool value = w.number || w.standIn;
        A why = A::None;
        if (note || (commentNotes && blockStarted && w.commentMark)) why = A::Note;
        else if (w.unit && afterNumber) why = A::UnitAfterNumber;
        else if (w.separator && afterBareNumber) why = A::SeparatorAfterNumber;
        else if (lineStarted && places.size() >= want && !value) why = A::Note;
        else if ((w.label || w.unit) && !lineStarted) why = A::LabelBeforeValues;
        note = why == A::Note;
        if (why == A::None) {
            afterNumber = w.number;
            afterBareNumber = w.number && !w.ownSeparator;
        } else if (why != A::UnitAfterNumber) {
            afterNumber = afterBareNumber = false;
        }
        const bool takesPlace = why == A::None;
        // A group in brackets that takes a place takes one per word, as the own reading has it.
        for (size_t k = w.firstWord; k <= w.lastWord; ++k) {
            BlockWord b;
            b.line = line;
            b.word = k;
            b.text = k < split.size() ? split[k] : w.text;
            b.place = takesPlace;
            b.allowance = why;
            if (takesPlace) {
                b.value = w.number && !w.group ? w.sorted.value : NoValueMarker;
                if (!IsMissing(b.value) && IsMissing(TextToFloatChecked(b.text, false, 0.0, 0.0)))
                    b.allowance = A::NumberSpelling;
                places.push_back({out.words.size(), line, w.number && !w.group, w.tag && !w.group, w.sign && !w.group});
            }
            out.words.push_back(std::move(b));
        }
        if (takesPlace && !w.tag) lineStarted = blockStarted = true;
    }
}

// LeadingWords: while a number of the block stands past the count, the tags at the start of its
// lines take no place, from the left, a sign together with its number; only where that brings
// every number within the count.
void dropLeadingWords(size_t want, ValueBlockReading& out, std::vector<BlockPlace>& places) {
    std::vector<size_t> numbers;
    for (size_t i = 0; i < places.size(); ++i)
        if (places[i].number) numbers.push_back(i);
    if (numbers.empty() || numbers.back() < want) return;
    constexpr size_t none = static_cast<size_t>(-1);
    std::vector<char> dropped(places.size(), 0);
    size_t last = numbers.size() - 1, lastNumber = numbers[last], droppedBefore = 0;
    auto past = [&] { return last != none && lastNumber - droppedBefore >= want; };
    auto drop = [&](size_t p) {
        dropped[p] = 1;
        if (p < lastNumber) {
            ++droppedBefore;
            return;
        }
        while (last != none && dropped[numbers[last]]) last = last == 0 ? none : last - 1;
        if (last == none) return;
        lastNumber = numbers[last];
        droppedBefore = static_cast<size_t>(std::count(dropped.begin(), dropped.begin() + static_cast<std::ptrdiff_t>(lastNumber), 1));
    };
    for (size_t i = 0; i < places.size();) {
        const size_t line = places[i].line;
        while (i < places.size() && places[i].line == line && past() && i < lastNumber && places[i].tag) {
            const bool withNumber = places[i].sign && i + 1 < places.size() && places[i + 1].line == line &&
                                    places[i + 1].number &&
                                    out.words[places[i + 1].word].word == out.words[places[i].word].word + 1;
            drop(i);
            if (withNumber) drop(i + 1);
            i += withNumber ? 2 : 1;
        }
        while (i < places.size() && places[i].line == line) ++i;
    }
    if (past()) return;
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
    }
    places = std::move(kept);
}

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

}  // namespace

ValueBlockReading ReadValueBlockWords(int n, TextLineCursor& in, BlockReading how) {
    const size_t want = n > 0 ? static_cast<size_t>(n) : 0;
    if (!how.allowances) return plainBlock(want, in);
    ValueBlockReading out;
    std::vector<BlockPlace> places;
    bool blockStarted = false;
    while ((out.lines == 0 || (how.plainEnds ? out.ownWords : places.size()) < want) && !in.atEnd()) {
        if (out.lines > 0 && out.ownWords >= want) out.readOn = true;
        const std::string text = in.next();
        out.ownWords += ParseStringList(text).size();
        readBlockLine(text, out.lines++, want, how.commentNotes, blockStarted, out, places);
    }
    dropLeadingWords(want, out, places);
    for (size_t i = 0; i < places.size() && i < want; ++i) out.values.push_back(out.words[places[i].word].value);
    return out;
}

arofdoubleM ReadValueBlock(int n, TextLineCursor& in, bool exactCount, BlockReading how, size_t* held) {
    const size_t want = n > 0 ? static_cast<size_t>(n) : 0;
    const ValueBlockReading block = ReadValueBlockWords(n, in, how);
    arofdoubleM values = block.values;
    if (held) *held = values.size();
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

void ApplyPositionFile(const arofstrM& dprLines, arofdoubleM& positions, arofdoubleM& elevations, PositionFileReading* why) {
    TextLineCursor in(dprLines);
    const size_t count = positions.size();
    if (why) {
        why->position.assign(count, ReadAllowance::None);
        why->elevation.assign(count, ReadAllowance::None);
    }
    // The mode, step and factor lines keep their items in place as the rows do.
    auto firstOf = [](const arofdoubleM& v, double otherwise) { return v.empty() || IsMissing(v[0]) ? otherwise : v[0]; };
    const int mode = RoundToInt(firstOf(ParseValueList(in.next()), 0.0));
    // The values of a section (positions or elevations): the row of every station, or one per
    // line starting with the line at the cursor. factor: that of a row (the elevations' factor);
    // keepMissing: a value that is not a number replaces the start value (a position), else the
    // start value stays (an elevation stays 0).
    auto section = [&](arofdoubleM& target, std::vector<ReadAllowance>* reasons, double factor, bool keepMissing) {
        const DprLine first = readDprLine(dprLines, in.position(), count);
        in.next();
        if (first.row) {
            // Station k takes its place: one that is not a number ("*") is no value of its own
            // station and never gives its value to another.
            for (size_t k = 0; k < count; ++k) {
                const double v = k < first.values.size() ? first.values[k] : NoValueMarker;
                if (reasons && k < first.why.size()) (*reasons)[k] = first.why[k];
                if (IsMissing(v) && !keepMissing) continue;
                target[k] = IsMissing(v) ? v : v * factor;
            }
            return;
        }
        for (size_t k = 0; k < count; ++k) {
            if (k > 0 && in.atEnd()) break;
            const DprLine line = k == 0 ? first : readDprLine(dprLines, in.position(), 0);
            if (k > 0) in.next();
            if (!line.hasValue || (IsMissing(line.value) && !keepMissing)) continue;
            target[k] = line.value;
            // Lines numbered so are one per line where the own reading may take a row.
            if (reasons) (*reasons)[k] = first.valueWhy == ReadAllowance::NumberedLines ? first.valueWhy : line.valueWhy;
        }
    };
    if (mode == 1) {
        const arofdoubleM step = ParseValueList(in.next());
        if (!step.empty() && !IsMissing(step[0]))
            for (size_t k = 0; k < count; ++k) positions[k] = static_cast<double>(k + 1) * step[0];
    } else if (mode == -1) {
        section(positions, why ? &why->position : nullptr, 1.0, true);
    }
    in.next();  // ignored
    const arofdoubleM modeLine = ParseValueList(in.next());
    if (RoundToInt(firstOf(modeLine, 0.0)) != 1) return;
    const double factor = modeLine.size() >= 2 && !IsMissing(modeLine[1]) ? modeLine[1] : 1.0;
    section(elevations, why ? &why->elevation : nullptr, factor, false);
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
