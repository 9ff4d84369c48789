#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_payload.h"

#include "selvo/core/errors.h"
#include "selvo/core/json_number.h"
#include "selvo/core/model/number.h"
#include "selvo/delivery/courier_http.h"

#include <QRegularExpression>
#include <QString>

#include <nlohmann/json.hpp>

#include <cmath>

namespace selvo::ui {

namespace {

bool ecoGiven(const std::optional<std::string>& text) { return text && !text->empty(); }

std::int64_t ecoWhole(const Json& value)
{
    if (value.isNumber())
        return value->is_number_integer() ? jsonInt64(*value) : roundHalfAway(value->get<double>());
    const QString text = QString::fromStdString(value.isNull() ? std::string("0") : delivery_detail::valueText(value)).trimmed();
    bool ok = false;
    const qlonglong whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    const double number = text.toDouble(&ok);
    return ok ? roundHalfAway(number) : 0;
}

std::vector<EcomanagerOrderProduct> ecoItemLines(const Order& order)
{
    std::vector<EcomanagerOrderProduct> lines;
    for (const auto& item : order.items)
        lines.push_back({item.sku.value_or(item.productId), roundHalfAway(item.quantity.toDouble()),
                         roundHalfAway(item.price.toDouble())});
    return lines;
}

OrderedJson ecoLines(const std::vector<EcomanagerOrderProduct>& lines)
{
    OrderedJson out = OrderedJson::array();
    for (const auto& line : lines)
        out.push_back(*line.toJson());
    return out;
}

std::optional<std::string> ecoMetaText(const Order& order, const char* key)
{
    const Json value = order.metadata[key];
    if (value.isNull())
        return std::nullopt;
    std::string text = delivery_detail::valueText(value);
    return text.empty() ? std::nullopt : std::optional(text);
}

}  // namespace

std::int64_t roundHalfAway(double value)
{
    if (!std::isfinite(value))
        return 0;
    return truncateToInt64(std::round(value));
}

std::string ecomanagerCode(const std::string& text)
{
    bool ok = false;
    const qlonglong number = QString::fromStdString(text).toLongLong(&ok, 10);
    if (!ok || number < 0 || text.find_first_not_of("0123456789") != std::string::npos)
        return text;
    const std::string digits = std::to_string(number);
    return digits.size() < 2 ? "0" + digits : digits;
}

Json EcomanagerOrderProduct::toJson() const
{
    return Json(OrderedJson{{"sku", sku}, {"quantity", quantity}, {"price", price}});
}

Json EcomanagerOrder::toPayload() const
{
    OrderedJson payload = {{"full_name", fullName},
                           {"telephone", telephone},
                           {"products", ecoLines(products)},
                           {"total_shipping", totalShipping},
                           {"total_discount", totalDiscount},
                           {"is_stopdesk", isStopdesk},
                           {"source_order_id", sourceOrderId},
                           {"source_order_number", sourceOrderNumber}};
    auto optional = [&payload](const char* key, const std::optional<std::string>& value) {
        if (ecoGiven(value))
            payload[key] = *value;
    };
    optional("telephone_2", telephone2);
    optional("wilaya", wilaya);
    optional("commune", commune);
    optional("address", address);
    optional("note", note);
    if (email)
        payload["email"] = *email;
    if (refererUrl)
        payload["referer_url"] = *refererUrl;
    return Json(std::move(payload));
}

Json buildDefaultEcomanagerPayload(const Order& order)
{
    OrderedJson payload = {{"full_name", order.customerName.value_or("unknown")},
                           {"telephone", order.customerPhone.value_or("")},
                           {"products", ecoLines(ecoItemLines(order))},
                           {"is_stopdesk", order.shippingType != ShippingType::home},
                           {"source_order_id", order.id},
                           {"source_order_number", order.id}};
    if (auto phone2 = ecoMetaText(order, "customerPhone2"))
        payload["telephone_2"] = *phone2;
    if (ecoGiven(order.shippingAddress))
        payload["address"] = *order.shippingAddress;
    if (ecoGiven(order.customerNote))
        payload["note"] = *order.customerNote;
    else if (ecoGiven(order.shippingNote))
        payload["note"] = *order.shippingNote;
    if (ecoGiven(order.customerEmail))
        payload["email"] = *order.customerEmail;
    else if (auto email = ecoMetaText(order, "customerEmail"))
        payload["email"] = *email;
    if (auto referer = ecoMetaText(order, "refererUrl"))
        payload["referer_url"] = *referer;
    if (ecoGiven(order.shippingState))
        payload["wilaya"] = ecomanagerCode(*order.shippingState);
    if (ecoGiven(order.shippingCity))
        payload["commune"] = ecomanagerCode(*order.shippingCity);
    if (order.shippingPrice)
        payload["total_shipping"] = roundHalfAway(order.shippingPrice->toDouble());
    if (order.discount.toDouble() != 0)
        payload["total_discount"] = roundHalfAway(order.discount.toDouble());
    return Json(std::move(payload));
}

std::vector<EcomanagerOrderProduct> extractEcomanagerProducts(const Json& payload, const Order& order)
{
    std::vector<EcomanagerOrderProduct> lines;
    const Json products = payload["products"];
    if (products.isArray())
        for (std::size_t i = 0; i < products.size(); ++i) {
            const Json line = products.at(i);
            if (!line.isObject())
                continue;
            lines.push_back({delivery_detail::valueText(line["sku"]), ecoWhole(line["quantity"]), ecoWhole(line["price"])});
        }
    return lines.empty() ? ecoItemLines(order) : lines;
}

}  // namespace selvo::ui
