/*
 * Keeps the body shapes of a BodySeries on two chart layers of their own. Each add() creates a
 * BodyShape owned by the series, a BodyCurve on the "bodies" layer (below "main") and a hidden
 * boxed text item on the "bodylabels" layer (above "main"). refresh() sends a shape's points to
 * its curve and places and fills its label. BodyCurve::draw reads the shape's points and asks the
 * series for fill, hatch and pen on every paint, so a change of look shows at the next replot
 * without a refresh. restack() makes the drawing order follow the list after exchanges.
 */
#include "views/geology/bodyseries.h"

#include <algorithm>
#include <cmath>

#include "ui/chart/chart.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/lookdraw.h"
#include "ui/chart/lookmap.h"

namespace quor {

namespace {

constexpr const char* ShapeLayerName = "bodies";
constexpr const char* LabelLayerName = "bodylabels";

// Returns the layer with this name, or inserts it just below or above "main" first; a second
// series on the same chart finds and shares the layers already made.
QCPLayer* ensureLayer(Chart* chart, const char* name, bool below) {
    const QString layerName = QString::fromLatin1(name);
    if (QCPLayer* l = chart->layer(layerName)) return l;
    chart->addLayer(layerName, chart->layer(QStringLiteral("main")), below ? QCustomPlot::limBelow : QCustomPlot::limAbove);
    return chart->layer(layerName);
}

}  // namespace

BodyCurve::BodyCurve(BodySeries* series, BodyShape* shape)
    : QCPCurve(series->horizAxis()->qcpAxis(), series->vertAxis()->qcpAxis()), series_(series), shape_(shape) {}

// Works from the shape's own points, not the curve's data. A point whose pixel position is not
// finite is dropped, so the polygon can have fewer vertices than the shape has points.
QPolygonF BodyCurve::pixelPolygon() const {
    QPolygonF poly;
    for (const complex& p : shape_->points) {
        const double px = series_->horizAxis()->valueToPixel(p.re);
        const double py = series_->vertAxis()->valueToPixel(p.im);
        if (std::isfinite(px) && std::isfinite(py)) poly << QPointF(px, py);
    }
    return poly;
}

// Paints in three passes (fill, then the hatch over it, then the outline with no brush), so the
// outline always lies on top. Fewer than two usable pixel points draw nothing.
void BodyCurve::draw(QCPPainter* painter) {
    const QPolygonF poly = pixelPolygon();
    if (poly.size() < 2) return;
    // No pen in the filling passes: the outline is drawn once, in the last pass.
    painter->setPen(Qt::NoPen);
    painter->setBrush(series_->fillOf(*shape_));
    painter->drawPolygon(poly);
    const QBrush hatch = series_->hatchOf(*shape_);
    if (hatch.style() != Qt::NoBrush) {
        painter->setBrush(hatch);
        painter->drawPolygon(poly);
    }
    painter->setBrush(Qt::NoBrush);
    painter->setPen(series_->penOf(*shape_));
    painter->drawPolygon(poly);
}

BodySeries::BodySeries(Chart* chart, ChartAxis* horizAxis, ChartAxis* vertAxis)
    : chart_(chart), horiz_(horizAxis), vert_(vertAxis) {
    shapeLayer_ = ensureLayer(chart, ShapeLayerName, true);
    labelLayer_ = ensureLayer(chart, LabelLayerName, false);
    marksFont.name = "Small Fonts";
    marksFont.setSize(8);
}

BodySeries::~BodySeries() { clear(); }

// Identifiers come from nextId_ and only ever grow, so an identifier is not given out again by
// this series, even after remove() or clear().
int BodySeries::add() {
    auto s = std::make_unique<BodyShape>();
    s->id = nextId_++;
    // The curve keeps a raw pointer to the shape; holding shapes by unique_ptr keeps each
    // BodyShape at a fixed address when the vector grows, erases or swaps.
    s->curve = new BodyCurve(this, s.get());
    s->curve->setLayer(shapeLayer_);
    s->label = new QCPItemText(chart_);
    s->label->setLayer(labelLayer_);
    s->label->position->setAxes(horiz_->qcpAxis(), vert_->qcpAxis());
    s->label->position->setType(QCPItemPosition::ptPlotCoords);
    s->label->setPositionAlignment(Qt::AlignCenter);
    s->label->setPen(QPen(Qt::black, 1));
    s->label->setBrush(QBrush(Qt::white));
    s->label->setPadding(QMargins(2, 1, 2, 1));
    // Hidden until refresh() gives the label its text and position.
    s->label->setVisible(false);
    shapes_.push_back(std::move(s));
    return count() - 1;
}

// Out-of-range positions are ignored. The chart's items go before the shape is erased, so no curve
// outlives the BodyShape it points to.
void BodySeries::remove(int position) {
    if (position < 0 || position >= count()) return;
    BodyShape& s = *shapes_[position];
    chart_->removeItem(s.label);
    chart_->removePlottable(s.curve);
    shapes_.erase(shapes_.begin() + position);
}

// Removing from the end shifts nothing; the destructor clears through this too.
void BodySeries::clear() {
    while (!shapes_.empty()) remove(count() - 1);
}

// Only the unique_ptrs swap, so identifiers, curves and labels travel with their shapes.
void BodySeries::exchange(int a, int b, bool restackNow) {
    if (a == b || a < 0 || b < 0 || a >= count() || b >= count()) return;
    std::swap(shapes_[a], shapes_[b]);
    if (restackNow) restack();
}

void BodySeries::restack() {
    // Moving a layerable to its layer again puts it last: the list order becomes drawing order.
    for (auto& s : shapes_) s->curve->setLayer(shapeLayer_);
}

int BodySeries::firstWithId(int id) const {
    for (int i = 0; i < count(); ++i)
        if (shapes_[i]->id == id) return i;
    return -1;
}

int BodySeries::lastWithId(int id) const {
    for (int i = count() - 1; i >= 0; --i)
        if (shapes_[i]->id == id) return i;
    return -1;
}

// The curve's keys are the point indices, so it keeps the ring order; x and z go through each
// axis' forward().
void BodySeries::refresh(int position) {
    if (position < 0 || position >= count()) return;
    BodyShape& s = *shapes_[position];
    QVector<double> t, x, z;
    for (size_t i = 0; i < s.points.size(); ++i) {
        t << static_cast<double>(i);
        x << horiz_->forward(s.points[i].re);
        z << vert_->forward(s.points[i].im);
    }
    // An empty point list leaves an empty curve and a hidden label.
    s.curve->setData(t, x, z, true);
    if (s.points.empty()) {
        s.label->setVisible(false);
        return;
    }
    // The label sits at the centre of the bounding box: points (0,0), (4,0), (4,2) give x0 = 0, x1
    // = 4, z0 = 0, z1 = 2 and the centre (2, 1), before forward().
    double x0 = s.points[0].re, x1 = x0, z0 = s.points[0].im, z1 = z0;
    for (const complex& p : s.points) {
        x0 = std::min(x0, p.re);
        x1 = std::max(x1, p.re);
        z0 = std::min(z0, p.im);
        z1 = std::max(z1, p.im);
    }
    s.label->position->setCoords(horiz_->forward((x0 + x1) / 2), vert_->forward((z0 + z1) / 2));
    s.label->setText(s.text);
    s.label->setFont(ChartFontToQFont(marksFont));
    s.label->setColor(ChartColorToQColor(marksFont.color));
    // marksVisible is read here only: changing it shows after the next refresh of each shape.
    s.label->setVisible(marksVisible);
}

// A visible gradient wins over brush and colour. In ObjectBoundingMode the unit rectangle maps
// onto the polygon's bounding box.
QBrush BodySeries::fillOf(const BodyShape& s) const {
    if (s.gradient.visible) {
        // Spread over the shape's extent, whatever its size on screen.
        QBrush g = GradientBrush(s.gradient, QRectF(0, 0, 1, 1));
        if (const QGradient* grad = g.gradient()) {
            QGradient copy = *grad;
            copy.setCoordinateMode(QGradient::ObjectBoundingMode);
            return QBrush(copy);
        }
        return g;
    }
    // With parentBrush set, both style and colour come from the series' brush; otherwise the style
    // comes from the shape's brush and the colour from its own color field.
    const ChartBrush& b = s.parentBrush ? brush : s.brush;
    if (b.style == bsClear) return QBrush(Qt::NoBrush);
    const ChartColor fill = s.parentBrush ? b.color : s.color;
    if (IsNoColor(fill)) return QBrush(Qt::NoBrush);
    return QBrush(ChartColorToQColor(fill, Qt::white), Qt::SolidPattern);
}

// A hatch is drawn only for patterned styles and only when no gradient fills the shape; a solid or
// clear brush adds nothing over the fill.
QBrush BodySeries::hatchOf(const BodyShape& s) const {
    const ChartBrush& b = s.parentBrush ? brush : s.brush;
    if (s.gradient.visible || b.style == bsSolid || b.style == bsClear) return QBrush(Qt::NoBrush);
    return ChartBrushToQBrush(b);
}

QPen BodySeries::penOf(const BodyShape& s) const { return ChartPenToQPen(s.parentPen ? pen : s.pen); }

}  // namespace quor
