/*
 * Inverts the model of one station, or of a run of stations along the current line, in place.
 * InvertStationRange walks the line in its order, optionally pasting the copied model as the
 * start. It calls InvertStation, which restores invertFlags and records undo around
 * InvertStation1D. That routine keeps all iteration state in one InversionRun: each iteration
 * builds the Jacobian and normal matrix, searches a damping in log space and then a step length,
 * and keeps the best model. The global stopRequested is checked between steps, and RunningFlag
 * returns the interface to idle however the run ends.
 */
#include "modelling/stationinversion.h"

#include <algorithm>
#include <cmath>

#include "core/numerics/arrayops.h"
#include "core/project/boundarylines.h"
#include "core/settings/host.h"
#include "core/project/layeredit.h"
#include "core/project/lineorder.h"
#include "core/settings/messages.h"
#include "core/project/modelundo.h"
#include "core/project/project.h"
#include "core/settings/settings.h"
#include "core/project/startmodel.h"
#include "modelling/inversionstep.h"
#include "modelling/inversionvectors.h"
#include "modelling/layermerge.h"
#include "modelling/stationcompute.h"
#include "modelling/vesforward.h"

namespace quor {

namespace {

// Index of the station in the current line; the current station when it is not found there.
int32_t LineIndexOf(const StationData& station) {
    const StationArray& line = project.profile.lineStations;
    for (size_t i = 0; i < line.size(); ++i)
        if (&line[i] == &station) return static_cast<int32_t>(i);
    return project.currentStation;
}

// Ends every run, also one left by an exception: the station can be changed again, the button
// shows its first image and the main window takes input.
class RunningFlag {
public:
    RunningFlag() { inversionRunning = true; }
    ~RunningFlag() {
        inversionRunning = false;
        host().setInversionButtonImage(0);
        host().setMainWindowEnabled(true);
    }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;
};

int LayerCount(const StationData& st) { return static_cast<int>(st.depth.size()); }

}  // namespace

double GuidingBoundaryDepth(const StationData& station) {
    arofcomplexM points;
    if (!BoundaryGuidePoints(points)) return NoValueMarker;
    // Outside the span of the guide points there is no boundary to follow.
    if (points.front().re > station.linePos || points.back().re < station.linePos) return NoValueMarker;
    // The interpolated guide value at the station, less its elevation: 120 at an elevation of 20
    // gives 100.
    return InterpolateInPairs(points, station.linePos) - station.elevation;
}

InversionSummary InvertStation1D(StationData& station, PerKind<bool> kinds) {
    InversionSummary summary;
    RunningFlag running;
    ScopedResponseMemo memo;
    Host& h = host();

    InversionRun run;
    run.line = &project.profile.lineStations;
    run.station = &station;
    run.cur = LineIndexOf(station);
    run.halfWidth = lateralEnabled ? lateralWindow : 0;
    run.boundaryDepth = GuidingBoundaryDepth(station);
    for (size_t t = 0; t < 2; ++t)
        if (!station.hasDataKind[t]) kinds[t] = false;
    run.kinds = kinds;

    bool firstRun = true;
    for (;;) {
        // Descriptors, data items and vectors of this model.
        BuildInversionVectors(run);
        run.boundaryLayer = FindBoundaryLayer(run);
        // On a restart after merging, this also ends the run and skips the final misfit and view
        // refresh.
        if (run.items.empty() || run.params.empty()) return summary;
        summary.ran = true;
        run.m = BuildModelVector(run);
        run.m0 = run.m;
        run.best = run.m;
        run.mStart = run.m;
        run.mPrev = run.mStart;
        run.R = BuildRoughnessMatrix(run);
        EvaluateWindowResponses(run, true);
        // Only the first pass sets the start objective, so it stays that of the model before any
        // merge.
        if (firstRun) summary.startObjective = summary.bestObjective = InversionObjective(run);
        run.iteration = 0;
        run.alphaLocal = alpha;
        run.risingCount = 0;
        run.phiBest = std::numeric_limits<double>::infinity();

        for (;;) {
            ++run.iteration;
            if (stopRequested) break;
            UpdateReferenceModel(run);
            run.J = BuildInversionJacobian(run);
            // The focused style rebuilds the roughness matrix every iteration; the other styles
            // keep the one built for this model.
            if (inversionstyle == 2) run.R = BuildRoughnessMatrix(run);
            run.A = BuildNormalMatrix(run);
            run.g = BuildDataGradient(run);
            run.gr = RegularisationGradient(run);
            if (stopRequested) break;
            if (run.iteration == 1) {
                InitialDampingRange(run, run.lo, run.hi);
                run.lambda = (run.lo + run.hi) / 2;
                // The best objective starts at that of the start model, so a step is kept as best
                // only when it improves on it.
                run.phiPrev = run.phiBest = InversionObjective(run);
            }
            run.mPrev = run.m;
            run.A0 = run.A;
            run.mIter = run.m;
            if (referenceModelMode == 1) run.m0 = run.mStart;
            if (referenceModelMode == 2) run.m0 = run.mPrev;

            // The damping is searched between the logs of lo and hi, with 15 on the first
            // iteration and 8 after. The next search brackets the result: lambda = 2 gives 0.1 to
            // 6.
            const double lnLambda = SearchDamping(run, run.iteration == 1 ? 15 : 8, std::log(run.lo), std::log(run.hi));
            run.lambda = std::exp(lnLambda);
            run.lo = 0.05 * run.lambda;
            run.hi = 3 * run.lambda;

            run.phiNew = SearchStepLength(run);
            if (stopRequested) break;
            ++summary.iterations;
            // Keeps the low seven bits of the button image and flips bit 0, so each iteration
            // changes the image.
            h.setInversionButtonImage((h.inversionButtonImage() & 127) ^ 1);
            if (stopRequested) break;

            // Percent change against the larger objective: 10 to 12 gives 100 * 2 / 12, about
            // 16.7. Consecutive iterations above redlevel are counted, and 15 of them end the
            // loop.
            const double q = 100 * (run.phiNew - run.phiPrev) / std::max(run.phiNew, run.phiPrev);
            run.risingCount = q > redlevel ? run.risingCount + 1 : 0;
            run.phiPrev = run.phiNew;

            h.processMessages();
            ComputeStationMisfit(station);

            if (run.phiNew < run.phiBest) {
                run.phiBest = run.phiNew;
                run.best = run.m;
                // Brings the station's depths and thicknesses back in line with each other after
                // the step.
                if (thicknessMode)
                    DepthsFromThicknesses(station);
                else
                    ThicknessesFromDepths(station);
                if (inversionRefreshViews) h.updateStationViews(run.cur, StationViewUpdate{true, false, false, false});
            }
            // Robust reweighting starts with the third iteration.
            if (run.iteration > 2 && RobustWeights) ReweightRobust(run);
            if (run.iteration == maxiter || run.risingCount == 15) break;
            // The fit has reached the field RMS value of the setup: the data say no more.
            if (MinRelerr > 0 && !IsMissing(station.misfit) && station.misfit <= MinRelerr) break;
        }

        // The best model found, with its response.
        ApplyModelVector(run, run.best);
        // Depths follow the applied thicknesses before the final response, MT included, and the
        // misfit are computed.
        DepthsFromThicknesses(station);
        ComputeStation(station, true, true);
        if (std::isfinite(run.phiBest)) summary.bestObjective = run.phiBest;
        firstRun = false;

        // Blocks of similar layers left by the focused style become single layers, and the
        // merged model is fitted again.
        if (inversionstyle == 2 && h.layersMinimize()) {
            const int layers = LayerCount(station);
            MergeSimilarLayers(station, 0, es);
            h.updateStationViews(run.cur, StationViewUpdate{true, true, true, true});
            // Merging only joins layers, so a restart happens only when the count fell, and each
            // restart has fewer layers than the one before.
            if (LayerCount(station) != layers && !stopRequested) {
                ++summary.restarts;
                continue;
            }
        }
        break;
    }

    ComputeStationMisfit(station);
    if (inversionRefreshViews) h.updateStationViews(run.cur, StationViewUpdate{true, false, true, true});
    return summary;
}

InversionSummary InvertStation(StationData& station) {
    stopRequested = false;
    // The flags are restored after the run, also when an exception passes through; undo is
    // recorded only after a normal end.
    const SettingsBool3 flags = invertFlags;
    InversionSummary summary;
    try {
        // Kind 0 is always requested and kind 1 only with its flag; InvertStation1D still drops
        // kinds without data.
        summary = InvertStation1D(station, PerKind<bool>{true, invertFlags[1]});
    } catch (...) {
        invertFlags = flags;
        throw;
    }
    invertFlags = flags;
    PushUndo(project.undoRecord);
    return summary;
}

void InvertStationRange(int first, int last) {
    stopRequested = false;
    const int32_t savedStyle = profinversionstyle;
    // A single station runs without pasting or copying models, and the style is restored on every
    // exit.
    if (first == last) profinversionstyle = 0;
    Host& h = host();
    // The current model is copied first, so a pasting style starts the first station from it.
    ModelEditCommand(CmdCopyModel, false);
    // The run goes along the line, from station to station in their order along it.
    // The order is taken once: a run changes models, not positions.
    const LineOrder order(project.profile.lineStations);
    const auto place = [&](int i) { return order.place(i) >= 0 ? order.place(i) : i; };
    // The station after i along the run; -1 past either end of the line.
    const auto next = [&](int i, int step) { return order.step(i, step); };
    // Direction and count follow place along the line: places 3 and 7 give step 1 and 5 stations.
    const int s = place(first) < place(last) ? 1 : -1;
    int count = std::abs(place(last) - place(first)) + 1;
    int f = first;
    try {
        while (count > 0) {
            if (stopRequested) break;
            StationArray& line = project.profile.lineStations;
            // The current station is the one inverted, and gotoStation moves it along. f follows
            // the same walk by index to tell when last is reached.
            const int cs = project.currentStation;
            if (cs < 0 || static_cast<size_t>(cs) >= line.size()) break;
            if (profinversionstyle != 0) ModelEditCommand(CmdPasteModel, false);
            InvertStation(line[static_cast<size_t>(cs)]);
            if (stopRequested) break;
            // Before the last station, a misfit above eps_Alarm asks whether to go on, and cancel
            // ends the run.
            if (f != last && line[static_cast<size_t>(cs)].misfit > eps_Alarm && !h.askOkCancel(MessageText(75)))
                break;
            // Style 2 hands each result on as the next start. With any other nonzero style, every
            // station starts from the model copied before the run.
            if (profinversionstyle == 2) ModelEditCommand(CmdCopyModel, false);
            if (first != last && f != last) h.gotoStation(next(project.currentStation, s), false);
            f = next(f, s);
            --count;
        }
    } catch (...) {
        if (first == last) profinversionstyle = savedStyle;
        h.setInversionButtonImage(0);
        throw;
    }
    if (first == last) profinversionstyle = savedStyle;
    h.setInversionButtonImage(0);
}

}  // namespace quor
