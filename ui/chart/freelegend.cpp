/*
 * Moves the chart legend out of its layout into a freely placed rectangle. A legend without a
 * layout counts as free, and PlaceFreeLegend acts only on such a legend.
 */
#include "ui/chart/freelegend.h"

#include <algorithm>

#include "ui/chart/chart.h"

namespace quor {

void FreeChartLegend(Chart& chart) {
    ChartLegend* legend = chart.chartLegend();
    if (!legend) return;
    QCPLayout* layout = legend->layout();
    if (!layout) return;
    layout->take(legend);
    // Removes the emptied layout cell so the plot widens into it.
    layout->simplify();
    // Drawn over everything of the plot, on the legend layer as before.
    legend->setLayer(QStringLiteral("legend"));
}

bool ChartLegendFree(const Chart& chart) { return chart.chartLegend() && !chart.chartLegend()->layout(); }

void PlaceFreeLegend(Chart& chart, QPoint topLeft) {
    ChartLegend* legend = chart.chartLegend();
    if (!legend) return;
    if (legend->layout()) return;
    const QRect plot = chart.plotRect();
    // For example, a chart width of 800, a left of 760 and a hinted width of 120 give a width of
    // 40.
    const int width = std::max(0, std::min(legend->minimumOuterSizeHint().width(), chart.width() - topLeft.x()));
    int bottom = plot.top() + plot.height();
    if (bottom <= topLeft.y()) bottom = chart.height();
    legend->setOuterRect(QRect(topLeft.x(), topLeft.y(), width, std::max(0, bottom - topLeft.y())));
}

}  // namespace quor
