#include "selvo_deroruda/src/kit/core/platform/push_messaging.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"

namespace selvo::ui {

QCoro::Task<> PushMessaging::setForegroundPresentationOptions(bool, bool, bool) { co_return; }
QCoro::Task<> PushMessaging::initialize() { co_return; }
QCoro::Task<> PushMessaging::requestPermission() { co_return; }
QCoro::Task<std::optional<PushMessage>> PushMessaging::takeInitialMessage() { co_return std::nullopt; }

PushMessaging* PushMessaging::of(const QObject* object)
{
    auto* scope = RootScope::of(object);
    return scope ? scope->holder<PushMessaging>() : nullptr;
}

QCoro::Task<std::optional<QString>> DesktopPushMessaging::getToken() { co_return std::nullopt; }

QCoro::Task<> DesktopPushMessaging::deleteToken() { co_return; }

}  // namespace selvo::ui

namespace selvo::ui {

QCoro::Task<std::optional<PushMessage>> DesktopPushMessaging::takeInitialMessage()
{
    std::optional<PushMessage> message = std::exchange(m_initial, std::nullopt);
    co_return message;
}

}  // namespace selvo::ui
