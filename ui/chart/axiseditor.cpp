/*
 * Builds a tabbed dialog that edits one chart axis in place. Each control writes straight into the
 * axis's look and asks the chart for a queued replot, so the chart follows every change at once.
 * The constructor saves the look and value format, and reject puts both back. Limits appear in
 * display units through DisplayedLimit and LimitFromDisplayed. showLimits rewrites both limit
 * boxes and remembers their texts, which limitEdited compares against so that an untouched box
 * changes nothing.
 */
#include "ui/chart/axiseditor.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

#include "ui/chart/chart.h"
#include "ui/chart/chartdialogs.h"
#include "ui/chart/editorparts.h"
#include "ui/chart/linlogpanel.h"
#include "ui/modal.h"
#include "core/numerics/numtext.h"

namespace quor {

namespace {

// Ten significant digits, no trailing zeros: 83.5 rather than the 83.50000000000001 that an
// axis range computed from data can hold.
QString numberText(double v) { return QString::fromStdString(FloatToTextOrStar(10, v)); }

// A number typed into a box: false (with the conversion message) when it is none.
bool readNumber(QWidget* parent, const QString& text, double& v) {
    // The text is trimmed first, and a parsed infinity or NaN is refused like text that is no
    // number at all.
    if (TryParseNumber(text.trimmed().toStdString(), v) && std::isfinite(v)) return true;
    modal().message(parent, QStringLiteral("Error"), QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return false;
}

}  // namespace

// Any side other than Left, Right or Top gets the bottom caption.
QString AxisEditorCaption(const ChartAxis* axis) {
    switch (axis->side()) {
        case AxisSide::Left: return QStringLiteral("Left axis edit");
        case AxisSide::Right: return QStringLiteral("Right axis edit");
        case AxisSide::Top: return QStringLiteral("Top axis edit");
        default: return QStringLiteral("Bottom axis edit");
    }
}

// Example: offset 273.15 and factor 1 show a limit of 0 as 273.15; factor 1000 and offset 0 show
// 0.0025 as 2.5.
double DisplayedLimit(const ChartAxis* axis, double limit) { return (axis->displayOffset + limit) * axis->displayFactor; }

double LimitFromDisplayed(const ChartAxis* axis, double shown) {
    // A zero factor is divided out as 1, so the result stays finite. Example: factor 1000, offset
    // 0, shown 2.5 gives 0.0025.
    const double f = axis->displayFactor == 0 ? 1 : axis->displayFactor;
    return shown / f - axis->displayOffset;
}

// saved_ and savedFormat_ are copied before any control exists, so reject can restore the look as
// it was when the dialog opened.
AxisEditor::AxisEditor(ChartAxis* axis, QWidget* parent) : QDialog(parent), axis_(axis), saved_(axis->look()), savedFormat_(axis->valueFormat) {
    setWindowTitle(AxisEditorCaption(axis));
    setObjectName(QStringLiteral("AxisEditor"));
    setSizeGripEnabled(true);
    // A reference into the axis: the font buttons and the grid row get pointers into it and edit
    // the axis directly.
    AxisLook& look = axis->axisLook();
    tabs_ = new QTabWidget(this);

    // Scales.
    auto* scales = new QWidget(tabs_);
    auto* sf = new QFormLayout(scales);
    automatic_ = new QCheckBox(QStringLiteral("Automatic"), scales);
    automatic_->setChecked(look.automatic);
    minimum_ = new QLineEdit(scales);
    maximum_ = new QLineEdit(scales);
    minimum_->setObjectName(QStringLiteral("Minimum"));
    maximum_->setObjectName(QStringLiteral("Maximum"));
    logarithmic_ = new QCheckBox(QStringLiteral("Logarithmic"), scales);
    logarithmic_->setChecked(look.logarithmic);
    base_ = new QLineEdit(numberText(look.logarithmicBase), scales);
    inverted_ = new QCheckBox(QStringLiteral("Inverted"), scales);
    inverted_->setChecked(look.inverted);
    increment_ = new QLineEdit(numberText(look.increment), scales);
    // The panel reads its options from the same look.
    linLog_ = new LinLogOptionsPanel(look, scales);
    sf->addRow(automatic_);
    sf->addRow(QStringLiteral("Minimum"), minimum_);
    sf->addRow(QStringLiteral("Maximum"), maximum_);
    sf->addRow(logarithmic_);
    sf->addRow(QStringLiteral("Base"), base_);
    sf->addRow(inverted_);
    sf->addRow(QStringLiteral("Increment"), increment_);
    sf->addRow(linLog_);
    // The page scrolls rather than growing the dialog beyond its 400 x 300.
    auto* scroll = new QScrollArea(tabs_);
    scroll->setWidget(scales);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    tabs_->addTab(scroll, QStringLiteral("Scales"));

    // Labels.
    auto* labelsPage = new QWidget(tabs_);
    auto* lf = new QFormLayout(labelsPage);
    labels_ = new QCheckBox(QStringLiteral("Visible"), labelsPage);
    labels_->setChecked(look.labels);
    labelsFont_ = new FontButton(QStringLiteral("Font..."), &look.labelsFont, labelsPage);
    lf->addRow(labels_);
    lf->addRow(QStringLiteral("Font"), labelsFont_);
    tabs_->addTab(labelsPage, QStringLiteral("Labels"));

    // Format (left to the automatic log format when the axis has it).
    if (!look.autoLogFormat) {
        // Built only without autoLogFormat; otherwise exponent_, labelsAngle_ and format_ stay
        // null and their accessors return null.
        format_ = new QWidget(tabs_);
        auto* ff = new QFormLayout(format_);
        exponent_ = new QCheckBox(QStringLiteral("Exponent"), format_);
        exponent_->setChecked(look.labelsExponent);
        labelsAngle_ = new QSpinBox(format_);
        labelsAngle_->setRange(0, 359);
        labelsAngle_->setValue(look.labelsAngle);
        ff->addRow(exponent_);
        ff->addRow(QStringLiteral("Angle"), labelsAngle_);
        tabs_->addTab(format_, QStringLiteral("Format"));
        connect(exponent_, &QCheckBox::toggled, this, [this](bool on) {
            axis_->axisLook().labelsExponent = on;
            changed();
        });
        connect(labelsAngle_, &QSpinBox::valueChanged, this, [this](int v) {
            axis_->axisLook().labelsAngle = v;
            changed();
        });
    }

    // Title.
    auto* titlePage = new QWidget(tabs_);
    auto* tf = new QFormLayout(titlePage);
    titleVisible_ = new QCheckBox(QStringLiteral("Visible"), titlePage);
    titleVisible_->setChecked(look.titleVisible);
    title_ = new QLineEdit(axis->title(), titlePage);
    titleFont_ = new FontButton(QStringLiteral("Font..."), &look.titleFont, titlePage);
    tf->addRow(titleVisible_);
    tf->addRow(QStringLiteral("Title"), title_);
    tf->addRow(QStringLiteral("Font"), titleFont_);
    tabs_->addTab(titlePage, QStringLiteral("Title"));

    // Grid.
    auto* gridPage = new QWidget(tabs_);
    auto* gl = new QFormLayout(gridPage);
    grid_ = new PenRow(&look.grid, gridPage);
    gl->addRow(QStringLiteral("Grid"), grid_);
    tabs_->addTab(gridPage, QStringLiteral("Grid"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Centred on the primary screen's available area; with no screen the dialog keeps its default
    // place.
    resize(400, 300);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->availableGeometry();
        move(desk.center() - QPoint(width() / 2, height() / 2));
    }
    // Filled before the signals below are connected, so filling the boxes triggers no handler.
    showLimits();

    connect(automatic_, &QCheckBox::toggled, this, [this](bool on) {
        AxisLook& l = axis_->axisLook();
        // Checking sets all three automatic flags; unchecking clears all three, so both ends keep
        // the limits last computed.
        l.automatic = l.automaticMinimum = l.automaticMaximum = on;
        axis_->ComputeRange();
        changed();
        showLimits();
    });
    connect(minimum_, &QLineEdit::editingFinished, this, [this]() { limitEdited(false); });
    connect(maximum_, &QLineEdit::editingFinished, this, [this]() { limitEdited(true); });
    connect(logarithmic_, &QCheckBox::toggled, this, [this](bool on) {
        axis_->setLogarithmic(on);
        linLog_->setLogarithmicChecked(on);
        changed();
        showLimits();
    });
    connect(base_, &QLineEdit::editingFinished, this, [this]() {
        double v = 0;
        // The base must lie above 1 and at most LargestAxisValue; !(v > 1) also refuses NaN.
        // Example: "1" is refused and the box shows the base the axis has.
        if (!readNumber(this, base_->text(), v) || !(v > 1) || v > LargestAxisValue) {
            base_->setText(numberText(axis_->look().logarithmicBase));
            return;
        }
        axis_->axisLook().logarithmicBase = v;
        axis_->ComputeRange();
        changed();
    });
    connect(inverted_, &QCheckBox::toggled, this, [this](bool on) {
        axis_->setInverted(on);
        changed();
    });
    connect(increment_, &QLineEdit::editingFinished, this, [this]() {
        double v = 0;
        // An increment of 0 is accepted; a negative one is refused and the box reset.
        if (!readNumber(this, increment_->text(), v) || v < 0 || v > LargestAxisValue) {
            increment_->setText(numberText(axis_->look().increment));
            return;
        }
        axis_->axisLook().increment = v;
        axis_->ComputeRange();
        changed();
        showLimits();
    });
    connect(labels_, &QCheckBox::toggled, this, [this](bool on) {
        axis_->axisLook().labels = on;
        changed();
    });
    // The button has already changed the font through its pointer: only a replot is left to do.
    labelsFont_->onChanged = [this]() { changed(); };
    connect(titleVisible_, &QCheckBox::toggled, this, [this](bool on) {
        axis_->axisLook().titleVisible = on;
        changed();
    });
    // textEdited fires for typing only, not for setText, so filling the box never renames the
    // axis.
    connect(title_, &QLineEdit::textEdited, this, [this](const QString& t) {
        axis_->setTitle(t);
        changed();
    });
    titleFont_->onChanged = [this]() { changed(); };
    grid_->onChanged = [this]() { changed(); };
    linLog_->onOptionsChanged = [this]() {
        axis_->LinLogOptionsChanged();
        showLimits();
    };
    linLog_->onRoundedLimitsChanged = [this]() {
        axis_->ComputeRange();
        changed();
        showLimits();
    };
}

void AxisEditor::showLimits() {
    // Both boxes' signals are blocked while their texts are replaced.
    const QSignalBlocker b1(minimum_), b2(maximum_);
    minimum_->setText(numberText(DisplayedLimit(axis_, axis_->minimum())));
    maximum_->setText(numberText(DisplayedLimit(axis_, axis_->maximum())));
    // These texts are compared by limitEdited, so a box left as shown is not taken as a new limit.
    shownLimits_[0] = minimum_->text();
    shownLimits_[1] = maximum_->text();
}

void AxisEditor::limitEdited(bool isMaximum) {
    QLineEdit* box = isMaximum ? maximum_ : minimum_;
    // The rounded text as it was shown stands for the limit itself: leaving the box unchanged
    // changes nothing.
    if (box->text() == shownLimits_[isMaximum ? 1 : 0]) return;
    double shown = 0;
    // readNumber has already shown its message; the box goes back to the axis's limit.
    if (!readNumber(this, box->text(), shown)) {
        showLimits();
        return;
    }
    AxisLook& l = axis_->axisLook();
    const double limit = LimitFromDisplayed(axis_, shown);
    // The negated test also refuses NaN. A finite entry can overflow once converted: shown 1e308
    // with factor 1e-10 gives infinity and is refused here.
    if (!(std::fabs(limit) <= LargestAxisValue)) {
        // Beyond what an axis keeps in the settings (and far beyond what a survey needs): refused
        // with a word, the box showing the limit the axis has.
        modal().message(this, QStringLiteral("Error"),
                        QStringLiteral("'%1' is beyond what an axis can take: its limits must stay within "
                                       "-1e30 and 1e30.")
                            .arg(box->text()));
        showLimits();
        return;
    }
    // The same limit as stored needs no range computation and no replot.
    if ((isMaximum ? l.maximum : l.minimum) == limit) return;
    // Copied so that a range the chart cannot take can be rolled back entirely.
    const AxisLook before = l;
    // A limit typed in holds: that end no longer follows the data.
    l.automatic = false;
    if (isMaximum) {
        l.maximum = limit;
        l.automaticMaximum = false;
    } else {
        l.minimum = limit;
        l.automaticMinimum = false;
    }
    {
        // Blocked so that the checkbox's toggled handler, which would reset all three automatic
        // flags, does not run.
        const QSignalBlocker b(automatic_);
        automatic_->setChecked(false);
    }
    axis_->ComputeRange();
    // The limit is applied with ComputeRange first; rangeTaken then tells whether the chart
    // accepted it.
    if (!axis_->rangeTaken()) {
        // The chart cannot draw that range and would keep its old one while the box showed the
        // new limit: the limit is refused and the axis stays as it was.
        axis_->axisLook() = before;
        // The range is computed again from the restored look, so the axis matches it before the
        // boxes are refilled.
        axis_->ComputeRange();
        {
            const QSignalBlocker b(automatic_);
            automatic_->setChecked(before.automatic);
        }
        modal().message(this, QStringLiteral("Error"),
                        QStringLiteral("'%1' gives the axis a range the chart cannot draw.")
                            .arg(box->text()));
        showLimits();
        changed();
        return;
    }
    changed();
}

void AxisEditor::changed() {
    // A queued replot: several changes in one event turn give one drawing. An axis without a chart
    // replots nothing.
    if (Chart* c = axis_->chart()) c->replot(QCustomPlot::rpQueuedReplot);
}

void AxisEditor::reject() {
    // Compared before the restore, since afterwards both flags would be equal.
    const bool logChanged = axis_->look().logarithmic != saved_.logarithmic;
    axis_->axisLook() = saved_;
    axis_->valueFormat = savedFormat_;
    axis_->ComputeRange();
    changed();
    // The logarithmic callback runs only when Cancel actually switches the scale back.
    if (logChanged && axis_->onLogarithmicChange) axis_->onLogarithmicChange(axis_);
    QDialog::reject();
}

bool ShowAxisEditor(Chart* chart, ChartAxis* axis) {
    // An axis that belongs to another chart, or a null argument, gives false without showing the
    // dialog.
    if (!chart || !axis || axis->chart() != chart) return false;
    AxisEditor editor(axis, chart);
    // Accepting keeps the edits already made, since accept is not overridden; only Accepted gives
    // true.
    return RunChartDialog(editor) == QDialog::Accepted;
}

}  // namespace quor
