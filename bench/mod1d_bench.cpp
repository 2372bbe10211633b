// "Load MOD1D/2D" of a ".mod1d" file onto a line of 8,000 to 32,000 stations through the host
// without windows: the file's soundings lie halfway between the stations (each station blends
// the two on either side) and are listed in a shuffled order, so that nothing can be taken from
// the order of the file. Should take time roughly in proportion to the number of stations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "station_model.h"
#include "core/files/modelfiles.h"
#include "core/files/textfile.h"
#include "core/project/project.h"
#include "core/settings/headless_host.h"

namespace {

using namespace quor;

// An n-station line 25 m apart, each station with a 5-layer model of its own.
std::vector<StationData> Line(int n, double offset) {
    std::vector<StationData> line(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        StationData& st = line[static_cast<size_t>(i)];
        st.name = "S" + std::to_string(i + 1);
        st.linePos = offset + 25.0 * i;
        st.hasParamKind = {true, true};
        const double f = 1.0 + 0.5 * i / n;
        bench::SetModel(st, {120 * f, 35, 400 * f, 15, 800}, {2, 8, 1, 12 * f, 3}, {3 * f, 12, 25, 60 * f});
    }
    return line;
}

void Install(std::vector<StationData> line) {
    project = po();
    project.profile.stations = StationArray(std::move(line));
    project.profile.lineStations.shareWith(project.profile.stations);
    project.currentStation = 0;
}

// The file: the export of a line shifted half a step, its soundings shuffled.
std::string SoundingsFile(int n) {
    Install(Line(n + 1, -12.5));
    const std::string file =
        (std::filesystem::temp_directory_path() / ("quor_mod1d_" + std::to_string(n) + ".mod1d")).string();
    // Mod1dText lists the soundings along the line: its lines are put back in the shuffled order.
    std::vector<std::string> lines;
    const std::string text = Mod1dText(project.profile, "bench", -1);
    size_t from = 0;
    for (size_t to; (to = text.find("\r\n", from)) != std::string::npos; from = to + 2) lines.push_back(text.substr(from, to - from));
    std::vector<std::vector<std::string>> blocks;
    std::string head;
    for (const std::string& l : lines) {
        if (l.find("_title") != std::string::npos) blocks.emplace_back();
        if (blocks.empty()) head += l + "\r\n";
        else blocks.back().push_back(l);
    }
    std::shuffle(blocks.begin(), blocks.end(), std::mt19937(11));
    std::string out = head;
    for (const auto& b : blocks)
        for (const std::string& l : b) out += l + "\r\n";
    WriteFileAtomic(file, out);
    return file;
}

void BM_LoadMod1d(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ScopedHeadlessHost headless;
    const std::string file = SoundingsFile(n);
    for (auto _ : state) {
        state.PauseTiming();
        Install(Line(n, 0.0));
        state.ResumeTiming();
        if (!LoadMod1d(file)) state.SkipWithError("load failed");
    }
    state.counters["stations"] = n;
    project = po();
}
BENCHMARK(BM_LoadMod1d)->ArgName("stations")->Arg(8000)->Arg(16000)->Arg(32000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
