#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>

#include <memory>
#include <string>

#ifdef _WIN32
#include <windows.h>
#include <wincred.h>

#include <cstdlib>
#endif

namespace selvo::testing {

// The places ownPlaces() gives a test program, gone when it is destroyed.
struct OwnPlaces {
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/selvo-test-XXXXXX")};
    QStringList userFolders;  // made under the system's user folders (Windows)
    QString organisation;     // the program's own (Windows)

    ~OwnPlaces()
    {
        for (const QString& folder : userFolders)
            QDir(folder).removeRecursively();
#ifdef _WIN32
        // The Credential Manager is the user's, not a folder of ours: the
        // entries filed under the organisation go by name.
        DWORD count = 0;
        PCREDENTIALW* found = nullptr;
        const QString filter = organisation + QStringLiteral("/*");
        if (!organisation.isEmpty() && CredEnumerateW(reinterpret_cast<LPCWSTR>(filter.utf16()), 0, &count, &found)) {
            for (DWORD i = 0; i < count; ++i)
                CredDeleteW(found[i]->TargetName, found[i]->Type, 0);
            CredFree(found);
        }
#endif
    }
};

// Sets `variable` for this program and those it starts. On Windows in UTF-16:
// qputenv goes through the ANSI code page, in which a folder holding the
// user's name (C:\Users\Hélène) is no longer the folder.
inline void setPlaceVariable(const char* variable, const QString& value)
{
#ifdef _WIN32
    const std::wstring name = QString::fromLatin1(variable).toStdWString();
    const std::wstring text = value.toStdWString();
    ::SetEnvironmentVariableW(name.c_str(), text.c_str());
    _wputenv((name + L'=' + text).c_str());
#else
    qputenv(variable, value.toUtf8());
#endif
}

// Gives the test program a temporary folder, a home and user folders of its
// own (TMPDIR, HOME, XDG config, data and cache): what the running app,
// another test program or an earlier crashed run leaves in the shared ones
// cannot reach its tests, nor the other way round. Call before the Qt
// application exists; keep the places until the program ends.
inline std::unique_ptr<OwnPlaces> ownPlaces()
{
    auto places = std::make_unique<OwnPlaces>();
    if (!places->dir.isValid())
        return places;
    // The media framework's plugin registry is a cache of the system's plugins,
    // not state: programs keep sharing it rather than each scanning them again.
    if (qEnvironmentVariableIsEmpty("GST_REGISTRY")) {
        QByteArray cache = qgetenv("XDG_CACHE_HOME");
        if (cache.isEmpty())
            cache = qgetenv("HOME") + "/.cache";
        qputenv("GST_REGISTRY",
                cache + "/gstreamer-1.0/registry." + QSysInfo::currentCpuArchitecture().toUtf8() + ".bin");
    }
    const QDir root(places->dir.path());
    const std::pair<const char*, const char*> folders[] = {{"TMPDIR", "tmp"},
                                                           {"HOME", "home"},
                                                           {"XDG_CONFIG_HOME", "home/.config"},
                                                           {"XDG_DATA_HOME", "home/.local/share"},
                                                           {"XDG_CACHE_HOME", "home/.cache"}};
    for (const auto& [variable, folder] : folders) {
        root.mkpath(QString::fromLatin1(folder));
        setPlaceVariable(variable, root.filePath(QString::fromLatin1(folder)));
    }
#ifdef _WIN32
    // Windows takes the temporary folder from TMP and TEMP, and the user
    // folders from the system whatever the environment says: an organisation
    // of the program's own puts its data, configuration and cache in folders
    // no other program (nor another run) shares.
    const QString temporary = QDir::toNativeSeparators(root.filePath(QStringLiteral("tmp")));
    setPlaceVariable("TMP", temporary);
    setPlaceVariable("TEMP", temporary);
    const QString organisation = QFileInfo(places->dir.path()).fileName();
    QCoreApplication::setOrganizationName(organisation);
    places->organisation = organisation;
    for (const auto location : {QStandardPaths::AppDataLocation, QStandardPaths::AppLocalDataLocation})
        if (const QString folder = QStandardPaths::writableLocation(location); folder.endsWith(u'/' + organisation))
            places->userFolders.push_back(folder);
#endif
    return places;
}

}  // namespace selvo::testing
