/*
 * Keeps UndoSlotCount snapshots of a station's observed, computed and weight curves and its layer
 * model, ordered by a counter per slot rather than by slot position (-1 marks an empty slot). The
 * cursor holds the counter of the state shown. A push discards the counters past the cursor, then
 * reuses the empty or oldest slot with the next counter; an undo or redo step moves to the slot
 * holding the cursor plus the step. Counters are renumbered to start from 0 before they reach the
 * limit. A restore first gives the whole line its models back when the snapshot holds them, writes
 * the snapshot into the current station only when it was taken of that station, then refreshes the
 * host's views and misfit texts.
 */
#include "core/project/modelundo.h"

#include <algorithm>
#include <cmath>

#include "core/project/engine.h"
#include "core/settings/host.h"
#include "core/numerics/numtext.h"

namespace quor {

namespace {

// Counters stay below this value; the record is renumbered before it is reached.
constexpr int32_t CounterLimit = 99999999;

StationData* currentStation() {
    auto& line = project.profile.lineStations;
    const int32_t cs = project.currentStation;
    // Null on an empty line or when currentStation is out of range; callers then store or restore
    // nothing.
    if (line.empty() || cs < 0 || static_cast<size_t>(cs) >= line.size()) return nullptr;
    return &line[static_cast<size_t>(cs)];
}

// Assigning through a LayerModel reference copies only the model's fields, so when `to` is an undo
// slot its station index and curves are left untouched.
void copyModel(LayerModel& to, const LayerModel& from) { to = from; }

// Keeps the counters small: the oldest state gets 0, the order is kept.
void renumber(undo& u) {
    int32_t lowest = CounterLimit;
    for (int32_t c : u.useCounters)
        if (c >= 0) lowest = std::min(lowest, c);
    // Example: counters {3, 4, 5, -1} with cursor 5 become {0, 1, 2, -1} with cursor 2; empty
    // slots stay -1.
    if (lowest == CounterLimit || lowest == 0) return;
    for (int32_t& c : u.useCounters)
        if (c >= 0) c -= lowest;
    if (u.cursor >= 0) u.cursor = std::max(-1, u.cursor - lowest);
}

// Value equality in which two NaNs count as equal.
bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
bool same(bool a, bool b) { return a == b; }
bool same(const complex& a, const complex& b) { return same(a.re, b.re) && same(a.im, b.im); }
template <class T>
bool same(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}
template <class T, size_t N>
bool same(const std::array<T, N>& a, const std::array<T, N>& b) {
    for (size_t i = 0; i < N; ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}

bool sameModel(const LayerModel& a, const LayerModel& b) {
    return same(a.params, b.params) && same(a.thickness, b.thickness) && same(a.depth, b.depth) &&
           same(a.paramLimits, b.paramLimits) && same(a.thicknessLimits, b.thicknessLimits) &&
           same(a.depthLimits, b.depthLimits) && same(a.paramFixed, b.paramFixed) &&
           same(a.thicknessFixed, b.thicknessFixed) && same(a.depthFixed, b.depthFixed) &&
           same(a.paramRanges, b.paramRanges) && same(a.thicknessRanges, b.thicknessRanges) &&
           same(a.depthRanges, b.depthRanges);
}

// The slot of the state shown (the cursor's), or -1.
int shownSlot(const undo& u) {
    // Non-negative counters are distinct: a push gives one past the largest, and renumbering keeps
    // their differences, so at most one slot matches.
    if (u.cursor < 0) return -1;
    for (int s = 0; s < UndoSlotCount; ++s)
        if (u.useCounters[static_cast<size_t>(s)] == u.cursor) return s;
    return -1;
}

}  // namespace

bool UndoShowsCurrentState(const undo& u) {
    const int s = shownSlot(u);
    const StationData* st = currentStation();
    if (s < 0 || !st) return false;
    const undounit& slot = u.slots[static_cast<size_t>(s)];
    // The station index must match as well, so an identical state of another station does not
    // count.
    return slot.stationIndex == project.currentStation && same(slot.observed, st->observed) &&
           same(slot.computed, st->computed) && same(slot.weights, st->weights) && sameModel(slot, st->model());
}

namespace {

// A new state after undo steps: the states after the one shown can no longer be redone.
void discardNewerStates(undo& u) {
    for (int s = 0; s < UndoSlotCount; ++s) {
        int32_t& c = u.useCounters[static_cast<size_t>(s)];
        if (c > u.cursor) {
            c = -1;
            u.slots[static_cast<size_t>(s)] = undounit{};
        }
    }
}

}  // namespace

void ResetUndo(undo& u) {
    u.useCounters.fill(-1);
    u.pushed = false;
    u.cursor = -1;
    for (undounit& slot : u.slots) slot = undounit{};
}

void PushUndoOfStation(undo& u, int station) {
    const int32_t current = project.currentStation;
    project.currentStation = station;
    PushUndo(u);
    project.currentStation = current;
}

void PushUndo(undo& u) {
    u.pushed = true;
    discardNewerStates(u);
    int32_t largest = -1;
    // After the discard nothing is newer than the shown state, so the new counter directly follows
    // it and redo from it finds nothing.
    for (int32_t c : u.useCounters) largest = std::max(largest, c);
    if (largest + 1 >= CounterLimit) {
        renumber(u);
        largest = *std::max_element(u.useCounters.begin(), u.useCounters.end());
    }
    int s = 0;
    // Empty slots (-1) win over any used one, ties go to the lowest index; e.g. counters {-1, 0,
    // 1} pick slot 0, and a full record overwrites its oldest state.
    for (int i = 1; i < UndoSlotCount; ++i)
        if (u.useCounters[static_cast<size_t>(i)] < u.useCounters[static_cast<size_t>(s)]) s = i;
    u.useCounters[static_cast<size_t>(s)] = largest + 1;
    u.cursor = largest + 1;
    // The slot takes the new counter even when there is no station to store; it must then
    // never give back what it held before.
    u.slots[static_cast<size_t>(s)].stationIndex = -1;
    u.slots[static_cast<size_t>(s)].lineModels.clear();
    // StoreUndoSlot clears lineModels, so PushLineUndo must fill them only after this call.
    StoreUndoSlot(u, s);
}

void PushLineUndo(undo& u) {
    PushUndo(u);
    // The pushed slot is the one shown, since the cursor now equals its counter.
    const int s = shownSlot(u);
    if (s < 0) return;
    std::vector<LayerModel>& models = u.slots[static_cast<size_t>(s)].lineModels;
    models.clear();
    for (const StationData& st : project.profile.lineStations) models.push_back(st.model());
}

void StoreUndoSlot(undo& u, int s) {
    if (s < 0 || s >= UndoSlotCount) return;
    const StationData* st = currentStation();
    if (!st) return;
    undounit& slot = u.slots[static_cast<size_t>(s)];
    slot.stationIndex = project.currentStation;
    slot.lineModels.clear();
    slot.observed = st->observed;
    slot.computed = st->computed;
    slot.weights = st->weights;
    copyModel(slot, st->model());
}

void UndoRedo(undo& u, int step) {
    const int32_t t = u.cursor + step;
    // A step back from counter 0 targets -1, which is the mark of an empty slot and would
    // otherwise restore a cleared one.
    if (t == -1) return;
    for (int s = 0; s < UndoSlotCount; ++s) {
        // When no slot holds t (past the newest, or an overwritten oldest state), nothing is
        // restored and the cursor stays.
        if (u.useCounters[static_cast<size_t>(s)] != t) continue;
        RestoreUndoSlot(u, s);
        u.cursor = t;
        return;
    }
}

namespace {

// Gives every station of the line the model a state of the whole line holds, except the
// current station when the state is its own (restored whole by the caller). Each station whose
// model changes is recomputed and redrawn.
void restoreLineModels(const undounit& slot) {
    auto& line = project.profile.lineStations;
    // When stations were added or removed since the state was taken, the line's models are not
    // given back.
    if (slot.lineModels.size() != line.size()) return;
    for (size_t i = 0; i < line.size(); ++i) {
        const int index = static_cast<int>(i);
        if (index == project.currentStation && slot.stationIndex == index) continue;
        // Unchanged models are skipped so that their views are not recomputed and redrawn.
        if (sameModel(line[i].model(), slot.lineModels[i])) continue;
        copyModel(line[i].model(), slot.lineModels[i]);
        host().updateStationViews(index, StationViewUpdate{true, true, true, true});
    }
}

}  // namespace

void RestoreUndoSlot(undo& u, int s) {
    if (s < 0 || s >= UndoSlotCount) return;
    const undounit& slot = u.slots[static_cast<size_t>(s)];
    if (!slot.lineModels.empty()) restoreLineModels(slot);
    StationData* target = currentStation();
    // A slot of another station, or one that stored no station (index -1), restores nothing more
    // than the line's models.
    if (!target || slot.stationIndex < 0 || slot.stationIndex != project.currentStation) return;

    // The station is rebuilt on a copy and moved back in one assignment.
    StationData st = *target;
    bool observedChanged = false;
    for (int k = 0; k < 2; ++k) {
        auto& obs = st.observed[static_cast<size_t>(k)];
        const auto& saved = slot.observed[static_cast<size_t>(k)];
        // A different count of curves or of values replaces the whole part and counts as a change.
        if (obs.size() != saved.size()) {
            obs = saved;
            observedChanged = true;
            continue;
        }
        for (size_t c = 0; c < obs.size(); ++c) {
            if (obs[c].size() != saved[c].size()) {
                obs[c] = saved[c];
                observedChanged = true;
                continue;
            }
            for (size_t i = 0; i < obs[c].size(); ++i) {
                // Two missing values count as equal even when their stored numbers differ, so they
                // alone do not mark the observed data as changed.
                if (obs[c][i] != saved[c][i] && !(IsMissing(obs[c][i]) && IsMissing(saved[c][i])))
                    observedChanged = true;
                obs[c][i] = saved[c][i];
            }
        }
    }
    st.computed = slot.computed;
    st.weights = slot.weights;
    copyModel(st.model(), slot);
    *target = std::move(st);

    const int cur = project.currentStation;
    Host& h = host();
    h.refreshAllCurves(-1, !observedChanged);
    h.updateStationViews(cur, StationViewUpdate{true, true, true, false});
    h.redrawStationCurves(cur);
    if (StationData* again = currentStation()) {
        // The misfit is recomputed from the restored curves and model before it is formatted.
        EngineComputeStationMisfit(*again);
        const std::string err = FormatStationError(*again);
        h.setStatusText(3, err);
        h.setModelTableCaption("Model table Err=" + err + "%");
    }
}

std::string FormatStationError(const StationData& station) {
    // Kind 0 is always printed; kind 1 is added only when the station has that data and its misfit
    // is not missing.
    std::string text = FloatToTextDigits(0, true, station.kindMisfit[0]);
    if (station.hasDataKind[1] && !IsMissing(station.kindMisfit[1]))
        text += "/" + FloatToTextDigits(0, true, station.kindMisfit[1]);
    return text;
}

}  // namespace quor
