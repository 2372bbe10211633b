// Hand-built stations and projects for the model editing tests.
#pragma once

#include <initializer_list>
#include <string>

#include "core/project/dataconfig.h"
#include "core/project/project.h"

namespace quor::test {

// A station with the given resistivities, chargeabilities (may be empty: kind unused) and
// thicknesses; depths from its elevation; no limits, ranges or fixed flags.
inline StationData makeModelStation(std::initializer_list<double> rho, std::initializer_list<double> eta,
                                    std::initializer_list<double> thick, double elevation = 0.0,
                                    const std::string& name = "S") {
    StationData s;
    s.name = name;
    s.elevation = elevation;
    const size_t n = rho.size();
    s.hasParamKind = {true, eta.size() > 0};
    s.params[0] = rho;
    s.params[1] = eta.size() > 0 ? arofdoubleM(eta) : arofdoubleM{};
    for (int k = 0; k < 2; ++k) {
        const size_t nk = s.params[k].size();
        s.paramLimits[k].assign(nk, {});
        s.paramRanges[k].assign(nk, {});
        s.paramFixed[k].assign(nk, false);
    }
    s.thickness = thick;
    s.thicknessLimits.assign(n - 1, {});
    s.thicknessRanges.assign(n - 1, {});
    s.thicknessFixed.assign(n - 1, false);
    s.depth.assign(n, elevation);
    for (size_t i = 0; i + 1 < n; ++i) s.depth[i + 1] = s.depth[i] + s.thickness[i];
    s.depthLimits.assign(n, {});
    s.depthRanges.assign(n, {});
    s.depthFixed.assign(n, false);
    for (int k = 0; k < 2; ++k) s.observed[k] = s.computed[k] = s.weights[k] = OneCurve(0, 0.0);
    return s;
}

// Gives a station one observed curve per data kind over the spacings (missing kinds get
// marker rows), with computed values and unit weights.
inline void setCurves(StationData& s, const arofdoubleM& spacings, const arofdoubleM& rhoA, const arofdoubleM& etaA) {
    const size_t m = spacings.size();
    s.spacings = spacings;
    s.hasDataKind = {!rhoA.empty(), !etaA.empty()};
    s.observed[0] = ararofdoubleM{rhoA.empty() ? arofdoubleM(m, NoValueMarker) : rhoA};
    s.observed[1] = ararofdoubleM{etaA.empty() ? arofdoubleM(m, NoValueMarker) : etaA};
    for (int k = 0; k < 2; ++k) {
        s.computed[k] = OneCurve(m, 0.0);
        s.weights[k] = OneCurve(m, 1.0);
    }
}

// Installs stations as the project's only line (no survey lines: one shared array) with
// station `current` current and an empty undo record.
inline void installProject(std::vector<StationData> stations, int current) {
    project = po{};
    project.profile.stations = StationArray(std::move(stations));
    project.profile.lineStations.shareWith(project.profile.stations);
    project.currentStation = current;
}

inline StationData& lineStation(int i) { return project.profile.lineStations[static_cast<size_t>(i)]; }

}  // namespace quor::test

#include "core/project/model_globals.h"

namespace quor::test {

// Saves the model settings globals and restores them when the test ends.
class ModelGlobalsGuard {
public:
    ModelGlobalsGuard()
        : layerCount_(ForwardModelDefaultLayer_numb), divide_(ForwardModelDefaultDivideType),
          paramType_(ForwardModelDefaultParamType), thickK_(ForwardModelDefaultThicknessKoeff),
          paramK_(ForwardModelDefaultParamKoeff), initial_(parametersInitialValues), thickInitial_(thicknessinitialValue),
          fixed_(defaultFixed), paramScale_(paramScale), dataScale_(dataScale), paramDataKind_(paramDataKind) {}
    ~ModelGlobalsGuard() {
        ForwardModelDefaultLayer_numb = layerCount_;
        ForwardModelDefaultDivideType = divide_;
        ForwardModelDefaultParamType = paramType_;
        ForwardModelDefaultThicknessKoeff = thickK_;
        ForwardModelDefaultParamKoeff = paramK_;
        parametersInitialValues = initial_;
        thicknessinitialValue = thickInitial_;
        defaultFixed = fixed_;
        paramScale = paramScale_;
        dataScale = dataScale_;
        paramDataKind = paramDataKind_;
    }

private:
    int32_t layerCount_, divide_, paramType_;
    double thickK_, paramK_;
    std::array<double, 2> initial_;
    double thickInitial_;
    std::array<bool, 3> fixed_;
    std::array<uint8_t, 2> paramScale_, dataScale_;
    std::array<int32_t, 2> paramDataKind_;
};

}  // namespace quor::test
