// The axis editor ("Left axis edit", ...): limits as displayed values, scale, labels, title,
// grid and the lin-log options of one axis. Every change shows on the chart at once; Cancel
// puts the look back.
#pragma once

#include <QDialog>
#include <QString>

#include "core/looks/chartlook.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace quor {

class ChartAxis;
class FontButton;
class LinLogOptionsPanel;
class PenRow;

// Caption of the editor of an axis.
QString AxisEditorCaption(const ChartAxis* axis);
// A limit as shown in the editor ((offset + limit) x factor) and an entered value as a limit
// (value / factor - offset).
double DisplayedLimit(const ChartAxis* axis, double limit);
double LimitFromDisplayed(const ChartAxis* axis, double shown);

class AxisEditor : public QDialog {
public:
    explicit AxisEditor(ChartAxis* axis, QWidget* parent = nullptr);
    ChartAxis* axis() const { return axis_; }

    QTabWidget* tabs() const { return tabs_; }
    QCheckBox* automaticBox() const { return automatic_; }
    QLineEdit* minimumEdit() const { return minimum_; }
    QLineEdit* maximumEdit() const { return maximum_; }
    QCheckBox* logarithmicBox() const { return logarithmic_; }
    QLineEdit* baseEdit() const { return base_; }
    QCheckBox* invertedBox() const { return inverted_; }
    QLineEdit* incrementEdit() const { return increment_; }
    QCheckBox* labelsBox() const { return labels_; }
    FontButton* labelsFontButton() const { return labelsFont_; }
    QCheckBox* exponentBox() const { return exponent_; }
    QSpinBox* labelsAngleBox() const { return labelsAngle_; }
    QCheckBox* titleVisibleBox() const { return titleVisible_; }
    QLineEdit* titleEdit() const { return title_; }
    FontButton* titleFontButton() const { return titleFont_; }
    PenRow* gridRow() const { return grid_; }
    LinLogOptionsPanel* linLogPanel() const { return linLog_; }
    // The "Format" page (absent under autoLogFormat).
    QWidget* formatPage() const { return format_; }

    // Shows the present limits again (after a range computation).
    void showLimits();
    void reject() override;

private:
    void changed();
    void limitEdited(bool maximum);

    ChartAxis* axis_;
    AxisLook saved_;
    QString savedFormat_;
    QTabWidget* tabs_;
    QCheckBox* automatic_;
    QLineEdit* minimum_;
    QString shownLimits_[2];  // the limit texts as last shown (minimum, maximum)
    QLineEdit* maximum_;
    QCheckBox* logarithmic_;
    QLineEdit* base_;
    QCheckBox* inverted_;
    QLineEdit* increment_;
    QCheckBox* labels_;
    FontButton* labelsFont_;
    QCheckBox* exponent_ = nullptr;
    QSpinBox* labelsAngle_ = nullptr;
    QCheckBox* titleVisible_;
    QLineEdit* title_;
    FontButton* titleFont_;
    PenRow* grid_;
    LinLogOptionsPanel* linLog_;
    QWidget* format_ = nullptr;
};

}  // namespace quor
