#pragma once

// The one write queue of a store: every screen that changes a store (settings,
// integration cards, pixel forms, carrier cards, editors) sends its update on
// the lane of that store, so two writes of one store never run at once and a
// write built when its turn comes starts from the store as the server holds it
// then: as the previous write left it, with what a teammate changed meanwhile.

#include "selvo/stores/store.h"
#include "selvo/stores/store_update.h"
#include "selvo_deroruda/src/shell/stores/stores_calls.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <coroutine>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace selvo::ui {

class ReraviriStoresBloc;

// The holder's copy of the store with the opener's id (its current store
// first, then its list), else `opener` itself.
[[nodiscard]] Store latestStore(const ReraviriStoresBloc* holder, const Store& opener);
[[nodiscard]] Store latestStore(const QObject* context, const Store& opener);

// The store as the server holds it, read by a write holding its turn: the
// holder's copy lags behind a teammate's change until the hub's event comes
// (one made while the hub was away, until the store is read again once it is
// back; a field cleared, until the next read), and a build over it would send
// the object it changes with their change undone. The copy read reaches the
// holder as any find does.
[[nodiscard]] QCoro::Task<Store> readForWrite(StoresCallsRef calls, QString storeId);

// A team write (a member edited or removed) answers the member, not the store:
// its change goes over the holder's copy only while the holder has heard of no
// write of the store since `heard` (the copy's stamp when the write was built).
// Otherwise the copy may already hold a later change of that member (its hub
// event came first) and the store is read again instead.
void takeTeamChange(ReraviriStoresBloc* holder, const QString& storeId, const DateTime& heard,
                    const std::function<void(Store&)>& change);

// The write queue of one stores holder (a child of it, made on first use; a
// process-wide one when a context has no holder above it). Writes of one store
// run one at a time in the order asked; the next one starts on a later turn of
// the event loop, after the holder has applied the answer just received.
// Writes of different stores do not wait for each other.
class StoreWriteQueue final : public QObject {
    Q_OBJECT
public:
    // The update to send, built from the store as read on the write's turn; none sends nothing.
    using Build = std::function<std::optional<StoreUpdate>(const Store& latest)>;

    explicit StoreWriteQueue(ReraviriStoresBloc* holder, QObject* parent = nullptr);
    ~StoreWriteQueue() override;

    [[nodiscard]] static StoreWriteQueue& of(const QObject* context);
    [[nodiscard]] static StoreWriteQueue& ofHolder(ReraviriStoresBloc* holder);

    [[nodiscard]] ReraviriStoresBloc* holder() const { return m_holder; }
    // The holder's calls (the SDK's for the process-wide queue): what the
    // writes on the queue send through.
    [[nodiscard]] const StoresCallsRef& calls() const { return m_calls; }

    // Waits for the store's turn: true once the caller holds it (a Lease hands
    // it on), false when the queue went away meanwhile.
    QCoro::Task<bool> acquire(std::string storeId);

    // Holds a store's turn from acquire() until destroyed, then hands it on.
    class Lease final {
    public:
        Lease(StoreWriteQueue* queue, std::string storeId) : m_queue(queue), m_storeId(std::move(storeId)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();

    private:
        QPointer<StoreWriteQueue> m_queue;
        std::string m_storeId;
    };

    // Waits for the store's turn, reads the store (readForWrite), builds the
    // update from it, sends it and answers the stored store (none when the
    // build gave none). Fails with the read's or the update's error
    // (SelvoValidationException on 422, the HTTP client's error otherwise); a
    // queue destroyed while the write waits fails it with RequestCancelled.
    QCoro::Task<std::optional<Store>> write(Store opener, Build build);
    QCoro::Task<std::optional<Store>> writeFromServer(std::string storeId, Build build);
    // A fixed update on the store's lane.
    QCoro::Task<Store> send(std::string storeId, StoreUpdate update);

    // Writes of the store holding or waiting for its turn.
    [[nodiscard]] int pending(const std::string& storeId) const;

private:
    struct Turn;
    struct Lane {
        bool busy = false;
        std::deque<Turn*> waiting;
    };
    struct Turn {
        StoreWriteQueue* queue;
        std::string storeId;
        std::coroutine_handle<> handle;
        bool closed = false;
        [[nodiscard]] bool await_ready();
        void await_suspend(std::coroutine_handle<> waiter);
        [[nodiscard]] bool await_resume() const noexcept { return !closed; }
    };
    void release(const std::string& storeId);

    ReraviriStoresBloc* m_holder;
    StoresCallsRef m_calls;
    std::map<std::string, Lane> m_lanes;
    std::map<std::string, int> m_pending;
    std::vector<Turn*> m_handedOver;  // given their turn, resumption posted
};

}  // namespace selvo::ui
