// The decisions of the row and bulk actions, as tables.
#include "selvo_deroruda/src/orders/order_list_actions/list_actions_rules.h"

#include "selvo/core/model/parse.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace selvo::ui::list_actions {
namespace {

Order actionOrderOf(const std::string& id, OrderStatus status, PaymentStatus payment = PaymentStatus::unpaid)
{
    Order o;
    o.id = id;
    o.storeId = "s1";
    o.status = status;
    o.paymentStatus = payment;
    return o;
}

Store storeFrom(const nlohmann::ordered_json& integrations, const nlohmann::ordered_json& members = nlohmann::ordered_json::object())
{
    const nlohmann::ordered_json json = {{"id", "s1"}, {"name", "Nour"}, {"slug", "nour"}, {"userId", "u1"},
                                         {"createdAt", "2026-01-01T00:00:00.000Z"}, {"updatedAt", "2026-01-01T00:00:00.000Z"},
                                         {"integrations", integrations}, {"members", members}};
    return parseModel<Store>(json.dump());
}

TEST(ListActionsRules, SmsTextAndLink)
{
    EXPECT_EQ(smsPrefill(actionOrderOf("o5", OrderStatus::accepted), QStringLiteral("https://api.test")),
              QStringLiteral("شكرا على تسوقك في معنا\nحالة طلبك accepted https://api.test/track/o5"));
    EXPECT_EQ(trackingBaseFrom(QStringLiteral("https://api.test/v1")), QStringLiteral("https://api.test"));
    EXPECT_EQ(trackingBaseFrom(QStringLiteral("http://127.0.0.1:3333/api/v1/")), QStringLiteral("http://127.0.0.1:3333/api"));

    const QUrl link = smsLink(QStringLiteral("Salam & merci ٢"), {QStringLiteral("+213550123456")});
    EXPECT_EQ(link.toString(QUrl::FullyEncoded),
              QStringLiteral("sms:+213550123456?body=Salam%20%26%20merci%20%D9%A2"));

    const struct {
        const char* phone;
        std::optional<QString> dialable;
    } phones[] = {{"0550 12-34-56", QStringLiteral("0550123456")},
                  {" +213 550 12 34 56", QStringLiteral("+213550123456")},
                  {"0550;rm -rf", QStringLiteral("0550")},
                  {"none", std::nullopt}};
    for (const auto& c : phones)
        EXPECT_EQ(dialablePhone(std::string(c.phone)), c.dialable) << c.phone;
    EXPECT_EQ(dialablePhone(std::nullopt), std::nullopt);

    EXPECT_EQ(checkSmsText(QString()), SmsCheck::empty);
    EXPECT_EQ(checkSmsText(QString(160, QLatin1Char('a'))), SmsCheck::ok);
    EXPECT_EQ(checkSmsText(QString(161, QLatin1Char('a'))), SmsCheck::tooLong);
}

TEST(ListActionsRules, RowMenuIntegrationEntries)
{
    using nlohmann::ordered_json;
    const ordered_json payment = {{"active", true}, {"methods", {{{"id", "m1"}, {"name", "a"}, {"active", false}},
                                                                 {{"id", "m2"}, {"name", "b"}, {"active", true}}}}};
    const ordered_json allInactive = {{"active", true}, {"methods", {{{"id", "m1"}, {"name", "a"}, {"active", false}}}}};
    const ordered_json meta = {{"active", true}, {"pixels", {{{"id", "p1"}}}}};
    const ordered_json noPixels = {{"active", true}, {"pixels", ordered_json::array()}};
    const ordered_json security = {{"active", true}, {"options", {{"phone", {{"active", true}}}}}};
    const ordered_json securityOff = {{"active", true}, {"options", {{"ip", {{"active", false}}}}}};
    const struct {
        const char* name;
        ordered_json integrations;
        PaymentStatus payment;
        RowMenuIntegrations expected;
    } cases[] = {
        {"none connected", ordered_json::object(), PaymentStatus::unpaid, {}},
        {"all usable, unpaid", {{"payment", payment}, {"metaPixel", meta}, {"tiktokPixel", meta}, {"security", security}},
         PaymentStatus::unpaid, {true, true, true, true}},
        {"paid hides the link", {{"payment", payment}}, PaymentStatus::paid, {}},
        {"received keeps it", {{"payment", payment}}, PaymentStatus::received, {true, false, false, false}},
        {"inactive methods", {{"payment", allInactive}}, PaymentStatus::unpaid, {}},
        {"no pixels", {{"metaPixel", noPixels}, {"tiktokPixel", noPixels}}, PaymentStatus::unpaid, {}},
        {"security options off", {{"security", securityOff}}, PaymentStatus::unpaid, {}},
    };
    for (const auto& c : cases) {
        const RowMenuIntegrations got =
            rowMenuIntegrations(actionOrderOf("o1", OrderStatus::pending, c.payment), storeFrom(c.integrations));
        EXPECT_EQ(got.paymentLink, c.expected.paymentLink) << c.name;
        EXPECT_EQ(got.metaPixel, c.expected.metaPixel) << c.name;
        EXPECT_EQ(got.tiktokPixel, c.expected.tiktokPixel) << c.name;
        EXPECT_EQ(got.securityBlock, c.expected.securityBlock) << c.name;
    }
    EXPECT_FALSE(rowMenuIntegrations(actionOrderOf("o1", OrderStatus::pending), std::nullopt).paymentLink);
}

TEST(ListActionsRules, OnlyWebAddressesOpen)
{
    for (const auto& [url, ok] : {std::pair{"https://pay.test/c/1", true}, std::pair{"http://127.0.0.1:3333/pay/o5", true},
                                  std::pair{"javascript:x", false}, std::pair{"file:///etc/passwd", false},
                                  std::pair{"intent://x", false}, std::pair{"https://", false}, std::pair{"", false}})
        EXPECT_EQ(isOpenableWebUrl(QString::fromLatin1(url)), ok) << url;
    EXPECT_EQ(checkoutUrlOf(Json::parse(R"({"checkoutUrl":"https://pay.test/c/1"})")), QStringLiteral("https://pay.test/c/1"));
    EXPECT_EQ(checkoutUrlOf(Json::parse("{}")), std::nullopt);
    EXPECT_EQ(checkoutUrlOf(Json::parse(R"({"checkoutUrl":3})")), std::nullopt);
}

TEST(ListActionsRules, DispatchChoicesAndCounts)
{
    const auto fresh = dispatchChoices(std::nullopt);
    EXPECT_EQ(fresh[0].toJson().dump(), R"({"type":"random"})");
    EXPECT_EQ(fresh[1].toJson().dump(), R"({"weights":{},"type":"weightedRandom"})");
    EXPECT_EQ(fresh[2].toJson().dump(), R"({"lastAssignedConfirmerId":null,"sortBy":"name","type":"roundRobin"})");
    EXPECT_EQ(fresh[3].toJson().dump(), R"({"confirmerIds":[],"type":"priority"})");

    OrdersDispatchStrategyWeightedRandom saved;
    saved.weights = OrderedMap<std::int64_t>{{"u14", 3}};
    const auto seeded = dispatchChoices(OrdersDispatchStrategy(saved));
    EXPECT_EQ(seeded[0].toJson().dump(), R"({"type":"random"})");
    EXPECT_EQ(seeded[1].toJson().dump(), R"({"weights":{"u14":3},"type":"weightedRandom"})");
    const auto firstUpdate = dispatchChoices(OrdersDispatchStrategy(OrdersDispatchStrategyFirstUpdate{}));
    EXPECT_EQ(firstUpdate[2].toJson().dump(), fresh[2].toJson().dump());

    for (const auto& [answer, count] : {std::pair{"{}", 0}, std::pair{R"({"dispatchedCount":null})", 0},
                                        std::pair{R"({"dispatchedCount":2.0})", 2}, std::pair{R"({"dispatchedCount":7.9})", 7}})
        EXPECT_EQ(dispatchedCountOf(Json::parse(answer)), count) << answer;
    EXPECT_EQ(dispatchedCountOf(Json::parse(R"({"dispatchedCount":1e300})")), INT64_MAX);

    const PixelSendCounts counts = pixelSendCountsOf(Json::parse(R"({"totalSuccessfulEvents":4,"totalFailedEvents":2,"totalOrders":3})"));
    EXPECT_EQ(counts.successful, 4);
    EXPECT_EQ(counts.failed, 2);
    EXPECT_EQ(counts.total, 3);
    EXPECT_EQ(pixelSendCountsOf(Json::parse("{}")).failed, 0);

    using nlohmann::ordered_json;
    const ordered_json members = {
        {"u1", {{"userId", "u1"}, {"name", "Owner"}, {"role", "confermer"}, {"createdAt", "2026-01-01T00:00:00.000Z"}}},
        {"u7", {{"userId", "u7"}, {"name", "Ed"}, {"role", "editor"}, {"createdAt", "2026-01-01T00:00:00.000Z"}}}};
    EXPECT_TRUE(confirmersOf(storeFrom(ordered_json::object(), members)).empty());  // only the owner confirms
}

CustomOrderTagHistory entry(const std::string& tag, std::optional<std::string> user, std::optional<std::string> note)
{
    return CustomOrderTagHistory{.userId = std::move(user),
                                 .tag = CustomOrderTag{.name = tag, .color = 0xFF2196F3},
                                 .note = std::move(note),
                                 .createdAt = DateTime::utc(2024, 12, 1, 9, 5)};
}

TEST(ListActionsRules, TagHistoryRewrites)
{
    const List<CustomOrderTagHistory> history({entry("vip", "u2", "first"), entry("late", "u3", std::nullopt),
                                               entry("vip", "u4", "second")});
    EXPECT_EQ(tagEntryOf(history, "vip")->note, std::optional<std::string>("first"));
    EXPECT_EQ(tagEntryOf(history, "gone"), std::nullopt);

    const DateTime when = DateTime::utc(2024, 3, 5, 14, 7);
    const auto saved = savedTagHistory(history, "vip", "u1", QString(), when);
    ASSERT_EQ(saved.size(), 3u);
    for (const std::size_t i : {std::size_t(0), std::size_t(2)}) {
        EXPECT_EQ(saved[i].userId, std::optional<std::string>("u1"));
        EXPECT_EQ(saved[i].note, std::optional<std::string>(""));  // written empty, not left out
        EXPECT_EQ(saved[i].createdAt, when);
    }
    EXPECT_EQ(saved[1], history[1]);
    // The note as the dialog opened with it: each entry keeps the note it holds now (a teammate's).
    const struct {
        const char* what;
        QString typed;
        std::optional<QString> opened;
        std::optional<std::string> first, last;
    } notes[] = {
        {"left as opened", QStringLiteral("old"), QStringLiteral("old"), "first", "second"},
        {"typed", QStringLiteral("call first"), QStringLiteral("old"), "call first", "call first"},
        {"emptied", QString(), QStringLiteral("old"), "", ""},
        {"no note known at the opening", QStringLiteral("old"), std::nullopt, "old", "old"},
    };
    for (const auto& n : notes) {
        SCOPED_TRACE(n.what);
        const auto rewritten = savedTagHistory(history, "vip", "u1", n.typed, when, n.opened);
        EXPECT_EQ(rewritten[0].note, n.first);
        EXPECT_EQ(rewritten[2].note, n.last);
        EXPECT_EQ(rewritten[2].userId, std::optional<std::string>("u1"));
    }
    const auto removed = historyWithoutTag(history, "vip");
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].tag.name, "late");

    const JsonMap metadata = Json::parse(R"({"delivery":{"service":"noest"},"customOrderTagHistories":[]})");
    const JsonMap next = metadataWithTagHistory(metadata, removed);
    EXPECT_EQ(next["delivery"].dump(), R"({"service":"noest"})");
    EXPECT_EQ(next["customOrderTagHistories"].at(0)["note"].dump(), "null");

    EXPECT_EQ(tagDateText(DateTime::utc(2024, 12, 1, 9, 5), QStringLiteral("{date} الساعة {time}")),
              QStringLiteral("2024-12-01 الساعة 09:05"));
    EXPECT_EQ(tagDateText(DateTime::local(2024, 3, 5, 14, 7), QStringLiteral("{date} at {time}")),
              QStringLiteral("2024-03-05 at 14:07"));
}

TEST(ListActionsRules, TagAuthorAndPermission)
{
    using nlohmann::ordered_json;
    const ordered_json members = {
        {"u2", {{"userId", "u2"}, {"name", "Lina"}, {"role", "editor"}, {"createdAt", "2026-01-01T00:00:00.000Z"}}},
        {"u3", {{"userId", "u3"}, {"name", "Sami"}, {"role", "viewer"}, {"createdAt", "2026-01-01T00:00:00.000Z"}}}};
    const Store store = storeFrom(ordered_json::object(), members);  // owner u1
    const struct {
        const char* name;
        std::optional<CustomOrderTagHistory> entry;
        std::string user;
        TagAuthorKind kind;
        const char* shown;
        bool canEdit;
    } cases[] = {
        {"member's entry, other member", entry("vip", "u2", {}), "u3", TagAuthorKind::member, "Lina", false},
        {"member's entry, owner", entry("vip", "u2", {}), "u1", TagAuthorKind::member, "Lina", true},
        {"own entry", entry("vip", "u3", {}), "u3", TagAuthorKind::you, "", true},
        {"former member", entry("vip", "u9", {}), "u3", TagAuthorKind::userId, "u9", false},
        {"no author", entry("vip", std::nullopt, {}), "u3", TagAuthorKind::unknown, "", true},
        {"no entry", std::nullopt, "u3", TagAuthorKind::unknown, "", true},
    };
    for (const auto& c : cases) {
        const TagAuthor author = tagAuthorOf(c.entry, store, c.user);
        EXPECT_EQ(author.kind, c.kind) << c.name;
        EXPECT_EQ(author.name, QString::fromLatin1(c.shown)) << c.name;
        EXPECT_EQ(canEditTagEntry(c.entry, store, c.user), c.canEdit) << c.name;
    }
}

}  // namespace
}  // namespace selvo::ui::list_actions
