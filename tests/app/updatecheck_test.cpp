/*
 * Tests the update checker against a local HTTP server. A check requests the package address and
 * reads its Last-Modified date. It compares that date with the executable's date by day numbers,
 * then either opens the address (newer) or shows the package's date, without taking the whole
 * body. LocalServer answers each connection once with chosen headers and an optional body, and
 * records the request and how much body the client took. UpdateCheckTest gives each test a checker
 * with no pause and a fixed executable date, plus one server. The main-window tests use the form's
 * own checker, the settings file and the monthly check made on showing.
 */
#include "app/updatecheck.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "app/desktop.h"
#include "mainform_fixture.h"

namespace quor {
namespace {

// A small HTTP server on 127.0.0.1 that answers every request with chosen headers.
class LocalServer : public QObject {
public:
    // Silent reads requests but never answers, so the client can only end by its timeout.
    enum class Mode { Answer, Silent };
    Mode mode = Mode::Answer;
    QByteArray lastModified;      // empty: no Last-Modified header
    qint64 bodySize = 0;          // bytes of body behind the headers
    int connections = 0;
    QByteArray request;           // the last request's header block
    // Stays -1 until a connection that had a body disconnects; the tests poll it to learn when
    // that happened.
    qint64 bodyBytesSent = -1;    // body bytes the client took before the connection ended
    bool closedEarly = false;

    LocalServer() {
        // Port 0 lets the system pick a free port; url() reads it back, so every server gets its
        // own address.
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) accept(s);
        });
    }
    quint16 port() const { return server_.serverPort(); }
    QString url(const QString& scheme = "http") const {
        return QString("%1://127.0.0.1:%2/quor/update.zip").arg(scheme).arg(port());
    }
    void close() { server_.close(); }

private:
    void accept(QTcpSocket* s) {
        ++connections;
        s->setParent(this);
        // The shared buffer keeps one connection's bytes across readyRead calls, since the header
        // block may arrive in pieces.
        auto buffer = std::make_shared<QByteArray>();
        connect(s, &QTcpSocket::readyRead, this, [this, s, buffer] {
            buffer->append(s->readAll());
            const int end = buffer->indexOf("\r\n\r\n");
            // Waits for the blank line that ends the headers; the "answered" property keeps later
            // readyRead calls on the same socket from writing a second response.
            if (end < 0 || mode == Mode::Silent || s->property("answered").toBool()) return;
            s->setProperty("answered", true);
            request = buffer->left(end);
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\n";
            if (!lastModified.isEmpty()) head += "Last-Modified: " + lastModified + "\r\n";
            head += "Content-Length: " + QByteArray::number(bodySize) + "\r\nConnection: close\r\n\r\n";
            s->write(head);
            if (bodySize > 0) {
                const qint64 headSize = head.size();
                auto written = std::make_shared<qint64>(0);
                // bytesWritten counts header and body together, so headSize is subtracted on
                // disconnect. For example, with a 32 MiB body and a client that drops after 1 MiB,
                // bodyBytesSent is about 1 MiB and closedEarly is true.
                connect(s, &QTcpSocket::bytesWritten, this, [written](qint64 n) { *written += n; });
                connect(s, &QTcpSocket::disconnected, this, [this, written, headSize] {
                    bodyBytesSent = *written - headSize;
                    closedEarly = bodyBytesSent < bodySize;
                });
                s->write(QByteArray(static_cast<int>(bodySize), 'z'));
            } else {
                // With no body, the server ends the connection itself right after the head.
                s->disconnectFromHost();
            }
        });
    }
    QTcpServer server_;
};

class UpdateCheckTest : public test::MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        checker.setPauseMs(0);
        checker.setTimeoutMs(3000);
        // The executable date 2012-03-07 is the reference for the Last-Modified dates the tests
        // serve.
        checker.setExecutableDate(QDate(2012, 3, 7));
    }
    // Runs one check and returns its result (nullopt when none started or none ended).
    std::optional<bool> run(const QString& address) {
        QSignalSpy done(&checker, &UpdateChecker::finished);
        // A refused start and a wait that times out both give nullopt, so neither can pass for a
        // false result.
        if (!checker.start(address)) return std::nullopt;
        if (!done.wait(10000)) return std::nullopt;
        // The first argument of the first finished emission: true when a newer package was found.
        return done.at(0).at(0).toBool();
    }
    UpdateChecker checker;
    LocalServer server;
};

TEST_F(UpdateCheckTest, DayNumbersCountThirtyDaysAMonth) {
    EXPECT_EQ(UpdateDayNumber(QDate(2012, 1, 31)), UpdateDayNumber(QDate(2012, 2, 1)));
    EXPECT_LT(UpdateDayNumber(QDate(2012, 3, 7)), UpdateDayNumber(QDate(2012, 3, 8)));
    // A month of 0 counts as an empty time.
    EXPECT_TRUE(IsEmptySystemTime(2012, 0, 7));
    EXPECT_FALSE(IsEmptySystemTime(2012, 3, 7));
    EXPECT_EQ(LastVersionText(QDate(2012, 3, 7)), "Last version : 2012 3 7");
}

TEST_F(UpdateCheckTest, ThePackageOfTheSameDayIsNotNewerAndItsDateIsShown) {
    // Same day as the executable, later hour: not newer, so the date is shown and nothing is
    // opened.
    server.lastModified = "Wed, 07 Mar 2012 12:00:00 GMT";
    EXPECT_EQ(run(server.url()), false);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, "Last version : 2012 3 7");
    EXPECT_TRUE(openedUrls.empty());
    EXPECT_TRUE(server.request.contains("\r\nUser-Agent: LastModifiedRss"));
    EXPECT_TRUE(server.request.startsWith("GET /quor/update.zip HTTP/1.1"));
}

TEST_F(UpdateCheckTest, ANewerPackageIsOpenedOnce) {
    server.lastModified = "Thu, 08 Mar 2012 12:00:00 GMT";
    EXPECT_EQ(run(server.url()), true);
    ASSERT_EQ(openedUrls.size(), 1u);
    EXPECT_EQ(openedUrls[0], QUrl(server.url()));
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(UpdateCheckTest, TheLastOfJanuaryEqualsTheFirstOfFebruary) {
    // Under thirty-day months a package one calendar day later is still not newer here.
    checker.setExecutableDate(QDate(2012, 1, 31));
    server.lastModified = "Wed, 01 Feb 2012 12:00:00 GMT";
    EXPECT_EQ(run(server.url()), false);
    EXPECT_TRUE(openedUrls.empty());
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, "Last version : 2012 2 1");
}

TEST_F(UpdateCheckTest, FailuresEndSilently) {
    struct Case {
        const char* name;
        QByteArray header;
        bool silentServer;
        bool closedPort;
    };
    const Case cases[] = {
        {"invalid date", "Sat, 00 Xxx 0000 00:00:00 GMT", false, false},
        {"no header", "", false, false},
        {"server never answers", "", true, false},
        {"closed port", "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalServer local;
        local.lastModified = c.header;
        local.mode = c.silentServer ? LocalServer::Mode::Silent : LocalServer::Mode::Answer;
        const QString address = local.url();
        // Closing after the URL is taken leaves an address with nobody listening.
        if (c.closedPort) local.close();
        // The silent case fails only by timeout, so a short one keeps it quick.
        checker.setTimeoutMs(c.silentServer ? 300 : 3000);
        EXPECT_EQ(run(address), false);
        EXPECT_TRUE(dialogs.calls.empty());
        EXPECT_TRUE(openedUrls.empty());
        // After any failure no check stays pending, so a later one can start.
        EXPECT_FALSE(checker.pending());
    }
}

TEST_F(UpdateCheckTest, ThePackageItselfIsNotDownloaded) {
    server.lastModified = "Wed, 07 Mar 2012 12:00:00 GMT";
    // A body this large cannot be taken whole before the checker ends the connection after reading
    // the headers.
    server.bodySize = 32 * 1024 * 1024;
    EXPECT_EQ(run(server.url()), false);
    // Waits up to about 2 s for the disconnected handler to record the byte count.
    for (int i = 0; i < 100 && server.bodyBytesSent < 0; ++i) QTest::qWait(20);
    EXPECT_TRUE(server.closedEarly) << server.bodyBytesSent;
}

TEST_F(UpdateCheckTest, NoRequestWithoutAnHttpAddressOrWhileOneIsPending) {
    EXPECT_FALSE(checker.start(""));
    EXPECT_FALSE(checker.start("ftp://127.0.0.1/x.zip"));
    EXPECT_FALSE(checker.start("file:///etc/passwd"));
    server.mode = LocalServer::Mode::Silent;
    checker.setTimeoutMs(300);
    QSignalSpy done(&checker, &UpdateChecker::finished);
    EXPECT_TRUE(checker.start(server.url()));
    // While the first check waits on the silent server, a second start is refused: one finished
    // signal and one connection result.
    EXPECT_FALSE(checker.start(server.url()));
    ASSERT_TRUE(done.wait(5000));
    EXPECT_EQ(done.size(), 1);
    EXPECT_EQ(server.connections, 1);
}

// ---- the main window ----

TEST_F(UpdateCheckTest, TheMenuCommandAsksTheConfiguredAddress) {
    TMainForm& f = makeForm();
    f.show();
    f.updateChecker()->setPauseMs(0);
    f.updateChecker()->setExecutableDate(QDate(2012, 3, 7));
    // No address: nothing is requested, the user is told.
    f.action("Checkforupdates1")->trigger();
    EXPECT_EQ(server.connections, 0);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_TRUE(dialogs.calls[0].text.startsWith("No address of the update package"));
    {
        IniFile ini(settingsPath());
        ini.writeString(CommonSection, "updateurl", server.url().toStdString());
    }
    server.lastModified = "Fri, 09 Mar 2012 12:00:00 GMT";
    QSignalSpy done(f.updateChecker(), &UpdateChecker::finished);
    f.action("Checkforupdates1")->trigger();
    ASSERT_TRUE(done.wait(10000));
    EXPECT_TRUE(done.at(0).at(0).toBool());
    ASSERT_EQ(openedUrls.size(), 1u);
    EXPECT_EQ(server.connections, 1);
}

// One row of the monthly check: the day the form sees, checkupd in the settings before and after,
// the updatecheck switch, and whether a check starts.
struct MonthlyCase {
    int day;
    int checkupdBefore;
    bool enabled;
    bool checks;
    int checkupdAfter;
};

TEST_F(UpdateCheckTest, TheMonthlyCheckStartsOnceTheWindowIsShown) {
    // On the 2nd with checkupd 5 a check runs and checkupd becomes 0, so a second start that day
    // does not check; on the 3rd checkupd is set back to 5.
    const MonthlyCase cases[] = {
        {2, 5, true, true, 0},    // first start on the 2nd
        {2, 0, true, false, 0},   // second start on the 2nd
        {3, 0, true, false, 5},   // the 3rd resets
        {2, 5, false, false, 0},  // checks turned off
    };
    for (const MonthlyCase& c : cases) {
        // Packs the case into one number for the trace, e.g. day 2, checkupd 5, enabled gives 251.
        SCOPED_TRACE(c.day * 100 + c.checkupdBefore * 10 + c.enabled);
        LocalServer local;
        local.mode = LocalServer::Mode::Silent;
        {
            IniFile ini(settingsPath());
            ini.writeInteger(CommonSection, "checkupd", c.checkupdBefore);
            ini.writeInteger(CommonSection, "updatecheck", c.enabled ? 1 : 0);
            // An https address on a silent server, so a started check ends only by its 200 ms
            // timeout.
            ini.writeString(CommonSection, "updateurl", local.url("https").toStdString());
        }
        // Fixes the day the form sees; it is cleared after each case.
        SetDayOfMonthSource([&c] { return c.day; });
        TMainForm& f = makeForm();
        f.updateChecker()->setPauseMs(0);
        f.updateChecker()->setTimeoutMs(200);
        QSignalSpy started(f.updateChecker(), &UpdateChecker::started);
        QTest::qWait(20);
        EXPECT_EQ(started.size(), 0);  // not before the window is shown
        // Before showing, a due check is held as its address in pendingUpdateCheck, empty when
        // none is due.
        EXPECT_EQ(f.pendingUpdateCheck().isEmpty(), !c.checks);
        f.show();
        QTest::qWait(50);
        EXPECT_EQ(started.size(), c.checks ? 1 : 0);
        if (!c.checks) {
            EXPECT_EQ(local.connections, 0);
        }
        IniFile ini(settingsPath());
        EXPECT_EQ(ini.readInteger(CommonSection, "checkupd", -1), c.checkupdAfter);
        QSignalSpy done(f.updateChecker(), &UpdateChecker::finished);
        // A started check is waited out before the form is destroyed.
        if (f.updateChecker()->pending()) {
            EXPECT_TRUE(done.wait(5000));
        }
        // Destroying the form lets the next case build a new one from the rewritten settings.
        form.reset();
        SetDayOfMonthSource(nullptr);
    }
}

}  // namespace
}  // namespace quor
