/*
 * Paints a contour picture (coloured polylines and filled polygons in the picture's own frame)
 * onto a painter. ContourFrameTransform maps that frame onto a target rectangle.
 * PaintContourPicture sends each shape's points through the mapping and draws the shapes in list
 * order, so later shapes cover earlier ones.
 */
#include "views/section/contourpaint.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

namespace quor {

namespace {

// The low byte is red, the next green and the third blue; the top byte is ignored.
QColor tcolor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

QTransform ContourFrameTransform(const QRectF& target, bool flipped) {
    const double sx = target.width() / PseudoSectionData::metafileWidth;
    const double sy = target.height() / PseudoSectionData::metafileHeight;
    // When flipped, the frame's y grows upward: its origin lands on the target's bottom-left
    // corner and y is scaled by -sy.
    if (flipped) return QTransform(sx, 0, 0, -sy, target.left(), target.bottom());
    return QTransform(sx, 0, 0, sy, target.left(), target.top());
}

void PaintContourPicture(QPainter& painter, const std::vector<ContourShape>& picture, const QTransform& toDevice,
                         bool outlineFills) {
    painter.save();
    for (const ContourShape& s : picture) {
        if (s.points.size() < 2) continue;
        QPolygonF poly;
        poly.reserve(static_cast<qsizetype>(s.points.size()));
        for (const auto& p : s.points) poly << toDevice.map(QPointF(p[0], p[1]));
        if (s.filled) {
            QPainterPath path;
            path.addPolygon(poly);
            path.closeSubpath();
            // The shape is also stroked with a one-pixel pen of its own colour and round joins, so
            // the fill reaches a little past its edges; without outlineFills only the interior is
            // filled.
            if (outlineFills) {
                QPen pen(tcolor(s.color), 1);
                pen.setJoinStyle(Qt::RoundJoin);
                painter.setPen(pen);
                painter.setBrush(tcolor(s.color));
                painter.drawPath(path);
            } else {
                painter.fillPath(path, tcolor(s.color));
            }
        } else {
            QPen pen(tcolor(s.color));
            pen.setWidth(1);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(poly);
        }
    }
    painter.restore();
}

}  // namespace quor
