#include "transmit_client/hook.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace transmit {
namespace {

TEST(Hook, CallsHandlersInRegistrationOrderOnceEach)
{
    Hook hook;
    std::string calls;
    auto first = hook.registerHandler(HookEvent::onSubscription,
                                      [&](const HookArgument& a) { calls += "1:" + std::get<QString>(a).toStdString() + " "; });
    hook.registerHandler(HookEvent::onSubscription,
                         [&](const HookArgument& a) { calls += "2:" + std::get<QString>(a).toStdString() + " "; });
    hook.registerHandler(HookEvent::onSubscription, first);  // already there
    hook.registerHandler(HookEvent::onReconnectAttempt,
                         [&](const HookArgument& a) { calls += "attempt" + std::to_string(std::get<int>(a)) + " "; });

    hook.onSubscription("c").onReconnectAttempt(3).onReconnectFailed().beforeSubscribe(HubRequest{});
    EXPECT_EQ(calls, "1:c 2:c attempt3 ");
    EXPECT_EQ(hook.handlerCount(HookEvent::onSubscription), 2u);
}

TEST(Hook, HandlerExceptionReachesTheCaller)
{
    Hook hook;
    bool later = false;
    hook.registerHandler(HookEvent::onReconnectFailed, [](const HookArgument&) { throw std::runtime_error("boom"); });
    hook.registerHandler(HookEvent::onReconnectFailed, [&](const HookArgument&) { later = true; });
    EXPECT_THROW(hook.onReconnectFailed(), std::runtime_error);
    EXPECT_FALSE(later);
}

}  // namespace
}  // namespace transmit
