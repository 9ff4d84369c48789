#include "selvo_deroruda/src/shell/dashboard/store_error_state.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_stores.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shell/dashboard/dashboard_texts.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui {

StoreErrorState::StoreErrorState(QString storeId, std::optional<QString> message, QWidget* parent)
    : QWidget(parent)
    , m_storeId(std::move(storeId))
    , m_message(std::move(message))
{
    setObjectName(QStringLiteral("storeErrorState"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addStretch(1);
    m_icon = new QLabel(this);
    m_icon->setAlignment(Qt::AlignCenter);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("storeErrorMessage"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_retry = new QPushButton(this);
    m_retry->setObjectName(QStringLiteral("storeErrorRetry"));
    m_retry->setProperty("variant", QStringLiteral("filled"));
    column->addWidget(m_icon);
    column->addWidget(m_text);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    connect(m_retry, &QPushButton::clicked, this, [this] {
        if (auto* stores = ReraviriStoresBloc::of(this))
            stores->add(reraviri_stores_event::Find{m_storeId});
    });
    refreshTexts();
}

void StoreErrorState::setMessage(std::optional<QString> message)
{
    m_message = std::move(message);
    refreshTexts();
}

void StoreErrorState::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::ParentChange)
        refreshTexts();
}

void StoreErrorState::refreshTexts()
{
    const Theme& theme = RootScope::themeOf(this);
    m_icon->setPixmap(glyphIcon(icons::errorOutline(), theme.colors.error, 48).pixmap(48, 48));
    m_text->setFont(theme.text.titleMedium.font());
    m_text->setText(m_message ? shownStoresError(this, *m_message)
                              : storesTexts(this).app().stores().views().failedToLoadStore());
    m_retry->setText(dashboardText(this, DashboardText::retry));
    m_retry->setIcon(glyphIcon(icons::rounded("refresh"), theme.colors.onPrimary, 18));
}

}  // namespace selvo::ui
