/*
 * Finds the chart point nearest a mouse position and builds three mouse tools on that search.
 * NearestSeriesPoint measures pixel distances within one series. PointUnderMouse and
 * NearestPointTool run it over several series and keep the closest hit. DragPointTool holds the
 * point found on a press and moves it with the mouse until release. NearestPointTool keeps the
 * marked series and index between moves and draws a box or circle there.
 */
#include "ui/chart/pointtools.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/chart/chart.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"

namespace quor {

// A point counts as shown only when it is neither skipped nor null and both of its coordinates are
// present.
bool SeriesPointShown(const ChartSeries* series, int i) {
    return !series->skipped(i) && !series->nullPoint(i) && !IsMissing(series->xValue(i)) &&
           !IsMissing(series->yValue(i));
}

// A negative tolerance means no limit. Only a strictly smaller distance replaces the best, so on a
// tie the lower index wins. With no hit, -1 is returned and distance gets 0.
int NearestSeriesPoint(const ChartSeries* series, QPointF pos, double tolerance, bool includeHidden,
                       double* distance) {
    int best = -1;
    double bestDist = 0;
    if (!series || !series->horizAxis() || !series->vertAxis()) return -1;
    for (int i = 0; i < series->count(); ++i) {
        if (!includeHidden && !SeriesPointShown(series, i)) continue;
        const QPointF p = series->pointPixel(i);
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) continue;
        const double d = std::hypot(p.x() - pos.x(), p.y() - pos.y());
        if (tolerance >= 0 && d > tolerance) continue;
        if (best < 0 || d < bestDist) best = i, bestDist = d;
    }
    if (distance) *distance = bestDist;
    return best;
}

int PointUnderMouse(const std::vector<ChartSeries*>& candidates, QPointF pos, ChartSeries** found) {
    int best = -1;
    double bestDist = 0;
    for (ChartSeries* s : candidates) {
        if (!s || !s->active() || s->ignoreMouse || s->count() == 0) continue;
        const SeriesPointer& ptr = s->look().pointer;
        // For example, a visible pointer of 3 by 5 gives max(4, 6) = 6 pixels; a hidden pointer
        // gives the floor of 4.
        const double tol = std::max(4, (ptr.visible ? std::max(ptr.horizSize, ptr.vertSize) : 0) + 1);
        double d = 0;
        const int i = NearestSeriesPoint(s, pos, tol, false, &d);
        if (i >= 0 && (best < 0 || d < bestDist)) {
            best = i;
            bestDist = d;
            // found is written only on a closer hit, so with no hit it keeps what the caller put
            // there.
            if (found) *found = s;
        }
    }
    return best;
}

void SwitchOffAutoScale(ChartAxis* axis) {
    if (!axis) return;
    AxisLook& look = axis->axisLook();
    // The range is computed while the automatic flags are still set, so the axis keeps the range
    // they give it.
    if (look.automatic || look.automaticMinimum || look.automaticMaximum) axis->computeRange();
    look.automatic = false;
    look.automaticMinimum = false;
    look.automaticMaximum = false;
}

// ---- DragPointTool ----

bool DragPointTool::mousePress(QMouseEvent* event) {
    // Cleared first so that a refused press leaves no point held.
    held_ = -1;
    if (!series || !chart_ || event->button() != button || !series->active()) return false;
    const SeriesPointer& p = series->look().pointer;
    // For example, a tolerance of 3 and a visible pointer of 4 by 6 accept points within 9 pixels.
    const double tol = tolerance + (p.visible ? std::max(p.horizSize, p.vertSize) : 0);
    const int i = NearestSeriesPoint(series, event->position(), tol, false);
    if (i < 0) return false;
    held_ = last_ = i;
    if (reportClick) emit chart_->clickSeries(series, i, event);
    return true;
}

void DragPointTool::mouseMove(QMouseEvent* event) {
    // The held index is checked again because the series may have shrunk since the press.
    if (held_ < 0 || !series || held_ >= series->count()) return;
    const QPointF pos = event->position();
    double x = series->xValue(held_), y = series->yValue(held_);
    if (style != Style::Vertical) {
        const double v = series->horizAxis()->pixelToValue(pos.x());
        // A pixel with no finite value leaves that coordinate unchanged. Vertical style keeps x,
        // and Horizontal style keeps y.
        if (std::isfinite(v)) x = v;
    }
    if (style != Style::Horizontal) {
        const double v = series->vertAxis()->pixelToValue(pos.y());
        if (std::isfinite(v)) y = v;
    }
    series->setXY(held_, x, y);
    series->updateCurveData();
    const int i = held_;
    if (onDragPoint) onDragPoint(this, i);
    if (chart_) chart_->replot(QCustomPlot::rpQueuedReplot);
}

void DragPointTool::mouseRelease(QMouseEvent*) {
    if (held_ < 0) return;
    // On release the callback gets the last point once more, after the hold is cleared.
    const int i = held_;
    held_ = -1;
    if (onDragPoint) onDragPoint(this, i);
    if (chart_) chart_->replot(QCustomPlot::rpQueuedReplot);
}

// ---- NearestPointTool ----

void NearestPointTool::markPoint(ChartSeries* s, int index) {
    // An invalid series or index clears the mark; onChange fires only when the mark really
    // changes.
    if (!s || index < 0 || index >= s->count()) s = nullptr, index = -1;
    if (s == marked_ && index == index_) return;
    marked_ = s;
    index_ = index;
    if (onChange) onChange(this);
}

void NearestPointTool::moveTo(QPointF pos) {
    // The flag applies to a single move: it is cleared before any early return.
    const bool hidden = includeHiddenNextMove;
    includeHiddenNextMove = false;
    if (!chart_) return;
    mouse_ = pos;
    std::vector<ChartSeries*> list = series;
    // An empty series list means every series of the chart.
    if (list.empty())
        for (int i = 0; i < chart_->seriesCount(); ++i) list.push_back(chart_->series(i));
    ChartSeries* bestSeries = nullptr;
    int best = -1;
    double bestDist = 0;
    for (ChartSeries* s : list) {
        if (!s || !s->active()) continue;
        double d = 0;
        const int i = NearestSeriesPoint(s, pos, -1, hidden, &d);
        if (i >= 0 && (best < 0 || d < bestDist)) bestSeries = s, best = i, bestDist = d;
    }
    // When no point is found, the previous mark stays.
    if (best >= 0) markPoint(bestSeries, best);
}

void NearestPointTool::mouseMove(QMouseEvent* event) {
    if (!chart_) return;
    // Moves outside the plot area are ignored unless hidden points were requested for this move.
    if (!includeHiddenNextMove && !chart_->plotRect().contains(event->position().toPoint())) return;
    moveTo(event->position());
}

void NearestPointTool::draw(QPainter& painter) {
    if (!marked_ || index_ < 0 || index_ >= marked_->count() || !chart_) return;
    const QPointF p = marked_->pointPixel(index_);
    if (!std::isfinite(p.x()) || !std::isfinite(p.y())) return;
    painter.save();
    painter.setClipRect(chart_->plotRect());
    painter.setPen(pen);
    painter.setBrush(brush);
    const QRectF box(p.x() - size, p.y() - size, 2.0 * size, 2.0 * size);
    if (style == Style::Circle) painter.drawEllipse(box);
    else painter.drawRect(box);
    // The line to the mouse appears only once a non-negative mouse position has been kept.
    if (drawLine && mouse_.x() >= 0) painter.drawLine(mouse_, p);
    painter.restore();
}

}  // namespace quor
