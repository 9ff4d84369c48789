#include "selvo_deroruda/src/kit/widgets/refresh_failed_line.h"

#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui {

RefreshFailedLine::RefreshFailedLine(Wording why, std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent), m_why(std::move(why))
{
    setObjectName(QStringLiteral("refreshFailedLine"));
    const Theme& theme = RootScope::themeOf(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_reason = new QLabel;
    m_reason->setObjectName(QStringLiteral("refreshFailedReason"));
    m_reason->setWordWrap(true);
    m_reason->setFont(theme.text.bodySmall.font());
    m_retry = new QPushButton;
    m_retry->setObjectName(QStringLiteral("refreshFailedRetry"));
    m_retry->setProperty("variant", QStringLiteral("text"));
    connect(m_retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] {
        if (onRetry)
            onRetry();
    });
    m_card = new AlertCard({.icon = icons::errorOutline(), .color = theme.colors.error, .subtitle = m_reason,
                            .trailing = m_retry},
                           this);
    column->addWidget(m_card);
    retranslate();
}

void RefreshFailedLine::setWhy(Wording why)
{
    m_why = std::move(why);
    retranslate();
}

QString RefreshFailedLine::text() const
{
    return m_card->title();
}

QString RefreshFailedLine::why() const
{
    return m_reason->text();
}

void RefreshFailedLine::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void RefreshFailedLine::retranslate()
{
    const i18n::Translations& t = RootScope::translationsOf(this);
    const KitTexts texts = kitTexts(t);
    m_card->setTitle(texts.listNotRefreshed);
    m_reason->setText(m_why.in(t));
    m_reason->setVisible(!m_reason->text().isEmpty());
    m_retry->setText(texts.retry);
}

}  // namespace selvo::ui
