/*
 * Keeps numbered model slots on each station. Storing copies every working station's current layer
 * model and plan coordinates into one slot under a name the user enters. Restoring copies a slot
 * back for each station whose slot holds a model. BufferModels turns one station's slots into step
 * curves of a parameter against depth. Store and restore act on project.profile.lineStations, the
 * current line's working copies, and do nothing unless project.currentStation lies inside that
 * array.
 */
#include "core/project/modelbuffer.h"

#include "core/project/project.h"
#include "core/settings/host.h"

namespace quor {

namespace {

// Slots run from 0 to ModelBufferSlots - 1; each entry point checks this before indexing
// station.models.
bool validSlot(int slot) { return slot >= 0 && slot < ModelBufferSlots; }

StationData* currentLineStation() {
    auto& line = project.profile.lineStations;
    const int i = project.currentStation;
    if (line.empty() || i < 0 || size_t(i) >= line.size())
        return nullptr;
    return &line[size_t(i)];
}

}  // namespace

// A slot counts as filled only when its model has depths; a name alone does not fill it.
bool BufferSlotFilled(const StationData& station, int slot) {
    return validSlot(slot) && !station.models[size_t(slot)].depth.empty();
}

std::string BufferSlotCaption(const StationData& station, int slot) {
    if (!validSlot(slot))
        return {};
    const std::string& name = station.models[size_t(slot)].name;
    // An unnamed slot is captioned counting from 1, so slot 0 shows "Model 1".
    return name.empty() ? "Model " + std::to_string(slot + 1) : name;
}

void StoreModelsInBuffer(int slot) {
    StationData* current = currentLineStation();
    if (!current || !validSlot(slot))
        return;
    std::string name = current->models[size_t(slot)].name;
    if (name.empty())
        name = "model " + std::to_string(slot + 1);
    // Cancel stores nothing: the slot keeps the models it holds.
    if (!host().inputQuery("", "", name))
        return;
    // The one name goes to this slot on every working station, and each slot takes that station's
    // own model and X, Y, not the current station's.
    for (StationData& s : project.profile.lineStations) {
        modrec& m = s.models[size_t(slot)];
        static_cast<LayerModel&>(m) = static_cast<const LayerModel&>(s);
        m.x = s.x;
        m.y = s.y;
        m.name = name;
    }
}

void RestoreModelsFromBuffer(int slot) {
    StationData* current = currentLineStation();
    if (!current || !BufferSlotFilled(*current, slot))
        return;
    auto& line = project.profile.lineStations;
    for (size_t i = 0; i < line.size(); ++i) {
        StationData& s = line[i];
        // Stations whose slot is empty keep their model; views are refreshed by the index in the
        // working array.
        if (!BufferSlotFilled(s, slot))
            continue;
        static_cast<LayerModel&>(s) = static_cast<const LayerModel&>(s.models[size_t(slot)]);
        host().updateStationViews(int(i), StationViewUpdate{true, true, true, true});
    }
}

std::vector<BufferModelSeries> BufferModels(const StationData& station, int param) {
    std::vector<BufferModelSeries> out(ModelBufferSlots);
    // A parameter index other than 0 or 1 gives ModelBufferSlots empty series.
    if (param < 0 || param > 1)
        return out;
    for (int j = 0; j < ModelBufferSlots; ++j) {
        const modrec& m = station.models[size_t(j)];
        out[size_t(j)].title = m.name;
        const arofdoubleM& values = m.params[size_t(param)];
        if (values.empty())
            continue;
        arofcomplexM& pts = out[size_t(j)].points;
        // Without thicknesses the model is a half-space: two equal points at depth 0.
        if (m.thickness.empty()) {
            pts.push_back({values[0], 0.0});
            pts.push_back({values[0], 0.0});
            continue;
        }
        double depth = 0.0;
        // Values (100, 50, 20) with thicknesses (5, 10) give (100,0), (100,5), (50,5), (50,15),
        // (20,15), (20,25): the last layer reuses the last thickness.
        const size_t layers = std::min(values.size(), m.thickness.size() + 1);
        for (size_t i = 0; i < layers; ++i) {
            pts.push_back({values[i], depth});
            depth += i < m.thickness.size() ? m.thickness[i] : m.thickness.back();
            pts.push_back({values[i], depth});
        }
    }
    return out;
}

}  // namespace quor
