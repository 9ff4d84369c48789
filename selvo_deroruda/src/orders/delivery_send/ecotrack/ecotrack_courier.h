#pragma once

// Ecotrack's descriptor for the courier registry.

#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"

namespace selvo::ui {

[[nodiscard]] CourierDescriptor ecotrackCourier(DeliveryCallsRef calls);
[[nodiscard]] CourierMenus ecotrackMenus(DeliveryCallsRef calls);
// The orders sync of the descriptor.
[[nodiscard]] decltype(CourierDescriptor::sync) ecotrackSync(DeliveryCallsRef calls);
// succeeded and failed of a deleteMany answer ("summary"), 0 when absent.
[[nodiscard]] CourierUnlinkCounts ecotrackDeleteManyCounts(const Json& answer);

}  // namespace selvo::ui
