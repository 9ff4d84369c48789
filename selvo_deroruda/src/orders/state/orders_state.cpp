#include "selvo_deroruda/src/orders/state/orders_state.h"

#include "selvo/core/model/stamp.h"
#include "selvo/core/page_counts.h"

#include <nlohmann/json.hpp>

#include <sstream>
#include <stdexcept>
#include <unordered_set>

namespace selvo::ui {

namespace {

bool sameOrders(const OrderRefs& a, const OrderRefs& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && !(a[i] && b[i] && *a[i] == *b[i]))
            return false;
    return true;
}

// The copy held stays when it was written after the one coming (a save's answer
// landing after a later save's, or after the hub's event of that later save).
const OrderRef& newerOf(const OrderRef& held, const OrderRef& coming)
{
    return model::writtenBefore(*coming, *held) ? held : coming;
}

template <class Change>
std::optional<OrderRefs> mapSameId(const std::optional<OrderRefs>& current, const std::string& id, Change change)
{
    if (!current)
        return current;
    OrderRefs out = *current;
    bool found = false;
    for (OrderRef& ref : out) {
        if (ref->id == id) {
            change(ref);
            found = true;
        }
    }
    if (!found)
        return std::nullopt;
    return out;
}

OrderRef heldCopy(const OrderRefs& orders, const std::string& id)
{
    for (const OrderRef& order : orders)
        if (order->id == id)
            return order;
    return nullptr;
}

}  // namespace

std::string_view wireName(FetchStatus status)
{
    switch (status) {
    case FetchStatus::initial: return "initial";
    case FetchStatus::loading: return "loading";
    case FetchStatus::loaded: return "loaded";
    case FetchStatus::error: return "error";
    }
    return "initial";
}

OrdersState OrdersState::loaded(OrderRefs orders, std::int64_t page, std::int64_t total,
                                std::optional<DateTime> createdAfter, bool hasMore)
{
    return OrdersState{.orders = std::move(orders),
                       .page = page,
                       .total = total,
                       .createdAfter = std::move(createdAfter),
                       .hasMore = hasMore,
                       .status = FetchStatus::loaded};
}

OrdersState OrdersState::failedLoad()
{
    return OrdersState{.status = FetchStatus::error};
}

bool operator==(const OrdersState& a, const OrdersState& b)
{
    if (a.orders.has_value() != b.orders.has_value() || (a.orders && !sameOrders(*a.orders, *b.orders)))
        return false;
    return a.page == b.page && a.total == b.total && a.createdAfter == b.createdAfter && a.hasMore == b.hasMore
        && a.status == b.status && a.exception == b.exception && a.failure == b.failure && a.syncing == b.syncing
        && a.listTotal == b.listTotal;
}

Json OrdersState::toJson() const
{
    OrderedJson out = OrderedJson::object();
    if (orders) {
        OrderedJson list = OrderedJson::array();
        for (const OrderRef& order : *orders)
            list.push_back(*order->toJson());
        out["orders"] = std::move(list);
    } else {
        out["orders"] = nullptr;
    }
    out["page"] = page;
    out["total"] = total ? OrderedJson(*total) : OrderedJson();
    out["createdAfter"] = createdAfter ? OrderedJson(createdAfter->toIso8601()) : OrderedJson();
    out["hasMore"] = hasMore;
    out["status"] = std::string(wireName(status));
    out["exception"] = exception ? *exception->toJson() : OrderedJson();
    return Json(std::move(out));
}

std::string OrdersState::toString() const
{
    std::ostringstream out;
    out << "OrdersState(orders: ";
    if (orders)
        out << orders->size() << " orders";
    else
        out << "null";
    out << ", page: " << page << ", total: " << (total ? std::to_string(*total) : "null")
        << ", createdAfter: " << (createdAfter ? createdAfter->toText() : "null")
        << ", hasMore: " << (hasMore ? "true" : "false") << ", status: " << wireName(status)
        << ", exception: " << (exception ? exception->toString() : "null") << ")";
    return out.str();
}

std::string eventText(const OrdersEvent& event)
{
    struct Visitor {
        std::string operator()(const orders_event::Started&) const { return "OrdersEvent.started()"; }
        std::string operator()(const orders_event::Load& e) const
        {
            return "OrdersEvent.load(storeId: " + e.storeId + ", filters: " + e.filters.toQueryParams().dump()
                 + ", page: " + std::to_string(e.page) + ", q: " + e.q.value_or("null") + ")";
        }
        std::string operator()(const orders_event::Add& e) const { return "OrdersEvent.add(order: " + e.order.toString() + ")"; }
        std::string operator()(const orders_event::Edit& e) const { return "OrdersEvent.edit(order: " + e.order.toString() + ")"; }
        std::string operator()(const orders_event::Update& e) const
        {
            return "OrdersEvent.update(orderId: " + e.orderId + ", order: " + e.order.toString() + ")";
        }
        std::string operator()(const orders_event::Delete& e) const { return "OrdersEvent.delete(orderId: " + e.orderId + ")"; }
        std::string operator()(const orders_event::Follow& e) const { return "OrdersEvent.follow(storeId: " + e.storeId + ")"; }
        std::string operator()(const orders_event::Realtime& e) const
        {
            return "OrdersEvent.realtime(payload: " + e.payload->dump() + ")";
        }
        std::string operator()(const orders_event::SetStatus& e) const
        {
            return "OrdersEvent.setStatus(orderId: " + (e.order ? e.order->id : std::string("null"))
                 + ", status: " + std::string(wireString(e.status)) + ")";
        }
        std::string operator()(const orders_event::SyncCouriers& e) const
        {
            return "OrdersEvent.syncCouriers(storeId: " + e.store.id + ", force: " + (e.force ? "true" : "false") + ")";
        }
    };
    return std::visit(Visitor{}, event);
}

OrderRefs mergeOrdersPage(const std::optional<OrderRefs>& current, const OrderRefs& page, std::int64_t requestedPage)
{
    if (requestedPage == 1 || !current)
        return page;
    std::unordered_set<std::string_view> shown;
    shown.reserve(current->size() * 2);
    for (const OrderRef& order : *current)
        shown.insert(order->id);
    OrderRefs out;
    out.reserve(current->size() + page.size());
    out = *current;
    for (const OrderRef& order : page)
        if (!shown.contains(order->id))
            out.push_back(order);
    return out;
}

PageInfo pageInfoOf(std::optional<std::int64_t> currentPage, std::optional<std::int64_t> perPage,
                    std::optional<std::int64_t> total)
{
    if (!currentPage)
        return PageInfo{1, total.value_or(0), true};
    if (!perPage || !total)
        throw std::invalid_argument("The answer's meta has currentPage without perPage or total");
    return PageInfo{*currentPage, *total, pagesEndBefore(*currentPage, *perPage, *total)};
}

std::optional<std::vector<OrderStatus>> buildStatusList(const Json& value)
{
    if (value.isString()) {
        if (auto status = enumFromWire<OrderStatus>(value->get<std::string>()))
            return std::vector<OrderStatus>{*status};
        return std::nullopt;
    }
    if (!value.isArray())
        return std::nullopt;
    std::vector<OrderStatus> out;
    for (const auto& element : *value) {
        if (!element.is_string())
            return std::nullopt;
        const auto status = enumFromWire<OrderStatus>(element.get<std::string>());
        if (!status)
            return std::nullopt;
        out.push_back(*status);
    }
    return out;
}

std::optional<DateTime> parseDateTimeValue(const Json& value)
{
    if (!value.isString())
        return std::nullopt;
    return DateTime::tryParse(value->get<std::string>());
}

std::optional<OrderRefs> upsertOrder(const std::optional<OrderRefs>& current, const OrderRef& order)
{
    if (!current)
        return current;
    if (auto replaced = mapSameId(current, order->id, [&](OrderRef& ref) { ref = newerOf(ref, order); }))
        return replaced;
    OrderRefs out;
    out.reserve(current->size() + 1);
    out.push_back(order);
    out.insert(out.end(), current->begin(), current->end());
    return out;
}

std::optional<OrderRefs> replaceOrder(const std::optional<OrderRefs>& current, const OrderRef& order)
{
    if (auto replaced = mapSameId(current, order->id, [&](OrderRef& ref) { ref = newerOf(ref, order); }))
        return replaced;
    return current;
}

std::optional<OrderRefs> removeOrder(const std::optional<OrderRefs>& current, const std::string& id)
{
    if (!current)
        return current;
    OrderRefs out;
    out.reserve(current->size());
    for (const OrderRef& order : *current)
        if (order->id != id)
            out.push_back(order);
    return out;
}

std::optional<int> countMove(const OrderChange& change, const std::optional<OrderRefs>& held, CountBasis basis,
                             const OrderListFilters& counted)
{
    using Kind = OrderChange::Kind;
    const auto admits = [&](const OrderRef& order) { return counted.applyTo({order}).empty() ? 0 : 1; };
    if (!held)
        return 0;
    if (const OrderRef copy = heldCopy(*held, change.orderId())) {
        switch (change.kind) {
        case Kind::created: return 0;
        case Kind::updated:
        case Kind::stored: return admits(newerOf(copy, change.order)) - admits(copy);
        case Kind::deleted: return -admits(copy);
        }
    }
    if (change.kind == Kind::stored)
        return 0;  // the list does not take it: its hub event does
    if (basis.holdsAll)
        return change.kind == Kind::deleted ? 0 : admits(change.order);
    const bool everyOrder = !counted.hasActiveFilters();
    if (basis.mayHoldChange) {
        if (change.kind == Kind::updated && everyOrder)
            return 0;
        return std::nullopt;
    }
    switch (change.kind) {
    case Kind::created: return admits(change.order);
    case Kind::updated: return everyOrder ? std::optional<int>(0) : std::nullopt;
    case Kind::deleted:
        if (change.order)
            return -admits(change.order);
        return everyOrder ? std::optional<int>(-1) : std::nullopt;
    case Kind::stored: break;
    }
    return 0;
}

Json loadParams(const orders_event::Load& load)
{
    Json params = load.filters.toQueryParams();
    if (load.q)
        params = params.with("q", *load.q);
    if (load.filters.customStatus)
        params = params.with("customStatus", *load.filters.customStatus);
    if (!params.contains("orderBy[column]"))
        params = params.with("orderBy[column]", "created_at");
    if (!params.contains("orderBy[direction]"))
        params = params.with("orderBy[direction]", "desc");
    return params;
}

}  // namespace selvo::ui
