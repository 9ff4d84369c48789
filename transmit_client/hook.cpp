#include "transmit_client/hook.h"

#include <algorithm>

namespace transmit {

Hook::HandlerRef Hook::registerHandler(HookEvent event, Handler handler)
{
    auto ref = std::make_shared<const Handler>(std::move(handler));
    registerHandler(event, ref);
    return ref;
}

Hook& Hook::registerHandler(HookEvent event, const HandlerRef& handler)
{
    auto& handlers = m_handlers[event];
    if (std::find(handlers.begin(), handlers.end(), handler) == handlers.end())
        handlers.push_back(handler);
    return *this;
}

Hook& Hook::call(HookEvent event, const HookArgument& argument)
{
    const auto it = m_handlers.find(event);
    if (it == m_handlers.end())
        return *this;
    const auto handlers = it->second;  // a handler may register others
    for (const auto& handler : handlers)
        (*handler)(argument);
    return *this;
}

Hook& Hook::beforeSubscribe(const HubRequest& request) { return call(HookEvent::beforeSubscribe, request); }
Hook& Hook::beforeUnsubscribe(const HubRequest& request) { return call(HookEvent::beforeUnsubscribe, request); }
Hook& Hook::onSubscription(const QString& channel) { return call(HookEvent::onSubscription, channel); }
Hook& Hook::onUnsubscription(const QString& channel) { return call(HookEvent::onUnsubscription, channel); }
Hook& Hook::onSubscribeFailed(const HubResponse& response) { return call(HookEvent::onSubscribeFailed, response); }
Hook& Hook::onReconnectAttempt(int attempt) { return call(HookEvent::onReconnectAttempt, attempt); }
Hook& Hook::onReconnectFailed() { return call(HookEvent::onReconnectFailed, std::monostate{}); }

std::size_t Hook::handlerCount(HookEvent event) const
{
    const auto it = m_handlers.find(event);
    return it == m_handlers.end() ? 0 : it->second.size();
}

}  // namespace transmit
