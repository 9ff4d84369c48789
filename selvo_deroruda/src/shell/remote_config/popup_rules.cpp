#include "selvo_deroruda/src/shell/remote_config/popup_rules.h"

#include "selvo/config/app_config.h"

#include <QUrl>

namespace selvo::ui {

namespace {

QString normalisedPopupPath(QString path)
{
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool aDayHasPassed(const std::optional<QDateTime>& lastShown, const QDateTime& now)
{
    return !lastShown || lastShown->msecsTo(now) >= qint64(24) * 3600 * 1000;
}

}  // namespace

QString injectPopupParams(QString text, const QHash<QString, QString>& pathParameters)
{
    for (auto it = pathParameters.cbegin(); it != pathParameters.cend(); ++it)
        text.replace(QLatin1Char(':') + it.key(), it.value());
    return text;
}

bool popupMatchesRoute(const QString& pattern, const QString& location, const QHash<QString, QString>& pathParameters)
{
    const QUrl url(location, QUrl::StrictMode);
    QString path;
    if (url.isValid())
        path = url.path();
    else
        path = location.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
    const QString wanted = normalisedPopupPath(injectPopupParams(pattern, pathParameters));
    path = normalisedPopupPath(path);
    if (wanted == QLatin1String("/"))
        return path == QLatin1String("/");
    return path == wanted || path.startsWith(wanted + QLatin1Char('/'));
}

bool popupStrategyAllows(PopupStrategy strategy, const std::optional<QDateTime>& lastShown, bool interacted,
                         const QDateTime& now)
{
    switch (strategy) {
    case PopupStrategy::once:
        return !lastShown;
    case PopupStrategy::always:
        return true;
    case PopupStrategy::eachDay:
        return aDayHasPassed(lastShown, now);
    case PopupStrategy::tillInteract:
        return !interacted;
    case PopupStrategy::dailyTillInteract:
        return !interacted && aDayHasPassed(lastShown, now);
    }
    return false;
}

}  // namespace selvo::ui
