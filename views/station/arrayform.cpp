/*
 * Draws, in a tool window, a schematic of the electrode arrangement for each spacing on a chart of
 * two line series: Series1 for the current electrodes and Series2 for the potential electrodes.
 * setupSeries makes a point coloured none end the drawn segment, so the four points added per
 * bracket draw it apart from its neighbours. DrawElectrodeArray reads the profile's frequencies
 * and the geometry arrays and geometryPrepared state, and lets the value f[1] choose among four
 * layouts. After the points are added, the bottom axis is made logarithmic only when every x value
 * is positive.
 */
#include "views/station/arrayform.h"

#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

#include "ui/chart/chart.h"
#include "core/project/forwardstate.h"
#include "views/station/chartsetup.h"

namespace quor {

namespace {

constexpr ChartColor Red = 0x0000FF;
constexpr ChartColor Blue = 0xFF0000;

void setupSeries(ChartSeries* s, ChartColor color) {
    SeriesLook& l = s->seriesLook();
    l.seriesColor = color;
    l.linePen = lookPen(color);
    l.pointer.visible = true;
    l.pointer.style = psCircle;
    l.pointer.horizSize = l.pointer.vertSize = 2;
    l.pointer.pen = lookPen(color);
    l.pointer.brush.color = color;
    l.pointer.brush.style = bsSolid;
    l.marks.visible = true;
    l.marks.style = smsLabel;
    l.marks.transparent = true;
    l.marks.frame.visible = false;
    l.marks.arrowLength = 0;
    setLookFont(l.marks.font, ChartColorBlack, DefaultFontSize, DefaultFontName);
    // Points stay in the order they are added; a point coloured "none" ends a bracket.
    s->noneEndsSegment = true;
    s->showInLegend = false;
}

// Also used from DrawElectrodeArray to switch the bottom axis between log and linear, which
// re-applies every setting here. The labels span 3 to 97 of the axis; a log axis gets 8 minor
// ticks.
void setupAxis(ChartAxis* a, bool logarithmic) {
    AxisLook& l = a->axisLook();
    l.automatic = l.automaticMinimum = l.automaticMaximum = true;
    l.grid.visible = false;
    l.minorGrid.visible = false;
    l.labels = true;
    l.labelStyle = talValue;
    l.startPosition = 3;
    l.endPosition = 97;
    l.autoLogFormat = true;
    a->setLogarithmic(logarithmic);
    if (logarithmic) l.minorTickCount = 8;
}

}  // namespace

// A tool window: a window manager keeps it in front of the window it belongs to (a plain window
// learns no such owner), also of a window of ours on top it is shown over.
Tarform::Tarform(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("arform"));
    setWindowTitle(QStringLiteral("Array"));
    resize(560, 420);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Chart1 = new Chart(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    layout->addWidget(Chart1);
    Chart1->backColor = Qt::white;
    Chart1->title()->lines = QStringList{QStringLiteral("Electrodes array")};
    Chart1->title()->visible = true;
    Chart1->chartLegend()->visible = false;
    Chart1->setChartMargins(10, 4, 4, 10);
    Chart1->zoomEnabled = true;
    // The bottom axis starts logarithmic and the left linear; DrawElectrodeArray may later switch
    // the bottom one.
    setupAxis(Chart1->bottomAxis(), true);
    setupAxis(Chart1->leftAxis(), false);
    Series1 = Chart1->addSeries(ChartSeriesType::Line);
    Series1->setObjectName(QStringLiteral("Series1"));
    setupSeries(Series1, Red);
    Series2 = Chart1->addSeries(ChartSeriesType::Line);
    Series2->setObjectName(QStringLiteral("Series2"));
    setupSeries(Series2, Blue);
    FormCreate();
}

void Tarform::FormCreate() {
    // Our series keep their points in the order they were added: nothing to switch off.
}

void Tarform::DrawElectrodeArray() { DrawElectrodeArray(project.profile); }

void Tarform::DrawElectrodeArray(const ProfileData& profile) {
    Series1->clear();
    Series2->clear();
    const arofdoubleM& f = profile.frequencies;
    // Spacings with a prepared geometry only: a failed or missing preparation draws nothing.
    size_t n = geometryPrepared && f.size() >= 2 ? profile.sp.size() : 0;
    for (const arofdoubleM* a : {&geomAx, &geomAy, &geomBx, &geomBy, &geomMx, &geomMy, &geomNx, &geomNy})
        n = std::min(n, a->size());
    // c selects the layout. s moves code 0's potential brackets down by s; it is 0 when the third
    // frequency is absent.
    const double c = n > 0 ? f[1] : -1;
    const double s = f.size() >= 3 && f[2] != 0 ? f[2] : 0.0;
    for (size_t i = 0; i < n; ++i) {
        const QString L = QString::number(i + 1);
        // Spacing i's brackets reach height i + 1, which is also the label of its two corner
        // points.
        const double k = static_cast<double>(i) + 1;
        const double Ax = geomAx[i], Ay = geomAy[i], Bx = geomBx[i], By = geomBy[i];
        const double Mx = geomMx[i], My = geomMy[i], Nx = geomNx[i], Ny = geomNy[i];
        // Each bracket is drawn as base, labelled corner, labelled corner, then base coloured none
        // to end it. Example: Mx 10, Nx 20 give t 15 and h 5, so the current bracket spans -20..20
        // and the potential bracket spans -5..5.
        if (c == 0) {
            const double t = (Mx + Nx) / 2, h = std::fabs(Mx - Nx) / 2;
            Series1->addXY(-t - h, 0, Red);
            Series1->addXY(-t - h, k, Red, L);
            Series1->addXY(t + h, k, Red, L);
            Series1->addXY(t + h, 0, ChartColorNone);
            Series2->addXY(-h, -s, Blue);
            Series2->addXY(-h, -s - k, Blue, L);
            Series2->addXY(h, -s - k, Blue, L);
            Series2->addXY(h, -s, ChartColorNone);
        } else if (c == 1) {
            // Example: A 0, B 10, M 30, N 40 give midpoints 5 and 35, so d 15, a 5 and m 5. The
            // current bracket spans -20..-10 and the potential bracket spans 10..20.
            const double d = std::fabs((Mx + Nx) / 2 - (Ax + Bx) / 2) / 2;
            const double a = std::fabs(Ax - Bx) / 2, m = std::fabs(Mx - Nx) / 2;
            Series1->addXY(-d - a, 0, Red);
            Series1->addXY(-d - a, k, Red, L);
            Series1->addXY(a - d, k, Red, L);
            Series1->addXY(a - d, 0, ChartColorNone);
            Series2->addXY(d - m, 0, Blue);
            Series2->addXY(d - m, -k, Blue, L);
            Series2->addXY(m + d, -k, Blue, L);
            Series2->addXY(m + d, 0, ChartColorNone);
        } else if (c == 2) {
            // Only two labelled points at -p and +p; both are coloured none, so no line joins
            // them.
            const double p = std::fabs(Mx - Ax) / 2;
            Series1->addXY(-p, 0, ChartColorNone, L);
            Series2->addXY(p, 0, ChartColorNone, L);
        } else if (c > 2) {
            // Here real electrode coordinates are used. Below geomKind 4, only point A is added,
            // coloured none; otherwise A joins B in a bracket when Bx is present. M joins N in a
            // downward bracket when Nx is present.
            if (geomKind < 4) {
                Series1->addXY(Ax, Ay, ChartColorNone);
            } else {
                Series1->addXY(Ax, Ay, Red);
                if (!IsMissing(Bx)) {
                    Series1->addXY(Ax, Ay + k, Red, L);
                    Series1->addXY(Bx, By + k, Red, L);
                    Series1->addXY(Bx, By, ChartColorNone);
                }
            }
            Series2->addXY(Mx, My, Blue);
            if (!IsMissing(Nx)) {
                Series2->addXY(Mx, My - k, Blue, L);
                Series2->addXY(Nx, Ny - k, Blue, L);
                Series2->addXY(Nx, Ny, ChartColorNone);
            }
        }
    }
    // A logarithmic axis cannot show points at or left of 0 (the brackets of codes 0 to 2 are
    // centred on 0): the axis is linear then.
    bool positive = true;
    // With no points at all, positive stays true and the axis ends up logarithmic. The axis is
    // re-set only when its mode differs, because setupAxis resets its whole look.
    for (ChartSeries* series : {Series1, Series2})
        for (int i = 0; i < series->count(); ++i) positive &= series->xValue(i) > 0;
    ChartAxis* bottom = Chart1->bottomAxis();
    if (bottom->logarithmic() != positive) setupAxis(bottom, positive);
    // QCustomPlot's queued replot defers the redraw to the event loop.
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

}  // namespace quor
