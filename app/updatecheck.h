// The update check: asks the web server for the modification date (Last-Modified) of the update
// package and compares it with the date of the program's own executable. A newer package is
// opened in the desktop's browser; otherwise the user is told the date of the latest release.
//
// The request runs on the event loop (the window stays usable), carries the user agent
// "LastModifiedRss", bypasses every cache, reads only the reply's headers and gives up after a
// time limit. Any failure ends the check silently.
#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;


namespace quor {

// y * 360 + m * 30 + d: every month counts 30 days, every year 360; only used to order dates.
int UpdateDayNumber(const QDate& date);
// A date with year, month or day 0 (or none at all).
bool IsEmptySystemTime(int year, int month, int day);
// "Last version : " + year, month and day in decimal, separated by single blanks.
QString LastVersionText(const QDate& packageDate);

class UpdateChecker : public QObject {
    Q_OBJECT
public:
    explicit UpdateChecker(QObject* parent = nullptr);
    ~UpdateChecker() override;

    // Starts a check of the package at address (http or https only). False when no request is
    // made: an empty or other address, or a check already pending.
    bool start(const QString& address);
    bool pending() const { return pending_; }

    // The date of the executable (local calendar date of its modification time); tests set one.
    void setExecutableDate(const QDate& date) { executableDate_ = date; }
    QDate executableDate() const;
    void setPauseMs(int ms) { pauseMs_ = ms; }
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }
    // The window the "Last version" message belongs to.
    void setMessageParent(QWidget* parent) { messageParent_ = parent; }

signals:
    void started(const QString& address);
    // The package is newer (and its address was opened): true; anything else: false.
    void finished(bool newer);

private:
    void sendRequest();
    void headersArrived();
    void fail();
    void finish(bool newer);

    QNetworkAccessManager* manager_ = nullptr;
    QPointer<QNetworkReply> reply_;
    QTimer* limit_ = nullptr;
    QString address_;
    QDate executableDate_;
    QPointer<QWidget> messageParent_;
    int pauseMs_ = 500;
    int timeoutMs_ = 15000;
    bool pending_ = false;
};

}  // namespace quor
