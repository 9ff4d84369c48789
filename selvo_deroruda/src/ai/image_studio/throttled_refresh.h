#pragma once

#include <QCoroTask>
#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

namespace selvo::ui {

class Clock;

// Runs an asynchronous refresh on request, at most one at a time and at
// least `gap` apart; requests that arrive meanwhile are folded into one
// trailing run.
class ThrottledRefresh final : public QObject {
    Q_OBJECT
public:
    ThrottledRefresh(Clock* clock, std::function<QCoro::Task<>()> run,
                     std::chrono::milliseconds gap = std::chrono::milliseconds(1000), QObject* parent = nullptr);

    void request();
    [[nodiscard]] bool isRunning() const { return m_running; }

private:
    QCoro::Task<> start();
    void schedule();

    Clock* m_clock;
    std::function<QCoro::Task<>()> m_run;
    std::chrono::milliseconds m_gap;
    std::optional<std::chrono::milliseconds> m_lastStart;
    bool m_running = false;
    bool m_pending = false;
    bool m_scheduled = false;
};

}  // namespace selvo::ui
