#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace selvo::ui {

using std::chrono::milliseconds;

// A running timer of a Clock; stopping it (or destroying it) cancels it.
class ClockTimer {
public:
    virtual ~ClockTimer() = default;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isActive() const = 0;
};

// The time source of the kit: every delay, duration and animation frame goes
// through one, so tests drive 3 s, 10 s and 30 s snack bars with a ManualClock.
class Clock {
public:
    virtual ~Clock() = default;

    // Monotonic time since an arbitrary start.
    [[nodiscard]] virtual milliseconds now() const = 0;

    // Calls fn after `delay` (again every `delay` when repeating) while `context`
    // lives; the returned timer cancels on stop or destruction.
    [[nodiscard]] virtual std::unique_ptr<ClockTimer> start(milliseconds delay, bool repeat, QObject* context,
                                                            std::function<void()> fn) = 0;

    // A one-off call bound to `context` and owned by the clock.
    virtual void singleShot(milliseconds delay, QObject* context, std::function<void()> fn) = 0;

    // The time between two frames of a motion (an animation, a spinner, a
    // sweep): 16 ms. The system clock's is SELVO_FRAME_INTERVAL_MS when set,
    // read once: the test programs draw each motion in fewer frames (its
    // times, first and last values stay).
    [[nodiscard]] virtual milliseconds frameInterval() const { return milliseconds(16); }

    // A motion's frames: fn every frame interval while `context` lives and the timer runs.
    [[nodiscard]] std::unique_ptr<ClockTimer> startFrames(QObject* context, std::function<void()> fn)
    {
        return start(frameInterval(), true, context, std::move(fn));
    }

    // The wall clock over QTimer; lives for the whole process.
    static Clock* system();
};

// A clock that moves only when a test advances it; due timers fire in time order.
class ManualClock final : public Clock {
public:
    [[nodiscard]] milliseconds now() const override { return m_now; }
    [[nodiscard]] std::unique_ptr<ClockTimer> start(milliseconds delay, bool repeat, QObject* context,
                                                    std::function<void()> fn) override;
    void singleShot(milliseconds delay, QObject* context, std::function<void()> fn) override;

    // Moves time forward by `by`, firing every timer that falls due on the way.
    void advance(milliseconds by);
    [[nodiscard]] std::size_t pendingTimers() const { return m_entries.size(); }

private:
    class Timer;
    struct Entry {
        milliseconds due;
        milliseconds interval;
        bool repeat = false;
        bool bound = false;
        QPointer<QObject> context;
        std::function<void()> fn;
    };
    quint64 add(milliseconds delay, bool repeat, QObject* context, std::function<void()> fn);

    milliseconds m_now{0};
    quint64 m_nextId = 1;
    std::map<quint64, Entry> m_entries;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

public:
    ~ManualClock() override { *m_alive = false; }
};

}  // namespace selvo::ui
