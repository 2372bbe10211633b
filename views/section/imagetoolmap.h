// The pixel map of a section image shown by a chart's image tool: a point's axis values to
// pixels of the tool's picture window (the part of its rectangle over the plot area), through
// the chart's own axis conversion (logarithmic and inverted axes included), in screen
// orientation.
#pragma once

#include <QSize>

#include "ui/chart/charttools.h"
#include "views/section/smoothimage.h"

namespace quor {

SmoothSectionImage::PixelMap ImageToolPixelMap(const ImageTool& tool);
// Size in pixels of the tool's picture window: the rectangle's rounded size where all of it is
// over the plot area, never more than the plot area.
QSize ImageToolPixelSize(const ImageTool& tool);

}  // namespace quor
