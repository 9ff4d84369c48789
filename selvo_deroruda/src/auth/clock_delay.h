#pragma once

#include "selvo_deroruda/src/core/clock.h"

#include <QCoreApplication>

#include <coroutine>

namespace selvo::ui {

// `co_await ClockDelay{clock, ms}` resumes after the delay on that clock. The
// wait is bound to the application, not to a widget, so work that must finish
// after its screen has gone still resumes; check a guard afterwards.
struct ClockDelay {
    Clock* clock;
    milliseconds delay;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        clock->singleShot(delay, QCoreApplication::instance(), [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

}  // namespace selvo::ui
