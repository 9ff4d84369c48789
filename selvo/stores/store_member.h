#pragma once

#include "selvo/core/model/model.h"
#include "selvo/stores/store_member_role.h"

namespace selvo {

// A user besides the owner who may work in a store; kept in the store's members
// map under the user id. An empty scope list means unrestricted access (see
// memberHasScope in member_scopes.h).
struct StoreMember final {
    static constexpr std::string_view typeName = "StoreMember";

    std::string userId;
    std::string name;
    StoreMemberRole role = StoreMemberRole::editor;
    std::optional<DateTime> acceptedAt;
    std::optional<DateTime> expiredAt;
    DateTime createdAt;
    bool active = false;
    JsonMap metadata;
    List<std::string> scopes;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("userId", &StoreMember::userId, model::required);
        v("name", &StoreMember::name, model::required);
        v("role", &StoreMember::role, model::required);
        v("acceptedAt", &StoreMember::acceptedAt);
        v("expiredAt", &StoreMember::expiredAt);
        v("createdAt", &StoreMember::createdAt, model::required);
        v("active", &StoreMember::active);
        v("metadata", &StoreMember::metadata);
        v("scopes", &StoreMember::scopes);
    }

    [[nodiscard]] static StoreMember fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreMember&) const = default;
    template <class F>
    [[nodiscard]] StoreMember copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
