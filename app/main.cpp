#include <QApplication>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/mainform.h"
#include "app/qthost.h"
#include "app/signals.h"
#include "core/dataconfig.h"
#include "core/filetypes.h"
#include "core/settings.h"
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
    const int rc = app.exec();
    quor::SaveProgramSettings();
    quor::setHost(nullptr);
    return rc;
}
