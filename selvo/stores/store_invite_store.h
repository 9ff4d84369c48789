#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// The store as an invitee sees it before joining.
struct StoreInviteStore final {
    static constexpr std::string_view typeName = "StoreInviteStore";

    std::string id;
    std::string name;
    std::optional<std::string> iconUrl;
    std::optional<std::string> logoUrl;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &StoreInviteStore::id, model::required);
        v("name", &StoreInviteStore::name, model::required);
        v("iconUrl", &StoreInviteStore::iconUrl);
        v("logoUrl", &StoreInviteStore::logoUrl);
    }

    [[nodiscard]] static StoreInviteStore fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreInviteStore&) const = default;
    template <class F>
    [[nodiscard]] StoreInviteStore copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
