// Small modal editors of one pen, one brush and one gradient look. Each edits its own copy of
// the record; the caller reads value() after the dialog was accepted ("OK") and keeps its own
// record when it was not.
#pragma once

#include <QDialog>

#include "core/looks/chartlook.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace quor {

class LookColorButton;
class PenRow;

class PenEditorDialog : public QDialog {
    Q_OBJECT
public:
    explicit PenEditorDialog(const ChartPen& pen, QWidget* parent = nullptr);
    const ChartPen& value() const { return pen_; }
    PenRow* row() const { return row_; }

private:
    ChartPen pen_;
    PenRow* row_;
};

class BrushEditorDialog : public QDialog {
    Q_OBJECT
public:
    explicit BrushEditorDialog(const ChartBrush& brush, QWidget* parent = nullptr);
    const ChartBrush& value() const { return brush_; }
    QComboBox* styleBox() const { return style_; }
    LookColorButton* colorButton() const { return color_; }

private:
    ChartBrush brush_;
    QComboBox* style_;
    LookColorButton* color_;
};

class GradientEditorDialog : public QDialog {
    Q_OBJECT
public:
    explicit GradientEditorDialog(const ChartGradient& gradient, QWidget* parent = nullptr);
    const ChartGradient& value() const { return gradient_; }
    QCheckBox* visibleBox() const { return visible_; }
    QComboBox* directionBox() const { return direction_; }
    QSpinBox* balanceBox() const { return balance_; }
    LookColorButton* startButton() const { return start_; }
    LookColorButton* middleButton() const { return middle_; }
    LookColorButton* endButton() const { return end_; }

private:
    ChartGradient gradient_;
    QCheckBox* visible_;
    QComboBox* direction_;
    QSpinBox* balance_;
    LookColorButton* start_;
    LookColorButton* middle_;
    LookColorButton* end_;
};

// The gradient direction names in ordinal order.
QStringList GradientDirectionNames();

}  // namespace quor
