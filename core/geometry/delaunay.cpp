#include "core/geometry/delaunay.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <random>
#include <thread>
#include <utility>

#include "core/numerics/parallel.h"

namespace quor {

namespace {

// ---------------------------------------------------------------- exact arithmetic
// An expansion is a sum of doubles of increasing magnitude that do not overlap; its sign is
// that of its last (largest) component. Every operation below is exact in IEEE double
// arithmetic with rounding to nearest even (no contraction into fused multiply-adds: the
// build forbids it).

constexpr double kEpsilon = 0x1p-53;
constexpr double kSplitter = 0x1p27 + 1.0;
constexpr double kOrientBound = (3.0 + 16.0 * kEpsilon) * kEpsilon;
constexpr double kCircleBound = (10.0 + 96.0 * kEpsilon) * kEpsilon;

inline void fastTwoSum(double a, double b, double& x, double& y) {
    x = a + b;
    const double bv = x - a;
    y = b - bv;
}

inline void twoSum(double a, double b, double& x, double& y) {
    x = a + b;
    const double bv = x - a;
    const double av = x - bv;
    const double br = b - bv;
    const double ar = a - av;
    y = ar + br;
}

inline void twoDiff(double a, double b, double& x, double& y) {
    x = a - b;
    const double bv = a - x;
    const double av = x + bv;
    const double br = bv - b;
    const double ar = a - av;
    y = ar + br;
}

inline void split(double a, double& hi, double& lo) {
    const double c = kSplitter * a;
    const double big = c - a;
    hi = c - big;
    lo = a - hi;
}

inline void twoProduct(double a, double b, double& x, double& y) {
    x = a * b;
    double ahi, alo, bhi, blo;
    split(a, ahi, alo);
    split(b, bhi, blo);
    const double err1 = x - ahi * bhi;
    const double err2 = err1 - alo * bhi;
    const double err3 = err2 - ahi * blo;
    y = alo * blo - err3;
}

// a - b as an expansion of one or two components; returns the length.
int differenceOf(double a, double b, double* h) {
    double x, y;
    twoDiff(a, b, x, y);
    int n = 0;
    if (y != 0) h[n++] = y;
    h[n++] = x;
    return n;
}

// h := e + f (merged by magnitude, then summed from the smallest); returns the length of h.
int sumExpansions(const double* e, int elen, const double* f, int flen, double* h) {
    int i = 0, j = 0, n = 0;
    auto next = [&]() {
        if (j >= flen || (i < elen && std::fabs(e[i]) <= std::fabs(f[j]))) return e[i++];
        return f[j++];
    };
    const int total = elen + flen;
    if (total == 0) {
        h[0] = 0;
        return 1;
    }
    double q = next();
    for (int k = 1; k < total; ++k) {
        double s, err;
        twoSum(q, next(), s, err);
        if (err != 0) h[n++] = err;
        q = s;
    }
    if (q != 0 || n == 0) h[n++] = q;
    return n;
}

// h := e * b; returns the length of h (at most 2 * elen).
int scaleExpansion(const double* e, int elen, double b, double* h) {
    int n = 0;
    double q, err;
    twoProduct(e[0], b, q, err);
    if (err != 0) h[n++] = err;
    for (int i = 1; i < elen; ++i) {
        double p1, p0, s;
        twoProduct(e[i], b, p1, p0);
        twoSum(q, p0, s, err);
        if (err != 0) h[n++] = err;
        fastTwoSum(p1, s, q, err);
        if (err != 0) h[n++] = err;
    }
    if (q != 0 || n == 0) h[n++] = q;
    return n;
}

// h := e * f with scratch space `part` (2 * elen) and `tmp` (2 * elen * flen); returns the length.
int multiplyExpansions(const double* e, int elen, const double* f, int flen, double* h, double* tmp, double* part) {
    int n = scaleExpansion(e, elen, f[0], h);
    for (int j = 1; j < flen; ++j) {
        const int pn = scaleExpansion(e, elen, f[j], part);
        n = sumExpansions(h, n, part, pn, tmp);
        std::copy(tmp, tmp + n, h);
    }
    return n;
}

int signOf(const double* e, int n) {
    const double top = e[n - 1];
    return top > 0 ? 1 : (top < 0 ? -1 : 0);
}

void negate(double* e, int n) {
    for (int i = 0; i < n; ++i) e[i] = -e[i];
}

// u * v - w * z for expansions of at most two components each; h holds 16.
int crossOf(const double* u, int un, const double* v, int vn, const double* w, int wn, const double* z, int zn,
            double* h) {
    double left[8], right[8], tmp[8], part[4];
    const int ln = multiplyExpansions(u, un, v, vn, left, tmp, part);
    const int rn = multiplyExpansions(w, wn, z, zn, right, tmp, part);
    negate(right, rn);
    return sumExpansions(left, ln, right, rn, h);
}

int orientExact(double ax, double ay, double bx, double by, double cx, double cy) {
    double acx[2], acy[2], bcx[2], bcy[2], det[16];
    const int n1 = differenceOf(ax, cx, acx), n2 = differenceOf(ay, cy, acy);
    const int n3 = differenceOf(bx, cx, bcx), n4 = differenceOf(by, cy, bcy);
    const int n = crossOf(acx, n1, bcy, n4, acy, n2, bcx, n3, det);
    return signOf(det, n);
}

int inCircleExact(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    double adx[2], ady[2], bdx[2], bdy[2], cdx[2], cdy[2];
    const int nadx = differenceOf(ax, dx, adx), nady = differenceOf(ay, dy, ady);
    const int nbdx = differenceOf(bx, dx, bdx), nbdy = differenceOf(by, dy, bdy);
    const int ncdx = differenceOf(cx, dx, cdx), ncdy = differenceOf(cy, dy, cdy);
    double bc[16], ca[16], ab[16];
    const int nbc = crossOf(bdx, nbdx, cdy, ncdy, cdx, ncdx, bdy, nbdy, bc);
    const int nca = crossOf(cdx, ncdx, ady, nady, adx, nadx, cdy, ncdy, ca);
    const int nab = crossOf(adx, nadx, bdy, nbdy, bdx, nbdx, ady, nady, ab);
    // lift = dx^2 + dy^2 of a point relative to d.
    auto lift = [](const double* u, int un, const double* v, int vn, double* h) {
        double uu[8], vv[8], tmp[8], part[4];
        const int n1 = multiplyExpansions(u, un, u, un, uu, tmp, part);
        const int n2 = multiplyExpansions(v, vn, v, vn, vv, tmp, part);
        return sumExpansions(uu, n1, vv, n2, h);
    };
    double alift[16], blift[16], clift[16];
    const int nal = lift(adx, nadx, ady, nady, alift);
    const int nbl = lift(bdx, nbdx, bdy, nbdy, blift);
    const int ncl = lift(cdx, ncdx, cdy, ncdy, clift);
    double term[512], tmp[512], part[32], acc[1536], accTmp[1536];
    int n = multiplyExpansions(alift, nal, bc, nbc, acc, tmp, part);
    int tn = multiplyExpansions(blift, nbl, ca, nca, term, tmp, part);
    n = sumExpansions(acc, n, term, tn, accTmp);
    tn = multiplyExpansions(clift, ncl, ab, nab, term, tmp, part);
    n = sumExpansions(accTmp, n, term, tn, acc);
    return signOf(acc, n);
}

// ---------------------------------------------------------------- any range of magnitudes
// The expansions above are exact while no product of four coordinate differences underflows or
// overflows. Points whose coordinates span a hundred binary orders of magnitude or less are
// brought into that safe range by one power of two (which changes no sign); wider spans, rare
// and only when the floating-point filter cannot decide, are computed in integers of any size:
// every double is an integer times a power of two, so over the smallest power of two among the
// coordinates all of them are integers.

// A signed integer of any size: the magnitude in 32-bit limbs, least significant first, with no
// leading zero limb (zero has none).
class BigInt {
public:
    // m * 2^shift, shift >= 0.
    BigInt(int64_t m, int shift) : negative_(m < 0) {
        const uint64_t u = m < 0 ? 0 - static_cast<uint64_t>(m) : static_cast<uint64_t>(m);
        if (u == 0) return;
        mag_.assign(static_cast<size_t>(shift / 32), 0u);
        const unsigned __int128 w = static_cast<unsigned __int128>(u) << (shift % 32);
        for (int k = 0; k < 3; ++k) mag_.push_back(static_cast<uint32_t>(w >> (32 * k)));
        trim();
    }

    int sign() const { return mag_.empty() ? 0 : (negative_ ? -1 : 1); }

    friend BigInt operator+(const BigInt& a, const BigInt& b) { return sum(a, b, false); }
    friend BigInt operator-(const BigInt& a, const BigInt& b) { return sum(a, b, true); }
    friend BigInt operator*(const BigInt& a, const BigInt& b) {
        Mag out(a.mag_.size() + b.mag_.size(), 0u);
        for (size_t i = 0; i < a.mag_.size(); ++i) {
            uint64_t carry = 0;
            for (size_t j = 0; j < b.mag_.size(); ++j) {
                const uint64_t t = static_cast<uint64_t>(a.mag_[i]) * b.mag_[j] + out[i + j] + carry;
                out[i + j] = static_cast<uint32_t>(t);
                carry = t >> 32;
            }
            out[i + b.mag_.size()] = static_cast<uint32_t>(carry);
        }
        return BigInt(a.negative_ != b.negative_, std::move(out));
    }

private:
    using Mag = std::vector<uint32_t>;

    BigInt(bool negative, Mag mag) : negative_(negative), mag_(std::move(mag)) { trim(); }

    void trim() {
        while (!mag_.empty() && mag_.back() == 0) mag_.pop_back();
        if (mag_.empty()) negative_ = false;
    }

    static int compare(const Mag& a, const Mag& b) {
        if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
        for (size_t k = a.size(); k-- > 0;)
            if (a[k] != b[k]) return a[k] < b[k] ? -1 : 1;
        return 0;
    }

    // a + b, or a - b when `subtract`.
    static BigInt sum(const BigInt& a, const BigInt& b, bool subtract) {
        const bool bNegative = b.negative_ != subtract;
        if (a.negative_ == bNegative) {
            Mag out(std::max(a.mag_.size(), b.mag_.size()) + 1, 0u);
            uint64_t carry = 0;
            for (size_t k = 0; k < out.size(); ++k) {
                const uint64_t t = carry + (k < a.mag_.size() ? a.mag_[k] : 0u) + (k < b.mag_.size() ? b.mag_[k] : 0u);
                out[k] = static_cast<uint32_t>(t);
                carry = t >> 32;
            }
            return BigInt(a.negative_, std::move(out));
        }
        // Opposite signs: the larger magnitude less the smaller, with the larger one's sign.
        const bool aLarger = compare(a.mag_, b.mag_) >= 0;
        const Mag& large = aLarger ? a.mag_ : b.mag_;
        const Mag& small = aLarger ? b.mag_ : a.mag_;
        Mag out(large.size(), 0u);
        int64_t borrow = 0;
        for (size_t k = 0; k < large.size(); ++k) {
            int64_t t = static_cast<int64_t>(large[k]) - (k < small.size() ? small[k] : 0u) - borrow;
            borrow = t < 0 ? 1 : 0;
            if (t < 0) t += int64_t{1} << 32;
            out[k] = static_cast<uint32_t>(t);
        }
        return BigInt(aLarger ? a.negative_ : bNegative, std::move(out));
    }

    bool negative_ = false;
    Mag mag_;
};

// The coordinates as integers over the smallest power of two among them.
template <size_t N>
std::array<BigInt, N> integersOf(const std::array<double, N>& c) {
    std::array<int64_t, N> m{};
    std::array<int, N> e{};
    int base = std::numeric_limits<int>::max();
    for (size_t k = 0; k < N; ++k) {
        if (c[k] == 0) continue;
        int exponent = 0;
        const double fraction = std::frexp(c[k], &exponent);  // c = fraction * 2^exponent, 0.5 <= |fraction| < 1
        m[k] = static_cast<int64_t>(std::ldexp(fraction, 53));
        e[k] = exponent - 53;
        while (m[k] % 2 == 0) m[k] /= 2, ++e[k];
        base = std::min(base, e[k]);
    }
    return [&]<size_t... K>(std::index_sequence<K...>) {
        return std::array<BigInt, N>{BigInt(m[K], m[K] == 0 ? 0 : e[K] - base)...};
    }(std::make_index_sequence<N>{});
}

int orientBig(double ax, double ay, double bx, double by, double cx, double cy) {
    const auto v = integersOf<6>({ax, ay, bx, by, cx, cy});
    return ((v[0] - v[4]) * (v[3] - v[5]) - (v[1] - v[5]) * (v[2] - v[4])).sign();
}

int inCircleBig(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    const auto v = integersOf<8>({ax, ay, bx, by, cx, cy, dx, dy});
    const BigInt adx = v[0] - v[6], ady = v[1] - v[7], bdx = v[2] - v[6], bdy = v[3] - v[7], cdx = v[4] - v[6],
                 cdy = v[5] - v[7];
    const BigInt det = (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) + (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
                       (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
    return det.sign();
}

// The power of two that brings every coordinate into the expansions' safe range (the largest
// between 1 and 2, the smallest nonzero one above 2^-101); false when they span more than a
// hundred binary orders of magnitude.
template <size_t N>
bool scaleToSafeRange(std::array<double, N>& c) {
    int lo = std::numeric_limits<int>::max(), hi = std::numeric_limits<int>::min();
    for (double v : c)
        if (v != 0) {
            const int e = std::ilogb(v);
            lo = std::min(lo, e);
            hi = std::max(hi, e);
        }
    if (hi < lo) return true;  // all zero
    if (hi - lo > 100) return false;
    for (double& v : c) v = std::ldexp(v, -hi);
    return true;
}

[[gnu::noinline]] int orientAnyRange(double ax, double ay, double bx, double by, double cx, double cy) {
    std::array<double, 6> c = {ax, ay, bx, by, cx, cy};
    if (!scaleToSafeRange(c)) return orientBig(ax, ay, bx, by, cx, cy);
    return orientExact(c[0], c[1], c[2], c[3], c[4], c[5]);
}

[[gnu::noinline]] int inCircleAnyRange(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    std::array<double, 8> c = {ax, ay, bx, by, cx, cy, dx, dy};
    if (!scaleToSafeRange(c)) return inCircleBig(ax, ay, bx, by, cx, cy, dx, dy);
    return inCircleExact(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
}

// Whether a coordinate difference keeps the floating-point filters' error bounds valid: zero, or
// far enough from underflow and overflow that no product of four such differences leaves the
// normal numbers (a rounded product that underflows has an error no relative bound covers).
inline bool filterable(double d) {
    const double a = std::fabs(d);
    return (a == 0) | ((a >= 0x1p-200) & (a <= 0x1p200));  // no branch: zeros are common on a grid
}

// Whether four distinct points take two x values twice each and two y values twice each,
// which makes them the corners of a rectangle with sides along the axes.
bool axisRectangle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    auto pairs = [](double a, double b, double c, double d) {
        if (a == b) return c == d && c != a;
        if (a == c) return b == d;
        if (a == d) return b == c;
        return false;
    };
    if (!pairs(ax, bx, cx, dx) || !pairs(ay, by, cy, dy)) return false;
    // No point twice.
    return !((ax == bx && ay == by) || (ax == cx && ay == cy) || (ax == dx && ay == dy) || (bx == cx && by == cy) ||
             (bx == dx && by == dy) || (cx == dx && cy == dy));
}

// The tests in full: the floating-point filter inline, the exact arithmetic behind it.
inline int orientSign(double ax, double ay, double bx, double by, double cx, double cy) {
    const double acx = ax - cx, bcy = by - cy, acy = ay - cy, bcx = bx - cx;
    if (filterable(acx) & filterable(bcy) & filterable(acy) & filterable(bcx)) {
        const double left = acx * bcy;
        const double right = acy * bcx;
        const double det = left - right;
        const double bound = kOrientBound * (std::fabs(left) + std::fabs(right));
        if (det > bound) return 1;
        if (-det > bound) return -1;
        if (left == 0 && right == 0) return 0;  // a difference is exactly zero, so is the product
    }
    return orientAnyRange(ax, ay, bx, by, cx, cy);
}

inline int inCircleSign(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    const double adx = ax - dx, ady = ay - dy, bdx = bx - dx, bdy = by - dy, cdx = cx - dx, cdy = cy - dy;
    if (filterable(adx) & filterable(ady) & filterable(bdx) & filterable(bdy) & filterable(cdx) & filterable(cdy)) {
        const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy, alift = adx * adx + ady * ady;
        const double cdxady = cdx * ady, adxcdy = adx * cdy, blift = bdx * bdx + bdy * bdy;
        const double adxbdy = adx * bdy, bdxady = bdx * ady, clift = cdx * cdx + cdy * cdy;
        const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
        const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                                 (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                                 (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
        const double bound = kCircleBound * permanent;
        if (det > bound) return 1;
        if (-det > bound) return -1;
    }
    // The corners of a rectangle with sides along the axes (the cells of a grid of stations
    // and spacings) lie on one circle.
    if (axisRectangle(ax, ay, bx, by, cx, cy, dx, dy)) return 0;
    return inCircleAnyRange(ax, ay, bx, by, cx, cy, dx, dy);
}

// The circle test of d against counter-clockwise a, b, c (x and y of each), four points on one
// circle decided by lifting every point by an infinitesimal that shrinks with its rank:
// before(i, j) tells whether the i-th of a, b, c, d ranks before the j-th. The point of the
// smallest rank among the four whose term does not vanish decides. Never 0.
template <class Before>
inline int inCircleRanked(const std::array<double, 8>& p, const Before& before) {
    const auto [ax, ay, bx, by, cx, cy, dx, dy] = p;
    const int s = inCircleSign(ax, ay, bx, by, cx, cy, dx, dy);
    if (s != 0) return s;
    std::array<int, 4> q = {0, 1, 2, 3};
    std::sort(q.begin(), q.end(), before);
    for (int w : q) {
        // Raising d's lift moves it outside; raising a corner's lift tilts the circle by the
        // barycentric weight of d for that corner.
        int o = 0;
        if (w == 3) return -1;
        if (w == 0) o = orientSign(dx, dy, bx, by, cx, cy);
        else if (w == 1) o = orientSign(ax, ay, dx, dy, cx, cy);
        else o = orientSign(ax, ay, bx, by, dx, dy);
        if (o != 0) return o;
    }
    return -1;
}

// ---------------------------------------------------------------- triangulation

struct Tri {
    std::array<int32_t, 3> v;   // counter-clockwise; v[0] = -1 for a slot out of use
    std::array<int32_t, 3> nb;  // triangle across edge k (v[k] to v[k + 1])
    uint32_t inCavity = 0, outside = 0;  // epoch marks of the insertion that last saw it
};

// A point of the triangulation, numbered in the insertion order: the points inserted one after
// the other lie side by side in memory, as do the triangles made for them.
struct Point {
    double x, y;
};

struct BoundaryEdge {
    int32_t from, to, outside;
};

// A point in the insertion order.
struct Entry {
    int32_t point;
    double x, y;
};

// Whether l comes before r along x (byX) or along y, the points turned by an infinitesimal
// angle counter-clockwise: equal x are ordered by y descending, equal y by x ascending. Points
// sharing a coordinate (a survey line along an axis) thus still have a strict order that
// agrees between the two axes, and the curve below follows them along their line instead of
// splitting them at random.
inline bool before(const Entry& l, const Entry& r, bool byX) {
    if (byX) return l.x != r.x ? l.x < r.x : l.y > r.y;
    return l.y != r.y ? l.y < r.y : l.x < r.x;
}

// Puts the median (by x, or by y) of [begin, end) at the middle, the smaller half before it
// when `up`, after it otherwise; returns the middle.
template <bool ByX, bool Up>
Entry* splitAtMedianBy(Entry* begin, Entry* end) {
    Entry* middle = begin + (end - begin) / 2;
    std::nth_element(begin, middle, end,
                     [](const Entry& l, const Entry& r) { return Up ? before(l, r, ByX) : before(r, l, ByX); });
    return middle;
}

Entry* splitAtMedian(Entry* begin, Entry* end, bool byX, bool up) {
    if (byX) return up ? splitAtMedianBy<true, true>(begin, end) : splitAtMedianBy<true, false>(begin, end);
    return up ? splitAtMedianBy<false, true>(begin, end) : splitAtMedianBy<false, false>(begin, end);
}

// As splitAtMedian, but where the median's coordinate is shared by other points (a row or a
// column of a grid), at the nearer end of the points sharing it, so that a line of them stays
// in one part; at the median itself when that end is an end of the range.
Entry* splitAtBoundary(Entry* begin, Entry* end, bool byX, bool up) {
    Entry* middle = splitAtMedian(begin, end, byX, up);
    if (middle == end) return middle;
    const double v = byX ? middle->x : middle->y;
    auto coord = [byX](const Entry& e) { return byX ? e.x : e.y; };
    // The points before the middle that share its coordinate go to the end of their part, those
    // after it to the start of theirs.
    Entry* lowEqual = std::partition(begin, middle, [&](const Entry& e) { return coord(e) != v; });
    Entry* highEqual = std::partition(middle, end, [&](const Entry& e) { return coord(e) == v; });
    if (lowEqual == middle && highEqual == middle + 1) return middle;  // the coordinate is the median's alone
    const std::ptrdiff_t below = middle - lowEqual, above = highEqual - middle;
    Entry* split = below <= above ? lowEqual : highEqual;
    if (split == begin || split == end) split = below <= above ? highEqual : lowEqual;
    if (split == begin || split == end) return middle;
    return split;
}

// Orders [begin, end) along a Hilbert curve whose quadrants split the points at their medians
// rather than their bounding box in halves: each step of the recursion quarters the number of
// points, so the order stays local in clusters of any size and a far point costs nothing. The
// curve runs along `firstX` (x, or y) in the direction `upFirst`, starting on the side of the
// other coordinate given by `upSecond`. The four quadrants of a large range are ordered on
// several threads, each its own part of the range (the order is the same).
//
// Points on one line along an axis (a row or a column of a grid of stations and spacings, deep
// in the recursion) would be quartered along that line too, and the curve would jump back and
// forth over it; they are put in order along it instead: from one end to the other when the
// line runs along the curve's first axis, and out along every other point and back along the
// rest when it runs along the second (the curve leaves on the side where it came in).
void hilbertSort(Entry* begin, Entry* end, bool firstX, bool upFirst, bool upSecond) {
    if (end - begin < 2) return;
    bool sameX = true, sameY = true;
    for (const Entry* e = begin + 1; e != end && (sameX || sameY); ++e) {
        sameX = sameX && e->x == begin->x;
        sameY = sameY && e->y == begin->y;
    }
    if (sameX || sameY) {
        const bool alongX = sameY;  // the coordinate that varies (neither: one place, kept once)
        const bool alongFirst = alongX == firstX;
        const bool up = alongFirst ? upFirst : upSecond;
        std::sort(begin, end, [alongX, up](const Entry& l, const Entry& r) {
            return up ? before(l, r, alongX) : before(r, l, alongX);
        });
        if (!alongFirst) {
            std::vector<Entry> line(begin, end);
            const size_t n = line.size();
            Entry* out = begin;
            for (size_t k = 0; k < n; k += 2) *out++ = line[k];
            for (size_t k = (n % 2 == 0 ? n - 1 : n - 2); k < n; k -= 2) *out++ = line[k];
        }
        return;
    }
    Entry* m2 = splitAtBoundary(begin, end, firstX, upFirst);
    Entry* m1 = splitAtBoundary(begin, m2, !firstX, upSecond);
    Entry* m3 = splitAtBoundary(m2, end, !firstX, !upSecond);
    auto quadrant = [&](int q) {
        switch (q) {
            case 0: hilbertSort(begin, m1, !firstX, upSecond, upFirst); break;
            case 1: hilbertSort(m1, m2, firstX, upFirst, upSecond); break;
            case 2: hilbertSort(m2, m3, firstX, upFirst, upSecond); break;
            default: hilbertSort(m3, end, !firstX, !upSecond, !upFirst); break;
        }
    };
    constexpr std::ptrdiff_t kSpreadFrom = 1 << 16;
    if (end - begin >= kSpreadFrom) {
        ForEachChunk(4, quadrant);
    } else {
        for (int q = 0; q < 4; ++q) quadrant(q);
    }
}

// The triangulation under construction. Besides the triangles of the points there is one outer
// triangle per edge of the hull: (a, b, infinity) with the points' side on the right of a to b.
// Every triangle then has three neighbours, and a point outside the hull lies in the circle of
// the outer triangles whose edges it sees.
class Builder {
public:
    // `infinity` is an index that no point uses (the number of points).
    Builder(const std::vector<Point>& points, std::vector<int32_t> rank, int32_t infinity)
        : p_(points), rank_(std::move(rank)), infinity_(infinity), startTri_(static_cast<size_t>(infinity) + 1, -1) {}

    // The first triangle a, b, c (counter-clockwise) and the outer triangles on its three sides.
    void start(int32_t a, int32_t b, int32_t c, size_t points) {
        // Two triangles more per point inserted.
        tris_.reserve(2 * points + 4);
        for (int k = 0; k < 4; ++k) addTri();
        const int32_t g = infinity_;
        tris_[0] = {{a, b, c}, {1, 2, 3}};
        tris_[1] = {{b, a, g}, {0, 3, 2}};
        tris_[2] = {{c, b, g}, {0, 1, 3}};
        tris_[3] = {{a, c, g}, {0, 2, 1}};
        last_ = 0;
    }

    void insert(int32_t p) {
        const int32_t t0 = locate(p);
        if (t0 < 0) return;
        for (int32_t q : tris_[static_cast<size_t>(t0)].v)
            if (q != infinity_ && p_[static_cast<size_t>(q)].x == p_[static_cast<size_t>(p)].x &&
                p_[static_cast<size_t>(q)].y == p_[static_cast<size_t>(p)].y)
                return;
        ++epoch_;
        cavity_.clear();
        boundary_.clear();
        stack_.push_back(t0);
        tris_[static_cast<size_t>(t0)].inCavity = epoch_;
        while (!stack_.empty()) {
            const int32_t t = stack_.back();
            stack_.pop_back();
            cavity_.push_back(t);
            for (int k = 0; k < 3; ++k) {
                const Tri& tr = tris_[static_cast<size_t>(t)];
                const int32_t n = tr.nb[static_cast<size_t>(k)];
                Tri& nt = tris_[static_cast<size_t>(n)];
                if (nt.inCavity == epoch_) continue;
                if (nt.outside != epoch_) {
                    if (inCircle(n, p) > 0) {
                        nt.inCavity = epoch_;
                        stack_.push_back(n);
                        continue;
                    }
                    nt.outside = epoch_;
                }
                boundary_.push_back({tr.v[static_cast<size_t>(k)], tr.v[static_cast<size_t>((k + 1) % 3)], n});
            }
        }
        if (!outlineIsOneLoop()) return;
        // The fan around p: one triangle per edge of the cavity's outline, in the cavity's slots
        // first. An outline edge that ends at infinity gives an outer triangle on a new hull edge.
        for (int32_t t : cavity_) {
            tris_[static_cast<size_t>(t)].v[0] = -1;
            free_.push_back(t);
        }
        made_.clear();
        for (const BoundaryEdge& e : boundary_) {
            int32_t t;
            if (!free_.empty()) {
                t = free_.back();
                free_.pop_back();
            } else {
                t = addTri();
            }
            Tri& tr = tris_[static_cast<size_t>(t)];
            tr.v = {e.from, e.to, p};
            tr.nb = {e.outside, -1, -1};
            Tri& o = tris_[static_cast<size_t>(e.outside)];
            for (int j = 0; j < 3; ++j)
                if (o.v[static_cast<size_t>(j)] == e.to && o.v[static_cast<size_t>((j + 1) % 3)] == e.from)
                    o.nb[static_cast<size_t>(j)] = t;
            startTri_[static_cast<size_t>(e.from)] = t;
            made_.push_back(t);
        }
        for (int32_t t : made_) {
            Tri& tr = tris_[static_cast<size_t>(t)];
            const int32_t next = startTri_[static_cast<size_t>(tr.v[1])];
            tr.nb[1] = next;
            tris_[static_cast<size_t>(next)].nb[2] = t;
        }
        if (!made_.empty()) last_ = made_.back();
    }

    std::vector<Tri> takeTriangles() { return std::move(tris_); }

private:
    const std::vector<Point>& p_;
    std::vector<int32_t> rank_;      // perturbation order: a smaller rank weighs more
    int32_t infinity_;               // the third corner of every outer triangle
    std::vector<int32_t> startTri_;  // per point: the new triangle whose outline edge starts there
    std::vector<Tri> tris_;
    std::vector<uint32_t> seenFrom_, seenTo_;   // epoch marks per point: outline edges from and to it
    uint32_t epoch_ = 0;
    int32_t last_ = 0;
    unsigned turn_ = 0;
    std::vector<int32_t> cavity_, stack_, free_, made_;
    std::vector<BoundaryEdge> boundary_;

    // Whether every corner of the cavity's outline starts one outline edge and ends one, so that
    // the fan's triangles all find their neighbours. Exact tests always give such an outline; a
    // point that did not would be left out rather than break the triangles.
    bool outlineIsOneLoop() {
        if (seenFrom_.empty()) seenFrom_.assign(startTri_.size(), 0), seenTo_.assign(startTri_.size(), 0);
        for (const BoundaryEdge& e : boundary_) {
            uint32_t& from = seenFrom_[static_cast<size_t>(e.from)];
            uint32_t& to = seenTo_[static_cast<size_t>(e.to)];
            if (from == epoch_ || to == epoch_) return false;
            from = to = epoch_;
        }
        for (const BoundaryEdge& e : boundary_)
            if (seenFrom_[static_cast<size_t>(e.to)] != epoch_) return false;
        return true;
    }

    int32_t addTri() {
        tris_.push_back(Tri{});
        return static_cast<int32_t>(tris_.size() - 1);
    }

    // The position (0..2) of infinity in triangle t, -1 for a triangle of the points.
    int outerCorner(int32_t t) const {
        const auto& v = tris_[static_cast<size_t>(t)].v;
        for (int k = 0; k < 3; ++k)
            if (v[static_cast<size_t>(k)] == infinity_) return k;
        return -1;
    }

    int orient(int32_t a, int32_t b, int32_t c) const {
        const size_t ia = static_cast<size_t>(a), ib = static_cast<size_t>(b), ic = static_cast<size_t>(c);
        return orientSign(p_[ia].x, p_[ia].y, p_[ib].x, p_[ib].y, p_[ic].x, p_[ic].y);
    }

    // Whether d, on the line through a and b, lies strictly between them.
    bool between(int32_t a, int32_t b, int32_t d) const {
        const size_t ia = static_cast<size_t>(a), ib = static_cast<size_t>(b), id = static_cast<size_t>(d);
        const bool byX = p_[ia].x != p_[ib].x;
        const double ca = byX ? p_[ia].x : p_[ia].y, cb = byX ? p_[ib].x : p_[ib].y, cd = byX ? p_[id].x : p_[id].y;
        return (ca < cd && cd < cb) || (cb < cd && cd < ca);
    }

    // The circle test of p against triangle t. For an outer triangle on the hull edge a to b the
    // circle is the limit of circles through a, b and a point going off beyond the edge: p is
    // inside when it lies beyond the edge's line, or on the open edge itself. Four points on one
    // circle are decided by lifting every point by an infinitesimal that shrinks with its rank:
    // the point of the smallest rank among the four whose term does not vanish decides.
    int inCircle(int32_t t, int32_t d) const {
        const auto& v = tris_[static_cast<size_t>(t)].v;
        const int outer = outerCorner(t);
        if (outer >= 0) {
            const int32_t a = v[static_cast<size_t>((outer + 1) % 3)], b = v[static_cast<size_t>((outer + 2) % 3)];
            const int o = orient(a, b, d);
            if (o != 0) return o;
            return between(a, b, d) ? 1 : -1;
        }
        const size_t ia = static_cast<size_t>(v[0]), ib = static_cast<size_t>(v[1]), ic = static_cast<size_t>(v[2]),
                     id = static_cast<size_t>(d);
        const std::array<size_t, 4> q = {ia, ib, ic, id};
        return inCircleRanked({p_[ia].x, p_[ia].y, p_[ib].x, p_[ib].y, p_[ic].x, p_[ic].y, p_[id].x, p_[id].y},
                              [&](int l, int r) { return rank_[q[static_cast<size_t>(l)]] < rank_[q[static_cast<size_t>(r)]]; });
    }

    // A triangle whose circle holds p: the triangle of the points holding p (on its border
    // counts), or, for p outside the hull, an outer triangle whose edge p sees; found by a walk
    // from the last triangle made.
    int32_t locate(int32_t p) {
        int32_t t = last_, from = -1;
        if (const int outer = outerCorner(t); outer >= 0) t = tris_[static_cast<size_t>(t)].nb[static_cast<size_t>((outer + 1) % 3)];
        size_t steps = 0;
        for (;;) {
            const Tri& tr = tris_[static_cast<size_t>(t)];
            int32_t next = -1;
            turn_ = (turn_ + 1) % 3;
            for (int j = 0; j < 3; ++j) {
                const int k = static_cast<int>((static_cast<unsigned>(j) + turn_) % 3);
                const int32_t n = tr.nb[static_cast<size_t>(k)];
                if (n == from) continue;
                if (orient(tr.v[static_cast<size_t>(k)], tr.v[static_cast<size_t>((k + 1) % 3)], p) < 0) {
                    next = n;
                    break;
                }
            }
            if (next < 0) return t;
            // Across a hull edge that has p strictly beyond it.
            if (outerCorner(next) >= 0) return next;
            from = t;
            t = next;
            if (++steps > tris_.size()) return scan(p);
        }
    }

    // Every triangle in turn (a walk that does not arrive; not expected with exact tests).
    int32_t scan(int32_t p) const {
        int32_t outer = -1;
        for (size_t t = 0; t < tris_.size(); ++t) {
            const Tri& tr = tris_[t];
            if (tr.v[0] < 0) continue;
            if (outerCorner(static_cast<int32_t>(t)) >= 0) {
                if (outer < 0 && inCircle(static_cast<int32_t>(t), p) > 0) outer = static_cast<int32_t>(t);
                continue;
            }
            bool in = true;
            for (int k = 0; k < 3 && in; ++k)
                in = orient(tr.v[static_cast<size_t>(k)], tr.v[static_cast<size_t>((k + 1) % 3)], p) >= 0;
            if (in) return static_cast<int32_t>(t);
        }
        return outer;
    }
};

// The triangles of a list of points, numbered in the insertion order: pointOf gives each
// number's index in x and y; `infinity` is the outer triangles' third corner.
struct Triangulation {
    std::vector<Tri> tris;
    std::vector<int32_t> pointOf;
    int32_t infinity = 0;

    bool inUse(const Tri& t) const { return t.v[0] >= 0; }
    bool outer(const Tri& t) const { return t.v[0] == infinity || t.v[1] == infinity || t.v[2] == infinity; }
    // The triangles of the points, by index in x and y (counter-clockwise).
    std::vector<std::array<int32_t, 3>> triangles() const {
        std::vector<std::array<int32_t, 3>> made;
        made.reserve(tris.size());
        for (const Tri& t : tris)
            if (inUse(t) && !outer(t))
                made.push_back({pointOf[static_cast<size_t>(t.v[0])], pointOf[static_cast<size_t>(t.v[1])],
                                pointOf[static_cast<size_t>(t.v[2])]});
        return made;
    }
};

// Triangulates the points `ids` (indices into x and y, distinct places, at least three), the
// circle test's ties broken by rank; false when they all lie on one line.
bool triangulatePoints(const std::vector<double>& x, const std::vector<double>& y, const std::vector<int32_t>& ids,
                       const std::vector<int32_t>& rank, Triangulation& result) {
    if (ids.size() < 3) return false;
    // Insertion order: shuffled (a fixed seed), then in rounds that double in size, each round
    // along a Hilbert curve through its points' medians, so that a walk from the last triangle
    // is short whatever the layout of the points.
    std::vector<Entry> order;
    order.reserve(ids.size());
    for (int32_t i : ids) order.push_back({i, x[static_cast<size_t>(i)], y[static_cast<size_t>(i)]});
    std::mt19937 rng(20240611u);
    for (size_t k = order.size(); k > 1; --k) std::swap(order[k - 1], order[static_cast<size_t>(rng() % k)]);
    for (size_t end = order.size(); end > 0;) {
        const size_t begin = end > 256 ? end / 2 : 0;
        hilbertSort(order.data() + begin, order.data() + end, true, true, true);
        end = begin;
    }

    // The first triangle: the first two points and the first point after them off their line
    // (the points between, on that line, follow it). None: every point on one line.
    auto at = [&](size_t k) { return static_cast<size_t>(order[k].point); };
    size_t third = 2;
    int turn = 0;
    for (; third < order.size(); ++third) {
        turn = OrientSign(x[at(0)], y[at(0)], x[at(1)], y[at(1)], x[at(third)], y[at(third)]);
        if (turn != 0) break;
    }
    if (turn == 0) return false;
    std::rotate(order.begin() + 2, order.begin() + static_cast<std::ptrdiff_t>(third),
                order.begin() + static_cast<std::ptrdiff_t>(third) + 1);
    // The builder numbers the points in the insertion order; what it needs besides the
    // triangles goes when they are made.
    const size_t count = order.size();
    result.infinity = static_cast<int32_t>(count);
    result.pointOf.resize(count);
    std::vector<Point> local(count);
    std::vector<int32_t> localRank(count);
    for (size_t k = 0; k < count; ++k) {
        local[k] = {order[k].x, order[k].y};
        localRank[k] = rank[static_cast<size_t>(order[k].point)];
        result.pointOf[k] = order[k].point;
    }
    std::vector<Entry>().swap(order);
    Builder builder(local, std::move(localRank), result.infinity);
    if (turn > 0) builder.start(0, 1, 2, count);
    else builder.start(0, 2, 1, count);
    for (size_t k = 3; k < count; ++k) builder.insert(static_cast<int32_t>(k));
    result.tris = builder.takeTriangles();
    return true;
}

// Points from which a list is triangulated in runs on several threads, per run.
constexpr size_t kSpreadPoints = 1 << 14;

// The extent of a triangle's circle along x (or y), widened by a margin for its rounding:
// the centre's coordinate, and its reach either side. Worked out from the corners in one
// order whatever the order given (the smallest index first), so that every run finds the same
// numbers.
struct CircleSpan {
    double centre = 0, reach = 0;
    double radius = 0, margin = 0;  // reach = radius + margin
    bool finite = false;
};

CircleSpan circleSpan(const std::vector<double>& x, const std::vector<double>& y, std::array<int32_t, 3> v, bool alongY) {
    std::rotate(v.begin(), std::min_element(v.begin(), v.end()), v.end());
    const size_t a = static_cast<size_t>(v[0]), b = static_cast<size_t>(v[1]), c = static_cast<size_t>(v[2]);
    const double ux = x[b] - x[a], uy = y[b] - y[a], vx = x[c] - x[a], vy = y[c] - y[a];
    const double d = 2 * (ux * vy - uy * vx);
    CircleSpan span;
    if (!(std::fabs(d) > 0)) return span;
    const double u2 = ux * ux + uy * uy, v2 = vx * vx + vy * vy;
    const double ox = (vy * u2 - uy * v2) / d, oy = (ux * v2 - vx * u2) / d;
    const double r = std::sqrt(ox * ox + oy * oy);
    // The centre's error grows as the triangle flattens (d small against the sides).
    const double start = alongY ? y[a] : x[a];
    const double margin = 1e-9 * ((u2 * std::sqrt(v2) + v2 * std::sqrt(u2)) / std::fabs(d) + r) + 1e-12 * std::fabs(start);
    span.centre = start + (alongY ? oy : ox);
    span.reach = r + margin;
    span.radius = r;
    span.margin = margin;
    span.finite = std::isfinite(span.centre) && std::isfinite(span.reach);
    return span;
}

// The number of points on the boundary of the convex hull of `sorted` (distinct places, by x
// then y, not all on one line), those within its edges included: the hull's corners of a
// triangulation. Of a column of points sharing an x only the lowest can be on the lower chain
// and only the highest on the upper one (each chain keeps the points on its line); the first
// and the last column lie wholly on the boundary, their lowest and highest on the chains.
size_t boundaryPoints(const std::vector<double>& x, const std::vector<double>& y, const std::vector<int32_t>& sorted) {
    std::vector<int32_t> lows, highs;
    size_t firstColumn = 0, lastColumn = 0;
    for (size_t k = 0; k < sorted.size();) {
        size_t end = k + 1;
        while (end < sorted.size() && x[static_cast<size_t>(sorted[end])] == x[static_cast<size_t>(sorted[k])]) ++end;
        lows.push_back(sorted[k]);
        highs.push_back(sorted[end - 1]);
        if (k == 0) firstColumn = end - k;
        lastColumn = end - k;
        k = end;
    }
    if (lows.size() < 2) return sorted.size();
    const auto chain = [&](auto first, auto last) {
        std::vector<int32_t> kept;
        for (auto it = first; it != last; ++it) {
            const size_t p = static_cast<size_t>(*it);
            while (kept.size() >= 2) {
                const size_t a = static_cast<size_t>(kept[kept.size() - 2]), b = static_cast<size_t>(kept.back());
                if (orientSign(x[a], y[a], x[b], y[b], x[p], y[p]) >= 0) break;
                kept.pop_back();
            }
            kept.push_back(*it);
        }
        return kept.size();
    };
    // The chains' ends are the first and the last column's lowest and highest points.
    return chain(lows.begin(), lows.end()) + chain(highs.rbegin(), highs.rend()) + firstColumn + lastColumn - 4;
}

// The Delaunay triangulation of points on rows, where it is a ladder: `byRows` lists the points
// (distinct places) row by row, the rows by y ascending, each by x ascending; the ties of the
// circle test are broken by rank, the order by x then y. Between two neighbouring rows lies a strip of triangles, two
// corners on one row and one on the other, laid from the left end to the right by the circle
// test of the next point on either row (the strips on several threads). Each triangle is then
// checked: no point of its apex's row lies in its circle (that row meets the circle in a chord
// from the apex, so the apex's neighbours tell), nor of any other row (where the circle reaches
// a row beyond the strip, the points under it are tested). Triangles whose circles are empty are
// those of the Delaunay triangulation, unique with the ties so broken; as many of them as a
// triangulation of the points has (2n - 2 - h, h the points on the hull's boundary: the rows'
// ends must run convex) are the whole of it. False (made untouched) otherwise: rows far apart
// against their points' spacing (a section's stations and spacings, its depths stretched to
// its length) give a ladder, rows with gaps or ragged ends often not.
bool triangulateLadder(const std::vector<double>& x, const std::vector<double>& y, const std::vector<int32_t>& byRows,
                       size_t onHull, std::vector<std::vector<std::array<int32_t, 3>>>& made) {
    const size_t n = byRows.size();
    const auto at = [&](size_t k) { return static_cast<size_t>(byRows[k]); };
    std::vector<size_t> rowStart{0};
    for (size_t k = 1; k < n; ++k)
        if (y[at(k)] != y[at(k - 1)]) rowStart.push_back(k);
    rowStart.push_back(n);
    const size_t rows = rowStart.size() - 1;
    if (rows < 2) return false;
    // A strip between rows of m and m' points holds m + m' - 2 triangles.
    size_t ladder = 0;
    for (size_t r = 0; r + 1 < rows; ++r) ladder += rowStart[r + 2] - rowStart[r] - 2;
    if (ladder + 2 + onHull != 2 * n) return false;
    std::vector<double> rowY(rows);
    for (size_t r = 0; r < rows; ++r) rowY[r] = y[at(rowStart[r])];
    // The rank of a point is its place in the order by x then y: the coordinates tell it.
    const auto inCircle = [&](size_t a, size_t b, size_t c, size_t d) {
        const std::array<double, 8> p = {x[a], y[a], x[b], y[b], x[c], y[c], x[d], y[d]};
        return inCircleRanked(p, [&](int l, int r) {
            const size_t i = static_cast<size_t>(2 * l), j = static_cast<size_t>(2 * r);
            return p[i] != p[j] ? p[i] < p[j] : p[i + 1] < p[j + 1];
        });
    };
    // The points of row r whose x lies within [from, to], as places in byRows.
    const auto underSpan = [&](size_t r, double from, double to) {
        const auto xAt = [&](size_t k, double v) { return x[at(k)] < v; };
        size_t lo = rowStart[r], hi = rowStart[r + 1];
        size_t first = lo, count = hi - lo;
        while (count > 0) {  // first place with x >= from
            const size_t half = count / 2;
            if (xAt(first + half, from)) first += half + 1, count -= half + 1;
            else count = half;
        }
        size_t last = first;
        while (last < hi && x[at(last)] <= to) ++last;
        return std::pair<size_t, size_t>{first, last};
    };
    std::vector<std::vector<std::array<int32_t, 3>>> strips(rows - 1);
    std::vector<uint8_t> failed(rows - 1, 0);
    std::atomic<bool> stop{false};  // a strip failed: the others need not go on
    ForEachChunk(static_cast<int>(rows - 1), [&](int chunk) {
        const size_t r = static_cast<size_t>(chunk);
        const size_t l0 = rowStart[r], m = rowStart[r + 1] - l0, u0 = rowStart[r + 1], mu = rowStart[r + 2] - u0;
        const double below = r == 0 ? -std::numeric_limits<double>::infinity() : rowY[r - 1];
        const double above = r + 2 == rows ? std::numeric_limits<double>::infinity() : rowY[r + 2];
        std::vector<std::array<int32_t, 3>>& strip = strips[r];
        strip.reserve(m + mu - 2);
        size_t i = 0, j = 0;
        // Tests of points beyond the strip, where circles reach other rows: a few per triangle
        // at most, or the points are no ladder.
        size_t tested = 0;
        const size_t budget = 4 * (m + mu) + 64;
        while (i + 1 < m || j + 1 < mu) {
            if (((i + j) & 4095) == 0 && stop.load(std::memory_order_relaxed)) return;
            const size_t li = at(l0 + i), uj = at(u0 + j);
            // The next triangle takes the lower row's next point unless the upper row's next
            // one lies in its circle.
            const bool lower = j + 1 >= mu || (i + 1 < m && inCircle(li, at(l0 + i + 1), uj, at(u0 + j + 1)) < 0);
            std::array<int32_t, 3> v;
            // The apex and its row's points either side of it.
            size_t apex = 0, side0 = 0, side1 = 0, rowFrom = 0, rowTo = 0;
            if (lower) {
                v = {byRows[l0 + i], byRows[l0 + i + 1], byRows[u0 + j]};
                apex = u0 + j, rowFrom = u0, rowTo = u0 + mu;
                ++i;
            } else {
                v = {byRows[l0 + i], byRows[u0 + j + 1], byRows[u0 + j]};
                apex = l0 + i, rowFrom = l0, rowTo = l0 + m;
                ++j;
            }
            side0 = apex > rowFrom ? apex - 1 : apex;
            side1 = apex + 1 < rowTo ? apex + 1 : apex;
            const size_t a = static_cast<size_t>(v[0]), b = static_cast<size_t>(v[1]), c = static_cast<size_t>(v[2]);
            // Of a triangle on the lower row, the upper row's next point is the one the choice
            // above tested, with the same corners.
            if ((side0 != apex && inCircle(a, b, c, at(side0)) > 0) || (side1 != apex && !lower && inCircle(a, b, c, at(side1)) > 0)) {
                failed[r] = 1;
                stop = true;
                return;
            }
            const CircleSpan span = circleSpan(x, y, v, true);
            if (!span.finite) {
                failed[r] = 1;
                stop = true;
                return;
            }
            if (!(span.centre - span.reach > below && span.centre + span.reach < above)) {
                // The rows the circle reaches beyond the strip, and their points under it.
                const CircleSpan across = circleSpan(x, y, v, false);
                if (!across.finite) {
                    failed[r] = 1;
                    return;
                }
                const size_t qFrom = static_cast<size_t>(std::lower_bound(rowY.begin(), rowY.end(), span.centre - span.reach) - rowY.begin());
                const size_t qTo = static_cast<size_t>(std::upper_bound(rowY.begin(), rowY.end(), span.centre + span.reach) - rowY.begin());
                for (size_t q = qFrom; q < qTo; ++q) {
                    if (q == r || q == r + 1) continue;
                    // The circle's chord along the row, widened by the rounding of its centre
                    // and radius.
                    const double m = std::max(span.margin, across.margin);
                    const double rise = std::max(0.0, std::fabs(rowY[q] - span.centre) - m);
                    const double half = std::sqrt(std::max(0.0, (span.radius + m) * (span.radius + m) - rise * rise)) + m;
                    const auto [from, to] = underSpan(q, across.centre - half, across.centre + half);
                    tested += to - from;
                    if (tested > budget) {
                        failed[r] = 1;
                        stop = true;
                        return;
                    }
                    for (size_t k = from; k < to; ++k)
                        if (inCircle(a, b, c, at(k)) > 0) {
                            failed[r] = 1;
                            stop = true;
                            return;
                        }
                }
            }
            strip.push_back(v);
        }
    });
    if (stop || std::find(failed.begin(), failed.end(), 1) != failed.end()) return false;
    made = std::move(strips);
    return true;
}

// A run of the points sorted along the axis of the cut: the points it owns and, either side,
// a margin of further points that it triangulates with them.
struct RunExtent {
    size_t from = 0, to = 0;            // owned points (places in the sorted list)
    size_t first = 0, last = 0;         // triangulated points, last excluded
    double left = 0, right = 0;         // the coordinate between which every point is triangulated
    bool holds(const CircleSpan& s) const { return s.finite && s.centre - s.reach > left && s.centre + s.reach < right; }
};

// The Delaunay triangulation of `order` (distinct places, sorted along x or y: by the axis,
// then by the other; place their positions there, rank their positions by x then y, which
// breaks the ties) in `parts` runs of consecutive points, each triangulated with a margin of
// points either side on a thread of its own. A run's triangle whose circle lies strictly
// between the coordinates of the run's first and last point (beyond them at the ends of the
// list) is one of the whole triangulation: every point in that circle's reach is in the run,
// and the ties are broken alike. Such a triangle is taken from the run that owns its circle's
// centre, where that run holds it (a sure triangle). The points with a triangle that is not
// sure (on the hull, and where circles are too wide for the margins) are triangulated
// together; of those triangles, the ones outside the sure ones fill the rest. The
// triangulation being unique, the result is the one of all points at once. Where the sure
// triangles are already as many as a triangulation of the points has (2n - 2 - h, h the
// points on the hull's boundary), they are the whole of it. False (made untouched) where the
// pieces do not make a whole triangulation.
bool triangulateInRuns(const std::vector<double>& x, const std::vector<double>& y, const std::vector<int32_t>& order,
                       const std::vector<int32_t>& place, bool alongY, const std::vector<int32_t>& rank, size_t onHull,
                       int parts, std::vector<std::vector<std::array<int32_t, 3>>>& made) {
    const size_t n = order.size(), count = static_cast<size_t>(parts);
    const auto coord = [&](size_t k) { return alongY ? y[static_cast<size_t>(order[k])] : x[static_cast<size_t>(order[k])]; };
    // The cuts between runs, each moved to the nearest change of the coordinate within half a
    // run, so that a row of points sharing it lies in one run.
    std::vector<size_t> cuts(count + 1, n);
    cuts[0] = 0;
    for (size_t c = 1; c < count; ++c) {
        const size_t at = n * c / count, reach = n / count / 2;
        cuts[c] = at;
        for (size_t d = 0; d <= reach; ++d) {
            if (at + d < n && coord(at + d - 1) != coord(at + d)) {
                cuts[c] = at + d;
                break;
            }
            if (at - d > 0 && coord(at - d - 1) != coord(at - d)) {
                cuts[c] = at - d;
                break;
            }
        }
        cuts[c] = std::max(cuts[c], cuts[c - 1] + 1);
    }
    if (cuts[count - 1] >= n) return false;
    std::vector<RunExtent> extents(count);
    std::vector<double> starts;  // the coordinate where each run after the first starts owning centres
    // The points a run's own points share triangles with reach into the row beyond the row
    // of its first point (and of its last): the circles of those triangles between a row of
    // points sharing a coordinate and the next row reach just beyond the next row. The margin
    // takes both rows and a point beyond them, up to twice a run's size either side, and at
    // least a quarter of the run.
    const auto beyondRows = [&](size_t k, bool down, size_t limit) {
        // From place k (owned), past the points sharing its coordinate and those sharing the
        // next one, then one point more; limit when that is further than `limit` places.
        size_t at = k, rows = 0;
        double value = coord(k);
        while (rows < 2) {
            if (down ? at == 0 : at + 1 >= n) return down ? size_t{0} : n;
            const size_t next = down ? at - 1 : at + 1;
            if ((down ? k - next : next - k) > limit) return std::numeric_limits<size_t>::max();
            if (coord(next) != value) {
                value = coord(next);
                ++rows;
            }
            at = next;
        }
        return down ? at : at + 1;
    };
    for (size_t c = 0; c < count; ++c) {
        RunExtent& e = extents[c];
        e.from = cuts[c];
        e.to = cuts[c + 1];
        const size_t size = e.to - e.from, margin = size / 4;
        e.first = e.from > margin ? e.from - margin : 0;
        e.last = std::min(n, e.to + margin);
        if (e.from > 0) {
            const size_t f = beyondRows(e.from, true, 2 * size);
            if (f != std::numeric_limits<size_t>::max()) e.first = std::min(e.first, f);
        }
        if (e.to < n) {
            const size_t l = beyondRows(e.to - 1, false, 2 * size);
            if (l != std::numeric_limits<size_t>::max()) e.last = std::max(e.last, l);
        }
        e.left = e.first == 0 ? -std::numeric_limits<double>::infinity() : coord(e.first);
        e.right = e.last == n ? std::numeric_limits<double>::infinity() : coord(e.last - 1);
        if (c > 0) starts.push_back(coord(e.from));
    }
    const auto ownerOf = [&](const CircleSpan& s) {
        return static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), s.centre) - starts.begin());
    };
    using Edge = std::pair<int32_t, int32_t>;
    struct Run {
        std::vector<std::array<int32_t, 3>> sure;  // counter-clockwise, by index in x and y
        // Directed edges of sure triangles (their corners' order): beside a triangle that this
        // run cannot tell sure, and beside a sure one that another run takes.
        std::vector<Edge> unsure, shared;
        std::vector<int32_t> open;  // owned points with a triangle that is not sure
    };
    std::vector<Run> runs(count);
    ForEachChunk(parts, [&](int chunk) {
        const size_t c = static_cast<size_t>(chunk);
        const RunExtent& e = extents[c];
        Run& run = runs[c];
        const std::vector<int32_t> ids(order.begin() + static_cast<std::ptrdiff_t>(e.first),
                                       order.begin() + static_cast<std::ptrdiff_t>(e.last));
        const auto owned = [&](int32_t point) {
            const size_t at = static_cast<size_t>(place[static_cast<size_t>(point)]);
            return at >= e.from && at < e.to;
        };
        Triangulation t;
        if (!triangulatePoints(x, y, ids, rank, t)) {
            for (int32_t point : ids)
                if (owned(point)) run.open.push_back(point);
            return;
        }
        const auto corners = [&](const Tri& tr) {
            return std::array<int32_t, 3>{t.pointOf[static_cast<size_t>(tr.v[0])], t.pointOf[static_cast<size_t>(tr.v[1])],
                                          t.pointOf[static_cast<size_t>(tr.v[2])]};
        };
        // Per triangle: held here (its circle in this run's reach: one of the whole), sure (held
        // by the run owning its centre), taken here (sure and owned here).
        std::vector<uint8_t> held(t.tris.size(), 0), sure(t.tris.size(), 0), taken(t.tris.size(), 0);
        for (size_t k = 0; k < t.tris.size(); ++k) {
            const Tri& tr = t.tris[k];
            if (!t.inUse(tr) || t.outer(tr)) continue;
            const CircleSpan span = circleSpan(x, y, corners(tr), alongY);
            if (!e.holds(span)) continue;
            held[k] = 1;
            const size_t owner = ownerOf(span);
            sure[k] = owner == c || extents[owner].holds(span);
            taken[k] = sure[k] && owner == c;
        }
        // An owned point is done when it has triangles and all of them are sure (none outer).
        std::vector<uint8_t> seen(ids.size(), 0), open(ids.size(), 0);
        for (size_t k = 0; k < t.tris.size(); ++k) {
            const Tri& tr = t.tris[k];
            if (!t.inUse(tr)) continue;
            for (int32_t v : tr.v) {
                if (v == t.infinity) continue;
                seen[static_cast<size_t>(v)] = 1;
                if (!sure[k]) open[static_cast<size_t>(v)] = 1;
            }
            if (!taken[k]) continue;
            const std::array<int32_t, 3> v = corners(tr);
            run.sure.push_back(v);
            for (size_t j = 0; j < 3; ++j) {
                const size_t next = static_cast<size_t>(tr.nb[j]);
                const Edge edge{v[j], v[(j + 1) % 3]};
                if (!held[next] || !sure[next]) run.unsure.push_back(edge);
                else if (!taken[next]) run.shared.push_back(edge);
            }
        }
        for (size_t v = 0; v < ids.size(); ++v) {
            const int32_t point = t.pointOf[v];
            if ((!seen[v] || open[v]) && owned(point)) run.open.push_back(point);
        }
    });

    // The runs' sure triangles handed over as they are, a piece per run.
    const auto takeSure = [&] {
        made.clear();
        for (Run& run : runs) made.push_back(std::move(run.sure));
    };
    {
        size_t sure = 0;
        for (const Run& run : runs) sure += run.sure.size();
        // Each sure triangle is one of the whole triangulation, and none is taken twice.
        if (sure + 2 + onHull == 2 * n) {
            takeSure();
            return true;
        }
    }
    // A sure triangle's edge beside one this run cannot tell sure borders the sure triangles
    // unless the triangle across is sure and taken by another run: that run then has the
    // edge the other way round, among its own unsure or shared edges.
    std::vector<Edge> unsure, across;
    for (Run& run : runs) {
        unsure.insert(unsure.end(), run.unsure.begin(), run.unsure.end());
        across.insert(across.end(), run.unsure.begin(), run.unsure.end());
        across.insert(across.end(), run.shared.begin(), run.shared.end());
        std::vector<Edge>().swap(run.unsure);
        std::vector<Edge>().swap(run.shared);
    }
    std::sort(across.begin(), across.end());
    std::vector<Edge> border;
    for (const Edge& edge : unsure)
        if (!std::binary_search(across.begin(), across.end(), Edge{edge.second, edge.first})) border.push_back(edge);
    std::vector<Edge>().swap(across);
    std::vector<Edge>().swap(unsure);
    std::vector<int32_t> open;
    size_t sureCount = 0;
    for (const Run& run : runs) {
        open.insert(open.end(), run.open.begin(), run.open.end());
        sureCount += run.sure.size();
    }
    // The border edges by their first point: the few from a point found at once.
    std::sort(border.begin(), border.end());
    std::vector<uint32_t> borderFrom(x.size() + 1, 0);
    for (const Edge& edge : border) ++borderFrom[static_cast<size_t>(edge.first) + 1];
    for (size_t i = 1; i < borderFrom.size(); ++i) borderFrom[i] += borderFrom[i - 1];
    const auto onBorder = [&](int32_t a, int32_t b) {
        for (uint32_t k = borderFrom[static_cast<size_t>(a)]; k < borderFrom[static_cast<size_t>(a) + 1]; ++k)
            if (border[k].second == b) return true;
        return false;
    };
    // The rest: the triangles of the open points that lie outside the sure ones. Each border
    // edge has the sure triangles on its left; an open points' triangle on the edge's right is
    // of the rest, one on its left lies among the sure ones, and so do the triangles joined to
    // either without crossing a border edge.
    // The hull's points are open (they have outer triangles): three at least.
    Triangulation t;
    if (!triangulatePoints(x, y, open, rank, t)) return false;
    // 0 unknown, 1 of the rest, 2 among the sure ones.
    std::vector<uint8_t> side(t.tris.size(), 0);
    std::vector<int32_t> stack;
    for (size_t k = 0; k < t.tris.size(); ++k) {
        const Tri& tr = t.tris[k];
        if (!t.inUse(tr) || t.outer(tr)) continue;
        for (size_t j = 0; j < 3; ++j) {
            const int32_t a = t.pointOf[static_cast<size_t>(tr.v[j])], b = t.pointOf[static_cast<size_t>(tr.v[(j + 1) % 3])];
            const uint8_t s = onBorder(a, b) ? 2 : onBorder(b, a) ? 1 : 0;
            if (s == 0) continue;
            if (side[k] != 0 && side[k] != s) return false;
            side[k] = s;
        }
        if (sureCount == 0) side[k] = 1;
        if (side[k] != 0) stack.push_back(static_cast<int32_t>(k));
    }
    while (!stack.empty()) {
        const size_t k = static_cast<size_t>(stack.back());
        stack.pop_back();
        const Tri& tr = t.tris[k];
        for (size_t j = 0; j < 3; ++j) {
            const size_t n = static_cast<size_t>(tr.nb[j]);
            if (t.outer(t.tris[n])) continue;
            const int32_t a = t.pointOf[static_cast<size_t>(tr.v[j])], b = t.pointOf[static_cast<size_t>(tr.v[(j + 1) % 3])];
            if (onBorder(a, b) || onBorder(b, a)) continue;
            if (side[n] == 0) {
                side[n] = side[k];
                stack.push_back(static_cast<int32_t>(n));
            } else if (side[n] != side[k]) {
                return false;
            }
        }
    }
    std::vector<std::array<int32_t, 3>> rest;
    size_t hull = 0;
    for (size_t k = 0; k < t.tris.size(); ++k) {
        const Tri& tr = t.tris[k];
        if (!t.inUse(tr)) continue;
        if (t.outer(tr)) {
            ++hull;
            continue;
        }
        if (side[k] == 0) return false;
        if (side[k] == 1)
            rest.push_back({t.pointOf[static_cast<size_t>(tr.v[0])], t.pointOf[static_cast<size_t>(tr.v[1])],
                            t.pointOf[static_cast<size_t>(tr.v[2])]});
    }
    // A triangulation of n points, h of them on the hull, has 2n - 2 - h triangles: a point
    // left out anywhere (or a triangle twice) shows.
    if (sureCount + rest.size() + 2 + hull != 2 * n) return false;
    takeSure();
    made.push_back(std::move(rest));
    return true;
}

}  // namespace

int OrientSign(double ax, double ay, double bx, double by, double cx, double cy) {
    return orientSign(ax, ay, bx, by, cx, cy);
}

int InCircleSign(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    return inCircleSign(ax, ay, bx, by, cx, cy, dx, dy);
}

namespace {

// The Delaunay triangulation as documented in the header; shortcuts lets long lists take the
// ladder or the runs (the triangles are the same).
std::vector<std::array<int32_t, 3>> triangulate(const std::vector<double>& x, const std::vector<double>& y,
                                                const std::vector<int32_t>& points, bool shortcuts) {
    std::vector<std::array<int32_t, 3>> out;
    const size_t size = std::min(x.size(), y.size());
    if (size >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) return out;
    auto usable = [&](int32_t i) {
        return i >= 0 && static_cast<size_t>(i) < size && std::isfinite(x[static_cast<size_t>(i)]) &&
               std::isfinite(y[static_cast<size_t>(i)]);
    };

    // The points by position, the list order kept among equal ones: the last of each place
    // is inserted, and the position order is the perturbation's rank.
    std::vector<std::pair<int32_t, size_t>> byPlace;
    byPlace.reserve(points.size());
    for (size_t k = 0; k < points.size(); ++k)
        if (usable(points[k])) byPlace.emplace_back(points[k], k);
    const auto byPosition = [&](const std::pair<int32_t, size_t>& l, const std::pair<int32_t, size_t>& r) {
        const size_t a = static_cast<size_t>(l.first), b = static_cast<size_t>(r.first);
        return x[a] != x[b] ? x[a] < x[b] : y[a] < y[b];
    };
    // A section's points come in that order already.
    if (!std::is_sorted(byPlace.begin(), byPlace.end(), byPosition)) StableSortSpread(byPlace.begin(), byPlace.end(), byPosition);
    std::vector<int32_t> kept;
    kept.reserve(byPlace.size());
    for (size_t k = 0; k < byPlace.size(); ++k) {
        const size_t a = static_cast<size_t>(byPlace[k].first);
        if (k + 1 < byPlace.size()) {
            const size_t b = static_cast<size_t>(byPlace[k + 1].first);
            if (x[a] == x[b] && y[a] == y[b]) continue;
        }
        kept.push_back(byPlace[k].first);
    }
    if (kept.size() < 3) return out;
    std::vector<int32_t> rank(size, std::numeric_limits<int32_t>::max());
    for (size_t k = 0; k < kept.size(); ++k) rank[static_cast<size_t>(kept[k])] = static_cast<int32_t>(k);
    // The result's store (a triangulation of n points has fewer than 2n triangles) made on
    // another thread meanwhile: tens of megabytes for a long line, written once there.
    std::exception_ptr storeFailed;
    std::jthread store;  // joined when it goes, also on an exception
    if (kept.size() >= kSpreadPoints)
        store = std::jthread([&out, &storeFailed, most = 2 * kept.size()] {
            try {
                out.resize(most);
            } catch (...) {
                storeFailed = std::current_exception();
            }
        });

    // A long list of points is cut into runs along x, each triangulated on a thread of its own.
    // The triangles in pieces (one per run, and the rest).
    std::vector<std::vector<std::array<int32_t, 3>>> made;
    const int parts = std::min(WorkerThreads(), static_cast<int>(kept.size() / kSpreadPoints));
    // Points all on one line but a few (a line's crossings with a plane) are all on the hull:
    // runs would only add their own work to that of all the points at once.
    const auto fewOffOneLine = [&] {
        constexpr size_t kSamples = 64;
        // Spread by the golden ratio: no spacing of the list (points per station of a grid)
        // lines them up.
        const auto sample = [&](size_t k) {
            const double f = static_cast<double>(k) * 0.6180339887498949;
            return static_cast<size_t>(kept[static_cast<size_t>((f - std::floor(f)) * static_cast<double>(kept.size()))]);
        };
        const size_t a = sample(1), b = sample(2);
        for (size_t k = 0; k < kSamples; ++k)
            if (OrientSign(x[a], y[a], x[b], y[b], x[sample(k)], y[sample(k)]) != 0) return false;
        return true;
    };
    // Points on a few rows far apart against their spacing along the rows (a section's stations
    // and spacings, its depths stretched to its length) make tall, narrow triangles whose
    // circles reach far along x but hardly beyond their rows: such points are cut into runs of
    // rows.
    const auto onFarRows = [&](std::vector<int32_t>& byRows, std::vector<int32_t>& rowPlace) {
        constexpr size_t kSamples = 1024;
        std::vector<double> sampled(kSamples);
        for (size_t k = 0; k < kSamples; ++k) {
            const double f = static_cast<double>(k) * 0.6180339887498949;
            sampled[k] = y[static_cast<size_t>(kept[static_cast<size_t>((f - std::floor(f)) * static_cast<double>(kept.size()))])];
        }
        std::sort(sampled.begin(), sampled.end());
        if (static_cast<size_t>(std::unique(sampled.begin(), sampled.end()) - sampled.begin()) > kSamples / 16) return false;
        // The rows' coordinates, each chunk's found apart (a few at most), then the points put
        // row by row, in their order by x within a row: a counting sort, its chunks on several
        // threads.
        const size_t most = std::min<size_t>(kept.size() / 16, 4096);
        constexpr size_t kChunk = 1 << 16;
        const size_t chunks = (kept.size() + kChunk - 1) / kChunk;
        std::vector<std::vector<double>> found(chunks);
        std::vector<uint8_t> tooMany(chunks, 0);
        ForEachChunk(static_cast<int>(chunks), [&](int c) {
            std::vector<double>& rows = found[static_cast<size_t>(c)];
            const size_t from = static_cast<size_t>(c) * kChunk, to = std::min(kept.size(), from + kChunk);
            for (size_t k = from; k < to && !tooMany[static_cast<size_t>(c)]; ++k) {
                const double v = y[static_cast<size_t>(kept[k])];
                const auto at = std::lower_bound(rows.begin(), rows.end(), v);
                if (at != rows.end() && *at == v) continue;
                if (rows.size() >= most) tooMany[static_cast<size_t>(c)] = 1;
                else rows.insert(at, v);
            }
        });
        if (std::find(tooMany.begin(), tooMany.end(), 1) != tooMany.end()) return false;
        std::vector<double> rows;
        for (const std::vector<double>& f : found) rows.insert(rows.end(), f.begin(), f.end());
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        const double width = x[static_cast<size_t>(kept.back())] - x[static_cast<size_t>(kept.front())];
        const double height = rows.empty() ? 0 : rows.back() - rows.front();
        // The mean gap between rows against the mean gap between the points of a row.
        if (rows.size() < 2 || rows.size() > most ||
            !(height / static_cast<double>(rows.size() - 1) >
              4 * width * static_cast<double>(rows.size()) / static_cast<double>(kept.size())))
            return false;
        // Each chunk's count per row, then each chunk's places row by row after the chunks before.
        const size_t rowCount = rows.size();
        std::vector<uint32_t> rowOf(kept.size());
        std::vector<size_t> counts(chunks * rowCount, 0);
        ForEachChunk(static_cast<int>(chunks), [&](int c) {
            const size_t from = static_cast<size_t>(c) * kChunk, to = std::min(kept.size(), from + kChunk);
            for (size_t k = from; k < to; ++k) {
                const size_t r = static_cast<size_t>(std::lower_bound(rows.begin(), rows.end(), y[static_cast<size_t>(kept[k])]) - rows.begin());
                rowOf[k] = static_cast<uint32_t>(r);
                ++counts[static_cast<size_t>(c) * rowCount + r];
            }
        });
        size_t at = 0;
        for (size_t r = 0; r < rowCount; ++r)
            for (size_t c = 0; c < chunks; ++c) {
                const size_t n = counts[c * rowCount + r];
                counts[c * rowCount + r] = at;
                at += n;
            }
        byRows.assign(kept.size(), 0);
        rowPlace.assign(size, std::numeric_limits<int32_t>::max());
        ForEachChunk(static_cast<int>(chunks), [&](int c) {
            const size_t from = static_cast<size_t>(c) * kChunk, to = std::min(kept.size(), from + kChunk);
            for (size_t k = from; k < to; ++k) {
                const size_t place = counts[static_cast<size_t>(c) * rowCount + rowOf[k]]++;
                byRows[place] = kept[k];
                rowPlace[static_cast<size_t>(kept[k])] = static_cast<int32_t>(place);
            }
        });
        return true;
    };
    // Points on far rows are first tried as a ladder; failing that, a long list is triangulated
    // in runs where there are threads for them.
    const auto shortcut = [&] {
        if (!shortcuts || kept.size() < kSpreadPoints || fewOffOneLine()) return false;
        std::vector<int32_t> byRows, rowPlace;
        const bool farRows = onFarRows(byRows, rowPlace);
        if (!farRows && parts < 2) return false;
        const size_t onHull = boundaryPoints(x, y, kept);
        if (farRows && triangulateLadder(x, y, byRows, onHull, made)) return true;
        if (parts < 2) return false;
        if (farRows) return triangulateInRuns(x, y, byRows, rowPlace, true, rank, onHull, parts, made);
        return triangulateInRuns(x, y, kept, rank, false, rank, onHull, parts, made);
    };
    if (!shortcut()) {
        Triangulation all;
        if (!triangulatePoints(x, y, kept, rank, all)) {
            // The store's thread is done with it before it is handed back (empty).
            if (store.joinable()) store.join();
            return {};
        }
        made.clear();
        made.push_back(all.triangles());
    }
    std::vector<int32_t>().swap(rank);
    std::vector<int32_t>().swap(kept);

    // Sorted by first, second and third point: no two triangles share all three, so the order
    // is the one order of the set, however many triangles one point starts. The triangles are
    // turned to their first point in chunks on several threads, placed by it (counted first),
    // then each point's few are sorted.
    constexpr size_t kChunk = 1 << 16;
    struct Chunk {
        std::array<int32_t, 3>* begin;
        std::array<int32_t, 3>* end;
    };
    std::vector<Chunk> chunks;
    for (std::vector<std::array<int32_t, 3>>& piece : made)
        for (size_t from = 0; from < piece.size(); from += kChunk)
            chunks.push_back({piece.data() + from, piece.data() + std::min(piece.size(), from + kChunk)});
    const int madeChunks = static_cast<int>(chunks.size());
    ForEachChunk(madeChunks, [&](int c) {
        for (std::array<int32_t, 3>* v = chunks[static_cast<size_t>(c)].begin; v != chunks[static_cast<size_t>(c)].end; ++v) {
            const auto smallest = std::min_element(v->begin(), v->end()) - v->begin();
            std::rotate(v->begin(), v->begin() + smallest, v->end());
        }
    });
    // Counted and placed in chunks too, with atomic steps: the order among one point's
    // triangles depends on the threads until their sort.
    std::vector<uint32_t> first(size + 1, 0);
    ForEachChunk(madeChunks, [&](int c) {
        for (const std::array<int32_t, 3>* v = chunks[static_cast<size_t>(c)].begin; v != chunks[static_cast<size_t>(c)].end; ++v)
            std::atomic_ref<uint32_t>(first[static_cast<size_t>((*v)[0]) + 1]).fetch_add(1, std::memory_order_relaxed);
    });
    for (size_t i = 1; i <= size; ++i) first[i] += first[i - 1];
    if (store.joinable()) store.join();
    if (storeFailed) std::rethrow_exception(storeFailed);
    out.resize(first[size]);
    {
        std::vector<uint32_t> next(first.begin(), first.end() - 1);
        ForEachChunk(madeChunks, [&](int c) {
            for (const std::array<int32_t, 3>* v = chunks[static_cast<size_t>(c)].begin; v != chunks[static_cast<size_t>(c)].end; ++v)
                out[std::atomic_ref<uint32_t>(next[static_cast<size_t>((*v)[0])]).fetch_add(1, std::memory_order_relaxed)] = *v;
        });
    }
    std::vector<Chunk>().swap(chunks);
    std::vector<std::vector<std::array<int32_t, 3>>>().swap(made);
    ForEachChunk(static_cast<int>((size + kChunk - 1) / kChunk), [&](int c) {
        const size_t from = static_cast<size_t>(c) * kChunk, to = std::min(size, from + kChunk);
        for (size_t i = from; i < to; ++i)
            if (first[i + 1] - first[i] > 1) std::sort(out.begin() + first[i], out.begin() + first[i + 1]);
    });
    return out;
}

}  // namespace

std::vector<std::array<int32_t, 3>> DelaunayTriangulation(const std::vector<double>& x, const std::vector<double>& y,
                                                          const std::vector<int32_t>& points) {
    return triangulate(x, y, points, true);
}

std::vector<std::array<int32_t, 3>> DelaunayTriangulationByInsertion(const std::vector<double>& x, const std::vector<double>& y,
                                                                     const std::vector<int32_t>& points) {
    return triangulate(x, y, points, false);
}

}  // namespace quor
