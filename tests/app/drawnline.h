// "Line settings" on the day's survey, as the guide tells it: a new line drawn along line 1 and
// its stations taken with "Select".
#pragma once

#include <QTest>

#include <tuple>
#include <utility>

#include "views/survey/stationplan.h"

namespace quor::test {

// Stations of the plan on the line being drawn.
inline int StationsOnTheDrawnLine(TFormsurv& lines) {
    int n = 0;
    for (const p3& s : lines.plan().stations) n += s.onLine ? 1 : 0;
    return n;
}

// "New line", a left click before line 1's first station and a right click after its last,
// then "Select": the stations on the drawn line before and after "Select".
inline std::pair<int, int> DrawAlongTheFirstLineAndSelect(TFormsurv& lines) {
    QTest::mouseClick(lines.SpeedButton1, Qt::LeftButton);  // "New line"
    QTest::mouseClick(lines.Chart1, Qt::LeftButton, {}, lines.PlanToPixel(-10, 2).toPoint());
    QTest::mouseClick(lines.Chart1, Qt::RightButton, {}, lines.PlanToPixel(285, 2).toPoint());
    const int drawn = StationsOnTheDrawnLine(lines);
    QTest::mouseClick(lines.SpeedButton3, Qt::LeftButton);  // "Select"
    return {drawn, StationsOnTheDrawnLine(lines)};
}

}  // namespace quor::test
