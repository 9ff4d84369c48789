#pragma once

#include <QCoroTask>

#include <QEventLoop>

#include <exception>
#include <functional>
#include <optional>

namespace selvo::testing {

// What a started task ended with: its value or what it threw.
template <typename T>
struct TaskOutcome {
    bool done = false;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    std::exception_ptr error;
    std::function<void()> onDone;

    // The value, rethrowing what the task threw; call once it is done.
    T take()
    {
        if (error)
            std::rethrow_exception(error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*result);
    }
};

// Awaits `task` and records how it ended in `outcome`, which must outlive it.
template <typename T>
QCoro::Task<> awaitInto(QCoro::Task<T> task, TaskOutcome<T>* outcome)  // outlives the call: runTask's
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->result.emplace(true);
        } else {
            outcome->result.emplace(co_await std::move(task));
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
    if (outcome->onDone)
        outcome->onDone();
}

// Runs a coroutine to completion on a nested Qt event loop and returns its value,
// rethrowing what it threw.
template <typename T>
T runTask(QCoro::Task<T>&& task)
{
    QEventLoop loop;
    TaskOutcome<T> outcome;
    outcome.onDone = [&loop] { loop.quit(); };
    auto running = awaitInto(std::move(task), &outcome);
    if (!outcome.done)
        loop.exec();
    return outcome.take();
}

}  // namespace selvo::testing

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace selvo::testing {

// Runs the event loop until `condition` holds or `timeoutMs` passes; returns the condition.
// Sanitizer builds run several times slower: wall-clock bounds stretch with them.
// SELVO_WAIT_SCALE stretches them further (a run under a memory checker).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kBuildWaitScale = 4;
#else
inline constexpr int kBuildWaitScale = 1;
#endif

inline int waitScale()
{
    static const int scale = [] {
        bool ok = false;
        const int extra = qEnvironmentVariableIntValue("SELVO_WAIT_SCALE", &ok);
        return kBuildWaitScale * (ok && extra > 0 ? extra : 1);
    }();
    return scale;
}

// Runs the event loop for about 5 ms, then deletes what was left for later
// deletion, as the application's own loop does once each event returns: a
// nested loop started from a test's body would otherwise keep widgets retired
// by the test's clicks alive (hidden) to the end of the test.
inline void spinOnce()
{
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs once a wait's condition holds, a check of its own the program installs
// (the app tests': where the focus was left); none by default.
inline std::function<void()>& afterEachWait()
{
    static std::function<void()> check;
    return check;
}

inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 3000)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > qint64(timeoutMs) * waitScale())
            return false;
        spinOnce();
    }
    if (const std::function<void()>& check = afterEachWait())
        check();
    return true;
}

// Runs the event loop for `ms` of wall time, unstretched (pauses that tests
// time against real timers).
inline void spinEventLoop(int ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() <= ms)
        spinOnce();
}

// Delivers what was posted and left for the event loop (queued calls, later
// deletions), until nothing more is posted: what a teardown queued runs before
// the program ends.
inline void deliverPosted()
{
    for (int round = 0; round < 10 && QCoreApplication::instance(); ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
    }
}

}  // namespace selvo::testing
