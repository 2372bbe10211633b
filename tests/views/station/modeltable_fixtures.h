// A recording view framework for the model table tests: a headless host that is also the views'
// edit route; it records the layer edits the views ask for and applies them to the project as
// the shell would, and refreshes the layer grid on every whole-model refresh.
#pragma once

#include <QTemporaryDir>

#include <string>
#include <vector>

#include "ui/viewkit/editroute.h"
#include "ui/viewkit/viewinterfaces.h"
#include "core/model_fixtures.h"
#include "core/project/startmodel.h"
#include "core/settings/headless_host.h"
#include "core/settings/settings.h"

namespace quor::test {

struct LayerChange {
    int station = -1, field = -1;
    EditMode mode = EditMode::WNone;
    int layer = -1;
    arofdoubleM values;
};

class TableRecordingHost : public HeadlessHost, public EditRoute {
public:
    std::vector<LayerChange> changes;
    LayerGridView* grid = nullptr;
    // The edit route of the views: layer edits are recorded ("applychange ...") and applied.
    void applyLayerEdit(int s, int field, EditMode mode, int layer, arofdoubleM& values) override {
        calls.push_back("applychange " + std::to_string(s) + " " + std::to_string(field) + " " +
                        std::to_string(static_cast<int>(mode)) + " " + std::to_string(layer));
        changes.push_back({s, field, mode, layer, values});
        StationData& st = lineStation(s);
        const size_t i = static_cast<size_t>(layer);
        if (mode == EditMode::WChangeParam && i < st.params[static_cast<size_t>(field)].size())
            st.params[static_cast<size_t>(field)][i] = values[i];
        if (mode == EditMode::WChangeThickness && i < st.thickness.size()) {
            st.thickness[i] = values[i];
            for (size_t k = 0; k + 1 < st.depth.size(); ++k) st.depth[k + 1] = st.depth[k] + st.thickness[k];
        }
        if (mode == EditMode::WChangeDepth && i < st.depth.size()) st.depth[i] = values[i];
    }
    void selectLayer(int layer) override { project.activeLayer = layer; }
    // Station moves and whole-model refreshes, asked by the views (edit route) or by the core
    // (host), are recorded alike.
    void gotoStation(int index, bool forced) override { HeadlessHost::gotoStation(index, forced); }
    void updateStationViews(int s, StationViewUpdate flags) override {
        HeadlessHost::updateStationViews(s, flags);
        if (grid && grid->station == s) grid->RefreshTable();
    }
};

// Installs the recording host and a settings file of its own for the lifetime of the object.
class ScopedTableHost {
public:
    ScopedTableHost() {
        setHost(&host_);
        setEditRoute(&host_);
        SetSettingsFilePath(dir_.filePath("QuorIP1D.in").toStdString());
    }
    ~ScopedTableHost() {
        setEditRoute(nullptr);
        setHost(nullptr);
        SetSettingsFilePath("");
    }
    TableRecordingHost* operator->() { return &host_; }
    TableRecordingHost& get() { return host_; }
    QString settingsPath() const { return dir_.filePath("QuorIP1D.in"); }

private:
    QTemporaryDir dir_;
    TableRecordingHost host_;
};

// Three layers of both kinds (rho 100/20/500, eta 1/5/2, h 5/10) at elevation and z 100.
inline StationData twoKindStation(const std::string& name = "A") {
    StationData s = makeModelStation({100, 20, 500}, {1, 5, 2}, {5, 10}, 100, name);
    s.z = 100;
    return s;
}

}  // namespace quor::test
