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

}  // namespace

arofdoubleM ReadValueBlock(int n, TextLineCursor& in, bool exactCount) {
    const size_t want = n > 0 ? static_cast<size_t>(n) : 0;
    arofstrM items;
    bool first = true;
    while ((first || items.size() < want) && !in.atEnd()) {
        first = false;
        for (auto& item : ParseStringList(in.next())) items.push_back(std::move(item));
    }
    arofdoubleM values;
    values.reserve(std::min(items.size(), want));
    for (size_t i = 0; i < items.size() && i < want; ++i) values.push_back(TextToFloatChecked(items[i], false, 0.0, 0.0));
    if (exactCount) values.resize(want, 0.0);
    return values;
}

void ApplyPositionFile(const arofstrM& dprLines, arofdoubleM& positions, arofdoubleM& elevations) {
    TextLineCursor in(dprLines);
    const size_t count = positions.size();
    const arofdoubleM first = ParseDoubleList(in.next());
    const int mode = first.empty() ? 0 : RoundToInt(first[0]);
    if (mode == 1) {
        const arofdoubleM step = ParseDoubleList(in.next());
        if (!step.empty())
            for (size_t k = 0; k < count; ++k) positions[k] = static_cast<double>(k + 1) * step[0];
    } else if (mode == -1) {
        const arofdoubleM row = ParseDoubleList(in.next());
        if (row.size() >= count) {
            for (size_t k = 0; k < count; ++k) positions[k] = row[k];
        } else {
            // One position per line, starting with the line just read.
            arofdoubleM line = row;
            for (size_t k = 0; k < count; ++k) {
                if (k > 0) {
                    if (in.atEnd()) break;
                    line = ParseDoubleList(in.next());
                }
                if (!line.empty()) positions[k] = line[0];
            }
        }
    }
    in.next();  // ignored
    const arofdoubleM modeLine = ParseDoubleList(in.next());
    if (modeLine.empty() || RoundToInt(modeLine[0]) != 1) return;
    const double factor = modeLine.size() >= 2 ? modeLine[1] : 1.0;
    const arofdoubleM row = ParseDoubleList(in.next());
    if (row.size() >= count) {
        for (size_t k = 0; k < count; ++k) elevations[k] = row[k] * factor;
        return;
    }
    arofdoubleM line = row;
    for (size_t k = 0; k < count; ++k) {
        if (k > 0) {
            if (in.atEnd()) break;
            line = ParseDoubleList(in.next());
        }
        if (!line.empty()) elevations[k] = line[0];
    }
}

std::vector<FileModel> ParseModelFile(const arofstrM& lines, bool dtgVariant, bool withChargeability,
                                      size_t stationCount) {
    TextLineCursor in(lines);
    in.next();
    in.next();
    const arofdoubleM countLine = ParseDoubleList(in.next());
    if (countLine.empty()) return {};
    const int m = RoundToInt(countLine[0]);
    if (m < 1) return {};
    if (dtgVariant ? static_cast<size_t>(m) != stationCount : static_cast<size_t>(m) > stationCount) return {};
    std::vector<FileModel> models;
    for (int k = 0; k < m; ++k) {
        if (in.atEnd()) return {};
        FileModel model;
        const arofdoubleM head = ParseDoubleList(in.next());
        if (!dtgVariant && !head.empty()) model.position = head[0];
        const arofdoubleM layerLine = ParseDoubleList(in.next());
        if (layerLine.empty()) return {};
        model.layers = RoundToInt(layerLine[0]);
        if (model.layers < 1 || model.layers > kMaxFileModelLayers) return {};
        const auto L = static_cast<size_t>(model.layers);
        model.resistivities = cutOrPad(ParseDoubleList(in.next()), L);
        model.thicknesses = cutOrPad(ParseDoubleList(in.next()), L - 1);
        if (withChargeability) {
            model.hasChargeability = true;
            model.chargeabilities = cutOrPad(ParseDoubleList(in.next()), L);
        }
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
