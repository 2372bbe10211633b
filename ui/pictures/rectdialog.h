// The "Set rectangle" dialog: Left, Top, Right and Bottom of a rectangle and "Insert
// topography". The caller fills the edits, shows it modally and reads the edits and the check
// box however it was closed (it has no buttons).
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;

namespace quor {

class Chart;

class Trectfrm : public QDialog {
    Q_OBJECT
public:
    explicit Trectfrm(QWidget* parent = nullptr);
    QLineEdit* Edit1;  // Left
    QLineEdit* Edit2;  // Top
    QLineEdit* Edit3;  // Right
    QLineEdit* Edit4;  // Bottom
    QCheckBox* CheckBox2;  // "Insert topography"
};

// Shows the dialog with the four offered values and reads the four back into typed. A text left
// as it was offered gives the value it was made from (no rounding through the text). False,
// after a message under caption, when a text is not a number.
bool AskRectangle(QWidget* parent, const QString& caption, const double offered[4], double typed[4]);

// AskRectangle offering a plan chart's current ranges, the left axis as it labels them; the
// answer comes back in the chart's units (an untouched left or right edge is the range itself).
bool AskChartRectangle(QWidget* parent, const QString& caption, const Chart& chart, double& x1, double& y1,
                       double& x2, double& y2);

}  // namespace quor
