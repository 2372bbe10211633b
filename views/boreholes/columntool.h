// The picture of one column borehole on the editor's chart: its layers drawn as filled
// rectangles between the column's left and right edges inside the column's frame, from the
// ground at the collar down to the deepest known depth, turned by the borehole's angle about the
// collar. The layers are drawn as vector shapes at every drawing, so a zoom costs nothing; a
// raster of the column is made only when it is saved as a picture, each side capped.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QRectF>

#include <functional>

#include "core/project/dataconfig.h"
#include "ui/chart/charttools.h"

namespace quor {

class ChartSeries;

// 0x00BBGGRR colour of the project's records to a QColor and back.
QColor RecordColor(int32_t color);
int32_t RecordColorOf(const QColor& color);

// A 32-bit Windows bitmap (version 4 header, bit fields with an alpha mask, rows bottom up) of an
// image, keeping its transparency.
QByteArray TransparentBmpBytes(const QImage& image);

class BoreholeColumnTool : public ChartTool {
public:
    // The carrier: its axes place the column (two points spanning the column as well, so that
    // the automatic range of the depth axis takes the column in).
    ChartSeries* series = nullptr;
    // Axis values of the column.
    double left = 0, right = 0;  // edges
    double top = 0;              // ground at the collar (depth-axis value)
    double collarX = 0;          // position of the collar
    double angle = 0;            // degrees, turned about the collar
    // Layers: bottom depths below the top and their fills (one entry per depth).
    arofdoubleM depths;
    arofintM patterns;
    arofintM colors;
    bool highlighted = false;  // the current borehole: red outlines
    // A press inside the column: button and chart pixel position.
    std::function<void(BoreholeColumnTool*, Qt::MouseButton, QPointF)> onMousePress;

    // The column's unturned rectangle in chart pixels (left to right, top of the ground to the
    // last known depth); empty without a known depth or a laid-out chart.
    QRectF columnRect() const;
    QPointF collarPixel() const;
    // A chart pixel turned back into the column's unturned frame.
    QPointF toColumnFrame(QPointF pixel) const;
    bool contains(QPointF pixel) const;
    // The depth below the top (in axis units) at a chart pixel, the column's turn undone.
    double depthAt(QPointF pixel) const;
    // The layer under a chart pixel: the first layer k with depth > bottom of k - 1 (no test for
    // the first) and depth < its own bottom; -1 outside the column or below the last layer. A
    // layer without a known extent is never under a pixel.
    int layerAt(QPointF pixel) const;
    // Layer k has a known top and bottom (KnownDepth); one that has not is not drawn.
    bool knownExtent(size_t k) const;

    // The column as a raster of its screen rectangle (each side at most maxSide pixels, at least
    // one), white around and between the drawn layers, unturned. Null without layers.
    QImage renderPicture(int maxSide = 10000) const;

    void draw(QPainter& painter) override;
    bool drawsBehindSeries() const override { return true; }
    bool mousePress(QMouseEvent* event) override;

private:
    // Draws the layers of known extent and the column's frame (the whole rectangle) into a
    // rectangle whose rows map depth values linearly (rows from the axis' own mapping scaled by
    // yScale about the rectangle's top); fills only inside `visible` when it is not null.
    void drawLayers(QPainter& painter, const QRectF& target, double yScale, const QRectF& visible) const;
};

}  // namespace quor
