// The studio's export actions: download, share, copy link and the gallery toggle.
#include "selvo/image_generations/image_generations_repository.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_ai_image_studio.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/ai/ai_kit/image_fetch.h"
#include "selvo_deroruda/src/kit/core/platform/share_plugin.h"
#include "selvo_deroruda/src/ai/image_studio/image_studio_state.h"
#include "selvo_deroruda/src/ai/image_studio/studio_export.h"
#include "selvo_deroruda/src/shared/media/save_exported_image.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QWidget>

namespace selvo::ui {

// --- export

bool ImageStudioState::canPublish() const
{
    return m_currentGenerationId && !m_currentGenerationId->isEmpty() && (m_generatedImageUrl || m_sourceImageUrl)
           && !m_isGenerating;
}

bool ImageStudioState::isPublished() const
{
    return m_currentGenerationStatus.value_or(QString()).toLower() == QLatin1String("published");
}

QCoro::Task<> ImageStudioState::exportDownload(QString typedName)
{
    if (!mounted())
        co_return;
    QPointer<ImageStudioState> guard(this);
    const Wording failed = [](const i18n::Translations& t) {
        return t.app().aiImageStudio().errors().failedToLoadImage();
    };
    auto running = withBlockingLoader([this, guard, typedName, failed]() -> QCoro::Task<> {
        std::optional<QByteArray> bytes = m_sourceImageBytes;
        const std::optional<QString> url = m_generatedImageUrl ? m_generatedImageUrl : m_sourceImageUrl;
        if ((!bytes || bytes->isEmpty()) && url) {
            try {
                auto fetching = fetchGeneratedImage(*url);
                bytes = co_await std::move(fetching);
            } catch (const std::exception&) {
                bytes.reset();  // a network error reads as nothing to save
            }
            if (!guard || !mounted())
                co_return;
        }
        if (!bytes || bytes->isEmpty()) {
            showError(failed);
            co_return;
        }
        const auto [base, extension] =
            splitExportFileName(exportFileName(typedName, QDateTime::currentMSecsSinceEpoch()));
        auto saving = saveExportedImageBytes(m_context, *bytes, mimeTypeForImageExtension(extension), extension, base);
        const std::optional<QString> saved = co_await std::move(saving);
        if (!guard || !mounted())
            co_return;
        if (saved)
            showSuccess([](const i18n::Translations& t) {
                return t.app().aiImageStudio().success().saved();
            });
        else
            showError(failed);
    });
    co_await std::move(running);
}

QCoro::Task<> ImageStudioState::setPublished(bool published)
{
    const std::optional<QString> id = m_currentGenerationId;
    if (!id || id->isEmpty())
        co_return;
    QPointer<ImageStudioState> guard(this);
    try {
        auto patching = m_options.calls->setPublished(*id, published);
        const Json answer = co_await std::move(patching);
        if (!guard || !mounted())
            co_return;
        // The studio may have moved on meanwhile: the status is only the shown generation's.
        if (m_currentGenerationId == id) {
            m_currentGenerationStatus = jsonMemberText(answer, "status");
            emitChanged();
        }
        if (published)
            showSuccess([](const i18n::Translations& t) {
                return t.app().aiImageStudio().success().published();
            });
        else
            showSuccess([](const i18n::Translations& t) {
                return t.app().aiImageStudio().success().unpublished();
            });
    } catch (const std::exception&) {
        if (guard && mounted())
            showError([named = generateFailureWording(std::current_exception())](const i18n::Translations& t) {
                return t.app().aiImageStudio().errors().failedWith(named.in(t));
            });
    }
}

QCoro::Task<> ImageStudioState::exportShare(QString typedName)
{
    if (!mounted())
        co_return;
    QPointer<ImageStudioState> guard(this);
    const Wording failed = [](const i18n::Translations& t) {
        return t.app().aiImageStudio().errors().failedToShareImage();
    };
    auto running = withBlockingLoader([this, guard, typedName, failed]() -> QCoro::Task<> {
        std::optional<QByteArray> bytes = m_sourceImageBytes;
        const std::optional<QString> url = exportImageUrl();
        if ((!bytes || bytes->isEmpty()) && url) {
            try {
                auto fetching = fetchGeneratedImage(*url);
                bytes = co_await std::move(fetching);
            } catch (const std::exception&) {
                if (guard && mounted())
                    showError(failed);
                co_return;
            }
            if (!guard || !mounted())
                co_return;
        }
        std::optional<SharedFile> file;
        if (bytes && !bytes->isEmpty())
            file = SharedFile{*bytes, QStringLiteral("image/png"),
                              exportFileName(typedName, QDateTime::currentMSecsSinceEpoch())};
        else if (!url) {
            showError(failed);
            co_return;
        }
        auto sharing = SharePlugin::of(m_context)->share(m_context, std::move(file), url.value_or(QString()));
        co_await std::move(sharing);
    });
    co_await std::move(running);
}

void ImageStudioState::exportCopyLink()
{
    const std::optional<QString> url = exportImageUrl();
    if (!url || !mounted())
        return;
    QGuiApplication::clipboard()->setText(*url);
    showSuccess([](const i18n::Translations& t) {
        return t.app().aiImageStudio().success().imageLinkCopied();
    });
}

}  // namespace selvo::ui
