#include "selvo_deroruda/src/storefront/code_editor/monaco_bridge.h"

#include "selvo_deroruda/src/storefront/code_editor/completion.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_asset_server.h"
#include "selvo_deroruda/src/kit/core/clock.h"

#include <nlohmann/json.hpp>

#include <QColor>
#include <QLoggingCategory>
#include <QPointer>

namespace selvo::code_editor {

namespace {

Q_LOGGING_CATEGORY(lcBridge, "selvo.codeEditor.bridge")

MonacoPageFactory& factorySlot()
{
    static MonacoPageFactory factory;
    return factory;
}

// The text form of a JSON value: a string as it is, anything else as JSON.
QString textOf(const OrderedJson& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::string whatOf(const QString& error, const std::optional<QString>& method)
{
    if (method)
        return ("MonacoBridgeException[" + *method + "]: " + error).toStdString();
    return ("MonacoBridgeException: " + error).toStdString();
}

}  // namespace

MonacoBridgeException::MonacoBridgeException(QString error, std::optional<QString> method)
    : m_error(std::move(error)), m_method(std::move(method)), m_what(whatOf(m_error, m_method))
{
}

std::optional<QString> BridgeEvent::editorId() const
{
    if (!payload.contains("editorId"))
        return std::nullopt;
    const Json id = payload["editorId"];
    if (!id.isString())
        throw std::runtime_error("BridgeEvent " + type.toStdString() + ": editorId is not text");
    return QString::fromStdString(id->get<std::string>());
}

QString BridgeEvent::toString() const
{
    return QStringLiteral("BridgeEvent(") + type + QStringLiteral(", ") + QString::fromStdString(payload.dump()) +
           QLatin1Char(')');
}

void NativeMonacoBridge::setPageFactory(MonacoPageFactory factory) { factorySlot() = std::move(factory); }
bool NativeMonacoBridge::hasPageFactory() { return bool(factorySlot()); }

NativeMonacoBridge::NativeMonacoBridge(QObject* parent) : QObject(parent), m_ready(std::make_shared<Completion>()) {}

NativeMonacoBridge::~NativeMonacoBridge()
{
    disposeNow();
    // The page goes before the members its signals reach.
    m_page.reset();
}

bool NativeMonacoBridge::isReady() const { return m_ready->isDone() && !m_readyError; }

QCoro::Task<NativeMonacoBridge*> NativeMonacoBridge::create(QObject* parent, ui::Clock* clock)
{
    QPointer<NativeMonacoBridge> bridge(new NativeMonacoBridge(parent));
    bridge->m_clock = clock ? clock : ui::Clock::system();
    try {
        if (!factorySlot())
            throw std::runtime_error("no web view is available on this platform");
        try {
            bridge->m_page = factorySlot()();
        } catch (const std::exception& e) {
            throw std::runtime_error(std::string("the web view could not be created: ") + e.what());
        }
        if (!bridge->m_page)
            throw std::runtime_error("the web view could not be created");
        // An opaque dark grey behind the page; a platform without colours is fine.
        bridge->m_page->setBackgroundColor(QColor(0x1E, 0x1E, 0x1E));
        connect(bridge->m_page.get(), &MonacoPage::messagePosted, bridge.data(), &NativeMonacoBridge::onChannelMessage);
        connect(bridge->m_page.get(), &MonacoPage::failed, bridge.data(), &NativeMonacoBridge::onPageFailed);
        auto serverTask = MonacoAssetServer::instance();
        MonacoAssetServer* server = co_await std::move(serverTask);
        if (!bridge)
            throw std::runtime_error("bridge released while starting");
        bridge->m_page->load(QUrl(server->hostPageUrl()));
    } catch (...) {
        delete bridge.data();
        throw;
    }
    NativeMonacoBridge* self = bridge.data();
    self->m_clock->singleShot(kReadyTimeout, self, [self] {
        if (self->m_ready->isDone() || self->m_disposed)
            return;
        const QString error = QStringLiteral("the editor page did not become ready within %1 s")
                                  .arg(kReadyTimeout.count() / 1000);
        self->m_readyError = error;
        self->m_ready->fail(std::make_exception_ptr(MonacoBridgeException(error)));
        emit self->readyTimedOut(error);
    });
    co_return self;
}

QCoro::Task<> NativeMonacoBridge::whenReady()
{
    if (!m_ready->isDone())
        co_await m_ready->wait();
    else if (m_readyError)
        throw MonacoBridgeException(*m_readyError);
}

QCoro::Task<Json> NativeMonacoBridge::invoke(QString method, Json args, std::optional<std::chrono::milliseconds> timeout)
{
    if (m_disposed)
        throw MonacoBridgeException(QStringLiteral("bridge disposed"), method);
    QPointer<NativeMonacoBridge> guard(this);
    if (!m_ready->isDone()) {
        try {
            co_await m_ready->wait();
        } catch (const MonacoBridgeException& e) {
            throw MonacoBridgeException(e.error(), method);
        }
    } else if (m_readyError) {
        throw MonacoBridgeException(*m_readyError, method);
    }
    if (!guard || m_disposed)
        throw MonacoBridgeException(QStringLiteral("bridge disposed"), method);
    const QString callId = QStringLiteral("c-") + QString::number(m_nextCall++);
    auto pending = std::make_shared<Completion>();
    m_pending[callId] = pending;
    const Json call = Json::object({{"method", Json(method.toStdString())},
                                    {"args", args.isObject() ? args : Json::object()},
                                    {"callId", Json(callId.toStdString())}});
    const QString script = QStringLiteral("window.__vadDispatch(") + QString::fromStdString(call.dump()) + QLatin1Char(')');
    try {
        auto run = m_page->runJavaScript(script);
        co_await std::move(run);
    } catch (const std::exception& e) {
        if (guard)
            m_pending.erase(callId);
        throw MonacoBridgeException(QString::fromUtf8(e.what()), method);
    }
    if (guard && timeout && !pending->isDone()) {
        m_clock->singleShot(*timeout, this, [this, callId, method, seconds = timeout->count() / 1000.0] {
            const auto it = m_pending.find(callId);
            if (it == m_pending.end())
                return;
            const std::shared_ptr<Completion> late = it->second;
            m_pending.erase(it);
            late->fail(std::make_exception_ptr(
                MonacoBridgeException(QStringLiteral("no reply within %1 s").arg(seconds), method)));
        });
    }
    co_return co_await pending->wait();
}

void NativeMonacoBridge::onChannelMessage(const QString& text)
{
    if (m_disposed)
        return;
    Json message;
    try {
        message = Json::parse(text.toStdString());
    } catch (const std::exception&) {
        qCWarning(lcBridge).noquote() << "non-JSON channel message: " + text;
        return;
    }
    if (!message.isObject() || !message.contains("type") || message["type"].isNull())
        return;
    BridgeEvent event{.type = textOf(*message["type"])};
    if (const Json payload = message["payload"]; payload.isObject())
        event.payload = payload;
    if (event.type == QLatin1String("bridge.ready")) {
        if (!m_ready->isDone())
            m_ready->complete(Json());
    } else if (event.type == QLatin1String("_return")) {
        if (!event.payload.contains("callId"))
            return;
        const auto it = m_pending.find(textOf(*event.payload["callId"]));
        if (it == m_pending.end())
            return;
        const std::shared_ptr<Completion> call = it->second;
        m_pending.erase(it);
        if (event.payload.contains("error"))
            call->fail(std::make_exception_ptr(MonacoBridgeException(textOf(*event.payload["error"]))));
        else
            call->complete(event.payload["value"]);
        return;
    }
    m_events.publish(event);
}

void NativeMonacoBridge::onPageFailed(const QString& error)
{
    if (m_disposed || m_readyError)
        return;
    m_readyError = error;
    const auto failure = std::make_exception_ptr(MonacoBridgeException(error));
    m_ready->fail(failure);
    for (auto& [id, call] : std::exchange(m_pending, {}))
        call->fail(failure);
    emit pageFailed(error);
}

QCoro::Task<> NativeMonacoBridge::dispose()
{
    disposeNow();
    co_return;
}

void NativeMonacoBridge::disposeNow()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_events = Broadcast<BridgeEvent>();  // closed: its listeners hear nothing more
    const auto error = std::make_exception_ptr(std::logic_error("bridge disposed"));
    for (auto& [id, call] : std::exchange(m_pending, {}))
        call->fail(error);
    m_ready->fail(std::make_exception_ptr(MonacoBridgeException(QStringLiteral("bridge disposed"))));
}

}  // namespace selvo::code_editor
