#include "selvo_deroruda/src/ai/logo_studio/logo_brief.h"

#include "selvo_deroruda/src/kit/core/platform/desktop_file_name.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace selvo::ui::logo_studio {

namespace {

const QString kEmDash = QString(QChar(0x2014));

QString styleLine(LogoStylePreset preset)
{
    switch (preset) {
    case LogoStylePreset::minimal:
        return "Visual style: ultra-simple flat vector mark" + kEmDash + "minimal shapes, maximum clarity, no ornament.";
    case LogoStylePreset::bold:
        return "Visual style: bold geometric icon mark" + kEmDash + "high contrast, simple silhouette, no clutter.";
    case LogoStylePreset::luxury:
        return "Visual style: refined minimalist wordmark or monogram" + kEmDash
               + "quiet elegance, thin strokes, generous negative space.";
    case LogoStylePreset::playful:
        return "Visual style: friendly simple mascot or rounded icon" + kEmDash + "still flat and avatar-safe, not busy.";
    case LogoStylePreset::tech:
        return "Visual style: crisp tech logomark" + kEmDash + "clean geometry, startup-grade simplicity.";
    case LogoStylePreset::organic:
        return "Visual style: soft organic curves" + kEmDash + "still a single simple mark, no illustrated scenes.";
    }
    return {};
}

QString maskLine(LogoIconMaskHint hint)
{
    if (hint == LogoIconMaskHint::square)
        return QStringLiteral(
            "Companion square icon: only the mark on transparent PNG, centered with even padding inside the square.");
    return QStringLiteral("Companion icon: same simple mark with extra inner margin so it stays legible when cropped "
                          "to a circle (TikTok/Facebook-style avatar).");
}

// The text form of a key: absent when missing or null.
std::optional<QString> textOf(const Json& object, std::string_view key)
{
    if (!object.isObject() || !object.contains(key))
        return std::nullopt;
    const Json value = object[key];
    if (value.isNull())
        return std::nullopt;
    if (value.isString())
        return QString::fromStdString(value->get<std::string>());
    return QString::fromStdString(value.dump());
}

}  // namespace

QString composeLogoGenerationDescription(const QString& stem, std::optional<LogoIconMaskHint> hint,
                                         LogoStylePreset preset)
{
    QString text = stem.trimmed();
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    text += QStringLiteral("Deliver a single isolated logo asset only (flat vector identity quality). Transparent PNG; "
                           "centered with padding for circular social profile crops. No mockups, scenes, photos, or "
                           "extra graphics.\n");
    text += styleLine(preset);
    if (hint)
        text += QLatin1Char('\n') + maskLine(*hint);
    return text.trimmed();
}

std::vector<Attachment> filterAttachmentsForLogoApi(const std::vector<Attachment>& attachments)
{
    std::vector<Attachment> kept;
    for (const Attachment& attachment : attachments) {
        const bool image = attachment.kind == AttachmentKind::image && !attachment.value.empty();
        if (image || attachment.kind == AttachmentKind::store || attachment.kind == AttachmentKind::product)
            kept.push_back(attachment);
    }
    return kept;
}

QString brandStem(const QString& logoName, const QString& brief)
{
    const QString name = logoName.trimmed();
    const QString about = brief.trimmed();
    return about.isEmpty() ? name : name + QLatin1Char(' ') + kEmDash + QLatin1Char(' ') + about;
}

QString apiLogoNameBase(const QString& logoName)
{
    const QString name = logoName.trimmed();
    return name.isEmpty() ? QStringLiteral("logo") : name;
}

std::vector<std::uint32_t> enabledPaletteArgb(const std::vector<LogoPaletteEntry>& palette)
{
    std::vector<std::uint32_t> colors;
    for (const LogoPaletteEntry& entry : palette)
        if (entry.enabled)
            colors.push_back(entry.color);
    return colors;
}

namespace {

LogoRequest requestOf(const LogoBriefAnswers& answers, QString description, QString name, QString ratio)
{
    return LogoRequest{.aspectRatio = std::move(ratio),
                       .attachments = filterAttachmentsForLogoApi(answers.attachments),
                       .colors = enabledPaletteArgb(answers.palette),
                       .description = std::move(description),
                       .imageModel = answers.imageModelId,
                       .logoName = std::move(name)};
}

}  // namespace

LogoRequest mainLogoRequest(const LogoBriefAnswers& answers)
{
    const QString stem = brandStem(answers.logoName, answers.brief).trimmed();
    return requestOf(answers, composeLogoGenerationDescription(stem, std::nullopt, answers.stylePreset),
                     apiLogoNameBase(answers.logoName), answers.aspectRatio);
}

LogoRequest iconVariantRequest(const LogoBriefAnswers& answers)
{
    QString stem = brandStem(answers.logoName, answers.brief);
    if (stem.trimmed().isEmpty())
        stem = QStringLiteral("Brand");
    stem += QStringLiteral(" Companion app icon aligned with brand colors and typography language.");
    return requestOf(answers, composeLogoGenerationDescription(stem, answers.iconMaskHint, answers.stylePreset),
                     apiLogoNameBase(answers.logoName) + QStringLiteral(" icon"), QStringLiteral("1:1"));
}

LogoRecordReading readLogoRecord(const Json& record)
{
    using Kind = LogoRecordReading::Kind;
    const QString status = textOf(record, "status").value_or(QString());
    if (status == QLatin1String("failed"))
        return {Kind::failed, textOf(record, "error").value_or(QString())};
    if (status != QLatin1String("completed") && status != QLatin1String("published"))
        return {Kind::running, {}};
    std::optional<QString> url = textOf(record, "generatedImageUrl");
    if ((!url || url->isEmpty()) && record.contains("generations") && record["generations"].isArray()) {
        const Json generations = record["generations"];
        std::optional<Json> last;
        for (std::size_t i = 0; i < generations.size(); ++i)
            if (generations.at(i).isObject())
                last = generations.at(i);
        if (last)
            url = last->contains("imageUrl") ? textOf(*last, "imageUrl") : textOf(*last, "generatedImageUrl");
    }
    if (url && !url->isEmpty())
        return {Kind::finished, *url};
    return {Kind::completedWithoutUrl, {}};
}

bool addPaletteColor(std::vector<LogoPaletteEntry>& palette, int& keySeq, QRgb color)
{
    if (int(palette.size()) >= kLogoPaletteMax)
        return false;
    palette.push_back({QStringLiteral("lp") + QString::number(keySeq++), color, true});
    return true;
}

bool removePaletteAt(std::vector<LogoPaletteEntry>& palette, int index)
{
    if (palette.size() <= 1 || index < 0 || index >= int(palette.size()))
        return false;
    palette.erase(palette.begin() + index);
    return true;
}

bool setPaletteEnabled(std::vector<LogoPaletteEntry>& palette, int index, bool enabled)
{
    if (index < 0 || index >= int(palette.size()) || palette[std::size_t(index)].enabled == enabled)
        return false;
    const auto on = std::count_if(palette.begin(), palette.end(), [](const LogoPaletteEntry& e) { return e.enabled; });
    if (!enabled && on <= 1)
        return false;
    palette[std::size_t(index)].enabled = enabled;
    return true;
}

bool movePaletteEntry(std::vector<LogoPaletteEntry>& palette, int from, int to)
{
    const int count = int(palette.size());
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return false;
    LogoPaletteEntry entry = palette[std::size_t(from)];
    palette.erase(palette.begin() + from);
    palette.insert(palette.begin() + to, std::move(entry));
    return true;
}

QRgb parseLogoHexColor(const QString& text)
{
    const QString hex = QString(text).remove(QLatin1Char('#')).trimmed();
    bool ok = false;
    if (hex.size() == 6) {
        const uint value = hex.toUInt(&ok, 16);
        return 0xFF000000u | (ok ? value : 0u);
    }
    if (hex.size() == 8) {
        const uint value = hex.toUInt(&ok, 16);
        return ok ? value : 0u;
    }
    return 0xFFFF0000u;
}

std::optional<QRgb> hexDialogColor(const QString& text)
{
    const QString hex = QString(text).remove(QLatin1Char('#')).trimmed();
    if (hex.size() != 6 && hex.size() != 8)
        return std::nullopt;
    return parseLogoHexColor(hex);
}

QString colorToHex(QRgb color)
{
    return QStringLiteral("%1").arg(uint(color), 8, 16, QLatin1Char('0')).toUpper();
}

QStringList logoAspectRatioChoices(const std::vector<std::string>& allowed)
{
    static const QStringList candidates = {QStringLiteral("1:1"),  QStringLiteral("4:3"),  QStringLiteral("3:4"),
                                           QStringLiteral("16:9"), QStringLiteral("9:16"), QStringLiteral("4:5")};
    QStringList choices;
    for (const QString& ratio : candidates)
        if (std::find(allowed.begin(), allowed.end(), ratio.toStdString()) != allowed.end())
            choices << ratio;
    return choices.isEmpty() ? candidates : choices;
}

QString effectiveLogoAspectRatio(const QString& current, const QStringList& choices)
{
    if (choices.isEmpty() || choices.contains(current))
        return current;
    return choices.front();
}

QString logoFileBase(const QString& logoName)
{
    QString base = apiLogoNameBase(logoName);
    if (base.endsWith(QLatin1String(".png")))
        base.chop(4);
    base = desktopFileBase(base);
    if (base.size() > kLogoFileBaseMax) {
        int cut = kLogoFileBaseMax;
        if (base.at(cut - 1).isHighSurrogate())
            --cut;
        base = desktopFileBase(base.left(cut));
    }
    return base.isEmpty() ? QStringLiteral("logo") : base;
}

}  // namespace selvo::ui::logo_studio
