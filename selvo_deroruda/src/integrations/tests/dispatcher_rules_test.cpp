// What the dispatch panel's save refuses: a field it changed that the store
// holds changed to another value since the panel opened.
#include "selvo_deroruda/src/integrations/dispatcher/dispatcher_rules.h"

#include "selvo/core/model/parse.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace selvo::ui::integrations {
namespace {

DispatcherIntegration member(const nlohmann::ordered_json& strategy)
{
    return modelFromJson<DispatcherIntegration>(Json(nlohmann::ordered_json{{"active", true}, {"strategy", strategy}}));
}

TEST(DispatcherRules, AStrategyChangedHereAndByATeammateIsNamed)
{
    using nlohmann::ordered_json;
    const ordered_json weighted = {{"weights", {{"c1", 10}, {"c2", 20}}}, {"type", "weightedRandom"}};
    const ordered_json robin = {{"lastAssignedConfirmerId", "c1"}, {"sortBy", "name"}, {"type", "roundRobin"}};
    const struct {
        const char* what;
        ordered_json opened, mine, theirs;
        std::set<std::string> named;
    } cases[] = {
        {"another kind on each side", weighted, {{"type", "random"}}, {{"type", "manualOnly"}}, {"strategy"}},
        {"the same kind on both sides", weighted, {{"type", "random"}}, {{"type", "random"}}, {}},
        {"weights here, another kind there", weighted, {{"weights", {{"c1", 30}, {"c2", 20}}}, {"type", "weightedRandom"}},
         {{"type", "manualOnly"}}, {"strategy"}},
        {"one weight on both sides", weighted, {{"weights", {{"c1", 30}, {"c2", 20}}}, {"type", "weightedRandom"}},
         {{"weights", {{"c1", 70}, {"c2", 20}}}, {"type", "weightedRandom"}}, {"weights.c1"}},
        {"a weight each", weighted, {{"weights", {{"c1", 30}, {"c2", 20}}}, {"type", "weightedRandom"}},
         {{"weights", {{"c1", 10}, {"c2", 70}}}, {"type", "weightedRandom"}}, {}},
        // The server moves the round robin on: no change of the merchant's.
        {"another kind over the server's last confirmer", robin, {{"type", "random"}},
         {{"lastAssignedConfirmerId", "c2"}, {"sortBy", "name"}, {"type", "roundRobin"}}, {}},
        {"nothing there", weighted, {{"type", "random"}}, weighted, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dispatchChangedOnBoth(member(c.opened), member(c.mine), member(c.theirs)), c.named);
    }
    EXPECT_TRUE(dispatchChangedOnBoth(std::nullopt, member(weighted), member(robin)).empty());
}

}  // namespace
}  // namespace selvo::ui::integrations
