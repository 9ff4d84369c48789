#include "selvo_deroruda/src/kit/core/platform/file_saver.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

namespace selvo::ui {

namespace {

bool holdsBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.size() == bytes.size() && file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}

// The name itself when free or already holding these bytes, else the first
// "name (n).ext" that is.
QString freePath(const QDir& folder, const QString& fileName, const QByteArray& bytes)
{
    QString path = folder.filePath(fileName);
    if (!QFileInfo::exists(path) || holdsBytes(path, bytes))
        return path;
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size() - 1);
    for (int n = 2;; ++n) {
        const QString candidate = base + QStringLiteral(" (%1)").arg(n) + (suffix.isEmpty() ? QString() : "." + suffix);
        path = folder.filePath(candidate);
        if (!QFileInfo::exists(path) || holdsBytes(path, bytes))
            return path;
    }
}

}  // namespace

FileSaver::FileSaver(QString folder, QObject* parent) : QObject(parent), m_folder(std::move(folder)) {}

FileSaver* FileSaver::of(const QObject* object)
{
    if (auto* scope = RootScope::of(object))
        if (auto* saver = scope->holder<FileSaver>())
            return saver;
    static FileSaver fallback;
    return &fallback;
}

QString FileSaver::saveToDownloads(const QByteArray& bytes, const QString& fileName) const
{
    const QString folder =
        m_folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) : m_folder;
    if (folder.isEmpty())
        throw std::runtime_error("The Downloads folder is unknown");
    QDir().mkpath(folder);
    const QString path = freePath(QDir(folder), fileName, bytes);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("Cannot write " + QDir::toNativeSeparators(path).toStdString() + ": " +
                                 file.errorString().toStdString());
    return path;
}

}  // namespace selvo::ui
