#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/store_write_queue.h"

#include "selvo/core/closed_events.h"
#include "selvo/core/errors.h"
#include "selvo/core/http_types.h"
#include "selvo/core/model/parse.h"
#include "selvo/core/model/stamp.h"
#include "selvo/core/stream.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shell/stores/stores_log.h"
#include "selvo_deroruda/src/shell/stores/wait_for.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace selvo::ui {

Q_LOGGING_CATEGORY(lcStores, "selvo.stores")

namespace {

namespace ev = reraviri_stores_event;

const QString kLoadFailed = kStoresLoadFailed.toString();
const QString kFindFailed = kStoreFindFailed.toString();
const QString kRefreshFailed = kStoreRefreshFailed.toString();

QString describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SelvoValidationException& e) {
        return QString::fromStdString(e.toString());
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

}  // namespace

std::optional<SelvoValidationException> validationOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SelvoValidationException& e) {
        return e;
    } catch (const HttpException& e) {
        // Reads pass a 422 answer on as it came: its body is the validation error.
        if (e.statusCode() == 422 && e.body().isObject() && e.body()["errors"].isArray()) {
            try {
                return SelvoValidationException::fromJson(e.body());
            } catch (const std::exception&) {
            }
        }
        return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

namespace {

Json withLor()
{
    return Json::object({{"with", Json::array({Json("lor")})}});
}

// Every entry with the store's id replaced, order kept; appended when none has
// it and `append` holds.
std::vector<Store> replaced(std::vector<Store> stores, const Store& store, bool append)
{
    bool found = false;
    for (auto& entry : stores) {
        if (entry.id == store.id) {
            entry = store;
            found = true;
        }
    }
    if (!found && append)
        stores.push_back(store);
    return stores;
}

// "templateId" takes "template_id" when it is absent or null.
Json normalizedStoreJson(const Json& data)
{
    if (data["templateId"].isNull() && !data["template_id"].isNull())
        return data.with("templateId", data["template_id"]);
    return data;
}

// The record's "updatedAt" when it carries one that reads.
std::optional<DateTime> updatedAtOf(const Json& data)
{
    const Json stamp = data["updatedAt"];
    return stamp.isString() ? DateTime::tryParse(stamp->get<std::string>()) : std::nullopt;
}

// The methods with one write: an added method goes first, a saved one
// replaces its copy unless that holds a later write, a removed one leaves.
// False when the write is of another store's method.
template <class MethodWrite>
bool applyMethodWrite(std::vector<ShippingMethod>& methods, const MethodWrite& write, const std::string& storeId)
{
    const auto saved = [&](const ShippingMethod& method, bool added) {
        if (!method.storeId.empty() && !storeId.empty() && method.storeId != storeId)
            return false;
        const auto held = std::find_if(methods.begin(), methods.end(), [&](const ShippingMethod& m) { return m.id == method.id; });
        if (held != methods.end())
            *held = model::newerOf(*held, method);  // a late answer leaves a later one
        else if (added)
            methods.insert(methods.begin(), method);
        return true;
    };
    return std::visit(selvo::Overloaded{
                          [&](const ev::AddShippingMethod& added) { return saved(added.shippingMethod, true); },
                          [&](const ev::EditShippingMethod& edited) { return saved(edited.shippingMethod, false); },
                          [&](const ev::RemoveShippingMethod& removed) {
                              const std::string id = removed.id.toStdString();
                              std::erase_if(methods, [&](const ShippingMethod& method) { return method.id == id; });
                              return true;
                          },
                      },
                      write);
}

}  // namespace

Json storeReadParams()
{
    return Json::object({{"with[]", Json("template")}});
}

std::optional<std::string> storeIdOfLocation(const QString& location)
{
    const QString path = location.section(QLatin1Char('?'), 0, 0);
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() < 3 || !parts[0].isEmpty() || parts[1] != QLatin1String("stores") || parts[2].isEmpty())
        return std::nullopt;
    return parts[2].toStdString();
}

QString failureMessage(const std::exception_ptr& error, const QString& fallback)
{
    if (const auto validation = validationOf(error)) {
        QStringList messages;
        for (const auto& message : validation->messages())
            messages << QString::fromStdString(message);
        if (!messages.isEmpty())
            return messages.join(QStringLiteral(", "));
    }
    return fallback;
}

ReraviriStoresBloc::ReraviriStoresBloc(QObject* parent) : ReraviriStoresBloc(sdkStoresCalls(), parent) {}

ReraviriStoresBloc::ReraviriStoresBloc(StoresCallsRef calls, QObject* parent) : QObject(parent), m_calls(std::move(calls))
{
    subscribeToStreams();
}

ReraviriStoresBloc::~ReraviriStoresBloc() = default;

ReraviriStoresBloc* ReraviriStoresBloc::of(const QObject* object)
{
    const RootScope* scope = RootScope::of(object);
    return scope ? scope->holder<ReraviriStoresBloc>() : nullptr;
}

StoresCallsRef storesCallsOf(const QObject* context)
{
    const ReraviriStoresBloc* holder = context ? ReraviriStoresBloc::of(context) : nullptr;
    return holder ? holder->calls() : sdkStoresCalls();
}

void ReraviriStoresBloc::subscribeToStreams()
{
    m_subscriptions.push_back(std::make_unique<StreamSubscription>(
        m_calls->followCreated([this](const Store& store) {
            const auto user = m_calls->signedInUserId();
            if (user && store.userId == *user)
                handleCreate(store);
        })));
    // A save's own update record is not laid over the copy held: the store the
    // server answered follows on the find stream, and an answer that lands
    // after a newer copy (a teammate's write on the hub) is not set.
    m_subscriptions.push_back(std::make_unique<StreamSubscription>(
        m_calls->followFound([this](const Store& store) { handleFind(store); })));
    m_subscriptions.push_back(std::make_unique<StreamSubscription>(
        m_calls->followDeleted([this](const QString& id) { handleDelete(id); })));
}

void ReraviriStoresBloc::followLocation(Navigation* navigation)
{
    if (m_navigation)
        disconnect(m_navigation, nullptr, this, nullptr);
    m_navigation = navigation;
    if (!navigation)
        return;
    connect(navigation, &Navigation::locationChanged, this, &ReraviriStoresBloc::onLocation);
    onLocation(navigation->location());
}

void ReraviriStoresBloc::onLocation(const QString& location)
{
    const auto id = storeIdOfLocation(location);
    if (!id)
        return;
    const bool current = m_state.store && m_state.store->id == *id && m_state.status == ReraviriStoresStatus::found;
    const bool finding = m_findingId == *id;
    if (!current && !finding)
        add(ev::Find{QString::fromStdString(*id)});
}

bool ReraviriStoresBloc::showsAnotherStore(const std::string& id) const
{
    if (!m_navigation)
        return false;
    const auto shown = storeIdOfLocation(m_navigation->location());
    return shown && *shown != id;
}

void ReraviriStoresBloc::close()
{
    for (auto& subscription : m_subscriptions)
        subscription->cancel();
    m_subscriptions.clear();
}

void ReraviriStoresBloc::add(ReraviriStoresEvent event)
{
    QMetaObject::invokeMethod(
        this, [this, event = std::move(event)]() mutable { run(std::move(event)); }, Qt::QueuedConnection);
}

QCoro::Task<> ReraviriStoresBloc::run(ReraviriStoresEvent event)
{
    QPointer<ReraviriStoresBloc> guard(this);
    ++m_running;
    const QString name = toString(event);
    try {
        co_await handle(std::move(event));
    } catch (const std::exception& error) {
        // The handler ends; what it emitted stays.
        qCWarning(lcStores).noquote() << name + QString::fromUtf8(" failed: ") + QString::fromUtf8(error.what());
    }
    if (guard)
        --m_running;
}

QCoro::Task<> ReraviriStoresBloc::handle(ReraviriStoresEvent event)
{
    // Held apart from the co_await: temporaries inside a co_await expression
    // are not safe with this compiler.
    QCoro::Task<> task = std::visit(
        selvo::Overloaded{
            [this](ev::Load&) { return onLoad(); },
            [this](ev::Reload&) { return onReload(); },
            [this](ev::Reset&) {
                emitState(ReraviriStoresState{});
                return selvo::handledNow();
            },
            [this](ev::Find& find) { return onFind(find.storeId); },
            [this](ev::Set& set) {
                onSet(set.store);
                return selvo::handledNow();
            },
            [this](ev::Refresh& refresh) { return onRefresh(refresh.storeId); },
            [this](ev::RefreshCurrentStore&) { return onRefreshCurrentStore(); },
            [this](ev::SetSummary& summary) {
                emitState(m_state.copyWith({.summary = summary.summary}));
                return selvo::handledNow();
            },
            [this](ev::AddShippingMethod& added) {
                onMethodWrite(added);
                return selvo::handledNow();
            },
            [this](ev::EditShippingMethod& edited) {
                onMethodWrite(edited);
                return selvo::handledNow();
            },
            [this](ev::RemoveShippingMethod& removed) {
                onMethodWrite(removed);
                return selvo::handledNow();
            },
            [this](ev::HandleRealtimeEvent& realtime) {
                onHandleRealtimeEvent(realtime.storeId, realtime.event);
                return selvo::handledNow();
            },
            [this](ev::Create& create) { return onCreate(std::move(create.store)); },
            [this](ev::Update& update) { return onUpdate(update.storeId, std::move(update.update)); },
            // Raised by no screen; changes nothing.
            [](ev::AttachMember&) { return selvo::handledNow(); },
        },
        event);
    co_await task;
}

QCoro::Task<> ReraviriStoresBloc::onLoad()
{
    if (!m_calls->signedInUserId()) {
        emitState(m_state.copyWith({.status = ReraviriStoresStatus::loaded,
                                    .stores = std::vector<Store>{},
                                    .pendingInvites = std::vector<StoreInvite>{},
                                    .error = std::nullopt,
                                    .errorMessage = std::nullopt}));
        co_return;
    }
    if (m_state.status == ReraviriStoresStatus::loading) {
        qCDebug(lcStores) << "Stores already loading, skipping duplicate load request";
        co_return;
    }
    if (m_state.status == ReraviriStoresStatus::loaded && !m_state.stores.empty()) {
        qCDebug(lcStores).noquote() << QString::fromUtf8("Stores already loaded (%1 stores), skipping load request")
                                           .arg(m_state.stores.size());
        co_return;
    }
    co_await fetchStoresList();
}

QCoro::Task<> ReraviriStoresBloc::onReload()
{
    if (!m_calls->signedInUserId()) {
        emitState(ReraviriStoresState{.status = ReraviriStoresStatus::loaded});
        co_return;
    }
    if (m_state.status == ReraviriStoresStatus::loading) {
        // The load running may have been asked before what this reload must see.
        qCDebug(lcStores) << "Stores already loading, reloading once it has ended";
        m_reloadAfterLoad = true;
        co_return;
    }
    co_await fetchStoresList();
}

QCoro::Task<> ReraviriStoresBloc::fetchStoresList()
{
    QPointer<ReraviriStoresBloc> guard(this);
    const StoresCallsRef calls = m_calls;
    m_reloadAfterLoad = false;
    const auto reloadIfAsked = [this] {
        if (std::exchange(m_reloadAfterLoad, false))
            add(ev::Reload{});
    };
    emitState(m_state.copyWith(
        {.status = ReraviriStoresStatus::loading, .error = std::nullopt, .errorMessage = std::nullopt}));
    std::exception_ptr failure;
    try {
        std::vector<Store> stores;
        const auto user = calls->signedInUserId();
        if (user && !user->empty()) {
            const auto page = co_await calls->listStores(QString::fromStdString(*user), withLor());
            stores = page.data;
        }
        if (!guard)
            co_return;
        std::vector<StoreInvite> invites;
        try {
            invites = co_await calls->listInvitesForMe();
        } catch (const std::exception& error) {
            qCDebug(lcStores).noquote() << QString::fromUtf8("Pending store invites: ") + QString::fromUtf8(error.what());
        }
        if (!guard)
            co_return;
        // A find that ran meanwhile (a store opened from the list before it
        // came) keeps its status and the list takes its fresher store.
        const bool overtaken = m_state.status != ReraviriStoresStatus::loading;
        if (overtaken && m_state.store)
            stores = replaced(std::move(stores), *m_state.store, false);
        emitState(m_state.copyWith({.status = overtaken ? m_state.status : ReraviriStoresStatus::loaded,
                                    .stores = std::move(stores),
                                    .pendingInvites = std::move(invites),
                                    .error = std::nullopt,
                                    .errorMessage = std::nullopt}));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    reloadIfAsked();
    if (!failure)
        co_return;
    qCDebug(lcStores).noquote() << QString::fromUtf8("Error loading stores: ") + describe(failure);
    if (m_state.status != ReraviriStoresStatus::loading)
        co_return;  // a find took over; the list loads again when it is next shown
    emitState(m_state.copyWith({.status = ReraviriStoresStatus::loadError,
                                .error = validationOf(failure),
                                .errorMessage = failureMessage(failure, kLoadFailed)}));
}

QCoro::Task<> ReraviriStoresBloc::onFind(QString storeId)
{
    const std::string id = storeId.toStdString();
    if (showsAnotherStore(id)) {
        // Asked for a page that has been left meanwhile: the store shown stays.
        qCDebug(lcStores).noquote() << QString::fromUtf8("Store %1 is no longer shown, skipping find").arg(storeId);
        auto settled = untilFindSettled();
        co_await std::move(settled);
        co_return;
    }
    if (m_state.store && m_state.store->id == id && m_state.status == ReraviriStoresStatus::found) {
        qCDebug(lcStores).noquote() << QString::fromUtf8("Store %1 is already loaded, skipping API call").arg(storeId);
        co_return;
    }
    if (m_findingId == id) {
        qCDebug(lcStores).noquote() << QString::fromUtf8("Store %1 is already being found").arg(storeId);
        auto settled = untilFindSettled();
        co_await std::move(settled);
        co_return;
    }
    // A later find overtakes this one: from then on this one emits nothing.
    const ScopedRequest request = m_finding.start();
    const StoresCallsRef calls = m_calls;
    m_findingId = id;
    m_methodWrites.clear();
    const auto stillWanted = [&] { return request && !showsAnotherStore(id); };

    emitState(m_state.copyWith({.status = ReraviriStoresStatus::initial, .summary = std::nullopt}));
    std::optional<Store> store;
    if (const Store* entry = m_state.storeById(id))
        store = *entry;
    const bool fetched = !store;
    const quint64 setsAtStart = setsOf(id);
    emitState(m_state.copyWith(
        {.status = ReraviriStoresStatus::finding, .error = std::nullopt, .errorMessage = std::nullopt}));

    std::exception_ptr failure;
    try {
        if (fetched) {
            Store found = co_await calls->findStore(storeId, storeReadParams());
            store = std::move(found);
        }
        if (stillWanted()) {
            const auto methods = co_await calls->listShippingMethods(QString::fromStdString(store->id));
            if (stillWanted()) {
                // A store taken from the list may have been replaced meanwhile (a refresh
                // or a realtime update landed), and a copy set while the store was read
                // (a save's answer) may be newer than the read: the list's copy is the freshest.
                if (!fetched || setsOf(id) != setsAtStart)
                    if (const Store* entry = m_state.storeById(id))
                        store = *entry;
                // A method saved or removed while the list came may be missing from it.
                std::vector<ShippingMethod> listed = methods.data;
                for (const MethodWrite& write : m_methodWrites)
                    applyMethodWrite(listed, write, store->id);
                emitState(m_state.copyWith({.status = ReraviriStoresStatus::found,
                                            .stores = replaced(m_state.stores, *store, fetched),
                                            .store = *store,
                                            .shippingMethods = std::move(listed),
                                            .error = std::nullopt,
                                            .errorMessage = std::nullopt}));
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (request) {
        m_findingId.clear();
        m_methodWrites.clear();
    }
    if (request.overtaken() || (request && showsAnotherStore(id))) {
        // Whoever awaits this find (a screen opened first, looking its store up)
        // reads the state once the later find has ended.
        auto settled = untilFindSettled();
        co_await std::move(settled);
        co_return;
    }
    if (!request)
        co_return;  // the holder went
    if (!failure)
        co_return;
    qCDebug(lcStores).noquote() << QString::fromUtf8("Error finding store: ") + describe(failure);
    emitState(m_state.copyWith({.status = ReraviriStoresStatus::findError,
                                .error = validationOf(failure),
                                .errorMessage = failureMessage(failure, kFindFailed)}));
}

QCoro::Task<> ReraviriStoresBloc::untilFindSettled()
{
    if (m_state.status != ReraviriStoresStatus::initial && m_state.status != ReraviriStoresStatus::finding)
        co_return;
    auto settled = waitForState(
        this,
        [](const ReraviriStoresState& state) {
            return state.status == ReraviriStoresStatus::found || state.status == ReraviriStoresStatus::findError;
        },
        RootScope::clockOf(this), std::chrono::seconds(30));
    co_await std::move(settled);
}

quint64 ReraviriStoresBloc::setsOf(const std::string& id) const
{
    const auto found = m_sets.find(id);
    return found == m_sets.end() ? 0 : found->second;
}

void ReraviriStoresBloc::onSet(const Store& store)
{
    if (const Store* held = m_state.storeById(store.id); held && model::writtenBefore(store, *held))
        return;  // a late answer or read would undo a later write
    ++m_sets[store.id];
    // A copy of a store whose pages were left (an answer arriving late) is
    // kept in the list; the store shown stays current.
    const bool current = !showsAnotherStore(store.id) || (m_state.store && m_state.store->id == store.id);
    emitState(m_state.copyWith({.stores = replaced(m_state.stores, store, true), .store = current ? store : m_state.store}));
}

QCoro::Task<std::optional<Store>> ReraviriStoresBloc::readNotOvertaken(QString storeId)
{
    // A copy set while the read was on its way (a save's answer) may be newer
    // than what the read brings: read again; at the third overtaken read the
    // copies set stay.
    QPointer<ReraviriStoresBloc> guard(this);
    const StoresCallsRef calls = m_calls;
    const std::string id = storeId.toStdString();
    for (int attempt = 0; attempt < 3; ++attempt) {
        const quint64 sets = setsOf(id);
        Store answer = co_await calls->findStore(storeId, storeReadParams());
        if (!guard)
            co_return std::nullopt;
        if (setsOf(id) == sets)
            co_return answer;
    }
    co_return std::nullopt;
}

QCoro::Task<> ReraviriStoresBloc::onRefresh(QString storeId)
{
    QPointer<ReraviriStoresBloc> guard(this);
    std::exception_ptr failure;
    try {
        auto reading = readNotOvertaken(storeId);
        const std::optional<Store> read = co_await std::move(reading);
        if (!guard || !read)
            co_return;
        const Store& store = *read;
        std::optional<Store> current = m_state.store;
        if (current && current->id == store.id)
            current = store;
        emitState(m_state.copyWith({.stores = replaced(m_state.stores, store, false),
                                    .store = current,
                                    .error = std::nullopt,
                                    .errorMessage = std::nullopt}));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !guard)
        co_return;
    qCDebug(lcStores).noquote() << QString::fromUtf8("Error refreshing store: ") + describe(failure);
    emitState(m_state.copyWith({.error = validationOf(failure), .errorMessage = failureMessage(failure, kRefreshFailed)}));
}

QCoro::Task<> ReraviriStoresBloc::onRefreshCurrentStore()
{
    if (!m_state.store) {
        emitState(m_state.copyWith({.error = std::nullopt, .errorMessage = std::nullopt}));
        co_return;
    }
    QPointer<ReraviriStoresBloc> guard(this);
    const QString id = QString::fromStdString(m_state.store->id);
    std::exception_ptr failure;
    try {
        auto reading = readNotOvertaken(id);
        const std::optional<Store> read = co_await std::move(reading);
        if (!guard || !read)
            co_return;
        const Store& store = *read;
        // Another store made current meanwhile stays.
        const bool stillCurrent = m_state.store && m_state.store->id == store.id;
        emitState(m_state.copyWith({.store = stillCurrent ? store : m_state.store,
                                    .error = std::nullopt,
                                    .errorMessage = std::nullopt}));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !guard)
        co_return;
    qCDebug(lcStores).noquote() << QString::fromUtf8("Error refreshing store: ") + describe(failure);
    emitState(m_state.copyWith({.status = ReraviriStoresStatus::loadError,
                                .error = validationOf(failure),
                                .errorMessage = failureMessage(failure, kRefreshFailed)}));
}

void ReraviriStoresBloc::onMethodWrite(const MethodWrite& write)
{
    if (!m_findingId.empty())
        m_methodWrites.push_back(write);
    const bool added = std::holds_alternative<ev::AddShippingMethod>(write);
    if (!m_state.shippingMethods && !added)
        return;
    auto methods = m_state.shippingMethods.value_or(std::vector<ShippingMethod>{});
    const std::string storeId = m_state.store ? m_state.store->id : std::string();
    if (applyMethodWrite(methods, write, storeId))
        emitState(m_state.copyWith({.shippingMethods = std::move(methods)}));
}

void ReraviriStoresBloc::onHandleRealtimeEvent(const QString& storeId, const RealtimeCrudEvent& event)
{
    switch (event.event) {
    case RealtimeCrudEvents::created:
        if (!event.data.isObject())
            throw JsonReadError("a created store must be a JSON object");
        handleCreate(modelFromJson<Store>(normalizedStoreJson(event.data)));
        break;
    case RealtimeCrudEvents::updated:
        if (!event.data.isObject())
            throw JsonReadError("a store update must be a JSON object");
        handleUpdate(storeId, modelFromJson<StoreUpdate>(event.data), updatedAtOf(event.data));
        break;
    case RealtimeCrudEvents::deleted:
        handleDelete(storeId);
        break;
    }
}

QCoro::Task<> ReraviriStoresBloc::onCreate(StoreCreate store)
{
    QPointer<ReraviriStoresBloc> guard(this);
    emitState(m_state.copyWith({.status = ReraviriStoresStatus::creating, .error = std::nullopt}));
    std::exception_ptr failure;
    try {
        co_await m_calls->createStore(std::move(store));
        if (guard)
            emitState(m_state.copyWith({.status = ReraviriStoresStatus::created}));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !guard)
        co_return;
    if (auto validation = validationOf(failure))
        emitState(m_state.copyWith({.status = ReraviriStoresStatus::createError, .error = std::move(*validation)}));
    else
        emitState(m_state.copyWith({.status = ReraviriStoresStatus::createError}));
}

QCoro::Task<> ReraviriStoresBloc::onUpdate(QString storeId, StoreUpdate update)
{
    QPointer<ReraviriStoresBloc> guard(this);
    emitState(m_state.copyWith({.status = ReraviriStoresStatus::updating, .error = std::nullopt}));
    std::exception_ptr failure;
    try {
        auto sending = StoreWriteQueue::ofHolder(this).send(storeId.toStdString(), std::move(update));
        co_await std::move(sending);
        if (guard)
            emitState(m_state.copyWith({.status = ReraviriStoresStatus::updated}));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !guard)
        co_return;
    if (auto validation = validationOf(failure))
        emitState(m_state.copyWith({.status = ReraviriStoresStatus::updateError, .error = std::move(*validation)}));
    else
        emitState(m_state.copyWith({.status = ReraviriStoresStatus::updateError}));
}

void ReraviriStoresBloc::handleCreate(const Store& store)
{
    if (!m_state.storeById(store.id))
        add(ev::Set{store});
}

void ReraviriStoresBloc::handleFind(const Store& store)
{
    if (m_state.storeById(store.id))
        add(ev::Set{store});
}

void ReraviriStoresBloc::handleUpdate(const QString& storeId, const StoreUpdate& update, std::optional<DateTime> stamp)
{
    const Store* entry = m_state.storeById(storeId.toStdString());
    if (!entry)
        return;
    if (stamp && *stamp < entry->updatedAt)
        return;  // a later write's answer is held: set over it, this would undo it
    Store next = overlayStoreUpdate(*entry, update);
    if (stamp)
        next.updatedAt = *stamp;
    add(ev::Set{std::move(next)});
}

void ReraviriStoresBloc::handleDelete(const QString& storeId)
{
    const std::string id = storeId.toStdString();
    if (m_state.store && m_state.store->id == id) {
        for (const auto& entry : m_state.stores) {
            if (entry.id != id) {
                add(ev::Set{entry});
                return;
            }
        }
        return;
    }
    if (m_state.store)
        add(ev::Set{*m_state.store});
}

void ReraviriStoresBloc::emitState(ReraviriStoresState state)
{
    // A summary belongs to the store it was loaded for: another current store
    // starts without one.
    const auto idOf = [](const ReraviriStoresState& s) { return s.store ? s.store->id : std::string(); };
    if (m_state.store && state.store && idOf(state) != idOf(m_state) && state.summary == m_state.summary)
        state.summary = std::nullopt;
    if (state == m_state)
        return;
    m_state = std::move(state);
    emit stateChanged(m_state);
}

}  // namespace selvo::ui
