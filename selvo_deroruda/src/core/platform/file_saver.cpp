#include "selvo_deroruda/src/core/platform/file_saver.h"

#include "selvo_deroruda/src/core/root_scope.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

namespace selvo::ui {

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
    const QString path = QDir(folder).filePath(fileName);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("Cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
    return path;
}

}  // namespace selvo::ui
