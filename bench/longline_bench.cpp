// A generated 500-station line (5-layer earth with chargeability, 30 spacings) through the
// host without windows: reading its native file, the whole open (read, preparation, start
// models and every station's response), computing every response again, and the inversion
// "To end" from the first station.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "long_line.h"
#include "core/files/nativefile.h"
#include "core/files/opendata.h"
#include "core/project/engine.h"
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

}  // namespace
