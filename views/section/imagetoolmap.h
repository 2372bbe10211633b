// The pixel map of a section image shown by a chart's image tool: a point's axis values to
// pixels relative to the top-left corner of the tool's rectangle as it is drawn, through the
// chart's own axis conversion (logarithmic and inverted axes included).
#pragma once

#include <QSize>

#include "ui/chart/charttools.h"
#include "views/section/smoothimage.h"

namespace quor {

SmoothSectionImage::PixelMap ImageToolPixelMap(const ImageTool& tool);
// Size in pixels of the tool's rectangle (|right - left| by |bottom - top|, rounded).
QSize ImageToolPixelSize(const ImageTool& tool);

}  // namespace quor
