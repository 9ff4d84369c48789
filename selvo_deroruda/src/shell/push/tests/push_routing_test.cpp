#include "selvo_deroruda/src/kit/core/clock_delay.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/platform/push_messaging.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shell/push/push_routing.h"
#include "selvo_deroruda/src/kit/tests/recording_navigation.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

namespace selvo::ui {
namespace {

const QString kHost = QStringLiteral("app.selvo.dz");

using RecordingPushNavigation = testing::RecordingNavigation;

PushMessage messageWith(std::initializer_list<std::pair<const char*, const char*>> data)
{
    PushMessage message{QStringLiteral("m1"), {}};
    for (const auto& [key, value] : data)
        message.data.insert(QString::fromUtf8(key), QString::fromUtf8(value));
    return message;
}

class PushRoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        push = new DesktopPushMessaging;
        scope.addHolder<PushMessaging>(push);
        navigation = new RecordingPushNavigation;
        scope.addHolder<Navigation>(navigation);
        launcher = new RecordingUrlLauncher;
        scope.addHolder<UrlLauncher>(launcher);
    }

    RootScope scope;
    DesktopPushMessaging* push = nullptr;
    RecordingPushNavigation* navigation = nullptr;
    RecordingUrlLauncher* launcher = nullptr;
};

TEST_F(PushRoutingTest, OpenedMessagesNavigateOrOpenOutsideAndForegroundOnesDoNothing)
{
    const struct {
        PushMessage message;
        const char* navigatedTo;  // empty: none
        const char* opened;       // empty: none
    } cases[] = {
        {messageWith({{"type", "url"}, {"data", "https://app.selvo.dz/store-invites/s4/i9?token=t2&utm=x"}}),
         "/join?storeId=s4&inviteId=i9&token=t2", ""},
        {messageWith({{"type", "url"}, {"data", "https://app.selvo.dz/stores/s1/invites/i2?utm=y"}}), "/join?storeId=s1&inviteId=i2", ""},
        {messageWith({{"action", "mailto:a@b.dz"}}), "", "mailto:a@b.dz"},
        {messageWith({{"action", " tel:+213555 "}}), "", "tel:+213555"},
        {messageWith({{"action", "/stores"}}), "/stores", ""},
        {messageWith({{"action", "https://app.selvo.dz/stores/s4/orders?status=review"}}), "/stores/s4/orders?status=review", ""},
        {messageWith({{"action", "https://example.com/promo"}}), "", "https://example.com/promo"},
        {messageWith({{"type", "url"}, {"data", "file:///tmp/x"}}), "", ""},
        {messageWith({{"action", "file:///etc/hosts"}}), "", ""},
        {messageWith({{"action", "javascript:alert(1)"}}), "", ""},
        {messageWith({{"type", "other"}}), "", ""},
    };
    FirebaseNotifications notifications(&scope, kHost);
    selvo::testing::runTask(notifications.init());
    for (const auto& c : cases) {
        navigation->visited.clear();
        launcher->launched.clear();
        push->deliverForeground(c.message);
        EXPECT_TRUE(navigation->visited.empty() && launcher->launched.empty()) << c.message.data.values().join(' ').toStdString();
        push->deliverOpened(c.message);
        const std::vector<QString> visited = *c.navigatedTo ? std::vector<QString>{QString::fromUtf8(c.navigatedTo)} : std::vector<QString>{};
        const std::vector<QUrl> opened = *c.opened ? std::vector<QUrl>{QUrl(QString::fromUtf8(c.opened))} : std::vector<QUrl>{};
        EXPECT_EQ(navigation->visited, visited) << c.message.data.values().join(' ').toStdString();
        EXPECT_EQ(launcher->launched, opened) << c.message.data.values().join(' ').toStdString();
    }
}

TEST_F(PushRoutingTest, LaunchingMessageIsRoutedOnceTheRouterIsThere)
{
    push->setInitialMessage(messageWith({{"action", "/stores/s2/orders"}}));
    FirebaseNotifications notifications(&scope, kHost);
    selvo::testing::runTask(notifications.init());
    EXPECT_EQ(navigation->visited, std::vector<QString>{QStringLiteral("/stores/s2/orders")});
    notifications.routePending();
    EXPECT_EQ(navigation->visited.size(), 1u);
}

// A push service whose start answers once `clock` has moved a second on.
class LateStartPushMessaging final : public PushMessaging {
public:
    explicit LateStartPushMessaging(Clock* clock) : m_clock(clock) {}
    QCoro::Task<std::optional<QString>> getToken() override { co_return std::nullopt; }
    QCoro::Task<> deleteToken() override { co_return; }
    QCoro::Task<> initialize() override
    {
        ClockDelay answer{m_clock, milliseconds(1000)};
        co_await answer;
    }

private:
    Clock* m_clock;
};

TEST(PushStartTest, ScopeGoneWhileThePushServiceStartsGivesNoNotifications)
{
    ManualClock clock;
    auto* scope = new RootScope;
    scope->addHolder<PushMessaging>(new LateStartPushMessaging(&clock));
    auto starting = initFirebaseServices(scope, kHost);
    delete scope;  // the window closed while the service started
    clock.advance(milliseconds(1000));
    EXPECT_EQ(selvo::testing::runTask(std::move(starting)), nullptr);
}

}  // namespace
}  // namespace selvo::ui
