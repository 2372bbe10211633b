// A picture drawn under the series in a band of fixed pixel rows: horizontally it spans the X
// extremes of a carrier series on that series' horizontal axis (the part inside the plot),
// vertically the rows fixedTop to fixedBottom (or the carrier's Y extremes without fixed
// rows). White parts of the picture are transparent. The picture is meant to be made at the
// band's exact pixel size; the tool tells its owner when the band changes size.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <functional>

#include "ui/chart/charttools.h"

namespace quor {

class StripImageTool : public ChartTool {
public:
    QImage picture;
    ChartSeries* series = nullptr;  // the carrier
    bool whiteTransparent = true;
    bool fixedRows = false;
    int fixedTop = 0;     // first row of the band
    int fixedBottom = 0;  // the row below the band
    // Raised when the tool draws into a band whose size differs from that of its last drawing
    // (or from the size recorded by noteSize).
    std::function<void(StripImageTool*)> onSizeChanged;

    // The band in chart pixels on the last layout: whole pixels, left < right; empty when the
    // carrier has no points or the span lies outside the plot.
    QRect band() const;
    // Records the size a picture was just made for, so that drawing it reports no change.
    void noteSize(const QSize& size) { lastSize_ = size; }

    void draw(QPainter& painter) override;
    bool drawsBehindSeries() const override { return true; }

private:
    QSize lastSize_{-1, -1};
    QImage shown_;  // the picture with white made transparent
    qint64 shownKey_ = 0;
};

}  // namespace quor
