#include "selvo_deroruda/src/kit/core/platform/lazy_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#ifdef Q_OS_UNIX
#include <dlfcn.h>
#endif

namespace selvo::ui {

namespace {

// The libraries loaded, held for the rest of the process.
// The loaded libraries stay for the process. The list is never destroyed:
// a destroyed list would leave them unreachable for the leak checker at exit.
QList<QLibrary*>& loadedLibraries()
{
    static auto* libraries = new QList<QLibrary*>;
    return *libraries;
}

}  // namespace

QStringList lazyLibraryFolders()
{
    QStringList folders;
#ifdef Q_OS_UNIX
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&lazyLibraryFolders), &info) != 0 && info.dli_fname)
        folders << QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath() + QStringLiteral("/data");
#ifdef SELVO_LAZY_LIBRARY_DIR
    folders << QStringLiteral(SELVO_LAZY_LIBRARY_DIR);
#endif
    for (QString& folder : folders)
        folder = QDir::cleanPath(folder);
    folders.removeDuplicates();
    return folders;
}

QString lazyLibraryFileName(const QString& name)
{
    return name + QStringLiteral(SELVO_LAZY_LIBRARY_SUFFIX);
}

QFunctionPointer lazyLibraryEntry(const QString& name, const char* entry, const QLoggingCategory& category)
{
    const QString fileName = lazyLibraryFileName(name);
    const QStringList folders = lazyLibraryFolders();
    QStringList failures;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        if (!QFileInfo(path).isFile())
            continue;
        auto* library = new QLibrary(path);
        if (QFunctionPointer function = library->resolve(entry)) {
            loadedLibraries() << library;
            return function;
        }
        failures << library->errorString();
        delete library;
    }
    if (failures.isEmpty())
        failures << QStringLiteral("not found in ") + folders.join(QStringLiteral(", "));
    qCWarning(category).noquote() << fileName << "not loaded:" << failures.join(QStringLiteral("; "));
    return nullptr;
}

}  // namespace selvo::ui
