/*
 * On each mouse move, finds the series point under the cursor, asks onGetText for its text, and
 * shows, moves or hides the tool tip only when that text differs from the last one.
 */
#include "ui/chart/markstip.h"

#include <QMouseEvent>
#include <QToolTip>

#include "ui/chart/chart.h"

namespace quor {

void MarksTipTool::mouseMove(QMouseEvent* event) {
    if (!chart_) return;
    series = nullptr;
    index = -1;
    const ChartHit hit = chart_->hitTest(event->position());
    if (hit.kind == ChartHit::Series && hit.series && hit.pointIndex >= 0) {
        series = hit.series;
        index = hit.pointIndex;
    }
    const QString t = series && onGetText ? onGetText(series, index) : QString();
    // With an unchanged text the tip stays where it is, even if the point under the mouse changed.
    if (t == text) return;
    text = t;
    if (text.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(event->globalPosition().toPoint(), text, chart_);
}

}  // namespace quor
