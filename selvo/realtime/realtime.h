#pragma once

#include "selvo/realtime/subscription.h"

#include <QCoroTask>
#include <QMetaObject>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QObject;

namespace transmit {
class Transmit;
}

namespace selvo {

// The channel registry every screen goes through: one hub subscription per
// channel, shared by its owners. Each subscribe takes a hold on it; each
// unsubscribe drops one, and the last one deletes the subscription.
class Realtime final {
public:
    explicit Realtime(transmit::Transmit& hub);
    ~Realtime();
    Realtime(const Realtime&) = delete;
    Realtime& operator=(const Realtime&) = delete;

    // Prints the hub client's connection changes to the console.
    void init();

    // The channel's subscription with one more hold: a new one once its
    // registration attempt is over, or at once the one other owners hold.
    QCoro::Task<std::shared_ptr<Subscription>> subscribe(QString channel);
    // Drops one hold on the channel's subscription; the last one deletes and
    // forgets it.
    QCoro::Task<> unsubscribe(QString channel);
    // The holds on the channel's subscription (0 without one).
    [[nodiscard]] int holds(const QString& channel) const;

    [[nodiscard]] std::shared_ptr<Subscription> find(const QString& channel) const;
    [[nodiscard]] transmit::Transmit& hub() const { return *m_hub; }

private:
    void forget(const QString& channel, const std::shared_ptr<Subscription>& subscription);

    transmit::Transmit* m_hub;
    struct Entry {
        QString channel;
        std::shared_ptr<Subscription> subscription;
        int holds = 1;
        StreamSubscription marking;  // its CRUD payloads on the change notices
    };
    Entry* entryOf(const QString& channel);
    [[nodiscard]] const Entry* entryOf(const QString& channel) const;
    // One more hold on a live subscription of the channel, if there is one.
    std::shared_ptr<Subscription> takeHold(const QString& channel);
    // Drops one hold; the subscription when it was the last one.
    std::shared_ptr<Subscription> dropHold(const QString& channel);

    std::vector<Entry> m_registry;
    // Channels whose unsubscribe is on its way; `m_left` rings as each ends.
    std::vector<QString> m_leaving;
    transmit::Alarm m_left;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);  // seen by suspended calls
};

// Leaves `channel` through `sv.realtime` unless a newer subscription of it has
// taken `subscription`'s place; a failure is logged, not thrown. Nothing happens
// before the realtime client is set.
QCoro::Task<> leaveChannelUnlessReplaced(QString channel, std::shared_ptr<Subscription> subscription);

// Subscribes to `channel` through `sv.realtime` for an owner that may go away
// meanwhile. None when the client is not set or the subscribe failed (logged),
// or when `stillWanted()` no longer holds once it is made: the channel is then
// left again. The caller resumes at once, so a subscription it gets is wanted.
QCoro::Task<std::shared_ptr<Subscription>> subscribeWhileWanted(QString channel, std::function<bool()> stillWanted);

// Calls `callback` each time `hub` is connected again after it was lost
// (disconnected or reconnecting), not on a first connection: what was sent
// meanwhile never arrived, so the owner reloads. Runs on `owner`'s thread and
// ends when `owner` is destroyed. With a `channel`, it calls back once the hub
// holds that channel again on the new stream: a reload sent on "connected"
// would miss what changed between its answer and the registration.
// Disconnecting the returned connection ends both.
QMetaObject::Connection onHubBack(transmit::Transmit& hub, QObject* owner, std::function<void()> callback,
                                  const QString& channel = {});
// The same on `sv.realtime`'s hub; none before the realtime client is set.
QMetaObject::Connection onRealtimeHubBack(QObject* owner, std::function<void()> callback, const QString& channel);

}  // namespace selvo
