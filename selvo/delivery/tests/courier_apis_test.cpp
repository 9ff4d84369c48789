#include "selvo/delivery/integration_api/courier_integration_apis.h"
#include "selvo/delivery/tests/delivery_test_env.h"
#include "selvo/selvo.h"
#include "testing/courier_book.h"
#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>

using namespace selvo;
using namespace selvo::testing;
using nlohmann::ordered_json;

TEST(CourierApisTest, SyncOrdersStopsAtTwoThousandOrdersAndKeysByReference)
{
    DeliveryTestEnv::reset();
    for (int page = 1; page <= 5; ++page) {
        ordered_json data = ordered_json::array();
        for (int i = 0; i < 500; ++i)
            data.push_back({{"reference", "r" + std::to_string(page * 1000 + i)}, {"phone", "0555"}, {"status", "Livré"}});
        CourierScript script;
        script.body = ordered_json{{"data", data}, {"last_page", 5}};
        courierBook().script("ecotrack", "orders", script);
    }
    sharedServer().script("POST", "/actions/syncEcotrackOrders", {204, ""});
    EcotrackDeliveryIntegrationApi api({.baseUrl = "https://eco.example", .token = "T"}, "s1", sv.client);
    const auto statuses = runTask(api.syncOrders(QDateTime::currentDateTime().addDays(-60), QDateTime::currentDateTime()));
    EXPECT_EQ(statuses.size(), 2000u);
    EXPECT_EQ(statuses.front().second, "Livre");
    const auto pages = sharedServer().requests("GET", "/stores/s1/integrations/ecotrack/orders");
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[3].queryValues("page"), std::vector<std::string>{"4"});
    EXPECT_EQ(pages[0].query[0].first, "api_token");
    const auto sync = sharedServer().requests("POST", "/actions/syncEcotrackOrders");
    ASSERT_EQ(sync.size(), 1u);
    EXPECT_EQ(sync[0].json()["by"], "id");
}

TEST(CourierApisTest, YalidineFeesLeaveFromNineAndFillTheNewerWilayas)
{
    YalidineDeliveryIntegrationApi api({.id = "i", .token = "t"});
    const FeeTable table = runTask(api.getDeliveryFees());
    ASSERT_EQ(table.size(), 58u);
    EXPECT_EQ(table[56], table[10]);  // 57 from 11
    EXPECT_EQ(table[51], table[0]);   // 52 from 01
    EXPECT_EQ(table[48], table[38]);  // 49 from 39
    ASSERT_TRUE(table[0]);
    EXPECT_EQ(table[0]->size(), 2u);

    // Another departure from the store's metadata; outside the summary is a range error.
    YalidineDeliveryIntegration other{.id = "i", .token = "t", .agent = YalidineAgent::guepex,
                                      .metadata = JsonMap{{"state", "16"}}};
    EXPECT_NE(runTask(YalidineDeliveryIntegrationApi(other).getDeliveryFees())[0], table[0]);
    other.metadata = JsonMap{{"state", "60"}};
    EXPECT_THROW(runTask(YalidineDeliveryIntegrationApi(other).getDeliveryFees()), std::out_of_range);
}

TEST(CourierApisTest, EcotrackAccountCallsSendOnlyTheStoredAccountAndReadTheirAnswers)
{
    DeliveryTestEnv::reset();
    EcotrackDeliveryIntegrationApi api({.baseUrl = "https://eco.example", .token = "T"}, "s1", sv.client);
    CourierScript fees;
    fees.body = ordered_json::array({{400, 300}, {nullptr, 250.5}});
    courierBook().script("ecotrack", "fees", fees);
    const FeeTable table = runTask(api.getDeliveryFees());
    ASSERT_EQ(table.size(), 2u);
    EXPECT_FALSE((*table[1])[0]);
    const auto call = sharedServer().requests("GET", "/stores/s1/integrations/ecotrack/fees").at(0);
    EXPECT_EQ(call.query, (Pairs{{"baseUrl", "https://eco.example"}, {"token", "T"}}));

    CourierScript finance;
    finance.body = ordered_json{{"success", false}, {"encaissed", 10}};
    courierBook().script("ecotrack", "finance", finance);
    EXPECT_THROW(runTask(api.getFinancialData()), SelvoError);

    const auto stats = EcotrackStatisticsData::fromJson(Json::object());
    EXPECT_TRUE(stats.topWilaya.empty());
    EXPECT_EQ(stats.global.total, 0);

    CourierScript refused;
    refused.status = 500;
    refused.body = ordered_json{{"success", false}, {"message", "busy"}};
    courierBook().script("ecotrack", "sync", refused);
    const auto result = runTask(api.triggerSync());
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, "busy");
}
