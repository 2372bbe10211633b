#include <gtest/gtest.h>

#include <cmath>

#include "modelling/hankelfilter.h"

namespace quor {
namespace {

double Apply(const arofdoubleM& weights, const arofdoubleM& grid, auto&& f) {
    double s = 0.0;
    for (size_t k = 0; k < grid.size(); ++k) s += weights[k] * f(grid[k]);
    return s;
}

TEST(HankelFilter, GridIsLogarithmicWithBothEnds) {
    arofdoubleM grid;
    ararofdoubleM weights;
    DesignHankelFilter(0, 180, 180, 1e-12L, 50000.0L, {}, grid, weights);
    ASSERT_EQ(grid.size(), 180u);
    EXPECT_NEAR(grid.front(), 1e-12, 1e-12 * 1e-14);
    EXPECT_NEAR(grid.back(), 50000.0, 50000.0 * 1e-14);
    const double step = std::log(5e16) / 179;
    EXPECT_NEAR(step, 0.2148, 1e-4);
    for (size_t k = 1; k < grid.size(); ++k) EXPECT_NEAR(std::log(grid[k] / grid[k - 1]), step, 1e-12);
    // An empty target list gives no rows, but the pseudo-inverse is built.
    EXPECT_TRUE(weights.empty());
    EXPECT_EQ(CachedFilterOrder(0), 180);
}

// The designed weights reproduce the exact transforms of the test kernels (the quantity they
// are fitted to) and, for the grid the VES engine uses, the transform of a kernel outside the
// test family: integral of exp(-a lambda) J0(lambda r) = 1 / sqrt(r^2 + a^2).
TEST(HankelFilter, J0WeightsReproduceKnownTransforms) {
    const arofdoubleM targets{0.5, 2.0, 10.0, 75.0, 400.0, 1500.0};
    arofdoubleM grid;
    ararofdoubleM w;
    DesignHankelFilter(0, 90, 90, 1e-8L, 1000.0L, targets, grid, w);
    ASSERT_EQ(w.size(), targets.size());
    for (size_t m = 0; m < targets.size(); ++m) {
        ASSERT_EQ(w[m].size(), 90u);
        const double r = targets[m];
        for (int j : {20, 40, 55, 70}) {
            const double p = grid[j];
            const double expected = static_cast<double>(J0TestTransform(r, p));
            const double got = Apply(w[m], grid, [&](double l) { return double(J0TestFunction(l, p)); });
            EXPECT_NEAR(got, expected, 1e-6 * p) << "r=" << r << " p=" << p;
        }
        for (double a : {0.5 * r, 2.0 * r, 10.0 * r}) {
            const double expected = 1.0 / std::sqrt(r * r + a * a);
            const double got = Apply(w[m], grid, [&](double l) { return std::exp(-a * l); });
            EXPECT_NEAR(got, expected, 1e-4 * expected) << "r=" << r << " a=" << a;
        }
    }
}

TEST(HankelFilter, J1WeightsReproduceTestTransforms) {
    const arofdoubleM targets{1.0, 30.0, 800.0};
    arofdoubleM grid;
    ararofdoubleM w;
    DesignHankelFilter(1, 120, 120, 1e-12L, 50000.0L, targets, grid, w);
    for (size_t m = 0; m < targets.size(); ++m)
        for (int j : {50, 70, 90}) {
            const double p = grid[j];
            const double expected = static_cast<double>(J1TestTransform(targets[m], p));
            const double got = Apply(w[m], grid, [&](double l) { return double(J1TestFunction(l, p)); });
            EXPECT_NEAR(got, expected, 1e-6 * std::max(1.0, targets[m] * p * p)) << targets[m] << " " << p;
        }
}

TEST(HankelFilter, CacheKeepsOnePseudoInversePerKindAndOrder) {
    arofdoubleM grid, grid2;
    ararofdoubleM w1, w2;
    DesignHankelFilter(0, 64, 64, 1e-6L, 100.0L, {3.0}, grid, w1);
    const long builds = FilterCacheBuilds();
    // Same order, another grid: the cached matrix is reused as it is.
    DesignHankelFilter(0, 64, 64, 1e-5L, 200.0L, {3.0}, grid2, w2);
    EXPECT_EQ(FilterCacheBuilds(), builds);
    // The other kind has its own cache; another order rebuilds.
    DesignHankelFilter(1, 64, 64, 1e-6L, 100.0L, {3.0}, grid, w2);
    EXPECT_EQ(FilterCacheBuilds(), builds + 1);
    DesignHankelFilter(0, 65, 65, 1e-6L, 100.0L, {3.0}, grid, w2);
    EXPECT_EQ(FilterCacheBuilds(), builds + 2);
    EXPECT_EQ(CachedFilterOrder(0), 65);
    EXPECT_EQ(CachedFilterOrder(1), 64);
}

TEST(HankelFilter, UnknownKindGivesZeroWeightsAndUnequalCountsAreRejected) {
    arofdoubleM grid;
    ararofdoubleM w;
    DesignHankelFilter(2, 30, 30, 1e-3L, 10.0L, {1.0, 2.0}, grid, w);
    ASSERT_EQ(w.size(), 2u);
    for (const auto& row : w) {
        ASSERT_EQ(row.size(), 30u);
        for (double v : row) EXPECT_EQ(v, 0.0);
    }
    EXPECT_THROW(DesignHankelFilter(0, 30, 20, 1e-3L, 10.0L, {1.0}, grid, w), std::invalid_argument);
}

TEST(HankelFilter, PseudoInverseOfAWellConditionedMatrixIsItsInverse) {
    ExtendedMatrix a;
    a.order = 3;
    a.values = {4, 1, 0, 1, 3, 1, 0, 1, 2};
    ExtendedMatrix inv;
    PseudoInverseSvd(a, inv);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            long double s = 0;
            for (int k = 0; k < 3; ++k) s += a.at(i, k) * inv.at(k, j);
            EXPECT_NEAR(double(s), i == j ? 1.0 : 0.0, 1e-14);
        }
    // A singular matrix: the null direction is dropped (A A+ A = A).
    a.values = {1, 2, 0, 2, 4, 0, 0, 0, 3};
    PseudoInverseSvd(a, inv);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            long double s = 0;
            for (int k = 0; k < 3; ++k)
                for (int l = 0; l < 3; ++l) s += a.at(i, k) * inv.at(k, l) * a.at(l, j);
            EXPECT_NEAR(double(s), double(a.at(i, j)), 1e-13);
        }
}

}  // namespace
}  // namespace quor
