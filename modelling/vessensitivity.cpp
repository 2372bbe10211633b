/*
 * Computes how the apparent resistivity of a layered earth, and optionally its apparent
 * chargeability, changes with each layer resistivity and thickness, to build the Jacobian of the
 * inversion. Derivative kernels at the filter wavenumbers are summed per electrode separation into
 * the shared scratch sepValues. CombineDerivativeRows then turns these into per-spacing values
 * with the geometric factors and index tables of the prepared geometry. Rows hold n resistivities
 * first, then n - 1 thicknesses. The filter path follows highContrast, and chargeability
 * derivatives come from a second model with each resistivity divided by 1 - eta / 100.
 */
#include "modelling/vessensitivity.h"

#include <cmath>
#include <stdexcept>

#include "core/project/forwardstate.h"
#include "core/project/project.h"
#include "modelling/frequencydispatch.h"
#include "modelling/layerkernel.h"
#include "modelling/vesforward.h"

namespace quor {

using namespace detail;

namespace {

// Scratch of the derivative passes, reused by every call (one thread).
arofdoubleM rowValues;    // [row][k]
arofdoubleM sums;         // [row][separation]
arofdoubleM sepValues;    // [row][separation]
arofdoubleM lambdasBuf;
// forwardPotentials holds the model's own separation potentials on the one-pass path; apparent0/j0
// and apparentStar/jStar keep the two models of the Jacobian apart, because the second pass
// overwrites sepValues.
arofdoubleM forwardPotentials;
arofdoubleM apparent0, apparentStar, perturbed, logFactors, starSquares;
ararofdoubleM j0, jStar;

// Requires at least one layer and at least n - 1 thicknesses; the loops in this file read only the
// first n - 1 thicknesses.
void CheckModel(const arofdoubleM& rho, const arofdoubleM& h) {
    if (rho.empty()) throw std::out_of_range("layered model without layers");
    if (h.size() + 1 < rho.size()) throw std::out_of_range("layered model with fewer thicknesses than boundaries");
}

double DivideTwoPi(double v) { return static_cast<double>(v / TwoPi); }

// Potential derivatives of every separation, [row][separation], by the designed filter. With
// forward, the potentials of the model itself as well (as SeparationPotentialsDesigned gives
// them): its kernel comes from the same recursion and is summed with the rows.
void SeparationDerivativesDesigned(const arofdoubleM& rho, const arofdoubleM& h, arofdoubleM* forward = nullptr) {
    // Row p < n is the derivative by resistivity p and row n + i the derivative by thickness i, so
    // 3 layers give 5 rows.
    const size_t n = rho.size(), nRows = 2 * n - 1;
    const size_t m = distanceTable.size(), count = designedAbscissae.size();
    const TanhTable& t = Tanhs(SharedTanhTable(DesignedTanh), 40, h, n, designedAbscissae.data(), count);
    // With forward, row 0 of rowValues and of sums holds the model's own kernel and the derivative
    // rows start one row later; copying sepValues from sums skips that row again.
    const size_t extra = forward ? 1 : 0;
    rowValues.resize((nRows + extra) * count);
    DerivativeRows(rho.data(), n, t, designedAbscissae.data(), rowValues.data() + extra * count,
                   forward ? rowValues.data() : nullptr);
    if (forward)
        for (size_t k = 0; k < count; ++k) rowValues[k] -= rho[0];
    sums.resize((nRows + extra) * m);
    const arofdoubleM& w = DesignedWeightsByAbscissa();
    FilterSumsRows(w.data(), m, rowValues.data(), nRows + extra, count, sums.data());
    if (forward) {
        forward->assign(sums.begin(), sums.begin() + static_cast<std::ptrdiff_t>(m));
        PotentialsFromSums(forward->data(), m, rho[0]);
    }
    sepValues.assign(sums.begin() + static_cast<std::ptrdiff_t>(extra * m), sums.end());
    AddQuotients(sepValues.data(), 1.0, distanceTable.data(), m);
    DivideByTwoPi(sepValues.data(), nRows * m);
}

// The same by the fixed filter, at x_j / r for every separation r.
void SeparationDerivativesFixed(const arofdoubleM& rho, const arofdoubleM& h) {
    const size_t n = rho.size(), nRows = 2 * n - 1;
    const size_t m = distanceTable.size();
    // The fixed abscissae are filled on first use and then kept; only their count is checked.
    if (fixedAbscissae.size() < static_cast<size_t>(FixedFilterCount)) FillFixedAbscissae(fixedAbscissae);
    const size_t count = m * FixedFilterCount;
    lambdasBuf.resize(count);
    // Each separation gets its own 61 wavenumbers x_j / r, so 4 separations give 244 entries, with
    // separation s starting at offset s * 61.
    for (size_t s = 0; s < m; ++s)
        for (int j = 0; j < FixedFilterCount; ++j) lambdasBuf[s * FixedFilterCount + j] = fixedAbscissae[j] / distanceTable[s];
    const TanhTable& t = Tanhs(SharedTanhTable(FixedTanh40), 40, h, n, lambdasBuf.data(), count);
    rowValues.resize(nRows * count);
    DerivativeRows(rho.data(), n, t, lambdasBuf.data(), rowValues.data());
    sepValues.resize(nRows * m);
    for (size_t p = 0; p < nRows; ++p)
        for (size_t s = 0; s < m; ++s) {
            const double r = distanceTable[s];
            const double d = FixedFilterSum(rowValues.data() + p * count + s * FixedFilterCount);
            // Row 0 also carries 1 / (2 pi r), the derivative of rho0 / (2 pi r); r = 10 and d = 2
            // give (0.1 + 0.2) / 2 pi, about 0.0477, against 0.2 / 2 pi, about 0.0318, in the
            // other rows.
            sepValues[p * m + s] = p == 0 ? DivideTwoPi(1.0 / r + d / r) : DivideTwoPi(d / r);
        }
}

}  // namespace

// Equals 1 / ((|v| + s) * 2.3026), so s must be non-zero; v = 10 and s = 1 give 1 / 25.33, about
// 0.0395.
double ChargeabilityLogFactor(double v, double s) { return 1.0 / ((std::fabs(v) / s + 1.0) * s * 2.3026); }

// Writes the derivatives of T0 - rho0 at one wavenumber into one column of derivatives, with
// resistivity rows before thickness rows. With highContrast the wavenumber becomes lambda / r, as
// on the fixed path.
void TransformDerivatives(const arofdoubleM& resistivities, const arofdoubleM& thicknesses, ararofdoubleM& derivatives,
                          size_t column, double r, double lambda) {
    CheckModel(resistivities, thicknesses);
    const size_t n = resistivities.size(), nRows = 2 * n - 1;
    if (derivatives.size() < nRows) throw std::out_of_range("derivative matrix with too few rows");
    const double l = highContrast ? lambda / r : lambda;
    arofdoubleM t(n - 1), T(n), c(n), rows(nRows);
    for (size_t i = 0; i + 1 < n; ++i) t[i] = TanhClamp40(l * thicknesses[i]);
    // T[i] is the transform seen at the top of layer i, built upward from the basement, where it
    // equals the basement resistivity.
    T[n - 1] = resistivities[n - 1];
    for (size_t i = n - 1; i-- > 0;) {
        const double p = resistivities[i];
        T[i] = (T[i + 1] + p * t[i]) / (1.0 + T[i + 1] * t[i] / p);
    }
    // c[i] is dT[0] / dT[i], the running product of dT[k] / dT[k + 1] = p^2 (1 - t^2) / (p + t
    // b)^2 over the layers above i.
    c[0] = 1.0;
    for (size_t i = 0; i + 1 < n; ++i) {
        const double p = resistivities[i], b = T[i + 1], tk = t[i];
        const double den = (p + tk * b) * (p + tk * b);
        c[i + 1] = c[i] * (p * p * (1.0 - tk * tk) / den);
        // rows[i] is c[i] times dT[i] / d rho_i, and rows[n + i] uses dt / dh = l (1 - t^2); with
        // one layer neither loop runs, so rows[0] is 1 and becomes 0 after the minus 1.
        rows[i] = c[i] * (tk * (p * p + 2.0 * p * b * tk + b * b) / ((p + b * tk) * (p + b * tk)));
        rows[n + i] = c[i] * ((tk * tk - 1.0) * p * l * (b * b - p * p) / den);
    }
    rows[n - 1] = c[n - 1];
    // Every row is scaled by the same factor rw^2 / (rw + T[0])^2, through which T[0] is seen
    // below the water layer; the step is skipped when the water resistivity or thickness is 0.
    if (waterResistivity * waterThickness != 0.0) {
        const double rw = waterResistivity / TanhClamp40(std::fabs(waterThickness * l));
        const double f = rw * rw / ((rw + T[0]) * (rw + T[0]));
        for (double& v : rows) v *= f;
    }
    rows[0] -= 1.0;
    for (size_t p = 0; p < nRows; ++p) {
        // A failing column check leaves the rows before it already written.
        if (derivatives[p].size() <= column) throw std::out_of_range("derivative matrix with too few columns");
        derivatives[p][column] = rows[p];
    }
}

namespace {

// Separation values of every row (sepValues) into spacing values: K * (V(AM) - V(AN) - ...); 0
// where the layout gives no response (the response has no value there and does not change).
void CombineDerivativeRows(size_t nRows, size_t spacings, ararofdoubleM& derivatives) {
    const size_t m = distanceTable.size();
    for (size_t p = 0; p < nRows; ++p) {
        const double* d = sepValues.data() + p * m;
        // A negative index means that electrode pair has no separation entry, so it contributes 0.
        auto at = [&](int32_t index) { return index < 0 ? 0.0 : d[static_cast<size_t>(index)]; };
        double* out = derivatives[p].data();
        for (size_t j = 0; j < spacings; ++j) {
            if (!SpacingLayoutUsable(j)) {
                out[j] = 0.0;
                continue;
            }
            const double k = geomFactors[j];
            switch (geomKind) {
                case GeomPolePole: out[j] = k * at(amIndex[j]); break;
                case GeomPoleDipole: out[j] = k * (at(amIndex[j]) - at(anIndex[j])); break;
                case GeomFourPoint:
                // K = 2 with AM, AN, BM, BN values 0.5, 0.2, 0.2, 0.5 gives 2 * (0.5 - 0.2 - 0.2 +
                // 0.5) = 1.2.
                case GeomGeneral: out[j] = k * (at(amIndex[j]) - at(anIndex[j]) - at(bmIndex[j]) + at(bnIndex[j])); break;
                // Any other geometry kind gets the no-value marker in every row.
                default: out[j] = NoValueMarker; break;
            }
        }
    }
}

// Whether the apparent resistivity by the designed filter and the derivatives come from one
// pass: a direct-current profile with its geometry whose derivatives take the designed filter.
bool OneDesignedPass() {
    return !highContrast && geometryPrepared && !geomFactors.empty() &&
           !UsesFrequencyDomainResponse(project.profile.frequencies);
}

// ApparentResistivityDesignedFilter and ApparentResistivityDerivatives of one model in one pass
// (when OneDesignedPass()).
void DesignedResponseAndDerivatives(const arofdoubleM& rho, const arofdoubleM& h, arofdoubleM& apparent,
                                    ararofdoubleM& derivatives) {
    const size_t nRows = 2 * rho.size() - 1, spacings = geomFactors.size();
    // This must run before CombineDerivativeRows, because it fills sepValues, which that function
    // reads.
    SeparationDerivativesDesigned(rho, h, &forwardPotentials);
    CombinePotentials(forwardPotentials.data(), apparent);
    derivatives.resize(nRows);
    for (auto& row : derivatives) row.resize(spacings);
    CombineDerivativeRows(nRows, spacings, derivatives);
}

}  // namespace

void ApparentResistivityDerivatives(const arofdoubleM& resistivities, const arofdoubleM& thicknesses,
                                    ararofdoubleM& derivatives) {
    CheckModel(resistivities, thicknesses);
    const ProfileData& profile = project.profile;
    // For a frequency-domain profile the frequency-domain derivatives do the whole job, and the
    // row shape is theirs.
    if (UsesFrequencyDomainResponse(profile.frequencies)) {
        FrequencyDomainDerivatives(profile.frequencies, profile.sp, resistivities, thicknesses, derivatives);
        return;
    }
    const size_t n = resistivities.size(), nRows = 2 * n - 1;
    // Without a prepared geometry every row is emptied and nothing is computed.
    const size_t spacings = geometryPrepared ? geomFactors.size() : 0;
    derivatives.resize(nRows);
    for (auto& row : derivatives) row.resize(spacings);
    if (spacings == 0) return;
    // highContrast is set by ComputeVesResponse, so the path here is the one that call chose last.
    if (highContrast)
        SeparationDerivativesFixed(resistivities, thicknesses);
    else
        SeparationDerivativesDesigned(resistivities, thicknesses);
    CombineDerivativeRows(nRows, spacings, derivatives);
}

void ComputeVesResponseJacobian(const arofdoubleM& resistivities, const arofdoubleM& chargeabilities,
                                const arofdoubleM& thicknesses, bool withChargeability, double shift,
                                ararofdoubleM& jacobian) {
    CheckModel(resistivities, thicknesses);
    const size_t n = resistivities.size();
    if (withChargeability && chargeabilities.size() < n) throw std::out_of_range("fewer chargeabilities than layers");

    // Decided once, so both models of this call take the same path.
    const bool onePass = OneDesignedPass();
    if (onePass) {
        DesignedResponseAndDerivatives(resistivities, thicknesses, apparent0, j0);
    } else {
        ApparentResistivityDesignedFilter(resistivities, thicknesses, apparent0);
        ApparentResistivityDerivatives(resistivities, thicknesses, j0);
    }
    const size_t m = apparent0.size();
    // n = 3 and m = 10 give 8 rows by 20 columns with chargeability, or 5 rows by 10 columns
    // without.
    const size_t rows = withChargeability ? 3 * n - 1 : 2 * n - 1;
    const size_t cols = withChargeability ? 2 * m : m;
    const size_t thicknessRow = withChargeability ? 2 * n : n;
    jacobian.resize(rows);
    // Zero-filled, so the chargeability rows keep 0 in the apparent-resistivity columns, where
    // chargeability has no effect.
    for (auto& row : jacobian) row.assign(cols, 0.0);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < m; ++j) jacobian[i][j] = j0[i][j] / apparent0[j];
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = 0; j < m; ++j) jacobian[thicknessRow + i][j] = j0[n + i][j] / apparent0[j];
    if (!withChargeability) return;

    perturbed.resize(n);
    // Each chargeability must differ from 100; eta = 20 and rho = 100 give q = 0.8 and rho* = 125.
    for (size_t i = 0; i < n; ++i) perturbed[i] = resistivities[i] / (1.0 - chargeabilities[i] / 100.0);
    if (onePass) {
        DesignedResponseAndDerivatives(perturbed, thicknesses, apparentStar, jStar);
    } else {
        ApparentResistivityDesignedFilter(perturbed, thicknesses, apparentStar);
        ApparentResistivityDerivatives(perturbed, thicknesses, jStar);
    }
    // Per spacing the log factor and rho*_a^2, then row by row over the spacings.
    logFactors.resize(m);
    starSquares.resize(m);
    for (size_t j = 0; j < m; ++j) {
        const double ra = apparent0[j], rs = apparentStar[j];
        // Apparent chargeability in percent from the two responses: rs = 125 and ra = 100 give 20.
        const double etaA = 100.0 * (rs - ra) / rs;
        logFactors[j] = ChargeabilityLogFactor(etaA, shift);
        starSquares[j] = rs * rs;
    }
    const double* ra = apparent0.data();
    const double* rs = apparentStar.data();
    const double* l = logFactors.data();
    const double* rs2 = starSquares.data();
    // eta_a = 100 (1 - rho_a / rho*_a) with rho*_i = rho_i / q_i, q_i = 1 - eta_i / 100:
    // d rho*_i / d rho_i = 1 / q_i and d rho*_i / d eta_i = rho_i / (100 q_i^2).
    for (size_t i = 0; i < n; ++i) {
        const double q = 1.0 - chargeabilities[i] / 100.0;
        const double rho = resistivities[i];
        const double* js = jStar[i].data();
        const double* jz = j0[i].data();
        // Chargeability derivatives fill columns m onward, by resistivity into rows i and by
        // chargeability into rows n + i.
        double* dRho = jacobian[i].data() + m;
        double* dEta = jacobian[n + i].data() + m;
        for (size_t j = 0; j < m; ++j) {
            dRho[j] = l[j] * 100.0 * (ra[j] * js[j] / q - rs[j] * jz[j]) / rs2[j];
            dEta[j] = l[j] * js[j] * ra[j] * rho / (q * q * rs2[j]);
        }
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const double* js = jStar[n + i].data();
        const double* jz = j0[n + i].data();
        double* dH = jacobian[2 * n + i].data() + m;
        // Both models share the thicknesses, so d rho*_a / dh is jStar itself, with no 1 / q
        // factor.
        for (size_t j = 0; j < m; ++j) dH[j] = l[j] * 100.0 * (ra[j] * js[j] - rs[j] * jz[j]) / rs2[j];
    }
}

}  // namespace quor
