#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// The payment methods offered for a product; off unless enabled.
struct PaymentMethodData final {
    static constexpr std::string_view typeName = "PaymentMethodData";

    bool enabled = false;
    List<std::string> methodIds;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("enabled", &PaymentMethodData::enabled);
        v("methodIds", &PaymentMethodData::methodIds);
    }

    [[nodiscard]] static PaymentMethodData fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const PaymentMethodData&) const = default;
};

}  // namespace selvo
