// Lin-log axes, automatic ranges and equal scales on a laid-out chart.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSize>

#include <cmath>

#include "ui/chart/chart.h"

namespace quor {
namespace {

// Fixture whose data run from -5 to 2000. The negative end has no place on a plain log axis, so
// the bottom axis must take its lin-log form. The replot in the constructor means every test
// starts from limits that are already taken.
struct LinLogChart {
    Chart chart;
    ChartSeries* series;
    LinLogChart() {
        chart.resize(600, 400);
        series = chart.addSeries();
        series->addXY(-5, 1);
        series->addXY(2000, 10);
        ChartAxis* b = chart.bottomAxis();
        // With autoLogFormat on, switching to logarithmic also sets the log label format; the
        // first test sees this as 8 minor ticks.
        b->axisLook().autoLogFormat = true;
        b->setLogarithmic(true);
        chart.replot();
    }
};

TEST(ChartLinLog, DataReachingZeroMakeALinLogAxis) {
    LinLogChart t;
    ChartAxis* b = t.chart.bottomAxis();
    // The unrounded limits are the data's own ends, and the zone width for -5..2000 is 1/9.
    EXPECT_TRUE(b->linLogActive);
    EXPECT_EQ(b->minimum(), -5);
    EXPECT_EQ(b->maximum(), 2000);
    EXPECT_DOUBLE_EQ(b->linLogZone, 1.0 / 9);
    EXPECT_EQ(b->look().minorTickCount, 8);
    // Rounding takes each end out to a power of ten: -5 goes to -10 and 2000 to 10000. The zone
    // grows with it to 10/9, and lastMinimum records the limit taken by this layout.
    b->setRoundedLimits(true);
    t.chart.replot();
    EXPECT_EQ(b->minimum(), -10);
    EXPECT_EQ(b->maximum(), 10000);
    EXPECT_DOUBLE_EQ(b->linLogZone, 10.0 / 9);
    EXPECT_EQ(b->lastMinimum, -10);
    // Labels at 0 and the powers of ten.
    QVector<double> ticks;
    QVector<QString> labels;
    // Ticks come back in transformed coordinates, and inverse maps them to data values. The six
    // ticks are -10, then 0, then each decade from 10 to 10000.
    b->generateTicks(b->qcpAxis()->range(), ticks, nullptr, &labels);
    ASSERT_EQ(ticks.size(), 6);
    const double want[] = {-10, 0, 10, 100, 1000, 10000};
    // The tolerance is relative because the values span five decades. For want[1] == 0 it is zero,
    // so the zero tick must map back exactly.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(b->inverse(ticks[i]), want[i], 1e-9 * std::fabs(want[i])) << i;
    EXPECT_EQ(labels[1], "0");
    // Pixels where the transform puts them.
    const QRect r = t.chart.plotRect();
    const double c = b->linLogZone;
    // t0 and t1 are the transformed ends. The expected pixel interpolates linearly between them
    // across the plot width, so -10 lands on r.left() and 10000 on its right end.
    const double t0 = LinLogForward(c, -10), t1 = LinLogForward(c, 10000);
    for (double v : {-10.0, -1.0, 0.0, 10.0, 1000.0, 10000.0}) {
        const double px = r.left() + (LinLogForward(c, v) - t0) * r.width() / (t1 - t0);
        EXPECT_NEAR(b->valueToPixel(v), px, 1.0) << v;
        // The round trip allows a relative 1e-9 with a floor of 1, so that 0 and -1 are not held
        // to an absolute error of zero.
        EXPECT_NEAR(b->pixelToValue(b->valueToPixel(v)), v, 1e-9 * std::max(1.0, std::fabs(v))) << v;
    }
    // Positive data only: a plain log axis again.
    t.series->clear();
    t.series->addXY(20, 1);
    t.series->addXY(80, 2);
    t.chart.replot();
    EXPECT_FALSE(b->linLogActive);
    EXPECT_EQ(b->minimum(), 10);
    EXPECT_EQ(b->maximum(), 100);
}

// Rounded limits over values at the ends of the doubles: the largest and the smallest powers of
// ten that are numbers, so the curve stays drawn and the labels run up to them.
TEST(ChartLinLog, RoundedLimitsAtTheEndsOfTheDoublesKeepTheCurve) {
    // Each case gives the data ends, the rounded limits expected and whether the axis must go
    // lin-log. Only the case with both signs needs it.
    const struct {
        const char* name;
        double lo, hi;
        double wantMin, wantMax;
        bool linLog;
    } cases[] = {
        {"up to the largest double", 10, 1.7e308, 10, 1e308, false},
        {"down to the smallest double", 4.9e-324, 100, 1e-323, 100, false},
        {"both signs", -1.7e308, 1.7e308, -1e308, 1e308, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh chart for each case, so no limit or zone from an earlier case carries over.
        Chart chart;
        chart.resize(600, 400);
        ChartSeries* s = chart.addSeries();
        s->addXY(c.lo, 1);
        s->addXY(c.hi, 2);
        ChartAxis* b = chart.bottomAxis();
        b->axisLook().autoLogFormat = true;
        b->setLogarithmic(true);
        b->setRoundedLimits(true);
        chart.replot();
        EXPECT_EQ(b->minimum(), c.wantMin);
        EXPECT_EQ(b->maximum(), c.wantMax);
        EXPECT_EQ(b->linLogActive, c.linLog);
        // The axis spans its limits, and its labels run out towards them (every few decades over
        // hundreds of them).
        const QCPRange range = b->qcpAxis()->range();
        // The axis range is held transformed; inverse maps it back, within a relative 1e-6.
        EXPECT_NEAR(b->inverse(range.lower), c.wantMin, 1e-6 * std::fabs(c.wantMin));
        EXPECT_NEAR(b->inverse(range.upper), c.wantMax, 1e-6 * std::fabs(c.wantMax));
        QVector<double> ticks;
        QVector<QString> labels;
        b->generateTicks(range, ticks, nullptr, &labels);
        ASSERT_GE(ticks.size(), 2);
        // Decades are taken of the magnitude, so the same measure serves the negative end in the
        // case with both signs.
        const auto decade = [](double v) { return std::log10(std::fabs(v)); };
        EXPECT_LT(std::fabs(decade(b->inverse(ticks.front())) - decade(c.wantMin)), 60) << labels.front().toStdString();
        EXPECT_LT(std::fabs(decade(b->inverse(ticks.back())) - decade(c.wantMax)), 60) << labels.back().toStdString();
        // The points within the limits are on the plot.
        const QRect r = chart.plotRect();
        // Each limit falls on its plot edge within 2 pixels, which shows the curve's ends are
        // mapped and not pushed out to infinity.
        for (double v : {c.wantMin, c.wantMax}) {
            const double px = b->valueToPixel(v);
            EXPECT_NEAR(px, v == c.wantMin ? r.left() : r.right(), 2) << v;
        }
    }
}

TEST(ChartLinLog, PanningShiftsBothLimitsByTheSameTransformedDistance) {
    LinLogChart t;
    ChartAxis* b = t.chart.bottomAxis();
    // The zone width is read before the pan, because the shifts below are measured in the
    // transform it defines.
    const double c = b->linLogZone;
    const double lo = b->minimum(), hi = b->maximum();
    // A drag of 60 pixels to the left moves the range up, so both transformed differences come out
    // positive.
    t.chart.panBy(QPointF(-60, 0));
    ASSERT_TRUE(t.chart.zoomed());
    EXPECT_TRUE(b->linLogActive);
    const double d0 = LinLogForward(c, b->minimum()) - LinLogForward(c, lo);
    const double d1 = LinLogForward(c, b->maximum()) - LinLogForward(c, hi);
    // d0 > 0.1 shows the pan really moved the range. The near-equality of d0 and d1 shows the
    // shift was made in transformed space, not in data values.
    EXPECT_GT(d0, 0.1);
    EXPECT_NEAR(d0, d1, 1e-9);
    // The zoomed limits hold through a drawing.
    const double zlo = b->minimum();
    t.chart.replot();
    EXPECT_EQ(b->minimum(), zlo);
}

TEST(ChartLinLog, HoldRangeAndRangeWouldChange) {
    LinLogChart t;
    ChartAxis* b = t.chart.bottomAxis();
    // Straight after the fixture's replot, nothing differs from what the next layout would take.
    EXPECT_FALSE(b->RangeWouldChange());
    b->setUseStoredLimits(true);
    b->axisLook().storedMinimum = 1;
    b->axisLook().storedMaximum = 50;
    // The stored limits 1..50 are set but held back. RangeWouldChange stays false, and a replot
    // keeps the data limit 2000.
    b->holdRange = true;
    EXPECT_FALSE(b->RangeWouldChange());
    t.chart.replot();
    EXPECT_EQ(b->maximum(), 2000);
    b->holdRange = false;
    // Releasing the hold makes the pending change visible. No layout has run yet, so the maximum
    // is still 2000.
    EXPECT_TRUE(b->RangeWouldChange());
    EXPECT_EQ(b->maximum(), 2000);
    int fired = 0;
    b->onLogarithmicChange = [&](ChartAxis*) { ++fired; };
    // LinLogOptionsChanged fires onLogarithmicChange once and applies the stored limits. Both
    // limits are positive, so the lin-log form goes.
    b->LinLogOptionsChanged();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(b->minimum(), 1);
    EXPECT_EQ(b->maximum(), 50);
    EXPECT_FALSE(b->linLogActive);
}

TEST(ChartLinLog, EqualScalesOnTwoLogAxes) {
    Chart chart;
    chart.resize(600, 400);
    ChartSeries* s = chart.addSeries();
    // Data of 1..100 across and 1..1e4 upward. The axes cannot both fit their data at one scale,
    // so equal scale must widen one of them.
    s->addXY(1, 1);
    s->addXY(100, 1e4);
    for (ChartAxis* a : {chart.bottomAxis(), chart.leftAxis()}) {
        a->setLogarithmic(true);
        a->equalScale = true;
    }
    chart.replot();
    const QRect r = chart.plotRect();
    // Natural-log units per pixel on each axis. Equal scale makes the two match within 1e-9.
    const double sb = (std::log(chart.bottomAxis()->maximum()) - std::log(chart.bottomAxis()->minimum())) / r.width();
    const double sl = (std::log(chart.leftAxis()->maximum()) - std::log(chart.leftAxis()->minimum())) / r.height();
    EXPECT_NEAR(sb, sl, 1e-9);
    // A decade has the same length in pixels on both axes.
    ChartAxis* b = chart.bottomAxis();
    ChartAxis* l = chart.leftAxis();
    // The same check in pixels: the decade 1..10 is equally long on both axes, within a pixel.
    EXPECT_NEAR(std::fabs(b->valueToPixel(10) - b->valueToPixel(1)), std::fabs(l->valueToPixel(10) - l->valueToPixel(1)), 1.0);
}

// A picture at another shape lays the equal-scale axes out for itself: the chart's own limits and
// label steps are the same afterwards, however often it is drawn.
TEST(ChartLinLog, APictureAtAnotherShapeLeavesTheEqualScaleFrame) {
    struct Case {
        const char* name;
        bool logarithmic;
        double bottom[2], left[2];
        QSize window;
    };
    const Case cases[] = {
        {"linear, wide window", false, {0, 270}, {-10, 210}, QSize(700, 400)},
        {"linear, tall window", false, {0, 270}, {-10, 210}, QSize(400, 700)},
        {"logarithmic", true, {1, 1000}, {0.1, 100}, QSize(700, 400)},
    };
    // Both page shapes differ from every window shape, so each picture needs an equal-scale layout
    // of its own.
    const QSize pages[] = {QSize(500, 900), QSize(1200, 500)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chart chart;
        chart.resize(c.window);
        ChartSeries* s = chart.addSeries();
        s->addXY(c.bottom[0], c.left[0]);
        s->addXY(c.bottom[1], c.left[1]);
        ChartAxis* b = chart.bottomAxis();
        ChartAxis* l = chart.leftAxis();
        for (ChartAxis* a : {b, l}) {
            if (c.logarithmic) a->setLogarithmic(true);
            a->equalScale = true;
        }
        // Limits are set by hand; equal scale may still stretch one axis beyond them, as the
        // assertion below requires.
        b->setMinMax(c.bottom[0], c.bottom[1]);
        l->setMinMax(c.left[0], c.left[1]);
        // The margins follow the widened labels in a second drawing.
        chart.replot();
        chart.replot();
        // Snapshot of both axes' limits and label steps after the settled layout; each later
        // picture is compared against it exactly.
        const double frame[6] = {b->minimum(), b->maximum(), l->minimum(),
                                 l->maximum(), b->look().increment, l->look().increment};
        // The window's shape stretches one of the axes.
        ASSERT_TRUE(frame[0] < c.bottom[0] || frame[2] < c.left[0]);
        for (const QSize& page : pages) {
            SCOPED_TRACE(page.width());
            // The chart is drawn into an image at the other shape, then replotted at its own size.
            // Any limit or step the picture left behind would show up as a difference.
            EXPECT_FALSE(chart.renderToImage(page).isNull());
            chart.replot();
            const double after[6] = {b->minimum(), b->maximum(), l->minimum(),
                                     l->maximum(), b->look().increment, l->look().increment};
            for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(after[i], frame[i]) << i;
        }
    }
}

TEST(ChartLinLog, AnEmptyLogAxisShowsADecadeWithPositiveLabels) {
    struct Case {
        const char* name;
        bool emptySeries;
        double storedMin, storedMax;  // 0, 0: none
        bool manualAroundZero;        // limits -10 .. 10 set by hand
        double wantMin, wantMax;
    };
    const Case cases[] = {
        {"no series", false, 0, 0, false, 1, 10},
        {"a series without points", true, 0, 0, false, 1, 10},
        {"stored limits", true, 0.1, 1000, false, 0.1, 1000},
        {"limits around zero", false, 0, 0, true, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chart chart;
        chart.resize(600, 400);
        // The "no series" case adds nothing at all, while this one adds a series with no points;
        // both must fall back to the decade 1..10.
        if (c.emptySeries) chart.addSeries();
        for (ChartAxis* a : {chart.leftAxis(), chart.bottomAxis()}) {
            a->axisLook().autoLogFormat = true;
            a->setLogarithmic(true);
            // Stored limits apply only where the case gives a positive maximum; 0, 0 leaves them
            // unset.
            if (c.storedMax > 0) {
                a->axisLook().storedMinimum = c.storedMin;
                a->axisLook().storedMaximum = c.storedMax;
                a->setUseStoredLimits(true);
            }
            // Hand-set limits of -10..10 have no place on a log axis, and the case expects the
            // default decade in their stead.
            if (c.manualAroundZero) a->setMinMax(-10, 10);
        }
        chart.replot();
        for (ChartAxis* a : {chart.leftAxis(), chart.bottomAxis()}) {
            EXPECT_FALSE(a->linLogActive);
            EXPECT_DOUBLE_EQ(a->minimum(), c.wantMin);
            EXPECT_DOUBLE_EQ(a->maximum(), c.wantMax);
            QVector<double> ticks;
            QVector<QString> labels;
            a->generateTicks(a->qcpAxis()->range(), ticks, nullptr, &labels);
            ASSERT_FALSE(ticks.isEmpty());
            for (int i = 0; i < ticks.size(); ++i) {
                // Every tick maps back to a positive value. No label is "0", and none starts with
                // either minus character tested.
                EXPECT_GT(a->inverse(ticks[i]), 0) << i;
                EXPECT_FALSE(labels[i] == "0" || labels[i].startsWith('-') || labels[i].startsWith(QChar(0x2212)))
                    << labels[i].toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace quor
