// The polygon chart: one polygon body model of a cross-section (core/geology/polygonmodel.h)
// drawn over the section picture. Every body but the box sub-polygon is a filled shape of the
// map series (bodySeries), each free line a line series of its own, the nodes small coloured
// squares, and a white area covers the picture above the relief. The chart owns the mouse
// editing of the model: a right press near a node opens the "Node" dialog, a double click on a
// body the "Body parameters" dialog; the edit modes run in the chart's PolygonEditController,
// for which the chart is the view (markers, shape pens, line series, the confirmation).
#pragma once

#include <QPointer>

#include <functional>
#include <memory>

#include "core/geology/polygonedit.h"
#include "core/geology/polygonmodel.h"
#include "ui/chart/chart.h"
#include "views/geology/bodyseries.h"

namespace quor {

class TPolygonChart;

// The squares of the nodes, drawn after everything else of the plot.
class NodeSquares : public QCPLayerable {
public:
    explicit NodeSquares(TPolygonChart* chart);

protected:
    void applyDefaultAntialiasingHint(QCPPainter*) const override {}
    void draw(QCPPainter* painter) override;

private:
    TPolygonChart* chart_;
};

class TPolygonChart : public Chart, private PolygonModelClient, public PolygonEditView {
    Q_OBJECT
    // The model and the edit modes over it come first: `busy` below refers into the editor.
    PolygonModel model_;
    PolygonEditController editor_{model_, *this};

public:
    explicit TPolygonChart(QWidget* parent = nullptr);
    ~TPolygonChart() override;

    // ---- the model ----
    PolygonModel& model() { return model_; }
    const PolygonModel& model() const { return model_; }

    // ---- events ----
    // Fired by DoChangeModel with the chart as sender.
    std::function<void(QObject* sender)> onchangemodel;
    // Fired on every mouse move while a model is loaded.
    std::function<void(QObject* sender)> onMouseMoveModel;
    void DoChangeModel();

    // ---- state ----
    bool labelByParameters = true;  // shape texts by label mode; false: the user texts
    int editMode = -1;
    // The edit modes and their pick state (busy, entry points, picks, drag, highlight, line picks).
    PolygonEditController& editor() { return editor_; }
    const PolygonEditState& editState() const { return editor_.state(); }
    // The editor's busy flag: an operation is under way.
    bool& busy = editor_.state().busy;
    ChartSeries* markSeries = nullptr;
    ChartSeries* rubberSeries = nullptr;
    ChartSeries* reliefMask = nullptr;
    BodySeries* bodySeries() const { return bodySeries_.get(); }
    complex mousePoint{0, 0};
    double mouseX = 0, mouseZ = 0;
    double pixelsPerUnitX = 1.0, pixelsPerUnitY = 1.0;
    ChartColor nodeColor = 0xFF0000;
    ChartColor fixedNodeColor = 0x000000;
    ChartColor innerNodeColor = 0x008000;
    ChartColor boxNodeColor = 0x808080;
    int mousePixelX = 0, mousePixelY = 0;

    // ---- building and refreshing the picture ----
    void NewModel(const arofcomplexM& relief, bool withRelief, double x1, double x2, double z1, double z2);
    // The box grows freely but never shrinks past a free node; boxZ1 never changes here. The
    // axes follow the box, then the shapes are rebuilt. True when any value differed.
    bool SetBox(bool keepShape, double x1, double x2, double z1, double z2);
    // The user's change of the box ("Model setup", an axis command): the operation under way
    // ends, SetBox, and the model in the new box becomes the working copy.
    bool ChangeBox(bool keepShape, double x1, double x2, double z1, double z2);
    // After an axis popup command the box follows the axes.
    void AfterAxisMenu();
    // Pixels per model unit of the bottom and the left axis from the layout of the current
    // size and ranges (1.0 where a range is 1e-10 or less or the quotient 0).
    void UpdatePixelScales();
    void RebuildShapes() override;
    void AddShapeForSubPolygon(int i, int j) override;
    void UpdateShapes(const arofintM& polygonList, const arofintM& subPolygonList,
                      const arofintM& shapeList) override;
    void ApplyShapeStyle(int i, int j, int shape);
    void ReadShapeStyle(int i, int j, int shape);
    int FindShape(int i, int j) const;
    void ShapeIdsToIndexes(const arofintM& ids, arofintM& polygonList, arofintM& shapeIndexes,
                           arofintM& subPolygonList) const override;
    void MoveShapesToFront(arofintM& shapeIndexes) override;
    void RebuildLineSeries();
    // Fills the parent (on), or takes a width that gives both axes the same scale (off).
    void SetAutomaticScaling(bool on);

    // ---- model state ----
    void SaveUndoState() { model_.SaveUndoState(); }
    void RestoreUndoState();
    void SaveWorkingCopy() { model_.SaveWorkingCopy(); }
    void RestoreWorkingCopy() { model_.RestoreWorkingCopy(); }
    void EndOperation();
    // Called after editMode has been given its new value.
    void SetEditMode();
    // One event of an edit mode, straight to the editor (no press rule, no snapshot); false:
    // nothing changed.
    bool HandleEditAction(int mode, int kind, double x, double z, int button);
    // After nodes of polygon g moved: the check of the moved nodes; on failure the working copy
    // is put back and the polygon's shapes redrawn (false).
    bool CheckMovedNodes(const arofintM& nodeList, int polygon, int level);
    // The "Body parameters" dialog for a sub-polygon (shape: its position, -1 none).
    void ShowBodyDialog(int shape, int polygon, int subPolygon);
    // The "Node" dialog for a node; true when it was accepted.
    bool ShowNodeDialog(int nodeIndex);

    // The pixel of a model point on the chart's last layout.
    QPointF modelToPixel(double x, double z) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // PolygonModelClient
    void releaseLineSeries(line& l) override;
    std::string lineSeriesLook(const line& l) override;

    void trackMouse(QPointF pos);
    // PolygonEditView (the shape and line calls are the public ones above)
    double PixelScaleX() const override { return pixelsPerUnitX; }
    double PixelScaleZ() const override { return pixelsPerUnitY; }
    void RemoveShape(int position) override;
    int ShapeCount() const override;
    ChartColor ShapePenColor(int position) const override;
    void SetShapePenColor(int position, ChartColor color) override;
    void ShowCrossHatched(int position) override;
    void MarkersChanged() override;
    SeriesLookTarget* NewLineSeries(line& l) override;
    void FillLineSeries(line& l) override;
    void ReleaseLineSeries(line& l) override;
    bool ConfirmYesNo(const std::string& question) override;
    void OpenNodeDialog(int node) override;
    void ModelChanged() override { DoChangeModel(); }

    void applyBoxToAxes();
    void computePixelScales();

    std::unique_ptr<BodySeries> bodySeries_;
    NodeSquares* nodeSquares_ = nullptr;
    bool fillParent_ = false;
    bool nodeDialogShown_ = false;  // the press being handled opened the node dialog
};

}  // namespace quor
