#include "selvo_deroruda/src/orders/delivery_send/registry/courier_menu.h"

#include "selvo/delivery/order_delivery.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/token_text.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QPointer>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <unordered_map>

namespace selvo::ui {

namespace {

std::optional<std::string> readLinkId(LinkId linkId, const Order& order)
{
    try {
        return linkId ? linkId(order) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> deliveryServiceOf(const Order& order)
{
    try {
        const auto data = deliveryData(order);
        if (!data)
            return std::nullopt;
        const Json service = (*data)["service"];
        return service.isString() ? std::optional(service->get<std::string>()) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void clearIfShown(const MenuHost& host)
{
    if (host->context())
        host->clearSelection();
}

OrderRefs visibleSelection(const MenuHost& host) { return visibleOnly(host->selected(), host->visible()); }

}  // namespace

bool holdsData(std::optional<Json> (*read)(const Order&), const Order& order)
{
    try {
        return read(order).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

bool isLinkedBy(LinkId linkId, const Order& order)
{
    const auto id = readLinkId(linkId, order);
    return id && !id->empty();
}

OrderRefs latestCopies(const OrderRefs& selected, const std::optional<OrderRefs>& visible)
{
    if (!visible)
        return selected;
    std::unordered_map<std::string, OrderRef> byId;
    for (const OrderRef& o : *visible)
        byId[o->id] = o;
    OrderRefs out;
    out.reserve(selected.size());
    for (const OrderRef& o : selected) {
        const auto it = byId.find(o->id);
        out.push_back(it != byId.end() ? it->second : o);
    }
    return out;
}

OrderRefs selectedOrdersWith(LinkId linkId, const OrderRefs& selected, const std::optional<OrderRefs>& visible)
{
    OrderRefs out;
    for (const OrderRef& o : latestCopies(selected, visible))
        if (isLinkedBy(linkId, *o))
            out.push_back(o);
    return out;
}

OrderRefs selectedOrdersWithout(LinkId linkId, const OrderRefs& selected, const std::optional<OrderRefs>& visible)
{
    OrderRefs out;
    for (const OrderRef& o : latestCopies(selected, visible))
        if (!isLinkedBy(linkId, *o))
            out.push_back(o);
    return out;
}

OrderRefs visibleOnly(const OrderRefs& selected, const std::optional<OrderRefs>& visible)
{
    OrderRefs out;
    if (!visible)
        return out;
    std::unordered_map<std::string, OrderRef> byId;
    for (auto it = visible->rbegin(); it != visible->rend(); ++it)
        byId[(*it)->id] = *it;  // the first one wins
    for (const OrderRef& o : selected)
        if (const auto it = byId.find(o->id); it != byId.end())
            out.push_back(it->second);
    return out;
}

SendSelection ordersToSend(std::string_view key, LinkId linkId, const OrderRefs& selected,
                           const std::optional<OrderRefs>& visible)
{
    SendSelection out;
    for (const OrderRef& o : selectedOrdersWithout(linkId, selected, visible)) {
        const auto service = deliveryServiceOf(*o);
        if (service && !service->empty() && *service != key)
            ++out.linkedElsewhere;
        else
            out.orders.push_back(o);
    }
    return out;
}

std::vector<Order> plainOrders(const OrderRefs& refs)
{
    std::vector<Order> out;
    out.reserve(refs.size());
    for (const OrderRef& o : refs)
        out.push_back(*o);
    return out;
}

bool isWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

QUrl webAddress(const QString& base, const QString& path)
{
    QString trimmed = base.trimmed();
    while (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const QUrl url(trimmed + path, QUrl::StrictMode);
    return isWebUrl(url) ? url : QUrl();
}

namespace menu_entries {

namespace {

// The orders of a "Send to" entry of a linked courier; tells of those left out.
// Empty when there is nothing to hand over (the selection is then kept).
OrderRefs ordersToHandOver(const MenuHost& host, std::string_view key, LinkId linkId, const Wording& allSent)
{
    QWidget* context = host->context();
    const SendSelection split = ordersToSend(key, linkId, host->selected(), host->visible());
    if (!context)
        return split.orders;
    if (split.linkedElsewhere > 0)
        showInfoSnackBar(context, [count = QString::number(split.linkedElsewhere)](const i18n::Translations& t) {
            return i18n::fillTokens(t.ordersView().deliveryMenus().leftOutLinkedElsewhere(), {{u"count", count}});
        });
    else if (split.orders.empty())
        showInfoSnackBar(context, allSent);
    return split.orders;
}

QCoro::Task<> sendVisibleThenClear(MenuHost host, std::string key, Store store)
{
    const OrderRefs orders = visibleSelection(host);
    if (!orders.empty()) {
        auto sending = host->sendMany(key, plainOrders(orders), std::move(store));
        co_await std::move(sending);
    }
    clearIfShown(host);
}

QCoro::Task<> sendOneOrManyThenClear(MenuHost host, std::string key, Store store)
{
    const OrderRefs orders = visibleSelection(host);
    if (orders.empty())
        co_return;
    if (orders.size() == 1) {
        auto sending = host->sendOne(key, *orders.front(), std::move(store));
        co_await std::move(sending);
    } else {
        auto sending = host->sendMany(key, plainOrders(orders), std::move(store));
        co_await std::move(sending);
    }
    clearIfShown(host);
}

QCoro::Task<> handOverOneAlone(MenuHost host, std::string key, LinkId linkId, Wording allSent, Store store)
{
    const OrderRefs orders = ordersToHandOver(host, key, linkId, allSent);
    if (orders.empty())
        co_return;
    if (orders.size() == 1) {
        host->sendOne(key, *orders.front(), std::move(store));
        clearIfShown(host);
        co_return;
    }
    std::function<void()> afterSend = [weak = std::weak_ptr<CourierMenuHost>(host)] {
        if (const MenuHost held = weak.lock(); held && held->context())
            held->reload();
    };
    auto sending = host->sendMany(key, plainOrders(orders), std::move(store), std::move(afterSend));
    co_await std::move(sending);
    clearIfShown(host);
}

CourierMenuEntry entry(const QString& text, const QString& objectName, CourierMenuIcon icon,
                       std::function<void(const MenuHost&)> run)
{
    return {.text = text, .objectName = objectName, .icon = std::move(icon), .run = std::move(run)};
}

}  // namespace

CourierMenuIcon logo(std::string_view key) { return {.logo = std::string(key)}; }

CourierMenuIcon glyph(const char* rounded, std::optional<QColor> colour)
{
    return {.rounded = QString::fromLatin1(rounded), .colour = colour};
}

CourierMenuEntry send(std::string_view key, QString text, QString objectName, const Order& order, const Store& store,
                      std::optional<CourierMenuIcon> icon)
{
    return entry(text, objectName, icon.value_or(glyph("local_shipping")),
                 [key = std::string(key), order, store](const MenuHost& host) { host->sendOne(key, order, store); });
}

CourierMenuEntry print(std::string_view key, QString text, QString objectName, const Order& order, const Store& store,
                       std::optional<CourierMenuIcon> icon)
{
    return entry(text, objectName, icon.value_or(glyph("print")),
                 [key = std::string(key), order, store](const MenuHost& host) { host->printLabel(key, order, store); });
}

CourierMenuEntry cancel(std::string_view key, QString text, QString objectName, const Order& order, const Store& store)
{
    return entry(text, objectName, {.rounded = QStringLiteral("link_off"), .alarm = true},
                 [key = std::string(key), order, store](const MenuHost& host) { host->cancelLink(key, order, store); });
}

CourierMenuEntry open(QString text, QString objectName, QUrl url, std::optional<CourierMenuIcon> icon)
{
    return entry(text, objectName, icon.value_or(glyph("open_in_new")),
                 [url](const MenuHost& host) { host->openAddress(url, false); });
}

CourierMenuEntry sendVisible(Selection e)
{
    return entry(e.text, e.objectName, e.icon.value_or(logo(e.key)),
                 [key = std::string(e.key), store = e.store](const MenuHost& host) {
                     sendVisibleThenClear(host, key, store);
                 });
}

CourierMenuEntry sendEachVisible(Selection e)
{
    return entry(e.text, e.objectName, e.icon.value_or(logo(e.key)),
                 [key = std::string(e.key), store = e.store](const MenuHost& host) {
                     for (const OrderRef& o : visibleSelection(host))
                         host->sendOne(key, *o, store);
                     clearIfShown(host);
                 });
}

CourierMenuEntry sendOneOrMany(Selection e, bool waits)
{
    return entry(e.text, e.objectName, e.icon.value_or(logo(e.key)),
                 [key = std::string(e.key), store = e.store, waits](const MenuHost& host) {
                     if (waits) {
                         sendOneOrManyThenClear(host, key, store);
                         return;
                     }
                     const OrderRefs orders = visibleSelection(host);
                     if (orders.empty())
                         return;
                     if (orders.size() == 1)
                         host->sendOne(key, *orders.front(), store);
                     else
                         host->sendMany(key, plainOrders(orders), store);
                     clearIfShown(host);
                 });
}

CourierMenuEntry handOver(Selection e, LinkId linkId, Wording allSent, bool oneAlone)
{
    return entry(e.text, e.objectName, e.icon.value_or(logo(e.key)),
                 [key = std::string(e.key), store = e.store, linkId, allSent, oneAlone](const MenuHost& host) {
                     if (oneAlone) {
                         handOverOneAlone(host, key, linkId, allSent, store);
                         return;
                     }
                     const OrderRefs orders = ordersToHandOver(host, key, linkId, allSent);
                     if (orders.empty())
                         return;
                     host->sendMany(key, plainOrders(orders), store);
                     clearIfShown(host);
                 });
}

CourierMenuEntry cancelLinks(Selection e)
{
    CourierMenuEntry out = entry(e.text, e.objectName, e.icon.value_or(logo(e.key)),
                                 [key = std::string(e.key), store = e.store](const MenuHost& host) { host->cancelLinks(key, store); });
    out.needsLinked = true;
    return out;
}

CourierMenuEntry printLabels(std::string_view key, QString text, QString objectName, std::optional<Store> store)
{
    return entry(text, objectName, logo(key),
                 [key = std::string(key), store = std::move(store)](const MenuHost& host) { host->printLabels(key, store); });
}

}  // namespace menu_entries

}  // namespace selvo::ui
