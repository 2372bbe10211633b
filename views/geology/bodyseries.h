// The map series of the polygon chart: an ordered list of filled shapes, one per body, each
// with a stable integer identifier. Positions change when shapes are removed or exchanged;
// identifiers never do. Each shape is drawn by a QCPCurve of its own (filled with its colour,
// its hatch brush or its gradient, outlined with its pen) and labelled by a boxed text item at
// the centre of its extent. Shapes are drawn in list order, under the chart's other series.
#pragma once

#include <QString>

#include <memory>
#include <vector>

#include <qcustomplot.h>

#include "core/looks/chartlook.h"

namespace quor {

class Chart;
class ChartAxis;
class BodySeries;
struct BodyShape;

class BodyCurve : public QCPCurve {
public:
    BodyCurve(BodySeries* series, BodyShape* shape);
    BodyShape* shape() const { return shape_; }
    // The shape's outline in pixels on the chart's last layout.
    QPolygonF pixelPolygon() const;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter*, const QRectF&) const override {}

private:
    BodySeries* series_;
    BodyShape* shape_;
};

struct BodyShape {
    int id = -1;
    arofcomplexM points;  // (x, z) in model units, the ring in order
    ChartColor color = ChartColorBlack;  // the fill
    ChartBrush brush;                    // style; a hatch is drawn in the brush's colour
    ChartPen pen;
    ChartGradient gradient;              // a visible gradient fills instead of the colour
    // While set, the shape takes the series' brush (pen) instead of its own.
    bool parentBrush = true;
    bool parentPen = true;
    QString text;  // the label
    BodyCurve* curve = nullptr;
    QCPItemText* label = nullptr;
};

class BodySeries {
public:
    BodySeries(Chart* chart, ChartAxis* horizAxis, ChartAxis* vertAxis);
    ~BodySeries();
    BodySeries(const BodySeries&) = delete;
    BodySeries& operator=(const BodySeries&) = delete;

    Chart* chart() const { return chart_; }
    ChartAxis* horizAxis() const { return horiz_; }
    ChartAxis* vertAxis() const { return vert_; }

    int count() const { return static_cast<int>(shapes_.size()); }
    BodyShape& shape(int position) { return *shapes_.at(position); }
    const BodyShape& shape(int position) const { return *shapes_.at(position); }
    // Appends an empty shape with a new identifier and returns its position.
    int add();
    void remove(int position);
    void clear();
    // Exchanges the shapes at two positions; the drawing order follows unless `restack` is
    // false (a caller that makes many exchanges restacks once at the end).
    void exchange(int a, int b, bool restack = true);
    // Makes the drawing order the list order.
    void restack();
    // Position of the first (last) shape with the identifier; -1 when none.
    int firstWithId(int id) const;
    int lastWithId(int id) const;
    // Sends a shape's points and label to its curve and text item (after they changed).
    void refresh(int position);

    // The looks a shape takes while its parent flags are set.
    ChartBrush brush{ChartColorWhite, bsSolid};
    ChartPen pen;
    // The labels: shown or not, and their font.
    bool marksVisible = true;
    ChartFont marksFont;

    // What a shape is filled and outlined with.
    QBrush fillOf(const BodyShape& s) const;
    QBrush hatchOf(const BodyShape& s) const;
    QPen penOf(const BodyShape& s) const;

private:
    Chart* chart_;
    ChartAxis* horiz_;
    ChartAxis* vert_;
    QCPLayer* shapeLayer_ = nullptr;
    QCPLayer* labelLayer_ = nullptr;
    std::vector<std::unique_ptr<BodyShape>> shapes_;
    int nextId_ = 0;
};

}  // namespace quor
