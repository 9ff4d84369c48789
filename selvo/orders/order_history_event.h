#pragma once

#include "selvo/core/model/model.h"
#include "selvo/orders/order_status.h"

namespace selvo {

// One entry of an order's metadata "history" (newest first).
struct OrderHistoryEvent final {
    static constexpr std::string_view typeName = "OrderHistoryEvent";

    DateTime createdAt;
    OrderStatus status = OrderStatus::pending;
    DeliveryStatus deliveryStatus = DeliveryStatus::pending;
    PaymentStatus paymentStatus = PaymentStatus::unpaid;
    std::string message;
    std::string code;  // "order.attach:<company>", "order.detach:<company>", ...
    std::string userId;
    std::optional<std::string> customStatus;  // the store's custom status set then, by name

    template <class V>
    static constexpr void fields(V& v)
    {
        v("createdAt", &OrderHistoryEvent::createdAt, model::required);
        v("status", &OrderHistoryEvent::status, model::required);
        v("deliveryStatus", &OrderHistoryEvent::deliveryStatus, model::required);
        v("paymentStatus", &OrderHistoryEvent::paymentStatus, model::required);
        v("message", &OrderHistoryEvent::message, model::required);
        v("code", &OrderHistoryEvent::code, model::required);
        v("userId", &OrderHistoryEvent::userId, model::required);
        v("customStatus", &OrderHistoryEvent::customStatus);
    }

    [[nodiscard]] static OrderHistoryEvent fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const OrderHistoryEvent&) const = default;
    template <class F>
    [[nodiscard]] OrderHistoryEvent copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
