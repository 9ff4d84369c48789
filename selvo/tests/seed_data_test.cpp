// The demo data of the local run must be readable by the SDK, or the app would
// stop at start-up.
#include "selvo/config/app_config.h"
#include "selvo/core/model/parse.h"
#include "selvo/users/user.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace {

std::string seedFile(const char* name)
{
    std::ifstream in(std::string(SELVO_SEED_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(SeedDataTest, DemoConfigurationAndUsersRead)
{
    EXPECT_NO_THROW((void)selvo::AppConfig::parse(seedFile("configs.json")));
    for (const auto& user : nlohmann::ordered_json::parse(seedFile("users.json")))
        EXPECT_NO_THROW((void)selvo::parseModel<selvo::User>(user.dump())) << user.dump();
}
