/*
 * Edits a station's layered model: splitting, deleting and merging layers, copying a model into
 * project.editStation and pasting it onto stations, and setting single values, limits and fixed
 * flags. Each quantity (a parameter of kind 0 or 1, a thickness, a depth) keeps four parallel
 * arrays, value, limits, range and fixed flag, which the commands shift together so they stay
 * index-aligned. Depths and thicknesses are rebuilt from each other after a change. Limits of
 * {0,0} mean none, and the range keeps the last proper interval so that unfixing can restore it.
 * Key and model-table commands refresh views through host() and push an undo record.
 */
#include "core/project/layeredit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/settings/host.h"
#include "core/project/lineorder.h"
#include "core/project/model_globals.h"
#include "core/project/modelundo.h"
#include "core/project/startmodel.h"

namespace quor {

namespace {

template <class T>
void eraseAt(std::vector<T>& a, size_t i) {
    // An index past the end is ignored, so callers can erase from arrays that are shorter than
    // their siblings.
    if (i < a.size()) a.erase(a.begin() + static_cast<std::ptrdiff_t>(i));
}

template <class T>
void insertAt(std::vector<T>& a, size_t i, T v) {
    // An index past the end appends instead, so an insert into a short or empty array still lands.
    a.insert(a.begin() + static_cast<std::ptrdiff_t>(std::min(i, a.size())), v);
}

// Clears the depth limits, ranges and fixed flags from index i to the end.
void clearDepthFlagsFrom(StationData& s, size_t i) {
    for (size_t j = i; j < s.depthLimits.size(); ++j) s.depthLimits[j] = {};
    for (size_t j = i; j < s.depthRanges.size(); ++j) s.depthRanges[j] = {};
    for (size_t j = i; j < s.depthFixed.size(); ++j) s.depthFixed[j] = false;
}

bool validKind(int kind) { return kind == 0 || kind == 1; }

// Missing entries read as not fixed and as no limits, so short arrays behave like unset ones.
bool flagAt(const arofboolM& a, size_t i) { return i < a.size() && a[i]; }

complex limitAt(const arofcomplexM& a, size_t i) { return i < a.size() ? a[i] : complex{}; }

// The value, limits, range and fixed flag of one quantity, or null pointers when the index
// lies outside the quantity's arrays.
struct QuantityRef {
    double* value = nullptr;
    complex* limits = nullptr;
    complex* range = nullptr;
    arofboolM* fixedArray = nullptr;
    // Position of the quantity in fixedArray.
    size_t index = 0;
    bool ok() const { return value != nullptr; }
};

// Fills the reference only when all four arrays of the quantity hold the index. A parameter needs
// kind 0 or 1, depth index 0 is refused, and any other quantity code gives an empty reference.
QuantityRef quantityRef(StationData& s, int kind, int quantity, int index) {
    QuantityRef r;
    if (index < 0) return r;
    const size_t i = static_cast<size_t>(index);
    arofdoubleM* values = nullptr;
    arofcomplexM* limits = nullptr;
    arofcomplexM* ranges = nullptr;
    arofboolM* fixed = nullptr;
    switch (quantity) {
        case QuantityParam:
            if (!validKind(kind)) return r;
            values = &s.params[static_cast<size_t>(kind)];
            limits = &s.paramLimits[static_cast<size_t>(kind)];
            ranges = &s.paramRanges[static_cast<size_t>(kind)];
            fixed = &s.paramFixed[static_cast<size_t>(kind)];
            break;
        case QuantityThickness:
            values = &s.thickness, limits = &s.thicknessLimits, ranges = &s.thicknessRanges, fixed = &s.thicknessFixed;
            break;
        case QuantityDepth:
            if (i == 0) return r;  // the model top is not a boundary
            values = &s.depth, limits = &s.depthLimits, ranges = &s.depthRanges, fixed = &s.depthFixed;
            break;
        default: return r;
    }
    if (i >= values->size() || i >= limits->size() || i >= ranges->size() || i >= fixed->size()) return r;
    r.value = &(*values)[i];
    r.limits = &(*limits)[i];
    r.range = &(*ranges)[i];
    r.fixedArray = fixed;
    r.index = i;
    return r;
}

// Gives the station at index in project.profile.lineStations, or null for a negative or too large
// index, so callers need no bounds check of their own.
StationData* currentLineStation(int index) {
    auto& line = project.profile.lineStations;
    if (index < 0 || static_cast<size_t>(index) >= line.size()) return nullptr;
    return &line[static_cast<size_t>(index)];
}

}  // namespace

// ---------------------------------------------------------------- layer commands

bool SplitLayer(StationData& s, int layer, double axisMin, double axisMax) {
    // Splits layer L at the geometric mean of two distances measured from the model top, so the
    // new boundary sits midway on a log depth axis. Example: top 0 with boundaries 10 and 40
    // splits layer 1 at sqrt(10 * 40) = 20.
    const int n = static_cast<int>(s.depth.size());
    if (layer < 0 || n < 1) return false;
    // A layer index past the bottom is taken as the bottom layer.
    const int L = std::min(layer, n - 1);
    const double top = s.depth[0];
    double a = 0.0, b = 0.0;
    if (n == 1) {
        a = axisMin, b = axisMax;  // a one-layer model is split inside the shown depth range
    } else if (L == 0) {
        a = s.depth[1] - top, b = axisMin;
    } else if (L < n - 1) {
        a = s.depth[static_cast<size_t>(L)] - top, b = s.depth[static_cast<size_t>(L) + 1] - top;
    } else {
        a = s.depth[static_cast<size_t>(n) - 1] - top, b = axisMax;
    }
    // Both distances must be positive and finite because their logarithms are taken.
    if (!(a > 0.0) || !(b > 0.0) || !std::isfinite(a) || !std::isfinite(b)) return false;
    const double D = top + static_cast<double>(std::exp((std::log(static_cast<long double>(a)) +
                                                          std::log(static_cast<long double>(b))) / 2));
    const double above = s.depth[static_cast<size_t>(L)];
    const double below = L + 1 < n ? s.depth[static_cast<size_t>(L) + 1] : std::numeric_limits<double>::infinity();
    // The new boundary must fall strictly inside the layer; the axis bounds used for the top and
    // bottom layers do not ensure that.
    if (!(D > above && D < below)) return false;
    // Neither half may be thinner than the smallest thickness a model may hold: near its
    // neighbours the mean passes the test above by a rounding step alone.
    if (D - above < thicknessMinAllowed || below - D < thicknessMinAllowed) return false;

    const size_t l = static_cast<size_t>(L);
    for (size_t k = 0; k < 2; ++k) {
        // Both halves start from the old layer: its parameter value is duplicated, while the new
        // entry gets no limits, no range and no fixed flag.
        if (s.params[k].size() > l) insertAt(s.params[k], l, s.params[k][l]);
        insertAt(s.paramLimits[k], l, complex{});
        insertAt(s.paramRanges[k], l, complex{});
        insertAt(s.paramFixed[k], l, false);
    }
    // The new depth goes in below index l. Thicknesses are recomputed from the depths before their
    // flag arrays grow at l.
    insertAt(s.depth, l + 1, D);
    insertAt(s.depthLimits, l + 1, complex{});
    insertAt(s.depthRanges, l + 1, complex{});
    insertAt(s.depthFixed, l + 1, false);
    ThicknessesFromDepths(s);
    insertAt(s.thicknessLimits, l, complex{});
    insertAt(s.thicknessRanges, l, complex{});
    insertAt(s.thicknessFixed, l, false);
    return true;
}

bool DeleteLayer(StationData& s, int layer) {
    const int n = static_cast<int>(s.depth.size());
    // Refuses unless at least three depths exist, so two or more remain after the deletion.
    if (layer < 0 || layer > n - 1 || n <= 2) return false;
    const size_t L = static_cast<size_t>(layer);
    for (size_t k = 0; k < 2; ++k) {
        eraseAt(s.params[k], L);
        eraseAt(s.paramLimits[k], L);
        eraseAt(s.paramRanges[k], L);
        eraseAt(s.paramFixed[k], L);
    }
    // The thickness removed is the layer's own. For the bottom layer (L = n-1) it is the last one,
    // index n-2, so the layer above becomes the bottom.
    const size_t t = std::min(L, static_cast<size_t>(n) - 2);
    eraseAt(s.thickness, t);
    eraseAt(s.thicknessLimits, t);
    eraseAt(s.thicknessRanges, t);
    eraseAt(s.thicknessFixed, t);
    DepthsFromThicknesses(s);
    // The depth flags dropped are those of the deleted layer's lower boundary, or of the last
    // boundary for the bottom layer.
    const size_t d = std::min(L + 1, static_cast<size_t>(n) - 1);
    eraseAt(s.depthLimits, d);
    eraseAt(s.depthRanges, d);
    eraseAt(s.depthFixed, d);
    // Boundaries from L down now sit at other depths, so their old limits, ranges and fixed flags
    // are cleared instead of carried over.
    clearDepthFlagsFrom(s, L);
    return true;
}

bool MergeLayers(StationData& s, int layer) {
    const int n = static_cast<int>(s.depth.size());
    if (layer < 0 || layer > n - 1 || n <= 2) return false;
    // Layer L merges with the one below it. The bottom layer merges with the one above, so L
    // becomes n-2.
    const size_t L = static_cast<size_t>(layer == n - 1 ? n - 2 : layer);
    for (size_t k = 0; k < 2; ++k) {
        if (s.params[k].size() < L + 2) continue;  // a kind the model does not carry
        const double a = s.params[k][L];
        const double b = s.params[k][L + 1];
        // After the erase, index L holds the lower layer's value, limits and flag, which stand for
        // the merged layer unless the mean below replaces the value.
        eraseAt(s.params[k], L);
        eraseAt(s.paramLimits[k], L);
        eraseAt(s.paramRanges[k], L);
        eraseAt(s.paramFixed[k], L);
        double mean = 0.0;
        // paramScale 0 takes the geometric mean and 1 the arithmetic mean; any other scale keeps
        // the lower layer's value.
        if (paramScale[k] == 0) {
            // Extended precision, so that e.g. 10 and 1000 give exactly 100.
            mean = static_cast<double>(
                std::exp((std::log(static_cast<long double>(a)) + std::log(static_cast<long double>(b))) / 2));
        } else if (paramScale[k] == 1) {
            mean = static_cast<double>((static_cast<long double>(a) + b) / 2);
        } else {
            continue;
        }
        // The mean goes through SetLayerValue, so it is clamped to the allowed range and limits.
        // It is not written when the merged entry's flag, taken from the lower layer, is fixed. A
        // non-finite mean, e.g. from the log of a non-positive value, is dropped.
        if (std::isfinite(mean)) SetLayerValue(s, static_cast<int>(k), QuantityParam, static_cast<int>(L), mean);
    }
    // Above the last thickness, the two thicknesses add into one. The pair at n-2 merges into the
    // bottom layer, so the last thickness is simply dropped.
    if (L < static_cast<size_t>(n) - 2) {
        const double t = s.thickness[L] + s.thickness[L + 1];
        eraseAt(s.thickness, L);
        eraseAt(s.thicknessLimits, L);
        eraseAt(s.thicknessRanges, L);
        eraseAt(s.thicknessFixed, L);
        s.thickness[L] = t;
    } else {
        eraseAt(s.thickness, L);
        eraseAt(s.thicknessLimits, L);
        eraseAt(s.thicknessRanges, L);
        eraseAt(s.thicknessFixed, L);
    }
    DepthsFromThicknesses(s);
    // The boundary between the two merged layers, index L+1, loses its flags, and those from L on
    // are cleared because those boundaries have moved.
    eraseAt(s.depthLimits, L + 1);
    eraseAt(s.depthRanges, L + 1);
    eraseAt(s.depthFixed, L + 1);
    clearDepthFlagsFrom(s, L);
    return true;
}

// Copies only the model arrays and hasParamKind into the buffer.
void CopyModel(const StationData& s, StationData& buffer) {
    for (size_t k = 0; k < 2; ++k) {
        buffer.params[k] = s.params[k];
        buffer.paramLimits[k] = s.paramLimits[k];
        buffer.paramRanges[k] = s.paramRanges[k];
        buffer.paramFixed[k] = s.paramFixed[k];
        buffer.hasParamKind[k] = s.hasParamKind[k];
    }
    buffer.thickness = s.thickness;
    buffer.thicknessLimits = s.thicknessLimits;
    buffer.thicknessRanges = s.thicknessRanges;
    buffer.thicknessFixed = s.thicknessFixed;
    buffer.depth = s.depth;
    buffer.depthLimits = s.depthLimits;
    buffer.depthRanges = s.depthRanges;
    buffer.depthFixed = s.depthFixed;
}

namespace {

template <class T, class A>
A pasteArray(const A& target, const A& source, const arofboolM& sourceFixed, bool unfixedOnly) {
    A r(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        const bool keep = unfixedOnly && flagAt(sourceFixed, i) && i < target.size();
        r[i] = keep ? static_cast<T>(target[i]) : static_cast<T>(source[i]);
    }
    return r;
}

}  // namespace

arofdoubleM PasteDoubleArray(const arofdoubleM& target, const arofdoubleM& source, const arofboolM& sourceFixed,
                             bool unfixedOnly) {
    return pasteArray<double>(target, source, sourceFixed, unfixedOnly);
}

arofcomplexM PasteComplexArray(const arofcomplexM& target, const arofcomplexM& source, const arofboolM& sourceFixed,
                               bool unfixedOnly) {
    return pasteArray<complex>(target, source, sourceFixed, unfixedOnly);
}

arofboolM PasteBoolArray(const arofboolM& target, const arofboolM& source, const arofboolM& sourceFixed,
                         bool unfixedOnly) {
    return pasteArray<bool>(target, source, sourceFixed, unfixedOnly);
}

void PasteModel(StationData& s, const StationData& buf, bool unfixedOnly) {
    if (buf.thickness.empty()) return;
    const bool u = unfixedOnly;
    for (size_t k = 0; k < 2; ++k) {
        const arofboolM& f = buf.paramFixed[k];
        s.params[k] = PasteDoubleArray(s.params[k], buf.params[k], f, u);
        s.paramLimits[k] = PasteComplexArray(s.paramLimits[k], buf.paramLimits[k], f, u);
        s.paramRanges[k] = PasteComplexArray(s.paramRanges[k], buf.paramRanges[k], f, u);
        // The fixed flags follow the same rule with themselves as the source, so a kept entry also
        // keeps the target's flag.
        s.paramFixed[k] = PasteBoolArray(s.paramFixed[k], f, f, u);
    }
    const arofboolM& tf = buf.thicknessFixed;
    s.thickness = PasteDoubleArray(s.thickness, buf.thickness, tf, u);
    s.thicknessLimits = PasteComplexArray(s.thicknessLimits, buf.thicknessLimits, tf, u);
    s.thicknessRanges = PasteComplexArray(s.thicknessRanges, buf.thicknessRanges, tf, u);
    s.thicknessFixed = PasteBoolArray(s.thicknessFixed, tf, tf, u);
    const arofboolM& df = buf.depthFixed;
    s.depthLimits = PasteComplexArray(s.depthLimits, buf.depthLimits, df, u);
    s.depthRanges = PasteComplexArray(s.depthRanges, buf.depthRanges, df, u);
    s.depthFixed = PasteBoolArray(s.depthFixed, df, df, u);
    // Depths are computed from the pasted thicknesses, and the depth arrays are then sized to
    // match them.
    DepthsFromThicknesses(s);
    const size_t n = s.depth.size();
    // Keep every depth array as long as the pasted model.
    s.depthLimits.assign(n, complex{});
    s.depthRanges.assign(n, complex{});
    s.depthFixed.resize(n, false);
    for (size_t k = 0; k < 2; ++k) {
        // A kind the station does not use, or one the copied model has no values of, gets the
        // initial value in every layer, with no limits.
        if (s.hasParamKind[k] && s.params[k].size() == n && s.paramLimits[k].size() == n &&
            s.paramRanges[k].size() == n && s.paramFixed[k].size() == n)
            continue;
        // Values are reset only when the kind is unused or its value count differs. A full-length
        // value array keeps its values while any short flag arrays are padded.
        if (!s.hasParamKind[k] || s.params[k].size() != n) s.params[k].assign(n, parametersInitialValues[k]);
        s.paramLimits[k].resize(n, complex{});
        s.paramRanges[k].resize(n, complex{});
        s.paramFixed[k].resize(n, false);
    }
}

// Uses the host's unfixed-only setting.
void PasteModel(StationData& s, const StationData& buffer) { PasteModel(s, buffer, host().pasteUnfixedOnly()); }

void ModelEditCommand(int command, bool useRange) {
    // The model of the station being fitted belongs to the running inversion.
    if (inversionRunning) return;
    const int cs = project.currentStation;
    StationData* st = currentLineStation(cs);
    if (!st) return;
    Host& h = host();
    // Every view of the station is refreshed after these edits.
    const StationViewUpdate all{true, true, true, true};
    switch (command) {
        // Copying fills project.editStation, which the paste commands later read.
        case CmdCopyModel: CopyModel(*st, project.editStation); break;
        case CmdPasteModel: {
            // "To end" and "To start" paste from the current station to the end or the start of
            // the line, along it.
            std::vector<int> targets{cs};
            if (useRange)
                targets = StationsFromAlongLine(project.profile.lineStations, cs,
                                                h.pasteRange() == StationRange::ToEnd ? LineDirection::ToEnd
                                                                                      : LineDirection::ToStart);
            const bool unfixedOnly = h.pasteUnfixedOnly();
            for (int i : targets) {
                if (StationData* target = currentLineStation(i)) {
                    PasteModel(*target, project.editStation, unfixedOnly);
                    h.updateStationViews(i, all);
                }
            }
            break;
        }
        case CmdSplitLayer:
        case CmdDeleteLayer:
        case CmdMergeLayers: {
            if (command == CmdSplitLayer) {
                // Without a chart depth range both bounds are NaN. SplitLayer then refuses a
                // one-layer model and the top and bottom layers, but still splits inner ones.
                double lo = std::numeric_limits<double>::quiet_NaN(), hi = lo;
                if (!h.modelChartDepthRange(lo, hi)) lo = hi = std::numeric_limits<double>::quiet_NaN();
                SplitLayer(*st, project.activeLayer, lo, hi);
            } else if (command == CmdDeleteLayer) {
                DeleteLayer(*st, project.activeLayer);
            } else {
                MergeLayers(*st, project.activeLayer);
            }
            h.updateStationViews(cs, all);
            break;
        }
        default: break;
    }
    // An undo record is pushed after any command that reached the switch, a copy or an unknown
    // command included.
    PushUndo(project.undoRecord);
}

// Handles a key code. One value sets stopRequested, one inverts the current station when no
// inversion runs, two move to the previous station and two to the next along the line, and C, D,
// M, P and S run the model commands. Returns true when the key was taken.
bool KeyCommand(uint16_t key) {
    const int cs = project.currentStation;
    switch (key) {
        case 27: stopRequested = true; return true;
        case 32:
            // Nothing to invert before a project is loaded.
            if (currentLineStation(cs) && !inversionRunning) host().invertStation(cs);
            return true;
        case 37:
        case 38: host().gotoStation(PreviousStationAlongLine(project.profile.lineStations, cs), false); return true;
        case 39:
        case 40: host().gotoStation(NextStationAlongLine(project.profile.lineStations, cs), false); return true;
        case 'C': ModelEditCommand(CmdCopyModel, false); return true;
        case 'D': ModelEditCommand(CmdDeleteLayer, false); return true;
        case 'M': ModelEditCommand(CmdMergeLayers, false); return true;
        case 'P': ModelEditCommand(CmdPasteModel, false); return true;
        case 'S': ModelEditCommand(CmdSplitLayer, false); return true;
        default: return false;
    }
}

// ---------------------------------------------------------------- value and limit edits

bool ClampLayerValue(const StationData& s, int kind, int quantity, int index, double& value, bool clampMode) {
    // With clampMode, a value outside the bounds is moved onto them and the call succeeds. Without
    // it, any such value fails and value is left unchanged. A missing value or a negative index
    // fails in both modes.
    if (IsMissing(value) || index < 0) return false;
    const size_t i = static_cast<size_t>(index);
    complex lim{};
    // When checking, the allowed range is exclusive: a value equal to a bound fails unless
    // clampMode moves it onto that bound.
    auto bound = [&](double lo, double hi) {
        if (value <= lo) {
            if (!clampMode) return false;
            value = lo;
        }
        if (value >= hi) {
            if (!clampMode) return false;
            value = hi;
        }
        return true;
    };
    switch (quantity) {
        case QuantityParam: {
            if (!validKind(kind) || i >= s.params[static_cast<size_t>(kind)].size()) return false;
            if (!bound(paramMinAllowed[static_cast<size_t>(kind)], paramMaxAllowed[static_cast<size_t>(kind)]))
                return false;
            lim = limitAt(s.paramLimits[static_cast<size_t>(kind)], i);
            break;
        }
        case QuantityThickness:
            if (i >= s.thickness.size()) return false;
            if (!bound(thicknessMinAllowed, thicknessMaxAllowed)) return false;
            lim = limitAt(s.thicknessLimits, i);
            break;
        case QuantityDepth:
            if (i >= s.depth.size()) return false;
            // A depth must lie strictly between its neighbours; this is never clamped in either
            // mode.
            if (i > 0 && !(value > s.depth[i - 1])) return false;
            if (i + 1 < s.depth.size() && !(value < s.depth[i + 1])) return false;
            lim = limitAt(s.depthLimits, i);
            break;
        default: return false;
    }
    // Limits of {0,0} mean none. Otherwise the value must lie in [re, im], ends included. Example:
    // limits {2,5} clamp the value 7 to 5.
    if (lim.re == 0.0 && lim.im == 0.0) return true;
    if (value < lim.re) {
        if (!clampMode) return false;
        value = lim.re;
    }
    if (value > lim.im) {
        if (!clampMode) return false;
        value = lim.im;
    }
    return true;
}

// Checks each entry against the bounds and limits of its own index without changing it; an empty
// array passes.
bool CheckLayerValues(const StationData& s, int kind, int quantity, const arofdoubleM& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        double v = values[i];
        if (!ClampLayerValue(s, kind, quantity, static_cast<int>(i), v, false)) return false;
    }
    return true;
}

bool SetLayerValue(StationData& s, int kind, int mode, int index, double value) {
    // Returns true when the value was written, and for a parameter only when it also changed. A
    // fixed entry or an index outside the arrays is refused.
    if (index < 0 || IsMissing(value)) return false;
    const size_t i = static_cast<size_t>(index);
    switch (mode) {
        case QuantityParam: {
            if (!validKind(kind)) return false;
            arofdoubleM& p = s.params[static_cast<size_t>(kind)];
            if (i >= p.size() || flagAt(s.paramFixed[static_cast<size_t>(kind)], i)) return false;
            if (!ClampLayerValue(s, kind, QuantityParam, index, value, true)) return false;
            const double old = p[i];
            p[i] = value;
            return old != value;
        }
        case QuantityThickness: {
            if (i >= s.thickness.size() || flagAt(s.thicknessFixed, i)) return false;
            if (!ClampLayerValue(s, kind, QuantityThickness, index, value, true)) return false;
            // Depths are rebuilt from the new thickness and checked to stay in order and within
            // their limits. If any check fails, both arrays go back to their old contents.
            const arofdoubleM oldThickness = s.thickness, oldDepth = s.depth;
            s.thickness[i] = value;
            DepthsFromThicknesses(s);
            if (!CheckLayerValues(s, kind, QuantityDepth, s.depth)) {
                s.thickness = oldThickness;
                s.depth = oldDepth;
                return false;
            }
            return true;
        }
        case QuantityDepth: {
            // The top (index 0) cannot move. The thicknesses recomputed from the new depth must
            // all pass their allowed range and limits, or both arrays are restored.
            if (i < 1 || i >= s.depth.size() || flagAt(s.depthFixed, i)) return false;
            if (!ClampLayerValue(s, kind, QuantityDepth, index, value, true)) return false;
            const arofdoubleM oldThickness = s.thickness, oldDepth = s.depth;
            s.depth[i] = value;
            ThicknessesFromDepths(s);
            if (!CheckLayerValues(s, kind, QuantityThickness, s.thickness)) {
                s.thickness = oldThickness;
                s.depth = oldDepth;
                return false;
            }
            return true;
        }
        default: return false;
    }
}

bool SetLayerLimits(StationData& s, int kind, int quantity, int index, double lower, double upper) {
    // lower must not exceed upper and must not be negative; {0,0} clears the limits.
    if (!validKind(kind) || IsMissing(lower) || IsMissing(upper) || lower > upper || lower < 0.0) return false;
    QuantityRef q = quantityRef(s, kind, quantity, index);
    if (!q.ok()) return false;
    const size_t i = q.index;
    switch (quantity) {
        case QuantityParam:
            if (lower < paramMinAllowed[static_cast<size_t>(kind)] || upper > paramMaxAllowed[static_cast<size_t>(kind)])
                return false;
            break;
        case QuantityThickness:
            if (lower < thicknessMinAllowed || upper > thicknessMaxAllowed) return false;
            break;
        case QuantityDepth:
            // A depth interval is refused when it lies wholly shallower than the boundary above or
            // starts deeper than the boundary below.
            if (lower < s.depth[i - 1] && upper < s.depth[i - 1]) return false;
            if (i + 1 < s.depth.size() && lower > s.depth[i + 1]) return false;
            break;
        default: return false;
    }
    const bool cleared = lower == 0.0 && upper == 0.0;
    // The range is stored only for a proper interval or a clear. A point limit (lower == upper),
    // as OpFix sets, leaves the earlier range in place for OpUnfix to restore.
    if (lower < upper || cleared) *q.range = {lower, upper};
    *q.limits = {lower, upper};
    if (cleared) return true;
    // Unless the limits were cleared, the value is pulled into the new limits.
    if (*q.value > upper) *q.value = upper;
    if (*q.value < lower) *q.value = lower;
    return true;
}

// ---------------------------------------------------------------- model table

void MapModelTableColumn(int column, int row, int& kind, int& quantity, int& layer, int& target) {
    // Maps a model-table cell. Column 0 is the layer header, columns 1..m are the parameter kinds
    // the current station uses (the profile's when there is no station), then come thickness and
    // depth. target 0 means one cell, 1 a whole layer row and 2 a whole column through header row
    // 0; -1 maps to nothing.
    kind = 0, quantity = -1, layer = -1, target = -1;
    PerKind<bool> used = project.profile.hasParamKind;
    if (const StationData* st = currentLineStation(project.currentStation)) used = st->hasParamKind;
    const int m = (used[0] ? 1 : 0) + (used[1] ? 1 : 0);
    if (column < 0 || row < 0) return;
    if (column == 0) {
        // A layer's row header; the corner cell maps to nothing.
        if (row >= 1) layer = row - 1, target = 1;
        return;
    }
    // Parameter column j shows the j-th kind the station uses.
    if (column <= m) kind = (column == 1 && used[0]) ? 0 : 1, quantity = QuantityParam;
    else if (column == m + 1) quantity = QuantityThickness;
    else if (column == m + 2) quantity = QuantityDepth;
    else return;
    if (row == 0) target = 2;
    else layer = row - 1, target = 0;
}

namespace {

void applyTableOperation(StationData& s, int op, int kind, int quantity, int j, double lower, double upper,
                         bool percentMode) {
    // Does nothing when the quantity has no entry at j, e.g. an unused kind or depth index 0.
    QuantityRef q = quantityRef(s, kind, quantity, j);
    if (!q.ok()) return;
    const double v = *q.value;
    switch (op) {
        case OpSetLimits: {
            double lo = lower, hi = upper;
            // In percent mode, lower holds the percentage p. Linear-scale parameters get v ± p% of
            // v, and the others v / (1+p/100) to v·(1+p/100). Example: v = 100 and p = 10 give
            // 90..110 linear and about 90.9..110 otherwise.
            if (percentMode) {
                const double p = lower;
                if (quantity == QuantityParam && paramScale[static_cast<size_t>(kind)] != 0) {
                    lo = v - p * v / 100, hi = v + p * v / 100;
                } else {
                    lo = v / (1 + p / 100), hi = v * (1 + p / 100);
                }
                // Only parameters are cut to their allowed range; a thickness interval outside its
                // range is refused by SetLayerLimits.
                if (quantity == QuantityParam) {
                    lo = std::max(lo, paramMinAllowed[static_cast<size_t>(kind)]);
                    hi = std::min(hi, paramMaxAllowed[static_cast<size_t>(kind)]);
                }
            }
            SetLayerLimits(s, kind, quantity, j, lo, hi);
            break;
        }
        case OpFix:
            (*q.fixedArray)[q.index] = true;
            SetLayerLimits(s, kind, quantity, j, v, v);
            break;
        // Unfixing restores the range as the limits; unfixing an entry that is not fixed clears
        // both limits and range.
        case OpUnfix:
            if ((*q.fixedArray)[q.index]) {
                (*q.fixedArray)[q.index] = false;
                *q.limits = *q.range;
            } else {
                *q.limits = {};
                *q.range = {};
            }
            break;
        case OpReset: {
            // Depths are not reset; they follow from the thicknesses.
            if (quantity == QuantityDepth) break;
            *q.value = quantity == QuantityParam ? parametersInitialValues[static_cast<size_t>(kind)]
                                                 : thicknessinitialValue;
            const complex lim = *q.limits;
            // Re-applying the current limits pulls the initial value inside them; with no limits
            // the value stays as set.
            SetLayerLimits(s, kind, quantity, j, lim.re, lim.im);
            break;
        }
        case OpDefaultLimits:
            if (quantity == QuantityParam) {
                SetLayerLimits(s, kind, quantity, j, parametersDefaultMin[static_cast<size_t>(kind)],
                               ParametersDefaultMax[static_cast<size_t>(kind)]);
            } else if (quantity == QuantityThickness) {
                SetLayerLimits(s, kind, quantity, j, MinThicknessDefault, MaxThicknessDefault);
            } else {
                const size_t i = q.index;  // >= 1, so a thickness above it exists
                const size_t below = std::min(i, s.thickness.size() - 1);
                // Default depth limits run from the middle of the layer above plus the minimum
                // thickness t to the middle of the layer below minus t, with the last thickness
                // standing in at the last boundary. Example: depths 0, 10, 30 give boundary 1 the
                // range 5+t..20-t. The limits are written directly, so the value is not clamped.
                const complex r{s.depth[i - 1] + s.thickness[i - 1] / 2 + thicknessMinAllowed,
                                s.depth[i] + s.thickness[below] / 2 - thicknessMinAllowed};
                *q.range = r;
                *q.limits = r;
            }
            break;
        default: break;
    }
}

}  // namespace

void ModelTableEdit(int firstStation, int operation, int column, int row, double lower, double upper, bool toEnd,
                    bool percentMode) {
    int kind = 0, quantity = -1, layer = -1, target = -1;
    MapModelTableColumn(column, row, kind, quantity, layer, target);
    auto& line = project.profile.lineStations;
    // An invalid first station changes nothing but still pushes an undo record.
    if (currentLineStation(firstStation)) {
        const std::vector<int> targets =
            toEnd ? StationsFromAlongLine(line, firstStation, LineDirection::ToEnd) : std::vector<int>{firstStation};
        for (int i : targets) {
            StationData& s = line[static_cast<size_t>(i)];
            auto op = [&](int k, int q, int j) { applyTableOperation(s, operation, k, q, j, lower, upper, percentMode); };
            if (target == 0) {
                op(kind, quantity, layer);
            } else if (target == 1) {
                op(0, QuantityParam, layer);
                op(1, QuantityParam, layer);
                op(0, QuantityThickness, layer);
                op(0, QuantityDepth, layer);
            } else if (target == 2) {
                const int n = static_cast<int>(s.depth.size());
                // A column header covers one index per depth entry, and indices past a shorter
                // array are skipped.
                for (int j = 0; j < n; ++j) op(kind, quantity, j);
            }
            // Depths are rebuilt from the thicknesses after the operations, so they follow any
            // thickness changed above.
            DepthsFromThicknesses(s);
            host().updateStationViews(i, StationViewUpdate{true, false, true, true});
        }
    }
    PushUndo(project.undoRecord);
}

// Returns 1 when fixed and 0 when not, or -1 when the cell is not a single entry that exists.
int ModelTableCellFixed(int station, int column, int row) {
    int kind = 0, quantity = -1, layer = -1, target = -1;
    MapModelTableColumn(column, row, kind, quantity, layer, target);
    if (target != 0) return -1;
    StationData* s = currentLineStation(station);
    if (!s) return -1;
    QuantityRef q = quantityRef(*s, kind, quantity, layer);
    if (!q.ok()) return -1;
    return (*q.fixedArray)[q.index] ? 1 : 0;
}

bool ModelTableCellText(int station, int column, int row, double& lower, double& upper, std::string& caption) {
    int kind = 0, quantity = -1, layer = -1, target = -1;
    MapModelTableColumn(column, row, kind, quantity, layer, target);
    // Returns false for cells that are no quantity, i.e. row headers and unmapped columns.
    // Otherwise it gives the caption and the saved range, or the quantity's default range when
    // none is saved (both ends 0).
    if (quantity < 0) return false;
    StationData* s = currentLineStation(station);
    complex range{};
    if (s && target == 0) {
        QuantityRef q = quantityRef(*s, kind, quantity, layer);
        if (q.ok()) range = *q.range;
    }
    const bool saved = !(range.re == 0.0 && range.im == 0.0);
    switch (quantity) {
        case QuantityParam:
            caption = paramNames[static_cast<size_t>(kind)];
            if (!saved) range = {parametersDefaultMin[static_cast<size_t>(kind)], ParametersDefaultMax[static_cast<size_t>(kind)]};
            break;
        case QuantityThickness:
            caption = geometryNames[0];
            if (!saved) range = {thicknessMinAllowed, thicknessMaxAllowed};
            break;
        default:
            caption = geometryNames[1];
            if (!saved) range = {thicknessMinAllowed, 100000.0};
            break;
    }
    lower = range.re;
    upper = range.im;
    return true;
}

}  // namespace quor
