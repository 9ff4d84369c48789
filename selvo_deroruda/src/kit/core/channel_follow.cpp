#include "selvo_deroruda/src/kit/core/channel_follow.h"

#include "selvo/core/json.h"
#include "selvo/core/stream.h"
#include "selvo/realtime/realtime.h"
#include "selvo/realtime/subscription.h"

#include <QObject>

#include <utility>

namespace selvo::ui {

struct ChannelFollow::Joined {
    QString channel;
    std::shared_ptr<Subscription> subscription;
    // Seen by the listener: a payload already being delivered when the follow
    // leaves does not reach the handler.
    std::shared_ptr<bool> live = std::make_shared<bool>(true);
    StreamSubscription listener;
    // The context of the hub-back watch: it ends with the follow.
    std::unique_ptr<QObject> backWatch;
};

ChannelFollow::ChannelFollow() = default;

ChannelFollow::~ChannelFollow() { leave(); }

QCoro::Task<bool> ChannelFollow::follow(QString channel, Handler handler)
{
    leave();
    const ScopedRequest request = m_joining.start();
    auto subscribing = subscribeWhileWanted(channel, [request] { return request.current(); });
    std::shared_ptr<Subscription> subscription = co_await std::move(subscribing);
    if (!subscription || !request.current())
        co_return false;  // an unwanted subscription was left again by the helper
    auto joined = std::make_unique<Joined>();
    joined->channel = channel;
    joined->subscription = subscription;
    joined->listener = subscription->listen(
        [live = std::weak_ptr<bool>(joined->live), handler = std::move(handler)](const Json& payload) {
            if (const auto alive = live.lock(); alive && *alive && handler)
                handler(payload);
        });
    if (m_whenBack) {
        joined->backWatch = std::make_unique<QObject>();
        onRealtimeHubBack(joined->backWatch.get(), m_whenBack, channel);
    }
    m_joined = std::move(joined);
    co_return true;
}

void ChannelFollow::leave()
{
    m_joining.cancel();
    if (!m_joined)
        return;
    const std::unique_ptr<Joined> joined = std::move(m_joined);
    *joined->live = false;
    joined->listener.cancel();
    auto leaving = leaveChannelUnlessReplaced(joined->channel, joined->subscription);
    (void)leaving;
}

QString ChannelFollow::channel() const { return m_joined ? m_joined->channel : QString(); }

std::shared_ptr<Subscription> ChannelFollow::subscription() const
{
    return m_joined ? m_joined->subscription : nullptr;
}

}  // namespace selvo::ui
