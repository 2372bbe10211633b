// The analysis windows the model table window opens: the "Correlation matrix" of the current
// station's model and the "Layers summarization" window. Both are modal; the computing is done
// by the modelling routines.
#pragma once

#include <QDialog>

#include "modelling/correlation.h"
#include "modelling/summarise.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace quor {

class StringGrid;

// The correlation matrix as a grid: labels in row 0 and column 0, each coefficient coloured from
// blue (-1) through white to red (+1), then the rows "par", "min" and "max". A double click on a
// coefficient opens the cross-plot of its two parameters.
class TCorrForm : public QDialog {
    Q_OBJECT
public:
    explicit TCorrForm(QWidget* parent = nullptr);
    void setMatrix(const ararofdoubleM& matrix, const ararofboolM& mask);
    StringGrid* grid() const { return grid_; }
    const CorrelationGrid& table() const { return table_; }

private:
    StringGrid* grid_ = nullptr;
    CorrelationGrid table_;
    ararofboolM mask_;
    arofintM colors_;
};

// Computes the matrix of the current station and shows it; false (nothing shown) when fewer
// than two parameters are free.
bool ShowCorrelationMatrixWindow(QWidget* parent);

// "Layers summarization": the window over LayerSummaryWindow.
class TRefocForm : public QDialog {
    Q_OBJECT
public:
    explicit TRefocForm(QWidget* parent = nullptr);
    LayerSummaryWindow logic;
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QToolButton* spinUp = nullptr;
    QToolButton* spinDown = nullptr;
    QPushButton* abcPicBtn1 = nullptr;  // "Apply"
    QPushButton* abcPicBtn2 = nullptr;  // "Close"
    QPushButton* abcPicBtn3 = nullptr;  // "<"
    QPushButton* abcPicBtn4 = nullptr;  // ">"
    // The controls show the logic's state.
    void showState();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(QKeyEvent* event);
    bool syncing_ = false;
};

// Opens the window for the current station as the model table's menu does.
void ShowLayerSummaryWindow(QWidget* parent);

}  // namespace quor
