/*
 * Exercises the 2-D geometry helpers that polygon editing relies on: segment crossings,
 * point-in-polygon with a half-open edge rule, ring orientation, pixel-scaled distances, and
 * nearest node, line point, line segment and edge searches. Points are (x, z) pairs, and each axis
 * has its own pixel scale. Two small models, ThreeBodies and Triangle, build node arrays and
 * polygons whose first polygon is a box ring that runs out and back over itself. The tests use
 * these models to pin link classes, sub-polygon and polygon searches, ring walking, and the
 * std::out_of_range thrown on bad indexes.
 */
#include "core/geology/polygongeometry.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace quor {
namespace {

// Builds a node at (x, z). Its three remaining fields start false and zero, so a node's linkClass
// stays 0 unless a test sets it.
node at(double x, double z) { return node{x, z, false, 0, 0}; }

// Wraps a list of node indexes as a polygon's ring and leaves the polygon's other members at their
// defaults.
Polygon ringOf(arofintM ring) {
    Polygon p;
    p.ring = std::move(ring);
    return p;
}

// Box 0..1000 x 0..100 (nodes 0-3) and its doubled ring in polygon 0. Polygon 1: a quadrilateral
// A B C E split into three bodies round the inner node D:
//   sub 0: A B D, sub 1: B C D, sub 2: C E A D.
// Polygon 2: a small triangle lying inside sub 0. Nodes 9 and 10 are free.
struct ThreeBodies {
    // Names node indexes after the sketch above: A, B, C, E and D are nodes 4 to 8, F1 and F2 are
    // the free nodes 9 and 10, and T1 to T3 are the triangle's nodes 11 to 13.
    enum { A = 4, B = 5, C = 6, E = 7, D = 8, F1 = 9, F2 = 10, T1 = 11, T2 = 12, T3 = 13 };
    Tnodes nodes{at(0, 0),    at(0, 100),  at(1000, 100), at(1000, 0),  at(100, 10), at(300, 10), at(300, 60),
                 at(100, 60), at(200, 35), at(150, 15),   at(150, 30),  at(190, 15), at(210, 15), at(200, 25)};
    // Polygon 0 has one sub-polygon, the box ring 0 1 2 3 0 3 2 1. Polygon 1 holds the three
    // bodies and polygon 2 the triangle.
    AllSpolygon polygons{{ringOf({0, 1, 2, 3, 0, 3, 2, 1})},
                         {ringOf({A, B, D}), ringOf({B, C, D}), ringOf({C, E, A, D})},
                         {ringOf({T1, T2, T3})}};
    // Computes linkClass for every node of every ring, judged within that ring's polygon g. A node
    // used by several sub-polygons is computed again for each one.
    ThreeBodies() {
        for (int g = 0; g < static_cast<int>(polygons.size()); ++g) {
            for (const Polygon& p : polygons[g]) {
                for (int i : p.ring) nodes[i].linkClass = CollectNodeEdges(i, g, polygons, nodes);
            }
        }
    }
};

// In these cases a shared end point or a collinear overlap never counts as a crossing. A T-touch
// on (0,0)-(4,0) counts only when the touching segment comes from below the line.
TEST(SegmentsIntersect, Cases) {
    struct Case {
        complex p1, p2, p3, p4;
        bool expected;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, "proper crossing"},
        {{0, 0}, {2, 2}, {2, 2}, {4, 0}, false, "common end point"},
        {{0, 0}, {2, 2}, {0, 0}, {2, 0}, false, "common start point"},
        {{0, 0}, {2, 2}, {4, 0}, {2, 2}, false, "end point equals the other end"},
        {{0, 0}, {4, 0}, {2, 0}, {6, 0}, false, "collinear, overlapping"},
        {{0, 0}, {3, 3}, {1, 1}, {5, 5}, false, "collinear diagonal, overlapping"},
        {{0, 0}, {1, 1}, {2, 0}, {3, 5}, false, "x ranges disjoint"},
        {{0, 0}, {1, 1}, {0, 2}, {1, 3}, false, "z ranges disjoint"},
        {{0, 0}, {4, 0}, {2, 0}, {2, 2}, false, "touching from the >= side of the line"},
        {{2, 0}, {2, 2}, {0, 0}, {4, 0}, false, "the same touch, segments swapped"},
        {{0, 0}, {4, 0}, {2, -2}, {2, 0}, true, "touching from the other side counts"},
        {{0, 0}, {4, 4}, {0, 1}, {3, 4}, false, "parallel"},
    };
    for (const Case& c : cases) EXPECT_EQ(SegmentsIntersect(c.p1, c.p2, c.p3, c.p4), c.expected) << c.what;
}

// Looks up each node's position. The second call still counts as a shared end because node 4 sits
// at node 1's place, (2,2).
TEST(SegmentsIntersect, NodeFormUsesNodePositions) {
    const Tnodes nodes{at(0, 0), at(2, 2), at(0, 2), at(2, 0), at(2, 2)};
    EXPECT_TRUE(NodeSegmentsIntersect(0, 1, 2, 3, nodes));
    EXPECT_FALSE(NodeSegmentsIntersect(0, 1, 4, 3, nodes));  // a different node at the same place shares the end
}

// Edges follow a half-open rule: points on the bottom or left edge count in, points on the top or
// right edge count out. A point within 1e-10 of a vertex counts out.
TEST(PointInPolygon, Cases) {
    const arofcomplexM square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const arofcomplexM squareOtherTurn{{0, 10}, {10, 10}, {10, 0}, {0, 0}};
    // An L whose horizontal edge (4,2)-(6,2) lies level with the test points.
    const arofcomplexM ell{{2, 0}, {4, 0}, {4, 2}, {6, 2}, {6, 4}, {2, 4}};
    // Runs out along four edges and back along the same four, so a ray from any point crosses each
    // edge twice and the crossings cancel.
    const arofcomplexM doubledBox{{0, 0}, {0, 100}, {1000, 100}, {1000, 0}, {0, 0}, {1000, 0}, {1000, 100}, {0, 100}};
    struct Case {
        const arofcomplexM* points;
        complex p;
        bool expected;
        const char* what;
    };
    const Case cases[] = {
        {&square, {5, 5}, true, "inside"},
        {&squareOtherTurn, {5, 5}, true, "inside, other turn"},
        {&square, {15, 5}, false, "outside"},
        {&square, {10, 10}, false, "on a vertex"},
        {&square, {1e-11, 10 - 1e-11}, false, "within 1e-10 of a vertex"},
        {&square, {1e-9, 10 - 1e-9}, true, "just beyond 1e-10 of a vertex"},
        {&square, {5, 0}, true, "bottom edge: the half-open rule counts it in"},
        {&square, {5, 10}, false, "top edge: counted out"},
        {&square, {0, 5}, true, "left edge"},
        {&square, {10, 5}, false, "right edge"},
        {&ell, {1, 2}, false, "left of the L, level with its horizontal edge"},
        {&ell, {3, 2}, true, "inside the L, level with the edge"},
        {&ell, {5, 2}, true, "on the horizontal edge"},
        {&ell, {7, 2}, false, "right of the L"},
        {&ell, {5, 1}, false, "in the notch"},
        {&ell, {4, 2}, false, "on the notch vertex"},
        {&doubledBox, {500, 50}, false, "a ring that runs back over itself encloses nothing"},
    };
    for (const Case& c : cases) EXPECT_EQ(PointInPolygon(c.p, *c.points), c.expected) << c.what;
    // An empty point list encloses nothing.
    EXPECT_FALSE(PointInPolygon({0, 0}, {}));
}

// (200,20) lies inside A(100,10) B(300,10) D(200,35). (200,50) lies above D, so it is outside.
// (500,50) is inside the box, but the doubled box ring encloses nothing.
TEST(PointInPolygon, RingFormUsesNodes) {
    const ThreeBodies m;
    EXPECT_TRUE(PointInRing({200, 20}, m.polygons[1][0].ring, m.nodes));
    EXPECT_FALSE(PointInRing({200, 50}, m.polygons[1][0].ring, m.nodes));
    EXPECT_FALSE(PointInRing({500, 50}, m.polygons[0][0].ring, m.nodes));
}

TEST(IsClockwise, BothTurnsWithZUp) {
    // With z drawn upwards, (0,0) (10,0) (10,10) (0,10) turns counter-clockwise.
    const arofcomplexM ccwSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const arofcomplexM ccwEll{{2, 0}, {4, 0}, {4, 2}, {6, 2}, {6, 4}, {2, 4}};
    struct Case {
        arofcomplexM points;
        bool expected;
        const char* what;
    };
    // Degenerate lists with no turning triple (collinear points, two points, or none) report
    // clockwise.
    std::vector<Case> cases{
        {ccwSquare, false, "square, counter-clockwise"},
        {{ccwSquare.rbegin(), ccwSquare.rend()}, true, "square, clockwise"},
        {ccwEll, false, "concave, counter-clockwise"},
        {{ccwEll.rbegin(), ccwEll.rend()}, true, "concave, clockwise"},
        {{{0, 0}, {5, 5}, {10, 10}}, true, "collinear: no triple inside"},
        {{{0, 0}, {5, 5}}, true, "two points"},
        {{}, true, "empty"},
    };
    for (const Case& c : cases) EXPECT_EQ(IsClockwise(c.points), c.expected) << c.what;

    // ReverseIfClockwise turns the clockwise copy back into ccwSquare and leaves an already
    // counter-clockwise list as it is.
    arofcomplexM cw{ccwSquare.rbegin(), ccwSquare.rend()};
    ReverseIfClockwise(cw);
    EXPECT_EQ(cw, ccwSquare);
    arofcomplexM ccw = ccwSquare;
    ReverseIfClockwise(ccw);
    EXPECT_EQ(ccw, ccwSquare);

    // The ring forms read positions through node indexes, so indexes 0 1 2 3 give the
    // counter-clockwise square.
    const Tnodes nodes{at(0, 0), at(10, 0), at(10, 10), at(0, 10)};
    EXPECT_FALSE(IsClockwiseRing({0, 1, 2, 3}, nodes));
    EXPECT_TRUE(IsClockwiseRing({3, 2, 1, 0}, nodes));
}

// Distances are in pixels: x is multiplied by sx and z by sz before measuring. When the point
// falls outside the segment's ranges, the result is twice the distance to the nearer end.
TEST(PointSegmentDistance, Cases) {
    struct Case {
        complex p, a, b;
        double sx, sz, expected;
        const char* what;
    };
    const Case cases[] = {
        {{5, 3}, {0, 0}, {10, 0}, 1, 1, 3, "perpendicular"},
        {{5, 3}, {0, 0}, {10, 0}, 2, 1, 3, "x scale does not change a vertical offset"},
        {{5, 3}, {0, 0}, {10, 0}, 1, 2, 6, "z scale does"},
        {{3, 5}, {0, 0}, {0, 10}, 2, 1, 6, "vertical segment, x scale"},
        {{1, 2}, {0, 0}, {2, 2}, 1, 1, std::sqrt(0.5), "slanted"},
        {{0, 2}, {0, 0}, {2, 2}, 1, 1, 4, "on the border of both ranges: judged as beyond the ends"},
        {{13, 4}, {0, 0}, {10, 0}, 1, 1, 10, "beyond the end: twice the distance to it"},
        {{-3, 0}, {0, 0}, {10, 0}, 1, 1, 6, "on the line beyond the start"},
        {{1, -20}, {0, 0}, {10, 1}, 1, 1, 2 * std::sqrt(401.0), "inside the x range, foot before the start"},
        {{1, 1}, {4, 4}, {4, 4}, 1, 1, 2 * std::sqrt(18.0), "a point segment"},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PointSegmentDistance(c.p, c.a, c.b, c.sx, c.sz), c.expected, 1e-12) << c.what;
    }
}

// With sx = 2, node 0 at (3,0) is 6 px away and node 1 at (0,4) is 4 px, so node 1 wins.
TEST(NearestNode, ScalesAndTies) {
    const Tnodes nodes{at(3, 0), at(0, 4)};
    double d = 0, ds = 0;
    EXPECT_EQ(NearestNode({0, 0}, nodes, 1, 1, d, ds), 0);
    EXPECT_EQ(d, 3);
    EXPECT_EQ(ds, 3);
    EXPECT_EQ(NearestNode({0, 0}, nodes, 2, 1, d, ds), 1);  // 6 px against 4 px
    EXPECT_EQ(d, 4);
    EXPECT_EQ(ds, 4);
    // Nodes 1, 2 and 3 are each 1 away; the earliest index, 1, is kept. Two nodes at the same
    // place also resolve to the first one.
    const Tnodes ties{at(5, 5), at(1, 0), at(-1, 0), at(0, 1)};
    EXPECT_EQ(NearestNode({0, 0}, ties, 1, 1, d, ds), 1);
    EXPECT_EQ(NearestNode({0, 0}, Tnodes{at(2, 0), at(2, 0)}, 1, 1, d, ds), 0);
}

TEST(NearestLinePoint, StartDistanceAndTies) {
    int l = 7, v = 7;
    double d = 0, ds = 0;
    // With no lines, l and v become -1. d starts at 1e5·√2, and ds starts at the scaled form: with
    // sx = 2 and sz = 3 that is 1e5·√(4 + 9).
    NearestLinePoint({0, 0}, {}, 2, 3, l, v, d, ds);
    EXPECT_EQ(l, -1);
    EXPECT_EQ(v, -1);
    EXPECT_EQ(d, 141421.35623730952);
    EXPECT_EQ(ds, std::sqrt(1e10 * 13));

    lines ls(3);
    ls[0].points = {{200000, 0}};  // beyond the start distance: never found
    ls[1].points = {{9, 9}, {0, 5}, {3, 4}};
    ls[2].points = {{5, 0}, {-3, -4}};  // as near as (3, 4): the earlier one stays
    NearestLinePoint({0, 0}, ls, 1, 1, l, v, d, ds);
    EXPECT_EQ(l, 1);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(d, 5);
    EXPECT_EQ(ds, 5);
    // With sz = 2, (0,5) scales to 10 px and (3,4) to √73 px, while (5,0) stays at 5 px and
    // becomes nearest.
    NearestLinePoint({0, 0}, ls, 1, 2, l, v, d, ds);  // z counts double: (5, 0) wins
    EXPECT_EQ(l, 2);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(d, 5);
    EXPECT_EQ(ds, 5);
    // Only the far point is left. l is reset to -1 even though the previous call found a point.
    ls.resize(1);
    NearestLinePoint({0, 0}, ls, 1, 1, l, v, d, ds);
    EXPECT_EQ(l, -1);
}

TEST(NearestLineSegment, Cases) {
    int l = 7, s = 7;
    double ds = 0;
    // With no lines, l and s become -1 and ds starts at 1e30.
    NearestLineSegment({0, 0}, {}, 1, 1, l, s, ds);
    EXPECT_EQ(l, -1);
    EXPECT_EQ(s, -1);
    EXPECT_EQ(ds, 1e30);
    lines ls(3);
    ls[0].points = {{5, 5}};  // no segment
    ls[1].points = {{-10, 20}, {10, 20}, {-10, 3}, {10, 3}};
    ls[2].points = {{-10, -3}, {10, -3}};  // as near as segment 2 of line 1: not strictly smaller
    NearestLineSegment({5, 0}, ls, 1, 1, l, s, ds);
    EXPECT_EQ(l, 1);
    EXPECT_EQ(s, 2);
    EXPECT_DOUBLE_EQ(ds, 3);
    NearestLineSegment({0, -2.5}, ls, 1, 1, l, s, ds);
    EXPECT_EQ(l, 2);
    EXPECT_EQ(s, 0);
    EXPECT_DOUBLE_EQ(ds, 0.5);
    // (12,3) lies beyond every segment's x range. The nearest end is (10,3), 2 px away, which
    // doubles to 4.
    NearestLineSegment({12, 3}, ls, 1, 1, l, s, ds);  // beyond every end: twice the nearest end distance
    EXPECT_EQ(l, 1);
    EXPECT_EQ(s, 2);
    EXPECT_DOUBLE_EQ(ds, 4);
}

// Box (nodes 0-3) and a triangle 4 (100,20), 5 (200,20), 6 (150,60) in polygon 1, one pixel per unit.
struct Triangle {
    // linkClass is never computed here, so every node starts at 0, which the outline search treats
    // as usable.
    Tnodes nodes{at(0, 0), at(0, 100), at(1000, 100), at(1000, 0), at(100, 20), at(200, 20), at(150, 60)};
    AllSpolygon polygons{{ringOf({0, 1, 2, 3, 0, 3, 2, 1})}, {ringOf({4, 5, 6})}};
};

// NearestEdge returns the snapped node or -1, plus the polygon g, the edge u-v, the pixel distance
// d and nearEnd. Per these cases the snap radius is 2 px for NearestEdge and 7 px for
// NearestOutlineEdge.
TEST(NearestEdge, SnapRadiiNearEndAndDistance) {
    const Triangle m;
    struct Case {
        complex p;
        bool outline;
        int snap, polygon, u, v;
        double distance;
        bool nearEnd;
        const char* what;
    };
    const Case cases[] = {
        {{150, 21.5}, false, -1, 1, 4, 5, 1.5, false, "middle of an edge"},
        {{150, 21.5}, true, -1, 1, 4, 5, 1.5, false, "middle of an edge, outline"},
        {{101.5, 21}, false, 4, 1, 6, 4, 10.0 / std::sqrt(4100.0), true, "near node 4: the slanted edge is nearer"},
        {{98.5, 20}, false, 4, 1, 4, 5, 3, true, "1.5 px before node 4: twice that as distance"},
        {{98.5, 20}, true, 4, 1, 4, 5, 1.5, true, "outline: the distance of the end itself"},
        {{97, 20}, false, -1, 1, 4, 5, 6, false, "3 px from node 4: beyond the 2 px radius"},
        {{97, 20}, true, 4, 1, 4, 5, 3, true, "3 px from node 4: within the 7 px radius"},
        {{201, 20}, false, 5, 1, 4, 5, 2, true, "1 px beyond the end node 5"},
        {{500, 1}, false, -1, 0, 3, 0, 1, false, "the box top: first half of the box ring"},
        {{-1.5, 100}, true, 1, 0, 0, 1, 1.5, true, "beside a box corner"},
    };
    for (const Case& c : cases) {
        int g = -9, u = -9, v = -9;
        double d = 0;
        // Starts nearEnd opposite to the expected value, so each case shows the call writes it.
        bool nearEnd = !c.nearEnd;
        const int snap = c.outline ? NearestOutlineEdge(c.p, m.nodes, m.polygons, 1, 1, g, u, v, d, nearEnd)
                                   : NearestEdge(c.p, m.nodes, m.polygons, 1, 1, g, u, v, d, nearEnd);
        EXPECT_EQ(snap, c.snap) << c.what;
        EXPECT_EQ(g, c.polygon) << c.what;
        EXPECT_EQ(u, c.u) << c.what;
        EXPECT_EQ(v, c.v) << c.what;
        EXPECT_NEAR(d, c.distance, 1e-12) << c.what;
        EXPECT_EQ(nearEnd, c.nearEnd) << c.what;
    }
}

// Both ends are equally near, and the start node 4 is chosen. nearEnd stays false when the end
// distance equals half the edge's pixel length.
TEST(NearestEdge, EqualEndDistancesSnapToTheStart) {
    // At 0.02 px per unit edge 4-5 is 2 px long; its middle is 1 px from both ends.
    const Triangle m;
    int g = 0, u = 0, v = 0;
    double d = 0;
    bool nearEnd = true;
    EXPECT_EQ(NearestEdge({150, 20}, m.nodes, m.polygons, 0.02, 0.02, g, u, v, d, nearEnd), 4);
    EXPECT_EQ(v, 5);
    EXPECT_FALSE(nearEnd);  // 1 px is half the edge's length
}

// Edge 4-5 has its foot inside the edge at 3 px. Edge 6-7 is reached only past node 6 at (7,13), 2
// px away, which doubles to 4 px, so edge 4-5 wins.
TEST(NearestEdge, FootOnTheEdgeBeatsANearerLookingEnd) {
    // P is 3 px above the middle of edge 4-5 and 2 px left of the end of edge 6-7, which it sees
    // only past that end (judged at 4 px).
    const Tnodes nodes{at(0, 0), at(0, 100), at(1000, 100), at(1000, 0),
                       at(0, 10), at(10, 10), at(7, 13), at(20, 13), at(20, 30), at(5, 0)};
    const AllSpolygon polygons{{ringOf({0, 1, 2, 3, 0, 3, 2, 1})}, {ringOf({6, 7, 8})}, {ringOf({4, 5, 9})}};
    int g = 0, u = 0, v = 0;
    double d = 0;
    bool nearEnd = true;
    NearestEdge({5, 13}, nodes, polygons, 1, 1, g, u, v, d, nearEnd);
    EXPECT_EQ(g, 2);
    EXPECT_EQ(u, 4);
    EXPECT_EQ(v, 5);
    EXPECT_NEAR(d, 3, 1e-12);
}

TEST(NearestEdge, OutlineSearchPassesInnerEdgesAndEmptyModel) {
    Triangle m;
    // Link class 2 on node 4 makes the outline search skip edges 4-5 and 6-4.
    m.nodes[4].linkClass = 2;
    int g = 0, u = 0, v = 0;
    double d = 0;
    bool nearEnd = true;
    NearestOutlineEdge({150, 21.5}, m.nodes, m.polygons, 1, 1, g, u, v, d, nearEnd);
    // Only edge 5-6 of the triangle is left, 30 px away: the box top at 21.5 px is nearer.
    EXPECT_EQ(g, 0);
    EXPECT_EQ(u, 3);
    EXPECT_EQ(v, 0);
    EXPECT_NEAR(d, 21.5, 1e-12);
    // NearestEdge ignores link classes and finds edge 4-5 again.
    NearestEdge({150, 21.5}, m.nodes, m.polygons, 1, 1, g, u, v, d, nearEnd);
    EXPECT_EQ(u, 4);
    // With no polygons, the outputs return to -1, d = 1e30 and nearEnd = false.
    EXPECT_EQ(NearestEdge({1, 1}, m.nodes, {}, 1, 1, g, u, v, d, nearEnd), -1);
    EXPECT_EQ(g, -1);
    EXPECT_EQ(u, -1);
    EXPECT_EQ(v, -1);
    EXPECT_EQ(d, 1e30);
    EXPECT_FALSE(nearEnd);
}

// The line (0,0)-(10,5) is 10 px wide and 5 px high at unit scale, so x = 4 is kept and z becomes
// 2. At sz = 3 it is 15 px high, so z = 4 is kept and x becomes 8.
TEST(SnapToLine, FollowsTheWiderScreenExtent) {
    complex p{4, 9};
    SnapToLine(p, {0, 0}, {10, 5}, 1, 1);
    EXPECT_EQ(p, (complex{4, 2}));
    p = {4, 4};
    SnapToLine(p, {0, 0}, {10, 5}, 1, 3);  // 15 px high, 10 px wide
    EXPECT_EQ(p, (complex{8, 4}));
    p = {3, 7};
    SnapToLine(p, {5, 0}, {5, 10}, 1, 1);
    EXPECT_EQ(p, (complex{5, 7}));
}

// Angles between vectors are in degrees from 0 to 180.
TEST(VectorAngleDeg, Cases) {
    struct Case {
        complex u, v;
        double expected;
    };
    const Case cases[] = {
        {{1, 0}, {0, 1}, 90},      {{1, 0}, {-1, 0}, 180},    {{2, 0}, {3, 3}, 45},
        {{0.7, 0.1}, {1.4, 0.2}, 0},    // the cosine rounds above 1 and is clamped
        {{0.7, 0.1}, {-1.4, -0.2}, 180},
    };
    for (const Case& c : cases) EXPECT_NEAR(VectorAngleDeg(c.u, c.v), c.expected, 1e-12) << c.u.re << " " << c.v.re;
}

// Per these cases, class 0 marks a node on the outline of one body and class 1 an outline node
// shared by two bodies. Class 2 marks a node surrounded by bodies, or one with no edges in the
// polygon.
TEST(CollectNodeEdges, LinkClassesOfThreeBodies) {
    const ThreeBodies m;
    struct Case {
        int node, polygon, expected;
        const char* what;
    };
    const Case cases[] = {
        {ThreeBodies::E, 1, 0, "outline node of one body"},
        {ThreeBodies::A, 1, 1, "outline node of two bodies"},
        {ThreeBodies::B, 1, 1, "outline node of two bodies"},
        {ThreeBodies::D, 1, 2, "surrounded by bodies"},
        {ThreeBodies::T1, 2, 0, "single body"},
        {0, 0, 0, "box corner: only the first half of the box ring counts"},
        {ThreeBodies::F1, 1, 2, "a node without edges in the polygon"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CollectNodeEdges(c.node, c.polygon, m.polygons, m.nodes), c.expected) << c.what;
    }
}

// In the box sub-polygon, the walk stops at the second 0, at index 7. Other rings walk their full
// size. With no repeat of the first index, SecondOccurrenceOfFirst gives the ring's size.
TEST(EdgeWalk, BoxRingFirstHalf) {
    const AllSpolygon polygons{{ringOf({0, 1, 2, 3, 4, 5, 6, 0, 6, 5, 4, 3, 2, 1}), ringOf({0, 1, 2, 0})}};
    EXPECT_EQ(EdgeWalkLength(polygons, 0, 0), 7);
    EXPECT_EQ(EdgeWalkLength(polygons, 0, 1), 4);  // not the box sub-polygon: whole ring
    EXPECT_EQ(SecondOccurrenceOfFirst({3, 4, 5}), 3);
}

// (250,40) lies in sub 1, B C D. (200,20) lies in sub 0 and in the triangle, and the search
// returns the first match in polygon order.
TEST(Searches, SubPolygonsAndPolygons) {
    const ThreeBodies m;
    int g = 9, k = 9;
    EXPECT_TRUE(FindSubPolygonAt(m.polygons, {250, 40}, m.nodes, g, k));
    EXPECT_EQ(g, 1);
    EXPECT_EQ(k, 1);
    EXPECT_TRUE(FindSubPolygonAt(m.polygons, {200, 20}, m.nodes, g, k));  // inside the triangle too: first wins
    EXPECT_EQ(g, 1);
    EXPECT_EQ(k, 0);
    EXPECT_FALSE(FindSubPolygonAt(m.polygons, {500, 50}, m.nodes, g, k));  // only in the box
    EXPECT_EQ(g, -1);
    EXPECT_EQ(k, -1);

    // Node 2 is found in the box polygon 0. F1 is in no ring, so the search fails and g becomes
    // -1.
    EXPECT_TRUE(FindPolygonOfNode(ThreeBodies::D, m.polygons, g));
    EXPECT_EQ(g, 1);
    EXPECT_TRUE(FindPolygonOfNode(2, m.polygons, g));
    EXPECT_EQ(g, 0);
    EXPECT_FALSE(FindPolygonOfNode(ThreeBodies::F1, m.polygons, g));
    EXPECT_EQ(g, -1);

    // Sub 0 (A B D) and sub 1 (B C D) share B and D. A sub-polygon also counts as sharing with
    // itself.
    EXPECT_TRUE(SubPolygonsShareNode(2, 2, 1, m.polygons));
    EXPECT_TRUE(SubPolygonsShareNode(0, 1, 1, m.polygons));
    const AllSpolygon apart{{ringOf({0, 1, 2, 0, 2, 1})}, {ringOf({4, 5, 6}), ringOf({7, 8, 9})}};
    EXPECT_FALSE(SubPolygonsShareNode(0, 1, 1, apart));

    // The second argument names a polygon to skip, and -1 skips none. (200,20) stays inside the
    // triangle, polygon 2, when polygon 1 is skipped.
    EXPECT_TRUE(PointInOtherPolygons({200, 20}, -1, m.polygons, m.nodes));
    EXPECT_TRUE(PointInOtherPolygons({200, 20}, 1, m.polygons, m.nodes));   // the triangle holds it
    EXPECT_FALSE(PointInOtherPolygons({250, 40}, 1, m.polygons, m.nodes));
    EXPECT_TRUE(PointInOtherPolygons({250, 40}, 2, m.polygons, m.nodes));
    EXPECT_FALSE(PointInOtherPolygons({500, 50}, -1, m.polygons, m.nodes));

    // The check works in either order but not for a polygon against itself. The doubled box ring
    // cannot enclose polygon 1.
    EXPECT_TRUE(PolygonsNest(1, 2, m.polygons, m.nodes));
    EXPECT_TRUE(PolygonsNest(2, 1, m.polygons, m.nodes));
    EXPECT_FALSE(PolygonsNest(2, 2, m.polygons, m.nodes));
    EXPECT_FALSE(PolygonsNest(0, 1, m.polygons, m.nodes));  // the box ring encloses nothing
}

TEST(Searches, EdgeCrossings) {
    const ThreeBodies m;
    // At x = 150, edge A(100,10)-D(200,35) lies at z = 22.5, between 15 and 30. A-D belongs to
    // subs 0 and 2, not to sub 1 or the outline A B C E.
    const complex f1{150, 15}, f2{150, 30};  // crosses only the inner edge A-D
    EXPECT_FALSE(EdgeCrossesPolygonOutline(f1, f2, 1, m.nodes, m.polygons));
    EXPECT_TRUE(EdgeCrossesPolygonEdges(ThreeBodies::F1, ThreeBodies::F2, 1, m.nodes, m.polygons));
    EXPECT_TRUE(EdgeCrossesSubPolygon(ThreeBodies::F1, ThreeBodies::F2, 1, 0, m.nodes, m.polygons));
    EXPECT_FALSE(EdgeCrossesSubPolygon(ThreeBodies::F1, ThreeBodies::F2, 1, 1, m.nodes, m.polygons));
    EXPECT_TRUE(EdgeCrossesSubPolygon(ThreeBodies::F1, ThreeBodies::F2, 1, 2, m.nodes, m.polygons));
    // From A across the inner edge B-D? No: A's own edges are passed over and nothing else is crossed.
    EXPECT_FALSE(EdgeCrossesPolygonEdges(ThreeBodies::A, ThreeBodies::F2, 1, m.nodes, m.polygons));
    // A to C crosses B-D (not an edge of A or C).
    EXPECT_TRUE(EdgeCrossesPolygonEdges(ThreeBodies::A, ThreeBodies::C, 1, m.nodes, m.polygons));

    // E(100,60)-A(100,10) lies at x = 100, between 50 and 150.
    const complex out{50, 30}, in{150, 30};  // crosses the outline edge E-A
    EXPECT_TRUE(EdgeCrossesPolygonOutline(out, in, 1, m.nodes, m.polygons));
    EXPECT_TRUE(EdgeCrossesOtherPolygons(out, in, -1, m.nodes, m.polygons));
    EXPECT_TRUE(EdgeCrossesOtherPolygons(out, in, 2, m.nodes, m.polygons));
    EXPECT_FALSE(EdgeCrossesOtherPolygons(out, in, 1, m.nodes, m.polygons));
    // The segment crosses the box edge 1-2 at z = 100. The box is crossed even though its doubled
    // ring encloses nothing.
    EXPECT_TRUE(EdgeCrossesOtherPolygons({500, 50}, {500, 150}, 1, m.nodes, m.polygons));  // the box bottom
}

// Tests the newest segment, between the last two points, against earlier segments. The segment
// just before it is passed over.
TEST(Searches, SegmentCrossesPolyline) {
    struct Case {
        arofcomplexM points;
        bool expected;
        const char* what;
    };
    const Case cases[] = {
        {{{0, 0}, {10, 0}, {10, 10}, {5, -5}}, true, "newest segment crosses the first"},
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false, "no crossing"},
        {{{0, 0}, {10, 0}, {5, 0}}, false, "runs back along the previous segment only"},
        {{{0, 0}, {10, 0}}, false, "fewer than three points"},
    };
    for (const Case& c : cases) EXPECT_EQ(SegmentCrossesPolyline(c.points.back(), c.points), c.expected) << c.what;
}

// Positions wrap round the ring. n receives the node index at the returned position.
TEST(RingPositions, FindNextPrevious) {
    const arofintM ring{4, 7, 9};
    int pos = 0, n = 0;
    EXPECT_TRUE(FindInRing(9, ring, pos));
    EXPECT_EQ(pos, 2);
    EXPECT_FALSE(FindInRing(5, ring, pos));
    EXPECT_EQ(pos, -1);
    struct Case {
        int position, next, nextNode, previous, previousNode;
    };
    for (const Case& c : {Case{0, 1, 7, 2, 9}, Case{1, 2, 9, 0, 4}, Case{2, 0, 4, 1, 7}}) {
        EXPECT_EQ(NextRingPosition(c.position, ring, n), c.next);
        EXPECT_EQ(n, c.nextNode);
        EXPECT_EQ(PreviousRingPosition(c.position, ring, n), c.previous);
        EXPECT_EQ(n, c.previousNode);
    }
    // On an empty ring, both the position and the node become -1.
    EXPECT_EQ(NextRingPosition(0, {}, n), -1);
    EXPECT_EQ(n, -1);
}

// Every call here reaches an index past its array: ring node 99, polygon 5 of two, sub-polygon 3
// of one, and a nearest-node search with no nodes.
TEST(BadIndexes, ThrowInsteadOfReadingBeyondTheArrays) {
    const Triangle m;
    AllSpolygon broken = m.polygons;
    broken[1][0].ring.push_back(99);
    int g = 0, u = 0, v = 0;
    double d = 0;
    bool nearEnd = false;
    EXPECT_THROW(NearestEdge({1, 1}, m.nodes, broken, 1, 1, g, u, v, d, nearEnd), std::out_of_range);
    EXPECT_THROW(PointInRing({1, 1}, {0, 99}, m.nodes), std::out_of_range);
    EXPECT_THROW(CollectNodeEdges(0, 5, m.polygons, m.nodes), std::out_of_range);
    EXPECT_THROW(EdgeCrossesSubPolygon(4, 5, 1, 3, m.nodes, m.polygons), std::out_of_range);
    EXPECT_THROW(NearestNode({0, 0}, {}, 1, 1, d, d), std::out_of_range);
}

}  // namespace
}  // namespace quor
