#pragma once

#include "selvo/core/model/model.h"
#include "selvo/orders/order_item.h"
#include "selvo/orders/order_status.h"
#include "selvo/orders/shipping_type.h"

namespace selvo {

// The body of a new order; every key is sent, nulls included.
struct OrderCreate final {
    static constexpr std::string_view typeName = "OrderCreate";

    std::optional<std::string> id;  // chosen by the client
    std::optional<std::string> customerName;
    std::optional<std::string> shippingNote;
    std::optional<std::string> customerPhone;
    std::optional<std::string> customerEmail;
    std::optional<std::string> customerNote;
    std::optional<std::string> customerIp;
    std::optional<std::string> shippingAddress;
    std::optional<std::string> shippingCity;
    std::optional<std::string> shippingState;
    std::optional<std::string> shippingCountry;
    ShippingType shippingType = ShippingType::home;
    std::optional<std::string> shippingMethodId;
    std::optional<std::string> trackingCode;
    std::optional<std::string> paymentMethodId;
    List<OrderItem> items;
    std::optional<std::string> internalNote;
    std::optional<List<std::string>> tags;
    std::optional<Number> subtotal;
    std::optional<Number> shippingPrice;
    std::optional<Number> total;
    std::optional<Number> manualTotal;
    std::optional<Number> discount;
    std::optional<std::string> coupon;
    std::optional<std::string> storeId;
    std::optional<std::string> source;
    std::optional<OrderStatus> status;
    std::optional<PaymentStatus> paymentStatus;
    std::optional<DeliveryStatus> deliveryStatus;
    std::optional<JsonMap> customFields;
    JsonMap metadata;
    std::optional<List<std::string>> references;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &OrderCreate::id);
        v("customerName", &OrderCreate::customerName);
        v("shippingNote", &OrderCreate::shippingNote, model::redacted);
        v("customerPhone", &OrderCreate::customerPhone, model::redacted);
        v("customerEmail", &OrderCreate::customerEmail, model::redacted);
        v("customerNote", &OrderCreate::customerNote, model::redacted);
        v("customerIp", &OrderCreate::customerIp, model::redacted);
        v("shippingAddress", &OrderCreate::shippingAddress, model::redacted);
        v("shippingCity", &OrderCreate::shippingCity, model::redacted);
        v("shippingState", &OrderCreate::shippingState, model::redacted);
        v("shippingCountry", &OrderCreate::shippingCountry);
        v("shippingType", &OrderCreate::shippingType);
        v("shippingMethodId", &OrderCreate::shippingMethodId);
        v("trackingCode", &OrderCreate::trackingCode);
        v("paymentMethodId", &OrderCreate::paymentMethodId);
        v("items", &OrderCreate::items);
        v("internalNote", &OrderCreate::internalNote, model::redacted);
        v("tags", &OrderCreate::tags);
        v("subtotal", &OrderCreate::subtotal);
        v("shippingPrice", &OrderCreate::shippingPrice);
        v("total", &OrderCreate::total);
        v("manualTotal", &OrderCreate::manualTotal);
        v("discount", &OrderCreate::discount);
        v("coupon", &OrderCreate::coupon);
        v("storeId", &OrderCreate::storeId);
        v("source", &OrderCreate::source);
        v("status", &OrderCreate::status);
        v("paymentStatus", &OrderCreate::paymentStatus);
        v("deliveryStatus", &OrderCreate::deliveryStatus);
        v("customFields", &OrderCreate::customFields, model::redacted);
        v("metadata", &OrderCreate::metadata, model::redacted);
        v("references", &OrderCreate::references);
    }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const OrderCreate&) const = default;
};

}  // namespace selvo
