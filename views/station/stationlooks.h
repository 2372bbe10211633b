// Looks of the station views' charts in the settings file, by look name: the chart layer's
// own persistence (axes under name + "_axes", one series under name + "_serie").
#pragma once

#include <string>

namespace quor {

class Chart;
class ChartSeries;

// Loading makes the four axes automatic, also when nothing was saved under the name.
void LoadChartAxes(Chart& chart, const std::string& name);
void SaveChartAxes(Chart& chart, const std::string& name);
// A missing or unreadable look leaves the series as it is.
void LoadSeriesLookNamed(ChartSeries& series, const std::string& name);
void SaveSeriesLookNamed(ChartSeries& series, const std::string& name);

}  // namespace quor
