#pragma once

#include "selvo/core/model/model.h"

#include <vector>

namespace selvo {

// A change to the signed-in user's own profile. toJson writes all ten keys, nulls
// included; the request body is toUpdateJson(update) (selvo/core/model/update_body.h),
// which carries only what was set, so a field the user did not touch is never sent
// as null and metadata only when given. The text form hides the e-mail, the phone
// and both passwords.
struct UserUpdateMe final {
    static constexpr std::string_view typeName = "UserUpdateMe";

    std::optional<std::string> name;
    std::optional<std::string> email;
    std::optional<std::string> phone;
    std::optional<std::string> photoUrl;
    std::optional<JsonMap> metadata;
    std::optional<DateTime> emailVerifiedAt;
    std::optional<DateTime> phoneVerifiedAt;
    std::optional<DateTime> verifiedAt;
    std::optional<std::string> oldPassword;
    std::optional<std::string> newPassword;
    std::vector<std::string> setToNull;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &UserUpdateMe::name);
        v("email", &UserUpdateMe::email, model::redacted);
        v("phone", &UserUpdateMe::phone, model::redacted);
        v("photoUrl", &UserUpdateMe::photoUrl);
        v("metadata", &UserUpdateMe::metadata);
        v("emailVerifiedAt", &UserUpdateMe::emailVerifiedAt);
        v("phoneVerifiedAt", &UserUpdateMe::phoneVerifiedAt);
        v("verifiedAt", &UserUpdateMe::verifiedAt);
        v("oldPassword", &UserUpdateMe::oldPassword, model::redacted);
        v("newPassword", &UserUpdateMe::newPassword, model::redacted);
        v("setToNull", &UserUpdateMe::setToNull, model::notWritten);
    }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const UserUpdateMe&) const = default;
};

}  // namespace selvo
