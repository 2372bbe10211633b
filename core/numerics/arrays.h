// Basic value types shared by every part of the program: the dynamic array aliases,
// the two-double record used for complex values, points and (min, max) pairs, and the
// no-value marker.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace quor {

// Two doubles: a complex value, an (x, y) point or a (min, max) pair.
struct complex {
    double re = 0.0;
    double im = 0.0;
    friend bool operator==(const complex&, const complex&) = default;
};

using arofdoubleM = std::vector<double>;
using arofintM = std::vector<int32_t>;
using arofboolM = std::vector<bool>;
using arofstrM = std::vector<std::string>;
using arofcomplexM = std::vector<complex>;
using aroffloatM = std::vector<long double>;  // the 10-byte extended values
using ararofdoubleM = std::vector<arofdoubleM>;
using ararofintM = std::vector<arofintM>;
using ararofboolM = std::vector<arofboolM>;
using ararofcomplexM = std::vector<arofcomplexM>;
using arararofdoubleM = std::vector<ararofdoubleM>;
using arararofcomplexM = std::vector<ararofcomplexM>;

// Marks a value that does not exist, in every numeric array, table and file.
inline constexpr double NoValueMarker = 123456789.0;
// Open limits of searches for extremes.
inline constexpr double OpenLimit = 1e20;

// True for the no-value marker and for NaN (a NaN is treated like the marker everywhere).
inline bool IsMissing(double v) { return v == NoValueMarker || std::isnan(v); }

// Float to 32-bit integer, rounding half to even. NaN gives 0; values beyond the
// 32-bit range (infinities included) saturate at its ends.
int32_t RoundToInt(double v);
// The same into 64 bits.
int64_t RoundToInt64(double v);
// Truncation toward zero with the same defined cases.
int32_t TruncToInt(double v);

}  // namespace quor
