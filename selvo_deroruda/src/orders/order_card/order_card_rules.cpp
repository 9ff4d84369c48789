#include "selvo_deroruda/src/orders/order_card/order_card_rules.h"

#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"

#include <cmath>

namespace selvo::ui {

namespace {

double cardLinearChannel(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Courier readers throw on malformed delivery data: such an order shows no courier.
bool cardCourierLinked(const CourierDescriptor& courier, const Order& order)
{
    try {
        return courier.orderMark.linked && courier.orderMark.linked(order);
    } catch (const std::exception&) {
        return false;
    }
}

// The first by place of the `couriers` linked to `order` (of those naming
// themselves in the status menu, when `named`).
const CourierDescriptor* cardCourier(const Order& order, const std::vector<CourierDescriptor>* couriers, bool named)
{
    const CourierDescriptor* first = nullptr;
    if (!couriers)
        return first;
    for (const CourierDescriptor& courier : *couriers) {
        const CourierOrderMark& mark = courier.orderMark;
        if (mark.place <= 0 || (named && !mark.named) || (first && first->orderMark.place <= mark.place))
            continue;
        if (cardCourierLinked(courier, order))
            first = &courier;
    }
    return first;
}

}  // namespace

QColor orderStatusColor(OrderStatus status)
{
    switch (status) {
    case OrderStatus::draft: return QColor(0x9E9E9E);
    case OrderStatus::pending: return QColor(0xFF9800);
    case OrderStatus::review: return QColor(0x009688);
    case OrderStatus::accepted: return QColor(0x4CAF50);
    case OrderStatus::processing: return QColor(0x2196F3);
    case OrderStatus::completed: return QColor(0x4CAF50);
    case OrderStatus::cancelled: return QColor(0xF44336);
    }
    return QColor(0x9E9E9E);
}

QString orderStatusText(const i18n::Translations& t, OrderStatus status)
{
    const auto& s = t.app().orders().status();
    switch (status) {
    case OrderStatus::draft: return s.draft();
    case OrderStatus::pending: return s.pending();
    case OrderStatus::review: return s.review();
    case OrderStatus::accepted: return s.accepted();
    case OrderStatus::processing: return s.processing();
    case OrderStatus::completed: return s.completed();
    case OrderStatus::cancelled: return s.cancelled();
    }
    return {};
}

QColor argbColor(std::int64_t argb)
{
    return QColor::fromRgba(QRgb(std::uint32_t(argb & 0xFFFFFFFF)));
}

QColor contrastForeground(const QColor& background)
{
    const double luminance = 0.2126 * cardLinearChannel(background.redF()) +
                             0.7152 * cardLinearChannel(background.greenF()) +
                             0.0722 * cardLinearChannel(background.blueF());
    return luminance > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

std::optional<CustomStatusMapping> customStatusMappingNamed(const std::optional<StoreConfigs>& configs,
                                                            const std::optional<std::string>& customStatus)
{
    if (!configs || !configs->customStatusEnabled || !customStatus)
        return std::nullopt;
    for (const CustomStatusMapping& m : configs->customStatusMappings) {
        if (m.enabled && (m.name == *customStatus || (m.code && *m.code == *customStatus)))
            return m;
    }
    return std::nullopt;
}

std::optional<CustomStatusMapping> customStatusMappingFor(const std::optional<StoreConfigs>& configs,
                                                          const Order& order)
{
    return customStatusMappingNamed(configs, order.customStatus);
}

QString orderStatusLabel(const i18n::Translations& t, const Order& order,
                         const std::optional<CustomStatusMapping>& mapping)
{
    return statusLabel(t, order.status, mapping);
}

QString statusLabel(const i18n::Translations& t, OrderStatus status, const std::optional<CustomStatusMapping>& mapping)
{
    return mapping ? QString::fromStdString(mapping->name) : orderStatusText(t, status);
}

QColor statusButtonColor(const Order& order, const std::optional<CustomStatusMapping>& mapping)
{
    if (mapping && mapping->color)
        return argbColor(*mapping->color);
    return orderStatusColor(order.status);
}

OrderCardMark integrationMark(const Order& order, const std::vector<CourierDescriptor>* couriers)
{
    if (const CourierDescriptor* courier = cardCourier(order, couriers, false)) {
        OrderCardMark mark{.kind = OrderCardMark::Kind::courier, .text = courier->orderMark.text};
        if (mark.text.isEmpty() && !courier->logo.mark.isEmpty())
            mark.picture = QStringLiteral(":/selvo/order_card/") + courier->logo.mark + QStringLiteral(".svg");
        return mark;
    }
    return {.kind = order.customStatus ? OrderCardMark::Kind::customStatus : OrderCardMark::Kind::status};
}

QString integrationSuffix(const Order& order, OrderStatus status, const std::vector<CourierDescriptor>* couriers)
{
    if (status != order.status)
        return {};
    const CourierDescriptor* courier = cardCourier(order, couriers, true);
    return courier ? QStringLiteral("\n(") + courier->name + QLatin1Char(')') : QString();
}

std::vector<StatusMenuEntry> statusMenuEntries(const i18n::Translations& t, const Order& order,
                                               const std::optional<StoreConfigs>& configs,
                                               const std::vector<CourierDescriptor>* couriers)
{
    std::vector<StatusMenuEntry> entries;
    if (configs && configs->customStatusEnabled) {
        for (const CustomStatusMapping& m : configs->customStatusMappings) {
            if (!m.enabled)
                continue;
            StatusMenuEntry e;
            e.label = QString::fromStdString(m.name);
            if (m.color)
                e.color = argbColor(*m.color);
            e.update.storeId = order.storeId;
            e.update.customStatus = m.name;
            entries.push_back(std::move(e));
        }
        if (!entries.empty())
            return entries;
    }
    for (const OrderStatus status : enumValues<OrderStatus>()) {
        StatusMenuEntry e;
        e.label = orderStatusText(t, status) + integrationSuffix(order, status, couriers);
        e.color = orderStatusColor(status);
        e.status = status;
        e.enabled = status != order.status;
        e.update.storeId = order.storeId;
        e.update.status = status;
        entries.push_back(std::move(e));
    }
    return entries;
}

bool isBuiltInTagName(std::string_view name)
{
    return std::find(kBuiltInTagNames.begin(), kBuiltInTagNames.end(), name) != kBuiltInTagNames.end();
}

List<CustomOrderTagHistory> tagEntriesOf(const Order& order)
{
    try {
        return order.customOrderTagHistories();
    } catch (const std::exception&) {
        return {};
    }
}

QColor tagChipColor(const CustomOrderTagHistory& entry, const List<CustomOrderTag>& storeTags,
                    const QColor& defaultColor)
{
    if (isBuiltInTagName(entry.tag.name))
        return defaultColor;
    for (const CustomOrderTag& tag : storeTags) {
        if (tag.name == entry.tag.name)
            return argbColor(tag.color);
    }
    return argbColor(entry.tag.color);
}

std::vector<CustomOrderTag> addableTags(const List<CustomOrderTag>& storeTags,
                                        const List<CustomOrderTagHistory>& entries)
{
    std::vector<CustomOrderTag> out;
    for (const CustomOrderTag& tag : storeTags) {
        const bool present = std::any_of(entries.begin(), entries.end(),
                                         [&](const CustomOrderTagHistory& e) { return e.tag.name == tag.name; });
        if (!present)
            out.push_back(tag);
    }
    return out;
}

JsonMap metadataWithTag(const JsonMap& metadata, const CustomOrderTag& tag, const std::string& userId,
                        const DateTime& now)
{
    Json list = Json::array();
    const Json current = metadata.contains("customOrderTagHistories") ? metadata["customOrderTagHistories"] : Json();
    if (current.isArray()) {
        for (std::size_t i = 0; i < current.size(); ++i)
            list = list.appended(current.at(i));
    }
    const CustomOrderTagHistory entry{.userId = userId, .tag = tag, .note = std::nullopt, .createdAt = now.toLocal()};
    list = list.appended(entry.toJson());
    return metadata.with("customOrderTagHistories", std::move(list));
}

std::optional<QString> infoChipText(const i18n::Translations& t, const Order& order)
{
    const auto& s = t.ordersView().orderStatus();
    if (order.paymentStatus == PaymentStatus::received)
        return s.paymentReceived();
    if (order.deliveryStatus == DeliveryStatus::delivering)
        return s.delivering();
    return std::nullopt;
}

bool isCompetitionBlurred(const OrderCardStore& store, const Order& order)
{
    if (!order.confirmerId || store.signedInUserId.empty())
        return false;
    const StoreMember* member = store.members.find(store.signedInUserId);
    if (!member)
        return false;
    return member->role == StoreMemberRole::confermer && *order.confirmerId != store.signedInUserId;
}

}  // namespace selvo::ui
