/*
 * Builds the fixed-size interpolation dialog and keeps the one process-wide pointer to the open
 * dialog, which its destructor clears.
 */
#include "views/section/interpdialog.h"

#include <QPushButton>
#include <QSpinBox>

namespace quor {

// Returns a reference to a single static pointer, so the code that opens the dialog can set it and
// other views can read it.
Tinterpfrm*& interpfrm() {
    static Tinterpfrm* dialog = nullptr;
    return dialog;
}

Tinterpfrm::Tinterpfrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("interpfrm"));
    setWindowTitle(QString());
    setFixedSize(221, 155);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setGeometry(16, 24, 73, 22);
    SpinEdit2 = new QSpinBox(this);
    SpinEdit2->setObjectName(QStringLiteral("SpinEdit2"));
    SpinEdit2->setGeometry(112, 24, 73, 22);
    Button1 = new QPushButton(QStringLiteral("Apply"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(64, 64, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    // Either spin box changing calls the hook if one is set; no range is set here, so QSpinBox's
    // default range applies.
    auto changed = [this](int) {
        if (OnStationsChange) OnStationsChange();
    };
    connect(SpinEdit1, qOverload<int>(&QSpinBox::valueChanged), this, changed);
    connect(SpinEdit2, qOverload<int>(&QSpinBox::valueChanged), this, changed);
}

Tinterpfrm::~Tinterpfrm() {
    // The pointer is cleared only while it still points to this dialog, so a newer dialog stays
    // registered.
    if (interpfrm() == this) interpfrm() = nullptr;
}

}  // namespace quor
