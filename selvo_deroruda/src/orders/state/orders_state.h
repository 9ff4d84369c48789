#pragma once

#include "selvo/core/list_response.h"
#include "selvo/core/validation_exception.h"

#include <exception>
#include "selvo/orders/order_update.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/orders/state/order_list_filters.h"
#include "selvo_deroruda/src/kit/widgets/form_submit.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace selvo::ui {

// FetchStatus (initial, loading, loaded, error) is the kit's.
[[nodiscard]] std::string_view wireName(FetchStatus status);

// The orders of one store as the orders list shows them. Orders compare by
// value, element by element (shared orders compare at once).
struct OrdersState final {
    std::optional<OrderRefs> orders;
    std::int64_t page = 1;
    std::optional<std::int64_t> total;
    std::optional<DateTime> createdAfter;
    bool hasMore = true;
    FetchStatus status = FetchStatus::initial;
    std::optional<SelvoValidationException> exception;
    // A refusal that is not the server's own list of reasons (a status line, a cut
    // connection): worded for the merchant from this, `exception` kept for the log.
    std::exception_ptr failure;
    // The couriers' syncs are running (the page's own flag: not in the text forms).
    bool syncing = false;
    // How many orders the filters hold without the search, as the server counted them: the
    // "All" tab's count (not in the text forms).
    std::optional<std::int64_t> listTotal;

    [[nodiscard]] static OrdersState loaded(OrderRefs orders, std::int64_t page, std::int64_t total,
                                            std::optional<DateTime> createdAfter, bool hasMore);
    // The fixed state of a failed load.
    [[nodiscard]] static OrdersState failedLoad();

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    friend bool operator==(const OrdersState& a, const OrdersState& b);
};

namespace orders_event {
struct Started final {
    bool operator==(const Started&) const = default;
};
struct Load final {
    std::string storeId;
    OrderListFilters filters;
    std::int64_t page = 1;
    std::optional<std::string> q;
    bool operator==(const Load&) const = default;
};
struct Add final {
    Order order;
    bool operator==(const Add&) const = default;
};
struct Edit final {
    Order order;
    bool operator==(const Edit&) const = default;
};
struct Update final {
    std::string orderId;
    OrderUpdate order;
    bool operator==(const Update&) const = default;
};
struct Delete final {
    std::string orderId;
    bool operator==(const Delete&) const = default;
};
// Follows the store's realtime orders channel (`stores/<storeId>/orders`).
struct Follow final {
    std::string storeId;
    bool operator==(const Follow&) const = default;
};
// A payload of the followed channel: a created, updated or deleted order.
struct Realtime final {
    Json payload;
    bool operator==(const Realtime&) const = default;
};
// The status of one order set from the list (a swipe): told, the list left as
// it is until the channel brings the order.
struct SetStatus final {
    OrderRef order;
    OrderStatus status = OrderStatus::pending;
    bool operator==(const SetStatus&) const = default;
};
// The couriers' syncs of `store` (`force`: asked by the user), told in `context`.
struct SyncCouriers final {
    Store store;
    bool force = false;
    QPointer<QWidget> context;
    friend bool operator==(const SyncCouriers& a, const SyncCouriers& b)
    {
        return a.store == b.store && a.force == b.force && a.context.data() == b.context.data();
    }
};
}  // namespace orders_event

using OrdersEvent = std::variant<orders_event::Started, orders_event::Load, orders_event::Add, orders_event::Edit,
                                 orders_event::Update, orders_event::Delete, orders_event::Follow,
                                 orders_event::Realtime, orders_event::SetStatus, orders_event::SyncCouriers>;
// "OrdersEvent.load(storeId: s1, ...)" and so on.
[[nodiscard]] std::string eventText(const OrdersEvent& event);

// --- the pure decisions of the holder ---

// Page 1 replaces the list; a later page appends the orders whose id is not
// shown yet, in the answer's order.
[[nodiscard]] OrderRefs mergeOrdersPage(const std::optional<OrderRefs>& current, const OrderRefs& page,
                                        std::int64_t requestedPage);

struct PageInfo final {
    std::int64_t page = 1;
    std::int64_t total = 0;
    bool hasMore = true;
    bool operator==(const PageInfo&) const = default;
};
// From the answer's meta: no currentPage gives page 1, hasMore true. Throws
// std::invalid_argument when currentPage comes without perPage or total.
[[nodiscard]] PageInfo pageInfoOf(std::optional<std::int64_t> currentPage, std::optional<std::int64_t> perPage,
                                  std::optional<std::int64_t> total);

// The statuses of a loosely typed "status" value: a wire name, a list of wire
// names (none when any is not one), or nothing.
[[nodiscard]] std::optional<std::vector<OrderStatus>> buildStatusList(const Json& value);
// A date-time text in ISO-8601, or nothing.
[[nodiscard]] std::optional<DateTime> parseDateTimeValue(const Json& value);

// Add and edit: every order with that id replaced in place, or the order put
// first when none has it; nothing when the list is absent. A listed copy
// updated after the one given stays, here and in replaceOrder.
[[nodiscard]] std::optional<OrderRefs> upsertOrder(const std::optional<OrderRefs>& current, const OrderRef& order);
// Every order with that id replaced; an order not listed is not added.
[[nodiscard]] std::optional<OrderRefs> replaceOrder(const std::optional<OrderRefs>& current, const OrderRef& order);
[[nodiscard]] std::optional<OrderRefs> removeOrder(const std::optional<OrderRefs>& current, const std::string& id);

// A live change of one order as the list takes it: created, updated (the hub's or the form's copy),
// stored (an update's answer: it changes only a held copy) or deleted (the hub's last copy, or
// only `id` when the form deleted it).
struct OrderChange final {
    enum class Kind { created, updated, stored, deleted };
    Kind kind = Kind::updated;
    OrderRef order;
    std::string id;
    [[nodiscard]] const std::string& orderId() const { return order ? order->id : id; }
};

// What the list's count stands on when a change comes.
struct CountBasis final {
    // The orders held are every order the count covers (no search, the last page loaded):
    // one not held was not counted.
    bool holdsAll = false;
    // The count came with a page read while the change was on its way: it may hold it already.
    bool mayHoldChange = false;
};

// How a change moves the count of the orders `counted` admits (the filters without the search),
// over the orders `held` before it: a held copy tells whether the order was counted, the new one
// whether it is. None when that cannot be told (an order not held changed under active filters):
// the count is to be read again.
[[nodiscard]] std::optional<int> countMove(const OrderChange& change, const std::optional<OrderRefs>& held,
                                           CountBasis basis, const OrderListFilters& counted);

// The query map of a load: the filters' query, then q, customStatus and the
// default order.
[[nodiscard]] Json loadParams(const orders_event::Load& load);

}  // namespace selvo::ui
