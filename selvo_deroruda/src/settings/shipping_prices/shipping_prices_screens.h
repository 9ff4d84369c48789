#pragma once

#include "selvo_deroruda/src/shell/router/route_def.h"

// The route builders of the shipping price screens.
namespace selvo::ui::shipping_prices_screens {

// /stores/:storeId/shipping_rates: the default rates table or the shipping settings screen.
[[nodiscard]] ScreenBuilder shippingRates();
// /stores/:storeId/settings/shipping: the shipping settings screen.
[[nodiscard]] ScreenBuilder shippingSettings();

// /stores/:storeId/shipping-prices/:shippingPriceId ("new" for a new price).
[[nodiscard]] ScreenBuilder shippingPriceEditor();

}  // namespace selvo::ui::shipping_prices_screens
