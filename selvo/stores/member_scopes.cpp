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

}  // namespace selvo
