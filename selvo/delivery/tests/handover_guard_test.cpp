// The one hand-over guard: time-outs, dropped connections and answers that leave
// orders out are "outcome unknown" and never sent again on their own; a resend, a
// send started meanwhile and a send after a restart over the same journal leave
// one parcel per order; a failed order update is "sent but not recorded" and its
// retry sends only the update.
#include "selvo/delivery/courier_http.h"
#include "selvo/delivery/delivery_errors.h"
#include "selvo/delivery/ecotrack/ecotrack_service.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/delivery/maystro/maystro_service.h"
#include "selvo/delivery/mdm_express/mdm_express_service.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo/delivery/tests/delivery_test_env.h"
#include "selvo/delivery/yalidine/yalidine_service.h"
#include "selvo/delivery/zrexpress/zrexpress_service.h"
#include "selvo/orders/order_repository.h"
#include "selvo/selvo.h"
#include "testing/courier_book.h"
#include "testing/run_task.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>

using namespace selvo;
using namespace selvo::testing;
using nlohmann::ordered_json;

namespace {

struct BulkCounts {
    std::size_t created = 0;
    std::size_t skipped = 0;
    std::size_t unknown = 0;
    std::size_t notRecorded = 0;
};

ParcelSendRequest parcelFor(const Order& order)
{
    return ParcelSendRequest{.externalId = order.id,
                             .customer = {.name = "Client", .phone = {.number1 = "0555000000"}},
                             .deliveryAddress = {.street = "rue", .country = "DZ"},
                             .amount = 2400,
                             .stateCode = "16"};
}

BulkCounts countsOf(const DeliveryBulkSendApiResult& r)
{
    return {r.created.size(), r.skipped.size(), r.unknown.size(), r.notRecorded.size()};
}

// One batch sender per courier with a bulk call.
struct BatchCourier {
    const char* name;
    std::function<BulkCounts(std::vector<Order>)> sendMany;
};

const std::vector<BatchCourier>& batchCouriers()
{
    static const std::vector<BatchCourier> couriers = {
        {"zrexpress",
         [](std::vector<Order> orders) {
             std::vector<ParcelSendRequest> requests;
             for (const auto& o : orders)
                 requests.push_back(parcelFor(o));
             ZrexpressDeliveryService service({}, sv.client, "s1");
             return countsOf(runTask(service.sendMany(orders, requests)));
         }},
        {"mdmExpress",
         [](std::vector<Order> orders) {
             std::vector<ParcelSendRequest> requests;
             for (const auto& o : orders)
                 requests.push_back(parcelFor(o));
             MdmExpressDeliveryService service({}, sv.client, "s1");
             return countsOf(runTask(service.sendMany(orders, requests)));
         }},
        {"maystroDelivery",
         [](std::vector<Order> orders) {
             std::vector<MaystroCreateOrderRequest> requests;
             for (const auto& o : orders)
                 requests.push_back(MaystroDeliveryService::buildDefaultRequest(o));
             MaystroDeliveryService service({}, sv.client, "s1");
             return countsOf(runTask(service.sendMany(orders, requests)));
         }},
        {"ecotrack",
         [](std::vector<Order> orders) {
             std::vector<EcotrackOrderCreateRequest> requests(orders.size());
             EcotrackDeliveryService service({}, sv.client, "s1");
             return countsOf(runTask(service.sendMany(orders, requests)));
         }},
        {"yalidine",
         [](std::vector<Order> orders) {
             std::vector<YalidineOrderCreateRequest> requests;
             for (const auto& o : orders)
                 requests.push_back({.orderId = o.id});
             YalidineDeliveryService service({}, sv.client);
             const YalidineBulkResult r = runTask(service.sendMany(orders, requests));
             return BulkCounts{r.created.size(), r.skipped.size(), r.unknown.size(), r.notRecorded.size()};
         }},
    };
    return couriers;
}

std::vector<Order> seedThree()
{
    return {DeliveryTestEnv::seedOrder("o1"), DeliveryTestEnv::seedOrder("o2"), DeliveryTestEnv::seedOrder("o3")};
}

std::vector<Order> freshThree()
{
    return {DeliveryTestEnv::serverOrder("o1"), DeliveryTestEnv::serverOrder("o2"), DeliveryTestEnv::serverOrder("o3")};
}

}  // namespace

TEST(HandoverGuardTest, EveryBatchCourierLeavesUnansweredOrdersUnknownAndNeverPostsThemAgain)
{
    for (const auto& courier : batchCouriers()) {
        SCOPED_TRACE(courier.name);
        // Answered after the time-out: all three created at the courier, none known here.
        DeliveryTestEnv::reset();
        CourierScript late;
        late.delay = std::chrono::milliseconds(900);
        courierBook().script(courier.name, "sendMany", late);
        BulkCounts first = courier.sendMany(seedThree());
        EXPECT_EQ(first.created, 0u);
        EXPECT_EQ(first.unknown, 3u);
        EXPECT_EQ(handoverGuard().journalEntries().size(), 3u);
        BulkCounts again = courier.sendMany(freshThree());
        EXPECT_EQ(again.unknown, 3u);
        for (const char* id : {"o1", "o2", "o3"})
            EXPECT_EQ(courierBook().parcelsFor(courier.name, id), 1) << id;

        // An answer naming only some orders: the unnamed one is unknown, the named ones recorded.
        DeliveryTestEnv::reset();
        CourierScript partial;
        partial.omit = {"o2"};
        courierBook().script(courier.name, "sendMany", partial);
        first = courier.sendMany(seedThree());
        EXPECT_EQ(first.created, 2u);
        EXPECT_EQ(first.unknown, 1u);
        ASSERT_TRUE(handoverGuard().journalEntry("o2"));
        EXPECT_FALSE(handoverGuard().journalEntry("o1"));
        again = courier.sendMany(freshThree());
        EXPECT_EQ(again.skipped, 2u);  // already with the courier, read again from the server
        EXPECT_EQ(again.unknown, 1u);
        for (const char* id : {"o1", "o2", "o3"})
            EXPECT_EQ(courierBook().parcelsFor(courier.name, id), 1) << id;
    }
}

TEST(HandoverGuardTest, ASecondSendStartedMeanwhileIsRefusedOrSkipped)
{
    DeliveryTestEnv::reset();
    const auto orders = seedThree();
    CourierScript slow;
    slow.delay = std::chrono::milliseconds(300);
    courierBook().script("zrexpress", "sendMany", slow);
    ZrexpressDeliveryService bulk({}, sv.client, "s1");
    std::vector<ParcelSendRequest> requests{parcelFor(orders[0]), parcelFor(orders[1]), parcelFor(orders[2])};
    TaskOutcome<DeliveryBulkSendApiResult> running;
    auto task = awaitInto(bulk.sendMany(orders, requests), &running);
    ASSERT_TRUE(handoverGuard().isHandingOver("o2"));

    // The bulk run outlives its dialog: a single send of the same order elsewhere is refused.
    ZrexpressDeliveryService single({}, sv.client, "s1");
    try {
        runTask(single.send(orders[1], parcelFor(orders[1])));
        FAIL() << "sent an order being handed over";
    } catch (const HandoverException& e) {
        EXPECT_EQ(e.outcome(), HandoverOutcome::inProgress);
    }
    // A second batch meanwhile skips them all.
    const auto second = runTask(bulk.sendMany(orders, requests));
    EXPECT_EQ(second.skipped.size(), 3u);
    ASSERT_TRUE(waitUntil([&] { return running.done; }, 5000));
    EXPECT_EQ(running.take().created.size(), 3u);
    for (const char* id : {"o1", "o2", "o3"})
        EXPECT_EQ(courierBook().parcelsFor("zrexpress", id), 1) << id;
    EXPECT_FALSE(handoverGuard().isHandingOver("o2"));
}

// A guard replaced while it hands over (an app started again in the same
// process) stays until that hand-over ends, which then clears its own journal.
TEST(HandoverGuardTest, AGuardReplacedWhileItHandsOverLivesUntilTheHandOverEnds)
{
    DeliveryTestEnv::reset();
    const Order order = DeliveryTestEnv::seedOrder("o1");
    auto journal = std::make_shared<InMemoryHandoverJournalStorage>();
    auto first = std::make_shared<HandoverGuard>(journal);
    const std::weak_ptr<HandoverGuard> firstLeft = first;
    installHandoverGuard(std::move(first));
    AnswerGate gate;
    sharedServer().route("POST", "/stores/s1/integrations/zrexpress/send", gate.holdThenPass());
    ZrexpressDeliveryService service({}, sv.client, "s1");
    TaskOutcome<ZrexpressParcelCreateResponse> running;
    auto task = awaitInto(service.send(order, parcelFor(order)), &running);
    ASSERT_TRUE(waitUntil([] { return !sharedServer().requests("POST", "/stores/s1/integrations/zrexpress/send").empty(); }, 5000));
    installHandoverGuard(std::make_shared<HandoverGuard>(std::make_shared<InMemoryHandoverJournalStorage>()));
    EXPECT_FALSE(firstLeft.expired());
    gate.open();
    ASSERT_TRUE(waitUntil([&] { return running.done; }, 5000));
    EXPECT_TRUE(firstLeft.expired());
    EXPECT_EQ(HandoverJournal(journal).entries().size(), running.error ? 1u : 0u);
}

TEST(HandoverGuardTest, AJournalLeftByAnAbruptEndIsNeverResentOnItsOwn)
{
    auto storage = DeliveryTestEnv::reset();
    const Order order = DeliveryTestEnv::seedOrder("o1");
    CourierScript dropped;
    dropped.dropConnection = true;
    courierBook().script("yalidine", "send", dropped);
    YalidineDeliveryService service({}, sv.client);
    const YalidineOrderCreateRequest request{.orderId = "o1"};
    try {
        runTask(service.send(order, request));
        FAIL() << "a dropped connection passed";
    } catch (const HandoverException& e) {
        EXPECT_EQ(e.outcome(), HandoverOutcome::unknown);
    }
    EXPECT_EQ(courierBook().parcelsFor("yalidine", "o1"), 1);

    // The next run reads the same journal.
    installHandoverGuard(std::make_shared<HandoverGuard>(storage));
    sharedServer().clearLog();
    try {
        runTask(service.send(order, request));
        FAIL() << "resent after a restart";
    } catch (const HandoverException& e) {
        EXPECT_EQ(e.outcome(), HandoverOutcome::unknown);
    }
    EXPECT_TRUE(sharedServer().requests("POST", "/stores/s1/integrations/yalidine/send").empty());

    // Offered again only on the user's word, after a fresh read shows no link.
    runTask(service.send(order, request, /*confirmUnknown=*/true));
    EXPECT_EQ(courierBook().parcelsFor("yalidine", "o1"), 2);
    EXPECT_TRUE(yalidineTrackingId(DeliveryTestEnv::serverOrder("o1")));
    EXPECT_TRUE(handoverGuard().journalEntries().empty());
}

TEST(HandoverGuardTest, CreatedButNotRecordedReportsTheParcelAndTheRetrySendsOnlyTheUpdate)
{
    auto storage = DeliveryTestEnv::reset();
    const Order order = DeliveryTestEnv::seedOrder("o1");
    sharedServer().script("PUT", "/orders/o1", {500, R"({"message":"down"})"}, 1);
    ZrexpressDeliveryService service({}, sv.client, "s1");
    try {
        runTask(service.send(order, parcelFor(order)));
        FAIL() << "a failed record passed";
    } catch (const HandoverException& e) {
        EXPECT_EQ(e.outcome(), HandoverOutcome::sentNotRecorded);
        EXPECT_EQ(e.tracking(), "ZR1");
    }
    // After a restart too, the retry records the parcel it already has.
    installHandoverGuard(std::make_shared<HandoverGuard>(storage));
    sharedServer().clearLog();
    const auto response = runTask(service.send(order, parcelFor(order)));
    EXPECT_EQ(response.parcelId, "ZR1");
    EXPECT_TRUE(sharedServer().requests("POST", "/stores/s1/integrations/zrexpress/send").empty());
    EXPECT_EQ(sharedServer().requests("PUT", "/orders/o1").size(), 1u);
    EXPECT_EQ(courierBook().parcelsFor("zrexpress", "o1"), 1);
    // The payload keeps "parcelId" although the courier answered "id".
    EXPECT_EQ(zrexpressParcelId(DeliveryTestEnv::serverOrder("o1")), "ZR1");
}

TEST(HandoverGuardTest, CreatedWithoutAnIdentifierIsSentButNotRecordedForEveryCourierThatCanAnswerSo)
{
    DeliveryTestEnv::reset();
    const struct {
        const char* courier;
        ordered_json answer;
        std::function<void(const Order&)> send;
    } cases[] = {
        {"ecotrack", {{"success", true}},
         [](const Order& o) {
             runTask(EcotrackDeliveryService({}, sv.client, "s1").send(o, EcotrackOrderCreateRequest{.reference = o.id}));
         }},
        {"mdmExpress", {{"orderId", "x"}},
         [](const Order& o) { runTask(MdmExpressDeliveryService({}, sv.client, "s1").send(o, parcelFor(o))); }},
        {"maystroDelivery", {{"trackingNumber", "T"}},
         [](const Order& o) {
             runTask(MaystroDeliveryService({}, sv.client, "s1").send(o, MaystroDeliveryService::buildDefaultRequest(o)));
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.courier);
        const Order order = DeliveryTestEnv::seedOrder("n" + std::to_string(++n));
        CourierScript script;
        script.body = c.answer;
        courierBook().script(c.courier, "send", script);
        try {
            c.send(order);
            FAIL() << "passed without an identifier";
        } catch (const HandoverException& e) {
            EXPECT_EQ(e.outcome(), HandoverOutcome::sentNotRecorded);
        }
        // Not offered again without the user's word.
        EXPECT_THROW(c.send(order), HandoverException);
        EXPECT_EQ(courierBook().parcelsFor(c.courier, order.id), 1);
    }
}

TEST(HandoverGuardTest, ARefusalClearsTheJournalAndAResendPostsAgain)
{
    DeliveryTestEnv::reset();
    const Order order = DeliveryTestEnv::seedOrder("o1");
    CourierScript refused;
    refused.status = 422;
    refused.body = ordered_json{{"errors", {{"phone", {"bad"}}, {"address", "required"}}}};
    courierBook().script("yalidine", "send", refused);
    YalidineDeliveryService service({}, sv.client);
    try {
        runTask(service.send(order, {.orderId = "o1"}));
        FAIL() << "a refusal passed";
    } catch (const YalidineApiException& e) {
        EXPECT_EQ(e.kind(), YalidineRefusalKind::validation);
        EXPECT_EQ(e.said(), "bad, required");
        EXPECT_EQ(e.message(), "Validation error: bad, required");
        EXPECT_EQ(e.orderId(), "o1");
    }
    EXPECT_TRUE(handoverGuard().journalEntries().empty());
    EXPECT_TRUE(sharedServer().requests("PUT", "/orders/o1").empty());
    const auto sent = runTask(service.send(order, {.orderId = "o1"}));
    EXPECT_EQ(sent.tracking, "yal-1");
    // Held now: refused before any request.
    sharedServer().clearLog();
    try {
        runTask(service.send(DeliveryTestEnv::serverOrder("o1"), {.orderId = "o1"}));
        FAIL();
    } catch (const DeliveryAlreadySent& e) {
        EXPECT_EQ(e.tracking(), "yal-1");
        EXPECT_STREQ(e.what(), "Order o1 is already sent to Yalidine (tracking: yal-1)");
    }
    EXPECT_TRUE(DeliveryTestEnv::calls().empty());
}

// Yalidine's own words stay as they are; a refusal without them carries its
// kind, which the app words in the merchant's language.
TEST(HandoverGuardTest, AYalidineRefusalWithoutWordsOfItsOwnCarriesItsKind)
{
    const struct {
        const char* name;
        int status;
        ordered_json body;
        YalidineRefusalKind kind;
        const char* said;
    } cases[] = {
        {"field messages", 422, {{"errors", {{"phone", {"bad"}}}}}, YalidineRefusalKind::validation, "bad"},
        {"a message", 422, {{"message", "Wilaya inconnue"}}, YalidineRefusalKind::said, "Wilaya inconnue"},
        {"nothing said", 422, {{"errors_count", 1}}, YalidineRefusalKind::validation, ""},
        {"not created", 200, {{"success", false}}, YalidineRefusalKind::parcelNotCreated, ""},
        {"not created, why", 200, {{"success", false}, {"error", "Stop desk fermé"}}, YalidineRefusalKind::said,
         "Stop desk fermé"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeliveryTestEnv::reset();
        const Order order = DeliveryTestEnv::seedOrder("o1");
        CourierScript refused;
        refused.status = c.status;
        refused.body = c.body;
        courierBook().script("yalidine", "send", refused);
        YalidineDeliveryService service({}, sv.client);
        try {
            runTask(service.send(order, {.orderId = "o1"}));
            ADD_FAILURE() << "a refusal passed";
        } catch (const YalidineApiException& e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_EQ(e.said(), c.said);
        }
    }
}

TEST(HandoverGuardTest, TheLinkIsRecordedOverWhatWasWrittenToTheOrderWhileTheCourierAnswered)
{
    // Another panel tags the order between the guard's read and the courier's answer.
    const auto tagMeanwhile = [](std::string orderId) -> QCoro::Task<> {
        auto reading = readOrderAgain(orderId);
        const Order now = co_await std::move(reading);
        OrderUpdate tag;
        tag.storeId = now.storeId;
        tag.metadata = now.metadata.with("customOrderTagHistories", Json::array({Json::object({{"name", "VIP"}})}));
        auto updating = sv.orders.update(std::move(tag), QString::fromStdString(orderId));
        co_await std::move(updating);
    };
    const auto parcelOf = [](const Json& row) { return delivery_detail::textMember(row, "tracking"); };
    const auto rowFor = [](const std::string& id) { return Json::object({{"reference", id}, {"tracking", "T-" + id}}); };
    for (const bool bulk : {false, true}) {
        SCOPED_TRACE(bulk ? "bulk" : "single");
        DeliveryTestEnv::reset();
        const Order order = DeliveryTestEnv::seedOrder("o1");
        ZrexpressDeliveryService service({}, sv.client, "s1");
        const auto record = [&service](const Order& fresh, const Json& row) { return service.attach(fresh, row); };
        if (bulk) {
            BulkHandover steps;
            steps.courier = "zrexpress";
            steps.orders = {order};
            steps.heldBy = [](const Order&) { return std::optional<std::string>(); };
            steps.post = [&](const std::vector<std::size_t>&, const std::vector<Order>& fresh) -> QCoro::Task<BulkAnswer> {
                const std::string id = fresh[0].id;
                auto tagging = tagMeanwhile(id);
                co_await std::move(tagging);
                BulkAnswer answer;
                answer.created.push_back(rowFor(id));
                co_return answer;
            };
            steps.referenceOf = [](const Json& row) { return delivery_detail::textMember(row, "reference"); };
            steps.parcelIdOf = parcelOf;
            steps.record = record;
            EXPECT_EQ(runTask(handoverGuard().handOverMany(std::move(steps))).created.size(), 1u);
        } else {
            SingleHandover steps;
            steps.courier = "zrexpress";
            steps.order = order;
            steps.heldBy = [](const Order&) { return std::optional<std::string>(); };
            steps.post = [&](const Order& fresh) -> QCoro::Task<Json> {
                const std::string id = fresh.id;
                auto tagging = tagMeanwhile(id);
                co_await std::move(tagging);
                co_return rowFor(id);
            };
            steps.parcelIdOf = parcelOf;
            steps.record = record;
            runTask(handoverGuard().handOver(std::move(steps)));
        }
        const ordered_json stored = sharedServer().find("orders", "o1").value();
        EXPECT_EQ(stored["metadata"]["delivery"]["payload"]["tracking"], "T-o1");
        ASSERT_TRUE(stored["metadata"].contains("customOrderTagHistories"));
        EXPECT_EQ(stored["metadata"]["customOrderTagHistories"][0]["name"], "VIP");
        EXPECT_EQ(stored["metadata"]["note"], "keep me");
    }
}

// A send prepared from a copy of the order that a teammate changed before it left:
// the same values, a tag or a note meanwhile still go; new customer, address or
// amounts, a cancel, or a hand-over to another courier are not sent (the parcel
// would carry the old values, or be the order's second), by one send or a batch.
TEST(HandoverGuardTest, AnOrderChangedOrHandedToAnotherCourierMeanwhileIsNotSent)
{
    enum class Outcome { sent, changed, elsewhere };
    const struct {
        const char* what;
        std::function<void(ordered_json&)> meanwhile;
        Outcome outcome;
        std::string holder;                   // elsewhere: the courier named
        std::optional<std::string> tracking;  // and its parcel, when it shows one
    } cases[] = {
        {"nothing", [](ordered_json&) {}, Outcome::sent},
        {"a tag and a note", [](ordered_json& o) {
             o["tags"] = {"vip"};
             o["metadata"]["note"] = "call first";
             o["internalNote"] = "ok";
         }, Outcome::sent},
        {"its address", [](ordered_json& o) { o["shippingAddress"] = "3 place des Martyrs"; }, Outcome::changed},
        {"its phone", [](ordered_json& o) { o["customerPhone"] = "0661000000"; }, Outcome::changed},
        {"its amount", [](ordered_json& o) { o["total"] = 2900; }, Outcome::changed},
        {"cancelled", [](ordered_json& o) { o["status"] = "cancelled"; }, Outcome::changed},
        {"sent to Yalidine", [](ordered_json& o) {
             o["metadata"]["delivery"] = {{"status", "pending"}, {"service", "yalidine"}, {"payload", {{"tracking", "Y9"}}}};
         }, Outcome::elsewhere, "Yalidine", "Y9"},
        // Couriers that mark their hand-over beside metadata.delivery.
        {"sent to Zimou", [](ordered_json& o) {
             o["metadata"]["zimou"] = {{"status", "sent"}, {"tracking_id", "Z7"}, {"tracking_code", "Z7"}};
         }, Outcome::elsewhere, "Zimou Express", "Z7"},
        {"handed to Ecomanager", [](ordered_json& o) {
             o["metadata"]["ecomanager"] = {{"status", "sent"}, {"sentAt", "2026-05-01T10:00:00Z"}};
         }, Outcome::elsewhere, "Ecomanager", std::nullopt},
        {"an Ecomanager hand-over cancelled", [](ordered_json& o) {
             o["metadata"]["ecomanager"] = {{"status", "cancelled"}};
         }, Outcome::sent},
        {"confirmed by OrderDZ", [](ordered_json& o) { o["metadata"]["orderdz"] = {{"status", "sent"}}; }, Outcome::sent},
    };
    for (const bool bulk : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(bulk ? "bulk: " : "single: ") + c.what);
            DeliveryTestEnv::reset();
            const Order copy = DeliveryTestEnv::seedOrder("o1");
            ordered_json teammate = sharedServer().item("orders", "o1");
            c.meanwhile(teammate);
            teammate = sharedServer().put("orders", teammate);
            ZrexpressDeliveryService service({}, sv.client, "s1");
            if (bulk) {
                const DeliveryBulkSendApiResult r = runTask(service.sendMany({copy}, {parcelFor(copy)}));
                EXPECT_EQ(r.created.size(), c.outcome == Outcome::sent ? 1u : 0u);
                ASSERT_EQ(r.failed.size(), c.outcome == Outcome::changed ? 1u : 0u);
                if (c.outcome == Outcome::changed) {
                    EXPECT_TRUE(isChangedRow(r.failed[0]));
                }
                ASSERT_EQ(r.skipped.size(), c.outcome == Outcome::elsewhere ? 1u : 0u);
                if (c.outcome == Outcome::elsewhere) {
                    ordered_json row = {{"reference", "o1"}, {"reason", "already_sent"}, {"courier", c.holder}};
                    if (c.tracking)
                        row["tracking"] = *c.tracking;
                    EXPECT_EQ(r.skipped[0].dump(), row.dump());
                }
            } else if (c.outcome == Outcome::sent) {
                EXPECT_FALSE(runTask(service.send(copy, parcelFor(copy))).parcelId.empty());
            } else if (c.outcome == Outcome::changed) {
                EXPECT_THROW(runTask(service.send(copy, parcelFor(copy))), DeliveryOrderChanged);
            } else {
                try {
                    runTask(service.send(copy, parcelFor(copy)));
                    ADD_FAILURE() << "sent an order another courier holds";
                } catch (const DeliveryAlreadySent& e) {
                    EXPECT_EQ(e.courier(), c.holder);
                    EXPECT_EQ(e.tracking(), c.tracking);
                }
            }
            EXPECT_EQ(courierBook().parcelsFor("zrexpress", "o1"), c.outcome == Outcome::sent ? 1 : 0);
            EXPECT_FALSE(handoverGuard().journalEntry("o1"));
            if (c.outcome != Outcome::sent) {
                EXPECT_EQ(sharedServer().item("orders", "o1"), teammate);  // left as the teammate wrote it
            }
        }
    }
}
