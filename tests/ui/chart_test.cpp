/*
 * Tests of the chart widget, driven only through its public members. Each test builds its own
 * TestChart (fixed size and margins), adds series, axis settings or tools, and replots to lay it
 * out. Synthetic mouse and wheel events are sent straight to the widget, and rendered images are
 * scanned pixel by pixel for red or non-white ink. The checks read the results back: axis limits,
 * value-to-pixel mappings, tick labels, legend entries, hit tests, mark places and the picture
 * itself. Every test lays the chart out before it reads plotRect, valueToPixel or pointPixel.
 */
#include "ui/chart/chart.h"

#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <charconv>
#include <limits>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "ui/chart/charttools.h"
#include "ui/chart/lookmap.h"
#include "scripted_dialogs.h"

namespace quor {
namespace {

// A chart of a fixed size with its layout done.
struct TestChart {
    Chart chart;
    // The margins of 10 on every side keep the plot rectangle clear of the widget edges, which
    // some pixel checks rely on.
    explicit TestChart(int w = 600, int h = 400) {
        chart.resize(w, h);
        chart.setChartMargins(10, 10, 10, 10);
    }
    void layout() {
        chart.replot();
    }
    // Renders at the widget's own size, so image pixels line up with the widget coordinates that
    // valueToPixel returns.
    QImage render() { return chart.renderToImage(chart.size()); }
};

void sendMouse(Chart& c, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // The global position comes from mapToGlobal. sendEvent delivers the event at once, so the
    // chart's handlers have run before the next line.
    QMouseEvent ev(type, pos, c.mapToGlobal(pos), button, buttons, mods);
    QCoreApplication::sendEvent(&c, &ev);
}

// A press, two moves (through the midpoint, then to the end) and a release. The moves carry no
// button of their own but list the held button in buttons, as a real drag does.
void drag(Chart& c, QPointF from, QPointF to, Qt::MouseButton button) {
    sendMouse(c, QEvent::MouseButtonPress, from, button, button);
    sendMouse(c, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
    sendMouse(c, QEvent::MouseMove, to, Qt::NoButton, button);
    sendMouse(c, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

// The thresholds leave room for antialiasing: near-white counts as white, and red needs a high red
// channel with low green and blue.
bool isWhite(QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240; }
bool isReddish(QRgb c) { return qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90; }
// Red at a point or a pixel next to it (lines fall on either side of a half pixel).
bool reddishNear(const QImage& img, QPoint p) {
    // Checks the 3x3 block around p and skips neighbours outside the image.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (img.rect().contains(p + QPoint(dx, dy)) && isReddish(img.pixel(p + QPoint(dx, dy)))) return true;
    return false;
}

// Any non-white pixel in a rectangle of the image.
bool inked(const QImage& img, QRect r) {
    // The rectangle is clipped to the image first, so pixel() is never asked for a point outside
    // it.
    r = r.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (!isWhite(img.pixel(x, y))) return true;
    return false;
}

ChartSeries* redLine(Chart& c, ChartSeriesType type = ChartSeriesType::Line) {
    // A red pen one pixel wide is what isReddish and reddishNear look for in the pictures.
    ChartSeries* s = c.addSeries(type);
    s->setColor(Qt::red);
    s->seriesLook().linePen.width = 1;
    return s;
}

TEST(ChartLayer, AdapterKeepsPointOrder) {
    TestChart t;
    ChartSeries* s = redLine(t.chart);
    const double xs[] = {3, 1, 2, 5, 4};
    // Points are added out of x order. The adapter must keep the order they were added in, with t
    // equal to each point's index.
    for (double x : xs) s->addXY(x, x * 10);
    t.layout();
    auto data = s->curve()->data();
    ASSERT_EQ(data->size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(data->at(i)->t, i);
        EXPECT_EQ(data->at(i)->key, xs[i]);
        EXPECT_EQ(data->at(i)->value, xs[i] * 10);
    }
    // On a log axis the adapter holds the logarithms.
    t.chart.leftAxis()->setLogarithmic(true);
    t.layout();
    EXPECT_DOUBLE_EQ(s->curve()->data()->at(0)->value, std::log(30.0));
}

// Points appended in bulk (in chunks on several threads) are those addXY adds one by one, after
// the points already there, with every value list grown alike.
TEST(ChartLayer, PointsAppendedInBulkAreThoseAddedOneByOne) {
    TestChart t;
    ChartSeries* one = redLine(t.chart);
    ChartSeries* bulk = redLine(t.chart);
    for (ChartSeries* s : {one, bulk}) {
        // Creating the extra value list on both series means appendPoints must grow it too, and
        // not only the x, y, error, colour and label lists.
        s->valueList("Skip");
        // A first point on both series, so the bulk points must go after the points already there.
        s->addXY(-1, -2, ChartColor{0x0000FF}, QStringLiteral("first"));
    }
    const int n = 200000;
    // Every thousandth point gets its number as text; the rest get an empty label.
    const auto label = [](int i) { return i % 1000 == 0 ? QString::number(i) : QString(); };
    for (int i = 0; i < n; ++i) one->addXY(i * 0.5, i % 17, ChartColor{0xFF0000}, label(i));
    bulk->appendPoints(n, ChartColor{0xFF0000}, [&](int i, double& x, double& y, QString& text) {
        x = i * 0.5;
        y = i % 17;
        text = label(i);
    });
    ASSERT_EQ(bulk->count(), one->count());
    EXPECT_EQ(bulk->xValues(), one->xValues());
    EXPECT_EQ(bulk->yValues(), one->yValues());
    // The loop runs to n inclusive because index 0 is the first point, which makes n + 1 points in
    // all.
    for (int i = 0; i <= n; ++i) {
        ASSERT_EQ(bulk->pointColor(i), one->pointColor(i)) << i;
        ASSERT_EQ(bulk->label(i), one->label(i)) << i;
    }
    EXPECT_EQ(bulk->errorLow.values, one->errorLow.values);
    EXPECT_EQ(bulk->errorHigh.values, one->errorHigh.values);
    EXPECT_EQ(bulk->valueList("Skip").values, one->valueList("Skip").values);
}

// A hidden series is not copied into its curve at every layout, and has its points there once shown.
TEST(ChartLayer, AHiddenSeriesTakesItsPointsWhenShown) {
    TestChart t;
    ChartSeries* s = redLine(t.chart);
    // The series is hidden before its points are added, so the first layout has no reason to copy
    // them.
    s->setActive(false);
    for (double x : {1.0, 2.0, 3.0}) s->addXY(x, x * 10);
    t.layout();
    EXPECT_EQ(s->curve()->data()->size(), 0);
    s->setActive(true);
    t.layout();
    ASSERT_EQ(s->curve()->data()->size(), 3);
    EXPECT_EQ(s->curve()->data()->at(2)->value, 30);
}

TEST(ChartLayer, NoneColourSplitsTheLine) {
    TestChart t;
    ChartSeries* s = redLine(t.chart);
    for (int i = 0; i < 5; ++i) s->addXY(i, 1);
    s->addXY(0, 0);  // widen the vertical range
    // Index 5 is the (0,0) point. A none colour drops it from the line and from the automatic
    // range, which is why the minimum checked at the end stays 1.
    s->setPointColor(5, ChartColorNone);
    // A none colour on point 2 removes both segments that touch it, 1-2 and 2-3, and leaves 0-1
    // and 3-4.
    s->setPointColor(2, ChartColorNone);
    t.layout();
    const QImage img = t.render();
    // The pixel on the y = 1 line halfway along a segment, rounded to whole pixels for the image
    // lookup.
    auto mid = [&](double x) {
        return QPoint(static_cast<int>(std::lround(t.chart.bottomAxis()->valueToPixel(x))),
                      static_cast<int>(std::lround(t.chart.leftAxis()->valueToPixel(1))));
    };
    EXPECT_TRUE(reddishNear(img, mid(0.5))) << "segment 0-1 drawn";
    EXPECT_FALSE(reddishNear(img, mid(1.5))) << "segment into the none point missing";
    EXPECT_FALSE(reddishNear(img, mid(2.5))) << "segment out of the none point missing";
    EXPECT_TRUE(reddishNear(img, mid(3.5))) << "segment 3-4 drawn";
    // The "none" point is also left out of the automatic range.
    EXPECT_EQ(t.chart.leftAxis()->minimum(), 1);
}

TEST(ChartLayer, ErrorBarsSpanLowToHigh) {
    TestChart t;
    ChartSeries* s = redLine(t.chart);
    // With the line hidden, any red in the picture comes from the error bars alone.
    s->seriesLook().linePen.visible = false;
    s->showErrorBars = true;
    s->addXY(0, 50);
    s->addXY(5, 50);
    s->addXY(10, 50);
    // The middle point's bar runs from 20 to 80. The checks below find red along its column at 20,
    // 25, 50, 75 and 80, and none at 15 or 85.
    s->errorLow.values = {45, 20, 45};
    s->errorHigh.values = {55, 80, 55};
    // The fixed limits 0..100 keep the ends of the bar well inside the plot.
    t.chart.leftAxis()->setMinMax(0, 100);
    t.layout();
    const QImage img = t.render();
    const int x = static_cast<int>(std::lround(t.chart.bottomAxis()->valueToPixel(5)));
    auto py = [&](double v) { return static_cast<int>(std::lround(t.chart.leftAxis()->valueToPixel(v))); };
    for (double v : {20.0, 25.0, 50.0, 75.0, 80.0}) EXPECT_TRUE(reddishNear(img, QPoint(x, py(v)))) << v;
    for (double v : {15.0, 85.0}) EXPECT_FALSE(reddishNear(img, QPoint(x, py(v)))) << v;
}

TEST(ChartLayer, ExcludedSeriesLeaveTheAutomaticRangeAlone) {
    TestChart t;
    ChartSeries* a = t.chart.addSeries();
    ChartSeries* b = t.chart.addSeries();
    a->addXY(1, 10);
    a->addXY(2, 20);
    b->addXY(-100, 1000);
    b->addXY(100, -1000);
    // Only the vertical range ignores b at first, so the left axis spans a's 10..20 while the
    // bottom axis still reaches b's -100.
    b->excludeFromYAuto = true;
    t.layout();
    EXPECT_EQ(t.chart.leftAxis()->minimum(), 10);
    EXPECT_EQ(t.chart.leftAxis()->maximum(), 20);
    EXPECT_EQ(t.chart.bottomAxis()->minimum(), -100);  // still in the horizontal range
    b->excludeFromXAuto = true;
    t.layout();
    EXPECT_EQ(t.chart.bottomAxis()->minimum(), 1);
    EXPECT_EQ(t.chart.bottomAxis()->maximum(), 2);
    // An inactive series counts neither.
    b->excludeFromYAuto = false;
    b->setActive(false);
    t.layout();
    EXPECT_EQ(t.chart.leftAxis()->maximum(), 20);
}

TEST(ChartLayer, ExtendToPlotEdges) {
    struct Case {
        bool vertical, inverted, logarithmic;
    } cases[] = {{false, false, false}, {false, true, false}, {true, false, false}, {true, true, false},
                 {false, false, true}};
    for (const auto& c : cases) {
        TestChart t;
        ChartSeries* s = redLine(t.chart);
        s->extendToPlotEdges = true;
        s->extendVertical = c.vertical;
        // The axis the line is extended along; the other axis keeps the points' own values.
        ChartAxis* along = c.vertical ? t.chart.leftAxis() : t.chart.bottomAxis();
        along->setInverted(c.inverted);
        along->setLogarithmic(c.logarithmic);
        // The first value lies inside the range, the last is 0 (no place on a log axis).
        s->addXY(5, 5);
        s->addXY(6, 6);
        s->addXY(c.logarithmic ? 0 : 7, 7);
        // With the limits 1..10, the values 5 and 6 lie inside. The last value is 7, or 0 on the
        // log axis.
        along->setMinMax(1, 10);
        t.layout();
        const QRect r = t.chart.plotRect();
        const QPointF first = s->pointPixel(0), last = s->pointPixel(2);
        // The extension targets lie one pixel past the plot rectangle. Vertically, the low end is
        // below the bottom because pixel y grows downward.
        const double lo = c.vertical ? r.bottom() + 1 : r.left() - 1;
        const double hi = c.vertical ? r.top() - 1 : r.right() + 1;
        // The first point moves to the low end (the high end on an inverted axis), and the last
        // point to the other end.
        EXPECT_EQ(c.vertical ? first.y() : first.x(), c.inverted ? hi : lo) << c.vertical << c.inverted;
        EXPECT_EQ(c.vertical ? last.y() : last.x(), c.inverted ? lo : hi) << c.vertical << c.inverted;
        // The coordinate across the extension is still the pixel of the points' value 5.
        EXPECT_DOUBLE_EQ(c.vertical ? first.x() : first.y(),
                         c.vertical ? t.chart.bottomAxis()->valueToPixel(5) : t.chart.leftAxis()->valueToPixel(5));
    }
}

TEST(ChartLayer, ValueToPixelAndBackWithinHalfAPixel) {
    for (bool logarithmic : {false, true}) {
        TestChart t;
        ChartSeries* s = t.chart.addSeries();
        s->addXY(1, 0.01);
        s->addXY(1000, 100);
        t.chart.bottomAxis()->setLogarithmic(logarithmic);
        t.chart.leftAxis()->setLogarithmic(logarithmic);
        // The left axis is inverted, so the round trip is also checked where pixels run against
        // values.
        t.chart.leftAxis()->setInverted(true);
        t.layout();
        for (ChartAxis* a : {t.chart.bottomAxis(), t.chart.leftAxis()}) {
            const double lo = a->minimum(), hi = a->maximum();
            for (int k = 0; k <= 20; ++k) {
                // 21 values evenly spaced between the limits: linearly on a linear axis,
                // geometrically on a log one.
                const double v = logarithmic ? lo * std::pow(hi / lo, k / 20.0) : lo + (hi - lo) * k / 20.0;
                const double px = a->valueToPixel(v);
                const double rounded = std::round(px);
                const double back = a->pixelToValue(rounded);
                // Pixel to value to pixel, starting from the rounded pixel, lands within half a
                // pixel of the exact one.
                EXPECT_LE(std::fabs(a->valueToPixel(back) - px), 0.5 + 1e-9) << logarithmic << " " << v;
            }
        }
        if (logarithmic) {
            ChartAxis* b = t.chart.bottomAxis();
            // On a log axis, 10 lies exactly halfway between 1 and 100.
            EXPECT_NEAR(b->valueToPixel(10), (b->valueToPixel(1) + b->valueToPixel(100)) / 2, 1e-9);
        }
        // The inverted left axis has its minimum at the top.
        EXPECT_LT(t.chart.leftAxis()->valueToPixel(t.chart.leftAxis()->minimum()),
                  t.chart.leftAxis()->valueToPixel(t.chart.leftAxis()->maximum()));
    }
}

// Data past what the chart's axes span (about 1e250) after data of 0..1000: the linear axis
// shows the widest range it can draw over the new data, never the old one, and the value under
// the mouse is that of the axis shown.
TEST(ChartLayer, DataPastTheDrawableRangeGiveTheWidestRangeNotTheOldOne) {
    const struct {
        const char* name;
        std::vector<double> xs;
        double wantMin, wantMax;
    } cases[] = {
        {"positions 0, 10 and near the largest double", {0, 10, 1.7e308}, 0, 1e250},
        {"positions 0, 10 and 1e260", {0, 10, 1e260}, 0, 1e250},
        {"both signs near the largest double", {-1.7e308, 1.7e308}, -5e249, 5e249},
        {"all past the bound", {1e260, 1e300}, 0.9e250, 1e250},
        {"an end too near zero for the other", {1e-300, 1e200}, 0, 1e200},
    };
    // The drawable bounds are those of the plotting library's own range limits.
    EXPECT_EQ(DrawableAxisBound, QCPRange::maxRange);
    EXPECT_EQ(DrawableAxisSpan, QCPRange::minRange);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestChart t;
        t.chart.chartLegend()->visible = false;  // its sample of the line stands beside the plot
        ChartSeries* s = redLine(t.chart);
        // A first layout over 0..1000 sets an old range. The assertion after it proves that range
        // was taken before the data change.
        for (double x : {0.0, 500.0, 1000.0}) s->addXY(x, 1);
        t.layout();
        ChartAxis* b = t.chart.bottomAxis();
        ASSERT_EQ(b->qcpAxis()->range().upper, 1000);
        s->clear();
        for (double x : c.xs) s->addXY(x, 1);
        t.layout();
        const QCPRange range = b->qcpAxis()->range();
        // Tolerance relative to the largest magnitude expected, with a floor of 1 for the cases
        // that end at 0.
        const double tolerance = 1e-9 * std::max({1.0, std::fabs(c.wantMin), std::fabs(c.wantMax)});
        EXPECT_NEAR(range.lower, c.wantMin, tolerance);
        EXPECT_NEAR(range.upper, c.wantMax, tolerance);
        EXPECT_TRUE(b->rangeTaken());
        // The axis' limits are those drawn (a range of one value is drawn widened, as ever).
        if (c.xs.front() < 1e250) {
            EXPECT_EQ(b->minimum(), range.lower);
        }
        EXPECT_EQ(b->maximum(), range.upper);
        const QRect r = t.chart.plotRect();
        // The value at the middle of the plot is the middle of the drawn range, within 1 % of its
        // span.
        const double middle = b->pixelToValue(r.left() + r.width() / 2.0);
        EXPECT_NEAR(middle, (range.lower + range.upper) / 2, 1e-2 * (range.upper - range.lower));
        // Nothing of the line runs outside the plot.
        const QImage img = t.render();
        // Scans the whole picture. No red may appear outside the plot rectangle grown by 2 pixels,
        // which is why the legend's line sample is hidden above.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (!r.adjusted(-2, -2, 2, 2).contains(x, y)) {
                    ASSERT_FALSE(isReddish(img.pixel(x, y))) << x << "," << y;
                }
    }
}

TEST(ChartLayer, ZoomHoldsUntilUndoneAndTheWheelChangesNothing) {
    TestChart t;
    ChartSeries* s = t.chart.addSeries();
    s->addXY(0, 0);
    s->addXY(100, 100);
    t.layout();
    const QRect r = t.chart.plotRect();
    const double x0 = t.chart.bottomAxis()->minimum(), x1 = t.chart.bottomAxis()->maximum();

    // One wheel notch upward over the plot's centre.
    QWheelEvent wheel(r.center(), t.chart.mapToGlobal(r.center()), QPoint(0, 120), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&t.chart, &wheel);
    t.layout();
    EXPECT_EQ(t.chart.bottomAxis()->minimum(), x0);
    EXPECT_EQ(t.chart.bottomAxis()->maximum(), x1);
    EXPECT_FALSE(t.chart.zoomed());

    // a lies a quarter of the way into the plot and b at its centre. Dragging from a down-right to
    // b zooms to x 25..50 and, since y runs upward, to y 50..75.
    const QPoint a(r.left() + r.width() / 4, r.top() + r.height() / 4);
    const QPoint b(r.left() + r.width() / 2, r.top() + r.height() / 2);
    drag(t.chart, a, b, Qt::LeftButton);
    t.layout();
    ASSERT_TRUE(t.chart.zoomed());
    const double z0 = t.chart.bottomAxis()->minimum(), z1 = t.chart.bottomAxis()->maximum();
    EXPECT_NEAR(z0, 25, 1);
    EXPECT_NEAR(z1, 50, 1);
    EXPECT_NEAR(t.chart.leftAxis()->minimum(), 50, 1);
    EXPECT_NEAR(t.chart.leftAxis()->maximum(), 75, 1);
    // New data do not move a zoomed chart.
    s->addXY(500, 500);
    t.layout();
    EXPECT_EQ(t.chart.bottomAxis()->minimum(), z0);
    EXPECT_EQ(t.chart.bottomAxis()->maximum(), z1);
    // Dragging up-left undoes the zoom; the automatic range takes the new data.
    drag(t.chart, b, a, Qt::LeftButton);
    t.layout();
    EXPECT_FALSE(t.chart.zoomed());
    EXPECT_EQ(t.chart.bottomAxis()->maximum(), 500);
    // Panning with the right button shifts the range and counts as a zoom.
    t.layout();
    // A right-button drag of 40 pixels to the right moves the range down, so the minimum falls
    // below 0.
    drag(t.chart, b, b + QPoint(40, 0), Qt::RightButton);
    t.layout();
    EXPECT_TRUE(t.chart.zoomed());
    EXPECT_LT(t.chart.bottomAxis()->minimum(), 0);
    // Zoom switched off: a drag does nothing.
    t.chart.undoZoom();
    t.chart.zoomEnabled = false;
    t.layout();
    drag(t.chart, a, b, Qt::LeftButton);
    EXPECT_FALSE(t.chart.zoomed());
}

TEST(ChartLayer, LegendListsSeriesWithPointsAndItsCheckBoxSwitchesActive) {
    TestChart t;
    ChartLegend* legend = t.chart.chartLegend();
    legend->checkBoxes = true;
    ChartSeries* a = t.chart.addSeries();
    // A series with no points gets no legend entry; only a and b are listed.
    ChartSeries* empty = t.chart.addSeries();
    ChartSeries* b = t.chart.addSeries();
    a->setTitle("<font name=symbol>r<font name=arial size=-2>a");
    b->setTitle("second");
    a->addXY(0, 1);
    b->addXY(1, 2);
    // Linking b to a makes b follow a's active state when a's check box is clicked.
    a->linkedSeries = b;
    t.layout();
    const auto entries = legend->entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], a);
    EXPECT_EQ(entries[1], b);
    (void)empty;
    // Find the check box of entry 0 by scanning the legend.
    const QRect lr = legend->rect();
    QPointF box(-1, -1);
    // Scans the legend pixel by pixel for the first point reported as entry 0's check box. Two
    // pixels are added so the click lands inside the box and not on its edge.
    for (int y = lr.top(); y < lr.bottom() && box.x() < 0; ++y)
        for (int x = lr.left(); x < lr.right(); ++x) {
            bool onBox = false;
            if (legend->entryAt(QPointF(x, y), &onBox) == 0 && onBox) {
                box = QPointF(x + 2, y + 2);
                break;
            }
        }
    ASSERT_GE(box.x(), 0);
    int clicked = -2;
    // The legend click reports the entry's index. The -2 start value tells "not called" apart from
    // every index.
    QObject::connect(&t.chart, &Chart::clickLegend, [&](int entry, QMouseEvent*) { clicked = entry; });
    sendMouse(t.chart, QEvent::MouseButtonPress, box, Qt::LeftButton, Qt::LeftButton);
    sendMouse(t.chart, QEvent::MouseButtonRelease, box, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicked, 0);
    EXPECT_FALSE(a->active());
    EXPECT_FALSE(b->active());  // the linked series follows
    EXPECT_FALSE(t.chart.zoomed());
    // In mode "Y auto" the check box switches the exclusion instead.
    t.chart.legendMode = 2;
    t.layout();
    // The press alone is enough for the mode change to take effect; a and b stay inactive from the
    // first click.
    sendMouse(t.chart, QEvent::MouseButtonPress, box, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(a->excludeFromYAuto);
    EXPECT_FALSE(a->active());
}

TEST(ChartLayer, LegendScrollsALongList) {
    // 160 pixels of height cannot hold 30 entries, so the legend has to show a scroll bar.
    TestChart t(400, 160);
    t.chart.chartLegend()->checkBoxes = true;
    for (int i = 0; i < 30; ++i) {
        ChartSeries* s = t.chart.addSeries();
        s->setTitle(QStringLiteral("series %1").arg(i));
        s->addXY(i, i);
    }
    t.layout();
    ChartLegend* legend = t.chart.chartLegend();
    ASSERT_TRUE(legend->scrollBarShown()) << legend->rect().height() << " " << legend->visibleEntryCount();
    const int shown = legend->visibleEntryCount();
    EXPECT_LT(shown, 30);
    // One press on the down arrow scrolls by one entry.
    sendMouse(t.chart, QEvent::MouseButtonPress, legend->downArrowRect().center(), Qt::LeftButton, Qt::LeftButton);
    t.layout();
    EXPECT_EQ(legend->scrollPosition, 1);
    // After scrolling, the top row (40 pixels in, 6 below the legend's top) holds entry 1.
    EXPECT_EQ(legend->entryAt(QPointF(legend->rect().left() + 40, legend->rect().top() + 4 + 2)), 1);
}

TEST(ChartLayer, CornerTitlesStandThreePixelsOffTheirCorners) {
    TestChart t;
    // The wide margins leave room outside the plot for the corner titles.
    t.chart.setChartMargins(60, 40, 60, 40);
    ChartSeries* s = t.chart.addSeries();
    s->addXY(1, 1);
    s->addXY(2, 2);
    // Axis k - 1 gets corner position k: left to 1, right to 2, top to 3, bottom to 4.
    ChartAxis* axes[] = {t.chart.leftAxis(), t.chart.rightAxis(), t.chart.topAxis(), t.chart.bottomAxis()};
    for (int pos = 1; pos <= 4; ++pos) {
        axes[pos - 1]->cornerTitle = true;
        axes[pos - 1]->cornerTitlePos = pos;
        axes[pos - 1]->setTitle("<font name=symbol>r<font name=arial size=-2>a");
        // No labels at the corners: a title moves off a label there (the MT plot's test).
        axes[pos - 1]->axisLook().labels = false;
    }
    t.layout();
    const QImage img = t.render();
    const QRect p = t.chart.plotRect();
    // R and B are one past the plot's last pixel column and row, the same exclusive form that
    // r.right() + 1 and r.bottom() + 1 give below.
    const int L = p.left(), R = p.left() + p.width(), T = p.top(), B = p.top() + p.height();
    for (int pos = 1; pos <= 4; ++pos) {
        const QRect r = t.chart.cornerTitleRect(axes[pos - 1]);
        ASSERT_FALSE(r.isEmpty()) << pos;
        switch (pos) {
            // Each title keeps a 3-pixel gap from its corner. Position 1 is above and left of the
            // plot, 2 above and right, 3 below and right, 4 below and left.
            case 1: EXPECT_EQ(r.right() + 1, L - 3); EXPECT_EQ(r.bottom() + 1, T - 3); break;
            case 2: EXPECT_EQ(r.left(), R + 3); EXPECT_EQ(r.bottom() + 1, T - 3); break;
            case 3: EXPECT_EQ(r.left(), R + 3); EXPECT_EQ(r.top(), B + 3); break;
            case 4: EXPECT_EQ(r.right() + 1, L - 3); EXPECT_EQ(r.top(), B + 3); break;
        }
        EXPECT_TRUE(inked(img, r)) << pos;
    }
}

TEST(ChartLayer, ImageToolSpansItsPoints) {
    TestChart t;
    ChartSeries* points = t.chart.addSeries(ChartSeriesType::Point);
    // The pointers are hidden, so the red in the picture is the image alone.
    points->seriesLook().pointer.visible = false;
    points->addXY(2, 30);
    points->addXY(6, 10);
    // An invisible series from (0,0) to (10,40) widens both axes, so the image's rectangle lies
    // well inside the plot.
    ChartSeries* frame = t.chart.addSeries();
    frame->seriesLook().linePen.visible = false;
    frame->addXY(0, 0);
    frame->addXY(10, 40);
    auto* tool = new ImageTool;
    tool->picture = QImage(8, 8, QImage::Format_RGB32);
    tool->picture.fill(Qt::red);
    tool->series = points;
    t.chart.addTool(tool);
    t.layout();
    const QRectF r = tool->plotRect();
    // The rectangle spans the points' pixels. Its top is the pixel of 30, because pixel y grows
    // downward.
    EXPECT_DOUBLE_EQ(r.left(), t.chart.bottomAxis()->valueToPixel(2));
    EXPECT_DOUBLE_EQ(r.right(), t.chart.bottomAxis()->valueToPixel(6));
    EXPECT_DOUBLE_EQ(r.top(), t.chart.leftAxis()->valueToPixel(30));
    EXPECT_DOUBLE_EQ(r.bottom(), t.chart.leftAxis()->valueToPixel(10));
    const QImage img = t.render();
    // An inset of 2 pixels keeps the corner checks clear of the smoothed edge of the scaled
    // picture.
    const QRect in = r.toRect().adjusted(2, 2, -2, -2);
    EXPECT_TRUE(isReddish(img.pixel(in.topLeft())));
    EXPECT_TRUE(isReddish(img.pixel(in.bottomRight())));
    EXPECT_FALSE(isReddish(img.pixel(r.toRect().topLeft() - QPoint(4, 4))));
    EXPECT_FALSE(isReddish(img.pixel(r.toRect().bottomRight() + QPoint(4, 4))));
    // Pixels relative to the rectangle and back.
    const QPointF rel = tool->valueToRectPixel(4, 20);
    double x = 0, y = 0;
    tool->rectPixelToValue(rel, x, y);
    EXPECT_NEAR(x, 4, 1e-9);
    EXPECT_NEAR(y, 20, 1e-9);
    // Presses inside the picture are reported with button and position.
    QPointF pressed(-1, -1);
    // Only right-button presses are recorded, so the left-button default handling cannot set
    // pressed.
    tool->onMousePress = [&](ImageTool*, Qt::MouseButton b, QPointF p) {
        if (b == Qt::RightButton) pressed = p;
    };
    sendMouse(t.chart, QEvent::MouseButtonPress, r.center(), Qt::RightButton, Qt::RightButton);
    sendMouse(t.chart, QEvent::MouseButtonRelease, r.center(), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(pressed, r.center());
    pressed = QPointF(-1, -1);
    // A press 5 pixels outside the rectangle does not reach the tool's callback.
    sendMouse(t.chart, QEvent::MouseButtonPress, r.topLeft() - QPointF(5, 5), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(pressed, QPointF(-1, -1));
}

// Two pictures over one rectangle: the one moved to the front of the tool order is drawn first,
// under the other; at 50 % transparency the upper one lets it show through.
TEST(ChartLayer, AToolMovedToTheFrontIsDrawnUnderTheOthers) {
    TestChart t;
    ChartSeries* points = t.chart.addSeries(ChartSeriesType::Point);
    points->seriesLook().pointer.visible = false;
    points->addXY(0, 0);
    points->addXY(10, 10);
    // Every picture is a 4x4 block of one colour spread over the same rectangle, so only the
    // drawing order decides which colour shows at the centre.
    auto picture = [&](Qt::GlobalColor c) {
        auto* tool = new ImageTool;
        tool->picture = QImage(4, 4, QImage::Format_RGB32);
        tool->picture.fill(c);
        tool->series = points;
        t.chart.addTool(tool);
        return tool;
    };
    ImageTool* upper = picture(Qt::white);
    ImageTool* lower = picture(Qt::blue);
    t.layout();
    const QPoint centre = upper->plotRect().center().toPoint();
    EXPECT_EQ(QColor(t.render().pixel(centre)), QColor(Qt::blue));  // added last, drawn last
    // Moving the blue picture to the front makes it drawn first. White then lies on top at the
    // centre.
    t.chart.moveToolToFront(lower);
    ASSERT_EQ(t.chart.tools().front().get(), lower);
    ASSERT_EQ(t.chart.tools().size(), 2u);
    EXPECT_EQ(QColor(t.render().pixel(centre)), QColor(Qt::white));
    // White at 50 % transparency over blue mixes to about 128 red and full blue.
    upper->transparency = 50;
    const QColor mixed(t.render().pixel(centre));
    EXPECT_NEAR(mixed.red(), 128, 2);
    EXPECT_NEAR(mixed.blue(), 255, 1);
    t.chart.moveToolToFront(nullptr);  // not a tool of the chart: nothing changes
    EXPECT_EQ(t.chart.tools().front().get(), lower);
    t.chart.moveToolToFront(lower);  // already first: nothing changes
    EXPECT_EQ(t.chart.tools().front().get(), lower);
    EXPECT_EQ(t.chart.tools().back().get(), upper);
}

TEST(ChartLayer, MarksDrawEachLabelBesideItsPoint) {
    TestChart t;
    ChartSeries* s = t.chart.addSeries(ChartSeriesType::Point);
    s->seriesLook().pointer.visible = false;
    s->seriesLook().marks.visible = true;
    // The middle point has an empty label, so it must draw no mark.
    s->addXY(2, 2, ChartColorDefault, "0.5");
    s->addXY(8, 2, ChartColorDefault, "");
    s->addXY(5, 8, ChartColorDefault, "Stn 12");
    for (ChartAxis* a : {t.chart.leftAxis(), t.chart.bottomAxis()}) {
        a->setMinMax(0, 10);
        // With the grid off, no grid line can ink the boxes tested above the points.
        a->axisLook().grid.visible = false;
    }
    t.layout();
    const QImage img = t.render();
    for (int i = 0; i < 3; ++i) {
        const QPointF p = s->pointPixel(i);
        // A box 16 by 10 pixels, starting 20 pixels above each point. Only points with a label put
        // ink there.
        const QRect above(static_cast<int>(p.x()) - 8, static_cast<int>(p.y()) - 20, 16, 10);
        EXPECT_EQ(inked(img, above), i != 1) << i;
    }
}

// Station names along the top of a chart, turned as the views turn them.
struct NameMarks {
    TestChart t;
    ChartSeries* s;
    // Each instance is 300 pixels high at the given width. The names are thinned, and the current
    // station's name is the one kept.
    NameMarks(int stations, int current, int width) : t(width, 300) {
        s = t.chart.addSeries(ChartSeriesType::Point);
        s->thinMarks = true;
        s->keptMark = current;
        SeriesMarks& m = s->seriesLook().marks;
        m.visible = true;
        m.angle = 90;
        m.arrowLength = 8;
        // Stations lie 10 apart with names ST1, ST2 and so on; the bottom axis from -10 to
        // stations * 10 shows them all.
        for (int i = 0; i < stations; ++i) s->addXY(i * 10.0, 10, ChartColorDefault, QString("ST%1").arg(i + 1));
        t.chart.bottomAxis()->setMinMax(-10, stations * 10.0);
        t.chart.leftAxis()->setMinMax(0, 12);
        t.layout();
    }
};

// No two drawn names overlap; the current is drawn, the first and the last unless the current
// is their neighbour and takes their place. Returns the indices drawn.
std::vector<int> expectNamesClear(const ChartSeries& s, int stations, int current) {
    // The places come in drawn order. Each pair is checked for overlap, which makes the check
    // quadratic in the number drawn.
    const std::vector<MarkPlace> places = s.markPlaces();
    std::vector<int> drawn;
    for (size_t a = 0; a < places.size(); ++a) {
        drawn.push_back(places[a].index);
        for (size_t b = a + 1; b < places.size(); ++b)
            EXPECT_FALSE(places[a].bounds.intersects(places[b].bounds)) << places[a].index << " " << places[b].index;
    }
    auto has = [&](int i) { return std::find(drawn.begin(), drawn.end(), i) != drawn.end(); };
    EXPECT_TRUE(has(current));
    // The first name is required only when the current station is 2 or later, and the last only
    // when the current one is at least two from the end. In those other cases the current name
    // sits next to the end and takes its place.
    if (current > 1) {
        EXPECT_TRUE(has(0));
    }
    if (current < stations - 2) {
        EXPECT_TRUE(has(stations - 1));
    }
    return drawn;
}

TEST(ChartLayer, CrowdedMarksAreThinnedEvenlyKeepingFirstLastAndCurrent) {
    struct Case {
        int stations, current, width;
        bool thinned;
    };
    const Case cases[] = {
        {200, 117, 600, true},   // a long line: a black band without thinning
        {200, 1, 800, true},     // the current station next to the first
        {200, 198, 500, true},   // and next to the last
        {6, 3, 600, false},      // names with room are all drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stations << " stations, current " << c.current);
        NameMarks n(c.stations, c.current, c.width);
        const std::vector<int> drawn = expectNamesClear(*n.s, c.stations, c.current);
        // With room for every name, nothing is dropped and the gap check is skipped.
        if (!c.thinned) {
            EXPECT_EQ(static_cast<int>(drawn.size()), c.stations);
            continue;
        }
        EXPECT_LT(static_cast<int>(drawn.size()), c.stations);
        EXPECT_GT(drawn.size(), 5u);
        // Evenly: away from the kept names the drawn ones are one step apart.
        std::vector<int> gaps;
        // The gaps leave out pairs within one station of the current name, pairs starting at index
        // 0 and the last entry. What is left must be equally spaced.
        for (size_t k = 1; k + 1 < drawn.size(); ++k)
            if (std::abs(drawn[k] - c.current) > 1 && std::abs(drawn[k - 1] - c.current) > 1 && drawn[k - 1] != 0)
                gaps.push_back(drawn[k] - drawn[k - 1]);
        ASSERT_FALSE(gaps.empty());
        for (int g : gaps) EXPECT_EQ(g, gaps.front());
    }
}

TEST(ChartLayer, ThinnedMarksFollowZoomAndResize) {
    NameMarks n(200, 50, 600);
    const size_t wide = expectNamesClear(*n.s, 200, 50).size();
    // Zoomed into a quarter of the line: the names have room and more of them are drawn.
    n.t.chart.bottomAxis()->setMinMax(-10, 500);
    n.t.layout();
    const std::vector<MarkPlace> zoomed = n.s->markPlaces();
    for (size_t a = 0; a < zoomed.size(); ++a) {
        EXPECT_LE(zoomed[a].index, 51);  // the names of the stations in view only
        for (size_t b = a + 1; b < zoomed.size(); ++b) EXPECT_FALSE(zoomed[a].bounds.intersects(zoomed[b].bounds));
    }
    EXPECT_GT(zoomed.size(), wide / 2);
    // A wider chart draws more names of the whole line.
    n.t.chart.bottomAxis()->setMinMax(-10, 2000);
    n.t.chart.resize(1400, 300);
    n.t.layout();
    EXPECT_GT(expectNamesClear(*n.s, 200, 50).size(), wide);
    // Without thinning every name is drawn.
    n.s->thinMarks = false;
    // Turning thinning off takes effect on the next markPlaces call, without a new layout.
    EXPECT_EQ(n.s->markPlaces().size(), 200u);
}

// The thinning lays out only the names it looks at: what it keeps is what the thinning of
// every name laid out keeps, names of different lengths and uneven spacing included.
TEST(ChartLayer, ThinnedMarksAreThoseOfEveryNameLaidOut) {
    struct Case {
        int stations, current, width;
    };
    const Case cases[] = {{2000, 1234, 900}, {2000, 0, 600}, {300, 299, 1200}, {40, 20, 800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stations << " stations, current " << c.current);
        NameMarks n(c.stations, c.current, c.width);
        // Stations closer together along part of the line, and names of other lengths.
        for (int i = 0; i < c.stations; ++i) {
            // The first third of the stations stay 10 apart; the rest are 3 apart. For 40
            // stations, 13 come at 0..120 and station 13 onward follow from 130 in steps of 3.
            const double x = i < c.stations / 3 ? i * 10.0 : c.stations / 3 * 10.0 + (i - c.stations / 3) * 3.0;
            n.s->setXY(i, x, 10);
            // Every seventh name is long, so the widths of the names vary.
            n.s->setLabel(i, QString(i % 7 == 0 ? "STATION%1" : "S%1").arg(i));
        }
        n.t.layout();
        // Both lists come from the same layout: every name laid out, then the thinned ones.
        n.s->thinMarks = false;
        const std::vector<MarkPlace> all = n.s->markPlaces();
        n.s->thinMarks = true;
        const std::vector<MarkPlace> thinned = n.s->markPlaces();
        std::vector<QRectF> bounds;
        std::vector<int> always;
        for (size_t k = 0; k < all.size(); ++k) {
            bounds.push_back(all[k].bounds);
            // The current station is found by its index within the full list, which is the form
            // ThinMarkPlaces takes for the names it must keep.
            if (all[k].index == c.current) always.push_back(static_cast<int>(k));
        }
        // The reference thinning over every name's bounds. The chart's own thinning must keep
        // exactly these names, in this order.
        const std::vector<int> kept = ThinMarkPlaces(bounds, always);
        ASSERT_EQ(thinned.size(), kept.size());
        for (size_t k = 0; k < kept.size(); ++k) {
            const MarkPlace& want = all[static_cast<size_t>(kept[k])];
            EXPECT_EQ(thinned[k].index, want.index);
            EXPECT_EQ(thinned[k].bounds, want.bounds);
            EXPECT_EQ(thinned[k].box, want.box);
            EXPECT_EQ(thinned[k].text, want.text);
        }
        EXPECT_LT(thinned.size(), all.size());
    }
}

// Queued replots wait for the event loop and come once, drawing the chart as it is then; a
// whole replot before them takes their place.
TEST(ChartLayer, QueuedReplotsComeOnceWithTheDataAsTheyAreThen) {
    TestChart t;
    ChartSeries* s = t.chart.addSeries(ChartSeriesType::Line);
    s->addXY(0, 0);
    s->addXY(1, 1);
    t.layout();
    int replots = 0;
    // Counts replots through the library's afterReplot signal.
    QObject::connect(&t.chart, &QCustomPlot::afterReplot, [&replots] { ++replots; });
    s->addXY(2, 5);
    // Three queued requests, with a point added between them. None is drawn before the event loop
    // runs.
    t.chart.replot(QCustomPlot::rpQueuedReplot);
    s->addXY(3, 40);
    t.chart.replot(QCustomPlot::rpQueuedReplot);
    t.chart.replot(QCustomPlot::rpQueuedReplot);
    EXPECT_EQ(replots, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(replots, 1);
    // The automatic range of that replot reaches the last point added.
    EXPECT_GE(t.chart.leftAxis()->maximum(), 40);
    EXPECT_GE(t.chart.bottomAxis()->maximum(), 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(replots, 1);
    // Asked for, then drawn at once: nothing is left for the event loop.
    s->addXY(4, 90);
    t.chart.replot(QCustomPlot::rpQueuedReplot);
    // An immediate replot after a queued request takes the request's place, so the event loop
    // finds nothing more to draw.
    t.chart.replot();
    EXPECT_EQ(replots, 2);
    EXPECT_GE(t.chart.leftAxis()->maximum(), 90);
    QCoreApplication::processEvents();
    EXPECT_EQ(replots, 2);
    // Asked for again after that: it comes.
    t.chart.replot(QCustomPlot::rpQueuedReplot);
    QCoreApplication::processEvents();
    EXPECT_EQ(replots, 3);
}

TEST(ChartLayer, PressReportsSeriesAndAxis) {
    // Scripted dialogs stand in for popups while the scope lasts, and record their kinds for the
    // check at the end.
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scope(dialogs);
    TestChart t;
    ChartSeries* a = t.chart.addSeries(ChartSeriesType::Point);
    ChartSeries* ignored = t.chart.addSeries(ChartSeriesType::Point);
    a->addXY(1, 1);
    a->addXY(3, 3);
    a->addXY(0, 0);  // keeps the other points off the axes
    ignored->addXY(2, 2);
    // The ignored series sits between a's points. Clicking on it must report no series at all.
    ignored->ignoreMouse = true;
    t.layout();
    ChartSeries* clicked = nullptr;
    int clickedPoint = -1;
    ChartAxis* axis = nullptr;
    QObject::connect(&t.chart, &Chart::clickSeries, [&](ChartSeries* s, int i, QMouseEvent*) {
        clicked = s;
        clickedPoint = i;
    });
    QObject::connect(&t.chart, &Chart::clickAxis, [&](ChartAxis* ax, QMouseEvent*) { axis = ax; });
    // A press one pixel off the point still reports the series and the point's index.
    sendMouse(t.chart, QEvent::MouseButtonPress, a->pointPixel(1) + QPointF(1, 1), Qt::LeftButton, Qt::LeftButton);
    sendMouse(t.chart, QEvent::MouseButtonRelease, a->pointPixel(1) + QPointF(1, 1), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicked, a);
    EXPECT_EQ(clickedPoint, 1);
    clicked = nullptr;
    sendMouse(t.chart, QEvent::MouseButtonPress, ignored->pointPixel(0), Qt::LeftButton, Qt::LeftButton);
    sendMouse(t.chart, QEvent::MouseButtonRelease, ignored->pointPixel(0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicked, nullptr);
    // Shift+right on a series remembers it; on the left axis line the axis is reported.
    sendMouse(t.chart, QEvent::MouseButtonPress, a->pointPixel(0), Qt::RightButton, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_TRUE(t.chart.shiftRightClick);
    EXPECT_EQ(t.chart.clickedSeries, a);
    const QRect r = t.chart.plotRect();
    // 10 pixels left of the plot, at mid height, lies on the left axis.
    const QPointF onAxis(r.left() - 10, r.center().y());
    t.chart.renderToImage(QSize(1000, 900));  // a picture at another size leaves the hit test alone
    EXPECT_EQ(t.chart.hitTest(onAxis).kind, ChartHit::Axis);
    // 12 pixels below the plot hits the bottom axis.
    EXPECT_EQ(t.chart.hitTest(QPointF(r.center().x(), r.bottom() + 12)).axis, t.chart.bottomAxis());
    sendMouse(t.chart, QEvent::MouseButtonPress, onAxis, Qt::RightButton, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(axis, t.chart.leftAxis());
    EXPECT_EQ(t.chart.clickedAxis, t.chart.leftAxis());
    EXPECT_EQ(dialogs.kinds(), QStringList({"popup", "popup"}));  // the series and the axis popup
    // Just inside the plot's top, away from the points, the hit is the background.
    EXPECT_EQ(t.chart.hitTest(QPointF(r.center().x() + 7, r.top() + 5)).kind, ChartHit::Background);
}

TEST(ChartLayer, LabelsAndTicks) {
    EXPECT_EQ(FormatAxisValue(2.0), "2");
    EXPECT_EQ(FormatAxisValue(0.125), "0.125");
    // A value this small is formatted as 0.
    EXPECT_EQ(FormatAxisValue(-0.0001), "0");
    EXPECT_EQ(FormatAxisValue(1234567.5), "1234567.5");
    TestChart t;
    ChartSeries* s = t.chart.addSeries();
    // The x data from 0.01 to 1000 span five decades, which gives six major ticks from 1e-2 to
    // 1e3.
    s->addXY(0.01, 3);
    s->addXY(1000, 97);
    ChartAxis* b = t.chart.bottomAxis();
    b->axisLook().autoLogFormat = true;
    b->setLogarithmic(true);
    EXPECT_TRUE(b->look().labelsExponent);
    EXPECT_EQ(b->look().minorTickCount, 8);
    // The left axis displays (value + 100) * -1, as the loop below recomputes for each tick.
    t.chart.leftAxis()->displayOffset = 100;
    t.chart.leftAxis()->displayFactor = -1;
    t.layout();
    QVector<double> ticks, sub;
    QVector<QString> labels;
    b->generateTicks(b->qcpAxis()->range(), ticks, &sub, &labels);
    ASSERT_EQ(ticks.size(), 6);
    EXPECT_EQ(labels.front(), QString("10") + QChar(0x207B) + QChar(0x00B2));
    EXPECT_EQ(labels.back(), QString("10") + QChar(0x00B3));
    // Ticks are natural logs. The minor ticks are 2 to 9 times each power: sub[0] is 0.02, sub[7]
    // is 0.09 and sub[8] is 0.2.
    EXPECT_NEAR(std::exp(sub[0]), 0.02, 1e-12);  // 2, 3, ... 9 times each power in the range
    EXPECT_NEAR(std::exp(sub[7]), 0.09, 1e-12);
    EXPECT_NEAR(std::exp(sub[8]), 0.2, 1e-12);
    // Linear labels fall on round values of the displayed scale (100 - value).
    ChartAxis* l = t.chart.leftAxis();
    l->generateTicks(l->qcpAxis()->range(), ticks, nullptr, &labels);
    ASSERT_FALSE(ticks.empty());
    for (int i = 0; i < ticks.size(); ++i) {
        const double shown = (ticks[i] + 100) * -1;
        EXPECT_EQ(labels[i], FormatAxisValue(shown));
        // The displayed values are round: every label is a multiple of 5.
        EXPECT_NEAR(std::fmod(std::fabs(shown), 5.0), 0.0, 1e-9) << shown;
    }
    // Switching back to linear resets the log label format: no exponents and a single minor tick.
    b->setLogarithmic(false);
    EXPECT_FALSE(b->look().labelsExponent);
    EXPECT_EQ(b->look().minorTickCount, 1);
}

// Every finite value gets a label that reads back as the value: fixed-point while a double holds
// its digits, the exponent form beyond (a fixed text of 1e308 has over 300 digits).
TEST(ChartLayer, LabelsOfHugeValuesReadBackAsTheValue) {
    struct Case {
        double value;
        const char* label;
    } cases[] = {
        {1e308, "1E308"},
        {-1e308, "-1E308"},
        {std::numeric_limits<double>::max(), "1.79769313486232E308"},
        {1e65, "1E65"},
        {1.5e20, "1.5E20"},
        {1e15, "1E15"},
        {123456789012345.5, "123456789012345.5"},
        {-123456789012.25, "-123456789012.25"},
        {-0.125, "-0.125"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatAxisValue(c.value).toStdString(), c.label) << c.value;

    // Axes from 1e300 to 1e308: linear, logarithmic without exponent labels, and logarithmic
    // to a base so near 1 that billions of its powers are in view (no power labels then, round
    // values instead).
    auto readsBack = [](const QString& label, double value) {
        std::string s = label.toStdString();
        if (s.empty() || s.find_first_not_of("0123456789.-E") != std::string::npos) return false;
        double shown = 0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), shown);
        return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::fabs(shown - value) <= 1e-9 * std::fabs(value);
    };
    // Base 0 stands for a linear axis here; the other two bases make the axis logarithmic.
    for (const double base : {0.0, 10.0, 1.0000001}) {
        const bool logarithmic = base > 0;
        TestChart t;
        ChartSeries* s = t.chart.addSeries();
        s->addXY(1e300, 1);
        s->addXY(1e308, 2);
        ChartAxis* b = t.chart.bottomAxis();
        b->setLogarithmic(logarithmic);
        if (logarithmic) b->axisLook().logarithmicBase = base;
        b->axisLook().labelsExponent = false;
        // Exponent labels are off and the minor ticks fixed, so the labels must be plain numbers
        // at any base.
        b->axisLook().minorTickCount = 2;
        t.layout();
        QVector<double> ticks, minor;
        QVector<QString> labels;
        b->generateTicks(b->qcpAxis()->range(), ticks, &minor, &labels);
        ASSERT_FALSE(ticks.empty()) << base;
        ASSERT_EQ(labels.size(), ticks.size());
        for (int i = 0; i < ticks.size(); ++i) {
            // Log ticks are natural logarithms, so exp gives the value each label must read back
            // as.
            const double value = logarithmic ? std::exp(ticks[i]) : ticks[i];
            EXPECT_TRUE(readsBack(labels[i], value)) << labels[i].toStdString() << " at " << value;
        }
        EXPECT_FALSE(t.render().isNull());
    }
}

TEST(ChartLayer, LooksApplyThroughTheTextsAndFontListWalksEveryFont) {
    TestChart t;
    ChartSeries* s = t.chart.addSeries();
    ChartSeries* s2 = t.chart.addSeries(ChartSeriesType::Point);
    // The default look is stored while the pen width is still 1. Reapplying that text undoes the
    // width of 5 set after it.
    s->StoreDefault();
    s->seriesLook().linePen.width = 5;
    ASSERT_TRUE(SeriesLookFromText(s, s->defaultLook));
    EXPECT_EQ(s->look().linePen.width, 1);
    int changes = 0;
    t.chart.bottomAxis()->onLogarithmicChange = [&](ChartAxis*) { ++changes; };
    AxisLook log = t.chart.bottomAxis()->look();
    log.logarithmic = true;
    log.autoLogFormat = true;
    // Applying an axis look from its text switches the axis to logarithmic. That fires
    // onLogarithmicChange once, and with autoLogFormat it turns on exponent labels.
    AxisFromText(*t.chart.bottomAxis(), AxisToText(log), false);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(t.chart.bottomAxis()->look().labelsExponent);
    const auto fonts = t.chart.fontList();
    // The fonts are counted as 4 label fonts and 4 title fonts of the axes, then the chart title
    // and the legend, then one mark font per series. That puts s2's mark font at index 11.
    ASSERT_EQ(fonts.size(), 4u + 4u + 2u + 2u);
    EXPECT_EQ(fonts[0], &t.chart.leftAxis()->axisLook().labelsFont);
    EXPECT_EQ(fonts[1], &t.chart.topAxis()->axisLook().labelsFont);
    EXPECT_EQ(fonts[7], &t.chart.rightAxis()->axisLook().titleFont);
    EXPECT_EQ(fonts[8], &t.chart.title()->font);
    EXPECT_EQ(fonts[9], &t.chart.chartLegend()->font);
    EXPECT_EQ(fonts[11], &s2->seriesLook().marks.font);
    ChartFont extra;
    // An extra font is appended after all of the chart's own fonts.
    t.chart.addExtraFont(&extra);
    EXPECT_EQ(t.chart.fontList().back(), &extra);
}

TEST(ChartLayer, RenderingAtAnySizeAndOntoAPainter) {
    TestChart t;
    ChartSeries* s = redLine(t.chart);
    s->addXY(0, 0);
    s->addXY(1, 1);
    t.layout();
    const QRect widgetPlot = t.chart.plotRect();
    const QImage big = t.chart.renderToImage(QSize(1200, 800));
    EXPECT_EQ(big.size(), QSize(1200, 800));
    // Rendering at another size leaves the widget's own layout untouched.
    EXPECT_EQ(t.chart.plotRect(), widgetPlot);  // the widget keeps its layout
    // The line is drawn smooth: count the pixels where red dominates.
    int red = 0;
    // Samples every third pixel and counts those where red clearly dominates. More than 100 such
    // samples show the line was drawn across the picture.
    for (int x = 0; x < 1200; x += 3)
        for (int y = 0; y < 800; y += 3) {
            const QRgb c = big.pixel(x, y);
            red += qRed(c) > 200 && qGreen(c) + 50 < qRed(c) && qBlue(c) + 50 < qRed(c);
        }
    EXPECT_GT(red, 100);
    QImage page(800, 800, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    // renderTo draws only into the given rectangle of the painter's page; the area outside it
    // stays white.
    t.chart.renderTo(p, QRect(100, 100, 300, 200));
    p.end();
    EXPECT_TRUE(inked(page, QRect(100, 100, 300, 200)));
    EXPECT_FALSE(inked(page, QRect(450, 450, 300, 300)));
}

// A chart printed sharper keeps its look: the same layout, every length times the ratio.
TEST(ChartLayer, RenderingWithMorePixelsKeepsTheLayout) {
    TestChart t;
    ChartSeries* s = redLine(t.chart);
    s->addXY(0, 0);
    s->addXY(1, 1);
    t.layout();
    const QImage one = t.chart.renderToImage(QSize(300, 200));
    // A pixel ratio of 3 gives a 900x600 image that reports a device pixel ratio of 3.
    const QImage three = t.chart.renderToImage(QSize(300, 200), 3);
    ASSERT_EQ(three.size(), QSize(900, 600));
    EXPECT_EQ(three.devicePixelRatio(), 3);
    // Inked where the plain picture is inked, at three times the place; and a red line three
    // pixels wide where the plain one has one.
    int matched = 0, inkedOne = 0;
    for (int y = 2; y < 198; y += 4)
        for (int x = 2; x < 298; x += 4) {
            if (isWhite(one.pixel(x, y))) continue;
            ++inkedOne;
            // Each inked sample of the plain picture must have ink in a 9x9 window around the same
            // place at three times the scale. At least 90 % of the samples have to match.
            matched += inked(three, QRect(3 * x - 3, 3 * y - 3, 9, 9));
        }
    EXPECT_GT(inkedOne, 0);
    EXPECT_GE(matched * 10, inkedOne * 9);
    int redOne = 0, redThree = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) redOne += isReddish(one.pixel(x, y));
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 900; ++x) redThree += isReddish(three.pixel(x, y));
    // A line three times as long and three times as wide would have nine times the red pixels;
    // more than six leaves room for smoothing.
    EXPECT_GT(redThree, 6 * redOne);
}

TEST(ChartLayer, LookMapping) {
    EXPECT_EQ(ChartColorToQColor(RgbColor(10, 20, 30)), QColor(10, 20, 30));
    EXPECT_EQ(ChartColorToQColor(ChartColorNone).alpha(), 0);
    EXPECT_EQ(ChartColorToQColor(ChartColorDefault, Qt::green), QColor(Qt::green));
    EXPECT_EQ(ChartColorToQColor(SystemColor(15)), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(ChartPenToQPen(ChartPen{0, false, esRound, false, psSolid, pmCopy, 1}).style(), Qt::NoPen);
    EXPECT_EQ(ChartPenToQPen(ChartPen{0, false, esFlat, true, psDashDot, pmCopy, 3}).style(), Qt::DashDotLine);
    EXPECT_EQ(ChartPenToQPen(ChartPen{0, false, esFlat, true, psDashDot, pmCopy, 3}).capStyle(), Qt::FlatCap);
    EXPECT_EQ(ChartBrushToQBrush(ChartBrush{0, bsDiagCross}).style(), Qt::DiagCrossPattern);
    EXPECT_EQ(ChartBrushToQBrush(ChartBrush{0, bsClear}).style(), Qt::NoBrush);
    ChartFont f;
    f.name = "symbol";
    f.bold = true;
    f.setSize(12);
    // Converting for the symbol font replaces the text in place, and the font keeps its bold
    // weight and point size.
    QString text = "r";
    const QFont q = ChartFontFor(f, text);
    EXPECT_EQ(text, QString(QChar(0x03C1)));
    EXPECT_TRUE(q.bold());
    EXPECT_EQ(q.pointSize(), 12);
    // Every pointer style from psRectangle to psRightTriangle gives a polygon, except psNothing.
    for (int style = psRectangle; style <= psRightTriangle; ++style)
        EXPECT_EQ(PointerPolygon(style, QPointF(10, 10), 3, 3).isEmpty(), style == psNothing) << style;
}

TEST(ChartLayer, SampleWithHtmlTitlesAndLogAxesSavedAsPng) {
    TestChart t(700, 500);
    t.chart.setChartMargins(40, 10, 20, 30);
    t.chart.title()->lines = {"Station 12", "<font name=symbol>r</font><font name=arial size=-2>a</font>, Ohm m"};
    ChartSeries* obs = t.chart.addSeries(ChartSeriesType::Line);
    ChartSeries* calc = t.chart.addSeries(ChartSeriesType::Line);
    obs->setTitle("<font name=symbol>r</font><font name=arial size=-2>a</font> observed");
    calc->setTitle("calculated");
    obs->seriesLook().pointer.visible = true;
    obs->seriesLook().pointer.style = psCircle;
    obs->showErrorBars = true;
    obs->seriesLook().marks.visible = true;
    for (int i = 0; i < 20; ++i) {
        // Six points per decade, starting at 1.5.
        const double ab2 = 1.5 * std::pow(10.0, i / 6.0);
        const double rho = 100 / (1 + std::pow(ab2 / 30, 2)) + 10;
        obs->addXY(ab2, rho * (1 + 0.05 * std::sin(i)), ChartColorDefault, i % 5 == 0 ? QString::number(i) : "");
        // addXY grows the error lists along with the points, so the last entries belong to the
        // point just added.
        obs->errorLow.values.back() = rho * 0.9;
        obs->errorHigh.values.back() = rho * 1.1;
        calc->addXY(ab2, rho);
    }
    // A none colour on point 10 splits the observed line.
    obs->setPointColor(10, ChartColorNone);
    for (ChartAxis* a : {t.chart.bottomAxis(), t.chart.leftAxis()}) {
        a->axisLook().autoLogFormat = true;
        a->setLogarithmic(true);
    }
    t.chart.leftAxis()->cornerTitle = true;
    t.chart.leftAxis()->cornerTitlePos = 1;
    t.chart.leftAxis()->setTitle("<font name=symbol>r<font name=arial size=-2>a");
    t.chart.bottomAxis()->setTitle("AB<font size=-2>2</font>, m");
    t.chart.rightAxis()->setTitle("<font name=symbol>h</font><font size=-2>a</font>, %");
    // This series uses the bottom and right axes, so the right axis title is drawn too.
    ChartSeries* eta = t.chart.addSeries(ChartSeriesType::Line, t.chart.bottomAxis(), t.chart.rightAxis());
    eta->setTitle("<font name=symbol>h</font><font size=-2>a</font>");
    for (int i = 0; i < 20; ++i) eta->addXY(1.5 * std::pow(10.0, i / 6.0), 2 + std::sin(i / 3.0));
    t.chart.chartLegend()->checkBoxes = true;
    auto* cursor = new CursorTool;
    cursor->circleMode = true;
    cursor->position = QPointF(300, 250);
    t.chart.addTool(cursor);
    t.layout();
    // The sample picture is written to the current working directory.
    const QString file = QDir::current().filePath("chart_sample.png");
    EXPECT_TRUE(t.chart.renderToImage(QSize(700, 500)).save(file));
}

TEST(ChartLayer, AxisTitlesWithTagsOrInTheSymbolFont) {
    TestChart t;
    ChartSeries* s = t.chart.addSeries();
    s->addXY(0, 0);
    s->addXY(1, 1);
    t.chart.bottomAxis()->setTitle("AB<font size=-2>2</font>, m");
    t.chart.leftAxis()->setTitle("r");
    // A plain title in the Symbol font is converted, so the library's axis gets the converted text
    // as its label.
    t.chart.leftAxis()->axisLook().titleFont.name = "Symbol";
    t.layout();
    // A plain title in the Symbol font is drawn as the Greek letter.
    EXPECT_EQ(t.chart.leftAxis()->qcpAxis()->label(), QString(QChar(0x03C1)));
    // A tagged title keeps the room of its plain text, drawn by the chart as HTML-like text; the
    // axis draws no copy of its own (not even an invisible one, which a vector picture keeps).
    EXPECT_TRUE(t.chart.bottomAxis()->htmlTitle());
    EXPECT_TRUE(t.chart.bottomAxis()->qcpAxis()->label().isEmpty());
    {
        TestChart plain;
        ChartSeries* ps = plain.chart.addSeries();
        ps->addXY(0, 0);
        ps->addXY(1, 1);
        plain.chart.bottomAxis()->setTitle("AB2, m");
        plain.layout();
        EXPECT_EQ(plain.chart.bottomAxis()->qcpAxis()->label(), "AB2, m");
        // The tagged title takes the same bottom margin as the same text without tags.
        EXPECT_EQ(t.chart.axisRect()->margins().bottom(), plain.chart.axisRect()->margins().bottom());
    }
    const QImage img = t.render();
    const QRect outer = t.chart.axisRect()->outerRect();
    const QRect p = t.chart.plotRect();
    // A 60 by 14 strip at the bottom of the outer rectangle, below the plot's centre, must hold
    // the chart-drawn title.
    EXPECT_TRUE(inked(img, QRect(p.center().x() - 30, outer.bottom() - 14, 60, 14)));
    t.chart.bottomAxis()->setTitle(QString());
    t.layout();
    EXPECT_FALSE(t.chart.bottomAxis()->htmlTitle());
    // Once the title is cleared, the bottom 6 rows under the plot's centre stay blank.
    EXPECT_FALSE(inked(t.render(), QRect(p.center().x() - 30, outer.bottom() - 6, 60, 6)));
}

TEST(ChartLayer, RemovingASeriesClearsReferencesToIt) {
    TestChart t;
    ChartSeries* a = t.chart.addSeries();
    ChartSeries* b = t.chart.addSeries();
    b->linkedSeries = a;
    auto* tool = new ImageTool;
    tool->series = a;
    t.chart.addTool(tool);
    // Removing a series also clears b's link to it and the image tool's reference.
    t.chart.removeSeries(a);
    EXPECT_EQ(t.chart.seriesCount(), 1);
    EXPECT_EQ(b->linkedSeries, nullptr);
    EXPECT_EQ(tool->series, nullptr);
    t.layout();  // draws without the series
    // A tool with no series gets a null plot rectangle after layout.
    EXPECT_TRUE(tool->plotRect().isNull());
}

}  // namespace
}  // namespace quor
