#include "selvo_deroruda/src/core/platform/external_links.h"

#include "selvo_deroruda/src/core/platform/url_launcher.h"

#include <QLoggingCategory>

namespace selvo::ui {

Q_LOGGING_CATEGORY(lcExternalLinks, "selvo.links")

bool isOpenableOutside(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    return scheme == QLatin1String("tel") || scheme == QLatin1String("mailto") || scheme == QLatin1String("sms")
           || scheme == QLatin1String("geo");
}

bool openOutside(UrlLauncher* launcher, const QUrl& url)
{
    if (!isOpenableOutside(url)) {
        qCWarning(lcExternalLinks).noquote() << "not opened outside (scheme not allowed):"
                                             << (url.scheme().isEmpty() ? QStringLiteral("<none>") : url.scheme());
        return false;
    }
    return launcher && launcher->launch(url);
}

}  // namespace selvo::ui
