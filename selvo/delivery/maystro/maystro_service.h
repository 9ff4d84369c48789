#pragma once

#include "selvo/delivery/delivery_bulk_result.h"
#include "selvo/delivery/delivery_service.h"
#include "selvo/delivery/maystro/maystro_models.h"
#include "selvo/integrations/maystro_delivery_integration.h"

namespace selvo {

// The parcel object posted for one request (empty values left out).
[[nodiscard]] Json maystroParcelBody(const MaystroCreateOrderRequest& request);

class MaystroDeliveryService final : public DeliveryService<MaystroDeliveryIntegration> {
public:
    MaystroDeliveryService(MaystroDeliveryIntegration integration, HttpClient& client, std::string storeId);

    [[nodiscard]] std::string_view name() const override { return "maystroDelivery"; }

    [[nodiscard]] static MaystroCreateOrderRequest buildDefaultRequest(const Order& order);
    QCoro::Task<MaystroCreateOrderResponse> send(Order order, MaystroCreateOrderRequest request,
                                                 bool confirmUnknown = false);
    QCoro::Task<DeliveryBulkSendApiResult> sendMany(std::vector<Order> orders,
                                                    std::vector<MaystroCreateOrderRequest> requests,
                                                    bool confirmUnknown = false);
    // Cancels the parcel, then removes the link; a refused cancel keeps the link.
    QCoro::Task<> detach(Order order) override;
    QCoro::Task<MaystroIndividualLabelsResponse> getIndividualLabels(QString storeId,
                                                                     std::vector<std::string> trackingNumbers);

private:
    std::string m_storeId;
};

}  // namespace selvo
