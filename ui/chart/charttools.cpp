#include "ui/chart/charttools.h"

#include <QPainter>

#include <cmath>

#include "ui/chart/chart.h"
#include "ui/chart/vectorpicture.h"

namespace quor {

void CursorTool::draw(QPainter& painter) {
    if (position.x() < 0 || !chart_) return;
    const QRect plot = chart_->plotRect();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.setClipRect(plot);
    if (circleMode) {
        painter.drawEllipse(position, circleRadius, circleRadius);
    } else {
        painter.drawLine(QPointF(position.x(), plot.top()), QPointF(position.x(), plot.bottom()));
        painter.drawLine(QPointF(plot.left(), position.y()), QPointF(plot.right(), position.y()));
    }
}

void CursorTool::mouseMove(QMouseEvent* event) {
    if (!followMouse || !chart_) return;
    position = chart_->plotRect().contains(event->position().toPoint()) ? event->position() : QPointF(-1, -1);
}

QRectF ImageTool::plotRect() const {
    if (!series || series->count() == 0) return QRectF();
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool any = false;
    for (int i = 0; i < series->count(); ++i) {
        const double x = series->xValue(i), y = series->yValue(i);
        if (IsMissing(x) || IsMissing(y)) continue;
        if (!any) x0 = x1 = x, y0 = y1 = y;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        any = true;
    }
    if (!any) return QRectF();
    const double left = series->horizAxis()->valueToPixel(x0), right = series->horizAxis()->valueToPixel(x1);
    const double top = series->vertAxis()->valueToPixel(y1), bottom = series->vertAxis()->valueToPixel(y0);
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom)) return QRectF();
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QPointF ImageTool::valueToRectPixel(double x, double y) const {
    const QRectF r = plotRect();
    return {series->horizAxis()->valueToPixel(x) - r.left(), series->vertAxis()->valueToPixel(y) - r.top()};
}

void ImageTool::rectPixelToValue(QPointF p, double& x, double& y) const {
    const QRectF r = plotRect();
    x = series->horizAxis()->pixelToValue(p.x() + r.left());
    y = series->vertAxis()->pixelToValue(p.y() + r.top());
}

void ImageTool::draw(QPainter& painter) {
    const QRectF r = plotRect();
    if (r != lastRect_) {
        lastRect_ = r;
        if (onResize) onResize(this, resizeUserData);
    }
    const bool vector = drawing != nullptr && !drawing->empty();
    if ((picture.isNull() && !vector) || r.isNull()) return;
    if (onBeforeDraw) onBeforeDraw(this, painter);
    painter.save();
    painter.setOpacity(std::clamp(100 - transparency, 0, 100) / 100.0);
    const QRectF target = r.normalized();
    if (rotation != 0) {
        const QPointF pivot(target.center().x(), target.top());
        painter.translate(pivot);
        painter.rotate(rotation);
        painter.translate(-pivot);
    }
    const bool flipH = r.width() < 0;
    const bool flipV = (r.height() < 0) != flipVertical;
    const QSize pixels(static_cast<int>(std::lround(target.width())), static_cast<int>(std::lround(target.height())));
    if (vector) {
        PaintVectorPicture(painter, *drawing, target, flipH, flipV);
    } else if (unscaled && rotation == 0 && picture.size() == pixels) {
        const QPoint corner(static_cast<int>(std::lround(target.left())), static_cast<int>(std::lround(target.top())));
        painter.drawImage(corner, (flipH || flipV) ? picture.mirrored(flipH, flipV) : picture);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(target, (flipH || flipV) ? picture.mirrored(flipH, flipV) : picture);
    }
    painter.restore();
    if (onAfterDraw) onAfterDraw(this, painter);
}

bool ImageTool::mousePress(QMouseEvent* event) {
    if (onMousePress && plotRect().normalized().contains(event->position()))
        onMousePress(this, event->button(), event->position());
    return false;
}

void ImageTool::mouseMove(QMouseEvent* event) {
    if (onMouseMove) onMouseMove(this, event);
}

}  // namespace quor
