#pragma once

#include "transmit_client/clock.h"
#include "transmit_client/hub_http_client.h"

#include <QString>

#include <functional>
#include <memory>

namespace transmit {

struct TransmitOptions final {
    // Origin of the hub: prefix of "/__transmit/events", "/subscribe", "/unsubscribe".
    QString baseUrl;
    // Called once, in the constructor; the result is the client's uid.
    std::function<QString()> uidGenerator;
    // Called once, in the constructor, with the base URL and the uid.
    std::function<std::shared_ptr<HubHttpClient>(const QString& baseUrl, const QString& uid)> httpClientFactory;

    int maxReconnectAttempts = 20;
    Milliseconds initialReconnectDelay{1000};
    Milliseconds maxReconnectDelay{10000};
    double reconnectBackoffMultiplier = 2.0;
    double reconnectJitter = 0.1;
    Milliseconds heartbeatTimeout{30000};

    // Hook handlers.
    std::function<void(int attempt)> onReconnectAttempt;
    std::function<void()> onReconnectFailed;
    std::function<void(const HubResponse& response)> onSubscribeFailed;
    std::function<void(const QString& channel)> onSubscription;
    std::function<void(const QString& channel)> onUnsubscription;

    // Status callbacks.
    std::function<void()> onReconnecting;
    std::function<void()> onReconnected;
    std::function<void()> onDisconnected;

    // Timers and "now"; the system clock when empty.
    std::shared_ptr<Clock> clock;
};

}  // namespace transmit
