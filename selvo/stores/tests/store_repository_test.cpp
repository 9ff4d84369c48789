#include "selvo/stores/store_repository.h"

#include "selvo/core/errors.h"
#include "selvo/core/validation_exception.h"
#include "selvo/selvo.h"

#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace selvo;
using selvo::testing::runTask;
using selvo::testing::sharedServer;

namespace {

std::string storeJson(const std::string& integrations)
{
    return R"({"id":"s1","createdAt":"2024-01-02T03:04:05Z","updatedAt":"2024-01-02T03:04:05Z","slug":"shop",)"
           R"("name":"Shop","userId":"u1","integrations":)"
           + integrations + "}";
}

class StoreRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override { sharedServer().reset(); }
    HttpClient client{QString::fromStdString(sharedServer().apiBase())};
    StoreRepository stores{client};
};

}  // namespace

TEST_F(StoreRepositoryTest, IntegrationsHeldInAListReadAsAbsent)
{
    struct Case {
        std::string integrations;
        bool connected;  // whether googleAnalytics is set
    } cases[] = {
        {"[]", false},
        {R"([{"googleAnalytics":{"id":"G"}}])", false},
        {"null", false},
        {R"({"googleAnalytics":{"id":"G"}})", true},
    };
    for (const auto& c : cases) {
        sharedServer().script("GET", "/stores/s1", {200, storeJson(c.integrations)}, 1);
        const Store store = runTask(stores.find(QStringLiteral("s1")));
        EXPECT_EQ(store.integrations.googleAnalytics.has_value(), c.connected) << c.integrations;
        EXPECT_EQ(store.id, "s1");
    }
    sharedServer().script("GET", "/stores/s1", {200, storeJson(R"("none")")}, 1);
    EXPECT_THROW(runTask(stores.find(QStringLiteral("s1"))), JsonReadError);
}

TEST_F(StoreRepositoryTest, WritesSendIntegrationsWithoutDisconnectedMembers)
{
    sharedServer().script("POST", "/stores", {200, storeJson("{}")}, 1);
    const StoreCreate create{.name = "Shop",
                             .slug = "shop",
                             .integrations = {.clarity = ClarityIntegration{.trackingCode = "c1"}}};
    const Store created = runTask(stores.create(create));
    EXPECT_EQ(created.slug, "shop");
    const auto posted = sharedServer().requests("POST", "/stores");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].json()["integrations"].dump(),
              R"({"metadata":{},"clarity":{"active":true,"trackingCode":"c1","apiKey":null,"metadata":{}},)"
              R"("sms":{},"telegram":{}})");
    EXPECT_TRUE(posted[0].json()["id"].is_null());

    sharedServer().script("PUT", "/stores/s1", {200, storeJson("{}")}, 1);
    const StoreUpdate update{.logoUrl = std::nullopt, .iconUrl = "i", .setToNull = {"iconUrl", "logoUrl"}};
    runTask(stores.update(update, QStringLiteral("s1")));
    const auto put = sharedServer().requests("PUT", "/stores/s1");
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put[0].body, R"({"logoUrl":null,"iconUrl":"i"})");

    const auto taken = nlohmann::ordered_json::parse(R"({"errors":[{"message":"Taken","field":"slug"}]})");
    sharedServer().script("PUT", "/stores/s1", selvo::testing::Answer::json(422, taken), 1);
    EXPECT_THROW(runTask(stores.update(StoreUpdate{.slug = "taken"}, QStringLiteral("s1"))), SelvoValidationException);
}

TEST_F(StoreRepositoryTest, RootClientHoldsTheStoresRepository)
{
    EXPECT_EQ(sv.stores.resource(), QStringLiteral("stores"));
    EXPECT_EQ(&sv.stores.client(), &sv.client);
}
