// Stations and runs for the tests of the station inversion's vectors and steps.
#pragma once

#include "core/settings/settings.h"
#include "core/project/startmodel.h"
#include "forward_fixtures.h"
#include "modelling/inversionvectors.h"
#include "modelling/stationcompute.h"

namespace quor::test {

// A station with a full model record of the given layers and one observed curve per kind.
inline StationData ModelStation(const arofdoubleM& rho, const arofdoubleM& eta, const arofdoubleM& h, size_t m) {
    StationData st;
    const size_t n = rho.size();
    st.params = {rho, eta};
    st.thickness = h;
    for (int t = 0; t < 2; ++t) {
        st.paramLimits[t].assign(n, complex{});
        st.paramFixed[t].assign(n, false);
        st.paramRanges[t].assign(n, complex{});
    }
    st.thicknessLimits.assign(n - 1, complex{});
    st.thicknessFixed.assign(n - 1, false);
    st.thicknessRanges.assign(n - 1, complex{});
    st.depthLimits.assign(n, complex{});
    st.depthFixed.assign(n, false);
    st.depthRanges.assign(n, complex{});
    DepthsFromThicknesses(st);
    st.hasDataKind = {true, true};
    st.hasParamKind = {true, !eta.empty()};
    st.observed = {OneCurveOf(m, 100.0), OneCurveOf(m, 5.0)};
    st.computed = {OneCurveOf(m, 0.0), OneCurveOf(m, 0.0)};
    st.weights = {OneCurveOf(m, 1.0), OneCurveOf(m, 1.0)};
    return st;
}

// Observed curves = the response of the station's own model.
inline void ObserveOwnResponse(StationData& st) {
    ComputeStation(st, false, false);
    st.observed[0] = {st.computed[0][0]};
    st.observed[1] = {st.computed[1][0]};
}

// A run over the current line of the project: station cur inverted with half-width w.
inline InversionRun MakeRun(int32_t cur, int32_t w = 0, PerKind<bool> kinds = {true, true}) {
    InversionRun run;
    run.line = &project.profile.lineStations;
    run.cur = cur;
    run.station = &project.profile.lineStations[static_cast<size_t>(cur)];
    run.halfWidth = w;
    run.kinds = kinds;
    return run;
}

}  // namespace quor::test
