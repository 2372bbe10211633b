// The "Node" dialog: the position and the fixed flag of one node of a polygon body model. The
// polygon chart fills it, shows it modally and takes the fields when it ends with OK ("Apply",
// its only button); closing it otherwise changes nothing.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quor {

class Tndset : public QDialog {
    Q_OBJECT
public:
    explicit Tndset(QWidget* parent = nullptr);
    QLabel* Label1;
    QLineEdit* Edit1;  // x
    QLabel* Label2;
    QLineEdit* Edit2;  // depth as the depth axis shows it
    QLabel* Label3;
    QCheckBox* CheckBox1;  // fixed
    QPushButton* abcPicBtn3;  // "Apply"

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace quor
