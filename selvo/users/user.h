#pragma once

#include "selvo/core/model/model.h"
#include "selvo/users/embadded_wallet.h"

namespace selvo {

// The signed-in merchant. Written to the session storage by toJson and read back
// by fromJson, so the two must agree. The text form hides the e-mail, the phone
// and the linked social accounts.
struct User final {
    static constexpr std::string_view typeName = "User";

    std::string id;
    std::optional<std::string> name;
    std::string email;
    std::optional<std::string> phone;
    std::optional<std::string> photoUrl;
    std::optional<DateTime> emailVerifiedAt;
    std::optional<DateTime> phoneVerifiedAt;
    std::optional<DateTime> verifiedAt;
    std::optional<DateTime> blockedAt;
    std::optional<DateTime> partnerApprovedAt;
    DateTime createdAt;
    DateTime updatedAt;
    EmbaddedWallet wallet;  // absent or null: 0.0 in DZD
    JsonMap metadata;
    JsonMap social;  // one object per provider: "google", "apple", "github", ...

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &User::id, model::required);
        v("name", &User::name);
        v("email", &User::email, model::required, model::redacted);
        v("phone", &User::phone, model::redacted);
        v("photoUrl", &User::photoUrl);
        v("emailVerifiedAt", &User::emailVerifiedAt);
        v("phoneVerifiedAt", &User::phoneVerifiedAt);
        v("verifiedAt", &User::verifiedAt);
        v("blockedAt", &User::blockedAt);
        v("partnerApprovedAt", &User::partnerApprovedAt);
        v("createdAt", &User::createdAt, model::required);
        v("updatedAt", &User::updatedAt, model::required);
        v("wallet", &User::wallet);
        v("metadata", &User::metadata);
        v("social", &User::social, model::redacted);
    }

    [[nodiscard]] static User fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const User&) const = default;
    template <class F>
    [[nodiscard]] User copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
