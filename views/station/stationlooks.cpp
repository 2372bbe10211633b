/*
 * Passes a look name through to the chart's own axis and series persistence; the series functions
 * do nothing for a series that belongs to no chart.
 */
#include "views/station/stationlooks.h"

#include "ui/chart/chart.h"

namespace quor {

void LoadChartAxes(Chart& chart, const std::string& name) { chart.LoadAxes(name); }

void SaveChartAxes(Chart& chart, const std::string& name) { chart.SaveAxes(name); }

void LoadSeriesLookNamed(ChartSeries& series, const std::string& name) {
    if (series.chart()) series.chart()->LoadSeries(name, &series);
}

void SaveSeriesLookNamed(ChartSeries& series, const std::string& name) {
    if (series.chart()) series.chart()->SaveSeries(name, &series);
}

}  // namespace quor
