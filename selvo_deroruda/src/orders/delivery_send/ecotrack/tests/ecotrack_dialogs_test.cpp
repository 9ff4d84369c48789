// The Ecotrack send panel, bulk dialog, edit dialog and risk banner on screen,
// against the stand-in's scripted Ecotrack; screenshots with SCREENSHOT_DIR.
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/bulk_send_core.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/bulk_send_dialog_frame.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_bulk_send_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_edit_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_order_cards.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_parcel_builder.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_risk_banner.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_send_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/tests/ecotrack_fixture.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "testing/locale_texts.h"
#include "testing/painted_list_focus.h"
#include "testing/run_task.h"
#include "testing/screenshot.h"
#include "testing/stand_in/answer_gate.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <coroutine>
#include <memory>

namespace selvo::ui::testing {
namespace {

using selvo::testing::Answer;
using selvo::testing::bringFocus;
using selvo::testing::FocusCame;
using selvo::testing::labelBeside;
using selvo::testing::runTask;
using selvo::testing::saveScreenshot;

const char* const kSendPath = "/stores/s1/integrations/ecotrack/send";

class EcotrackDialogsTest : public EcotrackFixture {
public:
    QWidget* page()
    {
        if (!screen)
            show(new QWidget);
        return screen;
    }
    template <typename W = QWidget>
    W* find(const QString& name) const
    {
        return window->findChild<W*>(name);
    }
    // The next batch of e1 and e2 answers e1 sent, with its tracking, and e2 refused.
    static std::string scriptFirstSentSecondRefused()
    {
        CourierScript answer;
        answer.create = false;
        const std::string tracking = courierBook().create("ecotrack", "s1", "e1");
        answer.body = ordered_json{{"data", {{"created", {{{"reference", "e1"}, {"tracking", tracking}}}},
                                             {"failed", {{{"reference", "e2"}, {"message", "Téléphone invalide"}}}}}}};
        courierBook().script("ecotrack", "sendMany", answer);
        return tracking;
    }
    [[nodiscard]] QString shownTexts() const
    {
        QString all;
        for (auto* label : window->findChildren<QLabel*>())
            if (label->isVisible())
                all += label->text() + QLatin1Char('\n');
        return all;
    }
    // The field (a RuledTextField or ChoiceField) around the input named `key`.
    [[nodiscard]] QString messageUnder(const QString& key) const
    {
        QWidget* input = find(key);
        if (!input || !input->parentWidget())
            return {};
        for (auto* label : input->parentWidget()->findChildren<QLabel*>(QStringLiteral("fieldMessage")))
            if (label->isVisible())
                return label->text();
        return {};
    }
    void type(const QString& key, const QString& text)
    {
        QWidget* input = find(key);
        ASSERT_TRUE(input) << key.toStdString();
        if (auto* line = qobject_cast<QLineEdit*>(input)) {
            line->selectAll();
            QTest::keyClick(line, Qt::Key_Delete);
            QTest::keyClicks(line, text);
        } else if (auto* multi = qobject_cast<QPlainTextEdit*>(input)) {
            multi->setPlainText(text);
        }
    }
    void click(const QString& name)
    {
        auto* button = find<QAbstractButton>(name);
        ASSERT_TRUE(button) << name.toStdString();
        button->click();
        settle();
    }
    void openSendPanel(const Order& order, const Store& store = ecotrackStore())
    {
        runTask(showSendToEcotrackDialog(page(), order, store, sdkDeliveryCalls()));
        advance(400);
        ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("ecotrackSendForm")) != nullptr; }));
    }
    [[nodiscard]] std::vector<selvo::testing::LoggedRequest> sends() const
    {
        return StoresTestEnv::server().requests("POST", kSendPath);
    }
    void shot(const QString& name)
    {
        advance(400);
        saveScreenshot(window.get(), name);
    }
    BulkSendCore* openBulk(std::vector<Order> orders)
    {
        auto running = showBulkSendToEcotrackDialog(page(), std::move(orders), ecotrackStore(), sdkDeliveryCalls());
        advance(200);
        if (!waitFor([&] { return find<QListView>(QStringLiteral("bulkOrderList")) != nullptr; }))
            return nullptr;
        advance(200);
        return const_cast<BulkSendCore*>(
            static_cast<const BulkRowsModel*>(find<QListView>(QStringLiteral("bulkOrderList"))->model())->state());
    }
    static const char* languageName(Language language)
    {
        return language == Language::ar ? "ar" : language == Language::fr ? "fr" : "en";
    }
};

TEST_F(EcotrackDialogsTest, TheBulkDialogOpensOnlyForASelectionInAConnectedStore)
{
    struct Case {
        const char* what;
        bool withOrders;
        Store store;
        const char* text;
    };
    const Case cases[] = {
        {"empty selection", false, ecotrackStore(), "No orders selected to send to Ecotrack"},
        {"inactive", true, ecotrackStore(false), "Your store is not connected to Ecotrack"},
        {"not connected", true, parseModel<Store>(R"({"id":"s1","name":"Nour","slug":"nour","userId":"u1",
            "createdAt":"2024-01-02T09:00:00.000Z","updatedAt":"2024-01-02T09:00:00.000Z"})"),
         "Your store is not connected to Ecotrack"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Order> orders;
        if (c.withOrders)
            orders = seedOrders(3);
        runTask(showBulkSendToEcotrackDialog(page(), orders, c.store, sdkDeliveryCalls()));
        advance(300);
        EXPECT_TRUE(shownTexts().contains(QString::fromUtf8(c.text)));
        EXPECT_FALSE(find(QStringLiteral("ecotrackBulkSendDialog")));
        advance(5000);
    }
    EXPECT_TRUE(StoresTestEnv::server().requests("POST", "/stores/s1/integrations/ecotrack/sendMany").empty());
}

TEST_F(EcotrackDialogsTest, TheSendPanelPostsTheEditedRequestAndRecordsIt)
{
    const Order order = seedOrder("e1", {{"shippingNote", nullptr}});
    openSendPanel(order);
    type(QStringLiteral("remarque"), QStringLiteral("Fragile"));
    click(QStringLiteral("formDialogSubmit"));
    ASSERT_TRUE(waitFor([&] { return !StoresTestEnv::server().requests("PUT", "/orders/e1").empty(); }));
    const auto body = sends().at(0).json();
    EXPECT_EQ(body.size(), 20u);
    EXPECT_FALSE(body.contains("api_token"));
    EXPECT_EQ(body["remarque"], "@u1 \nFragile");  // the demo user's id is shorter than 8
    EXPECT_EQ(body["commune"], "Alger Centre");
    EXPECT_EQ(body["code_wilaya"], 16);
    const auto update = StoresTestEnv::server().requests("PUT", "/orders/e1").at(0).json();
    EXPECT_EQ(update["metadata"]["delivery"]["service"], "ecotrack");
    ASSERT_TRUE(waitFor([&] { return shownTexts().contains(QStringLiteral("Order sent to Ecotrack successfully")); }));
    advance(600);
    EXPECT_FALSE(find(QStringLiteral("ecotrackSendForm")));
}

// Another wilaya empties the commune; the one then chosen in it is what is posted.
TEST_F(EcotrackDialogsTest, TheSendPanelPostsTheWilayaAndCommuneChosenInIt)
{
    openSendPanel(seedOrder("e1"));
    auto* wilaya = find<QComboBox>(QStringLiteral("code_wilaya"));
    auto* commune = find<QComboBox>(QStringLiteral("commune"));
    ASSERT_TRUE(wilaya && commune);
    const int algiersCommunes = commune->count();
    wilaya->setCurrentIndex(wilaya->findData(31));
    settle();
    EXPECT_EQ(commune->currentIndex(), -1);
    EXPECT_NE(commune->count(), algiersCommunes);
    const QString oranCommune = commune->itemText(1);
    commune->setCurrentIndex(1);
    settle();
    click(QStringLiteral("formDialogSubmit"));
    ASSERT_TRUE(waitFor([&] { return !sends().empty(); }));
    const auto body = sends().at(0).json();
    EXPECT_EQ(body["code_wilaya"], 31);
    EXPECT_EQ(body["commune"], oranCommune.toStdString());
}

// An order shipped abroad: its communes come from the platform, asked with the
// state's two-digit code once the panel shows; a failed list is asked again on
// the window's clock, and the order's commune is chosen and sent. A panel closed
// while its list is on its way asks nothing more.
TEST_F(EcotrackDialogsTest, AnOrderAbroadListsItsCommunesFromThePlatform)
{
    auto& server = StoresTestEnv::server();
    for (const char* name : {"Bourg-en-Bresse", "Oyonnax"})
        server.put("cities", {{"id", std::string("FR-01-") + name}, {"countryCode", "FR"}, {"stateCode", "01"},
                              {"name", name}, {"createdAt", "2026-11-01T09:00:00.000Z"}});
    const Order order = seedOrder("e9", {{"shippingCountry", "FR"}, {"shippingState", "01"}, {"shippingCity", "Oyonnax"}});
    // Each opening asks twice, the parcel's building then the panel: the first
    // panel's list is held until it closed, the second's fails once.
    selvo::testing::AnswerGate gate;
    auto asks = std::make_shared<std::atomic<int>>(0);
    server.route("GET", "/cities", [held = gate.held(), asks](const selvo::testing::LoggedRequest&) -> std::optional<Answer> {
        const int n = ++*asks;
        if (n == 2)
            held.wait_for(std::chrono::seconds(60));
        if (n == 4)
            return Answer::json(500, {{"message", "down"}});
        return std::nullopt;
    });
    openSendPanel(order);
    ASSERT_TRUE(waitFor([&] { return *asks == 2; }));
    Route::of(find(QStringLiteral("ecotrackSendForm")))->dismiss();
    advance(600);
    gate.open();
    for (int i = 0; i < 8; ++i)
        advance(500);
    EXPECT_EQ(*asks, 2);

    openSendPanel(order);
    EXPECT_NE(find(QStringLiteral("stateNotImplemented")), nullptr);
    ASSERT_TRUE(waitFor([&] { return *asks == 4; }));
    selvo::testing::spinEventLoop(1200);
    EXPECT_EQ(*asks, 4);  // the retry waits on the window's clock
    const auto listed = [&] {
        auto* commune = find<QComboBox>(QStringLiteral("commune"));
        return commune && commune->isVisible() && commune->count() == 2;
    };
    ASSERT_TRUE(waitFor([&] { return listed() || (advance(250), false); }));
    EXPECT_EQ(*asks, 5);  // the failed list asked once more
    const auto lists = server.requests("GET", "/cities");
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists.back().queryValues("countryCode"), std::vector<std::string>{"FR"});
    EXPECT_EQ(lists.back().queryValues("stateCode"), std::vector<std::string>{"01"});
    EXPECT_EQ(find<QComboBox>(QStringLiteral("commune"))->currentText(), QStringLiteral("Oyonnax"));
    click(QStringLiteral("formDialogSubmit"));
    ASSERT_TRUE(waitFor([&] { return !sends().empty(); }));
    EXPECT_EQ(sends().at(0).json()["commune"], "Oyonnax");
    EXPECT_EQ(sends().at(0).json()["code_wilaya"], 1);
}

TEST_F(EcotrackDialogsTest, TheSendPanelChecksItsFieldsBeforeSending)
{
    struct Case {
        const char* key;
        QString text;
        const char* message;
    };
    const Case cases[] = {
        {"nom_client", QStringLiteral("   "), "This field cannot be empty."},
        {"nom_client", QString(101, QLatin1Char('a')), "Value must have a length less than or equal to 100."},
        {"weight", QStringLiteral("abc"), "Value must be numeric."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        openSendPanel(seedOrder("e1"));
        type(QString::fromLatin1(c.key), c.text);
        click(QStringLiteral("formDialogSubmit"));
        advance(200);
        EXPECT_EQ(messageUnder(QString::fromLatin1(c.key)), QString::fromUtf8(c.message));
        EXPECT_TRUE(find(QStringLiteral("ecotrackSendForm")));
        if (auto* route = Route::of(find(QStringLiteral("ecotrackSendForm"))))
            route->dismiss();
        advance(600);
    }
    EXPECT_TRUE(sends().empty());
}

// A field's check reads as the language switched to while it shows.
TEST_F(EcotrackDialogsTest, AFieldsCheckFollowsALanguageSwitch)
{
    const struct {
        const char* key;
        QString text;
        QString english, french;
    } cases[] = {
        {"nom_client", QStringLiteral("   "), QStringLiteral("This field cannot be empty."),
         QStringLiteral("Ce champ ne peut pas être vide.")},
        {"weight", QStringLiteral("abc"), QStringLiteral("Value must be numeric."), QStringLiteral("La valeur doit être numérique.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        runTask(scope->setLanguage(Language::en));
        openSendPanel(seedOrder("e1"));
        type(QString::fromLatin1(c.key), c.text);
        click(QStringLiteral("formDialogSubmit"));
        advance(200);
        EXPECT_EQ(messageUnder(QString::fromLatin1(c.key)), c.english);
        runTask(scope->setLanguage(Language::fr));
        advance(200);
        EXPECT_EQ(messageUnder(QString::fromLatin1(c.key)), c.french);
        if (auto* route = Route::of(find(QStringLiteral("ecotrackSendForm"))))
            route->dismiss();
        advance(600);
    }
    runTask(scope->setLanguage(Language::en));
    EXPECT_TRUE(sends().empty());
}

TEST_F(EcotrackDialogsTest, ARefusedSendKeepsThePanelWithTheFieldMessages)
{
    courierBook().script("ecotrack", "send",
                         CourierScript{.status = 422,
                                       .body = ordered_json{{"message", "Invalid data"},
                                                            {"errors", {{"telephone", {"Phone invalid"}}}}}});
    openSendPanel(seedOrder("e1"));
    click(QStringLiteral("formDialogSubmit"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("sendErrorCard"))->isVisible(); }));
    EXPECT_EQ(messageUnder(QStringLiteral("telephone")), QStringLiteral("Phone invalid"));
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("Invalid data\nPhone invalid")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("sendErrorLines"))->text(), QStringLiteral("• Phone invalid"));
    EXPECT_TRUE(find(QStringLiteral("ecotrackSendForm")));
    EXPECT_TRUE(courierBook().parcels("ecotrack").empty());
}

// A send refused for the order's state keeps the panel and says why in the
// merchant's language: the order changed meanwhile, or a teammate handed it to
// another courier; nothing reaches Ecotrack.
TEST_F(EcotrackDialogsTest, ASendRefusedForTheOrdersStateKeepsThePanelAndSaysWhy)
{
    const auto& d = selvo::testing::textsIn(Language::fr).ordersView().deliveryServices();
    const struct {
        const char* what;
        std::function<void(ordered_json&)> meanwhile;
        QString told;
    } cases[] = {
        {"a new phone", [](ordered_json& o) { o["customerPhone"] = "0661000000"; },
         d.orderChangedMeanwhile(QStringLiteral("e1"))},
        {"sent to Noest", [](ordered_json& o) {
             o["metadata"]["delivery"] = {{"status", "pending"}, {"service", "noest"}, {"payload", {{"tracking", "N5"}}}};
         }, d.orderAlreadySentToTracking(QStringLiteral("e1"), QStringLiteral("Noest"), QStringLiteral("N5"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openScreen(1280, 800, Language::fr);
        openSendPanel(seedOrder("e1"));
        ordered_json teammate = StoresTestEnv::server().item("orders", "e1");
        c.meanwhile(teammate);
        StoresTestEnv::server().put("orders", teammate);
        click(QStringLiteral("formDialogSubmit"));
        ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("sendErrorCard"))->isVisible(); }));
        EXPECT_TRUE(shownTexts().contains(c.told)) << shownTexts().toStdString();
        EXPECT_TRUE(find(QStringLiteral("ecotrackSendForm")));
        EXPECT_TRUE(sends().empty());
    }
}

TEST_F(EcotrackDialogsTest, ACreatedButUnrecordedSendKeepsItsTrackingAndBlocksASecondSubmit)
{
    StoresTestEnv::server().script("PUT", "/orders/e1", Answer::json(500, {{"message", "down"}}));
    openSendPanel(seedOrder("e1"));
    click(QStringLiteral("formDialogSubmit"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("sendErrorCard"))->isVisible(); }));
    const auto parcels = courierBook().parcels("ecotrack");
    ASSERT_EQ(parcels.size(), 1u);
    EXPECT_TRUE(shownTexts().contains(QString::fromStdString("(tracking " + parcels[0].tracking + "), not recorded")));
    click(QStringLiteral("formDialogSubmit"));
    advance(500);
    settle();
    EXPECT_EQ(sends().size(), 1u);
    EXPECT_EQ(courierBook().parcelsFor("ecotrack", "e1"), 1);
    // The bar reads again in the language switched to while it stays.
    runTask(scope->setLanguage(Language::fr));
    settle();
    const QString french = storesTexts(window.get()).app().orders().dialogs().ecotrack().createdNotRecorded(
        QString::fromStdString(parcels[0].tracking));
    EXPECT_TRUE(snackText().contains(french)) << snackText().toStdString();
}

// The panel closed by Escape while its send is on its way: the answer still
// tells how the send ended, a parcel made but not recorded above all.
TEST_F(EcotrackDialogsTest, APanelClosedWhileItsSendIsOnItsWayStillTellsHowItEnded)
{
    struct Case {
        const char* what;
        std::string order;
        bool recordRefused;
        QString shown;
    } cases[] = {
        {"sent", "e1", false, QStringLiteral("Order sent to Ecotrack successfully")},
        {"created, not recorded", "e2", true, QStringLiteral("), not recorded on the order")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoresTestEnv::server().clearLog();
        selvo::testing::AnswerGate gate;
        StoresTestEnv::server().route("POST", kSendPath, gate.holdThenPass());
        if (c.recordRefused)
            StoresTestEnv::server().script("PUT", "/orders/" + c.order, Answer::json(500, {{"message", "down"}}), 1);
        openSendPanel(seedOrder(c.order));
        click(QStringLiteral("formDialogSubmit"));
        ASSERT_TRUE(waitFor([&] { return !sends().empty(); }));
        EXPECT_TRUE(escapeWhileOnItsWay(
            [&] { return !find(QStringLiteral("ecotrackSendForm")); }, [&] { gate.open(); },
            [&] { return shownTexts().contains(c.shown); }))
            << shownTexts().toStdString();
        advance(12000);
    }
}

TEST_F(EcotrackDialogsTest, ABatchOfSixWithOneAlreadySent)
{
    auto orders = seedOrders(5);
    orders.insert(orders.begin() + 1, seedOrder("sent1", {{"metadata", sentDelivery("ECO-9")}}));
    BulkSendCore* state = openBulk(orders);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->skippedCount(), 1);
    EXPECT_EQ(find<QPushButton>(QStringLiteral("bulkSend"))->text(), QStringLiteral("Send (5)"));
    click(QStringLiteral("bulkSend"));
    ASSERT_TRUE(waitFor([&] { return !state->isProcessing() && state->successCount() == 5; }));
    EXPECT_EQ(referencesOf(bulkBodies().at(0)), (std::vector<std::string>{"e1", "e2", "e3", "e4", "e5"}));
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("5 order(s) sent successfully")));
    // After the send, Escape closes the dialog as its close button does.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Escape);
    advance(400);
    EXPECT_FALSE(find(QStringLiteral("ecotrackBulkSendDialog")));
}

// A courier whose state is built when the test says, or fails then.
class HeldBulkCourier final : public BulkDialogCourier {
public:
    struct Gate {
        std::coroutine_handle<>* waiting;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) const { *waiting = h; }
        void await_resume() const noexcept {}
    };
    explicit HeldBulkCourier(std::coroutine_handle<>* waiting) : m_waiting(waiting) {}
    [[nodiscard]] QString name() const override { return QStringLiteral("held"); }
    QCoro::Task<std::unique_ptr<BulkSendCore>> createState() override
    {
        co_await Gate{m_waiting};
        throw std::runtime_error("the communes did not load");
    }
    [[nodiscard]] BulkDialogTexts texts(const QWidget* context, const BulkSendCore*) const override
    {
        const auto& t = storesTexts(context);
        BulkDialogTexts out;
        out.preparing = t.ordersView().dialogs().ecotrack().preparingOrdersAndAddressData();
        out.loadError = t.g().dataError();
        return out;
    }
    QCoro::Task<> editRow(QWidget*, BulkSendCore&, std::size_t, bool) override { co_return; }

private:
    std::coroutine_handle<>* m_waiting;
};

// The bulk dialog's screens before its rows (preparing, and the failure to
// build them) read in the language the merchant switches to while they show.
TEST_F(EcotrackDialogsTest, TheBulkDialogsPreparingAndFailedScreensFollowALanguageSwitch)
{
    std::coroutine_handle<> waiting;
    auto running = showBulkSendDialogFrame(page(), std::make_unique<HeldBulkCourier>(&waiting));
    advance(300);
    ASSERT_TRUE(waitFor([&] { return bool(waiting); }));
    const auto shownIn = [this](const char* box) {
        QStringList texts;
        if (QWidget* shown = find(QString::fromLatin1(box)))
            for (auto* label : shown->findChildren<QLabel*>())
                texts << label->text();
        for (auto* button : window->findChildren<QPushButton*>(QStringLiteral("bulkLoadErrorClose")))
            texts << button->text();
        return texts.join(QLatin1Char('|')).toStdString();
    };
    const auto switchTo = [this](Language language) {
        runTask(scope->setLanguage(language));
        settle();
        return &storesTexts(window.get());
    };
    const std::string english = shownIn("bulkLoading");
    const auto* t = switchTo(Language::fr);
    EXPECT_NE(shownIn("bulkLoading"), english);
    EXPECT_EQ(shownIn("bulkLoading"), t->ordersView().dialogs().ecotrack().preparingOrdersAndAddressData().toStdString());

    std::exchange(waiting, {}).resume();
    advance(300);
    ASSERT_TRUE(find(QStringLiteral("bulkLoadError")));
    // The program's own failure is worded too; its English line is for the log.
    for (const Language language : {Language::ar, Language::en}) {
        t = switchTo(language);
        EXPECT_EQ(shownIn("bulkLoadError"), QStringList({t->g().dataError(), t->g().somethingWentWrongPleaseTryAgain(),
                                                         t->app().general().close()})
                                                .join(QLatin1Char('|'))
                                                .toStdString());
    }
    click(QStringLiteral("bulkLoadErrorClose"));
    advance(400);
    EXPECT_FALSE(find(QStringLiteral("heldBulkSendDialog")));
}

TEST_F(EcotrackDialogsTest, AHeldBatchThenFourSentAndTwoFailed)
{
    for (const Language language : {Language::en, Language::ar, Language::fr}) {
        SCOPED_TRACE(languageName(language));
        openScreen(1280, 800, language);
        courierBook().reset();
        StoresTestEnv::server().clearLog();
        auto orders = seedOrders(6);
        orders[2] = seedOrder("e3", {{"metadata", {{"riskOfReturnScoreInEcotrack", 0.56}, {"totalPreviousOrdersInEcotrack", 25}}}});
        BulkSendCore* state = openBulk(orders);
        ASSERT_TRUE(state);
        CourierScript held;
        held.create = false;
        held.delay = std::chrono::milliseconds(500);
        ordered_json created = ordered_json::array(), failed = ordered_json::array();
        for (const char* id : {"e1", "e2", "e3", "e4"})
            created.push_back({{"reference", id}, {"tracking", courierBook().create("ecotrack", "s1", id)}});
        failed.push_back({{"reference", "e5"}, {"message", "Commune inconnue"}, {"fields", {{"commune", {"Commune inconnue"}}}}});
        failed.push_back({{"reference", "e6"}, {"message", "Téléphone invalide"}});
        held.body = ordered_json{{"data", {{"created", created}, {"failed", failed}}}};
        courierBook().script("ecotrack", "sendMany", held);
        click(QStringLiteral("bulkSend"));
        ASSERT_TRUE(waitFor([&] { return state->row(5).status == BulkRowStatus::sending; }));
        settle();
        if (language == Language::en) {
            EXPECT_EQ(find<QPushButton>(QStringLiteral("bulkSend"))->text(), QStringLiteral("Sending... (0/6)"));
        }
        EXPECT_FALSE(find<QToolButton>(QStringLiteral("bulkClose"))->isEnabled());
        EXPECT_EQ(find<QPushButton>(QStringLiteral("bulkCancelOrClose"))->text(),
                  language == Language::ar   ? QStringLiteral("إلغاء")
                  : language == Language::fr ? QStringLiteral("Annuler")
                                             : QStringLiteral("Cancel"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // no close while sending
        settle();
        EXPECT_TRUE(find(QStringLiteral("ecotrackBulkSendDialog")));
        shot(QStringLiteral("bulk_sending_%1").arg(QLatin1String(languageName(language))));
        ASSERT_TRUE(waitFor([&] { return !state->isProcessing(); }));
        settle();
        EXPECT_EQ(state->successCount(), 4);
        EXPECT_EQ(state->failedCount(), 2);
        if (language == Language::en) {
            EXPECT_TRUE(shownTexts().contains(QStringLiteral("4 sent, 2 failed")));
            EXPECT_EQ(find<QPushButton>(QStringLiteral("bulkRetryFailed"))->text(), QStringLiteral("Retry failed (2)"));
        }
        shot(QStringLiteral("bulk_after_%1").arg(QLatin1String(languageName(language))));
        click(QStringLiteral("bulkRetryFailed"));
        click(QStringLiteral("bulkSend"));
        ASSERT_TRUE(waitFor([&] { return !state->isProcessing() && bulkBodies().size() == 2; }));
        EXPECT_EQ(referencesOf(bulkBodies()[1]), (std::vector<std::string>{"e5", "e6"}));
        click(QStringLiteral("bulkCancelOrClose"));
        advance(400);
        EXPECT_FALSE(find(QStringLiteral("ecotrackBulkSendDialog")));
    }
}

// The cards' own actions: a pending card opens its edit and keeps what was
// saved for the batch, a failed card's Retry edits and sends it alone (the
// dialog stays until that send has answered), a sent card copies its tracking.
TEST_F(EcotrackDialogsTest, TheCardsEditRetryAndCopyTheirRow)
{
    BulkSendCore* state = openBulk(seedOrders(2));
    ASSERT_TRUE(state);
    auto* list = find<QListView>(QStringLiteral("bulkOrderList"));
    const auto clickPart = [&](int row, int part) {
        auto* delegate = static_cast<OrderCardDelegate*>(list->itemDelegate());
        const QModelIndex index = list->model()->index(row, 0);
        const QRect rect = list->visualRect(index);
        for (int y = rect.top() + 8; y < rect.bottom(); y += 2)
            for (int x = rect.left() + 8; x < rect.right(); x += 2)
                if (delegate->partAt(rect, index, QPoint(x, y), list->layoutDirection()) == part) {
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(x, y));
                    settle();
                    return;
                }
        ADD_FAILURE() << "no part " << part << " on row " << row;
    };
    const auto editShown = [&] { return find(QStringLiteral("ecotrackEditForm")) != nullptr; };

    clickPart(0, 1);
    ASSERT_TRUE(waitFor(editShown));
    type(QStringLiteral("nom_client"), QStringLiteral("Nour Edited"));
    click(QStringLiteral("formDialogSubmit"));
    ASSERT_TRUE(waitFor([&] { return !editShown(); }));

    const std::string tracking = scriptFirstSentSecondRefused();
    click(QStringLiteral("bulkSend"));
    ASSERT_TRUE(waitFor([&] { return !state->isProcessing() && state->failedCount() == 1; }));
    ASSERT_EQ(bulkBodies().size(), 1u);
    EXPECT_EQ(bulkBodies()[0]["orders"][0].value("nom_client", ""), "Nour Edited");

    CourierScript held;
    held.delay = std::chrono::milliseconds(600);
    courierBook().script("ecotrack", "send", held);
    clickPart(1, 2);
    ASSERT_TRUE(waitFor(editShown));
    click(QStringLiteral("formDialogSubmit"));
    ASSERT_TRUE(waitFor([&] { return state->row(1).status == BulkRowStatus::sending; }));
    settle();
    EXPECT_FALSE(find<QToolButton>(QStringLiteral("bulkClose"))->isEnabled());
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("bulkCancelOrClose"))->isEnabled());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : list, Qt::Key_Escape);
    settle();
    ASSERT_TRUE(find(QStringLiteral("ecotrackBulkSendDialog")));
    ASSERT_TRUE(waitFor([&] { return state->row(1).status == BulkRowStatus::success; }));
    ASSERT_EQ(sends().size(), 1u);
    EXPECT_EQ(sends()[0].json().value("reference", ""), "e2");
    settle();
    EXPECT_TRUE(find<QToolButton>(QStringLiteral("bulkClose"))->isEnabled());
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("bulkCancelOrClose"))->isEnabled());

    clickPart(0, 2);
    EXPECT_EQ(launcher->copied, (std::vector<QString>{QString::fromStdString(tracking)}));
    // After the run's own snack bar.
    EXPECT_TRUE(waitFor([&] {
        advance(200);
        return snackText() == QStringLiteral("Tracking number copied");
    })) << snackText().toStdString();
    EXPECT_FALSE(editShown());
    click(QStringLiteral("bulkCancelOrClose"));
    advance(400);
    EXPECT_FALSE(find(QStringLiteral("ecotrackBulkSendDialog")));
}

// The bar telling how a batch ended reads in the language the merchant
// switches to while it shows, with the batch's counts.
TEST_F(EcotrackDialogsTest, TheBatchOutcomeBarFollowsALanguageSwitch)
{
    struct Case {
        const char* name;
        bool someFail;
    };
    for (const Case c : {Case{"all sent", false}, Case{"some failed", true}}) {
        SCOPED_TRACE(c.name);
        openScreen(1280, 800, Language::fr);
        courierBook().reset();
        BulkSendCore* state = openBulk(seedOrders(2));
        ASSERT_TRUE(state);
        if (c.someFail)
            scriptFirstSentSecondRefused();
        click(QStringLiteral("bulkSend"));
        ASSERT_TRUE(waitFor([&] { return !state->isProcessing() && state->successCount() + state->failedCount() == 2; }));
        const auto told = [&](const i18n::Translations& t) {
            const auto& e = t.ordersView().dialogs().ecotrack();
            return c.someFail ? e.sentFailed(1, 1) : e.orderSentSuccessfully(2);
        };
        ASSERT_TRUE(waitFor([&] { return snackText().contains(told(storesTexts(window.get()))); })) << snackText().toStdString();
        runTask(scope->setLanguage(Language::en));
        settle();
        const QString english = told(storesTexts(window.get()));
        EXPECT_TRUE(snackText().contains(english)) << snackText().toStdString() << " / " << english.toStdString();
        click(QStringLiteral("bulkCancelOrClose"));
        advance(400);
    }
}

// A store switch while a batch is on its way (the page left) keeps the dialog
// until the batch has answered, then closes it and tells how it ended over the
// window; left after the send, it closes at once.
TEST_F(EcotrackDialogsTest, ThePageLeftMidSendWaitsForTheBatchThenTellsItsEnd)
{
    navigation->page = page();
    BulkSendCore* state = openBulk(seedOrders(2));
    ASSERT_TRUE(state);
    CourierScript held;
    held.delay = std::chrono::milliseconds(600);
    courierBook().script("ecotrack", "sendMany", held);
    click(QStringLiteral("bulkSend"));
    ASSERT_TRUE(waitFor([&] { return state->row(1).status == BulkRowStatus::sending; }));
    navigation->page = nullptr;
    navigation->go(QStringLiteral("/stores/s2/orders"));
    settle();
    ASSERT_TRUE(find(QStringLiteral("ecotrackBulkSendDialog")));
    EXPECT_TRUE(state->isProcessing());
    ASSERT_TRUE(waitFor([&] {
        advance(200);
        return !find(QStringLiteral("ecotrackBulkSendDialog"));
    }));
    EXPECT_EQ(courierBook().parcels("ecotrack").size(), 2u);
    EXPECT_TRUE(waitFor([&] {
        advance(200);
        return snackText().contains(storesTexts(window.get()).ordersView().dialogs().ecotrack().orderSentSuccessfully(2));
    })) << snackText().toStdString();

    // Nothing on its way: the dialog goes with its page.
    navigation->page = page();
    ASSERT_TRUE(openBulk(seedOrders(1, "f")));
    navigation->page = nullptr;
    navigation->go(QStringLiteral("/stores/s1/orders"));
    advance(400);
    EXPECT_FALSE(find(QStringLiteral("ecotrackBulkSendDialog")));
}

// The cards from the keys: the list is the Tab stop after the header, Up and
// Down walk the cards, the side the text runs to reaches a card's button, Enter
// and Space run what a click on the marked part runs.
TEST_F(EcotrackDialogsTest, TheCardsEditRetryAndCopyFromTheKeys)
{
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(languageName(language));
        openScreen(1280, 800, language);
        courierBook().reset();
        launcher->copied.clear();
        BulkSendCore* state = openBulk(seedOrders(2));
        ASSERT_TRUE(state);
        auto* list = find<OrderCardList>(QStringLiteral("bulkOrderList"));
        ASSERT_TRUE(list);
        const auto key = [&](Qt::Key k) {
            QTest::keyClick(QApplication::focusWidget(), k);
            settle();
        };
        const Qt::Key toEnd = language == Language::ar ? Qt::Key_Left : Qt::Key_Right;
        const Qt::Key toStart = language == Language::ar ? Qt::Key_Right : Qt::Key_Left;
        const auto editShown = [&] { return find(QStringLiteral("ecotrackEditForm")) != nullptr; };

        find<QToolButton>(QStringLiteral("bulkClose"))->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), list);
        EXPECT_EQ(list->currentIndex().row(), 0);
        EXPECT_TRUE(showsFocusMark(list));
        key(Qt::Key_Return);
        ASSERT_TRUE(waitFor(editShown));
        key(Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return !editShown(); }));
        advance(400);
        EXPECT_EQ(QApplication::focusWidget(), list);

        const std::string tracking = scriptFirstSentSecondRefused();
        click(QStringLiteral("bulkSend"));
        ASSERT_TRUE(waitFor([&] { return !state->isProcessing() && state->failedCount() == 1; }));
        list->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Down);
        EXPECT_EQ(list->currentIndex().row(), 1);
        key(toEnd);
        EXPECT_EQ(list->keyPart(), 2);
        shot(QStringLiteral("bulk_card_keys_%1").arg(QLatin1String(languageName(language))));
        key(Qt::Key_Space);  // the failed card's Retry: its edit, to send it alone
        ASSERT_TRUE(waitFor(editShown));
        key(Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return !editShown(); }));
        advance(400);

        list->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Home);
        EXPECT_EQ(list->currentIndex().row(), 0);
        EXPECT_EQ(list->keyPart(), 1);
        key(Qt::Key_Return);  // a sent card has no edit
        EXPECT_FALSE(editShown());
        key(toEnd);
        key(Qt::Key_Return);
        EXPECT_EQ(launcher->copied, (std::vector<QString>{QString::fromStdString(tracking)}));
        key(toStart);
        EXPECT_EQ(list->keyPart(), 1);
        click(QStringLiteral("bulkCancelOrClose"));
        advance(400);
        EXPECT_FALSE(find(QStringLiteral("ecotrackBulkSendDialog")));
    }
}

// Enter runs only a card shown as current: with the list focused by the code,
// after a click beside it, or with the card scrolled away, the first Enter
// shows the card the next one runs.
TEST_F(EcotrackDialogsTest, EnterRunsOnlyACardShownAsCurrent)
{
    openScreen(1280, 560, Language::en);
    courierBook().reset();
    BulkSendCore* state = openBulk(seedOrders(8, "k"));
    ASSERT_TRUE(state);
    auto* list = find<OrderCardList>(QStringLiteral("bulkOrderList"));
    ASSERT_TRUE(list);
    const auto editShown = [&] { return find(QStringLiteral("ecotrackEditForm")) != nullptr; };
    const auto key = [&](Qt::Key k) {
        QTest::keyClick(list, k);
        settle();
    };
    const auto inView = [&](int row) { return list->viewport()->rect().intersects(list->visualRect(list->model()->index(row, 0))); };
    for (const FocusCame came : {FocusCame::byCode, FocusCame::afterAClickBeside, FocusCame::scrolledAway}) {
        SCOPED_TRACE(int(came));
        QLabel* beside = labelBeside(find(QStringLiteral("ecotrackBulkSendDialog")), list);
        ASSERT_TRUE(beside);
        bringFocus(list, beside, came, came == FocusCame::scrolledAway ? Qt::Key_Home : Qt::Key_Down, [&] { settle(); });
        ASSERT_EQ(QApplication::focusWidget(), list);
        const int current = list->currentIndex().row();
        ASSERT_GE(current, 0);
        EXPECT_EQ(inView(current), came != FocusCame::scrolledAway);
        key(Qt::Key_Return);
        EXPECT_FALSE(editShown()) << "nothing showed as current";
        EXPECT_TRUE(showsFocusMark(list));
        EXPECT_EQ(list->currentIndex().row(), current);
        EXPECT_TRUE(inView(current));
        key(Qt::Key_Return);
        ASSERT_TRUE(waitFor(editShown));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return !editShown(); }));
        advance(400);
    }
    EXPECT_FALSE(state->isProcessing());
    click(QStringLiteral("bulkCancelOrClose"));
    advance(400);
}

TEST_F(EcotrackDialogsTest, TheEditDialogChecksAndReturnsTheEditedParcel)
{
    const ParcelCreate parcel = runTask(buildDefaultParcelCreateRequest(seedOrder("e1"), ecotrackStore(), sdkDeliveryCalls()));
    for (const Language language : {Language::en, Language::ar, Language::fr}) {
        SCOPED_TRACE(languageName(language));
        openScreen(1280, 800, language);
        std::optional<ParcelCreate> result;
        bool done = false;
        auto run = [&]() -> QCoro::Task<> {
            LaravelValidationError errors("Invalid data", {{"telephone", {"Phone invalid"}}, {"extra", {"x", "y"}}});
            result = co_await showEditEcotrackOrder(page(), QStringLiteral("Save"), parcel, errors, ecotrackStore(),
                                                    QStringLiteral("Edit order e1"));
            done = true;
        };
        auto running = run();
        advance(400);
        ASSERT_TRUE(find(QStringLiteral("ecotrackEditForm")));
        EXPECT_EQ(messageUnder(QStringLiteral("telephone")), QStringLiteral("Phone invalid"));
        EXPECT_EQ(find<QLineEdit>(QStringLiteral("montant"))->text(), QStringLiteral("2900.0"));
        shot(QStringLiteral("edit_dialog_%1").arg(QLatin1String(languageName(language))));
        if (language != Language::en) {
            find<QAbstractButton>(QStringLiteral("formDialogCancel"))->click();
            advance(400);
            ASSERT_TRUE(waitFor([&] { return done; }));
            EXPECT_FALSE(result);
            continue;
        }
        type(QStringLiteral("nom_client"), QString(51, QLatin1Char('n')));
        type(QStringLiteral("montant"), QStringLiteral("12,5"));
        click(QStringLiteral("formDialogSubmit"));
        advance(300);
        EXPECT_FALSE(done);
        EXPECT_EQ(messageUnder(QStringLiteral("nom_client")), QStringLiteral("Value must have a length less than or equal to 50."));
        EXPECT_EQ(messageUnder(QStringLiteral("montant")), QStringLiteral("Value must be numeric."));
        type(QStringLiteral("nom_client"), QStringLiteral("Amina  Ben Salem"));
        type(QStringLiteral("montant"), QStringLiteral("12.5"));
        // Another wilaya empties the commune until one is chosen.
        find<QComboBox>(QStringLiteral("code_wilaya"))->setCurrentIndex(30);
        EXPECT_EQ(messageUnder(QStringLiteral("commune")), QStringLiteral("This field cannot be empty."));
        find<QComboBox>(QStringLiteral("commune"))->setCurrentIndex(1);
        click(QStringLiteral("formDialogSubmit"));
        advance(400);
        ASSERT_TRUE(waitFor([&] { return done; }));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->codAmount, 12.5);
        EXPECT_EQ(result->contact.firstName, "Amina");
        EXPECT_EQ(result->contact.lastName, "Ben Salem");
        EXPECT_EQ(result->address.stateCode, "31");
        EXPECT_EQ(result->orderId, "e1");
        EXPECT_FALSE(result->address.city.empty());
    }
}

// In the window's least size the failure's message, lifted above the dialog's
// buttons, lay on the amount it named, the last field: it keeps off the field
// showing the problem, in both reading directions.
TEST_F(EcotrackDialogsTest, AFailuresMessageOverTheEditDialogLeavesTheAmountInSight)
{
    const ParcelCreate parcel = runTask(buildDefaultParcelCreateRequest(seedOrder("e1"), ecotrackStore(), sdkDeliveryCalls()));
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(languageName(language));
        openScreen(460, 600, language);
        window->setGeometry(0, 0, 460, 600);
        bool done = false;
        auto run = [&]() -> QCoro::Task<> {
            LaravelValidationError errors("Invalid data", {{"montant", {"Le montant doit etre un nombre."}}});
            co_await showEditEcotrackOrder(page(), QStringLiteral("Save"), parcel, errors, ecotrackStore(),
                                           QStringLiteral("Edit order e1"));
            done = true;
        };
        auto running = run();
        advance(400);
        auto* amount = find<QLineEdit>(QStringLiteral("montant"));
        ASSERT_TRUE(amount);
        showErrorSnackBar(page(), QStringLiteral("Le montant doit etre un nombre."));
        advance(300);
        AnimatedSnackBar* bar = scope->snackBars()->current();
        ASSERT_TRUE(bar);
        const QRect shown = amount->visibleRegion().boundingRect().translated(amount->mapTo(window.get(), QPoint()));
        ASSERT_FALSE(shown.isEmpty()) << "the amount is in the dialog's sight";
        EXPECT_FALSE(bar->barRect().intersects(shown));
        shot(QStringLiteral("edit_dialog_message_%1").arg(QLatin1String(languageName(language))));
        advance(3500);
        find<QAbstractButton>(QStringLiteral("formDialogCancel"))->click();
        advance(400);
        ASSERT_TRUE(waitFor([&] { return done; }));
    }
}

TEST_F(EcotrackDialogsTest, TheRiskBanner)
{
    struct Case {
        ordered_json score;
        ordered_json total;
        std::optional<ReturnRiskLevel> level;
        qint64 returned;
    };
    const Case cases[] = {
        {0.7, 10, ReturnRiskLevel::medium, 3},   {0.3, 10, ReturnRiskLevel::high, 7},
        {0.1, 10, ReturnRiskLevel::veryHigh, 9}, {0.9, 10, ReturnRiskLevel::low, 1},
        {1.0, 5, ReturnRiskLevel::low, 0},       {0.56, 25, ReturnRiskLevel::medium, 11},
        {0, 5, ReturnRiskLevel::veryHigh, 5},    {"0.25", 4, ReturnRiskLevel::high, 3},
        {"", 4, ReturnRiskLevel::veryHigh, 4},   {0.5, 0, std::nullopt, 0},
        {0.5, "x", std::nullopt, 0},             {0.5, 5.0, std::nullopt, 0},
        {"nan", 5, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score.dump() + " / " + c.total.dump());
        const auto risk = ecotrackReturnRisk(Json(c.score), Json(c.total));
        ASSERT_EQ(risk.has_value(), c.level.has_value());
        if (risk) {
            EXPECT_EQ(risk->level, *c.level);
            EXPECT_EQ(risk->returned, c.returned);
        }
    }
    for (const Language language : {Language::en, Language::ar, Language::fr}) {
        openScreen(520, 200, language);
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        auto* medium = new EcotrackRiskBanner(Json(0.56), Json(25));
        auto* high = new EcotrackRiskBanner(Json(0.1), Json(10));
        auto* low = new EcotrackRiskBanner(Json(0.9), Json(10));
        auto* none = new EcotrackRiskBanner(Json(0.5), Json(5.0));
        for (auto* banner : {medium, high, low, none})
            column->addWidget(banner);
        column->addStretch(1);
        show(box);
        if (language == Language::en) {
            EXPECT_EQ(medium->text(), QStringLiteral("Medium return risk, 11 of 25 orders returned"));
        }
        EXPECT_EQ(returnRiskColor(medium->risk()->level), QColor(0xEF, 0x6C, 0x00));
        EXPECT_EQ(none->height(), 0);
        shot(QStringLiteral("risk_banner_%1").arg(QLatin1String(languageName(language))));
    }
}

TEST_F(EcotrackDialogsTest, SendPanelScreenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "pictures only";
    for (const Language language : {Language::en, Language::ar, Language::fr}) {
        openScreen(1280, 800, language);
        courierBook().script("ecotrack", "send",
                             CourierScript{.status = 422,
                                           .body = ordered_json{{"message", "Invalid data"},
                                                                {"errors", {{"telephone", {"Phone invalid"}}}}}});
        openSendPanel(seedOrder("e1", {{"shippingNote", "Fragile"}}));
        shot(QStringLiteral("send_panel_%1").arg(QLatin1String(languageName(language))));
        click(QStringLiteral("formDialogSubmit"));
        ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("sendErrorCard"))->isVisible(); }));
        shot(QStringLiteral("send_panel_refused_%1").arg(QLatin1String(languageName(language))));
    }
}

}  // namespace
}  // namespace selvo::ui::testing
