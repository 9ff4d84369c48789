#include "selvo_deroruda/src/shell/update/file_hashes.h"

#include "selvo/core/threads.h"

#include <QCoroFuture>
#include <QCryptographicHash>
#include <QFile>
#include <QtConcurrent/QtConcurrent>

namespace selvo::ui {

QByteArray fileHashBase64(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Blake2b_512);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(buffer.data(), buffer.size());
        if (read < 0)
            return {};
        if (read == 0)
            break;
        hash.addData(QByteArrayView(buffer.constData(), read));
    }
    return hash.result().toBase64();
}

std::vector<QByteArray> hashFilesBlocking(const QString& folder, const QStringList& paths)
{
    const QList<QByteArray> hashes = QtConcurrent::blockingMapped(
        workerPool(), paths, [folder](const QString& path) { return fileHashBase64(folder + QLatin1Char('/') + path); });
    return {hashes.begin(), hashes.end()};
}

QCoro::Task<std::vector<QByteArray>> hashFiles(QString folder, QStringList paths)
{
    QFuture<std::vector<QByteArray>> future =
        QtConcurrent::run(workerPool(), [folder, paths] { return hashFilesBlocking(folder, paths); });
    co_return co_await future;
}

}  // namespace selvo::ui
