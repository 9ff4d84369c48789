#include "selvo/core/errors.h"
#include "selvo/core/http_client.h"
#include "selvo/core/model/parse.h"
#include "selvo/deposits/deposit.h"
#include "selvo/deposits/deposit_create.h"
#include "selvo/deposits/deposit_repository.h"
#include "selvo/deposits/satim_create_order_request.h"
#include "selvo/deposits/satim_create_order_response.h"

#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace selvo {

namespace {

using selvo::testing::runTask;
using selvo::testing::sharedServer;

constexpr std::string_view kDeposit =
    R"({"id":"d1","createdAt":"2024-01-01T00:00:00Z","updatedAt":"2024-01-02T00:00:00Z","userId":"u1",)"
    R"("amount":1000,"currency":"DZD"})";

std::string depositWith(const char* changes)
{
    OrderedJson deposit = *Json::parse(kDeposit);
    const Json parsed = Json::parse(changes);
    for (const auto& [key, value] : parsed->items())
        deposit[key] = value;
    return deposit.dump();
}

std::string depositWithout(const std::string& key)
{
    OrderedJson deposit = *Json::parse(kDeposit);
    deposit.erase(key);
    return deposit.dump();
}

}  // namespace

TEST(DepositTest, MinimalDepositWritesEveryFieldWithItsDefaults)
{
    const Deposit deposit = parseModel<Deposit>(kDeposit);
    EXPECT_EQ(deposit.status, DepositStatus::pending);
    EXPECT_EQ(deposit.toJson().dump(),
              R"({"id":"d1","createdAt":"2024-01-01T00:00:00.000Z","updatedAt":"2024-01-02T00:00:00.000Z",)"
              R"("externalId":null,"userId":"u1","amount":1000,"currency":"DZD","paymentMethod":null,)"
              R"("attachment":null,"status":"pending","note":null,"metadata":{},"history":[]})");

    const Deposit full = parseModel<Deposit>(depositWith(R"({"externalId":"ext-9","amount":12.5,
        "paymentMethod":"slickpay","attachment":"https://cdn/proof.png","status":"completed","note":"ok",
        "metadata":{"paymentType":"manual"},
        "history":[{"status":"pending","timestamp":"2024-01-01T00:00:00Z"},
                   {"status":"under_review","timestamp":"2024-01-01T10:00:00Z","note":"checked"}]})"));
    EXPECT_EQ(full.status, DepositStatus::completed);
    ASSERT_EQ(full.history.size(), 2u);
    EXPECT_EQ(full.history[1].status, "under_review");
    EXPECT_EQ(full.toJson()["amount"].dump(), "12.5");
    const Deposit again = parseModel<Deposit>(full.toJson().dump());
    EXPECT_EQ(again, full);
    EXPECT_EQ(again.hash(), full.hash());
}

TEST(DepositTest, UnknownStatusReadsAsAnUnknownEntryKeptAsReceived)
{
    struct Case {
        const char* status;
        bool known;
    } cases[] = {{"refunded", false}, {"Pending", false}, {"", false}, {"cancelled", true}};
    for (const auto& c : cases) {
        const Deposit deposit =
            parseModel<Deposit>(depositWith((std::string(R"({"status":")") + c.status + "\"}").c_str()));
        EXPECT_EQ(deposit.status.isKnown(), c.known) << c.status;
        EXPECT_EQ(deposit.status.wire(), c.status);
        EXPECT_EQ(deposit.toJson()["status"].dump(), "\"" + std::string(c.status) + "\"");
        EXPECT_EQ(parseModel<Deposit>(deposit.toJson().dump()), deposit);
    }
    const Deposit refunded = parseModel<Deposit>(depositWith(R"({"status":"refunded"})"));
    EXPECT_FALSE(refunded.status == DepositStatus::pending);
    EXPECT_NE(refunded.toString().find("status: DepositStatus.unknown(refunded)"), std::string::npos);
    EXPECT_NE(parseModel<Deposit>(kDeposit).toString().find("status: DepositStatus.pending"), std::string::npos);
}

TEST(DepositTest, MalformedDepositsFailTheWholeRead)
{
    const std::string cases[] = {
        depositWithout("id"),
        depositWithout("userId"),
        depositWithout("amount"),
        depositWithout("currency"),
        depositWithout("createdAt"),
        depositWithout("updatedAt"),
        depositWith(R"({"amount":"1000"})"),
        depositWith(R"({"status":7})"),
        depositWith(R"({"history":[{"timestamp":"2024-01-01T00:00:00Z"}]})"),
        depositWith(R"({"history":[{"status":"pending"}]})"),
        depositWith(R"({"history":{}})"),
    };
    for (const auto& text : cases)
        EXPECT_THROW((void)parseModel<Deposit>(text), JsonReadError) << text;
}

TEST(DepositTest, PayloadsWriteEveryKeyNullsIncluded)
{
    const DepositCreate create{.userId = "u1",
                               .amount = 2500,
                               .currency = "DZD",
                               .paymentMethod = "slickpay",
                               .metadata = JsonMap{{"paymentType", "automatic"}, {"paymentMethod", "slickpay"}}};
    EXPECT_EQ(create.toJson().dump(),
              R"({"id":null,"externalId":null,"userId":"u1","amount":2500.0,"currency":"DZD",)"
              R"("paymentMethod":"slickpay","attachment":null,"status":"pending","note":null,)"
              R"("metadata":{"paymentType":"automatic","paymentMethod":"slickpay"}})");

    const SatimCreateOrderRequest request{.amount = 1000, .currency = "DZD", .language = "AR"};
    EXPECT_EQ(request.toJson().dump(),
              R"({"amount":1000.0,"currency":"DZD","depositId":null,"language":"AR","description":null})");
}

TEST(SatimCreateOrderResponseTest, ReadsTheGatewayAnswerAndMasksThePaymentAddress)
{
    const auto response = parseModel<SatimCreateOrderResponse>(
        R"({"success":true,"deposit":{"id":"d7","amount":1000},)"
        R"("satim":{"orderId":"ord-1","formUrl":"https://pay.example/form?session=XYZ123","errorCode":"0"}})");
    EXPECT_EQ(response.deposit["id"].dump(), R"("d7")");
    EXPECT_EQ(response.satim.errorMessage, std::nullopt);
    EXPECT_EQ(response.toJson().dump(),
              R"({"success":true,"deposit":{"id":"d7","amount":1000},"satim":{"orderId":"ord-1",)"
              R"("formUrl":"https://pay.example/form?session=XYZ123","errorCode":"0","errorMessage":null}})");
    EXPECT_EQ(parseModel<SatimCreateOrderResponse>(response.toJson().dump()), response);
    const std::string text = response.toString();
    EXPECT_EQ(text.find("XYZ123"), std::string::npos) << text;
    EXPECT_NE(text.find("formUrl: ***"), std::string::npos) << text;

    for (const char* bad : {
             R"({"deposit":{},"satim":{"orderId":"o","formUrl":"f","errorCode":"0"}})",
             R"({"success":true,"satim":{"orderId":"o","formUrl":"f","errorCode":"0"}})",
             R"({"success":true,"deposit":{}})",
             R"({"success":true,"deposit":{},"satim":{"orderId":"o","formUrl":"f","errorCode":0}})",
             R"({"success":true,"deposit":{},"satim":{"orderId":"o","errorCode":"0"}})",
         })
        EXPECT_THROW((void)parseModel<SatimCreateOrderResponse>(bad), JsonReadError) << bad;
}

class DepositRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override { sharedServer().reset(); }
    HttpClient client{QString::fromStdString(sharedServer().apiBase())};
    DepositRepository deposits{client};
};

TEST_F(DepositRepositoryTest, APageWithAnUnknownStatusStillReads)
{
    sharedServer().script("GET", "/deposits",
                          {200, R"({"data":[)" + std::string(kDeposit) + "," + depositWith(R"({"id":"d2","status":"refunded"})")
                                    + R"(],"meta":{"total":2,"currentPage":1,"perPage":20}})"});
    const auto page = runTask(deposits.list(1, 20));
    ASSERT_EQ(page.data.size(), 2u);
    EXPECT_TRUE(page.data[0].status.isKnown());
    EXPECT_EQ(page.data[1].status.wire(), "refunded");
    EXPECT_EQ(sharedServer().requests("GET", "/deposits").at(0).query,
              (selvo::testing::Pairs{{"page", "1"}, {"limit", "20"}}));

    const Deposit created = runTask(deposits.create({.userId = "u1", .amount = 300, .currency = "DZD"}));
    EXPECT_EQ(created.amount, Number(300.0));
    EXPECT_EQ(sharedServer().requests("POST", "/deposits").at(0).json()["amount"].dump(), "300.0");
}

}  // namespace selvo
