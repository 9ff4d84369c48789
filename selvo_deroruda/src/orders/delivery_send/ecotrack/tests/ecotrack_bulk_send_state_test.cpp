// The Ecotrack parcel built from an order, the bulk state machine against the
// stand-in's scripted Ecotrack, and the hand-over rules it keeps.
#include "selvo/delivery/ecotrack/ecotrack_order_create_request.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_bulk_send_state.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_parcel_builder.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/tests/ecotrack_fixture.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/translation_table.h"
#include "testing/locale_texts.h"
#include "testing/run_task.h"

namespace selvo::ui::testing {
namespace {

using selvo::testing::runTask;

class EcotrackStateTest : public EcotrackFixture {
public:
    std::unique_ptr<EcotrackBulkSendState> make(std::vector<Order> orders, const std::string& userId = "m_4455667788")
    {
        return runTask(EcotrackBulkSendState::create(std::move(orders), ecotrackStore(), userId, sdkDeliveryCalls(),
                                                     []() -> const i18n::Translations& { return selvo::testing::textsIn(i18n::AppLocale::fr); }));
    }
    static std::vector<BulkRowStatus> statuses(const EcotrackBulkSendState& s)
    {
        std::vector<BulkRowStatus> out;
        for (const auto& r : s.orderStates())
            out.push_back(r.status);
        return out;
    }
};

// A batch refused with an answer that gives no words of its own is told in the
// merchant's language, rows and banner alike; never as its status line.
TEST_F(EcotrackStateTest, ABatchRefusedWithoutWordsIsToldInTheMerchantsLanguage)
{
    auto state = make(seedOrders(2));
    CourierScript refused;
    refused.status = 400;
    refused.body = "<html>Bad Request</html>";
    courierBook().script("ecotrack", "sendMany", refused);
    runTask(state->sendAll());
    const auto& fr = selvo::testing::textsIn(i18n::AppLocale::fr);
    const std::string sendFailed = fr.ordersView().dialogs().bulk().sendFailed().toStdString();
    EXPECT_EQ(state->globalError(fr), sendFailed);
    for (std::size_t i = 0; i < state->size(); ++i) {
        EXPECT_EQ(state->row(i).status, BulkRowStatus::failed);
        EXPECT_EQ(state->statusMessage(i), sendFailed);
    }
}

TEST_F(EcotrackStateTest, TheParcelOfAnOrder)
{
    struct Case {
        const char* what;
        ordered_json changes;
        std::function<void(const ParcelCreate&)> check;
    };
    const Case cases[] = {
        {"three words", {{"customerName", "  Amina  Ben Salem "}},
         [](const ParcelCreate& p) {
             EXPECT_EQ(p.contact.firstName, "Amina");
             EXPECT_EQ(p.contact.lastName, "Ben Salem");
         }},
        {"no phone, lower-case country", {{"customerPhone", nullptr}, {"shippingCountry", "dz"}},
         [](const ParcelCreate& p) {
             EXPECT_EQ(p.contact.phones, std::vector<std::string>{""});
             EXPECT_EQ(p.address.countryCode, "DZ");
         }},
        {"commune by number from the built-in list", {},
         [](const ParcelCreate& p) { EXPECT_EQ(p.ext["ecotrackCommuneLabel"]->get<std::string>(), "Alger Centre"); }},
        {"pickup id number, free shipping", {{"metadata", {{"pickupId", 120}}}, {"shippingPrice", 0}},
         [](const ParcelCreate& p) {
             EXPECT_EQ(p.pickupPointId, "120");
             EXPECT_EQ(p.freeShipping, true);
             EXPECT_EQ(p.shippingPrice, 0.0);
         }},
        {"blank pickup id keeps centerId out", {{"metadata", {{"pickupId", " "}, {"centerId", "C9"}}}},
         [](const ParcelCreate& p) { EXPECT_FALSE(p.pickupPointId); }},
        {"long product name, empty shipping note",
         {{"items", {{{"productId", "p"}, {"productName", "Robe kabyle brodée"}, {"quantity", 2}, {"price", 1}}}},
          {"shippingNote", ""},
          {"customerNote", "appeler avant"}},
         [](const ParcelCreate& p) {
             EXPECT_EQ(p.lineItems.at(0).label, "Robe kabyle br...");
             EXPECT_EQ(p.productsDescription, "Robe kabyle br...   (x2)");
             EXPECT_FALSE(p.note);
         }},
        {"a wilaya that is not a number names no built-in commune",
         {{"shippingState", "Alger"}, {"shippingCity", "3"}},
         [](const ParcelCreate& p) { EXPECT_FALSE(p.ext.contains("ecotrackCommuneLabel")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Order order = seedOrder("p1", c.changes);
        c.check(runTask(buildDefaultParcelCreateRequest(order, ecotrackStore(), sdkDeliveryCalls())));
    }
    // Only the wilaya given as a name reached the API's city list, once.
    EXPECT_EQ(StoresTestEnv::server().requests("GET", "/cities").size(), 1u);
}

TEST_F(EcotrackStateTest, CommunesByNameComeFromTheApiOncePerWilaya)
{
    auto& server = StoresTestEnv::server();
    ordered_json cities = ordered_json::array();
    for (const char* name : {"Bab Ezzouar", "Kouba"})
        cities.push_back({{"countryCode", "DZ"}, {"stateCode", "16"}, {"name", name}, {"createdAt", "2024-01-01T00:00:00Z"}});
    server.script("GET", "/cities", selvo::testing::Answer::json(200, cities), 1);
    CommuneLabelCache cache;
    const Order byName = seedOrder("c1", {{"shippingCity", "kouba"}});
    const Order unmatched = seedOrder("c2", {{"shippingCity", "Nowhere"}});
    EXPECT_EQ(runTask(buildDefaultParcelCreateRequest(byName, ecotrackStore(), sdkDeliveryCalls(), &cache)).ext["ecotrackCommuneLabel"]
                  ->get<std::string>(),
              "Kouba");
    EXPECT_EQ(runTask(buildDefaultParcelCreateRequest(unmatched, ecotrackStore(), sdkDeliveryCalls(), &cache)).ext["ecotrackCommuneLabel"]
                  ->get<std::string>(),
              "Bab Ezzouar");
    const auto asked = server.requests("GET", "/cities");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].query, (selvo::testing::Pairs{{"countryCode", "DZ"}, {"stateCode", "16"}}));

    server.script("GET", "/cities", selvo::testing::Answer::json(500, {{"message", "down"}}));
    const ParcelCreate failed = runTask(buildDefaultParcelCreateRequest(seedOrder("c3", {{"shippingCity", "Kouba"}}),
                                                                        ecotrackStore(), sdkDeliveryCalls()));
    EXPECT_TRUE(failed.ext->empty());
}

TEST_F(EcotrackStateTest, NoteTags)
{
    EXPECT_EQ(ecotrackTaggedNote("Fragile", "m_4455667788"), "@m_44556 \nFragile");
    EXPECT_EQ(ecotrackTaggedNote("Fragile", "ab1"), "@ab1 \nFragile");
    EXPECT_EQ(ecotrackTaggedNote("x", "abcdefg"), "@abcdefg \nx");
    EXPECT_FALSE(ecotrackTaggedNote("", "ab1"));
    EXPECT_FALSE(ecotrackTaggedNote(std::nullopt, "ab1"));
}

TEST_F(EcotrackStateTest, SixOrdersOneAlreadySentPostsTheOtherFiveByTheirIds)
{
    auto orders = seedOrders(5);
    orders.insert(orders.begin() + 2, seedOrder("sent1", {{"metadata", sentDelivery("ECO-9")}}));
    auto state = make(orders);
    EXPECT_EQ(state->skippedCount(), 1);
    EXPECT_EQ(state->pendingCount(), 5);
    EXPECT_EQ(state->statusMessage(2), "Ignorée (déjà envoyée)");
    EXPECT_EQ(state->row(2).errorMessage, "Déjà envoyée - ECO-9");
    EXPECT_EQ(state->statusMessage(0), "En attente");
    runTask(state->sendAll());
    const auto bodies = bulkBodies();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(referencesOf(bodies[0]), (std::vector<std::string>{"e1", "e2", "e3", "e4", "e5"}));
    EXPECT_FALSE(bodies[0]["orders"][0].contains("api_token"));
    EXPECT_EQ(state->successCount(), 5);
    EXPECT_DOUBLE_EQ(state->progress(), 1.0);
    EXPECT_EQ(courierBook().parcels("ecotrack").size(), 5u);
}

TEST_F(EcotrackStateTest, CancelWhenTheSecondRowIsSendingPostsTwo)
{
    auto state = make(seedOrders(5));
    QObject::connect(state.get(), &BulkSendCore::rowChanged, state.get(), [&](int index) {
        if (index == 1 && state->row(1).status == BulkRowStatus::sending)
            state->cancel();
    });
    runTask(state->sendAll());
    ASSERT_EQ(bulkBodies().size(), 1u);
    EXPECT_EQ(referencesOf(bulkBodies()[0]), (std::vector<std::string>{"e1", "e2"}));
    EXPECT_EQ(state->pendingCount(), 3);
    EXPECT_EQ(state->successCount(), 2);
}

TEST_F(EcotrackStateTest, FailedRowsAreRetriedAloneAndNotesAreTagged)
{
    auto orders = seedOrders(6);
    orders[0] = seedOrder("e1", {{"shippingNote", "Fragile"}});
    auto state = make(orders, "ab1");
    CourierScript answer;
    answer.create = false;
    ordered_json created = ordered_json::array(), failed = ordered_json::array();
    for (const char* id : {"e1", "e2", "e3", "e4"}) {
        courierBook().create("ecotrack", "s1", id);
        created.push_back({{"reference", id}, {"tracking", std::string("T-") + id}});
    }
    failed.push_back({{"reference", "e5"}, {"message", "Commune inconnue"}, {"fields", {{"commune", {"inconnue"}}}}});
    failed.push_back({{"reference", "e6"}, {"error", "Téléphone invalide"}});
    answer.body = ordered_json{{"data", {{"created", created}, {"failed", failed}}}};
    courierBook().script("ecotrack", "sendMany", answer);
    runTask(state->sendAll());
    EXPECT_EQ(bulkBodies()[0]["orders"][0]["remarque"], "@ab1 \nFragile");
    EXPECT_TRUE(bulkBodies()[0]["orders"][1]["remarque"].is_null());
    EXPECT_EQ(state->successCount(), 4);
    EXPECT_EQ(state->failedCount(), 2);
    EXPECT_EQ(state->row(0).trackingCode, "T-e1");
    ASSERT_TRUE(state->row(4).fieldErrors);
    EXPECT_EQ(state->row(4).fieldErrors->at(0).first, "commune");
    EXPECT_EQ(state->statusMessage(5), "Téléphone invalide");
    EXPECT_TRUE(state->hasRetryableOrders());

    state->retryAllFailed();
    EXPECT_EQ(state->pendingCount(), 2);
    runTask(state->sendAll());
    ASSERT_EQ(bulkBodies().size(), 2u);
    EXPECT_EQ(referencesOf(bulkBodies()[1]), (std::vector<std::string>{"e5", "e6"}));
    EXPECT_EQ(state->successCount(), 6);
}

TEST_F(EcotrackStateTest, ABatchAnsweredAfterTheTimeOutIsNeverSentAgain)
{
    const auto orders = seedOrders(3);
    auto state = make(orders);
    CourierScript late;
    late.delay = std::chrono::milliseconds(1500);  // past the 800 ms time-out; the parcels are created
    courierBook().script("ecotrack", "sendMany", late);
    runTask(state->sendAll());
    EXPECT_EQ(state->unknownCount(), 3);
    EXPECT_FALSE(state->canSend());

    // Retry, Send and a single send leave the rows out.
    state->retryAllFailed();
    runTask(state->sendAll());
    runTask(state->sendSingle(0));
    EXPECT_EQ(state->unknownCount(), 3);
    // A reopened dialog starts them unknown too.
    auto reopened = make(orders);
    EXPECT_EQ(reopened->unknownCount(), 3);
    runTask(reopened->sendAll());
    EXPECT_TRUE(selvo::testing::waitUntil([] { return courierBook().parcels("ecotrack").size() == 3; }, 4000));
    for (const auto& o : orders)
        EXPECT_EQ(courierBook().parcelsFor("ecotrack", o.id), 1);
    EXPECT_EQ(bulkBodies().size(), 1u);
    EXPECT_TRUE(StoresTestEnv::server().requests("POST", "/stores/s1/integrations/ecotrack/send").empty());
}

TEST_F(EcotrackStateTest, EntriesAreMatchedOneByOne)
{
    auto state = make(seedOrders(4));
    CourierScript answer;
    answer.create = false;
    answer.body = ordered_json{
        {"data",
         {{"created", {{{"reference", 7}, {"tracking", "T-7"}}, {{"externalId", "e1"}, {"tracking", "T-1"}},
                       {{"reference", "e2"}, {"tracking", "T-2"}}}},
          {"failed", {{{"reference", "e2"}, {"message", "no"}}, {{"reference", "e3"}, {"message", "refusé"}}}},
          {"skipped", {{{"reference", "e4"}, {"message", "déjà"}, {"tracking", "T-4"}}}}}}};
    courierBook().script("ecotrack", "sendMany", answer);
    runTask(state->sendAll());
    // e1 by its externalId, e2 created over failed, e3 failed, e4 skipped with its tracking.
    EXPECT_EQ(statuses(*state), (std::vector<BulkRowStatus>{BulkRowStatus::success, BulkRowStatus::success,
                                                            BulkRowStatus::failed, BulkRowStatus::skipped}));
    EXPECT_EQ(state->row(3).errorMessage, "déjà - T-4");
    EXPECT_EQ(state->row(0).trackingCode, "T-1");
}

TEST_F(EcotrackStateTest, ABatchRefusalAndLocalChecks)
{
    auto orders = seedOrders(2);
    orders.push_back(seedOrder("nophone", {{"customerPhone", nullptr}}));
    auto state = make(orders);
    courierBook().script("ecotrack", "sendMany",
                         CourierScript{.status = 422,
                                       .body = ordered_json{{"message", "Invalid data"},
                                                            {"errors", {{"telephone", {"Phone invalid"}}}}}});
    runTask(state->sendAll());
    EXPECT_EQ(state->row(2).errorMessage, "Le numéro de téléphone est requis");
    EXPECT_EQ(state->row(2).fieldErrors->at(0).first, "telephone");
    EXPECT_EQ(referencesOf(bulkBodies().at(0)), (std::vector<std::string>{"e1", "e2"}));
    // The refused field and the courier's reason, punctuated as each language does.
    const struct {
        i18n::AppLocale locale;
        const char* line;
    } languages[] = {{i18n::AppLocale::en, "telephone: Phone invalid"},
                     {i18n::AppLocale::fr, "telephone\u202f: Phone invalid"},
                     {i18n::AppLocale::ar, "telephone: Phone invalid"}};
    for (const auto& l : languages) {
        const auto& texts = selvo::testing::textsIn(l.locale);
        EXPECT_EQ(state->globalError(texts), l.line);
        EXPECT_EQ(bulkStatusLine(state->row(0), {}, texts), l.line);
    }
    EXPECT_EQ(state->row(0).errorMessage, "Phone invalid");
    EXPECT_EQ(state->failedCount(), 3);
    EXPECT_TRUE(courierBook().parcels("ecotrack").empty());
}

TEST_F(EcotrackStateTest, RowsOfARunningBatchCannotBeEditedOrSentAlone)
{
    auto state = make(seedOrders(2));
    CourierScript slow;
    slow.delay = std::chrono::milliseconds(300);
    courierBook().script("ecotrack", "sendMany", slow);
    bool done = false;
    auto run = [&]() -> QCoro::Task<> {
        co_await state->sendAll();
        done = true;
    };
    auto running = run();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return state->row(1).status == BulkRowStatus::sending; }));
    EXPECT_FALSE(state->canEdit(0));
    state->updateOrderRequest(0, state->parcelRequest(1));
    runTask(state->sendSingle(0));
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return done; }));
    EXPECT_EQ(state->row(0).order.id, "e1");
    EXPECT_EQ(state->successCount(), 2);
    EXPECT_EQ(courierBook().parcelsFor("ecotrack", "e1"), 1);
    EXPECT_TRUE(StoresTestEnv::server().requests("POST", "/stores/s1/integrations/ecotrack/send").empty());
}

TEST_F(EcotrackStateTest, ASingleSendThatWasCreatedButNotRecordedKeepsItsTracking)
{
    auto state = make(seedOrders(1));
    state->updateOrderRequest(0, state->parcelRequest(0));
    StoresTestEnv::server().script("PUT", "/orders/e1", selvo::testing::Answer::json(500, {{"message", "down"}}), 1);
    runTask(state->sendSingle(0));
    EXPECT_EQ(state->row(0).status, BulkRowStatus::failed);
    ASSERT_TRUE(state->row(0).trackingCode);
    // The retry records the parcel made before without posting a second one.
    runTask(state->sendSingle(0));
    EXPECT_EQ(state->row(0).status, BulkRowStatus::success);
    EXPECT_EQ(courierBook().parcelsFor("ecotrack", "e1"), 1);
}

// A refused row's line is read in the dialog's language at each use: a refusal
// that says nothing (or only the server's generic words) is the app's own, what
// the courier said stays as it said it.
TEST_F(EcotrackStateTest, RefusedRowsLinesFollowTheDialogsLanguage)
{
    const i18n::Translations* shownIn = &selvo::testing::textsIn(i18n::AppLocale::fr);
    auto state = runTask(EcotrackBulkSendState::create(seedOrders(3), ecotrackStore(), "m_4455667788", sdkDeliveryCalls(),
                                                       [&shownIn]() -> const i18n::Translations& { return *shownIn; }));
    CourierScript answer;
    answer.create = false;
    answer.body = ordered_json{{"data",
                                {{"failed",
                                  {{{"reference", "e1"}},
                                   {{"reference", "e2"}, {"message", "فشل الإرسال"}},
                                   {{"reference", "e3"}, {"message", "Commune refusée"}}}}}}};
    courierBook().script("ecotrack", "sendMany", answer);
    runTask(state->sendAll());
    const struct {
        std::size_t row;
        const char* french;
        const char* english;
    } cases[] = {
        {0, "Échec de l'envoi", "Send failed"},
        {1, "Échec de l'envoi", "Send failed"},
        {2, "Commune refusée", "Commune refusée"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(state->row(c.row).status, BulkRowStatus::failed) << c.row;
        shownIn = &selvo::testing::textsIn(i18n::AppLocale::fr);
        EXPECT_EQ(state->statusMessage(c.row), c.french) << c.row;
        shownIn = &selvo::testing::textsIn(i18n::AppLocale::en);
        EXPECT_EQ(state->statusMessage(c.row), c.english) << c.row;
    }
}

}  // namespace
}  // namespace selvo::ui::testing
