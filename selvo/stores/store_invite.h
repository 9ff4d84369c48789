#pragma once

#include "selvo/core/model/model.h"
#include "selvo/stores/store_invite_status.h"
#include "selvo/stores/store_invite_store.h"
#include "selvo/stores/store_member_role.h"

namespace selvo {

// An invitation to join a store's team, addressed to an e-mail address. The
// invitee accepts it with `token`. Unlike a member's, an absent scope list stays
// null (no scopes given).
struct StoreInvite final {
    static constexpr std::string_view typeName = "StoreInvite";

    std::string id;
    std::string storeId;
    std::string email;
    StoreMemberRole role = StoreMemberRole::editor;
    std::string invitedBy;  // user id of the inviter
    StoreInviteStatus status = StoreInviteStatus::pending;
    std::optional<DateTime> acceptedAt;
    DateTime expiresAt;
    JsonMap metadata;
    DateTime createdAt;
    DateTime updatedAt;
    std::optional<StoreInviteStore> store;
    std::optional<std::string> token;
    std::optional<List<std::string>> scopes;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &StoreInvite::id, model::required);
        v("storeId", &StoreInvite::storeId, model::required);
        v("email", &StoreInvite::email, model::required);
        v("role", &StoreInvite::role, model::required);
        v("invitedBy", &StoreInvite::invitedBy, model::required);
        v("status", &StoreInvite::status, model::required);
        v("acceptedAt", &StoreInvite::acceptedAt);
        v("expiresAt", &StoreInvite::expiresAt, model::required);
        v("metadata", &StoreInvite::metadata);
        v("createdAt", &StoreInvite::createdAt, model::required);
        v("updatedAt", &StoreInvite::updatedAt, model::required);
        v("store", &StoreInvite::store);
        v("token", &StoreInvite::token, model::redacted);
        v("scopes", &StoreInvite::scopes);
    }

    [[nodiscard]] static StoreInvite fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const StoreInvite&) const = default;
    template <class F>
    [[nodiscard]] StoreInvite copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
