#pragma once

#include "selvo/core/list_response.h"
#include "selvo/orders/order_repository.h"
#include "selvo_deroruda/src/kit/core/channel_follow.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/orders/state/orders_bloc_calls.h"
#include "selvo_deroruda/src/orders/state/orders_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>

#include <functional>

namespace selvo::ui {

// The orders of one store for the orders list: loads pages under the list
// filters, follows the store's realtime channel and takes its orders and the
// form's (add, edit, delete), sends single-order updates and status moves, and
// runs the couriers' syncs. One per orders page, made by its route and dying
// with the page.
//
// Handlers are not queued behind each other. A load overtaken by a newer one
// is dropped when its answer arrives: an old page never replaces or extends
// the list of newer filters.
class OrdersBloc final : public QObject {
    Q_OBJECT
public:
    // The couriers' syncs of a store, telling their outcome in `context`; none: nothing to sync.
    using CourierSyncs = std::function<QCoro::Task<>(QPointer<QWidget> context, Store store, bool force)>;

    // `calls` is never null.
    explicit OrdersBloc(OrdersBlocCallsRef calls, CourierSyncs sync = {}, QObject* parent = nullptr);
    ~OrdersBloc() override;

    [[nodiscard]] const OrdersState& state() const { return m_state; }
    // The requests it was given, for the page's other parts.
    [[nodiscard]] const OrdersBlocCallsRef& calls() const { return m_calls; }
    // The time the list's relative times and date separators are read against: the wall clock.
    [[nodiscard]] QDateTime now() const { return QDateTime::currentDateTime(); }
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
    // A status move stored (its status's wire name), or refused (the failure's text).
    void statusSet(const QString& wire);
    void statusRefused(const selvo::ui::Wording& why);  // the server's words or the system's wording
    // The realtime hub is connected again after a loss: the events of the gap are lost.
    void hubBack();

private:
    QCoro::Task<> onLoad(orders_event::Load load);
    // Counts the orders of `unsearched` (one order's page) under `request`.
    QCoro::Task<> countList(orders_event::Load unsearched, ScopedRequest request);
    // The count is not known for sure: asked again now, or by the load on its way.
    void countAgain();
    QCoro::Task<> onUpdate(orders_event::Update update);
    QCoro::Task<> onSetStatus(orders_event::SetStatus set);
    QCoro::Task<> onSyncCouriers(orders_event::SyncCouriers sync);
    void follow(const std::string& storeId);
    void onRealtime(const Json& payload);
    // An added or edited order takes its place in the list; a `created` one new to it is counted.
    void upsert(Order order, bool created);
    // `gone`: the hub's last copy of the order, when it sent one.
    void remove(const std::string& orderId, OrderRef gone = nullptr);
    // The list's count moved by a live change over the orders held before it, or asked again.
    void moveCount(OrdersState& next, const OrderChange& change);
    // The list's count moved to `total`, in `next` too where it shows it.
    void recount(OrdersState& next, std::optional<std::int64_t> total);
    // `state` keeping the running syncs' flag.
    void emitKeepingSync(OrdersState state);
    void emitState(OrdersState state);

    OrdersBlocCallsRef m_calls;
    CourierSyncs m_sync;
    OrdersState m_state;
    RequestScope m_pageLoad;
    // Orders stored by updates since the last page was merged.
    std::vector<OrderRef> m_storedDuringLoad;
    // Realtime changes that came while a load was on its way, in their order.
    // The page may have been read before them, so they are applied again over it.
    std::vector<OrderChange> m_changedDuringLoad;
    // The list without the search (page 1, no q) and its total, once the server counted it.
    std::optional<orders_event::Load> m_listTotalOf;
    std::optional<std::int64_t> m_listTotal;
    // Every order `m_listTotalOf` covers is held: the list is unsearched and its last page loaded.
    bool m_holdsAll = false;
    // A change's effect on the count could not be told, or a count is on its way: until a count
    // arrives, each change asks again (a count read before it would miss it).
    bool m_countStale = false;
    RequestScope m_counting;
    bool m_loading = false;
    int m_updating = 0;  // single-order updates on their way
    // A page or an update is on its way: the list is not at rest.
    [[nodiscard]] bool stillLoading() const { return m_loading || m_updating > 0; }
    QMetaObject::Connection m_hubBack;
    ChannelFollow m_follow;  // last: its handler adds events to this holder
};

}  // namespace selvo::ui
