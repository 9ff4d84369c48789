#include "selvo_deroruda/src/orders/delivery_send/other_couriers/noest_request.h"

#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/noest_stations.h"

#include <QString>

namespace selvo::ui {

namespace {

std::int64_t noestWhole(const std::optional<std::string>& text, std::int64_t fallback)
{
    if (!text)
        return fallback;
    bool ok = false;
    const qlonglong value = QString::fromStdString(*text).trimmed().toLongLong(&ok);
    return ok ? value : fallback;
}

}  // namespace

std::string noestItemDescription(const OrderItem& item)
{
    QString name = QString::fromStdString(item.productName);
    if (name.size() > 14)
        name = name.left(14) + QStringLiteral("...");
    std::string out = name.toStdString();
    if (item.variantPath && !item.variantPath->empty())
        out += " (" + *item.variantPath + ")";
    if (item.offerName && !item.offerName->empty())
        out += " (" + *item.offerName + ")";
    if (item.quantity.toDouble() > 1)
        out += " x" + item.quantity.toString();
    return out;
}

NoestOrderCreateRequest buildNoestRequest(const Order& order)
{
    const std::int64_t wilaya = noestWhole(order.shippingState, 1);
    const std::int64_t city = noestWhole(order.shippingCity, 1);
    const auto commune = getCityByCode(QString::number(city), QString::number(wilaya), AlgeriaScript::latin);
    std::string produit;
    for (std::size_t i = 0; i < order.items.size(); ++i)
        produit += (i ? ", " : "") + noestItemDescription(order.items[i]);
    std::optional<std::string> remarque = order.shippingNote ? order.shippingNote : order.customerNote;
    NoestOrderCreateRequest request;
    request.reference = order.id;
    request.client = order.customerName.value_or("Unknown");
    request.phone = order.customerPhone.value_or("");
    request.adresse = order.shippingAddress && !order.shippingAddress->empty() ? *order.shippingAddress : "unknown";
    request.wilayaId = wilaya;
    request.commune = commune ? commune->name.toStdString() : "unknown";
    request.montant = order.total.toDouble();
    request.remarque = std::move(remarque);
    request.produit = std::move(produit);
    request.stopDesk = order.shippingType == ShippingType::home ? 0 : 1;
    request.stationCode = defaultNoestStation(wilaya);
    return request;
}

NoestOrderCreateRequest noestWithWilaya(const NoestOrderCreateRequest& request, std::int64_t wilayaId)
{
    if (wilayaId == request.wilayaId)
        return request;
    NoestOrderCreateRequest next = request;
    next.wilayaId = wilayaId;
    next.commune.clear();
    next.stationCode = defaultNoestStation(wilayaId);
    return next;
}

NoestOrderCreateRequest noestWithStopDesk(const NoestOrderCreateRequest& request, std::int64_t stopDesk)
{
    NoestOrderCreateRequest next = request;
    next.stopDesk = stopDesk;
    if (stopDesk == 0)
        next.stationCode.reset();
    return next;
}

}  // namespace selvo::ui
