#include "core/project/lines.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/settings/host.h"
#include "core/project/linegeometry.h"
#include "core/project/modelundo.h"
#include "core/project/planpairs.h"
#include "core/project/startmodel.h"
#include "core/files/nativefile.h"
#include "core/numerics/numtext.h"
#include "core/numerics/parallel.h"
#include "core/settings/settings.h"

namespace quor {

namespace {

// -1 empty, 0 one station, 1 more.
int sizeClass(const linedata& line) { return std::min(1, static_cast<int>(line.stations.size()) - 1); }

bool hasModel(const StationData& s) { return !s.depth.empty() || !s.thickness.empty(); }

// The line a project shows first: the first that lists a station of the project (a line whose
// stations were all dropped by the read cannot be shown); 0 when none does.
int firstLineWithStations(const ProfileData& p) {
    for (size_t n = 0; n < p.lines.size(); ++n)
        for (int32_t idx : p.lines[n].stations)
            if (idx >= 0 && static_cast<size_t>(idx) < p.stations.size()) return static_cast<int>(n);
    return 0;
}

// Plan records of stations, every one flagged on the line. With ownGiven a station whose file gave
// it a position carries it (p3.givenPosition) to the line it joins, where it is given when the
// station has no location; with onlyAwaiting only the stations of the read being prepared do.
ar3 planRecords(const StationArray& stations, bool ownGiven = false, bool onlyAwaiting = false) {
    ar3 out;
    out.reserve(stations.size());
    for (size_t i = 0; i < stations.size(); ++i) {
        const StationData& s = stations[i];
        p3 r;
        r.name = s.name;
        r.x = s.x, r.y = s.y, r.z = s.z;
        r.stationIndex = static_cast<int32_t>(i);
        r.onLine = true;
        if (ownGiven && (!onlyAwaiting || s.awaitingPreparation) && !s.ownPositionDerived && HasLinePosition(s.linePos))
            r.givenPosition = s.linePos;
        out.push_back(r);
    }
    return out;
}

void takeBackPlanRecord(StationData& s, const p3& r) {
    s.x = r.x, s.y = r.y, s.z = r.z;
    s.name = r.name;
}

bool located(const StationData& s) { return HasPlanLocation(s.x, s.y); }

// Two stations within 1e-7 of each other in X and Y, or two without a location: either way the
// plan cannot tell them apart, and the user is asked for their coordinates.
bool sharedPlanPosition(const ar3& records) {
    std::vector<double> x, y;
    x.reserve(records.size()), y.reserve(records.size());
    for (const p3& r : records) x.push_back(r.x), y.push_back(r.y);
    return PlanPositionShared(x, y);
}

// Removes spacing j from the spacing table and from every station's data.
void removeSpacing(ProfileData& p, size_t j) {
    for (auto* a : {&p.sp, &p.mn, &p.ax, &p.bx, &p.mx, &p.nx, &p.ay, &p.by, &p.my, &p.ny})
        if (j < a->size()) a->erase(a->begin() + static_cast<std::ptrdiff_t>(j));
    for (StationData& s : p.lineStations) {
        for (int k = 0; k < 2; ++k)
            for (auto* mat : {&s.observed[k], &s.computed[k], &s.weights[k]})
                for (auto& curve : *mat)
                    if (j < curve.size()) curve.erase(curve.begin() + static_cast<std::ptrdiff_t>(j));
        if (j < s.spacings.size()) s.spacings.erase(s.spacings.begin() + static_cast<std::ptrdiff_t>(j));
    }
}

// The plan's polylines := the project lines' vertices; line `row` becomes the active one.
void linesOntoPlan(SurveyPlan& plan, const ProfileData& p, int row) {
    plan.lines.clear();
    for (const linedata& line : p.lines) plan.lines.push_back(line.points);
    SetActiveLine(plan, p, row);
}

// The lines dialog over the plan; true on OK. Closed any other way it changes no line: the
// project gets `kept` back and the plan their polylines, whatever was drawn, removed or
// assigned meanwhile (the stations' coordinates stay as the dialog left them), and the records of
// the chainages an "Invert line " mirrored and of the stations taken off a line with the lines as
// they stand with them back (for a station put back) are the ones that went with those lines.
bool linesDialogKeeping(SurveyPlan& plan, ProfileData& p, alinedata kept) {
    std::vector<SurveyPlan::MirroredLine> mirrored = plan.mirrored;
    std::vector<SurveyPlan::TakenOff> takenOff = plan.takenOff;
    std::vector<SurveyPlan::WholeLine> wholeLines = plan.wholeLines;
    if (host().showLinesDialog(plan, p)) return true;
    p.lines = std::move(kept);
    plan.mirrored = std::move(mirrored);
    plan.takenOff = std::move(takenOff);
    plan.wholeLines = std::move(wholeLines);
    linesOntoPlan(plan, p, std::min(std::max(p.currentLine, 0), static_cast<int>(p.lines.size()) - 1));
    return false;
}

}  // namespace

void StoreLineStations(ProfileData& p) {
    if (p.lines.empty() || p.lineStations.sharesWith(p.stations)) return;
    // Each station of the line into its place among all stations; of two with one place the
    // later, as one after the other would leave it. A long line's stations are copied in chunks
    // on several threads, each place by one.
    const size_t total = p.stations.size();
    std::vector<int32_t> from(total, -1);
    for (size_t i = 0; i < p.lineStations.size(); ++i) {
        const int32_t at = p.lineStations[i].lineIndex;
        if (at >= 0 && static_cast<size_t>(at) < total) from[static_cast<size_t>(at)] = static_cast<int32_t>(i);
    }
    constexpr size_t kChunk = 1024;
    ForEachChunk(static_cast<int>((total + kChunk - 1) / kChunk), [&](int c) {
        const size_t first = static_cast<size_t>(c) * kChunk, last = std::min(total, first + kChunk);
        for (size_t k = first; k < last; ++k)
            if (from[k] >= 0) p.stations[k] = p.lineStations[static_cast<size_t>(from[k])];
    });
}

void StoreLineStations() { StoreLineStations(project.profile); }

void PlaceStationsWithoutPosition(StationArray& stations, const alinedata& lines, bool onlyAwaiting) {
    auto& w = stations.items();
    // A station a line lists takes its position from that line (PlaceLines).
    std::vector<bool> listed(w.size(), false);
    for (const linedata& line : lines)
        for (int32_t idx : line.stations)
            if (idx >= 0 && static_cast<size_t>(idx) < w.size()) listed[static_cast<size_t>(idx)] = true;
    std::vector<bool> derived(w.size(), false);
    bool any = false;
    for (size_t i = 0; i < w.size(); ++i) {
        StationData& s = w[i];
        if (!HasLinePosition(s.linePos)) s.ownPositionDerived = true;
        derived[i] = !listed[i] && s.ownPositionDerived && (!onlyAwaiting || s.awaitingPreparation);
        any = any || derived[i];
    }
    if (!any) return;
    // The others stand where they are; one without a position (not yet placed) is no neighbour.
    arofdoubleM positions(w.size());
    for (size_t i = 0; i < w.size(); ++i) positions[i] = derived[i] || HasLinePosition(w[i].linePos) ? w[i].linePos : NoValueMarker;
    std::vector<bool> marks(w.size());
    for (size_t i = 0; i < w.size(); ++i) marks[i] = derived[i];
    DeriveLinePositions(positions, marks);
    for (size_t i = 0; i < w.size(); ++i)
        if (derived[i]) w[i].linePos = positions[i];
}

void OrderStationsWithoutLines(StationArray& stations) {
    auto& w = stations.items();
    arofdoubleM positions(w.size());
    std::vector<bool> derived(w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        derived[i] = w[i].ownPositionDerived || !HasLinePosition(w[i].linePos);
        positions[i] = derived[i] ? NoValueMarker : w[i].linePos;
    }
    const std::vector<size_t> order = OrderLineEntries(positions, derived);
    std::vector<StationData> sorted;
    sorted.reserve(w.size());
    for (size_t k = 0; k < order.size(); ++k) {
        sorted.push_back(std::move(w[order[k]]));
        if (derived[order[k]]) sorted.back().linePos = positions[k];
    }
    w = std::move(sorted);
}

bool HasPlanSpread(const StationArray& stations) {
    const StationData* first = nullptr;
    for (const StationData& s : stations) {
        if (!located(s)) continue;
        if (first == nullptr) first = &s;
        else if (s.y != first->y || s.y != 0.0) return true;
    }
    return false;
}

void SelectLine(po& state, int lineNo, bool refresh) {
    ProfileData& p = state.profile;
    if (p.lines.empty()) return;
    if (lineNo < 0 || static_cast<size_t>(lineNo) >= p.lines.size()) return;
    const int oldClass = p.currentLine >= 0 && static_cast<size_t>(p.currentLine) < p.lines.size()
                             ? sizeClass(p.lines[static_cast<size_t>(p.currentLine)])
                             : -1;
    linedata& line = p.lines[static_cast<size_t>(lineNo)];
    // Entries that name no station (or have no chainage) cannot be shown: they leave the line.
    for (size_t j = line.stations.size(); j-- > 0;) {
        const int32_t idx = line.stations[j];
        if (idx < 0 || static_cast<size_t>(idx) >= p.stations.size() || j >= line.values.size()) EraseLineEntry(line, j);
    }
    line.values.resize(line.stations.size());
    const int newClass = sizeClass(line);
    if (line.stations.empty()) return;

    p.currentLine = lineNo;
    p.lineStations = StationArray();
    ProjectStationsOnLine(surveyPlan, lineNo);
    // Positions along the line: the chainages with a plan spread, else X. Every line is put in its
    // order along the line and its derived places are worked out, so that every view and export
    // of any line sees them as this one shows its own; the located and given ones stand as they
    // are.
    const arofdoubleM positions = PlaceLines(p.lines, p.stations, lineNo);
    // The copies are made in chunks on several threads (a copy of a station is many small
    // arrays), each chunk into its own places.
    const size_t n = line.stations.size();
    auto& w = p.lineStations.items();
    w.resize(n);
    constexpr size_t kStationChunk = 256;
    ForEachChunk(static_cast<int>((n + kStationChunk - 1) / kStationChunk), [&](int c) {
        const size_t from = static_cast<size_t>(c) * kStationChunk, to = std::min(n, from + kStationChunk);
        for (size_t j = from; j < to; ++j) {
            StationData& s = w[j];
            s = p.stations[static_cast<size_t>(line.stations[j])];
            s.linePos = positions[j];
            s.lineIndex = line.stations[j];
        }
    });
    // PlaceLines has put the line's lists in the order along the line: the working stations
    // follow it.
    p.minZ = 1e10;
    p.maxZ = -1e10;
    for (const StationData& s : w) {
        p.minZ = std::min(p.minZ, s.z);
        p.maxZ = std::max(p.maxZ, s.z);
    }
    lineTopElevation = p.maxZ;
    for (StationData& s : w) {
        s.elevation = p.maxZ - s.z;
        if (hasModel(s)) DepthsFromThicknesses(s);
    }
    if (state.currentStation >= static_cast<int32_t>(w.size())) state.currentStation = 0;
    if (refresh) {
        // A line of the same class goes to the views of the layout shown; otherwise (or
        // without a layout) the layout is built anew.
        if (oldClass != newClass || !host().attachViewsToProfile(state)) host().createLayout(ProgramStyle);
    }
}

void SelectLine(int line, bool refresh) { SelectLine(project, line, refresh); }

void RebuildLineList(po& state, bool refresh) {
    ProfileData& p = state.profile;
    // The working stations become the array of all stations, moved there: a copy of tens of
    // thousands of stations is a large part of an open. The working array is the project's own
    // (an open reads into arrays of its own, and the views are attached to the project's arrays
    // after it), and SelectLine gives the project a new one.
    p.stations = std::move(p.lineStations);
    host().showLineSelector(false);
    if (p.lines.empty()) {
        p.lineStations.shareWith(p.stations);
        return;
    }
    // The selector names the line shown: the first with stations.
    const int first = firstLineWithStations(p);
    host().setLineSelector(static_cast<int>(p.lines.size()), first);
    host().showLineSelector(true);
    ResetUndo(state.undoRecord);
    SelectLine(state, first, refresh);
}

void BuildPlanPositions(ProfileData& p) {
    SurveyPlan& plan = surveyPlan;
    p.currentLine = 0;
    const bool adding = !newProjectFlag;
    // The stations taken off a line of the project before are no stations of a new one.
    if (!adding) plan.takenOff.clear(), plan.wholeLines.clear();
    if (!p.lines.empty() && !adding) return;

    auto& w = p.lineStations.items();
    // A station without a location that its file gave a position takes it to the line it joins:
    // every station of a project without lines, only the added ones of a project with lines.
    plan.stations = planRecords(p.lineStations, true, !p.lines.empty());
    if (plan.stations.size() >= 2 && sharedPlanPosition(plan.stations)) host().editStationLocations(plan);
    for (size_t i = 0; i < w.size() && i < plan.stations.size(); ++i) takeBackPlanRecord(w[i], plan.stations[i]);

    bool spread = HasPlanSpread(p.lineStations);

    // Stations the locations dialog took off the plan leave the project (their line entries too).
    for (size_t i = std::min(w.size(), plan.stations.size()); i-- > 0;) {
        if (plan.stations[i].onLine) continue;
        w.erase(w.begin() + static_cast<std::ptrdiff_t>(i));
        plan.stations.erase(plan.stations.begin() + static_cast<std::ptrdiff_t>(i));
        ForgetPlanStation(plan, static_cast<int32_t>(i));
        for (linedata& line : p.lines) {
            for (size_t j = line.stations.size(); j-- > 0;) {
                if (line.stations[j] == static_cast<int32_t>(i)) {
                    EraseLineEntry(line, j);
                } else if (line.stations[j] > static_cast<int32_t>(i)) {
                    --line.stations[j];
                }
            }
        }
    }

    // The two farthest stations (the first pair in index order at the largest distance: a later
    // pair wins only when strictly farther); a station without a location is no end of the line.
    std::vector<double> xs, ys;
    xs.reserve(w.size()), ys.reserve(w.size());
    for (const StationData& s : w) xs.push_back(s.x), ys.push_back(s.y);
    const auto ends = FarthestPlanPair(xs, ys);
    if (!ends) return;
    const size_t a = ends->first, b = ends->second;

    double spMin = 1e20, spMax = -1e20;
    for (double s : p.sp) spMin = std::min(spMin, s), spMax = std::max(spMax, s);
    const std::string minText = FloatToTextDigits(2, true, spMin);
    const std::string maxText = FloatToTextDigits(2, true, spMax);
    plan.rangeMinText = minText;
    plan.rangeMaxText = maxText;

    if (p.lines.empty()) {
        const arofcomplexM ends{{w[a].x, w[a].y}, {w[b].x, w[b].y}};
        plan.lines = {ends};
        p.lines.assign(1, linedata{});
        p.lines[0].points = ends;
        plan.activeLine = 1;
        plan.activeLineMax = 1;
        spread = false;
        for (size_t i = 0; i < w.size(); ++i)
            if (located(w[i]) && w[i].y != w[a].y) spread = true;
    } else {
        plan.lines.clear();
        for (const linedata& line : p.lines) plan.lines.push_back(line.points);
        SetActiveLine(plan, p, std::min(std::max(p.currentLine, 0), static_cast<int>(p.lines.size()) - 1));
    }
    ResetPlanView(plan, p, false);

    // A dialog closed without OK leaves the lines as prepared here, as if it had not been needed.
    if (spread || adding) linesDialogKeeping(plan, p, p.lines);
    else AssignStationsToLine(plan, p, false);

    for (size_t i = 0; i < w.size() && i < plan.stations.size(); ++i) takeBackPlanRecord(w[i], plan.stations[i]);
    // Each station's position along its line, as selecting that line sets it (the active line
    // first): the plan's chainage is along the active line only, so a station of another line
    // would otherwise lose its position until its line is shown again. A station on no line keeps
    // its own.
    PlaceLines(p.lines, p.lineStations, plan.activeLine - 1);

    if (plan.rangeMinText != minText || plan.rangeMaxText != maxText) {
        double lo = TextToFloatChecked(plan.rangeMinText, false, 0.0, 0.0);
        double hi = TextToFloatChecked(plan.rangeMaxText, false, 0.0, 0.0);
        if (lo == NoValueMarker || hi == NoValueMarker) lo = 0.0, hi = 1000000.0;
        for (size_t j = p.sp.size(); j-- > 0;)
            if (p.sp[j] < lo || p.sp[j] > hi) removeSpacing(p, j);
    }
}

void SetLines(po& state) {
    ProfileData& p = state.profile;
    if (p.lines.empty()) return;
    StoreLineStations(p);
    SurveyPlan& plan = surveyPlan;
    plan.stations = planRecords(p.stations);
    // A station on no line keeps the position its own file gave it: ticked onto a line without a
    // location, it is given there.
    std::vector<bool> listed(p.stations.size(), false);
    for (const linedata& line : p.lines)
        for (int32_t idx : line.stations)
            if (idx >= 0 && static_cast<size_t>(idx) < listed.size()) listed[static_cast<size_t>(idx)] = true;
    for (size_t i = 0; i < plan.stations.size() && i < p.stations.size(); ++i) {
        const StationData& s = p.stations[i];
        if (!listed[i] && !s.ownPositionDerived && HasLinePosition(s.linePos)) plan.stations[i].givenPosition = s.linePos;
    }
    linesOntoPlan(plan, p, std::max(p.currentLine, 0));
    host().showLineSelector(false);
    alinedata savedLines = p.lines;  // a cancelled dialog leaves the lines as they were
    ResetPlanView(plan, p, false);
    const bool ok = linesDialogKeeping(plan, p, std::move(savedLines));

    for (size_t i = 0; i < p.stations.size() && i < plan.stations.size(); ++i)
        takeBackPlanRecord(p.stations[i], plan.stations[i]);

    if (!ok) {
        host().showLineSelector(p.lines.size() > 1);
        return;
    }

    // The dialog may have left lines that name stations outside the project: those entries go.
    for (linedata& line : p.lines) {
        for (size_t j = line.stations.size(); j-- > 0;) {
            const int32_t idx = line.stations[j];
            if (idx < 0 || static_cast<size_t>(idx) >= p.stations.size()) EraseLineEntry(line, j);
        }
        line.values.resize(line.stations.size());
    }

    if (p.lines.empty()) {
        // Every line was deleted in the dialog: back to one array of all stations.
        host().showLineSelector(false);
        p.lineStations.shareWith(p.stations);
        ResetUndo(state.undoRecord);
        return;
    }
    // The selector names the line shown: the first with stations.
    const int shown = firstLineWithStations(p);
    host().setLineSelector(static_cast<int>(p.lines.size()), shown);
    host().showLineSelector(true);
    ResetUndo(state.undoRecord);
    p.currentLine = shown;
    const linedata& first = p.lines[static_cast<size_t>(shown)];
    if (first.stations.size() == p.lineStations.size() && !p.lineStations.sharesWith(p.stations))
        for (size_t i = 0; i < first.stations.size(); ++i)
            if (static_cast<size_t>(first.stations[i]) < plan.stations.size())
                takeBackPlanRecord(p.lineStations[i], plan.stations[static_cast<size_t>(first.stations[i])]);
    RefreshActiveLine(plan, p);
    SelectLine(state, shown, true);
}

}  // namespace quor
