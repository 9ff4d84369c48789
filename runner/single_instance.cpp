#include "runner/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QThread>

#include <memory>
#include <utility>

#ifdef _WIN32
#include <windows.h>

#include <string>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace selvo::runner {

namespace {
constexpr qint64 kMaxMessage = 64 * 1024;
constexpr qsizetype kMaxLinks = 64;

#ifdef _WIN32
// Claims of one name, one at a time: a file opened for this process alone,
// which the system lets go with the handle, so a program that ended abruptly
// leaves none held. (QLockFile writes its file through to the disk at every
// start.) Given up after `waitMs`, like a claim not had.
class NameClaim {
public:
    NameClaim(const QString& path, int waitMs)
    {
        const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
        const QDeadlineTimer deadline(waitMs);
        for (;;) {
            m_handle = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                     FILE_ATTRIBUTE_TEMPORARY, nullptr);
            if (m_handle != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_SHARING_VIOLATION || deadline.hasExpired())
                break;
            QThread::msleep(5);
        }
    }
    NameClaim(const NameClaim&) = delete;
    NameClaim& operator=(const NameClaim&) = delete;
    ~NameClaim()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_handle);
    }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};
#else
// Claims of one name, one at a time: a lock on a file that the system lets go
// with the descriptor, so a program that ended abruptly leaves none held.
// (QLockFile syncs its file to the disk, tens of milliseconds of every start
// and seconds on a busy disk.) Given up after `waitMs`, like a claim not had.
class NameClaim {
public:
    NameClaim(const QString& path, int waitMs)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
    {
        const QDeadlineTimer deadline(waitMs);
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR) &&
               !deadline.hasExpired())
            QThread::msleep(5);
    }
    NameClaim(const NameClaim&) = delete;
    NameClaim& operator=(const NameClaim&) = delete;
    ~NameClaim()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

private:
    int m_fd;
};
#endif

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
            // A start's links are told once its end has come and been answered: a
            // link's handler may hold the loop (a dialog) while the later start
            // waits for the answer, and a start cut short keeps its links.
            auto arriving = std::make_shared<QStringList>();
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket, arriving] {
                if (socket->bytesAvailable() > kMaxMessage) {
                    socket->abort();
                    return;
                }
                while (socket->canReadLine()) {
                    const QString link = QString::fromUtf8(socket->readLine()).trimmed();
                    if (!link.isEmpty()) {
                        *arriving << link;
                        if (arriving->size() > kMaxLinks) {
                            socket->abort();
                            return;
                        }
                        continue;
                    }
                    socket->write("\n");
                    socket->flush();
                    // The socket may go while the links are told.
                    for (const QString& received : std::exchange(*arriving, {}))
                        emit linkReceived(received);
                    emit startedAgain();
                    return;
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
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(deadline.remainingTime()))
        return false;
#ifdef _WIN32
    // Windows lets only the program the merchant just started (this one) bring
    // a window to the front: it lends that right to the running one, whose
    // window would otherwise only flash in the taskbar.
    ULONG running = 0;
    if (::GetNamedPipeServerProcessId(reinterpret_cast<HANDLE>(socket.socketDescriptor()), &running))
        ::AllowSetForegroundWindow(running);
#endif
    for (const QString& link : links) {
        const QByteArray line = QString(link).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).trimmed().toUtf8();
        if (!line.isEmpty())
            socket.write(line + '\n');
    }
    socket.write("\n");  // this start's end
    socket.flush();
    // Written is not read: closing a pipe may drop what the running program
    // has not read yet. The links are handed over once it answers this
    // start's end.
    const bool written = socket.bytesToWrite() == 0 || socket.waitForBytesWritten(deadline.remainingTime());
    bool answered = false;
    while (written && !answered && (socket.bytesAvailable() > 0 || socket.waitForReadyRead(deadline.remainingTime())))
        answered = socket.readAll().contains('\n');
    socket.disconnectFromServer();
    return answered;
}

bool SingleInstance::listen()
{
    // Only this user may connect.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    // Claims of one name run one at a time, so two starts cannot both find
    // it stale and take it from each other.
    const NameClaim claim(QDir(QDir::tempPath()).filePath(m_name + QStringLiteral(".lock")), 2000);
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
