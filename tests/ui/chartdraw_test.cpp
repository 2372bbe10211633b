// Every look field the chart layer holds shows in the drawing; smooth lines and markers; the
// area, bar, error-bar and high-low series; pen modes; axis end offsets; many pointers drawn in
// columns give the pixels of drawing them one by one.
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/numerics/parallel.h"
#include "ui/chart/chart.h"
#include "ui/chart/lookmap.h"

namespace quor {
namespace {

// Builds the common test chart: a 400 by 300 chart with 10-pixel margins on each side and the
// legend hidden, holding one red series of the given type. The five points at x 1 to 5 have y 2,
// 5, 3, 8 and 6 and are labelled p0 to p4. Circle pointers, marks and both axis titles are all
// turned on, so that a change to any of their look fields has something on screen to alter.
struct DrawChart {
    Chart chart;
    ChartSeries* s;
    DrawChart(ChartSeriesType type = ChartSeriesType::Line) {
        chart.resize(400, 300);
        chart.setChartMargins(10, 10, 10, 10);
        chart.chartLegend()->visible = false;
        s = chart.addSeries(type);
        s->setColor(Qt::red);
        const double ys[] = {2, 5, 3, 8, 6};
        for (int i = 0; i < 5; ++i) s->addXY(i + 1, ys[i], ChartColorDefault, QStringLiteral("p%1").arg(i));
        s->seriesLook().pointer.visible = true;
        s->seriesLook().pointer.style = psCircle;
        s->seriesLook().marks.visible = true;
        chart.leftAxis()->setTitle("Left");
        chart.bottomAxis()->setTitle("Bottom");
    }
    // Renders at the chart's own size, so two fixtures always give images of the same size and can
    // be compared pixel by pixel.
    QImage render() { return chart.renderToImage(chart.size()); }
};

// Counts the pixels whose ARGB values are not exactly equal. When the sizes differ it returns the
// pixel count of the first image; a 400 by 300 image against any other size gives 120000, so a
// size mismatch always reads as a large difference.
int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// Compares red, green and blue separately, each within tol, and ignores alpha. For example, the
// pixel (230, 30, 30) is near Qt::red at tol 40, because its channel differences are 25, 30 and
// 30.
bool nearColor(QRgb c, QColor want, int tol = 40) {
    return std::abs(qRed(c) - want.red()) <= tol && std::abs(qGreen(c) - want.green()) <= tol &&
           std::abs(qBlue(c) - want.blue()) <= tol;
}

int countNear(const QImage& img, QRect r, QColor want, int tol = 40) {
    // Clips the rectangle to the image first, so callers may pass rectangles that run past an
    // edge, such as ones starting at row 0 or 200 pixels tall.
    r = r.intersected(img.rect());
    int n = 0;
    // QRect right() and bottom() are inclusive, hence the <= bounds.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += nearColor(img.pixel(x, y), want, tol);
    return n;
}

TEST(ChartDrawing, EveryLookFieldChangesThePicture) {
    using Change = std::function<void(Chart&, ChartSeries&)>;
    struct Case {
        const char* name;
        Change change;
    };
    // These return references, so the cases below edit the axis look in place rather than a copy.
    auto left = [](Chart& c) -> AxisLook& { return c.leftAxis()->axisLook(); };
    auto bottom = [](Chart& c) -> AxisLook& { return c.bottomAxis()->axisLook(); };
    // Each case changes one look field away from the fixture's state. A case sets several fields
    // only where one field alone would not show, such as an end style on a thin line.
    const Case cases[] = {
        {"axis pen", [&](Chart& c, ChartSeries&) { left(c).axisPen.width = 5; }},
        {"axis pen colour", [&](Chart& c, ChartSeries&) { left(c).axisPen.color = RgbColor(0, 200, 0); }},
        {"grid", [&](Chart& c, ChartSeries&) { left(c).grid.visible = false; }},
        {"grid style", [&](Chart& c, ChartSeries&) { left(c).grid.style = psSolid; }},
        {"minor grid", [&](Chart& c, ChartSeries&) { bottom(c).minorGrid.visible = true; }},
        {"inverted", [&](Chart& c, ChartSeries&) { left(c).inverted = true; }},
        {"labels", [&](Chart& c, ChartSeries&) { left(c).labels = false; }},
        {"label style none", [&](Chart& c, ChartSeries&) { left(c).labelStyle = talNone; }},
        {"labels opposite", [&](Chart& c, ChartSeries&) { left(c).labelsAlign = alOpposite; }},
        {"labels angle", [&](Chart& c, ChartSeries&) { bottom(c).labelsAngle = 90; }},
        {"labels font", [&](Chart& c, ChartSeries&) { left(c).labelsFont.setSize(14); }},
        {"labels colour", [&](Chart& c, ChartSeries&) { left(c).labelsFont.color = RgbColor(0, 0, 255); }},
        {"labels separation", [&](Chart& c, ChartSeries&) { left(c).labelsSeparation = 300; }},
        {"logarithmic", [&](Chart& c, ChartSeries&) { c.leftAxis()->setLogarithmic(true); }},
        {"minimum offset", [&](Chart& c, ChartSeries&) { bottom(c).minimumOffset = 20; }},
        {"maximum offset", [&](Chart& c, ChartSeries&) { bottom(c).maximumOffset = 20; }},
        {"minor tick count", [&](Chart& c, ChartSeries&) { bottom(c).minorTickCount = 0; }},
        {"minor tick length", [&](Chart& c, ChartSeries&) { bottom(c).minorTickLength = 8; }},
        {"minor ticks", [&](Chart& c, ChartSeries&) { bottom(c).minorTicks.visible = false; }},
        {"tick length", [&](Chart& c, ChartSeries&) { left(c).tickLength = 12; }},
        {"inner ticks", [&](Chart& c, ChartSeries&) { left(c).tickInnerLength = 8; }},
        {"ticks", [&](Chart& c, ChartSeries&) { left(c).ticks.visible = false; }},
        {"start position", [&](Chart& c, ChartSeries&) { bottom(c).startPosition = 50; }},
        {"end position", [&](Chart& c, ChartSeries&) { bottom(c).endPosition = 50; }},
        {"position", [&](Chart& c, ChartSeries&) { left(c).positionPercent = 30; }},
        {"position in pixels", [&](Chart& c, ChartSeries&) {
             // The same percent field read as pixels must still move the axis.
             left(c).positionUnits = muPixels;
             left(c).positionPercent = 40;
         }},
        {"increment", [&](Chart& c, ChartSeries&) { left(c).increment = 4; }},
        {"limits", [&](Chart& c, ChartSeries&) { c.leftAxis()->setMinMax(-10, 20); }},
        {"title visible", [&](Chart& c, ChartSeries&) { left(c).titleVisible = false; }},
        {"title font", [&](Chart& c, ChartSeries&) { left(c).titleFont.setSize(16); }},
        {"axis visible", [&](Chart& c, ChartSeries&) { left(c).visible = false; }},
        {"series colour", [&](Chart&, ChartSeries& s) { s.seriesLook().seriesColor = RgbColor(0, 0, 255); }},
        {"colour each point", [&](Chart&, ChartSeries& s) { s.seriesLook().colorEachPoint = true; }},
        {"line width", [&](Chart&, ChartSeries& s) { s.seriesLook().linePen.width = 4; }},
        {"line style", [&](Chart&, ChartSeries& s) { s.seriesLook().linePen.style = psDash; }},
        {"line visible", [&](Chart&, ChartSeries& s) { s.seriesLook().linePen.visible = false; }},
        {"line pen mode", [&](Chart&, ChartSeries& s) { s.seriesLook().linePen.mode = pmXor; }},
        {"line end style", [&](Chart&, ChartSeries& s) {
             // The line is widened to 9 so that flat line ends differ visibly from the fixture's
             // line ends.
             s.seriesLook().linePen.width = 9;
             s.seriesLook().linePen.endStyle = esFlat;
         }},
        {"pointer style", [&](Chart&, ChartSeries& s) { s.seriesLook().pointer.style = psTriangle; }},
        {"pointer size", [&](Chart&, ChartSeries& s) { s.seriesLook().pointer.horizSize = 9; }},
        {"pointer height", [&](Chart&, ChartSeries& s) { s.seriesLook().pointer.vertSize = 9; }},
        {"pointer fill", [&](Chart&, ChartSeries& s) { s.seriesLook().pointer.brush.color = RgbColor(0, 255, 0); }},
        {"pointer brush style", [&](Chart&, ChartSeries& s) { s.seriesLook().pointer.brush.style = bsClear; }},
        {"pointer border", [&](Chart&, ChartSeries& s) { s.seriesLook().pointer.pen.color = RgbColor(0, 0, 255); }},
        {"pointer gradient", [&](Chart&, ChartSeries& s) {
             // Markers are enlarged to 10 so that the gradient has enough area to differ from the
             // plain fill.
             s.seriesLook().pointer.horizSize = s.seriesLook().pointer.vertSize = 10;
             s.seriesLook().pointer.gradient.visible = true;
             s.seriesLook().pointer.gradient.startColor = RgbColor(0, 0, 255);
         }},
        {"pointer visible", [&](Chart&, ChartSeries& s) { s.seriesLook().pointer.visible = false; }},
        {"marks visible", [&](Chart&, ChartSeries& s) { s.seriesLook().marks.visible = false; }},
        {"marks font", [&](Chart&, ChartSeries& s) { s.seriesLook().marks.font.setSize(14); }},
        {"marks brush", [&](Chart&, ChartSeries& s) { s.seriesLook().marks.brush.color = RgbColor(0, 255, 255); }},
        {"marks frame", [&](Chart&, ChartSeries& s) { s.seriesLook().marks.frame.color = RgbColor(255, 0, 255); }},
        {"marks transparent", [&](Chart&, ChartSeries& s) { s.seriesLook().marks.transparent = true; }},
        {"marks transparency", [&](Chart&, ChartSeries& s) {
             // A blue brush gives the partly see-through mark box a colour that contrasts with the
             // red line behind it.
             s.seriesLook().marks.brush.color = RgbColor(0, 0, 255);
             s.seriesLook().marks.transparency = 70;
         }},
        {"marks shadow", [&](Chart&, ChartSeries& s) { s.seriesLook().marks.shadow.setSize(4); }},
        {"marks bevel", [&](Chart&, ChartSeries& s) { s.seriesLook().marks.bevel = bvRaised; }},
        {"marks gradient", [&](Chart&, ChartSeries& s) {
             s.seriesLook().marks.gradient.visible = true;
             s.seriesLook().marks.gradient.startColor = RgbColor(255, 0, 0);
         }},
        {"marks round", [&](Chart&, ChartSeries& s) {
             // A larger font and a 2-pixel frame make the box big enough that rounded corners
             // differ from square ones.
             s.seriesLook().marks.font.setSize(14);
             s.seriesLook().marks.frame.width = 2;
             s.seriesLook().marks.shapeStyle = fosRoundRectangle;
         }},
        {"marks angle", [&](Chart&, ChartSeries& s) { s.seriesLook().marks.angle = 90; }},
        {"marks arrow length", [&](Chart&, ChartSeries& s) { s.seriesLook().marks.arrowLength = 25; }},
        {"marks arrow", [&](Chart&, ChartSeries& s) { s.seriesLook().marks.arrow.color = RgbColor(0, 0, 0); }},
        {"marks callout", [&](Chart&, ChartSeries& s) {
             s.seriesLook().marks.callout.visible = true;
             s.seriesLook().marks.callout.brush.color = RgbColor(0, 0, 255);
         }},
        {"marks callout head", [&](Chart&, ChartSeries& s) {
             s.seriesLook().marks.arrow.color = RgbColor(0, 0, 0);
             s.seriesLook().marks.arrowLength = 20;
             s.seriesLook().marks.callout.arrowHead = ahSolid;
         }},
        {"marks every", [&](Chart&, ChartSeries& s) { s.seriesLook().marks.drawEvery = 2; }},
        {"marks multi-line", [&](Chart&, ChartSeries& s) {
             // Every label gets two words, so turning on multi-line marks has text whose layout it
             // can change.
             for (int i = 0; i < s.count(); ++i) s.setLabel(i, "a b");
             s.seriesLook().marks.multiLine = true;
         }},
        {"marks font gradient", [&](Chart&, ChartSeries& s) {
             s.seriesLook().marks.font.setSize(16);
             s.seriesLook().marks.font.gradient.visible = true;
             s.seriesLook().marks.font.gradient.startColor = RgbColor(0, 255, 0);
         }},
    };
    // One untouched fixture gives the reference. Each case then builds a fresh fixture, so no
    // change carries over into the next case.
    DrawChart base;
    const QImage reference = base.render();
    for (const Case& c : cases) {
        DrawChart t;
        c.change(t.chart, *t.s);
        const QImage img = t.render();
        // More than 3 differing pixels are required, so a change that shifts only a pixel or two
        // fails, and the case name is reported.
        EXPECT_GT(differingPixels(reference, img), 3) << c.name;
    }
}

TEST(ChartDrawing, AxisEndOffsetsMoveTheLimitsInside) {
    DrawChart t;
    // With limits 1 to 5, the first point (x 1) and the last point (x 5) lie exactly on the axis
    // limits.
    t.chart.bottomAxis()->setMinMax(1, 5);
    // pointPixel is read only after a render, so the positions belong to the drawn layout.
    t.render();
    const double x0 = t.s->pointPixel(0).x(), x4 = t.s->pointPixel(4).x();
    t.chart.bottomAxis()->axisLook().minimumOffset = 15;
    t.chart.bottomAxis()->axisLook().maximumOffset = 25;
    // The offsets are changed after the first render, then the chart is replotted and drawn again
    // before the positions are read a second time.
    t.chart.replot();
    t.render();
    // The point on each limit now lies that many pixels inside the plot.
    EXPECT_NEAR(t.s->pointPixel(0).x(), x0 + 15, 1.0);
    // For example, if x0 was 50 it must now be about 65, and x4 must lie 25 pixels left of its old
    // place, within one pixel.
    EXPECT_NEAR(t.s->pointPixel(4).x(), x4 - 25, 1.0);
}

TEST(ChartDrawing, LinesAndRoundMarkersAreSmooth) {
    Chart c;
    c.resize(300, 300);
    c.chartLegend()->visible = false;
    ChartSeries* s = c.addSeries(ChartSeriesType::Line);
    s->setColor(Qt::red);
    // A 2-pixel diagonal from (0, 0) to (10, 7) with both grids off leaves mostly line and
    // background to sample.
    s->seriesLook().linePen.width = 2;
    s->addXY(0, 0);
    s->addXY(10, 7);
    c.leftAxis()->axisLook().grid.visible = false;
    c.bottomAxis()->axisLook().grid.visible = false;
    const QImage img = c.renderToImage(c.size());
    // Edge pixels of a smooth line are partly covered: between red and white.
    int partial = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            // This counts pink blends of red over white: strong red, green between 40 and 215, and
            // blue matching green. Pure red has green 0 and white has green 255, so both fall
            // outside.
            partial += qRed(p) > 200 && qGreen(p) > 40 && qGreen(p) < 215 && std::abs(qGreen(p) - qBlue(p)) < 10;
        }
    // More than 50 such blended pixels means the line was drawn smoothed rather than in hard
    // steps.
    EXPECT_GT(partial, 50);

    // A round marker is round: as much ink left as right of its centre and above as below.
    Chart m;
    m.resize(200, 200);
    m.chartLegend()->visible = false;
    m.leftAxis()->axisLook().grid.visible = false;
    m.bottomAxis()->axisLook().grid.visible = false;
    // A blue point series: the points at (0, 0) and (2, 2) bracket the measured marker at (1, 1),
    // so it sits away from the axis ends.
    ChartSeries* p = m.addSeries(ChartSeriesType::Point);
    p->setColor(Qt::blue);
    p->seriesLook().pointer.style = psCircle;
    p->seriesLook().pointer.horizSize = p->seriesLook().pointer.vertSize = 6;
    p->addXY(0, 0);
    p->addXY(2, 2);
    p->addXY(1, 1);
    const QImage mi = m.renderToImage(m.size());
    // Chart coordinates name pixel centres: pixel k covers k - 0.5 .. k + 0.5.
    const QPointF centre = p->pointPixel(2) + QPointF(0.5, 0.5);
    double left = 0, right = 0, up = 0, down = 0;
    // c0 is the pixel holding the centre. The loop scans a 23 by 23 block of pixels around it.
    const QPoint c0(int(std::floor(centre.x())), int(std::floor(centre.y())));
    for (int y = -11; y <= 11; ++y)
        for (int x = -11; x <= 11; ++x) {
            // Offsets of the pixel centres from the marker centre; a pixel on the centre line
            // counts half to each side.
            const double dx = c0.x() + x + 0.5 - centre.x();
            const double dy = c0.y() + y + 0.5 - centre.y();
            // Only pixels whose centres lie within 9.5 of the marker centre count, so the window
            // is square and symmetric about the true centre, not about c0.
            if (std::fabs(dx) > 9.5 || std::fabs(dy) > 9.5) continue;
            // Ink is how far the red channel falls below white: 0 on white background and near 1
            // on the blue marker.
            const double ink = (255.0 - qRed(mi.pixel(c0 + QPoint(x, y)))) / 255.0;
            (dx < 0 ? left : right) += dx == 0 ? ink / 2 : ink;
            if (dx == 0) left += ink / 2;
            (dy < 0 ? up : down) += dy == 0 ? ink / 2 : ink;
            if (dy == 0) up += ink / 2;
        }
    // At least 10 units of ink on the left shows the marker was drawn at all, before the ratios
    // are trusted.
    EXPECT_GT(left, 10);
    // The left/right and up/down ratios must each be within 8 percent of 1.
    EXPECT_NEAR(left / right, 1.0, 0.08);
    EXPECT_NEAR(up / down, 1.0, 0.08);
}

TEST(ChartDrawing, AreaBarErrorBarAndHighLowSeries) {
    {
        DrawChart t(ChartSeriesType::Area);
        // Marks are off here and in the cases below, so label boxes cannot cover the sampled
        // pixels.
        t.s->seriesLook().brush = {RgbColor(0, 200, 0), bsSolid};
        t.s->seriesLook().marks.visible = false;
        t.chart.leftAxis()->setMinMax(0, 10);
        const QImage img = t.render();
        // Below the point at x = 4 (y 8) the area is filled down to the axis.
        const QPointF p = t.s->pointPixel(3);
        // Point index 3 is at x 4, y 8. Pixels 30 below it and 3 above the plot's bottom must both
        // be the green fill, and a pixel 20 above the point must not.
        EXPECT_TRUE(nearColor(img.pixel(QPoint(int(p.x()), int(p.y()) + 30)), QColor(0, 200, 0)));
        EXPECT_TRUE(nearColor(img.pixel(QPoint(int(p.x()), t.chart.plotRect().bottom() - 3)), QColor(0, 200, 0)));
        EXPECT_FALSE(nearColor(img.pixel(QPoint(int(p.x()), int(p.y()) - 20)), QColor(0, 200, 0)));
    }
    {
        DrawChart t(ChartSeriesType::Bar);
        t.s->seriesLook().brush = {RgbColor(0, 0, 220), bsSolid};
        t.s->seriesLook().marks.visible = false;
        t.chart.leftAxis()->setMinMax(0, 10);
        const QImage img = t.render();
        // Point index 1 (y 5) is the top of a bar. A pixel 10 below it, and one 10 right and 10
        // down, must be bar colour, which requires the bar to be more than 10 pixels wide at that
        // point.
        const QPointF p = t.s->pointPixel(1);  // y 5
        EXPECT_TRUE(nearColor(img.pixel(QPoint(int(p.x()), int(p.y()) + 10)), QColor(0, 0, 220)));
        EXPECT_TRUE(nearColor(img.pixel(QPoint(int(p.x()) + 10, int(p.y()) + 10)), QColor(0, 0, 220)));
        EXPECT_FALSE(nearColor(img.pixel(QPoint(int(p.x()), int(p.y()) - 10)), QColor(0, 0, 220)));
        // A bar has no neighbour's width: between two bars lies the background.
        const double mid = (t.s->pointPixel(1).x() + t.s->pointPixel(2).x()) / 2;
        // Checked 3 pixels above the plot bottom, halfway between bars 1 and 2.
        EXPECT_FALSE(nearColor(img.pixel(QPoint(int(mid), t.chart.plotRect().bottom() - 3)), QColor(0, 0, 220)));
    }
    {
        DrawChart t(ChartSeriesType::ErrorBar);
        t.s->seriesLook().marks.visible = false;
        // A solid green error pen 2 wide, in copy mode.
        t.s->seriesLook().errorPen = {RgbColor(0, 160, 0), false, esFlat, true, psSolid, pmCopy, 2};
        t.chart.leftAxis()->setMinMax(0, 12);
        // Point index 2 has y 3. Its low error is 1 and its high error is 11, with the axis
        // running from 0 to 12.
        t.s->errorLow.values[2] = 1;
        t.s->errorHigh.values[2] = 11;
        const QImage img = t.render();
        const double x = t.s->pointPixel(2).x();
        const double top = t.chart.leftAxis()->valueToPixel(10.5);
        // A 5 by 5 box centred at value 10.5 above point 2 must hold more than 3 green pixels, so
        // the upper error bar reaches at least that high.
        EXPECT_GT(countNear(img, QRect(int(x) - 2, int(top) - 2, 5, 5), QColor(0, 160, 0)), 3);
    }
    {
        DrawChart t(ChartSeriesType::HighLow);
        t.s->seriesLook().marks.visible = false;
        t.s->seriesLook().highBrush = {RgbColor(250, 200, 0), bsSolid};
        ChartValueList& low = t.s->valueList("Low");
        // Each low value sits 1.5 below its high value: for points 0 and 1 the pairs are 2 / 0.5
        // and 5 / 3.5.
        for (int i = 0; i < t.s->count(); ++i) low.values[i] = t.s->yValue(i) - 1.5;
        t.chart.leftAxis()->setMinMax(0, 10);
        const QImage img = t.render();
        const double x = (t.s->pointPixel(0).x() + t.s->pointPixel(1).x()) / 2;
        // Halfway between points 0 and 1, the high line is at 3.5 and the low line at 2.0, so 3.5
        // - 0.75 = 2.75 lies midway inside the band. That pixel must carry the high brush colour.
        const double y = t.chart.leftAxis()->valueToPixel((2 + 5) / 2.0 - 0.75);
        EXPECT_TRUE(nearColor(img.pixel(QPoint(int(x), int(y))), QColor(250, 200, 0)));
    }
}

TEST(ChartDrawing, PenModeXorInvertsWhatLiesUnder) {
    DrawChart t;
    t.s->seriesLook().marks.visible = false;
    t.s->seriesLook().pointer.visible = false;
    t.s->seriesLook().linePen.width = 5;
    // Pointers and marks are off, so only the 5-wide XOR line touches the white background near
    // the sampled spot.
    t.s->seriesLook().linePen.mode = pmXor;
    const QImage img = t.render();
    // Red over white gives cyan.
    const QPointF a = t.s->pointPixel(0), b = t.s->pointPixel(1);
    // The midpoint of the first segment lies on the line. A 5 by 5 box there needs more than 3
    // cyan pixels, since XOR of (255, 0, 0) with (255, 255, 255) is (0, 255, 255).
    const QPoint mid(int((a.x() + b.x()) / 2), int((a.y() + b.y()) / 2));
    EXPECT_GT(countNear(img, QRect(mid - QPoint(2, 2), QSize(5, 5)), QColor(0, 255, 255)), 3);
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// Turned marks of points near the top of the chart: a mark that only just misses the room above
// its point keeps standing above it (its arrow shortened), like its neighbours; only a mark that
// would then cover its point hangs below it.
TEST(ChartDrawing, TurnedMarksNearTheTopStayAboveTheirPoints) {
    // Blue is used only for the mark text, so blue pixels can be counted as label ink.
    const QColor blue(0, 0, 255);
    struct Drawn {
        QImage img;
        QPointF p[3];
    };
    // Draws the chart with the given top margin. Points 0 and 2 sit at value 10, the top limit,
    // and point 1 at 9.6 sits slightly lower. Transparent marks, turned 90 degrees with an 8-pixel
    // arrow, leave only the text drawn in blue. Point 2 carries a much longer label than the other
    // two.
    const auto draw = [&](int topMargin) {
        Chart chart;
        chart.resize(400, 300);
        chart.setChartMargins(10, topMargin, 10, 10);
        chart.chartLegend()->visible = false;
        ChartSeries* s = chart.addSeries(ChartSeriesType::Point);
        s->seriesLook().pointer.visible = true;
        s->seriesLook().pointer.horizSize = s->seriesLook().pointer.vertSize = 3;
        SeriesMarks& m = s->seriesLook().marks;
        m.visible = true;
        m.transparent = true;
        m.angle = 90;
        m.arrowLength = 8;
        m.font.setSize(8);
        m.font.color = RgbColor(0, 0, 255);
        s->addXY(1, 10.0, ChartColorDefault, QStringLiteral("PK1"));
        s->addXY(2, 9.6, ChartColorDefault, QStringLiteral("PK2"));
        s->addXY(3, 10.0, ChartColorDefault, QStringLiteral("PK10000000000"));
        chart.leftAxis()->setMinMax(0, 10);
        chart.bottomAxis()->setMinMax(0, 4);
        Drawn d;
        d.img = chart.renderToImage(chart.size());
        for (int i = 0; i < 3; ++i) d.p[i] = s->pointPixel(i);
        return d;
    };
    // Counts label ink in a 17-pixel column over the point, from the image top down to 3 pixels
    // above the point.
    const auto above = [&](const Drawn& d, int i) {
        return countNear(d.img, QRect(int(d.p[i].x()) - 8, 0, 17, int(d.p[i].y()) - 3), blue, 90);
    };
    // The column starts 5 pixels below the point and is 200 tall; countNear cuts it at the image
    // bottom.
    const auto below = [&](const Drawn& d, int i) {
        return countNear(d.img, QRect(int(d.p[i].x()) - 8, int(d.p[i].y()) + 5, 17, 200), blue, 90);
    };
    // The turned height of the short label, from a drawing with room to spare.
    const Drawn roomy = draw(80);
    int first = -1, last = -1;
    for (int y = 0; y < int(roomy.p[0].y()); ++y)
        if (countNear(roomy.img, QRect(int(roomy.p[0].x()) - 8, y, 17, 1), blue, 90) > 0) {
            if (first < 0) first = y;
            last = y;
        }
    // Stops here if no label ink was found, since textHeight would be meaningless.
    ASSERT_GE(first, 0);
    const int textHeight = last - first + 1;
    // Every top margin where the label fits between the top and its point keeps it above; in
    // particular those where it fits only with a shorter arrow.
    int shortened = 0;
    for (int margin = 0; margin <= 60; margin += 2) {
        const Drawn d = draw(margin);
        // Point 1 (y 9.6) must always lie lower on screen than point 0.
        ASSERT_LT(d.p[0].y(), d.p[1].y());
        // textHeight + 12 is treated as the least room a label needs above its point. Below
        // textHeight + 20, the extra 8 being the arrow length, the label fits only with a shorter
        // arrow. For a 20-pixel label, y values from 32 up to 39 count as shortened.
        if (d.p[0].y() >= textHeight + 12) {
            EXPECT_GT(above(d, 0), 5) << margin;
            EXPECT_EQ(below(d, 0), 0) << margin;
            if (d.p[0].y() < textHeight + 12 + 8) ++shortened;
        }
        if (d.p[1].y() >= textHeight + 12) { EXPECT_EQ(below(d, 1), 0) << margin; }
        // A label far longer than the room above its point hangs below it.
        if (margin <= 20) { EXPECT_GT(below(d, 2), 5) << margin; }
    }
    // At least one margin must have exercised the shortened-arrow case.
    EXPECT_GT(shortened, 0);
}

// Thousands of pointers over a painted picture, drawn in columns on several threads and one by one:
// the same pixels, for every kind of pointer, pen, brush, see-through colour and clip, on an
// image and on a pixmap, with pointers piled on one another, across the columns' edges and
// beyond the picture's.
TEST(ChartDrawing, ManyPointersInColumnsAreThePointersOneByOne) {
    // Each case picks a pointer shape, its two sizes, pen width, style and mode, and brush style.
    // The flags select see-through colours, smoothing, a clip, a pixmap target and whether every
    // centre lies along one row.
    struct Case {
        int style, horiz, vert, penWidth, penStyle, brushStyle, penMode;
        bool alpha, antialiased, clipped, pixmap, oneRow;
    };
    const Case cases[] = {
        {psRectangle, 4, 4, 1, psSolid, bsSolid, pmCopy, false, true, true, true, false},
        {psCircle, 2, 2, 1, psSolid, bsSolid, pmCopy, true, true, false, true, false},
        {psCircle, 6, 5, 2, psSolid, bsSolid, pmCopy, true, true, true, false, false},
        {psTriangle, 3, 4, 1, psSolid, bsSolid, pmCopy, true, true, true, true, false},
        {psDownTriangle, 5, 3, 3, psDash, bsCross, pmCopy, false, true, false, false, false},
        {psDiamond, 4, 6, 0, psSolid, bsSolid, pmCopy, true, false, true, true, false},
        {psStar, 5, 5, 2, psSolid, bsSolid, pmCopy, true, true, true, true, false},
        {psCross, 3, 3, 1, psDot, bsSolid, pmCopy, false, true, false, false, false},
        {psSmallDot, 1, 1, 1, psSolid, bsSolid, pmCopy, true, true, true, true, false},
        {psRectangle, 3, 3, 1, psSolid, bsSolid, pmXor, false, true, true, true, false},
        {psDownTriangle, 4, 4, 1, psSolid, bsSolid, pmCopy, false, true, true, true, true},
        {psCircle, 3, 6, 2, psSolid, bsSolid, pmCopy, true, false, false, false, true},
    };
    // A fixed seed, shared and not reseeded between cases, makes the whole run repeatable while
    // each case gets different points.
    std::mt19937 random(20261217);
    for (const Case& c : cases) {
        // Odd sizes, so columns do not split the width evenly.
        const int width = 331, height = 97;
        SeriesPointer pointer;
        pointer.visible = true;
        pointer.style = c.style;
        pointer.horizSize = c.horiz;
        pointer.vertSize = c.vert;
        pointer.pen = ChartPen{RgbColor(20, 40, 60), false, esRound, true, c.penStyle, c.penMode, c.penWidth};
        pointer.brush.style = c.brushStyle;
        pointer.brush.color = ChartColorDefault;
        // Piled up along a row (a section's stations), scattered over the picture and past its edges,
        // or all along the row.
        std::uniform_real_distribution<double> along(-12.0, width + 12.0), across(-8.0, height + 8.0), unit(0.0, 1.0);
        std::vector<QPointF> centres;
        std::vector<QColor> colours;
        for (int i = 0; i < 6000; ++i) {
            // Every third x is rounded to a quarter pixel, piling pointers onto shared positions.
            // All x values span 12 pixels past each side of the picture.
            const double x = i % 3 == 0 ? std::round(along(random) * 4) / 4 : along(random);
            // The row lies at y 20.5 plus up to 0.06, in 0.01 steps. All centres use it when
            // oneRow is set and even ones otherwise. The rest spread 8 pixels past the top and
            // bottom.
            const double y = c.oneRow || i % 2 == 0 ? 20.5 + 0.01 * (i % 7) : across(random);
            centres.push_back(QPointF(x, y));
            // With alpha on, opacity cycles from 40 to 239.
            colours.push_back(QColor(static_cast<int>(unit(random) * 255), static_cast<int>(unit(random) * 255),
                                     static_cast<int>(unit(random) * 255), c.alpha ? 40 + i % 200 : 255));
        }
        // A painted background, so that every blend shows.
        QImage background(width, height, QImage::Format_ARGB32_Premultiplied);
        // Every pixel gets a different opaque colour, so any difference in blending or drawing
        // order changes the result.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) background.setPixel(x, y, qRgba(x % 256, (y * 3) % 256, (x * y) % 256, 255));
        // Each call starts from a fresh copy of the background and reports, through inColumns,
        // what DrawPointers returned.
        const auto draw = [&](int columns, bool& inColumns) {
            QImage image = background.copy();
            QPixmap pixmap = QPixmap::fromImage(background);
            QPainter painter;
            if (c.pixmap) painter.begin(&pixmap);
            else painter.begin(&image);
            painter.setRenderHint(QPainter::Antialiasing, c.antialiased);
            // The clip is a 291 by 67 rectangle starting at (17, 9), cutting through both pointers
            // and columns.
            if (c.clipped) painter.setClipRect(QRect(17, 9, width - 40, height - 30));
            // Smooth drawing shifted by half a pixel, as the charts draw it.
            if (c.antialiased) painter.translate(0.5, 0.5);
            inColumns = DrawPointers(painter, pointer, centres, colours, columns);
            painter.end();
            // A pixmap target is read back as an image so both targets compare the same way.
            return c.pixmap ? pixmap.toImage() : image;
        };
        // serial starts true and spread starts false, so each expectation can pass only if
        // DrawPointers set the value.
        bool serial = true, spread = false;
        const QImage one = draw(1, serial);
        // One column must report drawing one by one.
        EXPECT_FALSE(serial);
        for (const int columns : {2, 7}) {
            const QImage many = draw(columns, spread);
            EXPECT_TRUE(spread) << c.style << " " << columns;
            // Drawing in 2 or 7 columns must give exactly the same pixels as one column.
            EXPECT_EQ(differingPixels(one, many), 0) << "style " << c.style << " columns " << columns;
        }
    }
    // A painter that turns its drawing draws the pointers one by one.
    SeriesPointer pointer;
    pointer.visible = true;
    // 3000 pointers at one point, enough to be worth splitting.
    const std::vector<QPointF> centres(3000, QPointF(10, 10));
    const std::vector<QColor> colours(3000, Qt::red);
    QImage image(50, 50, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.rotate(10);
    // With a rotated painter, DrawPointers must report drawing one by one even when asked for 4
    // columns.
    EXPECT_FALSE(DrawPointers(painter, pointer, centres, colours, 4));
    // So does one clipped across pixels.
    painter.resetTransform();
    // A half-pixel shift puts the pixel-sized clip rectangle across pixel edges in device space.
    painter.translate(0.5, 0);
    painter.setClipRect(QRect(3, 3, 20, 20));
    EXPECT_FALSE(DrawPointers(painter, pointer, centres, colours, 4));
}

// A chart of a long line's station marks: the same picture whether its pointers are drawn on one
// thread or on several.
TEST(ChartDrawing, ALongLinesMarksAreTheSameOnSeveralThreads) {
    const auto render = [](int threads) {
        // The limit object lives only inside this call, so each render runs with its own thread
        // count.
        ScopedWorkerThreads limit(threads);
        DrawChart c(ChartSeriesType::Point);
        // Removes the fixture's five points before adding 8000 down triangles. Their small y steps
        // keep them overlapping along one band.
        c.s->clear();
        for (int i = 0; i < 8000; ++i)
            c.s->addXY(i * 0.37, 5 + 0.002 * (i % 97), ChartColorDefault, QString());
        c.s->seriesLook().pointer.style = psDownTriangle;
        c.s->seriesLook().marks.visible = false;
        // Each point gets its own colour, so the order in which overlapping triangles land shows
        // in the pixels.
        c.s->seriesLook().colorEachPoint = true;
        return c.render();
    };
    const QImage one = render(1);
    // One thread and eight threads must give identical images.
    EXPECT_EQ(differingPixels(one, render(8)), 0);
}

}  // namespace
}  // namespace quor
