// Forward response of a fixed 5-layer model over a symmetric array with 30 log-spaced AB/2
// from 1.5 to 1000 m and MN = AB/2 / 5.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/forward_case.h"

#include "core/project/forwardstate.h"
#include "core/project/project.h"
#include "modelling/stationcompute.h"
#include "modelling/vesforward.h"
#include "modelling/vessensitivity.h"

namespace {

using namespace quor;
using namespace quor::bench;

// Frequency 0 is the DC case; every benchmark calls this first, so each starts from the same
// global profile whichever benchmark ran before.
void PrepareCase() { bench::PrepareForwardCase(0); }


void BM_DesignedResistivity(benchmark::State& state) {
    PrepareCase();
    arofdoubleM out;
    bool second = false;
    for (auto _ : state) {
        // second flips every iteration, so the calls alternate the two thickness sets: iterations
        // 1, 3, 5 use kThick2, iterations 2, 4, 6 use kThick.
        second = !second;
        ApparentResistivityDesignedFilter(kRho, second ? kThick2 : kThick, out);
        benchmark::DoNotOptimize(out.data());
    }
    // One response is counted per iteration, so the reported item rate is responses per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DesignedResistivity);

void BM_FixedResistivity(benchmark::State& state) {
    PrepareCase();
    arofdoubleM out;
    bool second = false;
    for (auto _ : state) {
        second = !second;
        ApparentResistivityFixedFilter(kRho, second ? kThick2 : kThick, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FixedResistivity);

void BM_ComputeStationWithChargeability(benchmark::State& state) {
    PrepareCase();
    StationData st;
    st.params = {kRho, kEta};
    st.thickness = kThick;
    st.hasDataKind = {true, true};
    st.observed = {OneCurve(30, 100.0), OneCurve(30, 5.0)};
    st.computed = {OneCurve(30, 0.0), OneCurve(30, 0.0)};
    // Only the thickness changes between calls; the station's parameters and its observed and
    // computed curves are set once above.
    bool second = false;
    for (auto _ : state) {
        second = !second;
        st.thickness = second ? kThick2 : kThick;
        ComputeStation(st, true, true);
        benchmark::DoNotOptimize(st.misfit);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ComputeStationWithChargeability);

void BM_JacobianWithChargeability(benchmark::State& state) {
    PrepareCase();
    ararofdoubleM response, jacobian;
    // This response is computed once, outside the timed loop, so only the Jacobian calls below are
    // measured.
    ComputeVesResponse(kRho, kEta, kThick, response, true);
    bool second = false;
    for (auto _ : state) {
        second = !second;
        // The thicknesses alternate here as in the other benchmarks, so successive Jacobians never
        // repeat the same model.
        ComputeVesResponseJacobian(kRho, kEta, second ? kThick2 : kThick, true, 0.1, jacobian);
        benchmark::DoNotOptimize(jacobian.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JacobianWithChargeability);

}  // namespace
