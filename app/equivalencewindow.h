// The "Model equalence plot" window: the family of models of the current station that fit its
// data about as well as its model, shaded from black (best fit) to white, the model in red.
#pragma once

#include <QDialog>

#include "modelling/equivalence.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace quor {

class Chart;

class TForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    Chart* Chart1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QComboBox* ComboBox1 = nullptr;

    void SpeedButton1Click();
    void CheckBox1Click();
    // Draws a plot built by DrawEquivalencePlot.
    void drawPlot(const EquivalencePlot& plot);
    // The wheel over the chart: over the legend it moves the pattern of ticked models.
    void chartWheel(bool up, QPointF pos);

    // The trial inversion (tests replace it; empty: the station inversion).
    StationInverter inverter;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    EquivalencePlot plot_;
};

// Shows the window for the current station, modal and on top, centred on the parent.
void ShowEquivalenceWindow(QWidget* parent);

}  // namespace quor
