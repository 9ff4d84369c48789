#include "selvo_deroruda/src/kit/core/icons.h"

#include "selvo_deroruda/src/kit/core/font_resource.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/theme_recolour.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <array>

namespace selvo::ui {

namespace icons {

bool isDirectional(Glyph::Set set, const QString& text)
{
    if (set == Glyph::Set::rounded) {
        static const QStringList names = {
            QStringLiteral("arrow_back"),          QStringLiteral("arrow_forward"),
            QStringLiteral("arrow_back_ios"),      QStringLiteral("arrow_back_ios_new"),
            QStringLiteral("arrow_forward_ios"),   QStringLiteral("arrow_left"),
            QStringLiteral("arrow_right"),         QStringLiteral("arrow_left_alt"),
            QStringLiteral("arrow_right_alt"),     QStringLiteral("chevron_left"),
            QStringLiteral("chevron_right"),       QStringLiteral("navigate_before"),
            QStringLiteral("navigate_next"),       QStringLiteral("keyboard_arrow_left"),
            QStringLiteral("keyboard_arrow_right"), QStringLiteral("keyboard_double_arrow_left"),
            QStringLiteral("keyboard_double_arrow_right"), QStringLiteral("first_page"),
            QStringLiteral("last_page"),           QStringLiteral("east"),
            QStringLiteral("west"),                QStringLiteral("trending_flat"),
        };
        return names.contains(text);
    }
    // The line set's carets left and right.
    return text.size() == 1 && (text.at(0).unicode() == 0xE138 || text.at(0).unicode() == 0xE13A);
}

static Glyph directional(Glyph::Set set, QString text, bool mirrorInRtl)
{
    const bool mirrors = mirrorInRtl || isDirectional(set, text);
    return {set, std::move(text), mirrors};
}

Glyph rounded(const char* name, bool mirrorInRtl)
{
    return directional(Glyph::Set::rounded, QString::fromLatin1(name), mirrorInRtl);
}

static QString fromCodePoint(char32_t cp)
{
    return QString::fromUcs4(&cp, 1);
}

Glyph thin(char32_t codePoint, bool mirrorInRtl)
{
    return directional(Glyph::Set::thin, fromCodePoint(codePoint), mirrorInRtl);
}

Glyph regular(char32_t codePoint, bool mirrorInRtl)
{
    return directional(Glyph::Set::regular, fromCodePoint(codePoint), mirrorInRtl);
}

Glyph fill(char32_t codePoint, bool mirrorInRtl)
{
    return directional(Glyph::Set::fill, fromCodePoint(codePoint), mirrorInRtl);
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
    if (set == Glyph::Set::rounded)
        return iconFontsAvailable();
    ensureAllFontsLoaded();
    static const std::array<bool, 4> known = [] {
        std::array<bool, 4> out{};
        for (const Glyph::Set s : {Glyph::Set::thin, Glyph::Set::regular, Glyph::Set::fill})
            out[std::size_t(s)] = hasFontFamily(familyOf(s));
        return out;
    }();
    return known[std::size_t(set)];
}

}  // namespace

bool iconFontsAvailable()
{
    ensureFontsLoaded();
    static const bool available = hasFontFamily(QStringLiteral("Material Symbols Rounded"));
    return available;
}

QFont glyphFont(const Glyph& glyph, double pixelSize)
{
    if (glyph.set == Glyph::Set::rounded)
        ensureFontsLoaded();
    else
        ensureAllFontsLoaded();
    QFont f(familyOf(glyph.set));
    f.setPixelSize(std::max(1, int(pixelSize + 0.5)));
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

void paintGlyph(QPainter& painter, const QRectF& rect, const Glyph& glyph, const QColor& color, double pixelSize,
                std::optional<bool> rtl)
{
    if (glyph.isNull() || !familyAvailable(glyph.set))
        return;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(glyphFont(glyph, pixelSize));
    painter.setPen(color);
    if (glyph.mirrorInRtl && rtl.value_or(painter.layoutDirection() == Qt::RightToLeft)) {
        painter.translate(rect.center().x() * 2, 0);
        painter.scale(-1, 1);
    }
    painter.drawText(rect, Qt::AlignCenter, glyph.text);
    painter.restore();
}

namespace {

QPixmap glyphPixmap(const Glyph& glyph, const QColor& color, int pixelSize, bool rtl, qreal dpr)
{
    QPixmap pixmap(QSize(pixelSize, pixelSize) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    paintGlyph(p, QRectF(0, 0, pixelSize, pixelSize), glyph, color, pixelSize, rtl);
    p.end();
    return pixmap;
}

// The icon of one glyph pixmap, painted the first time it is drawn: widgets
// made hidden (menus, error states, overlays) no longer load the icon font
// and draw their glyphs before the first frame. Sizes are answered without
// painting, as the pixmap icon answers them; drawing goes through that icon.
class GlyphIconEngine final : public QIconEngine {
public:
    GlyphIconEngine(Glyph glyph, QColor color, int pixelSize, bool rtl)
        : m_glyph(std::move(glyph))
        , m_color(color)
        , m_pixelSize(pixelSize)
        , m_rtl(rtl)
        , m_builtIn(RootScope::themeOf(nullptr).colors.brightness)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painted().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return painted().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (m_painted)
            return m_painted->actualSize(size, mode, state);
        const QSize own(m_pixelSize, m_pixelSize);
        return own.width() > size.width() || own.height() > size.height() ? own.scaled(size, Qt::KeepAspectRatio) : own;
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (m_painted)
            return m_painted->availableSizes(mode, state);
        if (mode == QIcon::Normal && state == QIcon::Off)
            return {QSize(m_pixelSize, m_pixelSize)};
        return {};
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        painted().addPixmap(pixmap, mode, state);
        m_added = true;
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        painted().addFile(fileName, size, mode, state);
        m_added = true;
    }
    bool isNull() override { return m_painted ? m_painted->isNull() : false; }
    QIconEngine* clone() const override { return new GlyphIconEngine(*this); }

private:
    // Painted in the colour's role of the theme in force: an icon made before
    // a switch of brightness follows it.
    QIcon& painted()
    {
        const Theme& now = RootScope::themeOf(nullptr);
        if (m_painted && m_paintedIn != now.colors.brightness && !m_added)
            m_painted.reset();
        if (!m_painted) {
            m_paintedIn = now.colors.brightness;
            m_painted = QIcon(glyphPixmap(m_glyph, colourInTheme(m_color, m_builtIn, now), m_pixelSize, m_rtl, 1.0));
        }
        return *m_painted;
    }

    Glyph m_glyph;
    QColor m_color;
    int m_pixelSize;
    bool m_rtl;
    Brightness m_builtIn;
    Brightness m_paintedIn = Brightness::light;
    bool m_added = false;  // pixmaps added to it stay with the painted one
    std::optional<QIcon> m_painted;
};

}  // namespace

QIcon glyphIcon(const Glyph& glyph, const QColor& color, int pixelSize, std::optional<bool> rtl)
{
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    const bool rightToLeft = rtl.value_or(QGuiApplication::layoutDirection() == Qt::RightToLeft);
    // A scaled screen keeps the pixmap made at once: the icon's own sizes and
    // pixmaps are then worked out with the ratio, which a stand-in cannot pass on.
    if (dpr != 1.0 || pixelSize <= 0)
        return QIcon(glyphPixmap(glyph, color, pixelSize, rightToLeft, dpr));
    return QIcon(new GlyphIconEngine(glyph, color, pixelSize, rightToLeft));
}

}  // namespace selvo::ui
