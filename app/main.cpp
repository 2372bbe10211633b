#include <QApplication>

#include "app/mainform.h"
#include "app/qthost.h"
#include "app/signals.h"
#include "core/dataconfig.h"
#include "modelling/engine_registration.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    quor::RegisterModellingEngine();
    QApplication::setApplicationName(QString::fromStdString(quor::programName));
    quor::TMainForm mainForm;
    quor::QtHost qtHost(&mainForm);
    quor::setHost(&qtHost);
    quor::closeOnTerminationSignals(&mainForm);
    mainForm.show();
    const int rc = app.exec();
    quor::setHost(nullptr);
    return rc;
}
