#pragma once

#include <QCoroTask>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <cstdint>
#include <utility>
#include <vector>

namespace transmit {

using Milliseconds = std::chrono::milliseconds;

// A pending single-shot timer; destroying it cancels it.
class Timer {
public:
    virtual ~Timer() = default;
};

// Time as the realtime client sees it: a monotonic "now" and single-shot timers.
// The system clock runs on Qt timers; tests use ManualClock and advance it.
class Clock {
public:
    virtual ~Clock() = default;

    [[nodiscard]] virtual Milliseconds now() const = 0;
    // Calls `onFire` once after `delay`, unless the returned timer is destroyed first.
    [[nodiscard]] virtual std::unique_ptr<Timer> start(Milliseconds delay, std::function<void()> onFire) = 0;
};

// The process-wide clock on Qt timers and the steady clock.
[[nodiscard]] std::shared_ptr<Clock> systemClock();

// Awaits `delay` on `clock`. Destroying the suspended coroutine cancels the wait.
class SleepAwaiter final {
public:
    SleepAwaiter(Clock& clock, Milliseconds delay) : m_clock(clock), m_delay(delay) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        m_timer = m_clock.start(m_delay, [handle] { handle.resume(); });
    }
    void await_resume() noexcept {}

private:
    Clock& m_clock;
    Milliseconds m_delay;
    std::unique_ptr<Timer> m_timer;
};

[[nodiscard]] inline SleepAwaiter sleepFor(Clock& clock, Milliseconds delay) { return {clock, delay}; }

// Sleeps their owner can cut short: wake() resumes every sleeping coroutine at
// once, so loops waiting on it end when their owner closes.
class Alarm final {
public:
    class Awaiter final {
    public:
        Awaiter(Alarm& alarm, Clock& clock, Milliseconds delay) : m_alarm(&alarm), m_clock(&clock), m_delay(delay) {}
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            Alarm* alarm = m_alarm;
            const std::uint64_t id = ++alarm->m_lastId;
            alarm->m_sleepers.push_back({id, handle, nullptr});
            auto timer = m_clock->start(m_delay, [alarm, id] { alarm->ring(id); });
            for (Sleeper& sleeper : alarm->m_sleepers)
                if (sleeper.id == id)
                    sleeper.timer = std::move(timer);
        }
        void await_resume() const noexcept {}

    private:
        Alarm* m_alarm;
        Clock* m_clock;
        Milliseconds m_delay;
    };

    Alarm() = default;
    Alarm(const Alarm&) = delete;
    Alarm& operator=(const Alarm&) = delete;

    [[nodiscard]] Awaiter sleep(Clock& clock, Milliseconds delay) { return {*this, clock, delay}; }
    [[nodiscard]] std::size_t sleepers() const { return m_sleepers.size(); }
    // Resumes every sleeper now.
    void wake()
    {
        auto sleepers = std::move(m_sleepers);
        m_sleepers.clear();
        for (Sleeper& sleeper : sleepers) {
            sleeper.timer.reset();
            sleeper.handle.resume();
        }
    }

private:
    struct Sleeper {
        std::uint64_t id;
        std::coroutine_handle<> handle;
        std::unique_ptr<Timer> timer;
    };
    // The timer of `id` fired (clocks allow a timer to be destroyed in its callback).
    void ring(std::uint64_t id)
    {
        for (auto it = m_sleepers.begin(); it != m_sleepers.end(); ++it) {
            if (it->id != id)
                continue;
            const auto handle = it->handle;
            m_sleepers.erase(it);
            handle.resume();
            return;
        }
    }

    std::uint64_t m_lastId = 0;
    std::vector<Sleeper> m_sleepers;
};

}  // namespace transmit
