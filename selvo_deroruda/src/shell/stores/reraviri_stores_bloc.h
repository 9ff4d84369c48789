#pragma once

#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_event.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_state.h"
#include "selvo_deroruda/src/shell/stores/stores_calls.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringView>

#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace selvo {
class StreamSubscription;
}

namespace selvo::ui {

class Navigation;

// The app-wide holder of the merchant's stores: the list with its orders
// reports, the invitations waiting for the user and the current store with its
// shipping methods and summary. Made once the SDK has started, registered with
// scope->addHolder(bloc). It sends through its calls and follows their store
// create, update, find and delete notices, so a store found, saved, created or
// deleted anywhere ends in the current store. The signed-in user is the one
// its calls name. The screens over it send through its calls too.
//
// add() starts each handler on a later turn of the event loop, in the order
// added; handlers with requests in flight interleave. Of two finds that
// overlap, the later one decides: an overtaken find emits nothing more. With
// a location followed, the store it names is the one that ends current.
class ReraviriStoresBloc final : public QObject {
    Q_OBJECT
public:
    // Over the SDK's calls.
    explicit ReraviriStoresBloc(QObject* parent = nullptr);
    explicit ReraviriStoresBloc(StoresCallsRef calls, QObject* parent = nullptr);
    ~ReraviriStoresBloc() override;

    // The holder of the scope above `object`, or none.
    [[nodiscard]] static ReraviriStoresBloc* of(const QObject* object);

    [[nodiscard]] const ReraviriStoresState& state() const { return m_state; }
    [[nodiscard]] const StoresCallsRef& calls() const { return m_calls; }
    void add(ReraviriStoresEvent event);
    // The same, finishing when the handler has finished.
    QCoro::Task<> run(ReraviriStoresEvent event);

    // Stops following the store streams; events are still handled.
    void close();
    // Follows the location: one of a store's pages ("/stores/<id>...") names
    // the store that must end current. The holder finds it when it is not,
    // and a find, a copy or an answer of another store arriving later leaves
    // it current.
    void followLocation(Navigation* navigation);
    // Handlers started and not finished yet.
    [[nodiscard]] int runningHandlers() const { return m_running; }

signals:
    // Only for a state that differs from the previous one.
    void stateChanged(const selvo::ui::ReraviriStoresState& state);

private:
    QCoro::Task<> handle(ReraviriStoresEvent event);
    QCoro::Task<> onLoad();
    QCoro::Task<> onReload();
    QCoro::Task<> fetchStoresList();
    QCoro::Task<> onFind(QString storeId);
    void onSet(const Store& store);
    QCoro::Task<> onRefresh(QString storeId);
    QCoro::Task<> onRefreshCurrentStore();
    void onHandleRealtimeEvent(const QString& storeId, const RealtimeCrudEvent& event);
    using MethodWrite = std::variant<reraviri_stores_event::AddShippingMethod, reraviri_stores_event::EditShippingMethod,
                                     reraviri_stores_event::RemoveShippingMethod>;
    void onMethodWrite(const MethodWrite& write);
    QCoro::Task<> onCreate(StoreCreate store);
    QCoro::Task<> onUpdate(QString storeId, StoreUpdate update);

    // The stream followers: each adds at most one set event.
    void handleCreate(const Store& store);
    void handleFind(const Store& store);
    // `stamp`: the record's updatedAt when the change carries it; a change
    // older than the copy held is dropped (the hub's event of an earlier write
    // arriving after a later write's answer).
    void handleUpdate(const QString& storeId, const StoreUpdate& update, std::optional<DateTime> stamp);
    void handleDelete(const QString& storeId);

    void subscribeToStreams();
    void emitState(ReraviriStoresState state);
    void onLocation(const QString& location);
    // True when the location followed names a store other than `id`.
    [[nodiscard]] bool showsAnotherStore(const std::string& id) const;
    // Until a find running or starting now has ended (found or failed).
    QCoro::Task<> untilFindSettled();
    [[nodiscard]] quint64 setsOf(const std::string& id) const;
    // The store as read, none when copies set meanwhile overtook three reads
    // or the holder went.
    QCoro::Task<std::optional<Store>> readNotOvertaken(QString storeId);

    StoresCallsRef m_calls;
    ReraviriStoresState m_state;
    std::vector<std::unique_ptr<StreamSubscription>> m_subscriptions;
    RequestScope m_finding;
    std::string m_findingId;  // the store of the latest find while it runs
    // The shipping method writes told while that find runs: laid over the
    // methods it lists, which may have been read before them.
    std::vector<MethodWrite> m_methodWrites;
    // Copies set per store (write answers, realtime updates): a read that one
    // landed during is older than it, or may be.
    std::map<std::string, quint64> m_sets;
    bool m_reloadAfterLoad = false;
    QPointer<Navigation> m_navigation;
    int m_running = 0;
};

// The calls of the stores holder above `context`; the SDK's without one.
[[nodiscard]] StoresCallsRef storesCallsOf(const QObject* context);

// What every read of one store asks along (its template): a copy read
// elsewhere reaches the holder whole, so it holds the same relations.
[[nodiscard]] Json storeReadParams();

// The store a location names: "s1" for "/stores/s1" and "/stores/s1/orders?page=2".
[[nodiscard]] std::optional<std::string> storeIdOfLocation(const QString& location);

// The signed-in user's id of the SDK's session, or none (also before init).
[[nodiscard]] std::optional<std::string> signedInUserId();

// The validation error of a failure: a SelvoValidationException, or the body
// of an HTTP 422 answer; none otherwise.
[[nodiscard]] std::optional<SelvoValidationException> validationOf(const std::exception_ptr& error);

// The holder's own failure texts, kept in its state when the server gave no
// message; views show them in the window's language (shownStoresError).
inline constexpr QStringView kStoresLoadFailed = u"Failed to load stores. Please try again.";
inline constexpr QStringView kStoreFindFailed = u"Failed to load store. Please try again.";
inline constexpr QStringView kStoreRefreshFailed = u"Failed to refresh store. Please try again.";

// The failure text of a handler: a validation error's messages joined with
// ", ", else `fallback`.
[[nodiscard]] QString failureMessage(const std::exception_ptr& error, const QString& fallback);

}  // namespace selvo::ui

Q_DECLARE_METATYPE(selvo::ui::ReraviriStoresState)
