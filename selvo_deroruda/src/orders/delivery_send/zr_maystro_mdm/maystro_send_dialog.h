#pragma once

#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls_ref.h"

#include <QCoroTask>

#include <optional>
#include <string>

class QWidget;

namespace selvo {
struct City;
struct Order;
struct Store;
}  // namespace selvo

namespace selvo::ui {

// Maystro's ids of a commune from its metadata "maystro": communeId (else
// territoryId, else cid) and wilayaId (else districtTerritoryId, else sid).
struct MaystroCommuneIds final {
    std::optional<std::string> communeId;
    std::optional<std::string> wilayaId;
    bool operator==(const MaystroCommuneIds&) const = default;
};
[[nodiscard]] MaystroCommuneIds maystroCommuneIds(const City& city);

// Reviews one order's Maystro parcel in a side panel (a sheet on narrow
// windows) and sends it on submit. `cityCode` is the commune's 1-based number:
// a code n opens on the commune of index n − 1, a picked commune writes index + 1.
// Completes once the panel is open; the store must have a Maystro integration.
QCoro::Task<> showSendToMaystroDialog(QWidget* context, Order order, Store store, DeliveryCallsRef calls);

}  // namespace selvo::ui
