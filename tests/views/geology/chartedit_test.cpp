// The edit modes through the real polygon chart: mouse presses and moves on the widget, the
// markers and shapes it draws, the line series it makes, the question it asks through the
// dialog seam, and one undo snapshot per completed right press.
#include <gtest/gtest.h>

#include <QTest>

#include "geology_fixture.h"
#include "views/geology/bodyseries.h"

namespace quor {
namespace {

using test::GeologyFixture;

struct EditFixture : GeologyFixture {
    // An empty box without relief, or the two bodies over the relief.
    explicit EditFixture(bool bodies = true) {
        if (bodies) {
            buildTwoBodies();
        } else {
            build(false);
            chart->SaveUndoState();
            chart->SaveWorkingCopy();
        }
        chart->show();
    }
    void mode(int m) {
        chart->editMode = m;
        chart->SetEditMode();
    }
    void move(double x, double z) { QTest::mouseMove(chart.get(), pixel(x, z)); }
    void left(double x, double z) { QTest::mouseClick(chart.get(), Qt::LeftButton, {}, pixel(x, z)); }
    void right(double x, double z) { QTest::mouseClick(chart.get(), Qt::RightButton, {}, pixel(x, z)); }
    // A press on a pixel given directly (for points on the box's edges).
    void leftAt(QPoint p) { QTest::mouseClick(chart.get(), Qt::LeftButton, {}, p); }
    void rightAt(QPoint p) { QTest::mouseClick(chart.get(), Qt::RightButton, {}, p); }
    int snapshots() { return model().undoSlotCount(); }
    const BodyShape& shapeOf(int g, int k) { return chart->bodySeries()->shape(chart->FindShape(g, k)); }
    // Model units of one pixel on the bottom axis (the tolerance of a point placed with the mouse).
    double unitsPerPixel() const { return 1.0 / chart->pixelsPerUnitX; }
};

bool hasPoint(const arofcomplexM& points, complex p, double tolerance) {
    return std::any_of(points.begin(), points.end(), [&](const complex& q) {
        return std::fabs(q.re - p.re) <= tolerance && std::fabs(q.im - p.im) <= tolerance;
    });
}

TEST(PolygonChartEdit, AddPolygonDrawsATriangleIntoANewBodyWithOneSnapshot) {
    EditFixture t;
    t.mode(ModeAddPolygon);
    const int before = t.snapshots();
    const size_t polygons = t.model().polygons.size();
    // Outside the box nothing starts, not even with the right button.
    QTest::mouseClick(t.chart.get(), Qt::RightButton, {}, t.pixel(500, 0) - QPoint(0, 15));
    EXPECT_FALSE(t.chart->busy);
    EXPECT_EQ(t.chart->rubberSeries->count(), 0);

    t.left(350, 30);
    EXPECT_TRUE(t.chart->busy);
    EXPECT_EQ(t.chart->markSeries->count(), 1);
    EXPECT_EQ(t.chart->rubberSeries->count(), 3);
    t.move(500, 40);
    // The rubber band's middle point follows the cursor.
    EXPECT_NEAR(t.chart->rubberSeries->xValue(1), 500, 2 * t.unitsPerPixel());
    t.left(550, 30);
    EXPECT_EQ(t.chart->markSeries->count(), 2);
    EXPECT_EQ(t.model().polygons.size(), polygons);
    t.right(450, 90);

    ASSERT_EQ(t.model().polygons.size(), polygons + 1);
    EXPECT_EQ(t.snapshots(), before + 1);
    EXPECT_EQ(t.changes, 1);
    EXPECT_FALSE(t.chart->busy);
    EXPECT_EQ(t.chart->markSeries->count(), 0);
    EXPECT_EQ(t.chart->rubberSeries->count(), 0);
    ASSERT_EQ(t.chart->bodySeries()->count(), 3);
    const BodyShape& s = t.shapeOf(static_cast<int>(polygons), 0);
    ASSERT_EQ(s.points.size(), 3u);
    const double tol = 2 * t.unitsPerPixel();
    for (complex p : {complex{350, 30}, complex{550, 30}, complex{450, 90}}) EXPECT_TRUE(hasPoint(s.points, p, tol));
    // The working copy holds the new body: a mode change keeps it.
    t.mode(ModeMoveNode);
    EXPECT_EQ(t.model().polygons.size(), polygons + 1);
}

TEST(PolygonChartEdit, MoveNodeDragsANodeAndACrossingDropIsPutBack) {
    EditFixture t;
    t.mode(ModeMoveNode);
    const int n = t.nodeAt(300, 70);
    ASSERT_GE(n, 0);
    const double tol = 2 * t.unitsPerPixel();
    t.move(300, 70);
    EXPECT_EQ(t.chart->editState().firstNode, n);
    EXPECT_EQ(t.chart->markSeries->count(), 2);
    t.left(300, 70);
    ASSERT_TRUE(t.chart->busy);
    t.move(400, 85);
    // The body follows the drag before the drop.
    EXPECT_NEAR(t.model().nodes[n].x, 400, tol);
    EXPECT_TRUE(hasPoint(t.shapeOf(1, 0).points, {400, 85}, tol));
    const int before = t.snapshots();
    t.right(400, 85);
    EXPECT_EQ(t.snapshots(), before + 1);
    EXPECT_EQ(t.changes, 1);
    EXPECT_FALSE(t.chart->busy);
    const complex dropped{t.model().nodes[n].x, t.model().nodes[n].z};
    EXPECT_NEAR(dropped.re, 400, tol);
    EXPECT_NEAR(dropped.im, 85, tol);

    // Into body B: the outline would cross it; the node goes back where the last drop left it.
    t.move(450, 50);
    t.move(dropped.re, dropped.im);
    t.left(dropped.re, dropped.im);
    ASSERT_TRUE(t.chart->busy);
    t.move(700, 60);
    EXPECT_NEAR(t.model().nodes[n].x, 700, tol);
    t.right(700, 60);
    EXPECT_EQ(t.snapshots(), before + 1);
    EXPECT_EQ(t.changes, 1);
    EXPECT_EQ(t.model().nodes[n].x, dropped.re);
    EXPECT_EQ(t.model().nodes[n].z, dropped.im);
    EXPECT_TRUE(hasPoint(t.shapeOf(1, 0).points, dropped, 0));
    EXPECT_FALSE(hasPoint(t.shapeOf(1, 0).points, {700, 60}, tol));
}

TEST(PolygonChartEdit, UncoupleSubPolygonHighlightsInRedAndRestoresThePen) {
    EditFixture t;
    t.mode(ModeUncoupleSubPolygon);
    const ChartColor penA = t.shapeOf(1, 0).pen.color;
    const ChartColor penB = t.shapeOf(2, 0).pen.color;
    ASSERT_NE(penB, HighlightPen);
    // Qt drops a move to where the mouse already is (an earlier test may have left it there):
    // come from the pixel beside.
    QTest::mouseMove(t.chart.get(), t.pixel(700, 60) + QPoint(1, 1));
    t.move(700, 60);
    EXPECT_EQ(t.shapeOf(2, 0).pen.color, HighlightPen);
    EXPECT_EQ(t.shapeOf(1, 0).pen.color, penA);
    // The outline is drawn red on screen.
    const QImage image = t.chart->renderToImage(t.chart->size());
    const QColor edge = image.pixelColor(t.pixel(700, 80));
    EXPECT_GT(edge.red(), 200);
    EXPECT_LT(edge.green(), 60);
    // Over the other body: that one turns red, the first gets its pen back.
    t.move(200, 50);
    EXPECT_EQ(t.shapeOf(1, 0).pen.color, HighlightPen);
    EXPECT_EQ(t.shapeOf(2, 0).pen.color, penB);
    // A mode change gives every pen back.
    t.mode(ModeMoveNode);
    EXPECT_EQ(t.shapeOf(1, 0).pen.color, penA);
    EXPECT_EQ(t.shapeOf(2, 0).pen.color, penB);
}

TEST(PolygonChartEdit, AddLineMakesASeriesAndMoveLineNodeMovesAVertex) {
    EditFixture t;
    const std::string savedStyle = DefaultLineStyle;
    DefaultLineStyle.clear();
    t.mode(ModeAddLine);
    const int series = t.chart->seriesCount();
    const int before = t.snapshots();
    t.left(150, 92);
    t.left(450, 95);
    EXPECT_TRUE(t.model().lines.empty());
    EXPECT_EQ(t.chart->markSeries->count(), 2);
    t.right(800, 92);
    ASSERT_EQ(t.model().lines.size(), 1u);
    EXPECT_EQ(t.snapshots(), before + 1);
    EXPECT_EQ(t.changes, 1);
    EXPECT_EQ(t.chart->seriesCount(), series + 1);
    const line& l = t.model().lines[0];
    ASSERT_EQ(l.points.size(), 3u);
    auto* s = static_cast<ChartSeries*>(l.series.get());
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->count(), 3);
    const double tol = 2 * t.unitsPerPixel();
    EXPECT_NEAR(s->xValue(1), 450, tol);
    EXPECT_NEAR(s->yValue(1), 95, tol);
    EXPECT_EQ(s->look().seriesColor, 255);
    EXPECT_FALSE(l.style.empty());
    EXPECT_EQ(t.chart->markSeries->count(), 0);

    t.mode(ModeMoveLineNode);
    const complex vertex = l.points[1];
    t.move(vertex.re, vertex.im);
    EXPECT_EQ(t.chart->editState().pickLine, 0);
    EXPECT_EQ(t.chart->editState().pickVertex, 1);
    t.left(vertex.re, vertex.im);
    t.move(520, 60);
    t.right(520, 60);
    EXPECT_EQ(t.snapshots(), before + 2);
    EXPECT_EQ(t.changes, 2);
    EXPECT_NEAR(l.points[1].re, 520, tol);
    EXPECT_NEAR(l.points[1].im, 60, tol);
    EXPECT_NEAR(s->xValue(1), 520, tol);
    EXPECT_NEAR(s->yValue(1), 60, tol);
    // The other vertices stay.
    EXPECT_EQ(s->xValue(0), l.points[0].re);
    EXPECT_EQ(s->xValue(2), l.points[2].re);
    DefaultLineStyle = savedStyle;
}

// Scripted answers that also look at the chart when the question comes.
struct PreviewDialogs : test::ScriptedDialogs {
    TPolygonChart* chart = nullptr;
    int hatchedAtQuestion = -1;
    bool yesNo(QWidget* parent, const QString& caption, const QString& text) override {
        hatchedAtQuestion = 0;
        for (int i = 0; i < chart->bodySeries()->count(); ++i) {
            const BodyShape& s = chart->bodySeries()->shape(i);
            if (!s.parentBrush && s.brush.style == bsCross && s.brush.color == ChartColorBlack) ++hatchedAtQuestion;
        }
        return ScriptedDialogs::yesNo(parent, caption, text);
    }
};

// A path across the empty box from its left edge to its right edge; the answer to "Correct
// polygon?". Returns the new sub-polygon's ring as points.
arofcomplexM pathAcrossTheBox(EditFixture& t, PreviewDialogs& d, bool answer) {
    d.chart = t.chart.get();
    d.yesNoAnswers.push_back(answer);
    test::ScopedDialogs scope(d);
    t.mode(ModeAddSubPolygon);
    const size_t before = t.model().polygons[0].size();
    const int snapshots = t.snapshots();
    t.leftAt(t.pixel(0, 50) + QPoint(1, 0));
    EXPECT_TRUE(t.chart->busy);
    t.left(500, 55);
    t.rightAt(t.pixel(1000, 50) - QPoint(1, 0));
    EXPECT_EQ(d.kinds(), QStringList{QStringLiteral("yesNo")});
    if (!d.calls.empty()) {
        EXPECT_EQ(d.calls[0].text, QStringLiteral("Correct polygon?"));
    }
    EXPECT_EQ(d.hatchedAtQuestion, 1);
    EXPECT_EQ(t.snapshots(), snapshots + 1);
    EXPECT_FALSE(t.chart->busy);
    const std::vector<Polygon>& box = t.model().polygons[0];
    EXPECT_EQ(box.size(), before + 1);
    arofcomplexM ring;
    for (int e : box.back().ring) ring.push_back({t.model().nodes[e].x, t.model().nodes[e].z});
    // After the question every shape has its own look again.
    for (int i = 0; i < t.chart->bodySeries()->count(); ++i)
        EXPECT_NE(t.chart->bodySeries()->shape(i).brush.style, bsCross);
    return ring;
}

bool ringHasDepthAbove(const arofcomplexM& ring, double z) {
    return std::any_of(ring.begin(), ring.end(), [z](const complex& p) { return p.im < z; });
}

TEST(PolygonChartEdit, AnsweringNoToCorrectPolygonTakesTheOtherSide) {
    EditFixture yes(false);
    PreviewDialogs yesDialogs;
    const arofcomplexM first = pathAcrossTheBox(yes, yesDialogs, true);
    EditFixture no(false);
    PreviewDialogs noDialogs;
    const arofcomplexM other = pathAcrossTheBox(no, noDialogs, false);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(other.empty());
    // One side lies under the path (nothing above depth 49), the other reaches the top.
    EXPECT_NE(ringHasDepthAbove(first, 49), ringHasDepthAbove(other, 49));
}

}  // namespace
}  // namespace quor
