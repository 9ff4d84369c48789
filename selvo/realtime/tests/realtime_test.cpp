#include "selvo/core/change_notices.h"
#include "selvo/core/errors.h"
#include "selvo/core/http_client.h"
#include "selvo/realtime/realtime.h"
#include "selvo/realtime/realtime_crud_event.h"
#include "selvo/realtime/realtime_setup.h"
#include "selvo/realtime/subscription.h"
#include "selvo/realtime/transmit_http_client.h"

#include "testing/run_task.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/shared_server.h"
#include "transmit_client/manual_clock.h"
#include "transmit_client/transmit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <set>

using namespace std::chrono_literals;

namespace selvo {
namespace {

testing::StandInServer& server() { return testing::sharedServer(); }

std::vector<QString>& logLines()
{
    static std::vector<QString> lines;
    return lines;
}

void captureLog(QtMsgType, const QMessageLogContext&, const QString& message) { logLines().push_back(message); }

// Runs a task while moving the manual clock on, so its waits for the hub pass.
template <typename T>
T drive(QCoro::Task<T>&& task, transmit::ManualClock& clock)
{
    selvo::testing::TaskOutcome<T> outcome;
    auto running = selvo::testing::awaitInto(std::move(task), &outcome);
    for (int i = 0; i < 400 && !outcome.done; ++i) {
        clock.advance(50ms);
        QTest::qWait(5);
    }
    if (!outcome.done)
        throw std::runtime_error("task did not finish");
    return outcome.take();
}

class RealtimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server().reset();
        server().setPingInterval(1h);
        logLines().clear();
        m_previousHandler = qInstallMessageHandler(captureLog);
        client.setHeader("Accept", "application/json");
        client.setHeader("X-Requested-With", "XMLHttpRequest");
        client.setHeader("Authorization", "Bearer session-token");
        auto options = realtimeOptions(QString::fromStdString(server().apiBase()), clientId, client);
        options.clock = clock;
        hub = std::make_unique<transmit::Transmit>(std::move(options));
        logReceivedMessages(*hub);
        realtime = std::make_unique<Realtime>(*hub);
        realtime->init();
    }
    void TearDown() override
    {
        realtime.reset();
        hub.reset();
        qInstallMessageHandler(m_previousHandler);
        for (const auto& line : logLines())
            EXPECT_FALSE(line.contains(clientId)) << line.toStdString();
        server().reset();
    }

    void waitConnected()
    {
        clock->advance(150ms);
        ASSERT_TRUE(QTest::qWaitFor([&] { return hub->status() == transmit::TransmitStatus::connected; }, 5000));
    }

    void reconnect()
    {
        server().dropStreams();
        ASSERT_TRUE(QTest::qWaitFor([&] { return hub->status() == transmit::TransmitStatus::reconnecting; }, 5000));
        clock->advance(*clock->nextDelay());
        waitConnected();
    }

    // Subscribes to `channel` and keeps the answer in `into`; `done` once it is back.
    QCoro::Task<> subscribeInto(QString channel, std::shared_ptr<Subscription>& into, bool& done)
    {
        into = co_await realtime->subscribe(channel);
        done = true;
    }

    bool logged(const QString& line) const
    {
        return std::find(logLines().begin(), logLines().end(), line) != logLines().end();
    }

    const QString clientId = generateRealtimeClientId();
    HttpClient client{QString::fromStdString(server().apiBase())};
    std::shared_ptr<transmit::ManualClock> clock = std::make_shared<transmit::ManualClock>();
    std::unique_ptr<transmit::Transmit> hub;
    std::unique_ptr<Realtime> realtime;
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(RealtimeTest, SubscribeWaitsForTheConnectionThenSendsOneCall)
{
    bool done = false;
    std::shared_ptr<Subscription> subscription;
    auto running = subscribeInto(QStringLiteral("stores/s1/orders"), subscription, done);
    clock->advance(100ms);  // still connecting: the poll finds no connection
    QTest::qWait(30);
    EXPECT_TRUE(server().hubCalls().empty());
    EXPECT_FALSE(done);

    waitConnected();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            clock->advance(10ms);
            return done;
        },
        5000));

    const auto calls = server().requests("POST", "/__transmit/subscribe");
    ASSERT_EQ(calls.size(), 1u);
    const auto& call = calls[0];
    EXPECT_EQ(call.body, "{\"uid\":\"" + clientId.toStdString() + "\",\"channel\":\"stores/s1/orders\"}");
    // The stand-in's HTTP parser drops empty headers; the empty X-XSRF-TOKEN is checked on the wire below.
    const std::pair<const char*, const char*> headers[] = {{"Content-Type", "application/json"},
                                                           {"Accept", "application/json"},
                                                           {"X-Requested-With", "XMLHttpRequest"},
                                                           {"Authorization", "Bearer session-token"}};
    for (const auto& [name, value] : headers) {
        EXPECT_EQ(call.headerCount(name), 1u) << name;
        EXPECT_EQ(call.header(name), value) << name;
    }
    ASSERT_TRUE(subscription);
    EXPECT_EQ(subscription->status(), SubscriptionStatus::created);
    EXPECT_TRUE(logged("Subscription created: stores/s1/orders"));

    // The hub now routes the channel's messages to the subscription.
    std::vector<Json> streamed;
    std::vector<Json> handled;
    auto listening = subscription->listen([&](const Json& p) { streamed.push_back(p); });
    auto remove = subscription->onMessage([&](const Json& p) { handled.push_back(p); });
    server().broadcast("stores/s1/orders", {{"event", "created"}, {"data", {{"id", "o1"}}}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled.size() == 1; }, 5000));
    EXPECT_EQ(streamed, handled);
    EXPECT_EQ(RealtimeCrudEvent::fromJson(handled[0]).event, RealtimeCrudEvents::created);
    EXPECT_TRUE(logged("-- Received message on stores/s1/orders"));
}

TEST_F(RealtimeTest, OwnersOfAChannelShareOneSubscriptionUntilTheLastLeaves)
{
    waitConnected();
    const auto first = drive(realtime->subscribe("stores/s1"), *clock);
    bool ended = false;
    auto listening = first->listen([](const Json&) {}, [&] { ended = true; });

    // A second owner shares it: no second call, the first owner keeps listening.
    const auto second = drive(realtime->subscribe("stores/s1"), *clock);
    const std::string uid = clientId.toStdString();
    EXPECT_EQ(first, second);
    EXPECT_EQ(realtime->holds("stores/s1"), 2);
    EXPECT_EQ(server().hubCalls(), (std::vector<testing::HubCall>{{"subscribe", uid, "stores/s1"}}));

    // Leaving drops only the leaver's hold.
    drive(realtime->unsubscribe("stores/s1"), *clock);
    EXPECT_FALSE(ended);
    EXPECT_EQ(first->status(), SubscriptionStatus::created);
    EXPECT_EQ(realtime->holds("stores/s1"), 1);
    std::vector<Json> handled;
    auto remove = first->onMessage([&](const Json& p) { handled.push_back(p); });
    std::vector<ChangeNotice> marked;
    auto hearing = changeNotices().listen({{"stores", "s1", {}}}, [&](const std::vector<ChangeNotice>& notices) {
        marked.insert(marked.end(), notices.begin(), notices.end());
    });
    server().broadcast("stores/s1", {{"event", "updated"}, {"data", {{"id", "s1"}}}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled.size() == 1; }, 5000));
    // The event is marked on the change notices too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !marked.empty(); }, 5000));
    EXPECT_EQ(marked, (std::vector<ChangeNotice>{{"stores", "s1", "s1", ChangeKind::updated}}));

    // The last one deletes it.
    drive(realtime->unsubscribe("stores/s1"), *clock);
    EXPECT_EQ(server().hubCalls(), (std::vector<testing::HubCall>{{"subscribe", uid, "stores/s1"},
                                                                   {"unsubscribe", uid, "stores/s1"}}));
    EXPECT_EQ(server().requests("POST", "/__transmit/unsubscribe").at(0).body,
              "{\"uid\":\"" + uid + "\",\"channel\":\"stores/s1\"}");
    EXPECT_TRUE(ended);
    EXPECT_TRUE(first->isStreamClosed());
    EXPECT_EQ(first->status(), SubscriptionStatus::deleted);
    EXPECT_EQ(realtime->find("stores/s1"), nullptr);
    EXPECT_EQ(realtime->holds("stores/s1"), 0);
    EXPECT_EQ(hub->findSubscription("stores/s1"), nullptr);
    EXPECT_TRUE(server().channelsOf(uid).empty());
    EXPECT_TRUE(logged("Subscription deleted: stores/s1"));

    // A new owner after that gets a new subscription.
    const auto third = drive(realtime->subscribe("stores/s1"), *clock);
    EXPECT_NE(third, first);
    EXPECT_EQ(third->status(), SubscriptionStatus::created);
    drive(realtime->unsubscribe("stores/s1"), *clock);
}

TEST_F(RealtimeTest, AChannelTakenAgainWhileItsUnsubscribeIsOnItsWayIsRegisteredAfterIt)
{
    // A screen left and opened again at once: the hub answers the unsubscribe
    // late, and a subscribe sent beside it would be undone by it.
    waitConnected();
    const std::string uid = clientId.toStdString();
    const auto first = drive(realtime->subscribe("stores/s1"), *clock);
    testing::Answer late;
    late.status = 204;
    late.delay = 300ms;
    server().script("POST", "/__transmit/unsubscribe", late, 1);
    auto leaving = realtime->unsubscribe("stores/s1");
    const auto second = drive(realtime->subscribe("stores/s1"), *clock);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->status(), SubscriptionStatus::deleted);
    EXPECT_EQ(second->status(), SubscriptionStatus::created);
    EXPECT_EQ(server().hubCalls(), (std::vector<testing::HubCall>{{"subscribe", uid, "stores/s1"},
                                                                   {"unsubscribe", uid, "stores/s1"},
                                                                   {"subscribe", uid, "stores/s1"}}));
    EXPECT_EQ(server().channelsOf(uid), std::vector<std::string>{"stores/s1"});
    EXPECT_EQ(realtime->holds("stores/s1"), 1);
    std::vector<Json> handled;
    auto remove = second->onMessage([&](const Json& p) { handled.push_back(p); });
    server().broadcast("stores/s1", {{"event", "updated"}, {"data", {{"id", "s1"}}}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled.size() == 1; }, 5000));
    drive(realtime->unsubscribe("stores/s1"), *clock);
}

TEST_F(RealtimeTest, ClosingTheHubEndsASubscribeStillWaitingForTheConnection)
{
    bool done = false;
    std::shared_ptr<Subscription> subscription;
    auto running = subscribeInto(QStringLiteral("stores/s1/orders"), subscription, done);
    clock->advance(100ms);
    ASSERT_FALSE(done);
    // No more clock steps: only the hub's destruction can end the wait.
    realtime.reset();
    hub.reset();
    EXPECT_TRUE(done);
    ASSERT_TRUE(subscription);
    EXPECT_EQ(subscription->status(), SubscriptionStatus::pending);
    EXPECT_TRUE(server().hubCalls().empty());
}

TEST_F(RealtimeTest, DeletingAPendingSubscriptionSendsNothing)
{
    const auto pending = subscriptionFor(*hub, "users/u1");
    EXPECT_EQ(subscriptionFor(*hub, "users/u1"), pending);  // the factory keeps what is stored
    drive(pending->del(), *clock);
    drive(realtime->unsubscribe("never/subscribed"), *clock);
    waitConnected();
    QTest::qWait(30);
    EXPECT_TRUE(server().hubCalls().empty());
    EXPECT_EQ(pending->status(), SubscriptionStatus::pending);
}

TEST_F(RealtimeTest, RefusedSubscribeIsRetriedOnAFreshStreamAfterTheBackOff)
{
    std::vector<int> refusals;
    hub->hooks()->registerHandler(transmit::HookEvent::onSubscribeFailed, [&](const transmit::HookArgument& a) {
        refusals.push_back(std::get<transmit::HubResponse>(a).statusCode);
    });
    waitConnected();
    const auto a = drive(realtime->subscribe("stores/a"), *clock);
    server().script("POST", "/__transmit/subscribe",
                    testing::Answer::json(403, {{"message", "Forbidden for " + clientId.toStdString()}}), 1);
    const auto b = drive(realtime->subscribe("stores/b"), *clock);
    EXPECT_EQ(b->status(), SubscriptionStatus::pending);
    EXPECT_EQ(refusals, std::vector<int>{403});
    EXPECT_TRUE(logged("Subscription failed: stores/b"));
    EXPECT_FALSE(logged("Subscription created: stores/b"));
    EXPECT_TRUE(std::any_of(logLines().begin(), logLines().end(),
                            [](const QString& l) { return l.startsWith("Subscribe failed: 403 "); }));

    // The hub's own back-off, then a new stream on which every channel is subscribed once.
    const auto wait = clock->nextDelay();
    ASSERT_TRUE(wait);
    EXPECT_GE(*wait, 900ms);
    EXPECT_LE(*wait, 1100ms);
    clock->advance(*wait);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            clock->advance(50ms);
            return b->status() == SubscriptionStatus::created;
        },
        5000));
    // Each new stream takes both channels once, in order. (A stream whose
    // predecessor the hub saw end only after it opened is refused in turn and
    // replaced again: the manual clock leaves no pause between the two.)
    const std::string uid = clientId.toStdString();
    const auto calls = server().hubCalls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls.size() % 2, 0u);
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i], (testing::HubCall{"subscribe", uid, i % 2 == 0 ? "stores/a" : "stores/b"})) << i;
    EXPECT_EQ(server().streamRequests(), int(calls.size() / 2));
    EXPECT_EQ(a->status(), SubscriptionStatus::created);
    EXPECT_EQ(server().channelsOf(uid), (std::vector<std::string>{"stores/a", "stores/b"}));
    EXPECT_TRUE(logged("Reconnected"));
    EXPECT_TRUE(logged("Connected to realtime"));
}

TEST_F(RealtimeTest, ASubscribeRefusedForGoodStopsOpeningStreamsAfterTheLastAttempt)
{
    int refusals = 0;
    hub->hooks()->registerHandler(transmit::HookEvent::onSubscribeFailed, [&](const transmit::HookArgument&) { ++refusals; });
    waitConnected();
    server().script("POST", "/__transmit/subscribe", testing::Answer::json(403, {{"message", "Forbidden"}}));
    const auto refused = drive(realtime->subscribe("stores/locked"), *clock);
    const auto leftAlone = [] {
        return std::any_of(logLines().begin(), logLines().end(),
                           [](const QString& l) { return l.startsWith("Subscribe refused again; left until the next connection"); });
    };
    for (int round = 0; round < 40 && !leftAlone(); ++round) {
        const int streams = server().streamRequests();
        clock->advance(*clock->nextDelay());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                clock->advance(10ms);
                return leftAlone() || refusals == streams + 1;
            },
            3000));
    }
    EXPECT_EQ(refused->status(), SubscriptionStatus::pending);
    // The first stream, then one per back-off round: the hub's limit of attempts in a row.
    EXPECT_EQ(server().streamRequests(), 1 + hub->options().maxReconnectAttempts);
    EXPECT_EQ(hub->status(), transmit::TransmitStatus::connected);
    EXPECT_FALSE(hub->hasGivenUp());
}

TEST_F(RealtimeTest, ASubscribeOnItsWayWhileTheStreamChangesIsSentAgainOnTheNewOne)
{
    waitConnected();
    testing::AnswerGate gate;
    server().script("POST", "/__transmit/subscribe", testing::Answer{.status = 204, .held = gate.held()}, 1);
    testing::TaskOutcome<std::shared_ptr<Subscription>> subscribing;
    auto running = testing::awaitInto(realtime->subscribe("stores/x"), &subscribing);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server().hubCalls().size() == 1; }, 5000));

    reconnect();  // the first stream ends while the answer is held
    ASSERT_TRUE(QTest::qWaitFor([&] { return server().streamOpen(clientId.toStdString()); }, 5000));
    gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return subscribing.done && server().hubCalls().size() == 2; }, 5000));
    const std::string uid = clientId.toStdString();
    EXPECT_EQ(server().hubCalls(), (std::vector<testing::HubCall>{{"subscribe", uid, "stores/x"},
                                                                   {"subscribe", uid, "stores/x"}}));
    EXPECT_EQ(server().channelsOf(uid), std::vector<std::string>{"stores/x"});
}

TEST(TransmitHttpClient, SendsAnEmptyXsrfHeaderAndAcceptsEveryStatus)
{
    QTcpServer wire;
    ASSERT_TRUE(wire.listen(QHostAddress::LocalHost));
    QByteArray received;
    QObject::connect(&wire, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = wire.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, [&, socket] {
            received += socket->readAll();
            if (received.contains("\r\n\r\n{") && received.endsWith("}")) {
                socket->write("HTTP/1.1 409 Conflict\r\nContent-Length: 4\r\n\r\nbusy");
                socket->flush();
            }
        });
    });
    HttpClient client("http://127.0.0.1:1/api/v1");
    client.setHeader("X-Requested-With", "XMLHttpRequest");
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(wire.serverPort());
    TransmitHttpClient hub(base, "u1", client);
    const auto request = hub.createRequest("/__transmit/subscribe", nlohmann::ordered_json{{"channel", "c"}});
    EXPECT_EQ(request.url.toString(), base + "/__transmit/subscribe");
    const auto response = testing::runTask(hub.send(request));
    EXPECT_EQ(response.statusCode, 409);
    EXPECT_EQ(response.body, "busy");
    // Header names in any case: newer Qt sends them in lower case.
    const auto lines = received.toLower().split('\n');
    EXPECT_TRUE(lines.contains("x-xsrf-token: \r")) << received.constData();
    EXPECT_TRUE(lines.contains("content-type: application/json\r")) << received.constData();
    EXPECT_TRUE(lines.contains("x-requested-with: xmlhttprequest\r")) << received.constData();
    EXPECT_TRUE(received.endsWith(R"({"uid":"u1","channel":"c"})"));
}

TEST(Subscription, HandlersRunInOrderOverASnapshotAndStopAtAFailure)
{
    auto subscription = std::make_shared<Subscription>(SubscriptionOptions{.channel = "c"});
    std::string calls;
    std::function<void()> removeSecond;
    auto removeFirst = subscription->onMessage([&](const Json&) {
        calls += "1";
        removeSecond();  // takes effect from the next payload on
    });
    removeSecond = subscription->onMessage([&](const Json&) { calls += "2"; });
    auto removeThird = subscription->onMessage([&](const Json& p) {
        calls += "3";
        if (p == Json("fail"))
            throw std::runtime_error("handler failed");
    });
    auto removeFourth = subscription->onMessage([&](const Json&) { calls += "4"; });
    std::vector<Json> streamed;
    auto listening = subscription->listen([&](const Json& p) { streamed.push_back(p); });

    subscription->runHandler(Json(1));
    EXPECT_EQ(calls, "1234");
    calls.clear();
    EXPECT_THROW(subscription->runHandler(Json("fail")), std::runtime_error);
    EXPECT_EQ(calls, "13");
    calls.clear();
    removeThird();
    removeThird();  // a second call changes nothing
    removeFirst();
    subscription->runHandler(Json(2));
    EXPECT_EQ(calls, "4");
    EXPECT_EQ(streamed, (std::vector<Json>{Json(1), Json("fail"), Json(2)}));
}

TEST(RealtimeCrudEvent, ReadsTheThreeEventsAndRejectsOthers)
{
    const auto read = [](const char* text) { return RealtimeCrudEvent::fromJson(Json::parse(text)); };
    EXPECT_EQ(read(R"({"event":"updated","data":{"id":"o1"}})"),
              (RealtimeCrudEvent{RealtimeCrudEvents::updated, Json::object({{"id", "o1"}})}));
    const auto withoutData = read(R"({"event":"deleted"})");
    EXPECT_EQ(withoutData.event, RealtimeCrudEvents::deleted);
    EXPECT_TRUE(withoutData.data.isNull());
    EXPECT_EQ(read(R"({"event":"created","data":[1]})").toJson().dump(), R"({"event":"created","data":[1]})");
    for (const char* bad : {R"({"event":"moved"})", R"({"event":"Created"})", R"({"data":{}})", R"({"event":1})", "[]"})
        EXPECT_THROW(read(bad), JsonReadError) << bad;
}

TEST(RealtimeSetup, HubBaseIsTheOriginOfTheApiBase)
{
    const std::pair<const char*, const char*> cases[] = {
        {"https://api.example.dz/v1", "https://api.example.dz"},
        {"http://127.0.0.1:3333/api/v1", "http://127.0.0.1:3333"},
        {"https://user:secret@api.example.dz:8443/v1/?q=1#top", "https://api.example.dz:8443"},
        {"https://api.example.dz", "https://api.example.dz"},
    };
    for (const auto& [api, hub] : cases)
        EXPECT_EQ(realtimeHubBase(api), hub) << api;
    HttpClient client("http://127.0.0.1:1/api/v1");
    EXPECT_EQ(realtimeOptions("http://127.0.0.1:3333/api/v1", "x", client).baseUrl, "http://127.0.0.1:3333");
}

TEST(RealtimeSetup, ClientIdsAreTwentyFourSafeCharactersAndDistinct)
{
    static const QRegularExpression shape("^[a-z][a-z0-9]{23}$");
    std::set<QString> seen;
    for (int i = 0; i < 2000; ++i) {
        const QString id = generateRealtimeClientId();
        ASSERT_TRUE(shape.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 2000u);
}

}  // namespace
}  // namespace selvo
