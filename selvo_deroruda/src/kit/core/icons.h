#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace selvo::ui {

// One glyph of the kit's icon fonts: the rounded filled-style set addressed by
// name, or the thin / regular / fill line set addressed by code point.
struct Glyph {
    enum class Set { rounded, thin, regular, fill };
    Set set = Set::rounded;
    QString text;
    // Points the other way right to left. The directional icons (arrows,
    // chevrons, carets) have it whatever their maker asks: see isDirectional.
    bool mirrorInRtl = false;

    [[nodiscard]] bool isNull() const { return text.isEmpty(); }
    bool operator==(const Glyph&) const = default;
};

namespace icons {
// Whether the glyph points along the reading direction (back, forward, next).
[[nodiscard]] bool isDirectional(Glyph::Set set, const QString& text);

[[nodiscard]] Glyph rounded(const char* name, bool mirrorInRtl = false);
[[nodiscard]] Glyph thin(char32_t codePoint, bool mirrorInRtl = false);
[[nodiscard]] Glyph regular(char32_t codePoint, bool mirrorInRtl = false);
[[nodiscard]] Glyph fill(char32_t codePoint, bool mirrorInRtl = false);

// The kit's named icons, one set for the whole kit.
[[nodiscard]] Glyph close();
[[nodiscard]] Glyph save();
[[nodiscard]] Glyph error();
[[nodiscard]] Glyph errorOutline();
[[nodiscard]] Glyph checkCircleOutline();
[[nodiscard]] Glyph infoOutline();
[[nodiscard]] Glyph warning();
[[nodiscard]] Glyph done();
[[nodiscard]] Glyph copy();
[[nodiscard]] Glyph wifiOff();
[[nodiscard]] Glyph qrCode();
[[nodiscard]] Glyph check();
[[nodiscard]] Glyph verified();
}  // namespace icons

// Whether the bundled icon fonts were found (without them glyphs draw nothing).
[[nodiscard]] bool iconFontsAvailable();
[[nodiscard]] QFont glyphFont(const Glyph& glyph, double pixelSize);
// Draws the glyph centred in `rect` at `pixelSize`, mirrored when it mirrors
// and the direction is right to left: `rtl`, or else the painter's direction.
void paintGlyph(QPainter& painter, const QRectF& rect, const Glyph& glyph, const QColor& color, double pixelSize,
                std::optional<bool> rtl = std::nullopt);
// A pixmap icon of the glyph for stock buttons; without `rtl`, in the
// application's direction.
[[nodiscard]] QIcon glyphIcon(const Glyph& glyph, const QColor& color, int pixelSize,
                              std::optional<bool> rtl = std::nullopt);

}  // namespace selvo::ui
