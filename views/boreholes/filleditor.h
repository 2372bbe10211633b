// "Pattern Color Editor": the fill of a layer or a palette entry - one of the pattern codes of
// the shared fill table and a colour. Run through the dialog seam; the caller reads the fill
// back when it was accepted.
#pragma once

#include <QColor>
#include <QDialog>

#include "core/geology/boreholeedit.h"

class QListWidget;
class QToolButton;

namespace quor {

class FillEditor : public QDialog {
    Q_OBJECT
public:
    explicit FillEditor(QWidget* parent = nullptr);

    void setFill(const LayerFill& fill);
    // The chosen fill, its pattern masked to 7 bits.
    LayerFill fill() const;
    // Selects a pattern code (codes that draw nothing are offered as well when preset).
    void setPattern(int32_t code);
    void setColor(const QColor& color);

    QListWidget* patternList = nullptr;  // one swatch per pattern code
    QToolButton* colorButton = nullptr;  // opens the colour dialog

    // The pattern codes offered: the hatches 0 to 7 and the tiles 9 to 56.
    static std::vector<int32_t> offeredCodes();

private:
    void chooseColor();
    void refreshSwatches();
    QColor color_ = Qt::black;
};

// Shows the editor preset with `fill`; true, and `fill` replaced by the chosen one, when accepted.
bool EditLayerFill(QWidget* parent, LayerFill& fill);

}  // namespace quor
