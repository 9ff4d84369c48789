#include "selvo_deroruda/src/kit/core/channel_follow.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"

#include "selvo/core/http_client.h"
#include "selvo/core/http_types.h"
#include "selvo/core/json.h"
#include "selvo/realtime/realtime.h"
#include "selvo/realtime/realtime_setup.h"
#include "selvo/realtime/subscription.h"
#include "selvo/selvo.h"
#include "testing/run_task.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/shared_server.h"
#include "transmit_client/manual_clock.h"
#include "transmit_client/transmit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace selvo::ui {
namespace {

using selvo::testing::waitUntil;

selvo::testing::StandInServer& server() { return selvo::testing::sharedServer(); }

// What a screen does with one request: shows its answer or its failure only
// while the request is still current.
struct Shown {
    std::vector<std::string> lines;
    int ended = 0;
};

QCoro::Task<> load(HttpClient& client, ScopedRequest request, bool withToken, std::string tag, Shown* shown)
{
    try {
        std::optional<CancelToken> token;
        if (withToken)
            token = request.token();
        auto getting = client.get(QStringLiteral("/slow"), {}, token);
        const HttpResponse response = co_await std::move(getting);
        if (request)
            shown->lines.push_back(tag + " " + response.body.toStdString());
    } catch (const RequestCancelled&) {
        if (request)
            shown->lines.push_back(tag + " cancelled");
    } catch (const std::exception&) {
        if (request)
            shown->lines.push_back(tag + " failed");
    }
    ++shown->ended;
}

class RequestScopeTest : public ::testing::Test {
protected:
    void SetUp() override { holdSlowAnswers(); }
    // GET /slow answers once the gate opens.
    void holdSlowAnswers()
    {
        if (gate)
            gate->open();
        server().reset();
        gate = std::make_unique<selvo::testing::AnswerGate>();
        server().route("GET", "/slow", [held = gate->held()](const selvo::testing::LoggedRequest&) {
            held.wait_for(std::chrono::seconds(30));
            return std::optional<selvo::testing::Answer>(selvo::testing::Answer{.status = 200, .body = "\"late\""});
        });
    }
    void TearDown() override
    {
        gate->open();
        server().reset();
    }

    std::unique_ptr<selvo::testing::AnswerGate> gate;
    HttpClient client{QString::fromStdString(server().apiBase())};
};

// What ends the first request while its answer is held; whether a second one
// started meanwhile stays current.
struct EndCase {
    const char* name;
    std::function<void(std::unique_ptr<RequestScope>&, ScopedRequest&)> end;
    bool secondStarted;
};

TEST_F(RequestScopeTest, anEndedRequestIsCancelledAndItsAnswerDropped)
{
    const EndCase cases[] = {
        {"a newer request", [](auto& scope, ScopedRequest& second) { second = scope->start(); }, true},
        {"cancel", [](auto& scope, ScopedRequest&) { scope->cancel(); }, false},
        {"the owner goes", [](auto& scope, ScopedRequest&) { scope.reset(); }, false},
    };
    for (const EndCase& c : cases) {
        for (const bool withToken : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (withToken ? " with token" : " without token"));
            holdSlowAnswers();
            auto scope = std::make_unique<RequestScope>();
            Shown shown;
            const ScopedRequest first = scope->start();
            EXPECT_TRUE(first.current());
            auto running = load(client, first, withToken, "first", &shown);
            ASSERT_TRUE(waitUntil([] { return !server().requests("GET", "/slow").empty(); }, 5000));

            ScopedRequest second;
            c.end(scope, second);
            EXPECT_FALSE(first.current());
            EXPECT_TRUE(first.token().isCancelled());
            EXPECT_EQ(second.current(), c.secondStarted);
            EXPECT_FALSE(second.token().isCancelled());
            if (withToken) {  // aborted while the server still holds the answer
                ASSERT_TRUE(waitUntil([&] { return shown.ended == 1; }, 5000));
            }
            gate->open();
            ASSERT_TRUE(waitUntil([&] { return shown.ended == 1; }, 5000));
            EXPECT_TRUE(shown.lines.empty()) << shown.lines.front();
        }
    }
}

TEST_F(RequestScopeTest, onlyTheLatestOfSeveralShowsItsAnswer)
{
    RequestScope scope;
    Shown shown;
    std::vector<QCoro::Task<>> running;
    for (const char* tag : {"one", "two", "three"})
        running.push_back(load(client, scope.start(), false, tag, &shown));
    ASSERT_TRUE(waitUntil([] { return server().requests("GET", "/slow").size() == 3; }, 5000));
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return shown.ended == 3; }, 5000));
    EXPECT_EQ(shown.lines, std::vector<std::string>{"three \"late\""});
    EXPECT_FALSE(ScopedRequest().current());  // a request never started
}

// Overtaken: ended while its owner lives, so a caller that waits for the later
// request may still use the owner.
TEST(RequestScopeStates, aRequestIsOvertakenOnlyWhileItsScopeLives)
{
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<RequestScope>&, ScopedRequest&)> then;
        bool current;
        bool overtaken;
    };
    const Case cases[] = {
        {"still the latest", [](auto&, ScopedRequest&) {}, true, false},
        {"a newer request", [](auto& scope, ScopedRequest& later) { later = scope->start(); }, false, true},
        {"cancel", [](auto& scope, ScopedRequest&) { scope->cancel(); }, false, true},
        {"the owner goes", [](auto& scope, ScopedRequest&) { scope.reset(); }, false, false},
        {"a newer request, then the owner goes",
         [](auto& scope, ScopedRequest& later) {
             later = scope->start();
             scope.reset();
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto scope = std::make_unique<RequestScope>();
        const ScopedRequest first = scope->start();
        ScopedRequest later;
        c.then(scope, later);
        EXPECT_EQ(first.current(), c.current);
        EXPECT_EQ(first.overtaken(), c.overtaken);
        EXPECT_FALSE(later.overtaken());
    }
    EXPECT_FALSE(ScopedRequest().overtaken());  // never started
}

// A follow over a hub of its own on the stand-in, installed as sv.realtime.
class ChannelFollowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server().reset();
        server().setPingInterval(1h);
        auto options = realtimeOptions(QString::fromStdString(server().apiBase()), clientId, client);
        options.clock = clock;
        hub = std::make_unique<transmit::Transmit>(std::move(options));
        sv.realtime.set(std::make_unique<Realtime>(*hub));
        clock->advance(150ms);
        ASSERT_TRUE(waitUntil([&] { return hub->status() == transmit::TransmitStatus::connected; }, 5000));
    }
    void TearDown() override
    {
        // A leave still on its way would resume into the hub and client gone below.
        EXPECT_TRUE(settled([&] {
            return std::all_of(used.begin(), used.end(),
                               [](const QString& channel) { return sv.realtime->find(channel) == nullptr; });
        }));
        sv.realtime.set(nullptr);
        hub.reset();
        server().reset();
    }

    // Runs `task` while the manual clock moves on, so the hub's waits pass.
    template <typename T>
    T drive(QCoro::Task<T>&& task)
    {
        selvo::testing::TaskOutcome<T> outcome;
        auto running = selvo::testing::awaitInto(std::move(task), &outcome);
        EXPECT_TRUE(waitUntil(
            [&] {
                clock->advance(20ms);
                return outcome.done;
            },
            5000));
        return outcome.take();
    }
    [[nodiscard]] static int calls(const std::string& action, const std::string& channel)
    {
        int n = 0;
        for (const auto& call : server().hubCalls())
            n += call.action == action && call.channel == channel;
        return n;
    }
    void send(const std::string& channel, int n) { server().broadcast(channel, {{"n", n}}); }
    bool settled(const std::function<bool()>& condition)
    {
        return waitUntil(
            [&] {
                clock->advance(20ms);
                return condition();
            },
            5000);
    }

    const QString clientId = generateRealtimeClientId();
    HttpClient client{QString::fromStdString(server().apiBase())};
    std::shared_ptr<transmit::ManualClock> clock = std::make_shared<transmit::ManualClock>();
    std::unique_ptr<transmit::Transmit> hub;
    std::vector<QString> used;  // the channels a test followed
};

// How a follow ends; the channel is left once, and only by the last owner.
struct LeaveCase {
    const char* name;
    std::function<void(std::unique_ptr<ChannelFollow>&)> end;
    bool otherHolds;
    int unsubscribes;
};

TEST_F(ChannelFollowTest, aFollowLeavesItsChannelOnceWhenItEnds)
{
    const auto twiceThenGone = [](std::unique_ptr<ChannelFollow>& follow) {
        follow->leave();
        follow->leave();
        follow.reset();
    };
    used.push_back(QStringLiteral("elsewhere"));
    const LeaveCase cases[] = {
        {"destroyed", [](auto& follow) { follow.reset(); }, false, 1},
        {"left twice then destroyed", twiceThenGone, false, 1},
        {"left twice then destroyed beside another owner", twiceThenGone, true, 0},
        {"moved to another channel", [](auto& follow) { (void)follow->follow(QStringLiteral("elsewhere"), {}); },
         false, 1},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString channel = QStringLiteral("stores/%1/orders").arg(QString::fromUtf8(c.name).replace(' ', '_'));
        const std::string wire = channel.toStdString();
        used.push_back(channel);
        auto follow = std::make_unique<ChannelFollow>();
        std::vector<Json> seen;
        ASSERT_TRUE(drive(follow->follow(channel, [&seen](const Json& payload) { seen.push_back(payload); })));
        EXPECT_TRUE(follow->isFollowing());
        EXPECT_EQ(follow->channel(), channel);
        ChannelFollow other;
        if (c.otherHolds) {
            ASSERT_TRUE(drive(other.follow(channel, {})));
        }
        send(wire, 1);
        ASSERT_TRUE(settled([&] { return seen.size() == 1; }));

        c.end(follow);
        EXPECT_EQ(sv.realtime->holds(channel), c.otherHolds ? 1 : 0);
        send(wire, 2);
        if (c.unsubscribes > 0) {
            ASSERT_TRUE(settled([&] { return calls("unsubscribe", wire) == c.unsubscribes; }));
        }
        ASSERT_TRUE(settled([&] { return sv.realtime->find(channel) == nullptr || c.otherHolds; }));
        EXPECT_EQ(calls("unsubscribe", wire), c.unsubscribes);
        EXPECT_EQ(calls("subscribe", wire), 1);
        EXPECT_EQ(seen.size(), 1u);  // nothing reaches a follow that ended
        other.leave();
        ASSERT_TRUE(settled([&] { return sv.realtime->find(channel) == nullptr; }));
    }
}

TEST_F(ChannelFollowTest, aFollowGoneWhileJoiningLeavesTheChannelOnceJoined)
{
    const QString channel = QStringLiteral("users/u1/image_generations");
    used.push_back(channel);
    int seen = 0;
    selvo::testing::TaskOutcome<bool> outcome;
    {
        ChannelFollow follow;
        auto following = follow.follow(channel, [&seen](const Json&) { ++seen; });
        auto running = selvo::testing::awaitInto(std::move(following), &outcome);
        EXPECT_FALSE(outcome.done);  // the subscribe is on its way
    }
    ASSERT_TRUE(settled([&] { return outcome.done; }));
    EXPECT_FALSE(outcome.take());
    ASSERT_TRUE(settled([&] { return calls("unsubscribe", channel.toStdString()) == 1; }));
    EXPECT_EQ(sv.realtime->holds(channel), 0);
    send(channel.toStdString(), 1);
    EXPECT_EQ(seen, 0);
}

TEST_F(ChannelFollowTest, aFollowKeepsReceivingAfterTheHubReconnects)
{
    const QString channel = QStringLiteral("stores/s1/orders");
    used.push_back(channel);
    std::vector<Json> seen;
    int rereads = 0;
    ChannelFollow follow;
    follow.setWhenBack([&rereads] { ++rereads; });
    ASSERT_TRUE(drive(follow.follow(channel, [&seen](const Json& payload) { seen.push_back(payload); })));
    EXPECT_EQ(rereads, 0);  // not on the first join

    server().dropStreams();
    ASSERT_TRUE(waitUntil([&] { return hub->status() == transmit::TransmitStatus::reconnecting; }, 5000));
    clock->advance(*clock->nextDelay());
    ASSERT_TRUE(settled([&] { return calls("subscribe", channel.toStdString()) == 2; }));
    ASSERT_TRUE(settled([&] {
        return follow.subscription() && follow.subscription()->status() == transmit::SubscriptionStatus::created;
    }));
    ASSERT_TRUE(settled([&] { return rereads == 1; }));  // once the channel is held again
    send(channel.toStdString(), 7);
    ASSERT_TRUE(settled([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen.front()["n"].value(), nlohmann::ordered_json(7));
    EXPECT_TRUE(follow.isFollowing());
    EXPECT_EQ(calls("unsubscribe", channel.toStdString()), 0);
    follow.leave();

    // A follow that left reads nothing again when the hub comes back.
    server().dropStreams();
    ASSERT_TRUE(waitUntil([&] { return hub->status() == transmit::TransmitStatus::reconnecting; }, 5000));
    clock->advance(*clock->nextDelay());
    ASSERT_TRUE(settled([&] { return hub->status() == transmit::TransmitStatus::connected; }));
    EXPECT_EQ(rereads, 1);
}

}  // namespace
}  // namespace selvo::ui
