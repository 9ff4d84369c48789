#pragma once

#include "transmit_client/channel_subscription.h"
#include "transmit_client/hook.h"
#include "transmit_client/message_event.h"
#include "transmit_client/transmit_options.h"
#include "transmit_client/transmit_status.h"

#include <nlohmann/json_fwd.hpp>

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace transmit {

class EventSourceIO;

// The realtime hub client: one event stream per process on
// GET <base>/__transmit/events?uid=<uid>, a heartbeat that treats silence as a
// lost connection, reconnection with capped back-off and jitter, routing of
// {channel, payload} messages to channel subscriptions and their registration
// again after every new connection.
class Transmit final : public QObject {
    Q_OBJECT
public:
    using MessageListener = std::function<void(const QString& channel, const nlohmann::ordered_json& payload)>;

    // Starts connecting at once; the status is `connecting` on return.
    explicit Transmit(TransmitOptions options, QObject* parent = nullptr);
    ~Transmit() override;

    [[nodiscard]] const QString& uid() const { return m_uid; }
    [[nodiscard]] TransmitStatus status() const { return m_status; }
    // True once the reconnect attempts ran out; nothing connects again.
    [[nodiscard]] bool hasGivenUp() const { return m_gaveUp; }
    [[nodiscard]] const TransmitOptions& options() const { return m_options; }
    // When the monitored connection last received an event (comments included).
    [[nodiscard]] std::optional<Milliseconds> lastEventAt() const { return m_lastEventAt; }
    [[nodiscard]] const std::shared_ptr<Clock>& clock() const { return m_clock; }
    [[nodiscard]] const std::shared_ptr<Hook>& hooks() const { return m_hooks; }
    [[nodiscard]] const std::shared_ptr<HubHttpClient>& httpClient() const { return m_httpClient; }

    // Calls `callback` every time the status is set to "connected",
    // "disconnected" or "reconnecting"; another name throws std::invalid_argument
    // "Unknown event: <name>".
    QMetaObject::Connection on(const QString& event, std::function<void()> callback);

    // The channel map, in insertion order.
    [[nodiscard]] std::shared_ptr<ChannelSubscription> findSubscription(const QString& channel) const;
    void storeSubscription(const QString& channel, std::shared_ptr<ChannelSubscription> subscription);
    void removeSubscription(const QString& channel);
    [[nodiscard]] std::vector<std::shared_ptr<ChannelSubscription>> subscriptions() const;

    // Listeners see every routed message, before the channel's subscription.
    void addMessageListener(MessageListener listener);

    // How many streams have opened so far: a registration holds on the stream
    // it was sent on only, as the hub keeps channels per stream.
    [[nodiscard]] int streamNumber() const { return m_streamNumber; }
    // A registration sent while connected was refused or failed. The hub
    // refuses a stream it no longer holds as ours (its end of an older stream
    // of our uid forgets ours), so a fresh stream is opened after the
    // reconnect back-off, and every channel is registered on it again; at most
    // maxReconnectAttempts times in a row, then it waits for the next connection.
    void registrationRefused(const QString& channel);
    // The channel's registration holds on the current stream, or it is no
    // longer wanted.
    void registrationHeld(const QString& channel);

    // Ends the stream for good and deletes its network now, telling no one
    // (what listens may be gone): as the application object goes, since the
    // network's thread would still run its event loop while it and the statics go.
    void shutDown();

    // The back-off of reconnect attempt `attempt` (from 1) for a random draw
    // `draw` in [0, 2 * jitter]; see reconnectJitterOf.
    [[nodiscard]] static Milliseconds reconnectDelay(const TransmitOptions& options, int attempt, long long draw);
    // The jitter (in ms) of attempt `attempt`.
    [[nodiscard]] static long long reconnectJitterOf(const TransmitOptions& options, int attempt);

signals:
    void statusChanged(transmit::TransmitStatus status);
    // The hub holds `channel` on the current stream: what it sends from now on arrives.
    void channelRegistered(const QString& channel);

private:
    void connectNow();
    void openStream(int generation);
    void onOpened(int generation);
    void onError();
    void cleanupConnection();
    void changeStatus(TransmitStatus status);
    void startHeartbeat();
    void resetHeartbeatTimer();
    void stopHeartbeat();
    void onHeartbeat();
    void routeMessage(const MessageEvent& event);
    void cleanupDeletedSubscriptions();
    void openFreshStream();
    QCoro::Task<> reRegisterSubscriptions(int generation);
    [[nodiscard]] Milliseconds nextReconnectDelay(int attempt) const;

    TransmitOptions m_options;
    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<Hook> m_hooks;
    QString m_uid;
    std::shared_ptr<HubHttpClient> m_httpClient;
    std::vector<std::pair<QString, std::shared_ptr<ChannelSubscription>>> m_subscriptions;
    std::vector<MessageListener> m_listeners;

    TransmitStatus m_status = TransmitStatus::initializing;
    bool m_lostSinceConnected = false;
    bool m_gaveUp = false;
    int m_attempts = 0;
    bool m_reconnectPending = false;
    int m_generation = 0;
    QPointer<EventSourceIO> m_reader;
    std::vector<QPointer<EventSourceIO>> m_released;  // readers whose deletion was left to the event loop
    std::unique_ptr<Timer> m_connectTimer;
    std::unique_ptr<Timer> m_reconnectTimer;
    std::unique_ptr<Timer> m_heartbeatTimer;
    std::optional<Milliseconds> m_lastEventAt;
    int m_streamNumber = 0;
    std::vector<QString> m_refused;  // channels whose registration did not hold
    int m_refusalRounds = 0;         // fresh streams opened for them in a row
    std::unique_ptr<Timer> m_refusalTimer;
};

}  // namespace transmit
