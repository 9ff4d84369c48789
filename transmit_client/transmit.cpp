#include "transmit_client/transmit.h"

#include "transmit_client/event_source_io.h"
#include "transmit_client/logging.h"

#include <nlohmann/json.hpp>

#include <QRandomGenerator>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace transmit {

Q_LOGGING_CATEGORY(realtimeLog, "selvo.realtime")

namespace {

// The old socket gets a moment to close before the next one opens.
constexpr Milliseconds kConnectPause{150};

template <typename F>
void guarded(F&& f)
{
    try {
        f();
    } catch (const std::exception& error) {
        qCWarning(realtimeLog).noquote() << "Realtime callback failed:" << error.what();
    } catch (...) {
        qCWarning(realtimeLog) << "Realtime callback failed";
    }
}

}  // namespace

QString toString(TransmitStatus status)
{
    switch (status) {
    case TransmitStatus::initializing: return QStringLiteral("initializing");
    case TransmitStatus::connecting: return QStringLiteral("connecting");
    case TransmitStatus::connected: return QStringLiteral("connected");
    case TransmitStatus::disconnected: return QStringLiteral("disconnected");
    case TransmitStatus::reconnecting: return QStringLiteral("reconnecting");
    }
    return {};
}

Transmit::Transmit(TransmitOptions options, QObject* parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_clock(m_options.clock ? m_options.clock : systemClock()),
      m_hooks(std::make_shared<Hook>())
{
    if (m_options.uidGenerator)
        m_uid = m_options.uidGenerator();
    if (m_options.httpClientFactory)
        m_httpClient = m_options.httpClientFactory(m_options.baseUrl, m_uid);

    if (auto handler = m_options.onReconnectAttempt)
        m_hooks->registerHandler(HookEvent::onReconnectAttempt,
                                 [handler](const HookArgument& a) { handler(std::get<int>(a)); });
    if (auto handler = m_options.onReconnectFailed)
        m_hooks->registerHandler(HookEvent::onReconnectFailed, [handler](const HookArgument&) { handler(); });
    if (auto handler = m_options.onSubscribeFailed)
        m_hooks->registerHandler(HookEvent::onSubscribeFailed,
                                 [handler](const HookArgument& a) { handler(std::get<HubResponse>(a)); });
    if (auto handler = m_options.onSubscription)
        m_hooks->registerHandler(HookEvent::onSubscription,
                                 [handler](const HookArgument& a) { handler(std::get<QString>(a)); });
    if (auto handler = m_options.onUnsubscription)
        m_hooks->registerHandler(HookEvent::onUnsubscription,
                                 [handler](const HookArgument& a) { handler(std::get<QString>(a)); });

    connectNow();
}

void Transmit::shutDown()
{
    m_gaveUp = true;
    m_status = TransmitStatus::disconnected;  // nothing registers on it any more
    ++m_generation;
    m_connectTimer.reset();
    m_reconnectTimer.reset();
    cleanupConnection();
    for (const QPointer<EventSourceIO>& reader : std::exchange(m_released, {}))
        delete reader.data();
}

Transmit::~Transmit()
{
    ++m_generation;
    cleanupConnection();
    // A subscription may forget itself here; work on a copy.
    const auto subscriptions = m_subscriptions;
    for (const auto& entry : subscriptions)
        entry.second->hubClosed();
}

QMetaObject::Connection Transmit::on(const QString& event, std::function<void()> callback)
{
    TransmitStatus wanted;
    if (event == u"connected")
        wanted = TransmitStatus::connected;
    else if (event == u"disconnected")
        wanted = TransmitStatus::disconnected;
    else if (event == u"reconnecting")
        wanted = TransmitStatus::reconnecting;
    else
        throw std::invalid_argument("Unknown event: " + event.toStdString());
    return connect(this, &Transmit::statusChanged, this, [wanted, callback = std::move(callback)](TransmitStatus status) {
        if (status == wanted)
            callback();
    });
}

std::shared_ptr<ChannelSubscription> Transmit::findSubscription(const QString& channel) const
{
    for (const auto& [name, subscription] : m_subscriptions)
        if (name == channel)
            return subscription;
    return nullptr;
}

void Transmit::storeSubscription(const QString& channel, std::shared_ptr<ChannelSubscription> subscription)
{
    for (auto& [name, stored] : m_subscriptions) {
        if (name == channel) {
            stored = std::move(subscription);
            return;
        }
    }
    m_subscriptions.emplace_back(channel, std::move(subscription));
}

void Transmit::removeSubscription(const QString& channel)
{
    std::erase_if(m_subscriptions, [&](const auto& entry) { return entry.first == channel; });
    registrationHeld(channel);
}

std::vector<std::shared_ptr<ChannelSubscription>> Transmit::subscriptions() const
{
    std::vector<std::shared_ptr<ChannelSubscription>> out;
    out.reserve(m_subscriptions.size());
    for (const auto& entry : m_subscriptions)
        out.push_back(entry.second);
    return out;
}

void Transmit::addMessageListener(MessageListener listener) { m_listeners.push_back(std::move(listener)); }

void Transmit::registrationRefused(const QString& channel)
{
    if (std::find(m_refused.begin(), m_refused.end(), channel) == m_refused.end())
        m_refused.push_back(channel);
    if (m_gaveUp || m_status != TransmitStatus::connected || m_refusalTimer)
        return;
    if (m_refusalRounds >= m_options.maxReconnectAttempts) {
        qCInfo(realtimeLog).noquote() << "Subscribe refused again; left until the next connection:" << channel;
        return;
    }
    ++m_refusalRounds;
    m_refusalTimer = m_clock->start(nextReconnectDelay(m_refusalRounds), [this] {
        m_refusalTimer.reset();  // clocks allow a timer to go in its own callback
        if (m_status == TransmitStatus::connected && !m_refused.empty())
            openFreshStream();
    });
}

void Transmit::registrationHeld(const QString& channel)
{
    std::erase(m_refused, channel);
    if (m_refused.empty()) {
        m_refusalRounds = 0;
        m_refusalTimer.reset();
    }
}

void Transmit::openFreshStream()
{
    qCInfo(realtimeLog).noquote() << "Subscribe refused: opening a new stream";
    cleanupConnection();
    changeStatus(TransmitStatus::disconnected);
    changeStatus(TransmitStatus::reconnecting);
    connectNow();
}

long long Transmit::reconnectJitterOf(const TransmitOptions& options, int attempt)
{
    const double growth = std::round(std::pow(options.reconnectBackoffMultiplier, attempt - 1));
    const auto low = static_cast<double>(options.initialReconnectDelay.count());
    const auto high = static_cast<double>(options.maxReconnectDelay.count());
    const double base = std::clamp(low * growth, low, std::max(low, high));
    return std::llround(base * options.reconnectJitter);
}

Milliseconds Transmit::reconnectDelay(const TransmitOptions& options, int attempt, long long draw)
{
    const double growth = std::round(std::pow(options.reconnectBackoffMultiplier, attempt - 1));
    const auto low = static_cast<double>(options.initialReconnectDelay.count());
    const auto high = static_cast<double>(options.maxReconnectDelay.count());
    const auto base = static_cast<long long>(std::clamp(low * growth, low, std::max(low, high)));
    const long long jitter = reconnectJitterOf(options, attempt);
    const long long delay = base + draw - jitter;
    return Milliseconds(std::clamp<long long>(delay, 0, options.maxReconnectDelay.count()));
}

Milliseconds Transmit::nextReconnectDelay(int attempt) const
{
    const long long jitter = reconnectJitterOf(m_options, attempt);
    const long long draw = jitter > 0 ? static_cast<long long>(QRandomGenerator::global()->bounded(
                               static_cast<quint64>(2 * jitter + 1)))
                                      : 0;
    return reconnectDelay(m_options, attempt, draw);
}

void Transmit::connectNow()
{
    m_reconnectPending = false;
    changeStatus(TransmitStatus::connecting);
    const int generation = ++m_generation;
    cleanupConnection();
    m_connectTimer = m_clock->start(kConnectPause, [this, generation] {
        if (generation == m_generation)
            openStream(generation);
    });
}

void Transmit::cleanupConnection()
{
    stopHeartbeat();
    m_refusalTimer.reset();  // the next stream registers every channel again anyway
    if (m_reader) {
        m_reader->disconnect(this);
        m_reader->close();
        m_reader->deleteLater();
        std::erase_if(m_released, [](const QPointer<EventSourceIO>& reader) { return !reader; });
        m_released.push_back(m_reader);
        m_reader = nullptr;
    }
}

void Transmit::openStream(int generation)
{
    QUrl url(m_options.baseUrl + QStringLiteral("/__transmit/events"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("uid"), m_uid);
    url.setQuery(query);

    auto* reader = new EventSourceIO(url, this);
    m_reader = reader;
    // Listening starts before anything else, so no event of the new stream is missed.
    connect(reader, &EventSourceIO::message, this, &Transmit::routeMessage);
    connect(reader, &EventSourceIO::opened, this, [this, generation] { onOpened(generation); });
    connect(reader, &EventSourceIO::failed, this,
            [](const QString& reason) { qCInfo(realtimeLog).noquote() << reason; });
    connect(reader, &EventSourceIO::errorOccurred, this, [this] {
        stopHeartbeat();
        onError();
    });
}

void Transmit::onOpened(int generation)
{
    if (generation != m_generation)
        return;
    ++m_streamNumber;
    changeStatus(TransmitStatus::connected);
    m_attempts = 0;
    m_reconnectPending = false;
    startHeartbeat();
    [[maybe_unused]] auto running = reRegisterSubscriptions(generation);
}

QCoro::Task<> Transmit::reRegisterSubscriptions(int generation)
{
    QPointer<Transmit> self(this);
    cleanupDeletedSubscriptions();
    std::vector<std::shared_ptr<ChannelSubscription>> due;
    for (const auto& entry : m_subscriptions)
        if (entry.second->wantsRegistration() && !entry.second->registrationInFlight())
            due.push_back(entry.second);
    for (const auto& subscription : due) {
        if (!self || generation != m_generation || m_status != TransmitStatus::connected)
            co_return;
        if (subscription->status() == SubscriptionStatus::deleted || findSubscription(subscription->channel()) != subscription)
            continue;
        try {
            co_await subscription->registerOnHub();
        } catch (...) {
            if (self && generation == m_generation) {
                stopHeartbeat();
                onError();
            }
            co_return;
        }
    }
}

void Transmit::cleanupDeletedSubscriptions()
{
    std::erase_if(m_subscriptions,
                  [](const auto& entry) { return entry.second->status() == SubscriptionStatus::deleted; });
}

void Transmit::onError()
{
    if (m_gaveUp || m_reconnectPending)
        return;
    m_reconnectPending = true;
    // A silent but open stream is closed now rather than at the next attempt.
    cleanupConnection();
    if (m_status != TransmitStatus::reconnecting)
        changeStatus(TransmitStatus::disconnected);
    changeStatus(TransmitStatus::reconnecting);

    if (m_attempts < m_options.maxReconnectAttempts) {
        ++m_attempts;
        guarded([&] { m_hooks->onReconnectAttempt(m_attempts); });
        const Milliseconds delay = nextReconnectDelay(m_attempts);
        m_reconnectTimer = m_clock->start(delay, [this] {
            if (m_status != TransmitStatus::reconnecting)
                return;
            m_reconnectPending = false;
            connectNow();
        });
        return;
    }
    m_reconnectPending = false;
    m_gaveUp = true;
    ++m_generation;
    cleanupConnection();
    m_reconnectTimer.reset();
    guarded([&] { m_hooks->onReconnectFailed(); });
    changeStatus(TransmitStatus::disconnected);
}

void Transmit::changeStatus(TransmitStatus status)
{
    const TransmitStatus old = m_status;
    m_status = status;
    if (status == TransmitStatus::reconnecting)
        m_lostSinceConnected = true;
    QPointer<Transmit> self(this);
    guarded([&] { emit statusChanged(status); });
    if (!self)
        return;
    if (status == TransmitStatus::disconnected && old != TransmitStatus::disconnected) {
        if (m_options.onDisconnected)
            guarded(m_options.onDisconnected);
    } else if (status == TransmitStatus::reconnecting && old != TransmitStatus::reconnecting) {
        if (m_options.onReconnecting)
            guarded(m_options.onReconnecting);
    } else if (status == TransmitStatus::connected && m_lostSinceConnected) {
        // Every attempt passes through `connecting`, so "reconnected" is told by
        // the loss that came before, not by the previous status.
        m_lostSinceConnected = false;
        if (m_options.onReconnected)
            guarded(m_options.onReconnected);
    }
}

void Transmit::startHeartbeat()
{
    m_lastEventAt = m_clock->now();
    resetHeartbeatTimer();
}

void Transmit::resetHeartbeatTimer()
{
    m_heartbeatTimer.reset();
    if (m_status == TransmitStatus::connected)
        m_heartbeatTimer = m_clock->start(m_options.heartbeatTimeout, [this] { onHeartbeat(); });
}

void Transmit::stopHeartbeat()
{
    m_heartbeatTimer.reset();
    m_lastEventAt.reset();
}

void Transmit::onHeartbeat()
{
    if (m_status != TransmitStatus::connected)
        return;
    if (m_lastEventAt && m_clock->now() - *m_lastEventAt < m_options.heartbeatTimeout) {
        m_heartbeatTimer = m_clock->start(m_options.heartbeatTimeout, [this] { onHeartbeat(); });
        return;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_options.heartbeatTimeout).count();
    qCInfo(realtimeLog).noquote() << QStringLiteral("Heartbeat timeout: No data received for %1s, reconnecting...").arg(seconds);
    stopHeartbeat();
    onError();
}

void Transmit::routeMessage(const MessageEvent& event)
{
    m_lastEventAt = m_clock->now();
    resetHeartbeatTimer();
    if (!event.data || event.data->isEmpty())
        return;

    const auto message = nlohmann::ordered_json::parse(event.data->toStdString(), nullptr, false);
    if (message.is_discarded() || !message.is_object())
        return;
    const auto channelIt = message.find("channel");
    if (channelIt == message.end() || channelIt->is_null() || !channelIt->is_string())
        return;
    const QString channel = QString::fromStdString(channelIt->get<std::string>());
    if (channel.startsWith(QStringLiteral("$$transmit/")))
        return;
    const auto payloadIt = message.find("payload");
    const nlohmann::ordered_json payload = payloadIt == message.end() ? nlohmann::ordered_json() : *payloadIt;

    QPointer<Transmit> self(this);
    const auto listeners = m_listeners;
    for (const auto& listener : listeners) {
        try {
            listener(channel, payload);
        } catch (...) {
        }
        if (!self)
            return;
    }
    const auto subscription = findSubscription(channel);
    if (!subscription)
        return;
    if (subscription->status() == SubscriptionStatus::deleted) {
        removeSubscription(channel);
        return;
    }
    try {
        subscription->runHandler(payload);
    } catch (...) {
        // A handler's failure ends the delivery of this message only.
    }
}

}  // namespace transmit
