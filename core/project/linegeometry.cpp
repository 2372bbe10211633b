#include "core/project/linegeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "core/files/nativefile.h"
#include "core/numerics/planscale.h"
#include "core/project/lines.h"

namespace quor {

SurveyPlan surveyPlan;

void ForgetPlanStation(SurveyPlan& plan, int32_t station) {
    std::erase_if(plan.takenOff, [station](const SurveyPlan::TakenOff& t) { return t.station == station; });
    for (SurveyPlan::TakenOff& t : plan.takenOff)
        if (t.station > station) --t.station;
    for (SurveyPlan::WholeLine& w : plan.wholeLines) {
        linedata& line = w.list;
        for (size_t j = line.stations.size(); j-- > 0;) {
            if (line.stations[j] == station) EraseLineEntry(line, j);
            else if (line.stations[j] > station) --line.stations[j];
        }
    }
    for (SurveyPlan::MirroredLine& m : plan.mirrored) {
        std::erase_if(m.places, [station](const SurveyPlan::MirroredPlace& p) { return p.station == station; });
        for (SurveyPlan::MirroredPlace& p : m.places)
            if (p.station > station) --p.station;
    }
}

void ForgetPlanLine(SurveyPlan& plan, int32_t line) {
    if (line < 0) return;
    std::erase_if(plan.takenOff, [line](const SurveyPlan::TakenOff& t) { return t.line == line; });
    for (SurveyPlan::TakenOff& t : plan.takenOff)
        if (t.line > line) --t.line;
    std::erase_if(plan.wholeLines, [line](const SurveyPlan::WholeLine& w) { return w.line == line; });
    for (SurveyPlan::WholeLine& w : plan.wholeLines)
        if (w.line > line) --w.line;
    if (static_cast<size_t>(line) < plan.mirrored.size())
        plan.mirrored.erase(plan.mirrored.begin() + line);
}

namespace {

constexpr double kStretch = 100000.0;  // plan units by which the open ends are stretched
constexpr double kMiss = 1e99;         // distance reported by a segment that misses
constexpr double kStart = 1e100;       // starting distance of a station
constexpr double kBoxTolerance = 1e-7;

double length(complex a) { return std::hypot(a.re, a.im); }
complex minus(complex a, complex b) { return {a.re - b.re, a.im - b.im}; }

// The signed distance from segment start A, along the segment towards B, of the foot of P:
// negative before A. It is taken from P's offset from A, not from the foot's coordinates, which
// come out of products of the plan's (possibly UTM-sized) coordinates: a station standing on A
// is at exactly 0, not at the rounding of those products (about 1e-9 at 6e6 m). Coordinates
// past 1e100 are taken in quarters along the unit direction (a segment 2.4e308 long is no
// infinite divisor); a distance past the largest double is the largest double.
double alongSegment(complex A, complex B, complex P) {
    // A station on the segment's end is the segment's length along it: the chainage of the next
    // vertex, and 0 on the first vertex of a line read from its other end (Track).
    if (P.re == B.re && P.im == B.im && (A.re != B.re || A.im != B.im)) return PlanDistance(A, B);
    if (PlanPointsHuge({A, B, P})) return FootOnLineOfAnySize(P, A, B).along;
    const complex d = minus(B, A);
    const double len = length(d);
    if (len == 0.0) return 0.0;
    const complex p = minus(P, A);
    return (p.re * d.re + p.im * d.im) / len;
}

// A polyline as the projection reads it: its vertices in the one direction that does not depend
// on the way the line was drawn (the lesser of the vertex list and its reverse, vertex by vertex
// in X, then Y), and its length summed in that direction. A station's foot and the segment it lies
// on are found in that direction; its chainage from the line's first vertex as drawn is the
// chainage found there, or the length less it where the line was drawn the other way. So a
// station's foot does not depend on the way the line was drawn, and the chainages of a line
// drawn the other way round are its chainages measured from the other end, ascending where they
// descended (equal where they were equal): the order of the stations along a line turned round
// is the reverse of their order before.
struct Track {
    const arofcomplexM* drawn = nullptr;  // the vertices as drawn
    arofcomplexM turned;                  // the vertices reversed, when that is the direction read
    bool reversed = false;
    double length = 0.0;
    // The vertices in the direction read.
    const arofcomplexM& points() const {
        static const arofcomplexM none;
        return reversed ? turned : drawn != nullptr ? *drawn : none;
    }
};

Track trackOf(const arofcomplexM& V) {
    Track t;
    const size_t k = V.size();
    for (size_t i = 0; i < k / 2; ++i) {
        const complex a = V[i], b = V[k - 1 - i];
        if (a.re != b.re) {
            t.reversed = b.re < a.re;
            break;
        }
        if (a.im != b.im) {
            t.reversed = b.im < a.im;
            break;
        }
    }
    t.drawn = &V;
    if (t.reversed) t.turned.assign(V.rbegin(), V.rend());
    const arofcomplexM& W = t.points();
    for (size_t m = 0; m + 1 < W.size(); ++m) t.length = WithinDoubles(t.length + PlanDistance(W[m + 1], W[m]));
    return t;
}

// Of two feet on segments equally near a station, the one taken: the lesser in X, then Y.
bool footBefore(complex a, complex b) { return a.re < b.re || (a.re == b.re && a.im < b.im); }

// Projects plan station i onto the polyline of track T (project line N): the foot point on the
// nearest segment that holds one, else the nearest vertex. A segment that holds the foot point
// wins over one that misses whatever its distance (a station 1e200 off the line is still beside
// it), and the nearest vertex is taken however far it is: for distances below 1e98 that is the
// comparison with the markers 1e99 (a miss) and 1e100 (the start). Between two segments (or
// vertices) equally near, the foot decides (footBefore), not the order in which they come.
void projectStation(p3& st, const Track& T, int N, int i, double* read = nullptr) {
    const arofcomplexM& V = T.points();
    const size_t k = V.size();
    double chain = 0.0;
    bool held = false;  // some segment held the foot point
    for (size_t m = 0; m + 1 < k; ++m) {
        const bool openEnd = m == 0 || m == k - 2;
        const SegmentDistance r =
            StationLineDistance(V[m], V[m + 1], {st.x, st.y}, static_cast<int>(m), openEnd, k == 2);
        const bool nearer = r.distance < st.lineDistance ||
                            (held && r.distance == st.lineDistance && footBefore(r.foot, {st.projX, st.projY}));
        const bool better = r.held ? !held || nearer : !held && r.distance < st.lineDistance;
        if (better) {
            held = held || r.held;
            st.lineDistance = r.distance;
            st.projX = r.foot.re;
            st.projY = r.foot.im;
            st.lineIndex = N;
            st.stationIndex = i;
            st.chainage = WithinDoubles(alongSegment(V[m], V[m + 1], {st.x, st.y}) + chain);
        }
        chain = WithinDoubles(chain + PlanDistance(V[m + 1], V[m]));
    }
    if (!held) {
        chain = 0.0;
        for (size_t m = 0; m < k; ++m) {
            const double d = PlanDistance({st.x, st.y}, V[m]);
            if (m == 0 || d < st.lineDistance || (d == st.lineDistance && footBefore(V[m], {st.projX, st.projY}))) {
                st.lineDistance = d;
                st.projX = V[m].re;
                st.projY = V[m].im;
                st.lineIndex = N;
                st.stationIndex = i;
                st.chainage = chain;
            }
            if (m + 1 < k) chain = WithinDoubles(chain + PlanDistance(V[m + 1], V[m]));
        }
    }
    if (read != nullptr) *read = T.reversed ? -st.chainage : st.chainage;
    if (T.reversed && k > 0) st.chainage = WithinDoubles(T.length - st.chainage);
}

}  // namespace

bool HasPlanLocation(double x, double y) { return !IsMissing(x) && !IsMissing(y); }

bool HasLinePosition(double v) { return !IsMissing(v) && std::isfinite(v); }

namespace {

// The step by which `count` places go on from `from` without leaving the doubles: the given
// step, halved until the farthest of those places is a finite number. Near the largest double
// the places beyond the end then crowd into the room that is left instead of becoming infinite.
double stepWithinDoubles(double from, double step, size_t count) {
    while (!std::isfinite(from + step * static_cast<double>(count))) step /= 2.0;
    return step;
}

}  // namespace

void PlaceStationsInOrder(arofdoubleM& positions) {
    std::vector<size_t> known;
    for (size_t i = 0; i < positions.size(); ++i)
        if (HasLinePosition(positions[i])) known.push_back(i);
    if (known.size() == positions.size()) return;
    if (known.empty()) {
        for (size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<double>(i);
        return;
    }
    const size_t first = known.front(), last = known.back();
    // The mean step of the places given, also where they are all equal (a tie, or two places that
    // rounding made one): then the stations beyond an end stand at that place, as they would a few
    // ulps from it where the places differ by a few ulps, not a whole unit away. Only a single
    // place gives no step: then 1.
    double step = 1.0;
    if (last > first) {
        const double places = static_cast<double>(last - first);
        step = (positions[last] - positions[first]) / places;
        // Ends near the largest double: their difference leaves the doubles, each part does not
        // (a step that is itself past them is the largest double, made smaller below).
        if (!std::isfinite(step)) step = positions[last] / places - positions[first] / places;
        if (!std::isfinite(step)) step = std::copysign(std::numeric_limits<double>::max(), step);
    }
    const double before = stepWithinDoubles(positions[first], -step, first);
    for (size_t i = 0; i < first; ++i) positions[i] = positions[first] + before * static_cast<double>(first - i);
    const double after = stepWithinDoubles(positions[last], step, positions.size() - 1 - last);
    for (size_t i = last + 1; i < positions.size(); ++i)
        positions[i] = positions[last] + after * static_cast<double>(i - last);
    for (size_t k = 0; k + 1 < known.size(); ++k) {
        const size_t a = known[k], b = known[k + 1];
        // Weighted, not through the difference, which overflows for ends near the largest double.
        // A weighted mean may round one step past its ends: it is held between them, and between
        // two equal neighbours a station stands exactly at their position (else the order along
        // the line would put it beside the wrong one of them).
        const double lo = std::min(positions[a], positions[b]), hi = std::max(positions[a], positions[b]);
        for (size_t i = a + 1; i < b; ++i) {
            const double t = static_cast<double>(i - a) / static_cast<double>(b - a);
            double v = lo == hi ? lo : std::clamp(positions[a] * (1.0 - t) + positions[b] * t, lo, hi);
            // Nor does one pass the station before it in the run.
            v = positions[a] <= positions[b] ? std::max(v, positions[i - 1]) : std::min(v, positions[i - 1]);
            positions[i] = v;
        }
    }
}

namespace {

// The order of a line's entries from the places of those that have one (anchors; the others are
// derived). The anchors are sorted by place, equal places in the order the line holds them (in
// the reverse of it where the list falls, which is then read from its end). A
// derived entry takes no part in it: each run of derived entries goes with the anchor it follows in
// the list, on that anchor's side towards the anchor after the run (right after it where the list
// rises there, right before it where it falls), so that it keeps its neighbours whichever way the
// list runs; a run before the first anchor stays at the start and a run after the last one at the
// end (the other way round where the list falls: its last anchor stands before its first).
// Applied to a list in its order it changes nothing, and to that list reversed it gives the
// reverse whenever the places, read backwards, are in order too (ties included). Among anchors at
// one place, those
// with a finite tie key (finer than the place: where rounding made two places one) stand in the
// ascending order of their keys, in the slots such anchors hold there.
std::vector<size_t> orderOfEntries(const arofdoubleM& place, const std::vector<bool>& anchor, const arofdoubleM& tieKey) {
    const size_t n = place.size();
    std::vector<size_t> anchors;
    for (size_t j = 0; j < n; ++j)
        if (anchor[j]) anchors.push_back(j);
    std::vector<size_t> order(n);
    for (size_t k = 0; k < n; ++k) order[k] = k;
    if (anchors.empty()) return order;
    // The way the list runs: falling where its last anchor stands before its first. A falling list
    // is read from its end: equal places then come in the reverse of the list's order, so that
    // the list is turned round as a whole and every run of derived entries keeps both of its
    // neighbours (beside a tie as well).
    const bool falls = place[anchors.back()] < place[anchors.front()];
    std::vector<size_t> sorted = anchors;
    if (falls) std::reverse(sorted.begin(), sorted.end());
    std::stable_sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) { return place[a] < place[b]; });
    const size_t m = sorted.size();
    auto keyed = [&](size_t j) { return j < tieKey.size() && std::isfinite(tieKey[j]); };
    for (size_t r0 = 0; r0 < m;) {
        size_t r1 = r0 + 1;
        while (r1 < m && place[sorted[r1]] == place[sorted[r0]]) ++r1;
        if (r1 - r0 < 2) {
            r0 = r1;
            continue;
        }
        std::vector<size_t> slots, held;
        for (size_t r = r0; r < r1; ++r)
            if (keyed(sorted[r])) slots.push_back(r), held.push_back(sorted[r]);
        if (held.size() > 1) {
            std::stable_sort(held.begin(), held.end(), [&](size_t a, size_t b) { return tieKey[a] < tieKey[b]; });
            for (size_t q = 0; q < slots.size(); ++q) sorted[slots[q]] = held[q];
        }
        r0 = r1;
    }
    std::vector<size_t> rank(n, 0);
    for (size_t r = 0; r < m; ++r) rank[sorted[r]] = r;
    // Gap g lies between sorted anchors g - 1 and g (0: before the first, m: after the last). Each
    // gap holds, in this order: the run put at the start, the run put right after anchor g - 1,
    // the run put right before anchor g, the run put at the end.
    struct Gap {
        std::vector<size_t> start, after, before, end;
    };
    std::vector<Gap> gaps(m + 1);
    auto runOf = [&](size_t from, size_t to) {  // the derived entries j with from <= j < to
        std::vector<size_t> run;
        for (size_t j = from; j < to; ++j)
            if (!anchor[j]) run.push_back(j);
        return run;
    };
    auto reversed = [](std::vector<size_t> v) {
        std::reverse(v.begin(), v.end());
        return v;
    };
    // The run before the first anchor.
    {
        std::vector<size_t> run = runOf(0, anchors.front());
        if (falls) gaps[m].end = reversed(std::move(run));
        else gaps[0].start = std::move(run);
    }
    for (size_t i = 0; i < anchors.size(); ++i) {
        const size_t a = anchors[i];
        const size_t to = i + 1 < anchors.size() ? anchors[i + 1] : n;
        std::vector<size_t> run = runOf(a + 1, to);
        if (run.empty()) continue;
        if (i + 1 == anchors.size()) {
            // The run after the last anchor stays at the end (at the start where the list falls).
            if (falls) gaps[0].start = reversed(std::move(run));
            else gaps[m].end = std::move(run);
            continue;
        }
        // Towards the next anchor.
        if (rank[anchors[i + 1]] > rank[a]) gaps[rank[a] + 1].after = std::move(run);
        else gaps[rank[a]].before = reversed(std::move(run));
    }
    order.clear();
    for (size_t g = 0; g <= m; ++g) {
        const Gap& gap = gaps[g];
        for (const auto* part : {&gap.start, &gap.after, &gap.before, &gap.end})
            order.insert(order.end(), part->begin(), part->end());
        if (g < m) order.push_back(sorted[g]);
    }
    return order;
}

}  // namespace

std::vector<size_t> OrderLineEntries(arofdoubleM& positions, const std::vector<bool>& derived, const arofdoubleM& tieKeys) {
    const size_t n = positions.size();
    std::vector<bool> anchor(n);
    for (size_t j = 0; j < n; ++j) anchor[j] = !(j < derived.size() && derived[j]) && HasLinePosition(positions[j]);
    const std::vector<size_t> order = orderOfEntries(positions, anchor, tieKeys);
    arofdoubleM placed(n);
    for (size_t k = 0; k < n; ++k) placed[k] = anchor[order[k]] ? positions[order[k]] : NoValueMarker;
    PlaceStationsInOrder(placed);
    positions = std::move(placed);
    return order;
}

void DeriveLinePositions(arofdoubleM& positions, const std::vector<bool>& derived) {
    arofdoubleM ordered = positions;
    const std::vector<size_t> order = OrderLineEntries(ordered, derived);
    for (size_t k = 0; k < order.size(); ++k) positions[order[k]] = ordered[k];
}

void EraseLineEntry(linedata& line, size_t j) {
    const auto at = static_cast<std::ptrdiff_t>(j);
    if (j < line.stations.size()) line.stations.erase(line.stations.begin() + at);
    if (j < line.values.size()) line.values.erase(line.values.begin() + at);
    if (j < line.sources.size()) line.sources.erase(line.sources.begin() + at);
}

PositionSource LineEntrySource(const linedata& line, size_t j, bool located) {
    if (located) return PositionSource::Located;
    PositionSource stored = PositionSource::Derived;
    if (j < line.sources.size()) stored = line.sources[j];
    else if (j < line.values.size() && HasLinePosition(line.values[j])) stored = PositionSource::Given;
    // A place whose station lost its location is derived where it stands (its chainage).
    return stored == PositionSource::Located ? PositionSource::Derived : stored;
}

void SettleLineSources(linedata& line, const StationArray& stations) {
    std::vector<PositionSource> sources(line.stations.size());
    for (size_t j = 0; j < line.stations.size(); ++j) {
        const int32_t idx = line.stations[j];
        if (idx < 0 || static_cast<size_t>(idx) >= stations.size()) {
            sources[j] = j < line.sources.size() ? line.sources[j] : PositionSource::Derived;
            continue;
        }
        const StationData& s = stations[static_cast<size_t>(idx)];
        sources[j] = LineEntrySource(line, j, HasPlanLocation(s.x, s.y));
    }
    line.sources = std::move(sources);
}

namespace {

// The chainage of the point (x, y) on the line of track T (its projection). With `read`, also the
// chainage along the line read in its one direction, negated where the line was drawn the other
// way: it rises with the chainage, and tells apart places that the length less them made equal.
double chainageOnLine(const Track& T, double x, double y, double* read = nullptr) {
    p3 point;
    point.x = x, point.y = y;
    point.lineDistance = kStart;
    projectStation(point, T, 0, 0, read);
    return point.chainage;
}

// The one order of a line's entries, the only place where it is decided: ascending along the line
// (by chainage where the stations have a plan spread, else along X), equal places in the order the
// line holds them (read from its end where it falls; located ones at one chainage in the order of
// their feet: tieKeys), a derived entry kept in its slot between the entries it stands between.
// The line's sources are settled; locations[j] is the plan location of entry j's station (the
// no-value marker without one). A located entry's chainage is its projection; a given value is a
// chainage with a plan spread and a position along X without one (its chainage is that of the
// point of the line at X, at the stations' Y, lineY); the derived chainages are worked out between
// their neighbours in that order. Puts the line's lists in that order and returns the position
// along the line of each entry.
arofdoubleM orderLine(linedata& line, const std::vector<complex>& locations, bool spread, double lineY) {
    const size_t n = line.stations.size();
    line.values.resize(n, NoValueMarker);
    line.sources.resize(n, PositionSource::Derived);
    const bool drawn = line.points.size() >= 2;
    const Track track = trackOf(line.points);
    arofdoubleM along(n, NoValueMarker), chain(n, NoValueMarker);
    // Located stations at one chainage stand in the order of their feet along the line as read
    // in its one direction (Track): rounding the length less their chainages can make unequal
    // ones equal, and they keep the order they have the other way round.
    arofdoubleM tieKeys(n, std::numeric_limits<double>::quiet_NaN());
    std::vector<bool> derived(n, true);
    for (size_t j = 0; j < n; ++j) {
        const complex at = j < locations.size() ? locations[j] : complex{NoValueMarker, NoValueMarker};
        switch (line.sources[j]) {
            case PositionSource::Located:
                // On a line that is not drawn (fewer than two vertices) a located station stands
                // at its own X: there is no line to project it onto.
                if (HasPlanLocation(at.re, at.im)) {
                    double read = std::numeric_limits<double>::quiet_NaN();
                    line.values[j] = drawn ? chainageOnLine(track, at.re, at.im, &read) : at.re;
                    if (spread) tieKeys[j] = read;
                }
                if (!HasLinePosition(line.values[j])) break;
                chain[j] = line.values[j];
                along[j] = spread || !HasPlanLocation(at.re, at.im) ? line.values[j] : at.re;
                derived[j] = false;
                break;
            case PositionSource::Given:
                if (!HasLinePosition(line.values[j])) break;
                along[j] = line.values[j];
                chain[j] = spread || !drawn ? line.values[j] : chainageOnLine(track, line.values[j], lineY);
                derived[j] = false;
                break;
            case PositionSource::Derived: break;
        }
    }
    const std::vector<size_t> order = OrderLineEntries(along, derived, tieKeys);
    linedata sorted;
    arofdoubleM chains(n);
    std::vector<bool> placed(n);
    for (size_t k = 0; k < n; ++k) {
        const size_t j = order[k];
        sorted.stations.push_back(line.stations[j]);
        sorted.values.push_back(line.values[j]);
        sorted.sources.push_back(line.sources[j]);
        chains[k] = derived[j] ? NoValueMarker : chain[j];
        placed[k] = derived[j];
    }
    // The derived chainages, between their neighbours in that order.
    PlaceStationsInOrder(chains);
    for (size_t k = 0; k < n; ++k)
        if (placed[k]) sorted.values[k] = chains[k];
    line.stations = std::move(sorted.stations);
    line.values = std::move(sorted.values);
    line.sources = std::move(sorted.sources);
    return along;
}

// The Y of the first station with a location (0 without one): the line's Y where the stations
// have no plan spread.
template <typename Stations>
double firstLocatedY(const Stations& stations) {
    for (const auto& s : stations)
        if (HasPlanLocation(s.x, s.y)) return s.y;
    return 0.0;
}

// HasPlanSpread over the plan's records (the locations as the dialog has them now).
bool planHasSpread(const SurveyPlan& plan) {
    const p3* first = nullptr;
    for (const p3& st : plan.stations) {
        if (!HasPlanLocation(st.x, st.y)) continue;
        if (first == nullptr) first = &st;
        else if (st.y != first->y || st.y != 0.0) return true;
    }
    return false;
}

}  // namespace

arofdoubleM PlaceLineEntries(linedata& line, const StationArray& stations, bool spread) {
    SettleLineSources(line, stations);
    std::vector<complex> locations(line.stations.size(), complex{NoValueMarker, NoValueMarker});
    for (size_t j = 0; j < line.stations.size(); ++j) {
        const int32_t idx = line.stations[j];
        if (idx < 0 || static_cast<size_t>(idx) >= stations.size()) continue;
        const StationData& s = stations[static_cast<size_t>(idx)];
        locations[j] = {s.x, s.y};
    }
    return orderLine(line, locations, spread, firstLocatedY(stations));
}

arofdoubleM PlaceLines(alinedata& lines, StationArray& stations, int first) {
    const bool spread = HasPlanSpread(stations);
    std::vector<bool> placed(stations.size(), false);
    arofdoubleM firstPositions;
    auto place = [&](size_t n) {
        linedata& line = lines[n];
        const arofdoubleM positions = PlaceLineEntries(line, stations, spread);
        for (size_t j = 0; j < line.stations.size(); ++j) {
            const int32_t idx = line.stations[j];
            if (idx < 0 || static_cast<size_t>(idx) >= stations.size() || placed[static_cast<size_t>(idx)]) continue;
            placed[static_cast<size_t>(idx)] = true;
            stations[static_cast<size_t>(idx)].linePos = positions[j];
        }
        return positions;
    };
    const bool hasFirst = first >= 0 && static_cast<size_t>(first) < lines.size();
    if (hasFirst) firstPositions = place(static_cast<size_t>(first));
    for (size_t n = 0; n < lines.size(); ++n)
        if (!hasFirst || n != static_cast<size_t>(first)) place(n);
    return firstPositions;
}

complex PerpendicularFoot(complex P, complex A, complex B) {
    if (PlanPointsHuge({P, A, B})) return FootOnLineOfAnySize(P, A, B).foot;
    const complex d = minus(B, A);
    const double q = d.re * d.re + d.im * d.im;
    if (q == 0.0) return A;
    const double e = A.re * d.im - d.re * A.im;
    const double s = d.re * P.re + d.im * P.im;
    return {(d.re * s + d.im * e) / q, (d.im * s - d.re * e) / q};
}

double PointLineDistance(complex P, complex A, complex B) {
    if (PlanPointsHuge({P, A, B})) return FootOnLineOfAnySize(P, A, B).across;
    const double len = length(minus(B, A));
    if (len == 0.0) return length(minus(P, A));
    return std::fabs((P.re - A.re) * (B.im - A.im) - (P.im - A.im) * (B.re - A.re)) / len;
}

SegmentDistance StationLineDistance(complex A, complex B, complex P, int m, bool openEnd, bool singleSegment) {
    SegmentDistance out;
    const complex A0 = A;
    // The unit direction of the segment (B - A itself may be past the doubles).
    const complex D = PlanDirection(A, B);
    if (openEnd && (D.re != 0.0 || D.im != 0.0)) {
        const complex u{D.re * kStretch, D.im * kStretch};
        if (m == 0) {
            A = minus(A, u);
            if (singleSegment) B = {B.re + u.re, B.im + u.im};
        } else {
            B = {B.re + u.re, B.im + u.im};
        }
    }
    const complex F = PerpendicularFoot(P, A, B);
    const bool beforeX = (std::min(A0.re, A.re) < F.re && F.re < std::max(A0.re, A.re)) || (A.re == A0.re && m == 0);
    const bool beforeY = (std::min(A0.im, A.im) < F.im && F.im < std::max(A0.im, A.im)) || (A.im == A0.im && m == 0);
    const double sign = beforeX && beforeY ? -1.0 : 1.0;
    const bool inX = std::min(A.re, B.re) - kBoxTolerance <= F.re && F.re <= std::max(A.re, B.re) + kBoxTolerance;
    const bool inY = std::min(A.im, B.im) - kBoxTolerance <= F.im && F.im <= std::max(A.im, B.im) + kBoxTolerance;
    out.foot = F;
    if (inX && inY) {
        out.distance = PointLineDistance(P, A, B);
        out.sign = sign;
        out.held = true;
    } else {
        out.distance = kMiss;
        out.sign = 1.0;
    }
    return out;
}

void ProjectStationsOnLine(SurveyPlan& plan, int N) {
    const bool known = N >= 0 && static_cast<size_t>(N) < plan.lines.size();
    const Track track = known ? trackOf(plan.lines[static_cast<size_t>(N)]) : Track{};
    for (size_t i = 0; i < plan.stations.size(); ++i) {
        p3& st = plan.stations[i];
        st.projX = NoValueMarker;
        st.chainage = 0.0;
        if (!st.onLine) continue;
        st.lineDistance = kStart;
        if (N < 0 || static_cast<size_t>(N) >= plan.lines.size()) return;
        if (!HasPlanLocation(st.x, st.y)) continue;
        projectStation(st, track, N, static_cast<int>(i));
    }
}

namespace {

// The record of the line `line` as it stands with the stations taken off it back
// (SurveyPlan::wholeLines), or the end of the list.
std::vector<SurveyPlan::WholeLine>::iterator wholeLineOf(SurveyPlan& plan, int32_t line) {
    return std::find_if(plan.wholeLines.begin(), plan.wholeLines.end(),
                        [line](const SurveyPlan::WholeLine& w) { return w.line == line; });
}

// Forgets the whole line of `line` unless it holds every station i of the plan's `count` for which
// holds(i) (those the line holds or takes): once the line holds a station it did not hold when the
// first of the stations off it came off, those put back go where a station new to the line goes.
template <typename Holds>
void keepWholeLineOnlyOver(SurveyPlan& plan, int32_t line, size_t count, const Holds& holds) {
    const auto whole = wholeLineOf(plan, line);
    if (whole == plan.wholeLines.end()) return;
    std::vector<char> in(count, 0);
    bool stale = false;
    for (int32_t idx : whole->list.stations) {
        if (idx >= 0 && static_cast<size_t>(idx) < count) in[static_cast<size_t>(idx)] = 1;
        else stale = true;
    }
    for (size_t i = 0; i < count && !stale; ++i) stale = holds(i) && !in[i];
    if (stale) plan.wholeLines.erase(whole);
}

}  // namespace

void AssignStationsToLine(SurveyPlan& plan, ProfileData& profile, bool newLine) {
    if (plan.lines.empty() && !newProjectFlag) return;
    if (profile.lines.empty() || newLine) {
        profile.lines.emplace_back();
        plan.lines.resize(profile.lines.size());
        plan.lines.back().clear();
    }
    const int last = static_cast<int>(profile.lines.size()) - 1;
    int N = newLine ? std::max(0, last) : plan.activeLine - 1;
    N = std::max(0, N);
    if (N > last) {
        N = 0;
        plan.activeLine = 1;
    }
    linedata& line = profile.lines[static_cast<size_t>(N)];
    const arofcomplexM polyline = static_cast<size_t>(N) < plan.lines.size() ? plan.lines[static_cast<size_t>(N)]
                                                                               : arofcomplexM{};
    if (polyline.empty()) {
        line.stations.clear();
        line.values.clear();
        line.sources.clear();
        line.points = polyline;
        return;
    }
    const size_t count = plan.stations.size();
    auto isStation = [&](int32_t idx) { return idx >= 0 && static_cast<size_t>(idx) < count; };
    auto flagged = [&](int32_t idx) { return isStation(idx) && plan.stations[static_cast<size_t>(idx)].onLine; };
    // The list the line starts from: while it holds only stations it held when the first of the
    // stations now off it came off, the line as it stands with them all back (each put back, or
    // still off, keeps its place in it); otherwise the line as it stands.
    std::vector<char> shown(count, 0);
    for (int32_t idx : line.stations)
        if (isStation(idx)) shown[static_cast<size_t>(idx)] = 1;
    keepWholeLineOnlyOver(plan, N, count, [&](size_t i) { return plan.stations[i].onLine || shown[i] != 0; });
    const auto wholeAt = wholeLineOf(plan, N);
    const linedata from = wholeAt != plan.wholeLines.end() ? wholeAt->list : line;
    // The places that list holds: their sources (a station's location as the plan has it now)
    // and chainages.
    struct Held {
        bool held = false;
        PositionSource source = PositionSource::Derived;
        double value = NoValueMarker;
    };
    std::vector<Held> held(count);
    for (size_t j = 0; j < from.stations.size(); ++j) {
        const int32_t idx = from.stations[j];
        if (!isStation(idx) || held[static_cast<size_t>(idx)].held) continue;
        const p3& st = plan.stations[static_cast<size_t>(idx)];
        held[static_cast<size_t>(idx)] = {true, LineEntrySource(from, j, HasPlanLocation(st.x, st.y)),
                                          j < from.values.size() ? from.values[j] : NoValueMarker};
    }
    // Each entry's chainage and source, and its place along the line (the chainage where the
    // stations spread over the plan, else along X; none for a derived one). A station with a
    // location is located: its chainage is its projection (its X on a line not drawn).
    const bool spread = planHasSpread(plan);
    const bool drawn = polyline.size() >= 2;
    const Track track = trackOf(polyline);
    struct Entry {
        int32_t idx = 0;
        double value = NoValueMarker;
        PositionSource source = PositionSource::Derived;
        double place = NoValueMarker;
        double tieKey = std::numeric_limits<double>::quiet_NaN();  // a located one's, as orderLine
    };
    // The stations taken off this line earlier (SurveyPlan::takenOff), by station.
    std::vector<int> recordAt(count, -1);
    for (size_t r = 0; r < plan.takenOff.size(); ++r) {
        const SurveyPlan::TakenOff& t = plan.takenOff[r];
        if (t.line == N && isStation(t.station)) recordAt[static_cast<size_t>(t.station)] = static_cast<int>(r);
    }
    auto entryOf = [&](int32_t idx) {
        const size_t i = static_cast<size_t>(idx);
        p3& st = plan.stations[i];
        st.projX = NoValueMarker;
        st.chainage = 0.0;
        st.lineDistance = kStart;
        Entry e;
        e.idx = idx;
        if (HasPlanLocation(st.x, st.y)) {
            double read = std::numeric_limits<double>::quiet_NaN();
            projectStation(st, track, N, idx, &read);
            if (drawn && spread) e.tieKey = read;
            e.value = drawn ? st.chainage : st.x;
            e.source = PositionSource::Located;
            e.place = spread ? e.value : st.x;
        } else if (held[i].held) {
            e.value = held[i].value;
            e.source = held[i].source;
        } else if (recordAt[i] >= 0) {
            // Put back on the line: the place it had there (a located place whose station has
            // lost its location is derived where it stands).
            const SurveyPlan::TakenOff& t = plan.takenOff[static_cast<size_t>(recordAt[i])];
            e.value = t.value;
            e.source = t.source == PositionSource::Located ? PositionSource::Derived : t.source;
        } else if (HasLinePosition(st.givenPosition)) {
            e.value = st.givenPosition;
            e.source = PositionSource::Given;
        }
        if (e.source == PositionSource::Given && HasLinePosition(e.value)) e.place = e.value;
        return e;
    };
    // The list's entries keep their order (a station listed twice keeps its first place).
    std::vector<Entry> entries;
    std::vector<char> listed(count, 0);
    for (int32_t idx : from.stations) {
        if (!isStation(idx) || listed[static_cast<size_t>(idx)]) continue;
        listed[static_cast<size_t>(idx)] = 1;
        entries.push_back(entryOf(idx));
    }
    // The stations new to the list, in the plan's order.
    std::vector<Entry> placedNew, unplacedNew;
    for (size_t i = 0; i < count; ++i) {
        if (listed[i] || !plan.stations[i].onLine) continue;
        Entry e = entryOf(static_cast<int32_t>(i));
        (HasLinePosition(e.place) || entries.empty() ? placedNew : unplacedNew).push_back(e);
    }
    if (entries.empty()) {
        // A line that held no station takes them all in the plan's order (which then orders them
        // as it orders a file's list).
        entries = std::move(placedNew);
        placedNew.clear();
    }
    if (!placedNew.empty()) {
        // A new station with a place of its own goes after the last entry of the list with a
        // place of its own not greater than its own and after the derived entries that follow
        // that one (before them all where there is none); a located one goes before a located
        // entry at its place whose foot lies beyond its own (orderLine's tie keys). Only the
        // places of their own count: a derived entry stands where its neighbours put it. Several
        // in one slot stand in the order of their places, equal ones in the plan's order.
        const size_t m = entries.size();
        const double none = std::numeric_limits<double>::infinity();
        // The least place of its own from each entry on: non-decreasing, so that the last entry
        // with a place not greater than a given one is found by halving.
        std::vector<double> leastFrom(m + 1, none);
        for (size_t q = m; q-- > 0;)
            leastFrom[q] = std::min(leastFrom[q + 1], HasLinePosition(entries[q].place) ? entries[q].place : none);
        std::unordered_map<double, std::vector<size_t>> keyedAt;  // located entries by place
        for (size_t q = 0; q < m; ++q)
            if (HasLinePosition(entries[q].place) && std::isfinite(entries[q].tieKey)) keyedAt[entries[q].place].push_back(q);
        std::vector<size_t> slot(placedNew.size());
        for (size_t k = 0; k < placedNew.size(); ++k) {
            const Entry& e = placedNew[k];
            const size_t after = static_cast<size_t>(
                std::upper_bound(leastFrom.begin(), leastFrom.begin() + static_cast<std::ptrdiff_t>(m), e.place,
                                 [](double x, double least) { return x < least; }) -
                leastFrom.begin());
            size_t s = 0;
            if (after > 0) {
                s = after;  // right after the last entry with a place not greater than its own
                while (s < m && !HasLinePosition(entries[s].place)) ++s;
            }
            if (std::isfinite(e.tieKey))
                if (const auto at = keyedAt.find(e.place); at != keyedAt.end())
                    for (size_t q : at->second) {
                        if (q >= s) break;
                        if (entries[q].tieKey > e.tieKey) {
                            s = q;
                            break;
                        }
                    }
            slot[k] = s;
        }
        std::vector<size_t> byslot(placedNew.size());
        for (size_t k = 0; k < byslot.size(); ++k) byslot[k] = k;
        std::stable_sort(byslot.begin(), byslot.end(), [&](size_t a, size_t b) {
            return slot[a] != slot[b] ? slot[a] < slot[b] : placedNew[a].place < placedNew[b].place;
        });
        std::vector<Entry> merged;
        merged.reserve(m + placedNew.size());
        size_t k = 0;
        for (size_t q = 0; q <= m; ++q) {
            for (; k < byslot.size() && slot[byslot[k]] == q; ++k) merged.push_back(placedNew[byslot[k]]);
            if (q < m) merged.push_back(entries[q]);
        }
        entries = std::move(merged);
    }
    if (!unplacedNew.empty()) {
        // A new station without a place stands where the order of the stations in the table (the
        // plan's order) puts it: between the nearest stations before and after it there that the
        // line holds, right after the one before it where that one comes first along the line,
        // else right after the one after it; beside the only one of them there is.
        std::list<Entry> chain(entries.begin(), entries.end());
        std::vector<std::list<Entry>::iterator> where(count, chain.end());
        std::vector<size_t> rankOf(count, 0);  // along the line, an unplaced one that of its neighbour
        std::set<int32_t> onLine;
        size_t r = 0;
        for (auto it = chain.begin(); it != chain.end(); ++it, ++r) {
            where[static_cast<size_t>(it->idx)] = it;
            rankOf[static_cast<size_t>(it->idx)] = r;
            onLine.insert(it->idx);
        }
        for (const Entry& e : unplacedNew) {
            const auto next = onLine.upper_bound(e.idx);
            const bool hasNext = next != onLine.end(), hasPrev = next != onLine.begin();
            const int32_t before = hasPrev ? *std::prev(next) : -1, after = hasNext ? *next : -1;
            std::list<Entry>::iterator at = chain.end();
            int32_t beside = -1;
            if (hasPrev && (!hasNext || rankOf[static_cast<size_t>(before)] <= rankOf[static_cast<size_t>(after)])) {
                beside = before;
                at = std::next(where[static_cast<size_t>(before)]);
            } else if (hasPrev) {
                beside = after;
                at = std::next(where[static_cast<size_t>(after)]);
            } else if (hasNext) {
                beside = after;
                at = where[static_cast<size_t>(after)];
            }
            const auto put = chain.insert(at, e);
            where[static_cast<size_t>(e.idx)] = put;
            if (beside >= 0) rankOf[static_cast<size_t>(e.idx)] = rankOf[static_cast<size_t>(beside)];
            onLine.insert(e.idx);
        }
        entries.assign(chain.begin(), chain.end());
    }
    // The whole line in its order along the line, the derived chainages each between the stations
    // it stands between there.
    linedata whole;
    std::vector<complex> locations;
    whole.stations.reserve(entries.size());
    whole.values.reserve(entries.size());
    whole.sources.reserve(entries.size());
    locations.reserve(entries.size());
    for (const Entry& e : entries) {
        const p3& st = plan.stations[static_cast<size_t>(e.idx)];
        whole.stations.push_back(e.idx);
        whole.values.push_back(e.value);
        whole.sources.push_back(e.source);
        locations.push_back({st.x, st.y});
    }
    whole.points = polyline;
    const double lineY = firstLocatedY(plan.stations);
    orderLine(whole, locations, spread, lineY);
    // The stations off the line: those of the list it started from that are not flagged. While
    // there are any, the line keeps its whole list for them and shows the others, the derived
    // ones placed between the stations they stand between there.
    bool anyOff = false;
    for (int32_t idx : whole.stations) anyOff = anyOff || !flagged(idx);
    // Records of the stations off the line, with the place each has in the whole line (for one
    // put back once the line holds other stations); a station on the line has none.
    std::vector<char> keepRecord(plan.takenOff.size(), 1);
    for (size_t i = 0; i < count; ++i)
        if (recordAt[i] >= 0 && plan.stations[i].onLine) keepRecord[static_cast<size_t>(recordAt[i])] = 0;
    for (size_t j = 0; j < whole.stations.size(); ++j) {
        const int32_t idx = whole.stations[j];
        if (flagged(idx)) continue;
        const int r = recordAt[static_cast<size_t>(idx)];
        if (r >= 0) {
            plan.takenOff[static_cast<size_t>(r)].source = whole.sources[j];
            plan.takenOff[static_cast<size_t>(r)].value = whole.values[j];
        } else {
            plan.takenOff.push_back({N, idx, whole.sources[j], whole.values[j]});
            keepRecord.push_back(1);
        }
    }
    {
        size_t w = 0;
        for (size_t r = 0; r < plan.takenOff.size(); ++r)
            if (keepRecord[r]) plan.takenOff[w++] = std::move(plan.takenOff[r]);
        plan.takenOff.resize(w);
    }
    if (anyOff) {
        linedata shown;
        std::vector<complex> shownAt;
        for (size_t j = 0; j < whole.stations.size(); ++j) {
            if (!flagged(whole.stations[j])) continue;
            shown.stations.push_back(whole.stations[j]);
            shown.values.push_back(whole.values[j]);
            shown.sources.push_back(whole.sources[j]);
            shownAt.push_back(locations[j]);
        }
        shown.points = polyline;
        orderLine(shown, shownAt, spread, lineY);
        line.stations = std::move(shown.stations);
        line.values = std::move(shown.values);
        line.sources = std::move(shown.sources);
        const auto at = wholeLineOf(plan, N);
        if (at != plan.wholeLines.end()) at->list = std::move(whole);
        else plan.wholeLines.push_back({N, std::move(whole)});
    } else {
        line.stations = std::move(whole.stations);
        line.values = std::move(whole.values);
        line.sources = std::move(whole.sources);
        const auto at = wholeLineOf(plan, N);
        if (at != plan.wholeLines.end()) plan.wholeLines.erase(at);
    }
    line.points = polyline;
    for (size_t j = 0; j < line.stations.size(); ++j)
        plan.stations[static_cast<size_t>(line.stations[j])].chainage = line.values[j];
    // The stations not flagged have no foot point on this line.
    for (p3& st : plan.stations) {
        if (st.onLine) continue;
        st.projX = NoValueMarker;
        st.chainage = 0.0;
    }
}

namespace {

// "Invert line " of a line's list with a plan spread (line lineNo, whose vertices were `before` and
// are now `after`, `length` long): its order reversed and its places mirrored, without sorting. A
// given chainage is measured from the other end, held between the new places of the located
// stations beside it where it stood between them; the located ones are projected anew by the
// assignment that follows (their chainages are then the line's length less the old ones, trackOf)
// and the derived ones worked out again between the same neighbours. The record of the chainages
// mirrored (SurveyPlan::mirrored) covers the list's given places and those of the stations taken
// off the line that it does not hold (inList: the stations it holds), which are mirrored too, so
// that inverting back gives each exactly as it was, whether the station was on the line or off it
// at either inversion.
void mirrorLineList(SurveyPlan& plan, linedata& list, const std::vector<char>& inList, int lineNo,
                    const arofcomplexM& before, const arofcomplexM& polyline, double length) {
    const Track beforeTrack = trackOf(before);
    const size_t n = list.stations.size();
    list.values.resize(n, NoValueMarker);
    std::vector<bool> located(n, false);
    std::vector<complex> at(n, complex{NoValueMarker, NoValueMarker});
    std::vector<PositionSource> sources(n);
    for (size_t j = 0; j < n; ++j) {
        const int32_t idx = list.stations[j];
        if (idx >= 0 && static_cast<size_t>(idx) < plan.stations.size()) {
            const p3& st = plan.stations[static_cast<size_t>(idx)];
            located[j] = HasPlanLocation(st.x, st.y);
            at[j] = {st.x, st.y};
        }
        sources[j] = LineEntrySource(list, j, located[j]);
    }
    list.sources = std::move(sources);
    auto given = [&](size_t j) {
        return list.sources[j] == PositionSource::Given && HasLinePosition(list.values[j]);
    };
    // The located stations' places on a track, and for every entry the nearest located
    // place before it and after it in the list (one pass each way).
    auto projectedOn = [&](const Track& track) {
        arofdoubleM out(n, NoValueMarker);
        for (size_t j = 0; j < n; ++j)
            if (located[j]) out[j] = chainageOnLine(track, at[j].re, at[j].im);
        return out;
    };
    auto bounds = [&](const arofdoubleM& places) {
        std::vector<std::pair<double, double>> b(n, {-std::numeric_limits<double>::infinity(),
                                                     std::numeric_limits<double>::infinity()});
        double last = -std::numeric_limits<double>::infinity();
        for (size_t j = 0; j < n; ++j) {
            b[j].first = last;
            if (HasLinePosition(places[j])) last = places[j];
        }
        last = std::numeric_limits<double>::infinity();
        for (size_t j = n; j-- > 0;) {
            b[j].second = last;
            if (HasLinePosition(places[j])) last = places[j];
        }
        return b;
    };
    // A given chainage that stood in order between the located stations beside it (as a
    // line put in its order holds it) is held between their new places once mirrored, so
    // that rounding turns no two places round (a tie stays a tie, in the reversed order).
    const std::vector<std::pair<double, double>> oldBounds = bounds(projectedOn(beforeTrack));
    std::vector<bool> inOrder(n, false);
    for (size_t j = 0; j < n; ++j)
        if (given(j)) inOrder[j] = oldBounds[j].first <= list.values[j] && list.values[j] <= oldBounds[j].second;
    // A chainage measured from the other end is rounded: inverting back gives each one
    // exactly as it was before (remembered per line while its vertices are those left by
    // the last inversion).
    if (plan.mirrored.size() < plan.lines.size()) plan.mirrored.resize(plan.lines.size());
    SurveyPlan::MirroredLine& memo = plan.mirrored[static_cast<size_t>(lineNo)];
    std::unordered_map<int32_t, SurveyPlan::MirroredPlace> remembered;
    if (memo.points == before)
        for (const SurveyPlan::MirroredPlace& m : memo.places) remembered.emplace(m.station, m);
    SurveyPlan::MirroredLine next;
    next.points = polyline;
    std::vector<size_t> recorded;  // the entry of each place of next, in the reversed list
    for (size_t j = 0; j < n; ++j) {
        if (!given(j)) continue;
        const double c = list.values[j];
        double mirrored = WithinDoubles(length - c);
        const auto m = remembered.find(list.stations[j]);
        if (m != remembered.end() && m->second.after == c) mirrored = m->second.before;
        list.values[j] = mirrored;
        next.places.push_back({list.stations[j], c, mirrored});
        recorded.push_back(n - 1 - j);
    }
    std::reverse(list.stations.begin(), list.stations.end());
    std::reverse(list.values.begin(), list.values.end());
    std::reverse(list.sources.begin(), list.sources.end());
    std::reverse(located.begin(), located.end());
    std::reverse(at.begin(), at.end());
    std::reverse(inOrder.begin(), inOrder.end());
    const std::vector<std::pair<double, double>> newBounds = bounds(projectedOn(trackOf(polyline)));
    for (size_t j = 0; j < n; ++j) {
        if (!inOrder[j]) continue;
        const auto [lo, hi] = newBounds[j];
        if (lo <= hi) list.values[j] = std::clamp(list.values[j], lo, hi);
    }
    for (size_t q = 0; q < next.places.size(); ++q) next.places[q].after = list.values[recorded[q]];
    for (SurveyPlan::TakenOff& t : plan.takenOff) {
        if (t.line != lineNo || t.source != PositionSource::Given || !HasLinePosition(t.value)) continue;
        if (t.station >= 0 && static_cast<size_t>(t.station) < inList.size() && inList[static_cast<size_t>(t.station)]) continue;
        double mirrored = WithinDoubles(length - t.value);
        const auto m = remembered.find(t.station);
        if (m != remembered.end() && m->second.after == t.value) mirrored = m->second.before;
        next.places.push_back({t.station, t.value, mirrored});
        t.value = mirrored;
    }
    memo = std::move(next);
}

}  // namespace

void InvertActiveLine(SurveyPlan& plan, ProfileData& profile) {
    const int v = plan.activeLine;
    if (v <= 0 || static_cast<size_t>(v) > plan.lines.size()) return;
    arofcomplexM& polyline = plan.lines[static_cast<size_t>(v - 1)];
    // A line of fewer than two vertices has no other end to measure from: nothing changes.
    if (polyline.size() < 2) return;
    const arofcomplexM before = polyline;
    const Track beforeTrack = trackOf(before);
    // Both ways round the line has one length (trackOf sums it in one direction).
    const double length = beforeTrack.length;
    std::reverse(polyline.begin(), polyline.end());
    if (static_cast<size_t>(v) <= profile.lines.size()) {
        linedata& line = profile.lines[static_cast<size_t>(v - 1)];
        line.points = polyline;
        // Without a plan spread the places are along X, which the line's direction does not
        // change: a given position stays where it is, as the X of the others does, and so does the
        // order. With a spread the line's order is reversed and its places mirrored, without
        // sorting: a given chainage is measured from the other end, the located ones are
        // projected anew (their chainages are then the line's length less the old ones, trackOf)
        // and the derived ones worked out again between the same neighbours.
        if (planHasSpread(plan)) {
            // While stations are off the line, the whole line (with them back) is turned round:
            // each station put back then stands where it stands on the line inverted with it.
            const size_t count = plan.stations.size();
            std::vector<char> shown(count, 0);
            for (int32_t idx : line.stations)
                if (idx >= 0 && static_cast<size_t>(idx) < count) shown[static_cast<size_t>(idx)] = 1;
            keepWholeLineOnlyOver(plan, v - 1, count, [&](size_t i) { return plan.stations[i].onLine || shown[i] != 0; });
            const auto wholeAt = wholeLineOf(plan, v - 1);
            linedata& list = wholeAt != plan.wholeLines.end() ? wholeAt->list : line;
            std::vector<char> inList(count, 0);
            for (int32_t idx : list.stations)
                if (idx >= 0 && static_cast<size_t>(idx) < count) inList[static_cast<size_t>(idx)] = 1;
            mirrorLineList(plan, list, inList, v - 1, before, polyline, length);
        }
    }
    AssignStationsToLine(plan, profile, false);
}

void SetActiveLine(SurveyPlan& plan, const ProfileData& profile, int row) {
    plan.activeLineMax = static_cast<int32_t>(plan.lines.size());
    plan.activeLine = std::min(plan.activeLineMax, row + 1);
    for (p3& st : plan.stations) st.onLine = false;
    if (row < 0 || static_cast<size_t>(row) >= profile.lines.size()) return;
    for (int32_t idx : profile.lines[static_cast<size_t>(row)].stations)
        if (idx >= 0 && static_cast<size_t>(idx) < plan.stations.size()) plan.stations[static_cast<size_t>(idx)].onLine = true;
}

void RefreshActiveLine(SurveyPlan& plan, const ProfileData& profile) {
    int N = plan.activeLine - 1;
    N = std::min(N, static_cast<int>(profile.lines.size()) - 1);
    ProjectStationsOnLine(plan, N);
}

void ResetPlanView(SurveyPlan& plan, ProfileData& profile, bool flag) {
    RefreshActiveLine(plan, profile);
    AssignStationsToLine(plan, profile, flag);
}

}  // namespace quor
