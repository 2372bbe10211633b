#include "views/boreholes/columntool.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "core/geology/boreholes.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"
#include "ui/chart/fillpatterns.h"

namespace quor {

namespace {

// Pixel coordinates far outside any screen are held at this distance: what lies beyond is never
// seen, and a painter is not asked to fill shapes of astronomical size.
constexpr double FarPixels = 1e6;

double heldPixel(double p) { return std::isfinite(p) ? std::clamp(p, -FarPixels, FarPixels) : 0.0; }

}  // namespace

QColor RecordColor(int32_t c) {
    const uint32_t v = static_cast<uint32_t>(c);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

int32_t RecordColorOf(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

QByteArray TransparentBmpBytes(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const uint32_t w = static_cast<uint32_t>(image.width()), h = static_cast<uint32_t>(image.height());
    constexpr uint32_t fileHeader = 14, infoHeader = 108;
    const uint32_t pixels = w * h * 4;
    QByteArray out;
    out.reserve(static_cast<int>(fileHeader + infoHeader + pixels));
    auto u16 = [&](uint32_t v) {
        out.append(static_cast<char>(v & 0xFF));
        out.append(static_cast<char>((v >> 8) & 0xFF));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    out.append("BM", 2);
    u32(fileHeader + infoHeader + pixels);
    u32(0);
    u32(fileHeader + infoHeader);
    u32(infoHeader);
    u32(w);
    u32(h);  // positive: bottom-up rows
    u16(1);  // planes
    u16(32);
    u32(3);  // bit fields
    u32(pixels);
    u32(2835);  // 72 dpi
    u32(2835);
    u32(0);
    u32(0);
    u32(0x00FF0000);  // red
    u32(0x0000FF00);  // green
    u32(0x000000FF);  // blue
    u32(0xFF000000);  // alpha
    u32(0x73524742);  // "sRGB"
    for (int i = 0; i < 12; ++i) u32(0);  // end points and gamma
    for (int y = static_cast<int>(h) - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (uint32_t x = 0; x < w; ++x) u32(line[x]);
    }
    return out;
}

QRectF BoreholeColumnTool::columnRect() const {
    if (!series || !series->horizAxis() || !series->vertAxis() || depths.empty()) return {};
    const ChartAxis* h = series->horizAxis();
    const ChartAxis* v = series->vertAxis();
    const double x0 = h->valueToPixel(left), x1 = h->valueToPixel(right);
    // Down to the deepest known depth: an unknown one (a file's missing value) is no place.
    const double bottom = LastKnownDepth(depths);
    if (!KnownDepth(bottom)) return {};
    const double y0 = v->valueToPixel(top), y1 = v->valueToPixel(top + bottom);
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return {};
    return QRectF(QPointF(heldPixel(x0), heldPixel(y0)), QPointF(heldPixel(x1), heldPixel(y1))).normalized();
}

QPointF BoreholeColumnTool::collarPixel() const {
    if (!series || !series->horizAxis() || !series->vertAxis()) return {};
    return {heldPixel(series->horizAxis()->valueToPixel(collarX)), heldPixel(series->vertAxis()->valueToPixel(top))};
}

QPointF BoreholeColumnTool::toColumnFrame(QPointF pixel) const {
    if (angle == 0) return pixel;
    const QPointF pivot = collarPixel();
    QTransform t;
    t.translate(pivot.x(), pivot.y());
    t.rotate(-angle);
    t.translate(-pivot.x(), -pivot.y());
    return t.map(pixel);
}

bool BoreholeColumnTool::contains(QPointF pixel) const {
    const QRectF r = columnRect();
    if (r.isNull()) return false;
    const QPointF p = toColumnFrame(pixel);
    return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
}

double BoreholeColumnTool::depthAt(QPointF pixel) const {
    if (!series || !series->vertAxis()) return NoValueMarker;
    return series->vertAxis()->pixelToValue(toColumnFrame(pixel).y()) - top;
}

bool BoreholeColumnTool::knownExtent(size_t k) const {
    return k < depths.size() && KnownDepth(depths[k]) && (k == 0 || KnownDepth(depths[k - 1]));
}

int BoreholeColumnTool::layerAt(QPointF pixel) const {
    if (!contains(pixel)) return -1;
    const double d = depthAt(pixel);
    if (!std::isfinite(d)) return -1;
    for (size_t k = 0; k < depths.size(); ++k)
        if (knownExtent(k) && (k == 0 || d > depths[k - 1]) && d < depths[k]) return static_cast<int>(k);
    return -1;
}

void BoreholeColumnTool::drawLayers(QPainter& painter, const QRectF& target, double yScale,
                                    const QRectF& visible) const {
    const QRectF r = columnRect();
    const ChartAxis* v = series->vertAxis();
    const QPen pen(highlighted ? QColor(255, 0, 0) : QColor(0, 0, 0), 0);
    auto row = [&](double depth) {
        const double px = heldPixel(v->valueToPixel(top + depth));
        return target.top() + (px - r.top()) * yScale;
    };
    for (size_t k = 0; k < depths.size(); ++k) {
        // A layer with an unknown top or bottom has no extent to draw (nor to cover others with).
        if (!knownExtent(k)) continue;
        const double a = row(k == 0 ? 0.0 : depths[k - 1]), b = row(depths[k]);
        const QRectF layer = QRectF(QPointF(target.left(), a), QPointF(target.right(), b)).normalized();
        const int code = k < patterns.size() ? patterns[k] : 0;
        const int32_t colour = k < colors.size() ? colors[k] : 0;
        // Only the part that can show is filled (a deep zoom makes layers millions of pixels
        // high); the brush keeps its origin, so the pattern does not move.
        const QRectF shown = visible.isNull() ? layer : layer.intersected(visible);
        if (!shown.isEmpty()) FillPatternRect(painter, shown, code, RecordColor(colour));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(layer);
    }
    // The column's frame, from the top to the deepest known depth: where the borehole goes is
    // known even where the layers in it are not.
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(target);
}

void BoreholeColumnTool::draw(QPainter& painter) {
    const QRectF r = columnRect();
    if (depths.empty() || !series || r.isNull()) return;
    if (angle != 0) {
        const QPointF pivot = collarPixel();
        painter.translate(pivot);
        painter.rotate(angle);
        painter.translate(-pivot);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Unturned, only the clip's part of the column can show.
    const QRectF visible =
        angle == 0 && painter.hasClipping() ? painter.clipBoundingRect().adjusted(-2, -2, 2, 2) : QRectF();
    drawLayers(painter, r, 1.0, visible);
}

QImage BoreholeColumnTool::renderPicture(int maxSide) const {
    const QRectF r = columnRect();
    if (depths.empty() || !series) return {};
    const int w = std::clamp(static_cast<int>(std::lround(r.width())), 1, std::max(1, maxSide));
    const int h = std::clamp(static_cast<int>(std::lround(r.height())), 1, std::max(1, maxSide));
    QImage picture(w, h, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, false);
    const double yScale = r.height() > 1e-9 ? (h - 1) / r.height() : 1.0;
    drawLayers(p, QRectF(0, 0, w - 1, h - 1), yScale, QRectF());
    p.end();
    return picture;
}

bool BoreholeColumnTool::mousePress(QMouseEvent* event) {
    if (!onMousePress || !contains(event->position())) return false;
    onMousePress(this, event->button(), event->position());
    // A left press may still start the chart's zoom rectangle; the other buttons are taken (no
    // panning under the fill editor).
    return event->button() != Qt::LeftButton;
}

}  // namespace quor
