// Stations with noise-free data and a small stand-in inversion shared by the tests (and the
// benchmarks) of the model analyses.
#pragma once

#include <algorithm>
#include <cmath>

#include "forward_fixtures.h"
#include "core/project/project.h"
#include "core/settings/settings.h"
#include "core/project/startmodel.h"
#include "modelling/stationcompute.h"
#include "modelling/vessensitivity.h"

namespace quor::test {

// A symmetric array with log-spaced AB/2 and MN = AB/2 / 5.
inline void UseAnalysisProfile(int count = 20, double first = 1.5, double last = 1000.0) {
    waterResistivity = 0.0;
    waterThickness = 0.0;
    const arofdoubleM sp = LogSpacings(first, last, count);
    arofdoubleM mn;
    for (double s : sp) mn.push_back(s / 5);
    UseProfile({0, 0}, sp, mn);
}

// A station of the profile whose observed data are the response of its own model (the
// chargeability data only with etas), weights 1, nothing fixed, no limits.
inline StationData ModelStation(const arofdoubleM& rho, const arofdoubleM& eta, const arofdoubleM& h) {
    const size_t m = project.profile.sp.size();
    StationData st;
    st.name = "S1";
    SetModelLayerCount(st, static_cast<int>(rho.size()));
    st.params[0] = rho;
    st.params[1] = eta.empty() ? arofdoubleM(rho.size(), 0.0) : eta;
    st.thickness = h;
    DepthsFromThicknesses(st);
    st.spacings = project.profile.sp;
    st.hasDataKind = {true, !eta.empty()};
    st.hasParamKind = {true, !eta.empty()};
    st.observed = {OneCurveOf(m, 0.0), OneCurveOf(m, 0.0)};
    st.computed = {OneCurveOf(m, 0.0), OneCurveOf(m, 0.0)};
    st.weights = {OneCurveOf(m, 1.0), OneCurveOf(m, 1.0)};
    ComputeStation(st, false, false);
    st.observed = st.computed;
    if (eta.empty()) st.observed[1] = OneCurveOf(m, NoValueMarker);
    double largest = 0.0;
    for (double v : st.observed[1][0])
        if (v != NoValueMarker && v > 0) largest = std::max(largest, v);
    st.positiveRange[1] = {0.0, largest};
    ComputeStationMisfit(st);
    return st;
}

// Makes the station the only and current station of the line.
inline void InstallStation(const StationData& st) {
    project.profile.stations.clear();
    project.profile.lineStations.shareWith(project.profile.stations);
    project.profile.stations.push_back(st);
    project.currentStation = 0;
}

inline StationData& CurrentStation() { return project.profile.lineStations[static_cast<size_t>(project.currentStation)]; }

// A small damped Gauss-Newton fit of the free resistivities and thicknesses to the apparent
// resistivities, on logarithms, for maxiter iterations (a stand-in for the program's station
// inversion). The station ends with the best model found, its response and its misfit.
inline void StandInInversion(StationData& st) {
    const size_t n = st.params[0].size();
    std::vector<std::pair<int, size_t>> free;  // (0 resistivity / 2 thickness, index)
    for (size_t l = 0; l < n; ++l)
        if (!st.paramFixed[0][l]) free.push_back({0, l});
    for (size_t i = 0; i + 1 < n; ++i)
        if (!st.thicknessFixed[i]) free.push_back({2, i});
    auto value = [&](StationData& s, size_t f) -> double& {
        return free[f].first == 0 ? s.params[0][free[f].second] : s.thickness[free[f].second];
    };
    auto objective = [&](StationData& s) {
        ComputeStationResponse(s, false);
        double sum = 0.0;
        for (size_t i = 0; i < s.observed[0][0].size(); ++i) {
            const double o = s.observed[0][0][i];
            if (o == NoValueMarker || !(o > 0)) continue;
            const double d = std::log(o) - std::log(s.computed[0][0][i]);
            sum += d * d;
        }
        return sum;
    };
    const size_t p = free.size();
    double phi = objective(st);
    double lambda = 0.01;
    for (int iter = 0; iter < maxiter && p > 0; ++iter) {
        ararofdoubleM jac;
        ComputeVesResponseJacobian(st.params[0], st.params[1], st.thickness, false, 1.0, jac);
        const size_t m = st.observed[0][0].size();
        ararofdoubleM a(p, arofdoubleM(p, 0.0));
        arofdoubleM g(p, 0.0);
        for (size_t f = 0; f < p; ++f) {
            const size_t row = free[f].first == 0 ? free[f].second : n + free[f].second;
            for (size_t i = 0; i < m; ++i) {
                const double o = st.observed[0][0][i];
                if (o == NoValueMarker || !(o > 0)) continue;
                const double jf = jac[row][i] * value(st, f);
                g[f] += jf * (std::log(o) - std::log(st.computed[0][0][i]));
                for (size_t e = 0; e < p; ++e) {
                    const size_t row2 = free[e].first == 0 ? free[e].second : n + free[e].second;
                    a[f][e] += jf * jac[row2][i] * value(st, e);
                }
            }
        }
        bool improved = false;
        for (int tries = 0; tries < 8 && !improved; ++tries) {
            ararofdoubleM b = a;
            arofdoubleM x = g;
            for (size_t f = 0; f < p; ++f) b[f][f] *= 1.0 + lambda;
            // Gaussian elimination (the damped matrix is positive definite).
            for (size_t c = 0; c < p; ++c)
                for (size_t r = c + 1; r < p; ++r) {
                    const double q = b[r][c] / b[c][c];
                    for (size_t k = c; k < p; ++k) b[r][k] -= q * b[c][k];
                    x[r] -= q * x[c];
                }
            for (size_t c = p; c-- > 0;) {
                for (size_t k = c + 1; k < p; ++k) x[c] -= b[c][k] * x[k];
                x[c] /= b[c][c];
            }
            StationData trial = st;
            for (size_t f = 0; f < p; ++f) value(trial, f) *= std::exp(std::clamp(x[f], -1.0, 1.0));
            const double phiTrial = objective(trial);
            if (phiTrial < phi) {
                st.params = trial.params;
                st.thickness = trial.thickness;
                phi = phiTrial;
                lambda = std::max(lambda / 10.0, 1e-6);
                improved = true;
            } else {
                lambda *= 10.0;
            }
        }
        if (!improved) break;
    }
    DepthsFromThicknesses(st);
    ComputeStation(st, false, true);
}

}  // namespace quor::test
