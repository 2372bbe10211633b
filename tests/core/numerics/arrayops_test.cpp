/*
 * Exercises the array helpers shared across the numerics code: item insertion and deletion,
 * comparison, index selection, monotonic-run boundaries, summaries, extremes, logarithmic
 * transforms, linear and spline interpolation, smoothing and polynomial fitting. Several helpers
 * treat the no-value marker as missing data: the summaries and extremes skip it along with NaN,
 * while comparison, insertion of complex items and ExpArray use it as an ordinary number. The
 * extremes return fixed open limits, ±1e20, only when no element qualifies. Cases are table-driven
 * where several inputs share one rule, and each test stands alone with no shared state.
 */
#include "core/numerics/arrayops.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

namespace quor {
namespace {

// Short alias for the missing-value marker. InsertDoubleItem reads it as "duplicate", and the
// summary and extreme routines skip it.
constexpr double M = NoValueMarker;
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// The value is inserted before the index, which is clamped into [0, size]. The marker value
// instead copies the element at the index, or appends 0 past the end: for example, {1, 2, 3} at
// index 1 gives {1, 2, 2, 3}.
TEST(InsertItem, DoubleTable) {
    struct Case {
        arofdoubleM source;
        int index;
        double value;
        arofdoubleM expected;
    };
    const Case cases[] = {
        {{1, 2, 3}, 1, 9, {1, 9, 2, 3}},
        {{1, 2, 3}, 1, M, {1, 2, 2, 3}},   // the marker duplicates the element at the index
        {{1, 2, 3}, 10, 9, {1, 2, 3, 9}},  // beyond the end: appended
        {{1, 2, 3}, -4, 9, {9, 1, 2, 3}},  // negative: raised to 0
        {{1, 2, 3}, 3, M, {1, 2, 3, 0}},   // duplicating form at the end: a 0 is appended
        {{1, 2, 3}, 0, M, {1, 1, 2, 3}},
        {{}, 0, 5, {5}},
        {{}, 0, M, {0}},
    };
    for (const auto& c : cases) EXPECT_EQ(InsertDoubleItem(c.source, c.index, c.value), c.expected) << c.index;
}

// The int form treats 123456 as its duplicating value and nothing else. Unlike the double form,
// the int, bool and complex forms throw on a negative index rather than raising it to 0.
TEST(InsertItem, IntBoolComplex) {
    EXPECT_EQ(InsertIntItem({1, 2, 3}, 1, 9), (arofintM{1, 9, 2, 3}));
    EXPECT_EQ(InsertIntItem({1, 2, 3}, 1, 123456), (arofintM{1, 2, 2, 3}));
    EXPECT_EQ(InsertIntItem({1, 2, 3}, 7, 9), (arofintM{1, 2, 3, 9}));
    EXPECT_EQ(InsertIntItem({1, 2, 3}, 7, 123456), (arofintM{1, 2, 3, 0}));
    EXPECT_EQ(InsertIntItem({1, 2, 3}, 1, 123456789), (arofintM{1, 123456789, 2, 3}));  // only 123456 duplicates
    EXPECT_EQ(InsertBoolItem({true, false}, 1, true), (arofboolM{true, true, false}));
    EXPECT_EQ(InsertBoolItem({true, false}, 5, true), (arofboolM{true, false, true}));
    EXPECT_EQ(InsertComplexItem({{1, 2}}, 0, {3, 4}), (arofcomplexM{{3, 4}, {1, 2}}));
    EXPECT_EQ(InsertComplexItem({{1, 2}}, 0, {M, M}), (arofcomplexM{{M, M}, {1, 2}}));  // no marker rule here
    EXPECT_THROW(InsertIntItem({1}, -1, 5), std::out_of_range);
    EXPECT_THROW(InsertBoolItem({true}, -1, false), std::out_of_range);
    EXPECT_THROW(InsertComplexItem({}, -1, {}), std::out_of_range);
}

// An index past the end removes the last element, as in {1, 2, 3} at 7 giving {1, 2}. An empty
// array or a negative index throws out_of_range.
TEST(DeleteItem, ClampsToLastAndRejectsEmpty) {
    EXPECT_EQ(DeleteIntItem({1, 2, 3}, 7), (arofintM{1, 2}));
    EXPECT_EQ(DeleteIntItem({1, 2, 3}, 0), (arofintM{2, 3}));
    EXPECT_EQ(DeleteDoubleItem({1, 2, 3}, 1), (arofdoubleM{1, 3}));
    EXPECT_EQ(DeleteDoubleItem({4}, 0), arofdoubleM{});
    EXPECT_EQ(DeleteBoolItem({true, false, true}, 1), (arofboolM{true, true}));
    EXPECT_EQ(DeleteComplexItem({{1, 1}, {2, 2}}, 5), (arofcomplexM{{1, 1}}));
    EXPECT_THROW(DeleteDoubleItem({}, 0), std::out_of_range);
    EXPECT_THROW(DeleteIntItem({}, 0), std::out_of_range);
    EXPECT_THROW(DeleteDoubleItem({1, 2}, -1), std::out_of_range);
    EXPECT_THROW(DeleteComplexItem({{1, 1}}, -3), std::out_of_range);
}

// A NaN on either side matches any value at that position. The marker and every other value must
// match exactly, so 0.1 + 0.2 differs from 0.3 and arrays of different lengths never match.
TEST(SameDoubleArrays, NaNCountsEqualMarkerComparesAsNumber) {
    EXPECT_TRUE(SameDoubleArrays({1, M, 3}, {1, M, 3}));
    EXPECT_TRUE(SameDoubleArrays({1, NaN}, {1, 7}));
    EXPECT_TRUE(SameDoubleArrays({}, {}));
    EXPECT_FALSE(SameDoubleArrays({1, M}, {1, 2}));
    EXPECT_FALSE(SameDoubleArrays({1, 2}, {1, 2, 3}));
    EXPECT_FALSE(SameDoubleArrays({0.1 + 0.2}, {0.3}));
}

// Indices outside [0, size) are skipped and repeats are kept. Picks are appended after what the
// target already holds, so 5 stays first and indices 2, 0, 2 add 30, 10, 30.
TEST(SelectByIndices, AppendsInIndexOrderSkippingOutside) {
    arofdoubleM target{5};
    SelectByIndices({10, 20, 30}, {2, -1, 0, 3, 2}, target);
    EXPECT_EQ(target, (arofdoubleM{5, 30, 10, 30}));
}

// The result holds index 0, each turning index, then the last index. For {1, 2, 3, 2, 1, 5} the
// rise ends at 2, the fall at 4 and the final rise at 5. Equal neighbours count as falling, and an
// empty array yields {0, -1}.
TEST(FindMonotonicRuns, Table) {
    struct Case {
        arofdoubleM values;
        arofintM expected;
    };
    const Case cases[] = {
        {{1, 2, 3, 2, 1, 5}, {0, 2, 4, 5}},
        {{7}, {0, 0}},
        {{}, {0, -1}},
        {{3, 3, 3}, {0, 2}},     // equal neighbours are falling steps
        {{1, 1, 2}, {0, 1, 2}},  // falling (equal) then rising
        {{3, 2, 1, 2}, {0, 2, 3}},
        {{1, 2}, {0, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindMonotonicRuns(c.values), c.expected);
        // The count equals the length of the boundary list, so it gives 2 even for an empty array.
        EXPECT_EQ(CountMonotonicRuns(c.values), c.expected.size());
    }
}

// The marker and NaN are skipped, giving a count of 2 and a sum of 6. A mean over no remaining
// values returns the marker itself, not 0 or NaN.
TEST(Summaries, CountSumMean) {
    EXPECT_EQ(CountValues({2, M, 4, NaN}), 2);
    EXPECT_EQ(SumValues({2, M, 4, NaN}), 6.0);
    EXPECT_EQ(SumValues({M}), 0.0);
    EXPECT_EQ(MeanValue({M, M}), M);
    EXPECT_EQ(MeanValue({}), M);
    EXPECT_EQ(MeanValue({2, M, 4}), 3.0);
}

// Mode 0 considers every value, mode 1 only values above 0, and mode 2 only values below 0, where
// the "max" is the most negative value (-5) and the "min" the one nearest zero (-2). With nothing
// qualifying, mode 0 gives -1e20/1e20, mode 1 gives -1e20 for both and mode 2 gives 1e20 for both.
// Any other mode gives 0.
TEST(Extremes, RowTable) {
    struct Case {
        arofdoubleM values;
        int mode;
        double max, min;
    };
    const Case cases[] = {
        {{-5, -2, 3}, 0, 3, -5},
        {{-5, -2, 3}, 1, 3, 3},
        {{-5, -2, 3}, 2, -5, -2},
        {{-1, -2}, 1, -1e20, -1e20},
        {{1, 2}, 2, 1e20, 1e20},
        {{}, 0, -1e20, 1e20},
        {{}, 1, -1e20, -1e20},
        {{}, 2, 1e20, 1e20},
        {{M, NaN, 4, M}, 0, 4, 4},
        {{M, NaN}, 0, -1e20, 1e20},
        {{0, 0}, 1, -1e20, -1e20},  // 0 is not positive
        {{1, 2}, 3, 0, 0},          // unknown mode
        {{1, 2}, -1, 0, 0},
        {{5e20}, 0, 5e20, 5e20},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MaxPositiveValue(c.values, c.mode), c.max) << "mode " << c.mode;
        EXPECT_EQ(MinPositiveValue(c.values, c.mode), c.min) << "mode " << c.mode;
    }
}

// Extremes are taken over all rows together. A row with nothing qualifying, such as {-1} in mode
// 1, does not push its limit into the result, so the answer is 2. An empty matrix yields the same
// limits as an empty row.
TEST(Extremes, MatrixRowsDoNotHideEachOther) {
    EXPECT_EQ(MinMatrixValue({{-1}, {4, 2}}, 1), 2.0);
    EXPECT_EQ(MaxMatrixValue({{-1}, {4, 2}}, 2), -1.0);
    EXPECT_EQ(MinMatrixValue({{-1, -7}, {4}, {}}, 2), -1.0);
    EXPECT_EQ(MaxMatrixValue({{M}, {-3, 8}}, 0), 8.0);
    EXPECT_EQ(MaxMatrixValue({}, 0), -1e20);
    EXPECT_EQ(MaxMatrixValue({}, 1), -1e20);
    EXPECT_EQ(MaxMatrixValue({}, 2), 1e20);
    EXPECT_EQ(MinMatrixValue({}, 0), 1e20);
    EXPECT_EQ(MinMatrixValue({}, 1), -1e20);
    EXPECT_EQ(MinMatrixValue({}, 2), 1e20);
}

// The open limits stand only for "nothing qualifies": elements beyond them are found like any
// other, by the row routines and over the rows of a matrix.
TEST(Extremes, ValuesBeyondTheOpenLimits) {
    struct Case {
        arofdoubleM values;
        int mode;
        double max, min;
    };
    const Case cases[] = {
        {{-1e21}, 0, -1e21, -1e21},
        {{3e20, 2e21}, 0, 2e21, 3e20},
        {{-3e20, M, -2e21}, 0, -3e20, -2e21},
        {{2e21, 3e20, -4}, 1, 2e21, 3e20},
        {{-2e21, -3e20, 4}, 2, -2e21, -3e20},
        {{-1e300, 1e300}, 0, 1e300, -1e300},
        {{-Inf, Inf}, 0, Inf, -Inf},
    };
    // Each case is rebuilt as a matrix led by an empty row and a marker-only row, so the matrix
    // routines must agree exactly with the row routines.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.values) + " mode " + std::to_string(c.mode));
        EXPECT_EQ(MaxPositiveValue(c.values, c.mode), c.max);
        EXPECT_EQ(MinPositiveValue(c.values, c.mode), c.min);
        // The same elements spread over rows, with rows that hold nothing that qualifies.
        ararofdoubleM rows{{}, {M}};
        // One element per row, so every comparison happens across rows rather than within one.
        for (double v : c.values) rows.push_back({v});
        EXPECT_EQ(MaxMatrixValue(rows, c.mode), c.max);
        EXPECT_EQ(MinMatrixValue(rows, c.mode), c.min);
    }
}

// Plain element-wise transforms with no missing-value handling: ln 0 gives -inf, ln of a negative
// gives NaN, and exp of the marker overflows to infinity.
TEST(Transforms, LnExpTransformEveryElement) {
    const arofdoubleM ln = LnArray({1, std::exp(2.0), 0, -1});
    EXPECT_EQ(ln[0], 0.0);
    EXPECT_DOUBLE_EQ(ln[1], 2.0);
    EXPECT_TRUE(std::isinf(ln[2]) && ln[2] < 0);
    EXPECT_TRUE(std::isnan(ln[3]));
    const arofdoubleM ex = ExpArray({0, 1, M});
    EXPECT_EQ(ex[0], 1.0);
    EXPECT_DOUBLE_EQ(ex[1], std::exp(1.0));
    EXPECT_TRUE(std::isinf(ex[2]));  // the marker is not skipped
}

// The expected values fit sign(v)·log10(1 + |v|/c): 99 with c = 1 gives log10(100) = 2, and 45
// with c = 5 gives log10(10) = 1. The inverse returns 0 for arguments of 150 and -100, and the
// round trip holds to a relative 1e-9.
TEST(BiLog, ForwardInverseAndCutOff) {
    EXPECT_DOUBLE_EQ(ValueToBiLog(99, 1), 2.0);
    EXPECT_DOUBLE_EQ(ValueToBiLog(-9, 1), -1.0);
    EXPECT_DOUBLE_EQ(ValueToBiLog(45, 5), 1.0);
    EXPECT_EQ(ValueToBiLog(0, 3), 0.0);
    EXPECT_DOUBLE_EQ(BiLogToValue(2, 1), 99.0);
    EXPECT_DOUBLE_EQ(BiLogToValue(-1, 5), -45.0);
    EXPECT_EQ(BiLogToValue(150, 1), 0.0);
    EXPECT_EQ(BiLogToValue(-100, 1), 0.0);
    for (double v : {-1234.5, -0.01, 0.3, 7.0, 5e6}) EXPECT_NEAR(BiLogToValue(ValueToBiLog(v, 0.1), 0.1), v, 1e-9 * std::fabs(v));
}

// Equal y values are returned before any x test, then x equal to x2 returns y2. Otherwise the line
// through the two points is extended beyond them: x = 3 through (1, 10) and (2, 20) gives 30.
TEST(InterpolateLinear, OrderOfTests) {
    EXPECT_EQ(InterpolateLinear(5, 1, 1, 7, 7), 7.0);  // equal y values first
    EXPECT_EQ(InterpolateLinear(1, 1, 1, 7, 9), 9.0);  // x equals x2
    EXPECT_EQ(InterpolateLinear(3, 1, 2, 10, 20), 30.0);
    EXPECT_EQ(InterpolateLinear(0, 1, 2, 10, 20), 0.0);
    EXPECT_EQ(InterpolateLinear(1.5, 1, 2, 10, 20), 15.0);
    const double degenerate = InterpolateLinear(5, 1, 1, 7, 9);  // x1 = x2, x elsewhere
    EXPECT_TRUE(std::isfinite(degenerate));
}

// Outside the table the end y values are returned; inside, the value is interpolated linearly. An
// empty table gives 0 and a single point gives its own y, while xs longer than ys throws
// out_of_range.
TEST(InterpolateInTable, EndValuesOutside) {
    struct Case {
        arofdoubleM xs, ys;
        double x, y;
    };
    const Case cases[] = {
        {{1, 2}, {10, 20}, 0, 10}, {{1, 2}, {10, 20}, 5, 20},    {{1, 2}, {10, 20}, 1.5, 15},
        {{1, 2}, {10, 20}, 1, 10}, {{1, 2}, {10, 20}, 2, 20},    {{}, {}, 3, 0},
        {{4}, {8}, -100, 8},       {{1, 2, 4}, {0, 10, 30}, 3, 20},
    };
    for (const auto& c : cases) EXPECT_EQ(InterpolateInTable(c.xs, c.ys, c.x), c.y) << c.x;
    EXPECT_THROW(InterpolateInTable({1, 2, 3}, {1, 2}, 10), std::out_of_range);
}

// Complex pairs hold (x, y) in their real and imaginary parts; for example, 3 lies between (2, 20)
// and (4, 0) and gives 10. Unlike the split table, an empty list throws instead of returning 0.
TEST(InterpolateInPairs, SameRulesOnPairs) {
    const arofcomplexM t{{1, 10}, {2, 20}, {4, 0}};
    EXPECT_EQ(InterpolateInPairs(t, 0), 10.0);
    EXPECT_EQ(InterpolateInPairs(t, 1.5), 15.0);
    EXPECT_EQ(InterpolateInPairs(t, 3), 10.0);
    EXPECT_EQ(InterpolateInPairs(t, 9), 0.0);
    EXPECT_EQ(InterpolateInPairs({{3, 7}}, 0), 7.0);
    EXPECT_THROW(InterpolateInPairs({}, 1), std::out_of_range);
}

// A point is dropped if either coordinate is the marker or NaN, or if it lies within the tolerance
// of the kept point (0, 10) in both x and y. Being close in x alone still keeps it.
TEST(AppendDistinctPoint, SkipsMissingAndNearlyEqualPoints) {
    arofcomplexM pts;
    AppendDistinctPoint(pts, {0, 10}, 1e-5);
    AppendDistinctPoint(pts, {0.000001, 10.000001}, 1e-5);  // within the tolerance in x and y
    AppendDistinctPoint(pts, {0.000001, 10.1}, 1e-5);       // close in x only: a point of its own
    AppendDistinctPoint(pts, {NoValueMarker, 3}, 1e-5);
    AppendDistinctPoint(pts, {std::nan(""), 3}, 1e-5);
    AppendDistinctPoint(pts, {5, 10}, 1e-5);
    EXPECT_EQ(pts, (arofcomplexM{{0, 10}, {0.000001, 10.1}, {5, 10}}));
}

// A cubic spline with cubic end conditions reproduces a cubic exactly, so this polynomial gives
// exact expected values.
double cubic(double x) { return 0.5 * x * x * x - 2.0 * x * x + 3.0 * x - 1.0; }

TEST(Spline, ReproducesACubicInsideAndOutside) {
    const arofdoubleM xs{-1.0, 0.0, 0.7, 2.0, 2.5, 4.0};
    arofdoubleM ys;
    for (double x : xs) ys.push_back(cubic(x));
    const arofdoubleM us{-3.0, -1.0, -0.3, 0.35, 1.9, 2.0, 3.3, 4.0, 6.0};
    // The array form takes the evaluation points first and the table after, unlike
    // SplineInterpolate. Several points lie outside [-1, 4] to check extrapolation.
    const arofdoubleM values = SplineInterpolateArray(us, xs, ys);
    for (size_t k = 0; k < us.size(); ++k) {
        EXPECT_NEAR(values[k], cubic(us[k]), 1e-10 * (1.0 + std::fabs(cubic(us[k])))) << us[k];
        // The single-point and array forms must agree bit for bit, not just within the tolerance.
        EXPECT_EQ(SplineInterpolate(xs, ys, us[k]), values[k]);
    }
    // Four points, the smallest table with cubic end conditions, extrapolates with the end cubic.
    const arofdoubleM x4{0, 1, 3, 4}, y4{cubic(0), cubic(1), cubic(3), cubic(4)};
    EXPECT_NEAR(SplineInterpolate(x4, y4, 6.0), cubic(6.0), 1e-9);
    EXPECT_NEAR(SplineInterpolate(x4, y4, -2.0), cubic(-2.0), 1e-9);
}

TEST(Spline, InterpolatesNodesAndIsSmooth) {
    arofdoubleM xs, ys;
    for (int i = 0; i <= 10; ++i) {
        xs.push_back(0.3 * i);
        ys.push_back(std::sin(0.3 * i));
    }
    // The spline passes through every node to 1e-14. Between nodes spaced 0.3 apart, it tracks sin
    // to 2e-4.
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(SplineInterpolate(xs, ys, xs[i]), ys[i], 1e-14);
    for (double x = 0.05; x < 3.0; x += 0.1) EXPECT_NEAR(SplineInterpolate(xs, ys, x), std::sin(x), 2e-4) << x;
}

TEST(Spline, ThreePointsHaveZeroEndTerms) {
    // With three points the end terms are zero; for the parabola through (0,0), (1,1), (2,4) the
    // tridiagonal system [-1 1 0 | 0], [1 4 1 | 2], [0 1 -1 | 0] gives equal second-derivative
    // terms (1/3 each), so the parabola itself is reproduced, also outside the table.
    const arofdoubleM xs{0, 1, 2}, ys{0, 1, 4};
    EXPECT_NEAR(SplineInterpolate(xs, ys, 0.5), 0.25, 1e-14);
    EXPECT_NEAR(SplineInterpolate(xs, ys, 1.5), 2.25, 1e-14);
    EXPECT_NEAR(SplineInterpolate(xs, ys, 3.0), 9.0, 1e-13);
}

// With two points or fewer the spline falls back to the table rules: linear inside, end values
// outside, and 0 when empty.
TEST(Spline, TwoPointsOrFewerAreTableLookups) {
    const arofdoubleM xs{1, 3}, ys{10, 30};
    EXPECT_EQ(SplineInterpolate(xs, ys, 2), 20.0);
    EXPECT_EQ(SplineInterpolate(xs, ys, -5), 10.0);
    EXPECT_EQ(SplineInterpolate(xs, ys, 50), 30.0);
    EXPECT_EQ(SplineInterpolate({}, {}, 1), 0.0);
    EXPECT_EQ(SplineInterpolateArray({0, 2, 9}, xs, ys), (arofdoubleM{10, 20, 30}));
    // A NaN evaluation point propagates to the result rather than being clamped to an end value.
    EXPECT_TRUE(std::isnan(SplineInterpolate({0, 1, 2, 3}, {0, 1, 0, 1}, NaN)));
}

// Expected values fit a weighted three-point average with the centre weighted by the second
// argument and neighbours by 1. For the interior point, (1 + 6·2 + 4)/8 = 17/8. End points use
// their single neighbour, as in (6·1 + 2)/7 = 8/7. One or zero elements are returned unchanged.
TEST(SmoothArray, WeightedThreePoint) {
    const arofdoubleM out = SmoothArray({1, 2, 4}, 6);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_DOUBLE_EQ(out[0], 8.0 / 7.0);
    EXPECT_DOUBLE_EQ(out[1], 17.0 / 8.0);
    EXPECT_DOUBLE_EQ(out[2], 26.0 / 7.0);
    const arofdoubleM two = SmoothArray({0, 7}, 6);
    EXPECT_EQ(two, (arofdoubleM{1, 6}));
    EXPECT_EQ(SmoothArray({5}, 6), (arofdoubleM{5}));
    EXPECT_EQ(SmoothArray({}, 6), arofdoubleM{});
}

// Exact data from a cubic, fitted at degree 3, must be reproduced in each of bases 0 to 3,
// including at 0 and 13, which lie outside the data.
TEST(PolynomialFit, ReproducesAPolynomialInEveryBasis) {
    auto f = [](double x) { return 2.0 - 0.5 * x + 0.25 * x * x - 0.01 * x * x * x; };
    arofdoubleM xs, ys;
    for (double x : {1.0, 2.0, 3.5, 5.0, 6.0, 8.0, 9.5, 11.0}) {
        xs.push_back(x);
        ys.push_back(f(x));
    }
    const arofdoubleM us{0.0, 1.0, 4.2, 11.0, 13.0};
    for (int basis : {0, 1, 2, 3}) {
        const arofdoubleM out = PolynomialFit(xs, ys, us, 3, basis);
        ASSERT_EQ(out.size(), us.size());
        for (size_t k = 0; k < us.size(); ++k) EXPECT_NEAR(out[k], f(us[k]), 1e-9) << "basis " << basis << " u " << us[k];
    }
}

TEST(PolynomialFit, StraightLineIsTheLeastSquaresLine) {
    // Regression line through (0,0), (1,1), (2,1), (3,3): slope 0.9, intercept -0.1.
    const arofdoubleM out = PolynomialFit({0, 1, 2, 3}, {0, 1, 1, 3}, {0, 1, 10}, 1, 2);
    EXPECT_NEAR(out[0], -0.1, 1e-12);
    EXPECT_NEAR(out[1], 0.8, 1e-12);
    EXPECT_NEAR(out[2], 8.9, 1e-12);
    EXPECT_THROW(PolynomialFit({}, {}, {1}, 1, 2), std::out_of_range);
}

}  // namespace
}  // namespace quor
