#include "core/project/linegeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/files/nativefile.h"
#include "core/numerics/planscale.h"
#include "core/project/lines.h"

namespace quor {

SurveyPlan surveyPlan;

void ForgetPlanStation(SurveyPlan& plan, int32_t station) {
    // Each list shared by several records is followed once.
    std::unordered_map<const std::vector<int32_t>*, SurveyPlan::StationList> followed;
    auto follow = [&](SurveyPlan::StationList& list) {
        if (!list) return;
        SurveyPlan::StationList& next = followed[list.get()];
        if (!next) {
            auto moved = std::make_shared<std::vector<int32_t>>(*list);
            std::erase(*moved, station);
            for (int32_t& idx : *moved)
                if (idx > station) --idx;
            next = std::move(moved);
        }
        list = next;
    };
    std::erase_if(plan.takenOff, [station](const SurveyPlan::TakenOff& t) { return t.station == station; });
    for (SurveyPlan::TakenOff& t : plan.takenOff) {
        if (t.station > station) --t.station;
        follow(t.held);
        follow(t.left);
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

// Whether a station put back on its line (record t, SurveyPlan::takenOff) goes back into the list
// the line held with it: the line holds the stations it was left with and none that list did
// not hold (stations moved meanwhile may have changed their order, and others taken off with it
// may be back already).
template <typename Entry>
bool backInItsList(const SurveyPlan::TakenOff& t, const std::vector<Entry>& entries) {
    if (!t.held || !t.left) return false;
    std::unordered_map<int32_t, size_t> rank;
    for (size_t q = 0; q < t.held->size(); ++q) rank.emplace((*t.held)[q], q);
    if (!rank.contains(t.station)) return false;
    std::vector<int32_t> now;
    for (const Entry& e : entries) {
        if (!rank.contains(e.idx)) return false;
        now.push_back(e.idx);
    }
    std::sort(now.begin(), now.end());
    for (int32_t idx : *t.left)
        if (!std::binary_search(now.begin(), now.end(), idx)) return false;
    return true;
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
    auto flagged = [&](int32_t idx) {
        return idx >= 0 && static_cast<size_t>(idx) < plan.stations.size() && plan.stations[static_cast<size_t>(idx)].onLine;
    };
    // The places the line held: their sources (a station's location as the plan has it now) and
    // chainages.
    struct Held {
        bool held = false;
        PositionSource source = PositionSource::Derived;
        double value = NoValueMarker;
    };
    std::vector<Held> held(plan.stations.size());
    // The places of the stations the line held that are taken off it now, for a station put back.
    std::vector<Held> leaving(plan.stations.size());
    for (size_t j = 0; j < line.stations.size(); ++j) {
        const int32_t idx = line.stations[j];
        if (idx >= 0 && static_cast<size_t>(idx) < plan.stations.size() && !flagged(idx) &&
            !leaving[static_cast<size_t>(idx)].held) {
            const p3& st = plan.stations[static_cast<size_t>(idx)];
            leaving[static_cast<size_t>(idx)] = {true, LineEntrySource(line, j, HasPlanLocation(st.x, st.y)),
                                                 j < line.values.size() ? line.values[j] : NoValueMarker};
        }
        if (!flagged(idx) || held[static_cast<size_t>(idx)].held) continue;
        const p3& st = plan.stations[static_cast<size_t>(idx)];
        Held& h = held[static_cast<size_t>(idx)];
        h.held = true;
        h.source = LineEntrySource(line, j, HasPlanLocation(st.x, st.y));
        h.value = j < line.values.size() ? line.values[j] : NoValueMarker;
    }
    // Each entry's chainage and source, and its place along the line (the chainage where the
    // stations spread over the plan, else along X; none for a derived one). A flagged station with
    // a location is located: its chainage is its projection (its X on a line not drawn).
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
    std::unordered_map<int32_t, const SurveyPlan::TakenOff*> takenOff;
    for (const SurveyPlan::TakenOff& t : plan.takenOff)
        if (t.line == N) takenOff.emplace(t.station, &t);
    auto recordOf = [&](int32_t idx) -> const SurveyPlan::TakenOff* {
        const auto t = takenOff.find(idx);
        return t == takenOff.end() ? nullptr : t->second;
    };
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
        } else if (const SurveyPlan::TakenOff* t = recordOf(idx)) {
            // Put back on the line: the place it had there (a located place whose station has
            // lost its location is derived where it stands).
            e.value = t->value;
            e.source = t->source == PositionSource::Located ? PositionSource::Derived : t->source;
        } else if (HasLinePosition(st.givenPosition)) {
            e.value = st.givenPosition;
            e.source = PositionSource::Given;
        }
        if (e.source == PositionSource::Given && HasLinePosition(e.value)) e.place = e.value;
        return e;
    };
    if (!polyline.empty()) {
        // What the line holds now; a station taken off it earlier takes its slot back only while
        // the line holds the list it was left with.
        const std::vector<int32_t> heldBefore = line.stations;
        // The line's entries keep the order the line holds them in (a station listed twice keeps
        // its first place).
        std::vector<Entry> entries;
        std::vector<bool> listed(plan.stations.size(), false);
        for (int32_t idx : line.stations) {
            if (!flagged(idx) || listed[static_cast<size_t>(idx)]) continue;
            listed[static_cast<size_t>(idx)] = true;
            entries.push_back(entryOf(idx));
        }
        // A station new to the line with a place of its own goes after the last entry with a place
        // of its own not greater than its own, and after the derived entries that follow that one
        // (before them all where there is none): a station taken off the line and put back stands
        // where it stood; then after the stations without a place that join the line with it and
        // come before it on the plan.
        // One without a place stands where the plan's order puts it: before the first station of
        // the list that comes after it on the plan. A line that held no station takes them all in
        // the plan's order (which then orders them as it orders a file's list).
        std::vector<bool> joined(entries.size(), false);  // new to the line, without a place
        const bool heldAny = !entries.empty();
        for (size_t i = 0; i < plan.stations.size(); ++i) {
            const int32_t idx = static_cast<int32_t>(i);
            if (!flagged(idx) || listed[i]) continue;
            const Entry e = entryOf(idx);
            size_t k = 0;
            const SurveyPlan::TakenOff* record = recordOf(idx);
            if (record != nullptr && backInItsList(*record, entries)) {
                // Back where it stood: the line's entries go in the order the line held them with
                // it, and the order along the line then puts every station where it stands with it
                // (as if it had never been taken off, also where a station beside it has moved
                // past its slot meanwhile).
                std::unordered_map<int32_t, size_t> rank;
                for (size_t q = 0; q < record->held->size(); ++q) rank.emplace((*record->held)[q], q);
                entries.push_back(e);
                joined.push_back(false);
                std::vector<size_t> byRank(entries.size());
                for (size_t q = 0; q < byRank.size(); ++q) byRank[q] = q;
                std::stable_sort(byRank.begin(), byRank.end(),
                                 [&](size_t a, size_t b) { return rank.at(entries[a].idx) < rank.at(entries[b].idx); });
                std::vector<Entry> sorted;
                std::vector<bool> sortedJoined;
                for (size_t q : byRank) sorted.push_back(entries[q]), sortedJoined.push_back(joined[q]);
                entries = std::move(sorted);
                joined = std::move(sortedJoined);
                continue;
            } else if (!heldAny) {
                k = entries.size();  // a line that held none takes them in the plan's order
            } else if (HasLinePosition(e.place)) {
                // Only the places of their own count: a derived entry stands where its neighbours
                // put it, and where it stands now (without the station that joins) says nothing of
                // where it stood beside it.
                for (size_t q = 0; q < entries.size(); ++q)
                    if (!joined[q] && HasLinePosition(entries[q].place) && entries[q].place <= e.place) k = q + 1;
                if (k > 0)
                    while (k < entries.size() && !joined[k] && !HasLinePosition(entries[k].place)) ++k;
                while (k < entries.size() && joined[k] && entries[k].idx < idx) ++k;
                // At one place with located stations whose feet lie beyond its own along the
                // line (orderLine's tie keys), a located one goes before the first of them.
                if (std::isfinite(e.tieKey))
                    for (size_t q = 0; q < k; ++q)
                        if (entries[q].place == e.place && std::isfinite(entries[q].tieKey) &&
                            entries[q].tieKey > e.tieKey) {
                            k = q;
                            break;
                        }
            } else {
                k = entries.size();
                for (size_t q = 0; q < entries.size(); ++q)
                    if (entries[q].idx > idx) {
                        k = q;
                        break;
                    }
            }
            entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(k), e);
            joined.insert(joined.begin() + static_cast<std::ptrdiff_t>(k), !HasLinePosition(e.place));
        }
        line.stations.clear();
        line.values.clear();
        line.sources.clear();
        std::vector<complex> locations;
        for (const Entry& e : entries) {
            const p3& st = plan.stations[static_cast<size_t>(e.idx)];
            line.stations.push_back(e.idx);
            line.values.push_back(e.value);
            line.sources.push_back(e.source);
            locations.push_back({st.x, st.y});
        }
        // The order along the line and the derived chainages, each between the stations it
        // stands between there.
        line.points = polyline;
        orderLine(line, locations, spread, firstLocatedY(plan.stations));
        for (size_t j = 0; j < line.stations.size(); ++j)
            plan.stations[static_cast<size_t>(line.stations[j])].chainage = line.values[j];
        // The stations taken off now: where they stood, for a station put back.
        const auto& now = line.stations;
        std::vector<bool> onNow(plan.stations.size(), false);
        for (int32_t idx : now)
            if (idx >= 0 && static_cast<size_t>(idx) < onNow.size()) onNow[static_cast<size_t>(idx)] = true;
        std::erase_if(plan.takenOff, [&](const SurveyPlan::TakenOff& t) {
            return t.line == N && t.station >= 0 && static_cast<size_t>(t.station) < onNow.size() &&
                   onNow[static_cast<size_t>(t.station)];
        });
        SurveyPlan::StationList heldList, leftList;  // made once, for the first station taken off
        for (int32_t idx : heldBefore) {
            const bool station = idx >= 0 && static_cast<size_t>(idx) < plan.stations.size();
            if (station && !flagged(idx) && leaving[static_cast<size_t>(idx)].held) {
                if (!heldList) {
                    heldList = std::make_shared<const std::vector<int32_t>>(heldBefore);
                    leftList = std::make_shared<const std::vector<int32_t>>(now);
                }
                SurveyPlan::TakenOff t{N, idx, heldList, leftList};
                t.source = leaving[static_cast<size_t>(idx)].source;
                t.value = leaving[static_cast<size_t>(idx)].value;
                leaving[static_cast<size_t>(idx)].held = false;  // listed twice: one record
                plan.takenOff.push_back(std::move(t));
            }
        }
        // The stations not flagged have no foot point on this line.
        for (p3& st : plan.stations) {
            if (st.onLine) continue;
            st.projX = NoValueMarker;
            st.chainage = 0.0;
        }
    } else {
        line.stations.clear();
        line.values.clear();
        line.sources.clear();
    }
    line.points = polyline;
}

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
            const size_t n = line.stations.size();
            line.values.resize(n, NoValueMarker);
            std::vector<bool> located(n, false);
            std::vector<complex> at(n, complex{NoValueMarker, NoValueMarker});
            std::vector<PositionSource> sources(n);
            for (size_t j = 0; j < n; ++j) {
                const int32_t idx = line.stations[j];
                if (idx >= 0 && static_cast<size_t>(idx) < plan.stations.size()) {
                    const p3& st = plan.stations[static_cast<size_t>(idx)];
                    located[j] = HasPlanLocation(st.x, st.y);
                    at[j] = {st.x, st.y};
                }
                sources[j] = LineEntrySource(line, j, located[j]);
            }
            line.sources = std::move(sources);
            auto given = [&](size_t j) {
                return line.sources[j] == PositionSource::Given && HasLinePosition(line.values[j]);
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
                if (given(j)) inOrder[j] = oldBounds[j].first <= line.values[j] && line.values[j] <= oldBounds[j].second;
            // A chainage measured from the other end is rounded: inverting back gives each one
            // exactly as it was before (remembered per line while its vertices are those left by
            // the last inversion).
            if (plan.mirrored.size() < plan.lines.size()) plan.mirrored.resize(plan.lines.size());
            SurveyPlan::MirroredLine& memo = plan.mirrored[static_cast<size_t>(v - 1)];
            std::unordered_map<int32_t, SurveyPlan::MirroredPlace> remembered;
            if (memo.points == before)
                for (const SurveyPlan::MirroredPlace& m : memo.places) remembered.emplace(m.station, m);
            SurveyPlan::MirroredLine next;
            next.points = polyline;
            std::vector<size_t> recorded;  // the entry of each place of next, in the reversed list
            for (size_t j = 0; j < n; ++j) {
                if (!given(j)) continue;
                const double c = line.values[j];
                double mirrored = WithinDoubles(length - c);
                const auto m = remembered.find(line.stations[j]);
                if (m != remembered.end() && m->second.after == c) mirrored = m->second.before;
                line.values[j] = mirrored;
                next.places.push_back({line.stations[j], c, mirrored});
                recorded.push_back(n - 1 - j);
            }
            std::reverse(line.stations.begin(), line.stations.end());
            std::reverse(line.values.begin(), line.values.end());
            std::reverse(line.sources.begin(), line.sources.end());
            std::reverse(located.begin(), located.end());
            std::reverse(at.begin(), at.end());
            std::reverse(inOrder.begin(), inOrder.end());
            const std::vector<std::pair<double, double>> newBounds = bounds(projectedOn(trackOf(polyline)));
            for (size_t j = 0; j < n; ++j) {
                if (!inOrder[j]) continue;
                const auto [lo, hi] = newBounds[j];
                if (lo <= hi) line.values[j] = std::clamp(line.values[j], lo, hi);
            }
            for (size_t q = 0; q < next.places.size(); ++q) next.places[q].after = line.values[recorded[q]];
            memo = std::move(next);
            // A given chainage of a station taken off the line is measured from the other end as
            // well, so that it stands there when the station is put back (and exactly where it
            // stood once the line is inverted back).
            for (SurveyPlan::TakenOff& t : plan.takenOff) {
                if (t.line != v - 1 || t.source != PositionSource::Given || !HasLinePosition(t.value)) continue;
                double mirrored = WithinDoubles(length - t.value);
                if (HasLinePosition(t.afterInvert) && t.afterInvert == t.value) mirrored = t.beforeInvert;
                t.beforeInvert = t.value;
                t.afterInvert = mirrored;
                t.value = mirrored;
            }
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
