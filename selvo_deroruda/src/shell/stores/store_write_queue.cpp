#include "selvo_deroruda/src/shell/stores/store_write_queue.h"

#include "selvo/core/http_types.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"

#include <QCoreApplication>

#include <algorithm>

namespace selvo::ui {

Store latestStore(const ReraviriStoresBloc* holder, const Store& opener)
{
    if (!holder)
        return opener;
    const ReraviriStoresState& state = holder->state();
    if (state.store && state.store->id == opener.id)
        return *state.store;
    if (const Store* listed = state.storeById(opener.id))
        return *listed;
    return opener;
}

Store latestStore(const QObject* context, const Store& opener)
{
    return latestStore(context ? ReraviriStoresBloc::of(context) : nullptr, opener);
}

bool StoreWriteQueue::Turn::await_ready()
{
    Lane& lane = queue->m_lanes[storeId];
    if (lane.busy)
        return false;
    lane.busy = true;
    return true;
}

void StoreWriteQueue::Turn::await_suspend(std::coroutine_handle<> waiter)
{
    handle = waiter;
    queue->m_lanes[storeId].waiting.push_back(this);
}

StoreWriteQueue::Lease::~Lease()
{
    if (m_queue)
        m_queue->release(m_storeId);
}

StoreWriteQueue::StoreWriteQueue(ReraviriStoresBloc* holder, QObject* parent)
    : QObject(parent), m_holder(holder), m_calls(holder ? holder->calls() : storesCallsOf(nullptr))
{
    setObjectName(QStringLiteral("storeWriteQueue"));
}

StoreWriteQueue::~StoreWriteQueue()
{
    // No write is left waiting for ever: each wakes up closed and fails.
    std::vector<Turn*> waking = std::exchange(m_handedOver, {});
    for (auto& [id, lane] : m_lanes)
        waking.insert(waking.end(), lane.waiting.begin(), lane.waiting.end());
    m_lanes.clear();
    for (Turn* turn : waking) {
        turn->closed = true;
        turn->handle.resume();
    }
}

StoreWriteQueue& StoreWriteQueue::ofHolder(ReraviriStoresBloc* holder)
{
    if (!holder) {
        static QPointer<StoreWriteQueue> shared;
        if (!shared)
            shared = new StoreWriteQueue(nullptr, QCoreApplication::instance());
        return *shared;
    }
    if (auto* queue = holder->findChild<StoreWriteQueue*>(QString(), Qt::FindDirectChildrenOnly))
        return *queue;
    return *new StoreWriteQueue(holder, holder);
}

StoreWriteQueue& StoreWriteQueue::of(const QObject* context)
{
    return ofHolder(context ? ReraviriStoresBloc::of(context) : nullptr);
}

int StoreWriteQueue::pending(const std::string& storeId) const
{
    const auto it = m_pending.find(storeId);
    return it == m_pending.end() ? 0 : it->second;
}

QCoro::Task<bool> StoreWriteQueue::acquire(std::string storeId)
{
    ++m_pending[storeId];
    Turn turn{this, storeId};
    co_return co_await turn;
}

void StoreWriteQueue::release(const std::string& storeId)
{
    if (const auto counted = m_pending.find(storeId); counted != m_pending.end() && --counted->second <= 0)
        m_pending.erase(counted);
    const auto it = m_lanes.find(storeId);
    if (it == m_lanes.end())
        return;
    Lane& lane = it->second;
    if (lane.waiting.empty()) {
        m_lanes.erase(it);
        return;
    }
    // The lane stays busy for the next write, which starts on a later turn of
    // the event loop: after the holder has applied the answer just received.
    Turn* next = lane.waiting.front();
    lane.waiting.pop_front();
    m_handedOver.push_back(next);
    QMetaObject::invokeMethod(
        this,
        [this, next] {
            const auto at = std::find(m_handedOver.begin(), m_handedOver.end(), next);
            if (at == m_handedOver.end())
                return;
            m_handedOver.erase(at);
            next->handle.resume();
        },
        Qt::QueuedConnection);
}

QCoro::Task<Store> readForWrite(StoresCallsRef calls, QString storeId)
{
    auto reading = calls->findStore(storeId, storeReadParams());
    Store read = co_await std::move(reading);
    co_return read;
}

void takeTeamChange(ReraviriStoresBloc* holder, const QString& storeId, const DateTime& heard,
                    const std::function<void(Store&)>& change)
{
    if (!holder)
        return;
    // After a switch the current store is another one and is left alone.
    const std::optional<Store>& current = holder->state().store;
    if (!current || QString::fromStdString(current->id) != storeId)
        return;
    if (current->updatedAt != heard) {
        holder->add(reraviri_stores_event::Refresh{storeId});
        return;
    }
    Store copy = *current;
    change(copy);
    holder->add(reraviri_stores_event::Set{std::move(copy)});
}

QCoro::Task<std::optional<Store>> StoreWriteQueue::write(Store opener, Build build)
{
    auto writing = writeFromServer(opener.id, std::move(build));
    std::optional<Store> stored = co_await std::move(writing);
    co_return stored;
}

QCoro::Task<std::optional<Store>> StoreWriteQueue::writeFromServer(std::string storeId, Build build)
{
    auto acquiring = acquire(storeId);
    if (!co_await std::move(acquiring))
        throw RequestCancelled();
    const Lease lease(this, storeId);
    const QString id = QString::fromStdString(storeId);
    const StoresCallsRef calls = m_calls;  // the queue may go while the store is read
    auto reading = readForWrite(calls, id);
    const Store fresh = co_await std::move(reading);
    std::optional<StoreUpdate> update = build ? build(fresh) : std::nullopt;
    if (!update)
        co_return std::nullopt;
    auto sending = calls->updateStore(std::move(*update), id);
    Store answer = co_await std::move(sending);
    std::optional<Store> stored(std::move(answer));
    co_return stored;
}

QCoro::Task<Store> StoreWriteQueue::send(std::string storeId, StoreUpdate update)
{
    auto acquiring = acquire(storeId);
    if (!co_await std::move(acquiring))
        throw RequestCancelled();
    const Lease lease(this, storeId);
    auto sending = m_calls->updateStore(std::move(update), QString::fromStdString(storeId));
    Store answer = co_await std::move(sending);
    co_return answer;
}

}  // namespace selvo::ui
