#pragma once

#include "selvo_deroruda/src/kit/core/request_scope.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace selvo {
class Json;
class Subscription;
}  // namespace selvo

namespace selvo::ui {

// A realtime channel followed for as long as this lives, a member of its
// owner (declared after what its handler uses, so it goes first). `follow()`
// joins the channel through the SDK's realtime client and hands its payloads to the
// handler; `leave()`, the next `follow()` or the destructor leave it, once.
// The hub registers the channel again itself after a reconnect; events sent
// while it was away are not replayed (`onHubBack` is for owners that reload).
class ChannelFollow final {
public:
    using Handler = std::function<void(const Json& payload)>;

    ChannelFollow();
    ~ChannelFollow();
    ChannelFollow(const ChannelFollow&) = delete;
    ChannelFollow& operator=(const ChannelFollow&) = delete;

    // Leaves the channel followed before and joins `channel`. True once joined;
    // false without a realtime client, when the subscribe failed (logged), or
    // when this follow was left, replaced or destroyed meanwhile (the channel
    // is then left again). The caller resumes at once: on true the follow lives.
    QCoro::Task<bool> follow(QString channel, Handler handler);
    // Called, from the next follow() on, each time the hub holds the channel
    // again after it was lost: what was sent meanwhile never arrives, so the
    // owner reads again. Not on the first join.
    void setWhenBack(std::function<void()> reread) { m_whenBack = std::move(reread); }
    // Stops the handler at once and leaves the channel (unless another owner
    // holds it); a join on its way is dropped. Nothing to leave: nothing happens.
    void leave();

    [[nodiscard]] bool isFollowing() const { return m_joined != nullptr; }
    // The channel followed; empty when none.
    [[nodiscard]] QString channel() const;
    [[nodiscard]] std::shared_ptr<Subscription> subscription() const;

private:
    struct Joined;
    RequestScope m_joining;
    std::function<void()> m_whenBack;
    std::unique_ptr<Joined> m_joined;
};

}  // namespace selvo::ui
