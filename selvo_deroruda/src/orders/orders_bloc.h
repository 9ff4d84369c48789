#pragma once

#include "selvo/core/list_response.h"
#include "selvo/orders/order_repository.h"
#include "selvo_deroruda/src/core/request_scope.h"
#include "selvo_deroruda/src/orders/orders_state.h"

#include <QCoroTask>
#include <QObject>

#include <functional>

namespace selvo::ui {

// The orders of one store for the orders list: loads pages under the list
// filters, takes realtime and form orders (add, edit, delete) and sends
// single-order updates. One per orders page, made by the page and dying with it.
//
// Handlers are not queued behind each other. A load overtaken by a newer one
// is dropped when its answer arrives: an old page never replaces or extends
// the list of newer filters.
class OrdersBloc final : public QObject {
    Q_OBJECT
public:
    // The list call; the default asks sv.orders.
    using ListOrders = std::function<QCoro::Task<ListResponse<Order>>(int page, Json extraParams,
                                                                      selvo::OrderListFilters filters)>;
    using UpdateOrder = std::function<QCoro::Task<Order>(OrderUpdate update, QString orderId)>;

    explicit OrdersBloc(QObject* parent = nullptr);
    OrdersBloc(ListOrders list, UpdateOrder update, QObject* parent = nullptr);
    ~OrdersBloc() override;

    [[nodiscard]] const OrdersState& state() const { return m_state; }
    // Starts the event's handler on a later turn of the event loop.
    void add(OrdersEvent event);
    // Runs the handler now; finishes when it has.
    QCoro::Task<> run(OrdersEvent event);

    // The request arguments of a load: the SDK filters and the parameters
    // passed through (orderBy, customStatus, a list of sources).
    struct ListRequest {
        selvo::OrderListFilters filters;
        Json extraParams;
    };
    [[nodiscard]] static ListRequest listRequestFor(const orders_event::Load& load);

signals:
    // Only for a state that differs from the previous one.
    void stateChanged(const selvo::ui::OrdersState& state);

private:
    QCoro::Task<> onLoad(orders_event::Load load);
    QCoro::Task<> onUpdate(orders_event::Update update);
    // An added or edited order takes its place in the list.
    void upsert(Order order);
    void emitState(OrdersState state);

    ListOrders m_list;
    UpdateOrder m_update;
    OrdersState m_state;
    RequestScope m_pageLoad;
    // Orders stored by updates since the last page was merged.
    std::vector<OrderRef> m_storedDuringLoad;
    // Realtime changes that came while a load was on its way, in their order:
    // an order added or edited, or the id of one deleted. The page may have
    // been read before them, so they are applied again over it.
    struct HeldChange {
        OrderRef order;
        std::string deletedId;
    };
    std::vector<HeldChange> m_changedDuringLoad;
    bool m_loading = false;
};

}  // namespace selvo::ui
