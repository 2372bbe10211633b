// Frequency-domain responses: the AC response of the forward benchmark's case (a 5-layer model
// over a symmetric array with 30 log-spaced AB/2 from 1.5 to 1000 m and MN = AB/2 / 5) at
// 100 Hz, and the EM response of a 3-layer model at 30 coil separations.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/forward_case.h"

#include "core/project/forwardstate.h"
#include "core/project/project.h"
#include "modelling/acresponse.h"
#include "modelling/emresponse.h"
#include "modelling/vesforward.h"

namespace {

using namespace quor;
using namespace quor::bench;

void PrepareAcCase() { bench::PrepareForwardCase(100); }


void BM_AcResponse(benchmark::State& state) {
    PrepareAcCase();
    arofdoubleM out;
    bool second = false;
    for (auto _ : state) {
        second = !second;
        ComputeAcResponse(kRho, second ? kThick2 : kThick, out, 100.0);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AcResponse)->Unit(benchmark::kMicrosecond);

void BM_AcJacobian(benchmark::State& state) {
    PrepareAcCase();
    ararofdoubleM out;
    for (auto _ : state) {
        ComputeAcJacobian(kRho, kThick, out, 100.0);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AcJacobian)->Unit(benchmark::kMicrosecond);

void BM_EmResponse(benchmark::State& state) {
    arofdoubleM r;
    for (int i = 0; i < 30; ++i) r.push_back(10.0 * std::pow(50.0, i / 29.0));
    const arofdoubleM rho{50, 300, 20};
    arofdoubleM out;
    LayeredEmResponse(r, rho, {10, 40}, 1000.0, 0.0, out);  // designs the filters once
    bool second = false;
    for (auto _ : state) {
        second = !second;
        LayeredEmResponse(r, rho, second ? arofdoubleM{12, 35} : arofdoubleM{10, 40}, 1000.0, 0.0, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmResponse)->Unit(benchmark::kMicrosecond);

}  // namespace
