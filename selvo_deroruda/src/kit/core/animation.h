#pragma once

#include "selvo_deroruda/src/kit/core/clock.h"

#include <QObject>

#include <functional>

namespace selvo::ui {

// Easing curves as cubic Béziers through (0,0) and (1,1); a control point
// above 1 overshoots (easeOutBack).
class Curve final {
public:
    constexpr Curve(double x1, double y1, double x2, double y2) : m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2) {}
    [[nodiscard]] double operator()(double t) const;

    static const Curve linear;
    static const Curve easeIn;
    static const Curve easeOut;
    static const Curve easeInOut;
    static const Curve easeOutCubic;
    static const Curve easeInOutCubic;
    static const Curve easeOutBack;

private:
    double m_x1, m_y1, m_x2, m_y2;
};

// A value running from 0 to 1 (forward) or back (reverse) over a duration on a
// Clock, with a curve applied; ticks about every 16 ms. Like a controller of a
// declarative toolkit: running from the middle takes the remaining share of the
// duration.
class Animation final : public QObject {
    Q_OBJECT
public:
    Animation(Clock* clock, milliseconds duration, Curve curve = Curve::linear, QObject* parent = nullptr);
    ~Animation() override;

    void forward();
    void reverse();
    // Runs to `target` (0..1) over `duration` regardless of the distance.
    void animateTo(double target, milliseconds duration);
    void stop();
    void setRaw(double raw);  // jumps; stops a run
    void setDuration(milliseconds duration) { m_duration = duration; }

    [[nodiscard]] milliseconds duration() const { return m_duration; }
    [[nodiscard]] double raw() const { return m_raw; }
    [[nodiscard]] double value() const { return m_curve(m_raw); }
    [[nodiscard]] bool isRunning() const { return m_frames != nullptr; }
    [[nodiscard]] bool isForward() const { return m_target >= m_from; }

signals:
    void changed();
    void completed();  // reached 1 running forward
    void dismissed();  // reached 0 running in reverse

private:
    void run(double target, milliseconds runtime);
    void tick();
    void end();
    void finish();

    Clock* m_clock;
    milliseconds m_duration;
    Curve m_curve;
    double m_raw = 0;
    double m_from = 0;
    double m_target = 0;
    milliseconds m_started{0};
    milliseconds m_runtime{0};
    std::unique_ptr<ClockTimer> m_frames;
    std::unique_ptr<ClockTimer> m_end;
};

}  // namespace selvo::ui
