/*
 * Computes the direct-current apparent resistivities, and optionally chargeabilities, of a layered
 * earth for every spacing of a sounding. PrepareElectrodeGeometry must run first: from the array
 * header and spacings it builds electrode positions, geometric factors, a sorted table of distinct
 * separations with per-spacing indices into it, and the Hankel filters, and it installs all of
 * them as module state. ComputeVesResponse then chooses the designed or the fixed filter by
 * resistivity contrast, turns the layer recursion into separation potentials and combines them per
 * spacing. Module scratch buffers are shared by every call, and a small ring of kept responses is
 * active only while a ScopedResponseMemo lives.
 */
#include "modelling/vesforward.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "core/project/project.h"
#include "modelling/acresponse.h"
#include "modelling/frequencydispatch.h"
#include "modelling/hankelfilter.h"
#include "modelling/layerkernel.h"

namespace quor {

using namespace detail;

namespace {

// Scratch buffers of the responses: sized once, reused by every call (one thread).
arofdoubleM scratchKernel;
arofdoubleM scratchPotentials;
arofdoubleM scratchPerturbed;
arofdoubleM scratchStar;
// Holds exactly FixedFilterCount values: the normalised kernel of one separation at a time in
// SeparationPotentialsFixed.
arofdoubleM scratchFixed(FixedFilterCount);
// Grows to separations times FixedFilterCount wavenumbers in the fixed path.
arofdoubleM scratchLambdas;

// designedWeights stored abscissa by abscissa, so that the potentials of all separations are
// accumulated together (each one still sums its terms in abscissa order).
arofdoubleM weightsByAbscissa;

// Counts the geometries prepared: responses kept for one geometry are not used for another.
uint64_t geometryGeneration = 0;

// Per spacing of the prepared geometry: 1 when its layout gives a response (its geometric factor
// is usable), 0 when two of its electrodes stand on one place or the factor is 0 or not finite.
std::vector<char> spacingUsable;

// Responses of the latest models while a ScopedResponseMemo lives: the station inversion
// evaluates some models twice (the best damping again, the full step again).
struct MemoEntry {
    double first = 0.0;  // key[0], compared without reaching into the key
    arofdoubleM key;
    ararofdoubleM responses;
};
// When the ring is full, KeepInMemo overwrites entries in order through memoNext, so the 25th
// model replaces entry 0.
constexpr size_t MemoSize = 24;
// Number of live ScopedResponseMemo objects; responses are kept and looked up only while it is
// above zero.
int memoUsers = 0;
std::vector<MemoEntry> memo;
size_t memoNext = 0;
// Built by MakeMemoKey and then read by FindInMemo and KeepInMemo, so it must be rebuilt before
// either is called for a new model.
arofdoubleM memoKey;

// Everything the direct-current response depends on besides the geometry itself.
void MakeMemoKey(const arofdoubleM& rho, const arofdoubleM& eta, const arofdoubleM& h, bool withChargeability) {
    // The model first: keys of different models differ early.
    const size_t n = rho.size();
    // Layout: resistivities, thicknesses, the first n chargeabilities when used, then six scalars.
    // The layer and thickness counts stop two models with the same concatenated values but a
    // different split from sharing a key. The generation makes keys from an earlier geometry never
    // match, and the water values are included because LayerTransform reads them.
    memoKey.assign(rho.begin(), rho.end());
    memoKey.insert(memoKey.end(), h.begin(), h.end());
    if (withChargeability) memoKey.insert(memoKey.end(), eta.begin(), eta.begin() + static_cast<std::ptrdiff_t>(n));
    for (double v : {static_cast<double>(geometryGeneration), static_cast<double>(n), static_cast<double>(h.size()),
                     withChargeability ? 1.0 : 0.0, waterResistivity, waterThickness})
        memoKey.push_back(v);
}

// The kept responses of the key (same bits throughout), or null.
const ararofdoubleM* FindInMemo() {
    // Comparison is bitwise, so values must match bit for bit: 0.0 and -0.0 count as different
    // models.
    const size_t bytes = memoKey.size() * sizeof(double);
    for (const MemoEntry& e : memo)
        // The first resistivity tells most models apart without the full comparison.
        if (std::memcmp(&e.first, memoKey.data(), sizeof(double)) == 0 && e.key.size() == memoKey.size() &&
            std::memcmp(e.key.data(), memoKey.data(), bytes) == 0)
            return &e.responses;
    return nullptr;
}

// Until the ring holds MemoSize entries each call appends one, and memoNext always points at the
// slot just appended; both are reset together elsewhere, which keeps this true.
void KeepInMemo(const ararofdoubleM& responses) {
    if (memo.size() < MemoSize) memo.emplace_back();
    MemoEntry& e = memo[memoNext];
    memoNext = (memoNext + 1) % MemoSize;
    e.first = memoKey[0];
    e.key = memoKey;
    e.responses = responses;
}

// The insert tolerance is tighter than the lookup tolerance, so each separation put in the table
// is found again by FindDistanceIndex; separations within 1e-6 share one entry.
constexpr double SeparationInsertTolerance = 1e-6;
constexpr double SeparationLookupTolerance = 1e-5;

// Largest and smallest value that is not missing (no-value marker or NaN).
void ValueRange(const arofdoubleM& values, double& largest, double& smallest) {
    // With no usable value the range stays at (-OpenLimit, OpenLimit).
    largest = -OpenLimit;
    smallest = OpenLimit;
    for (double v : values) {
        if (IsMissing(v)) continue;
        largest = std::max(largest, v);
        smallest = std::min(smallest, v);
    }
}

// A model needs at least one layer and one thickness per boundary (n - 1 for n layers); extra
// thicknesses are allowed and ignored by the recursion.
void CheckModel(const arofdoubleM& resistivities, const arofdoubleM& thicknesses) {
    if (resistivities.empty()) throw std::out_of_range("layered model without layers");
    if (thicknesses.size() + 1 < resistivities.size())
        throw std::out_of_range("layered model with fewer thicknesses than boundaries");
}

// The layer recursion of the resistivity transform at one wavenumber, with the water layer.
template <int Limit>
inline double LayerTransform(const double* rho, const double* h, size_t n, double lambda, double waterRho,
                             double waterDepth) {
    // Works upward from the half-space. Each layer mixes the transform below with its own
    // resistivity through tanh(lambda h): with t = 0 (a very thin layer) the value passes
    // unchanged, with t = 1 (thick) it becomes rho[i], so a thick layer hides everything below. A
    // single layer returns rho[0].
    double t_ = rho[n - 1];
    for (size_t i = n - 1; i-- > 0;) {
        const double t = TanhClamp(lambda * h[i], Limit);
        t_ = (t_ + rho[i] * t) / (1.0 + t_ * t / rho[i]);
    }
    // The water layer is skipped when either its resistivity or its thickness is 0.
    if (waterRho * waterDepth != 0.0) {
        const double tw = TanhClamp(std::fabs(lambda * waterDepth), Limit);
        const double rw = waterRho / tw;
        // Combined as a parallel sum with waterRho / tanh; at large wavenumbers tw tends to 1 and
        // rw to the water resistivity itself.
        t_ = t_ * rw / (t_ + rw);
    }
    return t_;
}


// The module state being built by one PrepareElectrodeGeometry call.
struct GeometryState {
    // Mirrors the module state installed at the end of PrepareElectrodeGeometry, so nothing global
    // changes until every step has succeeded.
    arofdoubleM ax, ay, bx, by, mx, my, nx, ny, factors, table;
    arofintM am, an, bm, bn;
    int32_t kind = GeomNone;
    arofdoubleM designedAbscissae, fixedAbscissae;
    ararofdoubleM designedWeights;
};

// Throws when the array is null or holds fewer than n values.
const arofdoubleM& CheckedArray(const arofdoubleM* a, size_t n, const char* name) {
    if (a == nullptr || a->size() < n)
        throw std::out_of_range(std::string("electrode array ") + name + " shorter than the spacing table");
    return *a;
}

}  // namespace


// ---------------------------------------------------------------- geometry

int FindDistanceIndex(const arofdoubleM& table, double value) {
    // Linear scan; the first entry within 1e-5 wins, -1 when none is that close.
    for (size_t i = 0; i < table.size(); ++i)
        if (std::fabs(table[i] - value) < SeparationLookupTolerance) return static_cast<int>(i);
    return -1;
}

// Designs DesignedFilterCount abscissae over [DesignedLambdaMin, DesignedLambdaMax] and one weight
// row per table separation.
void DesignDistanceFilters(const arofdoubleM& table, arofdoubleM& abscissae, ararofdoubleM& weights) {
    DesignHankelFilter(0, DesignedFilterCount, DesignedFilterCount, DesignedLambdaMin, DesignedLambdaMax, table,
                       abscissae, weights);
}

// Abscissa i is 10^(i * FixedFilterStep + FixedFilterOffset), i from 0.
void FillFixedAbscissae(arofdoubleM& abscissae) {
    abscissae.resize(FixedFilterCount);
    for (int i = 0; i < FixedFilterCount; ++i) abscissae[i] = std::pow(10.0, i * FixedFilterStep + FixedFilterOffset);
}

void PrepareElectrodeGeometry(const arofdoubleM& spacings, const arofdoubleM& mnLengths, const arofdoubleM& header,
                              bool hasMn, const ElectrodeArrays& electrodes) {
    // Everything is built aside and installed at the end, so that a failure leaves no
    // half-built geometry behind; a failed call marks the state unusable.
    geometryPrepared = false;
    // Counted even when this call later throws, so kept responses of the old geometry can never be
    // reused.
    ++geometryGeneration;
    const size_t n = spacings.size();
    // header[0] is the frequency and header[1] the array code; longer headers carry the per-code
    // parameters read by headerAt.
    if (header.size() < 2) throw std::out_of_range("array header with fewer than two elements");
    if (hasMn && mnLengths.size() < n) throw std::out_of_range("MN lengths shorter than the spacing table");
    const int code = RoundToInt(header[1]);
    const double frequency = header[0];
    // Throws instead of reading past the header for codes that need more parameters.
    auto headerAt = [&](size_t i) {
        if (i >= header.size()) throw std::out_of_range("array header too short for its array code");
        return header[i];
    };

    GeometryState g;
    // Every coordinate starts at 0, so for codes 0 to 4 the current electrode A stands at the
    // origin.
    for (auto* a : {&g.ax, &g.ay, &g.bx, &g.by, &g.mx, &g.my, &g.nx, &g.ny, &g.factors}) a->assign(n, 0.0);

    // An EM sounding measured with direct current is computed with the layout of its
    // electrode arrays; at a non-zero frequency it has no direct-current layout.
    const bool fromArrays = code == 5 || (code == EmSoundingCode && frequency == 0.0);
    // Code 0: the dipole lies along the line at offset y0 (header[2] when present). Without MN
    // lengths its ends are spacings[0] / 10 either side of s; for spacings[0] = 2 and s = 10, M is
    // at 9.8 and N at 10.2.
    if (code == 0) {
        const double y0 = header.size() >= 3 ? header[2] : 0.0;
        for (size_t i = 0; i < n; ++i) {
            const double s = spacings[i];
            const double mn = hasMn ? mnLengths[i] : spacings[0] / 5;
            g.mx[i] = hasMn ? s - mn / 2 : s - spacings[0] / 10;
            g.nx[i] = hasMn ? s + mn / 2 : s + spacings[0] / 10;
            g.my[i] = y0;
            g.ny[i] = y0;
        }
        g.kind = GeomPoleDipole;
    } else if (code == 1) {
        const double a = headerAt(2);
        for (size_t i = 0; i < n; ++i) {
            const double s = spacings[i];
            const double mn = hasMn ? mnLengths[i] : a;
            g.bx[i] = a;
            g.mx[i] = s + a / 2 - mn / 2;
            g.nx[i] = s + a / 2 + mn / 2;
        }
        g.kind = GeomFourPoint;
    } else if (code == 2) {
        // Code 2: only M moves; N and B stay at the origin and are not used by the pole-pole kind.
        for (size_t i = 0; i < n; ++i) g.mx[i] = spacings[i];
        g.kind = GeomPolePole;
    } else if (code == 3) {
        // Code 3: the dipole centred at (s, y0) points along (cx, cy), with a default length of
        // its centre's distance over 40; s = 30, y0 = 40 gives 50 / 40 = 1.25.
        const double y0 = headerAt(2), cx = headerAt(3), cy = headerAt(4);
        for (size_t i = 0; i < n; ++i) {
            const double s = spacings[i];
            const double mn = hasMn ? mnLengths[i] : std::sqrt(s * s + y0 * y0) / 40;
            const double dx = mn * cx, dy = mn * cy;
            g.mx[i] = s - dx / 2;
            g.my[i] = y0 - dy / 2;
            g.nx[i] = s + dx / 2;
            g.ny[i] = y0 + dy / 2;
        }
        g.kind = GeomPoleDipole;
    } else if (code == 4) {
        // Code 4: as code 3, with B placed at (bx, by) from the header.
        const double bx = headerAt(2), by = headerAt(3), y0 = headerAt(4), cx = headerAt(5), cy = headerAt(6);
        for (size_t i = 0; i < n; ++i) {
            const double s = spacings[i];
            const double mn = hasMn ? mnLengths[i] : std::sqrt(s * s + y0 * y0) / 40;
            const double dx = mn * cx, dy = mn * cy;
            g.bx[i] = bx;
            g.by[i] = by;
            g.mx[i] = s - dx / 2;
            g.my[i] = y0 - dy / 2;
            g.nx[i] = s + dx / 2;
            g.ny[i] = y0 + dy / 2;
        }
        g.kind = GeomFourPoint;
    } else if (fromArrays) {
        // Each of the eight arrays must be present and hold at least n values, or the call throws.
        const arofdoubleM& ax = CheckedArray(electrodes.ax, n, "ax");
        const arofdoubleM& bx = CheckedArray(electrodes.bx, n, "bx");
        const arofdoubleM& mx = CheckedArray(electrodes.mx, n, "mx");
        const arofdoubleM& nx = CheckedArray(electrodes.nx, n, "nx");
        const arofdoubleM& ay = CheckedArray(electrodes.ay, n, "ay");
        const arofdoubleM& by = CheckedArray(electrodes.by, n, "by");
        const arofdoubleM& my = CheckedArray(electrodes.my, n, "my");
        const arofdoubleM& ny = CheckedArray(electrodes.ny, n, "ny");
        for (size_t i = 0; i < n; ++i) {
            g.ax[i] = ax[i], g.ay[i] = ay[i], g.bx[i] = bx[i], g.by[i] = by[i];
            g.mx[i] = mx[i], g.my[i] = my[i], g.nx[i] = nx[i], g.ny[i] = ny[i];
        }
        g.kind = GeomGeneral;
    } else {
        g.kind = GeomNone;  // no direct-current layout: no factors, no separations
    }

    // Geometric factors and the list of separations the kind uses.
    arofdoubleM listed;
    // At most four separations per spacing are listed.
    listed.reserve(4 * n);
    for (size_t i = 0; i < n; ++i) {
        const double distM = PlaneDistance(0.0, 0.0, g.mx[i], g.my[i]);
        const double distN = PlaneDistance(0.0, 0.0, g.nx[i], g.ny[i]);
        switch (g.kind) {
            case GeomPolePole:
                // Uses the signed M position, which is also what is listed and looked up below.
                g.factors[i] = static_cast<double>(TwoPi * g.mx[i]);
                listed.push_back(g.mx[i]);
                break;
            case GeomPoleDipole:
                // Long double reduces the cancellation when M and N are almost equally far from A.
                g.factors[i] = static_cast<double>(TwoPi / (1.0L / distM - 1.0L / distN));
                listed.push_back(distM);
                listed.push_back(distN);
                break;
            case GeomFourPoint: {
                const double bm = PlaneDistance(g.bx[i], g.by[i], g.mx[i], g.my[i]);
                const double bn = PlaneDistance(g.bx[i], g.by[i], g.nx[i], g.ny[i]);
                g.factors[i] = GeometricFactor(distM, distN, bm, bn);
                for (double d : {distM, distN, bm, bn}) listed.push_back(d);
                break;
            }
            case GeomGeneral: {
                const double am = Separation(g.ax[i], g.ay[i], g.mx[i], g.my[i]);
                const double an = Separation(g.ax[i], g.ay[i], g.nx[i], g.ny[i]);
                const double bm = Separation(g.bx[i], g.by[i], g.mx[i], g.my[i]);
                const double bn = Separation(g.bx[i], g.by[i], g.nx[i], g.ny[i]);
                g.factors[i] = GeometricFactor(am, an, bm, bn);
                // Separations equal to the no-value marker are left out of the table.
                for (double d : {am, an, bm, bn})
                    if (d != NoValueMarker) listed.push_back(d);
                break;
            }
            default: break;
        }
    }

    // The distinct separations, ascending.
    for (double d : listed) {
        // Quadratic deduplication keeping the first of each group of near-equal separations;
        // sorting afterwards gives the ascending table.
        bool known = false;
        for (double e : g.table)
            if (std::fabs(e - d) < SeparationInsertTolerance) {
                known = true;
                break;
            }
        if (!known) g.table.push_back(d);
    }
    std::stable_sort(g.table.begin(), g.table.end());

    // Pairs a kind does not use stay at -1, which CombinePotentials reads as a potential of 0.
    for (auto* a : {&g.am, &g.an, &g.bm, &g.bn}) a->assign(n, -1);
    for (size_t i = 0; i < n; ++i) {
        switch (g.kind) {
            case GeomPolePole: g.am[i] = FindDistanceIndex(g.table, g.mx[i]); break;
            case GeomPoleDipole:
                g.am[i] = FindDistanceIndex(g.table, PlaneDistance(0.0, 0.0, g.mx[i], g.my[i]));
                g.an[i] = FindDistanceIndex(g.table, PlaneDistance(0.0, 0.0, g.nx[i], g.ny[i]));
                break;
            case GeomFourPoint:
            case GeomGeneral:
                // For the general layout a pair with an electrode at infinity gives a distance
                // near 1.2e8 that is not in the table: index -1.
                g.am[i] = FindDistanceIndex(g.table, PlaneDistance(g.ax[i], g.ay[i], g.mx[i], g.my[i]));
                g.an[i] = FindDistanceIndex(g.table, PlaneDistance(g.ax[i], g.ay[i], g.nx[i], g.ny[i]));
                g.bm[i] = FindDistanceIndex(g.table, PlaneDistance(g.bx[i], g.by[i], g.mx[i], g.my[i]));
                g.bn[i] = FindDistanceIndex(g.table, PlaneDistance(g.bx[i], g.by[i], g.nx[i], g.ny[i]));
                if (g.kind == GeomGeneral) {
                    // A pair with a missing coordinate gets -1 whatever the lookup found.
                    if (g.ax[i] == NoValueMarker || g.mx[i] == NoValueMarker) g.am[i] = -1;
                    if (g.ax[i] == NoValueMarker || g.nx[i] == NoValueMarker) g.an[i] = -1;
                    if (g.bx[i] == NoValueMarker || g.mx[i] == NoValueMarker) g.bm[i] = -1;
                    if (g.bx[i] == NoValueMarker || g.nx[i] == NoValueMarker) g.bn[i] = -1;
                }
                break;
            default: break;
        }
    }

    // Filters: the J0 filters, unless the AC arrays of a frequency-domain array take their place
    // (prepared below from the installed electrode coordinates).
    const bool acArrays = UsesAcArrays(header);
    if (!acArrays) {
        DesignDistanceFilters(g.table, g.designedAbscissae, g.designedWeights);
        FillFixedAbscissae(g.fixedAbscissae);
    }

    // Installed before the filter transposition, the usability flags and the AC arrays, because
    // those read the installed globals.
    geomAx = std::move(g.ax), geomAy = std::move(g.ay), geomBx = std::move(g.bx), geomBy = std::move(g.by);
    geomMx = std::move(g.mx), geomMy = std::move(g.my), geomNx = std::move(g.nx), geomNy = std::move(g.ny);
    geomFactors = std::move(g.factors);
    geomKind = g.kind;
    distanceTable = std::move(g.table);
    amIndex = std::move(g.am), anIndex = std::move(g.an), bmIndex = std::move(g.bm), bnIndex = std::move(g.bn);
    designedAbscissae = std::move(g.designedAbscissae);
    designedWeights = std::move(g.designedWeights);
    fixedAbscissae = std::move(g.fixedAbscissae);
    // Emptied so that the transposed weights are rebuilt for the new filters.
    weightsByAbscissa.clear();
    DesignedWeightsByAbscissa();
    spacingUsable.assign(n, 0);
    // One flag per spacing from the newly installed factors.
    for (size_t i = 0; i < n; ++i) spacingUsable[i] = UsableGeometricFactor(i) ? 1 : 0;
    if (acArrays) PrepareAcArrays(header);
    // Set only here, so an exception anywhere above leaves the geometry marked unprepared and the
    // responses empty.
    geometryPrepared = true;
}

// The profile's frequencies row serves as the array header.
void PrepareElectrodeGeometry(const ProfileData& profile) {
    ElectrodeArrays e{&profile.ax, &profile.bx, &profile.mx, &profile.nx,
                      &profile.ay, &profile.by, &profile.my, &profile.ny};
    PrepareElectrodeGeometry(profile.sp, profile.mn, profile.frequencies, profile.hasMn, e);
}

// Transposes the weights: the weight of separation i at abscissa j lands at j * m + i; with m = 3,
// separation 1 at abscissa 2 is at index 7. It is rebuilt only when the stored size differs from m
// times k.
const arofdoubleM& DesignedWeightsByAbscissa() {
    const size_t m = designedWeights.size();
    const size_t k = designedAbscissae.size();
    if (weightsByAbscissa.size() != m * k) {
        weightsByAbscissa.assign(m * k, 0.0);
        for (size_t i = 0; i < m; ++i)
            for (size_t j = 0; j < k && j < designedWeights[i].size(); ++j) weightsByAbscissa[j * m + i] = designedWeights[i][j];
    }
    return weightsByAbscissa;
}

// ---------------------------------------------------------------- transforms

double TanhClamp(double x, double limit) {
    // Past the limit the value is exactly ±1; inside it the form through exp(-2x) stays finite
    // because |x| is bounded by the limit. x = 0 gives 0.
    if (x > limit) return 1.0;
    if (x < -limit) return -1.0;
    const double e = std::exp(-2.0 * x);
    return (1.0 - e) / (1.0 + e);
}

// The designed path clamps at 40 and uses lambda as given.
double ResistivityTransform(const arofdoubleM& resistivities, const arofdoubleM& thicknesses, double lambda) {
    CheckModel(resistivities, thicknesses);
    return LayerTransform<40>(resistivities.data(), thicknesses.data(), resistivities.size(), lambda, waterResistivity,
                              waterThickness);
}

void TransformAtAbscissae(const arofdoubleM& resistivities, const arofdoubleM& thicknesses, const arofdoubleM& abscissae,
                          arofdoubleM& values) {
    CheckModel(resistivities, thicknesses);
    values.resize(abscissae.size());
    for (size_t k = 0; k < abscissae.size(); ++k)
        values[k] = LayerTransform<40>(resistivities.data(), thicknesses.data(), resistivities.size(), abscissae[k],
                                       waterResistivity, waterThickness);
}

// The fixed path clamps at 30 and scales the abscissa by the separation r.
double ScaledResistivityTransform(const arofdoubleM& resistivities, const arofdoubleM& thicknesses, double x, double r) {
    CheckModel(resistivities, thicknesses);
    return LayerTransform<30>(resistivities.data(), thicknesses.data(), resistivities.size(), x / r, waterResistivity,
                              waterThickness);
}

// One value per fixed abscissa, each divided by r.
void TransformAtScaledAbscissae(const arofdoubleM& resistivities, const arofdoubleM& thicknesses, double r,
                                arofdoubleM& values) {
    CheckModel(resistivities, thicknesses);
    values.resize(fixedAbscissae.size());
    for (size_t j = 0; j < fixedAbscissae.size(); ++j)
        values[j] = LayerTransform<30>(resistivities.data(), thicknesses.data(), resistivities.size(),
                                       fixedAbscissae[j] / r, waterResistivity, waterThickness);
}

// values must hold at least FixedFilterCount entries.
double FixedFilterSum(const double* values) {
    double s = 0.0;
    for (int i = 0; i < FixedFilterCount; ++i) s += fixedFilterCoefficients[i] * values[i];
    return s;
}

// Runs over b's length; a must be at least as long.
double DotProduct(const arofdoubleM& a, const arofdoubleM& b) {
    double s = 0.0;
    for (size_t i = 0; i < b.size(); ++i) s += a[i] * b[i];
    return s;
}

// ---------------------------------------------------------------- responses

namespace detail {

// Turns the filter sums of m separations into potentials: the half-space term of rho0 is put back
// over the separation table by AddQuotients, then every value is divided by 2π.
void PotentialsFromSums(double* v, size_t m, double rho0) {
    AddQuotients(v, rho0, distanceTable.data(), m);
    DivideByTwoPi(v, m);
}

// Spacings beyond the prepared flags count as usable.
bool SpacingLayoutUsable(size_t j) { return j >= spacingUsable.size() || spacingUsable[j] != 0; }

// A pair not in the table (index -1) counts as 0. A spacing whose layout gives no response (an
// electrode on another: a separation of 0 and a factor of 0 or infinity) has no value.
void CombinePotentials(const double* v, arofdoubleM& apparent) {
    // One value per spacing of the geometry; the absolute value makes the sign of the factor and
    // of the potential difference irrelevant.
    const size_t n = geomFactors.size();
    apparent.resize(n);
    auto at = [&](int32_t index) { return index < 0 ? 0.0 : v[static_cast<size_t>(index)]; };
    for (size_t j = 0; j < n; ++j) {
        if (!SpacingLayoutUsable(j)) {
            apparent[j] = NoValueMarker;
            continue;
        }
        const double k = geomFactors[j];
        switch (geomKind) {
            case GeomPolePole: apparent[j] = std::fabs(k * at(amIndex[j])); break;
            case GeomPoleDipole: apparent[j] = std::fabs(k * (at(amIndex[j]) - at(anIndex[j]))); break;
            case GeomFourPoint:
            case GeomGeneral:
                // Potentials at M minus those at N, from A and with the opposite sign from B.
                apparent[j] = std::fabs(k * (at(amIndex[j]) - at(anIndex[j]) - at(bmIndex[j]) + at(bnIndex[j])));
                break;
            // A geometry without a direct-current layout gives no value for any spacing.
            default: apparent[j] = NoValueMarker; break;
        }
    }
}

}  // namespace detail

namespace {

// Potentials of every separation by the designed filter for one or more models of the same
// thicknesses (model p in potentials[p * M, (p + 1) * M)): the filter sums of all of them run
// together over the weights.
void DesignedPotentials(std::initializer_list<const arofdoubleM*> models, const arofdoubleM& thicknesses,
                        arofdoubleM& potentials) {
    // Every model must have as many layers as the first and share the thicknesses, because one
    // tanh table serves them all.
    const size_t rows = models.size();
    const size_t n = (*models.begin())->size();
    const size_t m = distanceTable.size();
    const size_t count = designedAbscissae.size();
    const arofdoubleM& w = DesignedWeightsByAbscissa();
    // The tanh table depends only on the thicknesses and the abscissae, so it is computed once for
    // every model.
    const TanhTable& t = Tanhs(SharedTanhTable(DesignedTanh), 40, thicknesses, n, designedAbscissae.data(), count);
    scratchKernel.resize(rows * count);
    size_t p = 0;
    for (const arofdoubleM* rho : models) {
        double* kernel = scratchKernel.data() + p++ * count;
        LayerTransforms(rho->data(), n, t, kernel);
        // Kernel: the transform less the top resistivity (its transform is the half-space term).
        const double rho0 = (*rho)[0];
        for (size_t k = 0; k < count; ++k) kernel[k] -= rho0;
    }
    potentials.resize(rows * m);
    // One pass over the weights fills all rows of potentials.
    FilterSumsRows(w.data(), m, scratchKernel.data(), rows, count, potentials.data());
    p = 0;
    // Each row gets the half-space term of its own top resistivity.
    for (const arofdoubleM* rho : models) PotentialsFromSums(potentials.data() + p++ * m, m, (*rho)[0]);
}

}  // namespace

void SeparationPotentialsDesigned(const arofdoubleM& resistivities, const arofdoubleM& thicknesses,
                                  arofdoubleM& potentials) {
    CheckModel(resistivities, thicknesses);
    DesignedPotentials({&resistivities}, thicknesses, potentials);
}

// Each separation has its own wavenumbers, the fixed abscissae divided by it, so the tanh table
// covers all separations times FixedFilterCount values.
void SeparationPotentialsFixed(const arofdoubleM& resistivities, const arofdoubleM& thicknesses, arofdoubleM& potentials) {
    CheckModel(resistivities, thicknesses);
    const size_t n = resistivities.size();
    const size_t m = distanceTable.size();
    const double rho0 = resistivities[0];
    potentials.assign(m, 0.0);
    // Filled here when the geometry skipped the J0 filters (AC arrays).
    if (fixedAbscissae.size() < static_cast<size_t>(FixedFilterCount)) FillFixedAbscissae(fixedAbscissae);
    // Wavenumbers x_j / r of every separation, separation by separation.
    const size_t count = m * FixedFilterCount;
    scratchLambdas.resize(count);
    for (size_t i = 0; i < m; ++i)
        for (int j = 0; j < FixedFilterCount; ++j) scratchLambdas[i * FixedFilterCount + j] = fixedAbscissae[j] / distanceTable[i];
    const TanhTable& t = Tanhs(SharedTanhTable(FixedTanh), 30, thicknesses, n, scratchLambdas.data(), count);
    scratchKernel.resize(count);
    LayerTransforms(resistivities.data(), n, t, scratchKernel.data());
    double* values = scratchFixed.data();
    for (size_t i = 0; i < m; ++i) {
        const double r = distanceTable[i];
        const double* transform = scratchKernel.data() + i * FixedFilterCount;
        // Normalising to T / rho0 - 1 makes a uniform half-space give a zero sum and a potential
        // of rho0 / (2π r).
        for (int j = 0; j < FixedFilterCount; ++j) values[j] = transform[j] / rho0 - 1.0;
        const double s = FixedFilterSum(values);
        potentials[i] = static_cast<double>((s / r + 1.0 / r) * rho0 / TwoPi);
    }
}

namespace {

// Apparent resistivities of every spacing from the separation potentials of one filter path;
// frequency-domain profiles go to their own responses.
template <void (*SeparationPotentials)(const arofdoubleM&, const arofdoubleM&, arofdoubleM&)>
void apparentResistivity(const arofdoubleM& resistivities, const arofdoubleM& thicknesses, arofdoubleM& apparent) {
    const ProfileData& profile = project.profile;
    // Frequency-domain profiles need no prepared geometry.
    if (UsesFrequencyDomainResponse(profile.frequencies)) {
        FrequencyDomainApparentResistivity(profile.frequencies, profile.sp, resistivities, thicknesses, apparent);
        return;
    }
    // Without a prepared geometry the result is empty.
    if (!geometryPrepared) {
        apparent.clear();
        return;
    }
    SeparationPotentials(resistivities, thicknesses, scratchPotentials);
    CombinePotentials(scratchPotentials.data(), apparent);
}

}  // namespace

void ApparentResistivityDesignedFilter(const arofdoubleM& resistivities, const arofdoubleM& thicknesses,
                                       arofdoubleM& apparent) {
    apparentResistivity<SeparationPotentialsDesigned>(resistivities, thicknesses, apparent);
}

void ApparentResistivityFixedFilter(const arofdoubleM& resistivities, const arofdoubleM& thicknesses,
                                    arofdoubleM& apparent) {
    apparentResistivity<SeparationPotentialsFixed>(resistivities, thicknesses, apparent);
}

namespace {

void ComputeResponses(const arofdoubleM& resistivities, const arofdoubleM& chargeabilities,
                      const arofdoubleM& thicknesses, ararofdoubleM& responses, bool withChargeability,
                      void (*path)(const arofdoubleM&, const arofdoubleM&, arofdoubleM&)) {
    const size_t n = resistivities.size();
    if (!withChargeability) {
        path(resistivities, thicknesses, responses[0]);
        responses[1].clear();
        return;
    }
    // Chargeability from the model with every resistivity raised by its polarisation.
    scratchPerturbed.resize(n);
    // Chargeability in percent raises each resistivity: 100 Ωm at 10 % becomes 111.1 Ωm.
    for (size_t i = 0; i < n; ++i) scratchPerturbed[i] = resistivities[i] / (1.0 - chargeabilities[i] / 100.0);
    // The shared pass is used only when the designed path applies: low contrast, a prepared
    // geometry and no frequency-domain response.
    if (!highContrast && geometryPrepared && !UsesFrequencyDomainResponse(project.profile.frequencies)) {
        // Both models by the designed filter in one pass over its weights.
        DesignedPotentials({&resistivities, &scratchPerturbed}, thicknesses, scratchPotentials);
        CombinePotentials(scratchPotentials.data(), responses[0]);
        // The perturbed model's potentials start one table length into the buffer.
        CombinePotentials(scratchPotentials.data() + distanceTable.size(), scratchStar);
    } else {
        path(resistivities, thicknesses, responses[0]);
        path(scratchPerturbed, thicknesses, scratchStar);
    }
    const arofdoubleM& rho = responses[0];
    arofdoubleM& eta = responses[1];
    eta.resize(rho.size());
    // Spacings without a perturbed value count as without a value.
    const size_t both = std::min(rho.size(), scratchStar.size());
    const double* r = rho.data();
    const double* s = scratchStar.data();
    double* e = eta.data();
    for (size_t j = 0; j < both; ++j)
        e[j] = (r[j] == NoValueMarker || s[j] == NoValueMarker) ? NoValueMarker : 100.0 * (s[j] - r[j]) / s[j];
    for (size_t j = both; j < rho.size(); ++j) e[j] = NoValueMarker;
}

}  // namespace

void ComputeVesResponse(const arofdoubleM& resistivities, const arofdoubleM& chargeabilities,
                        const arofdoubleM& thicknesses, ararofdoubleM& responses, bool withChargeability) {
    // The model is checked before any state changes.
    CheckModel(resistivities, thicknesses);
    const size_t n = resistivities.size();
    if (withChargeability && chargeabilities.size() < n)
        throw std::out_of_range("fewer chargeabilities than layers");

    double largest, smallest;
    ValueRange(resistivities, largest, smallest);
    // highContrast is module state set on every call; ComputeResponses reads it as well to decide
    // whether the two models can share one pass.
    highContrast = largest / smallest > HighContrastRatio ? 1 : 0;
    auto path = highContrast ? ApparentResistivityFixedFilter : ApparentResistivityDesignedFilter;

    responses.resize(2);
    // Frequency-domain responses and unprepared geometries are never kept.
    const bool remember = memoUsers > 0 && geometryPrepared && !UsesFrequencyDomainResponse(project.profile.frequencies);
    if (remember) {
        MakeMemoKey(resistivities, chargeabilities, thicknesses, withChargeability);
        if (const ararofdoubleM* kept = FindInMemo()) {
            // Both rows are copied; the chargeability row was kept empty for models computed
            // without chargeability.
            responses[0] = (*kept)[0];
            responses[1] = (*kept)[1];
            return;
        }
    }
    ComputeResponses(resistivities, chargeabilities, thicknesses, responses, withChargeability, path);
    if (remember) KeepInMemo(responses);
}

bool SpacingHasResponse(size_t j) {
    const arofdoubleM& header = project.profile.frequencies;
    if (UsesAcArrays(header)) {
        const std::vector<ABMNrecord>& records = AcRecords();
        // Without a prepared geometry, or beyond the AC records, a spacing counts as having a
        // response.
        if (!geometryPrepared || j >= records.size()) return true;
        return records[j].usable && std::isfinite(records[j].geometricFactor);
    }
    if (UsesFrequencyDomainResponse(header)) return true;  // EM sounding: no electrode layout
    return !geometryPrepared || SpacingLayoutUsable(j);
}

ScopedResponseMemo::ScopedResponseMemo() {
    // Nested scopes share one memo; it starts empty with the first scope and is emptied when the
    // last one ends.
    if (memoUsers++ == 0) memo.clear(), memoNext = 0;
}

ScopedResponseMemo::~ScopedResponseMemo() {
    if (--memoUsers == 0) memo.clear(), memoNext = 0;
}

}  // namespace quor
