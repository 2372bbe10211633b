/*
 * A dialog edits a Ttablecolors object in place. ShowColors copies its six colours, font and row
 * height into colour buttons, a font button and a spin box. Ok copies them back with ReadColors
 * and closes; Default resets the object at once and shows it again. Each colour button opens a
 * popup with 20 fixed colours and 16 custom slots that "Other" fills.
 */
#include "views/station/tablecolorsdialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

#include "ui/modal.h"

namespace quor {

namespace {

// Filled with the colour and framed in grey; the w-1 and h-1 keep the one-pixel frame inside the
// pixmap.
QIcon swatch(const QColor& c, int w = 28, int h = 14) {
    QPixmap pm(w, h);
    pm.fill(c);
    QPainter p(&pm);
    p.setPen(Qt::gray);
    p.drawRect(0, 0, w - 1, h - 1);
    return QIcon(pm);
}

}  // namespace

// ---- colour button ----

const std::array<QColor, 20>& TableColorButton::paletteColors() {
    static const std::array<QColor, 20> colors = {
        QColor(0, 0, 0),       QColor(128, 0, 0),     QColor(0, 128, 0),     QColor(128, 128, 0),
        QColor(0, 0, 128),     QColor(128, 0, 128),   QColor(0, 128, 128),   QColor(128, 128, 128),
        QColor(192, 192, 192), QColor(255, 0, 0),     QColor(0, 255, 0),     QColor(255, 255, 0),
        QColor(0, 0, 255),     QColor(255, 0, 255),   QColor(0, 255, 255),   QColor(255, 255, 255),
        QColor(192, 220, 192), QColor(166, 202, 240), QColor(255, 251, 240), QColor(160, 160, 164),
    };
    return colors;
}

TableColorButton::TableColorButton(QWidget* parent) : QToolButton(parent) {
    // The 16 custom slots start white until "Other" picks a colour.
    custom_.fill(Qt::white);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(60, 14));
    setMenu(new QMenu(this));
    rebuildMenu();
    // setColor does not emit colorChanged; only a choice made in the popup emits it.
    setColor(Qt::black);
}

void TableColorButton::setColor(const QColor& c) {
    color_ = c;
    setIcon(swatch(c, 60, 14));
}

void TableColorButton::rebuildMenu() {
    QMenu* m = menu();
    m->clear();
    auto* panel = new QWidget(m);
    auto* grid = new QGridLayout(panel);
    grid->setSpacing(2);
    grid->setContentsMargins(4, 4, 4, 4);
    auto add = [&](const QColor& c, int row, int col, const QString& name) {
        auto* b = new QToolButton(panel);
        b->setObjectName(name);
        b->setIcon(swatch(c, 14, 14));
        b->setAutoRaise(true);
        // c is captured by value, so each swatch keeps its own colour.
        connect(b, &QToolButton::clicked, this, [this, c, m] {
            setColor(c);
            m->close();
            emit colorChanged(c);
        });
        grid->addWidget(b, row, col);
    };
    for (int i = 0; i < 20; ++i) add(paletteColors()[static_cast<size_t>(i)], i / 4, i % 4, QString("Palette%1").arg(i));
    for (int i = 0; i < 16; ++i) add(custom_[static_cast<size_t>(i)], 5 + i / 8, i % 8 < 4 ? i % 8 : i % 8 - 4, QString("Custom%1").arg(i));
    auto* wa = new QWidgetAction(m);
    wa->setDefaultWidget(panel);
    m->addAction(wa);
    m->addSeparator();
    QAction* other = m->addAction("&Other");
    other->setObjectName("Other");
    connect(other, &QAction::triggered, this, &TableColorButton::chooseOther);
}

void TableColorButton::chooseOther() {
    QColor c = color_;
    // The colour dialog starts at the current colour; cancelling changes nothing.
    if (!modal().chooseColor(this, c)) return;
    // Shifts the custom colours one place right and drops the last, so [a, b, ..., p] becomes
    // [new, a, ..., o]: newest first.
    std::rotate(custom_.rbegin(), custom_.rbegin() + 1, custom_.rend());
    custom_[0] = c;
    // Rebuilt so that the new colour appears in the popup next time.
    rebuildMenu();
    setColor(c);
    emit colorChanged(c);
}

// ---- dialog ----

TtblcolSetfrm::TtblcolSetfrm(QWidget* parent) : QDialog(parent) {
    setObjectName("tblcolSetfrm");
    setWindowTitle("Table colors");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    // Rows 0 to 5 hold the colours, row 6 the font button, row 7 the row height.
    const char* captions[8] = {" Lock", " Range", " Free", " Min", " Max", " Active", " Font", " Cell height"};
    for (int i = 0; i < 8; ++i) grid->addWidget(new QLabel(captions[i], box), i, 0);
    for (int i = 0; i < 6; ++i) {
        auto* b = new TableColorButton(box);
        // Button i stands for lock, range, free, min, max, active in that order (ShowColors and
        // ReadColors use it too), which puts free after range, unlike the fields of Ttablecolors.
        b->setObjectName(QString("abcColorComboBox%1").arg(i + 1));
        colorButtons[static_cast<size_t>(i)] = b;
        grid->addWidget(b, i, 1);
    }
    Button1 = new QPushButton("ABC", box);
    Button1->setObjectName("Button1");
    connect(Button1, &QPushButton::clicked, this, &TtblcolSetfrm::Button1Click);
    grid->addWidget(Button1, 6, 1);
    SpinEdit1 = new QSpinBox(box);
    SpinEdit1->setObjectName("SpinEdit1");
    // setValue clamps to this range, so a stored height of 60 shows as 50, and Ok writes 50 back.
    SpinEdit1->setRange(5, 50);
    grid->addWidget(SpinEdit1, 7, 1);
    layout->addWidget(box);
    auto* buttons = new QHBoxLayout;
    okButton = new QPushButton("Ok", this);
    okButton->setObjectName("abcPicBtn1");
    defaultButton = new QPushButton("Default", this);
    defaultButton->setObjectName("abcPicBtn2");
    buttons->addWidget(okButton);
    buttons->addStretch(1);
    buttons->addWidget(defaultButton);
    layout->addLayout(buttons);
    connect(okButton, &QPushButton::clicked, this, &TtblcolSetfrm::abcPicBtn1Click);
    connect(defaultButton, &QPushButton::clicked, this, &TtblcolSetfrm::abcPicBtn2Click);
}

void TtblcolSetfrm::ShowColors() {
    // colors must be set before the dialog is shown; while it is null, showing and reading do
    // nothing.
    if (!colors) return;
    const int32_t values[6] = {colors->lockColor, colors->rangeColor, colors->freeColor,
                               colors->minColor,  colors->maxColor,   colors->activeColor};
    for (int i = 0; i < 6; ++i) colorButtons[static_cast<size_t>(i)]->setColor(TColorToQColor(values[i]));
    // The record is kept because FromQFont takes the character set, colour, pixels per inch and
    // pitch from it when reading back.
    dialogFontRecord = colors->font;
    dialogFont = colors->qfont();
    // The "ABC" button previews the chosen font.
    Button1->setFont(dialogFont);
    SpinEdit1->setValue(colors->cellHeight);
}

void TtblcolSetfrm::ReadColors() {
    if (!colors) return;
    int32_t* fields[6] = {&colors->lockColor, &colors->rangeColor, &colors->freeColor,
                          &colors->minColor,  &colors->maxColor,   &colors->activeColor};
    for (int i = 0; i < 6; ++i) *fields[i] = QColorToTColor(colorButtons[static_cast<size_t>(i)]->color());
    // An independent copy of the font dialog's font, made through the text form.
    FontRecord f = Ttablecolors::FromQFont(dialogFont, dialogFontRecord);
    // If the text does not read back, colors->font stays unchanged.
    Ttablecolors::TextToFont(Ttablecolors::FontToText(f), colors->font);
    colors->cellHeight = SpinEdit1->value();
}

void TtblcolSetfrm::abcPicBtn1Click() {
    ReadColors();
    accept();
}

void TtblcolSetfrm::abcPicBtn2Click() {
    if (!colors) return;
    // The defaults are written into colors immediately, so they stay even if the dialog is then
    // closed without Ok.
    colors->SetDefault();
    ShowColors();
}

void TtblcolSetfrm::Button1Click() {
    QFont f = dialogFont;
    // A cancelled font dialog keeps the previous font.
    if (modal().chooseFont(this, f)) dialogFont = f;
    Button1->setFont(dialogFont);
}

}  // namespace quor
