#include "runner/update_rollback.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace selvo::runner {

QStringList restorePreviousInstall(const QString& programFolder)
{
    // The self-updater's work folder (kUpdateWorkFolder), which this program does not link.
    const QString previous = QDir(programFolder).filePath(QStringLiteral(".selvo-update/previous"));
    QStringList restored;
    QDirIterator files(previous, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString from = files.next();
        const QString path = QDir(previous).relativeFilePath(from);
        const QString to = QDir(programFolder).filePath(path);
        QDir().mkpath(QFileInfo(to).absolutePath());
        if ((QFileInfo::exists(to) && !QFile::remove(to)) || !QFile::rename(from, to))
            return {};  // what is left stays for the next start
        restored << path;
    }
    QDir(previous).removeRecursively();
    return restored;
}

}  // namespace selvo::runner
