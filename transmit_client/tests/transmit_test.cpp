#include "transmit_client/manual_clock.h"
#include "transmit_client/transmit.h"

#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QNetworkAccessManager>
#include <QTest>

#include <coroutine>

using namespace std::chrono_literals;
using nlohmann::ordered_json;

namespace transmit {
namespace {

selvo::testing::StandInServer& server() { return selvo::testing::sharedServer(); }

bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

// Holds a coroutine until released.
struct Gate {
    std::coroutine_handle<> waiting;
    bool open = false;

    void release()
    {
        open = true;
        if (auto handle = std::exchange(waiting, {}))
            handle.resume();
    }
    auto operator co_await()
    {
        struct Awaiter {
            Gate& gate;
            bool await_ready() const noexcept { return gate.open; }
            void await_suspend(std::coroutine_handle<> handle) { gate.waiting = handle; }
            void await_resume() noexcept {}
        };
        return Awaiter{*this};
    }
};

class FakeSubscription final : public ChannelSubscription {
public:
    FakeSubscription(QString channel, SubscriptionStatus status, std::vector<QString>* log, bool refused = false)
        : m_channel(std::move(channel)), m_status(status), m_log(log), m_refused(refused)
    {
    }

    [[nodiscard]] const QString& channel() const override { return m_channel; }
    [[nodiscard]] SubscriptionStatus status() const override { return m_status; }
    [[nodiscard]] bool wantsRegistration() const override
    {
        return m_status == SubscriptionStatus::created || (m_status == SubscriptionStatus::pending && m_refused);
    }
    QCoro::Task<> registerOnHub() override
    {
        m_log->push_back(m_channel);
        if (gate)
            co_await *gate;
        m_status = SubscriptionStatus::created;
        m_refused = false;
    }
    void runHandler(const ordered_json& payload) override
    {
        received.push_back(payload);
        if (throwing)
            throw std::runtime_error("handler failed");
    }

    std::vector<ordered_json> received;
    Gate* gate = nullptr;
    bool throwing = false;

private:
    QString m_channel;
    SubscriptionStatus m_status;
    std::vector<QString>* m_log;
    bool m_refused;
};

class TransmitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server().reset();
        server().setPingInterval(1h);
    }
    void TearDown() override { server().reset(); }

    std::unique_ptr<Transmit> make()
    {
        TransmitOptions options;
        options.baseUrl = QString::fromStdString(server().origin());
        options.uidGenerator = [] { return QStringLiteral("client%1").arg(++s_uids); };
        options.httpClientFactory = [this](const QString& base, const QString& uid) {
            factoryCalls.emplace_back(base, uid);
            return std::shared_ptr<HubHttpClient>();
        };
        options.onReconnectAttempt = [this](int attempt) { attempts.push_back(attempt); };
        options.onReconnectFailed = [this] { ++reconnectFailed; };
        options.onReconnecting = [this] { ++reconnecting; };
        options.onReconnected = [this] { ++reconnected; };
        options.onDisconnected = [this] { ++disconnected; };
        options.clock = clock;
        auto hub = std::make_unique<Transmit>(std::move(options));
        QObject::connect(hub.get(), &Transmit::statusChanged, [this](TransmitStatus s) { statuses.push_back(s); });
        return hub;
    }

    // Lets the pause before opening pass and waits for the stream's answer.
    void open(Transmit& hub, TransmitStatus expected = TransmitStatus::connected)
    {
        clock->advance(150ms);
        ASSERT_TRUE(waitUntil([&] { return hub.status() == expected; })) << toString(hub.status()).toStdString();
    }

    // Runs the scheduled reconnect and opens the stream again.
    void reconnect(Transmit& hub, TransmitStatus expected = TransmitStatus::connected)
    {
        ASSERT_EQ(hub.status(), TransmitStatus::reconnecting);
        const auto delay = clock->nextDelay();
        ASSERT_TRUE(delay);
        clock->advance(*delay);
        ASSERT_EQ(hub.status(), TransmitStatus::connecting);
        open(hub, expected);
    }

    static inline int s_uids = 0;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::vector<std::pair<QString, QString>> factoryCalls;
    std::vector<int> attempts;
    std::vector<TransmitStatus> statuses;
    int reconnectFailed = 0;
    int reconnecting = 0;
    int reconnected = 0;
    int disconnected = 0;
};

TEST_F(TransmitTest, EventsRequestCarriesOnlyTheStreamHeaders)
{
    auto hub = make();
    EXPECT_EQ(hub->status(), TransmitStatus::connecting);
    ASSERT_EQ(factoryCalls.size(), 1u);
    EXPECT_EQ(factoryCalls[0].first, QString::fromStdString(server().origin()));
    EXPECT_EQ(factoryCalls[0].second, hub->uid());
    open(*hub);

    const auto requests = server().requests("GET", "/__transmit/events");
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];
    EXPECT_EQ(r.query, (selvo::testing::Pairs{{"uid", hub->uid().toStdString()}}));
    const std::pair<const char*, const char*> expected[] = {
        {"Accept", "text/event-stream"}, {"Cache-Control", "no-cache, no-transform"}, {"Connection", "keep-alive"}};
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(r.headerCount(name), 1u) << name;
        EXPECT_EQ(r.header(name), value) << name;
    }
    EXPECT_EQ(r.headerCount("Authorization"), 0u);
    EXPECT_EQ(r.headerCount("X-Requested-With"), 0u);
}

TEST_F(TransmitTest, RoutesMessagesToListenersAndTheChannelSubscription)
{
    auto hub = make();
    std::vector<QString> registrations;
    auto orders = std::make_shared<FakeSubscription>("stores/s1/orders", SubscriptionStatus::pending, &registrations);
    auto gone = std::make_shared<FakeSubscription>("gone", SubscriptionStatus::deleted, &registrations);
    hub->storeSubscription("stores/s1/orders", orders);
    open(*hub);
    hub->storeSubscription("gone", gone);  // deleted after the connection cleaned the map

    std::vector<std::string> first;
    std::vector<std::string> second;
    hub->addMessageListener([&](const QString& channel, const ordered_json& payload) {
        first.push_back(channel.toStdString() + "=" + payload.dump());
        throw std::runtime_error("listener failed");
    });
    hub->addMessageListener([&](const QString& channel, const ordered_json&) { second.push_back(channel.toStdString()); });
    orders->throwing = true;

    server().sendRawToStreams(
        "data: {\"channel\":\"stores/s1/orders\",\"payload\":{\"event\":\"created\"}}\n\n"
        "data: {\"channel\":\"$$transmit/ping\",\"payload\":1}\n\n"
        "data: not json\n\n"
        "data: [1,2]\n\n"
        "data: {\"channel\":5,\"payload\":1}\n\n"
        "data: {\"payload\":1}\n\n"
        "data: {\"channel\":\"gone\",\"payload\":2}\n\n"
        "data: {\"channel\":\"stores/s1/orders\"}\n\n"
        "data: {\"channel\":\"end\",\"payload\":null}\n\n");
    ASSERT_TRUE(waitUntil([&] { return !second.empty() && second.back() == "end"; }));

    EXPECT_EQ(first, (std::vector<std::string>{"stores/s1/orders={\"event\":\"created\"}", "gone=2",
                                               "stores/s1/orders=null", "end=null"}));
    EXPECT_EQ(second, (std::vector<std::string>{"stores/s1/orders", "gone", "stores/s1/orders", "end"}));
    EXPECT_EQ(orders->received, (std::vector<ordered_json>{{{"event", "created"}}, nullptr}));
    EXPECT_TRUE(gone->received.empty());
    EXPECT_EQ(hub->findSubscription("gone"), nullptr);
    EXPECT_EQ(hub->status(), TransmitStatus::connected);
    EXPECT_EQ(server().streamRequests(), 1);
}

TEST_F(TransmitTest, SilentHubIsReconnectedOnceEvenWhenTheStreamAlsoEnds)
{
    server().setSilent(true);
    auto hub = make();
    open(*hub);

    clock->advance(29'999ms);
    EXPECT_EQ(hub->status(), TransmitStatus::connected);
    server().dropStreams();
    clock->advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return attempts.size() == 1; }));
    // The end of the stream arrives too and must schedule no second attempt:
    // nothing tells when it has been read, so a pause.
    QTest::qWait(100);
    EXPECT_EQ(attempts, std::vector<int>{1});

    reconnect(*hub);
    EXPECT_TRUE(waitUntil([&] { return server().streamRequests() == 2; }));
    // One stream only: a pause for a further one that must not come.
    QTest::qWait(50);
    EXPECT_EQ(server().streamRequests(), 2);
    EXPECT_EQ(attempts, std::vector<int>{1});
}

TEST_F(TransmitTest, CommentLinesKeepOneConnectionForMinutes)
{
    server().setSilent(true);
    auto hub = make();
    open(*hub);
    for (int i = 0; i < 18; ++i) {
        clock->advance(10s);
        server().sendRawToStreams(": ping\n\n");
        ASSERT_TRUE(waitUntil([&] { return hub->lastEventAt() == clock->now(); })) << i;
    }
    EXPECT_EQ(hub->status(), TransmitStatus::connected);
    EXPECT_EQ(server().streamRequests(), 1);
    EXPECT_TRUE(attempts.empty());
}

TEST_F(TransmitTest, RefusedHubBacksOffWithJitterThenGivesUpForGood)
{
    server().setRefuseStreams(true);
    auto hub = make();
    const std::pair<int, int> ranges[] = {{900, 1100}, {1800, 2200}, {3600, 4400}, {7200, 8800}};
    for (int attempt = 1; attempt <= 20; ++attempt) {
        open(*hub, TransmitStatus::reconnecting);
        ASSERT_EQ(attempts.size(), static_cast<std::size_t>(attempt));
        EXPECT_EQ(attempts.back(), attempt);
        EXPECT_EQ(clock->pendingTimers(), 1u);
        const auto delay = clock->nextDelay()->count();
        const auto [low, high] = attempt <= 4 ? ranges[attempt - 1] : std::pair{9000, 10000};
        EXPECT_GE(delay, low) << attempt;
        EXPECT_LE(delay, high) << attempt;
        clock->advance(clock->nextDelay().value());
    }
    open(*hub, TransmitStatus::disconnected);
    EXPECT_TRUE(hub->hasGivenUp());
    EXPECT_EQ(reconnectFailed, 1);
    EXPECT_EQ(attempts.size(), 20u);
    EXPECT_EQ(server().streamRequests(), 21);
    EXPECT_EQ(statuses.back(), TransmitStatus::disconnected);

    server().setRefuseStreams(false);
    clock->advance(10min);
    // A hub that gave up opens no stream: a pause for one that must not come.
    QTest::qWait(50);
    EXPECT_EQ(server().streamRequests(), 21);
    EXPECT_EQ(hub->status(), TransmitStatus::disconnected);
}

TEST_F(TransmitTest, LostConnectionComesBackAsReconnectedWithTheCounterReset)
{
    server().setRefuseStreams(true);
    auto hub = make();
    int connectedEvents = 0;
    int disconnectedEvents = 0;
    hub->on("connected", [&] { ++connectedEvents; });
    hub->on("disconnected", [&] { ++disconnectedEvents; });
    EXPECT_THROW(
        {
            try {
                hub->on("bogus", [] {});
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "Unknown event: bogus");
                throw;
            }
        },
        std::invalid_argument);

    open(*hub, TransmitStatus::reconnecting);
    server().setRefuseStreams(false);
    reconnect(*hub);
    EXPECT_EQ(attempts, std::vector<int>{1});

    statuses.clear();
    reconnected = 0;
    server().dropStreams();
    ASSERT_TRUE(waitUntil([&] { return hub->status() == TransmitStatus::reconnecting; }));
    EXPECT_EQ(attempts, (std::vector<int>{1, 1}));  // the successful connection reset the counter
    const auto delay = clock->nextDelay()->count();
    EXPECT_GE(delay, 900);
    EXPECT_LE(delay, 1100);
    reconnect(*hub);
    EXPECT_EQ(statuses, (std::vector<TransmitStatus>{TransmitStatus::disconnected, TransmitStatus::reconnecting,
                                                     TransmitStatus::connecting, TransmitStatus::connected}));
    EXPECT_EQ(reconnected, 1);
    EXPECT_EQ(connectedEvents, 2);
    EXPECT_EQ(disconnectedEvents, 2);
}

TEST_F(TransmitTest, ReRegistrationListensFirstAndRegistersOneAtATime)
{
    auto hub = make();
    std::vector<QString> registered;
    Gate gate;
    auto a = std::make_shared<FakeSubscription>("a", SubscriptionStatus::created, &registered);
    auto waiting = std::make_shared<FakeSubscription>("waiting", SubscriptionStatus::pending, &registered);
    auto slow = std::make_shared<FakeSubscription>("slow", SubscriptionStatus::created, &registered);
    auto gone = std::make_shared<FakeSubscription>("gone", SubscriptionStatus::deleted, &registered);
    auto refused = std::make_shared<FakeSubscription>("refused", SubscriptionStatus::pending, &registered, true);
    slow->gate = &gate;
    for (const auto& s : {a, waiting, slow, gone, refused})
        hub->storeSubscription(s->channel(), s);

    open(*hub);
    EXPECT_EQ(registered, (std::vector<QString>{"a", "slow"}));
    EXPECT_EQ(hub->findSubscription("gone"), nullptr);

    // While "slow" is still registering, events of the new stream are delivered...
    server().sendRawToStreams("data: {\"channel\":\"a\",\"payload\":1}\n\n");
    ASSERT_TRUE(waitUntil([&] { return a->received.size() == 1; }));
    // ...and the heartbeat already watches the stream.
    clock->advance(30s);
    EXPECT_EQ(hub->status(), TransmitStatus::reconnecting);

    gate.release();  // the old round stops at the lost connection
    EXPECT_EQ(registered, (std::vector<QString>{"a", "slow"}));
    reconnect(*hub);
    ASSERT_TRUE(waitUntil([&] { return registered.size() == 5; }));
    EXPECT_EQ(registered, (std::vector<QString>{"a", "slow", "a", "slow", "refused"}));
    EXPECT_EQ(refused->status(), SubscriptionStatus::created);
    EXPECT_EQ(waiting->status(), SubscriptionStatus::pending);
}

TEST_F(TransmitTest, MalformedUtf8AndTheEndOfTheStreamBothReconnect)
{
    auto hub = make();
    open(*hub);
    server().sendRawToStreams("data: \xff\xfe\n\n");
    ASSERT_TRUE(waitUntil([&] { return hub->status() == TransmitStatus::reconnecting; }));
    reconnect(*hub);
    server().dropStreams();
    ASSERT_TRUE(waitUntil([&] { return hub->status() == TransmitStatus::reconnecting; }));
    EXPECT_EQ(attempts, (std::vector<int>{1, 1}));
}

// As the application goes: the stream and every network the hub made (each
// runs a thread with its own event loop) go at once, a lost stream's too, and
// nothing connects again.
TEST_F(TransmitTest, AHubShutDownHoldsNoNetworkAndConnectsNoMore)
{
    auto hub = make();
    open(*hub);
    server().dropStreams();
    ASSERT_TRUE(waitUntil([&] { return hub->status() == TransmitStatus::reconnecting; }));
    reconnect(*hub);
    const int streams = server().streamRequests();
    statuses.clear();
    hub->shutDown();
    EXPECT_TRUE(hub->findChildren<QNetworkAccessManager*>().empty());
    EXPECT_TRUE(hub->hasGivenUp());
    EXPECT_TRUE(statuses.empty());
    ASSERT_TRUE(waitUntil([] { return server().openStreams() == 0; }));
    clock->advance(10min);
    EXPECT_EQ(server().streamRequests(), streams);
}

TEST(TransmitBackoff, DelaysStartAtOneSecondDoubleAndAreCappedWithJitter)
{
    const TransmitOptions options;
    struct Row {
        int attempt;
        long long lowest;
        long long highest;
    };
    const Row rows[] = {{1, 900, 1100}, {2, 1800, 2200}, {3, 3600, 4400}, {4, 7200, 8800},
                        {5, 9000, 10000}, {6, 9000, 10000}, {20, 9000, 10000}};
    for (const auto& row : rows) {
        const long long jitter = Transmit::reconnectJitterOf(options, row.attempt);
        EXPECT_EQ(Transmit::reconnectDelay(options, row.attempt, 0).count(), row.lowest) << row.attempt;
        EXPECT_EQ(Transmit::reconnectDelay(options, row.attempt, 2 * jitter).count(), row.highest) << row.attempt;
    }
}

}  // namespace
}  // namespace transmit
