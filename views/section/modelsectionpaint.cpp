/*
 * Paints a model section (stations along a line, each with a column of layers carrying one of two
 * parameters) into a QImage. ModelSectionPixelMap turns line positions and depths into picture
 * coordinates, either by a linear map or through a chart's axes, and ModelSectionPainter uses it
 * for every cell. Display modes 0 and 1 paint cell by cell as rectangles, as slanted columns that
 * follow the surface, or as columns that follow the relief; modes 2 and 3 rebuild the whole
 * picture as contour or smooth quads through SmoothSectionImage and then draw labels over it. The
 * painter opens its QPainter lazily in canvas() and ends it in finish(), which must happen before
 * the picture is filled, converted or swapped out. A separate static routine draws the colour bar
 * with its level labels.
 */
#include "views/section/modelsectionpaint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"
#include "ui/chart/charttools.h"
#include "ui/chart/fontrecordqt.h"
#include "ui/chart/htmltext.h"
#include "ui/chart/lookmap.h"
#include "ui/palette/textcontrast.h"
#include "core/files/boundaries.h"
#include "core/numerics/arrayops.h"
#include "core/numerics/numtext.h"
#include "ui/section/levelset.h"
#include "views/section/pictureclip.h"
#include "views/section/smoothimage.h"

namespace quor {

namespace {

QColor colorOf(int32_t c) { return ChartColorToQColor(c, Qt::black); }

// Half-open horizontal line of the picture's own convention: from x1 up to, not including, x2.
void hLine(QPainter& p, int x1, int x2, int y) {
    // QPainter::drawLine covers both end points, so the last pixel is x2 - 1; an empty or reversed
    // range (x2 <= x1) draws nothing. For example, x1 = 3 and x2 = 7 cover columns 3 to 6.
    if (x2 > x1) p.drawLine(x1, y, x2 - 1, y);
}

// v rounded to a multiple of 10^digit, halves to even.
double roundToDigit(double v, int digit) {
    // For a negative digit the factor 10^-digit is a whole number, so the code multiplies and
    // divides by it and never multiplies by an inexact 0.1. For example, v = 3.456 and digit = -1
    // give 34.56, then 35, then 3.5.
    if (digit < 0) {
        const double f = std::pow(10.0, -digit);
        return std::nearbyint(v * f) / f;
    }
    // For example, v = 1234 and digit = 2 give 12.34, then 12, then 1200.
    const double f = std::pow(10.0, digit);
    return std::nearbyint(v / f) * f;
}

size_t layerCountOf(const StationData& s, int parameter) {
    // Any parameter other than 0 or 1 has no layers. Otherwise the count is the shorter of the
    // depth list and the value list, so a layer index below it is valid in both.
    if (parameter < 0 || parameter > 1) return 0;
    return std::min(s.depth.size(), s.params[static_cast<size_t>(parameter)].size());
}

// Liang-Barsky: the part of segment a-b inside a rectangle; false when none.
bool clipSegmentTo(QPointF& a, QPointF& b, const QRectF& box) {
    // t0 and t1 bound the visible part of the segment, measured from a (t = 0) to b (t = 1). Each
    // of the four box edges can only narrow that range.
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // A zero p means the segment runs parallel to that edge. A negative q then puts it wholly
        // outside.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the segment enters through that edge and raises t0; a positive p
        // means it leaves and lowers t1. For example, a = (-10, 5), b = (10, 5) and a box from x =
        // 0 to 20 give t = 0.5 at the left edge, so a moves to (0, 5), while the right edge gives
        // t = 1.5 and b stays.
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // Both new ends are measured from the original a. Without this copy, moving a first would
    // shift the point computed for b.
    const QPointF a0 = a;
    if (t1 < 1) b = QPointF(a0.x() + t1 * dx, a0.y() + t1 * dy);
    if (t0 > 0) a = QPointF(a0.x() + t0 * dx, a0.y() + t0 * dy);
    return true;
}

// A whole pixel coordinate (NaN as 0), within a range a double holds exactly.
double wholePixel(double v) {
    // Infinities clamp to the ±1e15 limits, which stay below 2^53, so the result is still a whole
    // number.
    if (std::isnan(v)) return 0;
    return std::clamp(std::nearbyint(v), -1e15, 1e15);
}

// A whole pixel coordinate (NaN as 0) kept within [lo, hi].
int guardedPixel(double v, double lo, double hi) {
    // The clamp comes before the cast, so out-of-range and infinite coordinates become the nearest
    // bound rather than overflowing the int conversion.
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(std::nearbyint(v), lo, hi));
}

// A station counts only when it is flagged as holding this parameter and also has at least one
// layer for it.
bool hasParameter(const StationData& s, int parameter) {
    return parameter >= 0 && parameter <= 1 && s.hasParamKind[static_cast<size_t>(parameter)] &&
           layerCountOf(s, parameter) > 0;
}

}  // namespace

// ---------------------------------------------------------------- pixel mapping

ModelSectionPixelMap ModelSectionPixelMap::Linear(double xLeft, double xRight, double zTop, double zBottom,
                                                  double width, double height, double left, double top) {
    // xScale_ is picture pixels per line unit, and xOffset_ puts xLeft at left. For example, xLeft
    // = 0, xRight = 100, width = 500 and left = 20 give scale 5 and offset 20, so x = 10 becomes
    // chart pixel 70 and picture pixel 50. An empty range gives scale 0: every x lands on left,
    // and PixelToX returns NaN.
    ModelSectionPixelMap m;
    m.left_ = left;
    m.top_ = top;
    m.xScale_ = xRight != xLeft ? width / (xRight - xLeft) : 0.0;
    m.xOffset_ = left - m.xScale_ * xLeft;
    m.zScale_ = zBottom != zTop ? height / (zBottom - zTop) : 0.0;
    m.zOffset_ = top - m.zScale_ * zTop;
    return m;
}

// Coordinates go through the series' axes. If the tool has no series, or the series lacks either
// axis, all four conversions return NaN, so every mapped coordinate is NaN.
ModelSectionPixelMap ModelSectionPixelMap::FromImageTool(const ImageTool& tool) {
    ModelSectionPixelMap m;
    const QPointF origin = tool.pictureWindow().origin;
    m.left_ = origin.x();
    m.top_ = origin.y();
    const ChartAxis* h = tool.series ? tool.series->horizAxis() : nullptr;
    const ChartAxis* v = tool.series ? tool.series->vertAxis() : nullptr;
    if (!h || !v) {
        const auto none = [](double) { return std::numeric_limits<double>::quiet_NaN(); };
        m.xToChart_ = m.zToChart_ = m.chartToX_ = m.chartToZ_ = none;
        return m;
    }
    // The lambdas keep raw axis pointers, so the axes must outlive this map.
    m.xToChart_ = [h](double x) { return h->valueToPixel(x); };
    m.zToChart_ = [v](double z) { return v->valueToPixel(z); };
    m.chartToX_ = [h](double p) { return h->pixelToValue(p); };
    m.chartToZ_ = [v](double p) { return v->pixelToValue(p); };
    return m;
}

double ModelSectionPixelMap::XToImage(double x) const {
    // An axis function, when set, takes precedence over the linear scale. Subtracting the picture
    // origin turns a chart pixel into a picture pixel.
    return (xToChart_ ? xToChart_(x) : xScale_ * x + xOffset_) - left_;
}

double ModelSectionPixelMap::DepthToImage(double z) const {
    return (zToChart_ ? zToChart_(z) : zScale_ * z + zOffset_) - top_;
}

int ModelSectionPixelMap::XToPixel(double x) const { return RoundToInt(XToImage(x)); }

int ModelSectionPixelMap::DepthToPixel(double z) const { return RoundToInt(DepthToImage(z)); }

double ModelSectionPixelMap::PixelToX(double px) const {
    // The argument is a chart pixel: unlike XToImage, the picture origin is neither subtracted nor
    // added here.
    if (chartToX_) return chartToX_(px);
    return xScale_ != 0.0 ? (px - xOffset_) / xScale_ : std::numeric_limits<double>::quiet_NaN();
}

double ModelSectionPixelMap::PixelToDepth(double py) const {
    if (chartToZ_) return chartToZ_(py);
    return zScale_ != 0.0 ? (py - zOffset_) / zScale_ : std::numeric_limits<double>::quiet_NaN();
}

// ---------------------------------------------------------------- painter

ModelSectionPainter::ModelSectionPainter(const ModelSectionState& state, const ModelSectionPixelMap& map,
                                         QImage& image, TGradPalette* palette, const arofcomplexM* relief)
    : state_(state), map_(map), image_(image), palette_(palette), relief_(relief) {}

// Ends any open QPainter so that every pending drawing reaches the image before the painter goes
// away.
ModelSectionPainter::~ModelSectionPainter() { finish(); }

// The QPainter has to be ended before image_ is filled, converted or swapped. The next canvas()
// call opens a new one.
void ModelSectionPainter::finish() {
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

QPainter& ModelSectionPainter::canvas() {
    // The format is converted before the QPainter is created, because convertToFormat replaces
    // image_ and the painter must work on the converted picture. A null image is left unconverted.
    if (!painter_) {
        // Direct pixel work of the smooth modes and the inverting outline want a 32-bit picture.
        if (image_.format() != QImage::Format_RGB32 && image_.format() != QImage::Format_ARGB32 &&
            image_.format() != QImage::Format_ARGB32_Premultiplied && !image_.isNull())
            image_ = image_.convertToFormat(QImage::Format_RGB32);
        painter_ = std::make_unique<QPainter>(&image_);
    }
    return *painter_;
}

// Picture coordinates are allowed a band of PictureGuard pixels around the picture, so far-off
// values stay small integers and still draw off-picture.
int ModelSectionPainter::guardedX(double x) const { return guardedPixel(x, -PictureGuard, image_.width() + PictureGuard); }

int ModelSectionPainter::guardedY(double y) const { return guardedPixel(y, -PictureGuard, image_.height() + PictureGuard); }

int ModelSectionPainter::bottomRow() const {
    // When the depth axis runs upwards (the bottom maps above the top), the open-ended last layer
    // reaches row 0; otherwise it reaches the picture's height.
    return map_.DepthToImage(state_.zBottom) < map_.DepthToImage(state_.zTop) ? 0 : image_.height();
}

namespace {

QRectF guardBox(const QImage& image) { return PictureGuardBox(image.width(), image.height()); }

// The box is inclusive on all sides. NaN coordinates fail every comparison, so they count as
// outside.
bool allInside(const QPointF* corners, int count, const QRectF& box) {
    for (int i = 0; i < count; ++i)
        if (!(corners[i].x() >= box.left() && corners[i].x() <= box.right() && corners[i].y() >= box.top() &&
              corners[i].y() <= box.bottom()))
            return false;
    return true;
}

}  // namespace

// When all corners lie in the guard box, the polygon is rounded to whole pixels and drawn
// directly. Otherwise it is clipped to the box, given an accessor and a linear interpolation for
// its points, and nothing is drawn when fewer than three corners remain.
void ModelSectionPainter::drawGuardedPolygon(QPainter& p, const QPolygonF& corners) {
    const QRectF box = guardBox(image_);
    if (allInside(corners.constData(), static_cast<int>(corners.size()), box)) {
        p.drawPolygon(corners.toPolygon());
        return;
    }
    const std::vector<QPointF> part = ClipPolygonToBox(
        std::vector<QPointF>(corners.begin(), corners.end()), box, [](QPointF& q) -> QPointF& { return q; },
        [](const QPointF& a, const QPointF& b, double t) { return a + t * (b - a); });
    if (part.size() >= 3) p.drawPolygon(part.data(), static_cast<int>(part.size()));
}

// Outside the fast path, each segment is clipped and drawn on its own in floating-point
// coordinates, so the line has no joins there.
void ModelSectionPainter::drawGuardedPolyline(QPainter& p, const QPointF* corners, int count) {
    const QRectF box = guardBox(image_);
    if (allInside(corners, count, box)) {
        QPolygon line;
        for (int i = 0; i < count; ++i) line << corners[i].toPoint();
        p.drawPolyline(line);
        return;
    }
    for (int i = 0; i + 1 < count; ++i) {
        QPointF a = corners[i], b = corners[i + 1];
        if (clipSegmentTo(a, b, box)) p.drawLine(a, b);
    }
}

// Relief painting needs a relief with at least two points.
bool ModelSectionPainter::reliefMode() const { return relief_ && relief_->size() >= 2; }

// A station is paintable only when its index is valid, it holds the parameter, and it has a column
// range whose right end is not before its left end.
const StationData* ModelSectionPainter::paintable(int a) const {
    const auto& stations = state_.profile.lineStations;
    if (a < 0 || static_cast<size_t>(a) >= stations.size()) return nullptr;
    const StationData& s = stations[static_cast<size_t>(a)];
    if (!hasParameter(s, state_.parameter)) return nullptr;
    if (static_cast<size_t>(a) >= state_.columnRanges.size()) return nullptr;
    const complex col = state_.columnRanges[static_cast<size_t>(a)];
    if (col.im < col.re) return nullptr;  // (-1, -2): no column
    return &s;
}

// Out-of-range indices, including the -1 given for a missing neighbour, and stations with no
// depths all yield NaN, which callers replace with the station's own surface.
double ModelSectionPainter::surfaceOf(int a) const {
    const auto& stations = state_.profile.lineStations;
    if (a < 0 || static_cast<size_t>(a) >= stations.size()) return std::numeric_limits<double>::quiet_NaN();
    const StationData& s = stations[static_cast<size_t>(a)];
    return s.depth.empty() ? std::numeric_limits<double>::quiet_NaN() : s.depth[0];
}

void ModelSectionPainter::PaintCell(int station, int layer, bool highlight) {
    // Modes 2 and above are painted only as a whole picture, never cell by cell.
    if (state_.displayMode >= 2 || station < 0 || layer < 0 || image_.isNull()) return;
    const StationData* s = paintable(station);
    if (!s || static_cast<size_t>(layer) >= layerCountOf(*s, state_.parameter)) return;
    // In relief mode a station without column tops paints nothing at all. It does not fall back to
    // the surface cell.
    if (state_.displayMode == 1 && reliefMode()) {
        if (static_cast<size_t>(station) < state_.columnTops.size() &&
            !state_.columnTops[static_cast<size_t>(station)].empty())
            paintReliefCell(station, layer, highlight);
        return;
    }
    if (state_.displayMode == 1)
        paintSurfaceCell(station, layer, highlight);
    else
        paintRectangleCell(station, layer, highlight);
}

// Borders are drawn only where the colour changes. The first layer always has a top change, and
// the last layer never has a bottom change.
ModelSectionPainter::CellColors ModelSectionPainter::cellColors(const StationData& s, int b) const {
    const arofdoubleM& v = s.params[static_cast<size_t>(state_.parameter)];
    const size_t n = layerCountOf(s, state_.parameter);
    const size_t ub = static_cast<size_t>(b);
    CellColors k;
    k.last = ub + 1 >= n;
    k.color = state_.ValueToColor(v[ub]);
    k.topChange = b == 0 || state_.ValueToColor(v[ub - 1]) != k.color;
    k.bottomChange = !k.last && state_.ValueToColor(v[ub + 1]) != k.color;
    return k;
}

void ModelSectionPainter::paintRectangleCell(int a, int b, bool highlight) {
    const StationData& s = state_.profile.lineStations[static_cast<size_t>(a)];
    const CellColors k = cellColors(s, b);
    const arofdoubleM& v = s.params[static_cast<size_t>(state_.parameter)];
    const size_t ub = static_cast<size_t>(b);
    const bool last = k.last;
    const int32_t c = k.color;
    const bool topChange = k.topChange, bottomChange = k.bottomChange;
    const complex col = state_.columnRanges[static_cast<size_t>(a)];
    // The column's two edges come from its range ends and are kept to the guard band.
    const int xe1 = guardedX(map_.XToImage(col.re)), xe2 = guardedX(map_.XToImage(col.im));
    const int ye1 = guardedY(map_.DepthToImage(s.depth[ub]));
    // The last layer has no lower boundary of its own, so it runs to the picture's bottom row.
    const int ye2 = last ? bottomRow() : guardedY(map_.DepthToImage(s.depth[ub + 1]));
    // Either axis may run backwards (inverted): the cell spans its edges whichever way they lie.
    const int x1 = std::min(xe1, xe2), x2 = std::max(xe1, xe2);
    const int y1 = std::min(ye1, ye2), y2 = std::max(ye1, ye2);
    QPainter& p = canvas();
    if (highlight) {
        // The outline alone, inverted; the border lines lie on it and are left out, since
        // inverting them a second time would take that edge of the outline away again.
        if (x2 > x1 && y2 > y1) {
            // NotDestination inverts the pixels it touches, so drawing the same outline twice
            // restores the picture; a highlight is removed by highlighting again.
            p.setCompositionMode(QPainter::RasterOp_NotDestination);
            p.setPen(QPen(Qt::black, 0));
            p.setBrush(Qt::NoBrush);
            // A zero-width pen covers one pixel more than the rectangle's size, so these sizes put
            // the outline on columns x1 to x2 - 1 and rows y1 to y2 - 1, the same pixels as the
            // fill.
            p.drawRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        return;
    }
    if (x2 > x1 && y2 > y1) p.fillRect(x1, y1, x2 - x1, y2 - y1, colorOf(c));
    p.setPen(QPen(Qt::black, 0));
    if (state_.drawBorder) {
        // Borders use the unsorted edges ye1 and ye2, the cell's own upper and lower boundaries,
        // whichever way the axis runs.
        if (topChange) hLine(p, x1, x2, ye1);
        if (bottomChange) hLine(p, x1, x2, ye2);
    }
    drawStationCellLabel(a, x1, y1, v[ub], y2, x2);
    // The first and last layers also draw the station's surface line across the column.
    if (b == 0 || last) {
        p.setPen(QPen(Qt::black, 0));
        hLine(p, x1, x2, guardedY(map_.DepthToImage(s.depth[0])));
    }
    // A label of a neighbouring half column may reach over this cell: it stands on top again.
    if (x2 > x1 && y2 > y1) redrawSpilledLabels(a, QRect(x1, y1, x2 - x1, y2 - y1));
}

void ModelSectionPainter::paintSurfaceCell(int a, int b, bool highlight) {
    const auto& stations = state_.profile.lineStations;
    const StationData& s = stations[static_cast<size_t>(a)];
    const CellColors k = cellColors(s, b);
    const arofdoubleM& v = s.params[static_cast<size_t>(state_.parameter)];
    const size_t ub = static_cast<size_t>(b);
    const bool last = k.last;
    const int32_t c = k.color;
    const bool topChange = k.topChange, bottomChange = k.bottomChange;
    const complex col = state_.columnRanges[static_cast<size_t>(a)];
    // Whole pixels, not yet kept to the guard band (the slanted edges are clipped instead).
    const double xl = wholePixel(map_.XToImage(col.re)), xc = wholePixel(map_.XToImage(s.linePos)),
                 xr = wholePixel(map_.XToImage(col.im));
    // Each depth becomes a whole picture row; the result is not limited to the guard band.
    const auto row = [&](double depth) { return wholePixel(map_.DepthToImage(depth)); };
    // The surface half-way to the neighbours (the station's own where there is none).
    const double S = s.depth[0];
    const int before = state_.NeighbourAlongLine(a, -1), after = state_.NeighbourAlongLine(a, 1);
    const bool first = before < 0, lastStation = after < 0;
    double Sp = surfaceOf(before), Sn = surfaceOf(after);
    if (!std::isfinite(Sp)) Sp = S;
    if (!std::isfinite(Sn)) Sn = S;
    // The left and right ends of an edge keep the layer's depth below the surface, but measure it
    // from the surface half-way to the neighbour. For example, S = 100, Sp = 110 and depth = 150
    // give a left end at 150 - 100 + 105 = 155. The first or last station on the line keeps its
    // ends level with the centre.
    const auto edge = [&](double depth, double& yl, double& yc, double& yr) {
        yc = row(depth);
        yl = first ? yc : row(depth - S + (S + Sp) / 2);
        yr = lastStation ? yc : row(depth - S + (S + Sn) / 2);
    };
    double yl, yc, yr, yl2, yc2, yr2;
    edge(s.depth[ub], yl, yc, yr);
    if (last)
        yl2 = yc2 = yr2 = bottomRow();
    else
        edge(s.depth[ub + 1], yl2, yc2, yr2);
    // A hexagon: the upper edge runs left, centre, right, and the lower edge returns right,
    // centre, left.
    const QPolygonF poly({{xl, yl}, {xc, yc}, {xr, yr}, {xr, yr2}, {xc, yc2}, {xl, yl2}});
    QPainter& p = canvas();
    if (highlight) {
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        p.setPen(QPen(Qt::black, 0));
        p.setBrush(Qt::NoBrush);
        drawGuardedPolygon(p, poly);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    // The fill alone, and the lines kept inside the column: neighbouring cells share their
    // edges pixel for pixel, so a repainted cell never spills into the next column.
    const int cl = std::min(guardedX(xl), guardedX(xr)), cr = std::max(guardedX(xl), guardedX(xr));
    if (cr > cl) p.setClipRect(QRect(cl, 0, cr - cl, image_.height()));
    const QColor qc = colorOf(c);
    p.setPen(Qt::NoPen);
    p.setBrush(qc);
    drawGuardedPolygon(p, poly);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 0));
    if (state_.drawBorder) {
        if (topChange) {
            const QPointF top[3] = {{xl, yl}, {xc, yc}, {xr, yr}};
            drawGuardedPolyline(p, top, 3);
        }
        if (bottomChange) {
            const QPointF bottom[3] = {{xl, yl2}, {xc, yc2}, {xr, yr2}};
            drawGuardedPolyline(p, bottom, 3);
        }
    }
    // The label box spans from the upper edge's left end to the lower edge's right end, the same
    // rows DrawSmoothCellLabel computes.
    drawStationCellLabel(a, cl, std::min(guardedY(yl), guardedY(yr2)), v[ub], std::max(guardedY(yl), guardedY(yr2)), cr);
    if (b == 0 || last) {
        p.setPen(QPen(Qt::black, 0));
        // The surface line uses the half-way surfaces at both ends, matching the slant of the top
        // edge of the first layer.
        const QPointF surface[3] = {{xl, row((S + Sp) / 2)}, {xc, row(S)}, {xr, row((S + Sn) / 2)}};
        drawGuardedPolyline(p, surface, 3);
    }
    p.setClipping(false);
}

void ModelSectionPainter::paintReliefCell(int a, int b, bool highlight) {
    const StationData& s = state_.profile.lineStations[static_cast<size_t>(a)];
    const CellColors k = cellColors(s, b);
    const size_t ub = static_cast<size_t>(b);
    const bool last = k.last;
    const int32_t c = k.color;
    const bool topChange = k.topChange, bottomChange = k.bottomChange;
    // Each top point gives a position along the line and the depth of the relief there. Every
    // layer edge follows it at the layer's depth below the station surface: a top at 12 with S =
    // 10 and a boundary at 30 gives 32.
    const arofcomplexM& tops = state_.columnTops[static_cast<size_t>(a)];
    const double S = s.depth[0];
    QPolygonF poly;
    poly.reserve(static_cast<int>(tops.size() * 2));
    for (const complex& t : tops)
        poly << QPointF(wholePixel(map_.XToImage(t.re)), wholePixel(map_.DepthToImage(t.im + s.depth[ub] - S)));
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        // The last layer's lower edge lies on zBottom at every point.
        const double z = last ? static_cast<double>(state_.zBottom) : it->im + s.depth[ub + 1] - S;
        poly << QPointF(wholePixel(map_.XToImage(it->re)), wholePixel(map_.DepthToImage(z)));
    }
    QPainter& p = canvas();
    if (highlight) {
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        p.setPen(QPen(Qt::black, 0));
        p.setBrush(Qt::NoBrush);
        drawGuardedPolygon(p, poly);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    // The column's x range comes from the first and last top points. The points in between may
    // reach outside it and are clipped away.
    const int ex1 = guardedX(poly.first().x()), ex2 = guardedX(poly[static_cast<int>(tops.size()) - 1].x());
    const int xl = std::min(ex1, ex2), xr = std::max(ex1, ex2);
    if (xr > xl) p.setClipRect(QRect(xl, 0, xr - xl, image_.height()));
    const QColor qc = colorOf(c);
    p.setPen(Qt::NoPen);
    p.setBrush(qc);
    drawGuardedPolygon(p, poly);
    p.setBrush(Qt::NoBrush);
    if (state_.drawBorder) {
        p.setPen(QPen(Qt::black, 0));
        // The polygon's first half is the top edge and its second half is the bottom edge in
        // reverse order, so each half can be drawn as its own polyline. Relief cells get no label.
        const int half = static_cast<int>(tops.size());
        if (topChange) drawGuardedPolyline(p, poly.constData(), half);
        if (bottomChange) drawGuardedPolyline(p, poly.constData() + half, half);
    }
    p.setClipping(false);
}

void ModelSectionPainter::PaintColumn(int station) {
    if (!state_.built || state_.parameter < 0) return;
    // The contour and smooth pictures cannot be patched one column at a time, so any column change
    // renders the whole picture again.
    if (state_.displayMode >= 2) {
        RenderImage();
        return;
    }
    const StationData* s = paintable(station);
    if (!s) return;
    const size_t n = layerCountOf(*s, state_.parameter);
    for (size_t b = 0; b < n; ++b) PaintCell(station, static_cast<int>(b), false);
}

void ModelSectionPainter::RepaintSection() {
    // Modes 2 and above render once here. Going through PaintColumn would render the whole picture
    // again for every station.
    if (state_.displayMode >= 2) {
        if (state_.built && state_.parameter >= 0) RenderImage();
        return;
    }
    const int count = static_cast<int>(state_.profile.lineStations.size());
    for (int a = 0; a < count; ++a) PaintColumn(a);
}

void ModelSectionPainter::RefreshEditedLayer(int station, int kind, int layer) {
    if (!state_.built || state_.parameter < 0 || state_.parameter > 1 || layer < 0) return;
    const auto& stations = state_.profile.lineStations;
    if (station < 0 || static_cast<size_t>(station) >= stations.size()) return;
    const StationData& s = stations[static_cast<size_t>(station)];
    const size_t ul = static_cast<size_t>(layer);
    // Kind 0 (a value) changes one cell. Kind 1 (a thickness) moves every boundary below it, so
    // that layer and all deeper ones are redrawn. Kind 2 (a boundary depth) touches the cells
    // above and below the boundary.
    switch (kind) {
        case 0:
            if (ul < s.params[static_cast<size_t>(state_.parameter)].size()) RedrawCell(station, layer);
            break;
        case 1:
            if (ul < s.thickness.size()) {
                const int n = static_cast<int>(layerCountOf(s, state_.parameter));
                for (int b = layer; b < n; ++b) RedrawCell(station, b);
            }
            break;
        case 2:
            if (ul < s.depth.size()) {
                if (layer >= 1) RedrawCell(station, layer - 1);
                RedrawCell(station, layer);
            }
            break;
        default:
            break;
    }
}

void ModelSectionPainter::ClearImage() {
    if (!state_.built || image_.isNull()) return;
    // The QPainter is ended before the fill, so the fill does not happen under an active painter;
    // the next canvas() opens a new one.
    finish();
    image_.fill(qRgb(255, 255, 255));
}

// ---------------------------------------------------------------- labels

std::string ModelSectionPainter::CellLabelText(double v) {
    // Rounding depends on size. 123.6 gives 124, 3.456 gives 3.5 and 0.4567 gives 0.46. Smaller
    // values keep one significant digit: 0.0345 has floor(log10) = -2 and gives 0.03. Zero and
    // non-finite values stay as they are. Exactly 10 falls into the one-decimal case, because the
    // first test is strict.
    double r = v;
    const double a = std::fabs(v);
    if (a > 10)
        r = std::nearbyint(v);
    else if (a > 1)
        r = roundToDigit(v, -1);
    else if (a > 0.1)
        r = roundToDigit(v, -2);
    else if (v != 0 && std::isfinite(v))
        r = roundToDigit(v, static_cast<int>(std::floor(std::log10(a))));  // of |v|: a negative value has a digit too
    return FloatToTextDigits(0, true, r);
}

bool ModelSectionPainter::CellLabelFits(int textWidth, int textHeight, int x1, int y1, int x2, int y2) {
    // The text needs 30% room in each direction: a label 20 pixels wide fits only in a cell wider
    // than 26.
    return 1.3 * textWidth < x2 - x1 && 1.3 * textHeight < y2 - y1;
}

const ModelSectionPainter::LabelFont& ModelSectionPainter::labelFont() {
    // The font is built and measured once per painter. It is set on the canvas again on every
    // call, because drawStationCellLabel switches to an unsmoothed copy for a while.
    QPainter& p = canvas();
    if (!labelFont_) {
        labelFont_ = std::make_unique<LabelFont>();
        labelFont_->font = FontRecordToQFont(state_.marksFont);
        labelFont_->color = FontRecordColor(state_.marksFont);
        p.setFont(labelFont_->font);
        const QFontMetrics fm = p.fontMetrics();
        labelFont_->height = fm.height();
        labelFont_->ascent = fm.ascent();
    }
    if (p.font() != labelFont_->font) p.setFont(labelFont_->font);
    return *labelFont_;
}

void ModelSectionPainter::drawLabelText(int x, int y, const QString& text, double value) {
    // The caller must have called labelFont() first, since this dereferences the cached font
    // without creating it.
    const LabelFont& f = *labelFont_;  // measured by the caller, whose font the canvas keeps
    QPainter& p = canvas();
    const QPen saved = p.pen();
    // The marks font's colour, unless the cell's fill would swallow it (black on a dark band).
    p.setPen(ReadableTextColor(f.color, colorOf(state_.ValueToColor(value))));
    // y is the top of the text, so the ascent is added to reach the baseline. The caller's pen is
    // put back afterwards.
    p.drawText(x, y + f.ascent, text);
    p.setPen(saved);
}

void ModelSectionPainter::DrawCellLabel(int x1, int y1, double value, int y2, int x2) {
    if (!state_.drawLabels) return;
    // Not even the smallest text fits in a cell of fewer than two pixels either way.
    if (x2 - x1 < 2 || y2 - y1 < 2) return;
    const LabelFont& f = labelFont();
    // The height is checked before the text is built and measured, since it alone can already rule
    // the label out.
    if (!(1.3 * f.height < y2 - y1)) return;
    const QString text = QString::fromStdString(CellLabelText(value));
    const int w = canvas().fontMetrics().horizontalAdvance(text);
    if (!CellLabelFits(w, f.height, x1, y1, x2, y2)) return;
    drawLabelText(RoundToInt((x1 + x2) / 2.0 - w / 2.0), RoundToInt((y1 + y2) / 2.0 - f.height / 2.0), text, value);
}

// Returns -1 when the station's own position lies on the cell's left pixel edge and 1 when it lies
// on the right one. It also gives the nearest paintable station beyond the column in the direction
// away from that position. It returns 0 when the column is not a half column or no paintable
// neighbour exists.
int ModelSectionPainter::cutColumnSide(int a, int x1, int x2, int& neighbour) const {
    const StationData* s = paintable(a);
    if (!s) return 0;
    const complex col = state_.columnRanges[static_cast<size_t>(a)];
    // The first column starts at the line's first station, the last ends at its last one: a
    // column with its own station at an edge is half a column.
    const int step = col.re == s->linePos ? 1 : col.im == s->linePos ? -1 : 0;
    // A column whose range ends at its own station on neither side is whole, and an empty range is
    // not cut.
    if (step == 0 || col.im <= col.re) return 0;
    neighbour = -1;
    for (int n = state_.NeighbourAlongLine(a, step); n >= 0; n = state_.NeighbourAlongLine(n, step))
        if (paintable(n)) {
            neighbour = n;
            break;
        }
    if (neighbour < 0) return 0;
    const int edge = guardedX(map_.XToImage(s->linePos));
    return edge == x1 ? -1 : edge == x2 ? 1 : 0;
}

// Returns true only when a label is drawn in its spilling form. With spillOnly set, a label that
// fits normally is not drawn, so only spills are redrawn.
bool ModelSectionPainter::drawStationCellLabel(int a, int x1, int y1, double value, int y2, int x2, bool spillOnly) {
    if (!state_.drawLabels || x2 - x1 < 2 || y2 - y1 < 2) return false;
    int neighbour = -1;
    // Rectangular cells only: the others are drawn clipped to their own column.
    const int side = state_.displayMode == 0 ? cutColumnSide(a, x1, x2, neighbour) : 0;
    const LabelFont& f = labelFont();
    const QString text = QString::fromStdString(CellLabelText(value));
    const int w = canvas().fontMetrics().horizontalAdvance(text);
    // A label that fits in its own cell, or a cell that is not cut, gets the ordinary centred
    // label.
    if (side == 0 || CellLabelFits(w, f.height, x1, y1, x2, y2)) {
        if (!spillOnly) DrawCellLabel(x1, y1, value, y2, x2);
        return false;
    }
    // Judged as the whole column the line's end cuts in half, placed against that end.
    if (!CellLabelFits(w, f.height, 0, y1, 2 * (x2 - x1), y2)) return false;
    // The label hugs the station's edge: one pixel in from the left edge, or ending one pixel
    // short of the right edge.
    const int x = side < 0 ? x1 + 1 : x2 - 1 - w;
    // Clear of every label the neighbouring column may show, at whatever depth (its labels are
    // centred in their cells and drawn where 1.3 times their width fits).
    const StationData& n = state_.profile.lineStations[static_cast<size_t>(neighbour)];
    const complex col = state_.columnRanges[static_cast<size_t>(neighbour)];
    const int e1 = guardedX(map_.XToImage(col.re)), e2 = guardedX(map_.XToImage(col.im));
    const int nx1 = std::min(e1, e2), nx2 = std::max(e1, e2);
    const arofdoubleM& values = n.params[static_cast<size_t>(state_.parameter)];
    const size_t layers = layerCountOf(n, state_.parameter);
    constexpr int gap = 2;
    for (size_t k = 0; k < layers && k < values.size(); ++k) {
        const int wn = canvas().fontMetrics().horizontalAdvance(QString::fromStdString(CellLabelText(values[k])));
        if (!(1.3 * wn < nx2 - nx1)) continue;
        const int left = RoundToInt((nx1 + nx2) / 2.0 - wn / 2.0);
        // The spill is dropped when it overlaps any possible neighbour label with less than a
        // 2-pixel gap. For example, x = 50 and w = 30 against left = 85 and wn = 20: 85 < 82
        // fails, so the two are clear.
        if (x < left + wn + gap && left < x + w + gap) return false;
    }
    // Without smoothing: the part over the neighbouring column is drawn again whenever that
    // column is repainted, and a text without smoothing drawn twice leaves the same pixels.
    QPainter& p = canvas();
    const bool smooth = p.testRenderHint(QPainter::TextAntialiasing);
    QFont sharp = f.font;
    sharp.setStyleStrategy(QFont::NoAntialias);
    p.setFont(sharp);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    drawLabelText(x, RoundToInt((y1 + y2) / 2.0 - f.height / 2.0), text, value);
    // The previous smoothing and the cached font are restored, so labels drawn afterwards are
    // smoothed as before.
    p.setRenderHint(QPainter::TextAntialiasing, smooth);
    p.setFont(f.font);
    return true;
}

// The same box paintRectangleCell fills. QRect's right() and bottom() return the larger edges
// passed in, matching the x2 and y2 used there.
QRect ModelSectionPainter::rectangleCellBox(int a, int b) const {
    const StationData& s = state_.profile.lineStations[static_cast<size_t>(a)];
    const bool last = static_cast<size_t>(b) + 1 >= layerCountOf(s, state_.parameter);
    const complex col = state_.columnRanges[static_cast<size_t>(a)];
    const int xe1 = guardedX(map_.XToImage(col.re)), xe2 = guardedX(map_.XToImage(col.im));
    const int ye1 = guardedY(map_.DepthToImage(s.depth[static_cast<size_t>(b)]));
    const int ye2 = last ? bottomRow() : guardedY(map_.DepthToImage(s.depth[static_cast<size_t>(b) + 1]));
    // Either axis may run backwards (inverted): the cell spans its edges whichever way they lie.
    return QRect(QPoint(std::min(xe1, xe2), std::min(ye1, ye2)), QPoint(std::max(xe1, xe2), std::max(ye1, ye2)));
}

void ModelSectionPainter::redrawSpilledLabels(int a, const QRect& cell) {
    // The columns beside station a that the line's end cuts: their labels reaching over a, drawn
    // again within the cell just painted (their own half, and any highlight on it, untouched).
    QPainter& p = canvas();
    // The caller's clip and pen are saved and restored around the clip rectangle of the cell just
    // painted.
    p.save();
    p.setClipRect(cell);
    for (int step : {-1, 1}) {
        int e = state_.NeighbourAlongLine(a, step);
        while (e >= 0 && !paintable(e)) e = state_.NeighbourAlongLine(e, step);
        const StationData* s = paintable(e);
        if (!s) continue;
        const size_t n = layerCountOf(*s, state_.parameter);
        for (size_t b = 0; b < n; ++b) {
            const QRect box = rectangleCellBox(e, static_cast<int>(b));
            int neighbour = -1;
            // The cut side depends only on the column's x edges, which every layer shares, so the
            // first layer that does not spill toward station a settles it for the whole column.
            if (cutColumnSide(e, box.left(), box.right(), neighbour) == 0 || neighbour != a) break;
            drawStationCellLabel(e, box.left(), box.top(), s->params[static_cast<size_t>(state_.parameter)][b],
                                 box.bottom(), box.right(), true);
        }
    }
    p.restore();
}

// ---------------------------------------------------------------- contour and smooth modes

double ModelSectionPainter::TextureCoordinate(const ModelSectionState& state, double v) {
    // On a log scale a value that is zero, negative or NaN has no logarithm and maps to the
    // texture's end at 1.0.
    if (state.logScale && !(v > 0)) return 1.0;
    return SmoothSectionImage::TextureCoordinate(v, state.valueMin, state.valueMax, state.logScale);
}

double ModelSectionPainter::TextureCoordinate(double v) const { return TextureCoordinate(state_, v); }

void ModelSectionPainter::BuildPaletteTexture(TGradPalette& palette, arofintM& textureColors) {
    SmoothSectionImage texture;
    texture.BuildPaletteTexture(palette);
    textureColors = std::move(texture.textureColors);
}

bool ModelSectionPainter::ensureTexture() {
    // The texture is built at most once per painter. The state's colours are used only when they
    // have exactly kTexels entries; otherwise they come from the palette, if any, and false means
    // there is no texture at all.
    if (!texture_.empty()) return true;
    if (state_.textureColors.size() == static_cast<size_t>(SmoothSectionImage::kTexels))
        texture_ = state_.textureColors;
    else if (palette_)
        BuildPaletteTexture(*palette_, texture_);
    return !texture_.empty();
}

void ModelSectionPainter::RenderImage() {
    if (image_.isNull()) return;
    // The QPainter is ended before the image is converted and filled, because SmoothSectionImage
    // later takes the pixels over directly.
    finish();
    if (image_.format() != QImage::Format_RGB32 && image_.format() != QImage::Format_ARGB32 &&
        image_.format() != QImage::Format_ARGB32_Premultiplied)
        image_ = image_.convertToFormat(QImage::Format_RGB32);
    image_.fill(qRgb(255, 255, 255));
    // Without a texture the picture stays white and gets no labels.
    if (!ensureTexture()) return;
    if (state_.displayMode == 2)
        RenderContour();
    else if (state_.displayMode == 3)
        RenderSmooth();
    const auto& stations = state_.profile.lineStations;
    if (state_.drawLabels)
        for (size_t a = 0; a < stations.size(); ++a) {
            const size_t n = hasParameter(stations[a], state_.parameter) ? layerCountOf(stations[a], state_.parameter) : 0;
            for (size_t b = 0; b < n; ++b) DrawSmoothCellLabel(static_cast<int>(a), static_cast<int>(b));
        }
}

namespace {

// The line's stations that hold the parameter, in their order along the line.
std::vector<const StationData*> stationsWithParameter(const ModelSectionState& state) {
    // Stations are taken in their order along the line, so neighbouring entries form the strips
    // between them.
    std::vector<const StationData*> out;
    const auto& stations = state.profile.lineStations;
    for (size_t k = 0; k < stations.size(); ++k) {
        const StationData& s = stations[static_cast<size_t>(state.StationAlongLine(k))];
        if (hasParameter(s, state.parameter)) out.push_back(&s);
    }
    return out;
}

}  // namespace

void ModelSectionPainter::RenderSmooth() {
    if (!ensureTexture()) return;
    finish();
    const std::vector<const StationData*> line = stationsWithParameter(state_);
    if (line.size() < 2) return;
    size_t L = 0;
    // hasParameter guarantees at least one layer per station here, so n - 1 cannot underflow. L is
    // the largest last-layer index over the line.
    for (const StationData* s : line) L = std::max(L, layerCountOf(*s, state_.parameter) - 1);
    const double zBottom = state_.zBottom;
    // Depth columns of L + 2 entries: the depths, the last one repeated, the bottom last.
    std::vector<arofdoubleM> columns;
    columns.reserve(line.size());
    for (const StationData* s : line) {
        const size_t n = layerCountOf(*s, state_.parameter);
        arofdoubleM d(L + 2);
        // Shorter columns repeat their last depth, giving zero-height quads. With n = 3 and L = 4
        // the column is d0, d1, d2, d2, d2 and then max(d2, zBottom).
        for (size_t k = 0; k <= L; ++k) d[k] = s->depth[std::min(k, n - 1)];
        d[L + 1] = std::max(s->depth[n - 1], zBottom);
        columns.push_back(std::move(d));
    }
    SmoothSectionImage raster;
    raster.textureColors = texture_;
    // The swap hands the picture's pixels to the raster without a copy. No QPainter may be open on
    // image_ until they are swapped back.
    std::swap(raster.image, image_);
    struct Edge {
        QPointF a, b;
    };
    std::vector<Edge> borders;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const StationData& s0 = *line[i];
        const StationData& s1 = *line[i + 1];
        const size_t n0 = layerCountOf(s0, state_.parameter), n1 = layerCountOf(s1, state_.parameter);
        const double x0 = map_.XToImage(s0.linePos), x1 = map_.XToImage(s1.linePos);
        for (size_t j = 0; j <= L; ++j) {
            // Indices past a station's last layer use that last value, so the repeated-depth quads
            // and the bottom quad carry it.
            const double t0 = TextureCoordinate(s0.params[static_cast<size_t>(state_.parameter)][std::min(j, n0 - 1)]);
            const double t1 = TextureCoordinate(s1.params[static_cast<size_t>(state_.parameter)][std::min(j, n1 - 1)]);
            const QPointF p[4] = {{x0, map_.DepthToImage(columns[i][j])},
                                  {x1, map_.DepthToImage(columns[i + 1][j])},
                                  {x1, map_.DepthToImage(columns[i + 1][j + 1])},
                                  {x0, map_.DepthToImage(columns[i][j + 1])}};
            // Colour varies only along the line: each quad's top and bottom share the value of
            // their own station.
            const double s[4] = {t0, t1, t1, t0};
            raster.drawQuad(p, s);
            if (state_.drawBorder) {
                // Border segments are collected and drawn after the pixels are swapped back,
                // because canvas() paints on image_.
                borders.push_back({p[0], p[1]});
                borders.push_back({p[3], p[2]});
            }
        }
    }
    std::swap(raster.image, image_);
    if (!borders.empty()) {
        QPainter& p = canvas();
        p.setPen(QPen(Qt::black, 0));
        const QRectF box = guardBox(image_);
        for (const Edge& e : borders) {
            QPointF a = e.a, b = e.b;
            if (clipSegmentTo(a, b, box)) p.drawLine(a, b);
        }
    }
}

void ModelSectionPainter::AddUniqueDepth(arofdoubleM& depths, double d) {
    // Non-finite depths are dropped. A depth within 0.1% of one already kept is a duplicate:
    // 100.05 against 100 gives 0.05 / 100.05 < 0.001. The 1e-10 floor keeps the ratio finite near
    // zero.
    if (!std::isfinite(d)) return;
    for (double r : depths) {
        const double scale = std::max({std::fabs(r), std::fabs(d), 1e-10});
        if (std::fabs(r - d) / scale < 0.001) return;
    }
    depths.push_back(d);
}

void ModelSectionPainter::SortDepths(arofdoubleM& depths) { SortDoublesAscending(depths); }

// Depths are measured below each station's own surface, so one list serves both stations and the
// contour quads follow the surface between them. The list covers boundaries, layer midpoints, half
// a layer below each last boundary and zBottom, and is sorted ascending. A station without depths
// has its surface taken as 0.
arofdoubleM ModelSectionPainter::ContourDepths(const StationData& a, const StationData& b, double zBottom) {
    arofdoubleM R;
    const double Sa = a.depth.empty() ? 0.0 : a.depth[0];
    const double Sb = b.depth.empty() ? 0.0 : b.depth[0];
    for (double d : a.depth)
        if (d < zBottom) AddUniqueDepth(R, d - Sa);
    // Half a layer below the last boundary, for each station.
    for (const StationData* s : {&a, &b}) {
        const size_t n = s->depth.size();
        if (n < 2) continue;
        const double h = s->depth[n - 1] + (s->depth[n - 1] - s->depth[n - 2]) / 2;
        if (h < zBottom) AddUniqueDepth(R, h - s->depth[0]);
    }
    for (double d : b.depth)
        if (d < zBottom) AddUniqueDepth(R, d - Sb);
    for (const StationData* s : {&a, &b})
        for (size_t k = 0; k + 1 < s->depth.size(); ++k) {
            const double m = (s->depth[k] + s->depth[k + 1]) / 2;
            if (m < zBottom) AddUniqueDepth(R, m - s->depth[0]);
        }
    AddUniqueDepth(R, zBottom - Sa);
    AddUniqueDepth(R, zBottom - Sb);
    SortDepths(R);
    return R;
}

// The pairs give depth below the surface and value: flat across the middle of each layer, averaged
// at each boundary, and held to 1e10 below. For depths 0, 10, 30 and values 1, 3, 5 this gives
// (0,1) (5,1) (10,2) (20,3) (30,4) (40,5) (1e10,5). On a log scale the averages are taken of
// logarithms.
arofcomplexM ModelSectionPainter::BuildValueProfile(const StationData& station, int parameter, bool logScale) {
    arofcomplexM profile;
    const size_t n = layerCountOf(station, parameter);
    if (n == 0) return profile;
    const arofdoubleM& values = station.params[static_cast<size_t>(parameter)];
    const double S = station.depth[0];
    const auto r = [&](size_t k) { return station.depth[k] - S; };
    const auto val = [&](size_t k) { return logScale ? std::log(values[k]) : values[k]; };
    const auto mid = [&](size_t k) { return (r(k) + r(k + 1)) / 2; };
    const size_t last = n - 1;
    profile.push_back({0.0, val(0)});
    if (last == 0) {
        profile.push_back({1e10, val(0)});
        return profile;
    }
    profile.push_back({mid(0), val(0)});
    for (size_t k = 1; k < last; ++k) {
        profile.push_back({r(k), (val(k - 1) + val(k)) / 2});
        profile.push_back({mid(k), val(k)});
    }
    profile.push_back({r(last), (val(last - 1) + val(last)) / 2});
    profile.push_back({r(last) + (r(last) - r(last - 1)) / 2, val(last)});
    profile.push_back({1e10, val(last)});
    return profile;
}

void ModelSectionPainter::RenderContour() {
    if (!ensureTexture()) return;
    finish();
    const std::vector<const StationData*> line = stationsWithParameter(state_);
    if (line.size() < 2) return;
    const double zBottom = state_.zBottom;
    std::vector<arofcomplexM> profiles;
    profiles.reserve(line.size());
    for (const StationData* s : line) profiles.push_back(BuildValueProfile(*s, state_.parameter, state_.logScale));
    const auto coordinate = [&](const arofcomplexM& profile, double r) {
        const double v = InterpolateInPairs(profile, r);
        // Interpolation runs in the profile's own scale and exp undoes the logarithm before the
        // texture lookup.
        return TextureCoordinate(state_.logScale ? std::exp(v) : v);
    };
    SmoothSectionImage raster;
    raster.textureColors = texture_;
    std::swap(raster.image, image_);
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const StationData& s0 = *line[i];
        const StationData& s1 = *line[i + 1];
        const arofdoubleM R = ContourDepths(s0, s1, zBottom);
        const double S0 = s0.depth[0], S1 = s1.depth[0];
        const double x0 = map_.XToImage(s0.linePos), x1 = map_.XToImage(s1.linePos);
        // Each strip between two stations is split at the shared relative depths. The quad corners
        // take their colour from each station's profile at those depths, so colour varies in both
        // directions. No border lines are drawn in this mode.
        for (size_t k = 0; k + 1 < R.size(); ++k) {
            const QPointF p[4] = {{x0, map_.DepthToImage(S0 + R[k])},
                                  {x1, map_.DepthToImage(S1 + R[k])},
                                  {x1, map_.DepthToImage(S1 + R[k + 1])},
                                  {x0, map_.DepthToImage(S0 + R[k + 1])}};
            const double s[4] = {coordinate(profiles[i], R[k]), coordinate(profiles[i + 1], R[k]),
                                 coordinate(profiles[i + 1], R[k + 1]), coordinate(profiles[i], R[k + 1])};
            raster.drawQuad(p, s);
        }
    }
    std::swap(raster.image, image_);
}

// Rebuilds the slanted cell box that paintSurfaceCell uses for its label: the top shifted toward
// the previous neighbour's half-way surface and the bottom toward the next one's, each unshifted
// when that neighbour is missing or has no surface.
void ModelSectionPainter::DrawSmoothCellLabel(int station, int layer) {
    const StationData* s = paintable(station);
    if (!s || layer < 0) return;
    const size_t n = layerCountOf(*s, state_.parameter);
    const size_t ub = static_cast<size_t>(layer);
    if (ub >= n) return;
    const complex col = state_.columnRanges[static_cast<size_t>(station)];
    const int xe1 = guardedX(map_.XToImage(col.re)), xe2 = guardedX(map_.XToImage(col.im));
    const double S = s->depth[0];
    const int before = state_.NeighbourAlongLine(station, -1), after = state_.NeighbourAlongLine(station, 1);
    const double Sp = surfaceOf(before), Sn = surfaceOf(after);
    const double top = before >= 0 && std::isfinite(Sp) ? s->depth[ub] - S + (S + Sp) / 2 : s->depth[ub];
    const int ye1 = guardedY(map_.DepthToImage(top));
    int ye2;
    if (ub + 1 >= n)
        ye2 = bottomRow();
    else {
        const bool lastStation = after < 0;
        const double bottom =
            !lastStation && std::isfinite(Sn) ? s->depth[ub + 1] - S + (S + Sn) / 2 : s->depth[ub + 1];
        ye2 = guardedY(map_.DepthToImage(bottom));
    }
    QPainter& p = canvas();
    p.setPen(QPen(Qt::black, 0));
    drawStationCellLabel(station, std::min(xe1, xe2), std::min(ye1, ye2), s->params[static_cast<size_t>(state_.parameter)][ub],
                         std::max(ye1, ye2), std::max(xe1, xe2));
}

// ---------------------------------------------------------------- colour bar

int ModelSectionPainter::LevelLabelDecimals(double level, double spacing) {
    return LevelLabelMinimumDecimals(level, spacing);
}

std::string ModelSectionPainter::LevelLabelText(double level, int decimals) { return quor::LevelLabelText(level, decimals); }

// Draws n equal bands from top to bottom, highest level first, then ticks and labels on the bar's
// right, the caption above and the frame last. save and restore leave the caller's painter state
// unchanged.
void ModelSectionPainter::DrawColorBar(const ModelSectionState& state, const TGradPalette* palette, QPainter& canvas,
                                       int left, int top, const QString& caption, const FontRecord& labelFont,
                                       int height, int width) {
    const int n = static_cast<int>(state.levelColors.size());
    if (n == 0 || height <= 0) return;
    canvas.save();
    canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    canvas.setFont(FontRecordToQFont(labelFont));
    const QFontMetrics fm = canvas.fontMetrics();
    // e is the label text height, used to centre labels on band boundaries and to place the
    // caption above the bar.
    const double e = std::abs(fm.height());
    const double step = static_cast<double>(height) / n;
    // The smooth bar needs at least 250 palette entries, since rows index entries 0 to 249.
    const bool smooth = state.displayMode >= 2 && palette && palette->table.size() >= 250;
    const QColor textColor = FontRecordColor(labelFont);
    const std::vector<std::string> labels = LevelLabels(state.levels);
    // The fill ends on the frame's right and bottom line (the last column and row are the
    // frame's), so the frame covers the fill's edge at every resolution: on paper a unit is
    // several dots wide, and a fill reaching a whole unit further would show beyond the frame.
    const QRectF inside(left, top, width - 1, height - 1);
    const auto fillBand = [&](int y, int rows, const QColor& colour) {
        const QRectF band = QRectF(left, y, width, rows) & inside;
        if (!band.isEmpty()) canvas.fillRect(band, colour);
    };
    double lastBottom = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < n; ++i) {
        const double u = top + step * i;
        const int y0 = RoundToInt(u), y1 = RoundToInt(top + step * (i + 1));
        if (smooth) {
            // One band a unit high per row, filled: on paper a unit is several dots high, which a
            // one-dot line would leave mostly white.
            for (int y = y0; y < y1; ++y) {
                // Each row picks a palette entry by its height in the bar, from 250 at the top
                // down to 0 at the bottom, clamped to 0 to 249: with height 100, a row 10 below
                // the top gives 225.
                const double k = std::min(std::max(250.0 - (y - top) / static_cast<double>(height) * 250.0, 0.0), 249.0);
                fillBand(y, 1, colorOf(palette->table[static_cast<size_t>(RoundToInt(k))]));
            }
        } else if (y1 > y0) {
            fillBand(y0, y1 - y0, colorOf(state.levelColors[static_cast<size_t>(n - 1 - i)]));
        }
        // The first band's top edge is the frame itself, so it gets no tick and no label.
        if (i < 1) continue;
        const int yb = RoundToInt(u);
        canvas.setPen(QPen(Qt::black, 0));
        hLine(canvas, left + width, left + width + 3, yb);
        // The boundary above band i carries level n - 1 - i: with n = 4, i = 1 gives level 2.
        const int k = n - 1 - i;
        if (k < 0 || static_cast<size_t>(k) >= state.levels.size()) continue;
        // Each label is centred on its boundary and skipped when its top would overlap the bottom
        // of the last label drawn.
        if (u - e / 2 >= lastBottom) {
            const QString text = QString::fromStdString(labels[static_cast<size_t>(k)]);
            canvas.setPen(textColor);
            canvas.drawText(left + width + 6, RoundToInt(u - e / 2) + fm.ascent(), text);
            lastBottom = u + e / 2;
        }
    }
    if (!caption.isEmpty()) {
        canvas.setPen(textColor);
        HtmlTextOut(canvas, left, RoundToInt(top - e - 3), caption);
    }
    canvas.setPen(QPen(Qt::black, 0));
    canvas.setBrush(Qt::NoBrush);
    // A zero-width pen covers one pixel more than the size passed in, so this frame lies on the
    // bar's last column and row, over the edge of the fill.
    canvas.drawRect(left, top, width - 1, height - 1);
    canvas.restore();
}

}  // namespace quor
