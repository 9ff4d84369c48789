#pragma once

// The descriptors of ZR Express, Maystro Delivery and MDM Express for the courier registry.

#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"

namespace selvo::ui {

[[nodiscard]] CourierDescriptor zrexpressCourier(DeliveryCallsRef calls);
[[nodiscard]] CourierDescriptor maystroCourier(DeliveryCallsRef calls);
[[nodiscard]] CourierDescriptor mdmExpressCourier(DeliveryCallsRef calls);

[[nodiscard]] CourierMenus zrexpressMenus();
[[nodiscard]] CourierMenus maystroMenus();
[[nodiscard]] CourierMenus mdmExpressMenus();

}  // namespace selvo::ui
