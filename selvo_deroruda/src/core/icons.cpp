#include "selvo_deroruda/src/core/icons.h"

#include "selvo_deroruda/src/core/theme.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

#include <array>

namespace selvo::ui {

namespace icons {

Glyph rounded(const char* name, bool mirrorInRtl)
{
    return {Glyph::Set::rounded, QString::fromLatin1(name), mirrorInRtl};
}

static QString fromCodePoint(char32_t cp)
{
    return QString::fromUcs4(&cp, 1);
}

Glyph thin(char32_t codePoint, bool mirrorInRtl)
{
    return {Glyph::Set::thin, fromCodePoint(codePoint), mirrorInRtl};
}

Glyph regular(char32_t codePoint, bool mirrorInRtl)
{
    return {Glyph::Set::regular, fromCodePoint(codePoint), mirrorInRtl};
}

Glyph fill(char32_t codePoint, bool mirrorInRtl)
{
    return {Glyph::Set::fill, fromCodePoint(codePoint), mirrorInRtl};
}

Glyph close() { return rounded("close"); }
Glyph save() { return rounded("save"); }
Glyph error() { return rounded("error"); }
Glyph errorOutline() { return rounded("error"); }
Glyph checkCircleOutline() { return rounded("check_circle"); }
Glyph infoOutline() { return rounded("info"); }
Glyph warning() { return rounded("warning"); }
Glyph done() { return rounded("done"); }
Glyph copy() { return rounded("content_copy"); }
Glyph wifiOff() { return rounded("wifi_off"); }
Glyph qrCode() { return rounded("qr_code_2"); }
Glyph check() { return rounded("check"); }
Glyph verified() { return rounded("verified"); }

}  // namespace icons

namespace {

QString familyOf(Glyph::Set set)
{
    switch (set) {
    case Glyph::Set::rounded:
        return QStringLiteral("Material Symbols Rounded");
    case Glyph::Set::thin:
        return QStringLiteral("Phosphor-Thin");
    case Glyph::Set::regular:
        return QStringLiteral("Phosphor");
    case Glyph::Set::fill:
        return QStringLiteral("Phosphor-Fill");
    }
    return {};
}

// Whether the set's font is installed, asked once per set: the font database
// lookup goes through fontconfig and is far too slow for every glyph painted.
bool familyAvailable(Glyph::Set set)
{
    ensureFontsLoaded();
    static const std::array<bool, 4> known = [] {
        std::array<bool, 4> out{};
        for (const Glyph::Set s : {Glyph::Set::rounded, Glyph::Set::thin, Glyph::Set::regular, Glyph::Set::fill})
            out[std::size_t(s)] = QFontDatabase::hasFamily(familyOf(s));
        return out;
    }();
    return known[std::size_t(set)];
}

}  // namespace

bool iconFontsAvailable()
{
    ensureFontsLoaded();
    static const bool available = QFontDatabase::hasFamily(QStringLiteral("Material Symbols Rounded"));
    return available;
}

QFont glyphFont(const Glyph& glyph, double pixelSize)
{
    ensureFontsLoaded();
    QFont f(familyOf(glyph.set));
    f.setPixelSize(std::max(1, int(pixelSize + 0.5)));
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

void paintGlyph(QPainter& painter, const QRectF& rect, const Glyph& glyph, const QColor& color, double pixelSize,
                bool rtl)
{
    if (glyph.isNull() || !familyAvailable(glyph.set))
        return;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(glyphFont(glyph, pixelSize));
    painter.setPen(color);
    if (glyph.mirrorInRtl && rtl) {
        painter.translate(rect.center().x() * 2, 0);
        painter.scale(-1, 1);
    }
    painter.drawText(rect, Qt::AlignCenter, glyph.text);
    painter.restore();
}

QIcon glyphIcon(const Glyph& glyph, const QColor& color, int pixelSize, bool rtl)
{
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(pixelSize, pixelSize) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    paintGlyph(p, QRectF(0, 0, pixelSize, pixelSize), glyph, color, pixelSize, rtl);
    p.end();
    return QIcon(pixmap);
}

}  // namespace selvo::ui
