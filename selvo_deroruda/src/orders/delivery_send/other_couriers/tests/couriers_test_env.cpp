#include "selvo_deroruda/src/orders/delivery_send/other_couriers/tests/couriers_test_env.h"

#include "selvo/core/model/parse.h"
#include "testing/stand_in/shared_server.h"

namespace selvo::ui::testing {

using nlohmann::ordered_json;
using selvo::testing::sharedServer;

Store CouriersTestEnv::storeWith(const ordered_json& integrations)
{
    ordered_json store = sharedServer().find("stores", "s1").value();
    store["integrations"] = integrations;
    return parseModel<Store>(store.dump());
}

Store CouriersTestEnv::connectedStore()
{
    return storeWith({{"zimou", {{"id", "zm-1"}, {"apiKey", "zimou-key-sentinel"}, {"active", true}}},
                      {"noest", {{"guid", "NOEST-GUID-SENTINEL"}, {"token", "NOEST-TOKEN-SENTINEL"}, {"active", true}}},
                      {"ecomanager", {{"baseUrl", "https://eco.example"}, {"token", "eco-token"}, {"active", true}}},
                      {"orderdz", {{"token", "odz-token"}, {"active", true}}},
                      {"procolis", {{"key", "PROCOLIS-KEY-SENTINEL"}, {"token", "PROCOLIS-TOKEN-SENTINEL"}}}});
}

ordered_json CouriersTestEnv::bodyOf(const std::string& method, const std::string& path, std::size_t index)
{
    const auto requests = sharedServer().requests(method, path);
    return index < requests.size() ? requests[index].json() : ordered_json();
}

std::size_t CouriersTestEnv::count(const std::string& method, const std::string& path)
{
    return sharedServer().requests(method, path).size();
}

}  // namespace selvo::ui::testing
