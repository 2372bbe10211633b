#include "core/numerics/linalg.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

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

double RobustMean(const arofdoubleM& values) {
    arofdoubleM used;
    for (double x : values)
        if (!IsMissing(x)) used.push_back(x);
    if (used.empty()) return NoValueMarker;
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

}  // namespace quor
