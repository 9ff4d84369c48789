#include "selvo_deroruda/src/integrations/hub_sections.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/i18n/strings_dispatcher.h"
#include "selvo_deroruda/i18n/strings_integrations.h"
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

#include <algorithm>
#include <iterator>

namespace selvo::ui::integrations {

IntegrationSection::IntegrationSection(const Glyph& icon, const QString& title,
                                       const std::function<QList<QWidget*>(QWidget*)>& makeCards, int columns,
                                       QWidget* parent)
    : QWidget(parent)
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
    auto* pill = new QLabel(this);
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
    m_cards = makeCards(this);
    pill->setText(sectionCountText(int(m_cards.size())));
    for (QWidget* card : m_cards)
        card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setColumns(columns);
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

// One section of the hub: its icon, its title in the given texts, its cards.
struct SectionPlan final {
    const char* icon;
    std::function<QString(const i18n::Translations&)> title;
    std::function<QList<QWidget*>(QWidget* section)> cards;
};

using HubTexts = i18n::TranslationsIntegrationsServicesAr;

// A section's title, of the language the hub shows.
std::function<QString(const i18n::Translations&)> hubText(const QString& (HubTexts::*text)() const)
{
    return [text](const i18n::Translations& t) { return (t.integrations().services().*text)(); };
}

}  // namespace

void addHubSections(HubSections& hub, QWidget* parent, const Store& store, const IntegrationsCallsRef& calls, int from,
                    int to)
{
    const int columns = hubColumnsForWidth(parent->window()->width());
    const auto serviceCard = [&](ServiceCardLayout service, QWidget* section) {
        auto* card = new ServiceIntegrationCard(std::move(service), store, section);
        QPointer<ServiceIntegrationCard> guard(card);
        hub.followers.push_back([guard](const Store& next) {
            if (guard)
                guard->setStore(next);
        });
        return card;
    };
    const auto services = [&](std::vector<std::function<ServiceCardLayout()>> layouts) {
        return [&, layouts](QWidget* under) {
            QList<QWidget*> cards;
            for (const auto& layout : layouts)
                cards.append(serviceCard(layout(), under));
            return cards;
        };
    };
    const auto couriers = [&](CourierCard::Section which) {
        return [&, which](QWidget* under) { return courierCards(under, store, which); };
    };
    const SectionPlan plans[] = {
        {"auto_awesome", hubText(&HubTexts::sectionAi), services({aiCardLayout})},
        {"local_shipping", [](const i18n::Translations& t) { return t.app().integrations().shippingServices(); },
         couriers(CourierCard::Section::shipping)},
        {"campaign", [](const i18n::Translations& t) { return t.app().integrations().advertisingMarketingServices(); },
         services({[&] { return metaPixelCardLayout(calls); }, [&] { return tiktokPixelCardLayout(calls); }})},
        {"insights", hubText(&HubTexts::sectionAnalytics),
         services({googleSheetsCardLayout, webhooksCardLayout, googleAnalyticsCardLayout, clarityCardLayout})},
        {"shield", hubText(&HubTexts::sectionSecurity), services({securityCardLayout})},
        {"payments", hubText(&HubTexts::sectionPayments), services({[&] { return paymentCardLayout(calls); }})},
        {"list_alt", hubText(&HubTexts::sectionCustomFields), services({customFieldsCardLayout})},
        {"download", hubText(&HubTexts::sectionImport), [&](QWidget* under) { return QList<QWidget*>{importToolsCard(under, store)}; }},
        {"alt_route", [](const i18n::Translations& t) { return t.dispatcher().card().ordersDispatch(); },
         services({dispatcherCardLayout})},
        {"verified", hubText(&HubTexts::sectionConfirmation), couriers(CourierCard::Section::confirmation)},
    };
    const auto& texts = RootScope::translationsOf(parent);
    QPointer<QWidget> owner(parent);
    for (int i = std::max(from, 0); i < std::min(to, int(std::size(plans))); ++i) {
        const SectionPlan& plan = plans[i];
        auto* made = new IntegrationSection(icons::rounded(plan.icon), plan.title(texts), plan.cards, columns, parent);
        hub.sections.append(made);
        hub.retitles.push_back([owner, section = QPointer<IntegrationSection>(made), title = plan.title] {
            if (owner && section)
                section->setTitle(title(RootScope::translationsOf(owner)));
        });
    }
}

}  // namespace selvo::ui::integrations
