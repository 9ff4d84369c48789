#pragma once

#include "selvo/delivery/delivery_service.h"
#include "selvo/integrations/procolis_delivery_integration.h"

namespace selvo {

// The tracking of a Procolis answer: Colis[0].Tracking; an empty text when the
// first parcel carries none; nothing when the answer has no first parcel.
[[nodiscard]] std::optional<std::string> procolisTracking(const Json& answer);

class ProcolisDeliveryService final : public DeliveryService<ProcolisDeliveryIntegration> {
public:
    using DeliveryService::DeliveryService;

    [[nodiscard]] std::string_view name() const override { return "procolis"; }

    // The tracking number, or nothing when the courier gave none.
    QCoro::Task<std::optional<std::string>> send(Order order, bool confirmUnknown = false);
};

}  // namespace selvo
