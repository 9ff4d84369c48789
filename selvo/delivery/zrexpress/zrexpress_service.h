#pragma once

#include "selvo/delivery/delivery_bulk_result.h"
#include "selvo/delivery/delivery_service.h"
#include "selvo/delivery/parcel_send_request.h"
#include "selvo/integrations/zrexpress_delivery_integration.h"

namespace selvo {

struct ZrexpressParcelCreateResponse final {
    std::string parcelId;
    std::optional<std::string> trackingNumber;
    std::string externalId;
    bool success = true;
    bool operator==(const ZrexpressParcelCreateResponse&) const = default;
};

struct ZrexpressLabelsResponse final {
    std::string fileUrl;
    std::vector<std::string> failedTrackingNumbers;
    bool operator==(const ZrexpressLabelsResponse&) const = default;
};

struct ZrexpressIndividualLabel final {
    std::string trackingNumber;
    std::string fileUrl;
    bool operator==(const ZrexpressIndividualLabel&) const = default;
};

struct ZrexpressIndividualLabelsResponse final {
    std::vector<ZrexpressIndividualLabel> parcelLabelFiles;
    std::vector<std::string> failedTrackingNumbers;
    bool operator==(const ZrexpressIndividualLabelsResponse&) const = default;
};

// ZR Express through the platform's endpoints of the store. Every send goes
// through the hand-over guard.
class ZrexpressDeliveryService final : public DeliveryService<ZrexpressDeliveryIntegration> {
public:
    ZrexpressDeliveryService(ZrexpressDeliveryIntegration integration, HttpClient& client, std::string storeId);

    [[nodiscard]] std::string_view name() const override { return "zrexpress"; }

    QCoro::Task<ZrexpressParcelCreateResponse> send(Order order, ParcelSendRequest request,
                                                    bool confirmUnknown = false);
    QCoro::Task<DeliveryBulkSendApiResult> sendMany(std::vector<Order> orders, std::vector<ParcelSendRequest> requests,
                                                    bool confirmUnknown = false);
    // Cancels the parcel, then removes the link; a refused cancel keeps the link.
    QCoro::Task<> detach(Order order) override;
    QCoro::Task<ZrexpressLabelsResponse> getLabels(QString storeId, std::vector<std::string> trackingNumbers);
    QCoro::Task<ZrexpressIndividualLabelsResponse> getIndividualLabels(QString storeId,
                                                                       std::vector<std::string> trackingNumbers);

    [[nodiscard]] static Json singleBody(const ParcelSendRequest& request);
    [[nodiscard]] static Json bulkBody(const ParcelSendRequest& request);

private:
    std::string m_storeId;
};

// The attach payload of a created bulk row ({parcelId, trackingNumber?, externalId}),
// or null when the row carries no parcel id.
[[nodiscard]] Json zrexpressBulkCreatedRowToAttachPayload(const Json& row, const Order& order);
// The failed rows of a ZR Express 422 answer for `parcels` parcels sent.
[[nodiscard]] std::vector<Json> zrexpressValidationRows(const Json& body, const std::string& fallbackMessage,
                                                        const std::vector<std::string>& orderIds);

}  // namespace selvo
