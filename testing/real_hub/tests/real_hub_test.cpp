#include "testing/real_hub/tests/hub_peer.h"

#include "selvo/core/http_client.h"
#include "selvo/realtime/realtime.h"
#include "selvo/realtime/realtime_setup.h"
#include "selvo/realtime/subscription.h"

#include "testing/run_task.h"
#include "transmit_client/manual_clock.h"
#include "transmit_client/transmit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <cstdio>
#include <map>

using namespace std::chrono_literals;

namespace selvo {
namespace {

using testing::HubPeer;
using testing::waitUntil;
using transmit::TransmitStatus;

const QString kOrders = QStringLiteral("stores/s1/orders");
const QString kStore = QStringLiteral("stores/s1");

std::unique_ptr<HubPeer> peerNamed(const std::string& name)
{
    return name == "real" ? testing::realPeer() : testing::standInPeer();
}

// The project's hub client and registry against one hub: what reached it,
// per stream and channel.
class HubPeerTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        peer = peerNamed(GetParam());
        if (const QString why = peer->unavailable(); !why.isEmpty())
            GTEST_SKIP() << "Real hub not run: " << why.toStdString();
        ASSERT_TRUE(peer->start()) << "the hub did not come up";
    }
    void TearDown() override
    {
        realtime.reset();
        hub.reset();
        if (peer)
            peer->stop();
        testing::deliverPosted();
    }

    void startClient(std::shared_ptr<transmit::Clock> clock = {})
    {
        client = std::make_unique<HttpClient>(peer->origin() + QStringLiteral("/api/v1"));
        auto options = realtimeOptions(peer->origin() + QStringLiteral("/api/v1"), clientId, *client);
        options.clock = std::move(clock);
        hub = std::make_unique<transmit::Transmit>(std::move(options));
        realtime = std::make_unique<Realtime>(*hub);
        realtime->init();
        hub->hooks()->registerHandler(transmit::HookEvent::beforeSubscribe, [this](const transmit::HookArgument& a) {
            const auto body = nlohmann::ordered_json::parse(std::get<transmit::HubRequest>(a).body.toStdString());
            ++sent[{hub->streamNumber(), QString::fromStdString(body.at("channel").get<std::string>())}];
        });
        hub->hooks()->registerHandler(transmit::HookEvent::onSubscription, [this](const transmit::HookArgument& a) {
            heldOn[std::get<QString>(a)] = hub->streamNumber();
        });
        hub->addMessageListener([this](const QString& channel, const nlohmann::ordered_json& payload) {
            routed.emplace_back(channel, payload);
        });
        onHubBack(*hub, &owner, [this] { ++hubBacks; });
        // An owner that reloads the orders: called back once the channel is held again.
        onHubBack(*hub, &owner, [this] { ordersBacks.push_back(live(kOrders)); }, kOrders);
    }

    [[nodiscard]] bool connected() const { return hub->status() == TransmitStatus::connected; }
    // Connected, and the channel's registration holds on the current stream.
    [[nodiscard]] bool live(const QString& channel) const
    {
        const auto it = heldOn.find(channel);
        return connected() && it != heldOn.end() && it->second == hub->streamNumber();
    }
    [[nodiscard]] std::vector<nlohmann::ordered_json> routedOn(const QString& channel) const
    {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& [name, payload] : routed)
            if (name == channel)
                out.push_back(payload);
        return out;
    }
    // Subscribes sent for the channel on each stream, by stream number.
    [[nodiscard]] std::map<int, int> sentPerStream(const QString& channel) const
    {
        std::map<int, int> out;
        for (const auto& [key, count] : sent)
            if (key.second == channel)
                out[key.first] += count;
        return out;
    }
    bool broadcast(const QString& channel, int n)
    {
        return peer->broadcast(channel.toStdString(), {{"event", "updated"}, {"data", {{"id", "o" + std::to_string(n)}}}});
    }

    std::unique_ptr<HubPeer> peer;
    const QString clientId = generateRealtimeClientId();
    std::unique_ptr<HttpClient> client;
    std::unique_ptr<transmit::Transmit> hub;
    std::unique_ptr<Realtime> realtime;
    QObject owner;
    std::map<std::pair<int, QString>, int> sent;
    std::map<QString, int> heldOn;
    std::vector<std::pair<QString, nlohmann::ordered_json>> routed;
    int hubBacks = 0;
    std::vector<bool> ordersBacks;  // whether the channel was held at each call
};

TEST_P(HubPeerTest, ConnectsSubscribesReceivesAndLeaves)
{
    startClient();
    ASSERT_TRUE(waitUntil([&] { return connected(); }, 10000));
    const auto orders = testing::runTask(realtime->subscribe(kOrders));
    const auto store = testing::runTask(realtime->subscribe(kStore));
    ASSERT_EQ(orders->status(), SubscriptionStatus::created);
    ASSERT_EQ(store->status(), SubscriptionStatus::created);
    std::vector<Json> handled;
    auto removeHandler = orders->onMessage([&](const Json& payload) { handled.push_back(payload); });

    ASSERT_TRUE(broadcast(kOrders, 1));
    ASSERT_TRUE(waitUntil([&] { return handled.size() == 1; }, 5000));
    EXPECT_EQ(handled[0], Json(nlohmann::ordered_json{{"event", "updated"}, {"data", {{"id", "o1"}}}}));

    testing::runTask(realtime->unsubscribe(kOrders));
    EXPECT_EQ(orders->status(), SubscriptionStatus::deleted);
    // One stream keeps its order: once the later frame is in, the earlier one would be too.
    ASSERT_TRUE(broadcast(kOrders, 2));
    ASSERT_TRUE(broadcast(kStore, 3));
    ASSERT_TRUE(waitUntil([&] { return routedOn(kStore).size() == 1; }, 5000));
    EXPECT_EQ(routedOn(kOrders).size(), 1u) << "the hub still sends a channel it was told to leave";
    EXPECT_EQ(hub->streamNumber(), 1);
    removeHandler();
}

TEST_P(HubPeerTest, RestartedHubIsReconnectedAndTheChannelSubscribedOnTheNewStream)
{
    startClient();
    ASSERT_TRUE(waitUntil([&] { return connected(); }, 10000));
    const auto orders = testing::runTask(realtime->subscribe(kOrders));
    ASSERT_TRUE(live(kOrders));

    peer->stop();
    ASSERT_TRUE(waitUntil([&] { return !connected(); }, 10000));
    QElapsedTimer sinceStart;
    sinceStart.start();
    ASSERT_TRUE(peer->start());
    ASSERT_TRUE(waitUntil([&] { return live(kOrders); }, 30000));
    ASSERT_TRUE(broadcast(kOrders, 1));
    ASSERT_TRUE(waitUntil([&] { return routedOn(kOrders).size() == 1; }, 5000));
    std::printf("[ figure   ] %s: live again %lld ms after the hub's start\n", GetParam().c_str(),
                static_cast<long long>(sinceStart.elapsed()));

    EXPECT_EQ(hubBacks, 1);
    ASSERT_TRUE(waitUntil([&] { return !ordersBacks.empty(); }, 5000));
    EXPECT_EQ(ordersBacks, std::vector<bool>{true}) << "a reload asked before the hub held the channel again";
    const auto perStream = sentPerStream(kOrders);
    EXPECT_EQ(perStream.at(hub->streamNumber()), 1) << "subscribed more than once on the new stream";
    EXPECT_EQ(orders->status(), SubscriptionStatus::created);
}

// A second stream of our uid that ends after ours opened (a stale one, seen
// gone late): the hub forgets our uid, refuses our next subscribe, and only a
// fresh stream takes subscribes again.
TEST_P(HubPeerTest, TwoStreamsForOneUidEndInAFreshStreamWithEveryChannel)
{
    startClient();
    ASSERT_TRUE(waitUntil([&] { return connected(); }, 10000));
    testing::runTask(realtime->subscribe(kOrders));
    ASSERT_TRUE(live(kOrders));

    QNetworkAccessManager network;
    QPointer<QNetworkReply> other =
        network.get(QNetworkRequest(QUrl(peer->origin() + QStringLiteral("/__transmit/events?uid=") + clientId)));
    QByteArray otherBytes;
    ASSERT_TRUE(waitUntil([&] { return other && (otherBytes += other->readAll()).startsWith(":ok"); }, 5000));
    other->abort();
    const QByteArray probe = QStringLiteral(R"({"uid":"%1","channel":"probe"})").arg(clientId).toUtf8();
    ASSERT_TRUE(waitUntil([&] { return testing::rawPost(peer->origin() + "/__transmit/subscribe", probe).status == 400; },
                          5000));

    std::vector<int> refusals;
    hub->hooks()->registerHandler(transmit::HookEvent::onSubscribeFailed, [&](const transmit::HookArgument& a) {
        refusals.push_back(std::get<transmit::HubResponse>(a).statusCode);
    });
    const auto store = testing::runTask(realtime->subscribe(kStore));
    EXPECT_EQ(store->status(), SubscriptionStatus::pending);
    EXPECT_EQ(refusals, std::vector<int>{400});

    ASSERT_TRUE(waitUntil([&] { return live(kOrders) && live(kStore); }, 20000));
    EXPECT_EQ(hub->streamNumber(), 2);
    EXPECT_EQ(hubBacks, 1);
    EXPECT_EQ(sentPerStream(kOrders), (std::map<int, int>{{1, 1}, {2, 1}}));
    EXPECT_EQ(sentPerStream(kStore), (std::map<int, int>{{1, 1}, {2, 1}}));
    ASSERT_TRUE(broadcast(kOrders, 1));
    ASSERT_TRUE(broadcast(kStore, 2));
    ASSERT_TRUE(waitUntil([&] { return routedOn(kOrders).size() == 1 && routedOn(kStore).size() == 1; }, 5000));
}

// Moves the manual clock on in small steps while the network works, until the
// condition holds.
bool advanceUntil(transmit::ManualClock& clock, const std::function<bool()>& condition)
{
    for (int i = 0; i < 2000; ++i) {
        if (condition())
            return true;
        clock.advance(50ms);
        testing::spinOnce();
    }
    return condition();
}

// No ping: the stream stays silent between broadcasts, the heartbeat reconnects
// after 30 s, and each new stream takes every channel once. Five minutes of the
// client's time, broadcasts 45 s apart.
TEST_P(HubPeerTest, SilentStreamKeepsReceivingForFiveMinutes)
{
    auto clock = std::make_shared<transmit::ManualClock>();
    startClient(clock);
    ASSERT_TRUE(advanceUntil(*clock, [&] { return connected(); }));
    testing::TaskOutcome<std::shared_ptr<Subscription>> subscribing;
    auto running = testing::awaitInto(realtime->subscribe(kOrders), &subscribing);
    ASSERT_TRUE(advanceUntil(*clock, [&] { return subscribing.done; }));

    int broadcasts = 0;
    for (auto passed = 0ms; passed < 5min; ) {
        ASSERT_TRUE(advanceUntil(*clock, [&] { return live(kOrders); })) << "not live again at " << passed.count() << " ms";
        ASSERT_TRUE(broadcast(kOrders, ++broadcasts));
        ASSERT_TRUE(waitUntil([&] { return int(routedOn(kOrders).size()) == broadcasts; }, 5000))
            << "broadcast " << broadcasts << " lost";
        for (int second = 0; second < 45; ++second) {
            clock->advance(1s);
            passed += 1s;
            testing::spinOnce();
        }
    }
    const int reconnects = hub->streamNumber() - 1;
    std::printf("[ figure   ] %s: %d reconnects in five silent minutes, %d broadcasts received\n",
                GetParam().c_str(), reconnects, broadcasts);
    EXPECT_GE(reconnects, 6);
    EXPECT_EQ(hubBacks, reconnects);
    for (const auto& [stream, count] : sentPerStream(kOrders))
        EXPECT_EQ(count, 1) << "stream " << stream;
    EXPECT_EQ(int(sentPerStream(kOrders).size()), hub->streamNumber());
}

// A manual run on the system clock (--gtest_also_run_disabled_tests): a store
// open for SELVO_HUB_SOAK_SECONDS (300 unless set) on a hub without ping, a
// broadcast every SELVO_HUB_SOAK_EVERY seconds (45); prints the reconnects per
// minute and what arrived.
TEST_P(HubPeerTest, DISABLED_StoreLeftOpenOnTheSystemClock)
{
    const int seconds = qEnvironmentVariableIsSet("SELVO_HUB_SOAK_SECONDS")
                            ? qEnvironmentVariableIntValue("SELVO_HUB_SOAK_SECONDS")
                            : 300;
    const qint64 every = qEnvironmentVariableIsSet("SELVO_HUB_SOAK_EVERY")
                             ? qEnvironmentVariableIntValue("SELVO_HUB_SOAK_EVERY") * 1000LL
                             : 45000;
    startClient();
    ASSERT_TRUE(waitUntil([&] { return connected(); }, 10000));
    testing::runTask(realtime->subscribe(kOrders));
    QElapsedTimer running;
    running.start();
    int broadcasts = 0;
    qint64 lastSent = -every;
    while (running.elapsed() < qint64(seconds) * 1000) {
        if (running.elapsed() - lastSent >= every && live(kOrders)) {
            lastSent = running.elapsed();
            ASSERT_TRUE(broadcast(kOrders, ++broadcasts));
        }
        testing::spinEventLoop(200);
    }
    ASSERT_TRUE(waitUntil([&] { return int(routedOn(kOrders).size()) == broadcasts; }, 5000));
    const int reconnects = hub->streamNumber() - 1;
    std::printf("[ figure   ] %s: %d s open, %d reconnects (%.2f a minute), %d of %d broadcasts received\n",
                GetParam().c_str(), seconds, reconnects, reconnects * 60.0 / seconds, int(routedOn(kOrders).size()),
                broadcasts);
    for (const auto& [stream, count] : sentPerStream(kOrders))
        EXPECT_EQ(count, 1) << "stream " << stream;
}

// What the hub answers to plain calls: the stand-in refuses what the real one refuses.
TEST_P(HubPeerTest, RefusesWhatThePlatformHubRefuses)
{
    struct Case {
        const char* path;
        const char* body;
        int status;
    };
    const Case cases[] = {
        {"/__transmit/subscribe", R"({"uid":"nobody","channel":"c"})", 400},  // no stream for the uid
        {"/__transmit/subscribe", R"({"channel":"c"})", 400},
        {"/__transmit/subscribe", R"({"uid":"nobody"})", 500},
        {"/__transmit/subscribe", R"({})", 500},
        {"/__transmit/unsubscribe", R"({"uid":"nobody","channel":"c"})", 204},
        {"/__transmit/unsubscribe", R"({})", 204},
    };
    for (const auto& c : cases)
        EXPECT_EQ(testing::rawPost(peer->origin() + c.path, c.body).status, c.status) << c.path << " " << c.body;
    EXPECT_EQ(testing::rawGet(peer->origin() + "/__transmit/events", 1).status, 500);

    const auto stream = testing::rawGet(peer->origin() + "/__transmit/events?uid=someone", 5);
    EXPECT_EQ(stream.status, 200);
    EXPECT_EQ(stream.body, ":ok\n\n");
    EXPECT_TRUE(stream.header("Content-Type").startsWith("text/event-stream"));
    EXPECT_EQ(stream.header("Cache-Control"), "private, no-cache, no-store, must-revalidate, max-age=0, no-transform");
    EXPECT_EQ(stream.header("Pragma"), "no-cache");
    EXPECT_EQ(stream.header("X-Accel-Buffering"), "no");
}

INSTANTIATE_TEST_SUITE_P(Hubs, HubPeerTest, ::testing::Values("stand_in", "real"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace selvo
