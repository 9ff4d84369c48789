#include "runner/desktop_entry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace selvo::runner {

namespace {

// Quoting of an Exec argument: inside double quotes, `"`, '`', '$' and '\'
// take a backslash; '%' is doubled.
QString quotedExecArgument(const QString& text)
{
    QString quoted;
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

QString linkSchemeCommand(const QString& programPath)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(programPath) + QStringLiteral("\" \"%1\"");
}

QString desktopEntryText(const QString& programPath)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=selvo\n"
                          "Exec=%1 %u\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n"
                          "MimeType=x-scheme-handler/selvo;\n")
        .arg(quotedExecArgument(programPath));
}

#ifdef _WIN32
// The user's own class of the scheme: `folder` is the registry key that holds
// it (HKCU\Software\Classes by default); there is no desktop to ask.
bool registerLinkScheme(const QString& programPath, QString folder, bool)
{
    if (folder.isEmpty())
        folder = QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes");
    QSettings classes(folder + QStringLiteral("\\selvo"), QSettings::NativeFormat);
    const QString command = linkSchemeCommand(programPath);
    if (classes.value(QStringLiteral("shell/open/command/Default")).toString() == command)
        return true;
    classes.setValue(QStringLiteral("Default"), QStringLiteral("URL:selvo"));
    classes.setValue(QStringLiteral("URL Protocol"), QString());
    classes.setValue(QStringLiteral("shell/open/command/Default"), command);
    classes.sync();
    return classes.status() == QSettings::NoError;
}
#else
bool registerLinkScheme(const QString& programPath, QString folder, bool askDesktop)
{
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    const QString path = folder + QStringLiteral("/selvo.desktop");
    const QByteArray text = desktopEntryText(programPath).toUtf8();
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == text)
        return true;
    existing.close();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return false;
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (askDesktop && !xdgMime.isEmpty())
        QProcess::startDetached(xdgMime, {QStringLiteral("default"), QStringLiteral("selvo.desktop"),
                                          QStringLiteral("x-scheme-handler/selvo")});
    return true;
}
#endif

}  // namespace selvo::runner
