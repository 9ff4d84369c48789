#pragma once

#include "selvo/core/model/model.h"
#include "selvo/orders/order_status.h"
#include "selvo/stores/argb_color.h"

namespace selvo {

// A merchant-defined order status. `next` holds the workflow references of the
// statuses suggested after this one: a mapping's trimmed code, or its trimmed
// name when the code is empty. They are kept as given and not checked.
struct CustomStatusMapping final {
    static constexpr std::string_view typeName = "CustomStatusMapping";

    std::string name;
    std::optional<std::string> code;
    std::optional<ArgbColor> color;
    bool enabled = true;  // a disabled status stays in the list
    std::optional<OrderStatus> status;
    std::optional<DeliveryStatus> deliveryStatus;
    std::optional<PaymentStatus> paymentStatus;
    List<std::string> next;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &CustomStatusMapping::name, model::required);
        v("code", &CustomStatusMapping::code);
        v("color", &CustomStatusMapping::color);
        v("enabled", &CustomStatusMapping::enabled);
        v("status", &CustomStatusMapping::status);
        v("deliveryStatus", &CustomStatusMapping::deliveryStatus);
        v("paymentStatus", &CustomStatusMapping::paymentStatus);
        v("next", &CustomStatusMapping::next);
    }

    [[nodiscard]] static CustomStatusMapping fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const CustomStatusMapping&) const = default;
    template <class F>
    [[nodiscard]] CustomStatusMapping copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
