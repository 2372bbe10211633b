// A legend that stands at a pixel position over the chart instead of in a column beside the
// plot: the plot keeps its full width, and the owning view places the legend after every
// layout (usually just right of the plotting area, in the chart's right margin).
#pragma once

#include <QPoint>

namespace quor {

class Chart;

// Takes the legend out of the chart's layout (nothing when it is already free).
void FreeChartLegend(Chart& chart);
// Whether the legend stands outside the layout.
bool ChartLegendFree(const Chart& chart);
// Places a free legend with its top-left corner at `topLeft` (chart pixels): as wide as its
// entries need (clipped at the chart's right edge) and reaching down to the bottom of the
// plotting area, or to the chart's bottom when it starts below that. Nothing for a legend in
// the layout: a view frees it (again, after the legend editor placed it) before laying out.
void PlaceFreeLegend(Chart& chart, QPoint topLeft);

}  // namespace quor
