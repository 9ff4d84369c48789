// Generation, the apply step, download and share.
#include "selvo/image_generations/image_generations_repository.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_image_prompt_wizard.h"
#include "selvo_deroruda/src/ai/ai_kit/image_fetch.h"
#include "selvo_deroruda/src/kit/core/platform/share_plugin.h"
#include "selvo_deroruda/src/ai/ai_image_wizard/wizard_parts.h"
#include "selvo_deroruda/src/ai/ai_image_wizard/wizard_view.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/clock_delay.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/lost_generation.h"
#include "selvo_deroruda/src/shared/media/save_exported_image.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

// The generated image: square, 300 wide, corners of 12, covering its box.
class GeneratedImage final : public QWidget {
public:
    explicit GeneratedImage(QString url) : m_url(std::move(url))
    {
        setObjectName(QStringLiteral("generatedImage"));
        setFixedSize(300, 300);
        ImageCache* cache = ImageCache::of(this);
        if (!cache->image(m_url, size()) && !cache->hasFailed(m_url)) {
            connect(cache, &ImageCache::loaded, this, [this](const QString& done) {
                if (done == m_url)
                    update();
            });
            cache->load(m_url);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme& c = RootScope::themeOf(this).colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        p.setClipPath(roundedRect(box, 12));
        ImageCache* cache = ImageCache::of(this);
        if (auto picture = cache->image(m_url, size())) {
            const QSizeF scaled = QSizeF(picture->size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRectF(box.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), *picture);
            return;
        }
        p.fillRect(box, c.surfaceContainerHigh);
        if (cache->hasFailed(m_url))
            paintGlyph(p, box, icons::rounded("broken_image"), c.onSurfaceVariant, 48);
    }

private:
    QString m_url;
};

}  // namespace

QDateTime ProductImagePromptWizardView::localNow() const
{
    return m_options.now ? m_options.now() : QDateTime::currentDateTime();
}

QString ProductImagePromptWizardView::renderPrompt() const
{
    if (!m_template)
        return {};
    return image_wizard::renderPrompt({QString::fromStdString(m_template->prompt), m_template->propsSchema.json(),
                                       m_propValues, m_customPrompt,
                                       texts().imagePromptWizard().templateVariables()});
}

double ProductImagePromptWizardView::estimatedCostDzd() const
{
    if (!m_template)
        return 0;
    const AiCalculator calculator = aiCalculatorFor(this);
    return calculator
        .estimateImageGeneration(std::int64_t(m_template->attachments.size()), m_imageSize.toStdString(),
                                 m_resolution.toStdString(), /* no model: the default image model */ {},
                                 std::int64_t(m_selected.size()), image_wizard::attachmentResolution(m_resolution))
        .userCostDzd;
}

QCoro::Task<> ProductImagePromptWizardView::generatePreview()
{
    if (!m_template || m_selected.empty() || m_isGenerating)
        co_return;
    QPointer<ProductImagePromptWizardView> guard(this);
    m_isGenerating = true;
    m_generatedImageUrl.reset();
    m_generationError.reset();
    changed();

    const image_wizard::ErrorTexts errorTexts{
        [](const i18n::Translations& t) { return t.imagePromptWizard().errors().imageGenerationFailed(); }};
    std::vector<Attachment> templateAttachments(m_template->attachments.begin(), m_template->attachments.end());
    const auto labels = m_sourceLabels;
    std::vector<ProductImagePromptSource> selection = m_selected;
    const auto labelFor = [&labels, &selection](const QString& id) {
        for (const auto& source : selection)
            if (source.id == id)
                return labels.value(id, source.label);
        return labels.value(id);
    };
    std::vector<Attachment> attachments =
        image_wizard::generationAttachments(selection, labelFor, templateAttachments);
    ImageGenerationRequest request;
    request.aspectRatio = m_aspectRatio;
    if (!attachments.empty())
        request.attachments = std::move(attachments);
    request.imageSize = m_imageSize;
    request.prompt = renderPrompt();
    request.resolution = m_resolution;
    request.storeId = m_options.storeId;

    std::optional<QString> image;
    std::optional<Wording> failure;
    try {
        // A start whose answer was lost may have begun the run and spent its credits: a retry looks first.
        const ImageWizardCallsRef calls = m_options.calls;
        auto pending = startImageGenerationOnce(calls->listGenerations, m_lostStart, request,
                                                [calls, request] { return calls->generateImage(request); });
        const Json answer = co_await std::move(pending);
        const QString direct = image_wizard::textOf(answer, "generatedImageUrl");
        if (!direct.isEmpty()) {
            image = direct;
        } else {
            const QString id = image_wizard::textOf(answer, "id");
            if (id.isEmpty())
                throw WordedFailure([](const i18n::Translations& t) {
                    return t.imagePromptWizard().errors().aiServiceReturnedInvalidResponse();
                });
            if (!guard)
                co_return;
            auto poll = pollForGeneratedImage(id);
            image = co_await poll;
        }
    } catch (...) {
        failure = image_wizard::generationErrorMessage(std::current_exception(), errorTexts);
    }
    if (!guard)
        co_return;
    m_isGenerating = false;
    if (image)
        m_generatedImageUrl = image;
    else
        m_generationError = failure;
    changed();
}

QCoro::Task<QString> ProductImagePromptWizardView::pollForGeneratedImage(QString id)
{
    // Copied out: the reads go on when the wizard has gone.
    Clock* clock = RootScope::clockOf(this);
    const ImageWizardCallsRef calls = m_options.calls;
    for (int read = 0; read < image_wizard::kPollReads; ++read) {
        if (read > 0)
            co_await ClockDelay{clock, milliseconds(2000)};
        auto pending = calls->findGeneration(id);
        const Json record = co_await pending;
        const image_wizard::PollOutcome outcome = image_wizard::readGenerationRecord(record);
        if (outcome.kind == image_wizard::PollOutcome::Kind::done)
            co_return outcome.text;
        if (outcome.kind == image_wizard::PollOutcome::Kind::failed) {
            if (const QString said = image_wizard::cleanedErrorText(outcome.text, QString()); !said.isEmpty())
                throw WordedFailure(said);
            throw WordedFailure(
                [](const i18n::Translations& t) { return t.imagePromptWizard().errors().imageGenerationFailed(); });
        }
    }
    throw WordedFailure(
        [](const i18n::Translations& t) { return t.imagePromptWizard().errors().imageGenerationIsTakingTooLong(); });
}

QWidget* ProductImagePromptWizardView::buildApplyStep()
{
    const auto& w = texts().imagePromptWizard();
    const ColorScheme& c = RootScope::themeOf(this).colors;
    auto* step = new QWidget;
    step->setObjectName(QStringLiteral("apply_step"));
    auto* column = new QVBoxLayout(step);
    column->setContentsMargins(0, 24, 0, 0);
    column->setSpacing(16);
    column->addStretch(1);
    if (m_isGenerating) {
        auto* progress = new CircularProgress;
        progress->setObjectName(QStringLiteral("generationProgress"));
        progress->setFixedSize(40, 40);
        column->addWidget(progress, 0, Qt::AlignHCenter);
    } else if (m_generationError) {
        SelvoCard::Options cardOptions;
        cardOptions.color = c.errorContainer;
        auto* card = new SelvoCard(cardOptions);
        card->setObjectName(QStringLiteral("generationErrorCard"));
        card->setMaximumWidth(480);
        card->contentLayout()->setContentsMargins(20, 16, 20, 16);
        card->contentLayout()->setSpacing(8);
        auto* title = new QLabel(w.previewStep().previewGenerationFailed());
        title->setObjectName(QStringLiteral("generationErrorTitle"));
        QFont font = title->font();
        font.setWeight(QFont::DemiBold);
        title->setFont(font);
        auto* text = new QLabel(m_generationError->in(texts()));
        text->setObjectName(QStringLiteral("generationErrorText"));
        text->setWordWrap(true);
        auto* retry = new QPushButton(w.actions().retry());
        retry->setObjectName(QStringLiteral("generationRetry"));
        retry->setProperty("variant", QStringLiteral("filled"));
        retry->setIcon(glyphIcon(icons::rounded("refresh"), c.onPrimary, 18));
        connect(retry, &QPushButton::clicked, this, [this] { generatePreview(); });
        card->contentLayout()->addWidget(title);
        card->contentLayout()->addWidget(text);
        card->contentLayout()->addWidget(retry, 0, Qt::AlignLeading);
        column->addWidget(card, 0, Qt::AlignHCenter);
    } else if (!m_generatedImageUrl) {
        column->addWidget(wizard_parts::emptyState(icons::rounded("auto_awesome"),
                                                   w.previewStep().generatingYourProfessionalImage(),
                                                   QStringLiteral("generationNotStarted")));
    } else {
        column->addWidget(new GeneratedImage(*m_generatedImageUrl), 0, Qt::AlignHCenter);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(12);
        buttons->addStretch(1);
        auto* download = new QPushButton(w.actions().download());
        download->setObjectName(QStringLiteral("downloadImage"));
        download->setProperty("variant", QStringLiteral("outlined"));
        download->setIcon(glyphIcon(icons::rounded(m_isExporting ? "hourglass_top" : "download"), c.primary, 18));
        download->setEnabled(!m_isExporting);
        connect(download, &QPushButton::clicked, this, [this] { downloadGeneratedImage(); });
        auto* share = new QPushButton(w.actions().share());
        share->setObjectName(QStringLiteral("shareImage"));
        share->setProperty("variant", QStringLiteral("filled"));
        share->setIcon(glyphIcon(icons::rounded("share"), c.onPrimary, 18));
        share->setEnabled(!m_isExporting);
        connect(share, &QPushButton::clicked, this, [this] { shareGeneratedImage(); });
        buttons->addWidget(download);
        buttons->addWidget(share);
        buttons->addStretch(1);
        column->addLayout(buttons);
    }
    column->addStretch(1);
    return step;
}

QCoro::Task<std::optional<QByteArray>> ProductImagePromptWizardView::generatedImageBytes()
{
    const QString url = m_generatedImageUrl.value_or(QString()).trimmed();
    if (url.isEmpty())
        co_return std::nullopt;
    co_return co_await fetchGeneratedImage(url);
}

QCoro::Task<> ProductImagePromptWizardView::downloadGeneratedImage()
{
    if (m_isExporting || m_isGenerating || m_generatedImageUrl.value_or(QString()).trimmed().isEmpty())
        co_return;
    QPointer<ProductImagePromptWizardView> guard(this);
    const auto& w = texts().imagePromptWizard();
    const QString loadFailed = w.errors().failedToLoadGeneratedImage();
    const QString downloadFailed = w.errors().failedToDownloadImage();
    const Wording downloaded = [](const i18n::Translations& t) {
        return t.imagePromptWizard().success().imageDownloaded();
    };
    const QString url = *m_generatedImageUrl;
    m_isExporting = true;
    changed();
    std::optional<QString> error;
    bool done = false;
    try {
        auto pending = generatedImageBytes();
        const std::optional<QByteArray> bytes = co_await pending;
        if (!guard)
            co_return;
        if (!bytes || bytes->isEmpty()) {
            error = loadFailed;
        } else {
            const QString extension = image_wizard::fileExtensionFromUrl(url);
            QString base = image_wizard::defaultGeneratedImageFileName(localNow());
            base.chop(4);
            auto saving = saveExportedImageBytes(this, *bytes, mimeTypeForImageExtension(extension), extension, base);
            const std::optional<QString> path = co_await saving;
            if (!path)
                error = downloadFailed;
            else
                done = true;
        }
    } catch (...) {
        error = downloadFailed;
    }
    if (!guard)
        co_return;
    if (error)
        showErrorSnackBar(this, *error);
    else if (done)
        showSuccessSnackBar(this, downloaded);
    m_isExporting = false;
    changed();
}

QCoro::Task<> ProductImagePromptWizardView::shareGeneratedImage()
{
    if (m_isExporting || m_isGenerating || m_generatedImageUrl.value_or(QString()).trimmed().isEmpty())
        co_return;
    QPointer<ProductImagePromptWizardView> guard(this);
    const Wording failed = [](const i18n::Translations& t) {
        return t.imagePromptWizard().errors().failedToShareImage();
    };
    const QString url = *m_generatedImageUrl;
    m_isExporting = true;
    changed();
    try {
        auto pending = generatedImageBytes();
        const std::optional<QByteArray> bytes = co_await pending;
        if (!guard)
            co_return;
        std::optional<SharedFile> file;
        if (bytes && !bytes->isEmpty()) {
            const QString extension = image_wizard::fileExtensionFromUrl(url);
            QString name = image_wizard::defaultGeneratedImageFileName(localNow());
            name.chop(4);
            file = SharedFile{*bytes, mimeTypeForImageExtension(extension), name + QLatin1Char('.') + extension};
        }
        auto sharing = SharePlugin::of(this)->share(this, std::move(file), url);
        co_await sharing;
    } catch (...) {
        if (guard)
            showErrorSnackBar(this, failed);
    }
    if (!guard)
        co_return;
    m_isExporting = false;
    changed();
}

}  // namespace selvo::ui
