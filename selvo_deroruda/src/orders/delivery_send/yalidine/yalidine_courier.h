#pragma once

// Yalidine's descriptor for the courier registry.

#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"

namespace selvo::ui {

[[nodiscard]] CourierDescriptor yalidineCourier(DeliveryCallsRef calls);
[[nodiscard]] CourierMenus yalidineMenus();

}  // namespace selvo::ui
