#pragma once

#include "selvo/orders/custom_order_tag.h"
#include "selvo/orders/order.h"
#include "selvo/orders/order_status.h"
#include "selvo/products/product.h"
#include "selvo/stores/store_member.h"
#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"

#include <QColor>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// The courier an order was handed to, as the orders list filters it: its key is
// the order's delivery "service" and the query's deliveryService; a courier
// with `ownMark` marks its orders with a metadata member of that name instead.
struct DeliveryServiceFilter final {
    std::string key;
    bool ownMark = false;

    bool operator==(const DeliveryServiceFilter&) const = default;
};

// A courier the orders list's courier filter offers (the app hands down its couriers).
struct CourierFilterChoice final {
    DeliveryServiceFilter service;
    QString name;  // as the courier writes it
    QString (*localName)(const i18n::Translations&) = nullptr;  // in the reader's language; none: `name`
    QColor chip;   // the quick filter's disc
};
using CourierFilterChoices = std::vector<CourierFilterChoice>;

// The choice of `key`, or none.
[[nodiscard]] const CourierFilterChoice* findCourierChoice(const CourierFilterChoices& choices, std::string_view key);
[[nodiscard]] QString localCourierName(const CourierFilterChoice& choice, const i18n::Translations& texts);

// A held order: lists share their orders, so merging a page or editing one
// order copies pointers, not orders.
using OrderRef = std::shared_ptr<const Order>;
using OrderRefs = std::vector<OrderRef>;

// The filters of a store's orders list (not the SDK's request filters, which
// have the same name in namespace selvo). Every field absent means no filter.
struct OrderListFilters final {
    std::optional<std::string> search;
    std::optional<OrderStatus> status;
    std::optional<DeliveryStatus> deliveryStatus;
    std::optional<PaymentStatus> paymentStatus;
    std::optional<std::string> customStatus;
    std::optional<DateTime> createdAfter;   // local wall-clock time
    std::optional<DateTime> createdBefore;
    std::optional<std::string> shippingState;
    std::optional<std::string> shippingCity;
    std::optional<CustomOrderTag> tag;
    std::optional<std::vector<std::string>> tags;
    std::optional<StoreMember> member;  // the confirmer filter
    std::optional<Product> product;
    std::optional<DeliveryServiceFilter> deliveryService;
    std::optional<std::string> source;
    std::optional<std::vector<std::string>> sources;
    // A saved filter applied: its query tree narrows the list beside the others.
    std::optional<SavedFilter> savedFilter;

    bool operator==(const OrderListFilters&) const = default;
    [[nodiscard]] std::size_t hash() const;

    // The query of the list request, keys in a fixed order, each only when set:
    // q, status, deliveryStatus, paymentStatus, customStatus, createdAfter,
    // createdBefore (UTC ISO-8601), shippingState, shippingCity, tags,
    // products, confirmer, deliveryService, source, braxo (the saved filter's
    // query tree as JSON text).
    [[nodiscard]] Json toQueryParams() const;
    // Every field, for comparing filter values by value (the filter bar's snapshot).
    [[nodiscard]] Json snapshot() const;
    // The orders that pass every set filter, in their order.
    [[nodiscard]] OrderRefs applyTo(const OrderRefs& orders) const;
    [[nodiscard]] bool hasActiveFilters() const;

    [[nodiscard]] OrderListFilters clearDates() const;
    [[nodiscard]] OrderListFilters clearCustomerState() const;
    [[nodiscard]] OrderListFilters clearTag() const;
    [[nodiscard]] OrderListFilters clearMember() const;
    [[nodiscard]] OrderListFilters clearProduct() const;
    [[nodiscard]] OrderListFilters clearDeliveryService() const;
    [[nodiscard]] OrderListFilters clearSource() const;
    [[nodiscard]] OrderListFilters clearSavedFilter() const;
};

// The free-text search of applyTo: `needle` already lower-cased.
[[nodiscard]] bool searchInOrder(const Order& order, std::string_view needle);
// Lower-cases ASCII and the common Latin and Arabic-free letters (UTF-8 aware).
[[nodiscard]] std::string lowerText(std::string_view text);

}  // namespace selvo::ui
