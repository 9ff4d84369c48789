#pragma once

#include "selvo/core/model/model.h"

#include <vector>

namespace selvo {

// The update payload of the users resource. Nothing sends one: profile changes go
// through UserUpdateMe. It carries only setToNull, so its body is {}.
struct UserUpdate final {
    static constexpr std::string_view typeName = "UserUpdate";

    std::vector<std::string> setToNull;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("setToNull", &UserUpdate::setToNull, model::notWritten);
    }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const UserUpdate&) const = default;
};

}  // namespace selvo
