#include "selvo/auth/auth_response.h"
#include "selvo/core/json.h"
#include "selvo/core/model/json_map.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/shell/dashboard/app_content_mask.h"
#include "selvo_deroruda/src/shell/dashboard/dashboard_rules.h"
#include "selvo_deroruda/src/shell/dashboard/onboarding_rules.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

namespace selvo::ui {
namespace {

Store storeFrom(const char* json)
{
    simdjson::dom::parser parser;
    return Store::fromJson(parser.parse(std::string(json)));
}

AuthResponse sessionOf(const std::string& userId)
{
    AuthResponse session;
    session.user.id = userId;
    return session;
}

// A store of u2 with u1 as a member of the given role and scopes.
Store storeWithMember(const std::string& role, const std::string& scopesJson)
{
    const std::string json = R"({"id":"s9","name":"Nine","slug":"nine","userId":"u2","createdAt":"2024-01-01T00:00:00Z",)"
                             R"("updatedAt":"2024-01-01T00:00:00Z","members":{"u1":{"userId":"u1","name":"A","role":")"
        + role + R"(","createdAt":"2024-01-01T00:00:00Z")" + (scopesJson.empty() ? "" : ",\"scopes\":" + scopesJson) + "}}}";
    return storeFrom(json.c_str());
}

TEST(DashboardLayoutTest, WidthClassesAndCollapse)
{
    struct Case {
        int width;
        bool collapsed;
        int sidebar;
        NavigationSidebarItemMode mode;
        bool bottomBar;
        bool collapsible;
    } cases[] = {
        {499, false, 0, NavigationSidebarItemMode::square, true, false},
        {500, false, 68, NavigationSidebarItemMode::squareWithTitle, false, false},
        {959, false, 68, NavigationSidebarItemMode::squareWithTitle, false, false},
        {959, true, 68, NavigationSidebarItemMode::squareWithTitle, false, false},
        {960, false, 250, NavigationSidebarItemMode::full, false, true},
        {1280, true, 68, NavigationSidebarItemMode::squareWithTitle, false, true},
    };
    for (const auto& c : cases) {
        const DashboardLayout layout = dashboardLayoutFor(c.width, c.collapsed);
        EXPECT_EQ(layout.sidebarWidth, c.sidebar) << c.width;
        EXPECT_EQ(layout.itemMode, c.mode) << c.width;
        EXPECT_EQ(layout.bottomBar, c.bottomBar) << c.width;
        EXPECT_EQ(layout.collapsible, c.collapsible) << c.width;
        EXPECT_EQ(layout.appBarInset, c.width < 500 ? 8 : 0) << c.width;
    }
}

TEST(DashboardNavigationTest, MarkedSections)
{
    struct Case {
        DashboardSection section;
        const char* pattern;
        bool marked;
    } cases[] = {
        {DashboardSection::orders, "/stores/:storeId/orders", true},
        {DashboardSection::orders, "/stores/:storeId/orders/create", true},
        {DashboardSection::orders, "/stores/:storeId/ordersX", false},
        {DashboardSection::products, "/stores/:storeId/products/:productId", true},
        {DashboardSection::overview, "/stores/:storeId", true},
        {DashboardSection::overview, "/stores/:storeId/orders", false},
        {DashboardSection::integrations, "/stores/:storeId/integrations/security", false},
        {DashboardSection::securityIntegration, "/stores/:storeId/integrations/security", true},
        {DashboardSection::settings, "/stores/:storeId/settings/categories", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSectionMarked(c.section, QString::fromLatin1(c.pattern)), c.marked) << c.pattern;

    const Store own = storeWithMember("editor", "[]");
    const AuthResponse owner = sessionOf("u2");
    const DashboardAccess access = dashboardAccess(&owner, &own);
    EXPECT_TRUE(isMoreMarked(access, "/stores/:storeId/templates"));
    EXPECT_TRUE(isMoreMarked(access, "/stores/:storeId/analytics"));
    EXPECT_FALSE(isMoreMarked(access, "/stores/:storeId/leaderboard"));
    EXPECT_EQ(switchStorePath("/stores/:storeId/shipping_rates", "s2"), "/stores/s2/shipping_rates");
}

TEST(DashboardNavigationTest, EntriesFollowRoleAndScopes)
{
    using B = BottomBarEntry;
    using S = DashboardSection;
    struct Case {
        const char* name;
        std::string role;
        std::string scopes;
        std::string user;
        std::vector<B> bottom;
        std::vector<S> upper;
        std::vector<S> lower;
        std::vector<S> more;
        std::size_t createEntries;
    } cases[] = {
        {"owner", "editor", "[]", "u2", {B::overview, B::products, B::create, B::orders, B::more},
         {S::overview, S::products, S::orders, S::landingPages},
         {S::templates, S::shipping, S::integrations, S::securityIntegration, S::settings},
         {S::landingPages, S::insights, S::templates, S::shipping, S::integrations, S::settings}, 5},
        {"orders only", "viewer", R"(["orders"])", "u1", {}, {S::orders}, {}, {}, 2},
        {"viewer without scopes", "viewer", "", "u1", {B::overview, B::products, B::orders, B::more},
         {S::overview, S::products, S::orders, S::landingPages},
         {S::templates, S::shipping, S::integrations, S::securityIntegration, S::settings},
         {S::landingPages, S::insights, S::templates, S::shipping, S::integrations, S::settings}, 5},
        {"confirmer without scopes", "confermer", "", "u1", {B::overview, B::products, B::orders, B::more, B::leaderboard},
         {S::overview, S::products, S::orders, S::landingPages},
         {S::templates, S::shipping, S::integrations, S::securityIntegration, S::settings},
         {S::landingPages, S::leaderboard, S::insights, S::templates, S::shipping, S::integrations, S::settings}, 5},
        {"stranger", "editor", "[]", "u7", {}, {}, {}, {}, 1},
    };
    for (const auto& c : cases) {
        const Store store = storeWithMember(c.role, c.scopes);
        const AuthResponse session = sessionOf(c.user);
        const DashboardAccess access = dashboardAccess(&session, &store);
        EXPECT_EQ(bottomBarEntries(access), c.bottom) << c.name;
        EXPECT_EQ(sidebarUpperSections(access), c.upper) << c.name;
        EXPECT_EQ(sidebarLowerSections(access), c.lower) << c.name;
        EXPECT_EQ(moreSheetSections(access), c.more) << c.name;
        EXPECT_EQ(createMenuEntries(access).size(), c.createEntries) << c.name;
    }
    EXPECT_EQ(createMenuPath(CreateMenuEntry::category, "s1"), "/stores/s1/settings/categories");
    EXPECT_EQ(createMenuPath(CreateMenuEntry::image, "s1"), "/tools/imageGen");
}

TEST(DashboardNavigationTest, MemberRedirects)
{
    const Store confirmer = storeWithMember("confermer", "");
    const Store editor = storeWithMember("editor", R"(["orders"])");
    struct Case {
        const Store* store;
        std::optional<std::string> user;
        const char* path;
        const char* target;
    } cases[] = {
        {&confirmer, "u1", "/stores/s9/settings", "/stores/s9/orders"},
        {&confirmer, "u1", "/stores/s9/orders/o3", "<none>"},
        {&confirmer, "u1", "/stores/s9/orders", "<none>"},
        {&editor, "u1", "/stores/s9/settings", "<none>"},
        {&editor, "u2", "/stores/s9/settings", "<none>"},
        {&editor, "u7", "/stores/s9/products", "/stores"},
        {&editor, "u7", "/stores/s90", "<none>"},
        {&editor, std::nullopt, "/stores/s9", "/stores"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(memberRedirect(c.user, *c.store, "s9", QString::fromLatin1(c.path)).value_or("<none>"), c.target)
            << c.path << " " << c.user.value_or("-");
}

TEST(OnboardingRulesTest, StepsFollowTheSwitches)
{
    using Step = OnboardingStep;
    using F = OnboardingFeature;
    auto switches = [](F::Switches s) { return std::optional<F>(F{.active = true, .switches = s}); };
    const std::optional<F> none;
    EXPECT_EQ(enabledSteps(none).size(), 7u);
    EXPECT_EQ(initialStep(none), Step::branding);
    EXPECT_EQ(stepCounter(Step::branding, none), std::make_pair(1, 7));
    EXPECT_EQ(stepCounter(Step::complete, none), std::make_pair(7, 7));
    EXPECT_EQ(initialStep(std::optional<F>(F{.active = false})), Step::branding);  // no switches: all steps

    const auto noBrandingNoCountry = switches({.enableBranding = false, .enableCountry = false});
    EXPECT_EQ(initialStep(noBrandingNoCountry), Step::language);
    EXPECT_EQ(stepCounter(Step::language, noBrandingNoCountry), std::make_pair(1, 5));
    EXPECT_EQ(nextEnabledStep(Step::language, noBrandingNoCountry), Step::currency);
    EXPECT_EQ(previousEnabledStep(Step::language, noBrandingNoCountry), std::nullopt);

    const auto noLanguage = switches({.enableLang = false});
    EXPECT_EQ(nextEnabledStep(Step::branding, noLanguage), Step::country);
    EXPECT_EQ(previousEnabledStep(Step::country, noLanguage), Step::branding);
    EXPECT_EQ(enabledSteps(noLanguage).size(), 6u);
    EXPECT_EQ(stepCounter(Step::language, noLanguage).first, 0);  // a step not listed shows place 0

    const auto allOff = switches({false, false, false, false, false});
    EXPECT_EQ(initialStep(allOff), Step::deliveryService);
    EXPECT_EQ(stepCounter(Step::deliveryService, allOff), std::make_pair(1, 2));
    EXPECT_EQ(previousEnabledStep(Step::deliveryService, allOff), std::nullopt);
    EXPECT_EQ(nextEnabledStep(Step::deliveryService, allOff), Step::complete);
    EXPECT_EQ(toString(Step::deliveryService), "OnboardingStep.deliveryService");
}

TEST(OnboardingRulesTest, OnlyTheOwnerWithoutTrueMarksGetsTheWizard)
{
    auto store = [](const char* metadata) {
        const std::string json = std::string(R"({"id":"s1","name":"N","slug":"n","userId":"u1","createdAt":"2024-01-01T00:00:00Z",)")
            + R"("updatedAt":"2024-01-01T00:00:00Z","metadata":)" + metadata + "}";
        return storeFrom(json.c_str());
    };
    struct Case {
        const char* metadata;
        std::optional<std::string> user;
        std::optional<OnboardingFeature> feature;
        bool shown;
    } cases[] = {
        {"{}", "u1", std::nullopt, true},
        {R"({"onboardingPassed":"true"})", "u1", std::nullopt, true},
        {R"({"onboardingPassed":false,"onboardingSkipped":1})", "u1", std::nullopt, true},
        {R"({"onboardingPassed":true})", "u1", std::nullopt, false},
        {R"({"onboardingSkipped":true})", "u1", std::nullopt, false},
        {"{}", "u2", std::nullopt, false},
        {"{}", std::nullopt, std::nullopt, false},
        {"{}", "u1", OnboardingFeature{.active = false}, false},
        {"{}", "u1", OnboardingFeature{.active = true}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(needsOnboarding(c.feature, store(c.metadata), c.user), c.shown) << c.metadata;
}

TEST(OnboardingRulesTest, MarksChangeOnlyTheirOwnKey)
{
    const JsonMap server(Json::parse(R"({"templateData":{"a":[1,2.5]},"tags":["x"],"onboardingSkipped":true})"));
    const JsonMap passed = metadataWithMark(server, kOnboardingPassed, true);
    EXPECT_EQ(passed.dump(), R"({"templateData":{"a":[1,2.5]},"tags":["x"],"onboardingSkipped":true,"onboardingPassed":true})");
    const JsonMap cleared = metadataWithMark(metadataWithMark(passed, kOnboardingSkipped, false), kOnboardingPassed, false);
    EXPECT_EQ(cleared.dump(), R"({"templateData":{"a":[1,2.5]},"tags":["x"]})");
    EXPECT_EQ(metadataWithMark(JsonMap(), kOnboardingSkipped, true).dump(), R"({"onboardingSkipped":true})");
}

TEST(AppContentMaskTest, BorderPathMirrorsRightToLeft)
{
    const QPainterPath ltr = topStartBorderPath(QSizeF(200, 100), 18, Qt::LeftToRight);
    const QPainterPath rtl = topStartBorderPath(QSizeF(200, 100), 18, Qt::RightToLeft);
    // Starts at the end edge of the top, ends at the bottom of the start edge.
    EXPECT_EQ(QPointF(ltr.elementAt(0)), QPointF(200, 0));
    EXPECT_EQ(ltr.currentPosition(), QPointF(0, 100));
    EXPECT_EQ(QPointF(rtl.elementAt(0)), QPointF(0, 0));
    EXPECT_EQ(rtl.currentPosition(), QPointF(200, 100));
    EXPECT_TRUE(ltr.boundingRect().contains(QPointF(18, 0)));
    EXPECT_FALSE(ltr.contains(QPointF(2, 2)));  // the corner is cut by the arc
}

}  // namespace
}  // namespace selvo::ui
