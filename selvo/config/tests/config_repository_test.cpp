#include "selvo/config/config_repository.h"
#include "selvo/core/errors.h"
#include "selvo/core/http_client.h"

#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace std::chrono_literals;

namespace selvo {
namespace {

testing::StandInServer& server() { return testing::sharedServer(); }

OrderedJson document(OrderedJson features)
{
    return OrderedJson{{"update", {{"min", 1}, {"whatsnew", ""}}},
                       {"popups", OrderedJson::array()},
                       {"features", std::move(features)},
                       {"currencies", OrderedJson::array()},
                       {"languages", OrderedJson::array()}};
}

// Starts two fetches before either can finish and waits for both.
struct Both {
    std::shared_ptr<const AppConfig> first;
    std::shared_ptr<const AppConfig> second;
    int failures = 0;
};

QCoro::Task<Both> fetchTwice(ConfigRepository& configs)
{
    Both both;
    auto one = [&]() -> QCoro::Task<std::shared_ptr<const AppConfig>> { co_return co_await configs.fetch(); };
    auto a = one();
    auto b = one();
    try {
        both.first = co_await std::move(a);
    } catch (const HttpException&) {
        ++both.failures;
    }
    try {
        both.second = co_await std::move(b);
    } catch (const HttpException&) {
        ++both.failures;
    }
    co_return both;
}

class ConfigRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override { server().reset(); }

    HttpClient client{QString::fromStdString(server().apiBase())};
    ConfigRepository configs{client};
};

TEST_F(ConfigRepositoryTest, ConcurrentFetchesShareOneRequestAndTheDocumentIsKept)
{
    server().setConfigs(document({{"wallet", {{"active", true}, {"rules", "!web"}}}}));
    server().script("GET", "/configs", testing::Answer{200, document({{"wallet", {{"active", true}, {"rules", "!web"}}}}).dump(), "application/json", 100ms}, 1);
    EXPECT_FALSE(configs.isFeatureActive("wallet"));

    const Both both = selvo::testing::runTask(fetchTwice(configs));
    ASSERT_TRUE(both.first);
    EXPECT_EQ(both.first, both.second);
    EXPECT_EQ(selvo::testing::runTask(configs.fetch()), both.first);
    selvo::testing::runTask(configs.init());
    EXPECT_EQ(server().requests("GET", "/configs").size(), 1u);
    EXPECT_TRUE(configs.isFeatureActive("wallet"));
}

TEST_F(ConfigRepositoryTest, FeatureChecksFollowTheSwitchAndTheRule)
{
    server().setConfigs(document({
        {"blank", {{"active", true}, {"rules", "  "}}},
        {"off", {{"active", false}, {"rules", ""}}},
        {"notWeb", {{"active", true}, {"rules", "!web"}}},
        {"mobile", {{"active", true}, {"rules", "android+ios"}}},
        {"broken", {{"active", true}, {"rules", "web+"}}},
    }));
    selvo::testing::runTask(configs.init());
    const std::pair<const char*, bool> cases[] = {{"blank", true},   {"off", false},    {"notWeb", true},
                                                  {"mobile", false}, {"broken", false}, {"unknown", false}};
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(configs.isFeatureActive(name), expected) << name;
}

TEST_F(ConfigRepositoryTest, FailedLoadCachesNothingAndIsTriedAgain)
{
    server().script("GET", "/configs", testing::Answer{500, R"({"message":"down"})", "application/json", 100ms}, 1);
    const Both both = selvo::testing::runTask(fetchTwice(configs));
    EXPECT_EQ(both.failures, 2);
    EXPECT_EQ(server().requests("GET", "/configs").size(), 1u);
    EXPECT_FALSE(configs.cached());

    server().script("GET", "/configs", testing::Answer::json(200, OrderedJson::array()), 1);
    EXPECT_THROW(selvo::testing::runTask(configs.fetch()), JsonReadError);
    EXPECT_FALSE(configs.cached());

    server().setConfigs(document(OrderedJson::object()));
    EXPECT_TRUE(selvo::testing::runTask(configs.fetch()));
    EXPECT_EQ(server().requests("GET", "/configs").size(), 3u);
}

}  // namespace
}  // namespace selvo
