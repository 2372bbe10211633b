// The polygon chart's operation state: a completed right-click action, the highlight pen put
// back, undo through the chart, the double click's snapshot and the equal-scale width.
#include <gtest/gtest.h>

#include <QTest>

#include "geology_fixture.h"
#include "views/geology/bodyseries.h"

namespace quor {
namespace {

using test::GeologyFixture;

// A chart whose edit action accepts every right press (the edit modes come later).
class AcceptingChart : public TPolygonChart {
public:
    int calls = 0;
    // Only kind 0 with button 1 is accepted: the node at lastNode is raised by 5 and true is
    // returned. Every other pair returns false. In the first test the node at z 80 becomes 85.
    bool HandleEditAction(int mode, int kind, double x, double z, int button) override {
        ++calls;
        if (kind == 0 && button == 1) {
            model().nodes[lastNode].z += 5;
            return true;
        }
        return false;
    }
    // Index into model().nodes, set by the test with nodeAt before the click.
    int lastNode = 0;
};

TEST(PolygonChartState, ACompletedRightPressTakesASnapshotAndTellsTheChange) {
    GeologyFixture t;
    t.chart = std::make_unique<AcceptingChart>();
    t.buildTwoBodies();
    auto* chart = static_cast<AcceptingChart*>(t.chart.get());
    chart->lastNode = t.nodeAt(600, 80);
    chart->show();
    chart->busy = true;  // an operation under way: no node dialog even near a node
    chart->markSeries->addXY(1, 1);
    chart->entryPoints.push_back({1, 1});
    // Baseline of undo slots, because the completed right press must add exactly one.
    const int snapshots = t.model().undoSlotCount();
    // With busy set, the right press goes to HandleEditAction, which accepts it. That ends the
    // operation, so busy, the mark series and the entry points must all be cleared afterwards.
    QTest::mouseClick(chart, Qt::RightButton, {}, t.pixel(450, 50));
    EXPECT_EQ(t.model().undoSlotCount(), snapshots + 1);
    EXPECT_EQ(t.changes, 1);
    EXPECT_FALSE(chart->busy);
    EXPECT_EQ(chart->markSeries->count(), 0);
    EXPECT_TRUE(chart->entryPoints.empty());
    // The working copy holds the completed edit: a mode change keeps it.
    EXPECT_EQ(t.model().workNodes()[chart->lastNode].z, 85);
    // SetEditMode puts the working copy back, and since that copy already holds the edit, z stays
    // 85.
    chart->SetEditMode();
    EXPECT_EQ(t.model().nodes[chart->lastNode].z, 85);
    // Undo brings back the state before it, shapes included.
    chart->RestoreUndoState();
    EXPECT_EQ(t.model().nodes[chart->lastNode].z, 80);
    EXPECT_EQ(chart->bodySeries()->count(), 2);
}

TEST(PolygonChartState, AModeChangeWhileBusyPutsTheWorkingCopyBack) {
    GeologyFixture t;
    t.buildTwoBodies();
    const int n = t.nodeAt(100, 40);
    t.chart->busy = true;
    // The move takes no snapshot, so only the working copy still knows x = 100.
    t.model().nodes[n].x = 150;  // a drag under way
    t.chart->editMode = 4;
    // While busy, a mode change abandons the drag and restores the node from the working copy.
    t.chart->SetEditMode();
    EXPECT_FALSE(t.chart->busy);
    EXPECT_EQ(t.model().nodes[n].x, 100);
    const BodyShape& s = t.chart->bodySeries()->shape(t.chart->FindShape(1, 0));
    EXPECT_EQ(s.points.size(), 4u);
    // The rebuilt shape still has a point at x 100, so the shapes follow the restored nodes and
    // not the dragged one.
    EXPECT_TRUE(std::any_of(s.points.begin(), s.points.end(), [](const complex& p) { return p.re == 100; }));
}

TEST(PolygonChartState, EndOperationGivesHighlightedShapesTheirPenBack) {
    GeologyFixture t;
    t.buildTwoBodies();
    BodySeries* series = t.chart->bodySeries();
    t.chart->highlightPenColor = RgbColor(0, 0, 128);
    series->shape(1).pen.color = 255;
    const ChartColor other = series->shape(0).pen.color;
    // Only shapes listed here get the highlight pen colour back, so shape 0 keeps its own colour.
    t.chart->affectedShapes = {1};
    t.chart->EndOperation();
    EXPECT_EQ(series->shape(1).pen.color, RgbColor(0, 0, 128));
    EXPECT_EQ(series->shape(0).pen.color, other);
    EXPECT_TRUE(t.chart->affectedShapes.empty());
}

TEST(PolygonChartState, ADoubleClickTakesASnapshotAfterTheBodyDialog) {
    GeologyFixture t;
    t.buildTwoBodies();
    t.chart->show();
    const int snapshots = t.model().undoSlotCount();
    // The point (700, 60) lies on a body, so the double click opens the body dialog, and the
    // snapshot is taken after it.
    QTest::mouseDClick(t.chart.get(), Qt::LeftButton, {}, t.pixel(700, 60));
    EXPECT_EQ(t.dialogs.kinds(), QStringList{QStringLiteral("exec")});
    EXPECT_EQ(t.model().undoSlotCount(), snapshots + 1);
    EXPECT_EQ(t.changes, 1);
}

TEST(PolygonChartState, UndoRestoresTheFreeLinesWithNewSeries) {
    GeologyFixture t;
    t.build(false);
    line l;
    l.points = {{100, 50}, {400, 60}};
    l.style = "";
    t.model().lines.push_back(l);
    t.chart->RebuildLineSeries();
    ASSERT_TRUE(t.model().lines[0].series);
    const int seriesBefore = t.chart->seriesCount();
    // This snapshot is taken before the edit. The second one, after the edit, is what
    // RestoreUndoState steps back past, giving x 100.
    t.chart->SaveUndoState();
    t.model().lines[0].points[0].re = 200;
    t.chart->RebuildLineSeries();
    t.chart->SaveUndoState();
    t.chart->RestoreUndoState();
    ASSERT_EQ(t.model().lines.size(), 1u);
    EXPECT_EQ(t.model().lines[0].points[0].re, 100);
    auto* s = static_cast<ChartSeries*>(t.model().lines[0].series.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->xValue(0), 100);
    // The old line series are replaced, not added to, so the chart's series count is unchanged.
    EXPECT_EQ(t.chart->seriesCount(), seriesBefore);
}

TEST(PolygonChartState, WithoutAutomaticScalingBothAxesTakeTheSameScale) {
    GeologyFixture t;
    QWidget parent;
    parent.resize(800, 400);
    t.chart->setParent(&parent);
    t.build(false);
    t.chart->setGeometry(0, 0, 800, 400);
    parent.show();
    t.chart->SetAutomaticScaling(false);
    // With automatic scaling off, one model unit takes the same number of pixels on both axes,
    // within 1 %.
    EXPECT_NEAR(t.chart->pixelsPerUnitX / t.chart->pixelsPerUnitY, 1.0, 0.01);
    EXPECT_EQ(t.chart->x(), 0);
    t.chart->SetAutomaticScaling(true);
    EXPECT_EQ(t.chart->geometry(), parent.rect());
    parent.resize(700, 500);
    // The parent's resize reaches the chart only through posted events.
    QApplication::sendPostedEvents();
    EXPECT_EQ(t.chart->geometry(), parent.rect());
    // The parent is destroyed before t and would delete its child, which the fixture's unique_ptr
    // also owns. Detaching here avoids deleting the chart twice.
    t.chart->setParent(nullptr);
}

}  // namespace
}  // namespace quor
