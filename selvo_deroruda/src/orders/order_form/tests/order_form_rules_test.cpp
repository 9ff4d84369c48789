// The order form's pure rules: bodies, error attribution, checks and summaries.
#include "selvo_deroruda/src/orders/order_form/order_form_rules.h"

#include "selvo/core/model/update_body.h"
#include "selvo_deroruda/src/orders/order_card/order_card_rules.h"
#include "selvo_deroruda/src/orders/state/status_looks.h"
#include "testing/locale_texts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <limits>

namespace selvo::ui {
namespace {

using selvo::testing::textsIn;

Order orderWith(const std::string& metadata, std::optional<std::string> internalNote = {})
{
    Order order;
    order.id = "o1";
    order.storeId = "s1";
    order.status = OrderStatus::review;
    order.metadata = JsonMap(Json::parse(metadata));
    order.internalNote = std::move(internalNote);
    return order;
}

TEST(OrderFormRules, UpdateKeepsTheServersMetadataAndSendsOnlyChangedStatuses)
{
    const Order fresh = orderWith(R"({"delivery":{"service":"yalidine"},"history":[{"code":"x"}]})");
    const OrderFormValues loaded = valuesOf(fresh);
    OrderFormValues values = loaded;
    values.internalNote = QStringLiteral("call before noon");
    const Json body = toUpdateJson(buildOrderUpdate(loaded, values, fresh, QStringLiteral("s1")));
    EXPECT_FALSE(body.contains("status"));
    EXPECT_FALSE(body.contains("paymentStatus"));
    EXPECT_EQ(body["metadata"], Json::parse(R"({"delivery":{"service":"yalidine"},"history":[{"code":"x"}],"note":"call before noon"})"));

    values.orderStatus = OrderStatus::accepted;
    EXPECT_EQ(toUpdateJson(buildOrderUpdate(loaded, values, fresh, QStringLiteral("s1")))["status"], Json("accepted"));
}

OrderItem lineOf(const char* product, int quantity)
{
    OrderItem line;
    line.productId = product;
    line.productName = product;
    line.quantity = quantity;
    line.price = 1000;
    return line;
}

// The order as the form took it.
Order openedOrder()
{
    Order order = orderWith(R"({"note":"ring twice"})");
    order.customerName = "Amina";
    order.customerPhone = "0661223344";
    order.customerEmail = "amina@example.dz";
    order.shippingAddress = "Rue Didouche 12";
    order.shippingCity = "Alger Centre";
    order.shippingState = "16";
    order.shippingCountry = "DZ";
    order.items = List<OrderItem>{lineOf("p1", 1)};
    order.manualTotal = Number(2500);
    order.customFields = JsonMap(Json::parse(R"({"color":"red","size":"M"})"));
    return order;
}

TEST(OrderFormRules, AnUpdateSendsOnlyWhatTheFormChanged)
{
    const OrderFormValues loaded = valuesOf(openedOrder());
    // Meanwhile, elsewhere: a courier hand-over moved the address, the list
    // swiped the status, a teammate changed the lines and a custom field, a
    // courier link arrived.
    const Order fresh = openedOrder().copyWith([](Order& o) {
        o.shippingAddress = "Bureau Bab Ezzouar";
        o.shippingCity = "Bab Ezzouar";
        o.status = OrderStatus::accepted;
        o.items = List<OrderItem>{lineOf("p1", 2)};
        o.metadata = JsonMap(Json::parse(R"({"note":"ring twice","delivery":{"service":"yalidine"}})"));
        o.customFields = JsonMap(Json::parse(R"({"color":"red","size":"L"})"));
    });
    struct Case {
        const char* what;
        std::function<void(OrderFormValues&)> edit;
        const char* sent;  // the body besides storeId and items
        bool items;        // lines are sent
        std::vector<OrderItem> lines = {};  // the lines sent, when not the form's
    };
    const Case cases[] = {
        {"nothing", [](OrderFormValues&) {}, "{}", false},
        {"the name", [](OrderFormValues& v) { v.customerName = QStringLiteral("Nadia"); }, R"({"customerName":"Nadia"})", false},
        {"the address over the courier's", [](OrderFormValues& v) { v.shippingAddress = QStringLiteral("Rue Larbi 3"); },
         R"({"shippingAddress":"Rue Larbi 3"})", false},
        {"the status over the list's", [](OrderFormValues& v) { v.orderStatus = OrderStatus::cancelled; },
         R"({"status":"cancelled"})", false},
        {"the shipping type", [](OrderFormValues& v) { v.shippingType = ShippingType::pickup; },
         R"({"shippingType":"pickup"})", false},
        {"a line's quantity", [](OrderFormValues& v) { v.items[0].quantity = 3; }, "{}", true},
        {"a line's price, over the teammate's quantity of that line", [](OrderFormValues& v) { v.items[0].price = 900; },
         "{}", true, {lineOf("p1", 2).copyWith([](OrderItem& l) { l.price = 900; })}},
        {"a line added, over the teammate's quantity", [](OrderFormValues& v) { v.items.push_back(lineOf("p2", 1)); },
         "{}", true, {lineOf("p1", 2), lineOf("p2", 1)}},
        {"a line removed", [](OrderFormValues& v) { v.items.clear(); }, "{}", true},
        {"a line changed and changed back", [](OrderFormValues& v) {
             v.items[0].quantity = 3;
             v.items[0].quantity = 1;
         }, "{}", false},
        {"the email cleared", [](OrderFormValues& v) { v.customerEmail.clear(); }, R"({"customerEmail":null})", false},
        {"the final amount cleared", [](OrderFormValues& v) { v.manualTotal.clear(); }, R"({"manualTotal":null})", false},
        {"the final amount written otherwise", [](OrderFormValues& v) { v.manualTotal = QStringLiteral(" 2500.0"); }, "{}", false},
        {"a final amount that is not a number", [](OrderFormValues& v) { v.manualTotal = QStringLiteral("1,500"); }, "{}", false},
        {"a new final amount", [](OrderFormValues& v) { v.manualTotal = QStringLiteral("2400"); }, R"({"manualTotal":2400})", false},
        {"a custom field, over the teammate's other one", [](OrderFormValues& v) {
             v.customFields = Json::parse(R"({"color":"blue","size":"M"})");
         }, R"({"customFields":{"color":"blue","size":"L"}})", false},
        {"every custom field removed", [](OrderFormValues& v) { v.customFields = Json::object(); }, R"({"customFields":{}})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrderFormValues values = loaded;
        c.edit(values);
        OrderedJson body = toUpdateJson(buildOrderUpdate(loaded, values, fresh, QStringLiteral("s1"))).value();
        EXPECT_EQ(body["storeId"], "s1");
        ASSERT_EQ(body.contains("items"), c.items);
        if (c.items) {
            OrderedJson lines = OrderedJson::array();
            for (const OrderItem& line : c.lines.empty() ? values.items : c.lines)
                lines.push_back(line.toJson().value());
            EXPECT_TRUE(jsonEquals(body["items"], lines)) << body["items"].dump();
        }
        body.erase("storeId");
        body.erase("items");
        EXPECT_TRUE(jsonEquals(body, OrderedJson::parse(c.sent))) << body.dump();
    }
}

TEST(OrderFormRules, TheInternalNoteLivesInTheMetadataAlone)
{
    struct Case {
        const char* what;
        const char* loaded;  // the metadata when the form took the order
        const char* fresh;   // the server's now
        std::optional<std::string> internalNote;
        const char* typed;
        const char* expectedMetadata;  // nullptr: no metadata key
        bool clearsInternalNote;
    };
    const Case cases[] = {
        {"emptied: removed", R"({"note":"old"})", R"({"note":"old"})", {}, "", R"({})", false},
        {"unchanged: not sent", R"({"note":"same"})", R"({"note":"same"})", {}, "same", nullptr, false},
        {"an older order's note moves", R"({})", R"({})", std::string("legacy"), "legacy", R"({"note":"legacy"})", true},
        {"no note", R"({"delivery":1})", R"({"delivery":1})", {}, "", nullptr, false},
        {"untouched while a teammate wrote one", R"({"note":"old"})", R"({"note":"theirs"})", {}, "old", nullptr, false},
        {"written while a courier link arrived", R"({"note":"old"})", R"({"note":"old","delivery":{"service":"zr"}})", {},
         "new", R"({"note":"new","delivery":{"service":"zr"}})", false},
        {"written over a teammate's", R"({"note":"old"})", R"({"note":"theirs"})", {}, "mine", R"({"note":"mine"})", false},
        {"emptied while a teammate wrote one", R"({"note":"old"})", R"({"note":"theirs","delivery":1})", {}, "",
         R"({"delivery":1})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const OrderFormValues loaded = valuesOf(orderWith(c.loaded, c.internalNote));
        const Order fresh = orderWith(c.fresh, c.internalNote);
        OrderFormValues values = loaded;
        values.internalNote = QString::fromUtf8(c.typed);
        const Json body = toUpdateJson(buildOrderUpdate(loaded, values, fresh, QStringLiteral("s1")));
        if (c.expectedMetadata)
            EXPECT_EQ(body["metadata"], Json::parse(c.expectedMetadata));
        else
            EXPECT_FALSE(body.contains("metadata"));
        EXPECT_EQ(body.contains("internalNote"), c.clearsInternalNote);
    }
}

TEST(OrderFormRules, AnAnswerKeepsWhatWasTypedSinceTheSaveLeft)
{
    OrderFormValues sent;
    sent.customerName = QStringLiteral("Nadia");
    sent.customerPhone = QStringLiteral("0550000000");
    sent.shippingState = QStringLiteral("16");
    OrderFormValues answered = sent;
    answered.customerName = QStringLiteral("NADIA");  // the server's form of it
    answered.orderStatus = OrderStatus::accepted;     // changed elsewhere
    answered.shippingAddress = QStringLiteral("Bab Ezzouar");
    const struct Case {
        const char* name;
        std::function<void(OrderFormValues&)> typed;
        std::function<void(OrderFormValues&)> expected;
    } cases[] = {
        {"nothing typed", [](OrderFormValues&) {}, [](OrderFormValues&) {}},
        {"a text field", [](OrderFormValues& v) { v.customerPhone = QStringLiteral("0661"); },
         [](OrderFormValues& v) { v.customerPhone = QStringLiteral("0661"); }},
        {"a field the answer changed too", [](OrderFormValues& v) { v.customerName = QStringLiteral("Nadia B."); },
         [](OrderFormValues& v) { v.customerName = QStringLiteral("Nadia B."); }},
        {"a status", [](OrderFormValues& v) { v.paymentStatus = PaymentStatus::paid; },
         [](OrderFormValues& v) { v.paymentStatus = PaymentStatus::paid; }},
        {"a state and a custom field",
         [](OrderFormValues& v) {
             v.shippingState = QStringLiteral("31");
             v.customFields = Json::parse(R"({"color":"red"})");
         },
         [](OrderFormValues& v) {
             v.shippingState = QStringLiteral("31");
             v.customFields = Json::parse(R"({"color":"red"})");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrderFormValues now = sent;
        c.typed(now);
        OrderFormValues expected = answered;
        c.expected(expected);
        EXPECT_EQ(typedOverAnswer(answered, sent, now), expected);
    }
}

TEST(OrderFormRules, FinalAmountReading)
{
    struct Case {
        const char* text;
        ManualTotal::Kind kind;
    };
    for (const auto& c : {Case{"", ManualTotal::Kind::empty}, Case{"   ", ManualTotal::Kind::empty},
                          Case{"2500", ManualTotal::Kind::number}, Case{" 2500.5 ", ManualTotal::Kind::number},
                          Case{"1,500", ManualTotal::Kind::invalid}, Case{"12abc", ManualTotal::Kind::invalid}}) {
        EXPECT_EQ(readManualTotal(QString::fromUtf8(c.text)).kind, c.kind) << c.text;
    }
    EXPECT_EQ(plainDecimalText(Number(2500)), QStringLiteral("2500"));
    EXPECT_EQ(plainDecimalText(Number(2500.5)), QStringLiteral("2500.5"));
    EXPECT_EQ(plainDecimalText(std::nullopt), QString());
}

TEST(OrderFormRules, CreateAndUpdateBodiesForEmptyValues)
{
    OrderFormValues values;
    const Json create = buildOrderCreate(values, "id-1", QStringLiteral("s1")).toJson();
    EXPECT_EQ(create["id"], Json("id-1"));
    EXPECT_TRUE(create["manualTotal"].isNull());
    EXPECT_TRUE(create["customerEmail"].isNull());
    EXPECT_TRUE(create["customFields"].isNull());
    EXPECT_EQ(create["metadata"], Json::object());
    Order loaded = orderWith("{}");
    loaded.manualTotal = Number(2500);
    const Json update = toUpdateJson(buildOrderUpdate(valuesOf(loaded), values, orderWith("{}"), QStringLiteral("s1")));
    EXPECT_TRUE(update.contains("manualTotal"));
    EXPECT_TRUE(update["manualTotal"].isNull());
    EXPECT_FALSE(update.contains("customerEmail"));
    EXPECT_FALSE(update.contains("customFields"));
}

TEST(OrderFormRules, FieldMessagesAnswerOnlyTheirField)
{
    const SelvoValidationException error({{"Bad phone", std::nullopt, "customerPhone"},
                                          {"the color FIELD is required", std::nullopt, "customFields"},
                                          {"Unauthenticated", std::nullopt, std::nullopt}});
    EXPECT_EQ(fieldMessageOf(error, "customerPhone"), "Bad phone");
    EXPECT_EQ(fieldMessageOf(error, "customerName"), std::nullopt);
    EXPECT_EQ(fieldMessageOf(error, "customFields.color"), "the color FIELD is required");
    EXPECT_EQ(fieldMessageOf(error, "customFields.size"), std::nullopt);

    const auto kept = withoutCustomFieldViolations(error, "color");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->size(), 2u);
    EXPECT_FALSE(withoutCustomFieldViolations(error, "size"));
}

TEST(OrderFormRules, ChecksAndSummaries)
{
    EXPECT_TRUE(isNumericText(QStringLiteral(" 0661223344 ")));
    EXPECT_FALSE(isNumericText(QStringLiteral("0661-22-33-44")));
    EXPECT_FALSE(isNumericText(QStringLiteral("0661 22 33 44")));
    EXPECT_FALSE(isNumericText(QString()));
    EXPECT_TRUE(isEmailShape(QStringLiteral("Amina.Demo@Selvo.DZ")));
    EXPECT_FALSE(isEmailShape(QStringLiteral("amina@")));

    OrderFormValues values;
    const i18n::Translations& en = textsIn(i18n::AppLocale::en);
    EXPECT_EQ(controlSummaryText(values, en), QStringLiteral("Draft • Unpaid • Pending"));
    values.internalNote = QStringLiteral("  ");
    EXPECT_EQ(controlSummaryText(values, en), QStringLiteral("Draft • Unpaid • Pending"));
    values.internalNote = QStringLiteral("call first");
    values.deliveryStatus = DeliveryStatus::delivering;
    values.paymentStatus = PaymentStatus::received;
    EXPECT_EQ(controlSummaryText(values, textsIn(i18n::AppLocale::fr)),
              QStringLiteral("Brouillon • Paiement reçu • En cours de livraison • Note"));
    values.customerPhone = QStringLiteral(" 0661 ");
    EXPECT_EQ(customerSummaryText(values), QStringLiteral("0661"));

    OrderItem a;
    a.quantity = 3;
    a.price = 1200;
    OrderItem b;
    b.quantity = 1;
    b.price = 450;
    const auto totals = itemsTotals({a, b});
    EXPECT_EQ(totals.count, 4);
    EXPECT_EQ(twoDecimals(totals.amount), QStringLiteral("4050.00"));
    OrderItem huge;
    huge.quantity = Number(9223372036854775807LL);
    EXPECT_EQ(itemsTotals({huge, a}).count, 9223372036854775807LL);  // held at the 64-bit edge, not wrapped

    const TimeAgoWords words{QStringLiteral(" days"), QStringLiteral(" hours"), QStringLiteral(" minutes"), QStringLiteral("Now")};
    const std::int64_t s = 1'000'000;
    for (const auto& [age, text] : std::vector<std::pair<std::int64_t, QString>>{
             {59 * s, QStringLiteral("Now")}, {60 * s, QStringLiteral("1 minutes")},
             {(23 * 3600 + 59 * 60) * s, QStringLiteral("23 hours")}, {86400 * s, QStringLiteral("1 days")},
             {-120 * s, QStringLiteral("Now")}})
        EXPECT_EQ(formatTimeAgo(1'000'000 * s, 1'000'000 * s - age, words), text);
}

// What an add-on's stepper holds of a quantity and a most however the order
// and the product sent them.
TEST(OrderFormRules, AddonStepperQuantityStaysWholeAndInRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const int top = std::numeric_limits<int>::max();
    struct Case {
        double wanted;
        std::optional<double> most;
        int held;
    } cases[] = {{2.7, std::nullopt, 2},  {1e10, std::nullopt, top}, {inf, std::nullopt, top}, {-4, std::nullopt, 0},
                 {nan, 3.0, 0},           {1e10, 3.0, 3},           {5, 2.5, 2},              {5, 1e30, 5},
                 {5, -1.0, 0},            {5, nan, 5},              {double(top) + 1, inf, top}};
    for (const Case& c : cases)
        EXPECT_EQ(heldAddonQuantity(c.wanted, c.most), c.held) << c.wanted << " most " << c.most.value_or(-99);
}

TEST(OrderFormRules, ShippingTableChoice)
{
    const auto A = QStringLiteral("A"), B = QStringLiteral("B"), S = QStringLiteral("S");
    EXPECT_EQ(chooseShippingPriceId({A}, B, S), A);
    EXPECT_EQ(chooseShippingPriceId({A, B}, B, S), B);
    EXPECT_EQ(chooseShippingPriceId({A, B}, S, S), A);
    EXPECT_EQ(chooseShippingPriceId({}, A, S), S);
    EXPECT_EQ(chooseShippingPriceId({}, A, std::nullopt), std::nullopt);
}

// Every status the platform sends (the model's tables) reads in each language
// as its own words: never the code, never the English left in a French or
// Arabic table.
TEST(OrderFormRules, EveryStatusHasAWordingInEveryLanguage)
{
    struct Named {
        std::string wire;
        std::function<QString(const i18n::Translations&)> text;
    };
    std::vector<Named> statuses;
    for (const OrderStatus s : enumValues<OrderStatus>())
        statuses.push_back({"order " + std::string(wireString(s)), [s](const auto& t) { return orderStatusText(t, s); }});
    for (const PaymentStatus s : enumValues<PaymentStatus>())
        statuses.push_back({"payment " + std::string(wireString(s)), [s](const auto& t) { return statusText(t, s); }});
    for (const DeliveryStatus s : enumValues<DeliveryStatus>())
        statuses.push_back({"delivery " + std::string(wireString(s)), [s](const auto& t) { return statusText(t, s); }});
    const i18n::Translations& en = textsIn(i18n::AppLocale::en);
    for (const Named& status : statuses) {
        SCOPED_TRACE(status.wire);
        const std::string code = status.wire.substr(status.wire.find(' ') + 1);
        const QString english = status.text(en);
        EXPECT_FALSE(english.isEmpty());
        EXPECT_NE(english.toStdString(), code);
        for (const i18n::AppLocale locale : {i18n::AppLocale::fr, i18n::AppLocale::ar}) {
            SCOPED_TRACE(i18n::toString(locale).toStdString());
            const QString text = status.text(textsIn(locale));
            EXPECT_FALSE(text.isEmpty());
            EXPECT_NE(text.toStdString(), code);
            EXPECT_NE(text, english);
        }
    }
}

}  // namespace
}  // namespace selvo::ui
