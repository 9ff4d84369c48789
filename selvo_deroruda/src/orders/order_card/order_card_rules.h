#pragma once

// The decisions of the order card as pure functions: status colours and texts,
// the custom status in force, the status menu, courier marks, tag chips, the
// information chip and the competition blur.

#include "selvo/orders/custom_order_tag.h"
#include "selvo/orders/custom_order_tag_history.h"
#include "selvo/orders/order.h"
#include "selvo/orders/order_update.h"
#include "selvo/stores/custom_status_mapping.h"
#include "selvo/stores/store_configs.h"
#include "selvo/stores/store_member.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

struct CourierDescriptor;

// What the card reads of the application around it; the list fills it once
// for all its rows.
struct OrderCardStore final {
    std::string storeId;
    std::optional<StoreConfigs> configs;
    OrderedMap<StoreMember> members;
    List<CustomOrderTag> tags;  // store metadata "customOrderTags", in stored order
    std::string signedInUserId;
};

[[nodiscard]] QColor orderStatusColor(OrderStatus status);
[[nodiscard]] QString orderStatusText(const i18n::Translations& t, OrderStatus status);
// A 32-bit ARGB integer as a colour.
[[nodiscard]] QColor argbColor(std::int64_t argb);
// Black when the colour's WCAG relative luminance is above 0.5, else white;
// every standard status colour (orange included) gets white.
[[nodiscard]] QColor contrastForeground(const QColor& background);

// The first enabled mapping whose name or code is the order's custom status;
// none when custom statuses are off, the order has none, or nothing matches.
[[nodiscard]] std::optional<CustomStatusMapping> customStatusMappingFor(const std::optional<StoreConfigs>& configs,
                                                                        const Order& order);
// The same for a custom status named elsewhere (an entry of the order's history).
[[nodiscard]] std::optional<CustomStatusMapping> customStatusMappingNamed(const std::optional<StoreConfigs>& configs,
                                                                          const std::optional<std::string>& customStatus);
[[nodiscard]] QString orderStatusLabel(const i18n::Translations& t, const Order& order,
                                       const std::optional<CustomStatusMapping>& mapping);
// The custom status's name when one is in force, else the status from the tables.
[[nodiscard]] QString statusLabel(const i18n::Translations& t, OrderStatus status,
                                  const std::optional<CustomStatusMapping>& mapping);
[[nodiscard]] QColor statusButtonColor(const Order& order, const std::optional<CustomStatusMapping>& mapping);

// The mark at the start of the status button: the courier's picture or text,
// else the custom status's or the status's glyph.
struct OrderCardMark final {
    enum class Kind { courier, customStatus, status };
    Kind kind = Kind::status;
    QString picture;  // a courier's ":/selvo/order_card/<mark>.svg"; empty with `text`
    QString text;
    bool operator==(const OrderCardMark&) const = default;
};
// Of the `couriers` the order is linked to, the first by their order-mark place
// marks it; none given, or odd delivery data: no courier.
[[nodiscard]] OrderCardMark integrationMark(const Order& order, const std::vector<CourierDescriptor>* couriers);
// "\n(<courier>)" for the order's own status when its first linked courier that
// names itself there is one of `couriers`, else "".
[[nodiscard]] QString integrationSuffix(const Order& order, OrderStatus status,
                                        const std::vector<CourierDescriptor>* couriers);

// One entry of the status menu.
struct StatusMenuEntry final {
    QString label;
    QColor color;  // invalid: the theme's primary colour
    std::optional<OrderStatus> status;  // standard entries: their status (for the icon)
    bool enabled = true;
    OrderUpdate update;  // what choosing it sends
};
[[nodiscard]] std::vector<StatusMenuEntry> statusMenuEntries(const i18n::Translations& t, const Order& order,
                                                             const std::optional<StoreConfigs>& configs,
                                                             const std::vector<CourierDescriptor>* couriers = nullptr);

inline constexpr std::array<std::string_view, 6> kBuiltInTagNames = {"#meta", "#instagram", "#tiktok",
                                                                     "#google", "#youtube", "#direct"};
[[nodiscard]] bool isBuiltInTagName(std::string_view name);
// The order's tag entries; a malformed list reads as none.
[[nodiscard]] List<CustomOrderTagHistory> tagEntriesOf(const Order& order);
[[nodiscard]] QColor tagChipColor(const CustomOrderTagHistory& entry, const List<CustomOrderTag>& storeTags,
                                  const QColor& defaultColor);
// Store tags not already on the order, in stored order.
[[nodiscard]] std::vector<CustomOrderTag> addableTags(const List<CustomOrderTag>& storeTags,
                                                      const List<CustomOrderTagHistory>& entries);
// The order's metadata with one more tag entry appended to
// "customOrderTagHistories"; every other key stays as it is.
[[nodiscard]] JsonMap metadataWithTag(const JsonMap& metadata, const CustomOrderTag& tag, const std::string& userId,
                                      const DateTime& now);

// "Payment Received", "Delivering" or nothing.
[[nodiscard]] std::optional<QString> infoChipText(const i18n::Translations& t, const Order& order);

// A confirmer sees orders confirmed by another member blurred.
[[nodiscard]] bool isCompetitionBlurred(const OrderCardStore& store, const Order& order);

}  // namespace selvo::ui
