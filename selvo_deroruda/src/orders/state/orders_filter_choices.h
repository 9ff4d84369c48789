#pragma once

#include "selvo/stores/store.h"
#include "selvo_deroruda/src/orders/state/order_list_filters.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_presets.h"

#include <QString>
#include <QStringList>

#include <any>
#include <optional>

namespace selvo::ui {

// What each choice of the orders filter bar makes of the current filters: a
// copy with one group of fields replaced, every other field kept.

// The eleven keys, in the bar's order.
[[nodiscard]] const QStringList& ordersFilterKeys();
// The known order sources, in menu order.
[[nodiscard]] const QStringList& knownOrderSources();
// Whether the filter of `key` is set in `filters`.
[[nodiscard]] bool orderFilterChecker(const QString& key, const OrderListFilters& filters);
// "youtube" in any case gives "YouTube"; an unknown source stays as written.
[[nodiscard]] QString getSourceName(const QString& source);

// Status and custom status toggle: choosing the current one clears it.
[[nodiscard]] OrderListFilters chooseStatus(const OrderListFilters& filters, OrderStatus status);
[[nodiscard]] OrderListFilters chooseCustomStatus(const OrderListFilters& filters, const std::string& name);
// The other choices always set.
[[nodiscard]] OrderListFilters chooseTag(const OrderListFilters& filters, const CustomOrderTag& tag);
[[nodiscard]] OrderListFilters chooseMember(const OrderListFilters& filters, const StoreMember& member);
// `index` counted from 0; sets "1" to "58".
[[nodiscard]] OrderListFilters chooseWilaya(const OrderListFilters& filters, int index);
[[nodiscard]] OrderListFilters chooseSource(const OrderListFilters& filters, const std::string& source);
[[nodiscard]] OrderListFilters chooseDeliveryService(const OrderListFilters& filters, const DeliveryServiceFilter& service);
[[nodiscard]] OrderListFilters chooseDeliveryStatus(const OrderListFilters& filters, DeliveryStatus status);
[[nodiscard]] OrderListFilters choosePaymentStatus(const OrderListFilters& filters, PaymentStatus status);
// A range sets both bounds; none removes both.
[[nodiscard]] OrderListFilters chooseDateRange(const OrderListFilters& filters,
                                               const std::optional<DateTimeRange>& range);
// A picker's result: a Product sets the product; anything else changes nothing.
[[nodiscard]] std::optional<OrderListFilters> chooseProduct(const OrderListFilters& filters, const std::any& result);

// The filters without the fields of `key` (a chip's close button).
[[nodiscard]] OrderListFilters clearFilterKey(const OrderListFilters& filters, const QString& key);

// The member standing for the store owner in the confirmer menu ("[ADMIN]").
[[nodiscard]] StoreMember ownerAsMember(const Store& store, const DateTime& now);
// The enabled custom statuses of a store, in stored order.
[[nodiscard]] std::vector<CustomStatusMapping> enabledCustomStatuses(const Store& store);

// A local QDateTime as the filters hold it.
[[nodiscard]] DateTime localDateTimeOf(const QDateTime& value);
[[nodiscard]] QDateTime qDateTimeOf(const DateTime& value);

}  // namespace selvo::ui
