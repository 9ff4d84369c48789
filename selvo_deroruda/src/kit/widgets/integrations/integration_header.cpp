#include "selvo_deroruda/src/kit/widgets/integrations/integration_header.h"

#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/status_views.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace selvo::ui {

IntegrationHeader::IntegrationHeader(QWidget* logo, const QString& title, const QString& description, bool enabled,
                                     QWidget* parent)
    : QWidget(parent), m_title(new QLabel(title, this)), m_description(new QLabel(description, this)),
      m_titleRow(new QHBoxLayout)
{
    setObjectName(QStringLiteral("integrationHeader"));
    const Theme& theme = RootScope::themeOf(parent);
    // Read while the parent places it under the window's texts; it may be moved before it is shown.
    m_badgeText = RootScope::textsOf(parent).enabled;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* card = new SelvoCard(this);
    card->setFixedSize(60, 60);
    card->contentLayout()->setContentsMargins(8, 8, 8, 8);
    if (logo)
        card->setChild(logo);
    auto* cardRow = new QHBoxLayout;
    cardRow->setContentsMargins(8, 8, 8, 8);
    cardRow->addStretch();
    cardRow->addWidget(card);
    cardRow->addStretch();
    column->addLayout(cardRow);

    m_title->setObjectName(QStringLiteral("integrationHeaderTitle"));
    m_title->setFont(theme.text.titleMedium.font());
    m_titleRow->setSpacing(8);
    m_titleRow->addStretch();
    m_titleRow->addWidget(m_title);
    m_titleRow->addStretch();
    column->addLayout(m_titleRow);

    m_description->setObjectName(QStringLiteral("integrationHeaderDescription"));
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setFont(theme.text.bodySmall.withSize(12).font());
    column->addWidget(m_description);
    setEnabledBadge(enabled);
}

void IntegrationHeader::setEnabledBadge(bool enabled)
{
    m_enabled = enabled;
    if (m_badge) {
        m_titleRow->removeWidget(m_badge);
        delete m_badge;
        m_badge = nullptr;
    }
    if (!enabled)
        return;
    m_badge = new FeBadge(m_badgeText, RootScope::themeOf(this).colors.primary, this);
    m_badge->setObjectName(QStringLiteral("integrationHeaderBadge"));
    m_titleRow->insertWidget(2, m_badge);
}

void IntegrationHeader::setTexts(const QString& title, const QString& description)
{
    m_title->setText(title);
    m_description->setText(description);
}

void IntegrationHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    m_badgeText = RootScope::textsOf(this).enabled;
    if (m_badge)
        setEnabledBadge(true);
}

}  // namespace selvo::ui
