// The chart's own modal editors run through one function, so that a test can work a dialog
// (set its controls, press its buttons) instead of having it block.
#pragma once

#include <functional>

class QDialog;

namespace quor {

// Runs a modal dialog and returns its result (QDialog::Accepted / Rejected).
int RunChartDialog(QDialog& dialog);
// Replaces the runner (nullptr: the program's dialog seam again, see app/modal.h).
void SetChartDialogRunner(std::function<int(QDialog&)> runner);

// The editors of the chart popups.
class Chart;
class ChartAxis;
class ChartSeries;
// "Graphic editor": the series' own look fields; false when not opened or cancelled.
bool ShowSeriesEditor(ChartSeries* series);
// The same editor for any series, also one marked noEditor (the group dialogs use it).
bool RunSeriesEditor(ChartSeries* series);
// "Left axis edit" ...: only for an axis of that chart; false when not opened or cancelled.
bool ShowAxisEditor(Chart* chart, ChartAxis* axis);
// "Legend options".
bool ShowLegendEditor(Chart* chart);

}  // namespace quor
