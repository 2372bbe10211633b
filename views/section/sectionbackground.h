// Pictures shown behind a model section: loading a picture file of any kind the section accepts,
// and pushing a picture down column by column by the relief of the line ("Insert topography").
// Plain functions on images, so that they are tested without a chart.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "core/numerics/arrays.h"

namespace quor {

// The file filter of "Add background".
QString BackgroundPictureFilter();

// The largest side, in pixels, a drawing (".svg") is rendered with.
constexpr int kLargestRenderedSide = 4096;

// A picture file as an image: a name containing ".sgy" is read as SEG-Y traces; ".svg" is
// rendered at svgSize (bounded to kLargestRenderedSide, at least one pixel); an enhanced metafile
// (".emf") is refused; anything else is read by Qt's image readers (bitmaps, PNG, JPEG).
// A null image with a message in error when the file cannot be shown.
QImage LoadBackgroundPicture(const QString& fileName, QSize svgSize, QString& error);

// The relief of a line: |largest - smallest| of its valid elevations; 0 without any.
double LineRelief(const arofdoubleM& elevations);

// The picture placed over [left, right] x [top, bottom - relief] (bottom already lowered by the
// relief of the stations), each pixel column pushed down by the elevation of the line under it
// (piecewise linear between the stations' positions) expressed in the picture's pixels; the
// rows above a column's start are white, pixels pushed below the new bottom are dropped. The new
// picture is taller by the relief in the picture's pixels. A picture whose height in section
// units is 0, or that would grow beyond what an image can hold, is returned unchanged.
QImage InsertTopographyImage(const QImage& picture, double bottom, double top, double right, double left,
                             const arofdoubleM& positions, const arofdoubleM& elevations);

}  // namespace quor
