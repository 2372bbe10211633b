/*
 * Draws the observed and computed apparent resistivity and phase of the current line station
 * against period, and wires the MT menu commands. InstallMtPlot places a TMtPlot in tool window 4,
 * records it in the view registry and connects the menus and commands. The loaders and
 * RemoveMTdata change the current line station's mtSamples and then ask the host to refresh that
 * station's views without a recompute. EditMtStationPositions runs a small grid dialog over
 * position texts and use ticks and writes the edits back into its arguments.
 */
#include "app/mtplot.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QVBoxLayout>

#include "ui/chart/chart.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"
#include "ui/grid/stringgrid.h"
#include "app/mainform.h"
#include "app/views/viewregistry.h"
#include "ui/modal.h"
#include "core/files/opendata.h"
#include "core/numerics/numtext.h"
#include "core/project/project.h"
#include "core/settings/host.h"
#include "core/settings/settings.h"
#include "modelling/mt1d.h"
#include "modelling/mtfiles.h"

namespace quor {

namespace {

const QString rhoTitle = QStringLiteral("<font name=symbol>r<font name=arial size=-3>a");
const QString phiTitle = QStringLiteral("<font name=symbol>f<font name=arial size=-3>");

void colourAxis(ChartAxis* axis, ChartColor c) {
    axis->axisLook().axisPen.color = c;
    axis->axisLook().labelsFont.color = c;
    axis->axisLook().titleFont.color = c;
}

// Returns a pointer into lineStations for project.currentStation, or nullptr when the list is
// empty or the index is negative or past the end. The pointer is only good until the vector
// changes.
StationData* currentLineStation() {
    auto& line = project.profile.lineStations;
    const int i = project.currentStation;
    if (line.empty() || i < 0 || size_t(i) >= line.size())
        return nullptr;
    return &line[size_t(i)];
}

// Force, chart series, rescale; no recompute.
void refreshCurrentWithoutRecompute() {
    // A negative current station means none is selected, so nothing is refreshed.
    if (project.currentStation >= 0)
        host().updateStationViews(project.currentStation, StationViewUpdate{true, true, true, false});
}

}  // namespace

// window_ is the window whose visibility decides whether DrawMtPlot refills the series;
// InstallMtPlot passes the tool window as both it and the parent.
TMtPlot::TMtPlot(QWidget* window, QWidget* parent) : QWidget(parent), window_(window) {
    setObjectName(QStringLiteral("MtPlot"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Chart2 = new Chart(this);
    Chart2->setObjectName(QStringLiteral("Chart2"));
    layout->addWidget(Chart2);
    Chart2->title()->lines.clear();

    ChartAxis* left = Chart2->leftAxis();
    ChartAxis* bottom = Chart2->bottomAxis();
    ChartAxis* right = Chart2->rightAxis();
    // Resistivity series (observed, then computed) share the logarithmic left axis; the phase pair
    // goes on the right axis, which stays linear with a step of 10.
    LineSeries1 = Chart2->addSeries(ChartSeriesType::Line, bottom, left);
    LineSeries2 = Chart2->addSeries(ChartSeriesType::Line, bottom, left);
    Series3 = Chart2->addSeries(ChartSeriesType::Line, bottom, right);
    Series4 = Chart2->addSeries(ChartSeriesType::Line, bottom, right);
    LineSeries1->setTitle(rhoTitle + QStringLiteral("_o"));
    LineSeries2->setTitle(rhoTitle);
    Series3->setTitle(phiTitle + QStringLiteral("_o"));
    Series4->setTitle(phiTitle);
    Chart2->chartLegend()->checkBoxes = true;

    for (ChartAxis* a : {left, bottom}) {
        a->axisLook().autoLogFormat = true;
        a->setLogarithmic(true);
    }
    colourAxis(left, RgbColor(255, 0, 0));
    colourAxis(right, RgbColor(0, 0, 255));
    right->setIncrement(10);
    left->setTitle(rhoTitle);
    bottom->setTitle(QStringLiteral("<font name=arial>T"));
    right->setTitle(phiTitle);
    left->cornerTitle = bottom->cornerTitle = right->cornerTitle = true;
    left->cornerTitlePos = 1;
    bottom->cornerTitlePos = 3;
    right->cornerTitlePos = 2;
    for (ChartAxis* a : {left, bottom, right}) a->axisLook().roundedLimits = true;
    // Legend entries stay hidden until DrawMtPlot finds points in a series.
    for (ChartSeries* s : {LineSeries1, LineSeries2, Series3, Series4}) s->showInLegend = false;
}

void TMtPlot::DrawMtPlot(StationData& station) {
    // Compares identity, not content: a copy of the current station, even with equal data, draws
    // nothing.
    if (currentLineStation() != &station)
        return;  // a copy or another station
    ChartSeries* all[4] = {LineSeries1, LineSeries2, Series3, Series4};
    // With the window hidden the series keep their old points; the legend flags and the replot
    // below still run.
    if (window_ && window_->isVisible()) {
        for (ChartSeries* s : all) s->clear();
        Chart2->title()->lines.clear();
        // A value the curve cannot hold (no value, or a resistivity not above 0 on the
        // logarithmic axis) is neither drawn nor counted in the misfit.
        auto pass = [&](ChartSeries* obs, ChartSeries* comp, double MtSample::*o, double MtSample::*c,
                        const QString& prefix, bool (*isValue)(double)) {
            double sum = 0;
            int n = 0;
            for (const MtSample& m : station.mtSamples) {
                if (!isValue(m.*o))
                    continue;
                // An observed value is plotted even when its computed partner is missing, but only
                // full pairs count in the misfit.
                obs->addXY(m.period, m.*o);
                if (!isValue(m.*c))
                    continue;
                comp->addXY(m.period, m.*c);
                // Relative difference against the larger magnitude, floored at 1e-10. Example:
                // observed 100 and computed 110 give 10/110 ≈ 0.091; with a second pair matching
                // exactly, the mean is 0.045 and the title shows about 4.5 percent.
                sum += std::abs(m.*c - m.*o) / std::max({1e-10, std::abs(m.*o), std::abs(m.*c)});
                ++n;
            }
            // A title line appears only when at least one pair was counted; the phase line follows
            // with the "/" prefix.
            if (n > 0)
                Chart2->title()->lines << prefix + QString::fromStdString(FloatToTextDigits(0, true, 100.0 * sum / n));
        };
        pass(LineSeries1, LineSeries2, &MtSample::rhoObserved, &MtSample::rhoComputed, QStringLiteral("Err%= "),
             IsMtResistivityValue);
        pass(Series3, Series4, &MtSample::phaseObserved, &MtSample::phaseComputed, QStringLiteral("/"),
             IsMtPhaseValue);
    }
    // Only series that hold points are listed in the legend.
    for (ChartSeries* s : all) s->showInLegend = s->count() > 0;
    Chart2->replot();
}

Tstefrm::Tstefrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("stefrm"));
    setWindowTitle(QStringLiteral("Stations positions"));
    resize(260, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grid = new StringGrid(this);
    grid->setObjectName(QStringLiteral("StringGrid1"));
    // Four columns (number, title, position, use tick) and a header row; EditMtStationPositions
    // resizes the rows to the station count.
    grid->setGridSize(4, 2);
    grid->setFixedCols(1);
    grid->setFixedRows(1);
    grid->setEditable(true);
    const int widths[4] = {40, 64, 64, 64};
    for (int c = 0; c < 4; ++c) grid->setColWidths(c, widths[c]);
    grid->onGetAlignment = [](int, int, Qt::Alignment& a) { a = Qt::AlignCenter; };
    grid->setCell(0, 0, QStringLiteral("#"));
    grid->setCell(1, 0, QStringLiteral("title"));
    grid->setCell(2, 0, QStringLiteral("pos"));
    grid->setCell(3, 0, QStringLiteral("use"));
    layout->addWidget(grid);
}

// The result of the dialog is not looked at: the cells are read back whatever way it closes. use
// is resized to the number of position texts, and both arrays are written in place.
void EditMtStationPositions(QWidget* owner, arofstrM& positionTexts, arofboolM& use) {
    Tstefrm form(owner);
    const int n = int(positionTexts.size());
    form.grid->setGridSize(4, n + 1);
    for (int i = 0; i < n; ++i) {
        form.grid->setCell(0, i + 1, QString::number(i + 1));
        form.grid->setCell(1, i + 1, QString::number(i + 1));
        form.grid->setCell(2, i + 1, QString::fromStdString(positionTexts[size_t(i)]));
        form.grid->addCheckBox(3, i + 1, true);
    }
    if (owner)
        form.move(owner->geometry().center() - form.rect().center());
    modal().execDialog(&form);
    // The open cell editor is closed before the cells are read back.
    form.grid->hideCellEditor();
    use.assign(size_t(n), true);
    for (int i = 0; i < n; ++i) {
        positionTexts[size_t(i)] = form.grid->cell(2, i + 1).toStdString();
        use[size_t(i)] = form.grid->checkBoxState(3, i + 1);
    }
}

void ShowMtPlotWindow(TMainForm& form, bool activate) {
    // Nothing happens when the main form has no tool window 4.
    if (QWidget* w = form.toolWindow(4)) {
        // The first time at the top right of the profile area; later where the user left it.
        if (!w->property("placed").toBool()) {
            const QWidget* area = form.centralWidget() ? form.centralWidget() : &form;
            const QPoint topRight = area->mapToGlobal(QPoint(area->width(), 0));
            // 8 pixels in from the right and top edges of the area.
            w->move(topRight + QPoint(-w->width() - 8, 8));
            w->setProperty("placed", true);
        }
        ShowInFront(w, activate);
    }
}

// The MT data menu and its action are enabled only while the project has line stations.
void Options1Click(TMainForm& form) {
    if (QAction* a = form.action(QStringLiteral("MTdata1")))
        a->setEnabled(!project.profile.lineStations.empty());
    if (QMenu* m = form.menu(QStringLiteral("MTdata1")))
        m->setEnabled(!project.profile.lineStations.empty());
    if (QAction* a = form.action(QStringLiteral("BiLogequalscale1"))) {
        a->setCheckable(true);
        a->setChecked(biLogScale);
    }
}

void MTdata1Click(TMainForm& form) {
    if (QAction* a = form.action(QStringLiteral("DisplayMTplot1"))) {
        a->setCheckable(true);
        a->setChecked(form.toolWindow(4) && form.toolWindow(4)->isVisible());
    }
    if (QAction* a = form.action(QStringLiteral("Jointinversion1"))) {
        a->setCheckable(true);
        a->setChecked(jointInversion);
    }
}

namespace {

void loadMt(TMainForm& form, bool mdf) {
    // Busy work or an empty line blocks loading; a cancelled file dialog returns with no change.
    if (ProjectBusy() || project.profile.lineStations.empty())
        return;
    const QString file = modal().openFileName(&form, QStringLiteral("Open"), QString(),
                                              mdf ? QStringLiteral("MDF/M2D data files|*.mdf;*.m2d") : QString());
    if (file.isEmpty())
        return;
    std::string error;
    // mdf picks both the file filter and the loader. A failure that reports an empty error text
    // shows no message.
    const bool ok = mdf ? LoadMDFData(project, file.toStdString(), error) : LoadMTData(project, file.toStdString(), error);
    if (ok) {
        // The loaded curves are shown beside the work, which keeps the keyboard: the next station
        // is one key away, as after a dialog of the main window closes. The plot may have been
        // hidden while the loader refreshed the views: it draws the current station now.
        ShowMtPlotWindow(form, false);
        refreshCurrentWithoutRecompute();
    } else if (!error.empty())
        modal().message(&form, QStringLiteral("Error"), QString::fromStdString(error));
}

}  // namespace

// Returns nullptr without tool window 4. Otherwise the registry entry is cleared again when the
// plot is destroyed, and the command lambdas hold the form by reference.
TMtPlot* InstallMtPlot(TMainForm& form) {
    QWidget* tool = form.toolWindow(4);
    if (!tool)
        return nullptr;
    auto* plot = new TMtPlot(tool, tool);
    if (tool->layout())
        tool->layout()->addWidget(plot);
    tool->resize(420, 300);
    viewRegistry().mtPlot = plot;
    QObject::connect(plot, &QObject::destroyed, [] { viewRegistry().mtPlot = nullptr; });

    if (QMenu* m = form.menu(QStringLiteral("Options1")))
        QObject::connect(m, &QMenu::aboutToShow, &form, [&form] { Options1Click(form); });
    if (QMenu* m = form.menu(QStringLiteral("MTdata1")))
        QObject::connect(m, &QMenu::aboutToShow, &form, [&form] { MTdata1Click(form); });
    form.connectCommand(QStringLiteral("LoadMTdata1"), [&form] { loadMt(form, false); });
    form.connectCommand(QStringLiteral("LoadMDF1"), [&form] { loadMt(form, true); });
    form.connectCommand(QStringLiteral("RemoveMTdata1"), [] {
        StationData* s = currentLineStation();
        if (!s || ProjectBusy())
            return;
        s->mtSamples.clear();
        refreshCurrentWithoutRecompute();
    });
    form.connectCommand(QStringLiteral("Jointinversion1"), [&form] {
        QAction* a = form.action(QStringLiteral("Jointinversion1"));
        // The action's checked state sets the flag; without the action the flag is simply flipped.
        jointInversion = a ? a->isChecked() : !jointInversion;
    });
    form.connectCommand(QStringLiteral("DisplayMTplot1"), [&form] {
        QAction* a = form.action(QStringLiteral("DisplayMTplot1"));
        // Checking shows the window; in both states the current station is refreshed.
        if (a && a->isChecked())
            ShowMtPlotWindow(form);
        refreshCurrentWithoutRecompute();
    });
    return plot;
}

}  // namespace quor
