/*
 * Implements the polygon chart, a chart widget that owns a polygon body model and draws it. Each
 * body sub-polygon is drawn as a shape of one body series, each free line as a line series of its
 * own, and small squares mark the nodes. A white relief mask covers the area above the top line,
 * and two red marker series show what the edit modes draw. The chart registers itself with the
 * model as its client, and passes mouse moves and presses, converted to model coordinates, to
 * editor_. It redraws the markers from the editor's state in MarkersChanged. Each sub-polygon
 * stores the id of its shape in slot SlotShapeId, so shapes can be found again after their
 * positions change. Box changes go through SetBox, which refits the axes, retakes the pixel scales
 * and rebuilds all shapes.
 */
#include "views/geology/polygonchart.h"

#include <QEvent>
#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/geology/modelbox.h"
#include "core/geology/polygongeometry.h"
#include "core/geology/polygontopology.h"
#include "core/numerics/arrays.h"
#include "core/numerics/numtext.h"
#include "ui/chart/chartpopups.h"
#include "ui/chart/lookmap.h"
#include "ui/modal.h"
#include "views/geology/bodydialog.h"
#include "views/geology/bodyvalues.h"
#include "views/geology/nodedialog.h"

namespace quor {

namespace {

constexpr ChartColor Red = 255;

// True when i indexes a polygon and j one of its sub-polygons. The routines below check an index
// pair with it before touching polygons[i][j].
bool validBody(const AllSpolygon& polygons, int i, int j) {
    return i >= 0 && i < static_cast<int>(polygons.size()) && j >= 0 && j < static_cast<int>(polygons[i].size());
}

// The look of the two marker series of the edit modes.
void markerLook(ChartSeries* s, bool dottedLine, bool clearPointer) {
    SeriesLook& l = s->seriesLook();
    l.seriesColor = Red;
    l.marks.visible = false;
    l.linePen.color = Red;
    if (dottedLine) {
        l.linePen.smallDots = true;
        l.linePen.style = psDot;
    }
    l.pointer.visible = true;
    l.pointer.style = psCircle;
    l.pointer.horizSize = 3;
    l.pointer.vertSize = 3;
    l.pointer.brush.color = Red;
    if (clearPointer) l.pointer.brush.style = bsClear;
    l.pointer.pen.color = Red;
    // The markers take no part in series editing, axis autoscaling or the legend, so showing them
    // never changes the axis ranges.
    s->noEditor = true;
    s->excludeFromXAuto = true;
    s->excludeFromYAuto = true;
    s->showInLegend = false;
    s->StoreDefault();
}

}  // namespace

// ---- node squares ----

NodeSquares::NodeSquares(TPolygonChart* chart) : QCPLayerable(chart, QStringLiteral("overlay")), chart_(chart) {}

// Draws each node from index 4 on as a 3 by 3 pixel square centred on its pixel position. The
// colour is tested in order: a placement of 1 or more first, then fixed, then link class 2, else
// the plain node colour. A fixed node with a placement of 1 therefore shows boxNodeColor.
void NodeSquares::draw(QCPPainter* painter) {
    const PolygonModel& m = chart_->model();
    if (!m.modelLoaded) return;
    painter->setRenderHint(QPainter::Antialiasing, false);
    // The box corners (nodes 0 to 3) are not drawn.
    for (size_t i = 4; i < m.nodes.size(); ++i) {
        const node& n = m.nodes[i];
        ChartColor c = chart_->nodeColor;
        if (n.placement >= 1) c = chart_->boxNodeColor;
        else if (n.fixed) c = chart_->fixedNodeColor;
        else if (n.linkClass == 2) c = chart_->innerNodeColor;
        const QPointF p = chart_->modelToPixel(n.x, n.z);
        // Non-finite positions, and positions more than a million pixels off, are skipped; this
        // keeps the conversion to int below in range when an axis range collapses.
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || std::fabs(p.x()) > 1e6 || std::fabs(p.y()) > 1e6) continue;
        const int px = static_cast<int>(std::lround(p.x())), py = static_cast<int>(std::lround(p.y()));
        painter->fillRect(QRect(px - 1, py - 1, 3, 3), ChartColorToQColor(c));
    }
}

// ---- construction ----

TPolygonChart::TPolygonChart(QWidget* parent) : Chart(parent) {
    model_.setClient(this);
    // With zoomEnabled false, the mouse handlers below send presses and moves to the editor rather
    // than only to the chart.
    panningEnabled = false;
    zoomEnabled = false;
    chartLegend()->visible = false;
    setChartMargins(25, 1, 30, 10);
    backColor = Qt::white;
    title()->visible = true;
    title()->lines = {QStringLiteral("Cross-section")};
    title()->font.name = "Small Fonts";
    title()->font.setSize(7);

    AxisLook& bottom = bottomAxis()->axisLook();
    bottom.labelStyle = talValue;
    bottom.maximum = 1000;
    AxisLook& left = leftAxis()->axisLook();
    // Both depth axes are inverted, so a larger z is drawn lower on screen.
    left.inverted = true;
    left.labelStyle = talValue;
    left.startPosition = 10;
    left.maximum = 100;
    left.labelsSize = 1;
    AxisLook& right = rightAxis()->axisLook();
    right.visible = true;
    right.inverted = true;
    right.startPosition = 10;
    right.labelsSize = 1;
    AxisLook& top = topAxis()->axisLook();
    top.visible = true;
    top.minorGrid.visible = false;
    top.minorTicks.visible = false;
    // Every axis is forced linear. The pixel scales below are one ratio per axis, which only
    // describes a linear axis.
    for (ChartAxis* a : chartAxes()) a->axisLook().logarithmic = false;
    StoreDefaultAxes();

    ResetDefaultBodyValues();

    // The series in their order: shapes, the two markers, the relief mask (free lines follow).
    bodySeries_ = std::make_unique<BodySeries>(this, bottomAxis(), leftAxis());
    bodySeries_->marksFont.name = "Small Fonts";
    bodySeries_->marksFont.setSize(8);
    rubberSeries = addSeries(ChartSeriesType::Line);
    markerLook(rubberSeries, true, false);
    markSeries = addSeries(ChartSeriesType::Line);
    markerLook(markSeries, false, true);
    reliefMask = addSeries(ChartSeriesType::Area);
    {
        SeriesLook& l = reliefMask->seriesLook();
        l.seriesColor = ChartColorWhite;
        l.marks.visible = false;
        l.linePen.visible = false;
        l.brush = ChartBrush{ChartColorWhite, bsSolid};
        // The mask is filled from its points toward z = -1000, which on the inverted depth axis is
        // upward. It takes no mouse input and stays out of autoscaling.
        reliefMask->useAreaOrigin = true;
        reliefMask->areaOrigin = -1000;
        reliefMask->noEditor = true;
        reliefMask->excludeFromXAuto = true;
        reliefMask->excludeFromYAuto = true;
        reliefMask->showInLegend = false;
        reliefMask->ignoreMouse = true;
    }
    nodeSquares_ = new NodeSquares(this);
    // Closing an axis menu turns the edited bottom and left ranges into the new model box.
    onAfterAxisMenu = [this](QObject*) { AfterAxisMenu(); };
}

TPolygonChart::~TPolygonChart() {
    // The parent's event filter may have been installed by SetAutomaticScaling. The model's client
    // is cleared before the body series is released, so the model holds no pointer to a chart
    // being destroyed.
    if (QWidget* p = parentWidget()) p->removeEventFilter(this);
    model_.setClient(nullptr);
    bodySeries_.reset();
}

void TPolygonChart::DoChangeModel() {
    if (onchangemodel) onchangemodel(this);
}

// ---- the model's client ----

void TPolygonChart::releaseLineSeries(line& l) {
    // Removes the line's series from the chart, then resets the line's handle. A line without a
    // series only has its empty handle reset.
    if (auto* s = static_cast<ChartSeries*>(l.series.get())) removeSeries(s);
    l.series.reset();
}

// A line with a series reports the series' present look as text. Without one, the stored style
// text is returned as it is.
std::string TPolygonChart::lineSeriesLook(const line& l) {
    if (auto* s = static_cast<ChartSeries*>(l.series.get())) return SeriesLookToText(*s);
    return l.style;
}

// ---- building ----

void TPolygonChart::NewModel(const arofcomplexM& relief, bool withRelief, double x1, double x2, double z1, double z2) {
    // Both chart-side series are emptied before the model is rebuilt, so no shape or mask keeps
    // points of the old model. SetBox then fits the axes and rebuilds the shapes.
    reliefMask->clear();
    bodySeries_->clear();
    model_.NewModel(relief, withRelief, x1, x2, z1, z2);
    SetBox(true, x1, x2, z1, z2);
    UpdatePixelScales();
}

void TPolygonChart::applyBoxToAxes() {
    // The left and right depth axes get the same range, so the two depth scales always match.
    bottomAxis()->setMinMax(model_.boxX1, model_.boxX2);
    leftAxis()->setMinMax(model_.boxZ1, model_.boxZ2);
    rightAxis()->setMinMax(model_.boxZ1, model_.boxZ2);
}

bool TPolygonChart::SetBox(bool keepShape, double x1, double x2, double z1, double z2) {
    // Returns what the model reports as a change. The axes, scales and shapes are redone whether
    // or not the box changed.
    const bool changed = model_.SetBox(keepShape, x1, x2, z1, z2);
    applyBoxToAxes();
    UpdatePixelScales();
    RebuildShapes();
    return changed;
}

void TPolygonChart::AfterAxisMenu() {
    const AxisLook& b = bottomAxis()->look();
    const AxisLook& l = leftAxis()->look();
    // Uses the ranges left in the axis menu as a new box without keeping the shape. The right axis
    // follows the left one through applyBoxToAxes.
    ChangeBox(false, b.minimum, b.maximum, l.minimum, l.maximum);
    UpdatePixelScales();
}

bool TPolygonChart::ChangeBox(bool keepShape, double x1, double x2, double z1, double z2) {
    // An operation under way ends first, as on a mode change; the model fitted to the new box
    // is then the state that a later abandoned operation goes back to.
    SetEditMode();
    const bool changed = SetBox(keepShape, x1, x2, z1, z2);
    SaveWorkingCopy();
    return changed;
}

void TPolygonChart::computePixelScales() {
    // Pixels per model unit: the axis' pixel span divided by its value span. A range of 1e-10 or
    // less, a NaN range, or a zero or non-finite ratio gives 1. Example: a bottom axis of 0 to
    // 1000 drawn over 800 pixels gives 0.8.
    auto scale = [](const ChartAxis* a) {
        const double range = a->maximum() - a->minimum();
        if (!(range > 1e-10)) return 1.0;
        const double pixels = std::fabs(a->valueToPixel(a->maximum()) - a->valueToPixel(a->minimum()));
        const double q = pixels / range;
        return std::isfinite(q) && q != 0 ? q : 1.0;
    };
    pixelsPerUnitX = scale(bottomAxis());
    // Only the left axis gives the vertical scale; the right axis has the same range.
    pixelsPerUnitY = scale(leftAxis());
}

void TPolygonChart::UpdatePixelScales() {
    // The layout of the present size and ranges, without serving the event loop.
    prepare();
    computePixelScales();
}

QPointF TPolygonChart::modelToPixel(double x, double z) const {
    return {bottomAxis()->valueToPixel(x), leftAxis()->valueToPixel(z)};
}

void TPolygonChart::RebuildShapes() {
    // Shapes are recreated in model order, so a shape's position follows the order of polygons and
    // sub-polygons. polygons[0][0] gets no shape: its id -1 makes FindShape return -1 for it.
    bodySeries_->clear();
    AllSpolygon& polygons = model_.polygons;
    for (size_t i = 0; i < polygons.size(); ++i) {
        for (size_t j = 0; j < polygons[i].size(); ++j) {
            if (i == 0 && j == 0) {
                polygons[0][0].aaa[SlotShapeId] = int32_t{-1};
                continue;
            }
            AddShapeForSubPolygon(static_cast<int>(i), static_cast<int>(j));
        }
    }
    // The white cover over the picture above the top line.
    reliefMask->clear();
    // Without relief, the mask is a flat edge at z = 0 across the box and covers everything above
    // depth 0.
    if (!model_.hasRelief || polygons.empty() || polygons[0].empty()) {
        reliefMask->addXY(model_.boxX1, 0);
        reliefMask->addXY(model_.boxX2, 0);
    } else {
        const arofintM& ring = polygons[0][0].ring;
        // The ring of polygons[0][0] is read from its first node 3 onward. Points are added until
        // node 0 is reached after the start. An index outside the node list ends the walk, but
        // only once the walk has begun. Example: ring 0,1,2,3,7,8,0 gives the mask points of nodes
        // 3, 7, 8 and 0.
        bool onTop = false;
        for (int32_t e : ring) {
            if (!onTop && e != 3) continue;
            if (e < 0 || e >= static_cast<int32_t>(model_.nodes.size())) break;
            const bool first = !onTop;
            onTop = true;
            reliefMask->addXY(model_.nodes[e].x, model_.nodes[e].z);
            if (!first && e == 0) break;
        }
    }
    // A queued replot, so the several series changes of one action lead to a single repaint.
    replot(rpQueuedReplot);
}

void TPolygonChart::AddShapeForSubPolygon(int i, int j) {
    AllSpolygon& polygons = model_.polygons;
    if (!validBody(polygons, i, j)) return;
    // The shape is appended at the end of the series. Its points follow the ring order, and
    // indexes outside the node list are skipped. Its new id is written back to SlotShapeId, the
    // link that FindShape follows.
    const int position = bodySeries_->add();
    BodyShape& s = bodySeries_->shape(position);
    for (int32_t e : polygons[i][j].ring)
        if (e >= 0 && e < static_cast<int32_t>(model_.nodes.size())) s.points.push_back({model_.nodes[e].x, model_.nodes[e].z});
    ApplyShapeStyle(i, j, position);
    polygons[i][j].aaa[SlotShapeId] = static_cast<int32_t>(s.id);
}

void TPolygonChart::UpdateShapes(const arofintM& polygonList, const arofintM& subPolygonList, const arofintM& shapeList) {
    AllSpolygon& polygons = model_.polygons;
    // The three lists are read in step: entry k names a sub-polygon and the shape position that
    // shows it. Only the shortest list's length counts. Entries with an invalid position or
    // sub-polygon are skipped.
    const size_t n = std::min({polygonList.size(), subPolygonList.size(), shapeList.size()});
    for (size_t k = 0; k < n; ++k) {
        const int position = shapeList[k];
        if (position < 0 || position >= bodySeries_->count()) continue;
        const int i = polygonList[k], j = subPolygonList[k];
        if (!validBody(polygons, i, j)) continue;
        BodyShape& s = bodySeries_->shape(position);
        // The shape keeps its position in the series. Only its points and style are replaced from
        // the current ring.
        s.points.clear();
        for (int32_t e : polygons[i][j].ring)
            if (e >= 0 && e < static_cast<int32_t>(model_.nodes.size()))
                s.points.push_back({model_.nodes[e].x, model_.nodes[e].z});
        ApplyShapeStyle(i, j, position);
        polygons[i][j].aaa[SlotShapeId] = static_cast<int32_t>(s.id);
    }
    replot(rpQueuedReplot);
}

void TPolygonChart::ApplyShapeStyle(int i, int j, int shape) {
    const AllSpolygon& polygons = model_.polygons;
    if (!validBody(polygons, i, j) || shape < 0 || shape >= bodySeries_->count()) return;
    BodyShape& s = bodySeries_->shape(shape);
    const aaa& v = polygons[i][j].aaa;
    // The shape gets its own pen and brush from the sub-polygon's value slots. A brush, pen or
    // gradient text that does not parse leaves the shape's present one.
    s.parentPen = false;
    s.parentBrush = false;
    s.color = BodyValueInt(v[SlotFillColor], 0);
    if (const auto b = TextToBrush(BodyValueText(v[SlotBrush]))) s.brush = *b;
    if (const auto p = TextToPen(BodyValueText(v[SlotPen]))) s.pen = *p;
    if (const auto g = TextToGradient(BodyValueText(v[SlotGradient]))) s.gradient = *g;
    if (!labelByParameters) {
        s.text = QString::fromStdString(BodyValueText(v[SlotLabelText]));
    } else {
        switch (BodyValueInt(v[SlotLabelMode], -1)) {
            case 0: s.text = QStringLiteral(" "); break;
            case 1:
            case 2:  // all parameters show the resistivity as well
                s.text = QString::fromStdString(FloatToTextDigits(1, true, BodyValueDouble(v[SlotResistivity], NoValueMarker)));
                break;
            case 3: s.text = QString::fromStdString(BodyValueText(v[SlotLabelText])); break;
            default: break;
        }
    }
    bodySeries_->refresh(shape);
}

void TPolygonChart::ReadShapeStyle(int i, int j, int shape) {
    AllSpolygon& polygons = model_.polygons;
    // The reverse direction of ApplyShapeStyle: the shape's present colour, brush, pen, gradient
    // and label are written into the sub-polygon's slots.
    if (shape < 0 || shape >= bodySeries_->count() || !validBody(polygons, i, j)) return;
    const BodyShape& s = bodySeries_->shape(shape);
    aaa& v = polygons[i][j].aaa;
    v[SlotFillColor] = static_cast<int32_t>(s.color);
    v[SlotBrush] = BrushToText(s.brush);
    v[SlotPen] = PenToText(s.pen);
    v[SlotGradient] = GradientToText(s.gradient);
    for (int slot : {5, 6, 9, 14, 15, 16, 17, 18}) v[slot] = std::string("*");
    v[SlotLabelText] = s.text.toStdString();
}

int TPolygonChart::FindShape(int i, int j) const {
    if (!validBody(model_.polygons, i, j) || bodySeries_->count() == 0) return -1;
    // The lookup goes by the id stored in the sub-polygon and takes the last shape with that id.
    // It returns -1 for an invalid sub-polygon, an empty series, or a stored id below 0.
    const int id = ShapeIdOf(model_.polygons[i][j]);
    return id < 0 ? -1 : bodySeries_->lastWithId(id);
}

void TPolygonChart::ShapeIdsToIndexes(const arofintM& ids, arofintM& polygonList, arofintM& shapeIndexes,
                                      arofintM& subPolygonList) const {
    // The lists may be the same vectors as ids: read from copies.
    const arofintM source = ids, polygonsIn = polygonList, subPolygonsIn = subPolygonList;
    arofintM positions, polygonsOut, subPolygonsOut;
    for (size_t k = 0; k < source.size(); ++k) {
        if (source[k] == -1) continue;
        const int position = bodySeries_->firstWithId(source[k]);
        if (position < 0) continue;
        positions.push_back(position);
        polygonsOut.push_back(k < polygonsIn.size() ? polygonsIn[k] : -1);
        subPolygonsOut.push_back(k < subPolygonsIn.size() ? subPolygonsIn[k] : -1);
    }
    shapeIndexes = positions;
    polygonList = polygonsOut;
    subPolygonList = subPolygonsOut;
}

void TPolygonChart::MoveShapesToFront(arofintM& shapeIndexes) {
    // Ids are taken before any exchange, because exchanges change positions.
    arofintM ids;
    for (int32_t p : shapeIndexes)
        ids.push_back(p >= 0 && p < bodySeries_->count() ? bodySeries_->shape(p).id : -1);
    for (size_t k = 0; k < shapeIndexes.size(); ++k) {
        const int p = shapeIndexes[k];
        const int kk = static_cast<int>(k);
        int position = std::max(p, kk);
        // For an entry whose position p is above k, the shape is carried down one exchange at a
        // time, ending at position k.
        for (int t = 0; t < std::abs(p - kk); ++t, --position) bodySeries_->exchange(position, position - 1, false);
    }
    bodySeries_->restack();
    // After restack, the list is rewritten to the new positions of the same shapes, with -1 for
    // entries that had no shape.
    for (size_t k = 0; k < shapeIndexes.size(); ++k) shapeIndexes[k] = ids[k] < 0 ? -1 : bodySeries_->firstWithId(ids[k]);
    replot(rpQueuedReplot);
}

void TPolygonChart::RebuildLineSeries() {
    for (line& l : model_.lines) {
        auto* s = static_cast<ChartSeries*>(l.series.get());
        if (s) {
            s->clear();
        } else {
            s = addSeries(ChartSeriesType::Line);
            s->showInLegend = false;
            l.series.reset(s);
        }
        // The colour is set to red before the stored style is applied, so a line without a style
        // text shows red.
        s->seriesLook().seriesColor = Red;
        if (!l.style.empty()) {
            try {
                SeriesLookFromText(s, l.style);
            } catch (const LookTextError&) {
                // A damaged look keeps the fields read before the fault.
            }
        }
        for (const complex& p : l.points) s->addXY(p.re, p.im);
    }
    replot(rpQueuedReplot);
}

void TPolygonChart::SetAutomaticScaling(bool on) {
    // Does nothing while no model is loaded. On: the chart takes its parent's whole rectangle and
    // follows its resizes through eventFilter.
    if (!model_.modelLoaded) return;
    QWidget* parent = parentWidget();
    if (on) {
        fillParent_ = true;
        if (parent) {
            parent->installEventFilter(this);
            setGeometry(parent->rect());
        }
        UpdatePixelScales();
        return;
    }
    fillParent_ = false;
    if (parent) parent->removeEventFilter(this);
    prepare();
    const ChartAxis* l = leftAxis();
    const ChartAxis* b = bottomAxis();
    const double d = std::fabs(l->valueToPixel(l->maximum()) - l->valueToPixel(l->minimum()));
    const double f = plotRect().width();
    const double zRange = std::fabs(l->maximum() - l->minimum());
    if (zRange > 0 && std::isfinite(d)) {
        // The new width is the margins outside the plot plus the x range drawn at the depth axis'
        // pixels per metre, so both axes share one scale. Example: width 900, plot width 800, and
        // depth 0 to 100 over 400 pixels give 100 + 1000 × 4 = 4100 for x from 0 to 1000.
        const double wanted = width() - f + std::fabs(b->maximum() - b->minimum()) * d / zRange;
        if (std::isfinite(wanted) && std::fabs(wanted) < 1e6) {
            const int w = static_cast<int>(std::nearbyint(wanted));
            // A difference of 3 pixels or less leaves the width as it is. The chart is then moved
            // to the parent's left edge.
            if (std::abs(w - width()) > 3) resize(std::max(1, w), height());
        }
    }
    move(0, y());
    UpdatePixelScales();
}

bool TPolygonChart::eventFilter(QObject* watched, QEvent* event) {
    // Only while filling the parent does a resize of the parent reset the chart's geometry. The
    // event is always handed on to the chart's own filter.
    if (fillParent_ && watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return Chart::eventFilter(watched, event);
}

// ---- model state ----

void TPolygonChart::RestoreUndoState() {
    // The box is noted before stepping back. When the model restores nothing, the chart is left
    // untouched.
    const std::array<double, 4> before{model_.boxX1, model_.boxX2, model_.boxZ1, model_.boxZ2};
    if (!model_.RestoreUndoState()) return;
    // A step back past a change of the model box: the axes follow the box, as after SetBox.
    if (before != std::array<double, 4>{model_.boxX1, model_.boxX2, model_.boxZ1, model_.boxZ2}) {
        applyBoxToAxes();
        UpdatePixelScales();
    }
    // Shapes and line series are rebuilt from the restored model, and busy is cleared.
    RebuildShapes();
    RebuildLineSeries();
    busy = false;
}

void TPolygonChart::EndOperation() {
    editor_.EndOperation();
    // After the editor ends its operation, the marker series are redrawn from its state.
    MarkersChanged();
}

void TPolygonChart::SetEditMode() {
    // The scales are retaken before the editor resets its mode.
    UpdatePixelScales();
    editor_.SetEditMode();
    MarkersChanged();
}

bool TPolygonChart::HandleEditAction(int mode, int kind, double x, double z, int button) {
    return editor_.HandleEditAction(mode, kind, x, z, button);
}

bool TPolygonChart::CheckMovedNodes(const arofintM& nodeList, int polygon, int level) {
    return editor_.CheckMovedNodes(nodeList, polygon, level);
}

// ---- the edit modes' view ----

void TPolygonChart::RemoveShape(int position) {
    bodySeries_->remove(position);
    replot(rpQueuedReplot);
}

int TPolygonChart::ShapeCount() const { return bodySeries_->count(); }

ChartColor TPolygonChart::ShapePenColor(int position) const {
    // With parentPen, the series' pen colour is the one that shows. A position out of range gives
    // black.
    if (position < 0 || position >= bodySeries_->count()) return ChartColorBlack;
    const BodyShape& s = bodySeries_->shape(position);
    return s.parentPen ? bodySeries_->pen.color : s.pen.color;
}

void TPolygonChart::SetShapePenColor(int position, ChartColor color) {
    if (position < 0 || position >= bodySeries_->count()) return;
    BodyShape& s = bodySeries_->shape(position);
    // The shape takes its own pen, of the given colour.
    if (s.parentPen) s.pen = bodySeries_->pen;
    s.pen.color = color;
    s.parentPen = false;
    replot(rpQueuedReplot);
}

void TPolygonChart::ShowCrossHatched(int position) {
    if (position < 0 || position >= bodySeries_->count()) return;
    BodyShape& s = bodySeries_->shape(position);
    // Black crossed lines over whatever lies below: the side of the path that would become the body.
    s.parentBrush = false;
    s.brush = ChartBrush{ChartColorBlack, bsCross};
    s.color = ChartColorNone;
    s.gradient.visible = false;
    bodySeries_->refresh(position);
    replot(rpQueuedReplot);
}

void TPolygonChart::MarkersChanged() {
    const PolygonEditState& st = editor_.state();
    markSeries->clear();
    // markPoints appear as hollow red circles, and rubberPoints as the dotted red line with its
    // points.
    for (const complex& p : st.markPoints) markSeries->addXY(p.re, p.im);
    rubberSeries->clear();
    for (const complex& p : st.rubberPoints) rubberSeries->addXY(p.re, p.im);
    replot(rpQueuedReplot);
}

SeriesLookTarget* TPolygonChart::NewLineSeries(line& l) {
    ChartSeries* s = addSeries(ChartSeriesType::Line);
    s->showInLegend = false;
    // The line's handle holds the new series from here on, replacing any series it held before.
    l.series.reset(s);
    return s;
}

void TPolygonChart::FillLineSeries(line& l) {
    auto* s = static_cast<ChartSeries*>(l.series.get());
    // A line without a series is ignored.
    if (!s) return;
    s->clear();
    for (const complex& p : l.points) s->addXY(p.re, p.im);
    replot(rpQueuedReplot);
}

void TPolygonChart::ReleaseLineSeries(line& l) {
    releaseLineSeries(l);
    replot(rpQueuedReplot);
}

bool TPolygonChart::ConfirmYesNo(const std::string& question) {
    // The preview must be on screen while the question waits.
    replot(rpImmediateRefresh);
    return modal().yesNo(this, QStringLiteral("Confirm"), QString::fromStdString(question));
}

void TPolygonChart::OpenNodeDialog(int node) {
    // The flag lets mousePressEvent see that the press ended in the node dialog, so that press
    // goes no further.
    nodeDialogShown_ = true;
    ShowNodeDialog(node);
}

// ---- dialogs ----

void TPolygonChart::ShowBodyDialog(int shape, int polygon, int subPolygon) {
    // The single shared dialog is told which chart, shape and sub-polygon it edits before it fills
    // itself and runs modally.
    TBsetup111* dialog = TheBodyDialog();
    dialog->chart = this;
    dialog->shapeIndex = shape;
    dialog->polygonIndex = polygon;
    dialog->subPolygonIndex = subPolygon;
    dialog->FillBodyDialog();
    // One dialog serves the whole run: it belongs to the window of the chart while it is shown.
    KeepInFrontOf(dialog, window());
    modal().execDialog(dialog);
}

bool TPolygonChart::ShowNodeDialog(int n) {
    // Marks the node, runs the dialog and, on Apply, moves the node and refits the shapes that use
    // it. Returns whether Apply ended the dialog. An index outside the node list returns false at
    // once.
    if (n < 0 || n >= static_cast<int>(model_.nodes.size())) return false;
    markSeries->clear();
    markSeries->addXY(model_.nodes[n].x, model_.nodes[n].z);
    replot(rpQueuedReplot);
    const double offset = leftAxis()->displayOffset;
    const double factor = leftAxis()->displayFactor;
    Tndset dialog(window());
    {
        const node& nd = model_.nodes[n];
        dialog.Edit1->setText(QString::fromStdString(FloatToTextDigits(0, true, nd.x)));
        // Depth is shown as (z + displayOffset) × displayFactor and read back by the inverse.
        // Example: offset 0 and factor -1 show z = 50 as -50, and a typed -60 gives z = 60. A
        // factor of 0 leaves z unchanged.
        dialog.Edit2->setText(QString::fromStdString(FloatToTextDigits(0, true, (nd.z + offset) * factor)));
        dialog.CheckBox1->setChecked(nd.fixed);
    }
    const bool accepted = modal().execDialog(&dialog) == QDialog::Accepted;
    if (accepted) {
        // SetEditMode first ends any operation under way, as on a mode change.
        SetEditMode();
        const double x = TextToFloatChecked(dialog.Edit1->text().toStdString(), false, 0, 0);
        const double shown = TextToFloatChecked(dialog.Edit2->text().toStdString(), false, 0, 0);
        node& nd = model_.nodes[n];
        // A field without a number keeps its coordinate.
        if (x != NoValueMarker) nd.x = x;
        if (shown != NoValueMarker && factor != 0) nd.z = shown / factor - offset;
        nd.fixed = dialog.CheckBox1->isChecked();
        int g = -1;
        // Only a node that belongs to a polygon refits shapes. The shapes that use it are
        // collected as ids, turned into positions, passed to MoveShapesToFront, checked with
        // CheckMovedNodes and redrawn. A node with placement 6 also has its relief reordered.
        if (FindPolygonOfNode(n, model_.polygons, g)) {
            PolygonEditState& st = editor_.state();
            st.affectedShapes.clear();
            st.affectedPolygons.clear();
            st.affectedSubPolygons.clear();
            CollectShapesOfNodes({n}, g, model_.polygons, st.affectedShapes, st.affectedPolygons,
                                 st.affectedSubPolygons, model_.nodes);
            // affectedShapes is both the ids read and the positions written; ShapeIdsToIndexes
            // reads from copies for this reason.
            ShapeIdsToIndexes(st.affectedShapes, st.affectedPolygons, st.affectedShapes, st.affectedSubPolygons);
            MoveShapesToFront(st.affectedShapes);
            if (model_.nodes[n].placement == 6) ReorderRelief(n, model_.hasRelief, model_.polygons, model_.nodes);
            CheckMovedNodes({n}, g, 0);
            UpdateShapes(st.affectedPolygons, st.affectedSubPolygons, st.affectedShapes);
        }
        // The node as the dialog left it is the last completed state.
        SaveWorkingCopy();
    }
    // The mark is cleared whether or not the dialog was accepted.
    markSeries->clear();
    replot(rpQueuedReplot);
    return accepted;
}

// ---- mouse ----

void TPolygonChart::trackMouse(QPointF pos) {
    // Keeps the rounded pixel position and the model position read from the bottom and left axes.
    // The handlers below read mouseX and mouseZ after calling it.
    mousePixelX = static_cast<int>(std::lround(pos.x()));
    mousePixelY = static_cast<int>(std::lround(pos.y()));
    mouseX = bottomAxis()->pixelToValue(pos.x());
    mouseZ = leftAxis()->pixelToValue(pos.y());
}

void TPolygonChart::mouseMoveEvent(QMouseEvent* event) {
    Chart::mouseMoveEvent(event);
    // Without a model, only the chart sees the move. With one, the position is stored, the hook
    // runs, and the editor gets the move unless zooming is on.
    if (!model_.modelLoaded) return;
    trackMouse(event->position());
    if (onMouseMoveModel) onMouseMoveModel(this);
    mousePoint = {mouseX, mouseZ};
    if (!zoomEnabled) editor_.MouseMove(editMode, mouseX, mouseZ);
}

void TPolygonChart::mousePressEvent(QMouseEvent* event) {
    if (zoomEnabled || !model_.modelLoaded) {
        Chart::mousePressEvent(event);
        return;
    }
    // While an operation runs, a press never opens the series popup.
    const bool operationRunning = busy;
    // polygonEditActive stays set until the release, marking a press made during an operation.
    if (operationRunning) polygonEditActive = true;
    const Qt::MouseButton button = event->button();
    // Shift with the right button belongs to the chart's popups, but only while nothing is under
    // way: a right press that ends an operation (the drop of a node moved with Shift held) goes
    // to the edit mode.
    const bool shiftRight = button == Qt::RightButton && event->modifiers().testFlag(Qt::ShiftModifier);
    const bool popup = shiftRight && !operationRunning;
    if (!popup) {
        trackMouse(event->position());
        if (button == Qt::LeftButton || button == Qt::RightButton) {
            // The editor runs the press rule: the node dialog near a node while idle, else the
            // mode; a completed right press is a snapshot and a change of the model.
            nodeDialogShown_ = false;
            editor_.MousePress(editMode, mouseX, mouseZ, button == Qt::RightButton ? RightButton : LeftButton);
            // The node dialog ran inside the press, so the event is taken and the chart does
            // nothing more with it.
            if (nodeDialogShown_) {
                nodeDialogShown_ = false;
                event->accept();
                return;
            }
        }
        if (shiftRight) {
            // The press was the edit mode's: no popup of the chart, axis or legend follows.
            event->accept();
            return;
        }
    }
    // Every press not returned above reaches the chart's own handling, including left and right
    // presses the editor has already handled.
    Chart::mousePressEvent(event);
}

void TPolygonChart::mouseReleaseEvent(QMouseEvent* event) {
    Chart::mouseReleaseEvent(event);
    polygonEditActive = false;
}

void TPolygonChart::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click opens the body dialog for the sub-polygon under the pointer. When none is
    // found, it opens the dialog for polygons[0][0], whose shape index is -1.
    event->accept();
    if (!model_.modelLoaded) return;
    trackMouse(event->position());
    mousePoint = {mouseX, mouseZ};
    int g = -1, k = -1;
    if (!FindSubPolygonAt(model_.polygons, mousePoint, model_.nodes, g, k)) {
        g = 0;
        k = 0;
    }
    if (!validBody(model_.polygons, g, k)) return;
    ShowBodyDialog(FindShape(g, k), g, k);
    // Once the dialog closes, the state is saved for undo, the change is reported, busy is
    // cleared, the working copy is saved and the edit mode is reset, whether or not anything
    // changed.
    SaveUndoState();
    DoChangeModel();
    busy = false;
    SaveWorkingCopy();
    SetEditMode();
    // The click is done with: the chart does nothing more with it.
    cancelMouse = true;
}

void TPolygonChart::resizeEvent(QResizeEvent* event) {
    Chart::resizeEvent(event);
    // The scales are retaken after each resize, so pixel-based values match the new layout.
    UpdatePixelScales();
}

}  // namespace quor
