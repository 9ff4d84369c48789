#pragma once

// Every courier the app knows, each from its own descriptor.

#include "selvo_deroruda/src/integrations/carriers/carrier_calls.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/src/orders/state/order_list_filters.h"

namespace selvo::ui {

class RootScope;

// Their server requests go through `calls`, their hub cards' through `cards`.
[[nodiscard]] std::vector<CourierDescriptor> knownCouriers(const DeliveryCallsRef& calls,
                                                          const integrations::CarrierCallsRef& cards);
// As above, through the SDK.
[[nodiscard]] std::vector<CourierDescriptor> knownCouriers();
// A registry of the known couriers, held by `scope`, sending through `calls`
// and `cards`.
CourierRegistry* installCourierRegistry(RootScope& scope, const DeliveryCallsRef& calls,
                                        const integrations::CarrierCallsRef& cards);
// As above, through the SDK.
CourierRegistry* installCourierRegistry(RootScope& scope);
// The choices of the orders list's courier filter: the registered couriers it
// offers, in their places; none where no registry is above `context`.
[[nodiscard]] CourierFilterChoices courierFilterChoices(const QObject* context);

}  // namespace selvo::ui
