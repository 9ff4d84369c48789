#include "runner/single_instance.h"

#include <QLocalSocket>

#include <unistd.h>

namespace selvo::runner {

namespace {
constexpr qint64 kMaxMessage = 64 * 1024;
}

SingleInstance::SingleInstance(QString name, QObject* parent) : QObject(parent), m_name(std::move(name))
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (socket->bytesAvailable() > kMaxMessage) {
                    socket->abort();
                    return;
                }
                while (socket->canReadLine()) {
                    const QString link = QString::fromUtf8(socket->readLine()).trimmed();
                    if (!link.isEmpty())
                        emit linkReceived(link);
                }
            });
        }
    });
}

QString SingleInstance::defaultName()
{
    return QStringLiteral("selvo-%1").arg(::getuid());
}

bool SingleInstance::handOver(const QStringList& links, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    for (const QString& link : links) {
        QString line = link;
        line.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        socket.write(line.toUtf8() + '\n');
    }
    socket.flush();
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen()
{
    // Only this user may connect.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server.listen(m_name))
        return true;
    // A socket left behind by a program that ended abruptly.
    QLocalServer::removeServer(m_name);
    return m_server.listen(m_name);
}

}  // namespace selvo::runner
