#include "runner/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QLockFile>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace selvo::runner {

namespace {
constexpr qint64 kMaxMessage = 64 * 1024;

// Whether a live instance listens under `name`.
bool ownerAnswers(const QString& name)
{
    QLocalSocket probe;
    probe.connectToServer(name);
    const bool live = probe.waitForConnected(500);
    probe.abort();
    return live;
}
}  // namespace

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
#ifdef _WIN32
    // Windows pipe names are seen by every user of the machine: one name per user profile.
    const QByteArray home = QDir::homePath().toUtf8();
    return QStringLiteral("selvo-%1")
        .arg(QString::fromLatin1(QCryptographicHash::hash(home, QCryptographicHash::Sha256).toHex().left(16)));
#else
    return QStringLiteral("selvo-%1").arg(::getuid());
#endif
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
    // On a pipe without a buffer a write completes only once the running
    // program has read it: the links are handed over only then.
    const bool written = socket.bytesToWrite() == 0 || socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return written;
}

bool SingleInstance::listen()
{
    // Only this user may connect.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    // Claims of one name run one at a time, so two starts cannot both find
    // it stale and take it from each other.
    QLockFile claim(QDir(QDir::tempPath()).filePath(m_name + QStringLiteral(".lock")));
    claim.setStaleLockTime(5000);
    claim.tryLock(2000);
    // Probe first: listening with access options replaces any socket there,
    // a live one too.
    if (ownerAnswers(m_name))
        return false;
    // Nothing, or a socket left behind by a program that ended abruptly.
    QLocalServer::removeServer(m_name);
    return m_server.listen(m_name);
}

SingleInstance::Start SingleInstance::start(const QStringList& links)
{
    if (handOver(links))
        return Start::handedOver;
    if (listen())
        return Start::listening;
    return handOver(links) ? Start::handedOver : Start::alone;
}

}  // namespace selvo::runner
