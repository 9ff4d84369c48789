// ZR Express's request, texts and bulk state, and the MDM territory ids,
// against the stand-in's scripted couriers.
#include "selvo/reference/city.h"
#include "selvo/reference/state.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/courier_city_metadata.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/tests/courier_fixture.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/zrexpress_bulk_send_state.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/zrexpress_dialogs.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/zrexpress_request.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo/core/http_types.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"
#include "testing/locale_texts.h"
#include "testing/run_task.h"

namespace selvo::ui::testing {
namespace {

using selvo::testing::Answer;
using selvo::testing::runTask;

City cityWith(const ordered_json& metadata)
{
    return parseModel<City>(ordered_json{{"countryCode", "DZ"}, {"stateCode", "16"}, {"name", "X"}, {"metadata", metadata},
                                         {"createdAt", "2026-01-01T00:00:00.000Z"}}
                                .dump());
}

class ZrexpressStateTest : public CourierFixture {
public:
    std::unique_ptr<ZrexpressBulkSendState> make(std::vector<Order> orders)
    {
        return std::make_unique<ZrexpressBulkSendState>(std::move(orders), courierStore(), sdkDeliveryCalls(),
                                                        [this]() -> const i18n::Translations& { return storesTexts(window.get()); });
    }
};

TEST_F(ZrexpressStateTest, TheDefaultRequestOfAnOrder)
{
    const Order o = seedOrder("z1", {{"customerPhone", "0555 12 34 56"},
                                     {"items", {{{"productId", "p1"}, {"productName", "Shirt"}, {"variantPath", "Red / XL"},
                                                 {"quantity", 2.7}, {"price", 1200}}}},
                                     {"shippingType", "store"}});
    const ParcelSendRequest r = buildDefaultZrexpressRequest(o);
    EXPECT_EQ(r.stateCode, "16");
    EXPECT_EQ(r.cityCode, "3");
    EXPECT_EQ(r.deliveryAddress.postalCode, "16000");
    EXPECT_EQ(r.deliveryAddress.district, "الجزائر");
    EXPECT_FALSE(r.deliveryAddress.city.empty());
    EXPECT_NE(r.deliveryAddress.city, "3");  // the Latin name of commune 3
    EXPECT_EQ(r.customer.phone.number1, "+213555123456");
    EXPECT_EQ(r.deliveryType, ParcelSendDeliveryType::pickupPoint);
    ASSERT_EQ(r.orderedProducts.size(), 1u);
    EXPECT_EQ(r.orderedProducts[0].productName, "Shirt - Red / XL");
    EXPECT_EQ(r.orderedProducts[0].quantity, 2);
    EXPECT_EQ(r.orderedProducts[0].productSku, "p1");

    struct Case {
        ordered_json changes;
        std::string stateCode, city, postal, country, phone;
    } cases[] = {
        {{{"shippingState", "9"}}, "09", "", "09000", "DZ", "+213550123456"},
        {{{"shippingState", "Alger"}}, "00", "3", "00000", "DZ", "+213550123456"},
        {{{"shippingCity", "Bab Ezzouar"}}, "16", "Bab Ezzouar", "16000", "DZ", "+213550123456"},
        {{{"shippingCity", "999"}}, "16", "999", "16000", "DZ", "+213550123456"},
        {{{"shippingCountry", nullptr}}, "16", "", "", "algeria", "+213550123456"},
        {{{"customerPhone", "555123456"}}, "16", "", "16000", "DZ", "+213555123456"},
        {{{"customerPhone", "+33 6 12"}}, "16", "", "16000", "DZ", "+33612"},
    };
    for (const Case& c : cases) {
        const ParcelSendRequest x = buildDefaultZrexpressRequest(seedOrder("z2", c.changes));
        EXPECT_EQ(x.stateCode, c.stateCode) << c.changes.dump();
        if (!c.city.empty()) {
            EXPECT_EQ(x.deliveryAddress.city, c.city) << c.changes.dump();
        }
        EXPECT_EQ(x.deliveryAddress.postalCode, c.postal) << c.changes.dump();
        EXPECT_EQ(x.deliveryAddress.country, c.country) << c.changes.dump();
        EXPECT_EQ(x.customer.phone.number1, c.phone) << c.changes.dump();
    }
}

TEST_F(ZrexpressStateTest, CityMetadataAndMessages)
{
    const TerritoryIds zr = zrexpressTerritoryIdsFromCity(cityWith({{"zrexpress", {{"cid", 1203}, {"sid", " 16 "}, {"hubIds", {"H7", "H9"}}}}}));
    EXPECT_EQ(zr, (TerritoryIds{"1203", "16", "H7"}));
    EXPECT_TRUE(zrexpressCityHasOffice(cityWith({{"zrexpress", {{"hubIds", {"H7"}}}}})));
    EXPECT_EQ(zrexpressTerritoryIdsFromCity(cityWith({{"zrexpress", {{"cid", "  "}, {"hubIds", ordered_json::array()}}}})), TerritoryIds{});
    EXPECT_FALSE(zrexpressCityHasOffice(cityWith({{"zrexpress", "text"}})));
    EXPECT_EQ(mdmExpressTerritoryIdsFromCity(cityWith({{"mdm", {{"cid", "05"}, {"sid", 16}}}})), (TerritoryIds{"1605", "16", std::nullopt}));
    EXPECT_EQ(mdmExpressTerritoryIdsFromCity(cityWith({{"mdm", {{"cid", " 05 "}}}})), (TerritoryIds{"05", std::nullopt, std::nullopt}));
    EXPECT_EQ(mdmExpressTerritoryIdsFromCity(cityWith({{"mdm", {{"sid", "16"}}}})), (TerritoryIds{std::nullopt, "16", std::nullopt}));

    const auto& t = storesTexts(window.get());  // English
    const std::pair<const char*, const char*> messages[] = {
        {"", "Failed to send"},
        {"{ } ", "Failed to send"},
        {"{message: The customer.name field is required., rule: required, field: customer.name}",
         "The Customer Name field is required."},
        {"{message: a} • {message: b}", "A b"},
        {"parcels.2.deliveryAddress.district is invalid", "State is invalid"},
        {"3 items", "3 items"},
    };
    for (const auto& [in, out] : messages)
        EXPECT_EQ(formatZrexpressErrorMessage(QString::fromUtf8(in), t), QString::fromUtf8(out)) << in;
    EXPECT_EQ(translateZrexpressFieldName(QStringLiteral("customer.phone.number2"), t), QStringLiteral("Phone Number 2"));
    EXPECT_EQ(translateZrexpressFieldName(QStringLiteral("parcels.4.customer.name"), t), QStringLiteral("Customer Name"));
    EXPECT_EQ(translateZrexpressFieldName(QStringLiteral("stateCode"), t), QStringLiteral("stateCode"));

    // The generic form carries the commune's index; ZR Express takes its number.
    ParcelSendRequest fromForm;
    fromForm.stateCode = "9";
    fromForm.cityCode = "4";
    const ParcelSendRequest zrForm = zrexpressRequestFromForm(fromForm);
    EXPECT_EQ(zrForm.stateCode, "09");
    EXPECT_EQ(zrForm.cityCode, "5");
}

// A field the courier refuses is told as "field: reason", punctuated as the
// language does: French with a narrow no-break space before the colon.
TEST_F(ZrexpressStateTest, ARefusedFieldIsToldInTheLanguagesOwnPunctuation)
{
    HttpResponse response;
    response.statusCode = 422;
    response.body = QByteArrayLiteral(R"({"errors":{"customer.name":["too long"]}})");
    const auto refusal = std::make_exception_ptr(HttpException(HttpException::Kind::BadResponse, "HttpException: 422", response));
    const struct {
        i18n::AppLocale locale;
        const char* line;
    } cases[] = {
        {i18n::AppLocale::en, "Customer Name: Too long"},
        {i18n::AppLocale::fr, "Nom du client\u202f: Too long"},
        {i18n::AppLocale::ar, "اسم العميل: Too long"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zrexpressHttpErrorMessage(refusal, selvo::testing::textsIn(c.locale)), QString::fromUtf8(c.line)) << c.line;
    }
}

// A wilaya's ZR Express hub: the first of its "hubIds" when that is text, read
// from the wilaya's record.
TEST_F(ZrexpressStateTest, TheWilayaHub)
{
    const std::pair<ordered_json, std::optional<std::string>> records[] = {
        {{{"zrexpress", {{"hubIds", {"H1", "H2"}}}}}, "H1"},
        {{{"zrexpress", {{"hubIds", {7}}}}}, std::nullopt},
        {{{"zrexpress", {{"hubIds", ordered_json::array()}}}}, std::nullopt},
        {{{"zrexpress", {{"hubIds", "H1"}}}}, std::nullopt},
        {{{"zrexpress", "H1"}}, std::nullopt},
        {ordered_json::object(), std::nullopt},
    };
    for (const auto& [metadata, hub] : records) {
        const State state = parseModel<State>(ordered_json{{"countryCode", "DZ"}, {"code", "16"}, {"name", "Alger"},
                                                           {"metadata", metadata}, {"createdAt", "2026-01-01T00:00:00.000Z"}}
                                                  .dump());
        EXPECT_EQ(zrexpressStateHubId(state), hub) << metadata.dump();
    }
    EXPECT_EQ(runTask(zrexpressWilayaHub(sdkDeliveryCalls(), "DZ", "31")), "hub-31");
    EXPECT_EQ(runTask(zrexpressWilayaHub(sdkDeliveryCalls(), "DZ", "09")), std::nullopt);  // its list is empty
    EXPECT_EQ(runTask(zrexpressWilayaHub(sdkDeliveryCalls(), "DZ", "40")), std::nullopt);  // no such wilaya
}

TEST_F(ZrexpressStateTest, SkipsSentOrdersChecksLocallyAndMatchesTheAnswer)
{
    std::vector<Order> orders = {seedOrder("o1"), seedOrder("o2", {{"shippingState", "00"}}),
                                 seedOrder("o3", {{"metadata", courierDelivery("zrexpress", {{"parcelId", "P1"}})}}),
                                 seedOrder("o4")};
    auto state = make(orders);
    EXPECT_EQ(state->row(2).status, BulkRowStatus::skipped);
    EXPECT_EQ(state->row(2).errorMessage, "already_sent - P1");
    EXPECT_EQ(state->pendingCount(), 3);
    ordered_json answer = {{"data",
                            {{"created", {{{"externalId", "o1"}, {"parcelId", "PX"}, {"provider", {{"trackingNumber", "ZR9"}}}}}},
                             {"failed", ordered_json::array()},
                             {"skipped", ordered_json::array()}}}};
    CourierScript script;
    script.body = answer;
    courierBook().script("zrexpress", "sendMany", script);
    runTask(state->sendAll());
    EXPECT_EQ(state->row(0).status, BulkRowStatus::success);
    EXPECT_EQ(state->statusMessage(0), "Sent - ZR9");
    EXPECT_EQ(state->row(1).status, BulkRowStatus::failed);
    EXPECT_EQ(state->row(1).errorMessage, "State is required");
    ASSERT_TRUE(state->row(1).fieldErrors);
    EXPECT_EQ(state->row(1).fieldErrors->front().first, "stateCode");
    EXPECT_EQ(state->row(3).status, BulkRowStatus::unknown);  // missing from the answer
    const auto bodies = postedBodies("zrexpress", "sendMany");
    ASSERT_EQ(bodies.size(), 1u);
    ASSERT_EQ(bodies[0]["parcels"].size(), 2u);  // o1 and o4
    const char* ids[] = {"o1", "o4"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(bodies[0]["parcels"][i]["externalId"], ids[i]);
        EXPECT_EQ(bodies[0]["parcels"][i]["reference"], ids[i]);
    }
}

TEST_F(ZrexpressStateTest, RefusalsNeverShowSentAndALateBatchIsNotSentAgain)
{
    // A 422 naming a field of the second parcel.
    auto refused = make({seedOrder("r1"), seedOrder("r2")});
    CourierScript invalid;
    invalid.status = 422;
    invalid.body = ordered_json{{"message", "Invalid"},
                                {"errors", {{"parcels.1.deliveryAddress.city", {"The selected city is invalid."}}}}};
    courierBook().script("zrexpress", "sendMany", invalid);
    runTask(refused->sendAll());
    EXPECT_EQ(refused->successCount(), 0);
    for (std::size_t i = 0; i < refused->size(); ++i)
        EXPECT_EQ(refused->statusMessage(i).rfind("Sent", 0), std::string::npos) << refused->statusMessage(i);
    EXPECT_TRUE(courierBook().parcels("zrexpress").empty());

    // Answered after the time-out, parcels created: Retry, Send, a single send
    // and a reopened state leave one parcel per order.
    const std::vector<Order> orders = {seedOrder("l1"), seedOrder("l2")};
    auto state = make(orders);
    CourierScript late;
    late.delay = std::chrono::milliseconds(1500);
    courierBook().script("zrexpress", "sendMany", late);
    runTask(state->sendAll());
    EXPECT_EQ(state->unknownCount(), 2);
    state->retryAllFailed();
    runTask(state->sendAll());
    runTask(state->sendSingle(0));
    auto reopened = make(orders);
    EXPECT_EQ(reopened->unknownCount(), 2);
    runTask(reopened->sendAll());
    EXPECT_TRUE(selvo::testing::waitUntil([] { return courierBook().parcels("zrexpress").size() == 2; }, 4000));
    for (const auto& o : orders)
        EXPECT_EQ(courierBook().parcelsFor("zrexpress", o.id), 1);
    EXPECT_EQ(postedBodies("zrexpress", "sendMany").size(), 2u);  // the refused one and the late one
    EXPECT_TRUE(postedBodies("zrexpress", "send").empty());

    // Refused with no words of its own: the merchant's language, not "HTTP 400".
    auto bare = make({seedOrder("b1")});
    CourierScript html;
    html.status = 400;
    html.body = "<html>Bad Request</html>";
    courierBook().script("zrexpress", "sendMany", html);
    runTask(bare->sendAll());
    EXPECT_EQ(bare->row(0).status, BulkRowStatus::failed);
    EXPECT_EQ(QString::fromStdString(bare->statusMessage(0)), storesTexts(window.get()).ordersView().dialogs().bulk().sendFailed());
}

TEST_F(ZrexpressStateTest, ASingleSendCreatedButNotRecordedKeepsItsTrackingAndIsNotPostedAgain)
{
    auto state = make({seedOrder("n1")});
    StoresTestEnv::server().script("PUT", "/orders/n1", Answer::json(500, {{"message", "down"}}), 1);
    runTask(state->sendSingle(0));
    EXPECT_EQ(state->row(0).status, BulkRowStatus::failed);
    ASSERT_TRUE(state->row(0).trackingCode);
    EXPECT_NE(state->statusMessage(0).find("not recorded"), std::string::npos) << state->statusMessage(0);
    runTask(state->sendSingle(0));
    EXPECT_EQ(state->row(0).status, BulkRowStatus::success);
    EXPECT_EQ(courierBook().parcelsFor("zrexpress", "n1"), 1);
    EXPECT_EQ(postedBodies("zrexpress", "send").size(), 1u);
}

}  // namespace
}  // namespace selvo::ui::testing
