// Painting of the pseudo-section's contour picture: filled polygons without outline and
// polylines of width 1, from metafile units through a transform into the plot rectangle.
#pragma once

#include <QRect>
#include <QRectF>
#include <QTransform>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "ui/section/sectiondata.h"

class QImage;
class QPainter;

namespace quor {

// The transform that stretches the 100000 x 100000 frame of the picture onto target (row 0 of
// the frame at target's top; flipped puts it at the bottom instead).
QTransform ContourFrameTransform(const QRectF& target, bool flipped);
// The pixel grid of a frame transform that scales and moves only; with a clip (a rectangle
// mapped onto the device by clipToDevice), only the pixels within a pixel of it.
ContourPixelGrid ContourGridOf(const QTransform& frameToDevice, const QRect* clip = nullptr, const QTransform& clipToDevice = {});
// ContourShapeExtent of every shape (worked out on several threads).
std::vector<std::array<int32_t, 4>> ContourShapeBounds(const std::vector<ContourShape>& picture);

// A band of device pixel rows (from .. to - 1) of an aliased picture painted apart, its painter
// clipped to them: only the shapes that may reach those rows are painted. shapeBounds, when
// given, holds ContourShapeBounds of the picture.
// shapes, when given, lists (in picture order) every shape that may reach the band, as
// ContourStripShapes finds them: no other shape is read.
struct ContourRowBand {
    int from = 0, to = 0;
    const std::vector<std::array<int32_t, 4>>* shapeBounds = nullptr;
    const std::vector<uint32_t>* shapes = nullptr;
};

// The shapes first .. last - 1 of a picture (last beyond the picture: to its end).
struct ContourShapeRange {
    size_t first = 0, last = static_cast<size_t>(-1);
};

// With outlineFills every filled polygon also gets a 1-pixel outline of its own colour: vector
// pictures (SVG), whose viewers smooth every edge, then show no hairline seams between bands.
// Only the shapes of range are painted.
void PaintContourPicture(QPainter& painter, const std::vector<ContourShape>& picture, const QTransform& toDevice,
                         bool outlineFills = false, const ContourRowBand* band = nullptr, ContourShapeRange range = {});

// The place of the first of the lines (shapes not filled) that end the picture: its size when
// it ends with a filled shape.
size_t ContourTrailingLines(const std::vector<ContourShape>& picture);
// Paints the lines that end a picture, from its shape first on (ContourTrailingLines), over an
// image that holds the shapes before them (device pixel ratio 1): the lines are parted into
// runs of about equal numbers of corners, one run per thread, each painted by
// paint(painter, from, to) on a transparent image of the same size, and the runs are laid over
// image in their order. For lines of opaque colours painted aliased (each painted pixel
// replaces the one below it) the image equals the one a single painter makes; a strip of rows
// would pass along every corner of a long line for its own few pixels.
void PaintTrailingLines(QImage& image, const std::vector<ContourShape>& picture, size_t first,
                        const std::function<void(QPainter& painter, size_t from, size_t to)>& paint);

// The shapes that may reach each of `height` device rows, for a picture whose frame rows map
// onto the device through frameToDevice (scaling and moving only; otherwise empty): the work
// of painting each row, for PaintImageInStrips.
std::vector<int64_t> ContourRowCosts(const std::vector<std::array<int32_t, 4>>& shapeBounds, const QTransform& frameToDevice,
                                     int height);

// Paints an image (transparent, device pixel ratio 1) in horizontal strips of whole pixel rows on
// several threads: paint(painter, from, to) paints rows from .. to - 1 on a painter of an image of
// the same size, clipped to those rows and with an identity transform, and the strips are
// composed into image. For aliased painting whose pixels do not depend on the clip beyond
// selecting them, the image equals the one a single painter makes. Strips of at least minRows
// rows; with room for fewer than two, paint(painter over image, 0, height) on this thread.
// rowCosts, when it holds one entry per row, is the work of each row: the strips are then cut
// to about equal work instead (of one row at least), so that the threads finish together
// where the work crowds into some rows.
void PaintImageInStrips(QImage& image, const std::function<void(QPainter& painter, int from, int to)>& paint,
                        int minRows = 8, const std::vector<int64_t>& rowCosts = {});
// The strips the call above cuts image into: the first row of each, then the image's height
// ({0, height}: painted by one painter).
std::vector<int> ImageStripCuts(const QImage& image, int minRows, const std::vector<int64_t>& rowCosts);
// Paints in the strips given by cuts (from ImageStripCuts of image).
void PaintImageInStrips(QImage& image, const std::function<void(QPainter& painter, int from, int to)>& paint,
                        const std::vector<int>& cuts);
// For each strip of cuts, the shapes (by their place in the picture, in its order) that may
// reach it, for a picture whose frame rows map onto the device through frameToDevice (scaling
// and moving only; otherwise none): each strip then reads only its own shapes.
std::vector<std::vector<uint32_t>> ContourStripShapes(const std::vector<std::array<int32_t, 4>>& shapeBounds,
                                                      const QTransform& frameToDevice, const std::vector<int>& cuts);

}  // namespace quor
