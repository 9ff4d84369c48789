#pragma once

// The editor of one shipping price at /stores/<id>/shipping-prices/<id or
// "new">, and its add-states sheet.

#include "selvo_deroruda/src/settings/shipping_prices/shipping_prices_calls.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace selvo::ui::shipping_prices {

// `shippingPriceId` none: a new price of `storeId`.
[[nodiscard]] QWidget* createShippingPriceCreateView(const QString& storeId, const std::optional<QString>& shippingPriceId,
                                                     ShippingPricesCallsRef calls, QWidget* parent);

// The states of `country` not in `held`, to choose from; completes with the
// codes chosen in the order chosen, or none when dismissed.
QCoro::Task<std::optional<std::vector<QString>>> showAddStatesSheet(QWidget* context, ShippingPricesCallsRef calls,
                                                                   QString country, std::vector<QString> held);

}  // namespace selvo::ui::shipping_prices
