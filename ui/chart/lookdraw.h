// Drawing of the look records beyond plain pens and brushes: pen modes, gradients, shadows,
// bevels, mark boxes with callouts, and the area, bar, error-bar and high-low series types.
#pragma once

#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

#include "core/looks/chartlook.h"

namespace quor {

class ChartSeries;

// The painter's composition mode for a pen mode while it lives (copy: unchanged). Black,
// white and "not" modes also decide the pen's colour; "nop" draws nothing.
class PenModeScope {
public:
    PenModeScope(QPainter& painter, int penMode);
    ~PenModeScope();
    PenModeScope(const PenModeScope&) = delete;
    PenModeScope& operator=(const PenModeScope&) = delete;
    // The colour a pen of this mode draws with (its own for the modes that keep it).
    static QColor penColor(int penMode, const QColor& own);
    static bool drawsNothing(int penMode) { return penMode == pmNop; }
    // Whether the scope sets a raster operation (for any other mode it only saves the painter's
    // state and restores it at its end).
    static bool setsRasterMode(int penMode);

private:
    QPainter& painter_;
    QPainter::CompositionMode old_;
};

// The brush of a visible gradient over a rectangle (start, optional middle and end colours
// by direction and balance).
QBrush GradientBrush(const ChartGradient& gradient, const QRectF& rect);

// A frame of `width` pixels around a rectangle, raised or lowered.
void DrawBevel(QPainter& painter, const QRectF& rect, int bevel, int width);

// A mark: box (shape, brush or gradient, frame, bevel, shadow, transparency), the text turned
// by the marks' angle, the arrow or callout from the point to the box.
void DrawMark(QPainter& painter, const SeriesMarks& marks, QPointF point, const QRectF& box, const QString& text,
              const QFont& font);

// Type-specific drawing of area, bar, error-bar and high-low series (lines and pointers of
// line-like series stay with the series). False for the other types.
bool DrawSeriesOfType(QPainter& painter, const ChartSeries& series);
// The legend symbol of those types; false for the others.
bool DrawSymbolOfType(QPainter& painter, const ChartSeries& series, const QRectF& rect);

}  // namespace quor
