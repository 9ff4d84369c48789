// The order form state against the stand-in server: geography requests,
// shipping tables, the recalculation countdown, saving and error mapping; the
// order page's holder over fake calls.
#include "selvo_deroruda/src/orders/order_form/order_form_parts.h"
#include "selvo_deroruda/src/orders/order_form/order_form_state.h"
#include "selvo_deroruda/src/orders/order_form/update_order_page.h"

#include "selvo/selvo.h"
#include "selvo/stores/store_repository.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/translation_table.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/clock_delay.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_test_env.h"
#include "testing/locale_texts.h"
#include "testing/run_task.h"
#include "testing/stand_in/answer_gate.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::runTask;
using selvo::testing::spinEventLoop;
using selvo::testing::waitUntil;

class OrderFormStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StoresTestEnv::reset();
        StoresTestEnv::signInDemo();
        server().clearLog();
    }

    static selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }

    static void settle(int rounds = 20)
    {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            spinEventLoop(5);
        }
    }

    [[nodiscard]] static std::size_t count(const std::string& method, const std::string& path)
    {
        return server().requests(method, path).size();
    }

    // The server stores the first create, but its answer never arrives.
    static void loseTheFirstCreatesAnswer()
    {
        auto dropped = std::make_shared<std::atomic<bool>>(false);
        server().route("POST", "/orders", [dropped](const selvo::testing::LoggedRequest& request)
                                              -> std::optional<selvo::testing::Answer> {
            if (dropped->exchange(true))
                return std::nullopt;
            ordered_json order = request.json();
            for (const char* key : {"subtotal", "total", "calculatedTotal"})
                order[key] = 0;
            order["createdAt"] = "2026-12-15T10:00:00.000Z";
            order["updatedAt"] = "2026-12-15T10:00:00.000Z";
            server().put("orders", order);
            return selvo::testing::Answer{.status = 200, .body = "{\"id\":", .dropConnection = true};
        });
    }

    [[nodiscard]] static Store store(const char* id) { return runTask(sv.stores.find(QString::fromLatin1(id))); }
    [[nodiscard]] static Order order(const char* id) { return runTask(sv.orders.find(QString::fromLatin1(id))); }

    std::unique_ptr<OrderFormState> open(std::optional<Order> order, std::optional<Store> store)
    {
        auto state = std::make_unique<OrderFormState>(OrderFormState::Options{
            .order = std::move(order), .store = std::move(store), .calls = sdkOrderFormCalls(), .clock = &clock});
        state->start();
        return state;
    }

    ManualClock clock;
};

// A save's failure as it reads in English.
std::string errorText(const OrderSaveError& error)
{
    return saveErrorText(error).in(selvo::testing::textsIn(i18n::AppLocale::en)).toStdString();
}

Order orderWithLines(std::vector<std::pair<std::string, int>> lines, const char* state = "16")
{
    Order order = selvo::testing::runTask(sv.orders.find(QStringLiteral("o1000")));
    std::vector<OrderItem> items;
    for (const auto& [product, quantity] : lines) {
        OrderItem item;
        item.productId = product;
        item.productName = product;
        item.quantity = quantity;
        item.price = 1000;
        items.push_back(item);
    }
    return order.copyWith([&](Order& o) {
        o.items = items;
        o.shippingState = state;
        o.shippingCountry = std::nullopt;
    });
}

TEST_F(OrderFormStateTest, CountryRuleAndGeographyRequests)
{
    {
        auto state = open(std::nullopt, store("s1"));
        ASSERT_TRUE(waitUntil([&] { return state->values().shippingCountry == QLatin1String("DZ"); }));
        settle();
        EXPECT_EQ(count("GET", "/countries") + count("GET", "/states") + count("GET", "/cities"), 0u);
        EXPECT_EQ(controlSummaryText(state->values(), selvo::testing::textsIn(i18n::AppLocale::en)),
                  QStringLiteral("Draft • Unpaid • Pending"));
    }
    server().clearLog();
    auto state = open(std::nullopt, store("s9"));
    ASSERT_TRUE(waitUntil([] { return !server().requests("GET", "/states").empty(); }));
    ASSERT_TRUE(waitUntil([&] { return count("GET", "/countries") >= 1; }));  // both go out at once
    settle();
    EXPECT_EQ(count("GET", "/countries"), 1u);
    EXPECT_EQ(server().requests("GET", "/states")[0].queryValues("countryCode"), std::vector<std::string>{"FR"});
    EXPECT_TRUE(state->values().shippingCountry.isEmpty());

    state->chooseState(QStringLiteral("FR"), QStringLiteral("75"));
    state->loadCities(QStringLiteral("FR"), QStringLiteral("75"));
    ASSERT_TRUE(waitUntil([&] { return count("GET", "/cities") >= 1; }));
    settle();
    EXPECT_EQ(count("GET", "/cities"), 1u);
}

TEST_F(OrderFormStateTest, ShippingTablesOfTheLinesAreLoadedOnce)
{
    // p61 and p63 use sp-home, p62 sp-express: the lines give A, B, A.
    auto state = open(orderWithLines({{"p61", 1}, {"p62", 1}, {"p63", 1}}, ""), store("s1"));
    ASSERT_TRUE(waitUntil([&] { return state->shippingPriceList() && state->shippingPriceList()->phase
                                                                          == PendingList<ShippingPrice>::Phase::done; }));
    settle();
    for (const char* id : {"/products/p61", "/products/p62", "/products/p63"})
        EXPECT_EQ(count("GET", id), 1u) << id;
    EXPECT_EQ(count("GET", "/shipping_prices/sp-home"), 1u);
    EXPECT_EQ(count("GET", "/shipping_prices/sp-express"), 0u);
    const auto lists = server().requests("GET", "/shipping_prices");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].queryValues("store_id"), std::vector<std::string>{"s1"});
    EXPECT_EQ(lists[0].queryValues("in"), (std::vector<std::string>{"sp-home", "sp-express"}));
    EXPECT_EQ(state->shippingPriceList()->items.size(), 2u);

    // Built-in mode: a wilaya empties the city.
    state->edit([](OrderFormValues& v) { v.shippingCity = QStringLiteral("4"); });
    state->chooseWilaya(9);
    EXPECT_EQ(state->values().shippingState, QStringLiteral("9"));
    EXPECT_TRUE(state->values().shippingCity.isEmpty());
}

// The table chosen last is the one the form keeps: an earlier choice whose
// answer comes after it replaces neither the table nor its id.
TEST_F(OrderFormStateTest, AnEarlierTableChoiceAnsweredLateLeavesTheLastOne)
{
    auto calls = std::make_shared<OrderFormCalls>(*sdkOrderFormCalls());
    int answered = 0;
    calls->findShippingPrice = [find = calls->findShippingPrice, &answered, this](QString id) -> QCoro::Task<ShippingPrice> {
        if (id == QLatin1String("sp-express"))
            co_await ClockDelay{&clock, milliseconds(1000)};  // answers once the test clock moves
        auto finding = find(id);
        ShippingPrice table = co_await std::move(finding);
        ++answered;
        co_return table;
    };
    // p61 uses sp-home, p62 sp-express: the form opens on sp-home.
    OrderFormState state(OrderFormState::Options{.order = orderWithLines({{"p61", 1}, {"p62", 1}}, ""),
                                                 .store = store("s1"),
                                                 .calls = calls,
                                                 .clock = &clock});
    state.start();
    ASSERT_TRUE(waitUntil([&] { return state.selectedShippingPrice() && answered == 1; }));
    EXPECT_EQ(state.selectedShippingPrice()->id, "sp-home");

    state.chooseShippingPrice(QStringLiteral("sp-express"));
    state.chooseShippingPrice(QStringLiteral("sp-home"));
    ASSERT_TRUE(waitUntil([&] { return answered == 2; }));
    clock.advance(milliseconds(1000));
    ASSERT_TRUE(waitUntil([&] { return answered == 3; }));
    EXPECT_EQ(state.selectedShippingPriceId(), std::optional<QString>(QStringLiteral("sp-home")));
    ASSERT_TRUE(state.selectedShippingPrice());
    EXPECT_EQ(state.selectedShippingPrice()->id, "sp-home");
}

// The lines' shipping tables are those of the lines as they are now: a line
// taken out while the tables of the lines before were still being read leaves
// its table out.
TEST_F(OrderFormStateTest, TheLineTablesFollowTheLatestLines)
{
    auto calls = std::make_shared<OrderFormCalls>(*sdkOrderFormCalls());
    int slowAnswered = 0;
    calls->findProduct = [find = calls->findProduct, &slowAnswered, this](QString id) -> QCoro::Task<Product> {
        const bool slow = id == QLatin1String("p62");
        if (slow)
            co_await ClockDelay{&clock, milliseconds(1000)};  // answers once the test clock moves
        auto finding = find(id);
        Product product = co_await std::move(finding);
        slowAnswered += slow ? 1 : 0;
        co_return product;
    };
    // p61 uses sp-home, p62 sp-express.
    OrderFormState state(OrderFormState::Options{.order = orderWithLines({{"p61", 1}}, ""),
                                                 .store = store("s1"),
                                                 .calls = calls,
                                                 .clock = &clock});
    state.start();
    const std::vector<QString> home{QStringLiteral("sp-home")};
    ASSERT_TRUE(waitUntil([&] { return state.shippingPriceIds() == home && state.selectedShippingPrice(); }));
    Product p62;
    p62.id = "p62";
    p62.name = "p62";
    p62.price = 1000;
    state.addProduct(p62);
    state.removeOrderItemAt(1);
    settle();
    EXPECT_EQ(state.shippingPriceIds(), home);
    clock.advance(milliseconds(1000));
    ASSERT_TRUE(waitUntil([&] { return slowAnswered == 1; }));
    settle();
    EXPECT_EQ(state.shippingPriceIds(), home);
    EXPECT_FALSE(state.shippingPriceList());  // one table: nothing to pick from
    ASSERT_TRUE(state.selectedShippingPrice());
    EXPECT_EQ(state.selectedShippingPrice()->id, "sp-home");
}

TEST_F(OrderFormStateTest, RecalculationCountdown)
{
    // A store with countries: no "DZ" default, so the order keeps no country.
    auto state = open(orderWithLines({{"p1", 2}}), store("s9"));
    settle();
    clock.advance(milliseconds(499));
    settle();
    EXPECT_EQ(count("POST", "/orders/calculate"), 0u);
    clock.advance(milliseconds(1));
    ASSERT_TRUE(waitUntil([] { return !server().requests("POST", "/orders/calculate").empty(); }));
    const auto body = server().requests("POST", "/orders/calculate")[0].json();
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"storeId", "items", "shippingState", "shippingType", "shippingAddress"}));
    ASSERT_TRUE(waitUntil([&] { return !state->isRecalculating(); }));
    ASSERT_TRUE(state->order());
    EXPECT_EQ(state->order()->subtotal.toDouble(), 2000);

    // Four quantity changes 150 ms apart: one request, 500 ms after the last.
    server().clearLog();
    for (int i = 0; i < 4; ++i) {
        auto line = state->values().items[0];
        line.quantity = 3 + i;
        state->updateOrderItem(line, 0);
        settle(5);
        clock.advance(milliseconds(150));
        settle(5);
    }
    EXPECT_EQ(count("POST", "/orders/calculate"), 0u);
    clock.advance(milliseconds(350));
    ASSERT_TRUE(waitUntil([] { return !server().requests("POST", "/orders/calculate").empty(); }));
    settle();
    EXPECT_EQ(count("POST", "/orders/calculate"), 1u);

    // A 422 answer changes nothing.
    ASSERT_TRUE(waitUntil([&] { return !state->isRecalculating(); }));
    const Order before = *state->order();
    server().script("POST", "/orders/calculate", selvo::testing::Answer::json(422, {{"errors", ordered_json::array({{{"message", "no"}}})}}));
    state->triggerRecalculate();
    clock.advance(milliseconds(500));
    ASSERT_TRUE(waitUntil([&] { return !state->isRecalculating() && count("POST", "/orders/calculate") == 2; }));
    settle();
    EXPECT_EQ(*state->order(), before);
}

Product productOf(const char* id, int price)
{
    Product product;
    product.id = id;
    product.name = id;
    product.price = price;
    return product;
}

// A new order in wilaya 16: every change of its lines is priced 500 ms later,
// without waiting for the lines' shipping tables (p404 has none to find).
TEST_F(OrderFormStateTest, EveryLineChangeIsPricedAfterTheCountdown)
{
    auto state = open(std::nullopt, store("s1"));
    state->chooseWilaya(16);
    const struct Step {
        const char* change;
        std::function<void(OrderFormState&)> apply;
        std::size_t lines;
        double subtotal;
    } steps[] = {
        {"add", [](OrderFormState& s) { s.addProduct(productOf("p61", 3200)); }, 1, 3200},
        {"add a product that cannot be found", [](OrderFormState& s) { s.addProduct(productOf("p404", 500)); }, 2, 3700},
        {"quantity", [](OrderFormState& s) {
             OrderItem line = s.values().items[0];
             line.quantity = 3;
             s.updateOrderItem(line, 0);
         }, 2, 10100},
        {"price", [](OrderFormState& s) {
             OrderItem line = s.values().items[1];
             line.price = 800;
             s.updateOrderItem(line, 1);
         }, 2, 10400},
        {"remove", [](OrderFormState& s) { s.removeOrderItemAt(0); }, 1, 800},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        server().clearLog();
        step.apply(*state);
        clock.advance(milliseconds(499));
        settle(5);
        EXPECT_EQ(count("POST", "/orders/calculate"), 0u);
        clock.advance(milliseconds(1));
        ASSERT_TRUE(waitUntil([&] {
            return state->lastPricing() && state->lastPricing()->subtotal.toDouble() == step.subtotal;
        })) << (state->lastPricing() ? state->lastPricing()->subtotal.toDouble() : -1);
        EXPECT_EQ(state->lastPricing()->calculatedTotal.toDouble(), step.subtotal + 600);
        const auto sent = server().requests("POST", "/orders/calculate");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].json()["items"].size(), step.lines);
        ASSERT_TRUE(waitUntil([&] { return !state->isRecalculating(); }));
    }
}

// A line added while the price of the earlier lines is on its way is priced
// once that answer is in.
TEST_F(OrderFormStateTest, ALineAddedDuringARequestIsPricedAfterIt)
{
    auto state = open(std::nullopt, store("s1"));
    state->chooseWilaya(16);
    selvo::testing::AnswerGate gate;
    std::atomic<int> held{0};
    server().route("POST", "/orders/calculate", [&held, wait = gate.held()](const selvo::testing::LoggedRequest&)
                                                     -> std::optional<selvo::testing::Answer> {
        if (held++ == 0)
            wait.wait_for(std::chrono::seconds(60));
        return std::nullopt;
    });
    state->addProduct(productOf("p61", 3200));
    clock.advance(milliseconds(500));
    ASSERT_TRUE(waitUntil([&] { return state->isRecalculating() && held == 1; }));
    state->addProduct(productOf("p62", 1200));
    clock.advance(milliseconds(500));  // ends while the first request is held
    settle(5);
    EXPECT_EQ(count("POST", "/orders/calculate"), 1u);
    gate.open();
    ASSERT_TRUE(waitUntil([&] { return state->lastPricing() && !state->isRecalculating(); }));
    EXPECT_EQ(state->lastPricing()->subtotal.toDouble(), 3200);
    clock.advance(milliseconds(500));
    ASSERT_TRUE(waitUntil([&] { return state->lastPricing()->subtotal.toDouble() == 4400; }));
    EXPECT_EQ(count("POST", "/orders/calculate"), 2u);
}

TEST_F(OrderFormStateTest, CreateThenUpdateAndRetryKeepsTheId)
{
    auto state = open(std::nullopt, store("s1"));
    settle();
    state->edit([](OrderFormValues& v) {
        v.customerName = QStringLiteral("Nadia");
        v.customerEmail = QStringLiteral("nadia@example.dz");
    });
    loseTheFirstCreatesAnswer();
    const std::size_t before = server().items("orders").size();
    runTask(state->save());
    EXPECT_EQ(state->saveStatus(), SaveStatus::error);
    const std::string firstId = server().requests("POST", "/orders")[0].json()["id"];
    EXPECT_EQ(state->pendingCreateId(), firstId);

    runTask(state->save());
    ASSERT_EQ(state->saveStatus(), SaveStatus::success) << (state->saveError() ? errorText(*state->saveError()) : "");
    const auto posts = server().requests("POST", "/orders");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1].json()["id"], firstId);
    EXPECT_EQ(server().items("orders").size(), before + 1);
    ASSERT_TRUE(state->order());

    runTask(state->save());
    EXPECT_EQ(state->saveStatus(), SaveStatus::success);
    EXPECT_EQ(count("PUT", "/orders/" + firstId), 1u);
}

// Changed after the lost answer, the form's values reach the order the first
// try made: the create sent again answers that order, the change goes as an update.
TEST_F(OrderFormStateTest, ARetriedCreateCarriesWhatChangedSinceTheLostTry)
{
    auto state = open(std::nullopt, store("s1"));
    settle();
    state->edit([](OrderFormValues& v) {
        v.customerName = QStringLiteral("Nadia");
        v.customerPhone = QStringLiteral("0555000001");
    });
    loseTheFirstCreatesAnswer();
    runTask(state->save());
    ASSERT_EQ(state->saveStatus(), SaveStatus::error);
    const std::string id = state->pendingCreateId();
    ASSERT_TRUE(server().find("orders", id));
    state->edit([](OrderFormValues& v) { v.customerPhone = QStringLiteral("0555000002"); });

    // What the form shows at each redraw while the create and its update run.
    std::vector<QString> shown;
    QObject::connect(state.get(), &OrderFormState::changed, [&] { shown.push_back(state->values().customerPhone); });
    runTask(state->save());
    ASSERT_EQ(state->saveStatus(), SaveStatus::success) << (state->saveError() ? errorText(*state->saveError()) : "");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), QStringLiteral("0555000001")), 0);
    EXPECT_EQ(server().item("orders", id)["customerPhone"], "0555000002");
    EXPECT_EQ(server().item("orders", id)["customerName"], "Nadia");
    EXPECT_EQ(state->values().customerPhone, QStringLiteral("0555000002"));
    EXPECT_FALSE(state->hasEdits());
}

TEST_F(OrderFormStateTest, FailedSavesMapOntoFields)
{
    auto state = open(order("o-review"), store("s9"));
    settle();
    server().script("PUT", "/orders/o-review",
                    selvo::testing::Answer::json(422, {{"errors", ordered_json::array({{{"message", "Bad phone"}, {"field", "customerPhone"}}})}}), 1);
    runTask(state->save());
    EXPECT_EQ(state->saveStatus(), SaveStatus::error);
    EXPECT_EQ(state->errorMessageOf(QStringLiteral("customerPhone")), QStringLiteral("Bad phone"));
    EXPECT_EQ(state->errorMessageOf(QStringLiteral("customerName")), std::nullopt);

    server().script("PUT", "/orders/o-review", selvo::testing::Answer::json(401, {{"message", "Unauthenticated"}}), 1);
    runTask(state->save());
    ASSERT_TRUE(state->saveError() && state->saveError()->validation);
    EXPECT_EQ(state->saveError()->validation->messages(), std::vector<std::string>{"Unauthenticated"});
    EXPECT_EQ(state->errorMessageOf(QStringLiteral("customerPhone")), std::nullopt);

    server().script("PUT", "/orders/o-review",
                    selvo::testing::Answer::json(422, {{"errors", ordered_json::array({{{"message", "the color FIELD is required"}, {"field", "customFields"}}})}}), 1);
    runTask(state->save());
    EXPECT_EQ(state->errorMessageOf(QStringLiteral("customFields.color")), QStringLiteral("the color FIELD is required"));
    EXPECT_EQ(state->errorMessageOf(QStringLiteral("customFields.size")), std::nullopt);
    state->setCustomField("color", Json("Bleu"));
    EXPECT_FALSE(state->saveError());
}

TEST_F(OrderFormStateTest, UpdateKeepsWhatTheServerGainedMeanwhile)
{
    auto state = open(order("o-review"), store("s9"));
    settle();
    // A courier link and a history entry written after the form opened.
    ordered_json stored = server().item("orders", "o-review");
    stored["metadata"]["delivery"] = {{"status", "pending"}, {"service", "yalidine"}};
    const ordered_json entry = {{"createdAt", "2026-12-15T10:00:00.000Z"}, {"status", "review"},
                                {"deliveryStatus", "pending"}, {"paymentStatus", "unpaid"},
                                {"message", "Sent"}, {"code", "delivery.sent"}, {"userId", "u1"}};
    auto& history = stored["metadata"]["history"];
    history.insert(history.begin(), entry);
    server().put("orders", stored);
    state->edit([](OrderFormValues& v) { v.internalNote = QStringLiteral("Appeler avant midi"); });
    runTask(state->save());
    ASSERT_EQ(state->saveStatus(), SaveStatus::success);
    const auto body = server().requests("PUT", "/orders/o-review")[0].json();
    EXPECT_FALSE(body.contains("status"));
    EXPECT_FALSE(body.contains("paymentStatus"));
    EXPECT_FALSE(body.contains("deliveryStatus"));
    const ordered_json saved = server().item("orders", "o-review");
    EXPECT_EQ(saved["metadata"]["delivery"]["service"], "yalidine");
    EXPECT_EQ(saved["metadata"]["history"].size(), 3u);
    EXPECT_EQ(saved["metadata"]["note"], "Appeler avant midi");
}

// Others change the order while the form is open: a save sends only what the
// form changed, so their changes stay, and the next save starts from the answer.
TEST_F(OrderFormStateTest, ASaveKeepsWhatOthersChangedWhileTheFormWasOpen)
{
    auto state = open(order("o-review"), store("s9"));
    settle();
    // A status swipe in the list, a courier hand-over's address, a teammate's lines.
    ordered_json stored = server().item("orders", "o-review");
    stored["status"] = "accepted";
    stored["shippingAddress"] = "Bureau Bab Ezzouar";
    stored["items"].erase(1);
    server().put("orders", stored);

    state->edit([](OrderFormValues& v) { v.customerName = QStringLiteral("Nadia Belkacem"); });
    runTask(state->save());
    ASSERT_EQ(state->saveStatus(), SaveStatus::success);
    const auto body = server().requests("PUT", "/orders/o-review")[0].json();
    EXPECT_EQ(body, (ordered_json{{"customerName", "Nadia Belkacem"}, {"storeId", "s9"}}));
    ordered_json saved = server().item("orders", "o-review");
    EXPECT_EQ(saved["customerName"], "Nadia Belkacem");
    EXPECT_EQ(saved["status"], "accepted");
    EXPECT_EQ(saved["shippingAddress"], "Bureau Bab Ezzouar");
    EXPECT_EQ(saved["items"].size(), 1u);
    // The form shows the server's copy now.
    EXPECT_EQ(state->values().orderStatus, OrderStatus::accepted);
    EXPECT_EQ(state->values().shippingAddress, QStringLiteral("Bureau Bab Ezzouar"));

    // The name changed elsewhere again; the form's lines go, the name stays the server's.
    stored = server().item("orders", "o-review");
    stored["customerName"] = "Nadia H.";
    server().put("orders", stored);
    server().clearLog();
    OrderItem line = state->values().items[0];
    line.quantity = 5;
    state->updateOrderItem(line, 0);
    runTask(state->save());
    ASSERT_EQ(state->saveStatus(), SaveStatus::success);
    const auto second = server().requests("PUT", "/orders/o-review")[0].json();
    EXPECT_FALSE(second.contains("customerName"));
    ASSERT_TRUE(second.contains("items"));
    saved = server().item("orders", "o-review");
    EXPECT_EQ(saved["customerName"], "Nadia H.");
    ASSERT_EQ(saved["items"].size(), 1u);
    EXPECT_EQ(saved["items"][0]["quantity"], 5);
}

// The order written elsewhere while its form is open (another screen, a
// teammate heard through the hub): the fields left as they were show the new
// values, one typed here keeps its text. That one was changed there too: the
// save tells it with the value there and sends nothing; the next save sends it.
TEST_F(OrderFormStateTest, AnOpenFormShowsTheOrderWrittenElsewhereAndKeepsWhatWasTyped)
{
    auto state = open(order("o-review"), store("s9"));
    settle();
    state->edit([](OrderFormValues& v) { v.customerName = QStringLiteral("Nadia Belkacem"); });
    OrderUpdate elsewhere;
    elsewhere.storeId = "s9";
    elsewhere.customerName = "Nadia H.";
    elsewhere.shippingAddress = "Bureau Bab Ezzouar";
    elsewhere.status = OrderStatus::accepted;
    runTask(sv.orders.update(elsewhere, QStringLiteral("o-review")));
    ASSERT_TRUE(waitUntil([&] { return state->values().shippingAddress == QStringLiteral("Bureau Bab Ezzouar"); }));
    EXPECT_EQ(state->values().orderStatus, OrderStatus::accepted);
    EXPECT_EQ(state->values().customerName, QStringLiteral("Nadia Belkacem"));
    EXPECT_TRUE(state->hasEdits());

    server().clearLog();
    runTask(state->save());
    ASSERT_EQ(state->saveStatus(), SaveStatus::error);
    EXPECT_NE(errorText(*state->saveError()).find("Changed elsewhere while you were editing: Customer Name (Nadia H.)"),
              std::string::npos)
        << errorText(*state->saveError());
    EXPECT_EQ(count("PUT", "/orders/o-review"), 0u);
    EXPECT_EQ(state->values().customerName, QStringLiteral("Nadia Belkacem"));

    server().clearLog();
    runTask(state->save());
    ASSERT_EQ(state->saveStatus(), SaveStatus::success);
    const auto body = server().requests("PUT", "/orders/o-review")[0].json();
    EXPECT_EQ(body, (ordered_json{{"customerName", "Nadia Belkacem"}, {"storeId", "s9"}}));
    // Its own update's notice reads nothing again.
    settle();
    EXPECT_EQ(count("GET", "/orders/o-review"), 1u);
}

// A teammate writes the order while the hub is away (nothing heard): the save
// reads it first, sends only what was typed, and tells a field typed here that
// the teammate set to another value instead of writing over it.
TEST_F(OrderFormStateTest, ASaveOverAnUnheardTeammatesWriteTellsAFieldChangedOnBothSides)
{
    struct Case {
        const char* what;
        ordered_json theirs;
        std::function<void(OrderFormValues&)> mine;
        std::string told;  // empty: the first save sends
        ordered_json sent;
    };
    const Case cases[] = {
        {"their phone, my name", {{"customerPhone", "0661000000"}},
         [](OrderFormValues& v) { v.customerName = QStringLiteral("Nadia Belkacem"); }, {},
         {{"customerName", "Nadia Belkacem"}, {"storeId", "s9"}}},
        {"their name, my name", {{"customerName", "Nadia H."}},
         [](OrderFormValues& v) { v.customerName = QStringLiteral("Nadia Belkacem"); }, "Customer Name (Nadia H.)",
         {{"customerName", "Nadia Belkacem"}, {"storeId", "s9"}}},
        {"their name as mine", {{"customerName", "Nadia Belkacem"}},
         [](OrderFormValues& v) { v.customerName = QStringLiteral("Nadia Belkacem"); }, {},
         {{"customerName", "Nadia Belkacem"}, {"storeId", "s9"}}},
        {"their line's price and quantity, my line's price", ordered_json::object(),
         [](OrderFormValues& v) { v.items[0].price = 1500; }, "Order Items", {}},
        {"their address and note, my address", {{"shippingAddress", "Bureau Bab Ezzouar"}, {"shippingNote", "Fragile"}},
         [](OrderFormValues& v) { v.shippingAddress = QStringLiteral("Cité 20 août"); },
         "Shipping Address (Bureau Bab Ezzouar)", {{"shippingAddress", "Cité 20 août"}, {"storeId", "s9"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoresTestEnv::reset();
        auto state = open(order("o-review"), store("s9"));
        settle();
        state->edit(c.mine);
        ordered_json stored = server().item("orders", "o-review");
        stored.update(c.theirs);
        const bool lines = c.theirs.empty();  // the lines' case
        if (lines) {
            stored["items"][0]["price"] = 1300;
            stored["items"][0]["quantity"] = 4;
        }
        server().put("orders", stored);

        server().clearLog();
        runTask(state->save());
        if (!c.told.empty()) {
            ASSERT_EQ(state->saveStatus(), SaveStatus::error);
            EXPECT_NE(errorText(*state->saveError()).find(c.told), std::string::npos) << errorText(*state->saveError());
            EXPECT_EQ(count("PUT", "/orders/o-review"), 0u);
            // Their other changes show; what was typed stays.
            if (c.theirs.contains("shippingNote")) {
                EXPECT_EQ(state->values().shippingNote, QStringLiteral("Fragile"));
            }
            runTask(state->save());
        }
        ASSERT_EQ(state->saveStatus(), SaveStatus::success);
        const auto puts = server().requests("PUT", "/orders/o-review");
        ASSERT_EQ(puts.size(), 1u);
        if (lines) {
            // The price typed here over theirs, their quantity kept.
            const ordered_json saved = server().item("orders", "o-review");
            EXPECT_EQ(saved["items"][0]["price"], 1500);
            EXPECT_EQ(saved["items"][0]["quantity"], 4);
            continue;
        }
        EXPECT_EQ(nlohmann::json::parse(puts[0].json().dump()), nlohmann::json::parse(c.sent.dump()));  // in any order
        const ordered_json saved = server().item("orders", "o-review");
        for (const auto& [key, value] : c.theirs.items())
            if (!c.sent.contains(key)) {
                EXPECT_EQ(saved[key], value) << key;
            }
    }
}

// A teammate changes a line's quantity and fills another custom field while
// the form is open; the form changes the other line and its own field: both
// sides' changes are on the order after the save.
TEST_F(OrderFormStateTest, ASaveKeepsTheLinesAndCustomFieldsATeammateChangedMeanwhile)
{
    auto state = open(order("o-review"), store("s9"));
    settle();
    ordered_json stored = server().item("orders", "o-review");
    stored["items"][0]["quantity"] = 4;
    stored["customFields"]["size"] = "XL";
    server().put("orders", stored);

    OrderItem line = state->values().items[1];
    line.quantity = 2;
    state->updateOrderItem(line, 1);
    state->edit([](OrderFormValues& v) { v.customFields = Json::parse(R"({"color":"Bleu"})"); });
    runTask(state->save());
    ASSERT_EQ(state->saveStatus(), SaveStatus::success);
    const ordered_json saved = server().item("orders", "o-review");
    ASSERT_EQ(saved["items"].size(), 2u);
    EXPECT_EQ(saved["items"][0]["quantity"], 4);
    EXPECT_EQ(saved["items"][1]["quantity"], 2);
    EXPECT_EQ(saved["customFields"], (ordered_json{{"color", "Bleu"}, {"size", "XL"}}));
}

// The form changed a line and a custom field, then a teammate's write is
// announced (one line removed, another's quantity changed, another field
// filled): the form shows the teammate's with its own changes over them, and
// the save keeps both. A line the form changed that the teammate removed stays
// on screen and refuses the save.
TEST_F(OrderFormStateTest, AnAnnouncedTeammatesLinesStayUnderTheFormsOwnLineChanges)
{
    ordered_json seeded = server().item("orders", "o-review");  // the dress, the belt
    seeded["items"].push_back({{"productId", "p62"}, {"productName", "Sac"}, {"quantity", 1}, {"price", 800}, {"discount", 0}});
    server().put("orders", seeded);
    const auto quantities = [](const std::vector<OrderItem>& items) {
        std::vector<std::pair<std::string, double>> out;
        for (const OrderItem& item : items)
            out.emplace_back(item.productId, item.quantity.toDouble());
        return out;
    };
    using Quantities = std::vector<std::pair<std::string, double>>;
    struct Case {
        const char* what;
        std::size_t changedBefore;  // the line the form changes before the notice
        Quantities shown;           // the form's lines once the notice was taken
        bool refused;
        Quantities saved;
    };
    const Case cases[] = {
        {"the bag changed here", 2, {{"p63", 5}, {"p62", 2}}, false, {{"p63", 5}, {"p62", 3}}},
        {"the dress changed here", 0, {{"p63", 5}, {"p62", 1}, {"p61", 4}}, true, {{"p63", 5}, {"p62", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server().put("orders", seeded);
        auto state = open(order("o-review"), store("s9"));
        settle();
        OrderItem line = state->values().items.at(c.changedBefore);
        line.quantity = line.quantity.toDouble() + 1;
        state->updateOrderItem(line, int(c.changedBefore));
        state->setCustomField("color", Json("Bleu"));

        ordered_json stored = seeded;
        stored["items"].erase(0);               // the dress
        stored["items"][0]["quantity"] = 5;     // the belt
        stored["customFields"]["size"] = "XL";
        server().put("orders", stored);
        markChange(QStringLiteral("orders"), QStringLiteral("s9"), QStringLiteral("o-review"), ChangeKind::updated);
        ASSERT_TRUE(waitUntil([&] { return state->order() && state->order()->items.size() == 2; }));
        EXPECT_EQ(quantities(state->values().items), c.shown);
        EXPECT_TRUE(state->values().customFields == Json::parse(R"({"color":"Bleu","size":"XL"})"))
            << state->values().customFields.dump();

        server().clearLog();
        if (!c.refused) {
            line = state->values().items.at(1);
            line.quantity = 3;
            state->updateOrderItem(line, 1);
        }
        runTask(state->save());
        if (c.refused) {
            EXPECT_EQ(state->saveStatus(), SaveStatus::error);
            EXPECT_TRUE(server().requests("PUT", "/orders/o-review").empty());
            EXPECT_EQ(quantities(state->values().items), c.shown);
            // Taken back: the save goes and the dress stays removed.
            line = state->values().items.at(2);
            line.quantity = 3;
            state->updateOrderItem(line, 2);
            runTask(state->save());
        }
        ASSERT_EQ(state->saveStatus(), SaveStatus::success);
        Quantities saved;
        const ordered_json after = server().item("orders", "o-review");
        for (const auto& item : after["items"])
            saved.emplace_back(item["productId"].get<std::string>(), item["quantity"].get<double>());
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(after["customFields"], (ordered_json{{"color", "Bleu"}, {"size", "XL"}}));
        EXPECT_EQ(quantities(state->values().items), c.saved);
    }
}

// What is typed while an update is on its way stays when its answer comes,
// and the next save sends it.
TEST_F(OrderFormStateTest, TypingWhileAnUpdateIsOnItsWayIsKept)
{
    auto state = open(order("o-review"), store("s9"));
    settle();
    selvo::testing::AnswerGate gate;
    std::atomic<int> held{0};
    server().route("PUT", "/orders/o-review", [&held, wait = gate.held()](const selvo::testing::LoggedRequest&)
                                                  -> std::optional<selvo::testing::Answer> {
        ++held;
        wait.wait_for(std::chrono::seconds(60));
        return std::nullopt;
    });
    state->edit([](OrderFormValues& v) { v.customerName = QStringLiteral("Nadia Belkacem"); });
    auto saving = state->save();
    ASSERT_TRUE(waitUntil([&] { return held == 1; }));
    OrderItem line = state->values().items[0];
    line.quantity = 7;
    state->updateOrderItem(line, 0);
    state->edit([](OrderFormValues& v) {
        v.customerPhone = QStringLiteral("0550123456");
        v.internalNote = QStringLiteral("Rappeler");
    });
    gate.open();
    ASSERT_TRUE(waitUntil([&] { return state->saveStatus() == SaveStatus::success; }));
    EXPECT_EQ(state->values().customerName, QStringLiteral("Nadia Belkacem"));
    EXPECT_EQ(state->values().customerPhone, QStringLiteral("0550123456"));
    EXPECT_EQ(state->values().internalNote, QStringLiteral("Rappeler"));
    EXPECT_EQ(state->values().items[0].quantity, 7);

    server().clearLog();
    runTask(state->save());
    ASSERT_EQ(state->saveStatus(), SaveStatus::success);
    const auto body = server().requests("PUT", "/orders/o-review")[0].json();
    EXPECT_FALSE(body.contains("customerName"));
    EXPECT_EQ(body["customerPhone"], "0550123456");
    EXPECT_EQ(body["metadata"]["note"], "Rappeler");
    ASSERT_TRUE(body.contains("items"));
    EXPECT_EQ(body["items"][0]["quantity"], 7);
}

TEST_F(OrderFormStateTest, RemovingOneOfTwoEqualLinesRemovesThatLine)
{
    auto state = open(orderWithLines({{"p1", 1}, {"p1", 1}, {"p2", 1}}), store("s1"));
    settle();
    state->removeOrderItemAt(1);
    ASSERT_EQ(state->values().items.size(), 2u);
    EXPECT_EQ(state->values().items[0].productId, "p1");
    EXPECT_EQ(state->values().items[1].productId, "p2");
}

// A line's dialog or its removal question opened before a teammate's copy came
// in: what it decides goes to the line it was opened on, as that line is now.
TEST_F(OrderFormStateTest, ADialogOpenedOnALineActsOnThatLineAfterATeammatesCopy)
{
    const auto line = [](const char* product, int quantity, int price = 1000) {
        OrderItem item;
        item.productId = product;
        item.productName = product;
        item.quantity = quantity;
        item.price = price;
        return item;
    };
    struct Case {
        const char* what;
        std::vector<OrderItem> theirs;  // the lines of the copy that came in
        bool remove;                    // the removal question, else the dialog (quantity 5)
        std::vector<std::pair<std::string, int>> after;  // product and quantity
        int p2Price = 1000;
        bool gone = false;  // the dialog's line is gone: its change is refused, for the dialog to say so
    };
    const Case cases[] = {
        {"the dialog, a line added before it", {line("p1", 1), line("p3", 1), line("p2", 1)}, false,
         {{"p1", 1}, {"p3", 1}, {"p2", 5}}},
        {"the dialog, its price changed there", {line("p1", 1), line("p2", 1, 1500)}, false, {{"p1", 1}, {"p2", 5}}, 1500},
        {"the dialog, its line removed there", {line("p1", 1)}, false, {{"p1", 1}}, 1000, true},
        {"the removal, a line added before it", {line("p3", 1), line("p1", 1), line("p2", 1)}, true, {{"p3", 1}, {"p1", 1}}},
        {"the removal, the line above removed there", {line("p2", 1)}, true, {}},
        {"the removal, its line removed there", {line("p1", 1)}, true, {{"p1", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Order opened = orderWithLines({{"p1", 1}, {"p2", 1}});
        auto state = open(opened, store("s1"));
        settle();
        const OrderItem asked = state->values().items.at(1);
        state->setOrder(opened.copyWith([&](Order& o) { o.items = c.theirs; }));
        if (c.remove)
            state->removeOrderItem(asked, 1);
        else
            EXPECT_EQ(state->updateOrderItemFrom(asked, asked.copyWith([](OrderItem& i) { i.quantity = 5; }), 1), !c.gone);
        std::vector<std::pair<std::string, int>> shown;
        for (const OrderItem& item : state->values().items) {
            shown.emplace_back(item.productId, int(item.quantity.toDouble()));
            if (item.productId == "p2") {
                EXPECT_EQ(item.price.toDouble(), c.p2Price);
            }
        }
        EXPECT_EQ(shown, c.after);
    }
}

// The order page's holder asks the calls it was given; of two loads that
// overlap the later decides, and a failure shows its text.
// The custom-field inputs over the state: a field of several values keeps the
// entry typed in and each entry's text; Save's check names what is missing.
TEST_F(OrderFormStateTest, CustomFieldInputsKeepEachEntryAndCheckWhatIsRequired)
{
    auto seeded = server().find("stores", "s9");
    ASSERT_TRUE(seeded);
    ordered_json s9 = *seeded;
    s9["integrations"]["customFields"]["fields"] = ordered_json::parse(R"([
        {"id": "gifts", "label": "Cadeaux", "type": "text", "multiple": true, "maxCount": 3},
        {"id": "day", "label": "Jour", "type": "date", "required": true},
        {"id": "code", "label": "Code", "type": "text", "regexPattern": "^[A-Z]{3}$"}])");
    server().put("stores", s9);
    auto state = open(std::nullopt, store("s9"));
    QWidget window;
    QWidget* body = createCustomFieldsBody(*state, &window);
    window.show();
    const auto gifts = [&] { return QString::fromStdString(state->values().customFields["gifts"].dump()); };
    const auto entryBoxes = [&] { return body->findChildren<QLineEdit*>(QStringLiteral("customField_gifts_text")); };
    const auto add = [&] {
        auto* button = body->findChild<QPushButton*>(QStringLiteral("customField_gifts_add"));
        ASSERT_NE(button, nullptr);
        const auto before = entryBoxes().size();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return entryBoxes().size() == before + 1; }));
    };
    // Typed key by key: the box of each key is the box of the one before.
    const auto type = [&](int entry, const QString& text) {
        const QPointer<QLineEdit> box = entryBoxes().value(entry);
        ASSERT_TRUE(box);
        for (const QChar c : text) {
            QTest::keyClick(box.data(), c.toLatin1());
            settle(3);
            ASSERT_TRUE(box) << "entry " << entry << " was built again while typed in";
        }
    };
    add();
    type(0, QStringLiteral("ab"));
    add();
    type(1, QStringLiteral("cd"));
    type(0, QStringLiteral("x"));
    EXPECT_EQ(gifts(), QStringLiteral(R"(["abx","cd"])"));

    // Save's check: the date nobody chose is required; a code off its pattern is wrong.
    auto* code = body->findChild<QLineEdit*>(QStringLiteral("customField_code_text"));
    ASSERT_NE(code, nullptr);
    QTest::keyClicks(code, QStringLiteral("ab1"));
    EXPECT_FALSE(validateCustomFields(body));
    const auto error = [&](const char* id) {
        auto* label = body->findChild<QLabel*>(QStringLiteral("customField_%1_error").arg(QLatin1String(id)));
        return label && label->isVisibleTo(body) ? label->text() : QString();
    };
    EXPECT_EQ(error("day"), QStringLiteral("هذا الحقل مطلوب"));
    EXPECT_EQ(error("code"), QStringLiteral("القيمة غير صحيحة"));
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("ABC"));
    state->setCustomField("day", Json("2026-12-31T00:00:00.000"));
    settle();
    EXPECT_TRUE(validateCustomFields(body));
    EXPECT_TRUE(error("day").isEmpty());
    EXPECT_TRUE(error("code").isEmpty());
}

// The states of the country could not be read: the state typed instead prices
// the order like one chosen from the list.
TEST_F(OrderFormStateTest, AStateTypedWhenTheListFailedIsPriced)
{
    server().script("GET", "/states", selvo::testing::Answer::json(500, {{"message", "down"}}));
    auto state = open(std::nullopt, store("s9"));
    state->addProduct(productOf("p62", 1200));
    QWidget window;
    QWidget* body = createShippingBody(*state, &window);
    window.show();
    QLineEdit* typed = nullptr;
    state->chooseCountry(QStringLiteral("FR"));
    ASSERT_TRUE(waitUntil([&] { return (typed = body->findChild<QLineEdit*>(QStringLiteral("shippingStateText"))) != nullptr; }));
    server().clearLog();
    QTest::keyClicks(typed, QStringLiteral("75"));
    EXPECT_EQ(state->values().shippingState, QStringLiteral("75"));
    clock.advance(milliseconds(500));
    ASSERT_TRUE(waitUntil([&] { return state->lastPricing() && state->lastPricing()->calculatedTotal.toDouble() == 1800; }))
        << server().requests("POST", "/orders/calculate").size();
    EXPECT_EQ(server().requests("POST", "/orders/calculate").back().json()["shippingState"], "75");
    server().clearScripts();
}

TEST(UpdateOrderBlocTest, TheLaterLoadDecidesAndAFailureShowsItsText)
{
    ManualClock clock;
    bool slowAnswered = false;
    auto calls = std::make_shared<OrderFormCalls>();
    calls->findOrder = [&](QString id) -> QCoro::Task<Order> {
        if (id == QLatin1String("o-slow")) {
            co_await ClockDelay{&clock, milliseconds(1000)};  // answers once the test clock moves
            slowAnswered = true;
        }
        if (id == QLatin1String("o-gone"))
            throw std::runtime_error("Order not found");
        Order order;
        order.id = id.toStdString();
        co_return order;
    };
    UpdateOrderBloc bloc(calls);
    const auto loadedId = [&]() -> std::string {
        const auto* loaded = std::get_if<UpdateOrderLoaded>(&bloc.state());
        return loaded ? loaded->order.id : std::string();
    };
    bloc.load(QStringLiteral("o-slow"));
    EXPECT_EQ(bloc.state(), UpdateOrderState(UpdateOrderLoading{}));
    bloc.load(QStringLiteral("o1"));
    ASSERT_TRUE(waitUntil([&] { return loadedId() == "o1"; }));
    clock.advance(milliseconds(1000));
    ASSERT_TRUE(waitUntil([&] { return slowAnswered; }));
    EXPECT_EQ(loadedId(), "o1");

    bloc.load(QStringLiteral("o-gone"));
    ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<UpdateOrderError>(bloc.state()); }));
    EXPECT_EQ(std::get<UpdateOrderError>(bloc.state()).exception, QStringLiteral("Order not found"));
}

}  // namespace
}  // namespace selvo::ui::testing
