#include "selvo_deroruda/src/shell/auth/social_buttons.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_auth.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"

#include <QEnterEvent>
#include <QPainter>

namespace selvo::ui {

SocialProvider googleProvider() { return {QStringLiteral("Google"), icons::regular(0xE292), QColor(0xEA, 0x43, 0x35)}; }
SocialProvider githubProvider() { return {QStringLiteral("GitHub"), icons::regular(0xE576), QColor(0x18, 0x17, 0x17)}; }
SocialProvider appleProvider() { return {QStringLiteral("Apple"), icons::regular(0xE516), QColor(0x00, 0x00, 0x00)}; }
SocialProvider facebookProvider() { return {QStringLiteral("Facebook"), icons::regular(0xE226), QColor(0x18, 0x77, 0xF2)}; }

CircleIconButton::CircleIconButton(Glyph glyph, std::optional<QColor> color, int diameter, int glyphSize, QWidget* parent)
    : QAbstractButton(parent)
    , m_glyph(std::move(glyph))
    , m_color(color)
    , m_diameter(diameter)
    , m_glyphSize(glyphSize)
{
    setFixedSize(diameter, diameter);
    setCursor(Qt::PointingHandCursor);
}

void CircleIconButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    setEnabled(!busy);
    if (busy && !m_progress) {
        m_progress = new CircularProgress(this);
        m_progress->setObjectName(objectName() + QStringLiteral("Progress"));
        m_progress->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (m_progress) {
        const int side = m_diameter >= 48 ? 24 : 20;
        m_progress->setFixedSize(side, side);
        m_progress->move((m_diameter - side) / 2, (m_diameter - side) / 2);
        m_progress->setVisible(busy);
    }
    update();
}

void CircleIconButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CircleIconButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

bool CircleIconButton::hitButton(const QPoint& pos) const
{
    const QPointF centre = QRectF(rect()).center();
    const double dx = pos.x() - centre.x();
    const double dy = pos.y() - centre.y();
    return dx * dx + dy * dy <= (m_diameter / 2.0) * (m_diameter / 2.0);
}

void CircleIconButton::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_filledSurface) {
        p.setPen(Qt::NoPen);
        p.setBrush(theme.colors.surfaceContainerHighest);
        p.drawEllipse(circle);
    }
    if (m_hovered && isEnabled()) {
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(theme.colors.onSurface, 0.08));
        p.drawEllipse(circle);
    }
    if (m_outlined) {
        p.setPen(QPen(isEnabled() ? theme.colors.outline : withOpacity(theme.colors.onSurface, 0.12), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(circle);
    }
    if (m_busy)
        return;
    QColor color = m_color.value_or(theme.colors.onSurface);
    if (theme.isDark())
        color = Qt::white;
    if (!isEnabled())
        color = withOpacity(color, 0.38);
    paintGlyph(p, QRectF(rect()), m_glyph, color, m_glyphSize, isRightToLeft());
}

SocialIconButton::SocialIconButton(const SocialProvider& provider, QWidget* parent)
    : CircleIconButton(provider.logo, provider.color, 52, 30, parent)
{
    setToolTip(provider.name);
    setAccessibleName(provider.name);
}

SocialAccountIconButton::SocialAccountIconButton(const SocialProvider& provider, bool linked,
                                                 std::optional<QString> email, QWidget* parent)
    : CircleIconButton(provider.logo, std::nullopt, 40, 24, parent)
    , m_linked(linked)
{
    m_outlined = false;
    m_filledSurface = true;
    showInLanguage(this, parent, [this, name = provider.name, linked, email](const i18n::Translations& t) {
        setToolTip(tooltipFor(t, name, linked, email));
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_linked)
            emit unlinkRequested();
        else
            emit linkRequested();
    });
}

QString SocialAccountIconButton::tooltipFor(const i18n::Translations& texts, const QString& provider, bool linked,
                                            const std::optional<QString>& email)
{
    if (linked && email && !email->isEmpty())
        return texts.g().labelled(provider, *email);
    if (linked)
        return texts.app().auth().socialLinked(provider);
    return texts.app().auth().linkSocial(provider);
}

void SocialAccountIconButton::paintEvent(QPaintEvent* event)
{
    CircleIconButton::paintEvent(event);
    if (!m_linked)
        return;
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The dot sits on the top right corner in either direction.
    const QRectF dot(width() - 12, 0, 12, 12);
    p.setPen(QPen(theme.colors.surface, 2));
    p.setBrush(QColor(0x4C, 0xAF, 0x50));
    p.drawEllipse(dot.adjusted(1, 1, -1, -1));
}

PasskeyIconButton::PasskeyIconButton(QWidget* parent)
    : CircleIconButton(icons::thin(0xE23E), std::nullopt, 52, 30, parent)
{
    setObjectName(QStringLiteral("passkeyButton"));
    showTip(this, [](const i18n::Translations& t) { return t.app().auth().signInWithPasskey(); }, parent);
}

}  // namespace selvo::ui
