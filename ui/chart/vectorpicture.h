// A vector drawing placed on a chart like a picture: outlines and texts in the drawing's own
// coordinates (x to the right, y up), drawn anew at every repaint so that it stays sharp however
// far the chart is zoomed.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace quor {

struct VectorPicture {
    struct Stroke {
        QPainterPath path;  // drawing coordinates
        QColor color;
    };
    struct Label {
        QPointF at;          // insertion point: the left end of the base line
        QString text;
        double height = 0;   // drawing units
        double angle = 0;    // degrees, counter-clockwise
        QColor color;
    };
    std::vector<Stroke> strokes;
    std::vector<Label> labels;
    // The smallest and largest X and Y of the entities (a text counts with its insertion point);
    // meaningful only when hasExtents.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool hasExtents = false;

    bool empty() const { return strokes.empty() && labels.empty(); }
    // Widens the extents to hold (x, y); points that are not finite are left out.
    void include(double x, double y);
};

// Draws the picture stretched over target (pixels) like a picture of the same extents: its
// smallest X at target's left and its largest Y at target's top, each direction mirrored when
// flipH / flipV are set. Lines are 1 pixel wide at any scale; texts scale with the drawing.
void PaintVectorPicture(QPainter& painter, const VectorPicture& picture, const QRectF& target, bool flipH, bool flipV);

}  // namespace quor
