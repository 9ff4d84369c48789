// The platform goes away in the middle of the merchant's work and comes back:
// a write meanwhile shows its error and changes nothing; once it is back the
// orders list catches up with what changed meanwhile and the next write lands.

#include "selvo_deroruda/src/app/tests/journeys/order_rows.h"

#include <nlohmann/json.hpp>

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

private:
    int m_port = 0;
    bool m_listening = true;
};

TEST_P(PlatformAwayJourney, WriteWhileAwayThenCatchUp)
{
    step("sign in and open the orders");
    signInDemo();
    openStorePage(QStringLiteral("/stores/s1/orders"));
    OrdersView* view = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (view = shown<OrdersView>()) && view->bloc().state().status == FetchStatus::loaded
            && view->bloc().state().orders && !view->bloc().state().orders->empty();
    }, 10000));
    const std::string id = view->bloc().state().orders->front()->id;
    const OrderStatus shownBefore = orderIn(view, id)->status;
    const std::string storedBefore = server->find("orders", id)->value("status", "");
    const std::size_t subscribesBefore = server->hubCalls().size();

    step("the platform goes away; a status change shows its error");
    goAway();
    ASSERT_NO_FATAL_FAILURE(pickNextStatus(view, id));
    EXPECT_TRUE(waitUntil([] { return showsErrorSnack(); }, 15000)) << "no error shown for the failed write";
    EXPECT_EQ(orderIn(view, id)->status, shownBefore) << "the list shows a change the platform never took";

    step("meanwhile an order comes in on the platform");
    ordered_json incoming = *server->find("orders", id);
    incoming["id"] = "o-while-away";
    incoming["customerName"] = "Client pendant la coupure";
    incoming["createdAt"] = "2030-01-01T10:00:00.000Z";
    incoming["updatedAt"] = "2030-01-01T10:00:00.000Z";
    server->put("orders", incoming);

    step("the platform comes back: the list catches up");
    comeBack();
    EXPECT_TRUE(waitUntil([&] { return server->hubCalls().size() > subscribesBefore; }, 30000))
        << "the realtime hub was not joined again";
    EXPECT_TRUE(waitUntil([&] { return orderIn(view, "o-while-away") != nullptr; }, 30000))
        << "the order that came in while away is not listed";
    EXPECT_EQ(server->find("orders", id)->value("status", ""), storedBefore) << "the failed write landed later";
    EXPECT_EQ(orderIn(view, id)->status, shownBefore);

    step("the next status change lands");
    ASSERT_NO_FATAL_FAILURE(pickNextStatus(view, id));
    ASSERT_TRUE(waitSent("PUT", "/orders/" + id, 1, 10000));
    std::string storedAfter;
    ASSERT_TRUE(waitUntil([&] { return (storedAfter = server->find("orders", id)->value("status", "")) != storedBefore; }));
    EXPECT_TRUE(waitUntil([&] { return std::string(wireString(orderIn(view, id)->status)) == storedAfter; }))
        << "the list does not show the status the platform took";
}

INSTANTIATE_TEST_SUITE_P(Journeys, PlatformAwayJourney, ::testing::ValuesIn(kEnglishAndArabic), variantName);

}  // namespace
}  // namespace selvo::ui::testing
