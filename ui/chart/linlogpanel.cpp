/*
 * Builds a panel that edits an AxisLook held by reference: a "LinLog options" group with a
 * decade-shift spin box and a "Min dec" check box with its value edit, plus a separate "Rounded
 * limits" check box. Each control writes its value straight into the look. Lin-log edits go
 * through optionsChanged, which calls onOptionsChanged only while the look is logarithmic, whereas
 * "Rounded limits" calls its own callback whatever the axis type. The group's enabled state
 * follows setLogarithmicChecked, and updateEnabled keeps only one of the min-decade edit and the
 * decade shift enabled.
 */
#include "ui/chart/linlogpanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

#include "ui/modal.h"
#include "core/numerics/numtext.h"

namespace quor {

LinLogOptionsPanel::LinLogOptionsPanel(AxisLook& look, QWidget* parent) : QWidget(parent), look_(look) {
    group_ = new QGroupBox(QStringLiteral("LinLog options"), this);
    decShift_ = new QSpinBox(group_);
    decShift_->setRange(1, 15);
    // The clamp matches the spin box range; the look keeps its stored shift until the user edits
    // the box.
    decShift_->setValue(std::clamp(look_.decadeShift, 1, 15));
    minDecOn_ = new QCheckBox(QStringLiteral("Min dec"), group_);
    minDecOn_->setChecked(look_.minDecadeOn);
    minDecValue_ = new QLineEdit(QString::fromStdString(FloatToShortText(look_.minDecade)), group_);
    auto* grid = new QGridLayout(group_);
    grid->addWidget(new QLabel(QStringLiteral("Dec shift"), group_), 0, 0);
    grid->addWidget(decShift_, 0, 1);
    grid->addWidget(minDecOn_, 1, 0);
    grid->addWidget(minDecValue_, 1, 1);
    rounded_ = new QCheckBox(QStringLiteral("Rounded limits"), this);
    rounded_->setChecked(look_.roundedLimits);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(group_);
    row->addWidget(rounded_, 0, Qt::AlignTop);
    setLogarithmicChecked(look_.logarithmic);
    updateEnabled();

    // The signals are connected only after every control is filled, so the initial values above
    // write nothing back into the look and call no callback.
    connect(decShift_, &QSpinBox::textChanged, this, [this](const QString& text) {
        if (text.trimmed().isEmpty()) return;
        look_.decadeShift = decShift_->value();
        optionsChanged();
    });
    connect(minDecOn_, &QCheckBox::toggled, this, [this](bool on) {
        look_.minDecadeOn = on;
        updateEnabled();
        optionsChanged();
    });
    connect(minDecValue_, &QLineEdit::textChanged, this, &LinLogOptionsPanel::minDecTextChanged);
    connect(rounded_, &QCheckBox::toggled, this, [this](bool on) {
        look_.roundedLimits = on;
        if (onRoundedLimitsChanged) onRoundedLimitsChanged();
    });
}

void LinLogOptionsPanel::setLogarithmicChecked(bool on) { group_->setEnabled(on); }

void LinLogOptionsPanel::updateEnabled() {
    minDecValue_->setEnabled(look_.minDecadeOn);
    // With "Min dec" on, the decade shift is disabled, and with it off the value edit is disabled.
    decShift_->setEnabled(!look_.minDecadeOn);
}

void LinLogOptionsPanel::optionsChanged() {
    if (look_.logarithmic && onOptionsChanged) onOptionsChanged();
}

void LinLogOptionsPanel::minDecTextChanged(const QString& text) {
    // Only the user's typing counts; the text set when the panel is filled does not.
    if (!minDecValue_->hasFocus()) return;
    // An emptied box is a step of the typing, not a value.
    if (text.trimmed().isEmpty()) return;
    double v = 0;
    if (!TryParseNumber(text.toStdString(), v)) {
        modal().message(this, QStringLiteral("Error"), QStringLiteral("'%1' is not a valid floating point value").arg(text));
        return;
    }
    // Only a value strictly between 0 and the larger magnitude of the axis limits is taken, e.g.
    // limits -50 and 20 give m = 50, so 0.1 is stored while 0, -1, 50 or NaN are ignored without a
    // message.
    const double m = std::max(std::fabs(look_.minimum), std::fabs(look_.maximum));
    if (!(v > 0) || !(v < m)) return;
    look_.minDecade = v;
    optionsChanged();
}

}  // namespace quor
