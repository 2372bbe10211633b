// SIGTERM and SIGINT close the main window normally, so that its close handling runs.
#pragma once

class QWidget;

namespace quor {
void closeOnTerminationSignals(QWidget* mainWindow);
}
