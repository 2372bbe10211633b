// Reading the body values of a sub-polygon as the kind a caller needs: a value of another kind
// converts where it can (a number held as text reads as that number), else the fallback.
#pragma once

#include <cmath>
#include <string>

#include "core/geology/polygons.h"
#include "core/numerics/numtext.h"

namespace quor {

inline double BodyValueDouble(const BodyValue& v, double fallback) {
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* i = std::get_if<int32_t>(&v)) return *i;
    if (const auto* s = std::get_if<std::string>(&v)) {
        double x = 0;
        if (TryParseNumber(*s, x)) return x;
    }
    return fallback;
}

inline int32_t BodyValueInt(const BodyValue& v, int32_t fallback) {
    const double d = BodyValueDouble(v, std::nan(""));
    if (!std::isfinite(d) || std::fabs(d) > 2147483647.0) return fallback;
    return static_cast<int32_t>(std::nearbyint(d));
}

inline std::string BodyValueText(const BodyValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* d = std::get_if<double>(&v)) return FloatToShortText(*d);
    if (const auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    return {};
}

}  // namespace quor
