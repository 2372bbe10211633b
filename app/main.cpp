#include <QApplication>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/mainform.h"
#include "app/qthost.h"
#include "app/signals.h"
#include "core/project/dataconfig.h"
#include "core/files/filetypes.h"
#include "core/files/opendata.h"
#include "core/settings/settings.h"
#include "modelling/engine_registration.h"

int main(int argc, char* argv[]) {
    // The explicit per-user registration of the program's file types; nothing else runs.
    if (argc == 2 && std::strcmp(argv[1], "--register-file-types") == 0) {
        std::string error;
        if (!quor::RegisterFileTypesForUser(quor::ExecutablePath(), quor::UserDataHome(), error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    QApplication app(argc, argv);
    quor::RegisterModellingEngine();
    QApplication::setApplicationName(QString::fromStdString(quor::programName));
    // The interface language is read before any window exists.
    quor::LoadLanguageSetting();
    quor::TMainForm mainForm;
    quor::QtHost qtHost(&mainForm);
    quor::setHost(&qtHost);
    quor::StartUp();
    quor::closeOnTerminationSignals(&mainForm);
    mainForm.show();
    // A file named on the command line (all arguments make one name, so an unquoted path with
    // blanks still opens) is opened once the event loop runs.
    QStringList args = QApplication::arguments();
    args.removeFirst();
    if (!args.isEmpty()) {
        const std::string fileName = args.join(' ').toStdString();
        QTimer::singleShot(0, &mainForm, [&mainForm, fileName] {
            if (quor::OpenDataFile(0, fileName))
                mainForm.setWindowTitle(QString::fromStdString(quor::programName + "  " + fileName));
        });
    }
    const int rc = app.exec();
    quor::SaveProgramSettings();
    quor::setHost(nullptr);
    return rc;
}
