// Painting of the pseudo-section's contour picture: filled polygons without outline and
// polylines of width 1, from metafile units through a transform into the plot rectangle.
#pragma once

#include <QRectF>
#include <QTransform>

#include <vector>

#include "ui/section/sectiondata.h"

class QPainter;

namespace quor {

// The transform that stretches the 100000 x 100000 frame of the picture onto target (row 0 of
// the frame at target's top; flipped puts it at the bottom instead).
QTransform ContourFrameTransform(const QRectF& target, bool flipped);
// With outlineFills every filled polygon also gets a 1-pixel outline of its own colour: vector
// pictures (SVG), whose viewers smooth every edge, then show no hairline seams between bands.
void PaintContourPicture(QPainter& painter, const std::vector<ContourShape>& picture, const QTransform& toDevice,
                         bool outlineFills = false);

}  // namespace quor
