#include "core/numerics/emratio.h"

#include "core/numerics/arrays.h"

namespace quor {

bool emFiltersPending = true;

double HzHrRatioToResistivity(double x, double r, double f) {
    if (IsMissing(x)) return NoValueMarker;
    double p;
    if (x >= 2.6) p = 1.972 * x - 2.002;
    else if (x >= 1.0) p = -0.1279 * x * x * x + 0.9118 * x * x - 0.3357 * x + 0.07193;
    else if (x >= 0.381) p = 0.6284 * x * x - 0.2028 * x + 0.09842;
    else if (x >= 0.249) p = 10.85 * x * x * x - 10.83 * x * x + 3.928 * x - 0.4117;
    else if (x >= 0.199) p = 4.85 * x * x - 1.625 * x + 0.1659;
    else p = 0.8727 * x;  // the linear piece below 0.199; the jump at 0.199 is part of the conversion
    const double q = r / 1000.0;
    return q * q * p * f;
}

}  // namespace quor
