/*
 * Runs the palette editor: a preset list, open and save buttons, a strip view showing the
 * controller's image, and a 16 by 16 grid of pickable colours. Each action first hands the
 * dialog's palette to strip_, then calls the controller, then repaints Image1. The strip view
 * passes mouse events to the controller, and a press may return a grid cell that the dialog then
 * makes current. EditPaletteModal sets the palette and draws it before the dialog runs through
 * modal(), so tests can answer it.
 */
#include "ui/palette/palettedialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/grid/stringgrid.h"
#include "ui/modal.h"

namespace quor {

PaletteStripView::PaletteStripView(PaletteStripController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
    setObjectName(QStringLiteral("Image1"));
    // The view is fixed to the size of the controller's image, so the mouse coordinates passed on
    // are image pixels.
    setFixedSize(PaletteStripController::kWidth, PaletteStripController::kHeight);
    // Mouse tracking makes moves arrive without a pressed button.
    setMouseTracking(true);
}

void PaletteStripView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // All drawing is done by the controller; the view only copies its image.
    p.drawImage(0, 0, controller_->image);
}

void PaletteStripView::mouseMoveEvent(QMouseEvent* e) {
    controller_->mouseMove(static_cast<int>(e->position().x()), static_cast<int>(e->position().y()));
    update();
}

void PaletteStripView::mousePressEvent(QMouseEvent* e) {
    // Passes whether the left button is pressed and whether Ctrl is held. The cell returned is
    // forwarded to onPressed, which the dialog uses to follow it in the grid.
    const auto cell = controller_->mouseDown(e->button() == Qt::LeftButton, e->modifiers() & Qt::ControlModifier);
    if (onPressed) onPressed(cell);
    update();
}

// A release does not repaint; the last move or press has already done so.
void PaletteStripView::mouseReleaseEvent(QMouseEvent*) { controller_->mouseUp(); }

Tgradfrmsetup::Tgradfrmsetup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("gradfrmsetup"));
    setWindowTitle(QStringLiteral("Color palette"));
    setWindowFlag(Qt::Tool, true);
    resize(385, 349);
    // gridColors is shared by every instance and filled once; the grid lambdas below read it
    // without capture.
    if (gridColors.empty()) FillGridColors();

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (const PalettePreset& p : PalettePresets()) ComboBox1->addItem(QString::fromUtf8(p.caption));
    // Index 5 is the last preset of PalettePresets. Setting it here does not apply it, because
    // activated fires only on a user's choice.
    ComboBox1->setCurrentIndex(5);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    SpeedButton1->setToolTip(QStringLiteral("Read a colour scale file"));
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setAutoRaise(true);
    SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    SpeedButton2->setToolTip(QStringLiteral("Save the colour scale"));

    Image1 = new PaletteStripView(&strip_, this);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("Panel1"));
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    frameLayout->addWidget(Image1);
    frame->setStyleSheet(QStringLiteral("#Panel1 { border: 1px solid gray; }"));

    AdvStringGrid1 = new StringGrid(this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    AdvStringGrid1->setGridSize(16, 16);
    AdvStringGrid1->setFixedRows(0);
    AdvStringGrid1->setFixedCols(0);
    AdvStringGrid1->setDefaultColWidth(21);
    AdvStringGrid1->setDefaultRowHeight(21);
    AdvStringGrid1->setGridLineColor(QColor(0xC0, 0xC0, 0xC0));
    AdvStringGrid1->setEditable(false);
    AdvStringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AdvStringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AdvStringGrid1->onGetCellColor = [](int col, int row, const GridCellState&, GridCellLook& look) {
        // Cell (col, row) takes colour 16 * row + col, with red in the low byte.
        const int32_t c = gridColors[static_cast<size_t>(16 * row + col)];
        look.background = QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    };
    // No drawn selection: every cell just shows its colour.
    AdvStringGrid1->onDrawCell = [](QPainter& p, const QRect& r, int col, int row, const GridCellState&) {
        const int32_t c = gridColors[static_cast<size_t>(16 * row + col)];
        p.fillRect(r, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        return true;
    };
    AdvStringGrid1->onCellMouseDown = [this](int col, int row, Qt::MouseButton button, const QPoint&) {
        // The handler takes row first, while the grid gives col first.
        if (button == Qt::LeftButton && col >= 0 && row >= 0) AdvStringGrid1ClickCell(row, col);
    };
    AdvStringGrid1->onKeyPress = [this](QKeyEvent* e) {
        if (e->key() != Qt::Key_Delete) return false;
        // Delete inside the grid removes the selected key colour, just as it does in the dialog,
        // and the key is consumed.
        deleteKey();
        return true;
    };
    // Sixteen cells of 21 pixels, plus 4 pixels for the frame.
    AdvStringGrid1->setFixedSize(16 * 21 + 4, 16 * 21 + 4);

    auto* top = new QHBoxLayout;
    top->addWidget(ComboBox1, 1);
    top->addWidget(SpeedButton1);
    top->addWidget(SpeedButton2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(top);
    layout->addWidget(frame, 0, Qt::AlignHCenter);
    layout->addWidget(AdvStringGrid1, 1, Qt::AlignHCenter);

    connect(ComboBox1, &QComboBox::activated, this, &Tgradfrmsetup::ComboBox1Change);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tgradfrmsetup::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tgradfrmsetup::SpeedButton2Click);
    Image1->onPressed = [this](std::optional<std::pair<int, int>> cell) { followCell(cell); };
}

void Tgradfrmsetup::DrawPalette() {
    strip_.palette = palette;
    strip_.DrawPalette();
    Image1->update();
}

void Tgradfrmsetup::FormShow() {
    strip_.palette = palette;
    strip_.formShow();
    Image1->update();
}

void Tgradfrmsetup::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Centred on the screen's free area at every showing, before the strip is prepared anew.
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    FormShow();
}

void Tgradfrmsetup::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Delete) {
        deleteKey();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Tgradfrmsetup::deleteKey() {
    strip_.deleteSelected();
    Image1->update();
}

void Tgradfrmsetup::ComboBox1Change(int index) {
    strip_.palette = palette;
    strip_.choosePreset(index);
    Image1->update();
}

void Tgradfrmsetup::AdvStringGrid1ClickCell(int row, int col) {
    strip_.palette = palette;
    // The controller takes column first.
    strip_.gridClick(col, row);
    Image1->update();
}

void Tgradfrmsetup::followCell(std::optional<std::pair<int, int>> cell) {
    if (cell) AdvStringGrid1->setCurrentCell(cell->first, cell->second);
}

// Does nothing without a palette. On a failed read ReadCsfFile leaves the palette as it was, and
// only the message is shown.
void Tgradfrmsetup::SpeedButton1Click() {
    if (!palette) return;
    const QString name = modal().openFileName(this, QStringLiteral("Open"), QString(), QString());
    if (name.isEmpty()) return;
    std::string error;
    if (!ReadCsfFile(name.toStdString(), *palette, error)) {
        modal().message(this, windowTitle(), QString::fromStdString(error));
        return;
    }
    DrawPalette();
}

void Tgradfrmsetup::SpeedButton2Click() {
    if (!palette) return;
    const QString name = modal().saveFileName(this, QStringLiteral("Save"), QString(), QString());
    if (name.isEmpty()) return;
    std::string written, error;
    // WriteCsfFile forces the ".csf" extension; the name it wrote is not used here.
    if (!WriteCsfFile(*palette, name.toStdString(), written, error))
        modal().message(this, windowTitle(), QString::fromStdString(error));
}

// The dialog lives on the stack and edits the caller's palette through the pointer. The result of
// execDialog is ignored, so a file read into the palette stays however the dialog is closed.
void EditPaletteModal(TGradPalette& palette, QWidget* parent) {
    Tgradfrmsetup dialog(parent);
    dialog.palette = &palette;
    dialog.DrawPalette();
    modal().execDialog(&dialog);
}

}  // namespace quor
