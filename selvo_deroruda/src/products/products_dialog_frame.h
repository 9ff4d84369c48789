#pragma once

#include <QCoroTask>
#include <QObject>
#include <QWidget>

#include <coroutine>

#include "selvo_deroruda/src/core/clock.h"

namespace selvo::ui {

// The card behind the products list's dialogs: the low surface colour with
// corners of 20.
class ProductsDialogCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Waits on a clock; resumes only while `context` lives.
struct ProductsClockDelay {
    Clock* clock;
    milliseconds delay;
    QObject* context;
    [[nodiscard]] bool await_ready() const noexcept { return delay.count() <= 0; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        clock->singleShot(delay, context, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

}  // namespace selvo::ui
