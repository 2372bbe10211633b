/*
 * Tests the singular value decomposition, its pseudo-inverse, the Jacobi eigen-solver,
 * covariance-to-correlation conversion and the outlier-discarding mean from linalg.h. The
 * decompositions are judged by orthonormality and reconstruction, and singular values and
 * eigenvalues are sorted before comparison, so no test depends on the order or signs the routines
 * choose. Convergence failure in the Jacobi routine is observed through the messages collected by
 * a ScopedHeadlessHost. RobustMean is checked on small hand-made cases and, bit for bit, against a
 * plain reference loop over sixty generated sets.
 */
#include "core/numerics/linalg.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <cstring>
#include <functional>
#include <random>
#include <gtest/gtest.h>

#include "core/settings/headless_host.h"

namespace quor {
namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
// The text must match the reported message exactly, character for character.
const char* const kJacobiMessage = "pause in routine JACOBI 50 iterations should not happen";

// Checks that U (m x n) and V (n x n) have orthonormal columns and U diag(w) V^T = a.
void expectDecomposition(const ararofdoubleM& a, const ararofdoubleM& u, const arofdoubleM& w, const ararofdoubleM& v) {
    // Reads a[0], so a must have at least one row; n is taken from that first row.
    const size_t m = a.size(), n = a[0].size();
    ASSERT_EQ(u.size(), m);
    ASSERT_EQ(w.size(), n);
    ASSERT_EQ(v.size(), n);
    // Builds U^T U and V^T V. Since U is m x n, only its n columns are required to be orthonormal,
    // not its rows.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            double uu = 0, vv = 0;
            for (size_t k = 0; k < m; ++k) uu += u[k][i] * u[k][j];
            for (size_t k = 0; k < n; ++k) vv += v[k][i] * v[k][j];
            EXPECT_NEAR(uu, i == j ? 1.0 : 0.0, 1e-13) << "U columns " << i << " " << j;
            EXPECT_NEAR(vv, i == j ? 1.0 : 0.0, 1e-13) << "V columns " << i << " " << j;
        }
    for (size_t i = 0; i < m; ++i)
        for (size_t j = 0; j < n; ++j) {
            double sum = 0;
            // v[j][k] is the (k, j) entry of V^T, so this sums U diag(w) V^T.
            for (size_t k = 0; k < n; ++k) sum += u[i][k] * w[k] * v[j][k];
            EXPECT_NEAR(sum, a[i][j], 1e-12) << i << " " << j;
        }
    // Every singular value must be nonnegative; no order is required.
    for (double x : w) EXPECT_GE(x, 0.0);
}

TEST(SingularValueDecomposition, ReconstructsATallMatrix) {
    const ararofdoubleM a{{2, -1, 0}, {4, 3, -2}, {1, 0, 5}, {-3, 2, 1}};
    // The decomposition works in place: u starts as a copy of a and is overwritten with U, while w
    // and v are filled by the call.
    ararofdoubleM u = a;
    arofdoubleM w;
    ararofdoubleM v;
    SingularValueDecomposition(u, w, v);
    expectDecomposition(a, u, w, v);
    // Reference singular values (computed independently to 25 digits).
    arofdoubleM sorted = w;
    // Sorted in descending order because nothing in the test relies on the order in which w comes
    // back.
    std::sort(sorted.rbegin(), sorted.rend());
    EXPECT_NEAR(sorted[0], 6.113044812272602803, 1e-13);
    EXPECT_NEAR(sorted[1], 4.898979485566356196, 1e-13);  // sqrt(24)
    EXPECT_NEAR(sorted[2], 3.553967237207880951, 1e-13);
}

TEST(SingularValueDecomposition, RankDeficientAndZeroMatrices) {
    // Two equal columns: one singular value is 0 and the decomposition still holds.
    const ararofdoubleM a{{1, 1, 2}, {3, 3, -1}, {0, 0, 4}};
    ararofdoubleM u = a;
    arofdoubleM w;
    ararofdoubleM v;
    SingularValueDecomposition(u, w, v);
    // Only the reconstruction is checked for this matrix, not the orthonormality of U and V.
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j) {
            double sum = 0;
            for (size_t k = 0; k < 3; ++k) sum += u[i][k] * w[k] * v[j][k];
            EXPECT_NEAR(sum, a[i][j], 1e-12);
        }
    EXPECT_NEAR(*std::min_element(w.begin(), w.end()), 0.0, 1e-14);

    // The zero matrix: every Householder quantity is zero, U and V come out as the identity.
    ararofdoubleM z(3, arofdoubleM(3, 0.0));
    SingularValueDecomposition(z, w, v);
    EXPECT_EQ(w, (arofdoubleM{0, 0, 0}));
    // These comparisons are exact: no rotation touches the zero matrix.
    EXPECT_EQ(z, (ararofdoubleM{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
    EXPECT_EQ(v, (ararofdoubleM{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
}

TEST(SingularValueDecomposition, BadShapesAreRejected) {
    arofdoubleM w;
    ararofdoubleM v;
    ararofdoubleM wide{{1, 2, 3}, {4, 5, 6}};
    // A matrix with fewer rows than columns is rejected with std::out_of_range, and so is a ragged
    // one.
    EXPECT_THROW(SingularValueDecomposition(wide, w, v), std::out_of_range);
    ararofdoubleM ragged{{1, 2}, {3}};
    EXPECT_THROW(SingularValueDecomposition(ragged, w, v), std::out_of_range);
    ararofdoubleM empty;
    // An empty matrix is no error and leaves both outputs empty.
    SingularValueDecomposition(empty, w, v);
    EXPECT_TRUE(w.empty() && v.empty());
    // Non-finite entries end after the sweep limit without a crash.
    ararofdoubleM bad{{NaN, 1}, {1, 2}};
    // Only the size of w is checked; its values are left unspecified.
    SingularValueDecomposition(bad, w, v);
    EXPECT_EQ(w.size(), 2u);
}

TEST(SvdInverse, ClampsSmallSingularValues) {
    // The singular value 1e-12 is raised to a floor of 1e-8 (the largest singular value here is
    // 1), so the inverse entry is 1e8 rather than 1e12.
    const ararofdoubleM inv = SvdInverse({{1, 0}, {0, 1e-12}});
    EXPECT_NEAR(inv[0][0], 1.0, 1e-15);
    EXPECT_NEAR(inv[1][1], 1e8, 1e-7);
    EXPECT_EQ(inv[0][1], 0.0);
    EXPECT_EQ(inv[1][0], 0.0);
    EXPECT_EQ(SvdInverse({{4}}), (ararofdoubleM{{0.25}}));
}

TEST(SvdInverse, InvertsARegularMatrixAndLeavesItsArgument) {
    const ararofdoubleM a{{4, 1, -2}, {1, 2, 0}, {-2, 0, 3}};
    const ararofdoubleM copy = a;
    // The argument comes back unchanged, so SvdInverse decomposes its own copy.
    const ararofdoubleM inv = SvdInverse(a);
    EXPECT_EQ(a, copy);
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j) {
            double sum = 0;
            // A * inv must be the identity within 1e-14 in every entry.
            for (size_t k = 0; k < 3; ++k) sum += a[i][k] * inv[k][j];
            EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-14);
        }
    // The zero matrix has a zero floor: the result is not finite, and nothing fails.
    const ararofdoubleM zero = SvdInverse({{0, 0}, {0, 0}});
    EXPECT_FALSE(std::isfinite(zero[0][0]));
    // A 1 x 2 matrix is wider than tall and is rejected, the same shape rule as the decomposition.
    EXPECT_THROW(SvdInverse({{1, 2}}), std::out_of_range);
}

TEST(JacobiEigen, DiagonalMatrixConvergesAtOnce) {
    // Keeps the host in place for the test, so messages the solver reports land in h->messages.
    ScopedHeadlessHost h;
    ararofdoubleM a{{3, 0, 0}, {0, -1, 0}, {0, 0, 2}};
    arofdoubleM d;
    ararofdoubleM v;
    // Starting at -1 shows that the call overwrites the count rather than adding to it.
    int rotations = -1;
    JacobiEigen(a, d, v, rotations);
    EXPECT_EQ(rotations, 0);
    // The eigenvalues come back in diagonal order, not sorted, and V is the exact identity.
    EXPECT_EQ(d, (arofdoubleM{3, -1, 2}));
    EXPECT_EQ(v, (ararofdoubleM{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
    EXPECT_TRUE(h->messages.empty());
}

TEST(JacobiEigen, TwoByTwoTakesOneRotation) {
    ararofdoubleM a{{2, 1}, {1, 2}};
    arofdoubleM d;
    ararofdoubleM v;
    int rotations = 0;
    JacobiEigen(a, d, v, rotations);
    // The eigenvalues of [[2,1],[1,2]] are 1 and 3, returned in that order after a single
    // rotation.
    EXPECT_EQ(rotations, 1);
    EXPECT_DOUBLE_EQ(d[0], 1.0);
    EXPECT_DOUBLE_EQ(d[1], 3.0);
    // The routine works on the entries above the diagonal, so a is not reusable after the call,
    // while the lower triangle keeps its input.
    EXPECT_EQ(a[0][1], 0.0);  // above the diagonal: destroyed
    EXPECT_EQ(a[1][0], 1.0);  // below: untouched
    EXPECT_NEAR(std::fabs(v[0][1]), std::sqrt(0.5), 1e-15);
    // Column 1 of v is the eigenvector for d[1] = 3, and both its entries have the same sign.
    EXPECT_NEAR(v[0][1], v[1][1], 1e-15);  // eigenvector of 3 is (1, 1) / sqrt 2
}

TEST(JacobiEigen, FourByFourEigenpairs) {
    const ararofdoubleM a{{4, 1, -2, 2}, {1, 2, 0, 1}, {-2, 0, 3, -2}, {2, 1, -2, -1}};
    ararofdoubleM work = a;
    arofdoubleM d;
    ararofdoubleM v;
    // EigenSystem destroys work, so each pair is checked as A v_k = d_k v_k against the untouched
    // copy a.
    EigenSystem(work, d, v);
    for (size_t k = 0; k < 4; ++k)
        for (size_t i = 0; i < 4; ++i) {
            double av = 0;
            for (size_t j = 0; j < 4; ++j) av += a[i][j] * v[j][k];
            EXPECT_NEAR(av, d[k] * v[i][k], 1e-12);
        }
    arofdoubleM sorted = d;
    std::sort(sorted.begin(), sorted.end());
    // The reference eigenvalues are in ascending order, matching the sort above.
    const double reference[] = {-2.197516977439424813, 1.084364463773216989, 2.268531406431242036, 6.844621107234965788};
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(sorted[k], reference[k], 1e-13);
}

TEST(JacobiEigen, NonConvergenceIsReportedAndTheLastIterateKept) {
    ScopedHeadlessHost h;
    // With a NaN off the diagonal the solver never converges. It reports the message once and
    // keeps the last iterate: the diagonal 1 and 5, with a rotation count of 0.
    ararofdoubleM a{{1, NaN}, {NaN, 5}};
    arofdoubleM d;
    ararofdoubleM v;
    int rotations = 0;
    JacobiEigen(a, d, v, rotations);
    ASSERT_EQ(h->messages.size(), 1u);
    EXPECT_EQ(h->messages[0], kJacobiMessage);
    EXPECT_EQ(d, (arofdoubleM{1, 5}));
    EXPECT_EQ(rotations, 0);
}

TEST(JacobiEigen, OrderLimitAndShapes) {
    // Order 102 is rejected while order 101 is accepted, so 101 is the largest order.
    ararofdoubleM big(102, arofdoubleM(102, 0.0));
    arofdoubleM d;
    ararofdoubleM v;
    int rotations = 0;
    EXPECT_THROW(JacobiEigen(big, d, v, rotations), std::out_of_range);
    ararofdoubleM largest(101, arofdoubleM(101, 0.0));
    for (size_t i = 0; i < 101; ++i) largest[i][i] = static_cast<double>(i);
    // One nonzero off-diagonal pair forces at least one rotation at the full order.
    largest[0][100] = largest[100][0] = 1.0;
    JacobiEigen(largest, d, v, rotations);
    EXPECT_EQ(d.size(), 101u);
    ararofdoubleM ragged{{1, 2}, {2}};
    EXPECT_THROW(JacobiEigen(ragged, d, v, rotations), std::out_of_range);
    ararofdoubleM empty;
    JacobiEigen(empty, d, v, rotations);
    // An empty matrix is no error and yields an empty d.
    EXPECT_TRUE(d.empty());
}

TEST(CovarianceToCorrelation, ZeroVarianceGivesZero) {
    // A zero variance makes that variable's off-diagonal entries 0, while its diagonal entry stays
    // 1.
    EXPECT_EQ(CovarianceToCorrelation({{4, 2}, {2, 0}}), (ararofdoubleM{{1, 0}, {0, 1}}));
    const ararofdoubleM c = CovarianceToCorrelation({{4, 2, -3}, {2, 9, 0}, {-3, 0, 1}});
    // 2 / sqrt(4 * 9) = 2/6.
    EXPECT_DOUBLE_EQ(c[0][1], 2.0 / 6.0);
    // -3 / sqrt(4 * 1) = -1.5, which is kept even though it lies outside [-1, 1].
    EXPECT_DOUBLE_EQ(c[0][2], -1.5);  // no clamping to [-1, 1]
    EXPECT_EQ(c[1][2], 0.0);
    EXPECT_EQ(c[2][2], 1.0);
}

TEST(RobustMean, DiscardsTheFarthestOneAtATime) {
    struct Case {
        arofdoubleM values;
        double expected;
    };
    // Trace for {-1, 10, 11, 12}: the mean 8 drops -1; the mean 11 ties 10 and 12 and drops the
    // first, 10; the mean 11.5 ties 11 and 12 and drops 11, leaving 12.
    const Case cases[] = {
        {{1, 2, 3, 100}, 3},  // 100, then 1, then 2 go; ties go in array order
        {{5}, 5},
        {{NoValueMarker}, NoValueMarker},
        {{}, NoValueMarker},
        {{7, 7, 7}, 7},
        {{4, NoValueMarker, 4, NaN, 4}, 4},
        {{-1, 10, 11, 12}, 12},
        {{3, 1}, 1},  // equally far from 2: the first (3) goes
    };
    // An exact double comparison: each expected value is reachable without rounding.
    for (const auto& c : cases) EXPECT_EQ(RobustMean(c.values), c.expected);
}

// The discard loop written out plainly: the mean of what is left in input order, the first of
// the farthest elements discarded.
double PlainRobustMean(const arofdoubleM& values) {
    // Missing entries, the marker or NaN as IsMissing judges them, are removed before any mean is
    // taken.
    arofdoubleM used;
    for (double x : values)
        if (!IsMissing(x)) used.push_back(x);
    if (used.empty()) return NoValueMarker;
    while (true) {
        double sum = 0.0;
        for (double x : used) sum += x;
        // The sum is redone from scratch in input order on every pass; the bit-for-bit comparison
        // below depends on this order of additions.
        const double mean = sum / static_cast<double>(used.size());
        if (used.size() <= 1) return mean;
        size_t farthest = 0;
        // Starting below any distance, together with the strict >, makes the first of several
        // equally far elements the one discarded.
        double distance = -1.0;
        for (size_t i = 0; i < used.size(); ++i)
            if (std::fabs(used[i] - mean) > distance) {
                distance = std::fabs(used[i] - mean);
                farthest = i;
            }
        // Stops once every element equals the mean, and also when the distance is NaN, since the
        // comparison is then false.
        if (!(distance > 0.0)) return mean;
        // erase keeps the remaining elements in input order, which the next sum relies on.
        used.erase(used.begin() + static_cast<std::ptrdiff_t>(farthest));
    }
}

TEST(RobustMean, LargeSetsGiveThePlainLoopsResultBitForBit) {
    // A fixed seed makes every generated set the same on each run.
    std::mt19937_64 rng(20261213);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> small(-3, 3);
    // Kinds of sets where the order of discards is easy to get wrong: ties between the two ends,
    // runs of equal values whose mean is not exactly representable, a huge offset that puts many
    // values within one rounding of each other's distance, outliers far beyond the rest.
    const std::vector<std::function<double(size_t, size_t)>> kinds = {
        [&](size_t, size_t) { return unit(rng); },
        [&](size_t, size_t) { return static_cast<double>(small(rng)); },
        [&](size_t, size_t) { return 0.1; },
        [&](size_t i, size_t n) { return static_cast<double>(i % 2 == 0 ? i : n - i); },
        [&](size_t, size_t) { return 1e16 + small(rng); },
        [&](size_t, size_t) { return 1e16 + unit(rng) * 8.0; },
        [&](size_t i, size_t) { return i % 97 == 5 ? 1e300 : (i % 89 == 3 ? -1e290 : unit(rng)); },
        [&](size_t, size_t) { return std::log(unit(rng)) * 1e-3 + (unit(rng) < 0.01 ? 50.0 : 0.0); },
        [&](size_t i, size_t) { return i % 13 == 0 ? NoValueMarker : std::ldexp(unit(rng), -1060); },
        [&](size_t, size_t) { return std::round(unit(rng) * 4.0) * 0.1; },
    };
    int compared = 0;
    // Ten kinds by six sizes, 32 up to 3001, give the sixty comparisons counted below.
    for (size_t k = 0; k < kinds.size(); ++k)
        for (size_t n : {32u, 33u, 100u, 257u, 1000u, 3001u}) {
            arofdoubleM values(n);
            // The generators share one engine, so each set depends on how many values were drawn
            // before it.
            for (size_t i = 0; i < n; ++i) values[i] = kinds[k](i, n);
            const double expected = PlainRobustMean(values), got = RobustMean(values);
            // memcmp compares the bits, so -0.0 and 0.0 differ and two NaNs with the same bits
            // match, neither of which EXPECT_EQ on doubles would do.
            EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0)
                << "kind " << k << " n " << n << ": " << expected << " vs " << got;
            ++compared;
        }
    // Shows that every kind and size was actually compared.
    EXPECT_EQ(compared, 60);
}

}  // namespace
}  // namespace quor
