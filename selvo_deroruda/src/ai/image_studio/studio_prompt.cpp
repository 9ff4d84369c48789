#include "selvo_deroruda/src/ai/image_studio/studio_prompt.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

#include <QStringList>

namespace selvo::ui {

namespace {

QString textOf(const OrderedJson& value)
{
    if (value.is_null())
        return {};
    return QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
}

QString labelOf(const std::string& key, const OrderedJson& definition)
{
    if (definition.is_object() && definition.contains("name") && !definition["name"].is_null())
        return textOf(definition["name"]);
    QString label = QString::fromStdString(key).replace(QLatin1Char('_'), QLatin1Char(' '));
    if (!label.isEmpty() && label[0] >= QLatin1Char('a') && label[0] <= QLatin1Char('z'))
        label[0] = label[0].toUpper();
    return label;
}

}  // namespace

Json templateValuesWithDefaults(const Json& props, const Json& propsSchema)
{
    OrderedJson values = props.isObject() ? props.value() : OrderedJson::object();
    if (!propsSchema.isObject())
        return Json(std::move(values));
    for (const auto& [key, definition] : propsSchema.value().items()) {
        const auto present = values.find(key);
        if (present != values.end() && !present->is_null())
            continue;
        if (definition.is_object() && definition.contains("default") && !definition["default"].is_null())
            values[key] = definition["default"];
    }
    return Json(std::move(values));
}

QString renderTemplatePrompt(const QString& templatePrompt, const Json& propsSchema, const Json& values,
                             const QString& heading)
{
    QString prompt = templatePrompt;
    QStringList lines;
    if (propsSchema.isObject()) {
        for (const auto& [key, definition] : propsSchema->items()) {
            const QString placeholder =
                definition.is_object() && definition.contains("placeholder") ? textOf(definition["placeholder"]) : QString();
            const Json value = values.isObject() ? values[key] : Json();
            const QString text = textOf(value.value()).trimmed();
            if (text.isEmpty())
                continue;
            if (!placeholder.isEmpty())
                prompt.replace(placeholder, text);
            lines << labelOf(key, definition) + QStringLiteral(": ") + text;
        }
    }
    if (!lines.isEmpty())
        prompt += QStringLiteral("\n\n") + heading + QStringLiteral("\n- ") + lines.join(QStringLiteral("\n- "));
    return prompt.trimmed();
}

QString effectivePrompt(const QString& rendered, const QString& typed)
{
    const QString text = typed.trimmed();
    if (rendered.isEmpty())
        return text;
    return text.isEmpty() ? rendered : rendered + QStringLiteral("\n\n") + text;
}

namespace {

bool isPending(const Attachment& attachment)
{
    return attachment.kind == AttachmentKind::image && attachment.value.rfind("pending://", 0) == 0;
}

bool isBlank(const Attachment& attachment) { return QString::fromStdString(attachment.value).trimmed().isEmpty(); }

}  // namespace

std::vector<Attachment> attachmentsToSend(const std::vector<Attachment>& attachments)
{
    std::vector<Attachment> out;
    for (const Attachment& attachment : attachments) {
        if (isBlank(attachment) || isPending(attachment) || attachment.kind == AttachmentKind::url)
            continue;
        out.push_back(attachment);
    }
    return out;
}

int referenceImageCount(const std::vector<Attachment>& attachments)
{
    return int(std::count_if(attachments.begin(), attachments.end(), [](const Attachment& a) {
        return a.kind == AttachmentKind::image && !isBlank(a) && !isPending(a);
    }));
}

std::optional<QSize> decodeImageDimensions(const QByteArray& bytes)
{
    // Only the header is read, so a cut-off file still gives its size.
    const qsizetype length = bytes.size();
    const auto at = [&](qsizetype i) { return int(static_cast<unsigned char>(bytes[i])); };
    const auto big16 = [&](qsizetype i) { return at(i) << 8 | at(i + 1); };
    const auto big32 = [&](qsizetype i) { return quint32(big16(i)) << 16 | quint32(big16(i + 2)); };
    const auto sized = [](qint64 width, qint64 height) -> std::optional<QSize> {
        if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() ||
            height > std::numeric_limits<int>::max())
            return std::nullopt;
        return QSize(int(width), int(height));
    };
    if (length > 24 && bytes.startsWith("\x89PNG"))
        return sized(big32(16), big32(20));
    if (length > 2 && at(0) == 0xFF && at(1) == 0xD8) {
        qsizetype p = 2;
        while (p < length - 9) {
            if (at(p) != 0xFF) {
                ++p;
                continue;
            }
            const int marker = at(p + 1);
            if (marker >= 0xC0 && marker <= 0xC3)
                return sized(big16(p + 7), big16(p + 5));
            if (p + 3 >= length)
                break;
            p += big16(p + 2) + 2;
        }
        return std::nullopt;
    }
    if (length >= 30 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP" && bytes.mid(12, 3) == "VP8") {
        const auto little24 = [&](qsizetype i) { return qint64(at(i) | at(i + 1) << 8 | at(i + 2) << 16); };
        if (at(15) == ' ')
            return sized((at(26) | at(27) << 8) & 0x3FFF, (at(28) | at(29) << 8) & 0x3FFF);
        if (at(15) == 'L')
            return sized(1 + (at(21) | (at(22) & 0x3F) << 8),
                         1 + (at(22) >> 6 | at(23) << 2 | (at(24) & 0x0F) << 10));
        // The extended layout (transparency, metadata) names the canvas first:
        // width − 1 and height − 1, 24 bits each, after the chunk's flags.
        if (at(15) == 'X')
            return sized(1 + little24(24), 1 + little24(27));
    }
    return std::nullopt;
}

QString aspectRatioToSend(ImageAspectRatio ratio, const std::optional<QSize>& sourceSize)
{
    if (ratio != ImageAspectRatio::auto_)
        return aspectRatioLabel(ratio);
    if (!sourceSize)
        return QStringLiteral("1:1");
    return aspectRatioLabel(findClosestAspectRatio(double(sourceSize->width()) / double(sourceSize->height())));
}

}  // namespace selvo::ui
