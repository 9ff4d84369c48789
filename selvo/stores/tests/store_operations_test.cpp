#include "selvo/core/errors.h"
#include "selvo/core/http_client.h"
#include "selvo/core/validation_exception.h"
#include "selvo/stores/store_repository.h"

#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace selvo {

using selvo::testing::Pairs;
using selvo::testing::runTask;
using selvo::testing::sharedServer;

namespace {

constexpr const char* kMember = R"({"userId":"u2","name":"Sara","role":"viewer","createdAt":"2024-01-01T00:00:00Z"})";
constexpr const char* kInvite = R"({"id":"i1","storeId":"s1","email":"a@b.dz","role":"editor","invitedBy":"u1",)"
                                R"("status":"pending","expiresAt":"2024-02-01T00:00:00Z",)"
                                R"("createdAt":"2024-01-01T00:00:00Z","updatedAt":"2024-01-01T00:00:00Z"})";

class StoreOperationsTest : public ::testing::Test {
protected:
    void SetUp() override { sharedServer().reset(); }

    HttpClient client{QString::fromStdString(sharedServer().apiBase())};
    StoreRepository stores{client};
};

}  // namespace

TEST_F(StoreOperationsTest, ListByUserLetsParamsWin)
{
    sharedServer().script("GET", "/stores", {200, "[]"});
    runTask(stores.list(QStringLiteral("u1")));
    runTask(stores.list(QStringLiteral("u1"), Json::object({{"user_id", "u9"}})));
    const auto sent = sharedServer().requests("GET", "/stores");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].query, (Pairs{{"user_id", "u1"}}));
    EXPECT_EQ(sent[1].query, (Pairs{{"user_id", "u9"}}));
}

TEST_F(StoreOperationsTest, SummarySendsPlainDateTexts)
{
    sharedServer().script("GET", "/stores/s1/summary", {200, R"({"orders":{"total":0,"draft":0,"pending":0,"review":0,"processing":0,"accepted":0,"completed":0,"cancelled":0}})"});
    runTask(stores.summary(QStringLiteral("s1")));
    runTask(stores.summary(QStringLiteral("s1"), DateTime::local(2024, 3, 5, 14, 30),
                           DateTime::utc(2024, 3, 6, 1, 2, 3, 4, 5)));
    const auto sent = sharedServer().requests("GET", "/stores/s1/summary");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].query.empty());
    EXPECT_EQ(sent[1].query, (Pairs{{"from", "2024-03-05 14:30:00.000"}, {"to", "2024-03-06 01:02:03.004005Z"}}));
}

TEST_F(StoreOperationsTest, ChartComesBackInDateOrderWithWholeCounts)
{
    sharedServer().script("GET", "/stores/s1/chart", {200, R"({"orders":{"2024-03-02":"7","2024-03-01":3}})"});
    const auto chart = runTask(stores.chart(QStringLiteral("s1")));
    ASSERT_EQ(chart.size(), 2u);
    EXPECT_EQ(chart[0].first.day(), 1);
    EXPECT_EQ(chart[0].second, 3);
    EXPECT_EQ(chart[1].first.day(), 2);
    EXPECT_EQ(chart[1].second, 7);
    for (const char* bad : {R"({"orders":{"2024-03-01":"seven"}})", R"({"orders":{"2024-03-01":true}})",
                            R"({"orders":{"not a date":1}})", R"({"orders":[]})"})
        EXPECT_THROW((void)StoreRepository::readChart(QByteArray(bad)), JsonReadError) << bad;
}

TEST_F(StoreOperationsTest, DomainCallsReturnTheirAnswerObjectsUnmapped)
{
    sharedServer().script("POST", "/stores/s1/domain", {200, R"({"domain":{"name":"shop.dz"}})"});
    sharedServer().script("POST", "/stores/s1/domain/check-dns", {200, R"({"allResolved":false})"});
    sharedServer().script("POST", "/stores/s1/domain/verify", {422, R"({"errors":[{"message":"dns"}]})"});
    EXPECT_EQ(runTask(stores.addCustomDomain(QStringLiteral("shop.dz"), QStringLiteral("s1")))["domain"]["name"],
              Json("shop.dz"));
    runTask(stores.checkDnsRecords(QStringLiteral("CNAME"), QStringLiteral("s1")));
    EXPECT_EQ(sharedServer().requests("POST", "/stores/s1/domain")[0].body, R"({"name":"shop.dz"})");
    EXPECT_EQ(sharedServer().requests("POST", "/stores/s1/domain/check-dns")[0].body, R"({"method":"CNAME"})");
    EXPECT_THROW(runTask(stores.verifyCustomDomain(QStringLiteral("s1"))), HttpException);
}

TEST_F(StoreOperationsTest, MemberEditsSendTheirBodyAndMapOnly422)
{
    sharedServer().script("PUT", "/stores/s1/members/u2", {200, kMember});
    runTask(stores.editMember(QStringLiteral("u2"), QStringLiteral("Sara"), StoreMemberRole::viewer,
                              std::vector<QString>{}, QStringLiteral("s1")));
    runTask(stores.editMember(QStringLiteral("u2"), std::nullopt, StoreMemberRole::confermer, std::nullopt,
                              QStringLiteral("s1")));
    const auto put = sharedServer().requests("PUT", "/stores/s1/members/u2");
    ASSERT_EQ(put.size(), 2u);
    EXPECT_EQ(put[0].body, R"({"name":"Sara","role":"viewer","scopes":[]})");
    EXPECT_EQ(put[1].body, R"({"role":"confermer"})");

    sharedServer().reset();
    sharedServer().script("PUT", "/stores/s1/members/u2", {422, R"({"errors":[{"message":"role","field":"role"}]})"});
    sharedServer().script("DELETE", "/stores/s1/members/u2", {403, R"({"message":"owner"})"});
    EXPECT_THROW(runTask(stores.editMember(QStringLiteral("u2"), {}, StoreMemberRole::viewer, {}, QStringLiteral("s1"))),
                 SelvoValidationException);
    EXPECT_THROW(runTask(stores.removeMember(QStringLiteral("u2"), QStringLiteral("s1"))), HttpException);
}

TEST_F(StoreOperationsTest, InvitationCreationHasItsOwnErrorRule)
{
    auto invites = stores.invites();
    sharedServer().script("POST", "/stores/s1/invites", {200, kInvite}, 2);
    runTask(invites.create(QStringLiteral("s1"), QStringLiteral("a@b.dz"), StoreMemberRole::editor, std::vector<QString>{}));
    runTask(invites.create(QStringLiteral("s1"), QStringLiteral("a@b.dz"), StoreMemberRole::editor,
                           std::vector<QString>{QStringLiteral("orders.read")}));
    const auto posted = sharedServer().requests("POST", "/stores/s1/invites");
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].body, R"({"email":"a@b.dz","role":"editor"})");
    EXPECT_EQ(posted[1].body, R"({"email":"a@b.dz","role":"editor","scopes":["orders.read"]})");

    struct Case {
        int status;
        const char* body;
        std::vector<SelvoViolation> expected;  // empty: the HTTP failure passes unchanged
    } cases[] = {
        {422, R"({"errors":[{"message":"taken","field":"email","rule":"unique"}]})", {{"taken", "unique", "email"}}},
        {409, R"({"message":"Already a member"})", {{"Already a member", std::nullopt, "email"}}},
        {400, R"({"errors":[{"field":"role"},"bad",{"message":3}]})",
         {{"Request failed", std::nullopt, "role"}, {"bad", std::nullopt, std::nullopt}, {"3", std::nullopt, std::nullopt}}},
        {400, R"({"errors":[],"message":""})", {}},
        {500, R"({"message":"down"})", {}},
        {404, R"("gone")", {}},
    };
    for (const auto& c : cases) {
        sharedServer().reset();
        sharedServer().script("POST", "/stores/s1/invites", {c.status, c.body});
        try {
            runTask(invites.create(QStringLiteral("s1"), QStringLiteral("a@b.dz"), StoreMemberRole::viewer));
            ADD_FAILURE() << c.body;
        } catch (const SelvoValidationException& error) {
            EXPECT_EQ(error.errors(), c.expected) << c.body;
        } catch (const HttpException& error) {
            EXPECT_TRUE(c.expected.empty()) << c.body;
            EXPECT_EQ(error.statusCode(), c.status);
        }
    }
}

TEST_F(StoreOperationsTest, OtherInvitationCallsMapOnly422)
{
    auto invites = stores.invites();
    EXPECT_EQ(invites.resource(), "stores");
    sharedServer().script("GET", "/stores/s1/invites", {200, std::string("[") + kInvite + "]"});
    sharedServer().script("GET", "/me/store-invites", {200, R"({"data":[]})"});
    sharedServer().script("POST", "/stores/s1/invites/i1/accept", {400, R"({"message":"expired"})"});
    sharedServer().script("POST", "/stores/s1/invites/i1/decline", {422, R"({"errors":[{"message":"no"}]})"});

    EXPECT_EQ(runTask(invites.list(QStringLiteral("s1"))).size(), 1u);
    EXPECT_EQ(sharedServer().requests("GET", "/stores/s1/invites")[0].query, (Pairs{{"status", "pending"}}));
    EXPECT_THROW(runTask(invites.listPendingForMe()), JsonReadError);
    EXPECT_THROW(runTask(invites.accept(QStringLiteral("s1"), QStringLiteral("i1"), QStringLiteral("tok"))), HttpException);
    EXPECT_EQ(sharedServer().requests("POST", "/stores/s1/invites/i1/accept")[0].body, R"({"token":"tok"})");
    EXPECT_THROW(runTask(invites.decline(QStringLiteral("s1"), QStringLiteral("i1"))), SelvoValidationException);
}

}  // namespace selvo
