#include "modelling/inversionstep.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "core/numerics/arrayops.h"
#include "core/settings/host.h"
#include "core/project/project.h"
#include "core/settings/settings.h"
#include "core/project/startmodel.h"
#include "modelling/layerkernel.h"
#include "modelling/mt1d.h"
#include "modelling/vessensitivity.h"

namespace quor {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// Thickness rows into depth rows: moving boundary j moves the bottom of layer j and the top of
// layer j + 1. Every row but the last becomes itself minus the next (in order from the first,
// so the next row is still the original one).
void ThicknessRowsToDepthRows(ararofdoubleM& rows, size_t first, size_t count) {
    if (count < 2) return;
    for (size_t i = 0; i + 1 < count; ++i) {
        arofdoubleM& row = rows[first + i];
        const arofdoubleM& next = rows[first + i + 1];
        for (size_t k = 0; k < row.size(); ++k) row[k] = row[k] - next[k];
    }
}

// ln of a trial objective; a non-finite objective counts as +infinity.
double LogObjective(double phi) {
    if (!std::isfinite(phi)) return Infinity;
    return std::log(phi);
}

}  // namespace

double LogDerivativeFactor(double a, double b) { return 1.0 / ((std::fabs(b) / a + 1.0) * (a * 2.3026)); }

ararofdoubleM BuildInversionJacobian(InversionRun& run) {
    StationData& st = run.inverted();
    const size_t P = run.params.size(), N = run.items.size();
    ararofdoubleM J(P, arofdoubleM(N, 0.0));
    const size_t n = st.params[0].size();
    const bool withChargeability = st.hasParamKind[1] && invertFlags[1];
    const size_t geometryRow = withChargeability ? 2 * n : n;
    const size_t nS = st.spacings.size();
    // Scratch kept between calls (one thread): the rows keep their storage.
    static ararofdoubleM V;
    static arararofdoubleM M;

    size_t k0 = 0;
    for (int32_t s : run.window) {
        WriteStationDescriptors(run, s);
        if (!thicknessMode) ThicknessesFromDepths(st);
        ComputeVesResponseJacobian(st.params[0], st.params[1], st.thickness, withChargeability, run.a1, V);
        if (!thicknessMode && n >= 2) ThicknessRowsToDepthRows(V, geometryRow, n - 1);
        StationData& ws = run.lineStation(s);
        const bool mt = jointInversion && !ws.mtSamples.empty();
        if (mt) {
            MtDerivatives(st.params[0], st.thickness, ws.mtSamples, M);
            if (!thicknessMode && M.size() > 1) ThicknessRowsToDepthRows(M[1], 0, M[1].size());
        }
        size_t k1 = k0;
        while (k1 < N && run.items[k1].station == s) ++k1;

        for (size_t i = 0; i < P; ++i) {
            const ParameterDescriptor& d = run.params[i];
            if (d.station != s && d.layer < lateralLayerCount) continue;
            if (d.type == ParamShift) {
                if (d.station != s) continue;
                for (size_t k = k0; k < k1; ++k)
                    if (run.items[k].shiftIndex == static_cast<int32_t>(i)) J[i][k] = 0.1;
                continue;
            }
            const arofdoubleM& row = V.at(static_cast<size_t>(d.column));
            const double chargeabilityFactor = d.type == ParamChargeability ? LogDerivativeFactor(run.a1, d.value) : 0.0;
            for (size_t k = k0; k < k1; ++k) {
                const InversionDataItem& item = run.items[k];
                double v;
                if (item.kind == ItemResistivity || item.kind == ItemChargeability) {
                    // A chargeability datum without chargeability rows has no sensitivity.
                    const size_t column = static_cast<size_t>(item.kind) * nS + static_cast<size_t>(item.point);
                    v = column < row.size() ? row[column] : 0.0;
                    // Chargeability items are 5 log10(|eta_a| / a1 + 1) and chargeability
                    // parameters 5 log10(eta / a1 + 1): the two fives cancel on the
                    // chargeability rows and stay on the others.
                    if (d.type == ParamChargeability)
                        v = v / chargeabilityFactor;
                    else
                        v = v * d.value * (item.kind == ItemChargeability ? 5.0 : 1.0);
                } else {
                    if (!mt || d.type == ParamChargeability) continue;
                    const size_t r = d.type == ParamResistivity ? 0 : 1;
                    const size_t nT = ws.mtSamples.size();
                    const MtSample& sample = ws.mtSamples.at(static_cast<size_t>(item.point));
                    const arofdoubleM& mrow = M.at(r).at(static_cast<size_t>(d.layer));
                    if (item.kind == ItemMtResistivity)
                        v = LogDerivativeFactor(item.a, sample.rhoComputed) * mrow.at(static_cast<size_t>(item.point)) *
                            d.value;
                    else
                        v = LogDerivativeFactor(item.a, sample.phaseComputed) *
                            mrow.at(nT + static_cast<size_t>(item.point)) * d.value;
                }
                J[i][k] = v;
            }
        }
        k0 = k1;
    }
    return J;
}

namespace {

// The solutions of the latest damped systems: the damping search ends by solving its best trial
// again, and the same system (bit for bit) has the same solution.
struct KeptSolve {
    double lnLambda = 0.0;
    arofdoubleM A;  // the rows one after the other
    std::vector<size_t> rowSizes;
    arofdoubleM h, x;
};
constexpr size_t KeptSolveCount = 16;
std::vector<KeptSolve> keptSolves;
size_t nextKeptSolve = 0;

bool SameBits(const arofdoubleM& a, const arofdoubleM& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

bool SameMatrix(const KeptSolve& kept, const ararofdoubleM& A) {
    if (kept.rowSizes.size() != A.size()) return false;
    size_t offset = 0;
    for (size_t i = 0; i < A.size(); ++i) {
        const size_t n = A[i].size();
        if (kept.rowSizes[i] != n || std::memcmp(kept.A.data() + offset, A[i].data(), n * sizeof(double)) != 0)
            return false;
        offset += n;
    }
    return true;
}

const KeptSolve* FindSolve(double lnLambda, const ararofdoubleM& A, const arofdoubleM& h) {
    for (const KeptSolve& kept : keptSolves)
        if (std::memcmp(&kept.lnLambda, &lnLambda, sizeof lnLambda) == 0 && SameBits(kept.h, h) && SameMatrix(kept, A))
            return &kept;
    return nullptr;
}

void KeepSolve(double lnLambda, const ararofdoubleM& A, const arofdoubleM& h, const arofdoubleM& x) {
    if (keptSolves.size() < KeptSolveCount) keptSolves.emplace_back();
    KeptSolve& kept = keptSolves[nextKeptSolve];
    nextKeptSolve = (nextKeptSolve + 1) % KeptSolveCount;
    kept.lnLambda = lnLambda;
    kept.A.clear();
    kept.rowSizes.clear();
    for (const arofdoubleM& row : A) {
        kept.A.insert(kept.A.end(), row.begin(), row.end());
        kept.rowSizes.push_back(row.size());
    }
    kept.h = h;
    kept.x = x;
}

// Scratch of the normal equations and the solver, reused by every call (one thread).
arofdoubleM transposed;  // a matrix column by column
arofdoubleM weighted;    // u_k^2 J[i][k], row by row
arofdoubleM products;

// J column by column: transposed[k * P + i] = J[i][k], the layout of the filter sums.
void TransposeJacobian(const InversionRun& run, size_t P, size_t N) {
    transposed.resize(P * N);
    for (size_t i = 0; i < P; ++i)
        for (size_t k = 0; k < N; ++k) transposed[k * P + i] = run.J[i][k];
}

}  // namespace

// Each element is summed over the items in order, u * u * J[i][k] * J[j][k] term by term (the
// sums of all pairs run side by side; the upper triangle is kept and mirrored).
ararofdoubleM BuildNormalMatrix(const InversionRun& run) {
    const size_t P = run.params.size(), N = run.items.size();
    ararofdoubleM A(P, arofdoubleM(P, 0.0));
    if (P == 0) return A;
    TransposeJacobian(run, P, N);
    weighted.resize(P * N);
    for (size_t i = 0; i < P; ++i)
        for (size_t k = 0; k < N; ++k) {
            const double u = run.items[k].workWeight;
            weighted[i * N + k] = u * u * run.J[i][k];
        }
    products.resize(P * P);
    detail::FilterSumsRows(transposed.data(), P, weighted.data(), P, N, products.data());
    for (size_t i = 0; i < P; ++i)
        for (size_t j = i; j < P; ++j) {
            A[i][j] = products[i * P + j];
            A[j][i] = products[i * P + j];
        }
    return A;
}

arofdoubleM BuildDataGradient(const InversionRun& run) {
    const size_t P = run.params.size(), N = run.items.size();
    arofdoubleM g(P, 0.0);
    if (P == 0) return g;
    TransposeJacobian(run, P, N);
    weighted.resize(N);
    for (size_t k = 0; k < N; ++k) {
        const InversionDataItem& item = run.items[k];
        weighted[k] = item.workWeight * item.workWeight * (item.obs - item.calc);
    }
    detail::FilterSums(transposed.data(), P, weighted.data(), N, g.data());
    return g;
}

arofdoubleM RegularisationGradient(const InversionRun& run) {
    const size_t P = run.params.size();
    arofdoubleM gr(P, 0.0);
    for (size_t i = 0; i < P; ++i) {
        double s = 0.0;
        for (size_t j = 0; j < P; ++j) s += run.R.at(i).at(j) * (run.m.at(j) - run.m0.at(j));
        if (run.params[i].type == ParamShift) s *= 10.0;
        gr[i] = run.alphaLocal * s;
    }
    return gr;
}

ararofdoubleM BuildRoughnessMatrix(const InversionRun& run) {
    const size_t P = run.params.size();
    ararofdoubleM R(P, arofdoubleM(P, 0.0));
    if (inversionstyle == 0) {
        for (size_t i = 0; i < P; ++i) R[i][i] = 1.0;
        return R;
    }
    const StationData& st = *run.station;
    const int32_t b = run.boundaryLayer;
    // Focusing value of a layer: the transformed parameter of the focus kind; a kind the
    // station has no values of falls back to the descriptor's own kind.
    auto focusKind = [&](const ParameterDescriptor& d) {
        int kf = (focusParameter == -1 || inversionstyle != 2) ? d.type : focusParameter;
        if (kf != 0 && kf != 1) kf = d.type;
        if (kf != 0 && kf != 1) return -1;
        if (st.params[kf].empty()) kf = d.type;
        return kf;
    };
    auto focusValue = [&](int kf, int32_t layer) {
        return TransformParamValue(kf, ParamConstant(run, kf), st.params[kf].at(static_cast<size_t>(layer)));
    };
    auto linkWeight = [&](const ParameterDescriptor& d, const ParameterDescriptor& other, bool boundaryLink) {
        // The base weight 1 + 2 f z / (zmax + z) with a depth factor f that is 0.
        double w = 1.0;
        if (inversionstyle == 2) {
            const int kf = focusKind(d);
            if (kf >= 0 && kf < 2 && static_cast<size_t>(std::max(d.layer, other.layer)) < st.params[kf].size()) {
                const double c = focusValue(kf, d.layer), c2 = focusValue(kf, other.layer);
                w *= std::max(0.001, es / ((c - c2) * (c - c2) + es));
            }
        }
        if (b != -1 && boundaryLink) w *= run.boundaryWeight;
        return w;
    };
    for (size_t i = 0; i < P; ++i) {
        const ParameterDescriptor& d = run.params[i];
        double diagonal = 0.0;
        if (!d.noPrevLink && i > 0) {
            const double w = linkWeight(d, run.params[i - 1], d.layer - 1 == b);
            R[i][i - 1] = -w;
            diagonal += w;
        }
        if (!d.noNextLink && i + 1 < P) {
            const double w = linkWeight(d, run.params[i + 1], d.layer == b);
            R[i][i + 1] = -w;
            diagonal += w;
        }
        if (d.noPrevLink && d.noNextLink) {
            if (d.type == ParamShift)
                diagonal = 4.0;
            else if (b != -1 && !thicknessMode && d.layer == b)
                diagonal = 8.0;
            else
                diagonal = 2.0;
        }
        R[i][i] = diagonal;
    }
    return R;
}

namespace {

// One conjugate-gradient solve split into the phases of a step, so that two independent solves
// can run step by step side by side (the processor overlaps their chains of dependent sums).
// Each solve makes exactly the operations of a solve alone.
class ConjugateGradient {
public:
    void start(const ararofdoubleM& A, const arofdoubleM& b, arofdoubleM& x, double tolerance, int maxSteps) {
        n_ = b.size();
        x_ = &x;
        tolerance_ = tolerance;
        maxSteps_ = maxSteps;
        if (x.size() != n_) x.assign(n_, 0.0);
        r_.resize(n_);
        q_.resize(n_);
        // A column by column: the products A p of all rows run side by side, each summed over j
        // in order as a plain row loop does.
        columns_.resize(n_ * n_);
        for (size_t i = 0; i < n_; ++i)
            for (size_t j = 0; j < n_; ++j) columns_[j * n_ + i] = A[i][j];
        detail::FilterSums(columns_.data(), n_, x.data(), n_, q_.data());
        for (size_t i = 0; i < n_; ++i) r_[i] = b[i] - q_[i];
        p_ = r_;
        double beta0 = 0.0;
        for (double v : b) beta0 += v * v;
        beta0_ = beta0;
        rho_ = 0.0;
        e_ = 1e30;
        steps_ = 0;
    }

    // The residual norm and the new direction; false when the solve has ended.
    bool begin() {
        if (!(steps_ < maxSteps_ && e_ > tolerance_)) return false;
        // The sums run in locals (not through the members in memory): the same additions.
        const double rhoOld = rho_;
        const double* r = r_.data();
        double rho = 0.0;
        for (size_t i = 0; i < n_; ++i) rho += r[i] * r[i];
        rho_ = rho;
        // An exactly zero residual is solved; continuing would divide 0 by 0.
        if (rho == 0.0) return false;
        if (steps_ > 0) {
            double* p = p_.data();
            const double ratio = rho / rhoOld;
            for (size_t i = 0; i < n_; ++i) p[i] = r[i] + ratio * p[i];
        }
        return true;
    }

    // A p and its curvature along p.
    void product() {
        detail::FilterSums(columns_.data(), n_, p_.data(), n_, q_.data());
        const double* p = p_.data();
        const double* q = q_.data();
        double pq = 0.0;
        for (size_t i = 0; i < n_; ++i) pq += p[i] * q[i];
        pq_ = pq;
    }

    // The step; false when the solve has ended.
    bool advance() {
        // Without positive curvature along p the step is undefined.
        if (!(pq_ > 0.0)) return false;
        ++steps_;
        const double alpha = rho_ / pq_;
        double* x = x_->data();
        double* r = r_.data();
        const double* p = p_.data();
        const double* q = q_.data();
        for (size_t i = 0; i < n_; ++i) {
            x[i] += alpha * p[i];
            r[i] -= alpha * q[i];
        }
        e_ = rho_ / beta0_;
        return true;
    }

    int steps() const { return steps_; }

private:
    size_t n_ = 0;
    arofdoubleM* x_ = nullptr;
    double tolerance_ = 0.0;
    int maxSteps_ = 0;
    arofdoubleM columns_, r_, p_, q_;
    double beta0_ = 0.0, rho_ = 0.0, pq_ = 0.0, e_ = 0.0;
    int steps_ = 0;
};

constexpr size_t SideBySide = 3;
ConjugateGradient solvers[SideBySide];

// Up to SideBySide systems solved step by step side by side; each solution is that of
// SolveConjugateGradient.
void SolveConjugateGradientSideBySide(const ararofdoubleM* const* A, const arofdoubleM* const* b, arofdoubleM* const* x,
                                      size_t systems, double tolerance, int maxSteps) {
    bool on[SideBySide];
    for (size_t k = 0; k < systems; ++k) {
        solvers[k].start(*A[k], *b[k], *x[k], tolerance, maxSteps);
        on[k] = true;
    }
    for (bool any = true; any;) {
        for (size_t k = 0; k < systems; ++k)
            if (on[k]) on[k] = solvers[k].begin();
        for (size_t k = 0; k < systems; ++k)
            if (on[k]) solvers[k].product();
        any = false;
        for (size_t k = 0; k < systems; ++k) {
            if (on[k]) on[k] = solvers[k].advance();
            any = any || on[k];
        }
    }
}

}  // namespace

int SolveConjugateGradient(const ararofdoubleM& A, const arofdoubleM& b, arofdoubleM& x, double tolerance,
                           int maxSteps) {
    ConjugateGradient& cg = solvers[0];
    cg.start(A, b, x, tolerance, maxSteps);
    while (cg.begin()) {
        cg.product();
        if (!cg.advance()) break;
    }
    return cg.steps();
}

void InitialDampingRange(InversionRun& run, double& lo, double& hi) {
    const bool skipGeometry = invertFlags[0] || invertFlags[1];
    auto scan = [&](bool withoutGeometry) {
        lo = 1e30;
        hi = -1e30;
        for (size_t i = 0; i < run.params.size(); ++i) {
            const ParameterDescriptor& d = run.params[i];
            if (d.type == ParamShift || (withoutGeometry && d.isGeometry)) continue;
            const double a = run.A.at(i).at(i);
            if (a > 0.0 && a < lo) lo = a;
            if (a > hi) hi = a;
        }
    };
    scan(skipGeometry);
    // When every free parameter is a thickness or depth, the geometry gives the range.
    if (skipGeometry && hi == -1e30) scan(false);
    lo = lo / 2;
    hi = 2 * hi;
}

double TrialStep(InversionRun& run, double t) {
    run.m = run.mIter;
    ApplyModelVector(run, run.m);
    for (size_t i = 0; i < run.m.size(); ++i)
        run.m[i] += run.params[i].type == ParamShift ? t * run.x.at(i) / 10.0 : t * run.x.at(i);
    ApplyModelVector(run, run.m);
    EvaluateWindowResponses(run, false);
    run.m = BuildModelVector(run);
    run.boundaryLayer = FindBoundaryLayer(run);
    UpdateReferenceModel(run, run.m);
    if (inversionstyle == 2 || run.boundaryLayer != -1) run.R = BuildRoughnessMatrix(run);
    return InversionObjective(run);
}

namespace {

// The damped system A0 + lambda R, g - lambda gr.
void DampedSystem(const InversionRun& run, double lnLambda, ararofdoubleM& A, arofdoubleM& h) {
    const double lambda = std::exp(lnLambda);
    const size_t P = run.params.size();
    A = run.A0;
    h.resize(P);
    if (run.g.size() < P || run.gr.size() < P) throw std::out_of_range("damped system with too short gradients");
    for (size_t i = 0; i < P; ++i) {
        const arofdoubleM& R = run.R.at(i);
        if (R.size() < P) throw std::out_of_range("damped system with too short a roughness row");
        double* a = A[i].data();
        for (size_t j = 0; j < P; ++j) a[j] += lambda * R[j];
        h[i] = run.g[i] - lambda * run.gr[i];
    }
}

// The systems solved alongside (one thread).
ararofdoubleM alongA[SideBySide - 1];
arofdoubleM alongH[SideBySide - 1], alongX[SideBySide - 1];

}  // namespace

double TrialDamping(InversionRun& run, double lnLambda, const arofdoubleM& alsoSolve) {
    run.m = run.mIter;
    ApplyModelVector(run, run.m);
    run.boundaryLayer = FindBoundaryLayer(run);
    if (inversionstyle == 2) run.R = BuildRoughnessMatrix(run);
    const size_t P = run.params.size();
    ararofdoubleM& A = run.A;
    arofdoubleM h;
    DampedSystem(run, lnLambda, A, h);
    run.x.assign(P, 0.0);
    if (const KeptSolve* kept = FindSolve(lnLambda, A, h)) {
        run.x = kept->x;
    } else {
        // The dampings tried next are solved alongside and kept for their trials (those already
        // kept are left out).
        const ararofdoubleM* systemsA[SideBySide] = {&A};
        const arofdoubleM* systemsH[SideBySide] = {&h};
        arofdoubleM* systemsX[SideBySide] = {&run.x};
        double lnLambdas[SideBySide] = {lnLambda};
        size_t systems = 1;
        for (size_t k = 0; k < alsoSolve.size() && systems < SideBySide; ++k) {
            const size_t s = systems - 1;
            DampedSystem(run, alsoSolve[k], alongA[s], alongH[s]);
            if (FindSolve(alsoSolve[k], alongA[s], alongH[s])) continue;
            alongX[s].assign(P, 0.0);
            systemsA[systems] = &alongA[s];
            systemsH[systems] = &alongH[s];
            systemsX[systems] = &alongX[s];
            lnLambdas[systems] = alsoSolve[k];
            ++systems;
        }
        SolveConjugateGradientSideBySide(systemsA, systemsH, systemsX, systems, 1e-30, 1000);
        for (size_t k = 0; k < systems; ++k) KeepSolve(lnLambdas[k], *systemsA[k], *systemsH[k], *systemsX[k]);
    }
    if (stopRequested) return Infinity;
    return TrialStep(run, 1.0);
}

namespace {

// The dampings the search tries after trial i (it goes down from the last), nearest first.
arofdoubleM NextDampings(const arofdoubleM& xs, int i) {
    arofdoubleM next;
    for (int k = i - 1; k >= 0 && next.size() + 1 < SideBySide; --k) next.push_back(xs[static_cast<size_t>(k)]);
    return next;
}

}  // namespace

double SearchDamping(InversionRun& run, int count, double lnLo, double lnHi) {
    double result = std::log(run.lambda);
    if (count < 1) return result;
    arofdoubleM xs(count), ys(count, Infinity);
    for (int i = 0; i < count; ++i) xs[i] = count > 1 ? lnLo + i * (lnHi - lnLo) / (count - 1) : lnLo;
    for (int i = count - 1; i >= 0; --i) {
        if (stopRequested) break;
        if (i + 2 <= count - 1 && ys[i + 2] < ys[i + 1])
            ys[i] = ys[i + 1] + 1.3 * std::fabs(ys[i + 1]);  // the objective rose: no solve
        else
            ys[i] = LogObjective(TrialDamping(run, xs[i], NextDampings(xs, i)));
        if (stopRequested) break;
        host().processMessages();
    }
    double smallest = 1e40;
    for (int i = 0; i < count; ++i)
        if (ys[i] < smallest) {
            smallest = ys[i];
            result = xs[i];
        }
    TrialDamping(run, result);
    return result;
}

double SearchStepLength(InversionRun& run) {
    const arofdoubleM factors{0.5, 0.75, 1.0, 1.25};
    arofdoubleM ys(4);
    for (size_t i = 0; i < 4; ++i) {
        ys[i] = LogObjective(TrialStep(run, factors[i]));
        if (stopRequested) return 0.0;
        host().processMessages();
    }
    const arofdoubleM smooth{(ys[0] + ys[1]) / 2, (ys[0] + ys[1] + ys[2]) / 3, (ys[1] + ys[2] + ys[3]) / 3,
                             (ys[2] + ys[3]) / 2};
    for (int i = 0; i < 4; ++i) host().processMessages();
    double smallest = 1e19, best = -1.0;
    arofdoubleM ts(26);
    for (int j = 0; j <= 25; ++j) ts[j] = 0.5 + 0.75 * j / 25;
    const arofdoubleM vs = SplineInterpolateArray(ts, factors, smooth);
    for (int j = 0; j <= 25; ++j)
        if (vs[j] < smallest) {
            smallest = vs[j];
            best = ts[j];
        }
    if (best < 0.0) {
        // No finite point on the smoothed curve (a trial without a finite objective): the best
        // trial factor, the shortest step when none is finite.
        best = 0.5;
        double y = Infinity;
        for (size_t i = 0; i < 4; ++i)
            if (ys[i] < y) {
                y = ys[i];
                best = factors[i];
            }
    }
    run.stepFactor = best;
    return TrialStep(run, best);
}

void ReweightRobust(InversionRun& run) {
    auto& items = run.items;
    const size_t N = items.size();
    arofdoubleM r(N);
    for (size_t k = 0; k < N; ++k) r[k] = std::fabs(items[k].obs - items[k].calc);
    size_t start = 0;
    while (start < N) {
        // A run of one station and kind; the last item always closes the final run.
        size_t end = start;
        while (end + 1 < N) {
            if (end + 1 == N - 1 ||
                (items[end + 1].station == items[start].station && items[end + 1].kind == items[start].kind))
                ++end;
            else
                break;
        }
        double num = 0.0, den = 0.0;
        for (size_t k = start; k <= end; ++k) {
            num += std::sqrt(items[k].workWeight) * r[k];
            den += std::pow(items[k].workWeight, 0.25) * std::sqrt(r[k]);
        }
        const double c = num / den;
        for (size_t k = start; k <= end; ++k) {
            if (r[k] == 0.0) continue;
            const double u = std::sqrt(items[k].workWeight) * c / r[k];
            if (u < items[k].workWeight) items[k].workWeight = u;
        }
        start = end + 1;
    }
}

}  // namespace quor
