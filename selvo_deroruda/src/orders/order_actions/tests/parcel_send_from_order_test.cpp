// The parcel-send request built from an order, against the stand-in's communes.
#include "selvo/core/model/parse.h"
#include "selvo/orders/order.h"
#include "selvo/reference/city.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/orders/order_actions/parcel_send_from_order.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_test_env.h"
#include "testing/run_task.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/stand_in_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::AnswerGate;
using selvo::testing::waitUntil;
using selvo::testing::Pairs;

class ParcelSendFromOrderTest : public ::testing::Test {
public:
    void SetUp() override
    {
        StoresTestEnv::reset();
        StoresTestEnv::signInDemo();
        ordered_json communes = ordered_json::array();
        // Indices as in the built-in commune list of Oran.
        const std::pair<const char*, int> named[] = {{"Oran", 21}, {"Gdyel", 14}, {"Bir El Djir", 6}};
        for (const auto& [name, index] : named)
            communes.push_back({{"id", std::string("DZ-31-") + name}, {"countryCode", "DZ"}, {"stateCode", "31"},
                                {"name", name}, {"metadata", {{"v1_city_index", index}}},
                                {"createdAt", "2025-01-01T00:00:00.000Z"}});
        server().seed("cities", communes);
        server().clearLog();
    }
    void TearDown() override { StoresTestEnv::signOut(); }
    static selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }

    static ParcelSendRequest build(const ordered_json& order, const Store& store = Store{})
    {
        const TerritoryIdsFromCity ids = [](const City& c) {
            return TerritoryIds{"city-t" + c.metadata["v1_city_index"].dump(), "district-" + c.stateCode, "hub-ignored"};
        };
        return selvo::testing::runTask(buildParcelSendRequestFromOrder(parseModel<Order>(order.dump()), store, ids));
    }
    static ordered_json parcelOrder()
    {
        return {{"id", "o1"}, {"createdAt", "2026-03-01T10:00:00.000Z"}, {"updatedAt", "2026-03-01T10:00:00.000Z"},
                {"shippingCountry", "DZ"}, {"shippingState", "31"}, {"shippingCity", "15"},
                {"customerPhone", "+213 770 11 22 33"}, {"shippingNote", "Appeler avant"}, {"shippingType", "pickup"},
                {"items", ordered_json::array({{{"productId", "p7"}, {"productName", "Robe"}, {"variantPath", "M / Rouge"},
                                                {"quantity", 2}, {"price", 2500}}})},
                {"subtotal", 5000}, {"total", 5600}, {"calculatedTotal", 5600}, {"storeId", "s1"}, {"status", "accepted"}};
    }
};

TEST_F(ParcelSendFromOrderTest, AnAlgerianOrderResolvesItsCommuneByIndex)
{
    const ParcelSendRequest r = build(parcelOrder());
    const auto requests = server().requests("GET", "/cities");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, (Pairs{{"countryCode", "DZ"}, {"stateCode", "31"}}));
    EXPECT_EQ(r.deliveryAddress.city, "Gdyel");
    EXPECT_EQ(r.deliveryAddress.postalCode, "31000");
    EXPECT_EQ(r.deliveryAddress.district, "وهران");
    EXPECT_EQ(r.deliveryAddress.country, "DZ");
    EXPECT_EQ(r.deliveryAddress.cityTerritoryId, "city-t14");
    EXPECT_EQ(r.deliveryAddress.districtTerritoryId, "district-31");
    EXPECT_EQ(r.hubId, std::nullopt);
    EXPECT_EQ(r.cityCode, "14");
    EXPECT_EQ(r.customer.phone.number1, "+213770112233");
    EXPECT_EQ(r.customer.name, "Client");
    EXPECT_EQ(r.deliveryAddress.street, "Unknown");
    EXPECT_EQ(r.description, "Appeler avant");
    EXPECT_EQ(r.deliveryType, ParcelSendDeliveryType::pickupPoint);
    ASSERT_EQ(r.orderedProducts.size(), 1u);
    EXPECT_EQ(r.orderedProducts[0].productName, "Robe - M / Rouge");
    EXPECT_EQ(r.orderedProducts[0].productSku, "p7");
    EXPECT_EQ(r.orderedProducts[0].quantity, 2);
    EXPECT_EQ(r.amount, 5600.0);
}

TEST_F(ParcelSendFromOrderTest, NamesUnmatchedCommunesAndFailedLookups)
{
    struct Case {
        std::string city;
        bool failLookup;
        std::string name, cityCode;
        bool ids;
    } cases[] = {
        {"bir el djir", false, "Bir El Djir", "6", true},  // by name, any case
        {"Nowhere", false, "Nowhere", "Nowhere", false},  // matches nothing: unresolved, not the first commune
        {"0", false, "0", "0", false},                     // not a commune number: name rule only
        {"2", true, "Ain Kerma", "1", false},              // lookup failed: built-in table, index n − 1
    };
    for (const Case& c : cases) {
        if (c.failLookup)
            server().script("GET", "/cities", Answer::json(500, {{"message", "down"}}), 1);
        ordered_json o = parcelOrder();
        o["shippingCity"] = c.city;
        const ParcelSendRequest r = build(o);
        if (!c.failLookup)
            EXPECT_EQ(r.deliveryAddress.city, c.name) << c.city;
        else
            EXPECT_FALSE(r.deliveryAddress.city.empty()) << c.city;
        EXPECT_EQ(r.cityCode, c.cityCode) << c.city;
        EXPECT_EQ(r.deliveryAddress.cityTerritoryId.has_value(), c.ids) << c.city;
    }
}

TEST_F(ParcelSendFromOrderTest, CountryFallbacksAndPhones)
{
    ordered_json o = parcelOrder();
    o.erase("shippingCountry");
    o["shippingState"] = "99";
    o["shippingType"] = "store";
    const ParcelSendRequest r = build(o);
    EXPECT_EQ(r.deliveryAddress.country, "algeria");
    EXPECT_EQ(r.deliveryAddress.city, "");
    EXPECT_EQ(r.deliveryAddress.postalCode, "");
    EXPECT_EQ(r.deliveryType, ParcelSendDeliveryType::pickupPoint);
    EXPECT_EQ(server().requests("GET", "/cities").back().query, (Pairs{{"countryCode", "DZ"}, {"stateCode", "99"}}));

    struct Phone {
        std::optional<std::string> in;
        std::string out;
    } phones[] = {{"0770 11 22 33", "+213770112233"}, {"+33 6 12", "+33612"}, {"213770", "+213213770"}, {"", ""},
                  {std::nullopt, ""}, {"  ", ""}};
    for (const Phone& p : phones)
        EXPECT_EQ(formatPhone(p.in), p.out) << p.in.value_or("(none)");
}

// A form asks for Oran's communes, then for Adrar's while Oran's answer is
// still on its way: only Adrar's is used; an answer landing after the form went
// is dropped too.
TEST_F(ParcelSendFromOrderTest, OnlyTheLatestCommuneAskIsUsed)
{
    AnswerGate oranGate;
    server().route("GET", "/cities", [held = oranGate.held()](const selvo::testing::LoggedRequest& r) -> std::optional<Answer> {
        if (r.queryValues("stateCode") == std::vector<std::string>{"31"})
            held.wait_for(std::chrono::seconds(60));
        return std::nullopt;
    });
    // The form's commune lists go with the form.
    auto form = std::make_unique<LatestCommunes>();
    std::optional<LatestCommunes::Answer> oran, adrar;
    auto ask = [&](std::optional<LatestCommunes::Answer>& into, std::string code) -> QCoro::Task<> {
        auto loading = LatestCommunes::load(form->begin(), "DZ", std::move(code));
        into = co_await std::move(loading);
    };
    auto askingOran = ask(oran, "31");
    auto askingAdrar = ask(adrar, "01");
    ASSERT_TRUE(waitUntil([&] { return adrar.has_value(); }, 8000));
    EXPECT_TRUE(adrar->latest);
    EXPECT_TRUE(adrar->communes.has_value());
    EXPECT_FALSE(oran.has_value());
    oranGate.open();
    ASSERT_TRUE(waitUntil([&] { return oran.has_value(); }, 8000));
    EXPECT_FALSE(oran->latest);
    ASSERT_TRUE(oran->communes.has_value());  // the list itself arrived
    EXPECT_FALSE(oran->communes->empty());

    std::optional<LatestCommunes::Answer> gone;
    AnswerGate goneGate;
    server().route("GET", "/cities", [held = goneGate.held()](const selvo::testing::LoggedRequest&) -> std::optional<Answer> {
        held.wait_for(std::chrono::seconds(60));
        return std::nullopt;
    });
    auto askingGone = ask(gone, "16");
    form.reset();
    goneGate.open();
    ASSERT_TRUE(waitUntil([&] { return gone.has_value(); }, 8000));
    EXPECT_FALSE(gone->latest);
}

// What the picker shows: the list taken last stays while the next one loads;
// a wilaya cleared meanwhile ends the load and its answer is never handed
// back; a failed list is taken as an empty one, not loaded.
TEST_F(ParcelSendFromOrderTest, ThePickersListFollowsTheLatestAskTaken)
{
    AnswerGate gate;
    server().route("GET", "/cities", [held = gate.held()](const selvo::testing::LoggedRequest& r) -> std::optional<Answer> {
        if (r.queryValues("stateCode") == std::vector<std::string>{"16"})
            held.wait_for(std::chrono::seconds(60));
        if (r.queryValues("stateCode") == std::vector<std::string>{"99"})
            return Answer{.status = 500};
        return std::nullopt;
    });
    LatestCommunes communes;
    std::optional<std::optional<LatestCommunes::Asked>> answer;
    auto ask = [&](std::string code) -> QCoro::Task<> {
        answer.reset();
        auto asking = communes.ask(nullptr, "DZ", std::move(code));
        answer = co_await std::move(asking);
    };
    auto oran = ask("31");
    EXPECT_TRUE(communes.loading());
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }, 8000));
    ASSERT_TRUE(*answer && (*answer)->communes);
    EXPECT_TRUE(communes.loading());  // until taken
    communes.take(std::move((*answer)->communes));
    EXPECT_FALSE(communes.loading());
    EXPECT_TRUE(communes.loaded());
    const std::size_t oranCommunes = communes.cities().size();
    EXPECT_GT(oranCommunes, 0u);

    auto algiers = ask("16");
    EXPECT_TRUE(communes.loading());
    EXPECT_EQ(communes.cities().size(), oranCommunes);
    communes.clear();
    EXPECT_FALSE(communes.loading());
    EXPECT_TRUE(communes.cities().empty());
    gate.open();
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }, 8000));
    EXPECT_FALSE(answer->has_value());

    auto failed = ask("99");
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }, 8000));
    ASSERT_TRUE(answer->has_value());
    EXPECT_FALSE((*answer)->communes.has_value());
    communes.take(std::move((*answer)->communes));
    EXPECT_FALSE(communes.loaded());
    EXPECT_TRUE(communes.cities().empty());
}

}  // namespace
}  // namespace selvo::ui::testing
