// Station and profile inversion of synthetic data: 5 layers with chargeability, 30 log-spaced
// AB/2 from 1.5 to 1000 m (MN = AB/2 / 5), maxiter 50, a host without windows.
#include <benchmark/benchmark.h>

#include <cmath>

#include "station_model.h"
#include "core/project/forwardstate.h"
#include "core/settings/headless_host.h"
#include "core/project/modelundo.h"
#include "core/project/project.h"
#include "core/settings/settings.h"
#include "core/project/startmodel.h"
#include "modelling/stationcompute.h"
#include "modelling/stationinversion.h"
#include "modelling/vesforward.h"

namespace {

using namespace quor;

// Number of AB/2 values, and the length of every computed and weight curve that Station builds.
constexpr int kSpacings = 30;
// Not const, so that BM_InvertStationLong can run the same benchmark with another limit;
// PrepareProfile copies it into maxiter.
int MaxIter = 50;

void PrepareProfile() {
    ProfileData& p = project.profile;
    p = ProfileData();
    p.frequencies = {0, 0};
    // Example: i = 0 gives 1.5 m and i = 29 gives 1000 m, each step multiplying the previous
    // spacing by about 1.25.
    for (int i = 0; i < kSpacings; ++i) p.sp.push_back(1.5 * std::pow(1000.0 / 1.5, double(i) / (kSpacings - 1)));
    for (double s : p.sp) p.mn.push_back(s / 5);
    p.hasMn = true;
    for (auto* a : {&p.ax, &p.bx, &p.mx, &p.nx, &p.ay, &p.by, &p.my, &p.ny}) a->assign(kSpacings, 0.0);
    // Defaults are restored first; waterResistivity and maxiter are then set over them.
    RestoreDefaultSettings();
    waterResistivity = 0.0;
    maxiter = MaxIter;
    PrepareElectrodeGeometry(p);
}

using bench::SetModel;

// A station with the data of a 5-layer earth (scaled by f along a profile), starting from a
// uniform model.
StationData Station(double f) {
    StationData st;
    st.hasDataKind = {true, true};
    st.hasParamKind = {true, true};
    SetStationSpacings(st);
    // The true earth: f scales the first and third resistivities, the fourth chargeability, and
    // the first and last thicknesses.
    SetModel(st, {120 * f, 35, 400 * f, 15, 800}, {2, 8, 1, 12 * f, 3}, {3 * f, 12, 25, 60 * f});
    st.computed = {ararofdoubleM{arofdoubleM(kSpacings, 0.0)}, ararofdoubleM{arofdoubleM(kSpacings, 0.0)}};
    st.weights = {ararofdoubleM{arofdoubleM(kSpacings, 1.0)}, ararofdoubleM{arofdoubleM(kSpacings, 1.0)}};
    ComputeStation(st, false, false);
    // The true earth's response becomes the observed data, so that earth fits them exactly.
    st.observed = st.computed;
    // The start model the inversion works from: uniform resistivity 100 and chargeability 4.
    SetModel(st, {100, 100, 100, 100, 100}, {4, 4, 4, 4, 4}, {4, 10, 20, 50});
    ComputeStation(st, false, true);
    return st;
}

void BM_InvertStation(benchmark::State& state) {
    PrepareProfile();
    ScopedHeadlessHost headless;
    const StationData start = Station(1.0);
    InversionSummary r;
    for (auto _ : state) {
        // Restoring the start station, the current index and the undo record is kept out of the
        // timing, so each timed inversion starts from the uniform model, not from the previous
        // result.
        state.PauseTiming();
        project.profile.lineStations = StationArray(std::vector<StationData>{start});
        project.currentStation = 0;
        ResetUndo(project.undoRecord);
        state.ResumeTiming();
        r = InvertStation(project.profile.lineStations[0]);
    }
    // The counters come from the last iteration's inversion.
    state.counters["iterations"] = r.iterations;
    state.counters["misfit"] = project.profile.lineStations[0].misfit;
    state.counters["rhoMisfit"] = project.profile.lineStations[0].kindMisfit[0];
    state.counters["etaMisfit"] = project.profile.lineStations[0].kindMisfit[1];
}
BENCHMARK(BM_InvertStation)->Unit(benchmark::kMillisecond);

void BM_InvertProfile(benchmark::State& state) {
    PrepareProfile();
    ScopedHeadlessHost headless;
    headless->followGoto = true;
    std::vector<StationData> stations;
    // 100 stations with f from 1.0 to 1.495 in steps of 0.005, so neighbouring earths differ only
    // slightly.
    for (int i = 0; i < 100; ++i) stations.push_back(Station(1.0 + 0.005 * i));
    double worst = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        project.profile.lineStations = StationArray(stations);
        project.currentStation = 0;
        ResetUndo(project.undoRecord);
        state.ResumeTiming();
        InvertStationRange(0, 99);
    }
    // worst is the largest misfit over all stations after the last run; lastStation records where
    // currentStation ended.
    for (const StationData& st : project.profile.lineStations) worst = std::max(worst, st.misfit);
    state.counters["worstMisfit"] = worst;
    state.counters["lastStation"] = project.currentStation;
}
BENCHMARK(BM_InvertProfile)->Unit(benchmark::kMillisecond);

}  // namespace
namespace {
void BM_InvertStationLong(benchmark::State& state) {
    // Set before BM_InvertStation calls PrepareProfile, which copies it into maxiter; reset to 50
    // afterwards so later benchmarks get the default. The arguments 10 and 300 bracket that
    // default.
    MaxIter = static_cast<int>(state.range(0));
    BM_InvertStation(state);
    MaxIter = 50;
}
BENCHMARK(BM_InvertStationLong)->Arg(10)->Arg(300)->Unit(benchmark::kMillisecond);
}  // namespace
