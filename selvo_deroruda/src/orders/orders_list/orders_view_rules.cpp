#include "selvo_deroruda/src/orders/orders_list/orders_view_rules.h"

#include "selvo_deroruda/src/orders/order_list_actions/list_actions_rules.h"

#include "selvo_deroruda/i18n/state_lookup.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace selvo::ui::orders_list {

namespace {

std::optional<std::string> textOf(const std::optional<QString>& value)
{
    return value ? std::optional<std::string>(value->toStdString()) : std::nullopt;
}

std::optional<QString> metadataText(const Order& order, std::string_view key)
{
    const Json value = order.metadata[key];
    if (!value.isString())
        return std::nullopt;
    const QString text = QString::fromStdString(value->get<std::string>());
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

}  // namespace

OrderListFilters filtersFromRoute(const RoutePresets& presets, const QString& searchText)
{
    OrderListFilters f;
    const QString q = searchText.trimmed();
    if (!q.isEmpty())
        f.search = q.toStdString();
    if (presets.status)
        f.status = enumFromWire<OrderStatus>(presets.status->toStdString());
    if (presets.deliveryService)
        if (const CourierFilterChoice* courier = findCourierChoice(presets.couriers, presets.deliveryService->toStdString()))
            f.deliveryService = courier->service;
    f.shippingState = textOf(presets.shippingState);
    f.shippingCity = textOf(presets.shippingCity);
    f.source = textOf(presets.source);
    return f;
}

bool listAtRest(FetchStatus status, bool hasList)
{
    return hasList && (status == FetchStatus::loaded || status == FetchStatus::error);
}

std::optional<std::int64_t> pageToLoadOnScroll(const PagingProbe& p)
{
    if (p.offset < 0.9 * p.maxExtent || !listAtRest(p.status, p.hasList))
        return std::nullopt;
    const bool more = p.hasMore || (p.total && std::int64_t(p.loaded) < *p.total);
    if (!more)
        return std::nullopt;
    if (p.lastLoadMoreAt && p.now - *p.lastLoadMoreAt <= kLoadMoreSpacing)
        return std::nullopt;
    return p.page + 1;
}

OrderRefs visibleOrders(const OrderRefs& orders, const OrderListFilters& filters, const QString& searchText,
                        const std::optional<std::string>& userId, const OrderedMap<StoreMember>& members)
{
    OrderListFilters searched = filters;
    const QString q = searchText.trimmed();
    searched.search = q.isEmpty() ? std::nullopt : std::optional<std::string>(q.toStdString());
    OrderRefs admitted = searched.applyTo(orders);
    if (!userId)
        return admitted;
    const StoreMember* member = members.find(*userId);
    if (!member || member->role != StoreMemberRole::confermer)
        return admitted;
    std::erase_if(admitted, [&](const OrderRef& o) { return o->confirmerId && *o->confirmerId != *userId; });
    return admitted;
}

const char* displaySyncName(DisplaySync::Kind kind)
{
    switch (kind) {
    case DisplaySync::Kind::none: return "none";
    case DisplaySync::Kind::setEmpty: return "setEmpty";
    case DisplaySync::Kind::insertAll: return "insertAll";
    case DisplaySync::Kind::copy: return "copy";
    case DisplaySync::Kind::replace: return "replace";
    case DisplaySync::Kind::clear: return "clear";
    case DisplaySync::Kind::animate: return "animate";
    case DisplaySync::Kind::skip: return "skip";
    }
    return "none";
}

bool rowsDiffer(const OrderListItem& a, const OrderListItem& b)
{
    using order_list_item::DateSeparatorItem;
    using order_list_item::OrderItem;
    if (const auto* x = std::get_if<OrderItem>(&a)) {
        const auto* y = std::get_if<OrderItem>(&b);
        if (!y)
            return true;
        return x->order != y->order && !(x->order && y->order && *x->order == *y->order);
    }
    const auto& x = std::get<DateSeparatorItem>(a);
    const auto* y = std::get_if<DateSeparatorItem>(&b);
    return !y || !(x.date == y->date) || x.label != y->label;
}

DisplaySync syncDisplayedRows(const std::optional<std::vector<OrderListItem>>& displayedRows,
                              const std::vector<OrderListItem>& target, bool listOnScreen)
{
    using Kind = DisplaySync::Kind;
    static const std::vector<OrderListItem> none;
    const std::vector<OrderListItem>& displayed = displayedRows ? *displayedRows : none;
    DisplaySync out;
    if (displayed.empty() && !target.empty()) {
        if (!listOnScreen) {
            out.kind = Kind::setEmpty;
            return out;
        }
        out.kind = Kind::insertAll;
        for (std::size_t i = 0; i < target.size(); ++i)
            out.ops.push_back({DisplayOp::Kind::insert, int(i), target[i]});
        out.result = target;
        return out;
    }
    if (displayedListMatchesTarget(displayed, target)) {
        for (std::size_t i = 0; i < target.size(); ++i) {
            if (rowsDiffer(displayed[i], target[i])) {
                out.kind = Kind::copy;
                out.result = target;
                return out;
            }
        }
        out.result = displayed;
        return out;
    }
    std::unordered_set<QString> targetKeys;
    targetKeys.reserve(target.size());
    for (const OrderListItem& row : target)
        targetKeys.insert(orderListItemKey(row));
    std::unordered_set<QString> shownKeys;
    shownKeys.reserve(displayed.size());
    for (const OrderListItem& row : displayed)
        shownKeys.insert(orderListItemKey(row));
    std::vector<int> removal;
    for (std::size_t i = 0; i < displayed.size(); ++i)
        if (!targetKeys.contains(orderListItemKey(displayed[i])))
            removal.push_back(int(i));
    std::vector<int> insertion;
    for (std::size_t j = 0; j < target.size(); ++j)
        if (!shownKeys.contains(orderListItemKey(target[j])))
            insertion.push_back(int(j));

    if (int(removal.size() + insertion.size()) > kMaxAnimatedChanges) {
        out.kind = Kind::replace;
        out.result = target;
        return out;
    }
    if (!listOnScreen) {
        out.kind = Kind::skip;
        out.result = displayed;
        return out;
    }
    if (target.empty() && removal.size() == displayed.size()) {
        out.kind = Kind::clear;
        return out;
    }
    out.kind = Kind::animate;
    out.result = displayed;
    for (auto it = removal.rbegin(); it != removal.rend(); ++it) {
        if (*it < int(out.result.size())) {
            out.ops.push_back({DisplayOp::Kind::remove, *it, out.result[std::size_t(*it)]});
            out.result.erase(out.result.begin() + *it);
        }
    }
    for (int j : insertion) {
        if (j <= int(out.result.size())) {
            out.ops.push_back({DisplayOp::Kind::insert, j, target[std::size_t(j)]});
            out.result.insert(out.result.begin() + j, target[std::size_t(j)]);
        }
    }
    return out;
}

std::optional<milliseconds> entranceDelay(int index, bool entered)
{
    if (entered || index >= 15)
        return std::nullopt;
    return milliseconds(std::min(40 * std::max(0, index), 400));
}

double easeOutCubic(double t)
{
    const double u = 1 - std::clamp(t, 0.0, 1.0);
    return 1 - u * u * u;
}

double easeInCubic(double t)
{
    const double v = std::clamp(t, 0.0, 1.0);
    return v * v * v;
}

double easeOutQuart(double t)
{
    const double u = 1 - std::clamp(t, 0.0, 1.0);
    return 1 - u * u * u * u;
}

double easeInOutCubic(double t)
{
    const double v = std::clamp(t, 0.0, 1.0);
    return v < 0.5 ? 4 * v * v * v : 1 - std::pow(-2 * v + 2, 3) / 2;
}

std::vector<OrderStatus> leadingSwipeTargets(OrderStatus status)
{
    std::vector<OrderStatus> out;
    switch (status) {
    case OrderStatus::draft:
    case OrderStatus::pending: out.push_back(OrderStatus::review); break;
    case OrderStatus::review: out.push_back(OrderStatus::accepted); break;
    case OrderStatus::accepted: out.push_back(OrderStatus::processing); break;
    case OrderStatus::processing: out.push_back(OrderStatus::completed); break;
    case OrderStatus::completed:
    case OrderStatus::cancelled: break;
    }
    if (status != OrderStatus::cancelled)
        out.push_back(OrderStatus::cancelled);
    return out;
}

char32_t orderStatusIcon(OrderStatus status)
{
    switch (status) {
    case OrderStatus::draft: return 57914;
    case OrderStatus::pending: return 57754;
    case OrderStatus::review: return 57888;
    case OrderStatus::accepted: return 57732;
    case OrderStatus::processing: return 58042;
    case OrderStatus::completed: return 58682;
    case OrderStatus::cancelled: return 58616;
    }
    return 57914;
}

std::optional<QUrl> phoneLink(const QString& scheme, const std::optional<std::string>& phone)
{
    const std::optional<QString> number = list_actions::dialablePhone(phone);
    if (!number)
        return std::nullopt;
    return QUrl(scheme + QLatin1Char(':') + *number);
}

int columnPriority(OrderColumn column)
{
    switch (column) {
    case OrderColumn::order: return 20;
    case OrderColumn::cart:
    case OrderColumn::total: return 11;
    case OrderColumn::shipping: return 10;
    case OrderColumn::date: return 9;
    case OrderColumn::actions: return 100;
    }
    return 0;
}

ColumnRule columnRule(OrderColumn column)
{
    switch (column) {
    case OrderColumn::order: return {std::nullopt, std::nullopt, 2};
    case OrderColumn::actions: return {40, 40, std::nullopt};
    default: return {std::nullopt, std::nullopt, 1};
    }
}

std::vector<OrderColumn> activeOrderColumns(double windowWidth)
{
    std::vector<OrderColumn> data = {OrderColumn::order, OrderColumn::cart, OrderColumn::total, OrderColumn::shipping,
                                     OrderColumn::date};
    std::stable_sort(data.begin(), data.end(),
                     [](OrderColumn a, OrderColumn b) { return columnPriority(a) > columnPriority(b); });
    const std::size_t n = windowWidth < 500 ? 1 : windowWidth < 960 ? 3 : windowWidth < 1280 ? 5 : 6;
    data.resize(std::min(n, data.size()));
    data.push_back(OrderColumn::actions);
    return data;
}

PlaceText placeTextOf(const Order& order, const std::optional<std::string>& storeCountry,
                      const i18n::TranslationsStateAr& state)
{
    const QString unknown = QStringLiteral("??");
    const auto stored = [](const std::optional<std::string>& v) {
        return v ? QString::fromStdString(*v) : QString();
    };
    QString country = (order.shippingCountry ? stored(order.shippingCountry) : stored(storeCountry)).toUpper();
    const QString wilaya = stored(order.shippingState);
    const QString commune = stored(order.shippingCity);
    PlaceText out;
    if (!country.isEmpty() && country != QLatin1String("DZ")) {
        out.state = metadataText(order, "shippingStateLabel").value_or(wilaya.isEmpty() ? unknown : wilaya);
        out.city = metadataText(order, "shippingCityLabel").value_or(commune.isEmpty() ? unknown : commune);
        return out;
    }
    out.state = order.shippingState ? i18n::wilayaName(state, wilaya) : unknown;
    if (!order.shippingCity)
        out.city = unknown;
    else
        out.city = i18n::communeName(state, wilaya, commune).value_or(commune);
    return out;
}

QString totalCellText(const Number& total, const QString& symbol)
{
    return QString::number(truncateToInt64(total.toDouble())) + symbol;
}

QString plainTotalText(const Number& total, const QString& symbol)
{
    return QString::fromStdString(total.toString()) + symbol;
}

QString cartChipText(const OrderItem& item)
{
    const QString name = QString::fromStdString(item.productName);
    return name.left(7) + QStringLiteral("...") + (item.variantPath ? QString::fromStdString(*item.variantPath) : QString());
}

std::optional<QString> orderNoteText(const Order& order)
{
    if (order.internalNote && !order.internalNote->empty())
        return QString::fromStdString(*order.internalNote);
    return metadataText(order, "note");
}

QString confirmerLabel(const std::string& confirmerId, const std::string& ownerId,
                       const OrderedMap<StoreMember>& members, const QString& you)
{
    if (confirmerId == ownerId)
        return you;
    if (const StoreMember* member = members.find(confirmerId); member && !member->name.empty())
        return QString::fromStdString(member->name);
    return QString::fromStdString(confirmerId);
}

}  // namespace selvo::ui::orders_list
