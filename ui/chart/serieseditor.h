// "Graphic editor": the series' own look fields (colour, line, fill, pointer, marks,
// visibility). Every change shows on the chart at once; Cancel puts the look back.
#pragma once

#include <QDialog>

#include "core/looks/chartlook.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace quor {

class ChartSeries;
class LookColorButton;
class PenRow;

// Edits a series' look in place while it is open; the accessors expose its controls.
class SeriesEditor : public QDialog {
public:
    explicit SeriesEditor(ChartSeries* series, QWidget* parent = nullptr);
    ChartSeries* series() const { return series_; }

    LookColorButton* colorButton() const { return color_; }
    PenRow* linePenRow() const { return line_; }
    // The fill accessors return null for series types without fill, and the pointer accessors
    // return null for types without a pointer.
    QComboBox* fillStyleBox() const { return fillStyle_; }
    LookColorButton* fillColorButton() const { return fillColor_; }
    QCheckBox* visibleBox() const { return visible_; }
    QCheckBox* pointerVisibleBox() const { return pointerVisible_; }
    QComboBox* pointerStyleBox() const { return pointerStyle_; }
    QSpinBox* pointerWidthBox() const { return pointerWidth_; }
    QSpinBox* pointerHeightBox() const { return pointerHeight_; }
    LookColorButton* pointerFillButton() const { return pointerFill_; }
    PenRow* pointerBorderRow() const { return pointerBorder_; }
    QCheckBox* marksVisibleBox() const { return marksVisible_; }

    // Puts back the look and the active flag that were saved on opening, replots, and then closes.
    void reject() override;

private:
    // Queues a replot of the series' chart, if it has one.
    void changed();

    ChartSeries* series_;
    // The look as it was before the constructor made any change; Cancel restores it whole.
    SeriesLook saved_;
    bool savedActive_;
    LookColorButton* color_ = nullptr;
    PenRow* line_ = nullptr;
    QComboBox* fillStyle_ = nullptr;
    LookColorButton* fillColor_ = nullptr;
    QCheckBox* visible_ = nullptr;
    QCheckBox* pointerVisible_ = nullptr;
    QComboBox* pointerStyle_ = nullptr;
    QSpinBox* pointerWidth_ = nullptr;
    QSpinBox* pointerHeight_ = nullptr;
    LookColorButton* pointerFill_ = nullptr;
    PenRow* pointerBorder_ = nullptr;
    QCheckBox* marksVisible_ = nullptr;
};

}  // namespace quor
