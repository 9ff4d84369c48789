#include "selvo_deroruda/src/integrations/save/integration_save.h"

#include "selvo/core/http_types.h"
#include "selvo/core/validation_exception.h"
#include "selvo/selvo.h"
#include "selvo/stores/store_repository.h"
#include "selvo_deroruda/src/core/form_errors.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/route.h"
#include "selvo_deroruda/src/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/widgets/snack_bar.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace selvo::ui::integrations {

namespace {

Q_LOGGING_CATEGORY(lcIntegrationSave, "selvo.integrations")

// The server's "message" of an error answer, when its body has one.
QString serverMessage(const HttpException& error)
{
    const Json body = error.body();
    if (!body->is_object())
        return {};
    const auto it = body->find("message");
    if (it == body->end() || !it->is_string())
        return {};
    return QString::fromStdString(it->get<std::string>());
}

}  // namespace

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

StoreUpdate integrationsUpdate(const Store& base, const IntegrationsEdit& edit)
{
    StoreIntegrations record = base.integrations;
    if (edit)
        edit(record);
    StoreUpdate update;
    update.integrations = std::move(record);
    return update;
}

// --- the queue ---

bool IntegrationWriteQueue::Turn::await_ready()
{
    Lane& lane = queue->m_lanes[storeId];
    if (lane.busy)
        return false;
    lane.busy = true;
    return true;
}

void IntegrationWriteQueue::Turn::await_suspend(std::coroutine_handle<> waiter)
{
    handle = waiter;
    queue->m_lanes[storeId].waiting.push_back(this);
}

IntegrationWriteQueue::IntegrationWriteQueue(ReraviriStoresBloc* holder, QObject* parent)
    : QObject(parent), m_holder(holder)
{
    setObjectName(QStringLiteral("integrationWriteQueue"));
}

IntegrationWriteQueue::~IntegrationWriteQueue()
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

IntegrationWriteQueue& IntegrationWriteQueue::of(const QObject* context)
{
    ReraviriStoresBloc* holder = context ? ReraviriStoresBloc::of(context) : nullptr;
    if (!holder) {
        static QPointer<IntegrationWriteQueue> shared;
        if (!shared)
            shared = new IntegrationWriteQueue(nullptr, QCoreApplication::instance());
        return *shared;
    }
    if (auto* queue = holder->findChild<IntegrationWriteQueue*>(QString(), Qt::FindDirectChildrenOnly))
        return *queue;
    return *new IntegrationWriteQueue(holder, holder);
}

int IntegrationWriteQueue::pending(const std::string& storeId) const
{
    const auto it = m_pending.find(storeId);
    return it == m_pending.end() ? 0 : it->second;
}

void IntegrationWriteQueue::release(const std::string& storeId)
{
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

QCoro::Task<Store> IntegrationWriteQueue::write(Store opener, IntegrationsEdit edit)
{
    QPointer<IntegrationWriteQueue> guard(this);
    const std::string id = opener.id;
    ++m_pending[id];
    Turn turn{this, id};
    if (!co_await turn)
        throw RequestCancelled();
    // Built now, not when the caller opened: the holder's copy is the freshest.
    StoreUpdate update = integrationsUpdate(latestStore(m_holder, opener), edit);
    std::exception_ptr failure;
    std::optional<Store> stored;
    try {
        auto sending = sv.stores.update(std::move(update), QString::fromStdString(id));
        Store answer = co_await std::move(sending);
        stored = std::move(answer);
    } catch (...) {
        failure = std::current_exception();
    }
    if (guard) {
        if (--m_pending[id] == 0)
            m_pending.erase(id);
        release(id);
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return *stored;
}

// --- saving and disconnecting ---

QString saveFailureText(const std::exception_ptr& error, const QString& generic)
{
    return messagesOf(validationErrorFrom(error, generic)).join(QLatin1Char('\n'));
}

QString describeSaveFailure(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const SelvoValidationException& e) {
        return QStringLiteral("HTTP 422: ") + messagesOf(e).join(QStringLiteral("; "));
    } catch (const HttpException& e) {
        switch (e.kind()) {
        case HttpException::Kind::Timeout:
            return QStringLiteral("timed out");
        case HttpException::Kind::Transport:
            return QStringLiteral("no answer");  // the transport's text names the address
        case HttpException::Kind::BadResponse:
            break;
        }
        const QString message = serverMessage(e);
        const QString status = QStringLiteral("HTTP %1").arg(e.statusCode().value_or(0));
        return message.isEmpty() ? status : status + QStringLiteral(": ") + message;
    } catch (const RequestCancelled&) {
        return QStringLiteral("cancelled");
    } catch (...) {
    }
    return QStringLiteral("failed");
}

void reportSaveFailure(QWidget* context, const std::exception_ptr& error)
{
    qCWarning(lcIntegrationSave).noquote() << QStringLiteral("Integration save failed: ") + describeSaveFailure(error);
    if (!context)
        return;
    showErrorSnackBar(context, saveFailureText(error, RootScope::textsOf(context).somethingWentWrong));
}

QCoro::Task<Store> saveIntegration(QWidget* context, Store opener, IntegrationsEdit edit, SaveOptions options)
{
    QPointer<QWidget> shown(context);
    // The window reports a failure when the panel has gone meanwhile.
    QPointer<QWidget> window(context ? context->window() : nullptr);
    IntegrationWriteQueue& queue = IntegrationWriteQueue::of(context);
    std::exception_ptr failure;
    std::optional<Store> stored;
    try {
        auto writing = queue.write(std::move(opener), std::move(edit));
        Store answer = co_await std::move(writing);
        stored = std::move(answer);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        bool cancelled = false;
        try {
            std::rethrow_exception(failure);
        } catch (const RequestCancelled&) {
            cancelled = true;
        } catch (...) {
        }
        if (options.reportFailure && !cancelled)
            reportSaveFailure(shown ? shown.data() : window.data(), failure);
        std::rethrow_exception(failure);
    }
    if (options.publishAndClose && shown) {
        if (ReraviriStoresBloc* holder = ReraviriStoresBloc::of(shown))
            holder->add(reraviri_stores_event::Set{*stored});
        if (Route* route = Route::of(shown))
            route->dismiss();
    }
    co_return *stored;
}

QCoro::Task<> disconnectIntegration(QWidget* context, Store opener, IntegrationsEdit edit, DisconnectMode mode)
{
    if (mode == DisconnectMode::waited) {
        auto saving = saveIntegration(context, std::move(opener), std::move(edit));
        co_await std::move(saving);
        co_return;
    }
    // Started before the panel goes, so the failure still finds the window.
    auto saving = saveIntegration(context, std::move(opener), std::move(edit), {.publishAndClose = false});
    if (mode == DisconnectMode::panel && context) {
        if (Route* route = Route::of(context))
            route->dismiss();
    }
    co_await std::move(saving);
}

void startDetached(QCoro::Task<> task)
{
    [](QCoro::Task<> running) -> QCoro::Task<> {
        try {
            co_await std::move(running);
        } catch (...) {
            // Reported by the save path.
        }
    }(std::move(task));
}

}  // namespace selvo::ui::integrations
