// The order form's pure rules: bodies, error attribution, checks and summaries.
#include "selvo_deroruda/src/orders/order_form/order_form_rules.h"

#include "selvo/core/model/update_body.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace selvo::ui {
namespace {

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
    OrderFormValues values = valuesOf(fresh);
    values.internalNote = QStringLiteral("call before noon");
    const OrderStatuses loaded{OrderStatus::review, PaymentStatus::unpaid, DeliveryStatus::pending};
    const Json body = toUpdateJson(buildOrderUpdate(values, fresh, loaded, QStringLiteral("s1")));
    EXPECT_FALSE(body.contains("status"));
    EXPECT_FALSE(body.contains("paymentStatus"));
    EXPECT_EQ(body["metadata"], Json::parse(R"({"delivery":{"service":"yalidine"},"history":[{"code":"x"}],"note":"call before noon"})"));

    values.orderStatus = OrderStatus::accepted;
    EXPECT_EQ(toUpdateJson(buildOrderUpdate(values, fresh, loaded, QStringLiteral("s1")))["status"], Json("accepted"));
}

TEST(OrderFormRules, TheInternalNoteLivesInTheMetadataAlone)
{
    struct Case {
        const char* metadata;
        std::optional<std::string> internalNote;
        const char* typed;
        const char* expectedMetadata;  // nullptr: no metadata key
        bool clearsInternalNote;
    };
    const Case cases[] = {
        {R"({"note":"old"})", {}, "", R"({})", false},                  // emptied: removed
        {R"({"note":"same"})", {}, "same", nullptr, false},            // unchanged: not sent
        {R"({})", std::string("legacy"), "legacy", R"({"note":"legacy"})", true},
        {R"({"delivery":1})", {}, "", nullptr, false},
    };
    for (const auto& c : cases) {
        const Order fresh = orderWith(c.metadata, c.internalNote);
        OrderFormValues values = valuesOf(fresh);
        values.internalNote = QString::fromUtf8(c.typed);
        const Json body = toUpdateJson(buildOrderUpdate(values, fresh, {OrderStatus::review}, QStringLiteral("s1")));
        SCOPED_TRACE(c.metadata);
        if (c.expectedMetadata)
            EXPECT_EQ(body["metadata"], Json::parse(c.expectedMetadata));
        else
            EXPECT_FALSE(body.contains("metadata"));
        EXPECT_EQ(body.contains("internalNote"), c.clearsInternalNote);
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
    const Json update = toUpdateJson(buildOrderUpdate(values, orderWith("{}"), {}, QStringLiteral("s1")));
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
    EXPECT_EQ(controlSummaryText(values, QStringLiteral("Note")), QStringLiteral("draft • unpaid • pending"));
    values.internalNote = QStringLiteral("  ");
    EXPECT_EQ(controlSummaryText(values, QStringLiteral("Note")), QStringLiteral("draft • unpaid • pending"));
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

    const TimeAgoWords words{QStringLiteral(" days"), QStringLiteral(" hours"), QStringLiteral(" minutes"), QStringLiteral("Now")};
    const std::int64_t s = 1'000'000;
    for (const auto& [age, text] : std::vector<std::pair<std::int64_t, QString>>{
             {59 * s, QStringLiteral("Now")}, {60 * s, QStringLiteral("1 minutes")},
             {(23 * 3600 + 59 * 60) * s, QStringLiteral("23 hours")}, {86400 * s, QStringLiteral("1 days")},
             {-120 * s, QStringLiteral("Now")}})
        EXPECT_EQ(formatTimeAgo(1'000'000 * s, 1'000'000 * s - age, words), text);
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

}  // namespace
}  // namespace selvo::ui
