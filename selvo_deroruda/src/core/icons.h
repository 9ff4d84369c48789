#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>

class QPainter;

namespace selvo::ui {

// One glyph of the kit's icon fonts: the rounded filled-style set addressed by
// name, or the thin / regular / fill line set addressed by code point.
struct Glyph {
    enum class Set { rounded, thin, regular, fill };
    Set set = Set::rounded;
    QString text;
    bool mirrorInRtl = false;  // arrows and similar point the other way right to left

    [[nodiscard]] bool isNull() const { return text.isEmpty(); }
};

namespace icons {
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
// Draws the glyph centred in `rect` at `pixelSize`, mirrored when asked and `rtl`.
void paintGlyph(QPainter& painter, const QRectF& rect, const Glyph& glyph, const QColor& color, double pixelSize,
                bool rtl = false);
// A pixmap icon of the glyph for stock buttons.
[[nodiscard]] QIcon glyphIcon(const Glyph& glyph, const QColor& color, int pixelSize, bool rtl = false);

}  // namespace selvo::ui
