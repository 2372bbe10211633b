// The MT plot of the main window: observed and computed apparent resistivity and phase of the
// current station's magnetotelluric samples with their misfit in the title; the MT data
// commands of the Options menu and the "Stations positions" check of a keyword MT file.
#pragma once

#include <QDialog>
#include <QWidget>

#include "ui/viewkit/viewinterfaces.h"
#include "core/project/dataconfig.h"

namespace quor {

class Chart;
class ChartSeries;
class StringGrid;
class TMainForm;

class TMtPlot : public QWidget, public MtPlotView {
    Q_OBJECT
public:
    // `window` is the tool window whose visibility decides whether the series are refilled.
    explicit TMtPlot(QWidget* window, QWidget* parent = nullptr);

    void DrawMtPlot(StationData& station) override;

    Chart* Chart2 = nullptr;
    ChartSeries* LineSeries1 = nullptr;  // observed apparent resistivity
    ChartSeries* LineSeries2 = nullptr;  // computed
    ChartSeries* Series3 = nullptr;      // observed phase
    ChartSeries* Series4 = nullptr;      // computed phase

private:
    QWidget* window_;
};

// "Stations positions": rows "#", "title", "pos", "use" of the blocks of a keyword MT file.
class Tstefrm : public QDialog {
    Q_OBJECT
public:
    explicit Tstefrm(QWidget* parent = nullptr);
    StringGrid* grid = nullptr;
};

// Fills the form from the blocks, shows it modally and reads it back however it was closed:
// a "pos" that reads as a number replaces the position; "use" takes the tick.
void EditMtStationPositions(QWidget* owner, arofstrM& positionTexts, arofboolM& use);

// Builds the MT plot into the main window's tool window 4 and connects the MT data commands.
TMtPlot* InstallMtPlot(TMainForm& form);
// Shows the MT plot tool window in front; with `activate` false the main window keeps the
// keyboard (the station keys go on working).
void ShowMtPlotWindow(TMainForm& form, bool activate = true);
// Menu states of "Options" and "MT data".
void Options1Click(TMainForm& form);
void MTdata1Click(TMainForm& form);

}  // namespace quor
