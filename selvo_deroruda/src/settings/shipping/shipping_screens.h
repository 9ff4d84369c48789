#pragma once

#include "selvo_deroruda/src/settings/shipping/shipping_calls.h"
#include "selvo_deroruda/src/shell/router/route_def.h"

// The route builders of the legacy shipping screens.
namespace selvo::ui::shipping_screens {

// /stores/:storeId/shipping_methods.
[[nodiscard]] ScreenBuilder shippingMethodsList(ShippingCallsRef calls);
// /stores/:storeId/shipping_methods/create and /:shippingMethodId.
[[nodiscard]] ScreenBuilder shippingMethodsFind();

}  // namespace selvo::ui::shipping_screens
