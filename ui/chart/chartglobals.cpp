/*
 * Defines the chart layer's three global flags, all starting false, and the single setup-dialog
 * holder.
 */
#include "ui/chart/chartglobals.h"

namespace quor {

bool chartRussianTexts = false;
bool noLoadViewOptions = false;
bool noLoadChartLooks = false;

ChartSetupDialog& chartSetupDialog() {
    static ChartSetupDialog dialog;
    return dialog;
}

}  // namespace quor
