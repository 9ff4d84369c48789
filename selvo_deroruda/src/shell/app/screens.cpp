#include "selvo_deroruda/src/shell/app/screens.h"

#include "selvo_deroruda/src/shell/app/app_routes.h"
#include "selvo_deroruda/src/shell/app/build_config.h"
#include "selvo/config/app_config.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/analytics/analytics/analytics_screens.h"
#include "selvo_deroruda/src/shell/auth/auth_screens.h"
#include "selvo_deroruda/src/shared/media/media_screens.h"
#include "selvo_deroruda/src/orders/order_delivery_menus/delivery_menus.h"
#include "selvo_deroruda/src/orders/delivery_send/known/known_couriers.h"
#include "selvo_deroruda/src/orders/orders_list/orders_view.h"
#include "selvo_deroruda/src/orders/order_form/update_order_page.h"
#include "selvo_deroruda/src/catalogue/products/merchant_store_products_view.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_view.h"
#include "selvo_deroruda/src/shell/dashboard/merchant_stores_dashboard_view.h"
#include "selvo_deroruda/src/ai/image_studio/gallery/gallery_view.h"
#include "selvo_deroruda/src/ai/image_studio/image_gen_view.h"
#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_gen_view.h"
#include "selvo_deroruda/src/integrations/integrations_page.h"
#include "selvo_deroruda/src/catalogue/landing_editor/landing_editor_screen.h"
#include "selvo_deroruda/src/storefront/store_templates/templates_view.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_view.h"
#include "selvo_deroruda/src/catalogue/landing_pages/landing_pages_page.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_view.h"
#include "selvo_deroruda/src/ai/logo_studio/logo_studio_view.h"
#include "selvo_deroruda/src/counter/pos/pos_view.h"
#include "selvo_deroruda/src/shell/profile/profile_view.h"
#include "selvo_deroruda/src/shell/stores/stores_screens.h"
#include "selvo_deroruda/src/tools/import/import_screens.h"

#include <QPointer>

namespace selvo::ui::screens {

namespace {
QString& templateHostSetting()
{
    static QString host = QString::fromUtf8(build::templateHost);
    return host;
}
}  // namespace

void useTemplateHost(const QString& host)
{
    templateHostSetting() = host.isEmpty() ? QString::fromUtf8(build::templateHost) : host;
}

QString templateHost()
{
    return templateHostSetting();
}


ScreenBuilder auth()
{
    return [](const RouterState& state, QWidget* parent) {
        return createAuthView(authFormFromQuery(state.query(QStringLiteral("form")).value_or(QString())), parent);
    };
}

ScreenBuilder storesHome()
{
    return [](const RouterState& state, QWidget* parent) {
        return createStoresHome(state.query(QStringLiteral("showCreateStore")) == QStringLiteral("true"), parent);
    };
}

ScreenBuilder inviteAcceptance()
{
    return [](const RouterState& state, QWidget* parent) {
        return createInviteAcceptanceView(state.query(QStringLiteral("storeId")).value_or(QString()),
                                          state.query(QStringLiteral("inviteId")).value_or(QString()),
                                          state.query(QStringLiteral("token")), parent);
    };
}

ScreenBuilder storeOverview()
{
    return [](const RouterState& state, QWidget* parent) {
        return analytics::createStoreOverview(state.param(QStringLiteral("storeId")), analytics::sdkAnalyticsCalls(), parent);
    };
}

ScreenBuilder posView()
{
    return [](const RouterState& state, QWidget* parent) {
        return pos::createPosView(state.param(QStringLiteral("storeId")), pos::sdkPosCalls(), parent);
    };
}

ScreenBuilder analyticsView()
{
    return [](const RouterState& state, QWidget* parent) {
        return analytics::createAnalyticsView(state.param(QStringLiteral("storeId")), analytics::sdkAnalyticsCalls(), parent);
    };
}

ScreenBuilder leaderboardView()
{
    return [](const RouterState& state, QWidget* parent) {
        return analytics::createLeaderboardView(state.param(QStringLiteral("storeId")), analytics::sdkAnalyticsCalls(), parent);
    };
}

ScreenBuilder productReportView()
{
    return [](const RouterState& state, QWidget* parent) {
        return analytics::createProductReportView(state.param(QStringLiteral("storeId")),
                                                  state.param(QStringLiteral("productId")), analytics::sdkAnalyticsCalls(),
                                                  parent);
    };
}

ScreenBuilder statisticsView()
{
    return [](const RouterState&, QWidget* parent) { return analytics::createStatisticsView(parent); };
}

ScreenBuilder imageGen()
{
    return [](const RouterState& state, QWidget* parent) {
        std::optional<QByteArray> bytes;
        if (const auto* given = std::any_cast<QByteArray>(&state.extra))
            bytes = *given;
        return createImageGenView(state.query(QStringLiteral("generationId")), std::move(bytes), sdkImageStudioCalls(), parent);
    };
}

ScreenBuilder logoStudio()
{
    return [](const RouterState&, QWidget* parent) { return logo_studio::createLogoStudioView(logo_studio::sdkLogoCalls(), parent); };
}

ScreenBuilder imageLandingPageGen()
{
    return [](const RouterState& state, QWidget* parent) {
        return landing_images::createImageLandingPageGenView(landing_images::LandingGenInputs::fromExtra(state.extra),
                                                             landing_images::sdkLandingImageCalls(), parent);
    };
}

ScreenBuilder imageGenGallery()
{
    return [](const RouterState&, QWidget* parent) { return createImageGenerationsGalleryView(sdkImageStudioCalls(), parent); };
}

ScreenBuilder profile()
{
    return [](const RouterState&, QWidget* parent) { return createProfileView(parent); };
}

ScreenBuilder integrationsPage(integrations::IntegrationsCallsRef calls)
{
    return [calls = std::move(calls)](const RouterState& state, QWidget* parent) {
        return integrations::createIntegrationsPage(parent, state.param(QStringLiteral("storeId")), calls);
    };
}

ScreenBuilder importToolsPage()
{
    return [](const RouterState& state, QWidget* parent) {
        return import::createImportToolsPage(QStringLiteral("/stores/%1/tools/import").arg(state.param(QStringLiteral("storeId"))),
                                             parent);
    };
}

ScreenBuilder youcanImport()
{
    return [](const RouterState& state, QWidget* parent) {
        return import::createYouCanImportPage(state.param(QStringLiteral("storeId")), import::sdkImportCalls(), parent);
    };
}

ScreenBuilder woocommerceImport()
{
    return [](const RouterState& state, QWidget* parent) {
        return import::createWooCommerceImportPage(state.param(QStringLiteral("storeId")), import::sdkImportCalls(), parent);
    };
}

ScreenBuilder storeinoImport()
{
    return [](const RouterState& state, QWidget* parent) {
        return import::createStoreinoImportPage(state.param(QStringLiteral("storeId")), import::sdkImportCalls(), parent);
    };
}

ScreenBuilder foorwebImport()
{
    return [](const RouterState& state, QWidget* parent) {
        return import::createFoorwebImportPage(state.param(QStringLiteral("storeId")), import::sdkImportCalls(), parent);
    };
}

ScreenBuilder lightfunnelsImport()
{
    return [](const RouterState& state, QWidget* parent) {
        return import::createLightfunnelsImportPage(state.param(QStringLiteral("storeId")), import::sdkImportCalls(), parent);
    };
}

ScreenBuilder mediaBrowser()
{
    return [](const RouterState&, QWidget* parent) { return createMediaLibraryScreen(parent); };
}

ScreenBuilder landingPagesPage()
{
    return [](const RouterState& state, QWidget* parent) {
        return createLandingPagesPage(state.param(QStringLiteral("storeId")), std::nullopt, sdkLandingPagesCalls(), parent);
    };
}

ScreenBuilder landingPageEditor()
{
    return [](const RouterState& state, QWidget* parent) {
        return createProductLandingPageEditorScreen(state.param(QStringLiteral("pageId")), state.extra,
                                                    templateHost(), sdkLandingEditorCalls(), parent);
    };
}

ScreenBuilder templateEditor()
{
    return [](const RouterState& state, QWidget* parent) -> QWidget* {
        return new TemplateEditorView(
            TemplateEditorView::StoreRoute{state.param(QStringLiteral("storeId")), templateHost()},
            template_doc::sdkTemplateEditorCalls(), parent);
    };
}

ScreenBuilder templatesView()
{
    return [](const RouterState& state, QWidget* parent) -> QWidget* {
        return new store_templates::TemplatesView(state.param(QStringLiteral("storeId")),
                                                 store_templates::sdkStoreTemplatesCalls(), parent);
    };
}

ScreenBuilder landingPageWizard()
{
    return [](const RouterState& state, QWidget* parent) -> QWidget* {
        landing_wizard::ProductLandingPageWizardView::Options options;
        options.storeId = state.param(QStringLiteral("storeId"));
        return new landing_wizard::ProductLandingPageWizardView(landing_wizard::sdkLandingWizardCalls(),
                                                                std::move(options), parent);
    };
}

ScreenBuilder ordersPage()
{
    return [](const RouterState& state, QWidget* parent) {
        orders_list::RoutePresets presets;
        presets.status = state.query(QStringLiteral("status"));
        presets.deliveryService = state.query(QStringLiteral("deliveryService"));
        presets.shippingState = state.query(QStringLiteral("shippingState"));
        presets.shippingCity = state.query(QStringLiteral("shippingCity"));
        presets.source = state.query(QStringLiteral("source"));
        presets.couriers = courierFilterChoices(parent);
        const auto menus = [](const OrdersListAccess& access) {
            return OrdersListMenus{makeBulkDeliveryMenus(deliveryMenusEnvFor(access)),
                                   makeRowDeliveryEntries(deliveryMenusEnvFor(access))};
        };
        return createOrdersView(state.param(QStringLiteral("storeId")), std::move(presets), makeOrdersBloc(), menus,
                                parent);
    };
}

ScreenBuilder orderPage()
{
    return [](const RouterState& state, QWidget* parent) {
        const QString id = state.param(QStringLiteral("orderId"));
        return createUpdateOrderPage(state.param(QStringLiteral("storeId")),
                                     id.isEmpty() ? std::nullopt : std::optional<QString>(id), sdkOrderFormCalls(),
                                     parent);
    };
}

ScreenBuilder productsList()
{
    return [](const RouterState& state, QWidget* parent) {
        return createMerchantStoreProductsView(state.param(QStringLiteral("storeId")), state.extra, sdkProductsCalls(),
                                               parent);
    };
}

ScreenBuilder productEditor()
{
    return [](const RouterState& state, QWidget* parent) {
        const QString id = state.param(QStringLiteral("productId"));
        return createProductEditor(state.param(QStringLiteral("storeId")),
                                   id.isEmpty() ? std::nullopt : std::optional<QString>(id),
                                   state.query(QStringLiteral("showAiAssistantDialog")).has_value(),
                                   sdkProductEditorCalls(), parent);
    };
}

namespace {

// The remote feature "onboarding" of the scope's configuration (none before
// it has loaded, outside a scope, or without the entry). Read on every call.
OnboardingFeatureSource onboardingFeatureOf(QWidget* context)
{
    return [context = QPointer<QWidget>(context)]() -> std::optional<OnboardingFeature> {
        const ConfigProvider* provider = context ? ConfigProvider::of(context) : nullptr;
        const FeatureConfig* entry = provider ? provider->feature("onboarding") : nullptr;
        if (!entry)
            return std::nullopt;
        OnboardingFeature feature{.active = entry->active};
        if (const auto& steps = entry->onboarding)
            feature.switches = OnboardingFeature::Switches{.enableBranding = steps->enableBranding,
                                                           .enableLang = steps->enableLang,
                                                           .enableCountry = steps->enableCountry,
                                                           .enableCurrency = steps->enableCurrency,
                                                           .enableMembers = steps->enableMembers};
        return feature;
    };
}

}  // namespace

FrameBuilder storeDashboard()
{
    return [](const RouterState& state, QWidget* parent) -> RouterFrame* {
        auto* frame = new MerchantStoresDashboardView(state.param(QStringLiteral("storeId")),
                                                      DashboardOptions{.onboardingFeature = onboardingFeatureOf(parent)},
                                                      parent);
        frame->hide();
        return frame;
    };
}

}  // namespace selvo::ui::screens
