/*
 * Defines the three program-wide chart switches, all starting off.
 */
#include "app/chart/chartglobals.h"

namespace quor {

bool chartRussianTexts = false;
bool noLoadViewOptions = false;
bool noLoadChartLooks = false;

}  // namespace quor
