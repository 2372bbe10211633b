/*
 * Tests the box-model routines. BuildInitialModel turns a box and an optional relief profile into
 * corner and relief nodes and a single doubled ring. NodePlacement classifies a node against that
 * box, MoveBoxNodes and ConstrainBoxNodeMove pull nodes onto their edge, and FreeNodeExtents
 * measures the free nodes only. The tests use these placement codes: 0 free, 1 top-left corner or
 * left side, 2 bottom-left, 3 bottom, 4 bottom-right, 5 top-right corner or right side, and 6 a
 * relief node. Z grows downward, so Z1 is the top and Z2 the bottom, and the later tests reuse the
 * nodes and ring that build() returns.
 */
#include "core/geology/modelbox.h"

#include <variant>

#include <gtest/gtest.h>

namespace quor {
namespace {

// Result of one BuildInitialModel call: the nodes it wrote, the box as a polygon list, and the
// node count it returned.
struct Built {
    Tnodes nodes;
    SPolygon box;
    int count = 0;
};

// The defaults give the box X 0..1000 and Z 0..100; they are handed to BuildInitialModel in the
// order Z2, Z1, X2, X1.
Built build(const arofcomplexM& relief, bool hasRelief, double x1 = 0, double x2 = 1000, double z1 = 0,
            double z2 = 100) {
    Built b;
    b.nodes = {node{5, 5, true, 2, 3}};  // whatever was there before is replaced
    b.count = BuildInitialModel(b.nodes, b.box, relief, hasRelief, z2, z1, x2, x1);
    return b;
}

// Only 200, 500 and 800 lie strictly inside 0..1000; -100 and 1100 serve only to interpolate the
// depths at the two sides.
const arofcomplexM threeInside{{-100, 5}, {200, 8}, {500, 12}, {800, 6}, {1100, 4}};

TEST(BuildInitialModel, BoxTable) {
    struct Case {
        const char* what;
        arofcomplexM relief;
        bool hasRelief;
        Tnodes nodes;  // x, z, placement
        arofintM ring;
    };
    auto n = [](double x, double z, int placement) { return node{x, z, false, 0, placement}; };
    // Side depths are interpolated from the relief points on either side of X1 and X2. With
    // threeInside, x=0 lies between (-100,5) and (200,8), so 5 + 100/300*3 = 6, and x=1000 lies
    // between (800,6) and (1100,4), so 6 - 200/300*2 = 14/3. In the trimmed case the sides give 2
    // + 200/300 and 5 + 100/400*2 = 5.5. Inside points are appended right to left with placement
    // 6, and the ring walks the nodes forward, returns to 0 and walks them backward.
    const Case cases[] = {
        {"no relief", {}, false, {n(0, 0, 1), n(0, 100, 2), n(1000, 100, 4), n(1000, 0, 5)}, {0, 1, 2, 3, 0, 3, 2, 1}},
        {"relief points given but the flag clear", threeInside, false,
         {n(0, 0, 1), n(0, 100, 2), n(1000, 100, 4), n(1000, 0, 5)}, {0, 1, 2, 3, 0, 3, 2, 1}},
        {"flag set without points", {}, true, {n(0, 0, 1), n(0, 100, 2), n(1000, 100, 4), n(1000, 0, 5)},
         {0, 1, 2, 3, 0, 3, 2, 1}},
        {"three relief points inside, nodes right to left", threeInside, true,
         {n(0, 6, 1), n(0, 100, 2), n(1000, 100, 4), n(1000, 14.0 / 3.0, 5), n(800, 6, 6), n(500, 12, 6),
          n(200, 8, 6)},
         {0, 1, 2, 3, 4, 5, 6, 0, 6, 5, 4, 3, 2, 1}},
        {"relief entirely left of the box: its last point only", {{-300, 5}, {-200, 7}, {-100, 9}}, true,
         {n(0, 9, 1), n(0, 100, 2), n(1000, 100, 4), n(1000, 9, 5)}, {0, 1, 2, 3, 0, 3, 2, 1}},
        {"relief entirely right of the box: its first point only", {{1100, 3}, {1200, 4}}, true,
         {n(0, 3, 1), n(0, 100, 2), n(1000, 100, 4), n(1000, 3, 5)}, {0, 1, 2, 3, 0, 3, 2, 1}},
        {"points exactly on X1 and X2 make no node", {{0, 10}, {500, 20}, {1000, 30}}, true,
         {n(0, 10, 1), n(0, 100, 2), n(1000, 100, 4), n(1000, 30, 5), n(500, 20, 6)}, {0, 1, 2, 3, 4, 0, 4, 3, 2, 1}},
        {"far points trimmed, the neighbours of the box kept",
         {{-500, 1}, {-200, 2}, {100, 3}, {900, 5}, {1300, 7}, {1500, 9}}, true,
         {n(0, 2.0 + 2.0 / 3.0, 1), n(0, 100, 2), n(1000, 100, 4), n(1000, 5.5, 5), n(900, 5, 6), n(100, 3, 6)},
         {0, 1, 2, 3, 4, 5, 0, 5, 4, 3, 2, 1}},
    };
    // Each case checks the returned count, every node field and the one ring against the table.
    for (const Case& c : cases) {
        const Built b = build(c.relief, c.hasRelief);
        EXPECT_EQ(b.count, static_cast<int>(c.nodes.size())) << c.what;
        ASSERT_EQ(b.nodes.size(), c.nodes.size()) << c.what;
        for (size_t i = 0; i < c.nodes.size(); ++i) {
            EXPECT_EQ(b.nodes[i].x, c.nodes[i].x) << c.what << " node " << i;
            EXPECT_NEAR(b.nodes[i].z, c.nodes[i].z, 1e-12) << c.what << " node " << i;
            EXPECT_EQ(b.nodes[i].placement, c.nodes[i].placement) << c.what << " node " << i;
            // New nodes are free of the placeholder's fixed flag and link class 2, which shows the
            // list is replaced and not merged.
            EXPECT_FALSE(b.nodes[i].fixed);
            EXPECT_EQ(b.nodes[i].linkClass, 0);
        }
        ASSERT_EQ(b.box.size(), 1u) << c.what;
        EXPECT_EQ(b.box[0].ring, c.ring) << c.what;
        EXPECT_EQ(b.box[0].ring.size(), 2 * c.nodes.size()) << c.what;
    }
}

// The box sub-polygon carries -1 in slot 0 and leaves every other slot empty.
TEST(BuildInitialModel, BoxSubPolygonValues) {
    const Built b = build({}, false);
    EXPECT_EQ(std::get<int32_t>(b.box[0].aaa[0]), -1);
    for (int slot = 1; slot < BodyValueCount; ++slot) {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(b.box[0].aaa[slot])) << slot;
    }
    // A box of -50..250 by 10..60 shows the corners take X1, Z1 and X2, Z2 directly from the
    // arguments.
    const Built other = build({}, false, -50, 250, 10, 60);
    EXPECT_EQ(other.nodes[0], (node{-50, 10, false, 0, 1}));
    EXPECT_EQ(other.nodes[2], (node{250, 60, false, 0, 4}));
    // No relief point plays a part: the flat top Z1 is used.
    for (const arofcomplexM& relief : {arofcomplexM{}, arofcomplexM{{2000, 1}, {-10, 2}}}) {
        // Z1 is 7 here, so a flat top can be told apart from any relief depth.
        const Built flat = build(relief, true, 0, 1000, 7, 100);
        EXPECT_EQ(flat.count, 4);
        EXPECT_EQ(flat.nodes[0].z, 7);
        EXPECT_EQ(flat.nodes[3].z, 7);
    }
}

TEST(NodePlacement, TestOrderAndTolerances) {
    Built b = build(threeInside, true);  // relief nodes 4 (800,6), 5 (500,12), 6 (200,8)
    const AllSpolygon polygons{b.box};
    struct Case {
        double x, z;
        int expected;
        const char* what;
    };
    // The tolerance is 1e-5 model units: 1e-6 off the left side still counts, 2e-5 does not. A
    // point within it of the bottom-left corner gets 2, not the left side's 1, while 1e-4 above
    // that corner falls back to 1. Near relief node (500,12), being 6e-6 off in both coordinates
    // still gives 6, and 1e-5 off in both gives a free node.
    const Case cases[] = {
        {0, 100 - 1e-6, 2, "bottom-left within 1e-5"},
        {0, 100 - 1e-4, 1, "left side just above the corner"},
        {0, 6, 1, "top-left corner"},
        {1e-6, 50, 1, "left side within 1e-5"},
        {2e-5, 50, 0, "just inside the box"},
        {1000, 100, 4, "bottom-right"},
        {1000, 30, 5, "right side"},
        {1000, 14.0 / 3.0, 5, "top-right corner"},
        {500, 100 + 1e-6, 3, "bottom"},
        {500 + 6e-6, 12 - 6e-6, 6, "within 1e-5 of a relief node"},
        {500 + 1e-5, 12 - 1e-5, 0, "just beyond 1e-5 of it"},
        {500, 50, 0, "free"},
    };
    // Each probe is appended as a new free node and the last index is classified. Earlier probes
    // stay in the list, but no ring refers to them.
    for (const Case& c : cases) {
        b.nodes.push_back(node{c.x, c.z, false, 0, 0});
        const int i = static_cast<int>(b.nodes.size()) - 1;
        // The arguments after the nodes are Z2, X2 and X1.
        EXPECT_EQ(NodePlacement(i, polygons, b.nodes, 100, 1000, 0), c.expected) << c.what;
    }
    EXPECT_EQ(NodePlacement(5, polygons, b.nodes, 100, 1000, 0), 6);  // a relief node itself
}

TEST(MoveBoxNodes, EachPlacementToItsEdge) {
    struct Case {
        int placement;
        double x, z;
    };
    // All nodes start at (3,4), and each placement moves only the coordinates its edge fixes.
    // Placements 1 and 5 set x to X1 or X2, 3 sets z to Z2, 2 and 4 set both, and 0 and 6 stay
    // put.
    const Case cases[] = {{0, 3, 4}, {1, 0, 4}, {2, 0, 100}, {3, 3, 100}, {4, 1000, 100}, {5, 1000, 4}, {6, 3, 4}};
    Tnodes nodes;
    for (const Case& c : cases) nodes.push_back(node{3, 4, false, 0, c.placement});
    // No Z1 is passed, so the placement-1 and placement-5 nodes keep z = 4.
    MoveBoxNodes(nodes, 100, 1000, 0);
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].x, cases[i].x) << cases[i].placement;
        EXPECT_EQ(nodes[i].z, cases[i].z) << cases[i].placement;
    }
}

TEST(FreeNodeExtents, OnlyFreeNodesCount) {
    double minX = 0, maxX = 0, maxZ = 0;
    // With no free node the outputs become the sentinels 1e30 and -1e30, overwriting the zeros
    // they held.
    FreeNodeExtents(minX, maxX, {node{-5, 500, false, 0, 1}}, maxZ);
    EXPECT_EQ(minX, 1e30);
    EXPECT_EQ(maxX, -1e30);
    EXPECT_EQ(maxZ, -1e30);
    // The free nodes (30,20), (10,70) and (40,5) give 10, 40 and 70. The placement-1 node at x=-5
    // and the placement-6 node at x=2000 would widen the range if they were counted.
    const Tnodes nodes{node{-5, 500, false, 0, 1}, node{30, 20, false, 0, 0}, node{10, 70, false, 0, 0},
                       node{2000, 0, false, 0, 6}, node{40, 5, false, 0, 0}};
    FreeNodeExtents(minX, maxX, nodes, maxZ);
    EXPECT_EQ(minX, 10);
    EXPECT_EQ(maxX, 40);
    EXPECT_EQ(maxZ, 70);
}

TEST(ConstrainBoxNodeMove, BoxNodesStayOnTheirSide) {
    const Built b = build(threeInside, true);  // nodes 0-3 corners, 4 (800,6), 5 (500,12), 6 (200,8)
    AllSpolygon polygons{b.box};
    Tnodes nodes = b.nodes;
    nodes.push_back(node{400, 50, false, 0, 0});  // an ordinary node, 7
    struct Case {
        int node;
        bool hasRelief;
        double x, z;
        bool expected;
        double ex, ez;
        const char* what;
    };
    // Z1 is passed as 2 although the box was built at 0, so the flat-top case shows that the
    // argument sets the top. Relief node 5 dragged to x=650 lands on the relief between (500,12)
    // and (800,6): 12 - 150/300*6 = 9. Dragged to 1200 it stops at X2 and takes that side's depth,
    // 14/3. Refused moves leave x and z as given.
    const Case cases[] = {
        {0, true, 30, 150, true, 0, 100, "top-left: on X1, no deeper than Z2"},
        {0, true, -20, 40, true, 0, 40, "top-left: up and down the left side"},
        {3, true, 900, 20, true, 1000, 20, "top-right: on X2"},
        {5, true, 650, 90, true, 650, 9, "relief node follows the relief"},
        {5, true, 1200, 0, true, 1000, 14.0 / 3.0, "relief node kept inside the box"},
        {5, false, 650, 90, true, 650, 2, "flat top without relief"},
        {1, true, 30, 40, false, 30, 40, "bottom-left corner refused"},
        {2, true, 900, 40, false, 900, 40, "bottom-right corner refused"},
        {7, true, 1300, 140, false, 1300, 140, "ordinary node refused, position untouched"},
    };
    for (const Case& c : cases) {
        // Fresh copies are made for each case, because the call writes the constrained position
        // back through z and x.
        double x = c.x, z = c.z;
        // After the polygons come z, x, Z2 = 100, Z1 = 2, X2 = 1000 and X1 = 0.
        EXPECT_EQ(ConstrainBoxNodeMove(c.node, threeInside, c.hasRelief, nodes, polygons, z, x, 100, 2, 1000, 0),
                  c.expected)
            << c.what;
        EXPECT_NEAR(x, c.ex, 1e-12) << c.what;
        EXPECT_NEAR(z, c.ez, 1e-12) << c.what;
    }
    double x = 650, z = 90;
    EXPECT_TRUE(ConstrainBoxNodeMove(5, {}, true, nodes, polygons, z, x, 100, 2, 1000, 0));  // no points: flat top
    EXPECT_EQ(z, 2);
}

TEST(ConstrainBoxNodeMove, BottomNodeStaysOnTheBottom) {
    // A hand-made box with a bottom node 4 made with it.
    const Tnodes nodes{node{0, 0, false, 0, 1}, node{0, 100, false, 0, 2}, node{1000, 100, false, 0, 4},
                       node{1000, 0, false, 0, 5}, node{500, 100, false, 0, 3}};
    Polygon box;
    // This is a doubled ring with bottom node 4 between bottom corners 1 and 2, forward and then
    // back.
    box.ring = {0, 1, 4, 2, 3, 0, 3, 2, 4, 1};
    const AllSpolygon polygons{{box}};
    double x = 300, z = 40;
    // A placement-3 node keeps the dragged x of 300 and is pinned to Z2 = 100.
    EXPECT_TRUE(ConstrainBoxNodeMove(4, {}, false, nodes, polygons, z, x, 100, 0, 1000, 0));
    EXPECT_EQ(x, 300);
    EXPECT_EQ(z, 100);
    x = -30;
    // On the bottom, x = -30 is clamped to X1 = 0.
    EXPECT_TRUE(ConstrainBoxNodeMove(4, {}, false, nodes, polygons, z, x, 100, 0, 1000, 0));
    EXPECT_EQ(x, 0);
    // A ring that is not a doubled box ring has no box-outline nodes.
    const AllSpolygon plain{{Polygon{{0, 1, 2, 3}, {}}}};
    EXPECT_FALSE(ConstrainBoxNodeMove(0, {}, false, nodes, plain, z, x, 100, 0, 1000, 0));
    // With no polygons at all, no box holds the node either.
    EXPECT_FALSE(ConstrainBoxNodeMove(0, {}, false, nodes, {}, z, x, 100, 0, 1000, 0));
}

}  // namespace
}  // namespace quor
