#pragma once

// The descriptors of ZR Express, Maystro Delivery and MDM Express for the courier registry.

#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"

namespace selvo::ui {

[[nodiscard]] CourierDescriptor zrexpressCourier();
[[nodiscard]] CourierDescriptor maystroCourier();
[[nodiscard]] CourierDescriptor mdmExpressCourier();

[[nodiscard]] CourierMenus zrexpressMenus();
[[nodiscard]] CourierMenus maystroMenus();
[[nodiscard]] CourierMenus mdmExpressMenus();

}  // namespace selvo::ui
