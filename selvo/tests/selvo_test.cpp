#include "selvo/selvo.h"

#include "selvo/core/http_client.h"
#include "selvo/deposits/deposit_repository.h"
#include "selvo/feedbacks/feedback_repository.h"
#include "selvo/transfers/transfer_repository.h"

#include "testing/run_task.h"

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

TEST(SelvoTest, RepositoriesHoldTheirResourcesOverTheOneClient)
{
    EXPECT_EQ(sv.feedbacks.resource(), "feedbacks");
    EXPECT_EQ(sv.deposits.resource(), "deposits");
    EXPECT_EQ(sv.transfers.resource(), "transfers");
    for (const HttpClient* client : {&sv.feedbacks.client(), &sv.deposits.client(), &sv.transfers.client()})
        EXPECT_EQ(client, &sv.client);
}
