#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

namespace selvo::ui {

UrlLauncher* UrlLauncher::of(const QObject* object)
{
    if (auto* scope = RootScope::of(object))
        if (auto* launcher = scope->holder<UrlLauncher>())
            return launcher;
    static DesktopUrlLauncher fallback;
    return &fallback;
}

bool DesktopUrlLauncher::launch(const QUrl& url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}

void DesktopUrlLauncher::copyText(const QString& text)
{
    if (auto* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

}  // namespace selvo::ui
