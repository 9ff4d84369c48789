#include "selvo/orders/order_write_turn.h"

#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QCoroTask>

#include <memory>
#include <string>
#include <vector>

using namespace selvo;
using selvo::testing::waitUntil;

namespace {

// Takes the order's turn and notes `name` once it holds it.
QCoro::Task<> noteTurn(std::string orderId, std::string name, std::vector<std::string>* log)
{
    OrderWriteTurn turn(orderId);
    co_await turn;
    log->push_back(name);
}

}  // namespace

TEST(OrderWriteTurnTest, TurnsOfOneOrderRunInTheOrderAskedAndOtherOrdersDoNotWait)
{
    std::vector<std::string> log;
    auto first = std::make_unique<OrderWriteTurn>("o1");
    auto second = noteTurn("o1", "second", &log);
    auto third = noteTurn("o1", "third", &log);
    auto other = noteTurn("o2", "other", &log);
    EXPECT_EQ(log, (std::vector<std::string>{"other"}));
    first.reset();
    // Handed on from the event loop, not from inside the turn that went.
    EXPECT_EQ(log, (std::vector<std::string>{"other"}));
    ASSERT_TRUE(waitUntil([&] { return third.isReady(); }));
    EXPECT_EQ(log, (std::vector<std::string>{"other", "second", "third"}));
}

TEST(OrderWriteTurnTest, ATurnGoneBeforeItsTurnCameHoldsNothing)
{
    auto held = std::make_unique<OrderWriteTurn>("o1");
    auto waiting = std::make_unique<OrderWriteTurn>("o1");
    waiting.reset();
    held.reset();
    std::vector<std::string> log;
    auto next = noteTurn("o1", "next", &log);
    EXPECT_EQ(log, (std::vector<std::string>{"next"}));
}
