#include "selvo_deroruda/src/integrations/hub_sections.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/i18n/strings_dispatcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_cards.h"
#include "selvo_deroruda/src/integrations/clarity/clarity_card.h"
#include "selvo_deroruda/src/integrations/dispatcher/dispatcher_integration_card.h"
#include "selvo_deroruda/src/integrations/google_sheets/google_sheets_page.h"
#include "selvo_deroruda/src/integrations/hub_rules.h"
#include "selvo_deroruda/src/integrations/widgets/pixel_integration_cards.h"
#include "selvo_deroruda/src/integrations/widgets/screen_cards.h"
#include "selvo_deroruda/src/integrations/widgets/service_cards.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/integrations/integration_card.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace selvo::ui::integrations {

IntegrationSection::IntegrationSection(const Glyph& icon, const QString& title, int count, QList<QWidget*> cards,
                                       QWidget* parent)
    : QWidget(parent), m_cards(std::move(cards))
{
    setObjectName(QStringLiteral("integrationSection"));
    const Theme& theme = RootScope::themeOf(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    header->addWidget(new GlyphView(icon, theme.colors.onSurface, 20, this));
    header->addSpacing(12);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("integrationSectionTitle"));
    heading->setFont(theme.text.titleLarge.withWeight(600).font());
    header->addWidget(heading);
    m_title = heading;
    header->addSpacing(8);
    auto* pill = new QLabel(sectionCountText(count), this);
    pill->setObjectName(QStringLiteral("integrationSectionCount"));
    pill->setFont(theme.text.labelMedium.withWeight(600).font());
    pill->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 10px; padding: 2px 8px; }")
                            .arg(theme.colors.primaryContainer.name(), theme.colors.onPrimaryContainer.name()));
    header->addWidget(pill);
    header->addStretch(1);
    column->addLayout(header);
    m_grid = new QGridLayout;
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(16);
    column->addLayout(m_grid);
    for (QWidget* card : m_cards) {
        card->setParent(this);
        card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    setColumns(1);
}

void IntegrationSection::setColumns(int columns)
{
    if (columns == m_columns || columns <= 0)
        return;
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->setColumnStretch(c, 0);
    for (QWidget* card : m_cards)
        m_grid->removeWidget(card);
    m_columns = columns;
    for (int i = 0; i < m_cards.size(); ++i)
        m_grid->addWidget(m_cards[i], i / columns, i % columns);
    for (int c = 0; c < columns; ++c)
        m_grid->setColumnStretch(c, 1);
}

void IntegrationSection::setTitle(const QString& title)
{
    static_cast<QLabel*>(m_title)->setText(title);
}

namespace {

QString fixed(const char* text)
{
    return QString::fromUtf8(text);
}

}  // namespace

HubSections buildHubSections(QWidget* parent, const Store& store, const IntegrationsCallsRef& calls)
{
    HubSections out;
    const auto& t = RootScope::translationsOf(parent);
    const auto serviceCard = [&](ServiceCardLayout service) {
        auto* card = new ServiceIntegrationCard(std::move(service), store, parent);
        QPointer<ServiceIntegrationCard> guard(card);
        out.followers.push_back([guard](const Store& next) {
            if (guard)
                guard->setStore(next);
        });
        return card;
    };
    const auto section = [&](const char* icon, const QString& title, QList<QWidget*> cards) {
        const int count = int(cards.size());
        auto* made = new IntegrationSection(icons::rounded(icon), title, count, std::move(cards), parent);
        out.sections.append(made);
        return made;
    };

    section("auto_awesome", fixed("الذكاء الاصطناعي"), {serviceCard(aiCardLayout())});
    auto* shipping = section("local_shipping", t.app().integrations().shippingServices(),
                             courierCards(parent, store, CourierCard::Section::shipping));
    auto* advertising = section("campaign", t.app().integrations().advertisingMarketingServices(),
                                {serviceCard(metaPixelCardLayout(calls)), serviceCard(tiktokPixelCardLayout(calls))});
    QList<QWidget*> analytics{serviceCard(googleSheetsCardLayout())};
    analytics.append(serviceCard(webhooksCardLayout()));
    analytics.append(serviceCard(googleAnalyticsCardLayout()));
    analytics.append(serviceCard(clarityCardLayout()));
    section("insights", fixed("التحليل والتقارير"), analytics);
    section("shield", fixed("الأمان"), {serviceCard(securityCardLayout())});
    section("payments", fixed("طرق الدفع"), {serviceCard(paymentCardLayout(calls))});
    section("list_alt", fixed("الحقول المخصصة"), {serviceCard(customFieldsCardLayout())});
    section("download", fixed("أدوات الاستيراد"), {importToolsCard(parent, store)});
    auto* dispatch = section("alt_route", t.dispatcher().card().ordersDispatch(), {serviceCard(dispatcherCardLayout())});
    section("verified", fixed("تأكيد الطلبات"), courierCards(parent, store, CourierCard::Section::confirmation));

    QPointer<QWidget> owner(parent);
    out.retitle = [owner, shipping, advertising, dispatch] {
        if (!owner)
            return;
        const auto& texts = RootScope::translationsOf(owner);
        shipping->setTitle(texts.app().integrations().shippingServices());
        advertising->setTitle(texts.app().integrations().advertisingMarketingServices());
        dispatch->setTitle(texts.dispatcher().card().ordersDispatch());
    };
    return out;
}

}  // namespace selvo::ui::integrations
