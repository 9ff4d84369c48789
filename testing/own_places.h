#pragma once

#include <QByteArray>
#include <QDir>
#include <QSysInfo>
#include <QTemporaryDir>

#include <memory>

namespace selvo::testing {

// Gives the test program a temporary folder, a home and user folders of its
// own (TMPDIR, HOME, XDG config, data and cache): what the running app,
// another test program or an earlier crashed run leaves in the shared ones
// cannot reach its tests, nor the other way round. Call before the Qt
// application exists; keep the folder until the program ends.
inline std::unique_ptr<QTemporaryDir> ownPlaces()
{
    auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/selvo-test-XXXXXX"));
    if (!dir->isValid())
        return dir;
    // The media framework's plugin registry is a cache of the system's plugins,
    // not state: programs keep sharing it rather than each scanning them again.
    if (qEnvironmentVariableIsEmpty("GST_REGISTRY")) {
        QByteArray cache = qgetenv("XDG_CACHE_HOME");
        if (cache.isEmpty())
            cache = qgetenv("HOME") + "/.cache";
        qputenv("GST_REGISTRY",
                cache + "/gstreamer-1.0/registry." + QSysInfo::currentCpuArchitecture().toUtf8() + ".bin");
    }
    const QDir root(dir->path());
    const std::pair<const char*, const char*> places[] = {{"TMPDIR", "tmp"},
                                                          {"HOME", "home"},
                                                          {"XDG_CONFIG_HOME", "home/.config"},
                                                          {"XDG_DATA_HOME", "home/.local/share"},
                                                          {"XDG_CACHE_HOME", "home/.cache"}};
    for (const auto& [variable, folder] : places) {
        root.mkpath(QString::fromLatin1(folder));
        qputenv(variable, root.filePath(QString::fromLatin1(folder)).toUtf8());
    }
    return dir;
}

}  // namespace selvo::testing
