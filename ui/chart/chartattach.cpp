// Series owned outside the chart (multi-curve groups): attaching, detaching and releasing.
#include "ui/chart/chart.h"
#include "ui/chart/charttools.h"

namespace quor {

void ChartSeriesRelease::operator()(ChartSeries* s) const {
    if (!s) return;
    if (s->ownedByChart) delete s;
    else s->detachFromChart();
}

void ChartSeries::attachToChart(Chart* chart, ChartAxis* horizAxis, ChartAxis* vertAxis) {
    // Detaching first takes the series' curve off whatever chart held it, so a series never has
    // curves on two charts at once.
    detachFromChart();
    if (!chart) return;
    // An axis that is missing, runs the wrong way or belongs to another chart falls back to the
    // bottom axis (horizontal) or the left axis (vertical).
    if (!horizAxis || !horizAxis->isHorizontal() || horizAxis->chart() != chart) horizAxis = chart->bottomAxis();
    if (!vertAxis || vertAxis->isHorizontal() || vertAxis->chart() != chart) vertAxis = chart->leftAxis();
    chart_ = chart;
    horizAxis_ = horizAxis;
    vertAxis_ = vertAxis;
    curve_ = new SeriesCurve(this, horizAxis->qcpAxis(), vertAxis->qcpAxis());
    curve_->setVisible(active_);
}

void ChartSeries::detachFromChart() {
    if (curve_ && chart_) chart_->removePlottable(curve_);
    curve_ = nullptr;
    chart_ = nullptr;
    horizAxis_ = nullptr;
    vertAxis_ = nullptr;
}

void Chart::attachSeries(ChartSeries* s, ChartAxis* horiz, ChartAxis* vert) {
    if (!s) return;
    // Attaching again to the same chart does nothing, so series_ never lists a series twice.
    if (s->chart() == this) return;
    if (Chart* other = s->chart()) {
        if (s->ownedByChart) return;  // a series of another chart stays there
        other->detachSeries(s);
    }
    // With ownedByChart cleared, the release deleter later only detaches the series instead of
    // deleting it.
    s->ownedByChart = false;
    s->attachToChart(this, horiz, vert);
    series_.emplace_back(s);
}

void Chart::detachSeries(ChartSeries* s) {
    for (auto it = series_.begin(); it != series_.end(); ++it) {
        if (it->get() != s) continue;
        // Links and image tools are cleared so none keeps pointing at a series that has left this
        // chart.
        for (auto& other : series_)
            if (other->linkedSeries == s) other->linkedSeries = nullptr;
        for (auto& tool : tools_)
            if (auto* image = dynamic_cast<ImageTool*>(tool.get()); image && image->series == s) image->series = nullptr;
        if (clickedSeries == s) clickedSeries = nullptr;
        // Releasing before the erase keeps the deleter from deleting an owned series; the series
        // is then detached by hand and left alive for the caller.
        it->release();
        series_.erase(it);
        s->detachFromChart();
        return;
    }
}

}  // namespace quor
