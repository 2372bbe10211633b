// The analysis windows the model table window opens: the "Correlation matrix" of the current
// station's model and the "Layers summarization" window. Both are modal; the computing is done
// by the modelling routines.
#pragma once

#include <QDialog>

#include "modelling/correlation.h"
#include "modelling/crossplot.h"
#include "modelling/summarise.h"
#include "ui/viewkit/displaystate.h"

class QComboBox;
class QLineEdit;
class QSpinBox;
class QPushButton;
class QToolBar;
class QToolButton;

namespace quor {

class PseudoSectionView;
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

// "Correlation contour plot": the misfit over a 25 x 25 grid of two model quantities of the
// current station, drawn as a colour section (image mode, 50 levels from 1 % to 100 %, with its
// colour bar) over p1 and p2. The section is the program's pseudo-section, asked from the pane
// factory and filled through its view interface.
class TCorPlot : public QDialog {
    Q_OBJECT
public:
    explicit TCorPlot(QWidget* parent = nullptr);
    ~TCorPlot() override;
    int p1Kind = 0, p1Index = 0, p2Kind = 0, p2Index = 1;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;  // compute
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QSpinBox* SpinEdit2 = nullptr;
    QWidget* clientArea = nullptr;            // below the toolbar, holds the section
    QWidget* sectionWidget = nullptr;         // the section's widget, hidden until a computation
    PseudoSectionView* CPseudoSection = nullptr;
    CrossPlot plot;
    // The controls take the pair (kinds, indexes + 1).
    void showPair();
    // The spin boxes' maxima from the current station's model (the layer count for
    // resistivities and chargeabilities, one less for thicknesses); compute is offered only
    // while both quantities exist.
    void updateIndexLimits();
    void SpeedButton1Click();

private:
    DisplayState sectionDisplay_;  // the section keeps a reference: it is deleted first
    void kindChange(int which, int item);
    void indexChange(int which);
    // Axes, levels and points of the section from plot.
    void drawSection();
};
// The model table's "Correlation plot": resistivities of layers 1 and 2, an empty plot.
void ShowCorrelationPlotWindow(QWidget* parent);
// The cross-plot of a pair, computed at once (a double click on the correlation matrix).
void ShowCrossPlotWindow(QWidget* parent, int p1Kind, int p1Index, int p2Kind, int p2Index);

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
