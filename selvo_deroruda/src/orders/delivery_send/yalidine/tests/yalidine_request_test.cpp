#include "selvo_deroruda/src/orders/delivery_send/yalidine/tests/yalidine_test_env.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_default_request.h"

#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"
#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>

namespace selvo::ui {
namespace {

using nlohmann::ordered_json;
using selvo::testing::runTask;
using selvo::testing::sharedServer;
using testing::YalidineTestEnv;

class YalidineRequestTest : public ::testing::Test {
protected:
    void SetUp() override { YalidineTestEnv::reset(); }

    static YalidineOrderCreateRequest build(const ordered_json& orderChanges, bool silent = false,
                                            const ordered_json& integration = {})
    {
        const Order order = YalidineTestEnv::seedOrder("y1", orderChanges);
        return runTask(buildDefaultYalidineRequest(order, YalidineTestEnv::store(integration), sdkDeliveryCalls(), {.silent = silent}));
    }
    static std::string buildError(const ordered_json& orderChanges, const ordered_json& integration = {})
    {
        try {
            build(orderChanges, false, integration);
        } catch (const YalidineRequestError& error) {
            return error.what();
        }
        return "<built>";
    }
};

TEST_F(YalidineRequestTest, CommuneFromTheCitiesList)
{
    const YalidineOrderCreateRequest r = build({});
    EXPECT_EQ(r.toCommuneName, "Ain Benian");
    EXPECT_EQ(r.cityCode, "0");
    EXPECT_EQ(r.stateCode, "16");
    EXPECT_EQ(r.toWilayaName, "Alger");
    EXPECT_EQ(r.fromWilayaName, "Alger");  // the integration's metadata "state" 16
    EXPECT_EQ(YalidineTestEnv::requests("GET", "/cities"),
              std::vector<std::string>{"/api/v1/cities?countryCode=DZ&stateCode=16"});
    EXPECT_TRUE(YalidineTestEnv::requests("GET", "/states").empty());

    const struct {
        const char* city;
        const char* commune;  // empty: unmatched
        std::optional<std::string> code;
    } cases[] = {
        {"5", "Bab Ezzouar", "4"},
        {"bab EL oued", "Bab El Oued", "3"},
        {"Nowhere at all", "", std::nullopt},  // no fall-back to the first city
    };
    for (const auto& c : cases) {
        const YalidineOrderCreateRequest m = build({{"shippingCity", c.city}});
        EXPECT_EQ(m.toCommuneName, c.commune) << c.city;
        EXPECT_EQ(m.cityCode, c.code) << c.city;
    }
}

TEST_F(YalidineRequestTest, BuiltInCommuneWhenTheListFails)
{
    sharedServer().script("GET", "/cities", selvo::testing::Answer::json(500, {{"message", "down"}}));
    const YalidineOrderCreateRequest r = build({{"shippingCity", "3"}});
    EXPECT_EQ(r.toCommuneName, "Alger Centre");
    EXPECT_EQ(r.cityCode, "2");  // Yalidine's index of built-in commune 3
    const YalidineOrderCreateRequest named = build({{"shippingCity", "Hydra"}});
    EXPECT_EQ(named.toCommuneName, "Hydra");
    EXPECT_FALSE(named.cityCode);
}

TEST_F(YalidineRequestTest, WilayaNamesAndCodes)
{
    const YalidineOrderCreateRequest none = build({{"shippingState", nullptr}, {"shippingCity", "Hydra"}});
    EXPECT_EQ(none.stateCode, "00");
    EXPECT_EQ(none.toWilayaName, "unknown");
    EXPECT_EQ(none.toCommuneName, "Hydra");
    EXPECT_FALSE(none.stopDeskId);

    const YalidineOrderCreateRequest far = build({{"shippingState", "52"}, {"shippingCity", "1"}});
    EXPECT_EQ(far.toCommuneName, "Beni Abbes");
    EXPECT_EQ(far.cityCode, "0");
    EXPECT_FALSE(far.toWilayaName.empty());
    EXPECT_NE(far.toWilayaName, "unknown");
    EXPECT_LT(QString::fromStdString(far.toWilayaName).front().unicode(), 0x0600);  // Latin

    EXPECT_EQ(build({{"shippingState", "160"}}).toWilayaName, "unknown");
    EXPECT_EQ(build({{"shippingState", "9"}, {"shippingCity", "5"}}).toWilayaName, "Blida");
}

TEST_F(YalidineRequestTest, PickupCentres)
{
    const struct {
        const char* name;
        ordered_json order;
        bool silent;
        bool stopDesk;
        std::optional<std::string> centre;
    } cases[] = {
        {"Mouzaia home, not silent", {{"shippingState", "09"}, {"shippingCity", "19"}}, false, true, "91901"},
        {"home silent", {{"shippingState", "09"}, {"shippingCity", "7"}}, true, false, std::nullopt},
        {"pickup silent, city centre", {{"shippingState", "09"}, {"shippingCity", "7"}, {"shippingType", "pickup"}}, true, true, "90701"},
        {"pickup silent, wilaya centre", {{"shippingState", "09"}, {"shippingCity", "2"}, {"shippingType", "store"}}, true, true, "90001"},
        {"pickup not silent", {{"shippingState", "09"}, {"shippingCity", "7"}, {"shippingType", "pickup"}}, false, true, std::nullopt},
    };
    for (const auto& c : cases) {
        const YalidineOrderCreateRequest r = build(c.order, c.silent);
        EXPECT_EQ(r.isStopDesk, c.stopDesk) << c.name;
        EXPECT_EQ(r.stopDeskId, c.centre) << c.name;
    }
}

TEST_F(YalidineRequestTest, AmountsProductsAndSender)
{
    const YalidineOrderCreateRequest r = build(
        {{"total", 2599.99},
         {"shippingPrice", 0.0},
         {"items",
          {{{"productId", "p1"}, {"productName", "Robe kabyle brodée main"}, {"quantity", 2}, {"price", 1}, {"variantPath", "Rouge/M"}},
           {{"productId", "p2"}, {"productName", "Châle"}, {"quantity", 3}, {"price", 1}},
           {{"productId", "p3"}, {"productName", "Ceinture"}, {"quantity", 1}, {"price", 1}, {"offerName", "Promo"}}}}});
    EXPECT_EQ(r.price, 2599);
    EXPECT_EQ(r.declaredValue, 2599);
    EXPECT_TRUE(r.freeShipping);
    EXPECT_EQ(r.productList, "Robe kabyle brodée m...x2 (Rouge/M), Châle x3, Ceinture (Promo)");
    EXPECT_EQ(r.familyName, "unknown");

    EXPECT_FALSE(build({{"shippingPrice", 400}}).freeShipping);
    EXPECT_TRUE(build({{"shippingPrice", nullptr}}).freeShipping);
    EXPECT_TRUE(build({{"shippingPrice", 400}}, false, {{"forceFreeShipping", true}}).freeShipping);
    EXPECT_EQ(build({}, false, {{"metadata", ordered_json::object()}}).fromWilayaName, "Blida");
    EXPECT_EQ(build({}, false, {{"metadata", {{"state", "31"}}}}).fromWilayaName, "Oran");
}

TEST_F(YalidineRequestTest, RefusedOrders)
{
    EXPECT_EQ(buildError({{"shippingState", "26"}, {"shippingCity", "BERROUAGHIA"}}), "No centers available for this city");
    EXPECT_NE(buildError({}, {{"metadata", {{"state", 16}}}}), "<built>");
    EXPECT_NE(buildError({}, {{"metadata", {{"state", "Alger"}}}}), "<built>");
    Store without = YalidineTestEnv::store();
    without.integrations.yalidine.reset();
    EXPECT_THROW(runTask(buildDefaultYalidineRequest(YalidineTestEnv::seedOrder("y2"), without, sdkDeliveryCalls())), YalidineRequestError);
}

}  // namespace
}  // namespace selvo::ui
