// Putting many stations back onto their line at once, as "Activate point in selection rectangle"
// does after a narrower rectangle took them off: 1,000 to 16,000 stations on one line across the
// plan (four in five located, every fifth without a location and placed between its neighbours),
// half of them (every other one) taken off together, then all put back together. Only the put-back
// is timed; it should take time roughly in proportion to the number of stations. With "new", one
// station that was never on the line joins it with them (the others then go where a click puts a
// station).
#include <benchmark/benchmark.h>

#include <string>

#include "core/files/nativefile.h"
#include "core/project/linegeometry.h"
#include "core/project/project.h"
#include "core/settings/headless_host.h"
#include "core/settings/settings.h"

namespace {

using namespace quor;

// A line of n stations 10 apart along X, the located ones 5 either side of it; with `spare` one
// more station beyond its end that the line does not hold.
void MakeLine(int n, bool spare) {
    project = po();
    surveyPlan = SurveyPlan{};
    newProjectFlag = true;
    ProfileData& p = project.profile;
    surveyPlan.stations.resize(static_cast<size_t>(n + (spare ? 1 : 0)));
    for (int i = 0; i < static_cast<int>(surveyPlan.stations.size()); ++i) {
        p3& st = surveyPlan.stations[static_cast<size_t>(i)];
        st.name = "S" + std::to_string(i);
        const bool located = i % 5 != 2;
        st.x = located ? 10.0 * i : NoValueMarker;
        st.y = located ? (i % 2 == 0 ? 5.0 : -5.0) : NoValueMarker;
        st.stationIndex = i;
        st.onLine = i < n;
    }
    const arofcomplexM ends{{-10.0, 0.0}, {10.0 * n, 0.0}};
    surveyPlan.lines = {ends};
    p.lines.assign(1, linedata{});
    p.lines[0].points = ends;
    surveyPlan.activeLine = 1;
    surveyPlan.activeLineMax = 1;
    RefreshActiveLine(surveyPlan, p);
    AssignStationsToLine(surveyPlan, p, false);
}

void BM_PutBackHalf(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool spare = state.range(1) != 0;
    ScopedHeadlessHost headless;
    for (auto _ : state) {
        state.PauseTiming();
        MakeLine(n, spare);
        for (int i = 1; i < n; i += 2) surveyPlan.stations[static_cast<size_t>(i)].onLine = false;
        AssignStationsToLine(surveyPlan, project.profile, false);
        for (p3& st : surveyPlan.stations) st.onLine = true;
        state.ResumeTiming();
        AssignStationsToLine(surveyPlan, project.profile, false);
        state.PauseTiming();
        if (project.profile.lines[0].stations.size() != surveyPlan.stations.size()) state.SkipWithError("not all back");
        state.ResumeTiming();
    }
    state.counters["stations"] = n;
}
BENCHMARK(BM_PutBackHalf)
    ->ArgNames({"stations", "new"})
    ->ArgsProduct({{1000, 4000, 16000}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
