#include "selvo/delivery/order_delivery.h"

#include "selvo/core/errors.h"
#include "selvo/orders/order.h"

#include <QString>

#include <nlohmann/json.hpp>

namespace selvo {

namespace {

bool nonEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

std::optional<std::string> orFallback(std::optional<std::string> value, const Order& order)
{
    return nonEmpty(value) ? value : order.trackingCode;
}

bool isEmojiCodePoint(char32_t c)
{
    struct Range {
        char32_t from;
        char32_t to;
    };
    static constexpr Range ranges[] = {
        {0x1F600, 0x1F64F}, {0x1F300, 0x1F5FF}, {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF},
        {0x1F000, 0x1F02F}, {0x2700, 0x27BF},   {0x2B00, 0x2BFF},   {0x2900, 0x297F},   {0x3000, 0x303F},
        {0x20A0, 0x20CF},   {0x25A0, 0x25FF},   {0x2600, 0x26FF},   {0x1F170, 0x1F251}, {0x1F650, 0x1F67F},
        {0x1F700, 0x1F77F}, {0x1F780, 0x1F7FF}, {0x1F800, 0x1F8FF}, {0x1FA00, 0x1FA6F}, {0x1FB00, 0x1FBFF},
        {0x1FC00, 0x1FCFF}, {0x1FD00, 0x1FDFF}, {0x1FE00, 0x1FEFF}, {0x1FF00, 0x1FFFF}, {0xFE00, 0xFE0F},
        {0x200B, 0x200D},   {0xFEFF, 0xFEFF},
    };
    for (const auto& range : ranges)
        if (c >= range.from && c <= range.to)
            return true;
    return false;
}

}  // namespace

std::optional<Json> deliveryData(const Order& order)
{
    const Json delivery = order.metadata["delivery"];
    if (delivery.isNull())
        return std::nullopt;
    if (!delivery.isObject())
        throw JsonReadError("Order.metadata.delivery: expected an object");
    return delivery;
}

std::optional<Json> courierDeliveryData(const Order& order, std::string_view service)
{
    auto data = deliveryData(order);
    if (!data)
        return std::nullopt;
    const Json name = (*data)["service"];
    if (!name.isString() || name->get_ref<const std::string&>() != service)
        return std::nullopt;
    return data;
}

std::optional<std::string> deliveryPayloadText(const std::optional<Json>& data, std::string_view member)
{
    if (!data)
        return std::nullopt;
    const Json payload = (*data)["payload"];
    if (!payload.isObject())
        return std::nullopt;
    const Json value = payload[member];
    if (value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw JsonReadError("Order.metadata.delivery.payload." + std::string(member) + ": expected text");
    return value->get<std::string>();
}

std::optional<Json> sentMark(const Order& order, std::string_view key)
{
    const Json mark = order.metadata[key];
    const Json status = mark.isObject() ? mark["status"] : Json();
    if (!status.isString() || status->get_ref<const std::string&>() != "sent")
        return std::nullopt;
    return mark;
}

namespace {

// A courier that marks its hand-over outside metadata.delivery. OrderDZ's mark is
// a confirmation, no parcel: it holds nothing another courier could send twice.
std::optional<DeliveryHolder> markedHolder(const Order& order)
{
    if (const auto mark = sentMark(order, courier::zimou)) {
        const Json tracking = (*mark)["tracking_id"];
        const bool shown = tracking.isString() && !tracking->get_ref<const std::string&>().empty();
        return DeliveryHolder{std::string(courier::zimou), "Zimou Express",
                              shown ? std::optional(tracking->get<std::string>()) : std::nullopt};
    }
    if (sentMark(order, courier::ecomanager))
        return DeliveryHolder{std::string(courier::ecomanager), "Ecomanager", std::nullopt};
    return std::nullopt;
}

}  // namespace

std::optional<DeliveryHolder> deliveryHolder(const Order& order)
{
    struct Known {
        std::string_view key;
        const char* name;
        std::optional<std::string> (*parcelIdOf)(const Order&);
    };
    static constexpr Known known[] = {
        {courier::ecotrack, "Ecotrack", ecotrackTrackingId},
        {courier::yalidine, "Yalidine", yalidineTrackingId},
        {courier::zrexpress, "ZR Express", zrexpressParcelId},
        {courier::mdmExpress, "MDM Express", mdmExpressTrackingId},
        {courier::maystroDelivery, "Maystro", maystroDeliveryOrderId},
        {courier::noest, "Noest", noestTrackingId},
        {courier::procolis, "Procolis", nullptr},
        {courier::zimou, "Zimou Express", nullptr},
    };
    const Json delivery = order.metadata["delivery"];
    const Json service = delivery.isObject() ? delivery["service"] : Json();
    if (!service.isString() || service->get_ref<const std::string&>().empty())
        return markedHolder(order);
    DeliveryHolder holder{service->get<std::string>(), service->get<std::string>(), std::nullopt};
    for (const Known& k : known) {
        if (k.key != holder.key)
            continue;
        holder.name = k.name;
        try {
            holder.parcelId = k.parcelIdOf ? k.parcelIdOf(order) : std::nullopt;
        } catch (const JsonReadError&) {
            holder.parcelId.reset();  // an odd payload still names its courier
        }
    }
    if (holder.parcelId && holder.parcelId->empty())
        holder.parcelId.reset();
    return holder;
}

std::optional<Json> ecotrackData(const Order& order) { return courierDeliveryData(order, courier::ecotrack); }
std::optional<std::string> ecotrackTrackingId(const Order& order)
{
    return deliveryPayloadText(ecotrackData(order), "tracking");
}

std::optional<Json> yalidineData(const Order& order) { return courierDeliveryData(order, courier::yalidine); }
std::optional<std::string> yalidineTrackingId(const Order& order)
{
    return deliveryPayloadText(yalidineData(order), "tracking");
}
std::optional<std::string> yalidineTicket(const Order& order)
{
    return deliveryPayloadText(yalidineData(order), "label");
}

std::optional<Json> zrexpressData(const Order& order) { return courierDeliveryData(order, courier::zrexpress); }
std::optional<std::string> zrexpressParcelId(const Order& order)
{
    return deliveryPayloadText(zrexpressData(order), "parcelId");
}
std::optional<std::string> zrexpressTrackingNumber(const Order& order)
{
    return orFallback(deliveryPayloadText(zrexpressData(order), "trackingNumber"), order);
}

std::optional<Json> maystroData(const Order& order) { return courierDeliveryData(order, courier::maystroDelivery); }
std::optional<std::string> maystroDeliveryOrderId(const Order& order)
{
    return deliveryPayloadText(maystroData(order), "orderId");
}
std::optional<std::string> maystroTrackingNumber(const Order& order)
{
    return orFallback(deliveryPayloadText(maystroData(order), "trackingNumber"), order);
}

std::optional<Json> mdmExpressData(const Order& order)
{
    const Json delivery = order.metadata["delivery"];
    if (!delivery.isObject())
        return std::nullopt;
    return courierDeliveryData(order, courier::mdmExpress);
}
std::optional<std::string> mdmExpressTrackingId(const Order& order)
{
    return deliveryPayloadText(mdmExpressData(order), "trackingId");
}

std::optional<Json> noestData(const Order& order) { return courierDeliveryData(order, courier::noest); }
std::optional<std::string> noestTrackingId(const Order& order)
{
    return deliveryPayloadText(noestData(order), "tracking");
}

std::optional<Json> procolisData(const Order& order) { return courierDeliveryData(order, courier::procolis); }
std::optional<Json> zimouData(const Order& order) { return courierDeliveryData(order, courier::zimou); }

std::optional<Json> ecomanagerData(const Order& order)
{
    const Json data = order.metadata["ecomanager"];
    if (data.isNull())
        return std::nullopt;
    return data;
}

std::string removeEmojis(std::string_view text)
{
    if (text.empty())
        return {};
    const QString input = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QString out;
    out.reserve(input.size());
    bool pendingSpace = false;
    for (const char32_t c : input.toUcs4()) {
        if (isEmojiCodePoint(c))
            continue;
        if (QChar::isSpace(c)) {
            pendingSpace = true;
            continue;
        }
        if (pendingSpace && !out.isEmpty())
            out += QLatin1Char(' ');
        pendingSpace = false;
        out += QString::fromUcs4(&c, 1);
    }
    return out.toStdString();
}

}  // namespace selvo
