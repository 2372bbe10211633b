#include "views/section/imagetoolmap.h"

#include <cmath>

#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"

namespace quor {

SmoothSectionImage::PixelMap ImageToolPixelMap(const ImageTool& tool) {
    const QRectF r = tool.plotRect().normalized();
    const ChartAxis* h = tool.series ? tool.series->horizAxis() : nullptr;
    const ChartAxis* v = tool.series ? tool.series->vertAxis() : nullptr;
    return [r, h, v](double x, double y) {
        if (!h || !v) return QPointF(NAN, NAN);
        return QPointF(h->valueToPixel(x) - r.left(), v->valueToPixel(y) - r.top());
    };
}

QSize ImageToolPixelSize(const ImageTool& tool) {
    const QRectF r = tool.plotRect().normalized();
    return QSize(static_cast<int>(std::lround(r.width())), static_cast<int>(std::lround(r.height())));
}

}  // namespace quor
