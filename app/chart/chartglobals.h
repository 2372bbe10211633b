// Program-wide switches of the chart layer: the language of the chart's own texts (popup menus,
// editors) and the two flags that make new views start with their built-in looks and options
// instead of those kept in the settings file (the "Default" window layout).
#pragma once

namespace quor {

// The chart's own texts are Russian (set at start-up from the interface language).
extern bool chartRussianTexts;
// While set, new views do not load their options / chart looks from the settings file.
extern bool noLoadViewOptions;
extern bool noLoadChartLooks;

}  // namespace quor
