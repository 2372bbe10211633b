// Text over coloured fills: a label keeps its own colour unless it would vanish in the fill.
#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>

namespace quor {

// Relative luminance of a colour (sRGB channels linearised, weighted 0.2126, 0.7152, 0.0722).
inline double RelativeLuminance(const QColor& c) {
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

// Contrast ratio of two colours, 1 (the same) to 21 (black and white).
inline double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour to write text in over `fill`: `wanted` when it stands out by a contrast ratio of at
// least 3, otherwise black or white, whichever stands out more.
inline QColor ReadableTextColor(const QColor& wanted, const QColor& fill) {
    if (ContrastRatio(wanted, fill) >= 3.0) return wanted;
    return ContrastRatio(Qt::black, fill) >= ContrastRatio(Qt::white, fill) ? QColor(Qt::black) : QColor(Qt::white);
}

}  // namespace quor
