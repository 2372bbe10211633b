/*
 * The legend options dialog edits the chart's legend in place. Each control writes straight into
 * the legend or the chart's legend position and asks for a queued replot, so the chart shows every
 * change while the dialog is open. The constructor saves the font, visibility, check-box setting
 * and position before any control exists. reject writes them back, so Cancel undoes the edits,
 * while OK keeps them.
 */
#include "ui/chart/legendeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "ui/chart/chart.h"
#include "ui/chart/chartdialogs.h"
#include "ui/chart/editorparts.h"

namespace quor {

LegendEditor::LegendEditor(Chart* chart, QWidget* parent)
    : QDialog(parent),
      chart_(chart),
      savedFont_(chart->chartLegend()->font),
      savedVisible_(chart->chartLegend()->visible),
      savedCheckBoxes_(chart->chartLegend()->checkBoxes),
      savedPosition_(chart->legendPosition()) {
    setWindowTitle(QStringLiteral("Legend options"));
    setObjectName(QStringLiteral("LegendEditor"));
    ChartLegend* legend = chart->chartLegend();
    visible_ = new QCheckBox(QStringLiteral("Visible"), this);
    visible_->setChecked(legend->visible);
    font_ = new FontButton(QStringLiteral("Font..."), &legend->font, this);
    position_ = new QComboBox(this);
    position_->addItems({QStringLiteral("Right"), QStringLiteral("Left")});
    // The initial values are set before the signals are connected, so filling the controls does
    // not write to the chart or replot.
    position_->setCurrentIndex(chart->legendPosition());
    checkBoxes_ = new QCheckBox(QStringLiteral("Check boxes"), this);
    checkBoxes_->setChecked(legend->checkBoxes);
    auto* form = new QFormLayout;
    form->addRow(visible_);
    form->addRow(QStringLiteral("Font"), font_);
    form->addRow(QStringLiteral("Position"), position_);
    form->addRow(checkBoxes_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(visible_, &QCheckBox::toggled, this, [this](bool on) {
        chart_->chartLegend()->visible = on;
        changed();
    });
    font_->onChanged = [this]() { changed(); };
    connect(position_, &QComboBox::currentIndexChanged, this, [this](int i) {
        chart_->setLegendPosition(i);
        changed();
    });
    connect(checkBoxes_, &QCheckBox::toggled, this, [this](bool on) {
        chart_->chartLegend()->checkBoxes = on;
        changed();
    });
}

// A queued replot waits for the event loop, so several changes in one pass cost one replot.
void LegendEditor::changed() { chart_->replot(QCustomPlot::rpQueuedReplot); }

void LegendEditor::reject() {
    ChartLegend* legend = chart_->chartLegend();
    legend->font = savedFont_;
    legend->visible = savedVisible_;
    legend->checkBoxes = savedCheckBoxes_;
    // setLegendPosition returns early when the position is unchanged, so restoring the same
    // position does not rebuild the grid.
    chart_->setLegendPosition(savedPosition_);
    changed();
    QDialog::reject();
}

bool ShowLegendEditor(Chart* chart) {
    if (!chart) return false;
    LegendEditor editor(chart, chart);
    return RunChartDialog(editor) == QDialog::Accepted;
}

void Chart::setLegendPosition(int position) {
    // Any value but 1 (Left) becomes 0 (Right); for example, 2 gives Right.
    position = position == 1 ? 1 : 0;
    if (position == legendPosition_) return;
    legendPosition_ = position;
    QCPAxisRect* plot = axisRect();
    // Both elements are taken out and the emptied cells removed before re-adding. For Left, the
    // legend goes in column 0 and the plot in column 1.
    innerGrid_->take(plot);
    innerGrid_->take(legend_);
    innerGrid_->simplify();
    innerGrid_->addElement(0, position == 1 ? 1 : 0, plot);
    innerGrid_->addElement(0, position == 1 ? 0 : 1, legend_);
    // The legend's column gets a tiny stretch, so it keeps about its own width and the plot takes
    // the rest.
    innerGrid_->setColumnStretchFactor(position == 1 ? 0 : 1, 0.001);
    innerGrid_->setColumnStretchFactor(position == 1 ? 1 : 0, 1);
    replot(rpQueuedReplot);
}

}  // namespace quor
