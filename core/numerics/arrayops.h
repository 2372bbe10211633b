// Array editing, summaries and interpolation of tabulated curves.
//
// Shared decisions: the no-value marker (and NaN, which is treated like it) is skipped by the
// counting, summing and extreme-value routines; extreme-value searches start from the open
// limits -1e20 / 1e20 and return them when nothing qualifies; tables are extended beyond their
// ends by their end values. Index errors (deleting from an empty array, a negative index where
// none is allowed, a table too short for its abscissae) throw std::out_of_range, the checked-index
// error that the application's top-level handler reports.
#pragma once

#include "core/numerics/arrays.h"

namespace quor {

// ---- edit ----
// Copy of source with value inserted at index. A negative index counts as 0; an index beyond the
// end appends. Inserting the no-value marker stores nothing: the element that was at the index is
// then held twice (the duplicating form used by layer splitting); appending it adds a 0.
arofdoubleM InsertDoubleItem(const arofdoubleM& source, int index, double value);
// As above, but index must be >= 0; the value 123456 is the duplicating form.
arofintM InsertIntItem(const arofintM& source, int index, int32_t value);
arofboolM InsertBoolItem(const arofboolM& source, int index, bool value);
arofcomplexM InsertComplexItem(const arofcomplexM& source, int index, complex value);

// Copy of source without the element at index; an index beyond the end removes the last element.
// source must not be empty and index must not be negative.
arofdoubleM DeleteDoubleItem(const arofdoubleM& source, int index);
arofintM DeleteIntItem(const arofintM& source, int index);
arofboolM DeleteBoolItem(const arofboolM& source, int index);
arofcomplexM DeleteComplexItem(const arofcomplexM& source, int index);

// Same length and every pair exactly equal; a pair involving a NaN counts as equal.
bool SameDoubleArrays(const arofdoubleM& a, const arofdoubleM& b);
// Appends source[i] to target for every i of indexes inside source, in the order of indexes.
void SelectByIndices(const arofdoubleM& source, const arofintM& indexes, arofdoubleM& target);
// Boundaries of the rising and falling runs: 0, every index where the direction changes, and the
// last index ([1, 2, 3, 2, 1, 5] -> [0, 2, 4, 5]). Equal neighbours count as falling.
arofintM FindMonotonicRuns(const arofdoubleM& values);
// The number of entries FindMonotonicRuns gives, without the list.
size_t CountMonotonicRuns(const arofdoubleM& values);

// ---- summaries and transforms ----
int CountValues(const arofdoubleM& values);
double SumValues(const arofdoubleM& values);
// The marker when no element is valid.
double MeanValue(const arofdoubleM& values);
// mode 0: largest valid element (-1e20 when none); 1: largest positive (-1e20 when none);
// 2: most negative (1e20 when none); other modes: 0.
double MaxPositiveValue(const arofdoubleM& values, int mode);
// mode 0: smallest valid element (1e20 when none); 1: smallest positive (-1e20 when none);
// 2: negative closest to zero (1e20 when none); other modes: 0.
double MinPositiveValue(const arofdoubleM& values, int mode);
// The same over all elements of all rows.
double MaxMatrixValue(const ararofdoubleM& matrix, int mode);
double MinMatrixValue(const ararofdoubleM& matrix, int mode);
// Element-wise natural logarithm / exponential; nothing is skipped.
arofdoubleM LnArray(const arofdoubleM& values);
arofdoubleM ExpArray(const arofdoubleM& values);
// Bi-logarithmic axis transform with scale a > 0: sign(v) log10(|v| / a + 1).
double ValueToBiLog(double v, double a);
// Its inverse: sign(b) (10^|b| - 1) a; 0 when |b| >= 100.
double BiLogToValue(double b, double a);

// ---- interpolation and smoothing ----
// y at x on the line through (x1, y1) and (x2, y2), extended outside; y1 when y1 = y2, y2 when
// x = x2. A degenerate segment (x1 = x2, x elsewhere) gives y1.
double InterpolateLinear(double x, double x1, double x2, double y1, double y2);
// Piecewise linear in a table with ascending xs, constant beyond its ends; 0 for an empty table.
double InterpolateInTable(const arofdoubleM& xs, const arofdoubleM& ys, double x);
// The same on (x, y) pairs; the table must not be empty.
double InterpolateInPairs(const arofcomplexM& table, double x);
// Appends point unless its x is the no-value marker (or NaN) or a held point lies closer than
// tolerance to it in both x and y.
void AppendDistinctPoint(arofcomplexM& points, complex point, double tolerance);
// Interpolating cubic spline (end third derivatives matched to the cubics through the first and
// last four points), end cubics extended outside. Two points or fewer: InterpolateInTable.
double SplineInterpolate(const arofdoubleM& xs, const arofdoubleM& ys, double x);
arofdoubleM SplineInterpolateArray(const arofdoubleM& us, const arofdoubleM& xs, const arofdoubleM& ys);
// Three-point smoothing with the centre weighted by weight; fewer than two elements: unchanged.
arofdoubleM SmoothArray(const arofdoubleM& values, int weight);
// The same into out (resized to the length of values; not values itself).
void SmoothArrayInto(const arofdoubleM& values, int weight, arofdoubleM& out);
// Least-squares polynomial of degree m in t (the data's x range mapped onto [-1, 1]) evaluated at
// every element of us. basis: 1 P(n+1) = t Pn - P(n-1) / 4, 2 Chebyshev, 3 Legendre, other: powers.
arofdoubleM PolynomialFit(const arofdoubleM& xs, const arofdoubleM& ys, const arofdoubleM& us, int m, int basis);

}  // namespace quor
