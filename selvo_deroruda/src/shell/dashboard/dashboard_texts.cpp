#include "selvo_deroruda/src/shell/dashboard/dashboard_texts.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_dashboard.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/i18n/strings_app_stores.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_leaderboard.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/i18n/strings_templates.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"

namespace selvo::ui {

QString sectionTitle(const QObject* context, DashboardSection section)
{
    const auto& t = storesTexts(context);
    const auto& s = t.app().dashboard().sections();
    switch (section) {
    case DashboardSection::overview:
        return s.overview().overview();
    case DashboardSection::products:
        return s.products().products();
    case DashboardSection::orders:
        return s.orders().orders();
    case DashboardSection::landingPages:
        return s.productLandingPages().landingPages();
    case DashboardSection::templates:
        return t.templates().templates();
    case DashboardSection::shipping:
        return s.shipping().shipping();
    case DashboardSection::integrations:
        return s.integrations().integrations();
    case DashboardSection::securityIntegration:
        return t.app().integrations().security().securityIntegration();
    case DashboardSection::settings:
        return s.settings().settings();
    case DashboardSection::insights:
        return s.statistics().insights().insights();
    case DashboardSection::leaderboard:
        break;
    }
    return t.leaderboard().leaderboard();
}

QString createMenuLabel(const QObject* context, CreateMenuEntry entry)
{
    const auto& m = storesTexts(context).app().dashboard().sections().createMenu();
    switch (entry) {
    case CreateMenuEntry::product:
        return m.createProduct();
    case CreateMenuEntry::order:
        return m.createOrder();
    case CreateMenuEntry::category:
        return m.createCategory();
    case CreateMenuEntry::member:
        return m.createMember();
    case CreateMenuEntry::image:
        break;
    }
    return m.createImage();
}

StepTexts stepTexts(const QObject* context, OnboardingStep step)
{
    const auto& o = storesTexts(context).settingsView().onboarding();
    switch (step) {
    case OnboardingStep::branding:
        return {o.stepBranding().title(), o.stepBranding().subtitle()};
    case OnboardingStep::language:
        return {o.stepLanguage().title(), o.stepLanguage().subtitle()};
    case OnboardingStep::country:
        return {o.stepCountry().title(), o.stepCountry().subtitle()};
    case OnboardingStep::currency:
        return {o.stepCurrency().title(), o.stepCurrency().subtitle()};
    case OnboardingStep::members:
        return {o.stepMembers().title(), o.stepMembers().subtitle()};
    case OnboardingStep::deliveryService:
        return {o.stepDeliveryService().title(), o.stepDeliveryService().subtitle()};
    case OnboardingStep::complete:
        break;
    }
    return {o.completion().congratulationsYourStoreIsSetUp(), o.completion().youCanNowStartManagingYour()};
}

QString dashboardText(const QObject* context, DashboardText text)
{
    const auto& t = storesTexts(context);
    const auto& general = t.app().general();
    const auto& onboarding = t.settingsView().onboarding();
    const auto& completion = onboarding.completion();
    const auto& switcher = t.app().stores().views().storeSwitcher();
    switch (text) {
    case DashboardText::back:
        return general.back();
    case DashboardText::more:
        return general.more();
    case DashboardText::retry:
        return general.retry();
    case DashboardText::error:
        return general.error();
    case DashboardText::newBadge:
        return general.badges().newLabel();
    case DashboardText::loading:
        return t.g().loading();
    case DashboardText::skip:
        return onboarding.skip();
    case DashboardText::next:
        return onboarding.next();
    case DashboardText::done:
        return onboarding.done();
    case DashboardText::getStarted:
        return completion.getStarted();
    case DashboardText::openStore:
        return switcher.openStore();
    case DashboardText::copyLink:
        return switcher.copyLink();
    case DashboardText::storeLinkCopied:
        return switcher.storeLinkCopied();
    case DashboardText::createProduct:
        return completion.createProduct();
    case DashboardText::createProductHint:
        return completion.addYourFirstProductToStore();
    case DashboardText::previewStore:
        return completion.previewStore();
    case DashboardText::previewStoreHint:
        return completion.seeHowYourStoreLooksTo();
    case DashboardText::addPixels:
        return completion.addPixels();
    case DashboardText::addPixelsHint:
        break;
    }
    return completion.trackVisitorsWithFacebookGoogleEtc();
}

}  // namespace selvo::ui
