// The polygon chart drawn offscreen and driven with the mouse: fills, the white cover above the
// relief, node squares, labels, the box through the axis menu, and the shape list's order.
#include <gtest/gtest.h>

#include <QTest>

#include "geology_fixture.h"
#include "ui/chart/charttools.h"
#include "views/geology/bodyseries.h"

namespace quor {
namespace {

using test::GeologyFixture;

QColor rgb(ChartColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Whether any pixel of the 5 x 5 block around p has the colour.
bool colourNear(const QImage& image, QPoint p, const QColor& c, int radius = 2) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (image.rect().contains(q) && image.pixelColor(q).rgb() == c.rgb()) return true;
        }
    return false;
}

// A yellow section picture under the whole box, as the editor puts the section behind the model.
void addPicture(TPolygonChart& chart, double top = 0) {
    ChartSeries* corners = chart.addSeries(ChartSeriesType::Point);
    corners->addXY(0, top);
    corners->addXY(1000, 100);
    corners->seriesLook().pointer.visible = false;
    corners->excludeFromXAuto = corners->excludeFromYAuto = true;
    auto* picture = new ImageTool;
    picture->picture = QImage(16, 16, QImage::Format_RGB32);
    picture->picture.fill(QColor(255, 255, 0));
    picture->series = corners;
    chart.addTool(picture);
}

TEST(PolygonChart, DrawsBodiesReliefCoverNodesAndLine) {
    GeologyFixture t;
    t.buildTwoBodies();
    PolygonModel& m = t.model();
    // One node of body A fixed, one inner, the rest plain outline nodes.
    const int fixedNode = t.nodeAt(300, 40);
    const int innerNode = t.nodeAt(300, 70);
    ASSERT_GE(fixedNode, 4);
    ASSERT_GE(innerNode, 4);
    m.nodes[fixedNode].fixed = true;
    m.nodes[innerNode].linkClass = 2;
    line l;
    l.points = {{100, 90}, {900, 90}};
    m.lines.push_back(l);
    t.chart->RebuildLineSeries();
    addPicture(*t.chart);
    const QImage image = t.chart->renderToImage(t.chart->size());
    if (qEnvironmentVariableIsSet("QUOR_GEOLOGY_PNG")) image.save(qEnvironmentVariable("QUOR_GEOLOGY_PNG"));

    // The fills (away from the labels at the centres).
    EXPECT_EQ(image.pixelColor(t.pixel(130, 50)), QColor(0, 200, 0));
    EXPECT_EQ(image.pixelColor(t.pixel(630, 50)), QColor(0, 0, 200));
    // The picture shows below the top line, white covers it above (the top is at depth 8 at x=100).
    EXPECT_EQ(image.pixelColor(t.pixel(450, 50)), QColor(255, 255, 0));
    EXPECT_EQ(image.pixelColor(t.pixel(100, 3)), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(t.pixel(950, 6)), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(t.pixel(100, 12)), QColor(255, 255, 0));
    // The free line in red (smoothed over two rows).
    bool red = false;
    for (int dy = -1; dy <= 1; ++dy) {
        const QColor c = image.pixelColor(t.pixel(450, 90) + QPoint(0, dy));
        red = red || (c.red() > 200 && c.green() < 160 && c.blue() < 100);
    }
    EXPECT_TRUE(red);
    // Node squares: plain outline nodes blue, fixed black, inner green, the relief node grey.
    const int plainNode = t.nodeAt(100, 40);
    EXPECT_EQ(image.pixelColor(t.pixel(100, 40)), rgb(t.chart->nodeColor)) << plainNode;
    EXPECT_EQ(image.pixelColor(t.pixel(300, 40)), rgb(t.chart->fixedNodeColor));
    EXPECT_EQ(image.pixelColor(t.pixel(300, 70)), rgb(t.chart->innerNodeColor));
    EXPECT_EQ(m.nodes[4].placement, 6);
    EXPECT_EQ(image.pixelColor(t.pixel(m.nodes[4].x, m.nodes[4].z)), rgb(t.chart->boxNodeColor));
    // A square is 3 x 3: two pixels inside the body from a node the fill shows again.
    EXPECT_EQ(image.pixelColor(t.pixel(100, 40) + QPoint(3, 3)), QColor(0, 200, 0));

    // No squares at the box corners: with a colour found nowhere else, only the relief node has it.
    t.chart->boxNodeColor = RgbColor(255, 0, 255);
    const QImage again = t.chart->renderToImage(t.chart->size());
    EXPECT_TRUE(colourNear(again, t.pixel(m.nodes[4].x, m.nodes[4].z), QColor(255, 0, 255), 0));
    for (int corner = 0; corner < 4; ++corner)
        EXPECT_FALSE(colourNear(again, t.pixel(m.nodes[corner].x, m.nodes[corner].z), QColor(255, 0, 255), 3))
            << "corner " << corner;
}

TEST(PolygonChart, WithoutReliefTheCoverLiesAboveDepthZero) {
    GeologyFixture t;
    t.chart->resize(640, 420);
    t.chart->NewModel({}, false, 0, 1000, -20, 100);
    addPicture(*t.chart, -50);
    const ChartSeries* mask = t.chart->reliefMask;
    ASSERT_EQ(mask->count(), 2);
    EXPECT_EQ(mask->xValue(0), 0);
    EXPECT_EQ(mask->yValue(0), 0);
    EXPECT_EQ(mask->xValue(1), 1000);
    EXPECT_EQ(mask->yValue(1), 0);
    const QImage image = t.chart->renderToImage(t.chart->size());
    EXPECT_EQ(image.pixelColor(t.pixel(500, -10)), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(t.pixel(500, 10)), QColor(255, 255, 0));
}

TEST(PolygonChart, LabelTextsFollowTheModes) {
    GeologyFixture t;
    t.buildTwoBodies();
    aaa& v = t.model().polygons[1][0].aaa;
    v[SlotResistivity] = 123.456;
    v[SlotLabelText] = std::string("sand");
    struct Case {
        bool byParameters;
        int32_t mode;
        const char* text;
    };
    const Case cases[] = {{true, 0, " "},      {true, 1, "123.46"}, {true, 2, "123.46"},
                          {true, 3, "sand"},   {false, 1, "sand"},  {false, 0, "sand"}};
    for (const Case& c : cases) {
        t.chart->labelByParameters = c.byParameters;
        v[SlotLabelMode] = c.mode;
        t.chart->RebuildShapes();
        const int shape = t.chart->FindShape(1, 0);
        ASSERT_GE(shape, 0);
        const BodyShape& s = t.chart->bodySeries()->shape(shape);
        EXPECT_EQ(s.text, QString::fromLatin1(c.text)) << c.byParameters << " " << c.mode;
        EXPECT_EQ(s.label->text(), s.text);
        EXPECT_TRUE(s.label->visible());
    }
}

TEST(PolygonChart, BoxFromTheAxisMenuNeverShrinksPastAFreeNode) {
    GeologyFixture t;
    t.buildTwoBodies(false);
    t.chart->show();
    // The axes as an axis editor would leave them: right edge left of body B's nodes at 850.
    t.chart->bottomAxis()->setMinMax(-100, 800);
    t.chart->leftAxis()->setMinMax(-50, 150);
    t.chart->prepare();
    t.dialogs.popupAnswers.push_back(QStringLiteral("Fix"));
    const QPoint onAxis = t.chart->axisBand(t.chart->bottomAxis()).center();
    QTest::mouseClick(t.chart.get(), Qt::RightButton, Qt::ShiftModifier, onAxis);
    ASSERT_EQ(t.dialogs.kinds(), QStringList{QStringLiteral("popup")});
    const PolygonModel& m = t.model();
    EXPECT_EQ(m.boxX1, -100);
    EXPECT_EQ(m.boxX2, 1000);
    EXPECT_EQ(m.boxZ1, 0);
    EXPECT_EQ(m.boxZ2, 150);
    EXPECT_EQ(t.chart->bottomAxis()->minimum(), -100);
    EXPECT_EQ(t.chart->bottomAxis()->maximum(), 1000);
    EXPECT_EQ(t.chart->leftAxis()->minimum(), 0);
    EXPECT_EQ(t.chart->leftAxis()->maximum(), 150);
    // The bottom-left corner follows the box.
    EXPECT_EQ(m.nodes[1].x, -100);
    EXPECT_EQ(m.nodes[1].z, 150);
    EXPECT_EQ(m.nodes[2].x, 1000);
    EXPECT_EQ(m.nodes[2].z, 150);
}

// Six small bodies side by side: shapes 0..5 in polygon order.
void sixBodies(GeologyFixture& t) {
    t.build(false);
    for (int i = 0; i < 6; ++i) {
        const double x = 50 + 150.0 * i;
        t.addBody({{x, 30}, {x + 100, 30}, {x + 100, 60}, {x, 60}}, RgbColor(0, 40 * i, 0));
    }
}

std::vector<int> idsInOrder(const TPolygonChart& chart) {
    std::vector<int> ids;
    for (int i = 0; i < chart.bodySeries()->count(); ++i) ids.push_back(chart.bodySeries()->shape(i).id);
    return ids;
}

TEST(PolygonChart, MoveShapesToFrontPutsAnAscendingListFirstInListOrder) {
    struct Case {
        arofintM positions;
    };
    const Case cases[] = {{{2, 5}}, {{0, 1}}, {{3}}, {{1, 3, 4}}, {{5}}, {{0, 2, 3, 4, 5}}};
    for (const Case& c : cases) {
        GeologyFixture t;
        sixBodies(t);
        const std::vector<int> before = idsInOrder(*t.chart);
        std::vector<int> expected;
        for (int p : c.positions) expected.push_back(before[p]);
        for (int i = 0; i < 6; ++i)
            if (std::find(c.positions.begin(), c.positions.end(), i) == c.positions.end()) expected.push_back(before[i]);
        arofintM list = c.positions;
        t.chart->MoveShapesToFront(list);
        EXPECT_EQ(idsInOrder(*t.chart), expected) << ::testing::PrintToString(c.positions);
        arofintM front;
        for (int k = 0; k < static_cast<int>(c.positions.size()); ++k) front.push_back(k);
        EXPECT_EQ(list, front);
        // The drawing order is the list order.
        std::vector<QCPLayerable*> drawn, listed;
        for (QCPLayerable* l : t.chart->layer(QStringLiteral("bodies"))->children())
            if (dynamic_cast<BodyCurve*>(l)) drawn.push_back(l);
        for (int i = 0; i < t.chart->bodySeries()->count(); ++i) listed.push_back(t.chart->bodySeries()->shape(i).curve);
        EXPECT_EQ(drawn, listed);
        // Every body still finds its own shape.
        for (size_t g = 1; g < t.model().polygons.size(); ++g) {
            const int s = t.chart->FindShape(static_cast<int>(g), 0);
            ASSERT_GE(s, 0);
            EXPECT_EQ(t.chart->bodySeries()->shape(s).id, ShapeIdOf(t.model().polygons[g][0]));
        }
    }
}

TEST(PolygonChart, ShapeIdsToIndexesKeepsTheListsParallel) {
    GeologyFixture t;
    sixBodies(t);
    const std::vector<int> ids = idsInOrder(*t.chart);
    // The shape at position 1 goes: later shapes move up one place.
    t.chart->bodySeries()->remove(1);
    struct Case {
        arofintM ids, polygons, subPolygons;
        arofintM positions, polygonsOut, subPolygonsOut;
    };
    const Case cases[] = {
        {{ids[3], -1, 999, ids[0]}, {10, 11, 12, 13}, {20, 21, 22, 23}, {2, 0}, {10, 13}, {20, 23}},
        {{ids[1]}, {7}, {8}, {}, {}, {}},
        {{ids[5], ids[4], ids[2]}, {1, 2, 3}, {4, 5, 6}, {4, 3, 1}, {1, 2, 3}, {4, 5, 6}},
        {{}, {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        arofintM polygons = c.polygons, subPolygons = c.subPolygons, positions = {77};
        t.chart->ShapeIdsToIndexes(c.ids, polygons, positions, subPolygons);
        EXPECT_EQ(positions, c.positions) << ::testing::PrintToString(c.ids);
        EXPECT_EQ(polygons, c.polygonsOut);
        EXPECT_EQ(subPolygons, c.subPolygonsOut);
    }
    // The ids list may be the list of positions itself.
    arofintM list = {ids[4], ids[0]}, polygons = {1, 2}, subPolygons = {3, 4};
    t.chart->ShapeIdsToIndexes(list, polygons, list, subPolygons);
    EXPECT_EQ(list, (arofintM{3, 0}));
}

TEST(PolygonChart, AFreshChartIgnoresTheMouse) {
    GeologyFixture t;
    t.chart->resize(400, 300);
    t.chart->show();
    int moves = 0;
    t.chart->onMouseMoveModel = [&](QObject*) { ++moves; };
    QTest::mouseMove(t.chart.get(), QPoint(200, 150));
    QTest::mouseMove(t.chart.get(), QPoint(210, 160));
    QTest::mouseClick(t.chart.get(), Qt::RightButton, {}, QPoint(200, 150));
    EXPECT_EQ(moves, 0);
    EXPECT_TRUE(t.dialogs.calls.empty());
    // With a model the same moves are reported, in model units.
    t.build();
    t.chart->show();
    QTest::mouseMove(t.chart.get(), t.pixel(400, 50));
    EXPECT_GE(moves, 1);
    EXPECT_NEAR(t.chart->mousePoint.re, 400, 3);
    EXPECT_NEAR(t.chart->mousePoint.im, 50, 1);
}

TEST(PolygonChart, ARightPressNearANodeOpensTheNodeDialogOnlyWhenIdle) {
    GeologyFixture t;
    t.buildTwoBodies();
    t.chart->show();
    int shown = 0;
    t.dialogs.onExec = [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Node"));
        ++shown;
        return int(QDialog::Rejected);
    };
    t.chart->busy = true;
    QTest::mouseClick(t.chart.get(), Qt::RightButton, {}, t.pixel(100, 40) + QPoint(2, 2));
    EXPECT_EQ(shown, 0);
    t.chart->busy = false;
    // Within 5 pixels in every mode; further away nothing opens.
    for (int mode : {-1, 3, 9}) {
        t.chart->editMode = mode;
        QTest::mouseClick(t.chart.get(), Qt::RightButton, {}, t.pixel(100, 40) + QPoint(3, 3));
    }
    EXPECT_EQ(shown, 3);
    QTest::mouseClick(t.chart.get(), Qt::RightButton, {}, t.pixel(100, 40) + QPoint(6, 6));
    EXPECT_EQ(shown, 3);
    // A rejected dialog leaves the node where it was.
    EXPECT_EQ(t.model().nodes[t.nodeAt(100, 40)].z, 40);
    EXPECT_EQ(t.chart->markSeries->count(), 0);
}

}  // namespace
}  // namespace quor
