/*
 * start checks the address, marks a check pending and schedules sendRequest after pauseMs_.
 * sendRequest sends the request and starts the time limit. headersArrived waits for the final
 * status, then drops the reply and compares dates. The time limit and an early end both go through
 * fail. Every path ends in finish, and pending_ makes each check end only once.
 */
#include "app/updatecheck.h"

#include <QDateTime>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "app/desktop.h"
#include "ui/modal.h"
#include "core/project/dataconfig.h"
#include "core/settings/settings.h"

namespace quor {

// Example: March 5 and March 6 of 2024 give 728735 and 728736.
int UpdateDayNumber(const QDate& d) { return d.year() * 360 + d.month() * 30 + d.day(); }

bool IsEmptySystemTime(int year, int month, int day) { return year == 0 || month == 0 || day == 0; }

QString LastVersionText(const QDate& d) {
    return QString("Last version : %1 %2 %3").arg(d.year()).arg(d.month()).arg(d.day());
}

UpdateChecker::UpdateChecker(QObject* parent) : QObject(parent) {
    limit_ = new QTimer(this);
    limit_->setSingleShot(true);
    connect(limit_, &QTimer::timeout, this, &UpdateChecker::fail);
}

UpdateChecker::~UpdateChecker() {
    if (reply_) {
        // Disconnected first: aborting emits finished, which must not reach this object while it
        // is being destroyed.
        reply_->disconnect(this);
        reply_->abort();
    }
}

QDate UpdateChecker::executableDate() const {
    // A date set by a test wins over the file's modification time.
    if (executableDate_.isValid()) return executableDate_;
    return QFileInfo(QString::fromStdString(ExecutablePath())).lastModified().toLocalTime().date();
}

bool UpdateChecker::start(const QString& address) {
    // pending_ stays true until finish, so a second start meanwhile is refused.
    if (pending_) return false;
    const QUrl url(address, QUrl::StrictMode);
    if (address.isEmpty() || !url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return false;
    pending_ = true;
    address_ = address;
    emit started(address);
    QTimer::singleShot(pauseMs_, this, &UpdateChecker::sendRequest);
    return true;
}

void UpdateChecker::sendRequest() {
    if (!pending_) return;
    if (!manager_) {
        // The manager is made on the first request, after system proxy settings are switched on.
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        manager_ = new QNetworkAccessManager(this);
    }
    QNetworkRequest request{QUrl(address_)};
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("LastModifiedRss"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    reply_ = manager_->get(request);
    // Only the headers are read: a small buffer keeps the body from being fetched meanwhile.
    reply_->setReadBufferSize(16 * 1024);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &UpdateChecker::headersArrived);
    connect(reply_, &QNetworkReply::finished, this, [this] {
        // Finished without usable headers (an error, a closed connection).
        if (pending_) fail();
    });
    // When the limit runs out, fail aborts the request.
    limit_->start(timeoutMs_);
}

void UpdateChecker::headersArrived() {
    if (!pending_ || !reply_) return;
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) return;  // not the final answer yet
    const int code = status.toInt();
    if (code >= 300 && code < 400) return;  // a redirect being followed
    const QVariant header = reply_->header(QNetworkRequest::LastModifiedHeader);
    // Only the headers are wanted: the package itself is not downloaded.
    QNetworkReply* reply = reply_;
    // reply_ is cleared and disconnected before abort, because abort emits finished while pending_
    // is still true; the finished handler would otherwise call fail and end the check a second
    // time.
    reply_ = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    limit_->stop();
    const QDateTime modified = header.toDateTime();
    if (code < 200 || code >= 300 || !modified.isValid()) {
        finish(false);
        return;
    }
    const QDate package = modified.toUTC().toLocalTime().date();
    if (!package.isValid() || IsEmptySystemTime(package.year(), package.month(), package.day())) {
        finish(false);
        return;
    }
    // Only a package from a later day opens the address; on the same day or earlier, the release
    // date is shown instead.
    if (UpdateDayNumber(executableDate()) < UpdateDayNumber(package)) {
        OpenUrl(QUrl(address_));
        finish(true);
        return;
    }
    modal().message(messageParent_, QString::fromStdString(programName), LastVersionText(package));
    finish(false);
}

void UpdateChecker::fail() {
    if (!pending_) return;
    limit_->stop();
    if (reply_) {
        QNetworkReply* reply = reply_;
        reply_ = nullptr;
        // Disconnected for the same reason as in headersArrived.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    finish(false);
}

void UpdateChecker::finish(bool newer) {
    // Cleared before the signal, so a receiver of finished may start a new check at once.
    pending_ = false;
    emit finished(newer);
}

}  // namespace quor
