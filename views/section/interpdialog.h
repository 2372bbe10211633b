// The small dialog of "Model interpolation": two station numbers (1-based) and "Apply". While
// it is open, interpfrm() holds it, and the model sections mark its two stations.
#pragma once

#include <QDialog>

#include <functional>

class QPushButton;
class QSpinBox;

namespace quor {

class Tinterpfrm : public QDialog {
    Q_OBJECT
public:
    explicit Tinterpfrm(QWidget* parent = nullptr);
    ~Tinterpfrm() override;

    QSpinBox* SpinEdit1 = nullptr;
    QSpinBox* SpinEdit2 = nullptr;
    QPushButton* Button1 = nullptr;  // "Apply"
    // Called when either station number changes.
    std::function<void()> OnStationsChange;
};

// The open dialog; null while none is open.
Tinterpfrm*& interpfrm();

}  // namespace quor
