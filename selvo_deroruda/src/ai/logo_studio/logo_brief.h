#pragma once

#include "selvo/actions/actions.h"
#include "selvo/attachments/attachment.h"
#include "selvo/core/json.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The logo studio's decisions without widgets: the brief sent to the image
// model, the two requests, the reading of a generation record, the palette
// rules, hex colours, the ratio choices and the file names.
namespace selvo::ui::logo_studio {

enum class LogoStylePreset { minimal, bold, luxury, playful, tech, organic };
inline constexpr std::array kLogoStylePresets = {LogoStylePreset::minimal, LogoStylePreset::bold,
                                                 LogoStylePreset::luxury,  LogoStylePreset::playful,
                                                 LogoStylePreset::tech,    LogoStylePreset::organic};

enum class LogoIconMaskHint { square, circularSafe };

// Which result the running generation fills.
enum class GenerationSlot { primary, icon };

// The fixed English brief: the stem line, the asset line, the style line and,
// for the app icon, the mask line.
[[nodiscard]] QString composeLogoGenerationDescription(const QString& stem, std::optional<LogoIconMaskHint> hint,
                                                       LogoStylePreset preset);

// Images with an address, stores and products, in their order.
[[nodiscard]] std::vector<Attachment> filterAttachmentsForLogoApi(const std::vector<Attachment>& attachments);

struct LogoPaletteEntry final {
    QString key;
    QRgb color = 0xFFFF0000u;
    bool enabled = true;
    bool operator==(const LogoPaletteEntry&) const = default;
};

inline constexpr int kLogoPaletteMax = 12;

// The answers of the briefing that a request is built from.
struct LogoBriefAnswers final {
    QString logoName;
    QString brief;
    LogoStylePreset stylePreset = LogoStylePreset::minimal;
    std::vector<LogoPaletteEntry> palette;
    std::vector<Attachment> attachments;
    std::optional<QString> imageModelId;
    QString aspectRatio = QStringLiteral("1:1");
    LogoIconMaskHint iconMaskHint = LogoIconMaskHint::circularSafe;
};

// "name — brief", or the name alone without a brief (both trimmed).
[[nodiscard]] QString brandStem(const QString& logoName, const QString& brief);
// The trimmed name, or "logo".
[[nodiscard]] QString apiLogoNameBase(const QString& logoName);
// The colours of the enabled entries, in palette order.
[[nodiscard]] std::vector<std::uint32_t> enabledPaletteArgb(const std::vector<LogoPaletteEntry>& palette);

[[nodiscard]] LogoRequest mainLogoRequest(const LogoBriefAnswers& answers);
// Square, named "<base> icon", the stem (or "Brand") with the companion sentence.
[[nodiscard]] LogoRequest iconVariantRequest(const LogoBriefAnswers& answers);

// What one read of a generation record says.
struct LogoRecordReading final {
    enum class Kind { running, completedWithoutUrl, finished, failed };
    Kind kind = Kind::running;
    QString text;  // the image address (finished) or the server's failure text, if any (failed)
    bool operator==(const LogoRecordReading&) const = default;
};
[[nodiscard]] LogoRecordReading readLogoRecord(const Json& record);

// Palette edits; each answers whether it changed the palette.
bool addPaletteColor(std::vector<LogoPaletteEntry>& palette, int& keySeq, QRgb color);
bool removePaletteAt(std::vector<LogoPaletteEntry>& palette, int index);
// Switching off the only enabled entry is refused.
bool setPaletteEnabled(std::vector<LogoPaletteEntry>& palette, int index, bool enabled);
bool movePaletteEntry(std::vector<LogoPaletteEntry>& palette, int from, int to);

// "#"s removed and trimmed: six digits opaque, eight with their alpha, invalid
// digits black, any other length opaque red.
[[nodiscard]] QRgb parseLogoHexColor(const QString& text);
// The hex dialog applies only six or eight characters.
[[nodiscard]] std::optional<QRgb> hexDialogColor(const QString& text);
// AARRGGBB in upper case.
[[nodiscard]] QString colorToHex(QRgb color);

// The six candidate ratios that the model allows (all six when it allows none).
[[nodiscard]] QStringList logoAspectRatioChoices(const std::vector<std::string>& allowed);
// The current ratio when it is a choice, else the first choice.
[[nodiscard]] QString effectiveLogoAspectRatio(const QString& current, const QStringList& choices);

// The saved file's base: the name base without a final ".png", made valid on
// every desktop, at most 150 characters, "logo" when nothing is left.
[[nodiscard]] QString logoFileBase(const QString& logoName);
inline constexpr int kLogoFileBaseMax = 150;

}  // namespace selvo::ui::logo_studio
