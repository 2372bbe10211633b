#include "app/desktop.h"

#include <QDesktopServices>

namespace quor {

namespace {
std::function<bool(const QUrl&)> urlOpener;
}

bool OpenUrl(const QUrl& url) { return urlOpener ? urlOpener(url) : QDesktopServices::openUrl(url); }

void SetUrlOpener(std::function<bool(const QUrl&)> opener) { urlOpener = std::move(opener); }

}  // namespace quor
