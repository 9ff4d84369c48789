// The preferences file: whatever bytes it holds, the store opens (set aside and
// empty when unreadable) and stays usable.
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("preferences.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    {
        selvo::ui::PreferencesStore store(path);
        for (const QString& key : store.keys()) {
            (void)store.getString(key);
            (void)store.getStringList(key);
            (void)store.getInt(key);
            (void)store.getDouble(key);
        }
        if (!store.openError().isEmpty() && !store.keys().isEmpty())
            std::abort();
        if (store.isWritable())
            store.setBool(QStringLiteral("fuzz"), true);
    }
    // Files set aside are not kept between runs.
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
        QFile::remove(folder.filePath(name));
    return 0;
}
