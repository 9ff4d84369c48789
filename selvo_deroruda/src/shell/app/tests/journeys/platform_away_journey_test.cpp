// The platform goes away in the middle of the merchant's work and comes back:
// a write meanwhile shows its error and changes nothing; once it is back the
// orders list is live again, catches up with what changed meanwhile, and the
// next write lands.

#include "selvo_deroruda/src/shell/app/tests/journeys/order_rows.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::waitUntil;

class PlatformAwayJourney : public Journey {
public:
    void TearDown() override
    {
        // Whatever failed, the server listens again for the fixture's end.
        if (server && m_port && !m_listening)
            server->start(m_port);
        Journey::TearDown();
    }

    void goAway()
    {
        m_port = server->port();
        server->stop();
        m_listening = false;
    }
    void comeBack()
    {
        server->start(m_port);
        m_listening = true;
    }

    // Whether the store's orders channel was joined again, on an open stream,
    // after the first `before` hub calls.
    static bool rejoined(std::size_t before)
    {
        return waitUntil([&] { return joinedOnOpenStream("stores/s1/orders", before); }, 30000);
    }

    // The orders list once it shows orders, its store's channel is joined on
    // the open stream and the reload that follows the hub's reconnection after
    // the sign-in has landed: the platform may then go away without a load of
    // that time failing and emptying the list.
    static OrdersView* listedOrders()
    {
        OrdersView* view = loadedOrders();
        const bool listed = view && waitUntil([&] {
            const auto& state = view->bloc().state();
            return joinedOnOpenStream("stores/s1/orders") && state.status == FetchStatus::loaded && state.orders &&
                   !state.orders->empty();
        });
        return listed ? view : nullptr;
    }

    // Whether one of the hub calls after the first `after` subscribed a client
    // whose events stream is open to `channel`, and the server holds it.
    static bool joinedOnOpenStream(const std::string& channel, std::size_t after = 0)
    {
        const auto calls = server->hubCalls();
        for (std::size_t i = after; i < calls.size(); ++i)
            if (calls[i].action == "subscribe" && calls[i].channel == channel && server->streamOpen(calls[i].uid)) {
                const auto channels = server->channelsOf(calls[i].uid);
                if (std::find(channels.begin(), channels.end(), channel) != channels.end())
                    return true;
            }
        return false;
    }

    // A new order of the store, made from an existing one, as the platform would hold it.
    static ordered_json incomingOrder(const std::string& from, const std::string& id)
    {
        ordered_json order = server->item("orders", from);
        order["id"] = id;
        order["customerName"] = "Client " + id;
        order["createdAt"] = "2030-01-01T10:00:00.000Z";
        order["updatedAt"] = "2030-01-01T10:00:00.000Z";
        return order;
    }

private:
    int m_port = 0;
    bool m_listening = true;
};

TEST_P(PlatformAwayJourney, WriteWhileAwayThenCatchUp)
{
    step("sign in and open the orders");
    signInDemo();
    openStorePage(QStringLiteral("/stores/s1/orders"));
    OrdersView* view = listedOrders();
    ASSERT_NE(view, nullptr);
    const std::string id = view->bloc().state().orders->front()->id;
    const OrderStatus shownBefore = orderIn(view, id)->status;
    const std::string storedBefore = server->find("orders", id)->value("status", "");
    const std::size_t subscribesBefore = server->hubCalls().size();

    step("the platform goes away; a status change shows its error");
    goAway();
    ASSERT_NO_FATAL_FAILURE(pickNextStatus(view, id));
    EXPECT_TRUE(waitUntil([] { return showsErrorSnack(); }, 15000)) << "no error shown for the failed write";
    ASSERT_TRUE(orderIn(view, id)) << "the order left the list";
    EXPECT_EQ(orderIn(view, id)->status, shownBefore) << "the list shows a change the platform never took";

    step("the platform comes back: the list is live again");
    comeBack();
    ASSERT_TRUE(rejoined(subscribesBefore)) << "the orders channel was not joined again";
    EXPECT_EQ(server->find("orders", id)->value("status", ""), storedBefore) << "the failed write landed later";
    ASSERT_TRUE(waitUntil([&] { return orderIn(view, id) != nullptr; })) << "the order is not listed again";
    EXPECT_EQ(orderIn(view, id)->status, shownBefore);
    // An order taken on the platform once it is back reaches the list.
    const ordered_json live = incomingOrder(id, "o-after-return");
    server->put("orders", live);
    EXPECT_TRUE(waitUntil([&] { return orderIn(view, "o-after-return") != nullptr; }, 10000))
        << "an order created after the return is not listed";

    step("the next status change lands");
    ASSERT_NO_FATAL_FAILURE(pickNextStatus(view, id));
    ASSERT_TRUE(waitSent("PUT", "/orders/" + id, 1, 10000));
    std::string storedAfter;
    ASSERT_TRUE(waitUntil([&] { return (storedAfter = server->find("orders", id)->value("status", "")) != storedBefore; }));
    EXPECT_TRUE(waitUntil([&] { return std::string(wireString(orderIn(view, id)->status)) == storedAfter; }))
        << "the list does not show the status the platform took";
}

TEST_P(PlatformAwayJourney, WhatChangedWhileAwayShowsOnceBack)
{
    step("sign in and open the orders");
    signInDemo();
    openStorePage(QStringLiteral("/stores/s1/orders"));
    OrdersView* view = listedOrders();
    ASSERT_NE(view, nullptr);
    const std::size_t subscribesBefore = server->hubCalls().size();

    step("the platform goes away; meanwhile an order comes in on it");
    goAway();
    server->put("orders", incomingOrder(view->bloc().state().orders->front()->id, "o-while-away"));

    step("the platform comes back: the list catches up");
    comeBack();
    ASSERT_TRUE(rejoined(subscribesBefore)) << "the orders channel was not joined again";
    EXPECT_TRUE(waitUntil([&] { return orderIn(view, "o-while-away") != nullptr; }, 30000))
        << "the order that came in while away is not listed";
}

INSTANTIATE_TEST_SUITE_P(Journeys, PlatformAwayJourney, ::testing::ValuesIn(kEnglishAndArabic), variantName);

}  // namespace
}  // namespace selvo::ui::testing
