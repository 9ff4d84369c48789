#include "selvo_deroruda/src/shell/dashboard/dashboard_rules.h"

#include "selvo/auth/auth_response.h"
#include "selvo/auth/auth_response_store.h"
#include "selvo/stores/store.h"

#include <algorithm>

namespace selvo::ui {

namespace {

constexpr const char* kConsultedScopes[] = {"store.read",         "products.read",      "orders.read",
                                            "product_landing_pages.read", "shipping_prices.read", "store.integrations",
                                            "store.settings",     "store.members",      "products",
                                            "orders",             "categories"};

const QString kPatternBase = QStringLiteral("/stores/:storeId");

}  // namespace

QString toString(NavigationSidebarItemMode mode)
{
    switch (mode) {
    case NavigationSidebarItemMode::full:
        return QStringLiteral("NavigationSidebarItemMode.full");
    case NavigationSidebarItemMode::square:
        return QStringLiteral("NavigationSidebarItemMode.square");
    case NavigationSidebarItemMode::squareWithTitle:
        break;
    }
    return QStringLiteral("NavigationSidebarItemMode.squareWithTitle");
}

QString sectionSuffix(DashboardSection section)
{
    switch (section) {
    case DashboardSection::overview:
        return {};
    case DashboardSection::products:
        return QStringLiteral("/products");
    case DashboardSection::orders:
        return QStringLiteral("/orders");
    case DashboardSection::landingPages:
        return QStringLiteral("/productLandingPages");
    case DashboardSection::templates:
        return QStringLiteral("/templates");
    case DashboardSection::shipping:
        return QStringLiteral("/shipping_rates");
    case DashboardSection::integrations:
        return QStringLiteral("/integrations");
    case DashboardSection::securityIntegration:
        return QStringLiteral("/integrations/security");
    case DashboardSection::settings:
        return QStringLiteral("/settings");
    case DashboardSection::insights:
        return QStringLiteral("/analytics");
    case DashboardSection::leaderboard:
        break;
    }
    return QStringLiteral("/leaderboard");
}

QString sectionPath(DashboardSection section, const QString& storeId)
{
    return QStringLiteral("/stores/") + storeId + sectionSuffix(section);
}

bool isSectionMarked(DashboardSection section, const QString& routePattern)
{
    const QString own = kPatternBase + sectionSuffix(section);
    if (section == DashboardSection::products || section == DashboardSection::orders)
        return routePattern == own || routePattern.startsWith(own + QLatin1Char('/'));
    return routePattern == own;
}

bool DashboardAccess::has(const std::string& scope) const
{
    return owner || std::find(scopes.begin(), scopes.end(), scope) != scopes.end();
}

DashboardAccess dashboardAccess(const AuthResponse* session, const Store* store)
{
    DashboardAccess access;
    if (!session || !store)
        return access;
    access.owner = isOwner(*session, *store);
    access.editor = isEditor(*session, *store);
    if (const StoreMember* member = store->members.find(session->user.id))
        access.confirmer = member->role == StoreMemberRole::confermer;
    for (const char* scope : kConsultedScopes)
        if (access.owner || hasScope(*session, *store, scope))
            access.scopes.emplace_back(scope);
    return access;
}

std::vector<BottomBarEntry> bottomBarEntries(const DashboardAccess& a)
{
    std::vector<BottomBarEntry> entries;
    if (a.has("store.read"))
        entries.push_back(BottomBarEntry::overview);
    if (a.has("products.read"))
        entries.push_back(BottomBarEntry::products);
    if (a.canCreate())
        entries.push_back(BottomBarEntry::create);
    if (a.has("orders.read"))
        entries.push_back(BottomBarEntry::orders);
    if (a.has("product_landing_pages.read") || a.confirmer || a.has("store.read") || a.has("shipping_prices.read")
        || a.has("store.integrations") || a.has("store.settings"))
        entries.push_back(BottomBarEntry::more);
    if (a.confirmer)
        entries.push_back(BottomBarEntry::leaderboard);
    if (entries.size() < 2)
        entries.clear();
    return entries;
}

bool isMoreMarked(const DashboardAccess& a, const QString& pattern)
{
    return isSectionMarked(DashboardSection::insights, pattern) || isSectionMarked(DashboardSection::templates, pattern)
        || isSectionMarked(DashboardSection::shipping, pattern)
        || (a.has("store.integrations") && isSectionMarked(DashboardSection::integrations, pattern))
        || (a.has("store.settings") && isSectionMarked(DashboardSection::settings, pattern));
}

std::vector<DashboardSection> sidebarUpperSections(const DashboardAccess& a)
{
    std::vector<DashboardSection> sections;
    if (a.has("store.read"))
        sections.push_back(DashboardSection::overview);
    if (a.has("products.read"))
        sections.push_back(DashboardSection::products);
    if (a.has("orders.read"))
        sections.push_back(DashboardSection::orders);
    if (a.has("product_landing_pages.read"))
        sections.push_back(DashboardSection::landingPages);
    return sections;
}

std::vector<DashboardSection> sidebarLowerSections(const DashboardAccess& a)
{
    std::vector<DashboardSection> sections;
    if (a.has("store.read"))
        sections.push_back(DashboardSection::templates);
    if (a.has("shipping_prices.read"))
        sections.push_back(DashboardSection::shipping);
    if (a.has("store.integrations")) {
        sections.push_back(DashboardSection::integrations);
        sections.push_back(DashboardSection::securityIntegration);
    }
    if (a.has("store.settings"))
        sections.push_back(DashboardSection::settings);
    return sections;
}

std::vector<DashboardSection> moreSheetSections(const DashboardAccess& a)
{
    std::vector<DashboardSection> sections;
    if (a.has("product_landing_pages.read"))
        sections.push_back(DashboardSection::landingPages);
    if (a.confirmer)
        sections.push_back(DashboardSection::leaderboard);
    if (a.has("store.read")) {
        sections.push_back(DashboardSection::insights);
        sections.push_back(DashboardSection::templates);
    }
    if (a.has("shipping_prices.read"))
        sections.push_back(DashboardSection::shipping);
    if (a.has("store.integrations"))
        sections.push_back(DashboardSection::integrations);
    if (a.has("store.settings"))
        sections.push_back(DashboardSection::settings);
    return sections;
}

std::vector<CreateMenuEntry> createMenuEntries(const DashboardAccess& a)
{
    std::vector<CreateMenuEntry> entries;
    if (a.has("products"))
        entries.push_back(CreateMenuEntry::product);
    if (a.has("orders"))
        entries.push_back(CreateMenuEntry::order);
    if (a.has("categories"))
        entries.push_back(CreateMenuEntry::category);
    if (a.has("store.members"))
        entries.push_back(CreateMenuEntry::member);
    entries.push_back(CreateMenuEntry::image);
    return entries;
}

QString createMenuPath(CreateMenuEntry entry, const QString& storeId)
{
    const QString base = QStringLiteral("/stores/") + storeId;
    switch (entry) {
    case CreateMenuEntry::product:
        return base + QStringLiteral("/products/create");
    case CreateMenuEntry::order:
        return base + QStringLiteral("/orders/create");
    case CreateMenuEntry::category:
        return base + QStringLiteral("/settings/categories");
    case CreateMenuEntry::member:
        return base + QStringLiteral("/settings/members");
    case CreateMenuEntry::image:
        break;
    }
    return QStringLiteral("/tools/imageGen");
}

DashboardLayout dashboardLayoutFor(int width, bool collapsed)
{
    if (width < 500)
        return {.sidebarWidth = 0, .itemMode = NavigationSidebarItemMode::square, .bottomBar = true, .appBarInset = 8};
    if (width < 960)
        return {.sidebarWidth = 68, .itemMode = NavigationSidebarItemMode::squareWithTitle};
    if (collapsed)
        return {.sidebarWidth = 68, .itemMode = NavigationSidebarItemMode::squareWithTitle, .collapsible = true};
    return {.sidebarWidth = 250, .itemMode = NavigationSidebarItemMode::full, .collapsible = true};
}

QString switchStorePath(const QString& routePattern, const QString& storeId)
{
    QString path = routePattern;
    return path.replace(QStringLiteral(":storeId"), storeId);
}

QString storeLinkText(const Store& store)
{
    QString url = QString::fromStdString(store.getPublicUrl());
    const int scheme = url.indexOf(QStringLiteral("://"));
    return scheme >= 0 ? url.mid(scheme + 3) : url;
}

std::optional<QString> memberRedirect(const std::optional<std::string>& userId, const Store& store,
                                      const QString& storeId, const QString& currentPath)
{
    if (userId && *userId == store.userId)
        return std::nullopt;
    const StoreMember* member = userId ? store.members.find(*userId) : nullptr;
    const QString home = QStringLiteral("/stores/") + storeId;
    if (!member) {
        if (currentPath == home || currentPath.startsWith(home + QLatin1Char('/')))
            return QStringLiteral("/stores");
        return std::nullopt;
    }
    const QString orders = home + QStringLiteral("/orders");
    if (member->role == StoreMemberRole::confermer && currentPath != orders && !currentPath.startsWith(orders + QLatin1Char('/')))
        return orders;
    return std::nullopt;
}

}  // namespace selvo::ui
