/*
 * Shows a modal chart of the current station's equivalent models and recomputes it on demand. The
 * Calculate button passes the combo's parameter index, the threshold text, the "Calc" tick and the
 * inverter to ComputeEquivalentModels, and draws the plot only when that reports a run. drawPlot
 * keeps a copy of the plot whose series records pair index for index with the chart's series. The
 * wheel, over the chart or over the rest of the window, reaches chartWheel, which moves the ticked
 * pattern in those records and the legend's scroll position together. Until a plot is drawn, the
 * wheel changes nothing.
 */
#include "app/equivalencewindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "ui/chart/chart.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"
#include "ui/chart/lookmap.h"
#include "ui/modal.h"
#include "core/project/project.h"
#include "core/settings/settings.h"

namespace quor {

TForm1::TForm1(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Model equalence plot"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(448, 327);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setFixedHeight(29);
    Edit1 = new QLineEdit(QStringLiteral("1"), bar);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(32);
    CheckBox1 = new QCheckBox(QStringLiteral("Calc"), bar);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    SpeedButton1 = new QToolButton(bar);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Calculate"));
    SpeedButton1->setToolTip(QStringLiteral("Calculate"));
    ComboBox1 = new QComboBox(bar);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setFixedWidth(96);
    bar->addWidget(Edit1);
    bar->addWidget(CheckBox1);
    bar->addWidget(SpeedButton1);
    bar->addWidget(ComboBox1);
    layout->addWidget(bar);
    Chart1 = new Chart(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setChartMargins(10, 0, 10, 0);
    Chart1->title()->lines.clear();
    Chart1->zoomEnabled = false;
    Chart1->chartLegend()->checkBoxes = true;
    layout->addWidget(Chart1, 1);
    // The chart's wheel events pass through eventFilter first, and that filter keeps every one of
    // them from the chart.
    Chart1->installEventFilter(this);

    // FormCreate
    ComboBox1->addItem(QString::fromStdString(paramNames[0]));
    ComboBox1->addItem(QString::fromStdString(paramNames[1]));
    // The index, 0 or 1, picks one of the first two paramNames, and it is what SpeedButton1Click
    // hands to the computation.
    ComboBox1->setCurrentIndex(0);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &TForm1::CheckBox1Click);
}

// The family and the plot are new for each click. A failed or declined run leaves the chart
// showing the previous plot.
void TForm1::SpeedButton1Click() {
    EquivalenceFamily family;
    EquivalencePlot plot;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ran = false;
    try {
        ran = ComputeEquivalentModels(ComboBox1->currentIndex(), Edit1->text().toStdString(), CheckBox1->isChecked(),
                                      family, plot, inverter);
    } catch (...) {
        // The wait cursor is popped before the exception goes on, so the override cursor stack
        // stays balanced.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    if (ran)
        drawPlot(plot);
}

// Checking or unchecking the box replaces whatever was typed with the text
// EquivalenceThresholdText gives for the new state.
void TForm1::CheckBox1Click() {
    Edit1->setText(QString::fromStdString(EquivalenceThresholdText(CheckBox1->isChecked())));
}

// Series are added in plot.series order, so chart series i is record i of plot_. This pairing is
// what chartWheel relies on. The legend starts scrolled to the top.
void TForm1::drawPlot(const EquivalencePlot& plot) {
    plot_ = plot;
    Chart1->clearSeries();
    Chart1->title()->lines = QStringList{QString::fromStdString(plot.title)};
    Chart1->chartLegend()->checkBoxes = true;
    Chart1->chartLegend()->scrollPosition = 0;

    ChartAxis* depth = Chart1->bottomAxis();
    depth->axisLook().autoLogFormat = true;
    depth->axisLook().minDecadeOn = true;
    depth->axisLook().minDecade = plot.depthBiLogConstant;
    // Depth is always on a logarithmic axis. The value axis is logarithmic only when plot.valueLog
    // is set.
    depth->setLogarithmic(true);
    depth->setAutomatic(true);
    ChartAxis* value = Chart1->leftAxis();
    value->axisLook().autoLogFormat = plot.valueLog;
    value->setLogarithmic(plot.valueLog);
    value->setAutomatic(true);

    for (const EquivalenceSeries& es : plot.series) {
        ChartSeries* s = Chart1->addSeries(ChartSeriesType::Line, depth, value);
        s->setTitle(QString::fromStdString(es.title));
        s->seriesLook().pointer.visible = false;
        s->seriesLook().pen.width = es.penWidth;
        s->setColor(ChartColorToQColor(es.colour));
        s->showInLegend = es.inLegend;
        for (const complex& pt : es.points)
            s->addXY(pt.re, pt.im);
        s->setActive(es.active);
    }
    Chart1->replot();
}

// The wheel acts only over the legend of a chart with series. Ticks the user may have toggled are
// first copied into the records, then the wheel functions change the active flags and the
// position, and both are written back.
void TForm1::chartWheel(bool up, QPointF pos) {
    if (Chart1->hitTest(pos).kind != ChartHit::Legend || Chart1->seriesCount() == 0)
        return;
    // The plot records mirror the chart's series: take the ticks the user set.
    std::vector<EquivalenceSeries>& series = plot_.series;
    // Without one record per chart series, the index pairing would fail, so the wheel changes
    // nothing.
    if (int(series.size()) != Chart1->seriesCount())
        return;
    for (int i = 0; i < Chart1->seriesCount(); ++i)
        series[size_t(i)].active = Chart1->series(i)->active();
    int position = Chart1->chartLegend()->scrollPosition;
    if (up)
        EquivalenceWheelUp(series, position);
    else
        EquivalenceWheelDown(series, position, Chart1->chartLegend()->visibleEntryCount());
    for (int i = 0; i < Chart1->seriesCount(); ++i)
        Chart1->series(i)->setActive(series[size_t(i)].active);
    Chart1->chartLegend()->scrollPosition = position;
    Chart1->replot();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Chart1 && event->type() == QEvent::Wheel) {
        auto* w = static_cast<QWheelEvent*>(event);
        if (w->angleDelta().y() != 0)
            chartWheel(w->angleDelta().y() > 0, w->position());
        // A wheel event with only a horizontal delta is swallowed as well.
        return true;  // the wheel never zooms here
    }
    return QDialog::eventFilter(watched, event);
}

void TForm1::wheelEvent(QWheelEvent* event) {
    // The window hands the wheel to the chart with the same position.
    const QPointF pos = Chart1->mapFrom(this, event->position());
    if (event->angleDelta().y() != 0)
        chartWheel(event->angleDelta().y() > 0, pos);
    // The wheel is accepted here, so it does not travel on to the parent.
    event->accept();
}

void ShowEquivalenceWindow(QWidget* parent) {
    const auto& line = project.profile.lineStations;
    // The window opens only when currentStation indexes a station of the current line. For
    // example, with 3 stations, an index of 3 or -1 shows nothing.
    if (line.empty() || project.currentStation < 0 || size_t(project.currentStation) >= line.size())
        return;
    TForm1 form(parent);
    if (parent)
        form.move(parent->geometry().center() - form.rect().center());
    // The form lives on the stack, so the call returns only after the dialog is closed.
    modal().execDialog(&form);
}

}  // namespace quor
