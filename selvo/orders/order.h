#pragma once

#include "selvo/core/model/model.h"
#include "selvo/orders/custom_order_tag_history.h"
#include "selvo/orders/order_history_event.h"
#include "selvo/orders/order_item.h"
#include "selvo/orders/order_status.h"
#include "selvo/orders/shipping_type.h"
#include "selvo/shipping_methods/shipping_method.h"

namespace selvo {

// An order of a store, as the API sends it. Its text form leaves out the customer's
// personal data (only the id and the customer's name show) and shows the nested
// store by its id.
struct Order final {
    static constexpr std::string_view typeName = "Order";

    std::string id;
    DateTime createdAt;
    DateTime updatedAt;
    JsonMap metadata;  // open map; other parts add "delivery", "note", "history", ...
    std::optional<JsonMap> claims;  // server facts; "security" -> "deviceFingerprint"
    List<std::string> references;
    std::optional<std::string> customerName;
    std::optional<std::string> customerPhone;
    std::optional<std::string> customerEmail;
    std::optional<std::string> customerNote;
    std::optional<std::string> customerIp;
    std::optional<std::string> internalNote;
    std::optional<std::string> shippingAddress;
    std::optional<std::string> shippingCity;
    std::optional<std::string> shippingState;
    std::optional<std::string> shippingCountry;
    std::optional<std::string> shippingMethodId;
    std::optional<std::string> shippingNote;
    std::optional<std::string> trackingCode;
    std::optional<std::string> paymentMethodId;
    ShippingType shippingType = ShippingType::home;
    List<std::string> tags;
    List<OrderItem> items;
    Number subtotal;
    std::optional<Number> shippingPrice;
    Number total;
    Number calculatedTotal;
    std::optional<Number> manualTotal;
    Number discount = 0;
    std::optional<std::string> coupon;
    std::string storeId;
    std::optional<std::string> source;
    std::optional<std::string> confirmerId;  // the store member the order is assigned to
    OrderStatus status = OrderStatus::pending;
    PaymentStatus paymentStatus = PaymentStatus::unpaid;
    DeliveryStatus deliveryStatus = DeliveryStatus::pending;
    std::optional<std::string> customStatus;  // name of one of the store's custom statuses
    JsonMap customFields;
    // The embedded store as its JSON object ("templateId" filled from "template_id"),
    // or null.
    Json store;
    // Boxed: a listed order rarely embeds one, and inline it would be a quarter of
    // the order's size.
    Box<ShippingMethod> shippingMethod;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &Order::id, model::required);
        v("createdAt", &Order::createdAt, model::required);
        v("updatedAt", &Order::updatedAt, model::required);
        v("metadata", &Order::metadata, model::redacted);
        v("claims", &Order::claims, model::redacted);
        v("references", &Order::references);
        v("customerName", &Order::customerName);
        v("customerPhone", &Order::customerPhone, model::redacted);
        v("customerEmail", &Order::customerEmail, model::redacted);
        v("customerNote", &Order::customerNote, model::redacted);
        v("customerIp", &Order::customerIp, model::redacted);
        v("internalNote", &Order::internalNote, model::redacted);
        v("shippingAddress", &Order::shippingAddress, model::redacted);
        v("shippingCity", &Order::shippingCity, model::redacted);
        v("shippingState", &Order::shippingState, model::redacted);
        v("shippingCountry", &Order::shippingCountry);
        v("shippingMethodId", &Order::shippingMethodId);
        v("shippingNote", &Order::shippingNote, model::redacted);
        v("trackingCode", &Order::trackingCode);
        v("paymentMethodId", &Order::paymentMethodId);
        v("shippingType", &Order::shippingType, model::readWith<&shippingTypeFromJson>);
        v("tags", &Order::tags);
        v("items", &Order::items, model::required);
        v("subtotal", &Order::subtotal, model::required);
        v("shippingPrice", &Order::shippingPrice);
        v("total", &Order::total, model::required);
        v("calculatedTotal", &Order::calculatedTotal, model::required);
        v("manualTotal", &Order::manualTotal);
        v("discount", &Order::discount);
        v("coupon", &Order::coupon);
        v("storeId", &Order::storeId, model::required);
        v("source", &Order::source);
        v("confirmerId", &Order::confirmerId);
        v("status", &Order::status, model::required);
        v("paymentStatus", &Order::paymentStatus);
        v("deliveryStatus", &Order::deliveryStatus);
        v("customStatus", &Order::customStatus);
        v("customFields", &Order::customFields, model::redacted);
        v("store", &Order::store, model::readWith<&Order::storeFromJson>, model::idOnly("Store"));
        v("shippingMethod", &Order::shippingMethod);
    }

    [[nodiscard]] static Order fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const Order&) const = default;
    template <class F>
    [[nodiscard]] Order copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }

    // Metadata readers; each throws JsonReadError when its entry is malformed.
    [[nodiscard]] List<OrderHistoryEvent> history() const;
    [[nodiscard]] List<CustomOrderTagHistory> customOrderTagHistories() const;
    // claims.security.deviceFingerprint when it is text.
    [[nodiscard]] std::optional<std::string> deviceFingerprint() const;

    // Reads the embedded store object: must be an object; "template_id" is copied to
    // "templateId" when that is absent or null.
    [[nodiscard]] static Json storeFromJson(simdjson::dom::element store);
};

}  // namespace selvo
