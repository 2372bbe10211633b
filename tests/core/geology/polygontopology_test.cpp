/*
 * Tests the topology edits on a model whose polygon 0 is the box and where each polygon is a list
 * of bodies (sub-polygons) with rings of indexes into one shared node list. The Model helper
 * builds the box plus given nodes and bodies, then recomputes link classes for every polygon.
 * After each edit, expectConsistent checks that ring entries are in range, that each polygon's
 * bodies are connected through shared nodes and that every stored link class equals a fresh
 * CollectNodeEdges. An edit either returns true and leaves a consistent model, or returns false;
 * several tests also check that a refusal changes nothing. Later blocks cover relief reordering,
 * box resizing over a relief and a long random sequence of edits.
 */
#include "core/geology/polygontopology.h"

#include <algorithm>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "core/geology/modelbox.h"
#include "core/geology/polygongeometry.h"

namespace quor {
namespace {

// A plain node at (x, z): not fixed, placement 0, link class 0.
node at(double x, double z) { return node{x, z, false, 0, 0}; }

// Wraps a ring into a body that takes the current DefaultBodyValues.
Polygon ringOf(arofintM ring) { return NewSubPolygon(ring); }

// A model: the box 0..1000 x 0..100 (nodes 0-3, polygon 0) plus the given polygons over the
// given extra nodes (numbered from 4). Link classes are computed as an edit would leave them.
struct Model {
    // The four box corners are nodes 0–3 at (0,0), (0,100), (1000,100) and (1000,0).
    Tnodes nodes{at(0, 0), at(0, 100), at(1000, 100), at(1000, 0)};
    // The box ring goes round the corners and back the other way, so every corner appears twice.
    AllSpolygon polygons{{ringOf({0, 1, 2, 3, 0, 3, 2, 1})}};
    // Extra nodes are appended from index 4 and bodies from polygon 1, so the indexes in callers'
    // rings rely on this order.
    Model(std::initializer_list<node> extra, std::initializer_list<SPolygon> bodies) {
        nodes.insert(nodes.end(), extra.begin(), extra.end());
        polygons.insert(polygons.end(), bodies.begin(), bodies.end());
        recompute();
    }
    // Link classes are recomputed for all polygons, because rings edited by hand otherwise leave
    // them stale and expectConsistent would fail.
    void recompute() {
        for (int g = 0; g < static_cast<int>(polygons.size()); ++g) RecomputeLinkClasses(g, polygons, nodes);
    }
    // Moves a node without recomputing anything; tests then ask ValidateMovedNodes to judge the
    // new position.
    void move(int n, double x, double z) {
        nodes[n].x = x;
        nodes[n].z = z;
    }
};

// Polygon 1: the quadrilateral A B C E in three bodies round the inner node D; polygon 2: a
// triangle to the right of it.
Model threeBodies() {
    // A=4 B=5 C=6 E=7 D=8 T1=9 T2=10 T3=11
    return Model({at(100, 10), at(300, 10), at(300, 60), at(100, 60), at(200, 35), at(500, 10), at(700, 10),
                  at(600, 60)},
                 {{ringOf({4, 5, 8}), ringOf({5, 6, 8}), ringOf({6, 7, 4, 8})}, {ringOf({9, 10, 11})}});
}

// Every ring entry names a node, every polygon is connected and every link class is fresh.
void expectConsistent(const AllSpolygon& polygons, const Tnodes& nodes) {
    // Range check first, so the link-class loop below can index nodes safely.
    const int n = static_cast<int>(nodes.size());
    for (int g = 0; g < static_cast<int>(polygons.size()); ++g) {
        ASSERT_FALSE(polygons[g].empty()) << "polygon " << g;
        for (const Polygon& p : polygons[g]) {
            for (int i : p.ring) ASSERT_TRUE(i >= 0 && i < n) << "polygon " << g << " entry " << i;
        }
        // Reachability spreads from body 0 to any body sharing a node with a reached one. Running
        // subs passes is enough, since each pass extends every chain by at least one body.
        const int subs = static_cast<int>(polygons[g].size());
        std::vector<bool> reached(subs, false);
        reached[0] = true;
        for (int pass = 0; pass < subs; ++pass) {
            for (int i = 0; i < subs; ++i) {
                for (int j = 0; j < subs; ++j) {
                    if (reached[i] && SubPolygonsShareNode(i, j, g, polygons)) reached[j] = true;
                }
            }
        }
        for (int i = 0; i < subs; ++i) EXPECT_TRUE(reached[i]) << "polygon " << g << " sub " << i;
        for (const Polygon& p : polygons[g]) {
            // The stored link class must equal a fresh count of edges, so an edit that forgets to
            // refresh it fails here.
            for (int i : p.ring) EXPECT_EQ(nodes[i].linkClass, CollectNodeEdges(i, g, polygons, nodes)) << i;
        }
    }
}

// Each case starts from a fresh three-body model. A refused outline must leave nodes and polygons
// untouched. An accepted one becomes polygon 3 with new plain nodes 12–14 and is stored
// counter-clockwise.
TEST(AddPolygon, RefusesOverlapsAndStoresCounterClockwise) {
    struct Case {
        std::string name;
        arofcomplexM points;
        bool added;
    };
    const std::vector<Case> cases{
        {"two points", {{400, 80}, {450, 80}}, false},
        {"first point inside a body", {{150, 20}, {450, 90}, {400, 80}}, false},
        {"first point inside a body, clockwise", {{150, 20}, {400, 80}, {450, 90}}, false},
        {"encloses a node of a body", {{50, 5}, {350, 5}, {350, 20}}, false},
        {"free counter-clockwise", {{400, 80}, {450, 80}, {420, 95}}, true},
        {"free clockwise", {{400, 80}, {420, 95}, {450, 80}}, true},
    };
    // The "encloses a node" case spans x 50..350 at z 5..20, which holds node A (100,10) and node
    // B (300,10).
    for (const Case& c : cases) {
        Model m = threeBodies();
        const Model before = m;
        const bool added = AddPolygon(c.points, m.polygons, m.nodes);
        EXPECT_EQ(added, c.added) << c.name;
        if (!added) {
            EXPECT_EQ(m.polygons, before.polygons) << c.name;
            EXPECT_EQ(m.nodes, before.nodes) << c.name;
            continue;
        }
        ASSERT_EQ(m.polygons.size(), 4u) << c.name;
        ASSERT_EQ(m.polygons[3].size(), 1u);
        const Polygon& p = m.polygons[3][0];
        EXPECT_EQ(p.ring, (arofintM{12, 13, 14})) << c.name;
        EXPECT_FALSE(IsClockwiseRing(p.ring, m.nodes)) << c.name;
        EXPECT_EQ(p.aaa, DefaultBodyValues);
        for (int i : p.ring) EXPECT_EQ(m.nodes[i], at(m.nodes[i].x, m.nodes[i].z));
        // A clockwise input is stored reversed, so its middle point (420,95) stays in node 13. A
        // counter-clockwise input keeps its order, so node 13 is (450,80).
        EXPECT_TRUE(IsClockwise(c.points) == (m.nodes[13].x == 420.0)) << c.name;
    }
}

// CheckNewPolygonPoint judges the points drawn so far; closing adds the segment from the last
// point back to the first. The last two cases differ only in closing: the segment across the body
// is refused only when it is checked.
TEST(CheckNewPolygonPoint, Cases) {
    struct Case {
        std::string name;
        arofcomplexM points;
        bool closing;
        bool ok;
    };
    const std::vector<Case> cases{
        {"first point free", {{400, 80}}, false, true},
        {"point inside a body", {{150, 20}}, false, false},
        {"segment crosses an outline", {{50, 30}, {150, 30}}, false, false},
        {"free segment", {{400, 80}, {450, 80}}, false, true},
        {"third segment crosses an outline", {{400, 80}, {450, 80}, {200, 5}}, false, false},
        {"crosses an earlier segment", {{400, 80}, {450, 80}, {450, 90}, {430, 70}}, false, false},
        {"free third point", {{400, 80}, {450, 80}, {420, 95}}, false, true},
        {"closing segment free", {{400, 80}, {450, 80}, {420, 95}}, true, true},
        {"closing segment crosses an outline", {{250, 80}, {320, 90}, {330, 70}, {150, 70}}, false, true},
        {"closing segment crosses an outline, closing", {{250, 80}, {320, 90}, {330, 70}, {150, 70}}, true, true},
        {"closing segment through a body", {{320, 5}, {340, 40}, {320, 50}, {90, 50}}, false, false},
        {"closing across a body only", {{90, 65}, {320, 65}, {320, 5}}, true, false},
        {"same, not closing", {{90, 65}, {320, 65}, {320, 5}}, false, true},
    };
    // One model serves every case, since the check takes it read-only here.
    const Model m = threeBodies();
    for (const Case& c : cases) {
        EXPECT_EQ(CheckNewPolygonPoint(c.points, m.polygons, m.nodes, c.closing), c.ok) << c.name;
    }
}

// Bodies 0 and 2 share nodes 5 and 6, bodies 1 and 3 share nodes 9 and 10, and the two pairs share
// nothing. The split keeps the group of body 0 in polygon 1 and moves each later group to a new
// polygon in order: {8,9,10} and {10,9,11} become polygon 2.
TEST(SplitPolygon, LaterPartsBecomeNewPolygonsInLabelOrder) {
    // Polygon 1: four triangles; 0 and 2 share node 6, 1 and 3 share node 10.
    Model m({at(100, 10), at(150, 10), at(125, 30), at(175, 30), at(300, 10), at(350, 10), at(325, 30),
             at(375, 30), at(200, 50), at(200, 80), at(230, 50)},
            {{ringOf({4, 5, 6}), ringOf({8, 9, 10}), ringOf({6, 5, 7}), ringOf({10, 9, 11})}});
    // A non-zero placement on node 8, which moves to the new polygon, must read 0 after the split.
    m.nodes[8].placement = 3;
    // A fifth body over nodes 12–14 shares no node with the others, so it becomes a third group
    // and polygon 3.
    m.polygons[1].push_back(ringOf({12, 13, 14}));
    // Body values travel with their body: 7.0 set on body 1 turns up on the first body of polygon
    // 2.
    m.polygons[1][1].aaa[SlotResistivity] = 7.0;
    SplitPolygon(1, m.polygons, m.nodes);
    ASSERT_EQ(m.polygons.size(), 4u);
    EXPECT_EQ(m.polygons[1].size(), 2u);
    EXPECT_EQ(m.polygons[1][1].ring, (arofintM{6, 5, 7}));
    ASSERT_EQ(m.polygons[2].size(), 2u);
    EXPECT_EQ(m.polygons[2][0].ring, (arofintM{8, 9, 10}));
    EXPECT_EQ(m.polygons[2][0].aaa[SlotResistivity], BodyValue{7.0});
    EXPECT_EQ(m.polygons[2][1].ring, (arofintM{10, 9, 11}));
    EXPECT_EQ(m.polygons[3][0].ring, (arofintM{12, 13, 14}));
    EXPECT_EQ(m.nodes[8].placement, 0);
    expectConsistent(m.polygons, m.nodes);
    // Nothing beyond the last polygon.
    const AllSpolygon before = m.polygons;
    // An index past the last polygon leaves the model unchanged.
    SplitPolygon(9, m.polygons, m.nodes);
    EXPECT_EQ(m.polygons, before);
}

// Deletion is refused when a ring would drop below three nodes. On success, every node above the
// deleted one moves down one index. In the quads, {4,5,6,7} without 5 becomes {4,6,7}, renumbered
// to {4,5,6}. Likewise {5,8,9,6} becomes {8,9,6}, renumbered to {7,8,5}, and old node 6 is now
// node 5.
TEST(DeleteNode, KeepsOnlyRingsOfThreeNodes) {
    struct Case {
        std::string name;
        Model model;
        int node;
        bool ok;
    };
    // Two triangles sharing the edge 5-6; two quadrilaterals sharing the edge 5-6.
    const Model triangles({at(100, 10), at(200, 10), at(150, 50), at(250, 50)},
                          {{ringOf({4, 5, 6}), ringOf({5, 7, 6})}});
    const Model quads({at(100, 10), at(200, 10), at(200, 50), at(100, 50), at(300, 10), at(300, 50)},
                      {{ringOf({4, 5, 6, 7}), ringOf({5, 8, 9, 6})}});
    const Model single({at(100, 10), at(200, 10), at(150, 50)}, {{ringOf({4, 5, 6})}});
    std::vector<Case> cases{
        {"node of a lone triangle", single, 5, false},
        {"shared node of two triangles", triangles, 5, false},
        {"shared node of two quadrilaterals", quads, 5, true},
    };
    // Each case owns its model copy, so a successful delete in one case does not affect the
    // others.
    for (Case& c : cases) {
        Model& m = c.model;
        const size_t count = m.nodes.size();
        EXPECT_EQ(DeleteNode(c.node, 1, m.polygons, m.nodes), c.ok) << c.name;
        if (!c.ok) continue;
        EXPECT_EQ(m.nodes.size(), count - 1);
        ASSERT_EQ(m.polygons[1].size(), 2u) << c.name;
        EXPECT_EQ(m.polygons[1][0].ring, (arofintM{4, 5, 6}));
        EXPECT_EQ(m.polygons[1][1].ring, (arofintM{7, 8, 5}));
        EXPECT_EQ(m.nodes[5], quads.nodes[6]);
        expectConsistent(m.polygons, m.nodes);
    }
}

TEST(DeleteNode, RefusesAnEdgeThatWouldCrossAnotherPolygon) {
    // Polygon 1 has a notch at node 7; the small triangle of polygon 2 sits in the notch, across
    // the line the edge 6-8 would take without node 7.
    Model m({at(100, 10), at(300, 10), at(300, 60), at(200, 30), at(100, 60), at(190, 55), at(210, 55), at(200, 65)},
            {{ringOf({4, 5, 6, 7, 8})}, {ringOf({9, 10, 11})}});
    // The same model without polygon 2: here deletion succeeds. {4,5,6,7,8} without 7 becomes
    // {4,5,6,8}, and node 8 renumbers to 7.
    Model open = m;
    open.polygons.pop_back();
    EXPECT_FALSE(DeleteNode(7, 1, m.polygons, m.nodes));
    ASSERT_TRUE(DeleteNode(7, 1, open.polygons, open.nodes));
    EXPECT_EQ(open.polygons[1][0].ring, (arofintM{4, 5, 6, 7}));
}

TEST(DeleteNode, BoxCornersStay) {
    // The box corners are found by their indexes: neither deleting nor merging removes one.
    for (int corner : {0, 1, 2, 3}) {
        Model m = threeBodies();
        // Attaching a body across the box adds node 12 at (500,5), so node 12 exists as a merge
        // target. The box corners then appear in two bodies of polygon 0.
        ASSERT_TRUE(AttachSubPolygonToBox(0, 3, false, m.nodes, m.polygons, {{0, 0}, {500, 5}, {1000, 0}}, 100, 1000,
                                          0));
        const Model before = m;
        EXPECT_FALSE(DeleteNode(corner, 0, m.polygons, m.nodes)) << corner;
        EXPECT_FALSE(MergeNodes(corner, 12, 0, m.nodes, m.polygons, 0)) << corner;
        EXPECT_EQ(m.nodes, before.nodes);
        EXPECT_EQ(m.polygons, before.polygons);
        // TidyBoxRing must not drop a corner either.
        TidyBoxRing(m.polygons, m.nodes);
        EXPECT_EQ(m.polygons, before.polygons);
    }
}

// Dividing along the chord 4–6 gives {4,5,6} and {6,7,4}, while the chord between ring neighbours
// 4 and 5 is refused. The old shape id 17 is handed back through shape. Both halves get -1 in that
// slot but keep the other values.
TEST(DivideSubPolygon, QuadrilateralBetweenOppositeCorners) {
    // a b c d = 4 5 6 7, counter-clockwise.
    Model m({at(100, 10), at(300, 10), at(300, 60), at(100, 60)}, {{ringOf({4, 5, 6, 7})}});
    m.polygons[1][0].aaa[SlotShapeId] = int32_t{17};
    m.polygons[1][0].aaa[SlotResistivity] = 55.0;
    int shape = 0;
    // The refused attempt runs on its own copy, so m reaches the successful division unchanged.
    Model neighbours = m;
    EXPECT_FALSE(DivideSubPolygon(4, 5, 1, shape, neighbours.nodes, neighbours.polygons));
    ASSERT_TRUE(DivideSubPolygon(4, 6, 1, shape, m.nodes, m.polygons));
    EXPECT_EQ(shape, 17);
    ASSERT_EQ(m.polygons[1].size(), 2u);
    EXPECT_EQ(m.polygons[1][0].ring, (arofintM{4, 5, 6}));
    EXPECT_EQ(m.polygons[1][1].ring, (arofintM{6, 7, 4}));
    for (const Polygon& p : m.polygons[1]) {
        EXPECT_EQ(p.aaa[SlotShapeId], BodyValue{int32_t{-1}});
        EXPECT_EQ(p.aaa[SlotResistivity], BodyValue{55.0});
    }
    EXPECT_EQ(m.nodes[4].linkClass, 1);
    expectConsistent(m.polygons, m.nodes);
}

TEST(DivideSubPolygon, RefusesAChordThatLeavesTheBody) {
    // Neighbours in the ring, and a chord whose midpoint lies outside the body.
    Model m({at(100, 10), at(300, 10), at(300, 60), at(100, 60), at(200, 40)}, {{ringOf({4, 8, 5, 6, 7})}});
    int shape = 0;
    // The chord 4–5 has its midpoint at (200,10), on the far side of the dent at node 8 (200,40).
    EXPECT_FALSE(DivideSubPolygon(4, 5, 1, shape, m.nodes, m.polygons));
    EXPECT_FALSE(DivideSubPolygon(5, 6, 1, shape, m.nodes, m.polygons));
    // A spike of the outside reaches in from the left side across the chord 4-6.
    Model crossing({at(100, 10), at(300, 10), at(300, 60), at(100, 60), at(100, 35), at(170, 20), at(100, 25)},
                   {{ringOf({4, 5, 6, 7, 8, 9, 10})}});
    // The chord 4–6 has its midpoint (200,35) inside the ring. The refusal therefore has to come
    // from the chord crossing the spike edges through node 9 (170,20), not from a midpoint test.
    EXPECT_TRUE(PointInRing(complex{200, 35}, crossing.polygons[1][0].ring, crossing.nodes));
    EXPECT_FALSE(DivideSubPolygon(4, 6, 1, shape, crossing.nodes, crossing.polygons));
}

// Polygon 2 is {7,9,8} with node 7 at (0,50). Merging node 7 into box corner 1 makes that body a
// body of polygon 0 and removes polygon 2. Nodes 8 and 9 shift down to 7 and 8, so {1,9,8} becomes
// {1,8,7} and the node count falls from 10 to 9.
TEST(MergeNodes, NodeOfAPolygonIntoTheBoxJoinsThePolygons) {
    Model m({at(100, 10), at(200, 10), at(150, 50), at(0, 50), at(50, 60), at(20, 90)},
            {{ringOf({4, 5, 6})}, {ringOf({7, 9, 8})}});
    // Node 7 of polygon 2 lies near the box corner node 1; merge it into node 1.
    ASSERT_TRUE(MergeNodes(7, 1, 2, m.nodes, m.polygons, 0));
    ASSERT_EQ(m.polygons.size(), 2u);
    ASSERT_EQ(m.polygons[0].size(), 2u);
    EXPECT_EQ(m.polygons[0][1].ring, (arofintM{1, 8, 7}));
    EXPECT_EQ(m.nodes.size(), 9u);
    EXPECT_EQ(m.nodes[7], at(50, 60));
    EXPECT_EQ(m.polygons[1][0].ring, (arofintM{4, 5, 6}));
    EXPECT_EQ(m.nodes[1].linkClass, 1);
    expectConsistent(m.polygons, m.nodes);
    // Merging a node into itself is refused.
    EXPECT_FALSE(MergeNodes(4, 4, 1, m.nodes, m.polygons, 1));
}

TEST(MergeNodes, SamePolygonDropsRepeatedEntries) {
    // Quadrilateral 4 5 6 7; merging 5 into its neighbour 6 leaves the triangle 4 6 7.
    Model m({at(100, 10), at(300, 10), at(300, 60), at(100, 60)}, {{ringOf({4, 5, 6, 7})}});
    // {4,5,6,7} becomes {4,6,6,7}, the repeat is dropped to give {4,6,7}, and renumbering after
    // removing node 5 gives {4,5,6}.
    ASSERT_TRUE(MergeNodes(5, 6, 1, m.nodes, m.polygons, 1));
    EXPECT_EQ(m.polygons[1][0].ring, (arofintM{4, 5, 6}));
    EXPECT_EQ(m.nodes.size(), 7u);
    expectConsistent(m.polygons, m.nodes);
}

// The two triangles meet only at node 5. Uncoupling it gives the second triangle its own copy of
// node 5, as new node 9 at (200,30), and moves that triangle to polygon 2. Node 4 lies in only one
// body, so uncoupling it is refused.
TEST(UncoupleNode, TrianglesTouchingAtOneNodeBecomeTwoPolygons) {
    Model m({at(100, 10), at(200, 30), at(100, 50), at(300, 10), at(300, 50)},
            {{ringOf({4, 5, 6}), ringOf({5, 7, 8})}});
    ASSERT_EQ(m.nodes[5].linkClass, 1);
    Model lone = m;
    EXPECT_FALSE(UncoupleNode(4, 1, lone.polygons, lone.nodes));
    ASSERT_TRUE(UncoupleNode(5, 1, m.polygons, m.nodes));
    ASSERT_EQ(m.polygons.size(), 3u);
    EXPECT_EQ(m.polygons[1][0].ring, (arofintM{4, 5, 6}));
    EXPECT_EQ(m.polygons[2][0].ring, (arofintM{9, 7, 8}));
    EXPECT_EQ(m.nodes[9].x, 200);
    EXPECT_EQ(m.nodes[9].z, 30);
    expectConsistent(m.polygons, m.nodes);
}

TEST(UncoupleSubPolygon, LaterBodyBecomesItsOwnPolygon) {
    Model m = threeBodies();
    // The value set on body 1 checks that the body's values go with it to its new polygon.
    m.polygons[1][1].aaa[SlotResistivity] = 9.0;
    // Body 1 {5,6,8} leaves polygon 1 with fresh copies of its three nodes, 12–14, and becomes
    // polygon 3. The copy of node 6 (300,60) is plain: not fixed, placement 0, link class 0.
    ASSERT_TRUE(UncoupleSubPolygon(1, 1, m.polygons, m.nodes));
    ASSERT_EQ(m.polygons.size(), 4u);
    EXPECT_EQ(m.polygons[1].size(), 2u);
    ASSERT_EQ(m.polygons[3].size(), 1u);
    EXPECT_EQ(m.polygons[3][0].aaa[SlotResistivity], BodyValue{9.0});
    EXPECT_EQ(m.polygons[3][0].ring, (arofintM{12, 13, 14}));
    EXPECT_EQ(m.nodes[13], (node{300, 60, false, 0, 0}));
    expectConsistent(m.polygons, m.nodes);
}

TEST(DeleteSubPolygon, OnlyBodyRemovesPolygonAndItsNodes) {
    Model m = threeBodies();
    // Polygon 1 of three bodies; polygon 2 holds node 9-11. Remove polygon 2's only body first.
    Model m2 = m;
    // Removing polygon 2's only body removes polygon 2 and its three nodes, taking the node count
    // from 12 to 9.
    ASSERT_TRUE(DeleteSubPolygon(0, 2, m2.polygons, m2.nodes));
    EXPECT_EQ(m2.polygons.size(), 2u);
    EXPECT_EQ(m2.nodes.size(), 9u);
    // Now a lone triangle before another polygon: the later one moves down.
    Model m3({at(400, 10), at(450, 10), at(420, 40), at(600, 10), at(650, 10), at(620, 40)},
             {{ringOf({4, 5, 6})}, {ringOf({7, 8, 9})}});
    // Deleting polygon 1 moves polygon 2 down, and its nodes 7, 8, 9 renumber to 4, 5, 6.
    ASSERT_TRUE(DeleteSubPolygon(0, 1, m3.polygons, m3.nodes));
    ASSERT_EQ(m3.polygons.size(), 2u);
    EXPECT_EQ(m3.polygons[1][0].ring, (arofintM{4, 5, 6}));
    EXPECT_EQ(m3.nodes.size(), 7u);
    EXPECT_EQ(m3.nodes[4], at(600, 10));
    expectConsistent(m3.polygons, m3.nodes);
    // One body of several: its own node goes, shared nodes stay.
    ASSERT_TRUE(DeleteSubPolygon(2, 1, m.polygons, m.nodes));
    EXPECT_EQ(m.polygons[1].size(), 2u);
    EXPECT_EQ(m.nodes.size(), 11u);
    expectConsistent(m.polygons, m.nodes);
    // The box body is never removed.
    EXPECT_FALSE(DeleteSubPolygon(0, 0, m.polygons, m.nodes));
}

TEST(InsertNodeOnEdge, SharedEdgeGetsTheNodeInBothBodies) {
    Model m = threeBodies();
    // The point (300,10) is exactly node 5, so the insertion is refused.
    EXPECT_FALSE(InsertNodeOnEdge(5, 8, 1, 1, 1, m.nodes, m.polygons, complex{300, 10}));
    const size_t count = m.nodes.size();
    // The edge 5–8 runs from (300,10) to (200,35). The point is placed on the edge at x 250,
    // giving z 10 + 25·0.5 = 22.5. Bodies 0 and 1 both use this edge, so both rings gain node 12,
    // and its link class is 2.
    ASSERT_TRUE(InsertNodeOnEdge(5, 8, 1, 1, 1, m.nodes, m.polygons, complex{250, 23}));
    ASSERT_EQ(m.nodes.size(), count + 1);
    EXPECT_EQ(m.polygons[1][0].ring, (arofintM{4, 5, 12, 8}));
    EXPECT_EQ(m.polygons[1][1].ring, (arofintM{5, 6, 8, 12}));
    EXPECT_EQ(m.nodes[12].linkClass, 2);
    EXPECT_NEAR(m.nodes[12].z, 22.5, 1e-9);
    // Edge 8-6 closes the ring of sub 2: the node goes at its end.
    ASSERT_TRUE(InsertNodeOnEdge(8, 6, 1, 1, 1, m.nodes, m.polygons, complex{250, 47}));
    EXPECT_EQ(m.polygons[1][1].ring, (arofintM{5, 6, 13, 8, 12}));
    // Body 2 gets node 13 after its last entry 8, because 8 back to 6 is its closing edge.
    EXPECT_EQ(m.polygons[1][2].ring, (arofintM{6, 7, 4, 8, 13}));
    expectConsistent(m.polygons, m.nodes);
}

// Attaching a body from corner 0 to corner 3 along the path through (500,50) adds node 4, and
// reverse picks which side of the path the new body lies on. Either way the ring is
// counter-clockwise and takes the default values. placements lists the value expected on each ring
// node in order.
TEST(AttachSubPolygon, AcrossTheBoxEitherSide) {
    struct Case {
        std::string name;
        bool reverse;
        arofintM ring;
        arofintM placements;
    };
    const std::vector<Case> cases{
        {"top side", false, {3, 4, 0}, {5, 0, 1}},
        {"other side", true, {0, 4, 3, 2, 1}, {1, 0, 5, 4, 2}},
    };
    for (const Case& c : cases) {
        // Only the box: the attached body is polygon 0's second body.
        Model m({}, {});
        const arofcomplexM path{{0, 0}, {500, 50}, {1000, 0}};
        ASSERT_TRUE(AttachSubPolygonToBox(0, 3, c.reverse, m.nodes, m.polygons, path, 100, 1000, 0)) << c.name;
        ASSERT_EQ(m.polygons[0].size(), 2u);
        EXPECT_EQ(m.polygons[0][1].ring, c.ring) << c.name;
        EXPECT_FALSE(IsClockwiseRing(m.polygons[0][1].ring, m.nodes));
        for (size_t i = 0; i < c.ring.size(); ++i) {
            EXPECT_EQ(m.nodes[c.ring[i]].placement, c.placements[i]) << c.name << " " << i;
        }
        EXPECT_EQ(m.polygons[0][1].aaa, DefaultBodyValues);
        expectConsistent(m.polygons, m.nodes);
    }
}

TEST(AttachSubPolygon, WalkThatCannotReachTheEndStops) {
    Model m = threeBodies();
    const Model before = m;
    // Node 9 belongs to another polygon: the walk round the box never meets it.
    EXPECT_FALSE(AttachSubPolygon(0, 9, 0, false, m.nodes, m.polygons, {{0, 0}, {400, 50}, {500, 10}}));
    EXPECT_EQ(m.nodes, before.nodes);
    EXPECT_EQ(m.polygons, before.polygons);
}

TEST(AttachSubPolygon, BodyOnAnOutline) {
    // A body hung under the edge E-C of polygon 1 (from C to E along the bottom).
    Model m = threeBodies();
    // The path from node 7 (100,60) through (200,90) to node 6 (300,60) adds one node, giving a
    // three-node body of polygon 1. That body shares nodes 6 and 7 with body 2, and node 6's link
    // class becomes 1.
    ASSERT_TRUE(AttachSubPolygon(7, 6, 1, false, m.nodes, m.polygons, {{100, 60}, {200, 90}, {300, 60}}));
    ASSERT_EQ(m.polygons[1].size(), 4u);
    const arofintM& ring = m.polygons[1][3].ring;
    EXPECT_EQ(ring.size(), 3u);
    EXPECT_FALSE(IsClockwiseRing(ring, m.nodes));
    EXPECT_TRUE(std::find(ring.begin(), ring.end(), 6) != ring.end());
    EXPECT_TRUE(std::find(ring.begin(), ring.end(), 7) != ring.end());
    EXPECT_EQ(m.nodes[6].linkClass, 1);
    expectConsistent(m.polygons, m.nodes);
}

// Dragging outline node C so that its edges cut polygon 2 is refused at levels 0 and 1 and
// accepted at level 2. Edges of an inner node, or a body of the same polygon, are refused only at
// level 0. A body turned inside out, or a polygon moved inside a body, is refused at every level.
TEST(ValidateMovedNodes, Levels) {
    struct Case {
        std::string name;
        int level;
        bool ok;
    };
    // Outline node C of polygon 1 dragged so that its edges cut the triangle of polygon 2.
    const auto cutsOther = [] {
        Model m = threeBodies();
        m.move(6, 550, 30);
        return m;
    };
    for (const Case& c : std::vector<Case>{{"cuts other, 0", 0, false}, {"cuts other, 1", 1, false},
                                           {"cuts other, 2", 2, true}}) {
        Model m = cutsOther();
        EXPECT_EQ(ValidateMovedNodes({6}, 1, m.polygons, c.level, m.nodes), c.ok) << c.name;
    }
    // The inner node's edges cut a spike of polygon 2: only level 0 looks at them.
    for (const Case& c :
         std::vector<Case>{{"inner edge, 0", 0, false}, {"inner edge, 1", 1, true}, {"inner edge, 2", 2, true}}) {
        Model m = threeBodies();
        // Polygon 2 becomes a thin spike from x 50 to 260 at z 45..50. It crosses the inner edge
        // from node 8 (200,35) to node 7 (100,60), which passes z 45 at x 160.
        m.move(9, 50, 45);
        m.move(10, 260, 45);
        m.move(11, 260, 50);
        EXPECT_EQ(ValidateMovedNodes({8}, 1, m.polygons, c.level, m.nodes), c.ok) << c.name;
    }
    // An edge cutting a body of its own polygon: level 0 only.
    for (const Case& c : std::vector<Case>{{"own, 0", 0, false}, {"own, 1", 1, true}, {"own, 2", 2, true}}) {
        Model m({at(100, 30), at(200, 30), at(150, 60), at(300, 30), at(250, 50)},
                {{ringOf({4, 5, 6}), ringOf({5, 7, 8})}});
        // Node 6 of triangle {4,5,6} moves from (150,60) to (360,70), so its edges cross the
        // second triangle {5,7,8}.
        m.move(6, 360, 70);
        EXPECT_EQ(ValidateMovedNodes({6}, 1, m.polygons, c.level, m.nodes), c.ok) << c.name;
    }
    // A body turned inside out, and a polygon dragged into a body: refused at every level.
    for (int level : {0, 1, 2}) {
        Model flipped = threeBodies();
        // Node 11 moves from (600,60) to (600,5), past the edge 9–10 at z 10, which reverses the
        // triangle's turn.
        flipped.move(11, 600, 5);
        EXPECT_FALSE(ValidateMovedNodes({11}, 2, flipped.polygons, level, flipped.nodes)) << level;
        Model nested = threeBodies();
        // The whole of polygon 2 is moved inside body 0 of polygon 1, around x 150..170.
        nested.move(9, 150, 20);
        nested.move(10, 170, 20);
        nested.move(11, 160, 25);
        EXPECT_FALSE(ValidateMovedNodes({9, 10, 11}, 2, nested.polygons, level, nested.nodes)) << level;
        Model still = threeBodies();
        // An unmoved model is accepted at every level.
        EXPECT_TRUE(ValidateMovedNodes({8}, 1, still.polygons, level, still.nodes)) << level;
    }
}

TEST(CollectNodes, FreeOnlyAndWholeMovable) {
    Model m = threeBodies();
    m.nodes[5].fixed = true;
    arofintM list;
    bool whole = true;
    // All nodes of polygon 1 come out once each, in first-seen ring order. whole is false because
    // node 5 is fixed.
    CollectPolygonNodes(false, 1, m.polygons, list, whole, m.nodes);
    EXPECT_EQ(list, (arofintM{4, 5, 8, 6, 7}));
    EXPECT_FALSE(whole);
    // With only free nodes requested, the fixed node 5 is left out.
    CollectPolygonNodes(true, 1, m.polygons, list, whole, m.nodes);
    EXPECT_EQ(list, (arofintM{4, 8, 6, 7}));
    // Body 2 {6,7,4,8} holds no fixed node, so whole becomes true.
    CollectSubPolygonNodes(false, 1, 2, list, whole, m.nodes, m.polygons);
    EXPECT_EQ(list, (arofintM{6, 7, 4, 8}));
    EXPECT_TRUE(whole);
    CollectPolygonNodes(false, 2, m.polygons, list, whole, m.nodes);
    EXPECT_TRUE(whole);
}

// Node 5 lies in bodies 0 and 1, so its shapes are 3 and 4. ks gives the matching body indexes and
// gs the polygon index. Over the whole polygon, each id appears once.
TEST(CollectShapes, EachShapeOnce) {
    Model m = threeBodies();
    m.polygons[1][0].aaa[SlotShapeId] = int32_t{3};
    m.polygons[1][1].aaa[SlotShapeId] = int32_t{4};
    m.polygons[1][2].aaa[SlotShapeId] = int32_t{5};
    arofintM ids, gs, ks;
    CollectShapesOfNodes({5}, 1, m.polygons, ids, gs, ks, m.nodes);
    EXPECT_EQ(ids, (arofintM{3, 4}));
    EXPECT_EQ(ks, (arofintM{0, 1}));
    EXPECT_EQ(gs, (arofintM{1, 1}));
    CollectShapesOfPolygon(1, m.polygons, m.nodes, ids, gs, ks);
    EXPECT_EQ(ids, (arofintM{3, 4, 5}));
    EXPECT_EQ(CollectShapeOfSubPolygon(1, 1, m.polygons, ids, gs, ks, m.nodes), 1);
    EXPECT_EQ(CollectShapeOfSubPolygon(2, 0, m.polygons, ids, gs, ks, m.nodes), 3);
    // Polygon 2's body keeps the default shape id -1, and it ends the list.
    EXPECT_EQ(ids.back(), -1);
}

TEST(TidyBoxRing, DropsNodesOnlyTheFirstHalfUses) {
    Model m({at(500, 0), at(300, 0), at(600, 100)}, {});
    // Node 4 on the top in both halves stays; node 5 only in the first half goes, and so does
    // node 6 on the bottom. A body of polygon 0 keeps its node 7.
    m.nodes.push_back(at(0, 50));
    // With 5 and 6 dropped, the ring {0,1,6,2,3,4,5,7,0,4,3,2,1} becomes {0,1,2,3,4,7,0,4,3,2,1}.
    // Node 7 then renumbers to 5, and the body {7,1,0} becomes {5,1,0} in the same way.
    m.polygons[0][0].ring = {0, 1, 6, 2, 3, 4, 5, 7, 0, 4, 3, 2, 1};
    m.polygons[0].push_back(ringOf({7, 1, 0}));
    // The ring is edited by hand, so link classes are refreshed before tidying.
    m.recompute();
    TidyBoxRing(m.polygons, m.nodes);
    EXPECT_EQ(m.polygons[0][0].ring, (arofintM{0, 1, 2, 3, 4, 5, 0, 4, 3, 2, 1}));
    EXPECT_EQ(m.nodes.size(), 6u);
    EXPECT_EQ(m.nodes[5].x, 0.0);
    EXPECT_EQ(m.nodes[5].z, 50.0);
    EXPECT_EQ(m.polygons[0][1].ring, (arofintM{5, 1, 0}));
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// A flat relief with three top nodes 4 (x 400), 5 (300), 6 (200); a body 6 5 4 7 rests on the
// top, another body 8 9 10 hangs free below it.
struct ReliefModel {
    Tnodes nodes;
    AllSpolygon polygons;
    ReliefModel() {
        SPolygon box;
        // The relief runs beyond the box on both sides, so only the points at x 200, 300 and 400
        // become top nodes.
        BuildInitialModel(nodes, box, {{-100, 0}, {200, 0}, {300, 0}, {400, 0}, {1100, 0}}, true, 100, 0, 1000, 0);
        polygons.push_back(box);
        nodes.push_back(at(300, 50));
        // Node 7 (300,50) closes the body under the three top nodes.
        polygons[0].push_back(NewSubPolygon({6, 5, 4, 7}));
        nodes.push_back(at(600, 40));
        nodes.push_back(at(700, 40));
        nodes.push_back(at(650, 70));
        polygons.push_back({NewSubPolygon({8, 9, 10})});
        // Polygons 0 and 1 are the only ones, so both get fresh link classes.
        for (int g = 0; g < 2; ++g) RecomputeLinkClasses(g, polygons, nodes);
    }
};

// Moving node 5 from x 300 to 150 puts it left of node 6 at x 200. The first half of the box ring
// swaps 5 and 6, and the body becomes {5,6,4,7}, still counter-clockwise. Without the relief flag,
// or for node 7 that is not on the top, every ring stays as it was.
TEST(ReorderRelief, MovedTopNodeReordersBoxAndBodies) {
    ReliefModel m;
    ASSERT_EQ(m.polygons[0][0].ring, (arofintM{0, 1, 2, 3, 4, 5, 6, 0, 6, 5, 4, 3, 2, 1}));
    ASSERT_EQ(m.nodes[5].placement, 6);
    struct Case {
        std::string name;
        int node;
        bool relief;
        arofintM boxRing;
        arofintM body;
    };
    const std::vector<Case> cases{
        {"left of its left neighbour", 5, true, {0, 1, 2, 3, 4, 6, 5, 0, 6, 5, 4, 3, 2, 1}, {5, 6, 4, 7}},
        {"without the relief flag", 5, false, {0, 1, 2, 3, 4, 5, 6, 0, 6, 5, 4, 3, 2, 1}, {6, 5, 4, 7}},
        {"not a top node", 7, true, {0, 1, 2, 3, 4, 5, 6, 0, 6, 5, 4, 3, 2, 1}, {6, 5, 4, 7}},
    };
    for (const Case& c : cases) {
        ReliefModel r;
        // Node 7 is moved too, so the "not a top node" case moves the same distance.
        r.nodes[5].x = 150;
        r.nodes[7].x = 150;
        ReorderRelief(c.node, c.relief, r.polygons, r.nodes);
        EXPECT_EQ(r.polygons[0][0].ring, c.boxRing) << c.name;
        EXPECT_EQ(r.polygons[0][1].ring, c.body) << c.name;
        EXPECT_EQ(r.polygons[1][0].ring, (arofintM{8, 9, 10})) << c.name;
        if (c.relief && c.node == 5) {
            EXPECT_FALSE(IsClockwiseRing(r.polygons[0][1].ring, r.nodes));
        }
    }
    // Moved right past its right neighbour: the right end of the body changes.
    ReliefModel right;
    // Node 6 moves from 200 to 350, past node 5 at 300, which gives the same swap from the other
    // side.
    right.nodes[6].x = 350;
    ReorderRelief(6, true, right.polygons, right.nodes);
    EXPECT_EQ(right.polygons[0][0].ring, (arofintM{0, 1, 2, 3, 4, 6, 5, 0, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(right.polygons[0][1].ring, (arofintM{5, 6, 4, 7}));
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

TEST(ResizeBoxWithRelief, AddedBoxNodesKeepTheirPlaces) {
    // Old box x 250..1000 over a flat relief: top nodes 4 (x 400) and 5 (300). Added to the box:
    // 6 on the left side, 7 on the bottom, 8 on the top; a body 5 8 4 9 rests on the top and
    // polygon 1 is a free triangle 10 11 12.
    const arofcomplexM relief{{-100, 0}, {200, 0}, {300, 0}, {400, 0}, {1100, 0}};
    const BoxExtent oldBox{250, 1000, 0, 100};
    const auto build = [&] {
        Tnodes nodes;
        SPolygon box;
        // Building from relief with the box starting at x 250 is expected to return 6.
        EXPECT_EQ(BuildInitialModel(nodes, box, relief, true, 100, 0, 1000, 250), 6);
        nodes.push_back(node{250, 50, false, 0, 1});
        nodes.push_back(node{600, 100, false, 0, 3});
        nodes.push_back(node{350, 0, false, 0, 6});
        nodes.push_back(at(350, 50));
        nodes.push_back(at(600, 40));
        nodes.push_back(at(700, 40));
        nodes.push_back(at(650, 70));
        // The box ring is written out by hand so that the added nodes 6, 7 and 8 sit between the
        // corners and top nodes they lie on.
        box[0].ring = {0, 6, 1, 7, 2, 3, 4, 8, 5, 0, 5, 8, 4, 3, 2, 1};
        box.push_back(NewSubPolygon({5, 8, 4, 9}));
        AllSpolygon polygons{box, {NewSubPolygon({10, 11, 12})}};
        for (int g = 0; g < 2; ++g) RecomputeLinkClasses(g, polygons, nodes);
        return std::pair{polygons, nodes};
    };
    auto [polygons, nodes] = build();
    const Tnodes before = nodes;
    ResizeBoxWithRelief(relief, true, polygons, nodes, BoxExtent{0, 1000, 0, 100}, oldBox);
    // The new box has a third top node 6 (x 200): every later node moves up one place.
    ASSERT_EQ(nodes.size(), before.size() + 1);
    EXPECT_EQ(nodes[6].x, 200);
    EXPECT_EQ(nodes[6].placement, 6);
    // After the insertion, each node from old index 6 on is found one index higher with the same
    // position.
    for (int i = 6; i < static_cast<int>(before.size()); ++i) {
        EXPECT_EQ(nodes[i + 1].x, before[i].x) << i;
        EXPECT_EQ(nodes[i + 1].z, before[i].z) << i;
    }
    EXPECT_EQ(polygons[0][0].ring, (arofintM{0, 7, 1, 8, 2, 3, 4, 9, 5, 6, 0, 6, 5, 4, 3, 2, 1}));
    // The rings are renumbered to match: {5,8,4,9} becomes {5,9,4,10}, and the triangle {10,11,12}
    // becomes {11,12,13}.
    EXPECT_EQ(polygons[0][1].ring, (arofintM{5, 9, 4, 10}));
    EXPECT_EQ(polygons[1][0].ring, (arofintM{11, 12, 13}));
    expectConsistent(polygons, nodes);
    // Without the relief flag nothing changes.
    auto [plainPolygons, plainNodes] = build();
    ResizeBoxWithRelief(relief, false, plainPolygons, plainNodes, BoxExtent{0, 1000, 0, 100}, oldBox);
    EXPECT_EQ(plainNodes, before);
}

// The nodes of relief points keep their identity: widening the box to the right puts a new
// relief node first, and the body resting on the top must still rest on the same points;
// narrowing it past a relief node a body rests on is refused and changes nothing.
TEST(ResizeBoxWithRelief, BodiesKeepTheirReliefPoints) {
    const arofcomplexM relief{{-100, 0}, {200, 0}, {300, 0}, {400, 0}, {1100, 0}};
    const BoxExtent oldBox{250, 1000, 0, 100};
    const auto build = [&] {
        Tnodes nodes;
        SPolygon box;
        EXPECT_EQ(BuildInitialModel(nodes, box, relief, true, 100, 0, 1000, 250), 6);
        nodes.push_back(at(350, 50));
        // The box ring lists the corners and top nodes 4 (x 400) and 5 (x 300) both ways round;
        // the body {5,4,6} rests on them.
        box[0].ring = {0, 1, 2, 3, 4, 5, 0, 5, 4, 3, 2, 1};
        box.push_back(NewSubPolygon({5, 4, 6}));
        AllSpolygon polygons{box};
        RecomputeLinkClasses(0, polygons, nodes);
        return std::pair{polygons, nodes};
    };
    const auto positions = [](const arofintM& ring, const Tnodes& nodes) {
        std::vector<std::pair<double, double>> p;
        for (int e : ring) p.emplace_back(nodes.at(e).x, nodes.at(e).z);
        return p;
    };
    {
        auto [polygons, nodes] = build();
        const auto body = positions(polygons[0][1].ring, nodes);
        // Widening to 1200 brings the relief point at x 1100 in as node 4, moving every old node
        // from 4 on up one index. The body {5,4,6} becomes {6,5,7}, yet its positions are
        // unchanged.
        ASSERT_TRUE(ResizeBoxWithRelief(relief, true, polygons, nodes, BoxExtent{250, 1200, 0, 100}, oldBox));
        EXPECT_EQ(nodes[4].x, 1100);
        EXPECT_EQ(polygons[0][1].ring, (arofintM{6, 5, 7}));
        EXPECT_EQ(positions(polygons[0][1].ring, nodes), body);
        expectConsistent(polygons, nodes);
    }
    {
        auto [polygons, nodes] = build();
        const AllSpolygon polygonsBefore = polygons;
        const Tnodes nodesBefore = nodes;
        // Moving the left edge to 320 would drop the relief node at x 300 that the body rests on,
        // so the resize is refused.
        EXPECT_FALSE(ResizeBoxWithRelief(relief, true, polygons, nodes, BoxExtent{320, 1000, 0, 100}, oldBox));
        EXPECT_EQ(nodes, nodesBefore);
        for (size_t g = 0; g < polygons.size(); ++g)
            for (size_t k = 0; k < polygons[g].size(); ++k)
                EXPECT_EQ(polygons[g][k].ring, polygonsBefore[g][k].ring);
    }
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// Edits picked at random, as a user might pick them, on a small model with bodies on the box.
// A refused edit is undone from the working copy, as the chart does. After every step the model
// must stay sound.
TEST(TopologyEdits, RandomSequenceKeepsTheModelSound) {
    for (uint32_t seed : {1u, 7u, 42u, 2024u}) {
        std::mt19937 random(seed);
        // Draws an index in 0..n-1 from the seeded generator, so each seed replays the same
        // sequence.
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
        Model m = threeBodies();
        ASSERT_TRUE(AttachSubPolygonToBox(0, 3, false, m.nodes, m.polygons, {{0, 0}, {500, 5}, {1000, 0}}, 100, 1000,
                                          0));
        int made = 0;
        for (int step = 0; step < 150; ++step) {
            // A whole-model copy taken before each edit, restored when the edit is refused.
            const Model work = m;
            const int g = pick(static_cast<int>(m.polygons.size()));
            ASSERT_FALSE(m.polygons[g].empty()) << "seed " << seed << " step " << step;
            const int k = pick(static_cast<int>(m.polygons[g].size()));
            const arofintM& ring = m.polygons[g][k].ring;
            ASSERT_FALSE(ring.empty()) << "seed " << seed << " step " << step << " g " << g << " k " << k;
            // a and b come from the same ring and may be equal.
            const int a = ring[pick(static_cast<int>(ring.size()))];
            const int b = ring[pick(static_cast<int>(ring.size()))];
            const int op = pick(9);
            bool ok = false;
            SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step) + " op " +
                         std::to_string(op));
            switch (op) {
                case 0: {
                    // A small triangle somewhere inside the box, which may overlap existing bodies
                    // and be refused.
                    const double x = 50 + pick(900), z = 10 + pick(80);
                    ok = AddPolygon({{x, z}, {x + 10 + pick(60), z}, {x + pick(40), z + 5 + pick(15)}}, m.polygons,
                                    m.nodes);
                    break;
                }
                case 1: ok = DeleteNode(a, g, m.polygons, m.nodes); break;
                case 2: ok = DeleteSubPolygon(k, g, m.polygons, m.nodes); break;
                case 3: ok = UncoupleNode(a, g, m.polygons, m.nodes); break;
                case 4: ok = UncoupleSubPolygon(k, g, m.polygons, m.nodes); break;
                case 5: {
                    int shape = 0;
                    ok = DivideSubPolygon(a, b, g, shape, m.nodes, m.polygons);
                    break;
                }
                case 6: {
                    const int i = pick(static_cast<int>(ring.size()));
                    const int u = ring[i], v = ring[(i + 1) % ring.size()];
                    const complex P{(m.nodes[u].x + m.nodes[v].x) / 2, (m.nodes[u].z + m.nodes[v].z) / 2};
                    // The box's own ring is skipped for insertion, so the step counts as refused.
                    if (g == 0 && k == 0) break;
                    ok = InsertNodeOnEdge(u, v, g, 1, 1, m.nodes, m.polygons, P);
                    break;
                }
                case 7: {
                    int gb = 0;
                    const int other = pick(static_cast<int>(m.nodes.size()));
                    // If the drawn node lies in no polygon, the step does nothing and counts as
                    // refused.
                    if (!FindPolygonOfNode(other, m.polygons, gb)) break;
                    ok = MergeNodes(a, other, g, m.nodes, m.polygons, gb);
                    // A merge that succeeds but leaves crossings at level 2 is also treated as
                    // refused and undone.
                    if (ok) ok = ValidateMovedNodes({}, std::min(g, gb), m.polygons, 2, m.nodes);
                    break;
                }
                case 8: {
                    // Only free nodes with placement 0 are moved, by up to 20 in x and 10 in z,
                    // then checked at the strictest level 0.
                    if (m.nodes[a].placement != 0 || m.nodes[a].fixed) break;
                    m.nodes[a].x += pick(41) - 20;
                    m.nodes[a].z += pick(21) - 10;
                    ok = ValidateMovedNodes({a}, g, m.polygons, 0, m.nodes);
                    break;
                }
            }
            if (!ok) {
                m = work;
            } else {
                ++made;
            }
            expectConsistent(m.polygons, m.nodes);
            // Stops at the first fatal failure, since later steps would build on a broken model.
            if (testing::Test::HasFatalFailure()) return;
        }
        // More than 10 of the 150 steps must succeed for each seed.
        EXPECT_GT(made, 10) << seed;
    }
}

}  // namespace
}  // namespace quor
