#include "selvo_deroruda/src/app/screens.h"

#include "selvo_deroruda/src/app/app_routes.h"
#include "selvo/config/config_repository.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/src/auth/auth_screens.h"
#include "selvo_deroruda/src/media/media_screens.h"
#include "selvo_deroruda/src/orders/orders_page.h"
#include "selvo_deroruda/src/dashboard/merchant_stores_dashboard_view.h"
#include "selvo_deroruda/src/landing_pages/landing_pages_page.h"
#include "selvo_deroruda/src/stores/stores_screens.h"

namespace selvo::ui::screens {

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
        return createPlaceholderScreen(QStringLiteral("StoreOverview"), state, parent);
    };
}

ScreenBuilder mediaBrowser()
{
    return [](const RouterState&, QWidget* parent) { return createMediaLibraryScreen(parent); };
}

ScreenBuilder landingPagesPage()
{
    return [](const RouterState& state, QWidget* parent) {
        return createLandingPagesPage(state.param(QStringLiteral("storeId")), std::nullopt, parent);
    };
}

ScreenBuilder ordersPage()
{
    return [](const RouterState& state, QWidget* parent) {
        return createOrdersPage(state.param(QStringLiteral("storeId")), parent);
    };
}

namespace {

// The remote feature "onboarding" of the loaded configuration (none before it
// has loaded, or without the entry).
std::optional<OnboardingFeature> onboardingFeatureFromConfig()
{
    if (!sv.isInitialized())
        return std::nullopt;
    const auto config = sv.configs.cached();
    const FeatureConfig* entry = config ? findIn(config->features, "onboarding") : nullptr;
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
}

}  // namespace

FrameBuilder storeDashboard()
{
    return [](const RouterState& state, QWidget* parent) -> RouterFrame* {
        auto* frame = new MerchantStoresDashboardView(state.param(QStringLiteral("storeId")),
                                                      DashboardOptions{.onboardingFeature = onboardingFeatureFromConfig},
                                                      parent);
        frame->hide();
        return frame;
    };
}

}  // namespace selvo::ui::screens
