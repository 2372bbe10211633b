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

// Whether the line at `at` is a row of one value per station, and that row (its first `count`
// items, ReadCountedRow; fewer when labels take no place). A line of fewer items than stations is
// none: the values stand one per line. Its labels and units are no items ("152.3 m asl" of three
// stations is one value), so a line holding as many numbers as stations is always their row. Nor
// is a line that starts with a label or tag when the lines after it have its form ("#1 0" then
// "#2 25", "PK 1 0" then "PK 2 25"): each value stands after its station's tag.
bool rowOfEveryStation(const arofstrM& lines, size_t at, size_t count, arofdoubleM& row) {
    if (at >= lines.size()) return false;
    CountedRowReader reader(count);
    reader.addLine(lines[at]);
    row = reader.read().values;
    if (reader.counted() < count) return false;
    if (!reader.startsWithTag()) return true;
    for (size_t j = 1; j < count; ++j) {
        if (at + j >= lines.size()) return true;
        CountedRowReader next(count);
        next.addLine(lines[at + j]);
        if (next.counted() != reader.counted() || !next.startsWithTag()) return true;
    }
    return false;
}

// The value of a line of one value per station: the line read as a row of one value, so that a
// station's number before its value ("#1 0", "No. 2 25", "№ 3 50", "PK 4 75") is no value. A line
// of a sign and its number only ("No 5") gives that number, its first; a line without any item
// (empty, or explicit labels only) gives none.
bool valueOfLine(const std::string& text, double& value) {
    CountedRowReader reader(1);
    reader.addLine(text);
    if (reader.counted() == 0) return false;
    const arofdoubleM v = reader.read().values;
    if (!v.empty()) {
        value = v[0];
        return true;
    }
    const arofdoubleM numbers = ParseDoubleList(text);
    if (numbers.empty()) return false;
    value = numbers[0];
    return true;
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

arofdoubleM ReadValueBlock(int n, TextLineCursor& in, bool exactCount, bool plainEnds) {
    const size_t want = n > 0 ? static_cast<size_t>(n) : 0;
    // Lines are read until they hold n words, explicit labels ("rho:", "(Ohm.m)", "m") not
    // counted, and read as one row of n values (ReadCountedRow): every word in its place, the
    // first n taken, a label or tag at a line's start dropped only while a number of the block
    // would otherwise fall past the count. The block never reads further than its words fill it:
    // "rho 100 110 120 130" is a whole block of five, and a next line "140" is not part of it.
    // With plainEnds the block ends where the plain reading ends it: at the line by which its words,
    // labels included, are n.
    CountedRowReader block(want);
    bool first = true;
    size_t words = 0;
    while ((first || (plainEnds ? words : block.counted()) < want) && !in.atEnd()) {
        first = false;
        const std::string line = in.next();
        words += ParseStringList(line).size();
        block.addLine(line);
    }
    arofdoubleM values = block.read().values;
    // The exact-count form gives 0 for the values after the file's end; a place whose word the
    // lines hold (a label the plain reading takes as no value) has none.
    if (exactCount) {
        const size_t heldWords = std::min(want, std::max(words, values.size()));
        values.resize(heldWords, NoValueMarker);
        values.resize(want, 0.0);
    }
    return values;
}

void ApplyPositionFile(const arofstrM& dprLines, arofdoubleM& positions, arofdoubleM& elevations) {
    TextLineCursor in(dprLines);
    const size_t count = positions.size();
    // The mode, step and factor lines keep their items in place as the rows do.
    auto firstOf = [](const arofdoubleM& v, double otherwise) { return v.empty() || IsMissing(v[0]) ? otherwise : v[0]; };
    const int mode = RoundToInt(firstOf(ParseValueList(in.next()), 0.0));
    // In a row of all stations, station k takes item k: every item keeps its place, so that one
    // that is not a number ("*") is no value of its own station and never gives its value to
    // another (a station without a position keeps its place among the others; an elevation
    // that is not a number stays 0). A label or unit word ("pos:", "m", "asl") is no item; a word
    // that may be a label or a tag ("x", "PK0") keeps its place unless a number of the row would
    // otherwise fall past the station count ("pos x 25 50 75" of four stations is no position
    // first, then 25, 50, 75).
    if (mode == 1) {
        const arofdoubleM step = ParseValueList(in.next());
        if (!step.empty() && !IsMissing(step[0]))
            for (size_t k = 0; k < count; ++k) positions[k] = static_cast<double>(k + 1) * step[0];
    } else if (mode == -1) {
        arofdoubleM row;
        const bool everyStation = rowOfEveryStation(dprLines, in.position(), count, row);
        const std::string text = in.next();
        if (everyStation) {
            for (size_t k = 0; k < count; ++k) positions[k] = k < row.size() ? row[k] : NoValueMarker;
        } else {
            // One position per line, starting with the line just read: its first item (one
            // that does not read is no position; it never gives the line's next number; a tag
            // such as "#1", "P1" or "№ 1" before it is no item).
            for (size_t k = 0; k < count; ++k) {
                if (k > 0 && in.atEnd()) break;
                double v = 0.0;
                if (valueOfLine(k > 0 ? in.next() : text, v)) positions[k] = v;
            }
        }
    }
    in.next();  // ignored
    const arofdoubleM modeLine = ParseValueList(in.next());
    if (RoundToInt(firstOf(modeLine, 0.0)) != 1) return;
    const double factor = modeLine.size() >= 2 && !IsMissing(modeLine[1]) ? modeLine[1] : 1.0;
    arofdoubleM row;
    const bool everyStation = rowOfEveryStation(dprLines, in.position(), count, row);
    const std::string text = in.next();
    if (everyStation) {
        for (size_t k = 0; k < count && k < row.size(); ++k)
            if (!IsMissing(row[k])) elevations[k] = row[k] * factor;
        return;
    }
    for (size_t k = 0; k < count; ++k) {
        if (k > 0 && in.atEnd()) break;
        double v = 0.0;
        if (valueOfLine(k > 0 ? in.next() : text, v) && !IsMissing(v)) elevations[k] = v;
    }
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
