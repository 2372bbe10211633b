#include "core/project/linegeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/files/nativefile.h"
#include "core/numerics/planscale.h"

namespace quor {

SurveyPlan surveyPlan;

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
    if (PlanPointsHuge({A, B, P})) return FootOnLineOfAnySize(P, A, B).along;
    const complex d = minus(B, A);
    const double len = length(d);
    if (len == 0.0) return 0.0;
    const complex p = minus(P, A);
    return (p.re * d.re + p.im * d.im) / len;
}

// Projects plan station i onto polyline V (project line N): the foot point on the nearest
// segment that holds one, else the nearest vertex. A segment that holds the foot point wins over
// one that misses whatever its distance (a station 1e200 off the line is still beside it), and
// the nearest vertex is taken however far it is: for distances below 1e98 that is the comparison
// with the markers 1e99 (a miss) and 1e100 (the start).
void projectStation(p3& st, const arofcomplexM& V, int N, int i) {
    const size_t k = V.size();
    double chain = 0.0;
    bool held = false;  // some segment held the foot point
    for (size_t m = 0; m + 1 < k; ++m) {
        const bool openEnd = m == 0 || m == k - 2;
        const SegmentDistance r =
            StationLineDistance(V[m], V[m + 1], {st.x, st.y}, static_cast<int>(m), openEnd, k == 2);
        const bool better = r.held ? !held || r.distance < st.lineDistance : !held && r.distance < st.lineDistance;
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
            if (m == 0 || d < st.lineDistance) {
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
    double step = last > first ? (positions[last] - positions[first]) / static_cast<double>(last - first) : 0.0;
    if (step == 0.0 || !std::isfinite(step)) step = 1.0;
    const double before = stepWithinDoubles(positions[first], -step, first);
    for (size_t i = 0; i < first; ++i) positions[i] = positions[first] + before * static_cast<double>(first - i);
    const double after = stepWithinDoubles(positions[last], step, positions.size() - 1 - last);
    for (size_t i = last + 1; i < positions.size(); ++i)
        positions[i] = positions[last] + after * static_cast<double>(i - last);
    for (size_t k = 0; k + 1 < known.size(); ++k) {
        const size_t a = known[k], b = known[k + 1];
        // Weighted, not through the difference, which overflows for ends near the largest double.
        for (size_t i = a + 1; i < b; ++i) {
            const double t = static_cast<double>(i - a) / static_cast<double>(b - a);
            positions[i] = positions[a] * (1.0 - t) + positions[b] * t;
        }
    }
}

std::vector<size_t> OrderLineEntries(arofdoubleM& positions, const std::vector<bool>& derived) {
    const size_t n = positions.size();
    auto isDerived = [&](size_t j) { return (j < derived.size() && derived[j]) || !HasLinePosition(positions[j]); };
    // The entries before the first one with a position, then each entry with a position followed
    // by the derived entries that came after it.
    std::vector<size_t> leading;
    struct Group {
        double position;
        std::vector<size_t> entries;
    };
    std::vector<Group> groups;
    // A list that runs falling (its first position above its last) is read from its end, so that
    // a derived entry keeps its neighbours whichever way the line is listed.
    std::vector<size_t> known;
    for (size_t j = 0; j < n; ++j)
        if (!isDerived(j)) known.push_back(j);
    const bool falling = !known.empty() && positions[known.front()] > positions[known.back()];
    for (size_t k = 0; k < n; ++k) {
        const size_t j = falling ? n - 1 - k : k;
        if (!isDerived(j)) groups.push_back({positions[j], {j}});
        else if (groups.empty()) leading.push_back(j);
        else groups.back().entries.push_back(j);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.position < b.position; });
    std::vector<size_t> order = leading;
    for (const Group& g : groups) order.insert(order.end(), g.entries.begin(), g.entries.end());
    arofdoubleM placed(n);
    for (size_t k = 0; k < n; ++k) placed[k] = isDerived(order[k]) ? NoValueMarker : positions[order[k]];
    PlaceStationsInOrder(placed);
    positions = std::move(placed);
    return order;
}

void DeriveLinePositions(arofdoubleM& positions, const std::vector<bool>& derived) {
    arofdoubleM ordered = positions;
    const std::vector<size_t> order = OrderLineEntries(ordered, derived);
    for (size_t k = 0; k < order.size(); ++k) positions[order[k]] = ordered[k];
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
    for (size_t i = 0; i < plan.stations.size(); ++i) {
        p3& st = plan.stations[i];
        st.projX = NoValueMarker;
        st.chainage = 0.0;
        if (!st.onLine) continue;
        st.lineDistance = kStart;
        if (N < 0 || static_cast<size_t>(N) >= plan.lines.size()) return;
        if (!HasPlanLocation(st.x, st.y)) continue;
        projectStation(st, plan.lines[static_cast<size_t>(N)], N, static_cast<int>(i));
    }
}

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
    const arofintM heldStations = line.stations;
    const arofdoubleM heldValues = line.values;
    line.stations.clear();
    line.values.clear();
    const arofcomplexM polyline = static_cast<size_t>(N) < plan.lines.size() ? plan.lines[static_cast<size_t>(N)]
                                                                               : arofcomplexM{};
    if (!polyline.empty()) {
        auto flagged = [&](int32_t idx) {
            return idx >= 0 && static_cast<size_t>(idx) < plan.stations.size() && plan.stations[static_cast<size_t>(idx)].onLine;
        };
        auto locatedAt = [&](int32_t idx) {
            const p3& st = plan.stations[static_cast<size_t>(idx)];
            return HasPlanLocation(st.x, st.y);
        };
        // A station without a location that the line held keeps its place: after the located
        // station it followed there (-1: before every located one), with the chainage it had.
        std::vector<int32_t> heldAfter(plan.stations.size(), -2);
        std::vector<double> heldValue(plan.stations.size(), NoValueMarker);
        int32_t lastLocated = -1;
        for (size_t j = 0; j < heldStations.size(); ++j) {
            const int32_t idx = heldStations[j];
            if (!flagged(idx)) continue;
            if (locatedAt(idx)) {
                lastLocated = idx;
                continue;
            }
            if (heldAfter[static_cast<size_t>(idx)] != -2) continue;  // listed twice
            heldAfter[static_cast<size_t>(idx)] = lastLocated;
            if (j < heldValues.size()) heldValue[static_cast<size_t>(idx)] = heldValues[j];
        }
        auto appendHeldAfter = [&](int32_t anchor) {
            for (int32_t idx : heldStations)
                if (flagged(idx) && !locatedAt(idx) && heldAfter[static_cast<size_t>(idx)] == anchor &&
                    std::find(line.stations.begin(), line.stations.end(), idx) == line.stations.end())
                    line.stations.push_back(idx);
        };
        appendHeldAfter(-1);
        for (size_t i = 0; i < plan.stations.size(); ++i) {
            const int32_t idx = static_cast<int32_t>(i);
            if (!flagged(idx)) continue;
            if (locatedAt(idx)) {
                line.stations.push_back(idx);
                appendHeldAfter(idx);
            } else if (heldAfter[i] == -2) {
                line.stations.push_back(idx);  // new to the line
            }
        }

        std::vector<bool> derived(line.stations.size(), false);
        bool anyDerived = false;
        for (size_t j = 0; j < line.stations.size(); ++j) {
            p3& st = plan.stations[static_cast<size_t>(line.stations[j])];
            st.projX = NoValueMarker;
            st.chainage = 0.0;
            st.lineDistance = kStart;
            if (HasPlanLocation(st.x, st.y)) {
                projectStation(st, polyline, N, line.stations[j]);
                line.values.push_back(st.chainage);
                st.positionDerived = false;
                continue;
            }
            // Given (by a file) and held by this line: kept. Otherwise derived.
            const double held = heldValue[static_cast<size_t>(line.stations[j])];
            const bool given = !st.positionDerived && HasLinePosition(held);
            line.values.push_back(given ? held : NoValueMarker);
            derived[j] = !given;
            if (!given) st.positionDerived = true;
            anyDerived = anyDerived || !given;
        }
        // Derived as the line's selection derives them, the line's order left as it is.
        if (anyDerived) DeriveLinePositions(line.values, derived);
        for (size_t j = 0; j < line.stations.size(); ++j)
            plan.stations[static_cast<size_t>(line.stations[j])].chainage = line.values[j];
        // The stations not flagged have no foot point on this line.
        for (p3& st : plan.stations) {
            if (st.onLine) continue;
            st.projX = NoValueMarker;
            st.chainage = 0.0;
        }
    }
    line.points = polyline;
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
