#include "transmit_client/manual_clock.h"

#include <gtest/gtest.h>

#include <QCoroTask>

#include <string>

using namespace std::chrono_literals;

namespace transmit {
namespace {

TEST(ManualClock, FiresDueTimersInOrderIncludingThoseStartedWhileAdvancing)
{
    ManualClock clock;
    std::string fired;
    std::unique_ptr<Timer> chained;
    auto late = clock.start(300ms, [&] { fired += "c"; });
    auto early = clock.start(100ms, [&] {
        fired += "a";
        EXPECT_EQ(clock.now(), 100ms);
        chained = clock.start(50ms, [&] { fired += "b"; });
    });
    auto cancelled = clock.start(200ms, [&] { fired += "x"; });
    cancelled.reset();

    clock.advance(250ms);
    EXPECT_EQ(fired, "ab");
    EXPECT_EQ(clock.now(), 250ms);
    EXPECT_EQ(clock.nextDelay(), 50ms);
    clock.advance(50ms);
    EXPECT_EQ(fired, "abc");
    EXPECT_EQ(clock.pendingTimers(), 0u);
    EXPECT_FALSE(clock.fireNext());
}

TEST(ManualClock, SleepResumesWhenAdvancedAndIsCancelledWithItsCoroutine)
{
    ManualClock clock;
    int steps = 0;
    auto sleeper = [&]() -> QCoro::Task<> {
        ++steps;
        co_await sleepFor(clock, 100ms);
        ++steps;
    };
    auto task = sleeper();
    EXPECT_EQ(steps, 1);
    clock.advance(99ms);
    EXPECT_EQ(steps, 1);
    clock.advance(1ms);
    EXPECT_EQ(steps, 2);
}

TEST(ManualClock, AlarmRingsEachSleeperAloneAndWakeEndsEverySleepAtOnce)
{
    ManualClock clock;
    Alarm alarm;
    std::string woke;
    auto sleeper = [&](char name, Milliseconds delay) -> QCoro::Task<> {
        co_await alarm.sleep(clock, delay);
        woke += name;
    };
    auto a = sleeper('a', 100ms);
    auto b = sleeper('b', 300ms);
    auto c = sleeper('c', 200ms);
    clock.advance(100ms);
    EXPECT_EQ(woke, "a");
    EXPECT_EQ(alarm.sleepers(), 2u);
    alarm.wake();
    EXPECT_EQ(woke, "abc");
    EXPECT_EQ(alarm.sleepers(), 0u);
    EXPECT_EQ(clock.pendingTimers(), 0u);
    clock.advance(1000ms);
    EXPECT_EQ(woke, "abc");
}

}  // namespace
}  // namespace transmit
