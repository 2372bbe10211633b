#include "ui/chart/lookmap.h"

#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "core/numerics/parallel.h"
#include "ui/chart/lookdraw.h"
#include "ui/chart/symbolfont.h"

namespace quor {

bool IsNoColor(ChartColor c) { return c == ChartColorNone; }

namespace {

// Windows system colour indexes to palette roles.
QColor systemColor(int index) {
    const QPalette pal = QApplication::palette();
    switch (index) {
        case 5: return pal.color(QPalette::Base);               // window background
        case 7: case 8: case 9: return pal.color(QPalette::WindowText);
        case 13: return pal.color(QPalette::Highlight);
        case 14: return pal.color(QPalette::HighlightedText);
        case 15: return pal.color(QPalette::Button);             // button face
        case 16: return pal.color(QPalette::Mid);                // button shadow
        case 17: return pal.color(QPalette::Disabled, QPalette::Text);
        case 18: return pal.color(QPalette::ButtonText);
        case 20: return pal.color(QPalette::Light);
        case 21: return pal.color(QPalette::Shadow);
        case 22: return pal.color(QPalette::Midlight);
        case 23: return pal.color(QPalette::ToolTipText);
        case 24: return pal.color(QPalette::ToolTipBase);
        default: return pal.color(QPalette::Window);
    }
}

}  // namespace

QColor ChartColorToQColor(ChartColor c, const QColor& fallback) {
    if (c == ChartColorNone) return Qt::transparent;
    if (c == ChartColorDefault) return fallback;
    if (c < 0) return systemColor(c & 0xFF);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

ChartColor QColorToChartColor(const QColor& c) { return RgbColor(c.red(), c.green(), c.blue()); }

QPen ChartPenToQPen(const ChartPen& p, const QColor& fallback) {
    if (!p.visible || p.style == psClear || p.color == ChartColorNone) return QPen(Qt::NoPen);
    QPen pen(ChartColorToQColor(p.color, fallback));
    pen.setWidth(std::max(0, p.width));
    switch (p.style) {
        case psDash: pen.setStyle(Qt::DashLine); break;
        case psDot: pen.setStyle(Qt::DotLine); break;
        case psDashDot: pen.setStyle(Qt::DashDotLine); break;
        case psDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
        default: pen.setStyle(Qt::SolidLine); break;
    }
    if (p.smallDots) {
        pen.setWidth(1);
        pen.setDashPattern({1.0, 1.0});
    }
    switch (p.endStyle) {
        case esSquare: pen.setCapStyle(Qt::SquareCap); break;
        case esFlat: pen.setCapStyle(Qt::FlatCap); break;
        default: pen.setCapStyle(Qt::RoundCap); break;
    }
    return pen;
}

QBrush ChartBrushToQBrush(const ChartBrush& b, const QColor& fallback) {
    if (b.style == bsClear || b.color == ChartColorNone) return QBrush(Qt::NoBrush);
    const QColor c = ChartColorToQColor(b.color, fallback);
    switch (b.style) {
        case bsHorizontal: return QBrush(c, Qt::HorPattern);
        case bsVertical: return QBrush(c, Qt::VerPattern);
        case bsFDiagonal: return QBrush(c, Qt::FDiagPattern);
        case bsBDiagonal: return QBrush(c, Qt::BDiagPattern);
        case bsCross: return QBrush(c, Qt::CrossPattern);
        case bsDiagCross: return QBrush(c, Qt::DiagCrossPattern);
        default: return QBrush(c, Qt::SolidPattern);
    }
}

QFont ChartFontToQFont(const ChartFont& f) {
    QFont font(QString::fromStdString(f.name));
    if (f.size > 0) font.setPointSize(f.size);
    else if (f.height != 0) font.setPixelSize(std::abs(f.height));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    if (f.pitch == fpFixed) font.setFixedPitch(true);
    return font;
}

QFont ChartFontFor(const ChartFont& f, QString& text) { return SymbolResolvedFont(ChartFontToQFont(f), text); }

QPolygonF PointerPolygon(int style, QPointF c, double w, double h) {
    const double x = c.x(), y = c.y();
    switch (style) {
        case psCircle: {
            const int n = std::max(8, static_cast<int>(2 * (w + h)));
            // The unit circle of the last vertex count (charts draw thousands of equal pointers).
            static thread_local std::vector<QPointF> unit;
            if (static_cast<int>(unit.size()) != n) {
                unit.resize(static_cast<size_t>(n));
                for (int i = 0; i < n; ++i) {
                    const double a = 2 * M_PI * i / n;
                    unit[static_cast<size_t>(i)] = QPointF(std::cos(a), std::sin(a));
                }
            }
            QPolygonF poly;
            poly.reserve(n);
            for (const QPointF& u : unit) poly << QPointF(x + w * u.x(), y + h * u.y());
            return poly;
        }
        case psTriangle: return QPolygonF({QPointF(x - w, y + h), QPointF(x, y - h), QPointF(x + w, y + h)});
        case psDownTriangle: return QPolygonF({QPointF(x - w, y - h), QPointF(x, y + h), QPointF(x + w, y - h)});
        case psLeftTriangle: return QPolygonF({QPointF(x + w, y - h), QPointF(x - w, y), QPointF(x + w, y + h)});
        case psRightTriangle: return QPolygonF({QPointF(x - w, y - h), QPointF(x + w, y), QPointF(x - w, y + h)});
        case psDiamond: return QPolygonF({QPointF(x, y - h), QPointF(x + w, y), QPointF(x, y + h), QPointF(x - w, y)});
        case psCross: return QPolygonF({QPointF(x - w, y), QPointF(x + w, y), QPointF(x, y - h), QPointF(x, y + h)});
        case psDiagCross:
            return QPolygonF({QPointF(x - w, y - h), QPointF(x + w, y + h), QPointF(x - w, y + h), QPointF(x + w, y - h)});
        case psStar:
            return QPolygonF({QPointF(x - w, y), QPointF(x + w, y), QPointF(x, y - h), QPointF(x, y + h),
                              QPointF(x - w, y - h), QPointF(x + w, y + h), QPointF(x - w, y + h), QPointF(x + w, y - h)});
        case psSmallDot: return QPolygonF({QPointF(x, y)});
        case psNothing: return {};
        default:
            return QPolygonF({QPointF(x - w, y - h), QPointF(x + w, y - h), QPointF(x + w, y + h), QPointF(x - w, y + h)});
    }
}

bool PointerIsLines(int style) { return style == psCross || style == psDiagCross || style == psStar; }

void DrawPointer(QPainter& painter, const SeriesPointer& p, QPointF centre, const QColor& pointColor) {
    if (p.style == psNothing) return;
    const QColor fill = p.brush.color == ChartColorDefault ? pointColor : ChartColorToQColor(p.brush.color, pointColor);
    if (p.style == psSmallDot) {
        painter.setPen(QPen(fill, 1));
        painter.drawPoint(centre);
        return;
    }
    const QPolygonF poly = PointerPolygon(p.style, centre, p.horizSize, p.vertSize);
    if (PointerIsLines(p.style)) {
        QPen pen = ChartPenToQPen(p.pen, pointColor);
        if (pen.style() == Qt::NoPen) pen = QPen(fill, 1);
        else pen.setColor(fill);
        painter.setPen(pen);
        for (int i = 0; i + 1 < poly.size(); i += 2) painter.drawLine(poly[i], poly[i + 1]);
        return;
    }
    QPen border = ChartPenToQPen(p.pen, Qt::black);
    if (border.style() != Qt::NoPen) border.setColor(PenModeScope::penColor(p.pen.mode, border.color()));
    if (PenModeScope::drawsNothing(p.pen.mode)) border = QPen(Qt::NoPen);
    painter.setPen(border);
    ChartBrush b = p.brush;
    b.color = QColorToChartColor(fill);
    if (!fill.isValid() || fill.alpha() == 0) b.color = ChartColorNone;
    if (p.gradient.visible)
        painter.setBrush(GradientBrush(p.gradient, QRectF(centre.x() - p.horizSize, centre.y() - p.vertSize,
                                                          2.0 * p.horizSize, 2.0 * p.vertSize)));
    else painter.setBrush(ChartBrushToQBrush(b, fill));
    // Pen and brush are set: without a raster operation there is nothing of the painter's state
    // to keep apart (a chart draws thousands of pointers).
    std::optional<PenModeScope> mode;
    if (PenModeScope::setsRasterMode(p.pen.mode)) mode.emplace(painter, p.pen.mode);
    if (p.style == psRectangle) painter.drawRect(QRectF(poly[0], poly[2]));
    // Small circles as their polygon: the same pixels, without the curve flattening per point.
    else if (p.style == psCircle && (p.horizSize > 3 || p.vertSize > 3)) painter.drawEllipse(centre, p.horizSize, p.vertSize);
    else painter.drawPolygon(poly);
}

namespace {

// Below this many pointers the columns cost more than they save.
constexpr size_t kPointersInColumns = 2048;

// The image the painter draws into when it draws straight into one (an image, or a pixmap held
// as one), its coordinates at most shifted (the charts shift smooth drawing by half a pixel) and
// its drawing clipped to whole pixels of one rectangle at most (`clip`, in the image's pixels,
// when `clipped`); nullptr for any other painter (a widget, a printer, a vector picture, a
// turned or scaled drawing, a clip of another shape).
QImage* rasterImageOf(QPainter& painter, QRect& clip, bool& clipped) {
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !painter.device()) return nullptr;
    const int deviceType = painter.device()->devType();
    if (deviceType != QInternal::Image && deviceType != QInternal::Pixmap) return nullptr;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    if (!image->isDetached() || image->depth() < 8 || image->depth() % 8 != 0 || image->colorCount() != 0 ||
        image->devicePixelRatio() != 1.0)
        return nullptr;
    const QTransform shift = painter.worldTransform();
    if (shift.type() > QTransform::TxTranslate || painter.deviceTransform() != shift) return nullptr;
    clipped = painter.hasClipping();
    if (clipped) {
        if (painter.clipRegion().rectCount() != 1) return nullptr;
        const QRectF pixels = shift.mapRect(painter.clipBoundingRect());
        clip = pixels.toRect();
        if (QRectF(clip) != pixels) return nullptr;
    }
    return image;
}

}  // namespace

bool DrawPointers(QPainter& painter, const SeriesPointer& p, const std::vector<QPointF>& centres,
                  const std::vector<QColor>& pointColors, int columns) {
    const size_t n = std::min(centres.size(), pointColors.size());
    const auto oneByOne = [&] {
        for (size_t i = 0; i < n; ++i) DrawPointer(painter, p, centres[i], pointColors[i]);
        return false;
    };
    if (columns <= 0) columns = WorkerThreads();
    // System colours come from the application's palette, and so are looked up on this thread
    // only.
    const bool ownColours = p.brush.color >= 0 && p.pen.color >= 0 && !p.gradient.visible;
    QRect clip;
    bool clipped = false;
    QImage* target = n >= kPointersInColumns && columns > 1 && p.style != psNothing && ownColours
                         ? rasterImageOf(painter, clip, clipped)
                         : nullptr;
    if (!target) return oneByOne();
    // The image is cut into columns of about equal numbers of pointers. Each column is drawn on an
    // image of the same size holding a copy of the rows the pointers reach, with every pointer
    // that reaches into the column, in their order, and only the column's own pixels are copied
    // back: every pixel is blended with the same pointers in the same order as when they are
    // drawn one by one onto the image, and at the same coordinates.
    const int width = target->width(), height = target->height();
    const QTransform shift = painter.worldTransform();
    // How far from its centre a pointer may colour a pixel: its half size, its pen, and the
    // smoothing of its edges.
    const QPen border = ChartPenToQPen(p.pen, Qt::black);
    const double penReach = std::max(1.0, border.widthF()) + 3.0;
    const double reach = std::abs(static_cast<double>(p.horizSize)) + penReach;
    const double reachDown = std::abs(static_cast<double>(p.vertSize)) + penReach;
    std::vector<double> xs;
    xs.reserve(n);
    double lowest = std::numeric_limits<double>::infinity(), highest = -lowest;
    bool finite = true;
    for (size_t i = 0; i < n && finite; ++i) {
        const QPointF at = centres[i] + QPointF(shift.dx(), shift.dy());
        finite = std::isfinite(at.x()) && std::isfinite(at.y());
        xs.push_back(at.x());
        lowest = std::min(lowest, at.y());
        highest = std::max(highest, at.y());
    }
    if (!finite) return oneByOne();
    const int top = static_cast<int>(std::clamp(std::floor(lowest - reachDown), 0.0, static_cast<double>(height)));
    const int bottom = static_cast<int>(std::clamp(std::ceil(highest + reachDown) + 1, 0.0, static_cast<double>(height)));
    std::sort(xs.begin(), xs.end());
    std::vector<int> bounds{0};
    for (int k = 1; k < columns; ++k) {
        const double x = std::floor(xs[xs.size() * static_cast<size_t>(k) / static_cast<size_t>(columns)]);
        const int bound = static_cast<int>(std::clamp(x, static_cast<double>(bounds.back()), static_cast<double>(width)));
        if (bound > bounds.back() && bound < width) bounds.push_back(bound);
    }
    bounds.push_back(width);
    const QPainter::RenderHints hints = painter.renderHints();
    const QPainter::CompositionMode mode = painter.compositionMode();
    const double opacity = painter.opacity();
    const QPoint brushOrigin = painter.brushOrigin();
    const QBrush background = painter.background();
    const Qt::BGMode backgroundMode = painter.backgroundMode();
    const QImage& source = *target;
    const int count = static_cast<int>(bounds.size()) - 1;
    const qsizetype rowBytes = source.bytesPerLine();
    std::vector<QImage> drawn(static_cast<size_t>(count));
    ForEachChunk(count, [&](int c) {
        const double left = bounds[static_cast<size_t>(c)], right = bounds[static_cast<size_t>(c) + 1];
        // The rows out of the pointers' reach are neither read nor written (nor copied).
        QImage image(width, height, source.format());
        if (image.isNull() || image.bytesPerLine() != rowBytes) return;  // drawn one by one below
        if (bottom > top)
            std::memcpy(image.bits() + top * rowBytes, source.constScanLine(top), static_cast<size_t>((bottom - top) * rowBytes));
        QPainter q(&image);
        q.setRenderHints(hints);
        q.setCompositionMode(mode);
        q.setOpacity(opacity);
        q.setBrushOrigin(brushOrigin);
        q.setBackground(background);
        q.setBackgroundMode(backgroundMode);
        if (clipped) q.setClipRect(clip);
        q.setWorldTransform(shift);
        for (size_t i = 0; i < n; ++i) {
            const double x = centres[i].x() + shift.dx();
            if (x + reach < left || x - reach >= right) continue;
            DrawPointer(q, p, centres[i], pointColors[i]);
        }
        q.end();
        drawn[static_cast<size_t>(c)] = std::move(image);
    });
    if (std::any_of(drawn.begin(), drawn.end(), [](const QImage& image) { return image.isNull(); })) return oneByOne();
    const size_t pixelBytes = static_cast<size_t>(target->depth() / 8);
    uchar* bits = target->bits();  // detached: the painter's own pixels
    ForEachChunk(count, [&](int c) {
        const size_t left = static_cast<size_t>(bounds[static_cast<size_t>(c)]);
        const size_t bytes = (static_cast<size_t>(bounds[static_cast<size_t>(c) + 1]) - left) * pixelBytes;
        const QImage& image = drawn[static_cast<size_t>(c)];
        for (int y = top; y < bottom; ++y)
            std::memcpy(bits + y * rowBytes + left * pixelBytes, image.constScanLine(y) + left * pixelBytes, bytes);
    });
    return true;
}

}  // namespace quor
