#pragma once

// The one way every integration card, panel and screen writes a store's
// integrations record: the record of the freshest copy of the store, with one
// member replaced (or made none), sent alone in a StoreUpdate through
// sv.stores.update. Writes to one store go one at a time, each built when its
// turn comes, after the previous answer has reached the stores holder, so a
// change that arrived meanwhile (realtime, another integration) is kept.

#include "selvo/integrations/store_integrations.h"
#include "selvo/stores/store.h"
#include "selvo/stores/store_update.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace selvo::ui {

class ReraviriStoresBloc;

namespace integrations {

// Changes the members of the record it is given; run on the copy built at send time.
using IntegrationsEdit = std::function<void(StoreIntegrations&)>;

// The edit that puts `value` (none: disconnected) in one member.
template <typename T>
[[nodiscard]] IntegrationsEdit replaceMember(std::optional<T> StoreIntegrations::*member, std::optional<T> value)
{
    return [member, value = std::move(value)](StoreIntegrations& record) { record.*member = value; };
}

// The holder's copy of the store with the opener's id (its current store first,
// then its list), else `opener` itself.
[[nodiscard]] Store latestStore(const ReraviriStoresBloc* holder, const Store& opener);
[[nodiscard]] Store latestStore(const QObject* context, const Store& opener);

// The update one write sends: integrations only, nothing to clear.
[[nodiscard]] StoreUpdate integrationsUpdate(const Store& base, const IntegrationsEdit& edit);

// The write queue of one stores holder (a child of it; a process-wide one when
// a context has no holder above it). Writes of one store run one at a time in
// the order asked; writes of different stores do not wait for each other.
class IntegrationWriteQueue final : public QObject {
    Q_OBJECT
public:
    explicit IntegrationWriteQueue(ReraviriStoresBloc* holder, QObject* parent = nullptr);
    ~IntegrationWriteQueue() override;

    [[nodiscard]] static IntegrationWriteQueue& of(const QObject* context);

    // Waits for the store's turn, builds the update from latestStore(opener)
    // and `edit`, sends it and answers the stored store. Fails with the
    // update's error (SelvoValidationException on 422, the HTTP client's error
    // otherwise); a queue destroyed while the write waits fails it with
    // RequestCancelled.
    QCoro::Task<Store> write(Store opener, IntegrationsEdit edit);

    // Writes of the store sent or waiting.
    [[nodiscard]] int pending(const std::string& storeId) const;

private:
    struct Turn;
    struct Lane {
        bool busy = false;
        std::deque<Turn*> waiting;
    };
    struct Turn {
        IntegrationWriteQueue* queue;
        std::string storeId;
        std::coroutine_handle<> handle;
        bool closed = false;
        [[nodiscard]] bool await_ready();
        void await_suspend(std::coroutine_handle<> waiter);
        [[nodiscard]] bool await_resume() const noexcept { return !closed; }
    };
    void release(const std::string& storeId);

    ReraviriStoresBloc* m_holder;
    std::map<std::string, Lane> m_lanes;
    std::map<std::string, int> m_pending;
    std::vector<Turn*> m_handedOver;  // given their turn, resumption posted
};

// How a save reached its end.
struct SaveOptions {
    // Publish the answered store to the holder and close the context's route
    // (panel or dialog) when the context is still shown. Screens that follow
    // the holder by themselves turn it off.
    bool publishAndClose = true;
    // A failure shows the error snack bar (a 422's messages, else the generic
    // text) and a log line of status and message. Callers with messages of
    // their own turn it off.
    bool reportFailure = true;
};

// Saves one edit of the opener's store on the context's queue; rethrows a
// failure after reporting it, so a form ends its busy state and stays open.
QCoro::Task<Store> saveIntegration(QWidget* context, Store opener, IntegrationsEdit edit, SaveOptions options = {});

// The three disconnects (each after the caller's confirmation):
// - card: sends without waiting; the holder follows the answer;
// - panel: sends without waiting and closes the context's route at once;
// - waited: like saveIntegration (publishes and closes when still shown).
enum class DisconnectMode { card, panel, waited };
QCoro::Task<> disconnectIntegration(QWidget* context, Store opener, IntegrationsEdit edit, DisconnectMode mode);

// Starts a task nobody waits for; a failure ends in the log (reported already).
void startDetached(QCoro::Task<> task);

// What a failed write shows: a 422's messages joined by line breaks, else `generic`.
[[nodiscard]] QString saveFailureText(const std::exception_ptr& error, const QString& generic);
// What the log keeps of a failure: the status and the server's message, never a body or an address.
[[nodiscard]] QString describeSaveFailure(const std::exception_ptr& error);
// The error snack bar and the log line of a failed write.
void reportSaveFailure(QWidget* context, const std::exception_ptr& error);

}  // namespace integrations
}  // namespace selvo::ui
