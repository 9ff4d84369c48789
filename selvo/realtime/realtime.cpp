#include "selvo/realtime/realtime.h"
#include "selvo/core/change_notices.h"
#include "selvo/selvo.h"

#include "transmit_client/transmit.h"

#include <QLoggingCategory>

#include <algorithm>
#include <utility>

namespace selvo {

Q_LOGGING_CATEGORY(lcRealtime, "selvo.sdk.realtime")

Realtime::Realtime(transmit::Transmit& hub) : m_hub(&hub) {}

Realtime::~Realtime()
{
    m_alive.reset();
    m_left.wake();  // the subscribes waiting for a channel to be left end
}

void Realtime::init()
{
    m_hub->on(QStringLiteral("connected"), [] { qCInfo(lcRealtime).noquote() << "Connected to realtime"; });
    m_hub->on(QStringLiteral("disconnected"), [] { qCInfo(lcRealtime).noquote() << "Disconnected from realtime"; });
    m_hub->on(QStringLiteral("reconnecting"), [] { qCInfo(lcRealtime).noquote() << "Reconnecting to realtime"; });
}

std::shared_ptr<Subscription> Realtime::find(const QString& channel) const
{
    const Entry* entry = entryOf(channel);
    return entry ? entry->subscription : nullptr;
}

const Realtime::Entry* Realtime::entryOf(const QString& channel) const
{
    const auto it = std::find_if(m_registry.begin(), m_registry.end(),
                                 [&](const Entry& entry) { return entry.channel == channel; });
    return it == m_registry.end() ? nullptr : &*it;
}

Realtime::Entry* Realtime::entryOf(const QString& channel)
{
    return const_cast<Entry*>(std::as_const(*this).entryOf(channel));
}

int Realtime::holds(const QString& channel) const
{
    const Entry* entry = entryOf(channel);
    return entry ? entry->holds : 0;
}

void Realtime::forget(const QString& channel, const std::shared_ptr<Subscription>& subscription)
{
    std::erase_if(m_registry,
                  [&](const Entry& entry) { return entry.channel == channel && entry.subscription == subscription; });
    if (m_hub->findSubscription(channel) == subscription)
        m_hub->removeSubscription(channel);
}

std::shared_ptr<Subscription> Realtime::takeHold(const QString& channel)
{
    Entry* entry = entryOf(channel);
    if (!entry)
        return nullptr;
    if (entry->holds > 0 && entry->subscription->status() != SubscriptionStatus::deleted) {
        ++entry->holds;
        return entry->subscription;
    }
    if (entry->holds == 0) {
        // Its last owner is leaving it: that deletion goes on without the registry.
        const std::shared_ptr<Subscription> leaving = entry->subscription;
        std::erase_if(m_registry, [&](const Entry& e) { return e.subscription == leaving; });
    } else {
        entry->holds = 1;  // a subscription the hub ended: the next unsubscribe replaces it
    }
    return nullptr;
}

QCoro::Task<std::shared_ptr<Subscription>> Realtime::subscribe(QString channel)
{
    const std::weak_ptr<bool> self = m_alive;
    // A channel being left is registered again once the hub has its
    // unsubscribe: sent beside it, the subscribe could arrive first and be
    // undone by it, or share the subscription that is going.
    while (std::find(m_leaving.begin(), m_leaving.end(), channel) != m_leaving.end()) {
        const std::shared_ptr<transmit::Clock> clock = m_hub->clock();
        co_await m_left.sleep(*clock, std::chrono::milliseconds(100));
        if (self.expired())
            co_return std::shared_ptr<Subscription>();
    }
    std::shared_ptr<Subscription> shared = takeHold(channel);
    if (shared)
        co_return shared;  // another owner holds the channel: share its subscription
    if (find(channel)) {
        co_await unsubscribe(channel);
        if (self.expired())
            co_return std::shared_ptr<Subscription>();
    }
    auto subscription = subscriptionFor(*m_hub, channel);
    StreamSubscription marking = subscription->listen([channel](const Json& payload) {
        if (const std::optional<ChangeNotice> notice = noticeOfRealtime(channel, payload))
            changeNotices().mark(*notice);
    });
    m_registry.push_back(Entry{channel, subscription, 1, std::move(marking)});
    co_await subscription->create();
    if (subscription->status() == SubscriptionStatus::created)
        qCInfo(lcRealtime).noquote() << "Subscription created: " + channel;
    else
        qCInfo(lcRealtime).noquote() << "Subscription failed: " + channel;
    co_return subscription;
}

std::shared_ptr<Subscription> Realtime::dropHold(const QString& channel)
{
    Entry* entry = entryOf(channel);
    if (!entry || entry->holds == 0)
        return nullptr;  // none, or already being left
    --entry->holds;
    return entry->holds == 0 ? entry->subscription : nullptr;  // the last hold leaves the channel
}

QCoro::Task<> Realtime::unsubscribe(QString channel)
{
    const std::shared_ptr<Subscription> subscription = dropHold(channel);
    if (!subscription)
        co_return;  // other owners still listen
    const std::weak_ptr<bool> self = m_alive;
    m_leaving.push_back(channel);
    co_await subscription->del();
    if (self.expired())
        co_return;
    forget(channel, subscription);
    m_leaving.erase(std::find(m_leaving.begin(), m_leaving.end(), channel));
    m_left.wake();
    qCInfo(lcRealtime).noquote() << "Subscription deleted: " + channel;
}

QCoro::Task<std::shared_ptr<Subscription>> subscribeWhileWanted(QString channel, std::function<bool()> stillWanted)
{
    if (!sv.realtime.isSet())
        co_return std::shared_ptr<Subscription>();
    std::shared_ptr<Subscription> subscription;
    try {
        auto subscribing = sv.realtime->subscribe(channel);
        subscription = co_await std::move(subscribing);
    } catch (const std::exception& error) {
        qCWarning(lcRealtime).noquote() << "Subscribing to " + channel + " failed:" << error.what();
        co_return std::shared_ptr<Subscription>();
    }
    if (!stillWanted()) {
        auto leaving = leaveChannelUnlessReplaced(channel, std::move(subscription));
        co_await std::move(leaving);
        co_return std::shared_ptr<Subscription>();
    }
    co_return subscription;
}

QCoro::Task<> leaveChannelUnlessReplaced(QString channel, std::shared_ptr<Subscription> subscription)
{
    if (!subscription || !sv.realtime.isSet() || sv.realtime->find(channel) != subscription)
        co_return;
    try {
        auto leaving = sv.realtime->unsubscribe(channel);
        co_await std::move(leaving);
    } catch (const std::exception& error) {
        qCWarning(lcRealtime).noquote() << "Leaving " + channel + " failed:" << error.what();
    }
}

QMetaObject::Connection onHubBack(transmit::Transmit& hub, QObject* owner, std::function<void()> callback,
                                  const QString& channel)
{
    struct Watch {
        bool lost = false;  // the hub went since it was last back
        bool back = false;  // connected again, the channel not held yet
        QMetaObject::Connection status;
        QMetaObject::Connection held;
    };
    auto watch = std::make_shared<Watch>();
    // Lost already when the hub is down as the owner starts listening.
    watch->lost = hub.status() == transmit::TransmitStatus::disconnected ||
                  hub.status() == transmit::TransmitStatus::reconnecting;
    // Both connections share the watch; each lets it go when it ends.
    const auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    watch->status = QObject::connect(&hub, &transmit::Transmit::statusChanged, owner,
                                     [watch, shared,
                                      byChannel = !channel.isEmpty()](transmit::TransmitStatus status) {
                                         if (status == transmit::TransmitStatus::disconnected ||
                                             status == transmit::TransmitStatus::reconnecting) {
                                             watch->lost = true;
                                             watch->back = false;
                                         } else if (status == transmit::TransmitStatus::connected && watch->lost) {
                                             watch->lost = false;
                                             watch->back = byChannel;
                                             if (!byChannel)
                                                 (*shared)();
                                         }
                                     });
    if (!channel.isEmpty()) {
        watch->held = QObject::connect(&hub, &transmit::Transmit::channelRegistered, owner,
                                       [watch, shared, channel](const QString& registered) {
                                           if (!watch->status) {  // the owner stopped listening
                                               QObject::disconnect(watch->held);
                                               return;
                                           }
                                           if (registered == channel && watch->back) {
                                               watch->back = false;
                                               (*shared)();
                                           }
                                       });
    }
    return watch->status;
}

QMetaObject::Connection onRealtimeHubBack(QObject* owner, std::function<void()> callback, const QString& channel)
{
    if (!sv.realtime.isSet())
        return {};
    return onHubBack(sv.realtime->hub(), owner, std::move(callback), channel);
}

}  // namespace selvo
