#pragma once

// A small HTTP/1.1 server on 127.0.0.1 that a test starts itself: canned
// answers by path, routes that never answer, and a log of what was asked.
// It runs on the thread that made it and answers while that thread's event
// loop runs (waitUntil).

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

namespace kestrup::test {

class LoopbackHttpServer : public QObject {
public:
    struct Route {
        int status = 200;
        QByteArray contentType; // no Content-Type header when empty
        QByteArray body;
        // Without a Content-Length the body ends when the connection closes,
        // so the client learns its size only while reading.
        bool announceLength = true;
        // Accepts the request and never answers it.
        bool neverAnswer = false;
    };

    // Listens on a free port; a failure to listen fails the test.
    LoopbackHttpServer();
    ~LoopbackHttpServer() override;

    // Answers GET `path` (without the query) with `route`. Any other path gets
    // 404 with a short text page.
    void route(const QString& path, const Route& route);
    void route(const QString& path, int status, const QByteArray& contentType, const QByteArray& body) {
        route(path, Route{status, contentType, body});
    }

    // "http://127.0.0.1:<port>" + `path`.
    QUrl url(const QString& path) const;
    quint16 port() const;

    // The paths asked for, in order.
    QStringList requests() const { return m_requests; }

private:
    void serve(QTcpSocket* socket);

    QTcpServer* m_server;
    QHash<QString, Route> m_routes;
    QStringList m_requests;
    QHash<QTcpSocket*, QByteArray> m_pending; // requests still arriving
};

} // namespace kestrup::test
