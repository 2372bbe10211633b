#include "core/numerics/linalg.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "core/settings/host.h"
#include "core/numerics/numtext.h"

namespace quor {

namespace {

using ext = long double;

// sqrt(a^2 + b^2) formed directly in extended precision (no scaling).
double pythag(double a, double b) {
    const ext x = a, y = b;
    return static_cast<double>(std::sqrt(x * x + y * y));
}

double signOf(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

// |x| + anorm = anorm, the sum formed and compared in extended precision.
bool negligible(double x, double anorm) { return ext(std::fabs(x)) + ext(anorm) == ext(anorm); }

void requireRows(const ararofdoubleM& a, size_t columns, const char* name) {
    for (const auto& row : a)
        if (row.size() != columns) throw std::out_of_range(std::string(name) + ": rows of unequal length");
}

// Smallest non-zero Householder quantity in the accumulation steps.
constexpr double kAccumulationZero = 1e-70;
constexpr int kMaxSvdSweeps = 130;
constexpr int kMaxJacobiSweeps = 50;
constexpr size_t kMaxJacobiOrder = 101;

}  // namespace

void SingularValueDecomposition(ararofdoubleM& a, arofdoubleM& w, ararofdoubleM& v) {
    const size_t m = a.size();
    const size_t n = m > 0 ? a[0].size() : 0;
    requireRows(a, n, "SingularValueDecomposition");
    if (m < n) throw std::out_of_range("SingularValueDecomposition: fewer rows than columns");
    w.assign(n, 0.0);
    v.assign(n, arofdoubleM(n, 0.0));
    if (n == 0) return;
    arofdoubleM rv1(n, 0.0);

    // Householder reduction to bidiagonal form.
    double g = 0.0, scale = 0.0, anorm = 0.0, s = 0.0, f = 0.0, h = 0.0;
    size_t l = 0;
    for (size_t i = 0; i < n; ++i) {
        l = i + 1;
        rv1[i] = scale * g;
        g = s = scale = 0.0;
        if (i < m) {
            for (size_t k = i; k < m; ++k) scale += std::fabs(a[k][i]);
            if (scale != 0.0) {
                for (size_t k = i; k < m; ++k) {
                    a[k][i] /= scale;
                    s += a[k][i] * a[k][i];
                }
                f = a[i][i];
                g = -signOf(std::sqrt(s), f);
                h = f * g - s;
                a[i][i] = f - g;
                for (size_t j = l; j < n; ++j) {
                    s = 0.0;
                    for (size_t k = i; k < m; ++k) s += a[k][i] * a[k][j];
                    f = s / h;
                    for (size_t k = i; k < m; ++k) a[k][j] += f * a[k][i];
                }
                for (size_t k = i; k < m; ++k) a[k][i] *= scale;
            }
        }
        w[i] = scale * g;
        g = s = scale = 0.0;
        if (i < m && i != n - 1) {
            for (size_t k = l; k < n; ++k) scale += std::fabs(a[i][k]);
            if (scale != 0.0) {
                for (size_t k = l; k < n; ++k) {
                    a[i][k] /= scale;
                    s += a[i][k] * a[i][k];
                }
                f = a[i][l];
                g = -signOf(std::sqrt(s), f);
                h = f * g - s;
                a[i][l] = f - g;
                for (size_t k = l; k < n; ++k) rv1[k] = a[i][k] / h;
                for (size_t j = l; j < m; ++j) {
                    s = 0.0;
                    for (size_t k = l; k < n; ++k) s += a[j][k] * a[i][k];
                    for (size_t k = l; k < n; ++k) a[j][k] += s * rv1[k];
                }
                for (size_t k = l; k < n; ++k) a[i][k] *= scale;
            }
        }
        anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
    }

    // Accumulation of the right-hand transformations.
    for (size_t i = n; i-- > 0;) {
        if (i < n - 1) {
            if (std::fabs(g) > kAccumulationZero) {
                for (size_t j = l; j < n; ++j) v[j][i] = (a[i][j] / a[i][l]) / g;  // double division avoids underflow
                for (size_t j = l; j < n; ++j) {
                    s = 0.0;
                    for (size_t k = l; k < n; ++k) s += a[i][k] * v[k][j];
                    for (size_t k = l; k < n; ++k) v[k][j] += s * v[k][i];
                }
            }
            for (size_t j = l; j < n; ++j) v[i][j] = v[j][i] = 0.0;
        }
        v[i][i] = 1.0;
        g = rv1[i];
        l = i;
    }

    // Accumulation of the left-hand transformations.
    for (size_t i = std::min(m, n); i-- > 0;) {
        l = i + 1;
        g = w[i];
        for (size_t j = l; j < n; ++j) a[i][j] = 0.0;
        if (std::fabs(g) > kAccumulationZero) {
            g = 1.0 / g;
            for (size_t j = l; j < n; ++j) {
                s = 0.0;
                for (size_t k = l; k < m; ++k) s += a[k][i] * a[k][j];
                f = (s / a[i][i]) * g;
                for (size_t k = i; k < m; ++k) a[k][j] += f * a[k][i];
            }
            for (size_t j = i; j < m; ++j) a[j][i] *= g;
        } else {
            for (size_t j = i; j < m; ++j) a[j][i] = 0.0;
        }
        ++a[i][i];
    }

    // Diagonalisation of the bidiagonal form.
    for (size_t k = n; k-- > 0;) {
        for (int its = 1; its <= kMaxSvdSweeps; ++its) {
            bool flag = true;
            size_t nm = 0;
            for (l = k;; --l) {
                // rv1[0] is always 0, so the search ends at l = 0 at the latest.
                if (l == 0 || negligible(rv1[l], anorm)) {
                    flag = false;
                    break;
                }
                nm = l - 1;
                if (negligible(w[nm], anorm)) break;
            }
            if (flag) {
                // Cancellation of rv1[l].
                double c = 0.0;
                s = 1.0;
                for (size_t i = l; i <= k; ++i) {
                    f = s * rv1[i];
                    rv1[i] = c * rv1[i];
                    if (negligible(f, anorm)) break;
                    g = w[i];
                    h = pythag(f, g);
                    w[i] = h;
                    h = 1.0 / h;
                    c = g * h;
                    s = -f * h;
                    for (size_t j = 0; j < m; ++j) {
                        const double y = a[j][nm];
                        const double z = a[j][i];
                        a[j][nm] = y * c + z * s;
                        a[j][i] = z * c - y * s;
                    }
                }
            }
            double z = w[k];
            if (l == k) {
                // Converged: make the singular value non-negative.
                if (z < 0.0) {
                    w[k] = -z;
                    for (size_t j = 0; j < n; ++j) v[j][k] = -v[j][k];
                }
                break;
            }
            // Shift from the bottom 2 x 2 minor, then one implicit QR sweep.
            double x = w[l];
            nm = k - 1;
            double y = w[nm];
            g = rv1[nm];
            h = rv1[k];
            f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
            g = pythag(f, 1.0);
            f = ((x - z) * (x + z) + h * ((y / (f + signOf(g, f))) - h)) / x;
            double c = 1.0;
            s = 1.0;
            for (size_t j = l; j <= nm; ++j) {
                const size_t i = j + 1;
                g = rv1[i];
                y = w[i];
                h = s * g;
                g = c * g;
                z = pythag(f, h);
                rv1[j] = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y *= c;
                for (size_t jj = 0; jj < n; ++jj) {
                    x = v[jj][j];
                    z = v[jj][i];
                    v[jj][j] = x * c + z * s;
                    v[jj][i] = z * c - x * s;
                }
                z = pythag(f, h);
                w[j] = z;
                if (z != 0.0) {
                    z = 1.0 / z;
                    c = f * z;
                    s = h * z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                for (size_t jj = 0; jj < m; ++jj) {
                    y = a[jj][j];
                    z = a[jj][i];
                    a[jj][j] = y * c + z * s;
                    a[jj][i] = z * c - y * s;
                }
            }
            rv1[l] = 0.0;
            rv1[k] = f;
            w[k] = x;
        }
    }
}

ararofdoubleM SvdInverse(const ararofdoubleM& a) {
    const size_t n = a.size();
    requireRows(a, n, "SvdInverse");
    ararofdoubleM u = CopyDoubleMatrix(a);
    arofdoubleM w;
    ararofdoubleM v;
    SingularValueDecomposition(u, w, v);
    double wmax = 0.0;
    for (double x : w)
        if (x > wmax) wmax = x;
    const double floor = 1e-8 * wmax;
    for (double& x : w)
        if (x < floor) x = floor;
    ararofdoubleM result(n, arofdoubleM(n, 0.0));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            double sum = 0.0;
            for (size_t k = 0; k < n; ++k) sum += v[i][k] * (1.0 / w[k]) * u[j][k];
            result[i][j] = sum;
        }
    return result;
}

void JacobiEigen(ararofdoubleM& a, arofdoubleM& d, ararofdoubleM& v, int& rotations) {
    const size_t n = a.size();
    if (n > kMaxJacobiOrder) throw std::out_of_range("JacobiEigen: order above 101");
    requireRows(a, n, "JacobiEigen");
    v.assign(n, arofdoubleM(n, 0.0));
    for (size_t p = 0; p < n; ++p) v[p][p] = 1.0;
    d.assign(n, 0.0);
    arofdoubleM b(n), z(n, 0.0);
    for (size_t p = 0; p < n; ++p) b[p] = d[p] = a[p][p];
    rotations = 0;

    // The squared highest index scales the threshold of the first sweeps.
    const double high = n > 0 ? static_cast<double>(n - 1) : 0.0;
    for (int sweep = 1; sweep <= kMaxJacobiSweeps; ++sweep) {
        double sm = 0.0;
        for (size_t p = 0; p + 1 < n; ++p)
            for (size_t q = p + 1; q < n; ++q) sm += std::fabs(a[p][q]);
        if (sm == 0.0) return;
        const double tresh = sweep < 4 ? 0.2 * sm / (high * high) : 0.0;
        for (size_t p = 0; p + 1 < n; ++p) {
            for (size_t q = p + 1; q < n; ++q) {
                const double g = 100.0 * std::fabs(a[p][q]);
                if (sweep > 4 && ext(std::fabs(d[p])) + ext(g) == ext(std::fabs(d[p])) &&
                    ext(std::fabs(d[q])) + ext(g) == ext(std::fabs(d[q]))) {
                    a[p][q] = 0.0;
                } else if (std::fabs(a[p][q]) > tresh) {
                    double h = d[q] - d[p];
                    double t;
                    if (ext(std::fabs(h)) + ext(g) == ext(std::fabs(h))) {
                        t = a[p][q] / h;
                    } else {
                        const double theta = 0.5 * h / a[p][q];
                        t = 1.0 / (std::fabs(theta) + std::sqrt(1.0 + theta * theta));
                        if (theta < 0.0) t = -t;
                    }
                    const double c = 1.0 / std::sqrt(1.0 + t * t);
                    const double s = t * c;
                    const double tau = s / (1.0 + c);
                    h = t * a[p][q];
                    z[p] -= h;
                    z[q] += h;
                    d[p] -= h;
                    d[q] += h;
                    a[p][q] = 0.0;
                    auto rotate = [&](ararofdoubleM& m, size_t i, size_t j, size_t k, size_t l) {
                        const double gg = m[i][j];
                        const double hh = m[k][l];
                        m[i][j] = gg - s * (hh + gg * tau);
                        m[k][l] = hh + s * (gg - hh * tau);
                    };
                    for (size_t j = 0; j < p; ++j) rotate(a, j, p, j, q);
                    for (size_t j = p + 1; j < q; ++j) rotate(a, p, j, j, q);
                    for (size_t j = q + 1; j < n; ++j) rotate(a, p, j, q, j);
                    for (size_t j = 0; j < n; ++j) rotate(v, j, p, j, q);
                    ++rotations;
                }
            }
        }
        for (size_t p = 0; p < n; ++p) {
            b[p] += z[p];
            d[p] = b[p];
            z[p] = 0.0;
        }
    }
    host().showMessage("pause in routine JACOBI 50 iterations should not happen");
}

void EigenSystem(ararofdoubleM& a, arofdoubleM& d, ararofdoubleM& v) {
    int rotations = 0;
    JacobiEigen(a, d, v, rotations);
}

ararofdoubleM CovarianceToCorrelation(const ararofdoubleM& v) {
    const size_t n = v.size();
    requireRows(v, n, "CovarianceToCorrelation");
    ararofdoubleM c(n, arofdoubleM(n, 0.0));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            if (i == j)
                c[i][j] = 1.0;
            else if (v[i][i] != 0.0 && v[j][j] != 0.0)
                c[i][j] = v[i][j] / std::sqrt(v[i][i] * v[j][j]);
        }
    return c;
}

namespace {

// The plain form: the mean of what is left, in the order of the input, and the element farthest
// from it (the first of equal distances) discarded, until one is left or none differs.
double RobustMeanPlain(arofdoubleM used) {
    while (true) {
        double sum = 0.0;
        for (double x : used) sum += x;
        const double mean = sum / static_cast<double>(used.size());
        if (used.size() <= 1) return mean;
        size_t farthest = 0;
        double distance = -1.0;
        for (size_t i = 0; i < used.size(); ++i) {
            const double di = std::fabs(used[i] - mean);
            if (di > distance) {
                distance = di;
                farthest = i;
            }
        }
        if (!(distance > 0.0)) return mean;  // nothing differs from the mean
        used.erase(used.begin() + static_cast<std::ptrdiff_t>(farthest));
    }
}

}  // namespace

// The same result as the plain form, bit for bit, in O(n log n) for most inputs. The farthest
// element is one of the smallest or the largest ones left. Which one is decided from a long
// double mean when the two distances differ by more than the plain mean and the roundings can
// move them (and no other value comes within rounding of the farther one); otherwise the step
// is taken in the plain form, with the plain mean in input order.
double RobustMean(const arofdoubleM& values) {
    // Infinities are no data: they would make every mean infinite.
    arofdoubleM used;
    used.reserve(values.size());
    long double total = 0.0L;
    for (double x : values)
        if (!IsMissing(x) && std::isfinite(x)) {
            used.push_back(x);
            total += std::fabs(x);
        }
    if (used.empty()) return NoValueMarker;
    // Values whose sum would overflow are taken at a power of two below (exact but for tiny
    // values, which those sums round away anyway), so that every mean is finite.
    if (total > static_cast<long double>(std::numeric_limits<double>::max()) / 4) {
        int shift = 0;
        while (total > static_cast<long double>(std::numeric_limits<double>::max()) / 4) {
            total /= 1024.0L;
            shift += 10;
        }
        for (double& x : used) x = std::ldexp(x, -shift);
        const double m = RobustMean(used);
        return std::ldexp(m, shift);
    }
    const size_t n = used.size();
    if (n < 32) return RobustMeanPlain(std::move(used));

    // Positions by value from both ends, the first position first among equal values, and in
    // each order where the next different value starts.
    std::vector<uint32_t> up(n), down;
    for (size_t i = 0; i < n; ++i) up[i] = static_cast<uint32_t>(i);
    std::stable_sort(up.begin(), up.end(), [&](uint32_t a, uint32_t b) { return used[a] < used[b]; });
    down = up;
    std::stable_sort(down.begin(), down.end(), [&](uint32_t a, uint32_t b) { return used[a] > used[b]; });
    auto nextValueStarts = [&](const std::vector<uint32_t>& order) {
        std::vector<uint32_t> next(n);
        next[n - 1] = static_cast<uint32_t>(n);
        for (size_t k = n - 1; k-- > 0;)
            next[k] = used[order[k]] == used[order[k + 1]] ? next[k + 1] : static_cast<uint32_t>(k + 1);
        return next;
    };
    const std::vector<uint32_t> upNext = nextValueStarts(up), downNext = nextValueStarts(down);

    std::vector<char> gone(n, 0);
    std::vector<uint32_t> alive(n);  // positions left, in input order (compacted now and then)
    for (size_t i = 0; i < n; ++i) alive[i] = static_cast<uint32_t>(i);
    size_t left = n, lo = 0, hi = 0, goneInAlive = 0;

    // Long double sums of what is left and a bound on how far they are from the true sums.
    constexpr long double u = 1.1102230246251565e-16L;  // unit roundoff of double
    const long double uLong = std::numeric_limits<long double>::epsilon();
    long double sum = 0.0L, sumAbs = 0.0L, err = 0.0L;
    auto recount = [&] {
        sum = 0.0L;
        sumAbs = 0.0L;
        for (size_t k = 0; k < alive.size(); ++k) {
            if (gone[alive[k]]) continue;
            sum += used[alive[k]];
            sumAbs += std::fabs(used[alive[k]]);
        }
        err = 2.0L * static_cast<long double>(alive.size() + 1) * uLong * sumAbs;
    };
    auto plainMean = [&] {
        double s = 0.0;
        for (uint32_t i : alive)
            if (!gone[i]) s += used[i];
        return s / static_cast<double>(left);
    };
    // The first value left after the group starting at k of an order (NaN when none).
    auto nextValue = [&](const std::vector<uint32_t>& order, const std::vector<uint32_t>& next, size_t k) {
        for (size_t j = next[k]; j < n; ++j)
            if (!gone[order[j]]) return used[order[j]];
        return std::numeric_limits<double>::quiet_NaN();
    };
    recount();
    bool fresh = true;  // the sums were just recounted

    while (true) {
        if (left <= 1) return plainMean();
        while (gone[up[lo]]) ++lo;
        while (gone[down[hi]]) ++hi;
        const uint32_t pLo = up[lo], pHi = down[hi];
        const double vLo = used[pLo], vHi = used[pHi];
        int side = 0;  // -1 the smallest goes, +1 the largest, 0 undecided
        if (vLo != vHi) {
            const long double m = sum / static_cast<long double>(left);
            const long double am = std::fabs(m);
            // How far the plain mean can lie from m.
            // (The last term: roundings below the normal range are absolute, not relative.)
            const long double d = 1.1L * (1.01L * u * (sumAbs + err) + 2.0L * u * am + err / left + uLong * am) +
                                  4.0L * std::numeric_limits<double>::denorm_min();
            const long double dLo = m - vLo, dHi = vHi - m;
            const long double far = std::max(std::fabs(dLo), std::fabs(dHi)) + d;
            const long double margin = 2.0L * d + 2.2L * u * 2.0L * far + 4.0L * uLong * (std::fabs(vLo) + std::fabs(vHi) + am) +
                                       4.0L * std::numeric_limits<double>::denorm_min();
            if (dHi - dLo > margin) {
                const double w = nextValue(down, downNext, hi);
                if (std::isnan(w) || static_cast<long double>(vHi) - w > margin) side = 1;
            } else if (dLo - dHi > margin) {
                const double w = nextValue(up, upNext, lo);
                if (std::isnan(w) || static_cast<long double>(w) - vLo > margin) side = -1;
            }
            if (side == 0 && !fresh) {  // removals may have blurred the sums: recount and retry
                recount();
                fresh = true;
                continue;
            }
        }
        uint32_t remove;
        if (side == 1) {
            remove = pHi;
        } else if (side == -1) {
            remove = pLo;
        } else {  // the plain step
            const double mean = plainMean();
            double distance = -1.0;
            remove = 0;
            for (uint32_t i : alive) {
                if (gone[i]) continue;
                const double di = std::fabs(used[i] - mean);
                if (di > distance) {
                    distance = di;
                    remove = i;
                }
            }
            if (!(distance > 0.0)) return mean;
        }
        gone[remove] = 1;
        --left;
        ++goneInAlive;
        const long double x = used[remove];
        err += 2.0L * uLong * (sumAbs + std::fabs(x));
        sum -= x;
        sumAbs -= std::fabs(x);
        fresh = false;
        if (goneInAlive * 2 > alive.size()) {
            size_t k = 0;
            for (uint32_t i : alive)
                if (!gone[i]) alive[k++] = i;
            alive.resize(k);
            goneInAlive = 0;
            recount();
            fresh = true;
        }
    }
}

}  // namespace quor
