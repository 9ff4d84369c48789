#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QCoroTask>
#include <QString>

namespace transmit {

enum class SubscriptionStatus { pending, created, deleted };

// A channel subscription as the hub client sees it: it routes payloads to it
// and registers it again after each new connection.
class ChannelSubscription {
public:
    virtual ~ChannelSubscription() = default;

    [[nodiscard]] virtual const QString& channel() const = 0;
    [[nodiscard]] virtual SubscriptionStatus status() const = 0;
    // True when a new connection must register the channel: it was registered,
    // or its registration was refused or failed and nobody deleted it since.
    [[nodiscard]] virtual bool wantsRegistration() const = 0;
    // Registers the channel on the hub now, without waiting for a connection.
    virtual QCoro::Task<> registerOnHub() = 0;
    // A registration is on its way: it sees to the stream it lands on itself.
    [[nodiscard]] virtual bool registrationInFlight() const { return false; }
    // Delivers one routed payload; an exception of a handler propagates.
    virtual void runHandler(const nlohmann::ordered_json& payload) = 0;
    // The hub client is being destroyed: stop waiting for it.
    virtual void hubClosed() {}
};

}  // namespace transmit
