/*
 * Stands in for the chart view of the polygon edit modes and records what the modes ask of it.
 * Each shape is built from one sub-polygon of the model and gets a new identifier from a counter.
 * That identifier is written back into the sub-polygon's shape slot, which is how FindShape and
 * ShapeIdOf tie the two together. RebuildShapes refills the whole list, while UpdateShapes
 * refreshes listed shapes in place. Confirmations are answered from the queue, and every call is
 * counted or logged.
 */
#include "core/geology/recordingeditview.h"

#include <algorithm>

#include "core/geology/polygontopology.h"

namespace quor {

// The points follow the ring's node order. The pen stays grey unless the pen slot holds text that
// TextToPen turns into a pen. Storing s.id in the shape slot is why this takes the model without
// const.
void RecordingEditView::fillShape(Shape& s, int g, int k) {
    Polygon& p = model_.polygons.at(g).at(k);
    s.polygon = g;
    s.subPolygon = k;
    s.points.clear();
    for (int i : p.ring) s.points.push_back({model_.nodes.at(i).x, model_.nodes.at(i).z});
    s.penColor = RgbColor(128, 128, 128);
    if (const auto* text = std::get_if<std::string>(&p.aaa[SlotPen])) {
        if (const auto pen = TextToPen(*text)) s.penColor = pen->color;
    }
    s.crossHatched = false;
    p.aaa[SlotShapeId] = int32_t{s.id};
}

// nextId_ is never reset, so identifiers keep rising across rebuilds and an old identifier never
// names a new shape. The box sub-polygon (0, 0) gets -1 and no shape.
void RecordingEditView::RebuildShapes() {
    ++rebuilds;
    shapes.clear();
    for (int g = 0; g < static_cast<int>(model_.polygons.size()); ++g) {
        for (int k = 0; k < static_cast<int>(model_.polygons[g].size()); ++k) {
            if (g == 0 && k == 0) {
                model_.polygons[0][0].aaa[SlotShapeId] = int32_t{-1};
                continue;
            }
            AddShapeForSubPolygon(g, k);
        }
    }
}

void RecordingEditView::AddShapeForSubPolygon(int g, int k) {
    Shape s;
    s.id = nextId_++;
    fillShape(s, g, k);
    shapes.push_back(std::move(s));
}

void RecordingEditView::UpdateShapes(const arofintM& polygonList, const arofintM& subPolygonList,
                                     const arofintM& shapeList) {
    ++updates;
    for (size_t i = 0; i < shapeList.size(); ++i) {
        // A negative entry marks a sub-polygon with no shape and is passed over.
        if (shapeList[i] < 0) continue;
        Shape& s = shapes.at(shapeList[i]);
        const ChartColor pen = s.penColor;
        fillShape(s, polygonList.at(i), subPolygonList.at(i));
        s.penColor = pen;  // a redraw keeps the pen shown (a highlight stays red)
    }
}

// Entries whose identifier is negative or not found are dropped from all three lists, which stay
// parallel. For example, ids {5, -1, 9} with 9 missing leave one entry, for 5.
void RecordingEditView::ShapeIdsToIndexes(const arofintM& ids, arofintM& polygonList, arofintM& shapeIndexes,
                                          arofintM& subPolygonList) const {
    arofintM polygonsKept, subPolygonsKept;
    shapeIndexes.clear();
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] < 0) continue;
        const auto it = std::find_if(shapes.begin(), shapes.end(), [&](const Shape& s) { return s.id == ids[i]; });
        if (it == shapes.end()) continue;
        shapeIndexes.push_back(static_cast<int32_t>(it - shapes.begin()));
        polygonsKept.push_back(polygonList.at(i));
        subPolygonsKept.push_back(subPolygonList.at(i));
    }
    polygonList = std::move(polygonsKept);
    subPolygonList = std::move(subPolygonsKept);
}

void RecordingEditView::MoveShapesToFront(arofintM& shapeIndexes) {
    arofintM ids;
    for (int p : shapeIndexes) ids.push_back(shapes.at(p).id);
    std::vector<Shape> front, rest;
    for (const Shape& s : shapes) {
        (std::find(ids.begin(), ids.end(), s.id) != ids.end() ? front : rest).push_back(s);
    }
    // The listed shapes take the order of the list, and the other shapes keep their relative order
    // behind them.
    std::stable_sort(front.begin(), front.end(), [&](const Shape& a, const Shape& b) {
        return std::find(ids.begin(), ids.end(), a.id) < std::find(ids.begin(), ids.end(), b.id);
    });
    shapes = std::move(front);
    shapes.insert(shapes.end(), rest.begin(), rest.end());
    for (size_t i = 0; i < ids.size(); ++i) shapeIndexes[i] = static_cast<int32_t>(i);
}

void RecordingEditView::RemoveShape(int position) { shapes.erase(shapes.begin() + position); }

SeriesLookTarget* RecordingEditView::NewLineSeries(line& l) {
    lineSeries.push_back(std::make_unique<LineSeries>());
    l.series.reset(lineSeries.back().get());
    return &lineSeries.back()->look;
}

void RecordingEditView::FillLineSeries(line& l) {
    ++fills;
    if (LineSeries* s = seriesOf(l)) s->points = l.points;
}

void RecordingEditView::ReleaseLineSeries(line& l) {
    ++releases;
    if (LineSeries* s = seriesOf(l)) s->released = true;
    l.series.reset();
}

bool RecordingEditView::ConfirmYesNo(const std::string& question) {
    questions.push_back(question);
    hatchedAtQuestion.push_back(
        static_cast<int>(std::count_if(shapes.begin(), shapes.end(), [](const Shape& s) { return s.crossHatched; })));
    // With no queued answer the question counts as Yes.
    if (answers.empty()) return true;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
}

int RecordingEditView::FindShape(int g, int k) const {
    const int id = ShapeIdOf(model_.polygons.at(g).at(k));
    // The search runs from the back, so the last shape with the identifier wins. Identifiers start
    // at 0, so a sub-polygon with id -1 finds nothing.
    for (int i = static_cast<int>(shapes.size()) - 1; i >= 0; --i) {
        if (shapes[i].id == id) return i;
    }
    return -1;
}

}  // namespace quor
