// The model analyses on fixed synthetic cases: the misfit cross-plot (625 forward computations
// and the restoring one), the correlation matrix and an equivalence run over a 5-layer model
// (resistivity kind) with the station inversion, and with a small stand-in fit for comparison.
#include <benchmark/benchmark.h>

#include "tests/modelling/analysis_fixtures.h"
#include "modelling/correlation.h"
#include "modelling/crossplot.h"
#include "modelling/equivalence.h"

namespace {

using namespace quor;

// 30 log-spaced AB/2 from 1.5 to 1000 m, MN = AB/2 / 5; a 5-layer model with chargeability.
void PrepareCase() {
    test::UseAnalysisProfile(30, 1.5, 1000.0);
    test::InstallStation(test::ModelStation({120, 35, 400, 15, 800}, {2, 8, 1, 12, 3}, {3, 12, 25, 60}));
}

void BM_CrossPlot(benchmark::State& state) {
    PrepareCase();
    CrossPlot plot;
    for (auto _ : state) {
        ComputeCrossPlot(0, 1, 2, 1, plot);
        benchmark::DoNotOptimize(plot.points.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CrossPlot)->Unit(benchmark::kMillisecond);

void BM_CorrelationMatrix(benchmark::State& state) {
    PrepareCase();
    ararofboolM mask;
    ararofdoubleM result;
    for (auto _ : state) {
        ComputeCorrelationMatrix(test::CurrentStation(), mask, result);
        benchmark::DoNotOptimize(result.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CorrelationMatrix)->Unit(benchmark::kMillisecond);

void BM_EquivalenceRun(benchmark::State& state) {
    PrepareCase();
    const bool standIn = state.range(0) != 0;
    size_t kept = 0;
    for (auto _ : state) {
        EquivalenceFamily family;
        RunEquivalence(0, 0, 1.0, family, standIn ? StationInverter(test::StandInInversion) : StationInverter());
        kept = family.models.size();
        benchmark::DoNotOptimize(family.misfits.data());
    }
    state.counters["models"] = static_cast<double>(kept);
}
BENCHMARK(BM_EquivalenceRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
