/*
 * Overlay tools for a chart. CursorTool draws cross lines or a circle at the mouse inside the plot
 * area. ImageTool lays a raster picture or a vector drawing over the pixel rectangle spanned by a
 * series' extreme points. ImageTool derives all its geometry from plotRect(), which is recomputed
 * from the series and its axes at each call, so the picture follows zoom and panning. draw()
 * reports rectangle changes through onResize before it paints.
 */
#include "ui/chart/charttools.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "ui/chart/chart.h"
#include "ui/chart/vectorpicture.h"

namespace quor {

void CursorTool::draw(QPainter& painter) {
    // A negative x marks the cursor as hidden; mouseMove sets it that way whenever the mouse
    // leaves the plot area.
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
    // An axis running the other way gives a negative width or height here. draw() reads those
    // signs as mirroring, while hit tests and pictureWindow() normalize the rectangle first.
    const double top = series->vertAxis()->valueToPixel(y1), bottom = series->vertAxis()->valueToPixel(y0);
    // A non-finite pixel on any edge makes the rectangle absent, as for an empty series.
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

ImagePictureWindow ImageTool::pictureWindow() const {
    ImagePictureWindow w;
    const QRectF r = plotRect().normalized();
    // Picture pixels sit on whole chart pixels. For example, left 10.4, top 20.6, width 100.2 and
    // height 50 give cx 10, cy 21, fw 100 and fh 50.
    const double cx = std::round(r.left()), cy = std::round(r.top());
    const double fw = std::round(r.width()), fh = std::round(r.height());
    w.origin = r.topLeft();
    if (!(fw > 0) || !(fh > 0)) {
        w.whole = false;
        return w;
    }
    // The area the picture can be seen in, in the chart's pixels (right and bottom exclusive).
    double al, at, ar, ab;
    if (chart_) {
        const QRect plot = chart_->plotRect();
        al = plot.left(), at = plot.top();
        ar = al + plot.width(), ab = at + plot.height();
        if (rotation != 0) {
            // The plot area as the unrotated picture sees it.
            const QPointF pivot(r.center().x(), r.top());
            QTransform back;
            back.translate(pivot.x(), pivot.y());
            back.rotate(-rotation);
            back.translate(-pivot.x(), -pivot.y());
            // The inverse rotation about the pivot that draw() uses maps the plot area into the
            // unrotated picture's frame. Floor and ceil widen it to whole pixels so no visible
            // edge pixel is cut off.
            const QRectF seen = back.mapRect(QRectF(al, at, ar - al, ab - at));
            al = std::floor(seen.left()), at = std::floor(seen.top());
            ar = std::ceil(seen.right()), ab = std::ceil(seen.bottom());
        }
    } else {
        // No chart to clip to: the full picture, when it is one a picture can be.
        constexpr double kLargest = 1 << 15;
        al = cx, at = cy, ar = cx + std::min(fw, kLargest), ab = cy + std::min(fh, kLargest);
    }
    // This is the rounded picture intersected with the visible area. Continuing the example with
    // plot pixels 0 to 60 by 0 to 80 gives wl 10, wr 60, wt 21 and wb 71. The result is corner
    // (10, 21), size 50 x 50, offset (0, 0) and whole false.
    const double wl = std::max(cx, al), wr = std::min(cx + fw, ar);
    const double wt = std::max(cy, at), wb = std::min(cy + fh, ab);
    if (!(wr > wl) || !(wb > wt)) {
        w.whole = false;
        return w;
    }
    w.corner = QPoint(static_cast<int>(wl), static_cast<int>(wt));
    w.size = QSize(static_cast<int>(wr - wl), static_cast<int>(wb - wt));
    w.offset = QPointF(wl - cx, wt - cy);
    w.whole = wl == cx && wt == cy && wr == cx + fw && wb == cy + fh;
    // The fraction of the rectangle's corner is kept, so that the window's pixels are exactly
    // those of the full picture.
    w.origin = QPointF(wl == cx ? r.left() : wl + (r.left() - cx), wt == cy ? r.top() : wt + (r.top() - cy));
    return w;
}

void ImageTool::draw(QPainter& painter) {
    const QRectF r = plotRect();
    // The rectangle is compared before the picture checks. As a result, onResize fires once per
    // change even while there is nothing to draw yet.
    if (r != lastRect_) {
        lastRect_ = r;
        if (onResize) onResize(this, resizeUserData);
    }
    const bool vector = drawing != nullptr && !drawing->empty();
    if ((picture.isNull() && !vector) || r.isNull()) return;
    if (onBeforeDraw) onBeforeDraw(this, painter);
    // The check is repeated because onBeforeDraw receives the tool and can replace or clear the
    // picture; vector was decided before the callback.
    if (picture.isNull() && !vector) return;
    painter.save();
    // For example, transparency 30 gives opacity 0.7; values outside 0 to 100 are clamped.
    painter.setOpacity(std::clamp(100 - transparency, 0, 100) / 100.0);
    const QRectF target = r.normalized();
    if (rotation != 0) {
        const QPointF pivot(target.center().x(), target.top());
        painter.translate(pivot);
        painter.rotate(rotation);
        painter.translate(-pivot);
    }
    const bool flipH = r.width() < 0;
    // The inequality acts as exclusive or, so an inverted vertical axis and flipVertical cancel
    // each other.
    const bool flipV = (r.height() < 0) != flipVertical;
    if (vector) {
        PaintVectorPicture(painter, *drawing, target, flipH, flipV);
    } else if (unscaled) {
        // The picture is the window in screen orientation: drawn as it is.
        const ImagePictureWindow w = pictureWindow();
        if (picture.size() == w.size) {
            if (rotation != 0) painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(w.corner, picture);
        } else if (!w.size.isEmpty()) {
            // Not yet painted for this window: stretched over it until it is.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(QRect(w.corner, w.size), picture);
        }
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
    // The press is never taken, so the chart's zooming and panning still run after the callback.
    return false;
}

void ImageTool::mouseMove(QMouseEvent* event) {
    // Every move is forwarded, whether inside the rectangle or not.
    if (onMouseMove) onMouseMove(this, event);
}

}  // namespace quor
