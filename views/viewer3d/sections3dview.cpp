/*
 * Builds the 3D view: the chart fills the left, and a side column holds the colour scale and axis
 * scale controls, each wired to a handler. Every handler writes the shared SectionViewerState
 * first and then acts on the chart in one of two ways. Colour changes free the colour scale
 * picture so the next paint draws it again. Scale changes re-run ApplyAxisScales, which reads the
 * chart's axis lengths in pixels. The chart is created before anything that writes to it, such as
 * viewFromState and UpdatePaletteStrip at the end of the constructor.
 */
#include "views/viewer3d/sections3dview.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/palette/palettedialog.h"
#include "views/viewer3d/chart3.h"

namespace quor {

namespace {

// Range 0..100 with a tick every 4 and the thumb at the middle (50). The bars start disabled;
// SpeedButton10Click enables them only while equal scale is on.
QSlider* TrackBar(const char* name, QWidget* parent) {
    auto* t = new QSlider(Qt::Horizontal, parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setRange(0, 100);
    t->setTickInterval(4);
    t->setTickPosition(QSlider::TicksBelow);
    t->setValue(50);
    t->setEnabled(false);
    return t;
}

}  // namespace

Sections3DView::Sections3DView(SectionViewerState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("Sections3DView"));
    // The palette's table must be filled before the chart exists, because UpdatePaletteStrip
    // passes it on.
    palette.SetDefault();
    palette.UpdateColorTable();
    chart_ = new Chart3(state_, this);

    colorScaleGroup = new QGroupBox(QStringLiteral("Color scale"), this);
    PaletteButton = new QPushButton(QStringLiteral("Palette"), colorScaleGroup);
    PaletteButton->setObjectName(QStringLiteral("PaletteButton"));
    // Opened by its own click only: never the button that Enter in an edit presses.
    PaletteButton->setAutoDefault(false);
    auto* limits = new QGroupBox(QStringLiteral("Color scale limits"), colorScaleGroup);
    MSextmin = new QLineEdit(limits);
    MSextmin->setObjectName(QStringLiteral("MSextmin"));
    MSextmax = new QLineEdit(limits);
    MSextmax->setObjectName(QStringLiteral("MSextmax"));
    // Disabled because "Automatic" starts checked; MSuseextClick keeps these edits enabled exactly
    // when it is unchecked.
    MSextmin->setEnabled(false);
    MSextmax->setEnabled(false);
    MSuseext = new QCheckBox(QStringLiteral("Automatic"), limits);
    MSuseext->setObjectName(QStringLiteral("MSuseext"));
    MSuseext->setChecked(true);
    auto* limitsLayout = new QFormLayout(limits);
    limitsLayout->addRow(QStringLiteral("Minimum"), MSextmin);
    limitsLayout->addRow(QStringLiteral("Maximum"), MSextmax);
    limitsLayout->addRow(MSuseext);
    auto* colorLayout = new QVBoxLayout(colorScaleGroup);
    colorLayout->addWidget(PaletteButton);
    colorLayout->addWidget(limits);

    axisScalesGroup = new QGroupBox(QStringLiteral("Axis scales"), this);
    TrackBar1 = TrackBar("TrackBar1", axisScalesGroup);
    TrackBar2 = TrackBar("TrackBar2", axisScalesGroup);
    TrackBar3 = TrackBar("TrackBar3", axisScalesGroup);
    auto* axisLayout = new QFormLayout(axisScalesGroup);
    axisLayout->addRow(QStringLiteral("X"), TrackBar1);
    axisLayout->addRow(QStringLiteral("Y"), TrackBar2);
    axisLayout->addRow(QStringLiteral("Z"), TrackBar3);

    SpeedButton10 = new QToolButton(this);
    SpeedButton10->setObjectName(QStringLiteral("SpeedButton10"));
    SpeedButton10->setText(QStringLiteral("X=Y=Z"));
    SpeedButton10->setToolTip(QStringLiteral("Equal scale for X-Y-Z axises of specified by User"));
    SpeedButton10->setAutoRaise(true);
    SpeedButton10->setCheckable(true);  // shows the option on or off
    Edit2 = new QLineEdit(QStringLiteral("1:1:1"), this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setToolTip(QStringLiteral("Set relative scales for X:Y:Z axises"));
    // Hidden until the equal-scale option is turned on.
    Edit2->setVisible(false);

    auto* side = new QVBoxLayout;
    side->addWidget(colorScaleGroup);
    side->addWidget(axisScalesGroup);
    side->addWidget(SpeedButton10);
    side->addWidget(Edit2);
    side->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chart_, 1);
    layout->addLayout(side);

    // The lambdas drop the signals' arguments; every handler reads its control's current state
    // itself.
    connect(PaletteButton, &QPushButton::clicked, this, [this] { PaletteClick(); });
    connect(MSuseext, &QCheckBox::clicked, this, [this] { MSuseextClick(); });
    // Each edit takes its value as it is typed, and again on Enter.
    connect(MSextmin, &QLineEdit::textEdited, this, [this] { MSextminChange(); });
    connect(MSextmin, &QLineEdit::returnPressed, this, [this] { MSextminChange(); });
    connect(MSextmax, &QLineEdit::textEdited, this, [this] { MSextmaxChange(); });
    connect(MSextmax, &QLineEdit::returnPressed, this, [this] { MSextmaxChange(); });
    connect(SpeedButton10, &QToolButton::clicked, this, [this] { SpeedButton10Click(); });
    for (QSlider* t : {TrackBar1, TrackBar2, TrackBar3})
        connect(t, &QSlider::valueChanged, this, [this] { TrackBarChange(); });
    connect(Edit2, &QLineEdit::textEdited, this, [this] { Edit2Change(); });
    connect(Edit2, &QLineEdit::returnPressed, this, [this] { Edit2Change(); });

    // Equal units per pixel depend on the axis lengths, which follow the chart's size.
    chart_->onResized = [this] {
        // Without equal scale, a resize leaves the axis ranges as they were.
        if (state_.equalScale) ApplyAxisScales();
    };
    // Zoom, rotation and elevation come from the state, clamped; the palette strip becomes the
    // chart's texture at its next frame.
    viewFromState();
    UpdatePaletteStrip();
}

void Sections3DView::viewFromState() {
    // Only the chart gets the clamped values; the state keeps what it had until viewToState copies
    // them back.
    chart_->view.zoom = ViewZoomInRange(state_.viewZoom);
    chart_->view.rotation = ViewRotationInRange(state_.viewRotation);
    chart_->view.elevation = ViewElevationInRange(state_.viewElevation);
    chart_->update();
}

void Sections3DView::viewToState() {
    state_.viewZoom = chart_->view.zoom;
    state_.viewRotation = chart_->view.rotation;
    state_.viewElevation = chart_->view.elevation;
}

void Sections3DView::UpdatePaletteStrip() {
    // The argument 513 fills the table with 514 colours. The chart then takes its strip and frees
    // the colour scale picture.
    palette.GetColors(513, palette.table);
    chart_->setPaletteTable(palette.table);
}

void Sections3DView::FreeColorScale() {
    chart_->FreeColorScale();
    // Freeing alone does not repaint. update() schedules the paint in which DrawColorScale makes
    // the picture again and moves the limits to its rounded ticks.
    chart_->update();
}

void Sections3DView::UpdateColorLimits() {
    quor::UpdateColorLimits(state_, MSuseext->isChecked());
    // A negative parameter index is read as 0. When there are no limits for that index, the edits
    // keep their old text, but the picture is still freed.
    const size_t p = static_cast<size_t>(std::max(state_.parameterIndex, 0));
    if (p < state_.colorLimits.size()) {
        MSextmin->setText(QString::fromStdString(ColorLimitText(state_.colorLimits[p].re)));
        MSextmax->setText(QString::fromStdString(ColorLimitText(state_.colorLimits[p].im)));
    }
    FreeColorScale();
}

void Sections3DView::ApplyAxisScales() {
    quor::ApplyAxisScales(state_, chart_->bottomAxisLength(), chart_->depthAxisLength(), chart_->leftAxisLength(),
                          chart_->axes);
    // A fixed z range replaces the computed left range after every rescale, so the user's range
    // survives resizes and factor changes.
    if (fixedZ) chart_->axes.left = *fixedZ;
    chart_->update();
}

void Sections3DView::sectionsChanged() {
    chart_->sectionsChanged();
    // The limits are recomputed before the axes are set. The buffers are only marked here and
    // rebuilt at the next frame.
    UpdateColorLimits();
    ApplyAxisScales();
}

void Sections3DView::PaletteClick() {
    EditPaletteModal(palette, this);
    // Marks the texture for upload; the new table is then handed over, and it is uploaded at the
    // next frame.
    chart_->clearTextureCache();
    UpdatePaletteStrip();
    FreeColorScale();
}

void Sections3DView::MSuseextClick() {
    const bool automatic = MSuseext->isChecked();
    MSextmin->setEnabled(!automatic);
    MSextmax->setEnabled(!automatic);
    // Unchecking keeps the current limits, now editable in the two edits.
    if (automatic) UpdateColorLimits();
}

void Sections3DView::MSextminChange() {
    // false selects the minimum. The picture is freed only when the typed text is accepted;
    // otherwise the chart keeps its scale.
    if (SetTypedColorLimit(state_, false, MSextmin->text().toStdString())) FreeColorScale();
}

void Sections3DView::MSextmaxChange() {
    if (SetTypedColorLimit(state_, true, MSextmax->text().toStdString())) FreeColorScale();
}

void Sections3DView::SpeedButton10Click() {
    state_.equalScale = !state_.equalScale;
    // Setting the checked state explicitly keeps the button in step when the window calls this
    // handler rather than a click.
    SpeedButton10->setChecked(state_.equalScale);
    for (QSlider* t : {TrackBar1, TrackBar2, TrackBar3}) t->setEnabled(state_.equalScale);
    if (showEdit2)
        showEdit2(state_.equalScale);
    else
        Edit2->setVisible(state_.equalScale);
    // Turning equal scale off recomputes the extents before the axes are reapplied.
    if (!state_.equalScale) ComputeSectionExtents(state_);
    ApplyAxisScales();
}

void Sections3DView::TrackBarChange() {
    // All three bars are read, whichever one moved. setText does not emit textEdited, so
    // Edit2Change is not triggered in turn.
    state_.axisFactors = {TrackBarFactor(TrackBar1->value()), TrackBarFactor(TrackBar2->value()),
                          TrackBarFactor(TrackBar3->value())};
    Edit2->setText(QString::fromStdString(AxisFactorsText(state_.axisFactors)));
    ApplyAxisScales();
}

void Sections3DView::setTrackBarsQuietly() {
    QSlider* bars[3] = {TrackBar1, TrackBar2, TrackBar3};
    for (size_t i = 0; i < 3; ++i) {
        QSlider* t = bars[i];
        // Blocking stops valueChanged from reaching TrackBarChange, which would rewrite Edit2
        // while it is being typed. The previous blocked state is restored afterwards.
        const bool blocked = t->blockSignals(true);
        t->setValue(TrackBarPosition(state_.axisFactors[i]));
        t->blockSignals(blocked);
    }
}

void Sections3DView::Edit2Change() {
    // Text that cannot be read leaves the factors, the bars and the axes unchanged.
    if (!ReadAxisFactorsText(Edit2->text().toStdString(), state_.axisFactors)) return;
    setTrackBarsQuietly();
    ApplyAxisScales();
}

}  // namespace quor
