#pragma once

// A tiny HTTP host on loopback for the companies a screen calls directly: it
// keeps each request as it came on the wire (GET bodies included, which the
// stand-in's parser drops) and answers every request with the scripted status
// and body, then closes the connection.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

namespace selvo::testing {

class RawHttpHost final : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray target;  // path and query as sent
        QByteArray head;    // the request line and headers
        QByteArray body;
    };

    RawHttpHost()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                auto buffer = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    const qsizetype end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray head = buffer->left(end);
                    qsizetype length = 0;
                    for (const QByteArray& line : head.split('\n'))
                        if (line.toLower().startsWith("content-length:"))
                            length = line.mid(15).trimmed().toLongLong();
                    if (buffer->size() < end + 4 + length)
                        return;
                    const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
                    m_requests.append({first.value(0), first.value(1), head, buffer->mid(end + 4, length)});
                    const QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: "
                                              "application/json\r\nConnection: close\r\nContent-Length: "
                                              + QByteArray::number(body.size()) + "\r\n\r\n" + body;
                    socket->write(answer);
                    socket->disconnectFromHost();
                });
            }
        });
    }

    [[nodiscard]] QString origin() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }
    [[nodiscard]] const QList<Request>& requests() const { return m_requests; }
    void clear() { m_requests.clear(); }

    int status = 200;
    QByteArray body = "{}";

private:
    QTcpServer m_server;
    QList<Request> m_requests;
};

}  // namespace selvo::testing
