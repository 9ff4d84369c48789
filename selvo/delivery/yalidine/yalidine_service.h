#pragma once

#include "selvo/delivery/delivery_service.h"
#include "selvo/delivery/yalidine/yalidine_order_create_request.h"
#include "selvo/integrations/yalidine_delivery_integration.h"

namespace selvo {

struct YalidineSendResult final {
    std::optional<std::string> ticket;
    std::optional<std::string> tracking;
    bool operator==(const YalidineSendResult&) const = default;
};

struct YalidineCreatedParcel final {
    std::optional<std::int64_t> importId;
    std::optional<std::string> label;
    std::string orderId;
    std::optional<std::string> tracking;
    bool operator==(const YalidineCreatedParcel&) const = default;
};

struct YalidineFailedParcel final {
    std::string error;  // empty: Yalidine gave no reason
    std::string orderId;
    bool changed = false;  // not sent: the order changed meanwhile (isChangedRow)
    bool operator==(const YalidineFailedParcel&) const = default;
};

struct YalidineBulkSummary final {
    std::int64_t created = 0;
    std::int64_t failed = 0;
    std::int64_t total = 0;
    bool operator==(const YalidineBulkSummary&) const = default;
};

// The bulk answer; `skipped` holds orders Yalidine already holds, `unknown` and
// `notRecorded` the hand-over guard's rows (see DeliveryBulkSendApiResult).
struct YalidineBulkResult final {
    std::vector<YalidineCreatedParcel> created;
    std::vector<YalidineFailedParcel> failed;
    YalidineBulkSummary summary;
    std::vector<Json> skipped;
    std::vector<Json> unknown;
    std::vector<Json> notRecorded;
};

// The parcel body posted for one request.
[[nodiscard]] Json yalidineParcelBody(const YalidineOrderCreateRequest& request);

class YalidineDeliveryService final : public DeliveryService<YalidineDeliveryIntegration> {
public:
    using DeliveryService::DeliveryService;

    [[nodiscard]] std::string_view name() const override { return "yalidine"; }

    QCoro::Task<YalidineSendResult> send(Order order, YalidineOrderCreateRequest request, bool confirmUnknown = false);
    QCoro::Task<YalidineBulkResult> sendMany(std::vector<Order> orders, std::vector<YalidineOrderCreateRequest> requests,
                                             bool confirmUnknown = false);
    // Cancels the parcel (when there is one), then removes the link; a refused
    // cancel keeps the link.
    QCoro::Task<> detach(Order order) override;
};

}  // namespace selvo
