#include "app/views/viewrefresh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "app/views/layout.h"
#include "core/numerics/arrayops.h"
#include "core/numerics/numtext.h"
#include "core/project/engine.h"
#include "core/project/layeredit.h"
#include "core/project/lineorder.h"
#include "core/project/modelundo.h"
#include "core/settings/messages.h"
#include "ui/section/sectiondata.h"
#include "ui/viewkit/displaystate.h"

namespace quor {

namespace {

int lineCount(const po& state) { return static_cast<int>(state.profile.lineStations.size()); }

// Views of a family addressed through its kinds array: f(kind, view) for every entry that is
// not -1 and whose slot holds a view.
template <class View, class F>
void forEachKindSlot(const KindPair& kinds, const std::array<View*, 2>& views, F&& f) {
    for (int i = 0; i < 2; ++i) {
        const int slot = KindSlot(kinds, i);
        if (slot < 0) continue;
        if (View* v = views[static_cast<size_t>(slot)]) f(kinds[static_cast<size_t>(i)], v);
    }
}

// Number of the first charts (below count) that exist: the linked charts in use.
template <class View, size_t N>
int chartsInUse(const std::array<View*, N>& charts, int count) {
    int n = 0;
    while (n < count && n < static_cast<int>(N) && charts[static_cast<size_t>(n)] != nullptr) ++n;
    return n;
}

// The line's stations by their places along it: place(i) of station i and station(p) at place
// p; an index outside the line stands for itself, so that charts showing no station yet still
// compare as before.
class LinePlaces {
public:
    explicit LinePlaces(const StationArray& stations) : order_(stations) {}
    int place(int i) const { return inside(i) ? order_.place(i) : i; }
    int station(int p) const { return inside(p) ? order_.station(p) : p; }

private:
    bool inside(int i) const { return i >= 0 && i < order_.size(); }
    LineOrder order_;
};

// Brings a row of n linked charts to station s; the charts show neighbouring stations along the
// line. Returns true when the charts scrolled (their stations changed), false when s was
// already on one of them; active gets the chart of s.
template <class View, size_t N, class Show>
bool scrollCharts(std::array<View*, N>& charts, int n, int s, int32_t& active, const LinePlaces& line, Show show) {
    auto at = [&](int k) { return charts[static_cast<size_t>(k)]; };
    const int ps = line.place(s);
    const bool before = line.place(at(n - 1)->station) < ps;
    const bool after = line.place(at(0)->station) > ps;
    if (!before && !after) {
        int found = -1;
        for (int k = 0; k < n; ++k)
            if (at(k)->station == s) found = k;
        if (found >= 0) {
            active = found;
            return false;
        }
    }
    // Charts that are not consecutive (s lies between them without being shown) scroll like
    // a step forward: s goes to the last chart unless that leaves no room before it.
    if (before || (!after && ps >= n - 1)) {
        show(at(n - 1), s);
        active = n - 1;
        for (int k = n - 2; k >= 0; --k) show(at(k), line.station(line.place(at(k + 1)->station) - 1));
    } else {
        show(at(0), s);
        active = 0;
        for (int k = 1; k < n; ++k) show(at(k), line.station(line.place(at(k - 1)->station) + 1));
    }
    return true;
}

void fillModelCharts(po& state, const DisplayState& display, int n) {
    ViewRegistry& views = viewRegistry();
    for (int k = 0; k < n; ++k) {
        ModelChartView* c = views.modelCharts[static_cast<size_t>(k)];
        for (int i = 0; i < 2; ++i)
            if (display.modelChartKinds[static_cast<size_t>(i)] != -1) c->FillModelSeries(display.modelChartKinds[static_cast<size_t>(i)], true);
        for (int i = 0; i < 2; ++i) {
            const int kind = display.modelChartCurveKinds[static_cast<size_t>(i)];
            if (kind == -1) continue;
            c->FillObserved(kind);
            c->FillComputed(kind, true);
        }
    }
    if (ModelChartView* c = views.modelCharts[0]) {
        if (display.modelChartCurveKinds[0] != -1 || display.modelChartKinds[0] != -1) c->FitAxes(1, false);
        if (display.modelChartCurveKinds[1] != -1 || display.modelChartKinds[1] != -1) c->FitAxes(2, false);
        c->FitAxes(0, false);
    }
}

void fillCurvePlots(po& state, const DisplayState& display, int n) {
    ViewRegistry& views = viewRegistry();
    for (int k = 0; k < n; ++k) {
        CurvePlotView* p = views.curvePlots[static_cast<size_t>(k)];
        for (int i = 0; i < 2; ++i) {
            const int kind = display.curvePlotKinds[static_cast<size_t>(i)];
            if (kind == -1) continue;
            p->UndoZoom();
            p->FillObserved(kind);
            p->FillComputed(kind, true);
        }
    }
    if (CurvePlotView* p = views.curvePlots[0]) {
        p->UpdateAxes(0, false);
        if (display.curvePlotKinds[0] != -1) p->UpdateAxes(1, false);
        if (display.curvePlotKinds[1] != -1) p->UpdateAxes(2, false);
    }
}

// GotoStation; with refillAll the linked charts are filled even when they do not scroll (a
// new layout whose charts were given their stations directly).
void gotoStation(po& state, const DisplayState& display, int s, bool force, bool refillAll) {
    ViewRegistry& views = viewRegistry();
    if (inversionRunning) return;
    if (!force && s == state.currentStation) return;
    // Every negative index and every index past the line is ignored before anything changes.
    if (s < 0 || s >= lineCount(state)) return;
    StationData& st = state.profile.lineStations[static_cast<size_t>(s)];
    bool chartsScrolled = true;
    bool plotsScrolled = true;
    if (state.activeLayer < 0) state.activeLayer = 0;
    const int lastLayer = static_cast<int>(st.params[0].size()) - 1;
    if (state.activeLayer > lastLayer) state.activeLayer = lastLayer;

    const int n = chartsInUse(views.modelCharts, display.modelChartCount);
    const int np = chartsInUse(views.curvePlots, display.curvePlotCount);
    const LinePlaces line(state.profile.lineStations);
    if (state.activeModelChart == -1) state.activeModelChart = 0;
    if (state.activeModelChart > display.modelChartCount - 1) state.activeModelChart = display.modelChartCount - 1;
    if (state.activeCurvePlot == -1) state.activeCurvePlot = 0;
    if (state.activeCurvePlot > display.curvePlotCount - 1) state.activeCurvePlot = display.curvePlotCount - 1;

    if (n > 0) {
        chartsScrolled = scrollCharts(views.modelCharts, n, s, state.activeModelChart, line,
                                      [](ModelChartView* c, int station) { c->ShowStation(station); });
        for (int k = 0; k < n; ++k)
            views.modelCharts[static_cast<size_t>(k)]->SetTitleColor(k == state.activeModelChart ? ColorRed : ColorBlue);
    }
    if (np > 0) {
        plotsScrolled = scrollCharts(views.curvePlots, np, s, state.activeCurvePlot, line,
                                     [](CurvePlotView* p, int station) { p->ShowStation(station, false); });
        for (int k = 0; k < np; ++k)
            views.curvePlots[static_cast<size_t>(k)]->SetTitleColor(k == state.activeCurvePlot ? ColorRed : ColorBlue);
    }
    forEachKindSlot(display.profileChartKinds, views.profileCharts, [&](int, ProfileChartView* v) { v->SetCurrentStation(s); });
    const int left = state.currentStation;
    forEachKindSlot(display.modelSectionKinds, views.modelSections, [&](int, ModelSectionView* v) {
        v->SetCurrentStation(s);
        v->HighlightStation(left, ColorWhite);
        v->HighlightStation(s, ColorRed);
    });
    forEachKindSlot(display.pseudoSectionKinds, views.pseudoSections, [&](int, PseudoSectionView* v) { v->UpdateStationMarkers(s); });
    // Charts given their stations directly (a new layout) show them now.
    if (refillAll && !chartsScrolled)
        for (int k = 0; k < n; ++k) views.modelCharts[static_cast<size_t>(k)]->ShowStation(views.modelCharts[static_cast<size_t>(k)]->station);
    if (refillAll && !plotsScrolled)
        for (int k = 0; k < np; ++k) views.curvePlots[static_cast<size_t>(k)]->ShowStation(views.curvePlots[static_cast<size_t>(k)]->station, false);
    if (chartsScrolled || refillAll) fillModelCharts(state, display, n);
    if (plotsScrolled || refillAll) fillCurvePlots(state, display, np);
    if (views.dataTable != nullptr) {
        views.dataTable->SetStation(s);
        views.dataTable->RefreshTable();
    }
    state.currentStation = s;
    DrawCurrentMtPlot(state);
    for (int k = 0; k < n; ++k) {
        ModelChartView* c = views.modelCharts[static_cast<size_t>(k)];
        if (k == state.activeModelChart) c->MarkModelLayer(state.activeField, state.activeLayer);
        else c->HideLayerMarker();
    }
    // A forced visit follows data edits (graded, deleted or edited points): the misfit shown
    // must be that of the data as they are now.
    if (force) EngineComputeStationMisfit(st);
    ShowStationTexts(state);
    // A forced visit that follows an edit already recorded, or one that changed nothing (OK
    // after Apply in the curve editor), adds no second step.
    if (!force || !UndoShowsCurrentState(state.undoRecord)) PushUndo(state.undoRecord);
}

void recomputeStation(po& state, const DisplayState& display, int s, StationData& st) {
    EngineComputeStation(st, true, true);
    if (s == state.currentStation) ShowStationTexts(state);
    RedrawStationCurves(state, display, s);
}

}  // namespace

StationData* LineStation(po& state, int s) {
    if (s < 0 || s >= lineCount(state)) return nullptr;
    return &state.profile.lineStations[static_cast<size_t>(s)];
}

void ResetViewKindSelections(DisplayState& display, PerKind<bool> hasDataKind, PerKind<bool> hasParamKind) {
    auto dropData = [&](KindPair& kinds) {
        for (int32_t& k : kinds)
            if (k >= 0 && k < 2 && !hasDataKind[static_cast<size_t>(k)]) k = -1;
    };
    auto dropParam = [&](KindPair& kinds) {
        for (int32_t& k : kinds)
            if (k >= 0 && k < 2 && !hasParamKind[static_cast<size_t>(k)]) k = -1;
    };
    for (size_t k = 0; k < 2; ++k) {
        if (hasDataKind[k]) continue;
        display.pseudoSectionKindMenu[k] = false;
        display.modelSectionKindMenu[k] = false;
        display.profileChartKindMenu[k] = false;
    }
    dropParam(display.modelSectionKinds);
    dropParam(display.modelChartKinds);
    dropData(display.pseudoSectionKinds);
    dropData(display.profileChartKinds);
    dropData(display.curvePlotKinds);
    dropData(display.modelChartCurveKinds);
}

void GotoStation(po& state, const DisplayState& display, int s, bool force) { gotoStation(state, display, s, force, false); }

bool CheckModelChanged(StationData& st) {
    ComputedModel& c = st.computedModel;
    const bool same = SameDoubleArrays(c.params[0], st.params[0]) && SameDoubleArrays(c.params[1], st.params[1]) &&
                      SameDoubleArrays(c.thickness, st.thickness);
    if (same) return false;
    c.params[0] = st.params[0];
    c.params[1] = st.params[1];
    c.thickness = st.thickness;
    return true;
}

void UpdateStationViews(po& state, const DisplayState& display, int s, StationViewUpdate f) {
    ViewRegistry& views = viewRegistry();
    StationData* st = LineStation(state, s);
    if (st == nullptr) return;
    bool changed = true;
    if (f.recompute) {
        changed = CheckModelChanged(*st);
        if (changed) recomputeStation(state, display, s, *st);
        // The response stays, but the model may not (its layer count): the texts follow.
        else if (s == state.currentStation) ShowStationTexts(state);
    } else {
        if (s == state.currentStation) ShowStationTexts(state);
        RedrawStationCurves(state, display, s);
    }
    if (!changed && !f.refreshAlways) return;
    if (views.dataTable != nullptr && views.dataTable->station == s) views.dataTable->RefreshTable();
    for (ModelSectionView* v : views.modelSections)
        if (v != nullptr) v->PaintColumn(s);
    const int n = chartsInUse(views.modelCharts, display.modelChartCount);
    for (int k = 0; k < n; ++k) {
        ModelChartView* c = views.modelCharts[static_cast<size_t>(k)];
        if (c->station != s) continue;
        for (int i = 0; i < 2; ++i)
            if (display.modelChartKinds[static_cast<size_t>(i)] != -1)
                c->FillModelSeries(display.modelChartKinds[static_cast<size_t>(i)], f.rebuildSeries);
        if (f.fitAxes) {
            if (display.modelChartKinds[0] != -1) c->FitAxes(1, false);
            if (display.modelChartKinds[1] != -1) c->FitAxes(2, false);
            c->FitAxes(0, false);
        }
        if (k == state.activeModelChart) c->MarkModelLayer(state.activeField, state.activeLayer);
    }
}

bool ApplyLayerParameterChange(po& state, const DisplayState& display, int stationIndex, int fieldIndex,
                               EditMode editedMode, int layerIndex, arofdoubleM& newValues) {
    int mode;
    switch (editedMode) {
        case EditMode::WChangeParam: mode = QuantityParam; break;
        case EditMode::WChangeThickness: mode = QuantityThickness; break;
        case EditMode::WChangeDepth: mode = QuantityDepth; break;
        default: return false;  // the views report no other edits
    }
    // The model of the station being fitted belongs to the running inversion.
    if (inversionRunning) return false;
    if (LineStation(state, stationIndex) == nullptr) return false;
    if (stationIndex != state.currentStation) GotoStation(state, display, stationIndex, false);
    if (fieldIndex < 0 || fieldIndex > 1 || layerIndex < 0) return false;
    // A value list without the edited layer carries no edit.
    if (static_cast<size_t>(layerIndex) >= newValues.size()) return false;
    StationData& st = *LineStation(state, stationIndex);
    ViewRegistry& views = viewRegistry();
    state.activeField = fieldIndex;
    state.activeLayer = layerIndex;
    const bool ok = SetLayerValue(st, fieldIndex, mode, layerIndex, newValues[static_cast<size_t>(layerIndex)]);
    if (ok) {
        if (CheckModelChanged(st)) recomputeStation(state, display, stationIndex, st);
        if (views.dataTable != nullptr) views.dataTable->RefreshEditedLayer(fieldIndex, mode, layerIndex);
        const int n = chartsInUse(views.modelCharts, display.modelChartCount);
        if (display.modelChartKinds[0] == fieldIndex || display.modelChartKinds[1] == fieldIndex || mode != QuantityParam) {
            if (state.activeModelChart >= 0 && state.activeModelChart < n) {
                ModelChartView* c = views.modelCharts[static_cast<size_t>(state.activeModelChart)];
                c->RefreshEditedLayer(fieldIndex, mode, layerIndex);
                if (mode != QuantityParam) {
                    c->FitAxes(0, false);
                } else {
                    if (display.modelChartKinds[0] != -1) c->FitAxes(1, false);
                    if (display.modelChartKinds[1] != -1) c->FitAxes(2, false);
                }
                c->MarkModelLayer(state.activeField, state.activeLayer);
            }
        }
        if (mode == QuantityParam) {
            for (ModelSectionView* v : views.modelSections)
                if (v != nullptr && v->parameter == fieldIndex) v->RefreshEditedLayer(stationIndex, 0, layerIndex);
        } else {
            forEachKindSlot(display.modelSectionKinds, views.modelSections,
                            [&](int, ModelSectionView* v) { v->RefreshEditedLayer(stationIndex, mode, layerIndex); });
        }
    } else if (views.dataTable != nullptr) {
        views.dataTable->RefreshEditedLayer(fieldIndex, mode, layerIndex);
    }
    // A refused value (a locked one, one equal to the present value, one that breaks the
    // limits) leaves the station as it was: nothing for the undo record.
    return ok;
}

void RedrawStationCurves(po& state, const DisplayState& display, int s) {
    ViewRegistry& views = viewRegistry();
    const int n = chartsInUse(views.modelCharts, display.modelChartCount);
    for (int k = 0; k < n; ++k) {
        ModelChartView* c = views.modelCharts[static_cast<size_t>(k)];
        if (c->station != s) continue;
        for (int i = 0; i < 2; ++i)
            if (display.modelChartCurveKinds[static_cast<size_t>(i)] != -1) c->FillComputed(display.modelChartCurveKinds[static_cast<size_t>(i)], false);
    }
    const int np = chartsInUse(views.curvePlots, display.curvePlotCount);
    for (int k = 0; k < np; ++k) {
        CurvePlotView* p = views.curvePlots[static_cast<size_t>(k)];
        if (p->station != s) continue;
        for (int i = 0; i < 2; ++i)
            if (display.curvePlotKinds[static_cast<size_t>(i)] != -1) p->FillComputed(display.curvePlotKinds[static_cast<size_t>(i)], false);
    }
    forEachKindSlot(display.profileChartKinds, views.profileCharts, [&](int, ProfileChartView* v) { v->UpdateStation(s); });
    if (s == state.currentStation) DrawCurrentMtPlot(state);
}

void RefreshAllCurves(po& state, const DisplayState& display, int kind, bool computedOnly) {
    ViewRegistry& views = viewRegistry();
    auto wanted = [kind](int k) { return k != -1 && (kind == -1 || kind == k); };
    const int n = chartsInUse(views.modelCharts, display.modelChartCount);
    for (int k = 0; k < n; ++k) {
        ModelChartView* c = views.modelCharts[static_cast<size_t>(k)];
        for (int i = 0; i < 2; ++i) {
            const int dk = display.modelChartCurveKinds[static_cast<size_t>(i)];
            if (!wanted(dk)) continue;
            if (!computedOnly) c->FillObserved(dk);
            c->FillComputed(dk, true);
        }
    }
    const int np = chartsInUse(views.curvePlots, display.curvePlotCount);
    for (int k = 0; k < np; ++k) {
        CurvePlotView* p = views.curvePlots[static_cast<size_t>(k)];
        for (int i = 0; i < 2; ++i) {
            const int dk = display.curvePlotKinds[static_cast<size_t>(i)];
            if (!wanted(dk)) continue;
            if (!computedOnly) p->FillObserved(dk);
            p->FillComputed(dk, true);
        }
    }
    forEachKindSlot(display.profileChartKinds, views.profileCharts, [&](int dk, ProfileChartView* v) {
        if (wanted(dk)) v->BuildSeries();
    });
    // Observed data changed (an undo or redo of a data edit): the pseudo-sections show them.
    if (computedOnly) return;
    for (PseudoSectionView* p : views.pseudoSections)
        if (p && wanted(p->dataKind)) FillPseudoSection(state, display, p->dataKind, p->subIndex, p->axisMode);
}

void RecalcAndRedraw(po& state, const DisplayState& display, int kind, bool observedOnly) {
    ViewRegistry& views = viewRegistry();
    auto matches = [kind](int k) { return k != -1 && (kind == -1 || k == kind); };
    for (int i = 0; i < display.curvePlotCount && i < 3; ++i) {
        CurvePlotView* p = views.curvePlots[static_cast<size_t>(i)];
        if (!p) continue;
        for (int s = 0; s < 2; ++s) {
            const int dk = display.curvePlotKinds[static_cast<size_t>(s)];
            if (!matches(dk)) continue;
            p->FillObserved(dk);
            if (!observedOnly) p->FillComputed(dk, true);
        }
    }
    for (int i = 0; i < display.modelChartCount && i < 3; ++i) {
        ModelChartView* c = views.modelCharts[static_cast<size_t>(i)];
        if (!c) continue;
        for (int s = 0; s < 2; ++s) {
            const int dk = display.modelChartCurveKinds[static_cast<size_t>(s)];
            if (!matches(dk)) continue;
            c->FillObserved(dk);
            if (!observedOnly) c->FillComputed(dk, true);
        }
    }
    for (ProfileChartView* p : views.profileCharts)
        if (p && matches(p->dataKind)) p->BuildSeries();
    // The data changed: the current station's misfit is that of the data as they are now.
    if (StationData* st = LineStation(state, state.currentStation)) {
        EngineComputeStationMisfit(*st);
        ShowStationTexts(state);
    }
    if (observedOnly) return;
    for (PseudoSectionView* p : views.pseudoSections)
        if (p && matches(p->dataKind)) FillPseudoSection(state, display, p->dataKind, p->subIndex, p->axisMode);
}

void DrawCurrentMtPlot(po& state) {
    ViewRegistry& views = viewRegistry();
    if (views.mtPlot == nullptr) return;
    if (StationData* st = LineStation(state, state.currentStation)) views.mtPlot->DrawMtPlot(*st);
}

std::string ModelTableCaption(const StationData& station) {
    return "Model table Err=" + FormatStationError(station) + "%";
}

void ShowStationError(po& state, const StationData& station) {
    ViewRegistry& views = viewRegistry();
    host().setStatusText(3, FormatStationError(station));
    if (views.tableForm != nullptr) views.tableForm->SetCaption(ModelTableCaption(station));
}

void ShowStationTexts(po& state) {
    const StationData* st = LineStation(state, state.currentStation);
    if (st == nullptr) return;
    // While the views of a new layout are being drawn the status bar says so, and the layout
    // writes these texts once they are on screen; the model table shows the station's misfit
    // in its caption at once, over the layers its grid already shows.
    if (LayoutViewsBeingDrawn()) {
        if (ViewRegistry& views = viewRegistry(); views.tableForm != nullptr)
            views.tableForm->SetCaption(ModelTableCaption(*st));
        return;
    }
    ShowStationError(state, *st);
    host().setStatusText(5, StationStatusText(*st));
}

std::string StationStatusText(const StationData& station) {
    // Chainages computed along a line carry rounding noise (1e-13 for 0): shown to the micrometre,
    // where a double still tells micrometres apart (beyond, the rounding would only change the
    // number, or overflow near the largest double).
    double position = station.linePos;
    if (std::fabs(position) < 9e9) position = std::nearbyint(position * 1e6) / 1e6;
    return MessageText(76) + station.name + MessageText(77) + FloatToShownText(0, true, position) + ", " +
           std::to_string(station.depth.size()) + MessageText(78);
}

void FillPseudoSection(po& state, const DisplayState& display, int kind, int subIndex, int axisMode) {
    const PseudoSectionFill fill = LoadPseudoSectionPoints(state, display, kind, subIndex, axisMode);
    BeginPseudoSectionTriangles(fill);
    EndPseudoSectionTriangles(fill);
    FinishPseudoSectionFill(fill.section);
}

void FinishPseudoSectionFill(PseudoSectionView* ps) {
    if (ps == nullptr) return;
    ps->FinishContours();
    ps->Redraw();
    ps->SetShown(true);
    ps->RefreshImage();
    ps->PrepareImage();
}

PseudoSectionFill LoadPseudoSectionPoints(po& state, const DisplayState& display, int kind, int subIndex, int axisMode) {
    ViewRegistry& views = viewRegistry();
    PseudoSectionView* ps = nullptr;
    for (PseudoSectionView* v : views.pseudoSections)
        if (v != nullptr && v->dataKind == kind) ps = v;
    if (ps == nullptr || kind < 0 || kind > 1) return {};
    const int remembered = ps->pointCount;
    ps->pointCount = 1;
    ps->dataKind = kind;
    ps->stationMarks.clear();
    // Only multi-curve data choose a curve and a spacing list; otherwise the kind's curve mode
    // names the spacing list.
    const int curveMode = display.dataKindCurveMode[static_cast<size_t>(kind)];
    if (curveMode != 2) {
        subIndex = 0;
        axisMode = curveMode;
    }
    ps->subIndex = subIndex;
    ps->axisMode = axisMode;
    ps->RefreshImage();
    if (IsMissing(ps->userMax)) ps->logScale = !DataAxisLinearDefault(kind);

    // Stable bubble sort of the spacing list, carrying each entry's index along.
    std::vector<std::pair<double, size_t>> sorted;
    const arofdoubleM& sp = axisMode == 1 ? state.profile.secondSpacings : state.profile.sp;
    for (size_t i = 0; i < sp.size(); ++i) sorted.emplace_back(sp[i], i);
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t i = 0; i + 1 < sorted.size(); ++i) {
            if (sorted[i].first > sorted[i + 1].first) {
                std::swap(sorted[i], sorted[i + 1]);
                swapped = true;
            }
        }
    }
    const size_t k = static_cast<size_t>(kind);
    int stations = 0;
    // The points go along the line, station after station, whatever order the stations were
    // read in (stations added to a project without lines stand after the others), so the point
    // table the view writes walks the line. The marks are one per station in the stations' own
    // order, as the view's markers name them, each at the top of the section: a station without
    // values of the kind (resistivity stations in a line that also has chargeability) is named
    // as on the sections of the other kind.
    const StationArray& line = state.profile.lineStations;
    if (PseudoSectionData* data = ps->sectionData()) {
        // At most one point per spacing and value of the curve each station shows.
        size_t most = 0;
        for (const StationData& st : line)
            if (st.hasDataKind[k] && !st.observed[k].empty())
                most += curveMode == 2 ? sorted.size() : std::min(sorted.size(), st.observed[k].front().size());
        data->ReservePoints(most);
    }
    const double top = sorted.empty() ? 1.0 : sorted.front().first;
    for (const StationData& st : line) ps->stationMarks.push_back(complex{st.linePos, top});
    for (int index : StationsAlongLine(line)) {
        const StationData& st = line[static_cast<size_t>(index)];
        if (!st.hasDataKind[k] || st.observed[k].empty()) continue;
        size_t curveIndex = 0;
        if (curveMode == 2) {
            // The station's curve of the sub-index; a station without one is left out.
            if (subIndex < 0 || static_cast<size_t>(subIndex) >= st.auxIndices.size()) continue;
            const int c = st.auxIndices[static_cast<size_t>(subIndex)];
            if (c < 0 || static_cast<size_t>(c) >= st.observed[k].size()) continue;
            curveIndex = static_cast<size_t>(c);
        }
        const arofdoubleM& curve = st.observed[k][curveIndex];
        bool first = true;
        double last = -123456789.0;
        int lastIndex = -1;
        for (const auto& [v, i] : sorted) {
            if (!first && !(v > last)) continue;
            if (i >= curve.size()) continue;
            const double value = curve[i];
            if (IsMissing(value)) continue;
            last = v;
            const int before = ps->pointCount;
            if (first) {
                ++stations;
                ps->AddPoint(true, st.linePos, v, value);
                first = false;
            } else {
                ps->AddPoint(false, st.linePos, v, value);
            }
            if (ps->pointCount > before) lastIndex = ps->pointCount - 1;
        }
        if (lastIndex >= 0) ps->SetPointFlag(lastIndex, true);
    }
    if (stations < 2) {
        ps->pointCount = 1;
        ps->triangleCount = 0;
        // Empty axes of this line: nothing of another line or project stays on the pane.
        double x0 = std::numeric_limits<double>::infinity(), x1 = -x0;
        for (const StationData& st : state.profile.lineStations) {
            x0 = std::min(x0, st.linePos);
            x1 = std::max(x1, st.linePos);
        }
        if (x0 == x1) x0 -= 1, x1 += 1;
        const double y0 = sorted.empty() ? 1.0 : sorted.front().first, y1 = sorted.empty() ? 10.0 : sorted.back().first;
        ps->ShowEmpty(x0, x1, y0, y1 > y0 ? y1 : y0 * 10);
        return {};
    }
    return {ps, remembered};
}

void BeginPseudoSectionTriangles(const PseudoSectionFill& fill) {
    PseudoSectionView* ps = fill.section;
    if (ps == nullptr) return;
    // The sections of the two data kinds stand on the same points where every station has both:
    // the one filled second takes the triangles of the other.
    // A long line's triangles are copied on another thread.
    const PseudoSectionData* lender = nullptr;
    for (PseudoSectionView* v : viewRegistry().pseudoSections)
        if (lender == nullptr && v != nullptr && v != ps && v->sectionData() != nullptr && ps->sectionData() != nullptr &&
            ps->sectionData()->CanAdoptTriangulation(*v->sectionData()))
            lender = v->sectionData();
    ps->StartRetriangulate(lender == nullptr && ps->pointCount != fill.remembered, lender);
}

void EndPseudoSectionTriangles(const PseudoSectionFill& fill) {
    PseudoSectionView* ps = fill.section;
    if (ps == nullptr) return;
    ps->FinishRetriangulate();
    ps->UpdateLevels();
    ps->StartContours();
}

namespace {

// The common part of SetModelChartCount and SetCurvePlotCount.
template <class View, class Show, class Link>
void setLinkedCount(po& state, const DisplayState& display, std::array<View*, 3>& charts, int n, int32_t& count, int32_t& active, Show show,
                    Link link) {
    const int stations = lineCount(state);
    n = std::clamp(n, 0, std::min(3, stations));
    for (int k = 0; k < 3; ++k) {
        if (View* c = charts[static_cast<size_t>(k)]) {
            c->SetShown(k < n);
            if (k < n) c->plotIndex = k;
        }
    }
    auto at = [&](int k) { return charts[static_cast<size_t>(k)]; };
    for (int k = 0; k < 3; ++k) {
        if (at(k) == nullptr) continue;
        View* a = nullptr;
        View* b = nullptr;
        if (n == 2 && k < 2) a = at(1 - k);
        if (n == 3) {
            a = at(k == 0 ? 1 : 0);
            b = at(k == 2 ? 1 : 2);
        }
        link(at(k), a, b);
    }
    count = n;
    if (n == 0 || chartsInUse(charts, n) < n) return;
    // The charts show neighbouring stations along the line, counted in places along it.
    const LinePlaces line(state.profile.lineStations);
    if (active >= n) {
        gotoStation(state, display, line.station(line.place(state.currentStation) + n - (active + 1)), false, false);
        active = n - 1;
        return;
    }
    int first = line.place(at(0)->station);
    const int overshoot = first + n - 1 - (stations - 1);
    if (overshoot > 0) first -= overshoot;
    // One place on, so that going to the first of them scrolls every chart into place.
    for (int k = 0; k < n; ++k) at(k)->station = line.station(first + k + 1);
    state.currentStation = at(n - 1)->station;
    active = 0;
    gotoStation(state, display, line.station(first), false, false);
    (void)show;
}

// The window of the layout that holds the model charts (role 1) or the curve plots (role 2);
// null without one.
TThreeWindow* chartWindow(int role) {
    for (TThreeWindow* w : plotWindows)
        if (w->role == role) return w;
    return nullptr;
}

// The number of charts chosen for a chart window (by the layout or the user), which it keeps;
// count when there is no such window.
int chosenCount(int role, int count) {
    const TThreeWindow* w = chartWindow(role);
    return w != nullptr && w->visibleCount >= 1 && w->visibleCount <= 3 ? w->visibleCount : count;
}

// The chart window shows the panes of the charts in use and keeps the number chosen.
void fitChartPanes(int role, int count) {
    TThreeWindow* w = chartWindow(role);
    if (w == nullptr || count < 1) return;
    const int chosen = w->visibleCount;
    std::vector<bool> visible(w->paneVisible.size());
    for (size_t k = 0; k < visible.size(); ++k) visible[k] = static_cast<int>(k) < count;
    if (visible != w->paneVisible) {
        w->paneVisible = visible;
        w->ApplyPaneVisibility();
    }
    w->visibleCount = chosen;
}

}  // namespace

void SetModelChartCount(po& state, DisplayState& display, int n) {
    ViewRegistry& views = viewRegistry();
    setLinkedCount(
        state, display, views.modelCharts, n, display.modelChartCount, state.activeModelChart, [](ModelChartView*, int) {},
        [](ModelChartView* c, ModelChartView* a, ModelChartView* b) { c->linkedCharts = {a, b}; });
}

void SetCurvePlotCount(po& state, DisplayState& display, int n) {
    ViewRegistry& views = viewRegistry();
    setLinkedCount(
        state, display, views.curvePlots, n, display.curvePlotCount, state.activeCurvePlot, [](CurvePlotView*, int) {},
        [](CurvePlotView* c, CurvePlotView* a, CurvePlotView* b) { c->linkedPlots = {a, b}; });
}

void AttachViewsToProfile(po& state, DisplayState& display, const AddedDataViews* added) {
    ViewRegistry& views = viewRegistry();
    // After an add a view the layout showed keeps its looks; one the add brought starts anew.
    const auto kept = [added](const PaneView* v) {
        return added != nullptr && std::find(added->brought.begin(), added->brought.end(), v) == added->brought.end();
    };
    // The model chart and the curve plot that showed the current station before the line is
    // handed over (after an add the current station stays on them).
    const int activeChart = std::clamp(state.activeModelChart, 0, 2);
    const int activePlot = std::clamp(state.activeCurvePlot, 0, 2);
    state.activeCurvePlot = 0;
    state.activeModelChart = 0;
    state.activeLayer = -1;
    state.activeField = -1;
    if (views.dataTable != nullptr) views.dataTable->SetProfile(state);
    for (ModelChartView* c : views.modelCharts)
        if (c != nullptr) c->SetProfile(state);
    for (CurvePlotView* p : views.curvePlots)
        if (p != nullptr) p->SetProfile(state);
    // As many charts as were chosen, as far as the line has stations: a shorter line shown
    // before does not keep its smaller number.
    if (display.modelChartCount != 0) SetModelChartCount(state, display, chosenCount(1, display.modelChartCount));
    if (display.curvePlotCount != 0) SetCurvePlotCount(state, display, chosenCount(2, display.curvePlotCount));
    fitChartPanes(1, display.modelChartCount);
    fitChartPanes(2, display.curvePlotCount);
    // A marker other than the first station, so that the closing GotoStation is not skipped.
    state.currentStation = -2;
    const LinePlaces line(state.profile.lineStations);
    const int count = lineCount(state);
    const int target = added != nullptr && added->station >= 0 && added->station < count ? added->station : line.station(0);
    // The charts show the first stations along the line; after an add, the stations around the
    // current one, which stays on the chart that showed it.
    const auto firstShown = [&](int shown, int active) {
        if (added == nullptr || shown <= 0) return 0;
        return std::clamp(line.place(target) - std::min(active, shown - 1), 0, std::max(0, count - shown));
    };
    if (display.modelChartCount != 0) {
        const int first = firstShown(chartsInUse(views.modelCharts, display.modelChartCount), activeChart);
        for (int k = 2; k >= 0; --k)
            if (ModelChartView* c = views.modelCharts[static_cast<size_t>(k)]) c->station = line.station(first + k);
    }
    if (display.curvePlotCount != 0) {
        const int first = firstShown(chartsInUse(views.curvePlots, display.curvePlotCount), activePlot);
        for (int k = 2; k >= 0; --k)
            if (CurvePlotView* p = views.curvePlots[static_cast<size_t>(k)]) p->station = line.station(first + k);
    }
    forEachKindSlot(display.pseudoSectionKinds, views.pseudoSections, [&](int kind, PseudoSectionView* v) {
        if (kept(v)) return;
        v->dataKind = kind;
        v->LoadSettings("");
    });
    // Every pseudo-section is filled, also over a line it cannot draw (fewer than two stations
    // with the data kind): it then shows the empty axes of this line, never the last line's
    // picture. One kept after an add keeps the curve and spacing list it showed.
    // A section's points are put in while the triangles of the one before are made, and its
    // triangles (taken from that one where they stand on the same points) while that one's
    // picture is drawn.
    std::vector<PseudoSectionFill> begun;
    forEachKindSlot(display.pseudoSectionKinds, views.pseudoSections, [&](int kind, PseudoSectionView* v) {
        const PseudoSectionFill fill = kept(v) ? LoadPseudoSectionPoints(state, display, kind, v->subIndex, v->axisMode)
                                               : LoadPseudoSectionPoints(state, display, kind, 0, 0);
        if (!begun.empty()) EndPseudoSectionTriangles(begun.back());
        BeginPseudoSectionTriangles(fill);
        begun.push_back(fill);
    });
    if (!begun.empty()) EndPseudoSectionTriangles(begun.back());
    if (count > 1) {
        forEachKindSlot(display.profileChartKinds, views.profileCharts, [&](int kind, ProfileChartView* v) {
            v->dataKind = kind;
            v->SetProfile(state);
            v->BuildSeries();
        });
    }
    forEachKindSlot(display.modelSectionKinds, views.modelSections, [&](int parameter, ModelSectionView* v) {
        const bool keep = kept(v);
        if (!display.lineSwitching && !keep) {
            v->parameter = parameter;
            v->logScale = !ParamAxisLinearDefault(parameter);
            const bool joined = v->FindJoinedPseudoSection() != -1;
            v->joinedLevelScale = joined;
            v->joinedMargins = joined;
        }
        // Other stations than the section was built for (data added, new lines): its depth
        // range is taken from them again. A switch of lines keeps the range.
        if (!display.lineSwitching) {
            v->built = false;
            v->depthRangeSet = false;
        }
        // A section kept after an add keeps its looks as they are now, also those not yet
        // stored in the settings.
        if (!keep) {
            v->parameter = parameter;
            v->LoadSettings();
        }
        v->SetProfile(state);
        v->SetCurrentStation(target);
    });
    // The pictures are drawn meanwhile: the charts and model sections above need only the
    // sections' levels.
    for (const PseudoSectionFill& fill : begun) FinishPseudoSectionFill(fill.section);
    // The charts were given their stations directly: fill them with the closing GotoStation.
    gotoStation(state, display, target, false, true);
    if (state.currentStation < 0 || state.currentStation >= count) state.currentStation = count > 0 ? line.station(0) : -1;
}

}  // namespace quor
