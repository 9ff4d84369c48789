// What the stand-in writes on the records a call changes, as the platform does:
// an order edit priced again, the couriers' hand-overs recorded on the order.
#include "testing/courier_book.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace selvo::testing {
namespace {

using nlohmann::ordered_json;

class StandInRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = &sharedServer();
        server->reset();
        courierBook().reset();
    }

    // An order of 6500 × 1 shipped for 600.
    static ordered_json order(const std::string& id, const ordered_json& changes = ordered_json::object())
    {
        ordered_json o = {{"id", id},
                          {"storeId", "s1"},
                          {"metadata", {{"note", "kept"}}},
                          {"shippingState", "31"},
                          {"shippingType", "home"},
                          {"items", {{{"productId", "p1"}, {"productName", "Robe"}, {"quantity", 1}, {"price", 6500}}}},
                          {"subtotal", 6500},
                          {"shippingPrice", 600},
                          {"total", 7100},
                          {"calculatedTotal", 7100},
                          {"manualTotal", nullptr},
                          {"status", "pending"},
                          {"deliveryStatus", "pending"}};
        for (auto it = changes.begin(); it != changes.end(); ++it)
            o[it.key()] = it.value();
        return o;
    }

    static std::pair<int, ordered_json> call(const std::string& method, const std::string& path, const ordered_json& body)
    {
        httplib::Client client("127.0.0.1", server->port());
        const std::string text = body.dump();
        const auto result = method == "PUT" ? client.Put("/api/v1" + path, text, "application/json")
                                            : client.Post("/api/v1" + path, text, "application/json");
        if (!result)
            return {0, nullptr};
        return {result->status, ordered_json::parse(result->body, nullptr, false)};
    }

    static ordered_json stored(const std::string& id) { return server->find("orders", id).value_or(ordered_json()); }

    static inline StandInServer* server = nullptr;
};

// An edit prices the order as it then stands; an update that touches nothing
// priced leaves the totals as they are.
TEST_F(StandInRecordsTest, AnOrderEditIsPricedAgain)
{
    const ordered_json two = {{{"productId", "p1"}, {"productName", "Robe"}, {"quantity", 2}, {"price", 6500}}};
    const struct {
        const char* what;
        ordered_json stored;
        ordered_json update;
        ordered_json subtotal, shipping, calculated, total;
    } cases[] = {
        {"quantity 1 to 2", order("o1"), {{"items", two}}, 13000, 600, 13600, 13600},
        {"a final amount", order("o1"), {{"items", two}, {"manualTotal", 12000}}, 13000, 600, 13600, 12000},
        {"a final amount removed", order("o1", {{"manualTotal", 5000}, {"total", 5000}}), {{"manualTotal", nullptr}},
         6500, 600, 7100, 7100},
        {"a final amount kept", order("o1", {{"manualTotal", 5000}, {"total", 5000}}), {{"items", two}}, 13000, 600,
         13600, 5000},
        {"a pickup", order("o1"), {{"shippingType", "pickup"}}, 6500, 400, 6900, 6900},
        {"another wilaya", order("o1", {{"shippingPrice", 450}}), {{"shippingState", "16"}}, 6500, 600, 7100, 7100},
        {"the same destination sent again", order("o1", {{"shippingPrice", 450}, {"total", 6950}}),
         {{"items", two}, {"shippingState", "31"}, {"shippingType", "home"}}, 13000, 450, 13450, 13450},
        {"a shipping price sent", order("o1"), {{"items", two}, {"shippingPrice", 750}}, 13000, 750, 13750, 13750},
        {"the stored shipping kept", order("o1", {{"shippingPrice", 450}, {"total", 6950}}), {{"items", two}}, 13000, 450,
         13450, 13450},
        {"a decimal price", order("o1"), {{"items", {{{"productId", "p1"}, {"quantity", 3}, {"price", 99.5}}}}}, 298.5,
         600, 898.5, 898.5},
        {"a status change", order("o1", {{"total", 7000}}), {{"status", "confirmed"}}, 6500, 600, 7100, 7000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->put("orders", c.stored);
        const auto [status, answer] = call("PUT", "/orders/o1", c.update);
        ASSERT_EQ(status, 200);
        const ordered_json saved = stored("o1");
        EXPECT_EQ(answer, saved);
        EXPECT_EQ(saved["subtotal"], c.subtotal);
        EXPECT_EQ(saved["shippingPrice"], c.shipping);
        EXPECT_EQ(saved["calculatedTotal"], c.calculated);
        EXPECT_EQ(saved["total"], c.total);
        EXPECT_EQ(saved["metadata"]["note"], "kept");
        for (auto it = c.update.begin(); it != c.update.end(); ++it)
            EXPECT_EQ(saved[it.key()], it.value()) << it.key();
    }
    // Lines that are no list are refused and change nothing.
    server->put("orders", order("o1"));
    EXPECT_EQ(call("PUT", "/orders/o1", {{"items", "none"}}).first, 422);
    EXPECT_EQ(stored("o1")["total"], 7100);
    EXPECT_EQ(call("PUT", "/orders/o9", {{"items", ordered_json::array()}}).first, 404);
}

// Ecomanager and OrderDZ hand-overs are recorded on the order the platform sent,
// only for the store's own orders and only when the courier took them.
TEST_F(StandInRecordsTest, PlatformHandOversAreRecordedOnTheOrder)
{
    server->put("orders", order("o1"));
    server->put("orders", order("o2"));
    server->put("orders", order("o3", {{"storeId", "s2"}}));
    const auto [ecoStatus, eco] = call("POST", "/stores/s1/integrations/ecomanager/send",
                                       {{"orders", {{{"orderId", "o1"}}, {{"orderId", "o3"}}}}});
    ASSERT_EQ(ecoStatus, 200);
    EXPECT_EQ(eco["results"]["successes"].size(), 2u);
    const ordered_json linked = stored("o1")["metadata"];
    EXPECT_EQ(linked["note"], "kept");
    EXPECT_EQ(linked["ecomanager"]["status"], "sent");
    EXPECT_EQ(linked["ecomanager"]["orderId"], "o1");
    EXPECT_FALSE(stored("o3")["metadata"].contains("ecomanager"));  // another store's order

    ASSERT_EQ(call("POST", "/stores/s1/integrations/orderdz/send", {{"orderId", "o2"}}).first, 200);
    EXPECT_EQ(stored("o2")["metadata"]["orderdz"]["status"], "sent");
    EXPECT_EQ(stored("o2")["metadata"]["note"], "kept");

    // A refused send records nothing.
    server->put("orders", order("o4"));
    courierBook().script("orderdz", "send", CourierScript{.status = 500, .body = ordered_json{{"message", "down"}}});
    courierBook().script("ecomanager", "send", CourierScript{.status = 422, .body = ordered_json{{"message", "bad"}}});
    EXPECT_EQ(call("POST", "/stores/s1/integrations/orderdz/send", {{"orderId", "o4"}}).first, 500);
    EXPECT_EQ(call("POST", "/stores/s1/integrations/ecomanager/send", {{"orders", {{{"orderId", "o4"}}}}}).first, 422);
    EXPECT_EQ(stored("o4")["metadata"], (ordered_json{{"note", "kept"}}));
}

// A request the stand-in or an outside service's route answers shows in the log only
// with its change made (a test that waits for it then finds the record written); one
// a test's route holds shows as it arrives, while it is held.
TEST_F(StandInRecordsTest, ARequestIsLoggedWithItsChangeMadeUnlessATestHoldsIt)
{
    const auto waitFor = [](const auto& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        return condition();
    };
    AnswerGate own;
    auto entered = std::make_shared<std::atomic<bool>>(false);
    server->builtinRoute("POST", "/logOrder/own", [held = own.held(), entered](const LoggedRequest&) -> std::optional<Answer> {
        entered->store(true);
        held.wait_for(std::chrono::seconds(60));
        return Answer::json(200, ordered_json::object());
    });
    std::thread ownCall([] { (void)call("POST", "/logOrder/own", ordered_json::object()); });
    ASSERT_TRUE(waitFor([&] { return entered->load(); }));
    EXPECT_TRUE(server->requests("POST", "/logOrder/own").empty()) << "logged before its answer was made";
    own.open();
    ownCall.join();
    EXPECT_EQ(server->requests("POST", "/logOrder/own").size(), 1u);

    // An outside service's route alike (a courier's API recording a parcel).
    AnswerGate outside;
    auto outsideEntered = std::make_shared<std::atomic<bool>>(false);
    server->outsideRoute("POST", "/logOrderOutside", [held = outside.held(), outsideEntered](const LoggedRequest&) -> std::optional<Answer> {
        outsideEntered->store(true);
        held.wait_for(std::chrono::seconds(60));
        return Answer::json(200, ordered_json::object());
    });
    std::thread outsideCall([] {
        httplib::Client client("127.0.0.1", server->port());
        (void)client.Post("/logOrderOutside", "{}", "application/json");
    });
    ASSERT_TRUE(waitFor([&] { return outsideEntered->load(); }));
    const auto outsideLogged = [] {
        const auto all = server->requests();
        return std::count_if(all.begin(), all.end(), [](const LoggedRequest& r) { return r.path == "/logOrderOutside"; });
    };
    EXPECT_EQ(outsideLogged(), 0) << "logged before its answer was made";
    outside.open();
    outsideCall.join();
    EXPECT_EQ(outsideLogged(), 1);

    AnswerGate test;
    server->route("POST", "/logOrder/held", test.holdThenAnswer(std::optional(Answer::json(200, ordered_json::object()))));
    std::thread heldCall([] { (void)call("POST", "/logOrder/held", ordered_json::object()); });
    EXPECT_TRUE(waitFor([&] { return server->requests("POST", "/logOrder/held").size() == 1; }));
    test.open();
    heldCall.join();
}

}  // namespace
}  // namespace selvo::testing
