/*
 * Tests for the point tools on a Chart. Each test builds the PointChart fixture and drives the
 * tools with synthetic mouse events through sendMouse. It then checks tool state, callbacks,
 * series values and pixels of a rendered image. It also covers how a hide list and none-coloured
 * points keep points out of drawing, hit tests and the automatic range, and how SwitchOffAutoScale
 * freezes one axis.
 */
#include "ui/chart/pointtools.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSignalSpy>

#include <cmath>

#include <gtest/gtest.h>

#include "ui/chart/chart.h"

namespace quor {
namespace {

void sendMouse(Chart& c, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // The global position is mapped from the chart, so the event is consistent with its local
    // position. sendEvent delivers synchronously, so tool state is already updated when this
    // returns.
    QMouseEvent ev(type, pos, c.mapToGlobal(pos), button, buttons, mods);
    QCoreApplication::sendEvent(&c, &ev);
}

// Loose thresholds accept antialiased edges of the red series as red.
bool isRed(QRgb c) { return qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90; }
// Scans a (2r+1)-square around p; r = 3 checks 49 pixels. Pixels outside the image are skipped, so
// points near the border are tested without reading out of range.
bool redNear(const QImage& img, QPointF p, int r) {
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const QPoint q = p.toPoint() + QPoint(dx, dy);
            if (img.rect().contains(q) && isRed(img.pixel(q))) return true;
        }
    return false;
}

// A chart with one red series of points (0,1) (1,2) (2,3) (3,4), pointers 4 px, linear axes.
struct PointChart {
    Chart chart;
    ChartSeries* s = nullptr;
    PointChart() {
        chart.resize(500, 400);
        s = chart.addSeries(ChartSeriesType::Line);
        s->setColor(Qt::red);
        s->seriesLook().pointer.visible = true;
        s->seriesLook().pointer.horizSize = s->seriesLook().pointer.vertSize = 4;
        // Data is y = x + 1 for x = 0..3.
        for (int i = 0; i < 4; ++i) s->addXY(i, i + 1);
        chart.replot();
    }
    QPointF pix(int i) const { return s->pointPixel(i); }
};

TEST(PointTools, DragMovesOnlyYAndCallsBackAfterRelease) {
    PointChart t;
    auto* drag = new DragPointTool;
    drag->series = t.s;
    t.chart.addTool(drag);
    std::vector<std::pair<int, int>> calls;  // (index, held)
    // The held index at each call tells callbacks during the drag (held 1) from the one after
    // release (-1).
    drag->onDragPoint = [&](DragPointTool* tool, int i) { calls.push_back({i, tool->heldIndex()}); };
    QSignalSpy clicks(&t.chart, &Chart::clickSeries);

    const QPointF from = t.pix(1);
    const double targetY = t.chart.leftAxis()->valueToPixel(3.5);
    sendMouse(t.chart, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(drag->heldIndex(), 1);
    EXPECT_EQ(clicks.count(), 1);
    // Two moves (halfway, then to the target) plus the release give the three callbacks checked
    // below.
    sendMouse(t.chart, QEvent::MouseMove, QPointF(from.x() + 30, (from.y() + targetY) / 2), Qt::NoButton,
              Qt::LeftButton);
    sendMouse(t.chart, QEvent::MouseMove, QPointF(from.x() + 40, targetY), Qt::NoButton, Qt::LeftButton);
    sendMouse(t.chart, QEvent::MouseButtonRelease, QPointF(from.x() + 40, targetY), Qt::LeftButton, Qt::NoButton);

    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], std::make_pair(1, 1));
    EXPECT_EQ(calls[1], std::make_pair(1, 1));
    EXPECT_EQ(calls[2], std::make_pair(1, -1));
    // The pointer moved 40 px right, yet x is unchanged: only y follows the drag. The y tolerance
    // absorbs pixel rounding.
    EXPECT_EQ(t.s->xValue(1), 1.0);
    EXPECT_NEAR(t.s->yValue(1), 3.5, 0.05);
    EXPECT_EQ(t.s->yValue(0), 1.0);
    EXPECT_EQ(drag->lastIndex(), 1);
    // A left drag that grabs a point must not start a zoom.
    EXPECT_FALSE(t.chart.zoomed());
}

TEST(PointTools, PressBesidePointsOrOtherButtonIsLeftToTheChart) {
    PointChart t;
    auto* drag = new DragPointTool;
    drag->series = t.s;
    t.chart.addTool(drag);
    int calls = 0;
    drag->onDragPoint = [&](DragPointTool*, int) { ++calls; };
    // Forty pixels below the point is well outside its 4 px pointer.
    const QPointF beside = t.pix(1) + QPointF(0, 40);
    sendMouse(t.chart, QEvent::MouseButtonPress, beside, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(drag->heldIndex(), -1);
    sendMouse(t.chart, QEvent::MouseButtonRelease, beside, Qt::LeftButton, Qt::NoButton);
    // A right press exactly on a point must not grab it.
    sendMouse(t.chart, QEvent::MouseButtonPress, t.pix(2), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(drag->heldIndex(), -1);
    sendMouse(t.chart, QEvent::MouseButtonRelease, t.pix(2), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(t.s->yValue(2), 3.0);
}

TEST(PointTools, HideListKeepsPointsFromDrawingDragAndMarker) {
    PointChart t;
    t.s->hideList = "vis1";
    // With the line hidden, only pointers paint red, so redNear sees just the points.
    t.s->seriesLook().linePen.visible = false;
    // The series' hideList names this value list; a nonzero entry at index 2 hides point 2.
    t.s->valueList("vis1").values[2] = 1;
    t.chart.replot();
    const QImage img = t.chart.renderToImage(t.chart.size());
    EXPECT_TRUE(redNear(img, t.pix(1), 3));
    EXPECT_FALSE(redNear(img, t.pix(2), 3));

    auto* drag = new DragPointTool;
    drag->series = t.s;
    t.chart.addTool(drag);
    sendMouse(t.chart, QEvent::MouseButtonPress, t.pix(2), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(drag->heldIndex(), -1);
    sendMouse(t.chart, QEvent::MouseButtonRelease, t.pix(2), Qt::LeftButton, Qt::NoButton);

    auto* marker = new NearestPointTool;
    t.chart.addTool(marker);
    int changes = 0;
    marker->onChange = [&](NearestPointTool*) { ++changes; };
    sendMouse(t.chart, QEvent::MouseMove, t.pix(2), Qt::NoButton, Qt::NoButton);
    // Moving onto hidden point 2 marks another point of the same series.
    EXPECT_NE(marker->markedIndex(), 2);
    EXPECT_EQ(marker->markedSeries(), t.s);
    // For one move the hidden point counts.
    marker->includeHiddenNextMove = true;
    marker->moveTo(t.pix(2));
    EXPECT_EQ(marker->markedIndex(), 2);
    EXPECT_FALSE(marker->includeHiddenNextMove);
    sendMouse(t.chart, QEvent::MouseMove, t.pix(2) + QPointF(1, 0), Qt::NoButton, Qt::NoButton);
    EXPECT_NE(marker->markedIndex(), 2);
    // Three changes: the first move, the moveTo that may mark point 2, and the step back off it.
    EXPECT_EQ(changes, 3);
    // The series' automatic range leaves the hidden point out as well.
    t.s->setXY(2, 2, 100);
    t.chart.replot();
    // If the hidden y = 100 counted, the axis maximum would exceed 50.
    EXPECT_LT(t.chart.leftAxis()->maximum(), 50);
}

TEST(PointTools, HiddenSegmentEndStillBreaksTheLine) {
    PointChart t;
    t.s->addXY(4, 5);
    t.s->noneEndsSegment = true;
    t.s->seriesLook().pointer.visible = false;
    // With noneEndsSegment, a point coloured ChartColorNone ends the line there.
    t.s->setPointColor(2, ChartColorNone);
    t.s->hideList = "vis1";
    t.chart.replot();
    const QPointF mid13 = (t.pix(1) + t.pix(3)) / 2;
    const QPointF mid34 = (t.pix(3) + t.pix(4)) / 2;
    QImage img = t.chart.renderToImage(t.chart.size());
    // The segment into point 2 is drawn; the one leaving it is not.
    EXPECT_TRUE(redNear(img, (t.pix(1) + t.pix(2)) / 2, 1));
    EXPECT_FALSE(redNear(img, (t.pix(2) + t.pix(3)) / 2, 1));
    t.s->valueList("vis1").values[2] = 1;
    img = t.chart.renderToImage(t.chart.size());
    // Hiding point 2 does not join 1 to 3; the break it caused stays.
    EXPECT_FALSE(redNear(img, mid13, 1));
    EXPECT_TRUE(redNear(img, mid34, 1));
    // A press where no line is drawn hits nothing; one on a drawn line hits its first point.
    EXPECT_EQ(t.s->pointAt(mid13), -1);
    EXPECT_EQ(t.s->pointAt(mid34), 3);
    t.s->valueList("vis1").values[2] = 0;
    // pointAt returns -1 over a gap and the segment's first index over a drawn segment.
    EXPECT_EQ(t.s->pointAt((t.pix(2) + t.pix(3)) / 2), -1);
    EXPECT_EQ(t.s->pointAt((t.pix(1) + t.pix(2)) / 2), 1);
}

TEST(PointTools, MarkerPicksNearestSeriesAndDrawsItsRing) {
    PointChart t;
    ChartSeries* other = t.chart.addSeries(ChartSeriesType::Line);
    other->addXY(0.5, 3.8);
    t.chart.replot();
    auto* marker = new NearestPointTool;
    marker->pen = QPen(Qt::blue, 1);
    t.chart.addTool(marker);
    std::vector<ChartSeries*> seen;
    marker->onChange = [&](NearestPointTool* m) { seen.push_back(m->markedSeries()); };
    // A 2 px offset means the nearest point is found without an exact hit.
    sendMouse(t.chart, QEvent::MouseMove, other->pointPixel(0) + QPointF(2, 2), Qt::NoButton, Qt::NoButton);
    sendMouse(t.chart, QEvent::MouseMove, t.pix(3) + QPointF(-2, 2), Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], other);
    EXPECT_EQ(seen[1], t.s);
    EXPECT_EQ(marker->markedIndex(), 3);
    // Restricted to one series, the other is never marked.
    marker->series = {t.s};
    marker->moveTo(other->pointPixel(0));
    EXPECT_EQ(marker->markedSeries(), t.s);
    const QImage img = t.chart.renderToImage(t.chart.size());
    const QPointF p = t.s->pointPixel(marker->markedIndex());
    // The ring is sampled 6 px right of the centre; the neighbouring pixel covers rounding of the
    // ring's position.
    const QRgb ring = img.pixel(QPoint(qRound(p.x() + 6), qRound(p.y())));
    const QRgb ring2 = img.pixel(QPoint(qRound(p.x() + 6) - 1, qRound(p.y())));
    EXPECT_TRUE(qBlue(ring) > 150 || qBlue(ring2) > 150);
}

TEST(PointTools, AutoScaleOffKeepsTheRangeWhileDragging) {
    PointChart t;
    const double lo = t.chart.leftAxis()->minimum(), hi = t.chart.leftAxis()->maximum();
    // The left axis keeps its range from here on, even when data leaves it.
    SwitchOffAutoScale(t.chart.leftAxis());
    EXPECT_FALSE(t.chart.leftAxis()->automatic());
    t.s->setXY(3, 3, 40);
    t.chart.replot();
    EXPECT_EQ(t.chart.leftAxis()->minimum(), lo);
    EXPECT_EQ(t.chart.leftAxis()->maximum(), hi);
    // The bottom axis still follows the data.
    t.s->setXY(3, 30, 4);
    t.chart.replot();
    // Only the left axis was switched off; the bottom axis still scales automatically.
    EXPECT_GE(t.chart.bottomAxis()->maximum(), 30);
}

TEST(PointTools, AutoScaleOffBeforeTheChartWasShown) {
    Chart chart;
    ChartSeries* s = chart.addSeries();
    s->addXY(1, 10);
    s->addXY(2, 20);
    SwitchOffAutoScale(chart.leftAxis());
    // Without any replot, the frozen range still spans the data 10..20.
    EXPECT_LE(chart.leftAxis()->minimum(), 10);
    EXPECT_GE(chart.leftAxis()->maximum(), 20);
}

}  // namespace
}  // namespace quor
