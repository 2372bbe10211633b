// The "LinLog options" group and the "Rounded limits" box of the axis editor, working on the
// look of the edited axis. The axis editor wires the callbacks to the axis (options changed:
// recompute, remap, repaint and notify; rounded limits: recompute, remap, repaint).
#pragma once

#include <QWidget>

#include <functional>

#include "core/looks/chartlook.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;

namespace quor {

class LinLogOptionsPanel : public QWidget {
public:
    // `look` must outlive the panel.
    LinLogOptionsPanel(AxisLook& look, QWidget* parent = nullptr);

    // Called after a lin-log option changed on a logarithmic axis.
    std::function<void()> onOptionsChanged;
    // Called after "Rounded limits" was switched.
    std::function<void()> onRoundedLimitsChanged;

    // The group follows the editor's "Logarithmic" box.
    void setLogarithmicChecked(bool on);

    QGroupBox* group() const { return group_; }
    QSpinBox* decShiftBox() const { return decShift_; }
    QCheckBox* minDecBox() const { return minDecOn_; }
    QLineEdit* minDecValueBox() const { return minDecValue_; }
    QCheckBox* roundedLimitsBox() const { return rounded_; }

private:
    void optionsChanged();
    void minDecTextChanged(const QString& text);
    void updateEnabled();

    AxisLook& look_;
    QGroupBox* group_;
    QSpinBox* decShift_;
    QCheckBox* minDecOn_;
    QLineEdit* minDecValue_;
    QCheckBox* rounded_;
};

}  // namespace quor
