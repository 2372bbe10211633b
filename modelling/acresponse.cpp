#include "modelling/acresponse.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>

#include "core/project/forwardstate.h"
#include "modelling/hankelfilter.h"

namespace quor {

namespace {

using Cx = std::complex<double>;

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kMu0 = 4.0e-7 * std::numbers::pi;
constexpr double kEps0 = 1.0e-9 / (36.0 * std::numbers::pi);
constexpr int kFilterPoints = 120;
constexpr long double kLambdaMin = 1e-12L;
constexpr long double kLambdaMax = 50000.0L;

// Gauss-Legendre points and weights on [0, 1] for orders 1 to 7.
constexpr double kNodes[7][7] = {
    {0.5},
    {0.2113249, 0.7886751},
    {0.1127017, 0.5, 0.8872983},
    {0.0694318, 0.3300095, 0.6699905, 0.9305682},
    {0.04691, 0.2307653, 0.5, 0.7692347, 0.95309},
    {0.0337653, 0.1693953, 0.3806904, 0.6193096, 0.8306047, 0.9662347},
    {0.0254461, 0.1292344, 0.2970774, 0.5, 0.7029226, 0.8707656, 0.9745539},
};
constexpr double kWeights[7][7] = {
    {1.0},
    {0.5, 0.5},
    {0.2777778, 0.4444444, 0.2777778},
    {0.1739274, 0.3260726, 0.3260726, 0.1739274},
    {0.1184634, 0.2393143, 0.2844445, 0.2393143, 0.1184634},
    {0.0856622, 0.1803808, 0.233957, 0.233957, 0.1803808, 0.0856622},
    {0.0647425, 0.1398527, 0.190915, 0.2089796, 0.190915, 0.1398527, 0.0647425},
};

struct AcState {
    std::vector<ABMNrecord> records;
    arofdoubleM table;     // separations of the wire integrals (0.1 % tolerance)
    arofdoubleM endTable;  // separations of the end-point potentials (exact)
    arofdoubleM abscissae;
    ararofdoubleM w0, wEnd;
};

AcState& acState() {
    static AcState s;
    return s;
}

Cx toCx(complex z) { return {z.re, z.im}; }
complex fromCx(Cx z) { return {z.real(), z.imag()}; }

double distance(Cx a, Cx b) { return std::abs(a - b); }

bool atInfinity(complex p) { return p.re == NoValueMarker || !std::isfinite(p.re) || !std::isfinite(p.im); }

// p mirrored in the perpendicular bisector of the segment from u to v (u != v).
complex mirrorInBisector(complex p, complex u, complex v) {
    const Cx c = (toCx(u) + toCx(v)) / 2.0;
    const Cx dir = (toCx(v) - toCx(u)) / std::abs(toCx(v) - toCx(u));
    const Cx d = toCx(p) - c;
    const double along = d.real() * dir.real() + d.imag() * dir.imag();
    return fromCx(toCx(p) - 2.0 * along * dir);
}

// Index of d in the table of end-point separations, appended when it is not there; a potential
// difference over a short MN needs the separations as they are.
int findOrAddEndDistance(arofdoubleM& table, double d) {
    for (size_t i = 0; i < table.size(); ++i)
        if (std::abs(table[i] - d) <= 1e-12 * std::max(table[i], d)) return static_cast<int>(i);
    table.push_back(d);
    return static_cast<int>(table.size()) - 1;
}

void prepareRecord(ABMNrecord& rec, arofdoubleM& table, arofdoubleM& endTable) {
    CompleteAcElectrodes(rec.pointA, rec.pointB, rec.pointM, rec.pointN);
    const complex* current[2] = {&rec.pointA, &rec.pointB};
    const complex* receiving[2] = {&rec.pointM, &rec.pointN};
    // End-point pairs AM, AN, BM, BN: their separations and the geometric factor over the pairs
    // whose electrodes both lie at a finite place. Two electrodes on one place (also when only the
    // rounding of their positions parts them) leave the record without a response.
    double separations[4] = {-1.0, -1.0, -1.0, -1.0};
    double largest = 0.0;
    for (int k = 0; k < 4; ++k) {
        const complex& c = *current[k / 2];
        const complex& r = *receiving[k % 2];
        if (atInfinity(c) || atInfinity(r)) continue;
        separations[k] = distance(toCx(c), toCx(r));
        largest = std::max(largest, separations[k]);
    }
    const bool receiverOnOnePlace = !atInfinity(rec.pointM) && !atInfinity(rec.pointN) &&
                                    distance(toCx(rec.pointM), toCx(rec.pointN)) <= largest * ElectrodeCoincidenceRatio;
    double sum = 0.0;
    bool anyCurrent = false, anyReceiving = false, coincide = false;
    for (int k = 0; k < 4; ++k) {
        const complex& c = *current[k / 2];
        const complex& r = *receiving[k % 2];
        anyCurrent = anyCurrent || !atInfinity(c);
        anyReceiving = anyReceiving || !atInfinity(r);
        rec.endIndex[k] = -1;
        if (atInfinity(c) || atInfinity(r)) continue;
        const double d = separations[k];
        if (d <= largest * ElectrodeCoincidenceRatio) {
            coincide = true;
            continue;
        }
        rec.endIndex[k] = findOrAddEndDistance(endTable, d);
        sum += (k == 0 || k == 3 ? 1.0 : -1.0) / d;
    }
    rec.geometricFactor = kTwoPi / sum;
    rec.usable = anyCurrent && anyReceiving && !coincide && !receiverOnOnePlace;
    const bool wires = !atInfinity(rec.pointA) && !atInfinity(rec.pointB) && !atInfinity(rec.pointM) &&
                       !atInfinity(rec.pointN) && !(rec.pointA == rec.pointB) && !(rec.pointM == rec.pointN);
    rec.abOrder = rec.mnOrder = 0;
    rec.abLength = rec.mnLength = 0.0;
    rec.mnCos = rec.mnSin = 0.0;
    rec.pairVectors.clear(), rec.pairIndices.clear();
    if (!wires) return;  // the end-point potentials alone

    const Cx a = toCx(rec.pointA), b = toCx(rec.pointB), m = toCx(rec.pointM), n = toCx(rec.pointN);
    rec.abLength = distance(a, b);
    rec.mnLength = distance(m, n);

    // No AB point may lie on the receiving wire. Where the wires overlap on one line (a
    // symmetric array with a long MN, dipoles that run into each other) the induction kernel is
    // singular at such a point, so the AB order is lowered until no point is left there. A
    // point lies on MN where it falls strictly between M and N along MN and nearer to its line
    // than a hundredth of the shorter wire (the nearness of the MN order below, so that a
    // receiver a little off the line is taken as on it). The test is made in the plane, not
    // along the profile: a layout measures the same however it is turned, a current wire beside
    // the receiving wire keeps all its points however much of it runs alongside, and for wires
    // on the profile line exactly the points whose x lies between Mx and Nx are left out.
    const double nearness = std::min(rec.abLength, rec.mnLength) / 100.0;
    const auto onReceiver = [&](Cx q) {
        const Cx mn = n - m, fromM = q - m, fromN = q - n;
        const double pastM = fromM.real() * mn.real() + fromM.imag() * mn.imag();
        const double beforeN = -(fromN.real() * mn.real() + fromN.imag() * mn.imag());
        if (!(pastM > 0.0 && beforeN > 0.0)) return false;
        return std::abs(fromM.real() * mn.imag() - fromM.imag() * mn.real()) < nearness * rec.mnLength;
    };
    int nab = 4;
    for (;;) {
        bool inside = false;
        for (int i = 0; i < nab && !inside; ++i) inside = onReceiver(a + (b - a) * GaussLegendreNode(nab, i));
        if (!inside || nab == 0) break;
        --nab;
    }
    // No MN point may come closer to an AB point than a hundredth of the shorter wire.
    const double closest = std::min(rec.abLength, rec.mnLength) / 100.0;
    int nmn = 5;
    for (;;) {
        bool close = false;
        for (int i = 0; i < nab && !close; ++i)
            for (int j = 0; j < nmn && !close; ++j)
                close = distance(a + (b - a) * GaussLegendreNode(nab, i), m + (n - m) * GaussLegendreNode(nmn, j)) <
                        closest;
        if (!close || nmn == 0) break;
        --nmn;
    }
    rec.abOrder = nab;
    rec.mnOrder = nmn;

    // The record's frame: origin at the middle of AB, B on the positive x axis.
    const Cx origin = (a + b) / 2.0;
    const double half = rec.abLength / 2.0;
    const double c = half > 0.0 ? (b - origin).real() / half : 1.0;
    const double s = half > 0.0 ? (b - origin).imag() / half : 0.0;
    const auto frame = [&](Cx p) {
        const Cx d = p - origin;
        return Cx(c * d.real() + s * d.imag(), c * d.imag() - s * d.real());
    };
    const Cx dir = rec.mnLength > 0.0 ? (n - m) / rec.mnLength : Cx(0.0, 0.0);
    rec.mnCos = c * dir.real() + s * dir.imag();
    rec.mnSin = c * dir.imag() - s * dir.real();

    rec.pairVectors.assign(nab, arofcomplexM(nmn));
    rec.pairIndices.assign(nab, arofintM(nmn, -1));
    for (int j = 0; j < nmn; ++j) {
        const Cx p = frame(m + (n - m) * GaussLegendreNode(nmn, j));
        for (int i = 0; i < nab; ++i) {
            const Cx v = p - frame(a + (b - a) * GaussLegendreNode(nab, i));
            rec.pairVectors[i][j] = fromCx(v);
            rec.pairIndices[i][j] = FindOrAddAcDistance(table, std::abs(v));
        }
    }
}

// tanh of a wavenumber times a thickness (real part >= 0): exactly 1 once e^-2z underflows.
Cx layerTanh(Cx z) {
    if (z.real() < 0.0) return std::tanh(z);
    const Cx e = std::exp(-2.0 * z);
    return (1.0 - e) / (1.0 + e);
}

// One step of an admittance recursion S = (q + a t) / (1 + q t / a) and its partial derivatives.
struct Step {
    Cx value, dq, da, dt;
};
Step layerStep(Cx q, Cx a, Cx t) {
    const Cx den = a + q * t;
    const Cx num = q + a * t;
    Step s;
    s.value = a * num / den;
    s.dq = a * a * (1.0 - t * t) / (den * den);
    s.da = t * (a * a + 2.0 * a * q * t + q * q) / (den * den);
    s.dt = a * (a * a - q * q) / (den * den);
    return s;
}

// The transforms: at every separation of the wire integral Td (J0 of lambda/(lambda+Y)), by which
// i omega mu0 Td(r)/(2 pi) is the mutual impedance of two parallel wire elements at distance r;
// at every end-point separation Tq (J0 of (Z - i omega mu0/(lambda+Y))/lambda), the potential
// of a grounded end. The kernel of Tq tends to a finite value at lambda = 0 (Z tends to
// i omega mu0/Y there), and to the direct-current resistivity transform as the frequency goes
// to 0.
struct Transforms {
    std::vector<Cx> td, tq;
};

struct Kernels {
    std::vector<Cx> d, q;  // per abscissa
    void resize(size_t count) {
        d.assign(count, Cx());
        q.assign(count, Cx());
    }
};

Cx dot(const arofdoubleM& w, const std::vector<Cx>& k) {
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < k.size(); ++i) {
        re += w[i] * k[i].real();
        im += w[i] * k[i].imag();
    }
    return {re, im};
}

void transform(const AcState& s, const Kernels& k, Transforms& t) {
    t.td.assign(s.table.size(), Cx());
    for (size_t m = 0; m < s.table.size(); ++m) t.td[m] = dot(s.w0[m], k.d);
    t.tq.assign(s.endTable.size(), Cx());
    for (size_t m = 0; m < s.endTable.size(); ++m) t.tq[m] = dot(s.wEnd[m], k.q);
}

// The normalised voltage of one record from the transforms: the end-point potentials of A and B
// at M and N, plus the induction between the wires, integrated over the Gauss points of both and
// weighted by the cosine of the angle between them. (The field of the current wire along MN
// adds up to exactly these two parts: its end terms are gradients, whose integral along MN is
// the difference of the potentials at M and N, however close an electrode comes to the wire.)
Cx recordVoltage(const ABMNrecord& rec, const Transforms& t, Cx iwm) {
    Cx ends = 0.0;
    for (int k = 0; k < 4; ++k)
        if (rec.endIndex[k] >= 0) ends += (k == 0 || k == 3 ? 1.0 : -1.0) * t.tq[static_cast<size_t>(rec.endIndex[k])];
    Cx induction = 0.0;
    if (rec.mnCos != 0.0)
        for (int j = 0; j < rec.mnOrder; ++j) {
            Cx alongAb = 0.0;
            for (int i = 0; i < rec.abOrder; ++i)
                alongAb += GaussLegendreWeight(rec.abOrder, i) * t.td[static_cast<size_t>(rec.pairIndices[i][j])];
            induction += GaussLegendreWeight(rec.mnOrder, j) * alongAb;
        }
    return (ends + rec.mnCos * iwm * induction * (rec.abLength * rec.mnLength)) / kTwoPi;
}

// d|K Z| / dp for a change dZ of Z; 0 where Z is 0.
double rhoaDerivative(double k, Cx z, Cx dz) {
    const double a = std::abs(z);
    if (a == 0.0) return 0.0;
    return std::abs(k) * (z.real() * dz.real() + z.imag() * dz.imag()) / a;
}

}  // namespace

double GaussLegendreNode(int n, int i) { return kNodes[n - 1][i]; }
double GaussLegendreWeight(int n, int i) { return kWeights[n - 1][i]; }

int FindOrAddAcDistance(arofdoubleM& table, double d) {
    for (size_t i = 0; i < table.size(); ++i) {
        const double t = table[i];
        if (std::abs(t - d) / std::max({std::abs(t), std::abs(d), 1e-7}) * 100.0 < 0.1) return static_cast<int>(i);
    }
    table.push_back(d);
    return static_cast<int>(table.size()) - 1;
}

const std::vector<ABMNrecord>& AcRecords() { return acState().records; }
const arofdoubleM& AcDistanceTable() { return acState().table; }
const arofdoubleM& AcEndDistanceTable() { return acState().endTable; }

void CompleteAcElectrodes(complex& a, complex& b, complex& m, complex& n) {
    const bool receiverFinite = !atInfinity(m) && !atInfinity(n) && !(m == n);
    const bool currentFinite = !atInfinity(a) && !atInfinity(b) && !(a == b);
    if (receiverFinite && atInfinity(a) != atInfinity(b)) {
        if (atInfinity(b)) b = mirrorInBisector(a, m, n);
        else a = mirrorInBisector(b, m, n);
    } else if (currentFinite && atInfinity(m) != atInfinity(n)) {
        if (atInfinity(n)) n = mirrorInBisector(m, a, b);
        else m = mirrorInBisector(n, a, b);
    }
}

void PrepareAcRecords(const AcElectrodeLayout& layout) {
    const size_t count = layout.mx.size();
    for (const arofdoubleM* v : {&layout.ax, &layout.ay, &layout.bx, &layout.by, &layout.my, &layout.nx, &layout.ny})
        if (v->size() < count) throw std::invalid_argument("AC arrays: electrode arrays shorter than the spacings");

    AcState next;
    next.records.resize(count);
    for (size_t i = 0; i < count; ++i) {
        ABMNrecord& rec = next.records[i];
        rec.pointA = {layout.ax[i], layout.ay[i]};
        rec.pointB = {layout.bx[i], layout.by[i]};
        rec.pointM = {layout.mx[i], layout.my[i]};
        rec.pointN = {layout.nx[i], layout.ny[i]};
        prepareRecord(rec, next.table, next.endTable);
    }
    arofdoubleM gridEnd;
    DesignHankelFilter(0, kFilterPoints, kFilterPoints, kLambdaMin, kLambdaMax, next.table, next.abscissae, next.w0);
    DesignHankelFilter(0, kFilterPoints, kFilterPoints, kLambdaMin, kLambdaMax, next.endTable, gridEnd, next.wEnd);
    acState() = std::move(next);
}

void EvaluateAcRecords(bool withDerivatives, const arofdoubleM& resistivities, const arofdoubleM& thicknesses,
                       double frequency) {
    AcState& s = acState();
    const size_t n = resistivities.size();
    if (n == 0) throw std::invalid_argument("AC response: no layers");
    if (thicknesses.size() < n - 1) throw std::invalid_argument("AC response: fewer thicknesses than layer boundaries");
    const double omega = kTwoPi * frequency;
    const Cx iwm(0.0, omega * kMu0);
    const double air = omega * omega * kMu0 * kEps0;
    std::vector<Cx> g(n);
    for (size_t k = 0; k < n; ++k) g[k] = Cx(air, omega * kMu0 / resistivities[k]);
    const arofdoubleM& rho = resistivities;
    const arofdoubleM& h = thicknesses;

    const size_t count = s.abscissae.size();
    const size_t params = withDerivatives ? 2 * n - 1 : 0;
    Kernels kernels;
    kernels.resize(count);
    std::vector<Kernels> dKernels(params);
    for (Kernels& k : dKernels) k.resize(count);

    std::vector<Cx> u(n), du(n), t(n), y(n), z(n);
    std::vector<Step> sy(n), sz(n);
    for (size_t ik = 0; ik < count; ++ik) {
        const double lambda = s.abscissae[ik];
        const double l2 = lambda * lambda;
        for (size_t k = 0; k < n; ++k) u[k] = std::sqrt(g[k] + l2);
        y[n - 1] = u[n - 1];
        z[n - 1] = rho[n - 1] * u[n - 1];
        for (size_t kk = n - 1; kk-- > 0;) {
            t[kk] = layerTanh(u[kk] * h[kk]);
            sy[kk] = layerStep(y[kk + 1], u[kk], t[kk]);
            sz[kk] = layerStep(z[kk + 1], rho[kk] * u[kk], t[kk]);
            y[kk] = sy[kk].value;
            z[kk] = sz[kk].value;
        }
        const Cx y0 = y[0], z0 = z[0];
        const Cx inv = 1.0 / (lambda + y0);
        kernels.d[ik] = lambda * inv;
        kernels.q[ik] = (z0 - iwm * inv) / lambda;
        if (!withDerivatives) continue;

        // Chain products from the surface down: cy = dY_0/dY_k, cz = dZ_0/dZ_k.
        Cx cy = 1.0, cz = 1.0;
        for (size_t k = 0; k < n; ++k) {
            const Cx dudrho = -iwm / (2.0 * rho[k] * rho[k] * u[k]);
            Cx dy, dz;
            if (k == n - 1) {
                dy = cy * dudrho;
                dz = cz * (u[k] + rho[k] * dudrho);
            } else {
                const Cx sech2 = 1.0 - t[k] * t[k];
                const Cx dtdu = h[k] * sech2;
                dy = cy * (sy[k].da + sy[k].dt * dtdu) * dudrho;
                dz = cz * (sz[k].da * (u[k] + rho[k] * dudrho) + sz[k].dt * dtdu * dudrho);
                const Cx dtdh = u[k] * sech2;
                const Cx dyh = cy * sy[k].dt * dtdh;
                const Cx dzh = cz * sz[k].dt * dtdh;
                Kernels& kh = dKernels[n + k];
                kh.d[ik] = -lambda * dyh * inv * inv;
                kh.q[ik] = (dzh + iwm * dyh * inv * inv) / lambda;
                cy *= sy[k].dq;
                cz *= sz[k].dq;
            }
            Kernels& kr = dKernels[k];
            kr.d[ik] = -lambda * dy * inv * inv;
            kr.q[ik] = (dz + iwm * dy * inv * inv) / lambda;
        }
    }

    Transforms tr;
    transform(s, kernels, tr);
    for (ABMNrecord& rec : s.records) {
        const Cx zv = rec.usable ? recordVoltage(rec, tr, iwm) : Cx();
        rec.voltage = fromCx(zv);
        rec.voltageModulus = std::abs(zv);
        rec.apparentResistivity = rec.usable && std::isfinite(rec.geometricFactor)
                                      ? std::abs(rec.voltageModulus * rec.geometricFactor)
                                      : NoValueMarker;
    }
    if (!withDerivatives) return;
    for (ABMNrecord& rec : s.records) {
        rec.dVoltageDRho.assign(n, {});
        rec.dVoltageDThickness.assign(n - 1, {});
        rec.dRhoaDRho.assign(n, 0.0);
        rec.dRhoaDThickness.assign(n - 1, 0.0);
    }
    Transforms dtr;
    for (size_t p = 0; p < params; ++p) {
        transform(s, dKernels[p], dtr);
        for (ABMNrecord& rec : s.records) {
            const Cx dz = rec.usable ? recordVoltage(rec, dtr, iwm) : Cx();
            const double d = rec.usable && std::isfinite(rec.geometricFactor)
                                 ? rhoaDerivative(rec.geometricFactor, toCx(rec.voltage), dz)
                                 : 0.0;
            if (p < n) {
                rec.dVoltageDRho[p] = fromCx(dz);
                rec.dRhoaDRho[p] = d;
            } else {
                rec.dVoltageDThickness[p - n] = fromCx(dz);
                rec.dRhoaDThickness[p - n] = d;
            }
        }
    }
}

void ComputeAcResponse(const arofdoubleM& resistivities, const arofdoubleM& thicknesses, arofdoubleM& apparent,
                       double frequency) {
    EvaluateAcRecords(false, resistivities, thicknesses, frequency);
    const auto& records = acState().records;
    apparent.resize(records.size());
    for (size_t i = 0; i < records.size(); ++i) apparent[i] = records[i].apparentResistivity;
}

void ComputeAcJacobian(const arofdoubleM& resistivities, const arofdoubleM& thicknesses, ararofdoubleM& derivatives,
                       double frequency) {
    EvaluateAcRecords(true, resistivities, thicknesses, frequency);
    const size_t n = resistivities.size();
    const auto& records = acState().records;
    derivatives.assign(2 * n - 1, arofdoubleM(records.size(), 0.0));
    for (size_t j = 0; j < records.size(); ++j) {
        for (size_t i = 0; i < n; ++i) derivatives[i][j] = records[j].dRhoaDRho[i];
        for (size_t i = 0; i + 1 < n; ++i) derivatives[n + i][j] = records[j].dRhoaDThickness[i];
    }
}

}  // namespace quor
