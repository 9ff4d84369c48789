#include "selvo_deroruda/src/orders/delivery_send/yalidine/tests/yalidine_test_env.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_bulk_send.h"

#include "selvo/delivery/delivery_service.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/delivery/yalidine/yalidine_service.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/translation_table.h"
#include "testing/locale_texts.h"
#include "testing/courier_book.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"
#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <thread>

namespace selvo::ui {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::courierBook;
using selvo::testing::CourierScript;
using selvo::testing::runTask;
using selvo::testing::sharedServer;
using testing::YalidineTestEnv;

// A row's line as it shows in English.
QString shown(const YalidineBulkRow& row)
{
    return row.message ? row.message->in(selvo::testing::textsIn(i18n::AppLocale::en)) : QString();
}

class YalidineBulkSendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        YalidineTestEnv::reset();
        m_journal = std::make_shared<InMemoryHandoverJournalStorage>();
        installHandoverGuard(std::make_shared<HandoverGuard>(m_journal));
    }

    std::vector<Order> seed(int count, const ordered_json& changes = {})
    {
        std::vector<Order> orders;
        for (int i = 1; i <= count; ++i)
            orders.push_back(YalidineTestEnv::seedOrder("b" + std::to_string(i), changes));
        return orders;
    }

    std::unique_ptr<YalidineBulkSend> open(std::vector<Order> orders, const ordered_json& integration = {})
    {
        const Store store = YalidineTestEnv::store(integration);
        const YalidineBulkTexts texts = yalidineBulkTexts(selvo::testing::textsIn(i18n::AppLocale::en));
        auto rows = runTask(initializeOrderStatesWithCityMatching(std::move(orders), store, texts, sdkDeliveryCalls()));
        auto service = std::make_shared<YalidineDeliveryService>(*store.integrations.yalidine, sv.client);
        auto bulk = std::make_unique<YalidineBulkSend>(store, std::move(rows), texts, service);
        bulk->setNoticeHandler(
            [this](YalidineBulkSend::Notice, const Wording& text) { notices.push_back(text.in(selvo::testing::textsIn(i18n::AppLocale::en))); });
        return bulk;
    }

    static std::vector<std::string> postedIds()
    {
        std::vector<std::string> ids;
        for (const auto& request : sharedServer().requests("POST", "/stores/s1/integrations/yalidine/sendMany")) {
            const ordered_json body = request.json();
            for (const auto& parcel : body["parcels"])
                ids.push_back(parcel["order_id"].get<std::string>());
        }
        return ids;
    }

    static ordered_json created(const std::string& id, const std::string& tracking)
    {
        return {{"order_id", id}, {"tracking", tracking}, {"label", "http://127.0.0.1/l/" + tracking}, {"import_id", 1}};
    }

    std::shared_ptr<InMemoryHandoverJournalStorage> m_journal;
    std::vector<QString> notices;
};

TEST_F(YalidineBulkSendTest, PreparesAtMostFiveAtATimeInOrder)
{
    auto inFlight = std::make_shared<std::atomic<int>>(0);
    auto most = std::make_shared<std::atomic<int>>(0);
    sharedServer().route("GET", "/cities", [inFlight, most](const selvo::testing::LoggedRequest&) -> std::optional<Answer> {
        const int now = ++*inFlight;
        int seen = most->load();
        while (now > seen && !most->compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        --*inFlight;
        return std::nullopt;  // the reference list answers
    });
    auto bulk = open(seed(12));
    ASSERT_EQ(bulk->rows().size(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(bulk->rows()[std::size_t(i)].order.id, "b" + std::to_string(i + 1));
    EXPECT_EQ(most->load(), 5);
    EXPECT_EQ(YalidineTestEnv::requests("GET", "/cities").size(), 12u);
}

TEST_F(YalidineBulkSendTest, MissingDestinationsStopTheSend)
{
    auto orders = seed(2);
    orders.push_back(YalidineTestEnv::seedOrder("nostate", {{"shippingState", nullptr}, {"shippingCity", nullptr}}));
    auto bulk = open(std::move(orders));
    runTask(bulk->sendOrders());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], QStringLiteral("The following orders are missing state: nostate\n"
                                         "The following orders are missing city: nostate"));
    EXPECT_TRUE(postedIds().empty());
    EXPECT_FALSE(bulk->sendingAll());  // the button is usable again
}

TEST_F(YalidineBulkSendTest, OutcomesPerRowAndOnlyUnsentRowsPostedAgain)
{
    auto orders = seed(3);
    orders.push_back(YalidineTestEnv::seedOrder(
        "sent", {{"metadata", {{"delivery", {{"service", "yalidine"}, {"payload", {{"tracking", "yal-OLD"}}}}}}}}));
    auto bulk = open(std::move(orders));
    EXPECT_TRUE(bulk->rows()[3].isSent());

    CourierScript answer;
    answer.create = false;
    answer.body = ordered_json{{"data",
                                {{"created", {created("b1", "yal-1"), created("b2", "yal-2")}},
                                 {"failed", {{{"order_id", "b3"}, {"error", "Commune inconnue"}}}}}}};
    courierBook().script("yalidine", "sendMany", answer);
    runTask(bulk->sendOrders());
    EXPECT_EQ(postedIds(), (std::vector<std::string>{"b1", "b2", "b3"}));
    const auto& rows = bulk->rows();
    EXPECT_EQ(shown(rows[0]), QStringLiteral("Sent - yal-1"));
    EXPECT_EQ(shown(rows[1]), QStringLiteral("Sent - yal-2"));
    EXPECT_EQ(rows[2].status, YalidineRowStatus::failed);
    EXPECT_EQ(shown(rows[2]), QStringLiteral("Commune inconnue"));
    EXPECT_EQ(bulk->errorLines(selvo::testing::textsIn(i18n::AppLocale::en)), QStringList{QStringLiteral("b3: Commune inconnue")});
    EXPECT_EQ(bulk->successCount(), 3);  // the order sent before counts as sent
    EXPECT_EQ(bulk->failedCount(), 1);
    EXPECT_EQ(notices.back(), QStringLiteral("Sent 3 orders, 1 orders failed"));
    EXPECT_EQ(YalidineTestEnv::serverOrder("b1").metadata["delivery"]["payload"]["tracking"]->get<std::string>(), "yal-1");

    sharedServer().clearLog();
    runTask(bulk->sendOrders());
    EXPECT_EQ(postedIds(), std::vector<std::string>{"b3"});
    EXPECT_EQ(bulk->rows()[2].status, YalidineRowStatus::sent);
    EXPECT_TRUE(bulk->errorLines(selvo::testing::textsIn(i18n::AppLocale::en)).isEmpty());
    EXPECT_EQ(courierBook().parcelsFor("yalidine", "b3"), 1);
}

TEST_F(YalidineBulkSendTest, LostAnswersNeverGiveASecondParcel)
{
    CourierScript late;
    late.delay = std::chrono::milliseconds(1500);  // past the bulk time-out; parcels are created
    courierBook().script("yalidine", "sendMany", late);
    auto bulk = open(seed(2));
    runTask(bulk->sendOrders());
    for (const auto& row : bulk->rows()) {
        EXPECT_EQ(row.status, YalidineRowStatus::unknown) << row.order.id;
        EXPECT_FALSE(row.isSent());
    }
    EXPECT_EQ(bulk->failedCount(), 2);

    runTask(bulk->sendOrders());  // nothing left to post
    runTask(bulk->resendSingleOrder(0, bulk->rows()[0].request));
    EXPECT_EQ(bulk->rows()[0].status, YalidineRowStatus::unknown);
    auto second = open({YalidineTestEnv::serverOrder("b1"), YalidineTestEnv::serverOrder("b2")});
    runTask(second->sendOrders());
    installHandoverGuard(std::make_shared<HandoverGuard>(m_journal));  // a restart over the same journal
    auto third = open({YalidineTestEnv::serverOrder("b1"), YalidineTestEnv::serverOrder("b2")});
    runTask(third->sendOrders());

    EXPECT_EQ(sharedServer().requests("POST", "/stores/s1/integrations/yalidine/sendMany").size(), 1u);
    EXPECT_TRUE(sharedServer().requests("POST", "/stores/s1/integrations/yalidine/send").empty());
    EXPECT_EQ(courierBook().parcelsFor("yalidine", "b1"), 1);
    EXPECT_EQ(courierBook().parcelsFor("yalidine", "b2"), 1);
    for (const auto* b : {second.get(), third.get()})
        for (const auto& row : b->rows())
            EXPECT_FALSE(row.isSent()) << row.order.id;
}

TEST_F(YalidineBulkSendTest, RefusedBatchFailsEveryRow)
{
    CourierScript refused;
    refused.status = 422;
    refused.body = ordered_json{{"message", "Wilaya de départ invalide"}};
    courierBook().script("yalidine", "sendMany", refused);
    auto bulk = open(seed(2));
    runTask(bulk->sendOrders());
    for (const auto& row : bulk->rows()) {
        EXPECT_EQ(row.status, YalidineRowStatus::failed);
        EXPECT_EQ(shown(row), QStringLiteral("Wilaya de départ invalide"));  // Yalidine's words alone
    }
    EXPECT_EQ(bulk->errorLines(selvo::testing::textsIn(i18n::AppLocale::en)).size(), 2);
    EXPECT_EQ(courierBook().parcelsFor("yalidine", "b1"), 0);
}

TEST_F(YalidineBulkSendTest, EditAndResend)
{
    CourierScript refused;
    refused.status = 422;
    refused.body = ordered_json{{"message", "Refus"}};
    courierBook().script("yalidine", "sendMany", refused);
    auto bulk = open(seed(2), {{"forceFreeShipping", true}});
    runTask(bulk->sendOrders());
    ASSERT_EQ(bulk->failedCount(), 2);

    YalidineOrderCreateRequest edited = bulk->rows()[0].request;
    edited.address = "5 rue Larbi Ben M'hidi";
    edited.freeShipping = false;
    bulk->editOrder(0, edited);
    EXPECT_EQ(bulk->rows()[0].status, YalidineRowStatus::edited);
    EXPECT_EQ(shown(bulk->rows()[0]), QStringLiteral("Data updated but not yet sent"));
    EXPECT_EQ(bulk->failedCount(), 1);
    EXPECT_EQ(bulk->errorLines(selvo::testing::textsIn(i18n::AppLocale::en)).size(), 1);
    EXPECT_EQ(notices.back(), QStringLiteral("Changes saved for order b1"));

    // Refused twice: one line for the order.
    CourierScript no;
    no.status = 422;
    no.body = ordered_json{{"message", "Commune inconnue"}};
    courierBook().script("yalidine", "send", no);
    courierBook().script("yalidine", "send", no);
    runTask(bulk->resendSingleOrder(1, bulk->rows()[1].request));
    runTask(bulk->resendSingleOrder(1, bulk->rows()[1].request));
    EXPECT_EQ(bulk->errorLines(selvo::testing::textsIn(i18n::AppLocale::en)).filter(QStringLiteral("b2:")).size(), 1);
    EXPECT_EQ(notices.back(), QStringLiteral("Resend failed: Commune inconnue"));

    runTask(bulk->resendSingleOrder(0, edited));
    EXPECT_EQ(bulk->rows()[0].status, YalidineRowStatus::sent);
    EXPECT_TRUE(shown(bulk->rows()[0]).startsWith(QStringLiteral("Sent successfully - Tracking: ")));
    EXPECT_FALSE(bulk->rows()[0].request.freeShipping);  // kept as edited
    const auto sent = sharedServer().requests("POST", "/stores/s1/integrations/yalidine/send").back().json();
    EXPECT_EQ(sent[0]["freeshipping"], true);  // forced when posted
    EXPECT_EQ(bulk->successCount(), 1);
    EXPECT_EQ(bulk->failedCount(), 1);
}

TEST_F(YalidineBulkSendTest, RowsThatCannotBePreparedFailAlone)
{
    auto orders = seed(1);
    orders.push_back(YalidineTestEnv::seedOrder("berr", {{"shippingState", "26"}, {"shippingCity", "Berrouaghia"}}));
    orders.push_back(YalidineTestEnv::seedOrder("other", {{"storeId", "s2"}}));
    auto bulk = open(std::move(orders));
    EXPECT_EQ(bulk->rows()[1].status, YalidineRowStatus::unprepared);
    EXPECT_EQ(shown(bulk->rows()[1]), QStringLiteral("No centers available for this city"));
    EXPECT_EQ(bulk->rows()[2].status, YalidineRowStatus::unprepared);
    runTask(bulk->sendOrders());
    EXPECT_EQ(postedIds(), std::vector<std::string>{"b1"});
    EXPECT_TRUE(bulk->rows()[0].isSent());
}

// A row's line is read in the language it shows in (French, then English after a
// switch); what Yalidine said stays as it said it, a refusal without a reason is
// the app's own.
TEST_F(YalidineBulkSendTest, RowLinesReadTheLanguageTheyShowIn)
{
    auto orders = seed(4);
    orders.push_back(YalidineTestEnv::seedOrder("berr", {{"shippingState", "26"}, {"shippingCity", "Berrouaghia"}}));
    orders.push_back(YalidineTestEnv::seedOrder("other", {{"storeId", "s2"}}));
    orders.push_back(YalidineTestEnv::seedOrder(
        "old", {{"metadata", {{"delivery", {{"service", "yalidine"}, {"payload", {{"tracking", "yal-OLD"}}}}}}}}));
    auto bulk = open(std::move(orders));
    CourierScript answer;
    answer.create = false;
    answer.body = ordered_json{{"data",
                                {{"created", {created("b1", "yal-1")}},
                                 {"failed", {{{"order_id", "b2"}}, {{"order_id", "b3"}, {"error", "Commune inconnue"}}}}}}};
    courierBook().script("yalidine", "sendMany", answer);
    runTask(bulk->sendOrders());  // b4 is left out of the answer

    const struct {
        const char* id;
        QString french;
        QString english;
    } cases[] = {
        {"b1", QStringLiteral("Envoyé - yal-1"), QStringLiteral("Sent - yal-1")},
        {"b2", QStringLiteral("Échec de l'envoi"), QStringLiteral("Send failed")},
        {"b3", QStringLiteral("Commune inconnue"), QStringLiteral("Commune inconnue")},
        {"b4", QStringLiteral("Résultat inconnu : un colis existe peut-être déjà chez Yalidine. La commande est relue avant tout nouvel envoi."),
         QStringLiteral("Outcome unknown: a parcel may already exist at Yalidine. The order is read again before any resend.")},
        {"berr", QStringLiteral("Aucun centre disponible pour cette ville"), QStringLiteral("No centers available for this city")},
        {"other", QStringLiteral("Cette commande appartient à une autre boutique"), QStringLiteral("This order belongs to another store")},
        {"old", QStringLiteral("Déjà envoyé - yal-OLD"), QStringLiteral("Already sent - yal-OLD")},
    };
    ASSERT_EQ(bulk->rows().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const YalidineBulkRow& row = bulk->rows()[i];
        ASSERT_EQ(row.order.id, cases[i].id);
        ASSERT_TRUE(row.message) << cases[i].id;
        EXPECT_EQ(row.message->in(selvo::testing::textsIn(i18n::AppLocale::fr)), cases[i].french) << cases[i].id;
        EXPECT_EQ(row.message->in(selvo::testing::textsIn(i18n::AppLocale::en)), cases[i].english) << cases[i].id;
    }
    EXPECT_EQ(bulk->errorLines(selvo::testing::textsIn(i18n::AppLocale::fr)),
              (QStringList{QStringLiteral("berr\u202f: ") + cases[4].french, QStringLiteral("other\u202f: ") + cases[5].french,
                           QStringLiteral("b2\u202f: ") + cases[1].french, QStringLiteral("b3\u202f: ") + cases[2].french,
                           QStringLiteral("b4\u202f: ") + cases[3].french}));
}

// A refusal Yalidine gave no words for reads in the language it shows in, and so
// does a resend of an order Yalidine got meanwhile.
TEST_F(YalidineBulkSendTest, RefusalsWithoutWordsAndOrdersSentMeanwhileAreTheAppsLines)
{
    CourierScript refused;
    refused.status = 422;
    refused.body = ordered_json{{"errors_count", 2}};
    courierBook().script("yalidine", "sendMany", refused);
    auto bulk = open(seed(2));
    runTask(bulk->sendOrders());
    for (const auto& row : bulk->rows()) {
        ASSERT_TRUE(row.message);
        EXPECT_EQ(row.message->in(selvo::testing::textsIn(i18n::AppLocale::fr)), QStringLiteral("Erreur de validation"));
        EXPECT_EQ(row.message->in(selvo::testing::textsIn(i18n::AppLocale::en)), QStringLiteral("Validation error"));
    }

    CourierScript notCreated;
    notCreated.body = ordered_json{{"success", false}};
    notCreated.create = false;
    courierBook().script("yalidine", "send", notCreated);
    runTask(bulk->resendSingleOrder(0, bulk->rows()[0].request));
    ASSERT_TRUE(bulk->rows()[0].message);
    EXPECT_EQ(bulk->rows()[0].message->in(selvo::testing::textsIn(i18n::AppLocale::fr)),
              QStringLiteral("Échec de la création du colis"));

    // Sent from elsewhere meanwhile: the resend reads the order again and posts nothing.
    YalidineTestEnv::seedOrder(
        "b2", {{"metadata", {{"delivery", {{"service", "yalidine"}, {"payload", {{"tracking", "yal-ELSE"}}}}}}}});
    runTask(bulk->resendSingleOrder(1, bulk->rows()[1].request));
    ASSERT_TRUE(bulk->rows()[1].message);
    EXPECT_EQ(bulk->rows()[1].message->in(selvo::testing::textsIn(i18n::AppLocale::fr)), QStringLiteral("Déjà envoyé - yal-ELSE"));
    EXPECT_EQ(bulk->rows()[1].message->in(selvo::testing::textsIn(i18n::AppLocale::en)), QStringLiteral("Already sent - yal-ELSE"));
    EXPECT_EQ(courierBook().parcelsFor("yalidine", "b2"), 0);
}

// Rows whose orders a teammate changed after the dialog opened: a new phone is
// not sent and says why in the language it shows in; an order handed to another
// courier meanwhile is not sent a second time.
TEST_F(YalidineBulkSendTest, OrdersChangedOrSentElsewhereMeanwhileAreLeftOut)
{
    auto bulk = open(seed(3));
    ordered_json changed = sharedServer().item("orders", "b2");
    changed["customerPhone"] = "0661000000";
    sharedServer().put("orders", changed);
    ordered_json elsewhere = sharedServer().item("orders", "b3");
    elsewhere["metadata"]["delivery"] = {{"status", "pending"}, {"service", "zrexpress"}, {"payload", {{"parcelId", "Z3"}}}};
    sharedServer().put("orders", elsewhere);
    runTask(bulk->sendOrders());
    EXPECT_EQ(postedIds(), std::vector<std::string>{"b1"});
    const auto& rows = bulk->rows();
    EXPECT_EQ(rows[1].status, YalidineRowStatus::changed);
    ASSERT_TRUE(rows[1].message);
    for (const auto locale : {i18n::AppLocale::ar, i18n::AppLocale::en})
        EXPECT_EQ(rows[1].message->in(selvo::testing::textsIn(locale)),
                  selvo::testing::textsIn(locale).ordersView().deliveryServices().orderChangedMeanwhile(QStringLiteral("b2")));
    ASSERT_TRUE(rows[2].message);
    EXPECT_EQ(rows[2].message->in(selvo::testing::textsIn(i18n::AppLocale::en)), QStringLiteral("Already sent - Z3"));
    EXPECT_EQ(courierBook().parcelsFor("yalidine", "b2"), 0);
    EXPECT_EQ(courierBook().parcelsFor("yalidine", "b3"), 0);

    // From the dialog's copy it would be refused again: neither "Start sending" nor
    // its resend tries it (the merchant sends it again from the list, as it stands).
    sharedServer().clearLog();
    runTask(bulk->sendOrders());
    runTask(bulk->resendSingleOrder(1, rows[1].request));
    EXPECT_TRUE(sharedServer().requests("GET", "/orders/b2").empty());
    EXPECT_EQ(bulk->rows()[1].status, YalidineRowStatus::changed);
    EXPECT_EQ(bulk->failedCount(), 1);
}

TEST_F(YalidineBulkSendTest, BackgroundRowsReplaceOnlyUntouchedWaitingRows)
{
    auto bulk = open(seed(3));
    std::vector<YalidineBulkRow> fresh = bulk->rows();
    for (auto& row : fresh)
        row.request.toCommuneName = "Bab Ezzouar";
    fresh[2].request.toCommuneName.clear();
    YalidineOrderCreateRequest edited = bulk->rows()[1].request;
    edited.address = "edited";
    bulk->editOrder(1, edited);
    bulk->applyBackgroundRows(fresh);
    EXPECT_EQ(bulk->rows()[0].request.toCommuneName, "Bab Ezzouar");
    EXPECT_EQ(bulk->rows()[1].request.address, "edited");
    EXPECT_EQ(bulk->rows()[1].request.toCommuneName, "Ain Benian");
    EXPECT_EQ(bulk->rows()[2].request.toCommuneName, "Ain Benian");
}

}  // namespace
}  // namespace selvo::ui
