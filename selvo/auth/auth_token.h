#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// The access token issued at sign-in; `token` is the bearer text and never shows
// in the text form.
struct AuthToken final {
    static constexpr std::string_view typeName = "AuthToken";

    std::string type;
    std::optional<std::string> name;
    std::optional<std::string> token;
    List<std::string> abilities;
    std::optional<DateTime> lastUsedAt;
    std::optional<DateTime> expiresAt;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("type", &AuthToken::type, model::required);
        v("name", &AuthToken::name);
        v("token", &AuthToken::token, model::redacted);
        v("abilities", &AuthToken::abilities, model::required);
        v("lastUsedAt", &AuthToken::lastUsedAt);
        v("expiresAt", &AuthToken::expiresAt);
    }

    [[nodiscard]] static AuthToken fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const AuthToken&) const = default;
    template <class F>
    [[nodiscard]] AuthToken copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
