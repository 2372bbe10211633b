// Opening a survey of many stations (2,000 to 32,000) through the host without windows: the read
// alone, and the whole open (the read, the preparation with the plan, the default line through
// the two stations farthest apart and the stations assigned to it, the start models and every
// station's response). Two layouts of the same data: stations along one straight line (their X
// the position, Y 0), and stations spread over the plan (the lines dialog is asked and closed
// without OK). Both should take time roughly in proportion to the number of stations.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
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

// The generated line's text with every station's position line given X and Y: along a gently
// curved track with a sideways scatter, so that the plan has a spread and many stations lie on
// the outline of the survey.
std::string SpreadOverPlan(const std::string& text) {
    std::istringstream in(text);
    std::string out, line;
    out.reserve(text.size() + text.size() / 8);
    int afterBrace = -1;  // lines read since the last "{"
    int station = 0;
    while (std::getline(in, line)) {
        if (line.find('{') != std::string::npos) afterBrace = 0;
        else if (afterBrace >= 0) ++afterBrace;
        if (afterBrace == 2) {
            const double p = std::stod(line);
            const double x = p + 40.0 * std::sin(station * 0.37);
            const double y = 0.02 * p * p / (1.0 + p) + 60.0 * std::cos(station * 1.7);
            line += " 0 " + std::to_string(x) + ' ' + std::to_string(y);
            ++station;
            afterBrace = -1;
        }
        out += line;
        out += '\n';
    }
    return out;
}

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
        std::ofstream(file, std::ios::binary) << (spread ? SpreadOverPlan(text) : text);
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
