// Axis and series looks of the station views in the settings file: the axes under
// name + "_axes" (keys "left", "right", "top", "bottom"), one series under name + "_serie"
// (key "ser_" + the series type name), as look texts.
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
