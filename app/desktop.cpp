#include "app/desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace quor {

namespace {

std::function<bool(const QUrl&)> urlOpener;

// On a freedesktop system the opener hands every file to xdg-open, which starts even when no
// program is registered for the file's type and then shows nothing: ask first whether one is.
// False only when the question could be asked and found no program.
bool desktopHasProgramFor(const QUrl& url) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID)
    if (!url.isLocalFile()) return true;
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty()) return true;
    const QString type = QMimeDatabase().mimeTypeForFile(QFileInfo(url.toLocalFile())).name();
    QProcess p;
    p.start(query, {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!p.waitForFinished(3000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished(1000);
        return true;
    }
    return !p.readAllStandardOutput().trimmed().isEmpty();
#else
    Q_UNUSED(url);
    return true;
#endif
}

}  // namespace

bool OpenUrl(const QUrl& url) {
    if (urlOpener) return urlOpener(url);
    return desktopHasProgramFor(url) && QDesktopServices::openUrl(url);
}

void SetUrlOpener(std::function<bool(const QUrl&)> opener) { urlOpener = std::move(opener); }

}  // namespace quor
