/*
 * Array utilities: copies with one element inserted or removed, a NaN-tolerant comparison, counts,
 * sums and means that skip missing values, extremes chosen by a sign mode over arrays or matrices,
 * ln/exp and bi-logarithmic conversion, linear, pairwise and cubic-spline interpolation,
 * smoothing, and a least-squares polynomial fit. Insertion and deletion build a new array and
 * leave the source as it was. The spline is solved once by buildSpline and evaluated point by
 * point by evalSpline. PolynomialFit maps abscissae onto -1..1, sums basisValues into normal
 * equations and solves them.
 */
#include "core/numerics/arrayops.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace quor {

namespace {

// Copy of source one longer with the element at pos left as store decides: the value, or (for
// the duplicating form) the element that was there, or the default when appending.
template <class Vec, class T>
Vec insertAt(const Vec& source, int index, const T& value, bool store, const char* name) {
    if (index < 0) throw std::out_of_range(std::string(name) + ": negative index");
    const size_t n = source.size();
    // An index past the end appends; inserting at index 7 into 3 elements writes position 3.
    const size_t pos = std::min(static_cast<size_t>(index), n);
    Vec out(n + 1);
    for (size_t i = 0; i < pos; ++i) out[i] = source[i];
    for (size_t i = pos; i < n; ++i) out[i + 1] = source[i];
    if (store)
        out[pos] = value;
    else if (pos < n)
        out[pos] = source[pos];
    return out;
}

template <class Vec>
Vec deleteAt(const Vec& source, int index, const char* name) {
    if (source.empty()) throw std::out_of_range(std::string(name) + ": empty array");
    if (index < 0) throw std::out_of_range(std::string(name) + ": negative index");
    const size_t n = source.size();
    // An index past the end removes the last element.
    const size_t pos = std::min(static_cast<size_t>(index), n - 1);
    Vec out(n - 1);
    for (size_t i = 0; i < pos; ++i) out[i] = source[i];
    for (size_t i = pos + 1; i < n; ++i) out[i - 1] = source[i];
    return out;
}

// Running extreme over any number of arrays. The first qualifying element starts the search,
// so that elements beyond the open limits are found too; the open limits are the result only
// when no element qualifies.
class Extreme {
public:
    Extreme(bool maximum, int mode) : maximum_(maximum), mode_(mode) {}

    void add(const arofdoubleM& values) {
        for (double x : values) {
            if (IsMissing(x)) continue;
            bool qualifies = false;
            switch (mode_) {
                case 0: qualifies = true; break;
                // Mode 0 accepts every non-missing value, mode 1 only positive values, mode 2 only
                // negative values, so zero qualifies only in mode 0; any other mode accepts
                // nothing.
                case 1: qualifies = x > 0; break;
                case 2: qualifies = x < 0; break;
                default: break;
            }
            if (!qualifies) continue;
            // Mode 2 of the maximum looks for the most negative element, mode 2 of the minimum
            // for the negative element closest to zero.
            const bool larger = maximum_ != (mode_ == 2);
            if (!found_ || (larger ? x > value_ : x < value_)) {
                value_ = x;
                found_ = true;
            }
        }
    }

    double result() const {
        if (mode_ < 0 || mode_ > 2) return 0.0;
        if (found_) return value_;
        // With nothing found, the maximum gives -OpenLimit (OpenLimit in mode 2), and the minimum
        // gives OpenLimit in modes 0 and 2 and -OpenLimit in mode 1.
        if (maximum_) return mode_ == 2 ? OpenLimit : -OpenLimit;
        return mode_ == 0 || mode_ == 2 ? OpenLimit : -OpenLimit;
    }

private:
    bool maximum_;
    int mode_;
    double value_ = 0.0;
    bool found_ = false;
};

// Zero counts as positive, so ValueToBiLog(0, a) is +0.
double sign(double v) { return v >= 0 ? 1.0 : -1.0; }

// Equality as the program's comparisons see it: a NaN on either side counts as equal.
bool sameValue(double a, double b) { return a == b || std::isnan(a) || std::isnan(b); }

// Coefficients of the interpolating cubic spline through n >= 3 points.
struct Spline {
    // Per node: b is the slope, c half the second derivative and d the cubic coefficient of the
    // piece that starts there.
    arofdoubleM b, c, d;
};

Spline buildSpline(const arofdoubleM& x, const arofdoubleM& y) {
    const size_t n = x.size();
    // Callers here pass at least three points; y may be longer than x, but not shorter.
    if (y.size() < n) throw std::out_of_range("spline: fewer ordinates than abscissae");
    Spline s{arofdoubleM(n), arofdoubleM(n), arofdoubleM(n)};
    auto& b = s.b;
    auto& c = s.c;
    auto& d = s.d;
    const size_t nm1 = n - 1;
    // Tridiagonal system: d holds the interval lengths, b the diagonal, c the right-hand side.
    d[0] = x[1] - x[0];
    c[1] = (y[1] - y[0]) / d[0];
    for (size_t i = 1; i < nm1; ++i) {
        d[i] = x[i + 1] - x[i];
        b[i] = 2.0 * (d[i - 1] + d[i]);
        c[i + 1] = (y[i + 1] - y[i]) / d[i];
        c[i] = c[i + 1] - c[i];
    }
    // End conditions: third derivative of the spline equals that of the cubic through the first
    // (last) four points; zero with three points.
    b[0] = -d[0];
    b[nm1] = -d[n - 2];
    c[0] = 0.0;
    c[nm1] = 0.0;
    if (n > 3) {
        c[0] = c[2] / (x[3] - x[1]) - c[1] / (x[2] - x[0]);
        c[nm1] = c[n - 2] / (x[nm1] - x[n - 3]) - c[n - 3] / (x[n - 2] - x[n - 4]);
        c[0] = c[0] * d[0] * d[0] / (x[3] - x[0]);
        c[nm1] = -c[nm1] * d[n - 2] * d[n - 2] / (x[nm1] - x[n - 4]);
    }
    // Forward elimination and back substitution.
    for (size_t i = 1; i < n; ++i) {
        const double t = d[i - 1] / b[i - 1];
        b[i] = b[i] - t * d[i - 1];
        c[i] = c[i] - t * c[i - 1];
    }
    c[nm1] = c[nm1] / b[nm1];
    for (size_t ib = 1; ib <= nm1; ++ib) {
        const size_t i = nm1 - ib;
        c[i] = (c[i] - d[i] * c[i + 1]) / b[i];
    }
    // Polynomial coefficients.
    b[nm1] = (y[nm1] - y[n - 2]) / d[n - 2] + d[n - 2] * (c[n - 2] + 2.0 * c[nm1]);
    for (size_t i = 0; i < nm1; ++i) {
        b[i] = (y[i + 1] - y[i]) / d[i] - d[i] * (c[i + 1] + 2.0 * c[i]);
        d[i] = (c[i + 1] - c[i]) / d[i];
        c[i] = 3.0 * c[i];
    }
    c[nm1] = 3.0 * c[nm1];
    d[nm1] = d[n - 2];
    return s;
}

double evalSpline(const Spline& s, const arofdoubleM& x, const arofdoubleM& y, double u) {
    const size_t n = x.size();
    size_t i = 0;
    // i and j bracket u as x[i] <= u < x[j]. For nodes 0, 1, 2, 3 and u = 2.5, k = 2 sets i = 2,
    // then k = 3 sets j = 3, and the search stops at i = 2.
    if (!(u >= x[0] && u <= x[1])) {
        // Binary search; below the first node i stays 0, beyond the last it becomes n - 1.
        size_t j = n;
        while (true) {
            const size_t k = (i + j) / 2;
            if (u < x[k])
                j = k;
            else if (u >= x[k])
                i = k;
            else
                break;  // NaN: no interval; the result is NaN
            if (j <= i + 1) break;
        }
    }
    const double dx = u - x[i];
    return y[i] + dx * (s.b[i] + dx * (s.c[i] + dx * s.d[i]));
}

}  // namespace

arofdoubleM InsertDoubleItem(const arofdoubleM& source, int index, double value) {
    // A negative index is clamped to 0, so this form never throws. NoValueMarker is not stored:
    // the element at index is duplicated instead, or the default is left when appending.
    return insertAt(source, std::max(index, 0), value, value != NoValueMarker, "InsertDoubleItem");
}

arofintM InsertIntItem(const arofintM& source, int index, int32_t value) {
    // The value 123456 behaves the same way for integers: it duplicates the element at index
    // rather than being stored. A negative index throws.
    return insertAt(source, index, value, value != 123456, "InsertIntItem");
}

arofboolM InsertBoolItem(const arofboolM& source, int index, bool value) {
    return insertAt(source, index, value, true, "InsertBoolItem");
}

arofcomplexM InsertComplexItem(const arofcomplexM& source, int index, complex value) {
    return insertAt(source, index, value, true, "InsertComplexItem");
}

arofdoubleM DeleteDoubleItem(const arofdoubleM& source, int index) { return deleteAt(source, index, "DeleteDoubleItem"); }
arofintM DeleteIntItem(const arofintM& source, int index) { return deleteAt(source, index, "DeleteIntItem"); }
arofboolM DeleteBoolItem(const arofboolM& source, int index) { return deleteAt(source, index, "DeleteBoolItem"); }
arofcomplexM DeleteComplexItem(const arofcomplexM& source, int index) {
    return deleteAt(source, index, "DeleteComplexItem");
}

bool SameDoubleArrays(const arofdoubleM& a, const arofdoubleM& b) {
    // Arrays of different lengths never match; a pair in which either element is NaN counts as
    // equal.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!sameValue(a[i], b[i])) return false;
    return true;
}

void SelectByIndices(const arofdoubleM& source, const arofintM& indexes, arofdoubleM& target) {
    // Out-of-range indexes are skipped, and target keeps its earlier contents, with the selection
    // appended after them.
    for (int32_t i : indexes)
        if (i >= 0 && static_cast<size_t>(i) < source.size()) target.push_back(source[static_cast<size_t>(i)]);
}

namespace {

// Calls turn(i) for every index i where the direction of values changes (equal neighbours
// count as falling).
template <class Turn>
void forEachTurn(const arofdoubleM& values, Turn turn) {
    const size_t n = values.size();
    bool previousRising = false;
    for (size_t i = 0; i + 1 < n; ++i) {
        const bool rising = values[i] < values[i + 1];
        if (i > 0 && rising != previousRising) turn(i);
        previousRising = rising;
    }
}

}  // namespace

arofintM FindMonotonicRuns(const arofdoubleM& values) {
    arofintM out{0};
    forEachTurn(values, [&](size_t i) { out.push_back(static_cast<int>(i)); });
    // size() - 1 is -1 for an empty array, giving 0, -1.
    out.push_back(static_cast<int>(values.size()) - 1);
    return out;
}

size_t CountMonotonicRuns(const arofdoubleM& values) {
    // Starts at 2 for the first and last entries of FindMonotonicRuns, so the count equals that
    // array's length; 1, 3, 2 gives 3.
    size_t count = 2;
    forEachTurn(values, [&](size_t) { ++count; });
    return count;
}

int CountValues(const arofdoubleM& values) {
    int count = 0;
    for (double v : values)
        if (!IsMissing(v)) ++count;
    return count;
}

double SumValues(const arofdoubleM& values) {
    double sum = 0.0;
    for (double v : values)
        if (!IsMissing(v)) sum += v;
    return sum;
}

double MeanValue(const arofdoubleM& values) {
    const int count = CountValues(values);
    // When every value is missing, NoValueMarker is returned instead of dividing by zero.
    if (count == 0) return NoValueMarker;
    return SumValues(values) / count;
}

double MaxPositiveValue(const arofdoubleM& values, int mode) {
    Extreme e(true, mode);
    e.add(values);
    return e.result();
}

double MinPositiveValue(const arofdoubleM& values, int mode) {
    Extreme e(false, mode);
    e.add(values);
    return e.result();
}

double MaxMatrixValue(const ararofdoubleM& matrix, int mode) {
    Extreme e(true, mode);
    // One Extreme runs across all rows, so the result is the extreme of the whole matrix and empty
    // rows change nothing.
    for (const auto& row : matrix) e.add(row);
    return e.result();
}

double MinMatrixValue(const ararofdoubleM& matrix, int mode) {
    Extreme e(false, mode);
    for (const auto& row : matrix) e.add(row);
    return e.result();
}

arofdoubleM LnArray(const arofdoubleM& values) {
    arofdoubleM out(values.size());
    for (size_t i = 0; i < values.size(); ++i) out[i] = std::log(values[i]);
    return out;
}

arofdoubleM ExpArray(const arofdoubleM& values) {
    arofdoubleM out(values.size());
    for (size_t i = 0; i < values.size(); ++i) out[i] = std::exp(values[i]);
    return out;
}

double ValueToBiLog(double v, double a) { return sign(v) * std::log10(std::fabs(v) / a + 1.0); }

double BiLogToValue(double b, double a) {
    // b = 2 with a = 1 gives 99, undoing ValueToBiLog(99, 1).
    if (std::fabs(b) >= 100.0) return 0.0;
    return sign(b) * (std::pow(10.0, std::fabs(b)) - 1.0) * a;
}

double InterpolateLinear(double x, double x1, double x2, double y1, double y2) {
    // A NaN in either ordinate returns y1, and a NaN in either difference returns y2.
    if (sameValue(y1, y2)) return y1;
    if (sameValue(x - x1, x2 - x1)) return y2;
    if (x2 == x1) return y1;  // degenerate segment: keep the result finite
    return y1 + (y2 - y1) * (x - x1) / (x2 - x1);
}

double InterpolateInTable(const arofdoubleM& xs, const arofdoubleM& ys, double x) {
    if (xs.empty()) return 0.0;
    // ys.at throws std::out_of_range when ys is shorter than the index it reads.
    if (xs.size() == 1) return ys.at(0);
    size_t i = 0;
    while (i < xs.size() && !(x <= xs[i])) ++i;
    if (i == 0) return ys.at(0);
    if (i == xs.size()) return ys.at(xs.size() - 1);
    return InterpolateLinear(x, xs[i - 1], xs[i], ys.at(i - 1), ys.at(i));
}

double InterpolateInPairs(const arofcomplexM& table, double x) {
    // re is the abscissa and im the ordinate. Unlike InterpolateInTable, an empty table throws
    // instead of giving 0.
    if (table.empty()) throw std::out_of_range("InterpolateInPairs: empty table");
    if (table.size() == 1) return table[0].im;
    size_t i = 0;
    while (i < table.size() && !(x <= table[i].re)) ++i;
    if (i == 0) return table[0].im;
    if (i == table.size()) return table.back().im;
    return InterpolateLinear(x, table[i - 1].re, table[i].re, table[i - 1].im, table[i].im);
}

void AppendDistinctPoint(arofcomplexM& points, complex point, double tolerance) {
    // A point whose re is missing is dropped. A point within tolerance of an existing one on both
    // coordinates is not added: with tolerance 0.01 and (1, 2) present, (1.005, 2) is rejected.
    if (IsMissing(point.re)) return;
    for (const complex& p : points)
        if (std::fabs(p.re - point.re) < tolerance && std::fabs(p.im - point.im) < tolerance) return;
    points.push_back(point);
}

double SplineInterpolate(const arofdoubleM& xs, const arofdoubleM& ys, double x) {
    if (xs.size() <= 2) return InterpolateInTable(xs, ys, x);
    // The spline is rebuilt on every call, whereas SplineInterpolateArray builds it once for all
    // points.
    return evalSpline(buildSpline(xs, ys), xs, ys, x);
}

arofdoubleM SplineInterpolateArray(const arofdoubleM& us, const arofdoubleM& xs, const arofdoubleM& ys) {
    arofdoubleM out(us.size());
    if (xs.size() <= 2) {
        for (size_t k = 0; k < us.size(); ++k) out[k] = InterpolateInTable(xs, ys, us[k]);
        return out;
    }
    const Spline s = buildSpline(xs, ys);
    for (size_t k = 0; k < us.size(); ++k) out[k] = evalSpline(s, xs, ys, us[k]);
    return out;
}

arofdoubleM SmoothArray(const arofdoubleM& values, int weight) {
    arofdoubleM out;
    SmoothArrayInto(values, weight, out);
    return out;
}

void SmoothArrayInto(const arofdoubleM& values, int weight, arofdoubleM& out) {
    const size_t n = values.size();
    // Fewer than two values are copied unchanged. Otherwise out is resized in place, so one buffer
    // can serve repeated calls.
    if (n < 2) {
        out = values;
        return;
    }
    const double w = weight;
    out.resize(n);
    // Each end has only one neighbour, so its divisor is w + 1. Weight 0 gives plain neighbour
    // averages: 1, 4, 7 becomes 2.5, 4, 5.5.
    out[0] = (w * values[0] + values[1]) / (w + 1.0);
    for (size_t i = 1; i + 1 < n; ++i) out[i] = (w * values[i] + values[i - 1] + values[i + 1]) / (w + 2.0);
    out[n - 1] = (w * values[n - 1] + values[n - 2]) / (w + 1.0);
}

namespace {

// P0..Pm at t by the recurrence of the basis code.
void basisValues(double t, int m, int basis, arofdoubleM& p) {
    p.assign(static_cast<size_t>(m) + 1, 0.0);
    p[0] = 1.0;
    if (m >= 1) p[1] = t;
    for (int n = 1; n < m; ++n) {
        const double pn = p[n], pm = p[n - 1];
        // Basis 2 follows the Chebyshev recurrence, basis 3 the Legendre recurrence, and any other
        // value not listed gives powers; with t = 0.5 and m = 2, the default gives 1, 0.5, 0.25.
        switch (basis) {
            case 1: p[n + 1] = t * pn - pm / 4.0; break;
            case 2: p[n + 1] = 2.0 * t * pn - pm; break;
            case 3: p[n + 1] = ((2.0 * n + 1.0) * t * pn - n * pm) / (n + 1.0); break;
            default: p[n + 1] = t * pn; break;
        }
    }
}

}  // namespace

arofdoubleM PolynomialFit(const arofdoubleM& xs, const arofdoubleM& ys, const arofdoubleM& us, int m, int basis) {
    if (m < 0) throw std::out_of_range("PolynomialFit: negative degree");
    if (xs.empty()) throw std::out_of_range("PolynomialFit: no data");
    if (ys.size() < xs.size()) throw std::out_of_range("PolynomialFit: fewer ordinates than abscissae");
    const double x0 = xs.front();
    const double span = xs.back() - x0;
    // Sends the first abscissa to -1 and the last to 1; with xs running from 10 to 30, the value
    // 20 maps to 0.
    auto mapped = [&](double x) { return 2.0 * (x - x0) / span - 1.0; };

    const size_t size = static_cast<size_t>(m) + 1;
    // Normal equations: a[k][l] sums P_k P_l over the data, and column size sums P_k y.
    ararofdoubleM a(size, arofdoubleM(size + 1, 0.0));
    arofdoubleM p;
    for (size_t i = 0; i < xs.size(); ++i) {
        basisValues(mapped(xs[i]), m, basis, p);
        for (size_t k = 0; k < size; ++k) {
            for (size_t l = 0; l < size; ++l) a[k][l] += p[k] * p[l];
            a[k][size] += p[k] * ys[i];
        }
    }
    // Gaussian elimination without pivoting.
    for (size_t k = 0; k < size; ++k) {
        // Each pivot row is scaled so that its diagonal becomes 1, which lets the back
        // substitution skip dividing.
        const double pivot = a[k][k];
        for (size_t l = k; l <= size; ++l) a[k][l] /= pivot;
        for (size_t i = k + 1; i < size; ++i) {
            const double f = a[i][k];
            for (size_t l = k; l <= size; ++l) a[i][l] -= f * a[k][l];
        }
    }
    arofdoubleM c(size);
    // Counts down from the last coefficient; kk-- > 0 reaches 0 without unsigned wraparound.
    for (size_t kk = size; kk-- > 0;) {
        double v = a[kk][size];
        for (size_t l = kk + 1; l < size; ++l) v -= a[kk][l] * c[l];
        c[kk] = v;
    }

    arofdoubleM out(us.size());
    for (size_t j = 0; j < us.size(); ++j) {
        // Evaluation points use the same mapping as the data, so a u outside xs lands beyond -1..1
        // and extrapolates the fitted polynomial.
        basisValues(mapped(us[j]), m, basis, p);
        double v = 0.0;
        for (size_t k = 0; k < size; ++k) v += c[k] * p[k];
        out[j] = v;
    }
    return out;
}

}  // namespace quor
