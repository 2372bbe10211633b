/*
 * Builds the log curve's settings window and a colour button with a drop-down palette, and moves
 * curve values between a carotagedata record and the widgets. The button keeps its colour in
 * color_ and shows it as a swatch icon; every palette entry and "&Other" end in setColor.
 * presetFrom fills the widgets before the window is shown, and takeBackInto copies them back
 * afterwards. The depth unit combo is read on its own through depthUnit, since neither presetFrom
 * nor takeBackInto touches it.
 */
#include "views/boreholes/curvesettings.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/chart/editorparts.h"
#include "ui/chart/lookmap.h"
#include "ui/modal.h"

namespace quor {

namespace {

// A plain one-colour icon: 16 by 12 for palette entries, while the button itself asks for 32 by
// 12.
QIcon swatch(int32_t color, QSize size = QSize(16, 12)) {
    QPixmap p(size);
    p.fill(ChartColorToQColor(color, Qt::black));
    return QIcon(p);
}

}  // namespace

CurveColorButton::CurveColorButton(QWidget* parent) : QToolButton(parent) {
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* menu = new QMenu(this);
    // Each named colour gets an entry whose lambda captures its value, so a pick calls setColor
    // with exactly that number; the button is the context object, so the connection ends with it.
    for (const auto& [name, c] : ColorComboBox::namedColors()) {
        const int32_t value = c;
        menu->addAction(swatch(value), name, this, [this, value] { setColor(value); });
    }
    menu->addSeparator();
    // Opens the colour dialog; a cancelled dialog leaves the colour as it was.
    menu->addAction(QStringLiteral("&Other"), this, &CurveColorButton::chooseOther);
    setMenu(menu);
    // Colour 0 from the start, so the button has an icon before any preset.
    setColor(0);
}

void CurveColorButton::setColor(int32_t color) {
    color_ = color;
    setIcon(swatch(color, QSize(32, 12)));
}

// Matches the action text exactly, ampersand included, so "&Other" must be passed with its
// ampersand; separators are skipped and the first match wins.
QAction* CurveColorButton::paletteAction(const QString& text) const {
    for (QAction* a : menu()->actions())
        if (!a->isSeparator() && a->text() == text) return a;
    return nullptr;
}

void CurveColorButton::chooseOther() {
    QColor c = ChartColorToQColor(color_, Qt::black);
    // The dialog opens on the current colour, and only a confirmed choice is converted back and
    // set.
    if (modal().chooseColor(this, c)) setColor(QColorToChartColor(c));
}

Tcrsett::Tcrsett(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("crsett"));
    setWindowTitle(QStringLiteral("Settings"));
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    outer->addLayout(form);

    CheckBox1 = new QCheckBox(QStringLiteral("To logarithm"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    form->addRow(QString(), CheckBox1);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The item order is the order normMode stores; presetFrom clamps into 0..2 to match these
    // three items.
    ComboBox1->addItems({QStringLiteral("common limits"), QStringLiteral("common limits/med"), QStringLiteral("med")});
    form->addRow(QStringLiteral("Type of norming"), ComboBox1);

    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // A stored dataIndex outside 0..5 is clamped by the spin box when preset.
    SpinEdit1->setRange(0, 5);
    form->addRow(QStringLiteral("Data index"), SpinEdit1);

    dfsColorButton1 = new CurveColorButton(this);
    dfsColorButton1->setObjectName(QStringLiteral("dfsColorButton1"));
    dfsColorButton1->setText(QStringLiteral("Color"));
    form->addRow(QStringLiteral("Color"), dfsColorButton1);

    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // This order is the index depthUnit returns.
    ComboBox2->addItems({QStringLiteral("m"), QStringLiteral("km"), QStringLiteral("ft")});
    form->addRow(QStringLiteral("Depth units"), ComboBox2);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    form->addRow(QStringLiteral("Title"), Edit1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    Button1 = new QPushButton(QStringLiteral("Close"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    buttons->addWidget(Button1);
    outer->addLayout(buttons);
    // The only button accepts, so a caller reads the values back after the dialog closes whatever
    // was done in it.
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void Tcrsett::presetFrom(const carotagedata& b) { presetFrom(b, b.title); }

void Tcrsett::presetFrom(const carotagedata& b, const std::string& title) {
    CheckBox1->setChecked(b.logScale);
    // A stored norm mode outside the list still selects an item: 7 becomes 2 and -1 becomes 0.
    ComboBox1->setCurrentIndex(std::clamp(b.normMode, 0, 2));
    SpinEdit1->setValue(b.dataIndex);
    dfsColorButton1->setColor(b.color);
    Edit1->setText(QString::fromStdString(title));
}

void Tcrsett::takeBackInto(carotagedata& b) const {
    b.logScale = CheckBox1->isChecked();
    b.normMode = ComboBox1->currentIndex();
    b.dataIndex = SpinEdit1->value();
    b.color = dfsColorButton1->color();
    b.title = Edit1->text().toStdString();
}

// Guards against -1 when nothing is selected, so the unit is always 0 or above.
int Tcrsett::depthUnit() const { return std::max(0, ComboBox2->currentIndex()); }

}  // namespace quor
