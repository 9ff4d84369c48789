#pragma once

// The decisions behind the orders list's delivery menus, free of widgets: which
// orders a courier entry hands over, which entries a store or an order offers,
// the label numbers, the return-risk figures and the direct Zimou Express body.

#include "selvo/core/json.h"
#include "selvo/delivery/ecotrack/ecotrack_service.h"
#include "selvo/orders/order_update.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/orders/order_list_filters.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <string>
#include <vector>

namespace selvo::ui::delivery_menus {

// The couriers whose link is an identifier in the delivery payload.
enum class LinkedCourier { ecotrack, zrexpress, mdmExpress, maystro };

[[nodiscard]] std::string_view courierKey(LinkedCourier courier);
// metadata.delivery.service is the courier's key and its payload a non-empty id.
// Malformed delivery data counts as not linked.
[[nodiscard]] bool isLinkedTo(const Order& order, LinkedCourier courier);

// Each selected order replaced by the visible copy with its id (the last one when
// the list holds the id twice); kept as selected when not visible.
[[nodiscard]] OrderRefs latestCopies(const OrderRefs& selected, const std::optional<OrderRefs>& visible);
[[nodiscard]] OrderRefs selectedOrdersWith(LinkedCourier courier, const OrderRefs& selected,
                                           const std::optional<OrderRefs>& visible);
[[nodiscard]] OrderRefs selectedOrdersWithout(LinkedCourier courier, const OrderRefs& selected,
                                              const std::optional<OrderRefs>& visible);
// The first visible order with each selected id; selected orders not shown are dropped.
[[nodiscard]] OrderRefs visibleOnly(const OrderRefs& selected, const std::optional<OrderRefs>& visible);

// The orders a "Send to" entry of a linked courier hands over: those not linked to
// it and not carrying another courier's link, which would be overwritten.
struct SendSelection {
    OrderRefs orders;
    std::size_t linkedElsewhere = 0;
};
[[nodiscard]] SendSelection ordersToSend(LinkedCourier courier, const OrderRefs& selected,
                                         const std::optional<OrderRefs>& visible);

enum class BulkEntry {
    sendYalidine,
    sendEcotrack,
    cancelEcotrack,
    sendProcolis,
    sendNoest,
    sendOrderdz,
    sendZimou,
    sendEcomanager,
    cancelZrexpress,
    sendZrexpress,
    sendMdmExpress,
    cancelMdmExpress,
    cancelMaystro,
    sendMaystro,
};
// The entries of "Send to Delivery" for the store's connected, switched-on couriers.
[[nodiscard]] std::vector<BulkEntry> bulkDeliveryEntries(const Store* store);

enum class RowEntry {
    sendYalidine,
    sendEcotrack,
    sendProcolis,
    sendNoest,
    sendOrderdz,
    sendZimou,
    sendZrexpress,
    sendMdmExpress,
    sendMaystro,
    sendEcomanager,
    printYalidine,
    cancelYalidine,
    printEcotrack,
    openEcotrack,
    returnRisk,
    cancelEcotrack,
    printZrexpress,
    cancelZrexpress,
    copyMdmTracking,
    cancelMdmExpress,
    printMaystro,
    cancelMaystro,
    cancelProcolis,
    printNoest,
    openNoest,
    cancelNoest,
    openEcomanager,
    cancelEcomanager,
};
// The delivery part of one order's row menu: send entries while the order carries
// no delivery or Ecomanager data, else the follow-up groups of its couriers.
[[nodiscard]] std::vector<RowEntry> rowDeliveryEntries(const Order& order, const Store* store);
// The courier key of a row's print or cancel-link entry; empty for the others.
[[nodiscard]] std::string_view entryCourier(RowEntry entry);

// Label and dashboard addresses open only as web addresses.
[[nodiscard]] bool isWebUrl(const QUrl& url);
// `base` + `path`; an empty URL when the result is not a web address.
[[nodiscard]] QUrl webAddress(const QString& base, const QString& path);

enum class RiskLevel { low, medium, high };
struct RiskFigures {
    std::int64_t delivered = 0;
    std::int64_t failed = 0;
    std::int64_t total = 0;
    int percentage = 0;
    RiskLevel level = RiskLevel::low;
    bool hasData = false;  // the answer held the number; without, no level is shown
};
[[nodiscard]] RiskFigures riskFigures(const std::optional<EcotrackScore>& score);
// The distinct, non-empty phones of the selected orders, or of `row` when nothing
// is selected, in first-seen order.
[[nodiscard]] std::vector<std::string> riskPhones(const OrderRefs& selected, const Order& row);

// The wilaya of a direct Zimou Express send: the order's state as a number 1..58.
[[nodiscard]] std::optional<int> zimouDirectWilaya(const Order& order);
// The body of the direct send; `noName` stands in for an order without a name.
[[nodiscard]] Json zimouDirectBody(const Order& order, int wilaya, const QString& noName);

}  // namespace selvo::ui::delivery_menus
