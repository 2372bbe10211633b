// Small controls the chart editors share: a colour button, a font button and a pen row, each
// working on a look record and calling back after every change.
#pragma once

#include <QComboBox>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

#include "core/looks/chartlook.h"

class QCheckBox;
class QSpinBox;

namespace quor {

// The look font of a QFont chosen in the font dialog (colour, charset and gradient kept).
ChartFont QFontToChartFont(const QFont& font, const ChartFont& base);

// A button showing a colour; a click asks the colour dialog of the seam.
class LookColorButton : public QPushButton {
public:
    LookColorButton(const QString& text, ChartColor* color, QWidget* parent = nullptr);
    std::function<void()> onChanged;
    void refresh();

private:
    ChartColor* color_;
};

// A button that opens the font dialog of the seam for a look font.
class FontButton : public QPushButton {
public:
    FontButton(const QString& text, ChartFont* font, QWidget* parent = nullptr);
    std::function<void()> onChanged;

private:
    ChartFont* font_;
};

// Visible, style, width and colour of a look pen.
class PenRow : public QWidget {
public:
    PenRow(ChartPen* pen, QWidget* parent = nullptr);
    std::function<void()> onChanged;
    QCheckBox* visibleBox() const { return visible_; }
    QComboBox* styleBox() const { return style_; }
    QSpinBox* widthBox() const { return width_; }
    LookColorButton* colorButton() const { return color_; }

private:
    ChartPen* pen_;
    QCheckBox* visible_;
    QComboBox* style_;
    QSpinBox* width_;
    LookColorButton* color_;
};

// A drop-down list of the standard named colours and "Custom..." (the colour dialog of the
// seam); a colour that is not named is listed as "Custom" while it is chosen.
class ColorComboBox : public QComboBox {
public:
    explicit ColorComboBox(QWidget* parent = nullptr);
    ChartColor color() const;
    // Selects a colour without calling onChanged.
    void setColor(ChartColor c);
    // Called after the user chose another colour.
    std::function<void()> onChanged;
    // The standard colours with their names.
    static const std::vector<std::pair<QString, ChartColor>>& namedColors();

private:
    void activatedItem(int index);
    int customIndex() const { return count() - 1; }
    ChartColor current_ = 0;
};

// The pen style names in ordinal order.
QStringList PenStyleNames();
QStringList PointerStyleNames();
QStringList BrushStyleNames();

}  // namespace quor
