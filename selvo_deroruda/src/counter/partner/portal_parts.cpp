#include "selvo_deroruda/src/counter/partner/portal_parts.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/theme_recolour.h"
#include "selvo_deroruda/src/counter/partner/send_money_parts.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui::partner {

Glyph whatsappGlyph()
{
    return icons::regular(0xE5D0);
}

namespace {

QString argb(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

QLabel* wrapped(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

}  // namespace

ActionCard::ActionCard(const QString& name, const Glyph& icon, QWidget* parent) : QFrame(parent), m_glyph(icon)
{
    setObjectName(name);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    const Theme& theme = RootScope::themeOf(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    m_tile = new QFrame(this);
    m_tile->setObjectName(name + QStringLiteral("Tile"));
    m_tile->setFixedSize(44, 44);
    auto* tileBox = new QHBoxLayout(m_tile);
    tileBox->setContentsMargins(0, 0, 0, 0);
    m_icon = new GlyphView(icon, theme.colors.primary, 24, m_tile);
    tileBox->addWidget(m_icon, 0, Qt::AlignCenter);
    m_title = new QLabel(this);
    m_title->setObjectName(name + QStringLiteral("Title"));
    m_title->setFont(theme.text.titleMedium.withWeight(700).font());
    header->addWidget(m_tile);
    header->addWidget(m_title, 1);
    column->addLayout(header);
    m_description = wrapped(name + QStringLiteral("Description"), this);
    m_description->setFont(theme.text.bodySmall.font());
    column->addWidget(m_description);
    column->addSpacing(4);
    m_button = new QPushButton(this);
    m_button->setObjectName(name + QStringLiteral("Button"));
    m_button->setProperty("variant", QStringLiteral("filled"));
    m_button->setMinimumHeight(44);
    m_button->setCursor(Qt::PointingHandCursor);
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
    column->addWidget(m_button);
    restyle();
}

void ActionCard::setTexts(const QString& title, const QString& description, const QString& button)
{
    m_title->setText(title);
    m_description->setText(description);
    m_button->setText(button);
}

void ActionCard::setAction(std::function<void()> action)
{
    m_action = std::move(action);
    restyle();
}

void ActionCard::restyle()
{
    const Theme& theme = RootScope::themeOf(this);
    const bool on = bool(m_action);
    const double dim = on ? 1.0 : 0.45;
    setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 16px; }"
                                 "QLabel { background: transparent; border: none; }")
                      .arg(objectName(), theme.colors.surface.name(), argb(timesOpacity(theme.colors.outlineVariant, dim))));
    m_tile->setStyleSheet(QStringLiteral("QFrame { background: %1; border: none; border-radius: 12px; }")
                              .arg(argb(withOpacity(theme.colors.primary, 0.12 * dim))));
    m_icon->setColor(withOpacity(theme.colors.primary, dim));
    setRoleColour(m_title, QPalette::WindowText, &ColorScheme::onSurface, dim);
    setRoleColour(m_description, QPalette::WindowText, &ColorScheme::onSurfaceVariant, dim);
    m_button->setEnabled(on);
}

PendingBanner::PendingBanner(std::function<void()> contact, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pendingBanner"));
    const Theme& theme = RootScope::themeOf(parent);
    setStyleSheet(QStringLiteral("QFrame#pendingBanner { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                 "QLabel { background: transparent; border: none; color: %3; }")
                      .arg(argb(timesOpacity(theme.colors.secondaryContainer, 0.35)),
                           argb(withOpacity(theme.colors.secondary, 0.35)), theme.colors.onSurface.name()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(new GlyphView(icons::rounded("hourglass_top"), theme.colors.secondary, 24, this));
    m_message = wrapped(QStringLiteral("pendingBannerMessage"), this);
    row->addWidget(m_message, 1);
    m_button = new GlyphButton(QStringLiteral("pendingBannerContact"), "text", whatsappGlyph(), theme.colors.primary, this);
    connect(m_button, &QPushButton::clicked, this, std::move(contact));
    row->addWidget(m_button);
}

void PendingBanner::setTexts(const QString& message, const QString& button)
{
    m_message->setText(message);
    m_button->setLabel(button);
}

LegalCard::LegalCard(std::function<void()> contact, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("legalCard"));
    const Theme& theme = RootScope::themeOf(parent);
    setStyleSheet(QStringLiteral("QFrame#legalCard { background: %1; border: 1px solid %2; border-radius: 16px; }"
                                 "QLabel { background: transparent; border: none; }")
                      .arg(theme.colors.surface.name(), theme.colors.outlineVariant.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(8);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("legalTitle"));
    m_title->setFont(theme.text.titleMedium.withWeight(700).font());
    column->addWidget(m_title);
    m_text = wrapped(QStringLiteral("legalText"), this);
    m_text->setFont(theme.text.bodySmall.font());
    m_text->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
    column->addWidget(m_text);
    auto* end = new QHBoxLayout;
    end->addStretch();
    m_button = new GlyphButton(QStringLiteral("legalContact"), "outlined", whatsappGlyph(), theme.colors.primary, this);
    m_button->setMinimumHeight(40);
    connect(m_button, &QPushButton::clicked, this, std::move(contact));
    end->addWidget(m_button);
    column->addSpacing(4);
    column->addLayout(end);
}

void LegalCard::setTexts(const QString& title, const QString& text, const QString& button)
{
    m_title->setText(title);
    m_text->setText(text);
    m_button->setLabel(button);
}

}  // namespace selvo::ui::partner
