#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_gen_rules.h"

#include "selvo/core/json.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_image_landing_page_gen.h"
#include "selvo_deroruda/i18n/strings_voice_gen.h"
#include "selvo_deroruda/i18n/token_text.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/ai/ai_kit/composer_input.h"
#include "selvo_deroruda/src/kit/core/platform/desktop_file_name.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <nlohmann/json.hpp>

#include <QUrl>

#include <algorithm>

namespace selvo::ui::landing_images {

namespace {

std::optional<QString> textAt(const OrderedJson& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

Attachment attachmentOf(AttachmentKind kind, const QString& value, const QString& label)
{
    Attachment attachment;
    attachment.kind = kind;
    attachment.value = value.toStdString();
    if (!label.isEmpty())
        attachment.label = label.toStdString();
    return attachment;
}

bool blankValue(const Attachment& attachment)
{
    return QString::fromStdString(attachment.value).trimmed().isEmpty();
}

}  // namespace

const i18n::TranslationsImageLandingPageGenAr& generatorTexts(const QObject* context)
{
    return RootScope::translationsOf(context).imageLandingPageGen();
}

LandingGenInputs LandingGenInputs::fromExtra(const std::any& extra)
{
    LandingGenInputs inputs;
    const Json* given = std::any_cast<Json>(&extra);
    if (!given || !given->isObject())
        return inputs;
    const OrderedJson& object = given->value();
    inputs.initialText = textAt(object, "initialText");
    inputs.initialStoreId = textAt(object, "initialStoreId");
    inputs.initialProductId = textAt(object, "initialProductId");
    inputs.initialStoreName = textAt(object, "initialStoreName");
    inputs.initialProductName = textAt(object, "initialProductName");
    if (const auto urls = object.find("initialReferenceUrls"); urls != object.end() && urls->is_array()) {
        QStringList list;
        for (const OrderedJson& url : *urls)
            if (url.is_string())
                list << QString::fromStdString(url.get<std::string>());
        inputs.initialReferenceUrls = list;
    }
    if (const auto labels = object.find("initialReferenceImageLabels"); labels != object.end() && labels->is_object()) {
        QMap<QString, QString> map;
        for (const auto& [url, label] : labels->items())
            if (label.is_string())
                map.insert(QString::fromStdString(url), QString::fromStdString(label.get<std::string>()));
        inputs.initialReferenceImageLabels = map;
    }
    return inputs;
}

std::vector<Attachment> initialLandingAttachments(const LandingGenInputs& inputs)
{
    std::vector<Attachment> attachments;
    if (inputs.initialReferenceUrls)
        for (const QString& url : *inputs.initialReferenceUrls)
            attachments.push_back(attachmentOf(
                AttachmentKind::image, url,
                inputs.initialReferenceImageLabels ? inputs.initialReferenceImageLabels->value(url) : QString()));
    if (inputs.initialStoreId || inputs.initialProductId) {
        attachments.clear();
        if (inputs.initialStoreId)
            attachments.push_back(attachmentOf(AttachmentKind::store, *inputs.initialStoreId,
                                               inputs.initialStoreName.value_or(QString())));
        if (inputs.initialProductId)
            attachments.push_back(attachmentOf(AttachmentKind::product, *inputs.initialProductId,
                                               inputs.initialProductName.value_or(QString())));
    }
    return attachments;
}

QString landingRunShortLabel(const LandingRunRecord& record, const QString& title)
{
    const QString prompt = record.prompt.trimmed();
    if (prompt.isEmpty())
        return title;
    return prompt.size() <= 50 ? prompt : prompt.left(50) + QStringLiteral("...");
}

double landingRunProgress(std::chrono::milliseconds elapsed)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    return std::clamp(double(seconds) / 60.0 * 0.95, 0.0, 0.95);
}

QString formatRunDuration(std::chrono::milliseconds elapsed)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    if (seconds < 60)
        return QString::number(seconds) + QLatin1Char('s');
    return QStringLiteral("%1m %2s").arg(seconds / 60).arg(seconds % 60);
}

std::vector<Attachment> landingRequestAttachments(const std::vector<Attachment>& attachments)
{
    std::vector<Attachment> sent;
    for (const Attachment& attachment : attachments) {
        const bool uploadedImage =
            attachment.kind == AttachmentKind::image && !isPendingRef(QString::fromStdString(attachment.value));
        if (uploadedImage || attachment.kind == AttachmentKind::store || attachment.kind == AttachmentKind::product)
            sent.push_back(attachment);
    }
    return sent;
}

int referenceImageCountForEstimate(const std::vector<Attachment>& attachments)
{
    return int(std::count_if(attachments.begin(), attachments.end(), [](const Attachment& a) {
        return a.kind == AttachmentKind::image && !blankValue(a)
               && !isPendingRef(QString::fromStdString(a.value).trimmed());
    }));
}

int billableNonImageAttachmentCount(const std::vector<Attachment>& attachments)
{
    return int(std::count_if(attachments.begin(), attachments.end(), [](const Attachment& a) {
        return !blankValue(a)
               && (a.kind == AttachmentKind::store || a.kind == AttachmentKind::product || a.kind == AttachmentKind::audio);
    }));
}

QString keptTier(const QString& held, const QString& preferred, const std::vector<std::string>& offered)
{
    if (offered.empty())
        return held;
    const auto has = [&](const QString& value) {
        return std::find(offered.begin(), offered.end(), value.toStdString()) != offered.end();
    };
    if (has(held))
        return held;
    if (has(preferred))
        return preferred;
    return QString::fromStdString(offered.front());
}

std::vector<ImageGeneration> landingShownGenerations(const std::vector<ImageGeneration>& loaded)
{
    std::vector<ImageGeneration> shown;
    for (const ImageGeneration& generation : loaded)
        if (generation.isProcessing() || !generation.generatedImageUrl.value_or(std::string()).empty())
            shown.push_back(generation);
    return shown;
}

QString landingHistoryKey(const ImageGeneration& generation)
{
    const std::string url = generation.generatedImageUrl.value_or(std::string());
    return QString::fromStdString(url.empty() ? generation.id : url);
}

const ImageGeneration* landingGenerationFor(const std::vector<ImageGeneration>& loaded, const QString& key)
{
    const std::string wanted = key.toStdString();
    for (const ImageGeneration& generation : loaded)
        if (generation.generatedImageUrl.value_or(std::string()) == wanted || generation.id == wanted)
            return &generation;
    return nullptr;
}

QString landingExportFileBase(const QString& hint, qint64 nowMs)
{
    const QString fallback = QStringLiteral("selvo_landing_page_") + QString::number(nowMs);
    const QString trimmed = hint.trimmed();
    if (trimmed.isEmpty())
        return fallback;
    QString kept;
    for (const QChar c : trimmed.left(30))
        if (c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c.isSpace()))
            kept += c;
    const QString base = desktopFileBase(kept.trimmed());
    return base.isEmpty() ? fallback : base;
}

bool isOpenableImageUrl(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !parsed.host().isEmpty();
}

QString imageStudioEditLocation(const QString& generationId)
{
    return QStringLiteral("/tools/imageGen?generationId=") +
           QString::fromLatin1(QUrl::toPercentEncoding(generationId));
}

}  // namespace selvo::ui::landing_images
