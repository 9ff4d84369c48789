#include "selvo/core/http_client.h"
#include "selvo/delivery/delivery_errors.h"
#include "selvo/delivery/ecomanager/ecomanager_service.h"
#include "selvo/delivery/ecotrack/ecotrack_service.h"
#include "selvo/delivery/maystro/maystro_service.h"
#include "selvo/delivery/noest/noest_service.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo/delivery/procolis/procolis_service.h"
#include "selvo/delivery/tests/delivery_test_env.h"
#include "selvo/delivery/yalidine/yalidine_service.h"
#include "selvo/delivery/zimou/zimou_service.h"
#include "selvo/delivery/zrexpress/zrexpress_service.h"
#include "selvo/selvo.h"
#include "testing/courier_book.h"
#include "testing/json_keys.h"
#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>

#include <functional>

using namespace selvo;
using namespace selvo::testing;
using nlohmann::ordered_json;

namespace {

EcotrackOrderCreateRequest ecotrackRequest()
{
    return EcotrackOrderCreateRequest{.reference = "o3",
                                      .nomClient = "Amina Benali",
                                      .telephone = "0555123456",
                                      .adresse = "12 rue des Oliviers",
                                      .commune = "Alger Centre",
                                      .codeWilaya = 16,
                                      .montant = 2400,
                                      .produit = "Robe \xF0\x9F\x91\x97  rouge",
                                      .quantite = "1",
                                      .boutique = "Demo"};
}

}  // namespace

TEST(CourierServicesTest, EcotrackSendPostsTwentyKeysScoresAndRecordsInOneUpdate)
{
    DeliveryTestEnv::reset();
    courierBook().setScore("0555123456", 3, 1);
    const Order order = DeliveryTestEnv::seedOrder("o3");
    EcotrackDeliveryService service({}, sv.client, "s1");
    const auto result = runTask(service.send(order, ecotrackRequest()));
    EXPECT_EQ(result.tracking, "ECO1");

    const auto requests = DeliveryTestEnv::calls();
    std::vector<std::string> calls;
    for (const auto& r : requests)
        calls.push_back(r.method + " " + r.path);
    // The order is read again once the parcel is made, and the link recorded on that copy.
    ASSERT_EQ(calls, (std::vector<std::string>{"GET /api/v1/orders/o3", "POST /api/v1/stores/s1/integrations/ecotrack/send",
                                               "GET /api/v1/orders/o3",
                                               "POST /api/v1/stores/s1/integrations/ecotrack/scoring",
                                               "PUT /api/v1/orders/o3"}));
    const std::string sent = requests[1].body;
    const ordered_json body = requests[1].json();
    EXPECT_EQ(body.size(), 20u);
    EXPECT_FALSE(body.contains("api_token"));
    EXPECT_NE(sent.find("\"montant\":2400.0"), std::string::npos);
    EXPECT_EQ(body["produit"], "Robe rouge");
    const ordered_json put = requests[4].json();
    EXPECT_EQ(put["metadata"]["riskOfReturnScoreInEcotrack"], 0.75);
    EXPECT_EQ(put["metadata"]["totalPreviousOrdersInEcotrack"], 4);
    EXPECT_EQ(put["metadata"]["delivery"]["payload"]["tracking"], "ECO1");

    // An order holding a tracking fails before any request.
    const Order held = DeliveryTestEnv::seedOrder(
        "o4", {{"metadata", {{"delivery", {{"service", "ecotrack"}, {"payload", {{"tracking", "E3"}}}}}}}});
    sharedServer().clearLog();
    try {
        runTask(service.send(held.copyWith([](Order& o) { o.id = "o3"; }), ecotrackRequest()));
        FAIL();
    } catch (const DeliveryAlreadySent& e) {
        EXPECT_EQ((std::vector<std::optional<std::string>>{e.courier(), e.orderId(), e.tracking()}),
                  (std::vector<std::optional<std::string>>{"Ecotrack", "o3", "E3"}));
        EXPECT_STREQ(e.what(), "Order o3 is already sent to Ecotrack (tracking: E3)");
    }
    EXPECT_TRUE(DeliveryTestEnv::calls().empty());
}

// A scoring that failed is told as a failure, never as numbers without data;
// a send goes on without the score.
TEST(CourierServicesTest, EcotrackScoringThrowsOnAFailureAndAnswersOnlyARealAnswer)
{
    using Scores = std::vector<std::pair<std::string, EcotrackScore>>;
    struct Case {
        const char* name;
        CourierScript script;
        std::optional<Scores> scores;  // none: the call throws
    };
    const Case cases[] = {
        {"the book's answer", {}, Scores{{"0555000001", EcotrackScore{3, 1}}}},
        {"no number known", {.body = ordered_json{{"result", ordered_json::object()}}}, Scores{}},
        {"no number known, as an empty list", {.body = ordered_json{{"result", ordered_json::array()}}}, Scores{}},
        {"a refusal", {.status = 500, .body = ordered_json{{"message", "down"}}}, std::nullopt},
        {"a dropped connection", {.dropConnection = true}, std::nullopt},
        {"no result", {.body = ordered_json{{"data", ordered_json::object()}}}, std::nullopt},
        {"a count that is no number",
         {.body = ordered_json{{"result", {{"0555000001", {{"delivered", "3"}, {"failed", 1}}}}}}},
         std::nullopt},
    };
    EcotrackDeliveryService service({}, sv.client, "s1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeliveryTestEnv::reset();
        courierBook().setScore("0555000001", 3, 1);
        courierBook().script("ecotrack", "scoring", c.script);
        std::optional<Scores> scores;
        try {
            scores = runTask(service.getScoring({"0555000001", "0555000002"}, QStringLiteral("s1")));
        } catch (const std::exception&) {
        }
        EXPECT_EQ(scores, c.scores);
    }

    // A send whose scoring fails records the parcel, without a score.
    DeliveryTestEnv::reset();
    courierBook().setScore("0555123456", 3, 1);
    courierBook().script("ecotrack", "scoring", CourierScript{.status = 500});
    const Order order = DeliveryTestEnv::seedOrder("o3");
    EXPECT_EQ(runTask(service.send(order, ecotrackRequest())).tracking, "ECO1");
    const auto puts = sharedServer().requests("PUT", "/orders/o3");
    ASSERT_EQ(puts.size(), 1u);
    const ordered_json metadata = puts[0].json()["metadata"];
    EXPECT_EQ(metadata["delivery"]["payload"]["tracking"], "ECO1");
    EXPECT_FALSE(metadata.contains("riskOfReturnScoreInEcotrack"));
    EXPECT_FALSE(metadata.contains("totalPreviousOrdersInEcotrack"));

    // Counts at the 64-bit edge: the total is held there, not wrapped below zero.
    DeliveryTestEnv::reset();
    const ordered_json edge = {{"result", {{"0555123456", {{"delivered", INT64_MAX}, {"failed", 1}}}}}};
    courierBook().script("ecotrack", "scoring", CourierScript{.body = edge});
    EXPECT_EQ(runTask(service.send(DeliveryTestEnv::seedOrder("o3"), ecotrackRequest())).tracking, "ECO1");
    const auto edgePuts = sharedServer().requests("PUT", "/orders/o3");
    ASSERT_EQ(edgePuts.size(), 1u);
    EXPECT_EQ(edgePuts[0].json()["metadata"]["totalPreviousOrdersInEcotrack"], INT64_MAX);
}

TEST(CourierServicesTest, DetachCancelsAtTheCourierFirstAndUnlinksOnlyAfterSuccess)
{
    DeliveryTestEnv::reset();
    const Order eco = DeliveryTestEnv::seedOrder(
        "o1", {{"metadata", {{"delivery", {{"service", "ecotrack"}, {"payload", {{"tracking", "E1"}}}}}}}});
    runTask(EcotrackDeliveryService({}, sv.client, "s1").detach(eco));
    const auto calls = DeliveryTestEnv::calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].method + " " + calls[0].path, "GET /api/v1/orders/o1");  // the parcel of the link as it is
    EXPECT_EQ(calls[1].method + " " + calls[1].path, "DELETE /api/v1/stores/s1/integrations/ecotrack/orders/E1");
    EXPECT_EQ(calls[2].method + " " + calls[2].path, "GET /api/v1/orders/o1");  // the link goes from the order as it is
    EXPECT_EQ(calls[3].method + " " + calls[3].path, "PUT /api/v1/orders/o1");

    const Order zr = DeliveryTestEnv::seedOrder(
        "o2", {{"metadata", {{"delivery", {{"service", "zrexpress"}, {"payload", {{"parcelId", "Z9"}}}}}}}});
    CourierScript refused;
    refused.status = 500;
    refused.body = ordered_json{{"message", "down"}};
    courierBook().script("zrexpress", "delete", refused);
    sharedServer().clearLog();
    EXPECT_THROW(runTask(ZrexpressDeliveryService({}, sv.client, "s1").detach(zr)), HttpException);
    const auto deletes = sharedServer().requests("DELETE", "/stores/s1/integrations/zrexpress/orders");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].json().dump(), R"({"parcelIds":["Z9"]})");
    EXPECT_TRUE(sharedServer().requests("PUT", "/orders/o2").empty());
    EXPECT_EQ(zrexpressParcelId(DeliveryTestEnv::serverOrder("o2")), "Z9");

    // Yalidine the same way.
    const Order yal = DeliveryTestEnv::seedOrder(
        "o3", {{"metadata", {{"delivery", {{"service", "yalidine"}, {"payload", {{"tracking", "Y1"}}}}}}}});
    courierBook().script("yalidine", "delete", refused);
    EXPECT_THROW(runTask(YalidineDeliveryService({}, sv.client).detach(yal)), HttpException);
    EXPECT_TRUE(sharedServer().requests("PUT", "/orders/o3").empty());

    // An order without the courier's parcel id is refused before any request.
    const Order unlinked = DeliveryTestEnv::seedOrder("o4");
    sharedServer().clearLog();
    EXPECT_THROW(runTask(ZrexpressDeliveryService({}, sv.client, "s1").detach(unlinked)), DeliveryStateError);
    EXPECT_THROW(runTask(MaystroDeliveryService({}, sv.client, "s1").detach(unlinked)), DeliveryStateError);
    EXPECT_TRUE(DeliveryTestEnv::calls().empty());
}

TEST(CourierServicesTest, ABatchRefusedWholeIsTheCouriersRefusalAndAFailedOneLeavesItsOrdersUnknown)
{
    struct Courier {
        const char* name;
        std::function<DeliveryBulkSendApiResult(const Order&)> sendMany;
    };
    const Courier couriers[] = {
        {"zrexpress",
         [](const Order& o) {
             const ParcelSendRequest parcel{.externalId = o.id,
                                            .customer = {.name = "Amina", .phone = {.number1 = "0555123456"}},
                                            .deliveryAddress = {.street = "rue"},
                                            .amount = 1,
                                            .stateCode = "16"};
             ZrexpressDeliveryService service({}, sv.client, "s1");
             return runTask(service.sendMany({o}, {parcel}));
         }},
        {"maystroDelivery",
         [](const Order& o) {
             MaystroDeliveryService service({}, sv.client, "s1");
             return runTask(service.sendMany({o}, {MaystroDeliveryService::buildDefaultRequest(o)}));
         }},
    };
    for (const Courier& courier : couriers) {
        SCOPED_TRACE(courier.name);
        DeliveryTestEnv::reset();
        const Order order = DeliveryTestEnv::seedOrder("o1");
        // A 4xx for the whole batch: the courier's own message, nothing kept to settle.
        CourierScript refused;
        refused.status = 403;
        refused.body = ordered_json{{"message", "Account suspended"}};
        courierBook().script(courier.name, "sendMany", refused);
        try {
            (void)courier.sendMany(order);
            ADD_FAILURE() << "a refused batch passed";
        } catch (const DeliveryRefusal& e) {
            EXPECT_STREQ(e.what(), "Account suspended");
        }
        EXPECT_TRUE(handoverGuard().journalEntries().empty());
        EXPECT_TRUE(sharedServer().requests("PUT", "/orders/o1").empty());

        // A 5xx or a 408 may have created the parcel: unknown, kept in the journal.
        for (const int status : {503, 408}) {
            SCOPED_TRACE(status);
            handoverGuard().forget("o1");
            CourierScript failed;
            failed.status = status;
            courierBook().script(courier.name, "sendMany", failed);
            const DeliveryBulkSendApiResult result = courier.sendMany(DeliveryTestEnv::serverOrder("o1"));
            EXPECT_EQ(result.unknown.size(), 1u);
            EXPECT_TRUE(result.created.empty());
            EXPECT_TRUE(result.failed.empty());
            EXPECT_TRUE(handoverGuard().journalEntry("o1"));
        }
    }
}

TEST(CourierServicesTest, NoestGoesToItsOwnApiWithTheAccountAndChecksEveryAnswer)
{
    DeliveryTestEnv::reset();
    const Order order = DeliveryTestEnv::seedOrder("o1");
    auto client = makeNoestClient(QString::fromStdString(sharedServer().origin()));
    NoestDeliveryIntegration account{.guid = "GUID-SENTINEL", .token = "TOKEN-SENTINEL"};
    NoestDeliveryService service(account, *client);
    const NoestOrderCreateRequest request{.reference = "o1", .client = "Amina", .phone = "0555123456",
                                          .adresse = "rue", .wilayaId = 16, .commune = "Alger", .montant = 2400,
                                          .produit = "Robe"};
    const auto sent = runTask(service.send(order, request));
    EXPECT_EQ(sent.tracking, "NST1");
    LoggedRequest create;
    for (const auto& r : sharedServer().requests())
        if (r.path == "/api/public/create/order")
            create = r;
    const ordered_json body = create.json();
    EXPECT_EQ(body.size(), 19u);
    EXPECT_EQ(keysOf(body).back(), "user_guid");
    EXPECT_TRUE(body["phone_2"].is_null());
    EXPECT_TRUE(body["can_open"].is_null());
    EXPECT_EQ(create.headerCount("Authorization"), 0u);
    EXPECT_EQ(noestTrackingId(DeliveryTestEnv::serverOrder("o1")), "NST1");

    // A refusal: nothing recorded.
    const Order other = DeliveryTestEnv::seedOrder("o2");
    CourierScript refused;
    refused.body = ordered_json{{"success", false}, {"message", "Wilaya invalide"}};
    courierBook().script("noest", "send", refused);
    try {
        runTask(service.send(other, request.copyWith([](auto& r) { r.reference = "o2"; })));
        FAIL();
    } catch (const DeliveryRefusal& e) {
        EXPECT_STREQ(e.what(), "Error!: Wilaya invalide");
    }
    EXPECT_TRUE(sharedServer().requests("PUT", "/orders/o2").empty());

    // A delete that Noest refuses keeps the link.
    CourierScript notDeleted;
    notDeleted.body = ordered_json{{"success", false}, {"message", "Colis introuvable"}};
    notDeleted.create = false;
    courierBook().script("noest", "delete", notDeleted);
    EXPECT_THROW(runTask(service.detach(DeliveryTestEnv::serverOrder("o1"))), DeliveryRefusal);
    EXPECT_EQ(noestTrackingId(DeliveryTestEnv::serverOrder("o1")), "NST1");
    runTask(service.detach(DeliveryTestEnv::serverOrder("o1")));
    EXPECT_FALSE(noestTrackingId(DeliveryTestEnv::serverOrder("o1")));

    // Only https, or the local host.
    EXPECT_TRUE(isAllowedNoestBase("https://noest.example"));
    EXPECT_TRUE(isAllowedNoestBase("http://127.0.0.1:4000"));
    EXPECT_FALSE(isAllowedNoestBase("http://noest.example"));
    auto plain = makeNoestClient("http://noest.example");
    EXPECT_THROW(runTask(NoestDeliveryService(account, *plain).send(other, request)), DeliveryStateError);
}

TEST(CourierServicesTest, ProcolisWithoutAFirstParcelIsSentButNotRecorded)
{
    DeliveryTestEnv::reset();
    const Order order = DeliveryTestEnv::seedOrder("o1");
    ProcolisDeliveryService service({.key = "K", .token = "T"}, sv.client);
    CourierScript empty;
    empty.body = ordered_json{{"Colis", ordered_json::array()}};
    courierBook().script("procolis", "send", empty);
    try {
        runTask(service.send(order));
        FAIL();
    } catch (const HandoverException& e) {
        EXPECT_EQ(e.outcome(), HandoverOutcome::sentNotRecorded);
    }
    const Order other = DeliveryTestEnv::seedOrder("o2");
    EXPECT_EQ(runTask(service.send(other)), "PRC2");
    EXPECT_EQ(sharedServer().requests("POST", "/stores/s1/integrations/procolis/send").back().json().dump(),
              R"({"key":"K","token":"T","orderId":"o2"})");
}

TEST(CourierServicesTest, NoLogLineCarriesCredentialsNamesOrPhones)
{
    DeliveryTestEnv::reset();
    DeliveryTestEnv::clearLog();
    const std::string phone = "0777SENTINEL";
    const Order order = DeliveryTestEnv::seedOrder(
        "o1", {{"customerName", "NAME-SENTINEL"}, {"customerPhone", phone}});
    courierBook().setScore(phone, 1, 1);
    EcotrackDeliveryService ecotrack({.baseUrl = "https://eco.example", .token = "TOKEN-SENTINEL"}, sv.client, "s1");
    auto request = ecotrackRequest();
    request.nomClient = "NAME-SENTINEL";
    request.telephone = phone;
    runTask(ecotrack.send(order, request));
    // Failures log too: a refused and a timed-out bulk send.
    const Order second = DeliveryTestEnv::seedOrder("o2", {{"customerName", "NAME-SENTINEL"}, {"customerPhone", phone}});
    CourierScript refused;
    refused.status = 422;
    refused.body = ordered_json{{"errors", {{"parcels.0.customer.phone.number1", {"bad " + phone}}}}};
    courierBook().script("zrexpress", "sendMany", refused);
    const ParcelSendRequest parcel{.externalId = "o2", .customer = {.name = "NAME-SENTINEL", .phone = {.number1 = phone}},
                                   .deliveryAddress = {.street = "rue"}, .amount = 1, .stateCode = "16"};
    ZrexpressDeliveryService zr({}, sv.client, "s1");
    (void)runTask(zr.sendMany({second}, {parcel}));
    CourierScript late;
    late.delay = std::chrono::milliseconds(900);
    courierBook().script("zrexpress", "sendMany", late);
    (void)runTask(zr.sendMany({second}, {parcel}));
    auto noestClient = makeNoestClient(QString::fromStdString(sharedServer().origin()));
    NoestDeliveryService noest({.guid = "GUID-SENTINEL", .token = "TOKEN-SENTINEL"}, *noestClient);
    (void)noest.getLabelUri(DeliveryTestEnv::seedOrder(
        "o3", {{"metadata", {{"delivery", {{"service", "noest"}, {"payload", {{"tracking", "N1"}}}}}}}}));

    const auto lines = DeliveryTestEnv::logLines();
    EXPECT_FALSE(lines.empty());
    for (const auto& line : lines)
        for (const char* sentinel : {"TOKEN-SENTINEL", "GUID-SENTINEL", "NAME-SENTINEL", "0777SENTINEL", "api_token"})
            EXPECT_EQ(line.find(sentinel), std::string::npos) << line;
}

// Zimou and Ecomanager post one item per order in one call: the items of the
// orders they do not hold yet, in the orders' order; a held order is answered
// as skipped with its reference and why, and never posted.
TEST(CourierServicesTest, PlatformBulkSendsPostTheItemsOfTheOrdersNotHeldAndSkipTheRest)
{
    using Send = std::function<DeliveryBulkSendApiResult(std::vector<Order>, std::vector<Json>)>;
    struct Courier {
        const char* name;
        const char* path;
        ordered_json heldMetadata;
        Send send;
        const char* body;     // as posted for o2 and o3
        const char* skipped;  // the skipped row of o1
        std::size_t patched;  // orders marked by the app
    } couriers[] = {
        {"zimou", "/stores/s1/integrations/zimou/sendMany",
         {{"zimou", {{"status", "sent"}, {"tracking_id", "T-9"}}}},
         [](std::vector<Order> orders, std::vector<Json> items) {
             return runTask(sendZimouPackages("s1", std::move(orders), std::move(items)));
         },
         R"({"packages":[{"order_id":"o2","n":2},{"order_id":"o3","n":3}]})",
         R"({"reference":"o1","reason":"already_sent","tracking":"T-9"})", 2},
        {"ecomanager", "/stores/s1/integrations/ecomanager/send",
         {{"ecomanager", {{"status", "sent"}}}},
         [](std::vector<Order> orders, std::vector<Json> items) {
             return runTask(sendEcomanagerOrders("s1", std::move(orders), std::move(items)));
         },
         R"({"orders":[{"orderId":"o2","payload":{"order_id":"o2","n":2}},{"orderId":"o3","payload":{"order_id":"o3","n":3}}]})",
         R"({"reference":"o1","reason":"already_sent"})", 0},
    };
    for (const Courier& courier : couriers) {
        SCOPED_TRACE(courier.name);
        DeliveryTestEnv::reset();
        const std::vector<Order> orders{DeliveryTestEnv::seedOrder("o1", {{"metadata", courier.heldMetadata}}),
                                        DeliveryTestEnv::seedOrder("o2"), DeliveryTestEnv::seedOrder("o3")};
        std::vector<Json> items;
        for (int n = 1; n <= 3; ++n)
            items.push_back(Json(OrderedJson{{"order_id", "o" + std::to_string(n)}, {"n", n}}));
        const DeliveryBulkSendApiResult result = courier.send(orders, items);
        const auto posts = sharedServer().requests("POST", courier.path);
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts.front().json().dump(), courier.body);
        ASSERT_EQ(result.skipped.size(), 1u);
        EXPECT_EQ(result.skipped.front()->dump(), courier.skipped);
        EXPECT_EQ(result.created.size(), 2u);
        EXPECT_TRUE(result.failed.empty());
        EXPECT_TRUE(result.unknown.empty());
        EXPECT_EQ(sharedServer().requests("PATCH", "/stores/s1/orders/o2").size()
                      + sharedServer().requests("PATCH", "/stores/s1/orders/o3").size(),
                  courier.patched);
        EXPECT_TRUE(sharedServer().requests("PATCH", "/stores/s1/orders/o1").empty());
    }
}
