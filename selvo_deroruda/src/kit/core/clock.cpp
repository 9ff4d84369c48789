#include "selvo_deroruda/src/kit/core/clock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace selvo::ui {

namespace {

class QtClockTimer final : public ClockTimer {
public:
    QtClockTimer(milliseconds delay, bool repeat, QObject* context, std::function<void()> fn)
    {
        m_timer.setSingleShot(!repeat);
        m_timer.setInterval(delay);
        QObject::connect(&m_timer, &QTimer::timeout, context ? context : &m_timer, std::move(fn));
        m_timer.start();
    }
    void stop() override { m_timer.stop(); }
    [[nodiscard]] bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class SystemClock final : public Clock {
public:
    SystemClock()
    {
        m_elapsed.start();
        bool given = false;
        const int frame = qEnvironmentVariableIntValue("SELVO_FRAME_INTERVAL_MS", &given);
        if (given && frame > 0)
            m_frame = milliseconds(frame);
    }
    [[nodiscard]] milliseconds now() const override { return milliseconds(m_elapsed.elapsed()); }
    [[nodiscard]] std::unique_ptr<ClockTimer> start(milliseconds delay, bool repeat, QObject* context,
                                                    std::function<void()> fn) override
    {
        return std::make_unique<QtClockTimer>(delay, repeat, context, std::move(fn));
    }
    void singleShot(milliseconds delay, QObject* context, std::function<void()> fn) override
    {
        QTimer::singleShot(delay, context, std::move(fn));
    }
    [[nodiscard]] milliseconds frameInterval() const override { return m_frame; }

private:
    QElapsedTimer m_elapsed;
    milliseconds m_frame{16};
};

}  // namespace

Clock* Clock::system()
{
    static SystemClock clock;
    return &clock;
}

class ManualClock::Timer final : public ClockTimer {
public:
    Timer(ManualClock* clock, quint64 id) : m_clock(clock), m_id(id), m_alive(clock->m_alive) {}
    ~Timer() override { stop(); }
    void stop() override
    {
        if (*m_alive)
            m_clock->m_entries.erase(m_id);
    }
    [[nodiscard]] bool isActive() const override { return *m_alive && m_clock->m_entries.count(m_id) > 0; }

private:
    ManualClock* m_clock;
    quint64 m_id;
    std::shared_ptr<bool> m_alive;
};

quint64 ManualClock::add(milliseconds delay, bool repeat, QObject* context, std::function<void()> fn)
{
    const quint64 id = m_nextId++;
    const milliseconds step = std::max(delay, milliseconds(repeat ? 1 : 0));
    m_entries.emplace(id, Entry{m_now + step, step, repeat, context != nullptr, context, std::move(fn)});
    return id;
}

std::unique_ptr<ClockTimer> ManualClock::start(milliseconds delay, bool repeat, QObject* context,
                                               std::function<void()> fn)
{
    return std::make_unique<Timer>(this, add(delay, repeat, context, std::move(fn)));
}

void ManualClock::singleShot(milliseconds delay, QObject* context, std::function<void()> fn)
{
    add(delay, false, context, std::move(fn));
}

void ManualClock::advance(milliseconds by)
{
    const milliseconds target = m_now + by;
    for (;;) {
        auto next = m_entries.end();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->second.due <= target && (next == m_entries.end() || it->second.due < next->second.due))
                next = it;
        }
        if (next == m_entries.end())
            break;
        Entry& entry = next->second;
        m_now = std::max(m_now, entry.due);
        const bool dead = entry.bound && !entry.context;
        std::function<void()> fn = entry.fn;
        if (entry.repeat && !dead)
            entry.due += entry.interval;
        else
            m_entries.erase(next);
        if (!dead)
            fn();
    }
    m_now = target;
}

}  // namespace selvo::ui
