#include "app/application.h"

#include <QApplication>
#include <QFileInfo>

#include <exception>

#include "app/mainform.h"
#include "app/optionscommands.h"
#include "views/boreholes/boreholeeditor.h"
#include "views/geology/geologicaleditor.h"
#include "views/viewer3d/sectionsviewer.h"

#include "ui/modal.h"
#include "core/project/dataconfig.h"

namespace quor {

namespace {

void report(const QString& text) {
    // One report at a time: a second exception while the box is up is not shown again.
    static bool reporting = false;
    if (reporting) return;
    reporting = true;
    modal().message(QApplication::activeWindow(), QString::fromStdString(programName), text);
    reporting = false;
}

}  // namespace

bool DeliverGuarded(const std::function<bool()>& deliver) {
    try {
        return deliver();
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    } catch (...) {
        report(QStringLiteral("Unexpected error"));
    }
    return false;
}

bool QuorApplication::notify(QObject* receiver, QEvent* event) {
    return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}

void TakeCommandLineFile(TMainForm& mainForm, const QStringList& arguments) {
    if (arguments.size() < 2) return;
    const QString file = QFileInfo(arguments[1]).absoluteFilePath();
    mainForm.setCommandLineFile(file);
    mainForm.geologicalEditor()->setCommandLineFile(file);
    // A borehole file opens in the borehole editor at its first tick.
    if (Tbhfrm1* editor = boreholeEditor(mainForm)) editor->setCommandLineFile(file);
    // A viewer project or a result file opens the 3D sections viewer in its own file mode (the
    // viewer takes only those).
    if (auto* viewer = qobject_cast<Tsect3dfrm*>(mainForm.longLivedWindow(QStringLiteral("sect3dfrm"))))
        viewer->setCommandLineFile(file);
}

}  // namespace quor
