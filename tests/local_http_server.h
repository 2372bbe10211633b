// A small HTTP server on 127.0.0.1 for tests of the program's requests: it records every request
// and answers each through the test's function, or never answers (a silent answer keeps the
// connection open). It serves from the event loop of the test's thread.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

namespace quor::test {

class LocalHttpServer : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray contentType = "image/gif";
        QByteArray body;
        bool silent = false;  // no answer at all
    };
    // Called with the request target (path and query as sent).
    std::function<Answer(const QByteArray& target)> respond;
    QList<QByteArray> targets;
    QList<QByteArray> userAgents;
    int connections = 0;

    LocalHttpServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] { accept(); });
    }
    bool listening() const { return server_.isListening(); }
    QString address() const { return QStringLiteral("http://127.0.0.1:") + QString::number(server_.serverPort()); }

private:
    void accept() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            ++connections;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        }
    }
    void read(QTcpSocket* socket) {
        QByteArray& pending = pending_[socket];
        pending += socket->readAll();
        const qsizetype headEnd = pending.indexOf("\r\n\r\n");
        if (headEnd < 0) return;
        const QList<QByteArray> lines = pending.left(headEnd).split('\n');
        pending.clear();
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        const QByteArray target = first.value(1);
        targets << target;
        for (const QByteArray& line : lines)
            if (line.toLower().startsWith("user-agent:")) userAgents << line.mid(11).trimmed();
        const Answer a = respond ? respond(target) : Answer{404, "Not Found", "text/plain", "no such picture"};
        if (a.silent) return;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + a.reason + "\r\n";
        out += "Content-Type: " + a.contentType + "\r\n";
        out += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n";
        out += a.body;
        socket->write(out);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> pending_;
};

}  // namespace quor::test
