#pragma once

#include "selvo/core/model/model.h"

#include <vector>

namespace selvo {

// The update payload of the deposits resource. Nothing changes a deposit from this
// client; it carries only setToNull, so its body is {}.
struct DepositUpdate final {
    static constexpr std::string_view typeName = "DepositUpdate";

    std::vector<std::string> setToNull;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("setToNull", &DepositUpdate::setToNull, model::notWritten);
    }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const DepositUpdate&) const = default;
};

}  // namespace selvo
