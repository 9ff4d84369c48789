#include "selvo/selvo.h"

#include "selvo/core/http_client.h"
#include "selvo/deposits/deposit_repository.h"
#include "selvo/feedbacks/feedback_repository.h"
#include "selvo/transfers/transfer_repository.h"

#include "testing/run_task.h"
#include "testing/stand_in/stand_in_server.h"
#include "selvo/orders/order_repository.h"

#include <gtest/gtest.h>

using namespace selvo;

TEST(SelvoTest, OneInstanceWithTheDevelopmentDefaultsBeforeInit)
{
    EXPECT_EQ(&Selvo::instance(), &sv);
    EXPECT_EQ(sv.client.baseUrl(), "http://127.0.0.1:3333/api/v1");
    EXPECT_EQ(sv.client.header("Accept"), "application/json");
    EXPECT_EQ(sv.client.header("X-Requested-With"), "XMLHttpRequest");
    EXPECT_FALSE(sv.client.header("Authorization"));
}

TEST(SelvoTest, RequestsBeforeInitGoToTheDevelopmentServerWithTheDefaultHeaders)
{
    // The stand-in server listens on the development default only in the local
    // run; here the request is observed by pointing a scripted server there.
    selvo::testing::StandInServer server;
    try {
        server.start(3333);
    } catch (const std::exception&) {
        GTEST_SKIP() << "port 3333 is taken";
    }
    server.script("GET", "/orders/o1", {404, R"({"message":"no"})"});
    EXPECT_THROW(selvo::testing::runTask(sv.orders.find("o1")), HttpException);
    const auto sent = server.requests("GET", "/orders/o1");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].headerCount("Accept"), 1u);
    EXPECT_EQ(sent[0].header("Accept"), "application/json");
    EXPECT_EQ(sent[0].headerCount("X-Requested-With"), 1u);
    EXPECT_EQ(sent[0].headerCount("Authorization"), 0u);
}

TEST(SelvoTest, RepositoriesHoldTheirResourcesOverTheOneClient)
{
    EXPECT_EQ(sv.feedbacks.resource(), "feedbacks");
    EXPECT_EQ(sv.deposits.resource(), "deposits");
    EXPECT_EQ(sv.transfers.resource(), "transfers");
    for (const HttpClient* client : {&sv.feedbacks.client(), &sv.deposits.client(), &sv.transfers.client()})
        EXPECT_EQ(client, &sv.client);
}
