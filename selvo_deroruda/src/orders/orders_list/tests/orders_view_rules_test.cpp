// The orders list's pure decisions: route presets, paging, the confirmer
// rule, the display sync, entrances, swipe targets, phone links, columns and
// cell texts.
#include "selvo_deroruda/src/orders/orders_list/orders_view_rules.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace selvo::ui::orders_list {
namespace {

using order_list_item::DateSeparatorItem;
using order_list_item::OrderItem;

OrderRef viewOrderWith(const std::string& id, std::optional<std::string> confirmer = std::nullopt,
                   OrderStatus status = OrderStatus::pending)
{
    Order o;
    o.id = id;
    o.storeId = "s1";
    o.confirmerId = std::move(confirmer);
    o.status = status;
    return std::make_shared<const Order>(std::move(o));
}

std::vector<OrderListItem> rowsOf(const std::vector<std::string>& ids)
{
    std::vector<OrderListItem> rows;
    for (const std::string& id : ids)
        rows.push_back(OrderItem{viewOrderWith(id)});
    return rows;
}

std::vector<std::string> idsFrom(int from, int count)
{
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back("o" + std::to_string(from + i));
    return ids;
}

TEST(OrdersViewRules, RoutePresetsKeepKnownStatusesAndCouriers)
{
    RoutePresets p;
    p.status = QStringLiteral("cancelled");
    p.deliveryService = QStringLiteral("orderdz");
    p.shippingCity = QStringLiteral("3");
    p.source = QStringLiteral("meta");
    p.couriers = {{.service = {.key = "yalidine"}}, {.service = {.key = "orderdz", .ownMark = true}}};
    const OrderListFilters f = filtersFromRoute(p, QStringLiteral("  "));
    EXPECT_EQ(f.status, OrderStatus::cancelled);
    EXPECT_EQ(f.deliveryService, (DeliveryServiceFilter{.key = "orderdz", .ownMark = true}));
    EXPECT_EQ(f.shippingCity, "3");
    EXPECT_EQ(f.source, "meta");
    EXPECT_FALSE(f.shippingState);
    EXPECT_FALSE(f.search);

    // Wire names are exact: "Pending" and a courier not offered are dropped, the rest stays.
    p.status = QStringLiteral("Pending");
    p.deliveryService = QStringLiteral("dhl");
    const OrderListFilters g = filtersFromRoute(p, QStringLiteral(" 0550 "));
    EXPECT_FALSE(g.status);
    EXPECT_FALSE(g.deliveryService);
    EXPECT_EQ(g.source, "meta");
    EXPECT_EQ(g.search, "0550");
    p.deliveryService = QStringLiteral("orderdz");
    p.couriers.clear();
    EXPECT_FALSE(filtersFromRoute(p, {}).deliveryService);
}

TEST(OrdersViewRules, PagingAsksPastNinetyPercentOnlyWithTheListAtRestAndSpacedApart)
{
    // Meta {total 70, currentPage 1, perPage 25}: more pages exist.
    PagingProbe p;
    p.offset = 900;
    p.maxExtent = 1000;
    p.status = FetchStatus::loaded;
    p.hasList = true;
    p.hasMore = true;
    p.total = 70;
    p.loaded = 25;
    p.page = 1;
    p.now = milliseconds(10000);
    EXPECT_EQ(pageToLoadOnScroll(p), 2);

    struct Case {
        const char* name;
        std::function<void(PagingProbe&)> change;
        std::optional<std::int64_t> page;
    };
    const Case cases[] = {
        {"below 90 %", [](PagingProbe& q) { q.offset = 899; }, std::nullopt},
        {"while loading", [](PagingProbe& q) { q.status = FetchStatus::loading; }, std::nullopt},
        {"no list", [](PagingProbe& q) { q.hasList = false; }, std::nullopt},
        {"a refused write beside the list", [](PagingProbe& q) { q.status = FetchStatus::error; }, 2},
        {"a failed load", [](PagingProbe& q) { q.status = FetchStatus::error; q.hasList = false; }, std::nullopt},
        {"1500 ms after the last", [](PagingProbe& q) { q.lastLoadMoreAt = milliseconds(8500); }, std::nullopt},
        {"1501 ms after the last", [](PagingProbe& q) { q.lastLoadMoreAt = milliseconds(8499); }, 2},
        {"total known, fewer loaded", [](PagingProbe& q) { q.hasMore = false; }, 2},
        {"no total, no more", [](PagingProbe& q) { q.hasMore = false; q.total = std::nullopt; }, std::nullopt},
        {"all loaded", [](PagingProbe& q) { q.hasMore = false; q.loaded = 70; }, std::nullopt},
        {"page 2 loaded", [](PagingProbe& q) { q.page = 2; q.loaded = 50; }, 3},
    };
    for (const Case& c : cases) {
        PagingProbe q = p;
        c.change(q);
        EXPECT_EQ(pageToLoadOnScroll(q), c.page) << c.name;
    }
}

TEST(OrdersViewRules, AConfirmerSeesUnassignedOrdersAndTheirOwnOnly)
{
    StoreMember confirmer;
    confirmer.userId = "u4";
    confirmer.role = StoreMemberRole::confermer;
    StoreMember editor = confirmer;
    editor.userId = "u6";
    editor.role = StoreMemberRole::editor;
    const OrderedMap<StoreMember> members({{"u4", confirmer}, {"u6", editor}});
    const OrderRefs orders = {viewOrderWith("o1"), viewOrderWith("o2", "u4"), viewOrderWith("o3", "u5")};
    const auto ids = [](const OrderRefs& list) {
        std::vector<std::string> out;
        for (const auto& o : list)
            out.push_back(o->id);
        return out;
    };
    EXPECT_EQ(ids(visibleOrders(orders, {}, {}, "u4", members)), (std::vector<std::string>{"o1", "o2"}));
    EXPECT_EQ(ids(visibleOrders(orders, {}, {}, "u6", members)), (std::vector<std::string>{"o1", "o2", "o3"}));
    EXPECT_EQ(ids(visibleOrders(orders, {}, {}, "u9", members)).size(), 3u);
    EXPECT_EQ(ids(visibleOrders(orders, {}, {}, std::nullopt, members)).size(), 3u);
    // The search text narrows as the filters do.
    EXPECT_EQ(ids(visibleOrders(orders, {}, QStringLiteral(" O3 "), "u6", members)), (std::vector<std::string>{"o3"}));
}

TEST(OrdersViewRules, DisplaySyncReplacesFromTwentyOneChangesAndAnimatesBelow)
{
    const std::vector<OrderListItem> shown = rowsOf(idsFrom(0, 20));
    // 15 out, 6 in: replaced at once.
    std::vector<std::string> target = idsFrom(15, 5);
    for (const auto& id : idsFrom(100, 6))
        target.push_back(id);
    EXPECT_EQ(syncDisplayedRows(shown, rowsOf(target), true).kind, DisplaySync::Kind::replace);

    // 14 out, 6 in: 14 removals by descending index, then 6 insertions.
    target = idsFrom(14, 6);
    for (const auto& id : idsFrom(100, 6))
        target.insert(target.begin(), id);
    const DisplaySync s = syncDisplayedRows(shown, rowsOf(target), true);
    ASSERT_EQ(s.kind, DisplaySync::Kind::animate);
    ASSERT_EQ(s.ops.size(), 20u);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(s.ops[i].kind, DisplayOp::Kind::remove);
        EXPECT_EQ(s.ops[i].index, 13 - i);
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(s.ops[14 + i].kind, DisplayOp::Kind::insert);
        EXPECT_EQ(s.ops[14 + i].index, i);
    }
    std::vector<QString> keys;
    for (const auto& row : s.result)
        keys.push_back(orderListItemKey(row));
    std::vector<QString> wanted;
    for (const auto& id : target)
        wanted.push_back(QString::fromStdString(id));
    EXPECT_EQ(keys, wanted);
}

TEST(OrdersViewRules, DisplaySyncEdgePaths)
{
    const auto shown = rowsOf({"a", "b", "c"});
    EXPECT_EQ(syncDisplayedRows(std::nullopt, shown, false).kind, DisplaySync::Kind::setEmpty);
    const DisplaySync all = syncDisplayedRows(std::vector<OrderListItem>{}, shown, true);
    EXPECT_EQ(all.kind, DisplaySync::Kind::insertAll);
    EXPECT_EQ(all.ops.size(), 3u);
    EXPECT_EQ(syncDisplayedRows(shown, rowsOf({"a", "b", "c"}), true).kind, DisplaySync::Kind::none);
    EXPECT_EQ(syncDisplayedRows(shown, {}, true).kind, DisplaySync::Kind::clear);
    EXPECT_EQ(syncDisplayedRows(shown, rowsOf({"a", "c"}), false).kind, DisplaySync::Kind::skip);

    // Same keys, a changed order: the rows are copied without animation.
    std::vector<OrderListItem> changed = shown;
    changed[1] = OrderItem{viewOrderWith("b", "u4")};
    EXPECT_EQ(syncDisplayedRows(shown, changed, true).kind, DisplaySync::Kind::copy);
    // A separator of the same day with another label differs too.
    const DateTime day = DateTime::local(2026, 12, 15);
    const std::vector<OrderListItem> today = {DateSeparatorItem{day, QStringLiteral("Today")}};
    const std::vector<OrderListItem> relabelled = {DateSeparatorItem{day, QStringLiteral("Aujourd'hui")}};
    EXPECT_EQ(syncDisplayedRows(today, relabelled, true).kind, DisplaySync::Kind::copy);
}

TEST(OrdersViewRules, EntranceWaitsFortyMillisecondsPerRowUpToFourHundred)
{
    EXPECT_EQ(entranceDelay(0, false), milliseconds(0));
    EXPECT_EQ(entranceDelay(9, false), milliseconds(360));
    EXPECT_EQ(entranceDelay(10, false), milliseconds(400));
    EXPECT_EQ(entranceDelay(12, false), milliseconds(400));
    EXPECT_EQ(entranceDelay(14, false), milliseconds(400));
    EXPECT_EQ(entranceDelay(15, false), std::nullopt);
    EXPECT_EQ(entranceDelay(3, true), std::nullopt);
}

TEST(OrdersViewRules, SwipeTargetsByStatus)
{
    using S = OrderStatus;
    const std::pair<S, std::vector<S>> cases[] = {
        {S::draft, {S::review, S::cancelled}},      {S::pending, {S::review, S::cancelled}},
        {S::review, {S::accepted, S::cancelled}},   {S::accepted, {S::processing, S::cancelled}},
        {S::processing, {S::completed, S::cancelled}}, {S::completed, {S::cancelled}},
        {S::cancelled, {}},
    };
    for (const auto& [status, targets] : cases)
        EXPECT_EQ(leadingSwipeTargets(status), targets) << wireString(status);
}

TEST(OrdersViewRules, PhoneLinksCarryDigitsAndALeadingPlusOnly)
{
    const std::pair<std::optional<std::string>, std::optional<QString>> cases[] = {
        {"0550 12-34-56", QStringLiteral("tel:0550123456")},
        {"+213 550 12 34 56", QStringLiteral("tel:+213550123456")},
        {"0550;rm -rf /&body=x", QStringLiteral("tel:0550")},
        {" 05+50 ", QStringLiteral("tel:0550")},
        {"no phone", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [phone, link] : cases) {
        const auto url = phoneLink(QStringLiteral("tel"), phone);
        EXPECT_EQ(url ? std::optional<QString>(url->toString()) : std::nullopt, link) << phone.value_or("(none)");
    }
    EXPECT_EQ(phoneLink(QStringLiteral("sms"), "0550 12-34-56")->toString(), QStringLiteral("sms:0550123456"));
}

TEST(OrdersViewRules, ColumnsByTheFirstWindowWidth)
{
    using C = OrderColumn;
    EXPECT_EQ(activeOrderColumns(400), (std::vector<C>{C::order, C::actions}));
    EXPECT_EQ(activeOrderColumns(499), (std::vector<C>{C::order, C::actions}));
    EXPECT_EQ(activeOrderColumns(700), (std::vector<C>{C::order, C::cart, C::total, C::actions}));
    EXPECT_EQ(activeOrderColumns(960), (std::vector<C>{C::order, C::cart, C::total, C::shipping, C::date, C::actions}));
    EXPECT_EQ(activeOrderColumns(1500), activeOrderColumns(960));
    EXPECT_EQ(columnRule(C::order).flex, 2);
    EXPECT_EQ(columnRule(C::actions).width, 40);
    EXPECT_FALSE(columnRule(C::actions).flex);
}

TEST(OrdersViewRules, CellTexts)
{
    const QString dz = QStringLiteral("دج");
    EXPECT_EQ(totalCellText(Number(1999.99), dz), QStringLiteral("1999دج"));
    EXPECT_EQ(plainTotalText(Number(1999.99), dz), QStringLiteral("1999.99دج"));
    EXPECT_EQ(totalCellText(Number(2500.75), dz), QStringLiteral("2500دج"));
    EXPECT_EQ(plainTotalText(Number(2500), dz), QStringLiteral("2500دج"));

    selvo::OrderItem item;
    item.productName = "Chemises";  // 8 letters
    item.variantPath = "Red/XL";
    EXPECT_EQ(cartChipText(item), QStringLiteral("Chemise...Red/XL"));
    item.productName = "Tee";
    item.variantPath.reset();
    EXPECT_EQ(cartChipText(item), QStringLiteral("Tee..."));

    StoreMember member;
    member.userId = "u4";
    member.name = "Amina";
    const OrderedMap<StoreMember> members({{"u4", member}});
    EXPECT_EQ(confirmerLabel("u1", "u1", members, QStringLiteral("You")), QStringLiteral("You"));
    EXPECT_EQ(confirmerLabel("u4", "u1", members, QStringLiteral("You")), QStringLiteral("Amina"));
    EXPECT_EQ(confirmerLabel("u9", "u1", members, QStringLiteral("You")), QStringLiteral("u9"));

    Order o;
    o.metadata = JsonMap{{"note", Json("from metadata")}};
    EXPECT_EQ(orderNoteText(o), QStringLiteral("from metadata"));
    o.internalNote = "";
    EXPECT_EQ(orderNoteText(o), QStringLiteral("from metadata"));
    o.internalNote = "inside";
    EXPECT_EQ(orderNoteText(o), QStringLiteral("inside"));
}

}  // namespace
}  // namespace selvo::ui::orders_list
