#include "selvo_deroruda/src/ai/ai_image_wizard/wizard_rules.h"

#include "selvo/core/http_types.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"

#include <nlohmann/json.hpp>

#include <QSet>

namespace selvo::ui::image_wizard {

namespace {

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

QString ownText(const OrderedJson& value)
{
    if (value.is_null())
        return QStringLiteral("null");
    if (value.is_string())
        return fromStd(value.get<std::string>());
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.is_number())
        return fromStd(value.dump());
    QStringList parts;
    if (value.is_array()) {
        for (const auto& item : value)
            parts << ownText(item);
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    for (auto it = value.begin(); it != value.end(); ++it)
        parts << fromStd(it.key()) + QStringLiteral(": ") + ownText(it.value());
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

}  // namespace

std::vector<ProductImagePromptSource> buildInitialSources(const std::optional<QString>& photoUrl,
                                                          const QStringList& media, const SourceTexts& texts)
{
    std::vector<ProductImagePromptSource> sources;
    QSet<QString> seen;
    const QString main = photoUrl ? photoUrl->trimmed() : QString();
    if (!main.isEmpty()) {
        sources.push_back({QStringLiteral("main"), main, texts.mainImage, std::nullopt, true});
        seen.insert(main);
    }
    for (int i = 0; i < media.size(); ++i) {
        const QString url = media[i].trimmed();
        if (url.isEmpty() || seen.contains(url))
            continue;
        seen.insert(url);
        sources.push_back({QStringLiteral("media_%1").arg(i), url, texts.galleryImage(i + 1), i, false});
    }
    return sources;
}

std::vector<ProductImagePromptSource> initialSelection(const std::vector<ProductImagePromptSource>& sources,
                                                       std::optional<int> initialSelectedMediaIndex)
{
    if (sources.empty())
        return {};
    if (initialSelectedMediaIndex)
        for (const auto& source : sources)
            if (source.mediaIndex == initialSelectedMediaIndex)
                return {source};
    return {sources.front()};
}

std::vector<ProductImagePromptSource> toggledSelection(std::vector<ProductImagePromptSource> selection,
                                                       const ProductImagePromptSource& source)
{
    const auto sameId = [&](const ProductImagePromptSource& s) { return s.id == source.id; };
    if (std::any_of(selection.begin(), selection.end(), sameId)) {
        std::erase_if(selection, sameId);
        return selection;
    }
    selection.insert(selection.begin(), source);
    return selection;
}

QString fileLabel(const QString& name)
{
    QString text = name;
    if (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text.section(QLatin1Char('/'), -1);
}

std::vector<ProductImagePromptSource> pickedSources(const QStringList& urls, const QStringList& names, qint64 epochMs)
{
    std::vector<ProductImagePromptSource> picked;
    for (int n = 0; n < urls.size(); ++n)
        picked.push_back({QStringLiteral("external_%1_%2").arg(epochMs).arg(n), urls[n],
                          fileLabel(n < names.size() ? names[n] : QString()), std::nullopt, false});
    return picked;
}

bool mergePickedSources(std::vector<ProductImagePromptSource>& sources,
                        std::vector<ProductImagePromptSource>& selection,
                        const std::vector<ProductImagePromptSource>& picked)
{
    std::vector<ProductImagePromptSource> kept;
    for (const auto& source : picked) {
        const auto offered = [&](const ProductImagePromptSource& s) { return s.url == source.url; };
        if (std::none_of(sources.begin(), sources.end(), offered) && std::none_of(kept.begin(), kept.end(), offered))
            kept.push_back(source);
    }
    if (kept.empty())
        return false;
    sources.insert(sources.begin(), kept.begin(), kept.end());
    for (const auto& source : kept)
        if (std::none_of(selection.begin(), selection.end(),
                         [&](const ProductImagePromptSource& s) { return s.id == source.id; }))
            selection.insert(selection.begin(), source);
    return true;
}

Json asStringMap(const Json& entry)
{
    return entry.isObject() ? entry : Json::object();
}

Json templateValues(const Json& props, const Json& propsSchema)
{
    OrderedJson values = props.isObject() ? props.value() : OrderedJson::object();
    if (propsSchema.isObject())
        for (const auto& [key, entry] : propsSchema.value().items()) {
            const OrderedJson schema = asStringMap(Json(entry)).value();
            const auto found = values.find(key);
            const bool missing = found == values.end() || found->is_null();
            const auto fallback = schema.find("default");
            if (missing && fallback != schema.end() && !fallback->is_null())
                values[key] = *fallback;
        }
    return Json(std::move(values));
}

QString valueText(const Json& value)
{
    return ownText(value.value());
}

QString displayNameForKey(const QString& key)
{
    QString name = key;
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    if (!name.isEmpty() && name[0] >= QLatin1Char('a') && name[0] <= QLatin1Char('z'))
        name[0] = name[0].toUpper();
    return name;
}

QString renderPrompt(const PromptInput& input)
{
    QString prompt = input.templatePrompt;
    QStringList lines;
    if (input.propsSchema.isObject())
        for (const auto& [key, entry] : input.propsSchema.value().items()) {
            const Json schema = asStringMap(Json(entry));
            const QString placeholder = schema.contains("placeholder") && !schema["placeholder"].isNull()
                                            ? valueText(schema["placeholder"])
                                            : QString();
            const QString name = schema.contains("name") && !schema["name"].isNull() ? valueText(schema["name"])
                                                                                      : displayNameForKey(fromStd(key));
            const bool has = input.values.isObject() && input.values.contains(key) && !input.values[key].isNull();
            const QString value = has ? valueText(input.values[key]).trimmed() : QString();
            if (value.isEmpty())
                continue;
            if (!placeholder.isEmpty())
                prompt.replace(placeholder, value);
            lines << name + QStringLiteral(": ") + value;
        }
    if (!lines.isEmpty())
        prompt += QStringLiteral("\n\n") + input.variablesHeading + QStringLiteral("\n- ") +
                  lines.join(QStringLiteral("\n- "));
    prompt = prompt.trimmed();
    const QString custom = input.customPrompt.trimmed();
    return custom.isEmpty() ? prompt : prompt + QStringLiteral("\n\n") + custom;
}

std::vector<Attachment> generationAttachments(const std::vector<ProductImagePromptSource>& selection,
                                              const std::function<QString(const QString& id)>& labelFor,
                                              const std::vector<Attachment>& templateAttachments)
{
    std::vector<Attachment> attachments;
    for (const auto& source : selection) {
        Attachment image;
        image.kind = AttachmentKind::image;
        image.value = source.url.toStdString();
        image.label = labelFor(source.id).toStdString();
        attachments.push_back(std::move(image));
    }
    attachments.insert(attachments.end(), templateAttachments.begin(), templateAttachments.end());
    return attachments;
}

std::string attachmentResolution(const QString& resolution)
{
    if (resolution == QLatin1String("MEDIA_RESOLUTION_LOW"))
        return "low";
    if (resolution == QLatin1String("MEDIA_RESOLUTION_HIGH"))
        return "high";
    return "medium";
}

QString textOf(const Json& object, std::string_view key)
{
    if (!object.isObject() || !object.contains(key))
        return {};
    const Json value = object[key];
    return value.isNull() ? QString() : valueText(value);
}

PollOutcome readGenerationRecord(const Json& record)
{
    const QString status = textOf(record, "status");
    const QString image = textOf(record, "generatedImageUrl");
    if ((status == QLatin1String("completed") || status == QLatin1String("published")) && !image.isEmpty())
        return {PollOutcome::Kind::done, image};
    if (status == QLatin1String("failed") || status == QLatin1String("cancelled")) {
        QString error = textOf(record, "error");
        if (error.isEmpty() && record.isObject() && record["configs"].isObject())
            error = textOf(record["configs"], "error");
        return {PollOutcome::Kind::failed, error};
    }
    return {};
}

QString cleanedErrorText(QString text, const QString& fallback)
{
    text = text.trimmed();
    // Type labels that text forms of failures may begin with.
    static const QLatin1String labels[] = {QLatin1String("Exception:"),       QLatin1String("FormatException:"),
                                           QLatin1String("HttpException:"),   QLatin1String("SocketException:"),
                                           QLatin1String("ClientException:"), QLatin1String("HttpRequestError:")};
    for (const QLatin1String& label : labels)
        if (text.startsWith(label))
            text = text.mid(label.size()).trimmed();
    if (text.isEmpty() || text.compare(QLatin1String("exception"), Qt::CaseInsensitive) == 0)
        return fallback;
    return text;
}

Wording generationErrorMessage(std::exception_ptr error, const ErrorTexts& texts)
{
    const auto cleanedOr = [&](const QString& text) -> Wording {
        const QString cleaned = cleanedErrorText(text, QString());
        if (cleaned.isEmpty())
            return texts.generationFailed;
        return cleaned;
    };
    try {
        std::rethrow_exception(error);
    } catch (const HttpException& e) {
        const Json body = e.body();
        if (body.isObject()) {
            const QString server = body.contains("error") ? textOf(body, "error") : textOf(body, "message");
            if (!server.isEmpty())
                return cleanedOr(server);
        }
        // A request that got no answer says why in the connection's words; an answer's status line says nothing.
        if (e.kind() != HttpException::Kind::BadResponse)
            return cleanedOr(QString::fromUtf8(e.what()));
        return texts.generationFailed;
    } catch (const WordedFailure& e) {
        return e.wording();  // worded by the wizard
    } catch (...) {
        return texts.generationFailed;
    }
}

QString fileExtensionFromUrl(const QString& url)
{
    if (url.trimmed().isEmpty())
        return QStringLiteral("png");
    const QUrl parsed(url.trimmed(), QUrl::TolerantMode);
    const QString path = parsed.isValid() ? parsed.path().toLower() : QString();
    if (path.endsWith(QLatin1String(".jpg")) || path.endsWith(QLatin1String(".jpeg")))
        return QStringLiteral("jpg");
    if (path.endsWith(QLatin1String(".webp")))
        return QStringLiteral("webp");
    return QStringLiteral("png");
}

QString defaultGeneratedImageFileName(const QDateTime& local)
{
    const QDate d = local.date();
    const QTime t = local.time();
    return QStringLiteral("product_ai_image_%1%2%3_%4%5.png")
        .arg(d.year())
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'));
}

bool isFetchableImageUrl(const QUrl& url)
{
    return selvo::ui::isFetchableImageUrl(url);
}

int templateGridColumns(int width)
{
    if (width < 500)
        return 2;
    if (width < 960)
        return 3;
    if (width < 1280)
        return 4;
    if (width < 1920)
        return 5;
    return 6;
}

}  // namespace selvo::ui::image_wizard
