#include "selvo_deroruda/src/shell/app/app_routes.h"

#include "selvo_deroruda/src/ai/ai_kit/ai_consent.h"
#include "selvo_deroruda/src/shell/app/auth_code_view.h"
#include "selvo_deroruda/src/shell/app/screens.h"
#include "selvo_deroruda/src/integrations/google_sheets/google_sheets_page.h"
#include "selvo_deroruda/src/integrations/security/security_settings_view.h"
#include "selvo_deroruda/src/integrations/webhooks/webhooks_settings_view.h"
#include "selvo_deroruda/src/counter/partner/partner_portal_view.h"
#include "selvo_deroruda/src/settings/shipping/shipping_screens.h"
#include "selvo_deroruda/src/settings/shipping_prices/shipping_prices_screens.h"
#include "selvo_deroruda/src/settings/store_settings/brand/brand_screens.h"
#include "selvo_deroruda/src/settings/store_settings/identity/identity_screens.h"
#include "selvo_deroruda/src/settings/store_settings/locale/locale_screens.h"
#include "selvo_deroruda/src/settings/store_settings/presence/presence_screens.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_screens.h"
#include "selvo_deroruda/src/settings/store_settings/team/team_screens.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_gen_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include <tuple>

namespace selvo::ui {

namespace {

using SyncGuard = std::optional<QString> (*)(const GuardContext&, const RouterState&);

Redirect guarded(GuardContext context, SyncGuard guard)
{
    return [context = std::move(context), guard](const RouterState& state) -> QCoro::Task<std::optional<QString>> {
        co_return guard(context, state);
    };
}

ScreenBuilder placeholder(QString screenName)
{
    return [screenName = std::move(screenName)](const RouterState& state, QWidget* parent) {
        return createPlaceholderScreen(screenName, state, parent);
    };
}

// A store page: signed-in guard, optional screen group, a placeholder until
// its screen is built.
RouteDef page(const GuardContext& context, QString path, QString screenName, QString group = {},
              std::vector<RouteDef> children = {})
{
    return RouteDef{.path = std::move(path),
                    .build = placeholder(std::move(screenName)),
                    .redirect = guarded(context, signedInGuard),
                    .group = std::move(group),
                    .routes = std::move(children)};
}

RouteDef withScreen(RouteDef route, ScreenBuilder build)
{
    route.build = std::move(build);
    return route;
}

// A screen made of the route's store.
ScreenBuilder ofStore(QWidget* (*create)(const QString& storeId, QWidget* parent))
{
    return [create](const RouterState& state, QWidget* parent) {
        return create(state.param(QStringLiteral("storeId")), parent);
    };
}

// A screen made of the route's store and the calls it sends through.
template <typename Calls>
ScreenBuilder ofStore(QWidget* (*create)(const QString& storeId, Calls calls, QWidget* parent), Calls calls)
{
    return [create, calls = std::move(calls)](const RouterState& state, QWidget* parent) {
        return create(state.param(QStringLiteral("storeId")), calls, parent);
    };
}

// An AI tool's page, shown only once the AI agreement is on record.
ScreenBuilder aiGated(ScreenBuilder build)
{
    return [build = std::move(build)](const RouterState& state, QWidget* parent) -> QWidget* {
        return new AiConsentGate([build, state](QWidget* gate) { return build(state, gate); }, parent);
    };
}

// A create form: going to its location again starts a blank one.
RouteDef anewWhenShown(RouteDef route)
{
    route.anewWhenShown = true;
    return route;
}


std::vector<RouteDef> storeChildren(const GuardContext& c)
{
    namespace ss = store_settings;
    const ShippingPricesCallsRef prices = sdkShippingPricesCalls();
    const ss::StoreSettingsCallsRef store = ss::sdkStoreSettingsCalls();
    const integrations::IntegrationsCallsRef integrationCalls = integrations::sdkIntegrationsCalls();
    const std::tuple<const char*, const char*, ScreenBuilder> settingsPages[] = {
        {"images", "ImagesSettingsView", ofStore(ss::createImagesSettingsView)},
        {"location", "LocationSettingsView", ofStore(ss::createLocationSettingsView)},
        {"domain", "DomainSettingsView", ofStore(ss::createDomainSettingsView, store)},
        {"subdomain", "SubdomainSettingsView", ofStore(ss::createSubdomainSettingsView)},
        {"colors", "ColorsSettingsView", ofStore(ss::createColorsSettingsView)},
        {"branches", "BranchesSettingsView", ofStore(ss::createBranchesSettingsView)},
        {"contacts", "ContactsSettingsView", ofStore(ss::createContactsSettingsView)},
        {"shipping", "ShippingSettingsView", shipping_prices_screens::shippingSettings(prices)},
        {"currencies", "CurrenciesSettingsPage", ofStore(ss::createCurrenciesSettingsPage, store)},
        {"countries", "CountriesSettingsPage", ofStore(ss::createCountriesSettingsPage, store)},
        {"languages", "LanguagesSettingsPage", ofStore(ss::createLanguagesSettingsPage)},
        {"custom-labels", "CustomLabelsSettingsView", ofStore(ss::createCustomLabelsSettingsView)},
        {"custom-statuses", "CustomStatusesSettingsView", ofStore(ss::createCustomStatusesSettingsView)},
        {"categories", "CategoriesSettingsView", ofStore(ss::createCategoriesSettingsView, store)},
        {"members", "MembersSettingsView", ofStore(ss::createMembersSettingsView, store)},
        {"api-keys", "ApiKeysSettingsView", ofStore(ss::createApiKeysSettingsView)},
        {"delete", "DeleteStoreSettingsView", ofStore(ss::createDeleteStoreSettingsView)},
        {"abandoned-carts", "AbandonedCartsSettingsView", ofStore(ss::createAbandonedCartsSettingsView)},
    };
    std::vector<RouteDef> settings;
    for (const auto& [path, name, build] : settingsPages)
        settings.push_back(withScreen(page(c, path, name), build));
    return {
        withScreen(page(c, "products", "MerchantStoreProductsView", {},
                        {withScreen(page(c, "create", "ProductsCreateOrEditView"), screens::productEditor()),
                         withScreen(page(c, ":productId", "ProductsCreateOrEditView", {},
                                         {withScreen(page(c, "report", "ProductReportView"), screens::productReportView())}),
                                    screens::productEditor())}),
                   screens::productsList()),
        withScreen(page(c, "productLandingPages", "ProductLandingPagesResourcePage", "product_landing_pages_routes",
                        {withScreen(page(c, "create/wizard", "ProductLandingPageWizardView"), screens::landingPageWizard()),
                         withScreen(page(c, ":pageId", "ProductLandingPageEditorScreen"), screens::landingPageEditor())}),
                   screens::landingPagesPage()),
        withScreen(page(c, "orders", "OrdersPage", {},
                        {anewWhenShown(withScreen(page(c, "create", "UpdateOrderPage"), screens::orderPage())),
                         withScreen(page(c, ":orderId", "UpdateOrderPage"), screens::orderPage())}),
                   screens::ordersPage()),
        withScreen(page(c, "leaderboard", "LeaderboardView", "store_routes"), screens::leaderboardView()),
        withScreen(page(c, "analytics", "AnalyticsView", "store_routes"), screens::analyticsView()),
        withScreen(page(c, "pos", "POSView", "pos_routes"), screens::posView()),
        withScreen(page(c, "template", "TemplateEditorView", "store_routes"), screens::templateEditor()),
        withScreen(page(c, "templates", "TemplatesView", "store_routes"), screens::templatesView()),
        withScreen(page(c, "shipping_rates", "ShippingSettingsView", "settings_routes"), shipping_prices_screens::shippingRates(prices)),
        withScreen(page(c, "shipping_methods", "ShippingMethodsListPage", "shipping_routes",
                        {withScreen(page(c, "create", "ShippingMethodsFindPage"), shipping_screens::shippingMethodsFind()),
                         withScreen(page(c, ":shippingMethodId", "ShippingMethodsFindPage"),
                                    shipping_screens::shippingMethodsFind())}),
                   shipping_screens::shippingMethodsList(prices->methods)),
        withScreen(page(c, "shipping-prices/:shippingPriceId", "ShippingPriceCreateView", "shipping_routes"),
                   shipping_prices_screens::shippingPriceEditor(prices)),
        withScreen(page(c, "integrations", "IntegrationsPage", "integration_routes",
                        {withScreen(page(c, "google-sheets", "GoogleSheetsIntegrationSettingsPage"),
                                    [integrationCalls](const RouterState&, QWidget* parent) {
                                        return integrations::createGoogleSheetsIntegrationSettingsPage(
                                            integrationCalls, sdkProductIntegrationsCalls(), parent);
                                    }),
                         withScreen(page(c, "security", "SecurityIntegrationSettingsView"),
                                    ofStore(security::createSecurityIntegrationSettingsView, integrationCalls)),
                         withScreen(page(c, "webhooks", "WebhooksSettingsView"),
                                    ofStore(webhooks::createWebhooksSettingsView, integrationCalls))}),
                   screens::integrationsPage(integrationCalls)),
        withScreen(page(c, "settings", "StoreSettingsIndexPage", "settings_routes", std::move(settings)),
                   ofStore(ss::createStoreSettingsIndexPage, store)),
        withScreen(page(c, "media", "MediaBrowserView", "media_routes"), screens::mediaBrowser()),
        withScreen(page(c, "tools/import", "ImportToolsPage", "tools_routes",
                        {withScreen(page(c, "woocommerce", "WooCommerceImportPage"), screens::woocommerceImport()),
                         withScreen(page(c, "foorweb", "FoorwebImportPage"), screens::foorwebImport()),
                         withScreen(page(c, "storeino", "StoreinoImportPage"), screens::storeinoImport()),
                         withScreen(page(c, "youcan", "YouCanImportPage"), screens::youcanImport()),
                         withScreen(page(c, "lightfunnels", "LightfunnelsImportPage"), screens::lightfunnelsImport())}),
                   screens::importToolsPage()),
        withScreen(page(c, "statistics", "StatisticsView", "statistics_routes"), screens::statisticsView()),
        withScreen(page(c, "import/youcan", "YouCanImportPage", "tools_routes"), screens::youcanImport()),
        withScreen(page(c, "import/lightfunnels", "LightfunnelsImportPage", "tools_routes"), screens::lightfunnelsImport()),
    };
}

}  // namespace

QWidget* createPlaceholderScreen(const QString& screenName, const RouterState& state, QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("placeholder-") + screenName);
    auto* column = new QVBoxLayout(page);
    column->addStretch();
    auto* name = new QLabel(screenName, page);
    name->setObjectName(QStringLiteral("placeholderName"));
    name->setAlignment(Qt::AlignCenter);
    QFont font = name->font();
    font.setPixelSize(20);
    font.setBold(true);
    name->setFont(font);
    auto* where = new QLabel(state.fullPath, page);
    where->setAlignment(Qt::AlignCenter);
    where->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(name);
    column->addWidget(where);
    column->addStretch();
    return page;
}

std::vector<RouteDef> appRoutes(GuardContext c)
{
    RouteDef storeRoute{.path = ":storeId",
                        .build = screens::storeOverview(),
                        .redirect = guarded(c, storeAccessGuard),
                        .routes = storeChildren(c)};
    RouteDef frame{.redirect = [](const RouterState& state) -> QCoro::Task<std::optional<QString>> {
                       co_return storeFrameRedirect(state);
                   },
                   .frame = screens::storeDashboard(),
                   .frameKey = [](const RouterState& state) { return state.param(QStringLiteral("storeId")); },
                   .routes = {std::move(storeRoute)}};

    std::vector<RouteDef> routes;
    routes.push_back({.path = "/", .redirect = guarded(c, rootRedirect)});
    routes.push_back({.path = "/auth/code", .build = [](const RouterState& state, QWidget* parent) {
                          return createAuthCodeAutoLoginView(state.query(QStringLiteral("auth_code")).value_or(QString()),
                                                             state.query(QStringLiteral("redirect")), parent);
                      }});
    routes.push_back({.path = "/join", .build = screens::inviteAcceptance(), .redirect = guarded(c, joinGuard)});
    routes.push_back({.path = "/stores",
                      .build = screens::storesHome(),
                      .redirect = guarded(c, signedInGuard),
                      .routes = {std::move(frame)}});
    routes.push_back(withScreen(page(c, "/partner", "PartnerPortalView", "partner_routes"),
                                [](const RouterState&, QWidget* parent) -> QWidget* {
                                    return new partner::PartnerPortalView({.calls = partner::sdkPartnerCalls()}, parent);
                                }));
    routes.push_back(withScreen(page(c, "/tools/imageGen", "ImageGenView", "tools_routes"), aiGated(screens::imageGen())));
    routes.push_back(withScreen(page(c, "/tools/imageGen/gallery", "ImageGenerationsGalleryView", "tools_routes"),
                                screens::imageGenGallery()));
    routes.push_back(withScreen(page(c, "/tools/voiceGen", "VoiceGenView", "tools_routes"),
                                aiGated([](const RouterState& state, QWidget* parent) -> QWidget* {
                                    const auto* extra = std::any_cast<Json>(&state.extra);
                                    return voice::createVoiceGenView(
                                        extra ? voice::voiceGenStartFromExtra(*extra) : voice::VoiceGenStart{}, voice::sdkVoiceCalls(),
                                        parent);
                                })));
    routes.push_back(withScreen(page(c, "/tools/logoStudio", "LogoStudioView", "tools_routes"), aiGated(screens::logoStudio())));
    routes.push_back(withScreen(page(c, "/tools/imageLandingPageGen", "ImageLandingPageGenView", "tools_routes"),
                                aiGated(screens::imageLandingPageGen())));
    routes.push_back({.path = "/auth", .build = screens::auth(), .redirect = guarded(c, guestGuard)});
    routes.push_back(withScreen(page(c, "/profile", "ProfileView", "profile_routes"), screens::profile()));
    return routes;
}

}  // namespace selvo::ui
