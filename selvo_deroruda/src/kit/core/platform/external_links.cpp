#include "selvo_deroruda/src/kit/core/platform/external_links.h"

#include "selvo/core/http_client.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/token_text.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QDir>
#include <QLoggingCategory>
#include <QFileInfo>
#include <QSaveFile>
#include <QWidget>

#include <chrono>
#include <stdexcept>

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

bool openOutside(QWidget* context, const QUrl& url)
{
    if (!isOpenableOutside(url))
        return openOutside(static_cast<UrlLauncher*>(nullptr), url);  // logs and refuses
    return openLinkOrTell(context, url);
}

namespace {

QString unopenedLinkIn(const i18n::Translations& texts, const QUrl& url)
{
    const auto& links = texts.g().links();
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return links.noWebBrowser();
    if (scheme == QLatin1String("mailto"))
        return links.noMailApplication();
    if (scheme == QLatin1String("tel") || scheme == QLatin1String("sms"))
        return links.noPhoneApplication();
    return links.noApplication();
}

}  // namespace

QString unopenedLinkText(const QWidget* context, const QUrl& url)
{
    return unopenedLinkIn(RootScope::translationsOf(context), url);
}

Wording unopenedLinkWording(const QUrl& url)
{
    return [url](const i18n::Translations& texts) { return unopenedLinkIn(texts, url); };
}

bool openLinkOrTell(QWidget* context, const QUrl& url, OutsideLinkOptions options)
{
    UrlLauncher* launcher = UrlLauncher::of(context);
    const bool opened = url.isValid() && (options.external ? launcher->launchExternal(url) : launcher->launch(url));
    if (opened)
        return true;
    qCWarning(lcExternalLinks).noquote() << "nothing opened a" << (url.scheme().isEmpty() ? QStringLiteral("schemeless") : url.scheme())
                                         << "link";
    if (context)
        showErrorSnackBar(context, options.failure.isEmpty() ? unopenedLinkWording(url) : options.failure,
                          std::move(options.action));
    return false;
}

QCoro::Task<> saveLinkedFile(QPointer<QWidget> context, QUrl url, QString suggestedName, SavePathChooser choose)
{
    auto choosing = choose(suggestedName, QFileInfo(suggestedName).suffix().toUpper());
    const std::optional<QString> path = co_await std::move(choosing);
    if (!path || !context)
        co_return;
    QString error;
    try {
        HttpRequest request;
        request.url = url;
        request.useDefaultHeaders = false;  // an outside address: no session token
        request.timeout = std::chrono::seconds(60);
        // Nothing of the application's session goes with it: a client of its own.
        HttpClient outside{QString()};
        auto sending = outside.send(std::move(request));
        const HttpResponse answer = co_await std::move(sending);
        QSaveFile file(*path);
        if (!file.open(QIODevice::WriteOnly) || file.write(answer.body) != answer.body.size() || !file.commit())
            throw std::runtime_error(file.errorString().toStdString());
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!context)
        co_return;
    if (error.isEmpty())
        showSuccessSnackBar(context, [shown = QDir::toNativeSeparators(*path)](const i18n::Translations& texts) {
            return i18n::fillTokens(texts.g().links().pdfSaved(), {{u"path", shown}});
        });
    else
        showErrorSnackBar(context, [error](const i18n::Translations& texts) {
            return i18n::fillTokens(texts.g().links().pdfNotSaved(), {{u"error", error}});
        });
}

SnackBarAction savePdfAction(QWidget* context, QUrl url, QString suggestedName)
{
    QPointer<QWidget> guard(context);
    return {[](const i18n::Translations& texts) { return texts.g().links().savePdf(); }, [guard, url, suggestedName] {
                if (guard)
                    saveLinkedFile(guard, url, suggestedName, fileDialogChooser(guard));
            }};
}

}  // namespace selvo::ui
