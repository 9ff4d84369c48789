#include "selvo/orders/order_write_turn.h"

#include <QCoreApplication>

#include <algorithm>
#include <deque>
#include <map>
#include <utility>

namespace selvo {

namespace {

struct OrderLane {
    OrderWriteTurn* holder = nullptr;
    std::deque<OrderWriteTurn*> waiting;
};

// The lanes of the orders being written; GUI thread only.
std::map<std::string, OrderLane>& orderLanes()
{
    static std::map<std::string, OrderLane> lanes;
    return lanes;
}

std::uint64_t nextTurnSerial()
{
    static std::uint64_t serial = 0;
    return ++serial;
}

}  // namespace

OrderWriteTurn::OrderWriteTurn(std::string orderId) : m_orderId(std::move(orderId)), m_serial(nextTurnSerial())
{
    OrderLane& lane = orderLanes()[m_orderId];
    if (!lane.holder) {
        lane.holder = this;
        m_held = true;
    } else {
        lane.waiting.push_back(this);
    }
}

OrderWriteTurn::~OrderWriteTurn()
{
    auto& lanes = orderLanes();
    const auto it = lanes.find(m_orderId);
    if (it == lanes.end())
        return;
    OrderLane& lane = it->second;
    if (lane.holder != this) {
        // Gone while waiting (its coroutine ended early).
        lane.waiting.erase(std::remove(lane.waiting.begin(), lane.waiting.end(), this), lane.waiting.end());
        return;
    }
    if (lane.waiting.empty()) {
        lanes.erase(it);
        return;
    }
    OrderWriteTurn* next = lane.waiting.front();
    lane.waiting.pop_front();
    lane.holder = next;
    next->m_held = true;
    // Resumed from the event loop, never from inside this destructor.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [orderId = m_orderId, next, serial = next->m_serial] {
            const auto& all = orderLanes();
            const auto lane = all.find(orderId);
            if (lane != all.end() && lane->second.holder == next && next->m_serial == serial && next->m_waiter)
                std::exchange(next->m_waiter, {}).resume();
        },
        Qt::QueuedConnection);
}

}  // namespace selvo
