/*
 * Keeps a chart series' points as parallel per-point arrays (x, y, colour, label, the two error
 * ends and the named value lists), which every add, append, delete and clear keeps at one length,
 * and draws them itself. SeriesCurve passes QCustomPlot's calls on: its drawing goes to drawSeries
 * only while the series is active, its legend icon to drawSymbol, and its hit test always answers
 * "not hit". updateCurveData hands the curve the axis-transformed points, NaN where hidden.
 * Drawing, pointAt and the marks work instead from pointPixel, the axes' pixels of the last
 * layout. markPlaces lays out the labels, thinned through ThinMarkPlaces when asked, and drawMarks
 * paints them.
 */
#include "ui/chart/chartseries.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/numerics/parallel.h"
#include "ui/chart/chart.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/lookdraw.h"
#include "ui/chart/lookmap.h"

namespace quor {

// ---- adapter ----

SeriesCurve::SeriesCurve(ChartSeries* series, QCPAxis* keyAxis, QCPAxis* valueAxis)
    : QCPCurve(keyAxis, valueAxis), series_(series) {
    // Together with selectTest returning -1, QCustomPlot never selects the curve; picking a point
    // is left to the series' own pointAt.
    setSelectable(QCP::stNone);
}

// A negative distance tells QCustomPlot the position is not on this plottable, whatever it is.
double SeriesCurve::selectTest(const QPointF&, bool, QVariant*) const { return -1; }

void SeriesCurve::draw(QCPPainter* painter) {
    // An inactive series draws nothing even while its curve is still on the chart.
    if (series_->active()) series_->drawSeries(*painter);
}

void SeriesCurve::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const { series_->drawSymbol(*painter, rect); }

// ---- series ----

ChartSeries::ChartSeries(Chart* chart, ChartSeriesType type, ChartAxis* horizAxis, ChartAxis* vertAxis)
    : chart_(chart), type_(type), horizAxis_(horizAxis), vertAxis_(vertAxis) {
    // The curve is laid out on the QCustomPlot axes behind the two chart axes; the destructor
    // takes it off the chart again.
    curve_ = new SeriesCurve(this, horizAxis->qcpAxis(), vertAxis->qcpAxis());
    // A Point series shows its pointers from the start; the other types keep the look's default.
    if (type == ChartSeriesType::Point) look_.pointer.visible = true;
    if (type == ChartSeriesType::FastLine) look_.singlePoint = false;
    look_.pointer.brush.color = ChartColorDefault;  // pointers take the point colours
    look_.brush.color = ChartColorDefault;
}

// No curve is made here, so curve_ stays null, and pointPixel gives NaN until the series gets
// axes.
ChartSeries::ChartSeries(ChartSeriesType type) : chart_(nullptr), type_(type), horizAxis_(nullptr), vertAxis_(nullptr) {
    if (type == ChartSeriesType::Point) look_.pointer.visible = true;
    if (type == ChartSeriesType::FastLine) look_.singlePoint = false;
    look_.pointer.brush.color = ChartColorDefault;
    look_.brush.color = ChartColorDefault;
}

ChartSeries::~ChartSeries() {
    // Only a series that has both a curve and a chart takes its curve off; a detached series has
    // nothing to remove.
    if (curve_ && chart_) chart_->removePlottable(curve_);
}

// Every per-point array grows by one, the error ends and the value lists with 0, so all stay as
// long as x_; the result is the new index (the first point added gives 0).
int ChartSeries::addXY(double x, double y, ChartColor color, const QString& label) {
    x_.push_back(x);
    y_.push_back(y);
    colors_.push_back(color);
    labels_.push_back(label);
    errorLow.values.push_back(0);
    errorHigh.values.push_back(0);
    for (auto& l : lists_) l.values.push_back(0);
    return count() - 1;
}

void ChartSeries::reservePoints(int points) {
    // A negative count reserves nothing instead of wrapping to a huge size_t.
    const size_t n = static_cast<size_t>(std::max(points, 0));
    x_.reserve(n);
    y_.reserve(n);
    colors_.reserve(n);
    labels_.reserve(n);
    errorLow.values.reserve(n);
    errorHigh.values.reserve(n);
    for (auto& l : lists_) l.values.reserve(n);
}

void ChartSeries::appendPoints(int points, ChartColor color,
                               const std::function<void(int i, double& x, double& y, QString& label)>& point) {
    if (points <= 0) return;
    // from is the old count: 10 points appended to 100 get the indices 100..109.
    const size_t from = x_.size(), to = from + static_cast<size_t>(points);
    // Each list's new pages touched on several threads before it grows.
    const auto grow = [to](auto& list, const auto& value) {
        list.reserve(to);
        TouchSpareCapacity(list);
        // resize fills the new tail before the callback runs: every new point already has `color`,
        // an empty label and zeros in the lists, and the callback can only change x, y and the
        // label.
        list.resize(to, value);
    };
    grow(x_, 0.0);
    grow(y_, 0.0);
    grow(colors_, color);
    grow(labels_, QString());
    grow(errorLow.values, 0.0);
    grow(errorHigh.values, 0.0);
    for (auto& l : lists_) grow(l.values, 0.0);
    // 65536 points per chunk; the division rounds up, so 100000 points give 2 chunks, 0..65535 and
    // 65536..99999.
    constexpr int kChunk = 65536;
    ForEachChunk((points + kChunk - 1) / kChunk, [&](int c) {
        const int first = c * kChunk, last = std::min(points, first + kChunk);
        for (int i = first; i < last; ++i) {
            // The arrays were sized beforehand, so each call writes only its own slot from + i and
            // nothing is reallocated while chunks run.
            const size_t at = from + static_cast<size_t>(i);
            point(i, x_[at], y_[at], labels_[at]);
        }
    });
}

void ChartSeries::clear() {
    x_.clear();
    y_.clear();
    colors_.clear();
    labels_.clear();
    errorLow.values.clear();
    errorHigh.values.clear();
    // The named lists stay with their names, only emptied, so valueList still finds them.
    for (auto& l : lists_) l.values.clear();
}

void ChartSeries::deletePoint(int i) {
    if (i < 0 || i >= count()) return;
    auto erase = [i](auto& v) {
        // A list that does not reach index i is left as it is.
        if (i < static_cast<int>(v.size())) v.erase(v.begin() + i);
    };
    erase(x_);
    erase(y_);
    erase(colors_);
    erase(labels_);
    erase(errorLow.values);
    erase(errorHigh.values);
    for (auto& l : lists_) erase(l.values);
}

void ChartSeries::setXY(int i, double x, double y) {
    // An index out of range is ignored, as in setPointColor and setLabel.
    if (i < 0 || i >= count()) return;
    x_[i] = x;
    y_[i] = y;
}

void ChartSeries::setPointColor(int i, ChartColor c) {
    if (i >= 0 && i < count()) colors_[i] = c;
}

void ChartSeries::setLabel(int i, const QString& text) {
    if (i >= 0 && i < count()) labels_[i] = text;
}

ChartValueList& ChartSeries::valueList(const std::string& name) {
    for (auto& l : lists_)
        if (l.name == name) return l;
    // A new list is filled with zeros up to the current point count, so it can be indexed by any
    // point at once. A reference returned earlier is good only until another list is added here,
    // since lists_ may then move.
    lists_.push_back({name, arofdoubleM(x_.size(), 0.0)});
    return lists_.back();
}

const ChartValueList* ChartSeries::findValueList(const std::string& name) const {
    for (const auto& l : lists_)
        if (l.name == name) return &l;
    // Never creates a list, unlike valueList.
    return nullptr;
}

bool ChartSeries::skipped(int i) const {
    const ChartValueList* skip = findValueList("Skip");
    // "Skip" is tested first; an index past the end of either list counts as not skipped.
    if (skip && i < static_cast<int>(skip->values.size()) && skip->values[i] != 0) return true;
    if (hideList.empty()) return false;
    const ChartValueList* hide = findValueList(hideList);
    return hide && i < static_cast<int>(hide->values.size()) && hide->values[i] != 0;
}

void ChartSeries::setActive(bool on) {
    // No signal when the state does not change.
    if (active_ == on) return;
    active_ = on;
    if (curve_) curve_->setVisible(on);
    emit activeChanged(on);
}

QColor ChartSeries::color() const {
    // The palette colour follows the series' position on its chart; a series on no chart takes
    // palette entry 0.
    if (look_.seriesColor == ChartColorDefault) return Chart::paletteColor(chart_ ? chart_->seriesIndex(this) : 0);
    return ChartColorToQColor(look_.seriesColor);
}

void ChartSeries::setColor(const QColor& c) { look_.seriesColor = QColorToChartColor(c); }

QColor ChartSeries::pointQColor(int i) const {
    const ChartColor c = colors_[i];
    // A default point colour is the palette colour of the point's own index when each point is
    // coloured, else the series colour.
    if (c == ChartColorDefault) return look_.colorEachPoint ? Chart::paletteColor(i) : color();
    if (c == ChartColorNone && noneEndsSegment) {
        // The last point of a segment takes the segment's colour.
        for (int k = i - 1; k >= 0; --k)
            if (colors_[k] != ChartColorNone) return pointQColor(k);
        return color();
    }
    return ChartColorToQColor(c, color());
}

bool ChartSeries::nullPoint(int i) const { return colors_[i] == ChartColorNone && !noneEndsSegment; }

bool ChartSeries::drawsPointer() const {
    // Only Line and Point series draw pointers, and only with the pointer visible and its style
    // not psNothing.
    return (type_ == ChartSeriesType::Line || type_ == ChartSeriesType::Point) && look_.pointer.visible &&
           look_.pointer.style != psNothing;
}

QPointF ChartSeries::pointPixel(int i) const {
    if (!horizAxis_ || !vertAxis_) return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    double px = horizAxis_->valueToPixel(x_[i]);
    double py = vertAxis_->valueToPixel(y_[i]);
    // Only the first and the last point are moved, on one axis: without extendVertical the first
    // point keeps its y and takes the horizontal axis's plot start pixel as x.
    if (extendToPlotEdges && (i == 0 || i == count() - 1)) {
        ChartAxis* along = extendVertical ? vertAxis_ : horizAxis_;
        const double edge = i == 0 ? along->plotStartPixel() : along->plotEndPixel();
        if (extendVertical) py = edge;
        else px = edge;
    }
    return {px, py};
}

void ChartSeries::updateCurveData() {
    // A series not shown keeps the data it had (its curve draws nothing): a long line's hidden
    // points, hundreds of thousands, would be copied at every layout of the chart. Shown, it
    // takes them anew before the next drawing.
    if (!curve_ || !active_) return;
    QVector<QCPCurveData> data;
    data.reserve(count());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; i < count(); ++i) {
        // A hidden point still takes its slot, with NaN coordinates, so the curve breaks there.
        const bool hidden = nullPoint(i) || skipped(i) || IsMissing(x_[i]) || IsMissing(y_[i]);
        // The point index is the curve's sort key t, so the curve keeps the order the points were
        // added in, not the order of x.
        data.append(QCPCurveData(i, hidden ? nan : horizAxis_->forward(x_[i]), hidden ? nan : vertAxis_->forward(y_[i])));
    }
    // The keys rise with i, so the data are passed as already sorted.
    curve_->data()->set(data, true);
}

namespace {

bool finitePoint(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

}  // namespace

void ChartSeries::drawSeries(QPainter& painter) const {
    const int n = count();
    if (n == 0) return;
    // A type that has its own drawing returns true and skips the drawing below.
    if (DrawSeriesOfType(painter, *this)) return;
    std::vector<QPointF> pix(n);
    std::vector<char> drawn(n);
    for (int i = 0; i < n; ++i) {
        pix[i] = pointPixel(i);
        // drawn decides lines, error bars and pointers alike: not skipped, not null, no missing
        // value and a finite pixel.
        drawn[i] = !skipped(i) && !nullPoint(i) && !IsMissing(x_[i]) && !IsMissing(y_[i]) && finitePoint(pix[i]);
    }

    // Lines: a point coloured "none" breaks the line; skipped points are left out.
    if (drawsLine()) {
        // A FastLine draws with the look's pen, the other types with the line pen.
        const ChartPen& linePen = type_ == ChartSeriesType::FastLine ? look_.pen : look_.linePen;
        QPen pen = ChartPenToQPen(linePen, color());
        PenModeScope mode(painter, linePen.mode);
        // Nothing is drawn when the pen has no style or its mode draws nothing.
        if (pen.style() != Qt::NoPen && !PenModeScope::drawsNothing(linePen.mode)) {
            QPolygonF run;
            QColor runColor;
            auto flush = [&]() {
                // A run of one point draws nothing.
                if (run.size() >= 2) {
                    pen.setColor(PenModeScope::penColor(linePen.mode, runColor));
                    painter.setPen(pen);
                    painter.drawPolyline(run);
                }
                run.clear();
            };
            int prev = -1;
            for (int i = 0; i < n; ++i) {
                // A skipped point leaves prev as it is, so the line joins the points on either
                // side of it.
                if (skipped(i)) {
                    // A hidden segment end still ends its segment.
                    if (colors_[i] == ChartColorNone && noneEndsSegment) {
                        flush();
                        prev = -1;
                    }
                    continue;
                }
                if (!drawn[i]) {
                    flush();
                    prev = -1;
                    continue;
                }
                const QColor c = pointQColor(i);
                if (prev >= 0) {
                    // A new run starts at each change of colour, and a part takes the colour of
                    // the point it ends at: red, red, blue draw p0-p1 in red, then p1-p2 in blue.
                    if (run.isEmpty() || c != runColor) {
                        flush();
                        run << pix[prev];
                        runColor = c;
                    }
                    // The stair corner (x of this point, y of the previous) gives a horizontal
                    // step, then a vertical one.
                    if (stairs) run << QPointF(pix[i].x(), pix[prev].y());
                    run << pix[i];
                }
                prev = i;
                // Only reached with noneEndsSegment set, since otherwise such a point is not
                // drawn: the point ends the run it belongs to.
                if (colors_[i] == ChartColorNone) {
                    // The segment ends here: no line on to the next point.
                    flush();
                    prev = -1;
                }
            }
            flush();
        }
    }

    if (showErrorBars) {
        for (int i = 0; i < n; ++i) {
            if (!drawn[i] || i >= static_cast<int>(errorLow.values.size()) ||
                i >= static_cast<int>(errorHigh.values.size()))
                continue;
            // Equal ends, including the zeros every new point gets, draw no bar.
            if (errorLow.values[i] == errorHigh.values[i]) continue;
            // The error values are axis values of the bar ends, not offsets from y.
            const double y0 = vertAxis_->valueToPixel(errorLow.values[i]);
            const double y1 = vertAxis_->valueToPixel(errorHigh.values[i]);
            if (!std::isfinite(y0) || !std::isfinite(y1)) continue;
            const double x = pix[i].x();
            painter.setPen(QPen(pointQColor(i), 1));
            painter.drawLine(QPointF(x, y0), QPointF(x, y1));
            // The caps reach 3 pixels to each side, 6 pixels wide.
            painter.drawLine(QPointF(x - 3, y0), QPointF(x + 3, y0));
            painter.drawLine(QPointF(x - 3, y1), QPointF(x + 3, y1));
        }
    }

    if (drawsPointer()) {
        std::vector<QPointF> centres;
        std::vector<QColor> colours;
        centres.reserve(static_cast<size_t>(n));
        colours.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            if (drawn[i]) centres.push_back(pix[i]), colours.push_back(pointQColor(i));
        DrawPointers(painter, look_.pointer, centres, colours);
    }
}

std::vector<int> ThinMarkPlaces(int n, const std::function<const QRectF&(int)>& bounds, const std::vector<int>& always) {
    if (n <= 0) return {};
    // A label stands clear of another with at least a pixel between them.
    auto clash = [&](int a, int b) { return bounds(a).adjusted(-1, -1, 1, 1).intersects(bounds(b)); };
    // The kept labels in their order of precedence: a label of `always`, the first, the last; one
    // that would cover a kept label of higher precedence gives way (the current station's name
    // next to the first one hides the first).
    std::vector<char> forced(static_cast<size_t>(n), 0);
    std::vector<int> taken;
    std::vector<int> order(always.begin(), always.end());
    // First and last come after `always`, so the labels of `always` win over them.
    order.push_back(0);
    order.push_back(n - 1);
    for (int a : order) {
        // Repeated or out-of-range entries are ignored; forced is set even for a label that
        // clashes, so the even pass below never takes it.
        if (a < 0 || a >= n || forced[static_cast<size_t>(a)]) continue;
        forced[static_cast<size_t>(a)] = 1;
        bool clear = true;
        for (int t : taken) clear = clear && !clash(a, t);
        if (clear) taken.push_back(a);
    }
    // The smallest step at which every k-th label is clear of the next one.
    int step = 1;
    // Labels each overlapping the next but not the one after give step 2. If no step fits, step
    // ends at n and the pass below looks only at index 0, which is forced, so it adds nothing.
    for (; step < n; ++step) {
        bool clear = true;
        for (int i = 0; i + step < n && clear; i += step) clear = !clash(i, i + step);
        if (clear) break;
    }
    for (int i = 0; i < n; i += step) {
        if (forced[static_cast<size_t>(i)]) continue;
        bool clear = true;
        // An evenly spaced label is dropped when it clashes with any taken one, the earlier even
        // ones included.
        for (int t : taken)
            if (clash(i, t)) {
                clear = false;
                break;
            }
        if (clear) taken.push_back(i);
    }
    // taken is in order of precedence; the result is in order along the series.
    std::sort(taken.begin(), taken.end());
    return taken;
}

std::vector<int> ThinMarkPlaces(const std::vector<QRectF>& bounds, const std::vector<int>& always) {
    return ThinMarkPlaces(
        static_cast<int>(bounds.size()), [&bounds](int k) -> const QRectF& { return bounds[static_cast<size_t>(k)]; },
        always);
}

std::vector<MarkPlace> ChartSeries::markPlaces(const QPaintDevice* device) const {
    std::vector<MarkPlace> places;
    const SeriesMarks& m = look_.marks;
    if (!active_ || !m.visible || count() == 0 || !chart_) return places;
    // A Chart serves as the paint device for measuring text.
    if (!device) device = chart_;
    // drawEvery below 1 counts as 1; 3 looks at the points 0, 3, 6 and so on.
    const int every = std::max(1, m.drawEvery);
    // Thinned marks belong to the points in view (a zoom thins what is shown).
    const QRectF view = QRectF(chart_->plotRect()).adjusted(-2, -2, 2, 2);
    // The points that get a mark, with their pixels.
    std::vector<std::pair<int, QPointF>> marked;
    for (int i = 0; i < count(); i += every) {
        if (labels_[i].isEmpty() || skipped(i) || nullPoint(i)) continue;
        const QPointF p = pointPixel(i);
        if (!finitePoint(p)) continue;
        // Without thinning, marks of points outside the view are kept.
        if (thinMarks && !view.contains(p)) continue;
        marked.emplace_back(i, p);
    }
    // The metrics of the last font, kept while the marks use it (a line of thousands of
    // stations names them all in one font).
    std::optional<QFontMetrics> metrics;
    QFont metricsFont;
    const auto place = [&](int i, QPointF p) {
        QString text = labels_[i];
        const QFont font = ChartFontFor(m.font, text);
        if (m.multiLine) text.replace(QLatin1Char(' '), QLatin1Char('\n'));
        if (!metrics || !(font == metricsFont)) {
            metrics.emplace(font, device);
            metricsFont = font;
        }
        const QFontMetrics& fm = *metrics;
        const QStringList lines = text.split(QLatin1Char('\n'));
        int textWidth = 0;
        for (const QString& line : lines) textWidth = std::max(textWidth, fm.horizontalAdvance(line));
        const QSize size(textWidth + 4, fm.height() * static_cast<int>(lines.size()) + 2);
        // A negative arrow or callout length counts as 0.
        const double gap = std::max(0, m.arrowLength) + (m.callout.visible ? std::max(0, m.callout.length) : 0);
        // Centred over the point, its bottom edge `gap` above it.
        QRectF box(p.x() - size.width() / 2.0, p.y() - gap - size.height(), size.width(), size.height());
        if (m.angle % 180 != 0) {
            // A turned mark stands above its point by its turned height. Where that leaves the
            // chart at the top, the arrow gets shorter first, so that marks of points at nearly
            // the same height stay together; only a mark that would then cover its point hangs
            // below it instead.
            const double a = m.angle * M_PI / 180.0;
            // The height of the box once turned: at 90 degrees a 44 by 32 box is 44 high.
            const double h = std::fabs(size.width() * std::sin(a)) + std::fabs(size.height() * std::cos(a));
            double cy = p.y() - gap - h / 2;
            if (cy - h / 2 < 0) {
                // How far the pointer reaches above the point, plus a pixel.
                const double pointerTop = drawsPointer() ? std::max(0, look_.pointer.vertSize) + 1 : 1;
                cy = h / 2;
                if (cy + h / 2 > p.y() - pointerTop) cy = p.y() + gap + h / 2;
            }
            box.moveCenter(QPointF(p.x(), cy));
        }
        MarkPlace mark;
        mark.index = i;
        mark.point = p;
        mark.box = box;
        const QRectF local(-box.width() / 2, -box.height() / 2, box.width(), box.height());
        // bounds is the box turned by -angle about its centre, as a plain rectangle; it is what
        // the thinning tests for overlaps.
        mark.bounds = QTransform().translate(box.center().x(), box.center().y()).rotate(-m.angle).mapRect(local);
        mark.text = text;
        mark.font = font;
        return mark;
    };
    // Fewer than two marks leave nothing to thin.
    if (!thinMarks || marked.size() < 2) {
        for (const auto& [i, p] : marked) places.push_back(place(i, p));
        return places;
    }
    // Thinned, a label is laid out only when the thinning looks at it: of a line of thousands
    // of stations only a few hundred names fit, and measuring every name would cost more than
    // drawing those.
    std::vector<std::optional<MarkPlace>> laidOut(marked.size());
    const auto at = [&](int k) -> const MarkPlace& {
        std::optional<MarkPlace>& mark = laidOut[static_cast<size_t>(k)];
        // Each mark is laid out once, the first time it is asked for.
        if (!mark) mark = place(marked[static_cast<size_t>(k)].first, marked[static_cast<size_t>(k)].second);
        return *mark;
    };
    std::vector<int> always;
    for (size_t k = 0; k < marked.size(); ++k)
        if (marked[k].first == keptMark) always.push_back(static_cast<int>(k));
    for (int k : ThinMarkPlaces(static_cast<int>(marked.size()), [&](int k) -> const QRectF& { return at(k).bounds; }, always))
        places.push_back(at(k));
    return places;
}

void ChartSeries::drawMarks(QPainter& painter) const {
    const SeriesMarks& m = look_.marks;
    if (!active_ || !m.visible || count() == 0 || !chart_) return;
    // Measured on the painter's own device, so the boxes fit the device the text is drawn on.
    const std::vector<MarkPlace> places = markPlaces(painter.device());
    // The save and restore keep the clip from reaching anything the caller draws next.
    painter.save();
    if (m.clip) painter.setClipRect(chart_->plotRect());
    for (const MarkPlace& place : places) DrawMark(painter, m, place.point, place.box, place.text, place.font);
    painter.restore();
}

void ChartSeries::drawSymbol(QPainter& painter, const QRectF& rect) const {
    // A type with a symbol of its own returns true and skips the generic symbol.
    if (DrawSymbolOfType(painter, *this, rect)) return;
    painter.save();
    const QPointF mid = rect.center();
    if (drawsLine()) {
        QPen pen = ChartPenToQPen(type_ == ChartSeriesType::FastLine ? look_.pen : look_.linePen, color());
        if (pen.style() != Qt::NoPen) {
            pen.setColor(color());
            painter.setPen(pen);
            painter.drawLine(QPointF(rect.left(), mid.y()), QPointF(rect.right(), mid.y()));
        }
    }
    if (drawsPointer()) {
        SeriesPointer p = look_.pointer;
        // The pointer is cut to half the rectangle's height: in a rectangle 12 high at most 6.
        p.horizSize = std::min<int>(p.horizSize, static_cast<int>(rect.height() / 2));
        p.vertSize = std::min<int>(p.vertSize, static_cast<int>(rect.height() / 2));
        DrawPointer(painter, p, mid, color());
    } else if (!drawsLine()) {
        painter.setPen(Qt::black);
        painter.setBrush(color());
        painter.drawRect(rect.adjusted(2, 2, -2, -2));
    }
    painter.restore();
}

int ChartSeries::pointAt(QPointF pos, double tolerance) const {
    const int n = count();
    int best = -1;
    double bestDist = 0;
    // With pointers drawn, the tolerance grows to the larger pointer size plus 1: size 5 and
    // tolerance 4 give 6.
    const double pointerTol =
        drawsPointer() ? std::max<double>(tolerance, std::max(look_.pointer.horizSize, look_.pointer.vertSize) + 1) : tolerance;
    std::vector<QPointF> pix(n);
    std::vector<char> drawn(n);
    for (int i = 0; i < n; ++i) {
        pix[i] = pointPixel(i);
        drawn[i] = !skipped(i) && !nullPoint(i) && finitePoint(pix[i]);
        if (!drawn[i]) continue;
        const double d = std::hypot(pix[i].x() - pos.x(), pix[i].y() - pos.y());
        if (d <= pointerTol && (best < 0 || d < bestDist)) best = i, bestDist = d;
    }
    // A point hit wins over the line, and a series without a line is hit only on its points.
    if (best >= 0 || !drawsLine()) return best;
    int prev = -1;
    for (int i = 0; i < n; ++i) {
        if (skipped(i)) {
            if (colors_[i] == ChartColorNone && noneEndsSegment) prev = -1;  // the line ends here
            continue;
        }
        if (!drawn[i]) {
            prev = -1;
            continue;
        }
        if (prev >= 0) {
            const QPointF a = pix[prev], b = pix[i];
            const double dx = b.x() - a.x(), dy = b.y() - a.y();
            const double len2 = dx * dx + dy * dy;
            // t projects pos onto the segment and is clamped to it; a segment of length 0 measures
            // from a.
            double t = len2 > 0 ? ((pos.x() - a.x()) * dx + (pos.y() - a.y()) * dy) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            const double d = std::hypot(a.x() + t * dx - pos.x(), a.y() + t * dy - pos.y());
            // The line takes a fixed 3 pixels, whatever the tolerance, and the first segment
            // within it wins, not the nearest: a=(0,0), b=(10,0) and pos=(4,2) give t=0.4 and
            // distance 2, so prev is returned.
            if (d <= 3) return prev;
        }
        // No line leads on from a segment end.
        prev = colors_[i] == ChartColorNone ? -1 : i;
    }
    return -1;
}

}  // namespace quor
