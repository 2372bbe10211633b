// Forward response of a fixed 5-layer model over a symmetric array with 30 log-spaced AB/2
// from 1.5 to 1000 m and MN = AB/2 / 5.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/forwardstate.h"
#include "core/project.h"
#include "modelling/stationcompute.h"
#include "modelling/vesforward.h"
#include "modelling/vessensitivity.h"

namespace {

using namespace quor;

void PrepareCase() {
    ProfileData& p = project.profile;
    p = ProfileData();
    p.frequencies = {0, 0};
    const int m = 30;
    for (int i = 0; i < m; ++i) p.sp.push_back(1.5 * std::pow(1000.0 / 1.5, double(i) / (m - 1)));
    for (double s : p.sp) p.mn.push_back(s / 5);
    p.hasMn = true;
    for (auto* a : {&p.ax, &p.bx, &p.mx, &p.nx, &p.ay, &p.by, &p.my, &p.ny}) a->assign(m, 0.0);
    waterResistivity = 0.0;
    PrepareElectrodeGeometry(p);
}

const arofdoubleM kRho{120, 35, 400, 15, 800};
const arofdoubleM kEta{2, 8, 1, 12, 3};
const arofdoubleM kThick{3, 12, 25, 60};
// A second set of thicknesses: alternating the two keeps every response from reusing the tanh
// values of the previous one, as in an inversion where the thicknesses change every trial.
const arofdoubleM kThick2{3.5, 11, 27, 55};

void BM_DesignedResistivity(benchmark::State& state) {
    PrepareCase();
    arofdoubleM out;
    bool second = false;
    for (auto _ : state) {
        second = !second;
        ApparentResistivityDesignedFilter(kRho, second ? kThick2 : kThick, out);
        benchmark::DoNotOptimize(out.data());
    }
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
    ComputeVesResponse(kRho, kEta, kThick, response, true);
    bool second = false;
    for (auto _ : state) {
        second = !second;
        ComputeVesResponseJacobian(kRho, kEta, second ? kThick2 : kThick, true, 0.1, jacobian);
        benchmark::DoNotOptimize(jacobian.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JacobianWithChargeability);

}  // namespace
