// The "Array" window: a schematic of the electrode layout of every spacing of the profile. For
// spacing i a red bracket of the current electrodes rises above the axis and a blue bracket of
// the potential electrodes hangs below it, each labelled i + 1, so the user sees how the array
// grows from spacing to spacing. The window reads the electrode geometry the forward engine
// prepared for the loaded profile; it is created once by the main window.
#pragma once

#include <QWidget>

#include "core/project/project.h"

namespace quor {

class Chart;
class ChartSeries;

class Tarform : public QWidget {
    Q_OBJECT
public:
    explicit Tarform(QWidget* parent = nullptr);

    Chart* Chart1 = nullptr;
    ChartSeries* Series1 = nullptr;  // current electrodes, red
    ChartSeries* Series2 = nullptr;  // potential electrodes, blue

    // Clears both series and draws one bracket pair per spacing of the profile (the project's
    // profile without an argument), from the electrode geometry of the forward engine.
    void DrawElectrodeArray();
    void DrawElectrodeArray(const ProfileData& profile);

private:
    void FormCreate();
};

}  // namespace quor
