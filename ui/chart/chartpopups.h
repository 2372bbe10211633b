// The popup menus of a chart: Shift+right on the legend, on an axis or on a series, built at
// each press; the axis hint; the chart's language flag.
#pragma once

#include <QString>

#include "ui/chart/chartglobals.h"

class QMenu;
class QWidget;

namespace quor {

class Chart;
class ChartSeries;

// The popups speak Russian while chartRussianTexts (app/chart/chartglobals.h) is set.
// Set by the polygon chart of the geological editor while it handles a press in its editing
// mode; no series popup opens meanwhile.
extern bool polygonEditActive;

QString AxisHintText();

// The three popups, built for a chart (items in order, checks set, each item's command wired
// to the chart). The caller owns the menu.
QMenu* BuildLegendMenu(Chart& chart);
QMenu* BuildAxisMenu(Chart& chart);
QMenu* BuildSeriesMenu(Chart& chart);

// "Save" of a series: the chosen name with the extension ".txt" (any other replaced).
QString SeriesTextFileName(const QString& chosen);
// "X" tab "Y", then per point the displayed x and y values in the 23-character form,
// tab-separated, lines ending CR LF; written atomically. False when it cannot be written.
bool SaveSeriesText(const ChartSeries& series, const QString& fileName);

}  // namespace quor
