// Test doubles of the shell for the view tests: the views of a test listed as the shell's view
// registry would list them, and an edit route that records what the views ask for and keeps
// the project as the shell would (data edits applied, undo recorded as the route describes,
// curves of the listed views refilled). The shell's own route is tested in tests/app.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/project/modelundo.h"
#include "core/project/project.h"
#include "ui/viewkit/editroute.h"
#include "ui/viewkit/displaystate.h"
#include "ui/viewkit/viewlinks.h"

namespace quor::test {

// The views of a test by slot; installed as the views' links for its lifetime (the links in use
// before come back after it).
class TestLinks : public ViewLinks {
public:
    std::array<ModelChartView*, 3> modelCharts{};
    std::array<CurvePlotView*, 3> curvePlots{};
    std::array<ModelSectionView*, 2> modelSections{};
    std::array<PseudoSectionView*, 2> pseudoSections{};
    std::array<ProfileChartView*, 2> profileCharts{};

    TestLinks() : previous_(&viewLinks()) { setViewLinks(this); }
    ~TestLinks() override { setViewLinks(previous_); }
    TestLinks(const TestLinks&) = delete;
    TestLinks& operator=(const TestLinks&) = delete;

    ModelChartView* modelChart(int k) const override { return at(modelCharts, k); }
    CurvePlotView* curvePlot(int k) const override { return at(curvePlots, k); }
    ModelSectionView* modelSection(int slot) const override { return at(modelSections, slot); }
    PseudoSectionView* pseudoSection(int slot) const override { return at(pseudoSections, slot); }
    ProfileChartView* profileChart(int slot) const override { return at(profileCharts, slot); }
    void forget(const PaneView* view) override {
        drop(modelCharts, view);
        drop(curvePlots, view);
        drop(modelSections, view);
        drop(pseudoSections, view);
        drop(profileCharts, view);
    }

private:
    ViewLinks* previous_;
    template <class V, size_t N>
    static V* at(const std::array<V*, N>& a, int k) {
        return k >= 0 && static_cast<size_t>(k) < N ? a[static_cast<size_t>(k)] : nullptr;
    }
    template <class V, size_t N>
    static void drop(std::array<V*, N>& a, const PaneView* view) {
        for (V*& v : a)
            if (v != nullptr && static_cast<const PaneView*>(v) == view) v = nullptr;
    }
};

// Records the requests of the views: `calls` holds the station moves ("goto 1 0"), layer edits
// ("edit"), whole-model refreshes ("update 2"), layer selections ("select 1"), station undo
// records ("undo 2") and the drag brackets ("begin drag", "end drag"); data edits and curve refreshes are kept apart.
class RecordingRoute : public EditRoute {
public:
    struct Edit {
        int station, field;
        EditMode mode;
        int layer;
        arofdoubleM values;
        bool inDrag;  // made between beginDrag and endDrag
    };
    std::vector<std::string> calls;
    std::vector<Edit> edits;
    std::vector<DataEdit> dataEdits;
    std::vector<std::string> refreshes;  // "refresh <kind> <observedOnly>"
    // A station move makes the station current (as the shell does outside an inversion).
    bool followGoto = true;
    bool dragging = false;

    // display: the layout the curve refresh reads (the views' display state).
    explicit RecordingRoute(const DisplayState* display) : display_(display), previous_(&editRoute()) {
        setEditRoute(this);
    }
    ~RecordingRoute() override { setEditRoute(previous_); }
    RecordingRoute(const RecordingRoute&) = delete;
    RecordingRoute& operator=(const RecordingRoute&) = delete;

    void beginDrag() override {
        calls.push_back("begin drag");
        if (dragging) return;
        dragging = true;
        dragChanged_ = false;
    }
    void endDrag() override {
        calls.push_back("end drag");
        if (!dragging) return;
        dragging = false;
        if (dragChanged_) PushUndo(project.undoRecord);
    }
    void applyLayerEdit(int s, int f, EditMode m, int l, arofdoubleM& v) override {
        edits.push_back({s, f, m, l, v, dragging});
        calls.push_back("edit");
    }
    void selectLayer(int layer) override {
        calls.push_back("select " + std::to_string(layer));
        project.activeLayer = layer;
        if (ModelChartView* c = viewLinks().modelChart(project.activeModelChart))
            c->MarkModelLayer(project.activeField, project.activeLayer);
    }
    void applyDataEdit(const DataEdit& edit) override {
        dataEdits.push_back(edit);
        if (edit.recordBefore) PushUndo(project.undoRecord);
        if (ApplyPointChanges(project.profile, edit.changes) > 0 && dragging) dragChanged_ = true;
        if (edit.refresh) refreshCurves(edit.refreshKind, edit.observedOnly);
        if (edit.revisit >= 0) gotoStation(edit.revisit, true);
    }
    void recordUndo() override { PushUndo(project.undoRecord); }
    void recordStationUndo(int s) override {
        calls.push_back("undo " + std::to_string(s));
        PushUndoOfStation(project.undoRecord, s);
    }
    void gotoStation(int s, bool forced) override {
        calls.push_back("goto " + std::to_string(s) + (forced ? " 1" : " 0"));
        if (followGoto) project.currentStation = s;
    }
    void updateStationViews(int s, StationViewUpdate) override { calls.push_back("update " + std::to_string(s)); }
    // Refills the curves of the listed views as the shell's refresh does (pseudo-sections aside).
    void refreshCurves(int kind, bool observedOnly) override {
        refreshes.push_back("refresh " + std::to_string(kind) + (observedOnly ? " 1" : " 0"));
        auto matches = [kind](int k) { return k != -1 && (kind == -1 || k == kind); };
        const ViewLinks& links = viewLinks();
        const DisplayState& d = *display_;
        for (int i = 0; i < d.curvePlotCount && i < 3; ++i)
            if (CurvePlotView* p = links.curvePlot(i))
                for (int k : d.curvePlotKinds)
                    if (matches(k)) {
                        p->FillObserved(k);
                        if (!observedOnly) p->FillComputed(k, true);
                    }
        for (int i = 0; i < d.modelChartCount && i < 3; ++i)
            if (ModelChartView* c = links.modelChart(i))
                for (int k : d.modelChartCurveKinds)
                    if (matches(k)) {
                        c->FillObserved(k);
                        if (!observedOnly) c->FillComputed(k, true);
                    }
        for (int slot = 0; slot < 2; ++slot)
            if (ProfileChartView* p = links.profileChart(slot); p && matches(p->dataKind)) p->BuildSeries();
    }

private:
    const DisplayState* display_;
    EditRoute* previous_;
    bool dragChanged_ = false;
};

}  // namespace quor::test
