/*
 * Drives PolygonEditController with mouse events, as the chart would, against a PolygonModel in
 * the box 0..1000 by 0..100 and a RecordingEditView that counts notifications, dialogs, questions
 * and shapes. Each test builds an Editor, adds bodies or free lines and calls settle() so the
 * working copy and undo snapshot match the model, then runs moves and presses in one mode and
 * checks the model, the controller state and the view. A right press that completes an action
 * returns true and takes exactly one snapshot; a refused one takes none. Polygon 0 is the box, so
 * the first body is polygon 1.
 */
#include "core/geology/polygonedit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/geology/polygongeometry.h"
#include "core/geology/polygontopology.h"
#include "core/geology/recordingeditview.h"

namespace quor {
namespace {

// One mouse event: 'M' a move, 'L' a left press, 'R' a right press; (x, z) in model units.
struct Ev {
    char type;
    double x, z;
};

// A model in the box 0..1000 x 0..100 shown at one pixel per unit (tolerances in pixels are then
// distances in model units), a recording view and the controller, driven as the chart drives it.
struct Editor {
    // Member order matters: the view is built from m and the controller from m and view, so both
    // must be declared after what they use.
    PolygonModel m;
    RecordingEditView view{m};
    PolygonEditController c{m, view};

    explicit Editor(const arofcomplexM& relief = {}) {
        // The relief flag is set exactly when relief points are given.
        m.NewModel(relief, !relief.empty(), 0, 1000, 0, 100);
        view.RebuildShapes();
        // Entering the edit mode with nothing busy stores the fresh box as the working copy.
        c.SetEditMode();
    }
    // A completed edit outside the modes: shapes rebuilt, working copy and snapshot taken.
    void settle() {
        // Link classes are recomputed first, so the working copy and the snapshot both hold them.
        for (int g = 0; g < static_cast<int>(m.polygons.size()); ++g) RecomputeLinkClasses(g, m.polygons, m.nodes);
        view.RebuildShapes();
        m.SaveWorkingCopy();
        m.SaveUndoState();
    }
    // A body of one sub-polygon; returns its polygon index.
    int body(const arofcomplexM& points) {
        // The points become a new polygon of one sub-polygon.
        EXPECT_TRUE(AddPolygon(points, m.polygons, m.nodes));
        settle();
        return static_cast<int>(m.polygons.size()) - 1;
    }
    // The rectangle (400,40)-(600,80) as one polygon of two triangles sharing the diagonal
    // A(400,40)-C(600,80); returns the index of A (B, C, D follow).
    int twoTriangles() {
        // A, B, C and D get the indices a to a+3, after every node already present.
        const int a = static_cast<int>(m.nodes.size());
        for (complex p : {complex{400, 40}, complex{600, 40}, complex{600, 80}, complex{400, 80}}) {
            m.nodes.push_back(node{p.re, p.im, false, 0, 0});
        }
        // A-B-C and A-C-D share A and C; B belongs to the first triangle only and D to the second
        // only.
        m.polygons.push_back({NewSubPolygon({a, a + 1, a + 2}), NewSubPolygon({a, a + 2, a + 3})});
        settle();
        return a;
    }
    void line(const arofcomplexM& points) {
        // Only points are set; no style or series is given.
        quor::line l;
        l.points = points;
        m.lines.push_back(std::move(l));
    }
    // Runs the events; the result of the last right press.
    bool run(int mode, const std::vector<Ev>& events) {
        // Every press, left or right, overwrites last, and moves leave it alone.
        bool last = false;
        for (const Ev& e : events) {
            if (e.type == 'M') {
                c.MouseMove(mode, e.x, e.z);
            } else {
                last = c.MousePress(mode, e.x, e.z, e.type == 'R' ? RightButton : LeftButton);
            }
        }
        return last;
    }
    int newestStamp() const {
        const arofintM& s = m.undoStamps();
        // Returns -1 when no snapshot exists yet.
        return s.empty() ? -1 : *std::max_element(s.begin(), s.end());
    }
    bool atWorkingCopy() const { return m.polygons == m.workPolygons() && m.nodes == m.workNodes(); }
    int nodeAt(double x, double z) const {
        for (int i = 0; i < static_cast<int>(m.nodes.size()); ++i) {
            // A node matches within 1e-9 in both coordinates, and the first match wins.
            if (std::fabs(m.nodes[i].x - x) < 1e-9 && std::fabs(m.nodes[i].z - z) < 1e-9) return i;
        }
        return -1;
    }
    const PolygonEditState& s() const { return c.state(); }
};

// In this order, shape point 2 of the square is (600,80).
const arofcomplexM Square{{400, 40}, {600, 40}, {600, 80}, {400, 80}};

// ---- the completed-action rule, every mode ----

struct ActionCase {
    std::string name;
    int mode;
    std::function<void(Editor&)> setup;
    std::vector<Ev> events;
    bool completed;
};

TEST(PolygonEditModes, CompletedRightPressTakesOneSnapshotAndRefusalsKeepTheWorkingCopy) {
    const auto square = [](Editor& e) { e.body(Square); };
    const auto twoSquares = [](Editor& e) {
        e.body(Square);
        e.body({{700, 40}, {800, 40}, {800, 80}, {700, 80}});
    };
    const auto triangles = [](Editor& e) { e.twoTriangles(); };
    const auto twoLines = [](Editor& e) {
        e.line({{100, 20}, {200, 20}, {300, 20}});
        e.line({{150, 60}, {250, 60}, {350, 60}});
    };
    const auto apart = [](Editor& e) {
        e.line({{100, 20}, {200, 20}});
        e.line({{300, 60}, {400, 60}});
    };
    // Each name starts with the mode number. The refusals are: closing across the square, a last
    // edge across it, a chord along an existing edge, a couple with no target, and deleting D,
    // which would leave A-C with two nodes. The rest are deleting a triangle corner, dropping a
    // node inside the other square, moving the square by 150 so 550..750 overlaps 700..800, an
    // empty spot to delete, and two lines with no shared x range.
    const std::vector<ActionCase> cases{
        {"0 closes a triangle", ModeAddPolygon, {}, {{'L', 100, 20}, {'L', 200, 20}, {'R', 150, 60}}, true},
        {"0 closing across a body", ModeAddPolygon, square,
         {{'L', 300, 50}, {'L', 300, 20}, {'L', 700, 20}, {'R', 700, 50}}, false},
        {"1 path on a body", ModeAddSubPolygon, square,
         {{'L', 450, 38}, {'L', 450, 20}, {'L', 550, 20}, {'R', 550, 39}}, true},
        {"1 last edge across the body", ModeAddSubPolygon, square,
         {{'L', 450, 38}, {'L', 450, 20}, {'R', 550, 20}, {'R', 550, 78}}, false},
        {"2 diagonal", ModeDividePolygon, square, {{'L', 400.5, 40.5}, {'R', 600.5, 80.5}}, true},
        {"2 chord along an edge", ModeDividePolygon, square, {{'L', 400.5, 40.5}, {'R', 599.5, 40.5}}, false},
        {"3 onto a node", ModeCoupleNodes, twoSquares, {{'L', 600, 40}, {'R', 701, 40}}, true},
        {"3 nowhere", ModeCoupleNodes, twoSquares, {{'L', 600, 40}, {'R', 650, 20}}, false},
        {"4 delete", ModeDeleteNode, square, {{'M', 402, 80}, {'R', 402, 80}}, true},
        {"4 collapsing a triangle", ModeDeleteNode, triangles, {{'M', 402, 80}, {'R', 402, 80}}, false},
        {"4 triangle corner", ModeDeleteNode, [](Editor& e) { e.body({{100, 20}, {200, 20}, {150, 60}}); },
         {{'M', 150, 61}, {'R', 150, 61}}, false},
        {"5 move", ModeMoveNode, square, {{'M', 600, 80}, {'L', 600, 80}, {'M', 620, 90}, {'R', 620, 90}}, true},
        {"5 into a body", ModeMoveNode, twoSquares,
         {{'M', 600, 80}, {'L', 600, 80}, {'M', 750, 60}, {'R', 750, 60}}, false},
        {"6 uncouple", ModeUncoupleNodes, triangles, {{'M', 600, 80}, {'R', 600, 80}}, true},
        {"7 add", ModeAddNode, square, {{'M', 500, 42}, {'R', 500, 42}}, true},
        {"8 delete body", ModeDeleteSubPolygon, square, {{'M', 500, 60}, {'R', 500, 60}}, true},
        {"8 no body", ModeDeleteSubPolygon, square, {{'M', 300, 60}, {'R', 300, 60}}, false},
        {"9 uncouple body", ModeUncoupleSubPolygon, triangles, {{'M', 580, 50}, {'R', 580, 50}}, true},
        {"10 move polygon", ModeMovePolygon, square, {{'M', 500, 60}, {'L', 500, 60}, {'M', 510, 50}, {'R', 510, 50}},
         true},
        {"10 onto another", ModeMovePolygon, twoSquares,
         {{'M', 500, 60}, {'L', 500, 60}, {'M', 650, 60}, {'R', 650, 60}}, false},
        {"11 move sub-polygon", ModeMoveSubPolygon, square,
         {{'M', 500, 60}, {'L', 500, 60}, {'M', 510, 50}, {'R', 510, 50}}, true},
        {"12 fix", ModeFixNode, square, {{'M', 600, 80}, {'R', 600, 80}}, true},
        {"1001 line", ModeAddLine, {}, {{'L', 100, 20}, {'R', 200, 30}}, true},
        {"1002 vertex", ModeDeleteLineNode, twoLines, {{'M', 200, 21}, {'R', 200, 21}}, true},
        {"1003 vertex", ModeMoveLineNode, twoLines, {{'M', 200, 21}, {'L', 200, 21}, {'M', 210, 30}, {'R', 210, 30}},
         true},
        {"1004 vertex", ModeAddLineNode, twoLines, {{'M', 120, 22}, {'R', 120, 22}}, true},
        {"1005 line", ModeDeleteLine, twoLines, {{'M', 120, 22}, {'R', 120, 22}}, true},
        {"1006 polygon", ModePolygonFromLines, twoLines, {{'M', 120, 22}, {'L', 120, 22}, {'M', 200, 58},
                                                           {'R', 200, 58}}, true},
        {"1007 no shared range", ModePolygonFromLinesOverlap, apart,
         {{'M', 150, 21}, {'L', 150, 21}, {'M', 350, 59}, {'R', 350, 59}}, false},
        {"1008 line", ModeMoveLine, twoLines, {{'M', 200, 21}, {'L', 200, 21}, {'M', 200, 40}, {'R', 200, 40}}, true},
    };
    for (const ActionCase& k : cases) {
        SCOPED_TRACE(k.name);
        Editor e;
        if (k.setup) k.setup(e);
        // The stamp and slot count are taken after setup, so only the run itself is measured.
        const int stamp = e.newestStamp();
        const int slots = e.m.undoSlotCount();
        const bool result = e.run(k.mode, k.events);
        EXPECT_EQ(result, k.completed);
        EXPECT_EQ(e.view.modelChanges, k.completed ? 1 : 0);
        EXPECT_EQ(e.m.undoSlotCount(), k.completed ? slots + 1 : slots);
        EXPECT_EQ(e.newestStamp(), k.completed ? stamp + 1 : stamp);
        // Only polygon modes are held to the working copy, which covers polygons and nodes.
        if (k.mode < ModeAddLine) {
            EXPECT_TRUE(e.atWorkingCopy());
        }
        if (k.completed) {
            EXPECT_FALSE(e.s().busy);
            EXPECT_TRUE(e.s().markPoints.empty());
            EXPECT_TRUE(e.s().rubberPoints.empty());
            EXPECT_TRUE(e.s().entryPoints.empty());
            // The newest undo slot holds the polygons as they stand after the action.
            EXPECT_EQ(e.m.undoPolygons(e.m.undoSlotCount() - 1), e.m.polygons);
        }
    }
}

// ---- mode 0 ----

TEST(AddPolygonMode, PressesOutsideTheBoxDoNothing) {
    Editor e;
    // The box edges themselves count as outside: z = 0 and z = 100 are refused just like x = -5
    // and x = 1005.
    for (Ev ev : {Ev{'L', -5, 50}, Ev{'R', 1005, 50}, Ev{'R', 500, 0}, Ev{'L', 500, 100}}) {
        e.run(ModeAddPolygon, {ev});
    }
    EXPECT_TRUE(e.s().entryPoints.empty());
    EXPECT_TRUE(e.s().markPoints.empty());
    EXPECT_TRUE(e.s().rubberPoints.empty());
    EXPECT_FALSE(e.s().busy);
    EXPECT_EQ(e.view.markerChanges, 0);
    // Not busy: a right press outside near a box corner still goes to the node dialog.
    e.run(ModeAddPolygon, {{'R', -1, 0}});
    // Node 0 is the corner (0,0), one unit from the press.
    EXPECT_EQ(e.view.nodeDialogs, std::vector<int>{0});
    // Busy: a right press outside neither closes nor opens the dialog.
    EXPECT_FALSE(e.run(ModeAddPolygon, {{'L', 100, 20}, {'L', 200, 20}, {'L', 150, 60}, {'R', -1, 0}}));
    EXPECT_EQ(e.view.nodeDialogs.size(), 1u);
    EXPECT_EQ(e.m.polygons.size(), 1u);
}

TEST(AddPolygonMode, RubberBandFollowsTheFirstAndLastPointAndTheCursor) {
    Editor e;
    e.run(ModeAddPolygon, {{'L', 100, 20}});
    // After the first point the band runs first point, cursor, latest point, and all three are the
    // same.
    EXPECT_EQ(e.s().rubberPoints, (arofcomplexM{{100, 20}, {100, 20}, {100, 20}}));
    EXPECT_EQ(e.s().markPoints, (arofcomplexM{{100, 20}}));
    EXPECT_TRUE(e.s().busy);
    e.run(ModeAddPolygon, {{'M', 150, 50}});
    // The middle point tracks the cursor while both ends stay at the first point.
    EXPECT_EQ(e.s().rubberPoints, (arofcomplexM{{100, 20}, {150, 50}, {100, 20}}));
    e.run(ModeAddPolygon, {{'L', 200, 20}, {'M', 180, 70}});
    // Once a second point exists, the band's far end becomes that latest point.
    EXPECT_EQ(e.s().rubberPoints, (arofcomplexM{{100, 20}, {180, 70}, {200, 20}}));
    EXPECT_EQ(e.s().markPoints, (arofcomplexM{{100, 20}, {200, 20}}));
}

TEST(AddPolygonMode, RefusedPointsAndClosingAreTakenBackAndDrawingGoesOn) {
    Editor e;
    e.body(Square);
    // The copy shows the refused attempts add no node.
    const Tnodes nodes = e.m.nodes;
    // A point inside the body is refused outright.
    e.run(ModeAddPolygon, {{'L', 300, 50}, {'L', 500, 60}});
    EXPECT_EQ(e.s().entryPoints, (arofcomplexM{{300, 50}}));
    // The closing edge back to (300, 50) would cross the body.
    EXPECT_FALSE(e.run(ModeAddPolygon, {{'L', 300, 20}, {'L', 700, 20}, {'R', 700, 50}}));
    const arofcomplexM kept{{300, 50}, {300, 20}, {700, 20}};
    // The closing point (700,50) is dropped; the three entered points stay, and the band ends
    // again at (700,20).
    EXPECT_EQ(e.s().entryPoints, kept);
    EXPECT_EQ(e.s().markPoints, kept);
    EXPECT_EQ(e.s().rubberPoints.back(), (complex{700, 20}));
    EXPECT_EQ(e.m.nodes, nodes);
    EXPECT_TRUE(e.s().busy);
    // Two points: AddPolygon refuses, both points stay and the drawing goes on.
    Editor f;
    EXPECT_FALSE(f.run(ModeAddPolygon, {{'L', 100, 20}, {'R', 200, 20}}));
    EXPECT_EQ(f.s().entryPoints, (arofcomplexM{{100, 20}, {200, 20}}));
    EXPECT_TRUE(f.run(ModeAddPolygon, {{'R', 150, 60}}));
    EXPECT_EQ(f.m.polygons.size(), 2u);
    // The box has no shape, so the one shape is the new triangle.
    EXPECT_EQ(f.view.shapes.size(), 1u);
}

// ---- mode 1 ----

TEST(AddSubPolygonMode, StartsOnlyWithinFivePixelsOfAnOutline) {
    struct Case {
        double z;
        bool starts;
    };
    // The square's edge at z = 40 is 5 units from z = 35, which does not start a path, while 4.5
    // does. A start snaps onto the outline at (450,40) and adds that node.
    for (Case k : {Case{35, false}, Case{35.5, true}, Case{38, true}}) {
        Editor e;
        e.body(Square);
        const size_t nodes = e.m.nodes.size();
        e.run(ModeAddSubPolygon, {{'L', 450, k.z}});
        EXPECT_EQ(e.s().busy, k.starts) << k.z;
        EXPECT_EQ(e.m.nodes.size(), nodes + (k.starts ? 1 : 0)) << k.z;
        if (k.starts) {
            EXPECT_EQ(e.s().pickedPolygon, 1);
            EXPECT_EQ(e.s().entryPoints, (arofcomplexM{{450, 40}}));
            EXPECT_EQ(e.s().rubberPoints, (arofcomplexM{{450, 40}, {450, 40}}));
        } else {
            EXPECT_TRUE(e.s().entryPoints.empty());
        }
    }
}

TEST(AddSubPolygonMode, PathOnABodyMakesASubPolygonOfThatBody) {
    Editor e;
    e.body(Square);
    // The end at (550,39) snaps to (550,40) on the same edge, and the move to (500,10) adds no
    // point.
    EXPECT_TRUE(e.run(ModeAddSubPolygon, {{'L', 450, 38}, {'L', 450, 20}, {'M', 500, 10}, {'L', 550, 20},
                                           {'R', 550, 39}}));
    ASSERT_EQ(e.m.polygons.size(), 2u);
    ASSERT_EQ(e.m.polygons[1].size(), 2u);
    arofcomplexM ring;
    for (int i : e.m.polygons[1][1].ring) ring.push_back({e.m.nodes[i].x, e.m.nodes[i].z});
    EXPECT_EQ(ring.size(), 4u);
    for (complex p : {complex{450, 40}, complex{450, 20}, complex{550, 20}, complex{550, 40}}) {
        EXPECT_NE(std::find(ring.begin(), ring.end(), p), ring.end());
    }
    // A path that stays on one body asks no question.
    EXPECT_TRUE(e.view.questions.empty());
}

// Path across the box from the left side to the right one; the answer picks the side.
TEST(AddSubPolygonMode, AcrossTheBoxTheAnswerNoTakesTheOtherSide) {
    const auto draw = [](bool answer) {
        auto e = std::make_unique<Editor>();
        // Queued reply that the view gives to the next question.
        e->view.answers = {answer};
        EXPECT_TRUE(e->run(ModeAddSubPolygon, {{'L', 3, 50}, {'L', 500, 50}, {'R', 998, 50}}));
        EXPECT_EQ(e->view.questions, std::vector<std::string>{"Correct polygon?"});
        EXPECT_EQ(e->view.hatchedAtQuestion, std::vector<int>{1});
        EXPECT_EQ(e->m.polygons[0].size(), 2u);
        double zSum = 0;
        for (int i : e->m.polygons[0][1].ring) zSum += e->m.nodes[i].z;
        // The shapes are rebuilt after the answer: no preview is left.
        for (const auto& s : e->view.shapes) EXPECT_FALSE(s.crossHatched);
        return zSum / e->m.polygons[0][1].ring.size();
    };
    const double yes = draw(true);
    const double no = draw(false);
    // Yes and no give the new sub-polygon on opposite sides of the cut at z = 50, judged by the
    // mean depth of its ring.
    EXPECT_TRUE((yes < 50 && no > 50) || (yes > 50 && no < 50)) << yes << " " << no;
}

TEST(AddSubPolygonMode, EndOffTheOutlineOrAcrossABodyRestoresTheWorkingCopy) {
    Editor e;
    e.body(Square);
    // The end on another polygon (the box side) is no end: the operation goes on.
    EXPECT_FALSE(e.run(ModeAddSubPolygon, {{'L', 450, 38}, {'L', 450, 20}, {'R', 2, 20}}));
    EXPECT_TRUE(e.s().busy);
    // An end whose last path edge would cross the body: everything back, operation over.
    EXPECT_FALSE(e.run(ModeAddSubPolygon, {{'R', 550, 78}}));
    EXPECT_FALSE(e.s().busy);
    EXPECT_TRUE(e.atWorkingCopy());
}

// ---- mode 2 ----

TEST(DividePolygonMode, DividesAQuadrilateralBetweenOppositeCorners) {
    Editor e;
    e.body(Square);
    // Hovering half a unit from a corner marks that node.
    e.run(ModeDividePolygon, {{'M', 400.5, 40.5}});
    EXPECT_EQ(e.s().markPoints, (arofcomplexM{{400, 40}}));
    e.run(ModeDividePolygon, {{'L', 400.5, 40.5}});
    // The left press picks the hovered node as the start.
    EXPECT_EQ(e.s().firstNode, e.nodeAt(400, 40));
    EXPECT_EQ(e.s().rubberPoints, (arofcomplexM{{400, 40}, {400, 40}}));
    e.run(ModeDividePolygon, {{'M', 500, 42}});
    // The band follows the cursor, and hovering 2 units from edge A-B marks that edge.
    EXPECT_EQ(e.s().rubberPoints, (arofcomplexM{{400, 40}, {500, 42}}));
    EXPECT_EQ(e.s().markPoints, (arofcomplexM{{400, 40}, {600, 40}}));
    // At 10 units from every edge nothing is marked.
    e.run(ModeDividePolygon, {{'M', 500, 50}});
    EXPECT_TRUE(e.s().markPoints.empty());
    const size_t nodes = e.m.nodes.size();
    // Opposite corners split the square into two triangles without a new node, and each triangle
    // gets its own shape.
    EXPECT_TRUE(e.run(ModeDividePolygon, {{'R', 600.5, 80.5}}));
    ASSERT_EQ(e.m.polygons[1].size(), 2u);
    EXPECT_EQ(e.m.polygons[1][0].ring.size(), 3u);
    EXPECT_EQ(e.m.polygons[1][1].ring.size(), 3u);
    EXPECT_EQ(e.m.nodes.size(), nodes);
    EXPECT_EQ(e.view.shapes.size(), 2u);
}

TEST(DividePolygonMode, StartOnAnEdgeInsertsANode) {
    Editor e;
    e.body(Square);
    // A start 2 units off the edge inserts (500,40), and the end 2 units off the far edge inserts
    // (500,80).
    e.run(ModeDividePolygon, {{'L', 500, 42}});
    EXPECT_EQ(e.s().firstNode, e.nodeAt(500, 40));
    EXPECT_TRUE(e.run(ModeDividePolygon, {{'R', 500, 78}}));
    EXPECT_EQ(e.m.polygons[1].size(), 2u);
    EXPECT_NE(e.nodeAt(500, 80), -1);
}

// ---- mode 3 ----

TEST(CoupleNodesMode, NeverPicksAFixedOrABoxNode) {
    Editor e;
    e.body(Square);
    e.m.nodes[e.nodeAt(600, 40)].fixed = true;
    // (600,40) is fixed, (1,1) and (999,99) are box corners, and (405,40) is 5 units from
    // (400,40), so none of them starts. At 4 units the node is picked.
    for (Ev ev : {Ev{'L', 600, 40}, Ev{'L', 1, 1}, Ev{'L', 999, 99}, Ev{'L', 405, 40}}) {
        e.run(ModeCoupleNodes, {ev});
        EXPECT_EQ(e.s().firstNode, -1) << ev.x;
        EXPECT_FALSE(e.s().busy);
    }
    e.run(ModeCoupleNodes, {{'L', 404, 40}});
    EXPECT_EQ(e.s().firstNode, e.nodeAt(400, 40));
}

TEST(CoupleNodesMode, MergesIntoAPointOnAnEdgeWithinThreePixels) {
    struct Case {
        double x;
        bool merged;
    };
    // Within 3 units of the square's left edge x = 700, the dragged triangle corner lands on that
    // edge at (700,40). The node count stays the same, (600,20) is gone, and the two bodies become
    // sub-polygons of one polygon sharing that node.
    for (Case k : {Case{702.9, true}, Case{703.1, false}}) {
        Editor e;
        e.body({{500, 20}, {600, 20}, {550, 35}});
        e.body({{700, 20}, {800, 20}, {800, 60}, {700, 60}});
        const size_t nodes = e.m.nodes.size();
        EXPECT_EQ(e.run(ModeCoupleNodes, {{'L', 600, 20}, {'M', k.x, 40}, {'R', k.x, 40}}), k.merged) << k.x;
        if (k.merged) {
            EXPECT_EQ(e.m.nodes.size(), nodes);
            EXPECT_EQ(e.nodeAt(600, 20), -1);
            const int joined = e.nodeAt(700, 40);
            ASSERT_NE(joined, -1);
            ASSERT_EQ(e.m.polygons.size(), 2u);
            EXPECT_EQ(e.m.polygons[1].size(), 2u);
            for (const Polygon& p : e.m.polygons[1]) EXPECT_NE(std::find(p.ring.begin(), p.ring.end(), joined), p.ring.end());
        } else {
            EXPECT_TRUE(e.atWorkingCopy());
            EXPECT_FALSE(e.s().busy);
        }
    }
}

TEST(CoupleNodesMode, TheTwoEndsOfAnEdgeAreNotMerged) {
    Editor e;
    e.body({{100, 20}, {200, 20}, {150, 60}});
    // (200,20) and (150,60) are joined by an edge, so merging them would leave a two-node ring.
    EXPECT_FALSE(e.run(ModeCoupleNodes, {{'L', 200, 20}, {'R', 150, 61}}));
    EXPECT_TRUE(e.atWorkingCopy());
    for (const SPolygon& sp : e.m.polygons) {
        for (const Polygon& p : sp) EXPECT_GE(p.ring.size(), 3u);
    }
}

// ---- modes 4, 6, 12: hover and press ----

TEST(NodeHoverModes, HoverWithinSevenPixelsAtMostSetsBusy) {
    struct Case {
        double x;
        bool hovered;
    };
    for (int mode : {ModeDeleteNode, ModeUncoupleNodes, ModeFixNode}) {
        // 607 is 7 units from (600,80) and still hovers; 607.01 does not.
        for (Case k : {Case{607, true}, Case{607.01, false}}) {
            Editor e;
            e.body(Square);
            e.run(mode, {{'M', k.x, 80}});
            EXPECT_EQ(e.s().busy, k.hovered) << mode << " " << k.x;
            EXPECT_EQ(e.s().firstNode, k.hovered ? e.nodeAt(600, 80) : -1);
            if (k.hovered) {
                EXPECT_EQ(e.s().markPoints, (arofcomplexM{{600, 80}, {k.x, 80}}));
            }
            // Busy: a right press there acts instead of opening the node dialog.
            e.run(mode, {{'R', 601, 80}});
            EXPECT_EQ(e.view.nodeDialogs.size(), k.hovered ? 0u : 1u);
        }
    }
}

TEST(DeleteNodeMode, LeftPressDeletesOnceWithoutSnapshot) {
    Editor e;
    e.body({{100, 20}, {200, 20}, {250, 40}, {200, 60}, {100, 60}});
    const int slots = e.m.undoSlotCount();
    // The second left press finds the node gone and does nothing, and left presses take no
    // snapshot.
    e.run(ModeDeleteNode, {{'M', 251, 41}, {'L', 251, 41}, {'L', 251, 41}});
    EXPECT_EQ(e.nodeAt(250, 40), -1);
    EXPECT_EQ(e.m.polygons[1][0].ring.size(), 4u);
    EXPECT_EQ(e.m.undoSlotCount(), slots);
    EXPECT_FALSE(e.s().busy);
}

TEST(UncoupleNodesMode, GivesEverySubPolygonItsOwnCopy) {
    Editor e;
    const int a = e.twoTriangles();
    const size_t nodes = e.m.nodes.size();
    e.run(ModeUncoupleNodes, {{'M', 405, 80}, {'L', 405, 80}});  // D: one sub-polygon only
    EXPECT_EQ(e.m.nodes.size(), nodes);
    // A is shared, so one sub-polygon gets a copy at the same place and the node count rises by
    // one.
    EXPECT_TRUE(e.run(ModeUncoupleNodes, {{'M', 400, 41}, {'R', 400, 41}}));
    EXPECT_EQ(e.m.nodes.size(), nodes + 1);
    EXPECT_NE(e.m.polygons[1][0].ring[0], e.m.polygons[1][1].ring[0]);
    EXPECT_EQ(e.m.nodes.back().x, e.m.nodes[a].x);
}

TEST(FixNodeMode, TogglesTheFixedFlagOfFreeNodesOnly) {
    Editor e;
    e.body(Square);
    const int n = e.nodeAt(600, 80);
    // Each left press on a hovered free node flips its fixed flag.
    e.run(ModeFixNode, {{'M', 601, 80}, {'L', 601, 80}});
    EXPECT_TRUE(e.m.nodes[n].fixed);
    e.run(ModeFixNode, {{'L', 601, 80}});
    EXPECT_FALSE(e.m.nodes[n].fixed);
    // A box corner is never hovered, so the next left press leaves node 0 alone.
    e.run(ModeFixNode, {{'M', 1, 1}});
    EXPECT_FALSE(e.s().busy);
    e.run(ModeFixNode, {{'L', 1, 1}});
    EXPECT_FALSE(e.m.nodes[0].fixed);
}

// ---- mode 5 ----

TEST(MoveNodeMode, AFixedNodeIsNotPickedUpAndAFreeOneFollowsTheCursor) {
    Editor e;
    e.body(Square);
    const int fixed = e.nodeAt(600, 40);
    e.m.nodes[fixed].fixed = true;
    // A fixed node is not picked up, so the move drags nothing.
    e.run(ModeMoveNode, {{'M', 600, 40}, {'L', 600, 40}, {'M', 620, 30}});
    EXPECT_FALSE(e.s().busy);
    EXPECT_EQ(e.m.nodes[fixed].x, 600);
    const int n = e.nodeAt(600, 80);
    // A free node follows the cursor during the drag, before any right press.
    e.run(ModeMoveNode, {{'M', 600, 80}, {'L', 600, 80}, {'M', 620, 90}});
    EXPECT_TRUE(e.s().busy);
    EXPECT_EQ(e.m.nodes[n].x, 620);
    EXPECT_EQ(e.m.nodes[n].z, 90);
    ASSERT_EQ(e.s().affectedShapes.size(), 1u);
    // Only the square's shape is affected, and its point 2 follows the node.
    EXPECT_EQ(e.view.shapes[e.s().affectedShapes[0]].points[2], (complex{620, 90}));
}

TEST(MoveNodeMode, BoxNodesMoveOnlyAsTheBoxAllows) {
    // Relief elevations 100, 90, 100: depth 0 at the sides, a relief node at (500, 10).
    Editor e({{0, 100}, {500, 90}, {1000, 100}});
    const int top = e.nodeAt(500, 10);
    ASSERT_NE(top, -1);
    EXPECT_EQ(e.m.nodes[top].placement, 6);
    // The relief node at (500,10) dragged to x = 600 slides along the relief between (500,10) and
    // (1000,0): 10 - 100/500*10 = 8. The cursor's z of 50 is ignored.
    e.run(ModeMoveNode, {{'M', 500, 11}, {'L', 500, 11}, {'M', 600, 50}});
    EXPECT_TRUE(e.s().constrainedMove);
    EXPECT_EQ(e.m.nodes[top].x, 600);
    EXPECT_DOUBLE_EQ(e.m.nodes[top].z, 8);
    // A cursor at x = 1200 is clamped to X2.
    e.run(ModeMoveNode, {{'M', 1200, -5}});
    EXPECT_EQ(e.m.nodes[top].x, 1000);
    // Dropped at x = 300, between (0,0) and (500,10), the node gets z = 6.
    EXPECT_TRUE(e.run(ModeMoveNode, {{'M', 300, 20}, {'R', 300, 20}}));
    EXPECT_DOUBLE_EQ(e.m.nodes[top].z, 6);
    // A corner is not picked up.
    Editor f;
    // (1,99) lies next to the bottom-left corner (0,100).
    f.run(ModeMoveNode, {{'M', 1, 99}, {'L', 1, 99}, {'M', 50, 50}});
    EXPECT_FALSE(f.s().busy);
    EXPECT_EQ(f.m.nodes[1].x, 0);
    EXPECT_EQ(f.m.nodes[1].z, 100);
}

TEST(MoveNodeMode, ADropAcrossAnotherBodyPutsTheWorkingCopyBack) {
    Editor e;
    e.body(Square);
    e.body({{700, 40}, {800, 40}, {800, 80}, {700, 80}});
    EXPECT_FALSE(e.run(ModeMoveNode, {{'M', 600, 80}, {'L', 600, 80}, {'M', 750, 60}, {'R', 750, 60}}));
    EXPECT_TRUE(e.atWorkingCopy());
    // The shape goes back along with the nodes.
    EXPECT_EQ(e.view.shapes[e.view.FindShape(1, 0)].points[2], (complex{600, 80}));
}

// ---- mode 7 ----

TEST(AddNodeMode, InsertsOnTheHoveredEdgeWithItsPlacement) {
    Editor e;
    // At 3.5 units from the bottom edge z = 100 the edge is hovered and its ends are marked; at
    // 4.5 units nothing is.
    e.run(ModeAddNode, {{'M', 500, 96.5}});
    EXPECT_TRUE(e.s().busy);
    EXPECT_EQ(e.s().markPoints, (arofcomplexM{{0, 100}, {1000, 100}}));
    e.run(ModeAddNode, {{'M', 500, 95.5}});
    EXPECT_TRUE(e.s().markPoints.empty());
    EXPECT_EQ(e.s().firstNode, -1);
    // With no hovered edge the right press does nothing.
    EXPECT_FALSE(e.run(ModeAddNode, {{'R', 500, 95.5}}));
    EXPECT_TRUE(e.run(ModeAddNode, {{'M', 500, 97}, {'R', 500, 97}}));
    const int n = e.nodeAt(500, 100);
    ASSERT_EQ(n, static_cast<int>(e.m.nodes.size()) - 1);
    // The new node sits on the edge at the cursor's x and takes the bottom placement 3.
    EXPECT_EQ(e.m.nodes[n].placement, 3);
}

// ---- modes 8 to 11: bodies ----

TEST(BodyModes, HighlightWithTheRedPenAndPutItBack) {
    for (int mode : {ModeDeleteSubPolygon, ModeUncoupleSubPolygon, ModeMovePolygon, ModeMoveSubPolygon}) {
        SCOPED_TRACE(mode);
        Editor e;
        e.body(Square);
        e.body({{700, 40}, {800, 40}, {800, 80}, {700, 80}});
        const int first = e.view.FindShape(1, 0);
        const int second = e.view.FindShape(2, 0);
        // The pen before any highlight, which must come back.
        const ChartColor pen = e.view.shapes[first].penColor;
        ASSERT_NE(pen, HighlightPen);
        e.run(mode, {{'M', 500, 60}});
        EXPECT_EQ(e.view.shapes[first].penColor, HighlightPen);
        EXPECT_EQ(e.s().pickedPolygon, 1);
        EXPECT_EQ(e.s().pickedSubPolygon, 0);
        // Moving within the same body keeps the highlight and the saved pen.
        e.run(mode, {{'M', 510, 60}});
        EXPECT_EQ(e.view.shapes[first].penColor, HighlightPen);
        EXPECT_EQ(e.s().highlightPenColor, pen);
        e.run(mode, {{'M', 750, 60}});
        EXPECT_EQ(e.view.shapes[first].penColor, pen);
        EXPECT_EQ(e.view.shapes[second].penColor, HighlightPen);
        // (650,60) lies between the bodies, so the pen goes back and the pick clears.
        e.run(mode, {{'M', 650, 60}});
        EXPECT_EQ(e.view.shapes[second].penColor, pen);
        EXPECT_EQ(e.s().pickedPolygon, -1);
        EXPECT_FALSE(e.s().busy);
        // Not busy: a right press near a node opens the node dialog.
        e.run(mode, {{'M', 601, 80}, {'R', 601, 80}});
        EXPECT_EQ(e.view.nodeDialogs.size(), 1u);
        // The operation's end gives back every red pen.
        e.run(mode, {{'M', 750, 60}});
        e.c.EndOperation();
        EXPECT_EQ(e.view.shapes[second].penColor, pen);
    }
}

TEST(BodyModes, DeleteAndUncoupleTheBodyUnderTheCursor) {
    Editor e;
    e.body(Square);
    EXPECT_TRUE(e.run(ModeDeleteSubPolygon, {{'M', 500, 60}, {'R', 500, 60}}));
    EXPECT_EQ(e.m.polygons.size(), 1u);
    // The body's four nodes go with it, leaving the box's four.
    EXPECT_EQ(e.m.nodes.size(), 4u);
    EXPECT_TRUE(e.view.shapes.empty());
    Editor f;
    f.twoTriangles();
    // (580,50) lies on B's side of diagonal A-C, which is at z = 76 there, so A-B-C becomes its
    // own polygon. Its shared A and C are copied: 4 + 4 + 2 = 10 nodes.
    EXPECT_TRUE(f.run(ModeUncoupleSubPolygon, {{'M', 580, 50}, {'R', 580, 50}}));
    EXPECT_EQ(f.m.polygons.size(), 3u);
    EXPECT_EQ(f.m.nodes.size(), 10u);
}

TEST(BodyModes, MovePolygonDragsOnlyFreeNodes) {
    Editor e;
    e.body(Square);
    const int fixed = e.nodeAt(600, 80);
    e.m.nodes[fixed].fixed = true;
    e.settle();
    // The cursor moves (+10,-5) from the press, so the three free corners follow and the fixed one
    // stays.
    EXPECT_TRUE(e.run(ModeMovePolygon, {{'M', 500, 60}, {'L', 500, 60}, {'M', 505, 58}, {'M', 510, 55}, {'R', 510, 55}}));
    EXPECT_FALSE(e.s().moveWholePolygon);
    // Index 4 is the first body node, after the four box nodes.
    EXPECT_EQ(e.nodeAt(410, 35), 4);
    EXPECT_NE(e.nodeAt(610, 35), -1);
    EXPECT_NE(e.nodeAt(410, 75), -1);
    EXPECT_EQ(e.nodeAt(600, 80), fixed);
}

TEST(BodyModes, MoveSubPolygonMovesItsFreeNodesAndTheSharedOnes) {
    Editor e;
    const int a = e.twoTriangles();
    // A-B-C moves +5 in x, shared A and C with it, while D stays.
    EXPECT_TRUE(e.run(ModeMoveSubPolygon, {{'M', 580, 50}, {'L', 580, 50}, {'M', 585, 50}, {'R', 585, 50}}));
    EXPECT_EQ(e.m.nodes[a].x, 405);
    EXPECT_EQ(e.m.nodes[a + 1].x, 605);
    EXPECT_EQ(e.m.nodes[a + 3].x, 400);  // D belongs to the other triangle only
}

// ---- free lines ----

TEST(LineModes, AOnePointLineTakesTheDefaultLook) {
    SeriesLookRecord wanted(ChartSeriesType::Line);
    wanted.look.seriesColor = RgbColor(0, 128, 0);
    wanted.look.pointer.visible = true;
    wanted.look.pointer.horizSize = 5;
    // DefaultLineStyle is global and is cleared right after the line is drawn, so later editors do
    // not inherit it.
    DefaultLineStyle = SeriesLookToText(wanted);
    Editor e;
    // A first point outside the box does not start a line.
    e.run(ModeAddLine, {{'L', -5, 20}});
    EXPECT_FALSE(e.s().busy);
    EXPECT_TRUE(e.run(ModeAddLine, {{'R', 100, 20}}));
    DefaultLineStyle.clear();
    ASSERT_EQ(e.m.lines.size(), 1u);
    const line& l = e.m.lines[0];
    EXPECT_EQ(l.points, (arofcomplexM{{100, 20}}));
    auto* series = RecordingEditView::seriesOf(l);
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->points, l.points);
    EXPECT_EQ(series->look.look.seriesColor, RgbColor(0, 128, 0));
    EXPECT_EQ(series->look.look.pointer.horizSize, 5);
    EXPECT_EQ(l.style, SeriesLookToText(series->look));
    // Without a default look: red with 2 x 2 points.
    Editor f;
    f.run(ModeAddLine, {{'L', 100, 20}, {'L', 200, 30}});
    // A line's band is two points: the latest point and the cursor.
    EXPECT_EQ(f.s().rubberPoints, (arofcomplexM{{200, 30}, {200, 30}}));
    f.run(ModeAddLine, {{'M', 250, 40}});
    EXPECT_EQ(f.s().rubberPoints, (arofcomplexM{{200, 30}, {250, 40}}));
    EXPECT_TRUE(f.run(ModeAddLine, {{'R', 300, 30}}));
    const auto* look = &RecordingEditView::seriesOf(f.m.lines[0])->look.look;
    EXPECT_EQ(look->seriesColor, 255);
    EXPECT_TRUE(look->pointer.visible);
    EXPECT_EQ(look->pointer.horizSize, 2);
    EXPECT_EQ(f.m.lines[0].points.size(), 3u);
}

TEST(LineModes, DeleteVertexKeepsTwo) {
    Editor e;
    e.line({{100, 20}, {200, 20}});
    e.line({{100, 60}, {200, 60}, {300, 60}});
    // A two-point line refuses to lose a vertex.
    EXPECT_FALSE(e.run(ModeDeleteLineNode, {{'M', 200, 21}, {'R', 200, 21}}));
    EXPECT_EQ(e.m.lines[0].points.size(), 2u);
    EXPECT_TRUE(e.run(ModeDeleteLineNode, {{'M', 200, 59}, {'R', 200, 59}}));
    EXPECT_EQ(e.m.lines[1].points, (arofcomplexM{{100, 60}, {300, 60}}));
}

TEST(LineModes, MoveVertexAndMoveLineVertically) {
    Editor e;
    e.line({{100, 20}, {200, 25}, {300, 20}});
    EXPECT_TRUE(e.run(ModeMoveLineNode, {{'M', 200, 26}, {'L', 200, 26}, {'M', 210, 40}, {'R', 210, 40}}));
    EXPECT_EQ(e.m.lines[0].points[1], (complex{210, 40}));
    // The whole line moves in z only: every z rises by 30 and x is unchanged.
    EXPECT_TRUE(e.run(ModeMoveLine, {{'M', 300, 21}, {'L', 300, 21}, {'M', 350, 30}, {'M', 400, 50}, {'R', 400, 50}}));
    EXPECT_EQ(e.m.lines[0].points, (arofcomplexM{{100, 50}, {210, 70}, {300, 50}}));
    EXPECT_FALSE(e.s().busy);
}

TEST(LineModes, AddVertexSnapsOntoTheSegment) {
    Editor e;
    e.line({{100, 20}, {200, 30}});
    // The segment is at z = 25 at x = 150, so 29.1 is over 4 units off. The vertex is placed on
    // the segment at the cursor's x, so (150,27) gives (150,25).
    EXPECT_FALSE(e.run(ModeAddLineNode, {{'M', 150, 29.1}, {'R', 150, 29.1}}));  // over 4 pixels off
    EXPECT_TRUE(e.run(ModeAddLineNode, {{'M', 150, 27}, {'R', 150, 27}}));
    EXPECT_EQ(e.m.lines[0].points, (arofcomplexM{{100, 20}, {150, 25}, {200, 30}}));
}

TEST(LineModes, DeleteLineFreesItsSeriesAndLaterLinesMoveDown) {
    Editor e;
    for (double z : {20.0, 40.0, 60.0}) {
        // Lines drawn in the mode get a series, unlike those from line().
        e.run(ModeAddLine, {{'L', 100, z}, {'R', 200, z}});
    }
    // Kept to show the last line keeps its own series object after moving down.
    const void* last = e.m.lines[2].series.get();
    EXPECT_TRUE(e.run(ModeDeleteLine, {{'M', 150, 41}, {'R', 150, 41}}));
    ASSERT_EQ(e.m.lines.size(), 2u);
    // The view's list still holds the deleted line's series at index 1, marked released.
    EXPECT_TRUE(e.view.lineSeries[1]->released);
    EXPECT_EQ(e.m.lines[1].series.get(), last);
    EXPECT_EQ(e.m.lines[1].points[0].im, 60);
}

TEST(LineModes, PolygonFromTwoLines) {
    Editor e;
    e.line({{300, 20}, {100, 20}, {200, 25}});
    e.line({{150, 60}, {350, 60}, {250, 65}});
    // A second pick on the same line is refused, and the first pick is kept.
    EXPECT_FALSE(e.run(ModePolygonFromLines, {{'M', 150, 23}, {'L', 150, 23}, {'M', 150, 23}, {'R', 150, 23}}));
    EXPECT_EQ(e.s().firstLine, 0);
    EXPECT_TRUE(e.run(ModePolygonFromLines, {{'M', 200, 61}, {'R', 200, 61}}));
    ASSERT_EQ(e.m.polygons.size(), 2u);
    // The ring takes all 3 + 3 points of the two lines.
    EXPECT_EQ(e.m.polygons[1][0].ring.size(), 6u);
    Editor f;
    f.line({{300, 20}, {100, 20}, {200, 25}});
    f.line({{150, 60}, {350, 60}, {250, 65}});
    // The x ranges 100..300 and 150..350 share 150..300.
    EXPECT_TRUE(f.run(ModePolygonFromLinesOverlap, {{'M', 150, 23}, {'L', 150, 23}, {'M', 200, 61}, {'R', 200, 61}}));
    arofcomplexM ring;
    for (int i : f.m.polygons[1][0].ring) ring.push_back({f.m.nodes[i].x, f.m.nodes[i].z});
    EXPECT_EQ(ring.size(), 4u);  // (200,25) (300,20) from the first, (250,65) (150,60)... cut to 150..300
    for (complex p : ring) EXPECT_TRUE(p.re >= 150 && p.re <= 300) << p.re;
}

TEST(LineModes, TwoLinesWithoutASharedRangeAreRefused) {
    Editor e;
    e.line({{100, 20}, {200, 20}});
    e.line({{300, 60}, {400, 60}});
    // Direct calls: the overlap form refuses lines with no shared range, while the plain form
    // joins them anyway.
    EXPECT_FALSE(e.c.PolygonFromTwoLinesOverlap(0, 1));
    EXPECT_EQ(e.m.polygons.size(), 1u);
    EXPECT_TRUE(e.c.PolygonFromTwoLines(0, 1));
}

// ---- stale picks ----

TEST(PolygonEditModes, PicksLeftOverFromALargerModelDoNothing) {
    for (int mode : {ModeDeleteNode, ModeMoveNode, ModeFixNode, ModeCoupleNodes, ModeAddNode, ModeDeleteSubPolygon,
                     ModeMovePolygon, ModeDeleteLineNode, ModeMoveLine, ModeDeleteLine, ModePolygonFromLines}) {
        SCOPED_TRACE(mode);
        Editor e;
        e.body(Square);
        e.line({{100, 20}, {200, 20}, {300, 20}});
        // Hovering fills the state before it is overwritten below.
        e.run(mode, {{'M', 600, 80}, {'M', 200, 21}});
        PolygonEditState& s = e.c.state();
        // Every index points beyond the model, and the lines are then removed as well.
        s.firstNode = s.secondNode = 50;
        s.pickedPolygon = 7;
        s.pickedSubPolygon = 3;
        s.pickLine = s.firstLine = 4;
        s.pickVertex = 9;
        s.busy = true;
        s.dragNodes = {50};
        e.m.lines.clear();
        e.c.HandleEditAction(mode, EditPress, 900, 10, LeftButton);
        e.c.HandleEditAction(mode, EditPress, 900, 10, RightButton);
        e.c.HandleEditAction(mode, EditMove, 900, 11, LeftButton);
        // 8 nodes are the box's 4 and the square's 4, so nothing was added or removed.
        EXPECT_EQ(e.m.nodes.size(), 8u);
    }
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

TEST(PolygonEditModes, AModeChangeCancelsTheOperationAndEscKeepsTheDrag) {
    Editor e;
    e.body(Square);
    const int n = e.nodeAt(600, 80);
    e.run(ModeMoveNode, {{'M', 600, 80}, {'L', 600, 80}, {'M', 620, 90}});
    // A mode change while dragging cancels the drag and puts the node back.
    e.c.SetEditMode();
    EXPECT_EQ(e.m.nodes[n].x, 600);
    EXPECT_FALSE(e.s().busy);
    e.run(ModeMoveNode, {{'M', 600, 80}, {'L', 600, 80}, {'M', 620, 90}});
    // EndOperation keeps the dragged position and clears the operation.
    e.c.EndOperation();
    EXPECT_EQ(e.m.nodes[n].x, 620);
    EXPECT_FALSE(e.s().busy);
    EXPECT_TRUE(e.s().markPoints.empty());
    // Not busy: a mode change keeps the model and takes it as the working copy.
    e.c.SetEditMode();
    EXPECT_EQ(e.m.nodes[n].x, 620);
    EXPECT_TRUE(e.atWorkingCopy());
}

TEST(AddSubPolygonMode, APathBackToItsStartNodeIsRefused) {
    Editor e;
    e.body(Square);
    // The path ends on its own start node (400,40); it is refused, the model is restored and the
    // operation ends.
    EXPECT_FALSE(e.run(ModeAddSubPolygon, {{'L', 400.5, 40.5}, {'L', 380, 20}, {'L', 420, 10}, {'R', 400.5, 40.5}}));
    EXPECT_TRUE(e.atWorkingCopy());
    EXPECT_FALSE(e.s().busy);
    EXPECT_EQ(e.m.polygons[1].size(), 1u);
    // Across the box as well.
    Editor f;
    // The same applies across the box when the end snaps back to the start at (0,50).
    EXPECT_FALSE(f.run(ModeAddSubPolygon, {{'L', 2, 50}, {'L', 100, 50}, {'L', 100, 60}, {'R', 1, 50}}));
    EXPECT_TRUE(f.atWorkingCopy());
    EXPECT_EQ(f.m.polygons[0].size(), 1u);
}

}  // namespace
}  // namespace quor
