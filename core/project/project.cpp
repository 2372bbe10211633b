/*
 * Holds the single project state and the inversion flags, and checks the record invariants that
 * project.h lists. CheckProjectInvariants runs CheckProfileInvariants and then tests the current
 * station. The profile check tests the spacing table, then each station of both station lists
 * through CheckStationInvariants, then the lines. The station check tests the data matrices, then
 * the station's own model and each non-empty stored model through checkModel. Each check returns
 * the text of the first broken rule, or an empty text.
 */
#include "core/project/project.h"

namespace quor {

po project;
bool stopRequested = false;
bool inversionRunning = false;
bool inversionRefreshViews = true;

namespace {

template <class A>
bool sized(const A& a, size_t n) {
    return a.size() == n;
}

// Checks one layered model of n layers; usedKinds says which parameter kinds it carries.
std::string checkModel(const LayerModel& m, PerKind<bool> usedKinds, const std::string& what) {
    // The layer count n comes from the first parameter kind in use, and from the depth count when
    // neither kind is in use. E.g. kinds {false, true} with 3 values in params[1] give n = 3, so 2
    // thicknesses and 3 depths are expected.
    int n = -1;
    for (int k = 0; k < 2 && n < 0; ++k)
        if (usedKinds[k]) n = static_cast<int>(m.params[k].size());
    if (n < 0) n = static_cast<int>(m.depth.size());
    const size_t un = static_cast<size_t>(n);
    for (int k = 0; k < 2; ++k) {
        if (!usedKinds[k]) continue;
        if (!sized(m.params[k], un) || !sized(m.paramLimits[k], un) || !sized(m.paramFixed[k], un) ||
            !sized(m.paramRanges[k], un))
            return what + ": parameter arrays of kind " + std::to_string(k) + " do not have " + std::to_string(n) +
                   " layers";
    }
    // A model of zero layers expects no thicknesses, not an unsigned n - 1 that wraps round.
    const size_t nt = n > 0 ? un - 1 : 0;
    if (!sized(m.thickness, nt) || !sized(m.thicknessLimits, nt) || !sized(m.thicknessFixed, nt) ||
        !sized(m.thicknessRanges, nt))
        return what + ": thickness arrays do not have " + std::to_string(nt) + " entries";
    if (!sized(m.depth, un) || !sized(m.depthLimits, un) || !sized(m.depthFixed, un) || !sized(m.depthRanges, un))
        return what + ": depth arrays do not have " + std::to_string(n) + " entries";
    return {};
}

bool isEmptyModel(const LayerModel& m) {
    return m.params[0].empty() && m.params[1].empty() && m.thickness.empty() && m.depth.empty();
}

}  // namespace

std::string CheckStationInvariants(const StationData& s, size_t m) {
    const std::string who = "station \"" + s.name + "\"";
    if (!sized(s.spacings, m)) return who + ": spacings do not match the spacing table";
    for (int k = 0; k < 2; ++k) {
        for (const auto* mat : {&s.observed[k], &s.computed[k], &s.weights[k]}) {
            if (mat->size() != 1 || !sized((*mat)[0], m))
                return who + ": data of kind " + std::to_string(k) + " is not a 1 x " + std::to_string(m) + " matrix";
        }
    }
    if (auto e = checkModel(s, s.hasParamKind, who); !e.empty()) return e;
    for (size_t i = 0; i < s.models.size(); ++i) {
        const modrec& m = s.models[i];
        // A stored model with no values at all counts as unset and is not checked.
        if (isEmptyModel(m)) continue;
        // A stored model may lack a kind the station gained later.
        const PerKind<bool> kinds{s.hasParamKind[0] && !m.params[0].empty(), s.hasParamKind[1] && !m.params[1].empty()};
        if (auto e = checkModel(m, kinds, who + " model " + std::to_string(i)); !e.empty()) return e;
    }
    return {};
}

std::string CheckProfileInvariants(const ProfileData& p) {
    const size_t m = p.sp.size();
    // The nine position arrays must each have the length of sp, the tenth array of the table.
    for (const auto* a : {&p.mn, &p.ax, &p.bx, &p.mx, &p.nx, &p.ay, &p.by, &p.my, &p.ny})
        if (a->size() != m) return "spacing table arrays differ in length";
    for (const auto* list : {&p.stations, &p.lineStations}) {
        for (const StationData& s : *list)
            if (auto e = CheckStationInvariants(s, m); !e.empty()) return e;
        // When both lists share storage, the stations were checked on the first pass, so the
        // second pass is skipped.
        if (p.lineStations.sharesWith(p.stations)) break;
    }
    for (size_t l = 0; l < p.lines.size(); ++l) {
        const linedata& line = p.lines[l];
        if (line.stations.size() != line.values.size())
            return "line " + std::to_string(l + 1) + ": stations and chainages differ in count";
        // Position sources are optional: an empty list passes, and any other list must pair one to
        // one with the stations.
        if (!line.sources.empty() && line.sources.size() != line.stations.size())
            return "line " + std::to_string(l + 1) + ": stations and position sources differ in count";
        for (int32_t idx : line.stations)
            if (idx < 0 || static_cast<size_t>(idx) >= p.stations.size())
                return "line " + std::to_string(l + 1) + ": station index " + std::to_string(idx) + " out of range";
    }
    // With no lines, currentLine is not checked at all.
    if (!p.lines.empty() && (p.currentLine < 0 || static_cast<size_t>(p.currentLine) >= p.lines.size()))
        return "current line out of range";
    return {};
}

std::string CheckProjectInvariants(const po& state) {
    if (auto e = CheckProfileInvariants(state.profile); !e.empty()) return e;
    const int32_t cs = state.currentStation;
    // -1 means no current station; any other value must index lineStations.
    if (cs < -1 || (cs >= 0 && static_cast<size_t>(cs) >= state.profile.lineStations.size()))
        return "current station out of range";
    return {};
}

}  // namespace quor
