// A view for the polygon edit modes without a chart: it keeps the map series as a plain list of
// shapes (identifier, sub-polygon, points, pen colour, cross-hatch) built from the model the way
// the chart builds it, keeps the line series as look records with their points, answers the
// confirmation from a queue, and counts what the modes asked of it. For tests, benchmarks and
// any batch use of the modes.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/geology/polygonedit.h"

namespace quor {

class RecordingEditView : public PolygonEditView {
public:
    struct Shape {
        int id = -1;
        int polygon = -1;
        int subPolygon = -1;
        arofcomplexM points;
        ChartColor penColor = 0;
        bool crossHatched = false;
    };
    struct LineSeries {
        SeriesLookRecord look{ChartSeriesType::Line};
        arofcomplexM points;
        bool released = false;
    };

    explicit RecordingEditView(PolygonModel& model) : model_(model) {}

    // ---- what the modes see ----
    double scaleX = 1.0;  // pixels per model unit
    double scaleZ = 1.0;
    // Answers to the confirmations, taken from the front; Yes when empty.
    std::deque<bool> answers;

    // ---- what was recorded ----
    std::vector<Shape> shapes;
    std::vector<std::unique_ptr<LineSeries>> lineSeries;
    std::vector<std::string> questions;
    std::vector<int> hatchedAtQuestion;  // cross-hatched shapes when each question was asked
    std::vector<int> nodeDialogs;
    int rebuilds = 0;
    int updates = 0;
    int markerChanges = 0;
    int modelChanges = 0;
    int fills = 0;
    int releases = 0;

    double PixelScaleX() const override { return scaleX; }
    double PixelScaleZ() const override { return scaleZ; }
    void RebuildShapes() override;
    void AddShapeForSubPolygon(int polygon, int subPolygon) override;
    void UpdateShapes(const arofintM& polygonList, const arofintM& subPolygonList,
                      const arofintM& shapeList) override;
    void ShapeIdsToIndexes(const arofintM& ids, arofintM& polygonList, arofintM& shapeIndexes,
                           arofintM& subPolygonList) const override;
    void MoveShapesToFront(arofintM& shapeIndexes) override;
    void RemoveShape(int position) override;
    int ShapeCount() const override { return static_cast<int>(shapes.size()); }
    ChartColor ShapePenColor(int position) const override { return shapes.at(position).penColor; }
    void SetShapePenColor(int position, ChartColor color) override { shapes.at(position).penColor = color; }
    void ShowCrossHatched(int position) override { shapes.at(position).crossHatched = true; }
    void MarkersChanged() override { ++markerChanges; }
    SeriesLookTarget* NewLineSeries(line& l) override;
    void FillLineSeries(line& l) override;
    void ReleaseLineSeries(line& l) override;
    bool ConfirmYesNo(const std::string& question) override;
    void OpenNodeDialog(int node) override { nodeDialogs.push_back(node); }
    void ModelChanged() override { ++modelChanges; }

    // The position of the shape of a sub-polygon; -1 when it has none.
    int FindShape(int polygon, int subPolygon) const;
    // The series record of a line (nullptr when it has none).
    static LineSeries* seriesOf(const line& l) { return static_cast<LineSeries*>(l.series.get()); }

private:
    void fillShape(Shape& s, int polygon, int subPolygon);

    PolygonModel& model_;
    int nextId_ = 0;
};

}  // namespace quor
