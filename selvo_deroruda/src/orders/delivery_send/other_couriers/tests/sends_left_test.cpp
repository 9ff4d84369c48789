// A send whose panel, dialog or list went while its answer was on its way:
// a refusal is still told, over the window, once.
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/tests/couriers_dialog_fixture.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"

#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_bulk_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_send.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/orderdz_send.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/other_couriers.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/procolis_send.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_bulk_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_form.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_send.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"

#include "selvo/delivery/delivery_service.h"
#include "testing/courier_book.h"
#include "testing/run_task.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/shared_server.h"

#include <QListView>
#include <QPushButton>

#include <atomic>
#include <optional>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::courierBook;
using selvo::testing::CourierScript;
using selvo::testing::runTask;
using selvo::testing::sharedServer;

class SendsLeftTest : public CouriersDialogFixture {
public:
    void SetUp() override
    {
        CouriersDialogFixture::SetUp();
        // The answer is held while the panel goes: the client must not give up meanwhile.
        deliveryTimeouts() = DeliveryTimeouts{std::chrono::seconds(60), std::chrono::seconds(60), std::chrono::milliseconds(0)};
    }
    // How many snack bars shown from the `from`th on hold `part`.
    int toldCount(qsizetype from, const QString& part)
    {
        const QStringList shown = snacks().mid(from);
        return int(std::count_if(shown.begin(), shown.end(), [&](const QString& text) { return text.contains(part); }));
    }
};

// The orders list a menu entry acts on: its widget alone.
class ListHost final : public CourierMenuHost {
public:
    explicit ListHost(QWidget* list) : m_list(list) {}
    [[nodiscard]] QWidget* context() const override { return m_list; }
    [[nodiscard]] OrderRefs selected() const override { return {}; }
    [[nodiscard]] std::optional<OrderRefs> visible() const override { return std::nullopt; }
    void clearSelection() override {}
    void reload() override {}
    QCoro::Task<> sendOne(std::string_view, Order, Store) override { co_return; }
    QCoro::Task<> sendMany(std::string_view, std::vector<Order>, Store, std::function<void()>) override { co_return; }
    void printLabel(std::string_view, Order, Store) override {}
    void cancelLink(std::string_view, Order, Store) override {}
    void cancelLinks(std::string_view, Store) override {}
    void printLabels(std::string_view, std::optional<Store>) override {}
    void openAddress(const QUrl&, bool) override {}

private:
    QPointer<QWidget> m_list;
};

const ordered_json fieldRefusal{{"message", "Invalid data"}, {"errors", {{"client_phone", {"Bad phone"}}}}};
const ordered_json ecomanagerRefusal{
    {"results",
     {{"successes", ordered_json::array()},
      {"failures", {{{"orderId", "o3290"}, {"message", "Bad phone"}, {"validationErrors", {{"orders.0.payload.telephone", {"Bad"}}}}}}}}}};

// Each send started, its place left (Escape on its panel or dialog, its list
// gone) while the courier's answer is held, then the answer let go: a refusal
// or a success is told once, and a success leaves the order handed over.
TEST_F(SendsLeftTest, TheEndOfASendIsToldOnceAfterItsPlaceWent)
{
    struct Case {
        const char* name;
        const char* courier;
        const char* operation;
        CourierScript refusal;
        const char* path;
        // Starts the send of the order; the list it is sent from is given.
        std::function<std::optional<QCoro::Task<>>(SendsLeftTest&, QWidget* list, const Order&)> start;
        const char* place;  // the panel or dialog closed by Escape; none: the list goes
        const char* told;   // part of the refusal's snack bar
        const char* mark;   // the order's metadata member the hand-over writes
        int earlier = 0;    // requests answered (refused) before the one held
    };
    const Store store = CouriersTestEnv::connectedStore();
    const auto submit = [](SendsLeftTest& t) {
        t.advance(400);
        t.click(t.find<QPushButton>(QStringLiteral("formDialogSubmit")));
    };
    // The Ecomanager bulk dialog of the order, its batch on its way.
    const auto sendEcomanagerBatch = [&](SendsLeftTest& t, QWidget* list, const Order& order) {
        auto task = showBulkSendToEcomanagerDialog(list, {order}, store);
        t.pumpUntil([&t] { return t.find<QWidget>(QStringLiteral("ecomanagerBulkDialog")) != nullptr; });
        submit(t);
        return task;
    };
    const Case cases[] = {
        {"OrderDZ panel", "orderdz", "send", {.status = 422, .body = fieldRefusal}, "/stores/s1/integrations/orderdz/send",
         [&](SendsLeftTest& t, QWidget* list, const Order& order) -> std::optional<QCoro::Task<>> {
             runTask(showSendToOrderdzDialog(list, order, store));
             submit(t);
             return std::nullopt;
         },
         "orderdzPanel", "Bad phone", "orderdz"},
        {"Zimou panel", "zimou", "send", {.status = 422, .body = fieldRefusal}, "/stores/s1/integrations/zimou/send",
         [&](SendsLeftTest& t, QWidget* list, const Order& order) -> std::optional<QCoro::Task<>> {
             runTask(showSendToZimouExpressDialog(list, order, store));
             // The order's own commune is chosen once the panel shows and its wilaya's communes came.
             QPointer<ZimouSendForm> form = t.find<ZimouSendForm>(QStringLiteral("zimouSendForm"));
             t.pumpUntil([&t, form] {
                 return (form && !form->communesLoading() && form->form().communeId == 1601) || (t.advance(100), false);
             });
             submit(t);
             return std::nullopt;
         },
         "zimouPanel", "Bad phone", "zimou"},
        {"Ecomanager panel", "ecomanager", "send", {.body = ecomanagerRefusal}, "/stores/s1/integrations/ecomanager/send",
         [&](SendsLeftTest& t, QWidget* list, const Order& order) -> std::optional<QCoro::Task<>> {
             auto task = showSendToEcomanagerDialog(list, order, store);
             t.pumpUntil([&t] { return t.find<QWidget>(QStringLiteral("ecomanagerPanel")) != nullptr; });
             submit(t);
             return task;
         },
         "ecomanagerPanel", "Bad", "ecomanager"},
        {"Procolis, list gone", "procolis", "send", {.status = 422, .body = fieldRefusal}, "/stores/s1/integrations/procolis/send",
         [&](SendsLeftTest&, QWidget* list, const Order& order) -> std::optional<QCoro::Task<>> {
             return showSendToProcolisDialog(list, order, store, sdkDeliveryCalls());
         },
         nullptr, "Bad phone", "delivery"},
        {"Zimou bulk dialog", "zimou", "sendMany", {.status = 422, .body = fieldRefusal}, "/stores/s1/integrations/zimou/sendMany",
         [&](SendsLeftTest& t, QWidget* list, const Order& order) -> std::optional<QCoro::Task<>> {
             auto task = showBulkSendToZimouExpressDialog(list, {order}, store);
             t.pumpUntil([&t] { return t.find<QWidget>(QStringLiteral("zimouBulkDialog")) != nullptr; });
             t.advance(400);
             t.click(t.find<QPushButton>(QStringLiteral("zimouSend")));
             return task;
         },
         "zimouBulkDialog", "Bad phone", "zimou"},
        {"Ecomanager bulk dialog", "ecomanager", "send", {.body = ecomanagerRefusal}, "/stores/s1/integrations/ecomanager/send",
         [&](SendsLeftTest& t, QWidget* list, const Order& order) -> std::optional<QCoro::Task<>> {
             auto task = sendEcomanagerBatch(t, list, order);
             return task;
         },
         "ecomanagerBulkDialog", "0 of 1", "ecomanager"},
        {"Ecomanager bulk row resent", "ecomanager", "send", {.body = ecomanagerRefusal}, "/stores/s1/integrations/ecomanager/send",
         [&](SendsLeftTest& t, QWidget* list, const Order& order) -> std::optional<QCoro::Task<>> {
             auto task = sendEcomanagerBatch(t, list, order);
             t.pumpUntil([&t] { return t.find<QLabel>(QStringLiteral("ecoErrors"))->isVisible(); });
             t.advance(400);
             // The refused row's "Edit and resend", confirmed as it stands.
             auto* rows = t.find<QListView>(QStringLiteral("ecoRows"));
             const QRect card = rows->visualRect(rows->model()->index(0, 0));
             QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, QPoint(card.left() + 8 + 64 + 20, card.bottom() - 10));
             t.pumpUntil([&t] { return t.find<QWidget>(QStringLiteral("ecomanagerPanel")) != nullptr; });
             t.advance(400);
             t.click(t.find<QWidget>(QStringLiteral("ecomanagerPanel"))->findChild<QPushButton*>(QStringLiteral("formDialogSubmit")));
             t.pumpUntil([&t] { return t.find<QWidget>(QStringLiteral("ecomanagerPanel")) == nullptr || (t.advance(100), false); });
             return task;
         },
         "ecomanagerBulkDialog", "Bad", "ecomanager", 1},
        {"Zimou silent send, list gone", "zimou", "send", {.status = 422, .body = fieldRefusal}, "/stores/s1/integrations/zimou/send",
         [&](SendsLeftTest&, QWidget* list, const Order& order) -> std::optional<QCoro::Task<>> {
             const Store silent = CouriersTestEnv::storeWith(
                 {{"zimou", {{"id", "zm-1"}, {"apiKey", "k"}, {"active", true}, {"silentMode", true}}}});
             const MenuHost host = std::make_shared<ListHost>(list);
             zimouMenus().entries(list, order, &silent).send.at(0).run(host);
             return std::nullopt;
         },
         nullptr, "Error: ", "zimou"},
    };
    for (const Case& c : cases)
        for (const bool refused : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (refused ? ", refused" : ", accepted"));
            const Order order = CouriersTestEnv::seedOrder("o3290", {{"shippingState", "16"}, {"shippingCity", "3"}});
            for (int i = 0; i < c.earlier; ++i)
                courierBook().script(c.courier, c.operation, c.refusal);
            courierBook().script(c.courier, c.operation, refused ? c.refusal : CourierScript{});
            sharedServer().clearLog();
            selvo::testing::AnswerGate gate;
            auto answered = std::make_shared<std::atomic<int>>(0);
            sharedServer().route("POST", c.path, [held = gate.held(), answered, earlier = c.earlier](const auto&) {
                if ((*answered)++ >= earlier)
                    held.wait_for(std::chrono::seconds(60));
                return std::optional<selvo::testing::Answer>();
            });
            const QString told = refused ? QString::fromUtf8(c.told) : QStringLiteral("successfully");
            QPointer<QWidget> list = new QWidget(window.get());
            list->setGeometry(window->rect());
            list->show();
            std::optional<QCoro::Task<>> task = c.start(*this, list, order);
            ASSERT_TRUE(pumpUntil([&c] { return CouriersTestEnv::count("POST", c.path) == std::size_t(c.earlier) + 1; }));
            // What came before the held answer is not its telling.
            const qsizetype before = snacks().size();
            if (c.place) {
                // Gone, not only closing, when the answer comes.
                const QString place = QString::fromUtf8(c.place);
                ASSERT_NE(find<QWidget>(place), nullptr);
                EXPECT_TRUE(escapeWhileOnItsWay([this, place] { return find<QWidget>(place) == nullptr; },
                                                [&gate] { gate.open(); }, [&] { return toldCount(before, told) > 0; }))
                    << snacks().join(QLatin1Char('|')).toStdString();
            } else {
                delete list.data();
                gate.open();
                EXPECT_TRUE(pumpUntil([&] { return toldCount(before, told) > 0 || (advance(100), false); }))
                    << snacks().join(QLatin1Char('|')).toStdString();
            }
            // Once, and nothing else but the notice that it is on its way.
            QStringList shown = snacks().mid(before);
            shown.removeAll(QStringLiteral("Sending..."));
            EXPECT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(toldCount(before, told), 1);
            EXPECT_EQ(CouriersTestEnv::serverOrder("o3290").metadata[c.mark].isNull(), refused);
            // Nothing of this case is left open for the next.
            while (Route* open = topRoute()) {
                open->dismiss();
                advance(400);
            }
            delete list.data();
            settle();
        }
}

// The bar telling how a send ended reads in the language the merchant
// switches to while it shows, from a panel, a list and the bulk dialogs.
TEST_F(SendsLeftTest, TheEndOfASendReadsInTheLanguageChosenWhileItShows)
{
    using Texts = i18n::Translations;
    struct Case {
        const char* name;
        const char* courier;
        const char* operation;
        CourierScript answer;
        std::function<std::optional<QCoro::Task<>>(SendsLeftTest&, const Order&)> start;
        std::function<QString(const Texts&)> told;
    };
    const Store store = CouriersTestEnv::connectedStore();
    const auto submitIn = [](SendsLeftTest& t, const char* place, const char* button) {
        t.pumpUntil([&t, place] { return t.find<QWidget>(QString::fromLatin1(place)) != nullptr; });
        t.advance(400);
        t.click(t.find<QWidget>(QString::fromLatin1(place))->findChild<QPushButton*>(QString::fromLatin1(button)));
    };
    const Case cases[] = {
        {"Procolis", "procolis", "send", {},
         [&](SendsLeftTest& t, const Order& order) -> std::optional<QCoro::Task<>> {
             return showSendToProcolisDialog(t.window.get(), order, store, sdkDeliveryCalls());
         },
         [](const Texts& t) { return t.app().orders().dialogs().procolis().orderSentToProcolisSuccessfully(); }},
        {"OrderDZ panel", "orderdz", "send", {},
         [&](SendsLeftTest& t, const Order& order) -> std::optional<QCoro::Task<>> {
             runTask(showSendToOrderdzDialog(t.window.get(), order, store));
             submitIn(t, "orderdzPanel", "formDialogSubmit");
             return std::nullopt;
         },
         [](const Texts& t) { return t.ordersView().dialogs().orderdz().orderSentToOrderDZSuccessfully(); }},
        {"Zimou bulk dialog", "zimou", "sendMany", {},
         [&](SendsLeftTest& t, const Order& order) -> std::optional<QCoro::Task<>> {
             auto task = showBulkSendToZimouExpressDialog(t.window.get(), {order}, store);
             submitIn(t, "zimouBulkDialog", "zimouSend");
             return task;
         },
         [](const Texts& t) { return t.ordersView().dialogs().zimou().orderSentToZimouExpressSuccessfully2(1); }},
        {"Ecomanager bulk dialog, refused", "ecomanager", "send", {.body = ecomanagerRefusal},
         [&](SendsLeftTest& t, const Order& order) -> std::optional<QCoro::Task<>> {
             auto task = showBulkSendToEcomanagerDialog(t.window.get(), {order}, store);
             submitIn(t, "ecomanagerBulkDialog", "formDialogSubmit");
             return task;
         },
         [](const Texts& t) { return t.ordersView().dialogs().ecomanager().ofOrderSent(0, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runTask(scope->setLanguage(Language::en));
        const Order order = CouriersTestEnv::seedOrder("o3291", {{"shippingState", "16"}, {"shippingCity", "3"}});
        courierBook().script(c.courier, c.operation, c.answer);
        const auto told = [&] { return c.told(RootScope::translationsOf(window.get())); };
        std::optional<QCoro::Task<>> task = c.start(*this, order);
        ASSERT_TRUE(pumpUntil([&] { return snackText() == told() || (advance(100), false); })) << snackText().toStdString();
        const QString english = told();
        runTask(scope->setLanguage(Language::fr));
        settle();
        EXPECT_NE(told(), english);
        EXPECT_EQ(snackText().toStdString(), told().toStdString());
        while (Route* open = topRoute()) {
            open->dismiss();
            advance(400);
        }
        advance(11000);
    }
    runTask(scope->setLanguage(Language::en));
}

}  // namespace
}  // namespace selvo::ui::testing
