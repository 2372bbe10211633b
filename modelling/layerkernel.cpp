#include "modelling/layerkernel.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/project/forwardstate.h"
#include "modelling/vesforward.h"

// The loop bodies below are generic lambdas that are always inlined into the functions built for
// one vector width; the wide ones never cross a function boundary, so the note about the
// calling convention of 32-byte vectors does not apply.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace quor::detail {

namespace {

#define QUOR_INLINE inline __attribute__((always_inline))

typedef double Narrow __attribute__((vector_size(16)));
typedef long long NarrowBits __attribute__((vector_size(16)));
#if defined(__x86_64__) || defined(__i386__)
#define QUOR_WIDE 1
typedef double Wide __attribute__((vector_size(32)));
typedef long long WideBits __attribute__((vector_size(32)));
#define QUOR_WIDE_TARGET __attribute__((target("avx")))
#endif

// The integer vector of the same lanes (for the bits of the values).
template <class V>
struct BitsOf;
template <>
struct BitsOf<Narrow> {
    typedef NarrowBits Type;
};
#ifdef QUOR_WIDE
template <>
struct BitsOf<Wide> {
    typedef WideBits Type;
};
#endif

template <class V>
constexpr size_t Lanes = sizeof(V) / sizeof(double);

template <class V>
QUOR_INLINE V Load(const double* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <>
QUOR_INLINE double Load<double>(const double* p) {
    return *p;
}

template <class V>
QUOR_INLINE void Store(double* p, const V& v) {
    std::memcpy(p, &v, sizeof v);
}
template <>
QUOR_INLINE void Store<double>(double* p, const double& v) {
    *p = v;
}

// x in every lane (written as an initializer: the compilers make one broadcast of it).
template <class V>
QUOR_INLINE V Splat(double x);
template <>
QUOR_INLINE double Splat<double>(double x) {
    return x;
}
template <>
QUOR_INLINE Narrow Splat<Narrow>(double x) {
    return Narrow{x, x};
}
#ifdef QUOR_WIDE
template <>
QUOR_INLINE Wide Splat<Wide>(double x) {
    return Wide{x, x, x, x};
}
#endif

// Runs body<V>(k) for the columns [0, count) that fill whole vectors and body<double>(k) for the
// rest: one expression for both, so every column gets the same operations.
template <class V, class Body>
QUOR_INLINE void Columns(size_t count, Body body) {
    size_t k = 0;
    for (; k + Lanes<V> <= count; k += Lanes<V>) body.template operator()<V>(k);
    for (; k < count; ++k) body.template operator()<double>(k);
}

bool DetectWide() {
#ifdef QUOR_WIDE
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
#else
    return false;
#endif
}

// Whether the wide loops run: detected on first use (no order among static initialisers).
bool& UseWide() {
    static bool use = DetectWide();
    return use;
}

// ---------------------------------------------------------------- loop bodies

// tanh from e = exp(-2x) in place: (1 - e) / (1 + e), as TanhClamp.
template <class V>
QUOR_INLINE void TanhFromExpImpl(double* t, size_t count) {
    Columns<V>(count, [&]<class T>(size_t k) __attribute__((always_inline)) {
        const T e = Load<T>(t + k);
        Store<T>(t + k, (1.0 - e) / (1.0 + e));
    });
}

// One step of the layer recursion from below (values in below, results in here; the two may be
// the same array).
template <class V>
QUOR_INLINE void LayerStepImpl(const double* below, const double* t, double r, size_t count, double* here) {
    Columns<V>(count, [&]<class T>(size_t k) __attribute__((always_inline)) {
        const T b = Load<T>(below + k);
        const T tk = Load<T>(t + k);
        Store<T>(here + k, (b + r * tk) / (1.0 + b * tk / r));
    });
}

// The water layer over the transform: T rw / (T + rw) with rw = rho_w / tanh.
template <class V>
QUOR_INLINE void WaterStepImpl(const double* transform, const double* tw, double rhoW, size_t count, double* out) {
    Columns<V>(count, [&]<class T>(size_t k) __attribute__((always_inline)) {
        const T rw = rhoW / Load<T>(tw + k);
        const T v = Load<T>(transform + k);
        Store<T>(out + k, v * rw / (v + rw));
    });
}

// The chain factors and the derivative rows of boundary i.
template <class V>
QUOR_INLINE void ChainStepImpl(const double* t, const double* below, double r, const double* lambdas, const double* ci,
                               size_t count, double* cn, double* rowRho, double* rowH) {
    Columns<V>(count, [&]<class T>(size_t k) __attribute__((always_inline)) {
        const T tk = Load<T>(t + k), b = Load<T>(below + k), c = Load<T>(ci + k);
        const T den = (r + tk * b) * (r + tk * b);
        Store<T>(cn + k, c * (r * r * (1.0 - tk * tk) / den));
        Store<T>(rowRho + k, c * (tk * (r * r + 2.0 * r * b * tk + b * b) / ((r + b * tk) * (r + b * tk))));
        Store<T>(rowH + k, c * ((tk * tk - 1.0) * r * Load<T>(lambdas + k) * (b * b - r * r) / den));
    });
}

// The water factor rw^2 / (rw + T)^2 of every wavenumber.
template <class V>
QUOR_INLINE void WaterFactorImpl(const double* top, const double* tw, double rhoW, size_t count, double* f) {
    Columns<V>(count, [&]<class T>(size_t k) __attribute__((always_inline)) {
        const T rw = rhoW / Load<T>(tw + k);
        const T v = Load<T>(top + k);
        Store<T>(f + k, rw * rw / ((rw + v) * (rw + v)));
    });
}

template <class V>
QUOR_INLINE void ScaleImpl(double* row, const double* f, size_t count) {
    Columns<V>(count, [&]<class T>(size_t k) __attribute__((always_inline)) {
        Store<T>(row + k, Load<T>(row + k) * Load<T>(f + k));
    });
}

// v[k] + a / r[k].
template <class V>
QUOR_INLINE void AddQuotientsAllImpl(double* v, double a, const double* r, size_t count) {
    Columns<V>(count, [&]<class T>(size_t k) __attribute__((always_inline)) {
        Store<T>(v + k, Load<T>(v + k) + a / Load<T>(r + k));
    });
}

// ---- v / 2 pi as the extended-precision division rounds it
//
// static_cast<double>(v / TwoPi) divides at 64 significant bits and rounds the quotient to 53:
// the quotient is the double nearest to v / P (P the long double 2 pi), except that a quotient
// within half a 64-bit unit of the midpoint between two doubles goes to the midpoint first and
// then to the even neighbour. The vector loop computes v / P as v (Qh + Ql), the reciprocal of P
// to about 107 bits, as an unevaluated sum hi + lo with hi the nearest double (an error below
// 2^-100 of the quotient), and decides from |lo| which of the two cases it is. Values too near
// the border between the cases (a band of 2^-40 units) and values outside the safe range (zero,
// tiny, huge, not finite, a power of two) are divided by the long double division itself, and so
// is everything where long double is not the x87 extended format.

constexpr double InvTwoPiHigh = 0x1.45f306dc9c883p-3;   // 1 / P rounded to double
constexpr double InvTwoPiLow = -0x1.6b19ed19801bfp-57;  // 1 / P - InvTwoPiHigh rounded
constexpr double Splitter = 134217729.0;                 // 2^27 + 1: halves of 26 bits
constexpr double BelowMidpoint = 0.5 - 0x1p-12 - 0x1p-40;  // |lo| / ulp below: the nearest double
constexpr double AboveMidpoint = 0.5 - 0x1p-12 + 0x1p-40;  // above: the midpoint, then the even one
constexpr double SafeSmallest = 0x1p-900, SafeLargest = 0x1p900;

double DivideByTwoPiExtended(double v) { return static_cast<double>(v / TwoPi); }

// Whether the x87 unit divides at 64 significant bits and both units round to nearest (the
// settings of the process start; the emulation below assumes them).
bool NearestExtendedArithmetic() {
#if defined(__x86_64__) || defined(__i386__)
    unsigned short control = 0;
    unsigned int status = 0;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    __asm__ volatile("stmxcsr %0" : "=m"(status));
    return (control & 0x0f00) == 0x0300 && (status & 0x6000) == 0;
#else
    return false;
#endif
}

// The high and low halves of InvTwoPiHigh (Dekker's split).
constexpr double SplitHigh(double a) { return Splitter * a - (Splitter * a - a); }
constexpr double InvTwoPiHighH = SplitHigh(InvTwoPiHigh);
constexpr double InvTwoPiHighL = InvTwoPiHigh - InvTwoPiHighH;

template <class V>
QUOR_INLINE void DivideByTwoPiAllImpl(double* values, size_t count) {
    typedef typename BitsOf<V>::Type Bits;
    constexpr size_t L = Lanes<V>;
    auto bits = [](long long b) __attribute__((always_inline)) {
        Bits v;
        for (size_t l = 0; l < L; ++l) v[l] = b;
        return v;
    };
    const Bits exponentMask = bits(0x7ff0000000000000LL);
    const Bits mantissaMask = bits(0x000fffffffffffffLL);
    const Bits lowestBit = bits(1LL);
    const Bits signMask = bits(static_cast<long long>(0x8000000000000000ULL));
    const Bits oneBits = bits(0x3ff0000000000000LL);
    const V one = Splat<V>(1.0);
    size_t k = 0;
    // The emulation is of the 64-bit significand of the x87 format.
    if constexpr (std::numeric_limits<long double>::digits == 64) {
        for (; k + L <= count; k += L) {
            const V v = Load<V>(values + k);
            // v * InvTwoPiHigh exactly as prod + err (Dekker's product), then the low part.
            const V t = Splitter * v;
            const V vh = t - (t - v);
            const V vl = v - vh;
            const V prod = v * InvTwoPiHigh;
            const V err = ((vh * InvTwoPiHighH - prod) + vh * InvTwoPiHighL + vl * InvTwoPiHighH) + vl * InvTwoPiHighL;
            const V low = err + v * InvTwoPiLow;
            const V hi = prod + low;
            const V lo = low - (hi - prod);
            // The unit in the last place of hi, |lo| in it, and the cases.
            const V ulp = (V)((Bits)hi & exponentMask) * 0x1p-52;
            const V absLo = (V)((Bits)lo & ~signMask);
            const V absV = (V)((Bits)v & ~signMask);
            const auto nearest = absLo < ulp * BelowMidpoint;
            const auto midpoint = absLo > ulp * AboveMidpoint;
            const auto powerOfTwo = (V)(((Bits)hi & mantissaMask) | oneBits) == one;
            const auto safe = (absV > SafeSmallest) & (absV < SafeLargest) & ~powerOfTwo & (nearest | midpoint);
            const auto odd = (V)(((Bits)hi & lowestBit) | oneBits) != one;
            const V away = hi + (V)((Bits)ulp | ((Bits)lo & signMask));
            Store<V>(values + k, (midpoint & odd) ? away : hi);
            for (size_t l = 0; l < L; ++l)
                if (!safe[l]) values[k + l] = DivideByTwoPiExtended(v[l]);
        }
    }
    for (; k < count; ++k) values[k] = DivideByTwoPiExtended(values[k]);
}

// R kernels times A vectors of separations from column i on, summed over the wavenumbers in
// order; the accumulators stay in registers.
template <class V, int R, int A>
QUOR_INLINE void SumBlock(const double* w, size_t m, const double* const* kernels, size_t count, double* const* out,
                          size_t i) {
    constexpr size_t L = Lanes<V>;
    V acc[R][A];
#pragma GCC unroll 8
    for (int r = 0; r < R; ++r)
#pragma GCC unroll 8
        for (int a = 0; a < A; ++a) acc[r][a] = Splat<V>(0.0);
    const double* wk = w + i;
    for (size_t k = 0; k < count; ++k, wk += m) {
        V wv[A];
#pragma GCC unroll 8
        for (int a = 0; a < A; ++a) wv[a] = Load<V>(wk + a * L);
#pragma GCC unroll 8
        for (int r = 0; r < R; ++r) {
            const V kk = Splat<V>(kernels[r][k]);
#pragma GCC unroll 8
            for (int a = 0; a < A; ++a) acc[r][a] += wv[a] * kk;
        }
    }
#pragma GCC unroll 8
    for (int r = 0; r < R; ++r)
#pragma GCC unroll 8
        for (int a = 0; a < A; ++a) Store<V>(out[r] + i + a * L, acc[r][a]);
}

// The separations from column i on in blocks of up to Max vectors of V, then single values.
template <class V, int R, int Max>
QUOR_INLINE void SumColumns(const double* w, size_t m, const double* const* kernels, size_t count, double* const* out) {
    constexpr size_t L = Lanes<V>;
    size_t i = 0;
    for (; i + Max * L <= m; i += Max * L) SumBlock<V, R, Max>(w, m, kernels, count, out, i);
    const size_t vectors = (m - i) / L;
    switch (vectors) {
        case 7: if constexpr (Max > 7) SumBlock<V, R, 7>(w, m, kernels, count, out, i); break;
        case 6: if constexpr (Max > 6) SumBlock<V, R, 6>(w, m, kernels, count, out, i); break;
        case 5: if constexpr (Max > 5) SumBlock<V, R, 5>(w, m, kernels, count, out, i); break;
        case 4: if constexpr (Max > 4) SumBlock<V, R, 4>(w, m, kernels, count, out, i); break;
        case 3: if constexpr (Max > 3) SumBlock<V, R, 3>(w, m, kernels, count, out, i); break;
        case 2: if constexpr (Max > 2) SumBlock<V, R, 2>(w, m, kernels, count, out, i); break;
        case 1: if constexpr (Max > 1) SumBlock<V, R, 1>(w, m, kernels, count, out, i); break;
        default: break;
    }
    i += vectors * L;
    switch (m - i) {
        case 3: SumBlock<double, R, 3>(w, m, kernels, count, out, i); break;
        case 2: SumBlock<double, R, 2>(w, m, kernels, count, out, i); break;
        case 1: SumBlock<double, R, 1>(w, m, kernels, count, out, i); break;
        default: break;
    }
}

template <class V>
QUOR_INLINE void FilterSumsAllImpl(const double* w, size_t m, const double* kernels, size_t rows, size_t count,
                                double* out) {
    static_assert(Lanes<V> <= 4, "the single-value rest is at most three columns");
    size_t p = 0;
    // Three kernels at a time share the loads of the weights; the others one by one.
    for (; p + 3 <= rows; p += 3) {
        const double* k3[3] = {kernels + p * count, kernels + (p + 1) * count, kernels + (p + 2) * count};
        double* o3[3] = {out + p * m, out + (p + 1) * m, out + (p + 2) * m};
        SumColumns<V, 3, 4>(w, m, k3, count, o3);
    }
    for (; p < rows; ++p) {
        const double* k1[1] = {kernels + p * count};
        double* o1[1] = {out + p * m};
        SumColumns<V, 1, 8>(w, m, k1, count, o1);
    }
}

// ---------------------------------------------------------------- one entry per width

#ifdef QUOR_WIDE
#define QUOR_BOTH_WIDTHS(name, params, args)                      \
    QUOR_WIDE_TARGET void name##Wide params { name##Impl<Wide> args; } \
    void name##Narrow params { name##Impl<Narrow> args; }           \
    void name params {                                              \
        if (UseWide())                                              \
            name##Wide args;                                        \
        else                                                        \
            name##Narrow args;                                      \
    }
#else
#define QUOR_BOTH_WIDTHS(name, params, args) \
    void name params { name##Impl<Narrow> args; }
#endif

QUOR_BOTH_WIDTHS(TanhFromExp, (double* t, size_t count), (t, count))
QUOR_BOTH_WIDTHS(LayerStep, (const double* below, const double* t, double r, size_t count, double* here),
                 (below, t, r, count, here))
QUOR_BOTH_WIDTHS(WaterStep, (const double* transform, const double* tw, double rhoW, size_t count, double* out),
                 (transform, tw, rhoW, count, out))
QUOR_BOTH_WIDTHS(ChainStep,
                 (const double* t, const double* below, double r, const double* lambdas, const double* ci,
                  size_t count, double* cn, double* rowRho, double* rowH),
                 (t, below, r, lambdas, ci, count, cn, rowRho, rowH))
QUOR_BOTH_WIDTHS(WaterFactor, (const double* top, const double* tw, double rhoW, size_t count, double* f),
                 (top, tw, rhoW, count, f))
QUOR_BOTH_WIDTHS(Scale, (double* row, const double* f, size_t count), (row, f, count))
QUOR_BOTH_WIDTHS(AddQuotientsAll, (double* v, double a, const double* r, size_t count), (v, a, r, count))
QUOR_BOTH_WIDTHS(DivideByTwoPiAll, (double* values, size_t count), (values, count))
QUOR_BOTH_WIDTHS(FilterSumsAll,
                 (const double* w, size_t m, const double* kernels, size_t rows, size_t count, double* out),
                 (w, m, kernels, rows, count, out))

// Above this argument exp(-2x) < 2^-54, so (1 - e) / (1 + e) is exactly 1 whatever e is.
constexpr double TanhIsOne = 19.0;

// One row of tanh values, TanhClamp(x_k, limit) for x_k = lambdas[k] * h (absolute values with
// absolute): the exponentials one by one, the divisions side by side.
void TanhRow(const double* lambdas, size_t count, double h, int limit, bool absolute, double* t) {
    const double top = std::fmin(static_cast<double>(limit), TanhIsOne);
    bool negative = false;
    // The exponentials where needed; the columns [first, last) between hold them, the others
    // (tanh 1, or -1 below minus the limit) are set directly.
    size_t first = count, last = 0;
    for (size_t k = 0; k < count; ++k) {
        const double x = absolute ? std::fabs(lambdas[k] * h) : lambdas[k] * h;
        if (x > top) {
            t[k] = 0.0;  // (1 - 0) / (1 + 0): tanh 1
        } else if (x < -limit) {
            t[k] = 0.0;
            negative = true;
        } else {
            t[k] = std::exp(-2.0 * x);
            if (first == count) first = k;
            last = k + 1;
        }
    }
    for (size_t k = 0; k < first; ++k) t[k] = 1.0;
    if (first < last) TanhFromExp(t + first, last - first);
    for (size_t k = last; k < count; ++k) t[k] = 1.0;
    if (negative)
        for (size_t k = 0; k < count; ++k) {
            const double x = absolute ? std::fabs(lambdas[k] * h) : lambdas[k] * h;
            if (x < -limit) t[k] = -1.0;
        }
}

uint64_t Bits(double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The number of leading columns that differ: after them every column has tanh 1 at every
// boundary, the water value of the last column and a finite positive wavenumber.
size_t DistinctColumns(const TanhTable& table, size_t boundaries) {
    const size_t count = table.count;
    if (count == 0) return 0;
    const double* tw = table.row(boundaries);
    const uint64_t water = Bits(tw[count - 1]);
    auto uniform = [&](size_t k) {
        const double l = table.lambdas[k];
        if (!(l > 0.0 && l < HUGE_VAL) || Bits(tw[k]) != water) return false;
        for (size_t i = 0; i < boundaries; ++i)
            if (Bits(table.row(i)[k]) != Bits(1.0)) return false;
        return true;
    };
    size_t first = count;
    while (first > 0 && uniform(first - 1)) --first;
    return first == count ? count : first + 1;
}

// Every column from `from` on as column from - 1.
void RepeatLastColumn(double* row, size_t from, size_t count) {
    if (from == 0) return;
    for (size_t k = from; k < count; ++k) row[k] = row[from - 1];
}

// The thicknesses of a table before it is made anew (one thread).
arofdoubleM previousThicknesses;

// Scratch of the derivative rows, reused by every call (one thread).
arofdoubleM levels;  // T_i at every wavenumber, [i][k]
arofdoubleM chain;   // c_i, [i][k]
arofdoubleM factor;  // the water factor

// The same bits (stricter than equal values: a table made for -0 is made again for +0).
bool SameValues(const arofdoubleM& a, const double* b, size_t n) {
    return a.size() == n && (n == 0 || std::memcmp(a.data(), b, n * sizeof(double)) == 0);
}

}  // namespace

bool WideVectorsAvailable() {
    static const bool available = DetectWide();
    return available;
}

bool UseWideVectors(bool on) {
    const bool previous = UseWide();
    UseWide() = on && WideVectorsAvailable();
    return previous;
}

TanhTable& SharedTanhTable(int which) {
    static TanhTable tables[3];
    return tables[which];
}

const TanhTable& Tanhs(TanhTable& table, int Limit, const arofdoubleM& thicknesses, size_t n, const double* lambdas,
                       size_t count) {
    const bool lambdasChanged = !SameValues(table.lambdas, lambdas, count);
    const size_t b = n - 1;
    const double water = waterResistivity * waterThickness != 0.0 ? waterThickness : 0.0;
    if (!lambdasChanged && table.limit == Limit && table.count == count && table.waterDepth == water &&
        SameValues(table.thicknesses, thicknesses.data(), b))
        return table;
    // On the same wavenumbers, a row whose thickness has the same bits as before is kept where
    // it is (the rows before the water row keep their places).
    const bool sameGrid = !lambdasChanged && table.limit == Limit && table.count == count;
    previousThicknesses.swap(table.thicknesses);
    const bool sameWater = sameGrid && previousThicknesses.size() == b && Bits(table.waterDepth) == Bits(water);
    if (lambdasChanged || table.count != count) table.lambdas.assign(lambdas, lambdas + count);
    table.limit = Limit;
    table.count = count;
    table.thicknesses.assign(thicknesses.begin(), thicknesses.begin() + static_cast<std::ptrdiff_t>(b));
    table.waterDepth = water;
    table.values.resize((b + 1) * count);
    for (size_t i = 0; i < b; ++i) {
        if (sameGrid && i < previousThicknesses.size() && Bits(previousThicknesses[i]) == Bits(thicknesses[i])) continue;
        TanhRow(lambdas, count, thicknesses[i], Limit, false, table.values.data() + i * count);
    }
    double* tw = table.values.data() + b * count;
    if (!sameWater) {
        if (water != 0.0)
            TanhRow(lambdas, count, water, Limit, true, tw);
        else
            for (size_t k = 0; k < count; ++k) tw[k] = 0.0;
    }
    table.distinct = DistinctColumns(table, b);
    return table;
}

// The layer recursion for all wavenumbers of a tanh table at once, layer by layer (the
// wavenumbers are independent, so each step runs over all of them); the same arithmetic as
// LayerTransform for each wavenumber.
void LayerTransforms(const double* rho, size_t n, const TanhTable& table, double* out) {
    const size_t count = table.count;
    const size_t d = table.distinct;
    const double bottom = rho[n - 1];
    for (size_t k = 0; k < d; ++k) out[k] = bottom;
    for (size_t i = n - 1; i-- > 0;) LayerStep(out, table.row(i), rho[i], d, out);
    if (table.waterDepth != 0.0) WaterStep(out, table.row(n - 1), waterResistivity, d, out);
    RepeatLastColumn(out, d, count);
}

void DerivativeRows(const double* rho, size_t n, const TanhTable& table, const double* lambdas, double* rows,
                    double* transform) {
    const size_t count = table.count;
    const size_t d = table.distinct;
    levels.resize(n * count);
    chain.resize(n * count);
    double* T = levels.data();
    for (size_t k = 0; k < d; ++k) T[(n - 1) * count + k] = rho[n - 1];
    for (size_t i = n - 1; i-- > 0;) LayerStep(T + (i + 1) * count, table.row(i), rho[i], d, T + i * count);
    double* c = chain.data();
    for (size_t k = 0; k < d; ++k) c[k] = 1.0;
    for (size_t i = 0; i + 1 < n; ++i)
        ChainStep(table.row(i), T + (i + 1) * count, rho[i], lambdas, c + i * count, d, c + (i + 1) * count,
                  rows + i * count, rows + (n + i) * count);
    {
        const double* cl = c + (n - 1) * count;
        double* rowLast = rows + (n - 1) * count;
        for (size_t k = 0; k < d; ++k) rowLast[k] = cl[k];
    }
    const size_t nRows = 2 * n - 1;
    if (table.waterDepth != 0.0) {
        factor.resize(count);
        WaterFactor(T, table.row(n - 1), waterResistivity, d, factor.data());
        for (size_t p = 0; p < nRows; ++p) Scale(rows + p * count, factor.data(), d);
        if (transform) WaterStep(T, table.row(n - 1), waterResistivity, d, transform);
    } else if (transform) {
        for (size_t k = 0; k < d; ++k) transform[k] = T[k];
    }
    for (size_t k = 0; k < d; ++k) rows[k] -= 1.0;
    for (size_t p = 0; p < nRows; ++p) RepeatLastColumn(rows + p * count, d, count);
    if (transform) RepeatLastColumn(transform, d, count);
}

void AddQuotients(double* v, double a, const double* r, size_t count) { AddQuotientsAll(v, a, r, count); }

void DivideByTwoPi(double* values, size_t count) {
    if (NearestExtendedArithmetic()) {
        DivideByTwoPiAll(values, count);
    } else {
        for (size_t k = 0; k < count; ++k) values[k] = DivideByTwoPiExtended(values[k]);
    }
}

void FilterSums(const double* w, size_t m, const double* kernel, size_t count, double* out) {
    FilterSumsAll(w, m, kernel, 1, count, out);
}

void FilterSumsRows(const double* w, size_t m, const double* kernels, size_t rows, size_t count, double* out) {
    FilterSumsAll(w, m, kernels, rows, count, out);
}

}  // namespace quor::detail
