// A generated 500-station line (5-layer earth with chargeability, 30 spacings) through the
// host without windows: reading its native file, the whole open (read, preparation, start
// models and every station's response), computing every response again, and the inversion
// "To end" from the first station. And a long line of the plan (2,000 to 8,000 stations, located
// ones with given chainages between them): assigning its stations and "Invert line ", each of
// which should take time in proportion to the line's entries.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "long_line.h"
#include "core/files/nativefile.h"
#include "core/files/opendata.h"
#include "core/project/engine.h"
#include "core/project/linegeometry.h"
#include "core/project/modelundo.h"
#include "core/project/prepare.h"
#include "core/project/project.h"
#include "core/settings/headless_host.h"
#include "core/settings/settings.h"
#include "modelling/engine_registration.h"
#include "modelling/stationinversion.h"

namespace {

using namespace quor;

// The line's file, written once into the temporary folder.
const std::string& LineFile(int n) {
    static std::string file;
    static int written = 0;
    if (written != n) {
        file = (std::filesystem::temp_directory_path() / ("quor_longline_" + std::to_string(n) + ".qlf")).string();
        std::ofstream(file, std::ios::binary) << bench::GenerateLineText(n);
        written = n;
    }
    return file;
}

// Opens the line as the program does, without windows.
bool OpenLine(int n) {
    RegisterModellingEngine();
    project = po();
    RestoreDefaultSettings();
    return OpenDataFile(0, LineFile(n)) && project.profile.lineStations.size() == static_cast<size_t>(n);
}

void BM_LineRead(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string& file = LineFile(n);
    ScopedHeadlessHost headless;
    for (auto _ : state) {
        ProfileData profile;
        if (!ReadNativeDataFile(file, profile)) state.SkipWithError("read failed");
        PrepareProject(profile);
        benchmark::DoNotOptimize(profile.lineStations.size());
    }
    state.counters["stations"] = n;
}
BENCHMARK(BM_LineRead)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_LineOpen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    LineFile(n);
    ScopedHeadlessHost headless;
    for (auto _ : state)
        if (!OpenLine(n)) state.SkipWithError("open failed");
    state.counters["stations"] = n;
}
BENCHMARK(BM_LineOpen)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_LineCompute(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ScopedHeadlessHost headless;
    if (!OpenLine(n)) {
        state.SkipWithError("open failed");
        return;
    }
    for (auto _ : state)
        for (StationData& s : project.profile.lineStations) EngineComputeStation(s, true, true);
    state.counters["stations"] = n;
}
BENCHMARK(BM_LineCompute)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_LineInvertToEnd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ScopedHeadlessHost headless;
    headless->followGoto = true;
    double misfit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!OpenLine(n)) {
            state.SkipWithError("open failed");
            break;
        }
        eps_Alarm = 1e30;  // no question between stations
        project.currentStation = 0;
        ResetUndo(project.undoRecord);
        PushUndo(project.undoRecord);
        state.ResumeTiming();
        InvertStationRange(0, n - 1);
        state.PauseTiming();
        misfit = 0;
        for (const StationData& s : project.profile.lineStations) misfit += s.misfit;
        misfit /= n;
        state.ResumeTiming();
    }
    state.counters["stations"] = n;
    state.counters["mean_misfit"] = misfit;
}
BENCHMARK(BM_LineInvertToEnd)->Arg(500)->Iterations(1)->Unit(benchmark::kSecond);

// A plan of n stations along a slanted two-vertex line, kStationStep apart: every third located
// beside the line, the others without a location and given a chainage between them; all assigned
// to the line (which then holds them all).
void PlanLongLine(SurveyPlan& plan, ProfileData& profile, int n) {
    plan = SurveyPlan{};
    profile = ProfileData{};
    const double length = bench::kStationStep * (n + 1);
    const double c = 0.8, s = 0.6;  // the line's direction
    plan.lines = {{{0, 0}, {c * length, s * length}}};
    profile.lines.resize(1);
    profile.lines[0].points = plan.lines[0];
    for (int i = 0; i < n; ++i) {
        p3 st;
        st.name = "S" + std::to_string(i + 1);
        const double along = bench::kStationStep * (i + 1);
        if (i % 3 == 0) {
            const double off = (i % 2 == 0 ? 1.0 : -1.0) * (1 + i % 7);
            st.x = c * along - s * off;
            st.y = s * along + c * off;
        } else {
            st.x = st.y = NoValueMarker;
            st.givenPosition = along;
        }
        st.onLine = true;
        plan.stations.push_back(st);
    }
    plan.activeLine = plan.activeLineMax = 1;
    AssignStationsToLine(plan, profile, false);
}

void BM_LongLineAssign(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ScopedHeadlessHost headless;
    SurveyPlan plan;
    ProfileData profile;
    PlanLongLine(plan, profile, n);
    if (profile.lines[0].stations.size() != static_cast<size_t>(n)) state.SkipWithError("not assigned");
    for (auto _ : state) {
        AssignStationsToLine(plan, profile, false);
        benchmark::DoNotOptimize(profile.lines[0].values.data());
    }
    state.counters["stations"] = n;
}
BENCHMARK(BM_LongLineAssign)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_LongLineInvert(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ScopedHeadlessHost headless;
    SurveyPlan plan;
    ProfileData profile;
    PlanLongLine(plan, profile, n);
    if (profile.lines[0].stations.size() != static_cast<size_t>(n)) state.SkipWithError("not assigned");
    for (auto _ : state) {
        InvertActiveLine(plan, profile);
        benchmark::DoNotOptimize(profile.lines[0].values.data());
    }
    state.counters["stations"] = n;
}
BENCHMARK(BM_LongLineInvert)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
