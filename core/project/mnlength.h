// The one comparison of MN lengths of the spacing table.
#pragma once

#include <algorithm>
#include <cmath>

namespace quor {

// Whether two MN lengths are the same MN: equal within a relative 1e-9. Lengths computed from
// electrode positions differ from the lengths written in their last bits (8.1 - 7.9 is not 0.2
// in binary); every rule that follows the MN segments of a curve (its breaks, its colours, the
// points of a segment, the shift of a segment in the inversion) compares by this.
inline bool SameMnLength(double a, double b) {
    return a == b || std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b));
}

}  // namespace quor
