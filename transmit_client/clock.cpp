#include "transmit_client/clock.h"

#include <QPointer>
#include <QTimer>

namespace transmit {

namespace {

class QtTimer final : public Timer {
public:
    QtTimer(Milliseconds delay, std::function<void()> onFire) : m_timer(new QTimer())
    {
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer.data(), &QTimer::timeout, m_timer.data(), std::move(onFire));
        m_timer->start(delay);
    }
    // The callback may destroy its own timer, so the QTimer goes later.
    ~QtTimer() override
    {
        if (m_timer) {
            m_timer->stop();
            m_timer->disconnect();
            m_timer->deleteLater();
        }
    }

private:
    QPointer<QTimer> m_timer;
};

class SystemClock final : public Clock {
public:
    [[nodiscard]] Milliseconds now() const override
    {
        return std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    }
    [[nodiscard]] std::unique_ptr<Timer> start(Milliseconds delay, std::function<void()> onFire) override
    {
        return std::make_unique<QtTimer>(delay, std::move(onFire));
    }
};

}  // namespace

std::shared_ptr<Clock> systemClock()
{
    static const auto clock = std::make_shared<SystemClock>();
    return clock;
}

}  // namespace transmit
