// Axis and series looks of a chart kept in the settings file under a name the owning view
// chooses (Chart::SaveAxes / LoadAxes, SaveAllSeries / LoadAllSeries, SaveSeries / LoadSeries).
#pragma once

#include <string>

#include "ui/chart/chartglobals.h"

namespace quor {

// noLoadChartLooks (app/chart/chartglobals.h): while set, the chart look loads do nothing.

// Section names of a look name.
inline std::string AxesSection(const std::string& name) { return name + "_axes"; }
inline std::string AllSeriesSection(const std::string& name) { return name + "_series"; }
inline std::string SeriesSection(const std::string& name) { return name + "_serie"; }

}  // namespace quor
