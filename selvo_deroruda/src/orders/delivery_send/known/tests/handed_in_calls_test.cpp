// The known couriers reach the server only through the calls they are handed:
// a client speaking to a second stand-in, and request functions of the test's own.
#include "selvo/core/http_client.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/courier_address_fields.h"
#include "selvo_deroruda/src/orders/delivery_send/known/known_couriers.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/tests/courier_fixture.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "testing/run_task.h"
#include "testing/stand_in/stand_in_server.h"

#include <algorithm>

namespace selvo::ui::testing {
namespace {

using selvo::testing::LoggedRequest;
using selvo::testing::runTask;
using selvo::testing::StandInServer;

class HandedInCallsTest : public CourierFixture {
public:
    void SetUp() override
    {
        CourierFixture::SetUp();
        other.start();
        client = std::make_unique<HttpClient>(QString::fromStdString(other.apiBase()));
    }
    void TearDown() override
    {
        client.reset();
        other.stop();
        CourierFixture::TearDown();
    }

    // Calls sending through `client`; the request functions must not run.
    [[nodiscard]] DeliveryCalls clientCalls() const
    {
        return {.client = *client,
                .listCities = [](Json) -> QCoro::Task<ListResponse<City>> { throw std::logic_error("listCities"); },
                .listStates = [](Json) -> QCoro::Task<ListResponse<State>> { throw std::logic_error("listStates"); },
                .findOrder = [](QString) -> QCoro::Task<Order> { throw std::logic_error("findOrder"); },
                .updateOrder = [](OrderUpdate, QString) -> QCoro::Task<Order> { throw std::logic_error("updateOrder"); },
                .signedInUserId = []() -> std::optional<std::string> { throw std::logic_error("signedInUserId"); }};
    }
    [[nodiscard]] const CourierDescriptor& courier(const std::vector<CourierDescriptor>& known, std::string_view key)
    {
        const auto found = std::find_if(known.begin(), known.end(), [&](const auto& d) { return d.key == key; });
        EXPECT_NE(found, known.end()) << key;
        return *found;
    }
    // The fixture's store with Ecotrack, Yalidine and Procolis as well.
    static Store everyCourierStore()
    {
        ordered_json s = courierStoreJson();
        s["integrations"]["ecotrack"] = {{"baseUrl", "https://eco.example"}, {"token", "ECO"}, {"active", true}};
        s["integrations"]["yalidine"] = {{"id", "app-1"}, {"token", "tok-1"}, {"agent", "yalidine"}, {"active", true}};
        s["integrations"]["procolis"] = {{"key", "PROCOLIS"}, {"token", "PROCOLIS"}};
        return parseModel<Store>(s.dump());
    }
    // The courier requests the SDK's own server saw.
    static std::vector<std::string> sdkSawCourierRequests()
    {
        std::vector<std::string> seen;
        for (const LoggedRequest& r : StoresTestEnv::server().requests())
            if (r.path.find("/integrations/") != std::string::npos)
                seen.push_back(r.method + " " + r.path);
        return seen;
    }

    StandInServer other;
    std::unique_ptr<HttpClient> client;
};

// The couriers' own requests (a cancel, a label, the fees) go to the handed-in
// client and never to the SDK's; the order's record is the SDK services' own.
TEST_F(HandedInCallsTest, EachCourierSendsThroughTheHandedInClient)
{
    enum class Op { cancel, label, fees };
    struct Case {
        const char* key;
        Op op;
        ordered_json payload;
    };
    const Case cases[] = {
        {"ecotrack", Op::cancel, {{"tracking", "ECO-1"}}},
        {"ecotrack", Op::label, {{"tracking", "ECO-2"}}},
        {"ecotrack", Op::fees, {}},
        {"zrexpress", Op::cancel, {{"parcelId", "ZR-1"}, {"trackingNumber", "ZRT-1"}}},
        {"zrexpress", Op::label, {{"parcelId", "ZR-2"}, {"trackingNumber", "ZRT-2"}}},
        {"maystroDelivery", Op::cancel, {{"orderId", "MY-1"}}},
        {"maystroDelivery", Op::label, {{"orderId", "MY-2"}, {"trackingNumber", "MYT-2"}}},
        {"yalidine", Op::cancel, {{"tracking", "YAL-1"}}},
        {"procolis", Op::fees, {}},
    };
    const auto calls = std::make_shared<const DeliveryCalls>(clientCalls());
    const std::vector<CourierDescriptor> known = knownCouriers(calls, integrations::sdkCarrierCalls());
    const Store store = everyCourierStore();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.op == Op::cancel ? " cancel" : c.op == Op::label ? " label" : " fees"));
        const ordered_json held = orderJson("h" + std::to_string(++n), {{"metadata", courierDelivery(c.key, c.payload)}});
        const Order order = parseModel<Order>(held.dump());
        StoresTestEnv::server().put("orders", held);  // a cancel reads the link as it stands first
        other.clearLog();
        StoresTestEnv::server().clearLog();
        const CourierDescriptor& d = courier(known, c.key);
        try {
            if (c.op == Op::cancel)
                runTask(d.unlink(window.get(), order, store));
            else if (c.op == Op::label)
                runTask(d.labels.fetch(window.get(), order, store));
            else
                runTask(d.fees.fetch(store));
        } catch (const std::exception&) {
            // The second stand-in knows neither the store nor the order.
        }
        EXPECT_FALSE(other.requests().empty());
        EXPECT_EQ(sdkSawCourierRequests(), std::vector<std::string>{});
    }
}

// Ecomanager's cancel is an order update as the signed-in user on the order
// read again, all asked of the handed-in calls.
TEST_F(HandedInCallsTest, EcomanagerCancelsThroughTheHandedInUpdate)
{
    std::vector<std::pair<QString, OrderUpdate>> updates;
    std::vector<QString> found;
    DeliveryCalls handed = clientCalls();
    handed.signedInUserId = [] { return std::optional<std::string>("u-handed"); };
    handed.findOrder = [&found](QString orderId) -> QCoro::Task<Order> {
        found.push_back(orderId);
        co_return parseModel<Order>(orderJson("h9", {{"metadata", {{"note", "read again"}}}}).dump());
    };
    handed.updateOrder = [&updates](OrderUpdate update, QString orderId) -> QCoro::Task<Order> {
        updates.emplace_back(orderId, update);
        co_return Order{};
    };
    const std::vector<CourierDescriptor> known = knownCouriers(std::make_shared<const DeliveryCalls>(handed), integrations::sdkCarrierCalls());
    const Order order = parseModel<Order>(
        orderJson("h9", {{"metadata", courierDelivery("ecomanager", {{"tracking", "EM-1"}})}}).dump());
    StoresTestEnv::server().clearLog();
    runTask(courier(known, "ecomanager").unlink(window.get(), order, everyCourierStore()));
    EXPECT_EQ(found, std::vector<QString>{QStringLiteral("h9")});
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].first, QStringLiteral("h9"));
    ASSERT_TRUE(updates[0].second.metadata);
    EXPECT_NE(updates[0].second.metadata->dump().find("u-handed"), std::string::npos);
    EXPECT_NE(updates[0].second.metadata->dump().find("read again"), std::string::npos);
    EXPECT_TRUE(StoresTestEnv::server().requests("PUT", "/orders/h9").empty());

    handed.signedInUserId = [] { return std::optional<std::string>(); };
    const std::vector<CourierDescriptor> signedOut = knownCouriers(std::make_shared<const DeliveryCalls>(handed), integrations::sdkCarrierCalls());
    EXPECT_THROW(runTask(courier(signedOut, "ecomanager").unlink(window.get(), order, everyCourierStore())), SelvoError);
    EXPECT_EQ(updates.size(), 1u);
}

// A send form's communes are listed by the handed-in calls, with exactly the
// country and the wilaya; a failed list is none.
TEST_F(HandedInCallsTest, CommunesAreListedByTheHandedInCalls)
{
    std::vector<Json> asked;
    bool fail = false;
    DeliveryCalls handed = clientCalls();
    handed.listCities = [&](Json query) -> QCoro::Task<ListResponse<City>> {
        asked.push_back(query);
        if (fail)
            throw std::runtime_error("down");
        co_return ListResponse<City>{.data = {City{.countryCode = "DZ", .stateCode = "16", .name = "Kouba"}}};
    };
    const auto calls = std::make_shared<const DeliveryCalls>(handed);
    const std::optional<std::vector<City>> communes = runTask(loadWilayaCommunes(calls, "DZ", "16"));
    ASSERT_TRUE(communes);
    ASSERT_EQ(communes->size(), 1u);
    EXPECT_EQ(communes->front().name, "Kouba");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], Json::object({{"countryCode", Json("DZ")}, {"stateCode", Json("16")}}));

    fail = true;
    EXPECT_EQ(runTask(loadWilayaCommunes(calls, "DZ", "16")), std::nullopt);
    EXPECT_TRUE(StoresTestEnv::server().requests("GET", "/cities").empty());
}

}  // namespace
}  // namespace selvo::ui::testing
