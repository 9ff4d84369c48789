#pragma once

#include "selvo/delivery/noest/noest_order_create_request.h"
#include "selvo/orders/order.h"

namespace selvo::ui {

// "<name, 14 characters + ... when longer>[ (variant)][ (offer)][ xN]".
[[nodiscard]] std::string noestItemDescription(const OrderItem& item);
// The parcel of an order before any edit; an order without a phone starts with an
// empty one, which the form's required check then refuses.
[[nodiscard]] NoestOrderCreateRequest buildNoestRequest(const Order& order);
// Changes the wilaya: the commune emptied, the station that of the new wilaya.
[[nodiscard]] NoestOrderCreateRequest noestWithWilaya(const NoestOrderCreateRequest& request, std::int64_t wilayaId);
// The delivery kind: home clears the station, stop desk keeps it.
[[nodiscard]] NoestOrderCreateRequest noestWithStopDesk(const NoestOrderCreateRequest& request, std::int64_t stopDesk);

}  // namespace selvo::ui
