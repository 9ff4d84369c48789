#pragma once

#include "selvo/core/model/list.h"
#include "selvo/stores/store_member.h"

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace selvo {

// The access scopes of store members. A scope is compared exactly; the full scope
// of an area grants every scope below it ("orders" grants "orders.read").
namespace scopes {
inline constexpr std::string_view all = "*";
inline constexpr std::string_view store = "store";  // grants everything, like "*"
inline constexpr std::string_view orders = "orders";
inline constexpr std::string_view ordersRead = "orders.read";
inline constexpr std::string_view products = "products";
inline constexpr std::string_view productsRead = "products.read";
inline constexpr std::string_view categories = "categories";
inline constexpr std::string_view categoriesRead = "categories.read";
inline constexpr std::string_view pages = "pages";
inline constexpr std::string_view pagesRead = "pages.read";
inline constexpr std::string_view productLandingPages = "product_landing_pages";
inline constexpr std::string_view productLandingPagesRead = "product_landing_pages.read";
inline constexpr std::string_view shippingPrices = "shipping_prices";
inline constexpr std::string_view shippingPricesRead = "shipping_prices.read";
inline constexpr std::string_view storeSettings = "store.settings";
inline constexpr std::string_view storeRead = "store.read";  // also overview, analytics, templates
inline constexpr std::string_view storeIntegrations = "store.integrations";
inline constexpr std::string_view storeMembers = "store.members";  // members and invitations
}  // namespace scopes

// Whether a member may use the area of `scope`. No member: false. A member
// without scopes: true, whatever the role. Otherwise the member's scopes, with
// the legacy shipping scopes counted as shipping prices, grant it when they hold
// "*", "store", the scope itself, or the part of the scope before its first dot.
[[nodiscard]] bool memberHasScope(const StoreMember* member, std::string_view scope);
[[nodiscard]] bool memberHasScope(const std::optional<StoreMember>& member, std::string_view scope);

// An empty scope list: the member predates scopes and has unrestricted access.
[[nodiscard]] bool memberScopesAreLegacyUnrestricted(const List<std::string>& scopes);

// The nine areas of the member screens, in the order they are shown and written.
inline constexpr std::array<std::string_view, 9> memberAreas = {
    "orders", "products", "categories", "cms_pages", "product_landing_pages",
    "shipping_prices", "storeSettings", "integrations", "team"};
// Every area but "integrations" and "team" offers view only.
[[nodiscard]] bool memberAreaSupportsViewOnly(std::string_view area);

// The area view of a scope list: the granted areas in table order (none: full
// access everywhere) and their view-only flags (a missing flag reads false).
struct MemberAreaScopeState {
    std::vector<std::string> selectedAreas;
    std::map<std::string, bool> readOnlyByArea;
    bool operator==(const MemberAreaScopeState&) const = default;
};

// "*" or "store" select all nine areas with full access; otherwise an area is
// selected by its full or view-only form and is view only when only that form
// is present; the legacy pages and shipping forms count too; other scopes are
// ignored.
[[nodiscard]] MemberAreaScopeState memberAreaStateFromScopes(const std::set<std::string>& scopes);
// One scope per selected area in table order: view only where flagged (areas
// offering it), "store.integrations" whatever its flag, "store.members" unless
// flagged.
[[nodiscard]] std::vector<std::string> memberScopesFromAreaSelection(const std::vector<std::string>& selectedAreas,
                                                                      const std::map<std::string, bool>& readOnlyByArea);

}  // namespace selvo
