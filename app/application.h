// The program's application object: an exception that escapes a command (a range error of the
// core, a failed allocation) is shown in a message box and the program goes on.
#pragma once

#include <QApplication>

#include <functional>

namespace quor {

class QuorApplication : public QApplication {
public:
    QuorApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs a delivery; an exception that escapes it is reported in a message box (through the dialog
// seam) and the delivery counts as not handled.
bool DeliverGuarded(const std::function<bool()>& deliver);

}  // namespace quor
