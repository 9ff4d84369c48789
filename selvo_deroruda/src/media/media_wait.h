#pragma once

#include "selvo_deroruda/src/core/clock.h"

#include <QCoreApplication>
#include <QCoroTask>

#include <coroutine>

namespace selvo::ui::media {

// Resumes after `delay` on `clock`, always (check your guard afterwards).
struct ClockDelay {
    Clock* clock;
    milliseconds delay;
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        clock->singleShot(delay, QCoreApplication::instance(), [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

inline ClockDelay waitOn(Clock* clock, milliseconds delay)
{
    return ClockDelay{clock, delay};
}

}  // namespace selvo::ui::media
