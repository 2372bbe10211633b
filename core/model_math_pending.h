// Array routines used by the model editing and model file code until the shared array
// utilities provide them. Kept in their own namespace so that they never clash with the
// shared versions.
#pragma once

#include "core/arrays.h"

namespace quor::pending {

// 0, every index where the curve turns between rising and falling (equal neighbours count
// as falling), and the last index.
arofintM FindMonotonicRuns(const arofdoubleM& v);
// (w v[i] + v[i-1] + v[i+1]) / (w + 2) inside, (w v + neighbour) / (w + 1) at both ends.
arofdoubleM SmoothArray(const arofdoubleM& v, int w);
arofdoubleM LnArray(const arofdoubleM& v);
arofdoubleM ExpArray(const arofdoubleM& v);
double ValueToBiLog(double v, double a);
double BiLogToValue(double b, double a);
// Mode 0 only: the smallest / largest element that is not the marker (1e20 / -1e20 when none).
double MinValue(const arofdoubleM& v);
double MaxValue(const arofdoubleM& v);
double InterpolateLinear(double x, double x1, double x2, double y1, double y2);
double InterpolateInTable(const arofdoubleM& xs, const arofdoubleM& ys, double x);
arofdoubleM SplineInterpolateArray(const arofdoubleM& us, const arofdoubleM& xs, const arofdoubleM& ys);

}  // namespace quor::pending
