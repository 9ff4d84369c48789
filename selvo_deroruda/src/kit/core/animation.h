#pragma once

#include "selvo_deroruda/src/kit/core/clock.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QWidget;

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

// Whether `widget` can be seen now: shown, not scrolled, clipped or covered
// out of view, its window not minimised, and the application in front.
[[nodiscard]] bool isSeen(const QWidget* widget);

// The frames of a motion with no end of its own (a spinner, a glow, a sweeping
// bar): `frame` runs every `interval` (the clock's frame interval unless set)
// while they are wanted (`start`) and the
// widget is seen. Out of sight they stop; the widget's next show or paint, its
// window's return or the application's starts them again. With a `limit`, one
// showing runs that much seen time at most (a badge glows a few rounds, then
// rests); the widget's next show runs it again.
class SeenFrames final : public QObject {
public:
    struct Options final {
        std::optional<milliseconds> interval;
        std::optional<milliseconds> limit;
        Clock* clock = nullptr;  // none: the widget's scope's
    };
    SeenFrames(QWidget* widget, std::function<void()> frame, Options options);
    ~SeenFrames() override;

    void start();  // from the beginning: elapsed() is 0
    void stop();
    [[nodiscard]] bool isWanted() const { return m_wanted; }
    [[nodiscard]] bool isTicking() const { return m_timer != nullptr; }
    // The seen time run since start (pauses left out), at most the limit; the
    // frame past the limit is the last and sees the limit itself.
    [[nodiscard]] milliseconds elapsed() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resume();
    void pause();
    void tick();
    void watchWindow();
    [[nodiscard]] Clock* clock() const;

    QPointer<QWidget> m_widget;
    std::function<void()> m_frame;
    Options m_options;
    QPointer<QWidget> m_window;
    std::unique_ptr<ClockTimer> m_timer;
    milliseconds m_ran{0};    // before the current run
    milliseconds m_since{0};  // the clock's time at the current run's start
    bool m_wanted = false;
    bool m_rested = false;  // ran its limit in this showing
};

// How Animation::loop repeats.
struct AnimationLoop final {
    int rounds = 0;  // 0: no end
    bool bounce = false;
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
    // Runs 0 → 1 again and again (there and back with `bounce`) while `seenBy`
    // is seen (SeenFrames); with `rounds`, a showing runs that many at most
    // and rests at 0. Any other run, a jump or stop() ends it.
    void loop(QWidget* seenBy, AnimationLoop loop = {});

    [[nodiscard]] milliseconds duration() const { return m_duration; }
    [[nodiscard]] double raw() const { return m_raw; }
    [[nodiscard]] double value() const { return m_curve(m_raw); }
    [[nodiscard]] bool isRunning() const { return m_frames || (m_loop && m_loop->isTicking()); }
    [[nodiscard]] bool isLooping() const { return m_loop != nullptr; }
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
    std::unique_ptr<SeenFrames> m_loop;
};

}  // namespace selvo::ui
