#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace selvo {
struct AuthResponse;
struct Store;
}  // namespace selvo

namespace selvo::ui {

// How a navigation entry is drawn: icon and title in a row, icon alone, icon
// over a small title.
enum class NavigationSidebarItemMode { full, square, squareWithTitle };
// "NavigationSidebarItemMode.full" and the like.
[[nodiscard]] QString toString(NavigationSidebarItemMode mode);

// The sections of a store's dashboard.
enum class DashboardSection {
    overview,
    products,
    orders,
    landingPages,
    templates,
    shipping,
    integrations,
    securityIntegration,
    settings,
    insights,
    leaderboard,
};

// "" for the overview, "/products" and the like.
[[nodiscard]] QString sectionSuffix(DashboardSection section);
// "/stores/<id>" + the suffix.
[[nodiscard]] QString sectionPath(DashboardSection section, const QString& storeId);
// Whether the entry is marked while the route of pattern `routePattern`
// ("/stores/:storeId/orders/create") is shown: Products and Orders on their
// sub-pages too, the others on their own page only.
[[nodiscard]] bool isSectionMarked(DashboardSection section, const QString& routePattern);

// What the signed-in user may do in the current store.
struct DashboardAccess final {
    bool owner = false;
    bool editor = false;
    bool confirmer = false;
    std::vector<std::string> scopes;  // the consulted scopes granted (all for the owner)

    [[nodiscard]] bool has(const std::string& scope) const;
    [[nodiscard]] bool canCreate() const { return owner || editor; }
};
// None signed in or no store: nothing is granted.
[[nodiscard]] DashboardAccess dashboardAccess(const AuthResponse* session, const Store* store);

// The entries of the bottom bar, in order; empty when fewer than two would show.
enum class BottomBarEntry { overview, products, create, orders, more, leaderboard };
[[nodiscard]] std::vector<BottomBarEntry> bottomBarEntries(const DashboardAccess& access);
[[nodiscard]] bool isMoreMarked(const DashboardAccess& access, const QString& routePattern);

// The sidebar's upper and lower groups.
[[nodiscard]] std::vector<DashboardSection> sidebarUpperSections(const DashboardAccess& access);
[[nodiscard]] std::vector<DashboardSection> sidebarLowerSections(const DashboardAccess& access);
// The entries of the More sheet.
[[nodiscard]] std::vector<DashboardSection> moreSheetSections(const DashboardAccess& access);

enum class CreateMenuEntry { product, order, category, member, image };
[[nodiscard]] std::vector<CreateMenuEntry> createMenuEntries(const DashboardAccess& access);
// Where the entry pushes: "/stores/<id>/products/create", …, "/tools/imageGen".
[[nodiscard]] QString createMenuPath(CreateMenuEntry entry, const QString& storeId);

// The navigation of the frame for a window width.
struct DashboardLayout final {
    int sidebarWidth = 0;  // 0: no sidebar
    NavigationSidebarItemMode itemMode = NavigationSidebarItemMode::full;
    bool bottomBar = false;  // while the store is found
    int appBarInset = 0;
    bool collapsible = false;  // the sidebar's callback collapses instead of leaving
};
[[nodiscard]] DashboardLayout dashboardLayoutFor(int windowWidth, bool sidebarCollapsed);

// The route pattern with every ":storeId" replaced by `storeId`.
[[nodiscard]] QString switchStorePath(const QString& routePattern, const QString& storeId);
// The store's public address without "https://".
[[nodiscard]] QString storeLinkText(const Store& store);

// Where the frame sends the signed-in user once the store is found: "/stores"
// for someone who is neither owner nor member (while the route is still in
// this store), the orders page for a confirmer elsewhere; none otherwise.
[[nodiscard]] std::optional<QString> memberRedirect(const std::optional<std::string>& userId, const Store& store,
                                                    const QString& storeId, const QString& currentPath);

}  // namespace selvo::ui
