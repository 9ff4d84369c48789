// The Zimou Express panel and bulk dialog against the stand-in server.
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/tests/couriers_dialog_fixture.h"

#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_bulk_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_form.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_send.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_form_parts.h"

#include "selvo/delivery/handover_guard.h"
#include "testing/courier_book.h"
#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::courierBook;
using selvo::testing::CourierScript;
using selvo::testing::runTask;
using selvo::testing::sharedServer;

class ZimouDialogsTest : public CouriersDialogFixture {
public:
    ZimouSendForm* openPanel(const Order& order)
    {
        runTask(showSendToZimouExpressDialog(window.get(), order, CouriersTestEnv::connectedStore()));
        auto* form = static_cast<ZimouSendForm*>(find<QWidget>(QStringLiteral("zimouSendForm")));
        if (form) {
            advance(400);
            pumpUntil([form] { return !form->communesLoading(); });
            settle();
        }
        return form;
    }
    void type(const QString& name, const QString& text)
    {
        auto* edit = find<QLineEdit>(name);
        ASSERT_NE(edit, nullptr) << name.toStdString();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static std::size_t states() { return CouriersTestEnv::count("GET", "/stores/s1/integrations/zimou/states"); }
};

TEST_F(ZimouDialogsTest, PanelRefusesThenLoadsChecksAndMarksTheOrder)
{
    const Order order = CouriersTestEnv::seedOrder("o3210", {{"shippingState", "16"}, {"customerName", "Amina Ben Ali"}});
    runTask(showSendToZimouExpressDialog(
        window.get(), order, CouriersTestEnv::storeWith({{"zimou", {{"id", "z"}, {"apiKey", "k"}, {"active", false}}}})));
    const Order marked = CouriersTestEnv::seedOrder("o3211", {{"metadata", {{"zimou", {{"status", "sent"}}}}}});
    runTask(showSendToZimouExpressDialog(window.get(), marked, CouriersTestEnv::connectedStore()));
    courierBook().script("zimou", "states", CourierScript{.status = 500, .body = ordered_json{{"message", "down"}}});
    EXPECT_EQ(openPanel(order), nullptr);
    const QStringList refusals = snacks();
    ASSERT_EQ(refusals.size(), 3);
    EXPECT_EQ(refusals[0], QStringLiteral("Zimou Express is not enabled or not configured"));
    EXPECT_EQ(refusals[1], QStringLiteral("This order has already been sent to Zimou Express"));
    EXPECT_EQ(refusals[2], QStringLiteral("Failed to load states: down"));  // the server's words, not its status
    EXPECT_EQ(states(), 1u);

    ZimouSendForm* form = openPanel(order);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->form().firstName, "Amina");
    EXPECT_EQ(form->form().lastName, "Ali");
    form->chooseWilaya(7);
    pumpUntil([form] { return !form->communesLoading(); });
    EXPECT_EQ(sharedServer().requests("GET", "/stores/s1/integrations/zimou/cities").back().target,
              "/api/v1/stores/s1/integrations/zimou/cities?wilayaId=7");
    // Without a commune, and with a decimal quantity, nothing is sent.
    type(QStringLiteral("zimouQuantity"), QStringLiteral("2.5"));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("zimouQuantityMessage"))->text(), QStringLiteral("This field requires a valid integer."));
    EXPECT_EQ(CouriersTestEnv::count("POST", "/stores/s1/integrations/zimou/send"), 0u);
    type(QStringLiteral("zimouQuantity"), QStringLiteral("2"));
    find<YalidinePickerField>(QStringLiteral("zimouCommune"))->choose(QStringLiteral("702"));
    click(find<QToolButton>(QStringLiteral("zimouDimensionsToggle")));
    type(QStringLiteral("zimouWeight"), QStringLiteral("0"));
    settle();
    shot(QStringLiteral("zimou_panel_en"));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(pumpUntil([this] { return find<QWidget>(QStringLiteral("zimouPanel")) == nullptr || (advance(100), false); }));
    const ordered_json body = CouriersTestEnv::bodyOf("POST", "/stores/s1/integrations/zimou/send");
    EXPECT_EQ(body["wilaya"], "Biskra");
    EXPECT_EQ(body["commune"], "Biskra Est");
    EXPECT_TRUE(body["weight"].is_null());
    EXPECT_EQ(body["quantity_items"], 2);
    EXPECT_EQ(body["volumetric"], (ordered_json{{"length", 10}, {"width", 10}, {"height", 10}}));
    const Order after = CouriersTestEnv::serverOrder("o3210");
    EXPECT_EQ(after.metadata["zimou"]["status"]->get<std::string>(), "sent");
    EXPECT_EQ(snacks().last(), QStringLiteral("Order sent to Zimou Express successfully"));
    runTask(showSendToZimouExpressDialog(window.get(), after, CouriersTestEnv::connectedStore()));
    EXPECT_EQ(snacks().last(), QStringLiteral("This order has already been sent to Zimou Express"));
}

// An order a teammate handed to Ecomanager while the panel was open is not sent to
// Zimou: the notice and the panel's card say where it is, in the merchant's words.
TEST_F(ZimouDialogsTest, PanelOfAnOrderHandedToEcomanagerMeanwhileSaysWhereItIs)
{
    const Order order = CouriersTestEnv::seedOrder("o3212", {{"shippingState", "16"}});
    ZimouSendForm* form = openPanel(order);
    ASSERT_NE(form, nullptr);
    find<YalidinePickerField>(QStringLiteral("zimouCommune"))->choose(QStringLiteral("1601"));
    ordered_json teammate = sharedServer().item("orders", "o3212");
    teammate["metadata"]["ecomanager"] = {{"status", "sent"}, {"sentAt", "2026-05-01T10:00:00Z"}};
    sharedServer().put("orders", teammate);
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    const QString held = QStringLiteral("Order o3212 is already sent to Ecomanager");
    ASSERT_TRUE(pumpUntil([&] { return snacks().contains(held) || (advance(100), false); }));
    QStringList card;
    if (auto* shown = find<QWidget>(QStringLiteral("formErrorCard")))
        for (auto* label : shown->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                card << label->text();
    EXPECT_EQ(card, QStringList{held});
    EXPECT_EQ(CouriersTestEnv::count("POST", "/stores/s1/integrations/zimou/send"), 0u);
    EXPECT_NE(find<QWidget>(QStringLiteral("zimouPanel")), nullptr);  // kept open
}

TEST_F(ZimouDialogsTest, PanelKeepsServerFieldErrorsAndAnUnlistedWilayaIsNoChoice)
{
    const Order order = CouriersTestEnv::seedOrder("o3212", {{"shippingState", "70"}});
    ZimouSendForm* form = openPanel(order);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(find<QLabel>(QStringLiteral("zimouWilayaMessage"))->text(), QStringLiteral("This field cannot be empty."));
    form->chooseWilaya(16);
    pumpUntil([form] { return !form->communesLoading(); });
    find<YalidinePickerField>(QStringLiteral("zimouCommune"))->choose(QStringLiteral("1601"));
    courierBook().script("zimou", "send",
                         CourierScript{.status = 422, .body = ordered_json{{"message", "Invalid data"},
                                                                           {"errors", {{"client_phone", {"Bad phone"}}}}}});
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(pumpUntil([this] { return find<QLabel>(QStringLiteral("zimouPhoneMessage"))->text() == QStringLiteral("Bad phone"); }));
    EXPECT_NE(find<QWidget>(QStringLiteral("zimouPanel")), nullptr);
    EXPECT_TRUE(find<QWidget>(QStringLiteral("zimouErrorCard"))->isVisible());
    EXPECT_TRUE(snacks().contains(QStringLiteral("Invalid data\nBad phone")));
    EXPECT_TRUE(CouriersTestEnv::serverOrder("o3212").metadata["zimou"].isNull());
}

// An order of Algiers whose city is the third of the wilaya's list opens with the
// courier's commune of that name chosen, so Save sends it as it stands.
TEST_F(ZimouDialogsTest, PanelOpensWithTheOrdersOwnCommuneAndSends)
{
    const Order order = CouriersTestEnv::seedOrder("o3215", {{"shippingState", "16"}, {"shippingCity", "3"}});
    ZimouSendForm* form = openPanel(order);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->form().communeId, 1601);
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(pumpUntil([this] { return find<QWidget>(QStringLiteral("zimouPanel")) == nullptr || (advance(100), false); }));
    const ordered_json body = CouriersTestEnv::bodyOf("POST", "/stores/s1/integrations/zimou/send");
    EXPECT_EQ(body["wilaya"], "Alger");
    EXPECT_EQ(body["commune"], "Alger Centre");
    EXPECT_EQ(snacks().last(), QStringLiteral("Order sent to Zimou Express successfully"));
}

// The wilaya and commune pickers are Tab stops in the form's order; Space opens
// the list, the arrows and Enter choose from it.
TEST_F(ZimouDialogsTest, WilayaAndCommuneAreChosenWithTheKeys)
{
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(language == Language::ar ? "ar" : "en");
        openIn(language);
        const Order order = CouriersTestEnv::seedOrder(language == Language::ar ? "o3214" : "o3213", {{"shippingState", "16"}});
        ZimouSendForm* form = openPanel(order);
        ASSERT_NE(form, nullptr);
        auto* wilaya = find<QWidget>(QStringLiteral("zimouWilayaBox"));
        auto* commune = find<QWidget>(QStringLiteral("zimouCommuneBox"));
        ASSERT_NE(wilaya, nullptr);
        ASSERT_NE(commune, nullptr);
        window->activateWindow();
        find<QLineEdit>(QStringLiteral("zimouQuantity"))->setFocus(Qt::TabFocusReason);
        QStringList walked;
        for (int i = 0; i < 40 && !commune->hasFocus(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget())
                walked << QApplication::focusWidget()->objectName();
        }
        ASSERT_TRUE(commune->hasFocus()) << walked.join(QLatin1Char(' ')).toStdString();
        while (!wilaya->hasFocus() && walked.size() < 80) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            walked << QApplication::focusWidget()->objectName();
        }
        ASSERT_TRUE(wilaya->hasFocus()) << walked.join(QLatin1Char(' ')).toStdString();

        QTest::keyClick(wilaya, Qt::Key_Space);
        ASSERT_TRUE(pumpUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_EQ(menu->objectName(), QStringLiteral("zimouWilayaMenu"));
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        ASSERT_TRUE(pumpUntil([form] { return form->form().wilayaId != 16 && !form->communesLoading(); }));
        EXPECT_EQ(sharedServer().requests("GET", "/stores/s1/integrations/zimou/cities").back().target,
                  "/api/v1/stores/s1/integrations/zimou/cities?wilayaId=" + std::to_string(form->form().wilayaId));
        EXPECT_TRUE(pumpUntil([wilaya] { return wilaya->window()->focusWidget() == wilaya; }));  // back from the list
    }
}

TEST_F(ZimouDialogsTest, BulkSendsPendingRowsAndMarksOnlyCreatedOrders)
{
    std::vector<Order> orders{CouriersTestEnv::seedOrder("o3220", {{"shippingState", "16"}}),
                              CouriersTestEnv::seedOrder("o3221", {{"shippingState", "31"}}),
                              CouriersTestEnv::seedOrder("o3222", {{"metadata", {{"zimou", {{"status", "sent"}}}}}})};
    auto task = showBulkSendToZimouExpressDialog(window.get(), orders, CouriersTestEnv::connectedStore());
    ASSERT_TRUE(pumpUntil([this] { return find<QWidget>(QStringLiteral("zimouBulkDialog")) != nullptr; }));
    advance(400);
    EXPECT_EQ(find<QListView>(QStringLiteral("zimouRows"))->model()->rowCount(), 2);
    EXPECT_TRUE(find<QLabel>(QStringLiteral("zimouCounter0"))->text().contains(QStringLiteral(">2<")));
    shot(QStringLiteral("zimou_bulk_en"));
    // Metadata written by someone else after the dialog opened is kept.
    ordered_json stored = sharedServer().find("orders", "o3220").value();
    stored["metadata"]["note"] = "written later";
    sharedServer().put("orders", stored);
    courierBook().script("zimou", "sendMany",
                         CourierScript{.status = 201,
                                       .body = ordered_json{{"data",
                                                             {{"created", {{{"order_id", "o3220"}, {"tracking_code", "C-1"}}}},
                                                              {"failed", {{{"order_id", "o3221"}, {"message", "Refused"},
                                                                           {"errors", {{"client_phone", {"Bad phone"}}}}}}}}}}});
    click(find<QPushButton>(QStringLiteral("zimouSend")));
    ASSERT_TRUE(pumpUntil([this] { return find<QListView>(QStringLiteral("zimouRows"))->model()->rowCount() == 1; }));
    const ordered_json sent = CouriersTestEnv::bodyOf("POST", "/stores/s1/integrations/zimou/sendMany");
    ASSERT_EQ(sent["packages"].size(), 2u);
    EXPECT_EQ(sent["packages"][0]["wilaya"], "Alger");
    EXPECT_EQ(sharedServer().requests("PATCH", "/stores/s1/orders/o3221").size(), 0u);
    const ordered_json patched = CouriersTestEnv::bodyOf("PATCH", "/stores/s1/orders/o3220");
    EXPECT_EQ(patched["metadata"]["note"], "written later");
    EXPECT_EQ(patched["metadata"]["zimou"]["tracking_id"], "C-1");
    EXPECT_EQ(patched["metadata"]["zimou"]["tracking_code"], "C-1");
    EXPECT_EQ(patched["metadata"]["zimou"]["status"], "sent");
    EXPECT_TRUE(patched["metadata"]["zimou"].contains("sent_at"));
    EXPECT_EQ(find<QListView>(QStringLiteral("zimouRows"))->model()->rowCount(), 1);
    shot(QStringLiteral("zimou_bulk_failed_en"));
    EXPECT_TRUE(snacks().contains(QStringLiteral("1 of 2 order(s) sent. 1 order(s) failed.")));
    topRoute()->dismiss();
    advance(400);
}

// A row clicked opens its own panel; Escape there leaves the row pending, a
// send from it moves the row to the sent ones, and the batch then sends the
// other rows only.
TEST_F(ZimouDialogsTest, BulkRowSentFromItsPanelLeavesTheBatch)
{
    std::vector<Order> orders{CouriersTestEnv::seedOrder("o3240", {{"shippingState", "16"}, {"shippingCity", "3"}}),
                              CouriersTestEnv::seedOrder("o3241", {{"shippingState", "16"}, {"shippingCity", "3"}})};
    auto task = showBulkSendToZimouExpressDialog(window.get(), orders, CouriersTestEnv::connectedStore());
    ASSERT_TRUE(pumpUntil([this] { return find<QWidget>(QStringLiteral("zimouBulkDialog")) != nullptr; }));
    advance(400);
    auto* rows = find<QListView>(QStringLiteral("zimouRows"));
    Route* bulkRoute = topRoute();
    const auto openRow = [&](int row) {
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(rows->model()->index(row, 0)).center());
        ASSERT_TRUE(pumpUntil([this] { return find<QWidget>(QStringLiteral("zimouSendForm")) != nullptr; }));
        auto* form = static_cast<ZimouSendForm*>(find<QWidget>(QStringLiteral("zimouSendForm")));
        advance(400);
        pumpUntil([form] { return !form->communesLoading(); });
        settle();
    };
    openRow(1);
    QTest::keyClick(topRoute(), Qt::Key_Escape);
    advance(400);
    ASSERT_TRUE(pumpUntil([this, bulkRoute] { return topRoute() == bulkRoute; }));
    EXPECT_EQ(rows->model()->rowCount(), 2);

    openRow(1);
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(pumpUntil([this, bulkRoute] { return topRoute() == bulkRoute || (advance(100), false); }));
    EXPECT_EQ(CouriersTestEnv::bodyOf("POST", "/stores/s1/integrations/zimou/send")["order_id"], "o3241");
    ASSERT_TRUE(pumpUntil([rows] { return rows->model()->rowCount() == 1; }));

    click(find<QPushButton>(QStringLiteral("zimouSend")));
    ASSERT_TRUE(pumpUntil([rows] { return rows->model()->rowCount() == 0; }));
    const ordered_json batch = CouriersTestEnv::bodyOf("POST", "/stores/s1/integrations/zimou/sendMany");
    ASSERT_EQ(batch["packages"].size(), 1u);
    EXPECT_EQ(batch["packages"][0]["order_id"], "o3240");
    EXPECT_EQ(courierBook().parcelsFor("zimou", "o3241"), 1);
    topRoute()->dismiss();
    advance(400);
}

TEST_F(ZimouDialogsTest, BulkAnsweredAfterTheTimeOutLeavesOneParcelPerOrder)
{
    auto journal = std::make_shared<InMemoryHandoverJournalStorage>();
    installHandoverGuard(std::make_shared<HandoverGuard>(journal));
    const std::vector<Order> orders{CouriersTestEnv::seedOrder("o3230", {{"shippingState", "16"}}),
                                    CouriersTestEnv::seedOrder("o3231", {{"shippingState", "9"}})};
    courierBook().script("zimou", "sendMany", CourierScript{.delay = std::chrono::milliseconds(1500)});
    auto sendFromNewDialog = [&] {
        auto task = showBulkSendToZimouExpressDialog(window.get(), orders, CouriersTestEnv::connectedStore());
        ASSERT_TRUE(pumpUntil([this] { return find<QWidget>(QStringLiteral("zimouBulkDialog")) != nullptr; }));
        advance(400);
        if (auto* send = find<QPushButton>(QStringLiteral("zimouSend")); send && send->isVisible()) {
            click(send);
            pumpUntil([send] { return send->isEnabled(); });
            click(send);  // a resend from the same dialog
        }
        topRoute()->dismiss();
        advance(400);
    };
    sendFromNewDialog();
    sendFromNewDialog();  // a second dialog
    installHandoverGuard(std::make_shared<HandoverGuard>(journal));  // a restart over the same journal
    sendFromNewDialog();
    pumpUntil([] { return courierBook().parcelsFor("zimou", "o3230") > 1; });
    EXPECT_EQ(courierBook().parcelsFor("zimou", "o3230"), 1);
    EXPECT_EQ(courierBook().parcelsFor("zimou", "o3231"), 1);
    EXPECT_EQ(CouriersTestEnv::count("POST", "/stores/s1/integrations/zimou/sendMany"), 1u);
}

}  // namespace
}  // namespace selvo::ui::testing
