// The pure decisions of the orders state: filters, merge, paging, status
// list, separators, saved filters and the filter bar's choices.
#include "selvo/core/model/parse.h"
#include "selvo_deroruda/src/orders/state/date_separators.h"
#include "selvo_deroruda/src/orders/state/orders_date_range.h"
#include "selvo_deroruda/src/orders/state/orders_filter_choices.h"
#include "selvo_deroruda/src/orders/state/orders_state.h"
#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"

#include "testing/local_zone.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QTimeZone>

#include <cstdlib>

namespace selvo::ui {
namespace {

using ZoneScope = selvo::testing::LocalZoneScope;

OrderRef refOf(const std::string& id, const std::string& extra = {})
{
    const std::string text = R"({"id":")" + id + R"(","createdAt":"2024-07-01T10:00:00.000Z","updatedAt":"2024-07-01T10:00:00.000Z",)"
                           + R"("items":[],"subtotal":0,"total":0,"calculatedTotal":0,"storeId":"s1","status":"pending")"
                           + (extra.empty() ? "" : "," + extra) + "}";
    return std::make_shared<const Order>(parseModel<Order>(text));
}

std::vector<std::string> filteredIds(const OrderRefs& orders)
{
    std::vector<std::string> ids;
    for (const auto& o : orders)
        ids.push_back(o->id);
    return ids;
}

TEST(OrderListFilters, QueryParamsInKeyOrderAndTheirPrecedence)
{
    const ZoneScope zone("Africa/Algiers");
    OrderListFilters f;
    EXPECT_EQ(f.toQueryParams().dump(), "{}");
    EXPECT_FALSE(f.hasActiveFilters());
    f.search = "";
    f.source = "meta";
    f.sources = std::vector<std::string>{"google", "direct"};
    f.tag = CustomOrderTag{.name = "single"};
    f.tags = std::vector<std::string>{"VIP"};
    f.createdBefore = DateTime::local(2024, 7, 31, 23, 59, 59);
    f.status = OrderStatus::processing;
    f.member = StoreMember{.userId = "u5"};
    f.deliveryService = DeliveryServiceFilter{.key = "orderdz", .ownMark = true};
    EXPECT_EQ(f.toQueryParams().dump(),
              R"({"q":"","status":"processing","createdBefore":"2024-07-31T22:59:59.000Z","tags":["VIP"],)"
              R"("confirmer":"u5","deliveryService":"orderdz","source":["google","direct"]})");
    EXPECT_TRUE(f.hasActiveFilters());
    f.sources = std::vector<std::string>{};
    f.tags.reset();
    EXPECT_EQ(f.toQueryParams()["source"].dump(), R"("meta")");
    EXPECT_EQ(f.toQueryParams()["tags"].dump(), R"(["single"])");
    EXPECT_FALSE(f.clearSource().clearTag().clearMember().clearDates().toQueryParams().contains("source"));
}

TEST(OrderListFilters, ApplyToKeepsMatchingOrdersInOrder)
{
    const OrderRefs orders{
        refOf("a", R"("customerName":"Sara Benali","metadata":{"delivery":{"service":"zrexpress"},"history":[{"userId":"u5"}]},"confirmerId":"u6","source":"google")"),
        refOf("b", R"("customerEmail":"X@Mail.dz","metadata":{"delivery":{"service":"ecotrack"},"orderdz":{}},"shippingCity":"Oran")"),
        refOf("c", R"("metadata":{"customOrderTagHistories":[{"tag":{"name":"VIP","color":1},"createdAt":"2024-01-01T00:00:00Z"}]},"items":[{"productId":"p1","productName":"x","quantity":1}])"),
    };
    struct Case {
        const char* name;
        OrderListFilters filters;
        std::vector<std::string> ids;
    } cases[] = {
        {"none", {}, {"a", "b", "c"}},
        {"search any case", {.search = "SARA"}, {"a"}},
        {"search e-mail", {.search = "x@mail"}, {"b"}},
        {"city as stored", {.search = "oran"}, {}},
        {"ecotrack drops zrexpress", {.deliveryService = DeliveryServiceFilter{.key = "ecotrack"}}, {"b"}},
        {"own mark by its member", {.deliveryService = DeliveryServiceFilter{.key = "orderdz", .ownMark = true}}, {"b"}},
        {"own mark is no delivery service", {.deliveryService = DeliveryServiceFilter{.key = "orderdz"}}, {}},
        {"member in history", {.member = StoreMember{.userId = "u5"}}, {"a"}},
        {"tag list", {.tags = std::vector<std::string>{"VIP"}}, {"c"}},
        {"product", {.product = Product{.id = "p1"}}, {"c"}},
        {"sources beat source", {.source = "meta", .sources = std::vector<std::string>{"google", "direct"}}, {"a"}},
        {"after is strict", {.createdAfter = DateTime::utc(2024, 7, 1, 10)}, {}},
        {"custom status absent", {.customStatus = "Rappel"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filteredIds(c.filters.applyTo(orders)), c.ids) << c.name;
}

// A saved filter applied narrows by its query tree, beside the other filters,
// and travels to the server as braxo.
TEST(OrderListFilters, ASavedFilterNarrowsByItsConditions)
{
    using braxo::QueryOperation;
    const auto priced = [](const char* id, int total, const char* delivery) {
        Order order = *refOf(id, std::string(R"("deliveryStatus":")") + delivery + "\"");
        order.total = total;
        return std::make_shared<const Order>(std::move(order));
    };
    const OrderRefs orders{priced("cheap", 9500, "delivered"), priced("dear", 19100, "delivered"),
                           priced("cheap-pending", 4000, "pending")};
    const SavedFilter under = SavedFilter::fromApiQuery(
        "Total < 10000", braxo::ApiQuery{braxo::and_({{"total", QueryOperation::LessThan, Json(10000), {}}})});
    const SavedFilter unreadable{.id = "x", .name = "broken", .queryJson = Json::parse(R"({"filtering":{"condition":"xor"}})")};
    const struct {
        const char* name;
        OrderListFilters filters;
        std::vector<std::string> ids;
    } cases[] = {
        {"total under", {.savedFilter = under}, {"cheap", "cheap-pending"}},
        {"with another filter", {.deliveryStatus = DeliveryStatus::pending, .savedFilter = under}, {"cheap-pending"}},
        {"unreadable tree", {.savedFilter = unreadable}, {"cheap", "dear", "cheap-pending"}},
        {"cleared", OrderListFilters{.savedFilter = under}.clearSavedFilter(), {"cheap", "dear", "cheap-pending"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filteredIds(c.filters.applyTo(orders)), c.ids) << c.name;

    const OrderListFilters applied{.status = OrderStatus::pending, .savedFilter = under};
    EXPECT_TRUE(applied.hasActiveFilters());
    const Json params = applied.toQueryParams();
    EXPECT_EQ(params["status"].dump(), R"("pending")");
    EXPECT_EQ(Json::parse(params["braxo"]->get<std::string>()), under.queryJson);
    EXPECT_NE(applied.snapshot(), OrderListFilters{.status = OrderStatus::pending}.snapshot());
    EXPECT_FALSE(applied.clearSavedFilter().toQueryParams().contains("braxo"));
}

TEST(OrdersState, MergePagingStatusListAndUpserts)
{
    const auto x = refOf("X"), y = refOf("Y"), z = refOf("Z"), w = refOf("W");
    EXPECT_EQ(filteredIds(mergeOrdersPage(OrderRefs{x, y, z}, {z, w}, 2)), (std::vector<std::string>{"X", "Y", "Z", "W"}));
    EXPECT_EQ(filteredIds(mergeOrdersPage(OrderRefs{x, y, z}, {w}, 1)), (std::vector<std::string>{"W"}));
    EXPECT_EQ(pageInfoOf(4, 25, 100), (PageInfo{4, 100, false}));
    EXPECT_EQ(pageInfoOf(4, 25, 101), (PageInfo{4, 101, true}));
    constexpr std::int64_t far = std::int64_t(1) << 40;  // page × page size beyond 64 bits: past any total
    EXPECT_EQ(pageInfoOf(far, far, 101), (PageInfo{far, 101, false}));
    EXPECT_EQ(pageInfoOf(std::nullopt, std::nullopt, std::nullopt), (PageInfo{1, 0, true}));
    EXPECT_THROW((void)pageInfoOf(3, std::nullopt, 60), std::invalid_argument);

    EXPECT_EQ(buildStatusList(Json("pending")), std::vector<OrderStatus>{OrderStatus::pending});
    EXPECT_EQ(buildStatusList(Json::array({"draft", "review"})), (std::vector<OrderStatus>{OrderStatus::draft, OrderStatus::review}));
    EXPECT_EQ(buildStatusList(Json::array({"draft", 3})), std::nullopt);
    EXPECT_EQ(buildStatusList(Json("nope")), std::nullopt);
    EXPECT_EQ(buildStatusList(Json()), std::nullopt);

    const auto y2 = refOf("Y", R"("customerName":"new")");
    EXPECT_EQ((*upsertOrder(OrderRefs{x, y}, y2))[1]->customerName, "new");
    EXPECT_EQ(filteredIds(*upsertOrder(OrderRefs{x, y}, w)), (std::vector<std::string>{"W", "X", "Y"}));
    EXPECT_FALSE(upsertOrder(std::nullopt, w));
    EXPECT_EQ(filteredIds(*replaceOrder(OrderRefs{x}, w)), std::vector<std::string>{"X"});
    EXPECT_EQ(filteredIds(*removeOrder(OrderRefs{x, y}, "X")), std::vector<std::string>{"Y"});
}

// A copy coming (a save's answer, the hub's event) replaces the listed one
// unless the listed one was updated after it: an answer landing after a later
// save's answer or event would put the older order back.
TEST(OrdersState, AnOlderCopyLeavesTheNewerListed)
{
    const auto stamped = [](const char* name, const char* updatedAt) {
        const std::string text = std::string(R"({"id":"Y","createdAt":"2024-07-01T10:00:00.000Z","updatedAt":")") + updatedAt
                               + R"(","items":[],"subtotal":0,"total":0,"calculatedTotal":0,"storeId":"s1","status":"pending",)"
                               + R"("customerName":")" + name + R"("})";
        return std::make_shared<const Order>(parseModel<Order>(text));
    };
    const OrderRef listed = stamped("listed", "2024-07-01T10:00:05.000Z");
    const struct Case {
        const char* coming;
        const char* shown;
    } cases[] = {
        {"2024-07-01T10:00:04.999Z", "listed"},
        {"2024-07-01T10:00:05.000Z", "coming"},
        {"2024-07-01T10:00:06.000Z", "coming"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coming);
        const OrderRef coming = stamped("coming", c.coming);
        EXPECT_EQ((*upsertOrder(OrderRefs{listed}, coming))[0]->customerName, c.shown);
        EXPECT_EQ((*replaceOrder(OrderRefs{listed}, coming))[0]->customerName, c.shown);
    }
}

TEST(DateSeparators, LabelsKeysAndWholeLocalDays)
{
    const ZoneScope zone("Europe/Paris");  // 2024-03-31 has 23 hours, 2024-10-27 has 25
    const DateSeparatorTexts t{"Today", "Yesterday", "This Week", "Last Week", "This Month", "Last Month",
                               "{months} months ago", "1 year ago", "{years} years ago"};
    struct Case {
        qint64 age;
        const char* label;
    } labels[] = {{0, "Today"}, {1, "Yesterday"}, {7, "This Week"}, {-2, "This Week"}, {8, "Last Week"},
                  {30, "This Month"}, {31, "Last Month"}, {60, "Last Month"}, {61, "2 months ago"},
                  {365, "12 months ago"}, {366, "1 year ago"}, {729, "1 year ago"}, {730, "2 years ago"}};
    for (const auto& c : labels)
        EXPECT_EQ(dateSeparatorLabel(c.age, t), QString::fromUtf8(c.label)) << c.age;

    // One order across a short day: two calendar days, not one.
    const auto o = refOf("o", R"("createdAt":"2024-03-30T12:00:00")");
    const auto rows = buildOrdersWithDateSeparators({o}, QDate(2024, 4, 1), t);
    ASSERT_EQ(rows.size(), 2u);
    const auto& sep = std::get<order_list_item::DateSeparatorItem>(rows[0]);
    EXPECT_EQ(sep.label, QStringLiteral("This Week"));
    EXPECT_EQ(orderListItemKey(rows[0]),
              QStringLiteral("sep_") + QString::number(QDateTime(QDate(2024, 3, 30), QTime(0, 0)).toMSecsSinceEpoch()));
    EXPECT_EQ(orderListItemKey(rows[1]), QStringLiteral("o"));
    EXPECT_EQ(dateSeparatorLabel(QDate(2024, 10, 26).daysTo(QDate(2024, 10, 28)), t), QStringLiteral("This Week"));

    // Today's first order has none; yesterday in the same week index none; a 3-day gap one.
    const auto today = refOf("t", R"("createdAt":"2024-01-10T09:00:00")");
    const auto yesterday = refOf("y", R"("createdAt":"2024-01-09T09:00:00")");
    const auto older = refOf("o3", R"("createdAt":"2024-01-06T09:00:00")");
    const auto built = buildOrdersWithDateSeparators({today, yesterday, older}, QDate(2024, 1, 10), t);
    std::vector<QString> keys;
    for (const auto& r : built)
        keys.push_back(orderListItemKey(r));
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0], QStringLiteral("t"));
    EXPECT_EQ(keys[1], QStringLiteral("y"));
    EXPECT_TRUE(keys[2].startsWith(QStringLiteral("sep_")));
    EXPECT_FALSE(displayedListMatchesTarget(built, buildOrdersWithDateSeparators({today, older}, QDate(2024, 1, 10), t)));
    EXPECT_TRUE(displayedListMatchesTarget(built, built));
}

TEST(SavedFilter, StoredFormAndIds)
{
    const Json stored = Json::parse(
        R"({"id":"f1","name":"VIP","queryJson":{"filtering":{"condition":"or","filters":[{"field":"status","operation":"inList","values":["pending","review"]}]}}})");
    EXPECT_EQ(SavedFilter::fromJson(stored).toJson().dump(), stored.dump());
    EXPECT_THROW((void)SavedFilter::fromJson(Json::parse(R"({"id":"f1","name":"x","queryJson":[]})")), JsonReadError);
    EXPECT_THROW((void)SavedFilter::fromJson(Json::parse(R"({"name":"x","queryJson":{}})")), JsonReadError);

    braxo::ApiQuery empty;
    EXPECT_EQ(SavedFilter::fromApiQuery("n", empty).queryJson.dump(), R"({"filtering":{"condition":"and"}})");
    braxo::ApiQuery both;
    both.filtering.filters.push_back({"total", braxo::QueryOperation::Equals, Json(3), std::vector<Json>{Json(1)}});
    both.filtering.filters.push_back({"tags", braxo::QueryOperation::InList, std::nullopt, std::vector<Json>{}});
    EXPECT_EQ(filteringToJson(both.filtering).dump(),
              R"({"condition":"and","filters":[{"field":"total","operation":"equals","value":3,"values":[1]},{"field":"tags","operation":"inList"}]})");
    EXPECT_EQ(SavedFilter::fromApiQuery("n", empty, "keep").id, "keep");
    const std::string a = createCuid2(), b = createCuid2();
    EXPECT_TRUE(isCuid2(a)) << a;
    EXPECT_NE(a, b);
    const auto list = savedFiltersFromText(savedFiltersToText({SavedFilter::fromJson(stored)}));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "VIP");
}

TEST(OrdersFilterChoices, ChoicesAndPresets)
{
    OrderListFilters f{.status = OrderStatus::completed};
    EXPECT_FALSE(chooseStatus(f, OrderStatus::completed).status);
    EXPECT_EQ(chooseStatus(f, OrderStatus::accepted).status, OrderStatus::accepted);
    EXPECT_EQ(chooseWilaya({}, 46).shippingState, "47");
    EXPECT_EQ(chooseWilaya({}, 0).shippingState, "1");
    EXPECT_EQ(getSourceName(QStringLiteral("YOUTUBE")), QStringLiteral("YouTube"));
    EXPECT_EQ(getSourceName(QStringLiteral("Facebook")), QStringLiteral("Facebook"));
    EXPECT_FALSE(chooseProduct(f, std::any(42)));
    EXPECT_FALSE(chooseProduct(f, std::any()));
    EXPECT_EQ(chooseProduct(f, std::any(Product{.id = "p9"}))->product->id, "p9");
    Store store;
    store.userId = "owner1";
    EXPECT_EQ(chooseMember({}, ownerAsMember(store, DateTime::utc(2024, 1, 1))).toQueryParams()["confirmer"].dump(), R"("owner1")");
    const auto tagged = chooseTag({}, CustomOrderTag{.name = "VIP"});
    EXPECT_EQ(tagged.toQueryParams()["tags"].dump(), R"(["VIP"])");
    EXPECT_TRUE(orderFilterChecker(QStringLiteral("tag"), tagged));
    EXPECT_FALSE(orderFilterChecker(QStringLiteral("date"), tagged));
    EXPECT_FALSE(orderFilterChecker(QStringLiteral("unknown"), tagged));

    const QTimeZone algiers("Africa/Algiers");
    const QDateTime newYear(QDate(2025, 1, 1), QTime(12, 0), algiers);
    const auto before = ordersViewPresetRange(OrdersViewDatePreset::dayBeforeYesterday, newYear);
    EXPECT_EQ(before.start, QDateTime(QDate(2024, 12, 30), QTime(0, 0), algiers));
    EXPECT_EQ(before.end, QDateTime(QDate(2024, 12, 30), QTime(23, 59, 59), algiers));
    const QDateTime morning(QDate(2025, 1, 1), QTime(10, 15, 30, 250), algiers);
    const auto two = ordersViewPresetRange(OrdersViewDatePreset::lastTwoHours, morning);
    EXPECT_EQ(two.start, QDateTime(QDate(2025, 1, 1), QTime(8, 15, 30, 250), algiers));
    EXPECT_EQ(two.end, morning);
    const QDateTime sunday(QDate(2025, 1, 5), QTime(9, 0), algiers);
    EXPECT_EQ(ordersViewPresetRange(OrdersViewDatePreset::thisWeek, sunday).start.date(), QDate(2024, 12, 30));
    const ZoneScope zone("Europe/Paris");
    const QDateTime longDay(QDate(2024, 10, 27), QTime(15, 0));  // 25 hours
    EXPECT_EQ(ordersViewPresetRange(OrdersViewDatePreset::today, longDay).end.time(), QTime(23, 59, 59));
}

}  // namespace
}  // namespace selvo::ui
