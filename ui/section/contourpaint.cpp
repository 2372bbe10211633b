#include "ui/section/contourpaint.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

namespace quor {

namespace {

QColor tcolor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

QTransform ContourFrameTransform(const QRectF& target, bool flipped) {
    const double sx = target.width() / PseudoSectionData::metafileWidth;
    const double sy = target.height() / PseudoSectionData::metafileHeight;
    if (flipped) return QTransform(sx, 0, 0, -sy, target.left(), target.bottom());
    return QTransform(sx, 0, 0, sy, target.left(), target.top());
}

void PaintContourPicture(QPainter& painter, const std::vector<ContourShape>& picture, const QTransform& toDevice,
                         bool outlineFills) {
    painter.save();
    // One polygon buffer for every shape, and pen and brush set only when they change: a long
    // line's picture holds tens of thousands of small polygons.
    QPolygonF poly;
    // A frame transform scales and moves only: mapped here as QTransform maps it.
    const bool scaleOnly = toDevice.type() <= QTransform::TxScale;
    const double sx = toDevice.m11(), sy = toDevice.m22(), dx = toDevice.dx(), dy = toDevice.dy();
    int32_t brushColor = -1, penColor = -1;
    bool penOn = true;
    for (const ContourShape& s : picture) {
        if (s.points.size() < 2) continue;
        poly.resize(static_cast<qsizetype>(s.points.size()));
        QPointF* out = poly.data();
        if (scaleOnly) {
            for (const auto& p : s.points) *out++ = QPointF(sx * p[0] + dx, sy * p[1] + dy);
        } else {
            for (const auto& p : s.points) *out++ = toDevice.map(QPointF(p[0], p[1]));
        }
        if (s.filled && outlineFills) {
            QPainterPath path;
            path.addPolygon(poly);
            path.closeSubpath();
            QPen pen(tcolor(s.color), 1);
            pen.setJoinStyle(Qt::RoundJoin);
            painter.setPen(pen);
            painter.setBrush(tcolor(s.color));
            painter.drawPath(path);
            brushColor = penColor = -1;
            penOn = true;
        } else if (s.filled) {
            if (penOn) {
                painter.setPen(Qt::NoPen);
                penOn = false;
                penColor = -1;
            }
            if (brushColor != s.color) {
                painter.setBrush(tcolor(s.color));
                brushColor = s.color;
            }
            painter.drawPolygon(poly.constData(), static_cast<int>(poly.size()), Qt::OddEvenFill);
        } else {
            if (!penOn || penColor != s.color) {
                QPen pen(tcolor(s.color));
                pen.setWidth(1);
                painter.setPen(pen);
                penOn = true;
                penColor = s.color;
            }
            if (brushColor != -2) {
                painter.setBrush(Qt::NoBrush);
                brushColor = -2;
            }
            painter.drawPolyline(poly.constData(), static_cast<int>(poly.size()));
        }
    }
    painter.restore();
}

}  // namespace quor
