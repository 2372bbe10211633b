/*
 * Builds the map from a section point's axis values to pixels inside the image tool's picture
 * window, and gives that window's size.
 */
#include "views/section/imagetoolmap.h"

#include <cmath>

#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"

namespace quor {

SmoothSectionImage::PixelMap ImageToolPixelMap(const ImageTool& tool) {
    const QPointF origin = tool.pictureWindow().origin;
    const ChartAxis* h = tool.series ? tool.series->horizAxis() : nullptr;
    const ChartAxis* v = tool.series ? tool.series->vertAxis() : nullptr;
    // The window origin is fixed when the map is made, but the axes are read at each call; a
    // series without both axes maps every point to NaN.
    return [origin, h, v](double x, double y) {
        if (!h || !v) return QPointF(NAN, NAN);
        return QPointF(h->valueToPixel(x) - origin.x(), v->valueToPixel(y) - origin.y());
    };
}

QSize ImageToolPixelSize(const ImageTool& tool) { return tool.pictureWindow().size; }

}  // namespace quor
