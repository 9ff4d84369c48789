#include "selvo/core/http_client.h"
#include "selvo/deposits/deposit_repository.h"
#include "selvo/transfers/transfer_repository.h"

#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace selvo {

using selvo::testing::Pairs;
using selvo::testing::runTask;
using selvo::testing::sharedServer;

namespace {

constexpr const char* kDepositAnswer = R"({"id":"d1","createdAt":"2024-01-01T00:00:00Z","updatedAt":"2024-01-01T00:00:00Z",)"
                                 R"("userId":"u1","amount":5000,"currency":"DZD"})";

class WalletOperationsTest : public ::testing::Test {
protected:
    void SetUp() override { sharedServer().reset(); }

    HttpClient client{QString::fromStdString(sharedServer().apiBase())};
    DepositRepository deposits{client};
    TransferRepository transfers{client};
};

}  // namespace

TEST_F(WalletOperationsTest, SendPostsTheDepositAndReadsTheCreatedOne)
{
    sharedServer().script("POST", "/deposits/send", {200, kDepositAnswer});
    int created = 0;
    auto listener = deposits.modelCreateStream().listen([&](const Deposit&) { ++created; });
    const Deposit deposit = runTask(deposits.send({.userId = "u1", .amount = 5000, .currency = "DZD", .attachment = "proof.png"}));
    EXPECT_EQ(deposit.id, "d1");
    EXPECT_EQ(created, 0);
    const auto sent = sharedServer().requests("POST", "/deposits/send");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json()["attachment"], "proof.png");
    EXPECT_EQ(sent[0].json()["status"], "pending");

    // A rejected top-up is the plain HTTP failure: nothing is mapped here.
    sharedServer().reset();
    sharedServer().script("POST", "/deposits/send", {422, R"({"errors":[{"message":"amount"}]})"});
    EXPECT_THROW(runTask(deposits.send({.userId = "u1", .amount = 1, .currency = "DZD"})), HttpException);
}

TEST_F(WalletOperationsTest, SatimCreateReturnsThePaymentPage)
{
    sharedServer().script("POST", "/deposits/satim/create",
                          {200, std::string(R"({"success":true,"deposit":)") + kDepositAnswer
                                    + R"(,"satim":{"orderId":"o1","formUrl":"https://pay/o1","errorCode":"0"}})"});
    const auto answer = runTask(deposits.satimCreate({.amount = 5000, .currency = "DZD", .depositId = "d1", .language = "AR"}));
    EXPECT_TRUE(answer.success);
    EXPECT_EQ(answer.satim.formUrl, "https://pay/o1");
    const auto sent = sharedServer().requests("POST", "/deposits/satim/create");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json()["depositId"], "d1");
}

TEST_F(WalletOperationsTest, TransfersListAlwaysAsksForFifteen)
{
    sharedServer().script("GET", "/transfers", {200, "[]"});
    runTask(transfers.list(2, QStringLiteral("a1")));
    runTask(transfers.list(1));
    const auto sent = sharedServer().requests("GET", "/transfers");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].query, (Pairs{{"page", "2"}, {"limit", "15"}, {"accountId", "a1"}}));
    // No account: the key is a null value, which the query leaves out.
    EXPECT_EQ(sent[1].query, (Pairs{{"page", "1"}, {"limit", "15"}}));
}

}  // namespace selvo
