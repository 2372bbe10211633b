#include "app/application.h"

#include <QApplication>

#include <exception>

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

}  // namespace quor
