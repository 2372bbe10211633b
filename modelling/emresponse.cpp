/*
 * Computes the apparent resistivity of a vertical-dipole EM sounding over a layered earth, and its
 * derivatives with respect to the layer resistivities and thicknesses. Both entry points build the
 * layer stack and run the admittance recursion at each filter wavenumber. They then form the
 * earth's kernel and apply J0 and J1 filter weights to get Hz and Hr at each separation. One
 * function-local state holds the filters, the last height, fields and ratios; the filters are
 * redesigned only when emFiltersPending is set or the separations change. The derivative call
 * takes its height from that state, so it must follow a response call for the same model.
 */
#include "modelling/emresponse.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>

#include "modelling/hankelfilter.h"

namespace quor {

namespace {

using Cx = std::complex<double>;

constexpr double kMu0 = 4.0e-7 * std::numbers::pi;
constexpr double kEps0 = 1.0e-9 / (36.0 * std::numbers::pi);
constexpr int kFilterPoints = 180;
constexpr long double kLambdaMin = 1e-12L;
constexpr long double kLambdaMax = 50000.0L;

// tanh of a wavenumber times a thickness (real part >= 0): exactly 1 once e^-2z underflows.
Cx layerTanh(Cx z) {
    // A negative real part would make exp(-2z) overflow, so that case goes to std::tanh; otherwise
    // the ratio form stays finite however large z gets.
    if (z.real() < 0.0) return std::tanh(z);
    const Cx e = std::exp(-2.0 * z);
    return (1.0 - e) / (1.0 + e);
}

// The layer stack below the source plane: the air gap (when the coils are above ground), then
// the earth layers; the last entry is the half-space.
struct LayerStack {
    std::vector<Cx> g;         // layer constants: u^2 = lambda^2 + g
    std::vector<double> t;     // thicknesses of every entry but the last
    int firstEarth = 0;        // index of the first earth layer (1 with an air gap)
};

LayerStack buildStack(const arofdoubleM& rho, const arofdoubleM& thick, double omega, double h) {
    const size_t n = rho.size();
    if (n == 0) throw std::invalid_argument("EM response: no layers");
    // Checking n first keeps n - 1 from wrapping around; thicknesses beyond the first n - 1 are
    // ignored.
    if (thick.size() < n - 1) throw std::invalid_argument("EM response: fewer thicknesses than layer boundaries");
    LayerStack s;
    // With h at or below zero there is no air entry and firstEarth stays 0, so earth layer i sits
    // at stack index i.
    if (h > 0.0) {
        s.g.emplace_back(omega * omega * kMu0 * kEps0, 0.0);
        s.t.push_back(h);
        s.firstEarth = 1;
    }
    for (size_t i = 0; i < n; ++i) {
        s.g.emplace_back(0.0, omega * kMu0 / rho[i]);
        // The last earth layer is the half-space and takes no thickness, so t always has one entry
        // fewer than g.
        if (i + 1 < n) s.t.push_back(thick[i]);
    }
    return s;
}

// Admittance Q at the source plane (the recursion from the half-space up).
Cx surfaceAdmittance(const LayerStack& s, double lambda) {
    const double l2 = lambda * lambda;
    const int last = static_cast<int>(s.g.size()) - 1;
    // The recursion starts from the half-space, where Q is just its own u.
    Cx q = std::sqrt(s.g[last] + l2);
    for (int j = last - 1; j >= 0; --j) {
        const Cx u = std::sqrt(s.g[j] + l2);
        const Cx th = layerTanh(u * s.t[j]);
        // Each layer maps the admittance below it to the one at its top. A thick layer (th = 1)
        // gives q = (q + u) / (1 + q / u) = u, hiding everything below it; a layer of zero
        // thickness (th = 0) passes q through unchanged.
        q = (q + u * th) / (1.0 + q * th / u);
    }
    return q;
}

// The earth's part of both kernels: A - lambda^2/2 = B + lambda^2/2.
Cx secondaryKernel(Cx q, double lambda) { return lambda * lambda * (lambda - q) / (2.0 * (q + lambda)); }

// Slope of the ratio-to-resistivity polynomial, picked by the piece that the ratio x falls in;
// below 0.199 and from 2.6 up the slope is constant. For x = 0.3 the quadratic piece gives 32.55 *
// 0.09 - 21.66 * 0.3 + 3.928 = 0.3595.
double ratioPolynomialDerivative(double x) {
    if (x >= 2.6) return 1.972;
    if (x >= 1.0) return -0.3837 * x * x + 1.8236 * x - 0.3357;
    if (x >= 0.381) return 1.2568 * x - 0.2028;
    if (x >= 0.249) return 32.55 * x * x - 21.66 * x + 3.928;
    if (x >= 0.199) return 9.7 * x - 1.625;
    return 0.8727;
}

// Kept between calls: the filter weights per separation (w0 for J0, w1 for J1) and their
// wavenumber grid, a count of designs, and the height, resistivities, fields and ratios of the
// last response call.
struct EmState {
    arofdoubleM designedFor;  // the separations the weights belong to
    arofdoubleM grid;
    ararofdoubleM w0, w1;
    long designs = 0;
    double height = 0.0;
    arofdoubleM rho;
    arofdoubleM ratios;
    std::vector<EmFields> fields;
};

// A single instance built on first use; every function here reads or writes this same one.
EmState& state() {
    static EmState s;
    return s;
}

void ensureFilters(const arofdoubleM& r) {
    EmState& s = state();
    // Reuse needs all three: no pending request, the same separations, and a weight row for each
    // of them.
    if (!emFiltersPending && r == s.designedFor && s.w0.size() == r.size()) return;
    // Only the order-0 grid is kept. filterFields applies both weight sets, index by index, to one
    // kernel sampled on s.grid, so the two designs must yield the same points.
    arofdoubleM grid1;
    DesignHankelFilter(0, kFilterPoints, kFilterPoints, kLambdaMin, kLambdaMax, r, s.grid, s.w0);
    DesignHankelFilter(1, kFilterPoints, kFilterPoints, kLambdaMin, kLambdaMax, r, grid1, s.w1);
    s.designedFor = r;
    ++s.designs;
    emFiltersPending = false;
}

// Filtered fields at every separation for kernels given at the grid points; the primary field
// is added to Hz when `withPrimary`.
void filterFields(const arofdoubleM& r, const std::vector<Cx>& kernel, bool withPrimary, std::vector<Cx>& hz,
                  std::vector<Cx>& hr) {
    const EmState& s = state();
    const size_t count = kernel.size();
    hz.assign(r.size(), Cx());
    hr.assign(r.size(), Cx());
    for (size_t m = 0; m < r.size(); ++m) {
        const double* w0 = s.w0[m].data();
        const double* w1 = s.w1[m].data();
        double zr = 0.0, zi = 0.0, rr = 0.0, ri = 0.0;
        // The Hankel transform becomes a weighted sum of the kernel samples, taken on the real and
        // imaginary parts separately.
        for (size_t k = 0; k < count; ++k) {
            zr += w0[k] * kernel[k].real();
            zi += w0[k] * kernel[k].imag();
            rr += w1[k] * kernel[k].real();
            ri += w1[k] * kernel[k].imag();
        }
        hz[m] = Cx(zr, zi);
        hr[m] = Cx(rr, ri);
        // For r = 10 this adds -1 / 2000 = -0.0005 to Hz. Derivative rows pass false because the
        // primary field does not depend on the model.
        if (withPrimary) hz[m] -= 1.0 / (2.0 * r[m] * r[m] * r[m]);
    }
}

// d|z| for a change dz of z.
double absDerivative(Cx z, Cx dz) {
    const double a = std::abs(z);
    // d|z| = Re(conj(z) dz) / |z|; at z = 0 the modulus has no derivative, and 0 is returned
    // instead of dividing by zero.
    return a == 0.0 ? 0.0 : (z.real() * dz.real() + z.imag() * dz.imag()) / a;
}

}  // namespace

double HzHrRatioToResistivityDerivative(double ratio, double dRatio, double r, double f) {
    // For r = 1000 and f = 1 the factor is 1, and the result is P'(ratio) * dRatio.
    const double q = r / 1000.0;
    return q * q * f * ratioPolynomialDerivative(ratio) * dRatio;
}

const std::vector<EmFields>& LastEmFields() { return state().fields; }
const arofdoubleM& LastEmRatios() { return state().ratios; }
long EmFilterDesignCount() { return state().designs; }

void LayeredEmResponse(const arofdoubleM& r, const arofdoubleM& rho, const arofdoubleM& thick, double f, double h,
                       arofdoubleM& result) {
    EmState& s = state();
    const double omega = 2.0 * std::numbers::pi * f;
    const LayerStack stack = buildStack(rho, thick, omega, h);
    result.assign(r.size(), 0.0);
    // Set only after buildStack has accepted the model, so a rejected model leaves the stored
    // height as it was.
    s.height = h;
    s.rho = rho;
    ensureFilters(r);

    std::vector<Cx> kernel(s.grid.size());
    for (size_t k = 0; k < s.grid.size(); ++k) {
        const double lambda = s.grid[k];
        kernel[k] = secondaryKernel(surfaceAdmittance(stack, lambda), lambda);
    }
    std::vector<Cx> hz, hr;
    filterFields(r, kernel, true, hz, hr);

    s.ratios.assign(r.size(), 0.0);
    s.fields.assign(r.size(), {});
    for (size_t m = 0; m < r.size(); ++m) {
        s.fields[m] = {{hz[m].real(), hz[m].imag()}, {hr[m].real(), hr[m].imag()}};
        s.ratios[m] = std::abs(hz[m]) / std::abs(hr[m]);
        result[m] = HzHrRatioToResistivity(s.ratios[m], r[m], f);
    }
}

void LayeredEmResponseDerivatives(const arofdoubleM& r, const arofdoubleM& rho, const arofdoubleM& thick,
                                  ararofdoubleM& D, double f) {
    EmState& s = state();
    const double omega = 2.0 * std::numbers::pi * f;
    // The height comes from the last LayeredEmResponse call, not from an argument.
    const LayerStack stack = buildStack(rho, thick, omega, s.height);
    const size_t n = rho.size();
    const size_t rows = 2 * n - 1;
    ensureFilters(r);

    const int entries = static_cast<int>(stack.g.size());
    const int last = entries - 1;
    const size_t count = s.grid.size();
    // Kernel derivatives per parameter row and grid point, and the kernel itself.
    std::vector<std::vector<Cx>> dKernel(rows, std::vector<Cx>(count));
    std::vector<Cx> kernel(count);
    std::vector<Cx> u(entries), th(entries), q(entries), dqdg(entries), dqdt(entries);
    for (size_t k = 0; k < count; ++k) {
        const double lambda = s.grid[k];
        const double l2 = lambda * lambda;
        for (int j = 0; j < entries; ++j) u[j] = std::sqrt(stack.g[j] + l2);
        // Same recursion as surfaceAdmittance, but every u, tanh and Q is kept for the chain rule
        // below.
        q[last] = u[last];
        for (int j = last - 1; j >= 0; --j) {
            th[j] = layerTanh(u[j] * stack.t[j]);
            q[j] = (q[j + 1] + u[j] * th[j]) / (1.0 + q[j + 1] * th[j] / u[j]);
        }
        // Chain from the source plane down: c_j = dQ_0 / dQ_j.
        Cx c = 1.0;
        // Walks down the stack. On entry to layer j, c holds dQ_0 / dQ_j, because dQ_j / dQ_{j+1}
        // = u^2 sech^2 / den^2.
        for (int j = 0; j < entries; ++j) {
            if (j == last) {
                // In the half-space Q = u = sqrt(g + lambda^2), so dQ/dg = 1 / (2u), scaled by the
                // chain.
                dqdg[j] = c / (2.0 * u[j]);
                break;
            }
            const double t = stack.t[j];
            const Cx sech2 = 1.0 - th[j] * th[j];
            const Cx num = q[j + 1] + u[j] * th[j];
            const Cx den = u[j] + q[j + 1] * th[j];
            const Cx dnum = th[j] + u[j] * t * sech2;
            const Cx dden = 1.0 + q[j + 1] * t * sech2;
            // With Q_j = u num / den and d tanh / du = t sech^2, the logarithmic derivative gives
            // dQ/du; dividing by 2u then turns it into dQ/dg.
            const Cx dqdu = q[j] * (dnum / num + 1.0 / u[j] - dden / den);
            dqdg[j] = c * dqdu / (2.0 * u[j]);
            // From d tanh / dt = u sech^2 it follows that dQ_j / dt = u^2 sech^2 (u^2 - Q_{j+1}^2)
            // / den^2.
            dqdt[j] = c * u[j] * u[j] * sech2 * (u[j] * u[j] - q[j + 1] * q[j + 1]) / (den * den);
            // Updated only after layer j's derivatives have used the old value.
            c *= sech2 * u[j] * u[j] / (den * den);
        }
        const Cx qs = q[0];
        kernel[k] = secondaryKernel(qs, lambda);
        // The derivative of lambda^2 (lambda - Q) / (2 (Q + lambda)) with respect to Q is
        // -lambda^3 / (Q + lambda)^2.
        const Cx dKdQ = -lambda * l2 / ((qs + lambda) * (qs + lambda));
        for (size_t i = 0; i < n; ++i) {
            // Offsetting by firstEarth skips the air entry: neither its constant nor the height is
            // a parameter row.
            const int j = stack.firstEarth + static_cast<int>(i);
            // g = i omega mu0 / rho, so dg/drho = -i omega mu0 / rho^2.
            const Cx dgdrho(0.0, -omega * kMu0 / (rho[i] * rho[i]));
            dKernel[i][k] = dKdQ * dqdg[j] * dgdrho;
            // Thickness rows follow the n resistivity rows; the half-space has none.
            if (i + 1 < n) dKernel[n + i][k] = dKdQ * dqdt[j];
        }
    }

    std::vector<Cx> hz, hr;
    filterFields(r, kernel, true, hz, hr);
    D.assign(rows, arofdoubleM(r.size(), 0.0));
    std::vector<Cx> dhz, dhr;
    for (size_t row = 0; row < rows; ++row) {
        // Filtering is linear, so filtering the kernel derivative gives the field derivative
        // directly.
        filterFields(r, dKernel[row], false, dhz, dhr);
        for (size_t m = 0; m < r.size(); ++m) {
            const double az = std::abs(hz[m]);
            const double ar = std::abs(hr[m]);
            // Quotient rule for |Hz| / |Hr|.
            const double dRatio = (ar * absDerivative(hz[m], dhz[m]) - az * absDerivative(hr[m], dhr[m])) / (ar * ar);
            D[row][m] = HzHrRatioToResistivityDerivative(az / ar, dRatio, r[m], f);
        }
    }
}

}  // namespace quor
