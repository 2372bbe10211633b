// The edit modes of the polygon chart without a widget: every mouse press and move over the
// chart becomes one call of HandleEditAction, which runs the current mode on the chart's
// PolygonModel and on the pick state kept here between events, and tells the chart what to
// redraw through a small view interface (PolygonEditView).
//
// Modes (the number the editor's buttons choose):
//    0 add polygon                     1 add sub-polygon to other       2 divide polygon
//    3 couple nodes                    4 delete node                    5 move node
//    6 uncouple nodes                  7 add node                       8 delete sub-polygon
//    9 uncouple sub-polygon            10 move polygon                  11 move sub-polygon
//    12 fix node
//    1001 add line    1002 delete line node    1003 move line node    1004 add line node
//    1005 delete line 1006 polygon from two lines   1007 the same, cut to the shared x range
//    1008 move line (vertically)
//
// How a chart uses it (one controller per chart, made over the chart's model and the chart as
// its view):
//  - mouse move:   MouseMove(editMode, x, z), x and z in model units (bottom and left axis);
//  - mouse press:  MousePress(editMode, x, z, button) with button 0 left, 1 right. It runs the
//    chart's whole press rule: a right press within 5 pixels of a node while no operation is
//    under way (state().busy false) opens the node dialog (OpenNodeDialog) and does nothing
//    else; otherwise the mode runs, and a right press that completes an action (true) takes the
//    working copy and an undo snapshot, ends the operation and calls ModelChanged;
//  - mouse release: nothing;
//  - Esc, "UnDo" while busy: EndOperation(); a new mode: set it, update the pixel scales, then
//    SetEditMode().
// A chart that keeps its own press rule calls HandleEditAction directly and does the rest
// itself. The marker lists (state().markPoints, state().rubberPoints) are drawn by the chart:
// MarkersChanged tells it when they changed.
//
// What the chart keeps and what it gives up: the pick state of the modes (busy, entryPoints, the
// node and body picks, the affected-shape lists, the drag, the highlight and the line picks) is
// the controller's state(); the chart reads state().busy where it needs it and calls
// EndOperation and SetEditMode instead of clearing those fields itself. The edit operations
// (AddPolygonFromPoints ... PolygonFromTwoLinesOverlap, CheckMovedNodes) live here; the node
// dialog's check of a moved node is CheckMovedNodes. The model is changed only through the
// topology routines; a failed operation puts the model's working copy back.
#pragma once

#include <string>

#include "core/geology/polygonmodel.h"
#include "core/looks/chartlook.h"

namespace quor {

// The look text every new free line starts with (a series look text); empty: none.
extern std::string DefaultLineStyle;

enum PolygonEditMode : int {
    ModeAddPolygon = 0,
    ModeAddSubPolygon = 1,
    ModeDividePolygon = 2,
    ModeCoupleNodes = 3,
    ModeDeleteNode = 4,
    ModeMoveNode = 5,
    ModeUncoupleNodes = 6,
    ModeAddNode = 7,
    ModeDeleteSubPolygon = 8,
    ModeUncoupleSubPolygon = 9,
    ModeMovePolygon = 10,
    ModeMoveSubPolygon = 11,
    ModeFixNode = 12,
    ModeAddLine = 1001,
    ModeDeleteLineNode = 1002,
    ModeMoveLineNode = 1003,
    ModeAddLineNode = 1004,
    ModeDeleteLine = 1005,
    ModePolygonFromLines = 1006,
    ModePolygonFromLinesOverlap = 1007,
    ModeMoveLine = 1008,
};

// HandleEditAction's kind and button.
inline constexpr int EditPress = 0;
inline constexpr int EditMove = 1;
inline constexpr int LeftButton = 0;
inline constexpr int RightButton = 1;

// The pen colour of a highlighted body (red).
inline constexpr ChartColor HighlightPen = 255;

// Pick tolerances in pixels (scaled distances).
inline constexpr double NodeDialogPixels = 5.0;  // at most

// What the modes keep between events. -1 means "none" for every index.
struct PolygonEditState {
    bool busy = false;                 // an operation is under way
    arofcomplexM entryPoints;          // points entered by a drawing or path mode
    int firstNode = -1, secondNode = -1;
    int pickedPolygon = -1, pickedSubPolygon = -1;
    // The shapes redrawn during an operation (positions in the map series) with the polygon
    // and sub-polygon of each; parallel lists.
    arofintM affectedShapes, affectedPolygons, affectedSubPolygons;
    arofintM dragNodes;                // nodes moved together by a body drag
    double dragAnchorX = 0.0, dragAnchorZ = 0.0;
    bool moveWholePolygon = false;     // every node of the dragged polygon moves
    bool constrainedMove = false;      // the dragged node lies on the box
    ChartColor highlightPenColor = 0;  // pen colour of the highlighted shape, to be put back
    int highlightedShape = -1;
    int pickLine = -1, pickVertex = -1;      // line and vertex (or segment start) under the cursor
    int firstLine = -1, firstSegment = -1;   // first line chosen by the two-line modes
    // The two marker series: red points joined by a line, and the red dotted rubber band.
    arofcomplexM markPoints;
    arofcomplexM rubberPoints;
};

// What the chart does for the modes. Shape arguments are positions in the chart's map series
// unless named ids; the identifier of a sub-polygon's shape is slot 0 of its body values.
class PolygonEditView {
public:
    virtual ~PolygonEditView() = default;

    // Pixels per model unit of the bottom and of the left axis (the chart's pixelsPerUnitX and
    // pixelsPerUnitY, 1.0 where undefined).
    virtual double PixelScaleX() const = 0;
    virtual double PixelScaleZ() const = 0;

    // ---- the map series ----
    // Every sub-polygon but the box sub-polygon gets a new shape; slot 0 := its identifier.
    virtual void RebuildShapes() = 0;
    // A new shape for one sub-polygon (slot 0 := its identifier).
    virtual void AddShapeForSubPolygon(int polygon, int subPolygon) = 0;
    // Redraws the listed shapes from their sub-polygons (entries of -1 are passed over).
    virtual void UpdateShapes(const arofintM& polygonList, const arofintM& subPolygonList,
                              const arofintM& shapeList) = 0;
    // Shape identifiers to positions: entries without a shape are dropped from all three lists.
    virtual void ShapeIdsToIndexes(const arofintM& ids, arofintM& polygonList, arofintM& shapeIndexes,
                                   arofintM& subPolygonList) const = 0;
    // Moves the listed shapes to the front; the list receives their new positions.
    virtual void MoveShapesToFront(arofintM& shapeIndexes) = 0;
    virtual void RemoveShape(int position) = 0;
    virtual int ShapeCount() const = 0;
    virtual ChartColor ShapePenColor(int position) const = 0;
    // The shape's own pen takes the colour (made with its parent-pen flag on, then off).
    virtual void SetShapePenColor(int position, ChartColor color) = 0;
    // The preview of a new body drawn across the box: cross-hatched (bsCross), colour black.
    virtual void ShowCrossHatched(int position) = 0;

    // ---- markers ----
    // state().markPoints or state().rubberPoints changed: redraw the two marker series.
    virtual void MarkersChanged() = 0;

    // ---- free lines ----
    // Creates the series of a new line (a line series, values unsorted), stores it in
    // l.series and returns its look to be set up; the controller then fills it (FillLineSeries).
    virtual SeriesLookTarget* NewLineSeries(line& l) = 0;
    // Clears the line's series and adds its points in order.
    virtual void FillLineSeries(line& l) = 0;
    // Frees the line's series at once (the line is about to be removed).
    virtual void ReleaseLineSeries(line& l) = 0;

    // ---- questions and notices ----
    // A confirmation with Yes and No ("Correct polygon?"): false only for an explicit No.
    virtual bool ConfirmYesNo(const std::string& question) = 0;
    // MousePress only: the "Node" dialog for a node (the chart does all of it).
    virtual void OpenNodeDialog(int node) { (void)node; }
    // MousePress only: a completed action changed the model (fires onchangemodel).
    virtual void ModelChanged() {}
};

class PolygonEditController {
public:
    PolygonEditController(PolygonModel& model, PolygonEditView& view) : model_(model), view_(view) {}

    PolygonEditState& state() { return state_; }
    const PolygonEditState& state() const { return state_; }
    PolygonModel& model() { return model_; }

    // One event of the mode: kind EditPress or EditMove, (x, z) in model units, button
    // LeftButton (also for every move) or RightButton. True only when the event changed the
    // model as an action of the mode; for a right press that is a completed action.
    bool HandleEditAction(int mode, int kind, double x, double z, int button);

    // The chart's mouse rules around HandleEditAction (see the top of this file). MousePress
    // returns true when a right press completed an action.
    bool MousePress(int mode, double x, double z, int button);
    void MouseMove(int mode, double x, double z);

    // Ends the operation: markers, entry points, picks and affected lists cleared, busy off,
    // every red pen given back its saved colour. The model stays as it is.
    void EndOperation();
    // After a mode change: an operation under way is cancelled (working copy back, shapes
    // rebuilt), the state cleared as by EndOperation (the line picks kept) and the working copy
    // taken anew.
    void SetEditMode();

    // ---- the chart's edit operations (true when the model was changed) ----
    bool AddPolygonFromPoints(const arofcomplexM& points);
    bool AddSubPolygonPath(int startNode, int endNode, const arofcomplexM& path, int polygon);
    bool DividePolygonAt(int nodeA, int nodeB, int polygon);
    bool CoupleNodes(int nodeA, int nodeB, double x, double z);
    bool DeleteNodeAt(int node, int polygon);
    bool UncoupleNodeAt(int node, int polygon);
    bool InsertNodeAt(int nodeA, int nodeB, complex point, int polygon);
    bool DeleteSubPolygonAt(int subPolygon, int polygon);
    bool UncoupleSubPolygonAt(int subPolygon, int polygon);
    // After nodes of a polygon moved: the move check of the level (0, or 1 for a rigid move of
    // a whole polygon); when it fails the working copy is put back and the polygon's shapes
    // redrawn (false).
    bool CheckMovedNodes(const arofintM& nodeList, int polygon, int level);
    // A new polygon between two free lines: the first in ascending x, the second back in
    // descending x; the Overlap form cuts both to the x range they share first.
    bool PolygonFromTwoLines(int lineA, int lineB);
    bool PolygonFromTwoLinesOverlap(int lineA, int lineB);

private:
    double sx() const;
    double sz() const;
    bool insideBox(double x, double z) const;
    bool validNode(int n) const;
    bool validLine(int l) const;
    complex nodePos(int n) const;
    int placementOf(int n) const;
    void clearAffected();
    void collectShapes(arofintM& ids, arofintM& polygonList, arofintM& subPolygonList);
    void restorePens();
    void highlightBodyAt(complex P);
    void hoverNode(complex P, bool setBusy);
    void hoverLineVertex(complex P, bool setBusy);
    void hoverLineSegment(complex P);

    bool addPolygon(int kind, complex P, int button);
    bool addSubPolygon(int kind, complex P, int button);
    bool dividePolygon(int kind, complex P, int button);
    bool coupleNodes(int kind, complex P, int button);
    bool nodeHoverMode(int mode, int kind, complex P, int button);
    bool moveNode(int kind, complex P, int button);
    bool addNode(int kind, complex P, int button);
    bool bodyMode(int mode, int kind, complex P, int button);
    bool moveBody(int mode, int kind, complex P, int button);
    bool addLine(int kind, complex P, int button);
    bool deleteLineNode(int kind, complex P);
    bool moveLine(int mode, int kind, complex P, int button);
    bool lineSegmentMode(int mode, int kind, complex P, int button);
    bool twoLines(int mode, int kind, complex P, int button);

    PolygonModel& model_;
    PolygonEditView& view_;
    PolygonEditState state_;
};

}  // namespace quor
