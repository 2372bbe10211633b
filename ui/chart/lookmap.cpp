#include "ui/chart/lookmap.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

#include <cmath>
#include <optional>
#include <vector>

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

}  // namespace quor
