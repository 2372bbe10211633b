// Point editing tools of the chart: a tool that drags points of a series with the mouse, a
// marker of the point nearest to the mouse, and switching off one axis' automatic scale so that
// dragging does not rescale it.
//
// Use:
//   auto* drag = new DragPointTool;          // the chart takes ownership
//   drag->series = s;                         // the series whose points move (may change later)
//   drag->style = DragPointTool::Style::Vertical;
//   drag->onDragPoint = [](DragPointTool* t, int i) {
//       if (t->heldIndex() >= 0) { /* point i moved to its new Y, the button still held */ }
//       else { /* the last call: point i was released */ }
//   };
//   chart->addTool(drag);
// A left press on a drawn point of the series takes the point: the press is reported as the
// chart's clickSeries(series, index, event) (unless reportClick is off) and the chart does no
// zoom for it. Every move while the button is held sets the point to the value under the mouse
// (Y only, X only, or both) and calls onDragPoint; the release calls it once more, with
// heldIndex() already -1. Presses with another button, or beside the points, go on to the chart.
// Views that need the press before any tool (shift state, a modifier of their own) install an
// event filter on the chart; a filter that eats the press keeps it from the tools too.
//
//   auto* marker = new NearestPointTool;
//   marker->series = {s1, s2};                // empty: every active series of the chart
//   marker->onChange = [](NearestPointTool* t) { /* t->markedSeries(), t->markedIndex() */ };
//   chart->addTool(marker);
// At every mouse move over the plot the marker jumps to the nearest drawn point (no distance
// limit). Hidden points (a "Skip"/hideList mark, colour "none" without noneEndsSegment, or a
// missing value) are passed over, except during the one move after includeHiddenNextMove is
// set; moveTo() gives the tool such a move without a mouse event, e.g. from a grid selection:
//   marker->includeHiddenNextMove = true; marker->moveTo(s->pointPixel(i)); chart->replot();
//
// A series that hides the points marked in a list: s->hideList = "vis1"; then
// s->valueList("vis1").values[i] = 1 hides point i (ChartSeries::skipped).
#pragma once

#include <QBrush>
#include <QPen>
#include <QPointF>

#include <functional>
#include <vector>

#include "ui/chart/charttools.h"

namespace quor {

class ChartAxis;

// The index of the point of a series nearest to a pixel position, or -1. Only points within
// `tolerance` pixels count (a negative tolerance: any distance). Hidden points count only with
// includeHidden (and then only where they have a finite pixel position).
int NearestSeriesPoint(const ChartSeries* series, QPointF pos, double tolerance, bool includeHidden,
                       double* distance = nullptr);

// The drawn point nearest to a pixel position among the given series that answer the mouse
// (active, not ignoring it), within the pointer's size plus one or 4 pixels; -1 when none.
// *found takes the point's series. Views use it where their own points take a press before
// whatever series the chart finds on top (a computed curve over the measured points).
int PointUnderMouse(const std::vector<ChartSeries*>& candidates, QPointF pos, ChartSeries** found);

// Whether a point of a series is drawn: not skipped, not a null point, both values present.
bool SeriesPointShown(const ChartSeries* series, int i);

// Switches the automatic scaling of an axis off, keeping the limits it has now (computed
// from the series first when it was automatic, so that it works before the chart was shown).
void SwitchOffAutoScale(ChartAxis* axis);

class DragPointTool : public ChartTool {
public:
    enum class Style { Both, Horizontal, Vertical };
    ChartSeries* series = nullptr;
    Style style = Style::Vertical;
    Qt::MouseButton button = Qt::LeftButton;
    // Pixels around a point that count as a press on it (the pointer's size is added).
    double tolerance = 4;
    // The press that takes a point is reported as the chart's clickSeries signal.
    bool reportClick = true;
    // Called after every move of the held point, and once more after the release.
    std::function<void(DragPointTool*, int index)> onDragPoint;
    // The point held now, or -1.
    int heldIndex() const { return held_; }
    // The point of the last drag (kept after the release), or -1.
    int lastIndex() const { return last_; }

    bool mousePress(QMouseEvent* event) override;
    void mouseMove(QMouseEvent* event) override;
    void mouseRelease(QMouseEvent* event) override;

private:
    int held_ = -1;
    int last_ = -1;
};

class NearestPointTool : public ChartTool {
public:
    enum class Style { Circle, Rectangle };
    // The series searched; empty: every active series of the chart.
    std::vector<ChartSeries*> series;
    Style style = Style::Circle;
    int size = 6;  // pixels from the point to the marker's edge
    QPen pen{Qt::black, 1, Qt::DotLine};
    QBrush brush = Qt::NoBrush;
    bool drawLine = false;  // a line from the mouse to the marked point
    // The next move (mouse or moveTo) also considers hidden points; reset by that move.
    bool includeHiddenNextMove = false;
    // Called when the marked point changes (another point or another series).
    std::function<void(NearestPointTool*)> onChange;

    ChartSeries* markedSeries() const { return marked_; }
    int markedIndex() const { return index_; }
    // Marks a point directly (nullptr / -1: no mark).
    void markPoint(ChartSeries* s, int index);
    // A move to a position in chart pixels, as the mouse would make it.
    void moveTo(QPointF pos);

    void draw(QPainter& painter) override;
    void mouseMove(QMouseEvent* event) override;

private:
    ChartSeries* marked_ = nullptr;
    int index_ = -1;
    QPointF mouse_{-1, -1};
};

}  // namespace quor
