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

// Whether the line at `at` is a row of one value per station, and that row. Read as a row of
// `count` values, it must hold one item per station. When it does so only with the words of its
// tag in their places ("#1 0", "P1 0" for two stations) while the lines after it have its form,
// the values stand one per line instead, each after its tag.
bool rowOfEveryStation(const arofstrM& lines, size_t at, size_t count, arofdoubleM& row) {
    if (at >= lines.size()) return false;
    RowReadings r = ParseRowReadings(lines[at]);
    const size_t k = ChooseRowReading({r[0].size(), r[1].size(), r[2].size()}, count);
    row = std::move(r[k]);
    if (row.size() < count) return false;
    if (k < 2 || r[1].size() == row.size()) return true;  // no word of the tag takes a place
    for (size_t j = 1; j < count; ++j) {
        if (at + j >= lines.size()) return true;
        const RowReadings next = ParseRowReadings(lines[at + j]);
        if (next[2].size() != row.size() || next[1].empty()) return true;
    }
    return false;
}

}  // namespace

arofdoubleM ReadValueBlock(int n, TextLineCursor& in, bool exactCount) {
    const size_t want = n > 0 ? static_cast<size_t>(n) : 0;
    // The block's lines are read as one row of n values (ParseRowReadings): a label or unit word
    // ("rho:", "AB/2 (m):") takes no place, and a word that may be a label or a tag ("x",
    // "1.2k" at a line's start) keeps its place as no value unless the block is whole without
    // it. Lines are read until the loosest reading holds n items, as many as a reading of every
    // word would take: a block that keeping such words in place makes whole never takes its
    // shortfall from the next station's lines.
    RowReadings block;
    bool first = true;
    while ((first || block[2].size() < want) && !in.atEnd()) {
        first = false;
        const RowReadings line = ParseRowReadings(in.next());
        for (size_t k = 0; k < 3; ++k) block[k].insert(block[k].end(), line[k].begin(), line[k].end());
    }
    arofdoubleM values = std::move(block[ChooseRowReading({block[0].size(), block[1].size(), block[2].size()}, want)]);
    if (values.size() > want || exactCount) values.resize(want, 0.0);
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
    // that is not a number stays 0). A label or unit word ("pos:", "m") is no item; a word that
    // may be a label or a tag ("x", "PK0") keeps its place unless the row is whole without it.
    if (mode == 1) {
        const arofdoubleM step = ParseValueList(in.next());
        if (!step.empty() && !IsMissing(step[0]))
            for (size_t k = 0; k < count; ++k) positions[k] = static_cast<double>(k + 1) * step[0];
    } else if (mode == -1) {
        arofdoubleM row;
        const bool everyStation = rowOfEveryStation(dprLines, in.position(), count, row);
        const std::string text = in.next();
        if (everyStation) {
            for (size_t k = 0; k < count; ++k) positions[k] = row[k];
        } else {
            // One position per line, starting with the line just read: its first item (one
            // that does not read is no position; it never gives the line's next number; a tag
            // such as "#1" or "P1" before it is no item).
            arofdoubleM line = ParseValueList(text);
            for (size_t k = 0; k < count; ++k) {
                if (k > 0) {
                    if (in.atEnd()) break;
                    line = ParseValueList(in.next());
                }
                if (!line.empty()) positions[k] = line[0];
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
        for (size_t k = 0; k < count; ++k)
            if (!IsMissing(row[k])) elevations[k] = row[k] * factor;
        return;
    }
    arofdoubleM line = ParseValueList(text);
    for (size_t k = 0; k < count; ++k) {
        if (k > 0) {
            if (in.atEnd()) break;
            line = ParseValueList(in.next());
        }
        if (!line.empty() && !IsMissing(line[0])) elevations[k] = line[0];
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
