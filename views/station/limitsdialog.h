// The plain limits dialog: a page "Range" with the minimum and maximum and a page "Percent"
// with a percentage, above "OK" and "Cancel". The caller fills and reads the edits.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QTabWidget;

namespace quor {

class TOKBottomDlg : public QDialog {
    Q_OBJECT
public:
    explicit TOKBottomDlg(QWidget* parent = nullptr);

    QTabWidget* PageControl1 = nullptr;  // page 0 "Range", page 1 "Percent"
    QLabel* Label3 = nullptr;            // the caller's caption above the range edits
    QLineEdit* Edit1 = nullptr;          // "Minimum"
    QLineEdit* Edit2 = nullptr;          // "Maximum"
    QLineEdit* Edit3 = nullptr;          // "Percent", "5" at start
};

}  // namespace quor
