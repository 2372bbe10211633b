/*
 * Builds the three modal look editors. Each dialog copies the record it is given into a member,
 * and every widget writes its changes straight into that copy, so value() holds the edited record
 * as soon as a widget changes, whether the dialog is then accepted or not. Each widget gets a
 * fixed object name so it can be looked up by name. formWithButtons puts the form above an OK and
 * Cancel row wired to accept and reject.
 */
#include "ui/chart/lookeditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/chart/editorparts.h"

namespace quor {

namespace {

// OK and Cancel under a form.
QFormLayout* formWithButtons(QDialog* dialog) {
    // The outer layout is installed on the dialog. The form is added before the button box, so the
    // buttons sit under it; the caller fills the returned form.
    auto* outer = new QVBoxLayout(dialog);
    auto* form = new QFormLayout;
    outer->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    outer->addWidget(buttons);
    return form;
}

}  // namespace

// The combo index is stored as the gradient's direction, so this order must stay the ordinal order
// of the directions.
QStringList GradientDirectionNames() {
    return {QStringLiteral("Top Bottom"),   QStringLiteral("Bottom Top"),       QStringLiteral("Left Right"),
            QStringLiteral("Right Left"),   QStringLiteral("From Center"),      QStringLiteral("From Top Left"),
            QStringLiteral("From Bottom Left"), QStringLiteral("Radial"),       QStringLiteral("Diagonal Up"),
            QStringLiteral("Diagonal Down")};
}

// PenRow is given the address of pen_ and edits the dialog's copy directly; the caller's pen is
// untouched.
PenEditorDialog::PenEditorDialog(const ChartPen& pen, QWidget* parent) : QDialog(parent), pen_(pen) {
    setObjectName(QStringLiteral("PenEditor"));
    setWindowTitle(QStringLiteral("Pen"));
    QFormLayout* form = formWithButtons(this);
    row_ = new PenRow(&pen_, this);
    form->addRow(QStringLiteral("Border"), row_);
}

BrushEditorDialog::BrushEditorDialog(const ChartBrush& brush, QWidget* parent) : QDialog(parent), brush_(brush) {
    setObjectName(QStringLiteral("BrushEditor"));
    setWindowTitle(QStringLiteral("Brush"));
    QFormLayout* form = formWithButtons(this);
    style_ = new QComboBox(this);
    style_->setObjectName(QStringLiteral("StyleBox"));
    style_->addItems(BrushStyleNames());
    // An out-of-range style, for example 99 with fewer names, selects the last item. The record
    // itself keeps 99 because the signal is connected only after the index is set.
    style_->setCurrentIndex(std::clamp<int>(brush_.style, 0, style_->count() - 1));
    connect(style_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // currentIndexChanged reports -1 when the box has no current item; that must not be stored
        // as a style.
        if (i >= 0) brush_.style = i;
    });
    // The button is given the address of brush_.color, so the colour it picks lands in the
    // dialog's copy.
    color_ = new LookColorButton(QStringLiteral("Color..."), &brush_.color, this);
    color_->setObjectName(QStringLiteral("ColorButton"));
    form->addRow(QStringLiteral("Style"), style_);
    form->addRow(QStringLiteral("Color"), color_);
}

GradientEditorDialog::GradientEditorDialog(const ChartGradient& gradient, QWidget* parent)
    : QDialog(parent), gradient_(gradient) {
    setObjectName(QStringLiteral("GradientEditor"));
    setWindowTitle(QStringLiteral("Gradient"));
    QFormLayout* form = formWithButtons(this);
    visible_ = new QCheckBox(QStringLiteral("Visible"), this);
    visible_->setObjectName(QStringLiteral("VisibleBox"));
    visible_->setChecked(gradient_.visible);
    connect(visible_, &QCheckBox::toggled, this, [this](bool on) { gradient_.visible = on; });
    direction_ = new QComboBox(this);
    direction_->setObjectName(QStringLiteral("DirectionBox"));
    direction_->addItems(GradientDirectionNames());
    direction_->setCurrentIndex(std::clamp<int>(gradient_.direction, 0, direction_->count() - 1));
    connect(direction_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) gradient_.direction = i;
    });
    balance_ = new QSpinBox(this);
    balance_->setObjectName(QStringLiteral("BalanceBox"));
    balance_->setRange(0, 100);
    // A balance of 150 shows as 100, yet the record stays 150 until the box is changed, since
    // valueChanged is connected afterwards.
    balance_->setValue(std::clamp<int>(gradient_.balance, 0, 100));
    connect(balance_, &QSpinBox::valueChanged, this, [this](int v) { gradient_.balance = v; });
    start_ = new LookColorButton(QStringLiteral("Start..."), &gradient_.startColor, this);
    start_->setObjectName(QStringLiteral("StartButton"));
    middle_ = new LookColorButton(QStringLiteral("Middle..."), &gradient_.midColor, this);
    middle_->setObjectName(QStringLiteral("MiddleButton"));
    end_ = new LookColorButton(QStringLiteral("End..."), &gradient_.endColor, this);
    end_->setObjectName(QStringLiteral("EndButton"));
    // Empty labels put the check box and the middle and end buttons in the field column, under
    // their labelled rows.
    form->addRow(QString(), visible_);
    form->addRow(QStringLiteral("Direction"), direction_);
    form->addRow(QStringLiteral("Balance"), balance_);
    form->addRow(QStringLiteral("Colors"), start_);
    form->addRow(QString(), middle_);
    form->addRow(QString(), end_);
}

}  // namespace quor
