/*
 * Runs the pattern-and-colour dialog for one layer fill. The list holds one item per pattern code,
 * with the code stored under Qt::UserRole and shown as the tooltip; every icon is redrawn in the
 * current colour whenever the colour changes. setFill presets the colour and then the pattern,
 * fill() reads the current item and colour back, and EditLayerFill wraps that round trip through
 * the modal seam.
 */
#include "views/boreholes/filleditor.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/chart/fillpatterns.h"
#include "ui/modal.h"
#include "views/boreholes/columntool.h"

namespace quor {

namespace {

// Side of each swatch in pixels, also the list's icon size and the base of its grid cell.
constexpr int SwatchSize = 28;

// Draws the pattern in the colour on a white ground and frames it in black; drawing the frame at
// SwatchSize - 1 keeps its right and bottom edges inside the 28-pixel image.
QIcon swatchIcon(int32_t code, const QColor& color) {
    QImage image(SwatchSize, SwatchSize, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    FillPatternRect(p, QRectF(0, 0, SwatchSize, SwatchSize), code, color);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, SwatchSize - 1, SwatchSize - 1);
    p.end();
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace

// Walks every code from 0 up to FillPatternLastTileCode in ascending order, keeping those the
// table fills plus the clear code; this order is the list order.
std::vector<int32_t> FillEditor::offeredCodes() {
    std::vector<int32_t> codes;
    for (int32_t c = 0; c <= FillPatternLastTileCode; ++c)
        if (FillPatternHasFill(c) || c == FillPatternClearCode) codes.push_back(c);
    return codes;
}

FillEditor::FillEditor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FillEditor"));
    setWindowTitle(QStringLiteral("Pattern Color Editor"));
    auto* layout = new QVBoxLayout(this);
    patternList = new QListWidget(this);
    patternList->setObjectName(QStringLiteral("patternList"));
    patternList->setViewMode(QListView::IconMode);
    patternList->setIconSize(QSize(SwatchSize, SwatchSize));
    patternList->setGridSize(QSize(SwatchSize + 8, SwatchSize + 8));
    patternList->setMovement(QListView::Static);
    patternList->setResizeMode(QListView::Adjust);
    // Room for ten 36-pixel grid cells across plus 24 pixels, and six cells down.
    patternList->setMinimumSize(10 * (SwatchSize + 8) + 24, 6 * (SwatchSize + 8));
    for (int32_t code : offeredCodes()) {
        auto* item = new QListWidgetItem(patternList);
        item->setData(Qt::UserRole, code);
        // Items start without icons; refreshSwatches at the end of the constructor draws them all.
        item->setToolTip(QString::number(code));
    }
    layout->addWidget(patternList);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Color"), this));
    colorButton = new QToolButton(this);
    colorButton->setObjectName(QStringLiteral("colorButton"));
    colorButton->setFixedSize(60, 24);
    connect(colorButton, &QToolButton::clicked, this, &FillEditor::chooseColor);
    row->addWidget(colorButton);
    row->addStretch();
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // First icons, in the initial black colour.
    refreshSwatches();
}

// Colour first, so that the existing swatches and any item setPattern adds are drawn in the preset
// colour.
void FillEditor::setFill(const LayerFill& fill) {
    setColor(RecordColor(fill.color));
    setPattern(fill.pattern);
}

LayerFill FillEditor::fill() const {
    LayerFill f;
    const QListWidgetItem* item = patternList->currentItem();
    // With no current item the code is 0; either way it passes through MaskPattern before it is
    // returned.
    f.pattern = MaskPattern(item ? item->data(Qt::UserRole).toInt() : 0);
    f.color = RecordColorOf(color_);
    return f;
}

// Linear search on the stored code; the first item with that code is selected and the search
// stops.
void FillEditor::setPattern(int32_t code) {
    for (int i = 0; i < patternList->count(); ++i)
        if (patternList->item(i)->data(Qt::UserRole).toInt() == code) {
            patternList->setCurrentRow(i);
            return;
        }
    // A code the table does not draw (a stored value of another program) is offered as it is.
    auto* item = new QListWidgetItem(patternList);
    item->setData(Qt::UserRole, code);
    item->setToolTip(QString::number(code));
    // refreshSwatches has already run, so the added item draws its own icon; later colour changes
    // redraw it with the others, and a second preset of the same code finds it in the list instead
    // of adding another.
    item->setIcon(swatchIcon(code, color_));
    patternList->setCurrentItem(item);
}

void FillEditor::setColor(const QColor& color) {
    color_ = color;
    // The colour is shown only as the button's style-sheet background.
    colorButton->setStyleSheet(QStringLiteral("background-color: %1").arg(color.name()));
    refreshSwatches();
}

void FillEditor::chooseColor() {
    QColor c = color_;
    // Cancelling the colour dialog keeps the current colour and swatches.
    if (modal().chooseColor(this, c)) setColor(c);
}

void FillEditor::refreshSwatches() {
    for (int i = 0; i < patternList->count(); ++i) {
        QListWidgetItem* item = patternList->item(i);
        item->setIcon(swatchIcon(item->data(Qt::UserRole).toInt(), color_));
    }
}

// The editor lives on the stack for one call; `fill` is left untouched unless the dialog is
// accepted.
bool EditLayerFill(QWidget* parent, LayerFill& fill) {
    FillEditor editor(parent);
    editor.setFill(fill);
    if (modal().execDialog(&editor) != QDialog::Accepted) return false;
    fill = editor.fill();
    return true;
}

}  // namespace quor
