// The model buffer in the main window: the Buffer menu's ticks and captions, storing and
// restoring a slot with the "Working with buffer" question, and the "Models from buffer" window
// that draws the five slots of the current station over depth.
#pragma once

#include <QDialog>

#include <array>

#include "core/project/dataconfig.h"

class QComboBox;

namespace quor {

class Chart;
class ChartSeries;
class TMainForm;

// The Buffer menu opened: item k ticked when slot k - 1 of the current station is filled,
// captioned by the slot's name ("Model k" when empty). Nothing without stations.
void Buffer1Click(TMainForm& form);
// "Model 1".."Model 5": store into an empty slot; otherwise ask "To buffer" / "From buffer".
void BufferSlotClick(TMainForm& form, int slot);
// Connects the Buffer menu of the main window.
void ConnectBufferCommands(TMainForm& form);

class Tbufffrm : public QDialog {
    Q_OBJECT
public:
    explicit Tbufffrm(QWidget* parent = nullptr);

    QComboBox* ComboBox1 = nullptr;
    Chart* Chart1 = nullptr;
    std::array<ChartSeries*, 5> series{};
    StationData station;  // a copy of the current station

    void ShowBufferModels();
};

// Buffer > "Open": the current station's slots in the "Models from buffer" window, modal.
void ShowModelsFromBuffer(QWidget* parent);

}  // namespace quor
