/*
 * Paints chart looks with QPainter: pen modes turned into raster composition modes, gradient
 * brushes, bevel frames, series marks with their callout and arrow, and four series types (area,
 * bar, error bar, high-low) with their legend symbols. DrawSeriesOfType converts each point once
 * into a pixel and a drawn flag with pointsOf and passes them to the drawer for its type; bars and
 * error bars share barWidth and originPixel. The drawing routines bracket their painter changes in
 * save/restore or a PenModeScope, so the painter the caller passes in comes back unchanged. Both
 * entry points return false for other series types, and in that case draw nothing.
 */
#include "ui/chart/lookdraw.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

#include "ui/chart/chart.h"
#include "ui/chart/chartseries.h"
#include "ui/chart/lookmap.h"

namespace quor {

// ---- pen modes ----

namespace {

// Maps a pen mode to the raster operation that has the same effect. Any other mode returns false
// and leaves out unset, so the painter keeps its current composition mode.
bool rasterMode(int mode, QPainter::CompositionMode& out) {
    switch (mode) {
        case pmNot: out = QPainter::RasterOp_NotDestination; return true;
        case pmNotCopy: out = QPainter::RasterOp_NotSource; return true;
        case pmMergePenNot: out = QPainter::RasterOp_SourceOrNotDestination; return true;
        case pmMaskPenNot: out = QPainter::RasterOp_SourceAndNotDestination; return true;
        case pmMergeNotPen: out = QPainter::RasterOp_NotSourceOrDestination; return true;
        case pmMaskNotPen: out = QPainter::RasterOp_NotSourceAndDestination; return true;
        case pmMerge: out = QPainter::RasterOp_SourceOrDestination; return true;
        case pmNotMerge: out = QPainter::RasterOp_NotSourceAndNotDestination; return true;
        case pmMask: out = QPainter::RasterOp_SourceAndDestination; return true;
        case pmNotMask: out = QPainter::RasterOp_NotSourceOrNotDestination; return true;
        case pmXor: out = QPainter::RasterOp_SourceXorDestination; return true;
        case pmNotXor: out = QPainter::RasterOp_NotSourceXorDestination; return true;
        default: return false;
    }
}

}  // namespace

// Both branches call save, so the single restore in the destructor always has a matching save, and
// every painter change made while the scope lives is undone together with the mode.
PenModeScope::PenModeScope(QPainter& painter, int penMode) : painter_(painter), old_(painter.compositionMode()) {
    QPainter::CompositionMode mode;
    if (rasterMode(penMode, mode)) {
        painter_.save();
        // Raster operations work on whole pixels.
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setCompositionMode(mode);
    } else {
        painter_.save();
    }
}

PenModeScope::~PenModeScope() { painter_.restore(); }

// Answers the same question as the constructor without needing a painter.
bool PenModeScope::setsRasterMode(int penMode) {
    QPainter::CompositionMode mode;
    return rasterMode(penMode, mode);
}

// The colour to give the pen under a mode: the black and white modes replace the series' own
// colour, and the other modes keep it.
QColor PenModeScope::penColor(int penMode, const QColor& own) {
    switch (penMode) {
        case pmBlack: return Qt::black;
        case pmWhite: return Qt::white;
        case pmNot: return Qt::white;  // the destination is inverted wherever the pen goes
        default: return own;
    }
}

// ---- gradients ----

QBrush GradientBrush(const ChartGradient& g, const QRectF& r) {
    // Colours left unset fall back to white.
    const QColor start = ChartColorToQColor(g.startColor, Qt::white);
    const QColor end = ChartColorToQColor(g.endColor, Qt::white);
    const bool hasMid = g.midColor != ChartColorNone;
    // Balance is a percentage giving where the middle colour sits, e.g. balance 30 places the
    // middle stop at 0.3 of the way from start to end.
    const double mid = std::clamp(g.balance, 0, 100) / 100.0;
    auto stops = [&](QGradient& grad) {
        grad.setColorAt(0, start);
        if (hasMid) grad.setColorAt(mid, ChartColorToQColor(g.midColor, Qt::white));
        grad.setColorAt(1, end);
    };
    switch (g.direction) {
        case gdFromCenter: case gdRadial: case gdFromTopLeft: case gdFromBottomLeft: {
            QPointF centre = r.center();
            if (g.direction == gdFromTopLeft) centre = r.topLeft();
            else if (g.direction == gdFromBottomLeft) centre = r.bottomLeft();
            else if (g.direction == gdRadial)
                centre += QPointF(g.radialX * r.width() / 100.0, g.radialY * r.height() / 100.0);
            // From the centre (or the shifted radial centre) half the diagonal reaches the
            // corners; from a corner the whole diagonal reaches the opposite one, e.g. a 300×400
            // rect gives 250 and 500. The minimum of 1 keeps the gradient valid for an empty rect.
            const double radius = std::max(1.0, std::hypot(r.width(), r.height()) /
                                                   (g.direction == gdFromTopLeft || g.direction == gdFromBottomLeft ? 1 : 2));
            // Centre colour is the end colour, as the look's "from centre" gradients go outward.
            QRadialGradient grad(centre, radius);
            grad.setColorAt(0, end);
            // The stops run from end to start here, so the middle stop moves to 1 − mid to stay
            // the same fraction away from the start colour as in the linear case.
            if (hasMid) grad.setColorAt(1 - mid, ChartColorToQColor(g.midColor, Qt::white));
            grad.setColorAt(1, start);
            return QBrush(grad);
        }
        default: break;
    }
    // Directions that match no case below run from top to bottom.
    QPointF a = r.topLeft(), b = r.bottomLeft();
    switch (g.direction) {
        case gdBottomTop: a = r.bottomLeft(), b = r.topLeft(); break;
        case gdLeftRight: a = r.topLeft(), b = r.topRight(); break;
        case gdRightLeft: a = r.topRight(), b = r.topLeft(); break;
        case gdDiagonalUp: a = r.bottomLeft(), b = r.topRight(); break;
        case gdDiagonalDown: a = r.topLeft(), b = r.bottomRight(); break;
        default: break;
    }
    QLinearGradient grad(a, b);
    stops(grad);
    return QBrush(grad);
}

// ---- bevels ----

void DrawBevel(QPainter& painter, const QRectF& rect, int bevel, int width) {
    // Any other bevel draws nothing.
    if (bevel != bvLowered && bevel != bvRaised) return;
    width = std::clamp(width, 1, 20);
    const QColor light(255, 255, 255), dark(128, 128, 128);
    const QColor topLeft = bevel == bvRaised ? light : dark;
    const QColor bottomRight = bevel == bvRaised ? dark : light;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // Ring i is inset by i pixels, and the extra −1 on the right and bottom keeps those lines
    // inside the rect's last pixel row and column.
    const QRect r = rect.toAlignedRect();
    for (int i = 0; i < width; ++i) {
        const QRect k = r.adjusted(i, i, -i - 1, -i - 1);
        // Rings stop once they collapse, e.g. a rect 10 pixels high with width 20 draws only 5
        // rings (inner height 10 − 2i − 1 must stay positive).
        if (k.width() <= 0 || k.height() <= 0) break;
        painter.setPen(topLeft);
        painter.drawLine(k.topLeft(), k.topRight());
        painter.drawLine(k.topLeft(), k.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(k.bottomLeft(), k.bottomRight());
        painter.drawLine(k.topRight(), k.bottomRight());
    }
    painter.restore();
}

// ---- marks ----

namespace {

// The tip sits at `to` and the base lies `size` pixels back along from→to, with the same width as
// `size`. A solid head is filled with the pen colour; any other head is drawn as two lines. The
// pen and brush are set without save, so callers must restore the painter themselves.
void drawArrowHead(QPainter& painter, QPointF from, QPointF to, int head, int size, const QPen& pen) {
    if (head == ahNone || size <= 0) return;
    const double len = std::hypot(to.x() - from.x(), to.y() - from.y());
    if (len <= 0) return;
    const QPointF u((to.x() - from.x()) / len, (to.y() - from.y()) / len);
    const QPointF n(-u.y(), u.x());
    const QPointF back = to - u * size;
    const QPointF p1 = back + n * (size / 2.0), p2 = back - n * (size / 2.0);
    painter.setPen(pen);
    if (head == ahSolid) {
        painter.setBrush(pen.color());
        painter.drawPolygon(QPolygonF({to, p1, p2}));
    } else {
        painter.drawLine(to, p1);
        painter.drawLine(to, p2);
    }
}

}  // namespace

// The mark box is anchored at its bottom centre, and the arrow runs from that anchor back to the
// series point.
void DrawMark(QPainter& painter, const SeriesMarks& m, QPointF point, const QRectF& boxIn, const QString& text,
              const QFont& font) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QRectF box = boxIn;
    const QPointF anchor(box.center().x(), box.bottom());

    // Callout shape at the point and the arrow from the point to the box.
    QPointF start = point;
    // The callout distance moves the arrow start from the point toward the anchor, capped at the
    // anchor, e.g. distance 5 on a 20-pixel arrow starts 5 pixels out; distance 30 puts start on
    // the anchor, so no line is drawn.
    if (m.callout.distance > 0) {
        const double len = std::hypot(anchor.x() - point.x(), anchor.y() - point.y());
        if (len > 0) start = point + (anchor - point) * std::min(1.0, m.callout.distance / len);
    }
    if (m.arrowLength > 0 || m.callout.visible) {
        const QPen arrow = ChartPenToQPen(m.arrow, Qt::white);
        if (arrow.style() != Qt::NoPen && anchor != start) {
            // The scope ends with this block, so the raster mode applies only to the arrow line.
            PenModeScope mode(painter, m.arrow.mode);
            QPen p = arrow;
            p.setColor(PenModeScope::penColor(m.arrow.mode, p.color()));
            if (!PenModeScope::drawsNothing(m.arrow.mode)) {
                painter.setPen(p);
                painter.drawLine(start, anchor);
            }
        }
        // The head pen falls back to the arrow colour, and the head is drawn even when the arrow
        // line itself has no pen.
        const QPen headPen = ChartPenToQPen(m.callout.arrow, arrow.color());
        if (headPen.style() != Qt::NoPen) drawArrowHead(painter, anchor, start, m.callout.arrowHead, m.callout.arrowHeadSize, headPen);
    }
    if (m.callout.visible) {
        SeriesPointer shape;
        shape.visible = true;
        shape.style = m.callout.style;
        shape.horizSize = m.callout.horizSize;
        shape.vertSize = m.callout.vertSize;
        shape.brush = m.callout.brush;
        shape.pen = m.callout.pen;
        shape.gradient = m.callout.gradient;
        // The callout shape is drawn as a series pointer on the point itself, not at the shifted
        // start.
        DrawPointer(painter, shape, point, ChartColorToQColor(m.callout.brush.color, Qt::black));
    }

    // The box turns with the text about its centre.
    painter.translate(box.center());
    if (m.angle != 0) painter.rotate(-m.angle);
    const QRectF local(-box.width() / 2, -box.height() / 2, box.width(), box.height());
    // A rounded rectangle gets corners with a radius of a quarter of the box's shorter side.
    const double radius = m.shapeStyle == fosRoundRectangle ? std::min(local.height(), local.width()) / 4 : 0;
    auto shapePath = [&](const QRectF& r) {
        QPainterPath path;
        if (radius > 0) path.addRoundedRect(r, radius, radius);
        else path.addRect(r);
        return path;
    };
    if (!m.transparent) {
        // Transparency is a percentage, e.g. 25 gives opacity 0.75. The shadow is filled before
        // setOpacity, so the mark's opacity is folded into its alpha instead of being applied
        // twice.
        const double opacity = 1.0 - std::clamp(m.transparency, 0, 100) / 100.0;
        if (m.shadow.horizSize != 0 || m.shadow.vertSize != 0) {
            QColor sc = ChartColorToQColor(m.shadow.color, Qt::gray);
            sc.setAlphaF(sc.alphaF() * (1.0 - std::clamp(m.shadow.transparency, 0, 100) / 100.0) * opacity);
            painter.fillPath(shapePath(local.translated(m.shadow.horizSize, m.shadow.vertSize)), sc);
        }
        painter.setOpacity(opacity);
        const QBrush brush = m.gradient.visible ? GradientBrush(m.gradient, local) : ChartBrushToQBrush(m.brush);
        painter.fillPath(shapePath(local), brush);
        const QPen frame = ChartPenToQPen(m.frame);
        if (frame.style() != Qt::NoPen) {
            painter.setPen(frame);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(shapePath(local));
        }
        DrawBevel(painter, local, m.bevel, m.bevelWidth);
        // Opacity goes back to 1 here, so the text is never faded by the mark's transparency.
        painter.setOpacity(1);
    }
    painter.setFont(font);
    if (m.font.gradient.visible) {
        // Text filled with the font's gradient.
        QPainterPath path;
        const QFontMetricsF fm(font);
        const QStringList lines = text.split('\n');
        // The first baseline sits one pixel below the box top plus the ascent, and each line is
        // centred horizontally. The gradient spans only the bounds of the text, not the whole box.
        double y = local.top() + 1 + fm.ascent();
        for (const QString& line : lines) {
            path.addText(local.center().x() - fm.horizontalAdvance(line) / 2, y, font, line);
            y += fm.height();
        }
        painter.fillPath(path, GradientBrush(m.font.gradient, path.boundingRect()));
    } else {
        painter.setPen(ChartColorToQColor(m.font.color));
        painter.drawText(local, Qt::AlignCenter, text);
    }
    painter.restore();
}

// ---- series types ----

namespace {

bool finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// pix and drawn are parallel, one entry per series point.
struct Points {
    std::vector<QPointF> pix;
    std::vector<char> drawn;
};

Points pointsOf(const ChartSeries& s) {
    Points p;
    const int n = s.count();
    p.pix.resize(n);
    p.drawn.resize(n);
    for (int i = 0; i < n; ++i) {
        p.pix[i] = s.pointPixel(i);
        // A point is drawn only when it is not skipped, has a colour, has no missing x or y, and
        // maps to a finite pixel.
        p.drawn[i] = !s.skipped(i) && s.pointColor(i) != ChartColorNone && !IsMissing(s.xValue(i)) &&
                     !IsMissing(s.yValue(i)) && finite(p.pix[i]);
    }
    return p;
}

// The pixel of the value axis' origin (0 when on the axis, else the axis' low end).
double originPixel(const ChartSeries& s) {
    const ChartAxis* v = s.vertAxis();
    const double lo = std::min(v->plotStartPixel(), v->plotEndPixel());
    const double hi = std::max(v->plotStartPixel(), v->plotEndPixel());
    if (s.useAreaOrigin) {
        // Far outside the plot is as good as the plot's edge, and keeps the polygon in range.
        const double origin = v->valueToPixel(s.areaOrigin);
        if (std::isfinite(origin)) return std::clamp(origin, lo - 100000, hi + 100000);
    }
    // Otherwise the pixel of value 0 is clamped into the plot, so a range lying wholly above or
    // below zero puts the base on the plot's edge. When 0 has no finite pixel, the plot's start
    // pixel is used.
    const double zero = v->valueToPixel(0);
    if (std::isfinite(zero)) return std::clamp(zero, lo, hi);
    return v->plotStartPixel();
}

double barWidth(const ChartSeries& s, const Points& p) {
    double best = 0;
    double prev = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> xs;
    for (size_t i = 0; i < p.pix.size(); ++i)
        if (p.drawn[i]) xs.push_back(p.pix[i].x());
    std::sort(xs.begin(), xs.end());
    for (double x : xs) {
        if (std::isfinite(prev) && x - prev > 0.5 && (best == 0 || x - prev < best)) best = x - prev;
        prev = x;
    }
    if (best == 0) best = std::max(4.0, std::fabs(s.horizAxis()->plotEndPixel() - s.horizAxis()->plotStartPixel()) / 10);
    return std::max(1.0, best * 0.7);
}

// A default colour is replaced by the fallback (the series or point colour) before the brush is
// made.
QBrush fillOf(const ChartBrush& b, const QColor& fallback) {
    ChartBrush brush = b;
    if (brush.color == ChartColorDefault) brush.color = QColorToChartColor(fallback);
    return ChartBrushToQBrush(brush, fallback);
}

// The pen takes the mode's colour, and a mode that drawsNothing reports gets no pen at all. Any
// raster mode must already have been set by the caller's PenModeScope.
void setLinePen(QPainter& painter, const ChartPen& p, const QColor& fallback) {
    QPen pen = ChartPenToQPen(p, fallback);
    pen.setColor(PenModeScope::penColor(p.mode, pen.color()));
    painter.setPen(PenModeScope::drawsNothing(p.mode) ? QPen(Qt::NoPen) : pen);
}

// Fills each run of consecutive drawn points down to the base pixel and then strokes the run's top
// line. A run of a single point draws nothing.
void drawArea(QPainter& painter, const ChartSeries& s, const Points& p) {
    const SeriesLook& l = s.look();
    const double base = originPixel(s);
    QPolygonF run;
    auto flush = [&]() {
        if (run.size() >= 2) {
            QPolygonF poly = run;
            // The polygon closes down to the base below the last point and back along the base to
            // below the first.
            poly << QPointF(run.back().x(), base) << QPointF(run.front().x(), base);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fillOf(l.brush, s.color()));
            painter.drawPolygon(poly);
            // The raster mode covers only the outline; the fill above uses the painter's normal
            // composition.
            PenModeScope mode(painter, l.linePen.mode);
            setLinePen(painter, l.linePen, s.color());
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(run);
        }
        run.clear();
    };
    for (size_t i = 0; i < p.pix.size(); ++i) {
        if (!p.drawn[i]) {
            // A skipped point keeps the run going, while any other undrawn point ends it, e.g.
            // with point 2 missing, points 0–4 give runs 0–1 and 3–4, but with point 2 skipped
            // they give a single run 0, 1, 3, 4.
            if (!s.skipped(static_cast<int>(i))) flush();
            continue;
        }
        run << p.pix[i];
    }
    flush();
}

void drawBars(QPainter& painter, const ChartSeries& s, const Points& p, const ChartBrush& brush, const ChartPen& border) {
    const double w = barWidth(s, p);
    const double base = originPixel(s);
    for (size_t i = 0; i < p.pix.size(); ++i) {
        if (!p.drawn[i]) continue;
        const QColor c = s.pointQColor(static_cast<int>(i));
        // normalized lets a bar extend up or down from the base, whichever side of it the point
        // lies on.
        const QRectF bar = QRectF(QPointF(p.pix[i].x() - w / 2, p.pix[i].y()), QPointF(p.pix[i].x() + w / 2, base)).normalized();
        painter.setBrush(fillOf(brush, c));
        // Each bar has its own scope, so the painter is saved and restored once per bar.
        PenModeScope mode(painter, border.mode);
        setLinePen(painter, border, Qt::black);
        painter.drawRect(bar);
    }
}

void drawErrors(QPainter& painter, const ChartSeries& s, const Points& p) {
    const SeriesLook& l = s.look();
    const double w = barWidth(s, p);
    // The cap is either a pixel width or a percentage of the bar width, e.g. errorWidth 50 with
    // 14-pixel bars gives a cap of 7.
    const double cap = l.errorWidthUnits == ewuPixels ? l.errorWidth : w * l.errorWidth / 100.0;
    PenModeScope mode(painter, l.errorPen.mode);
    setLinePen(painter, l.errorPen, Qt::black);
    painter.setBrush(Qt::NoBrush);
    const int n = static_cast<int>(p.pix.size());
    for (int i = 0; i < n; ++i) {
        // Points beyond the end of either error list get no whiskers.
        if (!p.drawn[i] || i >= static_cast<int>(s.errorLow.values.size()) ||
            i >= static_cast<int>(s.errorHigh.values.size()))
            continue;
        // Both values are axis values passed to valueToPixel, not offsets from the point. Equal
        // values draw nothing.
        const double lo = s.errorLow.values[i], hi = s.errorHigh.values[i];
        if (lo == hi) continue;
        const QPointF c = p.pix[i];
        // The top and bottom styles run along the vertical axis, and every other style along the
        // horizontal one.
        const bool vertical = l.errorStyle == essTop || l.errorStyle == essBottom || l.errorStyle == essTopBottom;
        const ChartAxis* axis = vertical ? s.vertAxis() : s.horizAxis();
        auto whisker = [&](double value) {
            const double e = axis->valueToPixel(value);
            if (!std::isfinite(e)) return;
            if (vertical) {
                painter.drawLine(QPointF(c.x(), c.y()), QPointF(c.x(), e));
                painter.drawLine(QPointF(c.x() - cap / 2, e), QPointF(c.x() + cap / 2, e));
            } else {
                painter.drawLine(QPointF(c.x(), c.y()), QPointF(e, c.y()));
                painter.drawLine(QPointF(e, c.y() - cap / 2), QPointF(e, c.y() + cap / 2));
            }
        };
        switch (l.errorStyle) {
            case essTop: case essRight: whisker(hi); break;
            case essBottom: case essLeft: whisker(lo); break;
            // Styles not named above draw both whiskers.
            default: whisker(lo), whisker(hi); break;
        }
    }
}

void drawHighLow(QPainter& painter, const ChartSeries& s, const Points& p) {
    const SeriesLook& l = s.look();
    const ChartValueList* lows = s.findValueList("Low");
    const int n = static_cast<int>(p.pix.size());
    std::vector<QPointF> low(n);
    std::vector<char> ok(n);
    for (int i = 0; i < n; ++i) {
        // The series y values form the high line and the "Low" list forms the low line. Where that
        // list is absent or too short, y is used instead, giving a band of zero height.
        const double v = lows && i < static_cast<int>(lows->values.size()) ? lows->values[i] : s.yValue(i);
        low[i] = QPointF(p.pix[i].x(), s.vertAxis()->valueToPixel(v));
        ok[i] = p.drawn[i] && std::isfinite(low[i].y());
    }
    const double opacity = 1.0 - std::clamp(l.highLowTransparency, 0, 100) / 100.0;
    painter.save();
    painter.setOpacity(opacity);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i + 1 < n; ++i) {
        if (!ok[i] || !ok[i + 1]) continue;
        // Pixels grow downwards: a high above its low has the smaller y.
        const bool highAbove = p.pix[i].y() <= low[i].y() && p.pix[i + 1].y() <= low[i + 1].y();
        painter.setBrush(fillOf(highAbove ? l.highBrush : l.lowBrush, s.color()));
        painter.drawPolygon(QPolygonF({p.pix[i], p.pix[i + 1], low[i + 1], low[i]}));
    }
    painter.restore();
    // Both lines break at the same points, because both use ok, which requires a drawn high and a
    // finite low pixel.
    auto line = [&](const std::vector<QPointF>& pts, const ChartPen& pen) {
        PenModeScope mode(painter, pen.mode);
        setLinePen(painter, pen, s.color());
        QPolygonF run;
        for (int i = 0; i < n; ++i) {
            if (!ok[i]) {
                if (run.size() >= 2) painter.drawPolyline(run);
                run.clear();
                continue;
            }
            run << pts[i];
        }
        if (run.size() >= 2) painter.drawPolyline(run);
    };
    line(p.pix, l.highPen);
    line(low, l.lowPen);
}

}  // namespace

// Returns false for other series types so the caller can draw them, and returns true for an empty
// series without painting anything. An error bar series draws its bars first and then the whiskers
// on top.
bool DrawSeriesOfType(QPainter& painter, const ChartSeries& s) {
    const ChartSeriesType type = s.seriesType();
    if (type != ChartSeriesType::Area && type != ChartSeriesType::Bar && type != ChartSeriesType::ErrorBar &&
        type != ChartSeriesType::HighLow)
        return false;
    if (s.count() == 0) return true;
    const Points p = pointsOf(s);
    painter.save();
    switch (type) {
        case ChartSeriesType::Area: drawArea(painter, s, p); break;
        case ChartSeriesType::Bar: drawBars(painter, s, p, s.look().brush, s.look().pen); break;
        case ChartSeriesType::ErrorBar:
            drawBars(painter, s, p, s.look().brush, s.look().pen);
            drawErrors(painter, s, p);
            break;
        default: drawHighLow(painter, s, p); break;
    }
    painter.restore();
    return true;
}

// Draws the legend symbol inside the rect inset by 2 pixels, and returns false with nothing drawn
// for other series types.
bool DrawSymbolOfType(QPainter& painter, const ChartSeries& s, const QRectF& rect) {
    const SeriesLook& l = s.look();
    painter.save();
    bool done = true;
    const QRectF box = rect.adjusted(2, 2, -2, -2);
    switch (s.seriesType()) {
        case ChartSeriesType::Area:
            painter.setPen(Qt::NoPen);
            painter.setBrush(fillOf(l.brush, s.color()));
            painter.drawRect(box);
            setLinePen(painter, l.linePen, s.color());
            painter.drawLine(box.topLeft(), box.topRight());
            break;
        case ChartSeriesType::Bar: case ChartSeriesType::ErrorBar:
            painter.setBrush(fillOf(l.brush, s.color()));
            setLinePen(painter, l.pen, Qt::black);
            painter.drawRect(box);
            break;
        case ChartSeriesType::HighLow:
            setLinePen(painter, l.highPen, s.color());
            painter.drawLine(box.topLeft(), box.topRight());
            setLinePen(painter, l.lowPen, s.color());
            painter.drawLine(box.bottomLeft(), box.bottomRight());
            break;
        default: done = false; break;
    }
    painter.restore();
    return done;
}

}  // namespace quor
