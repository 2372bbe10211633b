#include "ui/chart/chart.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/numerics/arrays.h"
#include "ui/chart/chartdialogs.h"
#include "ui/chart/chartpopups.h"
#include "ui/chart/charttools.h"
#include "ui/chart/htmltext.h"
#include "ui/chart/lookmap.h"

namespace quor {

namespace {

// Extent of an HTML-like text in a font (measured on an image of screen resolution).
QSize htmlExtent(const QFont& font, const QString& text) {
    // Legends and titles measure the same few texts at every layout: keep the results.
    static QHash<QString, QSize> cache;
    const QString key = font.key() + QChar(0) + text;
    if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    static QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&scratch);
    p.setFont(font);
    QSize extent;
    HtmlTextExtent(p, text, extent);
    if (cache.size() > 2000) cache.clear();
    cache.insert(key, extent);
    return extent;
}

// The font and text to lay out an HTML-like text in a look font: a text without tags in the
// Symbol font is mapped to Greek here; tagged texts name their fonts themselves.
QFont htmlFont(const ChartFont& f, QString& text) {
    if (text.contains('<')) return ChartFontToQFont(f);
    return ChartFontFor(f, text);
}

const QColor kPalette[] = {Qt::red,           Qt::darkGreen,         QColor(255, 200, 0), Qt::blue,
                           Qt::gray,          Qt::magenta,           Qt::darkCyan,        Qt::darkBlue,
                           QColor(128, 0, 0), Qt::green,             QColor(128, 128, 0), QColor(128, 0, 128),
                           QColor(192, 192, 192), Qt::cyan,          Qt::black};

// The plot's least margins (the chart component's own), before texts that stand out widen them.
constexpr QMargins PlotMinimumMargins(15, 15, 15, 15);

// The farthest a text is placed from the chart, in pixels.
constexpr double FarPixel = 1 << 24;

// Where the labels of an axis stand as last laid out, placed as the chart component places
// them: beyond the outer ticks and the label padding, centred on their ticks. Only labels
// outside the plot and not turned (none otherwise).
std::vector<QRect> TickLabelRects(const ChartAxis* axis) {
    std::vector<QRect> rects;
    const QCPAxis* a = axis->qcpAxis();
    if (!a->visible() || !a->tickLabels() || a->tickLabelSide() != QCPAxis::lsOutside || a->tickLabelRotation() != 0 ||
        !a->axisRect())
        return rects;
    const QRect plot = a->axisRect()->rect();
    const QFontMetrics metrics(a->tickLabelFont());
    const int distance = std::max({0, a->tickLengthOut(), a->subTickLengthOut()}) + a->tickLabelPadding() + a->offset();
    const QVector<double> ticks = a->tickVector();
    const QVector<QString> labels = a->tickVectorLabels();
    for (qsizetype i = 0; i < ticks.size() && i < labels.size(); ++i) {
        if (labels[i].isEmpty()) continue;
        const QSizeF s = metrics.boundingRect(0, 0, 0, 0, Qt::TextDontClip, labels[i]).size();
        const double at = a->coordToPixel(ticks[i]);
        if (!std::isfinite(at)) continue;
        QPointF corner;
        switch (a->axisType()) {
            case QCPAxis::atLeft: corner = {plot.left() - distance - s.width(), at - s.height() / 2}; break;
            case QCPAxis::atRight: corner = {plot.right() + distance + 0.0, at - s.height() / 2}; break;
            case QCPAxis::atTop: corner = {at - s.width() / 2, plot.top() - distance - s.height()}; break;
            default: corner = {at - s.width() / 2, plot.bottom() + distance + 0.0}; break;
        }
        // A tick far beyond the plot (the ticks of an axis with values near 1e300, laid out
        // while its limits were still others, stand some 1e302 pixels away) gives its label a
        // place at a far edge instead, where the int rectangle and every sum of the layout
        // stay in range.
        const auto near = [](double v) { return std::clamp(v, -FarPixel, FarPixel); };
        const QPointF topLeft(near(corner.x()), near(corner.y()));
        const QPointF bottomRight(near(corner.x() + s.width()), near(corner.y() + s.height()));
        rects.push_back(QRectF(topLeft, bottomRight).toAlignedRect());
    }
    return rects;
}

// How far the axes' labels and the corner titles stand out of the chart on each side, at most a
// quarter of the chart (a chart not laid out yet has no sensible places).
QMargins TextsOutside(const Chart& chart) {
    const QRect view = chart.viewport();
    if (view.isEmpty()) return {};
    QRect texts;
    for (const ChartAxis* a : chart.chartAxes()) {
        for (const QRect& r : TickLabelRects(a)) texts |= r;
        texts |= chart.cornerTitleRect(a);
    }
    if (texts.isNull()) return {};
    auto part = [](int d, int extent) { return std::clamp(d, 0, extent / 4); };
    return QMargins(part(view.left() - texts.left(), view.width()), part(view.top() - texts.top(), view.height()),
                    part(texts.right() - view.right(), view.width()), part(texts.bottom() - view.bottom(), view.height()));
}

}  // namespace

Qt::CursorShape SeriesCursorShape(int32_t cursor, Qt::CursorShape fallback) {
    switch (cursor) {
        case -2: return Qt::ArrowCursor;
        case -3: return Qt::CrossCursor;
        case -4: return Qt::IBeamCursor;
        case -6: return Qt::SizeBDiagCursor;
        case -7: return Qt::SizeVerCursor;
        case -8: return Qt::SizeFDiagCursor;
        case -9: return Qt::SizeHorCursor;
        case -10: return Qt::UpArrowCursor;
        case -11: return Qt::WaitCursor;
        case -12: return Qt::DragMoveCursor;
        case -13: case -18: return Qt::ForbiddenCursor;
        case -14: return Qt::SplitHCursor;
        case -15: return Qt::SplitVCursor;
        case -19: return Qt::BusyCursor;
        case -20: return Qt::WhatsThisCursor;
        case -21: return Qt::PointingHandCursor;
        case -22: return Qt::SizeAllCursor;
        default: return fallback;
    }
}

// ---- legend ----

ChartLegend::ChartLegend(Chart* chart) : QCPLayoutElement(chart), chart_(chart) {
    setLayer(QStringLiteral("legend"));
    setAutoMargins(QCP::msNone);
    setMargins(QMargins(0, 0, 0, 0));
}

std::vector<ChartSeries*> ChartLegend::entries() const {
    std::vector<ChartSeries*> out;
    for (int i = 0; i < chart_->seriesCount(); ++i) {
        ChartSeries* s = chart_->series(i);
        if (s->showInLegend && (s->count() > 0 || s->legendWhenEmpty)) out.push_back(s);
    }
    return out;
}

bool ChartLegend::checked(ChartSeries* s) const {
    switch (chart_->legendMode) {
        case 1: return !s->excludeFromXAuto;
        case 2: return !s->excludeFromYAuto;
        default: return s->active();
    }
}

int ChartLegend::rowHeight() const {
    const QFontMetrics fm(ChartFontToQFont(font));
    return std::max(fm.height() + 2, 14);
}

namespace {
constexpr int kPad = 4;
constexpr int kCheck = 12;
constexpr int kSymbol = 20;
constexpr int kScrollBar = 12;
}  // namespace

QSize ChartLegend::minimumOuterSizeHint() const {
    const auto list = entries();
    if (!visible || list.empty()) return {0, 0};
    int textWidth = 0;
    for (ChartSeries* s : list) {
        QString t = s->title();
        const QFont f = htmlFont(font, t);
        textWidth = std::max(textWidth, htmlExtent(f, t).width());
    }
    const int w = 2 * kPad + (checkBoxes ? kCheck + kPad : 0) + kSymbol + kPad + textWidth + kScrollBar + 2 * kPad;
    return {w, 0};
}

QRect ChartLegend::upArrowRect() const {
    const QRect r = rect().adjusted(kPad, 0, -kPad, 0);
    return QRect(r.right() - kScrollBar, r.top(), kScrollBar, kScrollBar);
}

QRect ChartLegend::downArrowRect() const {
    const int rows = shownCount_;
    const QRect r = rect().adjusted(kPad, 0, -kPad, 0);
    const int bottom = r.top() + 2 * kPad + rows * rowHeight();
    return QRect(r.right() - kScrollBar, bottom - kScrollBar, kScrollBar, kScrollBar);
}

int ChartLegend::entryAt(QPointF pos, bool* onCheckBox) const {
    if (onCheckBox) *onCheckBox = false;
    const auto list = entries();
    if (!visible || list.empty()) return -1;
    const QRect r = rect().adjusted(kPad, 0, -kPad, 0);
    const int h = rowHeight();
    const int row = static_cast<int>(std::floor((pos.y() - r.top() - kPad) / h));
    if (pos.x() < r.left() || pos.x() > r.right() - (scrollBar_ ? kScrollBar : 0) || row < 0 || row >= shownCount_)
        return -1;
    const int index = scrollPosition + row;
    if (index < 0 || index >= static_cast<int>(list.size())) return -1;
    if (onCheckBox) *onCheckBox = checkBoxes && pos.x() >= r.left() + kPad && pos.x() <= r.left() + kPad + kCheck;
    return index;
}

void ChartLegend::draw(QCPPainter* painter) {
    const auto list = entries();
    shownCount_ = 0;
    scrollBar_ = false;
    if (!visible || list.empty()) return;
    const QRect r = rect().adjusted(kPad, 0, -kPad, 0);
    const int h = rowHeight();
    const int total = static_cast<int>(list.size());
    int fit = std::max(1, (r.height() - 2 * kPad) / h);
    if (maxRows > 0) fit = std::min(fit, maxRows);
    scrollBar_ = total > fit;
    scrollPosition = std::clamp(scrollPosition, 0, scrollBar_ ? total - fit : 0);
    shownCount_ = std::min(fit, total - scrollPosition);
    const QRect frame(r.left(), r.top(), r.width(), 2 * kPad + shownCount_ * h);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(Qt::white);
    painter->drawRect(frame);
    painter->setPen(ChartColorToQColor(font.color));
    for (int row = 0; row < shownCount_; ++row) {
        ChartSeries* s = list[scrollPosition + row];
        const int top = frame.top() + kPad + row * h;
        int x = frame.left() + kPad;
        if (checkBoxes) {
            const QRect box(x, top + (h - kCheck) / 2, kCheck, kCheck);
            painter->setPen(QPen(Qt::black, 1));
            painter->setBrush(Qt::white);
            painter->drawRect(box);
            if (checked(s)) {
                painter->drawLine(QLineF(box.left() + 2, box.center().y(), box.center().x(), box.bottom() - 2));
                painter->drawLine(QLineF(box.center().x(), box.bottom() - 2, box.right() - 2, box.top() + 2));
            }
            x += kCheck + kPad;
        }
        painter->setRenderHint(QPainter::Antialiasing, true);
        s->drawSymbol(*painter, QRectF(x, top + 1, kSymbol, h - 2));
        painter->setRenderHint(QPainter::Antialiasing, false);
        x += kSymbol + kPad;
        QString t = s->title();
        painter->setFont(htmlFont(font, t));
        painter->setPen(ChartColorToQColor(font.color));
        const QSize ext = htmlExtent(painter->font(), t);
        HtmlTextOut(*painter, x, top + (h - ext.height()) / 2, t);
    }
    if (scrollBar_) {
        painter->setPen(QPen(Qt::gray, 1));
        painter->setBrush(QColor(230, 230, 230));
        const QRect bar(frame.right() - kScrollBar, frame.top(), kScrollBar, frame.height());
        painter->drawRect(bar);
        painter->setBrush(Qt::darkGray);
        const QRect up = upArrowRect(), down = downArrowRect();
        painter->drawPolygon(QPolygon({QPoint(up.left() + 2, up.bottom() - 2), QPoint(up.center().x(), up.top() + 2),
                                       QPoint(up.right() - 2, up.bottom() - 2)}));
        painter->drawPolygon(QPolygon({QPoint(down.left() + 2, down.top() + 2),
                                       QPoint(down.center().x(), down.bottom() - 2),
                                       QPoint(down.right() - 2, down.top() + 2)}));
        // The thumb: where the shown entries lie in the list.
        const int inner = bar.height() - 2 * kScrollBar;
        if (inner > 4) {
            const int y0 = bar.top() + kScrollBar + inner * scrollPosition / total;
            const int y1 = bar.top() + kScrollBar + inner * (scrollPosition + shownCount_) / total;
            painter->drawRect(QRect(bar.left() + 2, y0, bar.width() - 4, std::max(2, y1 - y0)));
        }
    }
}

// ---- title ----

ChartTitle::ChartTitle(Chart* chart) : QCPLayoutElement(chart), chart_(chart) {
    setLayer(QStringLiteral("legend"));
    setAutoMargins(QCP::msNone);
    setMargins(QMargins(0, 0, 0, 0));
    font.setSize(10);
    font.color = RgbColor(0, 0, 128);
}

QSize ChartTitle::minimumOuterSizeHint() const {
    if (!visible || lines.isEmpty()) return {0, 0};
    int h = 4;
    for (const QString& line : lines) {
        QString t = line;
        const QFont f = htmlFont(font, t);
        h += std::max(htmlExtent(f, t).height(), QFontMetrics(f).height());
    }
    return {0, h};
}

void ChartTitle::draw(QCPPainter* painter) {
    if (!visible || lines.isEmpty()) return;
    int y = rect().top() + 2;
    for (const QString& line : lines) {
        QString t = line;
        painter->setFont(htmlFont(font, t));
        painter->setPen(ChartColorToQColor(font.color));
        const QSize ext = htmlExtent(painter->font(), t);
        HtmlTextOut(*painter, rect().left() + (rect().width() - ext.width()) / 2, y, t);
        y += std::max(ext.height(), QFontMetrics(painter->font()).height());
    }
}

// ---- decorations ----

ChartDecoration::ChartDecoration(Chart* chart, bool behind)
    : QCPLayerable(chart, behind ? QStringLiteral("grid") : QStringLiteral("legend")), chart_(chart), behind_(behind) {}

void ChartDecoration::draw(QCPPainter* painter) {
    if (!behind_) {
        for (int i = 0; i < chart_->seriesCount(); ++i) chart_->series(i)->drawMarks(*painter);
        for (ChartAxis* axis : chart_->chartAxes()) {
            const QRect r = chart_->cornerTitleRect(axis);
            if (r.isNull()) continue;
            QString t = axis->title();
            painter->setFont(htmlFont(axis->look().titleFont, t));
            painter->setPen(ChartColorToQColor(axis->look().titleFont.color));
            HtmlTextOut(*painter, r.left(), r.top(), t);
        }
        for (ChartAxis* axis : chart_->chartAxes())
            if (axis->htmlTitle() && axis->qcpAxis()->visible()) chart_->drawAxisTitle(*painter, axis);
    }
    if (behind_ && chart_->onBeforeDrawSeries) {
        painter->save();
        chart_->onBeforeDrawSeries(*painter);
        painter->restore();
    }
    for (const auto& tool : chart_->tools()) {
        if (!tool->active || tool->drawsBehindSeries() != behind_) continue;
        painter->save();
        if (behind_) painter->setClipRect(chart_->plotRect());
        tool->draw(*painter);
        painter->restore();
    }
}

ChartRubberBand::ChartRubberBand(Chart* chart) : QCPLayerable(chart, QStringLiteral("overlay")) {}

void ChartRubberBand::draw(QCPPainter* painter) {
    if (!shown) return;
    painter->setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
}

// ---- chart ----

namespace {
// The charts made since beginHoldingNewCharts, while it is in force.
bool holdingNewCharts = false;
std::vector<QPointer<Chart>>& chartsMadeWhileHolding() {
    static std::vector<QPointer<Chart>> charts;
    return charts;
}
}  // namespace

void Chart::beginHoldingNewCharts() {
    holdingNewCharts = true;
    chartsMadeWhileHolding().clear();
}

std::vector<Chart*> Chart::endHoldingNewCharts() {
    holdingNewCharts = false;
    std::vector<Chart*> charts;
    for (const QPointer<Chart>& c : chartsMadeWhileHolding())
        if (c) charts.push_back(c);
    chartsMadeWhileHolding().clear();
    return charts;
}

Chart::Chart(QWidget* parent) : QCustomPlot(parent) {
    if (holdingNewCharts) {
        pictureHeld_ = true;
        chartsMadeWhileHolding().emplace_back(this);
    }
    setLocale(QLocale::c());
    setAutoAddPlottableToLegend(false);
    legend->setVisible(false);
    setInteractions(QCP::Interactions());
    setBackground(QBrush(backColor));
    // Series, markers and marks are drawn smooth; axis lines, ticks and grid lines stay on
    // whole pixels, where smoothing would only blur them.
    setAntialiasedElements(QCP::aePlottables | QCP::aeItems | QCP::aeLegendItems);
    setNotAntialiasedElements(QCP::aeAxes | QCP::aeGrid | QCP::aeSubGrid | QCP::aeLegend | QCP::aeZeroLine |
                              QCP::aeOther | QCP::aeFills | QCP::aeScatters);

    QCPAxisRect* rect = axisRect();
    rect->setMinimumMargins(PlotMinimumMargins);
    plotLayout()->take(rect);
    plotLayout()->simplify();
    plotLayout()->setAutoMargins(QCP::msNone);
    plotLayout()->setMargins(margins_);
    plotLayout()->setRowSpacing(0);
    title_ = new ChartTitle(this);
    legend_ = new ChartLegend(this);
    innerGrid_ = new QCPLayoutGrid;
    plotLayout()->addElement(0, 0, title_);
    plotLayout()->addElement(1, 0, innerGrid_);
    plotLayout()->setRowStretchFactor(0, 0.001);
    innerGrid_->setColumnSpacing(0);
    innerGrid_->addElement(0, 0, rect);
    innerGrid_->addElement(0, 1, legend_);
    innerGrid_->setColumnStretchFactor(1, 0.001);

    axes_[0] = std::make_unique<ChartAxis>(this, yAxis, AxisSide::Left);
    axes_[1] = std::make_unique<ChartAxis>(this, yAxis2, AxisSide::Right);
    axes_[2] = std::make_unique<ChartAxis>(this, xAxis2, AxisSide::Top);
    axes_[3] = std::make_unique<ChartAxis>(this, xAxis, AxisSide::Bottom);

    behind_ = new ChartDecoration(this, true);
    decoration_ = new ChartDecoration(this, false);
    rubberBand_ = new ChartRubberBand(this);
    connect(this, &QCustomPlot::beforeReplot, this, &Chart::onBeforeReplot);
    // A replot of the whole chart draws the marker layer as well, and takes the place of a queued one.
    connect(this, &QCustomPlot::beforeReplot, this, [this] {
        markersQueued_ = false;
        replotQueued_ = false;
    });
    // A replot that ends a hold draws the data the chart holds now; the paint that follows
    // shows them.
    connect(this, &QCustomPlot::beforeReplot, this, [this] {
        if (!holdEndsAtReplot_) return;
        holdEndsAtReplot_ = false;
        pictureHeld_ = false;
    });
}

Chart::~Chart() {
    disconnect(this, &QCustomPlot::beforeReplot, this, &Chart::onBeforeReplot);
    tools_.clear();
    series_.clear();
}

std::vector<ChartAxis*> Chart::chartAxes() const {
    return {axes_[0].get(), axes_[1].get(), axes_[2].get(), axes_[3].get()};
}

void Chart::StoreDefaultAxes() {
    for (ChartAxis* a : chartAxes()) a->StoreDefault();
}

ChartSeries* Chart::addSeries(ChartSeriesType type, ChartAxis* horiz, ChartAxis* vert) {
    if (!horiz || !horiz->isHorizontal()) horiz = bottomAxis();
    if (!vert || vert->isHorizontal()) vert = leftAxis();
    series_.emplace_back(new ChartSeries(this, type, horiz, vert));
    return series_.back().get();
}

void Chart::removeSeries(ChartSeries* s) {
    for (auto it = series_.begin(); it != series_.end(); ++it) {
        if (it->get() != s) continue;
        for (auto& other : series_)
            if (other->linkedSeries == s) other->linkedSeries = nullptr;
        for (auto& tool : tools_)
            if (auto* image = dynamic_cast<ImageTool*>(tool.get()); image && image->series == s) image->series = nullptr;
        if (clickedSeries == s) clickedSeries = nullptr;
        series_.erase(it);
        return;
    }
}

void Chart::clearSeries() {
    clickedSeries = nullptr;
    series_.clear();
}

int Chart::seriesIndex(const ChartSeries* s) const {
    for (size_t i = 0; i < series_.size(); ++i)
        if (series_[i].get() == s) return static_cast<int>(i);
    return -1;
}

QColor Chart::paletteColor(int n) {
    const int count = static_cast<int>(std::size(kPalette));
    return kPalette[((n % count) + count) % count];
}

void Chart::setChartMargins(int left, int top, int right, int bottom) {
    margins_ = QMargins(left, top, right, bottom);
    plotLayout()->setMargins(margins_);
}

QRect Chart::plotRect() const { return axisRect()->rect(); }

void Chart::addTool(ChartTool* tool) {
    tool->chart_ = this;
    tools_.emplace_back(tool);
}

void Chart::removeTool(ChartTool* tool) {
    if (mouseTool_ == tool) mouseTool_ = nullptr;
    for (auto it = tools_.begin(); it != tools_.end(); ++it)
        if (it->get() == tool) {
            tools_.erase(it);
            return;
        }
}

void Chart::moveToolToFront(ChartTool* tool) {
    for (auto it = tools_.begin(); it != tools_.end(); ++it)
        if (it->get() == tool) {
            std::rotate(tools_.begin(), it, it + 1);
            return;
        }
}

void Chart::putOnMarkerLayer(ChartSeries* s) {
    if (!s || !s->curve() || s->chart() != this) return;
    if (!markerLayer_) {
        addLayer(QStringLiteral("markers"), layer(QStringLiteral("main")), QCustomPlot::limAbove);
        markerLayer_ = layer(QStringLiteral("markers"));
        markerLayer_->setMode(QCPLayer::lmBuffered);
    }
    s->curve()->setLayer(markerLayer_);
}

void Chart::replot(QCustomPlot::RefreshPriority priority) {
    if (priority != QCustomPlot::rpQueuedReplot) {
        QCustomPlot::replot(priority);
        return;
    }
    if (replotQueued_) return;
    replotQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        if (replotQueued_) QCustomPlot::replot();
    });
}

void Chart::replotMarkers() {
    if (!markerLayer_) {
        replot(rpQueuedReplot);
        return;
    }
    if (markersQueued_) return;
    markersQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        if (!markersQueued_) return;  // a whole replot came first
        markersQueued_ = false;
        for (auto& s : series_)
            if (s->curve() && s->curve()->layer() == markerLayer_) s->updateCurveData();
        // Falls back to a whole replot while the paint buffers wait for their first drawing.
        markerLayer_->replot();
    });
}

void Chart::paintEvent(QPaintEvent* event) {
    if (!pictureHeld_) {
        QCustomPlot::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), backColor);
}

void Chart::onBeforeReplot() {
    // A hidden widget gets no resize events: follow its size here.
    if (viewport() != rect()) setViewport(rect());
    setBackground(QBrush(backColor));
    for (ChartAxis* a : chartAxes()) {
        a->applyLook();
        a->computeRange();
    }
    for (auto& s : series_) s->updateCurveData();
}

void Chart::LayOutAhead() {
    onBeforeReplot();
    updateLayout();
}

void Chart::updateLayout() {
    // One layout of the axes and the plot, with the equal-scale adjustment.
    const auto layoutAxes = [this] {
        // The equal-scale label steps belong to one drawing: the ticker chooses anew first.
        if (!keepEqualIncrements_)
            for (ChartAxis* a : chartAxes()) a->equalScaleIncrement = 0;
        QCustomPlot::updateLayout();
        const QRect plot = plotRect();
        auto record = [&](const ChartAxis* a) {
            EqualScaleAxis r;
            const AxisLook& l = a->look();
            r.set = a->equalScale;
            r.logarithmic = l.logarithmic;
            r.visible = a->qcpAxis()->visible();
            r.minimum = l.minimum;
            r.maximum = l.maximum;
            // A chart that was never laid out has a plot rectangle spanning the whole int range:
            // its extent counts as 0 (computed wide so that it cannot overflow).
            auto extent = [](int first, int last) {
                const long long d = static_cast<long long>(last) - first + 1;
                return d > 0 && d <= 1000000 ? static_cast<int>(d) : 0;
            };
            r.length = a->isHorizontal() ? extent(plot.left(), plot.right()) : extent(plot.top(), plot.bottom());
            r.increment = l.increment;
            // An automatic range of zero (one value) is drawn over a stand-in margin, whose label
            // step says nothing of this axis: its step comes from the axis it is equalised with.
            if (!(r.increment > 0) && !l.logarithmic && l.minimum != l.maximum) {
                // The step of the labels our ticker chose.
                QVector<double> ticks;
                a->generateTicks(a->qcpAxis()->range(), ticks, nullptr, nullptr);
                if (ticks.size() >= 2) r.increment = std::fabs(ticks[1] - ticks[0]);
            }
            return r;
        };
        EqualScaleAxes x{record(leftAxis()), record(rightAxis()), record(topAxis()), record(bottomAxis())};
        if (ApplyEqualScales(x) == 0) {
            // Axis end offsets need the laid-out length: map again and lay out with the new ticks.
            bool offsets = false;
            for (ChartAxis* a : chartAxes())
                if (a->look().minimumOffset != 0 || a->look().maximumOffset != 0 || a->look().startPosition != 0 ||
                    a->look().endPosition != 100) {
                    a->applyMapping();
                    offsets = true;
                }
            for (ChartAxis* a : chartAxes())
                if (a->look().positionPercent != 0) {
                    a->applyPosition();
                    offsets = true;
                }
            if (offsets) QCustomPlot::updateLayout();
            return;
        }
        const EqualScaleAxis* records[4] = {&x.left, &x.right, &x.top, &x.bottom};
        for (int i = 0; i < 4; ++i) {
            AxisLook& l = axes_[i]->axisLook();
            l.minimum = records[i]->minimum;
            l.maximum = records[i]->maximum;
            if (records[i]->incrementChanged) axes_[i]->equalScaleIncrement = records[i]->increment;
            axes_[i]->applyMapping();
        }
        QCustomPlot::updateLayout();
    };
    // Texts that stand out beyond the chart (a label at an axis' end reaching past the plot's
    // margin, a corner title moved off such a label) get room: the margins on that side widen
    // by what stands out and the chart is laid out again.
    QCPAxisRect* plot = axisRect();
    plot->setMinimumMargins(PlotMinimumMargins);
    layoutAxes();
    const QMargins out = TextsOutside(*this);
    if (out.isNull()) return;
    const QMargins m = plot->margins() + out;
    plot->setMinimumMargins(QMargins(std::max(m.left(), PlotMinimumMargins.left()), std::max(m.top(), PlotMinimumMargins.top()),
                                     std::max(m.right(), PlotMinimumMargins.right()),
                                     std::max(m.bottom(), PlotMinimumMargins.bottom())));
    layoutAxes();
}

void Chart::prepare() {
    onBeforeReplot();
    updateLayout();
}

Chart::OwnLimits Chart::layOutAsPicture(const QSize& size) {
    onBeforeReplot();
    // Equal scales widen the axes' limits (and set their label steps) for the picture's shape:
    // the chart's own go back afterwards, or each picture would widen them further.
    OwnLimits own;
    own.viewport = rect();
    for (int i = 0; i < 4; ++i) {
        const AxisLook& l = axes_[i]->look();
        own.axes[i] = {l.minimum, l.maximum, axes_[i]->equalScaleIncrement};
    }
    // Two passes: the ticks depend on the axis lengths, the margins on the tick labels.
    setViewport(QRect(QPoint(0, 0), size));
    updateLayout();
    updateLayout();
    return own;
}

void Chart::layOutAgainForOwnSize(const OwnLimits& own) {
    setViewport(own.viewport);
    // The own limits are the ones laid out for the chart's own size: laying out again must not
    // widen them while the margins still follow the picture's labels (the next drawing
    // equalises them anew when the size has changed meanwhile).
    bool equal[4];
    for (int i = 0; i < 4; ++i) {
        AxisLook& l = axes_[i]->axisLook();
        l.minimum = own.axes[i].minimum;
        l.maximum = own.axes[i].maximum;
        axes_[i]->equalScaleIncrement = own.axes[i].increment;
        axes_[i]->applyMapping();
        equal[i] = axes_[i]->equalScale;
        axes_[i]->equalScale = false;
    }
    keepEqualIncrements_ = true;
    updateLayout();
    updateLayout();
    keepEqualIncrements_ = false;
    for (int i = 0; i < 4; ++i) axes_[i]->equalScale = equal[i];
}

QImage Chart::renderToImage(const QSize& size, qreal ratio) {
    ratio = std::max<qreal>(1, ratio);
    QImage image(ratio == 1 ? size : QSize(qRound(size.width() * ratio), qRound(size.height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(backColor);
    if (size.isEmpty()) return image;
    const OwnLimits own = layOutAsPicture(size);
    {
        QCPPainter painter(&image);
        painter.setMode(QCPPainter::pmNoCaching);
        // Hairlines widen with the picture, as everything else does.
        if (ratio != 1) painter.setMode(QCPPainter::pmNonCosmetic);
        draw(&painter);
    }
    layOutAgainForOwnSize(own);
    return image;
}

QSize Chart::pictureSizeForAxisSpans(double bottomSpan, double leftSpan, QSize guess) {
    if (guess.isEmpty()) return guess;
    const double bottomMin = bottomAxis()->minimum(), bottomMax = bottomAxis()->maximum();
    const double leftMin = leftAxis()->minimum(), leftMax = leftAxis()->maximum();
    // The spans of the chart's own limits in the layout of a picture of a size.
    const auto spansAt = [&](const QSize& size) {
        const OwnLimits own = layOutAsPicture(size);
        const QSizeF spans(std::abs(bottomAxis()->valueToPixel(bottomMax) - bottomAxis()->valueToPixel(bottomMin)),
                           std::abs(leftAxis()->valueToPixel(leftMax) - leftAxis()->valueToPixel(leftMin)));
        layOutAgainForOwnSize(own);
        return spans;
    };
    // What the margins, labels and titles take changes with the size (more ticks, wider labels,
    // the axes' start and end positions in percent of the plot): the size is corrected by what
    // the layout at it lacks until the spans are met to half a pixel. An axis grows by less than
    // the picture when it starts or ends inside the plot: the last two layouts tell by how much.
    const auto corrected = [](int side, double miss, int lastSide, double growth) {
        const double perPixel = lastSide > 0 && lastSide != side ? growth / (side - lastSide) : 1;
        const double step = miss / (std::isfinite(perPixel) && perPixel >= 0.01 && perPixel <= 2 ? perPixel : 1.0);
        return static_cast<int>(std::clamp<double>(side + RoundToInt(std::clamp(step, -1e6, 1e6)), 1, 1e6));
    };
    constexpr int Attempts = 8;
    QSize size = guess, best = guess, last(0, 0);
    QSizeF lastSpans;
    double bestMiss = std::numeric_limits<double>::infinity();
    for (int i = 0; i < Attempts; ++i) {
        const QSizeF spans = spansAt(size);
        const double missX = bottomSpan - spans.width(), missY = leftSpan - spans.height();
        if (!std::isfinite(missX) || !std::isfinite(missY)) break;
        const double miss = std::max(std::abs(missX), std::abs(missY));
        if (miss < bestMiss) bestMiss = miss, best = size;
        if (miss <= 0.5) break;
        const QSize next(corrected(size.width(), missX, last.width(), spans.width() - lastSpans.width()),
                         corrected(size.height(), missY, last.height(), spans.height() - lastSpans.height()));
        if (next == size) break;
        last = size;
        lastSpans = spans;
        size = next;
    }
    return best;
}

void Chart::renderTo(QPainter& painter, const QRect& target) {
    if (target.isEmpty()) return;
    const QImage image = renderToImage(target.size());
    painter.drawImage(target, image);
}

std::vector<ChartFont*> Chart::fontList() {
    std::vector<ChartFont*> fonts;
    ChartAxis* order[] = {leftAxis(), topAxis(), bottomAxis(), rightAxis()};
    for (ChartAxis* a : order) fonts.push_back(&a->axisLook().labelsFont);
    for (ChartAxis* a : order) fonts.push_back(&a->axisLook().titleFont);
    fonts.push_back(&title_->font);
    fonts.push_back(&legend_->font);
    for (auto& s : series_) fonts.push_back(&s->seriesLook().marks.font);
    for (ChartFont* f : extraFonts_) fonts.push_back(f);
    return fonts;
}

QRect Chart::cornerTitleRect(const ChartAxis* axis) const {
    if (!axis->cornerTitle || axis->cornerTitlePos < 1 || axis->cornerTitlePos > 4 || !axis->look().titleVisible ||
        axis->title().isEmpty())
        return QRect();
    QString t = axis->title();
    const QSize ext = htmlExtent(htmlFont(axis->look().titleFont, t), t);
    const QRect p = plotRect();
    const int left = p.left(), right = p.left() + p.width(), top = p.top(), bottom = p.top() + p.height();
    constexpr int off = 3;
    const int pos = axis->cornerTitlePos;
    QRect r;
    switch (pos) {
        case 1: r = QRect(left - off - ext.width(), top - off - ext.height(), ext.width(), ext.height()); break;
        case 2: r = QRect(right + off, top - off - ext.height(), ext.width(), ext.height()); break;
        case 3: r = QRect(right + off, bottom + off, ext.width(), ext.height()); break;
        default: r = QRect(left - off - ext.width(), bottom + off, ext.width(), ext.height()); break;
    }
    // An axis that ends at the corner with a label has that label half beside the corner: the
    // title moves on, away from the plot, past it (above or below a label of an upright axis,
    // beside a label of a lying one), so that neither covers the other.
    const bool upward = pos == 1 || pos == 2, leftward = pos == 1 || pos == 4;
    constexpr int gap = 2;
    for (int pass = 0; pass < 3; ++pass) {
        bool moved = false;
        for (const ChartAxis* other : chartAxes())
            for (const QRect& label : TickLabelRects(other)) {
                if (!r.intersects(label.adjusted(-1, -1, 1, 1))) continue;
                if (other->isHorizontal())
                    r.moveLeft(leftward ? label.left() - gap - r.width() : label.right() + 1 + gap);
                else
                    r.moveTop(upward ? label.top() - gap - r.height() : label.bottom() + 1 + gap);
                moved = true;
            }
        if (!moved) break;
    }
    return r;
}

void Chart::drawAxisTitle(QPainter& painter, const ChartAxis* axis) const {
    QString t = axis->title();
    const QFont font = htmlFont(axis->look().titleFont, t);
    const QSize ext = htmlExtent(font, t);
    const QRect outer = axisRect()->outerRect();
    const QRect plot = plotRect();
    painter.save();
    painter.setFont(font);
    painter.setPen(ChartColorToQColor(axis->look().titleFont.color));
    // The text's top faces the outer edge of the axis' margin, centred along the plot.
    switch (axis->side()) {
        case AxisSide::Bottom:
            HtmlTextOut(painter, plot.center().x() - ext.width() / 2, outer.bottom() + 1 - ext.height(), t);
            break;
        case AxisSide::Top: HtmlTextOut(painter, plot.center().x() - ext.width() / 2, outer.top(), t); break;
        case AxisSide::Left:
            painter.translate(outer.left(), plot.center().y());
            painter.rotate(-90);
            HtmlTextOut(painter, -ext.width() / 2, 0, t);
            break;
        case AxisSide::Right:
            painter.translate(outer.right() + 1, plot.center().y());
            painter.rotate(90);
            HtmlTextOut(painter, -ext.width() / 2, 0, t);
            break;
    }
    painter.restore();
}

// ---- mouse ----

QRect Chart::axisBand(const ChartAxis* a) const {
    // The axis line, its ticks, labels and title: the margin of the plot on the axis' side,
    // from the layout (so it holds after a picture was rendered at another size).
    const QRect r = plotRect();
    const QMargins m = axisRect()->margins();
    constexpr int line = 2;
    switch (a->side()) {
        case AxisSide::Left: return QRect(r.left() - m.left(), r.top(), m.left() + line, r.height());
        case AxisSide::Right: return QRect(r.right() + 1 - line, r.top(), m.right() + line, r.height());
        case AxisSide::Top: return QRect(r.left(), r.top() - m.top(), r.width(), m.top() + line);
        default: return QRect(r.left(), r.bottom() + 1 - line, r.width(), m.bottom() + line);
    }
}

ChartHit Chart::hitTest(QPointF pos) const {
    ChartHit hit;
    if (legend_->visible && legend_->rect().contains(pos.toPoint()) && !legend_->entries().empty()) {
        hit.kind = ChartHit::Legend;
        hit.legendIndex = legend_->entryAt(pos, &hit.legendCheckBox);
        return hit;
    }
    for (ChartAxis* a : chartAxes()) {
        if (!a->qcpAxis()->visible()) continue;
        if (axisBand(a).contains(pos.toPoint()) || cornerTitleRect(a).contains(pos.toPoint())) {
            hit.kind = ChartHit::Axis;
            hit.axis = a;
            return hit;
        }
    }
    for (int i = seriesCount() - 1; i >= 0; --i) {
        ChartSeries* s = series(i);
        if (!s->active() || s->ignoreMouse || s->count() == 0) continue;
        const int index = s->pointAt(pos);
        if (index >= 0) {
            hit.kind = ChartHit::Series;
            hit.series = s;
            hit.pointIndex = index;
            return hit;
        }
    }
    if (title_->visible && !title_->lines.isEmpty() && title_->rect().contains(pos.toPoint())) {
        hit.kind = ChartHit::Title;
        return hit;
    }
    hit.kind = ChartHit::Background;
    return hit;
}

void Chart::legendEntryClicked(ChartSeries* s) {
    if (!s) return;
    switch (legendMode) {
        case 1: s->excludeFromXAuto = !s->excludeFromXAuto; break;
        case 2: s->excludeFromYAuto = !s->excludeFromYAuto; break;
        default: {
            const bool on = !s->active();
            s->setActive(on);
            if (s->linkedSeries) s->linkedSeries->setActive(on);
            break;
        }
    }
    replot(rpQueuedReplot);
}

void Chart::saveZoomState() {
    if (zoomed_) return;
    for (int i = 0; i < 4; ++i) {
        const AxisLook& l = axes_[i]->look();
        saved_[i] = {l.minimum, l.maximum, l.automatic, l.automaticMinimum, l.automaticMaximum};
    }
    zoomed_ = true;
}

void Chart::undoZoom() {
    if (!zoomed_) return;
    for (int i = 0; i < 4; ++i) {
        AxisLook& l = axes_[i]->axisLook();
        l.minimum = saved_[i].minimum;
        l.maximum = saved_[i].maximum;
        l.automatic = saved_[i].automatic;
        l.automaticMinimum = saved_[i].automaticMinimum;
        l.automaticMaximum = saved_[i].automaticMaximum;
    }
    zoomed_ = false;
    emit zoomChanged();
    replot(rpQueuedReplot);
}

void Chart::zoomToRect(const QRect& pixels) {
    const QRect r = pixels.normalized();
    if (r.width() < 1 || r.height() < 1) return;
    saveZoomState();
    for (ChartAxis* a : chartAxes()) {
        double v0, v1;
        if (a->isHorizontal()) v0 = a->pixelToValue(r.left()), v1 = a->pixelToValue(r.right());
        else v0 = a->pixelToValue(r.bottom()), v1 = a->pixelToValue(r.top());
        if (!std::isfinite(v0) || !std::isfinite(v1)) continue;
        AxisLook& l = a->axisLook();
        l.minimum = std::min(v0, v1);
        l.maximum = std::max(v0, v1);
        a->computeRange();
    }
    emit zoomChanged();
    replot(rpQueuedReplot);
}

void Chart::panBy(QPointF delta) {
    if (delta.isNull()) return;
    saveZoomState();
    for (ChartAxis* a : chartAxes()) {
        QCPAxis* q = a->qcpAxis();
        const double p0 = a->isHorizontal() ? plotRect().center().x() : plotRect().center().y();
        const double d = a->isHorizontal() ? delta.x() : delta.y();
        const double shift = q->pixelToCoord(p0) - q->pixelToCoord(p0 + d);
        AxisLook& l = a->axisLook();
        const double t0 = a->forward(l.minimum), t1 = a->forward(l.maximum);
        if (!std::isfinite(t0) || !std::isfinite(t1) || !std::isfinite(shift)) continue;
        l.minimum = a->inverse(t0 + shift);
        l.maximum = a->inverse(t1 + shift);
        a->computeRange();
    }
    emit zoomChanged();
}

QString Chart::statusText(QPointF pos) const {
    auto shown = [](const ChartAxis* a, double pixel) {
        const double v = a->pixelToValue(pixel);
        return FormatAxisValue(a->logarithmic() ? v * a->displayFactor : (v + a->displayOffset) * a->displayFactor);
    };
    return QStringLiteral("X=%1 Y=%2").arg(shown(bottomAxis(), pos.x()), shown(leftAxis(), pos.y()));
}

void Chart::handlePress(QMouseEvent* event, bool doubleClick) {
    cancelMouse = false;
    drag_ = Drag::None;
    pressPos_ = lastPos_ = event->position().toPoint();
    for (auto it = tools_.rbegin(); it != tools_.rend(); ++it) {
        if ((*it)->active && (*it)->mousePress(event)) {
            mouseTool_ = it->get();
            return;
        }
    }
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const Qt::MouseButton button = event->button();
    shiftRightClick = shift && button == Qt::RightButton;
    const ChartHit hit = hitTest(event->position());
    switch (hit.kind) {
        case ChartHit::Legend: {
            const auto list = legend_->entries();
            if (shift && button == Qt::LeftButton) {
                for (ChartSeries* s : list) {
                    const bool on = !s->active();
                    s->setActive(on);
                    if (s->linkedSeries) s->linkedSeries->setActive(on);
                }
            }
            if (shiftRightClick) {
                popupLegendMenu(event->globalPosition().toPoint());
                return;
            }
            if (button == Qt::LeftButton) {
                if (legend_->scrollBarShown() && legend_->upArrowRect().contains(pressPos_)) {
                    --legend_->scrollPosition;
                } else if (legend_->scrollBarShown() && legend_->downArrowRect().contains(pressPos_)) {
                    ++legend_->scrollPosition;
                } else if (hit.legendIndex >= 0 && legend_->checkBoxes) {
                    legendEntryClicked(list[hit.legendIndex]);
                }
            }
            if (button == Qt::RightButton && hit.legendIndex >= 0) {
                ChartSeries* s = list[hit.legendIndex];
                clickedSeries = s;
                if (!s->noEditor) ShowSeriesEditor(s);
            }
            emit clickLegend(hit.legendIndex, event);
            replot(rpQueuedReplot);
            return;
        }
        case ChartHit::Axis:
            if (shiftRightClick) {
                clickedAxis = hit.axis;
                popupAxisMenu(event->globalPosition().toPoint());
            }
            emit clickAxis(hit.axis, event);
            return;
        case ChartHit::Series:
            // The series' own double press first, then its popup (Shift + right), then the chart's
            // click: a view's menu for the point comes after the series popup.
            if (doubleClick) emit dblClickSeries(hit.series, hit.pointIndex, event);
            if (shiftRightClick) {
                clickedSeries = hit.series;
                if (!hit.series->noEditor && !polygonEditActive) popupSeriesMenu(event->globalPosition().toPoint());
            }
            if (!doubleClick) emit clickSeries(hit.series, hit.pointIndex, event);
            break;
        case ChartHit::Title: emit clickTitle(event); return;
        default: emit clickBackground(event); break;
    }
    if (cancelMouse || shiftRightClick || !plotRect().contains(pressPos_)) return;
    if (button == Qt::LeftButton && zoomEnabled && !shift) drag_ = Drag::Zoom;
    else if (button == Qt::RightButton && panningEnabled) drag_ = Drag::Pan;
}

void Chart::mousePressEvent(QMouseEvent* event) {
    handlePress(event, false);
    event->accept();
}

void Chart::mouseDoubleClickEvent(QMouseEvent* event) {
    handlePress(event, true);
    event->accept();
}

void Chart::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    bool onAxis = false;
    for (ChartAxis* a : chartAxes())
        if (a->qcpAxis()->visible() && axisBand(a).contains(pos.toPoint())) onAxis = true;
    overAxis = onAxis;
    const QString hint = AxisHintText();
    if (overAxis && axisHintCount < 10) {
        if (toolTip() != hint) {
            ++axisHintCount;
            setToolTip(hint);
            QToolTip::showText(event->globalPosition().toPoint(), hint, this);
        }
    } else if (!overAxis && toolTip().contains(QStringLiteral("Shift"))) {
        setToolTip(QString());
    }

    bool toolsMoved = false;
    if (mouseTool_) {
        mouseTool_->mouseMove(event);
        toolsMoved = true;
    } else {
        for (auto& t : tools_)
            if (t->active) {
                t->mouseMove(event);
                toolsMoved = true;
            }
    }
    if (drag_ == Drag::Zoom) {
        rubberBand_->rect = QRect(pressPos_, pos.toPoint()).normalized();
        rubberBand_->shown = true;
        replot(rpQueuedReplot);
    } else if (drag_ == Drag::Pan) {
        panBy(pos - QPointF(lastPos_));
        replot(rpQueuedReplot);
    } else if (toolsMoved) {
        replot(rpQueuedReplot);
    }
    lastPos_ = pos.toPoint();
    Qt::CursorShape shape = plotCursor;
    if (overAxis) {
        shape = Qt::PointingHandCursor;
    } else if (drag_ == Drag::None) {
        // A series may bring its own cursor (the look's cursor value).
        for (int i = seriesCount() - 1; i >= 0; --i) {
            ChartSeries* s = series(i);
            if (s->look().cursor == 0 || !s->active() || s->ignoreMouse || s->count() == 0) continue;
            if (s->pointAt(pos) >= 0) {
                shape = SeriesCursorShape(s->look().cursor, plotCursor);
                break;
            }
        }
    }
    if (cursor().shape() != shape) setCursor(shape);
    if (onAfterMouseMove) onAfterMouseMove(statusText(pos));
    event->accept();
}

void Chart::mouseReleaseEvent(QMouseEvent* event) {
    if (mouseTool_) {
        mouseTool_->mouseRelease(event);
        mouseTool_ = nullptr;
    }
    const QPoint pos = event->position().toPoint();
    if (drag_ == Drag::Zoom) {
        rubberBand_->shown = false;
        const int dx = pos.x() - pressPos_.x(), dy = pos.y() - pressPos_.y();
        if (dx > 3 && dy > 3) zoomToRect(QRect(pressPos_, pos));
        else if (dx < -3 && dy < -3) undoZoom();
        replot(rpQueuedReplot);
    }
    drag_ = Drag::None;
    event->accept();
}

void Chart::wheelEvent(QWheelEvent* event) {
    // The wheel never zooms or scrolls a chart; views that use it handle it themselves.
    event->accept();
}

}  // namespace quor
