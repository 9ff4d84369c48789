#pragma once

#include <QCoroTask>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>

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

}  // namespace transmit
