#pragma once

// Every courier the app knows, each from its own descriptor.

#include "selvo_deroruda/src/delivery_send/registry/courier_registry.h"

namespace selvo::ui {

class RootScope;

[[nodiscard]] std::vector<CourierDescriptor> knownCouriers();
// A registry of the known couriers, held by `scope`.
CourierRegistry* installCourierRegistry(RootScope& scope);

}  // namespace selvo::ui
