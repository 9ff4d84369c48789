#include "selvo_deroruda/src/ai/image_studio/throttled_refresh.h"

#include "selvo_deroruda/src/kit/core/clock.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcStudioRefresh, "selvo.ui.imageStudio")

namespace selvo::ui {

ThrottledRefresh::ThrottledRefresh(Clock* clock, std::function<QCoro::Task<>()> run, std::chrono::milliseconds gap,
                                   QObject* parent)
    : QObject(parent), m_clock(clock ? clock : Clock::system()), m_run(std::move(run)), m_gap(gap)
{
}

void ThrottledRefresh::request()
{
    if (m_running || m_scheduled) {
        m_pending = true;  // folded into the next run
        return;
    }
    schedule();
}

void ThrottledRefresh::schedule()
{
    m_pending = false;
    const std::chrono::milliseconds now = m_clock->now();
    const std::chrono::milliseconds due = m_lastStart ? *m_lastStart + m_gap : now;
    if (due <= now) {
        start();
        return;
    }
    m_scheduled = true;
    m_clock->singleShot(due - now, this, [this] {
        m_scheduled = false;
        m_pending = false;  // this run covers every request until it starts
        start();
    });
}

QCoro::Task<> ThrottledRefresh::start()
{
    QPointer<ThrottledRefresh> guard(this);
    m_running = true;
    m_lastStart = m_clock->now();
    try {
        co_await m_run();
    } catch (const std::exception& error) {
        qCWarning(lcStudioRefresh) << "refresh failed:" << error.what();
    }
    if (!guard)
        co_return;
    m_running = false;
    if (m_pending)
        schedule();
}

}  // namespace selvo::ui
