/*
 * Turns mouse presses and moves into edits of a polygon model and of its free-standing lines, one
 * edit mode at a time. MousePress and MouseMove both go through HandleEditAction, whose switch
 * sends each event to the handler for the current mode. The handlers keep their progress between
 * events in state_ (picked nodes, polygon and line, entered points, marker and rubber-band points,
 * the busy flag), call the geometry and topology routines on model_, and ask view_ to rebuild or
 * update shapes. A refused edit brings back model_'s working copy. Only a right press whose
 * handler returns true is committed: MousePress then saves the working copy and undo state, and
 * EndOperation clears the picks.
 */
#include "core/geology/polygonedit.h"

#include <algorithm>
#include <cmath>

#include "core/geology/modelbox.h"
#include "core/geology/polygongeometry.h"
#include "core/geology/polygontopology.h"

namespace quor {

// Look text applied to each new line's series in addLine; when empty, the series keeps only the
// colour and pointer settings made there.
std::string DefaultLineStyle;

namespace {

// Pick tolerances in pixels; "below" unless the name says at most.
constexpr double PathStartPixels = 5.0;  // mode 1 start on an outline edge, mode 3 first node
constexpr double EdgePointPixels = 3.0;  // mode 1 end, mode 2 ends and hover, mode 3 second node
constexpr double EdgeHoverPixels = 4.0;  // mode 7 edge, line segment modes
constexpr double HoverPixels = 7.0;      // node and line vertex hover (at most); mode 3 hover (below)

// Signed size, so that element counts compare directly with the int indexes kept in state_, where
// -1 means nothing picked.
int count(const auto& v) { return static_cast<int>(v.size()); }

}  // namespace

// ---- helpers ----

double PolygonEditController::sx() const { return view_.PixelScaleX(); }
double PolygonEditController::sz() const { return view_.PixelScaleZ(); }

// Strict comparisons: a point exactly on the box border counts as outside, so addPolygon and
// addLine ignore a press there.
bool PolygonEditController::insideBox(double x, double z) const {
    return model_.boxX1 < x && x < model_.boxX2 && model_.boxZ1 < z && z < model_.boxZ2;
}

// Indexes kept in state_ across events are checked with these, because deleting or merging nodes,
// or restoring the working copy, can shrink the lists between two events.
bool PolygonEditController::validNode(int n) const { return n >= 0 && n < count(model_.nodes); }
bool PolygonEditController::validLine(int l) const { return l >= 0 && l < count(model_.lines); }

// No bounds check: callers pass an index already validated or just returned by a search; re
// carries x and im carries z.
complex PolygonEditController::nodePos(int n) const { return complex{model_.nodes[n].x, model_.nodes[n].z}; }

// The returned code is stored in node::placement; in this file 0 is the only value coupleNodes and
// the fix-node hover accept, any other value makes moveNode constrain the drag, and 6 makes
// moveNode reorder the relief.
int PolygonEditController::placementOf(int n) const {
    return NodePlacement(n, model_.polygons, model_.nodes, model_.boxZ2, model_.boxX2, model_.boxX1);
}

// The three lists are parallel and are handed together to UpdateShapes; emptying only one of them
// would break that pairing.
void PolygonEditController::clearAffected() {
    state_.affectedShapes.clear();
    state_.affectedPolygons.clear();
    state_.affectedSubPolygons.clear();
}

// Shape identifiers collected for (polygon, sub-polygon) pairs become the affected lists.
void PolygonEditController::collectShapes(arofintM& ids, arofintM& polygonList, arofintM& subPolygonList) {
    // affectedShapes receives view indexes for the ids; the polygon and sub-polygon lists are
    // copied after the call, so any change ShapeIdsToIndexes makes to them is kept.
    clearAffected();
    view_.ShapeIdsToIndexes(ids, polygonList, state_.affectedShapes, subPolygonList);
    state_.affectedPolygons = polygonList;
    state_.affectedSubPolygons = subPolygonList;
}

// Only one original pen colour is saved (in highlightBodyAt), so every shape still drawn with
// HighlightPen gets that same colour back.
void PolygonEditController::restorePens() {
    for (int i = 0; i < view_.ShapeCount(); ++i) {
        if (view_.ShapePenColor(i) == HighlightPen) view_.SetShapePenColor(i, state_.highlightPenColor);
    }
}

// The body under the cursor becomes the picked body and gets the red pen; the one highlighted
// before gets its own pen back.
void PolygonEditController::highlightBodyAt(complex P) {
    // Both start at -1, so unless FindSubPolygonAt sets them nothing counts as picked and no shape
    // is highlighted.
    int g = -1, k = -1;
    FindSubPolygonAt(model_.polygons, P, model_.nodes, g, k);
    state_.pickedPolygon = g;
    state_.pickedSubPolygon = k;
    clearAffected();
    int under = -1;
    if (g >= 0 && k >= 0) {
        arofintM ids, polygonList, subPolygonList;
        CollectShapeOfSubPolygon(g, k, model_.polygons, ids, polygonList, subPolygonList, model_.nodes);
        collectShapes(ids, polygonList, subPolygonList);
        // Only the first shape found for the body is highlighted.
        if (!state_.affectedShapes.empty()) under = state_.affectedShapes.front();
    }
    const int shapes = view_.ShapeCount();
    const int before = state_.highlightedShape;
    // The earlier shape gets its pen back only if it still exists in the view, is not the one now
    // under the cursor and is still red; shapes may have been rebuilt since it was highlighted.
    if (before >= 0 && before < shapes && before != under && view_.ShapePenColor(before) == HighlightPen) {
        view_.SetShapePenColor(before, state_.highlightPenColor);
    }
    // The pen is saved only when the shape is not red yet; otherwise moving within the same body
    // would save HighlightPen itself as the colour to restore.
    if (under >= 0 && under < shapes && view_.ShapePenColor(under) != HighlightPen) {
        state_.highlightPenColor = view_.ShapePenColor(under);
        state_.highlightedShape = under;
        view_.SetShapePenColor(under, HighlightPen);
    }
}

// The node under the cursor (at most 7 pixels) becomes firstNode, marked with the cursor.
void PolygonEditController::hoverNode(complex P, bool setBusy) {
    // Only the pixel distance is tested, inclusively: scaled 7.0 picks the node, 7.01 clears the
    // pick. markPoints then holds the node and the cursor, drawn as a short link. setBusy is false
    // when moveNode hovers, so idle hovering there leaves busy alone.
    double distance = 0.0, scaled = 0.0;
    const int n = NearestNode(P, model_.nodes, sx(), sz(), distance, scaled);
    if (scaled <= HoverPixels) {
        state_.firstNode = n;
        if (setBusy) state_.busy = true;
        state_.markPoints = {nodePos(n), P};
    } else {
        state_.firstNode = -1;
        if (setBusy) state_.busy = false;
        state_.markPoints.clear();
    }
}

// pickLine is reset when nothing is close enough, while pickVertex keeps the found value, so
// callers test pickLine first.
void PolygonEditController::hoverLineVertex(complex P, bool setBusy) {
    int l = -1, v = -1;
    double distance = 0.0, scaled = 0.0;
    NearestLinePoint(P, model_.lines, sx(), sz(), l, v, distance, scaled);
    state_.pickLine = l;
    state_.pickVertex = v;
    if (l >= 0 && scaled <= HoverPixels) {
        if (setBusy) state_.busy = true;
        state_.markPoints = {model_.lines[l].points[v], P};
    } else {
        if (setBusy) state_.busy = false;
        state_.pickLine = -1;
        state_.markPoints.clear();
    }
}

// Segment s runs from points[s] to points[s + 1], and pickVertex holds s; the tolerance here is
// strict, below 4 pixels, and markPoints shows both ends of the segment.
void PolygonEditController::hoverLineSegment(complex P) {
    int l = -1, s = -1;
    double scaled = 0.0;
    NearestLineSegment(P, model_.lines, sx(), sz(), l, s, scaled);
    state_.pickLine = l;
    state_.pickVertex = s;
    if (l >= 0 && scaled < EdgeHoverPixels) {
        const arofcomplexM& pts = model_.lines[l].points;
        state_.markPoints = {pts[s], pts[s + 1]};
    } else {
        state_.markPoints.clear();
        state_.pickLine = -1;
    }
}

// ---- the dispatcher ----

bool PolygonEditController::HandleEditAction(int mode, int kind, double x, double z, int button) {
    // Only press and move events are handled; with no model or no nodes every mode, the line modes
    // too, does nothing.
    if (!model_.modelLoaded || model_.nodes.empty() || (kind != EditPress && kind != EditMove)) return false;
    // Moves always arrive as the left button, so handlers treat a right button only as a press.
    if (kind == EditMove) button = LeftButton;
    // Snapshots of the marker lists, compared after the handler so the view is told to redraw
    // markers only when they changed.
    const arofcomplexM markBefore = state_.markPoints;
    const arofcomplexM rubberBefore = state_.rubberPoints;
    const complex P{x, z};
    bool result = false;
    switch (mode) {
        case ModeAddPolygon: result = addPolygon(kind, P, button); break;
        case ModeAddSubPolygon: result = addSubPolygon(kind, P, button); break;
        case ModeDividePolygon: result = dividePolygon(kind, P, button); break;
        case ModeCoupleNodes: result = coupleNodes(kind, P, button); break;
        case ModeDeleteNode:
        case ModeUncoupleNodes:
        case ModeFixNode: result = nodeHoverMode(mode, kind, P, button); break;
        case ModeMoveNode: result = moveNode(kind, P, button); break;
        case ModeAddNode: result = addNode(kind, P, button); break;
        case ModeDeleteSubPolygon:
        case ModeUncoupleSubPolygon: result = bodyMode(mode, kind, P, button); break;
        case ModeMovePolygon:
        case ModeMoveSubPolygon: result = moveBody(mode, kind, P, button); break;
        case ModeAddLine: result = addLine(kind, P, button); break;
        case ModeDeleteLineNode: result = deleteLineNode(kind, P); break;
        case ModeMoveLineNode:
        case ModeMoveLine: result = moveLine(mode, kind, P, button); break;
        case ModeAddLineNode:
        case ModeDeleteLine: result = lineSegmentMode(mode, kind, P, button); break;
        case ModePolygonFromLines:
        case ModePolygonFromLinesOverlap: result = twoLines(mode, kind, P, button); break;
        default: break;
    }
    if (state_.markPoints != markBefore || state_.rubberPoints != rubberBefore) view_.MarkersChanged();
    return result;
}

// A right press while no edit is in progress and close enough to a node opens that node's dialog
// and is used up, whatever the mode.
bool PolygonEditController::MousePress(int mode, double x, double z, int button) {
    if (!model_.modelLoaded || model_.nodes.empty()) return false;
    if (!state_.busy && button == RightButton) {
        double distance = 0.0, scaled = 0.0;
        const int n = NearestNode({x, z}, model_.nodes, sx(), sz(), distance, scaled);
        if (scaled <= NodeDialogPixels) {
            view_.OpenNodeDialog(n);
            return false;
        }
    }
    // The result of a left press is dropped, so nothing a left press does is committed here, even
    // when the handler returns true.
    if (button != RightButton) {
        HandleEditAction(mode, EditPress, x, z, LeftButton);
        return false;
    }
    // Commit order: the working copy is saved first, so it becomes the state later refusals
    // restore, then the undo state; EndOperation then clears picks, markers and highlights before
    // the view is told.
    if (!HandleEditAction(mode, EditPress, x, z, RightButton)) return false;
    model_.SaveWorkingCopy();
    model_.SaveUndoState();
    EndOperation();
    view_.ModelChanged();
    return true;
}

void PolygonEditController::MouseMove(int mode, double x, double z) {
    HandleEditAction(mode, EditMove, x, z, LeftButton);
}

// Clears every pick without touching the model, unlike SetEditMode; the marker flag is read before
// clearing so MarkersChanged fires only if markers were shown.
void PolygonEditController::EndOperation() {
    state_.pickLine = -1;
    state_.firstLine = -1;
    state_.busy = false;
    const bool markers = !state_.markPoints.empty() || !state_.rubberPoints.empty();
    state_.markPoints.clear();
    state_.rubberPoints.clear();
    state_.entryPoints.clear();
    state_.firstNode = state_.secondNode = state_.pickedSubPolygon = state_.pickedPolygon = -1;
    clearAffected();
    restorePens();
    if (markers) view_.MarkersChanged();
}

// A busy edit is thrown away by restoring the working copy, which undoes for example a
// half-dragged node; the working copy is then saved again as the baseline for the new mode.
// pickLine and firstLine are left as they are.
void PolygonEditController::SetEditMode() {
    if (state_.busy) {
        model_.RestoreWorkingCopy();
        view_.RebuildShapes();
    }
    state_.busy = false;
    clearAffected();
    const bool markers = !state_.markPoints.empty() || !state_.rubberPoints.empty();
    state_.markPoints.clear();
    state_.rubberPoints.clear();
    state_.entryPoints.clear();
    state_.firstNode = state_.secondNode = state_.pickedSubPolygon = state_.pickedPolygon = -1;
    model_.SaveWorkingCopy();
    restorePens();
    if (markers) view_.MarkersChanged();
}

// ---- mode 0: add polygon ----

bool PolygonEditController::addPolygon(int kind, complex P, int button) {
    // Each press inside the box is added tentatively and kept only if CheckNewPolygonPoint accepts
    // it. The rubber band holds first entry, cursor and last entry, closing the outline while the
    // cursor moves: after presses A and B it is {A, cursor, B}. A right press also runs the
    // closing check (true); if that fails only the last point is dropped and entry continues.
    // After success the lists are cleared by the EndOperation that MousePress runs.
    PolygonEditState& s = state_;
    if (kind == EditMove) {
        if (s.rubberPoints.size() >= 2) s.rubberPoints[1] = P;
        return false;
    }
    if (!insideBox(P.re, P.im)) return false;
    bool result = false;
    s.entryPoints.push_back(P);
    if (!CheckNewPolygonPoint(s.entryPoints, model_.polygons, model_.nodes, false)) {
        s.entryPoints.pop_back();
    } else {
        s.busy = true;
        s.markPoints.push_back(P);
        // The first accepted point seeds all three rubber points; later ones only move its ends.
        if (s.entryPoints.size() == 1) s.rubberPoints = {P, P, P};
        if (button == RightButton) {
            if (CheckNewPolygonPoint(s.entryPoints, model_.polygons, model_.nodes, true)) {
                result = AddPolygonFromPoints(s.entryPoints);
            } else {
                s.entryPoints.pop_back();
                if (!s.markPoints.empty()) s.markPoints.pop_back();
            }
        }
    }
    // The band's ends follow the entry list, also after a point was removed.
    if (!s.entryPoints.empty() && s.rubberPoints.size() >= 3) {
        s.rubberPoints[0] = s.entryPoints.front();
        s.rubberPoints[2] = s.entryPoints.back();
    }
    return result;
}

// ---- mode 1: add sub-polygon to other ----

bool PolygonEditController::addSubPolygon(int kind, complex P, int button) {
    // Three phases: the first press snaps the start onto a polygon outline, later left presses add
    // inner points, and a right press must end on the outline of the same polygon. An end
    // elsewhere does nothing and leaves the path open for more presses.
    PolygonEditState& s = state_;
    if (kind == EditMove) {
        if (!s.entryPoints.empty() && s.rubberPoints.size() >= 2) s.rubberPoints[1] = P;
        return false;
    }
    bool result = false;
    // A start node whose index no longer exists drops the whole operation.
    if (s.firstNode >= 0 && !validNode(s.firstNode)) EndOperation();  // the model changed under it
    if (s.firstNode < 0) {
        int g = -1, a = -1, b = -1;
        double distance = 0.0;
        bool nearEnd = false;
        const int snap = NearestOutlineEdge(P, model_.nodes, model_.polygons, sx(), sz(), g, a, b, distance, nearEnd);
        int start = -1;
        // nearEnd means an existing node is close, and it is reused; otherwise a new node is put
        // on the edge within 5 pixels, and as the newest node its index is the last one.
        if (nearEnd && snap >= 0) {
            start = snap;
        } else if (distance < PathStartPixels &&
                   InsertNodeOnEdge(a, b, g, sx(), sz(), model_.nodes, model_.polygons, P)) {
            start = count(model_.nodes) - 1;
        }
        if (start >= 0) {
            s.busy = true;
            s.pickedPolygon = g;
            s.firstNode = start;
            s.entryPoints = {nodePos(start)};
            s.markPoints.push_back(nodePos(start));
        }
    } else if (button == LeftButton) {
        s.entryPoints.push_back(P);
        if (!CheckNewPolygonPoint(s.entryPoints, model_.polygons, model_.nodes, false)) {
            s.entryPoints.pop_back();
        } else {
            s.markPoints.push_back(P);
        }
    } else {
        int g = -1, a = -1, b = -1;
        double distance = 0.0;
        bool nearEnd = false;
        const int snap = NearestOutlineEdge(P, model_.nodes, model_.polygons, sx(), sz(), g, a, b, distance, nearEnd);
        bool attempted = false;
        // Ending at an existing node of the same polygon closes the path there.
        if (nearEnd && snap >= 0 && g == s.pickedPolygon) {
            attempted = true;
            s.secondNode = snap;
            s.entryPoints.push_back(nodePos(snap));
            result = AddSubPolygonPath(s.firstNode, s.secondNode, s.entryPoints, g);
        } else if (!nearEnd && distance < EdgePointPixels && g == s.pickedPolygon) {
            attempted = true;
            if (InsertNodeOnEdge(a, b, g, sx(), sz(), model_.nodes, model_.polygons, P)) {
                s.secondNode = count(model_.nodes) - 1;
                s.entryPoints.push_back(nodePos(s.secondNode));
                if (CheckNewPolygonPoint(s.entryPoints, model_.polygons, model_.nodes, false)) {
                    result = AddSubPolygonPath(s.firstNode, s.secondNode, s.entryPoints, g);
                }
            }
        }
        // A failed end brings back the working copy, which also removes nodes inserted on edges
        // during this path, and ends the operation.
        if (attempted) {
            if (result) {
                s.markPoints.push_back(s.entryPoints.back());
            } else {
                model_.RestoreWorkingCopy();
                EndOperation();
            }
        }
    }
    // The rubber band runs from the last entered point to the cursor; index 1 follows the cursor
    // on moves.
    if (s.entryPoints.size() == 1 && s.rubberPoints.empty()) {
        s.rubberPoints = {s.entryPoints[0], s.entryPoints[0]};
    } else if (s.entryPoints.size() >= 2 && !s.rubberPoints.empty()) {
        s.rubberPoints[0] = s.entryPoints.back();
    }
    return result;
}

namespace {

// The newest sub-polygon of g passes through each of its nodes once.
bool newestRingIsSimple(const AllSpolygon& polygons, int g) {
    // The ring is copied and sorted, so a duplicate node shows up as two equal neighbours: {4, 7,
    // 9, 7} sorts to {4, 7, 7, 9} and fails. An empty ring passes; at() throws for a g out of
    // range.
    arofintM ring = polygons.at(g).back().ring;
    std::sort(ring.begin(), ring.end());
    return std::adjacent_find(ring.begin(), ring.end()) == ring.end();
}

}  // namespace

// Polygon 0 is treated apart: the path is first attached with the flag false, shown cross-hatched
// and offered for confirmation; if that fails or is declined, it is attached again with the flag
// true from copies taken beforehand. Other polygons get a single attempt.
bool PolygonEditController::AddSubPolygonPath(int a, int b, const arofcomplexM& points, int g) {
    PolygonModel& m = model_;
    // A path back to its own start node would wrap the whole outline into the new body.
    if (a == b) {
        m.RestoreWorkingCopy();
        view_.RebuildShapes();
        return false;
    }
    if (g != 0) {
        const bool result =
            AttachSubPolygon(a, b, g, false, m.nodes, m.polygons, points) && newestRingIsSimple(m.polygons, g);
        if (!result) m.RestoreWorkingCopy();
        view_.RebuildShapes();
        return result;
    }
    // Copies are taken before the first attempt changes the model, because a or b may be nodes
    // inserted on edges during this path, which the working copy lacks.
    const arofcomplexM keptPoints = points;
    const Tnodes keptNodes = CopyNodes(m.nodes);
    const AllSpolygon keptPolygons = CopyPolygons(m.polygons);
    bool result = AttachSubPolygonToBox(a, b, false, m.nodes, m.polygons, keptPoints, m.boxZ2, m.boxX2, m.boxX1) &&
                  newestRingIsSimple(m.polygons, 0);
    if (result) {
        view_.RebuildShapes();
        // The new sub-polygon is the last one of polygon 0; its shape is looked up so it can be
        // shown cross-hatched.
        arofintM ids{ShapeIdOf(m.polygons[0].back())};
        arofintM polygonList{0}, subPolygonList{count(m.polygons[0]) - 1}, positions;
        view_.ShapeIdsToIndexes(ids, polygonList, positions, subPolygonList);
        if (!positions.empty()) view_.ShowCrossHatched(positions.front());
        if (view_.ConfirmYesNo("Correct polygon?")) {
            view_.RebuildShapes();
            return result;
        }
    }
    // The retry starts from the copies, not the working copy, so nodes a and b still exist.
    m.nodes = CopyNodes(keptNodes);
    m.polygons = CopyPolygons(keptPolygons);
    result = AttachSubPolygonToBox(a, b, true, m.nodes, m.polygons, keptPoints, m.boxZ2, m.boxX2, m.boxX1) &&
             newestRingIsSimple(m.polygons, 0);
    if (!result) m.RestoreWorkingCopy();
    view_.RebuildShapes();
    return result;
}

// ---- mode 2: divide polygon ----

bool PolygonEditController::dividePolygon(int kind, complex P, int button) {
    // Moves show the snap target: a single node near an edge end, or both ends of an edge within 3
    // pixels. The first press picks the start on any edge, inserting a node there if needed; left
    // presses after that are ignored, and a right press must land on the same polygon. A right
    // press too far from it changes nothing.
    PolygonEditState& s = state_;
    int g = -1, a = -1, b = -1;
    double distance = 0.0;
    bool nearEnd = false;
    if (kind == EditMove) {
        if (s.firstNode >= 0 && s.rubberPoints.size() >= 2) s.rubberPoints[1] = P;
        const int snap = NearestEdge(P, model_.nodes, model_.polygons, sx(), sz(), g, a, b, distance, nearEnd);
        if (nearEnd && snap >= 0) {
            s.markPoints = {nodePos(snap)};
        } else if (distance < EdgePointPixels && a >= 0) {
            s.markPoints = {nodePos(a), nodePos(b)};
        } else {
            s.markPoints.clear();
        }
        return false;
    }
    if (s.firstNode >= 0 && !validNode(s.firstNode)) EndOperation();
    const int snap = NearestEdge(P, model_.nodes, model_.polygons, sx(), sz(), g, a, b, distance, nearEnd);
    if (s.firstNode < 0) {
        int start = -1;
        if (nearEnd && snap >= 0) {
            start = snap;
        } else if (distance < EdgePointPixels &&
                   InsertNodeOnEdge(a, b, g, sx(), sz(), model_.nodes, model_.polygons, P)) {
            start = count(model_.nodes) - 1;
        }
        if (start >= 0) {
            s.busy = true;
            s.pickedPolygon = g;
            s.firstNode = start;
            s.rubberPoints = {nodePos(start), nodePos(start)};
            s.markPoints = {nodePos(start)};
        }
        return false;
    }
    if (button != RightButton) return false;
    bool tried = false;
    bool result = false;
    if (nearEnd && snap >= 0 && g == s.pickedPolygon) {
        tried = true;
        result = DividePolygonAt(s.firstNode, snap, g);
    } else if (distance < EdgePointPixels && g == s.pickedPolygon &&
               InsertNodeOnEdge(a, b, g, sx(), sz(), model_.nodes, model_.polygons, P)) {
        tried = true;
        result = DividePolygonAt(s.firstNode, count(model_.nodes) - 1, g);
    }
    // A failed division drops the operation; DividePolygonAt has already restored the working
    // copy.
    if (tried && !result) EndOperation();
    return result;
}

bool PolygonEditController::DividePolygonAt(int a, int b, int g) {
    PolygonModel& m = model_;
    int shapeId = -1;
    // DivideSubPolygon reports through shapeId the shape to take out of the view; that shape is
    // looked up as sub-polygon 0 of g.
    if (!DivideSubPolygon(a, b, g, shapeId, m.nodes, m.polygons)) {
        m.RestoreWorkingCopy();
        return false;
    }
    arofintM ids{shapeId}, polygonList{g}, subPolygonList{0}, positions;
    view_.ShapeIdsToIndexes(ids, polygonList, positions, subPolygonList);
    if (!positions.empty()) view_.RemoveShape(positions.front());
    // Both ends of the cut get their placement computed again after the division.
    m.nodes[a].placement = placementOf(a);
    m.nodes[b].placement = placementOf(b);
    view_.RebuildShapes();
    return true;
}

// ---- mode 3: couple nodes ----

bool PolygonEditController::coupleNodes(int kind, complex P, int button) {
    // The first press picks a node that is not fixed, has placement 0 and lies below 5 pixels. A
    // right press then couples it to the node below 3 pixels or, if there is none, to a new node
    // put on the nearest edge at the cursor. While picking the second node, moves show the snap
    // target.
    PolygonEditState& s = state_;
    double distance = 0.0, scaled = 0.0;
    if (s.firstNode >= 0 && !validNode(s.firstNode)) EndOperation();
    if (kind == EditMove) {
        if (s.firstNode >= 0 && s.rubberPoints.size() >= 2) s.rubberPoints[1] = P;
        if (s.firstNode < 0) {
            const int n = NearestNode(P, model_.nodes, sx(), sz(), distance, scaled);
            if (scaled < HoverPixels) {
                s.markPoints = {nodePos(n), P};
            } else {
                s.markPoints.clear();
            }
        } else {
            int g = -1, a = -1, b = -1;
            bool nearEnd = false;
            // scaled is reused here for the edge distance, so the test below applies the hover
            // tolerance to edges.
            const int snap = NearestEdge(P, model_.nodes, model_.polygons, sx(), sz(), g, a, b, scaled, nearEnd);
            if (nearEnd && snap >= 0) {
                s.markPoints = {nodePos(snap)};
            } else if (scaled < HoverPixels && a >= 0) {
                s.markPoints = {nodePos(a), nodePos(b)};
            } else {
                s.markPoints.clear();
            }
        }
        return false;
    }
    const int n = NearestNode(P, model_.nodes, sx(), sz(), distance, scaled);
    if (s.firstNode < 0) {
        const node& candidate = model_.nodes[n];
        if (!candidate.fixed && candidate.placement == 0 && scaled < PathStartPixels) {
            s.busy = true;
            s.firstNode = n;
            s.rubberPoints = {nodePos(n), nodePos(n)};
            s.markPoints = {nodePos(n)};
        }
        return false;
    }
    if (button != RightButton) return false;
    // -1 tells CoupleNodes to create the partner node on an edge.
    s.secondNode = scaled < EdgePointPixels ? n : -1;
    const bool result = CoupleNodes(s.firstNode, s.secondNode, P.re, P.im);
    // The model itself is untouched by EndOperation, so restoring after it still undoes the
    // partial coupling.
    if (!result) {
        EndOperation();
        model_.RestoreWorkingCopy();
    }
    return result;
}

// With no partner, the point is clamped into the box and a node is inserted on the nearest edge,
// refused when an edge end is close or the edge is 3 pixels or more away. Node a is then moved
// onto b, its polygon validated, and a is merged into b.
bool PolygonEditController::CoupleNodes(int a, int b, double x, double z) {
    PolygonModel& m = model_;
    if (!validNode(a)) return false;
    if (b < 0) {
        x = std::clamp(x, m.boxX1, m.boxX2);
        z = std::clamp(z, m.boxZ1, m.boxZ2);
        int g = -1, ea = -1, eb = -1;
        double distance = 0.0;
        bool nearEnd = false;
        NearestEdge({x, z}, m.nodes, m.polygons, sx(), sz(), g, ea, eb, distance, nearEnd);
        if (nearEnd || distance >= EdgePointPixels) return false;
        if (!InsertNodeOnEdge(ea, eb, g, sx(), sz(), m.nodes, m.polygons, {x, z})) return false;
        b = count(m.nodes) - 1;
    }
    if (!validNode(b) || a == b) return false;
    int ga = -1, gb = -1;
    if (!FindPolygonOfNode(a, m.polygons, ga) || !FindPolygonOfNode(b, m.polygons, gb)) return false;
    const complex old = nodePos(a);
    m.nodes[a].x = m.nodes[b].x;
    m.nodes[a].z = m.nodes[b].z;
    // a is moved first so that ValidateMovedNodes checks a's polygon with the node already at its
    // coupled position.
    bool ok = ValidateMovedNodes({a}, ga, m.polygons, 0, m.nodes) && MergeNodes(a, b, ga, m.nodes, m.polygons, gb);
    if (ok) {
        // Merging the two ends of one edge would leave a ring of fewer than three nodes.
        for (const SPolygon& sp : m.polygons) {
            // Every ring of every polygon is checked, not only those of ga and gb.
            for (const Polygon& p : sp) ok = ok && p.ring.size() >= 3;
        }
        if (!ok) {
            m.RestoreWorkingCopy();
            return false;
        }
    }
    // On refusal only a's coordinates are put back here; coupleNodes restores the working copy for
    // the rest.
    if (!ok) {
        if (validNode(a)) {
            m.nodes[a].x = old.re;
            m.nodes[a].z = old.im;
        }
        return false;
    }
    // After the merge the code treats node a as gone, so indexes above it are one lower: with a =
    // 3 and b = 8 the kept node is at 7.
    if (a < b) --b;
    m.nodes[b].placement = placementOf(b);
    view_.RebuildShapes();
    return true;
}

// ---- modes 4, 6 and 12: a node under the cursor, acted on by any press ----

bool PolygonEditController::nodeHoverMode(int mode, int kind, complex P, int button) {
    (void)button;
    // Moves keep the node under the cursor as firstNode; a press of either button acts on it. In
    // fix mode the hover accepts only nodes with placement 0, inclusively at 7 pixels.
    PolygonEditState& s = state_;
    if (kind == EditMove) {
        if (mode == ModeFixNode) {
            double distance = 0.0, scaled = 0.0;
            const int n = NearestNode(P, model_.nodes, sx(), sz(), distance, scaled);
            if (scaled > HoverPixels || model_.nodes[n].placement != 0) {
                s.busy = false;
                s.firstNode = -1;
                s.markPoints.clear();
            } else {
                s.firstNode = n;
                s.busy = true;
                s.markPoints = {nodePos(n), P};
            }
        } else {
            hoverNode(P, true);
        }
        return false;
    }
    const int n = s.firstNode;
    if (!validNode(n)) return false;
    if (mode == ModeFixNode) {
        // Toggles; the true result is committed by MousePress only for a right press.
        model_.nodes[n].fixed = !model_.nodes[n].fixed;
        return true;
    }
    int g = -1;
    if (!FindPolygonOfNode(n, model_.polygons, g)) return false;
    const bool result = mode == ModeDeleteNode ? DeleteNodeAt(n, g) : UncoupleNodeAt(n, g);
    // The node numbers may have moved (also when a refused edit put the working copy back): the
    // pick is taken again where the cursor is, so that a second press without a move never acts
    // on another node.
    nodeHoverMode(mode, EditMove, P, LeftButton);
    return result;
}

// A refused deletion brings back the working copy; a done one rebuilds all shapes.
bool PolygonEditController::DeleteNodeAt(int n, int g) {
    if (DeleteNode(n, g, model_.polygons, model_.nodes)) {
        view_.RebuildShapes();
        return true;
    }
    model_.RestoreWorkingCopy();
    return false;
}

// Neither restores nor rebuilds here.
bool PolygonEditController::UncoupleNodeAt(int n, int g) { return UncoupleNode(n, g, model_.polygons, model_.nodes); }

// ---- mode 5: move node ----

bool PolygonEditController::moveNode(int kind, complex P, int button) {
    // A left press on the hovered node starts the drag unless the node is fixed; a node with
    // nonzero placement must first be accepted by ConstrainBoxNodeMove, and its moves stay
    // constrained. Moves set the node to the cursor. A right press ends the drag at the last moved
    // position and validates it.
    PolygonEditState& s = state_;
    PolygonModel& m = model_;
    // A node index lost to another edit cancels the drag.
    if (s.firstNode >= 0 && !validNode(s.firstNode)) {
        s.firstNode = -1;
        s.busy = false;
    }
    if (kind == EditMove) {
        if (!s.busy) {
            hoverNode(P, false);
            return false;
        }
        if (s.firstNode < 0) return false;
        double x = P.re, z = P.im;
        if (s.constrainedMove) {
            // z and x are passed by reference and adjusted in place before they are stored.
            ConstrainBoxNodeMove(s.firstNode, m.relief, m.hasRelief, m.nodes, m.polygons, z, x, m.boxZ2, m.boxZ1,
                                 m.boxX2, m.boxX1);
        }
        m.nodes[s.firstNode].x = x;
        m.nodes[s.firstNode].z = z;
        view_.UpdateShapes(s.affectedPolygons, s.affectedSubPolygons, s.affectedShapes);
        return false;
    }
    const int n = s.firstNode;
    if (n < 0) return false;
    if (button == LeftButton) {
        // A second left press during a drag does nothing.
        if (s.busy) return false;
        s.constrainedMove = false;
        if (m.nodes[n].fixed) return false;
        if (m.nodes[n].placement != 0) {
            double x = P.re, z = P.im;
            if (!ConstrainBoxNodeMove(n, m.relief, m.hasRelief, m.nodes, m.polygons, z, x, m.boxZ2, m.boxZ1, m.boxX2,
                                      m.boxX1)) {
                return false;
            }
            s.constrainedMove = true;
        }
        s.busy = true;
        int g = -1;
        // If the node belongs to no polygon, pickedPolygon stays -1 and the right press below
        // refuses to finish.
        FindPolygonOfNode(n, m.polygons, g);
        s.pickedPolygon = g;
        clearAffected();
        if (g >= 0) {
            arofintM ids, polygonList, subPolygonList;
            CollectShapesOfNodes({n}, g, m.polygons, ids, polygonList, subPolygonList, m.nodes);
            collectShapes(ids, polygonList, subPolygonList);
            view_.MoveShapesToFront(s.affectedShapes);
        }
        return false;
    }
    if (!s.busy || s.pickedPolygon < 0) return false;
    if (m.nodes[n].placement == 6) ReorderRelief(n, m.hasRelief, m.polygons, m.nodes);
    const bool result = CheckMovedNodes({n}, s.pickedPolygon, 0);
    view_.UpdateShapes(s.affectedPolygons, s.affectedSubPolygons, s.affectedShapes);
    return result;
}

// When the moved nodes pass validation they stay. Otherwise every shape of polygon g is collected
// before the working copy is restored, so those shapes can be redrawn at the restored positions;
// for g out of range the lists stay empty but the restore still happens.
bool PolygonEditController::CheckMovedNodes(const arofintM& nodeList, int g, int level) {
    PolygonModel& m = model_;
    if (g >= 0 && g < count(m.polygons) && ValidateMovedNodes(nodeList, g, m.polygons, level, m.nodes)) return true;
    arofintM ids, polygonList, subPolygonList, positions;
    if (g >= 0 && g < count(m.polygons)) CollectShapesOfPolygon(g, m.polygons, m.nodes, ids, polygonList, subPolygonList);
    view_.ShapeIdsToIndexes(ids, polygonList, positions, subPolygonList);
    m.RestoreWorkingCopy();
    view_.UpdateShapes(polygonList, subPolygonList, positions);
    return false;
}

// ---- mode 7: add node ----

bool PolygonEditController::addNode(int kind, complex P, int button) {
    // Moves keep the edge below 4 pixels, not near one of its ends, as the firstNode and
    // secondNode pair; a right press inserts a node at the cursor on that edge.
    PolygonEditState& s = state_;
    bool result = false;
    if (kind == EditMove) {
        s.busy = true;
        int g = -1, a = -1, b = -1;
        double distance = 0.0;
        bool nearEnd = false;
        NearestEdge(P, model_.nodes, model_.polygons, sx(), sz(), g, a, b, distance, nearEnd);
        if (!nearEnd && distance < EdgeHoverPixels && a >= 0) {
            s.firstNode = a;
            s.secondNode = b;
            s.pickedPolygon = g;
            s.markPoints = {nodePos(a), nodePos(b)};
        } else {
            s.markPoints.clear();
            s.firstNode = s.secondNode = -1;
        }
    } else if (button == RightButton && validNode(s.firstNode) && validNode(s.secondNode)) {
        result = InsertNodeAt(s.firstNode, s.secondNode, P, s.pickedPolygon);
    }
    // Runs after every event, moves too; after an insertion the last node is the new one and gets
    // its placement.
    const int last = count(model_.nodes) - 1;
    model_.nodes[last].placement = placementOf(last);
    return result;
}

// Only the shapes of polygon g are updated in place, not rebuilt.
bool PolygonEditController::InsertNodeAt(int a, int b, complex P, int g) {
    PolygonModel& m = model_;
    if (!InsertNodeOnEdge(a, b, g, sx(), sz(), m.nodes, m.polygons, P)) return false;
    arofintM ids, polygonList, subPolygonList, positions;
    CollectShapesOfPolygon(g, m.polygons, m.nodes, ids, polygonList, subPolygonList);
    view_.ShapeIdsToIndexes(ids, polygonList, positions, subPolygonList);
    view_.UpdateShapes(polygonList, subPolygonList, positions);
    return true;
}

// ---- modes 8 and 9: a body under the cursor ----

bool PolygonEditController::bodyMode(int mode, int kind, complex P, int button) {
    // Moves highlight the body under the cursor; a right press acts on it. The picked indexes are
    // range-checked because the model may have changed since the last move.
    PolygonEditState& s = state_;
    if (kind == EditMove) {
        highlightBodyAt(P);
        return false;
    }
    if (button != RightButton || s.pickedPolygon < 0 || s.pickedSubPolygon < 0) return false;
    if (s.pickedPolygon >= count(model_.polygons) || s.pickedSubPolygon >= count(model_.polygons[s.pickedPolygon])) {
        return false;
    }
    return mode == ModeDeleteSubPolygon ? DeleteSubPolygonAt(s.pickedSubPolygon, s.pickedPolygon)
                                        : UncoupleSubPolygonAt(s.pickedSubPolygon, s.pickedPolygon);
}

bool PolygonEditController::DeleteSubPolygonAt(int k, int g) {
    PolygonModel& m = model_;
    arofintM ids, polygonList, subPolygonList;
    // Shapes are collected while the sub-polygon still exists, before the deletion removes it.
    CollectShapeOfSubPolygon(g, k, m.polygons, ids, polygonList, subPolygonList, m.nodes);
    collectShapes(ids, polygonList, subPolygonList);
    if (DeleteSubPolygon(k, g, m.polygons, m.nodes)) {
        view_.RebuildShapes();
        return true;
    }
    m.RestoreWorkingCopy();
    return false;
}

bool PolygonEditController::UncoupleSubPolygonAt(int k, int g) {
    // Neither restores nor rebuilds here.
    return UncoupleSubPolygon(k, g, model_.polygons, model_.nodes);
}

// ---- modes 10 and 11: move a polygon or a sub-polygon ----

bool PolygonEditController::moveBody(int mode, int kind, complex P, int button) {
    // Until a left press, moves only highlight. The left press collects the nodes of the whole
    // polygon or of the sub-polygon into dragNodes and fixes the anchor. Each move shifts every
    // drag node by the step since the last anchor, then moves the anchor: anchor (10, 5) and
    // cursor (12, 4) add +2 to x and -1 to z. A right press validates the drag.
    PolygonEditState& s = state_;
    PolygonModel& m = model_;
    if (kind == EditMove) {
        if (!s.busy) {
            highlightBodyAt(P);
            return false;
        }
        const double dx = P.re - s.dragAnchorX;
        const double dz = P.im - s.dragAnchorZ;
        for (int n : s.dragNodes) {
            if (!validNode(n)) continue;
            m.nodes[n].x += dx;
            m.nodes[n].z += dz;
        }
        view_.UpdateShapes(s.affectedPolygons, s.affectedSubPolygons, s.affectedShapes);
        s.dragAnchorX = P.re;
        s.dragAnchorZ = P.im;
        return false;
    }
    const int g = s.pickedPolygon;
    const int k = s.pickedSubPolygon;
    if (g < 0 || k < 0 || g >= count(m.polygons) || k >= count(m.polygons[g])) return false;
    if (button == RightButton) {
        if (!s.busy) return false;
        // Level 1 is used only when moving a polygon and the collection reported it whole.
        const int level = mode == ModeMovePolygon && s.moveWholePolygon ? 1 : 0;
        const bool result = CheckMovedNodes(s.dragNodes, g, level);
        // CheckMovedNodes has already restored the model and redrawn polygon g; the dragged shapes
        // are redrawn too.
        if (!result) view_.UpdateShapes(s.affectedPolygons, s.affectedSubPolygons, s.affectedShapes);
        s.busy = false;
        return result;
    }
    // Only sub-polygon mode ignores a second left press; polygon mode collects its nodes again and
    // re-anchors.
    if (mode == ModeMoveSubPolygon && s.busy) return false;
    s.busy = true;
    bool whole = false;
    if (mode == ModeMovePolygon) {
        CollectPolygonNodes(true, g, m.polygons, s.dragNodes, whole, m.nodes);
    } else {
        CollectSubPolygonNodes(true, g, k, s.dragNodes, whole, m.nodes, m.polygons);
    }
    s.moveWholePolygon = whole;
    arofintM ids, polygonList, subPolygonList;
    CollectShapesOfNodes(s.dragNodes, g, m.polygons, ids, polygonList, subPolygonList, m.nodes);
    collectShapes(ids, polygonList, subPolygonList);
    view_.MoveShapesToFront(s.affectedShapes);
    s.dragAnchorX = P.re;
    s.dragAnchorZ = P.im;
    return false;
}

// ---- mode 1001: add line ----

bool PolygonEditController::addLine(int kind, complex P, int button) {
    // Each press inside the box adds a point; a right press also turns all points into a new line
    // with its series and clears the entry lists. The rubber band starts only with the second
    // point and then runs from the last point to the cursor.
    PolygonEditState& s = state_;
    if (kind == EditMove) {
        if (s.rubberPoints.size() >= 2) s.rubberPoints[1] = P;
        return false;
    }
    if (!insideBox(P.re, P.im)) return false;
    s.entryPoints.push_back(P);
    s.markPoints.push_back(P);
    s.busy = true;
    s.rubberPoints.clear();
    if (s.entryPoints.size() >= 2) s.rubberPoints = {s.entryPoints.back(), s.entryPoints.back()};
    if (button != RightButton) return false;
    line fresh;
    fresh.points = s.entryPoints;
    model_.lines.push_back(std::move(fresh));
    // The reference is taken after the push, so it refers to the new line.
    line& l = model_.lines.back();
    if (SeriesLookTarget* look = view_.NewLineSeries(l)) {
        // These settings come first so that look text, when given, can override them; the
        // resulting look is kept as the line's style.
        look->setSeriesColor(255);
        look->setPointerVisible(true);
        look->setPointerHorizSize(2);
        look->setPointerVertSize(2);
        if (!DefaultLineStyle.empty()) {
            try {
                SeriesLookFromText(look, DefaultLineStyle);
            } catch (const LookTextError&) {
                // A damaged look text: the fields before the bad one are applied, the rest stays.
            }
        }
        l.style = SeriesLookToText(*look);
    }
    view_.FillLineSeries(l);
    s.markPoints.clear();
    s.rubberPoints.clear();
    s.entryPoints.clear();
    return true;
}

// ---- mode 1002: delete line node ----

bool PolygonEditController::deleteLineNode(int kind, complex P) {
    // Moves pick the nearest vertex; a press deletes it if the line keeps at least two points, so
    // a line of two points is left as it is.
    PolygonEditState& s = state_;
    if (kind == EditMove) {
        hoverLineVertex(P, true);
        return false;
    }
    if (!validLine(s.pickLine)) return false;
    line& l = model_.lines[s.pickLine];
    if (s.pickVertex < 0 || s.pickVertex >= count(l.points) || l.points.size() < 3) return false;
    l.points.erase(l.points.begin() + s.pickVertex);
    view_.FillLineSeries(l);
    // Vertex numbers after the removed one shift down, so the pick is taken again at the cursor.
    hoverLineVertex(P, true);
    return true;
}

// ---- modes 1003 and 1008: move a line vertex or a whole line ----

bool PolygonEditController::moveLine(int mode, int kind, complex P, int button) {
    // Hovering picks a vertex until a left press starts the drag. In vertex mode the vertex
    // follows the cursor; in line mode every point shifts in z only, so the picked vertex's z
    // follows: vertex z 100 and cursor z 90 give dz 10, and each point loses 10. A right press
    // ends the drag and returns true for the commit.
    PolygonEditState& s = state_;
    const bool picked = validLine(s.pickLine) && s.pickVertex >= 0 &&
                        s.pickVertex < count(model_.lines[s.pickLine].points);
    if (kind == EditMove) {
        if (!s.busy) {
            hoverLineVertex(P, false);
            return false;
        }
        if (!picked) return false;
        line& l = model_.lines[s.pickLine];
        if (mode == ModeMoveLineNode) {
            l.points[s.pickVertex] = P;
        } else {
            const double dz = l.points[s.pickVertex].im - P.im;
            for (complex& p : l.points) p.im -= dz;
        }
        view_.FillLineSeries(l);
        return false;
    }
    if (!picked) return false;
    if (button == LeftButton) {
        if (!s.busy) s.busy = true;
        return false;
    }
    if (!s.busy) return false;
    s.pickLine = -1;
    s.busy = false;
    return true;
}

// ---- modes 1004 and 1005: add a line vertex, delete a line ----

bool PolygonEditController::lineSegmentMode(int mode, int kind, complex P, int button) {
    // Moves mark the segment below 4 pixels. A right press on it either snaps the cursor onto the
    // segment and inserts the point between its two ends, or releases the line's series and
    // removes the line.
    PolygonEditState& s = state_;
    if (kind == EditMove) {
        s.busy = true;
        hoverLineSegment(P);
        return false;
    }
    if (button != RightButton || !validLine(s.pickLine)) return false;
    line& l = model_.lines[s.pickLine];
    if (s.pickVertex < 0 || s.pickVertex + 1 >= count(l.points)) return false;
    if (mode == ModeAddLineNode) {
        complex Q = P;
        SnapToLine(Q, l.points[s.pickVertex], l.points[s.pickVertex + 1], sx(), sz());
        l.points.insert(l.points.begin() + s.pickVertex + 1, Q);
        view_.FillLineSeries(l);
        return true;
    }
    view_.ReleaseLineSeries(l);
    model_.lines.erase(model_.lines.begin() + s.pickLine);
    // Removing the line shifts the indexes of later lines, so the pick is cleared.
    s.pickLine = -1;
    return true;
}

// ---- modes 1006 and 1007: a polygon between two lines ----

bool PolygonEditController::twoLines(int mode, int kind, complex P, int button) {
    // A left press on a segment, with one also hovered, picks the first line and shows that
    // segment; a right press on a segment of a different line builds the polygon between the two.
    PolygonEditState& s = state_;
    if (kind == EditMove) {
        s.busy = true;
        hoverLineSegment(P);
        return false;
    }
    int l = -1, seg = -1;
    double scaled = 0.0;
    NearestLineSegment(P, model_.lines, sx(), sz(), l, seg, scaled);
    const bool found = l >= 0 && scaled < EdgeHoverPixels;
    if (button == LeftButton) {
        if (s.pickLine < 0 || !found) return false;
        s.firstLine = l;
        s.firstSegment = seg;
        const arofcomplexM& pts = model_.lines[l].points;
        s.rubberPoints = {pts[seg], pts[seg + 1]};
        return false;
    }
    if (!validLine(s.firstLine) || !found || l == s.firstLine) return false;
    const bool result = mode == ModePolygonFromLines ? PolygonFromTwoLines(s.firstLine, l)
                                                     : PolygonFromTwoLinesOverlap(s.firstLine, l);
    s.rubberPoints.clear();
    s.pickLine = -1;
    s.firstLine = -1;
    return result;
}

// The view gets a shape for the last sub-polygon of the last polygon after AddPolygon succeeds.
bool PolygonEditController::AddPolygonFromPoints(const arofcomplexM& points) {
    PolygonModel& m = model_;
    if (!AddPolygon(points, m.polygons, m.nodes)) return false;
    view_.AddShapeForSubPolygon(count(m.polygons) - 1, count(m.polygons.back()) - 1);
    return true;
}

namespace {

// Ascending x; points of equal x keep their order.
arofcomplexM sortedByX(const arofcomplexM& points) {
    arofcomplexM sorted = points;
    std::stable_sort(sorted.begin(), sorted.end(), [](const complex& a, const complex& b) { return a.re < b.re; });
    return sorted;
}

// a is walked forwards and b backwards, so the list runs along a and back along b as one ring: a =
// (0,0),(10,0) and b = (0,5),(10,5) give (0,0),(10,0),(10,5),(0,5).
arofcomplexM betweenLines(const arofcomplexM& a, const arofcomplexM& b) {
    arofcomplexM list = a;
    list.insert(list.end(), b.rbegin(), b.rend());
    return list;
}

}  // namespace

// Sorting both lines by x makes the ring run left to right along the first line and right to left
// along the second.
bool PolygonEditController::PolygonFromTwoLines(int lineA, int lineB) {
    if (!validLine(lineA) || !validLine(lineB)) return false;
    return AddPolygonFromPoints(
        betweenLines(sortedByX(model_.lines[lineA].points), sortedByX(model_.lines[lineB].points)));
}

// Both lines are cut to their common x range before the ring is built. The right cut drops points
// beyond the smaller last x, and the left cut drops points before the larger first x; points on
// the bounds stay. With x values {0, 4, 8, 12} and {2, 6, 10}, the right cut at 10 gives {0, 4,
// 8}, and the left cut at 2 gives {4, 8} and {2, 6, 10}.
bool PolygonEditController::PolygonFromTwoLinesOverlap(int lineA, int lineB) {
    if (!validLine(lineA) || !validLine(lineB)) return false;
    arofcomplexM a = sortedByX(model_.lines[lineA].points);
    arofcomplexM b = sortedByX(model_.lines[lineB].points);
    if (!a.empty() && !b.empty()) {
        const double xRight = std::min(a.back().re, b.back().re);
        const auto cutRight = [xRight](arofcomplexM& p) {
            p.erase(std::find_if(p.begin(), p.end(), [xRight](const complex& c) { return c.re > xRight; }), p.end());
        };
        cutRight(a);
        cutRight(b);
    }
    // Tested again because the right cut can empty a line whose first x lies beyond the other
    // line's end.
    if (!a.empty() && !b.empty()) {
        const double xLeft = std::max(a.front().re, b.front().re);
        const auto cutLeft = [xLeft](arofcomplexM& p) {
            auto last = p.end();
            for (auto it = p.begin(); it != p.end(); ++it) {
                if (it->re < xLeft) last = it;
            }
            if (last != p.end()) p.erase(p.begin(), last + 1);
        };
        cutLeft(a);
        cutLeft(b);
    }
    return AddPolygonFromPoints(betweenLines(a, b));
}

}  // namespace quor
