#pragma once

#include "selvo/delivery/delivery_bulk_result.h"
#include "selvo/delivery/delivery_service.h"
#include "selvo/delivery/ecotrack/ecotrack_order_create_request.h"
#include "selvo/integrations/ecotrack_delivery_integration.h"

#include <QUrl>

#include <map>

namespace selvo {

struct EcotrackSendResult final {
    std::string tracking;
    bool operator==(const EcotrackSendResult&) const = default;
};

struct EcotrackScore final {
    std::int64_t delivered = 0;
    std::int64_t failed = 0;
    bool operator==(const EcotrackScore&) const = default;
};

// The request JSON as posted: produit cleaned of emoji, no "api_token".
[[nodiscard]] Json ecotrackRequestBody(const EcotrackOrderCreateRequest& request);

class EcotrackDeliveryService final : public DeliveryService<EcotrackDeliveryIntegration> {
public:
    EcotrackDeliveryService(EcotrackDeliveryIntegration integration, HttpClient& client, std::string storeId);

    [[nodiscard]] std::string_view name() const override { return "ecotrack"; }

    QCoro::Task<EcotrackSendResult> send(Order order, EcotrackOrderCreateRequest request, bool confirmUnknown = false);
    QCoro::Task<DeliveryBulkSendApiResult> sendMany(std::vector<Order> orders,
                                                    std::vector<EcotrackOrderCreateRequest> requests,
                                                    bool confirmUnknown = false);
    // The scores of the phones the answer holds (at most 50 are asked for); a failed
    // request or an unreadable answer throws.
    QCoro::Task<std::vector<std::pair<std::string, EcotrackScore>>> getScoring(std::vector<std::string> phones,
                                                                               QString storeId);
    QCoro::Task<Json> deleteManyOrders(std::vector<std::string> trackings);
    // DELETE at the courier, then the order update; a failed DELETE keeps the link.
    QCoro::Task<> detach(Order order) override;
    QCoro::Task<QUrl> downloadLabelUri(Order order);

private:
    std::string m_storeId;
};

}  // namespace selvo
