#pragma once

#include "selvo/core/json.h"
#include "selvo/core/stream.h"

#include "transmit_client/channel_subscription.h"
#include "transmit_client/clock.h"
#include "transmit_client/hook.h"
#include "transmit_client/transmit_status.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace transmit {
class Transmit;
}

namespace selvo {

using transmit::SubscriptionStatus;

struct SubscriptionOptions final {
    QString channel;
    std::shared_ptr<transmit::HubHttpClient> httpClient;
    std::function<transmit::TransmitStatus()> statusGetter;
    std::shared_ptr<transmit::Hook> hooks;
    // Called after a successful unsubscribe; forgets the channel in the hub client.
    std::function<void(const QString& channel)> onDelete;
    // False once the hub client gave up (or is gone): waiting for it would never end.
    std::function<bool()> canConnect;
    std::shared_ptr<transmit::Clock> clock;
    // The hub client's stream number (a registration holds on its stream only)
    // and what it is told of each registration sent while connected.
    std::function<int()> streamGetter;
    std::function<void(const QString& channel)> onRefused;
    std::function<void(const QString& channel)> onHeld;
    // A registration that holds on the stream still open (not one a newer stream replaced).
    std::function<void(const QString& channel)> onRegistered;
};

// One channel of the realtime hub for this client: registers itself with
// POST /__transmit/subscribe, hands routed payloads to its handlers and its
// stream, and leaves with POST /__transmit/unsubscribe.
class Subscription final : public transmit::ChannelSubscription, public std::enable_shared_from_this<Subscription> {
public:
    using Handler = std::function<void(const Json& payload)>;

    explicit Subscription(SubscriptionOptions options);

    [[nodiscard]] const QString& channel() const override { return m_options.channel; }
    [[nodiscard]] SubscriptionStatus status() const override { return m_status; }
    [[nodiscard]] bool wantsRegistration() const override;

    // Registers the channel unless it is registered already; waits for a connected hub.
    QCoro::Task<> create();
    // Registers again even when registered.
    QCoro::Task<> forceCreate();
    // Unregisters a registered channel; a pending one only stops wanting registration.
    QCoro::Task<> del();

    // Adds a handler; the returned function removes exactly that handler.
    [[nodiscard]] std::function<void()> onMessage(Handler handler);
    // The payload stream: `onPayload` for every payload, `onEnd` once it is deleted.
    [[nodiscard]] StreamSubscription listen(std::function<void(const Json&)> onPayload, std::function<void()> onEnd = {});
    [[nodiscard]] bool isStreamClosed() const { return m_streamClosed; }

    // Delivers one payload to the stream, then to the handlers in order; a
    // handler's exception stops the later handlers and propagates.
    void runHandler(const Json& payload);
    void runHandler(const nlohmann::ordered_json& payload) override;
    QCoro::Task<> registerOnHub() override;
    [[nodiscard]] bool registrationInFlight() const override { return m_inFlight; }
    void hubClosed() override;

private:
    // Sends {"channel": …} to the hub's PATH after the hook BEFORE; nothing when it could not be sent.
    QCoro::Task<std::optional<transmit::HubResponse>> sendChannel(
        const QString& path, transmit::Hook& (transmit::Hook::*before)(const transmit::HubRequest&));

    struct Entry {
        int id;
        Handler handler;
    };

    SubscriptionOptions m_options;
    SubscriptionStatus m_status = SubscriptionStatus::pending;
    bool m_unregistered = false;  // the last registration was refused or failed
    bool m_withdrawn = false;     // deleted while pending
    bool m_hubClosed = false;
    bool m_inFlight = false;
    transmit::Alarm m_connectWait;  // between two looks at the hub's status
    std::shared_ptr<std::vector<Entry>> m_handlers = std::make_shared<std::vector<Entry>>();
    int m_nextHandlerId = 1;
    Broadcast<Json> m_payloads;
    Broadcast<bool> m_end;
    bool m_streamClosed = false;
};

// The channel's subscription in the hub client's map: the stored one unless it
// is deleted, else a new one stored under the channel. Sends nothing.
[[nodiscard]] std::shared_ptr<Subscription> subscriptionFor(transmit::Transmit& hub, const QString& channel);

}  // namespace selvo
