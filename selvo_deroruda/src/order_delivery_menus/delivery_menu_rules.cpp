#include "selvo_deroruda/src/order_delivery_menus/delivery_menu_rules.h"

#include "selvo/core/errors.h"
#include "selvo/delivery/delivery_service.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/other_couriers.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <unordered_map>

namespace selvo::ui::delivery_menus {

namespace {

bool isSet(const std::optional<std::string>& text) { return text && !text->empty(); }

// Malformed delivery data reads as none: a menu never fails on an odd order.
template <typename F>
auto readOrNone(F&& read) -> decltype(read())
{
    try {
        return read();
    } catch (const std::exception&) {
        return {};
    }
}

std::optional<std::string> linkId(const Order& order, LinkedCourier courier)
{
    return readOrNone([&]() -> std::optional<std::string> {
        switch (courier) {
        case LinkedCourier::ecotrack: return ecotrackTrackingId(order);
        case LinkedCourier::zrexpress: return zrexpressParcelId(order);
        case LinkedCourier::mdmExpress: return mdmExpressTrackingId(order);
        case LinkedCourier::maystro: return maystroDeliveryOrderId(order);
        }
        return std::nullopt;
    });
}

template <typename T>
bool enabled(const std::optional<T>& member)
{
    return member && member->active;
}

std::optional<std::string> deliveryServiceOf(const Order& order)
{
    return readOrNone([&]() -> std::optional<std::string> {
        const auto data = deliveryData(order);
        if (!data)
            return std::nullopt;
        const Json service = (*data)["service"];
        return service.isString() ? std::optional(service->get<std::string>()) : std::nullopt;
    });
}

bool has(const std::optional<Json>& data) { return data.has_value(); }

void addUnique(std::vector<std::string>& out, std::set<std::string>& seen, const std::optional<std::string>& value)
{
    if (isSet(value) && seen.insert(*value).second)
        out.push_back(*value);
}

}  // namespace

std::string_view courierKey(LinkedCourier courier)
{
    switch (courier) {
    case LinkedCourier::ecotrack: return courier::ecotrack;
    case LinkedCourier::zrexpress: return courier::zrexpress;
    case LinkedCourier::mdmExpress: return courier::mdmExpress;
    case LinkedCourier::maystro: return courier::maystroDelivery;
    }
    return {};
}

bool isLinkedTo(const Order& order, LinkedCourier courier) { return isSet(linkId(order, courier)); }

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

OrderRefs selectedOrdersWith(LinkedCourier courier, const OrderRefs& selected, const std::optional<OrderRefs>& visible)
{
    OrderRefs out;
    for (const OrderRef& o : latestCopies(selected, visible))
        if (isLinkedTo(*o, courier))
            out.push_back(o);
    return out;
}

OrderRefs selectedOrdersWithout(LinkedCourier courier, const OrderRefs& selected,
                                const std::optional<OrderRefs>& visible)
{
    OrderRefs out;
    for (const OrderRef& o : latestCopies(selected, visible))
        if (!isLinkedTo(*o, courier))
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

SendSelection ordersToSend(LinkedCourier courier, const OrderRefs& selected, const std::optional<OrderRefs>& visible)
{
    SendSelection out;
    const std::string key(courierKey(courier));
    for (const OrderRef& o : selectedOrdersWithout(courier, selected, visible)) {
        const auto service = deliveryServiceOf(*o);
        if (service && !service->empty() && *service != key)
            ++out.linkedElsewhere;
        else
            out.orders.push_back(o);
    }
    return out;
}

std::vector<BulkEntry> bulkDeliveryEntries(const Store* store)
{
    std::vector<BulkEntry> out;
    if (!store)
        return out;
    const StoreIntegrations& i = store->integrations;
    if (enabled(i.yalidine))
        out.push_back(BulkEntry::sendYalidine);
    if (enabled(i.ecotrack)) {
        out.push_back(BulkEntry::sendEcotrack);
        out.push_back(BulkEntry::cancelEcotrack);
    }
    if (enabled(i.procolis))
        out.push_back(BulkEntry::sendProcolis);
    if (enabled(i.noest))
        out.push_back(BulkEntry::sendNoest);
    if (enabled(i.orderdz))
        out.push_back(BulkEntry::sendOrderdz);
    if (enabled(i.zimou))
        out.push_back(BulkEntry::sendZimou);
    if (enabled(i.ecomanager))
        out.push_back(BulkEntry::sendEcomanager);
    if (enabled(i.zrexpress)) {
        out.push_back(BulkEntry::cancelZrexpress);
        out.push_back(BulkEntry::sendZrexpress);
    }
    if (enabled(i.mdmExpress)) {
        out.push_back(BulkEntry::sendMdmExpress);
        out.push_back(BulkEntry::cancelMdmExpress);
    }
    if (enabled(i.maystroDelivery)) {
        out.push_back(BulkEntry::cancelMaystro);
        out.push_back(BulkEntry::sendMaystro);
    }
    return out;
}

std::string_view entryCourier(RowEntry entry)
{
    switch (entry) {
    case RowEntry::printYalidine:
    case RowEntry::cancelYalidine: return courier::yalidine;
    case RowEntry::printEcotrack:
    case RowEntry::cancelEcotrack: return courier::ecotrack;
    case RowEntry::printZrexpress:
    case RowEntry::cancelZrexpress: return courier::zrexpress;
    case RowEntry::cancelMdmExpress: return courier::mdmExpress;
    case RowEntry::printMaystro:
    case RowEntry::cancelMaystro: return courier::maystroDelivery;
    case RowEntry::cancelProcolis: return courier::procolis;
    case RowEntry::printNoest:
    case RowEntry::cancelNoest: return courier::noest;
    case RowEntry::cancelEcomanager: return ecomanagerKey;
    default: return {};
    }
}

std::vector<RowEntry> rowDeliveryEntries(const Order& order, const Store* store)
{
    std::vector<RowEntry> out;
    const auto delivery = readOrNone([&] { return deliveryData(order); });
    const auto ecomanager = readOrNone([&] { return ecomanagerData(order); });
    if (!delivery && !ecomanager) {
        if (!store)
            return out;
        const StoreIntegrations& i = store->integrations;
        const std::pair<bool, RowEntry> sends[] = {
            {enabled(i.yalidine), RowEntry::sendYalidine},     {enabled(i.ecotrack), RowEntry::sendEcotrack},
            {enabled(i.procolis), RowEntry::sendProcolis},     {enabled(i.noest), RowEntry::sendNoest},
            {enabled(i.orderdz), RowEntry::sendOrderdz},       {enabled(i.zimou), RowEntry::sendZimou},
            {enabled(i.zrexpress), RowEntry::sendZrexpress},   {enabled(i.mdmExpress), RowEntry::sendMdmExpress},
            {enabled(i.maystroDelivery), RowEntry::sendMaystro}, {enabled(i.ecomanager), RowEntry::sendEcomanager},
        };
        for (const auto& [on, entry] : sends)
            if (on)
                out.push_back(entry);
        return out;
    }
    const auto add = [&out](std::initializer_list<RowEntry> entries) { out.insert(out.end(), entries); };
    if (has(readOrNone([&] { return yalidineData(order); })))
        add({RowEntry::printYalidine, RowEntry::cancelYalidine});
    if (has(readOrNone([&] { return ecotrackData(order); })))
        add({RowEntry::printEcotrack, RowEntry::openEcotrack, RowEntry::returnRisk, RowEntry::cancelEcotrack});
    if (isLinkedTo(order, LinkedCourier::zrexpress))
        add({RowEntry::printZrexpress, RowEntry::cancelZrexpress});
    if (store && enabled(store->integrations.mdmExpress) && isLinkedTo(order, LinkedCourier::mdmExpress))
        add({RowEntry::copyMdmTracking, RowEntry::cancelMdmExpress});
    if (isLinkedTo(order, LinkedCourier::maystro))
        add({RowEntry::printMaystro, RowEntry::cancelMaystro});
    if (has(readOrNone([&] { return procolisData(order); })))
        add({RowEntry::cancelProcolis});
    if (has(readOrNone([&] { return noestData(order); })))
        add({RowEntry::printNoest, RowEntry::openNoest, RowEntry::cancelNoest});
    if (ecomanager)
        add({RowEntry::openEcomanager, RowEntry::cancelEcomanager});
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

RiskFigures riskFigures(const std::optional<EcotrackScore>& score)
{
    RiskFigures f;
    if (score) {
        f.hasData = true;
        f.delivered = score->delivered;
        f.failed = score->failed;
    }
    f.total = f.delivered + f.failed;
    if (f.total >= 1)
        f.percentage = static_cast<int>(std::round(static_cast<double>(f.failed) / static_cast<double>(f.total) * 100.0));
    f.level = f.percentage >= 50 ? RiskLevel::high : f.percentage < 25 ? RiskLevel::low : RiskLevel::medium;
    return f;
}

std::vector<std::string> riskPhones(const OrderRefs& selected, const Order& row)
{
    std::vector<std::string> out;
    std::set<std::string> seen;
    if (selected.empty())
        addUnique(out, seen, row.customerPhone);
    for (const OrderRef& o : selected)
        addUnique(out, seen, o->customerPhone);
    return out;
}

std::optional<int> zimouDirectWilaya(const Order& order)
{
    if (!order.shippingState)
        return std::nullopt;
    bool ok = false;
    const int code = QString::fromStdString(*order.shippingState).trimmed().toInt(&ok);
    if (!ok || code < 1 || code > 58)
        return std::nullopt;
    return code;
}

Json zimouDirectBody(const Order& order, int wilaya, const QString& noName)
{
    std::string first = noName.toStdString();
    std::string last;
    if (order.customerName) {
        const QStringList parts = QString::fromStdString(*order.customerName).split(QLatin1Char(' '));
        first = parts.first().toStdString();
        last = parts.last().toStdString();
    }
    std::string products;
    for (const OrderItem& item : order.items) {
        if (!products.empty())
            products += ", ";
        products += item.productName;
    }
    OrderedJson body = OrderedJson::object();
    body["type"] = 1;
    body["name"] = order.id;
    body["client_last_name"] = last;
    body["client_first_name"] = first;
    body["client_phone"] = order.customerPhone ? OrderedJson(*order.customerPhone) : OrderedJson(nullptr);
    body["client_phone2"] = "";
    body["client_address"] = order.shippingAddress.value_or("");
    body["destination_id"] = wilaya;
    body["product"] = products;
    body["quantity"] = order.items.size();
    body["price"] = order.total.toInt64();
    body["freeshipping"] = 0;
    body["price_in_wilaya"] = 0;
    body["price_out_wilaya"] = 0;
    body["weight"] = 1;
    body["length"] = 10;
    body["width"] = 10;
    body["height"] = 10;
    return Json(std::move(body));
}

}  // namespace selvo::ui::delivery_menus
