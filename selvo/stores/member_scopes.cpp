#include "selvo/stores/member_scopes.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace selvo {

namespace {

bool holds(const std::vector<std::string>& scopes, std::string_view scope)
{
    return std::find(scopes.begin(), scopes.end(), scope) != scopes.end();
}

// The scopes without duplicates, in first-seen order, with the replacements of
// the legacy shipping scopes appended.
std::vector<std::string> expandLegacyMemberScopes(const List<std::string>& scopes)
{
    std::vector<std::string> out;
    out.reserve(scopes.size() + 2);
    for (const auto& scope : scopes)
        if (!holds(out, scope))
            out.push_back(scope);
    static constexpr std::pair<std::string_view, std::string_view> legacy[] = {
        {"shipping", scopes::shippingPrices},
        {"shipping.read", scopes::shippingPricesRead},
        {"shipping_methods", scopes::shippingPrices},
        {"shipping_methods.read", scopes::shippingPricesRead},
    };
    for (const auto& [old, replacement] : legacy)
        if (holds(out, old) && !holds(out, replacement))
            out.emplace_back(replacement);
    return out;
}

}  // namespace

bool memberScopesAreLegacyUnrestricted(const List<std::string>& scopes) { return scopes.empty(); }

bool memberHasScope(const StoreMember* member, std::string_view scope)
{
    if (!member)
        return false;
    if (memberScopesAreLegacyUnrestricted(member->scopes))
        return true;
    const std::vector<std::string> granted = expandLegacyMemberScopes(member->scopes);
    if (holds(granted, scopes::all) || holds(granted, scopes::store) || holds(granted, scope))
        return true;
    const std::size_t dot = scope.find('.');
    if (dot == std::string_view::npos || dot == 0)
        return false;
    return holds(granted, scope.substr(0, dot));
}

bool memberHasScope(const std::optional<StoreMember>& member, std::string_view scope)
{
    return memberHasScope(member ? &*member : nullptr, scope);
}

namespace {

struct AreaForms {
    std::string_view area;
    std::vector<std::string_view> full;
    std::vector<std::string_view> viewOnly;
};

// The written forms first; the legacy ones after them.
const std::vector<AreaForms>& areaForms()
{
    static const std::vector<AreaForms> forms = {
        {"orders", {scopes::orders}, {scopes::ordersRead}},
        {"products", {scopes::products}, {scopes::productsRead}},
        {"categories", {scopes::categories}, {scopes::categoriesRead}},
        {"cms_pages", {scopes::pages}, {scopes::pagesRead}},
        {"product_landing_pages", {scopes::productLandingPages}, {scopes::productLandingPagesRead}},
        {"shipping_prices", {scopes::shippingPrices, "shipping_methods", "shipping"},
         {scopes::shippingPricesRead, "shipping_methods.read", "shipping.read"}},
        {"storeSettings", {scopes::storeSettings}, {scopes::storeRead}},
        {"integrations", {scopes::storeIntegrations}, {}},
        {"team", {scopes::storeMembers}, {}},
    };
    return forms;
}

bool holdsAny(const std::set<std::string>& scopes, const std::vector<std::string_view>& forms)
{
    for (std::string_view form : forms)
        if (scopes.count(std::string(form)))
            return true;
    return false;
}

}  // namespace

bool memberAreaSupportsViewOnly(std::string_view area)
{
    return area != "integrations" && area != "team";
}

MemberAreaScopeState memberAreaStateFromScopes(const std::set<std::string>& scopes)
{
    MemberAreaScopeState state;
    if (scopes.empty())
        return state;
    if (scopes.count(std::string(scopes::all)) || scopes.count(std::string(scopes::store))) {
        for (std::string_view area : memberAreas) {
            state.selectedAreas.emplace_back(area);
            state.readOnlyByArea[std::string(area)] = false;
        }
        return state;
    }
    for (const AreaForms& forms : areaForms()) {
        bool full = holdsAny(scopes, forms.full);
        bool viewOnly = holdsAny(scopes, forms.viewOnly);
        // Product landing pages fall back to the older pages scopes only when
        // neither of their own forms is there.
        if (forms.area == "product_landing_pages" && !full && !viewOnly) {
            full = scopes.count(std::string(scopes::pages)) > 0;
            viewOnly = scopes.count(std::string(scopes::pagesRead)) > 0;
        }
        if (!full && !viewOnly)
            continue;
        state.selectedAreas.emplace_back(forms.area);
        state.readOnlyByArea[std::string(forms.area)] = viewOnly && !full;
    }
    return state;
}

std::vector<std::string> memberScopesFromAreaSelection(const std::vector<std::string>& selectedAreas,
                                                       const std::map<std::string, bool>& readOnlyByArea)
{
    std::vector<std::string> out;
    for (const AreaForms& forms : areaForms()) {
        if (std::find(selectedAreas.begin(), selectedAreas.end(), forms.area) == selectedAreas.end())
            continue;
        const auto flag = readOnlyByArea.find(std::string(forms.area));
        const bool readOnly = flag != readOnlyByArea.end() && flag->second;
        if (forms.area == "integrations")
            out.emplace_back(scopes::storeIntegrations);
        else if (forms.area == "team") {
            if (!readOnly)
                out.emplace_back(scopes::storeMembers);
        } else
            out.emplace_back(readOnly ? forms.viewOnly.front() : forms.full.front());
    }
    return out;
}

}  // namespace selvo
