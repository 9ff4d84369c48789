#include "selvo_deroruda/src/kit/core/animation.h"

#include <algorithm>
#include <cmath>

namespace selvo::ui {

const Curve Curve::linear{0, 0, 1, 1};
const Curve Curve::easeIn{0.42, 0, 1, 1};
const Curve Curve::easeOut{0, 0, 0.58, 1};
const Curve Curve::easeInOut{0.42, 0, 0.58, 1};
const Curve Curve::easeOutCubic{0.215, 0.61, 0.355, 1};
const Curve Curve::easeInOutCubic{0.645, 0.045, 0.355, 1};
const Curve Curve::easeOutBack{0.175, 0.885, 0.32, 1.275};

double Curve::operator()(double t) const
{
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    auto bezier = [](double a, double b, double m) {
        return 3 * a * (1 - m) * (1 - m) * m + 3 * b * (1 - m) * m * m + m * m * m;
    };
    double lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        if (bezier(m_x1, m_x2, mid) < t)
            lo = mid;
        else
            hi = mid;
    }
    return bezier(m_y1, m_y2, (lo + hi) / 2);
}

Animation::Animation(Clock* clock, milliseconds duration, Curve curve, QObject* parent)
    : QObject(parent), m_clock(clock), m_duration(duration), m_curve(curve)
{
}

Animation::~Animation() = default;

void Animation::forward()
{
    run(1, milliseconds(std::llround(m_duration.count() * (1 - m_raw))));
}

void Animation::reverse()
{
    run(0, milliseconds(std::llround(m_duration.count() * m_raw)));
}

void Animation::animateTo(double target, milliseconds duration)
{
    run(std::clamp(target, 0.0, 1.0), duration);
}

void Animation::stop()
{
    m_frames.reset();
    m_end.reset();
}

void Animation::setRaw(double raw)
{
    stop();
    m_raw = std::clamp(raw, 0.0, 1.0);
    emit changed();
}

void Animation::run(double target, milliseconds runtime)
{
    stop();
    m_from = m_raw;
    m_target = target;
    if (runtime.count() <= 0 || m_from == target) {
        m_raw = target;
        emit changed();
        finish();
        return;
    }
    m_started = m_clock->now();
    m_runtime = runtime;
    m_frames = m_clock->start(milliseconds(16), true, this, [this] { tick(); });
    m_end = m_clock->start(runtime, false, this, [this] { end(); });
}

void Animation::tick()
{
    const double t = std::clamp(double((m_clock->now() - m_started).count()) / double(m_runtime.count()), 0.0, 1.0);
    // The frame past the runtime ends the run: on Windows the end's timer is a
    // WM_TIMER, which comes only once no posted message waits, and frames and
    // repaints posted on a busy loop held it back for seconds.
    if (t >= 1) {
        end();
        return;
    }
    m_raw = m_from + (m_target - m_from) * t;
    emit changed();
}

void Animation::end()
{
    stop();
    m_raw = m_target;
    emit changed();
    finish();
}

void Animation::finish()
{
    if (m_raw >= 1)
        emit completed();
    else if (m_raw <= 0)
        emit dismissed();
}

}  // namespace selvo::ui
