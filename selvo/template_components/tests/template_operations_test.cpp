#include "selvo/core/http_client.h"
#include "selvo/store_templates/store_templates_repository.h"
#include "selvo/template_components/template_components_repository.h"

#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace selvo {

using selvo::testing::Pairs;
using selvo::testing::runTask;
using selvo::testing::sharedServer;

namespace {

constexpr const char* kComponent = R"({"id":"c2","storeId":"s1","userId":"u1","title":"Hero","parentId":"c1"})";
constexpr const char* kTemplateAnswer = R"({"id":"t1","storeId":"s0","userId":"u0","title":"Shop"})";

class TemplateOperationsTest : public ::testing::Test {
protected:
    void SetUp() override { sharedServer().reset(); }

    HttpClient client{QString::fromStdString(sharedServer().apiBase())};
    TemplateComponentsRepository components{client};
    StoreTemplatesRepository templates{client};
};

}  // namespace

TEST_F(TemplateOperationsTest, ComponentListsSendTheirFixedParameters)
{
    sharedServer().script("GET", "/template_components", {200, "[]"});
    const Pairs order{{"orderBy", "createdAt"}, {"orderDirection", "desc"}};
    auto with = [&](Pairs head) {
        head.insert(head.end(), order.begin(), order.end());
        return head;
    };
    struct Case {
        bool marketplace;
        std::optional<QString> storeId;
        std::optional<QString> q;
        std::optional<TemplateComponentPolicy> policy;
        Pairs expected;
    } cases[] = {
        {false, {}, {}, {}, with({{"page", "1"}, {"limit", "24"}})},
        {false, QStringLiteral("s1"), QString(), {}, with({{"page", "2"}, {"limit", "24"}, {"storeId", "s1"}})},
        {false, QStringLiteral("s1"), QStringLiteral("hero"), TemplateComponentPolicy::unlisted,
         with({{"page", "2"}, {"limit", "24"}, {"storeId", "s1"}, {"q", "hero"}, {"policy", "unlisted"}})},
        {true, {}, QStringLiteral("card"), {}, with({{"page", "3"}, {"limit", "24"}, {"q", "card"}, {"policy", "public"}})},
    };
    for (const auto& c : cases) {
        sharedServer().clearLog();
        const int page = std::stoi(c.expected[0].second);
        runTask(c.marketplace ? components.listMarketplace(page, c.q) : components.list(page, c.storeId, c.q, c.policy));
        const auto sent = sharedServer().requests("GET", "/template_components");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].query, c.expected);
    }
}

TEST_F(TemplateOperationsTest, ForkAndInstallPostTheStore)
{
    sharedServer().script("POST", "/template_components/c1/fork", {200, kComponent});
    sharedServer().script("POST", "/store_templates/t1/install",
                          {200, std::string(R"({"storeTemplate":)") + kTemplateAnswer + R"(,"store":{"id":"s1"}})"});

    const TemplateComponent fork = runTask(components.fork(QStringLiteral("c1"), QStringLiteral("s1")));
    EXPECT_EQ(fork.id, "c2");
    EXPECT_EQ(sharedServer().requests("POST", "/template_components/c1/fork")[0].body, R"({"storeId":"s1"})");

    const StoreTemplateInstallResult installed = runTask(templates.install(QStringLiteral("t1"), QStringLiteral("s1")));
    EXPECT_EQ(installed.storeTemplate.id, "t1");
    EXPECT_EQ(sharedServer().requests("POST", "/store_templates/t1/install")[0].body, R"({"storeId":"s1"})");

    sharedServer().script("POST", "/store_templates/t2/install", {404, R"({"message":"gone"})"});
    EXPECT_THROW(runTask(templates.install(QStringLiteral("t2"), QStringLiteral("s1"))), HttpException);
}

TEST_F(TemplateOperationsTest, StoreTemplateListsSendNoPage)
{
    sharedServer().script("GET", "/store_templates", {200, std::string("[") + kTemplateAnswer + "]"});
    EXPECT_EQ(runTask(templates.list()).data.size(), 1u);
    runTask(templates.list(QStringLiteral("s1"), 12));
    const auto sent = sharedServer().requests("GET", "/store_templates");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].query.empty());
    EXPECT_EQ(sent[1].query, (Pairs{{"limit", "12"}, {"storeId", "s1"}}));
}

}  // namespace selvo
