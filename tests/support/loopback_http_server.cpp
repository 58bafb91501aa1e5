#include "tests/support/loopback_http_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace kestrup::test {

namespace {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer() : m_server(new QTcpServer(this)) {
    EXPECT_TRUE(m_server->listen(QHostAddress::LocalHost, 0)) << m_server->errorString().toStdString();
    QObject::connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_pending.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

void LoopbackHttpServer::route(const QString& path, const Route& route) {
    m_routes.insert(path, route);
}

QUrl LoopbackHttpServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

quint16 LoopbackHttpServer::port() const {
    return m_server->serverPort();
}

void LoopbackHttpServer::serve(QTcpSocket* socket) {
    QByteArray& request = m_pending[socket];
    request += socket->readAll();
    // The request is complete with its blank line; a GET has no body.
    const qsizetype end = request.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    m_pending.remove(socket);
    QObject::disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    const QString path = requestLine.size() >= 2
                             ? QString::fromLatin1(requestLine.at(1)).section(QLatin1Char('?'), 0, 0)
                             : QString();
    m_requests.append(path);

    Route route{404, "text/plain", "not found"};
    const auto found = m_routes.constFind(path);
    if (found != m_routes.cend())
        route = *found;
    if (route.neverAnswer)
        return; // the socket stays open until the client gives up or the server goes
    QByteArray answer =
        "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + reasonPhrase(route.status) + "\r\n";
    if (!route.contentType.isEmpty())
        answer += "Content-Type: " + route.contentType + "\r\n";
    if (route.announceLength)
        answer += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    answer += "Connection: close\r\n\r\n" + route.body;
    socket->write(answer);
    socket->disconnectFromHost(); // after the buffered answer has gone out
}

} // namespace kestrup::test
