// The forward benchmarks' common case: a 5-layer model over a symmetric array with 30
// log-spaced AB/2 from 1.5 to 1000 m and MN = AB/2 / 5, at the given frequency (0 for DC).
#pragma once

#include <cmath>

#include "core/project/forwardstate.h"
#include "core/project/project.h"
#include "modelling/vesforward.h"

namespace quor::bench {

inline void PrepareForwardCase(double frequency) {
    ProfileData& p = project.profile;
    p = ProfileData();
    p.frequencies = {frequency, 0};
    const int m = 30;
    for (int i = 0; i < m; ++i) p.sp.push_back(1.5 * std::pow(1000.0 / 1.5, double(i) / (m - 1)));
    for (double s : p.sp) p.mn.push_back(s / 5);
    p.hasMn = true;
    for (auto* a : {&p.ax, &p.bx, &p.mx, &p.nx, &p.ay, &p.by, &p.my, &p.ny}) a->assign(m, 0.0);
    waterResistivity = 0.0;
    PrepareElectrodeGeometry(p);
}

inline const arofdoubleM kRho{120, 35, 400, 15, 800};
inline const arofdoubleM kEta{2, 8, 1, 12, 3};
inline const arofdoubleM kThick{3, 12, 25, 60};
// A second set of thicknesses: alternating the two keeps every response from reusing the tanh
// values of the previous one, as in an inversion where the thicknesses change every trial.
inline const arofdoubleM kThick2{3.5, 11, 27, 55};

}  // namespace quor::bench
