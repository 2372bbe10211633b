// The borehole strip of the model chart: the borehole that belongs to the shown station, drawn
// 20 pixels high along the bottom of the plot over the chart's depth axis - a column as
// coloured and patterned layers, a log curve as a line - so that the model's boundaries can be
// compared with the drilled ones. The picture is made at the strip's pixel size outside the
// paint event and kept until another borehole applies, the chart or the strip changes size, or
// the depth axis changes scale.
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/chart/fillpatterns.h"
#include "ui/chart/striptool.h"
#include "core/geology/boreholesection.h"
#include "core/numerics/arrays.h"
#include "views/station/modelchart.h"

namespace quor {

namespace {

QColor stripColor(int32_t c) {
    const uint32_t v = static_cast<uint32_t>(std::max(0, c));
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

// The fields the strip draws from differ between the copy and the list's borehole.
bool stripFieldsDiffer(const carotagedata& copy, const carotagedata& source) {
    return copy.kind != source.kind || copy.x != source.x || copy.title != source.title || copy.curve != source.curve ||
           copy.normCurve != source.normCurve || copy.colors != source.colors || copy.patterns != source.patterns ||
           copy.color != source.color;
}

}  // namespace

void CopyBoreholeRecord(carotagedata& target, const carotagedata& source) {
    target.fileName = source.fileName;
    target.kind = source.kind;
    target.x = source.x;
    target.title = source.title;
    target.curve = source.curve;
    target.thicknesses = source.thicknesses;
    target.depths = source.depths;
    target.color = source.color;
    target.topOffset = source.topOffset;
    target.colors = source.colors;
    target.patterns = source.patterns;
    target.normCurve = source.normCurve;
    target.captions = source.captions;
}

void TModelChart::CreateBoreholeStrip() {
    if (!stripCarrier) {
        stripCarrier = addSeries(ChartSeriesType::Line, bottomAxis(), leftAxis());
        SeriesLook& l = stripCarrier->seriesLook();
        l.pointer.visible = false;
        l.marks.visible = false;
        stripCarrier->setTitle(QStringLiteral("Borehole"));
        stripCarrier->showInLegend = false;
        stripCarrier->noEditor = true;
        stripCarrier->ignoreMouse = true;
        stripCarrier->excludeFromXAuto = true;
        stripCarrier->excludeFromYAuto = true;
        stripCarrier->setActive(false);
    }
    if (!stripTool) {
        stripTool = new StripImageTool;
        stripTool->series = stripCarrier;
        addTool(stripTool);
    }
    stripTool->whiteTransparent = true;
    stripTool->active = false;  // shown once a borehole applies
    stripTool->onSizeChanged = [this](StripImageTool*) { InvalidateBoreholeStrip(); };
    stripBoreholeIndex = -1;
    stripBorehole.kind = -1;
    stripBorehole.imageTool = stripTool;
    stripBorehole.series = stripCarrier;
}

void TModelChart::InvalidateBoreholeStrip() { stripBoreholeIndex = -1; }

void TModelChart::UpdateBoreholeStrip() {
    if (!hasProfile || !stripTool) return;
    const QSize size = viewport().size();
    if (size != lastSize) stripBoreholeIndex = -1;
    lastSize = size;
    // The band follows the plot's bottom in every drawing (a title or a legend may move it).
    const QRect plot = plotRect();
    stripTool->fixedRows = true;
    stripTool->fixedBottom = plot.top() + plot.height();
    stripTool->fixedTop = stripTool->fixedBottom - StripHeight;
    // A band of another size than the picture (the axis range or the plot changed) is painted
    // again in this same drawing rather than shown stretched until the next one.
    if (stripTool->active && stripBoreholeIndex >= 0 && stripTool->band().size() != stripTool->picture.size())
        stripBoreholeIndex = -1;
    if (FindStationBorehole()) PaintBoreholeStrip();
}

void TModelChart::BottomAxisScaleChanged() {
    if (!hasProfile) return;
    // Painted again at the next drawing, which lays the axis out with its new scale; a strip
    // hidden now is painted again when it shows.
    InvalidateBoreholeStrip();
    replot(rpQueuedReplot);
}

bool TModelChart::FindStationBorehole() {
    if (!state_ || !stripTool) return false;
    const ProfileData& prof = state_->profile;
    const auto& stations = prof.lineStations;
    int found = -1;
    for (size_t b = 0; b < boreholes.size() && found < 0; ++b) {
        const carotagedata& bh = boreholes[b];
        if (bh.kind != 0 && bh.kind != 2) continue;
        if (bh.lineIndex != -1 && bh.lineIndex != prof.currentLine) continue;
        // The nearest station of the line; the first of equally near ones.
        double best = 1e10;
        int nearest = -1;
        for (size_t s = 0; s < stations.size(); ++s) {
            const double d = std::fabs(stations[s].linePos - bh.x);
            if (d < best) best = d, nearest = static_cast<int>(s);
        }
        if (best >= 1e9) continue;
        if (nearest == station) found = static_cast<int>(b);
    }
    if (found < 0) {
        stripTool->active = false;
        return false;
    }
    stripTool->active = true;
    // The same borehole keeps its picture, unless it was edited or replaced in the list.
    if (found == stripBoreholeIndex && !stripFieldsDiffer(stripBorehole, boreholes[found])) return false;
    CopyBoreholeRecord(stripBorehole, boreholes[found]);
    stripBoreholeIndex = found;
    return true;
}

void TModelChart::PaintBoreholeStrip() {
    if (!stripTool || !stripTool->active) return;
    const int kind = stripBorehole.kind;
    const arofcomplexM& curve = stripBorehole.curve;
    const int n = static_cast<int>(curve.size());
    stripCarrier->clear();
    stripCarrier->excludeFromXAuto = stripCarrier->excludeFromYAuto = true;
    if ((kind != 0 && kind != 2) || n == 0) {
        // Nothing to show: no picture, so the strip stays empty.
        stripTool->picture = QImage();
        stripTool->noteSize(QSize());
        return;
    }
    const QRect plot = plotRect();
    stripTool->fixedRows = true;
    stripTool->fixedBottom = plot.top() + plot.height();
    stripTool->fixedTop = stripTool->fixedBottom - StripHeight;

    // The strip runs from the first depth (at least 0.01, for a logarithmic axis) to the last;
    // a column from depth 0 is moved down by that 0.01 so that its first pixel shows depth 0.
    // Only known depths place the strip: a file's missing depth is no place to run to.
    double first = 0.0, b = 0.0;
    if (!BoreholeKnownSpan(stripBorehole, first, b)) {
        stripTool->picture = QImage();
        stripTool->noteSize(QSize());
        return;
    }
    const double a = std::max(first, 0.01);
    const double shift = a - std::max(first, 0.0);
    stripCarrier->addXY(a, 0);
    stripCarrier->addXY(b, 0);

    const QRect band = stripTool->band();
    stripTool->noteSize(band.size());
    if (band.isEmpty()) {
        stripTool->picture = QImage();
        return;
    }
    QImage picture(band.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    ++stripPaintCount;
    const int w = picture.width(), h = picture.height();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, false);
    ChartAxis* axis = bottomAxis();

    if (kind == 2) {
        int previous = -1;
        auto blackLine = [&](int px) {
            p.setPen(Qt::black);
            p.drawLine(px, 0, px, h - 1);
        };
        for (int px = 0; px < w; ++px) {
            const double d = axis->pixelToValue(px + 0.5 + band.left()) - shift;
            if (!std::isfinite(d)) continue;
            // A layer with an unknown end is not drawn.
            const int i = BoreholeIntervalAt(stripBorehole, d);
            if (i < 0) continue;
            // The layer's colour and pattern: those of the upper point of the interval.
            const int32_t colour = i < static_cast<int>(stripBorehole.colors.size()) ? stripBorehole.colors[i] : 0;
            const int code = i < static_cast<int>(stripBorehole.patterns.size()) ? stripBorehole.patterns[i] : 8;
            if (code == FillPatternLineCode) blackLine(px);
            else FillPatternRect(p, QRectF(px, 0, 1, h), code, stripColor(colour));
            if (code != previous) blackLine(px);
            previous = code;
        }
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, w - 1, h - 1);
        const QString title = QString::fromStdString(stripBorehole.title);
        if (!title.isEmpty()) {
            QFont font(QStringLiteral("Small Fonts"));
            font.setPointSize(7);
            p.setFont(font);
            const QFontMetrics fm(font);
            const QRect text(1, 1, fm.horizontalAdvance(title) + 1, fm.height());
            p.fillRect(text, QColor(255, 255, 0));
            p.setPen(QColor(0, 0, 255));
            p.drawText(text, Qt::AlignLeft | Qt::AlignTop, title);
        }
        p.end();
        stripTool->picture = picture;
        return;
    }

    // Log curve: the normed values as drawn (the measured ones when the curve was not normed),
    // the largest on the top row and the smallest on the bottom row.
    const arofcomplexM& points =
        stripBorehole.normCurve.size() == curve.size() ? stripBorehole.normCurve : stripBorehole.curve;
    double lo = 1e10, hi = -1e10;
    for (const complex& pt : points) {
        const double v = pt.im;
        if (IsMissing(v) || !std::isfinite(v)) continue;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    stripBorehole.valueRange = {lo, hi};
    p.setPen(stripColor(stripBorehole.color));
    const double rows = h - 1;
    QPoint last;
    bool started = false;
    for (const complex& pt : points) {
        const double v = pt.im;
        const double px = axis->valueToPixel(pt.re);
        if (IsMissing(v) || !std::isfinite(v) || IsMissing(pt.re) || !std::isfinite(px)) continue;
        const double y = hi > lo ? rows - rows * (v - lo) / (hi - lo) : rows / 2;
        // The picture column that holds the position (the last depth's falls on the right edge).
        int x = RoundToInt(std::floor(px - band.left()));
        if (x == w) x = w - 1;
        const QPoint q(x, RoundToInt(y));
        if (started) p.drawLine(last, q);
        else p.drawPoint(q);
        last = q;
        started = true;
    }
    p.end();
    stripTool->picture = picture;
}

}  // namespace quor
