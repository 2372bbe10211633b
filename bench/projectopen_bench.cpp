// Opening a survey of many stations (2,000 to 32,000) through the host without windows: the read
// alone, and the whole open (the read, the preparation with the plan, the default line through
// the two stations farthest apart and the stations assigned to it, the start models and every
// station's response). Two layouts of the same data: stations along one straight line (their X
// the position, Y 0), and stations spread over the plan (the lines dialog is asked and closed
// without OK). Both should take time roughly in proportion to the number of stations.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "long_line.h"
#include "core/files/nativefile.h"
#include "core/files/opendata.h"
#include "core/project/project.h"
#include "core/settings/headless_host.h"
#include "core/settings/settings.h"
#include "modelling/engine_registration.h"

namespace {

using namespace quor;

// The survey's file, written once per size and layout into the temporary folder.
const std::string& SurveyFile(int n, bool spread) {
    static std::string file;
    static int written = 0;
    static bool writtenSpread = false;
    if (written != n || writtenSpread != spread) {
        file = (std::filesystem::temp_directory_path() /
                ("quor_open_" + std::to_string(n) + (spread ? "_plan" : "_line") + ".qlf"))
                   .string();
        const std::string text = bench::GenerateLineText(n);
        std::ofstream(file, std::ios::binary) << (spread ? bench::SpreadOverPlan(text) : text);
        written = n;
        writtenSpread = spread;
    }
    return file;
}

// The read alone (no preparation).
void BM_SurveyRead(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string& file = SurveyFile(n, state.range(1) != 0);
    ScopedHeadlessHost headless;
    for (auto _ : state) {
        project = po();
        RestoreDefaultSettings();
        ProfileData profile;
        if (!ReadNativeDataFile(file, profile)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(profile.lineStations.size());
    }
    state.counters["stations"] = n;
}
BENCHMARK(BM_SurveyRead)
    ->ArgNames({"stations", "spread"})
    ->ArgsProduct({{2000, 8000, 32000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void BM_ProjectOpen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool spread = state.range(1) != 0;
    const std::string& file = SurveyFile(n, spread);
    ScopedHeadlessHost headless;
    RegisterModellingEngine();
    for (auto _ : state) {
        project = po();
        RestoreDefaultSettings();
        if (!OpenDataFile(0, file) || project.profile.lineStations.size() != static_cast<size_t>(n))
            state.SkipWithError("open failed");
    }
    state.counters["stations"] = n;
}
BENCHMARK(BM_ProjectOpen)
    ->ArgNames({"stations", "spread"})
    ->ArgsProduct({{2000, 8000, 32000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
