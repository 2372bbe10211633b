/*
 * Places a picture in a band under the series. band maps the carrier series' X and Y extremes
 * through its axes to pixels and clips the horizontal span to the plot. draw recomputes the band
 * on each paint and tells the owner when its size changes. It then stretches a cached ARGB copy of
 * the picture, with white made transparent, over the band.
 */
#include "ui/chart/striptool.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/chart/chart.h"

namespace quor {

QRect StripImageTool::band() const {
    if (!series || !chart_ || series->count() == 0) return {};
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool any = false;
    for (int i = 0; i < series->count(); ++i) {
        const double x = series->xValue(i), y = series->yValue(i);
        // Points with a missing X or Y are skipped; if every point is missing the band is empty.
        if (IsMissing(x) || IsMissing(y)) continue;
        if (!any) x0 = x1 = x, y0 = y1 = y;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        any = true;
    }
    if (!any) return {};
    const double a = series->horizAxis()->valueToPixel(x0), b = series->horizAxis()->valueToPixel(x1);
    if (!std::isfinite(a) || !std::isfinite(b)) return {};
    // Only the part over the plot is drawn: a zoomed axis cannot ask for a huge picture.
    const QRect plot = chart_->plotRect();
    // Clipped to the plot: for example a = -50, b = 300 with plot left 40 and width 200 gives lo
    // 40 and hi 240.
    const double lo = std::max<double>(std::min(a, b), plot.left());
    const double hi = std::min<double>(std::max(a, b), static_cast<double>(plot.left()) + plot.width());
    if (!(hi > lo)) return {};
    const int left = static_cast<int>(std::lround(lo)), right = static_cast<int>(std::lround(hi));
    if (right <= left) return {};
    int top = fixedTop, bottom = fixedBottom;
    if (!fixedRows) {
        // The largest Y goes to t because pixel rows grow downward; min and max below also cover
        // an inverted axis.
        const double t = series->vertAxis()->valueToPixel(y1), u = series->vertAxis()->valueToPixel(y0);
        if (!std::isfinite(t) || !std::isfinite(u)) return {};
        top = static_cast<int>(std::lround(std::min(t, u)));
        bottom = static_cast<int>(std::lround(std::max(t, u)));
    }
    if (bottom <= top) return {};
    return QRect(left, top, right - left, bottom - top);
}

void StripImageTool::draw(QPainter& painter) {
    const QRect r = band();
    // The size is compared before the empty check, so a band that shrinks to empty is reported
    // too.
    if (r.size() != lastSize_) {
        lastSize_ = r.size();
        if (onSizeChanged) onSizeChanged(this);
    }
    if (picture.isNull() || r.isEmpty()) return;
    // The converted copy is rebuilt only when a new picture with a different cacheKey is assigned.
    if (shown_.isNull() || shownKey_ != picture.cacheKey()) {
        shownKey_ = picture.cacheKey();
        shown_ = picture.convertToFormat(QImage::Format_ARGB32);
        if (whiteTransparent)
            for (int y = 0; y < shown_.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(shown_.scanLine(y));
                for (int x = 0; x < shown_.width(); ++x)
                    if ((line[x] & 0x00FFFFFFu) == 0x00FFFFFFu) line[x] = 0;
            }
    }
    painter.drawImage(r, shown_);
}

}  // namespace quor
