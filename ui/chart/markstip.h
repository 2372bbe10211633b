// The marks tip: a tool tip with a text for the series point under the mouse.
#pragma once

#include <QString>

#include <functional>

#include "ui/chart/charttools.h"

namespace quor {

class MarksTipTool : public ChartTool {
public:
    // The text of the point (series, index); an empty text shows no tip.
    std::function<QString(ChartSeries* series, int index)> onGetText;
    // The point found at the last mouse move (none: nullptr, -1).
    ChartSeries* series = nullptr;
    int index = -1;
    QString text;  // the text last shown
    void mouseMove(QMouseEvent* event) override;
};

}  // namespace quor
