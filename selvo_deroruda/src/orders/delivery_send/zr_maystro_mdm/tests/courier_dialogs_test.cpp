// The ZR Express bulk, edit and single-send dialogs and the MDM Express sends
// against the stand-in, with their screenshots.
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/bulk_send_core.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_order_cards.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/maystro_bulk_send.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/maystro_send_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/mdm_express_dialogs.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/tests/courier_fixture.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/zrexpress_bulk_send_state.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/zrexpress_dialogs.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/zrexpress_edit_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/zrexpress_request.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/strings_zrexpress.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"
#include "testing/locale_texts.h"
#include "testing/run_task.h"
#include "testing/stand_in/answer_gate.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace selvo::ui::testing {
namespace {

using selvo::testing::Answer;

class CourierDialogsTest : public CourierFixture {
public:
    [[nodiscard]] QString shownTexts() const
    {
        QString all;
        for (auto* label : window->findChildren<QLabel*>())
            if (label->isVisible())
                all += label->text() + QLatin1Char('\n');
        return all;
    }
    template <typename W = QWidget>
    W* shown(const QString& name) const
    {
        for (auto* w : window->findChildren<W*>(name))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    const BulkSendCore* bulkState() const
    {
        auto* list = shown<QListView>(QStringLiteral("bulkOrderList"));
        return list ? static_cast<const BulkRowsModel*>(list->model())->state() : nullptr;
    }
    std::vector<Order> threeOrders()
    {
        return {seedOrder("o1", {{"total", 899.6}}), seedOrder("o2", {{"customerName", nullptr}}),
                seedOrder("o3", {{"metadata", courierDelivery("zrexpress", {{"parcelId", "P1"}})}})};
    }
};

TEST_F(CourierDialogsTest, ZrBulkDialogCountsSendsAndReports)
{
    for (const auto& [language, code] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}}) {
        openScreen(1100, 800, language);
        auto shownDialog = showBulkSendToZrexpressDialog(window.get(), threeOrders(), courierStore(), sdkDeliveryCalls());
        ASSERT_TRUE(waitFor([&] { return bulkState() != nullptr; }));
        advance(400);
        shot(QStringLiteral("zrexpress_bulk_") + QString::fromLatin1(code));
        Route::of(shown(QStringLiteral("zrexpressBulkSendDialog")))->dismiss();
        advance(400);
    }
    openScreen(1100, 800, Language::en);
    auto running = showBulkSendToZrexpressDialog(window.get(), threeOrders(), courierStore(), sdkDeliveryCalls());
    ASSERT_TRUE(waitFor([&] { return bulkState() != nullptr; }));
    advance(400);
    EXPECT_EQ(shown<QLabel>(QStringLiteral("bulkSubtitle"))->text(), QStringLiteral("3 orders"));
    EXPECT_EQ(shown<QPushButton>(QStringLiteral("bulkSend"))->text(), QStringLiteral("Send (2)"));
    EXPECT_EQ(bulkState()->statusMessage(2), "Skipped (already sent)");
    shot(QStringLiteral("zrexpress_bulk_en"));
    click(shown<QPushButton>(QStringLiteral("bulkSend")));
    ASSERT_TRUE(waitFor([&] {
        advance(100);
        return shownTexts().contains(QStringLiteral("Successfully sent 2 orders"));
    }));
    shot(QStringLiteral("zrexpress_bulk_sent_en"));
    EXPECT_EQ(courierBook().parcels("zrexpress").size(), 2u);
    Route::of(shown(QStringLiteral("zrexpressBulkSendDialog")))->dismiss();
    advance(4000);

    // One refused entry: the orange summary.
    std::vector<Order> two = {seedOrder("f1"), seedOrder("f2")};
    CourierScript mixed;
    mixed.body = ordered_json{{"data", {{"created", {{{"externalId", "f1"}, {"parcelId", "PF"}, {"trackingNumber", "ZRF"}}}},
                                        {"failed", {{{"externalId", "f2"}, {"message", "customer.phone is invalid"}}}},
                                        {"skipped", ordered_json::array()}}}};
    courierBook().script("zrexpress", "sendMany", mixed);
    auto second = showBulkSendToZrexpressDialog(window.get(), two, courierStore(), sdkDeliveryCalls());
    ASSERT_TRUE(waitFor([&] { return bulkState() != nullptr; }));
    advance(400);
    click(shown<QPushButton>(QStringLiteral("bulkSend")));
    ASSERT_TRUE(waitFor([&] {
        advance(100);
        return shownTexts().contains(QStringLiteral("Sent 1 orders, 1 orders failed"));
    }));
    EXPECT_EQ(bulkState()->statusMessage(1), "Phone Number is invalid");
}

// Rows edited from their cards: the last of two edits is the one sent, an edit
// dismissed changes nothing, the other row keeps its own commune; the refused
// row, edited and resent from its button, is posted once and shows as sent.
TEST_F(CourierDialogsTest, ZrBulkRowEditsReachTheirOwnParcel)
{
    std::vector<Order> two = {seedOrder("g1"), seedOrder("g2")};
    auto running = showBulkSendToZrexpressDialog(window.get(), two, courierStore(), sdkDeliveryCalls());
    ASSERT_TRUE(waitFor([&] { return bulkState() != nullptr; }));
    advance(400);
    auto* list = shown<QListView>(QStringLiteral("bulkOrderList"));
    auto* cards = static_cast<OrderCardDelegate*>(list->itemDelegate());
    const auto pointOf = [&](int row, int part) {
        const QModelIndex index = list->model()->index(row, 0);
        const QRect r = list->visualRect(index);
        for (int y = r.top(); y <= r.bottom(); y += 4)
            for (int x = r.left(); x <= r.right(); x += 4)
                if (cards->partAt(r, index, QPoint(x, y), list->layoutDirection()) == part)
                    return QPoint(x, y);
        return QPoint();
    };
    // Opens the row's form from `point`, picks a commune and saves it, or
    // leaves with Escape.
    const auto editAt = [&](QPoint point, const QString& commune, bool keep) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
        ASSERT_TRUE(waitFor([&] {
            auto* city = shown<QComboBox>(QStringLiteral("cityCode"));
            return shown(QStringLiteral("zrCitiesLoading")) == nullptr && city && city->currentIndex() >= 0;
        }));
        advance(400);
        auto* city = shown<QComboBox>(QStringLiteral("cityCode"));
        city->setCurrentIndex(city->findData(commune));
        settle();
        if (keep)
            click(shown<QPushButton>(QStringLiteral("formDialogSubmit")));
        else
            QTest::keyClick(Route::of(shown(QStringLiteral("zrexpressEditForm"))), Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("zrexpressEditForm")) == nullptr || (advance(100), false); }));
    };
    const auto* state = static_cast<const ZrexpressBulkSendState*>(bulkState());
    editAt(pointOf(0, 1), QStringLiteral("Alger Centre"), true);
    editAt(pointOf(0, 1), QStringLiteral("Baba Hesen"), true);
    editAt(pointOf(0, 1), QStringLiteral("Alger Centre"), false);
    EXPECT_EQ(state->request(0).deliveryAddress.city, "Baba Hesen");
    EXPECT_EQ(state->request(1).cityCode, "3");

    CourierScript mixed;
    mixed.create = false;
    mixed.body = ordered_json{{"data", {{"created", {{{"externalId", "g1"}, {"parcelId", "PG"}, {"trackingNumber", "ZRG"}}}},
                                        {"failed", {{{"externalId", "g2"}, {"message", "customer.phone is invalid"}}}},
                                        {"skipped", ordered_json::array()}}}};
    courierBook().script("zrexpress", "sendMany", mixed);
    click(shown<QPushButton>(QStringLiteral("bulkSend")));
    ASSERT_TRUE(waitFor([&] { return (!bulkState()->isProcessing() && bulkState()->failedCount() == 1) || (advance(100), false); }));
    const auto batches = postedBodies("zrexpress", "sendMany");
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0]["parcels"].size(), 2u);
    EXPECT_EQ(batches[0]["parcels"][0]["cityCode"], "6");
    EXPECT_EQ(batches[0]["parcels"][1]["cityCode"], "3");
    advance(400);

    const QPoint retry = pointOf(1, 2);
    ASSERT_FALSE(retry.isNull());
    editAt(retry, QStringLiteral("Alger Centre"), true);
    ASSERT_TRUE(waitFor([&] { return bulkState()->successCount() == 2 || (advance(100), false); }));
    EXPECT_EQ(bulkState()->failedCount(), 0);
    const auto singles = postedBodies("zrexpress", "send");
    ASSERT_EQ(singles.size(), 1u);
    EXPECT_EQ(singles[0].dump().find("g1"), std::string::npos) << singles[0].dump();
    EXPECT_EQ(courierBook().parcelsFor("zrexpress", "g2"), 1);
    Route::of(shown(QStringLiteral("zrexpressBulkSendDialog")))->dismiss();
    advance(400);
}

TEST_F(CourierDialogsTest, ZrBulkRefusesEmptySelectionsAndInactiveStores)
{
    auto none = showBulkSendToZrexpressDialog(window.get(), {}, courierStore(), sdkDeliveryCalls());
    EXPECT_TRUE(waitFor([&] { return shownTexts().contains(QStringLiteral("No orders selected")); }));
    advance(5000);
    auto inactive = showBulkSendToZrexpressDialog(window.get(), {seedOrder("i1")}, courierStore(false), sdkDeliveryCalls());
    EXPECT_TRUE(waitFor([&] { return shownTexts().contains(QStringLiteral("ZR Express is not connected to the store")); }));
    EXPECT_EQ(shown(QStringLiteral("zrexpressBulkSendDialog")), nullptr);
}

TEST_F(CourierDialogsTest, ZrEditOpensOnTheCommuneNumberAndWritesTheNumberBack)
{
    auto& server = StoresTestEnv::server();
    const Order order = seedOrder("e1");
    const ParcelSendRequest request = buildDefaultZrexpressRequest(order);  // state 16, commune number 3
    for (const auto& [language, code] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}}) {
        openScreen(1100, 800, language);
        const auto& b = storesTexts(window.get()).zrexpress().bulkSend();
        auto editing = showEditZrexpressOrder(window.get(), b.save(), request,
                                              LaravelValidationError("Data error", {{"customer.name", {"Too short"}}}),
                                              order, courierStore(), b.editOrder() + QStringLiteral(" e1"), sdkDeliveryCalls());
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("zrCitiesLoading")) == nullptr && shown<QComboBox>(QStringLiteral("cityCode")); }));
        advance(400);
        EXPECT_EQ(shown<QLabel>(QStringLiteral("descriptionHint"))->text(),
                  language == Language::fr ? QStringLiteral("2 à 250 caractères") : QStringLiteral("2-250 حرف"));
        shot(QStringLiteral("zrexpress_edit_") + QString::fromLatin1(code));
        Route::of(shown(QStringLiteral("zrexpressEditForm")))->dismiss();
        advance(400);
    }
    openScreen(1100, 800, Language::en);
    server.clearLog();
    auto editing = showEditZrexpressOrder(window.get(), QStringLiteral("Save"), request, std::nullopt, order,
                                          courierStore(), QStringLiteral("Edit Order e1"), sdkDeliveryCalls());
    ASSERT_TRUE(waitFor([&] {
        auto* city = shown<QComboBox>(QStringLiteral("cityCode"));
        return city && city->currentIndex() >= 0;
    }));
    const auto asked = server.requests("GET", "/cities");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front().queryValues("stateCode"), std::vector<std::string>{"16"});
    EXPECT_EQ(asked.front().queryValues("countryCode"), std::vector<std::string>{"DZ"});
    auto* city = shown<QComboBox>(QStringLiteral("cityCode"));
    EXPECT_EQ(city->currentData().toString(), QStringLiteral("Alger Centre"));  // index 2
    advance(400);
    shot(QStringLiteral("zrexpress_edit_en"));
    city->setCurrentIndex(city->findData(QStringLiteral("Baba Hesen")));  // index 5
    settle();
    click(shown<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] { return editing.isReady(); }));
    const std::optional<ParcelSendRequest> edited = selvo::testing::runTask(std::move(editing));
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->cityCode, "6");
    EXPECT_EQ(edited->deliveryAddress.city, "Baba Hesen");
    EXPECT_EQ(edited->stateCode, "16");
}

// Another wilaya chosen: the commune of the first is dropped, none of the new
// list is chosen for the merchant, and Save waits for one.
TEST_F(CourierDialogsTest, ZrEditAnotherWilayaAsksForItsCommune)
{
    const Order order = seedOrder("e2");
    const ParcelSendRequest request = buildDefaultZrexpressRequest(order);  // state 16, commune number 3
    auto editing = showEditZrexpressOrder(window.get(), QStringLiteral("Save"), request, std::nullopt, order,
                                          courierStore(), QStringLiteral("Edit Order e2"), sdkDeliveryCalls());
    const auto loaded = [&] {
        auto* city = shown<QComboBox>(QStringLiteral("cityCode"));
        return shown(QStringLiteral("zrCitiesLoading")) == nullptr && city && city->count() > 0;
    };
    ASSERT_TRUE(waitFor(loaded));
    advance(400);
    auto* state = shown<QComboBox>(QStringLiteral("stateCode"));
    ASSERT_NE(state, nullptr);
    const int oran = state->findData(31);
    ASSERT_GE(oran, 0);
    state->setCurrentIndex(oran);
    settle();
    ASSERT_TRUE(waitFor(loaded));
    advance(400);
    auto* city = shown<QComboBox>(QStringLiteral("cityCode"));
    EXPECT_LT(city->currentIndex(), 0) << city->currentText().toStdString();
    click(shown<QPushButton>(QStringLiteral("formDialogSubmit")));
    advance(400);
    EXPECT_FALSE(editing.isReady());

    city->setCurrentIndex(1);
    settle();
    const std::string chosen = city->currentData().toString().toStdString();
    click(shown<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] { return editing.isReady(); }));
    const std::optional<ParcelSendRequest> edited = selvo::testing::runTask(std::move(editing));
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->stateCode, "31");
    EXPECT_EQ(edited->deliveryAddress.city, chosen);
    EXPECT_NE(edited->cityCode, request.cityCode);
}

TEST_F(CourierDialogsTest, ZrSingleSendPostsTheCommuneNumber)
{
    const Order order = seedOrder("s1o", {{"customerNote", "Appeler"}});
    auto opening = showSendToZrexpressDialog(window.get(), order, courierStore(), sdkDeliveryCalls());
    ASSERT_TRUE(waitFor([&] {
        auto* city = shown<QComboBox>(QStringLiteral("parcelCity"));
        return city && city->currentIndex() >= 0;
    }));
    click(shown<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] { return !postedBodies("zrexpress", "send").empty(); }));
    const ordered_json body = postedBodies("zrexpress", "send").front();
    EXPECT_EQ(body["cityCode"], "3");
    EXPECT_EQ(body["stateCode"], "16");
    EXPECT_EQ(body["deliveryAddress"]["city"], "Alger Centre");
    EXPECT_TRUE(waitFor([&] {
        advance(100);
        return shownTexts().contains(QStringLiteral("Order sent to ZR Express successfully"));
    }));
}

// Send dialogs opened before a teammate changed their orders: a dialog whose
// order got a new address sends nothing and says so in the merchant's language;
// a batch leaves out the order a teammate edited (told on its row) and the one a
// teammate handed to another courier, and sends the rest.
TEST_F(CourierDialogsTest, SendDialogsOpenedBeforeATeammateChangedTheirOrdersSendOnlyWhatIsStillAsShown)
{
    const auto teammateWrites = [](const std::string& id, const std::function<void(ordered_json&)>& change) {
        ordered_json order = StoresTestEnv::server().item("orders", id);
        change(order);
        StoresTestEnv::server().put("orders", order);
    };
    openScreen(1100, 800, Language::ar);
    const QString changed = selvo::testing::textsIn(Language::ar).ordersView().deliveryServices().orderChangedMeanwhile(QStringLiteral("c1"));
    const Order order = seedOrder("c1");
    auto opening = showSendToZrexpressDialog(window.get(), order, courierStore(), sdkDeliveryCalls());
    ASSERT_TRUE(waitFor([&] {
        auto* city = shown<QComboBox>(QStringLiteral("parcelCity"));
        return city && city->currentIndex() >= 0;
    }));
    teammateWrites("c1", [](ordered_json& o) { o["shippingAddress"] = "3 place des Martyrs"; });
    QStringList bars;  // every snack bar shown from here
    const QMetaObject::Connection following =
        QObject::connect(scope->snackBars(), &SnackBarQueue::currentChanged, window.get(), [&] {
            if (AnimatedSnackBar* bar = scope->snackBars()->current())
                for (QLabel* label : bar->findChildren<QLabel*>())
                    bars << label->text();
        });
    click(shown<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] {
        advance(100);
        return bars.contains(changed);
    })) << bars.join(QStringLiteral(" | ")).toStdString();
    QObject::disconnect(following);
    EXPECT_TRUE(postedBodies("zrexpress", "send").empty());
    EXPECT_EQ(courierBook().parcelsFor("zrexpress", "c1"), 0);
    topRoute()->dismiss();
    advance(400);

    openScreen(1100, 800, Language::en);
    std::vector<Order> three = {seedOrder("c2"), seedOrder("c3"), seedOrder("c4")};
    auto bulk = showBulkSendToZrexpressDialog(window.get(), three, courierStore(), sdkDeliveryCalls());
    ASSERT_TRUE(waitFor([&] { return bulkState() != nullptr; }));
    advance(400);
    teammateWrites("c3", [](ordered_json& o) { o["total"] = 5100; });
    teammateWrites("c4", [](ordered_json& o) {
        o["metadata"]["delivery"] = {{"status", "pending"}, {"service", "yalidine"}, {"payload", {{"tracking", "Y4"}}}};
    });
    click(shown<QPushButton>(QStringLiteral("bulkSend")));
    const std::string changedRow =
        selvo::testing::textsIn(Language::en).ordersView().deliveryServices().orderChangedMeanwhile(QStringLiteral("c3")).toStdString();
    ASSERT_TRUE(waitFor([&] {
        advance(100);
        return bulkState()->statusMessage(1) == changedRow;
    })) << bulkState()->statusMessage(1);
    const ordered_json posted = postedBodies("zrexpress", "sendMany").front();
    ASSERT_EQ(posted["parcels"].size(), 1u);  // c2 alone
    EXPECT_EQ(courierBook().parcelsFor("zrexpress", "c2"), 1);
    EXPECT_EQ(courierBook().parcelsFor("zrexpress", "c3"), 0);
    EXPECT_EQ(courierBook().parcelsFor("zrexpress", "c4"), 0);
    EXPECT_EQ(StoresTestEnv::server().item("orders", "c4")["metadata"]["delivery"]["service"], "yalidine");

    // Sent again from the dialog's copy it would be refused again: the changed row
    // offers no Retry nor edit, and no "Retry failed" is offered for it.
    ASSERT_TRUE(waitFor([&] {
        advance(100);
        return !bulkState()->isSending();
    }));
    EXPECT_EQ(bulkState()->failedCount(), 1);
    EXPECT_FALSE(bulkState()->canEdit(1));
    EXPECT_FALSE(bulkState()->hasRetryableOrders());
    auto* retryFailed = window->findChild<QPushButton*>(QStringLiteral("bulkRetryFailed"));
    ASSERT_NE(retryFailed, nullptr);
    EXPECT_FALSE(retryFailed->isVisible());
    EXPECT_EQ(bulkState()->statusMessage(1), changedRow);
}

// A send panel closed by Escape while its send is on its way: the answer
// still tells how it ended, a refusal once (the ZR Express form is MDM
// Express's too).
TEST_F(CourierDialogsTest, SendPanelsClosedWhileTheirSendIsOnItsWayStillTellHowItEnded)
{
    struct Case {
        const char* courier;
        std::function<QCoro::Task<>(const Order&)> open;
        const char* field;  // filled once the panel is ready
        bool refused;
        QString shown;
    };
    const auto zrexpress = [&](const Order& order) {
        return showSendToZrexpressDialog(window.get(), order, courierStore(), sdkDeliveryCalls());
    };
    const auto maystro = [&](const Order& order) {
        return showSendToMaystroDialog(window.get(), order, courierStore(), sdkDeliveryCalls());
    };
    const Case cases[] = {
        {"zrexpress", zrexpress, "parcelCity", false, QStringLiteral("Order sent to ZR Express successfully")},
        {"maystroDelivery", maystro, "maystroCommune", false, QStringLiteral("Order sent to Maystro successfully")},
        {"zrexpress", zrexpress, "parcelCity", true, QStringLiteral("The phone is invalid.")},
        {"maystroDelivery", maystro, "maystroCommune", true, QStringLiteral("The phone is invalid.")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.courier) + (c.refused ? " refused" : " sent"));
        const Order order = seedOrder("esc" + std::to_string(++n), {{"customerNote", "Appeler"}, {"shippingCity", "6"}});
        if (c.refused) {
            CourierScript refused;
            refused.status = 422;
            refused.body = ordered_json{{"message", "The given data was invalid."},
                                        {"errors", {{"customer.phone", {"The phone is invalid."}}}}};
            courierBook().script(c.courier, "send", refused);
        }
        QStringList bars;  // every snack bar shown from here
        const QMetaObject::Connection following =
            QObject::connect(scope->snackBars(), &SnackBarQueue::currentChanged, window.get(), [&] {
                if (AnimatedSnackBar* bar = scope->snackBars()->current())
                    for (QLabel* label : bar->findChildren<QLabel*>())
                        if (label->text().contains(c.shown))
                            bars << label->text();
            });
        selvo::testing::AnswerGate gate;
        StoresTestEnv::server().route("POST", "/stores/s1/integrations/" + std::string(c.courier) + "/send",
                                      gate.holdThenPass());
        auto opening = c.open(order);
        ASSERT_TRUE(waitFor([&] {
            auto* box = shown<QComboBox>(QString::fromLatin1(c.field));
            return box && box->currentIndex() >= 0;
        }));
        click(shown<QPushButton>(QStringLiteral("formDialogSubmit")));
        ASSERT_TRUE(waitFor([&] { return !postedBodies(c.courier, "send").empty(); }));
        EXPECT_TRUE(escapeWhileOnItsWay(
            [&] { return !shown(QStringLiteral("formDialogSubmit")); }, [&] { gate.open(); },
            [&] { return shownTexts().contains(c.shown); }))
            << shownTexts().toStdString();
        advance(12000);
        advance(12000);
        QObject::disconnect(following);
        EXPECT_EQ(bars.size(), 1) << bars.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(CourierDialogsTest, MaystroPanelLoadsCommunesOncePerWilayaAndShowsRefusalsUnderTheFields)
{
    auto& server = StoresTestEnv::server();
    const Order order = seedOrder("my1", {{"customerNote", ""}, {"shippingCity", "6"}});
    for (const auto& [language, code] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}}) {
        openScreen(1100, 800, language);
        auto opening = showSendToMaystroDialog(window.get(), order, courierStore(), sdkDeliveryCalls());
        ASSERT_TRUE(waitFor([&] { return shown<QComboBox>(QStringLiteral("maystroCommune")) != nullptr; }));
        advance(400);
        shot(QStringLiteral("maystro_send_") + QString::fromLatin1(code));
        Route::of(shown(QStringLiteral("maystroSendForm")))->dismiss();
        advance(400);
    }
    openScreen(1100, 800, Language::en);
    server.clearLog();
    auto opening = showSendToMaystroDialog(window.get(), order, courierStore(), sdkDeliveryCalls());
    ASSERT_TRUE(waitFor([&] {
        auto* commune = shown<QComboBox>(QStringLiteral("maystroCommune"));
        return commune && commune->currentIndex() >= 0;
    }));
    advance(400);
    shot(QStringLiteral("maystro_send_en"));
    EXPECT_EQ(shown<QPlainTextEdit>(QStringLiteral("description"))->toPlainText(), QStringLiteral("—"));
    EXPECT_EQ(shown<QComboBox>(QStringLiteral("maystroCommune"))->currentData().toString(), QStringLiteral("Baba Hesen"));  // 6 → index 5
    EXPECT_EQ(server.requests("GET", "/cities").size(), 1u);
    auto* wilaya = shown<QComboBox>(QStringLiteral("maystroWilaya"));
    wilaya->setCurrentIndex(wilaya->findData(16));  // the same wilaya: nothing loads
    settle();
    EXPECT_EQ(server.requests("GET", "/cities").size(), 1u);
    wilaya->setCurrentIndex(wilaya->findData(31));
    ASSERT_TRUE(waitFor([&] { return server.requests("GET", "/cities").size() == 2; }));
    EXPECT_EQ(server.requests("GET", "/cities").back().queryValues("stateCode"), std::vector<std::string>{"31"});
    ASSERT_TRUE(waitFor([&] { return shown<QComboBox>(QStringLiteral("maystroCommune")) != nullptr; }));
    settle();
    EXPECT_EQ(shown<QComboBox>(QStringLiteral("maystroCommune"))->currentIndex(), -1);

    CourierScript refused;
    refused.status = 422;
    refused.body = ordered_json{{"message", "The given data was invalid."}, {"errors", {{"customer.phone", {"The phone is invalid."}}}}};
    courierBook().script("maystroDelivery", "send", refused);
    click(shown<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] { return shownTexts().count(QStringLiteral("The phone is invalid.")) >= 2; }));
    EXPECT_TRUE(courierBook().parcels("maystroDelivery").empty());
    EXPECT_NE(shown(QStringLiteral("maystroSendForm")), nullptr);
    advance(400);
    shot(QStringLiteral("maystro_send_refused_en"));
}

// Another wilaya: once its communes are in, none is chosen for the merchant and
// the first wilaya's commune number is not sent with it.
TEST_F(CourierDialogsTest, MaystroAnotherWilayaDropsTheFirstCommune)
{
    auto& server = StoresTestEnv::server();
    const Order order = seedOrder("my2", {{"shippingCity", "6"}});
    auto opening = showSendToMaystroDialog(window.get(), order, courierStore(), sdkDeliveryCalls());
    ASSERT_TRUE(waitFor([&] {
        auto* commune = shown<QComboBox>(QStringLiteral("maystroCommune"));
        return commune && commune->currentIndex() >= 0;
    }));
    advance(400);
    auto* wilaya = shown<QComboBox>(QStringLiteral("maystroWilaya"));
    wilaya->setCurrentIndex(wilaya->findData(31));
    ASSERT_TRUE(waitFor([&] { return server.requests("GET", "/cities").size() == 2; }));
    ASSERT_TRUE(waitFor([&] {
        auto* commune = shown<QComboBox>(QStringLiteral("maystroCommune"));
        return commune && commune->count() > 0 && commune->isEnabled();
    }));
    advance(400);
    EXPECT_EQ(shown<QComboBox>(QStringLiteral("maystroCommune"))->currentIndex(), -1)
        << shown<QComboBox>(QStringLiteral("maystroCommune"))->currentText().toStdString();
    click(shown<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] { return !postedBodies("maystroDelivery", "send").empty() || (advance(100), false); }));
    const ordered_json sent = postedBodies("maystroDelivery", "send").front();
    const std::string body = (sent.is_array() ? sent[0] : sent).dump();
    EXPECT_NE(body.find("\"stateCode\":\"31\""), std::string::npos) << body;
    EXPECT_EQ(body.find("Baba Hesen"), std::string::npos) << body;
    EXPECT_EQ(body.find("\"cityCode\":\"6\""), std::string::npos) << body;
}

// An order without a commune goes with its wilaya alone: no commune, and no
// empty commune code, reaches the courier.
TEST_F(CourierDialogsTest, MaystroOrderWithoutCommuneSendsNoEmptyCommune)
{
    const Order order = seedOrder("my3", {{"shippingCity", ""}});
    auto opening = showSendToMaystroDialog(window.get(), order, courierStore(), sdkDeliveryCalls());
    ASSERT_TRUE(waitFor([&] {
        auto* commune = shown<QComboBox>(QStringLiteral("maystroCommune"));
        return commune && commune->count() > 0 && commune->isEnabled();
    }));
    advance(400);
    EXPECT_EQ(shown<QComboBox>(QStringLiteral("maystroCommune"))->currentIndex(), -1);
    click(shown<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] { return !postedBodies("maystroDelivery", "send").empty() || (advance(100), false); }));
    const ordered_json sent = postedBodies("maystroDelivery", "send").front();
    const ordered_json& parcel = sent.is_array() ? sent[0] : sent;
    EXPECT_EQ(parcel.value("stateCode", ""), "16") << parcel.dump();
    EXPECT_FALSE(parcel.contains("cityCode")) << parcel.dump();
    EXPECT_FALSE(parcel["deliveryAddress"].contains("city")) << parcel.dump();
    EXPECT_EQ(courierBook().parcels("maystroDelivery").size(), 1u);
}

TEST_F(CourierDialogsTest, MaystroBulkSendsOnceAndMatchesRowByRow)
{
    const std::vector<Order> orders = {seedOrder("b1"), seedOrder("b2"),
                                       seedOrder("b3", {{"metadata", courierDelivery("maystroDelivery", {{"orderId", "MY1"}})}})};
    for (const auto& [language, code] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}}) {
        openScreen(1100, 800, language);
        auto shownDialog = showBulkSendToMaystroDialog(window.get(), orders, courierStore(), sdkDeliveryCalls());
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("maystroBulkSendDialog")) != nullptr; }));
        advance(400);
        EXPECT_EQ(shown<QLabel>(QStringLiteral("maystroBulkSummary"))->text(),
                  language == Language::fr ? QStringLiteral("0 envoyées, 0 échouées, 1 ignorées")
                                           : QStringLiteral("تم إرسال 0، فشل 0، تم تخطي 1"));
        shot(QStringLiteral("maystro_bulk_") + QString::fromLatin1(code));
        Route::of(shown(QStringLiteral("maystroBulkSendDialog")))->dismiss();
        advance(400);
    }
    openScreen(1100, 800, Language::en);
    auto running = showBulkSendToMaystroDialog(window.get(), orders, courierStore(), sdkDeliveryCalls());
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("maystroBulkSendDialog")) != nullptr; }));
    advance(400);
    EXPECT_EQ(shown<QLabel>(QStringLiteral("maystroBulkSummary"))->text(), QStringLiteral("0 sent, 0 failed, 1 skipped"));
    CourierScript answer;
    answer.body = ordered_json{{"data", {{"created", {{{"externalId", "b1"}, {"orderId", "MY2"}, {"trackingNumber", "T1"}}}},
                                         {"failed", {{{"externalId", "b2"}, {"message", "Commune inconnue"}}}},
                                         {"skipped", ordered_json::array()}}}};
    courierBook().script("maystroDelivery", "sendMany", answer);
    click(shown<QPushButton>(QStringLiteral("maystroBulkSend")));
    ASSERT_TRUE(waitFor([&] {
        return shown<QLabel>(QStringLiteral("maystroBulkSummary"))->text() == QStringLiteral("1 sent, 1 failed, 1 skipped");
    }));
    advance(400);
    shot(QStringLiteral("maystro_bulk_sent_en"));
    const auto bodies = postedBodies("maystroDelivery", "sendMany");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["parcels"].size(), 2u);
    auto* rows = shown<QListWidget>(QStringLiteral("maystroBulkRows"));
    EXPECT_TRUE(rows->item(0)->text().endsWith(QStringLiteral("Sent (T1)")));
    EXPECT_TRUE(rows->item(1)->text().endsWith(QStringLiteral("Commune inconnue")));
    EXPECT_EQ(shown(QStringLiteral("maystroBulkSend")), nullptr);  // one send per dialog
    Route::of(shown(QStringLiteral("maystroBulkSendDialog")))->dismiss();
    advance(400);

    // Answered after the time-out: unknown, and a second dialog sends nothing again.
    const std::vector<Order> late = {seedOrder("t1"), seedOrder("t2")};
    CourierScript slow;
    slow.delay = std::chrono::milliseconds(1500);
    courierBook().script("maystroDelivery", "sendMany", slow);
    auto first = showBulkSendToMaystroDialog(window.get(), late, courierStore(), sdkDeliveryCalls());
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("maystroBulkSend")) != nullptr; }));
    click(shown<QPushButton>(QStringLiteral("maystroBulkSend")));
    ASSERT_TRUE(waitFor([&] { return shown<QListWidget>(QStringLiteral("maystroBulkRows"))->item(0)->text().contains(QStringLiteral("unknown")); }, 4000));
    Route::of(shown(QStringLiteral("maystroBulkSendDialog")))->dismiss();
    advance(400);
    auto second = showBulkSendToMaystroDialog(window.get(), late, courierStore(), sdkDeliveryCalls());
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("maystroBulkSendDialog")) != nullptr; }));
    settle();
    EXPECT_EQ(shown(QStringLiteral("maystroBulkSend")), nullptr);
    EXPECT_TRUE(selvo::testing::waitUntil([] { return courierBook().parcels("maystroDelivery").size() == 4; }, 4000));  // b1, b2 and the late two
    for (const auto& o : late)
        EXPECT_EQ(courierBook().parcelsFor("maystroDelivery", o.id), 1);
}

TEST_F(CourierDialogsTest, MdmBatchConfirmsSkipsSentOrdersAndRecordsTheCreated)
{
    auto& server = StoresTestEnv::server();
    auto inactive = showBulkSendToMdmExpressDialog(window.get(), {}, {seedOrder("m0")}, courierStore(false), sdkDeliveryCalls());
    EXPECT_TRUE(waitFor([&] { return shownTexts().contains(QStringLiteral("MDM Express service is not enabled")); }));
    advance(5000);

    const std::vector<Order> orders = {seedOrder("m1"), seedOrder("m2"),
                                       seedOrder("m3", {{"metadata", courierDelivery("mdmExpress", {{"trackingId", "MDM7"}})}})};
    for (const auto& [language, code] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}}) {
        openScreen(1100, 800, language);
        auto asking = showBulkSendToMdmExpressDialog(window.get(), {}, orders, courierStore(), sdkDeliveryCalls());
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("mdmConfirmSend")) != nullptr; }));
        advance(400);
        shot(QStringLiteral("mdm_express_confirm_") + QString::fromLatin1(code));
        click(shown<QPushButton>(QStringLiteral("mdmConfirmCancel")));
        advance(400);
    }
    EXPECT_TRUE(postedBodies("mdmExpress", "sendMany").empty());
    EXPECT_TRUE(shown<QLabel>(QStringLiteral("mdmConfirmText")) == nullptr);

    int reloads = 0;
    auto sending = showBulkSendToMdmExpressDialog(window.get(), [&] { ++reloads; }, orders, courierStore(), sdkDeliveryCalls());
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("mdmConfirmSend")) != nullptr; }));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("mdmConfirmText"))->text(), QStringLiteral("Send 3 order(s) in one batch to MDM Express?"));
    click(shown<QPushButton>(QStringLiteral("mdmConfirmSend")));
    ASSERT_TRUE(waitFor([&] {
        advance(100);
        return shownTexts().contains(QStringLiteral("2 order(s) sent to MDM Express"));
    }));
    EXPECT_EQ(reloads, 1);
    const auto bodies = postedBodies("mdmExpress", "sendMany");
    ASSERT_EQ(bodies.size(), 1u);
    advance(400);
    EXPECT_EQ(shown(QStringLiteral("mdmLoading")), nullptr);
    for (const char* id : {"m1", "m2"}) {
        const auto stored = server.find("orders", id);
        ASSERT_TRUE(stored);
        EXPECT_EQ((*stored)["metadata"]["delivery"]["service"], "mdmExpress") << id;
    }
    advance(5000);

    // Now all are sent: no POST.
    std::vector<Order> sent;
    for (const char* id : {"m1", "m2", "m3"})
        sent.push_back(parseModel<Order>(server.find("orders", id)->dump()));
    auto again = showBulkSendToMdmExpressDialog(window.get(), [&] { ++reloads; }, sent, courierStore(), sdkDeliveryCalls());
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("mdmConfirmSend")) != nullptr; }));
    click(shown<QPushButton>(QStringLiteral("mdmConfirmSend")));
    ASSERT_TRUE(waitFor([&] {
        advance(100);
        return shownTexts().contains(QStringLiteral("All selected orders are already sent to MDM Express"));
    }));
    EXPECT_EQ(postedBodies("mdmExpress", "sendMany").size(), 1u);
    EXPECT_EQ(reloads, 1);
}

TEST_F(CourierDialogsTest, MdmSingleSendNeedsTheCommunesMdmId)
{
    // Commune 5 of wilaya 16 (index 4) has no MDM id: nothing is sent.
    auto opening = showSendToMdmExpressDialog(window.get(), seedOrder("ms1", {{"customerNote", "Appeler"}, {"shippingCity", "5"}}),
                                              courierStore(), sdkDeliveryCalls());
    ASSERT_TRUE(waitFor([&] {
        auto* city = shown<QComboBox>(QStringLiteral("parcelCity"));
        return city && city->currentIndex() >= 0;
    }));
    click(shown<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] { return shownTexts().contains(QStringLiteral("Choose a commune that has an MDM city id")); }));
    EXPECT_TRUE(postedBodies("mdmExpress", "send").empty());
    EXPECT_NE(shown(QStringLiteral("parcelSendForm")), nullptr);
    Route::of(shown(QStringLiteral("parcelSendForm")))->dismiss();
    advance(5000);

    // Commune 3 (index 2, Alger Centre) carries cid 02 and sid 16.
    auto second = showSendToMdmExpressDialog(window.get(), seedOrder("ms2", {{"customerNote", "Appeler"}}), courierStore(), sdkDeliveryCalls());
    ASSERT_TRUE(waitFor([&] {
        auto* city = shown<QComboBox>(QStringLiteral("parcelCity"));
        return city && city->currentIndex() >= 0;
    }));
    click(shown<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([&] { return !postedBodies("mdmExpress", "send").empty(); }));
    EXPECT_NE(postedBodies("mdmExpress", "send").front().dump().find(R"("cityTerritoryId":"1602")"), std::string::npos);
    EXPECT_TRUE(waitFor([&] {
        advance(100);
        return shownTexts().contains(QStringLiteral("Sent to MDM Express"));
    }));
    EXPECT_EQ(courierBook().parcelsFor("mdmExpress", "ms2"), 1);
}

}  // namespace
}  // namespace selvo::ui::testing
