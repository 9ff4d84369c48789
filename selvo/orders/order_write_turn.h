#pragma once

#include <coroutine>
#include <cstdint>
#include <string>

namespace selvo {

// The turn of one order for a change built from the order as read from the
// server (its metadata goes whole in the update): such changes run one at a
// time in the order asked, each reading the order once the one before has
// written, so none sends a copy that lacks the other's change.
//
//   OrderWriteTurn turn(orderId);
//   co_await turn;  // held from here until `turn` goes
//   const Order fresh = ...read the order...;
//   ...update built from fresh...
//
// A turn taken while one of the same order is held in the same coroutine
// waits for ever: read and write inside one turn.
class OrderWriteTurn final {
public:
    explicit OrderWriteTurn(std::string orderId);
    ~OrderWriteTurn();
    OrderWriteTurn(const OrderWriteTurn&) = delete;
    OrderWriteTurn& operator=(const OrderWriteTurn&) = delete;

    // What `co_await turn` waits on.
    struct Wait {
        OrderWriteTurn* turn;
        [[nodiscard]] bool await_ready() const noexcept { return turn->m_held; }
        void await_suspend(std::coroutine_handle<> waiter) const noexcept { turn->m_waiter = waiter; }
        void await_resume() const noexcept {}
    };
    [[nodiscard]] Wait operator co_await() noexcept { return Wait{this}; }

private:
    std::string m_orderId;
    std::uint64_t m_serial;
    bool m_held = false;
    std::coroutine_handle<> m_waiter;
};

}  // namespace selvo
