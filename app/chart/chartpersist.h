// Axis and series looks of a chart kept in the settings file under a name the owning view
// chooses (Chart::SaveAxes / LoadAxes, SaveAllSeries / LoadAllSeries, SaveSeries / LoadSeries).
#pragma once

#include <string>

namespace quor {

// While set, the chart look loads do nothing (the main window's "Default" layout rebuild).
extern bool noLoadChartLooks;

// Section names of a look name.
inline std::string AxesSection(const std::string& name) { return name + "_axes"; }
inline std::string AllSeriesSection(const std::string& name) { return name + "_series"; }
inline std::string SeriesSection(const std::string& name) { return name + "_serie"; }

}  // namespace quor
