#pragma once

#include "selvo_deroruda/src/settings/shipping_prices/shipping_prices_calls.h"
#include "selvo_deroruda/src/shell/router/route_def.h"

// The route builders of the shipping price screens.
namespace selvo::ui::shipping_prices_screens {

// /stores/:storeId/shipping_rates: the default rates table or the shipping settings screen.
[[nodiscard]] ScreenBuilder shippingRates(ShippingPricesCallsRef calls);
// /stores/:storeId/settings/shipping: the shipping settings screen.
[[nodiscard]] ScreenBuilder shippingSettings(ShippingPricesCallsRef calls);

// /stores/:storeId/shipping-prices/:shippingPriceId ("new" for a new price).
[[nodiscard]] ScreenBuilder shippingPriceEditor(ShippingPricesCallsRef calls);

}  // namespace selvo::ui::shipping_prices_screens
