#pragma once

// The couriers' handed-in server requests, for headers that only pass them on.

#include <memory>

namespace selvo::ui {

struct DeliveryCalls;
using DeliveryCallsRef = std::shared_ptr<const DeliveryCalls>;

}  // namespace selvo::ui
