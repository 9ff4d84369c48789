// Save, share and open of a generated voice-over.
#include "selvo_deroruda/src/ai/voice_studio/voice_result_actions.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_voice_gen.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/ai/ai_kit/image_fetch.h"
#include "selvo_deroruda/src/kit/core/platform/desktop_file_name.h"
#include "selvo_deroruda/src/kit/core/platform/file_saver.h"
#include "selvo_deroruda/src/kit/core/platform/share_plugin.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/ai/image_studio/studio_loader.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_view_common.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>

namespace selvo::ui::voice {

namespace {


// Audio answers: plain GET, at most 5 redirects, 200 MB.
ImageFetchLimits audioLimits()
{
    ImageFetchLimits limits;
    limits.timeout = std::chrono::minutes(5);
    limits.maxBytes = 200LL * 1024 * 1024;
    limits.maxRedirects = 5;
    return limits;
}

Q_LOGGING_CATEGORY(lcVoiceActions, "selvo.ui.voiceStudio.actions")

// A fetch that failed on the way: the window's failure text; the network's own words go to the log.
QString errorText(const std::exception& error, const QString& failed)
{
    qCWarning(lcVoiceActions).noquote() << "audio fetch failed:" << error.what();
    return failed;
}

}  // namespace

QString voiceFileBase(const QString& text, qint64 nowMs)
{
    const QString fallback = QStringLiteral("selvo_voice_") + QString::number(nowMs);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return fallback;
    QString kept;
    for (const QChar ch : trimmed.left(30)) {
        const char16_t u = ch.unicode();
        const bool ascii = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        if (ascii || u == '_' || u == '-' || ch.isSpace())
            kept += ch;
    }
    const QString base = desktopFileBase(kept.trimmed());
    return base.isEmpty() ? fallback : base;
}

QCoro::Task<> downloadVoiceAudio(QWidget* context, QString audioUrl, QString text)
{
    QPointer<QWidget> guard(context);
    if (!guard)
        co_return;
    const QString failed = vg(context).errors().failedToLoadAudio();
    const QString saved = vg(context).success().saved();
    std::optional<QString> message;
    bool ok = false;
    {
        BlockingLoader loader(context);
        try {
            auto fetching = fetchGeneratedImage(audioUrl, audioLimits());
            const std::optional<QByteArray> bytes = co_await std::move(fetching);
            if (!guard)
                co_return;
            if (!bytes) {
                message = failed;
            } else {
                FileSaver* saver = FileSaver::of(guard);
                const QString name = voiceFileBase(text, QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".wav");
                const QString path = saver ? saver->saveToDownloads(*bytes, name) : QString();
                ok = !path.isEmpty();
                message = ok ? saved : failed;
            }
        } catch (const std::exception& error) {
            message = errorText(error, failed);
        }
    }
    if (!guard || !message)
        co_return;
    if (ok)
        showSuccessSnackBar(guard, *message);
    else
        showErrorSnackBar(guard, *message);
}

QCoro::Task<> shareVoiceAudio(QWidget* context, QString audioUrl, QString text)
{
    QPointer<QWidget> guard(context);
    if (!guard)
        co_return;
    const QString failed = vg(context).errors().failedToLoadAudio();
    std::optional<QString> error;
    {
        BlockingLoader loader(context);
        try {
            auto fetching = fetchGeneratedImage(audioUrl, audioLimits());
            const std::optional<QByteArray> bytes = co_await std::move(fetching);
            if (!guard)
                co_return;
            if (!bytes) {
                error = failed;
            } else {
                std::optional<SharedFile> file;
                if (!bytes->isEmpty())
                    file = SharedFile{*bytes, QStringLiteral("audio/wav"),
                                      voiceFileBase(text, QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".wav")};
                auto sharing = SharePlugin::of(guard)->share(guard, std::move(file), audioUrl);
                co_await std::move(sharing);
            }
        } catch (const std::exception& failure) {
            error = errorText(failure, failed);
        }
    }
    if (!guard)
        co_return;
    if (error)
        showErrorSnackBar(guard, *error);
    else
        showSuccessSnackBar(guard, [](const i18n::Translations& t) {
            return t.voiceGen().success().sharedSuccessfully();
        });
}

void launchVoiceAudioUrl(QWidget* context, const QString& audioUrl)
{
    const QUrl url(audioUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool web = url.isValid() && !url.host().isEmpty()
                     && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
    if (!web)
        showErrorSnackBar(context, [](const i18n::Translations& t) {
            return t.voiceGen().errors().couldNotLaunchUrl();
        });
    else
        openLinkOrTell(context, url, {.external = true, .failure = vg(context).errors().couldNotLaunchUrl()});
}

}  // namespace selvo::ui::voice
