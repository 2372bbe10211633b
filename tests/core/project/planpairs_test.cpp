#include "core/project/planpairs.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "core/numerics/arrays.h"
#include "core/project/linegeometry.h"

namespace quor {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Every pair in index order; a later pair replaces the found one only when strictly farther.
std::optional<std::pair<size_t, size_t>> farthestByEveryPair(const std::vector<double>& x, const std::vector<double>& y) {
    double best = 0.0;
    size_t a = 0, b = 0;
    const auto quarter = [](double v) { return std::ldexp(v, -2); };
    for (size_t i = 0; i < x.size(); ++i)
        for (size_t j = i + 1; j < x.size(); ++j) {
            if (!HasPlanLocation(x[i], y[i]) || !HasPlanLocation(x[j], y[j])) continue;
            const double d = std::hypot(quarter(x[j]) - quarter(x[i]), quarter(y[j]) - quarter(y[i]));
            if (d > best) best = d, a = i, b = j;
        }
    if (!(best > 0.0)) return std::nullopt;
    return std::pair{a, b};
}

bool sharedByEveryPair(const std::vector<double>& x, const std::vector<double>& y) {
    for (size_t i = 0; i < x.size(); ++i)
        for (size_t j = i + 1; j < x.size(); ++j) {
            const bool li = HasPlanLocation(x[i], y[i]);
            const bool lj = HasPlanLocation(x[j], y[j]);
            if (li != lj) continue;
            if (!li || (std::fabs(x[i] - x[j]) <= 1e-7 && std::fabs(y[i] - y[j]) <= 1e-7)) return true;
        }
    return false;
}

// Places told apart one station after the other: a station within 1e-7 (strictly) in X and Y of
// a place found before is at that place.
bool closerByDistinctPlaces(const std::vector<double>& x, const std::vector<double>& y) {
    std::vector<std::pair<double, double>> places;
    for (size_t i = 0; i < x.size(); ++i) {
        bool found = false;
        for (const auto& [px, py] : places)
            if (std::fabs(px - x[i]) < 1e-7 && std::fabs(py - y[i]) < 1e-7) found = true;
        if (!found) places.push_back({x[i], y[i]});
    }
    return places.size() != x.size();
}

std::string describe(const std::vector<double>& x, const std::vector<double>& y) {
    std::string out;
    char buf[80];
    for (size_t i = 0; i < x.size(); ++i) {
        std::snprintf(buf, sizeof buf, "(%.17g, %.17g) ", x[i], y[i]);
        out += buf;
    }
    return out;
}

std::string pairText(const std::optional<std::pair<size_t, size_t>>& p) {
    return p ? std::to_string(p->first) + "-" + std::to_string(p->second) : "none";
}

TEST(FarthestPlanPair, ChosenCases) {
    const double M = NoValueMarker;
    struct Case {
        const char* name;
        std::vector<double> x, y;
        std::optional<std::pair<size_t, size_t>> expected;
    };
    const std::vector<Case> cases = {
        {"no point", {}, {}, std::nullopt},
        {"one point", {1}, {2}, std::nullopt},
        {"all at one place", {3, 3, 3}, {1, 1, 1}, std::nullopt},
        {"along X", {0, 10, 5, 25}, {0, 0, 0, 0}, std::pair<size_t, size_t>{0, 3}},
        // The four corners of a square: both diagonals are as long; the first is kept.
        {"square", {0, 1, 1, 0}, {0, 0, 1, 1}, std::pair<size_t, size_t>{0, 2}},
        // A later copy of an end does not replace the pair of the first copy.
        {"repeated end", {0, 10, 10, 0}, {0, 0, 0, 0}, std::pair<size_t, size_t>{0, 1}},
        // An earlier copy of the far end makes the pair.
        {"copy before", {10, 0, 10}, {0, 0, 0}, std::pair<size_t, size_t>{0, 1}},
        {"missing coordinates", {M, 0, kNaN, 7, 3}, {0, 0, 1, M, 4}, std::pair<size_t, size_t>{1, 4}},
        {"only one located", {M, 0, kNaN}, {1, 0, 1}, std::nullopt},
        // Coordinates near the largest double: scaled by a quarter the distances stay finite and
        // different.
        {"huge", {-DBL_MAX, 0, DBL_MAX}, {0, 0, DBL_MAX}, std::pair<size_t, size_t>{0, 2}},
        // An infinite coordinate is infinitely far from any other kind of point.
        {"infinite", {0, 5, kInf, 9}, {0, 0, 0, 9}, std::pair<size_t, size_t>{0, 2}},
        {"two infinities alike", {kInf, kInf}, {1, 2}, std::nullopt},
        {"infinities unlike", {kInf, kInf, -kInf}, {1, 2, 1}, std::pair<size_t, size_t>{0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pairText(FarthestPlanPair(c.x, c.y)), pairText(c.expected));
        EXPECT_EQ(pairText(farthestByEveryPair(c.x, c.y)), pairText(c.expected));
    }
}

// Point sets made to hold many equal and nearly equal distances: small grids (with copies of
// points), points on one line, regular polygons (whose diameters round alike or apart), large
// coordinates with small offsets (whose differences round), subnormal and huge coordinates, and
// missing or infinite coordinates among them.
struct PointSets {
    std::mt19937 rng{20261216};

    double pick(std::initializer_list<double> values) {
        std::uniform_int_distribution<size_t> d(0, values.size() - 1);
        return *(values.begin() + d(rng));
    }
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    void make(int n, std::vector<double>& x, std::vector<double>& y) {
        x.assign(static_cast<size_t>(n), 0.0);
        y.assign(static_cast<size_t>(n), 0.0);
        const int kind = uniform(0, 6);
        const double base = pick({0.0, 1e6, 6.5e6, -3.25e5});
        const double step = pick({1.0, 0.5, 0.1, 1e-9, 25.0});
        const int span = uniform(1, 6);
        const double angle = uniform(0, 11) * 0.5235987755982988;
        for (size_t i = 0; i < x.size(); ++i) {
            switch (kind) {
                case 0:  // a small grid
                    x[i] = base + step * uniform(-span, span);
                    y[i] = base + step * uniform(-span, span);
                    break;
                case 1: {  // one line, sloped or not
                    const double t = step * uniform(-3 * span, 3 * span);
                    x[i] = base + t * std::cos(angle);
                    y[i] = t * std::sin(angle);
                    break;
                }
                case 2: {  // a regular polygon
                    const int corners = 2 * uniform(2, 12);
                    const double a = 6.283185307179586 * uniform(0, corners - 1) / corners;
                    x[i] = base + 1000.0 * std::cos(a);
                    y[i] = base + 1000.0 * std::sin(a);
                    break;
                }
                case 3:  // large coordinates with offsets of a few units of their last place
                    x[i] = base + 4096.0 + std::ldexp(uniform(-4, 4), -40);
                    y[i] = 4096.0 * uniform(0, 1) + std::ldexp(uniform(-4, 4), -40);
                    break;
                case 4:  // subnormal coordinates
                    x[i] = uniform(-3, 3) * DBL_TRUE_MIN * pick({1.0, 3.0, 4.0});
                    y[i] = uniform(-3, 3) * DBL_TRUE_MIN;
                    break;
                case 5:  // huge coordinates
                    x[i] = pick({-DBL_MAX, DBL_MAX, 0.0, DBL_MAX / 2, -DBL_MAX / 3});
                    y[i] = pick({-DBL_MAX, DBL_MAX, 0.0, 1.0});
                    break;
                default:  // anything of the above side by side
                    x[i] = pick({0.0, 1.0, -1.0, 1e6, 1e6 + 0.5, DBL_MAX, 5e-324, 2.0, 3.0});
                    y[i] = pick({0.0, 1.0, -1.0, 1e6, 1e6 + 0.5, DBL_MAX, 5e-324, 2.0, 3.0});
            }
            // Some points without a location, a few with an infinite coordinate, and -0.
            const int odd = uniform(0, 99);
            if (odd < 8) x[i] = NoValueMarker;
            else if (odd < 12) y[i] = kNaN;
            else if (odd < 13) x[i] = pick({kInf, -kInf});
            else if (odd < 14) y[i] = pick({kInf, -kInf});
            else if (odd < 16) x[i] = -0.0, y[i] = 0.0;
        }
    }
};

TEST(FarthestPlanPair, FindsThePairOfTheScanOfEveryPair) {
    PointSets sets;
    std::vector<double> x, y;
    for (int round = 0; round < 4000; ++round) {
        sets.make(sets.uniform(0, round % 10 == 0 ? 300 : 40), x, y);
        const auto found = FarthestPlanPair(x, y);
        const auto expected = farthestByEveryPair(x, y);
        ASSERT_EQ(pairText(found), pairText(expected)) << "set " << round << ": " << describe(x, y);
        ASSERT_EQ(PlanPositionShared(x, y), sharedByEveryPair(x, y)) << "set " << round << ": " << describe(x, y);
        ASSERT_EQ(TwoPointsCloserThan(x, y, 1e-7), closerByDistinctPlaces(x, y)) << "set " << round << ": " << describe(x, y);
    }
}

// Points close to one another by about the limit of 1e-7, whose differences in X and in Y round
// either side of it (some without a location, or with a NaN or infinite coordinate).
TEST(PlanPositionShared, AgreesWithTheScanOfEveryPairNearTheLimit) {
    PointSets sets;
    std::vector<double> x, y;
    for (int round = 0; round < 3000; ++round) {
        const size_t n = static_cast<size_t>(sets.uniform(0, 30));
        x.assign(n, 0.0), y.assign(n, 0.0);
        const double base = sets.pick({0.0, 1.0, 1e6, -52.5});
        for (size_t i = 0; i < n; ++i) {
            x[i] = base + sets.uniform(0, 3) * sets.pick({1e-7, 0.5e-7, 1.0000001e-7, 2e-7, 1.0});
            y[i] = base + sets.uniform(0, 3) * sets.pick({1e-7, 0.5e-7, 0.9999999e-7, 3e-7, 1.0});
            const int odd = sets.uniform(0, 99);
            if (odd < 3) x[i] = NoValueMarker, y[i] = NoValueMarker;
            else if (odd < 5) y[i] = kNaN;
            else if (odd < 6) x[i] = kInf;
        }
        ASSERT_EQ(PlanPositionShared(x, y), sharedByEveryPair(x, y)) << "set " << round << ": " << describe(x, y);
        ASSERT_EQ(TwoPointsCloserThan(x, y, 1e-7), closerByDistinctPlaces(x, y)) << "set " << round << ": " << describe(x, y);
    }
}

// Large sets of the shapes the open meets (every station on one line, or spread along a survey)
// and of a circle (every point on the outline), against the scan of every pair.
TEST(FarthestPlanPair, LargeSets) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-50.0, 50.0);
    for (int shape = 0; shape < 3; ++shape) {
        SCOPED_TRACE(shape);
        std::vector<double> x(1500), y(1500);
        for (size_t i = 0; i < x.size(); ++i) {
            const double t = 25.0 * static_cast<double>(i);
            if (shape == 0) x[i] = t, y[i] = 0.0;
            else if (shape == 1) x[i] = t + u(rng), y[i] = 0.02 * t + u(rng);
            else x[i] = 500.0 * std::cos(0.01 * t), y[i] = 500.0 * std::sin(0.01 * t);
        }
        EXPECT_EQ(pairText(FarthestPlanPair(x, y)), pairText(farthestByEveryPair(x, y)));
        EXPECT_EQ(PlanPositionShared(x, y), sharedByEveryPair(x, y));
        EXPECT_EQ(TwoPointsCloserThan(x, y, 1e-7), closerByDistinctPlaces(x, y));
    }
}

}  // namespace
}  // namespace quor
