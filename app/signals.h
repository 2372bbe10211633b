// SIGTERM and SIGINT close the main window normally, so that its close handling runs. The main
// window then asks no question: changed work is written to its autosave file.
#pragma once

class QWidget;

namespace quor {
void closeOnTerminationSignals(QWidget* mainWindow);
}
