#include "selvo_deroruda/src/shell/stores/wait_for.h"

#include <QCoreApplication>

#include <coroutine>
#include <memory>

namespace selvo::ui {

namespace {

// Resumes the awaiting coroutine, from the event loop, once fire() is called.
struct Wake {
    struct State {
        bool fired = false;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> state = std::make_shared<State>();

    [[nodiscard]] bool await_ready() const noexcept { return state->fired; }
    void await_suspend(std::coroutine_handle<> handle) { state->waiter = handle; }
    void await_resume() const noexcept {}

    void fire() const
    {
        if (state->fired)
            return;
        state->fired = true;
        if (auto waiter = std::exchange(state->waiter, {}))
            QMetaObject::invokeMethod(QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    }
};

}  // namespace

QCoro::Task<> waitForState(QPointer<ReraviriStoresBloc> stores,
                           std::function<bool(const ReraviriStoresState&)> condition, Clock* clock,
                           std::optional<milliseconds> timeout)
{
    if (!stores)
        co_return;
    Wake wake;
    QObject context;
    QObject::connect(stores.data(), &ReraviriStoresBloc::stateChanged, &context,
                     [wake, condition](const ReraviriStoresState& state) {
                         if (condition(state))
                             wake.fire();
                     });
    QObject::connect(stores.data(), &QObject::destroyed, &context, [wake] { wake.fire(); });
    std::unique_ptr<ClockTimer> timer;
    if (timeout)
        timer = (clock ? clock : Clock::system())->start(*timeout, false, &context, [wake] { wake.fire(); });
    co_await wake;
}

}  // namespace selvo::ui
