#pragma once

#include "selvo_deroruda/src/kit/core/clock.h"

#include <QCoreApplication>
#include <QObject>

#include <coroutine>
#include <memory>
#include <utility>

namespace selvo::ui {

// `co_await ClockDelay{clock, delay, context}` resumes once the delay has passed
// on `clock`, or on the turn after `context` is destroyed first, so no waiting
// coroutine is left suspended for ever. It answers whether the delay passed;
// either way check your guards afterwards (they read as gone once the context
// went: a widget still reads as there while it tells it goes). The context
// defaults to the application.
struct ClockDelay {
    Clock* clock;
    milliseconds delay;
    QObject* context = QCoreApplication::instance();
    bool elapsed = true;  // written by the wake-up, read on resumption

    [[nodiscard]] bool await_ready() const noexcept { return delay.count() <= 0 || !context; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // Whichever comes first resumes; the awaiter lives in the suspended frame until then.
        struct Wait {
            std::coroutine_handle<> waiter;
            QMetaObject::Connection gone;
        };
        auto wait = std::make_shared<Wait>();
        wait->waiter = handle;
        wait->gone = QObject::connect(context, &QObject::destroyed, [wait, self = this, gone = context] {
            if (!wait->waiter)
                return;
            self->elapsed = false;
            const auto resume = [wait] {
                if (auto h = std::exchange(wait->waiter, {}))
                    h.resume();
            };
            if (auto* app = QCoreApplication::instance(); app && app != gone)
                QMetaObject::invokeMethod(app, resume, Qt::QueuedConnection);
            else
                resume();
        });
        clock->singleShot(delay, context, [wait] {
            QObject::disconnect(wait->gone);
            if (auto h = std::exchange(wait->waiter, {}))
                h.resume();
        });
    }
    bool await_resume() const noexcept { return elapsed; }
};

}  // namespace selvo::ui
