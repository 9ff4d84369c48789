#include "selvo_deroruda/src/orders/state/orders_bloc.h"

#include "selvo/core/closed_events.h"
#include "selvo/core/http_types.h"
#include "selvo/core/model/parse.h"
#include "selvo/realtime/realtime_crud_event.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>
#include <QPointer>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcOrdersBloc, "selvo.ui.orders")

std::optional<QString> textParam(const Json& params, std::string_view key)
{
    const Json value = params[key];
    if (!value.isString())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

std::vector<QString> textListParam(const Json& params, std::string_view key)
{
    std::vector<QString> out;
    const Json value = params[key];
    if (value.isArray())
        for (const auto& item : *value)
            if (item.is_string())
                out.push_back(QString::fromStdString(item.get<std::string>()));
    return out;
}

OrderRefs sharedOrders(std::vector<Order> orders)
{
    OrderRefs out;
    out.reserve(orders.size());
    for (Order& order : orders)
        out.push_back(std::make_shared<const Order>(std::move(order)));
    return out;
}

}  // namespace

OrdersBloc::OrdersBloc(OrdersBlocCallsRef calls, CourierSyncs sync, QObject* parent)
    : QObject(parent), m_calls(std::move(calls)), m_sync(std::move(sync))
{
}

OrdersBloc::~OrdersBloc() = default;

void OrdersBloc::add(OrdersEvent event)
{
    QMetaObject::invokeMethod(
        this, [this, event = std::move(event)]() mutable { run(std::move(event)); }, Qt::QueuedConnection);
}

QCoro::Task<> OrdersBloc::run(OrdersEvent event)
{
    using namespace orders_event;
    // Held apart from the co_await: temporaries inside a co_await expression
    // are not safe with this compiler.
    QCoro::Task<> task = std::visit(
        selvo::Overloaded{
            [this](Started&) {
                m_counting.cancel();
                m_listTotalOf.reset();
                m_listTotal.reset();
                m_holdsAll = false;
                m_countStale = false;
                emitKeepingSync(OrdersState{});
                return selvo::handledNow();
            },
            [this](Load& load) { return onLoad(std::move(load)); },
            [this](Update& update) { return onUpdate(std::move(update)); },
            [this](Add& added) {
                upsert(std::move(added.order), true);
                return selvo::handledNow();
            },
            [this](Edit& edited) {
                upsert(std::move(edited.order), false);
                return selvo::handledNow();
            },
            [this](Delete& removed) {
                remove(removed.orderId);
                return selvo::handledNow();
            },
            [this](Follow& followed) {
                follow(followed.storeId);
                return selvo::handledNow();
            },
            [this](Realtime& realtime) {
                onRealtime(realtime.payload);
                return selvo::handledNow();
            },
            [this](SetStatus& set) { return onSetStatus(std::move(set)); },
            [this](SyncCouriers& sync) { return onSyncCouriers(std::move(sync)); },
        },
        event);
    co_await task;
}

void OrdersBloc::upsert(Order order, bool created)
{
    auto ref = std::make_shared<const Order>(std::move(order));
    const OrderChange change{created ? OrderChange::Kind::created : OrderChange::Kind::updated, ref, {}};
    if (m_loading)
        m_changedDuringLoad.push_back(change);
    if (auto list = upsertOrder(m_state.orders, ref)) {
        OrdersState next = m_state;
        moveCount(next, change);
        next.orders = std::move(list);
        emitState(std::move(next));
    }
}

void OrdersBloc::remove(const std::string& orderId, OrderRef gone)
{
    const OrderChange change{OrderChange::Kind::deleted, std::move(gone), orderId};
    if (m_loading)
        m_changedDuringLoad.push_back(change);
    OrdersState next = m_state;
    moveCount(next, change);
    next.orders = removeOrder(m_state.orders, orderId);
    emitState(std::move(next));
}

void OrdersBloc::moveCount(OrdersState& next, const OrderChange& change)
{
    if (!m_listTotalOf)
        return;
    const std::optional<int> by = countMove(change, m_state.orders, {.holdsAll = m_holdsAll}, m_listTotalOf->filters);
    if (by && *by != 0 && m_listTotal)
        recount(next, std::max<std::int64_t>(0, *m_listTotal + *by));
    if (!by || m_countStale)
        countAgain();
}

void OrdersBloc::countAgain()
{
    m_countStale = true;
    if (m_loading || !m_listTotalOf)
        return;  // the load counts once its page is in
    auto counting = countList(*m_listTotalOf, m_counting.start());
    (void)counting;
}

void OrdersBloc::recount(OrdersState& next, std::optional<std::int64_t> total)
{
    // None shown while another list's count is asked: it stays hidden.
    if (next.listTotal == m_listTotal)
        next.listTotal = total;
    m_listTotal = total;
}

void OrdersBloc::follow(const std::string& storeId)
{
    if (storeId.empty())
        return;
    // The channel of this store: no other store's orders enter this list.
    const QString channel = QStringLiteral("stores/") + QString::fromStdString(storeId) + QStringLiteral("/orders");
    // Events sent while the hub was away never arrive: the page reloads once the
    // hub holds the channel again, so what changes after its answer arrives live.
    disconnect(m_hubBack);
    m_hubBack = m_calls->onHubBack(this, channel, [this] { emit hubBack(); });
    auto following = m_follow.follow(channel, [this](const Json& payload) { add(orders_event::Realtime{payload}); });
    (void)following;
}

void OrdersBloc::onRealtime(const Json& payload)
{
    if (!payload.isObject())
        return;
    RealtimeCrudEvent event;
    Order order;
    try {
        event = RealtimeCrudEvent::fromJson(payload);
        order = modelFromJson<Order>(event.data);
    } catch (const std::exception& error) {
        // Dropped with a line naming the order and what the reader met, never the
        // order's contents (the customer's name and phone).
        const Json id = payload["data"]["id"];
        qCWarning(lcOrdersBloc).noquote() << "Dropped an orders channel event, order"
                                          << (id.isString() ? QString::fromStdString(id->get<std::string>()) : QStringLiteral("(no id)"))
                                          << "-" << error.what();
        return;
    }
    switch (event.event) {
    case RealtimeCrudEvents::created: upsert(std::move(order), true); break;
    case RealtimeCrudEvents::updated: upsert(std::move(order), false); break;
    case RealtimeCrudEvents::deleted: {
        const std::string id = order.id;
        remove(id, std::make_shared<const Order>(std::move(order)));
        break;
    }
    }
}

OrdersBloc::ListRequest OrdersBloc::listRequestFor(const orders_event::Load& load)
{
    const Json params = loadParams(load);
    selvo::OrderListFilters f;
    f.storeId = QString::fromStdString(load.storeId);
    f.q = textParam(params, "q");
    if (auto statuses = buildStatusList(params["status"]))
        f.status = *statuses;
    f.tags = textListParam(params, "tags");
    f.confirmer = textParam(params, "confirmer");
    f.products = textListParam(params, "products");
    f.createdAfter = parseDateTimeValue(params["createdAfter"]);
    f.createdBefore = parseDateTimeValue(params["createdBefore"]);
    f.shippingState = textParam(params, "shippingState");
    f.shippingCity = textParam(params, "shippingCity");
    if (load.filters.deliveryService)
        f.deliveryService = QString::fromStdString(load.filters.deliveryService->key);
    f.deliveryStatus = load.filters.deliveryStatus;
    f.paymentStatus = load.filters.paymentStatus;

    OrderedJson extra = OrderedJson::object();
    const Json source = params["source"];
    if (source.isString())
        f.source = QString::fromStdString(source->get<std::string>());
    else if (source.isArray())
        extra["source"] = *source;  // a list travels as the key repeated
    extra["orderBy[column]"] = *params["orderBy[column]"];
    extra["orderBy[direction]"] = *params["orderBy[direction]"];
    if (params.contains("customStatus"))
        extra["customStatus"] = *params["customStatus"];
    if (params.contains("braxo"))
        extra["braxo"] = *params["braxo"];  // a saved filter's query tree
    return ListRequest{std::move(f), Json(std::move(extra))};
}

QCoro::Task<> OrdersBloc::onLoad(orders_event::Load load)
{
    const ScopedRequest pageLoad = m_pageLoad.start();
    m_counting.cancel();  // the page brings a count, or the load asks for one
    m_storedDuringLoad.clear();
    m_changedDuringLoad.clear();
    m_loading = true;
    OrdersState busy = m_state;
    busy.status = FetchStatus::loading;
    emitState(std::move(busy));

    // The "All" count is of the list without the search: a searched load has it counted apart.
    const bool searched = !listRequestFor(load).filters.q.value_or(QString()).isEmpty();
    orders_event::Load unsearched = load;
    unsearched.q.reset();
    unsearched.filters.search.reset();
    unsearched.page = 1;
    if (!(m_listTotalOf == unsearched)) {
        // Other filters: what changes meanwhile counts against them, once counted.
        m_listTotalOf = unsearched;
        m_listTotal.reset();
        m_holdsAll = false;
        m_countStale = false;
    }

    bool failed = false;
    try {
        ListRequest request = listRequestFor(load);
        const std::optional<DateTime> lowerBound = request.filters.createdAfter;
        auto call = m_calls->listOrders(static_cast<int>(load.page), std::nullopt, std::move(request.extraParams),
                                        std::move(request.filters));
        ListResponse<Order> answer = co_await std::move(call);
        if (!pageLoad)
            co_return;  // overtaken: a newer load owns the list
        const PageInfo info = pageInfoOf(answer.currentPage, answer.perPage, answer.total);
        std::optional<OrderRefs> merged =
            mergeOrdersPage(m_state.orders, sharedOrders(std::move(answer.data)), load.page);
        // The page's count was read with the page: what it missed counts as it comes again.
        const CountBasis basis{.holdsAll = !searched && !info.hasMore, .mayHoldChange = true};
        std::optional<std::int64_t> counted = info.total;
        bool countKnown = true;
        const auto takeAgain = [&](const OrderChange& change) {
            const std::optional<int> by = countMove(change, merged, basis, unsearched.filters);
            if (!by)
                countKnown = false;
            else if (counted)
                counted = std::max<std::int64_t>(0, *counted + *by);
        };
        // A write stored while the page was on its way is newer than the page's copy.
        for (const OrderRef& stored : m_storedDuringLoad) {
            takeAgain({OrderChange::Kind::stored, stored, {}});
            merged = replaceOrder(merged, stored);
        }
        for (const OrderChange& change : m_changedDuringLoad) {
            takeAgain(change);
            merged = change.kind == OrderChange::Kind::deleted ? removeOrder(merged, change.orderId())
                                                               : upsertOrder(merged, change.order);
        }
        m_storedDuringLoad.clear();
        m_changedDuringLoad.clear();
        m_loading = false;
        OrdersState next = OrdersState::loaded(std::move(*merged), info.page, info.total, lowerBound, info.hasMore);
        if (!searched) {
            m_listTotal = counted;
            m_holdsAll = basis.holdsAll;
            m_countStale = !countKnown;
        } else {
            m_holdsAll = false;
        }
        next.listTotal = m_listTotal;
        emitKeepingSync(std::move(next));
    } catch (const std::exception& error) {
        failed = true;
        qCWarning(lcOrdersBloc).noquote() << "Orders load failed:" << error.what();
    }
    if (failed && pageLoad) {
        m_loading = false;
        m_changedDuringLoad.clear();
        m_listTotalOf.reset();  // no list, no count: the next load counts again
        emitKeepingSync(OrdersState::failedLoad());
        co_return;
    }
    if (pageLoad && (!m_listTotal || m_countStale))
        co_await countList(std::move(unsearched), m_counting.start());
}

QCoro::Task<> OrdersBloc::countList(orders_event::Load unsearched, ScopedRequest request)
{
    m_countStale = true;
    std::optional<std::int64_t> total;
    try {
        ListRequest listed = listRequestFor(unsearched);
        auto call = m_calls->listOrders(1, 1, std::move(listed.extraParams), std::move(listed.filters));
        const ListResponse<Order> answer = co_await std::move(call);
        total = answer.total;
    } catch (const std::exception& error) {
        qCWarning(lcOrdersBloc).noquote() << "Orders count failed:" << error.what();
    }
    if (!request || !total)
        co_return;  // overtaken, or not counted: the next change asks again
    m_countStale = false;
    OrdersState next = m_state;
    recount(next, total);
    emitState(std::move(next));
}

QCoro::Task<> OrdersBloc::onUpdate(orders_event::Update update)
{
    QPointer<OrdersBloc> self(this);
    ++m_updating;
    OrdersState busy = m_state;
    busy.status = FetchStatus::loading;
    emitState(std::move(busy));

    std::optional<SelvoValidationException> rejection;
    std::exception_ptr failure;
    try {
        auto call = m_calls->updateOrder(std::move(update.order), QString::fromStdString(update.orderId));
        Order stored = co_await std::move(call);
        if (!self)
            co_return;
        --m_updating;
        auto storedRef = std::make_shared<const Order>(std::move(stored));
        m_storedDuringLoad.push_back(storedRef);
        OrdersState next = m_state;
        moveCount(next, {OrderChange::Kind::stored, storedRef, {}});
        next.orders = replaceOrder(m_state.orders, storedRef);
        next.status = stillLoading() ? FetchStatus::loading : FetchStatus::loaded;
        emitState(std::move(next));
        co_return;
    } catch (const SelvoValidationException& error) {
        rejection = error;
    } catch (const std::exception& error) {
        rejection = SelvoValidationException({SelvoViolation{.message = error.what()}});
        failure = std::current_exception();
    }
    QStringList messages;
    for (const std::string& message : rejection->messages())
        messages << QString::fromStdString(message);
    qCWarning(lcOrdersBloc).noquote() << "Order update failed:" << messages.join(QStringLiteral("; "));
    if (!self)
        co_return;
    --m_updating;
    OrdersState next = m_state;
    next.status = FetchStatus::error;
    next.exception = std::move(rejection);
    next.failure = failure;
    emitState(std::move(next));
    // Told; a page or another update still on its way keeps the list loading.
    if (stillLoading()) {
        OrdersState busyAgain = m_state;
        busyAgain.status = FetchStatus::loading;
        emitState(std::move(busyAgain));
    }
}

QCoro::Task<> OrdersBloc::onSetStatus(orders_event::SetStatus set)
{
    if (!set.order)
        co_return;
    QPointer<OrdersBloc> self(this);
    OrderUpdate update;
    update.storeId = set.order->storeId;
    update.status = set.status;
    const QString wire = QString::fromStdString(std::string(wireString(set.status)));
    try {
        auto call = m_calls->updateOrder(std::move(update), QString::fromStdString(set.order->id));
        co_await std::move(call);
        if (self)
            emit statusSet(wire);
    } catch (const std::exception&) {
        if (self)
            emit statusRefused(failureWording(std::current_exception()));
    }
}

QCoro::Task<> OrdersBloc::onSyncCouriers(orders_event::SyncCouriers sync)
{
    if (m_state.syncing || !m_sync)
        co_return;
    QPointer<OrdersBloc> self(this);
    OrdersState busy = m_state;
    busy.syncing = true;
    emitState(std::move(busy));
    auto syncing = m_sync(std::move(sync.context), std::move(sync.store), sync.force);
    co_await std::move(syncing);
    if (!self)
        co_return;
    OrdersState done = m_state;
    done.syncing = false;
    emitState(std::move(done));
}

void OrdersBloc::emitKeepingSync(OrdersState state)
{
    state.syncing = m_state.syncing;
    emitState(std::move(state));
}

void OrdersBloc::emitState(OrdersState state)
{
    if (state == m_state)
        return;
    m_state = std::move(state);
    emit stateChanged(m_state);
}

}  // namespace selvo::ui
