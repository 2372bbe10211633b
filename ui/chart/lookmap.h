// From the look records of the look texts to Qt's drawing objects.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QPolygonF>
#include <QString>

#include <vector>

#include "core/looks/chartlook.h"

class QPainter;

namespace quor {

// A colour value as a QColor: RGB with red in the low byte, system colours from the
// application palette, "none" transparent, "default" the given fallback.
QColor ChartColorToQColor(ChartColor c, const QColor& fallback = Qt::black);
// The other way round (RGB only).
ChartColor QColorToChartColor(const QColor& c);
bool IsNoColor(ChartColor c);

// An invisible pen (or style "clear", or colour "none") is Qt::NoPen. The pen mode has no
// equivalent and is kept in the record only.
QPen ChartPenToQPen(const ChartPen& pen, const QColor& fallback = Qt::black);
QBrush ChartBrushToQBrush(const ChartBrush& brush, const QColor& fallback = Qt::white);
// The font without the Symbol mapping (see ChartFontFor).
QFont ChartFontToQFont(const ChartFont& font);
// The font to draw `text` with: for the Symbol font the text is mapped to Greek letters
// and the family replaced.
QFont ChartFontFor(const ChartFont& font, QString& text);

// The outline of a pointer of the given style around a centre, half sizes in pixels
// (empty for psNothing). Crosses are returned as line pairs by PointerIsLines.
QPolygonF PointerPolygon(int style, QPointF centre, double halfWidth, double halfHeight);
bool PointerIsLines(int style);
// Draws a pointer with its pen and brush; the brush colour "default" takes `pointColor`.
void DrawPointer(QPainter& painter, const SeriesPointer& pointer, QPointF centre, const QColor& pointColor);
// DrawPointer at each centre in turn, with the colour of the same index: the same pixels. Many
// pointers on a raster image are drawn in `columns` columns of the image on several threads (0:
// as many as there are threads). The painter's pen and brush are left as they were, or as the
// last pointer set them. Returns whether the pointers were drawn in columns.
bool DrawPointers(QPainter& painter, const SeriesPointer& pointer, const std::vector<QPointF>& centres,
                  const std::vector<QColor>& pointColors, int columns = 0);

}  // namespace quor
