/*
 * Computes the one-dimensional MT response of a layered model by carrying the normalised impedance
 * up from the half-space to the surface. The analytic derivatives use the same recursion on the
 * unnormalised impedance, with the chain rule carried back down the stack. MtForward1D writes
 * computed values into the samples in place, while MtDerivatives only reads them and fills a fresh
 * array. Both take resistivities with the half-space last and one thickness per layer above it,
 * and both share the complex helpers below.
 */
#include "modelling/mt1d.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace quor {

namespace {

using cplx = std::complex<double>;

// -omega * mu0 * T: -8 pi^2 1e-7.
constexpr double kMinusOmegaMu0T = -7.895683520871488e-06;
constexpr double kDegrees = 180.0 / std::numbers::pi;

// Division that gives exactly 1 for equal operands (0/0 and equal infinities included).
cplx divide(cplx z, cplx w) {
    // A NaN in either operand counts as a match for that component, so a NaN part can also lead to
    // the result 1.
    auto same = [](double a, double b) { return a == b || std::isnan(a) || std::isnan(b); };
    if (same(z.real(), w.real()) && same(z.imag(), w.imag())) return {1.0, 0.0};
    const double d = w.real() * w.real() + w.imag() * w.imag();
    // z times the conjugate of w, over |w|^2.
    return {(z.real() * w.real() + z.imag() * w.imag()) / d, (z.imag() * w.real() - z.real() * w.imag()) / d};
}

// Principal square root, (0, 0) for zero; a negative real gives the real root of |x|.
cplx principalSqrt(cplx z) {
    if (z.real() == 0.0 && z.imag() == 0.0) return {0.0, 0.0};
    if (z.imag() == 0.0) return {std::sqrt(std::fabs(z.real())), 0.0};
    return std::sqrt(z);
}

// Wavenumber sqrt(-i omega mu0 / rho) of a layer at period T.
cplx wavenumber(double period, double rho) { return principalSqrt(cplx(0.0, kMinusOmegaMu0T / (period * rho))); }

}  // namespace

void MtForward1D(const arofdoubleM& rho, const arofdoubleM& h, mtdata& samples) {
    if (rho.empty()) return;
    const size_t L = rho.size() - 1;
    for (MtSample& s : samples) {
        // R is the impedance at the top of the current layer divided by the square root of its
        // resistivity; the half-space starts at 1. With one layer the loop does not run, giving
        // rho[0] and 45 degrees. Two equal resistivities give q = 1, r = 0, t = 0, and R stays 1.
        cplx R(1.0, 0.0);
        for (size_t jj = L; jj-- > 0;) {
            const cplx k = wavenumber(s.period, rho[jj]);
            // With R normalised by the layer below, (R - q)/(R + q) equals (u - 1)/(u + 1) of the
            // unnormalised recursion, where u = R / q.
            const cplx q(std::sqrt(rho[jj] / rho[jj + 1]), 0.0);
            const cplx r = divide(R - q, R + q);
            const cplx t = r * std::exp(-2.0 * h[jj] * k);
            R = divide(1.0 + t, 1.0 - t);
        }
        s.rhoComputed = rho[0] * std::norm(R);
        const cplx conj = std::conj(R);
        // The phase of the conjugate, atan(-Im R / Re R), shifted by 45 degrees, so a uniform
        // model reads 45.
        s.phaseComputed = std::atan(conj.imag() / conj.real()) * kDegrees + 45.0;
    }
}

void MtDerivatives(const arofdoubleM& rho, const arofdoubleM& h, const mtdata& samples, arararofdoubleM& out) {
    const size_t T = samples.size();
    const size_t n = rho.size();
    // The output is shaped and zeroed before the empty check, so entries that are never written,
    // such as the half-space row of thicknesses, stay 0.
    out.assign(2, ararofdoubleM(n, arofdoubleM(2 * T, 0.0)));
    if (n == 0) return;
    const size_t L = n - 1;
    std::vector<cplx> Z(n), dZdBelow(n), dZdRho(n), dZdH(n);
    for (size_t col = 0; col < T; ++col) {
        const double period = samples[col].period;
        // Unnormalised recursion: Z_L = sqrt(rho_L); Z_j = s_j (1 + t_j) / (1 - t_j) with
        // t_j = E_j (u - 1) / (u + 1), u = Z_{j+1} / s_j, E_j = exp(-2 h_j k_j).
        Z[L] = std::sqrt(rho[L]);
        dZdRho[L] = 0.5 / std::sqrt(rho[L]);
        dZdH[L] = 0.0;
        dZdBelow[L] = 0.0;
        for (size_t j = L; j-- > 0;) {
            const double s = std::sqrt(rho[j]);
            const cplx k = wavenumber(period, rho[j]);
            const cplx E = std::exp(-2.0 * h[j] * k);
            const cplx u = Z[j + 1] / s;
            const cplx g = (u - 1.0) / (u + 1.0);
            const cplx dg = 2.0 / ((u + 1.0) * (u + 1.0));
            const cplx t = E * g;
            const cplx f = (1.0 + t) / (1.0 - t);
            const cplx df = 2.0 / ((1.0 - t) * (1.0 - t));
            Z[j] = s * f;
            // dZ_j/dZ_{j+1}; the factors s and 1/s cancel.
            dZdBelow[j] = df * E * dg;
            dZdH[j] = s * df * g * (-2.0 * k) * E;
            // d/drho through s (1/(2s)), k (-k/(2 rho)) and u (-u/(2 rho)).
            const cplx dt = E * h[j] * k * g / rho[j] - E * dg * u / (2.0 * rho[j]);
            dZdRho[j] = f / (2.0 * s) + s * df * dt;
        }
        const double s0 = std::sqrt(rho[0]);
        const cplx R = Z[0] / s0;
        const double a = R.real(), b = R.imag();
        const double norm = a * a + b * b;
        cplx chain(1.0, 0.0);  // product of dZ_i/dZ_{i+1} for i < j
        // Chain rule down the stack: the derivative of Z_0 with respect to a parameter of layer j
        // is the product of the link derivatives above it times that layer's own derivative.
        for (size_t j = 0; j <= L; ++j) {
            for (int kind = 0; kind < 2; ++kind) {
                if (kind == 1 && j == L) continue;
                cplx dR = chain * (kind == 0 ? dZdRho[j] : dZdH[j]) / s0;
                // R = Z_0 / sqrt(rho_0) also depends on rho_0 through its divisor.
                if (kind == 0 && j == 0) dR -= R / (2.0 * rho[0]);
                const double da = dR.real(), db = dR.imag();
                double dRhoA = 2.0 * rho[0] * (a * da + b * db);
                // rho_a = rho_0 |R|^2 gains the term |R|^2 from its own factor rho_0.
                if (kind == 0 && j == 0) dRhoA += norm;
                out[kind][j][col] = dRhoA;
                // The phase is -atan(b/a), so its derivative is -(a db - b da)/|R|^2, here in
                // degrees.
                out[kind][j][T + col] = -(a * db - b * da) / norm * kDegrees;
            }
            chain *= dZdBelow[j];
        }
    }
}

void SortMtSamples(mtdata& samples) {
    // Bubble passes repeat until one makes no swap. Only strictly larger periods move, which keeps
    // equal periods in their order.
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (size_t i = 0; i + 1 < samples.size(); ++i) {
            if (samples[i].period > samples[i + 1].period) {
                std::swap(samples[i], samples[i + 1]);
                swapped = true;
            }
        }
    }
}

bool IsMtResistivityValue(double rho) { return !IsMissing(rho) && rho > 0.0 && rho < OpenLimit; }

bool IsMtPhaseValue(double phase) { return !IsMissing(phase) && std::isfinite(phase); }

}  // namespace quor
