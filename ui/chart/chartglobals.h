// Program-wide switches of the chart layer: the language of the chart's own texts (popup menus,
// editors) and the two flags that make new views start with their built-in looks and options
// instead of those kept in the settings file (the "Default" window layout).
#pragma once

#include <functional>

namespace quor {

class Chart;

// The chart's own texts are Russian (set at start-up from the interface language).
extern bool chartRussianTexts;
// While set, new views do not load their options / chart looks from the settings file.
extern bool noLoadViewOptions;
extern bool noLoadChartLooks;

// The plot settings dialog behind a view's own "Setup" command: a fresh dialog bound to the
// chart, shown modally and released. The main window sets it; while unset "Setup" does nothing.
using ChartSetupDialog = std::function<void(Chart& chart)>;
ChartSetupDialog& chartSetupDialog();

}  // namespace quor
