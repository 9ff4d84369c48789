#pragma once

// The descriptors of Noest, Procolis, OrderDZ, Zimou Express and Ecomanager for the courier registry.

#include "selvo/orders/order_update.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"

namespace selvo::ui {

// The delivery service keys of the couriers the SDK has no service for.
inline constexpr std::string_view orderdzKey = "orderdz";
inline constexpr std::string_view ecomanagerKey = "ecomanager";

[[nodiscard]] CourierDescriptor procolisCourier(DeliveryCallsRef calls);
[[nodiscard]] CourierDescriptor noestCourier();
[[nodiscard]] CourierDescriptor orderdzCourier();
[[nodiscard]] CourierDescriptor zimouCourier();
[[nodiscard]] CourierDescriptor ecomanagerCourier(DeliveryCallsRef calls);

[[nodiscard]] CourierMenus procolisMenus();
[[nodiscard]] CourierMenus noestMenus();
[[nodiscard]] CourierMenus orderdzMenus();
[[nodiscard]] CourierMenus zimouMenus();
[[nodiscard]] CourierMenus ecomanagerMenus();

// The update removing an order's Ecomanager link, with its history entry first.
[[nodiscard]] OrderUpdate ecomanagerUnlinkUpdate(const Order& order, const std::string& message,
                                                 const std::string& userId);

}  // namespace selvo::ui
