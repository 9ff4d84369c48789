// The root client's init runs once per process, so its behaviour is tested in a
// program of its own.
#include "selvo/selvo.h"

#include "selvo/auth/selvo_storage.h"
#include "selvo/core/errors.h"
#include "selvo/core/http_client.h"
#include "selvo/realtime/realtime.h"
#include "selvo/users/user_repository.h"

#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>

using namespace selvo;
using selvo::testing::runTask;
using selvo::testing::sharedServer;

TEST(SelvoInitTest, RunsOnceRestoresThenLoadsTheConfiguration)
{
    auto& server = sharedServer();
    server.reset();
    server.script("GET", "/configs", {500, R"({"message":"down"})"});
    auto storage = std::make_shared<InMemorySelvoStorage>();
    runTask(storage->set(kTokenKey, "T"));  // unknown to the server: the check answers 401

    EXPECT_THROW((void)sv.realtime.get(), UninitializedError);
    EXPECT_THROW((void)sv.users.get(), UninitializedError);

    const QString api = QString::fromStdString(server.apiBase());
    auto first = sv.init(api, std::make_shared<SelvoConfig>(), {}, storage);
    try {
        runTask(sv.init(api, std::make_shared<SelvoConfig>(), {}, storage));
        FAIL() << "second init went through";
    } catch (const SelvoError& error) {
        EXPECT_STREQ(error.what(), "Already initialized");
    }
    try {
        runTask(std::move(first));
        FAIL() << "init ignored the configuration failure";
    } catch (const HttpException& error) {
        EXPECT_EQ(error.statusCode(), 500);
    }

    EXPECT_EQ(sv.client.baseUrl(), api);
    EXPECT_EQ(sv.client.header("Accept"), "application/json");
    EXPECT_TRUE(sv.users.isSet());
    EXPECT_TRUE(sv.realtime.isSet());
    EXPECT_FALSE(sv.users->auth());
    EXPECT_TRUE(storage->values().empty());
    const auto checks = server.requests("GET", "/users/auth");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].header("Authorization"), "Bearer T");
    const auto configs = server.requests("GET", "/configs");
    ASSERT_EQ(configs.size(), 1u);
    EXPECT_EQ(configs[0].headerCount("Authorization"), 0u);
    EXPECT_EQ(configs[0].headerCount("Accept"), 1u);

    EXPECT_THROW(runTask(sv.init(api, std::make_shared<SelvoConfig>(), {}, storage)), SelvoError);
}
