// Settings shared by the axes and series of the station charts.
#pragma once

#include <QString>

#include <string>

#include "ui/chart/chart.h"
#include "core/looks/chartlook.h"
#include "core/settings/settings.h"

namespace quor {

// Returns a pen that is always visible. With the defaults it is a solid line one pixel wide, which
// is the form setupValueAxis uses for its ticks.
inline ChartPen lookPen(ChartColor color, int style = psSolid, int width = 1, bool smallDots = false) {
    ChartPen p;
    p.color = color;
    p.style = style;
    p.width = width;
    p.smallDots = smallDots;
    p.visible = true;
    return p;
}

// Clears every text style flag, so a reused font keeps no bold, italic, underline or strike-out
// from an earlier look.
inline void setLookFont(ChartFont& f, ChartColor color, int size, const std::string& name) {
    f.color = color;
    f.setSize(size);
    f.name = name;
    f.bold = f.italic = f.underline = f.strikeOut = false;
}

// The settings common to the bottom and slot axes of the station charts.
inline void setupValueAxis(ChartAxis* a, ChartColor color, bool logarithmic) {
    AxisLook& l = a->axisLook();
    // Both limits start automatic and stored limits are used. LoadCurve turns the stored limits
    // off again for its own axes.
    l.automatic = l.automaticMinimum = l.automaticMaximum = true;
    l.labelStyle = talValue;
    l.roundedLimits = true;
    l.useStoredLimits = true;
    l.autoLogFormat = true;
    l.axisPen = lookPen(color, psSolid, 1);
    setLookFont(l.labelsFont, color, DefaultFontSize, DefaultFontName);
    l.startPosition = 5;
    l.endPosition = 95;
    l.tickLength = 5;
    l.ticks = lookPen(color);
    l.ticksInner = lookPen(color);
    l.minorTicks = lookPen(color);
    l.labelsOnAxis = true;
    l.labelsSeparation = 10;
    a->setLogarithmic(logarithmic);
    // Log axes get exponent labels and 8 minor ticks. Linear axes get "#0.#" labels and a single
    // minor tick.
    if (logarithmic) {
        l.labelsExponent = true;
        a->valueFormat = QStringLiteral("0\"0\"e-0");
        l.minorTickCount = 8;
    } else {
        l.labelsExponent = false;
        a->valueFormat = QStringLiteral("#0.#");
        l.minorTickCount = 1;
    }
}

inline QString qs(const std::string& s) { return QString::fromStdString(s); }

// The program style number as decimal text.
inline std::string styleText() { return std::to_string(ProgramStyle); }

}  // namespace quor
