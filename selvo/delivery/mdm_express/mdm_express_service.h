#pragma once

#include "selvo/delivery/delivery_bulk_result.h"
#include "selvo/delivery/delivery_service.h"
#include "selvo/delivery/parcel_send_request.h"
#include "selvo/integrations/mdm_express_delivery_integration.h"

namespace selvo {

struct MdmExpressParcelCreateResponse final {
    std::string trackingId;
    std::optional<std::string> orderId;
    bool operator==(const MdmExpressParcelCreateResponse&) const = default;
};

// The MDM Express parcel body of one order, shared by both sends.
[[nodiscard]] Json mdmExpressParcelPayload(const Order& order, const ParcelSendRequest& request);

class MdmExpressDeliveryService final : public DeliveryService<MdmExpressDeliveryIntegration> {
public:
    MdmExpressDeliveryService(MdmExpressDeliveryIntegration integration, HttpClient& client, std::string storeId);

    [[nodiscard]] std::string_view name() const override { return "mdmExpress"; }

    QCoro::Task<MdmExpressParcelCreateResponse> send(Order order, ParcelSendRequest request,
                                                     bool confirmUnknown = false);
    // Skips orders MDM Express holds and records each created entry on its order.
    QCoro::Task<DeliveryBulkSendApiResult> sendMany(std::vector<Order> orders, std::vector<ParcelSendRequest> requests,
                                                    bool confirmUnknown = false);

private:
    std::string m_storeId;
};

}  // namespace selvo
