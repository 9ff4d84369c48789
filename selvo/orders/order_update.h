#pragma once

#include "selvo/core/model/model.h"
#include "selvo/orders/order_item.h"
#include "selvo/orders/order_status.h"
#include "selvo/orders/shipping_type.h"

#include <vector>

namespace selvo {

// A change to an order. A null field is left unchanged; a key named in setToNull is
// cleared. Send it through toUpdateJson (selvo/core/model/update_body.h).
struct OrderUpdate final {
    static constexpr std::string_view typeName = "OrderUpdate";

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
    std::optional<ShippingType> shippingType;
    std::optional<std::string> shippingMethodId;
    std::optional<std::string> trackingCode;
    std::optional<std::string> paymentMethodId;
    std::optional<List<OrderItem>> items;
    std::optional<Number> subtotal;
    std::optional<Number> shippingPrice;
    std::optional<Number> total;
    std::optional<Number> manualTotal;
    std::optional<Number> discount;
    std::optional<std::string> coupon;
    std::optional<std::string> source;
    std::optional<std::string> internalNote;
    std::optional<List<std::string>> tags;
    std::optional<std::string> storeId;
    std::optional<OrderStatus> status;
    std::optional<PaymentStatus> paymentStatus;
    std::optional<DeliveryStatus> deliveryStatus;
    std::optional<std::string> customStatus;
    std::optional<JsonMap> customFields;
    std::optional<JsonMap> metadata;
    std::optional<List<std::string>> references;
    std::vector<std::string> setToNull;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("customerName", &OrderUpdate::customerName);
        v("shippingNote", &OrderUpdate::shippingNote, model::redacted);
        v("customerPhone", &OrderUpdate::customerPhone, model::redacted);
        v("customerEmail", &OrderUpdate::customerEmail, model::redacted);
        v("customerNote", &OrderUpdate::customerNote, model::redacted);
        v("customerIp", &OrderUpdate::customerIp, model::redacted);
        v("shippingAddress", &OrderUpdate::shippingAddress, model::redacted);
        v("shippingCity", &OrderUpdate::shippingCity, model::redacted);
        v("shippingState", &OrderUpdate::shippingState, model::redacted);
        v("shippingCountry", &OrderUpdate::shippingCountry);
        v("shippingType", &OrderUpdate::shippingType);
        v("shippingMethodId", &OrderUpdate::shippingMethodId);
        v("trackingCode", &OrderUpdate::trackingCode);
        v("paymentMethodId", &OrderUpdate::paymentMethodId);
        v("items", &OrderUpdate::items);
        v("subtotal", &OrderUpdate::subtotal);
        v("shippingPrice", &OrderUpdate::shippingPrice);
        v("total", &OrderUpdate::total);
        v("manualTotal", &OrderUpdate::manualTotal);
        v("discount", &OrderUpdate::discount);
        v("coupon", &OrderUpdate::coupon);
        v("source", &OrderUpdate::source);
        v("internalNote", &OrderUpdate::internalNote, model::redacted);
        v("tags", &OrderUpdate::tags);
        v("storeId", &OrderUpdate::storeId);
        v("status", &OrderUpdate::status);
        v("paymentStatus", &OrderUpdate::paymentStatus);
        v("deliveryStatus", &OrderUpdate::deliveryStatus);
        v("customStatus", &OrderUpdate::customStatus);
        v("customFields", &OrderUpdate::customFields, model::redacted);
        v("metadata", &OrderUpdate::metadata, model::redacted);
        v("references", &OrderUpdate::references);
        v("setToNull", &OrderUpdate::setToNull, model::notWritten);
    }

    // Every field, nulls included, in field order (setToNull is not a key).
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const OrderUpdate&) const = default;
};

}  // namespace selvo
