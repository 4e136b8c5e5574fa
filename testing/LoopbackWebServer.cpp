/*
 * Serves canned pages from inside the test's own Qt event loop, so requests are answered only
 * while that loop runs. Each connection gets one reply and is then closed, and no-store keeps the
 * browser from reusing an earlier answer, so repeated loads show up in the recorded paths.
 */
#include "testing/LoopbackWebServer.h"

#include <QTcpSocket>

namespace pel::test {

LoopbackWebServer::LoopbackWebServer()
{
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is drained.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

std::string LoopbackWebServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
}

// Runs at each arrival of data. peek() leaves an incomplete head in the buffer, so the next call
// sees it from its start.
void LoopbackWebServer::answer(QTcpSocket* socket)
{
    // Requests are small: wait for the whole head before answering.
    if (!socket->peek(socket->bytesAvailable()).contains("\r\n\r\n"))
        return;
    const QByteArray head = socket->readAll();
    // "GET /a.html HTTP/1.1" gives "/a.html" as the second word; a query string stays part of the
    // path.
    const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
    const std::string path = words.size() >= 2 ? words[1].toStdString() : std::string();
    requested_.push_back(path);
    // A redirect wins over a page registered at the same path.
    if (auto moved = redirects_.find(path); moved != redirects_.end()) {
        socket->write("HTTP/1.1 302 Found\r\nLocation: " + QByteArray::fromStdString(moved->second)
                      + "\r\nCache-Control: no-store\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    auto found = pages_.find(path);
    QByteArray body = found == pages_.end() ? QByteArray("<html><body>not found</body></html>")
                                            : QByteArray::fromStdString(found->second);
    QByteArray reply = found == pages_.end() ? "HTTP/1.1 404 Not Found\r\n" : "HTTP/1.1 200 OK\r\n";
    reply += "Content-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nConnection: close\r\n";
    reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    socket->write(reply);
    // Qt sends the bytes still waiting to be written before it closes the connection.
    socket->disconnectFromHost();
}

} // namespace pel::test
