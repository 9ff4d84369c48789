#include "selvo_deroruda/src/kit/core/animation.h"

#include "selvo_deroruda/src/kit/core/cached_blur.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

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

bool isSeen(const QWidget* widget)
{
    if (!widget || !widget->isVisible() || widget->window()->isMinimized())
        return false;
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        return false;
    // Under a dialog's blurred backdrop a motion shows as a smear, and each
    // of its frames would blur the whole window again.
    if (isUnderCachedBlur(widget))
        return false;
    return !widget->visibleRegion().isEmpty();
}

SeenFrames::SeenFrames(QWidget* widget, std::function<void()> frame, Options options)
    : m_widget(widget), m_frame(std::move(frame)), m_options(options)
{
    widget->installEventFilter(this);
    // Qt::ApplicationActive comes back to the front with no event on the widget.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::applicationStateChanged, this, [this] { resume(); });
}

SeenFrames::~SeenFrames()
{
    if (m_widget)
        m_widget->removeEventFilter(this);
    if (m_window)
        m_window->removeEventFilter(this);
}

Clock* SeenFrames::clock() const
{
    return m_options.clock ? m_options.clock : RootScope::clockOf(m_widget);
}

void SeenFrames::start()
{
    stop();
    m_wanted = true;
    m_rested = false;
    m_ran = milliseconds(0);
    resume();
}

void SeenFrames::stop()
{
    m_wanted = false;
    pause();
}

milliseconds SeenFrames::elapsed() const
{
    milliseconds ran = m_ran;
    if (m_timer)
        ran += clock()->now() - m_since;
    return m_options.limit ? std::min(ran, *m_options.limit) : ran;
}

void SeenFrames::resume()
{
    if (!m_wanted || m_rested || m_timer || !m_widget)
        return;
    if (!isSeen(m_widget)) {
        watchWindow();  // a minimised window's return paints nothing
        return;
    }
    m_since = clock()->now();
    Clock* const ticks = clock();
    m_timer = ticks->start(m_options.interval.value_or(ticks->frameInterval()), true, this, [this] { tick(); });
}

void SeenFrames::pause()
{
    if (!m_timer)
        return;
    m_ran = elapsed();
    m_timer.reset();
}

void SeenFrames::tick()
{
    if (!isSeen(m_widget)) {
        pause();
        watchWindow();
        return;
    }
    if (m_options.limit && elapsed() >= *m_options.limit) {
        pause();
        m_rested = true;
    }
    m_frame();
}

void SeenFrames::watchWindow()
{
    QWidget* window = m_widget ? m_widget->window() : nullptr;
    if (window == m_window || window == m_widget)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window)
        window->installEventFilter(this);
}

bool SeenFrames::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (watched == m_widget && m_rested) {  // a new showing
            m_rested = false;
            m_ran = milliseconds(0);
        }
        resume();
        break;
    case QEvent::Paint:
    case QEvent::WindowStateChange:
        resume();
        break;
    case QEvent::Hide:
        if (watched == m_widget)
            pause();
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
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
    m_loop.reset();
}

void Animation::loop(QWidget* seenBy, AnimationLoop loop)
{
    stop();
    const milliseconds round = m_duration * (loop.bounce ? 2 : 1);
    std::optional<milliseconds> limit;
    if (loop.rounds > 0)
        limit = round * loop.rounds;
    const auto frame = [this, round, bounce = loop.bounce] {
        const double at = std::fmod(double(m_loop->elapsed().count()), double(std::max<qint64>(1, round.count())));
        const double t = at / double(std::max<qint64>(1, m_duration.count()));
        m_raw = bounce && t > 1 ? 2 - t : std::min(t, 1.0);
        emit changed();
    };
    m_loop = std::make_unique<SeenFrames>(seenBy, frame, SeenFrames::Options{.limit = limit, .clock = m_clock});
    m_raw = 0;
    m_loop->start();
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
    m_frames = m_clock->startFrames(this, [this] { tick(); });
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
