// "Legend options": visibility, font, position and check boxes of a chart's legend. Every
// change shows at once; Cancel puts the legend back.
#pragma once

#include <QDialog>

#include "core/looks/chartlook.h"

class QCheckBox;
class QComboBox;

namespace quor {

class Chart;
class FontButton;

class LegendEditor : public QDialog {
public:
    explicit LegendEditor(Chart* chart, QWidget* parent = nullptr);
    QCheckBox* visibleBox() const { return visible_; }
    FontButton* fontButton() const { return font_; }
    QComboBox* positionBox() const { return position_; }
    QCheckBox* checkBoxesBox() const { return checkBoxes_; }
    void reject() override;

private:
    void changed();
    Chart* chart_;
    ChartFont savedFont_;
    bool savedVisible_, savedCheckBoxes_;
    int savedPosition_;
    QCheckBox* visible_;
    FontButton* font_;
    QComboBox* position_;
    QCheckBox* checkBoxes_;
};

}  // namespace quor
