// Profiles and closed-form potentials shared by the forward-modelling tests.
#pragma once

#include <cmath>
#include <numbers>

#include "core/project/forwardstate.h"
#include "core/project/project.h"
#include "modelling/vesforward.h"

namespace quor::test {

// Log-spaced spacings from first to last (count values).
inline arofdoubleM LogSpacings(double first, double last, int count) {
    arofdoubleM s(count);
    for (int i = 0; i < count; ++i) s[i] = first * std::pow(last / first, double(i) / (count - 1));
    return s;
}

// Installs a profile in the project and prepares its geometry.
inline void UseProfile(const arofdoubleM& header, const arofdoubleM& sp, const arofdoubleM& mn = {}) {
    ProfileData& p = project.profile;
    p = ProfileData();
    p.frequencies = header;
    p.sp = sp;
    p.mn = mn.empty() ? arofdoubleM(sp.size(), 0.0) : mn;
    p.hasMn = !mn.empty();
    for (auto* a : {&p.ax, &p.bx, &p.mx, &p.nx, &p.ay, &p.by, &p.my, &p.ny}) a->assign(sp.size(), 0.0);
    PrepareElectrodeGeometry(p);
}

// A general layout (array code 5) from electrode x positions on the profile line.
inline void UseLayout(const arofdoubleM& sp, const arofdoubleM& ax, const arofdoubleM& bx, const arofdoubleM& mx,
                      const arofdoubleM& nx, double frequency = 0.0, double code = 5) {
    ProfileData& p = project.profile;
    p = ProfileData();
    p.frequencies = {frequency, code};
    p.sp = sp;
    p.mn.assign(sp.size(), 0.0);
    p.ax = ax, p.bx = bx, p.mx = mx, p.nx = nx;
    for (auto* a : {&p.ay, &p.by, &p.my, &p.ny}) a->assign(sp.size(), 0.0);
    PrepareElectrodeGeometry(p);
}

// Potential of a unit point current on the surface of a layer (rho1, thickness h) over a
// half-space rho2 (image series), at distance r.
inline double TwoLayerPotential(double rho1, double rho2, double h, double r) {
    const double k = (rho2 - rho1) / (rho2 + rho1);
    double sum = 1.0 / r;
    double kn = 1.0;
    for (int n = 1; n < 200000; ++n) {
        kn *= k;
        const double term = 2.0 * kn / std::sqrt(r * r + 4.0 * n * n * h * h);
        sum += term;
        if (std::fabs(kn) < 1e-18) break;
    }
    return rho1 / (2 * std::numbers::pi) * sum;
}

// Potential at the bottom of a water layer (rhoW, depth d, insulating air above) over a
// half-space rho1, for a unit current at the same level (image series).
inline double WaterPotential(double rhoW, double rho1, double d, double r) {
    const double k = (rho1 - rhoW) / (rho1 + rhoW);
    const double rhoE = rho1 * rhoW / (rho1 + rhoW);
    double sum = 1.0 / r;
    double kn1 = 1.0;  // k^(n-1)
    for (int n = 1; n < 200000; ++n) {
        const double term = (1.0 + k) * kn1 / std::sqrt(r * r + 4.0 * n * n * d * d);
        sum += term;
        kn1 *= k;
        if (std::fabs(kn1) < 1e-18) break;
    }
    return rhoE / (2 * std::numbers::pi) * sum;
}

// Apparent resistivity of a four-electrode layout on a line from a potential function;
// an x of NoValueMarker is an electrode at infinity.
template <class V>
double FourPointApparent(V potential, double a, double b, double m, double nn) {
    auto term = [&](double p, double q, bool useG) {
        if (p == NoValueMarker || q == NoValueMarker) return 0.0;
        const double r = std::fabs(q - p);
        return useG ? potential(r) : 1.0 / r;
    };
    const double g = term(a, m, false) - term(a, nn, false) - term(b, m, false) + term(b, nn, false);
    const double v = term(a, m, true) - term(a, nn, true) - term(b, m, true) + term(b, nn, true);
    return std::fabs(2 * std::numbers::pi / g * v);
}

}  // namespace quor::test

namespace quor::test {
inline ararofdoubleM OneCurveOf(size_t m, double v) { return ararofdoubleM(1, arofdoubleM(m, v)); }
}  // namespace quor::test
