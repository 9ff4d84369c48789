#pragma once

#include "selvo/auth/auth_token.h"
#include "selvo/core/model/model.h"
#include "selvo/users/user.h"

namespace selvo {

// A sign-in answer: the user with the token of the session. It has no writer: the
// session storage keeps the user and the token apart. Its text form shows the
// token only masked (through AuthToken's own text form).
struct AuthResponse final {
    static constexpr std::string_view typeName = "AuthResponse";

    User user;
    AuthToken token;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("user", &AuthResponse::user, model::required);
        v("token", &AuthResponse::token, model::required);
    }

    // Reads an answer object {user, token}; both are required.
    [[nodiscard]] static AuthResponse fromJson(simdjson::dom::element element);
    [[nodiscard]] std::string toString() const;
    // The user's hash combined with the token's by exclusive or.
    [[nodiscard]] std::size_t hash() const { return user.hash() ^ token.hash(); }
    bool operator==(const AuthResponse&) const = default;
    // The same token with another user (a profile change or a realtime update).
    [[nodiscard]] AuthResponse copyWith(User changed) const { return {std::move(changed), token}; }
};

}  // namespace selvo
