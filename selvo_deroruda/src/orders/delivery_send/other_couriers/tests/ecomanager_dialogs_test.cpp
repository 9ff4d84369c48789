// The Ecomanager form, its send and the bulk dialog against the stand-in server.
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/tests/couriers_dialog_fixture.h"

#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_bulk.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_bulk_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_payload.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_send.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_bulk.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_bulk_dialog.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/translation_provider.h"

#include "testing/courier_book.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/shared_server.h"

#include "selvo_deroruda/src/kit/widgets/form_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QToolButton>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::courierBook;
using selvo::testing::CourierScript;
using selvo::testing::sharedServer;

class EcomanagerDialogsTest : public CouriersDialogFixture {
public:
    void type(const QString& name, const QString& text)
    {
        auto* edit = find<QLineEdit>(name);
        ASSERT_NE(edit, nullptr) << name.toStdString();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void submitAndWait(std::size_t sends)
    {
        click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
        pumpUntil([sends] { return CouriersTestEnv::count("POST", "/stores/s1/integrations/ecomanager/send") >= sends; });
        pumpUntil([this] {
            auto* dialog = find<FormDialog>(QStringLiteral("ecomanagerFormDialog"));
            return !dialog || dialog->status() != FutureStatus::inProgress;
        });
        settle();
    }
    QString messageOf(const QString& field) const { return find<QLabel>(field + QStringLiteral("Message"))->text(); }

    // The bulk dialog opened over `orders` and sent, its report shown: the dialog's task (held
    // while the dialog is checked) and its batch, none when the report did not come.
    struct SentBulk {
        QCoro::Task<> dialog;
        EcomanagerBulkSend* bulk = nullptr;
    };
    SentBulk sendBulk(std::vector<Order> orders)
    {
        SentBulk sent{showBulkSendToEcomanagerDialog(window.get(), std::move(orders), CouriersTestEnv::connectedStore())};
        if (!pumpUntil([this] { return find<QWidget>(QStringLiteral("ecomanagerBulkDialog")) != nullptr; })) {
            ADD_FAILURE() << "the bulk dialog did not open";
            return sent;
        }
        advance(400);
        click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
        if (!pumpUntil([this] { return find<QLabel>(QStringLiteral("ecoErrors"))->isVisible(); })) {
            ADD_FAILURE() << "the batch reported no failures";
            return sent;
        }
        sent.bulk = window->findChild<EcomanagerBulkSend*>();
        return sent;
    }
};

TEST_F(EcomanagerDialogsTest, SendShowsFieldErrorsAndCountsOnlyNamedOrders)
{
    const Order order = CouriersTestEnv::seedOrder("o3240", {{"shippingState", "16"}, {"shippingCity", "1"}});
    auto task = showSendToEcomanagerDialog(window.get(), order, CouriersTestEnv::connectedStore());
    ASSERT_TRUE(pumpUntil([this] { return find<QWidget>(QStringLiteral("ecomanagerPanel")) != nullptr; }));
    advance(400);
    type(QStringLiteral("ecoQuantity0"), QStringLiteral("0"));
    type(QStringLiteral("ecoPrice0"), QStringLiteral("12.5"));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    EXPECT_EQ(messageOf(QStringLiteral("ecoQuantity0")), QStringLiteral("Value must be greater than or equal to 1."));
    EXPECT_EQ(messageOf(QStringLiteral("ecoPrice0")), QStringLiteral("This field requires a valid integer."));
    EXPECT_EQ(CouriersTestEnv::count("POST", "/stores/s1/integrations/ecomanager/send"), 0u);
    type(QStringLiteral("ecoQuantity0"), QStringLiteral("2"));
    type(QStringLiteral("ecoPrice0"), QStringLiteral("2000"));
    shot(QStringLiteral("ecomanager_form_en"));

    courierBook().script("ecomanager", "send",
                         CourierScript{.body = ordered_json{{"results",
                                                             {{"successes", ordered_json::array()},
                                                              {"failures", {{{"orderId", "o3240"}, {"message", "Refused"},
                                                                             {"validationErrors",
                                                                              {{"orders.0.payload.telephone", {"Bad"}}}}}}}}}}});
    submitAndWait(1);
    const ordered_json body = CouriersTestEnv::bodyOf("POST", "/stores/s1/integrations/ecomanager/send");
    ASSERT_EQ(body["orders"].size(), 1u);
    EXPECT_EQ(body["orders"][0]["orderId"], "o3240");
    EXPECT_EQ(body["orders"][0]["payload"]["wilaya"], "16");
    EXPECT_EQ(body["orders"][0]["payload"]["products"][0], (ordered_json{{"sku", "p1"}, {"quantity", 2}, {"price", 2000}}));
    EXPECT_EQ(messageOf(QStringLiteral("ecoPhone")), QStringLiteral("Bad"));
    EXPECT_NE(find<QWidget>(QStringLiteral("ecomanagerPanel")), nullptr);
    shot(QStringLiteral("ecomanager_form_refused_en"));

    // An answer without results names no order: no success, and its outcome stays unknown.
    courierBook().script("ecomanager", "send", CourierScript{.body = ordered_json::object()});
    submitAndWait(2);
    EXPECT_NE(find<QWidget>(QStringLiteral("ecomanagerPanel")), nullptr);
    EXPECT_FALSE(snacks().contains(QStringLiteral("Order sent to Ecomanager successfully")));
    submitAndWait(3);
    EXPECT_EQ(CouriersTestEnv::count("POST", "/stores/s1/integrations/ecomanager/send"), 2u);
    topRoute()->dismiss();
    advance(400);
}

// A product deleted from the keys leaves the focus on the delete button now at
// its place, then, with no such button left, inside the form; never on the
// panel's close button, where the next Space would drop the whole form.
TEST_F(EcomanagerDialogsTest, DeletingAProductKeepsTheFocusInTheProducts)
{
    const Order order = CouriersTestEnv::seedOrder("o3270");
    auto task = showSendToEcomanagerDialog(window.get(), order, CouriersTestEnv::connectedStore());
    ASSERT_TRUE(pumpUntil([this] { return find<QWidget>(QStringLiteral("ecomanagerPanel")) != nullptr; }));
    advance(400);
    click(find<QPushButton>(QStringLiteral("ecoAddProduct")));
    click(find<QPushButton>(QStringLiteral("ecoAddProduct")));
    type(QStringLiteral("ecoSku1"), QStringLiteral("SKU-B"));
    type(QStringLiteral("ecoSku2"), QStringLiteral("SKU-C"));
    auto* remove = find<QToolButton>(QStringLiteral("ecoDeleteProduct1"));
    ASSERT_NE(remove, nullptr);
    remove->setFocus(Qt::TabFocusReason);
    QTest::keyClick(remove, Qt::Key_Space);
    settle();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->objectName().toStdString(), "ecoDeleteProduct1");
    EXPECT_TRUE(focus->isVisible());
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("ecoSku1"))->text(), QStringLiteral("SKU-C"));

    QTest::keyClick(focus, Qt::Key_Space);
    settle();
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("ecoSku1")), nullptr);
    focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_NE(focus->objectName().toStdString(), "panelCloseButton");
    EXPECT_TRUE(focus->isVisible());
    EXPECT_TRUE(find<QWidget>(QStringLiteral("ecomanagerPanel"))->isAncestorOf(focus));
    topRoute()->dismiss();
    advance(400);
}

TEST_F(EcomanagerDialogsTest, BulkMatchesResultsToRows)
{
    const std::vector<Order> orders{CouriersTestEnv::seedOrder("o3250", {{"metadata", {{"displayId", 1042}}}}),
                                    CouriersTestEnv::seedOrder("o3251"), CouriersTestEnv::seedOrder("o3252")};
    courierBook().script("ecomanager", "send",
                         CourierScript{.body = ordered_json{{"results",
                                                             {{"successes", {{{"orderId", "o3250"}}, {{"orderId", "o3252"}}}},
                                                              {"failures", {{{"orderId", "o3251"}, {"message", "Bad phone"},
                                                                             {"validationErrors",
                                                                              {{"orders.0.payload.telephone", {"Bad"}}}}}}}}}}});
    auto task = showBulkSendToEcomanagerDialog(window.get(), orders, CouriersTestEnv::connectedStore());
    ASSERT_TRUE(pumpUntil([this] { return find<QWidget>(QStringLiteral("ecomanagerBulkDialog")) != nullptr; }));
    advance(400);
    shot(QStringLiteral("ecomanager_bulk_en"));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(pumpUntil([this] { return find<QLabel>(QStringLiteral("ecoErrors"))->isVisible(); }));
    EXPECT_EQ(find<QLabel>(QStringLiteral("ecoErrors"))->text().count(QStringLiteral("o3251: Bad phone")), 1);
    EXPECT_TRUE(find<QLabel>(QStringLiteral("ecoSummary"))->text().contains(QStringLiteral("Sent successfully: 2")));
    shot(QStringLiteral("ecomanager_bulk_sent_en"));
    EXPECT_TRUE(snacks().contains(QStringLiteral("2 of 3 order(s) sent")));
    topRoute()->dismiss();
    advance(400);
}

// A batch row whose order a teammate changed meanwhile is not sent again from the
// dialog's copy (it would be refused again the same way): neither the next batch nor
// its resend reads it again; the merchant sends it from the list as it stands.
TEST_F(EcomanagerDialogsTest, ABatchRowChangedMeanwhileIsNotTriedAgainFromTheDialog)
{
    const i18n::Translations& texts = i18n::translationsOf(window.get());
    const auto changedMeanwhile = [&texts](const QString& id) { return texts.ordersView().deliveryServices().orderChangedMeanwhile(id); };
    const auto shown = [&texts](const std::optional<Wording>& message) { return message ? message->in(texts) : QString(); };
    const auto teammateChanges = [](const char* id) {
        ordered_json order = sharedServer().item("orders", id);
        order["customerPhone"] = "0661000000";
        sharedServer().put("orders", order);
    };
    {
        SCOPED_TRACE("Ecomanager");
        const std::vector<Order> orders{CouriersTestEnv::seedOrder("o3260"), CouriersTestEnv::seedOrder("o3261")};
        EcomanagerBulkSend bulk(orders);
        teammateChanges("o3261");
        runTask(bulk.sendOrders());
        ASSERT_TRUE(bulk.rows()[1].error);
        EXPECT_EQ(shown(bulk.rows()[1].message), changedMeanwhile("o3261"));
        sharedServer().clearLog();
        runTask(bulk.sendOrders());
        runTask(bulk.resend(1, bulk.rows()[1].payload));
        EXPECT_TRUE(sharedServer().requests("GET", "/orders/o3261").empty());
        EXPECT_EQ(shown(bulk.rows()[1].message), changedMeanwhile("o3261"));
    }
    {
        SCOPED_TRACE("Zimou Express");
        const std::vector<Order> orders{CouriersTestEnv::seedOrder("o3262", {{"shippingState", "16"}}),
                                        CouriersTestEnv::seedOrder("o3263", {{"shippingState", "16"}})};
        ZimouBulkSend bulk("s1", orders, {ZimouState{.id = 16, .name = "Alger"}}, {});
        teammateChanges("o3263");
        runTask(bulk.sendOrders());
        EXPECT_EQ(shown(bulk.rows()[1].errorMessage), changedMeanwhile("o3263"));
        sharedServer().clearLog();
        runTask(bulk.sendOrders());
        EXPECT_TRUE(sharedServer().requests("GET", "/orders/o3263").empty());
        EXPECT_EQ(shown(bulk.rows()[1].errorMessage), changedMeanwhile("o3263"));
    }
}

// The bulk rows' lines and the Ecomanager error box follow a language switch made
// after the batch reported, as the other couriers' rows do: the app's own words
// are read again, the courier's stay as it gave them.
TEST_F(EcomanagerDialogsTest, BulkRowsFollowALanguageSwitch)
{
    const auto switchTo = [this](Language language) -> const i18n::Translations& {
        runTask(scope->setLanguage(language));
        settle();
        return i18n::translationsOf(window.get());
    };
    const auto shown = [](const std::optional<Wording>& line, const i18n::Translations& t) { return line ? line->in(t) : QString(); };
    {
        SCOPED_TRACE("Ecomanager");
        const std::vector<Order> orders{CouriersTestEnv::seedOrder("o3284"), CouriersTestEnv::seedOrder("o3285"),
                                        CouriersTestEnv::seedOrder("o3286")};
        courierBook().script("ecomanager", "send",
                             CourierScript{.body = ordered_json{{"results",
                                                                 {{"successes", {{{"orderId", "o3284"}}}},
                                                                  {"failures", {{{"orderId", "o3285"}},
                                                                                {{"orderId", "o3286"}, {"message", "Bad phone"}}}}}}}});
        const SentBulk sent = sendBulk(orders);
        EcomanagerBulkSend* bulk = sent.bulk;
        ASSERT_NE(bulk, nullptr);
        for (const Language language : {Language::fr, Language::ar, Language::en}) {
            const i18n::Translations& t = switchTo(language);
            const auto& e = t.ordersView().dialogs().ecomanager();
            EXPECT_EQ(shown(bulk->rows()[0].message, t), e.orderSentToEcomanagerSuccessfully2());
            EXPECT_EQ(shown(bulk->rows()[1].message, t), e.failedToSendOrder());
            EXPECT_EQ(shown(bulk->rows()[2].message, t), QStringLiteral("Bad phone"));
            const QString box = find<QLabel>(QStringLiteral("ecoErrors"))->text();
            const QString colon = language == Language::fr ? QStringLiteral("\u202f: ") : QStringLiteral(": ");
            EXPECT_TRUE(box.contains(QStringLiteral("o3285") + colon + e.failedToSendOrder().toHtmlEscaped())) << box.toStdString();
            EXPECT_TRUE(box.contains(QStringLiteral("o3286") + colon + QStringLiteral("Bad phone"))) << box.toStdString();
        }
        topRoute()->dismiss();
        advance(400);
    }
    {
        SCOPED_TRACE("Zimou Express");
        // One order of a wilaya Zimou does not list, one the courier refuses without a word.
        const std::vector<Order> orders{CouriersTestEnv::seedOrder("o3287", {{"shippingState", "16"}}),
                                        CouriersTestEnv::seedOrder("o3288", {{"shippingState", "99"}})};
        courierBook().script("zimou", "sendMany",
                             CourierScript{.status = 201,
                                           .body = ordered_json{{"data", {{"created", ordered_json::array()},
                                                                          {"failed", {{{"order_id", "o3287"}}}}}}}});
        auto task = showBulkSendToZimouExpressDialog(window.get(), orders, CouriersTestEnv::connectedStore());
        ASSERT_TRUE(pumpUntil([this] { return find<QWidget>(QStringLiteral("zimouBulkDialog")) != nullptr; }));
        advance(400);
        auto* bulk = window->findChild<ZimouBulkSend*>();
        ASSERT_NE(bulk, nullptr);
        click(find<QPushButton>(QStringLiteral("zimouSend")));
        ASSERT_TRUE(pumpUntil([bulk] { return !bulk->isSending() && bulk->rows()[0].errorMessage.has_value(); }));
        for (const Language language : {Language::fr, Language::ar, Language::en}) {
            const i18n::Translations& t = switchTo(language);
            EXPECT_EQ(shown(bulk->rows()[0].errorMessage, t), t.ordersView().dialogs().bulk().sendFailed());
            EXPECT_EQ(shown(bulk->rows()[1].errorMessage, t),
                      t.ordersView().dialogs().followingOrdersAreMissingState(QString()) + QStringLiteral("o3288"));
        }
        topRoute()->dismiss();
        advance(400);
    }
}

// A row's resend that the hand-over guard refuses (a teammate handed the order to
// another courier meanwhile) says why, in the merchant's language, on the row and
// in the notice; nothing reaches Ecomanager.
TEST_F(EcomanagerDialogsTest, AResendRefusedByTheGuardSaysWhy)
{
    const std::vector<Order> orders{CouriersTestEnv::seedOrder("o3289")};
    courierBook().script("ecomanager", "send",
                         CourierScript{.body = ordered_json{{"results",
                                                             {{"successes", ordered_json::array()},
                                                              {"failures", {{{"orderId", "o3289"}, {"message", "Bad phone"}}}}}}}});
    const SentBulk sent = sendBulk(orders);
    EcomanagerBulkSend* bulk = sent.bulk;
    ASSERT_NE(bulk, nullptr);
    ordered_json order = sharedServer().item("orders", "o3289");
    order["metadata"]["delivery"] = {{"service", "ecotrack"}, {"status", "created"}, {"payload", {{"tracking", "EC-9"}}}};
    sharedServer().put("orders", order);
    const std::optional<Wording> told = runTask(bulk->resend(0, bulk->rows()[0].payload));
    EXPECT_EQ(CouriersTestEnv::count("POST", "/stores/s1/integrations/ecomanager/send"), 1u);
    for (const Language language : {Language::fr, Language::en}) {
        runTask(scope->setLanguage(language));
        settle();
        const i18n::Translations& t = i18n::translationsOf(window.get());
        const QString why = t.ordersView().deliveryServices().orderAlreadySentToTracking(QStringLiteral("o3289"),
                                                                                          QStringLiteral("Ecotrack"),
                                                                                          QStringLiteral("EC-9"));
        ASSERT_TRUE(told);
        EXPECT_EQ(told->in(t), why);
        ASSERT_TRUE(bulk->rows()[0].message);
        EXPECT_EQ(bulk->rows()[0].message->in(t), why);
        EXPECT_TRUE(find<QLabel>(QStringLiteral("ecoErrors"))->text().contains(why.toHtmlEscaped()));
    }
    topRoute()->dismiss();
    advance(400);
}

// While the batch is on its way the progress line reads in the dialog's language.
TEST_F(EcomanagerDialogsTest, BulkProgressLineFollowsTheLanguage)
{
    const struct {
        Language language;
        const char* progress;
    } cases[] = {{Language::fr, "Envoi en cours... (0/2)"}, {Language::en, "Sending... (0/2)"},
                 {Language::ar, "جاري الإرسال... (0/2)"}};
    for (const auto& c : cases) {
        openIn(c.language);
        selvo::testing::AnswerGate gate;
        sharedServer().route("POST", "/stores/s1/integrations/ecomanager/send", gate.holdThenPass());
        const std::vector<Order> orders{CouriersTestEnv::seedOrder("o3280"), CouriersTestEnv::seedOrder("o3281")};
        auto task = showBulkSendToEcomanagerDialog(window.get(), orders, CouriersTestEnv::connectedStore());
        ASSERT_TRUE(pumpUntil([this] { return find<QWidget>(QStringLiteral("ecomanagerBulkDialog")) != nullptr; }));
        advance(400);
        click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
        ASSERT_TRUE(pumpUntil([this] { return find<QWidget>(QStringLiteral("ecoProgress"))->isVisible(); }));
        EXPECT_EQ(find<QLabel>(QStringLiteral("ecoProgressText"))->text(), QString::fromUtf8(c.progress));
        gate.open();
        ASSERT_TRUE(pumpUntil([this] { return !find<QWidget>(QStringLiteral("ecoProgress"))->isVisible(); }));
        topRoute()->dismiss();
        advance(400);
    }
}

// A row tapped opens its edit form, titled with the order; closed, the bulk
// dialog is back as it was.
TEST_F(EcomanagerDialogsTest, BulkRowOpensItsEditFormAndClosesBack)
{
    const std::vector<Order> orders{CouriersTestEnv::seedOrder("o3260"), CouriersTestEnv::seedOrder("o3261")};
    auto task = showBulkSendToEcomanagerDialog(window.get(), orders, CouriersTestEnv::connectedStore());
    ASSERT_TRUE(pumpUntil([this] { return find<QWidget>(QStringLiteral("ecomanagerBulkDialog")) != nullptr; }));
    advance(400);
    auto* rows = find<QListView>(QStringLiteral("ecoRows"));
    ASSERT_NE(rows, nullptr);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(rows->model()->index(1, 0)).center());
    ASSERT_TRUE(pumpUntil([this] { return find<QWidget>(QStringLiteral("ecomanagerPanel")) != nullptr; }));
    advance(400);
    QPointer<QWidget> panel = find<QWidget>(QStringLiteral("ecomanagerPanel"));
    auto* title = panel->findChild<QLabel*>(QStringLiteral("formDialogTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->text().contains(QStringLiteral("o3261"))) << title->text().toStdString();

    topRoute()->dismiss();
    advance(400);
    ASSERT_TRUE(pumpUntil([&panel] { return !panel || !panel->isVisible(); }));
    EXPECT_NE(find<QWidget>(QStringLiteral("ecomanagerBulkDialog")), nullptr);
    EXPECT_EQ(rows->model()->rowCount(), 2);
    EXPECT_EQ(CouriersTestEnv::count("POST", "/stores/s1/integrations/ecomanager/send"), 0u);
    topRoute()->dismiss();
    advance(400);
}

// A row the batch refused, tapped on its "Edit and resend": Escape sends
// nothing; confirmed, that order alone goes once and the row counts as sent.
TEST_F(EcomanagerDialogsTest, BulkRefusedRowIsResentOnce)
{
    const std::vector<Order> orders{CouriersTestEnv::seedOrder("o3270"), CouriersTestEnv::seedOrder("o3271")};
    courierBook().script("ecomanager", "send",
                         CourierScript{.body = ordered_json{{"results",
                                                             {{"successes", {{{"orderId", "o3270"}}}},
                                                              {"failures", {{{"orderId", "o3271"}, {"message", "Bad phone"}}}}}}}});
    const SentBulk sent = sendBulk(orders);
    ASSERT_NE(sent.bulk, nullptr);
    advance(400);
    auto* rows = find<QListView>(QStringLiteral("ecoRows"));
    Route* bulkRoute = topRoute();
    const auto openResend = [&] {
        const QRect card = rows->visualRect(rows->model()->index(1, 0));
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, QPoint(card.left() + 8 + 64 + 20, card.bottom() - 10));
        ASSERT_TRUE(pumpUntil([this] { return find<QWidget>(QStringLiteral("ecomanagerPanel")) != nullptr; }));
        advance(400);
        auto* title = find<QWidget>(QStringLiteral("ecomanagerPanel"))->findChild<QLabel*>(QStringLiteral("formDialogTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), QStringLiteral("Edit and send order o3271"));
    };
    openResend();
    QTest::keyClick(topRoute(), Qt::Key_Escape);
    ASSERT_TRUE(pumpUntil([this, bulkRoute] { return topRoute() == bulkRoute || (advance(100), false); }));
    EXPECT_EQ(CouriersTestEnv::count("POST", "/stores/s1/integrations/ecomanager/send"), 1u);

    openResend();
    click(find<QWidget>(QStringLiteral("ecomanagerPanel"))->findChild<QPushButton*>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(pumpUntil([this] { return find<QLabel>(QStringLiteral("ecoSummary"))->text().contains(QStringLiteral("Sent successfully: 2")) || (advance(100), false); }));
    const auto posts = sharedServer().requests("POST", "/stores/s1/integrations/ecomanager/send");
    ASSERT_EQ(posts.size(), 2u);
    const ordered_json resent = posts[1].json();
    EXPECT_EQ(resent.dump().find("o3270"), std::string::npos) << resent.dump();
    EXPECT_NE(resent.dump().find("o3271"), std::string::npos) << resent.dump();
    EXPECT_TRUE(find<QLabel>(QStringLiteral("ecoSummary"))->text().contains(QStringLiteral("Send failed: 0")))
        << find<QLabel>(QStringLiteral("ecoSummary"))->text().toStdString();
    EXPECT_FALSE(find<QLabel>(QStringLiteral("ecoErrors"))->isVisible());
    topRoute()->dismiss();
    advance(400);
}

}  // namespace
}  // namespace selvo::ui::testing
