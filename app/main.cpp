#include <cstdio>
#include <cstring>
#include <string>

#include <QWindow>

#include "app/application.h"
#include "app/mainform.h"
#include "app/signals.h"
#include "core/files/filetypes.h"
#include "core/project/dataconfig.h"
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
    quor::QuorApplication app(argc, argv);
    quor::RegisterModellingEngine();
    QApplication::setApplicationName(QString::fromStdString(quor::programName));
    // The interface language is read before any window exists.
    quor::LoadLanguageSetting();
    quor::TMainForm mainForm;
    quor::TakeCommandLineFile(mainForm, QApplication::arguments());
    // For scripted runs: every caption change on standard output, and the caption of every
    // window that comes to the front.
    if (qEnvironmentVariableIsSet("QUOR_PRINT_CAPTION")) {
        QObject::connect(&mainForm, &QWidget::windowTitleChanged, [](const QString& caption) {
            std::printf("caption: %s\n", caption.toUtf8().constData());
            std::fflush(stdout);
        });
        QObject::connect(&app, &QGuiApplication::focusWindowChanged, [](QWindow* window) {
            if (window == nullptr) return;
            std::printf("front: %s\n", window->title().toUtf8().constData());
            std::fflush(stdout);
        });
    }
    quor::closeOnTerminationSignals(&mainForm);
    mainForm.showMaximized();
    if (qEnvironmentVariableIsEmpty("QUOR_NO_SPLASH")) mainForm.showSplash(5000);
    return app.exec();
}
