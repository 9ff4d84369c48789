#pragma once

// A one-shot completion that any number of coroutines can wait for: it ends
// once, with a JSON value or an error. Waiters resume from the event loop, so
// whoever completes it is never re-entered.

#include "selvo/core/json.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace selvo::code_editor {

class Completion final : public std::enable_shared_from_this<Completion> {
public:
    [[nodiscard]] bool isDone() const { return m_done; }

    void complete(Json value)
    {
        if (m_done)
            return;
        m_value = std::move(value);
        finish();
    }
    void fail(std::exception_ptr error)
    {
        if (m_done)
            return;
        m_error = std::move(error);
        finish();
    }

    struct Awaiter {
        std::shared_ptr<Completion> self;
        [[nodiscard]] bool await_ready() const noexcept { return self->m_done; }
        void await_suspend(std::coroutine_handle<> handle) { self->m_waiters.push_back(handle); }
        Json await_resume() const
        {
            if (self->m_error)
                std::rethrow_exception(self->m_error);
            return self->m_value;
        }
    };
    // Waits on a shared copy, so the completion outlives its owner while waited for.
    [[nodiscard]] Awaiter wait() { return Awaiter{shared_from_this()}; }

private:
    void finish()
    {
        m_done = true;
        for (std::coroutine_handle<> handle : std::exchange(m_waiters, {}))
            QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }

    bool m_done = false;
    Json m_value;
    std::exception_ptr m_error;
    std::vector<std::coroutine_handle<>> m_waiters;
};

}  // namespace selvo::code_editor
