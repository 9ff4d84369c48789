#include "runner/start_failure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPluginLoader>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

namespace selvo::runner {

QString applicationPreferencesFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/preferences.json");
}

FailureLanguage startFailureLanguage(const QString& preferencesFile)
{
    QFile file(preferencesFile);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (const auto stored = storedFailureLanguage(std::string_view(bytes.constData(), std::size_t(bytes.size()))))
            return *stored;
    }
    return failureLanguageOf(QLocale::system().uiLanguages().value(0).toStdWString());
}

QStringList requestedPlatforms(const QStringList& arguments, const QString& fromEnvironment, const QString& fallback)
{
    QString asked = fromEnvironment.isEmpty() ? fallback : fromEnvironment;
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i)
        if (arguments[i] == QLatin1String("-platform") || arguments[i] == QLatin1String("--platform"))
            asked = arguments[i + 1];
    QStringList names;
    for (const QString& entry : asked.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0).toLower();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

std::optional<MissingPlatformPlugin> findMissingPlatformPlugin(int argc, char** argv)
{
    // The toolkit's own choice, told only while no application object exists.
    const QString fallback = QGuiApplication::platformName();
    std::vector<char*> copied(argv, argv + argc);
    copied.push_back(nullptr);
    int count = argc;
    // The library paths and qt.conf are read as the toolkit will read them
    // only while an application object exists: one of its own, gone before
    // the toolkit's.
    const QCoreApplication probe(count, copied.data());
    const QStringList arguments = QCoreApplication::arguments();
    const QStringList names = requestedPlatforms(arguments, qEnvironmentVariable("QT_QPA_PLATFORM"), fallback);
    if (names.isEmpty())
        return std::nullopt;
    QStringList folders;
    QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i)
        if (arguments[i] == QLatin1String("-platformpluginpath") || arguments[i] == QLatin1String("--platformpluginpath"))
            own = arguments[i + 1];
    if (!own.isEmpty())
        folders << own;
    for (const QString& folder : QCoreApplication::libraryPaths())
        folders << folder + QStringLiteral("/platforms");
    QString unloadable;
    for (const QString& folder : folders) {
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            if (!QLibrary::isLibrary(file.fileName()))
                continue;
            QPluginLoader plugin(file.absoluteFilePath());
            const QJsonArray keys = plugin.metaData().value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray();
            const bool asked = std::any_of(keys.begin(), keys.end(), [&names](const QJsonValue& key) {
                return names.contains(key.toString().toLower());
            });
            if (!asked)
                continue;
            if (plugin.load())
                return std::nullopt;
            if (unloadable.isEmpty())
                unloadable = file.absoluteFilePath();
        }
    }
#ifdef _WIN32
    const QString suffix = QStringLiteral(".dll");
#else
    const QString suffix = QStringLiteral(".so");
#endif
    const QString path = !unloadable.isEmpty() ? unloadable
                                               : QDir::cleanPath(QLibraryInfo::path(QLibraryInfo::PluginsPath)
                                                                 + QStringLiteral("/platforms/q") + names.first() + suffix);
    const QString inProgram = QDir(QCoreApplication::applicationDirPath()).relativeFilePath(path);
    return MissingPlatformPlugin{path, inProgram.startsWith(QLatin1String("..")) ? path : inProgram, !unloadable.isEmpty()};
}

void showStartFailure(const QString& text, FailureLanguage language)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("selvo"), text, QMessageBox::Ok);
    box.setLayoutDirection(language == FailureLanguage::arabic ? Qt::RightToLeft : Qt::LeftToRight);
    box.exec();
}

}  // namespace selvo::runner
