#include "ui/chart/vectorpicture.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace quor {

void VectorPicture::include(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (!hasExtents) {
        minX = maxX = x;
        minY = maxY = y;
        hasExtents = true;
        return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

namespace {

// One axis: drawing coordinate v in [lo, hi] onto pixels [p0, p1] (p0 for lo unless mirrored).
// A drawing without extent along the axis lands in the middle.
void axisMap(double lo, double hi, double p0, double p1, bool mirrored, double& scale, double& offset) {
    const double span = hi - lo;
    if (!(span > 0)) {
        scale = 0;
        offset = (p0 + p1) / 2;
        return;
    }
    scale = (p1 - p0) / span;
    if (mirrored) {
        scale = -scale;
        offset = p1 - scale * lo;
    } else {
        offset = p0 - scale * lo;
    }
}

}  // namespace

void PaintVectorPicture(QPainter& painter, const VectorPicture& picture, const QRectF& target, bool flipH, bool flipV) {
    if (picture.empty() || !picture.hasExtents) return;
    const QRectF r = target.normalized();
    double sx = 0, ox = 0, sy = 0, oy = 0;
    axisMap(picture.minX, picture.maxX, r.left(), r.right(), flipH, sx, ox);
    // The largest Y at the top: y runs upward in the drawing, downward on the screen.
    axisMap(picture.minY, picture.maxY, r.bottom(), r.top(), flipV, sy, oy);
    const QTransform toPixels(sx, 0, 0, sy, ox, oy);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    for (const VectorPicture::Stroke& s : picture.strokes) {
        QPen pen(s.color, 1);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawPath(toPixels.map(s.path));
    }
    // Texts of less than a pixel cannot be read, and huge ones only fill the plot.
    for (const VectorPicture::Label& l : picture.labels) {
        const double pixels = std::fabs(l.height * sy);
        if (!(pixels >= 1.0) || pixels > 4096 || l.text.isEmpty()) continue;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
        painter.save();
        painter.setFont(font);
        painter.setPen(l.color);
        painter.translate(toPixels.map(l.at));
        // Counter-clockwise in the drawing; mirrored directions turn the other way.
        const bool mirrored = (sx < 0) != (sy > 0);
        painter.rotate(mirrored ? l.angle : -l.angle);
        painter.drawText(QPointF(0, 0), l.text);
        painter.restore();
    }
    painter.restore();
}

}  // namespace quor
