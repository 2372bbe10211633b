// Handing files and addresses to the desktop (a PDF viewer, a text editor, the web browser).
// Tests replace the opener so that nothing is started.
#pragma once

#include <QUrl>

#include <functional>

namespace quor {

// Opens the address with the desktop's program for it; false when none could be started.
bool OpenUrl(const QUrl& url);
// nullptr restores QDesktopServices.
void SetUrlOpener(std::function<bool(const QUrl&)> opener);

}  // namespace quor
