#include "selvo/delivery/delivery_errors.h"
#include "selvo/delivery/delivery_service.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo/delivery/tests/delivery_test_env.h"
#include "selvo/delivery/zrexpress/zrexpress_service.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"
#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>

using namespace selvo;
using namespace selvo::testing;
using nlohmann::ordered_json;

TEST(DeliveryBaseTest, AttachSendsOnePutWithTheDeliveryAndTheNewHistoryFirst)
{
    DeliveryTestEnv::reset();
    const ordered_json earlier = {{"status", "pending"}, {"deliveryStatus", "pending"}, {"paymentStatus", "unpaid"},
                                  {"createdAt", "2024-01-01T00:00:00.000"}, {"message", "m"}, {"code", "c"},
                                  {"userId", "u0"}};
    const Order order = DeliveryTestEnv::seedOrder("o1", {{"metadata", {{"note", "keep me"}, {"history", {earlier}}}}});
    ZrexpressDeliveryService service({}, sv.client, "s1");
    const Json payload = Json::object({{"parcelId", "P1"}});
    runTask(service.attach(order, payload));

    const auto puts = sharedServer().requests("PUT", "/orders/o1");
    ASSERT_EQ(puts.size(), 1u);
    const ordered_json body = puts[0].json();
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"storeId", "deliveryStatus", "metadata"}));
    EXPECT_EQ(body["deliveryStatus"], "pending");
    EXPECT_EQ(body["metadata"]["note"], "keep me");
    EXPECT_EQ(body["metadata"]["delivery"].dump(),
              R"({"status":"pending","service":"zrexpress","payload":{"parcelId":"P1"}})");
    const auto& history = body["metadata"]["history"];
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0]["code"], "order.attach:zrexpress");
    EXPECT_EQ(history[0]["message"], "order sent to delivery service zrexpress");
    EXPECT_EQ(history[0]["deliveryStatus"], "delivering");  // the status before the hand-over
    EXPECT_EQ(history[0]["userId"], sv.users->auth()->user.id);
    EXPECT_EQ(history[0]["createdAt"].get<std::string>().find('Z'), std::string::npos);
    EXPECT_EQ(history[1], earlier);

    // Detach: delivery null, no delivery status, a detach entry first, on the
    // order read again: a tag written after the caller took its copy stays.
    const Order attached = DeliveryTestEnv::serverOrder("o1");
    ordered_json tagged = sharedServer().item("orders", "o1");
    tagged["metadata"]["customOrderTagHistories"] = ordered_json::array({{{"name", "VIP"}}});
    sharedServer().put("orders", tagged);
    sharedServer().clearLog();
    runTask(service.DeliveryServiceBase::detach(attached));
    const ordered_json detached = sharedServer().requests("PUT", "/orders/o1").at(0).json();
    EXPECT_FALSE(detached.contains("deliveryStatus"));
    EXPECT_TRUE(detached["metadata"]["delivery"].is_null());
    EXPECT_EQ(detached["metadata"]["history"][0]["code"], "order.detach:zrexpress");
    EXPECT_EQ(detached["metadata"]["history"].size(), 3u);
    ASSERT_TRUE(detached["metadata"].contains("customOrderTagHistories"));
    EXPECT_EQ(detached["metadata"]["customOrderTagHistories"][0]["name"], "VIP");
    EXPECT_EQ(detached["metadata"]["note"], "keep me");
}

// A link cancelled from a copy taken before a teammate changed it: a new status
// from the courier still unlinks; a link removed or handed over again meanwhile
// is left as the teammate wrote it. A courier's own cancel asks the courier only
// for the parcel of the link as it is now, and nothing of a link changed meanwhile.
TEST(DeliveryBaseTest, DetachLeavesALinkChangedMeanwhile)
{
    const ordered_json linked = {{"status", "pending"}, {"service", "zrexpress"}, {"payload", {{"parcelId", "P1"}}}};
    const struct {
        const char* what;
        ordered_json meanwhile;  // the server's delivery when the cancel runs
        bool unlinked;
    } cases[] = {
        {"its status moved on", {{"status", "picked"}, {"service", "zrexpress"}, {"payload", {{"parcelId", "P1"}}}}, true},
        {"left as it was", linked, true},
        {"removed already", nullptr, false},
        {"sent again, a new parcel", {{"status", "pending"}, {"service", "zrexpress"}, {"payload", {{"parcelId", "P2"}}}},
         false},
        {"sent to another courier", {{"status", "pending"}, {"service", "yalidine"}, {"payload", {{"tracking", "Y1"}}}},
         false},
    };
    for (const bool atCourier : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(atCourier ? "the courier's cancel: " : "the record's: ") + c.what);
            DeliveryTestEnv::reset();
            const Order shown = DeliveryTestEnv::seedOrder("o1", {{"metadata", {{"delivery", linked}}}});
            ordered_json teammate = sharedServer().item("orders", "o1");
            teammate["metadata"]["delivery"] = c.meanwhile;
            sharedServer().put("orders", teammate);
            sharedServer().clearLog();
            ZrexpressDeliveryService service({}, sv.client, "s1");
            const auto detach = [&] {
                runTask(atCourier ? service.detach(shown) : service.DeliveryServiceBase::detach(shown));
            };
            const auto asked = [] { return sharedServer().requests("DELETE", "/stores/s1/integrations/zrexpress/orders"); };
            if (c.unlinked) {
                detach();
                EXPECT_TRUE(sharedServer().item("orders", "o1")["metadata"]["delivery"].is_null());
                ASSERT_EQ(asked().size(), atCourier ? 1u : 0u);
                if (atCourier) {
                    EXPECT_EQ(asked()[0].json().dump(), R"({"parcelIds":["P1"]})");
                }
                continue;
            }
            EXPECT_THROW(detach(), DeliveryLinkChanged);
            EXPECT_TRUE(asked().empty());
            EXPECT_TRUE(sharedServer().requests("PUT", "/orders/o1").empty());
            EXPECT_EQ(sharedServer().item("orders", "o1")["metadata"]["delivery"], c.meanwhile);
        }
    }
}

TEST(DeliveryBaseTest, NoSignedInUserOrAMalformedHistoryFailsBeforeAnyRequest)
{
    DeliveryTestEnv::reset();
    const Order order = DeliveryTestEnv::seedOrder("o1");
    const Order broken = DeliveryTestEnv::seedOrder("o2", {{"metadata", {{"history", "not a list"}}}});
    ZrexpressDeliveryService service({}, sv.client, "s1");
    EXPECT_THROW(runTask(service.attach(broken, Json())), JsonReadError);
    runTask(sv.users->signout());
    sharedServer().clearLog();
    EXPECT_THROW(runTask(service.attach(order, Json())), SelvoError);
    EXPECT_TRUE(sharedServer().requests("PUT", "/orders/o1").empty());
}

TEST(DeliveryBaseTest, AccessorsReadOnlyTheirCouriersLink)
{
    DeliveryTestEnv::reset();
    const Order zr = DeliveryTestEnv::seedOrder(
        "o1", {{"trackingCode", "TC"},
               {"metadata", {{"delivery", {{"service", "zrexpress"}, {"payload", {{"parcelId", "P"}, {"trackingNumber", ""}}}}},
                             {"ecomanager", {{"id", 1}}}}}});
    EXPECT_EQ(zrexpressParcelId(zr), "P");
    EXPECT_EQ(zrexpressTrackingNumber(zr), "TC");  // empty payload number falls back
    EXPECT_FALSE(ecotrackTrackingId(zr));
    EXPECT_TRUE(ecomanagerData(zr));
    EXPECT_TRUE(deliveryData(zr));

    const Order yal = DeliveryTestEnv::seedOrder(
        "o2", {{"metadata", {{"delivery", {{"service", "yalidine"}, {"payload", {{"tracking", "Y1"}}}}}}}});
    EXPECT_FALSE(ecotrackTrackingId(yal));
    EXPECT_EQ(yalidineTrackingId(yal), "Y1");

    const Order detached = DeliveryTestEnv::seedOrder("o3", {{"metadata", {{"delivery", nullptr}}}});
    EXPECT_FALSE(zrexpressParcelId(detached));
    EXPECT_FALSE(maystroTrackingNumber(detached));

    const Order odd = DeliveryTestEnv::seedOrder("o4", {{"metadata", {{"delivery", "text"}}}});
    EXPECT_THROW((void)noestTrackingId(odd), JsonReadError);
    EXPECT_FALSE(mdmExpressData(odd));  // MDM Express treats it as absent
}

TEST(DeliveryBaseTest, RemoveEmojisKeepsLettersAndFoldsSpaces)
{
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"\xF0\x9F\x98\x80\xF0\x9F\x94\xA5", ""},
        {"Robe \xF0\x9F\x91\x97  rouge", "Robe rouge"},
        {"Prix 10\xE2\x82\xAC\xE3\x80\x80net", "Prix 10net"},
        {"  \xD9\x81\xD8\xB3\xD8\xAA\xD8\xA7\xD9\x86 42\tXL \xE2\x9D\xA4\xEF\xB8\x8F ", "\xD9\x81\xD8\xB3\xD8\xAA\xD8\xA7\xD9\x86 42 XL"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(removeEmojis(c.in), c.out) << c.in;
}
