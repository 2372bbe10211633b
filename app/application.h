// The program's application object: an exception that escapes a command (a range error of the
// core, a failed allocation) is shown in a message box and the program goes on.
#pragma once

#include <QApplication>

#include <QStringList>

#include <functional>

namespace quor {

class TMainForm;

class QuorApplication : public QApplication {
public:
    QuorApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs a delivery; an exception that escapes it is reported in a message box (through the dialog
// seam) and the delivery counts as not handled.
bool DeliverGuarded(const std::function<bool()>& deliver);

// The file to open is the first argument left after Qt's own options (arguments as
// QApplication::arguments() gives them, the program first): the main window opens it at its first
// timer tick, the geological editor (a ".sec" file) at its own. A relative name is made absolute.
void TakeCommandLineFile(TMainForm& mainForm, const QStringList& arguments);

}  // namespace quor
