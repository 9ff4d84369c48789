#pragma once

#include "transmit_client/hub_http_client.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace transmit {

enum class HookEvent {
    beforeSubscribe,     // the subscribe request
    beforeUnsubscribe,   // the unsubscribe request
    onSubscription,      // the channel
    onUnsubscription,    // the channel
    onSubscribeFailed,   // the response
    onReconnectAttempt,  // the attempt number, from 1
    onReconnectFailed,   // nothing
};

using HookArgument = std::variant<std::monostate, int, QString, HubRequest, HubResponse>;

// Handlers per hook point, each set kept in registration order; a handler
// registered twice runs once. An exception of a handler reaches the caller.
class Hook final {
public:
    using Handler = std::function<void(const HookArgument&)>;
    using HandlerRef = std::shared_ptr<const Handler>;

    // Registers a new handler and returns it, so that it can be registered again.
    HandlerRef registerHandler(HookEvent event, Handler handler);
    Hook& registerHandler(HookEvent event, const HandlerRef& handler);

    Hook& beforeSubscribe(const HubRequest& request);
    Hook& beforeUnsubscribe(const HubRequest& request);
    Hook& onSubscription(const QString& channel);
    Hook& onUnsubscription(const QString& channel);
    Hook& onSubscribeFailed(const HubResponse& response);
    Hook& onReconnectAttempt(int attempt);
    Hook& onReconnectFailed();

    [[nodiscard]] std::size_t handlerCount(HookEvent event) const;

private:
    Hook& call(HookEvent event, const HookArgument& argument);

    std::map<HookEvent, std::vector<HandlerRef>> m_handlers;
};

}  // namespace transmit
