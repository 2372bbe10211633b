// The "SegY export" tool window: depth step, logarithms, XY coordinates and the parameter,
// then "Ok" asks for the file name and writes the current line's models as a SEG-Y file.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace quor {

class Tsgyfrm : public QDialog {
    Q_OBJECT
public:
    explicit Tsgyfrm(QWidget* parent = nullptr);

    QLineEdit* Edit1;      // depth step, metres
    QCheckBox* CheckBox1;  // logarithms
    QCheckBox* CheckBox2;  // XY coordinates
    QComboBox* ComboBox1;  // parameter
    QPushButton* Button1;  // "Ok"

    // Writes the working stations of the current line; false (with a message) when refused.
    bool WriteSegY(const QString& fileName);
    void Button1Click();
};

// The one export window, created on first use; shown (not modal) over the main window.
Tsgyfrm* sgyfrm(QWidget* parent = nullptr);
void ShowSegyExport(QWidget* parent);

}  // namespace quor
